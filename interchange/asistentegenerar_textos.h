/*
 * Sets TEXTOS_ARCHIVO to the wizard's texts file before including core/declara_textos.h.
 */
#pragma once
#define TEXTOS_ARCHIVO "interchange/asistentegenerar.textos"
#include "core/declara_textos.h"
