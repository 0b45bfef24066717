// What the user types in the data-entry window reaches the data file by the
// roads that write it, and an edit that would damage the data is refused
// where it is typed, with the old value back: on the generated school,
// through the widgets and their keys, the saved file read back by the
// program's reader. The steps leave pictures in build/screenshots
// (tecleado_*.png).

#include "app/mainform.h"
#include "solution/soluc.h"
#include "core/departamentos.h"
#include "core/error.h"
#include "core/estados.h"
#include "core/respaldo.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "ui/busqueda.h"
#include "ui/dialogolista.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/navegador.h"

#include "datos_abiertos.h"
#include "guardado_rehusado.h"
#include "support/gui/ventanas.h"
#include "support/sesiones_archivo.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>
#include <set>

namespace {

QString Texto(const char *campo, std::size_t ancho)
{
    return plat::DesdeAnsiCampo(campo, ancho).trimmed();
}
template <std::size_t N> QString Texto(const char (&campo)[N])
{
    return Texto(campo, N);
}

class Tecleado : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        AbreEscuela(escuela::Perfil::Escuela);
        Activa(w.get());
        archivo_ = ArchivoDatos;
    }

    static void Foto(QWidget *v, const char *nombre)
    {
        QApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("tecleado_") + QLatin1String(nombre));
    }
    // Ctrl+S pressed where the focus is.
    void CtrlS()
    {
        QWidget *foco = Foco(w.get());
        ASSERT_TRUE(foco);
        QTest::keyClick(foco, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // The data file as saved, read back into the model by the program's reader.
    void Relee()
    {
        CompruebaSesionesGuardadas(archivo_);
        BorraDatos();
        ASSERT_TRUE(LeeDatos(archivo_));
    }
    // The subject of every entry in use, by slot.
    static std::map<int, QString> AsigDeEntradas()
    {
        std::map<int, QString> r;
        for (int i = 0; i < NAsig; ++i)
            if (ListaAsig[i].ID == i) r[i] = Texto(ListaAsig[i].ASIG);
        return r;
    }
    // A click on a row of a grid, in a column that shows.
    static void ClicFila(RejillaDatos *g, int fila, const char *campo)
    {
        const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo)));
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        QApplication::processEvents();
    }
    // A text typed into a cell of the current row, left in its editor.
    static QWidget *TecleaSinSalir(RejillaDatos *g, const char *campo, const QString &texto)
    {
        const int c = g->ColumnaDeCampo(QLatin1String(campo));
        g->setFocus();
        g->setCurrentIndex(g->Modelo()->index(g->currentIndex().row(), c));
        QTest::keyClick(g, Qt::Key_F2);
        QWidget *editor = Foco(g);
        if (!editor || editor == g) return nullptr;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, texto);
        return editor;
    }
    // The comment typed in place of the one the school came with.
    static void EscribeComentario(const QString &texto)
    {
        Pulsa(MarcoDatos->TabComent);
        QTest::mouseClick(MarcoDatos->MemoComent->viewport(), Qt::LeftButton);
        QTest::keyClick(MarcoDatos->MemoComent, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(MarcoDatos->MemoComent, texto);
    }
    static QString Comentario() { return plat::DesdeAnsiCampo(ComentarioDatos, sizeof ComentarioDatos); }
    static int FilaDe(RejillaDatos *g, const char *campo, const QString &valor)
    {
        return static_cast<int>(Columna(g, QLatin1String(campo)).indexOf(valor));
    }

    QString archivo_;
};

// ---------------------------------------------------------------- the roads

TEST_F(Tecleado, ACommentTypedIsInTheFileAfterCtrlSAndAfterTheCloseQuestion)
{
    TMarcoDatos &m = *MarcoDatos;
    EscribeComentario(QStringLiteral("Horario provisional: revisar con jefatura."));
    Foto(w.get(), "01_comentario");
    {
        InteraccionGuionada ui;
        CtrlS();
    }
    EXPECT_EQ(DatosModificados, 0) << "saved to its own file";
    EXPECT_TRUE(EnFoco(m.MemoComent)) << "the user stays where they typed";

    // Typed on, and the program closed with Yes to its question.
    QTest::keyClicks(m.MemoComent, QStringLiteral(" Aula 12 cerrada."));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("ha sido modificado", plat::RespSi);
        EXPECT_TRUE(w->close());
    }
    Relee();
    EXPECT_EQ(Comentario(), "Horario provisional: revisar con jefatura. Aula 12 cerrada.");
}

// A line of the comment longer than the 60 characters a line had in older
// files reaches the file whole, its words and its breaks as typed.
TEST_F(Tecleado, ALongCommentLineIsKeptWhole)
{
    TMarcoDatos &m = *MarcoDatos;
    const QString larga = QStringLiteral("Los martes a sexta hora el laboratorio de quimica queda reservado "
                                         "para las practicas de segundo de bachillerato.");
    ASSERT_GT(larga.size(), 100);
    EscribeComentario(larga);
    QTest::keyClick(m.MemoComent, Qt::Key_Return);
    QTest::keyClicks(m.MemoComent, QStringLiteral("Fin."));
    {
        InteraccionGuionada ui;
        CtrlS();
    }
    Relee();
    EXPECT_EQ(Comentario(), larga + QStringLiteral("\r\nFin."));
    Pulsa(m.TabNomAsg);
    m.MuestraComentario();
    EXPECT_EQ(m.MemoComent->toPlainText(), larga + QStringLiteral("\nFin."));
}

TEST_F(Tecleado, AnEntryCellLeftInEditIsInTheFileAfterCtrlSAndAfterTheCloseQuestion)
{
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    ClicFila(g, 7, "EDIFICIO");
    const int primera = DataMod->TablaAsig.FieldByName("ID").AsInteger();
    ASSERT_TRUE(TecleaSinSalir(g, "EDIFICIO", QStringLiteral("N")));
    Foto(w.get(), "02_celda_en_edicion");
    {
        InteraccionGuionada ui;
        CtrlS();
    }
    EXPECT_EQ(g->currentIndex().row(), 7) << "the user stays on the row";
    EXPECT_EQ(g->CampoDeColumna(g->currentIndex().column()), "EDIFICIO");
    Foto(w.get(), "03_celda_salvada");

    ClicFila(g, 12, "NALUM");
    const int segunda = DataMod->TablaAsig.FieldByName("ID").AsInteger();
    ASSERT_NE(segunda, primera);
    ASSERT_TRUE(TecleaSinSalir(g, "NALUM", QStringLiteral("27")));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("ha sido modificado", plat::RespSi);
        EXPECT_TRUE(w->close());
    }
    Relee();
    EXPECT_EQ(ListaAsig[primera].EDIFICIO, 'N');
    EXPECT_EQ(ListaAsig[segunda].NALUM, 27);
}

TEST_F(Tecleado, AKeptStateAndTheAutosaveHoldWhatIsTypedAndTheAutosaveWaitsForACellBeingTyped)
{
    TMarcoDatos &m = *MarcoDatos;
    EscribeComentario(QStringLiteral("Estado antes de cambiar los desdobles"));
    {
        InteraccionGuionada ui;
        w->MSalvarestadoactual->trigger();
    }
    EXPECT_EQ(DatosModificados, 1) << "a kept state is no save of the data set";

    // The autosave due at every tick while a cell of the entries is typed into.
    const QString respaldo = ArchivoRespaldo();
    Pulsa(m.TabAsig);
    ClicFila(m.DBGridAsig, 3, "EDIFICIO");
    const int id = DataMod->TablaAsig.FieldByName("ID").AsInteger();
    QWidget *editor = TecleaSinSalir(m.DBGridAsig, "EDIFICIO", QStringLiteral("S"));
    ASSERT_TRUE(editor);
    QFile::remove(respaldo);
    ASSERT_TRUE(PasanTicsDelRespaldo(2));
    EXPECT_FALSE(QFileInfo::exists(respaldo)) << "the typing is not cut short";
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(EsperaQue([&] { return QFileInfo::exists(respaldo); }));

    const QString estado = RutaEstado(1);
    archivo_ = respaldo;
    Relee();
    EXPECT_EQ(ListaAsig[id].EDIFICIO, 'S');
    EXPECT_EQ(Comentario(), "Estado antes de cambiar los desdobles");
    archivo_ = estado;
    Relee();
    EXPECT_EQ(Comentario(), "Estado antes de cambiar los desdobles");
}

TEST_F(Tecleado, WhatIsTypedAfterASaveIsAskedAboutBeforeAnotherFileIsOpened)
{
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabComent);
    {
        InteraccionGuionada ui;
        CtrlS();
    }
    ASSERT_EQ(DatosModificados, 0);
    QTest::mouseClick(m.MemoComent->viewport(), Qt::LeftButton);
    QTest::keyClicks(m.MemoComent, QStringLiteral(" Pendiente."));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("ha sido modificado", plat::RespCancelar);
        w->MAbrirDatos->trigger();
    }
    EXPECT_TRUE(MarcoDatos) << "the data set stays";
    EXPECT_TRUE(Comentario().endsWith(" Pendiente."));
}

// ---------------------------------------------------------------- refusals

TEST_F(Tecleado, AnEmptyOrRepeatedAbbreviationIsRefusedAndNoEntryChanges)
{
    TMarcoDatos &m = *MarcoDatos;
    const std::map<int, QString> antes = AsigDeEntradas();
    ASSERT_GT(std::count_if(antes.begin(), antes.end(), [](const auto &e) { return e.second == "ECO"; }), 0);
    Pulsa(m.TabNomAsg);
    RejillaDatos *g = m.DBGridNomAsg;
    const struct
    {
        const char *nombre, *tecleado, *mensaje;
    } casos[] = {{"ECO", "", "Sin abreviatura"}, {"EMP", "ART", "Abreviatura repetida"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int fila = FilaDe(g, "ABREV", QLatin1String(c.nombre));
        ASSERT_GE(fila, 0);
        ClicFila(g, fila, "NOMBRE");
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QLatin1String(c.mensaje), plat::RespOk);
            Teclea(g, "ABREV", QLatin1String(c.tecleado));
            QApplication::processEvents();
        }
        EXPECT_EQ(Columna(g, "ABREV").value(fila), c.nombre) << "the old value back in the cell";
    }
    Foto(w.get(), "04_abreviatura_rechazada");
    EXPECT_EQ(AsigDeEntradas(), antes);

    // A teacher's box the same way.
    Pulsa(m.TabProfes);
    m.wwDBNavigator1->Pulsa(kNavUltimo);
    const QString prof = m.wwDBEditAbrevProf->text();
    m.wwDBEditAbrevProf->setFocus();
    m.wwDBEditAbrevProf->selectAll();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("sin abreviatura", plat::RespOk);
        QTest::keyClick(m.wwDBEditAbrevProf, Qt::Key_Delete);
        QTest::keyClick(m.wwDBEditAbrevProf, Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_EQ(m.wwDBEditAbrevProf->text(), prof);
    {
        InteraccionGuionada ui;
        CtrlS();
    }
    Relee();
    EXPECT_EQ(AsigDeEntradas(), antes);
}

TEST_F(Tecleado, ARepeatedAbbreviationNamesTheLineThatAlreadyHoldsIt)
{
    TMarcoDatos &m = *MarcoDatos;
    // The message of the checks, "Abreviatura repetida en nº %d", with the
    // number the user sees on the row that holds the abbreviation, wherever
    // it is typed: one rule for the four tables.
    auto numeroDelMensaje = [](const InteraccionGuionada &ui) {
        if (ui.Vistas().empty()) return QString();
        const QString t = ui.Vistas().back().texto;
        return t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1);
    };

    // Subject names: typed into another row of their grid.
    Pulsa(m.TabNomAsg);
    RejillaDatos *g = m.DBGridNomAsg;
    const int dueno = 1, editada = g->Modelo()->rowCount() - 2;
    ASSERT_GT(editada, dueno + 1);
    const QString abrev = Columna(g, "ABREV").value(dueno), numero = Columna(g, "N").value(dueno);
    const QString antes = Columna(g, "ABREV").value(editada);
    ClicFila(g, editada, "NOMBRE");
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Abreviatura repetida en nº"), plat::RespOk);
        Teclea(g, "ABREV", abrev);
        QApplication::processEvents();
        EXPECT_EQ(numeroDelMensaje(ui), numero) << "names the holder, not row " << editada + 1;
    }
    EXPECT_EQ(Columna(g, "ABREV").value(editada), antes);

    // Teachers, groups and rooms: typed into the box of the last record, the
    // second holding it; their lines are numbered as the checks number
    // them (the box "Número" shows the order number, ten a line).
    const struct
    {
        Pagina *TMarcoDatos::*tab;
        Navegador *TMarcoDatos::*nav;
        EditorCampo *TMarcoDatos::*abrev;
    } casos[] = {
        {&TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1, &TMarcoDatos::wwDBEditAbrevProf},
        {&TMarcoDatos::TabGrupos, &TMarcoDatos::wwDBNavigator2, &TMarcoDatos::wwDBEditAbrevGrup},
        {&TMarcoDatos::TabAulas, &TMarcoDatos::wwDBNavigator3, &TMarcoDatos::wwDBEditAbrevAula},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(qPrintable((m.*c.tab)->objectName()));
        Pulsa(m.*c.tab);
        EditorCampo *caja = m.*c.abrev;
        (m.*c.nav)->Pulsa(kNavPrimero);
        (m.*c.nav)->Pulsa(kNavSiguiente);
        const QString suya = caja->text();
        (m.*c.nav)->Pulsa(kNavUltimo);
        const QString vieja = caja->text();
        caja->setFocus();
        caja->selectAll();
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Abreviatura repetida en nº"), plat::RespOk);
        QTest::keyClicks(caja, suya);
        QTest::keyClick(caja, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(numeroDelMensaje(ui), QStringLiteral("2")) << "names the holder, not the line being edited";
        EXPECT_EQ(caja->text(), vieja);
    }
    Foto(w.get(), "05_abreviatura_de_otra_linea");
}

TEST_F(Tecleado, AValidRenameStillReachesTheEntries)
{
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabNomAsg);
    RejillaDatos *g = m.DBGridNomAsg;
    ClicFila(g, FilaDe(g, "ABREV", "ECO"), "NOMBRE");
    Teclea(g, "ABREV", QStringLiteral("ECON"));
    {
        InteraccionGuionada ui;
        CtrlS();
    }
    Relee();
    int n = 0;
    for (const auto &[slot, asig] : AsigDeEntradas()) {
        EXPECT_NE(asig, "ECO");
        n += asig == "ECON";
    }
    EXPECT_GT(n, 0);
}

TEST_F(Tecleado, DailyHoursOutOfTheirRangeAreRefusedAndLettersAreShownRefused)
{
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabProfes);
    m.wwDBNavigator1->Pulsa(kNavUltimo);
    const int id = DataMod->TablaProf.FieldByName("ID").AsInteger();
    auto teclea = [](EditorCampo *e, const char *texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QLatin1String(texto));
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
    };
    // In order: a refused value leaves the box and the teacher as they were.
    const struct
    {
        EditorCampo *TMarcoDatos::*caja;
        const char *tecleado, *mensaje; // no message: taken
    } pasos[] = {
        {&TMarcoDatos::wwDBEditMinHProf, "99", "debe estar entre 0 y 7"},
        {&TMarcoDatos::wwDBEditMaxHProf, "4", nullptr},
        {&TMarcoDatos::wwDBEditMinHProf, "5", "no puede ser mayor que el máximo (4)"},
        {&TMarcoDatos::wwDBEditMinHProf, "2", nullptr},
        {&TMarcoDatos::wwDBEditMaxHProf, "1", "no puede ser menor que el mínimo (2)"},
        {&TMarcoDatos::wwDBEditMaxHProf, "8", "debe estar entre 0 y 7"},
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.tecleado);
        EditorCampo *e = m.*p.caja;
        const QString viejo = e->text();
        InteraccionGuionada ui;
        if (p.mensaje) ui.EsperaCaja(QString::fromUtf8(p.mensaje), plat::RespOk);
        teclea(e, p.tecleado);
        EXPECT_EQ(e->text(), p.mensaje ? viejo : QLatin1String(p.tecleado));
    }
    EXPECT_EQ(ListaProf[id].MINHDIA, 2);
    EXPECT_EQ(ListaProf[id].MAXHDIA, 4);
    // Hours of an entry that the week (5 days of 7 hours) cannot hold.
    Pulsa(m.TabAsig);
    ClicFila(m.DBGridAsig, 2, "EDIFICIO");
    const QString horas = Columna(m.DBGridAsig, "NHORAS").value(2);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("no caben en la semana, que tiene 35", plat::RespOk);
        Teclea(m.DBGridAsig, "NHORAS", QStringLiteral("36"));
        QApplication::processEvents();
    }
    EXPECT_EQ(Columna(m.DBGridAsig, "NHORAS").value(2), horas);
    Pulsa(m.TabProfes);

    // Letters are not taken, and the box says so.
    m.wwDBEditMinHProf->setFocus();
    m.wwDBEditMinHProf->selectAll();
    QTest::keyClicks(m.wwDBEditMinHProf, "a");
    EXPECT_EQ(m.wwDBEditMinHProf->text(), "2");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "No se admite ese carácter en este campo");
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->inherits("QTipLabel") && t->isVisible()) Foto(t, "05_letra_rechazada");
    QToolTip::hideText();
}

// ---------------------------------------------------------------- department lines

class LineasDepart : public Tecleado
{
protected:
    void SetUp() override
    {
        Tecleado::SetUp();
        Pulsa(MarcoDatos->TabDepart);
        g_ = MarcoDatos->DBGridAsigDepart;
        ASSERT_EQ(DataMod->TablaAsigDepart.RecordCount(), 0);
    }
    RejillaDatos *g_ = nullptr;
};

TEST_F(LineasDepart, ALineIsAddedByTheClickTheDownKeyAndInsertLine)
{
    TMarcoDatos &m = *MarcoDatos;
    InteraccionGuionada ui; // no message of any kind
    plat::Tabla &lineas = DataMod->TablaAsigDepart;

    // A click into the grid of a department without lines: a line to type
    // into, written once it is typed into.
    QTest::mouseClick(g_->viewport(), Qt::LeftButton, {}, QPoint(60, 12));
    QApplication::processEvents();
    EXPECT_EQ(g_->Modelo()->rowCount(), 1);
    EXPECT_EQ(lineas.State(), plat::EstadoTabla::Insercion);

    // Typed into: a subject, hours without sessions get the default ones.
    Teclea(g_, "ASIG", QStringLiteral("MAT"));
    Teclea(g_, "NIVEL", QStringLiteral("ESO"));
    Teclea(g_, "CURSO", QStringLiteral("1"));
    Teclea(g_, "NHORAS", QStringLiteral("3"));
    ClicFila(g_, 0, "TIPO");
    EXPECT_EQ(lineas.FieldByName("SESI").AsString(), "111");
    const int id = lineas.FieldByName("ID").AsInteger();
    EXPECT_EQ(Texto(ListaAsigDepart[id].SESI), "111") << "in memory at once";
    EXPECT_EQ(Texto(ListaAsigDepart[id].ASIG), "MAT");
    EXPECT_EQ(lineas.RecordCount(), 1);

    // Down on the last line.
    g_->setFocus();
    QTest::keyClick(g_, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(g_->Modelo()->rowCount(), 2);
    QStringList numeros = Columna(g_, "N");
    numeros.sort();
    EXPECT_EQ(numeros, QStringList({"1", "2"})) << "the line appended numbered after the others";
    // Nothing typed into it, it is no line yet: moving along it leaves its
    // placeholder subject as it is and writes nothing.
    QTest::keyClick(g_, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(lineas.FieldByName("ASIG").AsString(), ".");
    EXPECT_EQ(lineas.RecordCount(), 1);

    // "Insertar línea" from the popup menu the right button opens.
    const QPoint donde = g_->visualRect(g_->Modelo()->index(0, 2)).center();
    ClicDerecho(g_->viewport(), donde);
    ASSERT_TRUE(m.PopupMenu1->isVisible());
    ASSERT_TRUE(m.MInsertar->isEnabled());
    Foto(m.PopupMenu1, "06_menu_lineas_departamento");
    m.MInsertar->trigger();
    m.PopupMenu1->hide();
    QApplication::processEvents();
    EXPECT_EQ(g_->Modelo()->rowCount(), 2) << "the line never typed into gave way to the new one";
    EXPECT_EQ(lineas.State(), plat::EstadoTabla::Insercion);
    EXPECT_EQ(g_->CampoActual(), "ASIG");
    Foto(w.get(), "07_lineas_departamento");
    EXPECT_FALSE(ui.Pendientes());
}

TEST_F(LineasDepart, SortedLinesKeepTheirNumbersInMemory)
{
    TMarcoDatos &m = *MarcoDatos;
    QTest::mouseClick(static_cast<QWidget *>(m.BReconstruirDepart), Qt::LeftButton);
    QApplication::processEvents();
    plat::Tabla &lineas = DataMod->TablaAsigDepart;
    ASSERT_GT(lineas.RecordCount(), 2);
    for (const char *campo : {"NHORAS", "CURSO", "ASIG"}) {
        SCOPED_TRACE(campo);
        ClicTitulo(g_, QLatin1String(campo));
        EXPECT_EQ(OrdenDepart, QLatin1String(campo));
        const QStringList n = Columna(g_, "N");
        for (int f = 0; f < g_->Modelo()->rowCount(); ++f) {
            ClicFila(g_, f, "THORAS");
            const int id = lineas.FieldByName("ID").AsInteger();
            EXPECT_EQ(LineasAsigDepart[std::size_t(id)], n.value(f).toInt()) << "row " << f;
            EXPECT_EQ(n.value(f).toInt(), f + 1);
        }
    }
    Foto(w.get(), "08_lineas_ordenadas");
}

// ---------------------------------------------------------------- leaving a cell

// The ways the user leaves a cell being typed into: a key, or another act.
enum class Salida { Tecla, Clic, CtrlS, Pestana, Insertar, Titulo };
struct SalidaCelda
{
    const char *nombre;
    Salida salida;
    Qt::Key tecla = Qt::Key_unknown;
};
const SalidaCelda kSalidas[] = {
    {"Down", Salida::Tecla, Qt::Key_Down},
    {"Up", Salida::Tecla, Qt::Key_Up},
    {"Tab", Salida::Tecla, Qt::Key_Tab},
    {"Enter", Salida::Tecla, Qt::Key_Return},
    {"PgDn", Salida::Tecla, Qt::Key_PageDown},
    {"a click in another row", Salida::Clic},
    {"Ctrl+S", Salida::CtrlS},
    {"a tab change", Salida::Pestana},
    {"Insert (a line beside, suppressed again)", Salida::Insertar},
    {"a click on the column's title", Salida::Titulo},
};

// A grid of the window: its tab, the field typed into, a text of its own
// for each case, and that field of every record of the data set in memory.
struct RejillaTecleada
{
    const char *pagina, *rejilla, *campo;
    QString (*texto)(int caso);
    std::map<int, QString> (*registros)();
};

void PrintTo(const RejillaTecleada &r, std::ostream *os)
{
    *os << r.rejilla;
}

template <class Rec> std::map<int, QString> Registros(const Rec *lista, int n, QString (*campo)(const Rec &))
{
    std::map<int, QString> r;
    for (int i = 0; i < n; ++i)
        if (lista[i].ID == i) r[i] = campo(lista[i]);
    return r;
}

QString Codigo(int caso)
{
    return QStringLiteral("Q%1").arg(caso, 2, 10, QLatin1Char('0'));
}

const RejillaTecleada kRejillas[] = {
    {"TabNomAsg", "DBGridNomAsg", "ABREV", Codigo,
     [] {
         return Registros<NomAsgRec>(ListaNomAsg, NNomAsg, [](const NomAsgRec &r) { return Texto(r.ABREV); });
     }},
    {"TabAsig", "DBGridAsig", "NALUM", [](int caso) { return QString::number(40 + caso); },
     [] {
         return Registros<AsigRec>(ListaAsig, NAsig,
                                   [](const AsigRec &r) { return QString::number(r.NALUM); });
     }},
    // A pool line or a department line is one of a subject: its subject is
    // typed, through the subject lookup, one of the data set's.
    {"TabAsigProf", "DBGridAsigDeProf", "ASIG", [](int caso) { return Texto(ListaNomAsg[caso].ABREV); },
     [] {
         return Registros<AsigProfRec>(ListaAsigProf, NAsigProf,
                                       [](const AsigProfRec &r) { return Texto(r.ASIG); });
     }},
    {"TabConex", "DBGridConex", "NALUM", [](int caso) { return QString::number(60 + caso); },
     [] {
         return Registros<AsigRec>(ListaAsig, NAsig,
                                   [](const AsigRec &r) { return QString::number(r.NALUM); });
     }},
    {"TabDepart", "DBGridAsigDepart", "ASIG", [](int caso) { return Texto(ListaNomAsg[caso].ABREV); },
     [] {
         return Registros<AsigDepartRec>(ListaAsigDepart, NAsigDepart,
                                         [](const AsigDepartRec &r) { return Texto(r.ASIG); });
     }},
};

// Typing into the grids as the keyboard does: each key where the focus is,
// the grid or the editor it opened; accented letters as typed.
class TecleoRejillas : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        Activa(w.get());
    }
    void Teclea(const QString &texto)
    {
        for (QChar c : texto) {
            if (c.unicode() < 128)
                QTest::keyClick(Foco(w.get()), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, Foco(w.get()), Qt::Key_unknown, QString(c), {});
        }
        QApplication::processEvents();
    }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(Foco(w.get()), k, m);
        QApplication::processEvents();
    }
    void CtrlS()
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        Tecla(Qt::Key_S, Qt::ControlModifier);
    }
    static void ClicCelda(RejillaDatos *g, int fila, const char *campo)
    {
        const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo)));
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        QApplication::processEvents();
    }
};

// Each grid of the small school, typed into on rows it holds and on a row
// the Down key adds at the end, each cell left one way, the last one left
// by Salir: every text typed is in the saved file in the record it was
// typed into, the new ones in records of their own, and no other record
// changed.
class SalidaDeCelda : public TecleoRejillas, public ::testing::WithParamInterface<RejillaTecleada>
{
protected:
    void SetUp() override
    {
        TecleoRejillas::SetUp();
        AbreEscuela(escuela::Perfil::Pequeno);
    }
};

TEST_P(SalidaDeCelda, WhatIsTypedIsSavedInItsRecordWhicheverWayTheCellIsLeft)
{
    const RejillaTecleada &r = GetParam();
    TMarcoDatos &m = *MarcoDatos;
    auto *tab = m.findChild<Pagina *>(QLatin1String(r.pagina));
    auto *g = m.findChild<RejillaDatos *>(QLatin1String(r.rejilla));
    ASSERT_TRUE(tab && g);
    Pulsa(tab);
    if (tab == m.TabDepart) QTest::mouseClick(static_cast<QWidget *>(m.BReconstruirDepart), Qt::LeftButton);
    // What the file holds before anything is typed.
    CtrlS();
    const QString archivo = ArchivoDatos;
    const std::map<int, QString> antes = r.registros();
    ASSERT_GE(g->Modelo()->rowCount(), 3);

    std::map<int, QString> esperados = antes;
    QStringList nuevos;
    plat::Tabla &t = *g->TablaDatos();
    int caso = 0;
    for (bool nueva : {false, true}) {
        for (const SalidaCelda &s : kSalidas) {
            SCOPED_TRACE(std::string(s.nombre) + (nueva ? ", on a new row" : ", on a row of the data set"));
            const QString texto = r.texto(caso++);
            // A save commits the tab, whose checks may bring the entries'
            // tab forward: the user goes back.
            if (m.PageControl->PaginaActiva() != tab) Pulsa(tab);
            const int filas = g->Modelo()->rowCount();
            int id = -1, fila;
            if (!nueva) {
                // Any row but the last, where Down adds one.
                fila = 1 + (caso * 3) % (filas - 2);
                ClicCelda(g, fila, r.campo);
                id = t.FieldByName(QStringLiteral("ID")).AsInteger();
            } else {
                // The user may stand on a new row already.
                const bool enNueva = t.State() == plat::EstadoTabla::Insercion && !t.Modified() &&
                                     !g->Editando() && g->currentIndex().row() == filas - 1;
                ClicCelda(g, filas - 1, r.campo);
                // A row the click posted may sort after the one clicked.
                if (g->currentIndex().row() != g->Modelo()->rowCount() - 1)
                    ClicCelda(g, g->Modelo()->rowCount() - 1, r.campo);
                std::set<qlonglong> vistos;
                for (int f = 0; f < g->Modelo()->rowCount(); ++f)
                    vistos.insert(g->Modelo()->index(f, 0).data(ModeloTabla::RolRegistro).toLongLong());
                vistos.erase(-1); // a row being inserted is new whichever it is
                if (!enNueva) {
                    const int filas = g->Modelo()->rowCount();
                    Tecla(Qt::Key_Down);
                    EXPECT_EQ(g->Modelo()->rowCount(), filas + 1);
                    EXPECT_FALSE(vistos.count(g->currentIndex().data(ModeloTabla::RolRegistro).toLongLong()))
                        << "the user stands on the new row";
                }
                fila = g->currentIndex().row();
                EXPECT_TRUE(g->viewport()->rect().contains(g->visualRect(g->currentIndex()).center()))
                    << "in sight";
            }
            EXPECT_EQ(g->CampoActual(), QLatin1String(r.campo));
            Teclea(texto);
            EXPECT_TRUE(g->Editando());
            switch (s.salida) {
            case Salida::Tecla:
                Tecla(s.tecla);
                break;
            case Salida::Clic:
                ClicCelda(g, fila == 0 ? 1 : 0, r.campo);
                break;
            case Salida::CtrlS:
                CtrlS();
                break;
            case Salida::Pestana:
                Pulsa(m.TabComent);
                Pulsa(tab);
                break;
            case Salida::Insertar: {
                const int antes = g->Modelo()->rowCount();
                Tecla(Qt::Key_Insert);
                EXPECT_EQ(g->Modelo()->rowCount(), antes + 1);
                Tecla(Qt::Key_L, Qt::ControlModifier);
                EXPECT_EQ(g->Modelo()->rowCount(), antes);
                break;
            }
            case Salida::Titulo:
                ClicTitulo(g, QLatin1String(r.campo));
                break;
            }
            // PgDn on the last row and Up on the first go nowhere: the cell
            // is still being typed.
            if (g->Editando())
                EXPECT_TRUE(s.tecla == Qt::Key_PageDown || s.tecla == Qt::Key_Up) << "the cell left";
            else
                EXPECT_TRUE(Columna(g, QLatin1String(r.campo)).contains(texto)) << "shown in the grid";
            if (nueva)
                nuevos << texto;
            else
                esperados[id] = texto;
        }
    }
    // Salir, a new row being typed, answered Yes.
    if (m.PageControl->PaginaActiva() != tab) Pulsa(tab);
    ClicCelda(g, g->Modelo()->rowCount() - 1, r.campo);
    Tecla(Qt::Key_Down);
    EXPECT_EQ(g->CampoActual(), QLatin1String(r.campo));
    nuevos << r.texto(caso);
    Teclea(nuevos.back());
    EXPECT_TRUE(g->Editando());
    GuardaCaptura(w.get(), QStringLiteral("tecleado_09_salidas_") + QLatin1String(r.rejilla));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("ha sido modificado", plat::RespSi);
        // New rows typed in part leave lines the checks refuse.
        ui.Tolera(kNoReorganizado);
        EXPECT_TRUE(w->close());
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(archivo));
    const std::map<int, QString> despues = r.registros();
    QStringList otros;
    for (const auto &[id, valor] : despues) {
        if (const auto e = esperados.find(id); e != esperados.end())
            EXPECT_EQ(valor.toStdString(), e->second.toStdString()) << "record " << id;
        else
            otros << valor;
    }
    for (const auto &[id, valor] : esperados)
        EXPECT_TRUE(despues.count(id)) << "record " << id << " lost";
    otros.sort();
    nuevos.sort();
    EXPECT_EQ(otros.join(' ').toStdString(), nuevos.join(' ').toStdString())
        << "a record of its own for each new row";
}

INSTANTIATE_TEST_SUITE_P(Rejillas, SalidaDeCelda, ::testing::ValuesIn(kRejillas),
                         [](const ::testing::TestParamInfo<RejillaTecleada> &i) {
                             return std::string(i.param.rejilla);
                         });

// The subject names of a new data set typed as a school types them: Insert,
// then each name's cells along the row with Tab and Enter, Down or Enter
// past the last cell for the next name, accents included; saved under a
// name of the user's, every name is in the file with its three texts.
TEST_F(TecleoRejillas, TheNamesOfANewDataSetTypedAlongTheirRowsAreAllSaved)
{
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        RespuestaModal parametros([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
        w->MNuevosDatos->trigger();
    }
    Activa(w.get());
    ASSERT_EQ(NombreDatos, QStringLiteral("anonimo"));
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabNomAsg);
    RejillaDatos *g = m.DBGridNomAsg;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(60, 10));
    QApplication::processEvents();
    Tecla(Qt::Key_Insert);
    Teclea(QStringLiteral("MAT"));
    Tecla(Qt::Key_Tab);
    Teclea(QStringLiteral("Matemat."));
    Tecla(Qt::Key_Tab);
    Teclea(QStringLiteral("Matemáticas"));
    Tecla(Qt::Key_Down);
    EXPECT_EQ(g->Modelo()->rowCount(), 2);
    EXPECT_EQ(g->currentIndex().row(), 1) << "on the new row";
    ClicCelda(g, 1, "ABREV");
    Teclea(QStringLiteral("LEN"));
    Tecla(Qt::Key_Return);
    Teclea(QStringLiteral("Lengua"));
    Tecla(Qt::Key_Return);
    Teclea(QStringLiteral("Lengua castellana"));
    // Enter on to the last cell and past it.
    for (int k = 0; k < 3; ++k)
        Tecla(Qt::Key_Return);
    EXPECT_EQ(g->Modelo()->rowCount(), 3);
    EXPECT_EQ(g->CampoActual(), "ABREV") << "a new row, from its first cell";
    Teclea(QStringLiteral("ING"));
    Tecla(Qt::Key_Tab);
    Teclea(QStringLiteral("Inglés"));
    Tecla(Qt::Key_Tab);
    Teclea(QStringLiteral("Lengua inglesa"));
    GuardaCaptura(w.get(), QStringLiteral("tecleado_10_nombres_nuevos"));
    const QString archivo = prog.Ruta(QStringLiteral("nombres.DAT"));
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        ui.EsperaGuardar(archivo);
        Tecla(Qt::Key_S, Qt::ControlModifier);
    }
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        EXPECT_TRUE(w->close());
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(archivo));
    QStringList nombres;
    for (int i = 0; i < NNomAsg; ++i)
        if (ListaNomAsg[i].ID == i)
            nombres << Texto(ListaNomAsg[i].ABREV) + "|" + Texto(ListaNomAsg[i].ABREV8) + "|" +
                           Texto(ListaNomAsg[i].NOMBRE);
    nombres.sort();
    EXPECT_EQ(nombres.join(' ').toStdString(),
              "ING|Inglés|Lengua inglesa LEN|Lengua|Lengua castellana MAT|Matemat.|Matemáticas");
}

// ---------------------------------------------------------------- the rest of the window

TEST_F(Tecleado, TheNavigatorsFindATeacherAGroupARoomAndAConnection)
{
    TMarcoDatos &m = *MarcoDatos;
    const struct
    {
        Pagina *TMarcoDatos::*tab;
        Navegador *TMarcoDatos::*nav;
        plat::Tabla TDataMod::*tabla;
        const char *titulo;
    } casos[] = {
        {&TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1, &TDataMod::TablaProf, "Lista de profesores"},
        {&TMarcoDatos::TabGrupos, &TMarcoDatos::wwDBNavigator2, &TDataMod::TablaGrup, "Lista de grupos"},
        {&TMarcoDatos::TabAulas, &TMarcoDatos::wwDBNavigator3, &TDataMod::TablaAula, "Lista de aulas"},
        {&TMarcoDatos::TabConex, &TMarcoDatos::wwDBNavigatorConex, &TDataMod::TablaConex, "Conexi"},
    };
    for (const auto &c : casos) {
        Pulsa(m.*c.tab);
        plat::Tabla &t = DataMod->*c.tabla;
        ASSERT_GT(t.RecordCount(), 3);
        // The abbreviation of a row far down, typed into the search.
        t.Last();
        t.MoveBy(-2);
        const QString buscada = t.FieldByName("ABREV").AsString();
        t.First();
        SCOPED_TRACE(buscada.toStdString());
        {
            RespuestaModal r([&](QWidget *d) {
                auto *lista = qobject_cast<DialogoLista *>(d);
                ASSERT_TRUE(lista);
                EXPECT_TRUE(lista->windowTitle().startsWith(QString::fromUtf8(c.titulo)));
                QTest::keyClicks(lista->LineaBusqueda(), buscada);
                if (&c == &casos[0]) Foto(lista, "09_buscar_profesor");
                QTest::keyClick(lista->LineaBusqueda(), Qt::Key_Return);
            });
            (m.*c.nav)->BotonDe(kNavBuscar)->click();
        }
        EXPECT_EQ(t.FieldByName("ABREV").AsString(), buscada);
    }
    // The structure grid shows the entries of the teacher found.
    Pulsa(m.TabProfes);
    for (const QString &p : Columna(m.DBGridAsigProf, "PROF"))
        EXPECT_EQ(p, DataMod->TablaProf.FieldByName("ABREV").AsString());
}

TEST_F(Tecleado, TheErrorPaneDisabledWhileEmptyIsUsableOnceItShowsFindings)
{
    TMarcoDatos &m = *MarcoDatos;
    // Entered while it holds no finding: disabled.
    m.SplitErrores->setSizes({m.height() - 150, 150});
    m.gridErrores->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(m.gridErrores->isEnabled());

    // An entry of a group that does not exist, found when its tab is left.
    Pulsa(m.TabAsig);
    ClicFila(m.DBGridAsig, 0, "EDIFICIO");
    Teclea(m.DBGridAsig, "GRUP", QStringLiteral("ZZZ"));
    Pulsa(m.TabNomAsg);
    ASSERT_TRUE(HayErrores);
    EXPECT_TRUE(m.gridErrores->isEnabled());
    Foto(w.get(), "10_panel_errores");
    // Its finding's row brings the entry's tab forward.
    int fila = -1;
    const std::vector<LineaError> filas = LeeErrores();
    for (int f = 0; f < int(filas.size()) && fila < 0; ++f)
        if (filas[std::size_t(f)].LINEA >= 0 && filas[std::size_t(f)].TABLA == QLatin1String(kTablaAsig)) fila = f;
    ASSERT_GE(fila, 0);
    const QModelIndex i = m.gridErrores->Modelo()->index(fila, 0);
    QTest::mouseClick(m.gridErrores->viewport(), Qt::LeftButton, {}, m.gridErrores->visualRect(i).center());
    QTest::mouseDClick(m.gridErrores->viewport(), Qt::LeftButton, {}, m.gridErrores->visualRect(i).center());
    QApplication::processEvents();
    EXPECT_EQ(m.PageControl->PaginaActiva(), m.TabAsig);
}

TEST_F(Tecleado, EnteringTheSolutionPanelChecksTheWholeDataSet)
{
    TMarcoDatos &m = *MarcoDatos;
    ASSERT_TRUE(MarcoSoluc);
    w->SBLayout1->click();
    // Not the reorganisation a solution window runs when it is entered,
    // which checks everything itself.
    const std::uint8_t automatica = ReorganizarAutomat;
    ReorganizarAutomat = 0;
    // The lists the checks headed in the error table.
    auto listas = [] {
        QStringList l;
        for (const LineaError &e : LeeErrores())
            if (e.LINEA < 0 && !e.TABLA.isEmpty() && !l.contains(e.TABLA)) l << e.TABLA;
        l.sort();
        return l;
    };
    // Leaving a tab checks only its kind.
    Pulsa(m.TabGrupos);
    EXPECT_EQ(listas(), QStringList({kTablaNomAsg}));
    QWidget *destino = nullptr;
    for (QWidget *c : MarcoSoluc->findChildren<QWidget *>())
        if (!destino && c->isVisible() && c->focusPolicy() != Qt::NoFocus) destino = c;
    ASSERT_TRUE(destino);
    destino->setFocus();
    QApplication::processEvents();
    // Every check ran: the teachers and rooms too, which the groups' tab
    // does not check.
    EXPECT_EQ(listas(), QStringList({kTablaAsig, kTablaAsigProf, kTablaAulas, kTablaGrupos, kTablaNomAsg,
                                     kTablaProfes}));
    ReorganizarAutomat = automatica;
    EXPECT_EQ(HayErrores, 0);
}

} // namespace
