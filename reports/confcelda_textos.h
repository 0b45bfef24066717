/*
 * Declares the cell layout dialog's texts, naming their file first.
 */
#pragma once
#define TEXTOS_ARCHIVO "reports/confcelda.textos"
#include "core/declara_textos.h"
