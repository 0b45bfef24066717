#include "platform/escritura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

QString gPasajera; // with its closing separator; empty none

// The temporary file of a write is named after its target and the process
// writing it: "DATOS.DAT.1234.dartomel-tmp". A process killed between its
// creation and the rename leaves it behind; the number tells the next write
// (or the next start) whether its writer is gone.
const QString kSufijoTemporal = QStringLiteral(".dartomel-tmp");

QString NombreTemporal(const QString &objetivo, qint64 proceso)
{
    return objetivo + QLatin1Char('.') + QString::number(proceso) + kSufijoTemporal;
}

bool ProcesoVivo(qint64 proceso)
{
    if (proceso <= 0 || proceso != static_cast<pid_t>(proceso)) return false;
    if (proceso == getpid()) return true;
    return kill(static_cast<pid_t>(proceso), 0) == 0 || errno != ESRCH;
}

// Removes the temporary files of `carpeta` whose writer is gone, of the
// target named `objetivo` only when it is given. This process's own name
// for that target is removed too: a write of it is about to begin.
void BorraRestos(const QString &carpeta, const QString &objetivo)
{
    const QDir dir(carpeta);
    const QStringList filtro{QStringLiteral("*") + kSufijoTemporal};
    for (const QString &nombre : dir.entryList(filtro, QDir::Files | QDir::Hidden | QDir::System)) {
        // "<target>.<process>.dartomel-tmp"
        const QString resto = nombre.chopped(kSufijoTemporal.size());
        const qsizetype punto = resto.lastIndexOf(QLatin1Char('.'));
        if (punto <= 0) continue;
        const QStringView numero = QStringView(resto).mid(punto + 1);
        bool esNumero = !numero.isEmpty() && numero.size() <= 10;
        for (const QChar c : numero)
            esNumero = esNumero && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!esNumero || (!objetivo.isEmpty() && resto.left(punto) != objetivo)) continue;
        const qint64 proceso = numero.toLongLong();
        const bool mio = !objetivo.isEmpty() && proceso == getpid();
        if (mio || !ProcesoVivo(proceso)) QFile::remove(dir.filePath(nombre));
    }
}

QString TextoError(int codigo)
{
    return qt_error_string(codigo);
}

prueba::FuncionEscribe gEscribe = nullptr;

bool EscribeTodo(int fd, const char *p, qint64 n)
{
    while (n > 0) {
        const ssize_t k = gEscribe ? gEscribe(fd, p, static_cast<unsigned long>(n))
                                   : ::write(fd, p, static_cast<size_t>(n));
        if (k < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += k;
        n -= k;
    }
    return true;
}

// The new content under the temporary name, renamed over the target;
// `sincroniza` waits until the disk holds it before the rename.
bool Reemplaza(const QString &ruta, const QByteArray &datos, QString *error, bool sincroniza,
               FalloEscritura *fallo = nullptr)
{
    if (fallo) *fallo = FalloEscritura::Ninguno;
    auto falla = [error, fallo](const QString &texto, FalloEscritura donde) {
        if (error) *error = texto;
        if (fallo) *fallo = donde;
        return false;
    };
    // A link is followed: the file it points at is replaced, the link stays.
    QFileInfo info(ruta);
    if (info.isSymLink() && info.exists()) info = QFileInfo(info.canonicalFilePath());
    const QString objetivo = info.absoluteFilePath();
    const QString carpeta = info.absolutePath(), nombre = info.fileName();
    // A folder thrown away at exit holds no leftovers of another run, and
    // listing it at every write of a table was most of a run's set-up.
    if (!EnCarpetaPasajera(objetivo)) BorraRestos(carpeta, nombre);

    // The temporary file beside the target, so that the rename replaces it
    // in one step. The folder may not allow one: writing in place would
    // risk the old content, so that is an error too.
    const QString temporal = NombreTemporal(objetivo, getpid());
    const QByteArray rutaTemporal = QFile::encodeName(temporal);
    const int fd = ::open(rutaTemporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return falla(TextoError(errno), FalloEscritura::Abrir);
    // The new file keeps the permissions of the one it replaces.
    struct stat anterior{};
    if (::stat(QFile::encodeName(objetivo).constData(), &anterior) == 0 && S_ISREG(anterior.st_mode))
        (void)::fchmod(fd, anterior.st_mode & 07777);
    bool bien = EscribeTodo(fd, datos.constData(), datos.size()) && (!sincroniza || ::fdatasync(fd) == 0);
    int codigo = bien ? 0 : errno;
    if (::close(fd) != 0 && bien) {
        bien = false;
        codigo = errno;
    }
    // The content could not be written (a full disk), or the target could
    // not be replaced by it (a folder stands there, say).
    FalloEscritura donde = FalloEscritura::Escribir;
    if (bien && ::rename(rutaTemporal.constData(), QFile::encodeName(objetivo).constData()) != 0) {
        bien = false;
        codigo = errno;
        donde = FalloEscritura::Abrir;
    }
    if (!bien) {
        ::unlink(rutaTemporal.constData());
        return falla(TextoError(codigo), donde);
    }
    return true;
}

} // namespace

void FijaCarpetaPasajera(const QString &carpeta)
{
    gPasajera = carpeta.isEmpty() ? QString() : QDir::cleanPath(carpeta) + QLatin1Char('/');
}

bool EnCarpetaPasajera(const QString &ruta)
{
    return !gPasajera.isEmpty() && QDir::cleanPath(ruta).startsWith(gPasajera);
}

bool EscribeArchivoSeguro(const QString &ruta, const QByteArray &datos, QString *error, FalloEscritura *fallo)
{
    return Reemplaza(ruta, datos, error, !EnCarpetaPasajera(ruta), fallo);
}

bool EscribeArchivoProvisional(const QString &ruta, const QByteArray &datos, QString *error,
                               FalloEscritura *fallo)
{
    return Reemplaza(ruta, datos, error, false, fallo);
}

void BorraRestosEscritura(const QString &carpeta)
{
    if (!carpeta.isEmpty()) BorraRestos(carpeta, QString());
}

bool LeeArchivo(const QString &ruta, QByteArray &datos, QString *error)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    datos = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

int CopiaArchivo(const QString &destino, const QString &origen, QString *error)
{
    QByteArray datos;
    if (!LeeArchivo(origen, datos, error))
        return 0;
    return EscribeArchivoSeguro(destino, datos, error) ? 1 : 0;
}

void prueba::FijaEscribe(FuncionEscribe f)
{
    gEscribe = f;
}

} // namespace plat
