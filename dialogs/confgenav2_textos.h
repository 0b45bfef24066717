/*
 * Sets TEXTOS_ARCHIVO to this dialog's texts file, then includes the declaring header.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/confgenav2.textos"
#include "core/declara_textos.h"
