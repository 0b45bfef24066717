/*
 * AvisaCambio hands each notice to the one installed follower, or drops it when none is.
 */
#include "core/cambios.h"

namespace {
void (*seguidorCambios)(Cambio) = nullptr;
} // namespace

void AvisaCambio(Cambio cambio)
{
    if (seguidorCambios) seguidorCambios(cambio);
}

void PonSeguidorCambios(void (*seguidor)(Cambio))
{
    seguidorCambios = seguidor;
}
