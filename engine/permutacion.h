#pragma once
// The orders of a level's entries, numbered: the matrix builder of flexible
// connections and the distribution of connections try them in turn.

#include <cstdint>

// Writes permutation number `indice` of the values 0 to n - 1 into
// salida[0] .. salida[n - 1]; nothing else is written. For n of 3 or more it
// is the permutation `indice` in lexicographic order read from salida[n - 1]
// down to salida[0] (n = 3: index 0 gives 2 1 0, index 5 gives 0 1 2); for
// n = 2 index 0 is the identity and any other (1, 0). n up to 20; an index
// at or past n! still gives an order of the n values.
void Permutacion(int n, std::uint32_t indice, std::uint8_t *salida);

// n! modulo 2^32 (13! and above wrap; compare unsigned); 1 below 2.
std::uint32_t Factorial(int n);
