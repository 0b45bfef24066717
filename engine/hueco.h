#pragma once
// Whether one member of a ring can stand at a candidate ring start, and
// which rings must leave to make room: the slot test of the search, with the
// room choice of several-room members and the incidents of sessions whose
// teacher should come from a pool but has none.

#include "core/modelo.h"
#include "engine/tablasrun.h"

#include <cstdint>

// The displacement list: ring heads to move away, -1 free.
inline constexpr int kMaxDesplazadas = 20;

// Refusals of the slot test; any other result counts the rings to displace.
enum : int {
    kRechazoIgual = 31,     // an alike ring stands there, at the same part
    kRechazoNoCabe = 32,    // past the day's end, on a later day, or across a break
    kRechazoFija = 33,      // a fixed ring, or one moved by this search, is in the way
    kRechazoMaximo = 34,    // the teacher would pass the daily maximum
    kRechazoSinAula = 35,   // no room can be chosen
    kRechazoSinProfe = 36,  // no teacher chosen from the pool (incident recorded)
};

// What the tests of one candidate slot have learnt about their shared
// displacement list: the rings whose heads can no longer change it (each
// one is among the list's first ten entries, or refused for good), and
// whether the list is full. The list only grows while they share it.
class DesplazadasVistas
{
public:
    // `vacia`: every entry of the list is free (-1).
    explicit DesplazadasVistas(std::int32_t *lista, bool vacia = false);
    // AnadeDesplazada(lista, s), or nothing when its answer is known.
    void Anade(std::int32_t s);
    // The run's table of the stack the tests share; none outside a run.
    const SesionFija *Fijas() const { return fijas_; }
    // The run's mark when the tests began (SelloRun); 0 outside a run.
    std::uint64_t Sello() const { return sello_run_; }

private:
    static constexpr int kTramos = 16;
    std::int32_t *lista_;
    const SesionFija *fijas_;
    std::uint64_t sello_run_;
    int usadas_ = -1; // entries in use, all before the free ones; -1 unknown
    bool llena_ = false;
    // The sessions known, marked with this object's stamp in a table by
    // stack index; rings too wide to mark are kept as intervals.
    std::uint32_t sello_;
    int nTramos_ = 0;
    std::int32_t tramos_[kTramos][2];
};

// Tests member m (a record of Pila) at ring start `inicioAnillo`, adding to
// `desplazadas` (kMaxDesplazadas entries) the heads of the rings in its way;
// `pref` is the preference level (0 or 1) the room choice observes. The
// number of list entries in use, or a refusal. A several-room member gets
// its chosen room here; nothing else of the stack changes.
int ConflictosHueco(SesionRec &m, int inicioAnillo, std::int32_t *desplazadas, int pref);
// The same for one of the members whose tests share `vistas` (made on
// `desplazadas`). With `basta`, the test ends as soon as the list holds a
// ring, with the number of its entries in use: whether the member fits
// without displacing anything is all that is asked (the rooms it chooses
// are then those chosen so far).
int ConflictosHueco(SesionRec &m, int inicioAnillo, std::int32_t *desplazadas, int pref,
                    DesplazadasVistas &vistas, bool basta = false);
// Adds the head of s's ring to the list: 1 added; 0 when a member of the
// ring is among the first 10 entries already or the list is full.
int AnadeDesplazada(std::int32_t *desplazadas, int s);
// The room of a session, given once for every hour of it: room `aula`,
// chosen for member m (stack index `indice`), becomes the chosen room of m,
// of the other parts of m's session (its hours after and before it) and of
// the members of m's ring that teach with it (its matrix column, its
// teacher, or its pool teacher when it has one from a pool), with every
// part of theirs. The generator's room choice and the put test of manual
// editing both give a room through it.
void DaAulaElegida(SesionRec &m, int indice, std::int32_t aula);
// Whether room r can take a session over [p, p + L): open at every one of
// those half-slots and free there, a layer empty at each within the fewest
// layers any of them opens. The one rule by which a session's room is
// chosen, by the generator and by hand alike, and by which the room picker
// lists and words the rooms it offers.
bool AulaLibreEnSesion(std::int32_t r, int p, int L);
// The half-slots every hour of member m's session covers when m starts at
// half-slot p: from its session's first part (`desde`) over all its parts
// (`largo`). A session's room is chosen free over all of them, whichever
// part asks first.
void HorasDeSesion(const SesionRec &m, int p, int &desde, int &largo);
// 0 when m does not name several rooms; else 1 after filling the usage
// column of EleccionAula (occupied slots of each room's first layer over the
// week, or 0 for the room another placed session of its entry chose).
int UsoAulas(const SesionRec &m);
// The rooms member m may take from slot p over L half-slots, in preference
// order, into `lista` (kMaxAulasLista entries, -1 none): the room another
// placed session of its entry chose, then those its patterns match, each
// once, without the rooms other members of its ring hold and those that do
// not serve it there, closed or held at some hour of it (AulaLibreEnSesion;
// kept with `soloLibres` false). The number of rooms
// appended before that filtering.
int ListaAulas(const SesionRec &m, int p, int L, std::int32_t *lista, bool soloLibres = true);
// 1 when a and b are 0 or more and either a = b or every member of a's ring
// has, in b's ring, a member with the same subject entry and length.
int AnillosEquivalentes(int a, int b);
// The same with the run's table (SesionesFijasRun) already at hand, for a
// caller that asks it of many rings.
int AnillosEquivalentes(int a, int b, const SesionFija *fijas);

// The incidents of a generation request, gathered in memory and written to
// Inciden.dbf (one row per subject entry) by EscribeIncidencias.
void VaciaIncidencias();
int IncidenciasPendientes();
// Writes the rows not yet in the table; 1 done (or nothing to write), 0 when
// the table could not be opened or written (the rows stay pending).
int EscribeIncidencias();
