#pragma once
// The default cell layouts of the six timetable views fitted to the data set
// in memory: a default hides nothing of what the data set holds. Each
// element of a default model is as wide as the longest abbreviation it
// shows (subjects, teachers, groups), the line as wide as its elements, and
// a cell has as many lines as the most sessions and free-text lines any cell
// of the view holds, up to four (a fuller cell on screen says how many more
// it holds; the prints give its row the lines it needs). A layout the user
// set is left as it stands (ConfCelda::Modelo).
//
//   AjustaVistasADatos();            // after a data set is read, before a view shows
//   LineasCelda(ListaGrup, g, celda)   // the lines a cell needs, for the mark "+N"

#include "core/config.h"
#include "core/modelo.h"

#include <optional>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

// The width in pixels (96 to the inch) of a Windows-1252 text in the
// default layouts' font, Arial 10, with room for the rounding of each
// letter on screen.
int AnchoTextoArial10(std::string_view texto);

// The most lines a cell of the views of `tabla`'s kind needs: the placed
// sessions that start in one half-hour slot of one teacher, group or room
// (a ring that is not placed yet counts the members that will start
// together), plus the lines of the free text there. With `acumula`
// (teachers' groups on one line) a ring takes one line.
int LineasVista(const ProfRec *tabla, bool acumula);

// The session lines a cell of resource x of `tabla` at slot `celda`
// (IndiceCelda) holds: the members of the rings standing there that start
// at that slot and are the resource's own; with `acumula` (teachers) one a
// ring.
int LineasSesionCelda(const ProfRec *tabla, int x, int celda, bool acumula);

// The members of the ring of `sesion` that have a subject entry, in the
// order every cell lists them: from the ring's smallest member along the
// ring, each member in the place of the first member of its row of the
// connection's matrix. The hours of a session of several hours are members
// of one row, so that a ring lists its members in the same order in every
// hour it covers.
std::vector<int> MiembrosEnOrden(int sesion);

// One session line of a cell: the member and the ring it belongs to (its
// smallest member).
struct LineaCelda
{
    int Anillo = -1;
    int Sesion = -1;
};

// The session lines of a cell at slot `celda`, in order, from the sessions
// its layers hold there (`capas`, -1 none): each ring once however many
// layers hold it, in the order of its first layer, and of each ring, in
// MiembrosEnOrden's order, the members that start at the slot (`cubren`:
// that cover it) and are of resource x of `tabla` (x below 0: of any).
// The screen, the prints, their exports and the copies list a cell's lines
// from here.
std::vector<LineaCelda> LineasDeCelda(const std::int32_t *capas, int nCapas, int celda, const ProfRec *tabla,
                                      int x, bool cubren = false);

// The cell element codes of a layout, in the order they are tested.
enum class CodigoCelda {
    Pref,
    Hora,
    Dura,
    As4,
    As8,
    As40,
    Pr4,
    Pr40,
    Dep,
    Gr,
    Tur,
    Niv,
    Cur,
    Gru,
    Au4,
    Au40,
    Edif,
    Con,
    NAI,
    DG,
    HorD,
    Ninguno
};

// The code of a layout slot (up to four characters), compared without regard
// to letter case; Ninguno for any other.
CodigoCelda CodigoCeldaDe(const char *codigo);

// The elements that name a session's group: "Gr", "Tur", "Niv", "Cur",
// "Gru" and "DG".
bool ElementoDeGrupo(CodigoCelda c);

// Whether a view of `tabla` with layout `r` gathers a teacher's groups taught
// at once on one line ("Acumular grupos en una sola línea").
bool AcumulaGrupos(const ProfRec *tabla, const ConfCeldaRec &r);

// The groups the line of session `sesion` names: its own effective group;
// with `acumula`, the effective groups of every member of its ring (in the
// order of MiembrosEnOrden, the same in every hour of the ring) that starts
// with it and has its effective teacher, each group once, whichever member's line it is and whether or not that member
// has a group itself. Every screen, print, export and copy of a cell names
// the groups of a line from here.
std::vector<int> GruposLinea(int sesion, bool acumula);

// The text (Windows-1252) of group element `c` on the line of `sesion`: the
// field of each group of GruposLinea joined by ","; none when the line
// names no group.
std::optional<std::string> TextoGruposLinea(CodigoCelda c, int sesion, bool acumula);

// The students of the line of `sesion` ("NAI"): its entry's; with `acumula`,
// the sum over the ring members GruposLinea gathers that have a group.
int AlumnosLinea(int sesion, bool acumula);

// The rooms the line of session `sesion` names: its own effective room;
// with `acumula`, the effective rooms of the members GruposLinea gathers,
// each once in the same order, so that a class held in one group's room is
// in that room whichever group's line it is.
std::vector<int> AulasLinea(int sesion, bool acumula);
// The text (Windows-1252) of room element `c` ("Au4", "Au40") on the line
// of `sesion`: the field of each room of AulasLinea joined by ","; none
// when the line names no room or `c` is no room element.
std::optional<std::string> TextoAulasLinea(CodigoCelda c, int sesion, bool acumula);
// The building letter of the line ("Edif"): its entry's, or when that has
// none the first letter of the building of the line's first room; 0 none.
char EdificioLinea(int sesion, bool acumula);

// The mark of a cell whose lines cannot hold `n` of its lines: "+n".
QString MarcaMas(int n);

// Fits the layout to the data set when it still stands as its default
// model left it; nothing otherwise.
void AjustaVistaADatos(ConfCelda &c);
void AjustaVistasADatos();
