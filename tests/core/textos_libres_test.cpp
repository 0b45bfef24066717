/*
 * Tests LimpiaTextosLibres, which clears free texts placed in timetable cells. A cleared text gets
 * cell -1, three empty ids and an empty first line. A text is cleared when its cell lies outside
 * the week, or when a known teacher, group or room grid holds a value at that cell in its first
 * layer. Ids that name no record are not tested against any grid. SolucionModificada is set only
 * when something was cleared. Each case places its texts with the Texto helper on top of the empty
 * model that ModeloVacio gives.
 */
#include "core/modelo.h"

#include "support/modelo_vacio.h"

namespace {

class TextosLibres : public ModeloVacio
{
protected:
    // Fills slot i with a cell and three resource ids, and writes a first line so that clearing
    // shows up as an emptied line.
    static TextoLibreRec &Texto(int i, int celda, std::int32_t prof, std::int32_t grup, std::int32_t aula)
    {
        TextoLibreRec &t = *RegTextoLibre(i);
        t.Celda = std::int16_t(celda);
        t.Prof = prof;
        t.Grup = grup;
        t.Aula = aula;
        std::strcpy(t.Lineas[0], "Guardia");
        return t;
    }
};

TEST_F(TextosLibres, LimpiaClearsTextsOutsideTheWeekOrUnderASession)
{
    Recurso(ListaProf, NProf, 2, "ANA");
    Recurso(ListaGrup, NGrup, 3, "1A");
    Recurso(ListaAula, NAula, 4, "A1");
    // Teacher 2 holds 0 at cell 5, and that alone clears text 1, while text 0 of the same teacher
    // at cell 4 stays.
    OcupProf(2)[5] = 0;
    OcupProf(6)[10] = 0; // a grid left behind by a record no longer in use names no timetable
    OcupGrup(3)[6] = 1;
    OcupAula(4)[7] = 2;
    OcupAula(4)[kCeldasCuadro + 8] = 3; // a second layer does not count
    Texto(0, 4, 2, IdVacio, IdVacio);
    Texto(1, 5, 2, IdVacio, IdVacio);
    Texto(2, 6, IdVacio, 3, IdVacio);
    Texto(3, 7, IdVacio, IdVacio, 4);
    Texto(4, 8, IdVacio, IdVacio, 4);
    Texto(5, 5 * 6 * 2, 2, IdVacio, IdVacio); // the first slot past the week
    Texto(6, -5, 2, IdVacio, IdVacio);
    Texto(7, 9, IdVarios, MaxGrup + 10, 25000); // ids that name no record: no grid to test
    Texto(8, 10, 6, IdVacio, IdVacio);
    // The last slot is reached too: cell 300 lies far past the week.
    Texto(MaxTextosLibres - 1, 300, 0, IdVacio, IdVacio);

    LimpiaTextosLibres();
    EXPECT_EQ(SolucionModificada, 1);
    for (int i : {1, 2, 3, 5, 6, MaxTextosLibres - 1}) {
        SCOPED_TRACE(i);
        const TextoLibreRec &t = *RegTextoLibre(i);
        EXPECT_EQ(t.Celda, -1);
        EXPECT_TRUE(t.Prof == IdVacio && t.Grup == IdVacio && t.Aula == IdVacio && t.Lineas[0][0] == 0);
    }
    for (int i : {0, 4, 7, 8})
        EXPECT_NE(RegTextoLibre(i)->Celda, -1) << i;
}

TEST_F(TextosLibres, NothingToCleanLeavesTheSolutionUnmodified)
{
    Texto(0, 4, 2, IdVacio, IdVacio);
    LimpiaTextosLibres();
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_EQ(RegTextoLibre(0)->Celda, 4);
}

} // namespace
