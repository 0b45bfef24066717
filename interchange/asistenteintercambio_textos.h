/*
 * Sets TEXTOS_ARCHIVO to the converter wizards' texts file before including core/declara_textos.h.
 */
#pragma once
#define TEXTOS_ARCHIVO "interchange/asistenteintercambio.textos"
#include "core/declara_textos.h"
