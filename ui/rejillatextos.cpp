/*
 * Keeps one text per cell in textos_, indexed by row and then column, alongside the grid's size,
 * and paints each text centred. Dimensiona resizes both the store and the grid; PonCelda writes
 * one cell and repaints it. PintaCelda reads through Celda, which returns an empty text for any
 * cell outside the grid or the store.
 */
#include "ui/rejillatextos.h"

#include <algorithm>

RejillaTextos::RejillaTextos(QWidget *padre) : RejillaDibujo(padre)
{
    // The store starts at the size the base grid was built with.
    Dimensiona(NumColumnas(), NumFilas());
}

void RejillaTextos::Dimensiona(int columnas, int filas)
{
    // Negative counts are treated as zero.
    columnas = std::max(0, columnas);
    filas = std::max(0, filas);
    textos_.resize(std::size_t(filas));
    for (auto &fila : textos_)
        fila.resize(std::size_t(columnas));
    PonDimensiones(columnas, filas);
}

QString RejillaTextos::Celda(int columna, int fila) const
{
    if (fila < 0 || fila >= NumFilas() || columna < 0 || columna >= NumColumnas()) return {};
    // The store is checked too, because PonDimensiones, which is public on the base grid, can
    // resize the grid without the store.
    if (std::size_t(fila) >= textos_.size() || std::size_t(columna) >= textos_[std::size_t(fila)].size())
        return {};
    return textos_[std::size_t(fila)][std::size_t(columna)];
}

void RejillaTextos::PonCelda(int columna, int fila, const QString &texto)
{
    if (fila < 0 || fila >= NumFilas() || columna < 0 || columna >= NumColumnas()) return;
    // Grows the store to reach the cell if the grid was enlarged past it.
    if (std::size_t(fila) >= textos_.size()) textos_.resize(std::size_t(fila) + 1);
    auto &f = textos_[std::size_t(fila)];
    if (std::size_t(columna) >= f.size()) f.resize(std::size_t(columna) + 1);
    f[std::size_t(columna)] = texto;
    RepintaCelda(columna, fila);
}

void RejillaTextos::Vacia()
{
    for (auto &fila : textos_)
        std::fill(fila.begin(), fila.end(), QString());
    viewport()->update();
}

void RejillaTextos::PintaCelda(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda estado)
{
    const QString texto = Celda(columna, fila);
    l.brocha = {estado.fija ? ColorFijo() : Color(), 0};
    l.fuente = font();
    l.colorFuente = palette().color(estado.fija ? QPalette::ButtonText : QPalette::Text);
    // Centred, but at least 2 pixels in: cell width 60 with text 40 puts x at left+10, while text
    // 80 puts it at left+2.
    const int x = r.left() + std::max(2, (r.width() - l.AnchoTexto(texto)) / 2);
    l.TextoEnRect(r, x, r.top() + std::max(0, (r.height() - l.AltoTexto(texto)) / 2), texto);
}
