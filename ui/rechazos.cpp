/*
 * Counts each refused value in one total for the program, and shows the refusal's message from the
 * event loop once the current event is done.
 */
#include "ui/rechazos.h"

#include "core/principal.h"
#include "platform/interfaz.h"

#include <QString>
#include <QTimer>

namespace {
int rechazosDichos = 0;
} // namespace

void CuentaRechazo()
{
    ++rechazosDichos;
}

int RechazosDichos()
{
    return rechazosDichos;
}

void DiRechazo(const QString &mensaje, QObject *contexto)
{
    CuentaRechazo();
    QTimer::singleShot(0, contexto, [mensaje] {
        plat::Ui().Caja(mensaje, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    });
}
