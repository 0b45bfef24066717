#pragma once
// The session editor "Editar": one session with the subject entries of its
// connection, going from session to session by description, reassigning an
// unplaced session, splitting a multi-part one; or the free text of a
// timetable cell. The solution window opens it modally on its current cell
// and on the session of a report row; it is the dialog form of what the
// session information panel offers, and shares with it the reassignment,
// the splitting and the distribution grid (reasigna.h, rejillaconex.h).
//
// A free text is written into a record only by "OK", the cell's own record
// or, when the cell has none, one claimed then; opened from a report row the
// editor has no cell, and its "OK" is disabled.

#include "core/modelo.h"
#include "platform/dbf/tabla.h"
#include "ui/formas.h"

#include <array>

class ComboBusqueda;
class ControlPaginas;
class Pagina;
class QLabel;
class QPushButton;
class RejillaConex;
class RejillaDatos;
class TMarcoSoluc;

// Set while the editor loads: the entry grid's row changes are ignored.
extern int CargandoEditor;

class TFormEditarSesion1 : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormEditarSesion1(QWidget *propietario);
    ~TFormEditarSesion1() override;

    // The session edited and the result of the last search by description;
    // -1 none.
    int SesionEditada = -1;
    int SesionHallada = -1;
    // The timetable it was opened from, its teacher, group or room, and the
    // cell's day and half-slot within the day.
    const ProfRec *RecursosCelda = nullptr;
    int RecursoCelda = 0, DiaCelda = 0, FranjaCelda = 0;
    // Opened on a report row: there is no cell for a free text.
    bool DesdeInforme = false;

    ControlPaginas *PageControl;
    Pagina *TabSesion, *TabTextoLibre;
    QLabel *labNomAsg, *labProf, *labGrup, *labAula, *labSesion, *labTipo, *labdh, *labses, *labProfVar,
        *labAulaVar;
    ComboBusqueda *wwDBLookupComboDlgProfesLib, *wwDBLookupComboDlgGruposLib, *wwDBLookupComboDlgAulasLib;
    QLabel *LEntradas, *LDistribucion;
    RejillaDatos *DBGridAsig;
    RejillaConex *DGConex;
    QPushButton *BOtraSesion, *BLimpiar, *BBuscaSesion, *BCerrar, *BDisgregar, *BAyuda;
    std::array<ComboBusqueda *, 5> wwDBLookupComboDlgTexto;
    ComboBusqueda *wwDBLookupComboDlgProfesTexto, *wwDBLookupComboDlgGruposTexto,
        *wwDBLookupComboDlgAulasTexto;
    QPushButton *BOKTextos, *BCancelarTextos;

    // Loads the editor from Edicion: the session tab, the entry grid on the
    // rows of the session's entry, connection or flexible connection, the
    // distribution grid; or the free-text tab.
    void CargaSesion();
    void PresentaSesion();
    void PresentaTextoLibre();
    // The reassignment combos applied to SesionEditada while it is unplaced.
    void Reasigna();
    void TraduceEditor();

    void FormActivate();
    void BOtraSesionClick();
    void BLimpiarClick();
    void BOtraAsigClick();
    // BOtraAsigClick once the find dialog has filled SesionEscrita.
    void BuscaSesion();
    void BCerrarClick();
    void BDisgregarClick();
    // "OK" of the free-text tab: false, the dialog staying with what was
    // typed, when a line holds a text the data file cannot keep, when "Poner
    // en" names no teacher, group or room, or when no free text is left (the
    // user told).
    bool BOKTextosClick();
    void wwDBLookupComboDlgTextoExit(int k);
    void DataSourceAsigEditSesDataChange();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void CreaComponentes();
    QWidget *CreaPaginaSesion();
    QWidget *CreaPaginaTexto();

    plat::EnlaceFuncion enlaceAsig_;
    bool activado_ = false;
};

// The editor while it is open; null otherwise.
extern TFormEditarSesion1 *FormEditarSesion1;

// Opens the editor modally over window w with session `sesion` and free
// text `texto` as the current ones of Edicion, on the cell (dia, franja) of
// resource `recurso` of w's timetable, or on a report row (`desdeInforme`:
// no cell).
void AbreEditorSesion(TMarcoSoluc &w, int sesion, int texto, int recurso, int dia, int franja,
                      bool desdeInforme);
