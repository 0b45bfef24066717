/*
 * Sets the structure dialog's texts file before the shared text declarations are included.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/modifestructhorario.textos"
#include "core/declara_textos.h"
