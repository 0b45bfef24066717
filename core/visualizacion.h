#pragma once
// The display of the teachers', groups' and rooms' working tables kept for
// later use: which fields a grid over the table shows, in which order, how
// wide and under which title. The tables themselves hold no display
// properties, so the program's configuration keeps it (mode 1, after the
// recent files). Empty: never set; a grid then keeps its own columns.
//
// The data lists set it (every list printed gives the three tables the
// columns of its hidden column lists); the search lists over those tables
// show what it says.

#include <QString>
#include <vector>

namespace plat {
class EscritorBinario;
class LectorBinario;
} // namespace plat

struct CampoVisible
{
    QString campo;    // field name, at most 10 characters
    int ancho = 0;    // in characters, 1 to 255
    QString etiqueta; // title, at most 40 characters
    bool operator==(const CampoVisible &) const = default;
};

// The fields shown, in order; the others are hidden.
using VisualizacionCampos = std::vector<CampoVisible>;

extern VisualizacionCampos VisualizacionProf, VisualizacionGrup, VisualizacionAula;

// The kept display of a working table by its file name ("prof.dbf",
// "grup.DBF", "aula.DBF", without regard to case); null for the others.
const VisualizacionCampos *VisualizacionDeTabla(const QString &archivo);

void VisualizacionesPorDefecto();
// Their stored form in the configuration file. The reader takes what it
// can check (known shape, plain field names, widths held to 1..255) and
// leaves a display as it was when its part is short or damaged.
void EscribeVisualizaciones(plat::EscritorBinario &e);
void LeeVisualizaciones(plat::LectorBinario &l);
