#pragma once
#define TEXTOS_ARCHIVO "dataentry/datos_campos.textos"
#include "core/declara_textos.h"
// The checks' own messages, which the refusals repeat.
#include "core/error_textos.h"
