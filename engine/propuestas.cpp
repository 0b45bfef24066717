/*
 * Keeps the proposal store and its working move list, which is record 200. LimpiaPropuestas resets
 * records, AnadeMovimiento appends to the working list, and AnotaElecciones walks the rings a
 * proposal's moves name to store each member's room and pool teacher beside that proposal.
 */
#include "engine/propuestas.h"

#include "engine/sesiones.h"

#include <algorithm>

PropuestaRec Propuestas[kPropuestas];
std::int32_t NPropuestas = 0;
std::vector<EleccionMiembro> EleccionesPropuesta[kPropuestas];

void LimpiaPropuestas(int modo)
{
    // With modo 1 only record 200 is cleared; otherwise 0 to 200. The current solution's score
    // (201) is never touched.
    for (int p = modo == 1 ? kPropuestaTrabajo : 0; p <= kPropuestaTrabajo; ++p) {
        PropuestaRec &r = Propuestas[p];
        for (MovimientoRec &m : r.Movimientos)
            m = {-1, -1, -1};
        r.NMovimientos = 0;
        r.Huecos = r.NoDeseadas = r.Prohibidas = r.Codigos = 0.0f;
        r.Minimo = r.Ponderacion = r.Alternancia = r.Total = 0.0f;
        EleccionesPropuesta[p].clear();
    }
    NPropuestas = 0;
}

int AnadeMovimiento(std::int32_t cabeza, std::int32_t destino, std::int32_t origen)
{
    // A count of 200 returns 0 and leaves the list unchanged.
    if (NMovimientos < 0 || NMovimientos >= kMaxMovimientos) return 0;
    Movimientos[NMovimientos++] = {cabeza, destino, origen};
    return 1;
}

void AnotaElecciones(int p)
{
    if (p < 0 || p >= kPropuestas) return;
    std::vector<EleccionMiembro> &e = EleccionesPropuesta[p];
    e.clear();
    const PropuestaRec &pr = Propuestas[p];
    // A stored count outside 0..200 cannot index past the array.
    const int n = std::clamp(pr.NMovimientos, 0, kMaxMovimientos);
    for (int i = 0; i < n; ++i) {
        const MovimientoRec &mv = pr.Movimientos[i];
        // Skips list ends (-1), free-text removals and moves without a destination.
        if (mv.Cabeza < 0 || mv.Cabeza == kMovTexto || mv.Destino < 0) continue;
        RecorreAnillo(mv.Cabeza, [&](int k, SesionRec &m) {
            // Only members with a valid subject entry are recorded.
            if (m.Asig >= 0 && m.Asig < MaxAsig) e.push_back({k, m.AulaElegida, m.ProfElegido});
            return true;
        });
    }
}
