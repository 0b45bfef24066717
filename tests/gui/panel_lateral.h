#pragma once
// A code typed into a grid of the side panel as the user types it.

#include "core/modelo.h"
#include "dialogs/prefer.h"
#include "support/gui/ventanas.h"
#include "ui/rejilladibujo.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QScrollArea>
#include <QTest>

// A click into the first free half hour of a grid of the side panel (one
// neither `cuad`, the record's grid, nor `pref`, what the panel shows over
// it, covers; a whole free hour when the week has no half hours) and the
// code typed there. Returns the slot clicked, -1 with a failure when there
// is none or the grid does not take the keys.
inline int CodigoEnPanel(TablaVirtual *g, const char *pref, const char *cuad, char codigo)
{
    if (!FormPref || !FormPref->isVisible()) {
        ADD_FAILURE() << "no side panel";
        return -1;
    }
    const int celdas = NDias * NHoras * 2;
    const int paso = MediasHoras ? 1 : 2;
    auto libre = [&](int i) { return pref[i] == '.' && cuad[i] == '.'; };
    int i = 0;
    while (i < celdas && !(libre(i) && (MediasHoras || libre(i + 1))))
        i += paso;
    if (i >= celdas) {
        ADD_FAILURE() << "no free half hour in " << g->objectName().toStdString();
        return -1;
    }
    const int dia = i / (NHoras * 2), hora = i % (NHoras * 2) / 2, mitad = i % 2;
    FormPref->ScrollBox1->ensureWidgetVisible(g);
    const QRect r = g->RectCelda(FormPref->ColumnaMostrada(2 * dia + mitad + 1), hora + 1);
    if (r.isEmpty()) {
        ADD_FAILURE() << "the cell is not shown";
        return -1;
    }
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    if (!EsperaQue([g] { return EnFoco(g); })) {
        ADD_FAILURE() << "the grid did not take the keys";
        return -1;
    }
    QTest::keyClick(g, codigo);
    QApplication::processEvents();
    return i;
}
