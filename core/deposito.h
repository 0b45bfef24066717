#pragma once
// The line depot of the data-entry window's edit commands: a dBase table
// "Deposito.dbf" in the working tables' folder with the fields of the table
// its rows came from. What comes back from it into a table of the data set
// is written and registered here, so that the window and the headless runs
// paste alike.
//
// Rows that come back into a table are registered at once: each takes the
// lowest free slot of its array, reset whole, and the row's own ID is
// rewritten to it, so that no two rows ever share a slot. Only the subject
// names, the subject entries (and their structure view), the teacher pools
// and the department lines take rows back.

#include "platform/dbf/formato.h"

#include <vector>

namespace plat {
class Tabla;
}

// The depot's file, in the working tables' folder.
inline constexpr char kArchivoDeposito[] = "Deposito.dbf";

// Two field lists agree when they have the same fields in number, type and,
// for texts, width (numbers keep their type's width).
bool CamposDistintos(const std::vector<plat::DefCampo> &a, const std::vector<plat::DefCampo> &b);

// Field by field, by position, as far as both tables have fields.
void CopiaCampos(plat::Tabla &origen, plat::Tabla &destino);

// The current row of `t` (a data module cursor) appended to the depot `d`
// whole, what memory holds of it too: a subject entry's preference
// conditions and availability grid, which its row holds only as the table
// was last rewritten, go into the depot's PREF, CUAD1 and CUAD2 from its
// record; and what the record holds that no column can (an entry's blank
// type or building told from none, the groups the solution gives a pool's
// teachers) is kept beside the depot for the line's way back, until the
// depot is emptied (OlvidaDeposito).
void Deposita(plat::Tabla &t, plat::Tabla &d);
// The depot made empty: what was kept beside its lines is let go.
void OlvidaDeposito();

// The row being inserted into `t` (a data module cursor) registered in the
// lowest free slot of its array: its ID rewritten to the slot, the row read
// into it, a subject entry's conditions and grid too (a line that left by
// Deposita comes back as it was). With no slot free, or for a table whose
// rows have no array here, the insert is cancelled and false returned (the
// user told of a full array).
bool RegistraFila(plat::Tabla &t);

// The rows of the depot `d` pasted into `t` (all of them, or only the first)
// at the current row of `t`: each takes that row's N, is inserted with the
// new-row handlers still, registered and posted. Stops at the first row
// that finds no slot. The rows pasted.
int PegaDeposito(plat::Tabla &d, plat::Tabla &t, bool todas);
