/*
 * Names the text file whose entries core/declara_textos.h declares for the cross table.
 */
#pragma once
#define TEXTOS_ARCHIVO "dataentry/datos_cruzada.textos"
#include "core/declara_textos.h"
