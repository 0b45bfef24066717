/*
 * Sets TEXTOS_ARCHIVO to the summary's texts file, then includes core/declara_textos.h.
 */
#pragma once
#define TEXTOS_ARCHIVO "dataentry/resumen.textos"
#include "core/declara_textos.h"
