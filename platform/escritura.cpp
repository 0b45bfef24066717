#include "platform/escritura.h"

#include "platform/errores.h"
#include "platform/escritura_interna.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace interna {

QString gPasajera; // with its closing separator; empty none

// The temporary file of a write is named after its target and the process
// writing it: "DATOS.DAT.1234.dartomel-tmp". A process killed between its
// creation and the rename leaves it behind; the number tells the next write
// (or the next start) whether its writer is gone.
const QString kSufijoTemporal = QStringLiteral(".dartomel-tmp");
// A temporary file whose content is whole and which is being copied into
// its target in place (a file the rename could not give its owner, group
// and mode): "DATOS.DAT.1234.dartomel-new". A process killed while it
// copies leaves it as the only whole copy of what it was saving, so no
// clean-up removes it: only the next write of its target that succeeds.
// Both suffixes are of one length, so a target's temporary names share its
// shortened part (BaseTemporal).
const QString kSufijoCompleto = QStringLiteral(".dartomel-new");
static_assert(sizeof(".dartomel-tmp") == sizeof(".dartomel-new"));

// The widest process number a temporary name may carry (a pid_t).
constexpr qsizetype kCifrasProceso = 10;

// The longest file name the folder takes, in bytes.
qsizetype LargoMaximo(const QString &carpeta)
{
    const long n = ::pathconf(QFile::encodeName(carpeta).constData(), _PC_NAME_MAX);
    return n > 0 ? qsizetype(n) : qsizetype(NAME_MAX);
}

// A digest of the name that stays the same from one run to the next (the
// next run removes what this one left), as eight hexadecimal digits.
QString Digesto(const QByteArray &nombre)
{
    std::uint32_t h = 2166136261u;
    for (const char c : nombre) {
        h ^= std::uint8_t(c);
        h *= 16777619u;
    }
    return QStringLiteral("%1").arg(h, 8, 16, QLatin1Char('0'));
}

// What a temporary name of the target `nombre` in `carpeta` holds before
// ".<process>.dartomel-tmp": the target's name, or, where that would pass
// the longest name the folder takes, its beginning with "~" and a digest of
// the whole name, so that a file of any name that opens can be saved and
// the next write of the same target still knows the leftovers as its own.
QString BaseTemporal(const QString &carpeta, const QString &nombre)
{
    const qsizetype cola = 1 + kCifrasProceso + kSufijoTemporal.size();
    const qsizetype maximo = LargoMaximo(carpeta);
    const QByteArray bytes = QFile::encodeName(nombre);
    if (bytes.size() + cola <= maximo) return nombre;
    const QString firma = QLatin1Char('~') + Digesto(bytes);
    QString base = nombre;
    while (!base.isEmpty() && QFile::encodeName(base).size() + firma.size() + cola > maximo) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
    }
    return base + firma;
}

QString NombreTemporal(const QString &carpeta, const QString &nombre, qint64 proceso, const QString &sufijo)
{
    return QDir(carpeta).filePath(BaseTemporal(carpeta, nombre) + QLatin1Char('.') +
                                  QString::number(proceso) + sufijo);
}

// Why what stands at a name is no file at all: Ninguno for a regular file,
// whoever's it is (whether it may be written is its permissions' to say).
Ajeno ClaseNoArchivo(const struct stat &st)
{
    if (S_ISLNK(st.st_mode)) return Ajeno::Enlace;
    if (S_ISDIR(st.st_mode)) return Ajeno::Carpeta;
    if (S_ISFIFO(st.st_mode)) return Ajeno::Fifo;
    if (!S_ISREG(st.st_mode)) return Ajeno::Especial;
    return Ajeno::Ninguno;
}

// Why what stands at a name is not a file the program may remove: Ninguno
// for a regular file of this user. Another user's file is never taken away,
// whatever its permissions.
Ajeno ClaseAjena(const struct stat &st)
{
    if (const Ajeno clase = ClaseNoArchivo(st); clase != Ajeno::Ninguno) return clase;
    if (st.st_uid != ::geteuid()) return Ajeno::DeOtroUsuario;
    return Ajeno::Ninguno;
}

bool ProcesoVivo(qint64 proceso)
{
    if (proceso <= 0 || proceso != static_cast<pid_t>(proceso)) return false;
    if (proceso == getpid()) return true;
    return kill(static_cast<pid_t>(proceso), 0) == 0 || errno != ESRCH;
}

// Whether `nombre` is a name this program gives the temporary file of a
// write: "<target>.<process>.dartomel-tmp" (or "-new", `completo`) in this
// letter case, the process above 0 and written as the program writes it (no
// leading zeros). Its target and process when it is.
bool EsNombreTemporal(const QString &nombre, QString &objetivo, qint64 &proceso, bool &completo)
{
    completo = nombre.endsWith(kSufijoCompleto, Qt::CaseSensitive);
    if (!completo && !nombre.endsWith(kSufijoTemporal, Qt::CaseSensitive)) return false;
    const QString resto = nombre.chopped(kSufijoTemporal.size());
    const qsizetype punto = resto.lastIndexOf(QLatin1Char('.'));
    if (punto <= 0) return false;
    const QStringView numero = QStringView(resto).mid(punto + 1);
    if (numero.isEmpty() || numero.size() > kCifrasProceso || numero.front() == QLatin1Char('0')) return false;
    for (const QChar c : numero)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    proceso = numero.toLongLong();
    if (proceso != static_cast<pid_t>(proceso)) return false;
    objetivo = resto.left(punto);
    return true;
}

// Removes the temporary files of `carpeta` whose writer is gone, of the
// target named `objetivo` only when it is given (by the name its
// temporary files carry, BaseTemporal). This process's own name
// for that target is removed too: a write of it is about to begin. Only
// what a write leaves is removed: a regular file of this user. A link, a
// FIFO, a folder or another user's file of such a name is not ours.
// A whole copy left by a copy in place that was cut stays: its paths go to
// `completos` (of the target given), for the write to remove once it has
// put a newer content in place.
void BorraRestos(const QString &carpeta, const QString &objetivo, QStringList *completos)
{
    const QDir dir(carpeta);
    const QStringList filtro{QStringLiteral("*") + kSufijoTemporal, QStringLiteral("*") + kSufijoCompleto};
    const QString base = objetivo.isEmpty() ? QString() : BaseTemporal(carpeta, objetivo);
    const auto filtros = QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive;
    for (const QString &nombre : dir.entryList(filtro, filtros)) {
        QString de;
        qint64 proceso = 0;
        bool completo = false;
        if (!EsNombreTemporal(nombre, de, proceso, completo) || (!base.isEmpty() && de != base)) continue;
        const bool mio = !objetivo.isEmpty() && proceso == getpid();
        if (!mio && ProcesoVivo(proceso)) continue;
        const QByteArray ruta = QFile::encodeName(dir.filePath(nombre));
        struct stat st{};
        if (::lstat(ruta.constData(), &st) != 0 || ClaseAjena(st) != Ajeno::Ninguno) continue;
        if (!completo)
            ::unlink(ruta.constData());
        else if (completos && !base.isEmpty())
            *completos << dir.filePath(nombre);
    }
}

// A file the user made read-only is not replaced, as the systems the files
// come from refuse it. Its mode is looked at, not only the system's answer:
// the superuser may write any file, and is refused one without any write
// bit. Whether this user may write it is the system's to say from the mode
// and the user's groups, whoever owns the file. Why it may not be written;
// empty when it may.
QString MotivoSinEscritura(const QByteArray &ruta, const struct stat &st)
{
    const QString sinPermiso =
        TextoError(st.st_uid == ::geteuid() ? Ajeno::SoloLectura : Ajeno::DeOtroSinEscritura);
    if ((st.st_mode & 0222) == 0) return sinPermiso;
    if (::faccessat(AT_FDCWD, ruta.constData(), W_OK, AT_EACCESS) != 0)
        return errno == EACCES ? sinPermiso : TextoError(errno);
    return {};
}

prueba::FuncionEscribe gEscribe = nullptr;
prueba::FuncionTrunca gTrunca = nullptr;

// Writes the `n` bytes at `p`; `escritos` counts those the system took,
// a failure on the way included.
bool EscribeTodo(int fd, const char *p, qint64 n, qint64 *escritos)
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
        if (escritos) *escritos += k;
    }
    return true;
}

int Trunca(int fd, off_t largo)
{
    return gTrunca ? gTrunca(fd, largo) : ::ftruncate(fd, largo);
}

// The whole content of the open file `fd`, read from its beginning; false
// when it cannot be read.
bool LeeTodo(int fd, QByteArray &datos)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || st.st_size < 0) return false;
    QByteArray r(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype leidos = 0;
    while (leidos < r.size()) {
        const ssize_t k = ::pread(fd, r.data() + leidos, static_cast<size_t>(r.size() - leidos), leidos);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        leidos += k;
    }
    datos = std::move(r);
    return true;
}

// Gives the temporary file `fd` the owner, group and mode of the file it
// replaces, `anterior`, so that the rename changes nothing but the content:
// a file of a colleague in a shared folder stays theirs, with its group and
// permissions. The superuser can give it any owner; another user can give
// it only a group they belong to, and never another owner. Whether it
// carries all three.
bool TomaDuenoYModo(int fd, const struct stat &anterior)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) return false;
    if (st.st_uid != anterior.st_uid || st.st_gid != anterior.st_gid)
        (void)::fchown(fd, st.st_uid == anterior.st_uid ? uid_t(-1) : anterior.st_uid,
                       st.st_gid == anterior.st_gid ? gid_t(-1) : anterior.st_gid);
    // After the owner: a change of owner clears the set-id bits.
    (void)::fchmod(fd, anterior.st_mode & 07777);
    return ::fstat(fd, &st) == 0 && st.st_uid == anterior.st_uid && st.st_gid == anterior.st_gid &&
           (st.st_mode & 07777) == (anterior.st_mode & 07777);
}

// Waits until the disk holds the entries of the folder (a rename in it).
void SincronizaCarpeta(const QString &carpeta)
{
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Copies the whole new content into the target itself, for a target whose
// owner, group or mode the temporary file could not take: the file keeps
// them, as it keeps its inode. No single step replaces a file's content in
// place, so the content is first whole beside it, under the temporary name
// `temporal` (written, and on disk when `sincroniza`, before the target is
// touched). What a kill leaves at each step:
//   - before the temporary file is renamed: the old target whole, and a
//     temporary file that the next write or start removes;
//   - after it is renamed to the whole copy's name ("-new"), before the
//     first byte of the target is written: the old target whole;
//   - while the target is written, from its beginning: the new content's
//     beginning followed by the rest of the old;
//   - once the new content is in, before the target is cut to its length
//     (only a new content shorter than the old is cut): the new content
//     followed by the end of the old one;
//   - after the cut, before the whole copy is removed: the new target.
// From the rename on, the whole copy stays beside the target: no clean-up
// removes it, the next write of the target that succeeds does.
// A full disk is met, where the file system can tell, before the target
// is touched, and the copy goes. A failure once the target is open leaves
// the whole copy and says where it is, and whether the target changed
// (half written) or still holds its old content byte for byte: what it
// held is read first to tell.
bool CopiaEnSuSitio(const QString &carpeta, const QString &nombre, const QByteArray &rutaObjetivo,
                    const QByteArray &rutaTemporal, const QByteArray &datos, bool sincroniza, QString *error,
                    FalloEscritura *fallo)
{
    auto falla = [error, fallo](const QString &texto, FalloEscritura donde) {
        if (error) *error = texto;
        if (fallo) *fallo = donde;
        return false;
    };
    const QString completo = NombreTemporal(carpeta, nombre, getpid(), kSufijoCompleto);
    const QByteArray rutaCompleto = QFile::encodeName(completo);
    if (::rename(rutaTemporal.constData(), rutaCompleto.constData()) != 0) {
        const int codigo = errno;
        ::unlink(rutaTemporal.constData());
        return falla(TextoError(codigo), FalloEscritura::Escribir);
    }
    if (sincroniza) SincronizaCarpeta(carpeta);
    // Whatever stands there now must still be a regular file: a FIFO put in
    // its place is not waited for, a link is not followed. Read as well
    // where this user may, to know what it held.
    const int banderas = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(rutaObjetivo.constData(), O_RDWR | banderas);
    if (fd < 0 && errno == EACCES) fd = ::open(rutaObjetivo.constData(), O_WRONLY | banderas);
    struct stat st
    {
    };
    QString motivo;
    if (fd < 0 && errno == ELOOP)
        motivo = TextoError(Ajeno::Enlace);
    else if (fd < 0 || ::fstat(fd, &st) != 0)
        motivo = TextoError(errno);
    else if (!S_ISREG(st.st_mode))
        motivo = TextoError(ClaseNoArchivo(st));
    if (!motivo.isEmpty()) {
        if (fd >= 0) ::close(fd);
        ::unlink(rutaCompleto.constData());
        return falla(motivo, FalloEscritura::Abrir);
    }
    if (const int estado = ::fcntl(fd, F_GETFL); estado != -1)
        (void)::fcntl(fd, F_SETFL, estado & ~O_NONBLOCK);
    if (datos.size() > st.st_size &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(datos.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT)) {
        const int codigo = errno;
        ::close(fd);
        ::unlink(rutaCompleto.constData());
        return falla(TextoError(codigo), FalloEscritura::Escribir);
    }
    QByteArray anterior;
    const bool conocido = LeeTodo(fd, anterior);
    qint64 escritos = 0;
    bool cortado = false;
    bool bien = EscribeTodo(fd, datos.constData(), datos.size(), &escritos);
    // Only a shorter content is cut: a cut before the new bytes are in
    // would lose the old end while the file holds neither content.
    if (bien && datos.size() < st.st_size) {
        bien = Trunca(fd, static_cast<off_t>(datos.size())) == 0;
        cortado = bien;
    }
    if (bien && sincroniza) bien = ::fdatasync(fd) == 0;
    int codigo = bien ? 0 : errno;
    if (::close(fd) != 0 && bien) {
        bien = false;
        codigo = errno;
    }
    if (!bien) {
        // The bytes written over the old ones changed it only where they
        // differ; what it held could not be read, any byte written counts.
        const bool cambiado =
            cortado || (escritos > 0 && (!conocido || escritos > anterior.size() ||
                                         std::memcmp(datos.constData(), anterior.constData(),
                                                     static_cast<size_t>(escritos)) != 0));
        return falla(TextoErrorEnSuSitio(codigo, completo, cambiado), FalloEscritura::Escribir);
    }
    ::unlink(rutaCompleto.constData());
    return true;
}

// The new content under the temporary name, renamed over the target;
// `sincroniza` waits until the disk holds it before the rename. A regular
// file is replaced, whoever owns it, when this user may write it; it keeps
// its owner, group and mode (CopiaEnSuSitio where the temporary file cannot
// take them).
bool Reemplaza(const QString &ruta, const QByteArray &datos, QString *error, bool sincroniza,
               FalloEscritura *fallo, Nombrado nombrado)
{
    if (fallo) *fallo = FalloEscritura::Ninguno;
    auto falla = [error, fallo](const QString &texto, FalloEscritura donde) {
        if (error) *error = texto;
        if (fallo) *fallo = donde;
        return false;
    };
    QFileInfo info(ruta);
    // A link the user named is followed: the file it points at is replaced,
    // the link stays. One that leads nowhere names no file.
    if (nombrado == Nombrado::PorElUsuario && info.isSymLink()) {
        if (!info.exists()) return falla(TextoError(ENOENT), FalloEscritura::Abrir);
        info = QFileInfo(info.canonicalFilePath());
    }
    const QString objetivo = info.absoluteFilePath();
    const QString carpeta = info.absolutePath(), nombre = info.fileName();
    const QByteArray rutaObjetivo = QFile::encodeName(objetivo);
    // Only a regular file is replaced, and only one this user may write.
    struct stat anterior
    {
    };
    const bool reemplaza = ::lstat(rutaObjetivo.constData(), &anterior) == 0;
    if (reemplaza)
        if (const Ajeno clase = ClaseNoArchivo(anterior); clase != Ajeno::Ninguno)
            return falla(TextoError(clase), FalloEscritura::Abrir);
    // A name longer than the folder takes is told as such before anything
    // is written.
    if (!NombreCabe(objetivo)) return falla(TextoError(ENAMETOOLONG), FalloEscritura::Abrir);
    if (reemplaza)
        if (const QString motivo = MotivoSinEscritura(rutaObjetivo, anterior); !motivo.isEmpty())
            return falla(motivo, FalloEscritura::Abrir);
    // A folder thrown away at exit holds no leftovers of another run, and
    // listing it at every write of a table was most of a run's set-up.
    QStringList completos;
    if (!EnCarpetaPasajera(objetivo)) BorraRestos(carpeta, nombre, &completos);

    // The temporary file beside the target, so that the rename replaces it
    // in one step. The folder may not allow one: writing in place without
    // the whole new content beside it would risk the old content, so that
    // is an error too.
    const QString temporal = NombreTemporal(carpeta, nombre, getpid());
    const QByteArray rutaTemporal = QFile::encodeName(temporal);
    const int fd = ::open(rutaTemporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return falla(TextoError(errno), FalloEscritura::Abrir);
    bool bien = EscribeTodo(fd, datos.constData(), datos.size()) && (!sincroniza || ::fdatasync(fd) == 0);
    int codigo = bien ? 0 : errno;
    // The owner, group and mode only once the content is whole: a temporary
    // file the superuser gave another user is no longer this user's, and
    // one a kill leaves then (between here and the rename) stays for good.
    const bool enSuSitio = bien && reemplaza && !TomaDuenoYModo(fd, anterior);
    if (::close(fd) != 0 && bien) {
        bien = false;
        codigo = errno;
    }
    // The content could not be written (a full disk), or the target could
    // not be replaced by it (a folder stands there, say).
    FalloEscritura donde = FalloEscritura::Escribir;
    if (bien && enSuSitio) {
        if (!CopiaEnSuSitio(carpeta, nombre, rutaObjetivo, rutaTemporal, datos, sincroniza, error, fallo))
            return false;
    } else if (bien && ::rename(rutaTemporal.constData(), rutaObjetivo.constData()) != 0) {
        bien = false;
        codigo = errno;
        donde = FalloEscritura::Abrir;
    }
    if (!bien) {
        ::unlink(rutaTemporal.constData());
        return falla(TextoError(codigo), donde);
    }
    // The target holds the newest content now: what a cut copy in place
    // left of it is out of date.
    for (const QString &c : completos)
        ::unlink(QFile::encodeName(c).constData());
    return true;
}

} // namespace interna

using namespace interna;

void FijaCarpetaPasajera(const QString &carpeta)
{
    gPasajera = carpeta.isEmpty() ? QString() : QDir::cleanPath(carpeta) + QLatin1Char('/');
}

bool EnCarpetaPasajera(const QString &ruta)
{
    return !gPasajera.isEmpty() && QDir::cleanPath(ruta).startsWith(gPasajera);
}

bool EscribeArchivoSeguro(const QString &ruta, const QByteArray &datos, QString *error, FalloEscritura *fallo,
                          Nombrado nombrado)
{
    return Reemplaza(ruta, datos, error, !EnCarpetaPasajera(ruta), fallo, nombrado);
}

bool EscribeArchivoProvisional(const QString &ruta, const QByteArray &datos, QString *error,
                               FalloEscritura *fallo, Nombrado nombrado)
{
    return Reemplaza(ruta, datos, error, false, fallo, nombrado);
}

bool NombreCabe(const QString &ruta)
{
    const QFileInfo info(ruta);
    return QFile::encodeName(info.fileName()).size() <= LargoMaximo(info.absolutePath());
}

bool HayEntrada(const QString &ruta)
{
    struct stat st{};
    return !ruta.isEmpty() && ::lstat(QFile::encodeName(ruta).constData(), &st) == 0;
}

bool EsArchivoPropio(const QString &ruta)
{
    struct stat st{};
    return !ruta.isEmpty() && ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 &&
           ClaseAjena(st) == Ajeno::Ninguno;
}

QString MotivoAjeno(const QString &ruta)
{
    struct stat st{};
    if (ruta.isEmpty() || ::lstat(QFile::encodeName(ruta).constData(), &st) != 0) return {};
    return TextoError(ClaseAjena(st));
}

QString MotivoNoEscribible(const QString &ruta)
{
    if (!NombreCabe(ruta)) return TextoError(ENAMETOOLONG);
    const QByteArray r = QFile::encodeName(ruta);
    struct stat st{};
    if (ruta.isEmpty() || ::lstat(r.constData(), &st) != 0) return {};
    if (const Ajeno clase = ClaseNoArchivo(st); clase != Ajeno::Ninguno) return TextoError(clase);
    return MotivoSinEscritura(r, st);
}

bool EsSoloLectura(const QString &ruta)
{
    const QByteArray local = QFile::encodeName(ruta);
    struct stat st
    {
    };
    return !ruta.isEmpty() && ::stat(local.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           !MotivoSinEscritura(local, st).isEmpty();
}

bool BorraArchivoPropio(const QString &ruta)
{
    return EsArchivoPropio(ruta) && ::unlink(QFile::encodeName(ruta).constData()) == 0;
}


namespace {

// A descriptor of the regular file at `ruta` (or the one a link leads to)
// opened with `flags`, without waiting for a FIFO's writer or a device;
// reads and writes through it wait as usual. -1, the reason and why
// otherwise.
int AbreRegular(const QString &ruta, int flags, QString *error, FalloLectura *fallo)
{
    auto falla = [error, fallo](const QString &motivo, FalloLectura que) {
        if (error) *error = motivo;
        if (fallo) *fallo = que;
        return -1;
    };
    if (fallo) *fallo = FalloLectura::Ninguno;
    const QByteArray r = QFile::encodeName(ruta);
    const int fd = ruta.isEmpty() ? -1 : ::open(r.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int codigo = ruta.isEmpty() ? ENOENT : errno;
        if (codigo == ENOENT) return falla(TextoError(codigo), FalloLectura::NoExiste);
        // A folder opened for writing, a socket: no file either.
        struct stat st
        {
        };
        if (::stat(r.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return falla(TextoError(ClaseAjena(st)), FalloLectura::NoEsArchivo);
        return falla(TextoError(codigo), FalloLectura::Leer);
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        const int codigo = errno;
        ::close(fd);
        return falla(TextoError(codigo), FalloLectura::Leer);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return falla(TextoError(ClaseAjena(st)), FalloLectura::NoEsArchivo);
    }
    const int estado = ::fcntl(fd, F_GETFL);
    if (estado != -1) (void)::fcntl(fd, F_SETFL, estado & ~O_NONBLOCK);
    return fd;
}

// Up to `maximo` bytes of the file (all of it when negative).
bool Lee(const QString &ruta, qint64 maximo, QByteArray &datos, QString *error, FalloLectura *fallo)
{
    const int fd = AbreRegular(ruta, O_RDONLY, error, fallo);
    if (fd < 0) return false;
    QByteArray leidos;
    char bloque[65536];
    while (maximo < 0 || leidos.size() < maximo) {
        const qint64 pide =
            maximo < 0 ? qint64(sizeof bloque) : std::min<qint64>(sizeof bloque, maximo - leidos.size());
        const ssize_t k = ::read(fd, bloque, static_cast<size_t>(pide));
        if (k < 0) {
            if (errno == EINTR) continue;
            const int codigo = errno;
            ::close(fd);
            if (error) *error = TextoError(codigo);
            if (fallo) *fallo = FalloLectura::Leer;
            return false;
        }
        if (k == 0) break;
        leidos.append(bloque, k);
    }
    ::close(fd);
    datos = std::move(leidos);
    return true;
}

} // namespace

bool LeeArchivo(const QString &ruta, QByteArray &datos, QString *error, FalloLectura *fallo)
{
    return Lee(ruta, -1, datos, error, fallo);
}

bool LeeInicioArchivo(const QString &ruta, qint64 maximo, QByteArray &datos, QString *error,
                      FalloLectura *fallo)
{
    return Lee(ruta, std::max<qint64>(maximo, 0), datos, error, fallo);
}

bool AbreArchivoRegular(QFile &archivo, QIODevice::OpenMode modo, QString *error, FalloLectura *fallo)
{
    const bool lee = modo & QIODevice::ReadOnly, escribe = modo & QIODevice::WriteOnly;
    const int flags = lee && escribe ? O_RDWR : escribe ? O_WRONLY : O_RDONLY;
    const int fd = AbreRegular(archivo.fileName(), flags, error, fallo);
    if (fd < 0) return false;
    if (!archivo.open(fd, modo, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error) *error = TextoErrorQt(archivo.errorString());
        if (fallo) *fallo = FalloLectura::Leer;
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

void prueba::FijaTrunca(FuncionTrunca f)
{
    gTrunca = f;
}

} // namespace plat
