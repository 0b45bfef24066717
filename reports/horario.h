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

class QWidget;
class TMarcoSoluc;

// Which timetables a print takes: the first filter given decides.
struct FiltroHorarios
{
    bool SoloActual = false;
    QString Actual;           // the abbreviation shown in the solution window
    int Desde = 0, Hasta = 0; // a range of positions when both are 1 or more
    QString Lista;            // ",A,B," or empty
    QString Depart;           // teachers of one department, or empty

    // The framed list of a typed text: its items without the blanks
    // around them ("1A, 2B" gives ",1A,2B,"); empty when it names none.
    static QString ListaDe(const QString &texto);
    // Whether the timetable at 1-based `posicion` (abbreviation `abrev`, its
    // department `depart`) is printed; the department counts for teachers.
    bool Deja(int posicion, const QString &abrev, const QString &depart, bool profes) const;
};

// The teachers, groups or rooms of view kind `tipo` (see soluc.h) in the
// order solution window `m` lists them (its table of the kind, which takes
// the data-entry window's order), each once; the record "*" of undetermined
// teachers or rooms, which names none, is not among them. A range of
// timetables counts its positions in this order, in every print and copy
// of a view. In slot order without the window's table.
std::vector<int> RecursosEnOrden(TMarcoSoluc *m, int tipo);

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
