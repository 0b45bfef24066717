#pragma once
// The main window: its menus, tool bar, panels and status line, start-up in
// its creation, the autosave tick, the close question and shutdown.

#include "core/respaldo.h"
#include "platform/interfaz.h"
#include "ui/principal.h"

#include <functional>
#include <memory>
#include <QMainWindow>

class EdicionQt;
class QAction;
class QCheckBox;
class QComboBox;
class QFont;
class QFontComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolButton;
class TMarcoDatos;
class TMarcoSoluc;

class TMainForm : public QMainWindow, public plat::Progreso, public Principal
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Whether the model could be allocated; the program cannot work without it.
    bool ModeloReservado() const { return modeloReservado_; }

    // What the windows ask of the main window (ui/principal.h).
    QWidget *Ventana() override { return this; }
    QWidget *PanelDe(Panel panel) override;
    // The caption from the current data file (see TituloDatos).
    void PonTitulo() override;
    void MuestraMarcoDatos(int direccion = 0) override;
    void AbreMarcoSoluc() override;
    void AjustaPanelErrores() override;
    void Sincroniza() override;
    // Closes and frees every window of the current data set: the side panels,
    // the data-entry window and the solution windows. Callers clear
    // EventosDatos around it.
    void CierraVentanas() override;
    void OcultaBuscar() override;
    // A command whose window the program does not have yet stays disabled
    // whatever a window asks (see Construido).
    void HabilitaMando(Mando m, bool habilitado) override;
    // Whether a menu item or control has its command in this program.
    static bool Construido(const QObject *c);
    void MuestraMando(Mando m, bool visible) override;
    void PulsaMando(Mando m, bool pulsado) override;
    void PonMenuDatos() override;
    void ModoGuia(bool activo) override;
    // "Entrada de datos": the data-entry guide over a new data set (from the
    // start menu) or over the one shown (from the data menu: a new one
    // while none is).
    void MAsistenteEntrarDatosClick(bool desdeDatos);
    void MemoriaInsuficiente(const QString &etiqueta);
    void VaciaErrores();

    // The configuration file: mode 1 the program's own, mode 2 the data
    // set's; the window takes the grid font, CBSincro and the panel sizes
    // from it and gives them to it.
    void LeeConfig(int modo);
    bool SalvaConfig(int modo, ParteConfig parte) override;
    // What the configuration takes of the window: the grid font and CBSincro.
    void TomaConfig();
    void TraduceVentanas() override;
    // What the window takes of the configuration in force.
    void AplicaConfig();
    // Writes the data set (empty: to its own file) and records the file in
    // the recent list; 1 when written.
    int SalvaDatos(const QString &ruta = {});
    // The one road by which the program reads a data set (Open, a recent
    // file, a kept state): the data set's configuration, the file by the
    // reader of its version (engine/carga.h), what the window takes of both.
    // 1 when the data set was read.
    int LeeDatos(const QString &ruta = {});
    // After a data set was read: its windows, and its solution (that of an
    // older data set from its old solution file, or a new one). False when
    // the data-entry window could not be made (the user has been told).
    bool MuestraDatosLeidos();
    // "Abrir datos...", "Salvar datos" and "Salvar datos como...".
    void FileOpen();
    void MSalvarDatosClick() override;
    void MSalvarDatosComoClick();
    // "Imprimir": the report of the window in front (app/imprimir.cpp).
    void FilePrint() override;
    // "Salvar estado actual", "Recuperar estados anteriores" and the restore
    // of the kept state `ruta`.
    void MSalvarestadoactualClick();
    void MRecuperarEstadosAnterioresClick();
    void RecuperaEstado(const QString &ruta);
    // "Nueva solución", and the old solution file of an older data set.
    void NuevaSolucClick();
    void MAbrirSolClick();
    // Closes and frees the solution windows only. Callers clear EventosDatos
    // around it.
    void CierraMarcosSoluc();
    // "Nuevos datos": an empty data set named anonimo.dat, with the default
    // general parameters.
    // False when the user kept the data set open.
    bool FileNew();
    // Records the current data file in the recent-files list (its newest
    // entry, without repetitions) and rebuilds both "Historia" menus.
    void ActualizaRecientes();
    // A "Historia" item: its data file read in place of the current one.
    void MHistClick(QAction *item);
    // The layout buttons: data and solution, data only, solution only.
    void LayoutClick(QToolButton *boton);
    // "Datos" of the Datos menu: the data panel alone beside a wide side panel.
    void MSoloDatosClick();
    // "Reorganizar sistema": the data checked and, without errors, the
    // sessions carried over to the data as they stand.
    void MReorganizarSistemaClick();
    // "Fuente": the grid font chosen in the font dialog; one the grid font
    // does not take is told, and the dialog shown again with it.
    void MFuenteClick();
    // The grid font the user chose (the font dialog or the tool bar's two
    // boxes): in force, shown in the boxes and applied; a font changed is
    // the data set's setting, kept with its next save and asked about when
    // the data set is left.
    void CambiaFuenteRejilla(const QFont &fuente);
    // The grid font applied to the list grids of the data-entry window and
    // of the active solution window.
    void AplicaFuenteRejilla();
    // "Horario por asignatura": the subject picker, which previews the report.
    void MHorarioAsignatClick();
    // "Acerca de...".
    void MAcercaDeClick();
    // "Parámetros generales": the dialog shown while it asks to be; when it
    // changed the data set, its windows closed and made again over tables
    // rebuilt from memory.
    void MParametrosGeneralesClick();
    // "Copia de Seguridad": the autosave's file name and interval; accepted
    // with a change, written to the data set's configuration at once.
    void MCopiaSeguridadClick();
    // "Importar Datos": the data set replaced by one read from the
    // interchange tables, its windows and a new solution; with nothing
    // imported, the start menu. "Exportar": the interchange tables and the
    // export wizard.
    void MImportardatosClick();
    void MExportarClick();
    // "Combinar horarios" (the merge wizard), from the start menu or, after
    // the question about a modified data set, from the data menu.
    void MAsistenteCombinarHorariosClick(bool desdeDatos);
    void CBSincroClick();

    // How the data-entry window is made, with the main window as its owner
    // (its creation writes or reads its tables as Tag says); tests may put
    // another in its place, and with none no window is made.
    static std::function<TMarcoDatos *(QWidget *duena)> FabricaMarcoDatos;

    // The menu shown: MenuInicio until a data set is shown, then MenuDatos.
    void PonMenu(QMenuBar *menu);
    QMenuBar *MenuActual() const;

    // The side and solution panels' sizes (0 hides their contents).
    void PonAltoPanelSol(int alto);
    void PonAnchoPanelInfo(int ancho);
    int AltoPanelSol() const;
    int AnchoPanelInfo() const;

    // Whether the generation dialog exists (the autosave waits meanwhile);
    // found by its name, "FormGenerar".
    bool ExisteFormGenerar() const;

    // The progress of long operations: panel 0 of the status line, the meter,
    // the wait cursor and the event pump.
    void Estado(const QString &texto) override;
    void Medidor(int porcentaje) override;
    void CursorEspera(bool activo) override;
    void AtiendeEventos() override;

    // The room picker and the description of the session being moved, for
    // the editing operations of the engine.
    std::unique_ptr<EdicionQt> EdicionManual;
    // The autosave clock, made at creation and deleted at shutdown.
    std::unique_ptr<TRelojRespaldo> RelojRespaldo;

    // The two menus. Items of the start menu end in 0 (MSalir0) where the
    // data menu has an item of the same name (MSalir).
    QMenuBar *MenuInicio = nullptr;
    QMenuBar *MenuDatos = nullptr;

    QMenu *MArchivos0, *MHistoria0, *MAsistentes0, *MUtilidades0, *MAyuda0;
    QAction *MNuevosDatos0, *MAbrirDatos0, *MHist01, *MHist02, *MHist03, *MHist04, *MHist05,
        *MAsistenteEntrarDatos1, *MAsistenteCombinarHorarios1, *MImportarDatos0, *MSalir0, *MCopiaSeguridad0,
        *MCambioIdioma0, *MCambioTextosImpHorarios0, *MConfigurarplantillas0, *MContenidos0, *MComoUsarAyuda0,
        *MAcercaDe0;

    QMenu *MArchivos, *MHistoria, *MAsistentes, *MEditar, *MDatos, *MGenerar, *MPoner, *MMover, *MSoluciones,
        *MUtilidades, *MAyuda;
    QAction *MNuevosDatos, *MAbrirDatos, *MHist1, *MHist2, *MHist3, *MHist4, *MHist5, *MSalvarDatos,
        *MSalvarDatosComo, *MAsistenteEntrarDatos2, *MAsistenteCombinarHorarios2, *NuevaSoluc,
        *MSalvarestadoactual, *MRecuperarEstadosAnteriores, *MImprimir, *MImportarDatos, *MExportar, *MSalir;
    QAction *MCortar, *MCopiar, *MPegar, *MBorrar, *MInsertar, *MSuprimirLinea, *MRecuperarLinea,
        *MDuplicarLinea, *MFiltro, *MBuscar, *MEnviaraDepart;
    QAction *MParametrosGenerales, *MSoloDatos;
    QAction *MAsistenteGenerar, *MPonerTodas, *MPonerNoColocadas, *MPonerEditada, *MPonerActual,
        *MMoverNoCondic, *MMoverMarcadas, *MMoverEditada, *MMoverActual, *MReorganizarSistema,
        *MReorganizarAutomat;
    QAction *MMarcoSoluciones, *MHorarioAsignat;
    QAction *MFuente, *MCopiaSeguridad, *MCambioIdioma, *MCambioTextosImpHorarios, *MConfigurarPlantillas;
    QAction *MContenidos, *MComoUsarAyuda, *MAcercaDe;

    // The tool bar and its four button panels, left to right.
    QWidget *SpeedBarInicio, *PanelSBAbrir, *PanelSBDatos, *PanelSBGuardar, *PanelSBSoluc;
    QToolButton *SpeedButtonNuevo, *SpeedButtonAbrir;
    QToolButton *SpeedButtonCorta, *SpeedButtonCopia, *SpeedButtonPega, *SpeedButtonBusca, *SpeedButtonFiltro;
    QCheckBox *CBSincro;
    QComboBox *OvcComboSizeFontBox;
    QFontComboBox *OvcFontComboBox;
    QToolButton *SpeedButtonSalvar, *SpeedButtonNuevaSoluc, *SpeedButton9, *SBLayout1, *SBLayout2, *SBLayout3;
    QToolButton *SpeedButtonEditar, *SpeedButtonCopiar, *SpeedButtonQuitar, *SpeedButtonPoner,
        *SpeedButtonFijar, *SpeedButtonfijartodo, *SpeedButtonFijarhorario, *SpeedButtonMarcar,
        *SpeedButtonMarcartodo, *SpeedButtonPermutar, *SpeedButtonIntercambiar, *SpeedButtonConfCelda,
        *SpeedButtonCopiaClip;

    // The side panel at the right (docks one panel at a time), and Panel1
    // with the data panel above the solution panel.
    QSplitter *SplitVert, *SplitHor;
    QWidget *PanelInfo, *Panel1, *PanelDat, *PanelSol;

    // The status line: panels of 250, 100 and 50 pixels and the meter.
    QStatusBar *StatusLine;
    QLabel *PanelEstado[3];
    QProgressBar *OvcMeter1;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void FormCreate();
    void FormActivate();
    void FormClose(QCloseEvent *e);
    // The modal window in front of all (the changes viewer waiting for its
    // answer) raised and activated.
    static void TraeModalAlFrente();
    void FormDestroy();
    void ShowHint(const QString &sugerencia);
    void AppIdle();
    // Back in the main window from another one, the focus stands where it
    // stood: the window it lies in is told it is in front again.
    void VuelveFoco();
    // The report of the data-entry window's tab in front, of the solution
    // window's page in front; false when the page has none.
    bool ImprimeDatos();
    bool ImprimeSoluc(TMarcoSoluc *m);

    void CreaMenus();
    void CreaBarra();
    void CreaPaneles();
    void CreaLineaEstado();
    void ConectaOrdenes();
    // Commands whose window the program does not have yet: present and
    // disabled, whatever the windows ask of them.
    void MarcaPorConstruir();
    void PorConstruir(QObject *c);
    // The windows of the data set closed and the working tables rebuilt
    // empty, before another data set takes the place of the current one.
    void CierraDatos();
    // The windows of the data set that a failed read brought back.
    void MuestraDatosRecuperados();
    // A data set read by `lee` in place of the current one, and shown; one
    // whose data-entry window cannot be made counts as not read, and
    // `sinVentanas` tells the caller not to make windows again for the data
    // set that comes back. 1 when it was read and shown.
    int LeeYMuestra(const std::function<int()> &lee, bool &sinVentanas);
    void SplitHorMoved();
    void SplitVertMoved();
    // The focus entered the solution panel: the data-entry window's tab is
    // committed and every check runs, as the timetables are about to be
    // worked on.
    void PanelSolEnter();
    void MuestraFuente();
    // The tool bar's font boxes take what is typed in them on Enter, on a
    // choice from their list, and when the user goes on to another control:
    // a name or a size the grid font takes is put in force; another is told
    // and stays in its box, chosen, to be mended. A box is taken only when
    // its text is not the one shown for the font in force; a text already
    // told and left as it was gives way to the font in force as the box is
    // left.
    enum class Toma { Lista, Intro, Deja };
    void TomaNombreFuente(Toma como);
    void TomaTamanoFuente(Toma como);
    // The refusal of a font box's text, told, the box given the focus and
    // its text chosen.
    void RechazaFuente(QComboBox *caja, const QString &rechazo);
    // The control of the main window that a name of the windows' stands for.
    QObject *Control(Mando m) const;

    QStackedWidget *menus_ = nullptr;
    QTimer *inactivo_ = nullptr;
    bool modeloReservado_ = false;
    // The program's configuration was written as the window closed.
    bool configCerrada_ = false;
    int cursores_ = 0;
    // The last data file the recent files could not keep, told once.
    QString recienteAvisado_;
    // The texts of the font boxes as shown for the font in force, last
    // refused, and a box left whose text is still to be taken.
    QString nombreMostrado_, tamanoMostrado_, nombreRechazado_, tamanoRechazado_;
    bool dejandoNombre_ = false, dejandoTamano_ = false;
};

extern TMainForm *MainForm;
// The font of the timetable and list grids, chosen in the main window.
extern QFont *FuenteRejilla;
