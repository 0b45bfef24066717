/*
 * Creates the application with its name and Qt's translations. Every event passes through
 * EntregaProtegida, which shows an error escaping a handler in a message box titled with
 * kTituloAplicacion and then returns false, as for an unhandled event.
 */
#include "app/aplicacion.h"

#include "platform/dbf/error.h"
#include "platform/errores.h"
#include "platform/interfaz.h"
#include "ui/traduccion.h"

#include <exception>

Aplicacion::Aplicacion(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromUtf8(kTituloAplicacion));
    CargaTraduccionesQt();
}

bool Aplicacion::notify(QObject *receptor, QEvent *evento)
{
    return EntregaProtegida([&] { return QApplication::notify(receptor, evento); });
}

bool EntregaProtegida(const std::function<bool()> &entrega)
{
    try {
        return entrega();
    } catch (const plat::Aborta &) {
        // A record event abandoned its operation on purpose: nothing to say.
    } catch (const plat::ErrorTabla &e) {
        MuestraErrorInesperado(e.Texto());
    } catch (const std::exception &e) {
        MuestraErrorInesperado(plat::TextoExcepcion(e));
    } catch (...) {
        MuestraErrorInesperado(QStringLiteral("Error inesperado"));
    }
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}

void MuestraErrorInesperado(const QString &texto)
{
    plat::Ui().Caja(texto, QString::fromUtf8(kTituloAplicacion), plat::Icono::Error, plat::Botones::Ok);
}
