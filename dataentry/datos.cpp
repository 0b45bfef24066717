#include "dataentry/datos.h"

TMarcoDatos *MarcoDatos = nullptr;
