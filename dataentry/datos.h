#pragma once
// The data-entry window "Datos": the data set in grids over the working
// tables, one tab per entity, docked in the main window's data panel, with
// the error pane below a splitter. The in-memory model is the master copy;
// the window keeps it and the tables in step:
//   - made while memory is current (the ordinary case, the main window's
//     Tag 0), it writes every table from memory; made after an import (Tag
//     1), it reads the tables into memory;
//   - while the user works, moving off or editing a row copies it into its
//     slot of the array (the data sources' change handlers);
//   - leaving a tab, closing or deactivating the window commits the tab
//     (ValidaPagina): renumbering, names resolved, the tab's checks into the
//     error pane.
// Handlers never re-enter through the table events: the data module's gates
// ActualizandoTablas (rows written in bulk), Comprobando (checks walking the
// tables), IdNuevo (a new row being filled) and Sincronizando (a list being
// re-ordered or positioned) hold them still.
//
// The main window makes the window (its MuestraMarcoDatos, through
// TMainForm::FabricaMarcoDatos: `new TMarcoDatos(owner)` after setting its
// Tag to the direction), translates it, docks it in its data panel, reaches
// it through MarcoDatos, opens and closes its error pane (the splitter
// SplitErrores), and frees it in CierraVentanas. The headless side (checks, generation request) reaches it
// through the VentanaDatos interface of core/ventana_datos.h, which the
// window installs while it exists.
//
// The methods are spread over files by topic, so that a change to one side
// of the window rarely touches the file of another:
//   datos.cpp               creation, activation, closing, the factory
//   datos_componentes.cpp   the components of the form
//   datos_paginas.cpp       the tab control's events, the show handlers of
//                           the four master tabs, navigators, key filter
//   datos_maestras.cpp      subject names, teachers, groups and rooms: the
//                           tables written from memory and read back
//   datos_filas.cpp         row changes of the four master tables
//   datos_filas_entradas.cpp  row changes of the entries and pools
//   datos_validacion.cpp    commit of a tab, renumbering, check-all, reload-all
//   datos_asig.cpp          the subject entries and their tab
//   datos_asigprof.cpp      the teacher pools and their tab
//   datos_conex.cpp         connections and the comment
//   datos_depart.cpp        the department tab and the department folder
//   datos_edicion.cpp       edit commands and the grids' popup menu
//   deposito.cpp            the line depot the edit commands share
//   datos_filtros.cpp       filters, lookups, find
//   datos_paneles.cpp       the docked side panels and the preference
//                           editor's loading
//   datos_estructura.cpp    row changes of the entry-structure view
//   datos_errores.cpp       the error pane, re-ordering, the navigators'
//                           insert buttons, blocks of teachers and rooms
//   datos_cruzada.cpp       the teacher/group/subject cross table
//   datos_cruzada_edicion.cpp  its entry panel, other and new entry, drag
//   datos_idioma.cpp        localisation and the options' visibility
//   datos_rejillas.cpp      title sorting, title and cell colours of the grids
//   datos_celdas.cpp        the entry grids' cell-changed handlers
//   datos_campos.cpp        values refused where they are typed
//   datos_resumen.cpp       the preference summary tab

#include "core/modelo.h"
#include "platform/dbf/tabla.h"
#include "ui/foco.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

struct AbrevCambiada;
class ComboBusqueda;
struct CeldaRejilla;
struct ColoresCelda;
struct TextoDef;
class QButtonGroup;
class QColor;
class RejillaTextos;
class ControlPaginas;
class DialogoBusqueda;
class DialogoFiltro;
class EditorCampo;
class Memo;
class Navegador;
class Pagina;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;
class QSplitter;
class RejillaDatos;
class TablaVirtual;
class QColor;
class QMouseEvent;
class QLineEdit;

class TMarcoDatos : public QWidget, public ContenedorFoco
{
    Q_OBJECT
public:
    // Runs FormCreate: the window comes up with its tables written (or read)
    // and its first tab shown.
    explicit TMarcoDatos(QWidget *owner = nullptr);
    ~TMarcoDatos() override;

    // ------------------------------------------------------------------
    // Shared fields

    // The data grid of the tab in front; null while the tab shows none.
    RejillaDatos *GridActual = nullptr;
    // The cursor the edit commands, find and renumbering act on.
    plat::Tabla *TablaActual = nullptr;
    // The line depot of the edit commands; null until they make it.
    plat::Tabla *TablaDeposito = nullptr;
    // The master whose current row selects the entries of the structure
    // grid (TablaProf, TablaGrup, TablaAula, TablaConex, TablaDepart); null
    // on the other tabs.
    plat::Tabla *TablaMaestra = nullptr;
    // ListaProf, ListaGrup or ListaAula while that tab is in front.
    ProfRec *ListaActual = nullptr;
    // The connection number current on the Conex. tab, three digits.
    QString ConexionActual;
    // The language texts applied by the first activation.
    int Traducido = 0;
    // The data-entry guide shows one tab at a time: the tabs of the data
    // set's options stay hidden meanwhile, whatever enters the window.
    bool EnGuia = false;

    // ------------------------------------------------------------------
    // Components (datos_componentes.cpp)

    QSplitter *SplitErrores = nullptr;
    RejillaDatos *gridErrores = nullptr;
    ControlPaginas *PageControl = nullptr;
    Pagina *TabNomAsg = nullptr, *TabProfes = nullptr, *TabGrupos = nullptr, *TabAulas = nullptr,
           *TabDepart = nullptr, *TabPGA = nullptr, *TabAsig = nullptr, *TabAsigProf = nullptr,
           *TabConex = nullptr, *TabResPref = nullptr, *TabComent = nullptr;

    RejillaDatos *DBGridNomAsg = nullptr;

    // Profes.
    EditorCampo *wwDBEditAbrevProf = nullptr, *wwDBEditNumProf = nullptr, *wwDBEditNomProf = nullptr,
                *wwDBEditMaxHProf = nullptr, *wwDBEditMinHProf = nullptr;
    ComboBusqueda *wwDBLookupDepartProf = nullptr;
    QListWidget *LBAsigProf = nullptr;
    Navegador *wwDBNavigator1 = nullptr;
    QPushButton *BNumProf = nullptr, *BAbrevProf = nullptr, *BNombreProf = nullptr, *BDepartProf = nullptr,
                *BAnadirProfes = nullptr;
    RejillaDatos *DBGridAsigProf = nullptr;

    // Grupos
    EditorCampo *wwDBEditAbrevGrup = nullptr, *wwDBEditNumGrup = nullptr, *wwDBEditTurnoGrup = nullptr,
                *wwDBEditMaxAGrup = nullptr, *wwDBEditNivelGrup = nullptr, *wwDBEditCursoGrup = nullptr,
                *wwDBEditGrupoGrup = nullptr, *wwDBEditDescripGrup = nullptr;
    ComboBusqueda *wwDBLookupTutorGrup = nullptr;
    Navegador *wwDBNavigator2 = nullptr;
    QPushButton *BNumGrup = nullptr, *BAbrevGrup = nullptr, *BGrupGrup = nullptr, *BAnadirGrupo = nullptr;
    RejillaDatos *DBGridAsigGrup = nullptr;

    // Aulas
    EditorCampo *wwDBEditAbrevAula = nullptr, *wwDBEditNumAula = nullptr, *wwDBEditNomAula = nullptr,
                *wwDBEditMaxAAula = nullptr, *wwDBEditEdif = nullptr;
    Navegador *wwDBNavigator3 = nullptr;
    QPushButton *BNumAula = nullptr, *BNomAula = nullptr, *BAbrevAula = nullptr, *BEdifAula = nullptr,
                *BAnadirAulas = nullptr;
    RejillaDatos *DBGridAsigAula = nullptr;

    // Depart. (datos_depart.cpp): the department chosen in the department
    // list with its totals, its teachers and its lines.
    RejillaDatos *DBGridAsigDepart = nullptr, *DBGridProfesDepart = nullptr;
    QWidget *Draw3D7 = nullptr;
    QLabel *LDepartDepart2 = nullptr, *LNumProfDepart2 = nullptr, *LTotalHorasDepart2 = nullptr;
    Navegador *wwDBNavigator4 = nullptr;
    std::unique_ptr<DialogoBusqueda> wwSearchDialogDepart;
    // The search dialogs of the teacher, group, room and connection
    // navigators, titled by the localisation.
    std::unique_ptr<DialogoBusqueda> wwSearchDialogProf, wwSearchDialogGrup, wwSearchDialogAula,
        wwSearchDialogConex;
    QPushButton *BExportarDepart = nullptr, *BImportarDepart = nullptr, *BCrearAsignaturas = nullptr,
                *BReconstruirDepart = nullptr, *BMarcarDepart = nullptr, *BDesmarcarDepart = nullptr;
    // The teachers of the lines, from the department's teachers.
    ComboBusqueda *wwDBLookupComboDlgProfes3 = nullptr;

    // Pr/Gr/As: the cross table and its entry panel (datos_cruzada.cpp).
    TablaVirtual *OvcTablePGA = nullptr;

    // Asignaturas, with the filter bar "Filtro-->".
    RejillaDatos *DBGridAsig = nullptr;
    QWidget *Draw3D8 = nullptr;
    QComboBox *CBAsigFiltro = nullptr, *CBGrupFiltro = nullptr, *CBProfFiltro = nullptr, *CBAulaFiltro = nullptr,
              *CBConexFiltro = nullptr;
    std::unique_ptr<DialogoFiltro> wwFilterDialogAsig;

    // Asig. de prof.
    RejillaDatos *DBGridAsigDeProf = nullptr;

    // Conex.
    Navegador *wwDBNavigatorConex = nullptr;
    QLabel *DBTextConex = nullptr, *LFlex = nullptr;
    RejillaDatos *DBGridConex = nullptr;

    // Resumen de pref.: the counts of the summary.
    RejillaTextos *SGResPref = nullptr;

    // Coment.
    Memo *MemoComent = nullptr;

    // The data sources: their change handlers run on every move of their
    // cursor's current row and every field change of it; each table's
    // handler is set where its tab is built (datos_componentes.cpp,
    // datos_estructura.cpp, datos_depart.cpp).
    plat::EnlaceFuncion DataSourceNomAsg, DataSourceProf, DataSourceGrup, DataSourceAula, DataSourceAsig,
        DataSourceAsigEstruct, DataSourceAsigProf, DataSourceConex, DataSourceDepart, DataSourceAsigDepart;

    // ------------------------------------------------------------------
    // Life cycle (datos.cpp)

    void FormCreate();
    // The window entered from elsewhere in the main window, and left.
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    void FormDestroy();
    void OcultaBuscar();
    // The error pane on its first row that names a line (else its first row).
    void MuestraPrimerError();

    // ------------------------------------------------------------------
    // The tab control (datos_paginas.cpp)

    // Before a tab change: the tab left is committed; the change is never
    // refused.
    void PageControlChanging();
    void PageControlChange();
    void PageControlEnter();
    void PageControlExit();
    // Where the user types first on the tab `p`: a form's first box (its
    // abbreviation, or its number while names may not change), else the
    // tab's grid; null on a tab without either.
    QWidget *CajaDePagina(Pagina *p) const;
    // A solution window left behind takes the current grid away, so that no
    // edit command reaches a grid the user has left; coming in front again,
    // the tab in front takes its grid back (the teachers', groups', rooms'
    // and entries' tabs do so through their show handlers).
    void RecuperaRejilla();
    void gridErroresEnter();
    void TabAsigProfEnter();
    // After a navigator of the teacher, group or room tab moved its master.
    void wwDBNavigatorClick(int boton);
    // The key filter of the five entry grids: a key may pass, be replaced
    // (a double quote becomes the half sign) or be dropped (QChar()).
    void DBGridAsigKeyPress(RejillaDatos *grid, QChar &key);
    static QChar FiltraTeclaAsig(const QString &campo, QChar key);

    // Show handlers of the four master tabs.
    void TabNomAsgShow();
    void TabNomAsgExit();
    void TabProfesShow();
    void TabGruposShow();
    void TabAulasShow();

    // ------------------------------------------------------------------
    // Subject names, teachers, groups and rooms (datos_maestras.cpp)

    void LlenaTablaNomAsg();
    void LlenaTablaProf();
    void LlenaTablaGrup();
    void LlenaTablaAula();
    void LeeTablaNomAsg();
    void LeeTablaProf();
    void LeeTablaGrup();
    void LeeTablaAula();
    void LeeLineaNomAsg(int slot);
    void LeeLineaProf(int slot);
    void LeeLineaGrup(int slot);
    void LeeLineaAula(int slot);
    // The structure view filtered to the entries of the master's current row
    // (tipo 1 teacher, 2 group, 3 room), from the master's ABREV.
    void FiltraEstructura(int tipo);

    // ------------------------------------------------------------------
    // Row changes of the four master tables (datos_filas.cpp)

    // How the row in front reached the table when its handler runs: `Nueva`,
    // a row just inserted and posted (the data changed); `Terminada`, an
    // edit of a stored row ended, posted or taken back with Escape. Either
    // way the row as stored goes into its slot: a row being inserted reaches
    // its slot only once posted, and a cell taken back leaves its slot as
    // the table holds it, so that what the user took back is nowhere (the
    // same for the pools and the department lines).
    enum class Guardada { No, Nueva, Terminada };
    // Whether the row in front goes into its slot: typed into, or its
    // posting or taking back just told.
    static bool ALeer(const plat::Tabla &t, Guardada g) { return t.Modified() || g != Guardada::No; }
    // Whether it changes the data set: typed into, or a new row posted.
    static bool Cambia(const plat::Tabla &t, Guardada g) { return t.Modified() || g == Guardada::Nueva; }
    void DataSourceNomAsgDataChange(Guardada guardada = Guardada::No);
    void DataSourceProfDataChange();
    void DataSourceGrupDataChange();
    void DataSourceAulaDataChange();

    // ------------------------------------------------------------------
    // Row changes of the entries and pools (datos_filas_entradas.cpp): an
    // edited row copied into its record as soon as it changes, a new entry
    // once it is posted.

    void DataSourceAsigDataChange(plat::EnlaceDatos::Aviso aviso, std::int64_t registro);
    void DataSourceAsigProfDataChange(Guardada guardada = Guardada::No);

    // ------------------------------------------------------------------
    // Row changes of the entry-structure view (datos_estructura.cpp): the
    // same for the entries of a teacher, group, room or connection; an entry
    // moved into or out of a connection rebuilds those connections only.

    void DataSourceAsigEstructDataChange(plat::EnlaceDatos::Aviso aviso, std::int64_t registro);
    // A row of the department list about to be posted.
    void DataSourceEstructUpdateData();
    // The structure grids edited in place.
    void PreparaEdicionEstructura();
    // What an entry's record gives its connections (their numbers, its
    // level and its connected sessions), and the rebuilding of the
    // connections an edit of slot `slot` took it out of or into, or changed
    // its row in.
    struct ConexionesDe
    {
        std::int16_t ncon, nconflex, nivelcon;
        std::string sesicon;
    };
    static ConexionesDe ConexionesEntrada(int slot);
    void RehaceConexiones(const ConexionesDe &antes, int slot);
    // What an entry's record names (its subject, group, teacher and rooms),
    // and the side panel loaded again when an edit of slot `slot` changed
    // it: the panel edits the records the row names once its cell is
    // committed, whatever committed it.
    static std::string NombresEntrada(int slot);
    void PanelSigueEntrada(const std::string &antes, int slot);

    // ------------------------------------------------------------------
    // Commit, renumbering, check-all, reload-all (datos_validacion.cpp)

    void ValidaPagina();
    // What leaving the tab in front does with what the tab holds: the text
    // of an editor still open (a grid's cell, a box of a master or of the
    // cross table's panel) written into its row or entry, the rows being
    // edited posted, the tab committed (ValidaPagina) and the error pane
    // following the checks.
    void CierraPagina();
    // What is still being typed (a grid's cell, a box of a master or of the
    // cross table's panel, a preference text of the side panel) written into
    // its row, entry or record, the user left in it: the first step of
    // CierraPagina, and what the edit commands do before they act on the
    // rows. False when a value typed was refused on the way (the user is
    // told): a command that acts next does not run.
    bool TerminaEdiciones();
    // What the edit commands start from: TerminaEdiciones, then the row of
    // the grid in front that is being typed (a new line not yet left above
    // all) posted as typed, as leaving it would post it, so that its record
    // holds it and a command that copies it, pastes onto it or replicates it
    // finds it among the rows. Rehusada: a value typed was refused, by the
    // grid's cell or the form's box itself or by the table's checks (the
    // user is told, and where the field offers it, given it again to
    // correct), or the post was; the command does not run. Vacia: the row
    // in front was a new line nothing was typed into, now dropped: there is
    // no line to act on.
    enum class Linea { Lista, Rehusada, Vacia };
    Linea LineaEnFirme();
    // The same without leaving: the user stays on the tab, row and column.
    // Every road that writes the data set or reads it whole runs it first
    // (VentanaDatos::ConfirmaPagina), so that nothing typed is left out.
    void ConfirmaPagina();
    // An editor of a grid's cell is open, or the side panel's preference
    // box holds what is being typed: the user is typing into it.
    bool EditandoCelda() const;
    // Something typed is not in the model yet: a cell, box or panel box
    // being typed into, the comment, a row being edited.
    bool HayPendiente() const;
    // TablaActual numbered 1..n in its current order, in field N, and left
    // ordered by N.
    void RenumeraN();
    // Every check; non-zero when errors were found.
    int CompruebaDatos();
    // Memory brought up to date from every table.
    void LeeTablas();
    // TablaActual ordered by a sort field: its tag, or the field itself.
    void Ordena(const QString &campo);
    // The subject-entry filter changed in one of the five combos: the tab is
    // committed, then filtered unless its entries are in error.
    void CBFiltroChange();
    // The memo of the Coment. tab into the data set's comment, and back. A
    // comment with characters the data file cannot hold is refused: the data
    // set keeps the comment it had, the memo what was typed, to be corrected.
    void GuardaComentario();
    // The message that refuses a comment for the letters the data file
    // cannot hold, naming the line of the first; empty when it has none.
    static QString RechazoComentario(const QString &comentario);
    // The memo holds another text than the data set's comment.
    bool ComentarioCambiado() const;
    void MuestraComentario();

    // ------------------------------------------------------------------
    // Values refused where they are typed (datos_campos.cpp): an
    // abbreviation of a subject name, teacher, group or room left empty or
    // equal to another's, a number its range or a sibling field forbids.
    // The field keeps its value and the user is told why.

    // The message that refuses the value just typed into `campo` of the
    // current row of `t`; empty when the value is taken.
    QString RechazoCampo(plat::Tabla &t, const plat::Campo &campo) const;
    // The message that refuses `texto` for the characters `letras` in it,
    // which the data file cannot hold (any cell or box, whatever its field);
    // `mensaje`, when given, says so of the other file that keeps the text.
    static QString LetrasFueraDeAnsi(const QString &texto, const QString &letras,
                                     const TextoDef *mensaje = nullptr);
    // A text typed into a box, a cell or the comment, not in the data set,
    // with letters the data file cannot hold (what such a refusal offers to
    // be corrected): the message that refuses it; empty when there is none.
    QString RechazoNoGuardable();
    // Every such text dropped, the data set's value shown again.
    void DescartaNoGuardables();

    // ------------------------------------------------------------------
    // Subject entries (datos_asig.cpp)

    void TabAsigShow();
    void DBGridAsigEnter();
    void DBGridAsigExit();
    void LlenaTablaAsig();
    // Memory rebuilt from asig.dbf, the filter dialog's criteria kept.
    void LeeTablaAsig();
    // The current row of TablaActual (one of the two entry cursors) into
    // slot `slot`, and its derived columns written back.
    void LeeLineaAsig(int slot);
    void CompletaLineaAsig(int slot);
    // The entry grid's editors (input masks, fixed lists) and keys, and the
    // masks of the structure grids.
    void PreparaEdicionAsig();
    // Hides the flexible-connection and extra room columns while their
    // options are off, shows them while on.
    void OcultaCamposAsig();

    // ------------------------------------------------------------------
    // Teacher pools (datos_asigprof.cpp); connections, comment, department
    // lines (datos_conex.cpp)

    void TabAsigProfShow();
    void TabConexShow();
    void TabComentShow();
    void LlenaTablaAsigProf();
    void LeeTablaAsigProf();
    // The current row of TablaAsigProf into pool slot `slot`.
    void LeeLineaAsigProf(int slot);
    // The pool grid's editors and its group headings 1 to 10.
    void PreparaEdicionAsigProf();
    void LlenaTablaConex();
    // The connection in front: its number and kind shown, its entries in
    // the structure grid while the Conex. tab is in front.
    void DataSourceConexDataChange();

    // ------------------------------------------------------------------
    // The department tab (datos_depart.cpp)

    // The lines rewritten from memory, and memory from the whole table.
    void SalvaAsigDepart();
    void LeeAsigDepart();
    // The current row of the lines into slot `id`.
    void LeeFilaAsigDepart(int id);
    void TabDepartShow();
    // The lines and the teacher list filtered to the department in front,
    // in the tab's order and numbered so.
    void FiltraDepart();
    void DataSourceDepartDataChange();
    void DataSourceAsigDepartDataChange(Guardada guardada = Guardada::No);
    // The header (department, teachers, hours) and every line's hours.
    void TotalesDepart();
    void BReconstruirDepartClick();
    void MEnviaraDepartClick();
    // Lines from the subject entries: an empty name rebuilds the department
    // in front from its teachers' entries, a name receives the entries
    // chosen in the grid in front.
    void ReconstruyeDepart(const QString &nombre);
    void BMarcarDepartClick();
    void BDesmarcarDepartClick();
    void DBGridAsigDepartEnter();
    void DBGridAsigDepartExit();
    void wwDBLookupComboDlgProfes3Enter();
    void BExportarDepartClick();
    void BImportarDepartClick();
    void BCrearAsignaturasClick();
    // The titles of the tab's grids and lists, from the language file.
    void TraduceDepart();
    // The folder the department exchange asks for (the system's folder
    // browser); empty when cancelled. Tests put their own answer here.
    static std::function<QString(QWidget *padre, const QString &titulo)> EligeCarpetaDepart;

    // ------------------------------------------------------------------
    // Edit commands (datos_edicion.cpp) and the line depot (deposito.cpp)
    //
    // The commands act on the grid in front and its cursor: cut, copy and
    // delete on the grid's selection, the line commands on the current row.
    // Cut, copy, suppress and replicate leave the rows they take in the line
    // depot "Deposito.dbf" (in the working tables' folder, with the fields of
    // the table they came from); paste and recover insert the depot's rows
    // into a table of the same fields, each in a fresh slot of its array.

    // The popup menu of the data grids, its items in menu order.
    QMenu *PopupMenu1 = nullptr;
    QAction *MCortar = nullptr, *MCopiar = nullptr, *MPegar = nullptr, *MBorrar = nullptr,
            *MInsertar = nullptr, *MSuprimirLinea = nullptr, *MRecuperarLinea = nullptr,
            *MDuplicarLinea = nullptr;
    QMenu *MReplicarLinea = nullptr;
    QAction *MReplicarLineaProfes = nullptr, *MReplicarLineaGrupos = nullptr, *MFiltro = nullptr,
            *MBuscar = nullptr, *MEnviaraDepart = nullptr;
    // The one-entry clipboard of the cross table: empty while its ASIG is.
    AsigRec PortapapelesPGA{};

    // A command as the user reaches it three ways: the popup item, and in
    // the main window the Edit menu item and the tool button (those it has).
    enum class Orden {
        Cortar,
        Copiar,
        Pegar,
        Borrar,
        Insertar,
        SuprimirLinea,
        RecuperarLinea,
        DuplicarLinea,
        ReplicarLinea,
        Filtro,
        Buscar,
        EnviaraDepart,
    };
    // Enables or disables the command everywhere it is reached, together.
    void HabilitaOrden(Orden o, bool habilitada);
    bool OrdenHabilitada(Orden o) const;
    // The edit commands disabled in the window and in the main window.
    void DesactivaEdicion();

    // The popup items' handlers.
    void MCortarClick();
    void MCopiarClick();
    void MPegarClick();
    void MBorrarClick();
    void MInsertarClick();
    void MSuprimirLineaClick();
    void MRecuperarLineaClick();
    void MDuplicarLineaClick();
    void MReplicarLineaProfesClick();
    void MReplicarLineaGruposClick();

    void CortaLineas();
    void CopiaLineas();
    void PegaLineas();
    void BorraLineas();
    void InsertaLinea();
    // confirmar 1: a subject name in use is removed only after the question.
    void SuprimeLinea(int confirmar);
    void RecuperaLinea();
    // modo 1: a copy of the entry for every other teacher; 2: every other group.
    void ReplicaLinea(int modo);
    // The depot made ready, empty, with the fields of TablaActual.
    void PreparaDeposito();
    // 1 when the depot's fields differ from TablaActual's in number, type or
    // width; 0 when they agree or there is no depot yet.
    int DepositoDistinto();
    // Cut, copy, delete and send follow the grid's selection.
    void DBGridMouseDown(RejillaDatos *grid);
    void DBGridKeyUp(RejillaDatos *grid);
    // The commands whose keys govern the widget with the focus, in the
    // order they are tried: over a grid (its cells' editors included) its
    // popup's items, over the cross table its own; then the main window's
    // menu bar in front. None for a widget neither of the window nor of its
    // side panels (ui/atajos.h).
    QList<QAction *> AccionesConTecla(QWidget *foco) const;
    // Why the command `o` does not act where the user stands (its item
    // greyed there), in the user's words.
    QString PorQueNo(Orden o) const;
    // The key of a disabled command (`orden`: an item of the window's
    // popups or of the main window's menu bar) refused with its word.
    void DiPorQueNo(QAction *orden) const;

    // ------------------------------------------------------------------
    // Filters, lookups and find (datos_filtros.cpp)

    // The lookup combos of the entry and pool grids, their cells' editors.
    ComboBusqueda *wwDBLookupComboDlgNomAsg = nullptr, *wwDBLookupComboDlgGrupos = nullptr,
                  *wwDBLookupComboDlgProfes = nullptr, *wwDBLookupComboDlgAulas00 = nullptr,
                  *wwDBLookupComboDlgAulas01 = nullptr, *wwDBLookupComboDlgAulas02 = nullptr,
                  *wwDBLookupComboDlgAulas03 = nullptr, *wwDBLookupComboDlgAulas04 = nullptr,
                  *wwDBLookupComboDlgNomActiv = nullptr, *wwDBLookupComboDlgProfes2 = nullptr,
                  *wwDBLookupComboDlgNomAsg2 = nullptr;
    // The entry grid's indicator button: enabled while the filter dialog
    // holds criteria, and opens it.
    QToolButton *DBGridAsigIButton = nullptr;

    // The five filter combos made the filter of the entries.
    void ExpresionFiltroAsig();
    // The filter bar hidden (entries in error, the filter dialog in its
    // place); while the user types into one of its boxes, once the focus
    // leaves the bar.
    void OcultaBarraFiltro();
    void wwDBLookupComboDlgProfes2Enter();
    void wwDBLookupComboDlgNomActivEnter();
    void wwDBLookupComboDlgNomAsgEnter();
    void wwDBLookupComboDlgNomAsg2Enter();
    // A subject name that an entry uses as its activity keeps its mark.
    void DBGridNomAsgFieldChanged(plat::Campo &campo);
    void MFiltroClick();
    // Why the filter dialog cannot act where the user stands: empty when
    // it can (on the subject entries' grid, none of them in error, the
    // filter combos empty).
    QString RechazoFiltro() const;
    // The filter dialog over the entries, in place of the filter combos;
    // refused with its word where it cannot act.
    void FiltraAsig();
    // Why find and replace cannot act: empty while a grid is in front.
    QString RechazoBuscar() const;
    // The find and replace dialog on the grid in front, the keyboard in its
    // box; refused with its word on a tab without a grid.
    void MBuscarClick();
    void TituloBuscar();

    // ------------------------------------------------------------------
    // Docked side panels (datos_paneles.cpp)

    // One panel at a time in the main window's side panel, by the tab in
    // front; the preference editor loaded from the row in front.
    void MuestraPanelPref();
    void MuestraPanelColorNomAsg();
    void MuestraPanelConex();
    void ActualizaPanelPref();
    // The preference editor on the line an edit command left in front of
    // the grid it acted on: under a teacher, group or room that is the
    // entry, wherever the focus stands (the Edit menu, the side panel).
    void ActualizaPanelFila();
    // The panel of the tab in front: the colours, the connection panel, or
    // the preference panel (which hides them all on a tab without one).
    void MuestraPanelPagina();
    void PreparaPref();
    void PreparaPrefAsig();
    // The pool lines in which the current teacher takes groups.
    void MuestraAsigProfDeProf();
    // The focus entering and leaving an entry-structure grid.
    void DBGridAsigEstructEnter();
    void DBGridAsigEstructExit();
    // 1 while an entry-structure grid has the focus.
    int EnEstructura = 0;

    // ------------------------------------------------------------------
    // Error pane, re-ordering, navigators, blocks (datos_errores.cpp)

    // The tab, row and column of the current row of the errors table, the
    // keyboard on them.
    void gridErroresDblClick();
    // The box of a teacher's, group's or room's form where the finding of
    // the error text (of the row `linea`) is typed away.
    QWidget *CajaDeError(Pagina *pagina, const QString &texto, int linea) const;
    // The error pane keeps room while the data hold errors, none without.
    void FormResize();
    void SplitErroresResize();
    // A row of a data table about to be posted.
    void DataSourcesUpdateData();
    // The order of teachers, groups or rooms by the Tag of the button.
    void BOrdenarProfClick(QObject *boton);
    void BOrdenarGruposClick(QObject *boton);
    void BOrdenarAulasClick(QObject *boton);
    // Before the navigators' insert buttons insert.
    void wwDBNavigator1InsertClick();
    void wwNavButton7Click();
    void wwNavButton21Click();
    void DBGridConexFieldChanged();
    void BAnadirProfesClick();
    void BAnadirAulasClick();
    void BAnadirGrupoClick();

    // ------------------------------------------------------------------
    // The teacher/group/subject cross table (datos_cruzada.cpp) and its
    // editing (datos_cruzada_edicion.cpp)
    //
    // Rows are the entities of one kind, columns those of another ('P'
    // teachers, 'G' groups, 'A' subject names); a cell holds at most one
    // subject entry of its row and column entities and shows its
    // abbreviation of the third kind. Rows and columns are numbered from 1
    // (row 0 and column 0 are the headings). The table and its panel edit
    // the entries in memory; the tab's commit writes them to asig.dbf.

    // The entry panel above the table: the kinds of rows and columns, the
    // fourteen boxes of the current cell's entry and its two buttons.
    QWidget *Draw3D4 = nullptr;
    QPushButton *BProfFilas = nullptr, *BGrupFilas = nullptr, *BAsigFilas = nullptr, *BProfColum = nullptr,
                *BGrupColum = nullptr, *BAsigColum = nullptr;
    ComboBusqueda *wwDBLookupComboDlgAsig2 = nullptr, *wwDBLookupComboDlgProf2 = nullptr,
                  *wwDBLookupComboDlgGrup2 = nullptr, *wwDBLookupComboDlgAulas2 = nullptr,
                  *wwDBLookupComboDlgNomActiv2 = nullptr;
    QLineEdit *EdNAlum = nullptr, *EdEdificio = nullptr, *EdNHoras = nullptr, *EdSesion = nullptr,
              *EdNCon = nullptr, *EdNConFlex = nullptr, *EdSesicon = nullptr;
    QComboBox *wwDBComboTipoHora2 = nullptr, *wwDBComboBoxNivelCon2 = nullptr;
    QPushButton *BOtraAsig = nullptr, *BNuevaAsig = nullptr;

    // The kinds of the rows and of the columns, never equal.
    char TipoFilasPGA = 'P', TipoColumnasPGA = 'G';
    // The slots of the teachers, groups and subject names in the order of
    // their tables when the tab was last shown: row r (column c) is the
    // entity at place r - 1 (c - 1) of its kind's list.
    std::vector<std::int32_t> ListaProfPGA, ListaGrupPGA, ListaNomAsgPGA;
    // The cell whose entry the panel shows and edits.
    int FilaActualPGA = 1, ColActualPGA = 1;
    // Set when a lookup of the panel is left on an empty cell: the third
    // kind's abbreviation of the entry the commit is to create.
    QString TextoCeldaPGA;
    // 1 after the tab is shown and while a box of the panel is being
    // edited: the next click on the table only ends it.
    int EditandoPGA = 0;
    // 1 from a mouse-down on a cell with an entry to the mouse-up.
    int ArrastrePGA = 0;
    int FilaOrigenPGA = 0, ColOrigenPGA = 0;
    AsigRec AsigArrastradaPGA{};

    void TabPGAShow();
    void TabPGAExit();
    // The table built again from the lists for the kinds chosen.
    void MuestraTablaPGA();
    void LlenaCeldasPGA();
    // The entry of a cell, IdVacio for an empty one and for a cell outside
    // the table.
    int SesionDeCelda(int fila, int columna) const;
    // Stores an entry (or IdVacio) in a cell of the table; nothing outside it.
    void GuardaCelda(int valor, int fila, int columna);
    // The next entry of the cell's row and column entities into the cell.
    void OtraAsigCelda(int fila, int columna);
    // The cell in the entry panel; the table's active cell back on the
    // current one.
    void OvcTablePGAActiveCellChanged(int fila, int columna);
    // The kind buttons: tipo 1 teachers, 2 groups, 3 subject names.
    void BFilasPGAClick(int tipo);
    void BColumPGAClick(int tipo);
    QString OvcTablePGAGetCellData(int fila, int columna) const;
    void OvcTablePGAGetCellAttributes(int fila, int columna, QColor &fondo, QColor &texto) const;
    // The number of entities of a kind, and the slot of the one at a place
    // (from 0); IdVacio outside the list.
    int NumEntidadesPGA(char tipo) const;
    std::int32_t EntidadPGA(char tipo, int lugar) const;
    // The abbreviation of the entity of a row (column) of the table.
    QString AbrevFilaPGA(int fila) const;
    QString AbrevColumnaPGA(int columna) const;

    void EditValoresPGAEnter(QWidget *caja);
    void EditValoresPGAExit(QWidget *caja);
    void wwDBLookupComboDlgPGAExit(ComboBusqueda *caja);
    // A box of the panel left with a text the data file cannot keep as the
    // entry's (it is marked with dialogo::CajaGuardable): told once the focus
    // is where the user sent it, the panel showing the cell as it stands,
    // and true; nothing is written.
    bool RechazaTextoPGA(QWidget *caja);
    // The panel written into the entry of a cell, or a new entry for it.
    void OvcTablePGADoneEdit(int fila, int columna);
    void BOtraAsigClick();
    void BNuevaAsigClick();
    // The box of the panel that holds the focus written into the entry, as
    // leaving it does.
    void TerminaEdicionPGA();
    void OvcTablePGAMouseDown(QMouseEvent *e);
    void OvcTablePGAMouseUp(QMouseEvent *e);
    // The edit commands on the cross table's tab: the entry of the table's
    // active cell cut, copied or deleted through the one-entry clipboard
    // PortapapelesPGA, pasted into the active cell as a new entry of its row
    // and column entities.
    QMenu *PopupMenu2 = nullptr;
    QAction *MCortar0 = nullptr, *MCopiar0 = nullptr, *MPegar0 = nullptr, *MBorrar0 = nullptr;
    void CortaPGA();
    void CopiaPGA();
    void PegaPGA();
    void BorraPGA();

    // ------------------------------------------------------------------
    // The data grids (datos_rejillas.cpp): a title click sorts by its column
    // (twice on a teacher, group or room: by its order number), the sort
    // column's title red, cells in their subject's or connection's colours.

    void DBGridTitleButtonClick(RejillaDatos *grid, const QString &campo);
    void DBGridCalcTitleAttributes(RejillaDatos *grid, const QString &campo, QColor &texto);
    void DBGridCalcCellColors(RejillaDatos *grid, const CeldaRejilla &celda, ColoresCelda &colores);
    // The sort field a grid's tab keeps (OrdenAsig, OrdenProf...); null for
    // a grid that sorts nothing.
    QString *OrdenDeRejilla(const RejillaDatos *grid) const;
    // The teacher, group and room titles of an entry grid, the one it is
    // ordered by saying whether by abbreviation or by number.
    void TitulaReferencias(RejillaDatos *grid);

    // ------------------------------------------------------------------
    // Cell-changed handlers of the entry grids (datos_celdas.cpp): the row
    // in front tidied as the user moves through it.

    void DBGridAsigCellChanged();
    void DBGridAsigEstructCellChanged();
    void DBGridAsigDeProfCellChanged();
    // The department lines: a line typed into recounts the totals, and is
    // tidied as the entries are, posted at once.
    void DBGridAsigDepartCellChanged();
    // The sessions an entry of those hours gets when none are typed: one-hour
    // sessions up to 14 hours, two-hour ones up to 28, a half at the end.
    static QString SesionesPorDefecto(const QString &horas);

    // ------------------------------------------------------------------
    // The preference summary tab (datos_resumen.cpp)

    QLabel *LPreferde = nullptr, *LPrefAsig = nullptr, *LPrefGrup = nullptr, *LPrefProf = nullptr,
           *LPrefAula = nullptr;
    ComboBusqueda *wwDBLookupComboDlgNomAsg1 = nullptr, *wwDBLookupComboDlgGrupos1 = nullptr,
                  *wwDBLookupComboDlgProfes1 = nullptr, *wwDBLookupComboDlgAulas1 = nullptr;
    QPushButton *BPrefAsig = nullptr, *BPrefGrup = nullptr, *BPrefProf = nullptr, *BPrefAula = nullptr;
    QButtonGroup *RGResPref = nullptr;

    void TabResPrefShow();
    // `tag` 1 subject entries, 2 groups, 3 teachers, 4 rooms.
    void BResPrefClick(int tag);

    // ------------------------------------------------------------------
    // Localisation (datos_idioma.cpp)

    // Titles of the grids and the tabs, columns and commands that the
    // data set's options show or hide.
    void Traduce();

protected:
    void EntraFoco() override;
    void SaleFoco() override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The handlers of datos_errores.cpp wired to their components.
    void ConectaPaneles();
    // The refusals of datos_campos.cpp on the tables' field changes; the
    // data module's own hooks come back when the window goes.
    void ConectaValidaciones();
    std::shared_ptr<void> validaciones_;
    void Reordena(int tipo, QObject *boton);
    // The data module's hooks the window set, put back when it goes.
    std::shared_ptr<void> ganchos_;

    void CreaComponentes();
    void CreaPaginaNomAsg();
    void CreaPaginaProfes();
    void CreaPaginaGrupos();
    void CreaPaginaAulas();
    void CreaPaginasEntradas();
    void ConectaEventos();
    // The popup menu and its commands; the lookups and the filter (made
    // with the components, bound once the tables are written).
    void CreaOrdenes();
    void CreaBusquedas();
    void EnlazaOrdenes();
    void EnlazaBusquedas();
    void ConectaRejillas();
    void ConectaCeldas();
    void CreaPaginaResPref();
    void CreaPaginaDepart();
    void EnlazaDepart();
    void MarcaLineasDepart(bool marca);
    bool EsRejillaEntradas(const RejillaDatos *grid) const;
    // The grids, edit boxes and navigators on their tables, once these are
    // written: the grids' columns, titles and editors.
    void EnlazaTablas();
    // The insert and delete buttons of the teacher, group and room
    // navigators, shown where the data module inserts and deletes the rows
    // of their table and `permite`.
    void MuestraAltasMaestros(bool permite);
    // The show handlers of the teacher, group and room tabs share one scheme.
    void MuestraTabRecurso(int tipo);
    // The grid scrolled back to its first columns.
    static void MuestraDesdeIzquierda(RejillaDatos *grid);
    // The docked side panels that exist hidden; the connection panel too
    // unless `conexion` is false.
    static void OcultaPanelesLaterales(bool conexion = true);
    // One view of the structure for tipo 1, 2 or 3.
    RejillaDatos *GridEstructura(int tipo) const;
    // The teacher, group or room handler; `tipo` 1, 2 or 3.
    void DataChangeRecurso(int tipo);
    // The teacher, group or room (`tipo` 1, 2 or 3) of slot `id`, read back
    // from its row under another abbreviation than `anterior`: the entries
    // and pools that name it follow, in memory and in their tables.
    void SigueAbreviatura(int tipo, int id, const std::string &anterior);
    // The same for the records a block dialog renamed.
    void SigueAbreviaturas(int tipo, const std::vector<AbrevCambiada> &cambiadas);
    // The row being inserted into `t` registered in the lowest free slot of
    // its array: its ID rewritten to the slot, the row read into it. With no
    // slot free the insert is cancelled, the user told, and false returned.
    bool RegistraFila(plat::Tabla &t);
    // Field by field, by position, as far as both tables have fields.
    static void CopiaCampos(plat::Tabla &origen, plat::Tabla &destino);
    // The popup item of a command.
    QAction *ItemDe(Orden o) const;
    // The cross table's tab is in front (its branch of the commands comes
    // with it).
    bool EnTablaPGA() const;
    // The lookups' list captions and columns, from the language file.
    void TraduceBusquedas();
    // The subject names or catalogue subjects a subject lookup offers for a
    // line of that group (or level and course).
    void OfreceAsignaturas(ComboBusqueda *combo, const QString &grupo, QString nivel, QString curso);

    // The cross table's tab and panel, and the handlers they are wired to.
    void CreaPaginaPGA();
    void ConectaPGA();
    // The three lookups of the axis kinds; the box of the third kind.
    ComboBusqueda *LookupPGA(char tipo) const;
    char TercerTipoPGA() const;
    // The boxes filled from an entry, or emptied (null).
    void LlenaPanelPGA(const AsigRec *a);
    // Cut, copy and delete follow whether the current cell holds an entry.
    void HabilitaCeldaPGA(bool hay);
    // The texts of the boxes changed by the user since the panel was filled.
    std::vector<QWidget *> modificadasPGA_;
    // The cells, (filas + 1) x (columnas + 1) with the headings' row and
    // column unused.
    std::vector<std::int32_t> celdasPGA_;
    int filasPGA_ = 0, columnasPGA_ = 0;

    struct Ventana;
    std::unique_ptr<Ventana> ventana_;      // the VentanaDatos the window installs
    std::unique_ptr<plat::Tabla> deposito_; // TablaDeposito, once made
    bool cerrada_ = false;
    // ConfirmaPagina is running (a road it serves may come back to it).
    bool confirmando_ = false;
    // LeeTablas is reading the masters one after another: the tab in front
    // does not follow them.
    bool releyendo_ = false;
    // The comment was refused for characters the data file cannot hold and
    // the user is being told (the roads that commit meanwhile tell nothing).
    bool comentarioRechazado_ = false;
    // The data set as the last commit of a tab left it (HuellaDatos): an
    // edit that reached memory since then is still to be committed.
    QByteArray huellaConfirmada_;
    // The filter bar is to be hidden once the focus leaves it.
    bool barraPorOcultar_ = false;
    // TablaAsig was inserting a row when last told of its state.
    bool insertandoAsig_ = false;
    // The same for TablaAsigEstruct, the subject names, the pools and the
    // department lines.
    bool insertandoEstruct_ = false, insertandoNomAsg_ = false, insertandoAsigProf_ = false,
         insertandoAsigDepart_ = false;
    // Whether a notice of t tells a row just inserted and posted (the state
    // going from inserting to browsing on a record; a cancelled insert has
    // none), keeping `insertando` in step with t's state. A new row taken
    // back before anything of it was posted leaves the data set's change
    // flags as they were before it was asked for.
    bool NuevaPostada(plat::EnlaceDatos::Aviso aviso, std::int64_t registro, const plat::Tabla &t,
                      bool &insertando);
    // Whether a notice of t tells an edit of a stored row ended (posted or
    // cancelled), keeping `editando` in step with t's state.
    static bool EdicionTerminada(plat::EnlaceDatos::Aviso aviso, const plat::Tabla &t, bool &editando);
    // What a notice of t tells of its row, keeping both flags in step.
    Guardada ComoGuardada(plat::EnlaceDatos::Aviso aviso, std::int64_t registro, const plat::Tabla &t,
                          bool &insertando, bool &editando);
    // The change flags and the data set as they were when a new row of
    // `tablaNueva_` was asked for.
    struct AntesDeNueva
    {
        const plat::Tabla *tabla = nullptr;
        int datosModificados = 0, cambiosEnPagina = 0, cambiosEnDatos = 0;
        QByteArray huella;
    } antesDeNueva_;
    // The change flags back as they were before the new row was asked for,
    // while nothing of it reached the data set.
    void DesmarcaNuevaSinTeclear();
    bool editandoNomAsg_ = false, editandoAsigProf_ = false, editandoAsigDepart_ = false;
};

// The window while it exists; null otherwise.
extern TMarcoDatos *MarcoDatos;
// What the checks stopped (a generation request, a reorganisation): the
// window comes forward with the error pane open on their first row. Without
// the window (no data set shown) the rows are told in a box.
void MuestraErroresComprobacion();
// The optional subject catalogue MatIB.dbf of the interchange, opened when
// the window is made and found in the program folder's ZTEMP; null when
// there is none.
extern plat::Tabla *TablaMatIB;
// The record number of the master row for which the side of the teacher,
// group or room tab was last refreshed; -1 when the window is made.
extern int UltimoRegProf, UltimoRegGrup, UltimoRegAula;
