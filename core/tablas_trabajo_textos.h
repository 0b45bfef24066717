/*
 * Declares the working-table texts through declara_textos.h, from TEXTOS_ARCHIVO.
 */
#pragma once
#define TEXTOS_ARCHIVO "core/tablas_trabajo.textos"
#include "core/declara_textos.h"
