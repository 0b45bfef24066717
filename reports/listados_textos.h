/*
 * Names the list reports' texts file for the declaration header included below.
 */
#pragma once
#define TEXTOS_ARCHIVO "reports/listados.textos"
#include "core/declara_textos.h"
