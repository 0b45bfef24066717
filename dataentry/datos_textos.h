#pragma once
#define TEXTOS_ARCHIVO "dataentry/datos.textos"
#include "core/declara_textos.h"
// Texts the window shares with the solution windows, declared there.
#include "solution/buscases_textos.h"
#include "solution/soluc_estado_textos.h"
