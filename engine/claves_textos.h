/*
 * Sets the texts file name, then includes the shared text-declaring header.
 */
#pragma once
#define TEXTOS_ARCHIVO "engine/claves.textos"
#include "core/declara_textos.h"
