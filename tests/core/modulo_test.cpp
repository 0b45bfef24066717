/*
 * Tests TDataMod, the module that sets the global DataMod, points the folder aliases Zelvar,
 * ZelvarPl and ZelvarDepart, and owns every table cursor. The Modulo fixture builds a program
 * folder and a scripted interaction before the module and destroys the module first. The
 * Plantillas fixture adds the three template tables to check new rows, duplicate keys and retyped
 * keys. Each refusal shows a box that must be expected beforehand through EsperaCaja; Post then
 * throws plat::Aborta and leaves the row in its editing state, so every refused case ends with
 * Cancel.
 */
#include "core/disposiciones.h"
#include "core/instalacion.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_trabajo.h"
#include "platform/dbf/almacen.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/error.h"
#include "platform/rutas.h"

#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QFileInfo>

namespace {

// prog and ui are built before SetUp makes the module and outlive its reset in TearDown, so the
// module comes and goes while its folder and scripted answers exist.
class Modulo : public ::testing::Test
{
protected:
    void SetUp() override { modulo = std::make_unique<TDataMod>(); }
    void TearDown() override { modulo.reset(); }

    CarpetaPrograma prog;
    InteraccionGuionada ui;
    std::unique_ptr<TDataMod> modulo;
};

} // namespace

TEST_F(Modulo, PointsItsThreeDatabasesAndMakesTheirFolders)
{
    // A fresh module points the three aliases, makes the template and department folders, starts
    // its counters at rest and leaves every cursor closed.
    EXPECT_EQ(DataMod, modulo.get());
    EXPECT_EQ(plat::CarpetaBase("Zelvar"), prog.Ruta());
    EXPECT_EQ(plat::CarpetaBase("ZELVARPL"), prog.Ruta("plantillas/general"));
    EXPECT_EQ(plat::CarpetaBase("ZelvarDepart"), prog.Ruta("Departamentos"));
    EXPECT_TRUE(QFileInfo(prog.Ruta("plantillas/general")).isDir());
    EXPECT_TRUE(QFileInfo(prog.Ruta("Departamentos")).isDir());
    EXPECT_EQ(modulo->ActualizandoTablas, 0);
    EXPECT_EQ(modulo->IdNuevo, -1);
    EXPECT_EQ(modulo->Comprobando, 0);
    EXPECT_EQ(modulo->Sincronizando, 0);
    EXPECT_EQ(modulo->NSiguiente, 0);
    for (plat::Tabla *t : modulo->Tablas())
        EXPECT_FALSE(t->Active()) << t->TableName().toStdString();

    // A template set of another spelling is used as it is; another set or
    // the base set lying in Plantillas itself can be chosen.
    modulo.reset();
    QDir(prog.Ruta()).rename("plantillas", "Plantillas");
    QDir(prog.Ruta()).mkpath("Plantillas/primaria");
    modulo = std::make_unique<TDataMod>();
    EXPECT_EQ(plat::CarpetaBase("ZelvarPl"), prog.Ruta("Plantillas/general"));
    // The set name finds its folder whatever the letter case: PRIMARIA finds primaria. An empty
    // name points at Plantillas itself.
    EXPECT_TRUE(modulo->ApuntaPlantillas("PRIMARIA"));
    EXPECT_EQ(plat::CarpetaBase("ZelvarPl"), prog.Ruta("Plantillas/primaria"));
    EXPECT_TRUE(modulo->ApuntaPlantillas(""));
    EXPECT_EQ(plat::CarpetaBase("ZelvarPl"), prog.Ruta("Plantillas"));
    EXPECT_FALSE(modulo->ApuntaPlantillas("../otra"));
    // No lowercase plantillas folder is made again beside the capitalised one.
    EXPECT_FALSE(QFileInfo::exists(prog.Ruta("plantillas")));
}

TEST_F(Modulo, EveryCursorOpensOnTheRebuiltAndShippedTables)
{
    // As at start-up: the files that come with the program, then the rebuild.
    ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), DARTOMEL_SHARE_DIR));
    ASSERT_TRUE(QFileInfo(prog.Ruta("confgen.DBF")).isFile()) << "the build stages the shipped tables";
    ASSERT_TRUE(CreaTablasTrabajo());
    for (plat::Tabla *t : modulo->Tablas()) {
        SCOPED_TRACE(t->TableName().toStdString() + " " + t->IndexName().toStdString());
        ASSERT_NO_THROW(t->Open());
    }
    EXPECT_GT(modulo->TablaConfGen.RecordCount(), 0);
    EXPECT_GT(modulo->TablaNivCurPl.RecordCount(), 0);
    // A rebuild closes them all again.
    ASSERT_TRUE(CreaTablasTrabajo());
    for (plat::Tabla *t : modulo->Tablas())
        EXPECT_FALSE(t->Active()) << t->TableName().toStdString();
    EXPECT_EQ(modulo->Tablas().size(), 39u);
}

TEST_F(Modulo, GoingAwayPostsAndClosesEveryTableTheDepartmentLinesToo)
{
    ASSERT_TRUE(CreaTablasTrabajo());
    modulo->TablaAsigDepart.Open();
    modulo->TablaAsigDepart.Append();
    modulo->TablaAsigDepart.FieldByName("ASIG").SetAsString("MAT");
    const QString ruta = modulo->TablaAsigDepart.Ruta();
    // The row was appended but never posted. Destroying the module posts it, sets DataMod back to
    // null and leaves no open file in the store, so a fresh cursor reads the row from disk.
    modulo.reset();
    EXPECT_EQ(DataMod, nullptr);
    EXPECT_FALSE(plat::dbf::Almacen::Abierto(ruta));
    plat::Tabla t(prog.Ruta(), "AsigDepart");
    t.Open();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("ASIG").AsString(), "MAT");
}

TEST_F(Modulo, VaciaTablaAndTheErrorsTable)
{
    ASSERT_TRUE(CreaTablasTrabajo());
    plat::Tabla &e = modulo->TablaErrores;
    // Emptying an empty table is no error.
    EXPECT_NO_THROW(modulo->VaciaTabla(e));
    e.Open();
    for (int i = 0; i < 3; ++i) {
        e.Append();
        e.FieldByName("TEXTO").SetAsString("error");
        e.FieldByName("LINEA").SetAsInteger(i);
        e.Post();
    }
    HayErrores = 1;
    // VaciaErrores empties the table, clears HayErrores and leaves the table open in insert state
    // on a blank row. The first real row posted replaces that blank, so after three old rows and
    // one new one the count is 1.
    VaciaErrores();
    EXPECT_EQ(HayErrores, 0);
    ASSERT_TRUE(e.Active());
    EXPECT_EQ(e.State(), plat::EstadoTabla::Insercion);
    // The blank row is dropped as soon as a real one is written.
    e.Append();
    e.FieldByName("TEXTO").SetAsString("otro");
    e.Post();
    EXPECT_EQ(e.RecordCount(), 1);

    // Without its file: the user is told which, and the flag is still cleared.
    e.Close();
    ASSERT_TRUE(plat::BorraTabla(prog.Ruta(), "errores"));
    HayErrores = 1;
    // With the file deleted, VaciaErrores shows a box naming errores.dbf, answered Ok here, and
    // still clears the flag.
    ui.EsperaCaja("errores.dbf", plat::RespOk);
    VaciaErrores();
    EXPECT_EQ(HayErrores, 0);
}

// ---------------------------------------------------------------- template tables

namespace {

class Plantillas : public Modulo
{
protected:
    void SetUp() override
    {
        // Every test starts with empty NomAsgpl, NivCurPl and AsigCurPl tables created in
        // plantillas/general from their layouts, with four cursors open on them.
        Modulo::SetUp();
        const QString pl = prog.Ruta("plantillas/general");
        for (const char *t : {"NomAsgpl", "NivCurPl", "AsigCurPl"})
            plat::CreaTabla(pl, t, DisposicionDe(t).campos, DisposicionDe(t).indices);
        for (plat::Tabla *t : {&modulo->TablaNomAsgPl, &modulo->TablaNivCurPl, &modulo->TablaAsigCurPl,
                               &modulo->TablaNomAsgPlList})
            t->Open();
    }
    // A course row as the editor posts it.
    void Curso(const QString &nivel, const QString &curso)
    {
        plat::Tabla &t = modulo->TablaNivCurPl;
        t.Append();
        t.FieldByName("NIVEL").SetAsString(nivel);
        t.FieldByName("CURSO").SetAsString(curso);
        // Post runs the module's checks; a refused row throws plat::Aborta from here and stays in
        // insert state for the caller to cancel.
        t.Post();
    }
    void Asignatura(plat::Tabla &t, const QString &abrev)
    {
        t.Append();
        t.FieldByName("ABREV").SetAsString(abrev);
        t.Post();
    }
};

} // namespace

TEST_F(Plantillas, NewRowsTakeTheNextNumberAndTheirDefaults)
{
    modulo->NSiguiente = 7;
    plat::Tabla &n = modulo->TablaNomAsgPl;
    // A new template subject takes NSiguiente as its number, weight 1, the palette colour of that
    // number, background style 4 and font colour 0. A new course subject takes the NIVCUR of the
    // current course row, here ESO2.
    n.Append();
    EXPECT_EQ(n.FieldByName("N").AsInteger(), 7);
    EXPECT_EQ(n.FieldByName("POND").AsInteger(), 1);
    EXPECT_EQ(n.FieldByName("COLORFONDO").AsString(), QString::number(ColorPaleta(7)));
    EXPECT_EQ(n.FieldByName("ESTILOFOND").AsInteger(), 4);
    EXPECT_EQ(n.FieldByName("COLORFUENT").AsString(), "0");
    n.Cancel();

    Curso("ESO", "2");
    modulo->NSiguiente = 3;
    plat::Tabla &a = modulo->TablaAsigCurPl;
    a.Append();
    EXPECT_EQ(a.FieldByName("N").AsInteger(), 3);
    EXPECT_EQ(a.FieldByName("NIVCUR").AsString(), "ESO2");
    a.Cancel();
    // Even while a window rewrites its table.
    modulo->ActualizandoTablas = 1;
    n.Append();
    EXPECT_EQ(n.FieldByName("N").AsInteger(), 3);
    n.Cancel();
}

TEST_F(Plantillas, ACourseIsKeyedByLevelAndCourseAndRefusedTwice)
{
    Curso("ESO", "1");
    EXPECT_EQ(modulo->TablaNivCurPl.FieldByName("NIVCUR").AsString(), "ESO1");
    struct Caso
    {
        const char *nivel, *curso;
        bool rechazado;
    } casos[] = {
        {"ES", "O1", true},                        // another split of the same key
        {"ESO", "1", true},   {"eso", "1", false}, // letter case counts
        {"ESO", "", false},                        // an empty part: no check, NIVCUR as it was
        {"BACH", "1", false},
    };
    // NIVCUR is NIVEL followed by CURSO, and the refusal compares the joined key. So ES + O1 gives
    // ESO1 and clashes, while eso + 1 does not.
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.nivel) + "+" + c.curso);
        // The box is expected before the post that shows it; Pendientes then confirms no expected
        // box is left unshown.
        if (c.rechazado) ui.EsperaCaja("Este curso ya existe.", plat::RespOk);
        if (c.rechazado) {
            EXPECT_THROW(Curso(c.nivel, c.curso), plat::Aborta);
            // One message, and the row stays as typed for correction.
            EXPECT_EQ(modulo->TablaNivCurPl.State(), plat::EstadoTabla::Insercion);
            EXPECT_EQ(modulo->TablaNivCurPl.FieldByName("NIVEL").AsString(), c.nivel);
            modulo->TablaNivCurPl.Cancel();
        } else {
            EXPECT_NO_THROW(Curso(c.nivel, c.curso));
        }
        EXPECT_FALSE(ui.Pendientes());
    }
    EXPECT_EQ(ui.Vistas().size(), 2u);
    EXPECT_EQ(ui.Vistas()[0].titulo, TituloAtencion);
    EXPECT_EQ(ui.Vistas()[0].icono, plat::Icono::Exclamacion);
    // Four rows stand: ESO1, eso1, the ESO row with no course, and BACH1.
    EXPECT_EQ(modulo->TablaNivCurPl.RecordCount(), 4);
    // Without an index the rows come in the order they were posted, so the row before BACH1 is the
    // ESO row with an empty course, whose NIVCUR stayed empty.
    modulo->TablaNivCurPl.SetIndexName("");
    modulo->TablaNivCurPl.Last();
    modulo->TablaNivCurPl.Prior();
    EXPECT_EQ(modulo->TablaNivCurPl.FieldByName("NIVEL").AsString(), "ESO");
    EXPECT_EQ(modulo->TablaNivCurPl.FieldByName("NIVCUR").AsString(), "");

    // An existing row retyped into another's key is refused as a new one is.
    ui.EsperaCaja("Este curso ya existe.", plat::RespOk);
    // The last row is BACH1; retyping it as ESO and 1 collides with ESO1.
    modulo->TablaNivCurPl.Last();
    modulo->TablaNivCurPl.Edit();
    modulo->TablaNivCurPl.FieldByName("NIVEL").SetAsString("ESO");
    modulo->TablaNivCurPl.FieldByName("CURSO").SetAsString("1");
    EXPECT_THROW(modulo->TablaNivCurPl.Post(), plat::Aborta);
    EXPECT_EQ(modulo->TablaNivCurPl.State(), plat::EstadoTabla::Edicion);
    EXPECT_FALSE(ui.Pendientes());
    modulo->TablaNivCurPl.Cancel();
}

TEST_F(Plantillas, ASubjectNameOnceInTheTemplateAndOncePerCourse)
{
    plat::Tabla &n = modulo->TablaNomAsgPl;
    // Template abbreviations are unique with letter case counting, while empty ones may repeat, so
    // MAT, Mat and two empty rows make 4.
    Asignatura(n, "MAT");
    ui.EsperaCaja("Esta asignatura ya existe.", plat::RespOk);
    EXPECT_THROW(Asignatura(n, "MAT"), plat::Aborta);
    EXPECT_EQ(n.State(), plat::EstadoTabla::Insercion);
    n.Cancel();
    EXPECT_NO_THROW(Asignatura(n, "Mat"));
    EXPECT_NO_THROW(Asignatura(n, ""));
    EXPECT_NO_THROW(Asignatura(n, ""));
    EXPECT_EQ(n.RecordCount(), 4);

    // Course subjects: the same abbreviation under another course is no
    // duplicate; the course is the current row of the courses.
    plat::Tabla &a = modulo->TablaAsigCurPl;
    // A course subject is checked only against the current course row. MAT goes once under ESO1
    // and once under ESO2, and after FindKey moves back to ESO1 a second MAT is refused again.
    Curso("ESO", "1");
    Asignatura(a, "MAT");
    Curso("ESO", "2");
    EXPECT_NO_THROW(Asignatura(a, "MAT"));
    ui.EsperaCaja("Esta asignatura ya existe.", plat::RespOk);
    EXPECT_THROW(Asignatura(a, "MAT"), plat::Aborta);
    a.Cancel();
    EXPECT_NO_THROW(Asignatura(a, ""));
    ASSERT_TRUE(modulo->TablaNivCurPl.FindKey({"ESO1"}));
    ui.EsperaCaja("Esta asignatura ya existe.", plat::RespOk);
    EXPECT_THROW(Asignatura(a, "MAT"), plat::Aborta);
    a.Cancel();
    EXPECT_NO_THROW(Asignatura(a, "LEN"));
    EXPECT_EQ(a.RecordCount(), 4);
    EXPECT_EQ(ui.Vistas().size(), 3u);
}

// A key of a template retyped in an existing row: a level and course, or a
// subject name's abbreviation. The course subjects that name it take the new
// key; one that would leave them naming nothing, or repeat another, is
// refused with a word and the row stays as typed, the course subjects as
// they were.
TEST_F(Plantillas, ARetypedKeyTakesItsCourseSubjectsAlongOrIsRefused)
{
    // The cases run in order on the same tables, each starting from what the one before left. The
    // AsigCurPl rows are written through their own cursor on the alias, which closes at the end of
    // the block.
    plat::Tabla &n = modulo->TablaNomAsgPl, &c = modulo->TablaNivCurPl;
    for (const char *a : {"MAT", "LEN", "FIS", "QUI"})
        Asignatura(n, a);
    Curso("ESO", "1");
    Curso("BACH", "1");
    {
        // GEO names no subject of the template (one deleted since).
        plat::Tabla a("ZelvarPl", "AsigCurPl");
        a.Open();
        for (const auto &[nivcur, abrev] : {std::pair{"ESO1", "MAT"}, {"ESO1", "LEN"}, {"BACH1", "MAT"},
                                            {"BACH1", "FIS"}, {"BACH1", "GEO"}}) {
            a.Append();
            a.FieldByName("NIVCUR").SetAsString(nivcur);
            a.FieldByName("ABREV").SetAsString(abrev);
            a.Post();
        }
    }
    // The course subjects as the file holds them, "NIVCUR ABREV" sorted.
    auto cursos = [] {
        // A fresh cursor reads the file, so the list shows the rows actually posted.
        plat::Tabla a("ZelvarPl", "AsigCurPl");
        a.Open();
        QStringList r;
        for (a.First(); !a.Eof(); a.Next())
            r << a.FieldByName("NIVCUR").AsString() + " " + a.FieldByName("ABREV").AsString();
        r.sort();
        return r;
    };
    auto fila = [](plat::Tabla &t, const char *campo, const QString &valor) {
        // Leaves the cursor on the first row whose field equals the value, for Edit to act on.
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(campo).AsString() == valor) return true;
        return false;
    };
    const struct
    {
        const char *que;
        plat::Tabla *tabla;
        const char *campo, *valor;           // the row retyped, by its key
        const char *retecleado, *nuevoValor; // the field retyped
        const char *rechazo;                 // the word, or none
        QStringList despues;
    } casos[] = {
        {"a level", &c, "NIVCUR", "ESO1", "NIVEL", "EP", nullptr,
         {"BACH1 FIS", "BACH1 GEO", "BACH1 MAT", "EP1 LEN", "EP1 MAT"}},
        {"a course emptied", &c, "NIVCUR", "EP1", "CURSO", "", "Este curso tiene asignaturas",
         {"BACH1 FIS", "BACH1 GEO", "BACH1 MAT", "EP1 LEN", "EP1 MAT"}},
        {"a level onto another course", &c, "NIVCUR", "EP1", "NIVEL", "BACH", "Este curso ya existe.",
         {"BACH1 FIS", "BACH1 GEO", "BACH1 MAT", "EP1 LEN", "EP1 MAT"}},
        {"a subject", &n, "ABREV", "MAT", "ABREV", "MATE", nullptr,
         {"BACH1 FIS", "BACH1 GEO", "BACH1 MATE", "EP1 LEN", "EP1 MATE"}},
        {"a subject onto one its course lists", &n, "ABREV", "FIS", "ABREV", "GEO", "Esta asignatura ya existe.",
         {"BACH1 FIS", "BACH1 GEO", "BACH1 MATE", "EP1 LEN", "EP1 MATE"}},
        {"a subject emptied", &n, "ABREV", "LEN", "ABREV", "", "Hay cursos con esta asignatura",
         {"BACH1 FIS", "BACH1 GEO", "BACH1 MATE", "EP1 LEN", "EP1 MATE"}},
        {"a subject no course lists, emptied", &n, "ABREV", "QUI", "ABREV", "", nullptr,
         {"BACH1 FIS", "BACH1 GEO", "BACH1 MATE", "EP1 LEN", "EP1 MATE"}},
    };
    // In order: ESO1 becomes EP1 and takes MAT and LEN along. Emptying its course or turning it
    // into BACH1 is refused. MAT becomes MATE in both courses. FIS to GEO is refused because BACH1
    // already lists GEO. Emptying LEN is refused because EP1 lists it. QUI, listed nowhere, may be
    // emptied.
    for (const auto &k : casos) {
        SCOPED_TRACE(k.que);
        plat::Tabla &t = *k.tabla;
        ASSERT_TRUE(fila(t, k.campo, QLatin1String(k.valor)));
        t.Edit();
        t.FieldByName(k.retecleado).SetAsString(QString::fromUtf8(k.nuevoValor));
        if (k.rechazo) {
            ui.EsperaCaja(QString::fromUtf8(k.rechazo), plat::RespOk);
            EXPECT_THROW(t.Post(), plat::Aborta);
            EXPECT_EQ(t.State(), plat::EstadoTabla::Edicion) << "the row stays as typed";
            t.Cancel();
        } else {
            EXPECT_NO_THROW(t.Post());
        }
        EXPECT_FALSE(ui.Pendientes());
        EXPECT_EQ(cursos(), k.despues);
    }
    // The course renamed in the first case keeps its rebuilt key EP1.
    ASSERT_TRUE(fila(c, "NIVEL", "EP"));
    EXPECT_EQ(c.FieldByName("NIVCUR").AsString(), "EP1");
}
