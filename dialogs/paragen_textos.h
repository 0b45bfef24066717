/*
 * Sets the general parameters dialog's texts file before the shared text declarations are
 * included.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/paragen.textos"
#include "core/declara_textos.h"
