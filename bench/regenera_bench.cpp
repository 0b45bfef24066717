// The rebuilding of the session stack with the placement carried over
// (the automatic reorganisation a solution window runs when it is first
// entered), on the school profiles named (default: dense):
//     regenera_bench [small|school|large|dense ...]
// For each: the whole rebuilding of a timetable with a tenth of its rings
// taken off and its data unchanged, which must keep the stack as it stood;
// then the third stage (the conflicts between rings) against its reference,
// the walk of every pair of sessions, on the same timetables: as carried
// over unchanged, and put out of step with the data. Both must take off the
// same sessions in the same order; the times and their ratio are printed.
// Exit 1 when a result differs.
#include "bench/escuela/escuela.h"
#include "bench/regenera_pares.h"
#include "core/modelo.h"
#include "engine/edicion.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <QString>
#include <vector>

namespace {

double Segundos(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

struct Resultado
{
    std::vector<SesionRec> pila;
    std::vector<std::int32_t> quitadas;
    double segundos = 0;
};

bool operator==(const Resultado &a, const Resultado &b)
{
    return a.quitadas == b.quitadas && a.pila.size() == b.pila.size() &&
           std::memcmp(a.pila.data(), b.pila.data(), a.pila.size() * sizeof(SesionRec)) == 0;
}

// The profile's school, its timetable put out of step `cambios` times each
// way (none: as carried over unchanged).
void Prepara(escuela::Perfil perfil, int cambios)
{
    escuela::GeneraEscuela(perfil, 1);
    if (cambios > 0) regenera_pares::FuerzaConflictos(7, cambios);
}

template <class F> Resultado Corre(escuela::Perfil perfil, int cambios, F etapa)
{
    Prepara(perfil, cambios);
    RegistraCambios(true);
    const auto t0 = std::chrono::steady_clock::now();
    etapa();
    Resultado r;
    r.segundos = Segundos(std::chrono::steady_clock::now() - t0);
    r.quitadas = CambiosRegistrados().Sesiones;
    RegistraCambios(false);
    r.pila.assign(Pila, Pila + UltimaSesion + 1);
    return r;
}

int Quitadas(const Resultado &r)
{
    int n = 0;
    for (const SesionRec &s : r.pila)
        n += s.Asig >= 0 && s.Asig < MaxAsig && s.Inicio < 0;
    return n;
}

// The whole rebuilding asked to keep a stack in step with its data: the
// time, and whether the stack came out as it stood.
bool Reorganiza(escuela::Perfil perfil, const char *nombre)
{
    escuela::GeneraEscuela(perfil, 1);
    // The stack as the program keeps it: built in its order of difficulty.
    if (Regenera() != 1) return false;
    for (int s = 0; s <= UltimaSesion; s += 10)
        if (Pila[s].Inicio >= 0) QuitaAnillo(s);
    const std::vector<SesionRec> antes(Pila, Pila + UltimaSesion + 1);
    Regenerado = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int r = Regenera(true);
    const double s = Segundos(std::chrono::steady_clock::now() - t0);
    const bool igual = r == 1 && UltimaSesion + 1 == int(antes.size()) &&
                       std::memcmp(Pila, antes.data(), antes.size() * sizeof(SesionRec)) == 0;
    std::printf("%-6s %d sessions: reorganisation of a timetable only looked at %.3f s, stack %s\n", nombre,
                UltimaSesion + 1, s, igual ? "kept as it stood" : "CHANGED");
    return igual;
}

} // namespace

int main(int argc, char **argv)
{
    if (!ReservaMemoria()) return 1;
    std::vector<escuela::NombrePerfil> perfiles;
    for (int i = 1; i < argc; ++i) {
        escuela::Perfil p;
        if (!escuela::PerfilDeNombre(QString::fromLocal8Bit(argv[i]), p)) {
            std::fprintf(stderr, "usage: regenera_bench [small|school|large|dense ...]\n");
            return 2;
        }
        perfiles.push_back({argv[i], p});
    }
    if (perfiles.empty()) perfiles.push_back({"dense", escuela::Perfil::Densa});
    bool bien = true;
    for (const escuela::NombrePerfil &p : perfiles) {
        bien = Reorganiza(p.perfil, p.nombre) && bien;
        for (int cambios : {0, 40}) {
            const Resultado pares = Corre(p.perfil, cambios, [] { regenera_pares::TerceraEtapa(); });
            const Resultado nueva = Corre(p.perfil, cambios, [] { QuitaConflictosRegen(); });
            const bool igual = pares == nueva;
            bien = bien && igual;
            std::printf("%-6s %s: third stage, every pair %.3f s, grouped by start %.3f s, ratio %.0f; "
                        "%d sessions unplaced after it, stacks %s\n",
                        p.nombre, cambios ? "out of step with its data" : "as carried over unchanged",
                        pares.segundos, nueva.segundos, pares.segundos / std::max(nueva.segundos, 1e-9),
                        Quitadas(nueva), igual ? "identical" : "DIFFER");
        }
    }
    return bien ? 0 : 1;
}
