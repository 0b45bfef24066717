/*
 * Sets the texts file path, then includes the shared text declarations.
 */
#pragma once
#define TEXTOS_ARCHIVO "dataentry/datos_depart.textos"
#include "core/declara_textos.h"
