/*
 * Two drawing helpers for connection matrices. ColoresNombreEntrada looks up a subject entry's
 * name record in ListaNomAsg to fill its colours and abbreviation, and PintaMarcaColocada paints
 * the placed-session mark.
 */
#include "solution/celdaconex.h"

#include "core/modelo.h"
#include "platform/codepage.h"
#include "ui/colores.h"
#include "ui/lienzo.h"

bool ColoresNombreEntrada(std::int32_t asig, QColor &fondo, QColor &texto, QString &abrev)
{
    const AsigRec *a = RegAsig(asig);
    // On any failure, including an index outside 0 to MaxNomAsg-1, all three outputs are left
    // untouched; callers therefore preset their defaults.
    if (!a || a->IdNomAsg < 0 || a->IdNomAsg >= MaxNomAsg || !ListaNomAsg) return false;
    const NomAsgRec &n = ListaNomAsg[a->IdNomAsg];
    if (n.ID == IdVacio) return false;
    const QColor f = ColorWindows(n.COLORFONDO), t = ColorWindows(n.COLORFUENT);
    // An invalid colour from ColorWindows keeps the caller's preset value.
    if (f.isValid()) fondo = f;
    if (t.isValid()) texto = t;
    abrev = plat::DesdeAnsiCampo(n.ABREV, sizeof n.ABREV);
    return true;
}

void PintaMarcaColocada(Lienzo &l, const QRect &r)
{
    l.brocha = {Qt::white, 0};
    l.Rellena(QRect(r.left(), r.top(), r.width(), 3));
    l.pluma = {Qt::red, 1};
    l.Linea(QPoint(r.left(), r.top() + 1), QPoint(r.right() + 1, r.top() + 1));
}
