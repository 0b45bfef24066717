/*
 * Defines the texts file name before including the shared text-declaring header.
 */
#pragma once
#define TEXTOS_ARCHIVO "reports/selecimp.textos"
#include "core/declara_textos.h"
