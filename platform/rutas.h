#pragma once
// Paths on Linux for a program written for Windows drives and folders.
//
// The process never changes directory. The program folder is the current
// directory at start-up; a tracked "current folder" starts there and follows
// the folder of every file chosen in an open or save dialog. Windows paths
// written into the program ("\ZTEMP", "c:\zelvaries") are mapped onto the
// program folder, which stands for the drive. Files are found without regard
// to letter case.

#include <QString>

namespace plat {

void FijaDirPrograma(const QString &dir);
const QString &DirPrograma();
void FijaDirActual(const QString &dir);
const QString &DirActual();

// The folder with the files that come with the program (language file,
// weight sets, templates, sounds, help): DARTOMEL_SHARE_DIR in the
// environment, else share/dartomel beside the executable's folder, else the
// folder the build staged them in.
QString DirDatosInstalados();

// A Windows path ("\ZTEMP", "C:\ZTEMP\MatIB.dbf", "c:\zelvaries") as a local
// path: the drive (or the root of the current drive) becomes the program
// folder and backslashes become slashes. Local paths pass unchanged.
QString RutaLocal(const QString &ruta);

// `nombre` inside `dir`, joined with one slash.
QString Une(const QString &dir, const QString &nombre);

// The path of an existing file or folder whose name matches `ruta` without
// regard to letter case in every component; `ruta` itself when nothing
// matches (so that a new file gets the name the program asked for).
QString BuscaArchivo(const QString &ruta);
bool ExisteArchivo(const QString &ruta);  // found by BuscaArchivo and a regular file

struct PartesRuta {
    QString unidad;  // always empty on Linux
    QString dir;     // with its trailing slash, empty when none
    QString nombre;  // without extension
    QString ext;     // with its dot, empty when none
};
PartesRuta SeparaRuta(const QString &ruta);
QString CambiaExtension(const QString &ruta, const QString &ext);  // ext with its dot
bool ExtensionIgual(const QString &ruta, const QString &ext);      // without regard to case

// A plain file name: no folder parts, no drive, not "." or "..", not empty.
// Names read from files are accepted only in this form.
bool EsNombrePlano(const QString &nombre);

// Creates the folder and its parents when missing.
bool AseguraCarpeta(const QString &dir);
// The folder `dir` with every component that exists found without regard to
// letter case, the missing ones created under the spelling asked for (so
// "plantillas/general" lands in an existing "Plantillas"); empty when it
// could not be created.
QString CarpetaReal(const QString &dir);

} // namespace plat
