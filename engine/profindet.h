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

// Lays the sessions of a's flexible connection out again in the next
// distribution of its matrix (at most six tries), in mode PonerTodas only.
// The rings it renumbers that were placed are placed again at their starts.
// 1 when the ring at a is now a different one, else 0.
int ReintentaConexion(int a);
