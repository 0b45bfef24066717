/*
 * Names the text file that core/declara_textos.h, included next, is given.
 */
#pragma once
#define TEXTOS_ARCHIVO "engine/edicion.textos"
#include "core/declara_textos.h"
