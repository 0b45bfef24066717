#pragma once
// The solution windows: up to ten windows on the one solution in memory.
//
// Not built yet: the windows come with the solution windows. Until then no
// solution window is ever made and the pointers stay empty.

#include <QWidget>

class TMarcoSoluc : public QWidget
{
public:
    using QWidget::QWidget;
};

// The ten solution windows by slot (the first docked in the main window's
// solution panel) and the active one.
extern TMarcoSoluc *ListaMarcoSoluc[10];
extern TMarcoSoluc *MarcoSoluc;
