/*
 * Eight small handle widgets are created as siblings of the target and kept around it at its
 * corners and edge midpoints. A click on a registered widget makes it the target, after
 * `AlCambiar` has been consulted. A press records the sides being dragged in `arrastre_`, the
 * global start point and the start bounds. Each mouse move rebuilds the bounds from those start
 * values plus the offset, snaps them to the grid, keeps them at least `Minimo`, and puts the
 * handles back.
 */
#include "ui/controltamano.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
// A handle's side in pixels; each square is centred on the target's bounds line.
constexpr int kAsa = 6;

// The corners 1|2 and 4|8 share the falling diagonal and 2|4 and 8|1 the rising one; a lone 1 or 4
// falls to horizontal.
Qt::CursorShape CursorLados(int lados)
{
    switch (lados) {
    case 1 | 2:
    case 4 | 8:
        return Qt::SizeFDiagCursor;
    case 2 | 4:
    case 8 | 1:
        return Qt::SizeBDiagCursor;
    case 2:
    case 8:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}
} // namespace

ControlTamano::ControlTamano(QObject *padre) : QObject(padre) {}

ControlTamano::~ControlTamano()
{
    // Handles belong to the target's parent, not to this object, so they are deleted here;
    // `QPointer` yields null for those already gone.
    for (auto &a : asas_)
        delete a.data();
}

void ControlTamano::Registra(QWidget *w)
{
    if (w) w->installEventFilter(this);
}

bool ControlTamano::PonObjetivo(QWidget *w)
{
    // Only a new, non-null target is put to `AlCambiar`; null or the same target is always
    // accepted.
    if (w && w != objetivo_ && AlCambiar && !AlCambiar(w)) return false;
    objetivo_ = w;
    if (AlCambiado) AlCambiado(w);
    Coloca();
    return true;
}

void ControlTamano::Actualiza()
{
    Coloca();
}

int ControlTamano::Ajusta(int v) const
{
    // Rounds to the nearest multiple. With `Rejilla` 8, 13 gives (13+4)/8*8 = 16 and 11 gives 8.
    return Rejilla > 1 ? (v + Rejilla / 2) / Rejilla * Rejilla : v;
}

void ControlTamano::Oculta()
{
    for (auto &a : asas_)
        if (a) a->hide();
}

void ControlTamano::Coloca()
{
    QWidget *padre = objetivo_ ? objetivo_->parentWidget() : nullptr;
    // Handles need the target's parent to live in.
    if (!objetivo_ || !padre) {
        Oculta();
        return;
    }
    const QRect g = objetivo_->geometry();
    // With `kAsa` 6 and left 10, the left column of handles starts at 7, so each square straddles
    // the edge.
    const int xs[3] = {g.left() - kAsa / 2, g.center().x() - kAsa / 2, g.right() + 1 - kAsa / 2};
    const int ys[3] = {g.top() - kAsa / 2, g.center().y() - kAsa / 2, g.bottom() + 1 - kAsa / 2};
    // Clockwise from the top left corner.
    const int pos[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    for (int k = 0; k < 8; ++k) {
        QPointer<QWidget> &a = asas_[std::size_t(k)];
        // A target moved to another parent gets its handles rebuilt under that parent.
        if (a && a->parentWidget() != padre) {
            delete a.data();
            a = nullptr;
        }
        if (!a) {
            a = new QWidget(padre);
            a->setObjectName(QStringLiteral("AsaTamano%1").arg(k));
            a->setAutoFillBackground(true);
            QPalette p = a->palette();
            p.setColor(QPalette::Window, Qt::black);
            a->setPalette(p);
            a->setCursor(CursorLados(kLados[k]));
            // The handles' presses come through this same filter.
            a->installEventFilter(this);
        }
        a->setGeometry(xs[pos[k][0]], ys[pos[k][1]], kAsa, kAsa);
        // In `SoloMover` the handles are still placed but hidden.
        a->setVisible(Accion != Modo::SoloMover);
        a->raise();
    }
}

bool ControlTamano::eventFilter(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w) return false;
    int asa = -1;
    for (int k = 0; k < 8; ++k)
        if (asas_[std::size_t(k)] == w) asa = k;

    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() != Qt::LeftButton && m->button() != Qt::RightButton) return false;
        if (asa >= 0) {
            arrastre_ = kLados[asa];
        } else {
            // A widget refused keeps its press (a panel places what waits
            // to be placed); a move begins only where it may.
            if (w != objetivo_ && !PonObjetivo(w)) return false;
            // In `SoloTamano` a press on the target only selects it; no move begins.
            arrastre_ = Accion == Modo::SoloTamano ? -1 : 0;
        }
        // Global coordinates keep the offset right while the target moves under the cursor.
        desde_ = m->globalPosition().toPoint();
        inicial_ = objetivo_ ? objetivo_->geometry() : QRect();
        return true;
    }
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(e);
        if (arrastre_ < 0 || !objetivo_ || !(m->buttons() & (Qt::LeftButton | Qt::RightButton))) return false;
        // A registered widget other than the target never drags it.
        if (asa < 0 && w != objetivo_) return false;
        const QPoint d = m->globalPosition().toPoint() - desde_;
        QRect g = inicial_;
        if (arrastre_ == 0) {
            g.moveTopLeft(QPoint(Ajusta(inicial_.left() + d.x()), Ajusta(inicial_.top() + d.y())));
        } else {
            // Sides are snapped, then held to `Minimo`. For example, with right 99 and width 5,
            // the left edge stops at 95.
            if (arrastre_ & 1)
                g.setLeft(std::min(Ajusta(inicial_.left() + d.x()), g.right() + 1 - Minimo.width()));
            if (arrastre_ & 2)
                g.setTop(std::min(Ajusta(inicial_.top() + d.y()), g.bottom() + 1 - Minimo.height()));
            // The right edge snaps as its exclusive coordinate: right 99, offset 3 and `Rejilla`
            // 10 give `Ajusta(103)` = 100, so right stays 99.
            if (arrastre_ & 4)
                g.setRight(std::max(Ajusta(inicial_.right() + 1 + d.x()) - 1, g.left() + Minimo.width() - 1));
            if (arrastre_ & 8)
                g.setBottom(
                    std::max(Ajusta(inicial_.bottom() + 1 + d.y()) - 1, g.top() + Minimo.height() - 1));
        }
        objetivo_->setGeometry(g);
        Coloca();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (arrastre_ >= 0) {
            arrastre_ = -1;
            // Only a handle's release is consumed, so the target still receives its own.
            return asa >= 0;
        }
        return false;
    case QEvent::Destroy:
        // A destroyed target stops being the target.
        if (w == objetivo_) objetivo_ = nullptr;
        return false;
    default:
        return false;
    }
}
