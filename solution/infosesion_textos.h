/*
 * Sets TEXTOS_ARCHIVO to this panel's texts file, then includes the shared text-declaring header.
 */
#pragma once
#define TEXTOS_ARCHIVO "solution/infosesion.textos"
#include "core/declara_textos.h"
