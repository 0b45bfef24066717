// The tab control's events and their order, which the windows' handlers
// rely on.

#include "ui/paginas.h"

#include "support/gui/ventanas.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A window with an edit outside the control, three pages (the first two with
// an edit each) and, on the third, a nested control with two pages.
struct Escena
{
    QWidget ventana;
    QLineEdit *fuera;
    ControlPaginas *c, *interno;
    Pagina *P1, *P2, *P3, *I1, *I2;
    QLineEdit *e1, *e2, *ei1, *ei2;
    // Every handler appends one entry here, made of an object name and the event name, so a case
    // can check the whole sequence of events with one comparison.
    QStringList log;
    // Both controls' OnChanging handlers return this flag, so setting it to false makes them
    // refuse every change.
    bool permite = true;

    Escena()
    {
        ventana.setObjectName("Ventana");
        // The layout stacks the outside edit above the control, so the focus has somewhere to go
        // outside every page.
        auto *v = new QVBoxLayout(&ventana);
        fuera = Edit(&ventana, "fuera");
        v->addWidget(fuera);
        c = new ControlPaginas(&ventana);
        c->setObjectName("C");
        v->addWidget(c);
        P1 = c->AnadePagina("P1", "Uno");
        P2 = c->AnadePagina("P2", "Dos");
        P3 = c->AnadePagina("P3", "Tres");
        e1 = Edit(P1, "e1");
        e2 = Edit(P2, "e2");
        interno = new ControlPaginas(P3);
        interno->setObjectName("I");
        // P3 gets a layout so the nested control fills it; unlike P1 and P2, P3 holds no edit of
        // its own.
        new QVBoxLayout(P3);
        P3->layout()->addWidget(interno);
        I1 = interno->AnadePagina("I1", "Interna uno");
        I2 = interno->AnadePagina("I2", "Interna dos");
        ei1 = Edit(I1, "ei1");
        ei2 = Edit(I2, "ei2");
        // Both controls get the same handlers and differ only in the name they capture, so the log
        // tells "C.Enter" from "I.Enter".
        for (ControlPaginas *x : {c, interno}) {
            const QString n = x->objectName();
            // The name is captured by value because x and n go out of scope once the constructor
            // ends.
            x->OnChanging = [this, n](Pagina *p) {
                log << n + ".Changing:" + p->objectName();
                return permite;
            };
            x->OnChange = [this, n] { log << n + ".Change"; };
            x->OnEnter = [this, n] { log << n + ".Enter"; };
            x->OnExit = [this, n] { log << n + ".Exit"; };
        }
        // Page handlers receive the page, so its name comes from q instead of from a capture.
        for (Pagina *p : {P1, P2, P3, I1, I2}) {
            p->OnShow = [this](Pagina &q) { log << q.objectName() + ".Show"; };
            p->OnEnter = [this](Pagina &q) { log << q.objectName() + ".Enter"; };
            p->OnExit = [this](Pagina &q) { log << q.objectName() + ".Exit"; };
        }
    }
    static QLineEdit *Edit(QWidget *padre, const char *nombre)
    {
        auto *e = new QLineEdit(padre);
        e->setObjectName(nombre);
        // The first edit put on a parent creates that parent's layout, and any later edit reuses
        // it.
        if (!padre->layout()) new QVBoxLayout(padre);
        padre->layout()->addWidget(e);
        return e;
    }
    void Muestra()
    {
        ventana.resize(400, 260);
        // The window is shown before each case's setup, so any events raised as it appears are
        // cleared before the action is logged.
        ventana.show();
        Activa(&ventana);
    }
    void Foco(QWidget *w)
    {
        w->setFocus(Qt::OtherFocusReason);
        // Processing events here delivers the focus change before the call returns, so the
        // handlers' log entries come before whatever the case does next.
        QApplication::processEvents();
    }
    void Pulsa(ControlPaginas *x, Pagina *p)
    {
        QTabBar *b = x->Pestanas();
        // The click goes through the tab bar the way a user's would, aimed at the centre of the
        // tab at the page's Indice, so it raises Changing; PonPaginaActiva would not.
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(p->Indice()).center());
    }
    QString Foco() const
    {
        // When no widget has the focus this returns "-", and no case expects that value.
        QWidget *f = ventana.focusWidget();
        return f ? f->objectName() : QString("-");
    }
};

struct Caso
{
    const char *nombre;
    // Anything this logs is cleared before the action runs.
    std::function<void(Escena &)> antes; // after showing, before the log starts
    std::function<void(Escena &)> accion;
    QStringList esperado;
    const char *activa; // the outer control's active page afterwards
    const char *foco;   // the focused widget afterwards
};

} // namespace

TEST(ControlPaginas, RaisesItsEventsInTheOrderTheHandlersRelyOn)
{
    const Caso casos[] = {
        {"user change with the focus outside the control",
         [](Escena &s) { s.Foco(s.fuera); },
         [](Escena &s) { s.Pulsa(s.c, s.P2); },
         {"C.Enter", "C.Changing:P2", "P2.Show", "C.Change"},
         "P2",
         "Pestanas"},
        {"user change with the focus inside the old page: the page is left first",
         [](Escena &s) { s.Foco(s.e1); },
         [](Escena &s) { s.Pulsa(s.c, s.P2); },
         {"P1.Exit", "C.Changing:P2", "P2.Show", "C.Change"},
         "P2",
         "Pestanas"},
        {"a refused change leaves the old page in front",
         [](Escena &s) {
             // Putting the focus on the tabs first keeps C.Enter out of the log, so the refused
             // click logs only its Changing entry.
             s.Foco(s.c->Pestanas());
             s.permite = false;
         },
         [](Escena &s) { s.Pulsa(s.c, s.P2); },
         {"C.Changing:P2"},
         "P1",
         "Pestanas"},
        {"the arrow keys on the tabs change like a click",
         [](Escena &s) { s.Foco(s.c->Pestanas()); },
         [](Escena &s) { QTest::keyClick(s.c->Pestanas(), Qt::Key_Right); },
         {"C.Changing:P2", "P2.Show", "C.Change"},
         "P2",
         "Pestanas"},
        {"Ctrl+Tab inside a page goes to the next page",
         [](Escena &s) { s.Foco(s.e1); },
         [](Escena &s) { QTest::keyClick(s.e1, Qt::Key_Tab, Qt::ControlModifier); },
         {"C.Changing:P2", "P2.Show", "P1.Exit", "P2.Enter", "C.Change"},
         "P2",
         "e2"},
        {"a page set from code with the focus outside: only its show",
         [](Escena &s) { s.Foco(s.fuera); },
         [](Escena &s) { s.c->PonPaginaActiva(s.P2); },
         {"P2.Show"},
         "P2",
         "fuera"},
        {"a page set from code with the focus inside the old page: the focus follows into the new one",
         [](Escena &s) { s.Foco(s.e1); },
         [](Escena &s) { s.c->PonPaginaActiva(s.P2); },
         {"P2.Show", "P1.Exit", "P2.Enter"},
         "P2",
         "e2"},
        {"showing a page shows the active page of a control inside it",
         [](Escena &s) { s.Foco(s.fuera); },
         [](Escena &s) { s.Pulsa(s.c, s.P3); },
         {"C.Enter", "C.Changing:P3", "I1.Show", "P3.Show", "C.Change"},
         "P3",
         "Pestanas"},
        {"the focus entering a nested page: outermost first",
         [](Escena &s) {
             // The page is set from code while the focus is inside the control; any events this
             // raises are cleared once the setup ends.
             s.c->PonPaginaActiva(s.P3);
             s.Foco(s.fuera);
         },
         [](Escena &s) { s.Foco(s.ei1); },
         {"C.Enter", "P3.Enter", "I.Enter", "I1.Enter"},
         "P3",
         "ei1"},
        {"the focus leaving a nested page: innermost first",
         [](Escena &s) {
             s.c->PonPaginaActiva(s.P3);
             s.Foco(s.ei1);
         },
         [](Escena &s) { s.Foco(s.fuera); },
         {"I1.Exit", "I.Exit", "P3.Exit", "C.Exit"},
         "P3",
         "fuera"},
        {"a click on the nested tabs leaves the nested page only",
         [](Escena &s) {
             s.c->PonPaginaActiva(s.P3);
             s.Foco(s.ei1);
         },
         [](Escena &s) { s.Pulsa(s.interno, s.I2); },
         {"I1.Exit", "I.Changing:I2", "I2.Show", "I.Change"},
         "P3",
         "Pestanas"},
        {"from one page's edit to the tabs and back",
         [](Escena &s) { s.Foco(s.e1); },
         [](Escena &s) {
             // The tab bar belongs to the control, so moving the focus there leaves P1 but not C,
             // and no C.Exit is expected.
             s.Foco(s.c->Pestanas());
             s.Foco(s.e1);
         },
         {"P1.Exit", "P1.Enter"},
         "P1",
         "e1"},
        {"hiding the active page's tab shows the next page, as from code",
         [](Escena &s) { s.Foco(s.fuera); },
         [](Escena &s) { s.P1->PonTabVisible(false); },
         {"P2.Show"},
         "P2",
         "fuera"},
        {"hiding the last tab shows the one before it",
         [](Escena &s) {
             s.c->PonPaginaActiva(s.P3);
             s.Foco(s.fuera);
         },
         [](Escena &s) { s.P3->PonTabVisible(false); },
         {"P2.Show"},
         "P2",
         "fuera"},
        {"a page set from code inside the change handler is the one that stays",
         [](Escena &s) {
             s.Foco(s.c->Pestanas());
             // The replacement handler still logs "C.Change", so the expected sequence keeps that
             // entry before the P1.Show raised by the redirect.
             s.c->OnChange = [&s] {
                 s.log << "C.Change";
                 // The redirect happens only when P3 has just become active; the expected log then
                 // ends in P1.Show with no second C.Change.
                 if (s.c->PaginaActiva() == s.P3) s.c->PonPaginaActiva(s.P1);
             };
         },
         [](Escena &s) { s.Pulsa(s.c, s.P3); },
         {"C.Changing:P3", "I1.Show", "P3.Show", "C.Change", "P1.Show"},
         "P1",
         "Pestanas"},
        {"a modal box and back raise nothing",
         [](Escena &s) { s.Foco(s.e1); },
         [](Escena &s) {
             {
                 // The lambda accepts the box it is given, so the blocking information call can
                 // return; the braces end r's life before the window is activated again.
                 RespuestaModal r([](QWidget *m) { static_cast<QDialog *>(m)->accept(); });
                 QMessageBox::information(&s.ventana, "Atención", "Nada");
             }
             // The expected log is empty, so neither the box taking the focus nor the focus coming
             // back raises any page or control event.
             Activa(&s.ventana);
         },
         {},
         "P1",
         "e1"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        Escena s;
        s.Muestra();
        k.antes(s);
        // Clearing here means only the action's events are compared with the expected list.
        s.log.clear();
        k.accion(s);
        // On a mismatch the actual log is printed as one line.
        EXPECT_EQ(s.log, k.esperado) << s.log.join(", ").toStdString();
        // An ASSERT returns from the whole test, so a control with no active page also stops every
        // case after this one.
        ASSERT_TRUE(s.c->PaginaActiva());
        EXPECT_EQ(s.c->PaginaActiva()->objectName(), k.activa);
        // The tab bar's current index must agree with the active page, whichever way the page was
        // changed.
        EXPECT_EQ(s.c->Pestanas()->currentIndex(), s.c->PaginaActiva()->Indice());
        EXPECT_EQ(s.Foco(), k.foco);
    }
}

TEST(ControlPaginas, ShowsTheActivePageWhenTheWindowAppearsAndSkipsHiddenTabs)
{
    Escena s;
    // Because the tab is hidden before the window appears, the Show raised on appearing goes to
    // P1.
    s.P2->PonTabVisible(false);
    s.Muestra();
    // Only Show entries are compared, since the window appearing may also log focus events.
    EXPECT_EQ(s.log.filter(".Show"), QStringList({"P1.Show"})) << s.log.join(", ").toStdString();
    s.log.clear();
    // A hidden page is not reached from code nor from the keyboard.
    s.c->PonPaginaActiva(s.P2);
    // Setting a hidden page from code is ignored, and P1 stays active.
    EXPECT_EQ(s.c->PaginaActiva(), s.P1);
    s.Foco(s.c->Pestanas());
    s.log.clear();
    // Right arrow from P1 skips the hidden P2 and lands on P3, whose nested I1 shows before P3
    // itself.
    QTest::keyClick(s.c->Pestanas(), Qt::Key_Right);
    EXPECT_EQ(s.c->PaginaActiva(), s.P3);
    EXPECT_EQ(s.log, QStringList({"C.Changing:P3", "I1.Show", "P3.Show", "C.Change"}));
    // Shown again, it is there to choose.
    s.P2->PonTabVisible(true);
    s.Pulsa(s.c, s.P2);
    EXPECT_EQ(s.c->PaginaActiva(), s.P2);
    // The capture is taken last, once P2 is active and its tab is visible again.
    GuardaCaptura(&s.ventana, "control_paginas");
}
