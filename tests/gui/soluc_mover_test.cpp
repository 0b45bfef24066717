// The manual move in a timetable grid: a session dragged with the mouse from
// one cell to another, through each answer of the changes viewer; the hit
// test, the keys and the double click.

#include "ventana_soluc.h"

#include "dialogs/generar.h"
#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "engine/vercambios.h"
#include "solution/editases.h"
#include "solution/rejillahorario.h"
#include "support/gui/ventanas.h"
#include "ui/busqueda.h"
#include "ui/lienzo.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <vector>

namespace {

class MoverSoluc : public SolucDelante
{
protected:
    void SetUp() override
    {
        SolucDelante::SetUp();
        BaseConIngles();
        PreparaPila();
        mat = SesionDe(0);
        len = SesionDe(1);
        ing = SesionDe(5);
        ASSERT_GE(mat, 0);
        ASSERT_GE(len, 0);
        ASSERT_GE(ing, 0);
        ASSERT_EQ(Pila[ing].Aula, IdVarios);
        AbreDelante();
    }

    void Arrastra(const QPoint &desde, const QPoint &hasta)
    {
        QWidget *v = m->RejillaActual->viewport();
        QTest::mousePress(v, Qt::LeftButton, {}, desde);
        QTest::mouseMove(v, hasta);
        QTest::mouseRelease(v, Qt::LeftButton, {}, hasta);
        QApplication::processEvents();
    }

    int mat = -1, len = -1, ing = -1;
};

// The move made: MAT of 1A dragged onto LEN's first hour; LEN leaves.
TEST_F(MoverSoluc, PonerMakesTheMoveAndTheDisplacedRingLeaves)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 0, 0)), 1);
    Muestra(m->TabGrupo, "1A");
    Visor visor(plat::RespOk);
    Arrastra(Punto(0, 0), Punto(1, 0));
    EXPECT_EQ(visor.vistas, 1) << "a ring displaced is worth showing";
    EXPECT_EQ(Pila[mat].Inicio, IndiceCelda(1, 0, 0));
    EXPECT_EQ(Pila[len].Inicio, -1);
    EXPECT_EQ(Pila[SesionDe(1) + 1].Inicio, -1) << "both hours of LEN";
    EXPECT_EQ(OcupGrup(0)[IndiceCelda(0, 0, 0)], -1);
    EXPECT_EQ(OcupGrup(0)[IndiceCelda(1, 0, 0)], mat);
    EXPECT_EQ(m->Arrastre, 0);
    EXPECT_EQ(m->RejillaActual->Columna(), 2) << "the drop leaves the target current";
    EXPECT_EQ(SolucionModificada, 1);
}

// "No poner" puts the ring back where it was with its flags and its chosen
// room, and the grids as they were.
TEST_F(MoverSoluc, NoPonerPutsTheRingBackWithItsFlagsAndRooms)
{
    Pila[ing].AulaElegida = 1; // A2
    ASSERT_EQ(PonSesion(ing, IndiceCelda(2, 3, 0)), 1);
    ASSERT_EQ(PonSesion(SesionDe(4), IndiceCelda(3, 3, 0)), 1); // FQ of 2A in the way
    Pila[ing].Flags = kMarcada;
    const std::vector<std::int32_t> antes = Rejillas();
    Muestra(m->TabGrupo, "2A");
    Visor visor(plat::RespCancelar);
    Arrastra(Punto(2, 3), Punto(3, 3));
    EXPECT_EQ(visor.vistas, 1);
    EXPECT_EQ(Pila[ing].Inicio, IndiceCelda(2, 3, 0));
    EXPECT_EQ(Pila[ing].Flags, kMarcada);
    EXPECT_EQ(Pila[ing].AulaElegida, 1);
    EXPECT_EQ(Rejillas(), antes);
    EXPECT_EQ(SesionMovida, -1);
    EXPECT_EQ(Edicion[0], -1);
}

// A fixed ring in the way: the move is impossible, the viewer says so and
// offers only "No poner"; the fixed flags of both rings stay.
TEST_F(MoverSoluc, AnImpossibleMoveChangesNothing)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 0, 0)), 1);
    Pila[mat].Flags = kFijada;
    RecorreAnillo(len, [](int, SesionRec &s) {
        s.Flags = kFijada;
        return true;
    });
    const std::vector<std::int32_t> antes = Rejillas();
    Muestra(m->TabGrupo, "1A");
    Visor visor(plat::RespOk);
    Arrastra(Punto(0, 0), Punto(1, 1));
    EXPECT_EQ(visor.vistas, 1);
    EXPECT_TRUE(visor.imposible);
    EXPECT_TRUE(visor.lineas.join('\n').contains(QStringLiteral("Imposible colocar")));
    EXPECT_EQ(Rejillas(), antes);
    EXPECT_EQ(Pila[mat].Flags, kFijada);
    EXPECT_EQ(Pila[len].Flags, kFijada);
}

// "Poner desplazadas": the move is made and the generator places the rings
// it displaced.
TEST_F(MoverSoluc, PonerDesplazadasLetsTheGeneratorPlaceTheDisplacedRings)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 0, 0)), 1);
    Muestra(m->TabGrupo, "1A");
    Visor visor(plat::RespSi);
    ui.PermiteOtras(true);
    bool generado = false;
    RespuestaModal r([&](QWidget *w) {
        auto *d = dynamic_cast<TFormGenerar *>(w);
        ASSERT_TRUE(d);
        d->BGenerar->click();
        generado = true;
        d->BSalir->click();
    });
    Arrastra(Punto(0, 0), Punto(1, 0));
    EXPECT_TRUE(r.Hecha());
    EXPECT_TRUE(generado);
    // The run rebuilds the stack: sessions are found by their entries.
    const int alli = OcupGrup(0)[IndiceCelda(1, 0, 0)];
    ASSERT_GE(alli, 0);
    EXPECT_EQ(Pila[alli].Asig, 0) << "MAT where LEN was";
    int lenColocadas = 0;
    for (int i = 0; i <= UltimaSesion; ++i)
        lenColocadas += Pila[i].Asig == 1 && Pila[i].Inicio >= 0;
    EXPECT_EQ(lenColocadas, 2) << "the displaced two-hour LEN placed again";
}

// Dragging the second hour of a two-hour session records the move from the
// ring's first slot, and "No poner" puts it back there.
TEST_F(MoverSoluc, TheSecondHourOfATwoHourSessionMovesTheWholeRing)
{
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 2, 0)), 1);
    ASSERT_EQ(PonSesion(mat, IndiceCelda(3, 0, 0)), 1);
    Muestra(m->TabProfe, "P2");
    Visor visor(plat::RespCancelar);
    Arrastra(Punto(1, 3), Punto(3, 0));
    ASSERT_GE(NMovimientos, 1);
    EXPECT_EQ(Movimientos[0].Origen, IndiceCelda(1, 2, 0));
    EXPECT_EQ(Pila[len].Inicio, IndiceCelda(1, 2, 0));
    EXPECT_EQ(Pila[len + 1].Inicio, IndiceCelda(1, 3, 0));
}

// A free text dragged onto a cell of the same timetable and refused comes
// back where it was.
TEST_F(MoverSoluc, AFreeTextRefusedComesBack)
{
    const int t = NuevoTextoLibre();
    ASSERT_GE(t, 0);
    ListaTextosLibres[t].Celda = std::int16_t(IndiceCelda(0, 4, 0));
    ListaTextosLibres[t].Grup = 0;
    std::strcpy(ListaTextosLibres[t].Lineas[0], "Guardia");
    // Another text at the target, which the move would replace: worth showing.
    const int otro = NuevoTextoLibre();
    ASSERT_GE(otro, 0);
    ListaTextosLibres[otro].Celda = std::int16_t(IndiceCelda(4, 4, 0));
    ListaTextosLibres[otro].Grup = 0;
    std::strcpy(ListaTextosLibres[otro].Lineas[0], "Otro");
    Muestra(m->TabGrupo, "1A");
    Visor visor(plat::RespCancelar);
    Arrastra(Punto(0, 4), Punto(4, 4));
    EXPECT_EQ(visor.vistas, 1);
    const int k = BuscaTextoLibre(0, 8, ListaGrup, 0);
    ASSERT_GE(k, 0);
    EXPECT_STREQ(ListaTextosLibres[k].Lineas[0], "Guardia");
    const int k2 = BuscaTextoLibre(4, 8, ListaGrup, 0);
    ASSERT_GE(k2, 0);
    EXPECT_STREQ(ListaTextosLibres[k2].Lineas[0], "Otro");
}

// In an all-rows view a drop on another teacher's row at the same day and
// hour changes nothing; a press outside the cells starts no drag.
TEST_F(MoverSoluc, ADropAtTheSameDayAndHourOfAnotherRowDoesNothing)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    Elige(m->TabProfes);
    QApplication::processEvents();
    ASSERT_EQ(m->NFilasVista, 3);
    const std::vector<std::int32_t> antes = Rejillas();
    Visor visor(plat::RespOk);
    RejillaHorario *g = m->RejillaActual;
    const int fila = std::find(m->FilasVista.begin(), m->FilasVista.end(), 0) - m->FilasVista.begin() + 1;
    Arrastra(g->RectCelda(1, fila).center(), g->RectCelda(1, fila == 1 ? 2 : 1).center());
    EXPECT_EQ(visor.vistas, 0);
    EXPECT_EQ(Rejillas(), antes);
    EXPECT_EQ(m->Arrastre, 0);

    // Below the last row.
    const QPoint fuera(g->RectCelda(1, 1).center().x(), g->viewport()->height() - 2);
    ASSERT_EQ(g->CeldaEn(fuera), QPoint(-1, -1));
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, fuera);
    EXPECT_EQ(m->Arrastre, 0);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, fuera);
}

// The press that completes a double click starts no drag.
TEST_F(MoverSoluc, TheSecondPressOfADoubleClickStartsNoDrag)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    Muestra(m->TabGrupo, "1A");
    QWidget *v = m->RejillaActual->viewport();
    QTest::mouseClick(v, Qt::LeftButton, {}, Punto(0, 0));
    {
        // The double click opens the session editor on the cell.
        RespuestaModal editor([&](QWidget *w) {
            auto *e = dynamic_cast<TFormEditarSesion1 *>(w);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->SesionEditada, mat);
            e->BCerrar->click();
        });
        QTest::mouseDClick(v, Qt::LeftButton, {}, Punto(0, 0));
    }
    EXPECT_EQ(m->Arrastre, 0);
    QTest::mousePress(v, Qt::LeftButton, {}, Punto(0, 0));
    EXPECT_EQ(m->Arrastre, 1);
    QTest::mouseRelease(v, Qt::LeftButton, {}, Punto(0, 0));
}

// A click selects the cell under it (the layout's cursor) and finds its
// session; the arrow keys move the selection.
TEST_F(MoverSoluc, AClickAndTheKeysSelectACell)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(2, 1, 0)), 1);
    Muestra(m->TabGrupo, "1A");
    QWidget *v = m->RejillaActual->viewport();
    QTest::mouseClick(v, Qt::LeftButton, {}, Punto(2, 1));
    const ConfCeldaRec &c = ConfCeldaGrupo.Rec;
    EXPECT_EQ(c.CursorDia, 2);
    EXPECT_EQ(c.CursorMitad, 2) << "hour 1 starts at half-slot 2";
    EXPECT_EQ(c.CursorRecurso, m->RecursoActual);
    EXPECT_EQ(c.CursorSesion, mat);
    EXPECT_EQ(Edicion[2], mat) << "shown in the session panel";
    QTest::keyClick(m->RejillaActual, Qt::Key_Right);
    EXPECT_EQ(c.CursorDia, 3);
    EXPECT_EQ(c.CursorSesion, -1);
}

} // namespace

namespace {

// With half hours a click in the lower half of a cell selects its second
// half-slot, the focus rectangle covers that half only, and Up goes to the
// upper half of the same cell before the row above.
TEST_F(MoverSoluc, WithHalfHoursTheHalvesOfACellAreSelectedApart)
{
    MediasHoras = 1;
    Muestra(m->TabGrupo, "1A");
    RejillaHorario *g = m->RejillaActual;
    const QRect r = g->RectCelda(3, 2); // day 2, hour 1
    ASSERT_EQ(r.height(), ConfCeldaGrupo.Rec.AltoCelda * ConfCeldaGrupo.Rec.NLineas * 2);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(r.center().x(), r.bottom() - 3));
    const ConfCeldaRec &c = ConfCeldaGrupo.Rec;
    EXPECT_EQ(c.CursorMitadInferior, 1);
    int d = -1, s = -1, x = -1;
    ASSERT_EQ(m->CeldaActual(d, s, x), 1);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(s, 3) << "the second half-slot of hour 1";
    LienzoGrabador l;
    g->PintaHorario(l, g->AreaVisible());
    const int medio = r.top() + ConfCeldaGrupo.Rec.AltoCelda * ConfCeldaGrupo.Rec.NLineas;
    int focos = 0;
    for (const LienzoGrabador::Trazo &t : l.trazos)
        if (t.tipo == LienzoGrabador::Trazo::Tipo::Foco) {
            ++focos;
            EXPECT_EQ(t.rect, QRect(QPoint(r.left(), medio), r.bottomRight()).adjusted(2, 2, -2, -2));
        }
    EXPECT_EQ(focos, 1);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(c.CursorMitadInferior, 0);
    EXPECT_EQ(g->Fila(), 2) << "the same row";
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->Fila(), 1);
    EXPECT_EQ(c.CursorMitadInferior, 1) << "the lower half of the hour above";
    MediasHoras = 0;
}

} // namespace
