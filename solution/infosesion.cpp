#include "solution/infosesion.h"

TFormInfoSesion *FormInfoSesion = nullptr;
