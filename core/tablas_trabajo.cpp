#include "core/tablas_trabajo.h"

void CreaTablasTrabajo() {}
