#pragma once
// The program at its own size over a solved school, and what the timetable
// tests do with the view in front: a tab clicked, a cell found whole or cut
// by the grid's edge and told by its day, hour, resource and session, the
// chosen cell checked, the data set saved and read back.

#include "app/mainform.h"
#include "core/modelo.h"
#include "engine/carga.h"
#include "engine/vercambios.h"
#include "platform/escritura.h"
#include "solution/editases.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

// A body cell of a timetable grid and what it shows.
struct Celda
{
    int col = -1, fila = -1;
    int dia = -1, hora = -1, recurso = -1, sesion = -1;
};

class VistaAbierta : public ProgramaAbierto
{
protected:
    void TearDown() override
    {
        FijaPresentadorCambios(nullptr);
        ProgramaAbierto::TearDown();
    }
    QString Archivo() const { return prog.Ruta(QStringLiteral("Horarios/Escuela.DAT")); }
    // The first solution window, once the data set is open.
    void TomaVentana()
    {
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        Asienta();
    }

    RejillaHorario *G() const { return m->RejillaActual; }
    // The user clicks the page's tab (the focus comes into the window's
    // tabs as it does).
    static void Elige(Pagina *p)
    {
        QTabBar *t = p->Control()->Pestanas();
        QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(p->Indice()).center());
        QApplication::processEvents();
        ASSERT_EQ(t->currentIndex(), p->Indice());
    }
    // Shown, and cut by the grid's edge.
    bool EnParte(int c, int f) const
    {
        const QRect r = G()->RectCelda(c, f);
        return !r.isEmpty() && (r.width() < G()->AnchoColumna(c) || r.height() < G()->AltoFila(f));
    }
    bool Entera(int c, int f) const
    {
        const QRect r = G()->RectCelda(c, f);
        return !r.isEmpty() && r.width() == G()->AnchoColumna(c) && r.height() == G()->AltoFila(f);
    }
    // Day, hour, resource and session of a body cell of the view in front.
    Celda Describe(int c, int f) const
    {
        Celda x;
        x.col = c;
        x.fila = f;
        const ConfCeldaRec &r = m->ConfVista->Rec;
        if (m->TipoVista >= kVistaProfes) {
            const int horas = std::max(m->HorasVista, 1);
            x.dia = (c - 1) / horas;
            x.hora = (c - 1) % horas + r.HoraDesde - 1;
            x.recurso = f - 1 < m->NFilasVista ? m->FilasVista[std::size_t(f - 1)] : -1;
        } else {
            x.dia = c - 1;
            x.hora = f + r.HoraDesde - 2;
            x.recurso = m->RecursoActual;
        }
        if (x.recurso >= 0) x.sesion = Ocupacion(m->RecursosVista, x.recurso)[IndiceCelda(x.dia, x.hora, 0)];
        return x;
    }
    // The middle of what shows of the cell.
    QPoint Punto(const Celda &c) const { return G()->RectCelda(c.col, c.fila).center(); }
    // The user's mouse on a cell: a click; a right click, and the popup as
    // the system opens it there; an item of the open popup.
    void Clic(const Celda &c)
    {
        QTest::mouseClick(G()->viewport(), Qt::LeftButton, {}, Punto(c));
        QApplication::processEvents();
    }
    void Derecho(const Celda &c) { ClicDerecho(G()->viewport(), Punto(c)); }
    void EligeItem(QAction *a) { EligeDelMenu(m->PopupMenuSol, a); }
    // Once no double click can follow, the grid brings the cell the mouse
    // chose into sight: nothing of it is left to move the grid afterwards,
    // and what the click showed beside it has taken its room.
    void EsperaDobleClic() const
    {
        Asienta();
        ASSERT_TRUE(EsperaQue([this] { return !G()->VistaPendiente(); }));
        Asienta();
    }

    // The cell the window's commands act on.
    void EsLaElegida(const Celda &c)
    {
        EXPECT_EQ(QPoint(G()->Columna(), G()->Fila()), QPoint(c.col, c.fila));
        int d = -1, s = -1, x = -1;
        ASSERT_TRUE(m->CeldaActual(d, s, x));
        EXPECT_EQ(d, c.dia);
        EXPECT_EQ(s, c.hora * 2);
        EXPECT_EQ(x, c.recurso);
    }

    // "Salvar datos", then the file read back by the program's reader.
    void GuardaYLee()
    {
        {
            InteraccionGuionada ui;
            w->MSalvarDatos->trigger();
        }
        EXPECT_EQ(DatosModificados, 0);
        QByteArray datos;
        ASSERT_TRUE(plat::LeeArchivo(Archivo(), datos));
        // The windows go first: the model is read again under them.
        EventosDatos = 0;
        w->CierraVentanas();
        EventosDatos = 1;
        ASSERT_EQ(CargaDatos(datos), ResultadoLectura::Leido);
    }

    // The user lowers the solution panel's edge until the last row of list
    // `g` in sight shows in part (at least 6 pixels of it); that row, -1
    // when none does.
    int BajaHastaFilaEnParte(RejillaDatos *g, int columna)
    {
        QWidget *vp = g->viewport();
        for (int alto = w->AltoPanelSol(); alto > 100; alto -= 3) {
            w->PonAltoPanelSol(alto);
            QApplication::processEvents();
            const int f = g->rowAt(vp->height() - 1);
            const QRect r = g->visualRect(g->Modelo()->index(f, columna));
            if (f > 0 && r.bottom() >= vp->height() && vp->height() - r.top() >= 6) return f;
        }
        return -1;
    }

    // A session list whose row `fila` shows in part at `enParte`: after a
    // click on its first row, a right click there and the popup's `copiar`
    // store that row's session `sesion` without scrolling the list; a
    // double click there opens the session editor on it.
    static void TomaFilaEnParte(RejillaDatos *g, int columna, int fila, QPoint enParte, QMenu *menu,
                                QAction *copiar, int sesion)
    {
        QWidget *vp = g->viewport();
        const QPoint primera = g->visualRect(g->Modelo()->index(0, columna)).center();
        const int arriba = g->verticalScrollBar()->value();
        QTest::mouseClick(vp, Qt::LeftButton, {}, primera);
        ClicDerecho(vp, enParte);
        EXPECT_EQ(g->currentIndex().row(), fila);
        EXPECT_EQ(g->verticalScrollBar()->value(), arriba) << "nothing moves under the pointer";
        EligeDelMenu(menu, copiar);
        EXPECT_EQ(Edicion[0], sesion);

        int editada = -1;
        {
            RespuestaModal rm([&](QWidget *v) {
                auto *e = dynamic_cast<TFormEditarSesion1 *>(v);
                ASSERT_TRUE(e);
                editada = e->SesionEditada;
                e->BCerrar->click();
            });
            // The first row is in sight: the scroll its click brings once no
            // double click can follow moves nothing, whenever it comes.
            ASSERT_TRUE(vp->rect().contains(g->visualRect(g->Modelo()->index(0, columna))));
            QTest::mouseClick(vp, Qt::LeftButton, {}, primera);
            g->verticalScrollBar()->setValue(arriba);
            QTest::mouseDClick(vp, Qt::LeftButton, {}, enParte);
        }
        EXPECT_EQ(editada, sesion);
    }

    TMarcoSoluc *m = nullptr;
};
