#pragma once
// The copy of timetables to the clipboard, as text that a word processor
// turns into a table: cells separated by tabs, lines ended by a line feed
// alone. The one-timetable views copy one block per teacher, group or room
// (framed by the marks "ZINICIO" and "ZFIN" for a macro that finds each
// one); the all-rows views one table with a group of lines per resource.
// Resources come in the order of the data-entry window's table; each cell
// is filled from the view's cell layout (the element codes of the cell
// layout dialog). Beside the text the clipboard gets the same lines as an
// HTML table, which the word processors of this desktop paste as a table.
//
// The solution tool bar's copy button runs CopiaClip or CopiaClipTodos by
// the view of the solution window in front.

#include "core/config.h"
#include "ui/formas.h"

#include <QString>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMarcoSoluc;

// The options of a copy.
struct OpcionesClip
{
    bool soloActual = false;
    int desde = 0, hasta = 0; // positions from 1; a range only when both are 1 or more
    QString abreviaturas;     // ",A,B," or empty
    QString departamento;     // teachers of this department only; empty: all
    bool marcas = true, ident = false, dias = false, horas = false;
};

// The options dialog of a copy.
class TFormSelecClip : public FormaModal
{
    Q_OBJECT
public:
    // `tipoVista` 1 to 6 completes the caption and shows the department in
    // the teacher views.
    TFormSelecClip(QWidget *propietario, int tipoVista);
    ~TFormSelecClip() override;

    QCheckBox *CBHorActual, *CBMarcas, *CBIdent, *CBDias, *CBHoras;
    QLabel *LDesde, *Lhasta, *LAbrev, *LDepart, *LTexto;
    QLineEdit *EdDesde, *EdHasta, *EdAbrevHorarios;
    QComboBox *EdDepart;
    QPushButton *BOK, *BCancelar;

    // The solution window copying: given, OK refuses a choice that names
    // none of its view's timetables.
    TMarcoSoluc *Marco = nullptr;

    void CBMarcasClick();
    // False, after telling why, when the range of timetables is wrong or
    // the choice names no timetable (see Marco).
    bool BOKClick();
    // The options as the dialog holds them (a wrong range as none).
    OpcionesClip Opciones() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    int tipoVista_;
};

extern TFormSelecClip *FormSelecClip;

// The text of line `linea` (from 0) of a half (0 first, 1 second) of the cell
// of day `dia` (from 0) and hour `hora` (from 1) for resource `recurso` of
// the view `tipoVista`, from session `sesion` of the day grid's rows
// `filas` (the sessions at that half-hour, -1 none): appended to `salida`,
// each element padded to its width (never cut) and followed by `sep`, the last
// separator replaced by `fin`. 1 with the text; -1 when no session of the
// rows concerns the resource on that line; -2 when nothing is written on
// that line (no session, or a line after the first of a teacher view that
// gathers its groups on one line).
int TextoCeldaClip(const ConfCeldaRec &L, int tipoVista, const std::int32_t *filas, int nFilas,
                   std::string &salida, char fin, char sep, int linea, int hora, int dia, int recurso,
                   int mitad);

// The teachers, groups or rooms a copy of window m's view takes, in the
// order of the view: those every filter given lets through (none in a
// one-timetable view that shows no timetable).
std::vector<int> RecursosCopia(TMarcoSoluc &m, const OpcionesClip &o);

// The text a copy of window m's view puts in the clipboard (Windows-1252
// bytes), for the options given; empty when the view copies nothing.
std::string TextoCopiaClip(TMarcoSoluc &m, const OpcionesClip &o);
// The same lines as an HTML table.
QString HtmlCopiaClip(const std::string &texto);

// The copy button: the options asked, the text built and handed to the
// clipboard (one-timetable views, all-rows views).
void CopiaClip(TMarcoSoluc &m);
void CopiaClipTodos(TMarcoSoluc &m);
