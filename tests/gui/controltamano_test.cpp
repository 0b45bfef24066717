// The move and size handles of the layout designers: a press selects a
// widget unless the handler refuses it (the press then goes on to it), a
// drag moves it on the grid, a handle sizes it down to the minimum.

#include "ui/controltamano.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

void Envia(QWidget *w, QEvent::Type tipo, QPoint local, Qt::MouseButtons botones)
{
    const QPointF global = w->mapToGlobal(QPointF(local));
    QMouseEvent e(tipo, QPointF(local), global, Qt::LeftButton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Arrastra(QWidget *w, QPoint desde, QPoint hasta)
{
    Envia(w, QEvent::MouseButtonPress, desde, Qt::LeftButton);
    Envia(w, QEvent::MouseMove, hasta, Qt::LeftButton);
    Envia(w, QEvent::MouseButtonRelease, hasta, Qt::NoButton);
}

class PanelPulsado : public QWidget
{
public:
    using QWidget::QWidget;
    int pulsaciones = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++pulsaciones; }
};

TEST(ControlTamano, SelectsMovesAndSizesItsTarget)
{
    PanelPulsado panel;
    panel.resize(400, 200);
    auto *a = new QLabel(QStringLiteral("A"), &panel);
    a->setGeometry(10, 10, 50, 20);
    auto *b = new QLabel(QStringLiteral("B"), &panel);
    b->setGeometry(100, 10, 50, 20);
    panel.show();

    ControlTamano s;
    s.Rejilla = 8;
    s.Minimo = QSize(10, 10);
    QWidget *cambiado = nullptr;
    s.AlCambiar = [&](QWidget *w) { return w == a; };
    s.AlCambiado = [&](QWidget *w) { cambiado = w; };
    for (QWidget *w : {static_cast<QWidget *>(&panel), static_cast<QWidget *>(a), static_cast<QWidget *>(b)})
        s.Registra(w);

    // A press on A selects it; a drag moves it, snapped to the grid.
    Arrastra(a, {5, 5}, {27, 18});
    EXPECT_EQ(s.Objetivo(), a);
    EXPECT_EQ(cambiado, a);
    EXPECT_EQ(a->pos(), QPoint(32, 24));
    EXPECT_EQ(a->size(), QSize(50, 20));
    // B (and the panel) are refused: A stays the target and the press
    // reaches the panel.
    Envia(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    Envia(b, QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
    EXPECT_EQ(s.Objetivo(), a);
    EXPECT_EQ(b->pos(), QPoint(100, 10));
    EXPECT_EQ(panel.pulsaciones, 1);

    // The bottom right handle sizes A, never below the minimum.
    QWidget *asa = panel.findChild<QWidget *>(QStringLiteral("AsaTamano4"));
    ASSERT_TRUE(asa);
    EXPECT_TRUE(asa->isVisible());
    Arrastra(asa, {2, 2}, {2 - 200, 2 - 200});
    EXPECT_EQ(a->size(), QSize(10, 10));
    Arrastra(asa, {2, 2}, {42, 2});
    EXPECT_EQ(a->geometry().right() + 1, 80) << "the right edge on the grid";
    EXPECT_EQ(a->pos(), QPoint(32, 24));

    // Size only: a drag on the target moves nothing.
    s.Accion = ControlTamano::Modo::SoloTamano;
    Arrastra(a, {5, 5}, {60, 60});
    EXPECT_EQ(a->pos(), QPoint(32, 24));
    // None: no handle shows.
    s.PonObjetivo(nullptr);
    EXPECT_FALSE(asa->isVisible());
    EXPECT_EQ(cambiado, nullptr);
}

} // namespace
