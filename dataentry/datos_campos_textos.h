#pragma once
#define TEXTOS_ARCHIVO "dataentry/datos_campos.textos"
#include "core/declara_textos.h"
// The checks' own messages, which the refusals repeat, and the refusal of a
// number cell.
#include "core/error_textos.h"
#include "ui/componentes_textos.h"
