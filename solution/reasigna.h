#pragma once
// What the session information panel and the session editor share on one
// session and its ring of connected sessions: reassigning it to another
// teacher, group or room (asking about clashes inside the ring), splitting a
// multi-part session or a whole connection into sessions of one part, and
// the rooms that are free while a session lasts.

#include "core/modelo.h"

#include <cstdint>
#include <QString>
#include <vector>

// The connection whose matrix the distribution grid shows; IdVacio when the
// session shown belongs to none. One value serves the panel and the editor.
extern std::int32_t ConexMostrada;

// A form's reassignment: the texts of its three combos and of the labels
// that show the session's own teacher, group and room.
struct TextosReasigna
{
    QString prof, grup, aula;
    QString labProf, labGrup, labAula;
};

// Applies the combos to session s. Each of teacher, group and room: s's own
// reassignment is removed; a combo that differs from its label reassigns s
// (and the parts of its session, for the room also the members of its ring
// taught by its teacher) to the resource it names, after asking about every
// member of the ring that has that resource already; a No ends the
// reassignment there. In the panel an empty room combo only removes the
// reassignment; in the editor (`editor`) it is applied as any other text.
// Nothing happens to a placed session: its grids name its resources, so its
// reassignment goes through taking the ring out and putting it back.
// A length text "." of SesionEscrita becomes empty in any case.
void ReasignaSesion(int s, const TextosReasigna &t, bool editor);
// Whether the combos ask for another reassignment of session s than the one
// it has (what ReasignaSesion would leave in s's own three fields).
bool ReasignacionCambia(int s, const TextosReasigna &t, bool editor);

// Splits session s: every part of its session becomes a session of its own
// (a ring of one member), or for a session of a connection every session of
// that connection, each column of the matrix a ring of its own. A session of
// a flexible connection alone is not split. Nothing moves in the timetables.
void DisgregaSesion(int s);

// The rooms in use (by index) free for session s over its slots from its own
// part to the end of its session, n half-hour slots from `inicio`: one of the
// first layers its condition grid allows holds nothing at each slot. For an
// unplaced session (inicio -1) every room in use. Returns how many rooms
// were examined.
int AulasLibres(const SesionRec &s, int inicio, int n, std::vector<std::int32_t> &libres);

// The room list of the panel's room reassignment combo (stocup.DBF): every
// room in use in room order, "X" in OCUP for a room not free during session
// s (see AulasLibres). Nothing while s is no session.
void LlenaAulasOcupadas(int s);

// The part-group and connection view of a session, as the distribution grid
// reads it: the sessions of s's subject entry in stack order (the columns of
// an entry without a connection).
std::vector<int> SesionesDeEntrada(int asig);

// The abbreviation of a teacher, group or room record (empty for none).
QString AbrevRecurso(const ProfRec *tabla, std::int32_t id);
// The abbreviation of subject name n (empty for none).
QString AbrevNomAsg(std::int32_t n);
