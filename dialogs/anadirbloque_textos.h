/*
 * Points the shared text-declaring header at this dialog's own text file.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/anadirbloque.textos"
#include "core/declara_textos.h"
