/*
 * Defines the texts file of this module, then includes the shared header that declares its texts.
 */
#pragma once
#define TEXTOS_ARCHIVO "interchange/importar.textos"
#include "core/declara_textos.h"
