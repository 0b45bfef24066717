#include "dialogs/prefer.h"

TFormPref *FormPref = nullptr;
