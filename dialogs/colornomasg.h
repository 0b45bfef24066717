#pragma once
// The subject-colour panel, docked in the main window's side panel.
//
// Not built yet: comes with the data-entry dialogs; until then it is never made.

#include <QWidget>

class TFormColorNomAsg : public QWidget
{
public:
    using QWidget::QWidget;
};

extern TFormColorNomAsg *FormColorNomAsg;
