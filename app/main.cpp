#include "app/aplicacion.h"
#include "app/interaccion_qt.h"
#include "app/mainform.h"
#include "core/instalacion.h"
#include "platform/rutas.h"

#include <QDir>
#include <QMessageBox>

int main(int argc, char **argv)
{
    Aplicacion app(argc, argv);
    InteraccionQt interaccion;
    plat::FijaInteraccion(&interaccion);

    plat::FijaDirPrograma(QDir::currentPath());
    QString error;
    if (!CompletaDirPrograma(plat::DirPrograma(), plat::DirDatosInstalados(), &error))
        QMessageBox::warning(nullptr, QString::fromUtf8(kTituloAplicacion), error);

    TMainForm ventana;
    MainForm = &ventana;
    ventana.show();
    const int r = app.exec();
    plat::FijaInteraccion(nullptr);
    return r;
}
