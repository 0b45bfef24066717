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

class QDialog;
class QWidget;

// Whether `w` lost the focus only to another window (a question a button
// asks first, a list it opens, another program): the user has not left `w`
// for that, and what it holds stays typed.
bool FocoEnOtraVentana(const QWidget *w);

// The one road by which a window the user opens to type into is shown: the
// keyboard in `caja` (a box, a spin box, a lookup, a memo, a grid) with
// what it holds chosen, so that what the user types at once replaces it
// and never goes to a button, a tab bar or the window below. A window whose
// first control is a button otherwise takes Intro and the letters there,
// and one the program does not activate leaves them where they were.

// A window that is not modal, shown over the others and made the active
// window, the keyboard in `caja` (none: where the window last had it); also
// when it was shown already. The window system gives a window that is not
// modal the keyboard only when the program asks for it: X11 without a
// window manager never does, and a manager that keeps the focus where the
// user last typed need not.
void MuestraParaTeclear(QWidget *ventana, QWidget *caja = nullptr);

// A modal window run, the keyboard in `caja` as it shows (none: the box
// the window gives it to itself, as Qt's own input windows do); its modal
// result.
int EjecutaParaTeclear(QDialog *dialogo, QWidget *caja);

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
