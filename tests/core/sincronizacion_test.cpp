// The four master tables read back into memory and the connections written
// out: what the data-entry window relies on while the tables are the current
// side, and the conditions that pick the entries of one teacher, group or
// room.

#include "core/disposiciones.h"
#include "core/ventana_datos.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/formato.h"
#include "platform/rutas.h"
#include "support/conjunto_datos.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds a data set, writes it out to the working tables and then edits those tables to check what
// the Lee* readers copy back into the global lists. SetUp always runs the base setup, Base,
// LlenaTablasDatos and VaciaErrores in that order, so each test starts with tables that match
// memory and an empty error list. Cambia edits a table row found by abbreviation, and Entradas
// opens its own filtered view of asig.dbf. The lists, counts and flags such as ProfIndet are
// globals shared across tests, so a test that changes one sets it back before it ends.
class Sincronizacion : public ConjuntoDatos
{
protected:
    void SetUp() override
    {
        ConjuntoDatos::SetUp();
        Base();
        LlenaTablasDatos();
        // Errors are emptied after the tables are filled, so a test sees only the errors its own
        // steps record.
        VaciaErrores();
    }
    // Edits field `campo` of the row with that ABREV in the table.
    static void Cambia(plat::Tabla &t, const char *abrev, const char *campo, const QString &valor)
    {
        // FindKey searches the active index, so ABREV must be active first; a failed ASSERT here
        // returns from this helper only, not from the test.
        t.SetIndexName("ABREV");
        ASSERT_TRUE(t.FindKey({abrev})) << abrev;
        t.Edit();
        t.FieldByName(campo).SetAsString(valor);
        t.Post();
        // The index is set back to N once the row has been posted.
        t.SetIndexName("N");
    }
    static QString Texto(const char *campo, std::size_t n)
    {
        return plat::DesdeAnsiCampo(campo, n);
    }
    // N is taken from the array type, so a fixed-width field such as ListaNomAsg[1].ABREV is
    // converted over its whole width without the caller stating it.
    template <std::size_t N> static QString Texto(const char (&campo)[N]) { return Texto(campo, N); }

    // The ABREV of every entry the condition lets through, in slot order.
    QStringList Entradas(const plat::Condicion &c)
    {
        // A table of its own, separate from the module's TablaAsig; the filter is set before Open
        // and the ID index gives the order of the rows.
        plat::Tabla t("Zelvar", "asig.dbf");
        t.SetIndexName("ID");
        t.SetFilter(c);
        t.SetFiltered(true);
        t.Open();
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            r << t.FieldByName("ASIG").AsString() + "/" + t.FieldByName("GRUP").AsString();
        // Each entry appears as ASIG/GRUP, for example "MAT/1A".
        return r;
    }
};

TEST_F(Sincronizacion, SubjectNamesComeBackWhole)
{
    plat::Tabla &t = modulo->TablaNomAsg;
    Cambia(t, "LEN", "ABREV", "LCL");
    Cambia(t, "LCL", "COLORFONDO", "255");
    Cambia(t, "EF", "POND", "3");
    // An activity stays one while an entry names it so.
    ListaAsig[0].IdActiv = 4;
    // The flag is cleared by hand in memory; entry 0 names activity 4, so reading the table must
    // set it back to 1.
    ListaNomAsg[4].ACTIV = 0;
    LeeTablaNomAsg();
    // Renaming and editing rows leaves the count of subject names at five.
    EXPECT_EQ(NNomAsg, 5);
    EXPECT_EQ(Texto(ListaNomAsg[1].ABREV), "LCL");
    EXPECT_EQ(ListaNomAsg[1].COLORFONDO, 255);
    EXPECT_EQ(ListaNomAsg[2].POND, 3);
    EXPECT_EQ(ListaNomAsg[4].ACTIV, 1);
    EXPECT_EQ(ListaNomAsg[3].ACTIV, 1);
}

TEST_F(Sincronizacion, AFreedSubjectNameSlotIsNotReadBack)
{
    plat::Tabla &t = modulo->TablaNomAsg;
    t.SetIndexName("ABREV");
    ASSERT_TRUE(t.FindKey({"FQ"}));
    t.Delete();
    LeeTablaNomAsg();
    // The count drops from five to four, and the freed slot 4 holds IdVacio and a blank
    // abbreviation instead of its old contents.
    EXPECT_EQ(NNomAsg, 4);
    EXPECT_EQ(ListaNomAsg[4].ID, IdVacio);
    EXPECT_EQ(Texto(ListaNomAsg[4].ABREV), "");
}

TEST_F(Sincronizacion, TeachersKeepWhatLivesInMemoryOnly)
{
    ListaProf[1].CUAD[7] = 'x';
    std::memcpy(ListaProf[1].PREF, "L1p.", 4);
    ProfIndet = 1;
    // The tables are written again so that they include the pseudo row, which ProfIndet turns on.
    LlenaTablaProf();
    plat::Tabla &t = modulo->TablaProf;
    Cambia(t, "P2", "NOMBRE", "Pilar Gil");
    Cambia(t, "P2", "MAXHDIA", "4");
    // What an import may leave in the tables does not reach memory.
    Cambia(t, "P2", "CUAD1", QString(60, 'z'));
    LeeTablaProf();
    EXPECT_EQ(NProf, 3) << "the pseudo row * takes no slot";
    EXPECT_EQ(Texto(ListaProf[1].NOMBRE), "Pilar Gil");
    EXPECT_EQ(ListaProf[1].MAXHDIA, 4);
    EXPECT_EQ(ListaProf[1].CUAD[7], 'x');
    // CUAD keeps its in-memory contents ('x' at 7, '.' at 8) even though the table's CUAD1 now
    // holds 60 'z'.
    EXPECT_EQ(ListaProf[1].CUAD[8], '.');
    EXPECT_EQ(std::string(ListaProf[1].PREF, 4), "L1p.");
    // Lines count the rows read; the checks add the pseudo row in front.
    EXPECT_EQ(LineasProf[2], 3);
    EXPECT_EQ(LineaRecurso(ListaProf, 2), 3);
    // ProfIndet is global, so it is turned off again for later tests.
    ProfIndet = 0;
}

TEST_F(Sincronizacion, GroupsAndRoomsCopyTheirOwnFields)
{
    Cambia(modulo->TablaGrup, "1B", "GRUPO", "C");
    Cambia(modulo->TablaGrup, "1B", "TUTOR", "P2");
    Cambia(modulo->TablaAula, "LAB", "EDIFICIO", "B");
    Cambia(modulo->TablaAula, "LAB", "NOMBRE", "Laboratorio");
    LeeTablaGrup();
    LeeTablaAula();
    EXPECT_EQ(Texto(ListaGrup[1].GRUPO), "C");
    EXPECT_EQ(Texto(ListaGrup[1].TUTOR), "P2");
    // A field not edited, NIVEL, still reads back as it was written.
    EXPECT_EQ(Texto(ListaGrup[1].NIVEL), "ESO");
    EXPECT_EQ(ListaAula[2].EDIFICIO[0], 'B');
    EXPECT_EQ(Texto(ListaAula[2].NOMBRE), "Laboratorio");
}

TEST_F(Sincronizacion, AnEmptyGroupTableLeavesTheGroupsAsTheyAre)
{
    modulo->TablaGrup.Close();
    // The table is closed before it is emptied; reading an empty table then keeps all three groups
    // and records no error.
    modulo->VaciaTabla(modulo->TablaGrup);
    LeeTablaGrup();
    EXPECT_EQ(NGrup, 3);
    EXPECT_EQ(Texto(ListaGrup[2].ABREV), "2A");
    EXPECT_TRUE(Errores().empty());
}

TEST_F(Sincronizacion, ReadingATableRunsItsCheck)
{
    Cambia(modulo->TablaGrup, "2A", "GRUPO", "");
    LeeTablaGrup();
    // The message counts groups from one: slot 2 is "Grupo nº 3", and -1 points at no column.
    EXPECT_EQ(Filas(kTablaGrupos), std::vector{Fila("Grupo nº 3 sin grupo", kTablaGrupos, 2, -1)});
    EXPECT_EQ(HayErrores, 1);
}

TEST_F(Sincronizacion, TheCursorComesBackToItsRow)
{
    plat::Tabla &t = modulo->TablaAula;
    t.SetIndexName("N");
    t.First();
    t.Next();
    // The cursor is on the second row by the N index; reading the table must leave it on that same
    // record.
    const int antes = t.RecNo();
    LeeTablaAula();
    EXPECT_EQ(t.RecNo(), antes);
}

TEST_F(Sincronizacion, TheEntriesOfOneTeacherGroupOrRoom)
{
    struct Caso
    {
        // As the cases use it, 1 picks teachers, 2 groups and 3 rooms.
        int tipo;
        const char *abrev;
        // With an empty master every case expects no entries.
        bool vacia;
        QStringList entradas;
    };
    // Entry 4 shares LAB with A2; entry 3 names no room.
    std::memcpy(ListaAsig[4].AULA[1], "A2", 3);
    // A teacher abbreviation with a quote and a trailing blank; "O'N" matches it whole while "O"
    // matches nothing.
    Pon(ListaAsig[1].PROF, "O'N ");
    LlenaTablaAsig();
    const std::vector<Caso> casos = {
        {1, "P1", false, {"MAT/1A", "MAT/1B"}},
        {1, "*", false, {"EF/1B"}},
        {1, "O'N", false, {"LEN/1A"}},
        {1, "O", false, {}},
        {1, "P1", true, {}},
        {2, "1A", false, {"MAT/1A", "LEN/1A"}},
        {2, "1A", true, {}},
        {3, "A1", false, {"MAT/1A", "LEN/1A"}},
        {3, "A2", false, {"MAT/1B"}},
        {3, "LAB", false, {}},
        {3, "*", false, {"FQ/2A"}},
        {3, "A1", true, {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Entradas(CondicionEstructura(c.tipo, c.abrev, c.vacia)), c.entradas)
            << c.tipo << " " << c.abrev << (c.vacia ? " (empty master)" : "");
}

TEST_F(Sincronizacion, ConnectionsInUseAreWrittenWithTheirColoursMended)
{
    // Both connection arrays must exist before their slots are touched.
    ASSERT_TRUE(ListaConex && AnexoConex);
    // Only connections 7 and 12 are given entries, so they are the two rows written.
    AnexoConex[7].Asigs = {0, -1};
    AnexoConex[12].Asigs = {1, -1};
    ListaConex[7].ColorFondo = 16777215;
    // White with style 9 is written as palette colour 7 with style 0, in the table and in memory;
    // the 255 of connection 12 is written unchanged.
    ListaConex[7].EstiloFondo = 9;
    ListaConex[12].ColorFondo = 255;
    LlenaTablaConex();
    plat::Tabla &t = modulo->TablaConex;
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "007");
    EXPECT_EQ(t.FieldByName("COLORFONDO").AsString(), QString::number(ColorPaleta(7)));
    EXPECT_EQ(ListaConex[7].ColorFondo, ColorPaleta(7));
    EXPECT_EQ(ListaConex[7].EstiloFondo, 0);
    t.Next();
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "012");
    EXPECT_EQ(t.FieldByName("COLORFONDO").AsString(), "255");
    // The entry lists are global and are cleared so that later tests see these connections unused
    // again.
    AnexoConex[7].Asigs.clear();
    AnexoConex[12].Asigs.clear();
}

// What a working table holds is held to what it means on its way into memory,
// as a data file's records are: a table edited by hand or by another program
// may hold anything its columns take.
TEST_F(Sincronizacion, NumbersOutOfRangeAreHeldToTheirMeaning)
{
    // The teachers' table as another program may leave it: hours per day in
    // columns wide enough for any integer.
    modulo->CierraTablas();
    DisposicionTabla prof = DisposicionDe(QStringLiteral("Prof"));
    for (plat::DefCampo &c : prof.campos)
        if (c.nombre == QLatin1String("MAXHDIA") || c.nombre == QLatin1String("MINHDIA"))
            c = plat::CampoEntero(c.nombre);
    // The teachers' table is recreated with plain integer columns for MAXHDIA and MINHDIA, so
    // values far past the usual width can be stored.
    plat::CreaTabla(plat::DirPrograma(), QStringLiteral("Prof"), prof.campos, prof.indices);
    // RegAuxAsig is read in one case below, so this reserve has to succeed before the tables are
    // filled again.
    ASSERT_EQ(ReservaAuxAsig(), 1);
    LlenaTablasDatos();

    struct Caso
    {
        plat::Tabla TDataMod::*tabla;
        int id; // the row's ID
        const char *campo;
        const char *valor;
        std::function<int()> leido;
        int esperado;
    };
    const auto nombre = &TDataMod::TablaNomAsg;
    const auto profesor = &TDataMod::TablaProf;
    const auto grupo = &TDataMod::TablaGrup;
    const auto aula = &TDataMod::TablaAula;
    const auto entrada = &TDataMod::TablaAsig;
    const auto pool = &TDataMod::TablaAsigProf;
    // Each case stores one value and reads one row back: hours per day are held to 0..20
    // (1500000000 gives 20), counts below zero give 0, POND to -128..127, ESTILOFOND outside the
    // style range gives 0, ACTIV 7 gives 1 and NIVELCON 99 gives IdVacio.
    const Caso casos[] = {
        {profesor, 1, "MAXHDIA", "1500000000", [] { return ListaProf[1].MAXHDIA; }, 20},
        {profesor, 1, "MAXHDIA", "-2147483648", [] { return ListaProf[1].MAXHDIA; }, 0},
        {profesor, 1, "MAXHDIA", "6", [] { return ListaProf[1].MAXHDIA; }, 6},
        {profesor, 2, "MINHDIA", "99999999999", [] { return ListaProf[2].MINHDIA; }, 20},
        {profesor, 2, "MINHDIA", "-3", [] { return ListaProf[2].MINHDIA; }, 0},
        {profesor, 0, "N", "-99999", [] { return ListaProf[0].N; }, 0},
        {grupo, 1, "MAXALUM", "-40", [] { return ListaGrup[1].MAXALUM; }, 0},
        {grupo, 1, "MAXALUM", "999999", [] { return ListaGrup[1].MAXALUM; }, 999999},
        {grupo, 2, "MAXALUM", "30", [] { return ListaGrup[2].MAXALUM; }, 30},
        {aula, 2, "MAXALUM", "30000", [] { return ListaAula[2].MAXALUM; }, 30000},
        {aula, 2, "MAXALUM", "-99999", [] { return ListaAula[2].MAXALUM; }, 0},
        {aula, 0, "N", "-1", [] { return ListaAula[0].N; }, 0},
        {nombre, 2, "POND", "300", [] { return int(ListaNomAsg[2].POND); }, 127},
        {nombre, 2, "POND", "-99999", [] { return int(ListaNomAsg[2].POND); }, -128},
        {nombre, 2, "POND", "3", [] { return int(ListaNomAsg[2].POND); }, 3},
        {nombre, 1, "ACTIV", "7", [] { return ListaNomAsg[1].ACTIV; }, 1},
        {nombre, 1, "ESTILOFOND", "99", [] { return ListaNomAsg[1].ESTILOFOND; }, 0},
        {nombre, 1, "ESTILOFOND", "-1", [] { return ListaNomAsg[1].ESTILOFOND; }, 0},
        {nombre, 1, "ESTILOFOND", "6", [] { return ListaNomAsg[1].ESTILOFOND; }, 6},
        {nombre, 0, "N", "-7", [] { return LineasNomAsg[0]; }, 0},
        {entrada, 1, "NALUM", "9999", [] { return int(ListaAsig[1].NALUM); }, 9999},
        {entrada, 1, "NALUM", "-12", [] { return int(ListaAsig[1].NALUM); }, 0},
        {entrada, 1, "NIVELCON", "99", [] { return int(ListaAsig[1].NIVELCON); }, IdVacio},
        {entrada, 1, "N", "-99999", [] { return RegAuxAsig(1)->Linea; }, 0},
        {pool, 0, "NGR1", "-9", [] { return int(ListaAsigProf[0].NGR[0]); }, 0},
        {pool, 0, "NGR1", "99", [] { return int(ListaAsigProf[0].NGR[0]); }, 99},
        {pool, 0, "N", "-5", [] { return LineasAsigProf[0]; }, 0},
    };
    for (const Caso &c : casos) {
        // modulo is reached through get() because ->* needs a raw pointer to apply the member
        // pointer that picks the table.
        plat::Tabla &t = modulo.get()->*c.tabla;
        // CierraTablas may have left a table closed, so it is opened when needed.
        if (!t.Active()) t.Open();
        t.First();
        // The row is found by a plain scan on ID so that the search does not depend on which index
        // is active.
        while (!t.Eof() && t.FieldByName("ID").AsInteger() != c.id)
            t.Next();
        ASSERT_FALSE(t.Eof()) << c.campo << " " << c.id;
        t.Edit();
        t.FieldByName(c.campo).SetAsString(c.valor);
        t.Post();
        // The member pointers picked above select the single-row reader for the edited table; the
        // entries' reader also takes the table itself.
        if (c.tabla == nombre)
            LeeLineaNomAsg(c.id);
        else if (c.tabla == profesor)
            LeeLineaProf(c.id);
        else if (c.tabla == grupo)
            LeeLineaGrup(c.id);
        else if (c.tabla == aula)
            LeeLineaAula(c.id);
        else if (c.tabla == entrada)
            LeeLineaAsig(t, c.id);
        else
            LeeLineaAsigProf(c.id);
        EXPECT_EQ(c.leido(), c.esperado) << c.campo << " = " << c.valor;
    }
}

} // namespace
