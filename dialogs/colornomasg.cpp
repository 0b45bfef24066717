#include "dialogs/colornomasg.h"

TFormColorNomAsg *FormColorNomAsg = nullptr;
