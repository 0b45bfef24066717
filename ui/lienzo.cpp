/*
 * Carries out the canvas calls two ways: LienzoQt paints each one on a QPainter, wrapped in save
 * and restore so the painter's pen, font, clip and transform come back unchanged. LienzoGrabador
 * appends each call to trazos with a copy of the brush, pen, font and text colour then in force,
 * and Textos and Dentro filter that list. Measuring uses only the current font, so both canvases
 * measure alike.
 */
#include "ui/lienzo.h"

#include "ui/colores.h"

#include <algorithm>
#include <QFontMetrics>
#include <QPainter>

int Lienzo::AnchoTexto(const QString &texto) const
{
    return QFontMetrics(fuente).horizontalAdvance(texto);
}

int Lienzo::AltoTexto(const QString &texto) const
{
    // An empty text would measure zero high, so a sample text stands in and an empty cell still
    // gets one line's height.
    return QFontMetrics(fuente).boundingRect(texto.isEmpty() ? QStringLiteral("Ay") : texto).height();
}

void Lienzo::TextoAjustado(const QRect &r, int x, int y, const QString &texto)
{
    TextoEnRect(r, x, y, texto);
}

// ---------------------------------------------------------------- on a painter

LienzoQt::LienzoQt(QPainter &p) : p_(p)
{
    fuente = p.font();
}

void LienzoQt::Rellena(const QRect &r)
{
    if (brocha.estilo == 1) return;
    p_.fillRect(r, QBrush(brocha.color, EstiloBrocha(brocha.estilo)));
}

void LienzoQt::TextoEnRect(const QRect &r, int x, int y, const QString &texto)
{
    if (brocha.estilo != 1) p_.fillRect(r, brocha.color);
    p_.save();
    p_.setClipRect(r, Qt::IntersectClip);
    p_.setFont(fuente);
    p_.setPen(colorFuente);
    // drawText wants the baseline, so the ascent is added to the top: y 10 with ascent 12 writes
    // on 22.
    p_.drawText(QPoint(x, y + QFontMetrics(fuente).ascent()), texto);
    p_.restore();
}

void LienzoQt::TextoAjustado(const QRect &r, int x, int y, const QString &texto)
{
    const QFontMetricsF m(fuente, p_.device());
    // Room from x to the right edge inclusive: right 99 and x 20 give 80.
    const double hueco = r.right() + 1 - x;
    const double ancho = m.horizontalAdvance(texto);
    if (ancho <= hueco || hueco <= 0) {
        TextoEnRect(r, x, y, texto);
        return;
    }
    if (brocha.estilo != 1) p_.fillRect(r, brocha.color);
    QString t = texto;
    double w = ancho;
    // Past halving, the text is first elided to twice the room, so the squeeze below stays at
    // least one half: room 40 and width 200 elide to at most 80. The floor of 1 keeps an
    // elided-to-nothing text from dividing by zero.
    if (hueco / ancho < 0.5) {
        t = m.elidedText(texto, Qt::ElideRight, hueco * 2);
        w = std::max(m.horizontalAdvance(t), 1.0);
    }
    p_.save();
    p_.setClipRect(r, Qt::IntersectClip);
    p_.setFont(fuente);
    p_.setPen(colorFuente);
    p_.translate(x, y + m.ascent());
    p_.scale(std::min(1.0, hueco / w), 1);
    p_.drawText(QPointF(0, 0), t);
    p_.restore();
}

void LienzoQt::Linea(const QPoint &desde, const QPoint &hasta)
{
    if (desde == hasta) return;
    // The end point is left out, as the grids' painters expect.
    QPoint fin = hasta;
    // (0,5) to (10,5) ends at (9,5); a diagonal line keeps both ends.
    if (desde.y() == hasta.y()) fin.rx() += hasta.x() > desde.x() ? -1 : 1;
    if (desde.x() == hasta.x()) fin.ry() += hasta.y() > desde.y() ? -1 : 1;
    p_.save();
    QPen pen(pluma.color, std::max(1, pluma.ancho));
    pen.setCapStyle(Qt::FlatCap);
    p_.setPen(pen);
    p_.drawLine(desde, fin);
    p_.restore();
}

void LienzoQt::RectanguloFoco(const QRect &r)
{
    if (r.width() < 2 || r.height() < 2) return;
    p_.save();
    QPen pen(Qt::white, 1, Qt::DotLine);
    p_.setPen(pen);
    p_.setBrush(Qt::NoBrush);
    // XOR with white inverts what lies beneath, so the same rectangle drawn twice puts the pixels
    // back.
    p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p_.drawRect(r.adjusted(0, 0, -1, -1));
    p_.restore();
}

// ---------------------------------------------------------------- recording

LienzoGrabador::Trazo LienzoGrabador::Nuevo(Trazo::Tipo t) const
{
    // The state is copied now, so later changes to brush or font do not alter records already
    // kept.
    Trazo x;
    x.tipo = t;
    x.brocha = brocha;
    x.pluma = pluma;
    x.fuente = fuente;
    x.colorFuente = colorFuente;
    return x;
}

void LienzoGrabador::Rellena(const QRect &r)
{
    Trazo t = Nuevo(Trazo::Tipo::Relleno);
    t.rect = r;
    trazos.push_back(t);
}

void LienzoGrabador::TextoEnRect(const QRect &r, int x, int y, const QString &texto)
{
    Trazo t = Nuevo(Trazo::Tipo::Texto);
    t.rect = r;
    t.desde = QPoint(x, y);
    t.texto = texto;
    trazos.push_back(t);
}

void LienzoGrabador::Linea(const QPoint &desde, const QPoint &hasta)
{
    Trazo t = Nuevo(Trazo::Tipo::Linea);
    t.desde = desde;
    t.hasta = hasta;
    trazos.push_back(t);
}

void LienzoGrabador::RectanguloFoco(const QRect &r)
{
    Trazo t = Nuevo(Trazo::Tipo::Foco);
    t.rect = r;
    trazos.push_back(t);
}

QStringList LienzoGrabador::Textos() const
{
    QStringList v;
    for (const Trazo &t : trazos)
        if (t.tipo == Trazo::Tipo::Texto) v << t.texto;
    return v;
}

std::vector<LienzoGrabador::Trazo> LienzoGrabador::Dentro(const QRect &r) const
{
    std::vector<Trazo> v;
    for (const Trazo &t : trazos) {
        // A line counts when both ends lie inside, anything else when its whole rectangle does.
        const bool dentro =
            t.tipo == Trazo::Tipo::Linea ? r.contains(t.desde) && r.contains(t.hasta) : r.contains(t.rect);
        if (dentro) v.push_back(t);
    }
    return v;
}
