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
//    click on a grid's cell lands on the row it was given on, by its
//    record, wherever that row is shown by then. When the wait is given up
//    instead, what was held is dropped, and the window that gave it up says
//    so in the one message that refuses its change.
// Input held stays ahead of input given later, so that keys typed after a
// wait never overtake those typed during it.

#include <functional>
#include <QString>

class QObject;
class QWidget;

namespace retencion {

// A tool window whose input is held during waits.
void Vigila(QWidget *ventana);

// A wait begins, and ends with the lock taken or given up. When given up,
// what was held is dropped: the answer is whether there was any.
void EmpiezaEspera();
bool TerminaEspera(bool tomado);
bool EnEspera();

// Puts `f` off until the wait is over (dropped when `o` is gone by then);
// false when nothing waits, and `f` is for the caller to run.
bool Aplaza(QObject *o, std::function<void()> f);
// What the user typed, handed on while a wait runs (a count its editor
// hands on as the focus leaves it): held in its place among the user's
// input. False when nothing waits, and `f` is for the caller to run.
bool RetieneTecleado(QWidget *ventana, std::function<void()> f);
// What the user asked for last (closing the window), held behind what the
// user gave before it while that is still held or a wait runs. False when
// nothing is held or waits.
bool RetieneTrasEntrada(QWidget *ventana, std::function<void()> f);
// Whether input of the user for `ventana` is held, to be given once the
// wait is over.
bool HayRetenida(QWidget *ventana);
// Drops what is held for `ventana`; whether there was any.
bool Descarta(QWidget *ventana);

// Told when a click held for a grid's row cannot land, because the row is
// no longer shown: what the user gave from there on was dropped.
void FijaAvisoPerdida(std::function<void(QWidget *ventana)> aviso);

} // namespace retencion
