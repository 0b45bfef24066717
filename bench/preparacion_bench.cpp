// The preparation of a run on the three school profiles: the time of the
// difficulty order (Numerar) and of the session stack (Apila), best of a few
// rounds, with the size of the stack built.
#include "bench/escuela/escuela.h"
#include "core/modelo.h"
#include "engine/numerar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main()
{
    if (!ReservaMemoria()) return 1;
    const struct
    {
        const char *nombre;
        escuela::Perfil perfil;
    } perfiles[] = {{"small", escuela::Perfil::Pequeno},
                    {"school", escuela::Perfil::Escuela},
                    {"large", escuela::Perfil::Grande}};
    for (const auto &p : perfiles) {
        const escuela::Resumen r = escuela::GeneraEscuela(p.perfil, 1);
        SolucionDesdeCero = 0;
        double numerar = 1e30, apila = 1e30;
        for (int vuelta = 0; vuelta < 5; ++vuelta) {
            auto t0 = std::chrono::steady_clock::now();
            if (!Numerar()) return 1;
            auto t1 = std::chrono::steady_clock::now();
            if (!Apila()) return 1;
            auto t2 = std::chrono::steady_clock::now();
            numerar = std::min(numerar, Ms(t1 - t0));
            apila = std::min(apila, Ms(t2 - t1));
        }
        std::printf("%-6s groups %d teachers %d rooms %d entries %d: stack of %d records, Numerar %.1f ms, "
                    "Apila %.1f ms, together %.1f ms\n",
                    p.nombre, r.grupos, r.profesores, r.aulas, r.entradas, UltimaSesion + 1, numerar, apila,
                    numerar + apila);
    }
    LiberaMemoria();
    return 0;
}
