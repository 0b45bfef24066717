#pragma once
// What the search asks of the data over and over during a run, made once
// per run and kept: the condition grids of the entries and of the resources
// with their codes applied, the sessions of each subject entry, and the
// rooms each several-room entry may use. Each table is made on first use and
// kept until the data or the stack change: Numerar and Apila start a new
// run's tables, and so do the model's resets (a data set read, created or
// emptied, a solution cleared: the tables follow the model's EpocaSolucion). Code that rewrites stack records in other ways calls
// InvalidaTablasRun.

#include "core/modelo.h"

#include <cstdint>
#include <span>

// Drops every table; they are made again on their next use.
void InvalidaTablasRun();

// Subject entry e's condition grid with its own codes applied (restriction
// merge), the grid the conditions and the score test a session's cells
// against. None for an index that holds no entry array.
const char *CuadroAsigRun(int e);
// The condition grid of row i of ListaGrup, ListaProf or ListaAula with the
// record's own codes expanded into it (placement mode). None outside the
// table's capacity.
const char *CuadroRecursoRun(const ProfRec *tabla, int i);
// The same, and whether the record's codes hold an item the conditional
// evaluation reads (a count of days, an alternative pair, blocks to keep
// free): without one, EvaluaPref finds nothing unmet whatever the grid
// holds. The search asks both for every candidate slot.
const char *CuadroRecursoRun(const ProfRec *tabla, int i, bool &condicional);

// The grid that orders the candidate slots of a ring of subject entry e:
// "." over the week merged with everything that constrains the entry
// (ComponeCuad in restriction mode, then in placement mode). None for an
// index that holds no entry.
const char *CuadroCandidatosRun(int e);

// The stack indices of the sessions of subject entry e, ascending.
std::span<const std::int32_t> SesionesDeAsig(int e);

// The rooms in use whose abbreviation one of entry e's room patterns
// matches, room by room and pattern by pattern: a room that two patterns
// match stands twice. At most kMaxAulasLista.
inline constexpr int kMaxAulasLista = 400;
std::span<const std::int16_t> AulasPatronAsig(int e);
