#include "dialogs/tabla_dialogo.h"

#include "dataentry/datos.h"
#include "platform/codepage.h"
#include "ui/rechazos.h"

#include <QLineEdit>
#include <QTimer>

namespace dialogo {

QString RechazoLetras(const QString &texto)
{
    const QString letras = plat::FueraDeAnsi(texto);
    return letras.isEmpty() ? QString() : TMarcoDatos::LetrasFueraDeAnsi(texto, letras);
}

bool LetrasGuardables(const QString &texto, QWidget *caja)
{
    const QString rechazo = RechazoLetras(texto);
    if (rechazo.isEmpty()) return true;
    plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    if (caja) caja->setFocus();
    return false;
}

bool LetrasGuardables(QLineEdit *caja)
{
    if (LetrasGuardables(caja->text(), caja)) return true;
    caja->selectAll();
    return false;
}

void CompruebaLetras(const plat::Campo &campo, QObject *contexto)
{
    if (campo.FueraDeAnsi().isEmpty()) return;
    plat::RechazoTecleado r;
    CuentaRechazo();
    const QString rechazo = TMarcoDatos::LetrasFueraDeAnsi(campo.TextoDado(), campo.FueraDeAnsi());
    QTimer::singleShot(0, contexto, [rechazo, deNuevo = r.DeNuevo] {
        plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        if (*deNuevo) (*deNuevo)();
    });
    throw r;
}

void RechazaValor(const QString &rechazo, QObject *contexto)
{
    DiRechazo(rechazo, contexto);
    throw plat::Aborta();
}

std::function<void()> RechazaLetras(plat::Tabla &t, QObject *contexto)
{
    auto previo = t.OnFieldChange;
    t.OnFieldChange = [previo, contexto](plat::Tabla &tabla, plat::Campo &campo) {
        // Rows the dialog writes itself, its controls held, are not typed.
        if (!tabla.ControlsDisabled()) CompruebaLetras(campo, contexto);
        if (previo) previo(tabla, campo);
    };
    return [&t, previo] { t.OnFieldChange = previo; };
}

} // namespace dialogo
