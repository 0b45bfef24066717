/*
 * Sets the texts file name, then includes the shared text declarations.
 */
#pragma once
#define TEXTOS_ARCHIVO "engine/hueco.textos"
#include "core/declara_textos.h"
