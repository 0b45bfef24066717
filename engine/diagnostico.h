#pragma once
// The diagnosis of a manual move: before anything changes, what putting the
// session being moved (SesionMovida), or the free text (TextoMovido), at a
// target ring start implies: lines for the changes viewer, the moves appended
// to the working list Movimientos, whether the move is impossible and whether
// there is anything to show.

#include <cstdint>

class VerCambios;

// Diagnoses the move to ring start `destino` into the viewer `v` (its lines
// and Imposible). Sets `imposible` to 1 when the move cannot be made and
// `mostrar` to 1 when a line worth showing was written (both 0 on entry);
// `lista` (kMaxDesplazadas entries or more, -1 on entry) receives the heads
// of the rings to displace. Moves that would not fit in the working list make
// the move impossible. Changes nothing of the timetable, but may choose the
// rooms and pool teachers of the ring (the put test) and ask for a room.
void DiagnosticoMovimiento(VerCambios *v, int destino, int &imposible, int &mostrar, std::int32_t *lista);
