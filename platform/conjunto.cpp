#include "platform/dbf/almacen.h"
#include "platform/dbf/error.h"
#include "platform/errores.h"
#include "platform/escritura.h"
#include "platform/escritura_interna.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {

using namespace interna;

namespace {

// The new content of a file of a set, whole beside it: its process's own,
// like a temporary file, but kept until the set is decided (no clean-up of
// temporary files removes it), so the suffix is another of the same length.
const QString kSufijoConjunto = QStringLiteral(".dartomel-set");
static_assert(sizeof(".dartomel-tmp") == sizeof(".dartomel-set"));
// The journal of a set: "conjunto.<process>.dartomel-log".
const QString kPrefijoDiario = QStringLiteral("conjunto.");
const QString kSufijoDiario = QStringLiteral(".dartomel-log");
constexpr char kFirma[8] = {'D', 'A', 'R', 'T', 'C', 'N', 'J', '1'};

std::function<bool(int)> gPaso;
// Sets this process is writing now: its own files of a set are not
// leftovers meanwhile.
int gEnCurso = 0;

// How an entry of a set puts its file in place.
enum class Tipo : char {
    Renombra = 'R', // the new file renamed over the old one
    Copia = 'C',    // the new content copied into the old file, which keeps its owner, group and mode
    Quita = 'Q',    // the name removed
};

struct Entrada
{
    Tipo tipo;
    QString preparado; // the new file beside (not for Quita)
    QString nombre;    // the file of the set
};

// A whole number of the journal, when the bytes up to `fin` hold it.
template <class T> bool TomaNumero(const char *&p, const char *fin, T &v)
{
    if (fin - p < static_cast<std::ptrdiff_t>(sizeof(T))) return false;
    v = TomaEntero<T>(p);
    return true;
}

void PonNombre(QByteArray &b, const QString &n)
{
    const QByteArray bytes = QFile::encodeName(n);
    PonEntero(b, static_cast<std::uint16_t>(bytes.size()));
    b.append(bytes);
}

bool TomaNombre(const char *&p, const char *fin, QString &n)
{
    std::uint16_t largo = 0;
    if (!TomaNumero(p, fin, largo) || fin - p < largo) return false;
    n = QFile::decodeName(QByteArray(p, largo));
    p += largo;
    return true;
}

QByteArray BytesDiario(const std::vector<Entrada> &entradas)
{
    QByteArray b(kFirma, sizeof kFirma);
    PonEntero(b, static_cast<std::uint32_t>(entradas.size()));
    for (const Entrada &e : entradas) {
        b.append(static_cast<char>(e.tipo));
        if (e.tipo != Tipo::Quita) PonNombre(b, e.preparado);
        PonNombre(b, e.nombre);
    }
    PonEntero(b, SumaBytes(b.constData(), static_cast<size_t>(b.size())));
    return b;
}

// A name of a file right in the folder: no folder part, no "." or "..".
bool NombrePlano(const QString &n)
{
    return !n.isEmpty() && n != QLatin1String(".") && n != QLatin1String("..") && !n.contains(QLatin1Char('/')) &&
           !n.contains(QChar(0));
}

// The process number of a name "<prefix><process><suffix>" written as the
// program writes it (no leading zeros, above 0); 0 when it is not one.
qint64 ProcesoDe(QStringView numero)
{
    if (numero.isEmpty() || numero.size() > 10 || numero.front() == QLatin1Char('0')) return 0;
    for (const QChar c : numero)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    const qint64 p = numero.toLongLong();
    return p == static_cast<pid_t>(p) ? p : 0;
}

// The process of a journal's name, 0 when it is no journal's.
qint64 ProcesoDiario(const QString &nombre)
{
    if (!nombre.startsWith(kPrefijoDiario) || !nombre.endsWith(kSufijoDiario)) return 0;
    return ProcesoDe(QStringView(nombre).mid(kPrefijoDiario.size(),
                                             nombre.size() - kPrefijoDiario.size() - kSufijoDiario.size()));
}

// The process of a new file's name, 0 when it is no new file of a set.
qint64 ProcesoPreparado(const QString &nombre)
{
    if (!nombre.endsWith(kSufijoConjunto)) return 0;
    const QStringView resto = QStringView(nombre).chopped(kSufijoConjunto.size());
    const qsizetype punto = resto.lastIndexOf(QLatin1Char('.'));
    return punto > 0 ? ProcesoDe(resto.mid(punto + 1)) : 0;
}

// The entries of a whole journal of the process `proceso`; false when it
// is no journal of ours (cut, damaged, or naming files that are not the
// new files of that process or not right in the folder).
bool LeeDiario(const QByteArray &b, qint64 proceso, std::vector<Entrada> &entradas)
{
    if (b.size() < qsizetype(sizeof kFirma) + 4 + 8 || std::memcmp(b.constData(), kFirma, sizeof kFirma) != 0)
        return false;
    const char *fin = b.constData() + b.size() - 8;
    const char *p = fin;
    std::uint64_t suma = 0;
    if (!TomaNumero(p, b.constData() + b.size(), suma) ||
        suma != SumaBytes(b.constData(), static_cast<size_t>(b.size() - 8)))
        return false;
    p = b.constData() + sizeof kFirma;
    std::uint32_t n = 0;
    if (!TomaNumero(p, fin, n)) return false;
    entradas.clear();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (p >= fin) return false;
        Entrada e{static_cast<Tipo>(*p++), {}, {}};
        if (e.tipo != Tipo::Renombra && e.tipo != Tipo::Copia && e.tipo != Tipo::Quita) return false;
        if (e.tipo != Tipo::Quita && (!TomaNombre(p, fin, e.preparado) || ProcesoPreparado(e.preparado) != proceso ||
                                      !NombrePlano(e.preparado)))
            return false;
        if (!TomaNombre(p, fin, e.nombre) || !NombrePlano(e.nombre)) return false;
        entradas.push_back(std::move(e));
    }
    return p == fin;
}

QString Visible(const QString &ruta)
{
    return QDir::toNativeSeparators(ruta);
}

QString Linea(const QString &ruta, const QString &motivo)
{
    return Visible(ruta) + QStringLiteral(": ") + motivo;
}

// One step of a set's write: the tests may fail it (or end the process).
bool Paso(int &paso)
{
    ++paso;
    if (gPaso && !gPaso(paso)) {
        errno = EIO;
        return false;
    }
    return true;
}

// Whether a writer of the process `proceso` may still be at work, judged
// by its number: only where the file system keeps no locks, which judge
// a writer better (another process may have that number by now).
bool Vivo(qint64 proceso)
{
    return proceso == getpid() ? gEnCurso > 0 : ProcesoVivo(proceso);
}

// A file open for its lock, closed with its object.
struct Abierto
{
    int fd = -1;
    explicit Abierto(int f) : fd(f) {}
    Abierto(Abierto &&o) noexcept : fd(std::exchange(o.fd, -1)) {}
    Abierto(const Abierto &) = delete;
    ~Abierto()
    {
        if (fd >= 0) ::close(fd);
    }
};

// The write locks of the files of a set, taken in the order of their paths
// (as every program that takes several tables takes them) and held for the
// life of the object: the locks go before the files close.
class Cerrojos
{
public:
    // The lock of the regular file at `ruta`, when one stands there, waiting
    // for another program as a change of a table waits. False, and why in
    // `error`, when it is held beyond the act's time or cannot be opened.
    bool Toma(const QString &ruta, QString *error)
    {
        const QByteArray local = QFile::encodeName(ruta);
        // Another program may put a new file at the name while this one
        // waits: the lock is of the file that stands there once it is held.
        for (int intento = 0; intento < 5; ++intento) {
            struct stat st
            {
            };
            if (::lstat(local.constData(), &st) != 0) return true;
            if (!S_ISREG(st.st_mode)) {
                if (error) *error = Linea(ruta, TextoError(ClaseNoArchivo(st)));
                return false;
            }
            int fd = ::open(local.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0 && errno == EACCES) fd = ::open(local.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT) continue;
                if (error) *error = Linea(ruta, TextoError(errno));
                return false;
            }
            abiertos_.emplace_back(fd);
            try {
                cerrojos_.emplace_back(fd, ruta);
            } catch (const ErrorTabla &e) {
                if (error) *error = Linea(ruta, e.Texto());
                return false;
            }
            struct stat ahora
            {
            };
            struct stat abierto
            {
            };
            if (::fstat(fd, &abierto) == 0 && ::lstat(local.constData(), &ahora) == 0 &&
                ahora.st_dev == abierto.st_dev && ahora.st_ino == abierto.st_ino)
                return true;
        }
        return true;
    }
    // The lock of a file just made by this process (nobody waits for it),
    // which closes with the others.
    void TomaPropio(int fd, const QString &ruta)
    {
        abiertos_.emplace_back(fd);
        try {
            cerrojos_.emplace_back(fd, ruta);
        } catch (const ErrorTabla &) {
        }
    }

private:
    std::vector<Abierto> abiertos_;
    std::vector<dbf::CerrojoArchivo> cerrojos_; // after the files: released first
};

// The content of the new file copied into the old one, which keeps its
// inode, owner, group and mode; false and why when it cannot be.
bool CopiaDentro(const QByteArray &origen, const QByteArray &destino, int *codigo)
{
    QByteArray datos;
    const int fo = ::open(origen.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fo < 0 || !LeeTodo(fo, datos)) {
        *codigo = fo < 0 ? errno : EIO;
        if (fo >= 0) ::close(fo);
        return false;
    }
    ::close(fo);
    const int fd = ::open(destino.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st
    {
    };
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *codigo = fd < 0 ? errno : EISDIR;
        if (fd >= 0) ::close(fd);
        return false;
    }
    bool bien = EscribeTodo(fd, datos.constData(), datos.size()) &&
                (datos.size() >= st.st_size || Trunca(fd, static_cast<off_t>(datos.size())) == 0) &&
                ::fdatasync(fd) == 0;
    *codigo = bien ? 0 : errno;
    if (::close(fd) != 0 && bien) {
        bien = false;
        *codigo = errno;
    }
    return bien;
}

// Puts one entry of a set in place: true when it is, now or already
// (a new file no longer beside its own was put in place before).
bool Aplica(const QString &carpeta, const Entrada &e, int &paso, QString *error)
{
    const QDir dir(carpeta);
    const QString ruta = dir.filePath(e.nombre);
    const QByteArray destino = QFile::encodeName(ruta);
    auto falla = [&](int codigo) {
        if (error) *error = Linea(ruta, TextoError(codigo));
        return false;
    };
    struct stat st
    {
    };
    if (e.tipo == Tipo::Quita) {
        if (::lstat(destino.constData(), &st) != 0) return true;
        if (const Ajeno clase = ClaseAjena(st); clase != Ajeno::Ninguno) {
            if (error) *error = Linea(ruta, TextoError(clase));
            return false;
        }
        if (!Paso(paso) || ::unlink(destino.constData()) != 0) return errno == ENOENT || falla(errno);
        return true;
    }
    const QByteArray origen = QFile::encodeName(dir.filePath(e.preparado));
    if (::lstat(origen.constData(), &st) != 0) return true;
    // A regular file: the set's own, or one the superuser's set gave the
    // owner of the file it replaces.
    if (ClaseNoArchivo(st) != Ajeno::Ninguno) return true;
    if (!Paso(paso)) return falla(errno);
    if (e.tipo == Tipo::Renombra) {
        // What stands at the name must still be a file: a folder or a
        // FIFO put there meanwhile is no table of the set.
        if (::lstat(destino.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            if (error) *error = Linea(ruta, TextoError(ClaseNoArchivo(st)));
            return false;
        }
        return ::rename(origen.constData(), destino.constData()) == 0 || falla(errno);
    }
    int codigo = 0;
    if (!CopiaDentro(origen, destino, &codigo)) return falla(codigo);
    ::unlink(origen.constData());
    return true;
}

// Puts every entry in place, on from where a step failed; false, and the
// first failure in `error`, when one cannot be.
bool AplicaTodas(const QString &carpeta, const std::vector<Entrada> &entradas, int &paso, QString *error)
{
    bool bien = true;
    for (const Entrada &e : entradas)
        if (!Aplica(carpeta, e, paso, bien ? error : nullptr)) bien = false;
    SincronizaCarpeta(carpeta);
    return bien;
}

// Takes the locks of every file of the entries (those that stand there
// now, the new ones included), in the order of their paths.
bool TomaCerrojos(const QString &carpeta, const std::vector<Entrada> &entradas, Cerrojos &cerrojos,
                  QString *error)
{
    const QDir dir(carpeta);
    QStringList rutas;
    for (const Entrada &e : entradas) {
        rutas << dir.filePath(e.nombre);
        if (e.tipo != Tipo::Quita) rutas << dir.filePath(e.preparado);
    }
    rutas.sort();
    rutas.removeDuplicates();
    for (const QString &r : rutas)
        if (!cerrojos.Toma(r, error)) return false;
    return true;
}

// Whether a program holds the new file of a set at the path (its writer is
// at work, on this machine or on another that shares the folder): the
// writer holds the lock of each new file from its making until the set is
// whole. Where the file system keeps no locks, its process `proceso` says.
bool EnUso(const QString &ruta, qint64 proceso)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const dbf::Retencion r = dbf::RetencionArchivo(fd);
    ::close(fd);
    return r == dbf::Retencion::Retenida || (r == dbf::Retencion::SinCerrojos && Vivo(proceso));
}

// The journal of a set open with its lock. The writer holds that lock
// from before the journal has its name until it is gone, and the lock goes
// with its process, so that whoever takes it knows the writer gone (or
// done): then it may complete the set, and others take it for one at work
// meanwhile. Closed (the lock let go) with the object.
class DiarioTomado
{
public:
    DiarioTomado() = default;
    DiarioTomado(const DiarioTomado &) = delete;
    DiarioTomado &operator=(const DiarioTomado &) = delete;
    ~DiarioTomado()
    {
        cerrojo_.reset();
        if (fd_ >= 0) ::close(fd_);
    }
    // Takes the lock of the journal at `ruta` of the process `proceso`.
    // With `esperaPor`, a writer at work is waited for within the time of
    // the act, told as a wait for that file (dbf::CerrojoArchivo: throws
    // ErrorTabla past it); without, it is not waited for. Where the file
    // system keeps no locks, the writer is judged by its process. False
    // while the writer is at work.
    bool Toma(const QString &ruta, qint64 proceso, const QString *esperaPor)
    {
        const QByteArray local = QFile::encodeName(ruta);
        fd_ = ::open(local.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            // Another user's journal: judged, never completed here.
            const int fd = ::open(local.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return errno == ENOENT || !Vivo(proceso);
            const dbf::Retencion r = dbf::RetencionArchivo(fd);
            ::close(fd);
            return r == dbf::Retencion::Libre || (r == dbf::Retencion::SinCerrojos && !Vivo(proceso));
        }
        switch (dbf::TomaCerrojoSiLibre(fd_)) {
        case dbf::Retencion::Libre:
            return true;
        case dbf::Retencion::SinCerrojos:
            return !Vivo(proceso);
        case dbf::Retencion::Retenida:
            break;
        }
        if (!esperaPor) return false;
        cerrojo_.emplace(fd_, *esperaPor);
        return cerrojo_->Tomado() || !Vivo(proceso);
    }
    // Whether the journal taken is still the file at `ruta` (its writer, or
    // another that completed it, did not remove it meanwhile).
    bool EnSuNombre(const QString &ruta) const
    {
        struct stat abierto
        {
        };
        struct stat ahora
        {
        };
        return fd_ >= 0 && ::fstat(fd_, &abierto) == 0 &&
               ::lstat(QFile::encodeName(ruta).constData(), &ahora) == 0 && abierto.st_dev == ahora.st_dev &&
               abierto.st_ino == ahora.st_ino;
    }

private:
    int fd_ = -1;
    std::optional<dbf::CerrojoArchivo> cerrojo_;
};

// How a journal of the folder was found.
enum class Diario {
    Hecho,     // completed now, or gone already: its set is whole
    EnCurso,   // its writer is at work
    Pendiente, // left unfinished, and it could not be completed here
};

// The journal `nombre` of `carpeta` of the process `proceso`: completed
// when its writer is gone and it is whole (a journal cut or damaged
// decided no set, and goes); with `esperaPor`, a writer at work is waited
// for first (see DiarioTomado).
Diario CompletaDiario(const QString &carpeta, const QString &nombre, qint64 proceso,
                      const QString *esperaPor = nullptr)
{
    const QDir dir(carpeta);
    const QString ruta = dir.filePath(nombre);
    DiarioTomado tomado;
    if (!tomado.Toma(ruta, proceso, esperaPor)) return Diario::EnCurso;
    if (!HayEntrada(ruta)) return Diario::Hecho;
    if (!EsArchivoPropio(ruta)) return Diario::Pendiente;
    QByteArray bytes;
    std::vector<Entrada> entradas;
    if (!LeeArchivo(ruta, bytes) || !LeeDiario(bytes, proceso, entradas)) {
        // No whole journal: no set was decided by it.
        return BorraArchivoPropio(ruta) ? Diario::Hecho : Diario::Pendiente;
    }
    for (const Entrada &e : entradas)
        if (e.tipo != Tipo::Quita && EnUso(dir.filePath(e.preparado), proceso)) return Diario::EnCurso;
    Cerrojos cerrojos;
    int paso = 0;
    if (!TomaCerrojos(carpeta, entradas, cerrojos, nullptr) || !AplicaTodas(carpeta, entradas, paso, nullptr))
        return Diario::Pendiente;
    const bool quitado = tomado.EnSuNombre(ruta) && BorraArchivoPropio(ruta);
    SincronizaCarpeta(carpeta);
    return quitado || !HayEntrada(ruta) ? Diario::Hecho : Diario::Pendiente;
}

// The journals of sets in `carpeta` (names), in the order of their names.
QStringList Diarios(const QString &carpeta)
{
    QStringList r;
    const QDir dir(carpeta);
    for (const QString &n :
         dir.entryList({QStringLiteral("*") + kSufijoDiario},
                       QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive, QDir::Name))
        if (ProcesoDiario(n) != 0) r << n;
    return r;
}

// Whether the file open as `fd` is the one at the path `local` now.
bool MismoArchivo(int fd, const QByteArray &local)
{
    struct stat abierto
    {
    };
    struct stat ahora
    {
    };
    return ::fstat(fd, &abierto) == 0 && ::lstat(local.constData(), &ahora) == 0 &&
           abierto.st_dev == ahora.st_dev && abierto.st_ino == ahora.st_ino;
}

// Writes the journal `ruta` whole (beside it first, on disk, then renamed
// into place), its lock taken before it has its name and kept with the
// set's other locks. False, and why in `error`, when it is not in place.
bool EscribeDiario(const QString &ruta, const QByteArray &datos, Cerrojos &cerrojos, QString *error)
{
    const QFileInfo info(ruta);
    const QString temporal = NombreTemporal(info.absolutePath(), info.fileName(), getpid());
    const QByteArray local = QFile::encodeName(temporal);
    BorraArchivoPropio(temporal);
    const int fd = ::open(local.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error) *error = TextoError(errno);
        return false;
    }
    cerrojos.TomaPropio(fd, temporal);
    if (!EscribeTodo(fd, datos.constData(), datos.size()) || ::fdatasync(fd) != 0 ||
        ::rename(local.constData(), QFile::encodeName(ruta).constData()) != 0) {
        if (error) *error = TextoError(errno ? errno : ENOSPC);
        BorraArchivoPropio(temporal);
        return false;
    }
    SincronizaCarpeta(info.absolutePath());
    return true;
}

} // namespace

EscrituraConjunto::EscrituraConjunto(const QString &carpeta) : carpeta_(carpeta) {}

EscrituraConjunto::~EscrituraConjunto() = default;

void EscrituraConjunto::Pon(const QString &nombre, const QByteArray &datos)
{
    pon_.emplace_back(nombre, datos);
}

void EscrituraConjunto::Quita(const QString &nombre)
{
    if (!quita_.contains(nombre)) quita_ << nombre;
}

EscrituraConjunto::Resultado EscrituraConjunto::Escribe(QString *error)
{
    struct EnCurso
    {
        EnCurso() { ++gEnCurso; }
        ~EnCurso() { --gEnCurso; }
    } enCurso;
    const QDir dir(carpeta_);
    auto falla = [error](const QString &linea) {
        if (error) *error = linea;
        return Resultado::NadaCambiado;
    };

    // What stands at each name must be a file the set may replace or remove.
    std::vector<std::optional<struct stat>> anteriores;
    for (const auto &[nombre, datos] : pon_) {
        const QString ruta = dir.filePath(nombre);
        if (!NombrePlano(nombre) || !NombreCabe(ruta)) return falla(Linea(ruta, TextoError(ENAMETOOLONG)));
        struct stat st
        {
        };
        anteriores.emplace_back();
        if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) continue;
        if (const QString motivo = MotivoNoEscribible(ruta); !motivo.isEmpty()) return falla(Linea(ruta, motivo));
        anteriores.back() = st;
    }
    for (const QString &nombre : quita_) {
        const QString ruta = dir.filePath(nombre);
        if (!NombrePlano(nombre)) return falla(Linea(ruta, TextoError(ENOENT)));
        if (!HayEntrada(ruta)) continue;
        QString motivo = MotivoAjeno(ruta);
        if (motivo.isEmpty()) motivo = MotivoNoEscribible(ruta);
        if (!motivo.isEmpty()) return falla(Linea(ruta, motivo));
    }

    std::vector<Entrada> entradas;
    for (const auto &[nombre, datos] : pon_)
        entradas.push_back(
            {Tipo::Renombra, QFileInfo(NombreTemporal(carpeta_, nombre, getpid(), kSufijoConjunto)).fileName(), nombre});
    for (const QString &nombre : quita_)
        entradas.push_back({Tipo::Quita, {}, nombre});

    // Nobody else writes or reads them until the set is whole. A set of
    // the folder under way or left unfinished goes first: put in place
    // after this one, it would bring back the files this one replaces.
    // It is looked for again once the locks are held (its writer may have
    // died while this one waited for them).
    std::optional<Cerrojos> cerrojos;
    for (int vuelta = 0; !cerrojos || HayConjunto(carpeta_); ++vuelta) {
        cerrojos.reset();
        if (vuelta > 2)
            return falla(
                Linea(carpeta_, QStringLiteral("otro programa está escribiendo de nuevo sus archivos")));
        QString motivo;
        try {
            const QString espera = dir.filePath(pon_.empty() ? quita_.value(0) : pon_.front().first);
            if (!CompletaConjuntos(carpeta_, espera, &motivo)) return falla(motivo);
        } catch (const ErrorTabla &e) {
            return falla(e.Texto());
        }
        cerrojos.emplace();
        if (!TomaCerrojos(carpeta_, entradas, *cerrojos, &motivo)) return falla(motivo);
    }

    // Each new content whole beside its file, and on disk.
    int paso = 0;
    auto quitaPreparados = [&] {
        for (size_t i = 0; i < pon_.size(); ++i)
            BorraArchivoPropio(dir.filePath(entradas[i].preparado));
    };
    for (size_t i = 0; i < pon_.size(); ++i) {
        const QString ruta = dir.filePath(entradas[i].preparado);
        const QByteArray local = QFile::encodeName(ruta);
        BorraArchivoPropio(ruta); // an earlier set of this process that failed
        const int fd =
            Paso(paso) ? ::open(local.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666) : -1;
        if (fd < 0) {
            const int codigo = errno;
            quitaPreparados();
            return falla(Linea(dir.filePath(pon_[i].first), TextoError(codigo)));
        }
        cerrojos->TomaPropio(fd, ruta);
        // An opener takes a new file whose lock nobody holds for one a
        // writer left: one that took it away in the moment before the lock
        // was taken leaves this one without its name.
        if (!MismoArchivo(fd, local)) {
            quitaPreparados();
            return falla(Linea(dir.filePath(pon_[i].first), TextoError(ENOENT)));
        }
        const QByteArray &datos = pon_[i].second;
        bool bien = EscribeTodo(fd, datos.constData(), datos.size()) && ::fdatasync(fd) == 0;
        const int codigo = bien ? 0 : errno;
        // A file it replaces keeps its owner, group and mode: where the new
        // one cannot take them, its content goes into the old file itself.
        if (bien && anteriores[i] && !TomaDuenoYModo(fd, *anteriores[i])) entradas[i].tipo = Tipo::Copia;
        if (!bien) {
            quitaPreparados();
            return falla(Linea(dir.filePath(pon_[i].first), TextoError(codigo ? codigo : ENOSPC)));
        }
    }
    SincronizaCarpeta(carpeta_);

    // The journal: from here on the set is decided. Its lock is held from
    // before it has its name until it goes, and with the process: whoever
    // finds it taken knows this writer at work, whoever takes it knows it
    // gone.
    const QString diario = dir.filePath(kPrefijoDiario + QString::number(getpid()) + kSufijoDiario);
    QString errorDiario;
    if (!Paso(paso) || !EscribeDiario(diario, BytesDiario(entradas), *cerrojos, &errorDiario)) {
        if (errorDiario.isEmpty()) errorDiario = TextoError(errno);
        quitaPreparados();
        return falla(Linea(carpeta_, errorDiario));
    }
    QString primero;
    // A step that fails once is tried again: the set is decided, and only
    // its files in place leave the folder whole.
    if (!AplicaTodas(carpeta_, entradas, paso, &primero) && !AplicaTodas(carpeta_, entradas, paso, nullptr)) {
        if (error) *error = primero;
        return Resultado::Pendiente;
    }
    if (Paso(paso)) BorraArchivoPropio(diario);
    SincronizaCarpeta(carpeta_);
    return Resultado::Escrito;
}

void BorraRestosEscritura(const QString &carpeta)
{
    if (carpeta.isEmpty()) return;
    const QDir dir(carpeta);
    const auto filtros = QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive;
    // The sets whose journal was written are completed; their processes
    // keep their new files until then. A writer at work holds its journal.
    QList<qint64> pendientes;
    for (const QString &n : Diarios(carpeta)) {
        const qint64 proceso = ProcesoDiario(n);
        if (CompletaDiario(carpeta, n, proceso) != Diario::Hecho) pendientes << proceso;
    }
    // The new files of sets that never wrote their journal: the old files
    // stand, and these go. A writer at work holds them.
    for (const QString &n : dir.entryList({QStringLiteral("*") + kSufijoConjunto}, filtros)) {
        const qint64 proceso = ProcesoPreparado(n);
        if (proceso == 0 || pendientes.contains(proceso)) continue;
        const QString ruta = dir.filePath(n);
        if (!EnUso(ruta, proceso)) BorraArchivoPropio(ruta);
    }
    BorraRestos(carpeta, QString());
}

QStringList ConjuntosPendientes(const QString &carpeta)
{
    QStringList r;
    if (carpeta.isEmpty()) return r;
    const QDir dir(carpeta);
    for (const QString &n : Diarios(carpeta)) {
        DiarioTomado tomado;
        if (tomado.Toma(dir.filePath(n), ProcesoDiario(n), nullptr) && HayEntrada(dir.filePath(n)))
            r << dir.filePath(n);
    }
    return r;
}

bool HayConjunto(const QString &carpeta)
{
    return !carpeta.isEmpty() && !Diarios(carpeta).isEmpty();
}

bool CompletaConjuntos(const QString &carpeta, const QString &espera, QString *motivo)
{
    if (carpeta.isEmpty()) return true;
    const QDir dir(carpeta);
    for (const QString &n : Diarios(carpeta))
        if (CompletaDiario(carpeta, n, ProcesoDiario(n), &espera) != Diario::Hecho) {
            if (motivo) *motivo = Visible(dir.filePath(n));
            return false;
        }
    return true;
}

void prueba::FijaPasoConjunto(std::function<bool(int paso)> f)
{
    gPaso = std::move(f);
}

} // namespace plat
