/*
 * Names this header's text file, then includes the shared text declarations.
 */
#pragma once
#define TEXTOS_ARCHIVO "app/acercade.textos"
#include "core/declara_textos.h"
