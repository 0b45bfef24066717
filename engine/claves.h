#pragma once
// Key assignment: the texts of the subject entries resolved to indices, the
// companions of the entries (session lists, pool rows, weekly sessions)
// filled, and the matrix of every connection laid out, from which the stack
// builder makes the rings of connected sessions.
//
// A matrix has one row per entry (ordinary connection) or per level
// (flexible), one column per hour unit of the week, and a block row below
// the last row whose length bytes number the blocks of columns that move
// together. Cells of one column happen at the same time.

#include "core/modelo.h"

// Per connection number, how many entries name it.
extern std::int32_t NAsigConex[kMaxConex];
// Numbers the multi-part sessions of a matrix (restarts at -1 for each one
// built; the stack builder goes on counting from it).
extern std::int32_t NumGrupoPartes;
// A connection whose matrix is built afresh, not kept from before; IdVacio none.
extern std::int32_t ConexReconstruida;

// Resolves the names of every entry, fills the companions and builds every
// connection's matrix, keeping a previous arrangement whose rows are the
// same. 1 done (or nothing pending: ClavesPendientes clear), 0 failed (out of
// memory, or a connection of 100 entries or more: the user has been told).
int AsignaClav();

// The subject, group, teacher and room an entry's texts name now: the ids
// the key assignment gives it (IdVacio for an empty text or a name of
// nothing; IdVarios for a pattern that matches some, or for several rooms).
struct NombresEntrada
{
    std::int32_t nomAsg, grup, prof, aula;
};
NombresEntrada NombresDeEntrada(const AsigRec &e);

// The teacher-pool row an entry whose teacher is "*" draws on, by its
// subject and group ids (as the key assignment resolved them): the first row
// of its subject and of its group's level and year; IdVacio for an entry of
// its own teacher, or when no row fits. Its sessions are built with it.
std::int32_t FilaPoolDeEntrada(const AsigRec &e);

// Builds the matrix of connection k from its entry list: 1 built, 0 none
// (no entries, no valid levels, or memory ran out).
int ConstruyeMatrizConex(int k);
// The offsets of the cells and the block numbers of a built matrix.
void NumeraBloquesConex(int k);
// 1 when entry `asig` would share a teacher or a room with what column `col`
// of connection k's matrix already holds.
int ChoqueConexion(int k, int asig, int col);
// Entries in the list of connection k (at most kMaxAsigConex).
int NumAsigConex(int k);
// Columns of a connection matrix: one per hour unit of the week in use.
int ColumnasConex();
