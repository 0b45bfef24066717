/*
 * Incoherencias first walks the stack sessions from 0 to UltimaSesion that have a subject and a
 * start. It notes, per kind of resource, resource and cell, which sessions cover that cell, and
 * reports any grid cell that names neither the session nor one connected to it. It then reports
 * groups and teachers holding two unconnected sessions in one cell, and rooms whose distinct rings
 * in a cell exceed CapacidadAula. Finally it scans every grid cell for a value that no placed
 * session covers. Reading only globals, it can be called at any point to check that placement and
 * removal kept the grids in step.
 */
#pragma once
// Whether the occupancy grids and the starts of the stack tell the same
// story: every placed session holds its cells, no cell holds a session that
// is not there, and no group, teacher or room is booked twice at once.

#include "engine/cuadros.h"
#include "engine/sesiones.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The first disagreements found, one per line; empty when there are none.
inline std::string Incoherencias(int maximo = 10)
{
    std::string t;
    int n = 0;
    auto anota = [&](const std::string &linea) {
        // n counts every disagreement, but only the first maximo are written to the text.
        if (n++ < maximo) t += linea + "\n";
    };
    const int dia = CeldasDia();
    // With no cells per day nothing can be checked, and the division by dia in cubre would fail.
    if (dia == 0) return t;
    auto tieneAsig = [](const SesionRec &s) { return s.Asig >= 0 && s.Asig < MaxAsig; };
    auto cubre = [&](int s, int c) {
        const SesionRec &x = Pila[s];
        if (!tieneAsig(x) || x.Inicio < 0 || c < x.Inicio || c >= x.Inicio + x.Duracion) return false;
        // A covered cell must not lie on a day after the day of the session's ring start, with a
        // negative ring start taken as 0. With 12 cells a day and a ring start of 14 (day 1),
        // cells 12 to 23 count, but cell 24 does not.
        return c / dia <= std::max(InicioAnillo(x), 0) / dia;
    };
    // A cell is the session's own when it holds the session or any session connected to it.
    auto suyo = [](int s, int v) { return v == s || EstanConectadas(s, v) == 1; };
    // (kind, resource, cell) -> the sessions there
    std::map<std::pair<int, std::pair<int, int>>, std::vector<int>> en;
    for (int s = 0; s <= UltimaSesion; ++s) {
        const SesionRec &x = Pila[s];
        if (!tieneAsig(x) || x.Inicio < 0) continue;
        for (int c = x.Inicio; c < x.Inicio + x.Duracion; ++c) {
            if (!cubre(s, c)) continue;
            const int g = GrupSesion(x), p = ProfSesion(x), a = AulaSesion(x);
            if (g >= 0) {
                en[{0, {g, c}}].push_back(s);
                if (!suyo(s, OcupGrup(g)[c]))
                    anota("group " + std::to_string(g) + " cell " + std::to_string(c) + " lacks " +
                          std::to_string(s));
            }
            if (p >= 0) {
                en[{1, {p, c}}].push_back(s);
                if (!suyo(s, OcupProf(p)[c]))
                    anota("teacher " + std::to_string(p) + " cell " + std::to_string(c) + " lacks " +
                          std::to_string(s));
            }
            if (a >= 0) {
                en[{2, {a, c}}].push_back(s);
                bool hay = false;
                // Rooms have kCapasAula layers of kCeldasCuadro cells each, and the session may
                // sit in any of them.
                for (int k = 0; k < kCapasAula && !hay; ++k)
                    hay = suyo(s, OcupAula(a)[k * kCeldasCuadro + c]);
                if (!hay)
                    anota("room " + std::to_string(a) + " cell " + std::to_string(c) + " lacks " +
                          std::to_string(s));
            }
        }
    }
    for (const auto &[clave, sesiones] : en) {
        const int tipo = clave.first;
        if (tipo == 2) {
            const int a = clave.second.first, c = clave.second.second;
            // Members of one ring share their room's layer (one class of
            // several groups).
            int anillos = 0;
            // A session adds a ring only when no earlier session in the list belongs with it. For
            // sessions 3, 4 and 7 where 3 and 4 are connected, the count is 2.
            for (std::size_t i = 0; i < sesiones.size(); ++i) {
                bool visto = false;
                for (std::size_t j = 0; j < i && !visto; ++j)
                    visto = suyo(sesiones[j], sesiones[i]);
                anillos += visto ? 0 : 1;
            }
            if (anillos > CapacidadAula(ListaAula[a].CUAD, c, 1))
                anota("room " + std::to_string(a) + " cell " + std::to_string(c) + " overbooked");
            continue;
        }
        // Every session is compared with the first one in the cell; any unconnected one is a
        // double booking.
        for (std::size_t i = 1; i < sesiones.size(); ++i)
            if (!suyo(sesiones[0], sesiones[i]))
                anota(std::string(tipo == 0 ? "group " : "teacher ") + std::to_string(clave.second.first) +
                      " cell " + std::to_string(clave.second.second) +
                      " double: " + std::to_string(sesiones[0]) + " and " + std::to_string(sesiones[i]));
    }
    // Cells that hold a session that is not there.
    const int usadas = CeldasUsadas();
    // -1 marks an empty cell. Any other value must be a stack index up to UltimaSesion that covers
    // that very cell. Only the first CeldasUsadas cells of each layer are checked.
    auto vacias = [&](const char *tipo, int r, const std::int32_t *o, int capas) {
        for (int k = 0; k < capas; ++k)
            for (int c = 0; c < usadas; ++c) {
                const int v = o[k * kCeldasCuadro + c];
                if (v != -1 && !(v >= 0 && v <= UltimaSesion && cubre(v, c)))
                    anota(std::string(tipo) + " " + std::to_string(r) + " cell " + std::to_string(c) +
                          " holds " + std::to_string(v));
            }
    };
    // Loops stop at the smaller of the count and the array size, and entries whose ID is IdVarios
    // or above are skipped.
    for (int g = 0; g < std::min(NGrup, MaxGrup); ++g)
        if (ListaGrup[g].ID < IdVarios) vacias("group", g, OcupGrup(g), 1);
    for (int p = 0; p < std::min(NProf, MaxProf); ++p)
        if (ListaProf[p].ID < IdVarios) vacias("teacher", p, OcupProf(p), 1);
    for (int a = 0; a < std::min(NAula, MaxAula); ++a)
        if (ListaAula[a].ID < IdVarios) vacias("room", a, OcupAula(a), kCapasAula);
    return t;
}
