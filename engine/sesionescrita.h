#pragma once
// Sessions found from their typed description (SesionEscrita): the names
// resolved, the stack searched for a matching session, the next session of
// the same subject, group and teacher. Each search makes its result the
// session being moved (SesionMovida) and writes its day and hour into the
// typed description.

#include <cstdint>

// Resolves the typed subject, group, teacher and room into indices (IdVacio
// for an empty text, IdVarios for a pattern that matches several): 0, or 1
// after telling the user which name is unknown.
int LeeSesionEscrita(std::int32_t &asig, std::int32_t &grup, std::int32_t &prof, std::int32_t &aula);
// The first session from `desde` on (round the stack) that matches the typed
// description; from 0 an unplaced one is preferred. -1 (the user told) when
// there is none or a name is unknown. A teacher typed for a session whose
// teacher comes from a pool matches its pool teacher or any teacher of its
// pool; a room typed for a session of several rooms, its chosen room or any
// room its entry's room fields name.
int BuscaSesionEscrita(int desde);
// The next session after n (round the stack, n itself last) of n's subject,
// group and teacher that is the first part of its session; -1 none; n itself
// for n below 0.
int SiguienteSesionIgual(int n);
