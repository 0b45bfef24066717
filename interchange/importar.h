#pragma once
// "Importar Datos" and "Exportar": the interchange commands without the
// main window's own steps (its menus and panel sizes), which it takes after
// them.
//
// The import replaces the data set with one read from the interchange
// tables of the source the user picks in the import wizard: after the
// question about a modified data set, the data set's windows are closed, the
// working tables made again and the model emptied; once the wizard (and any
// converter) has finished, the source's tables are looked at (FuenteLegible),
// the general parameters are asked, the source's tables are copied into the
// working tables, and the data-entry window is made over them, reading them
// into memory (NoNuevosNombres set, the data set unsaved under the name
// anonimo.dat in the last data folder). A source that cannot be read brings
// the data set that was open back as it was.
//
// The export writes the interchange tables from the data set and its
// timetable, then shows the export wizard, which starts the converter of
// the chosen system. It changes neither the model nor the working tables.

#include <QString>

class Principal;
class QWidget;

enum class ResultadoImportacion {
    // The question about the modified data set was cancelled (or its save
    // failed): nothing changed.
    Cancelada,
    // The wizard was closed or the converter left nothing to import (the
    // user has been told): the model is empty, no data set is loaded and its
    // windows are closed.
    SinDatos,
    // The source's tables could not be read, or a table failed while it was
    // imported (the user has been told why), or the user chose not to import
    // what there is: the data set that was open is
    // back as it was, its windows to be shown again (none when no data set
    // was open).
    Recuperada,
    // The data set was imported and its data-entry window shows it.
    Importada,
};
ResultadoImportacion ImportaDatos(Principal &p);

// The import routines, each after the common start (the general parameters
// asked, the flags of a new data set, "Importando" in the status line):
// 0 the names, entries and period texts of ZTEMP; 1 the old format of the
// Import folder; 2 the group organiser's tables of ZTEMP. False when a table
// could not be read (the user has been told, the rows posted so far stay).
bool ImportaFuente(int rutina, QWidget *owner);
// Whether the routine's tables are worth importing (CompruebaFuente of
// core/intercambio.h). False after telling the user that none holds data
// or what cannot be read, or when the user, told which of them are missing
// or empty, does not import the rest.
bool FuenteLegible(int rutina);

// "Exportar": the interchange tables, then the wizard over `owner`. False
// when the tables could not be written (the user has been told why and no
// wizard was shown).
bool ExportaDatos(QWidget *owner);
