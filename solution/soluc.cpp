#include "solution/soluc.h"

TMarcoSoluc *ListaMarcoSoluc[10] = {};
TMarcoSoluc *MarcoSoluc = nullptr;
