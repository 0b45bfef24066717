/*
 * Defines TEXTOS_ARCHIVO as the group dialog's text file, then includes the shared text
 * declarations.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/anadirgrupo.textos"
#include "core/declara_textos.h"
