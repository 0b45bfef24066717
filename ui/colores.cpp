#include "ui/colores.h"

QColor ColorWindows(std::int32_t valor)
{
    if (valor < 0 || valor > 16777214) return {};
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}
