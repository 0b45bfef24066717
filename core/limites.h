#pragma once
// The ranges a number of the data set is held to, wherever it comes from:
// the data file's reader and the copies of the data-entry window's working
// tables into memory share them, so that whatever counts, adds or indexes
// with a value stays within what it means whichever way it came in.

#include <algorithm>
#include <cstdint>

namespace limites {

// A teacher's daily maximum and minimum, and the defaults of new teachers:
// no day has more hours than this.
constexpr std::int32_t kMaxHorasDia = 20;
// Pupils: what the four characters of the subject entries' NALUM column hold.
constexpr std::int32_t kMaxAlumnos = 9999;
// The pupils a group or a room takes: what the small-integer column of the
// working tables keeps (files of other programs hold 30000 or so for "no
// limit", and are read as they are).
constexpr std::int32_t kMaxCapacidad = 999999;
// A line of the data-entry grids: what a small-integer column holds.
constexpr std::int32_t kMaxLinea = 999999;
// Groups of a pool teacher or of a department line: two characters.
constexpr std::int32_t kMaxGruposProfesor = 99;
// Groups and hours of a department line.
constexpr std::int32_t kMaxCuentaDepart = 9999;
// Brush styles a window can paint with.
constexpr std::int32_t kMaxEstiloFondo = 7;

// `v` held to `desde`..`hasta`, taken from any wider type without overflow;
// what is no number (a NaN) is `desde`.
template <class T> constexpr std::int32_t Acotado(T v, std::int32_t desde, std::int32_t hasta)
{
    if (!(v >= T(desde))) return desde;
    if (v > T(hasta)) return hasta;
    return std::int32_t(v);
}

} // namespace limites
