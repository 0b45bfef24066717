/*
 * Sets TEXTOS_ARCHIVO to the language dialog's text list, then includes core/declara_textos.h.
 */
#pragma once
#define TEXTOS_ARCHIVO "interchange/idioma2.textos"
#include "core/declara_textos.h"
