/*
 * Defines TEXTOS_ARCHIVO as the module's text file, then includes core/declara_textos.h after it.
 */
#pragma once
#define TEXTOS_ARCHIVO "core/modulo.textos"
#include "core/declara_textos.h"
