#pragma once
// The department planning without windows: the department lines of the model
// (ListaAsigDepart) kept in step with their working table AsigDepart.DBF,
// lines built from the subject entries, the totals of a department, the
// department folder that the department tool ZelvarDep edits (written from a
// department's lines and teachers, read back into them), and the subject
// entries and teacher pools made from a department's active lines.
//
// A department line says: this subject, at this level and course, with these
// hours and sessions, for so many groups (named by their letters, or all of
// the level and course), taught by up to ten teachers who take so many of
// the groups each. The lines in memory are the master; the table shows them
// to the data-entry window's "Depart." tab, filtered to one department.
//
// The department folder is the subfolder "Departamentos" of the program
// folder (the data module's alias "ZelvarDepart") and holds four tables:
//   Depart.dbf      DEPART C40, NDIAS, NHORAS, USARMH, HORA1..HORA20 C20
//                   (one record: the department and its week)
//   Profe.dbf       NOMBRE C40, ABREV C10, THORAS F, DEPART C40, CUAD1 C200,
//                   CUAD2 C200 (the department's teachers)
//   asigdepart.dbf  ASIG C10, ASIGTEXT C100, NIVEL C5, CURSO C3, NGRUPOS,
//                   NHORAS F, NGRUPOSUSADOS, THORAS F (one per active line)
//   AsigDeProf.dbf  PROF C10, ASIG C10, ASIGTEXT C100, NIVEL C5, CURSO C3,
//                   NGRUPOSPROF, THORASPROF F, NGRUPOSSIN (every teacher with
//                   every active line)
// Field names longer than ten characters are stored as their first ten
// (NGRUPOSUSA, NGRUPOSPRO), as every dBase reader finds them. A teacher's
// availability codes travel one per half-hour place of the week in the
// model's slot order: the first 200 in CUAD1, the rest in CUAD2.

#include "core/modelo.h"

#include <cstdint>
#include <QString>
#include <vector>

namespace plat {
class Tabla;
}

// The display number N of each department line, beside ListaAsigDepart;
// the checks cite it.
extern std::vector<std::int32_t> LineasAsigDepart;

// An empty slot: no line, every reference IdVacio.
void VaciaLineaDepart(AsigDepartRec &d);

// ---------------------------------------------------------------------------
// Lines and their table (AsigDepart.DBF, the data module's TablaAsigDepart)

// Rewrites the table from memory: one row per line in slot order, numbered
// 1, 2, 3...; the cursor keeps its filter and stands on its first row. The
// table's handlers stay still meanwhile. Throws plat::ErrorTabla.
void SalvaAsigDepart();
// The current row of `t` (a cursor on AsigDepart.DBF) into slot `id`. A row
// whose ASIG is "", "-" or "." leaves the slot as it was; otherwise the
// slot is emptied and filled, the subject found by its abbreviation and
// each teacher by its own: a teacher abbreviation that names no single
// teacher keeps its text and takes neither group count nor groups.
void LeeFilaAsigDepart(plat::Tabla &t, int id);
// Every line read back from the whole table (its filter set aside for the
// read), the cursor left where it stood.
void LeeAsigDepart();

// The total hours of a line: its groups times its weekly hours ("2½" is 2.5).
double HorasLineaDepart(int ngrupos, const char *nhoras);
// Every row `lineas` shows gets THORAS from its groups and hours, the lines
// in memory their whole hours; the sum of the rows. The cursor comes back
// to its row; the handlers stay still.
double TotalesDepart(plat::Tabla &lineas);
// The teachers of the model in that department.
int CuentaProfesDepart(const QString &departamento);

// Lines from subject entries. `departamento` is the department given to new
// lines. Without `seleccion` (rebuild) only entries whose teacher is one
// teacher of that department are taken; with it (send) only the entries of
// those slots, whatever their teacher. Each entry of one group joins the
// line of its subject, level, course and sessions (of any department) or
// starts one in the lowest free slot; a group letter is added to a line only
// once. The number of entries taken.
int ReconstruyeDepart(const QString &departamento, const std::vector<std::int32_t> *seleccion = nullptr);

// ---------------------------------------------------------------------------
// The department folder

// "Departamentos" in the program folder, created when missing; empty when it
// cannot be.
QString CarpetaDepartamentos();
// What a write of the department folder killed half way left there (an
// import, an export, a session of the department tool): completed or taken
// back, as every program that opens the folder does first. The program's
// start and the opening of a data set do it; a folder missing stays so.
void CompletaCarpetaDepart();

// Writes the four tables of `departamento` into the department folder in
// place of the previous ones, as one set (plat::EscrituraConjunto: all of
// them or none, the program killed on the way included, waiting for a
// session of the department tool that holds them): the week, the
// department's teachers in abbreviation order with their availability
// codes, and its active lines in the order of their numbers, each line with
// every teacher (none when no line is active: the folder then carries only
// the teachers' availability). The number of lines written goes to
// `lineasExportadas`. False, and the message for the user in `error`, when
// the set is not written whole; when a name of a table or its index is
// taken by what the program may not replace (a link, a folder, a FIFO, a
// file this user may not write) or remove (the same, or another user's
// file in another letter case) nothing is written, and every such name is
// in the message. A colleague's table this user may write is written in
// place and keeps its owner, group and mode.
bool ExportaDepart(const QString &departamento, QString *error = nullptr, int *lineasExportadas = nullptr);

// How the folder's copy to the user's folder went.
enum class CopiaDepart {
    Hecha,
    MismaCarpeta, // the user chose the department folder itself
    ConTablas,    // the folder holds a department's tables: nothing copied
    Incompleta,   // tables not copied: named in the message
};
// Whether a copy replaces the tables of a department the chosen folder
// holds: they may hold the work the department did in ZelvarDep, so the
// user is asked first.
enum class ReemplazoDepart { Preguntar, Reemplazar };
// Copies every file of the department folder into `destino` under its name
// in lower case, replacing the file of that name (whatever its letter case:
// one of this user's, or that name's own spelling when this user may write
// it, which keeps its owner, group and mode); a table and its index go
// together. A folder that holds any of the four tables is left alone with
// ReemplazoDepart::Preguntar (ConTablas). The copy is one set, as the
// import's: every file or none (Incompleta, and `aviso` says why: a name
// that cannot be replaced, a table another program holds beyond the wait,
// a write that failed).
CopiaDepart CopiaCarpetaDepart(const QString &destino, QString *aviso = nullptr,
                               ReemplazoDepart reemplazo = ReemplazoDepart::Preguntar);

struct ResultadoImportaDepart
{
    enum Estado {
        Hecha,         // something of the department was read
        SinDatos,      // the source folder has no AsigDeProf.dbf: nothing done
        NadaDelDepart, // nothing of the department matched: nothing changed
        Danada,        // a table could not be read (detalle): nothing changed
        NoCopiada,     // tables of the source not copied in (named in detalle): nothing read
    } estado = Hecha;
    int grupos = 0;              // group counts carried into lines
    std::vector<int> lineas;     // the slots of the lines that took them
    int cuadros = 0;             // teachers whose availability was read
    bool semanaDistinta = false; // the folder's week is not the data set's: no grids read
    QString detalle;
};
// Reads the department folder back: first, when `origen` is not empty, its
// .dbf and .mdx files are copied in under their names in lower case, each
// table with its index (an index without its table is left out, and one of
// the folder that a table copied comes without is removed, and so is each
// table of the folder under another letter case). The copy is whole or
// nothing: every table of the source is read first, whole under its lock,
// and the tables it replaces are written as one set (plat::
// EscrituraConjunto), which waits for them as the reads wait; the import's
// waits last ten seconds in all, from its beginning. When a table cannot be
// read or replaced (another program holds it beyond the wait), or a write
// fails before the set is decided, the department folder is left as it was
// and nothing is read; killed on the way, the folder is left to its next
// opener whole, old or new. So it is too when a table cannot be copied in
// (what stands at its name in either folder is no file of the program's),
// and when either folder holds a set another program left half written
// that cannot be completed. Only the tables copied are read then:
// one the source lacks stays as it was and unread. The
// group counts of AsigDeProf.dbf go into the active lines of the department
// (the teacher's slot, or the first free one), the codes of Profe.dbf into
// the teachers of the department (the places of CUAD1 from the first, those
// of CUAD2 from place 200, whatever the length of CUAD1), the working
// teacher table with them. The lines' table is not rewritten here: the
// caller does it (SalvaAsigDepart).
ResultadoImportaDepart ImportaDepart(const QString &departamento, const QString &origen);

// ---------------------------------------------------------------------------
// Subject entries from department lines

// The groups of that level and course named by the letters (a,b,c), in text
// order, into `lista` (20 places, -1 first); the number found. A letter that
// names no group is passed over; a repeated one counts again.
int GruposDepart(const char *nivel, const char *curso, std::int32_t lista[20], const char *letras);

// A line whose teachers take more groups than it has, counted as the checks
// before its entries are made count them: the groups its GRUPOS names, or
// else those of its level and course, against the groups of its slots that
// name one known teacher. Its slot, its number on the tab and both counts.
struct LineaDemasiados
{
    int slot, numero, dados, tiene;
};
// Those among `lineas` (slots of active lines of the department whose level
// and course have groups), in the order of their numbers.
std::vector<LineaDemasiados> LineasConDemasiadosGrupos(const QString &departamento,
                                                       const std::vector<int> &lineas);

// What the creation did.
enum class CreacionDepart {
    Errores, // findings in the errors table; nothing created
    Nada,    // no line gave an entry
    Hecha,   // entries (and pools) made in memory
};
// Checks every active line of the department into the errors table (list
// "DEPART"); without findings turns the lines into subject entries (an
// entry of the same subject and group only takes the new teacher) and,
// for the lines whose teacher comes from a pool, into teacher pools. The
// caller reads the lines first (LeeAsigDepart) and rewrites the entry and
// pool tables afterwards.
CreacionDepart CreaAsignaturasDepart(const QString &departamento);
