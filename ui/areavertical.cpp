#include "ui/areavertical.h"

#include <QEvent>
#include <QScrollBar>

AreaVertical::AreaVertical(QWidget *padre) : QScrollArea(padre)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll bar comes and goes with the window's height; the room it
    // takes beside the window with it.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximo) {
        if ((maximo > 0) == conBarra_) return;
        conBarra_ = maximo > 0;
        updateGeometry();
    });
}

QSize AreaVertical::minimumSizeHint() const
{
    QSize m = QScrollArea::minimumSizeHint();
    if (const QWidget *w = widget())
        m.setWidth(w->minimumSizeHint().width() + (conBarra_ ? verticalScrollBar()->sizeHint().width() : 0) +
                   2 * frameWidth());
    return m;
}

QSize AreaVertical::sizeHint() const
{
    if (const QWidget *w = widget()) return w->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
    return QScrollArea::sizeHint();
}

bool AreaVertical::eventFilter(QObject *o, QEvent *e)
{
    // The window's width follows its texts and fonts, once they are set:
    // the layout round the area learns it.
    if (o == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(o, e);
}
