#pragma once
// The department tool's application: Qt's own texts in Spanish, message
// boxes for the platform's questions, and an error that escapes an event
// handler shown in a message box while the tool goes on.

#include "platform/interfaz.h"

#include <QApplication>

class AplicacionDep : public QApplication
{
public:
    AplicacionDep(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;
};

// The message boxes of the tool (the platform's questions answered by Qt).
class InteraccionDep final : public plat::Interaccion
{
public:
    int Caja(const QString &texto, const QString &titulo, plat::Icono icono, plat::Botones botones,
             int porDefecto) override;
    // The tool opens no file dialogs.
    QString AbreArchivo(const plat::DialogoArchivo &) override { return {}; }
    QString GuardaArchivo(const plat::DialogoArchivo &) override { return {}; }
};

// Runs the tool in `carpeta` (the department folder): the window, or the
// message that says why it cannot open there. The exit code.
int EjecutaZelvarDep(const QString &carpeta);
