#include "engine/edicion.h"

#include "core/modelo.h"

#include <algorithm>

std::int32_t SesionMovida = -1;

namespace {

// Whether a resource of id `id` has a session at `celda`. Ids that name no
// record of the array (IdVarios, or beyond its capacity) have no grid.
bool Ocupada(std::int32_t *(*grid)(int), std::int32_t id, int celda)
{
    const std::int32_t *o = id >= 0 && id <= IdVarios ? grid(id) : nullptr;
    return o && o[celda] != -1;
}

} // namespace

void LimpiaTextosLibres()
{
    const int usadas = std::clamp(NDias * NHoras * 2, 0, kCeldasCuadro);
    for (int i = 0; i < MaxTextosLibres; ++i) {
        TextoLibreRec *t = RegTextoLibre(i);
        if (!t || t->Celda == -1) continue;
        const int celda = t->Celda;
        const bool borra = celda < -1 || celda >= usadas || Ocupada(OcupProf, t->Prof, celda) ||
                           Ocupada(OcupGrup, t->Grup, celda) || Ocupada(OcupAula, t->Aula, celda);
        if (borra) {
            VaciaTextoLibre(*t);
            SolucionModificada = 1;
        }
    }
}
