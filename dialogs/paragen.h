#pragma once
// "Parámetros generales": the shape of the week (days, hours, the breaks
// that cut a day into blocks), the default daily maximum and minimum of a
// new teacher's hours, and the options of the data set.
//
// OK checks the values first and stores them only once they are accepted:
// breaks not packed to the left end the dialog with 3, which asks its
// caller to show it again (the typed values stay in it); half hours
// switched off while the data still use them end it with 2, as does Cancel
// at the question before a week with fewer days or hours takes out the
// sessions that no longer fit; none of these changes the data set.
// Accepted, the values are stored, the model reshaped (Redimensiona) where
// the week changed, and the dialog ends with 1. Its callers
// show it while it ends with 3 (MuestraParaGen); the main window rebuilds
// the data set's windows after a 1.

#include "core/modelo.h"
#include "ui/formas.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TFormParaGen : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormParaGen(QWidget *owner = nullptr);
    ~TFormParaGen() override;

    QLabel *LDias, *LHoras, *LCortes, *LMaxHorasProf, *LMinDiasprof, *LExplicaCEH;
    QSpinBox *EdDias, *EdHoras, *EdCorte1, *EdCorte2, *EdCorte3, *EdCorte4, *EdCorte5, *EdCorte6, *EdMaxHoras,
        *EdMinHoras;
    QCheckBox *CBMediasHoras, *CBPrGrAs, *CBProfIndet, *CBConexFlex, *CBAulaIndet, *CBMacrosPref,
        *CBNoNuevosNomasgProfGrupAula;
    QPushButton *BOK, *BCancelar, *BEstructHor;

    // The controls from the model; once per dialog, so that a dialog shown
    // again keeps what was typed.
    void FormCreate();
    // Takes, checks and applies the values; ends the dialog with 1, 2 or 3.
    void BOKClick();
    // The structure editor; ends this dialog with 1 when one of its
    // operations ran, else leaves it open.
    void BEstructHorClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The boxes as wide as the widest caption, so that they line up.
    void IgualaCasillas();
    QSpinBox *Spin(const char *nombre, int desde, int hasta);
};

// The dialog while it exists; null otherwise.
extern TFormParaGen *FormParaGen;

// Shows the dialog modally over `owner` (translated and centred), again
// while it ends with 3; its last result.
int MuestraParaGen(QWidget *owner);

// Reshapes the model from NDias x NHoras to `dias` x `horas` (1..7, 1..20;
// any other pair changes nothing): every slot (day, half-slot) that the new
// week still has keeps its content in the availability grids of the groups,
// teachers, rooms and subject entries and in the occupancy grids, the new
// slots are free; session starts and free texts are moved likewise, those
// left outside the new week unplaced. NDias and NHoras are the caller's to
// set afterwards. The caller has taken out the sessions that would not fit.
void Redimensiona(int dias, int horas);

// Whether a placed session occupies a slot outside a week of `dias` x
// `horas` (its start or its end beyond the new hours).
bool SesionFueraDeSemana(const SesionRec &s, int dias, int horas);

// The six timetable views show hours 1 to NHoras.
void HorasVistasCompletas();
