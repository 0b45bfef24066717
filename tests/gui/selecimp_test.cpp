// The print options of the timetable prints: what each view offers, the
// paper sizes, the page-header designer (placing, deleting, defaults) and
// what OK stores in the view's layout record.

#include "reports/selecimp.h"

#include "core/config.h"
#include "core/modelo.h"
#include "reports/gruporadio.h"
#include "solution/soluc.h"
#include "support/carpeta_programa.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "ui/combobusqueda.h"
#include "ui/controltamano.h"
#include "ui/principal.h"

#include <cstring>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class SelecImp : public ::testing::Test
{
protected:
    void SetUp() override { ConfigPorDefecto(); }
    static QString Codigo(const ConfCelda &c, int i) { return QString::fromLatin1(c.Rec.CodCabecera[i]); }
};

TEST_F(SelecImp, EachViewOffersItsChoices)
{
    struct Caso
    {
        int tipo;
        ConfCelda *conf;
        const char *titulo;
        bool individual, depart;
    } casos[] = {
        {kVistaProf, &ConfCeldaProfe, "Selección de profesores", true, true},
        {kVistaGrup, &ConfCeldaGrupo, "Selección de grupos", true, false},
        {kVistaAula, &ConfCeldaAula, "Selección de horarios de aulas", true, false},
        {kVistaProfes, &ConfCeldaProfes, "Selección de horarios de profesores", false, true},
        {kVistaGrupos, &ConfCeldaGrupos, "Selección de horarios de grupos", false, false},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.tipo);
        TFormSelecImprimir d(nullptr, *k.conf, k.tipo);
        d.show();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(k.titulo));
        EXPECT_EQ(d.CBComentarios->isVisible(), k.individual);
        EXPECT_EQ(d.CBHorActual->isVisible(), k.individual);
        EXPECT_EQ(d.EdDepart->isVisible(), k.depart);
        EXPECT_EQ(d.BNumero->isVisible(), k.individual);
        EXPECT_EQ(d.BTNCG->isVisible(), k.tipo == kVistaGrup);
        EXPECT_EQ(d.BNombre->isVisible(), k.tipo == kVistaProf || k.tipo == kVistaAula);
        EXPECT_EQ(d.BDepartamento->isVisible(), k.tipo == kVistaProf);
        EXPECT_EQ(d.CBTamPapel->currentIndex(), kPapelDefecto);
        // The stored elements show on the sample at their places.
        int visibles = 0;
        for (QLabel *l : d.Etiquetas)
            visibles += l->isVisible();
        EXPECT_EQ(visibles, k.individual ? (k.tipo == kVistaAula ? 7 : 8) : 4);
        EXPECT_EQ(d.Etiquetas[2]->pos(), QPoint(0, 20));
        if (k.tipo == kVistaProf) {
            EXPECT_EQ(d.Etiquetas[2]->text(), "HORARIO - PROFESOR");
            EXPECT_EQ(d.Etiquetas[6]->text(), "Nombre PROFESOR");
            GuardaCaptura(&d, QStringLiteral("selecimp_profesor"));
        }
    }
}

// The translated caption keeps the view's words after it.
TEST_F(SelecImp, TheCaptionFollowsTheLanguageFile)
{
    CarpetaPrograma prog;
    QFile idioma(prog.Ruta("Castellano.IDI"));
    ASSERT_TRUE(idioma.open(QIODevice::WriteOnly));
    idioma.write("[SelecImprimir]\r\nFormSelecImprimir=Opciones\r\nBOK=Aceptar\r\n");
    idioma.close();
    TFormSelecImprimir d(nullptr, ConfCeldaProfes, kVistaProfes);
    TraduceForm(&d);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Opciones de horarios de profesores");
    EXPECT_EQ(d.BOK->text(), "Aceptar");
}

// An upright sheet is taller than wide and a lying one wider than tall on
// every paper, Letter, Legal and Tabloid (which the list names by their
// longer side first) as A4; sizes typed against the orientation chosen
// are stored turned.
TEST_F(SelecImp, PaperSizesFollowTheListAndTheOrientation)
{
    TFormSelecImprimir d(nullptr, ConfCeldaGrupo, kVistaGrup);
    EXPECT_EQ(d.CBTamPapel->count(), 43);
    EXPECT_EQ(d.CBTamPapel->itemText(38), QString::fromUtf8("Cuartilla  160 × 220"));
    const struct
    {
        int papel, orientacion;
        const char *ancho, *alto;
    } casos[] = {{7, 0, "210", "297"},  {7, 1, "297", "210"},  {40, 0, "216", "279"}, {40, 1, "279", "216"},
                 {41, 0, "216", "356"}, {41, 1, "356", "216"}, {42, 0, "279", "432"}, {42, 1, "432", "279"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.papel << " " << c.orientacion);
        d.RGOrienta->SetItemIndex(c.orientacion);
        d.CBTamPapel->setCurrentIndex(c.papel);
        d.CBTamPapelChange();
        EXPECT_EQ(d.EditAncho->text(), c.ancho);
        EXPECT_EQ(d.EditAlto->text(), c.alto);
    }
    // OK stores what the boxes say, colour off in draft; a lying size typed
    // for an upright sheet is stored turned.
    d.RGOrienta->SetItemIndex(0);
    d.CBTamPapel->setCurrentIndex(40);
    d.EditAncho->setText("279");
    d.EditAlto->setText("216");
    d.CBBorrador->setChecked(true);
    d.CBColor->setChecked(true);
    d.EditMargenIzq->setText("15");
    d.EditColumnas->setText("2");
    ASSERT_TRUE(d.BOKClick());
    const ConfCeldaRec &r = ConfCeldaGrupo.Rec;
    EXPECT_EQ(r.Papel, 40);
    EXPECT_EQ(r.Orientacion, 0);
    EXPECT_FLOAT_EQ(r.AnchoPapel, 216);
    EXPECT_FLOAT_EQ(r.AltoPapel, 279);
    EXPECT_FLOAT_EQ(r.MargenIzq, 15);
    EXPECT_EQ(r.Columnas, 2);
    EXPECT_EQ(r.Borrador, 1);
    EXPECT_EQ(r.Color, 0);
}

TEST_F(SelecImp, ANumberThatIsNoneIsToldAndTheRestKept)
{
    CarpetaPrograma prog;
    InteraccionGuionada ui;
    TFormSelecImprimir d(nullptr, ConfCeldaAula, kVistaAula);
    d.EditAncho->setText("300");
    d.EditAlto->setText("abc");
    d.EditMargenSup->setText("20");
    ui.EsperaCaja(QStringLiteral("'abc' no es un número válido."), plat::RespOk);
    EXPECT_FALSE(d.BOKClick());
    EXPECT_FLOAT_EQ(ConfCeldaAula.Rec.AnchoPapel, 300) << "stored before the field that failed";
    EXPECT_FLOAT_EQ(ConfCeldaAula.Rec.AltoPapel, 297);
    EXPECT_FLOAT_EQ(ConfCeldaAula.Rec.MargenSup, 10);
}

// The papers of the list with the default margins: the small ones a
// timetable still fits are taken, upright or lying, in a one-timetable and
// an all-rows view; the smallest leave no room and are refused, the layout
// keeping the paper it had.
TEST_F(SelecImp, SmallPapersAreTakenWhileATimetableFits)
{
    CarpetaPrograma prog;
    const struct
    {
        int papel; // row of the list
        bool cabe;
    } casos[] = {{7, true}, {8, true}, {9, true}, {10, true}, {12, false}, {13, false}, {24, false}};
    for (const auto &[tipo, conf] :
         {std::pair{kVistaGrup, &ConfCeldaGrupo}, std::pair{kVistaAulas, &ConfCeldaAulas}})
        for (const auto &c : casos)
            for (const int orientacion : {0, 1}) {
                SCOPED_TRACE(testing::Message()
                             << tipo << " " << TablaPapeles[c.papel].Nombre << " " << orientacion);
                ConfigPorDefecto();
                TFormSelecImprimir d(nullptr, *conf, tipo);
                d.RGOrienta->SetItemIndex(orientacion);
                d.CBTamPapel->setCurrentIndex(c.papel);
                d.CBTamPapelChange();
                InteraccionGuionada ui;
                if (!c.cabe) ui.EsperaCaja(QStringLiteral("no deja sitio para un horario"), plat::RespOk);
                EXPECT_EQ(d.BOKClick(), c.cabe);
                EXPECT_EQ(conf->Rec.Papel, c.cabe ? c.papel : kPapelDefecto);
            }
}

TEST_F(SelecImp, TheHeaderDesigner)
{
    ConfCelda &c = ConfCeldaProfe;
    TFormSelecImprimir d(nullptr, c, kVistaProf);
    d.show();
    QApplication::processEvents();
    // The first free slot (7: a teacher has no shift, level, course and
    // group) takes the title, placed where the panel is pressed; the next
    // free one (9) the page.
    d.BTitulo->click();
    EXPECT_EQ(d.Elegido(), 7);
    EXPECT_TRUE(d.BTitulo->isChecked());
    EXPECT_FALSE(d.SizeControl1->PonObjetivo(d.PanelCelda)) << "the press places, it selects nothing";
    d.PanelCeldaMouseDown(300, 50);
    EXPECT_EQ(d.Elegido(), -1);
    EXPECT_FALSE(d.BTitulo->isChecked());
    EXPECT_TRUE(d.Etiquetas[7]->isVisible());
    EXPECT_EQ(d.Etiquetas[7]->pos(), QPoint(300, 50));
    EXPECT_EQ(d.Etiquetas[7]->text(), QString::fromUtf8("Título"));
    d.BPagina->click();
    EXPECT_EQ(d.Elegido(), 9);
    d.PanelCeldaMouseDown(400, 60);
    // All ten in use: a button places nothing and is released.
    d.BNumero->click();
    EXPECT_EQ(d.Elegido(), -1);
    EXPECT_FALSE(d.BNumero->isChecked());
    GuardaCaptura(&d, QStringLiteral("selecimp_disenador"));

    // The product name is never selected; the centre is sized only and
    // kept; another element is deleted at once, even if the dialog is
    // then cancelled.
    EXPECT_FALSE(d.SizeControl1->PonObjetivo(d.Etiquetas[0]));
    ASSERT_TRUE(d.SizeControl1->PonObjetivo(d.Etiquetas[1]));
    EXPECT_EQ(d.SizeControl1->Accion, ControlTamano::Modo::SoloTamano);
    EXPECT_FALSE(d.BBorrar->isEnabled());
    ASSERT_TRUE(d.SizeControl1->PonObjetivo(d.Etiquetas[3]));
    EXPECT_TRUE(d.BBorrar->isEnabled());
    d.FontSizeCombo->setCurrentText("14");
    EXPECT_EQ(d.Etiquetas[3]->font().pointSize(), 14);
    d.BBorrar->click();
    EXPECT_FALSE(d.Etiquetas[3]->isVisible());
    EXPECT_EQ(Codigo(c, 3), ".");
    ASSERT_TRUE(d.SizeControl1->PonObjetivo(d.PanelCelda));
    EXPECT_FALSE(d.BFuente->isEnabled());
    d.PanelCelda->resize(720, 100);
    ASSERT_TRUE(d.BOKClick());
    EXPECT_EQ(c.Rec.AnchoCabecera, 720);
    EXPECT_EQ(c.Rec.AltoCabecera, 100);
    EXPECT_EQ(Codigo(c, 7), "Tit");
    EXPECT_EQ(c.Rec.RectCabecera[7][0], 300);
    EXPECT_EQ(c.Rec.RectCabecera[7][1], 50);
    EXPECT_EQ(Codigo(c, 9), "Pag");
    EXPECT_EQ(Codigo(c, 3), ".");
    EXPECT_EQ(c.Fuentes[14].Tamano, c.Fuentes[22].Tamano);
    d.reject();

    // The defaults come back; an unknown code and a panel below 10 pixels.
    std::memcpy(c.Rec.CodCabecera[5], "Zzz", 4);
    c.Rec.AnchoCabecera = 5;
    c.Rec.AltoCabecera = 2;
    TFormSelecImprimir e(nullptr, c, kVistaProf);
    EXPECT_FALSE(e.Etiquetas[5]->isVisible());
    EXPECT_EQ(e.PanelCelda->size(), QSize(650, 80));
    e.BDefecto->click();
    EXPECT_EQ(Codigo(c, 3), "Pag");
    EXPECT_EQ(Codigo(c, 7), ".");
    EXPECT_EQ(c.Rec.AltoCabecera, 80);
    ASSERT_TRUE(e.BOKClick());
    EXPECT_EQ(Codigo(c, 5), "Abr");
    EXPECT_EQ(Codigo(c, 8), "Dep");
}

} // namespace
