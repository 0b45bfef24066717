#pragma once
// The recursive displacement search: a ring is tried at its candidate start
// slots in a fixed order; where other rings are in the way (at most nine),
// they are taken out and placed again elsewhere by the same search with one
// level less of depth. Everything it placed for a candidate that fails in
// the end is undone, so a failed search leaves every grid as it found it.
//
// The root array of a search holds the ring to place (node 0); the child
// array of a node holds the rings that placing it displaced.

#include "engine/arbol.h"

#include <cstdint>
#include <vector>

// What the memory counter adds per node array and, per active search level,
// per day and hour of the week (its candidate list).
inline constexpr int kMemoriaArray = 200;
inline constexpr int kMemoriaCandidatosHora = 4;

// The root array of the running search, the depth its caller started with
// (the top level compares its own depth with it) and the minimum-sessions
// level of the current attempt.
extern NodoBusqueda *RaizBusqueda;
extern std::int32_t NivelInicial;
extern std::int32_t NivelMinSesiones;

// A node array of kNodosArbol empty nodes (session, starts -1), counted in
// MemoriaOcupada; null when memory ran out.
NodoBusqueda *NuevoArrayNodos(NodoBusqueda *padre = nullptr);
// Frees the array and every child array below it (children first).
void LiberaArbol(NodoBusqueda *nodos);
// Gives back the freed arrays kept for the next search (at the end of a run;
// whatever is left goes at exit).
void DevuelveArraysLibres();
// For tests: the n-th node array from now on cannot be had (0: none fails).
void FallaArbolPrueba(int n);

// Places the rings of `nodos` (the non-empty nodes, in order), displacing at
// most `profundidad` levels deep; the levels are passed to PruebaHueco. 1
// when every non-empty node ended placed, else 0 (the nodes before the
// failing one may stay placed: the caller undoes the array).
int Recurre(NodoBusqueda *nodos, int profundidad, int pond, int alt, int contig, int pref);
// The candidate test of a ring at a ring start: 11 impossible, else the
// number of rings to displace (0: fits), their heads in `desplazadas` (20
// entries). With `basta`, only whether the ring fits is asked: a number of
// rings to displace may then stand for a test that would fail, and the list
// holds only the first rings found.
int PruebaHueco(int sesion, int inicio, int pond, int alt, int contig, int pref, std::int32_t *desplazadas,
                bool basta = false);
// A ring the search could not place keeps the rooms its last candidate test
// chose. When that test was cut short at the first ring in the way, the
// rooms are those of its first members only: CompletaUltimaPrueba runs it
// again whole, on the grids as they still are, so that every member has the
// room a whole test gives it. OlvidaUltimaPrueba before the searches of a
// ring begin.
void OlvidaUltimaPrueba();
void CompletaUltimaPrueba();

// The candidate ring starts of the ring of `sesion` in trial order, into
// `lista` (kCeldasCuadro entries, -1 no candidate).
void OrdenaCandidatos(int sesion, std::int32_t *lista);
// The first day of the candidate order: the day the session's teacher is
// least busy, scanned from a random day.
int DiaMenosOcupado(int sesion);
// Whether member `miembro` fits its day when its ring starts at half-slot
// `mitad` of day `dia`.
int CabeEnDia(int miembro, int dia, int mitad);

// Sets the in-tree flag when `sesion` lies in the ring of a node of the tree
// below `nodos`; EnArbolFlag reads it.
void EnArbol(const NodoBusqueda *nodos, int sesion);
extern bool EnArbolFlag;
// Removes every placed ring of the tree, then puts every displaced ring back
// at its old start with its saved chosen room and pool teacher.
void QuitaArbol(NodoBusqueda *nodos);
void RestauraArbol(NodoBusqueda *nodos);
void DeshazArbol(NodoBusqueda *nodos);
// Flag bit kEnBusqueda on every member of the ring with a subject entry.
void MarcaMovida(int sesion);
void DesmarcaMovida(int sesion);
// The sessions MarcaMovida marked since the list was last emptied: while a
// placing step searches, nothing else sets the bit, so between its attempts
// only these need it cleared.
extern std::vector<std::int32_t> MarcadasMovidas;
