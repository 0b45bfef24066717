#pragma once
#define TEXTOS_ARCHIVO "core/estados.textos"
#include "core/declara_textos.h"
