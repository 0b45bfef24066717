/*
 * Names solution/soluc.textos for the declarations included below.
 */
#pragma once
/* Defined before the include, so the header sees the name. */
#define TEXTOS_ARCHIVO "solution/soluc.textos"
#include "core/declara_textos.h"
