#pragma once
// The timetable of one subject name: for every day and period, which
// teachers give that subject then, with their groups and rooms. The main
// window's "Horario por asignatura" opens the picker of the subject; its OK
// builds the table of the subject's placed sessions and previews the report
// over it, then the picker closes.
//
// The table is the dBase table horarioasig.dbf of the program folder, made
// again for every print and left there: a row per period of the day (every
// half hour with half hours, every hour otherwise) with its hour text and a
// memo field per day, one line per session that starts there; its
// production index N orders the periods. The report prints it read back.

#include "reports/informe.h"
#include "ui/formas.h"

#include <QString>
#include <vector>

class ComboBusqueda;
class QLabel;
class QPushButton;

struct FilaHorarioAsig
{
    int N = 0;    // half-hour period of the day
    QString Hora; // its TEXTOHOR
    // The entries of days 1 to 7, each one line ended by CR LF.
    QString Dia[7];
};

struct TablaHorarioAsig
{
    QString NombreAsignatura;
    int MaxEntradas = 0; // the most entries in one cell
    std::vector<FilaHorarioAsig> Filas;
};

// Writes the table of the subject name of that abbreviation (at most 11
// characters) and reads it back; false, and no table, when the text is
// empty or names no subject. Throws plat::ErrorTabla when the table cannot
// be written.
bool ConstruyeHorarioAsig(const QString &abrev, TablaHorarioAsig &t);

// The report over a table.
class TFormHorarioPorAsig
{
public:
    explicit TFormHorarioPorAsig(const TablaHorarioAsig &tabla);
    ~TFormHorarioPorAsig();
    Informe QR;
    // The preview, modal over `padre`.
    void Previsualiza(QWidget *padre);
};
extern TFormHorarioPorAsig *FormHorarioPorAsig;

class TFormSelecAsig : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormSelecAsig(QWidget *propietario);
    ~TFormSelecAsig() override;

    QLabel *LSelecAsig;
    ComboBusqueda *wwDBLookupComboDlgNomAsg;
    QPushButton *BOK, *BCancel;

    // The table built by the last OK.
    TablaHorarioAsig Tabla;
    QString NombreAsignatura;
    int MaxEntradas = 0;

    // Builds the table of the chosen subject and previews its report; the
    // picker then closes (as it does when nothing was chosen).
    void BOKClick();
};
extern TFormSelecAsig *FormSelecAsig;
