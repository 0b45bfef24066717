#pragma once
// A grid of texts: the owner-drawn grid (rejilladibujo.h) holding a text in
// each cell, headings included, painted centred in the grid's font.
//
//   auto *g = new RejillaTextos(pagina);
//   g->PonFijas(1, 3);
//   g->Dimensiona(11, 9);
//   g->PonCelda(1, 0, "Lunes");

#include "ui/rejilladibujo.h"

#include <QString>
#include <vector>

class RejillaTextos : public RejillaDibujo
{
    Q_OBJECT
public:
    explicit RejillaTextos(QWidget *padre = nullptr);

    // Columns and rows; the texts of the cells that remain are kept.
    void Dimensiona(int columnas, int filas);
    QString Celda(int columna, int fila) const;
    void PonCelda(int columna, int fila, const QString &texto);
    // Every cell empty.
    void Vacia();

protected:
    void PintaCelda(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda estado) override;

private:
    std::vector<std::vector<QString>> textos_; // by row, then column
};
