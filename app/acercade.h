#pragma once
// The about box: the product's name, what it is, its version, two pictures
// and an OK button.

#include "ui/formas.h"

class QLabel;
class QPushButton;

class TFormAcercade : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormAcercade(QWidget *padre = nullptr);

    QLabel *ImageLogo, *ImageHorario, *LProducto, *LDescripcion, *LVersion;
    QPushButton *BOK;
};
