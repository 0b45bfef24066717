#include "engine/condiciones.h"
#include "escenario.h"

#include <cstring>
#include <string>

namespace {

class Condiciones : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        Entrada(0, MAT, G1A, ANA, A1);
        Ses(0, 0);
    }
};

TEST_F(Condiciones, CodesOfEveryGridRefuseByLevel)
{
    // The entry's grid and those of its group, teacher and room.
    char *cuadros[] = {ListaAsig[0].CUAD, ListaGrup[G1A].CUAD, ListaProf[ANA].CUAD, ListaAula[A1].CUAD};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        char *c = cuadros[i];
        c[Celda(1, 3)] = 'p';
        c[Celda(2, 3)] = 'x';
        c[Celda(3, 3)] = 'z';
        InvalidaTablasRun();
        auto prueba = [](int dia, int nivel) { return CumplePreferencias(Pila[0], Celda(dia, 2), nivel); };
        EXPECT_EQ(prueba(0, 1), 1);
        EXPECT_EQ(prueba(1, 1), 0);
        EXPECT_EQ(prueba(1, 0), 1);
        EXPECT_EQ(prueba(2, 0), 0);
        // Prohibitions not respected: only "z" refuses.
        RespetaProhib = 0;
        EXPECT_EQ(prueba(2, 1), 1);
        EXPECT_EQ(prueba(3, 1), 0);
        RespetaProhib = 1;
        Avanzada = 1;
        EXPECT_EQ(prueba(2, 1), 1);
        EXPECT_EQ(prueba(3, 0), 0);
        Avanzada = 0;
        for (int d = 1; d <= 3; ++d)
            c[Celda(d, 3)] = '.';
    }
}

TEST_F(Condiciones, AnObligatorySlotIsReported)
{
    std::strcpy(ListaProf[ANA].PREF, "Bo24");
    InvalidaTablasRun();
    EXPECT_EQ(CumplePreferencias(Pila[0], Celda(1, 2), 1), 2);
    EXPECT_EQ(CumplePreferencias(Pila[0], Celda(1, 6), 1), 1);
    RespetaProhib = 0;
    EXPECT_EQ(CumplePreferencias(Pila[0], Celda(1, 2), 1), 1);
}

TEST_F(Condiciones, ConditionalItemsRefuseAtTheirSeverity)
{
    // Every day the first hour free, at "p": a slot there leaves a day short.
    std::strcpy(ListaProf[ANA].PREF, "5p02");
    EXPECT_EQ(CumplePreferencias(Pila[0], Celda(1, 0), 1), 0);
    EXPECT_EQ(CumplePreferencias(Pila[0], Celda(1, 0), 0), 1);
    EXPECT_EQ(CumplePreferencias(Pila[0], Celda(1, 4), 1), 1);
}

class Contiguidad : public Condiciones
{
protected:
    void SetUp() override
    {
        Condiciones::SetUp();
        Cortes({3});
        Entrada(1, LEN, G1B, ANA, A2);
        Ses(1, 1);
        Ses(2, 1);
        Pon(1, 0, 0);
        Pon(2, 0, 2);
        FijaPreparacion(true);
        CargaProfes[ANA] = 100;
    }
};

TEST_F(Contiguidad, ASessionAloneInABlockFails)
{
    for (int nivel : {1, 2, 100}) {
        SCOPED_TRACE(nivel);
        EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(0, 8), nivel), 0);
        EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(0, 4), nivel), 1);
        // A day without sessions of the teacher passes.
        EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(2, 8), nivel), 1);
    }
    EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(0, 8), 0), 1);
}

TEST_F(Contiguidad, GapsNeedTimeStillToPlace)
{
    Cortes({});
    NivelContigMax = 2;
    // A gap of one hour (2 half-slots) after 6 half-slots placed: level 100
    // refuses it; level 1 asks (2 - 1) x 4 + 2 of the time still to place.
    EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(0, 6), 100), 0);
    EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(0, 6), 1), 1);
    CargaProfes[ANA] = 11;
    EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(0, 6), 1), 0);
    CargaProfes[ANA] = 12;
    EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(0, 6), 1), 1);
    // No new gap: fine whatever remains.
    CargaProfes[ANA] = 0;
    EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(0, 4), 1), 1);
}

TEST_F(Contiguidad, AHalfHourSessionJoinsOneOfItsGroup)
{
    MediasHoras = 1;
    Entrada(3, ING, G1A, LUIS, A2);
    Ses(3, 3, 1);
    Pon(3, 3, 2);
    Ses(0, 0, 1);
    EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(3, 3), 1), 1);
    EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(3, 5), 1), 0);
    // Ending just where a session of the group begins at the half hour.
    Ses(5, 3, 1);
    Pon(5, 3, 7);
    EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(3, 6), 1), 1);
    EXPECT_EQ(CumpleContiguidad(Pila[0], Celda(3, 8), 1), 0);
}

TEST_F(Condiciones, TheMinimumPerDayLooksAtTheWholeWeek)
{
    ProfRec &p = ListaProf[ANA];
    p.MINHDIA = 2;
    std::strcpy(ListaAsig[0].NHORAS, "11");
    ReiniciaCachesMinimo();
    for (int s = 1; s <= 6; ++s)
        Ses(s, 0);
    for (int s = 1; s <= 4; ++s)
        Pon(s, 0, 2 * (s - 1));
    Pon(5, 1, 0);
    Pon(6, 1, 2);
    // 12 of 22 half-slots placed, two days at the minimum: 10 left for three
    // days is less than 4 a day.
    EXPECT_EQ(CumpleMinimoSesiones(ANA, nullptr, -1, 1), 0);
    EXPECT_EQ(CumpleMinimoSesiones(ANA, nullptr, -1, 0), 1);
    // A week that cannot need the minimum every day always passes.
    std::strcpy(ListaAsig[0].NHORAS, "9");
    ReiniciaCachesMinimo();
    EXPECT_EQ(CumpleMinimoSesiones(ANA, nullptr, -1, 1), 1);
}

TEST_F(Condiciones, OneSessionADayNeverPassesTheMaximum)
{
    ListaProf[ANA].MAXHDIA = 0;
    EXPECT_EQ(CumpleMinimoSesiones(-1, &Pila[0], Celda(2, 4), 1), 1);
    Entrada(1, LEN, G1B, ANA, A2);
    Ses(1, 1);
    Pon(1, 2, 0);
    EXPECT_EQ(CumpleMinimoSesiones(-1, &Pila[0], Celda(2, 4), 1), 0);
    // Hours no day reaches are no limit, without overflow.
    ListaProf[ANA].MAXHDIA = ListaProf[ANA].MINHDIA = 1500000000;
    ReiniciaCachesMinimo();
    EXPECT_EQ(CumpleMinimoSesiones(-1, &Pila[0], Celda(2, 4), 1), 1);
    ListaProf[ANA].MAXHDIA = ListaProf[ANA].MINHDIA = 0;
    ReiniciaCachesMinimo();
    // Only the first part of a longer session is tested.
    Pila[0].Parte = 1;
    EXPECT_EQ(CumpleMinimoSesiones(-1, &Pila[0], Celda(2, 4), 1), 1);
}

class Ponderacion : public Condiciones
{
protected:
    void SetUp() override
    {
        Condiciones::SetUp();
        FijaPreparacion(true);
        FactorPonderacion[G1A] = 5;
        Entrada(1, LEN, G1A, LUIS, A2);
        Ses(1, 1);
        Pon(1, 0, 4);
        Entrada(2, FIS, G1A, ANA, A1);
        Entrada(3, EF, G1A, ANA, A1);
        Entrada(4, ING, G1A, ANA, A1);
        Ses(2, 2);
        Ses(3, 3);
        Ses(4, 4);
    }
    static int Prueba(int s, int mitad, int nivel = 1) { return CumplePonderacion(Pila[s], Celda(0, mitad), nivel); }
};

TEST_F(Ponderacion, HeavyAndLightAlternate)
{
    ColocaPonderAlta = 'A';
    // FIS (5) next to LEN (4), before or after it: refused; apart: fine.
    EXPECT_EQ(Prueba(2, 6), 0);
    EXPECT_EQ(Prueba(2, 2), 0);
    EXPECT_EQ(Prueba(2, 8), 1);
    // EF (3) goes anywhere, MAT (1) next to a heavy one too.
    EXPECT_EQ(Prueba(3, 6), 1);
    EXPECT_EQ(Prueba(0, 2), 1);
    // Two light ones do not stand together.
    Pon(4, 0, 0);
    EXPECT_EQ(Prueba(0, 2), 0);
    EXPECT_EQ(Prueba(2, 6, 0), 1);
}

TEST_F(Ponderacion, HeavySubjectsFirstOrLast)
{
    FactorPonderacion[G1A] = 3; // t = 3 x 12 div 5 = 7
    ColocaPonderAlta = 'P';
    EXPECT_EQ(Prueba(2, 8), 0);
    EXPECT_EQ(Prueba(2, 6), 1);
    EXPECT_EQ(Prueba(0, 6), 0);
    EXPECT_EQ(Prueba(0, 8), 1);
    ColocaPonderAlta = 'F';
    EXPECT_EQ(Prueba(2, 2), 0);
    EXPECT_EQ(Prueba(2, 8), 1);
    // A factor of 2 sets no rule.
    FactorPonderacion[G1A] = 2;
    EXPECT_EQ(Prueba(2, 2), 1);
}

TEST_F(Ponderacion, TheDaysWeightMustFitTheGroupsFactor)
{
    FactorPonderacion[G1A] = 1;
    // 12 free half-slots; LEN (4) and FIS (5) on them weigh 8 + 10.
    EXPECT_EQ(Prueba(2, 8), 0);
    EXPECT_EQ(CumplePonderacion(Pila[2], Celda(1, 8), 1), 1);
    // Unprepared tables: the factor comes from the data.
    FijaPreparacion(false);
    EXPECT_EQ(FactorGrupo(G1A), 1);
    EXPECT_EQ(Prueba(2, 8), 0);
}

} // namespace
