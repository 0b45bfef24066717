#pragma once
// Teachers from teacher pools, and another distribution of a flexible
// connection whose session could not be placed.

// Chooses pool teachers for the sessions that share the subject entry (or
// the connection) of stack index a and wait for one: attempt 0 the first
// eligible teacher of the pool (not already teaching another member of the
// ring, below the pool's limit for that teacher); attempt n the n-th
// eligible teacher for the first session that waits, so that a series of
// attempts walks the eligible teachers and ends. 1 when a choice was made
// (attempt 0 always), 0 when no further choice exists.
int AsignaProfIndet(int a, int intento);

// The group counters of the teacher pools (NGRSolucion): per teacher place,
// the subject entries given to that teacher, at most 255.
// The counters of pool row `fila` counted again from the stack: per place,
// the subject entries with a placed session taught by that place's teacher
// from the pool (not by a reassigned teacher), each entry once, as a reader
// of the data file counts them. A teacher named at two places counts at the
// first; the second keeps its counter.
void RecuentaProfIndet(int fila);
// The counters of every pool row counted again from the stack by the same
// rule, a teacher's second place at 0: what a reader of the data file counts.
void RecuentaPools();

// Lays the sessions of a's flexible connection out again in the next
// distribution of its matrix (at most six tries), in mode PonerTodas only.
// The rings it renumbers that were placed are placed again at their starts.
// 1 when the ring at a is now a different one, else 0.
int ReintentaConexion(int a);
