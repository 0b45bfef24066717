#pragma once
// What the department tool does with its windows' events while a change
// waits for a table another program holds.
//
// The wait lets the window's events run, so that it repaints and says what
// it waits for; nothing that runs then may enter the change half way. So:
//  - what the window itself would start on the tables then (a refresh, a
//    message, closing) is put off until the wait is over (Aplaza);
//  - what the user gives a tool window then (keys, clicks, the wheel, a
//    count handed on by its editor) is held, in order, and given to the
//    window once the wait is over with the lock taken, as if typed then: a
//    click on a grid's cell lands on the row that stands for what the row
//    it was given on stood for (ModeloRejilla::ClaveFila), wherever that
//    row is shown by then. When the wait is given up instead, what was held
//    is dropped, and the window that gave it up says so in the one message
//    that refuses its change, naming each count handed on among it.
// The wait runs the user's input as the window system gives it, so that it
// reaches the windows and is held there: a loop that left it out would
// leave a real key in the window system's queue until after the wait, to
// land under the message that refuses the change.
// Input held stays ahead of input given later, so that keys typed after a
// wait never overtake those typed during it. It is held as the window
// takes it from the window system, before a widget does: a click held
// moves the focus (and takes a count from its editor) only once given,
// so that a key held before it lands where the focus was when it was
// typed.

#include <functional>
#include <QString>
#include <vector>

class QObject;
class QWidget;

namespace retencion {

// A tool window whose input is held during waits.
void Vigila(QWidget *ventana);

// What a count handed on is, for the message that says it was not saved.
using Nombres = std::vector<std::function<QString()>>;
// What was dropped: whether the user's own input was among it, and the
// counts handed on.
struct Descarte
{
    bool entrada = false;
    Nombres noGuardados;
    bool Algo() const { return entrada || !noGuardados.empty(); }
};

// A wait begins, and ends with the lock taken or given up. When given up,
// what was given during it is dropped, and said.
void EmpiezaEspera();
Descarte TerminaEspera(bool tomado);
bool EnEspera();

// Puts `f` off until the wait is over (dropped when `o` is gone by then);
// false when nothing waits, and `f` is for the caller to run.
bool Aplaza(QObject *o, std::function<void()> f);
// What the user typed, handed on while a wait runs (a count its editor
// hands on as the focus leaves it): held ahead of the input still held,
// which was given after what handed it on (behind what was handed on so
// before it), and `nombre` names it if it is dropped. False when nothing
// waits, and `f` is for the caller to run.
bool RetieneTecleado(QWidget *ventana, std::function<void()> f, std::function<QString()> nombre = {});
// What the user asked for last (closing the window), held behind what the
// user gave before it while that is still held or a wait runs. False when
// nothing is held or waits.
bool RetieneTrasEntrada(QWidget *ventana, std::function<void()> f);
// Whether input of the user for `ventana` is held, to be given once the
// wait is over.
bool HayRetenida(QWidget *ventana);
// Drops what is held for `ventana`, and says what it was.
Descarte Descarta(QWidget *ventana);

// Told when a click held for a grid's row cannot land, because no row
// stands for it any more: what the user gave from there on was dropped,
// with the counts named.
void FijaAvisoPerdida(std::function<void(QWidget *ventana, const Nombres &noGuardados)> aviso);

} // namespace retencion
