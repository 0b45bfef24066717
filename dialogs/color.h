#pragma once
// The colour picker of a subject, a template subject or a connection: its
// background colour, its font colour and the brush style of its background
// (the hatching shows only in print). Colours are Windows colour values
// (0x00BBGGRR), styles 0 to 7 in the order of ui/colores.h.
//
// Its callers follow one protocol (EligeColorFila): the picker is filled
// from the current row of their table (COLORFONDO and COLORFUENT as decimal
// texts, ESTILOFOND as an integer), shown modally and, on OK, the three
// values are written back into the row and posted; on Cancel nothing is
// written. The colour highlighted in a list is the one taken, whether it was
// clicked, double-clicked or reached with the arrow keys. White is kept as
// 16777214: the value above it means "no colour" to the rest of the program.

#include "core/textos.h"
#include "ui/formas.h"

#include <cstdint>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

class QComboBox;
class QColorDialog;
class QPushButton;

namespace plat {
class Tabla;
}

// A shape filled with a brush of a colour and a style, with a black frame;
// "Limpio" leaves what lies under it.
class FormaColor : public QWidget
{
    Q_OBJECT
public:
    explicit FormaColor(QWidget *padre = nullptr);
    void PonBrocha(std::int32_t color, int estilo);
    void PonColor(std::int32_t color) { PonBrocha(color, Estilo); }
    void PonEstilo(int estilo) { PonBrocha(Color, estilo); }
    std::int32_t Color = 0xFFFFFF;
    int Estilo = 0;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The "Texto" of a sample. On a hatched or clear shape the text stands on
// white paper, where a text as light as the paper would not be seen: it is
// then drawn with a grey outline, so the sample still shows its colour.
class EtiquetaMuestra : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Whether the text is drawn outlined now.
    bool Contorneada() const;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The font colour of a sample label.
void PonColorTexto(QLabel *l, std::int32_t color);
std::int32_t ColorTexto(const QLabel *l);

// The list of colours to choose from: the named colours, then 26 of the
// program's own named "0" to "25".
class ListaColores : public QListWidget
{
    Q_OBJECT
public:
    explicit ListaColores(QWidget *padre = nullptr);
    // Selects the item of that colour; none when the list lacks it.
    void Selecciona(std::int32_t color);
    // The colour of the selected item; -1 when none is selected.
    std::int32_t Seleccionado() const;
    // The row of a colour, -1 when the list lacks it.
    int FilaDe(std::int32_t color) const;
    // The colour of a row.
    std::int32_t ColorDe(int fila) const;
};

class TFormColor : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormColor(QWidget *owner = nullptr);
    ~TFormColor() override;

    // Set by the caller before showing, read after.
    std::int32_t ColorFondo = 0;
    std::int32_t ColorFuente = 0;
    int EstiloFondo = 0;

    QLabel *LFondo, *LLetra, *LEstilo, *Label4;
    ListaColores *fcColorListFondo, *fcColorListLetra;
    QComboBox *ComboBoxEstilo;
    QWidget *Panel1;
    FormaColor *ShapeMuestra, *ShapeMuestraSolido;
    QLabel *LabelMuestra, *LabelMuestraSolido;
    QPushButton *BOtrosColores, *BOK, *BCancelar;

    // The samples, lists and style box from the three fields (run when the
    // picker shows).
    void FormActivate();
    void fcColorListFondoDblClick();
    void fcColorListLetraDblClick();
    void ComboBoxEstiloChange();
    void BOtrosColoresClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The lists are being set to the colours held: no choice of the user.
    bool eligiendo_ = false;
};

// The picker while it exists; null otherwise.
extern TFormColor *FormColor;

// The three values of a coloured row.
struct ColoresFila
{
    std::int32_t Fondo = 0;
    int Estilo = 0;
    std::int32_t Fuente = 0;
};

// The caller protocol on the current row of `tabla`: nothing when the table
// has no rows; a colour field that holds no whole number is reported and
// nothing is shown; otherwise the picker, owned by `dueno`, captioned with
// `titulo`, and on OK the row written and posted. True when the row was
// written, with the values chosen in `elegidos`.
bool EligeColorFila(QWidget *dueno, plat::Tabla &tabla, const TextoDef &titulo, ColoresFila &elegidos);
