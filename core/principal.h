#pragma once
// Services of the program as a whole that every subsystem calls, on the
// headless side: the out-of-memory notice, emptying the errors table, the
// question before the current data set is dropped.

#include <QByteArray>
#include <QString>

// The message-box captions ("Atención" for errors and notices, "Advertencia"
// for most questions, "Información") and the seven day names, looked up
// again on every activation of the main window (LeeTitulosYDias).
extern QString TituloAtencion, TituloAdvertencia, TituloInformacion;
extern QString NombresDias[7];
void LeeTitulosYDias();
// The day names alone, as the language file names them.
void LeeNombresDias();

// Splits ArchivoDatos into UnidadDatos, DirDatos, NombreDatos and ExtDatos
// and returns the main window's caption: "Dartomel  " followed by the file's
// folder and name without extension in lower case ("Dartomel  " alone with
// no data file).
QString TituloDatos();

// "MEMORIA INSUFICIENTE " followed by a tag naming the step ("EN APILA"), in
// a box titled "Atención" with the exclamation icon. The caller abandons its
// step afterwards.
void MemoriaInsuficiente(const QString &etiqueta);

// Empties the errors table (leaving it open with one blank row being
// inserted, which is dropped unless a field is set) and clears HayErrores.
// A table that cannot be emptied or opened is reported naming its file.
void VaciaErrores();

// "Archivo actual (<NombreDatos>) ha sido modificado. ¿Salvar?" with Yes, No
// and Cancel, titled "Advertencia"; the answer (plat::RespSi, RespNo,
// RespCancelar). On Yes the data set has been written to its own file when
// this returns, and `salvado` tells whether that write succeeded.
int PreguntaSalvarDatos(bool *salvado = nullptr);

// Whether the data set, its timetable or the settings of its configuration
// file changed since it was last read or written to its own file; also
// while the data set is one read from an autosave copy (DatosDeRespaldo),
// until it is written as a data file.
bool HayCambiosSinSalvar();

// How many changes of the timetable are being made by hand: diagnosed and
// shown in the changes viewer, waiting for the user's answer (the engine
// counts them, CambioEnCurso). Until the answer, the data set, its windows
// and the timetable stay as the change found them: the commands that would
// drop or close them, or start another change, do nothing.
extern int CambiosEnCurso;

// Before the data set in memory or the data-entry window gives way: a text
// the window (or an open editor of another window, EdicionAbierta) still
// offers after refusing it for letters the data file cannot hold (no save
// can take it) is named with its refusal and the question whether to go on
// without it. No keeps it offered where it was typed:
// false, the road stops. Yes drops it (its box or cell shows the data set's
// value again): true, as when there is none.
bool SigueSinNoGuardable();

// Before the data set in memory gives way to another: the question above,
// then what the data-entry window holds in its tab is committed, and when
// the data set then holds unsaved changes the question before it is asked.
// False when the data set is to stay (No or Cancel, a save that failed, or
// a change waiting in the changes viewer).
bool PuedeDejarDatos();

// Reads a file the program names itself (a configuration file, the comments
// companion): false when there is none, and when what stands at its name is
// no file (a FIFO, a folder: it is not waited for) or cannot be read; the
// user is then told which file and why, and the road goes on without it.
bool LeeArchivoPrograma(const QString &ruta, QByteArray &datos);
// The user told that the file at `ruta` was not read, and why.
void AvisaNoLeido(const QString &ruta, const QString &motivo);
// The user told that the settings could not be written to the file at
// `ruta`, and why.
void AvisaConfigNoGuardada(const QString &ruta, const QString &motivo);
