#pragma once
// The working dBase tables of the program folder: the mirrors of the data set
// that the data-entry window edits, the errors and incidents tables, the
// exported solution, the session lists and teacher statistics, and the twins
// of four of them. The in-memory model is the master copy; these tables hold
// rows only between two rebuilds.

#include "platform/escritura.h"

#include <QString>
#include <span>

// Byte-for-byte copy, target first: 1, or 0 when it failed (a missing
// source, an unwritable target).
using plat::CopiaArchivo;

// One working table: the name it is created under, its layout
// (disposiciones.h), whether an index file may lie beside it (deleted with
// it), and whether it has one: the tables the export copies for the
// converters keep their tags in a production index file too.
struct TablaTrabajo
{
    const char *nombre;
    const char *disposicion;
    bool indice;
    bool produccion = false;
};
// Every working table in the order of creation.
std::span<const TablaTrabajo> TablasTrabajo();

// Re-creates every working table empty with its layout, in order, at start-up
// and whenever the data set's windows are rebuilt: closes every cursor of the
// data module first, deletes each table's old files (whatever their letter
// case) and creates it again; then keeps the interchange templates in the
// Import folder, with their production index files (each made when
// missing; the subject entries in the interchange layout, replaced when
// their file lacks TIPOCON). A table that cannot be made does not stop the
// others: the user is told which files failed and why, and the result is
// false.
bool CreaTablasTrabajo();

// Re-creates the subject-entry table alone, empty and closed. The caller
// closes its cursors first. Throws plat::ErrorTabla naming the file.
void CreaTablaAsig();
