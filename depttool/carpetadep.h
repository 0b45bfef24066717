#pragma once
// The four tables of a department folder as the department tool works on
// them, with no window: opened and checked, the week read, the groups given
// to teachers totalled, and a teacher's availability codes carried between
// the teacher table and a buffer.
//
// The folder is written by the main program's department export and read
// back by its import; the tool binds to the fields by name and never writes
// the names, abbreviations, subjects, levels or courses:
//   Depart.dbf      DEPART, NDIAS, NHORAS, USARMH (one record: the week)
//   Profe.dbf       NOMBRE, ABREV, THORAS, CUAD1, CUAD2
//   asigdepart.dbf  ASIGTEXT, NGRUPOS, NHORAS, NGRUPOSUSADOS, THORAS
//   AsigDeProf.dbf  PROF, ASIGTEXT, NGRUPOSPROF, THORASPROF, NGRUPOSSIN
// The file names are found without regard to letter case. Every change is
// posted at once, so closing the tool loses nothing.
//
// Several sessions of the tool may work on one folder at once (a folder the
// department's group shares). Every write starts from the rows as the files
// hold them at that moment, under the tables' locks, and changes only the
// fields it sets; the totals are counted from the files as they are. What
// another session posted stays, and Refresca brings it in.

#include "platform/dbf/tabla.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <QString>

// The week of the department: days, hours per day, half hours in use.
struct SemanaDepart
{
    int NDIAS = 5;
    int NHORAS = 7;
    int USARMH = 0;
    // The availability places in use: two per hour of the week.
    int Lugares() const { return 2 * NDIAS * NHORAS; }
};

// A teacher's availability codes, one per half-hour place (day x NHORAS x 2
// + hour x 2 + half); '\0' where the teacher's texts give no code.
inline constexpr int kLugaresCuadro = 500;
using CuadroCodigos = std::array<char, kLugaresCuadro>;
// The codes the tool shows and cycles through with Space.
inline constexpr char kCodigosDepart[] = {'.', 'p', 'x', 'z'};
bool EsCodigoDepart(char c);
// The next code of the cycle ". p x z"; any other character stays.
char SiguienteCodigo(char c);

// The place of the grid cell at data row `fila` and data column `columna`
// (both from 0, two columns per day).
int IndiceCuad(int fila, int columna, int nhoras);

// The range the main program holds a number of the folder's teachers and
// subjects to (the groups a teacher takes of a line 0 to 99; a line's
// groups and hours, and the hours they give, 0 to 9999; the groups still to
// give, a difference of two of them); null for a field that has none. A
// number of another program is held to it as it is read, so that what the
// tool shows, what it sums and what it writes back agree.
struct RangoNumero
{
    double desde, hasta;
    double Acota(double v) const { return v < desde ? desde : v > hasta ? hasta : v; }
};
const RangoNumero *RangoCampoDepart(const QString &campo);

class CarpetaDepart
{
public:
    CarpetaDepart();
    ~CarpetaDepart();

    // Opens the four tables of `carpeta` and checks that they hold the
    // fields the tool needs with the right kinds and widths, then counts
    // the totals from the numbers the files hold. False, with every table
    // closed and a message for the user in `error`, when a table is
    // missing, damaged or not a department folder's. Open already, the
    // tables are closed first (what was not posted is dropped) and read
    // anew.
    bool Abre(const QString &carpeta, QString *error);
    const QString &Ruta() const { return carpeta_; }
    bool Abierta() const { return abierta_; }
    // True when a table of the folder cannot be written in place (a link,
    // a file this user may not write): the tool then only shows. The first
    // such file and why, for the user.
    bool SoloLectura() const { return soloLectura_; }
    const QString &MotivoSoloLectura() const { return motivoSoloLectura_; }

    // The week of the first record of Depart.dbf (0, 0, 0 without one).
    // `valida` is false, with the week left empty, when the record holds a
    // week the main program never writes (days beyond 0..7, hours beyond
    // 0..20), so that no code lands on a place the main program reads
    // otherwise.
    SemanaDepart LeeSemana(bool *valida);
    QString Departamento();
    // A teacher is current in TablaProfes.
    bool HayProfesor() const;

    // The totals after a group count was posted: NGRUPOSUSADOS of every
    // subject, THORASPROF and NGRUPOSSIN of every teacher's record and THORAS
    // of every teacher. Positions of the cursors are kept.
    void RecalculaTotales();
    // NGRUPOSSIN of every record from its subject's counts; returns the
    // smallest value met (never above 0): below 0 some subject has more
    // groups given than it has. A folder that cannot be written has only
    // the value found, from the totals counted in memory.
    int CuentaGruposSin();
    // A folder this user may not write has its totals counted from the
    // counts as it is opened and whenever its tables change, and kept in
    // memory: what a field of NGRUPOSUSADOS, THORASPROF, NGRUPOSSIN or
    // THORAS (of a teacher) of that record shows in place of what the file
    // holds, which may be wrong (left so by a program killed in the middle
    // of a count). Nothing in a folder that can be written: it holds them.
    std::optional<double> TotalContado(const plat::Tabla &t, std::int64_t registro,
                                       const QString &campo) const;

    // A department line of a teacher as the window shows it: the teacher,
    // the subject's code, level and course (two subjects may share their
    // name), and which of the teacher's records of those it is in record
    // order (a department may have two lines of one subject, level and
    // course). A table without the codes has the line's text in their
    // place.
    struct LineaProfesor
    {
        QString prof, asig, nivel, curso, texto;
        bool conCodigos = false;
        int vez = 0;
    };
    // The line of the record `registro` of TablaAsigdeProf, whose rows are
    // those of its teacher.
    LineaProfesor LineaDe(std::int64_t registro);
    // The record of that line among the rows TablaAsigdeProf shows (those
    // of its teacher, in tables read anew); -1 when it is no longer there.
    std::int64_t BuscaLinea(const LineaProfesor &linea);

    // The groups a teacher takes of a line, into the record `registro` of
    // AsigDeProf.dbf whichever teacher TablaAsigdeProf shows, with the
    // totals; false, with nothing written, when the record is gone.
    bool PonGrupos(std::int64_t registro, int grupos);
    // The name of the teacher of that abbreviation (the abbreviation itself
    // when the teacher table has none).
    QString NombreProfesor(const QString &abrev);

    // Shows in TablaAsigdeProf only the records of the current teacher
    // (none when there is no teacher).
    void FiltraProfesor();

    // The current teacher's codes into `cuadro`, and back into CUAD1 and
    // CUAD2 (posted). Without a current teacher nothing is read or written.
    void LeeCodigos(const SemanaDepart &s, CuadroCodigos &cuadro);
    void EscribeCodigos(const SemanaDepart &s, const CuadroCodigos &cuadro);
    // A change of the current teacher's codes: `cuadro` takes the codes as
    // the file holds them now, `cambio` changes it, and it is written back,
    // all under the teacher table's lock, so that the codes another session
    // set meanwhile (in other cells) stay.
    void CambiaCodigos(const SemanaDepart &s, CuadroCodigos &cuadro,
                       const std::function<void(CuadroCodigos &)> &cambio);

    // The locks of the tables the tool writes, for one change read, counted
    // and written whole (see plat::BloqueoTablas).
    plat::BloqueoTablas Bloquea();
    // What other sessions posted since the tables were last read, into the
    // tables' cursors (their grids are told). Whether anything changed.
    bool Refresca();
    // Another program wrote a table of the folder anew in its place (the
    // main program exported the department again), removed it or changed
    // its fields: the tables open are no longer the folder's, and only
    // opening the folder again shows and writes the new ones.
    bool Sustituida() const;
    // Writes the index files that lag behind the rows now, as closing the
    // tables would (so that a window can show the wait for another
    // program's lock while it lasts).
    void GuardaIndices();

    plat::Tabla TablaDepart;     // Depart.dbf, its first record
    plat::Tabla TablaProfes;     // Profe.dbf, ordered by ABREV
    plat::Tabla TablaAsigdeProf; // AsigDeProf.dbf, ordered by ASIGTEXT, filtered to the teacher
    plat::Tabla TablaAsigDepart; // asigdepart.dbf, ordered by ASIGTEXT

private:
    // The totals the counts give, by record of each table.
    struct Totales
    {
        std::map<std::int64_t, int> usados;      // asigdepart: NGRUPOSUSADOS
        std::map<std::int64_t, double> horas;    // AsigDeProf: THORASPROF
        std::map<std::int64_t, int> sin;         // AsigDeProf: NGRUPOSSIN
        std::map<std::int64_t, double> profesor; // Profe: THORAS
    };
    // Counted from the counts as the files hold them, under the tables' locks.
    Totales CuentaTotales();

    void Cierra();
    // Every number of the teachers and subjects outside its range written
    // back held to it (a folder that can be written); whether there was one.
    bool AcotaNumeros();

    QString carpeta_;
    bool abierta_ = false;
    bool soloLectura_ = false;
    QString motivoSoloLectura_;
    std::optional<Totales> contados_; // a folder that cannot be written
};
