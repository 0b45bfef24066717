/*
 * Sets TEXTOS_ARCHIVO to the merge's text file before core/declara_textos.h is included, so the
 * macro is defined when that header is read.
 */
#pragma once
#define TEXTOS_ARCHIVO "engine/fundir.textos"
#include "core/declara_textos.h"
