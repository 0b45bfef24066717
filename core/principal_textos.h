/*
 * Names this unit's texts file before the shared declaration header reads it.
 */
#pragma once
#define TEXTOS_ARCHIVO "core/principal.textos"
#include "core/declara_textos.h"
