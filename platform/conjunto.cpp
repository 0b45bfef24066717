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

// Whether a writer of the process `proceso` may still be at work.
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
// at work, on this machine or on another that shares the folder).
bool EnUso(const QString &ruta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool retenido = dbf::ArchivoRetenido(fd);
    ::close(fd);
    return retenido;
}

// The journal `nombre` of `carpeta`, left by a process that is gone:
// completed when it is whole, its files taken away when it is not ours to
// read as one. Whether it is gone now.
bool CompletaDiario(const QString &carpeta, const QString &nombre, qint64 proceso)
{
    const QDir dir(carpeta);
    const QString ruta = dir.filePath(nombre);
    if (!EsArchivoPropio(ruta)) return false;
    QByteArray bytes;
    std::vector<Entrada> entradas;
    if (!LeeArchivo(ruta, bytes) || !LeeDiario(bytes, proceso, entradas)) {
        // No whole journal: no set was decided by it.
        return BorraArchivoPropio(ruta);
    }
    for (const Entrada &e : entradas)
        if (e.tipo != Tipo::Quita && EnUso(dir.filePath(e.preparado))) return false;
    Cerrojos cerrojos;
    int paso = 0;
    if (!TomaCerrojos(carpeta, entradas, cerrojos, nullptr) || !AplicaTodas(carpeta, entradas, paso, nullptr))
        return false;
    const bool quitado = BorraArchivoPropio(ruta);
    SincronizaCarpeta(carpeta);
    return quitado;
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

    // Nobody else writes or reads them until the set is whole.
    Cerrojos cerrojos;
    QString motivo;
    if (!TomaCerrojos(carpeta_, entradas, cerrojos, &motivo)) return falla(motivo);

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
        const int fd = Paso(paso) ? ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666) : -1;
        if (fd < 0) {
            const int codigo = errno;
            quitaPreparados();
            return falla(Linea(dir.filePath(pon_[i].first), TextoError(codigo)));
        }
        cerrojos.TomaPropio(fd, ruta);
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

    // The journal: from here on the set is decided.
    const QString diario = dir.filePath(kPrefijoDiario + QString::number(getpid()) + kSufijoDiario);
    QString errorDiario;
    if (!Paso(paso) || !EscribeArchivoSeguro(diario, BytesDiario(entradas), &errorDiario)) {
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
    // keep their new files until then.
    QList<qint64> pendientes;
    for (const QString &n : dir.entryList({QStringLiteral("*") + kSufijoDiario}, filtros)) {
        const qint64 proceso = ProcesoDiario(n);
        if (proceso == 0 || Vivo(proceso)) continue;
        if (!CompletaDiario(carpeta, n, proceso) && dir.exists(n)) pendientes << proceso;
    }
    // The new files of sets that never wrote their journal: the old files
    // stand, and these go.
    for (const QString &n : dir.entryList({QStringLiteral("*") + kSufijoConjunto}, filtros)) {
        const qint64 proceso = ProcesoPreparado(n);
        if (proceso == 0 || Vivo(proceso) || pendientes.contains(proceso)) continue;
        const QString ruta = dir.filePath(n);
        if (!EnUso(ruta)) BorraArchivoPropio(ruta);
    }
    BorraRestos(carpeta, QString());
}

QStringList ConjuntosPendientes(const QString &carpeta)
{
    QStringList r;
    if (carpeta.isEmpty()) return r;
    const QDir dir(carpeta);
    for (const QString &n : dir.entryList({QStringLiteral("*") + kSufijoDiario},
                                          QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive))
        if (const qint64 proceso = ProcesoDiario(n); proceso != 0 && !Vivo(proceso)) r << dir.filePath(n);
    return r;
}

void prueba::FijaPasoConjunto(std::function<bool(int paso)> f)
{
    gPaso = std::move(f);
}

} // namespace plat
