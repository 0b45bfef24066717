#pragma once
// Placing one ring of the session stack: the conditions relaxed step by step
// around the displacement search (simple generation), or complete
// alternatives collected and the best applied (advanced generation); rings
// whose teacher comes from a pool placed as a group under one teacher
// choice; the failure banner.

#include <QString>

// Places the ring of stack index i (origin -1), or in the moving modes
// places it anew away from its former ring start `origen`. 1 placed (or the
// search left the memory mark in IndicePila); 0 not placed, with EstadoGen
// then 1. A teacher-pool group may move IndicePila.
int ColocaSesion(int i, int origen);
// Coloca or ColocaAvanzada, by the advanced setting.
int ColocaAnillo(int i, int origen);
int Coloca(int i, int origen);
int ColocaAvanzada(int i, int origen);
// The proposals sorted by total score, lowest first.
int ComparaPropuestas(int a, int b);
void IntercambiaPropuestas(int a, int b);
// The failure banner of the session at index i, the failure sound and the
// pause; nothing for i below 0.
void MuestraFallo(int i);
// The banner's words for the session at i that could not be placed (or, in
// the moving modes, moved), with its label.
QString TextoFallo(int i);
// The index just below the ring that holds i (-1 at the bottom; i itself
// below 0).
int SaltaConectadas(int i);
// The index just above the ring that holds i (i itself below 0).
int SaltaArriba(int i);
// For tests: called before every search of Coloca with its levels, the
// minimum-sessions level and the depth.
extern void (*TrazaColoca)(int pond, int alt, int contig, int pref, int minimo, int profundidad);
// For tests: called after every replay of a proposal with its number and
// whether it placed every ring (1) or put everything back (0).
extern void (*TrazaReplay)(int propuesta, int hecho);
// The places of a teacher-pool group: rings placed under one teacher choice.
inline constexpr int kMaxGrupoPool = 20;
