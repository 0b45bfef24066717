// Two data files merged into one: shared names and teachers, the second
// file's groups, entries and sessions appended with their numbers
// translated, its band of the day moved after the first's, its connection
// numbers renumbered where the first uses them, and every placed session
// placed again.

#include "engine/carga.h"
#include "engine/fundir.h"

#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/error.h"
#include "core/lectura.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/poner.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "support/carpeta_programa.h"
#include "support/gen_run.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"
#include "support/revision_horario.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <QFile>
#include <set>
#include <string>
#include <tuple>

namespace {

struct Recuento
{
    int horas = 0, grupos = 0, entradas = 0, colocadas = 0, pools = 0, textos = 0, lineas = 0;
    std::set<std::string> profes;
    std::set<int> conexiones;
};

class Fundir : public ModeloVacio
{
protected:
    void TearDown() override
    {
        ArchivoDatos.clear();
        DatosCargados = HaySolucion = 0;
    }
    static int Colocadas()
    {
        int n = 0;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0) ++n;
        return n;
    }
    static Recuento Cuenta()
    {
        Recuento r;
        r.horas = NHoras;
        for (int i = 0; i < NGrup; ++i)
            r.grupos += ListaGrup[i].ID == i;
        for (int i = 0; i < NProf; ++i)
            if (ListaProf[i].ID == i) r.profes.insert(ListaProf[i].ABREV);
        for (int i = 0; i < NAsig; ++i)
            if (!EntradaLibre(ListaAsig[i])) {
                ++r.entradas;
                for (int c : {ListaAsig[i].NCON, ListaAsig[i].NCONFLEX})
                    if (c >= 1 && c < kMaxConex) r.conexiones.insert(c);
            }
        for (int i = 0; i < NAsigProf; ++i)
            r.pools += ListaAsigProf[i].ID == i;
        for (int i = 0; i < NAsigDepart; ++i)
            r.lineas += ListaAsigDepart[i].ID == i;
        r.colocadas = Colocadas();
        for (int i = 0; i < NTextosLibres; ++i)
            r.textos += RegTextoLibre(i)->Celda >= 0;
        return r;
    }
    // A school written to a file; the second one's groups renamed so that
    // only its names and teachers are shared with the first.
    Recuento Escribe(const QString &nombre, std::uint64_t semilla, bool otrosGrupos, bool lineas = false)
    {
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, semilla);
        // Department lines of the subjects of the first entries, at their
        // groups' levels and courses.
        for (int k = 0; lineas && k < 3; ++k) {
            AsigDepartRec &d = ListaAsigDepart[k];
            const AsigRec &e = ListaAsig[k];
            d.ID = k;
            std::memcpy(d.ASIG, e.ASIG, sizeof d.ASIG);
            std::memcpy(d.NIVEL, ListaGrup[e.IdGrup].NIVEL, sizeof d.NIVEL);
            std::memcpy(d.CURSO, ListaGrup[e.IdGrup].CURSO, sizeof d.CURSO);
            std::strcpy(d.DEPART, "CIENCIAS");
            NAsigDepart = k + 1;
        }
        if (otrosGrupos) {
            auto renombra = [](char *abrev) {
                const std::string nuevo = "X" + std::string(abrev);
                plat::CopiaAnsiCampo(abrev, 11, std::string_view(nuevo).substr(0, 10));
            };
            for (int i = 0; i < NGrup; ++i)
                renombra(ListaGrup[i].ABREV);
            for (int i = 0; i < NAsig; ++i)
                if (!EntradaLibre(ListaAsig[i])) renombra(ListaAsig[i].GRUP);
        }
        const Recuento r = Cuenta();
        EXPECT_TRUE(EscribeDatos(prog.Ruta(nombre)));
        VaciaModelo();
        return r;
    }

    CarpetaPrograma prog;
};

TEST_F(Fundir, TwoBandsOfTheDayMakeOneDataSetWithNothingLost)
{
    const Recuento a = Escribe(QStringLiteral("a.DAT"), 1, false);
    const Recuento b = Escribe(QStringLiteral("b.DAT"), 2, true);
    ASSERT_FALSE(a.conexiones.empty());
    FusionHorarios f;
    ASSERT_EQ(CompruebaArchivoFusion(prog.Ruta("a.DAT"), &f.Horas1), 1);
    ASSERT_EQ(CompruebaArchivoFusion(prog.Ruta("b.DAT"), &f.Horas2), 1);
    EXPECT_EQ(f.Horas1, a.horas);
    f.Archivos = 2;
    f.Comienzo1 = 1;
    f.Comienzo2 = f.Horas1 + 1;
    f.CalculaCombinado();
    EXPECT_EQ(f.ComienzoComb, 1);
    EXPECT_EQ(f.FinalComb, a.horas + b.horas);
    EXPECT_FALSE(f.Solapadas());
    ASSERT_EQ(f.Funde(prog.Ruta("a.DAT"), prog.Ruta("b.DAT")), 1);

    const Recuento m = Cuenta();
    EXPECT_EQ(NHoras, a.horas + b.horas);
    EXPECT_EQ(m.grupos, a.grupos + b.grupos);
    EXPECT_EQ(m.entradas, a.entradas + b.entradas);
    std::set<std::string> profes = a.profes;
    profes.insert(b.profes.begin(), b.profes.end());
    EXPECT_EQ(m.profes, profes) << "a teacher of both files is one teacher";
    EXPECT_EQ(m.colocadas, a.colocadas + b.colocadas) << "every placed session placed again";
    EXPECT_EQ(m.conexiones.size(), a.conexiones.size() + b.conexiones.size());
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(HaySolucion, 1);

    // The second file's entries carry its groups under their new numbers,
    // and its connections numbers the first does not use.
    const std::vector<std::int32_t> &entradas = f.Mapa[1][FusionHorarios::Entradas];
    int vistas = 0;
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        if (entradas[i] < 0) continue;
        const AsigRec &e = ListaAsig[entradas[i]];
        ASSERT_EQ(e.GRUP[0], 'X');
        EXPECT_EQ(std::string(ListaGrup[e.IdGrup].ABREV), std::string(e.GRUP));
        if (e.NCON >= 1 && e.NCON < kMaxConex) {
            EXPECT_EQ(a.conexiones.count(e.NCON), 0u) << e.NCON;
        }
        ++vistas;
    }
    EXPECT_EQ(vistas, b.entradas);

    // Every placed session stands in its band, in the grids of its group
    // and teacher.
    for (int s = 0; s <= UltimaSesion; ++s) {
        const SesionRec &x = Pila[s];
        if (x.Asig < 0 || x.Asig >= MaxAsig || x.Inicio < 0) continue;
        const bool segundo = ListaAsig[x.Asig].GRUP[0] == 'X';
        const int hora = x.Inicio % (2 * NHoras) / 2;
        EXPECT_EQ(hora >= a.horas, segundo) << "session " << s;
        // (Sessions of one connection share their group's cell.)
        EXPECT_GE(OcupGrup(x.Grup)[x.Inicio], 0) << "session " << s;
        EXPECT_GE(OcupProf(ProfSesion(x))[x.Inicio], 0) << "session " << s;
    }
}

// Two schools of the same groups, subjects and levels, one in the morning
// and one in the afternoon: every entry that draws on a pool of both counts
// against one pool holding both files' teachers and groups, so the merged
// data set passes the checks and its reorganisation keeps every session.
TEST_F(Fundir, TwoSchoolsOfTheSameGroupsMergeIntoOneThatPassesTheChecks)
{
    const Recuento a = Escribe(QStringLiteral("a.DAT"), 1, false);
    const Recuento b = Escribe(QStringLiteral("b.DAT"), 2, false);
    ASSERT_GT(a.pools, 0);
    ASSERT_EQ(a.grupos, b.grupos);
    FusionHorarios f;
    f.Archivos = 2;
    f.Horas1 = a.horas;
    f.Horas2 = b.horas;
    f.Comienzo1 = 1;
    f.Comienzo2 = a.horas + 1;
    f.CalculaCombinado();
    ASSERT_EQ(f.Funde(prog.Ruta("a.DAT"), prog.Ruta("b.DAT")), 1);

    const Recuento m = Cuenta();
    EXPECT_EQ(m.grupos, a.grupos) << "the groups are shared";
    EXPECT_EQ(m.colocadas, a.colocadas + b.colocadas);
    std::set<std::string> claves;
    for (int i = 0; i < NAsigProf; ++i) {
        if (ListaAsigProf[i].ID != i) continue;
        const std::string clave =
            std::string(ListaAsigProf[i].ASIG) + "/" + ListaAsigProf[i].NIVEL + "/" + ListaAsigProf[i].CURSO;
        EXPECT_TRUE(claves.insert(clave).second) << "one pool for each subject, level and course";
    }

    InteraccionGuionada ui; // nothing to tell
    EXPECT_EQ(CompruebaDatosGen(), 1);
    for (const LineaError &e : LeeErrores())
        if (e.LINEA >= 0) ADD_FAILURE() << e.TEXTO.toStdString();
    ASSERT_EQ(Regenera(), 1);
    EXPECT_EQ(Colocadas(), a.colocadas + b.colocadas) << "the reorganisation keeps every session";
}

// Two timetables laid over the same hours of the day (two halves of one
// school made apart) or cut at hour 20: every entry of both files is kept,
// and a ring that meets one laid before it, or that no longer fits its day,
// is left unplaced whole and counted; a department line of the second file
// that one of the first stands for, and a free text past the combined day,
// are left out and told; what is saved has no clash, no session past its
// day, no ring in part and no session without its entry.
struct CasoSolapado
{
    const char *nombre;
    std::uint64_t semilla2;
    bool otrosGrupos;
    int comienzo2; // 0: the first file's day again
    bool chocan, cortadas;
};

class FundirSolapados : public Fundir, public ::testing::WithParamInterface<CasoSolapado>
{
};

TEST_P(FundirSolapados, EveryEntryIsKeptAndNoRingIsLaidOverAnotherOrPastItsDay)
{
    const CasoSolapado c = GetParam();
    const Recuento a = Escribe(QStringLiteral("a.DAT"), 3, false, true);
    const Recuento b = Escribe(QStringLiteral("b.DAT"), c.semilla2, c.otrosGrupos, true);
    FusionHorarios f;
    f.Archivos = 2;
    f.Horas1 = a.horas;
    f.Horas2 = b.horas;
    f.Comienzo1 = 1;
    f.Comienzo2 = c.comienzo2;
    f.CalculaCombinado();
    ASSERT_TRUE(f.Solapadas() || c.comienzo2 > a.horas);
    InteraccionGuionada ui; // the merge itself says nothing
    ASSERT_EQ(f.Funde(prog.Ruta("a.DAT"), prog.Ruta("b.DAT")), 1);
    EXPECT_EQ(NHoras, std::min(f.FinalComb, 20));
    EXPECT_EQ(f.Coinciden > 0, c.chocan) << f.Coinciden;
    EXPECT_EQ(f.FueraDelDia > 0, c.cortadas) << f.FueraDelDia;
    // A department line or a free text left out is told.
    const Recuento m = Cuenta();
    EXPECT_EQ(f.LineasFuera.empty(), !f.Solapadas());
    EXPECT_EQ(m.lineas + int(f.LineasFuera.size()), a.lineas + b.lineas);
    if (c.cortadas) {
        EXPECT_GT(f.TextosFuera, 0);
        EXPECT_EQ(m.textos + f.TextosFuera, a.textos + b.textos);
    }

    // Read back from what a save writes.
    ASSERT_TRUE(EscribeDatos(prog.Ruta("c.DAT")));
    VaciaModelo();
    ASSERT_EQ(LeeDatos(prog.Ruta("c.DAT")), 1);
    const RevisionHorario r = RevisaHorario();
    SCOPED_TRACE(::testing::PrintToString(r));
    EXPECT_EQ(r.entradas, a.entradas + b.entradas) << "every entry of both files";
    EXPECT_EQ(r.sinEntrada, 0);
    EXPECT_EQ(r.huecasColocadas, 0);
    EXPECT_EQ(r.choques, 0);
    EXPECT_EQ(r.fueraDelDia, 0);
    EXPECT_EQ(r.partidosEntreDias, 0);
    EXPECT_EQ(r.anillosPartidos, 0);
    EXPECT_EQ(r.cruzanCorte, 0);
    EXPECT_EQ(r.enCerradas, 0);
    EXPECT_EQ(r.colocadas + f.SinColocar(), a.colocadas + b.colocadas)
        << "every session placed in its file is placed, or counted as left unplaced";
    EXPECT_GE(r.colocadas, a.colocadas - (f.SinColocar() - f.Coinciden))
        << "the first file's rings are laid first";
    std::set<std::string> claves;
    for (int i = 0; i < NAsigProf; ++i) {
        if (ListaAsigProf[i].ID != i) continue;
        const std::string clave =
            std::string(ListaAsigProf[i].ASIG) + "/" + ListaAsigProf[i].NIVEL + "/" + ListaAsigProf[i].CURSO;
        EXPECT_TRUE(claves.insert(clave).second) << "one pool for each subject, level and course";
    }
    // A timetable's cell shows one free text: the first file's stands.
    std::set<std::tuple<int, int, int>> celdas;
    int textos = 0;
    for (int i = 0; i < NTextosLibres; ++i) {
        const TextoLibreRec &t = *RegTextoLibre(i);
        for (int k = 0; k < 3 && t.Celda >= 0; ++k) {
            const std::int32_t id = k == 0 ? t.Prof : k == 1 ? t.Grup : t.Aula;
            EXPECT_TRUE(id < 0 || id >= IdVarios || celdas.insert({t.Celda, k, id}).second)
                << "two free texts on one cell of a timetable";
        }
        textos += t.Celda >= 0;
    }
    EXPECT_GE(textos, a.textos);
}

INSTANTIATE_TEST_SUITE_P(Fundir, FundirSolapados,
                         ::testing::Values(CasoSolapado{"MismasHorasMismosGrupos", 4, false, 1, true, false},
                                           CasoSolapado{"MismasHorasOtrosGrupos", 4, true, 1, true, false},
                                           CasoSolapado{"ElMismoDosVeces", 3, false, 1, true, false},
                                           CasoSolapado{"EnParteMismasHoras", 4, false, 4, true, false},
                                           CasoSolapado{"CortadoEnLaHora20", 3, false, 16, false, true},
                                           CasoSolapado{"CortadoEnLaHora20OtrosGrupos", 5, true, 17, false,
                                                        true}),
                         [](const auto &info) { return std::string(info.param.nombre); });

// Merges of files of other shapes: whole hours with half hours (either
// first), one teacher of both files closed on a day in either file, by its
// grid or by conditions, or given placement codes against prohibitions, a
// room of both files with more places in either, bands whose breaks fall at
// other hours or make more than six, and a second file without a timetable. Read back from a
// save, every session placed stands where its file had it, moved with its
// band, with its length, and none is laid over another or itself, on a
// cell any of its resources forbids (the solution window's list of sessions
// that break prohibitions is empty), across a break or in part of its ring;
// every cell either file forbade to a group, teacher or room is forbidden
// in the merged one, every room capacity either file stated holds, and
// every break of either file breaks the combined day or is told; the
// sessions left unplaced are those the merge counts, each for its reason; a
// rebuilding of the stack, which placing the unplaced ones begins with,
// keeps every session where it stood, also the blocks of a file of whole
// hours whose connection lists leave a column empty, and a free text of an
// hour stands on both its halves.
//
// How a file closes the shared teacher: on the half hours it has free there
// of a day (Monday 0; -1: none), written in its grid with a code or as
// preference items of that code (one a run of free half hours, then the
// alternation mark, which no grid holds); with `llenas`, its items repeated
// to the ten the record holds in place of the mark.
struct Cierre
{
    int dia = -1;
    char codigo = 'z';
    bool condicion = false;
    bool llenas = false;
};

struct CasoForma
{
    const char *nombre;
    bool medias1 = false, medias2 = false; // the file counts in half hours (solved again by gen-run)
    int comienzo2 = 9;
    // The second file's groups and teachers its own, but for one teacher of
    // both, closed in each file as told, each day one the other file has it
    // teach on.
    bool unProfesorComun = false;
    Cierre cierre1{}, cierre2{};
    // The places of the sports room DEP1 (in both files) in each file: its
    // digit on every cell, and the pupils it takes (Capacidad); 0 as
    // generated.
    int aula1 = 0, aula2 = 0;
    int alumnos1 = 0, alumnos2 = 0;
    bool cerradas = false, cortes = false,
         coinciden = false; // whether rings are left unplaced for each reason
    // In the first file, the first entry of each connection has an empty
    // column ('.') for its second session (solved again by gen-run), and
    // its teacher 0 a free text in the second hour of Monday.
    bool punto = false;
    int dias2 = 0;            // the second file's days a week (solved again by gen-run); 0 as generated
    bool sinHorario2 = false; // the second file's timetable taken away before it is written
    // Each file breaks its day after each of its first six hours (solved
    // again by gen-run).
    bool muchosCortes = false;
    bool nombrado = false; // the shared teacher is named as keeping not all of its conditions
};

// What a resource forbids at each cell: its grid with its preference items
// applied, as the generator reads them.
std::array<char, kCeldasCuadro> Prohibe(const ProfRec &r)
{
    std::array<char, kCeldasCuadro> c;
    std::memcpy(c.data(), r.CUAD, kCeldasCuadro);
    AplicaPref(c.data(), r.PREF, kModoRestricciones);
    return c;
}

// The placed sessions the solution window lists as breaking a prohibition.
int NoCumplenProhibiciones()
{
    int n = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
        const SesionRec &x = Pila[s];
        if (x.Asig < 0 || x.Asig >= MaxAsig || x.Inicio < 0) continue;
        const int r = PrefSesion(x, InicioAnillo(x));
        n += r == -1 || r == -2 || r == -3 || r == -7;
    }
    return n;
}

void PrintTo(const CasoForma &c, std::ostream *os)
{
    *os << c.nombre;
}

class FundirFormas : public Fundir, public ::testing::WithParamInterface<CasoForma>
{
protected:
    // The school of `semilla` written as `nombre`: in half hours when asked,
    // its teacher 0 named `comun` and closed as `cierre` tells, the room
    // DEP1 given `aula` places, the other groups and teachers renamed when
    // `propios`, taking `alumnos` pupils when given. What its file holds.
    struct Registro
    {
        std::array<char, kCeldasCuadro> prohibe;
        std::array<char, kCeldasCuadro> cuadro;
        bool alternancia = false;
        int alumnos = 0;
    };
    struct Archivo
    {
        RevisionHorario revision;
        CeldasPorEntrada celdas;
        int noCumplen = 0;
        int dias = 0, horas = 0;
        std::vector<int> cortes;
        // Groups, teachers and rooms by abbreviation.
        std::map<std::string, Registro> registros[3];
    };
    Archivo EscribeForma(const QString &nombre, std::uint64_t semilla, bool medias, bool propios,
                         const char *comun, Cierre cierre, int aula, int alumnos, bool punto = false,
                         int dias = 0, bool sinHorario = false, bool muchosCortes = false)
    {
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, semilla);
        if (dias > 0) NDias = dias;
        // The first entry of each connection leaves out its second session:
        // an empty column ('.') of its block.
        int puntos = 0;
        std::set<int> vistas;
        for (int i = 0; punto && i < NAsig; ++i) {
            AsigRec &e = ListaAsig[i];
            const std::string sesicon = Campo(e.SESICON);
            if (EntradaLibre(e) || e.NCON < 1 || e.NCON >= kMaxConex || sesicon.size() < 2 ||
                sesicon != Campo(e.SESI) || !vistas.insert(e.NCON).second)
                continue;
            plat::CopiaAnsiCampo(e.SESICON, sizeof e.SESICON, sesicon.substr(0, 1) + "." + sesicon.substr(2));
            plat::CopiaAnsiCampo(e.SESI, sizeof e.SESI, sesicon.substr(0, 1) + sesicon.substr(2));
            plat::CopiaAnsiCampo(e.NHORAS, sizeof e.NHORAS,
                                 std::to_string(std::atoi(Campo(e.NHORAS).c_str()) - (sesicon[1] - '0')));
            ++puntos;
        }
        EXPECT_EQ(puntos > 0, punto);
        std::map<std::string, std::string> nuevos;
        for (int i = 0; i < NProf; ++i)
            if (ListaProf[i].ID == i && (i == 0 ? comun != nullptr : propios))
                nuevos[Campo(ListaProf[i].ABREV)] = i == 0 ? comun : "X" + Campo(ListaProf[i].ABREV);
        auto renombra = [&](char(&abrev)[11]) {
            const auto n = nuevos.find(Campo(abrev));
            if (n != nuevos.end())
                plat::CopiaAnsiCampo(abrev, sizeof abrev, std::string_view(n->second).substr(0, 10));
        };
        for (int i = 0; i < NProf; ++i)
            renombra(ListaProf[i].ABREV);
        for (int i = 0; i < NAsig; ++i)
            renombra(ListaAsig[i].PROF);
        for (int i = 0; i < NAsigProf; ++i)
            for (auto &pr : ListaAsigProf[i].PR)
                renombra(pr);
        for (int i = 0; i < NAsigDepart; ++i)
            for (auto &pr : ListaAsigDepart[i].PR)
                renombra(pr);
        if (propios) {
            for (int i = 0; i < NGrup; ++i)
                RenombraX(ListaGrup[i].ABREV);
            for (int i = 0; i < NAsig; ++i)
                if (!EntradaLibre(ListaAsig[i])) RenombraX(ListaAsig[i].GRUP);
        }
        if (cierre.dia >= 0) {
            std::set<int> ocupadas;
            for (int s = 0; s <= UltimaSesion; ++s)
                for (int c = Pila[s].Inicio;
                     Pila[s].Inicio >= 0 && ProfSesion(Pila[s]) == 0 && c < Pila[s].Inicio + Pila[s].Duracion;
                     ++c)
                    ocupadas.insert(c);
            const int desde = cierre.dia * 2 * NHoras;
            std::vector<std::string> items;
            for (int h = 0; h < 2 * NHoras;) {
                if (ocupadas.count(desde + h)) {
                    ++h;
                    continue;
                }
                int fin = h;
                while (fin < 2 * NHoras && !ocupadas.count(desde + fin))
                    ++fin;
                for (int c = h; c < fin && !cierre.condicion; ++c)
                    ListaProf[0].CUAD[desde + c] = cierre.codigo;
                items.push_back({char('A' + cierre.dia), cierre.codigo, char('0' + h), char('0' + fin)});
                h = fin;
            }
            if (cierre.condicion) {
                EXPECT_LE(items.size(), 9u);
                if (!cierre.llenas) items.push_back("T@@@");
                while (cierre.llenas && items.size() < std::size_t(kItemsPref))
                    items.push_back(items.front());
                std::memset(ListaProf[0].PREF, 0, sizeof ListaProf[0].PREF);
                for (std::size_t k = 0; k < items.size(); ++k)
                    std::memcpy(ListaProf[0].PREF + 4 * k, items[k].data(), 4);
                MacrosPref = 1;
            }
        }
        if (aula > 0) {
            const int r = Busca(ListaAula, NAula, "DEP1");
            EXPECT_GE(r, 0);
            for (int c = 0; r >= 0 && c < CeldasUsadas(); ++c)
                ListaAula[r].CUAD[c] = char('0' + aula);
        }
        if (alumnos > 0) {
            const int r = Busca(ListaAula, NAula, "DEP1");
            EXPECT_GE(r, 0);
            if (r >= 0) ListaAula[r].MAXALUM = alumnos;
        }
        if (muchosCortes) {
            Corte1 = 1;
            Corte2 = 2;
            Corte3 = 3;
            Corte4 = 4;
            Corte5 = 5;
            Corte6 = 6;
        }
        if (sinHorario) {
            BorraSolucion(1);
            HaySolucion = 0;
        }
        const QString ruta = prog.Ruta(nombre);
        if (medias || punto || dias > 0 || muchosCortes) {
            MediasHoras = medias;
            EXPECT_FALSE(ResuelveConGenRun(prog.Ruta("entrada.DAT"), ruta, 1).isEmpty());
        } else {
            EXPECT_TRUE(EscribeDatos(ruta));
        }
        VaciaModelo();
        EXPECT_EQ(LeeDatos(ruta), 1);
        EXPECT_EQ(MediasHoras, medias ? 1 : 0);
        if (punto) {
            TextoLibreRec &t = *RegTextoLibre(NTextosLibres++);
            t = TextoLibreRec{};
            t.Celda = 2;
            t.Prof = 0;
            t.Grup = t.Aula = IdVacio;
            plat::CopiaAnsiCampo(t.Lineas[0], sizeof t.Lineas[0], std::string_view("GUARDIA"));
            EXPECT_TRUE(EscribeDatos(ruta));
        }
        Archivo a{RevisaHorario(), CeldasColocadas(), NoCumplenProhibiciones(), NDias, NHoras, {}, {}};
        for (std::int32_t corte : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
            if (corte > 0) a.cortes.push_back(corte);
        for (int k = 0; k < 3; ++k) {
            const ProfRec *lista = k == 0 ? ListaGrup : k == 1 ? ListaProf : ListaAula;
            const int cuenta = k == 0 ? NGrup : k == 1 ? NProf : NAula;
            for (int i = 0; i < cuenta; ++i) {
                if (lista[i].ID != i) continue;
                Registro &r = a.registros[k][Campo(lista[i].ABREV)];
                r.prohibe = Prohibe(lista[i]);
                std::memcpy(r.cuadro.data(), lista[i].CUAD, kCeldasCuadro);
                r.alumnos = lista[i].MAXALUM;
                for (int j = 0; j < kItemsPref; ++j)
                    r.alternancia = r.alternancia || lista[i].PREF[4 * j] == 'T';
            }
        }
        VaciaModelo();
        return a;
    }
    static std::string Campo(const char *c) { return std::string(c, strnlen(c, 11)); }
    static void RenombraX(char *abrev)
    {
        const std::string nuevo = "X" + Campo(abrev);
        plat::CopiaAnsiCampo(abrev, 11, std::string_view(nuevo).substr(0, 10));
    }
    static int Busca(const ProfRec *lista, int cuenta, const char *abrev)
    {
        for (int i = 0; i < cuenta; ++i)
            if (lista[i].ID == i && Campo(lista[i].ABREV) == abrev) return i;
        return -1;
    }
};

TEST_P(FundirFormas, EverySessionKeepsItsPlaceAndLengthOrIsCountedWithItsReason)
{
    const CasoForma c = GetParam();
    const char *comun = c.unProfesorComun ? "COMUN" : nullptr;
    const Archivo a = EscribeForma(QStringLiteral("a.DAT"), 3, c.medias1, false, comun, c.cierre1, c.aula1,
                                   c.alumnos1, c.punto, 0, false, c.muchosCortes);
    const Archivo b = EscribeForma(QStringLiteral("b.DAT"), 4, c.medias2, true, comun, c.cierre2, c.aula2,
                                   c.alumnos2, false, c.dias2, c.sinHorario2, c.muchosCortes);
    for (const Archivo *x : {&a, &b}) {
        SCOPED_TRACE(::testing::PrintToString(x->revision));
        ASSERT_EQ(x->revision.enCerradas + x->revision.cruzanCorte + x->revision.choques + x->noCumplen, 0)
            << "each file as its own timetable has it";
    }
    FusionHorarios f;
    ASSERT_EQ(CompruebaArchivoFusion(prog.Ruta("a.DAT"), &f.Horas1, 1), 1);
    ASSERT_EQ(CompruebaArchivoFusion(prog.Ruta("b.DAT"), &f.Horas2, 2), 1);
    f.Archivos = 2;
    f.Comienzo1 = 1;
    f.Comienzo2 = c.comienzo2;
    f.CalculaCombinado();
    {
        InteraccionGuionada ui; // the merge itself says nothing
        ASSERT_EQ(f.Funde(prog.Ruta("a.DAT"), prog.Ruta("b.DAT")), 1);
    }
    EXPECT_EQ(f.Cerradas > 0, c.cerradas) << f.Cerradas;
    EXPECT_EQ(f.CruzanCorte > 0, c.cortes) << f.CruzanCorte;
    EXPECT_EQ(f.Coinciden > 0, c.coinciden) << f.Coinciden;
    EXPECT_EQ(f.FueraDelDia, 0);
    EXPECT_EQ(f.SinHorario2, c.sinHorario2);
    // Every break of either file inside the combined day breaks it, or is
    // told as left out.
    std::set<int> cortes, dichos(f.CortesFuera.begin(), f.CortesFuera.end());
    for (const auto &[archivo, comienzo] : {std::pair{&a, 1}, std::pair{&b, c.comienzo2}})
        for (int corte : archivo->cortes)
            if (corte + comienzo - 1 < NHoras) cortes.insert(corte + comienzo - 1);
    for (std::int32_t corte : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
        if (corte > 0) dichos.insert(corte);
    EXPECT_EQ(dichos, cortes);
    EXPECT_EQ(f.CortesFuera.empty(), !c.muchosCortes);
    std::set<std::string> nombrados;
    for (const FusionHorarios::Nombrado &n : f.CondicionesFuera)
        nombrados.insert(std::to_string(n.tipo) + n.abrev.toStdString());
    EXPECT_EQ(nombrados, c.nombrado
                             ? std::set<std::string>{std::to_string(FusionHorarios::Profesores) + "COMUN"}
                             : std::set<std::string>{});

    ASSERT_TRUE(EscribeDatos(prog.Ruta("c.DAT")));
    VaciaModelo();
    ASSERT_EQ(LeeDatos(prog.Ruta("c.DAT")), 1);
    EXPECT_EQ(MediasHoras, c.medias1 || c.medias2 ? 1 : 0);
    const RevisionHorario r = RevisaHorario();
    SCOPED_TRACE(::testing::PrintToString(r));
    EXPECT_EQ(r.entradas, a.revision.entradas + b.revision.entradas);
    EXPECT_EQ(r.sinEntrada, 0);
    EXPECT_EQ(r.huecasColocadas, 0);
    EXPECT_EQ(r.choques, 0);
    EXPECT_EQ(r.solapadas, 0);
    EXPECT_EQ(r.fueraDelDia, 0);
    EXPECT_EQ(r.partidosEntreDias, 0);
    EXPECT_EQ(r.enCerradas, 0);
    EXPECT_EQ(r.cruzanCorte, 0);
    EXPECT_EQ(r.anillosPartidos, 0);
    EXPECT_EQ(NoCumplenProhibiciones(), 0) << "a session on a cell one of its resources forbids";
    EXPECT_EQ(f.SinColocar() * (2 - MediasHoras),
              a.revision.mediasColocadas + b.revision.mediasColocadas - r.mediasColocadas)
        << "the sessions left unplaced are those the merge counts";

    // Every cell a file forbade to a group, teacher or room is forbidden in
    // the merged one (closed where the file closed it), the capacity a file
    // stated for a room holds, and the alternation a file asked of one is
    // asked (of a record named as not keeping all of its conditions, only
    // the cells).
    std::vector<std::string> perdidas;
    for (const auto &[archivo, comienzo] : {std::pair{&a, 1}, std::pair{&b, c.comienzo2}})
        for (int k = 0; k < 3; ++k) {
            const ProfRec *lista = k == 0 ? ListaGrup : k == 1 ? ListaProf : ListaAula;
            const int cuenta = k == 0 ? NGrup : k == 1 ? NProf : NAula;
            for (const auto &[abrev, registro] : archivo->registros[k]) {
                const int i = Busca(lista, cuenta, abrev.c_str());
                if (i < 0) {
                    perdidas.push_back(abrev + " is not in the merged data set");
                    continue;
                }
                const std::array<char, kCeldasCuadro> prohibe = Prohibe(lista[i]);
                for (int d = 0; d < archivo->dias && d < NDias; ++d)
                    for (int h = 0; h < 2 * archivo->horas && h + 2 * (comienzo - 1) < 2 * NHoras; ++h) {
                        const int de = d * 2 * archivo->horas + h,
                                  en = d * 2 * NHoras + h + 2 * (comienzo - 1);
                        const char antes = registro.prohibe[std::size_t(de)],
                                   ahora = prohibe[std::size_t(en)];
                        const char cifra = registro.cuadro[std::size_t(de)];
                        if ((antes == 'z' && ahora != 'z') || (antes == 'x' && ahora < 'x') ||
                            (k == 2 && cifra >= '1' && cifra <= '9' &&
                             CapacidadAula(lista[i].CUAD, en, 1) > cifra - '0'))
                            perdidas.push_back(abrev + " day " + std::to_string(d) + " half hour " +
                                               std::to_string(h) + ": " + antes + cifra + " became " + ahora +
                                               lista[i].CUAD[en]);
                    }
                bool alternancia = false;
                for (int j = 0; j < kItemsPref; ++j)
                    alternancia = alternancia || lista[i].PREF[4 * j] == 'T';
                if (registro.alternancia && !alternancia && !(c.nombrado && k == 1 && abrev == "COMUN"))
                    perdidas.push_back(abrev + " lost its alternation");
            }
        }
    EXPECT_TRUE(perdidas.empty()) << perdidas.size() << " conditions lost, the first: " << perdidas.front();

    // A room takes at most the pupils each file that holds it states (0
    // states none): the smaller of the two.
    std::map<std::string, int> alumnos;
    for (const Archivo *x : {&a, &b})
        for (const auto &[abrev, registro] : x->registros[2]) {
            int &menor = alumnos[abrev];
            if (registro.alumnos > 0 && (menor == 0 || registro.alumnos < menor)) menor = registro.alumnos;
        }
    for (const auto &[abrev, menor] : alumnos) {
        const int i = Busca(ListaAula, NAula, abrev.c_str());
        if (i >= 0) {
            EXPECT_EQ(ListaAula[i].MAXALUM, menor) << abrev;
        }
    }
    if (c.alumnos1 > 0 && c.alumnos2 > 0) {
        const int i = Busca(ListaAula, NAula, "DEP1");
        ASSERT_GE(i, 0);
        EXPECT_EQ(ListaAula[i].MAXALUM, std::min(c.alumnos1, c.alumnos2));
    }

    // Where each file's sessions were, moved with its band.
    CeldasPorEntrada esperadas;
    for (const auto &[archivo, comienzo] : {std::pair{&a, 1}, std::pair{&b, c.comienzo2}})
        for (const auto &[entrada, celdas] : archivo->celdas)
            for (const auto &[dia, media] : celdas)
                esperadas[entrada].insert({dia, media + 2 * (comienzo - 1)});
    for (const auto &[entrada, celdas] : CeldasColocadas())
        EXPECT_TRUE(
            std::includes(esperadas[entrada].begin(), esperadas[entrada].end(), celdas.begin(), celdas.end()))
            << entrada << ": a session stands where its file did not have it";

    for (int media = 2; c.punto && media <= 3; ++media)
        EXPECT_GE(BuscaTextoLibre(0, media, ListaProf, 0), 0) << "the hour's free text on half " << media;

    const CeldasPorEntrada antes = CeldasColocadas();
    InteraccionGuionada ui; // nothing is taken off
    ASSERT_EQ(Regenera(), 1);
    EXPECT_TRUE(CeldasColocadas() == antes) << "the rebuilt stack keeps every session where it stood";
}

INSTANTIATE_TEST_SUITE_P(
    Fundir, FundirFormas,
    ::testing::Values(
        CasoForma{.nombre = "HorasYMediasHoras", .medias2 = true},
        CasoForma{.nombre = "MediasHorasYHoras", .medias1 = true},
        CasoForma{.nombre = "HorasYMediasHorasALaVez",
                  .medias2 = true,
                  .comienzo2 = 1,
                  .unProfesorComun = true,
                  .cierre1 = {.dia = 3},
                  .cierre2 = {.dia = 1},
                  .cerradas = true,
                  .coinciden = true},
        CasoForma{.nombre = "ProfesorCerradoOtroDia",
                  .comienzo2 = 1,
                  .unProfesorComun = true,
                  .cierre1 = {.dia = 0},
                  .cierre2 = {.dia = 1},
                  .cerradas = true,
                  .coinciden = true},
        CasoForma{.nombre = "CerradoPorCondicionEnElPrimero",
                  .comienzo2 = 1,
                  .unProfesorComun = true,
                  .cierre1 = {.dia = 0, .condicion = true},
                  .cerradas = true,
                  .coinciden = true},
        CasoForma{.nombre = "CerradoPorCondicionEnElSegundo",
                  .comienzo2 = 1,
                  .unProfesorComun = true,
                  .cierre2 = {.dia = 0, .condicion = true},
                  .cerradas = true,
                  .coinciden = true},
        CasoForma{.nombre = "CondicionesQueNoCabenJuntas",
                  .comienzo2 = 1,
                  .unProfesorComun = true,
                  .cierre1 = {.dia = 0, .condicion = true, .llenas = true},
                  .cierre2 = {.dia = 1, .condicion = true},
                  .cerradas = true,
                  .coinciden = true,
                  .nombrado = true},
        CasoForma{.nombre = "AContraX",
                  .comienzo2 = 1,
                  .unProfesorComun = true,
                  .cierre1 = {.dia = 0, .codigo = 'a'},
                  .cierre2 = {.dia = 0, .codigo = 'x'},
                  .cerradas = true,
                  .coinciden = true},
        CasoForma{.nombre = "XContraO",
                  .comienzo2 = 1,
                  .unProfesorComun = true,
                  .cierre1 = {.dia = 0, .codigo = 'x'},
                  .cierre2 = {.dia = 0, .codigo = 'o'},
                  .cerradas = true,
                  .coinciden = true},
        CasoForma{.nombre = "DContraXPorCondicion",
                  .comienzo2 = 1,
                  .unProfesorComun = true,
                  .cierre1 = {.dia = 0, .codigo = 'd', .condicion = true},
                  .cierre2 = {.dia = 0, .codigo = 'x', .condicion = true},
                  .cerradas = true,
                  .coinciden = true},
        CasoForma{.nombre = "AulaConMasPlazasEnElPrimero",
                  .comienzo2 = 1,
                  .aula1 = 3,
                  .aula2 = 2,
                  .alumnos1 = 30,
                  .alumnos2 = 20,
                  .coinciden = true},
        CasoForma{.nombre = "AulaConMasPlazasEnElSegundo",
                  .comienzo2 = 1,
                  .aula1 = 2,
                  .aula2 = 3,
                  .alumnos1 = 15,
                  .alumnos2 = 30,
                  .coinciden = true},
        CasoForma{.nombre = "CortesAOtrasHoras", .comienzo2 = 2, .cortes = true, .coinciden = true},
        CasoForma{.nombre = "MasDeSeisCortes", .cortes = true, .muchosCortes = true},
        CasoForma{.nombre = "ConexionConHuecoYMediasHoras", .medias2 = true, .punto = true},
        CasoForma{.nombre = "SeisDias", .dias2 = 6},
        CasoForma{.nombre = "MediasHorasSeisDias", .medias1 = true, .medias2 = true, .dias2 = 6},
        CasoForma{.nombre = "SieteDiasALaVez",
                  .medias2 = true,
                  .comienzo2 = 1,
                  .unProfesorComun = true,
                  .coinciden = true,
                  .dias2 = 7},
        CasoForma{.nombre = "SegundoSinHorario", .comienzo2 = 1, .sinHorario2 = true}),
    [](const auto &info) { return std::string(info.param.nombre); });

TEST_F(Fundir, AFileThatCannotBeMergedLeavesNoDataSet)
{
    Escribe(QStringLiteral("a.DAT"), 1, false);
    QFile basura(prog.Ruta("b.DAT"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("no es un archivo de datos");
    basura.close();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Archivo incompatible."), plat::RespOk);
        int horas = 0;
        EXPECT_EQ(CompruebaArchivoFusion(prog.Ruta("b.DAT"), &horas), 0);
        ui.EsperaCaja(QStringLiteral("Imposible abrir archivo. (") + prog.Ruta("c.DAT"), plat::RespOk);
        EXPECT_EQ(CompruebaArchivoFusion(prog.Ruta("c.DAT"), &horas), 0);
    }
    FusionHorarios f;
    f.Archivos = 2;
    f.Horas1 = f.Horas2 = 6;
    f.Comienzo1 = 1;
    f.Comienzo2 = 7;
    f.CalculaCombinado();
    InteraccionGuionada ui;
    // The first file's message, then the second's.
    ui.EsperaCaja(QStringLiteral("Imposible abrir archivo."), plat::RespOk);
    ui.EsperaCaja(QString(), plat::RespOk);
    EXPECT_EQ(f.Funde(prog.Ruta("c.DAT"), prog.Ruta("b.DAT")), 0);
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(NAsig, 0);
    EXPECT_EQ(NGrup, 0);
}

} // namespace
