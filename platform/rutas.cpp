/*
 * Two process-wide folders are kept as function statics: the program folder, taken from the
 * working directory at first use, and the tracked current folder, which starts equal to it.
 * Setting the program folder resets the current folder. Windows-style paths are rewritten onto the
 * program folder. BuscaArchivo walks a path one component at a time, keeping the exact name when
 * it exists and otherwise taking a case-insensitive match read from the folder. Splitting, the
 * extension helpers and CarpetaReal build on this; CarpetaReal reuses existing spellings before
 * creating the rest.
 */
#include "platform/rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#if defined(Q_OS_UNIX)
#include <dirent.h>
#endif

#ifndef DARTOMEL_SHARE_DIR
// An empty fallback, so DirDatosInstalados returns an empty path when neither the environment nor
// the folder beside the executable supplies one.
#define DARTOMEL_SHARE_DIR ""
#endif

namespace plat {
namespace {

QString &ProgramaRef()
{
    static QString d = QDir::currentPath();
    return d;
}
QString &ActualRef()
{
    // Initialised from the program folder on first use, so reading DirActual before any setter
    // runs gives the program folder.
    static QString d = ProgramaRef();
    return d;
}

bool EsLetraUnidad(const QString &r)
{
    // Only an ASCII letter followed by a colon counts as a drive, so "é:" or "ab" does not.
    return r.size() >= 2 && r[1] == QLatin1Char(':') && r[0].isLetter() && r[0].unicode() < 128;
}

} // namespace

void FijaDirPrograma(const QString &dir)
{
    ProgramaRef() = QDir::cleanPath(QDir(dir).absolutePath());
    ActualRef() = ProgramaRef();
}
const QString &DirPrograma() { return ProgramaRef(); }
void FijaDirActual(const QString &dir) { ActualRef() = QDir::cleanPath(QDir(dir).absolutePath()); }
const QString &DirActual() { return ActualRef(); }

QString DirDatosInstalados()
{
    const QByteArray env = qgetenv("DARTOMEL_SHARE_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    if (QCoreApplication::instance()) {
        const QString junto = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../share/dartomel");
        if (QFileInfo(junto).isDir())
            return QDir::cleanPath(junto);
    }
    return QStringLiteral(DARTOMEL_SHARE_DIR);
}

QString RutaLocal(const QString &ruta)
{
    // A path counts as Windows only if it has a backslash or a drive; "/tmp/x" passes through
    // unchanged.
    const bool windows = ruta.contains(QLatin1Char('\\')) || EsLetraUnidad(ruta);
    if (!windows)
        return ruta;
    QString r = ruta;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (EsLetraUnidad(r))
        r = r.mid(2);
    if (r.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(DirPrograma() + r);
    return r;  // relative: the caller decides against which folder
}

QString Une(const QString &dir, const QString &nombre)
{
    if (dir.isEmpty())
        return nombre;
    // This avoids a double slash when dir is "/" or already ends in a slash.
    if (dir.endsWith(QLatin1Char('/')))
        return dir + nombre;
    return dir + QLatin1Char('/') + nombre;
}

namespace {

// The entry of `carpeta` whose name is `nombre` but for letter case: the
// first in name order when several are. The folder's names are read as they
// stand and compared; only when several match are they listed in order.
QString EntradaSinMayusculas(const QString &carpeta, const QString &nombre)
{
    // The listing's order decides which of several matches wins; the listing also serves when
    // opendir cannot open the folder.
    auto enOrden = [&] {
        const QStringList entradas =
            QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &e : entradas)
            if (e.compare(nombre, Qt::CaseInsensitive) == 0) return e;
        return QString();
    };
#if defined(Q_OS_UNIX)
    // readdir returns entries in no defined order, so matches are counted and only a single match
    // is taken directly.
    DIR *d = opendir(QFile::encodeName(carpeta).constData());
    if (!d) return enOrden();
    QString hallada;
    int halladas = 0;
    while (const dirent *e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        const QString n = QFile::decodeName(e->d_name);
        if (n.compare(nombre, Qt::CaseInsensitive) != 0) continue;
        hallada = n;
        ++halladas;
    }
    closedir(d);
    // For example, with both "Datos.DAT" and "datos.dat" present, halladas is 2 and the ordered
    // listing chooses.
    return halladas > 1 ? enOrden() : hallada;
#else
    return enOrden();
#endif
}

} // namespace

QString BuscaArchivo(const QString &ruta)
{
    // A path that already exists is returned unchanged, at the cost of one existence check.
    if (ruta.isEmpty() || QFileInfo::exists(ruta))
        return ruta;
    const QString limpia = QDir::cleanPath(ruta);
    const QStringList partes = limpia.split(QLatin1Char('/'));
    QString actual;
    int desde = 0;
    if (limpia.startsWith(QLatin1Char('/'))) {
        actual = QStringLiteral("/");
        desde = 1;
    } else {
        actual = QStringLiteral(".");
    }
    for (int i = desde; i < partes.size(); ++i) {
        const QString &p = partes[i];
        if (p.isEmpty())
            continue;
        // The exact spelling is tried first, so it wins over any case-insensitive match.
        QString exacta = actual == QLatin1String(".") ? p : Une(actual, p);
        if (QFileInfo::exists(exacta)) {
            actual = exacta;
            continue;
        }
        const QString hallada = EntradaSinMayusculas(actual, p);
        // When any component is missing, the original path is returned rather than a partly
        // corrected one.
        if (hallada.isEmpty())
            return ruta;
        actual = actual == QLatin1String(".") ? hallada : Une(actual, hallada);
    }
    // For example, "datos/curso.dat" with a folder "Datos" holding "CURSO.DAT" gives
    // "Datos/CURSO.DAT".
    return actual;
}

bool ExisteArchivo(const QString &ruta)
{
    return QFileInfo(BuscaArchivo(ruta)).isFile();
}

PartesRuta SeparaRuta(const QString &ruta)
{
    PartesRuta p;
    const qsizetype barra = ruta.lastIndexOf(QLatin1Char('/'));
    p.dir = barra >= 0 ? ruta.left(barra + 1) : QString();
    QString archivo = ruta.mid(barra + 1);
    const qsizetype punto = archivo.lastIndexOf(QLatin1Char('.'));
    // The last dot splits the name: "a/b.tar.gz" gives dir "a/", nombre "b.tar" and ext ".gz". A
    // leading dot followed by more text is all extension (".bashrc" gives an empty nombre), while
    // "." stays whole.
    if (punto > 0 || (punto == 0 && archivo.size() > 1 && archivo != QLatin1String(".."))) {
        p.nombre = archivo.left(punto);
        p.ext = archivo.mid(punto);
    } else {
        p.nombre = archivo;
    }
    return p;
}

QString CambiaExtension(const QString &ruta, const QString &ext)
{
    const PartesRuta p = SeparaRuta(ruta);
    // The unit is ignored, and an empty ext removes the extension.
    return p.dir + p.nombre + ext;
}

bool ExtensionIgual(const QString &ruta, const QString &ext)
{
    return SeparaRuta(ruta).ext.compare(ext, Qt::CaseInsensitive) == 0;
}

bool EsNombrePlano(const QString &nombre)
{
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        return false;
    // Backslashes and colons are refused as well as slashes, so Windows folder and drive parts are
    // rejected too.
    if (nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) || nombre.contains(QLatin1Char(':')))
        return false;
    return !nombre.contains(QChar(0));
}

bool AseguraCarpeta(const QString &dir)
{
    // mkpath also returns true when the folder already exists.
    return QDir().mkpath(dir);
}

QString CarpetaReal(const QString &dir)
{
    const QString limpia = QDir::cleanPath(dir);
    // The whole path is resolved case-insensitively first; when it names an existing folder,
    // nothing is created.
    QString real = BuscaArchivo(limpia);
    if (!QFileInfo(real).isDir()) {
        // The longest leading part that exists, in its own spelling; the
        // rest is created as asked.
        QStringList resto;
        QString cabeza = limpia;
        // Trailing components are removed until a prefix resolves to an existing folder; for
        // example, "plantillas/general/x" with only "Plantillas" existing gives head "plantillas"
        // and rest "general/x", hence "Plantillas/general/x".
        while (!cabeza.isEmpty() && !QFileInfo(BuscaArchivo(cabeza)).isDir()) {
            const int barra = cabeza.lastIndexOf(QLatin1Char('/'));
            if (barra < 0) {
                resto.prepend(cabeza);
                cabeza.clear();
                break;
            }
            resto.prepend(cabeza.mid(barra + 1));
            // A slash at position 0 keeps "/" as the head, so absolute paths stop at the root.
            cabeza = barra == 0 ? QStringLiteral("/") : cabeza.left(barra);
        }
        const QString nuevas = resto.join(QLatin1Char('/'));
        // An empty head means no prefix exists (a relative path), so the whole path is created as
        // asked.
        real = cabeza.isEmpty() ? nuevas : Une(BuscaArchivo(cabeza), nuevas);
        if (!QDir().mkpath(real)) return {};
    }
    return real;
}

} // namespace plat
