/*
 * Names the timetable print's texts file for the included declara_textos.h, so the define must
 * come before that include.
 */
#pragma once
#define TEXTOS_ARCHIVO "reports/horario.textos"
#include "core/declara_textos.h"
