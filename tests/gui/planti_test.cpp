// The template editor over the templates that come with the program: the
// templates offered and the one it opens on, a new template copied from the
// base set, names and course subjects inserted, numbered, sorted, refused
// when repeated, with their looked-up names and colours, and what reaches
// the files.

#include "core/config.h"
#include "core/instalacion.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "dialogs/color.h"
#include "dialogs/planti.h"
#include "dialogs/tabla_dialogo.h"
#include "platform/dbf/tabla.h"
#include "support/carpeta_programa.h"
#include "support/dbf_propio.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>
#include <QTest>

namespace {

class Plantillas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), DARTOMEL_SHARE_DIR));
        modulo = std::make_unique<TDataMod>();
        FijaPlantillaActual(QStringLiteral("general"));
    }
    void TearDown() override { modulo.reset(); }

    // The editor as the menu shows it, `accion` run on it as it shows;
    // `accion` closes it.
    void Editor(std::function<void(TMarcoPlanti *)> accion)
    {
        RespuestaModal r([accion](QWidget *m) {
            auto *d = qobject_cast<TMarcoPlanti *>(m);
            ASSERT_TRUE(d);
            // Closed whatever the test found.
            const auto cierra = qScopeGuard([d] { d->BSalir->click(); });
            Activa(d);
            accion(d);
        });
        ConfiguraPlantillas(nullptr);
    }

    // A column of a template table in the order of an index, read from its
    // file (`filtro`: only the rows of that level and course).
    static QStringList Columna(const char *tabla, const char *indice, const char *campo,
                               const QString &nivcur = {},
                               const QString &plantilla = QStringLiteral("general"))
    {
        plat::Tabla t(
            QDir(plat::BuscaArchivo(plat::Une(plat::DirPrograma(), "Plantillas/" + plantilla))).path(),
            tabla);
        t.SetIndexName(indice);
        t.Open();
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            if (nivcur.isEmpty() || t.FieldByName("NIVCUR").AsString() == nivcur)
                r << t.FieldByName(campo).AsString();
        return r;
    }

    // A column of a template table as another dBase reader finds it in the
    // file, in the order of its records.
    static QStringList Leida(const char *tabla, const char *campo,
                             const QString &plantilla = QStringLiteral("general"))
    {
        const dbf_propio::TablaLeida t = dbf_propio::Lee(plat::BuscaArchivo(
            QDir(plat::BuscaArchivo(plat::Une(plat::DirPrograma(), "Plantillas/" + plantilla)))
                .filePath(QLatin1String(tabla))));
        EXPECT_TRUE(t.error.isEmpty()) << t.error.toStdString();
        QStringList r;
        for (int f = 0; f < int(t.filas.size()); ++f)
            r << t.Valor(f, QLatin1String(campo));
        return r;
    }

    // The row of the grid whose `campo` holds `texto` chosen with a click.
    static void EligeFila(RejillaDatos *g, const char *campo, const QString &texto)
    {
        const int c = g->ColumnaDeCampo(QLatin1String(campo));
        for (int f = 0; f < g->Modelo()->rowCount(); ++f)
            if (g->Modelo()->index(f, c).data().toString() == texto) {
                const QModelIndex i = g->Modelo()->index(f, c);
                g->scrollTo(i);
                Clic(g->viewport(), g->visualRect(i).center());
                return;
            }
        ADD_FAILURE() << "no row " << texto.toStdString();
    }

    CarpetaPrograma prog;
    std::unique_ptr<TDataMod> modulo;
    InteraccionGuionada ui;
};

} // namespace

// A name inserted at the row numbered 7 takes that number and stands beside
// it until entering a tab numbers the rows again; a repeated abbreviation is
// refused. On the courses tab the subjects of the level and course chosen
// are listed with their names looked up; one inserted there belongs to that
// level and course, a repeated one is refused; a double quote typed is the
// half sign. What was typed is in the files afterwards.
TEST_F(Plantillas, NamesAndCourseSubjectsAreInsertedNumberedAndKept)
{
    const QStringList nombres = Columna("NomAsgpl.dbf", "N", "ABREV");
    ASSERT_GT(nombres.size(), 10);
    ui.EsperaCaja("Esta asignatura ya existe.", plat::RespOk);
    ui.EsperaCaja("Esta asignatura ya existe.", plat::RespOk);
    Editor([&](TMarcoPlanti *d) {
        TDataMod &dm = *DataMod;
        EXPECT_EQ(d->cbPlantillas->currentText(), "general");
        EXPECT_EQ(d->PageControl->PaginaActiva(), d->TabNomAsg);
        d->DBGridNomAsgPl->setFocus();
        EXPECT_EQ(d->TablaActual(), &dm.TablaNomAsgPl);
        EXPECT_EQ(d->DBGridNomAsgPl->Modelo()->rowCount(), nombres.size());
        plat::Tabla &n = dm.TablaNomAsgPl;
        n.First();
        n.MoveBy(6);
        d->DBGridPlCellChanged(d->DBGridNomAsgPl);
        ASSERT_EQ(n.FieldByName("N").AsInteger(), 7);
        d->MInsertar->trigger();
        ASSERT_EQ(n.State(), plat::EstadoTabla::Insercion);
        EXPECT_EQ(n.FieldByName("N").AsInteger(), 7);
        EXPECT_EQ(n.FieldByName("POND").AsInteger(), 1);
        EXPECT_EQ(n.FieldByName("ESTILOFOND").AsInteger(), 4);
        EXPECT_EQ(n.FieldByName("COLORFONDO").AsString(), QString::number(ColorPaleta(7)));
        n.FieldByName("ABREV").SetAsString("ROB");
        n.FieldByName("NOMBRE").SetAsString("Robótica");
        n.Post();
        // A repeated abbreviation is refused and the row stays for correction.
        d->MInsertar->trigger();
        n.FieldByName("ABREV").SetAsString("MAT");
        EXPECT_THROW(n.Post(), plat::Aborta);
        EXPECT_EQ(n.State(), plat::EstadoTabla::Insercion);
        d->MSuprimirLinea->trigger();
        EXPECT_EQ(n.State(), plat::EstadoTabla::Consulta);
        GuardaCaptura(d, "plantillas_nombres");

        d->PageControl->PonPaginaActiva(d->TabCursos);
        EXPECT_EQ(d->TablaActual(), &dm.TablaAsigCurPl);
        plat::Tabla &c = dm.TablaNivCurPl, &a = dm.TablaAsigCurPl;
        ASSERT_TRUE(c.FindKey({QStringLiteral("ESO2")}));
        EXPECT_EQ(d->EditNivel->text(), "ESO");
        EXPECT_EQ(d->EditCurso->text(), "2");
        const QStringList eso2 = Columna("AsigCurPl.DBF", "N", "ABREV", "ESO2");
        EXPECT_EQ(a.RecordCount(), eso2.size());
        RejillaDatos *g = d->DBGridAsigCurPl;
        const int colNombre = g->ColumnaDeCampo("NOMBRE");
        ASSERT_GE(colNombre, 0);
        EXPECT_EQ(g->Modelo()->index(1, colNombre).data().toString(), "Matemáticas");
        a.Last();
        d->DBGridPlCellChanged(g);
        d->MInsertar->trigger();
        EXPECT_EQ(a.FieldByName("NIVCUR").AsString(), "ESO2");
        a.FieldByName("ABREV").SetAsString("ROB");
        a.FieldByName("BLOQUE").SetAsString("O");
        QChar comilla('"');
        g->OnKeyPress(comilla);
        a.FieldByName("NHORAS").SetAsString(QStringLiteral("1") + comilla);
        a.FieldByName("SESIONES").SetAsString(QStringLiteral("1") + comilla);
        a.Post();
        d->MInsertar->trigger();
        a.FieldByName("ABREV").SetAsString("MAT");
        EXPECT_THROW(a.Post(), plat::Aborta);
        a.Cancel();
        // MAT of another level and course is no repetition.
        ASSERT_TRUE(c.FindKey({QStringLiteral("BACH2")}));
        EXPECT_FALSE(Columna("AsigCurPl.DBF", "N", "ABREV", "BACH2").contains("ROB"));
        d->DBGridPlCellChanged(g);
        d->MInsertar->trigger();
        a.FieldByName("ABREV").SetAsString("ROB");
        a.Post();
        ASSERT_TRUE(c.FindKey({QStringLiteral("ESO2")}));
        EXPECT_EQ(a.RecordCount(), eso2.size() + 1);
        GuardaCaptura(d, "plantillas_cursos");
    });
    // The names numbered 1 to n, the new one beside the row it was inserted at.
    const QStringList despues = Columna("NomAsgpl.dbf", "N", "ABREV");
    ASSERT_EQ(despues.size(), nombres.size() + 1);
    EXPECT_EQ(std::abs(despues.indexOf("ROB") - despues.indexOf(nombres[6])), 1);
    QStringList numeros = Columna("NomAsgpl.dbf", "N", "N");
    EXPECT_EQ(numeros.first(), "1");
    EXPECT_EQ(numeros.last(), QString::number(despues.size()));
    const QStringList eso2 = Columna("AsigCurPl.DBF", "N", "ABREV", "ESO2");
    EXPECT_EQ(eso2.last(), "ROB");
    EXPECT_EQ(Columna("AsigCurPl.DBF", "N", "NHORAS", "ESO2").last(), QStringLiteral("1½"));
    EXPECT_TRUE(Columna("AsigCurPl.DBF", "N", "ABREV", "BACH2").contains("ROB"));
    // Closed, the course subjects are the whole table again.
    EXPECT_FALSE(DataMod->TablaAsigCurPl.Filtered());
}

// An abbreviation retyped into an existing row is checked as a new row's
// is: one another subject of the template or of the level and course holds
// is refused. A refused row left for correction keeps the editor on its
// template when another is chosen; when the editor is closed it is told
// once more and not written, and the editor closes.
TEST_F(Plantillas, ARetypedAbbreviationIsRefusedAndARefusedRowIsNotWrittenOnClosing)
{
    const QStringList nombres = Columna("NomAsgpl.dbf", "N", "ABREV");
    const QStringList eso2 = Columna("AsigCurPl.DBF", "N", "ABREV", "ESO2");
    ASSERT_GT(nombres.size(), 3);
    ASSERT_GT(eso2.size(), 2);
    for (int k = 0; k < 5; ++k)
        ui.EsperaCaja("Esta asignatura ya existe.", plat::RespOk);
    Editor([&](TMarcoPlanti *d) {
        TDataMod &dm = *DataMod;
        plat::Tabla &n = dm.TablaNomAsgPl;
        n.First();
        n.Edit();
        n.FieldByName("ABREV").SetAsString(nombres[1]);
        EXPECT_THROW(n.Post(), plat::Aborta);
        // Kept as it was, the row is no repetition of itself.
        n.FieldByName("ABREV").SetAsString(nombres[0]);
        n.FieldByName("NOMBRE").SetAsString("Otro nombre");
        n.Post();

        d->PageControl->PonPaginaActiva(d->TabCursos);
        plat::Tabla &c = dm.TablaNivCurPl, &a = dm.TablaAsigCurPl;
        ASSERT_TRUE(c.FindKey({QStringLiteral("ESO2")}));
        a.First();
        a.Edit();
        a.FieldByName("ABREV").SetAsString(eso2[1]);
        EXPECT_THROW(a.Post(), plat::Aborta);
        a.Cancel();

        // A new name repeating an abbreviation, left as the editor closes.
        d->PageControl->PonPaginaActiva(d->TabNomAsg);
        d->MInsertar->trigger();
        n.FieldByName("ABREV").SetAsString(nombres[2]);
        n.FieldByName("NOMBRE").SetAsString("Repetida");
        EXPECT_THROW(n.Post(), plat::Aborta);
        // Nor does choosing another template leave it: the editor stays on
        // the row to be corrected.
        ASSERT_TRUE(CreaPlantilla(QStringLiteral("otra")));
        d->cbPlantillas->addItem(QStringLiteral("otra"));
        d->cbPlantillas->setCurrentText(QStringLiteral("otra"));
        EXPECT_EQ(d->cbPlantillas->currentText(), "general");
        EXPECT_EQ(n.State(), plat::EstadoTabla::Insercion);
    });
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(Columna("NomAsgpl.dbf", "N", "ABREV"), nombres);
    EXPECT_EQ(Columna("NomAsgpl.dbf", "N", "NOMBRE").first(), "Otro nombre");
    EXPECT_FALSE(Columna("NomAsgpl.dbf", "N", "NOMBRE").contains("Repetida"));
    EXPECT_EQ(Columna("AsigCurPl.DBF", "N", "ABREV", "ESO2"), eso2);
}

// A title sorts by its column and numbers the rows in that order, in red; N
// sorts nothing; a column without an index of its own keeps the order.
TEST_F(Plantillas, ATitleSortsByItsColumnAndNumbersTheRows)
{
    Editor([](TMarcoPlanti *d) {
        TDataMod &dm = *DataMod;
        d->DBGridNomAsgPl->setFocus();
        RejillaDatos *g = d->DBGridNomAsgPl;
        auto abrevs = [&dm] {
            QStringList r;
            for (dm.TablaNomAsgPl.First(); !dm.TablaNomAsgPl.Eof(); dm.TablaNomAsgPl.Next())
                r << dm.TablaNomAsgPl.FieldByName("ABREV").AsString();
            return r;
        };
        const QStringList antes = abrevs();
        d->DBGridPlTitleButtonClick(g, "N");
        EXPECT_EQ(abrevs(), antes);
        d->DBGridPlTitleButtonClick(g, "ABREV");
        QStringList ordenadas = antes;
        std::sort(ordenadas.begin(), ordenadas.end(),
                  [](const QString &x, const QString &y) { return x.toLatin1() < y.toLatin1(); });
        EXPECT_EQ(abrevs(), ordenadas);
        EXPECT_EQ(dm.TablaNomAsgPl.IndexName(), "N");
        dm.TablaNomAsgPl.First();
        EXPECT_EQ(dm.TablaNomAsgPl.FieldByName("ABREV").AsString(), ordenadas.first());
        EXPECT_EQ(dm.TablaNomAsgPl.FieldByName("N").AsInteger(), 1);
        QColor color;
        g->OnCalcTitleAttributes("ABREV", color);
        EXPECT_EQ(color, QColor(255, 0, 0));
        g->OnCalcTitleAttributes("NOMBRE", color);
        EXPECT_EQ(color, QColor(Qt::black));
        // POND has no index: the order stays, the title is red.
        d->DBGridPlTitleButtonClick(g, "POND");
        EXPECT_EQ(abrevs(), ordenadas);
        g->OnCalcTitleAttributes("POND", color);
        EXPECT_EQ(color, QColor(255, 0, 0));
    });
}

// A new level and course is keyed by its level and course together, and
// refused when the key exists however the two are split.
TEST_F(Plantillas, ALevelAndCourseIsRefusedWhenItsKeyExists)
{
    ui.EsperaCaja("Este curso ya existe.", plat::RespOk);
    Editor([](TMarcoPlanti *d) {
        d->PageControl->PonPaginaActiva(d->TabCursos);
        plat::Tabla &c = DataMod->TablaNivCurPl;
        const int n = c.RecordCount();
        d->wwDBNavigator2->Pulsa(kNavInsertar);
        c.FieldByName("NIVEL").SetAsString("ES");
        c.FieldByName("CURSO").SetAsString("O1");
        EXPECT_THROW(c.Post(), plat::Aborta);
        c.FieldByName("NIVEL").SetAsString("FP");
        c.FieldByName("CURSO").SetAsString("1");
        c.Post();
        EXPECT_EQ(c.FieldByName("NIVCUR").AsString(), "FP1");
        EXPECT_EQ(c.RecordCount(), n + 1);
        // The new course has no subjects yet.
        EXPECT_EQ(DataMod->TablaAsigCurPl.RecordCount(), 0);
        EXPECT_EQ(d->DBGridAsigCurPl->Modelo()->rowCount(), 0);
    });
    EXPECT_TRUE(Columna("NivCurPl.dbf", "NIVCUR", "NIVCUR").contains("FP1"));
}

// The colour of a template subject through the colour picker: the row
// takes the three values, the sample shows them.
TEST_F(Plantillas, TheColourOfASubjectIsChosenWithThePicker)
{
    Editor([](TMarcoPlanti *d) {
        d->DBGridNomAsgPl->setFocus();
        plat::Tabla &n = DataMod->TablaNomAsgPl;
        n.First();
        {
            RespuestaModal r([](QWidget *m) {
                auto *p = qobject_cast<TFormColor *>(m);
                ASSERT_TRUE(p);
                EXPECT_EQ(p->windowTitle(), "Color de la asignatura en el horario");
                p->ColorFondo = 0x00FF00;
                p->EstiloFondo = 6;
                p->ColorFuente = 0x0000FF;
                p->BOK->click();
            });
            d->BColorAsig->click();
        }
        EXPECT_EQ(n.FieldByName("COLORFONDO").AsString(), QString::number(0x00FF00));
        EXPECT_EQ(n.FieldByName("ESTILOFOND").AsInteger(), 6);
        EXPECT_EQ(d->ShapeMuestra->Color, 0x00FF00);
        EXPECT_EQ(d->ShapeMuestra->Estilo, 6);
        EXPECT_EQ(d->ShapeMuestraSolido->Estilo, 0);
        EXPECT_EQ(ColorTexto(d->LabelMuestra), 0x0000FF);
    });
}

// The templates offered: hidden and read-only folders are not; the editor
// opens on PlantillaActual, else the first listed, which it does not make
// the current template until the user picks one. A new template is a copy
// of the base set; made again under the same name it keeps its files; a
// name with folder parts makes nothing.
TEST_F(Plantillas, TemplatesAreListedChosenAndMadeFromTheBaseSet)
{
    const QString raiz = plat::BuscaArchivo(prog.Ruta("Plantillas"));
    ASSERT_TRUE(QDir(raiz).mkpath("primaria"));
    ASSERT_TRUE(QDir(raiz).mkpath(".oculta"));
    ASSERT_TRUE(QDir(raiz).mkpath("fija"));
    QFile(QDir(raiz).filePath("fija")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ListaPlantillas(), (QStringList{"general", "primaria"}));
    FijaPlantillaActual("desaparecida");
    EXPECT_EQ(PlantillaInicial(ListaPlantillas()), "general");

    ui.PermiteOtras(true); // "primaria" lacks its tables: told, then empty grids
    Editor([](TMarcoPlanti *d) {
        EXPECT_EQ(d->cbPlantillas->currentText(), "general");
        EXPECT_EQ(PlantillaActual, "desaparecida");
        // A name typed that is no template changes nothing, and the box
        // shows the template in force.
        d->cbPlantillas->setFocus();
        Escribe(d->cbPlantillas, QStringLiteral("no existe"));
        EXPECT_EQ(d->cbPlantillas->currentText(), "general");
        EXPECT_EQ(PlantillaActual, "desaparecida");
        {
            RespuestaModal r([](QWidget *m) {
                auto *p = qobject_cast<QInputDialog *>(m);
                ASSERT_TRUE(p);
                EXPECT_EQ(p->windowTitle(), "Nombre");
                p->setTextValue("bachillerato");
                p->accept();
            });
            d->BCrearPlantilla->click();
        }
        EXPECT_EQ(PlantillaActual, "bachillerato");
        EXPECT_EQ(d->cbPlantillas->currentText(), "bachillerato");
        EXPECT_EQ(d->DBGridNomAsgPl->Modelo()->rowCount(), 0) << "the base set is empty";
        // Chosen from the list.
        EligeEnLista(d->cbPlantillas, QStringLiteral("general"));
        EXPECT_EQ(d->cbPlantillas->currentText(), "general");
        EXPECT_EQ(PlantillaActual, "general");
        EXPECT_GT(d->DBGridNomAsgPl->Modelo()->rowCount(), 0);
    });
    const QDir nueva(QDir(raiz).filePath("bachillerato"));
    for (const char *f : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"})
        EXPECT_TRUE(plat::ExisteArchivo(nueva.filePath(f))) << f;
    // Made again: what it holds stays.
    {
        QFile f(plat::BuscaArchivo(nueva.filePath("NomAsgpl.dbf")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("X");
    }
    const qint64 tamano = QFileInfo(plat::BuscaArchivo(nueva.filePath("NomAsgpl.dbf"))).size();
    EXPECT_TRUE(CreaPlantilla("bachillerato"));
    EXPECT_EQ(QFileInfo(plat::BuscaArchivo(nueva.filePath("NomAsgpl.dbf"))).size(), tamano);
    EXPECT_FALSE(CreaPlantilla("../fuera"));
    EXPECT_FALSE(QDir(prog.Ruta("fuera")).exists());
    QFile(QDir(raiz).filePath("fija"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// "Crear Plantilla" with the name of a template there already (in any
// letter case) is refused in the name box with a word, typed and confirmed
// with Intro through the window system's queue; the box stays with the
// name to be mended, and left it makes nothing: the folder as it was, each
// template listed once. The 41st letter of a name is refused with a word
// too, as in every box.
TEST_F(Plantillas, ANewTemplateWithANameInUseIsRefusedAndTheListStaysTrue)
{
    const QString raiz = plat::BuscaArchivo(prog.Ruta("Plantillas"));
    const QStringList antes = QDir(raiz).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    Editor([&](TMarcoPlanti *d) {
        auto lista = [d] {
            QStringList r;
            for (int i = 0; i < d->cbPlantillas->count(); ++i)
                r << d->cbPlantillas->itemText(i);
            return r;
        };
        const QStringList listadas = lista();
        ASSERT_EQ(listadas.count(QStringLiteral("general")), 1);
        for (const QString &nombre : {QStringLiteral("general"), QStringLiteral("GENERAL")}) {
            SCOPED_TRACE(nombre.toStdString());
            ui.EsperaCaja(QStringLiteral("Ya existe una plantilla ") + nombre, plat::RespOk);
            RespuestaModal r([&](QWidget *m) {
                auto *p = qobject_cast<QInputDialog *>(m);
                ASSERT_TRUE(p);
                QLineEdit *l = p->findChild<QLineEdit *>();
                ASSERT_TRUE(l);
                Escribe(l, nombre);
                Pulsa(l, Qt::Key_Return);
                EXPECT_TRUE(EsperaQue([&] { return !ui.Pendientes(); })) << "refused with a word";
                EXPECT_TRUE(p->isVisible()) << "the box stays";
                EXPECT_EQ(l->text(), nombre);
                Pulsa(l, Qt::Key_Escape);
            });
            Clic(d->BCrearPlantilla);
            EXPECT_TRUE(r.Hecha());
        }
        EXPECT_EQ(lista(), listadas);
        EXPECT_EQ(d->cbPlantillas->currentText(), QStringLiteral("general"));

        // Forty letters fill the box; the next is refused with the length.
        RespuestaModal r([](QWidget *m) {
            QLineEdit *l = m->findChild<QLineEdit *>();
            ASSERT_TRUE(l);
            Escribe(l, QString(41, QLatin1Char('n')));
            EXPECT_EQ(l->text(), QString(40, QLatin1Char('n')));
            EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains(QStringLiteral("40 caracteres")))
                << QToolTip::text().toStdString();
            Pulsa(l, Qt::Key_Escape);
        });
        Clic(d->BCrearPlantilla);
        EXPECT_TRUE(r.Hecha());
    });
    EXPECT_EQ(QDir(raiz).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), antes);
}

// A subject its courses name stays in the template: deleted by any road (the
// menu's "Suprimir línea", its keys, the grid's own delete key) or left
// without its abbreviation, it is refused with the courses named, and the
// file keeps it as another dBase reader finds it; a subject no course names
// is deleted by each road.
TEST_F(Plantillas, ASubjectItsCoursesNameIsNeitherDeletedNorLeftWithoutAbbreviation)
{
    const QString cursos =
        QStringLiteral("Hay cursos con esta asignatura (ESO1, ESO2, ESO3, ESO4, BACH1, BACH2)");
    const struct
    {
        const char *via;
        std::function<void(RejillaDatos *)> hace;
        // A delete (else the abbreviation emptied), and whether it asks
        // first.
        bool borra, pregunta;
    } vias[] = {
        {"menu",
         [](RejillaDatos *g) {
             EnMenu menu([](QMenu *m) { EligeEnMenu(m, QStringLiteral("Suprimir línea")); });
             Clic(g->viewport(), g->visualRect(g->currentIndex()).center(), Qt::RightButton);
         },
         true, false},
        {"Ctrl+L", [](RejillaDatos *g) { Pulsa(g, Qt::Key_L, Qt::ControlModifier); }, true, false},
        {"Ctrl+Supr", [](RejillaDatos *g) { Pulsa(g, Qt::Key_Delete, Qt::ControlModifier); }, true, true},
        {"abreviatura vaciada",
         [](RejillaDatos *g) {
             Pulsa(g, Qt::Key_F2);
             Pulsa(Foco(g), Qt::Key_A, Qt::ControlModifier);
             Pulsa(Foco(g), Qt::Key_Delete);
             Pulsa(Foco(g), Qt::Key_Return);
             // The row is posted as it is left.
             Pulsa(g, Qt::Key_Down);
         },
         false, false},
    };
    const QStringList lineas = Leida("AsigCurPl.DBF", "ABREV");
    ASSERT_EQ(lineas.count("LCL"), 6);
    Editor([&](TMarcoPlanti *d) {
        RejillaDatos *g = d->DBGridNomAsgPl;
        plat::Tabla &n = DataMod->TablaNomAsgPl;
        for (const auto &v : vias) {
            SCOPED_TRACE(v.via);
            {
                InteraccionGuionada u;
                EligeFila(g, "ABREV", QStringLiteral("LCL"));
                ASSERT_EQ(n.FieldByName("ABREV").AsString(), "LCL");
                if (v.pregunta) u.EsperaCaja(QStringLiteral("¿Borrar registro actual?"), plat::RespOk);
                u.EsperaCaja(cursos, plat::RespOk);
                v.hace(g);
                EXPECT_TRUE(EsperaQue([&] { return !u.Pendientes(); })) << "refused with the courses named";
                if (g->Editando()) Pulsa(Foco(g), Qt::Key_Escape);
                if (n.State() != plat::EstadoTabla::Consulta) Pulsa(g, Qt::Key_Escape);
            }
            EXPECT_TRUE(Leida("NomAsgpl.dbf", "ABREV").contains("LCL"));
            if (!v.borra) continue;
            // A subject of no course goes.
            d->MInsertar->trigger();
            n.FieldByName("ABREV").SetAsString("ROB");
            n.Post();
            EligeFila(g, "ABREV", QStringLiteral("ROB"));
            InteraccionGuionada u;
            if (v.pregunta) u.EsperaCaja(QStringLiteral("¿Borrar registro actual?"), plat::RespOk);
            v.hace(g);
            EXPECT_TRUE(EsperaQue([&] { return !u.Pendientes(); }));
            EXPECT_FALSE(Leida("NomAsgpl.dbf", "ABREV").contains("ROB"));
        }
    });
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_TRUE(Leida("NomAsgpl.dbf", "ABREV").contains("LCL"));
    EXPECT_EQ(Leida("AsigCurPl.DBF", "ABREV"), lineas);
}

// A level typed in the box of the courses tab and refused, for a letter
// the tables cannot hold or for a key another course has, then the cursor
// moved with ▶ or ◀ of the navigator: told, the cursor stays on the course,
// and the box offers what was typed to be spelt otherwise. The file keeps
// the course as it was.
TEST_F(Plantillas, ARefusedLevelKeepsItsCourseAndItsTextWhateverTheNavigatorAsks)
{
    const struct
    {
        const char *tecleado, *dice;
    } rechazos[] = {
        {"BŜ", "«Ŝ»"},
        {"ESO", "Este curso ya existe."},
    };
    const struct
    {
        const char *via;
        BotonNavegador boton;
    } vias[] = {{"▶", kNavSiguiente}, {"◀", kNavAnterior}};
    const QStringList niveles = Leida("NivCurPl.dbf", "NIVEL");
    Editor([&](TMarcoPlanti *d) {
        QTabBar *pestanas = d->PageControl->Pestanas();
        Clic(pestanas, pestanas->tabRect(d->TabCursos->Indice()).center());
        ASSERT_EQ(d->PageControl->PaginaActiva(), d->TabCursos);
        plat::Tabla &c = DataMod->TablaNivCurPl;
        for (const auto &r : rechazos)
            for (const auto &v : vias) {
                SCOPED_TRACE(std::string(r.tecleado) + " " + v.via);
                ASSERT_TRUE(c.FindKey({QStringLiteral("BACH1")}));
                Clic(d->EditNivel);
                Pulsa(d->EditNivel, Qt::Key_A, Qt::ControlModifier);
                Escribe(d->EditNivel, QString::fromUtf8(r.tecleado));
                InteraccionGuionada u;
                u.EsperaCaja(QString::fromUtf8(r.dice), plat::RespOk);
                Clic(d->wwDBNavigator2->BotonDe(v.boton));
                EXPECT_TRUE(EsperaQue([&] { return !u.Pendientes(); })) << "told";
                EXPECT_TRUE(EsperaQue([&] { return d->EditNivel->text() == QString::fromUtf8(r.tecleado); }))
                    << "offered again: " << d->EditNivel->text().toStdString();
                EXPECT_EQ(c.FieldByName("CURSO").AsString(), "1") << "the course stays in front";
                EXPECT_EQ(d->EditCurso->text(), "1");
                // Put back as it was.
                Pulsa(d->EditNivel, Qt::Key_A, Qt::ControlModifier);
                Escribe(d->EditNivel, QStringLiteral("BACH"));
                Pulsa(d->EditNivel, Qt::Key_Return);
                dialogo::PostaPendiente(c);
            }
    });
    EXPECT_EQ(Leida("NivCurPl.dbf", "NIVEL"), niveles);
}

// The name of a new template with a folder in it is refused in the box, as
// a letter outside Windows-1252 is, and the box keeps it to be mended;
// nothing is made.
TEST_F(Plantillas, ANewTemplateNameWithAFolderIsRefusedInTheBox)
{
    Editor([&](TMarcoPlanti *d) {
        for (const char *nombre : {"../fuera", "a/b", "..", "c:d", "Ŝur"}) {
            SCOPED_TRACE(nombre);
            const bool letra = QString::fromUtf8(nombre).contains(QChar(0x15C));
            EnModal([d] { d->BCrearPlantilla->click(); },
                    [&](QWidget *m) {
                        auto *linea = m->findChild<QLineEdit *>();
                        ASSERT_TRUE(linea);
                        Escribe(linea, QString::fromUtf8(nombre));
                        {
                            InteraccionGuionada u;
                            u.EsperaCaja(letra ? QStringLiteral("«Ŝ»")
                                               : QStringLiteral("no puede llevar carpeta"),
                                         plat::RespOk);
                            Pulsa(linea, Qt::Key_Return);
                            EXPECT_TRUE(EsperaQue([&] { return !u.Pendientes(); })) << "refused in words";
                        }
                        EXPECT_TRUE(m->isVisible()) << "the box stays to be mended";
                        EXPECT_EQ(linea->text(), QString::fromUtf8(nombre));
                        EXPECT_TRUE(EnFoco(linea));
                        Pulsa(linea, Qt::Key_Escape);
                    });
        }
        EXPECT_EQ(d->cbPlantillas->count(), 1);
    });
    EXPECT_EQ(ListaPlantillas(), QStringList{"general"});
    EXPECT_FALSE(QDir(prog.Ruta("fuera")).exists());
    EXPECT_FALSE(QDir(plat::BuscaArchivo(prog.Ruta("Plantillas"))).exists("a"));
}
