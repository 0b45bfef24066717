/*
 * Defines the texts file path before including the text declarations header.
 */
#pragma once
#define TEXTOS_ARCHIVO "engine/generar.textos"
#include "core/declara_textos.h"
