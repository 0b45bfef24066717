#pragma once
// Editing operations shared by the solution windows and the generator.

#include "core/modelo.h" // LimpiaTextosLibres

#include <cstdint>

// The session being moved or put by hand; -1 none.
extern std::int32_t SesionMovida;
