#pragma once
// The paper dialog of the list reports: A4 or A3, portrait or landscape.
// It offers A4 portrait every time; the choice is not remembered.

#include "ui/formas.h"

class GrupoRadio;
class QPushButton;

class TFormConfImp : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormConfImp(QWidget *padre = nullptr);
    GrupoRadio *RGPapel, *RGOrienta;
    QPushButton *BOK, *BitBtn1;
};

// The dialog while it is shown; null otherwise.
extern TFormConfImp *FormConfImp;
