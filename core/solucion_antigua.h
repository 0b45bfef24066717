#pragma once
// Old solution files. Data files of versions 2 to G hold no solution: it
// lives in <name>.R followed by two characters (a signature word, the index
// of the last session, the session records in the layout of the file's
// version, the comment of the solution), and its free texts in the
// cell-text companion with T in place of R. The sessions name their subject
// entry, groups, teachers and rooms by abbreviation; they are resolved
// against the data set in memory as they are read.
//
// This is the part that needs no generator: the stack is left as the file
// stores it and the occupancy grids empty (engine/soluciones.h reads a
// solution whole).

#include "core/lectura.h"
#include "core/modelo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whether `version` is one of the solution files read (4 to O).
bool VersionSolucionAntigua(char version);
// The bytes of one session record of that version; 0 for any other.
int LargoSesionAntigua(char version);

// One session record of version `version` at `p` into `s`: codes resolved
// to ids with the data set's names (its keys assigned), starts and lengths
// in half-slots, the fields the version lacks at their empty values.
void ConvierteSesion(SesionRec &s, const char *p, char version);

// Reads an old solution file into the emptied stack: UltimaSesion, the
// sessions and the comment of the solution; the signature becomes Firma and
// VersionDatos. Every ring must close. On any failure the solution is
// emptied again; `detalle` tells where a damaged file went wrong.
ResultadoLectura LeeSesionesAntiguas(const QByteArray &datos, QString *detalle = nullptr);

// Reads a cell-text companion into free texts 0 to count - 1 (the count cut
// to MaxTextosLibres); the lines of the texts in use go into `textosCelda`,
// each once. On any failure the free texts are emptied again.
ResultadoLectura LeeTextosAntiguos(const QByteArray &datos, QStringList *textosCelda = nullptr,
                                   QString *detalle = nullptr);
