/*
 * Names this unit's message file before the shared declarations are included.
 */
#pragma once
#define TEXTOS_ARCHIVO "engine/soluciones.textos"
#include "core/declara_textos.h"
