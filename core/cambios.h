#pragma once
// The one notice that what the open views show has changed: the data set's
// records, or its timetable. Whatever shows them (the solution windows with
// their timetables and the report in front, the prints and exports made
// from those, the session information panel, the status text) follows this
// notice and nothing else, whichever road made the change.
//
// Raised by the row readers of core/tablas_datos.h (a record retyped by any
// road that writes the tables), by every act that changes the timetable by
// hand, by a generation run's end, by a rebuilding of the stack and by a
// data set read from a file (a kept state recovered among them). The
// notice is taken from inside whatever raises it: the follower installed
// only takes note and acts once that has finished.

enum class Cambio {
    Datos,   // a record read into memory from its table: follow when the data differ from what was shown
    Horario, // the timetable changed: every view follows
};

void AvisaCambio(Cambio cambio);

// The follower (the solution windows install theirs when the first opens);
// nullptr for none, as headless programs and tests of the engine run.
void PonSeguidorCambios(void (*seguidor)(Cambio));
