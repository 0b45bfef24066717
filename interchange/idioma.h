#pragma once
// "Cambio de textos en impresión de horarios": the words printed timetables
// and the timetable views put around the cells. The four titles and the
// seven day names belong to the language and are written to section
// "Otros" of the language file on OK; the texts of the 40 half-hour periods
// (number, text, start time, length in minutes) and the 7 x 40 cell labels
// are edited in memory as they are typed and reach the configuration files
// when they are next written. The dialog has no Cancel: Escape and the
// close box cancel it, and what was typed is then taken back; texts
// accepted with OK while a data set is open are kept by its next save, and
// leaving the data set asks first.

#include "core/config.h"
#include "ui/formas.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormCambioIdioma : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormCambioIdioma(QWidget *owner = nullptr);
    ~TFormCambioIdioma() override;

    QLabel *LHorario, *LProfesor, *LGrupo, *LAula;
    QLineEdit *EdHorario, *EdProf, *EdGrup, *EdAula;
    QLabel *LDIAS, *LHORAS, *LDuracion, *LTexto, *Linicio;
    // The day names (row r: day r), the periods of the day (row r: period
    // r), and the cell labels (row r: period r, column 1 to 7: the days).
    QTableWidget *OvcTableDias, *OvcTableHoras, *OvcTableDiasHoras;
    // Over the day columns of OvcTableDiasHoras: the day names in force.
    QLabel *LLunes, *LMartes, *LMiercoles, *LJueves, *LViernes, *LSabado, *LDomingo;
    QPushButton *BOK;

    // The day names of NombresDias over the day columns.
    void MuestraDias();
    // The titles and the day names into their globals and into section
    // "Otros" of the language file; the dialog closes with OK. A title or a
    // cell that holds a letter the files cannot keep, or a title or a day
    // name left empty, is told and the dialog stays with it.
    void BOKClick();

    // Cancelled: the texts in memory as they were when it opened.
    void done(int resultado) override;

private:
    void FormCreate();
    void LlenaTablas();
    void CeldaEditada(QTableWidget *tabla, int fila, int columna);
    bool llenando_ = false;

    // What the dialog edits in place, as it was when it opened.
    struct Textos
    {
        char titulos[4][21];
        QString dias[7];
        HoraRec horas[40];
        char etiquetas[7][40][21];
    };
    static Textos TextosActuales();
    static void PonTextos(const Textos &t);
    static bool Iguales(const Textos &a, const Textos &b);
    Textos iniciales_{};
};

// The dialog while it exists; null otherwise.
extern TFormCambioIdioma *FormCambioIdioma;

// The dialog over `owner`, translated, shown modally and freed. Its result.
int MuestraCambioTextosImpresion(QWidget *owner);
