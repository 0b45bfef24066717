#include "solution/districonex.h"

TFormDistriConex *FormDistriConex = nullptr;
