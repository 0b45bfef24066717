#include "ui/acople.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace {
constexpr const char *kAcoplada = "dartomelAcoplada";
}

void AcoplaEnPanel(QWidget *ventana, QWidget *panel)
{
    QLayout *l = panel->layout();
    if (!l) {
        l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
    }
    const bool visible = ventana->isVisible();
    // A child widget has no frame of its own.
    ventana->setParent(panel, Qt::Widget);
    ventana->setProperty(kAcoplada, true);
    l->addWidget(ventana);
    if (visible) ventana->show();
}

void FlotaSobre(QWidget *ventana, QWidget *principal)
{
    const bool visible = ventana->isVisible();
    if (QWidget *p = ventana->parentWidget(); p && p->layout()) p->layout()->removeWidget(ventana);
    // A window with a parent stays above it and goes with it.
    ventana->setParent(principal, Qt::Window);
    ventana->setProperty(kAcoplada, false);
    if (visible) ventana->show();
}

bool EstaAcoplada(const QWidget *ventana)
{
    return ventana->property(kAcoplada).toBool() && !ventana->isWindow();
}
