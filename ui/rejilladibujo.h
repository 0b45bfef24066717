#pragma once
// The owner-drawn grid: columns and rows sized one by one, leading fixed
// columns and rows (headings), grid lines of a chosen width, a current cell,
// and every cell painted by the window through a canvas (lienzo.h).
//
// The current cell moves with a left or right press on a body cell, shown
// whole or in part, and with the arrow, Home, End and page keys (and Tab
// when asked). OnKeyDown runs before the grid's own move and may change the
// key or drop it (0), or move the current cell first. OnKeyUp hears only the
// release of a key pressed in the grid: the release of a key that closed a
// dialog over it (Escape, Return) is nobody's move. A double click makes
// the cell under the pointer current, raises OnDblClick and then
// OnMouseDown, as the press that completes it.
//
// A key brings the current cell into sight at once. The mouse never scrolls
// the grid under the pointer: the cell it made current (or the window made
// current from a mouse handler, PonCelda) comes wholly into sight once the
// buttons are up and no double click can follow, so that the release, the
// double click and a drop land on the cell the user aimed at. A move of the
// scroll bars (the wheel among them) in the meantime keeps the view the
// user chose.
//
// Coordinates are the visible area's (AreaVisible): columns and rows scroll
// by whole cells behind the fixed ones. RectCelda gives a cell's rectangle,
// empty when the cell is out of sight and cut at the area's edge when it is
// partly out; RectCeldaEntera the same rectangle uncut (its part beyond the
// area too); CeldaEn gives the cell under a point (a grid line belongs to
// the cell before it), or (-1, -1).
//
// Painting: for every visible cell the grid fills the cell with its colour
// (the fixed colour for heading cells), hands the canvas to OnDrawCell with
// the brush, pen and font preset, then draws the focus rectangle of the
// current cell while the grid has the focus; PonDibujoPorDefecto(false)
// leaves both fill and focus rectangle to the window. Pinta paints the same
// onto any canvas (tests use a recording one).

#include "ui/foco.h"
#include "ui/lienzo.h"

#include <functional>
#include <QAbstractScrollArea>
#include <QTimer>
#include <vector>

struct EstadoCelda
{
    bool fija = false;     // a heading cell
    bool enfocada = false; // the current cell
};

class RejillaDibujo : public QAbstractScrollArea, public ContenedorFoco
{
    Q_OBJECT
public:
    explicit RejillaDibujo(QWidget *padre = nullptr);

    void PonDimensiones(int columnas, int filas);
    int NumColumnas() const { return static_cast<int>(anchos_.size()); }
    int NumFilas() const { return static_cast<int>(altos_.size()); }
    // New columns and rows take the default sizes.
    void PonTamanosDefecto(int ancho, int alto);
    void PonAnchoColumna(int c, int ancho);
    int AnchoColumna(int c) const;
    void PonAltoFila(int f, int alto);
    int AltoFila(int f) const;
    void PonFijas(int columnas, int filas);
    int ColumnasFijas() const { return fijasC_; }
    int FilasFijas() const { return fijasF_; }
    void PonAnchoLinea(int ancho);
    int AnchoLinea() const { return linea_; }
    void PonColores(const QColor &color, const QColor &colorFijo);
    QColor Color() const { return color_; }
    QColor ColorFijo() const { return colorFijo_; }
    void PonDibujoPorDefecto(bool si) { porDefecto_ = si; }
    // The user may drag the lines between headings to size columns or rows.
    void PonRedimensionable(bool columnas, bool filas);
    void PonTabulador(bool si) { tabulador_ = si; }

    // The current cell. Set from code it moves without asking OnSelectCell.
    int Columna() const { return col_; }
    int Fila() const { return fila_; }
    void PonCelda(int columna, int fila);

    QPoint CeldaEn(const QPoint &p) const; // (column, row)
    QRect RectCelda(int columna, int fila) const;
    QRect RectCeldaEntera(int columna, int fila) const;
    QRect AreaVisible() const;
    int PrimeraColumnaVisible() const { return izquierda_; }
    int PrimeraFilaVisible() const { return arriba_; }
    void PonPrimeraColumnaVisible(int c);
    void PonPrimeraFilaVisible(int f);
    // A cell the mouse made current waits to come into sight until no
    // double click can follow.
    bool VistaPendiente() const { return aVista_; }
    int ColumnasVisibles() const; // body columns wholly in sight
    int FilasVisibles() const;

    void Pinta(Lienzo &l, const QRect &zona);
    void RepintaCelda(int columna, int fila);

    std::function<void(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda estado)> OnDrawCell;
    // False refuses the move of the current cell there.
    std::function<bool(int columna, int fila)> OnSelectCell;
    std::function<void(int &tecla, Qt::KeyboardModifiers mods)> OnKeyDown;
    std::function<void(int tecla, Qt::KeyboardModifiers mods)> OnKeyUp;
    std::function<void(QChar &tecla)> OnKeyPress;
    std::function<void(QMouseEvent *e)> OnMouseDown, OnMouseUp;
    std::function<void()> OnDblClick, OnEnter, OnExit;

protected:
    // What a cell shows; by default OnDrawCell.
    virtual void PintaCelda(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda estado);
    // The user moved the current cell.
    virtual void CeldaMovida() {}
    // After the cells and the grid lines: what is drawn over the lines (a
    // cell joined to the next one across the line between them).
    virtual void PintaEncima(Lienzo &, const QRect &) {}

    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool siguiente) override;
    void EntraFoco() override;
    void SaleFoco() override;

private:
    int X(int c) const; // left edge of a visible column, or -1
    int Y(int f) const;
    int MaxIzquierda() const;
    int MaxArriba() const;
    void Barras();
    void HazVisible(int c, int f);
    bool MueveA(int c, int f); // the user's move
    void Pulsa(QMouseEvent *e);
    // The current cell into sight now, or once the mouse is done with it.
    void MuestraActual();
    void FinRaton();
    void AVistaTrasRaton();
    int BordeColumna(const QPoint &p) const; // the column whose right line is under p, or -1
    int BordeFila(const QPoint &p) const;

    std::vector<int> anchos_, altos_;
    int anchoDefecto_ = 64, altoDefecto_ = 24;
    int fijasC_ = 1, fijasF_ = 1, linea_ = 1;
    QColor color_ = Qt::white, colorFijo_;
    bool porDefecto_ = true, tabulador_ = false;
    bool redimCol_ = false, redimFila_ = false;
    int col_ = 1, fila_ = 1;
    int izquierda_ = 1, arriba_ = 1;
    int arrastraCol_ = -1, arrastraFila_ = -1;
    int raton_ = 0;       // inside a mouse handler
    bool aVista_ = false; // the current cell waits to come into sight
    bool teclado_ = false; // the last move of the user's was a key's
    std::vector<int> pulsadas_; // the keys pressed in the grid and not yet released
    QTimer relojVista_;
};

// A table whose cells the window supplies as it paints them: texts and
// colours by callbacks, a locked heading row and column (row 0, column 0),
// and the active cell. OnActiveCellChanged follows the user's moves; the
// window moves the active cell from code silently.
class TablaVirtual : public RejillaDibujo
{
    Q_OBJECT
public:
    struct Atributos
    {
        QColor fondo, texto;
        QFont fuente;
    };

    explicit TablaVirtual(QWidget *padre = nullptr);

    // Rows including the heading row; columns including the heading column.
    void PonLimiteFilas(int filas);
    void PonNumColumnas(int columnas);
    // The heading row's texts by column (column 0 first); without them the
    // heading row asks OnGetCellData like the rest.
    void PonEncabezados(const QStringList &textos);

    int FilaActiva() const { return Fila(); }
    int ColumnaActiva() const { return Columna(); }
    void PonCeldaActiva(int fila, int columna) { PonCelda(columna, fila); }

    std::function<QString(int fila, int columna)> OnGetCellData;
    // Preset with the table's colours and font.
    std::function<void(int fila, int columna, Atributos &a)> OnGetCellAttributes;
    std::function<void(int fila, int columna)> OnActiveCellChanged;

protected:
    void PintaCelda(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda estado) override;
    void CeldaMovida() override;

private:
    QStringList encabezados_;
};
