#pragma once

// The data-entry window's acts shared by the tests of renames: tabs
// clicked, cells clicked and retyped, each through the window system's
// queue as the user's mouse and keys give them.

#include "dialogs/buscar.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "datos_abiertos.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>

class DatosTecleados : public DatosAbiertos
{
protected:
    using DatosAbiertos::DatosAbiertos;

    // A click on the tab of page `p` of a page control.
    static void PestanaDe(ControlPaginas *control, Pagina *p)
    {
        QTabBar *pestanas = control->Pestanas();
        Clic(pestanas, pestanas->tabRect(p->Indice()).center());
    }
    // A click on the cell of column `campo` in row `fila`, scrolled into sight.
    static void ClicCelda(RejillaDatos *g, int fila, const char *campo)
    {
        const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo)));
        g->scrollTo(i);
        Clic(g->viewport(), g->visualRect(i).center());
    }
    // The text typed in place of what the box or cell editor with the focus
    // in the window of `w` holds, and Intro.
    static void Reteclea(QWidget *ventana, const QString &texto)
    {
        ::Pulsa(ventana, Qt::Key_A, Qt::ControlModifier);
        Escribe(ventana, texto);
        ::Pulsa(ventana, Qt::Key_Return);
    }
    // The row of the grid's column that shows `texto`, typed over.
    static void RetecleaCelda(QWidget *ventana, RejillaDatos *g, const QString &viejo, const QString &nuevo)
    {
        const int fila = int(Columna(g, QStringLiteral("ABREV")).indexOf(viejo));
        ASSERT_GE(fila, 0) << qPrintable(viejo);
        ClicCelda(g, fila, "ABREV");
        ::Pulsa(ventana, Qt::Key_F2);
        ASSERT_TRUE(g->Editando());
        Reteclea(ventana, nuevo);
    }
    // Buscar (Ctrl+U) on the row of the grid's ABREV column that shows
    // `viejo`, and "Reemplazar todo" of that whole word by `nuevo`.
    void ReemplazaAbrev(RejillaDatos *g, const QString &viejo, const QString &nuevo)
    {
        const int fila = int(Columna(g, QStringLiteral("ABREV")).indexOf(viejo));
        ASSERT_GE(fila, 0) << qPrintable(viejo);
        ClicCelda(g, fila, "ABREV");
        ::Pulsa(w.get(), Qt::Key_U, Qt::ControlModifier);
        ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
        Activa(FormBuscar);
        Clic(FormBuscar->TextoBuscar);
        ::Pulsa(FormBuscar, Qt::Key_A, Qt::ControlModifier);
        Escribe(FormBuscar, viejo);
        if (!FormBuscar->CBPalabraCompleta->isChecked()) Clic(FormBuscar->CBPalabraCompleta);
        Clic(FormBuscar->TextoReemplazar);
        ::Pulsa(FormBuscar, Qt::Key_A, Qt::ControlModifier);
        Escribe(FormBuscar, nuevo);
        Clic(FormBuscar->BReemplazaTodo);
        FormBuscar->close();
        Activa(w.get());
    }
};
