/*
 * Defines TEXTOS_ARCHIVO as the find-session dialog's texts file, then includes
 * core/declara_textos.h with that macro set.
 */
#pragma once
#define TEXTOS_ARCHIVO "solution/buscases.textos"
#include "core/declara_textos.h"
