/*
 * Names the report texts file, then includes the shared text declarations.
 */
#pragma once
#define TEXTOS_ARCHIVO "solution/soluc_informes.textos"
#include "core/declara_textos.h"
