// The put test of manual editing: conflict bits, rings to displace, the room
// of a several-room member (asked for through the picker), and how a slot
// stands against the conditions.
#include "engine/hueco.h"
#include "engine/poner.h"
#include "escenario.h"
#include "guion_edicion.h"

#include <algorithm>
#include <cstring>

namespace {

class Poner : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        std::fill(std::begin(lista), std::end(lista), -1);
        CualquierAula = -1;
    }

    static void DosHoras(int s, int asig)
    {
        for (int p = 0; p < 2; ++p) {
            SesionRec &x = Ses(s + p, asig);
            x.Parte = std::int16_t(p);
            x.NPartes = 2;
        }
        Anillo({s, s + 1});
    }

    int Prueba(int s, int inicio)
    {
        std::fill(std::begin(lista), std::end(lista), -1);
        return CompruebaPoner(Pila[s], inicio, lista);
    }

    std::int32_t lista[2 * kMaxDesplazadas];
};

TEST_F(Poner, BitsOfTheSlot)
{
    Entrada(0, MAT, G1A, ANA, A1);
    DosHoras(0, 0);
    Entrada(1, LEN, G1A, LUIS, A2);
    Ses(2, 1);
    Pon(2, 1, 0);
    Entrada(2, MAT, G1A, EVA, A2);
    Ses(3, 2);
    Pon(3, 2, 8);

    EXPECT_EQ(Prueba(0, Celda(0, 0)), 0);
    // The last hour of the day leaves half the session outside.
    EXPECT_EQ(Prueba(0, Celda(0, 10)), kPonNoCabe * 256);
    // The group's other session of the hour is to leave.
    EXPECT_EQ(Prueba(0, Celda(1, 0)), 1);
    EXPECT_EQ(lista[0], 2);
    // The same subject for the group that day: a warning only.
    EXPECT_EQ(Prueba(0, Celda(2, 0)), kPonMismaAsig * 256);
    // A fixed session in the way: nothing counted.
    Pila[2].Flags = kFijada;
    EXPECT_EQ(Prueba(0, Celda(1, 0)), kPonFija * 256);
    EXPECT_EQ(lista[0], -1);
    // Ana may teach one hour a day.
    ListaProf[ANA].MAXHDIA = 1;
    EXPECT_EQ(Prueba(0, Celda(3, 0)), kPonMaxHoras * 256);
}

TEST_F(Poner, BreaksBetweenHoursTwoAndFour)
{
    Entrada(0, MAT, G1A, ANA, A1);
    DosHoras(0, 0);
    Cortes({2, 4});
    EXPECT_EQ(Prueba(0, Celda(0, 2)), kPonCorte * 256);
    EXPECT_EQ(Prueba(0, Celda(0, 4)), 0);
}

// A member of no group, no teacher and no room has nothing to meet, but it
// still takes its hours: past the day's end it cannot go, across a break
// it is warned of.
TEST_F(Poner, AMemberOfNoGroupTeacherOrRoomStillTakesItsHours)
{
    Entrada(0, MAT, IdVacio, IdVacio, IdVacio);
    DosHoras(0, 0);
    Cortes({2, 4});
    EXPECT_EQ(Prueba(0, Celda(0, 10)), kPonNoCabe * 256);
    EXPECT_EQ(Prueba(0, Celda(0, 2)), kPonCorte * 256);
    EXPECT_EQ(Prueba(0, Celda(0, 4)), 0);
}

TEST_F(Poner, BuildingsAreComparedWithinTheMembersDayOnly)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Ses(0, 0).Edificio = 'B';
    Entrada(1, LEN, G1B, ANA, A2);
    Ses(1, 1).Edificio = 'A';
    Pon(1, 1, 0);
    // Ana's session in building A starts the next day: no change of building.
    EXPECT_EQ(Prueba(0, Celda(0, 10)), 0);
    // Right after it on the same day.
    EXPECT_EQ(Prueba(0, Celda(1, 2)), kPonEdifProf * 256);
    // The group's next session in another building.
    Entrada(2, ING, G1A, EVA, A2);
    Ses(2, 2).Edificio = 'A';
    Pon(2, 2, 2);
    EXPECT_EQ(Prueba(0, Celda(2, 0)), kPonEdifGrup * 256);
}

TEST_F(Poner, RoomLayersDisplaceTheFreeRingOrRefuseWhenAllAreFixed)
{
    Recurso(ListaGrup, NGrup, 2, "1C");
    std::memset(ListaAula[LAB].CUAD, '2', kCeldasCuadro);
    Entrada(0, MAT, G1A, ANA, LAB);
    Entrada(1, LEN, G1B, LUIS, LAB);
    Entrada(2, FIS, 2, EVA, LAB);
    Ses(0, 0);
    Ses(1, 1);
    Ses(2, 2);
    Pon(1, 0, 0);
    Pon(2, 0, 0);
    Pila[1].Flags = kFijada;
    EXPECT_EQ(Prueba(0, Celda(0, 0)), 1);
    EXPECT_EQ(lista[0], 2);
    Pila[2].Flags = kFijada;
    EXPECT_EQ(Prueba(0, Celda(0, 0)), kPonFija * 256);
}

TEST_F(Poner, APoolWithoutTeacherMakesTheMoveImpossible)
{
    Entrada(0, MAT, G1A, IdVarios, A1);
    SesionRec &s = Ses(0, 0);
    s.FilaAsigProf = 0;
    ListaAsigProf[0].ID = 0;
    NAsigProf = 1;
    EXPECT_EQ(Prueba(0, Celda(0, 0)), kPonSinProfes * 256);
    // A teacher in the pool with a group to spare is given to the session.
    ListaAsigProf[0].IdPR[0] = EVA;
    ListaAsigProf[0].NGR[0] = 1;
    EXPECT_EQ(Prueba(0, Celda(0, 0)), 0);
    EXPECT_EQ(Pila[0].ProfElegido, EVA);
}

class PonerAula : public Poner
{
protected:
    void SetUp() override
    {
        Poner::SetUp();
        // A two-session ring of one teacher, each member in any of A1, A2.
        AsigRec &e = Entrada(0, EF, G1A, ANA, IdVarios);
        std::strcpy(e.GRUP, "1A");
        std::strcpy(e.PROF, "ANA");
        std::strcpy(e.AULA[0], "A*");
        Entrada(1, EF, G1B, LUIS, IdVarios);
        std::strcpy(ListaAsig[1].AULA[0], "A*");
        Ses(0, 0);
        Ses(1, 1);
        Anillo({0, 1});
        // A1 is taken at the first hour of Monday.
        Recurso(ListaGrup, NGrup, 2, "1C");
        Entrada(2, MAT, 2, EVA, A1);
        Ses(2, 2);
        Pon(2, 0, 0);
        ListaProf[EVA].MAXHDIA = 6;
    }
};

TEST_F(PonerAula, TheUserPicksARoomOrAnyOrCancels)
{
    AulaGuionada aulas;
    aulas.Toma(QStringLiteral("A2"));
    EXPECT_EQ(Prueba(0, Celda(0, 0)), 0);
    ASSERT_EQ(aulas.preguntas.size(), 1u);
    const PreguntaAula &p = aulas.preguntas[0];
    EXPECT_EQ(p.Encabezado, QStringLiteral("La asignatura EF 1A ANA no tiene aula: \n"));
    EXPECT_EQ(p.Disponibles, QStringLiteral("Puede intentar poner EF en una de las siguientes: \nA2, "));
    EXPECT_EQ(p.Aulas, QStringList{QStringLiteral("A2")});
    EXPECT_TRUE(p.Cualquiera);
    EXPECT_EQ(Pila[0].AulaElegida, A2);
    EXPECT_EQ(CualquierAula, 0);

    // The next question opens with the list shown; a cancel leaves the
    // member without a room, which makes the move impossible.
    aulas.Cancela();
    EXPECT_EQ(Prueba(1, Celda(1, 0)), kPonSinAula * 256);
    EXPECT_FALSE(aulas.preguntas[1].Cualquiera);
}

TEST_F(PonerAula, AnyRoomOnceTakesTheFirstForTheRestOfTheRing)
{
    AulaGuionada aulas;
    aulas.Cualquiera();
    EXPECT_EQ(Prueba(0, Celda(1, 0)), 0);
    EXPECT_EQ(Pila[0].AulaElegida, A1);
    EXPECT_EQ(CualquierAula, 1);
    // Not asked again: A2 is the first free room once A1 is taken by the ring.
    EXPECT_EQ(Prueba(1, Celda(1, 0)), 0);
    EXPECT_EQ(Pila[1].AulaElegida, A2);
    EXPECT_EQ(aulas.preguntas.size(), 1u);
}

// Where member 0 (any room "A*") goes, A1 is held by MAT of 1C; in most
// cases A2 by ING of 1B too. With a room free there the user is asked;
// with none, the member takes a room as a member of one room does, without
// asking, and what holds it is to leave: its own chosen room first, then the
// rooms in their order, past those a fixed ring holds; when a fixed ring
// holds every one, the move meets that fixed ring, which is named; with no
// room of its own at all, it gets none. When member 0 is the first of two
// hours (record 4 its second), the room is chosen free over both and goes
// to both, whichever hour is tested.
struct CasoAulaOcupada
{
    const char *nombre;
    bool a2Ocupada;              // ING of 1B in A2
    std::uint8_t flagsMat;       // of the ring in A1
    std::uint8_t flagsIng;       // of the ring in A2
    std::int32_t elegida;        // the member's chosen room before
    std::int32_t cualquiera;     // CualquierAula before
    const char *patron;          // the member's room pattern
    bool pregunta;               // the picker is asked (and answered with A2, or Cancelar without rooms)
    int resultado;               // of CompruebaPoner
    std::int32_t aula;           // the member's chosen room after
    int desplazada;              // the ring to leave (first of the list), -1 none
    int horas = 1;               // of member 0's session
    int probada = 0;             // the record tested: 0, or 4 (the second hour)
    int horaIng = 0;             // the half-slot where ING holds A2
    const char *ofrecidas = "";  // the rooms the picker offers, by comma
    std::vector<int> fijas = {}; // the sessions named in the way
    int a2Cerrada = -1;          // the half-slot at whose hour A2 is closed
};

void PrintTo(const CasoAulaOcupada &c, std::ostream *os)
{
    *os << c.nombre;
}

class PonerAulaOcupada : public PonerAula, public ::testing::WithParamInterface<CasoAulaOcupada>
{
};

// The rooms of the school, as the table names them.
constexpr std::int32_t kA1 = 0, kA2 = 1;

TEST_P(PonerAulaOcupada, AHeldRoomIsTakenAndItsHolderLeavesUnlessAFreeOneIsThere)
{
    const CasoAulaOcupada &c = GetParam();
    std::strcpy(ListaAsig[0].AULA[0], c.patron);
    if (c.horas == 2) {
        // Member 0 and record 4, the two hours of one session of entry 0,
        // in the ring with member 1.
        for (int s : {0, 4}) {
            SesionRec &x = s == 0 ? Pila[0] : Ses(4, 0);
            x.Parte = std::int16_t(s == 0 ? 0 : 1);
            x.NPartes = 2;
            x.GrupoPartes = 7;
        }
        Anillo({0, 1, 4});
        FijaCeldaMatriz(4, 0, 1);
    }
    if (c.a2Ocupada) {
        Entrada(3, ING, G1B, LUIS, A2);
        Ses(3, 3);
        Pon(3, 0, c.horaIng);
        Pila[3].Flags = c.flagsIng;
    }
    if (c.a2Cerrada >= 0) ListaAula[kA2].CUAD[c.a2Cerrada] = ListaAula[kA2].CUAD[c.a2Cerrada + 1] = 'z';
    Pila[2].Flags = c.flagsMat;
    Pila[0].AulaElegida = c.elegida;
    CualquierAula = c.cualquiera;
    AulaGuionada aulas;
    if (c.pregunta) {
        if (c.resultado == kPonSinAula * 256)
            aulas.Cancela();
        else
            aulas.Toma(QStringLiteral("A2"));
    }
    EnElCamino enCamino;
    std::fill(std::begin(lista), std::end(lista), -1);
    EXPECT_EQ(CompruebaPoner(Pila[c.probada], Celda(0, 0), lista, &enCamino), c.resultado);
    EXPECT_EQ(aulas.preguntas.size(), c.pregunta ? 1u : 0u);
    if (c.pregunta && !aulas.preguntas.empty()) {
        EXPECT_EQ(aulas.preguntas[0].Aulas.join(','), QLatin1String(c.ofrecidas));
    }
    EXPECT_EQ(Pila[0].AulaElegida, c.aula);
    if (c.horas == 2) {
        EXPECT_EQ(Pila[4].AulaElegida, c.aula) << "every hour of the session";
    }
    EXPECT_EQ(enCamino.Fijas, c.fijas);
    EXPECT_TRUE(enCamino.Cerradas.empty());
    EXPECT_EQ(lista[0], c.desplazada);
    EXPECT_EQ(lista[1], -1) << "one ring to leave at most";
    if (c.pregunta && c.resultado == kPonSinAula * 256) {
        ASSERT_EQ(aulas.preguntas.size(), 1u);
        EXPECT_TRUE(aulas.preguntas[0].Aulas.isEmpty());
        EXPECT_EQ(aulas.preguntas[0].Disponibles,
                  QStringLiteral("A esa hora, no hay aula disponible para la asignatura EF"));
    }
}

// A case with member 0 the first of two hours, under its own name; ING,
// when it holds A2, at half-slot `horaIng`.
CasoAulaOcupada DeDosHoras(CasoAulaOcupada c, const char *nombre, int horaIng = 0)
{
    c.nombre = nombre;
    c.horas = 2;
    c.horaIng = horaIng;
    return c;
}

const CasoAulaOcupada kTodasFijas{"EveryRoomHeldByAFixedRing",
                                  true,
                                  kFijada,
                                  kFijada,
                                  IdVacio,
                                  -1,
                                  "A*",
                                  false,
                                  kPonFija * 256,
                                  kA1,
                                  -1,
                                  1,
                                  0,
                                  0,
                                  "",
                                  {2}};
const CasoAulaOcupada kOtraLibre{"ItsRoomHeldAnotherFreeIsAskedForAndNothingLeaves",
                                 false,
                                 0,
                                 0,
                                 kA1,
                                 -1,
                                 "A*",
                                 true,
                                 0,
                                 kA2,
                                 -1,
                                 1,
                                 0,
                                 0,
                                 "A2"};

const CasoAulaOcupada kAulasOcupadas[] = {
    {"NoneFreeTheFirstHeldRoomIsTaken", true, 0, 0, IdVacio, -1, "A*", false, 1, kA1, 2},
    {"NoneFreeItsOwnRoomFirst", true, 0, 0, kA2, -1, "A*", false, 1, kA2, 3},
    {"NoneFreeAfterAnyRoomWasTicked", true, 0, 0, IdVacio, 1, "A*", false, 1, kA1, 2},
    {"NoneFreeARoomAFixedRingHoldsIsPassedOver", true, kFijada, 0, IdVacio, -1, "A*", false, 1, kA2, 3},
    kTodasFijas,
    kOtraLibre,
    {"NoRoomOfItsOwnAtAll", false, 0, 0, IdVacio, -1, "B*", true, kPonSinAula * 256, IdVacio, -1},
    DeDosHoras(kOtraLibre, "TwoHoursTheRoomAskedForGoesToBoth"),
    // Tested first, as the generator may test it, the second hour chooses
    // over both: A1, free at its own hour, is held at the first.
    {"TwoHoursTheSecondTestedFirstChoosesForBoth", false, 0, 0, IdVacio, -1, "A*", true, 0, kA2, -1, 2, 4, 0,
     "A2"},
    // A2 is held at the second hour only: no room is free at both, and the
    // first held one is taken for both.
    {"TwoHoursNoneFreeAtBothTheFirstHeldIsTaken", true, 0, 0, IdVacio, -1, "A*", false, 1, kA1, 2, 2, 0, 2},
    DeDosHoras(kTodasFijas, "TwoHoursEveryRoomHeldByAFixedRing", 2),
    // A2, free at both hours, is closed at the second: it serves neither
    // hour, is not offered, and the member keeps A1 without a question.
    {"TwoHoursARoomClosedAtTheSecondIsNotOfferedItsOwnHeldIsKept",
     false,
     0,
     0,
     kA1,
     -1,
     "A*",
     false,
     1,
     kA1,
     2,
     2,
     0,
     0,
     "",
     {},
     2},
    // Its own A2 closed at the second hour: A1, held, is taken without a
    // question.
    {"TwoHoursItsRoomClosedAtTheSecondTheOtherHeldIsTaken",
     false,
     0,
     0,
     kA2,
     -1,
     "A*",
     false,
     1,
     kA1,
     2,
     2,
     0,
     0,
     "",
     {},
     2},
};

INSTANTIATE_TEST_SUITE_P(Casos, PonerAulaOcupada, ::testing::ValuesIn(kAulasOcupadas),
                         [](const ::testing::TestParamInfo<CasoAulaOcupada> &i) {
                             return std::string(i.param.nombre);
                         });

TEST_F(Poner, ForbiddenBeforeUnmetCodesBeforeUnwantedWhateverTheSlot)
{
    Entrada(0, MAT, G1A, ANA, A1);
    DosHoras(0, 0);
    const int c = Celda(0, 0);
    ListaProf[ANA].CUAD[c] = 'p';
    ListaAula[A1].CUAD[c + 3] = 'x';
    EXPECT_EQ(PrefSesion(Pila[0], c), -3);
    ListaAula[A1].CUAD[c + 3] = '.';
    EXPECT_EQ(PrefSesion(Pila[0], c), -5);
    ListaAsig[0].CUAD[c + 1] = 'z';
    EXPECT_EQ(PrefSesion(Pila[0], c), -7);
    ListaAsig[0].CUAD[c + 1] = '.';
    ListaProf[ANA].CUAD[c] = '.';
    EXPECT_EQ(PrefSesion(Pila[0], c), 1);
    // A placeholder is always acceptable.
    Pila[5].Asig = IdVacio;
    EXPECT_EQ(PrefSesion(Pila[5], c), 1);
}

} // namespace
