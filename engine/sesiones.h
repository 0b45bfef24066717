#pragma once
// The session stack and its occupancy grids, kept in step: the rings of
// connected sessions, placing and removing whole rings, and the small ring
// utilities the search, the timetable painters and the move diagnosis share.
//
// A ring's members lie at consecutive stack positions; each SigConectada
// points to the previous member and the first to the last, a lone session to
// itself. Placeholders (entry IdVacio) belong to rings but never occupy a grid.

#include "core/modelo.h"

#include <algorithm>
#include <utility>
#include <vector>

// The resources a session occupies, as every grid, test and reader takes
// them: the reassigned one when real, else the session's own one when real;
// for the teacher, only when the own one is IdVarios (from a pool), the pool
// teacher; for the room, only when the own one is IdVarios (several rooms),
// the chosen room. Real: an index below IdVarios and the capacity whose
// record is in use (ID below IdVacio). The index, or -1 for none.
int GrupSesion(const SesionRec &s);
int ProfSesion(const SesionRec &s);
int AulaSesion(const SesionRec &s);
// Whether `id` names a record in use of ListaGrup, ListaProf or ListaAula.
bool RecursoReal(const ProfRec *tabla, std::int32_t id);

// The occupancy grids of those resources; none when the session has none.
std::int32_t *OcupGrupSesion(const SesionRec &s);
std::int32_t *OcupProfSesion(const SesionRec &s);
std::int32_t *OcupAulaSesion(const SesionRec &s);

// Inline: every test of a candidate slot asks for them.
namespace detalle {
inline bool Real(std::int32_t id, const ProfRec *tabla, std::int32_t capacidad)
{
    return tabla && id >= 0 && id < IdVarios && id < capacidad && tabla[id].ID < IdVacio;
}
} // namespace detalle

inline bool RecursoReal(const ProfRec *tabla, std::int32_t id)
{
    return detalle::Real(id, tabla, CapacidadTabla(tabla));
}

inline int GrupSesion(const SesionRec &s)
{
    if (detalle::Real(s.GrupReasig, ListaGrup, MaxGrup)) return s.GrupReasig;
    if (detalle::Real(s.Grup, ListaGrup, MaxGrup)) return s.Grup;
    return -1;
}

inline int ProfSesion(const SesionRec &s)
{
    if (detalle::Real(s.ProfReasig, ListaProf, MaxProf)) return s.ProfReasig;
    if (detalle::Real(s.Prof, ListaProf, MaxProf)) return s.Prof;
    if (s.Prof == IdVarios && detalle::Real(s.ProfElegido, ListaProf, MaxProf)) return s.ProfElegido;
    return -1;
}

inline int AulaSesion(const SesionRec &s)
{
    if (detalle::Real(s.AulaReasig, ListaAula, MaxAula)) return s.AulaReasig;
    if (detalle::Real(s.Aula, ListaAula, MaxAula)) return s.Aula;
    if (s.Aula == IdVarios && detalle::Real(s.AulaElegida, ListaAula, MaxAula)) return s.AulaElegida;
    return -1;
}

inline std::int32_t *OcupGrupSesion(const SesionRec &s)
{
    const int g = GrupSesion(s);
    return g < 0 ? nullptr : OcupGrup(g);
}

inline std::int32_t *OcupProfSesion(const SesionRec &s)
{
    const int p = ProfSesion(s);
    return p < 0 ? nullptr : OcupProf(p);
}

inline std::int32_t *OcupAulaSesion(const SesionRec &s)
{
    const int a = AulaSesion(s);
    return a < 0 ? nullptr : OcupAula(a);
}

// Whether s stands for a subject entry: a ring's placeholders have none.
inline bool TieneAsig(const SesionRec &s)
{
    return s.Asig >= 0 && s.Asig < MaxAsig;
}

// Whether s is the record that stands for its session where sessions are
// listed or counted: a session of several hours is a ring of one-hour parts,
// and its first part stands for it.
inline bool CuentaComoSesion(const SesionRec &s)
{
    return TieneAsig(s) && s.Parte < 1;
}

// A session of the stack in use (0 to UltimaSesion); none otherwise.
inline SesionRec *SesionEnUso(int i)
{
    return i >= 0 && i <= UltimaSesion ? RegSesion(i) : nullptr;
}

// Visits the members of the ring of s, from s along SigConectada until back
// at s, while `f(indice, miembro)` returns true. A link that leaves the stack
// in use, or a ring that never closes, ends the walk.
template <class F> void RecorreAnillo(int s, F f)
{
    int i = s;
    for (int pasos = 0; pasos <= UltimaSesion; ++pasos) {
        SesionRec *m = SesionEnUso(i);
        if (!m || !f(i, *m)) return;
        i = m->SigConectada;
        if (i == s) return;
    }
}

// The smallest member of the ring of s: the name the views list a ring by.
inline int MenorDelAnillo(int s)
{
    int menor = s;
    RecorreAnillo(s, [&](int i, SesionRec &) {
        menor = std::min(menor, i);
        return true;
    });
    return menor;
}

// Where a member stands when its ring starts at `inicioAnillo`: the ring start
// plus (offset + part) hour units. And back: the ring start of a placed
// member (-1 when it is unplaced).
int InicioMiembro(const SesionRec &s, int inicioAnillo);
int InicioAnillo(const SesionRec &s);

// The half-slots a member covers from its own start: its length, or, for a
// part of a longer session, its part and the parts after it, which follow
// it without a gap.
int LargoMiembro(const SesionRec &m);
// Whether member m stays within its ring's day when the ring starts at
// `inicio`: it starts on that day and what it covers ends within it. A ring
// stands only where every member does: placing (PonSesion) and the put test
// of every move by hand (CompruebaPoner) ask it of each member.
bool CabeMiembroEnDia(const SesionRec &m, int inicio);
// The first member (stack index) of the ring of s, among those with a
// subject entry, that does not stay within the ring's day at ring start
// `inicio`; -1 when every one does.
int MiembroFueraDeDia(int s, int inicio);

// Places the ring of session s at ring start `inicio`: 1 when every member
// with a subject entry took its cells. A start outside the slots in use, a
// member that would not stay within the ring's day (CabeMiembroEnDia), or
// any member meeting another ring's session in a group, teacher or room grid
// (no free room layer), removes the whole ring again: 0, and the grids hold
// nothing of it.
int PonSesion(int s, int inicio);
// Places one member (index `indice`) of a ring starting at `inicio`; 1 placed.
// A conflict with `estricto` removes the whole ring again (0); without it the
// other session keeps the slot and the member still counts as placed.
int PonMiembro(SesionRec &m, int indice, int inicio, bool estricto);
// Removes the ring of session s; the start s had, else that of the first
// placed member after it in the ring, else -1. Flags of every member cleared.
int QuitaSesion(int s);
// Removes one member: `inicio`, or the member's own start when -1 is given.
int QuitaMiembro(SesionRec &m, int indice, int inicio);

// Lays session n, which holds its start already, into the grids as a reader
// or the carrying over of a placement rebuilds them, writing the cells
// PonSesion wrote: its group and teacher cells take n whatever they held, its
// room the first layer free or held by its own ring. 1 laid; 0 when a room
// cell found no layer or the start lies outside the week (the caller then
// removes the ring); cells past the ring's day are not written.
int OcupaSesion(int n);

// Room layers: takes for session n at slot `celda` the first of the first
// `capas` layers that is free or holds a member of its own ring; 1 when one
// was taken, 0 when all are held by other sessions (or `capas` is 0).
int OcupaCapaAula(std::int32_t *ocupAula, int celda, int n, int capas);
// Removes the members of session n's ring from every used slot of a room's
// ten layers; the layers above each removal close up.
void LiberaCapasAula(std::int32_t *ocupAula, int n);

// Whether a removal moved a value below -1 (only a damaged grid holds one)
// into a room's first layer since the last call; the answer is then reset.
bool CapaCeroDanada();

// Replays proposal p of Propuestas: its removals, then its placings, each
// ring with the chosen rooms and pool teachers recorded when the proposal was
// scored. 1 when every ring took its place; 0 when one was refused, and then
// every ring the proposal touches is back as it was before the replay.
int AplicaPropuesta(int p);

// A ring taken out to be tried elsewhere, and put back where it was when it
// finds no other place (the displacement search undoing a candidate, a
// moving mode's ring that fits nowhere else). LevantaAnillo keeps each
// member's chosen room and pool teacher (in the record's saved fields) and
// takes the ring out: the start QuitaSesion gives. DevuelveAnillo puts it
// back at ring start `inicio` with its rooms and pool teachers. 1 when
// placed. Its fixed and marked flags, which taking it out dropped, are
// given back at the end of the request by the hour it stands at
// (MarcasDelActo, engine/edicion.h).
int LevantaAnillo(int s);
int DevuelveAnillo(int s, int inicio);

// Rings as they stand, to be put back: each member's start, flags, chosen
// room and pool teacher. Restaura takes every recorded ring out of wherever
// it is now, gives the members their recorded fields and places the rings
// that were placed again at their ring starts, fixed and marked as they were.
// Every recorded ring is out before any is placed, so rings that took each
// other's places come back too. The pool counters are left to the caller.
class EstadoAnillos
{
public:
    // Records the ring of s (once, however often it is named).
    void Anota(int s);
    // 1 when every recorded ring that was placed is placed again.
    int Restaura() const;
    bool Vacio() const { return miembros_.empty(); }
    // The stack indices recorded, member by member.
    std::vector<int> Sesiones() const;

private:
    struct Miembro
    {
        std::int32_t Sesion, Inicio, AulaElegida, ProfElegido;
        std::uint8_t Flags;
    };
    std::vector<Miembro> miembros_;
    std::vector<std::pair<std::int32_t, std::int32_t>> anillos_; // (a member, ring start or -1)
};

// For every group (MaxGrup of them), a count that moves on whenever placing
// or removing a member, or laying a session from its start, writes the
// group's grid.
const std::uint32_t *CambiosGrupos();
// The same for every teacher (MaxProf of them) and its grid.
const std::uint32_t *CambiosProfes();

// What placing and removing members, and laying sessions from their
// starts, touched since the record was last emptied: the groups, teachers
// and rooms whose grids they wrote and the sessions they moved or laid, each
// listed once. Kept only while asked for (the score of the proposals of an
// advanced placement follows the timetable by it).
struct RegistroCambios
{
    std::vector<std::int32_t> Grupos, Profes, Aulas, Sesiones;
};
// Starts (true) or stops keeping the record; either empties it.
void RegistraCambios(bool activo);
bool RegistrandoCambios();
const RegistroCambios &CambiosRegistrados();
void VaciaCambios();

// The sessions with a subject entry after stack position i (all of them
// for i = -1) that are unplaced.
int SinColocarTras(int i);

// The member of s's ring earliest in time (smallest offset + part).
int PrimeraDeAnillo(int s);
// The member the move lists record as the ring's head: the member with a
// subject entry that follows s in stack order within the ring.
int MiembroAnillo(int s);
// 1 when b belongs to the ring of a. Inline: the search asks it of every
// ring in its way.
inline int EstanConectadas(int a, int b)
{
    if (a < 0 || b < 0) return 0;
    if (a == b) return 1;
    const SesionRec *ra = SesionEnUso(a), *rb = SesionEnUso(b);
    if (!ra || !rb || ra->SigConectada == a || rb->SigConectada == b) return 0;
    int hallada = 0;
    RecorreAnillo(a, [&](int i, SesionRec &) {
        if (i == b) hallada = 1;
        return hallada == 0;
    });
    return hallada;
}
// 1 when the members of ring a that start at pa and those of ring b that
// start at pb hold the same subject entries.
int ComparaConectadas(int a, int b, int pa, int pb);
// The same among the members involving resource r of `tabla` (ListaProf,
// ListaGrup or ListaAula), matched by entry and effective group, teacher and
// room; ...GrupProf leaves the room out of the match.
int ComparaConectadasRecurso(int a, int b, int pa, int pb, const ProfRec *tabla, int r);
int ComparaConectadasGrupProf(int a, int b, int pa, int pb, const ProfRec *tabla, int r);
