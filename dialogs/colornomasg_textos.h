/*
 * Sets TEXTOS_ARCHIVO to the panel's texts file, then includes the shared declaring header.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/colornomasg.textos"
#include "core/declara_textos.h"
