// Several files written together (the tables of a department folder): a
// step that fails, or the program killed at any step, leaves the folder
// with the old set or the new one once the next program that opens it has
// been there, never some files of each, and nothing of the write stays
// beside them. The folder below is a department folder as an export left
// it (mixed-case names); the set is an import's, which writes the tables
// under their lower-case names and drops the other spellings and an index
// the new table comes without.

#include "platform/dbf/almacen.h"
#include "platform/escritura.h"
#include "support/restos_escritura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat;

namespace {

using Contenido = std::map<QString, QByteArray>;

const Contenido kAntes = {
    {"Depart.dbf", "la semana de antes"},      {"Profe.dbf", QByteArray(9000, 'p')},
    {"Profe.mdx", "indice de Profe"},          {"AsigDeProf.dbf", QByteArray(20000, 'a')},
    {"AsigDeProf.mdx", "indice de AsigDeProf"}, {"notas.txt", "del departamento"}};
const Contenido kDespues = {{"depart.dbf", "la semana nueva"},
                            {"profe.dbf", QByteArray(9100, 'P')},
                            {"profe.mdx", "indice nuevo de profe"},
                            {"asigdeprof.dbf", QByteArray(21000, 'A')},
                            {"notas.txt", "del departamento"}};

// Every entry of the folder with what it holds (anything but a file of
// its own, as "").
Contenido Lee(const QString &carpeta)
{
    Contenido c;
    const QDir dir(carpeta);
    for (const QFileInfo &i :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(i.filePath());
        c[i.fileName()] = i.isFile() && !i.isSymLink() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return c;
}

std::string Nombres(const Contenido &c)
{
    std::string r;
    for (const auto &[n, d] : c)
        r += n.toStdString() + " (" + std::to_string(d.size()) + ") ";
    return r;
}

void Llena(const QString &carpeta, const Contenido &c)
{
    for (const auto &[n, d] : c) {
        QFile f(QDir(carpeta).filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d);
    }
}

// The import's set over the folder.
EscrituraConjunto::Resultado Importa(const QString &carpeta, QString *error = nullptr)
{
    EscrituraConjunto c(carpeta);
    for (const auto &[n, d] : kDespues)
        if (n != QLatin1String("notas.txt")) c.Pon(n, d);
    for (const char *n : {"Depart.dbf", "Profe.dbf", "Profe.mdx", "AsigDeProf.dbf", "AsigDeProf.mdx"})
        c.Quita(QString::fromLatin1(n));
    return c.Escribe(error);
}

// The steps of the set: four new files, the journal, four files put in
// place, five names removed, the journal removed.
int Pasos()
{
    QTemporaryDir d;
    Llena(d.path(), kAntes);
    int pasos = 0;
    prueba::FijaPasoConjunto([&pasos](int paso) {
        pasos = paso;
        return true;
    });
    Importa(d.path());
    prueba::FijaPasoConjunto({});
    return pasos;
}
// Up to this step the set is not decided: its journal is written there.
constexpr int kDiario = 5;

struct Restaura
{
    ~Restaura()
    {
        prueba::FijaPasoConjunto({});
        prueba::FijaEscribe(nullptr);
        dbf::prueba::FijaEsperaCerrojo(10000);
    }
};

} // namespace

TEST(Conjunto, EachStepThatFailsLeavesTheOldSetOrTheNewAndSaysWhich)
{
    const Restaura restaura;
    const int pasos = Pasos();
    ASSERT_EQ(pasos, 15);
    for (int k = 1; k <= pasos; ++k) {
        SCOPED_TRACE("step " + std::to_string(k) + " fails");
        QTemporaryDir d;
        Llena(d.path(), kAntes);
        prueba::FijaPasoConjunto([k](int paso) { return paso != k; });
        QString error;
        const EscrituraConjunto::Resultado r = Importa(d.path(), &error);
        prueba::FijaPasoConjunto({});
        if (k <= kDiario) {
            // Refused before its journal: the folder as it was, every byte
            // and every name, nothing of the write beside it.
            EXPECT_EQ(r, EscrituraConjunto::Resultado::NadaCambiado);
            EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(d.path()))) << error.toStdString();
            EXPECT_EQ(Lee(d.path()), kAntes) << Nombres(Lee(d.path()));
            EXPECT_TRUE(ConjuntosPendientes(d.path()).isEmpty());
        } else {
            // Decided: a step that failed once is made again.
            EXPECT_EQ(r, EscrituraConjunto::Resultado::Escrito) << error.toStdString();
            BorraRestosEscritura(d.path());
            EXPECT_EQ(Lee(d.path()), kDespues) << Nombres(Lee(d.path()));
        }
    }
    // A write of a new file that the disk refuses half way fails the set
    // as a refused step does.
    QTemporaryDir d;
    Llena(d.path(), kAntes);
    static int escritos;
    escritos = 0;
    prueba::FijaEscribe([](int fd, const void *datos, unsigned long n) -> long {
        if (++escritos == 3) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, datos, std::min(n, 4096ul));
    });
    QString error;
    EXPECT_EQ(Importa(d.path(), &error), EscrituraConjunto::Resultado::NadaCambiado);
    prueba::FijaEscribe(nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("no queda espacio"))) << error.toStdString();
    EXPECT_EQ(Lee(d.path()), kAntes) << Nombres(Lee(d.path()));
}

// The process is killed at each step (and in the middle of a new file's
// write): the folder it leaves may hold both sets' files; the next opener
// finds the old set when the journal was not written, the new one when it
// was, and nothing else. The killed writer's number is still taken when
// the opener comes (its process is not yet reaped), as another process
// may take it after a restart: the writer is known gone by its locks.
TEST(Conjunto, AKillAtEachStepLeavesTheOldSetOrTheNewToTheNextOpener)
{
    const Restaura restaura;
    const int pasos = Pasos();
    for (int k = 0; k <= pasos; ++k) {
        // Step 0: killed in the middle of writing a new file.
        SCOPED_TRACE(k == 0 ? std::string("killed writing a new file") : "killed at step " + std::to_string(k));
        QTemporaryDir d;
        Llena(d.path(), kAntes);
        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            if (k == 0) {
                static int escritos = 0;
                prueba::FijaEscribe([](int fd, const void *datos, unsigned long n) -> long {
                    if (++escritos == 4) ::raise(SIGKILL);
                    return ::write(fd, datos, std::min(n, 4096ul));
                });
            } else {
                prueba::FijaPasoConjunto([k](int paso) {
                    if (paso == k) ::raise(SIGKILL);
                    return true;
                });
            }
            Importa(d.path());
            _exit(0);
        }
        siginfo_t fin{};
        ASSERT_EQ(waitid(P_PID, static_cast<id_t>(hijo), &fin, WEXITED | WNOWAIT), 0);
        ASSERT_EQ(::kill(hijo, 0), 0) << "the writer's number is no longer taken";
        const bool decidido = k > kDiario;
        EXPECT_EQ(ConjuntosPendientes(d.path()).size(), decidido ? 1 : 0);
        BorraRestosEscritura(d.path());
        EXPECT_EQ(Lee(d.path()), decidido ? kDespues : kAntes) << Nombres(Lee(d.path()));
        EXPECT_TRUE(ConjuntosPendientes(d.path()).isEmpty());
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFSIGNALED(estado)) << "the process went on past the step it was to die at";
    }
}

// A set written where another one's writer was killed once its journal was
// written (its number still taken): the other set is completed first, and
// the folder ends with the later one, whichever the next opener is.
TEST(Conjunto, ASetWrittenOverOneCutHalfWayCompletesItFirst)
{
    const Restaura restaura;
    QTemporaryDir d;
    Llena(d.path(), kAntes);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        prueba::FijaPasoConjunto([](int paso) {
            if (paso == kDiario + 1) ::raise(SIGKILL);
            return true;
        });
        Importa(d.path());
        _exit(0);
    }
    siginfo_t fin{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(hijo), &fin, WEXITED | WNOWAIT), 0);
    EscrituraConjunto luego(d.path());
    luego.Pon(QStringLiteral("profe.dbf"), "la última");
    QString error;
    EXPECT_EQ(luego.Escribe(&error), EscrituraConjunto::Resultado::Escrito) << error.toStdString();
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    BorraRestosEscritura(d.path());
    Contenido esperado = kDespues;
    esperado["profe.dbf"] = "la última";
    EXPECT_EQ(Lee(d.path()), esperado) << Nombres(Lee(d.path()));
}

// What a set leaves only looks like a leftover unless it is this user's
// regular file whose writer is gone: a new file or a journal its writer
// holds locked (it is at work, on this machine or another), a link,
// another user's file and another letter case stay, and so do the
// temporary files the clean-up of single writes leaves. A writer is gone
// once it holds no lock, whether or not a process has its number. Another
// user's journal is not completed: the folder says it is pending.
TEST(Conjunto, TheNextOpenerTakesAwayOnlyWhatItsOwnSetsLeft)
{
    FilasSinProbar filas;
    QTemporaryDir d;
    Llena(d.path(), kAntes);
    const RestosDeEscritura restos(d.path(), QStringLiteral("profe.dbf"));
    restos.AnotaSinHacer(filas);
    const QDir dir(d.path());
    auto haz = [&](const char *nombre, Ocupante clase) {
        const NombreOcupado o(d.path(), QString::fromLatin1(nombre), clase);
        if (!filas.Prueba(o)) return QString();
        return QString::fromLatin1(nombre);
    };
    // Of a process that is gone, and of one whose number runs (the first).
    const QStringList propios = {haz("profe.dbf.999999901.dartomel-set", Ocupante::Propio),
                                 haz("profe.dbf.1.dartomel-set", Ocupante::Propio)};
    QStringList quedan = {haz("profe.dbf.999999902.dartomel-set", Ocupante::Enlace),
                          haz("profe.dbf.999999903.dartomel-set", Ocupante::DeOtro),
                          haz("profe.dbf.999999904.DARTOMEL-SET", Ocupante::Propio),
                          haz("conjunto.999999905.dartomel-log", Ocupante::DeOtro)};
    // Held by their writer, which runs on another machine: a new file, and
    // a journal (its set not yet in place).
    std::vector<int> retenidos;
    for (const QString &retenido : {haz("profe.dbf.999999906.dartomel-set", Ocupante::Propio),
                                    haz("conjunto.999999907.dartomel-log", Ocupante::Propio)}) {
        const int fd = ::open(QFile::encodeName(dir.filePath(retenido)).constData(), O_RDWR);
        struct flock fl
        {
        };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
        retenidos.push_back(fd);
        quedan << retenido;
    }
    quedan.removeAll(QString());

    EXPECT_FALSE(ConjuntosPendientes(d.path()).contains(dir.filePath("conjunto.999999907.dartomel-log")));
    BorraRestosEscritura(d.path());
    for (const QString &n : propios)
        EXPECT_FALSE(dir.exists(n)) << n.toStdString();
    for (const QString &n : quedan)
        EXPECT_TRUE(QFileInfo(dir.filePath(n)).isSymLink() || dir.exists(n)) << n.toStdString();
    EXPECT_EQ(restos.Quedan(), restos.Ajenos());
    if (quedan.contains(QStringLiteral("conjunto.999999905.dartomel-log"))) {
        EXPECT_EQ(ConjuntosPendientes(d.path()), QStringList{dir.filePath("conjunto.999999905.dartomel-log")});
    }
    for (const auto &[n, datos] : kAntes)
        EXPECT_EQ(Lee(d.path())[n], datos) << n.toStdString();
    for (const int fd : retenidos)
        ::close(fd);
    SALTA_FILAS_SIN_PROBAR(filas);
}

namespace {
// Told of the set's wait: the other program lets go of its table then.
class Suelta final : public dbf::AvisoEspera
{
public:
    explicit Suelta(int fd) : fd_(fd) {}
    ~Suelta() { Cierra(); }
    void EmpiezaEspera(const QString &tabla) override { esperada = tabla; }
    bool SigueEspera() override
    {
        Cierra();
        return true;
    }
    void TerminaEspera(bool t) override { tomado = t; }
    QString esperada;
    bool tomado = false;

private:
    void Cierra()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
};
} // namespace

// Another program holds a table the set replaces (a read lock, as a
// session reading it): the set waits for it as a change of the table
// waits, and within the time of the act; kept beyond it, the set is
// refused naming the table, and the folder stays as it was.
TEST(Conjunto, WaitsForATableAnotherProgramHoldsAndIsRefusedWhenItStays)
{
    const Restaura restaura;
    for (const bool suelta : {true, false}) {
        SCOPED_TRACE(suelta ? "let go during the wait" : "held beyond it");
        QTemporaryDir d;
        Llena(d.path(), kAntes);
        const QString tabla = QDir(d.path()).filePath(QStringLiteral("AsigDeProf.dbf"));
        const int ajeno = ::open(QFile::encodeName(tabla).constData(), O_RDWR);
        struct flock fl
        {
        };
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(ajeno, F_OFD_SETLK, &fl), 0);
        dbf::prueba::FijaEsperaCerrojo(suelta ? 600000 : 0);
        Suelta otro(ajeno);
        dbf::AvisoEspera *antes = dbf::FijaAvisoEspera(&otro);
        QString error;
        EscrituraConjunto::Resultado r;
        {
            const dbf::PlazoEspera plazo;
            r = Importa(d.path(), &error);
        }
        dbf::FijaAvisoEspera(antes);
        if (suelta) {
            EXPECT_EQ(otro.esperada, QDir::toNativeSeparators(tabla));
            EXPECT_TRUE(otro.tomado);
            EXPECT_EQ(r, EscrituraConjunto::Resultado::Escrito) << error.toStdString();
            EXPECT_EQ(Lee(d.path()), kDespues) << Nombres(Lee(d.path()));
        } else {
            EXPECT_EQ(r, EscrituraConjunto::Resultado::NadaCambiado);
            EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(tabla) +
                                         QStringLiteral(": Otro programa tiene ocupada la tabla")))
                << error.toStdString();
            EXPECT_EQ(Lee(d.path()), kAntes) << Nombres(Lee(d.path()));
        }
    }
}
