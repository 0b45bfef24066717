#pragma once
// The data validation. Every problem the checks find is one row of the errors
// table errores.dbf, which the data-entry window shows in its error pane:
//
//   TEXTO  the message, already formatted (cut to 100 characters)
//   TABLA  the grid it concerns: "NOMASG", "ASIG", "ASIGPROF", "PROFES",
//          "GRUPOS", "AULAS" or "DEPART"
//   LINEA  the 0-based line of the row in its grid's current order; -1 for a
//          heading row
//   ITEM   a column hint for the error pane; -1 for none
//
// Each check writes a heading row first, then one row per problem, and
// repairs a few things in place (trailing blanks of names, grid codes that
// are not allowed). The checks work on the in-memory arrays; the working
// tables only tell in which order the grids show the rows. Nothing is done
// while EventosDatos is 0. While a check runs, the data module's Comprobando
// is set so that the data-entry window's change handlers stand still.
//
// HayErrores is derived from the errors table after every check: it is 1
// while the table holds a row with a line, so a check of one table never
// hides what another check left.

#include "core/modelo.h"

#include <cstdint>
#include <QString>
#include <vector>

// The grids a row can name.
inline constexpr char kTablaNomAsg[] = "NOMASG";
inline constexpr char kTablaAsig[] = "ASIG";
inline constexpr char kTablaAsigProf[] = "ASIGPROF";
inline constexpr char kTablaProfes[] = "PROFES";
inline constexpr char kTablaGrupos[] = "GRUPOS";
inline constexpr char kTablaAulas[] = "AULAS";
inline constexpr char kTablaDepart[] = "DEPART";

// One row of the errors table, as read back.
struct LineaError
{
    QString TEXTO;
    QString TABLA;
    int LINEA = -1;
    int ITEM = -1;
    bool operator==(const LineaError &) const = default;
};

// Appends one row. A row with a line sets HayErrores; a subject-entry row
// other than the heading sets HayErroresAsig.
void AnadeError(const QString &texto, const QString &tabla, int linea, int item);

// While one lives, a row the errors table holds already (the same text,
// grid, line and column) is not appended again, its flags set all the same:
// checks run again over rows the pane shows list each finding once.
class ErroresSinRepetir
{
public:
    ErroresSinRepetir();
    ~ErroresSinRepetir();
    ErroresSinRepetir(const ErroresSinRepetir &) = delete;
    ErroresSinRepetir &operator=(const ErroresSinRepetir &) = delete;
};

// The rows of the errors table in the order written.
std::vector<LineaError> LeeErrores();
// HayErrores made to say whether the errors table holds a row with a line.
void ActualizaHayErrores();

// 1 once a subject-entry row other than the heading was written; cleared at
// the start of every check of the subject entries.
extern std::int32_t HayErroresAsig;

// Line maps: for every slot of its array, the 1-based position of the slot's
// row in its table as the grid shows it; the checks turn it into the row's
// line. A slot in use that has no row in its table gets a position after the
// last row, in slot order, so its errors still count. The lines of subject
// entries live in their companions (AsigAuxRec::Linea).
extern std::vector<std::int32_t> LineasNomAsg, LineasProf, LineasGrup, LineasAula, LineasAsigProf;

// The line of teacher, group or room `slot` of `lista` (ListaProf, ListaGrup
// or ListaAula) as the last check of its kind numbered it, counting the
// pseudo row "*" that the teachers' and rooms' tables begin with while
// undetermined ones are in use; a slot no check numbered yet takes its place
// among the slots in use. -1 for any other table or slot.
int LineaRecurso(const ProfRec *lista, int slot);

// Subject names (each line by CompruebaLineaNomAsg).
void CompruebaNomAsg();

// Teachers, groups or rooms: `tipo` "Prof", "Grup" or "Aula" (any letter
// case), `slot` one record or -1 for all. 1 when this call wrote a row with
// a line; 0 otherwise, also when the checks are off or the table has no
// rows. Any other kind checks nothing and gives 1.
int CompruebaProfGrupAula(const QString &tipo, int slot);

// Subject entries: every rule of each entry (CompruebaLineaAsig), then the filter of the
// subject-entries tab cleared when any entry has an error.
void CompruebaAsig();

// Teacher pools: every pool line (CompruebaLineaAsigProf), then the sums over all pools.
void CompruebaAsigProf();
