/*
 * Tests the data checks that write rows to the errors table: CompruebaNomAsg for subject names,
 * CompruebaProfGrupAula for teachers, groups and rooms, CompruebaAsig for subject entries, and
 * CompruebaAsigProf for teacher pools, plus CompletaAsigProf. A typical case rebuilds the model
 * with BorraDatos and Base, applies one change, and writes the tables with Tablas. It then runs a
 * check and compares the rows written against the expected ones; each row holds text, table,
 * 0-based line and item. Flags such as HayErrores, HayErroresAsig and MediasHoras are checked too.
 * VentanaEspia stands in for the data-entry window and records which window calls a check makes.
 */
#include "core/error.h"
#include "core/horas.h"
#include "core/textos.h"
#include "core/ventana_datos.h"
#include "support/conjunto_datos.h"

#include <functional>
#include <gtest/gtest.h>
#include <QFile>
#include <random>

namespace {

// A data-entry window that records what the checks asked of it.
struct VentanaEspia : VentanaDatos
{
    // The table TablaActual hands to the checks; a test points it at the grid it pretends is on
    // screen, and entry lines follow that choice.
    plat::Tabla *actual = nullptr;
    // Names of the overridden window methods, in the order the checks called them.
    QStringList llamadas;
    plat::Tabla *TablaActual() override { return actual; }
    void MuestraFiltroAsig() override { llamadas << "MuestraFiltroAsig"; }
    void VaciaCombosFiltro() override { llamadas << "VaciaCombosFiltro"; }
    void QuitaFiltroDialogo() override { llamadas << "QuitaFiltroDialogo"; }
    void RenumeraN() override { llamadas << "RenumeraN"; }
    void MuestraTabAsigProf() override { llamadas << "MuestraTabAsigProf"; }
};

// Adds Tablas, which tests call after changing the model so that the tables match it when a check
// runs.
class Validacion : public ConjuntoDatos
{
protected:
    // The tables written from the model, the subject entries shown in slot
    // order, the errors table emptied.
    void Tablas()
    {
        LlenaTablasDatos();
        // Slot order, so that an entry's line equals its slot unless a test sets another index.
        modulo->TablaAsig.SetIndexName("N");
        // Each test starts with no earlier rows, so the rows compared are only those of the checks
        // it runs.
        VaciaErrores();
    }
};

// ---------------------------------------------------------------- subject names

TEST_F(Validacion, SubjectNameRules)
{
    // A case names itself for SCOPED_TRACE, changes the base data, and lists the rows expected
    // under the subject-names table.
    struct Caso
    {
        const char *nombre;
        std::function<void()> cambia;
        std::vector<LineaError> filas;
    };
    // Fila takes text, table, line and item. The line is 0-based and printed plus one in the text;
    // the item is the column, 0 for the abbreviation and 2 for the weighting here. Accepted
    // weightings run from 1 to 5, so 0 and 6 each give one row.
    const std::vector<Caso> casos = {
        {"valid", [] {}, {}},
        {"letter case makes another abbreviation", [] { Nombre(1, "mat"); }, {}},
        {"a repeated abbreviation marks both",
         [] { Nombre(3, "MAT"); },
         {Fila("Abreviatura repetida en nº 1", "NOMASG", 0, 0),
          Fila("Abreviatura repetida en nº 4", "NOMASG", 3, 0)}},
        {"weighting 0 in the third row",
         [] { ListaNomAsg[2].POND = 0; },
         {Fila("Ponderación errónea en línea nº 3 (entre 1 y 5)", "NOMASG", 2, 2)}},
        {"weighting 6",
         [] { ListaNomAsg[4].POND = 6; },
         {Fila("Ponderación errónea en línea nº 5 (entre 1 y 5)", "NOMASG", 4, 2)}},
        {"no abbreviation",
         [] { ListaNomAsg[1].ABREV[0] = '\0'; },
         {Fila("Sin abreviatura en línea nº 2", "NOMASG", 1, 0)}},
        // The first is compared while the second still has its blanks.
        {"trailing blanks go as each name is checked",
         [] { Nombre(1, "MAT  "); },
         {Fila("Abreviatura repetida en nº 2", "NOMASG", 1, 0)}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case starts again from the base data, so a change made by one case never reaches
        // the next.
        BorraDatos();
        Base();
        c.cambia();
        Tablas();
        CompruebaNomAsg();
        EXPECT_EQ(Filas(kTablaNomAsg), c.filas);
        // With the errors emptied by Tablas, HayErrores is 1 exactly when the check wrote rows.
        EXPECT_EQ(HayErrores, c.filas.empty() ? 0 : 1);
        // Even a check that finds nothing writes its heading first, with line and item -1.
        EXPECT_EQ(LeeErrores().front(), Fila("EN NOMBRES DE ASIGNATURAS", "NOMASG", -1, -1));
    }
    // The last case left "MAT  " in slot 1; the check stripped the blanks in the model itself, not
    // only in its comparison.
    EXPECT_STREQ(ListaNomAsg[1].ABREV, "MAT"); // trimmed in place
}

// ---------------------------------------------------------------- teachers, groups, rooms

TEST_F(Validacion, TeacherGroupAndRoomRules)
{
    // tipo is the kind passed to CompruebaProfGrupAula. The cases spell it "Prof", "Aula" and
    // "AULA", and all are checked, so the kind is matched regardless of letter case.
    struct Caso
    {
        const char *nombre;
        const char *tipo;
        std::function<void()> cambia;
        std::vector<LineaError> filas;
    };
    const std::vector<Caso> casos = {
        {"valid teachers", "Prof", [] {}, {}},
        {"a wrong code in the third slot of a teacher's grid",
         "Prof",
         [] { ListaProf[1].CUAD[2] = 'q'; },
         {Fila("Carácter incorrecto en el cuadro horario Nº 2", "PROFES", 1, -1)}},
        {"a teacher's grid takes no room capacity",
         "Prof",
         [] {
             ListaProf[0].CUAD[0] = '5';
             ListaProf[0].CUAD[1] = 'x';
         },
         {Fila("Carácter incorrecto en el cuadro horario Nº 1", "PROFES", 0, -1)}},
        {"codes past the week in use are not looked at", "Prof", [] { ListaProf[0].CUAD[60] = 'q'; }, {}},
        {"a room's grid may hold capacities",
         "Aula",
         [] {
             // A room's grid accepts '5' and '0' in these cells, whereas the teacher case above
             // gets a row for its changed cells.
             ListaAula[2].CUAD[0] = '5';
             ListaAula[2].CUAD[1] = '0';
         },
         {}},
        {"two wrong codes, two rows",
         "Aula",
         [] {
             ListaAula[2].CUAD[0] = 'q';
             ListaAula[2].CUAD[7] = 'Q';
         },
         {Fila("Carácter incorrecto en el cuadro horario Nº 3", "AULAS", 2, -1),
          Fila("Carácter incorrecto en el cuadro horario Nº 3", "AULAS", 2, -1)}},
        {"the abbreviation '*' is reserved",
         "Prof",
         [] { Prof(2, "*"); },
         {Fila("Abreviatura repetida en nº 3", "PROFES", 2, -1)}},
        {"a repeated abbreviation",
         "Aula",
         [] { Aula(1, "A1"); },
         {Fila("Abreviatura repetida en nº 1", "AULAS", 0, -1),
          Fila("Abreviatura repetida en nº 2", "AULAS", 1, -1)}},
        {"no abbreviation",
         "Prof",
         [] { ListaProf[1].ABREV[0] = '\0'; },
         {Fila("Nº 2 sin abreviatura", "PROFES", 1, -1)}},
        {"a group without level, course and letter",
         "Grup",
         [] { Grup(1, "1B", "", "", ""); },
         {Fila("Grupo nº 2 sin nivel", "GRUPOS", 1, -1), Fila("Grupo nº 2 sin curso", "GRUPOS", 1, -1),
          Fila("Grupo nº 2 sin grupo", "GRUPOS", 1, -1)}},
        {"with undetermined teachers their table starts with the row '*'",
         "Prof",
         [] {
             ProfIndet = 1;
             ListaProf[0].ABREV[0] = '\0';
         },
         {Fila("Nº 2 sin abreviatura", "PROFES", 1, -1)}},
        {"groups are never shifted",
         "Grup",
         [] {
             ProfIndet = AulaIndet = 1;
             Grup(0, "1A", "", "1", "A");
         },
         {Fila("Grupo nº 1 sin nivel", "GRUPOS", 0, -1)}},
        {"rooms are shifted by their own row '*'",
         "AULA",
         [] {
             AulaIndet = 1;
             ListaAula[0].CUAD[0] = 'q';
         },
         {Fila("Carácter incorrecto en el cuadro horario Nº 2", "AULAS", 1, -1)}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        BorraDatos();
        // Some cases raise these flags, so each case sets them back to 0 before building its data.
        ProfIndet = AulaIndet = 0;
        Base();
        c.cambia();
        Tablas();
        // Here, with the errors table emptied by Tablas, the result is 1 exactly when the case
        // expects rows.
        EXPECT_EQ(CompruebaProfGrupAula(c.tipo, -1), c.filas.empty() ? 0 : 1);
        EXPECT_EQ(Errores(), c.filas);
    }
    EXPECT_EQ(ListaAula[2].CUAD[0], '.'); // a wrong code is mended
    EXPECT_EQ(ListaAula[2].CUAD[7], '.');
}

TEST_F(Validacion, OneRecordIsCheckedAloneAndEmptyTablesNotAtAll)
{
    Base();
    // Group 5 lacks its letter and group 3 its level; only group 5 is checked next, so only its
    // fault is written.
    Grup(5, "3A", "ESO", "3", "");
    Grup(3, "2B", "", "2", "B");
    Tablas();
    // A row from another table before the check: the single-record checks add after it, and the
    // flag stays raised.
    AnadeError("an earlier finding", kTablaAsig, 0, 0);
    EXPECT_EQ(CompruebaProfGrupAula("Grup", 5), 1);
    EXPECT_EQ(CompruebaProfGrupAula("grup", 0), 0); // no error in slot 0, whatever came before
    EXPECT_EQ(HayErrores, 1);                       // the earlier rows still count
    std::vector<LineaError> filas = LeeErrores();
    // The earlier row; heading and fault of group 5; then the heading the check of slot 0 still
    // writes though it finds nothing: four rows.
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(filas[1], Fila("EN GRUPOS:", "GRUPOS", -1, -1));          // a table keeps no trailing blank
    EXPECT_EQ(filas[2], Fila("Grupo nº 5 sin grupo", "GRUPOS", 4, -1)); // slot 3 precedes it in the grid
    EXPECT_EQ(filas[3], Fila("EN GRUPOS:", "GRUPOS", -1, -1));

    EXPECT_EQ(CompruebaProfGrupAula("Departamento", -1), 1); // no such kind: nothing checked
    // The teachers' table is emptied on disk while ListaProf keeps its records. The blank
    // abbreviation planted next gives no row, so the check is skipped by the table's row count,
    // not by the model's.
    modulo->TablaProf.Close();
    modulo->VaciaTabla(modulo->TablaProf);
    modulo->TablaProf.Open();
    ListaProf[0].ABREV[0] = '\0';
    EXPECT_EQ(CompruebaProfGrupAula("Prof", -1), 0); // an empty table: not even the heading
    EXPECT_EQ(LeeErrores().size(), 4u);
}

// ---------------------------------------------------------------- the frame

TEST_F(Validacion, NothingIsCheckedWhileEventsAreOff)
{
    Base();
    ListaNomAsg[0].POND = 0;
    ListaProf[0].CUAD[0] = 'q';
    Entrada(4, "XX", "2A", "P3", "LAB", "3", "21");
    ListaAsigProf[0].ASIG[0] = '\0';
    Tablas();
    // With EventosDatos at 0, every check returns at once. None of the planted faults (weighting,
    // grid code, unknown entry names, pool without subject) gives a row, the wrong grid code is
    // not mended, and Comprobando stays 0.
    EventosDatos = 0;
    CompruebaNomAsg();
    EXPECT_EQ(CompruebaProfGrupAula("Prof", -1), 0);
    CompruebaAsig();
    CompruebaAsigProf();
    EXPECT_TRUE(LeeErrores().empty());
    EXPECT_EQ(ListaProf[0].CUAD[0], 'q');
    EXPECT_EQ(modulo->Comprobando, 0);
}

TEST_F(Validacion, ErrorsOfOneCheckStayWhenTheNextFindsNone)
{
    Base();
    ListaNomAsg[0].POND = 0;
    Tablas();
    CompruebaNomAsg();
    EXPECT_EQ(HayErrores, 1);
    // A later check with nothing to report leaves HayErrores as the first check set it; only
    // VaciaErrores brings it back to 0.
    EXPECT_EQ(CompruebaProfGrupAula("Prof", -1), 0);
    CompruebaAsig();
    CompruebaAsigProf();
    EXPECT_EQ(HayErrores, 1);
    VaciaErrores();
    EXPECT_EQ(HayErrores, 0);
    CompruebaNomAsg();
    EXPECT_EQ(HayErrores, 1);
}

TEST_F(Validacion, LanguageTextsWithMorePlaceholdersFallBackToTheDefault)
{
    QFile f(prog.Ruta("Castellano.IDI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SErrPond here has more placeholders than its default, so the default text is used. The other
    // texts are taken as written. SErrAbrevRep is padded well past the errors table's text field
    // so that the cut can be tested.
    f.write(
        "[Otros]\nSErrPond=Peso %d malo en %d\nSErrSinNomAsig=Fila %d sin abreviatura\nSErrAsig=EN "
        "ENTRADAS\nSNoSufProfes=Faltan profesores en la fila %d para la conexion\nSErrAbrevRep=Repetida en "
        "%d: " +
        QByteArray(120, 'x') + "\n");
    f.close();
    AbreArchivoIdioma(prog.Ruta("Castellano.IDI"));
    Base();
    ListaNomAsg[0].POND = 0;
    ListaNomAsg[3].ABREV[0] = '\0';
    // The pool gets P3 for 3 groups in column 0, and entries 5 and 6 below draw on its teacher
    // '*'.
    PoolProf(ListaAsigProf[0], 0, "P3", 3);
    Entrada(4, "XX", "2A", "P3", "LAB", "3", "21");
    // Two EF entries with teacher '*' share connection 7 with connected sessions '2', which fires
    // the pool rule for connections. Its translated text has one %d for the line, and the
    // connection number and a period follow it: "... conexion 7.".
    Entrada(5, "EF", "1A", "*", "", "2", "2").NCON = 7;
    Pon(ListaAsig[5].SESICON, "2");
    Entrada(6, "EF", "1B", "*", "", "2", "2").NCON = 7;
    Pon(ListaAsig[6].SESICON, "2");
    Tablas();
    CompruebaNomAsg();
    CompruebaAsig();
    CompruebaAsigProf();
    CierraArchivoIdioma();
    EXPECT_EQ(
        Filas(kTablaNomAsg),
        (std::vector<LineaError>{Fila("Ponderación errónea en línea nº 1 (entre 1 y 5)", "NOMASG", 0, 2),
                                 Fila("Fila 4 sin abreviatura", "NOMASG", 3, 0)}));
    // The heading of the language file still tells the heading from errors.
    EXPECT_EQ(LeeErrores()[3], Fila("EN ENTRADAS", "ASIG", -1, -1));
    EXPECT_EQ(Filas(kTablaAsig),
              (std::vector<LineaError>{Fila("Asignatura desconocida en línea nº 5", "ASIG", 4, 0)}));
    // The entry check raises its own flag as well as the general one.
    EXPECT_EQ(HayErroresAsig, 1);
    // Rule 8 of the pools formats the line only where the text asks for it.
    EXPECT_EQ(Filas(kTablaAsigProf),
              (std::vector<LineaError>{
                  Fila("Faltan profesores en la fila 1 para la conexion 7.", "ASIGPROF", 0, 0)}));

    // A text longer than the table's field keeps its first 100 characters.
    AbreArchivoIdioma(prog.Ruta("Castellano.IDI"));
    // Slot 4 now repeats slot 0's abbreviation, so the duplicate rule writes rows with the padded
    // SErrAbrevRep text.
    Nombre(4, "MAT");
    VaciaErrores();
    CompruebaNomAsg();
    CierraArchivoIdioma();
    const std::vector<LineaError> repetidas = Filas(kTablaNomAsg);
    ASSERT_EQ(repetidas.size(), 4u);
    // "Repetida en 1: " is 15 characters, and 85 x's bring the text to the field's limit of 100.
    EXPECT_EQ(repetidas[0].TEXTO, "Repetida en 1: " + QString(85, 'x'));
}

// ---------------------------------------------------------------- subject entries

struct CasoEntrada
{
    const char *nombre;
    std::function<void(AsigRec &)> cambia;
    std::vector<LineaError> filas; // rows of the fifth row of the grid
};

class ReglasEntrada : public Validacion
{
protected:
    void Prueba(const std::vector<CasoEntrada> &casos)
    {
        for (const CasoEntrada &c : casos) {
            SCOPED_TRACE(c.nombre);
            BorraDatos();
            // MediasHoras changes how hours are counted: the reference test below divides a
            // level's hours by 2 minus it. So each case starts it at 0.
            MediasHoras = 0;
            Base();
            // A second pool, FQ in ESO 2 with P3 for one group, so that an entry of FQ with
            // teacher '*' has a pool to draw on.
            PoolProf(Pool(1, "FQ", "ESO", "2"), 0, "P3", 1);
            c.cambia(ListaAsig[4]);
            Tablas();
            CompruebaAsig();
            EXPECT_EQ(Filas(kTablaAsig), c.filas);
            EXPECT_EQ(HayErroresAsig, c.filas.empty() ? 0 : 1);
        }
    }
    // Gives the entry an ordinary connection number and its connected sessions.
    static void Conex(AsigRec &e, int ncon, const char *sesicon)
    {
        e.NCON = std::int16_t(ncon);
        Pon(e.SESICON, sesicon);
    }
    // Puts the entry in flexible connection nconflex at level nivel. It also sets that
    // connection's columns, 60 unless given, which cap the hours a level may take.
    static void Flex(AsigRec &e, int nconflex, int nivel, const char *sesicon, int columnas = 60)
    {
        e.NCONFLEX = std::int16_t(nconflex);
        e.NIVELCON = std::int16_t(nivel);
        Pon(e.SESICON, sesicon);
        ListaConex[nconflex].Columnas = columnas;
    }
    static LineaError F(const char *texto, int item) { return Fila(texto, "ASIG", 4, item); }
};

TEST_F(ReglasEntrada, NamesOfTheEntry)
{
    // Items seen here: 0 for subject and activity, 1 for an unknown group, 2 for group and teacher
    // faults, 3 for rooms, and 8 for the pool rule. A room pattern is accepted when some room
    // matches it.
    Prueba({
        {"valid", [](AsigRec &) {}, {}},
        {"unknown subject",
         [](AsigRec &e) { Pon(e.ASIG, "XX"); },
         {F("Asignatura desconocida en línea nº 5", 0)}},
        {"no subject", [](AsigRec &e) { Pon(e.ASIG, ""); }, {F("Asignatura desconocida en línea nº 5", 0)}},
        {"an activity that is one", [](AsigRec &e) { Pon(e.ACTIV, "TUT"); }, {}},
        {"a subject that is no activity",
         [](AsigRec &e) { Pon(e.ACTIV, "MAT"); },
         {F("Actividad desconocida en línea nº 5", 0)}},
        {"unknown group", [](AsigRec &e) { Pon(e.GRUP, "9Z"); }, {F("Grupo desconocido en línea nº 5", 1)}},
        {"a group pattern",
         [](AsigRec &e) { Pon(e.GRUP, "1*"); },
         {F("Grupo indeterminado (prohibido 'G*' p.ej.) en línea nº 5", 2)}},
        {"unknown teacher",
         [](AsigRec &e) { Pon(e.PROF, "PX"); },
         {F("Profesor desconocido en línea nº 5", 2)}},
        {"a teacher pattern",
         [](AsigRec &e) { Pon(e.PROF, "P*"); },
         {F("Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº 5", 2)}},
        {"a pool teacher without group",
         [](AsigRec &e) {
             Pon(e.PROF, "*");
             Pon(e.GRUP, "");
         },
         {F("Profesor indeterminado y sin grupo en línea nº 5", 2)}},
        {"a pool teacher with its pool", [](AsigRec &e) { Pon(e.PROF, "*"); }, {}},
        {"a pool teacher without pool",
         [](AsigRec &e) {
             // No pool is set up for MAT, unlike FQ, so teacher '*' has nothing to draw on.
             Pon(e.PROF, "*");
             Pon(e.ASIG, "MAT");
         },
         {F("Profesor '*' no definido en asig. de profesores en línea nº 5", 8)}},
        {"two unknown rooms, one row each",
         [](AsigRec &e) {
             // Unknown rooms in two of the five room places give a row each, both at item 3.
             Pon(e.AULA[0], "ZZ");
             Pon(e.AULA[2], "YY");
         },
         {F("Aula desconocida en línea nº 5", 3), F("Aula desconocida en línea nº 5", 3)}},
        {"a room pattern that matches", [](AsigRec &e) { Pon(e.AULA[0], "LA*"); }, {}},
    });
}

TEST_F(ReglasEntrada, HoursSessionsAndType)
{
    // Item 4 marks faults in the hours and in half hours, item 5 session totals and the session
    // count, and item 6 the type; the type accepts only blank, 'G' or 'B'.
    Prueba({
        {"no hours",
         [](AsigRec &e) {
             Pon(e.NHORAS, "0");
             Pon(e.SESI, "");
         },
         {F("Nº de horas incorrecto en línea nº 5", 4)}},
        {"more hours than the week",
         [](AsigRec &e) { Pon(e.NHORAS, "31"); },
         {F("Nº de horas incorrecto en línea nº 5", 4),
          F("Total de sesiones diferente de nº de horas. Línea nº 5", 5)}},
        {"a half hour first",
         [](AsigRec &e) {
             // A '½' must follow a digit, so a session string may not open with one; two in a row
             // give a single row.
             Pon(e.NHORAS, "2½");
             Pon(e.SESI, "½2");
         },
         {F("En sesiones. Antes del '½' debe haber un número (0,1,2..)", 4)}},
        {"two half hours in a row, one row",
         [](AsigRec &e) { Pon(e.SESI, "2½½"); },
         {F("En sesiones. Antes del '½' debe haber un número (0,1,2..)", 4)}},
        {"half hours that add up",
         [](AsigRec &e) {
             // Sessions 2½ and 1 add up to 3½, matching NHORAS, so no row.
             Pon(e.NHORAS, "3½");
             Pon(e.SESI, "2½1");
         },
         {}},
        {"sessions that do not add up",
         [](AsigRec &e) { Pon(e.SESI, "22"); },
         {F("Total de sesiones diferente de nº de horas. Línea nº 5", 5)}},
        {"fourteen sessions",
         [](AsigRec &e) {
             // Fourteen one-hour sessions is the most allowed; the case after it, with fifteen,
             // gets a row.
             Pon(e.NHORAS, "14");
             Pon(e.SESI, "11111111111111");
         },
         {}},
        {"fifteen sessions",
         [](AsigRec &e) {
             Pon(e.NHORAS, "15");
             Pon(e.SESI, "111111111111111");
         },
         {F("Demasiadas sesiones (más de 14) en línea nº 5", 5)}},
        {"type G", [](AsigRec &e) { e.TIPO = 'G'; }, {}},
        {"type B", [](AsigRec &e) { e.TIPO = 'B'; }, {}},
        {"type X",
         [](AsigRec &e) { e.TIPO = 'X'; },
         {F("Tipo incorrecto (' ' o 'G' o 'B') en línea nº 5", 6)}},
    });
}

TEST_F(ReglasEntrada, ConnectionsOfOneEntry)
{
    // Connection numbers must lie in 1..999 and levels in 0..20. Connection faults are at item 8,
    // except the pool-teacher total (item 5) and bracket faults (item 2).
    Prueba({
        {"an ordinary connection", [](AsigRec &e) { Conex(e, 3, "2"); }, {}},
        {"connection 1000",
         [](AsigRec &e) { Conex(e, 1000, "2"); },
         {F("Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº 5", 8)}},
        {"flexible connection 0",
         [](AsigRec &e) { Flex(e, 0, 1, "2"); },
         {F("Nº de conexión flexible incorrecto (nº con<1 o nº con>999) en línea nº 5", 8)}},
        {"level 0 and 20 are levels", [](AsigRec &e) { Flex(e, 5, 20, "2"); }, {}},
        {"level 0", [](AsigRec &e) { Flex(e, 5, 0, "2"); }, {}},
        {"level 21, no flexible connection",
         [](AsigRec &e) { e.NIVELCON = 21; },
         {F("Nivel de conexión incorrecto (nivel<0 o nivel>20) en línea nº 5", 8),
          F("Hay nivel de conexión sin nº de conexión flexible en línea nº 5", 8)}},
        {"flexible without level",
         [](AsigRec &e) { Flex(e, 5, IdVacio, "2"); },
         {F("Nº de conexión flexible sin nivel en línea nº 5", 8)}},
        {"dots in a flexible connection",
         [](AsigRec &e) { Flex(e, 5, 1, "2."); },
         {F("No se puede poner puntos en conexión flexible - línea nº 5", 8)}},
        {"a level's hours past the connection's columns",
         [](AsigRec &e) {
             // The same entry, 2½ hours in sessions 1½ and 1 at level 1 of flexible connection 5:
             // two columns are too few, three are enough.
             Pon(e.NHORAS, "2½");
             Pon(e.SESI, "1½1");
             Flex(e, 5, 1, "1½(1)", 2);
         },
         {F("Demasiadas horas en el nivel 1 de la conexión flexible 5 en línea nº 5", 8)}},
        {"a level's hours within them",
         [](AsigRec &e) {
             Pon(e.NHORAS, "2½");
             Pon(e.SESI, "1½1");
             Flex(e, 5, 1, "1½(1)", 3);
         },
         {}},
        {"a pool teacher in a flexible connection",
         [](AsigRec &e) {
             Pon(e.PROF, "*");
             Flex(e, 5, 1, "21");
         },
         {F("Profesor indeterminado usado en conexión flexible en línea nº 5", 8)}},
        {"two rooms in a flexible connection",
         [](AsigRec &e) {
             // A second room place makes the room an alternative, which a flexible connection
             // refuses just as it refuses a room pattern.
             Pon(e.AULA[1], "A2");
             Flex(e, 5, 1, "2");
         },
         {F("Aula indeterminada o alternativa usada en Conexión Flexible en línea nº 5.", 8)}},
        {"a room pattern in a flexible connection",
         [](AsigRec &e) {
             Pon(e.AULA[0], "LA*");
             Flex(e, 5, 1, "2");
         },
         {F("Aula indeterminada o alternativa usada en Conexión Flexible en línea nº 5.", 8)}},
        {"a connection without connected sessions",
         [](AsigRec &e) { e.NCON = 3; },
         {F("Hay nº de conexión y no hay sesiones conectadas en línea nº 5", 8)}},
        {"connected sessions without connection",
         [](AsigRec &e) { Pon(e.SESICON, "2"); },
         {F("Hay sesiones conectadas y no hay nº de conexión en línea nº 5", 8)}},
        {"a pool teacher's connected sessions must make the hours",
         [](AsigRec &e) {
             // With teacher '*', the connected sessions must add up to the hours; '2' alone
             // differs from them, so the total row appears at item 5.
             Pon(e.PROF, "*");
             Conex(e, 3, "2");
         },
         {F("Total de sesiones conectadas diferente de nº de horas (y profesor *). Línea nº 5", 5)}},
        {"a missing closing bracket",
         [](AsigRec &e) { Conex(e, 3, "(2"); },
         {F("Falta cierre de paréntesis en línea nº 5", 2)}},
        {"empty brackets", [](AsigRec &e) { Conex(e, 3, "()2"); }, {F("Paréntesis vacío en línea nº 5", 2)}},
    });
}

TEST_F(ReglasEntrada, ConnectedSessionsMatchSessions)
{
    // Connected sessions must be drawn from the entry's sessions. (22) against 222, and 2½ against
    // 2½1, fit. A length not among them, more than there are, a half without its paired digit, or
    // only dots, give a row at item 8.
    Prueba({
        {"(22) against 222",
         [](AsigRec &e) {
             Pon(e.NHORAS, "6");
             Pon(e.SESI, "222");
             Conex(e, 3, "(22)");
         },
         {}},
        {"a half hour matched with its digit",
         [](AsigRec &e) {
             Pon(e.NHORAS, "3½");
             Pon(e.SESI, "2½1");
             Conex(e, 3, "2½");
         },
         {}},
        {"3 against 22",
         [](AsigRec &e) {
             Pon(e.NHORAS, "4");
             Pon(e.SESI, "22");
             Conex(e, 3, "3");
         },
         {F("Sesiones de conexión incorrectas en línea nº 5", 8)}},
        {"more connected sessions than sessions",
         [](AsigRec &e) { Conex(e, 3, "22"); },
         {F("Sesiones de conexión incorrectas en línea nº 5", 8)}},
        {"a half hour without its pair",
         [](AsigRec &e) { Conex(e, 3, "1½"); },
         {F("Sesiones de conexión incorrectas en línea nº 5", 8)}},
        {"dots only",
         [](AsigRec &e) { Conex(e, 3, ".."); },
         {F("Sesiones de conexión incorrectas en línea nº 5", 8)}},
    });
}

TEST_F(Validacion, EntriesThatShareConnections)
{
    Base();
    // Flexible connections 5 and 9 get 60 columns, so no level runs out of hours and every row
    // below comes from the sharing rules.
    ListaConex[5].Columnas = ListaConex[9].Columnas = 60;
    // Each entry is MAT for 2A, 4 hours in sessions 22; only the connection fields and connected
    // sessions differ.
    auto entrada = [](int i, int ncon, int flex, int nivel, const char *sesicon) {
        AsigRec &e = Entrada(i, "MAT", "2A", "P2", "A2", "4", "22");
        e.NCON = std::int16_t(ncon);
        e.NCONFLEX = std::int16_t(flex);
        e.NIVELCON = std::int16_t(nivel);
        Pon(e.SESICON, sesicon);
    };
    // Entries 5 and 6 share connection 7 at level 1 of flexible 5 but connect different sessions,
    // so each reports the shared level and the session mismatch.
    entrada(5, 7, 5, 1, "2");
    entrada(6, 7, 5, 1, "22");
    entrada(7, 7, IdVacio, IdVacio, "2"); // connection 7 also outside the flexible one
    entrada(8, 5, IdVacio, IdVacio, "2"); // connection 5 also used as an ordinary one
    // Entries 9 and 10 use 9 both as ordinary and as flexible number, at the same level.
    entrada(9, 9, 9, 2, "2");
    entrada(10, 9, 9, 2, "2");
    Tablas();
    CompruebaAsig();
    auto fila = [](int linea, const char *texto) { return Fila(texto, "ASIG", linea, 8); };
    // An entry's rows come together at its line, in the order the check applies its rules. The
    // "dentro y fuera" row appears twice for 5 and 6, because two rules match entry 7, which has
    // connection 7 and no flexible one. For 9 and 10, "usada como" appears twice, since 9 is both
    // an ordinary and a flexible number.
    const std::vector<LineaError> esperadas = {
        fila(5, "Dos asignaturas del mismo nivel conectadas en conexión flexible 5 en línea nº 6"),
        fila(5, "Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº 6"),
        fila(5, "Conex. normal 7 usada dentro y fuera de conex. flexible 5. Línea nº 6"),
        fila(5, "Conex. normal 7 usada dentro y fuera de conex. flexible 5. Línea nº 6"),
        fila(5, "Conexión 5 usada como conexión normal y como conexión flexible en línea nº 6"),
        fila(6, "Dos asignaturas del mismo nivel conectadas en conexión flexible 5 en línea nº 7"),
        fila(6, "Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº 7"),
        fila(6, "Conex. normal 7 usada dentro y fuera de conex. flexible 5. Línea nº 7"),
        fila(6, "Conex. normal 7 usada dentro y fuera de conex. flexible 5. Línea nº 7"),
        fila(6, "Conexión 5 usada como conexión normal y como conexión flexible en línea nº 7"),
        fila(9, "Igual nivel en la conexión 9 dentro de conexión flexible 9 en línea nº 10"),
        fila(9, "Conexión 9 usada como conexión normal y como conexión flexible en línea nº 10"),
        fila(9, "Dos asignaturas del mismo nivel conectadas en conexión flexible 9 en línea nº 10"),
        fila(9, "Conexión 9 usada como conexión normal y como conexión flexible en línea nº 10"),
        fila(10, "Igual nivel en la conexión 9 dentro de conexión flexible 9 en línea nº 11"),
        fila(10, "Conexión 9 usada como conexión normal y como conexión flexible en línea nº 11"),
        fila(10, "Dos asignaturas del mismo nivel conectadas en conexión flexible 9 en línea nº 11"),
        fila(10, "Conexión 9 usada como conexión normal y como conexión flexible en línea nº 11"),
    };
    EXPECT_EQ(Filas(kTablaAsig), esperadas);
}

// The rules that compare an entry with every other, written as loops over all
// entries, against the check on many random entries: the same rows in the
// same order. Trailing blanks go from each entry's connected sessions only as
// the check reaches it, so an entry compared with a later one sees its
// blanks still there.
TEST_F(Validacion, RulesAcrossEntriesGiveWhatLoopsOverAllEntriesGive)
{
    Base();
    NAsig = 0;
    // A fixed seed keeps the 400 entries the same on every run, so a failure repeats.
    std::mt19937 azar(7);
    // Picks one value of the list at random.
    auto de = [&](std::initializer_list<int> v) { return *(v.begin() + azar() % v.size()); };
    // Mostly one length, so that blanks decide whether two totals differ.
    const char *sesiones[] = {"2", "2", "2", "2", "2 ", "2  ", "2", "2", "2", "2", "2 ", "22", "1½(1)", ""};
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        AsigRec &e = Entrada(i, "MAT", "1A", "P1", "A1", "4", "22");
        // About one entry in ten is left free; both sides skip free entries when giving lines.
        if (azar() % 10 == 0) { // freed by a delete
            e.ID = IdVacio;
            continue;
        }
        e.NCON = std::int16_t(de({IdVacio, IdVacio, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        e.NCONFLEX = std::int16_t(de({IdVacio, IdVacio, 1, 2, 3, 4, 5, 6}));
        e.NIVELCON = std::int16_t(de({IdVacio, 1, 2, 3}));
        Pon(e.SESICON, sesiones[azar() % std::size(sesiones)]);
    }
    // Small column counts make the rule on a level's hours fire often.
    for (int k = 1; k <= 6; ++k)
        ListaConex[k].Columnas = de({2, 4, 8, 30});
    Tablas();
    MediasHoras = 0;

    // The reference, on a copy of the connected sessions.
    std::vector<std::string> sesicon(n);
    // Copied before the check runs, so the reference can trim each entry at the moment the check
    // reaches it.
    for (int i = 0; i < n; ++i)
        sesicon[i] = ListaAsig[i].SESICON;
    // Adds up the durations DuracionSesion gives for entry j's connected sessions, skipping
    // brackets and dots, until it returns 0.
    auto total = [&](int j) {
        int t = 0;
        for (int k = 0;; ++k) {
            const int item = DuracionSesion(sesicon[j].c_str(), k);
            if (item == 0) return t;
            if (item != '(' && item != ')' && item != '.') t += item;
        }
    };
    auto puesto = [](int v) { return v != IdVacio; };
    std::vector<LineaError> esperadas;
    // medias becomes 1 once an entry with a half hour has been passed; from then on u, the divisor
    // of the hours, is 1 instead of 2.
    int medias = 0, linea = -1; // free entries have no row
    for (int i = 0; i < n; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (e.ID == IdVacio) continue;
        ++linea;
        // This entry loses its blanks only now, so earlier entries are seen trimmed and later ones
        // still padded.
        while (!sesicon[i].empty() && sesicon[i].back() == ' ')
            sesicon[i].pop_back();
        const int u = 2 - medias;
        auto fila = [&](const QString &texto) { esperadas.push_back({texto, "ASIG", linea, 8}); };
        auto ambas = [&](int j) { return puesto(ListaAsig[j].NCON) && puesto(ListaAsig[j].NCONFLEX); };
        const AsigRec *o = nullptr;
        // The first other entry with the same level whose flexible and ordinary numbers both equal
        // this entry's; the row reports that entry's numbers.
        for (int j = 0; j < n && puesto(e.NCONFLEX) && !o; ++j) {
            const AsigRec &x = ListaAsig[j];
            if (j != i && ambas(j) && x.NCONFLEX == e.NCON && x.NCONFLEX == e.NCONFLEX && x.NCON == e.NCON &&
                x.NIVELCON == e.NIVELCON)
                o = &x;
        }
        if (o)
            fila(QString("Igual nivel en la conexión %1 dentro de conexión flexible %2 en línea nº %3")
                     .arg(o->NCON)
                     .arg(o->NCONFLEX)
                     .arg(linea + 1));
        // The level's hours count entries up to and including this one. So the row appears from
        // the entry that takes the level past its columns, and on every later one. For example, 8
        // hours with u 2 over 2 columns gives 4 > 2.
        if (e.NCONFLEX >= 1 && e.NCONFLEX <= 999) {
            int horas = 0;
            for (int j = 0; j <= i; ++j)
                if (ListaAsig[j].NCONFLEX == e.NCONFLEX && ListaAsig[j].NIVELCON == e.NIVELCON)
                    horas += total(j);
            if (double(horas) / u > ListaConex[e.NCONFLEX].Columnas)
                fila(QString("Demasiadas horas en el nivel %1 de la conexión flexible %2 en línea nº %3")
                         .arg(e.NIVELCON)
                         .arg(e.NCONFLEX)
                         .arg(linea + 1));
        }
        // True when any entry, or any other if otra is set, meets the condition; free slots are
        // not skipped here.
        auto alguna = [&](auto cumple, bool otra) {
            for (int j = 0; j < n; ++j)
                if ((!otra || j != i) && cumple(ListaAsig[j], j)) return true;
            return false;
        };
        const QString usada =
            "Conexión %1 usada como conexión normal y como conexión flexible en línea nº %2";
        const QString noFlex =
            QString("Conex. normal %1 usada dentro y fuera de conex. flexible %2. Línea nº %3")
                .arg(e.NCON)
                .arg(e.NCONFLEX)
                .arg(linea + 1);
        // The rules follow in the check's order. The ordinary number is used as a flexible one
        // elsewhere; two entries share a level; the session totals differ; the ordinary connection
        // is used inside and outside the flexible one, seen from both sides; the flexible number
        // is used as an ordinary one.
        const bool flex = puesto(e.NCONFLEX), amb = ambas(i);
        if (flex && alguna([&](const AsigRec &x, int j) { return ambas(j) && x.NCONFLEX == e.NCON; }, false))
            fila(usada.arg(e.NCON).arg(linea + 1));
        if (amb && alguna([&](const AsigRec &x,
                              int j) { return ambas(j) && x.NCON == e.NCON && x.NIVELCON == e.NIVELCON; },
                          true))
            fila(QString("Dos asignaturas del mismo nivel conectadas en conexión flexible %1 en línea nº %2")
                     .arg(e.NCONFLEX)
                     .arg(linea + 1));
        if (amb && alguna([&](const AsigRec &x,
                              int j) { return ambas(j) && x.NCON == e.NCON && total(j) != total(i); },
                          true))
            fila(QString("Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea "
                         "nº %1")
                     .arg(linea + 1));
        if (amb && alguna([&](const AsigRec &x,
                              int) { return puesto(x.NCON) && x.NCON == e.NCON && x.NCONFLEX != e.NCONFLEX; },
                          false))
            fila(noFlex);
        if (flex && alguna([&](const AsigRec &x,
                               int) { return !puesto(x.NCONFLEX) && puesto(x.NCON) && x.NCON == e.NCON; },
                           false))
            fila(noFlex);
        if (flex && alguna([&](const AsigRec &x, int) { return x.NCON == e.NCONFLEX; }, false))
            fila(usada.arg(e.NCONFLEX).arg(linea + 1));
        // Set after this entry's rules, so a half hour changes the divisor only for later entries.
        if (QString::fromLatin1(sesicon[i].c_str()).contains(QChar(0xBD))) medias = 1;
    }

    CompruebaAsig();
    std::vector<LineaError> vistas;
    // Only rows of the cross-entry rules are kept, so single-entry rows of the check do not
    // disturb the comparison.
    for (const LineaError &l : Filas(kTablaAsig))
        for (const char *inicio :
             {"Igual nivel", "Demasiadas horas en el nivel", "Conexión ", "Dos asig", "Conex. normal"})
            if (l.TEXTO.startsWith(QString::fromUtf8(inicio))) vistas.push_back(l);
    // Guards against data in which the rules hardly fire and the comparison would prove little.
    EXPECT_GT(esperadas.size(), 100u);
    EXPECT_EQ(vistas, esperadas);
}

TEST_F(Validacion, LinesFollowTheGridsOrderAndTheFilterGoesOnAnError)
{
    Base();
    Pon(ListaAsig[1].ASIG, "XX");
    Tablas();
    VentanaEspia v;
    FijaVentanaDatos(&v);
    // The grid sorted by subject: EF, FQ, LEN, MAT, MAT, XX.
    modulo->TablaAsig.SetIndexName("ASIG");
    // The window shows the grid sorted by subject and filtered to 1A, while OrdenAsig is set to
    // GRUP.
    modulo->TablaAsig.SetFilter(plat::Condicion::Igual("GRUP", "1A"));
    modulo->TablaAsig.SetFiltered(true);
    v.actual = &modulo->TablaAsig;
    OrdenAsig = "GRUP";
    // With an error, the check drops the filter through the window calls recorded below and leaves
    // the table indexed by OrdenAsig.
    CompruebaAsig();
    FijaVentanaDatos(nullptr);
    OrdenAsig = "ASIG";
    // Lines are taken from the rows the grid shows (1A only: LEN... now XX, MAT).
    EXPECT_EQ(Filas(kTablaAsig),
              (std::vector<LineaError>{Fila("Asignatura desconocida en línea nº 2", "ASIG", 1, 0)}));
    EXPECT_EQ(v.llamadas,
              (QStringList{"MuestraFiltroAsig", "VaciaCombosFiltro", "QuitaFiltroDialogo", "RenumeraN"}));
    EXPECT_FALSE(modulo->TablaAsig.Filtered());
    EXPECT_EQ(modulo->TablaAsig.IndexName(), "GRUP");

    // Without errors the filter stays.
    Pon(ListaAsig[1].ASIG, "LEN");
    // Filter back on: a check with no errors calls only MuestraFiltroAsig and keeps the filter.
    modulo->TablaAsig.SetFiltered(true);
    v.llamadas.clear();
    FijaVentanaDatos(&v);
    VaciaErrores();
    CompruebaAsig();
    FijaVentanaDatos(nullptr);
    EXPECT_EQ(v.llamadas, QStringList{"MuestraFiltroAsig"});
    EXPECT_TRUE(modulo->TablaAsig.Filtered());
    EXPECT_EQ(HayErroresAsig, 0);

    // Shown under the teachers' tab, the entries take their lines in the
    // order of the subject-entries grid.
    modulo->TablaAsig.SetFiltered(false);
    modulo->TablaAsig.SetIndexName("N");
    modulo->TablaAsigEstruct.Open();
    v.actual = &modulo->TablaAsigEstruct;
    OrdenAsig = "PROF";
    FijaVentanaDatos(&v);
    CompruebaAsig();
    FijaVentanaDatos(nullptr);
    OrdenAsig = "ASIG";
    // The entries table takes OrdenAsig as its index although the current table was another.
    EXPECT_EQ(modulo->TablaAsig.IndexName(), "PROF");
    // "*", P1, P1, P2, P3: the entries 3, 0, 2, 1, 4.
    EXPECT_EQ(ListaAuxAsig[3].Linea, 1);
    EXPECT_EQ(ListaAuxAsig[1].Linea, 4);
}

TEST_F(Validacion, AnEntryWithoutARowStillCounts)
{
    Base();
    Tablas();
    Entrada(5, "XX", "1A", "P1", "A1", "2", "2"); // added after the table was written
    CompruebaAsig();
    EXPECT_EQ(Filas(kTablaAsig),
              (std::vector<LineaError>{Fila("Asignatura desconocida en línea nº 6", "ASIG", 5, 0)}));
    // The entry added to the model alone, with no table row, is enough to raise the flag.
    EXPECT_EQ(HayErrores, 1);
}

TEST_F(Validacion, HalfHoursAreNotedAndTextsTrimmed)
{
    Base();
    // Trailing blanks in ASIG and a half hour in the sessions: the check trims the model and
    // raises MediasHoras, and writes no row.
    Pon(ListaAsig[2].ASIG, "MAT   ");
    Pon(ListaAsig[2].NHORAS, "4½");
    Pon(ListaAsig[2].SESI, "211½");
    Tablas();
    MediasHoras = 0;
    CompruebaAsig();
    EXPECT_EQ(MediasHoras, 1);
    EXPECT_STREQ(ListaAsig[2].ASIG, "MAT");
    EXPECT_TRUE(Filas(kTablaAsig).empty());
}

// ---------------------------------------------------------------- teacher pools

class ReglasPool : public Validacion
{
protected:
    // The pool of EF in 1º ESO with one teacher for one group, and an entry
    // of 1A drawing on it.
    void Prueba(const char *nombre, const std::function<void()> &cambia, const std::vector<LineaError> &filas,
                int profIndet)
    {
        SCOPED_TRACE(nombre);
        BorraDatos();
        // ProfIndet starts at 0 in every case, and each case states the value the pool check
        // leaves in it.
        ProfIndet = 0;
        Base();
        cambia();
        Tablas();
        CompruebaAsigProf();
        EXPECT_EQ(Filas(kTablaAsigProf), filas);
        EXPECT_EQ(ProfIndet, profIndet);
    }
    static LineaError F(const char *texto, int item, int linea = 0)
    {
        return Fila(texto, "ASIGPROF", linea, item);
    }
    // An EF entry for the group with teacher '*' and 2 hours in one session. It draws on EF's
    // pool, and if ncon is given it is connected with sessions '2'.
    static AsigRec &Tira(int i, const char *grup, int ncon = IdVacio)
    {
        AsigRec &e = Entrada(i, "EF", grup, "*", "", "2", "2");
        e.NCON = std::int16_t(ncon);
        if (ncon != IdVacio) Pon(e.SESICON, "2");
        return e;
    }
};

TEST_F(ReglasPool, LinesAndSums)
{
    // The sum row for a pool offering 1 group while 0 are counted from the entries, as when the
    // pool's subject, level or course is broken.
    const LineaError suma10 = F("Suma de grupos en línea 1 incorrecta (puestos: 1; en asignaturas: 0)", 0);
    Prueba(
        "valid", [] {}, {}, 0);
    Prueba(
        "no subject", [] { Pon(ListaAsigProf[0].ASIG, ""); }, {F("Sin asignatura en línea nº 1", 0), suma10},
        1);
    Prueba(
        "unknown subject", [] { Pon(ListaAsigProf[0].ASIG, "ZZ"); },
        {F("No existe asignatura de línea nº 1", 0), suma10}, 1);
    Prueba(
        "no level", [] { Pon(ListaAsigProf[0].NIVEL, ""); },
        {F("Sin nivel en línea nº 1", 1), F("No existe Nivel/Curso de línea nº 1", 1), suma10}, 1);
    Prueba(
        "no course", [] { Pon(ListaAsigProf[0].CURSO, ""); },
        {F("Sin curso en línea nº 1", 2), F("No existe Nivel/Curso de línea nº 1", 1), suma10}, 1);
    // A count of 0 in the only column gives nothing offered, against the 1 group the entries draw.
    Prueba(
        "no groups given", [] { ListaAsigProf[0].NGR[0] = 0; },
        {F("No se ha asignado ningún Nº de grupos en línea nº 1", 0),
         F("Suma de grupos en línea 1 incorrecta (puestos: 0; en asignaturas: 1)", 0)},
        1);
    Prueba(
        "groups for a column without teacher",
        [] {
            Pon(ListaAsigProf[0].PR[0], "");
            ListaAsigProf[0].NGR[0] = 2;
        },
        {F("No se ha asignado ningún profesor en línea nº 1", 0), F("Sin profesor en columna 1, línea 1.", 0),
         F("Suma de grupos en línea 1 incorrecta (puestos: 2; en asignaturas: 1)", 0)},
        1);
    Prueba(
        "an unknown teacher", [] { Pon(ListaAsigProf[0].PR[0], "PX"); },
        {F("Profesor desconocido en columna 1 línea 1.", 1)}, 1);
    // Column 3 with no teacher and -1 groups: the sum drops from 1 to 0, and no teacher row
    // appears.
    Prueba(
        "a negative count lowers the sum and needs no teacher", [] { PoolProf(ListaAsigProf[0], 3, "", -1); },
        {F("No se ha asignado ningún Nº de grupos en línea nº 1", 0),
         F("Suma de grupos en línea 1 incorrecta (puestos: 0; en asignaturas: 1)", 0)},
        1);
    // P1 for one group in column 1 makes 2 offered; the base entry plus entries 5 and 6 draw 3.
    Prueba(
        "three entries on two teachers of one group each",
        [] {
            PoolProf(ListaAsigProf[0], 1, "P1", 1);
            Tira(5, "1A");
            Tira(6, "1B");
        },
        {F("Suma de grupos en línea 1 incorrecta (puestos: 2; en asignaturas: 3)", 0)}, 1);
    Prueba(
        "a group that does not exist draws on no pool", [] { Tira(5, "9Z"); }, {}, 0);
    // Entry 3 and two new entries share connection 7. The pool offers 3 groups in all but names
    // two teachers, and the check reports too few teachers for the connection.
    Prueba(
        "three entries of connection 7 on two teachers",
        [] {
            ListaAsig[3].NCON = 7;
            Pon(ListaAsig[3].SESICON, "2");
            Tira(5, "1A", 7);
            Tira(6, "1B", 7);
            PoolProf(ListaAsigProf[0], 0, "P3", 2);
            PoolProf(ListaAsigProf[0], 1, "P1", 1);
        },
        {F("No hay suficientes profesores para la conexión 7.", 0)}, 0);
    // The sum rows come after the last pool line; with that line free none is written, leaving
    // only the missing subject.
    Prueba(
        "the sums wait for the last line, a free one",
        [] {
            Pon(ListaAsigProf[0].ASIG, "");
            Pool(1, "MAT", "ESO", "1").ID = IdVacio;
        },
        {F("Sin asignatura en línea nº 1", 0)}, 1);
}

TEST_F(Validacion, PoolCheckShowsItsTabOnceTeachersAreUndetermined)
{
    Base();
    Tablas();
    VentanaEspia v;
    FijaVentanaDatos(&v);
    CompruebaAsigProf();
    // With ProfIndet at 0 the window is not touched; once it is set, the check shows the pools'
    // tab.
    EXPECT_TRUE(v.llamadas.isEmpty());
    ProfIndet = 1;
    CompruebaAsigProf();
    FijaVentanaDatos(nullptr);
    EXPECT_EQ(v.llamadas, QStringList{"MuestraTabAsigProf"});
    EXPECT_EQ(LeeErrores().front(), Fila("EN ASIGNATURAS DE PROFESORES", "ASIGPROF", -1, -1));
}

TEST_F(Validacion, MissingPoolsAreAddedForPoolTeachers)
{
    Base();
    Grup(3, "2B", "BACHI", "2xx", "B");
    // Two MAT entries for group 2B with teacher '*' need a pool for MAT; the one added takes the
    // group's level BACHI and course 2xx.
    Entrada(5, "MAT", "2B", "*", "", "2", "2").IdNomAsg = 0;
    ListaAsig[5].IdGrup = 3;
    Entrada(6, "MAT", "2B", "*", "", "2", "2").IdNomAsg = 0;
    ListaAsig[6].IdGrup = 3;
    // A group pattern gives no level, so entry 7 adds no pool; only one is added, bringing
    // NAsigProf to 2.
    Entrada(7, "MAT", "2*", "*", "", "2", "2").IdNomAsg = 0;
    ListaAsig[7].IdGrup = IdVarios; // a group pattern names no level
    // Entry 3 is given pool 0's subject and group 1, so it needs no new pool.
    ListaAsig[3].IdNomAsg = 2;
    ListaAsig[3].IdGrup = 1;
    ListaAsigProf[0].IdNomAsg = 2;
    CompletaAsigProf();
    EXPECT_EQ(NAsigProf, 2);
    EXPECT_EQ(ListaAsigProf[1].ID, 1);
    EXPECT_EQ(ListaAsigProf[1].IdNomAsg, 0);
    EXPECT_STREQ(ListaAsigProf[1].ASIG, "MAT");
    EXPECT_STREQ(ListaAsigProf[1].NIVEL, "BACHI");
    EXPECT_STREQ(ListaAsigProf[1].CURSO, "2xx");
}

} // namespace
