#pragma once
// The score of a timetable: a weighted sum of its faults (teacher gaps,
// sessions on forbidden and unwanted cells, unmet conditional codes,
// teachers below their daily minimum, ponderation failures, the alternation
// shortfall), for the current solution and for each proposal of an advanced
// placement; and the fixed-column label of a session.
//
// The weights of gaps, forbidden and unwanted cells, ponderation and
// alternation are those of the generation configuration; codes weigh 100 and
// teachers below their minimum 1000. A lower total is better.

#include "core/modelo.h"
#include "engine/arbol.h"
#include "engine/propuestas.h"

// Scores the current solution into Valoracion: the teachers' gaps, cells
// and codes, and the minimum, ponderation and alternation of the sessions.
void Valora();
// Stores the tree below `raiz` as proposal NPropuestas with its score (which
// also counts groups, rooms and the sessions' own cells): 1 stored; 0 when
// an equal proposal is stored already, the store is full, or the tree holds
// more moves than a proposal. The caller shows the new NPropuestas.
int EvaluaPropuesta(const NodoBusqueda *raiz);
// The evaluation of a proposal (its moves left as they are) from the
// timetable as it stands: what EvaluaPropuesta stores for the tree placed.
// Within a run it follows the grids from one proposal to the next.
void PuntuaPropuesta(PropuestaRec &r);
// Drops what PuntuaPropuesta keeps, for a step that changes the grids
// otherwise than by placing and removing members.
void OlvidaPuntuacion();
// For tests: every evaluation PuntuaPropuesta keeps up to date is also made
// from scratch; the evaluations compared and those that differed are counted.
extern bool ComparaPuntuaciones;
extern int PuntuacionesComparadas, DiferenciasPuntuacion;

// The label of a session: at least 31 characters (subject, group, teacher
// and room abbreviations at columns 0, 5, 10 and 15, the length in hours at
// 20, the type at 25, the connection at 28; a text that the one before runs
// into starts one blank after it) and a terminator, in a buffer of
// kEtiquetaSesion bytes; empty for a session without a subject entry.
inline constexpr int kEtiquetaSesion = 64;
char *EtiquetaSesion(const SesionRec &s, char *buffer);
