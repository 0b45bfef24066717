#include "engine/propuestas.h"

PropuestaRec Propuestas[kPropuestas];
std::int32_t NPropuestas = 0;
