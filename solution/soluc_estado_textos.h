/*
 * Sets the texts file path, then includes the shared text declarations.
 */
#pragma once
#define TEXTOS_ARCHIVO "solution/soluc_estado.textos"
#include "core/declara_textos.h"
