#pragma once
// The spin box of the dialogs (the InfoPower spin edit): a whole number of
// its range, stepped with the arrows or typed.
//
// A number typed is taken whole and checked when the typing ends, as the
// number cells of the grids are: a key the box dropped as it is typed (the
// 5 of 25 where the range ends at 20, a letter) would leave the rest to be
// taken as another number, and a number below the range would be put back
// without a word. So the box keeps what is typed; Enter on a text that is no
// number of its range refuses it with a message, the box keeping its focus
// and its text to be corrected; leaving the box keeps the text too, and the
// dialog's OK asks GirosAceptables before it reads the values.
//
//   auto *s = new Giro(this);
//   s->setRange(1, 20);
//   ...
//   void TFormX::BOKClick()
//   {
//       if (!GirosAceptables(this)) return;
//       ... s->value() ...

#include <QSpinBox>

class Giro : public QSpinBox
{
    Q_OBJECT
public:
    explicit Giro(QWidget *padre = nullptr);
    // The message that refuses the text typed (a letter, a number out of
    // the range, nothing at all); empty when it is a number of the range.
    QString Rechazo() const;
    // True when the text is a number of the range; else the refusal is told
    // and the box keeps the focus, its text chosen to be corrected.
    bool Aceptable();

protected:
    QValidator::State validate(QString &texto, int &posicion) const override;
    void fixup(QString &texto) const override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

// Every Giro of `raiz` (itself or under it) holds a number of its range;
// else the first that does not is told, given the focus and its text
// chosen, and false.
bool GirosAceptables(QWidget *raiz);

// Two numbers of a range whose first may not pass the second (a minimum and
// its maximum, the first and the last of a range): true when `desde` is not
// above `hasta`; else `rechazo` is told and `foco` (the box typed last, or
// the one to mend) is given the focus, its text chosen, so that nothing is
// taken until it is mended.
bool RangoAceptable(int desde, int hasta, const QString &rechazo, QWidget *foco);
