#pragma once
// The data lists report: the incidents of the last generation run, the
// data validation errors, or the table of the data-entry window's tab
// (subject names, subject entries, teachers, groups, rooms, teacher pools),
// one line per record in the table's current order, its columns built from
// the table's fields.

#include "reports/listado.h"

#include "platform/dbf/formato.h"

#include <vector>

namespace plat {
class Tabla;
}

enum class ListaDatos { Incidencias, Errores, NomAsg, Asig, Prof, Grup, Aula, AsigProf };

// A printed column: its field, width in characters and title.
struct ColumnaDatos
{
    QString Campo;
    int Ancho = 0;
    QString Titulo;
};

// The list's title (from the language file) and its table: the incidents
// window's own table, or the data module's.
QString TituloListaDatos(ListaDatos l);
plat::Tabla *TablaListaDatos(ListaDatos l);
// The columns of the list over a table of those fields, in field order: the
// display order, widths and labels the data-entry and incidents grids give
// them, the fields left out for the list, the widths below 3 made 3, the
// titles from the language file by field name.
std::vector<ColumnaDatos> ColumnasListaDatos(ListaDatos l, const std::vector<plat::DefCampo> &campos);
// The texts of every record of an open table in its current order, column
// by column; the table's position is not moved.
std::vector<QStringList> FilasTabla(plat::Tabla &t, const std::vector<ColumnaDatos> &columnas);

class TFormListas : public MarcoListado
{
public:
    // Asks the paper (Tag) and builds the report.
    TFormListas(ListaDatos lista, QWidget *duena);
    // Builds it without asking, on the paper given (tests, exports).
    TFormListas(ListaDatos lista, bool a3, bool apaisado);
    ListaDatos Lista;
    std::vector<ColumnaDatos> ColumnasDatos;

private:
    void Prepara();
};

// The report while it is made and previewed; null otherwise.
extern TFormListas *FormListas;

// The print command's data list: made with the main window as owner (the
// paper asked), previewed when the user confirmed, freed. A table that
// cannot be read is told, and nothing is printed.
void ImprimeListaDatos(ListaDatos lista, QWidget *duena);
