#pragma once
// The owner-drawn grid of a timetable view. A cell's painter may ask for
// lines over the grid lines (a session that runs on into the next cell hides
// the line between them; a break hour gets a black line), which the grid
// draws once the cells and its own lines are painted.

#include "platform/interfaz.h"
#include "ui/rejilladibujo.h"

#include <QColor>
#include <QPoint>
#include <memory>
#include <vector>

class RejillaHorario : public RejillaDibujo
{
    Q_OBJECT
public:
    explicit RejillaHorario(QWidget *padre = nullptr);

    // Paints the cells in `zona` onto the canvas, then the lines over the
    // grid lines; what the screen shows, onto any canvas.
    void PintaHorario(Lienzo &l, const QRect &zona);
    // A line from one point up to the other, drawn over the grid lines.
    void LineaSobre(const QPoint &desde, const QPoint &hasta, const QColor &color);

    // The boxes shown since a mouse press gave the grid the focus (what the
    // focus coming in shows comes before the press reaches its handler),
    // for that press's handler to take; none when the grid had the focus.
    // The witness lasts that press at most.
    std::unique_ptr<plat::TestigoDialogos> TomaTestigoPulsacion() { return std::move(testigoPulsacion_); }

protected:
    void paintEvent(QPaintEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    struct Linea
    {
        QPoint desde, hasta;
        QColor color;
    };
    // Kept between paints so that a paint allocates nothing once grown.
    std::vector<Linea> sobre_;
    std::unique_ptr<plat::TestigoDialogos> testigoPulsacion_;
};
