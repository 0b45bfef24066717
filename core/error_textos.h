/*
 * Sets TEXTOS_ARCHIVO to core/error.textos, then includes the shared text-declaration header that
 * follows.
 */
#pragma once
#define TEXTOS_ARCHIVO "core/error.textos"
#include "core/declara_textos.h"
