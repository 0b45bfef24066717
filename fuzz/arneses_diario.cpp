// The harness of the journal beside a table of a department folder: what a
// writer killed in the middle of a record write leaves (its name with
// ".dbj"), damaged, cut short, of another table, or laid there by someone
// else, and read by every road that reads the table.

#include "fuzz/arneses.h"
#include "fuzz/arneses_comun.h"

#include "platform/dbf/almacen.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace arnes {

using namespace comun;

namespace {

// The journal's layout: signature, device, inode, place, length n, the old
// and the new bytes (n each), and the sum of all that before it.
constexpr char kFirma[] = "DARTDBJ1";
constexpr qsizetype kFijo = 8 + 8 + 8 + 8 + 4;

template <class T> T Lee(const QByteArray &b, qsizetype i)
{
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < sizeof(T); ++k)
        v |= std::uint64_t(std::uint8_t(b[i + qsizetype(k)])) << (8 * k);
    return static_cast<T>(v);
}

template <class T> void Pon(QByteArray &b, qsizetype i, T v)
{
    for (std::size_t k = 0; k < sizeof(T); ++k)
        b[i + qsizetype(k)] = char((std::uint64_t(v) >> (8 * k)) & 0xFF);
}

std::uint64_t Suma(const QByteArray &b, qsizetype n)
{
    std::uint64_t h = 14695981039346656037ull;
    for (qsizetype i = 0; i < n; ++i)
        h = (h ^ std::uint8_t(b[i])) * 1099511628211ull;
    return h;
}

struct Identidad
{
    std::uint64_t dispositivo = 0, inodo = 0;
};

Identidad IdentidadDe(const QString &ruta)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0) return {};
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

bool LeeBytes(const QString &ruta, QByteArray &b)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    b = f.readAll();
    return true;
}

// The department's teachers as the export writes them: twelve records of
// some 500 bytes, so that records cross the file's first pages.
const QByteArray &TablaBase()
{
    static const QByteArray bytes = [] {
        const QString carpeta = QDir(Carpeta().path()).filePath(QStringLiteral("base_diario"));
        QDir().mkpath(carpeta);
        plat::CreaTabla(carpeta, QStringLiteral("profe.dbf"),
                        {plat::CampoTexto("NOMBRE", 40), plat::CampoTexto("ABREV", 10),
                         plat::CampoReal("THORAS"), plat::CampoTexto("DEPART", 40),
                         plat::CampoTexto("CUAD1", 200), plat::CampoTexto("CUAD2", 200)});
        {
            plat::Tabla t(carpeta, QStringLiteral("profe.dbf"));
            t.Open();
            for (int i = 0; i < 12; ++i) {
                t.Append();
                t.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Profesor %1").arg(i + 1));
                t.FieldByName(QStringLiteral("ABREV")).SetAsString(QStringLiteral("P%1").arg(i + 1));
                t.FieldByName(QStringLiteral("THORAS")).SetAsFloat(i);
                t.FieldByName(QStringLiteral("DEPART")).SetAsString(QStringLiteral("Ciencias"));
                t.FieldByName(QStringLiteral("CUAD1")).SetAsAnsi(std::string(200, "..px"[i % 4]));
                t.Post();
            }
        }
        QByteArray b;
        LeeBytes(QDir(carpeta).filePath(QStringLiteral("profe.dbf")), b);
        QDir(carpeta).removeRecursively();
        return b;
    }();
    return bytes;
}

struct Cabecera
{
    qint64 registros = 0, cabecera = 0, largo = 0;
};

Cabecera CabeceraDe(const QByteArray &b)
{
    Cabecera c;
    if (b.size() < 32) return c;
    c.registros = Lee<std::uint32_t>(b, 4);
    c.cabecera = Lee<std::uint16_t>(b, 8);
    c.largo = Lee<std::uint16_t>(b, 10);
    return c;
}

// What the journal proves of the table whose bytes are `tabla`: the place
// and the new bytes of a record write that was cut there (the new bytes up
// to some place, the old ones after it), or nothing.
struct Prueba
{
    qint64 pos = 0;
    QByteArray nuevo;
};
std::optional<Prueba> Probado(const QByteArray &j, const QByteArray &tabla, Identidad suya)
{
    if (j.size() < kFijo + 8 || std::memcmp(j.constData(), kFirma, 8) != 0) return std::nullopt;
    const qint64 n = Lee<std::uint32_t>(j, 32);
    if (j.size() != kFijo + 2 * n + 8 || Lee<std::uint64_t>(j, j.size() - 8) != Suma(j, j.size() - 8))
        return std::nullopt;
    if (Lee<std::uint64_t>(j, 8) != suya.dispositivo || Lee<std::uint64_t>(j, 16) != suya.inodo)
        return std::nullopt;
    const qint64 pos = Lee<std::int64_t>(j, 24);
    const Cabecera c = CabeceraDe(tabla);
    if (n <= 0 || c.largo <= 0 || pos < c.cabecera || pos > tabla.size() - n) return std::nullopt;
    const qint64 r = (pos - c.cabecera) / c.largo;
    if (r >= c.registros || pos + n > c.cabecera + (r + 1) * c.largo) return std::nullopt;
    const QByteArray viejo = j.mid(kFijo, n), nuevo = j.mid(kFijo + n, n), ahora = tabla.mid(pos, n);
    qint64 p = 0;
    while (p < n && ahora[p] == nuevo[p])
        ++p;
    if (p == n || ahora.mid(p) != viejo.mid(p)) return std::nullopt;
    return Prueba{pos, nuevo};
}

// What a reader takes: `antes`, with the record the journal proves cut made
// whole, no more and no less.
QString ComoProbado(const QByteArray &antes, const QByteArray &despues, const std::optional<Prueba> &prueba,
                    const char *donde)
{
    QByteArray esperado = antes;
    if (prueba) esperado.replace(prueba->pos, prueba->nuevo.size(), prueba->nuevo);
    if (despues == esperado) return {};
    return Fallo(donde, PrimeraDiferencia(esperado, despues));
}

// What stands at a name, for a comparison before and after.
QString Entrada(const QString &ruta)
{
    struct stat st
    {
    };
    const QByteArray r = QFile::encodeName(ruta);
    if (::lstat(r.constData(), &st) != 0) return QStringLiteral("nada");
    if (S_ISLNK(st.st_mode)) return QStringLiteral("enlace a ") + QFileInfo(ruta).symLinkTarget();
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("fifo");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("carpeta");
    QByteArray b;
    LeeBytes(ruta, b);
    return QStringLiteral("archivo ") + QString::fromLatin1(b.toHex());
}

} // namespace

QString Diario(const QByteArray &entrada)
{
    if (entrada.size() < 3) return {};
    const std::uint8_t opciones = std::uint8_t(entrada[0]), corte = std::uint8_t(entrada[1]),
                       registro = std::uint8_t(entrada[2]);
    QByteArray j = entrada.mid(3);
    const QByteArray base = TablaBase();
    if (base.isEmpty()) return Fallo("the table of the harness is not made");
    VaciaCarpeta();
    const QString carpeta = Carpeta().path();
    const QString tabla = QDir(carpeta).filePath(QStringLiteral("profe.dbf")),
                  otra = QDir(carpeta).filePath(QStringLiteral("otra.dbf")),
                  diario = QDir(carpeta).filePath(QStringLiteral("profe.dbj")),
                  victima = QDir(carpeta).filePath(QStringLiteral("victima.txt"));
    QByteArray antes = base;
    if (!Escribe(otra, base) || !Escribe(victima, QByteArrayLiteral("de otro usuario\n")))
        return Fallo("cannot write the files of the harness");

    // The journal as the input has it, or made to fit: of this table or of
    // the other, over a record write laid cut into the table, its sum right.
    if (!Escribe(tabla, antes)) return Fallo("cannot write the table");
    const Identidad suya = IdentidadDe(tabla);
    if (j.size() >= 24 && (opciones & 0x03)) {
        const Identidad de = (opciones & 0x01) ? suya : IdentidadDe(otra);
        Pon(j, 8, de.dispositivo);
        Pon(j, 16, de.inodo);
    }
    const Cabecera c = CabeceraDe(antes);
    if ((opciones & 0x04) && j.size() >= kFijo) {
        const qint64 n = Lee<std::uint32_t>(j, 32);
        if (n > 0 && n <= c.largo && j.size() == kFijo + 2 * n + 8) {
            const qint64 r = registro % c.registros;
            const qint64 pos = c.cabecera + r * c.largo + (registro * 7 + corte) % (c.largo - n + 1);
            Pon(j, 24, std::int64_t(pos));
            j.replace(kFijo, n, antes.mid(pos, n));
            const qint64 p = corte % (n + 1);
            antes.replace(pos, p, j.mid(kFijo + n, p));
        }
    }
    if ((opciones & 0x08) && j.size() >= kFijo + 8) Pon(j, j.size() - 8, Suma(j, j.size() - 8));
    if (!Escribe(tabla, antes)) return Fallo("cannot write the table");
    if (IdentidadDe(tabla).inodo != suya.inodo) return Fallo("the table changed its inode");

    // What stands at the journal's name: the journal, or a link to another
    // user's file, a FIFO or a folder.
    const int clase = (opciones >> 4) & 0x03;
    bool escrito = true;
    switch (clase) {
    case 0:
        escrito = Escribe(diario, j);
        break;
    case 1:
        escrito = Escribe(victima, j) && QFile::link(victima, diario);
        break;
    case 2:
        escrito = ::mkfifo(QFile::encodeName(diario).constData(), 0600) == 0;
        break;
    default:
        escrito = QDir().mkdir(diario) && Escribe(QDir(diario).filePath(QStringLiteral("dentro")), j);
    }
    if (!escrito) return Fallo("cannot write the journal's name");
    QByteArray bytesVictima, bytesOtra;
    LeeBytes(victima, bytesVictima);
    LeeBytes(otra, bytesOtra);
    const QString enNombre = Entrada(diario);
    const std::optional<Prueba> prueba = clase == 0 ? Probado(j, antes, suya) : std::nullopt;
    const auto ajenosIntactos = [&](const char *etapa) -> QString {
        QByteArray v, o;
        LeeBytes(victima, v);
        LeeBytes(otra, o);
        if (v != bytesVictima)
            return Fallo("the file a link at the journal's name leads to changed") + QLatin1String(etapa);
        if (o != bytesOtra) return Fallo("another table changed") + QLatin1String(etapa);
        if (clase != 0 && Entrada(diario) != enNombre)
            return Fallo("what stands at the journal's name changed") + QLatin1String(etapa);
        return {};
    };

    // The main program's import: the table read whole, the journal taken,
    // nothing written.
    {
        QByteArray leidos;
        QString error;
        if (!plat::dbf::LeeTablaEntera(tabla, leidos, &error)) return Fallo("a whole read refused a table");
        if (QString f =
                ComoProbado(antes, leidos, prueba, "a whole read took other than the record proven cut");
            !f.isEmpty())
            return f;
        QByteArray ahora;
        LeeBytes(tabla, ahora);
        if (ahora != antes) return Fallo("a whole read changed the table", PrimeraDiferencia(antes, ahora));
        if (Entrada(diario) != enNombre) return Fallo("a whole read changed the journal");
        if (QString f = ajenosIntactos(" (whole read)"); !f.isEmpty()) return f;
    }

    // A department session: the table opened, read, the journal taken and
    // the file mended; then a record written, which may cross a page.
    QByteArray mendada;
    {
        plat::Tabla t(carpeta, QStringLiteral("profe.dbf"));
        t.SetCompartida(true);
        try {
            t.Open();
        } catch (const plat::ErrorTabla &e) {
            return Fallo("a session refused the table: ") + e.Texto();
        }
        LeeBytes(tabla, mendada);
        if (QString f =
                ComoProbado(antes, mendada, prueba, "a session changed other than the record proven cut");
            !f.isEmpty())
            return f;
        // An empty one is no journal: it stays, as a colleague's emptied one.
        const QString queda = Entrada(diario);
        if (clase == 0 && queda != QStringLiteral("nada") && queda != QStringLiteral("archivo "))
            return Fallo("a session left the journal it read");
        if (QString f = ajenosIntactos(" (open)"); !f.isEmpty()) return f;
        if (t.RecordCount() != c.registros) return Fallo("rows of the table", t.RecordCount());
        for (t.First(); !t.Eof(); t.Next())
            for (int i = 0; i < t.FieldCount(); ++i)
                (void)t.Fields(i).AsString();
        try {
            plat::BloqueoTablas bloqueo({&t});
            t.First();
            t.MoveBy(registro % int(c.registros));
            t.Edit();
            t.FieldByName(QStringLiteral("CUAD1")).SetAsAnsi(std::string(200, 'z'));
            t.Post();
        } catch (const plat::ErrorTabla &e) {
            return Fallo("a session could not write a record: ") + e.Texto();
        }
    }
    QByteArray escrita;
    LeeBytes(tabla, escrita);
    const Cabecera ce = CabeceraDe(escrita);
    const qint64 r = registro % c.registros;
    const qint64 desde = ce.cabecera + r * ce.largo, hasta = desde + ce.largo;
    // The header's date of the last change (bytes 1 to 3) aside.
    if (escrita.size() != mendada.size() || escrita.left(1) != mendada.left(1) ||
        escrita.mid(4, desde - 4) != mendada.mid(4, desde - 4) || escrita.mid(hasta) != mendada.mid(hasta))
        return Fallo("a record write changed another", PrimeraDiferencia(mendada, escrita));
    if (!escrita.mid(desde, ce.largo).contains(QByteArray(200, 'z'))) return Fallo("a record write was lost");
    // An empty file at the name is no journal, and a write that needs none
    // leaves it.
    const QString queda = Entrada(diario);
    if (clase == 0 && queda != QStringLiteral("nada") && queda != QStringLiteral("archivo "))
        return Fallo("a record write left its journal");
    if (QString f = ajenosIntactos(" (write)"); !f.isEmpty()) return f;
    return {};
}

std::vector<ArchivoEntrada> SemillasDiario()
{
    VaciaCarpeta();
    const QString carpeta = Carpeta().path();
    const QString tabla = QDir(carpeta).filePath(QStringLiteral("profe.dbf")),
                  diario = QDir(carpeta).filePath(QStringLiteral("profe.dbj"));
    if (!Escribe(tabla, TablaBase())) return {};
    // A session's record write cut where it crosses a page: its journal,
    // as the session leaves it when it is killed there.
    QByteArray j;
    int registro = 0;
    {
        plat::Tabla t(carpeta, QStringLiteral("profe.dbf"));
        t.SetCompartida(true);
        t.Open();
        plat::dbf::prueba::FijaCorteEscritura([&] { LeeBytes(diario, j); });
        for (t.First(); !t.Eof() && j.isEmpty(); t.Next(), ++registro) {
            plat::BloqueoTablas bloqueo({&t});
            t.Edit();
            t.FieldByName(QStringLiteral("CUAD1")).SetAsAnsi(std::string(200, 'z'));
            t.Post();
        }
        plat::dbf::prueba::FijaCorteEscritura(nullptr);
        --registro;
    }
    VaciaCarpeta();
    if (j.size() < kFijo + 8) return {};
    const auto semilla = [&](std::uint8_t opciones, const QByteArray &diario) {
        QByteArray e;
        e.append(char(opciones)).append(char(37)).append(char(registro));
        return e + diario;
    };
    // The same journal claiming to write the table's header, its sum right.
    QByteArray hostil = j;
    const qint64 n = Lee<std::uint32_t>(j, 32);
    Pon(hostil, 24, std::int64_t(32));
    hostil.replace(kFijo, n, TablaBase().mid(32, n));
    Pon(hostil, hostil.size() - 8, Suma(hostil, hostil.size() - 8));
    return {
        {QStringLiteral("sin_escribir.bin"), semilla(0x09, j)},
        {QStringLiteral("a_medias.bin"), semilla(0x0D, j)},
        {QStringLiteral("de_otra_tabla.bin"), semilla(0x0E, j)},
        {QStringLiteral("danado.bin"), semilla(0x05, j)},
        {QStringLiteral("cortado.bin"), semilla(0x09, j.left(j.size() / 2))},
        {QStringLiteral("sobre_la_cabecera.bin"), semilla(0x09, hostil)},
        {QStringLiteral("enlace.bin"), semilla(0x1D, j)},
        {QStringLiteral("fifo.bin"), semilla(0x2D, j)},
        {QStringLiteral("carpeta.bin"), semilla(0x3D, j)},
    };
}

} // namespace arnes
