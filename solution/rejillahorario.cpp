#include "solution/rejillahorario.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>

RejillaHorario::RejillaHorario(QWidget *padre) : RejillaDibujo(padre)
{
    sobre_.reserve(64);
}

void RejillaHorario::PintaHorario(Lienzo &l, const QRect &zona)
{
    sobre_.clear();
    Pinta(l, zona);
    for (const Linea &s : sobre_) {
        l.pluma = {s.color, 1};
        l.Linea(s.desde, s.hasta);
    }
    sobre_.clear();
}

void RejillaHorario::LineaSobre(const QPoint &desde, const QPoint &hasta, const QColor &color)
{
    sobre_.push_back({desde, hasta, color});
}

void RejillaHorario::paintEvent(QPaintEvent *e)
{
    QPainter p(viewport());
    p.setFont(font());
    LienzoQt l(p);
    PintaHorario(l, e->rect());
}

void RejillaHorario::focusInEvent(QFocusEvent *e)
{
    // The press's own handler may take the focus back after what the focus
    // coming in did: the first witness of the press is kept.
    if (e->reason() == Qt::MouseFocusReason && !testigoPulsacion_)
        testigoPulsacion_ = std::make_unique<plat::TestigoDialogos>();
    RejillaDibujo::focusInEvent(e);
}

void RejillaHorario::mousePressEvent(QMouseEvent *e)
{
    const QPointer<RejillaHorario> yo(this);
    RejillaDibujo::mousePressEvent(e);
    // What the press's handler left untaken (a press on a border, the focus
    // coming back while it ran) is of no later press.
    if (yo) testigoPulsacion_.reset();
}

void RejillaHorario::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QPointer<RejillaHorario> yo(this);
    RejillaDibujo::mouseDoubleClickEvent(e);
    if (yo) testigoPulsacion_.reset();
}
