/*
 * Sets TEXTOS_ARCHIVO to the print-texts dialog's list, then includes core/declara_textos.h.
 */
#pragma once
#define TEXTOS_ARCHIVO "interchange/idioma.textos"
#include "core/declara_textos.h"
