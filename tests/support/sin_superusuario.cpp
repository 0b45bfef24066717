#include "support/sin_superusuario.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace prueba {
namespace {

const char kHijo[] = "DARTOMEL_SIN_SUPERUSUARIO";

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

} // namespace

SinSuperusuario ComoUsuarioComun()
{
    if (::geteuid() != 0) return SinSuperusuario::Sigue;
    if (qEnvironmentVariableIsSet(kHijo))
        return DejaLasCapacidades() ? SinSuperusuario::Sigue : SinSuperusuario::Imposible;

    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString prueba = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                           QString::fromUtf8(info->name());
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kHijo), QStringLiteral("1"));
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba});
    const bool termino = hijo.waitForFinished(300000);
    const QString salida = QString::fromLocal8Bit(hijo.readAll());
    if (!termino) {
        hijo.kill();
        hijo.waitForFinished();
        ADD_FAILURE() << "the test without the superuser's powers did not end:\n" << salida.toStdString();
    } else if (hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() != 0) {
        ADD_FAILURE() << "the test without the superuser's powers failed:\n" << salida.toStdString();
    } else if (salida.contains(QStringLiteral("[  SKIPPED ]"))) {
        return SinSuperusuario::Imposible;
    } else if (!salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) {
        ADD_FAILURE() << "the test without the superuser's powers did not run:\n" << salida.toStdString();
    }
    return SinSuperusuario::Hecho;
}

} // namespace prueba
