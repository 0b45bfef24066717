// The session stack against its subject entries and connections, judged
// by a reader apart from the program: the raw record reader of
// support/sesiones_archivo.h on the bytes the data set writes. On realistic
// schools: a stack built from the entries follows them; each kind of
// change of the entries or of a connection leaves a file whose records do
// not, until the save brings the matrices and the stack in step, which
// carries the placement over; what changes nothing the sessions repeat
// rebuilds nothing; data in error leave the stack alone. On a small school
// laid out by hand: each change names the hours every line keeps, and the
// save tells exactly the lines that lost one.
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "engine/claves.h"
#include "engine/numerar.h"
#include "engine/pilaentradas.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

int Colocadas()
{
    int n = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
        n += TieneAsig(Pila[s]) && Pila[s].Inicio >= 0;
    return n;
}

QByteArray BytesPila()
{
    return QByteArray(reinterpret_cast<const char *>(Pila),
                      qsizetype(sizeof(SesionRec)) * (UltimaSesion + 1));
}

// What the raw reader finds wrong in the data file the data set in memory
// writes as it stands, with nothing brought in step.
std::string TalCual()
{
    return sesiones_archivo::Discrepancias(SerializaDatos());
}

// The first entry in use of its own hours (no connection, no pool) after
// slot `desde`.
int Entrada(int desde = -1)
{
    for (int e = desde + 1; e < NAsig; ++e)
        if (ListaAsig[e].ID == e && ListaAsig[e].NCON == IdVacio && ListaAsig[e].NCONFLEX == IdVacio &&
            ListaAsig[e].PROF[0] != '*')
            return e;
    return -1;
}

// The first entry in use of an ordinary connection whose connected
// sessions text lists at least two sessions of one hour and nothing else.
int Conectada()
{
    for (int e = 0; e < NAsig; ++e) {
        const AsigRec &a = ListaAsig[e];
        const std::string t(a.SESICON, strnlen(a.SESICON, sizeof a.SESICON));
        if (a.ID == e && a.NCON != IdVacio && a.NCONFLEX == IdVacio && t.size() >= 2 &&
            t == std::string(t.size(), '1'))
            return e;
    }
    return -1;
}

void Texto(char *campo, std::size_t ancho, const std::string &t)
{
    plat::CopiaAnsiCampo(campo, ancho, t);
}

class PilaEntradas : public ModeloVacio, public ::testing::WithParamInterface<escuela::Perfil>
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        ReorganizarAutomat = 0;
        HayErrores = 0;
    }
    void TearDown() override
    {
        HayErrores = 0;
        SemanaPorDefecto();
    }

    // A solved school of the profile with its connections laid, as the
    // program has it once the data set is open.
    static void Escuela(escuela::Perfil perfil)
    {
        escuela::GeneraEscuela(perfil, 2);
        ClavesPendientes = 1;
        ASSERT_EQ(AsignaClav(), 1);
        ASSERT_EQ(TalCual(), "") << "the school as generated";
    }
};

// Ordinary and flexible connections, pools and several rooms included: the
// save writes the stack as it stands.
TEST_P(PilaEntradas, AStackBuiltFromTheEntriesFollowsThem)
{
    ASSERT_NO_FATAL_FAILURE(Escuela(GetParam()));
    const QByteArray pila = BytesPila();
    InteraccionGuionada ui; // no box
    bool reconstruida = true;
    EXPECT_EQ(sesiones_archivo::Discrepancias(SerializaConPilaAlineada(ClaseCopia::Datos, &reconstruida)),
              "");
    EXPECT_FALSE(reconstruida);
    EXPECT_EQ(BytesPila(), pila);
}

INSTANTIATE_TEST_SUITE_P(Perfiles, PilaEntradas,
                         ::testing::Values(escuela::Perfil::Pequeno, escuela::Perfil::Escuela,
                                           escuela::Perfil::Densa));

struct Cambio
{
    const char *nombre;
    // Makes the change; the entries whose sessions it may take off the
    // timetable (the entry changed, and the entries of a connection it
    // changes: its rings are laid again).
    std::function<std::vector<int>()> hace;
    bool conservaColocacion; // every placed session keeps a start
};

// The entries of connection k, and `e`.
std::vector<int> ConConexion(int k, int e)
{
    std::vector<int> r{e};
    for (int i = 0; i < NAsig; ++i)
        if (ListaAsig[i].ID == i && ListaAsig[i].NCON == k) r.push_back(i);
    return r;
}

// Each change made in the model as its road makes it, with no matrix laid
// again: the save lays what the entries list and rebuilds the stack from it.
TEST_F(PilaEntradas, EachChangeOfTheEntriesIsFollowedWithThePlacementCarriedOver)
{
    const Cambio cambios[] = {
        {"pupils of a line without connection",
         [] {
             const int e = Entrada();
             ListaAsig[e].NALUM += 1;
             return std::vector<int>{e};
         },
         true},
        {"type",
         [] {
             const int e = Entrada();
             ListaAsig[e].TIPO = 'B';
             return std::vector<int>{e};
         },
         true},
        {"an hour fewer",
         [] {
             const int k = Entrada();
             AsigRec &e = ListaAsig[k];
             const int horas = std::atoi(e.NHORAS);
             Texto(e.NHORAS, sizeof e.NHORAS, std::to_string(horas - 1));
             Texto(e.SESI, sizeof e.SESI, std::string(std::size_t(horas - 1), '1'));
             return std::vector<int>{k};
         },
         false},
        {"the same hours in other lengths",
         [] {
             // An entry of several sessions, made one of all its hours.
             int k = Entrada();
             while (k >= 0 && strnlen(ListaAsig[k].SESI, sizeof ListaAsig[k].SESI) < 2)
                 k = Entrada(k);
             EXPECT_GE(k, 0);
             AsigRec &e = ListaAsig[k];
             Texto(e.SESI, sizeof e.SESI, std::string(e.NHORAS, strnlen(e.NHORAS, 3)));
             return std::vector<int>{k};
         },
         false},
        {"two entries swap slots",
         [] {
             const int a = Entrada(), b = Entrada(a);
             std::swap(ListaAsig[a], ListaAsig[b]);
             std::swap(ListaAsig[a].ID, ListaAsig[b].ID);
             return std::vector<int>{a, b};
         },
         true},
        {"an entry emptied",
         [] {
             const int e = Entrada();
             VaciaEntrada(ListaAsig[e]);
             return std::vector<int>{e};
         },
         false},
        {"an entry added",
         [] {
             const int e = Entrada();
             ListaAsig[NAsig] = ListaAsig[e];
             ListaAsig[NAsig].ID = NAsig;
             ++NAsig;
             return std::vector<int>{};
         },
         true},
        {"a line joins a connection of its own",
         [] {
             const int k = Entrada();
             AsigRec &e = ListaAsig[k];
             e.NCON = 997;
             std::memcpy(e.SESICON, e.SESI, sizeof e.SESICON);
             return std::vector<int>{k};
         },
         false},
        {"a line joins a connection there is",
         [] {
             const int c = Conectada();
             EXPECT_GE(c, 0);
             int k = Entrada();
             while (k >= 0 && std::string(ListaAsig[k].SESI, strnlen(ListaAsig[k].SESI, 29)) != "11")
                 k = Entrada(k);
             EXPECT_GE(k, 0);
             AsigRec &e = ListaAsig[k];
             e.NCON = ListaAsig[c].NCON;
             Texto(e.SESICON, sizeof e.SESICON, "11");
             return ConConexion(e.NCON, k);
         },
         false},
        {"a connected entry's sessions in other lengths",
         [] {
             const int c = Conectada();
             EXPECT_GE(c, 0);
             AsigRec &e = ListaAsig[c];
             const std::size_t n = strnlen(e.SESICON, sizeof e.SESICON);
             const std::string una = n % 2 ? "1" : "";
             Texto(e.SESICON, sizeof e.SESICON, std::string(n / 2, '2') + una);
             if (std::string(e.SESI, strnlen(e.SESI, sizeof e.SESI)) == std::string(n, '1'))
                 Texto(e.SESI, sizeof e.SESI, std::string(n / 2, '2') + una);
             return ConConexion(e.NCON, c);
         },
         false},
        {"a connected entry leaves its connection",
         [] {
             const int c = Conectada();
             EXPECT_GE(c, 0);
             const std::vector<int> conexion = ConConexion(ListaAsig[c].NCON, c);
             ListaAsig[c].NCON = IdVacio;
             std::memset(ListaAsig[c].SESICON, 0, sizeof ListaAsig[c].SESICON);
             return conexion;
         },
         false},
    };
    for (const escuela::Perfil perfil : {escuela::Perfil::Pequeno, escuela::Perfil::Escuela})
        for (const Cambio &c : cambios) {
            SCOPED_TRACE(c.nombre);
            SCOPED_TRACE(int(perfil));
            ASSERT_NO_FATAL_FAILURE(Escuela(perfil));
            const int antes = Colocadas();
            const QByteArray previo = SerializaDatos();
            const std::vector<int> afectadas = c.hace();
            EXPECT_NE(TalCual(), "") << "the change leaves records that do not follow";
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            bool reconstruida = false;
            const QByteArray escrito = SerializaConPilaAlineada(ClaseCopia::Datos, &reconstruida);
            EXPECT_EQ(sesiones_archivo::Discrepancias(escrito), "");
            EXPECT_TRUE(reconstruida);
            // The stack in memory is the one written.
            EXPECT_EQ(escrito, SerializaDatos());
            // No session newly on a closed cell or across a break; told
            // exactly when a session lost its hour, its line named.
            EXPECT_EQ(sesiones_archivo::MalColocadasNuevas(previo, escrito), "");
            QString dicho;
            for (const InteraccionGuionada::CajaVista &v : ui.Vistas())
                dicho += v.texto;
            const std::map<std::string, int> perdidas = sesiones_archivo::PerdidasDeHora(previo, escrito);
            EXPECT_EQ(dicho.contains(QStringLiteral("Se han quitado algunas sesiones")), !perdidas.empty())
                << dicho.toStdString();
            for (const auto &[linea, n] : perdidas)
                EXPECT_TRUE(dicho.contains(QString::fromStdString(linea) + QLatin1Char(' ')))
                    << linea << " not named in: " << dicho.toStdString();
            if (c.conservaColocacion) {
                EXPECT_EQ(Colocadas(), antes);
                continue;
            }
            // Every other entry keeps each of its hours.
            const sesiones_archivo::IniciosPorEntrada era = sesiones_archivo::Inicios(previo),
                                                      es = sesiones_archivo::Inicios(escrito);
            for (const auto &[e, horas] : era)
                if (std::find(afectadas.begin(), afectadas.end(), e) == afectadas.end()) {
                    EXPECT_EQ(es.count(e) ? es.at(e) : std::multiset<std::int32_t>{}, horas) << "entry " << e;
                }
        }
}

// A small school of five days of four hours with a break after the second,
// laid out by hand: two plain lines of three hours (the commonest), a
// connection of two lines of different teachers in two rings, one of two
// lines of one teacher in one ring, and lines placed beside them to join or
// leave them (one of the group and teacher of a line of the first
// connection, at hours that line's entry closes); one line of two hours had
// none, its entry closed at one of them. `C(dia, hora)` is the start of an hour (from 1) of a day (from 0).
constexpr int C(int dia, int hora)
{
    return dia * 8 + 2 * (hora - 1);
}
enum : int { kMat1A, kIng2B, kLen1B, kMus1A, kTec1B, kFis2A, kHis2B, kEf2A, kEf2B, kMat2B, kHis1B };

void EscuelaPequena()
{
    NDias = 5;
    NHoras = 4;
    Corte1 = 2;
    Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    CalculaBloques(NHoras);
    MediasHoras = 0;
    VersionDatos = 'O';
    const char *nombres[] = {"MAT", "LEN", "MUS", "TEC", "FIS", "ING", "HIS", "EF"};
    for (int i = 0; i < 8; ++i) {
        ListaNomAsg[i].ID = i;
        Texto(ListaNomAsg[i].ABREV, sizeof ListaNomAsg[i].ABREV, nombres[i]);
        ListaNomAsg[i].POND = 1;
    }
    NNomAsg = 8;
    auto recursos = [](ProfRec *lista, std::int32_t &n, std::initializer_list<const char *> abrevs) {
        for (const char *a : abrevs) {
            ProfRec &r = lista[n];
            r.ID = n;
            Texto(r.ABREV, sizeof r.ABREV, a);
            std::memset(r.CUAD, '.', sizeof r.CUAD);
            r.MAXHDIA = 4;
            r.MAXALUM = 30;
            ++n;
        }
    };
    recursos(ListaGrup, NGrup, {"1A", "1B", "2A", "2B"});
    // Groups of a level, a year and a letter, as the checks want them.
    for (int g = 0; g < NGrup; ++g) {
        Texto(ListaGrup[g].NIVEL, sizeof ListaGrup[g].NIVEL, "ESO");
        Texto(ListaGrup[g].CURSO, sizeof ListaGrup[g].CURSO, std::string(1, ListaGrup[g].ABREV[0]));
        Texto(ListaGrup[g].GRUPO, sizeof ListaGrup[g].GRUPO, std::string(1, ListaGrup[g].ABREV[1]));
    }
    recursos(ListaProf, NProf, {"ANA", "LUIS", "EVA", "DAVID", "ELENA"});
    recursos(ListaAula, NAula, {"A1", "A2", "A3", "LAB"});
    const struct
    {
        const char *asig, *grup, *prof, *aula, *sesi;
        int ncon;
    } lineas[] = {
        {"MAT", "1A", "ANA", "A1", "111", 0},   {"ING", "2B", "LUIS", "A2", "11", 0},
        {"LEN", "1B", "LUIS", "A2", "111", 0},  {"MUS", "1A", "EVA", "A3", "11", 1},
        {"TEC", "1B", "DAVID", "LAB", "11", 1}, {"FIS", "2A", "ANA", "A1", "11", 0},
        {"HIS", "2B", "ELENA", "", "11", 0},    {"EF", "2A", "ELENA", "", "1", 2},
        {"EF", "2B", "ELENA", "", "1", 2},      {"MAT", "2B", "DAVID", "", "2", 0},
        {"HIS", "1B", "DAVID", "", "11", 0},
    };
    for (const auto &l : lineas) {
        AsigRec &e = ListaAsig[NAsig];
        VaciaEntrada(e);
        e.ID = NAsig++;
        Texto(e.ASIG, sizeof e.ASIG, l.asig);
        Texto(e.GRUP, sizeof e.GRUP, l.grup);
        Texto(e.PROF, sizeof e.PROF, l.prof);
        Texto(e.AULA[0], sizeof e.AULA[0], l.aula);
        int horas = 0;
        for (const char *c = l.sesi; *c; ++c)
            horas += *c - '0';
        Texto(e.NHORAS, sizeof e.NHORAS, std::to_string(horas));
        Texto(e.SESI, sizeof e.SESI, l.sesi);
        e.NALUM = 25;
        e.TIPO = ' ';
        std::memset(e.CUAD, '.', sizeof e.CUAD);
        if (l.ncon) {
            e.NCON = std::int16_t(l.ncon);
            Texto(e.SESICON, sizeof e.SESICON, l.sesi);
        }
    }
    // HIS of 2º B may not go on Monday's fourth hour, TEC of 1º B not at the
    // hours of HIS of 1º B.
    ListaAsig[kHis2B].CUAD[C(0, 4)] = ListaAsig[kHis2B].CUAD[C(0, 4) + 1] = 'z';
    for (const int h : {C(2, 3), C(3, 1)})
        ListaAsig[kTec1B].CUAD[h] = ListaAsig[kTec1B].CUAD[h + 1] = 'z';
    ClavesPendientes = 1;
    ASSERT_EQ(OrdenEntradas(), 1);
    ASSERT_EQ(Apila(), 1);

    // The k-th ring of entry e's own sessions, and the ring of its
    // connected session in matrix column `col`, at `inicio`.
    auto propia = [](int e, int k, int inicio) {
        for (int i = 0; i <= UltimaSesion; ++i)
            if (Pila[i].Asig == e && Pila[i].NCon == IdVacio && Pila[i].Parte == 0 && k-- == 0) {
                ASSERT_EQ(PonSesion(i, inicio), 1) << "entry " << e;
                return;
            }
        FAIL() << "entry " << e << " has no such session";
    };
    auto conectada = [](int e, int col, int inicio) {
        for (int i = 0; i <= UltimaSesion; ++i)
            if (Pila[i].Asig == e && Pila[i].NCon != IdVacio && ColMatriz(i) == col) {
                ASSERT_EQ(PonSesion(i, inicio), 1) << "entry " << e;
                return;
            }
        FAIL() << "entry " << e << " has no connected session in column " << col;
    };
    propia(kMat1A, 0, C(0, 1));
    propia(kMat1A, 1, C(1, 1));
    propia(kMat1A, 2, C(2, 1));
    propia(kLen1B, 0, C(0, 1));
    propia(kLen1B, 1, C(1, 2));
    propia(kLen1B, 2, C(2, 2));
    conectada(kMus1A, 0, C(0, 2));
    conectada(kMus1A, 1, C(1, 3));
    propia(kFis2A, 0, C(1, 3));
    propia(kFis2A, 1, C(3, 3));
    propia(kIng2B, 0, C(0, 4));
    propia(kIng2B, 1, C(3, 4));
    conectada(kEf2A, 0, C(2, 4));
    propia(kMat2B, 0, C(4, 1));
    propia(kHis1B, 0, C(2, 3));
    propia(kHis1B, 1, C(3, 1));
    HaySolucion = 1;
    ASSERT_EQ(TalCual(), "") << "the school as laid out";
}

// A change of the entries, made as its road makes it in the model, and what
// the save must leave: the hours of the lines it names ("ASIG GRUP"), every
// other line keeping its own; and the lines whose sessions lost an hour,
// which the save names.
struct CambioDeLineas
{
    const char *nombre;
    std::function<void()> cambia;
    std::map<std::string, std::multiset<std::int32_t>> horas;
    std::set<std::string> perdidas;
};

void EnConexion(int e, int k, const char *sesicon)
{
    ListaAsig[e].NCON = std::int16_t(k);
    Texto(ListaAsig[e].SESICON, sizeof ListaAsig[e].SESICON, sesicon);
}

// Each session that still stands keeps an hour of its line where the put
// test of a move by hand lets it: the save's file, read apart, holds each
// line's hours as named, every record its entry asks for, no session new on
// a closed cell or across the break, and the save names exactly the lines
// that lost an hour.
TEST_F(PilaEntradas, EachLineKeepsTheHoursTheSaveCanKeep)
{
    const CambioDeLineas cambios[] = {
        {"a plain line's pupils", [] { ListaAsig[kMat1A].NALUM = 20; }, {}, {}},
        // Its new teacher teaches 1º B on Monday's first hour: that hour
        // stays 1º B's.
        {"a plain line given a teacher busy at one of its hours",
         [] { Texto(ListaAsig[kMat1A].PROF, sizeof ListaAsig[kMat1A].PROF, "LUIS"); },
         {{"MAT 1A", {C(1, 1), C(2, 1)}}},
         {"MAT 1A"}},
        // Of the other line's rings, the one at the hour the same change
        // gives its teacher to a line of its own loses it.
        {"a connected line deleted while its hour is given to another",
         [] {
             VaciaEntrada(ListaAsig[kMus1A]);
             Texto(ListaAsig[kFis2A].PROF, sizeof ListaAsig[kFis2A].PROF, "DAVID");
         },
         {{"MUS 1A", {}}, {"TEC 1B", {C(0, 2)}}},
         {"TEC 1B"}},
        // The line that stays keeps its ring; the one that left finds its
        // teacher there.
        {"a line of a connection of one teacher leaves it",
         [] { EnConexion(kEf2A, IdVacio, ""); },
         {{"EF 2A", {}}},
         {"EF 2A"}},
        // Its new teacher's grid closes one of its hours.
        {"a plain line given a teacher whose grid closes one of its hours",
         [] {
             ListaProf[4].CUAD[C(1, 1)] = ListaProf[4].CUAD[C(1, 1) + 1] = 'x';
             Texto(ListaAsig[kMat1A].PROF, sizeof ListaAsig[kMat1A].PROF, "ELENA");
         },
         {{"MAT 1A", {C(0, 1), C(2, 1)}}},
         {"MAT 1A"}},
        // Its session at the ring's hour becomes the connected one; the
        // other stays at the line's other hour.
        {"a line joins at an hour one of its sessions holds", [] { EnConexion(kFis2A, 1, "1"); }, {}, {}},
        // HIS of 2º B, which nobody changed, is given none of the hours
        // ING left.
        {"a line joins a connection",
         [] { EnConexion(kIng2B, 1, "11"); },
         {{"ING 2B", {C(0, 2), C(1, 3)}}},
         {}},
        {"a line joins where its teacher's hours are closed",
         [] {
             ListaProf[1].CUAD[C(0, 2)] = ListaProf[1].CUAD[C(0, 2) + 1] = 'x';
             EnConexion(kIng2B, 1, "11");
         },
         {{"MUS 1A", {C(1, 3)}}, {"TEC 1B", {C(1, 3)}}, {"ING 2B", {C(1, 3)}}},
         {"MUS 1A", "TEC 1B", "ING 2B"}},
        {"a line joins where its own entry's hours are closed",
         [] {
             ListaAsig[kIng2B].CUAD[C(0, 2)] = ListaAsig[kIng2B].CUAD[C(0, 2) + 1] = 'x';
             EnConexion(kIng2B, 1, "11");
         },
         {{"MUS 1A", {C(1, 3)}}, {"TEC 1B", {C(1, 3)}}, {"ING 2B", {C(1, 3)}}},
         {"MUS 1A", "TEC 1B", "ING 2B"}},
        // Two changes of one connection in one save. The line that stays
        // keeps its rings, the one that joins takes their hours, the one
        // that leaves keeps them where nothing else holds them.
        {"a line leaves a connection while another joins it",
         [] {
             EnConexion(kTec1B, IdVacio, "");
             EnConexion(kIng2B, 1, "11");
         },
         {{"ING 2B", {C(0, 2), C(1, 3)}}},
         {}},
        // The line that joins is of the group and teacher of the one that
        // leaves: that one finds them taken at its hours.
        {"a line leaves a connection while one of its group and teacher joins it",
         [] {
             EnConexion(kTec1B, IdVacio, "");
             EnConexion(kHis1B, 1, "11");
         },
         {{"HIS 1B", {C(0, 2), C(1, 3)}}, {"TEC 1B", {}}},
         {"TEC 1B"}},
        {"a connected line deleted while another joins its connection",
         [] {
             VaciaEntrada(ListaAsig[kTec1B]);
             EnConexion(kIng2B, 1, "11");
         },
         {{"TEC 1B", {}}, {"ING 2B", {C(0, 2), C(1, 3)}}},
         {}},
        // A line of several rooms now, whose ring cannot stand at one of its
        // hours: refused there, it holds no room a put test found for it.
        {"a connected line given a second room where the other's teacher closes an hour",
         [] {
             Texto(ListaAsig[kMus1A].AULA[1], sizeof ListaAsig[kMus1A].AULA[1], "A2");
             ListaProf[3].CUAD[C(0, 2)] = ListaProf[3].CUAD[C(0, 2) + 1] = 'x';
         },
         {{"MUS 1A", {C(1, 3)}}, {"TEC 1B", {C(1, 3)}}},
         {"MUS 1A", "TEC 1B"}},
        // One ring of two hours, which crosses the break from Monday's
        // second hour.
        {"a line joins with a session of two hours",
         [] { EnConexion(kMat2B, 1, "2"); },
         {{"MUS 1A", {C(1, 3), C(1, 4)}}, {"TEC 1B", {C(1, 3), C(1, 4)}}, {"MAT 2B", {C(1, 3), C(1, 4)}}},
         {}},
        // Two sessions lose their hours while two that had none take one.
        {"a line retyped in one session while a line without hours joins",
         [] {
             Texto(ListaAsig[kFis2A].SESI, sizeof ListaAsig[kFis2A].SESI, "2");
             EnConexion(kHis2B, 1, "11");
         },
         {{"FIS 2A", {}}, {"HIS 2B", {C(0, 2), C(1, 3)}}},
         {"FIS 2A"}},
    };
    for (const CambioDeLineas &c : cambios) {
        SCOPED_TRACE(c.nombre);
        ModeloVacio::SetUp();
        ASSERT_NO_FATAL_FAILURE(EscuelaPequena());
        const QByteArray antes = SerializaDatos();
        const auto horasAntes = sesiones_archivo::IniciosPorLinea(antes);
        c.cambia();
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        const QByteArray escrito = SerializaConPilaAlineada(ClaseCopia::Datos);
        EXPECT_EQ(sesiones_archivo::Discrepancias(escrito), "");
        EXPECT_EQ(sesiones_archivo::MalColocadasNuevas(antes, escrito), "");
        EXPECT_EQ(sesiones_archivo::EleccionesAjenas(antes, escrito), "");
        std::map<std::string, std::multiset<std::int32_t>> esperadas = horasAntes;
        for (const auto &[linea, horas] : c.horas)
            esperadas[linea] = horas;
        std::map<std::string, std::multiset<std::int32_t>> ahora = sesiones_archivo::IniciosPorLinea(escrito);
        for (auto i = esperadas.begin(); i != esperadas.end();)
            i = i->second.empty() ? esperadas.erase(i) : std::next(i);
        EXPECT_EQ(ahora, esperadas);
        std::set<std::string> perdidas;
        for (const auto &[linea, n] : sesiones_archivo::PerdidasDeHora(antes, escrito))
            perdidas.insert(linea);
        EXPECT_EQ(perdidas, c.perdidas);
        // Told exactly when a session lost its hour, each line named.
        QString dicho;
        for (const InteraccionGuionada::CajaVista &v : ui.Vistas())
            dicho += v.texto;
        EXPECT_EQ(dicho.contains(QStringLiteral("Se han quitado algunas sesiones")), !c.perdidas.empty())
            << dicho.toStdString();
        for (const auto &[linea, horas] : horasAntes)
            EXPECT_EQ(dicho.contains(QString::fromStdString(linea) + QLatin1Char(' ')),
                      c.perdidas.count(linea) > 0)
                << linea << " in: " << dicho.toStdString();
    }
}

// What the sessions do not repeat: the stack stays as it stands, index for
// index, and is written so.
TEST_F(PilaEntradas, WhatTheSessionsDoNotRepeatRebuildsNothing)
{
    const struct
    {
        const char *nombre;
        std::function<void()> hace;
    } cambios[] = {
        {"nothing", [] {}},
        {"the keys assigned again",
         [] {
             ClavesPendientes = 1;
             ASSERT_EQ(AsignaClav(), 1);
         }},
        // Where the cells of a connection stand is the arrangement the
        // distribution panel prepares for the next build.
        {"a cell moved in its matrix",
         [] {
             CeldaConexRec *c = nullptr, *libre = nullptr;
             for (int k = 0; k < kMaxConex && !(c && libre); ++k) {
                 c = libre = nullptr;
                 for (int j = 0; j < ListaConex[k].Columnas; ++j)
                     if (CeldaConexRec *x = RegCeldaConex(k, 0, j); x && x->Asig >= 0 && x->Asig < NAsig)
                         c = c ? c : x;
                     else if (x && x->Asig == IdVacio)
                         libre = libre ? libre : x;
             }
             ASSERT_TRUE(c && libre);
             std::swap(*c, *libre);
         }},
        // The week counted in half hours from now on: the sessions keep
        // their lengths, laid in more parts by a build.
        {"half hours turned on", [] { MediasHoras = 1; }},
        // A dialog that laid the matrices over another week and was then
        // cancelled, the week put back.
        {"the matrices laid over another week",
         [] {
             const int dias = NDias;
             NDias = dias - 1;
             ClavesPendientes = 1;
             ASSERT_EQ(AsignaClav(), 1);
             NDias = dias;
         }},
    };
    for (const auto &c : cambios) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(Escuela(escuela::Perfil::Pequeno));
        const QByteArray pila = BytesPila();
        ASSERT_NO_FATAL_FAILURE(c.hace());
        InteraccionGuionada ui; // no box
        bool reconstruida = true;
        const QByteArray escrito = SerializaConPilaAlineada(ClaseCopia::Datos, &reconstruida);
        EXPECT_EQ(sesiones_archivo::Discrepancias(escrito), "");
        EXPECT_FALSE(reconstruida);
        EXPECT_EQ(BytesPila(), pila);
    }
}

// The autosave's copy follows its entries and connections too, rebuilt for
// the copy alone: the stack in memory stays as it was.
TEST_F(PilaEntradas, TheAutosaveCopyFollowsAChangedConnectionAndLeavesTheStack)
{
    ASSERT_NO_FATAL_FAILURE(Escuela(escuela::Perfil::Pequeno));
    AsigRec &e = ListaAsig[Entrada()];
    e.NCON = 997;
    std::memcpy(e.SESICON, e.SESI, sizeof e.SESICON);
    const QByteArray pila = BytesPila();
    InteraccionGuionada ui; // no box
    EXPECT_EQ(sesiones_archivo::Discrepancias(SerializaConPilaAlineada(ClaseCopia::CopiaAutomatica)), "");
    EXPECT_EQ(BytesPila(), pila);
}

// Data the checks refuse are not rebuilt from, whichever road writes them
// and whatever else changed: the save tells that the timetable was not
// reorganised and writes the stack as it stands, every record and every
// placement as they were; the autosave's copy does the same and tells
// nothing. Mended, the next save follows them.
TEST_F(PilaEntradas, DataTheChecksRefuseLeaveTheStackAsItStands)
{
    const struct
    {
        const char *nombre;
        std::function<void()> hace, enmienda;
    } cambios[] = {
        // Sesiones Con. of two lines typed "2" while their Sesiones say "11".
        {"connected sessions of other lengths than the sessions",
         [] {
             for (int e : {kMus1A, kTec1B})
                 Texto(ListaAsig[e].SESICON, sizeof ListaAsig[e].SESICON, "2");
         },
         [] {
             for (int e : {kMus1A, kTec1B})
                 Texto(ListaAsig[e].SESI, sizeof ListaAsig[e].SESI, "2");
         }},
        // Conex. cleared, Sesiones Con. left as it was.
        {"a connected line's Conex. cleared", [] { ListaAsig[kTec1B].NCON = IdVacio; },
         [] { std::memset(ListaAsig[kTec1B].SESICON, 0, sizeof ListaAsig[kTec1B].SESICON); }},
        // An hour fewer for a line, while another names a room there is not.
        {"an hour fewer while a line names an unknown room",
         [] {
             Texto(ListaAsig[kMat1A].NHORAS, sizeof ListaAsig[kMat1A].NHORAS, "2");
             Texto(ListaAsig[kMat1A].SESI, sizeof ListaAsig[kMat1A].SESI, "11");
             Texto(ListaAsig[kHis2B].AULA[0], sizeof ListaAsig[kHis2B].AULA[0], "Z9");
         },
         [] { std::memset(ListaAsig[kHis2B].AULA[0], 0, sizeof ListaAsig[kHis2B].AULA[0]); }},
    };
    for (const auto &c : cambios)
        for (const ClaseCopia clase : {ClaseCopia::Datos, ClaseCopia::CopiaAutomatica}) {
            SCOPED_TRACE(c.nombre);
            SCOPED_TRACE(clase == ClaseCopia::Datos ? "save" : "autosave");
            ModeloVacio::SetUp();
            ASSERT_NO_FATAL_FAILURE(EscuelaPequena());
            const QByteArray antes = SerializaDatos();
            c.hace();
            const QByteArray pila = BytesPila();
            QByteArray escrito;
            {
                InteraccionGuionada ui;
                ui.PermiteOtras(true);
                bool reconstruida = true;
                escrito = SerializaConPilaAlineada(clase, &reconstruida);
                EXPECT_FALSE(reconstruida);
                EXPECT_EQ(HayErrores, 1);
                QStringList dicho;
                for (const InteraccionGuionada::CajaVista &v : ui.Vistas())
                    dicho << v.texto;
                if (clase == ClaseCopia::Datos) {
                    EXPECT_EQ(dicho, QStringList{QStringLiteral(
                                         "No se ha reorganizado el horario: los datos no pasan las "
                                         "comprobaciones (vea la lista de errores). Las sesiones "
                                         "colocadas siguen donde estaban.")});
                } else {
                    EXPECT_TRUE(dicho.isEmpty()) << dicho.join(QLatin1Char('\n')).toStdString();
                }
            }
            EXPECT_EQ(BytesPila(), pila);
            EXPECT_EQ(sesiones_archivo::Registros(escrito), sesiones_archivo::Registros(antes));
            if (clase != ClaseCopia::Datos) continue;
            // Mended: the next save rebuilds, every line keeping its hours
            // where the put test lets it, and loses none here.
            c.enmienda();
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            bool reconstruida = false;
            const QByteArray siguiente = SerializaConPilaAlineada(ClaseCopia::Datos, &reconstruida);
            EXPECT_TRUE(reconstruida);
            EXPECT_EQ(HayErrores, 0);
            EXPECT_EQ(sesiones_archivo::Discrepancias(siguiente), "");
            EXPECT_EQ(sesiones_archivo::MalColocadasNuevas(antes, siguiente), "");
            EXPECT_EQ(sesiones_archivo::PerdidasDeHora(antes, siguiente), (std::map<std::string, int>{}));
            EXPECT_TRUE(ui.Vistas().empty()) << ui.Vistas().front().texto.toStdString();
        }
}

// What only the checks before a run refuse (pupils beyond what a room
// seats), which the data checks pass, is followed as it stands, with no word
// and no placement lost.
TEST_F(PilaEntradas, WhatOnlyARunRefusesIsFollowed)
{
    ASSERT_NO_FATAL_FAILURE(Escuela(escuela::Perfil::Pequeno));
    const int antes = Colocadas();
    ListaAsig[Entrada()].NALUM = 999;
    InteraccionGuionada ui; // no box
    bool reconstruida = false;
    EXPECT_EQ(sesiones_archivo::Discrepancias(SerializaConPilaAlineada(ClaseCopia::Datos, &reconstruida)),
              "");
    EXPECT_TRUE(reconstruida);
    EXPECT_EQ(Colocadas(), antes);
    EXPECT_EQ(HayErrores, 0);
}

} // namespace
