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
// <current folder>/<NombreRespaldo>.DAT (SalvaRespaldo). While the generation
// dialog exists the write is skipped and waits a whole new interval. While
// any other act is under way (HayActoEnCurso) nothing is reset: the copy
// stays due and is written at the first tick after the act ends, so that it
// never holds a model the act has only half changed.
// Returns 1 when it wrote (or tried to write), 0 otherwise.
int CompruebaRespaldo(TRelojRespaldo &reloj, bool existeFormGenerar, std::time_t ahora = std::time(nullptr));

// An act under way for as long as it lives: a command that changes the model
// in steps and may let events run in between (a hand move from its drop to
// the answer in the changes viewer, a merge, an import). Nests.
class ActoEnCurso
{
public:
    ActoEnCurso();
    ~ActoEnCurso();
    ActoEnCurso(const ActoEnCurso &) = delete;
    ActoEnCurso &operator=(const ActoEnCurso &) = delete;
};

// Whether an act is under way: an ActoEnCurso lives, a change waits in the
// changes viewer (CambiosEnCurso), or the windows say one is (the question
// set with FijaConsultaActo: a dialog waiting for its answer, a drag).
bool HayActoEnCurso();
// The windows' part of HayActoEnCurso; nullptr for none.
void FijaConsultaActo(bool (*consulta)());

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
