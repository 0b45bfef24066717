/*
 * Sets TEXTOS_ARCHIVO to the permutation texts file, then includes the declaring header.
 */
#pragma once
#define TEXTOS_ARCHIVO "solution/permutar.textos"
#include "core/declara_textos.h"
