/*
 * Points the shared text declarations at the changes viewer's text file.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/vercambios.textos"
#include "core/declara_textos.h"
