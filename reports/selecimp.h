#pragma once
// The print options of the timetable prints: which timetables, the paper,
// margins and columns, the options, the fonts of the headings and listings,
// and the page header, laid out on a sample by placing, moving and sizing
// its elements. Everything but the choice of timetables is written straight
// into the view's layout record, where it stays for later prints and is
// saved with the configuration files; the print reads the choice itself.
//
//   TFormSelecImprimir d(ventana, *MarcoSoluc->ConfVista, MarcoSoluc->TipoVista);
//   TraduceForm(&d);
//   if (d.exec() == plat::RespOk) ... d.EdDesde->text() ...

#include "core/config.h"
#include "reports/horario.h"
#include "reports/paginahorario.h"
#include "ui/formas.h"

#include <array>
#include <QFrame>

class ComboBusqueda;
class ControlTamano;
class GrupoRadio;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QShowEvent;
class QPushButton;
class QScrollArea;
class TMarcoSoluc;

class TFormSelecImprimir;

// The header panel of the sample page: white; a press on it places the
// element that waits to be placed.
class PanelCabecera : public QFrame
{
public:
    PanelCabecera(TFormSelecImprimir *dialogo, QWidget *padre);

protected:
    void mousePressEvent(QMouseEvent *e) override;

private:
    TFormSelecImprimir *dialogo_;
};

class TFormSelecImprimir : public FormaModal
{
    Q_OBJECT
public:
    // `tipoVista`: the view printing (1 one teacher ... 6 all rooms), whose
    // layout record is `conf`.
    TFormSelecImprimir(QWidget *duena, ConfCelda &conf, int tipoVista);
    ~TFormSelecImprimir() override;

    // Which timetables: read into Eleccion by OK.
    QCheckBox *CBHorActual;
    QLabel *LDesde, *Lhasta, *LabAbrev, *LDepart;
    QLineEdit *EdDesde, *EdHasta, *EdAbrevHorarios;
    ComboBusqueda *EdDepart;
    // The options.
    QCheckBox *CBLineas, *CBComentarios, *CBListaProf, *CBUnoSolo, *CBBorrador, *CBColor, *CBAjustarCeldas;
    // The paper.
    QGroupBox *GBPapel, *GBMargenes;
    QLabel *LTamPapel, *LAncho, *LAlto, *LColumnas, *LSuperior, *LInferior, *LDerecho, *LIzquierdo;
    QComboBox *CBTamPapel;
    QLineEdit *EditAncho, *EditAlto, *EditColumnas, *EditMargenSup, *EditMargenInf, *EditMargenDer,
        *EditMargenIzq;
    GrupoRadio *RGOrienta;
    // What the paper does to the timetables: shown when their days or hours
    // do not fit its width at their size.
    QLabel *LEscala;
    // The choice, the options and the paper, which scroll where the screen
    // is too short for them and the designer.
    QScrollArea *ScrollOpciones;
    // The page-header designer.
    QScrollArea *ScrollBox1;
    PanelCabecera *PanelCelda;
    ControlTamano *SizeControl1;
    QPushButton *BFuente, *BBorrar, *BDefecto;
    QFontComboBox *FontCombo;
    QComboBox *FontSizeCombo;
    QWidget *fcButtonGroup1;
    QPushButton *BTitulo, *BPagina, *BNumero, *BAbrev, *BNombre, *BTNCG, *BDepartamento, *BTutor;
    QPushButton *BFuenteFila0, *BFuenteColum0, *BFuenteListados;
    QPushButton *BOK, *BCancelar;

    // The ten labels of the sample header; slot i shows header slot i, its
    // tag the element (0 unused).
    std::array<QLabel *, 10> Etiquetas{};
    static int Tag(const QLabel *l);

    // Builds the sample header from the record (with `crea`, first the ten
    // labels).
    void MuestraCabecera(bool crea);

    // The element buttons: the first free slot takes the element and waits
    // for a press on the panel to be placed.
    void EligeElemento(int tag);
    // A press on the panel at (x, y).
    void PanelCeldaMouseDown(int x, int y);
    // No element waits any more; the element buttons are released.
    void TerminaEleccion();
    // The slot waiting to be placed (-1 none).
    int Elegido() const { return elegido_; }

    void CBTamPapelChange();
    // LEscala from the paper, margins and columns typed.
    void ActualizaEscala();
    void BBorrarClick();
    void BDefectoClick();
    void BFuenteClick();
    void FontComboChange();
    void FontSizeComboChange();
    // The solution window printing: given, OK refuses a choice that names
    // none of its view's timetables.
    TMarcoSoluc *Marco = nullptr;
    // The choice of timetables that OK accepted.
    FiltroHorarios Eleccion;

    // False, after telling why, when the range of timetables is wrong, the
    // choice names no timetable (see Marco) or a number of the paper is not
    // one; a wrong choice leaves the record as it was.
    bool BOKClick();

    ConfCelda &Conf() { return conf_; }
    int TipoVista() const { return tipo_; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void CreaComponentes();
    QString TextoMuestra(int tag) const;
    QLabel *Seleccionada() const;
    void SeleccionCambiada(QWidget *w);
    void EligeFuente(QPushButton *b);

    ConfCelda &conf_;
    int tipo_;
    QString sufijo_; // the caption's words for the view
    int elegido_ = -1;
    bool cursorArrastre_ = false;
    QButtonGroup *botones_ = nullptr;
};

// The dialog while it is shown; null otherwise.
extern TFormSelecImprimir *FormSelecImprimir;
