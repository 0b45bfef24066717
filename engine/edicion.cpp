#include "engine/edicion.h"

std::int32_t SesionMovida = -1;
