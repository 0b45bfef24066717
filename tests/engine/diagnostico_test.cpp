// The diagnosis of a manual move and the shared operations around it, on
// small hand-made timetables.
#include "engine/diagnostico.h"
#include "engine/edicion.h"
#include "engine/hueco.h"
#include "engine/poner.h"
#include "engine/profindet.h"
#include "engine/propuestas.h"
#include "engine/vercambios.h"
#include "escenario.h"
#include "guion_edicion.h"

#include <algorithm>
#include <cstring>

namespace {

class Diagnostico : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        LimpiaPropuestas(1);
        SesionMovida = -1;
        VaciaTextoLibre(TextoMovido);
        std::fill(std::begin(lista), std::end(lista), -1);
        for (int p : {ANA, LUIS, EVA})
            ListaProf[p].MAXHDIA = 12;
    }

    // Diagnoses putting `sesion` at ring start `celda` into `v`.
    void Diagnostica(int sesion, int celda)
    {
        SesionMovida = sesion;
        imposible = mostrar = 0;
        std::fill(std::begin(lista), std::end(lista), -1);
        v = VerCambios{};
        DiagnosticoMovimiento(&v, celda, imposible, mostrar, lista);
    }

    // Consecutive members of one ring, one hour each, of entries e0, e1, ...
    void AnilloDe(int s, std::initializer_list<int> entradas)
    {
        std::vector<int> m;
        for (int e : entradas) {
            Ses(s, e);
            m.push_back(s++);
        }
        for (std::size_t i = 0; i < m.size(); ++i)
            Pila[m[i]].SigConectada = m[i == 0 ? m.size() - 1 : i - 1];
    }

    VerCambios v;
    int imposible = 0, mostrar = 0;
    std::int32_t lista[2 * kMaxDesplazadas];
};

TEST_F(Diagnostico, APlacedOrUnknownSessionIsImpossibleWithOneLine)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Ses(0, 0);
    Pon(0, 0, 0);
    Diagnostica(0, Celda(1, 0));
    EXPECT_EQ(imposible, 1);
    EXPECT_EQ(v.Imposible, 1);
    EXPECT_EQ(v.Lineas, QStringList{QStringLiteral("Sesión ya colocada.")});
    EXPECT_EQ(NMovimientos, 0);
    Diagnostica(-1, Celda(1, 0));
    EXPECT_EQ(v.Lineas, QStringList{QStringLiteral("Sesión desconocida")});
}

// A six-hour member over a whole Monday, against n one-hour rings in its way.
class DiagnosticoDesplazadas : public Diagnostico, public ::testing::WithParamInterface<int>
{
};

TEST_P(DiagnosticoDesplazadas, NineRingsAreListedTenAreTooMany)
{
    const int n = GetParam();
    Recurso(ListaGrup, NGrup, 2, "1C");
    Entrada(0, MAT, G1A, ANA, A1);
    for (int p = 0; p < 6; ++p) {
        SesionRec &x = Ses(p, 0);
        x.Parte = std::int16_t(p);
        x.NPartes = 6;
    }
    Anillo({0, 1, 2, 3, 4, 5});
    // Group 1A's hours, then Ana's (in 1B), then A1's (in 1C).
    int s = 10;
    for (int h = 0; h < 6 && s - 10 < n; ++h, ++s) {
        Entrada(s, LEN, G1A, LUIS, A2);
        Ses(s, s);
        Pon(s, 0, 2 * h);
    }
    for (int h = 0; h < 6 && s - 10 < n; ++h, ++s) {
        Entrada(s, ING, G1B, ANA, LAB);
        Ses(s, s);
        Pon(s, 0, 2 * h);
    }
    Diagnostica(0, Celda(0, 0));
    if (n >= 10) {
        EXPECT_EQ(imposible, 1);
        EXPECT_TRUE(v.Lineas.contains(QStringLiteral("Exceso de sesiones para desplazar.")));
        EXPECT_FALSE(v.Lineas.contains(QStringLiteral("Es necesario desplazar: ")));
        EXPECT_EQ(NMovimientos, 1);
    } else {
        EXPECT_EQ(imposible, 0);
        EXPECT_EQ(mostrar, 1);
        const int desde = int(v.Lineas.indexOf(QStringLiteral("Es necesario desplazar: ")));
        ASSERT_GE(desde, 0);
        EXPECT_EQ(v.Lineas.size() - desde - 1, n);
        EXPECT_EQ(NMovimientos, 1 + n);
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(Movimientos[k].Destino, -1);
            EXPECT_EQ(Movimientos[k].Origen, Pila[Movimientos[k].Cabeza].Inicio);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Anillos, DiagnosticoDesplazadas, ::testing::Values(9, 10));

TEST_F(Diagnostico, ARingStopsAtItsFirstImpossibleMember)
{
    Recurso(ListaGrup, NGrup, 2, "1C");
    Recurso(ListaGrup, NGrup, 3, "1D");
    Recurso(ListaAula, NAula, 3, "A3");
    Entrada(0, MAT, G1A, ANA, A1);
    Entrada(1, LEN, G1B, LUIS, A2);
    Entrada(2, ING, 2, EVA, LAB);
    // The walk from 0 meets 2 before 1.
    AnilloDe(0, {0, 1, 2});
    // Eva is fixed at the target in another group and room.
    Entrada(3, FIS, 3, EVA, 3);
    Ses(5, 3);
    Pon(5, 2, 4);
    Pila[5].Flags = kFijada;
    Diagnostica(0, Celda(2, 4));
    EXPECT_EQ(imposible, 1);
    ASSERT_EQ(v.Lineas.size(), 3);
    EXPECT_TRUE(v.Lineas[0].startsWith(QStringLiteral("Para poner MAT  1A   ANA  A1")))
        << v.Lineas[0].toStdString();
    EXPECT_TRUE(v.Lineas[0].endsWith(QStringLiteral(" -> Miércoles(3.0)")));
    EXPECT_TRUE(v.Lineas[1].startsWith(QStringLiteral("Para poner ING  1C   EVA  LAB")));
    EXPECT_TRUE(
        v.Lineas[2].startsWith(QStringLiteral("Es necesario desplazar una sesión fija: (FIS  1D   EVA  A3")));
}

TEST_F(Diagnostico, WarningsAndConditionsAreShownTheMoveStaysPossible)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Ses(0, 0);
    ListaProf[ANA].CUAD[Celda(1, 2)] = 'p';
    Entrada(1, MAT, G1A, LUIS, A2);
    Ses(1, 1);
    Pon(1, 1, 8);
    Diagnostica(0, Celda(1, 2));
    EXPECT_EQ(imposible, 0);
    EXPECT_EQ(mostrar, 1);
    EXPECT_TRUE(v.Lineas.contains(QStringLiteral("MAT  1A   , ya existe en ese día.")));
    EXPECT_TRUE(v.Lineas.contains(QStringLiteral("Celda no deseada por el profesor ANA")));
}

// The daily maximum is that of a session's own teacher, counted and named
// for the teacher who takes it: the reassigned teacher before the own one.
// A session of a pool is not held to the maximum of the teacher the pool
// gave it.
TEST_F(Diagnostico, TheDailyMaximumIsCountedAndNamedForTheTeacherWhoTeaches)
{
    const struct
    {
        const char *caso;
        std::int32_t prof, elegido, reasig;
        bool avisa;
    } casos[] = {
        {"reassigned from Ana to Eva", ANA, IdVacio, EVA, true},
        {"Eva, own", EVA, IdVacio, IdVacio, true},
        {"Eva chosen from a pool", IdVarios, EVA, IdVacio, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        BorraSolucion(1);
        ListaProf[EVA].MAXHDIA = 1;
        Entrada(0, MAT, G1A, ANA, A1);
        SesionRec &s = Ses(0, 0);
        s.Prof = c.prof;
        s.ProfElegido = c.elegido;
        s.ProfReasig = c.reasig;
        Entrada(1, LEN, G1B, EVA, A2);
        Ses(1, 1);
        Pon(1, 0, 0);
        Diagnostica(0, Celda(0, 4));
        EXPECT_EQ(imposible, 0);
        const QString lineas = v.Lineas.join('\n');
        EXPECT_EQ(lineas.contains(QStringLiteral("Más horas de las permitidas por profesor y día para  EVA")),
                  c.avisa)
            << lineas.toStdString();
        EXPECT_FALSE(lineas.contains(QStringLiteral("día para  ANA")));
    }
}

TEST_F(Diagnostico, AFixedSessionInTheWayIsNamedThroughItsReassignment)
{
    // Luis's session, given to Eva and fixed on Tuesday hour 2; Ana's, also
    // given to Eva, is put there: Eva's timetable holds the fixed one.
    Entrada(0, MAT, G1A, ANA, A1);
    Ses(0, 0).ProfReasig = EVA;
    Entrada(1, FIS, G1B, LUIS, LAB);
    Ses(1, 1).ProfReasig = EVA;
    Pon(1, 1, 2);
    Pila[1].Flags = kFijada;
    Diagnostica(0, Celda(1, 2));
    EXPECT_EQ(imposible, 1);
    ASSERT_FALSE(v.Lineas.isEmpty());
    EXPECT_TRUE(
        v.Lineas.back().startsWith(QStringLiteral("Es necesario desplazar una sesión fija: (FIS  1B")))
        << v.Lineas.join('\n').toStdString();
}

// A ring of MAT of 1A in A1 and EF of 1B in any room "A*" (A1 is its
// ring's) put where ING of 1C holds A2: the viewer names what is in the
// way. A holder that may leave is listed to leave after every member, as
// one holding a group or a teacher would be; a fixed one makes the move
// impossible by name; a member with no room of its own says so. "Parte de
// la sesión no cabe." is never said: every member fits within its day.
struct CasoSala
{
    const char *nombre;
    std::uint8_t flagsIng;
    const char *patron;
    int imposible;
    const char *ultimas; // what is said after the members' lines
};

class DiagnosticoSala : public Diagnostico, public ::testing::WithParamInterface<CasoSala>
{
};

TEST_P(DiagnosticoSala, TheViewerNamesWhatHoldsTheRoom)
{
    const CasoSala &c = GetParam();
    Recurso(ListaGrup, NGrup, 2, "1C");
    Entrada(0, MAT, G1A, ANA, A1);
    AsigRec &ef = Entrada(1, EF, G1B, LUIS, IdVarios);
    std::strcpy(ef.AULA[0], c.patron);
    AnilloDe(0, {0, 1});
    Entrada(2, ING, 2, EVA, A2);
    Ses(2, 2);
    Pon(2, 3, 4);
    Pila[2].Flags = c.flagsIng;
    Diagnostica(0, Celda(3, 4));
    EXPECT_EQ(imposible, c.imposible);
    const QString lineas = v.Lineas.join('\n');
    EXPECT_FALSE(lineas.contains(QStringLiteral("no cabe"))) << lineas.toStdString();
    EXPECT_TRUE(v.Lineas.size() >= 2 && v.Lineas[0].startsWith(QStringLiteral("Para poner MAT  1A")) &&
                v.Lineas[1].startsWith(QStringLiteral("Para poner EF   1B")))
        << lineas.toStdString();
    // After both members.
    EXPECT_GT(lineas.indexOf(QString::fromUtf8(c.ultimas)), lineas.indexOf(QStringLiteral("Para poner EF")))
        << lineas.toStdString();
}

const CasoSala kCasosSala[] = {
    {"AHolderThatMayLeaveIsListed", 0, "A*", 0, "Es necesario desplazar: \n - ING  1C   EVA  A2"},
    {"AFixedHolderIsNamed", kFijada, "A*", 1, "Es necesario desplazar una sesión fija: (ING  1C   EVA  A2"},
    {"NoRoomOfItsOwn", 0, "B*", 1, "EF   1B   , no tiene aula a esa hora."},
};

INSTANTIATE_TEST_SUITE_P(Casos, DiagnosticoSala, ::testing::ValuesIn(kCasosSala),
                         [](const ::testing::TestParamInfo<CasoSala> &i) {
                             return std::string(i.param.nombre);
                         });

// MAT of 1A, a session of two hours of Ana in A1, put on Thursday's third
// and fourth hours: whatever stands in the way under either hour, a fixed
// session of its group, teacher or room or its room closed, is named, each
// once and in the order met, before the move is found impossible; the
// diagnosis says nothing after it.
struct CasoEstorbo
{
    const char *nombre;
    int len = -1;     // Thursday's half-slot where LEN of 1A (Luis, A2) stands fixed; -1 none
    int lenHoras = 1; // and its hours
    int fis = -1;     // the same for FIS of 1B (Ana, LAB)
    int cerrada = -1; // the half-slot where A1 is closed
    std::vector<const char *> nombrado; // the lines after "Para poner"
};

void PrintTo(const CasoEstorbo &c, std::ostream *os)
{
    *os << c.nombre;
}

class DiagnosticoEstorbo : public Diagnostico, public ::testing::WithParamInterface<CasoEstorbo>
{
protected:
    // A session of entry e of `horas` hours, its parts from stack index s.
    static void Sesion(int s, int e, int horas)
    {
        for (int p = 0; p < horas; ++p) {
            SesionRec &x = Ses(s + p, e);
            x.Parte = std::int16_t(p);
            x.NPartes = std::int16_t(horas);
            x.GrupoPartes = std::int16_t(horas > 1 ? 10 + e : IdVacio);
        }
        if (horas == 2) Anillo({s, s + 1});
    }
    // The same, fixed at Thursday's half-slot `mitad`.
    static void Fija(int s, int e, int mitad, int horas)
    {
        Sesion(s, e, horas);
        Pon(s, 3, mitad);
        for (int p = 0; p < horas; ++p)
            Pila[s + p].Flags = kFijada;
    }
};

TEST_P(DiagnosticoEstorbo, WhatStandsUnderAnyHourIsNamed)
{
    const CasoEstorbo &c = GetParam();
    Entrada(0, MAT, G1A, ANA, A1);
    Sesion(0, 0, 2);
    Entrada(1, LEN, G1A, LUIS, A2);
    Entrada(2, FIS, G1B, ANA, LAB);
    if (c.len >= 0) Fija(5, 1, c.len, c.lenHoras);
    if (c.fis >= 0) Fija(8, 2, c.fis, 1);
    if (c.cerrada >= 0) ListaAula[A1].CUAD[Celda(3, c.cerrada)] = 'z';
    Diagnostica(0, Celda(3, 4));
    EXPECT_EQ(imposible, 1);
    EXPECT_EQ(v.Imposible, 1);
    ASSERT_FALSE(v.Lineas.isEmpty());
    EXPECT_TRUE(v.Lineas[0].startsWith(QStringLiteral("Para poner MAT  1A   ANA  A1   2.0")))
        << v.Lineas.join('\n').toStdString();
    // Each line as expected, up to the padding of the session's label.
    ASSERT_EQ(v.Lineas.size(), qsizetype(c.nombrado.size()) + 1) << v.Lineas.join('\n').toStdString();
    for (std::size_t k = 0; k < c.nombrado.size(); ++k)
        EXPECT_TRUE(v.Lineas[qsizetype(k) + 1].startsWith(QString::fromUtf8(c.nombrado[k])))
            << c.nombrado[k] << " in\n"
            << v.Lineas.join('\n').toStdString();
}

constexpr const char *kLenFija = "Es necesario desplazar una sesión fija: (LEN  1A   LUIS A2   1.0 ";
constexpr const char *kFisFija = "Es necesario desplazar una sesión fija: (FIS  1B   ANA  LAB  1.0 ";

const CasoEstorbo kEstorbos[] = {
    {"AFixedSessionOfItsGroupUnderTheSecondHour", 6, 1, -1, -1, {kLenFija}},
    {"AFixedSessionOfItsTeacherUnderTheSecondHour", -1, 1, 6, -1, {kFisFija}},
    {"ItsRoomClosedAtTheSecondHour", -1, 1, -1, 7, {"El aula A1 está cerrada a esa hora."}},
    {"FixedSessionsUnderBothHoursEachNamed", 4, 1, 6, -1, {kLenFija, kFisFija}},
    // LEN of 1A, two hours too, fixed over both: named once, by its first
    // hour, as the user knows it.
    {"AFixedSessionOfTwoHoursIsNamedOnce",
     4,
     2,
     -1,
     -1,
     {"Es necesario desplazar una sesión fija: (LEN  1A   LUIS A2   2.0 "}},
    {"AFixedSessionAndAClosedRoom", 4, 1, -1, 6, {kLenFija, "El aula A1 está cerrada a esa hora."}},
};

INSTANTIATE_TEST_SUITE_P(Casos, DiagnosticoEstorbo, ::testing::ValuesIn(kEstorbos),
                         [](const ::testing::TestParamInfo<CasoEstorbo> &i) {
                             return std::string(i.param.nombre);
                         });

TEST_F(Diagnostico, AFullMoveListMakesTheMoveImpossible)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Ses(0, 0);
    Entrada(1, LEN, G1A, LUIS, A2);
    Ses(1, 1);
    Pon(1, 0, 0);
    NMovimientos = kMaxMovimientos - 1;
    Diagnostica(0, Celda(0, 0));
    EXPECT_EQ(imposible, 1);
    EXPECT_EQ(v.Imposible, 1);
    EXPECT_TRUE(v.Lineas.contains(QStringLiteral("El cambio necesita más de 200 movimientos.")));
    EXPECT_EQ(NMovimientos, kMaxMovimientos);
}

TEST_F(Diagnostico, AFreeTextDeletesTheTextOfTheSameTeacherAtTheTarget)
{
    TextoLibreRec &t = *RegTextoLibre(2500);
    VaciaTextoLibre(t);
    t.Celda = std::int16_t(Celda(0, 4));
    t.Prof = ANA;
    std::strcpy(t.Lineas[0], "Guardia");
    TextoLibreRec &otro = *RegTextoLibre(3);
    otro = t;
    otro.Prof = LUIS;
    TextoMovido = t;
    TextoMovido.Celda = std::int16_t(Celda(2, 0));
    ListaProf[ANA].CUAD[Celda(0, 4)] = 'x';
    imposible = mostrar = 0;
    DiagnosticoMovimiento(&v, Celda(0, 4), imposible, mostrar, lista);
    EXPECT_EQ(imposible, 0);
    EXPECT_EQ(mostrar, 1);
    ASSERT_EQ(v.Lineas.size(), 2);
    EXPECT_EQ(v.Lineas[0], QStringLiteral("Celda prohibida para el profesor ANA"));
    EXPECT_EQ(v.Lineas[1],
              QStringLiteral("Se eliminará un texto del prof: ANA grupo:  y aula: . día: 1 hora: 3.0"));
    ASSERT_EQ(NMovimientos, 1);
    EXPECT_EQ(Movimientos[0].Cabeza, kMovTexto);
    EXPECT_EQ(Movimientos[0].Origen, Celda(0, 4));
}

// The operations of a timetable cell.
using Edicion = Diagnostico;

TEST_F(Edicion, FixingAMarkedRingUnmarksItAndEmptyCellsDoNothing)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Entrada(1, LEN, G1A, ANA, A1);
    AnilloDe(0, {0, 1});
    Pila[1].Desplaz = 1;
    Pon(0, 0, 0);
    MarcaSesion(ListaGrup, G1A, 0, 2);
    EXPECT_EQ(Pila[0].Flags, kMarcada);
    EXPECT_EQ(Pila[1].Flags, kMarcada);
    FijaSesion(ListaGrup, G1A, 0, 0);
    EXPECT_EQ(Pila[0].Flags, kFijada);
    EXPECT_EQ(Pila[1].Flags, kFijada);
    MarcaSesion(ListaProf, ANA, 0, 1);
    EXPECT_EQ(Pila[1].Flags, kMarcada);
    FijaSesion(ListaGrup, G1A, 3, 0);
    MarcaSesion(ListaGrup, G1A, 3, 0);
    EXPECT_EQ(Pila[0].Flags, kMarcada);
}

TEST_F(Edicion, FixAllSpreadsTheClickedStateAndKeepsTheSearchBit)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Entrada(1, LEN, G1A, LUIS, A2);
    Entrada(2, ING, G1B, EVA, LAB);
    Ses(0, 0);
    Ses(1, 1);
    Ses(2, 2);
    Pon(0, 0, 0);
    Pon(1, 1, 0);
    Pon(2, 2, 0);
    Pila[1].Flags = kFijada | kEnBusqueda;
    Pila[0].Flags = kMarcada;
    Pila[2].Flags = kFijada;
    // Session 0 is not fixed: every ring of 1A's week is unfixed and unmarked.
    FijaTodo(ListaGrup, G1A, 0, 0);
    EXPECT_EQ(Pila[0].Flags, 0);
    EXPECT_EQ(Pila[1].Flags, kEnBusqueda);
    EXPECT_EQ(Pila[2].Flags, kFijada);
    // The whole solution takes the fixed bit of 1B's session.
    FijaSolucion(ListaGrup, G1B, 2, 0);
    EXPECT_EQ(Pila[0].Flags, kFijada);
    EXPECT_EQ(Pila[1].Flags, kFijada | kEnBusqueda);
}

TEST_F(Edicion, RemovingAndPuttingBackATwoPartPoolSessionKeepsTheCounters)
{
    Equipo(G1A, MAT, "EVA");
    ListaAsigProf[0].IdPR[0] = EVA;
    ListaAsigProf[0].NGR[0] = 2;
    Entrada(0, MAT, G1A, IdVarios, A1);
    for (int p = 0; p < 2; ++p) {
        SesionRec &x = Ses(p, 0);
        x.Parte = std::int16_t(p);
        x.NPartes = 2;
        x.FilaAsigProf = 0;
        x.ProfElegido = EVA;
    }
    Anillo({0, 1});
    Pon(0, 0, 0);
    RecuentaProfIndet(0);
    ASSERT_EQ(ListaAsigProf[0].NGRSolucion[0], 1);
    DeshaceEdicion deshace;
    deshace.Anota(0);
    QuitaCelda(ListaProf, EVA, 0, 2);
    EXPECT_EQ(Pila[0].Inicio, -1);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 0);
    // Removing again never goes below nothing.
    LiberaProfIndet(0);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 0);
    EXPECT_EQ(deshace.Deshaz(), 1);
    EXPECT_EQ(Pila[0].Inicio, 0);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 1);
    // Put by hand elsewhere: still one group for Eva.
    QuitaCelda(ListaProf, EVA, 0, 0);
    SesionMovida = 0;
    CambiosGuionados cambios;
    EXPECT_EQ(PonEnCelda(3, 0, ListaProf, EVA), 0);
    EXPECT_EQ(Pila[0].Inicio, Celda(3, 0));
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 1);
}

TEST_F(Edicion, FreeTextsAreRemovedPutAndFoundAtEveryIndex)
{
    TextoLibreRec &t = *RegTextoLibre(MaxTextosLibres - 1);
    VaciaTextoLibre(t);
    t.Celda = std::int16_t(Celda(1, 2));
    t.Grup = G1A;
    std::strcpy(t.Lineas[0], "Excursión");
    EXPECT_EQ(BuscaTextoLibre(1, 2, ListaGrup, G1A), MaxTextosLibres - 1);
    EXPECT_EQ(BuscaTextoLibre(1, 2, ListaProf, G1A), -1);
    // A text past the first 400 records can be shown and moved.
    MuestraTextoLibre(MaxTextosLibres - 1);
    EXPECT_EQ(TextoMovido.Celda, Celda(1, 2));
    EXPECT_EQ(SesionEscrita.Inicio, Celda(1, 2));
    EXPECT_EQ(SesionMovida, -1);
    QuitaCelda(ListaGrup, G1A, 1, 2);
    EXPECT_EQ(t.Celda, -1);
    QuitaCelda(ListaGrup, G1A, 1, 2); // an empty cell: nothing
    CambiosGuionados cambios;
    EXPECT_EQ(PonEnCelda(4, 6, ListaGrup, G1B), 0);
    const int k = BuscaTextoLibre(4, 6, ListaGrup, G1B);
    ASSERT_GE(k, 0);
    EXPECT_STREQ(RegTextoLibre(k)->Lineas[0], "Excursión");
    EXPECT_EQ(RegTextoLibre(k)->Grup, G1B);
    EXPECT_EQ(RegTextoLibre(k)->Prof, IdVacio);
    // A text without lines, or put where no timetable is shown, places nothing.
    std::memset(TextoMovido.Lineas, 0, sizeof TextoMovido.Lineas);
    EXPECT_EQ(PonEnCelda(4, 8, ListaGrup, G1B), 0);
    EXPECT_EQ(BuscaTextoLibre(4, 8, ListaGrup, G1B), -1);
    std::strcpy(TextoMovido.Lineas[0], "Guardia");
    EXPECT_EQ(PonEnCelda(4, 8, nullptr, 0), 0);
    EXPECT_EQ(BuscaTextoLibre(4, 8, ListaGrup, G1B), -1);
    MuestraTextoLibre(MaxTextosLibres);
    EXPECT_EQ(SesionEscrita.Inicio, -1);
}

TEST_F(Edicion, SaltaConexionSkipsTheRunOfAConnection)
{
    for (int e = 0; e < 4; ++e)
        Entrada(e, MAT, G1A, ANA, A1).NCON = e < 3 ? 7 : IdVacio;
    for (int s = 0; s < 4; ++s) {
        Ses(s, s).Inicio = s < 3 ? 12 : 14;
    }
    EXPECT_EQ(SaltaConexion(0), -1);
    EXPECT_EQ(SaltaConexion(2), -1);
    EXPECT_EQ(SaltaConexion(3), 2);
    Pila[1].Inicio = 30;
    EXPECT_EQ(SaltaConexion(2), 1);
    EXPECT_EQ(SaltaConexion(-4), -4);
}

TEST_F(Edicion, MuestraSesionDescribesTheSession)
{
    class Vista final : public VistaDescripcion
    {
    public:
        QString estado, panel;
        void Descripcion(const QString &e, const QString &p) override
        {
            estado = e;
            panel = p;
        }
    } vista;
    FijaVistaDescripcion(&vista);
    Entrada(0, MAT, G1A, ANA, A1);
    Ses(0, 0).ProfReasig = LUIS;
    Pila[0].Tipo = 'G';
    Pon(0, 2, 3);
    MuestraSesion(0);
    EXPECT_EQ(SesionMovida, 0);
    EXPECT_EQ(SesionEscrita.DiaHora, QStringLiteral("Día: 3, Hora: 2.5"));
    EXPECT_EQ(SesionEscrita.Sesion, QStringLiteral("1"));
    EXPECT_EQ(vista.estado, QStringLiteral("Asig: MAT  Grup: 1A  Prof: ANA(LUIS)  Aula: A1  Ses: 1  Tipo: G "
                                           "(Día: 3, Hora: 2.5)"));
    EXPECT_EQ(vista.panel, QStringLiteral("MAT 1A ANA(LUIS) A1  1  G  \nDía: 3, Hora: 2.5"));
    MuestraSesion(-1);
    EXPECT_EQ(SesionMovida, 0);
    EXPECT_TRUE(SesionEscrita.Asig.isEmpty());
    EXPECT_TRUE(vista.estado.isEmpty());
    FijaVistaDescripcion(nullptr);
}

} // namespace
