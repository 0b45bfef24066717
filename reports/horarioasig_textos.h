/*
 * Names the text file whose strings the shared declaration header declares.
 */
#pragma once
#define TEXTOS_ARCHIVO "reports/horarioasig.textos"
#include "core/declara_textos.h"
