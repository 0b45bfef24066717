#pragma once
// Fonts of the configuration files as Qt fonts, and back. The colour is
// not part of a QFont: it stays in the record.

#include "core/config.h"

#include <QFont>

QFont FuenteQt(const FuenteRec &f);
// `color` is the colour to store with it (the font record keeps it).
FuenteRec FuenteDeQt(const QFont &fuente, std::int32_t color = kColorTextoVentana);
