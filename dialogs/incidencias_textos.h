/*
 * Names the incidents dialog's texts file, then includes the shared text declarations.
 */
#pragma once
#define TEXTOS_ARCHIVO "dialogs/incidencias.textos"
#include "core/declara_textos.h"
