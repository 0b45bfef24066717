// The preparation of a run on the three school profiles: the time of the
// difficulty order (Numerar) and of the session stack (Apila), best of a few
// rounds, with the size of the stack built. Then what the search asks for
// every candidate slot, on the complete timetable of the profile: each ring
// taken out in turn and tested at every start of the week (slot test,
// alternation and the four condition tests, as the candidate test runs them).
#include "bench/escuela/escuela.h"
#include "core/modelo.h"
#include "engine/ajustesgen.h"
#include "engine/condiciones.h"
#include "engine/cuadros.h"
#include "engine/evaluacion.h"
#include "engine/hueco.h"
#include "engine/numerar.h"
#include "engine/sesiones.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Every ring of the timetable out and tested at every start; the number of
// (member, start) tests made.
long PruebaCandidatos()
{
    std::int32_t lista[kMaxDesplazadas];
    long pruebas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
        if (PrimeraDeAnillo(s) != s || Pila[s].Inicio < 0) continue;
        const int inicio = InicioAnillo(Pila[s]);
        QuitaSesion(s);
        for (int c = 0; c < CeldasUsadas(); c += UnidadHora()) {
            std::fill(std::begin(lista), std::end(lista), -1);
            RecorreAnillo(s, [&](int, SesionRec &m) {
                if (m.Asig < 0 || m.Asig >= MaxAsig) return true;
                ++pruebas;
                if (ValoraAlternancia(m, c, 2) < 2) return false;
                const int r = ConflictosHueco(m, c, lista, 1);
                if (r == kRechazoIgual || r >= 10) return false;
                return CumplePonderacion(m, c, 1) && CumpleContiguidad(m, c, 1) && CumplePreferencias(m, c, 1) &&
                       CumpleMinimoSesiones(-1, &m, c, 1);
            });
            RecorreAnillo(s, [](int, SesionRec &m) {
                if (m.Aula == IdVarios) m.AulaElegida = IdVacio;
                return true;
            });
        }
        PonSesion(s, inicio);
    }
    return pruebas;
}

} // namespace

int main()
{
    if (!ReservaMemoria()) return 1;
    for (const auto &p : escuela::kPerfiles) {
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
    for (const auto &p : escuela::kPerfiles) {
        escuela::GeneraEscuela(p.perfil, 1);
        SolucionDesdeCero = 0;
        if (!Numerar()) return 1;
        ReservaTablasPreparacion();
        MinSesProf = 1;
        NivelContigMax = 1;
        ColocaPonderAlta = 'A';
        auto t0 = std::chrono::steady_clock::now();
        const long pruebas = PruebaCandidatos();
        const double ms = Ms(std::chrono::steady_clock::now() - t0);
        std::printf("%-6s candidate tests on the complete timetable: %ld member tests in %.1f ms, %.0f ns each\n",
                    p.nombre, pruebas, ms, ms * 1e6 / double(std::max(pruebas, 1L)));
    }
    LiberaMemoria();
    return 0;
}
