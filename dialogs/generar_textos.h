/*
 * Points the shared text declarations at the generation dialog's text file.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/generar.textos"
#include "core/declara_textos.h"
