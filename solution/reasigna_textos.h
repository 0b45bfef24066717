/*
 * Sets TEXTOS_ARCHIVO to the reassignment texts file, then includes the declaring header.
 */
#pragma once
#define TEXTOS_ARCHIVO "solution/reasigna.textos"
#include "core/declara_textos.h"
