#include "app/aplicacion.h"
#include "app/arranque.h"
#include "app/interaccion_qt.h"
#include "core/instalacion.h"
#include "core/modulo.h"
#include "platform/errores.h"
#include "platform/rutas.h"

#include <exception>
#include <QDir>
#include <QMessageBox>

int main(int argc, char **argv)
{
    // The application, titled "Dartomel. Generador de horarios ".
    Aplicacion app(argc, argv);
    InteraccionQt interaccion;
    plat::FijaInteraccion(&interaccion);

    int r = 0;
    try {
        // The program folder is the current directory at start-up; the files
        // that come with the program and are missing there are copied in.
        plat::FijaDirPrograma(QDir::currentPath());
        QString error;
        if (!CompletaDirPrograma(plat::DirPrograma(), plat::DirDatosInstalados(), &error))
            QMessageBox::warning(nullptr, QString::fromUtf8(kTituloAplicacion), error);

        // The data module before the main window.
        TDataMod modulo;
        std::unique_ptr<TMainForm> ventana = CreaVentanaPrincipal();
        if (!ventana) {
            plat::FijaInteraccion(nullptr);
            return 1;
        }
        ventana->showMaximized();
        r = app.exec();
    } catch (const std::exception &e) {
        // An error that escapes the start-up ends the program after saying so.
        QMessageBox::critical(nullptr, QString::fromUtf8(kTituloAplicacion),
                              plat::TextoExcepcion(e));
        r = 0;
    }
    plat::FijaInteraccion(nullptr);
    return r;
}
