// The solution window of a generated school inside the program, used with
// the mouse as a timetable manager uses it: every command of a cell's popup
// acts on the cell right-clicked, whichever was clicked before; fixing and
// marking show at once on the chosen cell; a teacher typed for a placed
// session in the session panel is applied by "Copiar", or the user is told
// before it is dropped.

#include "celdas_vista.h"
#include "ventana_soluc.h"

#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "solution/editases.h"
#include "solution/infosesion.h"
#include "support/gui/ventanas.h"
#include "ui/combobusqueda.h"
#include "ui/lienzo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <vector>

namespace {

const QColor cFija(146, 139, 167), cMarcada(128, 128, 128);

class RatonEscuela : public VistaAbierta
{
protected:
    void SetUp() override
    {
        VistaAbierta::SetUp();
        ConfigPorDefecto();
        ReorganizarAutomat = 0;
        escuela::GeneraEscuela(escuela::Perfil::Escuela, 1);
        for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaProfes, &ConfCeldaGrupo, &ConfCeldaGrupos, &ConfCeldaAula,
                             &ConfCeldaAulas})
            c->Rec.HoraHasta = NHoras;
        ColocaPilaLeida();
        HaySolucion = 1;
        Regenerado = 1;
        ASSERT_TRUE(CreaTablasTrabajo());
        LlenaTablasDatos();
        w->resize(1500, 1000);
        w->show();
        w->AbreMarcoSoluc();
        ::AnchoPanelInfo = 300;
        w->PonAnchoPanelInfo(300);
        w->PonAltoPanelSol(640);
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        // The groups' tab clicked.
        m->TabGrupo->Control()->Pestanas()->setCurrentIndex(m->TabGrupo->Indice());
        QApplication::processEvents();
        ASSERT_EQ(m->TipoVista, kVistaGrup);
    }
    void TearDown() override
    {
        EventosDatos = 0;
        w->CierraVentanas();
        EventosDatos = 1;
        std::fill_n(Edicion, 4, -1);
        VistaAbierta::TearDown();
    }

    // The user clicks into a combo of the panel and types.
    static void Escribe(ComboBusqueda *c, const QString &texto)
    {
        QTest::mouseClick(c->Linea(), Qt::LeftButton);
        QTest::keyClicks(c->Linea(), texto);
        QApplication::processEvents();
    }

    // Two cells whole in sight of the group in front, on different days,
    // whose lessons are not connected.
    void DosCeldas(Celda &a, Celda &b) const
    {
        std::vector<Celda> celdas;
        for (int c = 1; c <= NDias; ++c)
            for (int f = 1; f <= NHoras; ++f)
                if (const Celda x = Describe(c, f); x.sesion >= 0 && Entera(c, f)) celdas.push_back(x);
        ASSERT_FALSE(celdas.empty());
        a = celdas.front();
        for (const Celda &c : celdas)
            if (c.dia != a.dia && !EstanConectadas(a.sesion, c.sesion) && Pila[c.sesion].Flags == 0) {
                b = c;
                break;
            }
        ASSERT_GE(b.sesion, 0);
    }

    // Any message box no test expects fails the test.
    InteraccionGuionada ui;
};

// Left-click one cell, right-click another and choose from the popup: the
// right-clicked cell's session is cut, fixed, marked or edited, the other
// one untouched. Fixed and marked show at once while the cell stays chosen.
TEST_F(RatonEscuela, EveryPopupCommandActsOnTheRightClickedCell)
{
    Celda a, b;
    ASSERT_NO_FATAL_FAILURE(DosCeldas(a, b));
    const int inicioA = Pila[a.sesion].Inicio;
    const std::uint8_t banderasA = Pila[a.sesion].Flags;
    auto derechoTrasIzquierdo = [&] {
        Clic(a);
        ASSERT_EQ(Edicion[2], a.sesion);
        Derecho(b);
        int d, s, x;
        ASSERT_TRUE(m->CeldaActual(d, s, x));
        EXPECT_EQ(d, b.dia);
        EXPECT_EQ(s, b.hora * 2);
        EXPECT_EQ(Edicion[2], b.sesion) << "the panel shows the right-clicked cell";
    };
    // The colours filled inside a cell's rectangle.
    auto colores = [&](const Celda &c) {
        LienzoGrabador l;
        G()->PintaHorario(l, G()->AreaVisible());
        QList<QColor> v;
        for (const LienzoGrabador::Trazo &t : l.Dentro(G()->RectCelda(c.col, c.fila)))
            if (t.tipo == LienzoGrabador::Trazo::Tipo::Relleno) v << t.brocha.color;
        return v;
    };

    derechoTrasIzquierdo();
    GuardaCaptura(m->PopupMenuSol, QStringLiteral("soluc_popup_escuela"));
    EligeItem(m->MFijar);
    EXPECT_TRUE(Pila[b.sesion].Flags & kFijada);
    EXPECT_EQ(Pila[a.sesion].Flags, banderasA);
    EXPECT_TRUE(colores(b).contains(cFija)) << "the fixed mark on the chosen cell";
    EXPECT_TRUE(colores(b).contains(QColor(Qt::black))) << "still the chosen lesson";
    GuardaCaptura(w.get(), QStringLiteral("soluc_fijada_escuela"));

    derechoTrasIzquierdo();
    EligeItem(m->MMarcar);
    EXPECT_EQ(Pila[b.sesion].Flags, kMarcada) << "marked, no longer fixed";
    EXPECT_EQ(Pila[a.sesion].Flags, banderasA);
    EXPECT_TRUE(colores(b).contains(cMarcada));
    EXPECT_FALSE(colores(b).contains(cFija));

    derechoTrasIzquierdo();
    int editada = -1;
    {
        RespuestaModal r([&](QWidget *v) {
            auto *e = dynamic_cast<TFormEditarSesion1 *>(v);
            ASSERT_TRUE(e);
            editada = e->SesionEditada;
            e->BCerrar->click();
        });
        EligeItem(m->MEditar);
    }
    EXPECT_EQ(editada, b.sesion);

    derechoTrasIzquierdo();
    EligeItem(m->MQuitar);
    EXPECT_EQ(Pila[b.sesion].Inicio, -1);
    EXPECT_EQ(OcupGrup(m->RecursoActual)[IndiceCelda(b.dia, b.hora, 0)], -1);
    EXPECT_EQ(Pila[a.sesion].Inicio, inicioA);
    EXPECT_EQ(Edicion[0], b.sesion);
}

// A teacher typed in the panel for a placed session: "Copiar" puts the
// session again where it stands with that teacher; typed and left for
// another cell, the user is told it was not applied, and nothing changes.
TEST_F(RatonEscuela, ATeacherTypedForAPlacedSessionIsAppliedByCopiarOrTold)
{
    Celda a, b;
    ASSERT_NO_FATAL_FAILURE(DosCeldas(a, b));
    const int inicioA = Pila[a.sesion].Inicio;
    // A teacher free all day and allowed there, other than the lesson's.
    auto libre = [&](const Celda &c, int otro) {
        for (int t = 0; t < NProf; ++t) {
            if (ListaProf[t].ID == IdVacio || t == Pila[c.sesion].Prof || t == Pila[c.sesion].ProfElegido || t == otro)
                continue;
            bool si = true;
            for (int h = 0; h < NHoras && si; ++h)
                for (int k = 0; k < 2 && si; ++k) {
                    const int celda = IndiceCelda(c.dia, h, k);
                    si = OcupProf(t)[celda] == -1 && ListaProf[t].CUAD[celda] != 'x' &&
                         ListaProf[t].CUAD[celda] != 'z';
                }
            if (si) return t;
        }
        return -1;
    };
    const int t = libre(a, -1);
    ASSERT_GE(t, 0);
    const QString abrev = plat::DesdeAnsi(ListaProf[t].ABREV);

    Clic(a);
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_TRUE(f && f->isVisible());
    ASSERT_TRUE(f->wwDBLookupComboDlgProfesLib->isEnabled());
    Escribe(f->wwDBLookupComboDlgProfesLib, abrev);
    {
        Visor visor(plat::RespOk);
        QTest::mouseClick(f->BCopiar, Qt::LeftButton);
    }
    EXPECT_EQ(Pila[a.sesion].ProfReasig, t);
    EXPECT_EQ(Pila[a.sesion].Inicio, inicioA) << "where it stood";
    EXPECT_EQ(OcupProf(t)[inicioA], OcupGrup(m->RecursoActual)[inicioA]) << "in the new teacher's timetable";
    EXPECT_EQ(Edicion[0], a.sesion) << "and copied";
    EXPECT_EQ(f->wwDBLookupComboDlgProfesLib->Texto(), abrev);
    GuardaCaptura(w.get(), QStringLiteral("soluc_reasignada_escuela"));

    Clic(b);
    ASSERT_EQ(Edicion[2], b.sesion);
    const int t2 = libre(b, t);
    ASSERT_GE(t2, 0);
    Escribe(f->wwDBLookupComboDlgProfesLib, plat::DesdeAnsi(ListaProf[t2].ABREV));
    ui.EsperaCaja(QStringLiteral("no se ha aplicado"), plat::RespOk);
    Clic(a);
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(Pila[b.sesion].ProfReasig, IdVacio);
    EXPECT_EQ(Edicion[2], a.sesion);
}

// At the main window's own size the status line shows the whole
// description of the session copied, and of the school's longest one; the
// tool tip holds it as well.
TEST_F(RatonEscuela, TheStatusLineDescribesTheChosenSessionWhole)
{
    w->resize(1024, 700);
    w->PonAltoPanelSol(400);
    QApplication::processEvents();
    Celda a, b;
    ASSERT_NO_FATAL_FAILURE(DosCeldas(a, b));
    QLabel *panel = w->PanelEstado[2];
    auto entera = [&] {
        QApplication::processEvents();
        return panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width();
    };
    Derecho(a);
    EligeItem(m->MCopiar);
    ASSERT_TRUE(panel->text().startsWith(QStringLiteral("Asig: "))) << panel->text().toStdString();
    EXPECT_TRUE(entera()) << panel->text().toStdString();
    EXPECT_EQ(panel->toolTip(), panel->text());
    GuardaCaptura(w.get(), QStringLiteral("soluc_linea_estado_escuela"));

    int larga = -1, ancho = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
        if (!SesionEnUso(s)) continue;
        MuestraSesion(s);
        if (const int x = panel->fontMetrics().horizontalAdvance(panel->text()); x > ancho) {
            ancho = x;
            larga = s;
        }
    }
    ASSERT_GE(larga, 0);
    MuestraSesion(larga);
    EXPECT_TRUE(entera()) << panel->text().toStdString();
}

// A press whose handling shows a message (here the panel telling that the
// teacher typed for another session was not applied) has lost its release
// to the box: it starts no drag, the drag cursor is not left on the grid,
// and a later move and release of the button moves nothing.
TEST_F(RatonEscuela, APressThatEndsInAMessageLeavesNoDrag)
{
    Celda a, b;
    ASSERT_NO_FATAL_FAILURE(DosCeldas(a, b));
    const int inicioA = Pila[a.sesion].Inicio, inicioB = Pila[b.sesion].Inicio;
    Clic(b);
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_TRUE(f && f->wwDBLookupComboDlgProfesLib->isEnabled());
    int otro = 0;
    while (otro < NProf && (ListaProf[otro].ID == IdVacio || otro == Pila[b.sesion].Prof ||
                            otro == Pila[b.sesion].ProfElegido || ListaProf[otro].ABREV[0] == '*'))
        ++otro;
    ASSERT_LT(otro, NProf);
    Escribe(f->wwDBLookupComboDlgProfesLib, plat::DesdeAnsi(ListaProf[otro].ABREV));

    Visor visor(plat::RespOk);
    QWidget *rejilla = G()->viewport();
    ui.EsperaCaja(QStringLiteral("no se ha aplicado"), plat::RespOk);
    QTest::mousePress(rejilla, Qt::LeftButton, {}, Punto(a));
    QApplication::processEvents();
    EXPECT_FALSE(ui.Pendientes()) << "the message was shown";
    EXPECT_EQ(m->Arrastre, 0);
    EXPECT_NE(rejilla->cursor().shape(), Qt::DragMoveCursor);
    EXPECT_EQ(Edicion[2], a.sesion) << "the pressed cell is shown all the same";

    QTest::mouseMove(rejilla, Punto(b));
    QTest::mouseRelease(rejilla, Qt::LeftButton, {}, Punto(b));
    QApplication::processEvents();
    EXPECT_EQ(visor.vistas, 0) << "no move was tried";
    EXPECT_EQ(Pila[a.sesion].Inicio, inicioA);
    EXPECT_EQ(Pila[b.sesion].Inicio, inicioB);
    EXPECT_EQ(Pila[b.sesion].ProfReasig, IdVacio);
    EXPECT_NE(rejilla->cursor().shape(), Qt::DragMoveCursor);

    // Without a message the next press drags as ever.
    QTest::mousePress(rejilla, Qt::LeftButton, {}, Punto(a));
    EXPECT_EQ(m->Arrastre, 1);
    EXPECT_EQ(rejilla->cursor().shape(), Qt::DragMoveCursor);
    QTest::mouseRelease(rejilla, Qt::LeftButton, {}, Punto(a));
    EXPECT_NE(rejilla->cursor().shape(), Qt::DragMoveCursor);
}

} // namespace
