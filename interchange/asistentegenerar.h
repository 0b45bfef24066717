#pragma once
// The generation wizard "Asistente para generar horarios": step 1 chooses
// what the generator is to do (every session, the unplaced ones, one
// session, or moves), each choice showing how many sessions it concerns and
// disabled when it concerns none; step 2 chooses how hard it tries (four
// presets of search power and weights) and whether the changes are shown;
// "Siguiente" on step 2 starts the generation in the chosen mode, whose
// dialog takes the presets (dialogs/generar.h), and closes the wizard.
//
// Tag, set by the caller: 1 from the generic command, 2 to place the
// current session, 3 to move it (the choice made at first).

#include "interchange/asistente.h"

#include <QString>

class QCheckBox;
class QRadioButton;

class TFormAsistenteGenerar : public Asistente
{
    Q_OBJECT
public:
    explicit TFormAsistenteGenerar(QWidget *owner = nullptr);
    ~TFormAsistenteGenerar() override;

    QWidget *Draw3D1, *Draw3D2;
    QLabel *LTexto1, *LTexto2;
    QRadioButton *RBPonerTodas, *RBPonerNoColocadas, *RBPonerEditada, *RBPonerActual, *RBMoverNoCondic,
        *RBMoverMarcadas, *RBMoverEditada, *RBMoverActual;
    QRadioButton *RBPrueba, *RBMedia1, *RBMedia2, *RBAlta;
    QCheckBox *CBMostrarCambios;

    // Each activation starts at step 1 with the caller's choice.
    void FormActivate();
    void MuestraPaso() override;
    // The mode the step 1 choice starts ("PonerTodas"...).
    QString Modo() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The captions as made, before any count or label was added to them.
    QString captions_[8];
    // Runs the generation: the choices handed to the dialog, the wizard out
    // of the way meanwhile.
    void Genera();
};

extern TFormAsistenteGenerar *FormAsistenteGenerar;

// The command: the wizard over the main window with its Tag (1, 2 or 3),
// the main window's DesdeAsistente set while it is shown.
void AsistenteGenerar(int tag);
