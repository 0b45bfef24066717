/*
 * Declares the texts of the clipboard selection reports.
 */
#pragma once
#define TEXTOS_ARCHIVO "reports/selecclip.textos"
#include "core/declara_textos.h"
