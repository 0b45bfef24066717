#pragma once
// What the drawings of a connection's matrix share (the connection panel's
// grid and the distribution grid of the session panel and editor): the
// colours and abbreviation of a cell's subject name, and the mark of a
// placed session.

#include <cstdint>
#include <QColor>
#include <QRect>
#include <QString>

class Lienzo;

// The colours (each only when set) and the abbreviation of the subject name
// of a subject entry; false when the entry names none.
bool ColoresNombreEntrada(std::int32_t asig, QColor &fondo, QColor &texto, QString &abrev);
// A placed session's mark over a cell: a white band 3 pixels high across
// its top with a red line one pixel below the top edge.
void PintaMarcaColocada(Lienzo &l, const QRect &r);
