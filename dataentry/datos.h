#pragma once
// The data-entry window, docked in the main window's data panel.
//
// Not built yet: comes with the data-entry window; until then it is never
// made and MarcoDatos stays empty.

#include <QWidget>

class TMarcoDatos : public QWidget
{
public:
    using QWidget::QWidget;
};

extern TMarcoDatos *MarcoDatos;
