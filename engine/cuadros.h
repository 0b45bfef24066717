#pragma once
// Condition grids, availability and loads.

// The half-hours of an hours text: at most its first three characters, blanks
// trimmed, read up to the first character that is neither a digit nor the
// half sign (and up to a half sign that is not last); the digits' value times
// 2, plus 1 for a final half sign. "1" gives 2, "1½" 3, "12" 24, "½" 1.
int CuentaMediasHoras(const char *texto);
