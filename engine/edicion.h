#pragma once
// Editing operations shared by the solution windows and the generator: the
// fixed and marked flags of a ring, a timetable or the whole solution;
// removing what a timetable cell holds; putting the session or free text
// being moved into a cell (diagnosis, changes viewer, the moves applied);
// the description of what is being moved; the free-text records; a stack
// walk that skips the members of a connection; and the way back of a manual
// command.
//
// A timetable cell is addressed by (table, row, day, half): the table is
// ListaProf, ListaGrup or ListaAula, the row a record of it, the day from 0
// and the half the half-slot within the day (0 to NHoras x 2 - 1).

#include "core/modelo.h"
#include "engine/sesiones.h"

#include <cstdint>
#include <QString>
#include <vector>

// ---------------------------------------------------------------------------
// The edit state

// The session being moved or put by hand; -1 none.
extern std::int32_t SesionMovida;
// A copy of the free text being moved or put; Celda -1 none. Setting one of
// SesionMovida and TextoMovido (MuestraSesion, MuestraTextoLibre) clears the
// other.
extern TextoLibreRec TextoMovido;

// The typed description of the current session: filled by MuestraSesion from
// a session, by the session editor from its boxes, and read by
// BuscaSesionEscrita (at most 10 characters in each name, 1 in the type).
struct SesionEscritaRec
{
    QString Asig, Prof, Grup, Aula; // abbreviations
    QString Sesion;                 // length, as in a sessions text ("2", "1½")
    QString Tipo;                   // "G", "B" or empty
    QString DiaHora;                // "Día: 2, Hora: 3.0", "Sin colocar", "Sesión desconocida"
    QString MarcaPool;              // "*" for a teacher from a pool
    QString PatronAula;             // the entry's first room pattern, for several rooms
    std::int32_t Inicio = -1;
};
extern SesionEscritaRec SesionEscrita;

// Where the description of what is being moved is shown: panel 2 of the
// main window's status line and the label LSesEditada of the session
// information panel. The windows install it; without one nothing is shown.
class VistaDescripcion
{
public:
    virtual ~VistaDescripcion() = default;
    virtual void Descripcion(const QString &lineaEstado, const QString &panelSesion) = 0;
};
void FijaVistaDescripcion(VistaDescripcion *v);

// The description of session n (its ring's member) into SesionEscrita,
// SesionMovida = n, TextoMovido cleared; for n -1, or a session without a
// subject entry, the typed texts emptied (SesionMovida unchanged).
void MuestraSesion(int n);
// Free text k into TextoMovido (SesionMovida -1) with its slot and day and
// hour; any record of the array may be shown; -1 (or past the array) none.
void MuestraTextoLibre(int k);
// "Día: %d, Hora: %1.1f" of a slot, or "Sin colocar" for -1.
QString TextoDiaHora(int celda);

// ---------------------------------------------------------------------------
// Flags

// Toggle the fixed (marked) bit on every member of the ring of the cell's
// session, unmarking (unfixing) it first; nothing for an empty cell.
void FijaSesion(const ProfRec *tabla, int fila, int dia, int mitad);
void MarcaSesion(const ProfRec *tabla, int fila, int dia, int mitad);
// Spread the fixed (marked) bit that the cell's session has now over every
// session of the row's timetable (FijaTodo, MarcaTodo) or over every placed
// session (FijaSolucion); the other of the two bits is cleared, the search's
// bit kept.
void FijaTodo(const ProfRec *tabla, int fila, int dia, int mitad);
void MarcaTodo(const ProfRec *tabla, int fila, int dia, int mitad);
void FijaSolucion(const ProfRec *tabla, int fila, int dia, int mitad);

// ---------------------------------------------------------------------------
// Removing and putting

// The cell's session ring is taken out (the pool counters recounted), or
// else the free text at the cell cleared.
void QuitaCelda(const ProfRec *tabla, int fila, int dia, int mitad);
// The ring of session s taken out as QuitaCelda takes a cell's, wherever it
// lies, the counters of its pools recounted. Its members keep their chosen
// rooms: put again by hand, a session keeps the room it has where that
// room is free (CompruebaPoner).
void QuitaAnillo(int s);

// Puts SesionMovida, or else TextoMovido, at cell (dia, mitad) of the
// timetable of row `fila` of `tabla` (the active solution window's current
// resource; a free text goes to that timetable). Diagnoses the move, shows
// the changes viewer when there is something to say, and applies the moves.
// A session of several rooms goes with the room it has when that serves it
// there: the put test's room choice decides, asking only when it must.
//   1   nothing to put
//   0   SesionMovida is placed and no identical session is free (the user was told)
//   2   impossible, or "No poner": nothing changed
//   0, 200 (Poner), 6 (Poner desplazadas): placed; on 6 the caller runs the
//       generator in mode PonerDesplazadas on the rings listed in Desplazadas.
// The viewer opens only when the diagnosis wrote something worth showing.
int PonEnCelda(int dia, int mitad, const ProfRec *tabla, int fila);

// The pool counters after a ring was placed (Ocupa) or taken out (Libera):
// the counters of its members' pool rows recounted (see RecuentaProfIndet).
void OcupaProfIndet(int s);
void LiberaProfIndet(int s);

// The chosen rooms and pool teachers of the whole stack, which the put test
// (CompruebaPoner) may change on unplaced sessions: recorded, and put back
// on the sessions still unplaced (their pool counters recounted) when the
// ring tested is not put.
class Elecciones
{
public:
    Elecciones();
    void Restaura() const;

private:
    std::vector<std::pair<std::int32_t, std::int32_t>> v_;
};

// The way back of a manual command: the rings it may change, recorded as they
// stand before it changes anything (starts, flags, chosen rooms, pool
// teachers); Deshaz puts them all back and recounts their pool counters.
class DeshaceEdicion
{
public:
    void Anota(int s) { estado_.Anota(s); }
    // 1 when every recorded ring that was placed stands again where it was;
    // the solution then counts as modified only if it did before the edit.
    int Deshaz() const;

private:
    EstadoAnillos estado_;
    std::uint8_t modificada_ = SolucionModificada;
};

// The fixed and marked flags of a timetable, kept by the hour. Taking a
// ring out of the timetable drops its flags (QuitaSesion), however briefly:
// the one place that gives them back is here. Records, as a hand act or a
// generation request begins, every placed ring that is fixed or marked, by
// its members' subject entries, starts and lengths; Devuelve (and the end of
// the act) gives the flags of each recorded ring to the ring that stands
// where it stood and is identical to it (the same entries, starts and
// lengths, member by member): the ring itself when it is back at its hour or
// never left it, else another ring of its entry that took that hour. A ring
// that ends where no flagged ring of its kind stood has none. Followed
// across the rebuilding of the stack by a run.
class MarcasDelActo
{
public:
    MarcasDelActo();
    ~MarcasDelActo() { Devuelve(); }
    MarcasDelActo(const MarcasDelActo &) = delete;
    MarcasDelActo &operator=(const MarcasDelActo &) = delete;
    void Devuelve() const;
    // Whether session s (an index of the stack as it stands) was marked when
    // the record was made and stands where it stood then.
    bool Marcada(int s) const;

private:
    struct Miembro
    {
        std::int32_t Sesion, Asig, Inicio;
        std::int8_t Duracion;
        std::uint8_t Flags;
    };
    // Each recorded ring's members, one after another: anillos_[k] is the
    // first of ring k's, anillos_[k + 1] one past its last.
    std::vector<Miembro> miembros_;
    std::vector<std::size_t> anillos_;
    std::uint32_t epoca_;
    // Marcada's answers for the stack of epoch marcadasEpoca_: the start at
    // which each session was marked, -1 none.
    mutable std::vector<std::int32_t> marcadas_;
    mutable std::uint32_t marcadasEpoca_ = 0;
    mutable bool marcadasHechas_ = false;
};

// ---------------------------------------------------------------------------
// Free texts

// The first free text (of all the records) at the cell of the row's
// timetable; -1 none.
int BuscaTextoLibre(int dia, int mitad, const ProfRec *tabla, int fila);
// The first record that is free (slot -1 or five empty lines), cleared; -1
// when every record holds a text.
int NuevoTextoLibre();
// LimpiaTextosLibres (core/modelo.h) clears the texts that a session covers.

// ---------------------------------------------------------------------------
// The stack

// Walking the stack downwards: the index just below the run of sessions of
// n's connection that start where n does (n - 1 without a connection; n
// itself below 0).
int SaltaConexion(int n);
