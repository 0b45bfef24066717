/*
 * Flattens the displacement-search tree into the working move list, depth first, and reports
 * whether every move fitted.
 */
#include "engine/arbol.h"

#include "engine/propuestas.h"

int ArbolAMovimientos(const NodoBusqueda *nodos)
{
    if (!nodos) return 1;
    int completo = 1;
    for (int i = 0; i < kNodosArbol; ++i) {
        const NodoBusqueda &n = nodos[i];
        if (n.Sesion == -1) continue;
        // A failed append does not stop the walk; later nodes are still tried.
        if (!AnadeMovimiento(n.Sesion, n.InicioNuevo, n.InicioViejo)) completo = 0;
        if (!ArbolAMovimientos(n.Hijos)) completo = 0;
    }
    return completo;
}
