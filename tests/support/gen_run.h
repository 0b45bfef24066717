#pragma once
// gen-run, the command-line generator, run by a test on a data file.

#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"

#include <gtest/gtest.h>
#include <map>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <tuple>
#include <utility>

// What gen-run printed (its output and its errors) and its exit code; -1
// when it did not end within `esperaMs`, which fails the test.
struct SalidaGenRun
{
    int codigo = -1;
    QString texto;
};

inline SalidaGenRun GenRun(const QStringList &argumentos, int esperaMs = 300000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(DARTOMEL_BIN_DIR "/gen-run"), argumentos);
    const bool acabo = p.waitForFinished(esperaMs);
    EXPECT_TRUE(acabo) << "gen-run " << argumentos.join(QLatin1Char(' ')).toStdString();
    SalidaGenRun s;
    s.texto = QString::fromUtf8(p.readAll());
    if (acabo && p.exitStatus() == QProcess::NormalExit) s.codigo = p.exitCode();
    return s;
}

// The data set in memory written to `entrada` and solved by gen-run with
// seed `semilla` (and power `potencia`, 0 gen-run's own) into `salida`; the
// model is left empty. `salida`, or an empty text (and a failed test) when
// gen-run failed.
inline QString ResuelveConGenRun(const QString &entrada, const QString &salida, int semilla, int potencia = 0)
{
    EXPECT_TRUE(EscribeDatos(entrada));
    BorraDatos();
    QStringList argumentos{entrada, QStringLiteral("--seed"), QString::number(semilla),
                           QStringLiteral("--out"), salida};
    if (potencia > 0) argumentos << QStringLiteral("--power") << QString::number(potencia);
    const SalidaGenRun r = GenRun(argumentos);
    EXPECT_EQ(r.codigo, 0) << r.texto.toStdString();
    return r.codigo == 0 ? salida : QString();
}

// The school of profile `perfil` and seed `semilla` solved by gen-run with the
// same seed (and power `potencia`, 0 gen-run's own), once for the whole test
// program: the solved file's path (the model is left empty).
inline QString EscuelaResueltaUnaVez(escuela::Perfil perfil, int semilla, int potencia = 0)
{
    static QTemporaryDir dir;
    static std::map<std::tuple<int, int, int>, QString> hechas;
    QString &ruta = hechas[{int(perfil), semilla, potencia}];
    if (!ruta.isEmpty()) return ruta;
    escuela::GeneraEscuela(perfil, semilla);
    const QString base = QStringLiteral("escuela_%1_%2_%3").arg(int(perfil)).arg(semilla).arg(potencia);
    ruta = ResuelveConGenRun(dir.filePath(base + QStringLiteral(".DAT")),
                             dir.filePath(base + QStringLiteral("_resuelta.DAT")), semilla, potencia);
    return ruta;
}
