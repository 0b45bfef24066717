#pragma once
// The connection panel "Distribución de las sesiones": docked in the main
// window's side panel while the data-entry window's tab "Conex." is in
// front, it shows the matrix of the current connection (a row per entry of
// an ordinary connection, per level of a flexible one; a column per hour of
// the connection's sequence, the columns of one block joined by the thin
// row below the headings) and lets the user
//   - rebuild it ("Actualizar/Primera/Quitar": its first distribution, after
//     the question when sessions of it are placed, which are then removed),
//   - step a flexible connection through its other distributions ("Otra
//     combinación"), or through exchanges of two columns of the level row
//     in front ("Otra combinación por nivel", with the history of what was
//     shown, districonex_mano.cpp),
//   - drag a block of the level row (or of an inner ordinary connection,
//     in every level row) to other columns where no session of the
//     connection is placed and no other level has its teacher or room
//     (districonex_mano.cpp),
//   - fix a flexible distribution for the generator ("Fijar"),
//   - choose the connection's colours in the timetables ("Color").
// The matrix is changed in memory (the data file stores it); a change marks
// the data modified and the placement out of step.
//
// Made on first use by the data-entry window with the main window as owner;
// freed with the data-entry window.

#include "core/modelo.h"

#include <cstdint>
#include <QWidget>
#include <vector>

class FormaColor;
class Lienzo;
class QCheckBox;
class QLabel;
class QMouseEvent;
class QPushButton;
class RejillaDibujo;
struct ColoresFila;

namespace plat {
class Tabla;
}

class TFormDistriConex : public QWidget
{
    Q_OBJECT
public:
    explicit TFormDistriConex(QWidget *owner = nullptr);
    ~TFormDistriConex() override;

    // ------------------------------------------------------------------
    // Components

    QWidget *Draw3D8;
    QLabel *LDistribucion;
    QPushButton *BColorConex;
    QWidget *PanelMuestraConex;
    FormaColor *ShapeMuestraConex, *ShapeMuestraSolidoConex;
    QLabel *LMuestraConex, *LMuestraSolidoConex;
    QPushButton *BActDistribSes, *BOtra, *BOtra2;
    QCheckBox *CBFijarConex;
    QLabel *LDiaHora;
    // The matrix: grid row 0 the column numbers, row 1 the blocks, rows 2
    // and on the matrix rows; grid column 0 the levels, columns 1 and on
    // the matrix columns.
    RejillaDibujo *DGConex;

    // ------------------------------------------------------------------
    // State

    // The connection shown; IdVacio none.
    int ConexCargada = IdVacio;
    // 1 + the last column holding an entry (at least 1).
    int ColumnasUsadas = 1;
    // The level rows of the matrix (without the block row).
    int FilasConex = 0;
    // The matrix row of the grid's current row.
    int FilaNivel = 0;
    // The exchanges by level are set up for the matrix as it stands.
    int DistribPreparada = 0;
    // The columns taken by one exchange (always 2).
    int AnchoIntercambio = 2;

    // The exchanges of two columns of one level row: the pair (ascending),
    // its order (identity or exchanged) and how far the row has got.
    struct EstadoNivel
    {
        int Par[2] = {0, 1};
        int Orden[2] = {0, 1};
        int ContOrden = 0, ContPar = 0;
    };
    // One per level row of the loaded connection.
    std::vector<EstadoNivel> Niveles;
    int NumOrdenes = 2;
    int NumPares = 0;
    // The arrangements of the level row already shown (the entry of each
    // used column, IdVacio for an empty cell), at most 1000, the oldest
    // overwritten first.
    std::vector<std::vector<std::int32_t>> HistoriaNivel;
    int NHistoriaNivel = 0;
    // The block being dragged: its first column (-1 none), its width, and
    // the inner connection it belongs to (IdVacio none).
    int ColumnaArrastre = -1, AnchoArrastre = 0, ConexArrastre = IdVacio;

    // ------------------------------------------------------------------
    // Operations

    // Shows connection k: its matrix with the placement of its sessions.
    void CargaConexion(int k);
    // The samples from the colours of the current row of `conex` (conex.dbf);
    // an empty colour leaves a sample's colour as it was.
    void MuestraColoresFila(plat::Tabla &conex);
    void MuestraColores(const ColoresFila &c);
    // The day and hour of the current cell's session.
    void MuestraDiaHora();
    // The grid laid out again for the matrix as it stands.
    void Dimensiona();

    void DGConexDrawCell(Lienzo &l, int columna, int fila, const QRect &r);
    void DGConexKeyDown();
    void DGConexKeyUp();
    void DGConexDblClick() {}
    void BActDistribSesClick();
    void BOtraClick();
    void BColorConexClick();
    void CBFijarConexClick();

    // Rearranging a flexible connection by hand (districonex_mano.cpp).
    void DGConexMouseDown(QMouseEvent *e);
    void DGConexMouseUp(QMouseEvent *e);
    void DGConexClick() { AnchoIntercambio = 2; }
    void BOtra2Click();
    // The next exchange of the current level row; false when the row ran
    // out of pairs.
    bool OtraPermutacion();
    // 1 when the entry may stand in the column: no session of the
    // connection placed there, and no other level row holding an entry of
    // its teacher or room there.
    int ColumnaAdmite(int asig, int columna) const;
    // 1 when the current pair of the current level row may be exchanged.
    int ParPermutable() const;
    // 1 when the current level row's arrangement was shown already.
    int DistribucionVista() const;

private:
    // The placement of the connection's sessions written into its cells.
    void CopiaColocacion(int k);
    // The history of the current level row started again with its
    // arrangement as it stands.
    void ReiniciaHistoria();
    std::vector<std::int32_t> Disposicion() const;
    // The next pair of the current level row that may be exchanged; false
    // when the row ran out of pairs.
    bool AvanzaPar();
    // The matrix row of a grid row, within the level rows.
    int FilaDeRejilla(int fila) const;
    // Marks the matrix changed: the data modified, the placement out of step.
    static void MatrizCambiada();
    bool Flexible() const;
    const CeldaConexRec *Celda(int fila, int columna) const;
    CeldaConexRec *Celda(int fila, int columna);
};

// The panel while it exists; null otherwise.
extern TFormDistriConex *FormDistriConex;
