/*
 * Creates the main window and returns it only when its model was reserved. Otherwise the error box
 * is shown and null is returned, which destroys the window.
 */
#include "app/arranque.h"

#include "app/mainform_textos.h"
#include "core/principal_textos.h"
#include "core/textos.h"
#include "platform/interfaz.h"

std::unique_ptr<TMainForm> CreaVentanaPrincipal()
{
    auto ventana = std::make_unique<TMainForm>();
    if (ventana->ModeloReservado()) return ventana;
    // Told while the language file is still open.
    plat::Ui().Caja(Mensaje(txt::Otros::SMemoriaInicio), Mensaje(txt::Otros::SAtencion, kTitulo),
                    plat::Icono::Error, plat::Botones::Ok);
    return nullptr;
}
