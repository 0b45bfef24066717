#pragma once
// Colours and brushes as the data set and the configuration files keep them:
// Windows colour values 0x00BBGGRR (a value above 16777214, or below 0, is
// unset) and the eight brush styles 0 to 7 ("Sólido", "Limpio",
// "Horizontal", "Vertical", "Diagonal", "Diagonal inversa", "Cruz",
// "Cruz diagonal").

#include <cstdint>
#include <QBrush>
#include <QColor>

// The colour, or an invalid QColor for an unset value.
QColor ColorWindows(std::int32_t valor);
// The colour value of a Qt colour (its red, green and blue).
std::int32_t ValorColorWindows(const QColor &c);

// The mark a timetable cell carries when its lines cannot hold all it has
// ("+2": two more).
inline const QColor kColorMas(176, 0, 0);

// The Qt style of a brush style; a style outside 0 to 7 is solid.
Qt::BrushStyle EstiloBrocha(int estilo);
// A brush of that colour and style; an unset colour gives no brush.
QBrush BrochaWindows(std::int32_t color, int estilo = 0);
