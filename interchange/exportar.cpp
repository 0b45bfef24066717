/*
 * The export: the tables are written first, and the export wizard is shown only if every table was
 * written.
 */
#include "core/intercambio.h"
#include "core/principal.h"
#include "core/textos.h"
#include "interchange/asistenteintercambio.h"
#include "interchange/importar.h"
#include "interchange/importar_textos.h"
#include "platform/dbf/error.h"
#include "platform/interfaz.h"
#include "ui/principal.h"

bool ExportaDatos(QWidget *owner)
{
    QString error;
    bool bien = false;
    {
        // The busy cursor ends with this block, so it is gone before any message box.
        plat::CursorOcupado espera;
        try {
            // The ZTemp tables are written only after the other tables were written without error.
            bien = ExportaTablas(&error) && ExportaTablasZTemp(&error);
        } catch (const plat::ErrorTabla &e) {
            error = e.Texto();
        }
    }
    if (!bien) {
        // The converter must never see half-written tables.
        plat::Ui().Caja(MensajeF(txt::Otros::SErrExportar, {error}), TituloAtencion, plat::Icono::Exclamacion,
                        plat::Botones::Ok);
        return false;
    }
    TFormAsistenteExportar asistente(owner);
    TraduceForm(&asistente);
    // The wizard's answer is not looked at: true means only that the tables were written.
    asistente.exec();
    return true;
}
