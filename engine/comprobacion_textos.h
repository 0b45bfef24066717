/*
 * Names the text file of the checks before a run, then includes the shared text declarations.
 */
#pragma once
#define TEXTOS_ARCHIVO "engine/comprobacion.textos"
#include "core/declara_textos.h"
