// Teachers and rooms added in blocks: the lowest free numbers, the prefixes
// from a department, the rows written on OK into the working table and read
// back into free slots of the model, an abbreviation two rows would share
// refused, and Cancel changing nothing.

#include "dialogs/anadiraulas.h"
#include "dialogs/anadirprofes.h"
#include "datos_abiertos.h"
#include "support/conjunto_datos.h"
#include "support/gui/ventanas.h"
#include "ui/combobusqueda.h"
#include "ui/rejilladatos.h"

#include <gtest/gtest.h>
#include <map>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Typed key by key, letters beyond ASCII included.
void Escribe(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        QKeyEvent p(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &p);
        QKeyEvent s(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &s);
    }
}

class Bloques : public ConjuntoDatos
{
protected:
    void SetUp() override
    {
        ConjuntoDatos::SetUp();
        Base();
        LlenaTablasDatos();
        DatosModificados = 0;
    }
    // The abbreviations of a table's rows, in ABREV order.
    static QStringList Abrevs(const char *tabla)
    {
        plat::Tabla t("Zelvar", tabla);
        t.SetIndexName("ABREV");
        t.Open();
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            r << t.FieldByName("ABREV").AsString();
        return r;
    }
    static QStringList Departamentos()
    {
        plat::Tabla t("Zelvar", "Depart.dbf");
        t.Open();
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            r << t.FieldByName("DEP").AsString();
        return r;
    }
    static int Slot(ProfRec *lista, int n, const char *abrev)
    {
        for (int i = 0; i < n; ++i)
            if (lista[i].ID == i && QLatin1String(lista[i].ABREV) == QLatin1String(abrev)) return i;
        return -1;
    }
    // A field of every row of a table, by abbreviation.
    static std::map<QString, QString> PorAbrev(const char *tabla, const char *campo)
    {
        plat::Tabla t("Zelvar", tabla);
        t.Open();
        std::map<QString, QString> r;
        for (t.First(); !t.Eof(); t.Next())
            r[t.FieldByName("ABREV").AsString()] = t.FieldByName(campo).AsString();
        return r;
    }
    // The abbreviations the list of the dialog shows, top to bottom.
    static QStringList Lista(RejillaDatos *g)
    {
        QStringList r;
        const int c = g->ColumnaDeCampo(QStringLiteral("ABREV"));
        for (int f = 0; f < g->Modelo()->rowCount(); ++f)
            r << g->Modelo()->data(g->Modelo()->index(f, c)).toString();
        return r;
    }
    // Types a text into a cell of the list's row that shows `abrev`, as the
    // user does: the cell chosen, its editor opened, the old text replaced,
    // Return.
    static void Teclea(RejillaDatos *g, const QString &abrev, const char *campo, const QString &texto)
    {
        const int fila = int(Lista(g).indexOf(abrev));
        ASSERT_GE(fila, 0) << qPrintable(abrev);
        g->setCurrentIndex(g->Modelo()->index(fila, 0));
        TecleaEnCelda(g, campo, texto);
    }
};

// A block of five teachers of the department "Matemáticas", added and
// confirmed: Ma01 to Ma05 in prof.dbf and in free slots of the model, with
// the department, the default daily hours and an empty grid; the department
// joins the list.
TEST_F(Bloques, ABlockOfFiveTeachersIsAdded)
{
    {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<TFormAnadirProfes *>(m);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->EdAbrevEmpieza->text(), QStringLiteral("Pr"));
            EXPECT_EQ(d->EdNombreEmpieza->text(), QStringLiteral("Profesor"));
            EXPECT_EQ(d->DBGridProfes->Modelo()->rowCount(), 3);
            d->wwDBLookupDepartProf->Linea()->setFocus();
            Escribe(d->wwDBLookupDepartProf->Linea(), QStringLiteral("Matemáticas"));
            EXPECT_EQ(d->EdAbrevEmpieza->text(), QStringLiteral("Ma"));
            EXPECT_EQ(d->EdNombreEmpieza->text(), QStringLiteral("Profesor Matemáticas"));
            EXPECT_EQ(d->EdNumProf->value(), 5);
            d->BAnadirBloque->click();
            EXPECT_EQ(d->DBGridProfes->Modelo()->rowCount(), 8);
            GuardaCaptura(d, QStringLiteral("anadir_profesores"));
            d->BOK->click();
        });
        EXPECT_EQ(EjecutaAnadirProfes(nullptr), plat::RespOk);
    }
    EXPECT_EQ(Abrevs("prof.dbf"), (QStringList{"Ma01", "Ma02", "Ma03", "Ma04", "Ma05", "P1", "P2", "P3"}));
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_TRUE(Departamentos().contains(QStringLiteral("Matemáticas")));
    for (int k = 1; k <= 5; ++k) {
        const QByteArray a = QStringLiteral("Ma%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1();
        const int s = Slot(ListaProf, NProf, a.constData());
        ASSERT_GE(s, 3) << a.constData();
        const ProfRec &p = ListaProf[s];
        EXPECT_EQ(plat::DesdeAnsiCampo(p.NOMBRE, sizeof p.NOMBRE),
                  QStringLiteral("Profesor Matemáticas %1").arg(k));
        EXPECT_EQ(plat::DesdeAnsiCampo(p.DEPART, sizeof p.DEPART), QStringLiteral("Matemáticas"));
        EXPECT_EQ(p.MAXHDIA, MaxHoras);
        EXPECT_EQ(p.MINHDIA, MinHoras);
        EXPECT_EQ(p.CUAD[0], '.');
    }
    EXPECT_EQ(NProf, 8);
}

// Blocks fill the lowest numbers free in the table and in the list alike
// (Pr03, taken out of the list, is still a teacher, and no block row falls
// on it); OK updates an existing teacher by abbreviation and never deletes
// one.
TEST_F(Bloques, BlocksTakeTheLowestFreeNumbers)
{
    Pon(ListaProf[0].ABREV, "Pr01");
    Pon(ListaProf[1].ABREV, "Pr03");
    Pon(ListaProf[1].NOMBRE, "Bea");
    LlenaTablasDatos();
    {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<TFormAnadirProfes *>(m);
            ASSERT_TRUE(d);
            plat::Tabla &t = d->TablaScratch();
            ASSERT_TRUE(t.FindKey({QStringLiteral("Pr03")}));
            t.Delete();
            d->EdNumProf->setValue(3);
            d->BAnadirBloque->click();
            // Pr01 renamed in the list: it is written back by its abbreviation.
            ASSERT_TRUE(t.FindKey({QStringLiteral("Pr01")}));
            t.Edit();
            t.FieldByName("NOMBRE").SetAsString(QStringLiteral("Ana"));
            t.Post();
            ASSERT_TRUE(t.FindKey({QStringLiteral("P3")}));
            t.Delete();
            d->BOK->click();
        });
        EjecutaAnadirProfes(nullptr);
    }
    EXPECT_EQ(Abrevs("prof.dbf"), (QStringList{"P3", "Pr01", "Pr02", "Pr03", "Pr04", "Pr05"}));
    const int s = Slot(ListaProf, NProf, "Pr04");
    ASSERT_GE(s, 0);
    EXPECT_EQ(plat::DesdeAnsiCampo(ListaProf[s].NOMBRE, 81), QStringLiteral("Profesor 4"));
    EXPECT_EQ(plat::DesdeAnsiCampo(ListaProf[0].NOMBRE, 81), QStringLiteral("Ana"));
    EXPECT_EQ(plat::DesdeAnsiCampo(ListaProf[1].NOMBRE, 81), QStringLiteral("Bea"));
}

// An abbreviation another row of the list or another teacher already has,
// typed into the list, is refused in its cell with the old one back: a
// block row retyped with an existing teacher's, an existing row retyped
// with another's, a row retyped with the abbreviation of a teacher taken
// out of the list. OK then writes the rest, and every teacher keeps its
// name and department.
TEST_F(Bloques, ARepeatedAbbreviationTypedInTheListIsRefused)
{
    Pon(ListaProf[0].NOMBRE, "Albonetti Paolo");
    Pon(ListaProf[0].DEPART, "Lenguas");
    Pon(ListaProf[1].NOMBRE, "Bruni Carla");
    Pon(ListaProf[2].NOMBRE, "Conti Dario");
    LlenaTablasDatos();
    {
        RespuestaModal r([this](QWidget *m) {
            auto *d = qobject_cast<TFormAnadirProfes *>(m);
            ASSERT_TRUE(d);
            Activa(d);
            d->EdAbrevEmpieza->setText(QStringLiteral("QZP"));
            d->EdNumProf->setValue(2);
            d->BAnadirBloque->click();
            plat::Tabla &t = d->TablaScratch();
            ASSERT_TRUE(t.FindKey({QStringLiteral("P3")}));
            t.Delete();
            RejillaDatos *g = d->DBGridProfes;
            ASSERT_EQ(Lista(g), (QStringList{"P1", "P2", "QZP01", "QZP02"}));
            const struct
            {
                const char *fila, *tecleada, *mensaje;
            } casos[] = {
                {"QZP01", "P1", "Abreviatura repetida: P1 ya es la de Albonetti Paolo."},
                {"P2", "P1", "Abreviatura repetida: P1 ya es la de Albonetti Paolo."},
                {"QZP02", "QZP01", "Abreviatura repetida: QZP01 ya es la de Profesor 1."},
                {"QZP02", "P3", "Abreviatura repetida: P3 ya es la de Conti Dario."},
                {"P1", "P3", "Abreviatura repetida: P3 ya es la de Conti Dario."},
            };
            for (const auto &c : casos) {
                SCOPED_TRACE(std::string(c.fila) + " " + c.tecleada);
                ui.EsperaCaja(QString::fromUtf8(c.mensaje), plat::RespOk);
                Teclea(g, QLatin1String(c.fila), "ABREV", QLatin1String(c.tecleada));
                ASSERT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }));
                EXPECT_EQ(Lista(g), (QStringList{"P1", "P2", "QZP01", "QZP02"}));
            }
            // Its own abbreviation typed again is no repetition.
            Teclea(g, QStringLiteral("P2"), "ABREV", QStringLiteral("P2"));
            Teclea(g, QStringLiteral("QZP02"), "NOMBRE", QStringLiteral("Rossi Elena"));
            d->BOK->click();
        });
        EXPECT_EQ(EjecutaAnadirProfes(nullptr), plat::RespOk);
    }
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(PorAbrev("prof.dbf", "NOMBRE"), (std::map<QString, QString>{{"P1", "Albonetti Paolo"},
                                                                          {"P2", "Bruni Carla"},
                                                                          {"P3", "Conti Dario"},
                                                                          {"QZP01", "Profesor 1"},
                                                                          {"QZP02", "Rossi Elena"}}));
    EXPECT_EQ(PorAbrev("prof.dbf", "DEPART")[QStringLiteral("P1")], QStringLiteral("Lenguas"));
    EXPECT_EQ(NProf, 5);
}

// A row typed into the list without an abbreviation: OK says which row
// lacks one and writes nothing, the row shown; once it has one, OK writes
// the whole list.
TEST_F(Bloques, OKWritesNothingWhileARowLacksItsAbbreviation)
{
    const QStringList antes = Abrevs("prof.dbf");
    {
        RespuestaModal r([this, antes](QWidget *m) {
            auto *d = qobject_cast<TFormAnadirProfes *>(m);
            ASSERT_TRUE(d);
            Activa(d);
            d->EdNumProf->setValue(1);
            d->BAnadirBloque->click();
            RejillaDatos *g = d->DBGridProfes;
            plat::Tabla &t = d->TablaScratch();
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Insert);
            ASSERT_EQ(t.State(), plat::EstadoTabla::Insercion);
            Teclea(g, QString(), "NOMBRE", QStringLiteral("Sin abreviatura"));
            ui.EsperaCaja(QStringLiteral("Falta la abreviatura en la fila 1 de la lista."), plat::RespOk);
            d->BOK->click();
            EXPECT_FALSE(ui.Pendientes());
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(Abrevs("prof.dbf"), antes) << "nothing written";
            EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), QStringLiteral("Sin abreviatura"));
            EXPECT_EQ(g->currentIndex().row(), 0);
            Teclea(g, QString(), "ABREV", QStringLiteral("SA"));
            d->BOK->click();
        });
        EXPECT_EQ(EjecutaAnadirProfes(nullptr), plat::RespOk);
    }
    EXPECT_EQ(Abrevs("prof.dbf"), (QStringList{"P1", "P2", "P3", "Pr01", "SA"}));
    EXPECT_EQ(PorAbrev("prof.dbf", "NOMBRE")[QStringLiteral("SA")], QStringLiteral("Sin abreviatura"));
}

// Numbers past 99 take three digits; an abbreviation that the field cannot
// keep whole stops the block with a word, before it could be taken for
// another (ABCDEFGH100 cut to ABCDEFGH10) and written over it on OK.
TEST_F(Bloques, AnAbbreviationTooLongForItsFieldStopsTheBlock)
{
    RespuestaModal r([this](QWidget *m) {
        auto *d = qobject_cast<TFormAnadirProfes *>(m);
        ASSERT_TRUE(d);
        plat::Tabla &t = d->TablaScratch();
        const int antes = t.RecordCount();
        d->EdAbrevEmpieza->setText(QStringLiteral("Pr"));
        d->EdNumProf->setValue(99);
        d->BAnadirBloque->click();
        d->EdNumProf->setValue(2);
        d->BAnadirBloque->click();
        EXPECT_TRUE(t.FindKey({QStringLiteral("Pr100")}));
        EXPECT_TRUE(t.FindKey({QStringLiteral("Pr101")}));
        EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), QStringLiteral("Profesor 101"));
        EXPECT_EQ(t.RecordCount(), antes + 101);

        d->EdAbrevEmpieza->setText(QStringLiteral("ABCDEFGH"));
        d->EdNumProf->setValue(99);
        d->BAnadirBloque->click();
        ui.EsperaCaja(QStringLiteral("La abreviatura ABCDEFGH100 tiene más de 10 caracteres"), plat::RespOk);
        d->EdNumProf->setValue(1);
        d->BAnadirBloque->click();
        EXPECT_FALSE(ui.Pendientes()) << "the block stops with a word";
        EXPECT_EQ(t.RecordCount(), antes + 200);
        EXPECT_TRUE(t.FindKey({QStringLiteral("ABCDEFGH10")}));
        EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), QStringLiteral("Profesor 10"));
        d->BCancelar->click();
    });
    EjecutaAnadirProfes(nullptr);
}

// OK with fewer free slots than new rows: the rows that fit are written,
// and the user is told how many did not, instead of a silent success.
TEST_F(Bloques, RowsWithoutAFreeSlotAreNotWrittenAndTheUserIsTold)
{
    // Every slot of the model taken but two.
    for (int i = 0; i < MaxProf - 2; ++i)
        ListaProf[i].ID = i;
    NProf = MaxProf - 2;
    RespuestaModal r([this](QWidget *m) {
        auto *d = qobject_cast<TFormAnadirProfes *>(m);
        ASSERT_TRUE(d);
        d->EdNumProf->setValue(5);
        d->BAnadirBloque->click();
        ui.EsperaCaja(QStringLiteral("No queda sitio para 3 filas"), plat::RespOk);
        d->BOK->click();
    });
    EXPECT_EQ(EjecutaAnadirProfes(nullptr, [] {}), plat::RespOk);
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(Abrevs("prof.dbf"), (QStringList{"P1", "P2", "P3", "Pr01", "Pr02"}));
}

// Cancel or Escape after a block, a name retyped and a repeated
// abbreviation refused: the working tables, the department list, the model
// and the modified flag are as they were.
TEST_F(Bloques, CancelAndEscapeChangeNothing)
{
    const QStringList antes = Abrevs("prof.dbf"), deps = Departamentos();
    const std::map<QString, QString> nombres = PorAbrev("prof.dbf", "NOMBRE");
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancelar");
        {
            RespuestaModal r([this, escape](QWidget *m) {
                auto *d = qobject_cast<TFormAnadirProfes *>(m);
                ASSERT_TRUE(d);
                Activa(d);
                d->wwDBLookupDepartProf->Linea()->setFocus();
                QTest::keyClicks(d->wwDBLookupDepartProf->Linea(), QStringLiteral("Lengua"));
                d->BAnadirBloque->click();
                Teclea(d->DBGridProfes, QStringLiteral("P1"), "NOMBRE", QStringLiteral("Otro nombre"));
                ui.EsperaCaja(QStringLiteral("Abreviatura repetida: P2"), plat::RespOk);
                Teclea(d->DBGridProfes, QStringLiteral("Le01"), "ABREV", QStringLiteral("P2"));
                ASSERT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }));
                if (escape)
                    QTest::keyClick(d, Qt::Key_Escape);
                else
                    d->BCancelar->click();
            });
            EXPECT_EQ(EjecutaAnadirProfes(nullptr), plat::RespCancelar);
        }
        EXPECT_EQ(Abrevs("prof.dbf"), antes);
        EXPECT_EQ(PorAbrev("prof.dbf", "NOMBRE"), nombres);
        EXPECT_EQ(Departamentos(), deps);
        EXPECT_EQ(NProf, 3);
        EXPECT_EQ(DatosModificados, 0);
    }
}

// Rooms: a block with its building and pupils; the translated column titles.
TEST_F(Bloques, ABlockOfRooms)
{
    {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<TFormAnadirAulas *>(m);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->EdAbrevEmpieza->text(), QStringLiteral("Au"));
            EXPECT_EQ(d->EdMaxAlumAula->value(), 40);
            EXPECT_EQ(d->DBGridAulas->TituloColumna("MAXALUM"), QStringLiteral("Nº~Alum"));
            d->EdNumProf->setValue(2);
            d->EdEdificio->setText(QStringLiteral("B"));
            d->EdMaxAlumAula->setValue(30);
            d->BAnadirBloque->click();
            GuardaCaptura(d, QStringLiteral("anadir_aulas"));
            d->BOK->click();
        });
        EXPECT_EQ(EjecutaAnadirAulas(nullptr), plat::RespOk);
    }
    EXPECT_EQ(Abrevs("aula.DBF"), (QStringList{"A1", "A2", "Au01", "Au02", "LAB"}));
    const int s = Slot(ListaAula, NAula, "Au02");
    ASSERT_GE(s, 3);
    EXPECT_EQ(ListaAula[s].MAXALUM, 30);
    EXPECT_EQ(ListaAula[s].EDIFICIO[0], 'B');
    EXPECT_EQ(plat::DesdeAnsiCampo(ListaAula[s].NOMBRE, 81), QStringLiteral("Aula 2"));
}

// Rooms: a block row retyped with another room's abbreviation is refused,
// and that room keeps its name and pupils.
TEST_F(Bloques, ARoomRetypedWithAnotherRoomsAbbreviationIsRefused)
{
    Pon(ListaAula[2].NOMBRE, "Laboratorio");
    ListaAula[2].MAXALUM = 24;
    LlenaTablasDatos();
    {
        RespuestaModal r([this](QWidget *m) {
            auto *d = qobject_cast<TFormAnadirAulas *>(m);
            ASSERT_TRUE(d);
            Activa(d);
            d->EdNumProf->setValue(1);
            d->BAnadirBloque->click();
            ui.EsperaCaja(QStringLiteral("Abreviatura repetida: LAB ya es la de Laboratorio."), plat::RespOk);
            Teclea(d->DBGridAulas, QStringLiteral("Au01"), "ABREV", QStringLiteral("LAB"));
            ASSERT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }));
            EXPECT_EQ(Lista(d->DBGridAulas), (QStringList{"A1", "A2", "Au01", "LAB"}));
            d->BOK->click();
        });
        EXPECT_EQ(EjecutaAnadirAulas(nullptr), plat::RespOk);
    }
    EXPECT_EQ(
        PorAbrev("aula.DBF", "NOMBRE"),
        (std::map<QString, QString>{{"A1", ""}, {"A2", ""}, {"Au01", "Aula 1"}, {"LAB", "Laboratorio"}}));
    EXPECT_EQ(PorAbrev("aula.DBF", "MAXALUM")[QStringLiteral("LAB")], QStringLiteral("24"));
}

} // namespace
