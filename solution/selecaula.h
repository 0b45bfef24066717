#pragma once
// The room picker: when a session that may take any of several rooms is put
// where its chosen room is missing or taken, the user picks one of the rooms
// available there, or lets the first available one be taken for this and
// the later sessions of the same move. The put test of the engine fills it
// and reads the answer through SelectorAula.

#include "engine/poner.h"
#include "ui/formas.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TFormSelecAula : public FormaModal
{
public:
    // Opens with "Cualquiera de las disponibles." checked unless the room of
    // the move is being picked one by one (CualquierAula 0).
    explicit TFormSelecAula(QWidget *padre = nullptr);
    ~TFormSelecAula() override;

    QLabel *labAulaActual, *labAulasDisp, *LCualquiera, *LEscriba, *LAula;
    QCheckBox *CBCualquiera;
    QComboBox *CBAula;
    QPushButton *BOK, *BCancelar;

    // The list of rooms and its labels show exactly while the box is clear.
    void CBCualquieraClick();
    // Fills the window from the question: the reasons, the candidates (the
    // first selected); without candidates only Cancelar remains.
    void Pregunta(const PreguntaAula &p);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

// The window while it is shown; null otherwise.
extern TFormSelecAula *FormSelecAula;

// The room question asked with the window, owned by the main window.
class SelectorAulaVentana final : public SelectorAula
{
public:
    RespuestaAula Elige(const PreguntaAula &p) override;
};
