#pragma once
// The exchange dialog of the solution windows: on "Días y horas" two bands of
// the week (a cell, an hour on every day, a whole day; 0 for the whole band)
// and the teachers, groups and rooms whose sessions move; on "Profesores"
// two subject entries (subject, group, teacher) whose teachers are swapped.
// It only gathers the values: OK of the first page ends it with 1, OK of the
// second with 6, Cancelar with 2; the solution window reads its controls.

#include "core/modelo.h"
#include "ui/formas.h"

class ComboBusqueda;
class ControlPaginas;
class Pagina;
class QLabel;
class QPushButton;
class QSpinBox;

class TFormIntercambiar : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormIntercambiar(QWidget *propietario);
    ~TFormIntercambiar() override;

    // Set by the caller before it shows the dialog: the resource array of
    // the timetable shown and its resource, whose abbreviation the pattern
    // of its kind starts with.
    const ProfRec *RecursosVista = nullptr;
    int RecursoActual = 0;

    ControlPaginas *PageControl;
    Pagina *TabDiasHoras, *TabTextoLibre;
    QLabel *LDia1, *LHora1, *Lcon, *LDia2, *LHora2, *LTexto, *LPara, *LProf1, *LGrupo1, *LAula1;
    QSpinBox *EdDia1, *EdHora1, *EdDia2, *EdHora2;
    ComboBusqueda *wwDBLookupComboDlgProfes, *wwDBLookupComboDlgGrupos, *wwDBLookupComboDlgAulas;
    QPushButton *BOKdh, *BCancelardh;
    QLabel *LAsignatura1, *LGrupoAsig1, *LDeProf1, *LConProf, *LAsignatura2, *LGrupoAsig2, *LDeProf2;
    ComboBusqueda *wwDBLookupComboDlgNomAsg1, *wwDBLookupComboDlgGrupos1, *wwDBLookupComboDlgProfes1;
    ComboBusqueda *wwDBLookupComboDlgNomAsg2, *wwDBLookupComboDlgGrupos2, *wwDBLookupComboDlgProfes2;
    QPushButton *BOKProfes, *BCancelarProfes;

    void FormActivate();
    void TabDiasHorasEnter();
    void TabTextoLibreEnter();
    // The captions of the lookup lists from the language file.
    void TraduceListas();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // OK of each tab takes only an exchange the solution window can make;
    // another is told and the dialog stays, with what was chosen, to be
    // corrected.
    void BOKdhClick();
    void BOKProfesClick();
    bool activado_ = false;
};

// The dialog while it is shown; null otherwise.
extern TFormIntercambiar *FormIntercambiar;
