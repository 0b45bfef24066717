/*
 * Sets the panel's texts file name, which must precede the shared text declarations include.
 */
#pragma once
#define TEXTOS_ARCHIVO "solution/districonex.textos"
#include "core/declara_textos.h"
