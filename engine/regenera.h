#pragma once
// The session stack rebuilt from the data with the current placement carried
// over to it.
//
// When the data change, the stack no longer fits them: Regenera builds a
// fresh stack (Numerar, Apila) and gives every ring of it the placement of
// the ring of the previous stack that holds the same sessions. Pass 1 pairs
// rings whose sessions agree in subject, group, teacher and room, and lays
// them at their hours: a ring nobody changed keeps its hour. An old ring
// that stood unplaced keeps the new ring that is it member for member: a
// line nobody changed that had no hour is given none. Pass 2 pairs rings
// that agree in some of subject, group, teacher and room (a room or a
// teacher changed); rings left in conflict are taken off, and then each
// ring pass 2 paired is put at its old ring's hour where the put test of an
// act that cannot ask lets it (PonSinPreguntar): what stands there already
// stays, no closed cell is taken. The sessions of flexible connections take
// back their old records, and the occupancy grids are laid again from the
// final starts. The rings of a connection laid anew (a line deleted,
// leaving, joining, duplicated, or its sessions in other lengths), which no
// old ring matches whole, then take the start of the old ring with which
// they share the most members, by the same put test, the rings of the lines
// that stay first; nothing placed is moved for them but a session of its
// own of one of their lines, which takes another hour its line held. A
// session that finds no partner stays unplaced; every session that held an
// hour and holds none is named to the user.

#include "core/modelo.h"

#include <cstdint>
#include <functional>
#include <vector>

// 1 when the stack is ready for a run that keeps the current solution (also
// when sessions were lost: the user has been told); 0 when no memory was
// left for the copy of the stack, or the preparation failed. A preparation
// that fails (the checks found errors, whose rows are in the errors table,
// and the user is told the timetable was not reorganised; or memory ran
// short) leaves the stack, its grids, the entries' companions and the
// connections' matrices as they were: no placed session is lost.
// With `conserva`, a stack in step with the data (the rebuilt one holds the
// same rings, placed alike, in another order at most, alike sessions of one
// entry placed in another order among them included) is kept as it stood,
// index for index, and so is the empty stack of a data set never laid out
// while its data are as read or saved: the automatic reorganisation of a
// solution window asks for it, so that looking at a timetable read from a
// file changes nothing in it. A run wants the fresh stack, in its order of
// difficulty. A stack that was rebuilt raises the notice of a change of
// the timetable (core/cambios.h). With `comprueba` false the stack is built
// from the entries as they stand, in their own order, without the checks
// before a run (OrdenEntradas), which may ask: what the data set's file
// needs to follow its entries. Whatever road asks, a stack is rebuilt only
// from data that pass the checks: with `comprueba` false the data checks
// (CompruebaDatosGen) run first, and data they refuse leave everything as
// it stands, the user told ("No se ha reorganizado el horario…"), 0.
int Regenera(bool conserva = false, bool comprueba = true);

// The stack rebuilt for a copy: built from the entries as they stand (as
// Regenera with `comprueba` false builds it) with the placement carried
// over, `usa` run on it, and then the stack, its grids, the entries'
// companions, the connections' matrices and what the windows hold of a
// session put back as they were, the flags too: nothing is told and
// nothing of the data set in memory changes. False, `usa` not run, when no
// stack could be built or the data checks refuse the data (nothing told
// then either: the error pane shows what they found).
bool RegeneraDeCopia(const std::function<void()> &usa);

// The index in the stack of today of session `vieja` of the stack as it
// stood at solution epoch `epoca` (the model's EpocaSolucion then): itself
// while the stack was not emptied since; after the last rebuilding, and
// nothing else, emptied it, the session that took over its placement; -1
// when it left none or the stack was emptied otherwise. For what the
// windows hold of a session across a rebuilding.
int SesionTrasRegenera(int vieja, std::uint32_t epoca);
// The same for what the windows hold of a session whether it is placed or
// not: after the last rebuilding, the session of today that is the old one
// (the one its placement went to, even if a later stage of the rebuilding
// took it off; for an unplaced one, a session of the new stack that no
// other old one went to and is the same in subject, group, teacher, room,
// connections, part and length); -1 when the new stack holds none. The
// rebuilding itself moves the stored session and the information panel's
// session of the edit state (Edicion) this way, and tells the user when the
// stored one is gone.
int SesionSeguida(int vieja, std::uint32_t epoca);
// The stored session (old index) that the last rebuilding, from solution
// epoch `epoca`, dropped and told the user of; -1 none.
int SesionGuardadaPerdida(std::uint32_t epoca);

// A session that held an hour and holds none now: its index in the stack as
// it stands (any part of it), and the slot where the session it was, or
// stands for, started.
struct SesionQuitada
{
    int sesion;
    int inicio;
};
// Tells the user that sessions lost their place through a change of the
// data ("Se han quitado algunas sesiones…"), naming each that did, with
// the days and hours it held (a session of several parts once; at most
// twenty named, then how many more), and with
// `reorganizacion` that automatic reorganisation is on. The one word of
// every act that takes placed sessions off the timetable without asking:
// a save whose rebuilt stack could not carry them over, a delete that
// could not put them back.
void AvisaSesionesQuitadas(const std::vector<SesionQuitada> &quitadas, bool reorganizacion);

// The rebuilding's third stage on the stack as it stands, its rings closed
// (as the ring check before it leaves them): of two rings that meet at a
// start, over a group, a teacher or a room more full than it holds, one
// leaves the timetable (the later, unless it belongs to a connection and the
// earlier does not), and so does the later of two sessions of one entry at
// one start; then pool sessions without a pool teacher, and what is left of
// sessions at one start with a group or teacher in common.
void QuitaConflictosRegen();

// How a new session compares with an old one, over the fields as stored: 1
// same subject name, 2 same group, 4 same teacher, 8 same room. 0 when the
// old one was carried over already or they cannot be the same session (other
// connection, the new one placed, another part or length); 15 for two
// placeholders.
int ComparaRegen(const SesionRec &nueva, const SesionRec &vieja);
// The same for a session broken out of its ring: parts and lengths are not
// compared, and two placeholders give 1.
int ComparaRegenSuelto(const SesionRec &nueva, const SesionRec &vieja);

// Finds the ring of the new stack that matches the old ring of n records
// from `anillo` (records of the copy of the previous stack): each old member
// must pair with its own member of the new ring, comparing 15 in pass 1 and
// above 0 in pass 2. The smallest mask of the pairs, 0 when no ring matches.
// On success `nuevas[l]` is the stack index of position l of the new ring,
// `viejas[l]` the old member (0 to n - 1) that goes onto it, -1 none, and n
// the size of the new ring (which differs only for data older than version
// E, where one long old session may feed several parts).
int BuscaAnilloRegen(const SesionRec *anillo, std::vector<int> &nuevas, std::vector<int> &viejas, int &n,
                     int pasada);
// The matcher for an old ring whose first record was broken out of its ring:
// positions are counted from the anchor on, with no ring walk.
int BuscaAnilloRegenSuelto(const SesionRec *anillo, std::vector<int> &nuevas, std::vector<int> &viejas,
                           int &n, int pasada);
