#pragma once
// The interchange tables: the dBase tables through which the data set and
// its timetable travel to and from school-management systems (their
// converters), the maker's own management product, the group organiser and
// older releases of the program.
//
// Folders (found without regard to letter case):
//   ZTEMP   the root folder of the current drive, mapped onto the program
//           folder (plat::RutaLocal): AsigNomt, GRUPOST, proft, AULAT, ASIGT,
//           DIASHORAST, TIPGRUP, CONEX, ASIGCURT, SOLUC; made by the
//           converters and other products (the export only updates them and
//           writes SOLUC).
//   Import  in the program folder: NOMASG, GRUP, PROF, AULA with the working
//           layouts and ASIG with the interchange layout (with TIPOCON),
//           kept there by the working-table step.
//   Export  in the program folder: copies of the working tables nomasg,
//           prof, grup, aula, asig and soluc.
//
// Every interchange field is found by name; a field marked optional is read
// only when the table has it, any other missing field throws
// plat::ErrorTabla naming the table and the field, and the step stops there
// with the rows posted so far kept. A missing interchange table skips its
// step. Texts longer than a target field are cut to its width.
//
// The import steps fill the working tables of the program folder (the data
// set's mirrors), which the data-entry window then reads into memory; the
// export steps read the working tables and the session stack and change
// neither them nor the model.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The three folders, as local paths (not created).
QString CarpetaZTemp();
QString CarpetaImport();
QString CarpetaExport();

// Import -------------------------------------------------------------------

// What a source offers before anything is imported from it (routine 0 the
// ZTEMP tables, 1 the old format of Import, 2 the group organiser's): the
// tables its import reads, each with the fields that import cannot do
// without. A table the source may lack (the period texts) is looked at only
// when it is there.
struct ComprobacionFuente
{
    // The folder read, as a local path.
    QString carpeta;
    // The tables that hold the data set (names, groups, teachers, rooms,
    // entries, the group types) found missing or without rows, in the order
    // the import reads them; and how many it reads.
    QStringList sinDatos;
    int tablasDatos = 0;
    // What the import cannot read: a table that lacks a field it needs
    // (table and field), or a table it needs beside one that is there
    // (table and an empty field).
    std::vector<std::pair<QString, QString>> faltas;

    bool HayDatos() const { return int(sinDatos.size()) < tablasDatos; }
};
ComprobacionFuente CompruebaFuente(int rutina);

// AsigNomt, GRUPOST, proft and AULAT of ZTEMP into the working NOMASG, GRUP,
// PROF and AULA (each only when its file is there): every row in the
// source's physical order, numbered from 1 (names) or in tens (the others),
// its ID its row number from 0, the grids free.
void ImportaNombres();
// ASIGT of ZTEMP into the working ASIG, when there: one entry per row, its
// weekly hours the whole part of HORAS (below 1: one hour in one session)
// and its sessions the first 14 characters of SESIONES.
void ImportaAsigT();
// DIASHORAST of ZTEMP, when there: the day names (all seven, whatever
// NDias) and the texts, start times and lengths of the periods of the day
// (TextosHoras; without half hours period p fills row 2(p-1), with half
// hours row p-1). Day names and periods no row names keep their texts; a
// row whose DIA or HORA holds no whole number gives nothing.
void ImportaDiasHoras();
// The old interchange format: ASIG, NOMASG, GRUP, PROF and AULA of the
// Import folder into the working tables (each only when its file is there).
void ImportaTablasV2001();
// The group organiser: the names as ImportaNombres, then, when TIPGRUP is in
// ZTEMP, the connections of CONEX numbered 1, 2, ... (at most 999) and one
// subject entry per group of each group type and subject slot of that type
// (a group, subject and division only once), its hours from ASIGCURT.
void ImportaTablasGrupos();
// The tables of the source `rutina` names (1 the old interchange format, 2
// the group organiser, else ZTEMP's names, entries, days and hours).
void ImportaTablas(int rutina);

// Export -------------------------------------------------------------------

// The Export folder (made when missing) gets byte copies of the working
// nomasg, prof, grup, aula, asig and soluc tables; the undetermined teacher
// and room "*" are taken out of its PROF and AULA, and its SOLUC is refilled
// with one row per session of the stack (TAREA empty). False, and why, when
// the folder could not be made or a copy failed; nothing further is done.
bool ExportaTablas(QString *error = nullptr);
// ZTEMP (made when missing): the names, groups, teachers and rooms missing
// from AsigNomt, GRUPOST, proft and AULAT appended (each table only when its
// file is there; "*" never), SOLUC written from the working soluc table and
// filled with one row per session with its activity in TAREA, and the day
// and period texts written into DiasHorast when it is there. False, and
// why, when the folder could not be made or SOLUC could not be copied.
bool ExportaTablasZTemp(QString *error = nullptr);

// The end time written into DiasHorast: the start time text ("8:00",
// "08:00") plus that many minutes, as "hh:mm"; empty when the start is no
// valid time, is midnight, or the minutes are no number.
QString HoraHasta(const QString &desde, const QString &minutos);
