/*
 * Defines TEXTOS_ARCHIVO as this header's texts file, then includes core/declara_textos.h with
 * that macro set.
 */
#pragma once
#define TEXTOS_ARCHIVO "reports/vistaprevia.textos"
#include "core/declara_textos.h"
