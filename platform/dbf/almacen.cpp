#include "platform/dbf/almacen.h"

#include "platform/codepage.h"
#include "platform/dbf/clave.h"
#include "platform/dbf/error.h"
#include "platform/dbf/mdx.h"
#include "platform/errores.h"
#include "platform/escritura.h"
#include "platform/escritura_interna.h"
#include "platform/rutas.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace plat::dbf {
namespace {

QHash<QString, std::weak_ptr<Almacen>> &Abiertos()
{
    static QHash<QString, std::weak_ptr<Almacen>> a;
    return a;
}

QHash<QString, std::vector<DefIndice>> &IndicesRegistrados()
{
    static QHash<QString, std::vector<DefIndice>> r;
    return r;
}

// Which file, and as it was left: a change by anyone since shows.
struct Identidad
{
    std::uint64_t dispositivo = 0, inodo = 0;
    std::int64_t tamano = 0, segundos = 0, nanosegundos = 0;
    Identidad() = default;
    explicit Identidad(const struct stat &st)
        : dispositivo(static_cast<std::uint64_t>(st.st_dev)), inodo(static_cast<std::uint64_t>(st.st_ino)),
          tamano(static_cast<std::int64_t>(st.st_size)), segundos(static_cast<std::int64_t>(st.st_mtim.tv_sec)),
          nanosegundos(static_cast<std::int64_t>(st.st_mtim.tv_nsec))
    {
    }
    bool operator==(const Identidad &) const = default;
};

// The index files left to write of the tables of a folder the process
// throws away, by canonical path: the tags they would be written with.
struct Diferido
{
    Identidad tabla;
    std::vector<DefIndice> etiquetas;
    bool perdidas = false;
};

QHash<QString, Diferido> &Diferidos()
{
    static QHash<QString, Diferido> d;
    return d;
}

QString Canonica(const QString &ruta)
{
    const QString c = QFileInfo(ruta).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(ruta).absoluteFilePath()) : c;
}

QString Visible(const QString &ruta)
{
    return QDir::toNativeSeparators(ruta);
}

bool EsFoxPro(std::uint8_t version)
{
    return version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5 || version == 0xFB;
}

// A file's lock, as dBase itself locks a table another program shares: the
// whole file, for writing or for reading. Taken on the open file itself
// (not on the process), so that it holds whatever else opens the file;
// flock where the system knows no such locks. A file system that keeps no
// locks at all is written without: a program alone on its folder loses
// nothing by it.
enum Cerrojo { kSinCerrojo = 0, kCerrojoOfd, kCerrojoFlock };

// How long a change waits for another program's lock: far longer than any
// of its writes takes, short enough to say so while the user waits.
std::chrono::milliseconds gEsperaCerrojo = std::chrono::seconds(10);

// 1 taken, 0 held by another, -1 the file system keeps no locks.
int IntentaCerrojo(int fd, bool escritura, Cerrojo &como)
{
#ifdef F_OFD_SETLK
    struct flock fl
    {
    };
    fl.l_type = static_cast<short>(escritura ? F_WRLCK : F_RDLCK);
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) {
        como = kCerrojoOfd;
        return 1;
    }
    if (errno == EAGAIN || errno == EACCES) return 0;
    if (errno != EINVAL) return -1;
#endif
    if (::flock(fd, (escritura ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
        como = kCerrojoFlock;
        return 1;
    }
    return errno == EWOULDBLOCK ? 0 : -1;
}

void SueltaCerrojo(int fd, int como)
{
    if (como == kCerrojoOfd) {
#ifdef F_OFD_SETLK
        struct flock fl
        {
        };
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        ::fcntl(fd, F_OFD_SETLK, &fl);
#endif
    } else if (como == kCerrojoFlock) {
        ::flock(fd, LOCK_UN);
    }
}

AvisoEspera *gAviso = nullptr;

// A wait told for its scope. While the one told lets events run, a wait
// they start is not told again: it cannot run events inside events.
class EsperaAvisada
{
public:
    explicit EsperaAvisada(const QString &visible) : aviso_(std::exchange(gAviso, nullptr))
    {
        if (aviso_) aviso_->EmpiezaEspera(visible);
    }
    ~EsperaAvisada()
    {
        if (!aviso_) return;
        gAviso = aviso_;
        aviso_->TerminaEspera(tomado_);
    }
    // Whether to go on waiting.
    bool Sigue() { return !aviso_ || aviso_->SigueEspera(); }
    void Tomado() { tomado_ = true; }
    EsperaAvisada(const EsperaAvisada &) = delete;
    EsperaAvisada &operator=(const EsperaAvisada &) = delete;

private:
    AvisoEspera *aviso_;
    bool tomado_ = false;
};

// How far ahead of the system's steady clock the waits' clock runs (tests).
std::chrono::milliseconds gAdelanto{0};

std::chrono::steady_clock::time_point Reloj()
{
    return std::chrono::steady_clock::now() + gAdelanto;
}

std::function<void(const QString &)> gAlSoltar;

// The act running (the outermost PlazoEspera), or none.
const PlazoEspera *gActo = nullptr;

// The shared stores of this process that hold their file's lock now.
int gBloqueadas = 0;

// Waits for the lock; throws, naming the table, when another program keeps
// it beyond kEsperaCerrojo (counted from the beginning of the act running,
// when one runs) or the one told gives the wait up.
Cerrojo TomaCerrojo(int fd, bool escritura, const QString &visible)
{
    const auto inicio = gActo ? gActo->Inicio() : Reloj();
    auto pausa = std::chrono::milliseconds(2);
    std::optional<EsperaAvisada> espera;
    for (bool sigue = true;;) {
        Cerrojo como = kSinCerrojo;
        const int r = IntentaCerrojo(fd, escritura, como);
        // A file that takes no lock at all is not waited for either.
        if (r != 0) {
            if (espera) espera->Tomado();
            return r > 0 ? como : kSinCerrojo;
        }
        // Said as the user's act is: a change not saved, or a table not
        // read (where the act only shows the tables, whatever it writes of
        // its own on the way).
        const bool cambio = escritura && !(gActo && gActo->Lectura());
        if (!sigue || Reloj() >= inicio + gEsperaCerrojo)
            throw ErrorTabla(
                (cambio ? QStringLiteral("Otro programa tiene ocupada la tabla %1: el cambio no se ha "
                                         "guardado. Inténtelo de nuevo.")
                        : QStringLiteral("Otro programa tiene ocupada la tabla %1: no se ha podido "
                                         "leer. Inténtelo de nuevo."))
                    .arg(visible));
        if (!espera) espera.emplace(visible);
        std::this_thread::sleep_for(pausa);
        pausa = std::min(pausa * 2, std::chrono::milliseconds(50));
        sigue = espera->Sigue();
    }
}

// Whether the file open as `fd` is still the one at the path `ruta`.
bool EnSuNombre(int fd, const QString &ruta)
{
    struct stat abierto
    {
    };
    struct stat ahora
    {
    };
    return ::fstat(fd, &abierto) != 0 || ::stat(QFile::encodeName(ruta).constData(), &ahora) != 0 ||
           (abierto.st_dev == ahora.st_dev && abierto.st_ino == ahora.st_ino);
}

// A read lock for one scope.
class CerrojoLectura
{
public:
    CerrojoLectura(int fd, const QString &visible) : fd_(fd), como_(TomaCerrojo(fd, false, visible)) {}
    ~CerrojoLectura() { SueltaCerrojo(fd_, como_); }
    CerrojoLectura(const CerrojoLectura &) = delete;
    CerrojoLectura &operator=(const CerrojoLectura &) = delete;

private:
    int fd_;
    Cerrojo como_;
};

// The whole of an open file, read from its start whatever its position.
bool LeeTodo(int fd, QByteArray &bytes, int *codigo)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        *codigo = errno;
        return false;
    }
    bytes.resize(static_cast<qsizetype>(st.st_size));
    qint64 leidos = 0;
    while (leidos < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + leidos, static_cast<size_t>(bytes.size() - leidos), leidos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *codigo = errno;
            return false;
        }
        if (n == 0) break; // cut meanwhile: what there is
        leidos += n;
    }
    bytes.resize(static_cast<qsizetype>(leidos));
    // Grown meanwhile (a writer without the lock): the rest too.
    for (char b[4096];;) {
        const ssize_t n = ::pread(fd, b, sizeof b, leidos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(b, static_cast<qsizetype>(n));
        leidos += n;
    }
    return true;
}

// ---------------------------------------------------------------- the journal of a write that may be cut

// The system copies a write into the file a page at a time and, when the
// program is killed in the middle, may stop between two pages: a record
// write within one page is whole, one across a page boundary may be cut.
// Such a write of a shared table first leaves its bytes, old and new, in a
// journal beside the table (its name with ".dbj"), complete or not at all
// (written aside and renamed into place), and removes it once the write is
// whole. Whoever reads the file next under its lock and finds the write cut
// there (the new bytes up to some place, the old ones after it) takes the
// new bytes: the record is as it becomes. A journal of another file, or of
// bytes the file no longer holds, is dropped.
constexpr qint64 kPagina = 4096;
constexpr char kFirmaDiario[8] = {'D', 'A', 'R', 'T', 'D', 'B', 'J', '1'};
std::function<void()> gCorteEscritura;

struct Diario
{
    std::uint64_t dispositivo = 0, inodo = 0;
    std::int64_t pos = 0;
    std::string viejo, nuevo;
};

using interna::PonEntero;
using interna::SumaBytes;
using interna::TomaEntero;

QString RutaDiario(const QString &tabla)
{
    const bool mayusculas = SeparaRuta(tabla).ext == SeparaRuta(tabla).ext.toUpper();
    return CambiaExtension(tabla, mayusculas ? QStringLiteral(".DBJ") : QStringLiteral(".dbj"));
}

QByteArray BytesDiario(const Diario &d)
{
    QByteArray b(kFirmaDiario, sizeof kFirmaDiario);
    PonEntero(b, d.dispositivo);
    PonEntero(b, d.inodo);
    PonEntero(b, d.pos);
    PonEntero(b, static_cast<std::uint32_t>(d.nuevo.size()));
    b.append(d.viejo.data(), static_cast<qsizetype>(d.viejo.size()));
    b.append(d.nuevo.data(), static_cast<qsizetype>(d.nuevo.size()));
    PonEntero(b, SumaBytes(b.constData(), static_cast<size_t>(b.size())));
    return b;
}

// False when `bytes` is no whole journal.
bool LeeDiario(const QByteArray &bytes, Diario &d)
{
    constexpr qsizetype kFijo = sizeof kFirmaDiario + 8 + 8 + 8 + 4;
    if (bytes.size() < kFijo + 8 || std::memcmp(bytes.constData(), kFirmaDiario, sizeof kFirmaDiario) != 0)
        return false;
    const char *p = bytes.constData() + sizeof kFirmaDiario;
    d.dispositivo = TomaEntero<std::uint64_t>(p);
    d.inodo = TomaEntero<std::uint64_t>(p);
    d.pos = TomaEntero<std::int64_t>(p);
    const std::uint32_t n = TomaEntero<std::uint32_t>(p);
    if (bytes.size() != kFijo + 2 * static_cast<qsizetype>(n) + 8) return false;
    const char *fin = bytes.constData() + bytes.size() - 8;
    if (TomaEntero<std::uint64_t>(fin) != SumaBytes(bytes.constData(), static_cast<size_t>(bytes.size() - 8)))
        return false;
    d.viejo.assign(p, n);
    d.nuevo.assign(p + n, n);
    return true;
}

bool EscribeTodoEn(int fd, const char *datos, qint64 n, qint64 pos)
{
    while (n > 0) {
        const ssize_t escritos = ::pwrite(fd, datos, static_cast<size_t>(n), pos);
        if (escritos < 0 && errno == EINTR) continue;
        if (escritos <= 0) return false;
        datos += escritos;
        n -= escritos;
        pos += escritos;
    }
    return true;
}

// A journal to take: a regular file with something in it.
bool HayDiario(const QString &tabla)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(RutaDiario(tabla)).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_size > 0;
}

// A journal of this user's removed; a colleague's emptied where it may be
// written (an empty one is dropped), its owner and mode kept. Whatever is
// no regular file at that name (a link, a FIFO, a folder) stays as it is:
// no journal was written there.
void QuitaDiario(const QString &ruta)
{
    if (BorraArchivoPropio(ruta)) return;
    const QByteArray local = QFile::encodeName(ruta);
    struct stat st
    {
    };
    if (::lstat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
    const int fd = ::open(local.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
}

// Whether the bytes [pos, pos + n) of the table read whole into `todo` lie
// within one of its records, as the header gives them: a journal is only
// written for a record, and one that says otherwise is no journal of ours.
bool EnUnRegistro(const QByteArray &todo, std::int64_t pos, qint64 n)
{
    if (todo.size() < kCabecera || n <= 0) return false;
    const auto *b = reinterpret_cast<const std::uint8_t *>(todo.constData());
    const qint64 registros = qint64(b[4]) | qint64(b[5]) << 8 | qint64(b[6]) << 16 | qint64(b[7]) << 24;
    const qint64 cabecera = qint64(b[8]) | qint64(b[9]) << 8, largo = qint64(b[10]) | qint64(b[11]) << 8;
    if (largo <= 0 || cabecera < kCabecera || pos < cabecera || pos > todo.size() - n) return false;
    const qint64 r = (pos - cabecera) / largo;
    return r < registros && pos + n <= cabecera + (r + 1) * largo;
}

// The write a killed writer left cut in the table at `ruta`, open as `fd`
// and read whole into `todo`: `todo` takes it whole, and with `escribe`
// (this program holds the write lock) the file does too and the journal
// goes. A journal that does not belong to the bytes read is dropped with
// `escribe`, and ignored without.
void TomaDiario(const QString &ruta, int fd, QByteArray &todo, bool escribe)
{
    if (!HayDiario(ruta)) return;
    const QString diario = RutaDiario(ruta);
    Diario d;
    bool suyo = false, cortado = false;
    // What stood at the name when it was looked at may be another thing by
    // now: a FIFO is not waited for.
    if (QByteArray bytes; LeeArchivo(diario, bytes) && LeeDiario(bytes, d)) {
        struct stat tabla
        {
        };
        const qint64 n = static_cast<qint64>(d.nuevo.size());
        suyo = ::fstat(fd, &tabla) == 0 && static_cast<std::uint64_t>(tabla.st_dev) == d.dispositivo &&
               static_cast<std::uint64_t>(tabla.st_ino) == d.inodo && EnUnRegistro(todo, d.pos, n);
        if (suyo) {
            const char *b = todo.constData() + d.pos;
            qint64 p = 0;
            while (p < n && b[p] == d.nuevo[static_cast<size_t>(p)])
                ++p;
            cortado = p < n && std::memcmp(b + p, d.viejo.data() + p, static_cast<size_t>(n - p)) == 0;
            if (cortado) std::memcpy(todo.data() + d.pos, d.nuevo.data(), static_cast<size_t>(n));
        }
    }
    if (!escribe) return;
    // Once written whole it is no longer needed; where it cannot be
    // written it stays for the next one who can.
    if (cortado && !EscribeTodoEn(fd, d.nuevo.data(), static_cast<qint64>(d.nuevo.size()), d.pos)) return;
    QuitaDiario(diario);
}

} // namespace

namespace {
// A change of a shared store is made under its write lock.
class Cerrado
{
public:
    explicit Cerrado(Almacen *a) : a_(a) { a_->Bloquea(); }
    ~Cerrado() { a_->Desbloquea(); }
    Cerrado(const Cerrado &) = delete;
    Cerrado &operator=(const Cerrado &) = delete;

private:
    Almacen *a_;
};
} // namespace

void prueba::FijaEsperaCerrojo(int milisegundos)
{
    gEsperaCerrojo = std::chrono::milliseconds(milisegundos);
}

void prueba::AdelantaReloj(std::chrono::milliseconds ms)
{
    gAdelanto = ms;
}

void prueba::FijaAlSoltar(std::function<void(const QString &ruta)> f)
{
    gAlSoltar = std::move(f);
}

PlazoEspera::PlazoEspera(Acto acto) : inicio_(Reloj()), lectura_(acto == Acto::Lectura)
{
    if (!gActo) gActo = this;
}

PlazoEspera::~PlazoEspera()
{
    if (gActo == this) gActo = nullptr;
}

bool PlazoEspera::Vencido() const
{
    return Reloj() >= Inicio() + gEsperaCerrojo;
}

std::chrono::steady_clock::time_point PlazoEspera::Inicio() const
{
    // A nested act is part of the outermost one, and has its time.
    return gActo && gActo != this ? gActo->inicio_ : inicio_;
}

bool PlazoEspera::Lectura() const
{
    return gActo && gActo != this ? gActo->lectura_ : lectura_;
}

CerrojoArchivo::CerrojoArchivo(int fd, const QString &ruta) : fd_(fd), como_(TomaCerrojo(fd, true, Visible(ruta)))
{
}

CerrojoArchivo::~CerrojoArchivo()
{
    if (fd_ >= 0) SueltaCerrojo(fd_, como_);
}

CerrojoArchivo::CerrojoArchivo(CerrojoArchivo &&o) noexcept : fd_(std::exchange(o.fd_, -1)), como_(o.como_)
{
}

bool ArchivoRetenido(int fd)
{
    return RetencionArchivo(fd) == Retencion::Retenida;
}

Retencion RetencionArchivo(int fd)
{
    Cerrojo como = kSinCerrojo;
    const int r = IntentaCerrojo(fd, false, como);
    if (r == 0) return Retencion::Retenida;
    if (r < 0) return Retencion::SinCerrojos;
    SueltaCerrojo(fd, como);
    return Retencion::Libre;
}

Retencion TomaCerrojoSiLibre(int fd)
{
    Cerrojo como = kSinCerrojo;
    const int r = IntentaCerrojo(fd, true, como);
    return r > 0 ? Retencion::Libre : r == 0 ? Retencion::Retenida : Retencion::SinCerrojos;
}

void prueba::FijaCorteEscritura(std::function<void()> corte)
{
    gCorteEscritura = std::move(corte);
}

AvisoEspera *FijaAvisoEspera(AvisoEspera *aviso)
{
    return std::exchange(gAviso, aviso);
}

std::chrono::milliseconds EsperaCerrojo()
{
    return gEsperaCerrojo;
}

namespace {
bool LeeTablaAbierta(QFile &f, const QString &ruta, QByteArray &bytes, QString *error, bool *sustituido);
} // namespace

bool LeeTablaEntera(const QString &ruta, QByteArray &bytes, QString *error)
{
    for (int intento = 0;; ++intento) {
        QFile f(ruta);
        if (!AbreArchivoRegular(f, QIODevice::ReadOnly | QIODevice::Unbuffered, error)) return false;
        bool otro = false;
        if (!LeeTablaAbierta(f, ruta, bytes, error, intento < 5 ? &otro : nullptr)) return false;
        if (!otro) return true;
    }
}

namespace {
// LeeTablaEntera of the file open as `f`; `sustituido` (when given) is
// set, and nothing read, when another program put a new file at the name
// while this one waited for it.
bool LeeTablaAbierta(QFile &f, const QString &ruta, QByteArray &bytes, QString *error, bool *sustituido)
{
    try {
        CerrojoLectura cerrojo(f.handle(), Visible(ruta));
        if (sustituido && !EnSuNombre(f.handle(), ruta)) {
            *sustituido = true;
            return true;
        }
        int codigo = 0;
        if (!LeeTodo(f.handle(), bytes, &codigo)) {
            if (error) *error = TextoError(codigo);
            return false;
        }
        TomaDiario(Canonica(ruta), f.handle(), bytes, false);
    } catch (const ErrorTabla &e) {
        if (error) *error = e.Texto();
        return false;
    }
    return true;
}
} // namespace

QString Hermano(const QString &tabla, const QString &ext)
{
    const QString r = BuscaArchivo(CambiaExtension(tabla, ext));
    return QFileInfo(r).isFile() ? r : QString();
}

QString RutaHermano(const QString &tabla, const QString &ext)
{
    const QString r = Hermano(tabla, ext);
    if (!r.isEmpty()) return r;
    const bool mayusculas = SeparaRuta(tabla).ext == SeparaRuta(tabla).ext.toUpper();
    return CambiaExtension(tabla, mayusculas ? ext.toUpper() : ext);
}

std::shared_ptr<Almacen> Almacen::Abierto(const QString &ruta)
{
    return Abiertos().value(Canonica(ruta)).lock();
}

std::shared_ptr<Almacen> Almacen::Abre(const QString &ruta)
{
    const QString canonica = Canonica(ruta);
    // A file another program wrote anew in the place of the one open is
    // read as a table of its own; the cursors on the old one keep theirs.
    if (auto a = Abiertos().value(canonica).lock(); a && !a->Sustituido()) return a;
    std::shared_ptr<Almacen> a(new Almacen);
    a->enlace_ = QFileInfo(ruta).isSymLink();
    a->Lee(canonica);
    Abiertos().insert(canonica, a);
    return a;
}

Almacen::~Almacen()
{
    if (!DifiereIndice()) GuardaIndice();
    auto &abiertos = Abiertos();
    auto it = abiertos.find(ruta_);
    if (it != abiertos.end() && it->expired()) abiertos.erase(it);
}

QString Almacen::NombreVisible() const
{
    return Visible(ruta_);
}

void Almacen::Lee(const QString &ruta)
{
    ruta_ = ruta;
    archivo_.setFileName(ruta);
    // A FIFO, a device or a folder at a table's name is no table: it is
    // refused without waiting for a writer.
    QString motivo;
    FalloLectura fallo = FalloLectura::Ninguno;
    const auto rechaza = [&] {
        if (fallo == FalloLectura::NoExiste)
            throw ErrorTabla(QStringLiteral("No existe la tabla %1.").arg(Visible(ruta)));
        throw ErrorTabla(QStringLiteral("No se puede abrir la tabla %1: %2.").arg(Visible(ruta), motivo));
    };
    QByteArray todo;
    bool conEstado = false;
    struct stat st
    {
    };
    for (int intento = 0;; ++intento) {
        soloLectura_ = false;
        // A file without write permission is only read, also by the
        // superuser, whom the system lets write any file.
        if (enlace_ || EsSoloLectura(ruta) ||
            !AbreArchivoRegular(archivo_, QIODevice::ReadWrite | QIODevice::Unbuffered, &motivo, &fallo)) {
            if (fallo == FalloLectura::NoExiste || fallo == FalloLectura::NoEsArchivo) rechaza();
            soloLectura_ = true;
            if (!AbreArchivoRegular(archivo_, QIODevice::ReadOnly | QIODevice::Unbuffered, &motivo, &fallo))
                rechaza();
        }
        conEstado = ::fstat(archivo_.handle(), &st) == 0;
        if (conEstado) {
            dispositivo_ = static_cast<std::uint64_t>(st.st_dev);
            inodo_ = static_cast<std::uint64_t>(st.st_ino);
        }
        // A write a killed program left cut is made whole here, by whoever
        // may write the file, and under its write lock.
        const bool mendar = !soloLectura_ && HayDiario(ruta);
        const Cerrojo como = TomaCerrojo(archivo_.handle(), mendar, Visible(ruta));
        struct Suelta
        {
            int fd, como;
            ~Suelta() { SueltaCerrojo(fd, como); }
        } suelta{archivo_.handle(), como};
        // Another program put a new file at the name while this one waited
        // (a department folder written anew as a whole): the new one is
        // read, never the one it replaced.
        if (intento < 5 && !EnSuNombre(archivo_.handle(), ruta)) {
            SueltaCerrojo(archivo_.handle(), como);
            suelta.como = kSinCerrojo;
            archivo_.close();
            continue;
        }
        int codigo = 0;
        if (!LeeTodo(archivo_.handle(), todo, &codigo))
            throw ErrorTabla(QStringLiteral("No se puede leer la tabla %1: %2.").arg(Visible(ruta), TextoError(codigo)));
        TomaDiario(ruta, archivo_.handle(), todo, mendar);
        break;
    }
    const std::optional<Diferido> diferido =
        Diferidos().contains(ruta) ? std::optional(Diferidos().take(ruta)) : std::nullopt;
    Estructura e;
    QString error;
    if (!LeeEstructura(todo.constData(), static_cast<size_t>(todo.size()),
                       static_cast<std::uint64_t>(todo.size()), e, error))
        throw ErrorTabla(QStringLiteral("La tabla %1 está dañada: %2.").arg(Visible(ruta), error));
    cabecera_.assign(todo.constData(), kCabecera);
    longCabecera_ = e.longCabecera;
    longRegistro_ = e.longRegistro;
    campos_ = std::move(e.campos);
    for (size_t i = 0; i < campos_.size(); ++i) {
        const QString n = DesdeAnsi(campos_[i].nombre);
        if (!porNombre_.contains(n)) porNombre_.insert(n, static_cast<int>(i));
    }
    const size_t bytes = static_cast<size_t>(e.registros) * static_cast<size_t>(longRegistro_);
    datos_.assign(todo.constData() + longCabecera_, todo.constData() + longCabecera_ + bytes);
    natural_.construido = true;
    natural_.filas.reserve(e.registros);
    for (std::uint32_t r = 0; r < e.registros; ++r)
        if (!Borrado(r)) natural_.filas.push_back(r);
    for (const DefIndice &d : IndicesRegistrados().value(ruta_))
        defs_[NombreCorto(d.nombre)] = d;
    AbreMemo(e.version);
    // Left unwritten when it closed, and not touched since: its tags are
    // known, its index file lags, and the header claims none.
    if (diferido && conEstado && diferido->tabla == Identidad(st) && cabecera_[kOffsetMarcaIndice] == 0) {
        etiquetasMdx_ = diferido->etiquetas;
        etiquetasPerdidas_ = diferido->perdidas;
        for (const DefIndice &d : etiquetasMdx_)
            defs_.try_emplace(NombreCorto(d.nombre), d);
        produccion_ = Produccion::Pendiente;
        return;
    }
    LeeIndiceProduccion();
}

void Almacen::AbreMemo(std::uint8_t version)
{
    if (std::none_of(campos_.begin(), campos_.end(), [](const CampoFisico &c) { return c.tipo == 'M'; })) return;
    QString ruta = EsFoxPro(version) ? Hermano(ruta_, QStringLiteral(".fpt")) : QString();
    FormatoMemo formato = FormatoMemo::FoxPro;
    if (ruta.isEmpty()) {
        ruta = Hermano(ruta_, QStringLiteral(".dbt"));
        formato = version == 0x83 ? FormatoMemo::DbaseIII : FormatoMemo::DbaseIV;
    }
    QString error;
    // A memo file that cannot be read leaves the texts unread, never the rows.
    if (!ruta.isEmpty()) memo_.Abre(ruta, formato, soloLectura_ || QFileInfo(ruta).isSymLink(), error);
}

void Almacen::LeeIndiceProduccion()
{
    if (cabecera_[kOffsetMarcaIndice] == 0) return;
    const QString ruta = Hermano(ruta_, QStringLiteral(".mdx"));
    if (ruta.isEmpty()) return; // the claim goes with the first change
    QByteArray bytes;
    LecturaMdx l;
    if (LeeArchivo(ruta, bytes)) l = LeeMdx(bytes, campos_, {datos_.data(), Registros(), longRegistro_});
    switch (l.estado) {
    case LecturaMdx::Estado::AlDia:
        produccion_ = Produccion::AlDia;
        break;
    case LecturaMdx::Estado::Desfasado:
        produccion_ = l.mantenible ? Produccion::Pendiente : Produccion::SinMantener;
        break;
    case LecturaMdx::Estado::Ilegible:
        etiquetasPerdidas_ = true;
        produccion_ = Produccion::Pendiente;
        for (const auto &[k, d] : defs_)
            l.etiquetas.push_back(d);
        break;
    }
    etiquetasMdx_ = l.etiquetas;
    for (const DefIndice &d : l.etiquetas)
        defs_.try_emplace(NombreCorto(d.nombre), d);
}

void Almacen::AnadeEtiquetaPerdida(const DefIndice &d)
{
    if (!etiquetasPerdidas_) return;
    const QString n = NombreCorto(d.nombre);
    for (DefIndice &e : etiquetasMdx_)
        if (NombreCorto(e.nombre) == n) {
            e = d;
            return;
        }
    etiquetasMdx_.push_back(d);
}

void Almacen::Cambiado()
{
    ++version_;
    if (produccion_ == Produccion::AlDia) produccion_ = Produccion::Pendiente;
}

void Almacen::GuardaIndice() noexcept
{
    if (produccion_ != Produccion::Pendiente || soloLectura_) return;
    // The index of a shared file holds the rows as the file has them, and
    // nobody writes one meanwhile.
    std::optional<Cerrado> cerrado;
    if (compartido_) {
        try {
            cerrado.emplace(this);
        } catch (...) {
            return; // another program holds it: the one that writes last writes the index
        }
        if (produccion_ != Produccion::Pendiente) return;
    }
    auto quitaMarca = [this] {
        try {
            if (cabecera_[kOffsetMarcaIndice] == 0) return;
            CompruebaEscritura();
            const char cero = 0;
            EscribeEn(kOffsetMarcaIndice, &cero, 1);
            cabecera_[kOffsetMarcaIndice] = 0;
        } catch (...) {
        }
    };
    try {
        std::vector<EtiquetaMdx> etiquetas;
        for (const DefIndice &d : etiquetasMdx_) {
            EtiquetaMdx e;
            if (CompilaEtiqueta(d, campos_, e)) etiquetas.push_back(std::move(e));
        }
        if (etiquetas.empty()) {
            // Nothing it could be written with: no reader may trust the old one.
            produccion_ = Produccion::Ninguna;
            quitaMarca();
            return;
        }
        CompruebaEscritura();
        const QString ruta = RutaHermano(ruta_, QStringLiteral(".mdx"));
        const QByteArray bytes = EscribeMdx(AAnsi(QFileInfo(ruta_).completeBaseName()), etiquetas, campos_,
                                            {datos_.data(), Registros(), longRegistro_});
        if (!EscribeArchivoSeguro(ruta, bytes)) {
            quitaMarca();
            return;
        }
        const char uno = 1;
        EscribeEn(kOffsetMarcaIndice, &uno, 1);
        cabecera_[kOffsetMarcaIndice] = 1;
        produccion_ = Produccion::AlDia;
    } catch (...) {
        quitaMarca();
    }
}

bool Almacen::DifiereIndice() noexcept
{
    if (produccion_ != Produccion::Pendiente || soloLectura_ || !EnCarpetaPasajera(ruta_)) return false;
    try {
        if (cabecera_[kOffsetMarcaIndice] != 0) {
            CompruebaEscritura();
            const char cero = 0;
            EscribeEn(kOffsetMarcaIndice, &cero, 1);
            cabecera_[kOffsetMarcaIndice] = 0;
        }
        struct stat st
        {
        };
        if (::fstat(archivo_.handle(), &st) != 0) return false;
        Diferidos().insert(ruta_, Diferido{Identidad(st), etiquetasMdx_, etiquetasPerdidas_});
        return true;
    } catch (...) {
        return false;
    }
}

void Almacen::GuardaIndicesAbiertos() noexcept
{
    for (const auto &w : Abiertos())
        if (auto a = w.lock()) a->GuardaIndice();
    const QStringList diferidos = Diferidos().keys();
    for (const QString &ruta : diferidos) {
        try {
            // Opening takes the tags left for it; once written, closing
            // leaves nothing to do.
            if (Diferidos().contains(ruta)) Abre(ruta)->GuardaIndice();
        } catch (...) {
        }
        Diferidos().remove(ruta);
    }
}

std::string Almacen::LeeMemo(const CampoFisico &c, const char *reg) const
{
    if (c.tipo != 'M' || !memo_.Abierto()) return {};
    return memo_.Lee(c.Bruto(reg));
}

void Almacen::ExigeMemo() const
{
    if (!memo_.Abierto())
        throw ErrorTabla(QStringLiteral("La tabla %1 no tiene su archivo de textos largos (.dbt): el texto no "
                                        "se puede guardar.")
                             .arg(NombreVisible()));
    // Refused when it is set, so that a post never starts what it cannot end.
    if (const QString d = memo_.Danado(); !d.isEmpty())
        throw ErrorTabla(QStringLiteral("El archivo de textos largos %1 de la tabla %2 está dañado (%3): el texto no "
                                        "se puede guardar.")
                             .arg(Visible(memo_.Ruta()), NombreVisible(), d));
}

void Almacen::EscribeMemo(const CampoFisico &c, char *reg, std::string_view texto)
{
    if (texto.empty()) {
        if (c.ancho == 4)
            std::memset(reg + c.desplazamiento, 0, 4);
        else
            c.PonNulo(reg);
        return;
    }
    CompruebaEscritura();
    ExigeMemo();
    memo_.Escribe(texto, reg + c.desplazamiento, c.ancho, NombreVisible());
}

int Almacen::IndiceCampo(const QString &nombre) const
{
    return porNombre_.value(NombreCorto(nombre), -1);
}

void Almacen::Compila(Orden &o, const DefIndice &d, QChar separador)
{
    o.def = d;
    o.componentes.clear();
    const QStringList partes = d.campos.split(separador, Qt::SkipEmptyParts);
    for (const QString &p : partes) {
        const int i = IndiceCampo(p);
        if (i < 0)
            throw ErrorTabla(
                QStringLiteral("El índice %1 de la tabla %2 usa el campo %3, que la tabla no tiene.")
                    .arg(d.nombre, NombreVisible(), p.trimmed()));
        o.componentes.push_back(i);
    }
    if (o.componentes.empty())
        throw ErrorTabla(
            QStringLiteral("El índice %1 de la tabla %2 no tiene campos.").arg(d.nombre, NombreVisible()));
}

void Almacen::DefineIndice(const DefIndice &d)
{
    Orden prueba;
    Compila(prueba, d, QLatin1Char('+'));
    const QString clave = NombreCorto(d.nombre);
    defs_[clave] = d;
    AnadeEtiquetaPerdida(d);
    auto it = ordenes_.find(clave);
    if (it != ordenes_.end() && it->second->usuarios == 0) {
        it->second->construido = false;
        it->second->claves.clear();
        it->second->filas.clear();
        Compila(*it->second, d, QLatin1Char('+'));
    }
}

std::vector<DefIndice> Almacen::Indices() const
{
    std::vector<DefIndice> v;
    for (const auto &[k, d] : defs_)
        v.push_back(d);
    return v;
}

Orden *Almacen::BuscaOrden(const QString &nombre)
{
    const QString clave = NombreCorto(nombre);
    auto it = ordenes_.find(clave);
    if (it == ordenes_.end()) {
        auto o = std::make_unique<Orden>();
        if (auto def = defs_.find(clave); def != defs_.end()) {
            Compila(*o, def->second, QLatin1Char('+'));
        } else if (const int campo = IndiceCampo(clave); campo >= 0) {
            // A field's own tag: the name is the field's whatever it holds
            // (another program's field may be called "A+B").
            o->def = Indice(clave);
            o->componentes = {campo};
            AnadeEtiquetaPerdida(o->def);
        } else {
            return nullptr;
        }
        it = ordenes_.emplace(clave, std::move(o)).first;
    }
    Construye(*it->second);
    return it->second.get();
}

Orden *Almacen::OrdenCampos(const QString &lista)
{
    QStringList partes = lista.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &p : partes)
        p = NombreCorto(p);
    const QString unida = partes.join(QLatin1Char(';'));
    const QString clave = QStringLiteral("\1") + unida;
    auto it = ordenes_.find(clave);
    if (it == ordenes_.end()) {
        auto o = std::make_unique<Orden>();
        Compila(*o, DefIndice{unida, unida, false, false}, QLatin1Char(';'));
        it = ordenes_.emplace(clave, std::move(o)).first;
    }
    Construye(*it->second);
    return it->second.get();
}

std::string Almacen::Clave(const Orden &o, const char *reg) const
{
    std::string k;
    for (int c : o.componentes)
        AnadeClave(k, campos_[static_cast<size_t>(c)], reg);
    return k;
}

void Almacen::Construye(Orden &o)
{
    if (o.construido) return;
    const std::uint32_t n = Registros();
    o.claves.resize(n);
    for (std::uint32_t r = 0; r < n; ++r)
        o.claves[r] = Clave(o, Registro(r));
    o.filas = natural_.filas;
    std::sort(o.filas.begin(), o.filas.end(),
              [&o](std::uint32_t a, std::uint32_t b) { return o.Menor(a, b); });
    o.construido = true;
}

void Almacen::Usa(Orden *o)
{
    if (!o) return;
    Construye(*o);
    ++o->usuarios;
}

void Almacen::Deja(Orden *o)
{
    if (o && o->usuarios > 0) --o->usuarios;
}

void Almacen::CompruebaEscritura()
{
    if (soloLectura_)
        throw ErrorTabla(QStringLiteral("La tabla %1 es de solo lectura: el cambio no se ha guardado.")
                             .arg(NombreVisible()));
    struct stat st
    {
    };
    const QByteArray local = QFile::encodeName(ruta_);
    if (::stat(local.constData(), &st) != 0)
        throw ErrorTabla(
            QStringLiteral("El archivo de la tabla %1 ya no existe: el cambio no se ha guardado.")
                .arg(NombreVisible()));
    if (static_cast<std::uint64_t>(st.st_dev) != dispositivo_ ||
        static_cast<std::uint64_t>(st.st_ino) != inodo_)
        throw ErrorTabla(
            QStringLiteral(
                "Otro programa ha sustituido el archivo de la tabla %1 mientras estaba abierta: el "
                "cambio no se ha guardado.")
                .arg(NombreVisible()));
}

void Almacen::EscribeEn(qint64 pos, const char *datos, qint64 n)
{
    // At its place in one call: the file is read whole when opened and
    // never through its own position.
    while (n > 0) {
        const ssize_t escritos = ::pwrite(archivo_.handle(), datos, static_cast<size_t>(n), pos);
        if (escritos < 0 && errno == EINTR) continue;
        if (escritos <= 0) {
            // Nothing written and no error: the disk is full.
            const int codigo = escritos < 0 ? errno : ENOSPC;
            throw ErrorTabla(QStringLiteral("No se ha podido escribir en la tabla %1: %2.")
                                 .arg(NombreVisible(), TextoError(codigo)));
        }
        datos += escritos;
        n -= escritos;
        pos += escritos;
    }
}

void Almacen::EscribeRegistro(qint64 pos, const char *datos, qint64 n)
{
    if (!compartido_ || n <= 0 || pos / kPagina == (pos + n - 1) / kPagina) {
        EscribeEn(pos, datos, n);
        return;
    }
    // Under the write lock the rows in memory are the file's.
    Diario d;
    d.dispositivo = dispositivo_;
    d.inodo = inodo_;
    d.pos = pos;
    d.viejo.assign(datos_.data() + (pos - longCabecera_), static_cast<size_t>(n));
    d.nuevo.assign(datos, static_cast<size_t>(n));
    const QString diario = RutaDiario(ruta_);
    // Where no journal can be written (a folder this user may not write),
    // the write is made as it always was.
    const bool conDiario = EscribeArchivoProvisional(diario, BytesDiario(d));
    try {
        if (gCorteEscritura) {
            const qint64 primera = kPagina - pos % kPagina;
            EscribeEn(pos, datos, primera);
            gCorteEscritura();
            EscribeEn(pos + primera, datos + primera, n - primera);
        } else {
            EscribeEn(pos, datos, n);
        }
    } catch (...) {
        // Refused half way (a full disk): the old bytes back, as the
        // message says; where even they cannot be written, the journal
        // stays and the next reader makes the record whole.
        if (conDiario && EscribeTodoEn(archivo_.handle(), d.viejo.data(), n, pos)) QuitaDiario(diario);
        throw;
    }
    if (conDiario) QuitaDiario(diario);
}

bool Almacen::Sustituido() const
{
    if (camposAjenos_) return true;
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(ruta_).constData(), &st) != 0) return true;
    return static_cast<std::uint64_t>(st.st_dev) != dispositivo_ ||
           static_cast<std::uint64_t>(st.st_ino) != inodo_;
}

bool Almacen::CabeceraAlDia() const
{
    std::string h = cabecera_;
    ActualizaCabecera(h.data(), Registros());
    return h == cabecera_;
}

void Almacen::EscribeCabecera(std::uint32_t registros)
{
    std::string h = cabecera_;
    ActualizaCabecera(h.data(), registros);
    EscribeEn(0, h.data(), kCabecera);
    cabecera_ = std::move(h);
}

void Almacen::Reordena(std::uint32_t r, bool actualizacion)
{
    for (auto &[nombre, op] : ordenes_) {
        Orden &o = *op;
        if (!o.construido) continue;
        if (o.usuarios == 0) {
            // Nobody reads it now: dropping it is cheaper than keeping it.
            o.construido = false;
            std::vector<std::string>().swap(o.claves);
            std::vector<std::uint32_t>().swap(o.filas);
            continue;
        }
        std::string nueva = Clave(o, Registro(r));
        if (actualizacion) { // take the row out at its old place
            if (nueva == o.claves[r]) continue;
            Quita(o, r);
            o.claves[r] = std::move(nueva);
        } else {
            o.claves.push_back(std::move(nueva));
        }
        Pon(o, r);
    }
}

std::uint32_t Almacen::Anade(const char *reg)
{
    Cerrado cerrado(this);
    CompruebaEscritura();
    const std::uint32_t r = Registros();
    const qint64 pos = longCabecera_ + static_cast<qint64>(r) * longRegistro_;
    std::string bytes(reg, static_cast<size_t>(longRegistro_));
    bytes[0] = ' ';
    bytes.push_back(kFinArchivo);
    EscribeEn(pos, bytes.data(), static_cast<qint64>(bytes.size()));
    EscribeCabecera(r + 1);
    datos_.insert(datos_.end(), bytes.begin(), bytes.end() - 1);
    natural_.filas.push_back(r);
    Reordena(r, false);
    Cambiado();
    Notifica(ObservadorAlmacen::Cambio::Anadido, r);
    return r;
}

void Almacen::Actualiza(std::uint32_t r, const char *reg, const std::vector<int> *campos)
{
    Cerrado cerrado(this);
    if (r >= Registros() || Borrado(r))
        throw ErrorTabla(
            QStringLiteral(
                "La fila que se editaba en la tabla %1 ha sido borrada: el cambio no se ha guardado.")
                .arg(NombreVisible()));
    CompruebaEscritura();
    std::string bytes(reg, static_cast<size_t>(longRegistro_));
    bytes[0] = ' ';
    qint64 desde = 0, hasta = longRegistro_;
    if (compartido_ && campos) {
        // The row as the file holds it now, with the fields this writer set.
        bytes.assign(Registro(r), static_cast<size_t>(longRegistro_));
        desde = longRegistro_;
        hasta = 0;
        for (int i : *campos) {
            if (i < 0 || i >= static_cast<int>(campos_.size())) continue;
            const CampoFisico &c = campos_[static_cast<size_t>(i)];
            std::memcpy(bytes.data() + c.desplazamiento, reg + c.desplazamiento, static_cast<size_t>(c.ancho));
            desde = std::min<qint64>(desde, c.desplazamiento);
            hasta = std::max<qint64>(hasta, c.desplazamiento + c.ancho);
        }
        if (desde >= hasta) return; // nothing set
    }
    EscribeRegistro(longCabecera_ + static_cast<qint64>(r) * longRegistro_ + desde, bytes.data() + desde,
                    hasta - desde);
    if (!CabeceraAlDia()) EscribeCabecera(Registros());
    char *destino = datos_.data() + static_cast<size_t>(r) * longRegistro_;
    std::memcpy(destino, bytes.data(), bytes.size());
    Reordena(r, true);
    Cambiado();
    Notifica(ObservadorAlmacen::Cambio::Actualizado, r);
}

void Almacen::Borra(std::uint32_t r)
{
    Cerrado cerrado(this);
    if (r >= Registros() || Borrado(r)) return;
    CompruebaEscritura();
    EscribeEn(longCabecera_ + static_cast<qint64>(r) * longRegistro_, &kBorrado, 1);
    if (!CabeceraAlDia()) EscribeCabecera(Registros());
    datos_[static_cast<size_t>(r) * longRegistro_] = kBorrado;
    QuitaDeOrdenes(r);
    Cambiado();
    Notifica(ObservadorAlmacen::Cambio::Borrado, r);
}

void Almacen::Vacia()
{
    Cerrado cerrado(this);
    CompruebaEscritura();
    EscribeCabecera(0);
    if (!archivo_.resize(longCabecera_))
        throw ErrorTabla(QStringLiteral("No se ha podido vaciar la tabla %1: %2.")
                             .arg(NombreVisible(), TextoErrorQt(archivo_.errorString())));
    EscribeEn(longCabecera_, &kFinArchivo, 1);
    OlvidaFilas();
}

void Almacen::OlvidaFilas()
{
    datos_.clear();
    natural_.filas.clear();
    for (auto &[nombre, op] : ordenes_) {
        op->claves.clear();
        op->filas.clear();
    }
    Cambiado();
    Notifica(ObservadorAlmacen::Cambio::Vaciado, 0);
}

void Almacen::Quita(Orden &o, std::uint32_t r)
{
    auto it = std::lower_bound(o.filas.begin(), o.filas.end(), r,
                               [&o](std::uint32_t a, std::uint32_t b) { return o.Menor(a, b); });
    if (it != o.filas.end() && *it == r) o.filas.erase(it);
}

void Almacen::QuitaDeOrdenes(std::uint32_t r)
{
    Quita(natural_, r);
    for (auto &[nombre, op] : ordenes_)
        if (op->construido) Quita(*op, r);
}

void Almacen::Pon(Orden &o, std::uint32_t r)
{
    o.filas.insert(std::upper_bound(o.filas.begin(), o.filas.end(), r,
                                    [&o](std::uint32_t a, std::uint32_t b) { return o.Menor(a, b); }),
                   r);
}

void Almacen::Bloquea()
{
    if (bloqueos_ > 0 || !compartido_) {
        ++bloqueos_;
        return;
    }
    const QString carpeta = QFileInfo(ruta_).absolutePath();
    for (int vuelta = 0;; ++vuelta) {
        cerrojo_ = TomaCerrojo(archivo_.handle(), !soloLectura_, NombreVisible());
        ++bloqueos_;
        ++gBloqueadas;
        // Looked for under the lock: a set's writer takes the lock of every
        // file it replaces before it writes its journal, so one seen now
        // either does not touch this table or was left by a writer that is
        // gone, which let the lock go as it died.
        if (soloLectura_ || !HayConjunto(carpeta)) break;
        Desbloquea();
        const QString visible = Visible(carpeta);
        // Said as the user's act is: a change not saved, or tables not read
        // (an act that only shows them, whatever it writes on the way).
        const bool cambio = !(gActo && gActo->Lectura());
        const QString noHecho = cambio ? QStringLiteral("el cambio no se ha guardado")
                                       : QStringLiteral("no se ha podido leer");
        // The set takes the locks of the tables it puts in place: another
        // table of the folder this process holds for the same change would
        // keep it waiting for itself.
        if (gBloqueadas > 0 || vuelta > 2)
            throw ErrorTabla(QStringLiteral("Otro programa está escribiendo de nuevo las tablas de la carpeta %1: "
                                            "%2. Inténtelo de nuevo.")
                                 .arg(visible, noHecho));
        QString motivo;
        if (!CompletaConjuntos(carpeta, ruta_, &motivo))
            throw ErrorTabla(QStringLiteral("La carpeta %1 tiene tablas que un programa interrumpido dejó a medio "
                                            "escribir, y no se han podido completar (%2): %3.")
                                 .arg(visible, motivo, noHecho));
        // The tables open are no longer the folder's: only opening them
        // anew shows (and writes) what it holds now.
        if (Sustituido())
            throw ErrorTabla(
                cambio ? QStringLiteral("Otro programa ha escrito de nuevo las tablas de la carpeta %1 mientras "
                                        "estaban abiertas: el cambio no se ha guardado.")
                             .arg(visible)
                       : QStringLiteral("Otro programa ha escrito de nuevo las tablas de la carpeta %1 mientras "
                                        "estaban abiertas.")
                             .arg(visible));
    }
    alDia_ = false;
    try {
        Sincroniza();
    } catch (...) {
        Desbloquea();
        throw;
    }
    alDia_ = true;
}

void Almacen::Desbloquea() noexcept
{
    if (bloqueos_ == 0 || --bloqueos_ > 0) return;
    if (compartido_) --gBloqueadas;
    SueltaCerrojo(archivo_.handle(), cerrojo_);
    cerrojo_ = kSinCerrojo;
    alDia_ = false;
    if (const auto alSoltar = gAlSoltar) alSoltar(ruta_);
}

bool Almacen::Sincroniza()
{
    if (!compartido_ || (bloqueos_ > 0 && alDia_)) return false;
    QByteArray todo;
    {
        std::optional<CerrojoLectura> lectura;
        if (bloqueos_ == 0) lectura.emplace(archivo_.handle(), NombreVisible());
        int codigo = 0;
        if (!LeeTodo(archivo_.handle(), todo, &codigo))
            throw ErrorTabla(
                QStringLiteral("No se puede leer la tabla %1: %2.").arg(NombreVisible(), TextoError(codigo)));
        TomaDiario(ruta_, archivo_.handle(), todo, bloqueos_ > 0 && !soloLectura_);
    }
    Estructura e;
    QString error;
    if (!LeeEstructura(todo.constData(), static_cast<size_t>(todo.size()),
                       static_cast<std::uint64_t>(todo.size()), e, error))
        throw ErrorTabla(
            QStringLiteral("Otro programa ha dejado dañada la tabla %1: %2.").arg(NombreVisible(), error));
    bool misma = e.longCabecera == longCabecera_ && e.longRegistro == longRegistro_ &&
                 e.campos.size() == campos_.size();
    for (size_t i = 0; misma && i < campos_.size(); ++i)
        misma = e.campos[i].nombre == campos_[i].nombre && e.campos[i].tipo == campos_[i].tipo &&
                e.campos[i].desplazamiento == campos_[i].desplazamiento && e.campos[i].ancho == campos_[i].ancho;
    if (!misma) {
        camposAjenos_ = true;
        throw ErrorTabla(QStringLiteral("Otro programa ha cambiado los campos de la tabla %1 mientras estaba "
                                        "abierta: lo que tiene ahora no se ha podido leer.")
                             .arg(NombreVisible()));
    }
    cabecera_.assign(todo.constData(), kCabecera);
    const char *filas = todo.constData() + longCabecera_;
    const std::uint32_t n = e.registros;
    bool cambio = false;
    if (n < Registros()) {
        // Emptied or cut by another program: its rows are all taken anew.
        OlvidaFilas();
        cambio = true;
    }
    const std::uint32_t antes = Registros();
    for (std::uint32_t r = 0; r < antes; ++r) {
        const char *nuevo = filas + static_cast<size_t>(r) * longRegistro_;
        if (std::memcmp(nuevo, Registro(r), static_cast<size_t>(longRegistro_)) == 0) continue;
        TomaCambioAjeno(r, nuevo);
        cambio = true;
    }
    for (std::uint32_t r = antes; r < n; ++r) {
        TomaFilaAjena(filas + static_cast<size_t>(r) * longRegistro_);
        cambio = true;
    }
    return cambio;
}

// A row of the file that another program changed: its bytes, its places in
// the orders, and the cursors told (a row deleted or brought back comes or
// goes).
void Almacen::TomaCambioAjeno(std::uint32_t r, const char *nuevo)
{
    const bool borradaAntes = Borrado(r);
    if (!borradaAntes) {
        // Out of the orders by the key it had, before the bytes change.
        QuitaDeOrdenes(r);
    }
    std::memcpy(datos_.data() + static_cast<size_t>(r) * longRegistro_, nuevo, static_cast<size_t>(longRegistro_));
    const bool borrada = Borrado(r);
    for (auto &[nombre, op] : ordenes_) {
        Orden &o = *op;
        if (!o.construido) continue;
        o.claves[r] = Clave(o, Registro(r));
        if (!borrada) Pon(o, r);
    }
    if (!borrada) Pon(natural_, r);
    Cambiado();
    if (borradaAntes != borrada)
        Notifica(borrada ? ObservadorAlmacen::Cambio::Borrado : ObservadorAlmacen::Cambio::Anadido, r);
    else if (!borrada)
        Notifica(ObservadorAlmacen::Cambio::Actualizado, r);
}

// A row another program appended.
void Almacen::TomaFilaAjena(const char *nuevo)
{
    const std::uint32_t r = Registros();
    datos_.insert(datos_.end(), nuevo, nuevo + longRegistro_);
    const bool borrada = Borrado(r);
    for (auto &[nombre, op] : ordenes_) {
        Orden &o = *op;
        if (!o.construido) continue;
        o.claves.push_back(Clave(o, Registro(r)));
        if (!borrada) Pon(o, r);
    }
    if (!borrada) natural_.filas.push_back(r);
    Cambiado();
    if (!borrada) Notifica(ObservadorAlmacen::Cambio::Anadido, r);
}

void Almacen::Observa(ObservadorAlmacen *o)
{
    observadores_.push_back(o);
}

void Almacen::DejaDeObservar(ObservadorAlmacen *o)
{
    for (auto &p : observadores_)
        if (p == o) p = nullptr;
    if (notificando_ == 0)
        observadores_.erase(std::remove(observadores_.begin(), observadores_.end(), nullptr),
                            observadores_.end());
}

void Almacen::Notifica(ObservadorAlmacen::Cambio c, std::uint32_t r)
{
    ++notificando_;
    struct Fin
    {
        Almacen *a;
        ~Fin()
        {
            if (--a->notificando_ == 0)
                a->observadores_.erase(std::remove(a->observadores_.begin(), a->observadores_.end(), nullptr),
                                       a->observadores_.end());
        }
    } fin{this};
    // Observers may open, close or write while they are told.
    for (size_t i = 0; i < observadores_.size(); ++i)
        if (ObservadorAlmacen *o = observadores_[i]) o->CambioAlmacen(c, r);
}

void Almacen::RegistraIndices(const QString &ruta, const std::vector<DefIndice> &defs)
{
    const QString c = Canonica(ruta);
    IndicesRegistrados().insert(c, defs);
    Diferidos().remove(c);
}

void Almacen::OlvidaIndices(const QString &ruta)
{
    IndicesRegistrados().remove(Canonica(ruta));
}

void Almacen::MueveIndices(const QString &de, const QString &a)
{
    const QString origen = Canonica(de);
    if (Diferidos().contains(origen)) {
        Diferido d = Diferidos().take(origen);
        Diferidos().insert(Canonica(a), std::move(d));
    }
    if (!IndicesRegistrados().contains(origen)) return;
    const auto defs = IndicesRegistrados().take(origen);
    IndicesRegistrados().insert(Canonica(a), defs);
}

} // namespace plat::dbf
