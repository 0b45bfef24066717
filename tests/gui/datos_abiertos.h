#pragma once
// The program with a generated school opened as the user opens a data file,
// and what its tests do in the data-entry window: change tabs, read a
// grid's column, click a column title, type into a cell.

#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "core/respaldo.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "dialogs/generar.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/impresion_qt.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QTabBar>
#include <QTest>
#include <QTimer>

// Types a text into a cell of the grid's current row, as the user does:
// the cell chosen, its editor opened, the text typed in place of the old
// one and Enter.
inline void TecleaEnCelda(RejillaDatos *g, const char *campo, const QString &texto)
{
    const int c = g->ColumnaDeCampo(QLatin1String(campo));
    ASSERT_GE(c, 0) << campo;
    g->setFocus();
    g->setCurrentIndex(g->Modelo()->index(g->currentIndex().row(), c));
    QWidget *ventana = g->window();
    TeclaEnFoco(ventana, Qt::Key_F2);
    const QPointer<QWidget> editor = Foco(g);
    ASSERT_TRUE(editor && editor != g) << campo;
    TeclaEnFoco(ventana, Qt::Key_A, Qt::ControlModifier);
    TeclaEnFoco(ventana, Qt::Key_Delete);
    Teclas(editor, texto);
    ASSERT_TRUE(editor) << campo << ": the editor closed while its text was typed";
    TeclaEnFoco(ventana, Qt::Key_Return);
}

class DatosAbiertos : public ProgramaAbierto
{
protected:
    // The main window shown at `tamano`.
    explicit DatosAbiertos(QSize tamano = {1280, 860}) : tamano_(tamano) {}

    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        w->resize(tamano_);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), kEsperaMs));
        // The user's window in front, as the desktop shows it.
        Activa(w.get());
    }
    void TearDown() override
    {
        ProfIndet = AulaIndet = ConexFlex = NoNuevosNombres = PrGrAs = MediasHoras = 0;
        // The sort fields outlive a data set; the next test starts as the
        // program does.
        OrdenNomAsg = QStringLiteral("ABREV");
        for (QString *o :
             {&OrdenAsigProf, &OrdenAsig, &OrdenProf, &OrdenGrup, &OrdenAula, &OrdenConex, &OrdenDepart})
            *o = QStringLiteral("ASIG");
        ProgramaAbierto::TearDown();
    }

    // A school written to a data file (`cambia` may alter it first) and
    // opened as the user opens one.
    void AbreEscuela(escuela::Perfil perfil, const std::function<void()> &cambia = {},
                     const QString &nombre = QStringLiteral("escuela.DAT"))
    {
        escuela::GeneraEscuela(perfil, 1);
        if (cambia) cambia();
        AbreDatos(nombre);
    }

    // A school opened as AbreEscuela opens it, and the user's window back in
    // front to type into.
    void AbreEscuelaEnFrente(escuela::Perfil perfil)
    {
        AbreEscuela(perfil);
        Activa(w.get());
    }

    // The data set in memory written to a data file and opened as the user
    // opens one.
    void AbreDatos(const QString &nombre = QStringLiteral("escuela.DAT"))
    {
        const QString ruta = prog.Ruta(nombre);
        ASSERT_TRUE(EscribeDatos(ruta));
        BorraDatos();
        AbreArchivo(ruta);
    }

    // The data file opened as the user opens one; whatever the last data
    // set left is dropped without the question.
    void AbreArchivo(const QString &ruta)
    {
        DatosModificados = SolucionModificada = DatosDeRespaldo = 0;
        InteraccionGuionada ui;
        ui.EsperaAbrir(ruta);
        w->MAbrirDatos0->trigger();
        ASSERT_TRUE(MarcoDatos);
        QApplication::processEvents();
    }

    // The program started again, its main window shown and active.
    void NuevoPrograma()
    {
        w.reset();
        w = CreaVentanaPrincipal();
        ASSERT_TRUE(w);
        w->resize(tamano_);
        w->show();
        Activa(w.get());
    }

    // Generar > Poner > Todas las sesiones, run to its end with seed 1.
    void PonerTodas() { Genera(w->MPonerTodas); }
    // A run of the Generar menu (Poner todas, no colocadas...), run to its
    // end with seed 1.
    void Genera(QAction *orden)
    {
        SemillaGen = 1;
        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            RespuestaModal r([](QWidget *m) {
                auto *d = dynamic_cast<TFormGenerar *>(m);
                ASSERT_TRUE(d);
                d->BGenerar->click();
                d->BSalir->click();
            });
            orden->trigger();
            EXPECT_TRUE(r.Hecha());
        }
        SemillaGen.reset();
        QApplication::processEvents();
    }

    // The autosave due (its interval long past), then `n` ticks of the
    // program's idle timer, each of which would write the copy unless
    // something holds it back; false when the timer never ticked.
    bool PasanTicsDelRespaldo(int n)
    {
        QTimer *reloj = nullptr;
        for (QTimer *t : w->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
            if (t->isActive() && !t->isSingleShot() && t->interval() == 1000) reloj = t;
        if (!reloj) {
            ADD_FAILURE() << "the program's idle timer is not running";
            return false;
        }
        w->RelojRespaldo->UltimoRespaldo = 0;
        w->RelojRespaldo->UltimoTic = 0;
        int tics = 0;
        const QMetaObject::Connection c = QObject::connect(reloj, &QTimer::timeout, [&tics] { ++tics; });
        const bool pasaron = EsperaQue([&] { return tics >= n; });
        QObject::disconnect(c);
        return pasaron;
    }

    // A click on a tab, as the user changes tabs.
    static void Pulsa(Pagina *p)
    {
        QTabBar *pestanas = MarcoDatos->PageControl->Pestanas();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(p->Indice()).center());
        QApplication::processEvents();
    }
    // The same on a tab of a solution window (its own tabs or the other
    // reports').
    static void PulsaSoluc(Pagina *p)
    {
        QTabBar *pestanas = p->Control()->Pestanas();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(p->Indice()).center());
        QApplication::processEvents();
    }

    // A click on the cell of column `campo` in row `fila` of a grid,
    // scrolled into sight first.
    static void ClickFila(RejillaDatos *g, int fila, const char *campo)
    {
        const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo)));
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        QApplication::processEvents();
    }

    // The texts of one column of a grid, row by row.
    static QStringList Columna(RejillaDatos *g, const QString &campo)
    {
        QStringList r;
        const int c = g->ColumnaDeCampo(campo);
        for (int f = 0; f < g->Modelo()->rowCount(); ++f)
            r << g->Modelo()->data(g->Modelo()->index(f, c)).toString();
        return r;
    }

    // Whether a line of the error pane holds the text.
    static bool ErrorPane(const QString &texto)
    {
        for (const QString &t : Columna(MarcoDatos->gridErrores, "TEXTO"))
            if (t.contains(texto)) return true;
        return false;
    }

    // A click on a column's title, scrolled into sight first.
    static void ClicTitulo(RejillaDatos *g, const QString &campo)
    {
        const int c = g->ColumnaDeCampo(campo);
        ASSERT_GE(c, 0) << qPrintable(campo);
        ASSERT_FALSE(g->isColumnHidden(c)) << qPrintable(campo);
        g->scrollTo(g->Modelo()->index(0, c));
        QApplication::processEvents();
        QHeaderView *h = g->horizontalHeader();
        const int x = h->sectionViewportPosition(c) + std::min(h->sectionSize(c) / 2, 12);
        const QPoint p(std::clamp(x, 0, h->viewport()->width() - 1), h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }

    // Types a text into a cell of the grid's current row (TecleaEnCelda).
    static void Teclea(RejillaDatos *g, const char *campo, const QString &texto)
    {
        TecleaEnCelda(g, campo, texto);
    }

    // A cell clicked, its editor opened with F2 and the text typed in place
    // of what it showed, each key where the window has its focus; the
    // editor left open.
    void SustituyeEnCelda(RejillaDatos *g, int fila, const char *campo, const QString &texto)
    {
        ClickFila(g, fila, campo);
        ReescribeCelda(g, fila, campo, texto);
    }
    // The same once the cell is the current one.
    void ReescribeCelda(RejillaDatos *g, int fila, const char *campo, const QString &texto)
    {
        ASSERT_EQ(g->currentIndex().row(), fila) << campo;
        ASSERT_EQ(g->CampoActual(), QLatin1String(campo));
        TeclaEnFoco(w.get(), Qt::Key_F2);
        ASSERT_TRUE(g->Editando()) << campo;
        TeclaEnFoco(w.get(), Qt::Key_A, Qt::ControlModifier);
        TeclaEnFoco(w.get(), Qt::Key_Delete);
        EscribeEnFoco(w.get(), texto);
        ASSERT_TRUE(g->Editando()) << campo;
    }

private:
    QSize tamano_;
};
