#pragma once
// Reading a data set whole: the data file's records read and checked
// (core/lectura.h), then the stored placements laid back into the occupancy
// grids with the pool rows they take, as every reader of a data file ends.
// The entries below are the ones a program calls: the main window's Open
// command, gen-run, the benchmarks and tests.
//
// A file that fails to read leaves the model empty, with no data file named,
// so that nothing can be saved over it.

#include "core/lectura.h"

#include <cstdint>
#include <functional>
#include <QByteArray>
#include <QString>

// Lays the stack a reader left (starts as stored, grids empty) into the
// grids, in index order: a session of one half-slot sets MediasHoras, the
// pool row of a placed pool session is restored and counted, and a session
// whose start lies outside the week, or whose room has no free layer left
// for it, is unplaced with its ring. The meter shows the progress.
void ColocaPilaLeida();

// Reads a whole data file into the emptied model and, for versions H to O,
// lays its placements; the data set is loaded afterwards, with no solution
// for a file of version 2 to G (HaySolucion 0). On any failure the model is
// emptied again. `detalle` tells where a damaged file went wrong.
ResultadoLectura CargaDatos(const QByteArray &datos, QString *detalle = nullptr);

// Reads the data file `ruta` (empty: ArchivoDatos), which becomes
// ArchivoDatos, into the emptied model, telling the user why when it
// cannot. 1 when the data set was loaded.
int LeeDatosActual(const QString &ruta = {});

// The one entry for reading a data file: the data set's configuration file
// first, then the model emptied and the file read by the reader of its
// version. 1 when the data set was loaded.
int LeeDatos(const QString &ruta = {});

// The data set in memory, kept whole while a command replaces it (a file
// read, an import, a merge), so that a command that cannot finish brings it
// back as it was: its records and solution, its name, signature and flags
// (whether it was read from an autosave copy among them), its configuration
// read again. With no data set loaded, Restaura leaves the model empty with
// no data file named.
class DatosPrevios
{
public:
    DatosPrevios();
    void Restaura() const;

private:
    bool cargados_;
    QByteArray bytes_;
    QString archivo_, ultimoDir_;
    QByteArray firma_;
    char version_;
    std::uint8_t datosModificados_, solucionModificada_, haySolucion_, datosDeRespaldo_;
    std::int32_t regenerado_, hayErrores_;
};

// Reads the data file `ruta` in place of the data set in memory. The file is
// read and its signature checked first: one that cannot be opened or is no
// data file is refused with a message and changes nothing. Then
// `antesDeLeer` runs (the window closes the data set's windows and rebuilds
// the working tables there) and the file is read, by `lee` when given (the
// main window's own reading, which names the file itself), else as
// ArchivoDatos by LeeDatos. When that fails, the user has been told and the
// previous data set comes back as it was, with its name and flags. 1 when
// the new data set was loaded.
int CambiaDatos(const QString &ruta, const std::function<void()> &antesDeLeer = {},
                const std::function<int()> &lee = {});

// The Open command without its windows: offers to save a modified data set
// (Cancel, or a save that failed, ends it), lets the user choose a ".DAT"
// file starting in the folder Dartomel.ini remembers, makes it ArchivoDatos
// and reads it with CambiaDatos (by `lee`, the main window's own LeeDatos,
// or LeeDatos when none); the folder is remembered once it was read. A
// cancelled or refused choice changes nothing, the current folder included.
// 1 when a data set was read.
int AbreDatos(const std::function<void()> &antesDeLeer = {}, const std::function<int()> &lee = {});
