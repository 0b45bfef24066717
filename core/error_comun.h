#pragma once
// What the checks of the data validation share: the frame every check runs
// in, the line maps, and small helpers over the fixed-width texts of the
// records. Private to the validation's own files.

#include "core/error.h"
#include "core/textos.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace plat {
class Tabla;
}

namespace validacion {

// A text field of a record as a string, whatever a damaged record holds.
inline std::string Campo(const char *campo, std::size_t ancho)
{
    return std::string(campo, strnlen(campo, ancho));
}
template <std::size_t N> std::string Campo(const char (&campo)[N])
{
    return Campo(campo, N);
}
template <std::size_t N> bool Vacio(const char (&campo)[N])
{
    return campo[0] == '\0';
}
template <std::size_t N> bool Contiene(const char (&campo)[N], char c)
{
    return std::memchr(campo, c, strnlen(campo, N)) != nullptr;
}

// Removes the blanks at the end of a field, in place; a field without its
// terminator keeps its last byte as one.
void RecortaFinal(char *campo, std::size_t ancho);
template <std::size_t N> void RecortaFinal(char (&campo)[N])
{
    RecortaFinal(campo, N);
}

// Rows with a line written since the program started; the difference over a
// call tells whether it wrote an error.
int FilasConLinea();

// The frame of every check: the data module's Comprobando for its length,
// and the errors table's controls disabled while its rows are written.
class Marco
{
public:
    Marco();
    ~Marco();
    Marco(const Marco &) = delete;
    Marco &operator=(const Marco &) = delete;

private:
    int comprobandoAntes_ = 0;
    bool errores_ = false;
};

// Rebuilds a line map from a table of the data module in the order its grid
// shows it (a closed table, or none, has no rows), then gives the slots in use that
// have no row the positions after the last row. `usado` tells a slot in use.
template <class Usado>
void ReconstruyeMapa(plat::Tabla *t, std::vector<std::int32_t> &mapa, int capacidad, int cuenta, Usado usado);
// The ID of every row of the table in the order its grid shows them; none
// for a closed table or none.
std::vector<int> IdsEnOrden(plat::Tabla *t);

template <class Usado>
void ReconstruyeMapa(plat::Tabla *t, std::vector<std::int32_t> &mapa, int capacidad, int cuenta, Usado usado)
{
    mapa.assign(std::size_t(capacidad > 0 ? capacidad : 0), 0);
    int k = 0;
    for (int id : IdsEnOrden(t))
        if (id >= 0 && id < capacidad) mapa[std::size_t(id)] = ++k;
    const int n = cuenta < capacidad ? cuenta : capacidad;
    for (int s = 0; s < n; ++s)
        if (usado(s) && mapa[std::size_t(s)] == 0) mapa[std::size_t(s)] = ++k;
}

// Orders a cursor by the sort field of the subject-entries grid (OrdenAsig):
// its tag, or the field itself.
void OrdenaPorOrdenAsig(plat::Tabla &t);
// Posts the row a cursor is editing; one inserted and never typed into
// (only its defaults) is dropped, as moving off it drops it.
void PostaPendiente(plat::Tabla &t);

// The line of a slot from its map entry (entry - 1).
inline int LineaDe(const std::vector<std::int32_t> &mapa, int slot)
{
    return slot >= 0 && std::size_t(slot) < mapa.size() ? mapa[std::size_t(slot)] - 1 : -1;
}

} // namespace validacion
