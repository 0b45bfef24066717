// The data grid over a table cursor: titles, the current cell and the
// cursor, keys, the key filter, editors, the selection and the colours.

#include "ui/rejilladatos.h"

#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"
#include "support/carpeta_programa.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <tuple>

using namespace plat;

namespace {

class RejillaPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FijaAlias("Zelvar", carpeta.Ruta());
        CreaTabla("Zelvar", "entradas",
                  {CampoEnteroCorto("N"), CampoTexto("ASIG", 10), CampoTexto("NALUM", 4),
                   CampoTexto("SESI", 28), CampoTexto("TIPO", 1), CampoLogico("ACTIV")},
                  {Indice("N")});
        Tabla t("Zelvar", "entradas");
        t.Open();
        const char *asig[] = {"MAT", "LEN", "ING", "FIS", "QUI", "HIS"};
        for (int i = 0; i < 6; ++i) {
            t.Append();
            t.FieldByName("N").SetAsInteger(i + 1);
            t.FieldByName("ASIG").SetAsString(asig[i]);
            t.FieldByName("NALUM").SetAsString(QString::number(20 + i));
            t.Post();
        }
        tabla.SetIndexName("N");
        tabla.Open();
        g.setObjectName("DBGridAsig");
        g.PonTabla(&tabla);
        g.FijaColumnas({{"N", "N", 3},
                        {"ASIG", "Asig.", 10},
                        {"NALUM", "Nº~Alum", 4},
                        {"SESI", "Sesiones", 8},
                        {"TIPO", "Tipo~Hora", 4},
                        {"ACTIV", "Activ.", 4}});
        g.PonColumnasFijas(1);
        g.PonLineasTitulo(2);
        g.resize(560, 260);
        g.show();
        Activa(&g);
        g.setFocus();
    }
    void TearDown() override
    {
        g.PonTabla(nullptr);
        QuitaAlias("Zelvar");
    }
    QPoint Centro(int fila, int columna) { return g.visualRect(g.model()->index(fila, columna)).center(); }
    void Click(int fila, int columna, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(g.viewport(), b, m, Centro(fila, columna));
    }
    QString Valor(const char *campo) { return tabla.FieldByName(campo).AsString(); }
    void ClickFija(int fila)
    {
        auto *v = g.findChild<QTableView *>("ColumnasFijas");
        ASSERT_TRUE(v);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          v->visualRect(g.model()->index(fila, 0)).center());
    }
    // Keys go where the focus is: the grid, or the editor it opened.
    void Teclea(const QString &texto)
    {
        for (QChar c : texto)
            QTest::keyClick(Foco(&g), c.toLatin1());
    }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(Foco(&g), k, m);
    }

    CarpetaPrograma carpeta;
    Tabla tabla{"Zelvar", "entradas"};
    RejillaDatos g;
};

} // namespace

TEST_F(RejillaPrueba, TitlesBreakAtTheTildeAndGiveTheirFieldAndColour)
{
    EXPECT_EQ(g.model()->headerData(2, Qt::Horizontal).toString(), "Nº\nAlum");
    EXPECT_GE(g.horizontalHeader()->height(), 2 * g.fontMetrics().lineSpacing());
    // Widths in characters of the grid's font.
    EXPECT_EQ(g.columnWidth(1), 10 * g.fontMetrics().horizontalAdvance('0') + 8);

    QStringList clicks;
    g.OnTitleButtonClick = [&](const QString &campo) { clicks << campo; };
    g.OnCalcTitleAttributes = [](const QString &campo, QColor &c) {
        if (campo == "ASIG") c = Qt::red;
    };
    QHeaderView *h = g.horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(3) + 5, 5));
    EXPECT_EQ(clicks, QStringList({"SESI"}));
    // The red title: red pixels inside its section, none in the others.
    g.viewport()->update();
    h->viewport()->repaint();
    const QImage img = h->grab().toImage();
    auto rojos = [&](int seccion) {
        int n = 0;
        const int x0 = h->sectionViewportPosition(seccion);
        for (int x = x0; x < x0 + h->sectionSize(seccion); ++x)
            for (int y = 0; y < img.height(); ++y) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++n;
            }
        return n;
    };
    EXPECT_GT(rojos(1), 0);
    EXPECT_EQ(rojos(2), 0);

    // Retitled by field; a field the grid lacks is skipped.
    g.PonTituloColumna("asig", "Asig.~(abr)");
    g.PonTituloColumna("NADA", "x");
    EXPECT_EQ(g.TituloColumna("ASIG"), "Asig.~(abr)");
    g.PonColumnaVisible("TIPO", false);
    EXPECT_FALSE(g.ColumnaVisible("TIPO"));
    EXPECT_FALSE(g.PonCampoActual("TIPO"));
}

TEST_F(RejillaPrueba, TheCurrentCellIsTheCursorsRowAndAFieldByName)
{
    int celdas = 0, filas = 0;
    g.OnCellChanged = [&] { ++celdas; };
    g.OnRowChanged = [&] { ++filas; };
    EXPECT_EQ(g.currentIndex().row(), 0);
    EXPECT_EQ(g.CampoActual(), "ASIG"); // the frozen column takes no cursor
    ASSERT_TRUE(g.PonCampoActual("SESI"));
    EXPECT_EQ(celdas, 1);
    EXPECT_EQ(filas, 0);
    EXPECT_FALSE(g.PonCampoActual("N"));

    // The cursor moved by code: the grid follows.
    tabla.Last();
    EXPECT_EQ(g.currentIndex().row(), 5);
    EXPECT_EQ(g.CampoActual(), "SESI");
    EXPECT_EQ(filas, 1);
    // A click moves the cursor; on the frozen column too, keeping the column.
    Click(2, 1);
    EXPECT_EQ(tabla.FieldByName("N").AsInteger(), 3);
    ClickFija(4);
    EXPECT_EQ(tabla.FieldByName("N").AsInteger(), 5);
    EXPECT_EQ(g.CampoActual(), "ASIG");
    // A right click moves it too, for the popup's commands.
    Click(1, 2, {}, Qt::RightButton);
    EXPECT_EQ(tabla.FieldByName("N").AsInteger(), 2);
    EXPECT_EQ(g.CampoActual(), "NALUM");
}

TEST_F(RejillaPrueba, TypedValuesReachTheRowWhichIsPostedWhenLeft)
{
    QStringList cambios;
    g.OnFieldChanged = [&](Campo &c) { cambios << c.FieldName() + "=" + c.AsString(); };
    ASSERT_TRUE(g.PonCampoActual("SESI"));
    Teclea("111");
    Tecla(Qt::Key_Return);
    // Enter moved to the next column; the row is being edited.
    EXPECT_EQ(g.CampoActual(), "TIPO");
    EXPECT_EQ(tabla.State(), EstadoTabla::Edicion);
    EXPECT_EQ(Valor("SESI"), "111");
    EXPECT_EQ(cambios, QStringList({"SESI=111"}));
    // Enter on the last column goes to the next row's first column, posting.
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(g.currentIndex().row(), 1);
    EXPECT_EQ(g.CampoActual(), "ASIG");
    EXPECT_EQ(tabla.State(), EstadoTabla::Consulta);
    {
        Tabla otra("Zelvar", "entradas");
        otra.SetIndexName("N");
        otra.Open();
        EXPECT_EQ(otra.FieldByName("SESI").AsString(), "111");
    }
    // A row the cursor's handler refuses keeps the grid on it.
    tabla.BeforePost = [](Tabla &) { throw Aborta{}; };
    Teclea("ART");
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Down);
    EXPECT_EQ(g.currentIndex().row(), 1);
    EXPECT_EQ(tabla.State(), EstadoTabla::Edicion);
    // Escape cancels the row's edit.
    tabla.BeforePost = nullptr;
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_EQ(tabla.State(), EstadoTabla::Consulta);
    EXPECT_EQ(Valor("ASIG"), "LEN");
}

// In a grid narrower than its columns, the cell the user stands on, and the
// editor typed into, are never under the frozen column, whichever road took
// the grid there: Enter along a row and on to the next, Left, Shift+Tab, Home, a
// click, a field chosen by name.
TEST_F(RejillaPrueba, TheCurrentCellIsNeverUnderTheFrozenColumn)
{
    g.PonAnchoColumna("SESI", 40); // wider than what shows beside the frozen column
    g.resize(330, 260);
    QApplication::processEvents();
    const auto *fija = g.findChild<QTableView *>("ColumnasFijas");
    ASSERT_TRUE(fija);
    const int tapado = fija->width(), ancho = g.viewport()->width();
    ASSERT_GT(tapado, 0);
    ASSERT_LT(ancho - tapado, g.columnWidth(3));
    auto aLaVista = [&](const QRect &r, const QString &donde) {
        EXPECT_GE(r.left(), tapado) << qPrintable(donde);
        if (r.width() <= ancho - tapado) {
            EXPECT_LE(r.right(), ancho) << qPrintable(donde);
        }
    };
    auto celda = [&](const QString &donde) {
        aLaVista(g.visualRect(g.currentIndex()), donde + " " + g.CampoActual());
    };

    // Typed along the first row with Enter, then on to the next row.
    const QStringList camposFila = {"ASIG", "NALUM", "SESI", "TIPO", "ACTIV"};
    ASSERT_TRUE(g.PonCampoActual("ACTIV"));
    Tecla(Qt::Key_Return);
    for (const QString &campo : camposFila) {
        EXPECT_EQ(g.CampoActual(), campo);
        celda("Enter");
        if (campo != "ACTIV") {
            QTest::keyClick(&g, Qt::Key_F2);
            QWidget *editor = Foco(&g);
            ASSERT_NE(editor, &g) << qPrintable(campo);
            aLaVista(editor->geometry(), "editor " + campo);
            if (campo == "TIPO") GuardaCaptura(&g, QStringLiteral("rejilla_fija_editor"));
        }
        Tecla(Qt::Key_Return);
    }
    EXPECT_EQ(g.currentIndex().row(), 2);
    EXPECT_EQ(g.CampoActual(), "ASIG");

    // Left and Shift+Tab from the last column back to the first; Home; a
    // name; a click.
    for (const auto &[tecla, mods, donde] : {std::tuple{Qt::Key_Left, Qt::NoModifier, "Left"},
                                             std::tuple{Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"}}) {
        ASSERT_TRUE(g.PonCampoActual("ACTIV"));
        celda("by name");
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&g, tecla, mods);
            celda(donde);
        }
        EXPECT_EQ(g.CampoActual(), "ASIG") << donde;
    }
    ASSERT_TRUE(g.PonCampoActual("ACTIV"));
    QTest::keyClick(&g, Qt::Key_Home);
    EXPECT_EQ(g.CampoActual(), "ASIG");
    celda("Home");
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    const int sesi = g.columnViewportPosition(3);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(std::max(sesi, tapado) + 4, Centro(1, 3).y()));
    EXPECT_EQ(g.CampoActual(), "SESI");
    celda("click");
}

TEST_F(RejillaPrueba, InsertAndDeleteKeysFollowTheOptionsAndDeleteAsksFirst)
{
    ASSERT_TRUE(g.PonCampoActual("ASIG"));
    tabla.First();
    tabla.Next();
    // Not allowed: nothing happens.
    g.PonOpcionesTeclas(RejillaDatos::kEnterATab);
    QTest::keyClick(&g, Qt::Key_Insert);
    QTest::keyClick(&g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(tabla.State(), EstadoTabla::Consulta);
    EXPECT_EQ(g.model()->rowCount(), 6);

    g.PonOpcionesTeclas(RejillaDatos::kEnterATab | RejillaDatos::kPermiteInsertar |
                        RejillaDatos::kPermiteBorrar);
    QTest::keyClick(&g, Qt::Key_Insert);
    EXPECT_EQ(tabla.State(), EstadoTabla::Insercion);
    EXPECT_EQ(g.model()->rowCount(), 7);
    EXPECT_EQ(g.currentIndex().row(), 1); // before the row it was on
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_EQ(g.model()->rowCount(), 6);
    EXPECT_EQ(Valor("ASIG"), "LEN") << g.currentIndex().row();

    {
        InteraccionGuionada ui;
        ui.EsperaCaja("¿Borrar registro actual?", RespCancelar)
            .EsperaCaja("¿Borrar registro actual?", RespOk);
        QTest::keyClick(&g, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(g.model()->rowCount(), 6);
        QTest::keyClick(&g, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(g.model()->rowCount(), 5);
    }
    EXPECT_EQ(Valor("ASIG"), "ING");

    // Down on the last row appends one.
    tabla.Last();
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(tabla.State(), EstadoTabla::Insercion);
    EXPECT_EQ(g.currentIndex().row(), 5);
}

// What is typed into a cell reaches its row whichever way the cell is
// left: Down on the last row posts it and goes on to a new row at the end,
// as Tab and Enter past the last cell do (a new row nothing was typed into
// goes no further); a cursor moved, re-sorted or given a new row by the
// window's own commands takes the open cell's text into its row first;
// Escape drops it.
TEST_F(RejillaPrueba, WhatIsTypedReachesItsRowWhicheverWayTheCellIsLeft)
{
    g.PonOpcionesTeclas(RejillaDatos::kEnterATab | RejillaDatos::kPermiteInsertar);
    tabla.OnNewRecord = [](Tabla &t) { t.FieldByName("N").SetAsInteger(t.RecordCount() + 1); };
    // The rows as stored, in their order.
    auto guardados = [](const char *campo) {
        Tabla otra("Zelvar", "entradas");
        otra.SetIndexName("N");
        otra.Open();
        QStringList v;
        for (otra.First(); !otra.Eof(); otra.Next())
            v << otra.FieldByName(campo).AsString();
        return v;
    };

    tabla.Last();
    ASSERT_TRUE(g.PonCampoActual("SESI"));
    Teclea("222");
    Tecla(Qt::Key_Down);
    EXPECT_EQ(guardados("SESI").value(5), "222");
    EXPECT_EQ(g.model()->rowCount(), 7);
    EXPECT_EQ(g.currentIndex().row(), 6) << "on the new row, at the end";
    EXPECT_EQ(tabla.State(), EstadoTabla::Insercion);
    // Nothing typed into it: Down, and Enter past its last cell, stay there.
    Tecla(Qt::Key_Down);
    for (int k = 0; k < 3; ++k)
        Tecla(Qt::Key_Return);
    EXPECT_EQ(g.model()->rowCount(), 7);
    EXPECT_EQ(g.currentIndex().row(), 6);
    EXPECT_EQ(g.CampoActual(), "ACTIV");
    // Typed into, Tab past its last cell posts it and goes on to another,
    // at its first column.
    Click(6, 1);
    Teclea("BIO");
    for (int k = 0; k < 5; ++k)
        Tecla(Qt::Key_Tab);
    EXPECT_EQ(guardados("ASIG"), QStringList({"MAT", "LEN", "ING", "FIS", "QUI", "HIS", "BIO"}));
    EXPECT_EQ(g.currentIndex().row(), 7);
    EXPECT_EQ(g.CampoActual(), "ASIG");
    EXPECT_EQ(tabla.State(), EstadoTabla::Insercion);

    // The cursor moved, re-sorted or given a new row while a cell is open.
    const std::pair<const char *, std::function<void()>> ajenos[] = {
        {"First", [this] { tabla.First(); }},
        {"SetIndexName", [this] { tabla.SetIndexName("N"); }},
        {"Insert", [this] { tabla.Insert(); }},
    };
    int fila = 1;
    for (const auto &[nombre, mueve] : ajenos) {
        SCOPED_TRACE(nombre);
        Click(fila, 2);
        Teclea("4" + QString::number(fila));
        ASSERT_TRUE(g.Editando());
        mueve();
        EXPECT_FALSE(g.Editando());
        EXPECT_EQ(guardados("NALUM").value(fila), "4" + QString::number(fila));
        tabla.Cancel();
        ++fila;
    }
    EXPECT_EQ(guardados("N").size(), 7);

    // Escape takes back what was typed.
    Click(4, 1);
    Teclea("NOP");
    Tecla(Qt::Key_Escape);
    Tecla(Qt::Key_Up);
    EXPECT_EQ(guardados("ASIG").value(4), "QUI");
}

// A row added at the end of a grid scrolled to its last rows: the frozen
// column's cells stay beside their rows.
TEST_F(RejillaPrueba, ANewRowAtTheEndKeepsTheFrozenColumnBesideItsRows)
{
    g.PonOpcionesTeclas(RejillaDatos::kEnterATab | RejillaDatos::kPermiteInsertar);
    g.resize(560, 130);
    QApplication::processEvents();
    const auto *fija = g.findChild<QTableView *>("ColumnasFijas");
    ASSERT_TRUE(fija);
    tabla.Last();
    ASSERT_TRUE(g.PonCampoActual("SESI"));
    Tecla(Qt::Key_Down);
    Teclea("1");
    QApplication::processEvents();
    ASSERT_EQ(g.model()->rowCount(), 7);
    ASSERT_GT(g.verticalScrollBar()->value(), 0);
    for (int f = 0; f < 7; ++f)
        EXPECT_EQ(fija->visualRect(g.model()->index(f, 0)).top(), g.visualRect(g.model()->index(f, 1)).top())
            << "row " << f;
}

TEST_F(RejillaPrueba, TheKeyFilterReplacesOrDropsCharactersBeforeTheEditorSeesThem)
{
    // As the subject-entry grids: digits only in NALUM, '"' as the half sign in SESI.
    g.OnKeyPress = [&](QChar &k) {
        if (k == '\b') return;
        const QString campo = g.CampoActual();
        const bool cifra = k >= '0' && k <= '9';
        if (campo == "NALUM" && !cifra) k = QChar();
        if (campo == "SESI" && k == '"') k = QChar(0xBD);
        if (campo == "SESI" && !cifra && k != '.' && k != QChar(0xBD)) k = QChar();
    };
    ASSERT_TRUE(g.PonCampoActual("NALUM"));
    QTest::keyClick(&g, Qt::Key_A, {}); // dropped: no editor opens
    EXPECT_TRUE(EnFoco(&g));
    Teclea("3x0");
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Valor("NALUM"), "30");
    ASSERT_TRUE(g.PonCampoActual("SESI"));
    Teclea("2\" 1.");
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Valor("SESI"), QString::fromUtf8("2½1."));
}

TEST_F(RejillaPrueba, MaskAndListEditors)
{
    g.PonEditorMascara("NALUM", "#[#][#]");
    g.PonEditorLista("TIPO", {" ", "G", "B"});
    ASSERT_TRUE(g.PonCampoActual("NALUM"));
    Teclea("1a234");
    auto *linea = qobject_cast<QLineEdit *>(Foco(&g));
    ASSERT_TRUE(linea);
    EXPECT_EQ(linea->text(), "123");
    QTest::keyClick(linea, Qt::Key_Return);
    EXPECT_EQ(Valor("NALUM"), "123");

    ASSERT_TRUE(g.PonCampoActual("TIPO"));
    QTest::keyClick(&g, Qt::Key_B);
    auto *lista = qobject_cast<QComboBox *>(Foco(&g));
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->currentText(), "B");
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(Valor("TIPO"), "B");
}

TEST_F(RejillaPrueba, SelectionFollowsTheCtrlAndShiftRules)
{
    g.PonSeleccionMultiple(true);
    auto elegidas = [&] {
        QList<int> v;
        for (std::int64_t r : g.Seleccion())
            v << int(r);
        std::sort(v.begin(), v.end());
        return v;
    };
    Click(1, 1, Qt::ControlModifier);
    Click(3, 1, Qt::ControlModifier);
    EXPECT_EQ(elegidas(), QList<int>({1, 3})); // records counted from 0, as rows here
    Click(1, 1, Qt::ControlModifier);
    EXPECT_EQ(elegidas(), QList<int>({3}));
    // Shift extends from the first chosen row forwards...
    Click(5, 1, Qt::ShiftModifier);
    EXPECT_EQ(elegidas(), QList<int>({3, 4, 5}));
    // ... or from the last chosen row backwards.
    Click(1, 2, Qt::ShiftModifier);
    EXPECT_EQ(elegidas(), QList<int>({1, 2, 3, 4, 5}));
    // Another button leaves it; a plain click empties it.
    Click(0, 1, {}, Qt::RightButton);
    EXPECT_EQ(elegidas().size(), 5);
    Click(0, 1);
    EXPECT_TRUE(g.Seleccion().empty());
    // Shift with nothing chosen chooses nothing.
    Click(4, 1, Qt::ShiftModifier);
    EXPECT_TRUE(g.Seleccion().empty());
    // Without the option the mouse leaves it alone.
    g.PonSeleccionMultiple(false);
    Click(2, 1, Qt::ControlModifier);
    EXPECT_TRUE(g.Seleccion().empty());
    // The selection survives a filter that hides a chosen record.
    g.Selecciona(2);
    g.Selecciona(5);
    tabla.SetFilter(Condicion::Compara("N", Condicion::Op::Mayor, "3")); // hides record 2
    tabla.SetFiltered(true);
    EXPECT_TRUE(g.EstaSeleccionado(2));
    g.OrdenaSeleccion();
    EXPECT_EQ(g.Seleccion(), std::vector<std::int64_t>({5, 2})); // hidden ones last
}

TEST_F(RejillaPrueba, CellColoursComeFromTheHookWithTheSelectionAndTheFocusedCell)
{
    g.PonSeleccionMultiple(true);
    std::vector<CeldaRejilla> vistas;
    g.OnCalcCellColors = [&](const CeldaRejilla &c, ColoresCelda &col) {
        vistas.push_back(c);
        if (c.seleccionada && !c.enfocada && c.campo != "N") {
            col.fondo = QColor(0, 0, 255);
            col.texto = Qt::white;
        }
    };
    Click(2, 1, Qt::ControlModifier);
    Click(0, 1);
    Click(3, 1, Qt::ControlModifier);
    Click(4, 1, Qt::ControlModifier);
    vistas.clear();
    const QImage img = g.viewport()->grab().toImage();
    ASSERT_FALSE(vistas.empty());
    auto pixel = [&](int fila, int col) {
        const QRect r = g.visualRect(g.model()->index(fila, col));
        return img.pixelColor(r.left() + 2, r.top() + 2);
    };
    EXPECT_EQ(pixel(3, 2), QColor(0, 0, 255));
    EXPECT_NE(pixel(4, 1), QColor(0, 0, 255)); // the focused cell keeps its own
    EXPECT_NE(pixel(2, 2), QColor(0, 0, 255));
    bool vioFija = false, vioEnfocada = false;
    for (const CeldaRejilla &c : vistas) {
        if (c.fija) vioFija = c.campo == "N";
        if (c.enfocada) vioEnfocada = c.fila == 4 && c.campo == "ASIG";
    }
    EXPECT_TRUE(vioFija);
    EXPECT_TRUE(vioEnfocada);
}

TEST_F(RejillaPrueba, TheIndicatorButtonSitsInTheCorner)
{
    QToolButton *b = g.BotonIndicador();
    EXPECT_EQ(b->objectName(), "DBGridAsigIButton");
    EXPECT_EQ(b, g.BotonIndicador());
    EXPECT_EQ(b->geometry().size(), QSize(g.verticalHeader()->width(), g.horizontalHeader()->height()));
    int pulsado = 0;
    QObject::connect(b, &QToolButton::clicked, [&] { ++pulsado; });
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(pulsado, 1);
}
