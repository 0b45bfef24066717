#pragma once
// A user's keys and clicks as the window system gives them: queued, and
// delivered when the event loop next takes the window system's events
// (asynchronous delivery), through shortcuts, the focus widget of the
// window, popups, grabs and modal windows as a real key or click goes.
//
// QTest hands its events straight to a widget, at once: a road no user's
// input takes. A loop that runs the window's events but leaves the user's
// input out (QEventLoop::ExcludeUserInputEvents) keeps what is given here
// queued exactly as it keeps a real key, so a test that gives its input here
// during a wait sees what the user sees.
//
// Each Encola* only queues; Entrega() runs the event loop until the queue is
// empty. The plain verbs (Pulsa, Escribe, Clic, ...) queue and deliver.
// A modal window or a menu a delivered event opens runs its own loop inside
// Entrega(): answer it with RespuestaModal / EnMenu set up before; a modal
// window no answer waits for fails the test there and is closed.

#include <functional>
#include <memory>
#include <QPoint>
#include <QString>

#include "support/gui/ventanas.h"

class QComboBox;
class QMenu;
class QPlatformTheme;
class QWidget;

// The key `k` pressed and released where the window of `w` has its focus,
// with the text the keyboard gives for it (control letters with Ctrl, the
// letter itself, "\r" for Intro...).
void EncolaTecla(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = {});
// Each letter of `texto` typed where the window of `w` has its focus,
// letters beyond ASCII too.
void EncolaTexto(QWidget *w, const QString &texto);
// A click of `b` at `p` of `w` (a pointer move there first), as the pointer
// gives it to the window under it; a right click brings the context menu
// as the window system does.
void EncolaClic(QWidget *w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {});
void EncolaDobleClic(QWidget *w, QPoint p);
// A press at `desde` of `w`, moves in steps to `hasta` of `destino`, and the
// release there: a drag as the hand makes it.
void EncolaArrastre(QWidget *w, QPoint desde, QWidget *destino, QPoint hasta);
// One notch of the wheel at `p` of `w`: up when `arriba`.
void EncolaRueda(QWidget *w, QPoint p, bool arriba);

// Whether the window system still holds input not delivered.
bool ColaPendiente();
// Runs the event loop until the window system's queue is empty and what it
// started is delivered; false when it never emptied within `techoMs`.
bool Entrega(int techoMs = kEsperaMs);
// Delivers what the window system has queued now, and nothing else: no
// timer, socket or posted event runs meanwhile, so a test sees what the
// input did before anything else the loop would run (what it posted is
// still to come).
void EntregaSoloCola();

void Pulsa(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = {});
void Escribe(QWidget *w, const QString &texto);
void Clic(QWidget *w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {});
// A click in the middle of `w`.
void Clic(QWidget *w);
void DobleClic(QWidget *w, QPoint p);
void Arrastra(QWidget *w, QPoint desde, QWidget *destino, QPoint hasta);

// The popup menu open now (a context menu shown with popup()), or null.
QMenu *MenuAbierto();

// Runs `accion` on the next popup menu shown (a context menu, a menu of the
// bar) as soon as it shows, from inside the loop that shows it. The guard
// fails the test when none showed.
class EnMenu
{
public:
    explicit EnMenu(std::function<void(QMenu *)> accion, int techoMs = kEsperaMs);
    ~EnMenu();
    bool Hecho() const;

private:
    struct Estado;
    std::shared_ptr<Estado> estado_;
};

// The item of an open popup whose text (without its '&') is `texto`, chosen
// with a click on it through the queue; fails the test when it is missing
// or disabled.
void EligeEnMenu(QMenu *menu, const QString &texto);

// The keys of a Linux desktop (X11, KDE, GNOME) for as long as it lives: a
// line edit empties itself on Ctrl+U and cuts to its end on Ctrl+K, as on
// the user's desktop; the offscreen platform gives the keys of Windows,
// where those keys do nothing.
class TecladoDeEscritorio
{
public:
    TecladoDeEscritorio();
    ~TecladoDeEscritorio();
    TecladoDeEscritorio(const TecladoDeEscritorio &) = delete;
    TecladoDeEscritorio &operator=(const TecladoDeEscritorio &) = delete;

private:
    QPlatformTheme *original_;
    std::unique_ptr<QPlatformTheme> tema_;
};

// The keyboard as X11 gives it, for as long as it lives: a window shown
// without being modal (a tool window, a floating one) takes it only when the
// program asks for it (activateWindow), as X11 with no window manager does
// and a manager that keeps the focus where the user last typed may; the
// keyboard stays where it was meanwhile. The offscreen platform gives it to
// every window shown. Modal windows take it as they do under X11: Qt asks
// for it.
class TecladoDeX11
{
public:
    TecladoDeX11();
    ~TecladoDeX11();
    TecladoDeX11(const TecladoDeX11 &) = delete;
    TecladoDeX11 &operator=(const TecladoDeX11 &) = delete;

    // The window the keyboard is in now: where the user's keys go.
    static QWidget *ConTeclado();

private:
    struct Estado;
    std::unique_ptr<Estado> estado_;
};

// The item `texto` of a combo box chosen from its drop-down list: a click on
// the box's arrow opens the list, a click on the item chooses it. Fails the
// test when the list does not open or lacks the item.
void EligeEnLista(QComboBox *combo, const QString &texto);
