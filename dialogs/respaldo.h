#pragma once
// "Copia de seguridad": the name of the data file the autosave writes in the
// current folder (without folder or extension) and its interval in
// minutes. The dialog only shows and takes the two values; the main window
// fills it from the settings and stores them back on OK (EditaRespaldo).

#include "ui/formas.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFormRespaldo : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormRespaldo(QWidget *owner = nullptr);
    ~TFormRespaldo() override;

    QLabel *LNomberArchivo, *LIntervalo;
    QLineEdit *EdArchivo;
    QSpinBox *SpinIntervalo;
    QPushButton *BOK, *BCancelar;

private:
    // OK takes only a plain file name whose copy the autosave can write in
    // the current folder and the configuration files keep as it is: not
    // empty, not too long for them or for the folder, without letters they
    // cannot hold, and not that of a file the autosave would not replace (a
    // data file that is no autosave copy, a link, a folder...); another is
    // refused with the reason and the dialog stays.
    void BOKClick();
};

// The dialog while it exists; null otherwise.
extern TFormRespaldo *FormRespaldo;

// The dialog over `owner` filled from MinutosRespaldo and NombreRespaldo;
// on OK both take its values. The dialog's result.
int EditaRespaldo(QWidget *owner);
