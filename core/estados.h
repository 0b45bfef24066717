#pragma once
// Kept states: complete copies of the data set and its solution at one
// moment, written in the data-file format beside the data file under the
// data set's name with the extension .Z01 to .Z99. Only those files are
// states: the comments companion (.ZOM) and any other file whose extension
// begins with Z are neither listed nor deleted.

#include <memory>
#include <QDateTime>
#include <QString>
#include <vector>

struct EstadoGuardado
{
    int Numero; // 1 to 99
    QString Ruta;
    QDateTime Fecha; // the file's modification time
};

// The folder of the current data file; empty when none is named.
QString CarpetaDatos();
// The number of a kept state of the current data set: 1 to 99 for a file
// of the data folder named like the data set with the extension .Z and two
// digits (letter case ignored); -1 for any other file.
int NumeroEstado(const QString &ruta);
// The kept states of the current data set (regular files, not links) in
// the order of their numbers; none when no data file is named or its folder
// cannot be listed.
std::vector<EstadoGuardado> ListaEstados();
// Where kept state n is written: <data folder>/<NombreDatos>.Znn.
QString RutaEstado(int n);
// A line of the list of states: the number as two digits, three blanks,
// and the modification time as year-month-day, two blanks,
// hours:minutes:seconds, local time.
QString LineaEstado(const EstadoGuardado &e);

// "Salvar estado actual": writes the data set under the first number from 1
// to 99 whose name nothing in the folder has (a kept state, or a folder or
// link so named), through a temporary file like every data file; the
// modified flags stay set, as the data file itself was not written. The
// number kept, or 0 when nothing was written: no data set, all 99 numbers
// taken or a failed write (the user has been told why).
int SalvaEstadoActual();

// The timetable as the user saw it when an act began that changes it in
// steps and asks in the changes viewer before it is done: a ring dragged is
// out of its origin while the viewer waits for the answer, a ring a run
// moves is out of its slot while the run's proposals are browsed. A state
// kept from the viewer meanwhile holds this, never the act half made. Made
// before the act's first change, it lives until the answer. One made while
// another lives records nothing: the act began before it, and what the user
// saw is what the first one recorded.
class EstadoVisto
{
public:
    // Every session and free text, and the pool counters.
    EstadoVisto();
    // Only these sessions (a ring a run's step lifts), and the pool counters.
    explicit EstadoVisto(const std::vector<int> &sesiones);
    ~EstadoVisto();
    EstadoVisto(const EstadoVisto &) = delete;
    EstadoVisto &operator=(const EstadoVisto &) = delete;

    // The parts of the timetable that a data file holds and an act changes.
    struct Foto;

private:
    EstadoVisto(bool todas, const std::vector<int> &sesiones);
    std::unique_ptr<Foto> foto_; // none when another one lives
};

// "Salvar estado actual" of the changes viewer: SalvaEstadoActual of the
// timetable that the living EstadoVisto recorded (of memory as it is when
// none lives). Memory is left as it was before, byte for byte: the act
// still waits for its answer. The number kept, or 0.
int SalvaEstadoVisto();

// Deletes kept state n (1 to 99), or every kept state of the data set with
// -1; any other n does nothing. A state that is the data file in use (one
// restored) stays, and so do another user's and one made read-only (no
// write bits, whoever runs the program), which a save would not replace
// either: one message names them and why. The number of files deleted.
int BorraEstado(int n);
