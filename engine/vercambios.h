#pragma once
// The changes viewer as the engine fills and reads it: a change of the
// timetable shown before it is made, for the user to decide. Mode 1 (a
// manual move) shows the lines of the move's diagnosis and the working
// proposal's moves; mode 2 (advanced generation with "Mostrar Cambios") the
// proposals of the run, browsed one at a time. The window (TFormVerCambios)
// draws what the functions below compute and answers with its modal result.

#include "core/modelo.h"
#include "engine/propuestas.h"

#include <array>
#include <cstdint>
#include <QString>
#include <QStringList>
#include <vector>

// What a viewer holds while a command uses it.
class VerCambios
{
public:
    int Modo = 1;               // 1 a manual move, 2 the proposals of a run
    std::int32_t Imposible = 0; // the move cannot be made: only "No poner"
    QStringList Lineas;         // the diagnosis, at most kMaxLineas
    static constexpr int kMaxLineas = 100;
    static constexpr int kLargoLinea = 99;
};

// The viewer of the command in progress; null otherwise.
extern VerCambios *FormVerCambios;

// A change made by hand, from its diagnosis to the user's answer: counted in
// CambiosEnCurso (core/principal.h) while it lives.
class CambioEnCurso
{
public:
    CambioEnCurso();
    ~CambioEnCurso();
    CambioEnCurso(const CambioEnCurso &) = delete;
    CambioEnCurso &operator=(const CambioEnCurso &) = delete;
};

// The proposal shown: kPropuestaTrabajo for a manual move, 0 to NPropuestas - 1
// in mode 2.
extern std::int32_t PropuestaActual;

// The window side of the viewer; tests script it.
class PresentadorCambios
{
public:
    virtual ~PresentadorCambios() = default;
    // Shows the viewer over `v` modally and returns its modal result: 1 Poner,
    // 2 No poner (or closed), 3 Alto, 6 Poner desplazadas. In mode 2 the user
    // may have chosen another PropuestaActual.
    virtual int Muestra(VerCambios &v) = 0;
};
// The one installed; without one: mode 1 Poner (No poner when impossible),
// mode 2 Poner on the best proposal.
PresentadorCambios &PresentadorCambiosActual();
// nullptr restores the one without windows. The caller keeps ownership.
void FijaPresentadorCambios(PresentadorCambios *p);

// Appends a line (cut to kLargoLinea characters); lines past kMaxLineas are dropped.
void AnadeLinea(VerCambios *v, const QString &texto);
// Desplazadas from the working moves: each ring the move takes away and does
// not put back; and PuestasAMano: each ring it puts somewhere. A ring counts
// by its last move, whichever member each move names.
// PropuestaActual = kPropuestaTrabajo.
void ListaDesplazadas();

// Shows `v` in `modo` (the status line says " - Trabajando . . ."; mode 2
// plays the end sound twice first) and returns the choice: Poner gives
// kPropuestaTrabajo in mode 1 and minus PropuestaActual in mode 2; any
// other end its modal result (2 No poner, 3 Alto, 6 Poner desplazadas).
int MuestraCambios(VerCambios &v, int modo);

// ---------------------------------------------------------------------------
// What the window draws, for proposal PropuestaActual

// The moves of proposal p that concern sessions, in order, up to the first
// head -1 (removals of free texts left out).
std::vector<MovimientoRec> MovimientosSesiones(int p);

// The teachers, groups and rooms that the rings of proposal p involve, each
// once, in index order, at most kMaxRecursosCambios of each kind.
inline constexpr int kMaxRecursosCambios = 100;
struct RecursosCambios
{
    std::vector<int> Prof, Grup, Aula;
};
RecursosCambios RecursosTocados(int p);

// The session at `celda` of row `recurso` of `tabla` after the changes of
// PropuestaActual: the head of a ring that arrives there, -2 when a ring
// leaves it, -1 when the changes do not touch it.
int SesionTrasCambios(const ProfRec *tabla, int recurso, int celda);
// How the changes touch the cell: 0 not, 1 a ring leaves (lime), 2 a ring
// arrives (aqua), 3 both (yellow).
int MarcaCambio(const ProfRec *tabla, int recurso, int celda);

// One half-slot of a timetable in the viewer, as it would stand.
struct CeldaCambios
{
    int Marca = 0;     // MarcaCambio
    char Codigo = '.'; // the resource's condition code there
    int Sesion = -1;   // the session there after the changes; -1 none
    QString
        Texto; // the subject abbreviation of its member involving the resource, else a free text's first line
    // With half hours: the same ring goes on from the first half-slot (drawn once across the cell).
    bool Sigue = false;
};
CeldaCambios ContenidoCeldaCambios(const ProfRec *tabla, int recurso, int celda);

// The rows of the moves grid of proposal p (without the title row): number,
// subject, group, teacher, room, length, type, connection, origin, destination.
using FilaCambios = std::array<QString, 10>;
FilaCambios TitulosCambios();
std::vector<FilaCambios> FilasCambios(int p);
// A ring start as the grid shows it: day name and hour ("Lunes(1.0)"); empty for -1.
QString TextoOrigenDestino(int celda);

// The seven values of an evaluation as the viewer's labels show them: gaps,
// gaps per teacher, forbidden, unwanted, alternation, ponderation, total.
std::array<QString, 7> TextosValoracion(const PropuestaRec &r);

// The size of a timetable grid in the viewer, and where grid number i of a
// kind goes on a page `ancho` pixels wide (none when not even one grid fits
// in a row: the page then shows no grid).
struct GeometriaCambios
{
    int AnchoHoras = 18, AnchoColumna = 32, AnchoRejilla = 0;
    int AltoCabecera = 16, AltoFila = 12, AltoRejilla = 0;
    // The room a grid and its title take in a row: the grid's width, or the
    // title's when the title is wider; the title's height above the grid.
    int AnchoCasilla = 0, AltoTitulo = 16;
};
// What the texts of the grids need, in pixels of the fonts they are drawn
// in: the widest day heading and hour heading, the height of a line, the
// widest title and a title's height. The sizes of origin are kept wherever
// the texts fit in them, so that a heading or a title is never cut.
struct TextosRejillaCambios
{
    int Dia = 0, Hora = 0, Linea = 0, Titulo = 0, AltoTitulo = 0;
};
GeometriaCambios Geometria(const TextosRejillaCambios &t = {});
int RejillasPorFila(int ancho, const GeometriaCambios &g);
struct PosicionRejilla
{
    int x = 0, y = 0, yTitulo = 0;
};
// False when grid i is not laid out (no grid fits, or past the 100th row).
bool SituaRejilla(int i, int porFila, const GeometriaCambios &g, PosicionRejilla &pos);
