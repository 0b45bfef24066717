#pragma once
// Other distributions of a flexible connection: the level rows of its matrix
// shifted cyclically against row 0 over the columns that may move, keeping
// every multi-part session contiguous and no entry clashing with its column.
// One call yields at most one new arrangement; a series of calls steps
// through them.

#include "core/modelo.h"

#include <cstdint>

// The position of a series of distributions: entries 1 to 9 hold the
// accumulated shift of level rows 1 to 9. Callers that start a new series
// set all ten to 0 first.
extern std::int32_t DesplazaNivel[10];
// Per matrix column: 1 may move, 0 frozen (a session of it is placed).
extern std::int32_t ColumnaLibre[kCeldasCuadro];

// Shifts connection k's level rows to their next acceptable arrangement and
// numbers its blocks again. 1 when the matrix holds another distribution; 0
// for an ordinary connection, one of fewer than two rows, or when the
// distributions of the series are exhausted.
int OtraCombinacion(int k);
// Shifts level row L (with the rows that share ordinary connections with it)
// one free column at a time until the arrangement is acceptable: the number
// of shifts; the used width when none was found (or a row above carries it);
// 0 when L is not a level row.
int RotaNivel(int k, int L);

// The columns of connection k's matrix in use: 1 + the last column that
// holds a subject entry in a level row; 0 when none holds one or k has no
// matrix.
int ColumnasUsadasConex(int k);
