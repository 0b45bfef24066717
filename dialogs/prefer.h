#pragma once
// The time-preference editor, docked in the main window's side panel.
//
// Not built yet: comes with the data-entry dialogs; until then it is never made.

#include <QWidget>

class TFormPref : public QWidget
{
public:
    using QWidget::QWidget;
};

extern TFormPref *FormPref;
