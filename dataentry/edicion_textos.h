/*
 * Sets TEXTOS_ARCHIVO to the edit commands' texts file, then includes core/declara_textos.h.
 */
#pragma once
#define TEXTOS_ARCHIVO "dataentry/edicion.textos"
#include "core/declara_textos.h"
