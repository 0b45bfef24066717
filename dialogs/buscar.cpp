#include "dialogs/buscar.h"

TFormBuscar *FormBuscar = nullptr;
