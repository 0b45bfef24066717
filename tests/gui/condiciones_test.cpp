// The condition tree of the generation dialog, its weight sets and the
// presets of the generation wizard.
#include "app/arranque.h"
#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/config.h"
#include "core/instalacion.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "dialogs/confgenav2.h"
#include "dialogs/generar.h"
#include "engine/arbolcond.h"
#include "platform/dbf/tabla.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Each test starts from the program's own weight sets and trees, copied into the program folder,
// and a generated small school. The generation settings are global, so they are reset to `Inicial`
// before and after every test so that no test sees another's values.
class Condiciones : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        // The files that come with the program: the weight sets, the trees.
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), QStringLiteral(DARTOMEL_SHARE_DIR)));
        ProgramaAbierto::SetUp();
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        // `Inicial` runs after the program is opened and the school is generated, so whatever
        // those steps set is overwritten with the start values.
        Inicial();
    }
    void TearDown() override
    {
        // The reset comes before the base teardown, so the next test in the process starts from
        // the same globals.
        Inicial();
        ProgramaAbierto::TearDown();
    }

    // The settings a program starts with.
    static void Inicial()
    {
        Potencia = 2;
        NivelPonderMax = NivelPonderMin = NivelAlterMax = NivelAlterMin = 0;
        NivelContigMax = NivelContigMin = NivelPreferMax = NivelPreferMin = 0;
        RespetaProhib = 1;
        ColocaPonderAlta = '?';
        MostrarCambios = 0;
        EdifSoloCortes = 1;
        MinSesProf = 0;
        MinutosSesion = 0;
        SegundosParada = 10;
        Avanzada = 0;
        PesoHuecos = 50;
        PesoProhib = 20;
        PesoPrefer = 10;
        PesoAlter = 50;
        PesoPonder = 5;
    }

    // Writes a tree file into the program folder.
    static void Arbol(const char *nombre, const std::vector<ItemArbolCond> &items)
    {
        // The tree is written with `EscribeArbolCond`, so the dialog reads it as the file for that
        // name. A failed `ASSERT` here only returns from this static helper.
        ASSERT_TRUE(plat::EscribeArchivoSeguro(plat::Une(plat::DirPrograma(), QLatin1String(nombre)),
                                               EscribeArbolCond(items)));
    }

    // Finds a top-level entry (`nivel` 0) by its exact key and steps past it, since a node's
    // children follow it in the vector. With `hijo` -1 it returns the node itself; with `hijo` 3
    // it returns `items[i + 4]`, the fourth child. It returns null when no top-level key matches.
    static ItemArbolCond *Item(std::vector<ItemArbolCond> &items, const char *clave, int hijo = -1)
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].nivel == 0 && items[i].clave == QString::fromUtf8(clave))
                return &items[i + std::size_t(hijo + 1)];
        return nullptr;
    }

    // Returns an empty string when the dialog's tree has no such node; `hijo` is not
    // range-checked.
    static QString Texto(TFormGenerar &d, int nodo, int hijo = -1)
    {
        const QTreeWidgetItem *n = d.NodoArbol(nodo);
        if (!n) return {};
        return hijo < 0 ? n->text(0) : n->child(hijo)->text(0);
    }

    // The table is opened afresh on each call, so the count includes rows the dialog added since
    // the last call.
    static int Filas()
    {
        plat::Tabla t(QStringLiteral("Zelvar"), QStringLiteral("confgen.DBF"));
        t.Open();
        return t.RecordCount();
    }
};

TEST_F(Condiciones, NodesAreFoundByTheirKeysAndCaptionedFromTheLanguageFile)
{
    std::vector<ItemArbolCond> arbol = ArbolCondInicial();
    // Both the text and the key of this node change, yet the expectation below still finds
    // "Preferencias" at `kNodoPreferencias`.
    Item(arbol, "Preferencias")->texto = QStringLiteral("Texto del archivo");
    Item(arbol, "Preferencias")->clave = QStringLiteral("PREFERENCIAS");
    Item(arbol, "Alternancia", 3)->texto = QStringLiteral("Siempre");
    Item(arbol, "Asig. con ponderación alta", 0)->texto = QStringLiteral("Sin regla");
    Item(arbol, "Asig. con ponderación alta", 1)->texto = QStringLiteral("Al principio");
    // The minimum of sessions is missing from this tree.
    arbol.resize(arbol.size() - 3);
    Arbol("nodos1.tvw", arbol);
    // This is set before the dialog is built, so the check after `LeeParametros` shows the setting
    // kept for a node the tree lacks.
    MinSesProf = 1;

    TFormGenerar d;
    // One node fewer than the full count, since the last entries were cut off.
    EXPECT_EQ(d.TreeCondiciones->topLevelItemCount(), kNodosCondicion - 1);
    EXPECT_EQ(Texto(d, kNodoPreferencias), QStringLiteral("Preferencias"));
    EXPECT_EQ(Texto(d, kNodoAlternancia, 3), QStringLiteral("Siempre"));
    EXPECT_EQ(Texto(d, kNodoPonderAlta, 0), QStringLiteral("Sin regla"));
    // The file's "Al principio" is not the caption expected here; the dialog shows "Principio".
    EXPECT_EQ(Texto(d, kNodoPonderAlta, 1), QStringLiteral("Principio"));
    EXPECT_EQ(d.NodoArbol(kNodoMinimoSesiones), nullptr);
    EXPECT_EQ(d.EleccionNodo(kNodoMinimoSesiones), -1);
    d.LeeParametros();
    EXPECT_EQ(MinSesProf, 1) << "a node the tree lacks leaves its setting";
    d.Cierra();
}

TEST_F(Condiciones, TheChoicesCheckedFollowTheLevelsAndGoBackIntoThem)
{
    // The file checks "Obligatoria" for contiguity.
    std::vector<ItemArbolCond> arbol = ArbolCondInicial();
    MarcaArbolCond(arbol, kNodoContiguidad, 2);
    Arbol("nodos1.tvw", arbol);
    // Preferences 1/0 are expected to check choice 1 and alternation 2/2 choice 2.
    // `ColocaPonderAlta` 'A' is expected to check choice 3.
    NivelPreferMax = 1;
    NivelPreferMin = 0;
    NivelAlterMax = 2;
    NivelAlterMin = 2;
    // The pair a moving run reads for "Si" checks nothing: the file's choice stays.
    NivelContigMax = 2;
    NivelContigMin = 1;
    ColocaPonderAlta = 'A';

    TFormGenerar d;
    EXPECT_EQ(d.EleccionNodo(kNodoPreferencias), 1);
    EXPECT_EQ(d.EleccionNodo(kNodoAlternancia), 2);
    EXPECT_EQ(d.EleccionNodo(kNodoContiguidad), 2);
    EXPECT_EQ(d.EleccionNodo(kNodoPonderAlta), 3);
    // The nodes show the icons of their settings.
    EXPECT_EQ(d.NodoArbol(kNodoAlternancia)->data(0, TFormGenerar::RolIcono).toInt(), 2);
    EXPECT_EQ(d.NodoArbol(kNodoAlternancia)->data(0, TFormGenerar::RolIconoSel).toInt(), 4);
    EXPECT_EQ(d.NodoArbol(kNodoPonderAlta)->data(0, TFormGenerar::RolIcono).toInt(), 6);
    // With the pair now 1/1, reloading the tree is expected to check choice 2.
    NivelPreferMin = 1;
    d.CargaArbol();
    EXPECT_EQ(d.EleccionNodo(kNodoPreferencias), 2);
    // "Si" read back gives the levels 1 and 0.
    d.MarcaEleccion(kNodoPreferencias, 1);
    d.LeeParametros();
    EXPECT_EQ(NivelPreferMax, 1);
    EXPECT_EQ(NivelPreferMin, 0);
    // Contiguity read back from the file's choice 2 gives 2/2, replacing the 2/1 pair set before.
    EXPECT_EQ(NivelContigMax, 2);
    EXPECT_EQ(NivelContigMin, 2);
    EXPECT_EQ(ColocaPonderAlta, 'A');
    d.Cierra();
}

TEST_F(Condiciones, WithoutHalfHoursSessionsNeverStartAtTheHalf)
{
    // Without half hours the choice marked below is undone: the setting reads 0 and the node shows
    // choice 0.
    MediasHoras = 0;
    TFormGenerar d;
    d.MarcaEleccion(kNodoMitadHora, 1);
    d.LeeParametros();
    EXPECT_EQ(SesionesEnMitad, 0);
    EXPECT_EQ(d.EleccionNodo(kNodoMitadHora), 0);
    d.Cierra();
}

TEST_F(Condiciones, ACheckedChoiceUnchecksItsSiblingsAndGivesItsIconToTheNode)
{
    TFormGenerar d;
    QTreeWidgetItem *alternancia = d.NodoArbol(kNodoAlternancia);
    ASSERT_TRUE(alternancia);
    // As a click on the check box does.
    alternancia->child(3)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(d.EleccionNodo(kNodoAlternancia), 3);
    EXPECT_EQ(alternancia->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(alternancia->data(0, TFormGenerar::RolIcono).toInt(), 3);
    EXPECT_EQ(alternancia->data(0, TFormGenerar::RolIconoSel).toInt(), 3);
    d.LeeParametros();
    EXPECT_EQ(NivelAlterMax, 3);
    EXPECT_EQ(NivelAlterMin, 3);
    d.Cierra();
}

TEST_F(Condiciones, AdvancedGenerationHasATreeOfItsOwn)
{
    std::vector<ItemArbolCond> simple = ArbolCondInicial(), avanzado = ArbolCondInicial();
    Item(simple, "Alternancia", 3)->texto = QStringLiteral("Absoluta (simple)");
    Item(avanzado, "Alternancia", 3)->texto = QStringLiteral("Absoluta (avanzada)");
    Arbol("nodos1.tvw", simple);
    Arbol("nodos2.tvw", avanzado);
    // With `Avanzada` set, the dialog loads `nodos2.tvw`, the advanced tree. Its tree is expected
    // to be 144 pixels high, against 177 for the simple one.
    Avanzada = 1;
    MostrarCambios = 1;

    TFormGenerar d;
    d.show();
    EXPECT_EQ(Texto(d, kNodoAlternancia, 3), QStringLiteral("Absoluta (avanzada)"));
    EXPECT_EQ(d.TreeCondiciones->height(), 144);
    d.TreeCondiciones->expandAll();
    d.TreeCondiciones->setCurrentItem(d.NodoArbol(kNodoAlternancia));
    GuardaCaptura(&d, QStringLiteral("FormGenerarArbol"));
    // The weight set's description is read whole, though the wizard's long
    // ones are in the table too, and they do not stretch the dialog.
    {
        const QLineEdit *e = d.wwDBEditConfGen;
        EXPECT_EQ(e->text(), QStringLiteral("Configuración inicial (50,20,10,50,5)"));
        // The field must fit the whole description plus an 8-pixel margin.
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 8);
        EXPECT_LE(d.width(), 900);
    }
    // Unchecking it drops the changes and loads the simple tree.
    d.CBGenAvanzada->click();
    EXPECT_EQ(MostrarCambios, 0);
    EXPECT_EQ(Texto(d, kNodoAlternancia, 3), QStringLiteral("Absoluta (simple)"));
    EXPECT_EQ(d.TreeCondiciones->height(), 177);
    EXPECT_FALSE(d.BConfGenAv->isVisible());
    // The changes shown need advanced generation.
    d.MarcaEleccion(kNodoMostrarCambios, 1);
    d.Cierra();
    EXPECT_EQ(MostrarCambios, 1);
    EXPECT_TRUE(d.CBGenAvanzada->isChecked());
    EXPECT_EQ(Avanzada, 1);
}

TEST_F(Condiciones, ADamagedTreeFileIsToldAndTheTreeOfOriginServes)
{
    // The file is not a tree. A box naming it is answered Ok, and the built-in tree with every
    // node is used, prohibitions checked at 1.
    ASSERT_TRUE(plat::EscribeArchivoSeguro(plat::Une(plat::DirPrograma(), QStringLiteral("nodos1.tvw")),
                                           QByteArray("no es un árbol\n")));
    InteraccionGuionada ui;
    ui.EsperaCaja("nodos1.tvw", plat::RespOk);
    TFormGenerar d;
    EXPECT_EQ(d.TreeCondiciones->topLevelItemCount(), kNodosCondicion);
    EXPECT_EQ(d.EleccionNodo(kNodoProhibiciones), 1);
    d.Cierra();
}

TEST_F(Condiciones, TheQuickTestOfTheWizardAddsItsWeightSetOnce)
{
    // A table without the quick test's set.
    {
        plat::Tabla t(QStringLiteral("Zelvar"), QStringLiteral("confgen.DBF"));
        t.Open();
        // `Next` runs only when the row is kept; after `Delete` the loop tests the current row
        // again.
        for (t.First(); !t.Eof();)
            if (t.FieldByName(QStringLiteral("HUECOS")).AsInteger() == 100 &&
                t.FieldByName(QStringLiteral("PROHIB")).AsInteger() == 0)
                t.Delete();
            else
                t.Next();
    }
    const int filas = Filas();
    Avanzada = 1;
    NivelPonderMax = 1;
    TFormGenerar d;
    // The quick-test preset overrides the advanced flag and the weighting level set just above. It
    // adds the 100,0,0,0,0 set it could not find, one row more.
    d.AplicaAsistente({EleccionAsistenteGen::Prueba, false});
    EXPECT_FALSE(d.CBGenAvanzada->isChecked());
    EXPECT_EQ(d.TrackBarPotencia->value(), 2);
    EXPECT_EQ(d.EdTiempoMaxSesion->value(), 1);
    EXPECT_EQ(d.EdTiempoParada->value(), 0);
    EXPECT_EQ(d.EleccionNodo(kNodoMinimoSesiones), 1);
    EXPECT_EQ(d.EleccionNodo(kNodoMostrarCambios), 0);
    EXPECT_EQ(Filas(), filas + 1);
    EXPECT_EQ(d.wwDBEditConfGen->text(), QStringLiteral("Mínimo de huecos (100,0,0,0,0)"));
    d.LeeParametros();
    EXPECT_EQ(Avanzada, 0);
    EXPECT_EQ(Potencia, 2);
    EXPECT_EQ(MinutosSesion, 1);
    EXPECT_EQ(SegundosParada, 0);
    EXPECT_EQ(NivelPonderMax, 0);
    EXPECT_EQ(RespetaProhib, 0);
    EXPECT_EQ(MinSesProf, 1);
    EXPECT_EQ(PesoHuecos, 100);
    EXPECT_EQ(PesoProhib, 0);
    // The second time the set is there.
    d.AplicaAsistente({EleccionAsistenteGen::Prueba, false});
    EXPECT_EQ(Filas(), filas + 1);
    d.Cierra();
}

TEST_F(Condiciones, TheStrongPresetsFindTheirSetsAndShowTheChanges)
{
    const int filas = Filas();
    TFormGenerar d;
    // The strong preset finds its set among the shipped rows, so no row is added, and it turns
    // advanced generation and shown changes on.
    d.AplicaAsistente({EleccionAsistenteGen::Alta, true});
    EXPECT_TRUE(d.CBGenAvanzada->isChecked());
    EXPECT_EQ(d.TrackBarPotencia->value(), 6);
    EXPECT_EQ(d.EdTiempoMaxSesion->value(), 0);
    EXPECT_EQ(d.EleccionNodo(kNodoMostrarCambios), 1);
    EXPECT_EQ(Filas(), filas);
    EXPECT_TRUE(d.wwDBEditConfGen->text().endsWith(QStringLiteral("(100,100,25,100,25)")));
    d.LeeParametros();
    EXPECT_EQ(PesoPrefer, 25);
    EXPECT_EQ(PesoAlter, 100);
    EXPECT_EQ(PesoPonder, 25);
    EXPECT_EQ(MostrarCambios, 1);
    // A second preset replaces the first one's power, weights and shown changes, so
    // `MostrarCambios` falls back to 0.
    d.AplicaAsistente({EleccionAsistenteGen::Media2, false});
    d.LeeParametros();
    EXPECT_EQ(Potencia, 4);
    EXPECT_EQ(PesoProhib, 80);
    EXPECT_EQ(PesoPonder, 50);
    EXPECT_EQ(MostrarCambios, 0);
    d.Cierra();
}

TEST_F(Condiciones, TheWeightSetsDialogOpensOnTheSetInForce)
{
    DataMod->TablaConfGen.Open();
    // The third row: 100, 100, 0, 0, 0.
    PesoHuecos = 100;
    PesoProhib = 100;
    PesoPrefer = PesoAlter = PesoPonder = 0;
    {
        // The dialog moves the table to the row whose five weights equal the globals. The inner
        // scope destroys this dialog before the second one opens.
        TFormConfGenAv2 c;
        EXPECT_EQ(DataMod->TablaConfGen.RecNo(), 3);
        EXPECT_TRUE(
            c.wwDBEdit1->toPlainText().startsWith(QStringLiteral("Mínimo de huecos y prohibiciones")));
        EXPECT_EQ(c.wwDBSpinEdit2->value(), 100);
        EXPECT_EQ(c.wwDBSpinEdit2->maximum(), 100);
    }
    // Weights of no row: the first.
    PesoHuecos = 7;
    TFormConfGenAv2 c;
    EXPECT_EQ(DataMod->TablaConfGen.RecNo(), 1);
    c.show();
    GuardaCaptura(&c, QStringLiteral("FormConfGenAv2"));
}

TEST_F(Condiciones, AWeightSetEditedInItsDialogIsTheRunsSet)
{
    const int filas = Filas();
    InteraccionGuionada ui;
    TFormGenerar d;
    // Advanced generation is checked and the tree reloaded, since the weight-set button is hidden
    // without it.
    d.CBGenAvanzada->setChecked(true);
    d.CargaArbol();
    // This runs on the modal dialog the button opens. It inserts a row, fills its description and
    // two weights, and accepts with OK. A failed `ASSERT` only returns from the lambda.
    RespuestaModal r([](QWidget *m) {
        auto *c = dynamic_cast<TFormConfGenAv2 *>(m);
        ASSERT_TRUE(c);
        c->wwDBNavigator1->findChild<QToolButton *>(QStringLiteral("Insert"))->click();
        c->wwDBEdit1->setPlainText(QStringLiteral("Huecos y alternancia"));
        c->wwDBSpinEdit1->setValue(90);
        c->wwDBSpinEdit4->setValue(60);
        c->BOK->click();
    });
    d.BConfGenAv->click();
    EXPECT_TRUE(r.Hecha());
    // The new row is stored, and its weights become the globals; weights left untouched in the new
    // row read 0.
    EXPECT_EQ(Filas(), filas + 1);
    EXPECT_EQ(PesoHuecos, 90);
    EXPECT_EQ(PesoAlter, 60);
    EXPECT_EQ(PesoProhib, 0);
    EXPECT_EQ(d.wwDBEditConfGen->text(), QStringLiteral("Huecos y alternancia"));
    d.LeeParametros();
    EXPECT_EQ(PesoHuecos, 90);
    d.Cierra();
}

} // namespace
