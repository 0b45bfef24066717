/*
 * Points the shared text declarations at the session editor's texts file.
 */
#pragma once
#define TEXTOS_ARCHIVO "solution/editases.textos"
#include "core/declara_textos.h"
