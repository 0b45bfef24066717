// The record events of the data-set tables: new rows take a free slot with
// their defaults, deletes free the slot and clear every reference.

#include "core/ventana_datos.h"
#include "platform/dbf/error.h"

#include "support/conjunto_datos.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// The data-entry window as the events see it: filters, the active tab and
// the label of flexible connections; every call noted.
class VentanaFalsa : public VentanaDatos
{
public:
    // Only records the call, so a test can check that a new teacher, group or room refreshes the
    // preferences panel and nothing else.
    void ActualizaPanelPref() override { Llamadas << QStringLiteral("ActualizaPanelPref"); }
    // Records the call and then runs the global refill, so the entries tables really are
    // rewritten, as with a live window.
    void LlenaTablaAsig() override
    {
        Llamadas << QStringLiteral("LlenaTablaAsig");
        ::LlenaTablaAsig();
    }
    // Always true, so the events act as if the window were open; FijaVentanaDatos(nullptr) is how
    // a test takes it away.
    bool Existe() const override { return true; }
    // The index is the enum value; the tests fill slots 0 to 4 as the subject, teacher, group,
    // room and connection filters.
    QString TextoFiltro(Filtro f) override { return filtros[int(f)]; }
    QString PaginaActiva() override { return pagina; }
    QString TextoLFlex() override { return lflex; }

    // Names of the overridden calls in the order made, cleared by a test before the step it
    // checks.
    QStringList Llamadas;
    QString filtros[5], pagina, lflex;
};

class EventosDatos : public ConjuntoDatos
{
protected:
    void SetUp() override
    {
        // The base setup runs first, so the module and its tables exist before the window and the
        // hook are attached.
        ConjuntoDatos::SetUp();
        // ventana is a fixture member, so this pointer stays valid until TearDown clears it.
        FijaVentanaDatos(&ventana);
        // The timetable hook is replaced: the session indices a delete hands over are kept in
        // entregadas, and the cleanup callback runs at once, so the stack is already clean when
        // Delete returns.
        modulo->SigueBorrado = [this](const std::vector<int> &s, const std::function<void()> &limpia) {
            entregadas.insert(entregadas.end(), s.begin(), s.end());
            limpia();
        };
        // These are program-wide values; resetting them keeps one test's settings and counters out
        // of the next.
        NoNuevosNombres = 0;
        CambiosEnDatos = CambiosEnPagina = 0;
        // The daily limits a new teacher row is filled with: a new teacher carries MAXHDIA 5 and
        // MINHDIA 2.
        MaxHoras = 5;
        MinHoras = 2;
    }
    void TearDown() override
    {
        // Cleared before the member window is destroyed, so no later event reaches it.
        FijaVentanaDatos(nullptr);
        NoNuevosNombres = 0;
        ConjuntoDatos::TearDown();
    }

    // The base data set in the tables, with its ids resolved as the keys do.
    void Llena()
    {
        // Base fills the memory lists by abbreviation; the loop turns those abbreviations into
        // slot indices.
        Base();
        for (int i = 0; i < NAsig; ++i) {
            AsigRec &a = ListaAsig[i];
            a.IdNomAsg = BuscaNom(a.ASIG);
            a.IdProf = Busca(ListaProf, NProf, a.PROF);
            a.IdGrup = Busca(ListaGrup, NGrup, a.GRUP);
            // Only the first room column gets an index; the other columns stay text.
            a.IdAula = Busca(ListaAula, NAula, a.AULA[0]);
        }
        // Puts teacher slot 2 (P3) into the first member of pool 0, so P3 counts as used through
        // the pool even when no entry names it.
        ListaAsigProf[0].IdPR[0] = 2;
        // The tables are written from memory last, once the ids are set.
        LlenaTablasDatos();
    }
    static int BuscaNom(const char *abrev)
    {
        for (int i = 0; i < NNomAsg; ++i)
            if (std::strcmp(ListaNomAsg[i].ABREV, abrev) == 0) return i;
        return IdVacio;
    }
    // Teachers, groups and rooms are all held as ProfRec, so one search serves the three. An empty
    // abbreviation gives IdVacio and "*" gives IdVarios before any row is looked at.
    static int Busca(const ProfRec *t, int n, const char *abrev)
    {
        if (!abrev[0]) return IdVacio;
        if (std::strcmp(abrev, "*") == 0) return IdVarios;
        for (int i = 0; i < n; ++i)
            if (std::strcmp(t[i].ABREV, abrev) == 0) return i;
        return IdVacio;
    }
    // A session of entry `asig` with its resources, placed at `inicio`.
    static SesionRec &Sesion(int s, int asig, int inicio)
    {
        SesionRec &ses = Pila[s];
        const AsigRec &a = ListaAsig[asig];
        ses.Asig = asig;
        ses.NomAsg = a.IdNomAsg;
        ses.Prof = a.IdProf;
        ses.Grup = a.IdGrup;
        ses.Aula = a.IdAula;
        ses.Inicio = inicio;
        ses.Duracion = 2;
        ses.SigConectada = s;
        UltimaSesion = std::max(UltimaSesion, s);
        return ses;
    }
    // Moves the table to the row of that ID.
    static void Situa(plat::Tabla &t, int id)
    {
        // Opens the table and walks it from the first row until the ID matches, leaving the cursor
        // on that row.
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("ID").AsInteger() == id) return;
        // FAIL returns only from this helper: the test is marked failed but goes on with the table
        // at its end.
        FAIL() << "no row with ID " << id;
    }
    static QString Campo(plat::Tabla &t, const char *campo) { return t.FieldByName(campo).AsString(); }

    VentanaFalsa ventana;
    // The sessions a delete handed to the timetable.
    std::vector<int> entregadas;
};

} // namespace

TEST_F(EventosDatos, ANewTeacherGroupOrRoomTakesAFreeSlotTenPastTheLargestNumber)
{
    Llena();
    // The largest teacher number becomes 35, so a new teacher gets 45; groups and rooms keep 30 as
    // their largest and get 40.
    ListaProf[2].N = 35;
    struct Caso
    {
        plat::Tabla *tabla;
        ProfRec *lista;
        std::int32_t *cuenta;
    } casos[] = {
        {&modulo->TablaProf, ListaProf, &NProf},
        {&modulo->TablaGrup, ListaGrup, &NGrup},
        {&modulo->TablaAula, ListaAula, &NAula},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabla->TableName().toStdString());
        // Log and counters are cleared per table, so each pass checks only its own append.
        ventana.Llamadas.clear();
        CambiosEnDatos = CambiosEnPagina = 0;
        plat::Tabla &t = *c.tabla;
        const int filas = t.RecordCount();
        t.Append();
        // Posted at once, and the slot taken in memory.
        EXPECT_EQ(t.State(), plat::EstadoTabla::Consulta);
        EXPECT_EQ(t.RecordCount(), filas + 1);
        const int n = c.lista == ListaProf ? 45 : 40;
        // ID 3 is the first free slot after the three rows in slots 0 to 2; the new abbreviation
        // is the number as text.
        EXPECT_EQ(Campo(t, "ID"), "3");
        EXPECT_EQ(Campo(t, "N"), QString::number(n));
        EXPECT_EQ(Campo(t, "ABREV"), QString::number(n));
        // Both condition grids of a new row start as 200 dots.
        EXPECT_EQ(Campo(t, "CUAD1"), QString(200, '.'));
        EXPECT_EQ(Campo(t, "CUAD2"), QString(200, '.'));
        if (c.lista == ListaProf) {
            EXPECT_EQ(Campo(t, "MAXHDIA"), "5");
            EXPECT_EQ(Campo(t, "MINHDIA"), "2");
        } else {
            EXPECT_EQ(Campo(t, "MAXALUM"), "0");
        }
        // The posted row is in its slot.
        EXPECT_EQ(c.lista[3].ID, 3);
        EXPECT_EQ(c.lista[3].N, n);
        EXPECT_EQ(QString::fromLatin1(c.lista[3].ABREV), QString::number(n));
        if (c.lista == ListaProf) {
            EXPECT_EQ(c.lista[3].MAXHDIA, 5);
        }
        // The slot count rises from 3 to 4 with the post.
        EXPECT_EQ(*c.cuenta, 4);
        EXPECT_EQ(ventana.Llamadas, QStringList({"ActualizaPanelPref"}));
        // No pending new id is left once the row is posted.
        EXPECT_EQ(modulo->IdNuevo, -1);
        // The single append counts as one change of the data and one of the page.
        EXPECT_EQ(CambiosEnDatos, 1);
        EXPECT_EQ(CambiosEnPagina, 1);
    }

    // The first teacher of an empty set is "10"; a freed slot is taken again.
    BorraDatos();
    // In the emptied table the first append gives 10 and the second 20.
    LlenaTablaProf();
    modulo->TablaProf.Append();
    modulo->TablaProf.Append();
    EXPECT_EQ(Campo(modulo->TablaProf, "ABREV"), "20");
    // Slot 0 freed by hand: the next append takes ID 0 again and number 30, since 20 is now the
    // largest in use.
    ListaProf[0].ID = IdVacio;
    modulo->TablaProf.Append();
    EXPECT_EQ(Campo(modulo->TablaProf, "ID"), "0");
    EXPECT_EQ(Campo(modulo->TablaProf, "N"), "30");
}

TEST_F(EventosDatos, AFullTableEndsTheInsertWithAMessage)
{
    Llena();
    // Every teacher slot marked taken, so an append finds no free slot.
    for (int i = 0; i < MaxProf; ++i)
        ListaProf[i].ID = i;
    const int filas = modulo->TablaProf.RecordCount();
    ui.EsperaCaja("No caben más filas en esta tabla: admite 1000 como máximo.", plat::RespOk);
    EXPECT_THROW(modulo->TablaProf.Append(), plat::Aborta);
    // The refused insert leaves the table browsing its former rows with no pending new id.
    EXPECT_EQ(modulo->TablaProf.State(), plat::EstadoTabla::Consulta);
    EXPECT_EQ(modulo->TablaProf.RecordCount(), filas);
    EXPECT_EQ(modulo->IdNuevo, -1);
    ASSERT_EQ(ui.Vistas().size(), 1u);
    EXPECT_EQ(ui.Vistas()[0].titulo, "Atención");

    // The entries table refuses the same way once all its slots are taken, and its message names
    // its own limit.
    for (int i = 0; i < MaxAsig; ++i)
        ListaAsig[i].ID = i;
    ui.EsperaCaja("admite 10000 como máximo", plat::RespOk);
    EXPECT_THROW(modulo->TablaAsig.Append(), plat::Aborta);
}

TEST_F(EventosDatos, WithNoNewNamesNamesTeachersGroupsAndRoomsCanBeNeitherAddedNorDeleted)
{
    Llena();
    NoNuevosNombres = 1;
    // The same refusal is checked on the subject names table and the three resource tables.
    for (plat::Tabla *t :
         {&modulo->TablaNomAsg, &modulo->TablaProf, &modulo->TablaGrup, &modulo->TablaAula}) {
        SCOPED_TRACE(t->TableName().toStdString());
        t->Open();
        const int filas = t->RecordCount();
        EXPECT_THROW(t->Append(), plat::Aborta);
        // Delete is tried on the first row, a real one.
        t->First();
        EXPECT_THROW(t->Delete(), plat::Aborta);
        EXPECT_EQ(t->RecordCount(), filas);
    }
    // The refused delete freed nothing in memory: three teachers, slot 0 still taken.
    EXPECT_EQ(NProf, 3);
    EXPECT_EQ(ListaProf[0].ID, 0);
    // Subject entries are not names: they still come and go.
    modulo->TablaAsig.Open();
    EXPECT_NO_THROW(modulo->TablaAsig.Append());
    // None of the refusals showed a box.
    EXPECT_TRUE(ui.Vistas().empty());
}

TEST_F(EventosDatos, ANewSubjectNameIsNumberedAndColouredButNotPosted)
{
    Llena();
    plat::Tabla &t = modulo->TablaNomAsg;
    t.Open();
    // Unlike a teacher, a new subject name is left open for typing instead of posted.
    t.Append();
    EXPECT_EQ(t.State(), plat::EstadoTabla::Insercion);
    EXPECT_EQ(modulo->NSiguiente, 6);
    EXPECT_EQ(Campo(t, "N"), "6");
    // ID 5 is the first free slot after the five names in slots 0 to 4, and NSiguiente moves to
    // the number the row takes.
    EXPECT_EQ(Campo(t, "ID"), "5");
    EXPECT_EQ(Campo(t, "POND"), "1");
    // The background colour is the palette entry for the row's number, 6.
    EXPECT_EQ(Campo(t, "COLORFONDO"), QString::number(ColorPaleta(6)));
    EXPECT_EQ(Campo(t, "ESTILOFOND"), "4");
    EXPECT_EQ(Campo(t, "COLORFUENT"), "0");
    EXPECT_EQ(CambiosEnPagina, 1);
    // Only the page counts as changed, since nothing has reached the data yet.
    EXPECT_EQ(CambiosEnDatos, 0);
    EXPECT_EQ(modulo->IdNuevo, -1);
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 5);

    // While a window rewrites its tables the events fill nothing.
    modulo->ActualizandoTablas = 1;
    t.Append();
    // With ActualizandoTablas set the row is added bare, N left empty.
    EXPECT_EQ(Campo(t, "N"), "");
    t.Cancel();
    // The flag lives in the module, so it is cleared before the test ends.
    modulo->ActualizandoTablas = 0;
}

TEST_F(EventosDatos, ANewSubjectEntryTakesTheFiltersOfItsTab)
{
    Llena();
    // Connection 5 gets type 1 and connection 6 type 0: a filter naming 5 goes to NCONFLEX and one
    // naming 6 to NCON.
    ListaConex[5].Tipo = 1;
    ListaConex[6].Tipo = 0;
    struct Caso
    {
        const char *asig, *prof, *grup, *aula, *conex;
        const char *esperaAsig, *esperaProf, *esperaAula, *ncon, *nconflex;
    } casos[] = {
        {"", "", "", "", "", ".", "", "", "", ""},
        {"MAT", " ", "", "A1", "", "MAT", "", "A1", "", ""},
        {"", "P2", "", "", "005", ".", "P2", "", "", "005"},
        {"", "", "", "", "006", ".", "", "", "006", ""},
        {"", "", "", "", "1000", ".", "", "", "", ""},
        {"", "", "", "", "x", ".", "", "", "", ""},
    };
    plat::Tabla &t = modulo->TablaAsig;
    // No filter gives ASIG "." and nothing else; a blank teacher filter counts as none; connection
    // 1000 and a non-number fill neither connection field.
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.asig) + "/" + c.prof + "/" + c.aula + "/" + c.conex);
        ventana.filtros[0] = c.asig;
        ventana.filtros[1] = c.prof;
        ventana.filtros[2] = c.grup;
        ventana.filtros[3] = c.aula;
        ventana.filtros[4] = c.conex;
        t.Append();
        EXPECT_EQ(t.State(), plat::EstadoTabla::Insercion);
        // Each pass is cancelled, so slot 5 and number 6 are handed out again every time.
        EXPECT_EQ(Campo(t, "ID"), "5");
        EXPECT_EQ(Campo(t, "N"), "6");
        EXPECT_EQ(Campo(t, "ASIG"), c.esperaAsig);
        EXPECT_EQ(Campo(t, "PROF"), c.esperaProf);
        EXPECT_EQ(Campo(t, "AULA0"), c.esperaAula);
        EXPECT_EQ(Campo(t, "NCON"), c.ncon);
        EXPECT_EQ(Campo(t, "NCONFLEX"), c.nconflex);
        t.Cancel();
    }
}

TEST_F(EventosDatos, ANewEntryTakesItsSlotClean)
{
    Llena();
    // A free slot that a re-read left with a former entry's conditions.
    std::memset(ListaAsig[5].CUAD, 'x', sizeof ListaAsig[5].CUAD);
    std::memcpy(ListaAsig[5].PREF, "Lx01", 4);
    // A new row in either entries table resets the slot's preferences to empty and its grid to
    // dots.
    for (plat::Tabla *t : {&modulo->TablaAsig, &modulo->TablaAsigEstruct}) {
        if (!t->Active()) t->Open();
        t->Append();
        EXPECT_EQ(Campo(*t, "ID"), "5");
        EXPECT_EQ(ListaAsig[5].PREF[0], 0);
        EXPECT_EQ(ListaAsig[5].CUAD[0], '.');
        t->Cancel();
    }
}

TEST_F(EventosDatos, ANewEntryOfTheStructureViewBelongsToTheCurrentRowOfItsTab)
{
    Llena();
    // P3 is the last teacher row and A1 the first room row: the rows the teachers and rooms tabs
    // supply.
    modulo->TablaProf.Open();
    modulo->TablaProf.Last();
    modulo->TablaAula.Open();
    modulo->TablaAula.First();
    modulo->TablaConex.Open();
    // Connection 007 is added so the connections tab has a current row to give.
    modulo->TablaConex.Append();
    modulo->TablaConex.FieldByName("ABREV").SetAsString("007");
    modulo->TablaConex.Post();
    modulo->NSiguiente = 9;
    struct Caso
    {
        const char *pagina, *lflex, *campo, *valor;
    } casos[] = {
        {"TabProfes", "", "PROF", "P3"},
        {"TabAulas", "", "AULA0", "A1"},
        {"TabConex", "Flexible", "NCONFLEX", "007"},
        {"TabConex", "", "NCON", "007"},
    };
    plat::Tabla &t = modulo->TablaAsigEstruct;
    // Filtering off, so every entry row is visible in the structure table.
    t.SetFiltered(false);
    t.Open();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.pagina) + " " + c.lflex);
        ventana.pagina = c.pagina;
        ventana.lflex = c.lflex;
        t.Append();
        EXPECT_EQ(Campo(t, "N"), "9");
        EXPECT_EQ(Campo(t, "ID"), "5");
        EXPECT_EQ(Campo(t, "ASIG"), ".");
        // The field chosen by tab and flexible label takes the abbreviation of that tab's current
        // row, while the subject stays ".".
        EXPECT_EQ(Campo(t, c.campo), c.valor);
        // The insert leaves the table's controls enabled.
        EXPECT_FALSE(t.ControlsDisabled());
        t.Cancel();
    }
}

TEST_F(EventosDatos, ADepartmentLineIsWrittenOnceTypedInto)
{
    Llena();
    modulo->TablaDepart.Open();
    modulo->TablaDepart.Append();
    modulo->TablaDepart.FieldByName("DEP").SetAsString("CIENCIAS");
    // A department must exist for the new line to take it as DEPART.
    modulo->TablaDepart.Post();
    plat::Tabla &t = modulo->TablaAsigDepart;
    t.Open();
    // The line is numbered 1 and takes ID 0 of the empty table although NSiguiente is 0.
    modulo->NSiguiente = 0;
    t.Append();
    // Its defaults, not yet a line: one left so is dropped.
    EXPECT_EQ(t.State(), plat::EstadoTabla::Insercion);
    EXPECT_FALSE(t.Modified());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(Campo(t, "DEPART"), "CIENCIAS");
    EXPECT_TRUE(t.FieldByName("MARCA").AsBoolean());
    EXPECT_EQ(Campo(t, "N"), "1");
    EXPECT_EQ(Campo(t, "ID"), "0");
    // Typing a subject makes it a line, and posting gives the first row.
    t.FieldByName("ASIG").SetAsString("MAT");
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);

    // Deleting it frees its slot.
    ListaAsigDepart[0].ID = 0;
    NAsigDepart = 1;
    t.Delete();
    EXPECT_EQ(ListaAsigDepart[0].ID, IdVacio);
    EXPECT_EQ(NAsigDepart, 0);
}

TEST_F(EventosDatos, AnUnusedTeacherGoesWithoutAQuestion)
{
    Llena();
    ListaAsig[4].IdProf = IdVacio; // P3 teaches nothing, and its pool row is gone
    ListaAsigProf[0].IdPR[0] = IdVacio;
    // A cell of P3's occupancy is marked so its clearing shows.
    OcupProf(2)[7] = 3;
    Situa(modulo->TablaProf, 2);
    modulo->TablaProf.Delete();
    EXPECT_EQ(ListaProf[2].ID, IdVacio);
    EXPECT_EQ(ListaProf[2].ABREV[0], 0);
    // The whole condition grid is reset, as far in as position 279.
    EXPECT_EQ(ListaProf[2].CUAD[279], '.');
    EXPECT_EQ(OcupProf(2)[7], -1);
    // P3 was in the last slot, so the count drops from 3 to 2.
    EXPECT_EQ(NProf, 2);
    EXPECT_EQ(modulo->TablaProf.RecordCount(), 2);
    EXPECT_EQ(CambiosEnDatos, 1);
    EXPECT_TRUE(ui.Vistas().empty());
    // Unused, so no question, and the window is not asked to refill the entries.
    EXPECT_TRUE(ventana.Llamadas.isEmpty());
}

TEST_F(EventosDatos, AUsedTeacherIsDeletedOnlyWhenTheUserSaysSo)
{
    Llena();
    Sesion(0, 1, 4);                 // LEN of P2
    Sesion(1, 0, 8);                 // MAT of P1
    Sesion(2, 2, 12).ProfReasig = 1; // another teacher stands in for P1: P2
    // P2's occupancy at cell 4 is marked so its clearing shows.
    OcupProf(1)[4] = 0;

    // No: everything as it was.
    ui.EsperaCaja("Hay asignaturas que usan este nombre", plat::RespNo);
    // Placed once: after the refused delete the cursor is still on ID 1 for the second attempt.
    Situa(modulo->TablaProf, 1);
    EXPECT_THROW(modulo->TablaProf.Delete(), plat::Aborta);
    EXPECT_EQ(modulo->TablaProf.RecordCount(), 3);
    EXPECT_EQ(ListaProf[1].ID, 1);
    EXPECT_STREQ(ListaAsig[1].PROF, "P2");
    EXPECT_EQ(Pila[0].Prof, 1);
    EXPECT_TRUE(entregadas.empty());
    ASSERT_EQ(ui.Vistas().size(), 1u);
    EXPECT_EQ(ui.Vistas()[0].titulo, "Atención");
    EXPECT_EQ(ui.Vistas()[0].botones, plat::Botones::SiNo);

    // Yes: the teacher goes from the entry, the tables and the stack; the
    // sessions that named it are handed to the timetable.
    ui.EsperaCaja("Hay asignaturas que usan este nombre", plat::RespSi);
    modulo->TablaProf.Delete();
    EXPECT_EQ(modulo->TablaProf.RecordCount(), 2);
    EXPECT_EQ(ListaProf[1].ID, IdVacio);
    EXPECT_EQ(OcupProf(1)[4], -1);
    EXPECT_STREQ(ListaAsig[1].PROF, "");
    EXPECT_EQ(ListaAsig[1].IdProf, IdVacio);
    // Entries of other teachers stay as they were.
    EXPECT_STREQ(ListaAsig[0].PROF, "P1");
    EXPECT_EQ(Pila[0].Prof, IdVacio);
    // A reassignment to P2 is cleared as a direct teacher is; session 1, of P1, is untouched.
    EXPECT_EQ(Pila[2].ProfReasig, IdVacio);
    EXPECT_EQ(Pila[1].Prof, 0);
    // Sessions 0 and 2 named P2, directly or by reassignment, and come in stack order.
    EXPECT_EQ(entregadas, std::vector<int>({0, 2}));
    EXPECT_EQ(ventana.Llamadas, QStringList({"LlenaTablaAsig"}));
    // asig.dbf holds the entry without its teacher.
    Situa(modulo->TablaAsig, 1);
    EXPECT_EQ(Campo(modulo->TablaAsig, "PROF"), "");
    // The structure view of the entries is still open after the refill.
    EXPECT_TRUE(modulo->TablaAsigEstruct.Active());
}

TEST_F(EventosDatos, ATeacherInAPoolIsUsedAndLeavesThePool)
{
    Llena();
    // Without the data-entry window the tables are rewritten all the same.
    FijaVentanaDatos(nullptr);
    ListaAsig[4].IdProf = IdVacio; // P3 is only in the pool of EF
    // Pool membership counts as use, so the question still comes and is answered yes.
    ui.EsperaCaja("Hay asignaturas", plat::RespSi);
    Situa(modulo->TablaProf, 2);
    modulo->TablaProf.Delete();
    // P3 leaves the pool's first member as text and as index, and PR1 in the table follows.
    EXPECT_STREQ(ListaAsigProf[0].PR[0], "");
    EXPECT_EQ(ListaAsigProf[0].IdPR[0], IdVacio);
    Situa(modulo->TablaAsigProf, 0);
    EXPECT_EQ(Campo(modulo->TablaAsigProf, "PR1"), "");
}

TEST_F(EventosDatos, ADeletedRoomLeavesEveryRoomColumnAndEveryLayer)
{
    Llena();
    // LAB is the room of FQ and the second room of LEN; A2 only a third room.
    Pon(ListaAsig[1].AULA[1], "LAB");
    Pon(ListaAsig[0].AULA[2], "A2");
    // Room 2's occupancy over all layers; one cell is marked in layer 9 and one in layer 0.
    std::int32_t *ocup = OcupAula(2);
    ocup[9 * kCeldasCuadro + 3] = 4;
    ocup[5] = 4;

    ui.EsperaCaja("Hay asignaturas", plat::RespSi);
    Situa(modulo->TablaAula, 2);
    modulo->TablaAula.Delete();
    // LAB leaves FQ's first column with its index and LEN's second column, while LEN's first room
    // stays.
    EXPECT_STREQ(ListaAsig[4].AULA[0], "");
    EXPECT_EQ(ListaAsig[4].IdAula, IdVacio);
    EXPECT_STREQ(ListaAsig[1].AULA[1], "");
    EXPECT_STREQ(ListaAsig[1].AULA[0], "A1");
    // Every cell of every layer is back to -1, not only the two marked.
    for (int i = 0; i < kCeldasCuadro * kCapasAula; ++i)
        ASSERT_EQ(ocup[i], -1) << i;

    // A room named only beyond the first column is in use all the same.
    ui.EsperaCaja("Hay asignaturas", plat::RespSi);
    Situa(modulo->TablaAula, 1);
    modulo->TablaAula.Delete();
    // A2 leaves entry 0's third column and entry 2's first.
    EXPECT_STREQ(ListaAsig[0].AULA[2], "");
    EXPECT_STREQ(ListaAsig[2].AULA[0], "");
}

TEST_F(EventosDatos, TheRowsOfUndeterminedTeachersAndRoomsStay)
{
    // Set before Llena so the rows with ID IdVarios are in the tables; reset at the end since they
    // are program-wide.
    ProfIndet = AulaIndet = 1;
    Llena();
    for (plat::Tabla *t : {&modulo->TablaProf, &modulo->TablaAula}) {
        SCOPED_TRACE(t->TableName().toStdString());
        Situa(*t, IdVarios);
        // Refused without any box.
        EXPECT_THROW(t->Delete(), plat::Aborta);
    }
    EXPECT_TRUE(ui.Vistas().empty());
    ProfIndet = AulaIndet = 0;
}

TEST_F(EventosDatos, AUsedSubjectNameIsDeletedOnlyWhenTheUserSaysSo)
{
    Llena();
    // Entry 1 names EF as its activity, so name 2 is used there as well as by entry 3 and session
    // 0.
    ListaAsig[1].IdActiv = 2;
    Pon(ListaAsig[1].ACTIV, "EF");
    Sesion(0, 3, 4);
    Situa(modulo->TablaNomAsg, 2);

    // No: everything as it was.
    ui.EsperaCaja("Hay asignaturas que usan este nombre", plat::RespNo);
    EXPECT_THROW(modulo->TablaNomAsg.Delete(), plat::Aborta);
    EXPECT_EQ(ListaNomAsg[2].ID, 2);
    EXPECT_STREQ(ListaAsig[1].ACTIV, "EF");
    EXPECT_EQ(Pila[0].NomAsg, 2);
    // Nothing counted as changed after the refusal.
    EXPECT_EQ(CambiosEnPagina, 0);
    ASSERT_EQ(ui.Vistas().size(), 1u);
    EXPECT_EQ(ui.Vistas()[0].titulo, "Atención");
    EXPECT_EQ(ui.Vistas()[0].botones, plat::Botones::SiNo);

    // Yes: the name goes from the entries, the pools and the stack.
    ui.EsperaCaja("Hay asignaturas que usan este nombre", plat::RespSi);
    Situa(modulo->TablaNomAsg, 2);
    modulo->TablaNomAsg.Delete();
    EXPECT_EQ(ui.Vistas().size(), 2u);
    EXPECT_EQ(ListaNomAsg[2].ID, IdVacio);
    // Slot 2 is not the last, so the count stays 5.
    EXPECT_EQ(NNomAsg, 5);
    // Entries, activities and pools that named it take "-" with an empty index.
    EXPECT_STREQ(ListaAsig[3].ASIG, "-");
    EXPECT_EQ(ListaAsig[3].IdNomAsg, IdVacio);
    EXPECT_STREQ(ListaAsig[1].ACTIV, "-");
    EXPECT_EQ(ListaAsig[1].IdActiv, IdVacio);
    EXPECT_STREQ(ListaAsigProf[0].ASIG, "-");
    EXPECT_EQ(ListaAsigProf[0].IdNomAsg, IdVacio);
    EXPECT_EQ(Pila[0].NomAsg, IdVacio);
    EXPECT_EQ(CambiosEnPagina, 1);
    // Unlike a teacher, a subject name hands no sessions to the timetable.
    EXPECT_TRUE(entregadas.empty());

    // A name whose deletion the command has asked about already goes
    // without a second question.
    ASSERT_TRUE(NomAsgEnUso(0));
    // NomAsgConfirmado holds the slot already confirmed; 0 matches name 0, so no box comes, and -1
    // afterwards confirms none.
    modulo->NomAsgConfirmado = 0;
    Situa(modulo->TablaNomAsg, 0);
    modulo->TablaNomAsg.Delete();
    modulo->NomAsgConfirmado = -1;
    EXPECT_EQ(ListaNomAsg[0].ID, IdVacio);
    EXPECT_EQ(ui.Vistas().size(), 2u);
}

TEST_F(EventosDatos, ANameNothingUsesIsDeletedWithoutAQuestion)
{
    Llena();
    // FQ's only entry gone: nothing names it.
    VaciaEntrada(ListaAsig[4]);
    // The tables are refilled so they match the emptied entry.
    LlenaTablasDatos();
    ASSERT_FALSE(NomAsgEnUso(4));
    // The last name going lowers the count past the free slots.
    Situa(modulo->TablaNomAsg, 4);
    modulo->TablaNomAsg.Delete();
    EXPECT_EQ(ListaNomAsg[4].ID, IdVacio);
    // Slot 3 is still taken, so the count stops at 4.
    EXPECT_EQ(NNomAsg, 4);
    EXPECT_TRUE(ui.Vistas().empty());
}

TEST_F(EventosDatos, DeletedEntriesAndPoolsFreeTheirSlots)
{
    Llena();
    // An activity index is set so its clearing shows.
    ListaAsig[4].IdActiv = 0;
    std::memset(ListaAsig[4].CUAD, 'x', sizeof ListaAsig[4].CUAD);
    Situa(modulo->TablaAsig, 4);
    modulo->TablaAsig.Delete();
    EXPECT_TRUE(EntradaLibre(ListaAsig[4]));
    EXPECT_EQ(ListaAsig[4].IdProf, IdVacio);
    EXPECT_EQ(ListaAsig[4].IdActiv, IdVacio);
    // NCON holds IdVacio narrowed to 16 bits.
    EXPECT_EQ(ListaAsig[4].NCON, std::int16_t(IdVacio));
    EXPECT_EQ(ListaAsig[4].ASIG[0], 0);
    EXPECT_EQ(std::string(ListaAsig[4].CUAD, sizeof ListaAsig[4].CUAD),
              std::string(sizeof ListaAsig[4].CUAD, '.'));
    // The last entry going drops the count from 5 to 4.
    EXPECT_EQ(NAsig, 4);
    Situa(modulo->TablaAsig, 1);
    modulo->TablaAsig.Delete();
    // Entry 1 is not the last slot, so the count stays 4.
    EXPECT_EQ(NAsig, 4);

    Situa(modulo->TablaAsigProf, 0);
    modulo->TablaAsigProf.Delete();
    EXPECT_EQ(ListaAsigProf[0].ID, IdVacio);
    EXPECT_EQ(ListaAsigProf[0].IdPR[0], IdVacio);
    // Pool 0 was the only pool, so the count drops to 0.
    EXPECT_EQ(NAsigProf, 0);
    EXPECT_TRUE(ui.Vistas().empty());
}
