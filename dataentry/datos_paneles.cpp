// The side panels docked in the main window's information panel by the tab
// in front: the preference editor (teachers, groups, rooms, entries), the
// subject-name colours, the connection distribution; and the pool list of
// the teacher tab. They come with their own Parts; until then these do
// nothing.

#include "dataentry/datos.h"

void TMarcoDatos::MuestraPanelPref() {}

void TMarcoDatos::MuestraPanelColorNomAsg() {}

void TMarcoDatos::MuestraPanelConex() {}

void TMarcoDatos::ActualizaPanelPref() {}

void TMarcoDatos::MuestraAsigProfDeProf() {}

void TMarcoDatos::DBGridAsigEstructExit() {}
