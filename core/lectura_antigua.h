#pragma once
// Data files of versions 2 to G: a header of 15 integers, records stored
// field by field in layouts of their own, the grids after the records of
// each kind, and no solution inside (it lives in an old solution file, see
// core/solucion_antigua.h). Each family of layouts has its reader
// (lectura_2a8.cpp, lectura_9ab.cpp, lectura_cag.cpp) under one frame that
// reads the sections in order, resolves what the records name and checks
// every count and value before it is used.

#include "core/lectura.h"

#include <QByteArray>
#include <QString>

// Reads and checks a whole data file of version 2 to G into the emptied
// model; the departments of its teachers go into `tablas`. On any failure
// the model is emptied again; `detalle` tells where a damaged file went wrong.
ResultadoLectura LeeRegistrosAntiguos(const QByteArray &datos, TablasLeidas &tablas,
                                      QString *detalle = nullptr);

// Whether the version letter is of the files before H, read above.
bool EsVersionAntigua(char version);

// Converts in place, from the OEM code page (850) to Windows-1252, the texts
// of a data set just read from a file of version 2 to A: subject names and
// abbreviations; abbreviations, names (a group's shift, level, year and
// letter) and preferences of groups, teachers and rooms; the codes and
// preferences of the subject entries; the comment of the data set.
void CodificaOEM();
