#pragma once
// Fonts of the configuration files as Qt fonts, and back, and the pixel
// measures the windows lay their grids out with. The colour is not part of
// a QFont: it stays in the record.

#include "core/config.h"

#include <QFont>

QFont FuenteQt(const FuenteRec &f);
// `color` is the colour to store with it (the font record keeps it).
FuenteRec FuenteDeQt(const QFont &fuente, std::int32_t color = kColorTextoVentana);

class QWidget;

// The font dialog over `fuente` (named `nombre`, when given): true, with
// `fuente` the font chosen, when it was accepted; false when it was
// cancelled. Accepted as it showed `fuente`, it leaves `fuente` as it was:
// a family this machine lacks is shown as the one that stands for it here
// (Arial as Liberation Sans or Nimbus Sans), which the user did not choose
// and the files must not take in its place.
bool EligeFuente(QFont &fuente, QWidget *padre, const QString &nombre = {});

// The logical dots per inch of the screen (96 when there is none), by which
// point sizes become pixels.
int PixelesPorPulgada();
// A font's height as the stored font records measure it: for a size in
// points, minus its pixel height (-points x dots per inch / 72, rounded);
// for a size in pixels, the pixels.
int AlturaFuente(const QFont &f);
