#pragma once
// The session information panel, docked in the main window's side panel.
//
// Not built yet: comes with the solution windows; until then it is never made.

#include <QWidget>

class TFormInfoSesion : public QWidget
{
public:
    using QWidget::QWidget;
};

extern TFormInfoSesion *FormInfoSesion;
