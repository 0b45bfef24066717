#pragma once
// Reading a data file into the model: the current version and the shorter
// records of versions H to N, with the repairs the stored data may need,
// the occupancy grids rebuilt from the stored placements and the old
// comments companion merged. A file that fails to read leaves the model
// empty, with no data file named, so that nothing can be saved over it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

enum class ResultadoLectura {
    Leido,
    Incompatible, // not a data file of this family, or of an unknown version
    Antiguo,      // versions 2 to G: a reader of its own
    NoCabe,       // more records than the model holds
    Danado,       // short, or a value that cannot be (the detail says where)
};

// Reads a whole data file of version H to O into the emptied model. On any
// failure the model is emptied again. `detalle` tells where a damaged file
// went wrong.
ResultadoLectura CargaDatos(const QByteArray &datos, QString *detalle = nullptr);

// What the reader adds to two working tables of the data module, when there
// is one: the departments of the teachers (Depart.dbf, field DEP) and the
// lines of the free texts (textocel.dbf, field TEXTO), each without
// repetitions, in the order met. The tables keep what they held.
struct TablasLeidas
{
    QStringList departamentos;
    QStringList textosCelda;
};
// What the last read found.
const TablasLeidas &UltimasTablasLeidas();

// Reads the data file `ruta` (empty: ArchivoDatos), which becomes
// ArchivoDatos, into the emptied model, telling the user why when it
// cannot. 1 when the data set was loaded.
int LeeDatosActual(const QString &ruta = {});

// The one entry for reading a data file: the data set's configuration file
// first, then the model emptied and the file read by the reader of its
// version. 1 when the data set was loaded.
int LeeDatos(const QString &ruta = {});

// The Open command without its windows: offers to save a modified data set
// (Cancel, or a save that failed, ends it), runs `antesDeElegir` (the window
// closes the data set's windows there), lets the user choose a ".DAT" file
// starting in the last data folder, and reads it. 1 when a data set was read.
int AbreDatos(const std::function<void()> &antesDeElegir = {});
