/*
 * Tests the search for other distributions of a flexible connection. The fixture lays connection
 * k's matrix from strings: each level row holds entry slots, and one extra row below the levels
 * holds per-column block values. OtraCombinacion shifts the last row one column left on each call
 * and counts the shifts in DesplazaNivel. It returns 1 until the row is back where it started,
 * then 0. RotaNivel keeps columns marked not free in place, never moves a tied row on its own, and
 * never splits a two-part session across the row's ends.
 */
#include "engine/claves.h"
#include "engine/distribucion.h"
#include "escenario.h"

#include <string>
#include <vector>

namespace {

// A flexible connection 7 laid by hand: level rows of entries over a few
// columns, the block row below them.
class Distribucion : public Escenario
{
protected:
    static constexpr int k = 7;

    void SetUp() override
    {
        Escenario::SetUp();
        // Shift counts carry over between calls, so each test starts them at 0; the series test
        // expects exactly i + 1 after call i.
        std::fill(std::begin(DesplazaNivel), std::end(DesplazaNivel), 0);
    }

    // Rows as strings: a digit names entry slot d (its own teacher and room,
    // so nothing clashes), '.' an empty cell.
    static void Matriz(const std::vector<std::string> &filas, int tipo = 1)
    {
        const int columnas = int(filas.front().size());
        ConexRec &c = ListaConex[k];
        c.Tipo = tipo;
        c.Filas = int(filas.size());
        c.Columnas = columnas;
        CeldaConexRec vacia;
        IniciaCeldaConex(vacia);
        // Leaves one row past the levels for the block values, e.g. 2 levels by 4 columns gives
        // 3*4+1 = 13 cells.
        AnexoConex[k].Matriz.assign(std::size_t(c.Filas + 1) * std::size_t(columnas) + 1, vacia);
        for (int r = 0; r < c.Filas; ++r)
            for (int col = 0; col < columnas; ++col) {
                const char ch = filas[std::size_t(r)][std::size_t(col)];
                if (ch == '.') continue;
                const int e = ch - '0';
                // A digit makes an entry only if it is not below NAsig, so a repeated digit such
                // as the 5 in "455." shares one entry.
                if (NAsig <= e) {
                    AsigRec &x = Entrada(e, MAT, G1A, IdVacio, IdVacio);
                    // An untied entry; a test ties two entries by giving both the same NCON.
                    x.NCON = IdVacio;
                }
                CeldaConexRec &celda = *RegCeldaConex(k, r, col);
                celda.Asig = e;
                celda.Duracion = 2;
                celda.Parte = 0;
                celda.NPartes = 1;
            }
    }

    static std::string Fila(int r)
    {
        std::string s;
        for (int col = 0; col < ListaConex[k].Columnas; ++col) {
            const CeldaConexRec *c = RegCeldaConex(k, r, col);
            // A digit is one character, so only entries 0 to 9 can be printed.
            s += c->Asig == IdVacio ? '.' : char('0' + c->Asig);
        }
        return s;
    }

    static std::vector<int> Bloques()
    {
        std::vector<int> b;
        for (int col = 0; col < ListaConex[k].Columnas; ++col)
            b.push_back(RegCeldaConex(k, ListaConex[k].Filas, col)->Duracion);
        return b;
    }
};

TEST_F(Distribucion, AnOrdinaryConnectionHasNoOtherDistribution)
{
    Matriz({"0123", "4567"}, 0);
    EXPECT_EQ(OtraCombinacion(k), 0);
    EXPECT_EQ(Fila(1), "4567");
}

TEST_F(Distribucion, OneRowOnlyNumbersItsBlocks)
{
    Matriz({"012"});
    // A single level has nothing to shift, yet the call still numbers the block row 1 to the
    // number of columns.
    EXPECT_EQ(OtraCombinacion(k), 0);
    EXPECT_EQ(Bloques(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Distribucion, EachCallShiftsTheLastRowUntilTheSeriesEnds)
{
    Matriz({"0123", "4567"});
    const std::vector<std::string> esperadas = {"5674", "6745", "7456", "4567"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(OtraCombinacion(k), 1) << i;
        EXPECT_EQ(Fila(1), esperadas[std::size_t(i)]) << i;
        EXPECT_EQ(Fila(0), "0123");
        EXPECT_EQ(DesplazaNivel[1], i + 1);
    }
    EXPECT_EQ(OtraCombinacion(k), 0);
    EXPECT_EQ(Fila(1), "4567");
}

TEST_F(Distribucion, AColumnWithAPlacedSessionStaysInPlace)
{
    Matriz({"0123", "4567"});
    // A start time on row 0 pins column 1. The 4, 6 and 7 of the other columns rotate among
    // themselves, so "4567" becomes "6574".
    RegCeldaConex(k, 0, 1)->Inicio = 12;
    EXPECT_EQ(OtraCombinacion(k), 1);
    EXPECT_EQ(Fila(1), "6574");
    EXPECT_EQ(ColumnaLibre[1], 0);
}

TEST_F(Distribucion, ARowTiedToARowAboveNeverMovesAlone)
{
    Matriz({"012", "345"});
    ListaAsig[1].NCON = ListaAsig[4].NCON = 9;
    std::fill(std::begin(ColumnaLibre), std::end(ColumnaLibre), 1);
    // The return equals the row's width, and the row comes back unchanged.
    EXPECT_EQ(RotaNivel(k, 1), 3);
    EXPECT_EQ(Fila(1), "345");
    EXPECT_EQ(RotaNivel(k, 5), 0);
}

TEST_F(Distribucion, ATwoPartSessionIsNeverSplitAcrossTheEnds)
{
    Matriz({"0123", "455."});
    for (int col : {1, 2}) {
        CeldaConexRec &c = *RegCeldaConex(k, 1, col);
        c.NPartes = 2;
        c.Parte = std::int16_t(col - 1);
        c.GrupoPartes = 3;
    }
    std::fill(std::begin(ColumnaLibre), std::end(ColumnaLibre), 1);
    // One shift leaves "55.4": fine; the next, "5.45", splits the session
    // over the last and the first column and is passed over.
    EXPECT_EQ(RotaNivel(k, 1), 1);
    EXPECT_EQ(Fila(1), "55.4");
    EXPECT_EQ(RotaNivel(k, 1), 2);
    EXPECT_EQ(Fila(1), ".455");
}

} // namespace
