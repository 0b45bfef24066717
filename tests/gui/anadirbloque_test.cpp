// Teachers and rooms added in blocks: the lowest free numbers, the prefixes
// from a department, the rows written on OK into the working table and read
// back into free slots of the model, and Cancel changing nothing.

#include "dialogs/anadiraulas.h"
#include "dialogs/anadirprofes.h"
#include "support/conjunto_datos.h"
#include "support/gui/ventanas.h"
#include "ui/combobusqueda.h"
#include "ui/rejilladatos.h"

#include <gtest/gtest.h>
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

// Blocks fill the lowest free numbers; OK updates an existing teacher by
// abbreviation and never deletes one.
TEST_F(Bloques, BlocksTakeTheLowestFreeNumbers)
{
    Pon(ListaProf[0].ABREV, "Pr01");
    Pon(ListaProf[1].ABREV, "Pr03");
    LlenaTablasDatos();
    {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<TFormAnadirProfes *>(m);
            ASSERT_TRUE(d);
            d->EdNumProf->setValue(3);
            d->BAnadirBloque->click();
            // Pr01 renamed in the list: it is written back by its abbreviation.
            plat::Tabla &t = d->TablaScratch();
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

// Cancel after a block: the working tables, the department list, the model
// and the modified flag are as they were.
TEST_F(Bloques, CancelChangesNothing)
{
    const QStringList antes = Abrevs("prof.dbf"), deps = Departamentos();
    {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<TFormAnadirProfes *>(m);
            ASSERT_TRUE(d);
            d->wwDBLookupDepartProf->Linea()->setFocus();
            QTest::keyClicks(d->wwDBLookupDepartProf->Linea(), QStringLiteral("Lengua"));
            d->BAnadirBloque->click();
            d->BCancelar->click();
        });
        EXPECT_EQ(EjecutaAnadirProfes(nullptr), plat::RespCancelar);
    }
    EXPECT_EQ(Abrevs("prof.dbf"), antes);
    EXPECT_EQ(Departamentos(), deps);
    EXPECT_EQ(NProf, 3);
    EXPECT_EQ(DatosModificados, 0);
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

} // namespace
