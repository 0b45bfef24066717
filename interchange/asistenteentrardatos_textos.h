/*
 * Sets TEXTOS_ARCHIVO to the guide's texts file before including core/declara_textos.h.
 */
#pragma once
#define TEXTOS_ARCHIVO "interchange/asistenteentrardatos.textos"
#include "core/declara_textos.h"
