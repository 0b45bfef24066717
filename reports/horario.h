#pragma once
// The print of one timetable after another: for each teacher, group or
// room (in the order the solution window lists them), a page header laid
// out by the view's header layout, the day headings, one row per hour with
// the printed cells of celdaimpresa.h, and on request the timetable's comment and the list of its subjects.
//
//   ImprimeHorario(ventana);   // the options dialog, the report, the preview
//
// The report is computed from the choice of timetables first (tests read
// its pages), then previewed.

#include "core/config.h"
#include "core/modelo.h"
#include "reports/informe.h"
#include "reports/paginahorario.h"

#include <functional>
#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

class QLineEdit;
class QWidget;
class TMarcoSoluc;

// Which timetables a print or a copy takes: in a print the first filter
// given decides; in a copy (Todos) every filter given must let it through.
struct FiltroHorarios
{
    bool SoloActual = false;
    QString Actual;           // the abbreviation shown in the solution window
    int Desde = 0, Hasta = 0; // a range of positions when both are 1 or more
    QString Lista;            // ",A,B," or empty
    QString Depart;           // teachers of one department, or empty
    bool Todos = false;

    // The framed list of a typed text: its items without the blanks
    // around them ("1A, 2B" gives ",1A,2B,"); empty when it names none.
    static QString ListaDe(const QString &texto);
    // Whether the timetable at 1-based `posicion` (abbreviation `abrev`, its
    // department `depart`) is printed; the department counts for teachers.
    bool Deja(int posicion, const QString &abrev, const QString &depart, bool profes) const;
};

// The teachers, groups or rooms of view kind `tipo` (see soluc.h) in the
// order the data-entry window lists them (its table of the kind; else the
// table of solution window `m`, which takes that order), each once; the
// record "*" of undetermined teachers or rooms, which names none, is not
// among them. A range of timetables counts its positions in this order, in
// every print and copy of a view. In slot order without either table.
std::vector<int> RecursosEnOrden(TMarcoSoluc *m, int tipo);

// The range typed in the two fields of a choice of timetables ("Desde
// horario nº", "hasta horario nº"): both empty give no range (0 and 0);
// otherwise both must be whole numbers from 1, the first not above the
// second. When they are not, Error tells the user what is wrong and Campo
// is the field to mend (0 the first, 1 the second).
struct RangoHorarios
{
    int Desde = 0, Hasta = 0;
    QString Error;
    int Campo = -1;
};
RangoHorarios LeeRangoHorarios(const QString &desde, const QString &hasta);

// The abbreviation of the timetable that solution window `m` shows in view
// kind `tipo` (its navigator's record of the kind); empty when none.
QString AbrevActual(TMarcoSoluc *m, int tipo);

// The timetables of view kind `tipo` that a filter lets through, in the
// order of the view (RecursosEnOrden).
std::vector<int> HorariosElegidos(TMarcoSoluc *m, int tipo, const FiltroHorarios &f);

// Why a filter lets no timetable of view kind `tipo` through, for the user:
// the filter that names none (in a copy the first given that names none
// alone, else all of them together).
QString MotivoSinHorarios(TMarcoSoluc *m, int tipo, const FiltroHorarios &f);

// The check of an options dialog's choice of timetables at its OK: the
// range read from `desde` and `hasta` into `f`, and `f` naming at least one
// timetable of the view. False, after telling the user what is wrong (the
// focus on the field to mend), otherwise: nothing is printed or copied.
// Without a window (`m` null) only the range is checked.
bool CompruebaEleccion(QLineEdit *desde, QLineEdit *hasta, TMarcoSoluc *m, int tipo, FiltroHorarios &f);

// A teacher, group or room as the print shows it.
struct RegistroHorario
{
    int X = -1; // its slot
    QString Abrev, Nombre, Depart, Tncg, Tutor;
};

class TFormHorario
{
public:
    // kind 1 teachers, 2 groups, 3 rooms; `conf` the view's layout record.
    TFormHorario(ConfCelda &conf, int tipo);

    Informe QR;
    ConfCelda &Conf;
    const int Tipo;
    const ProfRec *Tabla;
    // The timetables that may print, in the order of the view's positions.
    std::vector<RegistroHorario> Registros;
    FiltroHorarios Filtro;

    // The view's teachers, groups or rooms in their order (RecursosEnOrden
    // over the solution window in front).
    void LeeRegistros();
    // Lays the page out (paper from the record, metrics, widths) and builds
    // the pages of every timetable the filter lets through.
    void PreparaPagina();
    void Construye();

    // The rows of the subject list of entity x: subject, its name, group,
    // teacher.
    std::vector<QStringList> ListaAsignaturas(int x) const;

    // The scale of the timetable: below 1 when its days do not fit the
    // column's width at their size.
    double Escala = 1;
    // Metrics in report pixels (the timetable's scaled).
    double AltoLineaListado = 0, AnchoCaracter = 0, AltoLineaHora = 0, AltoDia = 0;
    double AltoFila = 0, AnchoDia = 0, AnchoUtil = 0, AnchoHoras = 0;
    int PrimeraHora = 1, UltimaHora = 0;

private:
    // The bands of a timetable, laid by Construye.
    BandaInforme Cabecera(const RegistroHorario &r, int x, int numero);
    BandaInforme FilaHora(int x, int periodo, bool primera);
    BandaInforme FilaComentario(int x);
    QFont Fuente(int i) const;
};

// The print over the solution view in front when its kind lies within
// [desde, hasta] (see soluc.h): the options dialog, then `imprime` with the
// view's kind, its layout record and the filter chosen; the layout's colour
// option is put back after the print. Nothing when no such view is in front
// or the dialog is cancelled.
void ImprimeVistaAlFrente(
    QWidget *duena, int desde, int hasta,
    const std::function<void(int tipo, ConfCelda &conf, FiltroHorarios &filtro)> &imprime);

// The print command of the one-timetable views: the options dialog, then
// the report of the view's timetables in a modal preview. The view's colour
// option is put back afterwards (colour and draft hold for one print).
void ImprimeHorario(QWidget *duena);
