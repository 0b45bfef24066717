#pragma once
// The solution windows: up to ten windows on the one solution in memory,
// each with six timetable views (one teacher, one group, one room; all
// teachers, all groups, all rooms), the session reports and the comments.
//
// A window is made by AbreVentanaSoluc (the main window's AbreMarcoSoluc
// calls it): slot 0 is docked in the main window's solution panel, slots 1
// to 9 float on top of it. The window last activated is MarcoSoluc, through
// which the main window's tool buttons, printing, the clipboard copy,
// synchronisation and the side panels reach the current solution window.
//
// The class is spread over several files by topic:
//   soluc.cpp          the window: its components, creation, activation,
//                      closing, and the factory
//   soluc_vistas.cpp   the views: tabs, navigators, the rows of the all-rows
//                      views, the session information panel, the reference
//                      window's repaint
//   soluc_rejilla.cpp  which grid and layout each view has, grid layout
//   soluc_pintura.cpp  cell painting
//   soluc_lineas.cpp   session lines and the element codes of a cell line
//   soluc_celda.cpp    hit test, the current cell, keys and the manual move
//   soluc_mandos.cpp   the cell commands of the popup menu
//   soluc_estado.cpp   the status text of the current timetable and its counts
//   soluc_informes.cpp the report tabs, their tables and the comments tab
//   soluc_informes_mandos.cpp  the commands of the report grids
//   soluc_permutar.cpp the permutation of marked sessions (permutar.h: its dialog)
//   soluc_intercambiar.cpp  the exchange of bands or teachers (its dialog:
//                      dialogs/intercambiar.h)
// The grid is RejillaHorario (rejillahorario.h).

#include "core/config.h"
#include "core/modelo.h"
#include "core/ventana_datos.h"
#include "platform/dbf/tabla.h"
#include "ui/foco.h"

#include <array>
#include <cstdint>
#include <memory>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class ControlPaginas;
class DialogoBusqueda;
class Lienzo;
class Memo;
class Navegador;
class Pagina;
class Principal;
class QAction;
class QColor;
class QMouseEvent;
class RejillaHorario;
class RejillaDatos;
class QLabel;
class QLineEdit;
class QMenu;

// ---------------------------------------------------------------------------
// Globals of the solution windows

class TMarcoSoluc;

// The ten solution windows by slot (the first docked in the main window's
// solution panel) and the active one; empty slots and no window are null.
extern TMarcoSoluc *ListaMarcoSoluc[10];
extern TMarcoSoluc *MarcoSoluc;

// The marks of the permutation, shared by every window: entries 1 to 9 hold
// the marked sessions in the order they were marked (entry 0 is never used);
// session and cell -1 where free. Emptied when a window is made.
struct MarcaPermutar
{
    std::int32_t Sesion = -1;
    std::int32_t Celda = -1; // IndiceCelda of the cell it was marked on
};
extern MarcaPermutar ListaPermutar[10];

// The values of the exchange dialog as the last exchange read them: days
// and hours from 0, -1 for the whole band; the patterns of the teachers,
// groups and rooms whose sessions a band exchange moves; the subject, group
// and teacher abbreviations of the two subject entries of a teacher
// exchange (at most 10 characters each).
struct ParamIntercambioRec
{
    std::int32_t Dia1 = -1, Dia2 = -1, Hora1 = -1, Hora2 = -1;
    QString Prof, Grup, Aula;
    QString Asig1, Grup1, Prof1, Asig2, Grup2, Prof2;
};
extern ParamIntercambioRec ParamIntercambio;

// Where a drag began: day, half-slot within the day, resource, and the
// session and free text found there (-1 none). A key release leaves the free
// text of the selected cell in Texto.
struct OrigenArrastreRec
{
    std::int32_t Dia = -1, Media = -1, Recurso = -1, Sesion = -1, Texto = -1;
};
extern OrigenArrastreRec OrigenArrastre;

// The painter's work data for the day of the cell being painted (shared with
// the clipboard copy of timetables): ten layers of session indices by
// half-slot of the day (-1 none), the sessions found first; and whether the
// upper half of a cell is being painted (1) or the lower (0).
inline constexpr int kCapasCelda = 10;
inline constexpr int kMediasDia = 40;
extern std::int32_t CapasCelda[kCapasCelda][kMediasDia];
extern std::int32_t MitadSuperior;

// Set while a session report is being filled: its row handler then shows
// nothing. The component name of the report table and the field of the
// column last chosen by a title click ("TablaSinColocarASIG").
extern int LlenandoInformes;
extern QString ClaveOrdenInforme;

// The view kinds, TipoVista.
enum TipoVistaSoluc : int {
    kVistaProf = 1,   // one teacher
    kVistaGrup = 2,   // one group
    kVistaAula = 3,   // one room
    kVistaProfes = 4, // all teachers, one a row
    kVistaGrupos = 5, // all groups
    kVistaAulas = 6,  // all rooms
};

// The height of a rectangle (left, top, right, bottom) of a cell layout.
inline int AltoRect(const std::int32_t r[4])
{
    return r[3] - r[1];
}

// The selected cell of a view as its layout record keeps it: the first
// half-slot of its hour within the day (hour x 2; the record's CursorMitad)
// and the half of it (0 upper, 1 lower; the record's CursorMitadInferior).
inline std::int32_t &CursorMedia(ConfCeldaRec &r)
{
    return r.CursorMitad;
}
inline std::int32_t &CursorMitad(ConfCeldaRec &r)
{
    return r.CursorMitadInferior;
}

// The count of ListaProf, ListaGrup or ListaAula (NProf, NGrup, NAula); -1
// for any other table.
int CuentaRecursos(const ProfRec *tabla);

// Opens a solution window in the first of the ten slots that is free (none
// free: nothing, null): made with the main window as owner, docked in its
// solution panel for slot 0 and floating on top for the others, translated,
// made MarcoSoluc, shown, and its status text rebuilt.
TMarcoSoluc *AbreVentanaSoluc(Principal &principal);

// What the open solution windows show follows the data set and its
// timetable through the one notice of core/cambios.h, whatever raised it (a
// record read into memory by any road, a hand act, a run, a rebuilding, a
// data set read): after the event in hand and once no act is under way,
// when the timetable changed or the data differ from what the windows
// showed, each window's heads, timetables and report in front (and so its
// print and exports), the session information panel and the status text
// show them as they are now. Runs the look at once; the notice calls it.
void SigueCambiosVentanasSoluc();
// Every open solution window paints its timetable again: for what no
// notice covers, the permutation's marks, which only the timetables show.
void RepintaVentanasSoluc();

// ---------------------------------------------------------------------------
// The window

class TMarcoSoluc : public QWidget, public ContenedorFoco
{
    Q_OBJECT
public:
    // Made by AbreVentanaSoluc; `propietario` is the main window.
    explicit TMarcoSoluc(QWidget *propietario);
    ~TMarcoSoluc() override;

    // ---- The window (soluc.cpp) ----------------------------------------

    // The window's slot in ListaMarcoSoluc.
    int Tag = -1;

    void FormCreate();
    // The automatic reorganisation, when it is on and the stack no longer
    // fits the data, before the timetables are worked on. False when it did
    // not reorganise: its checks stopped it, or the errors table holds
    // errors, which would stop it again. The timetable then stays as it was;
    // the first time for these errors the user is told why and their rows
    // come forward.
    bool ReorganizaAutomatica();
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    void FormDestroy();

    // Components: the page control with its timetable, report and comment
    // pages, the pages of the other reports.
    ControlPaginas *PageControl = nullptr;
    Pagina *TabProfe = nullptr, *TabGrupo = nullptr, *TabAula = nullptr;
    Pagina *TabProfes = nullptr, *TabGrupos = nullptr, *TabAulas = nullptr;
    Pagina *TabSinColocar = nullptr, *TabColocadas = nullptr, *TabOtros = nullptr, *TabComent = nullptr;
    ControlPaginas *PageControlOtros = nullptr;
    Pagina *TabFijas = nullptr, *TabMarcadas = nullptr, *TabLibres = nullptr, *TabNoProhib = nullptr,
           *TabNoPrefer = nullptr, *TabNoAlter = nullptr, *TabInfHorProf = nullptr, *TabProfDisp = nullptr;
    // The heads of the one-timetable pages: the current record's fields and
    // the navigators over the window's own tables.
    QLabel *DBTAbrevProf = nullptr, *DBTProf = nullptr;
    QLabel *DBTAbrevGrup = nullptr, *DBTTurno = nullptr, *DBTNivel = nullptr, *DBTCurso = nullptr,
           *DBTGrupo = nullptr;
    QLabel *DBTAbrevAula = nullptr, *DBTAula = nullptr;
    Navegador *wwDBNavigatorProf = nullptr, *wwDBNavigatorGrup = nullptr, *wwDBNavigatorAula = nullptr;
    std::unique_ptr<DialogoBusqueda> wwSearchDialogProf, wwSearchDialogGrup, wwSearchDialogAula;
    // The window's own cursors over the working tables prof.dbf, grup.DBF
    // and aula.DBF, and their data-change links.
    plat::Tabla TablaProf, TablaGrup, TablaAula;
    plat::EnlaceFuncion DataSourceProf, DataSourceGrup, DataSourceAula;

    // ---- The views (soluc_vistas.cpp) ----------------------------------

    // The resource array of the current view (ListaProf, ListaGrup or
    // ListaAula) and the index of its current resource: the one shown in the
    // one-timetable views, the last one clicked in the all-rows views.
    const ProfRec *RecursosVista = nullptr;
    int RecursoActual = 0;
    // The cell layout of the current view (one of the six shared records),
    // its kind (TipoVistaSoluc) and the name of the session report in front.
    ConfCelda *ConfVista = nullptr;
    int TipoVista = kVistaProf;
    QString NombreInforme;
    // The rows of this window's all-rows view: body row r + 1 shows resource
    // FilasVista[r]. Rebuilt whenever one of the three all-rows pages becomes
    // current; every window keeps its own.
    static constexpr int kMaxFilasVista = 1000;
    std::array<std::int32_t, kMaxFilasVista> FilasVista;
    int NFilasVista = 0;
    // Drag state: 1 a cell was picked, 0 none, -1 the next press on the grid
    // is ignored (it ends a double click).
    int Arrastre = 0;

    void PageControlChange();
    void PageControlEnter();
    void PageControlExit();
    void PageControlOtrosChange();
    void PageControlOtrosEnter();
    void DataSourceProfDataChange();
    void DataSourceGrupDataChange();
    void DataSourceAulaDataChange();
    // The report tab in front filled again from the solution as it is now,
    // in the order it was shown in and on the session (teacher) it was on,
    // nothing else of the window or the session panel changed; not when its
    // report's bit is set in `rellenados` (another window over the same
    // table filled it), which the filling sets.
    void RellenaInformeEnFrente(std::uint32_t &rellenados);
    // The window shows the data set and its timetable as they are now
    // (SigueCambiosVentanasSoluc).
    void SigueCambios(std::uint32_t &rellenados);
    // Shows the session information panel for session s or free text t (-1
    // none), or hides it where it does not apply.
    void MuestraInfoSesion(int s, int t);
    // Shows in the panel the session of the current row of the report in front.
    void MuestraFilaInforme();

    // Whether a timetable page is in front, and the table a one-timetable
    // view takes its resource from.
    bool EnHorario() const;
    // The view shown by a page (0 for a report or comment page).
    int VistaDePagina(const Pagina *p) const;
    Pagina *PaginaDeVista(int tipo) const;

    // ---- Grid layout and painting (soluc_rejilla.cpp, soluc_lineas.cpp) ---

    // The six grids and the one of the view in front (none until the window
    // is made).
    RejillaHorario *DrawGridProf = nullptr, *DrawGridGrup = nullptr, *DrawGridAula = nullptr,
                   *DrawGridProfes = nullptr, *DrawGridGrupos = nullptr, *DrawGridAulas = nullptr;
    RejillaHorario *RejillaActual = nullptr;
    // Hours shown per day, the grid's column and row counts, and the pixel
    // height of the grid font's text.
    int HorasVista = 0, NColumnas = 0, NFilas = 0, AltoTexto = 0;

    // Lays grid g out from layout L for the current TipoVista.
    void PreparaRejilla(RejillaHorario *g, ConfCelda *L);
    // Paints cell (col, fila) of the view in front in rectangle r.
    void PintaCelda(Lienzo &c, int col, int estado, const QRect &r, int fila);
    // The handler of the six grids: the grid in front paints its cells.
    void DrawGridDrawCell(RejillaHorario *g, Lienzo &c, int col, int fila, const QRect &r);
    // Draws session e (-1: only the condition code) as line b of half-slot
    // cs of day d in row index a (grid row - 1): 1 a line was drawn, -1 the
    // session is not of the resource shown, -2 the cell takes no further
    // line of this ring.
    int PintaLineaSesion(Lienzo &c, const QRect &r, int a, int b, int cs, int d, int e);
    // The grid of the view in front is painted again.
    void Repinta();
    ConfCelda *ConfDeVista(int tipo) const;
    // The cell layout dialog on the layout of the view in front, then the
    // grid laid out again from it. False when the dialog was left with the
    // layout as it was: nothing is laid out again.
    bool ConfiguraCelda();
    // "Conf. celda", from the popup, its key or the main window's tool
    // button: the layout configured (ConfiguraCelda), and one that changed
    // written to the data set's configuration file at once; when that file
    // cannot take it, it waits for a save of the data set and leaving the
    // data set asks first (ConfigModificada). True when the layout changed.
    bool MConfCeldaClick();
    RejillaHorario *RejillaDeVista(int tipo) const;

    // ---- Report tabs and comments (soluc_informes.cpp) -----------------

    // The grids of the ten reports over the data module's report tables
    // (shared by every window: a report shows the solution as it stood when
    // its tab was last shown), and their popup menus.
    RejillaDatos *DBGridSinColocar = nullptr, *DBGridColocadas = nullptr, *DBGridFijas = nullptr,
                 *DBGridMarcadas = nullptr, *DBGridReasig = nullptr, *DBGridNoProhib = nullptr,
                 *DBGridNoPref = nullptr, *DBGridNoAlter = nullptr, *DBGridInfoProf = nullptr,
                 *DBGridProfDisp = nullptr;
    QMenu *PopupMenuSinColocar = nullptr, *PopupMenuOtrosInformes = nullptr;
    QAction *MCopiar1 = nullptr, *MEditar2 = nullptr, *MPonerGenerar = nullptr, *MAsistentePonerGenerar = nullptr;
    QAction *MCopiar2 = nullptr, *MEditar1 = nullptr, *MMoverGenerar1 = nullptr, *MAsistenteMoverGenerar = nullptr;
    // The comments tab: the solution's comment, the comment of the current
    // timetable and the pattern of the timetables it is stored for.
    QLabel *LComent = nullptr, *LComentIndiv = nullptr, *LAplicar = nullptr;
    Memo *MemoComent = nullptr, *MemoComentIndiv = nullptr;
    QLineEdit *EdAplicar = nullptr;

    // Each report tab fills its table from the solution in memory when shown.
    void TabSinColocarShow();
    void TabColocadasShow();
    void TabFijasShow();
    void TabMarcadasShow();
    void TabLibresShow();
    void TabNoProhibShow();
    void TabNoPreferShow();
    void TabNoAlterShow();
    void TabInfHorProfShow();
    void TabProfDispShow();
    // Appends the row of session `sesion` as row `fila` (from 0) of the
    // session report named by NombreInforme; nothing for another name.
    void AnadeFilaInforme(int sesion, int fila);
    // Shown, the tab shows the comments as the model holds them, except
    // what the user typed there and has not been stored yet.
    void TabComentShow();
    // Left, the tab stores what the user typed (GuardaComentarios).
    void TabComentExit();
    // What the user typed into the comments (either memo, the pattern) and
    // leaving the tab has not stored yet, stored as leaving would; the user
    // stays where they are. The roads that write or drop the data set run it
    // through ConfirmaEdiciones.
    void ConfirmaComentarios(AvisoEdicion aviso = AvisoEdicion::Avisa);
    // The captions of the search dialogs and the column titles of the ten
    // reports from the language file; the columns the data set does not use
    // (flexible connections, days and hours beyond the week) hidden.
    void TraduceInformes();
    // A session report's current row changed (nothing while one is filled).
    void DataSourceInformesDataChange();

    // ---- Report-grid commands (soluc_informes_mandos.cpp) --------------

    // The session (its index in Pila) of the current row of the session
    // report in front; -1 on any other page and for a report without rows.
    int SesionFilaInforme();
    int SesionAMover();
    // The row's session made the current one; opened in the session editor;
    // placed by the generator ("Sin colocar"); moved by the generator (the
    // row's session, or the session of the current timetable cell).
    void MCopiar1Click();
    void MEditar2Click();
    void MPonerGenerarClick();
    void MMoverGenerarClick();
    // The generation wizard on the same session, to place it (Tag 2) or to
    // move it (Tag 3).
    void MAsistentePonerGenerarClick();
    void MAsistenteMoverGenerarClick();
    void PopupMenuSinColocarPopup();
    void PopupMenuOtrosInformesPopup();
    // A click on a column title of the report named by NombreInforme orders
    // its rows by that column; that title is then shown red.
    void DBGridSinColocarTitleButtonClick(const QString &campo);
    void DBGridSinColocarCalcTitleAttributes(const QString &campo, QColor &texto);

    // ---- Permutation and exchange (soluc_permutar.cpp, soluc_intercambiar.cpp)

    // Marks the session of the current cell, unmarks it, clears the marks or
    // rotates the marked sessions through the marked cells, as the user
    // answers the permutation dialog.
    void MPermutarClick();
    // Exchanges two bands of the week (a cell, an hour on every day, a day)
    // or the teachers of two subject entries, as the exchange dialog says.
    void MIntercambiarClick();
    void IntercambiaBandas();
    void IntercambiaProfesores();

    // ---- Hit test, the current cell and the manual move (soluc_celda.cpp)

    // Hit test of point (x, y) of grid g: 1 with the layout's cursor fields
    // describing the cell there, whole or in part; 0 for no cell there.
    int LocalizaCelda(RejillaHorario *g, ConfCelda *L, int y, int x);
    // The grid's current cell of the view in front: day, half-slot within the
    // day and resource; 0 when there is none (a report tab, an hour not shown).
    int CeldaActual(int &d, int &s, int &x);
    void DrawGridMouseDown(QMouseEvent *e);
    void DrawGridMouseUp(QMouseEvent *e);
    void DrawGridKeyDown(int &tecla, Qt::KeyboardModifiers mods);
    void DrawGridKeyUp(int tecla, Qt::KeyboardModifiers mods);
    void DrawGridDblClick();

    // ---- Cell commands (soluc_mandos.cpp) ------------------------------

    // The popup menu of the timetable grids, its items and their shortcuts
    // (which work while the focus is in a grid). An item whose command has
    // not come yet stays disabled.
    QMenu *PopupMenuSol = nullptr;
    QAction *MCopiar = nullptr, *MQuitar = nullptr, *MPoner = nullptr, *MEditar = nullptr, *MFijar = nullptr,
            *MFijarTodo = nullptr, *MFijarHorario = nullptr, *MMarcar = nullptr, *MMarcarTodo = nullptr,
            *MPermutar = nullptr, *MIntercambiar = nullptr, *MConfigurarcelda = nullptr,
            *MMoverGenerar = nullptr, *MAsistenteMoverGenerar2 = nullptr;

    // The commands on the grid's current cell; none does anything without
    // one. Copiar records the cell's session and free text as the current
    // ones of Edicion; Cortar also takes them off the grids; Pegar puts the
    // current session (an identical unplaced one while it is placed) or
    // free text at the cell through the diagnosis of a move.
    void MCopiarClick();
    void MQuitarClick();
    void MPonerClick();
    // The edit command on the current cell (the session editor); also the
    // grid's double click.
    void MEditarClick();
    // The fixed or marked flag of the cell's session ring toggled; spread
    // over the cell's timetable (todo) or over every placed session
    // (horario).
    void MFijarClick();
    void MMarcarClick();
    void MFijartodoClick();
    void MMarcartodoClick();
    void MFijarhorarioClick();
    // Before the popup opens and before a shortcut runs: the editing items
    // enabled while a solution is in memory and the data hold no errors,
    // Copiar always.
    void PopupMenuSolPopup();
    // The main window's cell command buttons by the page in front (a
    // timetable page or not) and the same rule.
    void HabilitaBotonesCelda(bool horario);
    void MuestraBotonesSesion();

    // ---- Status text (soluc_estado.cpp) --------------------------------

    // Rebuilds the summary of the current timetable of the reference window
    // (the active floating window, else slot 0): its resource, placed and
    // unplaced hours, gaps, reassignments and a teacher's presence, into
    // the session information panel's label labHoras; repaints that
    // window's grid. Nothing changes where no timetable page is in front.
    void ActualizaLineaEstado();
    // The last summary composed, whether a panel showed it or not.
    static const QString &LineaEstado();
    // The counts of one timetable of ListaProf, ListaGrup or ListaAula, in
    // half-hour slots: placed, unplaced (the weekly load less the placed),
    // gaps (free slots between occupied ones of a block between breaks) and
    // presence (the span of each block from its first to its last occupied
    // slot). A room counts each of its layers as a timetable. An empty
    // record (or none) leaves the four untouched.
    static void RecuentoHorario(const ProfRec *tabla, int r, int &puestas, int &sinPoner, int &huecos,
                                int &permanencia);

protected:
    void EntraFoco() override;
    void SaleFoco() override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void CreaComponentes();
    void CreaCabeceras();
    void CreaMenu();
    void CreaRejillas();
    // The popup's items given their commands, and the grids their shortcuts.
    void ConectaMandos();
    void FijaOMarca(void (*operacion)(const ProfRec *, int, int, int));
    void CreaInformes();
    void CreaComentarios();
    // Stores what the user typed into the comments and the model does not
    // hold yet: the solution's comment, and the timetable's comment for
    // every timetable of the view that "Aplicar a:" names (an emptied one
    // removes theirs). A comment for a pattern that names none stays typed,
    // and is told once (`aviso`) until the user changes it. So does a memo
    // with letters the data file cannot hold, which is not stored at all.
    // The other windows then show what was stored.
    void GuardaComentarios(AvisoEdicion aviso);
    // The refusal of a memo that holds letters the data file cannot hold,
    // typed and not stored; empty when neither does.
    QString RechazoComentarios() const;
    // Such memos show the model's comments again.
    void DescartaComentarios();
    // The refusal last told of a memo's letters.
    QString letrasAvisadas_;
    // The memos and the pattern loaded from the model, each unless it holds
    // what the user typed and has not been stored: the solution's comment,
    // the comment of the current timetable, its abbreviation as the pattern.
    void CargaComentarios();
    // The user enters this window's comments: what another window holds
    // typed is stored first, so that this one shows it before the user types
    // on.
    void EntraComentarios();
    // The pattern and the timetable's comment last told to name no
    // timetable; empty when nothing is pending.
    QString avisado_;
    // The timetables (ListaProf, ListaGrup, ListaAula) of the comment that
    // went nowhere and stays typed; null when none does.
    const ProfRec *tablaPendiente_ = nullptr;
    // Fill a report's table from the solution in memory as its tab's show
    // does; `sigue`: for a look at a change (RellenaInformeEnFrente), which
    // hides no side panel and shows no row's session in the panel.
    void LlenaInformeSesiones(int informe, bool sigue = false);
    void LlenaInformeProfesores(int informe, bool sigue = false);
    void RepintaInforme();
    // The data-change links of the eight session report tables.
    plat::EnlaceFuncion enlacesInformes_[8];
    // The page's table and the one-timetable page, array and count of a
    // table of the window.
    void CambioRegistro(plat::Tabla &t, const ProfRec *lista, int cuenta, Pagina *una, Pagina *todas,
                        bool saltaVarios);
    void PonEtiquetas();
    void LlenaFilasVista(plat::Tabla &t, bool saltaVarios);
    // The window's teacher, group and room cursors take the index of the
    // data-entry window's tables, so that the navigators, the all-rows
    // views and the positions of a range follow its order.
    void SigueOrdenDatos();
    plat::Tabla *TablaDeVista(int tipo);

    // The layout of each view's grid as PreparaRejilla worked it out, with
    // the fonts its cells are painted in.
    struct Geometria
    {
        int horasVista = 0, columnas = 0, filas = 0;
        int anchoColumna0 = 50, anchoColumna = 100, altoFila0 = 0, altoFila = 0, altoTexto = 0;
        QFont fuenteTextos;
        QFont fuentes[10];
        GeometriaCelda celda; // the layout's cell part it was worked out from
    };
    Geometria geometria_[kVistaAulas + 1];
    // The grid whose cells are being painted.
    RejillaHorario *pintando_ = nullptr;
    void AplicaGeometria(RejillaHorario *g, const Geometria &geo);
    // The painter's texts go through one buffer whose capacity is kept.
    QString texto_;
    const QString &TextoAnsi(const char *ansi, std::size_t ancho);
    const QString &AnadeAnsi(const char *ansi, std::size_t ancho);

    bool creada_ = false;       // FormCreate has run
    bool cerrando_ = false;     // FormClose has run
    int cambiandoRegistro_ = 0; // the data-change handler moves its own table
    EdicionAbierta comentarios_{
        [this](AvisoEdicion aviso) { ConfirmaComentarios(aviso); },
        [this] { return cerrando_ || !MemoComent ? QString() : RechazoComentarios(); },
        [this] {
            if (!cerrando_ && MemoComent) DescartaComentarios();
        }};
};
