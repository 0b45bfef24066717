#pragma once
// What the dialogs that edit tables of their own do with a table's errors,
// with a row left half edited and with their grids' column titles.

#include "core/principal.h"
#include "core/textos.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/rejilladatos.h"

#include <initializer_list>
#include <utility>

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

// The titles of a grid's columns by field, in the user's language; a field
// the grid does not show is passed over.
inline void PonTitulos(RejillaDatos *grid,
                       std::initializer_list<std::pair<const char *, const TextoDef *>> columnas)
{
    for (const auto &[campo, texto] : columnas)
        if (grid->ColumnaDeCampo(QLatin1String(campo)) >= 0)
            grid->PonTituloColumna(QLatin1String(campo), Mensaje(*texto));
}

} // namespace dialogo
