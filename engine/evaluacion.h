#pragma once
// Conditions that no single slot of a grid shows: whether the sessions of a
// subject alternate over the week, and the conditional preference items (a
// number of days with a range free, at most one of two alternative ranges
// used, a number of a day's blocks free), evaluated against the occupancy
// grids for one candidate slot and as a weekly total; and the availability
// summary of the preferences tab and of the checks before a run.
//
// The per-candidate evaluations scan the occupancy of one resource and
// allocate nothing.

#include "core/modelo.h"

#include <cstdint>
#include <vector>

// Alternation of session s if it stood at slot `celda`, tested at `nivel`
// (0 to 3): -1, 0, 1, 2 or 3, lower is worse. A slot is acceptable when the
// result is at least the level; the score adds 2 minus the result at level 2.
int ValoraAlternancia(const SesionRec &s, int celda, int nivel);
// The same with the run's tables it reads, AlternanciaTRun and
// SesionesFijasRun, fetched once by a caller that asks it of many sessions
// while the stack stays as it is.
struct SesionFija;
int ValoraAlternancia(const SesionRec &s, int celda, int nivel, const std::uint8_t *alternanT,
                      const SesionFija *fijas);

// The shortfall of the first conditional item of `codigos` that the
// occupancy `ocupacion` would not meet with a session at `celda`; 0 when all
// are met. Items of free days whose kind comes before `umbral` are not
// tested. An "I" item without its "i" is no condition.
int EvaluaPref(const std::int32_t *ocupacion, const char *codigos, int celda, char umbral);
// The same on the occupancy of session s's group, else teacher, else room,
// counting only the sessions of s's subject entry.
int EvaluaPrefSesion(const SesionRec &s, const char *codigos, int celda, char umbral);
// The unmet amounts of all the conditional items over the week, never below 0.
int EvaluaPrefTotal(const std::int32_t *ocupacion, const char *codigos);

// Counters of the availability summary: four per hour of the week, day by
// day: first half available, first half forbidden, second half available,
// second half forbidden.
inline constexpr int kContadoresHora = 4;
// Fills `contadores` (NDias x NHoras x 4) from the grids of the subject
// entries (kind 0) that match the four filters, or of the groups (1),
// teachers (2) or rooms (3) whose abbreviation matches theirs. For kind 0,
// `candidatas` (when given) holds, ascending, every entry that can pass the
// filters: only those are looked at.
void ResumenPref(const char *filtroAsig, const char *filtroGrup, const char *filtroProf, const char *filtroAula,
                 int tipo, std::int32_t *contadores, const std::vector<std::int32_t> *candidatas = nullptr);
// Adds one grid to the counters.
void AcumulaResumen(const char *cuadro, std::int32_t *contadores);
// The grid the summary counts for entry `asig`: the grids and codes of its
// teacher, group and room (and of every entry of its connection), restriction
// merge. Marks in `marcas` (one per entry slot, when given) the entries it
// accounted for.
void CuadResumenAsig(int asig, const char *filtroGrup, const char *filtroProf, const char *filtroAula, char *cuadro,
                     std::uint8_t *marcas = nullptr);
