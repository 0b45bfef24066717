/*
 * Checks that CompletaDirPrograma, given the data folder as a relative path, copies into the
 * program folder the files it lacks, subfolders included, and keeps a file it already has, even
 * when the two names differ only in letter case.
 */
#include "core/instalacion.h"
#include "platform/escritura.h"

#include "support/carpeta_programa.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(Instalacion, CopiesWhatTheFolderLacksAndKeepsWhatItHas)
{
    CarpetaPrograma prog;
    QTemporaryDir datos;
    QDir(datos.path()).mkpath("Plantillas/general");
    ASSERT_TRUE(plat::EscribeArchivoSeguro(datos.filePath("confgen.DBF"), "nuevo"));
    ASSERT_TRUE(plat::EscribeArchivoSeguro(datos.filePath("Plantillas/general/NivCurPl.dbf"), "cursos"));
    ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("CONFGEN.DBF"), "del usuario"));

    // The data folder given relative to the current directory of the process.
    const QString relativa = QDir::current().relativeFilePath(datos.path());
    ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), relativa));
    QByteArray b;
    ASSERT_TRUE(plat::LeeArchivo(prog.Ruta("Plantillas/general/NivCurPl.dbf"), b));
    EXPECT_EQ(b, "cursos");
    ASSERT_TRUE(plat::LeeArchivo(prog.Ruta("CONFGEN.DBF"), b));
    EXPECT_EQ(b, "del usuario");
    // Only CONFGEN.DBF at the top: confgen.DBF was taken as the same file and not copied beside
    // it.
    EXPECT_EQ(QDir(prog.Ruta()).entryList(QDir::Files), QStringList({"CONFGEN.DBF"}));
}
