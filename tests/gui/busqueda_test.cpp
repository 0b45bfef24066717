// The lookup combo and its list, the search dialog, the navigator and the
// filter dialog, over a small teachers' table.

#include "ui/busqueda.h"
#include "ui/combobusqueda.h"
#include "ui/dialogolista.h"
#include "ui/filtro.h"
#include "ui/navegador.h"
#include "ui/rejilladatos.h"

#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"
#include "support/carpeta_programa.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace plat;

namespace {

// Fixture with one "prof" table reached through the alias "Zelvar". It holds six teachers and is
// indexed by N and by ABREV. Two separate cursors are opened on it: lista, which list dialogs and
// shadow searches move, and profes, the main cursor. Moving one never moves the other.
class BusquedaPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The alias must point at the program folder before CreaTabla or any Tabla opens, since
        // each names the table through it. TearDown removes it again.
        FijaAlias("Zelvar", carpeta.Ruta());
        CreaTabla("Zelvar", "prof",
                  {CampoEnteroCorto("N"), CampoTexto("ABREV", 10), CampoTexto("NOMBRE", 40),
                   CampoTexto("DEPART", 20), CampoEnteroCorto("MAXHDIA")},
                  {Indice("N"), Indice("ABREV")});
        // N follows this order, so N order here is also ABREV order: P001, P002, P010, P011, Q001,
        // R100. Name order differs: Ana, Elena, Luis, Mario, Marta, Pedro. Departments pair up
        // Lengua (P001, Q001) and Matemáticas (P002, P010); P011 and R100 each have their own. The
        // filter tests below rely on these values.
        const struct
        {
            const char *abrev, *nombre, *depart;
            int max;
        } filas[] = {{"P001", "Ana Ruiz", "Lengua", 5},       {"P002", "Luis Marín", "Matemáticas", 6},
                     {"P010", "Marta Gil", "Matemáticas", 4}, {"P011", "Pedro Sanz", "Música", 6},
                     {"Q001", "Elena Vidal", "Lengua", 5},    {"R100", "Mario Pons", "Física", 3}};
        Tabla t("Zelvar", "prof");
        t.Open();
        int n = 0;
        for (const auto &f : filas) {
            t.Append();
            // The pre-increment numbers the rows 1 to 6, so row N=1 is P001.
            t.FieldByName("N").SetAsInteger(++n);
            t.FieldByName("ABREV").SetAsString(f.abrev);
            t.FieldByName("NOMBRE").SetAsString(QString::fromUtf8(f.nombre));
            t.FieldByName("DEPART").SetAsString(QString::fromUtf8(f.depart));
            t.FieldByName("MAXHDIA").SetAsInteger(f.max);
            t.Post();
        }
        // Both cursors start on the first row in N order (P001), and every test relies on that
        // starting point.
        lista.SetIndexName("N");
        lista.Open();
        profes.SetIndexName("N");
        profes.Open();
    }
    void TearDown() override { QuitaAlias("Zelvar"); }
    // Walks the cursor from First to Eof, so only rows that pass its current filters are
    // collected. It then returns to the first row, leaving the cursor where the next check expects
    // it.
    static QStringList Columna(Tabla &t, const char *campo)
    {
        QStringList v;
        for (t.First(); !t.Eof(); t.Next())
            v << t.FieldByName(campo).AsString();
        t.First();
        return v;
    }

    CarpetaPrograma carpeta;
    Tabla lista{"Zelvar", "prof"}, profes{"Zelvar", "prof"};
};

} // namespace

TEST_F(BusquedaPrueba, TheLookupListSearchesIncrementallyByTheChosenField)
{
    QWidget ventana;
    auto *c = new ComboBusqueda(&ventana);
    c->setObjectName("wwDBLookupComboDlgProfes");
    c->PonTablaLista(&lista);
    c->PonCampoBusqueda("ABREV");
    c->PonColumnas({{"ABREV", "Abrev", 8}, {"NOMBRE", "Nombre", 24}});
    c->PonTituloLista("Lista de profesores");
    QStringList eventos;
    c->OnDropDown = [&] { eventos << "DropDown"; };
    c->OnChange = [&] { eventos << "Change:" + c->Texto(); };
    ventana.show();
    // Parks the list cursor on R100, away from the typed text, so the next check shows that
    // opening the list repositions it.
    lista.Last();

    // Typed text is kept, and the list opens where it would stand.
    c->Linea()->setFocus();
    QTest::keyClicks(c->Linea(), "p01");
    // OnChange fires once per keystroke and reports the text as typed, lower case kept.
    EXPECT_EQ(eventos, QStringList({"Change:p", "Change:p0", "Change:p01"}));
    eventos.clear();
    {
        // Runs inside the modal list dialog. Opening it placed the cursor at the first ABREV at or
        // after "p01", ignoring case, which is P010.
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<DialogoLista *>(m);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), "Lista de profesores");
            EXPECT_EQ(lista.FieldByName("ABREV").AsString(), "P010");
            // Typing moves to the first row at or after the text.
            QTest::keyClicks(d->LineaBusqueda(), "Q");
            EXPECT_EQ(lista.FieldByName("ABREV").AsString(), "Q001");
            // Search by name: the list is in name order while open.
            d->BuscarPor()->setCurrentIndex(1);
            EXPECT_EQ(d->CampoBusqueda(), "NOMBRE");
            QTest::keyClicks(d->LineaBusqueda(), "mar");
            EXPECT_EQ(lista.FieldByName("NOMBRE").AsString(), "Mario Pons");
            QTest::keyClicks(d->LineaBusqueda(), "t");
            EXPECT_EQ(lista.FieldByName("NOMBRE").AsString(), "Marta Gil");
            GuardaCaptura(d, "lista_profesores");
            // Down moves to the next row in name order, Pedro Sanz. Return accepts that row, and
            // the combo shows its ABREV, P011.
            QTest::keyClick(d->LineaBusqueda(), Qt::Key_Down);
            EXPECT_EQ(lista.FieldByName("NOMBRE").AsString(), "Pedro Sanz");
            QTest::keyClick(d->LineaBusqueda(), Qt::Key_Return);
        });
        // AbreLista returns true only when the dialog is accepted. OnDropDown runs before the
        // dialog opens and OnChange after the choice, hence that order in eventos.
        EXPECT_TRUE(c->AbreLista());
    }
    EXPECT_EQ(c->Texto(), "P011");
    EXPECT_EQ(eventos, QStringList({"DropDown", "Change:P011"}));
    // The list cursor keeps the chosen row in its own order again.
    EXPECT_EQ(lista.IndexName(), "N");
    EXPECT_EQ(lista.FieldByName("ABREV").AsString(), "P011");

    // Cancel changes nothing; the list table may change at run time.
    eventos.clear();
    // A second cursor filtered to Lengua keeps two rows, P001 and Q001. Swapping it in from
    // OnDropDown shows that the dialog builds its grid from whatever list table is set when it
    // opens.
    Tabla otra("Zelvar", "prof");
    otra.SetFilter(Condicion::Igual("DEPART", "Lengua"));
    otra.SetFiltered(true);
    otra.Open();
    c->OnDropDown = [&] { c->PonTablaLista(&otra); };
    {
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<DialogoLista *>(m);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->Rejilla()->model()->rowCount(), 2);
            d->reject();
        });
        // Rejecting returns false, keeps the text and fires no OnChange. The replaced OnDropDown
        // no longer logs, so eventos stays empty.
        EXPECT_FALSE(c->AbreLista());
    }
    EXPECT_EQ(c->Texto(), "P011");
    EXPECT_TRUE(eventos.isEmpty());
}

TEST_F(BusquedaPrueba, TheLookupComboEditsAGridCellAndABoundField)
{
    QWidget ventana;
    ventana.resize(500, 240);
    auto *c = new ComboBusqueda(&ventana);
    c->PonTablaLista(&lista);
    c->PonCampoBusqueda("ABREV");
    // Hidden until the grid borrows it as the cell editor for ABREV.
    c->hide();
    Tabla entradas("Zelvar", "prof");
    entradas.SetIndexName("N");
    entradas.Open();
    auto *g = new RejillaDatos(&ventana);
    g->setGeometry(ventana.rect());
    g->PonTabla(&entradas);
    g->FijaColumnas({{"N"}, {"ABREV", "Prof.", 10}, {"NOMBRE"}});
    g->PonEditor("ABREV", c);
    int entra = 0;
    c->OnEnter = [&] { ++entra; };
    ventana.show();
    Activa(&ventana);
    g->setFocus();
    ASSERT_TRUE(g->PonCampoActual("ABREV"));
    // F2 on the ABREV column starts editing. The grid reparents the combo into its viewport and
    // loads the current row's value (P001, row N=1). It also fires OnEnter once.
    QTest::keyClick(g, Qt::Key_F2);
    EXPECT_EQ(c->parentWidget(), g->viewport());
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->Texto(), "P001");
    EXPECT_EQ(entra, 1);
    // Chosen from the list while editing: the cell takes it.
    {
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<DialogoLista *>(m);
            ASSERT_TRUE(d);
            // "R" moves the list cursor to R100, the only ABREV starting with R. Accepting copies
            // it into the combo text.
            QTest::keyClicks(d->LineaBusqueda(), "R");
            d->accept();
        });
        EXPECT_TRUE(c->AbreLista());
    }
    EXPECT_TRUE(c->isVisible()); // still editing: the list did not end it
    // Return commits the cell. R100 is written to entradas' current row, the editor is hidden, and
    // it goes back to its own window.
    QTest::keyClick(c->Linea(), Qt::Key_Return);
    EXPECT_EQ(entradas.FieldByName("ABREV").AsString(), "R100");
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->parentWidget(), &ventana); // back with its window

    // Standing alone, bound to a field: shows the row's, writes the user's.
    g->PonTabla(nullptr);
    ComboBusqueda solo(&ventana);
    // A bound combo's text follows the cursor's current row. Row 1 gives Lengua, and after Next,
    // row 2 gives Matemáticas.
    solo.EnlazaCampo(&profes, "DEPART");
    EXPECT_EQ(solo.Texto(), "Lengua");
    profes.Next();
    EXPECT_EQ(solo.Texto(), QString::fromUtf8("Matemáticas"));
    solo.show();
    solo.Linea()->setFocus();
    // Selecting first makes the typed text replace the field value instead of appending to it.
    solo.Linea()->selectAll();
    QTest::keyClicks(solo.Linea(), "Dibujo");
    // Return writes the typed text into the bound field. That leaves profes in edit state, so the
    // test posts it itself.
    QTest::keyClick(solo.Linea(), Qt::Key_Return);
    EXPECT_EQ(profes.State(), EstadoTabla::Edicion);
    EXPECT_EQ(profes.FieldByName("DEPART").AsString(), "Dibujo");
    profes.Post();
}

// The dialog moves the main cursor, profes, but searches on the shadow cursor, lista. Only an
// accepted choice reaches profes.
TEST_F(BusquedaPrueba, TheSearchDialogMovesTheMainCursorByKey)
{
    DialogoBusqueda b;
    b.PonTabla(&profes);
    b.PonTablaSombra(&lista);
    b.PonCampo("ABREV");
    b.PonColumnas({{"ABREV", "Abrev", 8}, {"NOMBRE", "Nombre", 24}});
    b.PonTitulo("Buscar profesor");
    // Moving profes to P002 shows that the shadow cursor opens on the main cursor's row.
    profes.Next();
    {
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<DialogoLista *>(m);
            ASSERT_TRUE(d);
            EXPECT_EQ(lista.FieldByName("ABREV").AsString(), "P002"); // opens at the main row
            QTest::keyClicks(d->LineaBusqueda(), "P011");
            EXPECT_EQ(profes.FieldByName("ABREV").AsString(), "P002"); // the main cursor waits
            d->accept();
        });
        EXPECT_TRUE(b.Ejecuta(nullptr));
    }
    EXPECT_EQ(profes.FieldByName("ABREV").AsString(), "P011");
    // Cancel leaves it; a key no row holds leaves it too.
    {
        // Rejecting returns false and profes stays on P011.
        RespuestaModal r([](QWidget *m) { static_cast<QDialog *>(m)->reject(); });
        EXPECT_FALSE(b.Ejecuta(nullptr));
    }
    EXPECT_FALSE(b.Localiza("ZZZ"));
    EXPECT_EQ(profes.FieldByName("ABREV").AsString(), "P011");
    // profes is ordered by ABREV here before Localiza looks up Q001, and a hit moves it there.
    profes.SetIndexName("ABREV");
    EXPECT_TRUE(b.Localiza("Q001"));
    EXPECT_EQ(profes.FieldByName("NOMBRE").AsString(), "Elena Vidal");
    // Without a shadow it searches a cursor of its own on the same file.
    b.PonTablaSombra(nullptr);
    {
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<DialogoLista *>(m);
            QTest::keyClicks(d->LineaBusqueda(), "R");
            EXPECT_EQ(profes.FieldByName("ABREV").AsString(), "Q001");
            d->accept();
        });
        EXPECT_TRUE(b.Ejecuta(nullptr));
    }
    EXPECT_EQ(profes.FieldByName("ABREV").AsString(), "R100");
}

// Each button is given as a kind plus an optional object name. Only the named ones can be found or
// hidden with BotonLlamado and PonBotonVisible.
TEST_F(BusquedaPrueba, TheNavigatorRunsItsHooksAroundEachButtonAndHidesButtonsByName)
{
    QWidget ventana;
    Navegador n(&ventana, "wwDBNavigator1",
                {{kNavPrimero},
                 {kNavAnterior},
                 {kNavSiguiente},
                 {kNavUltimo},
                 {kNavAvanzar10},
                 {kNavInsertar, "wwDBNavigator1Insert"},
                 {kNavBorrar, "wwDBNavigator1Delete"},
                 {kNavMarcar},
                 {kNavIrAMarca},
                 {kNavBuscar}});
    n.PonTabla(&profes);
    QStringList log;
    // BeforeAction runs before each button's action and can veto it by returning false. Here it
    // vetoes only kNavUltimo. OnClick runs after an action that went ahead.
    n.BeforeAction = [&](int b) {
        log << QString("antes %1 en %2").arg(b).arg(profes.FieldByName("ABREV").AsString());
        return b != kNavUltimo;
    };
    n.OnClick = [&](int b) {
        log << QString("después %1 en %2").arg(b).arg(profes.FieldByName("ABREV").AsString());
    };
    n.BotonDe(kNavSiguiente)->click();
    n.BotonDe(kNavUltimo)->click(); // refused by its handler
    n.BotonLlamado("wwDBNavigator1Insert")->click();
    // The trace reads as follows. Next is logged before on P001 and after on P002. Last is logged
    // only before, so it was refused and stays on P002. Insert is logged after with an empty
    // ABREV, because the new row is blank.
    EXPECT_EQ(log, QStringList({"antes 2 en P001", "después 2 en P002", "antes 3 en P002", "antes 4 en P002",
                                "después 4 en "}));
    EXPECT_EQ(profes.State(), EstadoTabla::Insercion);
    // Discards the blank row that Insert left in insertion state.
    profes.Cancel();
    n.BeforeAction = nullptr;
    n.OnClick = nullptr;
    // Ten at a time stays on the last row; the kept row comes back.
    n.BotonDe(kNavMarcar)->click();
    n.BotonDe(kNavAvanzar10)->click();
    EXPECT_EQ(profes.FieldByName("ABREV").AsString(), "R100");
    n.BotonDe(kNavIrAMarca)->click();
    EXPECT_EQ(profes.FieldByName("ABREV").AsString(), "P002");
    // Delete asks first.
    {
        // Scripts the two confirmation boxes in order. The Cancel answer keeps all 6 rows, and the
        // Ok answer deletes the current row.
        InteraccionGuionada ui;
        ui.EsperaCaja("¿Borrar registro actual?", RespCancelar)
            .EsperaCaja("¿Borrar registro actual?", RespOk);
        n.BotonLlamado("wwDBNavigator1Delete")->click();
        EXPECT_EQ(profes.RecordCount(), 6);
        n.BotonLlamado("wwDBNavigator1Delete")->click();
        EXPECT_EQ(profes.RecordCount(), 5);
    }
    // Hidden by name, as the option that forbids new names does.
    n.PonBotonVisible("wwDBNavigator1Insert", false);
    n.PonBotonVisible("wwDBNavigator1Delete", false);
    // The window must be shown for isVisible to tell the hidden buttons from the rest.
    ventana.show();
    EXPECT_FALSE(n.BotonLlamado("wwDBNavigator1Insert")->isVisible());
    EXPECT_TRUE(n.BotonDe(kNavPrimero)->isVisible());
    EXPECT_EQ(n.BotonDe(kNavSiguiente)->toolTip(), "Siguiente");
    // Search opens the navigator's search dialog.
    DialogoBusqueda b;
    b.PonCampo("ABREV");
    n.PonDialogoBusqueda(&b);
    {
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<DialogoLista *>(m);
            QTest::keyClicks(d->LineaBusqueda(), "Q");
            d->accept();
        });
        n.BotonDe(kNavBuscar)->click();
    }
    EXPECT_EQ(profes.FieldByName("ABREV").AsString(), "Q001");
    GuardaCaptura(&n, "navegador");
}

TEST(CriterioFiltro, ValuesRangesWildcardsAndTheOperatorWords)
{
    using C = CriterioFiltro;
    // Builds a value criterion on field X. By default it matches at the start of the text and
    // ignores case; mayus=true makes case count, so "mat" fails on "MATES".
    auto valor = [](const char *v, C::Coincidencia m = C::Coincidencia::Comienzo, bool mayus = false) {
        C c;
        c.campo = "X";
        c.valor = QString::fromUtf8(v);
        c.coincidencia = m;
        c.mayusculas = mayus;
        return c;
    };
    auto rango = [](const char *d, const char *h) {
        C c;
        c.campo = "X";
        c.tipo = C::Tipo::Rango;
        c.desde = d;
        c.hasta = h;
        return c;
    };
    // Each case pairs a criterion with a field value and the expected verdict. The cases cover
    // exact against prefix against anywhere matching, % as a wildcard, "or"/"and" between words,
    // "null" matching only a null value, a literal dot, and numbers matched through their text. An
    // empty value matches anything.
    const struct
    {
        C criterio;
        QVariant valor;
        bool pasa;
    } casos[] = {
        {valor("mat"), "MATES", true},
        {valor("mat", C::Coincidencia::Exacta), "MATES", false},
        {valor("mates", C::Coincidencia::Exacta), "MATES", true},
        {valor("tes"), "MATES", false},
        {valor("tes", C::Coincidencia::Cualquiera), "MATES", true},
        {valor("m%s", C::Coincidencia::Exacta), "MATES", true},
        {valor("m%x", C::Coincidencia::Exacta), "MATES", false},
        {valor("mat", C::Coincidencia::Comienzo, true), "MATES", false},
        {valor("MAT", C::Coincidencia::Comienzo, true), "MATES", true},
        {valor("len or mat"), "MATES", true},
        {valor("len OR fis"), "MATES", false},
        {valor("m and s", C::Coincidencia::Cualquiera), "MATES", true},
        {valor("m and x", C::Coincidencia::Cualquiera), "MATES", false},
        {valor("null"), QVariant(), true},
        {valor("null"), "A", false},
        {valor("a.b"), "AXB", false}, // the dot is itself
        {valor("2"), 25, true},
        {valor(""), "lo que sea", true},
        {rango("10", "20"), 15, true},
        {rango("10", "20"), 9, false},
        {rango("10", "20"), 100, false}, // numbers as numbers, not as texts
        {rango("", "20"), 3, true},
        {rango("b", "d"), "Casa", true},
        {rango("b", "d"), "Elena", false},
        {rango("1", "2"), QVariant(), false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CumpleCriterio(c.criterio, c.valor), c.pasa)
            << c.criterio.Resumen().toStdString() << " / " << c.valor.toString().toStdString();
    // Resumen writes the match mode with % wildcards: a trailing % for start matching and one on
    // each side for anywhere matching. A range is shown as "from .. to".
    EXPECT_EQ(valor("MAT").Resumen(), "X = MAT%");
    EXPECT_EQ(valor("MAT", C::Coincidencia::Cualquiera).Resumen(), "X = %MAT%");
    EXPECT_EQ(rango("1", "5").Resumen(), "X: 1 .. 5");
}

TEST_F(BusquedaPrueba, TheFilterDialogsCriteriaNarrowTheCursorApartFromItsFilterText)
{
    DialogoFiltro f;
    f.PonTabla(&profes);
    f.PonCampoDefecto("DEPART");
    f.PonTitulo("Filtrar profesores");

    // Through the window: a value for one field, a range for another.
    {
        // Inside the modal filter dialog, the default field DEPART starts selected with start
        // matching. A value is typed for it, then MAXHDIA is switched to a range starting at 5
        // with no upper end. Both criteria survive, and the summary lists one line per field.
        RespuestaModal r([&](QWidget *m) {
            EXPECT_EQ(m->windowTitle(), "Filtrar profesores");
            auto *campos = m->findChild<QListWidget *>("Campos");
            ASSERT_TRUE(campos);
            ASSERT_TRUE(campos->currentItem()) << campos->count();
            EXPECT_EQ(campos->currentItem()->text(), "DEPART");
            EXPECT_TRUE(m->findChild<QRadioButton *>("Comienzo")->isChecked());
            m->findChild<QLineEdit *>("Valor")->setText(QString::fromUtf8("mat or mús"));
            campos->setCurrentItem(campos->findItems("MAXHDIA", Qt::MatchExactly).front());
            m->findChild<QRadioButton *>("PorRango")->setChecked(true);
            m->findChild<QLineEdit *>("Desde")->setText("5");
            m->findChild<QPushButton *>("VerResumen")->click();
            auto *resumen = m->findChild<QListWidget *>("Resumen");
            EXPECT_TRUE(resumen->isVisible());
            ASSERT_EQ(resumen->count(), 2);
            EXPECT_EQ(resumen->item(0)->text(), QString::fromUtf8("DEPART = mat or mús%"));
            EXPECT_EQ(resumen->item(1)->text(), "MAXHDIA: 5 .. ");
            m->resize(640, 440);
            GuardaCaptura(m, "dialogo_filtro");
            static_cast<QDialog *>(m)->accept();
        });
        EXPECT_TRUE(f.Ejecuta(nullptr));
    }
    ASSERT_EQ(f.Criterios().size(), 2u);
    EXPECT_TRUE(profes.HayFiltroFilas());
    // DEPART starting with "mat" or "mús" keeps P002, P010 and P011. MAXHDIA of at least 5 then
    // drops P010, which has 4.
    EXPECT_EQ(Columna(profes, "ABREV"), QStringList({"P002", "P011"}));

    // The filter text narrows further; switched off, the criteria stay.
    profes.SetFilter(Condicion::Igual("MAXHDIA", "6"));
    profes.SetFiltered(true);
    EXPECT_EQ(Columna(profes, "ABREV"), QStringList({"P002", "P011"}));
    profes.SetFilter(Condicion::Igual("ABREV", "P011"));
    EXPECT_EQ(Columna(profes, "ABREV"), QStringList({"P011"}));
    profes.SetFiltered(false);
    EXPECT_EQ(Columna(profes, "ABREV"), QStringList({"P002", "P011"}));

    // Saved, cleared, restored.
    const std::vector<CriterioFiltro> guardados = f.Criterios();
    f.VaciaCriterios();
    f.Aplica();
    EXPECT_FALSE(profes.HayFiltroFilas());
    EXPECT_EQ(profes.RecordCount(), 6);
    f.PonCriterios(guardados);
    f.Aplica();
    EXPECT_EQ(profes.RecordCount(), 2);

    // Cancel changes nothing; ending with no criteria clears them.
    {
        RespuestaModal r([](QWidget *m) {
            // OtraBusqueda clears the criteria only inside the dialog. Rejecting then leaves the
            // dialog object's two criteria as they were.
            m->findChild<QPushButton *>("OtraBusqueda")->click();
            static_cast<QDialog *>(m)->reject();
        });
        EXPECT_FALSE(f.Ejecuta(nullptr));
    }
    EXPECT_EQ(f.Criterios().size(), 2u);
    {
        RespuestaModal r([](QWidget *m) {
            m->findChild<QPushButton *>("OtraBusqueda")->click();
            // With every criterion cleared, VerResumen shows this message box, which the script
            // answers. Accepting then ends with no criteria and removes the row filter.
            InteraccionGuionada ui;
            ui.EsperaCaja("No ha seleccionado ningún criterio de búsqueda", RespOk);
            m->findChild<QPushButton *>("VerResumen")->click();
            static_cast<QDialog *>(m)->accept();
        });
        EXPECT_TRUE(f.Ejecuta(nullptr));
    }
    EXPECT_TRUE(f.Criterios().empty());
    EXPECT_FALSE(profes.HayFiltroFilas());
    EXPECT_EQ(profes.RecordCount(), 6);
}
