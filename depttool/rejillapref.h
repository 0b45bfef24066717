#pragma once
// The department tool's availability grid: one cell per hour and half hour
// of the week, painted in the colour of its code. Row 0 holds the day
// letters, column 0 the hour numbers; rows 1..NHORAS are the hours and
// columns 1..14 the cells, two per day (2d + 1 the first half and 2d + 2 the
// second half of day d + 1). Columns beyond the week, and the second halves
// when half hours are not in use, are hidden.
//
// The grid only shows the codes of a buffer its owner holds (a cell whose
// place holds no code keeps the grid's colour) and keeps the active cell on
// the visible cells. The arrow keys, Tab and the mouse move it; a character
// key (Space, Enter, any other) is handed to the owner (caracterPulsado),
// which changes the codes and moves on as the tool's rules say.

#include "depttool/carpetadep.h"

#include <QColor>
#include <QWidget>

class RejillaPref : public QWidget
{
    Q_OBJECT
public:
    explicit RejillaPref(QWidget *parent = nullptr);

    // The week shown and the buffer of codes (owned by the caller).
    void Configura(const SemanaDepart &s, const CuadroCodigos *codigos);
    bool ColumnaVisible(int columna) const; // grid columns 1..14
    int UltimaColumna() const;              // the last visible column, 0 without any

    int FilaActiva() const { return fila_; }       // 1..NHORAS, 0 without cells
    int ColumnaActiva() const { return columna_; } // 1..14, 0 without cells
    // Moves the active cell; a hidden column or a row beyond the hours lands
    // on the nearest visible cell.
    void FijaActiva(int fila, int columna);

    // The rectangle of a grid cell (row and column counted with the headings).
    QRect Celda(int fila, int columna) const;
    // The colour of a code; invalid for a character that is no code.
    static QColor ColorCodigo(char c);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kAnchoCabecera = 26;
    static constexpr int kAnchoCelda = 22;
    static constexpr int kAltoFila = 18;

signals:
    void caracterPulsado(QChar c);
    void celdaActivaCambiada(int fila, int columna);

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab moves like an arrow
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    int X(int columna) const; // left edge of a grid column
    int VisibleDesde(int columna, int paso) const;

    SemanaDepart semana_{0, 0, 0};
    const CuadroCodigos *codigos_ = nullptr;
    int fila_ = 0, columna_ = 0;
};
