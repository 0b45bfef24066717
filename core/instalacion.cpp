/*
 * Walks every file under the data folder, including hidden files and subfolders, and copies each
 * one whose relative path has no match in the program folder, found without regard to case.
 * Missing folders are made on the way, and any failure is noted without stopping the walk.
 */
#include "core/instalacion.h"

#include "platform/escritura.h"
#include "platform/rutas.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

bool CompletaDirPrograma(const QString &dirPrograma, const QString &datos, QString *error)
{
    // No data folder, or a path that is no folder, means nothing to copy and counts as success.
    if (datos.isEmpty() || !QFileInfo(datos).isDir())
        return true;
    // Relative paths of the files are taken against an absolute folder.
    const QString dirDatos = QFileInfo(datos).absoluteFilePath();
    bool bien = true;
    const QDir origen(dirDatos);
    QDirIterator it(dirDatos, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativa = origen.relativeFilePath(ruta);
        // Files named .keep are never copied.
        if (QFileInfo(ruta).fileName() == QLatin1String(".keep"))
            continue;
        const QString destino = plat::Une(dirPrograma, relativa);
        // A file already there, in any letter case, is left untouched.
        if (QFileInfo::exists(plat::BuscaArchivo(destino)))
            continue;
        const QString carpeta = QFileInfo(destino).absolutePath();
        QString e;
        // A folder of the same name in other letter case is used as it is.
        const QString carpetaReal = plat::BuscaArchivo(carpeta);
        if (!plat::AseguraCarpeta(carpetaReal) ||
            !plat::CopiaArchivo(plat::Une(carpetaReal, QFileInfo(destino).fileName()), ruta, &e)) {
            // The walk goes on after a failure, and error keeps only the most recent one's reason.
            bien = false;
            if (error)
                *error = relativa + QStringLiteral(": ") + e;
        }
    }
    return bien;
}
