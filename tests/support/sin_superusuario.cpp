#include "support/sin_superusuario.h"

#include <grp.h>
#include <linux/capability.h>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace prueba {
namespace {

const char kHijo[] = "DARTOMEL_SIN_SUPERUSUARIO";
const char kHijoColega[] = "DARTOMEL_COMO_COLEGA";

// Drops the capabilities that override file permissions from every set of
// this thread; the process has no other thread that opens files.
bool DejaLasCapacidades()
{
    __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &cabecera, datos) != 0) return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        const std::uint32_t bit = 1u << (cap % 32);
        datos[cap / 32].effective &= ~bit;
        datos[cap / 32].permitted &= ~bit;
        datos[cap / 32].inheritable &= ~bit;
    }
    if (::syscall(SYS_capset, &cabecera, datos) != 0) return false;
    // What access() asks (the permitted set) must now say no as well.
    if (::syscall(SYS_capget, &cabecera, datos) != 0) return false;
    return (datos[CAP_DAC_OVERRIDE / 32].permitted & (1u << (CAP_DAC_OVERRIDE % 32))) == 0;
}

// Runs the current test again in a child process of this program marked by
// the variable `hijo`, and takes its result as this test's: Hecho when it
// ran (a failure is this test's), Imposible when it was skipped.
template <typename T> T EnUnHijo(const char *hijo, const char *quien)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString prueba = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                           QString::fromUtf8(info->name());
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(hijo), QStringLiteral("1"));
    proceso.setProcessEnvironment(entorno);
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba});
    const bool termino = proceso.waitForFinished(300000);
    const QString salida = QString::fromLocal8Bit(proceso.readAll());
    if (!termino) {
        proceso.kill();
        proceso.waitForFinished();
        ADD_FAILURE() << "the test " << quien << " did not end:\n" << salida.toStdString();
    } else if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) {
        ADD_FAILURE() << "the test " << quien << " failed:\n" << salida.toStdString();
    } else if (salida.contains(QStringLiteral("[  SKIPPED ]"))) {
        return T::Imposible;
    } else if (!salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) {
        ADD_FAILURE() << "the test " << quien << " did not run:\n" << salida.toStdString();
    }
    return T::Hecho;
}

// Takes the colega's ids; with `vuelta`, the saved user id stays the
// superuser's, so that Colega can give the process its powers back.
bool TomaIdsDeColega(bool vuelta)
{
    const gid_t grupos[] = {kGrupoCompartido};
    return ::setgroups(1, grupos) == 0 && ::setresgid(kGrupoColega, kGrupoColega, kGrupoColega) == 0 &&
           ::setresuid(kColega, kColega, vuelta ? 0 : kColega) == 0 && ::geteuid() == kColega;
}

} // namespace

SinSuperusuario ComoUsuarioComun()
{
    if (::geteuid() != 0) return SinSuperusuario::Sigue;
    if (qEnvironmentVariableIsSet(kHijo))
        return DejaLasCapacidades() ? SinSuperusuario::Sigue : SinSuperusuario::Imposible;
    return EnUnHijo<SinSuperusuario>(kHijo, "without the superuser's powers");
}

bool ComparteCarpeta(const QString &carpeta)
{
    auto da = [](const QString &ruta, mode_t modo) {
        const QByteArray r = QFile::encodeName(ruta);
        return ::lchown(r.constData(), kDuenoCompartido, kGrupoCompartido) == 0 &&
               ::chmod(r.constData(), modo) == 0;
    };
    if (!da(carpeta, 0775)) return false;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        if (!f.isSymLink() && !da(f.filePath(), f.isDir() ? 0775 : 0664)) return false;
    }
    return true;
}

bool EsArchivoCompartido(const QString &ruta)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == kDuenoCompartido && st.st_gid == kGrupoCompartido && (st.st_mode & 07777) == 0664;
}

bool HazteColega()
{
    return ::geteuid() == 0 && TomaIdsDeColega(false);
}

ComoColega Colega::Empieza()
{
    if (::geteuid() != 0) return ComoColega::Imposible;
    if (!qEnvironmentVariableIsSet(kHijoColega)) return EnUnHijo<ComoColega>(kHijoColega, "as the colleague");
    cambiado_ = TomaIdsDeColega(true);
    return cambiado_ ? ComoColega::Sigue : ComoColega::Imposible;
}

Colega::~Colega()
{
    if (!cambiado_) return;
    // The superuser again, to remove what the test made.
    if (::setresuid(0, 0, 0) == 0) {
        (void)::setresgid(0, 0, 0);
        (void)::setgroups(0, nullptr);
    }
}

} // namespace prueba
