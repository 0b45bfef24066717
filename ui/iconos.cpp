/*
 * Builds tool bar icons of three kinds: the style's standard ones, a symbol (or a fallback letter)
 * drawn as text, and small pictures drawn on a 16-unit grid. Pinta runs a painting callback once
 * per size, 16, 24 and 32 pixels, each on a transparent pixmap, and gathers the pixmaps in one
 * QIcon so Qt can take the nearest size.
 */
#include "ui/iconos.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

QIcon IconoEstandar(QStyle::StandardPixmap p)
{
    return QApplication::style()->standardIcon(p);
}

namespace {

// The picture drawn at the sizes the tool bars use.
template <class Pintor> QIcon Pinta(Pintor pinta)
{
    QIcon icono;
    // Each size is painted on its own rather than scaled from one pixmap, so strokes and text stay
    // sharp.
    for (int lado : {16, 24, 32}) {
        QPixmap pm(lado, lado);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        pinta(p, lado);
        // The painter must be finished before the pixmap is copied into the icon.
        p.end();
        icono.addPixmap(pm);
    }
    return icono;
}

} // namespace

QIcon IconoSimbolo(const QString &simbolo, const QColor &color, const QString &letra)
{
    return Pinta([&](QPainter &p, int lado) {
        QFont f = QApplication::font();
        // The text is three quarters of the side: 12 pixels at 16, 18 at 24, 24 at 32.
        f.setPixelSize(lado * 3 / 4);
        f.setBold(true);
        QString texto = simbolo;
        const QFontMetrics fm(f);
        // If the font lacks any character of the symbol, the whole symbol gives way to `letra`.
        // Surrogate halves are skipped, since a single UTF-16 unit cannot be looked up.
        for (const QChar c : simbolo)
            if (!c.isSurrogate() && !fm.inFont(c)) texto = letra;
        p.setFont(f);
        p.setPen(color);
        p.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, texto);
    });
}

namespace {

void Dibuja(QPainter &p, Dibujo d, const QColor &color, qreal l)
{
    const qreal u = l / 16.0; // drawn on a 16-unit grid
    // The pen is 1.2 grid units wide but at least one pixel: 1.2 at 16 pixels, 2.4 at 32.
    QPen pluma(color, std::max<qreal>(1.0, 1.2 * u));
    p.setPen(pluma);
    const QColor claro = color.lighter(170);
    auto rect = [u](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * u, y * u, w * u, h * u); };
    switch (d) {
    case Dibujo::Buscar:
        p.setBrush(claro);
        p.drawEllipse(rect(2, 2, 8, 8));
        // The lens is drawn with the thin pen and the handle with a thicker one of 2.2 units,
        // running from the lens edge to the lower right.
        pluma.setWidthF(2.2 * u);
        p.setPen(pluma);
        p.drawLine(QPointF(9.2 * u, 9.2 * u), QPointF(14 * u, 14 * u));
        break;
    case Dibujo::Pegar:
    case Dibujo::CopiaHorarios:
        // The board has a fixed colour whatever `color` is. CopiaHorarios adds a cross on the
        // paper.
        p.setBrush(QColor(0xc8, 0x9a, 0x5c));
        p.drawRoundedRect(rect(3, 2.5, 10, 12.5), u, u);
        p.setBrush(Qt::white);
        p.drawRect(rect(5, 5, 6, 8));
        p.setBrush(color);
        p.drawRect(rect(6, 1.5, 4, 2));
        if (d == Dibujo::CopiaHorarios) {
            p.drawLine(QPointF(5 * u, 9 * u), QPointF(11 * u, 9 * u));
            p.drawLine(QPointF(8 * u, 5 * u), QPointF(8 * u, 13 * u));
        }
        break;
    case Dibujo::Imprimir:
        p.setBrush(Qt::white);
        p.drawRect(rect(4, 1.5, 8, 6));
        p.setBrush(claro);
        p.drawRoundedRect(rect(1.5, 6.5, 13, 6), u, u);
        p.setBrush(Qt::white);
        p.drawRect(rect(4, 10.5, 8, 4));
        break;
    case Dibujo::DatosYSolucion:
    case Dibujo::SoloDatos:
    case Dibujo::SoloSolucion: {
        const QRectF marco = rect(1.5, 2, 13, 12);
        p.setBrush(Qt::white);
        p.drawRect(marco);
        p.setBrush(claro);
        // The three variants differ only in the fill: two halves, the whole sheet light, or the
        // lower ten units darker.
        if (d == Dibujo::DatosYSolucion) {
            p.drawRect(rect(1.5, 2, 13, 6));
            p.setBrush(color.lighter(130));
            p.drawRect(rect(1.5, 8, 13, 6));
        } else if (d == Dibujo::SoloDatos) {
            p.drawRect(marco);
        } else {
            p.setBrush(color.lighter(130));
            p.drawRect(rect(1.5, 4, 13, 10));
        }
        break;
    }
    }
}

} // namespace

QIcon IconoDibujo(Dibujo d, const QColor &color)
{
    return Pinta([&](QPainter &p, int lado) { Dibuja(p, d, color, lado); });
}
