#pragma once
// The solution of an older data set read from its old solution file
// (<name>.R?? with its free texts in <name>.T??, core/solucion_antigua.h),
// and a new solution built from the data: the parts of the commands that
// need no window. The main window closes and opens the solution windows
// around them.

#include <functional>
#include <QString>

// Reads the old solution file `ruta` over the solution in memory: the names
// of the data set resolved first, the sessions converted and laid into the
// grids, the free texts of its companion (when there is one) read and their
// lines added to the working cell-text table. 1 when the solution was read;
// 0 when it could not be (the user has been told, and the solution is
// empty).
int LeeSolucionAntigua(const QString &ruta);

// The old solution file of the current data set, chosen by the user
// starting in the last data folder: named like the data set, with an
// extension that begins with R. Empty when cancelled or refused (the user
// has been told why).
QString EligeSolucionAntigua();

// "Nueva solución" without its windows: offers to save a modified data set,
// asks before the solution is thrown away, runs `cierraSoluciones` (the
// window closes its solution windows there), and builds a fresh stack, every
// session unplaced.
enum class ResultadoNuevaSolucion {
    Hecha,
    NoHecha,        // declined, or the stack could not be built
    ErroresEnDatos, // the checks before a run failed: the errors table says why
};
ResultadoNuevaSolucion NuevaSolucion(const std::function<void()> &cierraSoluciones = {});
