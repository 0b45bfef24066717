/*
 * Defines TEXTOS_ARCHIVO as this texts file's path, then includes the shared text declaration
 * header.
 */
#pragma once
#define TEXTOS_ARCHIVO "ui/dialogoarchivo.textos"
#include "core/declara_textos.h"
