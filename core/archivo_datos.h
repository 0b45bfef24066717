#pragma once
// The data file: one whole data set with its solution, a text header (the
// signature and 30 integers) followed by the model's records raw. The same
// format serves the data file itself, the autosave copy, the kept states and
// the copy written at the end of a generation run.

#include "platform/escritura.h"

#include <cstdint>
#include <QByteArray>
#include <QString>

// Every data and configuration file begins with it: the first eight
// characters name the family, the ninth is the format version letter.
inline constexpr char kFirmaDatos[] = "ZELVAR-VO.00E";
inline constexpr char kVersionActual = 'O';

// The signature of the data file last read or created, and its version letter.
extern QByteArray Firma;
extern char VersionDatos;

// What a file of the format is written as. The autosave copy carries
// kMarcaCopiaAutomatica as the header's 28th number, where every other file
// has 0 and every reader passes over it: the autosave knows by it the file
// it may replace from a data set's own file of the same name.
enum class ClaseCopia { Datos, CopiaAutomatica };
inline constexpr std::int32_t kMarcaCopiaAutomatica = 7777;

// The bytes of the data file of the data set in memory. As the format asks,
// it recounts NTextosLibres and reduces every session's flags to fixed and
// marked in memory.
QByteArray SerializaDatos(ClaseCopia clase = ClaseCopia::Datos);

// Whether the file at `ruta` is an autosave copy (its header carries the
// mark). False for any other file, one that cannot be read, or none.
bool EsCopiaAutomatica(const QString &ruta);
// The same of the bytes a data file begins with.
bool EsCopiaAutomatica(const QByteArray &inicio);

// A digest of the data set as the user enters it: the general parameters,
// subject names, groups, teachers, rooms, entries, pools, department lines,
// the connections' own settings and the data set's comment, without the
// timetable. Two states with the same digest hold the same data.
QByteArray HuellaDatos();

// Writes the data file to `ruta`: complete, or not at all (the old file
// stays). False, the reason and the step that failed when it could not be
// written. A file the user named may be a link (plat::Nombrado).
bool EscribeDatos(const QString &ruta, QString *error = nullptr, plat::FalloEscritura *fallo = nullptr,
                 ClaseCopia clase = ClaseCopia::Datos, plat::Nombrado nombrado = plat::Nombrado::PorElUsuario);

// Whether two paths name one file. Here two spellings that differ in
// letter case are two files: a data set named "respaldo.dat" beside the
// autosave's "RESPALDO.DAT" is not saved when the autosave is written.
bool MismoArchivo(const QString &a, const QString &b);

// The bytes SalvaDatos writes: the data set with its session stack in step
// with its subject entries, so that every session record of the file names
// its own entry and says what that entry says. The main window installs
// the engine's (the stack rebuilt from the entries with its placement
// carried over, the windows following their sessions); with none, the data
// set is serialized as it stands (SerializaDatos).
using SerializaAlineada = QByteArray (*)(ClaseCopia clase);
void FijaSerializaAlineada(SerializaAlineada serializa);

// Writes the data set to `ruta` (empty: the current data file, ArchivoDatos),
// asking first when the file is ANONIMO.DAT. The current data file is the
// one the user named; any other path (a kept state, the autosave copy) is
// one the program names, replaced only when it is a file of this user.
// Whatever the path, the records written follow their entries
// (FijaSerializaAlineada). Only
// a write of the data set to its own file as a data file (not as the
// autosave's copy) clears DatosModificados, SolucionModificada and
// DatosDeRespaldo; after every write the data set's configuration file
// follows ArchivoDatos. 1 when the file was written; 0 when the user
// declined, no data set is loaded, or it could not be written (the user has
// been told).
int SalvaDatos(const QString &ruta = {}, ClaseCopia clase = ClaseCopia::Datos);

// The command "Salvar datos": Save as while the data set is still ANONIMO.
int SalvarDatos();
// The command "Salvar datos como...": asks for the name, writes the data set
// under it (extension DAT) and moves the old comments companion along. A
// file of the folder whose name differs from the one typed only in letter
// case is that data file: it is asked about and replaced. 1 when the data
// set was written; otherwise the data set keeps the name it had, and the
// current folder the one it had before the dialog.
int SalvarDatosComo();

// Dartomel.ini in the program folder.
QString ArchivoIniPrograma();
// The folder Dartomel.ini remembers for the file dialogs (key "Path" of
// section "Path"), `defecto` when it names none. What stands at its name
// and cannot be read (a FIFO, a folder) is told and passed over.
QString CarpetaIniPrograma(const QString &defecto);
// Remembers `carpeta` there. A file that cannot take it (a link, another
// user's file, a read-only file, a folder) is told, naming it and why.
bool GuardaCarpetaIniPrograma(const QString &carpeta);

// At start: what saves cut short by the end of their process left behind
// (their temporary files) removed from the program folder and from the
// folders of the recent data files, and a write of the department folder
// cut short completed or taken back. The program's configuration is read.
void BorraRestosDeGuardados();
