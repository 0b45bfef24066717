#pragma once
// "Preferencias": the time conditions of the row the user is on in the
// data-entry window, side by side in four parts: the subject entry, its
// teacher, its group and its room. Each part shows its availability grid
// (one code per half-hour slot) with its preference conditions laid over it,
// and its preference text. It is the one place where slot codes are typed.
//
// The data-entry window fills the buffers below for the row in front
// (TMarcoDatos::PreparaPref) and calls MuestraPreferencias. Edits go straight
// into the model's records: a committed cell writes the part's grid, a
// preference text left writes the part's ten preference codes. The working
// tables receive them when they are next written from memory.
//
// Typing in a cell: a code letter stores that code and moves to the next
// cell (to the first column of the next hour after the last day); Space
// cycles the code in place through ". p x z a d o" (and "1" to "9" on the
// room grid, the sessions the room holds at once); any other key stores
// ".". A slot that a preference condition covers keeps the condition's code.
// Without half hours only the first half of each hour is shown, and a code
// typed there is stored in both halves.
//
// The window is docked in the main window's side panel, created on first
// use with the main window as owner and freed with the data set's windows.

#include "core/modelo.h"
#include "ui/foco.h"

#include <QString>
#include <QWidget>

class Memo;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class TablaVirtual;
class QGridLayout;

class TFormPref : public QWidget, public ContenedorFoco
{
    Q_OBJECT
public:
    explicit TFormPref(QWidget *owner = nullptr);
    ~TFormPref() override;

    // ------------------------------------------------------------------
    // Buffers, one per part; a grid buffer holds kCeldasCuadro codes indexed
    // by IndiceCelda, of which the first NDias x NHoras x 2 are in use.

    // The subject abbreviation of the entry shown and the abbreviations of
    // the teacher, group and room shown; empty: that part is not shown. The
    // undetermined teacher or room ("*") shows no part.
    char AbrevAsig[11] = {}, AbrevProf[11] = {}, AbrevGrup[11] = {}, AbrevAula[11] = {};
    // The entry shown, or none.
    AsigRec *AsigActual = nullptr;
    // The parts' own grids, which a committed cell writes back to the record.
    char CuadAsig[kCeldasCuadro], CuadProf[kCeldasCuadro], CuadGrup[kCeldasCuadro], CuadAula[kCeldasCuadro];
    // The preference codes of each part expanded into a grid ("." where none applies).
    char PrefAsig[kCeldasCuadro], PrefProf[kCeldasCuadro], PrefGrup[kCeldasCuadro], PrefAula[kCeldasCuadro];
    // What each grid shows: the entry's effective grid (its own and its
    // teacher's, group's and room's merged), the others' grids under their
    // preference codes.
    char VistaAsig[kCeldasCuadro], VistaProf[kCeldasCuadro], VistaGrup[kCeldasCuadro],
        VistaAula[kCeldasCuadro];
    // The codes typed into the entry's grid (it shows a merged grid).
    char EdicionAsig[kCeldasCuadro];
    // The preference texts (at most 80 characters used).
    char TextoPrefAsig[100] = {}, TextoPrefProf[100] = {}, TextoPrefGrup[100] = {}, TextoPrefAula[100] = {};
    // What Copy and Cut keep for Paste.
    char PatronCuad[kCeldasCuadro];
    char PatronTexto[100] = {};
    // 1 once the last showing showed a part.
    int HayPatron = 0;
    // The part whose grid or text has the focus: 's' entry, 'p' teacher,
    // 'g' group, 'a' room; 0 none.
    char TipoRejilla = 0;

    // ------------------------------------------------------------------
    // Components

    QWidget *fcButtonGroup1;
    QPushButton *BCortar, *BCopiar, *BPegar, *BAsistente;
    // The legend of the codes' colours: 82 pixels show "." to "o", 186 also
    // the room digits.
    QLabel *ImagePref;
    QScrollArea *ScrollBox1;
    QFrame *Draw3DAsig2, *Draw3DProf2, *Draw3DGrup2, *Draw3DAula2;
    QLabel *LAsig, *LProf, *LGrup, *LAula;
    QLabel *stRecuento, *stRecuentoProf, *stRecuentoGrup, *stRecuentoAula;
    Memo *EditPref, *EditPrefProf, *EditPrefGrup, *EditPrefAula;
    // Row 0 the days' halves, column 0 the hours; columns 1 to 2 x NDias
    // two per day. Without half hours the second halves are not shown.
    TablaVirtual *gridPref, *gridPrefProf, *gridPrefGrup, *gridPrefAula;

    // ------------------------------------------------------------------

    // Every buffer empty: no entry, empty abbreviations and texts, "." grids,
    // no part in focus (what the data-entry window starts from).
    void VaciaBuffers();
    // A part loaded from the model, as the data-entry window loads them: the
    // teacher ('p'), group ('g') or room ('a') of an abbreviation, when it
    // names one record (its abbreviation, its codes as text, its grid); the
    // part stays empty otherwise. False then.
    bool CargaParte(char tipo, const char *abrev);
    // The entry part from an entry record and its subject abbreviation.
    void CargaEntrada(AsigRec *entrada);
    // Shows the parts the buffers hold.
    void MuestraPreferencias();
    // The title and count line ("Tot/Real/Disp", hours) of every part shown.
    void Recuenta();
    // The grids laid out for the days and hours in use.
    void AjustaRejillas();

    void FormActivate();
    void FormDeactivate();
    // The handlers the four grids and boxes share.
    void gridPrefEnter(TablaVirtual *grid);
    void gridPrefExit();
    void gridPrefActiveCellChanged(TablaVirtual *grid);
    // A cell's code committed to its part (row and column as the full grid
    // counts them: hours from 1, columns 1 to 14).
    void gridPrefDoneEdit(TablaVirtual *grid, int fila, int columna);
    void OvcTCFieldKeyPress(TablaVirtual *grid, QChar &tecla);
    void EditPrefEnter(Memo *edit);
    // The text of the part in focus committed to its record.
    void EditPrefExit();
    // Whatever is typed into a box and not committed yet (the focus still in
    // it) committed to its record, as leaving the box commits it: the data
    // set's roads that write or drop it run this first.
    void ConfirmaTextos();
    bool TextoPendiente() const;
    void BCortarClick();
    void BCopiarClick();
    void BPegarClick();
    void BAsistenteClick();

    // The full grid's column (1 to 14) of a grid's column as shown, and back
    // (-1 when not shown).
    int ColumnaLogica(int columnaMostrada) const;
    int ColumnaMostrada(int columnaLogica) const;
    // The active cell of a grid as the full grid counts it.
    int ColumnaActiva(const TablaVirtual *grid) const;
    void PonCeldaActiva(TablaVirtual *grid, int fila, int columnaLogica);
    // The code a grid shows at a cell of the full grid.
    char CodigoEn(const TablaVirtual *grid, int fila, int columnaLogica) const;
    // The cell that typing a code moves to from a cell (full-grid counting);
    // the same cell after the last hour's last day.
    void Siguiente(int &fila, int &columnaLogica) const;

protected:
    void EntraFoco() override;
    void SaleFoco() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QGridLayout *barra_ = nullptr;
    int filasBarra_ = 0; // the rows of buttons the bar shows now (0 not laid yet)
    struct Parte
    {
        char tipo;
        TablaVirtual *grid;
        Memo *edit;
        QLabel *titulo, *recuento;
        QFrame *panel;
        char *abrev, *cuad, *pref, *vista, *texto;
        ProfRec *lista; // none for the entry
        std::int32_t *cuenta;
        // The slot of the record the part was loaded from, IdVacio none: the
        // part edits that record, whatever abbreviation is typed for it in
        // the form meanwhile.
        std::int32_t registro = IdVacio;
    };
    Parte *ParteDe(char tipo);
    Parte *ParteDe(const QObject *componente);
    void CreaComponentes();
    QFrame *CreaParte(QWidget *padre, const char *panel, const char *titulo, const char *recuento,
                      const char *edit, const char *grid, QLabel *&lTitulo, QLabel *&lRecuento, Memo *&e,
                      TablaVirtual *&g);
    void PonAnchoLeyenda(int ancho);
    // The buttons and the legend in one row, or in two rows of buttons with
    // the legend below when the panel is narrower than that row.
    void ColocaBarra();
    void HabilitaBotones(bool si);
    void SigueEnParte();
    void RepintaRejillas();
    // The part's grid copy written into its record (the used slots).
    void EscribeCuadro(Parte &p);
    // The record of a teacher, group or room part: the slot it was loaded
    // from while that record lives, else the one its abbreviation names;
    // IdVacio when none.
    int RegistroDe(const Parte &p) const;
    // The text commit of one part: what the conversion reads is kept, and
    // the box shows it in its own form. What it does not read as it is
    // written is named to the user: false then.
    bool ConfirmaTexto(Parte &p);
    // A text still being typed into the part's box (the buttons take no
    // focus from it) committed before a button takes the part's text;
    // false when it was refused.
    bool TomaTextoTecleado(Parte &p);
    static bool Pendiente(const Parte &p);

    Parte partes_[4];
    // Set while the parts are being shown: a text box that loses the focus
    // to that commits nothing.
    int mostrando_ = 0;
};

// The editor while it exists; null otherwise.
extern TFormPref *FormPref;
// The editor's translated caption, the prefix of the caption it shows.
extern QString TituloPref;
// 1 while typed codes move the cursor on; a Space keeps it on its cell.
extern int Tecleando;
