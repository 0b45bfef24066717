#include "engine/hueco.h"
#include "escenario.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"
#include "support/carpeta_programa.h"

#include <algorithm>

namespace {

class Hueco : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        std::fill(std::begin(lista), std::end(lista), -1);
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
    }

    // A two-hour session of entry `asig` at stack positions s and s + 1.
    static void DosHoras(int s, int asig)
    {
        for (int p = 0; p < 2; ++p) {
            SesionRec &x = Ses(s + p, asig);
            x.Parte = std::int16_t(p);
            x.NPartes = 2;
        }
        Anillo({s, s + 1});
    }

    int Prueba(int s, int inicio, int pref = 0) { return ConflictosHueco(Pila[s], inicio, lista, pref); }

    std::int32_t lista[kMaxDesplazadas];
};

TEST_F(Hueco, ATwoHourSessionMayNotCrossABreak)
{
    Entrada(0, MAT, G1A, ANA, A1);
    DosHoras(0, 0);
    Cortes({2});
    EXPECT_EQ(Prueba(0, Celda(0, 2)), kRechazoNoCabe);
    EXPECT_EQ(Prueba(0, Celda(0, 4)), 0);
    // Past the end of the day.
    EXPECT_EQ(Prueba(0, Celda(0, 10)), kRechazoNoCabe);
    // Longer than every block: the breaks are not tested.
    Cortes({1, 2, 3, 4, 5});
    EXPECT_EQ(Prueba(0, Celda(0, 2)), 0);
}

TEST_F(Hueco, AMemberPushedIntoTheNextDayDoesNotFit)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Entrada(1, LEN, G1B, LUIS, A2);
    Ses(0, 0);
    Ses(1, 1).Desplaz = 1;
    Anillo({0, 1});
    EXPECT_EQ(Prueba(1, Celda(0, 10)), kRechazoNoCabe);
    EXPECT_EQ(Prueba(1, Celda(0, 8)), 0);
}

TEST_F(Hueco, AFixedSessionInTheWayRefusesTheSlot)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Entrada(1, LEN, G1A, LUIS, A2);
    Ses(0, 0);
    Ses(1, 1);
    Pon(1, 2, 4);
    EXPECT_EQ(Prueba(0, Celda(2, 4)), 1);
    EXPECT_EQ(lista[0], 1);
    Pila[1].Flags = kFijada;
    std::fill(std::begin(lista), std::end(lista), -1);
    EXPECT_EQ(Prueba(0, Celda(2, 4)), kRechazoFija);
    // A ring the current search moved counts as fixed.
    Pila[1].Flags = kEnBusqueda;
    EXPECT_EQ(Prueba(0, Celda(2, 4)), kRechazoFija);
}

TEST_F(Hueco, ARoomOfTwoPlacesDisplacesTheRingThatMayLeave)
{
    std::memset(ListaAula[LAB].CUAD, '2', kCeldasCuadro);
    Entrada(0, MAT, G1A, ANA, LAB);
    Entrada(1, LEN, G1B, LUIS, LAB);
    Entrada(2, FIS, IdVacio, EVA, LAB);
    Ses(0, 0);
    Ses(1, 1);
    Ses(2, 2);
    Pon(1, 0, 0);
    Pon(2, 0, 0);
    Pila[1].Flags = kFijada;
    EXPECT_EQ(Prueba(0, Celda(0, 0)), 1);
    EXPECT_EQ(lista[0], 2);
    Pila[2].Flags = kFijada;
    std::fill(std::begin(lista), std::end(lista), -1);
    EXPECT_EQ(Prueba(0, Celda(0, 0)), kRechazoFija);
    // A free place needs no displacement.
    std::fill(std::begin(lista), std::end(lista), -1);
    EXPECT_EQ(Prueba(0, Celda(0, 2)), 0);
}

TEST_F(Hueco, ATeacherChangesBuildingOnlyAtABreak)
{
    Cortes({3});
    Entrada(0, MAT, G1A, ANA, A1).EDIFICIO = 'B';
    Entrada(1, LEN, G1B, ANA, A2);
    Ses(0, 0);
    Ses(1, 1).Edificio = 'A';
    Pon(1, 1, 0);
    // Same block (hours 0 to 2): the session in the other building leaves.
    EXPECT_EQ(Prueba(0, Celda(1, 4)), 1);
    EXPECT_EQ(lista[0], 1);
    // The next block: nothing to move.
    std::fill(std::begin(lista), std::end(lista), -1);
    EXPECT_EQ(Prueba(0, Celda(1, 6)), 0);
    // Without the setting the teacher may walk.
    EdifSoloCortes = 0;
    std::fill(std::begin(lista), std::end(lista), -1);
    EXPECT_EQ(Prueba(0, Celda(1, 4)), 0);
}

TEST_F(Hueco, OneSessionOfASubjectPerGroupAndDay)
{
    struct Caso
    {
        char tipoMiembro, tipoOtra;
        int esperado;
    } casos[] = {{' ', ' ', 1}, {'B', ' ', 0}, {'G', 'G', 0}, {'G', ' ', 1}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(1, c.tipoMiembro) + c.tipoOtra);
        BorraSolucion(1);
        UltimaSesion = -1;
        Entrada(0, MAT, G1A, ANA, A1).TIPO = c.tipoMiembro;
        Entrada(1, MAT, G1A, LUIS, A2).TIPO = c.tipoOtra;
        Ses(0, 0);
        Ses(1, 1);
        Pon(1, 3, 0);
        std::fill(std::begin(lista), std::end(lista), -1);
        EXPECT_EQ(Prueba(0, Celda(3, 6)), c.esperado);
        // Another day is free of it.
        std::fill(std::begin(lista), std::end(lista), -1);
        EXPECT_EQ(Prueba(0, Celda(4, 6)), 0);
    }
}

TEST_F(Hueco, AnAlikeRingAtTheSamePartRefuses)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Entrada(1, LEN, G1A, ANA, A1);
    Ses(0, 0);
    Ses(1, 0);
    Ses(2, 1);
    Pon(1, 0, 0);
    Pon(2, 1, 4);
    EXPECT_EQ(Prueba(0, Celda(0, 0)), kRechazoIgual);
    // A ring of another entry is displaced instead.
    EXPECT_EQ(Prueba(0, Celda(1, 4)), 1);
}

TEST_F(Hueco, TheDailyMaximumCountsWhatLeaves)
{
    ListaProf[ANA].MAXHDIA = 2;
    Entrada(0, MAT, G1A, ANA, A1);
    Entrada(1, LEN, G1B, ANA, A2);
    Entrada(2, FIS, G1B, ANA, A2);
    Ses(0, 0);
    Ses(1, 1);
    Ses(2, 2);
    Pon(1, 0, 0);
    Pon(2, 0, 2);
    EXPECT_EQ(Prueba(0, Celda(0, 6)), kRechazoMaximo);
    // Displacing one of them leaves room under the maximum.
    std::fill(std::begin(lista), std::end(lista), -1);
    EXPECT_EQ(Prueba(0, Celda(0, 2)), 1);
    // Another day has room.
    std::fill(std::begin(lista), std::end(lista), -1);
    EXPECT_EQ(Prueba(0, Celda(1, 6)), 0);
    // A maximum no day reaches, as a table of another program may hold it,
    // is no limit, though twice it does not fit an int.
    ListaProf[ANA].MAXHDIA = 1500000000;
    std::fill(std::begin(lista), std::end(lista), -1);
    EXPECT_EQ(Prueba(0, Celda(0, 6)), 0);
    ListaProf[ANA].MAXHDIA = 2;
    // The teacher's session that leaves is one of the member's own group,
    // listed by the group grid first: it frees the teacher's time all the same.
    Entrada(3, ING, G1B, ANA, A1);
    Ses(3, 3);
    std::fill(std::begin(lista), std::end(lista), -1);
    EXPECT_EQ(Prueba(3, Celda(0, 2)), 1);
    EXPECT_EQ(lista[0], 2);
}

TEST_F(Hueco, TheDisplacementListHoldsEachRingOnce)
{
    Entrada(0, MAT, G1A, ANA, A1);
    DosHoras(0, 0);
    Ses(2, 0);
    EXPECT_EQ(AnadeDesplazada(lista, 1), 1);
    EXPECT_EQ(lista[0], 0); // the ring's head
    EXPECT_EQ(AnadeDesplazada(lista, 0), 0);
    EXPECT_EQ(AnadeDesplazada(lista, 1), 0);
    EXPECT_EQ(AnadeDesplazada(lista, 2), 1);
    for (int k = 2; k < kMaxDesplazadas; ++k)
        lista[k] = 1000 + k;
    EXPECT_EQ(AnadeDesplazada(lista, 3), 0);
}

TEST_F(Hueco, MembersWithOneTeacherInOneColumnShareTheChosenRoom)
{
    std::strcpy(ListaAula[A1].ABREV, "AX1");
    std::strcpy(ListaAula[A2].ABREV, "AX2");
    for (int i = 0; i < 2; ++i) {
        AsigRec &e = Entrada(i, i == 0 ? MAT : LEN, i == 0 ? G1A : G1B, ANA, IdVarios);
        std::strcpy(e.AULA[0], "AX*");
    }
    Ses(0, 0);
    Ses(1, 1);
    Anillo({0, 1});
    FijaCeldaMatriz(0, 0, 3);
    FijaCeldaMatriz(1, 1, 3);
    EleccionAula[A1].Prof = EleccionAula[A2].Prof = IdVacio;
    EXPECT_EQ(Prueba(0, Celda(0, 0)), 0);
    ASSERT_TRUE(Pila[0].AulaElegida == A1 || Pila[0].AulaElegida == A2);
    EXPECT_EQ(Pila[1].AulaElegida, Pila[0].AulaElegida);
    EXPECT_EQ(EleccionAula[Pila[0].AulaElegida].Prof, ANA);

    // Neither room free at that time: no room.
    Entrada(2, FIS, IdVacio, EVA, A1);
    Entrada(3, ING, IdVacio, LUIS, A2);
    Ses(2, 2);
    Ses(3, 3);
    Pon(2, 1, 0);
    Pon(3, 1, 0);
    Pila[0].AulaElegida = Pila[1].AulaElegida = IdVacio;
    EXPECT_EQ(Prueba(0, Celda(1, 0)), kRechazoSinAula);
}

// The search tests a ring's members from its last: the second hour of a
// session of two chooses first, over both hours, and its room is that of
// both, though the first hour alone would take another (A2 is then the
// ring's, A1 the least used room left).
TEST_F(Hueco, EveryHourOfASessionTakesTheRoomChosenForIt)
{
    std::strcpy(Entrada(0, EF, G1A, ANA, IdVarios).AULA[0], "A*");
    DosHoras(0, 0);
    Pila[0].GrupoPartes = Pila[1].GrupoPartes = 5;
    FijaCeldaMatriz(1, 0, 1);
    // A1 is used elsewhere in the week, A2 not at all.
    Entrada(1, MAT, G1B, LUIS, A1);
    Ses(2, 1);
    Pon(2, 4, 0);
    EleccionAula[A1].Prof = EleccionAula[A2].Prof = IdVacio;
    EXPECT_EQ(Prueba(1, Celda(0, 0)), 0);
    EXPECT_EQ(Prueba(0, Celda(0, 0)), 0);
    EXPECT_EQ(Pila[1].AulaElegida, A2);
    EXPECT_EQ(Pila[0].AulaElegida, A2) << "every hour of the session in the room chosen for it";
}

TEST_F(Hueco, AReassignedRoomNeedsNoChoice)
{
    std::strcpy(Entrada(0, MAT, G1A, ANA, IdVarios).AULA[0], "NADA*");
    Ses(0, 0);
    EXPECT_EQ(Prueba(0, Celda(0, 0)), kRechazoSinAula);
    Pila[0].AulaReasig = LAB;
    EXPECT_EQ(Prueba(0, Celda(0, 0)), 0);
    EXPECT_EQ(Pila[0].AulaElegida, IdVacio);
}

TEST_F(Hueco, TheRoomListPutsTheEntrysRoomFirstAndNamesEachRoomOnce)
{
    AsigRec &e = Entrada(0, MAT, G1A, ANA, IdVarios);
    std::strcpy(e.AULA[0], "A*");
    std::strcpy(e.AULA[1], "A2");
    Ses(0, 0);
    Ses(1, 0).AulaElegida = A2;
    Pon(1, 4, 0);
    std::int32_t aulas[kMaxAulasLista];
    // A2 from the placed session, then A1 and A2 (twice) from the patterns.
    EXPECT_EQ(ListaAulas(Pila[0], Celda(0, 0), 2, aulas), 4);
    std::vector<int> vistas;
    for (std::int32_t r : aulas)
        if (r != -1) vistas.push_back(r);
    EXPECT_EQ(vistas, (std::vector<int>{A2, A1}));
}

class Incidencias : public Hueco
{
protected:
    void SetUp() override
    {
        Hueco::SetUp();
        plat::FijaAlias(QStringLiteral("Zelvar"), carpeta.Ruta());
        plat::CreaTabla(QStringLiteral("Zelvar"), QStringLiteral("Inciden.dbf"),
                        {plat::CampoEntero(QStringLiteral("NASIG")), plat::CampoTexto(QStringLiteral("TEXTO"), 200)},
                        {plat::Indice(QStringLiteral("NASIG"))});
        VaciaIncidencias();
    }
    void TearDown() override { plat::QuitaAlias(QStringLiteral("Zelvar")); }

    static std::vector<std::string> Filas()
    {
        std::vector<std::string> f;
        plat::Tabla t(QStringLiteral("Zelvar"), QStringLiteral("Inciden.dbf"));
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            f.push_back((t.FieldByName(QStringLiteral("NASIG")).AsString() + ": " +
                         t.FieldByName(QStringLiteral("TEXTO")).AsString())
                            .toStdString());
        return f;
    }

    CarpetaPrograma carpeta;
};

TEST_F(Incidencias, APoolSessionWithoutATeacherIsRecordedOncePerEntry)
{
    Entrada(0, MAT, G1A, IdVarios, A1);
    Entrada(1, LEN, G1B, IdVarios, A2);
    Ses(0, 0);
    Ses(1, 0);
    Ses(2, 1).NCon = 7;
    EXPECT_EQ(Prueba(0, Celda(0, 0)), kRechazoSinProfe);
    EXPECT_EQ(Prueba(1, Celda(2, 4)), kRechazoSinProfe);
    EXPECT_EQ(Prueba(2, Celda(1, 4)), kRechazoSinProfe);
    EXPECT_EQ(IncidenciasPendientes(), 2);
    EXPECT_EQ(EscribeIncidencias(), 1);
    EXPECT_EQ(Prueba(0, Celda(3, 0)), kRechazoSinProfe);
    EXPECT_EQ(EscribeIncidencias(), 1);
    EXPECT_EQ(Filas(), (std::vector<std::string>{
                           "0: Compruebe si el profesor de la asignatura MAT  1A        A1   1.0         es correcto.",
                           "1: No hay suficientes profesores para la conexión 7."}));
}

TEST_F(Incidencias, AReassignedTeacherNeedsNoneFromThePool)
{
    Entrada(0, MAT, G1A, IdVarios, A1);
    Ses(0, 0).ProfReasig = LUIS;
    EXPECT_EQ(Prueba(0, Celda(0, 0)), 0);
    EXPECT_EQ(IncidenciasPendientes(), 0);
}

TEST_F(Incidencias, AMissingTableKeepsTheRowsPending)
{
    Entrada(0, MAT, G1A, IdVarios, A1);
    Ses(0, 0);
    EXPECT_EQ(Prueba(0, Celda(0, 0)), kRechazoSinProfe);
    plat::BorraTabla(QStringLiteral("Zelvar"), QStringLiteral("Inciden.dbf"));
    EXPECT_EQ(EscribeIncidencias(), 0);
    EXPECT_EQ(IncidenciasPendientes(), 1);
}

} // namespace
