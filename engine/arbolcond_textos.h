/*
 * Sets the texts file name before the shared text-declaration header is included.
 */
#pragma once
#define TEXTOS_ARCHIVO "engine/arbolcond.textos"
#include "core/declara_textos.h"
