#pragma once
// The data file: writing the data set.

#include <QString>

// Writes the data set to `ruta` (empty: the current data file, ArchivoDatos).
// 1 when the file was written; 0 when the user declined or it could not be
// written (the writer has said why).
//
// Not built yet: the data-file writer comes with the data file format; until
// then nothing is written and the result is 0.
int SalvaDatos(const QString &ruta = {});
