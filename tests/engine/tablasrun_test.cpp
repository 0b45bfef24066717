#include "engine/tablasrun.h"
#include "escenario.h"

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

} // namespace
