#pragma once
// Helpers of the window tests (offscreen platform).
//
// A test waits for the state it checks, never for a time: the machine may be
// busy with other work, and the offscreen window system tells the program
// which window is active whenever the event loop next runs, not when the
// window was shown. So a test types into the widget that has the focus in
// its own window (Foco, EnFoco), and where the user's road needs the window
// in front (a shortcut, the focus leaving a field) makes it so at once
// (Activa) instead of waiting for it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

// The ceiling of every wait for a state: far beyond what the state takes on
// a machine busy with other work, only there so that a state that never
// comes ends the test instead of the test run.
inline constexpr int kEsperaMs = 60000;

// Runs the event loop until `condicion` holds; false when it never did
// within `techoMs`.
bool EsperaQue(const std::function<bool()> &condicion, int techoMs = kEsperaMs);

// Delivers what is pending: posted events, layouts, and what the window
// system has said of windows shown, hidden or activated meanwhile.
void Asienta();

// The window of `w` made the active one at once, with the focus back on the
// widget that had it in that window, as the desktop does when the user
// comes back to it; whatever the window system still had to say of other
// windows is delivered first, so that nothing takes it away afterwards.
void Activa(QWidget *w);

// The widget that has the focus in the window of `w`, whether or not that
// window is the active one.
QWidget *Foco(const QWidget *w);
// Whether `w` (or the widget it hands its focus to) has the focus of its window.
bool EnFoco(const QWidget *w);

// Every modal window a test answers goes through one watch of the modal
// windows, which runs each answer from inside the window's own loop once
// what the window system says of its showing is delivered:
//  - A window shown goes to the answer made last among those waiting for it
//    (made before it showed): an answer set up around an act that sets up
//    the answer to the window it opens itself finds its own window after it.
//  - An answer that fails the test fatally (an ASSERT_* inside it returns
//    from the answer, not from the test) leaves its window to the watch:
//    the window is closed, the failure names it, and every modal window or
//    menu shown after it in that test is closed unanswered, so that the test
//    ends instead of waiting on a window nobody answers.
//  - A modal window that shows while the test waits (EsperaQue, Entrega,
//    Asienta, EntregaSoloCola) and runs its own loop there, with no answer
//    waiting for it, fails the test at once with its name and is closed; the
//    waits then running give up.

struct AtentoModal;

// Runs `accion` on the next modal window (one shown after the guard is made,
// or shown again) as soon as it shows. The returned guard fails the test
// when none showed before it goes out of scope (or within `techoMs`).
class RespuestaModal
{
public:
    RespuestaModal(std::function<void(QWidget *)> accion, int techoMs = 5 * kEsperaMs);
    ~RespuestaModal();
    RespuestaModal(const RespuestaModal &) = delete;
    RespuestaModal &operator=(const RespuestaModal &) = delete;
    bool Hecha() const;

private:
    std::shared_ptr<AtentoModal> estado_;
};

// Offers `accion` every modal window shown while it lives that no answer
// made after it takes, and a window again when it comes back in front once
// the windows opened over it are gone and no answer of it runs; `accion`
// answers the window and returns true, or returns false, touching nothing,
// for a window it leaves to the others.
class AtiendeModales
{
public:
    explicit AtiendeModales(std::function<bool(QWidget *)> accion);
    ~AtiendeModales();
    AtiendeModales(const AtiendeModales &) = delete;
    AtiendeModales &operator=(const AtiendeModales &) = delete;
    // The windows it answered.
    int Atendidas() const;

private:
    std::shared_ptr<AtentoModal> estado_;
};

// Runs `accion`, the answer to `ventana` (a modal window or a menu), as
// every answer above runs: when it fails the test fatally, the window is
// closed and named, and the windows that follow are closed unanswered.
void RespondeA(QWidget *ventana, const std::function<void()> &accion);

// Marks a wait of the test for as long as it lives: the event loop runs
// inside it on the test's behalf. The helpers that run the loop hold one.
class EsperaEnCurso
{
public:
    EsperaEnCurso();
    ~EsperaEnCurso();
    EsperaEnCurso(const EsperaEnCurso &) = delete;
    EsperaEnCurso &operator=(const EsperaEnCurso &) = delete;
    // Whether the test failed on a modal window while it lasted: the wait
    // gives up.
    bool Cortada() const;

private:
    std::uint64_t cortes_;
};

// The class, name, title and text of a window, as a failure names it.
std::string DescribeVentana(const QWidget *w);

// Holds the failures reported while it lives instead of failing the test
// with them, as gtest's own expectation of failure does, and lets the watch
// of the modal windows see them as it sees the test's own: for the tests of
// the watch itself.
class EspiaFallos
{
public:
    EspiaFallos();
    ~EspiaFallos();
    EspiaFallos(const EspiaFallos &) = delete;
    EspiaFallos &operator=(const EspiaFallos &) = delete;
    // Each failure held: whether fatal, and its text.
    std::vector<std::pair<bool, std::string>> Fallos() const;

private:
    struct Estado;
    std::unique_ptr<Estado> estado_;
};

// Runs `orden`, which opens a modal window, and `en` on that window from
// inside its own loop, the window made the active one first; fails the
// test when none showed.
void EnModal(const std::function<void()> &orden, const std::function<void(QWidget *)> &en);

// The keys and clicks below go through the window system's queue as a
// user's do (support/gui/cola.h), and are delivered before they return.

// Keys into a widget as the user types them, letters beyond ASCII too: the
// widget takes the focus of its window first, as a click into it gives it.
void Teclas(QWidget *w, const QString &texto);
// A key given where the window `w` has its focus (a grid, the editor it
// opened, a box), as the user types it; what it starts is delivered.
void TeclaEnFoco(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = {});
// Each key of `texto` where the window `w` has its focus when it is typed:
// the first key of a cell opens its editor, the rest go into it.
void EscribeEnFoco(QWidget *w, const QString &texto);

// Saves a picture of the window as <build>/screenshots/<nombre>.png and
// returns its path.
QString GuardaCaptura(QWidget *w, const QString &nombre);

// The pixels of a rectangle of a picture whose lightness stands well apart
// from that of the rectangle's commonest colour: what is written or drawn
// on its background.
int Tinta(const QImage &img, const QRect &zona);

class QAction;
class QMenu;
// A right click at `p` of a widget (a grid's viewport), which brings the
// context menu as the window system does.
void ClicDerecho(QWidget *w, QPoint p);
// An item of an open popup chosen with the mouse; fails the test when the
// popup is not shown or the item is disabled.
void EligeDelMenu(QMenu *menu, QAction *a);
// A modal window answered so that it changes nothing: No, Cancelar or
// Aceptar of a message box (the first it has), a dialog rejected, any other
// window closed.
void CierraModal(QWidget *m);
