#pragma once
// "Modificar la estructura del horario": one hour or one day inserted into
// the week or deleted from it while the solution is kept. The grids of the
// groups, teachers, rooms and subject entries, their preference codes, the
// breaks and every placed session and free text move with the days and
// hours they were on; what stood on a deleted hour or day is taken out (a
// session with its whole ring); then the placement is carried over to the
// data again (Regenera). Only the general parameters open it; each of its
// four buttons does one operation and closes it with OK, but for an
// insertion into a week that has the most hours (days) it can have, which
// is said and leaves the dialog open.

#include "ui/formas.h"

struct TextoDef;
class QComboBox;
class QLabel;
class QPushButton;

// The operations, `i` counted from 0: a new hour (day) before hour (day)
// i, i = NHoras (NDias) appending one; hour (day) i deleted. False, and
// nothing changed, when the week would go beyond 20 hours or 7 days, below
// one hour or one day, or `i` names no hour (day) of it.
bool InsertaHora(int i);
bool EliminaHora(int i);
bool InsertaDia(int i);
bool EliminaDia(int i);

class TFormModifEstructHorario : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormModifEstructHorario(QWidget *owner = nullptr);

    QLabel *LTexto, *LHora, *LDia;
    QComboBox *CBHora, *CBDia;
    QPushButton *BInsertarHora, *BEliminarHora, *BInsertarDia, *BEliminarDia, *BCancelar;

    void BInsertarHoraClick();
    void BEliminarHoraClick();
    void BInsertarDiaClick();
    void BEliminarDiaClick();

private:
    // The operation on the item chosen in the list, then the dialog closes
    // with OK whatever it did.
    void Opera(QComboBox *lista, bool (*operacion)(int));
    // Whether a week of `n` hours (days) takes one more; a full one is said
    // with `lleno` and the dialog stays open.
    bool Cabe(int n, int maximo, const TextoDef &lleno);
};
