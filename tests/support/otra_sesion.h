#pragma once
// A second session of the department tool in a process of its own on a
// folder (tests/sesiondep), which answers one order a line: another member
// of the department working beside a test's own window. The test target
// defines DARTOMEL_SESIONDEP, the session's executable.

#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QString>
#include <QStringList>

class OtraSesion
{
public:
    explicit OtraSesion(const QString &carpeta, const QStringList &opciones = {})
    {
        p_.setProgram(QStringLiteral(DARTOMEL_SESIONDEP));
        p_.setArguments(opciones + QStringList{carpeta});
        p_.setWorkingDirectory(carpeta);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start();
        EXPECT_EQ(Linea(), QStringLiteral("listo"));
    }
    ~OtraSesion()
    {
        if (p_.state() == QProcess::NotRunning) return;
        p_.closeWriteChannel();
        if (!p_.waitForFinished(60000)) p_.kill();
        p_.waitForFinished();
    }
    // The answer to one order, "ok" and its text stripped.
    QString Orden(const QString &orden)
    {
        p_.write((orden + QLatin1Char('\n')).toUtf8());
        const QString r = Linea();
        EXPECT_TRUE(r.startsWith(QLatin1String("ok"))) << orden.toStdString() << ": " << r.toStdString();
        return r.mid(3);
    }
    void Cierra()
    {
        Orden(QStringLiteral("fin"));
        p_.closeWriteChannel();
        EXPECT_TRUE(p_.waitForFinished(60000));
        EXPECT_EQ(p_.exitCode(), 0);
    }
    // Orders sent at once, their answers read later (or never).
    void Envia(const QStringList &ordenes)
    {
        for (const QString &o : ordenes)
            p_.write((o + QLatin1Char('\n')).toUtf8());
    }
    void Respuestas(int n)
    {
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(Linea().startsWith(QLatin1String("ok")));
    }
    // Killed as the system kills a program: no chance to finish anything.
    void Mata()
    {
        p_.kill();
        p_.waitForFinished(60000);
    }
    // Waits until the session ends by itself; whether it was killed.
    bool Muerta()
    {
        p_.closeWriteChannel();
        EXPECT_TRUE(p_.waitForFinished(60000));
        return p_.exitStatus() == QProcess::CrashExit;
    }

private:
    // Waits for the session's next line, however long a busy machine makes it.
    QString Linea()
    {
        while (!p_.canReadLine())
            if (!p_.waitForReadyRead(kEsperaMs)) {
                ADD_FAILURE() << "the other session did not answer: " << p_.errorString().toStdString();
                return {};
            }
        return QString::fromUtf8(p_.readLine()).trimmed();
    }

    QProcess p_;
};
