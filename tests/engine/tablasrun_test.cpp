#include "engine/tablasrun.h"
#include "escenario.h"

#include <cstring>
#include <span>

namespace {

using TablasRun = Escenario;

// The model knows nothing of the engine's tables: they notice its resets by
// its counters, on their next use.
TEST_F(TablasRun, AResetOfTheModelMakesTheTablesAgain)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Ses(0, 0);
    ListaAsig[0].CUAD[Celda(1, 2)] = 'x';
    InvalidaTablasRun();
    ASSERT_EQ(CuadroAsigRun(0)[Celda(1, 2)], 'x');
    ASSERT_EQ(SesionesDeAsig(0).size(), 1u);

    // Kept while nothing says the data changed.
    ListaAsig[0].CUAD[Celda(1, 2)] = 'z';
    EXPECT_EQ(CuadroAsigRun(0)[Celda(1, 2)], 'x');

    // A solution cleared: the stack's index is made again.
    BorraSolucion(0);
    EXPECT_EQ(CuadroAsigRun(0)[Celda(1, 2)], 'z');
    EXPECT_TRUE(SesionesDeAsig(0).empty());

    // A data set emptied and another entered: its grids, not the old ones.
    BorraDatos();
    ListaAsig[0].CUAD[Celda(1, 2)] = 'p';
    EXPECT_EQ(CuadroAsigRun(0)[Celda(1, 2)], 'p');
}

// Whether an entry alternates: asked of every proposal, so read once per
// run, and made again when the data change under the run.
TEST_F(TablasRun, TheAlternationFlagsFollowTheData)
{
    std::strcpy(Entrada(0, MAT, G1A, ANA, A1).PREF, "T@@@");
    Entrada(1, MAT, G1B, LUIS, A2);
    EXPECT_EQ(AlternanciaTRun(), nullptr); // outside a run, any command may edit the codes
    {
        AmbitoRun run;
        const std::uint8_t *t = AlternanciaTRun();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t[0], 1);
        EXPECT_EQ(t[1], 0);

        std::strcpy(ListaAsig[1].PREF, "T@@@");
        EXPECT_EQ(AlternanciaTRun()[1], 0); // kept while nothing says the data changed
        InvalidaTablasRun();
        EXPECT_EQ(AlternanciaTRun()[1], 1);

        BorraDatos();
        Entrada(0, MAT, G1A, ANA, A1);
        EXPECT_EQ(AlternanciaTRun()[0], 0);
    }
    // A new run reads the codes again.
    std::strcpy(ListaAsig[0].PREF, "T@@@");
    AmbitoRun run;
    EXPECT_EQ(AlternanciaTRun()[0], 1);
}

} // namespace
