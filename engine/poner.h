#pragma once
// The put test of manual editing: what putting one member of a ring at a
// ring start would cost (conflicts, rings to displace, a fixed ring in the
// way, a teacher pool without a teacher, the room of a several-room member,
// which the user may be asked for), and how the target slot stands against
// the condition grids and preference codes of the resources involved.

#include "core/modelo.h"

#include <cstdint>
#include <QString>
#include <QStringList>
#include <vector>

// Conflict bits of CompruebaPoner (its result is bits x 256 + the rings to
// displace).
enum : int {
    kPonMismaAsig = 1,   // a session of the same subject and group lies on that day (warning)
    kPonNoCabe = 2,      // part of the member runs past its day (impossible)
    kPonFija = 4,        // a fixed ring is in the way, or a room has no usable layer (impossible)
    kPonMaxHoras = 8,    // the teacher passes the daily maximum (warning)
    kPonCorte = 16,      // the member crosses a break (warning)
    kPonEdifProf = 32,   // the teacher changes building next to it (warning)
    kPonEdifGrup = 64,   // the group changes building next to it (warning)
    kPonSinProfes = 128, // its pool has no teacher for it (impossible)
    kPonSinAula = 256,   // a several-room member gets no room: none of its rooms can be had
                         // there, or the user cancelled the room picker (impossible)
};

// The room choice within one diagnosis: -1 not asked yet, 0 a room is picked
// from the list each time, 1 the first available room is taken without
// asking. The diagnosis sets it to -1 for every session; the room picker
// opens with "Cualquiera de las disponibles." checked unless it is 0.
extern std::int32_t CualquierAula;
// The same, by the name the solution windows give it.
inline std::int32_t &AulaCualquiera = CualquierAula;

// What the room picker shows.
struct PreguntaAula
{
    QString Encabezado;     // labAulaActual: why a room must be chosen
    QString Disponibles;    // labAulasDisp: the rooms available, or that there are none
    QStringList Aulas;      // CBAula: the candidates' abbreviations (empty: only Cancelar)
    bool Cualquiera = true; // CBCualquiera checked when it opens
};

// The user's answer.
struct RespuestaAula
{
    int Resultado = 2;       // 1 OK, 2 Cancelar (or closed)
    bool Cualquiera = false; // CBCualquiera checked
    QString Aula;            // the text of CBAula
};

// The room picker, shown modally by the window side; tests script it.
class SelectorAula
{
public:
    virtual ~SelectorAula() = default;
    virtual RespuestaAula Elige(const PreguntaAula &p) = 0;
};
// The picker installed; without one, OK as the picker opens: with
// "Cualquiera de las disponibles." checked (or the first room) when there is
// a candidate, Cancelar when there is none.
SelectorAula &SelectorAulaActual();
// nullptr restores the one without windows. The caller keeps ownership.
void FijaSelectorAula(SelectorAula *s);

// What stands in the way of a member refused for a fixed ring (kPonFija),
// as the put test meets it at every hour of the member: the sessions of
// fixed rings (or of rings the search moved) that hold its group, teacher or
// room there, each named once by the first part of its session, in the
// order met; and its rooms closed there ("z": no capacity).
struct EnElCamino
{
    std::vector<int> Fijas;
    std::vector<std::int32_t> Cerradas;
};

// Tests member m of a ring (a record of Pila, not placed) at ring start
// `inicio`: the conflict bits x 256 + the number of rings to displace, whose
// heads go into `lista` (at least kMaxDesplazadas entries, -1 free). May give
// ring members pool teachers (AsignaProfIndet) and chosen rooms, and ask the
// user for a room (through SelectorAulaActual; an act that cannot ask
// installs one that does not). With `enCamino`, a refusal for a fixed ring
// or a closed room records everything of that kind in the way.
//
// Whatever holds the member's group, teacher or room where it goes is to
// leave, unless it is fixed. A member of several rooms keeps its chosen room
// when that is free over every hour of its session; else the user chooses
// among the rooms free there (or the first is taken, once "Cualquiera de las
// disponibles." was ticked); when none of its rooms is free, it takes the one
// it has, else the one its entry uses, else the first of its rooms, whose
// holders may leave, without asking, and those holders are to leave like any
// other. The room goes to every hour of its session (DaAulaElegida). Once
// the member is refused, nothing more is listed to leave and no room is
// asked for.
int CompruebaPoner(SesionRec &m, int inicio, std::int32_t *lista, EnElCamino *enCamino = nullptr);

// How the slots of member m at ring start `inicio` stand: 1 acceptable;
// forbidden ("x" or "z") for its group -1, teacher -2, room -3, subject
// entry -7; unmet conditional codes of the group -10, teacher -11, room -12,
// entry -13; unwanted ("p") for the group -4, teacher -5, room -6, entry -8.
// Forbidden slots are reported before unmet codes, and those before unwanted
// slots. 1 also for a placeholder.
int PrefSesion(const SesionRec &m, int inicio);
// The same for the free text being moved (TextoMovido) at one slot:
// -1, -2, -3 forbidden and -4, -5, -6 unwanted for its group, teacher, room.
int PrefTextoLibre(int celda);
