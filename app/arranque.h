#pragma once
// The program's start-up, up to its message loop.

#include "app/mainform.h"

#include <memory>

// The main window, created after the data module: its creation handler,
// then the window pointers cleared and the model allocated. Null when the
// model could not be allocated: the user has been told and the program must
// end, as it cannot work without its model.
std::unique_ptr<TMainForm> CreaVentanaPrincipal();
