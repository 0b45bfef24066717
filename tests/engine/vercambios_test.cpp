// What the changes viewer draws and answers, computed without its window.
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/propuestas.h"
#include "engine/vercambios.h"
#include "escenario.h"
#include "guion_edicion.h"
#include "platform/interfaz.h"

#include <cstring>

namespace {

class Cambios : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        // Empties the proposal store; the moves below go into the working proposal.
        LimpiaPropuestas(0);
        // Ana: MAT in 1A at Monday's first hour leaves for Tuesday; LEN in 1B
        // arrives at Monday's first hour from nowhere.
        Entrada(0, MAT, G1A, ANA, A1);
        // Each move below names the ring, then the cell it goes to, then the cell it left, -1
        // meaning none.
        Entrada(1, LEN, G1B, ANA, A2);
        Entrada(2, ING, G1B, LUIS, LAB);
        Ses(0, 0);
        Ses(1, 1);
        Ses(2, 2);
        Pon(0, 0, 0);
        Pon(2, 0, 4);
        AnadeMovimiento(0, Celda(1, 0), Celda(0, 0));
        AnadeMovimiento(1, Celda(0, 0), -1);
        AnadeMovimiento(kMovTexto, -1, Celda(3, 3));
        // The viewer functions read the proposal PropuestaActual points to.
        PropuestaActual = kPropuestaTrabajo;
    }
};

TEST_F(Cambios, CellsBeforeAndAfter)
{
    // Leaves and arrives at the same half-slot of Ana: yellow, showing LEN.
    EXPECT_EQ(MarcaCambio(ListaProf, ANA, Celda(0, 0)), 3);
    // The mark is 3 where a session left and another arrived, 1 where one only left, 2 where one
    // only arrived, 0 where nothing changed.
    EXPECT_EQ(SesionTrasCambios(ListaProf, ANA, Celda(0, 0)), 1);
    // 1A only loses it; Tuesday only gains it; Luis's week is untouched.
    EXPECT_EQ(MarcaCambio(ListaGrup, G1A, Celda(0, 1)), 1);
    // SesionTrasCambios gives -2 where a session left and nothing came, and -1 where the moves do
    // not touch the cell, even where Luis holds session 2.
    EXPECT_EQ(SesionTrasCambios(ListaGrup, G1A, Celda(0, 1)), -2);
    EXPECT_EQ(MarcaCambio(ListaProf, ANA, Celda(1, 1)), 2);
    EXPECT_EQ(MarcaCambio(ListaProf, LUIS, Celda(0, 4)), 0);
    EXPECT_EQ(SesionTrasCambios(ListaProf, LUIS, Celda(0, 4)), -1);

    // The cell content after changes falls back to the session placed there, so Luis's untouched
    // cell still shows session 2 and ING.
    CeldaCambios c = ContenidoCeldaCambios(ListaProf, ANA, Celda(0, 0));
    EXPECT_EQ(c.Sesion, 1);
    EXPECT_EQ(c.Texto, QStringLiteral("LEN"));
    c = ContenidoCeldaCambios(ListaGrup, G1A, Celda(0, 0));
    EXPECT_EQ(c.Sesion, -1);
    EXPECT_TRUE(c.Texto.isEmpty());
    c = ContenidoCeldaCambios(ListaProf, LUIS, Celda(0, 4));
    EXPECT_EQ(c.Sesion, 2);
    EXPECT_EQ(c.Texto, QStringLiteral("ING"));
    // A free text where nothing stands after the changes.
    TextoLibreRec &t = *RegTextoLibre(9);
    // Record 9 is emptied before use so no earlier fields remain.
    VaciaTextoLibre(t);
    t.Celda = std::int16_t(Celda(0, 1));
    t.Grup = G1A;
    std::strcpy(t.Lineas[0], "Tutoria");
    // The group grid's code at that cell comes back in Codigo next to the free text.
    ListaGrup[G1A].CUAD[Celda(0, 1)] = 'p';
    c = ContenidoCeldaCambios(ListaGrup, G1A, Celda(0, 1));
    EXPECT_EQ(c.Texto, QStringLiteral("Tutoria"));
    EXPECT_EQ(c.Codigo, 'p');
}

TEST_F(Cambios, ResourcesAndRowsOfTheMoves)
{
    // Teachers, groups and rooms of the moved rings in ascending order, each once; the text move
    // adds none.
    const RecursosCambios r = RecursosTocados(kPropuestaTrabajo);
    EXPECT_EQ(r.Prof, std::vector<int>{ANA});
    EXPECT_EQ(r.Grup, (std::vector<int>{G1A, G1B}));
    EXPECT_EQ(r.Aula, (std::vector<int>{A1, A2}));
    const std::vector<FilaCambios> filas = FilasCambios(kPropuestaTrabajo);
    ASSERT_EQ(filas.size(), 2u);
    // One row per session move, the text move giving none; the last two columns are the cell left
    // and the cell reached.
    EXPECT_EQ(filas[0], (FilaCambios{QStringLiteral("  1"),
                                     QStringLiteral("MAT"),
                                     QStringLiteral("1A"),
                                     QStringLiteral("ANA"),
                                     QStringLiteral("A1"),
                                     QStringLiteral("1.0"),
                                     {},
                                     {},
                                     QStringLiteral("Lunes(1.0)"),
                                     QStringLiteral("Martes(1.0)")}));
    // LEN came from nowhere, so its column of the cell left is empty.
    EXPECT_EQ(filas[1][8], QString());
    EXPECT_EQ(TitulosCambios()[0], QStringLiteral("Nº"));
    // A move of a free text only shows no timetable.
    LimpiaPropuestas(1);
    AnadeMovimiento(kMovTexto, -1, Celda(3, 3));
    const RecursosCambios nada = RecursosTocados(kPropuestaTrabajo);
    EXPECT_TRUE(nada.Prof.empty() && nada.Grup.empty() && nada.Aula.empty());
}

TEST_F(Cambios, TheDisplacedAreTheRingsTakenAwayAndNotPutBack)
{
    LimpiaPropuestas(1);
    // Ring 0 is taken away and put back, so it is not displaced; ring 2 is only taken away.
    AnadeMovimiento(0, -1, Celda(0, 0)); // dragged: taken away, then put
    AnadeMovimiento(0, Celda(2, 0), -1);
    AnadeMovimiento(kMovTexto, -1, Celda(2, 0));
    AnadeMovimiento(2, -1, Celda(0, 4));
    ListaDesplazadas();
    // The list of displaced rings ends with -1.
    EXPECT_EQ(Desplazadas[0], 2);
    EXPECT_EQ(Desplazadas[1], -1);
    EXPECT_EQ(PropuestaActual, kPropuestaTrabajo);
}

TEST_F(Cambios, LinesAreCutAndCounted)
{
    VerCambios v;
    // 120 lines of 150 characters: the list is capped at kMaxLineas and each line cut to
    // kLargoLinea.
    for (int i = 0; i < 120; ++i)
        AnadeLinea(&v, QString(150, QLatin1Char('x')));
    EXPECT_EQ(v.Lineas.size(), VerCambios::kMaxLineas);
    EXPECT_EQ(v.Lineas[0].size(), VerCambios::kLargoLinea);
}

TEST_F(Cambios, TheAnswerOfTheViewer)
{
    VentanaGenMuda ventana;
    FijaVentanaGen(&ventana);
    CambiosGuionados cambios;
    // The scripted answers are taken in order, one per call to MuestraCambios.
    cambios.Responde(plat::RespOk).Responde(plat::RespSi).Responde(plat::RespCancelar);
    cambios.Responde(plat::RespOk, 3).Responde(3);
    VerCambios v;
    EXPECT_EQ(MuestraCambios(v, 1), kPropuestaTrabajo);
    EXPECT_EQ(cambios.propuestaAlMostrar.back(), kPropuestaTrabajo);
    EXPECT_EQ(Desplazadas[0], -1);
    EXPECT_EQ(MuestraCambios(v, 1), 6);
    EXPECT_EQ(MuestraCambios(v, 1), 2);
    EXPECT_EQ(ventana.SonidosEureka, 0);
    EXPECT_EQ(MuestraCambios(v, 2), -3);
    EXPECT_EQ(cambios.propuestaAlMostrar.back(), 0);
    EXPECT_EQ(ventana.SonidosEureka, 2);
    EXPECT_EQ(MuestraCambios(v, 2), 3);
    // The pointer to the local window is cleared so later tests never reach it.
    FijaVentanaGen(nullptr);
}

TEST_F(Cambios, NoGridIsLaidOutOnAPageNarrowerThanOneGrid)
{
    const GeometriaCambios g = Geometria();
    // Five day columns of 32 plus 28 for the hours, and 13 rows of 6 plus 21.
    EXPECT_EQ(g.AnchoRejilla, 5 * 32 + 28);
    EXPECT_EQ(g.AltoRejilla, 13 * 6 + 21);
    // A page 29 pixels wider than one grid still gives 0 grids per row, and then no grid can be
    // placed.
    EXPECT_EQ(RejillasPorFila(g.AnchoRejilla + 29, g), 0);
    PosicionRejilla p;
    EXPECT_FALSE(SituaRejilla(0, 0, g, p));
    ASSERT_EQ(RejillasPorFila(2 * (g.AnchoRejilla + 10) + 20, g), 2);
    // Grid 3 at two per row falls in the second row and second column: x one grid plus 10 over, y
    // one grid plus 40 down, the title 18 above it.
    ASSERT_TRUE(SituaRejilla(3, 2, g, p));
    EXPECT_EQ(p.x, g.AnchoRejilla + 10);
    EXPECT_EQ(p.y, g.AltoRejilla + 40);
    EXPECT_EQ(p.yTitulo, g.AltoRejilla + 22);
    EXPECT_FALSE(SituaRejilla(200, 2, g, p));

    // Headings wider than the cells of origin widen them; a title wider than
    // its grid spaces the grids of its row by its own width.
    TextosRejillaCambios t;
    // Measured widths of the day and hour headings, the title and its height.
    t.Dia = 40;
    t.Hora = 30;
    t.Titulo = g.AnchoRejilla + 100;
    t.AltoTitulo = 20;
    const GeometriaCambios a = Geometria(t);
    // The headings plus 5 give the new widths: 40 to 45, 30 to 35, and the grid 5 times 45 plus 35
    // plus 10.
    EXPECT_EQ(a.AnchoColumna, 45);
    EXPECT_EQ(a.AnchoHoras, 35);
    EXPECT_EQ(a.AnchoRejilla, 5 * 45 + 35 + 10);
    EXPECT_EQ(a.AnchoCasilla, g.AnchoRejilla + 100);
    // The page is one pixel short of two title-wide boxes, so only one fits per row.
    EXPECT_EQ(RejillasPorFila(2 * (a.AnchoCasilla + 10) + 19, a), 1);
    ASSERT_TRUE(SituaRejilla(3, 2, a, p));
    EXPECT_EQ(p.x, a.AnchoCasilla + 10);
    EXPECT_EQ(p.yTitulo, a.AltoRejilla + 26);
    EXPECT_EQ(p.y, p.yTitulo + 22);
}

TEST_F(Cambios, WithHalfHoursASessionThatStaysIsDrawnOnceAcrossTheCell)
{
    MediasHoras = 1;
    // With half hours each row is 24 tall.
    EXPECT_EQ(Geometria().AltoFila, 24);
    const CeldaCambios arriba = ContenidoCeldaCambios(ListaProf, LUIS, Celda(0, 4));
    const CeldaCambios abajo = ContenidoCeldaCambios(ListaProf, LUIS, Celda(0, 5));
    EXPECT_EQ(arriba.Sesion, 2);
    EXPECT_EQ(abajo.Sesion, 2);
    // The lower half is marked Sigue so the unmoved session is drawn once over both halves.
    EXPECT_TRUE(abajo.Sigue);
    EXPECT_FALSE(arriba.Sigue);
}

TEST_F(Cambios, TheEvaluationAsTheLabelsShowIt)
{
    // Zero-initialised, so fields not set below are 0.
    PropuestaRec r{};
    r.Huecos = 7;
    r.Prohibidas = 2;
    r.NoDeseadas = 3;
    r.Alternancia = -4;
    r.Ponderacion = 1;
    r.Total = 123.5f;
    const std::array<QString, 7> t = TextosValoracion(r);
    EXPECT_EQ(t[0], QStringLiteral("7.0"));
    EXPECT_EQ(t[1], QStringLiteral("2.33")); // three teachers
    EXPECT_EQ(t[2], QStringLiteral("2.0"));
    EXPECT_EQ(t[3], QStringLiteral("3.0"));
    EXPECT_EQ(t[4], QStringLiteral("-4.0"));
    EXPECT_EQ(t[5], QStringLiteral("1.0"));
    EXPECT_EQ(t[6], QStringLiteral("123.5"));
}

} // namespace
