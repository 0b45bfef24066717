/*
 * Defines TEXTOS_ARCHIVO as this texts file's path before core/declara_textos.h is included, so
 * that header sees it.
 */
#pragma once
#define TEXTOS_ARCHIVO "app/mainform.textos"
#include "core/declara_textos.h"
