#pragma once
// Editing operations shared by the solution windows and the generator.

#include <cstdint>

// The session being moved or put by hand; -1 none.
extern std::int32_t SesionMovida;

// Clears every free text that lies outside the days and hours in use or on a
// cell that a session of its teacher, group or room occupies (the first layer
// for rooms); each clearing marks the solution modified.
void LimpiaTextosLibres();
