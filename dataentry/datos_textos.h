#pragma once
#define TEXTOS_ARCHIVO "dataentry/datos.textos"
#include "core/declara_textos.h"
