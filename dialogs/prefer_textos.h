/*
 * Names the texts file for the shared declaring header included next.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/prefer.textos"
#include "core/declara_textos.h"
