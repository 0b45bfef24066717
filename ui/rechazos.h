#pragma once
// A value refused where it is typed, whoever refuses it (a grid's cell or a
// form's box on their own, a handler of the field's table): the user is
// told, and the refusal is counted. A command that commits what is typed
// before it acts on the rows compares the count before and after, and does
// not run when a value was refused on the way: the user corrects it first.

class QObject;
class QString;

// The refusal counted, and told once the editor or box that was left has
// closed (so that the message does not take the focus from it).
void DiRechazo(const QString &mensaje, QObject *contexto);
// The refusal counted by a road that tells the user itself.
void CuentaRechazo();
// The refusals told since the program started.
int RechazosDichos();
