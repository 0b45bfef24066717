#include "engine/comprobacion.h"

#include "core/modelo.h"
#include "core/principal.h"
#include "engine/claves.h"

// First cut: the errors table emptied and the names resolved; the data
// validation, the loads and the warnings follow.
int CompruebaGeneracion()
{
    VaciaErrores();
    if (NNomAsg < 1 || NAsig < 1) return 0;
    ClavesPendientes = 1;
    if (!AsignaClav()) return 0;
    ClavesPendientes = 1;
    return HayErrores ? 0 : 1;
}
