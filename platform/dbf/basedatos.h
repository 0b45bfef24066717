#pragma once
// Databases and whole-table operations.
//
// A database is named by an alias ("Zelvar", "ZelvarPl", "ZelvarDepart"),
// which points at a folder and may be pointed elsewhere at any time (tables
// already open stay on their files), or by a folder path; an empty name is
// the current folder. Alias and table names are matched without regard to
// letter case; a table name may come with or without ".dbf" and with the
// leading backslash the windows write ("\nomasg.dbf").
//
// The operations throw ErrorTabla naming the table and the fault.

#include "platform/dbf/formato.h"

#include <QString>
#include <vector>

namespace plat {

void FijaAlias(const QString &alias, const QString &carpeta);
void QuitaAlias(const QString &alias);
bool EsAlias(const QString &nombre);
// The folder of a database: the alias's folder, else the name itself as a
// path (Windows paths mapped by RutaLocal), else the current folder.
QString CarpetaBase(const QString &base);
// The file of a table: the one found without regard to letter case, or the
// path under which a new one would be created.
QString RutaTabla(const QString &base, const QString &nombre);

bool ExisteTabla(const QString &base, const QString &nombre);
// Where a table's tags live: in memory only (each run builds them from the
// rows), or also in a production index file beside it (.mdx, see mdx.h) for
// the other programs that read the table with its indexes.
enum class ArchivoIndice { Ninguno, Produccion };

// Creates (or replaces) an empty table, with its memo file (.dbt) when it
// has memo fields. When one of its files may not be replaced (a link, a
// FIFO, a folder, a file this user may not write) none is written; a
// colleague's file this user may write is replaced keeping its owner,
// group and mode. The
// tags are kept for the table in this run; with ArchivoIndice::Produccion
// they are also written to its .mdx, which the table then keeps in step
// with its rows (an .mdx of another table of that name is otherwise left
// alone). Every tag must fit in the file then: text fields alone or joined,
// or one number field. Refused while a cursor has the table open. A table
// made afresh at every start need not wait for the disk to hold its files
// (`provisional`, plat::EscribeArchivoProvisional).
void CreaTabla(const QString &base, const QString &nombre, const std::vector<DefCampo> &campos,
               const std::vector<DefIndice> &indices = {}, ArchivoIndice archivo = ArchivoIndice::Ninguno,
               bool provisional = false);
// Writes the production index files of the open tables that lag behind
// their rows, so that a copy of a table's files carries an index that may
// be trusted.
void GuardaIndices();
// Deletes the table's .dbf and, when present, its .mdx, .dbt and .fpt. False
// when there was nothing to delete. Refused while a cursor has the table open.
bool BorraTabla(const QString &base, const QString &nombre);
// Renames the table (and its .mdx, .dbt and .fpt when present) inside its
// folder. Only regular files of this user are renamed: when the table or a
// companion is anything else (a link, a FIFO, a folder, another user's
// file), or something stands at one of the new names, nothing is renamed
// and the error names it.
void RenombraTabla(const QString &base, const QString &nombre, const QString &nuevo);
// Leaves the table without rows, keeping its fields; open cursors see it empty.
void VaciaTabla(const QString &base, const QString &nombre);
// The fields of an existing table, as stored.
std::vector<DefCampo> LeeCampos(const QString &base, const QString &nombre);

} // namespace plat
