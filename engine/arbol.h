#pragma once
// The tree of the displacement search: a node per ring the search placed or
// moved away, in arrays of exactly ten; the rings a placement displaced hang
// below its node as a child array.

#include <cstdint>

struct NodoBusqueda
{
    std::int32_t Sesion;       // the ring's first member; -1 empty node
    std::int32_t InicioViejo;  // ring start before this search removed it; -1 none
    std::int32_t InicioNuevo;  // ring start this search placed it at; -1 not placed
    NodoBusqueda *Hijos;       // the array of the rings its placement displaced
    NodoBusqueda *Padre;       // the array that holds this node; none in the root
};
inline constexpr int kNodosArbol = 10;

// Appends the tree's moves to the working move list, node by node, each
// node before its children. 1 when every move fitted; 0 when the list
// filled first (the moves that fitted stay).
int ArbolAMovimientos(const NodoBusqueda *nodos);
