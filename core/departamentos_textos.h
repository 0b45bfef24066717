/*
 * Names the department texts file, then includes the shared text-declaring header.
 */
#pragma once
#define TEXTOS_ARCHIVO "core/departamentos.textos"
#include "core/declara_textos.h"
