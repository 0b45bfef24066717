#pragma once
// A save rebuilds the timetable only from data that pass the checks. While
// the errors list holds an error, the program says so and writes the stack
// as it stood, which need not follow the entries typed since.

#include "core/modelo.h"
#include "support/sesiones_archivo.h"

#include <QString>

// The words of a save that rebuilt nothing for data in error.
inline const QString kNoReorganizado = QStringLiteral("No se ha reorganizado el horario");

// The records of the data file at `ruta` follow their entries, as a reader
// apart reads them, when the data the program holds passed the checks at
// the save; data in error were written with the stack as it stood.
inline void CompruebaSesionesSiPasan(const QString &ruta)
{
    if (HayErrores == 0) CompruebaSesionesGuardadas(ruta);
}
