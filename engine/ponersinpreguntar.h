#pragma once
// The put test of an act that cannot ask: a save that carries a rebuilt
// stack's rings over to the hours their sessions held, a delete that puts
// back the rings it took out. A ring such an act puts at an hour is judged
// by the put test of manual editing (CompruebaPoner, PrefSesion) as a move
// by hand is; where the hand road shows what the test finds and lets the
// user choose, this one asks nothing: no room picker (a member of several
// rooms keeps its chosen room when free there, else takes the first of its
// rooms free there, as "Cualquiera de las disponibles." takes it), nothing
// displaced, and whatever the hand road would warn of or refuse among the
// closed cells of the entry, group, teacher and room, a break crossed, the
// day's end, an hour the week's unit does not start, a room without a free
// layer or a pool without a teacher keeps the ring off the timetable.
// The same subject twice on a day, a teacher's daily maximum, a change of
// building, an unwanted hour or an unmet preference code do not: the hand
// road only warns of them, and a ring that held its hour kept them too.

#include <cstdint>

// What keeps a ring from standing at a ring start.
enum class Estorbo {
    Ninguno,    // it may stand there
    Ocupada,    // sessions of other rings hold its group, teacher or room there
    Cerrada,    // a closed cell of its entry, group, teacher or room
    Corte,      // a member crosses a break
    FueraDeDia, // a member runs past its day, or the start is no hour of the week's unit
    Imposible,  // a fixed ring in the way, no room of its own, no teacher from its pool
};

// Tests the ring of s, unplaced, at ring start `inicio`, member by member,
// as the diagnosis of a move by hand does (CompruebaPoner for the first part
// of every member, then PrefSesion). May give ring members pool teachers and
// chosen rooms, as the put test does (Elecciones puts them back). The heads
// of the rings in the way go into `enMedio` (2 x kMaxDesplazadas entries, -1
// on entry) when it is given.
Estorbo CompruebaSinPreguntar(int s, int inicio, std::int32_t *enMedio = nullptr);

// The ring of s put at ring start `inicio` when it passes that test: 1
// placed; 0 when it does not pass, and then it stays unplaced with the
// chosen rooms and pool teachers of every unplaced session as they were.
// The counters of the pools are the caller's to recount.
int PonSinPreguntar(int s, int inicio);
