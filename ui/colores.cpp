#include "ui/colores.h"

QColor ColorWindows(std::int32_t valor)
{
    if (valor < 0 || valor > 16777214) return {};
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

std::int32_t ValorColorWindows(const QColor &c)
{
    const QColor r = c.toRgb();
    return r.red() | (r.green() << 8) | (r.blue() << 16);
}

Qt::BrushStyle EstiloBrocha(int estilo)
{
    // In the order the stored styles number them: a forward diagonal
    // falls from left to right, a backward one rises.
    static constexpr Qt::BrushStyle estilos[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                 Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
    return estilo >= 0 && estilo < 8 ? estilos[estilo] : Qt::SolidPattern;
}

QBrush BrochaWindows(std::int32_t color, int estilo)
{
    const QColor c = ColorWindows(color);
    if (!c.isValid()) return QBrush(Qt::NoBrush);
    return QBrush(c, EstiloBrocha(estilo));
}
