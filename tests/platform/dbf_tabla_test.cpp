// Cursors: orders, searches, ranges, bookmarks, events, several cursors on
// one file, master and detail.

#include "dbf_comun.h"
#include "support/impresion_qt.h"

#include <algorithm>
#include <map>
#include <random>

using namespace plat;

class DbfTabla : public DbfPrueba
{
};

TEST_F(DbfTabla, EachKindOfTagOrdersTheRows)
{
    CreaTabla(
        "Zelvar", "Grup",
        {CampoEnteroCorto("N"), CampoTexto("ABREV", 10), CampoTexto("TURNO", 1), CampoTexto("NIVEL", 5),
         CampoTexto("CURSO", 3), CampoTexto("GRUPO", 1), CampoReal("HORAS")},
        {Indice("N"), Indice("ABREV"), IndiceExpr("TNCG", "TURNO+NIVEL+CURSO+GRUPO"), IndiceDesc("HORAS")});
    struct G
    {
        int n;
        const char *abrev, *turno, *nivel, *curso, *grupo;
        double horas;
    };
    const G grupos[] = {
        {5, "b", "M", "ESO", "1", "B", 2.5},      {-3, "Zeta", "M", "ESO", "1", "A", 30},
        {12, "Ánade", "T", "BACH", "2", "A", -1}, {0, "Alba", "M", "ESO", "10", "A", 0},
        {7, "Ñu", "M", "BACH", "1", "A", 12.25},  {1, "Nube", "M", "ESO", "2", "A", 12.5},
        {2, "alba", "", "ESO", "1", "A", 100},    {3, "Bote", "M", "ES", "1", "A", 7},
    };
    Tabla t("Zelvar", "grup");
    t.Open();
    for (const G &g : grupos) {
        t.Append();
        t.FieldByName("N").SetAsInteger(g.n);
        t.FieldByName("ABREV").SetAsString(QString::fromUtf8(g.abrev));
        t.FieldByName("TURNO").SetAsString(g.turno);
        t.FieldByName("NIVEL").SetAsString(g.nivel);
        t.FieldByName("CURSO").SetAsString(g.curso);
        t.FieldByName("GRUPO").SetAsString(g.grupo);
        t.FieldByName("HORAS").SetAsFloat(g.horas);
        t.Post();
    }
    // A blank row: blank numbers come before every number.
    t.Append();
    t.FieldByName("ABREV").SetAsString("blanco");
    t.FieldByName("TURNO").SetAsString("T");
    t.Post();

    struct Caso
    {
        const char *tag;
        QStringList abrevs;
    };
    const Caso casos[] = {
        {"N", {"blanco", "Zeta", "Alba", "Nube", "alba", "Bote", "b", "Ñu", "Ánade"}},
        // Case counts (capitals first); accents follow their letter.
        {"ABREV", {"Alba", "Ánade", "Bote", "Nube", "Ñu", "Zeta", "alba", "b", "blanco"}},
        // Shift, level (padded to 5), course (padded to 3), group.
        {"TNCG", {"alba", "Ñu", "Bote", "Zeta", "b", "Alba", "Nube", "blanco", "Ánade"}},
        {"HORAS", {"alba", "Zeta", "Nube", "Ñu", "Bote", "b", "Alba", "Ánade", "blanco"}},
        {"", {"b", "Zeta", "Ánade", "Alba", "Ñu", "Nube", "alba", "Bote", "blanco"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tag);
        t.SetIndexName(c.tag);
        EXPECT_EQ(Columna(t, "ABREV"), c.abrevs);
        // Walking backwards gives the reverse.
        QStringList atras;
        for (t.Last(); !t.Bof(); t.Prior())
            atras.prepend(t.FieldByName("ABREV").AsString());
        EXPECT_EQ(atras, c.abrevs);
    }
    // An expression tag is searched by its whole key as one text, or field by field.
    t.SetIndexName("TNCG");
    ASSERT_TRUE(t.FindKey({"MESO  1  A"}));
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "Zeta");
    ASSERT_TRUE(t.FindKey({"M", "ESO", "1", "B"}));
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "b");
    EXPECT_FALSE(t.FindKey({"MESO 1 A"}));
    t.FindNearest({"MESO"});
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "Zeta");
    // A list of fields orders as an expression over them.
    t.SetIndexFieldNames("TURNO;NIVEL;CURSO;GRUPO");
    EXPECT_EQ(Columna(t, "ABREV"), casos[2].abrevs);
    EXPECT_THROW(t.SetIndexName("NOHAY"), ErrorTabla);
}

TEST_F(DbfTabla, FindKeyFindNearestAndRanges)
{
    CreaProfes({{"LUIS", "Física"},
                {"ana", "Lengua"},
                {"ANA", "Lengua"},
                {"EVA", "Física"},
                {"PAZ", "Música"},
                {"ANABEL", "Lengua"}});
    Tabla t("Zelvar", "prof");
    t.SetIndexName("ABREV");
    t.Open();
    // Exact, letter case counting, trailing blanks of the key ignored.
    ASSERT_TRUE(t.FindKey({"ANA"}));
    EXPECT_EQ(t.FieldByName("N").AsInteger(), 3);
    ASSERT_TRUE(t.FindKey({"ana  "}));
    EXPECT_EQ(t.FieldByName("N").AsInteger(), 2);
    // Not found: the cursor stays where it was.
    EXPECT_FALSE(t.FindKey({"AN"}));
    EXPECT_FALSE(t.FindKey({"Ana"}));
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "ana");
    // Nearest: the first key at or after the prefix; the last row past the end.
    t.FindNearest({"AN"});
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "ANA");
    t.FindNearest({"F"});
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "LUIS");
    t.FindNearest({"zz"});
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "ana");

    // Numeric keys; a range restricts everything, counting included.
    t.SetIndexName("N");
    ASSERT_TRUE(t.FindKey({5}));
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "PAZ");
    EXPECT_THROW(t.FindKey({"cinco"}), ErrorTabla);
    t.SetRange({2}, {4});
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(Columna(t, "ABREV"), QStringList({"ana", "ANA", "EVA"}));
    EXPECT_FALSE(t.FindKey({5}));
    t.SetRange({-1}, {-1}); // the session editor's "no row"
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof() && t.Bof());
    t.CancelRange();
    EXPECT_EQ(t.RecordCount(), 6);

    // A text range is exact on whole keys; a department by its key.
    t.SetIndexName("DEPART");
    t.SetRange({"Lengua"}, {"Lengua"});
    EXPECT_EQ(Columna(t, "ABREV"), QStringList({"ana", "ANA", "ANABEL"}));
    t.SetRange({"F"}, {"Lengua"});
    EXPECT_EQ(t.RecordCount(), 5);
    // Changing the index drops the range.
    t.SetIndexName("ABREV");
    EXPECT_EQ(t.RecordCount(), 6);
    EXPECT_FALSE(t.RangeActive());
    t.SetIndexName("");
    EXPECT_THROW(t.FindKey({"ANA"}), ErrorTabla); // no index, no key
}

TEST_F(DbfTabla, BookmarksKeepARowAndKnowWhenItIsGone)
{
    CreaProfes({{"ANA", "Lengua"}, {"LUIS", "Física"}, {"EVA", "Lengua"}});
    Tabla t("Zelvar", "prof");
    t.SetIndexName("ABREV");
    t.Open();
    ASSERT_TRUE(t.FindKey({"EVA"}));
    const Marca m = t.GetBookmark();
    t.First();
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "ANA");
    t.GotoBookmark(m);
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "EVA");
    // A row the filter hides is no valid bookmark; one shown again is.
    t.SetFilter("DEPART='Física'");
    t.SetFiltered(true);
    EXPECT_FALSE(t.BookmarkValid(m));
    EXPECT_THROW(t.GotoBookmark(m), ErrorTabla);
    t.SetFiltered(false);
    EXPECT_TRUE(t.BookmarkValid(m));
    // A deleted row is gone for good.
    t.GotoBookmark(m);
    t.Delete();
    EXPECT_FALSE(t.BookmarkValid(m));
    EXPECT_FALSE(t.BookmarkValid(Marca{}));
    EXPECT_FALSE(t.BookmarkValid(Marca{999}));
}

TEST_F(DbfTabla, EventsRunInOrderAndAbortsLeaveEverythingAsItWas)
{
    CreaProfes({{"ANA", "Lengua"}});
    Tabla t("Zelvar", "prof");
    t.SetIndexName("N");
    t.Open();
    QStringList log;
    int siguiente = 1;
    t.BeforeInsert = [&](Tabla &) { log << "BeforeInsert"; };
    t.OnNewRecord = [&](Tabla &x) {
        log << "OnNewRecord";
        x.FieldByName("N").SetAsInteger(++siguiente);
    };
    t.BeforePost = [&](Tabla &x) {
        log << "BeforePost";
        if (x.FieldByName("ABREV").AsString() == "MAL") throw Aborta{};
    };
    t.AfterPost = [&](Tabla &) { log << "AfterPost"; };
    t.BeforeDelete = [&](Tabla &x) {
        log << "BeforeDelete";
        if (x.FieldByName("ABREV").AsString() == "ANA") throw Aborta{};
    };
    t.AfterDelete = [&](Tabla &) { log << "AfterDelete"; };
    t.AfterScroll = [&](Tabla &) { log << "AfterScroll"; };
    t.OnFieldChange = [&](Tabla &, Campo &c) {
        log << "Change " + c.FieldName();
        if (c.FieldName() == "MAXHDIA" && c.AsInteger() > 8) throw Aborta{};
    };

    t.Append();
    t.FieldByName("ABREV").SetAsString("LUIS");
    t.Post();
    EXPECT_EQ(log, QStringList({"BeforeInsert", "OnNewRecord", "Change N", "Change ABREV", "BeforePost",
                                "AfterPost"}));
    EXPECT_EQ(t.RecordCount(), 2);

    // BeforePost refuses: nothing written, still inserting with what was typed.
    log.clear();
    t.Append();
    t.FieldByName("ABREV").SetAsString("MAL");
    EXPECT_THROW(t.Post(), Aborta);
    EXPECT_EQ(t.State(), EstadoTabla::Insercion);
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "MAL");
    EXPECT_EQ(t.RecordCount(), 2);
    // Moving away posts, and so is refused too.
    EXPECT_THROW(t.First(), Aborta);
    EXPECT_EQ(t.State(), EstadoTabla::Insercion);
    t.Cancel();
    {
        Tabla otra("Zelvar", "prof");
        otra.Open();
        EXPECT_EQ(otra.RecordCount(), 2);
    }

    // A field change refused keeps the old value.
    t.First();
    t.Edit();
    t.FieldByName("MAXHDIA").SetAsInteger(6);
    EXPECT_THROW(t.FieldByName("MAXHDIA").SetAsInteger(9), Aborta);
    EXPECT_EQ(t.FieldByName("MAXHDIA").AsInteger(), 6);
    t.Post();

    // The handler sees a text as given and what the code page cannot hold
    // of it; refused, the field keeps its value.
    QString dado, fuera;
    t.OnFieldChange = [&](Tabla &, Campo &c) {
        dado = c.TextoDado();
        fuera = c.FueraDeAnsi();
        if (!fuera.isEmpty()) throw RechazoTecleado{};
    };
    t.Edit();
    EXPECT_THROW(t.FieldByName("NOMBRE").SetAsString(QStringLiteral("Emő")), RechazoTecleado);
    EXPECT_EQ(dado, QStringLiteral("Emő"));
    EXPECT_EQ(fuera, QStringLiteral("ő"));
    EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), "Profesor ANA");
    EXPECT_TRUE(t.FieldByName("NOMBRE").FueraDeAnsi().isEmpty());
    t.FieldByName("NOMBRE").SetAsString(QStringLiteral("Emö"));
    EXPECT_TRUE(fuera.isEmpty());
    t.Post();
    EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), QStringLiteral("Emö"));
    t.OnFieldChange = nullptr;

    // A row only OnNewRecord filled is dropped when the cursor moves on;
    // Post keeps it even so.
    t.Append();
    EXPECT_FALSE(t.Modified());
    t.First();
    EXPECT_EQ(t.RecordCount(), 2);
    t.Append();
    t.Post();
    EXPECT_EQ(t.RecordCount(), 3);

    // OnNewRecord and BeforeInsert may refuse the new row.
    t.OnNewRecord = [](Tabla &) { throw Aborta{}; };
    EXPECT_THROW(t.Append(), Aborta);
    EXPECT_EQ(t.State(), EstadoTabla::Consulta);
    t.BeforeInsert = [](Tabla &) { throw Aborta{}; };
    EXPECT_THROW(t.Insert(), Aborta);
    EXPECT_EQ(t.State(), EstadoTabla::Consulta);

    // BeforeDelete refuses for ANA and lets LUIS go.
    log.clear();
    t.First();
    EXPECT_THROW(t.Delete(), Aborta);
    EXPECT_EQ(t.RecordCount(), 3);
    t.Next();
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(log, QStringList({"AfterScroll", "BeforeDelete", "AfterScroll", "BeforeDelete", "AfterDelete",
                                "AfterScroll"}));
}

TEST_F(DbfTabla, TwoCursorsOnOneFileShareItsRowsButNotTheirPlace)
{
    CreaProfes({{"ANA", "Lengua"}, {"LUIS", "Física"}, {"EVA", "Lengua"}});
    Tabla a("Zelvar", "prof"), b("Zelvar", "PROF.DBF");
    a.SetIndexName("N");
    b.SetIndexName("ABREV");
    a.Open();
    b.Open();
    b.SetFilter("DEPART='Lengua'");
    b.SetFiltered(true);
    EXPECT_EQ(Columna(a, "ABREV"), QStringList({"ANA", "LUIS", "EVA"}));
    EXPECT_EQ(Columna(b, "ABREV"), QStringList({"ANA", "EVA"}));

    // A row appended through one is found at once through the other.
    a.Append();
    a.FieldByName("N").SetAsInteger(4);
    a.FieldByName("ABREV").SetAsString("BEA");
    a.FieldByName("DEPART").SetAsString("Lengua");
    a.Post();
    EXPECT_EQ(b.RecordCount(), 3);
    ASSERT_TRUE(b.FindKey({"BEA"}));

    // b's row changes key under it: b follows the row to its new place.
    a.First();
    a.Edit();
    a.FieldByName("ABREV").SetAsString("ZOE"); // ANA
    a.Post();
    EXPECT_EQ(b.FieldByName("ABREV").AsString(), "BEA");
    b.First();
    EXPECT_EQ(b.FieldByName("ABREV").AsString(), "BEA");
    b.Last();
    EXPECT_EQ(b.FieldByName("ABREV").AsString(), "ZOE");
    EXPECT_EQ(a.FieldByName("N").AsInteger(), 1); // a stays on its row too

    // The row b stands on leaves b's filter: b moves on to the next one.
    ASSERT_TRUE(b.FindKey({"EVA"}));
    a.SetIndexName("ABREV");
    ASSERT_TRUE(a.FindKey({"EVA"}));
    a.Edit();
    a.FieldByName("DEPART").SetAsString("Física");
    a.Post();
    EXPECT_EQ(b.FieldByName("ABREV").AsString(), "ZOE");
    EXPECT_EQ(b.RecordCount(), 2);
    // And when another cursor deletes it, likewise.
    ASSERT_TRUE(a.FindKey({"ZOE"}));
    a.Delete();
    EXPECT_EQ(b.FieldByName("ABREV").AsString(), "BEA");
    EXPECT_EQ(Columna(b, "ABREV"), QStringList({"BEA"}));

    // Editing a row that another cursor deleted meanwhile is an error, not a resurrection.
    ASSERT_TRUE(a.FindKey({"LUIS"}));
    a.Edit();
    a.FieldByName("MAXHDIA").SetAsInteger(5);
    Tabla c("Zelvar", "prof");
    c.SetIndexName("ABREV");
    c.Open();
    ASSERT_TRUE(c.FindKey({"LUIS"}));
    c.Delete();
    EXPECT_THROW(a.Post(), ErrorTabla);
    a.Cancel();
    EXPECT_EQ(a.RecordCount(), 2);

    // Emptied and filled again, the table starts the other cursors from its
    // first row, not from the new row that got their old record number.
    c.SetIndexName("");
    c.Last();
    ASSERT_GE(c.RecNo(), 3);
    a.EmptyTable();
    for (const char *x : {"X0", "X1", "X2", "X3", "X4"}) {
        a.Append();
        a.FieldByName("ABREV").SetAsString(x);
        a.Post();
    }
    EXPECT_EQ(c.FieldByName("ABREV").AsString(), "X0");
}

TEST_F(DbfTabla, ControlsDisabledHearNothingUntilEnabledAgain)
{
    CreaProfes({{"ANA", "Lengua"}, {"LUIS", "Física"}});
    struct Oyente : EnlaceDatos
    {
        std::vector<Aviso> avisos;
        void AvisoTabla(Aviso a, std::int64_t, const Campo *) override { avisos.push_back(a); }
    } oyente;
    Tabla t("Zelvar", "prof");
    t.Open();
    t.Conecta(&oyente);
    t.DisableControls();
    t.DisableControls();
    int desplazamientos = 0;
    t.AfterScroll = [&](Tabla &) { ++desplazamientos; };
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("MAXHDIA").SetAsInteger(4);
        t.Post();
    }
    t.EnableControls();
    EXPECT_TRUE(oyente.avisos.empty());
    EXPECT_EQ(desplazamientos, 2); // events still run
    t.EnableControls();
    EXPECT_EQ(oyente.avisos, std::vector<EnlaceDatos::Aviso>({EnlaceDatos::Aviso::Datos}));
    EXPECT_FALSE(t.ControlsDisabled());
    // A change made through another cursor reaches the link.
    oyente.avisos.clear();
    Tabla otra("Zelvar", "prof");
    otra.Open();
    otra.Edit();
    otra.FieldByName("MAXHDIA").SetAsInteger(3);
    otra.Post();
    EXPECT_EQ(oyente.avisos, std::vector<EnlaceDatos::Aviso>({EnlaceDatos::Aviso::Registro}));
}

TEST_F(DbfTabla, DetailFollowsItsMasterRow)
{
    CreaTabla("Zelvar", "NivCurPl", {CampoTexto("NIVCUR", 8)}, {Indice("NIVCUR")});
    CreaTabla("Zelvar", "AsigCurPl", {CampoEntero("N"), CampoTexto("NIVCUR", 8), CampoTexto("ABREV", 4)},
              {Indice("NIVCUR"), Indice("ABREV")});
    Tabla cursos("Zelvar", "nivcurpl"), asig("Zelvar", "asigcurpl");
    cursos.SetIndexName("NIVCUR");
    cursos.Open();
    for (const char *c : {"ESO1", "ESO2"}) {
        cursos.Append();
        cursos.FieldByName("NIVCUR").SetAsString(c);
        cursos.Post();
    }
    asig.SetIndexName("NIVCUR");
    asig.Open();
    asig.SetMaster(&cursos, "NIVCUR");
    for (const char *c : {"ESO1", "ESO2"}) {
        ASSERT_TRUE(cursos.FindKey({c}));
        for (const char *a : {"MAT", "LEN"}) {
            asig.Append(); // takes the master's NIVCUR
            asig.FieldByName("ABREV").SetAsString(QString(a) + c[3]);
            asig.Post();
        }
    }
    cursos.First();
    EXPECT_EQ(Columna(asig, "ABREV"), QStringList({"MAT1", "LEN1"}));
    cursos.Next();
    EXPECT_EQ(Columna(asig, "NIVCUR"), QStringList({"ESO2", "ESO2"}));
    EXPECT_EQ(asig.RecordCount(), 2);
    asig.SetMaster(nullptr, "");
    EXPECT_EQ(asig.RecordCount(), 4);
}

TEST_F(DbfTabla, LeavingARowPostsItAndClosingToo)
{
    CreaProfes({{"ANA", "Lengua"}, {"LUIS", "Física"}});
    {
        Tabla t("Zelvar", "prof");
        t.Open();
        t.Edit();
        t.FieldByName("DEPART").SetAsString("Arte");
        t.Next();
        EXPECT_EQ(t.State(), EstadoTabla::Consulta);
        t.Edit();
        t.FieldByName("DEPART").SetAsString("Latín");
        t.Close();
    }
    Tabla t("Zelvar", "prof");
    t.Open();
    EXPECT_EQ(Columna(t, "DEPART"), QStringList({"Arte", "Latín"}));
    // Edit on an empty table starts a new row.
    t.EmptyTable();
    t.Edit();
    EXPECT_EQ(t.State(), EstadoTabla::Insercion);
    t.Cancel();
    // Field objects survive a close and a new open.
    Campo &abrev = t.FieldByName("ABREV");
    t.Close();
    EXPECT_THROW(abrev.AsString(), ErrorTabla);
    t.Open();
    t.Append();
    abrev.SetAsString("EVA");
    t.Post();
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "EVA");
}

// Before a cursor posts its row, leaves it or starts another, each link
// writes what it holds typed (a grid's open cell) into that row, which
// carries it; Cancel asks nothing, nor a cursor whose controls are disabled.
TEST_F(DbfTabla, LinksWriteWhatTheyHoldIntoTheRowBeforeItIsLeftOrPosted)
{
    CreaProfes({{"ANA", "Lengua"}, {"LUIS", "Física"}, {"EVA", "Arte"}});
    struct Celda : EnlaceDatos
    {
        QString tecleado;
        int preguntas = 0;
        void AvisoTabla(Aviso, std::int64_t, const Campo *) override {}
        void RecogeEdicion() override
        {
            ++preguntas;
            if (tecleado.isEmpty()) return;
            Tabla *t = TablaEnlazada();
            if (t->State() == EstadoTabla::Consulta) t->Edit();
            t->FieldByName("DEPART").SetAsString(tecleado);
            tecleado.clear();
        }
    };
    const struct
    {
        const char *operacion;
        std::function<void(Tabla &)> hace;
    } casos[] = {
        {"Next", [](Tabla &t) { t.Next(); }},
        {"Post", [](Tabla &t) { t.Post(); }},
        {"Append", [](Tabla &t) { t.Append(); }},
        {"Insert", [](Tabla &t) { t.Insert(); }},
        {"SetIndexName", [](Tabla &t) { t.SetIndexName("ABREV"); }},
        {"FindKey", [](Tabla &t) { t.FindKey({1}); }},
        {"Close", [](Tabla &t) { t.Close(); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.operacion);
        Celda celda;
        Tabla t("Zelvar", "prof");
        t.SetIndexName("N");
        t.Open();
        t.Conecta(&celda);
        t.Last();
        celda.tecleado = c.operacion;
        c.hace(t);
        EXPECT_TRUE(celda.tecleado.isEmpty());
        if (t.Active()) t.Cancel();
        Tabla otra("Zelvar", "prof");
        otra.SetIndexName("N");
        otra.Open();
        otra.Last();
        EXPECT_EQ(otra.FieldByName("DEPART").AsString(), c.operacion) << "the row it was typed into";
        EXPECT_EQ(otra.RecordCount(), 3);
    }
    Celda celda;
    Tabla t("Zelvar", "prof");
    t.Open();
    t.Conecta(&celda);
    t.Edit();
    t.FieldByName("ABREV").SetAsString("X");
    celda.tecleado = "Cancelado";
    t.Cancel();
    EXPECT_EQ(celda.preguntas, 0);
    t.DisableControls();
    t.Next();
    t.EnableControls();
    EXPECT_EQ(celda.preguntas, 0);
    t.Desconecta(&celda);
    EXPECT_EQ(Columna(t, "DEPART"), QStringList({"Lengua", "Física", "Close"}));
}

TEST_F(DbfTabla, IndexesStayInStepThroughManyChanges)
{
    // A model of the table beside it: every order the tags give must match
    // sorting the model's live rows, after random appends, edits and
    // deletes through two cursors.
    CreaTabla("Zelvar", "lista", {CampoEnteroCorto("NUM"), CampoTexto("ASIG", 4), CampoReal("HORA")},
              {Indice("NUM"), Indice("ASIG"), IndiceDesc("HORA")});
    Tabla a("Zelvar", "lista"), b("Zelvar", "lista");
    a.SetIndexName("ASIG");
    b.SetIndexName("HORA");
    a.Open();
    b.Open();
    std::mt19937 azar(7);
    std::map<int, std::tuple<int, std::string, double>> modelo; // by record number
    auto texto = [&] {
        std::string s;
        for (int i = 0, n = 1 + static_cast<int>(azar() % 4); i < n; ++i)
            s += static_cast<char>('A' + azar() % 3);
        return s;
    };
    for (int paso = 0; paso < 600; ++paso) {
        Tabla &t = paso % 2 ? a : b;
        const int que = static_cast<int>(azar() % 10);
        if (que < 5 || modelo.empty()) {
            t.Append();
            const int num = static_cast<int>(azar() % 50);
            const std::string asig = texto();
            const double hora = static_cast<int>(azar() % 20) * 0.5;
            t.FieldByName("NUM").SetAsInteger(num);
            t.FieldByName("ASIG").SetAsAnsi(asig);
            t.FieldByName("HORA").SetAsFloat(hora);
            t.Post();
            modelo[t.RecNo() - 1] = {num, asig, hora};
        } else {
            t.MoveBy(static_cast<int>(azar() % 7) - 3);
            if (t.IsEmpty()) continue;
            const int r = t.RecNo() - 1;
            if (que < 8) {
                t.Edit();
                std::get<1>(modelo[r]) = texto();
                t.FieldByName("ASIG").SetAsAnsi(std::get<1>(modelo[r]));
                std::get<2>(modelo[r]) = static_cast<int>(azar() % 20) * 0.5;
                t.FieldByName("HORA").SetAsFloat(std::get<2>(modelo[r]));
                t.Post();
            } else {
                t.Delete();
                modelo.erase(r);
            }
        }
    }
    std::vector<int> registros;
    for (const auto &[r, fila] : modelo)
        registros.push_back(r);
    auto orden = [&](Tabla &t) {
        std::vector<int> v;
        for (t.First(); !t.Eof(); t.Next())
            v.push_back(t.RecNo() - 1);
        return v;
    };
    auto porAsig = registros;
    std::stable_sort(porAsig.begin(), porAsig.end(), [&](int x, int y) {
        std::string sx = std::get<1>(modelo[x]), sy = std::get<1>(modelo[y]);
        sx.resize(4, ' ');
        sy.resize(4, ' ');
        return sx < sy;
    });
    EXPECT_EQ(orden(a), porAsig);
    auto porHora = registros;
    std::stable_sort(porHora.begin(), porHora.end(),
                     [&](int x, int y) { return std::get<2>(modelo[x]) > std::get<2>(modelo[y]); });
    EXPECT_EQ(orden(b), porHora);
    // A tag nobody used while the rows changed is built afresh and agrees.
    a.SetIndexName("NUM");
    auto porNum = registros;
    std::stable_sort(porNum.begin(), porNum.end(),
                     [&](int x, int y) { return std::get<0>(modelo[x]) < std::get<0>(modelo[y]); });
    EXPECT_EQ(orden(a), porNum);
    // And what the file holds agrees after reopening.
    a.Close();
    b.Close();
    Tabla c("Zelvar", "lista");
    c.SetIndexName("ASIG");
    c.Open();
    EXPECT_EQ(orden(c), porAsig);
}

// A cursor shown to the user (a link that shows its rows) keeps a row it
// posts where the user saw it, though its filter, range or order would drop
// or move it, until the cursor leaves that row; then the row drops out or
// takes its place, and the cursor stands on the row it went to.
class FilaRetenida : public DbfPrueba
{
protected:
    struct Rejilla : EnlaceDatos
    {
        bool muestra = true;
        int datos = 0;
        void AvisoTabla(Aviso a, std::int64_t, const Campo *) override { datos += a == Aviso::Datos; }
        bool MuestraFilas() const override { return muestra; }
    };
    void Crea()
    {
        CreaProfes(
            {{"ANA", "Lengua"}, {"BEA", "Lengua"}, {"CARO", "Lengua"}, {"DIEGO", "Lengua"}, {"EVA", "Arte"}});
    }
    // The rows as the cursor shows them, read without moving it.
    static QStringList Vista(const Tabla &t)
    {
        QStringList v;
        const int abrev = const_cast<Tabla &>(t).FieldByName("ABREV").Index();
        for (std::uint32_t r : t.Filas())
            v << t.ValorGuardado(r, abrev).toString();
        return v;
    }
    // A view of the four teachers of Lengua, ANA to DIEGO, the cursor on BEA
    // (the second), whose field is then changed and posted.
    struct Caso
    {
        const char *nombre;
        std::function<void(Tabla &)> restringe;
        const char *campo, *valor;
        QStringList despues; // once the cursor has left BEA's row
    };
    static std::vector<Caso> Casos()
    {
        const QStringList sinBea{"ANA", "CARO", "DIEGO"};
        return {
            {"filter",
             [](Tabla &t) {
                 t.SetFilter("DEPART='Lengua'");
                 t.SetFiltered(true);
             },
             "DEPART", "Arte", sinBea},
            {"range",
             [](Tabla &t) {
                 t.SetIndexName("DEPART");
                 t.SetRange({"Lengua"}, {"Lengua"});
             },
             "DEPART", "Arte", sinBea},
            {"the program's own row filter",
             [](Tabla &t) {
                 const int dep = t.FieldByName("DEPART").Index();
                 t.SetFiltroFilas([dep](const Tabla &x, std::uint32_t r) {
                     return x.ValorGuardado(r, dep).toString() == "Lengua";
                 });
             },
             "DEPART", "Arte", sinBea},
            {"order", [](Tabla &t) { t.SetIndexName("ABREV"); }, "ABREV", "ZOE",
             QStringList({"ANA", "CARO", "DIEGO", "EVA", "ZOE"})},
        };
    }
    static void Prepara(Tabla &t, const Caso &c)
    {
        t.Open();
        c.restringe(t);
        t.First();
        t.Next();
        ASSERT_EQ(t.FieldByName("ABREV").AsString(), "BEA");
        t.Edit();
        t.FieldByName(c.campo).SetAsString(c.valor);
        t.Post();
    }
};

TEST_F(FilaRetenida, APostedRowStaysUnderTheCursorUntilTheCursorLeavesIt)
{
    for (const Caso &c : Casos()) {
        SCOPED_TRACE(c.nombre);
        Crea();
        Rejilla rejilla;
        Tabla t("Zelvar", "prof");
        t.Conecta(&rejilla);
        Prepara(t, c);
        const QStringList antes = c.despues.size() == 3 ? QStringList({"ANA", "BEA", "CARO", "DIEGO"})
                                                        : QStringList({"ANA", "BEA", "CARO", "DIEGO", "EVA"});
        QStringList visto = antes;
        visto[1] = c.campo == QLatin1String("ABREV") ? c.valor : "BEA";
        EXPECT_EQ(Vista(t), visto) << "where the user saw it";
        EXPECT_EQ(t.FilaActual(), 1);
        EXPECT_EQ(t.RecordCount(), visto.size());
        EXPECT_EQ(t.RecNo(), 2);
        EXPECT_EQ(t.FilaRetenida(), 1);
        EXPECT_TRUE(t.BookmarkValid(t.GetBookmark()));
        // Typed into again: still there.
        t.Edit();
        t.FieldByName("NOMBRE").SetAsString("Beatriz");
        t.Post();
        EXPECT_EQ(Vista(t), visto);
        EXPECT_EQ(t.RecNo(), 2);
        // A change through another cursor lets it be.
        {
            Tabla otra("Zelvar", "prof");
            otra.Open();
            otra.Last();
            otra.Edit();
            otra.FieldByName("MAXHDIA").SetAsInteger(5);
            otra.Post();
        }
        EXPECT_EQ(Vista(t), visto);
        EXPECT_EQ(t.FilaActual(), 1);
        // Down from it: the row below it as seen, which moves up into its place.
        rejilla.datos = 0;
        t.Next();
        EXPECT_EQ(t.FieldByName("ABREV").AsString(), "CARO");
        EXPECT_EQ(Vista(t), c.despues);
        EXPECT_EQ(t.FilaActual(), 1);
        EXPECT_EQ(t.FilaRetenida(), -1);
        EXPECT_EQ(rejilla.datos, 1) << "the grid hears that the rows changed";
        t.Close();
    }
}

TEST_F(FilaRetenida, EveryWayOfLeavingTheRowLetsItGoAndFindsTheRowGoneTo)
{
    const Caso c = Casos()[0]; // the filter
    const struct
    {
        const char *nombre;
        std::function<void(Tabla &)> hace;
        const char *actual; // the row the cursor stands on after
        QStringList vista;
        std::int64_t retenida = -1; // the record held after
    } salidas[] = {
        {"Prior", [](Tabla &t) { t.Prior(); }, "ANA", {"ANA", "CARO", "DIEGO"}},
        {"First", [](Tabla &t) { t.First(); }, "ANA", {"ANA", "CARO", "DIEGO"}},
        {"Last", [](Tabla &t) { t.Last(); }, "DIEGO", {"ANA", "CARO", "DIEGO"}},
        {"a bookmark", [](Tabla &t) { t.GotoBookmark(Marca{3}); }, "DIEGO", {"ANA", "CARO", "DIEGO"}},
        {"a key found",
         [](Tabla &t) {
             t.SetIndexName("ABREV"); // a new order lets it go too
             ASSERT_TRUE(t.FindKey({"DIEGO"}));
         },
         "DIEGO",
         {"ANA", "CARO", "DIEGO"}},
        // The new row shows where BEA was seen; posted, it goes where the
        // record order puts it (the program's paste and duplicate place
        // their rows by the order).
        {"Insert: the new row where the user saw BEA",
         [](Tabla &t) {
             t.Insert();
             t.FieldByName("ABREV").SetAsString("NUEVA");
             t.FieldByName("DEPART").SetAsString("Lengua");
         },
         "NUEVA",
         {"ANA", "CARO", "DIEGO", "NUEVA"}},
        {"Delete: the row that followed it", [](Tabla &t) { t.Delete(); }, "CARO", {"ANA", "CARO", "DIEGO"}},
        {"the filter switched off",
         [](Tabla &t) { t.SetFiltered(false); },
         "ANA",
         {"ANA", "BEA", "CARO", "DIEGO", "EVA"}},
        // The program walks the rows with the controls held: the row stays
        // for the walk, and after it as long as the walk ends on it.
        {"a walk that comes back to it",
         [](Tabla &t) {
             const Marca m = t.GetBookmark();
             t.DisableControls();
             QStringList vistos;
             for (t.First(); !t.Eof(); t.Next())
                 vistos << t.FieldByName("ABREV").AsString();
             EXPECT_EQ(vistos, QStringList({"ANA", "BEA", "CARO", "DIEGO"}));
             t.GotoBookmark(m);
             t.EnableControls();
         },
         "BEA",
         {"ANA", "BEA", "CARO", "DIEGO"},
         1},
        {"a walk that ends elsewhere",
         [](Tabla &t) {
             t.DisableControls();
             t.Last();
             t.EnableControls();
         },
         "DIEGO",
         {"ANA", "CARO", "DIEGO"}},
    };
    for (const auto &s : salidas) {
        SCOPED_TRACE(s.nombre);
        Crea();
        Rejilla rejilla;
        Tabla t("Zelvar", "prof");
        t.Conecta(&rejilla);
        Prepara(t, c);
        ASSERT_EQ(t.FilaRetenida(), 1);
        s.hace(t);
        EXPECT_EQ(t.FieldByName("ABREV").AsString(), s.actual);
        if (t.State() == EstadoTabla::Insercion) {
            EXPECT_EQ(t.FilaInsercion(), 1) << "before the row that followed it";
            t.Post();
        }
        EXPECT_EQ(Vista(t), s.vista);
        EXPECT_EQ(t.FilaRetenida(), s.retenida);
        t.Close();
    }
    // A key that is not there, or the held row's own: the cursor stays on it.
    Crea();
    Rejilla rejilla;
    Tabla t("Zelvar", "prof");
    t.Conecta(&rejilla);
    Prepara(t, Casos()[1]); // the range on DEPART
    EXPECT_FALSE(t.FindKey({"Música"}));
    EXPECT_TRUE(t.FindKey({"Arte"}));
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "BEA");
    EXPECT_EQ(t.FilaRetenida(), 1);
    EXPECT_TRUE(t.FindKey({"Lengua"}));
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "ANA");
    EXPECT_EQ(Vista(t), QStringList({"ANA", "CARO", "DIEGO"}));
}

// A walk from the first row, or back from the last, meets every row once:
// the row held in view among them in its place in the order, whichever side
// of the cursor its new value put it (a list written back row by row after
// a row was retyped).
TEST_F(FilaRetenida, AWalkFromTheFirstOrTheLastRowMeetsTheHeldRowInItsPlace)
{
    const struct
    {
        const char *valor;
        bool adelante;
        QStringList vistos;
    } casos[] = {
        {"AAA", true, {"AAA", "ANA", "CARO", "DIEGO", "EVA"}},
        {"ZOE", true, {"ANA", "CARO", "DIEGO", "EVA", "ZOE"}},
        {"AAA", false, {"EVA", "DIEGO", "CARO", "ANA", "AAA"}},
        {"ZOE", false, {"ZOE", "EVA", "DIEGO", "CARO", "ANA"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + (c.adelante ? " forwards" : " backwards"));
        Crea();
        Rejilla rejilla;
        Tabla t("Zelvar", "prof");
        t.Conecta(&rejilla);
        Prepara(t, {"order", [](Tabla &x) { x.SetIndexName("ABREV"); }, "ABREV", c.valor, {}});
        ASSERT_EQ(t.FilaRetenida(), 1);
        QStringList vistos;
        if (c.adelante)
            for (t.First(); !t.Eof(); t.Next())
                vistos << t.FieldByName("ABREV").AsString();
        else
            for (t.Last(); !t.Bof(); t.Prior())
                vistos << t.FieldByName("ABREV").AsString();
        EXPECT_EQ(vistos, c.vistos);
        EXPECT_EQ(t.FilaRetenida(), -1);
        t.Close();
    }
}

// A new row typed with values its view would drop (another department under
// a filter, a range or the program's own row filter) stays where it was typed,
// under the cursor, once posted: what acts on "this row" next finds it, not
// a neighbour. Leaving it drops it. One the view keeps goes to its place in
// the order at once, as it always did (the order case).
TEST_F(FilaRetenida, ANewRowPostedOutOfItsViewStaysWhereItWasTypedUntilLeft)
{
    for (const Caso &c : Casos()) {
        SCOPED_TRACE(c.nombre);
        const bool fuera = c.campo == QLatin1String("DEPART");
        for (const bool alFinal : {false, true}) {
            SCOPED_TRACE(alFinal ? "appended" : "inserted before BEA");
            Crea();
            Rejilla rejilla;
            Tabla t("Zelvar", "prof");
            t.Conecta(&rejilla);
            t.Open();
            c.restringe(t);
            t.First();
            t.Next();
            const QStringList antes = Vista(t);
            alFinal ? t.Append() : t.Insert();
            t.FieldByName("ABREV").SetAsString("NUEVA");
            t.FieldByName("DEPART").SetAsString(fuera ? "Arte" : "Lengua");
            t.Post();
            EXPECT_EQ(t.FieldByName("ABREV").AsString(), "NUEVA") << "the cursor on the row typed";
            if (fuera) {
                QStringList visto = antes;
                visto.insert(alFinal ? visto.size() : 1, "NUEVA");
                EXPECT_EQ(Vista(t), visto) << "where it was typed";
                EXPECT_EQ(t.FilaRetenida(), 5);
                // Typed into again and posted: still the same row.
                t.Edit();
                t.FieldByName("NOMBRE").SetAsString("Nueva");
                t.Post();
                EXPECT_EQ(t.FieldByName("ABREV").AsString(), "NUEVA");
                EXPECT_EQ(Vista(t), visto);
                alFinal ? t.Prior() : t.Next();
                EXPECT_EQ(t.FieldByName("ABREV").AsString(), alFinal ? "DIEGO" : "BEA");
                EXPECT_EQ(Vista(t), antes) << "left, it drops out";
            } else {
                EXPECT_EQ(Vista(t), QStringList({"ANA", "BEA", "CARO", "DIEGO", "EVA", "NUEVA"}));
                EXPECT_EQ(t.FilaActual(), 5) << "in its place in the order";
            }
            EXPECT_EQ(t.FilaRetenida(), -1);
            t.Close();
        }
    }
}

// Nobody shows the rows, or the program walks them with the controls held:
// a posted row goes where the view puts it at once, as it always did.
TEST_F(FilaRetenida, WithoutAGridShowingTheRowsOrWithTheControlsHeldNothingIsHeld)
{
    for (int caso = 0; caso < 3; ++caso) {
        SCOPED_TRACE(caso);
        Crea();
        Rejilla rejilla;
        rejilla.muestra = caso != 0;
        Tabla t("Zelvar", "prof");
        if (caso != 2) t.Conecta(&rejilla);
        if (caso == 1) t.DisableControls();
        Prepara(t, Casos()[0]);
        EXPECT_EQ(t.FieldByName("ABREV").AsString(), "CARO") << "the row that followed it";
        EXPECT_EQ(Vista(t), QStringList({"ANA", "CARO", "DIEGO"}));
        EXPECT_EQ(t.FilaRetenida(), -1);
        if (caso == 1) t.EnableControls();
        t.Close();
    }
}
