#pragma once
// The hours and sessions texts of the subject entries ("3", "1½", "2(11)1"),
// read the same way by validation, the preference helpers and the generator.

#include <cstddef>

// The half-hours of an hours text: at most its first three characters, blanks
// trimmed, read up to the first character that is neither a digit nor the
// half sign (and up to a half sign that is not last); the digits' value times
// 2, plus 1 for a final half sign. "1" gives 2, "1½" 3, "12" 24, "½" 1.
int CuentaMediasHoras(const char *texto);
// Item n (from 0) of a sessions text: a length in half-hours, or one of the
// markers '(' ')' '.'; 0 past the end.
int DuracionSesion(const char *texto, int n);
// Total length in half-hours of the session items of a text of at most
// `ancho` bytes, markers left out.
int LongitudSesiones(const char *texto, std::size_t ancho);
