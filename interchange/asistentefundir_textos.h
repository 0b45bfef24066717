#pragma once
#define TEXTOS_ARCHIVO "interchange/asistentefundir.textos"
#include "core/declara_textos.h"
