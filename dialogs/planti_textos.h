/*
 * Points the shared text declarations included next at the template editor's text file.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/planti.textos"
#include "core/declara_textos.h"
