/*
 * Tests of the evaluation functions on the small school of Escenario. Alternancia lays the
 * sessions of a second entry of the same subject and group by hand and reads, through
 * ValoraAlternancia, one score per day for session 0. Preferencias builds occupancy grids by hand,
 * with -1 for a free cell and 0 for session 0, and scores four-character preference items with
 * EvaluaPref, EvaluaPrefTotal and EvaluaPrefSesion. ResumenPref fills per-hour counters for a
 * teacher's grid. Where one test prepares twice, BorraSolucion(1) unplaces the first layout before
 * the second is laid.
 */
#include "engine/evaluacion.h"
#include "escenario.h"

#include <array>
#include <cstring>
#include <string>

namespace {

class Alternancia : public Escenario
{
protected:
    // Entry 0 (MAT for 1A, three sessions a week) is tested; entry 1, the
    // same subject for the same group, stands on the days given.
    void Prepara(std::initializer_list<int> dias, const char *codigos = "", int semana = 3)
    {
        std::strcpy(Entrada(0, MAT, G1A, ANA, A1, semana).PREF, codigos);
        Entrada(1, MAT, G1A, LUIS, A2, semana);
        Ses(0, 0);
        int s = 1;
        for (int d : dias) {
            Ses(s, 1);
            // Entry 1 stands at half-slot 2 while Semana asks about half-slot 6, so a candidate
            // never overlaps it and only its day counts.
            Pon(s, d, 2);
            ++s;
        }
    }

    // Joins the five days' scores with spaces; with NDias at 5 this gives a string such as "0 3 0
    // 3 3".
    std::string Semana(int nivel)
    {
        std::string r;
        for (int d = 0; d < NDias; ++d)
            r += (r.empty() ? "" : " ") + std::to_string(ValoraAlternancia(Pila[0], Celda(d, 6), nivel));
        return r;
    }
};

TEST_F(Alternancia, NextToADayOfTheSubjectIsWorseWithoutT)
{
    Prepara({1});
    // At level 2 the days beside day 1, which are days 0 and 2, get the lowest score.
    EXPECT_EQ(Semana(2), "0 3 0 3 3");
    EXPECT_EQ(Semana(1), "1 1 1 1 1");
    EXPECT_EQ(Semana(0), "3 3 3 3 3");
}

TEST_F(Alternancia, AtLevelOneOnlyAThirdDayInARowIsRefused)
{
    Prepara({1, 2});
    // With days 1 and 2 taken, days 0 and 3 would make three days in a row. With days 1 and 3
    // taken, only day 2 would.
    EXPECT_EQ(Semana(1), "0 1 1 0 1");
    BorraSolucion(1);
    Prepara({1, 3});
    EXPECT_EQ(Semana(1), "1 1 0 1 1");
}

TEST_F(Alternancia, WithTThreeSessionsOnFiveDaysTakeTheEvenDays)
{
    // With the T item and no session placed, the odd days score -1.
    Prepara({}, "T@@@");
    EXPECT_EQ(Semana(0), "0 -1 0 -1 0");
    // Two sessions on five days: apart from the other day.
    BorraSolucion(1);
    Prepara({2}, "T@@@", 2);
    EXPECT_EQ(Semana(0), "2 -1 2 -1 2");
}

TEST_F(Alternancia, SomeSessionsNeverAlternate)
{
    Prepara({1}, "", 1);
    EXPECT_EQ(Semana(2), "3 3 3 3 3"); // one session a week
    BorraSolucion(1);
    Prepara({1});
    // Changing only the type of the tested session is enough to take away the level-2 difference
    // seen above.
    Pila[0].Tipo = 'G';
    EXPECT_EQ(Semana(2), "3 3 3 3 3");
}

// Occupancy grids built by hand: one session (index 0) at the given slots.
class Preferencias : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        ocup.fill(-1);
        Entrada(0, MAT, G1A, ANA, A1);
        Ses(0, 0);
    }
    void Ocupa(int dia, int mitad) { ocup[std::size_t(Celda(dia, mitad))] = 0; }

    // Ten items; the first ones from `items`, the rest unused.
    static std::array<char, kAnchoPref> Codigos(std::initializer_list<const char *> items)
    {
        // Value-initialised, so the items left unused are zero bytes.
        std::array<char, kAnchoPref> c{};
        int k = 0;
        for (const char *i : items)
            std::memcpy(c.data() + 4 * k++, i, 4);
        return c;
    }

    std::array<std::int32_t, kCeldasCuadro> ocup;
};

TEST_F(Preferencias, FreeDaysCountTheCandidate)
{
    const auto c = Codigos({"2x26"});
    for (int d = 0; d < 5; ++d)
        Ocupa(d, 3);
    EXPECT_EQ(EvaluaPref(ocup.data(), c.data(), Celda(0, 0), 'p'), 2);
    ocup.fill(-1);
    for (int d = 0; d < 3; ++d)
        Ocupa(d, 3);
    // With days 0 to 2 taken, a candidate on day 0 adds no new day, but one on day 3 does, so the
    // two scores differ.
    EXPECT_EQ(EvaluaPref(ocup.data(), c.data(), Celda(0, 0), 'p'), 0);
    EXPECT_EQ(EvaluaPref(ocup.data(), c.data(), Celda(3, 3), 'p'), 1);
    // Below the threshold the item is not tested.
    EXPECT_EQ(EvaluaPref(ocup.data(), c.data(), Celda(3, 3), 'z'), 0);
}

TEST_F(Preferencias, AnAlternativePairAllowsOneRangeOfTheDay)
{
    const auto c = Codigos({"@I02", "@i46"});
    Ocupa(2, 0);
    EXPECT_EQ(EvaluaPref(ocup.data(), c.data(), Celda(2, 4), 'p'), 2);
    EXPECT_EQ(EvaluaPref(ocup.data(), c.data(), Celda(2, 8), 'p'), 0);
    EXPECT_EQ(EvaluaPref(ocup.data(), c.data(), Celda(1, 4), 'p'), 0);
}

TEST_F(Preferencias, AnUnpairedFirstRangeIsNoCondition)
{
    // The pair's first range lands in the tenth and last item, so no partner follows it.
    const auto c = Codigos({"Ap00", "Ap00", "Ap00", "Ap00", "Ap00", "Ap00", "Ap00", "Ap00", "Ap00", "@I02"});
    Ocupa(1, 0);
    EXPECT_EQ(EvaluaPref(ocup.data(), c.data(), Celda(1, 1), 'p'), 0);
    EXPECT_EQ(EvaluaPrefTotal(ocup.data(), c.data()), 0);
}

TEST_F(Preferencias, FreeBlocksAreCutToTheBlocksThereAre)
{
    // A single break at hour 3 splits each day into two blocks. The block counts in the items are
    // judged against these two.
    Cortes({3});
    Ocupa(1, 0);
    EXPECT_EQ(EvaluaPref(ocup.data(), Codigos({"@B20"}).data(), Celda(1, 8), 'p'), 2);
    EXPECT_EQ(EvaluaPref(ocup.data(), Codigos({"@B20"}).data(), Celda(1, 2), 'p'), 1);
    EXPECT_EQ(EvaluaPref(ocup.data(), Codigos({"@B50"}).data(), Celda(1, 2), 'p'), 0);
    EXPECT_EQ(EvaluaPref(ocup.data(), Codigos({"B@20"}).data(), Celda(1, 2), 'p'), 0);
    // Another day's item says nothing of this one.
    EXPECT_EQ(EvaluaPref(ocup.data(), Codigos({"CB20"}).data(), Celda(1, 2), 'p'), 0);
}

TEST_F(Preferencias, TheWeeklyTotalLetsMetItemsOffsetUnmetOnes)
{
    Ocupa(0, 0);
    Ocupa(1, 0);
    Ocupa(2, 0);
    EXPECT_EQ(EvaluaPrefTotal(ocup.data(), Codigos({"Ax04"}).data()), 0);
    EXPECT_EQ(EvaluaPrefTotal(ocup.data(), Codigos({"3x02"}).data()), 1);
    // Both ranges of a fixed pair used: 2; a day count met with one to spare
    // takes one off.
    Ocupa(1, 4);
    EXPECT_EQ(EvaluaPrefTotal(ocup.data(), Codigos({"AI02", "Bi46"}).data()), 2);
    EXPECT_EQ(EvaluaPrefTotal(ocup.data(), Codigos({"AI02", "Bi46", "1x02"}).data()), 1);
}

TEST_F(Preferencias, TheSessionsOwnCodesSeeOnlyItsEntry)
{
    Entrada(1, LEN, G1A, LUIS, A2);
    Ses(1, 1, 1);
    Pon(1, 0, 0);
    const auto c = Codigos({"@I02", "@i46"});
    // The group grid holds entry 1's session at day 0, half 0, which the session-wide evaluation
    // below ignores until a session of entry 0 itself stands there.
    EXPECT_EQ(EvaluaPref(OcupGrup(G1A), c.data(), Celda(0, 4), 'p'), 2);
    EXPECT_EQ(EvaluaPrefSesion(Pila[0], c.data(), Celda(0, 4), 'p'), 0);
    Ses(2, 0, 1);
    Pon(2, 0, 1);
    EXPECT_EQ(EvaluaPrefSesion(Pila[0], c.data(), Celda(0, 4), 'p'), 2);
}

TEST_F(Preferencias, TheSummaryCountsAvailableAndForbiddenHalves)
{
    std::memset(ListaProf[ANA].CUAD, 'x', 2);
    ListaProf[ANA].CUAD[Celda(1, 3)] = 'z';
    std::strcpy(ListaAsig[0].GRUP, "1A");
    std::strcpy(ListaAsig[0].PROF, "ANA");
    std::strcpy(ListaAsig[0].AULA[0], "A1");
    // Prefilled with -7 so that any counter ResumenPref leaves unwritten shows up.
    std::vector<std::int32_t> c(std::size_t(NDias * NHoras * kContadoresHora), -7);
    ResumenPref("*", "*", "ANA", "*", 0, c.data());
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], 1);
    EXPECT_EQ(c[2], 0);
    EXPECT_EQ(c[3], 1);
    // Counters run hour by hour through the days. With NHoras at 6, day 1 hour 1 is hour 7, and
    // Celda(1, 3) lies in it.
    const std::size_t h = std::size_t(kContadoresHora * (NHoras + 1)); // day 1, hour 1
    EXPECT_EQ(c[h], 1);
    EXPECT_EQ(c[h + 3], 1);
    EXPECT_EQ(c[4], 1);
    ResumenPref("*", "*", "LUIS", "*", 0, c.data());
    // LUIS's grid is untouched, so every counter is 0.
    EXPECT_EQ(std::count(c.begin(), c.end(), 0), long(c.size()));
    ResumenPref("*", "*", "AN*", "*", 2, c.data());
    EXPECT_EQ(c[1], 1);
}

} // namespace
