/*
 * Sets the texts file name, then includes the shared text declarations.
 */
#pragma once
#define TEXTOS_ARCHIVO "engine/numerar.textos"
#include "core/declara_textos.h"
