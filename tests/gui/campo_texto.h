#pragma once
// A field of a record in memory as the grids and forms show it: its
// Windows-1252 text without the blanks that pad it.

#include "platform/codepage.h"

#include <cstddef>
#include <QString>

inline QString T(const char *campo, std::size_t ancho)
{
    return plat::DesdeAnsiCampo(campo, ancho).trimmed();
}
template <std::size_t N> QString T(const char (&campo)[N])
{
    return T(campo, N);
}
inline QString T(char c)
{
    return c ? QString(QChar(c)).trimmed() : QString();
}
