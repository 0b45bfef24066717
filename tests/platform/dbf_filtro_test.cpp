// Filters: the texts the program writes, structured conditions, and the
// faults they must report.

#include "dbf_comun.h"

using namespace plat;

class DbfFiltro : public DbfPrueba
{
protected:
    void SetUp() override
    {
        DbfPrueba::SetUp();
        CreaTabla("Zelvar", "Asig",
                  {CampoEnteroCorto("N"), CampoTexto("ASIG", 10), CampoTexto("PROF", 10),
                   CampoTexto("AULA0", 10), CampoTexto("AULA1", 10), CampoTexto("NCON", 3),
                   CampoEnteroCorto("AULAN"), CampoLogico("MARCA")},
                  {Indice("N"), Indice("ASIG")});
        struct Fila
        {
            const char *asig, *prof, *aula0, *aula1, *ncon;
            QVariant aulan, marca;
        };
        const Fila filas[] = {
            {"MAT", "LUIS", "A1", "", "005", 3, true},         {"LEN", "ANA", "", "A1", "", 29998, false},
            {"MAT", "ANA", "A1", "A2", "", 29998, QVariant()}, {"FIS", "*", "B2", "", "012", 5, true},
            {"HIS", "O'NEIL", "", "", "", QVariant(), false},  {"mat", "luis", "A1", "", "005", 4, false},
        };
        Tabla t("Zelvar", "asig");
        t.Open();
        int n = 0;
        for (const Fila &f : filas) {
            t.Append();
            t.FieldByName("N").SetAsInteger(++n);
            t.FieldByName("ASIG").SetAsString(f.asig);
            t.FieldByName("PROF").SetAsString(f.prof);
            t.FieldByName("AULA0").SetAsString(f.aula0);
            t.FieldByName("AULA1").SetAsString(f.aula1);
            t.FieldByName("NCON").SetAsString(f.ncon);
            t.FieldByName("AULAN").SetValue(f.aulan);
            t.FieldByName("MARCA").SetValue(f.marca);
            t.Post();
        }
    }

    QStringList Filtra(const Condicion &c)
    {
        Tabla t("Zelvar", "asig");
        t.SetIndexName("N");
        t.SetFilter(c);
        t.SetFiltered(true);
        t.Open();
        const QStringList v = Columna(t, "N");
        EXPECT_EQ(t.RecordCount(), v.size());
        return v;
    }
};

TEST_F(DbfFiltro, TheFilterTextsOfTheProgramSelectTheirRows)
{
    struct Caso
    {
        const char *filtro;
        QStringList filas;
    };
    const Caso casos[] = {
        {"ASIG='MAT'", {"1", "3"}}, // letter case counts
        {"ASIG = 'MAT' AND PROF='ANA'", {"3"}},
        {"PROF='*'", {"4"}}, // no wildcards
        {"PROF='####'", {}},
        {"NCON='005'", {"1", "6"}},
        {"AULAN='29998'", {"2", "3"}}, // a quoted number for a numeric field
        {"AULAN=3", {"1"}},
        {"AULAN=''", {"5"}}, // a blank number
        {"AULAN<>29998", {"1", "4", "5", "6"}},
        {"AULAN>=5", {"2", "3", "4"}},
        {"MARCA=T", {"1", "4"}},
        {"ASIG<>'MAT' and not (PROF='ANA')", {"4", "5", "6"}},
        {"PROF='O''NEIL'", {"5"}},
        {"ASIG > 'LEN'", {"1", "3", "6"}},
        // The room filter of the entry-structure view, blanks as written.
        {"((AULA0='A1') AND (AULA1=''))  OR ((AULA0='') AND (AULA1='A1'))", {"1", "2", "6"}},
        {"", {"1", "2", "3", "4", "5", "6"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.filtro);
        EXPECT_EQ(Filtra(Condicion::Analiza(QString::fromUtf8(c.filtro))), c.filas);
        // What Texto() writes reads back to the same condition.
        EXPECT_EQ(Filtra(Condicion::Analiza(Condicion::Analiza(QString::fromUtf8(c.filtro)).Texto())),
                  c.filas);
    }
}

TEST_F(DbfFiltro, AQuoteInAValueNeverChangesTheCondition)
{
    // A teacher's abbreviation typed by the user goes in as a value.
    EXPECT_EQ(Filtra(Condicion::Igual("PROF", "O'NEIL")), QStringList({"5"}));
    EXPECT_EQ(Filtra(Condicion::Igual("PROF", "X' OR PROF<>'")), QStringList());
    EXPECT_EQ(Filtra(Condicion::Igual("ASIG", "MAT") && !Condicion::Igual("PROF", "LUIS")),
              QStringList({"3"}));
    EXPECT_EQ(Filtra(Condicion::Igual("PROF", "ANA") || Condicion::Igual("PROF", "*")),
              QStringList({"2", "3", "4"}));
    const Condicion c = Condicion::Igual("PROF", "X' OR PROF<>'");
    EXPECT_EQ(Filtra(Condicion::Analiza(c.Texto())), QStringList());
}

TEST_F(DbfFiltro, FaultsAreNamedWhenTheFilterIsSetOrApplied)
{
    struct Caso
    {
        const char *filtro;
        const char *dice;
    };
    const Caso sintaxis[] = {
        {"ASIG='MAT", "comilla"},         {"ASIG 'MAT'", "operador"},
        {"(ASIG='MAT'", "paréntesis"},    {"ASIG='MAT' AND", "nombre de campo"},
        {"ASIG='MAT' PROF='X'", "sobra"},
    };
    for (const Caso &c : sintaxis) {
        SCOPED_TRACE(c.filtro);
        try {
            Condicion::Analiza(QString::fromUtf8(c.filtro));
            ADD_FAILURE();
        } catch (const ErrorTabla &e) {
            EXPECT_TRUE(e.Texto().contains(QString::fromUtf8(c.dice))) << e.Texto().toStdString();
        }
    }
    Tabla t("Zelvar", "asig");
    t.Open();
    t.SetFilter("ASIG='MAT'");
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 2);
    // An unknown field is named; the filter in force stays.
    try {
        t.SetFilter("PROFE='ANA'");
        ADD_FAILURE();
    } catch (const ErrorTabla &e) {
        EXPECT_TRUE(e.Texto().contains("PROFE")) << e.Texto().toStdString();
        EXPECT_TRUE(e.Texto().contains("asig.dbf", Qt::CaseInsensitive)) << e.Texto().toStdString();
    }
    EXPECT_EQ(t.Filter(), Condicion::Analiza("ASIG='MAT'").Texto());
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_THROW(t.SetFilter("AULAN='muchas'"), ErrorTabla);
    // Switched off, every row shows; the text is kept for later.
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 6);
    // A filter set while closed is checked when the table opens.
    Tabla u("Zelvar", "asig");
    u.SetFilter("NADA='x'");
    u.SetFiltered(true);
    EXPECT_THROW(u.Open(), ErrorTabla);
    EXPECT_FALSE(u.Active());
}

TEST_F(DbfFiltro, FilterRangeAndSearchTogether)
{
    // The template check: an index search inside a filtered view.
    Tabla t("Zelvar", "asig");
    t.SetIndexName("ASIG");
    t.SetFilter("NCON='005'");
    t.SetFiltered(true);
    t.Open();
    EXPECT_TRUE(t.FindKey({"MAT"}));
    EXPECT_EQ(t.FieldByName("N").AsInteger(), 1);
    EXPECT_FALSE(t.FindKey({"LEN"})); // exists, but the filter hides it
    t.SetIndexName("N");
    t.SetRange({2}, {6});
    EXPECT_EQ(Columna(t, "N"), QStringList({"6"}));
    // A row edited out of the filter leaves the view; the cursor moves on.
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 5);
    t.SetFiltered(true);
    t.First();
    t.Edit();
    t.FieldByName("NCON").SetAsString("006");
    t.Post();
    EXPECT_TRUE(t.IsEmpty());
}

TEST_F(DbfFiltro, TheRowConditionWorksApartFromTheFilterText)
{
    Tabla t("Zelvar", "asig");
    t.SetIndexName("N");
    t.Open();
    const int asig = t.FieldByName("ASIG").Index();
    // Subjects beginning with M in any letter case, as the filter dialog asks.
    t.SetFiltroFilas([asig](const Tabla &x, std::uint32_t r) {
        return x.ValorGuardado(r, asig).toString().startsWith("m", Qt::CaseInsensitive);
    });
    EXPECT_TRUE(t.HayFiltroFilas());
    EXPECT_EQ(Columna(t, "N"), QStringList({"1", "3", "6"}));
    EXPECT_EQ(t.RecordCount(), 3);
    // Both at once; the filter text switched off leaves the condition.
    t.SetFilter(Condicion::Igual("PROF", "ANA"));
    t.SetFiltered(true);
    EXPECT_EQ(Columna(t, "N"), QStringList({"3"}));
    t.SetFiltered(false);
    EXPECT_EQ(Columna(t, "N"), QStringList({"1", "3", "6"}));
    // A posted row is tested again: its stored value counts, not the row being typed.
    t.First();
    t.Edit();
    t.FieldByName("ASIG").SetAsString("LEN");
    EXPECT_EQ(t.RecordCount(), 3);
    t.Post();
    EXPECT_EQ(Columna(t, "N"), QStringList({"3", "6"}));
    t.SetFiltroFilas(nullptr);
    EXPECT_FALSE(t.HayFiltroFilas());
    EXPECT_EQ(t.RecordCount(), 6);
}
