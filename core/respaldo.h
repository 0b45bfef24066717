#pragma once
// The autosave that runs while the program is idle.

#include <ctime>
#include <QString>

// Two times in whole seconds since the epoch: the second of the last idle
// tick and the time of the last autosave.
struct TRelojRespaldo
{
    std::time_t UltimoTic = 0;
    std::time_t UltimoRespaldo = 0;
};

// Both times become `ahora`; returns the clock.
TRelojRespaldo *IniciaRelojRespaldo(TRelojRespaldo *reloj, std::time_t ahora = std::time(nullptr));

// The autosave tick, run by every idle call: at most once a second, and with
// a data set loaded, when more than MinutosRespaldo minutes passed since the
// last autosave time, that time is reset and the data set is written to
// <current folder>/<NombreRespaldo>.DAT, unless the generation dialog exists
// (then the write waits a whole new interval). Returns 1 when it wrote (or
// tried to write), 0 otherwise.
int CompruebaRespaldo(TRelojRespaldo &reloj, bool existeFormGenerar, std::time_t ahora = std::time(nullptr));

// The autosave target in the current folder.
QString ArchivoRespaldo();
