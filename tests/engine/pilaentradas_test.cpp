// The session stack against its subject entries and connections on
// realistic schools, judged by a reader apart from the program: the raw
// record reader of support/sesiones_archivo.h on the bytes the data set
// writes. A stack built from the entries follows them; each kind of change
// of the entries or of a connection leaves a file whose records do not,
// until the save brings the matrices and the stack in step, which carries
// the placement over; what changes nothing the sessions repeat rebuilds
// nothing; data in error leave the stack alone.
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "engine/claves.h"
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
#include <set>
#include <string>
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

// The placed sessions of each entry.
std::vector<int> ColocadasPorEntrada()
{
    std::vector<int> r(std::size_t(MaxAsig), 0);
    for (int s = 0; s <= UltimaSesion; ++s)
        if (TieneAsig(Pila[s]) && Pila[s].Inicio >= 0) ++r[std::size_t(Pila[s].Asig)];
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
        {"a pool row given to another level",
         [] {
             int f = IdVacio;
             for (int i = 0; i <= UltimaSesion && f == IdVacio; ++i)
                 if (TieneAsig(Pila[i]) && Pila[i].FilaAsigProf >= 0 && Pila[i].FilaAsigProf < NAsigProf)
                     f = Pila[i].FilaAsigProf;
             EXPECT_NE(f, IdVacio);
             ListaAsigProf[f].NIVEL[0] = '#';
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
    for (const Cambio &c : cambios) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(Escuela(escuela::Perfil::Pequeno));
        const int antes = Colocadas();
        const std::vector<int> porEntrada = ColocadasPorEntrada();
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
        if (c.conservaColocacion) {
            EXPECT_EQ(Colocadas(), antes);
            continue;
        }
        // Every other entry keeps its placed sessions.
        const std::vector<int> despues = ColocadasPorEntrada();
        for (int e = 0; e < NAsig; ++e)
            if (std::find(afectadas.begin(), afectadas.end(), e) == afectadas.end()) {
                EXPECT_EQ(despues[std::size_t(e)], porEntrada[std::size_t(e)]) << "entry " << e;
            }
    }
}

// The entries of connection k but `e`.
std::vector<int> RestoDeConexion(int k, int e)
{
    std::vector<int> r = ConConexion(k, e);
    r.erase(std::remove(r.begin(), r.end(), e), r.end());
    return r;
}

// Whether the user was told that sessions lost their place.
bool Avisado(const InteraccionGuionada &ui)
{
    return std::any_of(ui.Vistas().begin(), ui.Vistas().end(), [](const InteraccionGuionada::CajaVista &v) {
        return v.texto.contains(QStringLiteral("Se han quitado algunas sesiones"));
    });
}

// The lines of a connection whose rings a change lays anew: those that
// nothing can forbid their hours (their rings only lost members), whose
// every session keeps its hour, and those that may find an hour taken (a
// line that left the connection, rings that took new members), whose
// sessions keep their hours or are unplaced and told, never moved.
struct Lineas
{
    std::vector<int> quedan, dondeLibre;
};
struct CambioDeConexion
{
    const char *nombre;
    std::function<Lineas()> hace;
};

// The rings of a connection laid anew by a change of one of its lines: the
// lines that still stand keep the hours of their sessions where nothing
// forbids them, judged on the bytes written before and after by the raw
// reader; a session that cannot keep its hour is unplaced and told.
TEST_F(PilaEntradas, TheRingsOfAConnectionLaidAnewKeepTheirPlaceWhereFree)
{
    const CambioDeConexion cambios[] = {
        {"a connected line deleted",
         [] {
             const int c = Conectada();
             EXPECT_GE(c, 0);
             const std::vector<int> resto = RestoDeConexion(ListaAsig[c].NCON, c);
             VaciaEntrada(ListaAsig[c]);
             return Lineas{resto, {}};
         }},
        {"a connected line leaves its connection",
         [] {
             const int c = Conectada();
             EXPECT_GE(c, 0);
             const std::vector<int> resto = RestoDeConexion(ListaAsig[c].NCON, c);
             ListaAsig[c].NCON = IdVacio;
             std::memset(ListaAsig[c].SESICON, 0, sizeof ListaAsig[c].SESICON);
             return Lineas{resto, {c}};
         }},
        {"a line joins a connection there is",
         [] {
             const int c = Conectada();
             EXPECT_GE(c, 0);
             int k = Entrada();
             while (k >= 0 && std::string(ListaAsig[k].SESI, strnlen(ListaAsig[k].SESI, 29)) != "11")
                 k = Entrada(k);
             EXPECT_GE(k, 0);
             const std::vector<int> resto = RestoDeConexion(ListaAsig[c].NCON, IdVacio);
             ListaAsig[k].NCON = ListaAsig[c].NCON;
             Texto(ListaAsig[k].SESICON, sizeof ListaAsig[k].SESICON, "11");
             return Lineas{{}, resto};
         }},
        {"a connected line duplicated",
         [] {
             const int c = Conectada();
             EXPECT_GE(c, 0);
             const std::vector<int> conexion = RestoDeConexion(ListaAsig[c].NCON, IdVacio);
             ListaAsig[NAsig] = ListaAsig[c];
             ListaAsig[NAsig].ID = NAsig;
             ++NAsig;
             return Lineas{{}, conexion};
         }},
        {"a connected line's sessions in other lengths",
         [] {
             const int c = Conectada();
             EXPECT_GE(c, 0);
             AsigRec &e = ListaAsig[c];
             const std::size_t n = strnlen(e.SESICON, sizeof e.SESICON);
             const std::string una = n % 2 ? "1" : "";
             Texto(e.SESICON, sizeof e.SESICON, std::string(n / 2, '2') + una);
             if (std::string(e.SESI, strnlen(e.SESI, sizeof e.SESI)) == std::string(n, '1'))
                 Texto(e.SESI, sizeof e.SESI, std::string(n / 2, '2') + una);
             return Lineas{{}, RestoDeConexion(e.NCON, c)};
         }},
    };
    for (const CambioDeConexion &c : cambios) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(Escuela(escuela::Perfil::Pequeno));
        const sesiones_archivo::IniciosPorEntrada antes = sesiones_archivo::Inicios(SerializaDatos());
        const Lineas lineas = c.hace();
        ASSERT_FALSE(lineas.quedan.empty() && lineas.dondeLibre.empty());
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        const QByteArray escrito = SerializaConPilaAlineada(ClaseCopia::Datos);
        EXPECT_EQ(sesiones_archivo::Discrepancias(escrito), "");
        const sesiones_archivo::IniciosPorEntrada despues = sesiones_archivo::Inicios(escrito);
        bool perdida = false;
        auto ahora = [&](int e) {
            const auto d = despues.find(e);
            return d == despues.end() ? std::multiset<std::int32_t>{} : d->second;
        };
        for (int e : lineas.quedan) {
            ASSERT_TRUE(antes.count(e)) << "entry " << e << " had placed sessions";
            EXPECT_EQ(ahora(e), antes.at(e)) << "entry " << e;
        }
        for (int e : lineas.dondeLibre) {
            const auto a = antes.find(e);
            ASSERT_NE(a, antes.end()) << "entry " << e << " had placed sessions";
            const std::multiset<std::int32_t> ya = ahora(e);
            // Every start kept is one it had; the rest are unplaced.
            EXPECT_TRUE(std::includes(a->second.begin(), a->second.end(), ya.begin(), ya.end()))
                << "entry " << e;
            perdida = perdida || ya != a->second;
        }
        EXPECT_EQ(Avisado(ui), perdida);
    }
}

// A connected line deleted, and the hour of a remaining ring held now by
// another session of its teacher (an entry given that teacher in the same
// change): that ring stays unplaced and the user is told; the connection's
// other rings keep their hours.
TEST_F(PilaEntradas, ARingWhoseHourIsTakenByTheChangeIsUnplacedAndTold)
{
    ASSERT_NO_FATAL_FAILURE(Escuela(escuela::Perfil::Pequeno));
    const int c = Conectada();
    ASSERT_GE(c, 0);
    const std::vector<int> resto = RestoDeConexion(ListaAsig[c].NCON, c);
    ASSERT_FALSE(resto.empty());
    const int d = resto[0];
    // A placed session of d, and a placed session of a line of its own at
    // that start, of another teacher.
    int hora = -1, otra = -1;
    for (int s = 0; s <= UltimaSesion && otra < 0; ++s) {
        if (Pila[s].Asig != d || Pila[s].Inicio < 0) continue;
        for (int x = 0; x <= UltimaSesion && otra < 0; ++x) {
            const SesionRec &o = Pila[x];
            if (TieneAsig(o) && o.Inicio == Pila[s].Inicio && o.NCon == IdVacio && o.NConFlex == IdVacio &&
                o.Prof != IdVarios && o.Prof != Pila[s].Prof && ListaAsig[o.Asig].NCON == IdVacio) {
                hora = Pila[s].Inicio;
                otra = o.Asig;
            }
        }
    }
    ASSERT_GE(otra, 0) << "a line of its own beside the connection";
    const sesiones_archivo::IniciosPorEntrada antes = sesiones_archivo::Inicios(SerializaDatos());
    VaciaEntrada(ListaAsig[c]);
    AsigRec &e = ListaAsig[otra];
    e.IdProf = ListaAsig[d].IdProf;
    std::memcpy(e.PROF, ListaAsig[d].PROF, sizeof e.PROF);
    InteraccionGuionada ui;
    ui.PermiteOtras(true);
    const QByteArray escrito = SerializaConPilaAlineada(ClaseCopia::Datos);
    EXPECT_EQ(sesiones_archivo::Discrepancias(escrito), "");
    const sesiones_archivo::IniciosPorEntrada despues = sesiones_archivo::Inicios(escrito);
    EXPECT_TRUE(Avisado(ui));
    // The entry that took the teacher keeps its hour; d loses that one.
    EXPECT_EQ(despues.at(otra).count(hora), antes.at(otra).count(hora));
    const std::multiset<std::int32_t> ahora =
        despues.count(d) ? despues.at(d) : std::multiset<std::int32_t>{};
    EXPECT_EQ(ahora.count(hora), 0u);
    std::multiset<std::int32_t> esperado = antes.at(d);
    esperado.erase(hora);
    EXPECT_EQ(ahora, esperado) << "its other sessions keep their hours";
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

// Data the checks before a run refuse (a group without its level, pupils
// beyond what a room seats) are followed as they stand, without the checks:
// no word, the errors found left as they were, no placement lost.
TEST_F(PilaEntradas, DataTheChecksRefuseAreFollowedAsTheyStand)
{
    ASSERT_NO_FATAL_FAILURE(Escuela(escuela::Perfil::Pequeno));
    const int antes = Colocadas();
    ListaGrup[0].NIVEL[0] = '\0';
    ListaAsig[Entrada()].NALUM = 999;
    HayErrores = 1;
    InteraccionGuionada ui; // no box
    bool reconstruida = false;
    EXPECT_EQ(sesiones_archivo::Discrepancias(SerializaConPilaAlineada(ClaseCopia::Datos, &reconstruida)),
              "");
    EXPECT_TRUE(reconstruida);
    EXPECT_EQ(Colocadas(), antes);
    EXPECT_EQ(HayErrores, 1);
}

} // namespace
