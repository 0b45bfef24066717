/*
 * Tests for the path helpers. RutaLocal maps Windows-style paths into the program folder given by
 * CarpetaPrograma. BuscaArchivo, ExisteArchivo and CarpetaReal resolve existing names regardless
 * of letter case. SeparaRuta splits paths like fnsplit, and EsNombrePlano accepts only a single
 * name with no folder part.
 */
#include "platform/escritura.h"
#include "platform/rutas.h"

#include "support/carpeta_programa.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace plat;

TEST(Rutas, WindowsPathsLandInTheProgramFolder)
{
    // Each test gets its own program folder: Ruta() is its path, and Ruta with a relative name
    // gives a path under it.
    CarpetaPrograma prog;
    const QString p = prog.Ruta();
    // A path rooted with a backslash or with a drive letter lands under p, with the drive dropped
    // and the name's letter case kept. A relative path only has its backslashes turned into
    // slashes.
    struct { QString entrada, esperada; } casos[] = {
        {"\\ZTEMP", p + "/ZTEMP"},
        {"\\ZTEMP\\asig.dbf", p + "/ZTEMP/asig.dbf"},
        {"C:\\ZTEMP\\MatIB.dbf", p + "/ZTEMP/MatIB.dbf"},
        {"c:\\zelvaries", p + "/zelvaries"},
        {"/home/u/datos.DAT", "/home/u/datos.DAT"},  // local paths pass unchanged
        {"Plantillas\\general", "Plantillas/general"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RutaLocal(c.entrada), c.esperada) << c.entrada.toStdString();
}

TEST(Rutas, FilesAreFoundWithoutRegardToLetterCase)
{
    CarpetaPrograma prog;
    QDir(prog.Ruta()).mkpath("Plantillas/General");
    ASSERT_TRUE(EscribeArchivoSeguro(prog.Ruta("Plantillas/General/NomAsgpl.DBF"), "x"));
    // A lookup in any letter case returns the spelling on disk.
    EXPECT_EQ(BuscaArchivo(prog.Ruta("plantillas/general/nomasgpl.dbf")), prog.Ruta("Plantillas/General/NomAsgpl.DBF"));
    EXPECT_TRUE(ExisteArchivo(prog.Ruta("PLANTILLAS/GENERAL/NOMASGPL.dbf")));
    // Nothing matches: the name asked for, so that a new file gets it.
    EXPECT_EQ(BuscaArchivo(prog.Ruta("plantillas/otra/x.dbf")), prog.Ruta("plantillas/otra/x.dbf"));
    // Tests with one mixed-case file and with several spellings of one name.
    EXPECT_FALSE(ExisteArchivo(prog.Ruta("Plantillas/General")));  // a folder is no file
    // Several spellings: the first of the folder in name order, whichever
    // was written first.
    for (const char *n : {"NOMASGPL.dbf", "nomasgpl.DBF"})
        ASSERT_TRUE(EscribeArchivoSeguro(prog.Ruta(QStringLiteral("Plantillas/General/") + n), "x"));
    // Three spellings of one name now coexist, and the expected answer is taken from entryList so
    // that the test assumes no sort order of its own.
    const QStringList orden = QDir(prog.Ruta("Plantillas/General")).entryList(QDir::Files);
    ASSERT_EQ(orden.size(), 3);
    EXPECT_EQ(BuscaArchivo(prog.Ruta("plantillas/general/NomAsgPl.Dbf")),
              prog.Ruta(QStringLiteral("Plantillas/General/") + orden[0]));
}

TEST(Rutas, FoldersAreCreatedBesideTheSpellingThatExists)
{
    CarpetaPrograma prog;
    QDir(prog.Ruta()).mkpath("Plantillas");
    // An existing component in other letter case is used, the missing ones made.
    EXPECT_EQ(CarpetaReal(prog.Ruta("plantillas/general")), prog.Ruta("Plantillas/general"));
    EXPECT_TRUE(QFileInfo(prog.Ruta("Plantillas/general")).isDir());
    EXPECT_FALSE(QFileInfo::exists(prog.Ruta("plantillas")));
    // A second call finds the "general" just made, despite the different case.
    EXPECT_EQ(CarpetaReal(prog.Ruta("PLANTILLAS/GENERAL")), prog.Ruta("Plantillas/general"));
    EXPECT_EQ(CarpetaReal(prog.Ruta("Departamentos")), prog.Ruta("Departamentos"));
    // A file in the way: the folder cannot be made.
    ASSERT_TRUE(EscribeArchivoSeguro(prog.Ruta("ZTEMP"), "x"));
    // An empty QString means the folder could not be made.
    EXPECT_EQ(CarpetaReal(prog.Ruta("ZTEMP/sub")), QString());
}

TEST(Rutas, SplitsLikeTheOldFnsplit)
{
    // Dir keeps its trailing slash and ext its dot, and only the last dot starts the extension. A
    // name that begins with a dot is all extension, and a trailing slash leaves the name empty.
    struct { QString ruta, dir, nombre, ext; } casos[] = {
        {"/h/CENTRO.DAT", "/h/", "CENTRO", ".DAT"},
        {"CENTRO", "", "CENTRO", ""},
        {"/h/a.b.Z01", "/h/", "a.b", ".Z01"},
        {"/h/.DAT", "/h/", "", ".DAT"},
        {"/h/dir/", "/h/dir/", "", ""},
    };
    for (const auto &c : casos) {
        const PartesRuta p = SeparaRuta(c.ruta);
        EXPECT_EQ(p.dir, c.dir) << c.ruta.toStdString();
        EXPECT_EQ(p.nombre, c.nombre) << c.ruta.toStdString();
        EXPECT_EQ(p.ext, c.ext) << c.ruta.toStdString();
    }
    EXPECT_EQ(CambiaExtension("/h/CENTRO.DAT", ".CFG"), "/h/CENTRO.CFG");
    // The comparison ignores letter case but needs the whole extension, so ".dat2" does not match
    // ".DAT".
    EXPECT_TRUE(ExtensionIgual("/h/centro.dat", ".DAT"));
    EXPECT_FALSE(ExtensionIgual("/h/centro.dat2", ".DAT"));
}

TEST(Rutas, PlainNamesHaveNoFolderParts)
{
    // Dots and blanks inside a name are allowed.
    for (const char *bien : {"RESPALDO", "Castellano", "general", "mi copia.1"})
        EXPECT_TRUE(EsNombrePlano(bien)) << bien;
    // Rejected are the empty name, . and .., and anything with a slash, a backslash or a drive
    // colon.
    for (const char *mal : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "/etc/passwd"})
        EXPECT_FALSE(EsNombrePlano(mal)) << mal;
}
