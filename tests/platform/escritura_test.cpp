#include "platform/binario.h"
#include "platform/errores.h"
#include "platform/escritura.h"
#include "support/restos_escritura.h"
#include "support/sin_superusuario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <functional>
#include <csignal>
#include <new>
#include <system_error>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat;

namespace {

// With or without waiting for the disk.
using Escritor = std::function<bool(const QString &, const QByteArray &, QString *, FalloEscritura *)>;
const Escritor kEscritores[] = {
    [](const QString &r, const QByteArray &d, QString *e, FalloEscritura *f) {
        return EscribeArchivoSeguro(r, d, e, f);
    },
    [](const QString &r, const QByteArray &d, QString *e, FalloEscritura *f) {
        return EscribeArchivoProvisional(r, d, e, f);
    },
};

} // namespace

TEST(Escritura, ReplacesOnlyWhenComplete)
{
    for (const Escritor &escribe : kEscritores) {
        QTemporaryDir d;
        const QString r = d.filePath("a.DAT");
        FalloEscritura fallo = FalloEscritura::Escribir;
        ASSERT_TRUE(escribe(r, "viejo", nullptr, &fallo));
        EXPECT_EQ(fallo, FalloEscritura::Ninguno);
        ASSERT_TRUE(escribe(r, "nuevo", nullptr, nullptr));
        QByteArray c;
        ASSERT_TRUE(LeeArchivo(r, c));
        EXPECT_EQ(c, "nuevo");
        // A target that cannot be replaced (a folder stands there) fails, says
        // why and leaves no temporary file behind.
        QDir(d.path()).mkdir("carpeta");
        QString error;
        EXPECT_FALSE(escribe(d.filePath("carpeta"), "x", &error, &fallo));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(fallo, FalloEscritura::Abrir);
        EXPECT_EQ(QDir(d.path()).entryList(QDir::Files), QStringList({"a.DAT"}));
        // Nor a folder that is not there.
        EXPECT_FALSE(escribe(d.filePath("no/hay/a.DAT"), "x", &error, &fallo));
        EXPECT_EQ(fallo, FalloEscritura::Abrir);
    }
}

// A disk that fills up while the file is written: the write fails as a
// write, says why, and the old file and the folder are as they were. On a
// small disk of its own when the system lets the test make one, else on a
// write that answers as a full disk does.
TEST(Escritura, AFullDiskIsAFailedWriteThatLeavesTheOldFile)
{
    QTemporaryDir d;
    const QString carpeta = d.filePath("disco");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const bool montado =
        ::mount("tmpfs", QFile::encodeName(carpeta).constData(), "tmpfs", 0, "size=16k") == 0;
    if (!montado)
        plat::prueba::FijaEscribe([](int, const void *, unsigned long) -> long {
            errno = ENOSPC;
            return -1;
        });
    const QString r = carpeta + QStringLiteral("/a.DAT");
    if (montado)
        ASSERT_TRUE(EscribeArchivoSeguro(r, "viejo"));
    else
        ASSERT_TRUE(QFile(r).open(QIODevice::WriteOnly));
    for (const Escritor &escribe : kEscritores) {
        QString error;
        FalloEscritura fallo = FalloEscritura::Ninguno;
        EXPECT_FALSE(escribe(r, QByteArray(256 * 1024, 'x'), &error, &fallo));
        EXPECT_EQ(fallo, FalloEscritura::Escribir);
        EXPECT_EQ(error, TextoError(ENOSPC));
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList({"a.DAT"}));
        QByteArray c;
        ASSERT_TRUE(LeeArchivo(r, c));
        EXPECT_EQ(c, montado ? QByteArray("viejo") : QByteArray());
    }
    plat::prueba::FijaEscribe(nullptr);
    if (montado) ::umount2(QFile::encodeName(carpeta).constData(), MNT_DETACH);
}

namespace {

// The number of a process that has ended.
qint64 ProcesoTerminado()
{
    const pid_t hijo = fork();
    if (hijo == 0) _exit(0);
    waitpid(hijo, nullptr, 0);
    return hijo;
}

QStringList Archivos(const QString &carpeta)
{
    QStringList r = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
    r.sort();
    return r;
}

} // namespace

TEST(Escritura, ALeftoverOfAWriterThatIsGoneIsRemovedByTheNextWriteOrAStart)
{
    QTemporaryDir d;
    const QString r = d.filePath("a.DAT");
    ASSERT_TRUE(EscribeArchivoSeguro(r, "viejo"));
    ASSERT_EQ(::chmod(QFile::encodeName(r).constData(), 0600), 0);
    const QString muerto = QString::number(ProcesoTerminado());
    const auto resto = [&](const QString &objetivo, const QString &proceso) {
        const QString ruta = d.filePath(objetivo + "." + proceso + ".dartomel-tmp");
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("medio");
        return ruta;
    };
    resto("a.DAT", muerto);
    resto("b.DAT", muerto);
    // A writer still running (the first process) keeps its file; a user's
    // files that only look alike are never touched.
    resto("a.DAT", "1");
    for (const char *ajeno : {"a.DAT.bak", "a.DAT.12.tmp", "xa.DAT.12.dartomel-tmpx"})
        ASSERT_TRUE(EscribeArchivoSeguro(d.filePath(ajeno), "del usuario"));

    ASSERT_TRUE(EscribeArchivoSeguro(r, "nuevo"));
    EXPECT_EQ(Archivos(d.path()),
              (QStringList{"a.DAT", "a.DAT.1.dartomel-tmp", "a.DAT.12.tmp", "a.DAT.bak",
                           "b.DAT." + muerto + ".dartomel-tmp", "xa.DAT.12.dartomel-tmpx"}));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(r).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the new file keeps the permissions of the old one";
    // A start clears what every writer that is gone left.
    BorraRestosEscritura(d.path());
    EXPECT_EQ(Archivos(d.path()),
              (QStringList{"a.DAT", "a.DAT.1.dartomel-tmp", "a.DAT.12.tmp", "a.DAT.bak", "xa.DAT.12.dartomel-tmpx"}));
}

// Only what a killed write leaves is taken for a leftover, by a save of its
// target and by the clean-up of a start or an open alike.
TEST(Escritura, TheCleanUpRemovesOnlyTheProgramsOwnLeftovers)
{
    const std::pair<const char *, std::function<void(const QString &)>> caminos[] = {
        {"a save", [](const QString &carpeta) { ASSERT_TRUE(EscribeArchivoSeguro(carpeta + "/x.DAT", "nuevo")); }},
        {"a start or an open", [](const QString &carpeta) { BorraRestosEscritura(carpeta); }},
    };
    FilasSinProbar filas;
    for (const auto &[camino, limpia] : caminos) {
        QTemporaryDir d;
        const RestosDeEscritura restos(d.path(), QStringLiteral("x.DAT"));
        restos.AnotaSinHacer(filas);
        ASSERT_EQ(restos.Genuinos().size(), 2);
        ASSERT_EQ(restos.Quedan(), restos.Todos());
        limpia(d.path());
        EXPECT_EQ(restos.Quedan(), restos.Ajenos()) << camino;
        EXPECT_TRUE(restos.DestinoIntacto()) << camino;
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// A file without write permission is not replaced, also for the superuser,
// nor through a link the user named; the refusal is one of making the file.
TEST(Escritura, AReadOnlyFileIsRefusedAndLeftAsItWas)
{
    QTemporaryDir d;
    const QString r = d.filePath("a.DAT");
    ASSERT_TRUE(EscribeArchivoSeguro(r, "viejo"));
    ASSERT_EQ(::chmod(QFile::encodeName(r).constData(), 0444), 0);
    ASSERT_EQ(::symlink("a.DAT", QFile::encodeName(d.filePath("enlace")).constData()), 0);
    for (const QString &ruta : {r, d.filePath("enlace")}) {
        QString error;
        FalloEscritura fallo = FalloEscritura::Ninguno;
        EXPECT_FALSE(EscribeArchivoSeguro(ruta, "nuevo", &error, &fallo, Nombrado::PorElUsuario));
        EXPECT_EQ(fallo, FalloEscritura::Abrir);
        EXPECT_EQ(error, TextoError(Ajeno::SoloLectura));
    }
    QByteArray c;
    ASSERT_TRUE(LeeArchivo(r, c));
    EXPECT_EQ(c, "viejo");
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(r).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(Archivos(d.path()), (QStringList{"a.DAT", "enlace"}));
}

// What stands at the name of a write: a regular file this user may write
// is replaced, whoever owns it (another user's keeps its owner, group and
// mode); anything else is refused with its reason and stays as it was, and
// what a link points at is touched only through a link the user named.
TEST(Escritura, OnlyARegularFileThisUserMayWriteIsReplaced)
{
    struct Caso
    {
        Nombrado nombrado;
        Ocupante clase;
        QString motivo; // the refusal's reason; empty: written
    };
    const Caso casos[] = {
        {Nombrado::PorElPrograma, Ocupante::Propio, {}},
        {Nombrado::PorElPrograma, Ocupante::Enlace, "es un enlace simbólico, no un archivo"},
        {Nombrado::PorElPrograma, Ocupante::EnlaceRoto, "es un enlace simbólico, no un archivo"},
        {Nombrado::PorElPrograma, Ocupante::Fifo, "es una tubería con nombre (FIFO), no un archivo"},
        {Nombrado::PorElPrograma, Ocupante::Carpeta, "es una carpeta"},
        {Nombrado::PorElPrograma, Ocupante::DeOtro,
         "es un archivo de otro usuario que usted no puede escribir"},
        {Nombrado::PorElPrograma, Ocupante::DeOtroEscribible, {}},
        {Nombrado::PorElUsuario, Ocupante::Propio, {}},
        {Nombrado::PorElUsuario, Ocupante::Enlace, {}},
        {Nombrado::PorElUsuario, Ocupante::EnlaceRoto, "no existe el archivo o la carpeta"},
        {Nombrado::PorElUsuario, Ocupante::Fifo, "es una tubería con nombre (FIFO), no un archivo"},
        {Nombrado::PorElUsuario, Ocupante::Carpeta, "es una carpeta"},
        {Nombrado::PorElUsuario, Ocupante::DeOtro,
         "es un archivo de otro usuario que usted no puede escribir"},
        {Nombrado::PorElUsuario, Ocupante::DeOtroEscribible, {}},
    };
    FilasSinProbar filas;
    for (const Caso &c : casos) {
        QTemporaryDir d;
        const NombreOcupado o(d.path(), QStringLiteral("x.CFG"), c.clase);
        if (!filas.Prueba(o)) continue;
        const bool usuario = c.nombrado == Nombrado::PorElUsuario;
        SCOPED_TRACE(o.Que() + (usuario ? ", named by the user" : ", named by the program"));
        QString error;
        FalloEscritura fallo = FalloEscritura::Ninguno;
        EXPECT_EQ(EscribeArchivoSeguro(o.Ruta(), "nuevo", &error, &fallo, c.nombrado), c.motivo.isEmpty());
        if (!c.motivo.isEmpty()) {
            EXPECT_EQ(error, c.motivo);
            EXPECT_EQ(fallo, FalloEscritura::Abrir);
            EXPECT_TRUE(o.Intacto());
        } else {
            QByteArray leido;
            ASSERT_TRUE(LeeArchivo(o.Ruta(), leido));
            EXPECT_EQ(leido, "nuevo");
            EXPECT_EQ(QFileInfo(o.Ruta()).isSymLink(), c.clase == Ocupante::Enlace) << "the link stays";
            if (c.clase == Ocupante::DeOtroEscribible) {
                EXPECT_TRUE(o.DuenoYModoIntactos());
            }
        }
        EXPECT_TRUE(QDir(d.path())
                        .entryList({"*.dartomel-tmp", "*.dartomel-new"}, QDir::AllEntries | QDir::System)
                        .isEmpty());
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// Removing takes only a file of this user; the look-alikes stay, another
// user's file too, even one this user may write.
TEST(Escritura, OnlyAFileOfThisUserIsRemoved)
{
    FilasSinProbar filas;
    for (const Ocupante clase : kOcupantes) {
        QTemporaryDir d;
        const NombreOcupado o(d.path(), QStringLiteral("MATIB.DBF"), clase);
        if (!filas.Prueba(o)) continue;
        SCOPED_TRACE(o.Que());
        EXPECT_EQ(HayEntrada(o.Ruta()), true);
        EXPECT_EQ(EsArchivoPropio(o.Ruta()), o.EsPropio());
        EXPECT_EQ(MotivoAjeno(o.Ruta()).isEmpty(), o.EsPropio());
        EXPECT_EQ(MotivoNoEscribible(o.Ruta()).isEmpty(), o.SeEscribe());
        if (clase != Ocupante::DeOtro && !o.SeEscribe()) {
            EXPECT_EQ(MotivoNoEscribible(o.Ruta()), MotivoAjeno(o.Ruta()));
        }
        EXPECT_EQ(BorraArchivoPropio(o.Ruta()), o.EsPropio());
        EXPECT_EQ(HayEntrada(o.Ruta()), !o.EsPropio());
        EXPECT_TRUE(o.EsPropio() || o.Intacto());
    }
    EXPECT_FALSE(BorraArchivoPropio(QStringLiteral("/no/hay/tal")));
    SALTA_FILAS_SIN_PROBAR(filas);
}

namespace {

// A name of `bytes` bytes as the file system counts them (UTF-8), ending in
// ".DAT"; with `ene` the letters are "ñ" (two bytes each) where they fit.
QString NombreDeBytes(int bytes, bool ene = false)
{
    QString n;
    int resto = bytes - 4;
    for (; ene && resto >= 2; resto -= 2)
        n += QChar(0x00F1);
    n += QString(resto, QLatin1Char('a'));
    return n + QStringLiteral(".DAT");
}

// What a writer that ends before its rename leaves of the target `ruta`:
// the path of its temporary file, empty when it left none.
QString RestoDeUnaEscrituraCortada(const QString &ruta)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    const QStringList antes = QDir(carpeta).entryList(QDir::Files);
    const pid_t hijo = fork();
    if (hijo == 0) {
        plat::prueba::FijaEscribe([](int, const void *, unsigned long) -> long { _exit(0); });
        EscribeArchivoSeguro(ruta, "a medias");
        _exit(1);
    }
    waitpid(hijo, nullptr, 0);
    for (const QString &n : QDir(carpeta).entryList(QDir::Files))
        if (!antes.contains(n)) return QDir(carpeta).filePath(n);
    return {};
}

} // namespace

// Every name the file system takes, up to its longest, is written and
// replaced, in one or two bytes a letter, and leaves nothing beside it; a
// longer one is refused as too long before a byte is written.
TEST(Escritura, EveryNameTheFolderTakesIsWritten)
{
    for (const bool ene : {false, true})
        for (const int bytes : {12, 231, 232, 236, 237, 240, 255}) {
            QTemporaryDir d;
            const QString r = d.filePath(NombreDeBytes(bytes, ene));
            ASSERT_EQ(QFile::encodeName(QFileInfo(r).fileName()).size(), bytes);
            SCOPED_TRACE(std::to_string(bytes) + (ene ? " bytes of ñ" : " bytes"));
            EXPECT_TRUE(NombreCabe(r));
            for (const char *contenido : {"viejo", "nuevo"}) {
                QString error;
                EXPECT_TRUE(EscribeArchivoSeguro(r, contenido, &error)) << error.toStdString();
                QByteArray c;
                ASSERT_TRUE(LeeArchivo(r, c));
                EXPECT_EQ(c, contenido);
            }
            EXPECT_EQ(Archivos(d.path()), QStringList{QFileInfo(r).fileName()});
        }
    QTemporaryDir d;
    const QString largo = d.filePath(NombreDeBytes(256));
    EXPECT_FALSE(NombreCabe(largo));
    EXPECT_EQ(MotivoNoEscribible(largo), TextoError(ENAMETOOLONG));
    QString error;
    FalloEscritura fallo = FalloEscritura::Ninguno;
    EXPECT_FALSE(EscribeArchivoSeguro(largo, "x", &error, &fallo));
    EXPECT_EQ(error, TextoError(ENAMETOOLONG));
    EXPECT_EQ(fallo, FalloEscritura::Abrir);
    EXPECT_TRUE(Archivos(d.path()).isEmpty());
}

// A save of a name near the longest cut short by the end of its process:
// its leftover is taken for one by the next save of that name and by the
// clean-up of a start, and what only looks like it under the same shortened
// name stays.
TEST(Escritura, TheCleanUpKnowsTheLeftoversOfALongName)
{
    const std::pair<const char *, std::function<void(const QString &)>> caminos[] = {
        {"a save", [](const QString &r) { ASSERT_TRUE(EscribeArchivoSeguro(r, "nuevo")); }},
        {"a start or an open", [](const QString &r) { BorraRestosEscritura(QFileInfo(r).absolutePath()); }},
    };
    FilasSinProbar filas;
    for (const auto &[camino, limpia] : caminos) {
        QTemporaryDir d;
        const QString r = d.filePath(NombreDeBytes(240));
        ASSERT_TRUE(EscribeArchivoSeguro(r, "viejo"));
        const QString resto = RestoDeUnaEscrituraCortada(r);
        ASSERT_FALSE(resto.isEmpty());
        QByteArray c;
        ASSERT_TRUE(LeeArchivo(r, c));
        EXPECT_EQ(c, "viejo");
        // "<target's part>.<process>.dartomel-tmp", within the folder's limit.
        const QString nombre = QFileInfo(resto).fileName();
        ASSERT_TRUE(nombre.endsWith(".dartomel-tmp"));
        const QString base = nombre.left(nombre.lastIndexOf('.', nombre.size() - 14));
        const RestosDeEscritura parecidos(d.path(), base);
        parecidos.AnotaSinHacer(filas);
        ASSERT_EQ(parecidos.Genuinos().size(), 2);
        limpia(r);
        EXPECT_FALSE(HayEntrada(resto)) << camino;
        EXPECT_EQ(parecidos.Quedan(), parecidos.Ajenos()) << camino;
        EXPECT_TRUE(parecidos.DestinoIntacto()) << camino;
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// The reasons of the system reach the user in Spanish whatever the
// machine's language, alone or after Qt's own words.
TEST(Escritura, TheSystemsReasonsAreSpanishUnderTheCLocale)
{
    const std::string antes = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    const std::pair<int, const char *> casos[] = {
        {ELOOP, "demasiados niveles de enlaces simbólicos"},
        {ENAMETOOLONG, "el nombre del archivo es demasiado largo"},
        {EROFS, "el sistema de archivos es de solo lectura"},
        {EPERM, "operación no permitida"},
        {EACCES, "permiso denegado"},
    };
    for (const auto &[codigo, texto] : casos) {
        const QString sistema = qt_error_string(codigo);
        SCOPED_TRACE(sistema.toStdString());
        EXPECT_EQ(TextoError(codigo), QString::fromUtf8(texto));
        EXPECT_EQ(TextoErrorQt(sistema), QString::fromUtf8(texto));
        EXPECT_EQ(TextoErrorQt("No se pudo iniciar el proceso: " + sistema),
                  "No se pudo iniciar el proceso: " + QString::fromUtf8(texto));
    }
    EXPECT_EQ(TextoError(4321), "error del sistema número 4321");
    EXPECT_EQ(TextoExcepcion(std::system_error(ENOSPC, std::generic_category())), TextoError(ENOSPC));
    EXPECT_EQ(TextoExcepcion(std::bad_alloc()), "memoria insuficiente");
    std::setlocale(LC_ALL, antes.c_str());
}

namespace {

// Runs `f` in a child process that is the colleague of a shared folder
// (support/sin_superusuario.h); whether it ended well.
bool ComoColega(const std::function<bool()> &f)
{
    const pid_t hijo = fork();
    if (hijo == 0) _exit(::prueba::HazteColega() && f() ? 0 : 1);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// The whole copies a copy in place left beside a target, by what they hold.
QList<QByteArray> CopiasEnteras(const QString &carpeta)
{
    QList<QByteArray> r;
    for (const QString &n : QDir(carpeta).entryList({"*.dartomel-new"}, QDir::Files)) {
        QByteArray c;
        if (LeeArchivo(QDir(carpeta).filePath(n), c)) r << c;
    }
    return r;
}

// The target a save is killed over: a file of this user, replaced by a
// rename; or a colleague's file of the department's group in a folder the
// group shares, which the department head writes in place, since no user
// but the superuser may give a file away.
struct Destino
{
    const char *que;
    bool compartido;
};
const Destino kDestinos[] = {{"a file of this user", false},
                             {"a colleague's file of the group, written in place", true}};

} // namespace

TEST(Escritura, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole)
{
    FilasSinProbar filas;
    for (const Destino &destino : kDestinos) {
        SCOPED_TRACE(destino.que);
        QTemporaryDir d;
        const QString r = d.filePath("datos.DAT");
        const QByteArray viejo(300000, 'v'), nuevo(500000, 'n');
        ASSERT_TRUE(EscribeArchivoSeguro(r, viejo));
        if (destino.compartido && !::prueba::ComparteCarpeta(d.path())) {
            filas.Anota(destino.que, "giving files to a colleague and acting as one needs the superuser");
            continue;
        }
        for (int vez = 0; vez < 50; ++vez) {
            int tubo[2];
            ASSERT_EQ(pipe(tubo), 0);
            const pid_t hijo = fork();
            ASSERT_GE(hijo, 0);
            if (hijo == 0) {
                close(tubo[0]);
                if (destino.compartido && !::prueba::HazteColega()) _exit(1);
                // The parent hears when the writes begin.
                const char listo = 1;
                if (write(tubo[1], &listo, 1) != 1) _exit(1);
                for (int i = 0;; ++i)
                    EscribeArchivoSeguro(r, (vez + i) % 2 ? viejo : nuevo);
            }
            close(tubo[1]);
            // The kill falls among the writes however busy the machine is
            // (the pause only spreads where it falls; any moment must leave a
            // whole file).
            char listo = 0;
            const bool empezo = read(tubo[0], &listo, 1) == 1;
            close(tubo[0]);
            if (empezo) usleep(useconds_t(200 + (vez * 7919) % 5000));
            kill(hijo, SIGKILL);
            waitpid(hijo, nullptr, 0);
            QByteArray c;
            ASSERT_TRUE(LeeArchivo(r, c));
            // Cut while it was copied in place, the target is neither, and
            // the whole new content is beside it.
            const QList<QByteArray> copias = CopiasEnteras(d.path());
            const bool entero = c == viejo || c == nuevo;
            EXPECT_TRUE(entero || copias.contains(viejo) || copias.contains(nuevo))
                << "killed after " << vez << ": " << c.size() << " bytes";
            if (!destino.compartido) {
                EXPECT_TRUE(entero && copias.isEmpty()) << "killed after " << vez;
            }
            if (destino.compartido) {
                EXPECT_TRUE(::prueba::EsArchivoCompartido(r)) << "killed after " << vez;
            }
        }
        // The next write leaves the target alone in its folder.
        if (destino.compartido)
            ASSERT_TRUE(ComoColega([&] { return EscribeArchivoSeguro(r, nuevo); }));
        else
            ASSERT_TRUE(EscribeArchivoSeguro(r, nuevo));
        EXPECT_EQ(Archivos(d.path()), QStringList{"datos.DAT"});
        QByteArray c;
        ASSERT_TRUE(LeeArchivo(r, c));
        EXPECT_EQ(c, nuevo);
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

namespace {

// How a step of a save ends: as the system lets it, killed (the process
// ends without a word, as at a kill), or failed (a failing device).
enum class Corte { Ninguno, Muerte, Fallo };

// Where a copy in place is cut: at the n-th write of the save (the first
// is the temporary file's, the second the target's), after `antes` bytes
// of it went in; or at the cut of the target to its new length.
int gCorteEn = 0;
long gAntesDelCorte = 0;
Corte gCorte = Corte::Ninguno, gCorteTrunca = Corte::Ninguno;
int gEscrituras = 0;

long Corta(Corte como)
{
    if (como == Corte::Muerte) _exit(9);
    errno = EIO;
    return -1;
}

long EscribeHastaElCorte(int fd, const void *datos, unsigned long n)
{
    ++gEscrituras;
    if (gEscrituras < gCorteEn || gCorte == Corte::Ninguno) return ::write(fd, datos, n);
    // The system takes part of a write and refuses the rest at the next.
    if (gEscrituras == gCorteEn && gAntesDelCorte > 0)
        return ::write(fd, datos, std::min<unsigned long>(n, static_cast<unsigned long>(gAntesDelCorte)));
    return Corta(gCorte);
}

int TruncaHastaElCorte(int fd, long long largo)
{
    return gCorteTrunca == Corte::Ninguno ? ::ftruncate(fd, largo) : int(Corta(gCorteTrunca));
}

} // namespace

// A colleague's file written in place, cut at each step: the old content
// whole until the target is touched, and from then on the whole new content
// beside it under "-new", which no start's clean-up removes and the next
// save of the target does. A failure says whether the file changed (half
// written) or holds its old content byte for byte, and where the whole copy
// is; a kill once the new content is in and before the cut leaves the new
// content followed by the end of the old one.
TEST(Escritura, ACopyInPlaceCutAtEachStepLeavesTheOldOrTheNewContentWhole)
{
    const QByteArray viejo(300000, 'v');
    const QByteArray largo(500000, 'n');
    const QByteArray corto(200000, 'n');
    // Its first 150000 bytes are those of the old content.
    const QByteArray mismoInicio = QByteArray(150000, 'v') + QByteArray(100000, 'n');
    const QByteArray nuevoYCola = corto + viejo.mid(corto.size());
    enum class Dice { Nada, NoHaCambiado, MedioEscrito }; // Nada: killed, no word
    struct Caso
    {
        const char *que;
        const QByteArray &nuevo;
        int en;
        long antes;
        Corte corte, trunca;
        const QByteArray &queda; // what the target holds afterwards
        bool copiaEntera;        // the whole new content stays beside it
        Dice dice;
    };
    const Caso casos[] = {
        {"killed while the temporary file is written", largo, 1, 250000, Corte::Muerte, Corte::Ninguno, viejo,
         false, Dice::Nada},
        {"killed before the target is written", largo, 2, 0, Corte::Muerte, Corte::Ninguno, viejo, true,
         Dice::Nada},
        {"killed halfway through the target", largo, 2, 250000, Corte::Muerte, Corte::Ninguno,
         largo.left(250000) + viejo.mid(250000), true, Dice::Nada},
        {"killed once the shorter content is in, before the cut", corto, 2, 0, Corte::Ninguno, Corte::Muerte,
         nuevoYCola, true, Dice::Nada},
        {"the first write into the target fails", largo, 2, 0, Corte::Fallo, Corte::Ninguno, viejo, true,
         Dice::NoHaCambiado},
        {"a write fails after bytes the target held already", mismoInicio, 2, 150000, Corte::Fallo,
         Corte::Ninguno, viejo, true, Dice::NoHaCambiado},
        {"a write fails after bytes that changed the target", largo, 2, 250000, Corte::Fallo, Corte::Ninguno,
         largo.left(250000) + viejo.mid(250000), true, Dice::MedioEscrito},
        {"the cut to the shorter length fails", corto, 2, 0, Corte::Ninguno, Corte::Fallo, nuevoYCola, true,
         Dice::MedioEscrito},
    };
    FilasSinProbar filas;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        QTemporaryDir d;
        const QString r = d.filePath("datos.DAT");
        ASSERT_TRUE(EscribeArchivoSeguro(r, viejo));
        if (!::prueba::ComparteCarpeta(d.path())) {
            filas.Anota(c.que, "giving files to a colleague and acting as one needs the superuser");
            continue;
        }
        gCorteEn = c.en;
        gAntesDelCorte = c.antes;
        gCorte = c.corte;
        gCorteTrunca = c.trunca;
        gEscrituras = 0;
        const QString estado = c.dice == Dice::MedioEscrito
                                   ? QStringLiteral("el archivo ha quedado a medio escribir")
                                   : QStringLiteral("el archivo no ha cambiado");
        const bool dijo = ComoColega([&] {
            plat::prueba::FijaEscribe(EscribeHastaElCorte);
            plat::prueba::FijaTrunca(TruncaHastaElCorte);
            QString error;
            FalloEscritura fallo = FalloEscritura::Ninguno;
            // A kill ends the child at the cut: only a failure comes back.
            const bool escrito = EscribeArchivoSeguro(r, c.nuevo, &error, &fallo);
            const QStringList copias = QDir(d.path()).entryList({"*.dartomel-new"}, QDir::Files);
            return !escrito && fallo == FalloEscritura::Escribir && copias.size() == 1 &&
                   error == TextoError(EIO) + "; " + estado + " y el contenido nuevo está entero en " +
                                QDir(d.path()).filePath(copias[0]);
        });
        EXPECT_EQ(dijo, c.dice != Dice::Nada);
        QByteArray contenido;
        ASSERT_TRUE(LeeArchivo(r, contenido));
        EXPECT_TRUE(contenido == c.queda) << contenido.size() << " bytes";
        EXPECT_TRUE(::prueba::EsArchivoCompartido(r));
        EXPECT_EQ(CopiasEnteras(d.path()), c.copiaEntera ? QList<QByteArray>{c.nuevo} : QList<QByteArray>{});
        // A start's clean-up leaves the whole copy; the next save removes it.
        ASSERT_TRUE(ComoColega([&] {
            BorraRestosEscritura(d.path());
            return CopiasEnteras(d.path()).size() == (c.copiaEntera ? 1 : 0);
        }));
        ASSERT_TRUE(ComoColega([&] { return EscribeArchivoSeguro(r, "otro"); }));
        EXPECT_EQ(Archivos(d.path()), QStringList{"datos.DAT"});
        ASSERT_TRUE(LeeArchivo(r, contenido));
        EXPECT_EQ(contenido, "otro");
        EXPECT_TRUE(::prueba::EsArchivoCompartido(r));
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

TEST(Escritura, CopyReportsFailure)
{
    QTemporaryDir d;
    ASSERT_TRUE(EscribeArchivoSeguro(d.filePath("o"), QByteArray("\0\1\2\xFF", 4)));
    EXPECT_EQ(CopiaArchivo(d.filePath("c"), d.filePath("o")), 1);
    QByteArray c;
    ASSERT_TRUE(LeeArchivo(d.filePath("c"), c));
    EXPECT_EQ(c, QByteArray("\0\1\2\xFF", 4));
    ASSERT_TRUE(EscribeArchivoSeguro(d.filePath("t"), "intacto"));
    EXPECT_EQ(CopiaArchivo(d.filePath("t"), d.filePath("no-existe")), 0);
    ASSERT_TRUE(LeeArchivo(d.filePath("t"), c));
    EXPECT_EQ(c, "intacto");
    EXPECT_EQ(CopiaArchivo(d.filePath("no/hay/carpeta"), d.filePath("o")), 0);
    // A longer target is cut to the source; an empty source gives an empty target.
    EXPECT_EQ(CopiaArchivo(d.filePath("t"), d.filePath("o")), 1);
    ASSERT_TRUE(LeeArchivo(d.filePath("t"), c));
    EXPECT_EQ(c.size(), 4);
    ASSERT_TRUE(EscribeArchivoSeguro(d.filePath("vacio"), ""));
    EXPECT_EQ(CopiaArchivo(d.filePath("t"), d.filePath("vacio")), 1);
    ASSERT_TRUE(LeeArchivo(d.filePath("t"), c));
    EXPECT_TRUE(c.isEmpty());
}

// What stands at a name the program reads: a file, or one a link leads to,
// is read; anything else is refused at once with the reason a write gives
// for it (a FIFO with no writer must not keep the reader), and the readers
// that keep a file open (the tables) open it on the same terms.
TEST(Escritura, OnlyAFileIsRead)
{
    struct Caso
    {
        Ocupante clase;
        FalloLectura fallo;
        QString motivo; // the refusal's reason; empty: read
    };
    const Caso casos[] = {
        {Ocupante::Propio, FalloLectura::Ninguno, {}},
        {Ocupante::Enlace, FalloLectura::Ninguno, {}},
        {Ocupante::DeOtro, FalloLectura::Ninguno, {}},
        {Ocupante::DeOtroEscribible, FalloLectura::Ninguno, {}},
        {Ocupante::EnlaceRoto, FalloLectura::NoExiste, TextoError(ENOENT)},
        {Ocupante::Fifo, FalloLectura::NoEsArchivo, TextoError(Ajeno::Fifo)},
        {Ocupante::Carpeta, FalloLectura::NoEsArchivo, TextoError(Ajeno::Carpeta)},
    };
    FilasSinProbar filas;
    for (const Caso &c : casos) {
        QTemporaryDir d;
        const NombreOcupado o(d.path(), QStringLiteral("x.CFG"), c.clase, "contenido");
        if (!filas.Prueba(o)) continue;
        SCOPED_TRACE(o.Que());
        QByteArray datos;
        QString error;
        FalloLectura fallo = FalloLectura::Leer;
        const bool lee = c.motivo.isEmpty();
        EXPECT_EQ(LeeArchivo(o.Ruta(), datos, &error, &fallo), lee);
        EXPECT_EQ(fallo, c.fallo);
        EXPECT_EQ(error, c.motivo);
        EXPECT_EQ(datos, lee ? QByteArray("contenido") : QByteArray());
        datos.clear();
        EXPECT_EQ(LeeInicioArchivo(o.Ruta(), 4, datos), lee);
        EXPECT_EQ(datos, lee ? QByteArray("cont") : QByteArray());
        QFile archivo(o.Ruta());
        EXPECT_EQ(AbreArchivoRegular(archivo, QIODevice::ReadOnly, &error, &fallo), lee);
        EXPECT_EQ(fallo, c.fallo);
        EXPECT_EQ(archivo.isOpen() ? archivo.readAll() : QByteArray(),
                  lee ? QByteArray("contenido") : QByteArray());
        EXPECT_TRUE(o.Intacto());
    }
    QByteArray datos;
    FalloLectura fallo = FalloLectura::Ninguno;
    EXPECT_FALSE(LeeArchivo(QStringLiteral("/no/hay/tal"), datos, nullptr, &fallo));
    EXPECT_EQ(fallo, FalloLectura::NoExiste);
    SALTA_FILAS_SIN_PROBAR(filas);
}

TEST(Binario, ShortDataIsAnErrorNeverGarbage)
{
    struct Reg {
        std::int32_t a;
        std::int16_t b;
        char c[2];
    };
    EscritorBinario w;
    w.EscribeRegistro(Reg{7, -2, {'x', 0}});
    w.EscribeI32(0x01020304);
    EXPECT_EQ(w.Datos().left(4), QByteArray("\x07\0\0\0", 4));  // little-endian

    LectorBinario r(w.Datos());
    Reg x{};
    ASSERT_TRUE(r.LeeRegistro(x));
    EXPECT_EQ(x.a, 7);
    EXPECT_EQ(x.b, -2);
    std::int32_t v = 0;
    ASSERT_TRUE(r.LeeI32(v));
    EXPECT_EQ(v, 0x01020304);
    EXPECT_TRUE(r.AlFinal());
    std::int16_t s = 99;
    EXPECT_FALSE(r.LeeI16(s));
    EXPECT_EQ(s, 99);
    EXPECT_TRUE(r.Fallo());
    EXPECT_FALSE(r.DescripcionFallo().isEmpty());

    // A count read from a damaged file cannot make the reader overflow.
    LectorBinario r2(w.Datos());
    std::vector<std::int32_t> destino(4);
    EXPECT_FALSE(r2.LeeRegistros(destino.data(), std::size_t(1) << 62));
    EXPECT_FALSE(r2.Salta(1000));
}
