/*
 * Names dialogs/buscar.textos as the text file, then includes the shared declaring header.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/buscar.textos"
#include "core/declara_textos.h"
