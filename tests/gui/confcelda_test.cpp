// The cell layout dialog: the sample built from a layout, elements chosen,
// placed, moved, deleted and stored, the default models, and a layout
// edited from a solution window on the school, drawn in its grid and kept
// in the configuration file.

#include "ventana_soluc.h"

#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "reports/confcelda.h"
#include "solution/rejillahorario.h"
#include "support/gui/ventanas.h"
#include "ui/controltamano.h"
#include "ui/fuentes.h"
#include "ui/lienzo.h"
#include "ui/navegador.h"

#include <cstring>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using ConfCeldaDialogo = VentanaSoluc;

QString Codigo(const ConfCelda &c, int j)
{
    return QString::fromLatin1(c.Rec.CodCelda[j]);
}

void PonCod(ConfCelda &c, int j, const char *cod)
{
    std::memset(c.Rec.CodCelda[j], 0, 5);
    std::strncpy(c.Rec.CodCelda[j], cod, 4);
}

// A press, a drag and a release of the left button inside widget w.
void Arrastra(QWidget *w, QPoint desde, QPoint hasta)
{
    QTest::mousePress(w, Qt::LeftButton, {}, desde);
    QMouseEvent mover(QEvent::MouseMove, QPointF(hasta), QPointF(w->mapToGlobal(hasta)), Qt::NoButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(w, &mover);
    QTest::mouseRelease(w, Qt::LeftButton, {}, hasta);
}

TEST_F(ConfCeldaDialogo, TheTeacherModelShowsItsTwoElementsAndFillsTheFreeSlotFirst)
{
    NHoras = 6;
    ConfigPorDefecto();
    ConfCelda &c = ConfCeldaProfe;
    TFormConfCelda d(nullptr, &c, kVistaProf);
    d.BDefectoClick();
    // Slot 0 "ASIG" at 4,4 and slot 2 "GRUPO" at 48,4; slot 1 free.
    EXPECT_FALSE(d.Elementos[0]->isHidden());
    EXPECT_EQ(d.Elementos[0]->text(), QStringLiteral("ASIG"));
    EXPECT_EQ(d.Elementos[0]->geometry(), QRect(4, 4, 40, 16));
    EXPECT_TRUE(d.Elementos[1]->isHidden());
    EXPECT_EQ(d.Elementos[2]->text(), QStringLiteral("GRUPO"));
    EXPECT_EQ(d.Elementos[2]->pos(), QPoint(48, 4));
    EXPECT_EQ(d.PanelCelda->size(), QSize(92, 24));

    // A room abbreviation chosen and placed on the band goes to slot 1.
    d.BElemento[13]->click();
    EXPECT_EQ(d.SlotElegido, 1);
    EXPECT_EQ(d.TagPanelCelda, 0);
    EXPECT_TRUE(d.BElemento[13]->isChecked());
    QTest::mousePress(d.PanelCelda, Qt::LeftButton, {}, QPoint(60, 2));
    EXPECT_EQ(d.SlotElegido, -1);
    EXPECT_FALSE(d.BElemento[13]->isChecked());
    EXPECT_FALSE(d.Elementos[1]->isHidden());
    EXPECT_EQ(d.Elementos[1]->pos(), QPoint(60, 2));
    const QSize tam = d.Elementos[1]->size();

    d.SpinNLin->setValue(3);
    d.BOKClick();
    EXPECT_EQ(d.result(), plat::RespOk);
    EXPECT_EQ(Codigo(c, 0), QStringLiteral("As4"));
    EXPECT_EQ(Codigo(c, 1), QStringLiteral("Au4"));
    EXPECT_EQ(Codigo(c, 2), QStringLiteral("Gr"));
    const std::int32_t esperado[4] = {60, 2, 60 + tam.width(), 2 + tam.height()};
    EXPECT_TRUE(std::equal(esperado, esperado + 4, c.Rec.RectCelda[1]));
    EXPECT_EQ(c.Rec.NLineas, 3);
    EXPECT_EQ(Codigo(c, 3), QStringLiteral("."));
}

TEST_F(ConfCeldaDialogo, SlotsTheSampleCannotShowAreStoredFree)
{
    NHoras = 6;
    ConfigPorDefecto();
    ConfCelda &c = ConfCeldaGrupo;
    // A code of no element, and one that differs only in letter case.
    PonCod(c, 0, "Xyz");
    PonCod(c, 1, "pr4");
    c.Fuentes[22] = FuenteArial10();
    c.Fuentes[22].Tamano = 13;
    for (int j = 2; j < 10; ++j)
        PonCod(c, j, ".");
    TFormConfCelda d(nullptr, &c, kVistaGrup);
    for (ElementoCelda *e : d.Elementos)
        EXPECT_TRUE(e->isHidden());
    d.BOKClick();
    for (int j = 0; j < 10; ++j) {
        EXPECT_EQ(Codigo(c, j), QStringLiteral(".")) << j;
        EXPECT_EQ(c.Fuentes[j].Tamano, 13) << j;
    }
}

TEST_F(ConfCeldaDialogo, ChoicesEndedAndRefused)
{
    NHoras = 6;
    ConfigPorDefecto();
    ConfCelda &c = ConfCeldaAula;
    TFormConfCelda d(nullptr, &c, kVistaAula);

    // A choice ended by a click on the dialog's background leaves its slot free.
    d.BElemento[4]->click();
    ASSERT_EQ(d.SlotElegido, 3);
    QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(d.SlotElegido, -1);
    EXPECT_EQ(d.TagPanelCelda, 1);
    QTest::mousePress(d.PanelCelda, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(d.Elementos[3]->isHidden());

    // Ten elements fill the ten slots; an eleventh places nothing.
    for (int n = 1; n <= 7; ++n) {
        d.BElemento[n]->click();
        QTest::mousePress(d.PanelCelda, Qt::LeftButton, {}, QPoint(8 * n, 2));
    }
    for (ElementoCelda *e : d.Elementos)
        EXPECT_FALSE(e->isHidden());
    d.BElemento[21]->click();
    EXPECT_EQ(d.SlotElegido, -1);
    EXPECT_FALSE(d.BElemento[21]->isChecked());
    d.BOKClick();
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(Codigo(c, n + 2), QString::fromLatin1(CodigoElementoCelda(n))) << n;
}

TEST_F(ConfCeldaDialogo, ADeletionStaysAfterCancel)
{
    NHoras = 6;
    ConfigPorDefecto();
    ConfCelda &c = ConfCeldaGrupo;
    TFormConfCelda d(nullptr, &c, kVistaGrup);
    d.show();
    QApplication::processEvents();
    EXPECT_FALSE(d.BBorrar->isEnabled());
    // A press on an element selects it: the font controls come to life.
    QTest::mousePress(d.Elementos[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(d.Elementos[1], Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(d.SizeControl1->Objetivo(), d.Elementos[1]);
    EXPECT_TRUE(d.BBorrar->isEnabled());
    d.BBorrarClick();
    EXPECT_TRUE(d.Elementos[1]->isHidden());
    EXPECT_EQ(Codigo(c, 1), QStringLiteral("."));
    EXPECT_FALSE(d.BBorrar->isEnabled());
    d.BCancelar->click();
    EXPECT_EQ(d.result(), plat::RespCancelar);
    EXPECT_EQ(Codigo(c, 1), QStringLiteral("."));
    EXPECT_EQ(Codigo(c, 0), QStringLiteral("As4"));
}

TEST_F(ConfCeldaDialogo, ElementsMoveAndSizeOnTheGridAndTheBandOnlySizes)
{
    NHoras = 6;
    ConfigPorDefecto();
    ConfCelda &c = ConfCeldaGrupo;
    TFormConfCelda d(nullptr, &c, kVistaGrup);
    d.show();
    QApplication::processEvents();
    ElementoCelda *e = d.Elementos[0]; // 4, 4, 40 x 16
    Arrastra(e, QPoint(10, 8), QPoint(21, 13));
    EXPECT_EQ(e->pos(), QPoint(16, 8));
    EXPECT_EQ(e->size(), QSize(40, 16));
    // The handle on its right side sizes it: its right edge snaps.
    QWidget *derecha = d.PanelCelda->findChild<QWidget *>(QStringLiteral("AsaTamano3"));
    ASSERT_TRUE(derecha);
    Arrastra(derecha, QPoint(3, 3), QPoint(7, 3));
    EXPECT_EQ(e->pos(), QPoint(16, 8));
    EXPECT_EQ(e->width(), 48);

    // The band: a drag on it neither moves nor sizes it; its corner handle
    // sizes it.
    const QPoint sitio = d.PanelCelda->pos();
    Arrastra(d.PanelCelda, QPoint(30, 10), QPoint(110, 30));
    EXPECT_EQ(d.SizeControl1->Objetivo(), d.PanelCelda);
    EXPECT_EQ(d.SizeControl1->Accion, ControlTamano::Modo::SoloTamano);
    EXPECT_EQ(d.PanelCelda->pos(), sitio);
    EXPECT_EQ(d.PanelCelda->size(), QSize(92, 24));
    QWidget *esquina = d.PanelCelda->parentWidget()->findChild<QWidget *>(QStringLiteral("AsaTamano4"),
                                                                          Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(esquina);
    Arrastra(esquina, QPoint(3, 3), QPoint(83, 23));
    EXPECT_EQ(d.PanelCelda->pos(), sitio);
    EXPECT_EQ(d.PanelCelda->size(), QSize(176, 48));
    // Deleting nothing: the band is no element.
    EXPECT_FALSE(d.BBorrar->isEnabled());
    // Tab walks the handles over the elements and back to the band.
    QTest::keyClick(d.PanelCelda, Qt::Key_Tab);
    EXPECT_EQ(d.SizeControl1->Objetivo(), d.Elementos[0]);
    EXPECT_TRUE(d.BBorrar->isEnabled());
    QTest::keyClick(d.PanelCelda, Qt::Key_Tab);
    EXPECT_EQ(d.SizeControl1->Objetivo(), d.Elementos[1]);
    QTest::keyClick(d.PanelCelda, Qt::Key_Tab);
    EXPECT_EQ(d.SizeControl1->Objetivo(), d.PanelCelda);

    // The font of an element from the combos.
    QTest::mousePress(e, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(e, Qt::LeftButton, {}, QPoint(5, 5));
    d.FontSizeCombo->setEditText(QStringLiteral("14"));
    EXPECT_EQ(e->font().pointSize(), 14);
    d.FontSizeCombo->setEditText(QStringLiteral("x"));
    EXPECT_EQ(e->font().pointSize(), 14);

    d.BOKClick();
    EXPECT_EQ(c.Rec.AnchoCelda, 176);
    EXPECT_EQ(c.Rec.AltoCelda, 48);
    const std::int32_t esperado[4] = {16, 8, 64, 24};
    EXPECT_TRUE(std::equal(esperado, esperado + 4, c.Rec.RectCelda[0]));
    EXPECT_EQ(c.Fuentes[0].Tamano, 14);
}

TEST_F(ConfCeldaDialogo, TheDefaultModelsOfEachView)
{
    NHoras = 6;
    ConfigPorDefecto();
    struct Caso
    {
        int vista;
        bool grande;
        const char *cods[3];
        int rect2[4];
        int ancho;
    };
    const Caso casos[] = {
        {kVistaGrup, false, {"As4", "Pr4", "."}, {0, 0, 0, 0}, 92},
        {kVistaGrupos, false, {"As4", "Pr4", "."}, {0, 0, 0, 0}, 92},
        {kVistaProfes, false, {"As4", ".", "Gr"}, {48, 4, 88, 20}, 92},
        {kVistaAulas, false, {"As4", "Pr4", "Gr"}, {92, 4, 132, 20}, 136},
        {kVistaGrupos, true, {"As4", "Pr4", "."}, {0, 0, 0, 0}, 172},
        {kVistaProf, true, {"As4", ".", "Gr"}, {88, 4, 168, 20}, 172},
        {kVistaAula, true, {"As4", "Pr4", "Gr"}, {172, 4, 252, 20}, 256},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(testing::Message() << "view " << k.vista << (k.grande ? " large" : " small"));
        ConfCelda *const vistas[] = {nullptr,          &ConfCeldaProfe,  &ConfCeldaGrupo, &ConfCeldaAula,
                                     &ConfCeldaProfes, &ConfCeldaGrupos, &ConfCeldaAulas};
        ConfCelda *c = vistas[k.vista];
        c->Rec.NLineas = 5;
        PonCod(*c, 7, "NAI");
        TFormConfCelda d(nullptr, c, k.vista);
        k.grande ? d.BDefecto2Click() : d.BDefectoClick();
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(Codigo(*c, j), QString::fromLatin1(k.cods[j]));
        EXPECT_TRUE(std::equal(k.rect2, k.rect2 + 4, c->Rec.RectCelda[2]));
        EXPECT_EQ(c->Rec.AnchoCelda, k.ancho);
        EXPECT_EQ(Codigo(*c, 7), QStringLiteral("."));
        // The controls show what the defaults gave, so that OK keeps it.
        EXPECT_EQ(d.SpinNLin->value(), 2);
        EXPECT_TRUE(d.Elementos[7]->isHidden());
        d.BOKClick();
        EXPECT_EQ(c->Rec.NLineas, 2);
        EXPECT_EQ(c->Rec.AnchoCelda, k.ancho);
    }
}

TEST_F(ConfCeldaDialogo, CaptionAndBoxesByView)
{
    NHoras = 6;
    ConfigPorDefecto();
    ConfCeldaProfes.Rec.OcultarColumnaHoras = 1;
    ConfCeldaProfes.Rec.Borrador = 1;
    {
        TFormConfCelda d(nullptr, &ConfCeldaProfes, kVistaProfes);
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Configuración de celda de Profesores"));
        EXPECT_TRUE(d.CBOcultarColumnaHoras->isHidden());
        EXPECT_FALSE(d.CBAcumularGrupos->isHidden());
        EXPECT_TRUE(d.CBBorrador->isHidden());
        d.BOKClick();
    }
    // Hidden boxes carry their bytes through.
    EXPECT_EQ(ConfCeldaProfes.Rec.OcultarColumnaHoras, 1);
    EXPECT_EQ(ConfCeldaProfes.Rec.Borrador, 1);
    TFormConfCelda d(nullptr, &ConfCeldaAula, kVistaAula);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Configuración de celda de Aula"));
    EXPECT_TRUE(d.CBAcumularGrupos->isHidden());
    EXPECT_FALSE(d.CBOcultarColumnaHoras->isHidden());
}

// The school: the teacher view's layout edited from the solution window
// gets three lines and the room of each session; the grid is laid out
// again and draws the rooms; the data set's configuration keeps the layout.
TEST_F(ConfCeldaDialogo, ALayoutEditedOnTheSchoolIsDrawnAndKept)
{
    Escuela(escuela::Perfil::Escuela, 2);
    Abre(); // docked in the fake main window, which is not shown
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    m->resize(1400, 900);
    m->show();
    QApplication::processEvents();
    ASSERT_EQ(m->TipoVista, kVistaProf);
    m->PopupMenuSolPopup();
    ASSERT_TRUE(m->MConfigurarcelda->isEnabled());

    RespuestaModal r([](QWidget *w) {
        auto *d = qobject_cast<TFormConfCelda *>(w);
        ASSERT_TRUE(d);
        d->SpinNLin->setValue(3);
        // The band made wider, as its handles do, for the room beside the group.
        d->PanelCelda->resize(136, 24);
        d->BElemento[13]->click();
        QTest::mousePress(d->PanelCelda, Qt::LeftButton, {}, QPoint(92, 4));
        GuardaCaptura(d, QStringLiteral("confcelda_profesor"));
        d->BOK->click();
    });
    m->MConfigurarcelda->trigger();
    ASSERT_TRUE(r.Hecha());
    EXPECT_EQ(Codigo(ConfCeldaProfe, 1), QStringLiteral("Au4"));
    RejillaHorario *g = m->RejillaActual;
    EXPECT_EQ(g->AltoFila(1), ConfCeldaProfe.Rec.AltoCelda * 3 * (MediasHoras + 1));
    EXPECT_EQ(g->AnchoColumna(1), 136 + 20);
    // A teacher whose sessions have rooms.
    m->wwDBNavigatorProf->Pulsa(kNavAvanzar10);

    LienzoGrabador l;
    g->PintaHorario(l, g->AreaVisible());
    int vistas = 0;
    for (int f = 1; f < g->NumFilas(); ++f)
        for (int col = 1; col < g->NumColumnas(); ++col) {
            const QRect rc = g->RectCelda(col, f);
            if (rc.height() < g->AltoFila(f)) continue;
            const int celda = (col - 1) * NHoras * 2 + (ConfCeldaProfe.Rec.HoraDesde + f - 2) * 2;
            const int s = Ocupacion(ListaProf, m->RecursoActual)[celda];
            if (s < 0 || Pila[s].Inicio != celda) continue;
            const int a = AulaSesion(Pila[s]);
            if (a < 0 || !ListaAula[a].ABREV[0]) continue;
            QStringList textos;
            for (const LienzoGrabador::Trazo &x : l.Dentro(rc))
                if (x.tipo == LienzoGrabador::Trazo::Tipo::Texto) textos << x.texto;
            EXPECT_TRUE(textos.contains(plat::DesdeAnsi(ListaAula[a].ABREV)))
                << textos.join('|').toStdString();
            ++vistas;
        }
    EXPECT_GT(vistas, 3) << g->NumFilas() << "x" << g->NumColumnas() << " " << g->AltoFila(1) << " "
                         << g->RectCelda(1, 1).height() << " resource " << m->RecursoActual;
    GuardaCaptura(m, QStringLiteral("confcelda_rejilla"));

    // Written with the data set's configuration and read back.
    const QByteArray cfg = DatosConfig(2);
    ConfigPorDefecto();
    ASSERT_NE(Codigo(ConfCeldaProfe, 1), QStringLiteral("Au4"));
    ASSERT_TRUE(LeeDatosConfig(cfg, 2));
    EXPECT_EQ(Codigo(ConfCeldaProfe, 1), QStringLiteral("Au4"));
    EXPECT_EQ(ConfCeldaProfe.Rec.NLineas, 3);
    EXPECT_EQ(ConfCeldaProfe.Rec.RectCelda[1][0], 92);
    EXPECT_EQ(ConfCeldaProfe.Rec.AnchoCelda, 136);
}

} // namespace
