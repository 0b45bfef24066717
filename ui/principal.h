#pragma once
// What the windows see of the main window. The windows (solution,
// data-entry, dialogs, reports, interchange) never include the main window
// itself: they reach it through this interface, which the main window
// implements and installs when it is made. Tests install a fake one.
//
// Only what the windows ask of the main window is here: its panels and the
// docking into them, its caption, the data-entry and solution windows it
// opens, the error pane rule, synchronisation, closing the windows of the
// data set, the state of its menus and tool buttons, and the fields the
// windows read and set. Services that need no main window (emptying the
// errors table, the out-of-memory message) are core's (core/principal.h).

class QString;
class QWidget;

class Principal
{
public:
    virtual ~Principal() = default;

    // The main window itself: the owner of the side panels, of the dialogs
    // it opens and of the windows that float on top of it.
    virtual QWidget *Ventana() = 0;

    // The three panels: the side panel at the right (one side panel at a
    // time), the data panel (the data-entry window) and the solution panel
    // at the bottom (solution window 0).
    enum class Panel { Info, Dat, Sol };
    virtual QWidget *PanelDe(Panel panel) = 0;
    // Docks a window into a panel (no frame, filling it), or lets it float
    // on top of the main window; the caller shows it.
    void Acopla(QWidget *ventana, Panel panel);
    void Flota(QWidget *ventana);

    // The caption from the current data file.
    virtual void PonTitulo() = 0;
    // Shows the data-entry window, creating it when it does not exist;
    // direction 1 tells a new window that its tables are current already
    // (after an import), 0 the ordinary case.
    virtual void MuestraMarcoDatos(int direccion = 0) = 0;
    // Opens a solution window in the first free of the ten slots.
    virtual void AbreMarcoSoluc() = 0;
    // The error pane rule: room for the data-entry window's error pane while
    // the data hold errors, the solution panel's height back when not.
    virtual void AjustaPanelErrores() = 0;
    // With CBSincro checked, the active solution window shows the teacher,
    // group or room of the data-entry window's current row.
    virtual void Sincroniza() = 0;
    // Closes and frees every window of the current data set. Callers clear
    // EventosDatos around it.
    virtual void CierraVentanas() = 0;
    // Hides the data-entry window's find dialog, when there is one.
    virtual void OcultaBuscar() = 0;
    // "Salvar datos": to the data set's own file, or under a new name while
    // it has none.
    virtual void MSalvarDatosClick() = 0;
    // Writes a configuration file (1 the program's, 2 the data set's) with
    // what the main window keeps of it (the grid font, synchronisation);
    // false, the user told why where there was a file to write, when it
    // was not written.
    virtual bool SalvaConfig(int modo);
    // The print command: the report of the window in front (the incidents
    // window's print button reaches it here).
    virtual void FilePrint() {}
    // Applies the language file in force to every open window of the
    // program at once: the main window and its caption, the data-entry
    // window, every solution window with its report titles and the side
    // panels, the one in front loaded again; and reads the message-box
    // captions and day names again. A window that changes the language or
    // its texts calls it (CambiaIdioma does).
    virtual void TraduceVentanas();

    // The menu items, tool buttons and tool-bar panels of the main window
    // that the windows enable, show or press, by their names there.
    enum class Mando {
        // the tool-bar panels
        PanelSBDatos,
        PanelSBGuardar,
        PanelSBSoluc,
        // the Edit menu and its buttons
        MEditar,
        MCortar,
        MCopiar,
        MPegar,
        MBorrar,
        MInsertar,
        MSuprimirLinea,
        MRecuperarLinea,
        MDuplicarLinea,
        MFiltro,
        MBuscar,
        MEnviaraDepart,
        SpeedButtonCorta,
        SpeedButtonCopia,
        SpeedButtonPega,
        SpeedButtonFiltro,
        SpeedButtonBusca,
        // the Generate menu
        MAsistenteGenerar,
        MPonerTodas,
        MPonerNoColocadas,
        MPonerEditada,
        MPonerActual,
        MMover,
        MMoverNoCondic,
        MMoverMarcadas,
        MMoverEditada,
        MReorganizarSistema,
        // the Solutions menu, and exporting
        MSoluciones,
        MMarcoSoluciones,
        MExportar,
        // the solution tool bar
        SpeedButtonEditar,
        SpeedButtonCopiar,
        SpeedButtonQuitar,
        SpeedButtonPoner,
        SpeedButtonFijar,
        SpeedButtonfijartodo,
        SpeedButtonFijarhorario,
        SpeedButtonMarcar,
        SpeedButtonMarcartodo,
        SpeedButtonPermutar,
        SpeedButtonIntercambiar,
        SpeedButtonConfCelda,
        SpeedButtonCopiaClip,
        // printing, the font boxes and the layout
        MImprimir,
        SpeedButton9,
        OvcFontComboBox,
        OvcComboSizeFontBox,
        SBLayout3,
    };
    // The name a control has in the main window ("MFiltro").
    static const char *NombreMando(Mando m);
    virtual void HabilitaMando(Mando m, bool habilitado) = 0;
    virtual void MuestraMando(Mando m, bool visible) = 0;
    // A tool button kept down, or let up.
    virtual void PulsaMando(Mando m, bool pulsado) = 0;
    // The menu becomes MenuDatos, the menu while a data set is shown.
    virtual void PonMenuDatos() = 0;
    // The data-entry guide's mode: the data panel alone, without the start
    // tool bar and the menu; or back to the data and solution panels, the
    // tool bar and MenuDatos.
    virtual void ModoGuia(bool activo) = 0;

    // Fields of the main window that the windows read and set.
    // The direction the data-entry window synchronises in: 1 after an
    // import, 0 otherwise; set before the window is created.
    int Tag = 0;
    // 1 where a slot of the ten solution windows holds an open window.
    int SolucAbierta[10] = {};
    // 1 while the generation wizard runs modally.
    int DesdeAsistente = 0;

    // Whether a floating solution window (slots 1 to 9) is open.
    bool HaySolucFlotante() const;

    // The commands of the Generar menu (the wizard, Poner, Mover,
    // Reorganizar sistema) may be chosen or not by where the user is, which
    // every road that shows or greys them names here:
    enum class LugarGenerar {
        Soluciones,    // a solution window comes forward: all of them
        VentanaDatos,  // the data-entry window comes forward: all, but
                       // without a timetable only the wizard and Todas
        PestanasDatos, // the keyboard goes into the data tabs: none while
                       // the data hold errors or warnings, or there is no
                       // timetable
        ListaErrores,  // the keyboard goes into the errors list: as
                       // VentanaDatos, so that the user can generate again
    };
    void HabilitaGenerar(LugarGenerar lugar);
    // The same again where the user is, after the data checks changed what
    // they found (a save, a tab committed): warnings gone give the commands
    // back where errors had greyed them.
    void RehabilitaGenerar() { HabilitaGenerar(lugarGenerar_); }

private:
    LugarGenerar lugarGenerar_ = LugarGenerar::VentanaDatos;
};

// The main window the windows reach; none while there is no main window
// (headless programs, tests of a window alone). The main window installs
// itself when it is made and removes itself when it goes.
Principal *PrincipalInstalada();
void InstalaPrincipal(Principal *principal);

// Translates a window from the language file: every window right after it
// is created, the main window on every activation. A dialog's Intro is
// settled here too (IntroSoloDeSuDialogo). Needs no main window.
void TraduceForm(QWidget *ventana);
