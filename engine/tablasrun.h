#pragma once
// What the search asks of the data over and over during a run, made once
// per run and kept: the condition grids of the entries and of the resources
// with their codes applied, the sessions of each subject entry, and the
// rooms each several-room entry may use. Each table is made on first use and
// kept until the data or the stack change: Numerar and Apila start a new
// run's tables, and so do the model's resets (a data set read, created or
// emptied, a solution cleared: the tables follow the model's EpocaSolucion). Code that rewrites stack records in other ways calls
// InvalidaTablasRun.

#include "core/modelo.h"

#include <cstdint>
#include <span>

// Drops every table; they are made again on their next use.
void InvalidaTablasRun();

// Subject entry e's condition grid with its own codes applied (restriction
// merge), the grid the conditions and the score test a session's cells
// against. None for an index that holds no entry array.
const char *CuadroAsigRun(int e);
// The condition grid of row i of ListaGrup, ListaProf or ListaAula with the
// record's own codes expanded into it (placement mode). None outside the
// table's capacity.
const char *CuadroRecursoRun(const ProfRec *tabla, int i);
// The same, and whether the record's codes hold an item the conditional
// evaluation reads (a count of days, an alternative pair, blocks to keep
// free): without one, EvaluaPref finds nothing unmet whatever the grid
// holds. The search asks both for every candidate slot.
const char *CuadroRecursoRun(const ProfRec *tabla, int i, bool &condicional);

// The grids the condition tests read for one member, in one call: entry
// e's as CuadroAsigRun gives it (also the result), and those of group g,
// teacher t and room a as CuadroRecursoRun (none for -1), with whether each
// of the three resources' codes hold a conditional item.
const char *CuadrosMiembroRun(int e, int g, int t, int a, const char *cuadros[4], bool condicional[3]);

// What the preference test reads of those four grids at every candidate
// slot, made once per entry while it has the same group, teacher and room:
// per slot the highest code of the four (as a char, from '\0' up) and
// whether one of them is "o", and whether each resource's codes hold a
// conditional item. None when CuadrosMiembroRun gives no entry grid.
struct PreferenciasMiembro
{
    char peor[kCeldasCuadro];
    bool obligatoria[kCeldasCuadro];
    bool condicional[3];
};
const PreferenciasMiembro *PreferenciasMiembroRun(int e, int g, int t, int a);

// The grid that orders the candidate slots of a ring of subject entry e:
// "." over the week merged with everything that constrains the entry
// (ComponeCuad in restriction mode, then in placement mode). None for an
// index that holds no entry.
const char *CuadroCandidatosRun(int e);

// The stack indices of the sessions of subject entry e, ascending.
std::span<const std::int32_t> SesionesDeAsig(int e);

// The rooms in use whose abbreviation one of entry e's room patterns
// matches, room by room and pattern by pattern: a room that two patterns
// match stands twice. At most kMaxAulasLista.
inline constexpr int kMaxAulasLista = 400;
std::span<const std::int16_t> AulasPatronAsig(int e);

// While a generation request runs, the fields of every session of the stack
// that no step of a run changes, side by side, and what a walk of each one's
// ring finds: the slot tests ask them of every ring in their way, and would
// otherwise read them from records scattered over the stack. Only within a
// run's scope (an AmbitoRun alive), since outside a run any command may
// rewrite the stack; within it, the stack builder, the regeneration and the
// re-laying of a connection call InvalidaTablasRun, and a reset of the model
// is seen, so the table is made again on its next use.
struct SesionFija
{
    std::int32_t Sig;    // SigConectada
    std::int32_t NomAsg; // subject name
    std::int32_t Grup;   // GrupSesion, -1 none
    std::int32_t Asig;
    // The walk of the ring from this session (as RecorreAnillo walks it):
    // the member earliest in time as PrimeraDeAnillo takes it, the lowest
    // and highest positions met and the members met.
    std::int32_t Cabeza;
    std::int32_t Desde, Hasta;
    std::int32_t Miembros;
    std::int16_t Parte;
    std::int8_t Duracion;
    std::uint8_t Tipo;
    // The walk came back to this session: every member's walk is this ring.
    bool Cerrado;
    // A bit for each (subject entry, length) of the ring's members, by a
    // hash: a ring whose bits are not all among another's has a member
    // without its like there (the test of alike rings).
    std::uint64_t Huella;
};

// The bit of a member's subject entry and length in SesionFija::Huella.
inline std::uint64_t BitHuella(std::int32_t asig, std::int8_t duracion)
{
    const std::uint32_t x = std::uint32_t(asig) * 2654435761u ^ std::uint32_t(std::uint8_t(duracion)) * 40503u;
    return std::uint64_t(1) << (x >> 26);
}

// The walk of the ring from s as RecorreAnillo walks it, into the walk's
// fields of f (Cabeza, Desde, Hasta, Miembros, Cerrado, Huella).
void MideAnillo(int s, SesionFija &f);

class AmbitoRun
{
public:
    // `continua`: a halted run going on, with nothing run since the last
    // scope closed but the window's own buttons: the mark and the tables of
    // that scope are taken up again (they are still the stack's).
    explicit AmbitoRun(bool continua = false);
    ~AmbitoRun();
    AmbitoRun(const AmbitoRun &) = delete;
    AmbitoRun &operator=(const AmbitoRun &) = delete;
};

// The table for stack positions 0 to UltimaSesion; none outside a run's
// scope, or when memory ran out.
const SesionFija *SesionesFijasRun();

// Per subject entry (0 to MaxAsig - 1), whether its codes hold the
// alternation code 'T': the alternation test asks it of every proposal. Made
// once per run like the table above; none outside a run's scope, where any
// command may rewrite an entry's codes.
const std::uint8_t *AlternanciaTRun();

// A mark that stays the same while the stack changes only by the run's own
// placing and removing: it moves on with InvalidaTablasRun, a reset of the
// model and every new run's scope. 0 outside a run's scope. Inline: placing
// and removing a member and the preference test ask it every time.
namespace detalle_run {
extern int Ambitos;              // scopes open
extern std::uint32_t EpocaVista; // the model's EpocaSolucion the tables follow
extern std::uint64_t Sello;      // the mark while that is the model's
} // namespace detalle_run
std::uint64_t SelloRunAlDia();
inline std::uint64_t SelloRun()
{
    if (detalle_run::Ambitos == 0) return 0;
    if (detalle_run::EpocaVista == EpocaSolucion) return detalle_run::Sello;
    return SelloRunAlDia();
}

// The first member, in the walk of v's ring, of subject name `nomAsg` whose
// group (GrupSesion) is `grup`; -1 none. With the run's table when given.
// Inline: the slot tests ask it of every ring in a group's day.
int AnilloConAsignaturaPila(int v, std::int32_t nomAsg, int grup);
inline int AnilloConAsignatura(int v, std::int32_t nomAsg, int grup, const SesionFija *fijas)
{
    if (!fijas || v < 0 || v > UltimaSesion || v >= MaxSesiones || !fijas[v].Cerrado)
        return AnilloConAsignaturaPila(v, nomAsg, grup);
    int k = v;
    do {
        const SesionFija &f = fijas[k];
        if (f.NomAsg == nomAsg && f.Grup == grup) return k;
        k = f.Sig;
    } while (k != v);
    return -1;
}
