/*
 * Sets TEXTOS_ARCHIVO to core/archivos.textos before core/declara_textos.h is included.
 */
#pragma once
#define TEXTOS_ARCHIVO "core/archivos.textos"
#include "core/declara_textos.h"
