// The watch through which every test answers the modal windows: the window
// shown goes to the answer made last that waits for it; an answer that
// fails, or a window no answer waits for, ends in a failure that names the
// window, the window closed, the windows after it closed too, and the test
// going on to its end instead of waiting for ever on a window nobody closes.

#include "support/gui/cola.h"
#include "support/gui/ventanas.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

namespace {

// A window with one button; what the button does is the case's.
struct Programa
{
    QWidget ventana;
    QPushButton *boton = new QPushButton(QStringLiteral("Abrir"), &ventana);
    std::function<void()> alPulsar;
    // What the program saw come back from its windows, in turn.
    std::vector<std::string> vuelto;

    Programa()
    {
        ventana.resize(240, 120);
        boton->setGeometry(20, 20, 120, 40);
        QObject::connect(boton, &QPushButton::clicked, [this] {
            if (alPulsar) alPulsar();
        });
        ventana.show();
        Activa(&ventana);
    }

    // A dialog run to its end, as an act asks something: the answer noted.
    void Dialogo(const char *nombre, const char *texto)
    {
        QDialog d(&ventana);
        d.setObjectName(QLatin1String(nombre));
        d.setWindowTitle(QStringLiteral("Ventana ") + QLatin1String(nombre));
        auto *l = new QLabel(QString::fromUtf8(texto), &d);
        l->move(10, 10);
        const int r = d.exec();
        vuelto.push_back(std::string(nombre) + (r == QDialog::Accepted ? " aceptada" : " cerrada"));
    }
    // The first window, then once it is gone the second: an act that asks,
    // then shows what it did.
    void DosDialogos()
    {
        alPulsar = [this] {
            Dialogo("Primera", "¿Cambiar la primera?");
            Dialogo("Segunda", "Cambios hechos");
        };
    }
};

bool Contiene(const std::vector<std::pair<bool, std::string>> &fallos, bool fatal, const std::string &a,
              const std::string &b)
{
    for (const auto &[f, texto] : fallos)
        if (f == fatal && texto.find(a) != std::string::npos && texto.find(b) != std::string::npos) return true;
    return false;
}

std::string Todos(const std::vector<std::pair<bool, std::string>> &fallos)
{
    std::string r;
    for (const auto &f : fallos)
        r += (f.first ? "[fatal] " : "[non-fatal] ") + f.second + "\n";
    return r;
}

} // namespace

// An answer set up around an act that sets up the answer to the window it
// opens itself: each window goes to its own answer, the inner one first.
TEST(RespuestasModales, TheAnswerMadeLastTakesTheWindowThatShowsFirst)
{
    Programa p;
    p.DosDialogos();
    std::vector<std::string> respondidas;
    RespuestaModal fuera([&](QWidget *w) {
        respondidas.push_back("fuera " + w->objectName().toStdString());
        static_cast<QDialog *>(w)->accept();
    });
    {
        RespuestaModal dentro([&](QWidget *w) {
            respondidas.push_back("dentro " + w->objectName().toStdString());
            static_cast<QDialog *>(w)->accept();
        });
        Clic(p.boton);
        EXPECT_TRUE(dentro.Hecha());
    }
    EXPECT_TRUE(fuera.Hecha());
    EXPECT_EQ(respondidas, (std::vector<std::string>{"dentro Primera", "fuera Segunda"}));
    EXPECT_EQ(p.vuelto, (std::vector<std::string>{"Primera aceptada", "Segunda aceptada"}));
}

// An answer whose assertion fails returns from the answer, not from the
// test: its window and every one after it are closed, each named, and the
// act comes back.
TEST(RespuestasModales, AnAnswerThatFailsHasItsWindowAndTheNextClosedAndNamed)
{
    struct Caso
    {
        const char *nombre;
        // Sets up the program and the answer, and acts.
        std::function<void(Programa &)> haz;
        std::vector<std::string> vuelto;
        // What the failure of the answer names, and a window closed after it.
        std::string nombrada, despues;
    };
    const std::vector<Caso> casos = {
        {"a modal window's answer meets another window first",
         [](Programa &p) {
             p.DosDialogos();
             RespuestaModal r([](QWidget *w) {
                 ASSERT_EQ(w->objectName().toStdString(), "Segunda");
                 static_cast<QDialog *>(w)->accept();
             });
             Clic(p.boton);
         },
         {"Primera cerrada", "Segunda cerrada"},
         "QDialog \"Primera\" titled \"Ventana Primera\" saying \"¿Cambiar la primera?\"",
         "QDialog \"Segunda\""},
        {"a menu's answer",
         [](Programa &p) {
             p.alPulsar = [&p] {
                 QMenu menu(&p.ventana);
                 menu.setObjectName(QStringLiteral("MenuPrueba"));
                 menu.addAction(QStringLiteral("Uno"));
                 p.vuelto.push_back(menu.exec(p.ventana.mapToGlobal(QPoint(30, 30))) ? "menu elegido"
                                                                                      : "menu cerrado");
                 p.Dialogo("Segunda", "Cambios hechos");
             };
             EnMenu e([](QMenu *m) { ASSERT_EQ(m->actions().size(), 2); });
             Clic(p.boton);
         },
         {"menu cerrado", "Segunda cerrada"},
         "QMenu \"MenuPrueba\"",
         "QDialog \"Segunda\""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Programa p;
        std::vector<std::pair<bool, std::string>> fallos;
        {
            EspiaFallos espia;
            c.haz(p);
            fallos = espia.Fallos();
        }
        EXPECT_EQ(p.vuelto, c.vuelto);
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_TRUE(Contiene(fallos, true, "Expected equality", "")) << Todos(fallos);
        EXPECT_TRUE(Contiene(fallos, false, "the answer to " + c.nombrada, "failed")) << Todos(fallos);
        EXPECT_TRUE(Contiene(fallos, false, "closed unanswered", c.despues)) << Todos(fallos);
    }
}

// A modal window no answer waits for, shown while the test waits, whether
// in the delivery of a click or in a wait for a state: the test fails at
// once naming it, the window and the one after it are closed, and the wait
// gives up instead of running to its ceiling.
TEST(RespuestasModales, AWindowNoAnswerWaitsForFailsTheWaitAtOnce)
{
    struct Caso
    {
        const char *nombre;
        std::function<bool(Programa &, int &vueltas)> espera;
    };
    const std::vector<Caso> casos = {
        {"the delivery of a click",
         [](Programa &p, int &vueltas) {
             EncolaClic(p.boton, p.boton->rect().center());
             return EsperaQue([&] {
                 ++vueltas;
                 return p.vuelto.size() == 2 && p.vuelto[0] == "Primera aceptada";
             });
         }},
        {"a wait for a state",
         [](Programa &p, int &vueltas) {
             QTimer::singleShot(0, p.boton, [&p] { p.boton->click(); });
             return EsperaQue([&] {
                 ++vueltas;
                 return p.vuelto.size() == 2 && p.vuelto[0] == "Primera aceptada";
             });
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Programa p;
        p.DosDialogos();
        std::vector<std::pair<bool, std::string>> fallos;
        int vueltas = 0;
        bool cumplida = true;
        {
            EspiaFallos espia;
            cumplida = c.espera(p, vueltas);
            fallos = espia.Fallos();
        }
        EXPECT_FALSE(cumplida);
        // Given up as soon as the window was closed, not passes later.
        EXPECT_LT(vueltas, 10);
        EXPECT_EQ(p.vuelto, (std::vector<std::string>{"Primera cerrada", "Segunda cerrada"}));
        EXPECT_TRUE(Contiene(fallos, true, "no answer waited for",
                             "QDialog \"Primera\" titled \"Ventana Primera\" saying \"¿Cambiar la primera?\""))
            << Todos(fallos);
        EXPECT_TRUE(Contiene(fallos, false, "closed unanswered", "QDialog \"Segunda\"")) << Todos(fallos);
    }
}
