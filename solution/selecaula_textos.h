/*
 * Declares this dialog's texts from the named texts file.
 */
#pragma once
#define TEXTOS_ARCHIVO "solution/selecaula.textos"
#include "core/declara_textos.h"
