#pragma once
// The cell layout dialog: which data items a timetable cell of one view
// shows (the cell elements), where each lies inside one line of the cell
// (the blue sample band), in which font, how many lines a cell has, the size
// of one line, the hours shown and a few cell options. It edits the cell
// part of one of the six shared layouts (core/config.h); the page-header
// part is the print options dialog's.
//
// An element button reserves the first free of the ten slots; a click on
// the band places it there. A placed element is selected, moved and sized
// with the mouse on an 8-pixel grid; the band itself can only be sized.
// The default buttons and "Borrar elemento" change the layout at once (a
// later Cancel keeps what they did); OK stores the rest.
//
// The solution window runs it (TMarcoSoluc::ConfiguraCelda) and lays its
// grid out again afterwards.

#include "core/config.h"
#include "core/textos.h"
#include "ui/formas.h"

#include <QColor>
#include <QLabel>

class ControlTamano;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QScrollArea;
class QSpinBox;

// The cell element codes as the layouts store them, numbered from 1 as the
// dialog numbers its elements; 0 for a code that names none ("." and the
// empty text among them). Codes are compared exactly, case included.
inline constexpr int kElementosCelda = 21;
const char *CodigoElementoCelda(int numero);
int ElementoCeldaDeCodigo(const char *codigo);
// The text an element shows on the sample band ("ASIG").
QString MuestraElementoCelda(int numero);

// One element on the band: a framed text whose Tag is its element number
// (0: the slot is free).
class ElementoCelda : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    int Tag = 0;
    // The colour the slot's font record keeps (a QFont has none).
    std::int32_t ColorFuente = kColorTextoVentana;
    // Sizes itself to its text while on.
    void PonAutoTamano(bool si);
    bool AutoTamano() const { return autoTamano_; }
    void PonTexto(const QString &t);
    void PonFuente(const QFont &f);

private:
    bool autoTamano_ = true;
};

class TFormConfCelda : public FormaModal
{
    Q_OBJECT
public:
    // `conf` is the layout of the solution window's view `tipoVista` (1 one
    // teacher ... 6 all rooms).
    TFormConfCelda(QWidget *propietario, ConfCelda *conf, int tipoVista);
    ~TFormConfCelda() override;

    ConfCelda *Conf;
    int TipoVista;

    // Components.
    QScrollArea *ScrollBox1;
    QWidget *PanelCelda;
    QWidget *fcButtonGroup1;
    QButtonGroup *grupoElementos_;
    QPushButton *BElemento[kElementosCelda + 1] = {}; // by element number, [0] unused
    QLabel *LExplicacion;
    QPushButton *BFuente, *BBorrar, *BDefecto, *BDefecto2, *BFuenteTextos, *BOK, *BCancelar;
    QFontComboBox *FontCombo;
    QComboBox *FontSizeCombo;
    QWidget *Panel1;
    QLabel *LNumLineas, *LMostrar, *LHasta;
    QSpinBox *SpinNLin, *SpinDesde, *SpinHasta;
    QCheckBox *CBColor, *CBAcumularGrupos, *CBRepEnCadaCelda, *CBOcultarColumnaHoras;
    QCheckBox *CBLineas, *CBBorrador, *CBComentarios, *CBListaProf, *CBUnoSolo;
    ControlTamano *SizeControl1;
    // The ten element controls, one per slot.
    ElementoCelda *Elementos[10] = {};

    // The slot an element button reserved that waits to be placed (-1
    // none), and the band's Tag: 0 while a choice is pending.
    int SlotElegido = -1;
    int TagPanelCelda = 100;
    // The font of other texts and its colour, as BFuenteTextos holds them.
    QFont FuenteTextos;
    std::int32_t ColorFuenteTextos = kColorTextoVentana;

    // Handlers.
    void FormCreate();
    void FormActivate();
    void FormClick();
    void PanelCeldaMouseDown(const QPoint &p);
    // One of the 21 element buttons (BPreferencias ... BHora).
    void ElementoClick(int numero);
    void BFuente0Click();
    void FontComboChange();
    void FontSizeComboChange();
    void BFuenteTextosClick();
    void BBorrarClick();
    void BDefectoClick();
    void BDefecto2Click();
    void BOKClick();
    bool SizeControl1TargetChanging(QWidget *w);
    void SizeControl1TargetChanged(QWidget *w);
    // Builds the sample from the layout (crea: make the ten controls).
    void MuestraCelda(bool crea);

    // The element control selected with the size control (null for none
    // or the band).
    ElementoCelda *Seleccionado() const;

protected:
    void showEvent(QShowEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Defecto(bool grande);
    void CargaOpciones();
    void MuestraFuente(const QFont &f);
    bool activado_ = false;
};

// The dialog while it is shown; null otherwise.
extern TFormConfCelda *FormConfCelda;
