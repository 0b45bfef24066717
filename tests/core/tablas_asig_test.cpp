// The subject entries and teacher pools read back from their tables row by
// row: what a typed row becomes in its record, and what the row shows once
// completed.

#include "core/ventana_datos.h"
#include "support/conjunto_datos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class LecturaEntradas : public ConjuntoDatos
{
protected:
    void SetUp() override
    {
        ConjuntoDatos::SetUp();
        Base();
        LlenaTablasDatos();
        VaciaErrores();
    }
    static QString Texto(const char *campo, std::size_t n) { return plat::DesdeAnsiCampo(campo, n); }
    template <std::size_t N> static QString Texto(const char (&campo)[N]) { return Texto(campo, N); }

    // The row of entry `id` with the fields changed as a user types them,
    // then copied into its slot.
    void Lee(int id, const std::vector<std::pair<const char *, const char *>> &campos)
    {
        plat::Tabla &t = modulo->TablaAsig;
        t.SetIndexName("ID");
        ASSERT_TRUE(t.FindKey({id}));
        t.Edit();
        for (const auto &[campo, valor] : campos)
            t.FieldByName(campo).SetAsString(QString::fromUtf8(valor));
        t.Post();
        LeeLineaAsig(t, id);
    }
    QString Celda(const char *campo) { return modulo->TablaAsig.FieldByName(campo).AsString(); }
};

TEST_F(LecturaEntradas, ConnectionNumbersAndLevels)
{
    const struct
    {
        const char *ncon, *nivel;
        int con, niv;
        const char *texto; // NCON as the row shows it afterwards
    } casos[] = {
        {"7", "1", 7, 1, "007"},     {"007", "20", 7, 20, "007"}, {"0", "21", IdVacio, IdVacio, "0"},
        {"", "", IdVacio, IdVacio, ""}, {"999", "0", 999, IdVacio, "999"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ncon);
        Lee(2, {{"NCON", c.ncon}, {"NCONFLEX", c.ncon}, {"NIVELCON", c.nivel}});
        EXPECT_EQ(ListaAsig[2].NCON, c.con);
        EXPECT_EQ(ListaAsig[2].NCONFLEX, c.con);
        EXPECT_EQ(ListaAsig[2].NIVELCON, c.niv);
        EXPECT_EQ(Celda("NCON"), c.texto);
        EXPECT_EQ(Celda("NCONFLEX"), c.texto);
    }
    // A level out of range is written empty by the next rewrite.
    Lee(2, {{"NIVELCON", "21"}});
    LlenaTablaAsig();
    modulo->TablaAsig.SetIndexName("ID");
    ASSERT_TRUE(modulo->TablaAsig.FindKey({2}));
    EXPECT_EQ(Celda("NIVELCON"), "");
}

TEST_F(LecturaEntradas, RoomsArePackedToTheFrontAndResolved)
{
    const struct
    {
        const char *aulas[5];
        const char *filas[2]; // AULA0 and AULA1 afterwards
        int id;
    } casos[] = {
        {{"", "A2", "", "LAB", ""}, {"A2", "LAB"}, IdVarios},
        {{"", "", "", "", "LAB"}, {"LAB", ""}, 2},
        {{"A*", "", "", "", ""}, {"A*", ""}, IdVarios},
        {{"ZZ", "", "", "", ""}, {"ZZ", ""}, IdVacio},
        {{"", "", "", "", ""}, {"", ""}, IdVacio},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.filas[0]);
        std::vector<std::pair<const char *, const char *>> campos;
        const char *nombres[] = {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};
        for (int k = 0; k < 5; ++k)
            campos.push_back({nombres[k], c.aulas[k]});
        Lee(1, campos);
        EXPECT_EQ(ListaAsig[1].IdAula, c.id);
        EXPECT_EQ(Texto(ListaAsig[1].AULA[0]), c.filas[0]);
        EXPECT_EQ(Texto(ListaAsig[1].AULA[1]), c.filas[1]);
        EXPECT_EQ(Celda("AULA0"), c.filas[0]);
        EXPECT_EQ(Celda("AULA1"), c.filas[1]);
        for (const char *n : {"AULA2", "AULA3", "AULA4"})
            EXPECT_EQ(Celda(n), "");
        EXPECT_EQ(modulo->TablaAsig.FieldByName("AULAN").AsInteger(), c.id);
    }
}

TEST_F(LecturaEntradas, NamesAreResolvedByTheirExactAbbreviation)
{
    const struct
    {
        const char *asig, *grup, *prof, *activ;
        int idAsig, idGrup, idProf, idActiv;
    } casos[] = {
        {"LEN", "1B", "P2", "TUT", 1, 1, 1, 3},
        {"XX", "1*", "P9", "XX", IdVacio, IdVacio, IdVacio, IdVacio},
        {"FQ", "2A", "*", "", 4, 2, IdVarios, IdVacio},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.asig);
        Lee(0, {{"ASIG", c.asig}, {"GRUP", c.grup}, {"PROF", c.prof}, {"ACTIV", c.activ}});
        const AsigRec &e = ListaAsig[0];
        EXPECT_EQ(e.ID, 0);
        EXPECT_EQ(e.IdNomAsg, c.idAsig);
        EXPECT_EQ(e.IdGrup, c.idGrup);
        EXPECT_EQ(e.IdProf, c.idProf);
        EXPECT_EQ(e.IdActiv, c.idActiv);
        EXPECT_EQ(Texto(e.GRUP), c.grup);
        // The row keeps the ids themselves until the next rewrite.
        EXPECT_EQ(modulo->TablaAsig.FieldByName("GRUPN").AsInteger(), c.idGrup);
        EXPECT_EQ(modulo->TablaAsig.FieldByName("PROFN").AsInteger(), c.idProf);
    }
}

TEST_F(LecturaEntradas, NumbersTextsAndWhatLivesInMemoryOnly)
{
    AsigRec &e = ListaAsig[4];
    std::memcpy(e.PREF, "AB12", 4);
    e.CUAD[7] = 'x';
    const int n = NAsig;
    Lee(4, {{"NALUM", "25"}, {"EDIFICIO", "B"}, {"TIPO", "G"}, {"NHORAS", "3\xC2\xBD"}, {"SESI", "2\xC2\xBD" "1"},
            {"SESICON", "(2)"}});
    EXPECT_EQ(e.NALUM, 25);
    EXPECT_EQ(e.EDIFICIO, 'B');
    EXPECT_EQ(e.TIPO, 'G');
    EXPECT_EQ(QByteArray(e.NHORAS), QByteArray("3\xBD"));
    EXPECT_EQ(QByteArray(e.SESI), QByteArray("2\xBD" "1"));
    EXPECT_EQ(Texto(e.SESICON), "(2)");
    EXPECT_EQ(QByteArray(e.PREF, 4), QByteArray("AB12"));
    EXPECT_EQ(e.CUAD[7], 'x');
    EXPECT_EQ(NAsig, n);

    Lee(4, {{"NALUM", ""}, {"EDIFICIO", ""}, {"TIPO", ""}});
    EXPECT_EQ(e.NALUM, 0);
    EXPECT_EQ(e.EDIFICIO, '\0');
    EXPECT_EQ(e.TIPO, '\0');
    // A blank, which the table cannot tell from none, stays a blank.
    e.EDIFICIO = e.TIPO = ' ';
    Lee(4, {{"EDIFICIO", ""}, {"TIPO", ""}});
    EXPECT_EQ(e.EDIFICIO, ' ');
    EXPECT_EQ(e.TIPO, ' ');
}

TEST_F(LecturaEntradas, ARowOfANewSlotRaisesTheCountAndTakesItsLine)
{
    ASSERT_EQ(ReservaAuxAsig(), 1);
    plat::Tabla &t = modulo->TablaAsig;
    t.Append();
    t.FieldByName("N").SetAsInteger(6);
    t.FieldByName("ID").SetAsInteger(9);
    t.FieldByName("ASIG").SetAsString("EF");
    t.Post();
    LeeLineaAsig(t, 9);
    EXPECT_EQ(NAsig, 10);
    EXPECT_EQ(ListaAsig[9].ID, 9);
    EXPECT_EQ(RegAuxAsig(9)->Linea, 6);
    // Slots past the array and tables other than the entries' are left alone.
    LeeLineaAsig(t, MaxAsig);
    LeeLineaAsig(modulo->TablaAsigProf, 5);
    EXPECT_EQ(NAsig, 10);
    EXPECT_EQ(ListaAsig[5].ID, IdVacio);
}

class LecturaPools : public LecturaEntradas
{
protected:
    void Cambia(const std::vector<std::pair<const char *, const char *>> &campos)
    {
        plat::Tabla &t = modulo->TablaAsigProf;
        t.First();
        t.Edit();
        for (const auto &[campo, valor] : campos)
            t.FieldByName(campo).SetAsString(valor);
        t.Post();
        LeeLineaAsigProf(t.FieldByName("ID").AsInteger());
    }
};

TEST_F(LecturaPools, TeachersAndTheirGroupCounts)
{
    Cambia({{"PR1", "P2"}, {"NGR1", ""}, {"PR2", "P1"}, {"NGR2", "3"}, {"PR3", "*"}, {"NGR3", "2"},
            {"PR4", "P9"}, {"NGR4", "1"}, {"PR5", "P3"}, {"NGR5", "-1"}});
    const AsigProfRec &p = ListaAsigProf[0];
    EXPECT_EQ(p.IdNomAsg, 2);
    EXPECT_EQ(p.IdPR[0], 1);
    EXPECT_EQ(p.NGR[0], 0);
    EXPECT_EQ(p.IdPR[1], 0);
    EXPECT_EQ(p.NGR[1], 3);
    EXPECT_EQ(Texto(p.PR[2]), "");
    EXPECT_EQ(p.IdPR[2], IdVacio);
    EXPECT_EQ(p.NGR[2], 0);
    EXPECT_EQ(Texto(p.PR[3]), "P9");
    EXPECT_EQ(p.IdPR[3], IdVacio);
    EXPECT_EQ(p.NGR[3], 0);
    // A count below 0 is none, as a data file's is.
    EXPECT_EQ(p.NGR[4], 0);
    EXPECT_EQ(LineasAsigProf[0], 1);

    // Written back as it was read: an empty count stays empty, and so does
    // the one held to none.
    LlenaTablaAsigProf();
    plat::Tabla &t = modulo->TablaAsigProf;
    t.First();
    EXPECT_EQ(t.FieldByName("NGR1").AsString(), "");
    EXPECT_EQ(t.FieldByName("NGR2").AsString(), "3");
    EXPECT_EQ(t.FieldByName("NGR5").AsString(), "");
}

// The groups the solution gives each teacher are no column of the table: read
// back, a place keeps its count while the row names the same teacher there.
TEST_F(LecturaPools, TheSolutionsGroupCountsStayWithTheirTeachers)
{
    Cambia({{"PR1", "P1"}, {"PR2", "P2"}});
    AsigProfRec &p = ListaAsigProf[0];
    p.NGRSolucion[0] = 2;
    p.NGRSolucion[1] = 1;
    LeeTablaAsigProf();
    EXPECT_EQ(p.NGRSolucion[0], 2);
    EXPECT_EQ(p.NGRSolucion[1], 1);
    Cambia({{"PR1", "P3"}});
    EXPECT_EQ(p.NGRSolucion[0], 0) << "another teacher at the place";
    EXPECT_EQ(p.NGRSolucion[1], 1);
}

TEST_F(LecturaPools, APlaceholderRowLeavesThePoolAsItWas)
{
    for (const char *asig : {".", "-", ""}) {
        Cambia({{"ASIG", asig}, {"PR1", "P1"}});
        EXPECT_EQ(Texto(ListaAsigProf[0].ASIG), "EF");
        EXPECT_EQ(Texto(ListaAsigProf[0].PR[0]), "P3");
    }
}

TEST_F(LecturaPools, TheTableReadBackTheLaterOfTwoRowsWins)
{
    plat::Tabla &t = modulo->TablaAsigProf;
    t.Append();
    t.FieldByName("N").SetAsInteger(2);
    t.FieldByName("ID").SetAsInteger(0);
    t.FieldByName("ASIG").SetAsString("MAT");
    t.FieldByName("NIVEL").SetAsString("ESO");
    t.FieldByName("CURSO").SetAsString("1");
    t.Post();
    t.Append();
    t.FieldByName("N").SetAsInteger(3);
    t.FieldByName("ID").SetAsInteger(7);
    t.FieldByName("ASIG").SetAsString("FQ");
    t.Post();
    t.SetIndexName("N");
    LeeTablaAsigProf();
    EXPECT_EQ(Texto(ListaAsigProf[0].ASIG), "MAT");
    EXPECT_EQ(ListaAsigProf[0].IdNomAsg, 0);
    EXPECT_EQ(NAsigProf, 8);
    EXPECT_EQ(ListaAsigProf[7].ID, 7);
    EXPECT_EQ(ListaAsigProf[3].ID, IdVacio);
    // The pool checks ran on what was read: FQ's line has no level.
    EXPECT_THAT(Filas(kTablaAsigProf), ::testing::Contains(Fila("Sin nivel en línea nº 3", kTablaAsigProf, 2, 1)));
}

} // namespace
