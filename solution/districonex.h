#pragma once
// The connection panel (distribution of connected sessions), docked in the
// main window's side panel.
//
// Not built yet: comes with the solution windows; until then it is never made.

#include <QWidget>

class TFormDistriConex : public QWidget
{
public:
    using QWidget::QWidget;
};

extern TFormDistriConex *FormDistriConex;
