#pragma once
// The session information panel, docked in the main window's side panel by
// the solution windows: the session of the clicked cell (its subject,
// teacher, group, room, connection, day and hour, length, the reassignment
// combos and the distribution grid of its entry or connection), a free text
// of the cell with its five lines and its teacher, group or room, and at the
// foot the stored session or free text, the one that the next paste places.
//
// The panel never refreshes piecemeal: every command changes the edit state
// (Edicion) or the model and then reloads the whole panel through
// MuestraSesionActual. Edicion holds the current (stored) session and free
// text and the panel's session and free text, -1 none.
//
// A free text is edited in the panel's own copy (TextoEditado); a record of
// the free-text array is claimed only when "Poner" places the text, so that
// a text being written never holds a record that could be handed out again.
//
// The class is spread over files by topic: infosesion.cpp (the panel, its
// loading and the session tab), infosesion_texto.cpp (the free-text tab),
// reasigna.cpp (reassignment, splitting, free rooms) and rejillaconex.cpp
// (the distribution grid).

#include "core/modelo.h"

#include <array>
#include <QWidget>

class ComboBusqueda;
class ControlPaginas;
class Pagina;
class QLabel;
class QPushButton;
class RejillaConex;
class TMarcoSoluc;
struct TextosReasigna;

class TFormInfoSesion : public QWidget
{
    Q_OBJECT
public:
    // Made once, with the main window as owner; the solution window docks it.
    explicit TFormInfoSesion(QWidget *propietario);
    ~TFormInfoSesion() override;

    // The session shown in the session tab; -1 none.
    int SesionMostrada = -1;
    // The timetable the user clicked in (ListaProf, ListaGrup or ListaAula),
    // its teacher, group or room, and the cell's day and half-slot within
    // the day; the solution window sets them.
    const ProfRec *RecursosCelda = nullptr;
    int RecursoCelda = 0, DiaCelda = 0, FranjaCelda = 0;

    // The free text being written in the tab: the panel free text's lines
    // when it has one, otherwise a new text not yet placed.
    TextoLibreRec TextoEditado;

    // ---- Components ----------------------------------------------------

    // The summary of the current timetable (the solution window writes it).
    QLabel *labHoras;
    ControlPaginas *PageControl;
    Pagina *TabSesion, *TabTextoLibre;
    QLabel *labNomAsg, *labProf, *labGrup, *labAula, *labProfVar, *labAulaVar, *labConex, *labConexFlex,
        *labses, *labdh;
    ComboBusqueda *wwDBLookupComboDlgProfesLib, *wwDBLookupComboDlgGruposLib, *wwDBLookupComboDlgAulasLib;
    QPushButton *BCopiar, *BQuitar, *BPoner, *BLimpiar, *BBuscaSesion, *BDisgregar;
    QLabel *LDistribucion;
    RejillaConex *DGConex;
    std::array<ComboBusqueda *, 5> DBLookupComboDlgTexto;
    ComboBusqueda *wwDBLookupComboDlgProfesTexto, *wwDBLookupComboDlgGruposTexto,
        *wwDBLookupComboDlgAulasTexto;
    QPushButton *BCopiarTexto, *BQuitarTexto, *BPonerTexto, *BLimpiarTexto;
    QLabel *LTitSesEditada, *LSesEditada;
    QPushButton *BEditar;

    // ---- Operations ------------------------------------------------------

    // The texts translation does not reach: the lists' captions, the hints.
    void TraduceInfo();
    // Loads both tabs and the distribution grid from Edicion.
    void MuestraSesionActual();
    // Splits session s (SesionMostrada is s); see DisgregaSesion of reasigna.h.
    void DisgregaSesion(int s);
    // Applies the reassignment combos to SesionMostrada: an unplaced session
    // takes them at once; a placed one is put again where it stands, through
    // the diagnosis of a move (refused: as it was).
    void Reasigna();
    // Whether the combos hold a reassignment typed for the session they
    // were loaded for and not applied yet.
    bool ReasignacionPendiente() const;
    // After the session stack was rebuilt (a reorganisation), the panel
    // follows its session: loaded again, with the reassignment typed for it
    // and not applied yet; when the new stack no longer holds it, that
    // reassignment is dropped and the user told. Every command of the panel
    // does this first; the solution windows as they reorganise.
    void SigueSesiones();
    // Fills the session tab, the free-text tab.
    void PresentaSesion();
    void PresentaTextoLibre();
    // The line boxes into the panel's text, and new lines into textocel.dbf.
    void GuardaLineasTexto();
    // Looks for the session SesionEscrita describes (as the find dialog
    // leaves it) from SesionMostrada on and shows it; nothing when its four
    // names are empty.
    void BuscaSesion();

    // ---- Handlers --------------------------------------------------------

    void TabSesionEnter();
    void TabTextoLibreEnter();
    void BLimpiarClick();
    void BBuscaSesionClick();
    void BDisgregarClick();
    void BCopiarClick();
    void BQuitarClick();
    void BPonerClick();
    void BEditarClick();
    void wwDBLookupComboDlgLibChange();
    void wwDBLookupComboDlgAulasLibEnter();
    void DGConexSelectCell(int columna, int fila);
    void DGConexDblClick();
    void DBLookupComboDlgTextoExit(int k);
    void DBLookupComboDlgTextoDropDown(int k);
    void BCopiarTextoClick();
    void BQuitarTextoClick();
    void BPonerTextoClick();
    void BLimpiarTextoClick();

private:
    void CreaComponentes();
    QWidget *CreaPaginaSesion();
    QWidget *CreaPaginaTexto();
    // The active solution window's current cell: day, half-slot, resource.
    bool Celda(int &d, int &s, int &x) const;
    // Whether the solution window in front shows a timetable.
    bool EnHorario() const;
    // The buffer loaded from record k (-1: emptied for a new text).
    void CargaTextoEditado(int k);
    void HabilitaPonerTexto();
    // The combos as the panel reads them against its labels.
    TextosReasigna TextosCombos() const;
    // Placed session s taken out, reassigned from the combos and put again
    // at its start through PonEnCelda; refused, everything as it was. The
    // answer of PonEnCelda.
    int ReponeReasignada(int s, const ProfRec *tabla, int x);
    // The user is told that the reassignment typed for the session the
    // combos show is dropped, before the panel loads anything else.
    void AvisaReasignacionPendiente();

    // The record TextoEditado was loaded from (-1: a new text) and that
    // record as it was then.
    int textoDe_ = -1;
    TextoLibreRec textoOriginal_{};
    // Loading: the combos' and tabs' handlers do nothing meanwhile.
    int cargando_ = 0;
    // The session whose reassignment the combos were loaded with; -1 none.
    int reasignaDe_ = -1;
    // The combos' texts as loaded, and the solution epoch the panel's
    // session indices belong to.
    std::array<QString, 3> cargados_;
    std::uint32_t epoca_ = 0;
    std::array<QString, 3> TextosEscritos() const;
};

extern TFormInfoSesion *FormInfoSesion;

// The panel, made docked and hidden on first use (the day and hour structure
// editor needs it to split sessions too).
TFormInfoSesion *CreaFormInfoSesion();

// The cell the user works on, as the solution window tells the panel: its
// timetable, resource, day and half-slot (the panel made when `crea`).
void PonCeldaInfoSesion(const ProfRec *tabla, int recurso, int dia, int franja, bool crea);
