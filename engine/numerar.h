#pragma once
// The difficulty order of the subject entries and the session stack built
// from it, with the per-resource tables the search reads during a run.
//
// Every run and every rebuilding of the stack goes through Numerar and then
// Apila. Numerar resolves the names, runs the checks before a run, and sorts
// the entries by how hard they are to place; Apila writes the sessions of the
// entries in that order into the stack, the connections as one ring per
// block of their matrix. The loop places the stack from its last index down,
// so the heaviest entries are placed first.

#include "core/modelo.h"

#include <cstdint>

// One subject entry in the difficulty order; lives from Numerar to Apila.
struct DificultadRec
{
    std::int32_t Asig;        // the subject entry
    std::int32_t Disponibles; // its available half-slots (the checks fill it)
    float Peso;               // how hard it is to place
};
static_assert(sizeof(DificultadRec) == 12);

// NAsig + 5 records while they exist (Numerar to Apila); none otherwise.
extern DificultadRec *OrdenDificultad;
// Working arrays of Numerar, filled by the checks and gone when it returns:
// each resource's weekly load over its available slots, and per connection
// number the number of its entries.
extern float *SaturacionGrup; // NGrup + 5
extern float *SaturacionProf; // NProf + 5
extern float *SaturacionAula; // NAula + 5
extern float *PesoConex;      // kMaxConex

// The room choice of the search, one per room: the teacher of the ring under
// test who already uses the room at this time (IdVacio none), the spare
// seats (30000 not a candidate, IdVacio unknown) and the usage (occupied
// slots of its first layer; 30000 not counted).
struct EleccionAulaRec
{
    std::int32_t Prof;
    std::int32_t Plazas;
    std::int32_t Uso;
};
static_assert(sizeof(EleccionAulaRec) == 12);

// The tables of the preparation that the search reads. They exist at the
// model's capacities from the first preparation or score on and are never
// freed; Numerar zeroes and the checks fill them.
extern EleccionAulaRec *EleccionAula;   // MaxAula + 5
// The teacher of room r in EleccionAula, set by a slot test; and every room
// below NAula given IdVacio again before the next test. Only the rooms set
// since the last time are touched, unless the table was made or filled
// anew in between.
void FijaProfAula(int r, std::int32_t prof);
void LimpiaProfesAula();
extern std::int32_t *AlumnosPorProf;    // MaxProf: students of the ring under test per teacher
extern std::int32_t *CargaProfes;       // MaxProf: weekly load in half-slots
extern std::int32_t *CargaGrupos;       // MaxGrup
extern std::int32_t *CargaAulas;        // MaxAula
extern std::uint8_t *FactorPonderacion; // MaxGrup: ponderation factor of each group
// Whether the tables hold what the last Numerar measured for the data set in
// memory: a failed Numerar and a new data set (the model's EpocaDatos moved
// on) end it. Readers outside a run compute what they need while it is false.
extern std::int32_t TablasPreparadas;
extern std::uint32_t EpocaPreparada; // the EpocaDatos they were measured under
inline bool PreparacionVigente()
{
    return TablasPreparadas && EpocaPreparada == EpocaDatos;
}
// Marks the tables as measured for the data set in memory, or not (Numerar;
// tests that fill them by hand).
void FijaPreparacion(bool preparadas);

// Makes the preparation tables exist at the model's capacities. 1 done; 0
// when memory ran out, after the message with the tag of the table.
int ReservaTablasPreparacion();

// 1 ready; 0 failed (names not resolved, out of memory, or the checks found
// errors: the findings are in the errors table).
int Numerar();
// The entries' names resolved (AsignaClav) and the difficulty order made
// of the entries in their own order, with none of the checks before a run
// and none of its measures: for a stack that has only to follow the entries
// as they stand, the data set being written while the checks still find
// errors in it included. Never for a run, which orders by difficulty. 1
// ready; 0 when the keys could not be assigned (the user has been told).
int OrdenEntradas();
// 1 the stack is built (every session unplaced, every grid empty); 0 when
// the data set holds more sessions than the stack (the user has been told,
// nothing written) or no difficulty order was made just before.
int Apila();

// What a session repeats from its subject entry `a`: its subject, group,
// teacher and room as the entry's ids give them, its pupils, its type and
// its building (the entry's letter, or that of the entry's room when it has
// none). The stack builder writes them, and so does every step that gives
// a session another entry.
void RepiteEntrada(SesionRec &s, const AsigRec &a);

// The part of an entry's weight that comes from its session pattern.
float PesoSesiones(int asig);
// The callbacks with which the difficulty order is sorted: ascending
// weight, equal weights never exchanged.
int ComparaDificultad(int i, int j);
void IntercambiaDificultad(int i, int j);
// Empties every occupancy grid of the records in use.
void VaciaOcupacion();

// Restores, for the placed session at stack index `a` whose teacher comes
// from a pool, its teacher-pool row, and counts the group given to that pool
// teacher. Callers run it for every session in index order after a stack was
// read or rebuilt; each subject entry counts at most once per pool teacher.
void HeredaAsigProf(int a);
// The pool row HeredaAsigProf gives a placed session of entry `e` taught
// from a pool: the first of its subject and of the first five characters of
// its group's level and three of its year; IdVacio when none fits.
std::int32_t FilaPoolColocada(const AsigRec &e);
