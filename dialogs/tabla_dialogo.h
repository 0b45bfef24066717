#pragma once
// What the dialogs that edit tables of their own do with a table's errors
// and with a row left half edited.

#include "core/principal.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"

namespace dialogo {

inline void Informa(const plat::ErrorTabla &e)
{
    plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
}

// A row being edited or inserted is posted (false when a check refused it);
// one only inserted and never typed into is dropped.
inline bool PostaPendiente(plat::Tabla &t)
{
    if (!t.Active() || (t.State() != plat::EstadoTabla::Edicion && t.State() != plat::EstadoTabla::Insercion))
        return true;
    try {
        if (t.Modified())
            t.Post();
        else
            t.Cancel();
    } catch (const plat::Aborta &) {
        return false;
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
        return false;
    }
    return true;
}

} // namespace dialogo
