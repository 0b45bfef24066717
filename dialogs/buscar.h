#pragma once
// The find and replace dialog of the data-entry window.
//
// Not built yet: comes with the data-entry dialogs; until then it is never made.

#include <QWidget>

class TFormBuscar : public QWidget
{
public:
    using QWidget::QWidget;
};

extern TFormBuscar *FormBuscar;
