/*
 * Names the text file the shared text declarations included below read.
 */
#pragma once
#define TEXTOS_ARCHIVO "ui/ayuda.textos"
#include "core/declara_textos.h"
