#pragma once
// Reading a data file into the model's records: the current version and the
// shorter records of versions H to N, every value checked and the repairs the
// stored data may need made, and the old comments companion merged. A file
// that fails to read leaves the model empty.
//
// This is the part of reading that needs no generator: the stack is left as
// the file stores it and the occupancy grids empty. Laying the stored
// placements back into the grids, and the entries a program calls to read a
// data set whole (CargaDatos, LeeDatos, AbreDatos), are the engine's
// (engine/carga.h).

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class ResultadoLectura {
    Leido,
    Incompatible, // not a data file of this family, or of an unknown version
    Antiguo,      // versions 2 to G: a reader of its own (core/lectura_antigua.h)
    NoCabe,       // more records than the model holds
    Danado,       // short, or a value that cannot be (the detail says where)
};

// Reads and checks a whole data file into the emptied model: every record,
// and for versions H to O the sessions as stored (starts and pool rows as
// the file holds them; the grids stay empty). Files of versions 2 to G go to
// their own reader (core/lectura_antigua.h) and hold no solution. On any
// failure the model is emptied again. `detalle` tells where a damaged file
// went wrong.
ResultadoLectura LeeRegistrosDatos(const QByteArray &datos, QString *detalle = nullptr);

// Ends a read whose placements are laid: the working tables get what the
// read found (below), and the model holds a loaded data set, unmodified, its
// keys to be resolved again, with its solution or (a file of version 2 to G,
// `conSolucion` false) none yet.
void TerminaLectura(bool conSolucion = true);

// Empties the data set and its solution; nothing is loaded afterwards.
void VaciaModelo();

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

// The values of records in use that the last read held to the range the
// program keeps (a capacity beyond what the working tables hold, pupils of
// an entry beyond its four characters, a negative one), one line each
// naming the record, the value read and the value taken; the model holds
// the value taken, and a save writes it. Empty when every value was kept.
const QStringList &UltimosValoresAjustados();
// Adds those texts to the working tables, each unless the table holds it.
void LlenaTablasLeidas(const TablasLeidas &tablas);
