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
// <current folder>/<NombreRespaldo>.DAT (SalvaRespaldo), unless the
// generation dialog exists (then the write waits a whole new interval).
// Returns 1 when it wrote (or tried to write), 0 otherwise.
int CompruebaRespaldo(TRelojRespaldo &reloj, bool existeFormGenerar, std::time_t ahora = std::time(nullptr));

// The autosave target in the current folder: NombreRespaldo's, or that of
// the name `nombre`; the file of that name in any letter case the folder
// holds.
QString ArchivoRespaldo();
QString ArchivoRespaldo(const QString &nombre);

// Why the autosave may not write `ruta`, in words for the user; empty when
// nothing is there or an autosave copy of this user that it may replace. A
// data file of that name, another data set's or this one's, is never
// replaced by it, nor a link, a FIFO, a folder or a file this user may not
// write; nor is a name written that is too long for the folder.
QString MotivoRespaldoOcupado(const QString &ruta);

// Writes the autosave copy of the data set to ArchivoRespaldo(), marked as
// such, when the target is free and is not the file open as the data set;
// else tells the user why (once for that target and reason) and writes
// nothing. The copy leaves the data set unsaved. The write's result.
int SalvaRespaldo();
