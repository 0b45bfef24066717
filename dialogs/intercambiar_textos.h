/*
 * Names the exchange dialog's texts file, then includes the shared text declarations.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/intercambiar.textos"
#include "core/declara_textos.h"
