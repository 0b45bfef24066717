/*
 * Checks that ModeloTabla shows a table cursor's records as Qt model rows and columns, writes
 * edits back through that same cursor, and follows changes other cursors make to the file. The
 * fixture builds a three-record Depart table under the Zelvar alias and opens the shared cursor on
 * the DEP index. Each test wraps that cursor in a model, picks its columns with FijaColumnas, then
 * acts on the cursor, the model or a second cursor and checks rows, roles and signals.
 */
#include "ui/modelotabla.h"

#include "platform/dbf/basedatos.h"
#include "support/carpeta_programa.h"
#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>

using namespace plat;

class ModeloTablaPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables below are named through this alias, so it is set first; TearDown removes it
        // again.
        FijaAlias("Zelvar", carpeta.Ruta());
        CreaTabla(
            "Zelvar", "Depart",
            {CampoTexto("DEP", 40), CampoEnteroCorto("NPROFES"), CampoReal("THORAS"), CampoLogico("MARCA")},
            {Indice("DEP")});
        // A separate cursor writes the rows, so tabla opens later on a file that already holds all
        // three.
        Tabla t("Zelvar", "depart");
        t.Open();
        const struct
        {
            const char *dep;
            int profes;
            double horas;
            bool marca;
        } filas[] = {{"Lengua", 4, 72.5, true}, {"Física", 2, 36, false}, {"Música", 1, 18, true}};
        for (const auto &f : filas) {
            t.Append();
            t.FieldByName("DEP").SetAsString(QString::fromUtf8(f.dep));
            t.FieldByName("NPROFES").SetAsInteger(f.profes);
            t.FieldByName("THORAS").SetAsFloat(f.horas);
            t.FieldByName("MARCA").SetAsBoolean(f.marca);
            t.Post();
        }
        // With the DEP index the model's rows run Física, Lengua, Música, not the order they were
        // appended in.
        tabla.SetIndexName("DEP");
        tabla.Open();
    }
    void TearDown() override { QuitaAlias("Zelvar"); }

    // Reads the display text of one column for every row, in the model's order.
    static QStringList Columna(const QAbstractItemModel &m, int col)
    {
        QStringList v;
        for (int r = 0; r < m.rowCount(); ++r)
            v << m.data(m.index(r, col)).toString();
        return v;
    }

    CarpetaPrograma carpeta;
    Tabla tabla{"Zelvar", "depart"};
};

TEST_F(ModeloTablaPrueba, ShowsTheCursorsRowsWithColumnsTitlesAndWidths)
{
    ModeloTabla m(tabla);
    // Each entry gives a field and, optionally, a title, a width in characters and a flag; MARCA,
    // given only its field, keeps the field name as its title, and THORAS, with the flag set, is
    // not editable.
    m.FijaColumnas(
        {{"DEP", "Departamento", 30}, {"NPROFES", "Profes."}, {"THORAS", "Horas", 8, true}, {"MARCA"}});
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Departamento");
    EXPECT_EQ(m.headerData(3, Qt::Horizontal).toString(), "MARCA");
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, ModeloTabla::RolAncho).toInt(), 30);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, ModeloTabla::RolAncho).toInt(), 6); // the field's width
    EXPECT_EQ(Columna(m, 0), QStringList({"Física", "Lengua", "Música"}));
    // Row 1 is Lengua, second in DEP order: 4 teachers, 72.5 hours, and a true MARCA shown as
    // Checked.
    EXPECT_EQ(m.data(m.index(1, 1), Qt::EditRole), QVariant(4));
    EXPECT_EQ(m.data(m.index(1, 2), Qt::EditRole), QVariant(72.5));
    EXPECT_EQ(m.data(m.index(1, 3), Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_FALSE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, 3)) & Qt::ItemIsUserCheckable);

    // The cursor's filter is the model's.
    tabla.SetFilter(Condicion::Igual("MARCA", "T"));
    // The model reads its rows through the cursor, so filtering the cursor alone drops Física from
    // the model.
    tabla.SetFiltered(true);
    EXPECT_EQ(Columna(m, 0), QStringList({"Lengua", "Música"}));

    QTableView vista;
    vista.setModel(&m);
    // Each width is the RolAncho in average characters plus two, e.g. 32 for Departamento.
    for (int c = 0; c < m.columnCount(); ++c)
        vista.setColumnWidth(c, vista.fontMetrics().averageCharWidth() *
                                    (m.headerData(c, Qt::Horizontal, ModeloTabla::RolAncho).toInt() + 2));
    vista.resize(560, 160);
    vista.show();
    GuardaCaptura(&vista, "modelotabla");
}

TEST_F(ModeloTablaPrueba, EditsGoThroughTheCursorAndPostWhenTheRowIsLeft)
{
    ModeloTabla m(tabla);
    m.FijaColumnas({{"DEP"}, {"NPROFES"}, {"MARCA"}});
    QSignalSpy errores(&m, &ModeloTabla::errorTabla);
    // Row 2 is Música; the first setData puts the shared cursor into edit on that record.
    ASSERT_TRUE(m.setData(m.index(2, 1), 7)); // Música
    EXPECT_EQ(tabla.State(), EstadoTabla::Edicion);
    EXPECT_EQ(tabla.FieldByName("DEP").AsString(), "Música");
    EXPECT_EQ(m.data(m.index(2, 1)), QVariant(7));
    ASSERT_TRUE(m.setData(m.index(2, 2), Qt::Unchecked, Qt::CheckStateRole));
    // Leaving the row posts the pending edit, so the cursor is back in Consulta.
    EXPECT_TRUE(m.IrAFila(0));
    EXPECT_EQ(tabla.State(), EstadoTabla::Consulta);
    {
        // A second cursor on the same file sees the posted values.
        Tabla otra("Zelvar", "depart");
        otra.SetIndexName("DEP");
        otra.Open();
        ASSERT_TRUE(otra.FindKey({"Música"}));
        EXPECT_EQ(otra.FieldByName("NPROFES").AsInteger(), 7);
        EXPECT_FALSE(otra.FieldByName("MARCA").AsBoolean());
    }
    // A value that does not fit is reported and leaves the cell as it was.
    EXPECT_FALSE(m.setData(m.index(0, 1), 1234567));
    EXPECT_EQ(errores.count(), 1);
    EXPECT_EQ(m.data(m.index(0, 1)), QVariant(2));
    // A row the cursor's handler refuses stays being edited.
    tabla.BeforePost = [](Tabla &) { throw Aborta{}; };
    ASSERT_TRUE(m.setData(m.index(0, 1), 3));
    EXPECT_FALSE(m.IrAFila(1));
    EXPECT_EQ(tabla.State(), EstadoTabla::Edicion);
    // A refusal by BeforePost emits no errorTabla, so the count stays at the one from the
    // overflow.
    EXPECT_EQ(errores.count(), 1);
    // Cancel drops the pending 3, so the cell shows the stored 2 again.
    tabla.Cancel();
    EXPECT_EQ(m.data(m.index(0, 1)), QVariant(2));
}

TEST_F(ModeloTablaPrueba, FollowsChangesMadeThroughAnyCursorOnTheFile)
{
    ModeloTabla m(tabla);
    m.FijaColumnas({{"DEP"}, {"NPROFES"}});
    QSignalSpy insertadas(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy quitadas(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy cambiadas(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy reinicios(&m, &QAbstractItemModel::modelReset);

    // This cursor has no index and keeps file order, but the model still places rows by tabla's
    // DEP index.
    Tabla otra("Zelvar", "DEPART.DBF");
    otra.Open();
    otra.Append();
    otra.FieldByName("DEP").SetAsString("Arte");
    otra.Post();
    ASSERT_EQ(insertadas.count(), 1);
    EXPECT_EQ(insertadas[0][1].toInt(), 0); // in the model's order, not the other cursor's
    EXPECT_EQ(Columna(m, 0), QStringList({"Arte", "Física", "Lengua", "Música"}));

    otra.Edit();
    otra.FieldByName("NPROFES").SetAsInteger(9);
    otra.Post();
    ASSERT_GE(cambiadas.count(), 1);
    EXPECT_EQ(cambiadas.last()[0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(m.data(m.index(0, 1)), QVariant(9));

    otra.Delete();
    ASSERT_EQ(quitadas.count(), 1);
    EXPECT_EQ(m.rowCount(), 3);

    // The new row of the model's own cursor shows where it is inserted.
    tabla.First();
    tabla.Next();
    // First then Next leaves the cursor on Lengua, so Insert opens the new row at model row 1.
    tabla.Insert();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.FilaActual(), 1);
    // RolRegistro of -1 marks a row that has no stored record yet.
    EXPECT_EQ(m.data(m.index(1, 0), ModeloTabla::RolRegistro).toLongLong(), -1);
    ASSERT_TRUE(m.setData(m.index(1, 0), "Dibujo"));
    EXPECT_EQ(m.data(m.index(1, 0)), QVariant("Dibujo"));
    tabla.Post();
    EXPECT_EQ(Columna(m, 0), QStringList({"Dibujo", "Física", "Lengua", "Música"}));
    // After Post the row takes its DEP place, so Dibujo moves to row 0 and the current row follows
    // it.
    EXPECT_EQ(m.FilaActual(), 0);

    // Closing empties the model, even when it is only told afterwards;
    // opening fills it again.
    tabla.DisableControls();
    tabla.Close();
    EXPECT_EQ(m.data(m.index(0, 0)), QVariant());
    tabla.EnableControls();
    EXPECT_EQ(m.rowCount(), 0);
    tabla.Open();
    EXPECT_EQ(m.rowCount(), 4);
    // At least two resets, one for the close and one for the reopen.
    EXPECT_GE(reinicios.count(), 2);
}
