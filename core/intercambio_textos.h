/*
 * Points the shared text-declaring header at the interchange texts file.
 */
#pragma once
#define TEXTOS_ARCHIVO "core/intercambio.textos"
#include "core/declara_textos.h"
