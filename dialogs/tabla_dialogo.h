#pragma once
// What the dialogs that edit tables of their own do with a table's errors,
// with a row left half edited, with letters the files cannot hold and with
// their grids' column titles.

#include "core/principal.h"
#include "core/textos.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/rejilladatos.h"

#include <functional>
#include <initializer_list>
#include <utility>

class QLineEdit;
class QObject;
class QWidget;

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

// A text typed with letters the data file and the tables cannot hold would
// be written with "?" in their place. The message that refuses it, naming
// them; empty when the text converts whole.
QString RechazoLetras(const QString &texto);

// A box's text checked before the dialog uses it: false when it holds such
// letters, the user told and the box given the focus (its text chosen), to
// be spelt otherwise.
bool LetrasGuardables(const QString &texto, QWidget *caja);
bool LetrasGuardables(QLineEdit *caja);

// For a field handler of a table of the dialog's own: a text with such
// letters just given to `campo` is refused (plat::RechazoTecleado, the
// field keeping its value) and told once the cell or box that took it is
// back (`contexto` lives as long as the telling may wait); the control
// offers it again to be spelt otherwise.
void CompruebaLetras(const plat::Campo &campo, QObject *contexto);
// The same installed in front of the table's own field handler, which the
// returned function puts back; values written while the table's controls
// are held (rows the dialog writes itself) pass.
[[nodiscard]] std::function<void()> RechazaLetras(plat::Tabla &t, QObject *contexto);
// For a field handler: the value just given to a field refused with
// `rechazo` (plat::Aborta, the field keeping its old value), told once the
// cell or box has it back; a box shown at once would take the focus from
// the editor still closing.
[[noreturn]] void RechazaValor(const QString &rechazo, QObject *contexto);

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
