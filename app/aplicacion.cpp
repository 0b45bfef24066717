#include "app/aplicacion.h"

#include <QMessageBox>
#include <exception>

Aplicacion::Aplicacion(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromUtf8(kTituloAplicacion));
}

bool Aplicacion::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &e) {
        QMessageBox::critical(activeWindow(), QString::fromUtf8(kTituloAplicacion), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), QString::fromUtf8(kTituloAplicacion), QStringLiteral("Error inesperado"));
    }
    return false;
}
