#pragma once
#include <QMainWindow>

// The main window.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;
};

extern TMainForm *MainForm;
