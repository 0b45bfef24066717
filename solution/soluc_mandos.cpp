// The commands of a timetable cell: the grids' popup menu and the main
// window's solution tool buttons on the current solution window.

#include "solution/soluc.h"

void TMarcoSoluc::MEditarClick()
{
    // The session editor comes with its own window; until then a double
    // click on a cell opens nothing.
}
