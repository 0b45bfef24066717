#pragma once
// The find-session dialog: the user describes a session to look for by its
// subject, teacher, group and room (typed, or chosen from the lists of the
// data set) and its length; the session panel and the session editor search
// the stack with what it returns.

#include "ui/formas.h"

class ComboBusqueda;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormBuscarSesion : public FormaModal
{
public:
    explicit TFormBuscarSesion(QWidget *padre = nullptr);
    ~TFormBuscarSesion() override;

    QLabel *LBuscar, *LAsig, *LProf, *LGrup, *LAula, *LSesion, *LTipo;
    ComboBusqueda *wwDBLookupComboDlgNomAsg, *wwDBLookupComboDlgProfes, *wwDBLookupComboDlgGrupos,
        *wwDBLookupComboDlgAulas;
    QLineEdit *EdSesion;
    // "G" or "B"; what it holds is not part of the description.
    QComboBox *wwDBComboBoxTipo;
    QPushButton *BOK, *BCancelar;
};

// The window while it is shown; null otherwise.
extern TFormBuscarSesion *FormBuscarSesion;

// Shows the dialog (owned by `dueno`, translated, centred on the screen).
// On OK the subject, teacher, group and room texts (each its first 10
// characters) and the length text (its first 4), without blanks at either
// end, become those of SesionEscrita: 1. Otherwise nothing changes: 0.
int PreguntaSesionEscrita(QWidget *dueno);
