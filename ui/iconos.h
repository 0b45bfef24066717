#pragma once
// Pictures of the tool buttons, drawn by the program itself so that they
// look alike on every desktop whatever icon theme it has.

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStyle>

// A picture from the style's standard set.
QIcon IconoEstandar(QStyle::StandardPixmap p);
// Drawn pictures for what the fonts have no symbol for.
enum class Dibujo { Buscar, Pegar, Imprimir, CopiaHorarios, DatosYSolucion, SoloDatos, SoloSolucion };
QIcon IconoDibujo(Dibujo d, const QColor &color);

// A symbol (one or two characters) drawn in `color` on a light button face;
// its first letter stands in when the font lacks the symbol.
QIcon IconoSimbolo(const QString &simbolo, const QColor &color, const QString &letra);
