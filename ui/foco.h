#pragma once
// Entering and leaving a widget with the keyboard focus, as the windows'
// OnEnter and OnExit handlers expect it.
//
// A widget that derives from ContenedorFoco is told when the focus enters
// it or leaves it, counting its children: when the focus moves from one
// widget to another inside one window, every container that held the old
// widget but not the new one is left, innermost first, then every container
// that holds the new widget and did not hold the old one is entered,
// outermost first. Each window keeps its own focused widget: moving to
// another window, a modal box or another program and back tells nothing.
// A handler that moves the focus again ends the round it runs in: the new
// move tells the rest.

class QWidget;

// Whether `w` lost the focus only to another window (a question a button
// asks first, a list it opens, another program): the user has not left `w`
// for that, and what it holds stays typed.
bool FocoEnOtraVentana(const QWidget *w);

// A window the user opens to type into (not a modal one: its loop takes the
// keyboard itself), shown over the others and made the active window, the
// keyboard in `caja` with what it holds chosen (none: where the window last
// had it), so that what the user types next goes there and never to the
// window below. The window system gives a window that is not modal the
// keyboard only when the program asks for it: X11 without a window manager
// never does, and a manager that keeps the focus where the user last typed
// need not.
void MuestraParaTeclear(QWidget *ventana, QWidget *caja = nullptr);

class ContenedorFoco
{
public:
    ContenedorFoco();
    virtual ~ContenedorFoco() = default;

protected:
    virtual void EntraFoco() = 0;
    virtual void SaleFoco() = 0;

private:
    friend class SeguidorFoco;
};
