#pragma once
// The canvas the owner-drawn grids paint cells on, as their painters were
// written against: a brush (colour and one of the eight styles), a pen, a
// font with its colour, and five ways of drawing. The painters set the
// brush, pen and font, then fill, write, draw lines and the focus rectangle.
//
// LienzoQt draws on a QPainter (the screen, an image); LienzoGrabador keeps
// what was asked, with the brush, pen and font of each call, so that tests
// check a painter's work without looking at pixels.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

class Lienzo
{
public:
    struct Brocha
    {
        QColor color = Qt::white;
        int estilo = 0; // 0 "Sólido" ... 7 "Cruz diagonal" (colores.h); 1 "Limpio" draws nothing
        bool operator==(const Brocha &) const = default;
    };
    struct Pluma
    {
        QColor color = Qt::black;
        int ancho = 1;
        bool operator==(const Pluma &) const = default;
    };

    virtual ~Lienzo() = default;

    Brocha brocha;
    Pluma pluma;
    QFont fuente;
    QColor colorFuente = Qt::black;

    // The rectangle in the brush.
    virtual void Rellena(const QRect &r) = 0;
    // A text whose top left corner is at (x, y), cut to the rectangle; unless
    // the brush is "Limpio" the rectangle is first filled with its colour.
    virtual void TextoEnRect(const QRect &r, int x, int y, const QString &texto) = 0;
    // The same, but a text wider than the rectangle from x on is drawn
    // narrower to stand in it whole (a text that would have to shrink below
    // half its width ends in "…" there).
    virtual void TextoAjustado(const QRect &r, int x, int y, const QString &texto);
    // A line in the pen from one point up to (not including) the other.
    virtual void Linea(const QPoint &desde, const QPoint &hasta) = 0;
    // The dotted rectangle of the focused cell, drawn by inverting.
    virtual void RectanguloFoco(const QRect &r) = 0;

    // Measures in the current font.
    virtual int AnchoTexto(const QString &texto) const;
    virtual int AltoTexto(const QString &texto) const;
};

class LienzoQt : public Lienzo
{
public:
    explicit LienzoQt(QPainter &p);
    void Rellena(const QRect &r) override;
    void TextoEnRect(const QRect &r, int x, int y, const QString &texto) override;
    void TextoAjustado(const QRect &r, int x, int y, const QString &texto) override;
    void Linea(const QPoint &desde, const QPoint &hasta) override;
    void RectanguloFoco(const QRect &r) override;

private:
    QPainter &p_;
};

class LienzoGrabador : public Lienzo
{
public:
    struct Trazo
    {
        enum class Tipo { Relleno, Texto, Linea, Foco } tipo;
        QRect rect;          // Relleno, Texto, Foco
        QPoint desde, hasta; // Texto: its corner in `desde`; Linea: both ends
        QString texto;
        Brocha brocha;
        Pluma pluma;
        QFont fuente;
        QColor colorFuente;
    };
    std::vector<Trazo> trazos;

    void Rellena(const QRect &r) override;
    void TextoEnRect(const QRect &r, int x, int y, const QString &texto) override;
    void Linea(const QPoint &desde, const QPoint &hasta) override;
    void RectanguloFoco(const QRect &r) override;

    // The texts written, in order; the drawing done inside a rectangle.
    QStringList Textos() const;
    std::vector<Trazo> Dentro(const QRect &r) const;
    void Vacia() { trazos.clear(); }

private:
    Trazo Nuevo(Trazo::Tipo t) const;
};
