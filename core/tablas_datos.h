#pragma once
// The mirrors of the data set and the in-memory model kept in step: the
// working tables of subject names, teachers, groups, rooms, subject entries,
// teacher pools and connections rewritten from their arrays, as the
// data-entry window does when it is made while memory is the current side,
// and the four master tables read back into their arrays row by row, as the
// window does while the tables are the current side. Headless, so that the
// window, the checks and the tests share one writer and one reader.

#include "platform/dbf/filtro.h"

namespace plat {
class Tabla;
}
struct AsigRec;
struct AsigProfRec;

#include <QString>
//
// Each writer empties its table and appends one row per slot in use in slot
// order, with the data module's ActualizandoTablas set (the new-row handlers
// then fill no defaults); it leaves the data module's main cursor of the
// table open at its first row and records the row of every slot in the line
// map of the validation. Throws plat::ErrorTabla when a table cannot be
// written.

void LlenaTablaNomAsg();
// With ProfIndet on, prof.dbf also gets the pseudo row "*" (N 0, ID 29998).
void LlenaTablaProf();
void LlenaTablaGrup();
// With AulaIndet on, aula.DBF also gets the pseudo row "*".
void LlenaTablaAula();
// Re-creates asig.dbf; the structure view stays closed. The companions take
// the line of their entry when they exist.
void LlenaTablaAsig();
void LlenaTablaAsigProf();
// The connections in use (those with entries), in ascending number: ABREV
// "%03d" and their colours; colours no window could show are mended in the
// slot too.
void LlenaTablaConex();
// The first six, in that order, and the connections.
void LlenaTablasDatos();

// Row readers: the current row of the entity's main cursor (TablaNomAsg,
// TablaProf, TablaGrup, TablaAula), whatever cursor the caller moved, copied
// into slot `slot` of its array; the count grows to take the slot in. A slot
// at or beyond the capacity (the pseudo rows "*") is left alone. Preference
// codes and grids live in memory only and are never read back; a teacher,
// group or room keeps them, a subject name is emptied first. A subject name
// is an activity when an entry names it as one. Numbers are held to the
// ranges of core/limites.h, as a data file's are. Each reader here and in
// core/tablas_asig.cpp (entries, pools) raises the notice of a change of
// the data (core/cambios.h) once it has read its row, so that what shows
// the records follows a name retyped by any road that writes the tables.
void LeeLineaNomAsg(int slot);

// The ID of the cursor's current row; -1 when its table has no ID field or
// the row holds none.
int IdDeFila(plat::Tabla &t);

void LeeLineaProf(int slot);
void LeeLineaGrup(int slot);
void LeeLineaAula(int slot);

// A record's preference conditions and grid as a row of the teachers,
// groups, rooms or subject entries holds them: PREF as text, CUAD1 and CUAD2
// the codes of the week in use (CUAD1 is 200 codes when CUAD2 goes on).
// Written into the current row of `t` (in edit or insert state), and read
// from it into a record's codes and grid (a grid shorter than the week is
// free past its end).
void EscribeCondicionesFila(plat::Tabla &t, const char *pref, const char *cuad);
void LeeCondicionesFila(plat::Tabla &t, char *pref, char *cuad);

// After an import the tables hold what memory has not: the preference
// conditions (PREF, as text) and the grids (CUAD1 and CUAD2) of every row of
// the teachers, groups, rooms and subject entries, read here into its
// record (the row readers never read them).
void LeeCondicionesImportadas();

// Table readers: the pending edit of the main cursor posted, every row read
// into its slot with the row reader, the line maps renumbered in the
// table's order, then the table's check run (which does nothing while
// EventosDatos is 0). The subject names are emptied first and recounted; the
// teachers, groups and rooms keep the records whose rows are gone (their
// delete handler frees them) and only their count is recomputed from the
// rows read. An empty group table is not read at all. The cursor comes back
// to the row it stood on, and its grids are told once at the end.
void LeeTablaNomAsg();
void LeeTablaProf();
void LeeTablaGrup();
void LeeTablaAula();

// The subject entries shown under a teacher (tipo 1), a group (2) or a room
// (3): those whose teacher, group, or only room (in any of the five room
// columns) is `abrev`; under the pseudo row "*" of teachers those whose
// teacher is "*", of rooms those with several or undetermined rooms (AULAN
// IdVarios). A master table without rows shows none. Built from the value,
// so that no character of an abbreviation changes what it selects.
plat::Condicion CondicionEstructura(int tipo, const QString &abrev, bool maestraVacia);

// Makes sure every subject entry whose teacher is "*" and whose group is a
// group of the data set has a teacher pool for its subject, level (first five
// characters) and course (first three): a missing one goes into the first
// free pool slot. Stops when no slot is free. NAsigProf ends one past the
// highest pool slot in use.
void CompletaAsigProf();

// Subject entries and teacher pools read back (core/tablas_asig.cpp).
//
// The record copier of the subject entries: the current row of `t` (asig.dbf
// through TablaAsig or the structure view TablaAsigEstruct; any other table
// is left alone) into slot `slot`, its names resolved by exact abbreviation
// (a teacher "*" is IdVarios; several rooms or a room pattern give the room
// IdVarios), its rooms packed to the front, its numbers taken from their
// texts (a connection outside 1..999 or a level outside 1..20 is IdVacio).
// The slot keeps its preference codes and condition grid; NAsig grows to
// take it in; the companion takes the row's N as its line. Clears the data
// module's ActualizandoTablas, then completes the row (CompletaLineaAsig).
void LeeLineaAsig(plat::Tabla &t, int slot);
// A table cannot tell a blank type or building from none: an entry read back
// from its row with the field empty keeps the blank `tipo` or `edificio` its
// slot held before, so that an unchanged row reads back as it was.
void ConservaBlancos(AsigRec &r, char tipo, char edificio);
// The groups the solution gives each teacher of a pool are no column of its
// row: a pool read back into slot r.ID from a row that still names the same
// subject, level and course as `antes` (the same slot) keeps the counts of
// the places that name the same teacher.
void ConservaCuentas(AsigProfRec &r, const AsigProfRec &antes);
// Writes the derived columns of slot `slot` into the current row of `t` and
// posts it: the packed rooms, the group, teacher and room ids in GRUPN,
// PROFN and AULAN, and the connection numbers in their three digits. Does
// nothing while the data module writes rows in bulk or checks.
void CompletaLineaAsig(plat::Tabla &t, int slot);
// The current row of TablaAsigProf into pool slot `slot` (a row whose ASIG
// is "", "-" or "." is a placeholder and leaves the slot as it was): teacher
// "*" stored empty, each teacher found by exact abbreviation with its group
// count, an unknown one IdVacio with none. NAsigProf grows to take it in;
// the line map takes the row's N. The groups the solution gives each teacher
// stay with the places that name the same teacher as before.
void LeeLineaAsigProf(int slot);
// Every pool rebuilt from AsigProf.DBF, then the pool checks.
void LeeTablaAsigProf();
