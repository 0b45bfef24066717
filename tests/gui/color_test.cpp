// The colour picker run from the subject-colour panel: the colours chosen
// reach the subject name's row, its record and the panel's sample, and the
// painted timetable shows them; Cancel, a single click, an empty colour, a
// colour that is no number and an empty table. (dialogos_aceptados_test
// walks the ways of highlighting a colour to the saved file.)

#include "ventana_soluc.h"

#include "dialogs/color.h"
#include "dialogs/colornomasg.h"
#include "engine/sesiones.h"
#include "solution/rejillahorario.h"
#include "support/gui/ventanas.h"
#include "ui/busqueda.h"
#include "ui/colores.h"
#include "ui/lienzo.h"

#include <cstdlib>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using Trazo = LienzoGrabador::Trazo;

class ColorAsig : public VentanaSoluc
{
protected:
    void SetUp() override
    {
        VentanaSoluc::SetUp();
        Base();
        PreparaPila();
        panel = new TFormColorNomAsg(principal->Ventana());
        principal->Acopla(panel, Principal::Panel::Info);
        plat::Tabla &t = modulo->TablaNomAsg;
        if (!t.Active()) t.Open();
        panel->Tabla = &t;
        Fila("MAT");
    }
    void TearDown() override
    {
        delete panel;
        VentanaSoluc::TearDown();
    }

    // The subject name's row made current.
    void Fila(const char *abrev)
    {
        plat::Tabla &t = modulo->TablaNomAsg;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("ABREV").AsString() == QLatin1String(abrev)) return;
        FAIL() << abrev;
    }
    QString Campo(const char *c) { return modulo->TablaNomAsg.FieldByName(c).AsString(); }
    static void DobleClic(ListaColores *l, std::int32_t color)
    {
        const int fila = l->FilaDe(color);
        ASSERT_GE(fila, 0);
        l->scrollToItem(l->item(fila));
        QApplication::processEvents();
        const QPoint p = l->visualItemRect(l->item(fila)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
    }

    TFormColorNomAsg *panel = nullptr;
};

// Red on white, hatched backwards: the row, the record, the sample, and the
// group's timetable painted in colour.
TEST_F(ColorAsig, ASubjectsColourChosenIsSeenInThePaintedTimetable)
{
    const std::int32_t rojo = 0x0000FF;
    // White is kept one step short of the value that means "no colour".
    const std::int32_t blanco = 0xFFFFFE;
    {
        RespuestaModal r([&](QWidget *m) {
            auto *w = qobject_cast<TFormColor *>(m);
            ASSERT_TRUE(w);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Color de la asignatura en el horario"));
            EXPECT_EQ(w->ComboBoxEstilo->count(), 8);
            EXPECT_EQ(w->ComboBoxEstilo->itemText(5), QStringLiteral("Diagonal inversa"));
            // Both lists: the sixteen named colours, then the program's own
            // "0" (white) to "25", and nothing after them.
            for (const ListaColores *l : {w->fcColorListFondo, w->fcColorListLetra}) {
                ASSERT_EQ(l->count(), 16 + 26);
                EXPECT_EQ(l->item(0)->text(), QStringLiteral("Negro"));
                EXPECT_EQ(l->item(15)->text(), QStringLiteral("Blanco"));
                for (int i = 0; i < 26; ++i)
                    EXPECT_EQ(l->item(16 + i)->text(), QString::number(i));
            }
            DobleClic(w->fcColorListFondo, rojo);
            DobleClic(w->fcColorListLetra, blanco);

            w->ComboBoxEstilo->setCurrentIndex(5);
            emit w->ComboBoxEstilo->activated(5);
            EXPECT_EQ(w->ShapeMuestra->Color, rojo);
            EXPECT_EQ(w->ShapeMuestra->Estilo, 5);
            EXPECT_EQ(w->ShapeMuestraSolido->Estilo, 0) << "the solid sample stays solid";
            EXPECT_EQ(ColorTexto(w->LabelMuestra), blanco);
            // White on the hatched sample stands on white paper: it is drawn
            // outlined there, and plain on the solid red.
            auto *hatched = qobject_cast<EtiquetaMuestra *>(w->LabelMuestra);
            ASSERT_TRUE(hatched);
            EXPECT_TRUE(hatched->Contorneada());
            w->ComboBoxEstilo->setCurrentIndex(0);
            emit w->ComboBoxEstilo->activated(0);
            EXPECT_FALSE(hatched->Contorneada()) << "solid red under it";
            w->ComboBoxEstilo->setCurrentIndex(5);
            emit w->ComboBoxEstilo->activated(5);
            w->adjustSize();
            GuardaCaptura(w, QStringLiteral("color_asignatura"));
            {
                // The outline is grey; the hatching red, the paper white.
                const QLabel *l = w->LabelMuestra;
                const QImage img = w->grab(QRect(l->mapTo(w, QPoint(0, 0)), l->size())).toImage();
                int grises = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x) {
                        const QRgb c = img.pixel(x, y);
                        grises += std::abs(qRed(c) - qGreen(c)) < 16 && std::abs(qGreen(c) - qBlue(c)) < 16 &&
                                  qGray(c) < 200;
                    }
                EXPECT_GT(grises, 20) << "the white text is seen on the hatched sample";
            }
            w->BOK->click();
        });
        panel->BColorAsig->click();
    }
    EXPECT_EQ(Campo("COLORFONDO"), QString::number(rojo));
    EXPECT_EQ(Campo("ESTILOFOND"), QStringLiteral("5"));
    EXPECT_EQ(Campo("COLORFUENT"), QString::number(blanco));
    EXPECT_EQ(ListaNomAsg[0].COLORFONDO, rojo);
    EXPECT_EQ(ListaNomAsg[0].ESTILOFOND, 5);
    EXPECT_EQ(ListaNomAsg[0].COLORFUENT, blanco);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(panel->ShapeMuestraSolido->Color, rojo);
    EXPECT_EQ(panel->ShapeMuestra->Estilo, 5);
    EXPECT_EQ(ColorTexto(panel->LabelMuestraSolido), blanco);
    // The panel's hatched sample lies on its solid one: the hatching still
    // shows, red lines on white as printed.
    {
        panel->resize(300, 200);
        panel->show();
        QApplication::processEvents();
        const QWidget *s = panel->ShapeMuestra;
        const QImage img = panel->grab(QRect(s->mapTo(panel, QPoint(0, 0)), s->size())).toImage();
        int blancos = 0, rojos = 0;
        for (int y = 2; y < img.height() - 2; ++y)
            for (int x = 2; x < img.width() - 2; ++x) {
                const QRgb c = img.pixel(x, y) & 0xFFFFFF;
                blancos += c == 0xFFFFFF;
                rojos += c == 0xFF0000;
            }
        GuardaCaptura(panel, QStringLiteral("color_panel"));
        // Without the white under it the hatching would be all red.
        EXPECT_GT(blancos, rojos / 4) << rojos;
        EXPECT_GT(rojos, 0);
    }

    // MAT of 1A on Monday at 1, in the group's timetable in colour.
    const int mat = SesionDe(0);
    ASSERT_GE(mat, 0);
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    Abre();
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    m->show();
    Elige(m->TabGrupo);
    ASSERT_TRUE(m->wwSearchDialogGrup->Localiza(QStringLiteral("1A")));
    QApplication::processEvents();
    ConfCeldaGrupo.Rec.Color = 1;
    LienzoGrabador l;
    m->RejillaActual->PintaHorario(l, m->RejillaActual->AreaVisible());
    ConfCeldaGrupo.Rec.Color = 0;
    const QRect celda = m->RejillaActual->RectCelda(1, 1);
    bool fondo = false, texto = false;
    for (const Trazo &x : l.Dentro(celda)) {
        fondo = fondo || (x.tipo == Trazo::Tipo::Texto && x.brocha.color == QColor(255, 0, 0));
        texto = texto || (x.tipo == Trazo::Tipo::Texto && x.texto == QLatin1String("MAT") &&
                          x.colorFuente == ColorWindows(blanco));
    }
    EXPECT_TRUE(fondo);
    EXPECT_TRUE(texto);
}

// The picker opens on the row's colours (black for an empty one); Cancel
// writes nothing; a single click chooses the colour OK writes.
TEST_F(ColorAsig, CancelWritesNothingAndASingleClickChooses)
{
    panel->MuestraColores({0x0000FF, 0, 0x0000FF});
    modulo->TablaNomAsg.Edit();
    modulo->TablaNomAsg.FieldByName("COLORFONDO").SetAsString(QString());
    modulo->TablaNomAsg.FieldByName("COLORFUENT").SetAsString(QStringLiteral("65280"));
    modulo->TablaNomAsg.Post();
    // The panel shows the row's colours, an empty one black: nothing of the
    // row shown before it.
    panel->MuestraFila();
    EXPECT_EQ(panel->ShapeMuestraSolido->Color, 0);
    EXPECT_EQ(ColorTexto(panel->LabelMuestra), 0x00FF00);
    {
        RespuestaModal r([&](QWidget *m) {
            auto *w = qobject_cast<TFormColor *>(m);
            ASSERT_TRUE(w);
            EXPECT_EQ(w->ColorFondo, 0);
            EXPECT_EQ(w->ColorFuente, 0x00FF00);
            EXPECT_EQ(w->fcColorListLetra->Seleccionado(), 0x00FF00);
            DobleClic(w->fcColorListFondo, 0xFF0000);
            w->BCancelar->click();
        });
        panel->BColorAsig->click();
    }
    EXPECT_TRUE(Campo("COLORFONDO").isEmpty());
    {
        RespuestaModal r([&](QWidget *m) {
            auto *w = qobject_cast<TFormColor *>(m);
            ASSERT_TRUE(w);
            ListaColores *l = w->fcColorListFondo;
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(3)).center());
            EXPECT_EQ(w->ColorFondo, l->ColorDe(3));
            EXPECT_EQ(w->ShapeMuestraSolido->Color, l->ColorDe(3));
            w->BOK->click();
        });
        panel->BColorAsig->click();
    }
    EXPECT_EQ(Campo("COLORFONDO"), QString::number(0x008080));
    EXPECT_EQ(Campo("COLORFUENT"), QStringLiteral("65280"));
}

// A brush style the row holds that no window has reaches the picker, the row
// and the record as the plain one.
TEST_F(ColorAsig, AStyleNoWindowHasIsThePlainOne)
{
    plat::Tabla &t = modulo->TablaNomAsg;
    t.Edit();
    t.FieldByName("ESTILOFOND").SetAsInteger(99999);
    t.Post();
    ListaNomAsg[0].ESTILOFOND = 3;
    {
        RespuestaModal r([&](QWidget *m) {
            auto *w = qobject_cast<TFormColor *>(m);
            ASSERT_TRUE(w);
            EXPECT_EQ(w->EstiloFondo, 0);
            EXPECT_EQ(w->ComboBoxEstilo->currentIndex(), 0);
            w->BOK->click();
        });
        panel->BColorAsig->click();
    }
    EXPECT_EQ(Campo("ESTILOFOND"), QStringLiteral("0"));
    EXPECT_EQ(ListaNomAsg[0].ESTILOFOND, 0);
}

// A colour that is no whole number is reported and nothing is shown or
// written; an empty table opens nothing.
TEST_F(ColorAsig, BadColourTextAndEmptyTable)
{
    modulo->TablaNomAsg.Edit();
    modulo->TablaNomAsg.FieldByName("COLORFONDO").SetAsString(QStringLiteral("rojo"));
    modulo->TablaNomAsg.Post();
    ui.EsperaCaja(QStringLiteral("'rojo' no es un valor entero válido"), plat::RespOk);
    panel->BColorAsig->click();
    EXPECT_EQ(Campo("COLORFONDO"), QStringLiteral("rojo"));

    modulo->TablaNomAsg.EmptyTable();
    panel->BColorAsig->click(); // no picker: RespuestaModal would be needed
    EXPECT_TRUE(modulo->TablaNomAsg.IsEmpty());
}

// The other colours: the standard dialog sets the background.
TEST_F(ColorAsig, OtherColoursFromTheStandardDialog)
{
    {
        RespuestaModal r([&](QWidget *m) {
            auto *w = qobject_cast<TFormColor *>(m);
            ASSERT_TRUE(w);
            {
                RespuestaModal otro([](QWidget *d) {
                    auto *c = qobject_cast<QColorDialog *>(d);
                    ASSERT_TRUE(c);
                    c->setCurrentColor(QColor(0x12, 0x34, 0x56));
                    c->accept();
                });
                w->BOtrosColores->click();
            }
            EXPECT_EQ(w->ShapeMuestraSolido->Color, 0x563412);
            w->BOK->click();
        });
        panel->BColorAsig->click();
    }
    EXPECT_EQ(ListaNomAsg[0].COLORFONDO, 0x563412);
}

} // namespace
