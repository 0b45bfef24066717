#pragma once
// The navigator of a table cursor: buttons that go to its first, prior,
// next and last row, and in an editor also insert a row and delete one.

#include <functional>
#include <QString>

class QWidget;

namespace plat {
class Tabla;
}

enum BotonNavegador : int { kNavPrimero, kNavAnterior, kNavSiguiente, kNavUltimo, kNavInsertar, kNavBorrar };

// The first `botones` buttons (4 to browse, 6 to edit) in a row, named
// First, Prior, Next, Last, Insert and Delete; `pulsado` is told which.
QWidget *CreaNavegador(QWidget *padre, const QString &nombre, int botones, std::function<void(int)> pulsado);

// Moves the cursor as the four browsing buttons do; Next stays on the last row.
void MueveCursor(plat::Tabla &t, int boton);
