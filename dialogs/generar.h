#pragma once
// The generation dialog: the settings of a run (search power, the condition
// tree, time limits, advanced generation and its weight set), its progress
// (counters, banner, clocks, a map of the groups' weeks, the memory
// counter) and its buttons. A window over the engine's run (engine/generar.h),
// which reaches it through VentanaGeneracion.

#include "engine/generar.h"

#include <QDialog>
#include <QElapsedTimer>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The progress map: one cell of 3 x 3 pixels per group (rows) and slot
// (columns), in the colour of the subject there, centred in its box.
class TMapaCuadritos : public QWidget
{
public:
    explicit TMapaCuadritos(QWidget *padre);
    // The groups shown, one per row.
    std::vector<int> GruposCuadritos;
    int Filas() const { return int(GruposCuadritos.size()); }
    int Columnas() const;
    // Where the map stands in its box.
    QRect Rejilla() const;
    static constexpr int kCelda = 3, kAncho = 210, kAlto = 141;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The presets of step 2 of the generation wizard, which the dialog applies
// when the request comes from the wizard (the main window's DesdeAsistente):
// the wizard sets them from its radio buttons RBPrueba, RBMedia1, RBMedia2,
// RBAlta and its check box CBMostrarCambios before it starts the request.
struct EleccionAsistenteGen
{
    enum Preset { Ninguno, Prueba, Media1, Media2, Alta };
    Preset preset = Ninguno;
    bool mostrarCambios = false;
};
extern EleccionAsistenteGen EleccionAsistente;

class TFormGenerar : public QDialog, public VentanaGeneracion
{
public:
    explicit TFormGenerar(QWidget *padre = nullptr);
    ~TFormGenerar() override;

    // VentanaGeneracion
    void LeeParametros() override;
    void Rotulo(RotuloGen r, const QString &texto) override;
    void Botones(BotonesGen b) override;
    void RelojSesion(bool enMarcha) override;
    double SegundosSesion() override;
    double SegundosTotal() override;
    void MuestraMemoria() override;
    void RepintaCuadritos() override;
    void Sonido(const QString &archivo) override;
    int MuestraCambios(int modo) override;
    void Cierra() override;
    void MuestraMarcoDatos() override;
    int SalvaDatos() override;
    void PonTitulo() override;

    // The controls, by their names.
    QTreeWidget *TreeCondiciones;
    QSlider *TrackBarPotencia;
    QSpinBox *EdTiempoMaxSesion, *EdTiempoParada;
    QCheckBox *CBGenAvanzada;
    QPushButton *BConfGenAv;
    QLineEdit *wwDBEditConfGen;
    QWidget *wwDBNavigatorConfGen;
    QLabel *LCombEncontradas, *labCombEncontradas, *labMemDisp, *labTotSes, *labActSes, *labSinColSes;
    QLabel *labPond = nullptr, *labAlter = nullptr, *labContig = nullptr, *labPrefer = nullptr,
           *labProhib = nullptr, *labPot, *labTextoGen;
    QLabel *OvcClockTotal, *OvcClockSesion;
    // The caption, written inside the frame: the window has no title bar.
    QLabel *labTitulo = nullptr;
    TMapaCuadritos *DGCuadritos;
    QPushButton *BGenerar, *BParar, *BSigSes, *BSalir;
    QTimer *Timer1;

    // What the items of the tree keep besides their caption: their key
    // text, and the indices of their icon and of their icon while selected.
    static constexpr int RolClave = Qt::UserRole, RolIcono = Qt::UserRole + 1, RolIconoSel = Qt::UserRole + 2;

    // The condition node `nodo` (NodoCondicion) found in the tree by its
    // key text; null when the loaded tree lacks it.
    QTreeWidgetItem *NodoArbol(int nodo) const;
    // The choice of each condition node (its first checked child; -1 none),
    // and checking one child (its siblings unchecked).
    int EleccionNodo(int nodo) const;
    void MarcaEleccion(int nodo, int hijo);
    // A choice was checked or unchecked by the user: its siblings are
    // unchecked and its node shows its icon.
    void TreeCondicionesToggleCheckbox(QTreeWidgetItem *item);
    // The tree of simple or advanced generation, loaded anew, captioned and
    // checked from the settings.
    void CargaArbol();
    void CBGenAvanzadaClick();
    // The weight sets dialog; its current row becomes the run's weights.
    void BConfGenAvClick();
    // The wizard's presets: tree, time limits, power, advanced generation
    // and the weight set (found in confgen.DBF, or appended to it).
    void AplicaAsistente(const EleccionAsistenteGen &e);

    // The checks before the run stopped it: their rows are to be shown.
    bool ErroresPendientes = false;

    void BGenerarClick();
    void BPararClick();
    void BSigSesClick();
    void BSalirClick();
    void Timer1Timer();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;
    void changeEvent(QEvent *e) override;

private:
    void FormCreate();
    void FormClose();
    void NuevasMarcas();
    void MuestraConjunto();
    void AnchoConjuntos();
    void AnchoParaConjunto(const QString &texto);
    void MueveConjunto(int como);
    void ActualizaRelojes();
    QLabel *Contador(const char *nombre);

    QElapsedTimer total_, sesion_, refresco_;
    double sesionParada_ = 0;
    bool sesionEnMarcha_ = false, cerrado_ = false;
};

// The generation dialog while it exists; null otherwise.
extern TFormGenerar *FormGenerar;

// Every generation request of the program: the data brought up to date, the
// checks, the dialog shown modally; afterwards the solution and incidents
// windows. `modo` is one of the mode texts of engine/generar.h.
void GenerarHorario(const QString &modo);
