#pragma once
// The distribution grid of the session panel and the session editor
// (DGConex): how the sessions of the shown session's subject entry, or of
// its connection, lie in the week.
//
// Without a connection it has one row and a column per hour unit of the
// entry's weekly hours, column c showing the c-th session of the entry in
// stack order; with one, a thin mark row (the column blocks of the matrix,
// white and black by turns) over a row per entry of the connection. A cell
// shows the colours of its session's subject name; the parts of one session
// are joined over the grid line between them. In the panel a cell also shows
// the first two letters of the subject and a red line on top when its
// session is placed; the editor's smaller grid shows the colours alone.

#include "ui/rejilladibujo.h"

#include <cstdint>
#include <vector>

class RejillaConex : public RejillaDibujo
{
    Q_OBJECT
public:
    // `editor`: cells of 9 pixels with the colours alone; otherwise 14
    // pixels with texts and placed marks.
    explicit RejillaConex(bool editor, QWidget *padre = nullptr);

    // The session shown (S); -1 none.
    int Sesion = -1;

    // The panel's loading for session s: the start and index of every
    // session of its flexible connection, and of its connection, written into
    // their matrix cells; ConexMostrada set; the grid sized. False when there
    // is nothing to show (no session, or a connection without entries).
    bool CargaPanel(int s);
    // The editor's: every session of s's flexible connection writes its
    // whole cell; `conexion` (the connection of the entry's row, IdVacio
    // none) becomes ConexMostrada; a connection shows at least one column.
    void CargaEditor(int s, std::int32_t conexion);

    // Without a connection: the session of column c (-1 none). With one: the
    // session of body cell (c, fila), fila from 1 (-1 none).
    int SesionDeColumna(int c) const;
    int SesionDeCelda(int c, int fila) const;
    // Whether the grid shows a connection's matrix.
    static bool ConConexion();

protected:
    void PintaCelda(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda estado) override;
    void paintEvent(QPaintEvent *e) override;

private:
    // Paints a cell into r; true when it joins the next column.
    bool DibujaCelda(Lienzo &l, int c, int fila, const QRect &r);
    void Dimensiona(int columnas, int filas);

    bool editor_;
    int celda_;
    // The sessions of the entry, recounted at each paint.
    std::vector<int> columnas_;
    struct Union
    {
        int c, fila;
        QRect r;
    };
    std::vector<Union> uniones_;
};
