// The interchange tables: what each import routine writes into the working
// tables and the period texts from the tables a converter or another product
// left, and what the export writes for a converter, read back with the dBase
// layer.

#include "support/restos_escritura.h"
#include "support/impresion_qt.h"

#include "core/config.h"
#include "core/disposiciones.h"
#include "core/intercambio.h"
#include "core/principal.h"
#include "platform/dbf/basedatos.h"
#include "platform/errores.h"
#include "platform/dbf/tabla.h"
#include "support/conjunto_datos.h"
#include "support/otros_lectores.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QVariant>
#include <cerrno>
#include <functional>

namespace {

using Fila = std::vector<std::pair<const char *, QVariant>>;

class Intercambio : public ConjuntoDatos
{
protected:
    void SetUp() override
    {
        ConjuntoDatos::SetUp();
        ConfigPorDefecto();
        // Every day name becomes "?", so a name an import did not write stands out.
        for (QString &d : NombresDias)
            d = QStringLiteral("?");
    }

    // The converter's folder inside the program folder; each test creates the tables it needs
    // there.
    QString ZTemp() const { return prog.Ruta("ZTEMP"); }

    // A table of another program: its fields as a layout line, its rows.
    static void Tabla(const QString &carpeta, const char *nombre, const char *campos,
                      const std::vector<Fila> &filas, const char *indices = "")
    {
        // The folder must exist before CreaTabla; an ASSERT here returns only from this helper.
        ASSERT_TRUE(QDir().mkpath(carpeta));
        // Fields come from a layout text such as "COD:c10 HORAS:f", indexes from an optional index
        // text.
        plat::CreaTabla(carpeta, nombre, CamposDeTexto(campos), IndicesDeTexto(indices));
        plat::Tabla t(carpeta, nombre);
        t.Open();
        // One row per Fila, appended and posted; a field a Fila leaves out keeps what the layer
        // puts in a blank row.
        for (const Fila &f : filas) {
            t.Append();
            for (const auto &[campo, valor] : f)
                t.FieldByName(campo).SetValue(valor);
            t.Post();
        }
    }
    // Every row of a table, its fields joined by "|".
    static QStringList Filas(const QString &carpeta, const char *nombre,
                             std::initializer_list<const char *> campos)
    {
        // Rows in file order; a table with no rows gives an empty list.
        QStringList r;
        plat::Tabla t(carpeta, nombre);
        t.Open();
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList f;
            for (const char *c : campos)
                f << t.FieldByName(c).AsString();
            r << f.join('|');
        }
        return r;
    }
    // The working tables live in the program folder itself.
    QStringList Trabajo(const char *nombre, std::initializer_list<const char *> campos) const
    {
        return Filas(prog.Ruta(), nombre, campos);
    }
    // Turns a fixed-length ANSI buffer into text, n being its size.
    static QString Texto(const char *campo, std::size_t n) { return plat::DesdeAnsiCampo(campo, n); }
};

// The default condition grid of a row.
const QString kCuad(200, '.');

TEST_F(Intercambio, TheNameTablesGoIntoTheWorkingTablesNumberedInTheirOrder)
{
    // ESTAREA marks which names are activities.
    Tabla(ZTemp(), "AsigNomt", "NOMBRE:c80 COD:c10 CODLARGO:c10 ESTAREA:l",
          {{{"NOMBRE", "Matemáticas"}, {"COD", "MAT"}, {"CODLARGO", "MATE"}, {"ESTAREA", false}},
           {{"NOMBRE", "Tutoría"}, {"COD", "TUT"}, {"CODLARGO", "TUTOR"}, {"ESTAREA", true}}});
    Tabla(
        ZTemp(), "GRUPOST", "ABREV:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1 MAXALUM:s",
        {{{"ABREV", "1A"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}, {"MAXALUM", 30}},
         {{"ABREV", "1B"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "B"}},
         {{"ABREV", "2A"}, {"NIVEL", "ESO"}, {"CURSO", "2"}, {"GRUPO", "A"}}});
    Tabla(ZTemp(), "PROFT", "ABREV:c10 NOMBRE:c80 DEPART:c40",
          {{{"ABREV", "P1"}, {"NOMBRE", "Ana Núñez"}, {"DEPART", "Ciencias"}}});
    // No AULAT: the rooms table stays empty.
    ImportaNombres();

    // Names are numbered 1 and 2 in table order with IDs from 0; CODLARGO goes to ABREV8 and
    // ESTAREA to ACTIV, and each imported name gets weight 1 and style 5.
    EXPECT_EQ(Trabajo("NomAsg",
                      {"N", "ID", "NOMBRE", "ABREV", "ABREV8", "POND", "ACTIV", "ESTILOFOND", "COLORFUENT"}),
              QStringList({"1|0|Matemáticas|MAT|MATE|1|0|5|0", "2|1|Tutoría|TUT|TUTOR|1|1|5|0"}));
    // Background colours come from the palette by slot, 0 and 1.
    EXPECT_EQ(Trabajo("NomAsg", {"COLORFONDO"}),
              QStringList({QString::number(ColorPaleta(0)), QString::number(ColorPaleta(1))}));
    // Groups are numbered 10, 20, 30; a missing MAXALUM comes in as 0 and a missing TURNO as
    // empty.
    EXPECT_EQ(Trabajo("Grup", {"N", "ID", "ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "MAXALUM"}),
              QStringList({"10|0|1A|M|ESO|1|A|30", "20|1|1B|M|ESO|1|B|0", "30|2|2A||ESO|2|A|0"}));
    EXPECT_EQ(Trabajo("Grup", {"CUAD1", "CUAD2"}).value(0), kCuad + "|" + kCuad);
    // The teacher takes the default limits 5 and 2 and an empty PREF.
    EXPECT_EQ(Trabajo("Prof", {"N", "ID", "ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF"}),
              QStringList({"10|0|P1|Ana Núñez|Ciencias|5|2|"}));
    EXPECT_TRUE(Trabajo("Aula", {"ABREV"}).isEmpty());

    // Without ESTAREA no name is an activity.
    plat::BorraTabla(ZTemp(), "AsigNomt");
    Tabla(ZTemp(), "AsigNomt", "NOMBRE:c80 COD:c10 CODLARGO:c10", {{{"NOMBRE", "Tutoría"}, {"COD", "TUT"}}});
    ImportaNombres();
    // The import replaced the names table: only TUT is left, not an activity.
    EXPECT_EQ(Trabajo("NomAsg", {"ABREV", "ACTIV"}), QStringList({"TUT|0"}));
}

TEST_F(Intercambio, NamesAConverterKeptInMemoFieldsAreReadFromItsMemoFile)
{
    ASSERT_TRUE(QDir().mkpath(ZTemp()));
    // NOMBRE is a memo field, its text kept in the memo file.
    plat::CreaTabla(ZTemp(), "AsigNomt",
                    {plat::CampoMemo("NOMBRE"), plat::CampoTexto("COD", 10), plat::CampoTexto("CODLARGO", 10)});
    {
        plat::Tabla t(ZTemp(), "AsigNomt");
        t.Open();
        // A long name and an empty one, to check both come back.
        for (const char *n : {"Matemáticas aplicadas a las ciencias sociales", ""}) {
            t.Append();
            t.FieldByName("NOMBRE").SetAsString(QString::fromUtf8(n));
            t.FieldByName("COD").SetAsString(*n ? "MACS" : "NADA");
            t.Post();
        }
    }
    ImportaNombres();
    EXPECT_EQ(Trabajo("NomAsg", {"ABREV", "NOMBRE"}),
              QStringList({"MACS|Matemáticas aplicadas a las ciencias sociales", "NADA|"}));
}

TEST_F(Intercambio, EntriesTakeTheWholeHoursAndFourteenSessionCharacters)
{
    // HORAS is a float field: 3.7 gives 3 whole hours; 0, null and -2 give 1 hour with sessions
    // "1"; 16 hours stay 16 while the sessions are cut to 14 characters.
    const struct
    {
        QVariant horas;
        const char *sesiones, *nhoras, *sesi;
    } casos[] = {
        {4, "22", "4", "22"}, {3.7, "111", "3", "111"},
        {0, "22", "1", "1"},  {QVariant(), "22", "1", "1"},
        {-2, "2", "1", "1"},  {16, "1111111111111111", "16", "11111111111111"},
    };
    std::vector<Fila> filas;
    for (const auto &c : casos)
        filas.push_back({{"CASIG", "MAT"},
                         {"CPROF", "P1"},
                         {"CGRUP", "1A"},
                         {"CAULA", "A1"},
                         {"HORAS", c.horas},
                         {"SESIONES", c.sesiones},
                         {"CTAREA", "TUT"}});
    Tabla(ZTemp(), "ASIGT", "CASIG:c10 CPROF:c10 CGRUP:c10 CAULA:c10 CTAREA:c10 HORAS:f SESIONES:c20", filas);
    ImportaAsigT();
    const QStringList r =
        Trabajo("Asig", {"N", "ID", "ASIG", "PROF", "GRUP", "AULA0", "ACTIV", "NALUM", "NHORAS", "SESI"});
    // One entry per row in order, numbered from 1 with IDs from 0.
    ASSERT_EQ(r.size(), int(std::size(casos)));
    for (std::size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(
            r[int(i)],
            QString("%1|%2|MAT|P1|1A|A1|TUT|0|%3|%4").arg(i + 1).arg(i).arg(casos[i].nhoras, casos[i].sesi));
}

TEST_F(Intercambio, DayNamesAndPeriodTextsFollowTheHalfHourMode)
{
    Tabla(ZTemp(), "DIASHORAST",
          "DIA:c1 TEXTODIA:c20 HORA:c2 TEXTOHOR:c20 HORADESDE:c5 HORAHASTA:c5 MINUTOS:c3",
          {{{"DIA", "1"},
            {"TEXTODIA", "Dilluns"},
            {"HORA", "3"},
            {"TEXTOHOR", "Tercera"},
            {"HORADESDE", "10:15"},
            {"MINUTOS", "55"}},
           {{"DIA", "6"}, {"TEXTODIA", "Dissabte"}, {"HORA", "0"}, {"HORADESDE", "07:00"}},
           {{"DIA", "7"}, {"TEXTODIA", "Diumenge"}, {"HORA", "x"}},
           {{"DIA", "x"},
            {"TEXTODIA", "Nada"},
            {"HORA", "1"},
            {"TEXTOHOR", ""},
            {"HORADESDE", ""},
            {"MINUTOS", ""}}});
    // Only five days, yet days 6 and 7 still get their names.
    NDias = 5;
    // Run with whole and half hours, the configuration reset each time so the second pass starts
    // from defaults.
    for (int medias : {0, 1}) {
        SCOPED_TRACE(medias);
        ConfigPorDefecto();
        MediasHoras = medias;
        ImportaDiasHoras();
        EXPECT_EQ(NombresDias[0], "Dilluns");
        EXPECT_EQ(NombresDias[5], "Dissabte");
        EXPECT_EQ(NombresDias[6], "Diumenge");
        EXPECT_EQ(NombresDias[1], "Martes") << "a day the tables leave out keeps its name";
        // Period 3 lands in row 4 with whole hours, two rows per period, and in row 2 with half
        // hours, one row per period.
        const int fila = medias ? 2 : 4;
        const HoraRec &h = TextosHoras[fila];
        EXPECT_EQ(Texto(h.TEXTOHOR, sizeof h.TEXTOHOR), "Tercera");
        EXPECT_EQ(Texto(h.HORADESDE, sizeof h.HORADESDE), "10:15");
        // The lengths kept are those of the texts read: 5 for "10:15", 2 for "55".
        EXPECT_EQ(h.LargoDesde, 5);
        EXPECT_EQ(Texto(h.MINUTOS, sizeof h.MINUTOS), "55");
        EXPECT_EQ(h.LargoMinutos, 2);
        // Rows no period names keep their texts; a period given empty texts
        // keeps them too.
        const int otra = medias ? 4 : 2;
        EXPECT_EQ(Texto(TextosHoras[otra].TEXTOHOR, 21), medias ? "3" : "2");
        EXPECT_EQ(Texto(TextosHoras[0].HORADESDE, 10), "01:00");
    }
}

TEST_F(Intercambio, LongInterchangeTextsAreCutToTheirBuffers)
{
    // DIA and HORA as numeric fields are read as well as text ones.
    Tabla(ZTemp(), "DIASHORAST", "DIA:s TEXTODIA:c40 HORA:s TEXTOHOR:c40 HORADESDE:c20 MINUTOS:c20",
          {{{"DIA", 2},
            {"TEXTODIA", QString(30, 'd')},
            {"HORA", 1},
            {"TEXTOHOR", QString(30, 't')},
            {"HORADESDE", QString(15, '8')},
            {"MINUTOS", QString(15, '6')}}});
    ImportaDiasHoras();
    // Day 2 is slot 1, and its 30-character name is cut to 20.
    EXPECT_EQ(NombresDias[1], QString(20, 'd'));
    // Period 1 is row 0; the texts are cut to leave room in their buffers, 20 of 21 and 9 of 10
    // characters.
    EXPECT_EQ(Texto(TextosHoras[0].TEXTOHOR, 21), QString(20, 't'));
    EXPECT_EQ(Texto(TextosHoras[0].HORADESDE, 10), QString(9, '8'));
    EXPECT_EQ(TextosHoras[0].LargoDesde, 9);
    // The minutes are cut the same way, from 15 characters to 9.
    EXPECT_EQ(TextosHoras[0].LargoMinutos, 9);
}

TEST_F(Intercambio, TheOldFormatIsReadFromTheImportFolder)
{
    const QString imp = prog.Ruta("Import");
    // The working-table step left the templates there.
    ASSERT_TRUE(plat::ExisteTabla(imp, "Asig"));
    {
        plat::Tabla t(imp, "Asig");
        t.Open();
        t.Append();
        // Every field is set from text, the half sign in NHORAS included.
        for (auto [c, v] :
             std::initializer_list<std::pair<const char *, const char *>>{{"ASIG", "MAT"},
                                                                          {"PROF", "P1"},
                                                                          {"GRUP", "1A"},
                                                                          {"AULA", "A1"},
                                                                          {"NHORAS", "3½"},
                                                                          {"SESI", "1111111111111111"},
                                                                          {"TIPO", "G"},
                                                                          {"NCON", "5"},
                                                                          {"SESICON", "211"},
                                                                          {"EDIFICIO", "B"},
                                                                          {"PREF", "L(1,3)"}})
            t.FieldByName(c).SetAsString(QString::fromUtf8(v));
        t.Post();
    }
    // The teachers template is removed so the import must do without it.
    plat::BorraTabla(imp, "Prof");
    {
        plat::Tabla t(imp, "Aula");
        t.Open();
        t.Append();
        t.FieldByName("ABREV").SetAsString("LAB");
        t.FieldByName("MAXALUM").SetAsInteger(24);
        // CUAD1 given as "xx" so its keeping shows; CUAD2 left blank.
        t.FieldByName("CUAD1").SetAsString("xx");
        t.Post();
    }
    ImportaTablasV2001();
    // Numbered 1 with ID 0, sessions cut to 14 characters, NALUM 0; the entry's grid, blank in the
    // template, comes in as dots.
    EXPECT_EQ(Trabajo("Asig", {"N", "ID", "ASIG", "PROF", "GRUP", "AULA0", "NHORAS", "SESI", "TIPO", "NCON",
                               "SESICON", "EDIFICIO", "PREF", "NALUM"}),
              QStringList({"1|0|MAT|P1|1A|A1|3½|11111111111111|G|5|211|B|L(1,3)|0"}))
        << "the hours keep their half, as the sessions do";
    EXPECT_EQ(Trabajo("Asig", {"CUAD1"}), QStringList({kCuad}));
    // The rooms are read although there is no teachers table.
    EXPECT_EQ(Trabajo("Aula", {"N", "ID", "ABREV", "MAXALUM", "CUAD1", "CUAD2"}),
              QStringList({"10|0|LAB|24|xx|" + kCuad}));
    // No teachers table, no teachers.
    EXPECT_TRUE(Trabajo("Prof", {"ABREV"}).isEmpty());

    Tabla(imp, "Prof",
          "N:s ID:s NOMBRE:c80 ABREV:c10 MAXHDIA:s MINHDIA:s DEPART:c40 PREF:c80 CUAD1:c200 CUAD2:c200",
          {{{"ABREV", "P1"}, {"NOMBRE", "Ana"}, {"MAXHDIA", 0}, {"MINHDIA", 0}},
           {{"ABREV", "P2"}, {"MAXHDIA", 6}, {"MINHDIA", 1}, {"CUAD1", QString(200, 'x')}},
           {{"ABREV", "P3"}, {"MAXHDIA", 5}, {"MINHDIA", 0}}});
    ImportaTablasV2001();
    // Limits never filled take the defaults; a minimum of 0 beside a
    // maximum is no minimum, and stays.
    EXPECT_EQ(Trabajo("Prof", {"N", "ID", "ABREV", "NOMBRE", "MAXHDIA", "MINHDIA"}),
              QStringList({"10|0|P1|Ana|5|2", "20|1|P2||6|1", "30|2|P3||5|0"}));
    // A blank grid becomes dots; a filled one is kept.
    EXPECT_EQ(Trabajo("Prof", {"CUAD1"}), QStringList({kCuad, QString(200, 'x'), kCuad}));
}

TEST_F(Intercambio, TheGroupOrganiserMakesOneEntryPerGroupSubjectAndDivision)
{
    // Five days decide how each subject's hours are split into sessions.
    NDias = 5;
    Tabla(ZTemp(), "GRUPOST", "ABREV:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1",
          {{{"ABREV", "1A"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}},
           {{"ABREV", "1B"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "B"}}});
    // The bracket repeats the three fields twenty times, # taking 1 to 20.
    Tabla(ZTemp(), "TIPGRUP", "TNCG:c10 TNC:c10 (ASIG#:c10 CON#:c3 DIV#:c3)*20",
          {{{"TNCG", "MESO1A"},
            {"TNC", "T1"},
            {"ASIG1", "MAT"},
            {"ASIG2", "LEN"},
            {"CON2", "C1"},
            {"ASIG3", "EF"},
            {"ASIG4", "MAT"},
            {"ASIG5", "REL"},
            {"DIV5", "X"}},
           // The same subject and division again in a second row: no second entry.
           {{"TNCG", "MESO1A"}, {"TNC", "T1"}, {"ASIG1", "EF"}, {"ASIG2", "SINH"}},
           {{"TNCG", "MESO1B"}, {"TNC", "T2"}, {"ASIG1", "MAT"}, {"ASIG20", "REL"}, {"CON20", "C1"}}});
    std::vector<Fila> conex{{{"TNCCON", "T1C1"}}, {{"TNCCON", "@"}}, {{"TNCCON", "T2C1"}}};
    Tabla(ZTemp(), "CONEX", "TNCCON:c10 NCON:s", conex, "TNCCON");
    // Hours per level, course and subject: the source of NHORAS.
    Tabla(ZTemp(), "ASIGCURT", "NIVEL:c5 CURSO:c3 ASIG:c10 HORAS:f",
          {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", 5}},
           {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "LEN"}, {"HORAS", 6}},
           {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "EF"}, {"HORAS", 7}},
           {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "REL"}, {"HORAS", 1.5}}});
    ImportaTablasGrupos();
    // "@" sorts first and repeats the number before it (none yet).
    EXPECT_EQ(Filas(ZTemp(), "CONEX", {"TNCCON", "NCON"}), QStringList({"T1C1|1", "@|0", "T2C1|2"}));
    // With 5 days, 5 hours become five single sessions, 6 three doubles, 7 three doubles and a
    // single, and 1.5 comes in as 1. MAT again in the same row and EF again in the second row make
    // no new entry; SINH has no hours, so its fields stay empty. A connection gives NCON the
    // number of its TNC and CON key (T1C1 is 1, T2C1 is 2) and copies the sessions into SESICON.
    EXPECT_EQ(Trabajo("Asig", {"N", "ID", "ASIG", "GRUP", "PROF", "NHORAS", "SESI", "NCON", "SESICON"}),
              QStringList({"1|0|MAT|1A||5|11111||", "2|1|LEN|1A||6|222|1|222", "3|2|EF|1A||7|2221||",
                           "4|3|REL|1A||1|1||", "5|4|SINH|1A|||||", "6|5|MAT|1B||5|11111||",
                           "7|6|REL|1B||1|1|2|1"}));
    // The groups came in as names too.
    EXPECT_EQ(Trabajo("Grup", {"ABREV"}), QStringList({"1A", "1B"}));
}

TEST_F(Intercambio, AtMost999ConnectionsAreNumbered)
{
    std::vector<Fila> conex;
    // 1200 keys, each preset to 5000.
    for (int i = 0; i < 1200; ++i)
        conex.push_back({{"TNCCON", QString("K%1").arg(i, 4, 10, QChar('0'))}, {"NCON", 5000}});
    Tabla(ZTemp(), "CONEX", "TNCCON:c10 NCON:s", conex);
    Tabla(ZTemp(), "TIPGRUP", "TNCG:c10 TNC:c10 (ASIG#:c10 CON#:c3 DIV#:c3)*20", {});
    Tabla(ZTemp(), "GRUPOST", "ABREV:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1", {});
    Tabla(ZTemp(), "ASIGCURT", "NIVEL:c5 CURSO:c3 ASIG:c10 HORAS:f", {});
    ImportaTablasGrupos();
    const QStringList r = Filas(ZTemp(), "CONEX", {"NCON"});
    ASSERT_EQ(r.size(), 1200);
    // Rows 1 to 999 get 1 to 999; from the thousandth on they keep 5000.
    EXPECT_EQ(r[0], "1");
    EXPECT_EQ(r[998], "999");
    EXPECT_EQ(r[999], "5000");
    EXPECT_EQ(r[1199], "5000");
}

// A number of another program's table is held to the range a data file's is
// held to: it comes in clamped, and the rows after it come in too.
TEST_F(Intercambio, NumbersOutOfRangeComeInClampedAndTheImportGoesOn)
{
    const QString imp = prog.Ruta("Import");
    const char *const grupost = "ABREV:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1 MAXALUM:i";
    const char *const grup = "ABREV:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1 PREF:c80 MAXALUM:i";
    const char *const aula = "ABREV:c10 NOMBRE:c80 EDIFICIO:c1 PREF:c80 MAXALUM:f";
    const char *const prof = "ABREV:c10 NOMBRE:c80 DEPART:c40 PREF:c80 MAXHDIA:i MINHDIA:i";
    const struct
    {
        void (*importa)();
        QString carpeta;
        const char *tabla, *campos, *trabajo, *campo;
        QVariant valor;
        const char *llega;
    } casos[] = {
        {ImportaNombres, ZTemp(), "GRUPOST", grupost, "Grup", "MAXALUM", 123456789, "999999"},
        {ImportaNombres, ZTemp(), "GRUPOST", grupost, "Grup", "MAXALUM", -40, "0"},
        {ImportaNombres, ZTemp(), "AULAT", "ABREV:c10 NOMBRE:c80 EDIFICIO:c1 MAXALUM:f", "Aula", "MAXALUM",
         1e12, "999999"},
        {ImportaTablasV2001, imp, "GRUP", grup, "Grup", "MAXALUM", 2147483647, "999999"},
        {ImportaTablasV2001, imp, "AULA", aula, "Aula", "MAXALUM", -1e12, "0"},
        {ImportaTablasV2001, imp, "AULA", aula, "Aula", "MAXALUM", 30000, "30000"},
        {ImportaTablasV2001, imp, "PROF", prof, "Prof", "MAXHDIA", 1000000, "20"},
        {ImportaTablasV2001, imp, "PROF", prof, "Prof", "MINHDIA", 21, "20"},
        {ImportaTablasV2001, imp, "PROF", prof, "Prof", "MAXHDIA", -3, "0"},
    };
    // Each case builds two rows: X with the value out of range and Y with 7. MAXALUM is held to 0
    // to 999999 and the daily limits to 0 to 20.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.campo + " = " + c.valor.toString().toStdString());
        // Removed before and after, so one case's table is never read by the next import.
        plat::BorraTabla(c.carpeta, c.tabla);
        Tabla(c.carpeta, c.tabla, c.campos,
              {{{"ABREV", "X"}, {c.campo, c.valor}}, {{"ABREV", "Y"}, {c.campo, 7}}});
        EXPECT_NO_THROW(c.importa());
        // Only X is changed; Y's 7 shows the rows after it came in.
        EXPECT_EQ(Trabajo(c.trabajo, {"ABREV", c.campo}), QStringList({QString("X|") + c.llega, "Y|7"}));
        plat::BorraTabla(c.carpeta, c.tabla);
    }
}

TEST_F(Intercambio, AMissingRequiredFieldStopsWithTheTableAndFieldNamed)
{
    Tabla(ZTemp(), "PROFT", "ABREV:c10 NOMBRE:c80", {{{"ABREV", "P1"}}});
    try {
        ImportaNombres();
        // Reached only when no error was thrown.
        FAIL() << "no error";
    } catch (const plat::ErrorTabla &e) {
        // The error names the missing field.
        EXPECT_TRUE(e.Texto().contains("DEPART")) << e.Texto().toStdString();
    }
}

// What each source offers before anything is imported: the data tables
// missing or empty, and what its import could not read.
TEST_F(Intercambio, ASourceIsLookedAtBeforeItsImport)
{
    // Nothing in ZTEMP: every data table missing, nothing to import.
    ComprobacionFuente c = CompruebaFuente(0);
    EXPECT_EQ(c.sinDatos, QStringList({"AsigNomt", "GRUPOST", "proft", "AULAT", "ASIGT"}));
    // No data table has a row, so there is no data.
    EXPECT_FALSE(c.HayDatos());
    EXPECT_TRUE(c.faltas.empty());

    // The names only; the period texts are looked at only when there, and
    // then for what their import reads.
    Tabla(ZTemp(), "AsigNomt", "NOMBRE:c80 COD:c10 CODLARGO:c10", {{{"COD", "MAT"}}});
    Tabla(ZTemp(), "GRUPOST", "ABREV:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1", {});
    // DIASHORAST lacks HORADESDE, a field its import reads, while an empty DIASHORAST is not
    // listed among the tables without data.
    Tabla(ZTemp(), "DIASHORAST", "DIA:c1 TEXTODIA:c20 HORA:c2 MINUTOS:c9", {});
    c = CompruebaFuente(0);
    EXPECT_EQ(c.sinDatos, QStringList({"GRUPOST", "proft", "AULAT", "ASIGT"})) << "an empty table holds no data";
    EXPECT_TRUE(c.HayDatos());
    EXPECT_EQ(c.faltas, (std::vector<std::pair<QString, QString>>{{"DIASHORAST", "HORADESDE"}}));

    // The old format: its templates are there, empty; an entries table in
    // the working layout (AULA0 for AULA) can be read, one without its
    // sessions cannot.
    c = CompruebaFuente(1);
    // Source 1 is the Import folder, whose templates exist with no rows.
    EXPECT_FALSE(c.HayDatos());
    EXPECT_TRUE(c.faltas.empty());
    const QString imp = prog.Ruta("Import");
    ASSERT_TRUE(plat::BorraTabla(imp, "Asig"));
    // A capitalised file with the working layout of Asig: AULA0 stands in for AULA and SESI is
    // there, so nothing is missing.
    plat::CreaTabla(imp, "ASIG.DBF", DisposicionDe("Asig").campos);
    c = CompruebaFuente(1);
    EXPECT_TRUE(c.faltas.empty());
    ASSERT_TRUE(plat::BorraTabla(imp, "Asig"));
    Tabla(imp, "ASIG", "ASIG:c10 PROF:c10 GRUP:c10 NHORAS:c3 TIPO:c1 NCON:c3 SESICON:c28 EDIFICIO:c1 PREF:c80",
          {{{"ASIG", "MAT"}}});
    c = CompruebaFuente(1);
    // Both AULA and SESI are reported, yet the row makes the source hold data.
    EXPECT_EQ(c.faltas, (std::vector<std::pair<QString, QString>>{{"ASIG", "AULA"}, {"ASIG", "SESI"}}));
    EXPECT_TRUE(c.HayDatos());

    // The group organiser's types need the connections and the hours.
    QByteArray tipos = "TNC:c5 TNCG:c10";
    // TIPGRUP gets ASIG, CON and DIV 1 to 20 as text fields.
    for (const char *x : {"ASIG", "CON", "DIV"})
        for (int k = 1; k <= 20; ++k)
            tipos += QByteArray(" ") + x + QByteArray::number(k) + ":c10";
    Tabla(ZTemp(), "TIPGRUP", tipos.constData(), {{{"TNC", "T1"}}});
    Tabla(ZTemp(), "ASIGCURT", "NIVEL:c5 CURSO:c3 ASIG:c10", {});
    c = CompruebaFuente(2);
    // Source 2 reports a missing table with an empty field name, as CONEX here, and ASIGCURT for
    // lacking HORAS.
    EXPECT_EQ(c.faltas, (std::vector<std::pair<QString, QString>>{{"CONEX", ""}, {"ASIGCURT", "HORAS"}}));
}

// ------------------------------------------------------------------- export

class Exportacion : public Intercambio
{
protected:
    void SetUp() override
    {
        Intercambio::SetUp();
        Base();
        // The undetermined teacher and room rows exist in the working tables, so the export can be
        // seen leaving them out.
        ProfIndet = AulaIndet = 1;
        // Entry 0 gets an activity, read back in the ZTEMP session table.
        Pon(ListaAsig[0].ACTIV, "TUTORIA");
        LlenaTablasDatos();
        // Sessions: placed at 1:00 Monday, at the second half of the first
        // hour, unplaced, from a pool, in several rooms, reassigned.
        NHoras = 6;
        // Sets the ids of a stack slot directly, without looking at the entry.
        auto sesion = [](int s, int asig, int nom, int grup, int prof, int aula, int inicio,
                         int duracion) -> SesionRec & {
            SesionRec &r = Pila[s];
            r.Asig = asig;
            r.NomAsg = nom;
            r.Grup = grup;
            r.Prof = prof;
            r.Aula = aula;
            r.Inicio = inicio;
            r.Duracion = std::int8_t(duracion);
            if (UltimaSesion < s) UltimaSesion = s;
            return r;
        };
        sesion(0, 0, 0, 0, 0, 0, 0, 2);
        // With NHoras 6 a day holds 12 half hours: start 13 is day 2, second half of the first
        // hour, lasting 4 half hours.
        sesion(1, 1, 1, 0, 1, 0, 12 + 1, 4);
        sesion(2, 2, 0, 1, 0, 1, -1, 2);
        // Teacher IdVarios with chosen teacher 2, and no room.
        sesion(3, 3, 2, 1, IdVarios, IdVacio, 2, 2).ProfElegido = 2;
        // Room IdVarios with chosen room 2.
        sesion(4, 3, 2, 1, IdVarios, IdVarios, 4, 2).AulaElegida = 2;
        SesionRec &r = sesion(5, 4, 4, 2, 2, 2, 6, 2);
        // The reassignments point to P2, 1A and A2.
        r.ProfReasig = 1;
        r.GrupReasig = 0;
        r.AulaReasig = 1;
        // A session that belongs to no entry.
        sesion(6, IdVacio, 0, 0, 0, 0, 8, 2);
    }
};

TEST_F(Exportacion, TheExportFolderGetsTheWorkingTablesAndTheSessions)
{
    ASSERT_TRUE(QDir().mkpath(prog.Ruta("Export")));
    QFile otro(prog.Ruta("Export/otro.txt"));
    ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
    otro.write("queda");
    otro.close();
    QString error;
    ASSERT_TRUE(ExportaTablas(&error)) << error.toStdString();
    const QString exp = prog.Ruta("Export");
    // A file in Export that is no table stays.
    EXPECT_TRUE(QFile::exists(prog.Ruta("Export/otro.txt")));
    // The undetermined teacher and room are left out; the rest as in the
    // working tables.
    EXPECT_EQ(Filas(exp, "Prof", {"ABREV"}), QStringList({"P1", "P2", "P3"}));
    EXPECT_EQ(Filas(exp, "Aula", {"ABREV"}), QStringList({"A1", "A2", "LAB"}));
    EXPECT_EQ(Filas(exp, "NomAsg", {"ABREV"}), Trabajo("NomAsg", {"ABREV"}));
    EXPECT_EQ(Filas(exp, "Asig", {"ASIG", "GRUP"}), Trabajo("Asig", {"ASIG", "GRUP"}));
    // Rows follow the stack, and session 6, of no entry, is left out. Starts give day and hour: 0
    // is day 1 hour 1, 13 day 2 hour 1.5, 2 hour 2, 4 hour 3, 6 hour 4, an unplaced session day 0
    // hour 0. SESIONES is the duration in hours, 4 half hours giving 2. Chosen teacher and room
    // stand in for IdVarios, and the reassigned session shows P2, 1A and A2.
    EXPECT_EQ(Filas(exp, "Soluc",
                    {"ASIG", "PROF", "CODGRUPO", "TURNO", "NIVEL", "CURSO", "GRUPO", "AULA", "TAREA", "DIA",
                     "HORA", "SESIONES"}),
              QStringList({"MAT|P1|1A||ESO|1|A|A1||1|1|1", "LEN|P2|1A||ESO|1|A|A1||2|1.5|2",
                           "MAT|P1|1B||ESO|1|B|A2||0|0|1", "EF|P3|1B||ESO|1|B|||1|2|1",
                           "EF||1B||ESO|1|B|LAB||1|3|1", "FQ|P2|1A||ESO|1|A|A2||1|4|1"}));
    // The working tables are unchanged.
    EXPECT_EQ(Trabajo("Prof", {"ABREV"}).size(), 4);
    EXPECT_TRUE(Trabajo("Soluc", {"ASIG"}).isEmpty());
    // Every copy carries its production index, in step with its rows.
    for (const auto &[tabla, etiquetas] :
         std::vector<std::pair<const char *, const char *>>{{"NomAsg.dbf", "N,N2,ABREV,ABREV8,NOMBRE,POND,ACTIV"},
                                                            {"Prof.dbf", "N,NOMBRE,ABREV,DEPART"},
                                                            {"Grup.dbf", "N,ABREV,TNCG"},
                                                            {"Aula.dbf", "N,ABREV,NOMBRE,EDIFICIO"},
                                                            {"Asig.dbf", nullptr},
                                                            {"Soluc.dbf", "ASIG,PROF"}})
        EXPECT_EQ(otros_lectores::Mdx(QDir(exp).filePath(tabla), etiquetas).toStdString(), "") << tabla;
}

TEST_F(Exportacion, ZTempGetsTheMissingNamesTheSessionsWithTheirActivityAndThePeriods)
{
    // ZTEMP already holds MAT, with its full name.
    Tabla(ZTemp(), "AsigNomt", "NOMBRE:c80 COD:c10 CODLARGO:c10",
          {{{"NOMBRE", "Matemáticas I"}, {"COD", "MAT"}}});
    Tabla(ZTemp(), "PROFT", "ABREV:c10 NOMBRE:c80 DEPART:c40", {});
    Tabla(ZTemp(), "AULAT", "ABREV:c10 NOMBRE:c80 EDIFICIO:c1", {});
    // Exported twice, to show nothing is added a second time.
    for (int vez = 0; vez < 2; ++vez) {
        QString error;
        ASSERT_TRUE(ExportaTablasZTemp(&error)) << error.toStdString();
    }
    // Missing names added once, whatever the number of exports; "*" never.
    EXPECT_EQ(Filas(ZTemp(), "AsigNomt", {"NOMBRE", "COD"}),
              QStringList({"Matemáticas I|MAT", "|LEN", "|EF", "|TUT", "|FQ"}));
    EXPECT_EQ(Filas(ZTemp(), "proft", {"ABREV"}), QStringList({"P1", "P2", "P3"}));
    EXPECT_EQ(Filas(ZTemp(), "AULAT", {"ABREV"}), QStringList({"A1", "A2", "LAB"}));
    // No GRUPOST: nothing made.
    EXPECT_FALSE(plat::ExisteTabla(ZTemp(), "GRUPOST"));
    // The session row carries the entry's activity cut to four characters, "TUTO".
    EXPECT_EQ(Filas(ZTemp(), "SOLUC", {"ASIG", "PROF", "TAREA", "DIA", "HORA"}).value(0), "MAT|P1|TUTO|1|1");
    // Six sessions, as in the Export copy.
    EXPECT_EQ(Filas(ZTemp(), "SOLUC", {"ASIG"}).size(), 6);
    EXPECT_EQ(otros_lectores::Mdx(plat::RutaTabla(ZTemp(), "SOLUC"), "ASIG,PROF").toStdString(), "");
}

TEST_F(Exportacion, ThePeriodTextsAreWrittenIntoDiasHorast)
{
    Tabla(
        ZTemp(), "DiasHorast",
        "DIA:c1 TEXTODIA:c20 HORA:c2 TEXTOHOR:c20 HORADESDE:c5 HORAHASTA:c5 MINUTOS:c3 DIHO:c3",
        {{{"DIA", "1"}, {"HORA", "1"}, {"TEXTODIA", "x"}}, {{"DIA", "1"}, {"HORA", "1"}, {"TEXTODIA", "y"}}});
    NombresDias[0] = "Lunes";
    NombresDias[1] = "Martes";
    NDias = 2;
    NHoras = 2;
    for (int r = 0; r < 4; ++r) {
        HoraRec &h = TextosHoras[r];
        // Row starts: a time, half an hour later, midnight and a non-time.
        const std::string desde[] = {"8:00", "8:30", "00:00", "nada"};
        plat::CopiaAnsiCampo(h.HORADESDE, sizeof h.HORADESDE, desde[r]);
        // Row 0 lasts 60 minutes, the others 45.
        plat::CopiaAnsiCampo(h.MINUTOS, sizeof h.MINUTOS, std::string_view(r == 0 ? "60" : "45"));
    }
    plat::CopiaAnsiCampo(TextosHoras[0].TEXTOHOR, 21, std::string_view("Primera"));
    MediasHoras = 0;
    ASSERT_TRUE(ExportaTablasZTemp());
    // Both rows of day 1, period 1 edited; the others appended (period 2 is
    // row 2, whose start is midnight: no end time).
    EXPECT_EQ(
        Filas(ZTemp(), "DiasHorast",
              {"DIA", "HORA", "DIHO", "TEXTODIA", "TEXTOHOR", "HORADESDE", "HORAHASTA", "MINUTOS"}),
        QStringList({"1|1||Lunes|Primera|08:00|09:00|60", "1|1||Lunes|Primera|08:00|09:00|60",
                     "1|2|12|Lunes||00:00||45", "2|1|21|Martes||8:00|09:00|60", "2|2|22|Martes||00:00||45"}));

    // With half hours every row of the day is a period.
    plat::BorraTabla(ZTemp(), "DiasHorast");
    Tabla(ZTemp(), "DiasHorast", "DIA:s TEXTODIA:c20 HORA:s HORADESDE:c5 HORAHASTA:c5 MINUTOS:c3 DIHO:c3",
          {});
    MediasHoras = 1;
    NDias = 1;
    ASSERT_TRUE(ExportaTablasZTemp());
    // Every row is a period: 8:00 plus 60 gives 09:00, 8:30 plus 45 gives 09:15, and midnight and
    // "nada" give no end.
    EXPECT_EQ(Filas(ZTemp(), "DiasHorast", {"DIA", "HORA", "HORADESDE", "HORAHASTA"}),
              QStringList({"1|1|8:00|09:00", "1|2|8:30|09:15", "1|3|00:00|", "1|4|nada|"}));
}

// The copies of the export standing as each of the look-alikes in the
// Export and ZTEMP folders, or as a file made read-only: a file this user
// may write is replaced (another user's keeps its owner, group and mode);
// anything else stays as it was and the export stops naming it.
TEST_F(Exportacion, TheExportReplacesOnlyCopiesThisUserMayWrite)
{
    // Prueba decides whether a case runs here; the macro at the end reports those that did not.
    FilasSinProbar filas;
    // One path in each export folder, with the export that writes it.
    const std::pair<const char *, std::function<bool(QString *)>> caminos[] = {
        {"Export/prof.dbf", [](QString *e) { return ExportaTablas(e); }},
        {"ZTEMP/SOLUC.DBF", [](QString *e) { return ExportaTablasZTemp(e); }},
    };
    for (const auto &[nombre, exporta] : caminos)
        for (const Ocupante clase : kOcupantes) {
            const QFileInfo fi(prog.Ruta(QLatin1String(nombre)));
            ASSERT_TRUE(QDir().mkpath(fi.path()));
            const NombreOcupado o(fi.path(), fi.fileName(), clase);
            if (!filas.Prueba(o)) continue;
            SCOPED_TRACE(o.Que());
            QString error;
            // The export succeeds exactly when the occupant may be written.
            EXPECT_EQ(exporta(&error), o.SeEscribe()) << error.toStdString();
            if (!o.EsPropio()) {
                if (o.SeEscribe()) {
                    EXPECT_TRUE(o.DuenoYModoIntactos());
                } else {
                    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(o.Ruta()))) << error.toStdString();
                    EXPECT_TRUE(o.Intacto());
                }
                // The occupant may be a file or a folder, so both removals are tried.
                ASSERT_TRUE(QFile::remove(o.Ruta()) || QDir().rmdir(o.Ruta()));
                continue;
            }
            // Made read-only, the copy is refused as a save is, and stays.
            ASSERT_TRUE(QFile::setPermissions(o.Ruta(), QFile::ReadOwner));
            QByteArray antes;
            ASSERT_TRUE(plat::LeeArchivo(o.Ruta(), antes));
            EXPECT_FALSE(exporta(&error));
            // The error carries the read-only message, as a refused save does.
            EXPECT_TRUE(error.contains(plat::TextoError(plat::Ajeno::SoloLectura))) << error.toStdString();
            QByteArray despues;
            ASSERT_TRUE(plat::LeeArchivo(o.Ruta(), despues));
            EXPECT_EQ(despues, antes);
            ASSERT_TRUE(QFile::remove(o.Ruta()));
        }
    SALTA_FILAS_SIN_PROBAR(filas);
}

TEST(HoraHasta, StartPlusMinutesAsHoursAndMinutes)
{
    // Times come back with two-digit hours and minutes.
    EXPECT_EQ(HoraHasta("8:00", "60"), "09:00");
    EXPECT_EQ(HoraHasta("08:30", "45"), "09:15");
    // Past midnight the hour wraps: 23:30 plus 60 gives 00:30.
    EXPECT_EQ(HoraHasta("23:30", "60"), "00:30");
    // A start of 00:00 counts as no time, as texts that are not numbers do: the end is empty.
    EXPECT_EQ(HoraHasta("00:00", "60"), "");
    EXPECT_EQ(HoraHasta("mañana", "60"), "");
    EXPECT_EQ(HoraHasta("8:00", "sesenta"), "");
    // Minutes "55,5" count as 55.
    EXPECT_EQ(HoraHasta("8:00", "55,5"), "08:55");
}

} // namespace
