#include "engine/propuestas.h"

PropuestaRec Propuestas[kPropuestas];
std::int32_t NPropuestas = 0;

void LimpiaPropuestas(int modo)
{
    for (int p = modo == 1 ? kPropuestaTrabajo : 0; p <= kPropuestaTrabajo; ++p) {
        PropuestaRec &r = Propuestas[p];
        for (MovimientoRec &m : r.Movimientos)
            m = {-1, -1, -1};
        r.NMovimientos = 0;
        r.Huecos = r.NoDeseadas = r.Prohibidas = r.Codigos = 0.0f;
        r.Minimo = r.Ponderacion = r.Alternancia = r.Total = 0.0f;
    }
    NPropuestas = 0;
}

int AnadeMovimiento(std::int32_t cabeza, std::int32_t destino, std::int32_t origen)
{
    if (NMovimientos < 0 || NMovimientos >= kMaxMovimientos) return 0;
    Movimientos[NMovimientos++] = {cabeza, destino, origen};
    return 1;
}
