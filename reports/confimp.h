#pragma once
// The paper dialog of the list reports: A4 or A3, portrait or landscape.
// It offers A4 portrait every time; the choice is not remembered. Its
// caption ("Imprimir en ") ends with the sheet chosen, "A4 vertical".

#include "ui/formas.h"

class GrupoRadio;
class QPushButton;

class TFormConfImp : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormConfImp(QWidget *padre = nullptr);
    GrupoRadio *RGPapel = nullptr, *RGOrienta = nullptr;
    QPushButton *BOK, *BitBtn1;

protected:
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // The caption as the language file gives it, and the sheet after it.
    void PonTitulo();
    QString titulo_;
    bool poniendo_ = false;
};

// The dialog while it is shown; null otherwise.
extern TFormConfImp *FormConfImp;
