#pragma once
// Moves of whole rings and the proposal store: the working move list that the
// search and manual editing fill, the proposals of an advanced placement and
// the evaluation of the current solution.

#include <cstdint>
#include <vector>

// A move of a ring: its head member, where it goes and where it was (ring
// start slots; -1 none). A head of kMovTexto removes a free text (origin: its
// slot); a head of -1 ends a list.
struct MovimientoRec
{
    std::int32_t Cabeza;
    std::int32_t Destino;
    std::int32_t Origen;
};
inline constexpr std::int32_t kMovTexto = 20000;
inline constexpr int kMaxMovimientos = 200;

struct PropuestaRec
{
    MovimientoRec Movimientos[kMaxMovimientos];
    std::int32_t NMovimientos;
    // The evaluation, in the order it is stored and compared.
    float Huecos, NoDeseadas, Prohibidas, Codigos, Minimo, Ponderacion, Alternancia, Total;
};
static_assert(sizeof(MovimientoRec) == 12 && sizeof(PropuestaRec) == 2436);

// 0 to 199 the stored proposals, 200 the working one, 201 the current solution.
inline constexpr int kPropuestas = 202;
inline constexpr int kPropuestaTrabajo = 200;
inline constexpr int kPropuestaActual = 201;
extern PropuestaRec Propuestas[kPropuestas];
extern std::int32_t NPropuestas;
// The score of the current solution that every Valora writes.
inline PropuestaRec &Valoracion = Propuestas[kPropuestaActual];
// The working move list, which the search and manual editing fill.
inline MovimientoRec (&Movimientos)[kMaxMovimientos] = Propuestas[kPropuestaTrabajo].Movimientos;
inline std::int32_t &NMovimientos = Propuestas[kPropuestaTrabajo].NMovimientos;

// What a replay must give the members of the rings a proposal places: the
// room and the pool teacher each member had when the proposal was scored.
// Later candidates of the same search choose rooms afresh, so without them a
// replay could place a ring in another room than the one scored, or not at all.
struct EleccionMiembro
{
    std::int32_t Sesion;
    std::int32_t AulaElegida;
    std::int32_t ProfElegido;
};
// Beside each record of Propuestas; kept in step by LimpiaPropuestas,
// EvaluaPropuesta and IntercambiaPropuestas.
extern std::vector<EleccionMiembro> EleccionesPropuesta[kPropuestas];
// Records in EleccionesPropuesta[p] the chosen rooms and pool teachers of
// every member of the rings that proposal p places.
void AnotaElecciones(int p);

// Empties the working proposal (modo 1) or every proposal and the working
// one (any other modo): moves (-1, -1, -1), count 0, evaluation 0. Then no
// proposal is stored (NPropuestas 0).
void LimpiaPropuestas(int modo);
// Appends a move to the working list: 1, or 0 when the list is full.
int AnadeMovimiento(std::int32_t cabeza, std::int32_t destino, std::int32_t origen);
