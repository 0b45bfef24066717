#pragma once
// "Añadir aulas": rooms added in blocks (anadirbloque.h); each block row
// takes the building and the maximum of pupils the scheme gives.

#include "dialogs/anadirbloque.h"

class TFormAnadirAulas : public FormaAnadirBloque
{
    Q_OBJECT
public:
    explicit TFormAnadirAulas(QWidget *owner = nullptr);
    ~TFormAnadirAulas() override;

    QLabel *LNumAulas, *LEdificio, *LMaxAlumAula, *LAbrevAula, *LNombreAula;
    QLineEdit *EdEdificio;
    QSpinBox *EdMaxAlumAula;
    RejillaDatos *DBGridAulas;

    // The grid's column titles from the language file.
    void Traduce();

protected:
    void ValoresBloque(plat::Tabla &t) override;
};

// The dialog while it exists; null otherwise.
extern TFormAnadirAulas *FormAnadirAulas;
