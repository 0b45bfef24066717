#pragma once
// Fonts of the configuration files as Qt fonts, and back, and the pixel
// measures the windows lay their grids out with. The colour is not part of
// a QFont: it stays in the record.

#include "core/config.h"

#include <QFont>

QFont FuenteQt(const FuenteRec &f);
// `color` is the colour to store with it (the font record keeps it).
FuenteRec FuenteDeQt(const QFont &fuente, std::int32_t color = kColorTextoVentana);

// The logical dots per inch of the screen (96 when there is none), by which
// point sizes become pixels.
int PixelesPorPulgada();
// A font's height as the stored font records measure it: for a size in
// points, minus its pixel height (-points x dots per inch / 72, rounded);
// for a size in pixels, the pixels.
int AlturaFuente(const QFont &f);
