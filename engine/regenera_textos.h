/*
 * Defines TEXTOS_ARCHIVO before including core/declara_textos.h, so the macro is already set when
 * that header is read.
 */
#pragma once
#define TEXTOS_ARCHIVO "engine/regenera.textos"
#include "core/declara_textos.h"
