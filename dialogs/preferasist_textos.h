/*
 * Names the texts file for the shared declaring header included next.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/preferasist.textos"
#include "core/declara_textos.h"
