#include "engine/comprobacion.h"

#include "core/modelo.h"
#include "core/principal.h"
#include "engine/claves.h"
#include "engine/cuadros.h"
#include "engine/numerar.h"

#include <algorithm>
#include <cstring>

namespace {

// The loads of every group, teacher and room, the available slots of every
// subject entry and the size of every connection, into the tables Numerar
// made; a table that does not exist is left alone. Runs while the names are
// resolved, so that the grids read each connection's entry list.
void Mide()
{
    if (CargaGrupos)
        for (int g = 0; g < std::min(NGrup, MaxGrup); ++g)
            if (ListaGrup[g].ID < IdVacio) CargaGrupos[g] = CargaHoraria(1, g);
    if (CargaProfes)
        for (int p = 0; p < std::min(NProf, MaxProf); ++p)
            if (ListaProf[p].ID < IdVacio) CargaProfes[p] = CargaHoraria(2, p);
    if (CargaAulas)
        for (int a = 0; a < std::min(NAula, MaxAula); ++a)
            if (ListaAula[a].ID < IdVacio) CargaAulas[a] = CargaHoraria(3, a);
    if (OrdenDificultad)
        for (int i = 0; i < std::min(NAsig, MaxAsig); ++i) {
            OrdenDificultad[i].Asig = i;
            if (ListaAsig[i].ID >= IdVacio) continue;
            char cuadro[kCeldasCuadro];
            std::memset(cuadro, '.', sizeof cuadro);
            ComponeCuad(i, cuadro, kModoRestricciones);
            OrdenDificultad[i].Disponibles = CuentaDisponibles(cuadro, nullptr);
        }
    if (PesoConex)
        for (int k = 1; k < kMaxConex; ++k)
            PesoConex[k] = float(NumAsigConex(k));
}

} // namespace

// First cut: the errors table emptied, the names resolved and the
// measurements taken; the data validation and the warnings follow.
int CompruebaGeneracion()
{
    VaciaErrores();
    if (NNomAsg < 1 || NAsig < 1) return 0;
    ClavesPendientes = 1;
    if (!AsignaClav()) return 0;
    ClavesPendientes = 0;
    Mide();
    ClavesPendientes = 1;
    return HayErrores ? 0 : 1;
}
