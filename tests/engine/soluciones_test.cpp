/*
 * Reads old-version solution files into the session stack and the group, teacher and room grids,
 * and runs the New solution command. The SolucionAntigua fixture copies an old data set of version
 * D into a program folder and reads it in SetUp, so each test starts with data loaded and no
 * solution. Copia then puts one version's solution file, and by choice its companion of cell
 * texts, beside it. Every message box or file dialog a call shows must be queued on the scripted
 * interaction before that call, with the answer it gets.
 */
#include "engine/soluciones.h"

#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modulo.h"
#include "core/solucion_antigua.h"
#include "core/tablas_trabajo.h"
#include "engine/carga.h"
#include "platform/escritura.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/lectura_dorado.h"

#include <QDir>
#include <QFile>

// The solution of an older data set, read from the old solution files that
// tests/data/hacer_antiguos.py writes for the data set of version D, and the
// New solution command.

namespace {

using namespace archivo_dorado;

class SolucionAntigua : public Lectura
{
protected:
    void SetUp() override
    {
        Lectura::SetUp();
        ASSERT_TRUE(QFile::copy(DatoPrueba("antiguo_d.dat"), carpeta.Ruta("antiguo_d.dat")));
        // LeeDatos returns 1 on success; the data must be in place before any solution can be read
        // against it.
        ASSERT_EQ(LeeDatos(carpeta.Ruta("antiguo_d.dat")), 1);
    }
    // The solution file of version v and its companion in the data folder.
    QString Copia(char v, bool conTextos = true)
    {
        // The test files use lower-case extensions and the copies upper-case ones: 'E' reads
        // "antiguo_d.re" and writes "antiguo_d.RE"; a digit such as '8' is the same in both cases.
        const QString ext = QString(QChar::fromLatin1(v)).toLower();
        QFile::copy(DatoPrueba("antiguo_d.r" + ext), carpeta.Ruta("antiguo_d.R" + ext.toUpper()));
        // Passing false leaves the solution without a companion, which the test without free texts
        // relies on.
        if (conTextos)
            QFile::copy(DatoPrueba("antiguo_d.t" + ext), carpeta.Ruta("antiguo_d.T" + ext.toUpper()));
        // The path returned is the copied solution file, which is what LeeSolucionAntigua and the
        // damage cases take.
        return carpeta.Ruta("antiguo_d.R" + ext.toUpper());
    }

    // The folder the fixture copies into; Ruta gives the path of a file name inside it.
    CarpetaPrograma carpeta;
    InteraccionGuionada ui;
};

// With data read and nothing else, the stack's first entry is empty (IdVacio) and grid cells hold
// -1 for free.
TEST_F(SolucionAntigua, AnOldDataFileHoldsNoSolution)
{
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(HaySolucion, 0);
    EXPECT_EQ(VersionDatos, 'D');
    EXPECT_EQ(NAsig, 3);
    EXPECT_EQ(NombreDatos, QStringLiteral("antiguo_d"));
    EXPECT_EQ(Pila[0].Asig, IdVacio);
    EXPECT_EQ(OcupGrup(0)[0], -1);
}

TEST_F(SolucionAntigua, EveryVersionIsConvertedAndLaidIntoTheGrids)
{
    // SCOPED_TRACE adds the version character to every failure inside the loop, so one failing
    // version is named.
    for (char v : {'8', 'A', 'D', 'E', 'O'}) {
        SCOPED_TRACE(v);
        ASSERT_EQ(LeeSolucionAntigua(Copia(v)), 1);
        EXPECT_EQ(VersionDatos, v) << "the solution's version replaces the data file's";
        // UltimaSesion 4 means five stack entries, 0 to 4, are read.
        EXPECT_EQ(UltimaSesion, 4);
        EXPECT_EQ(HaySolucion, 1);
        EXPECT_EQ(SolucionModificada, 0);

        // The ring of connection 1: entries 0 and 1 at half-slot 8 sharing
        // the room; version 8 stored hours.
        EXPECT_EQ(Pila[0].Asig, 0);
        EXPECT_EQ(Pila[0].NomAsg, 0);
        EXPECT_EQ(Pila[0].Inicio, 8);
        EXPECT_EQ(Pila[0].Duracion, 2);
        EXPECT_EQ(Pila[0].Flags, kFijada);
        EXPECT_EQ(Pila[0].NCon, 1);
        // SigConectada links entry 0 to entry 1, closing the ring of connection 1 with two
        // members.
        EXPECT_EQ(Pila[0].SigConectada, 1);
        EXPECT_EQ(Pila[1].Asig, 1);
        EXPECT_EQ(Pila[1].Grup, 1);
        // Grids hold the stack index of the session in each half-slot: entry 1 starts at 8 with
        // duration 2, so group 1 shows 1 at 9 as well.
        EXPECT_EQ(OcupGrup(0)[8], 0);
        EXPECT_EQ(OcupGrup(1)[9], 1);
        EXPECT_EQ(OcupProf(0)[8], 0);
        EXPECT_EQ(OcupProf(1)[8], 1);
        // Both ring members share the room, so either index may be the one left in that room cell.
        EXPECT_TRUE(OcupAula(0)[8] == 0 || OcupAula(0)[8] == 1);

        // Entry 1 alone, marked, four half-slots.
        EXPECT_EQ(Pila[2].Flags, kMarcada);
        // Duration 4 starting at 20 covers half-slots 20 to 23, hence group 1 at 23 and room 0 at
        // 20 both show 2.
        EXPECT_EQ(Pila[2].Duracion, 4);
        EXPECT_EQ(OcupGrup(1)[23], 2);
        EXPECT_EQ(OcupAula(0)[20], 2);
        // Versions before B took the entry's connection; later ones stored
        // 0 for none.
        EXPECT_EQ(Pila[2].NCon, v < 'B' ? 1 : IdVacio);

        // Entry 2: a teacher from the pool, chosen from version A on.
        EXPECT_EQ(Pila[3].Asig, 2);
        EXPECT_EQ(Pila[3].Prof, IdVarios);
        // Before version A no chosen teacher is stored, so teacher 1's grid stays free at 14 while
        // group 1's grid still shows entry 3.
        EXPECT_EQ(Pila[3].ProfElegido, v < 'A' ? IdVacio : 1);
        EXPECT_EQ(OcupProf(1)[14], v < 'A' ? -1 : 3);
        EXPECT_EQ(OcupGrup(1)[14], 3);
        // Entry 4 is read but unplaced: Inicio -1 puts it in no grid.
        EXPECT_EQ(Pila[4].Inicio, -1);

        // The comment is compared as Latin-1 bytes, \xF3 being one byte.
        EXPECT_STREQ(ComentarioSolucion, "Soluci\xF3n antigua");
        // The free texts of the companion, the free one kept in its place.
        EXPECT_EQ(NTextosLibres, 3);
        EXPECT_EQ(ListaTextosLibres[0].Celda, 5);
        EXPECT_EQ(ListaTextosLibres[0].Prof, 0);
        // The free record stays at index 1 with Celda -1 rather than the later records moving down
        // over it.
        EXPECT_EQ(ListaTextosLibres[1].Celda, -1);
        EXPECT_EQ(ListaTextosLibres[2].Grup, 0);
        // The literal is split so the "a" is not read as part of the hex escape \xED.
        EXPECT_STREQ(ListaTextosLibres[2].Lineas[0], "Tutor\xED"
                                                     "a");
    }
}

TEST_F(SolucionAntigua, TheCompanionsLinesGoIntoTheCellTextTable)
{
    // The module object gives access to the cell text table; CreaTablasTrabajo must succeed first
    // so the table exists when the solution is read.
    TDataMod modulo;
    ASSERT_TRUE(CreaTablasTrabajo());
    ASSERT_EQ(LeeSolucionAntigua(Copia('E')), 1);
    plat::Tabla &t = modulo.TablaTextosCelda;
    t.Open();
    EXPECT_EQ(t.RecordCount(), 2) << "the free record's line is not taken";
    EXPECT_TRUE(t.FindKey({QStringLiteral("Guardia")}));
    t.Close();
}

TEST_F(SolucionAntigua, WithoutCompanionTheSolutionHasNoFreeTexts)
{
    // Without a companion the solution still loads and is laid into the grids.
    ASSERT_EQ(LeeSolucionAntigua(Copia('D', false)), 1);
    EXPECT_EQ(NTextosLibres, 0);
    EXPECT_EQ(ListaTextosLibres[0].Celda, -1);
    EXPECT_EQ(OcupGrup(0)[8], 0);
}

TEST_F(SolucionAntigua, ADamagedSolutionIsRefusedAndLeavesNoSolution)
{
    const QString ruta = Copia('E');
    QByteArray d;
    ASSERT_TRUE(plat::LeeArchivo(ruta, d));
    // The offsets of the damage cases below count from this point.
    const int inicio = int(d.indexOf(' ', 15)) + 1; // after "ZELVAR-VE.00E 4 "
    struct Caso
    {
        const char *que;
        std::function<void(QByteArray &)> dana;
        // Text the expected message box must show for that damage.
        const char *mensaje;
    } casos[] = {
        {"short", [](QByteArray &d) { d.chop(1201); }, "termina antes de tiempo"},
        {"ring that never closes", [=](QByteArray &d) { Pon<std::int16_t>(d, inicio + 132 + 100, 2); },
         "enlace"},
        {"link past the stack", [=](QByteArray &d) { Pon<std::int16_t>(d, inicio + 100, 5); }, "enlace"},
        {"connection", [=](QByteArray &d) { Pon<std::int16_t>(d, inicio + 112, 5000); }, "conexi\u00f3n"},
        {"too many sessions", [](QByteArray &d) { d.replace(14, 1, "20000"); }, "no cabe"},
        {"version 3", [](QByteArray &d) { d[8] = '3'; }, "incompatible"},
    };
    for (const Caso &c : casos) {
        // Each case damages a fresh copy of the intact bytes, so damages never add up.
        QByteArray x = d;
        c.dana(x);
        ASSERT_TRUE(plat::EscribeArchivoSeguro(ruta, x));
        ui.EsperaCaja(QString::fromUtf8(c.mensaje), plat::RespOk);
        // Every refusal must leave no partial state: stack, grids and free texts are all back to
        // empty.
        EXPECT_EQ(LeeSolucionAntigua(ruta), 0) << c.que;
        EXPECT_EQ(HaySolucion, 0) << c.que;
        EXPECT_EQ(Pila[0].Asig, IdVacio) << c.que;
        EXPECT_EQ(OcupGrup(0)[8], -1) << c.que;
        EXPECT_EQ(NTextosLibres, 0) << c.que;
    }
    // A damaged companion refuses the solution with it.
    ASSERT_TRUE(plat::EscribeArchivoSeguro(ruta, d));
    QByteArray t;
    ASSERT_TRUE(plat::LeeArchivo(carpeta.Ruta("antiguo_d.TE"), t));
    Pon<std::int16_t>(t, int(t.indexOf(' ', 15)) + 1, 400);
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("antiguo_d.TE"), t));
    ui.EsperaCaja(QStringLiteral("textos de celda"), plat::RespOk);
    EXPECT_EQ(LeeSolucionAntigua(ruta), 0);
    EXPECT_EQ(Pila[0].Asig, IdVacio);
    EXPECT_EQ(ListaTextosLibres[0].Celda, -1);
}

// EligeSolucionAntigua returns the chosen path, or an empty string when the choice is refused or
// cancelled.
TEST_F(SolucionAntigua, TheChosenFileMustBeNamedLikeTheDataSetWithAnRExtension)
{
    Copia('D');
    // Same extension but a different base name, refused with "debe ser el mismo".
    QFile::copy(DatoPrueba("antiguo_d.rd"), carpeta.Ruta("otro.RD"));
    // Right base name but an extension not starting with R, refused with "debe ser 'R'".
    QFile::copy(DatoPrueba("antiguo_d.rd"), carpeta.Ruta("antiguo_d.XD"));
    ui.EsperaAbrir(carpeta.Ruta("otro.RD"));
    ui.EsperaCaja(QStringLiteral("debe ser el mismo"), plat::RespOk);
    EXPECT_TRUE(EligeSolucionAntigua().isEmpty());
    ui.EsperaAbrir(carpeta.Ruta("antiguo_d.XD"));
    ui.EsperaCaja(QStringLiteral("debe ser 'R'"), plat::RespOk);
    EXPECT_TRUE(EligeSolucionAntigua().isEmpty());
    ui.EsperaAbrir(carpeta.Ruta("antiguo_d.RD"));
    EXPECT_EQ(EligeSolucionAntigua(), carpeta.Ruta("antiguo_d.RD"));
    // A cancelled dialog gives an empty path and returns empty with no message box queued.
    ui.EsperaAbrir(QString());
    EXPECT_TRUE(EligeSolucionAntigua().isEmpty());
}

TEST_F(SolucionAntigua, NewSolutionAsksFirstAndNeedsDataWithoutErrors)
{
    ASSERT_EQ(LeeSolucionAntigua(Copia('E')), 1);
    // Marked as modified, so NuevaSolucion first asks whether to save before asking to remove the
    // solution.
    SolucionModificada = 1;
    bool cerradas = false;
    // Declining the second question keeps the solution, even after the first saved.
    ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
    ui.EsperaCaja(QStringLiteral("será eliminada"), plat::RespNo);
    // Declining means the callback passed in is never run and the placed solution is untouched.
    EXPECT_EQ(NuevaSolucion([&] { cerradas = true; }), ResultadoNuevaSolucion::NoHecha);
    EXPECT_FALSE(cerradas);
    EXPECT_EQ(Pila[0].Inicio, 8);
    SolucionModificada = 0;

    // This small data set does not pass the checks before a run: the
    // solution is gone, and the errors table says why.
    ui.EsperaCaja(QStringLiteral("será eliminada"), plat::RespSi);
    EXPECT_EQ(NuevaSolucion([&] { cerradas = true; }), ResultadoNuevaSolucion::ErroresEnDatos);
    EXPECT_TRUE(cerradas);
    EXPECT_EQ(OcupGrup(0)[8], -1);
}

TEST_F(Lectura, NewSolutionBuildsAnUnplacedStack)
{
    InteraccionGuionada ui;
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 2);
    ASSERT_GT(UltimaSesion, 10);
    ASSERT_GE(Pila[0].Inicio, 0);
    // A free text placed at cell 3, which the new solution must unplace.
    ListaTextosLibres[4].Celda = 3;
    ui.EsperaCaja(QStringLiteral("será eliminada"), plat::RespSi);
    EXPECT_EQ(NuevaSolucion(), ResultadoNuevaSolucion::Hecha);
    EXPECT_EQ(HaySolucion, 1);
    EXPECT_EQ(SolucionDesdeCero, 1);
    // The new solution also leaves ClavesPendientes set to 1.
    EXPECT_EQ(ClavesPendientes, 1);
    EXPECT_EQ(ListaTextosLibres[4].Celda, -1);
    int sesiones = 0;
    // Empty stack entries are skipped; every other entry must be unplaced, and more than ten of
    // them exist.
    for (int s = 0; s <= UltimaSesion; ++s) {
        if (Pila[s].Asig == IdVacio) continue;
        ++sesiones;
        EXPECT_EQ(Pila[s].Inicio, -1) << s;
    }
    EXPECT_GT(sesiones, 10);
    // Every cell of group 0's grid must be free after the stack is rebuilt.
    for (int c = 0; c < kCeldasCuadro; ++c)
        ASSERT_EQ(OcupGrup(0)[c], -1) << c;
}

} // namespace
