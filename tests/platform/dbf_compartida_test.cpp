// A table whose file another program writes while it is open (a folder two
// sessions of the department tool share): a post keeps what the other wrote
// meanwhile and takes from this cursor only the fields it set, Refresh
// brings in the rows the other changed, added or deleted, and every change
// is made under the file's lock.

#include "dbf_comun.h"

#include "platform/dbf/almacen.h"

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace plat;

namespace {

// CLAVE C4, VALOR C4, OTRO C4: a record is the flag and 12 bytes.
constexpr int kCabecera = 32 + 3 * 32 + 1;
constexpr int kRegistro = 13;
enum { kClave = 1, kValor = 5, kOtro = 9 };

// The record count of a header.
std::uint32_t Registros(const QByteArray &d)
{
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[4 + i])) << (8 * i);
    return n;
}

class DbfCompartida : public DbfPrueba
{
protected:
    void SetUp() override
    {
        DbfPrueba::SetUp();
        ruta = carpeta.Ruta(QStringLiteral("depto.dbf"));
        Escribe(QStringLiteral("depto.dbf"),
                DbfCrudo({{"CLAVE", 'C', 4}, {"VALOR", 'C', 4}, {"OTRO", 'C', 4}},
                         {"A   1   x   ", "B   2   y   "}));
    }

    // What another program does to the file in place, as a dBase program
    // writes a record: the bytes of a field, a new record, a deletion flag.
    void PonCampo(int registro, int desplazamiento, const char *texto)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(kCabecera + registro * kRegistro + desplazamiento);
        f.write(QByteArray(texto).leftJustified(4, ' ', true));
    }
    void AnadeRegistro(const char *bytes)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray cabecera = f.read(8);
        const std::uint32_t n = Registros(cabecera);
        f.seek(kCabecera + static_cast<qint64>(n) * kRegistro);
        f.write((QByteArray(" ") + bytes).leftJustified(kRegistro, ' ', true) + '\x1A');
        const std::uint32_t m = n + 1;
        f.seek(4);
        f.write(QByteArray(reinterpret_cast<const char *>(&m), 4));
    }
    void BorraRegistro(int registro)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(kCabecera + registro * kRegistro);
        f.write("*", 1);
    }
    QString Campo(int registro, int desplazamiento) const
    {
        return QString::fromLatin1(Contenido(ruta).mid(kCabecera + registro * kRegistro + desplazamiento, 4))
            .trimmed();
    }
    // Another program's lock on the whole file, from an open file of its
    // own; -1 when it could not be taken.
    int Cerrojo(short tipo) const
    {
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR);
        struct flock fl
        {
        };
        fl.l_type = tipo;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return fd;
        ::close(fd);
        return -1;
    }
    // Whether another open file of the file could take its read lock now.
    bool Libre() const
    {
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY);
        struct flock fl
        {
        };
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        const bool libre = ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
        ::close(fd);
        return libre;
    }

    QString ruta;
};

} // namespace

TEST_F(DbfCompartida, APostKeepsWhatAnotherProgramWroteAndTheLaterValueOfAFieldStays)
{
    Tabla t(carpeta.Ruta(), QStringLiteral("depto"));
    t.SetCompartida(true);
    t.Open();
    PonCampo(0, kValor, "9");
    t.First();
    t.Edit();
    t.FieldByName("OTRO").SetAsString("z");
    t.Post();
    EXPECT_EQ(Campo(0, kClave), "A");
    EXPECT_EQ(Campo(0, kValor), "9") << "the other program's field stays";
    EXPECT_EQ(Campo(0, kOtro), "z");
    EXPECT_EQ(t.FieldByName("VALOR").AsString(), "9") << "the cursor shows the row as the file has it";

    // Both set the same field: the later write stays.
    PonCampo(1, kOtro, "q");
    t.Next();
    t.Edit();
    t.FieldByName("OTRO").SetAsString("w");
    t.Post();
    EXPECT_EQ(Campo(1, kOtro), "w");
    EXPECT_EQ(Campo(1, kValor), "2");
}

TEST_F(DbfCompartida, RefreshTakesTheRowsAnotherProgramChangedAddedOrDeleted)
{
    Tabla t(carpeta.Ruta(), QStringLiteral("depto"));
    t.SetCompartida(true);
    t.SetIndexName(QStringLiteral("CLAVE"));
    t.Open();
    EnlaceFuncion enlace;
    int avisos = 0;
    enlace.funcion = [&avisos](EnlaceDatos::Aviso, std::int64_t, const plat::Campo *) { ++avisos; };
    t.Conecta(&enlace);
    EXPECT_FALSE(t.Refresh()) << "nothing changed";
    EXPECT_EQ(avisos, 0);

    PonCampo(1, kClave, "0"); // B becomes 0: first in the order
    AnadeRegistro("C   3   z   ");
    BorraRegistro(0); // A
    EXPECT_TRUE(t.Refresh());
    EXPECT_GT(avisos, 0);
    EXPECT_EQ(Columna(t, "CLAVE"), QStringList({"0", "C"}));
    EXPECT_EQ(t.RecordCount(), 2);

    // A row this cursor appends goes after the one the other appended.
    AnadeRegistro("D   4   d   ");
    t.Append();
    t.FieldByName("CLAVE").SetAsString("E");
    t.Post();
    EXPECT_EQ(Columna(t, "CLAVE"), QStringList({"0", "C", "D", "E"}));
    EXPECT_EQ(Registros(Contenido(ruta)), 5u);
    EXPECT_EQ(Campo(3, kClave), "D");
    EXPECT_EQ(Campo(4, kClave), "E");
    EXPECT_EQ(Contenido(ruta).back(), '\x1A');
}

TEST_F(DbfCompartida, EveryChangeIsMadeUnderTheFilesLock)
{
    Tabla t(carpeta.Ruta(), QStringLiteral("depto"));
    t.SetCompartida(true);
    t.Open();
    // A link told of the post looks at the lock while the change is made.
    EnlaceFuncion enlace;
    std::vector<bool> libreAlEscribir;
    Tabla otra(carpeta.Ruta(), QStringLiteral("depto"));
    otra.Open(); // a second cursor on the store is told as the row is written
    enlace.funcion = [&](EnlaceDatos::Aviso a, std::int64_t, const plat::Campo *) {
        if (a == EnlaceDatos::Aviso::Registro) libreAlEscribir.push_back(Libre());
    };
    otra.Conecta(&enlace);
    t.First();
    t.Edit();
    t.FieldByName("VALOR").SetAsString("5");
    t.Post();
    ASSERT_FALSE(libreAlEscribir.empty());
    EXPECT_FALSE(libreAlEscribir.front());
    EXPECT_TRUE(Libre()) << "let go once posted";

    {
        BloqueoTablas bloqueo({&t, &otra});
        EXPECT_FALSE(Libre());
        // A post within it takes the lock again and keeps it held.
        t.Last();
        t.Edit();
        t.FieldByName("OTRO").SetAsString("k");
        t.Post();
        EXPECT_FALSE(Libre());
    }
    EXPECT_TRUE(Libre());
    EXPECT_EQ(Campo(1, kOtro), "k");
}

// Another program that keeps the file locked: a change waits for it and, when
// the lock stays, is not made and says so, the row still as typed; a read of
// the whole table waits for a writer the same way. Once the lock goes, the
// change is made.
TEST_F(DbfCompartida, ALockThatStaysRefusesTheChangeAndTheReadWithAMessage)
{
    Tabla t(carpeta.Ruta(), QStringLiteral("depto"));
    t.SetCompartida(true);
    t.Open();
    const QByteArray antes = Contenido(ruta);
    dbf::prueba::FijaEsperaCerrojo(0);
    struct Restaura
    {
        ~Restaura() { dbf::prueba::FijaEsperaCerrojo(10000); }
    } restaura;

    const int escritor = Cerrojo(F_WRLCK);
    ASSERT_GE(escritor, 0);
    t.First();
    t.Edit();
    t.FieldByName("VALOR").SetAsString("5");
    try {
        t.Post();
        ADD_FAILURE() << "posted under another program's lock";
    } catch (const ErrorTabla &e) {
        EXPECT_TRUE(e.Texto().contains(QStringLiteral("Otro programa tiene ocupada la tabla")))
            << e.Texto().toStdString();
        EXPECT_TRUE(e.Texto().contains(QStringLiteral("el cambio no se ha guardado")));
    }
    EXPECT_EQ(t.State(), EstadoTabla::Edicion);
    EXPECT_EQ(t.FieldByName("VALOR").AsString(), "5");
    EXPECT_EQ(Contenido(ruta), antes);
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(dbf::LeeTablaEntera(ruta, bytes, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no se ha podido leer"))) << error.toStdString();
    ::close(escritor);

    // A reader's lock keeps writers out, not other readers.
    const int lector = Cerrojo(F_RDLCK);
    ASSERT_GE(lector, 0);
    EXPECT_TRUE(dbf::LeeTablaEntera(ruta, bytes, &error));
    EXPECT_EQ(bytes, antes);
    EXPECT_THROW(t.Post(), ErrorTabla);
    ::close(lector);

    t.Post();
    EXPECT_EQ(Campo(0, kValor), "5");
}

// A record write that crosses a page of the file, which the system may cut
// when the program is killed in the middle: every reader finds the record
// whole (as it becomes), the next program that opens the table to write it
// mends the file, and a journal of bytes the file no longer holds changes
// nothing.
TEST_F(DbfCompartida, ARecordWriteCutWhereItCrossesAPageIsWholeForEveryReader)
{
    // CLAVE C10, TEXTO C250: the sixteenth record's text crosses the first page.
    constexpr qint64 kCab = 32 + 2 * 32 + 1, kReg = 261, kTexto = kCab + 15 * kReg + 11;
    static_assert(kTexto < 4096 && kTexto + 250 > 4096);
    std::vector<std::string> filas;
    for (int i = 0; i < 16; ++i)
        filas.push_back(QStringLiteral("%1").arg(i, -10).toStdString() + std::string(250, 'a'));
    Escribe(QStringLiteral("largo.dbf"), DbfCrudo({{"CLAVE", 'C', 10}, {"TEXTO", 'C', 250}}, filas));
    const QString largo = carpeta.Ruta(QStringLiteral("largo.dbf")),
                  diario = carpeta.Ruta(QStringLiteral("largo.dbj"));
    auto texto = [&largo] { return Contenido(largo).mid(kTexto, 250); };
    auto pon = [](const QString &ruta, const QByteArray &bytes) {
        QFile f(ruta); // in place: the same file, as a killed program leaves it
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };

    // What the file and the journal hold when the program is killed at the cut.
    QByteArray cortado, diarioCortado;
    {
        Tabla t(carpeta.Ruta(), QStringLiteral("largo"));
        t.SetCompartida(true);
        t.Open();
        t.Last();
        t.Edit();
        t.FieldByName("TEXTO").SetAsString(QString(250, QLatin1Char('b')));
        dbf::prueba::FijaCorteEscritura([&] {
            cortado = Contenido(largo);
            diarioCortado = Contenido(diario);
        });
        t.Post();
        dbf::prueba::FijaCorteEscritura(nullptr);
    }
    EXPECT_EQ(texto(), QByteArray(250, 'b'));
    EXPECT_FALSE(QFile::exists(diario)) << "gone once the write is whole";
    ASSERT_FALSE(diarioCortado.isEmpty()) << "the write that crosses a page went through a journal";
    EXPECT_EQ(cortado.mid(kTexto, 250),
              QByteArray(4096 - kTexto, 'b') + QByteArray(250 - (4096 - kTexto), 'a'));

    pon(largo, cortado);
    pon(diario, diarioCortado);
    // Every reader reads the record whole and changes nothing...
    QByteArray bytes;
    ASSERT_TRUE(dbf::LeeTablaEntera(largo, bytes));
    EXPECT_EQ(bytes.mid(kTexto, 250), QByteArray(250, 'b'));
    EXPECT_EQ(Contenido(largo), cortado);
    // ...and the first that may write it mends the file.
    {
        Tabla t(carpeta.Ruta(), QStringLiteral("largo"));
        t.Open();
        t.Last();
        EXPECT_EQ(t.FieldByName("TEXTO").AsString(), QString(250, QLatin1Char('b')));
    }
    EXPECT_EQ(texto(), QByteArray(250, 'b'));
    EXPECT_FALSE(QFile::exists(diario));

    // Another program wrote the record since: the journal left over is dropped.
    QByteArray otro = Contenido(largo);
    otro.replace(kTexto, 250, QByteArray(250, 'c'));
    pon(largo, otro);
    pon(diario, diarioCortado);
    {
        Tabla t(carpeta.Ruta(), QStringLiteral("largo"));
        t.SetCompartida(true);
        t.Open();
        t.Last();
        EXPECT_EQ(t.FieldByName("TEXTO").AsString(), QString(250, QLatin1Char('c')));
        t.Edit();
        t.FieldByName("CLAVE").SetAsString("z");
        t.Post();
    }
    EXPECT_EQ(texto(), QByteArray(250, 'c'));
    EXPECT_FALSE(QFile::exists(diario));

    // What stands at the journal's name and is no file (a FIFO, which no
    // one may wait on, or a link) stays as it is: the write goes without.
    const QString destino = carpeta.Ruta(QStringLiteral("otro"));
    const std::pair<const char *, std::function<bool()>> ajenos[] = {
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(diario).constData(), 0600) == 0; }},
        {"a link", [&] { return QFile::link(destino, diario); }},
    };
    for (const auto &[que, hazlo] : ajenos) {
        SCOPED_TRACE(que);
        ASSERT_TRUE(hazlo());
        struct stat antes
        {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(diario).constData(), &antes), 0);
        {
            Tabla t(carpeta.Ruta(), QStringLiteral("largo"));
            t.SetCompartida(true);
            t.Open();
            t.Last();
            t.Edit();
            t.FieldByName("TEXTO").SetAsString(QString(250, QLatin1Char('d')));
            t.Post();
        }
        EXPECT_EQ(texto(), QByteArray(250, 'd'));
        struct stat despues
        {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(diario).constData(), &despues), 0);
        EXPECT_EQ(despues.st_ino, antes.st_ino);
        EXPECT_EQ(despues.st_mode, antes.st_mode);
        EXPECT_FALSE(QFile::exists(destino)) << "nothing written where the link leads";
        ASSERT_EQ(::unlink(QFile::encodeName(diario).constData()), 0);
        pon(largo, otro);
    }
}
