#include "app/mainform.h"

#include "app/aplicacion.h"

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromUtf8(kTituloAplicacion));
    resize(1024, 700);
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
}
