#pragma once
// The mirrors of the data set written from the in-memory model: the working
// tables of subject names, teachers, groups, rooms, subject entries and
// teacher pools rewritten from their arrays, as the data-entry window does
// when it is made while memory is the current side. Headless, so that the
// window, the checks and the tests share one writer.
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
// All six, in that order.
void LlenaTablasDatos();

// Makes sure every subject entry whose teacher is "*" and whose group is a
// group of the data set has a teacher pool for its subject, level (first five
// characters) and course (first three): a missing one goes into the first
// free pool slot. Stops when no slot is free. NAsigProf ends one past the
// highest pool slot in use.
void CompletaAsigProf();
