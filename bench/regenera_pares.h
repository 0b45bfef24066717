#pragma once
// The reference of the rebuilding's third stage, for the benchmark and the
// tests that hold the engine's stage to it: the plain walk of every later
// session for every placed one, every pair of their rings member by member,
// and the rooms counted over the whole stack. Slow on a large school; what
// it takes off, and in which order, is what the engine's stage must take
// off. And a timetable put out of step with its data, with every kind of
// conflict the stage resolves.

#include "core/modelo.h"
#include "engine/cuadros.h"
#include "engine/sesiones.h"
#include "platform/aleatorio.h"

#include <algorithm>
#include <vector>

namespace regenera_pares {

inline bool Colocada(const SesionRec &s)
{
    return s.Asig >= 0 && s.Asig < MaxAsig && s.Inicio >= 0;
}

// Members X and Y meet: one start and the same group or teacher, or the same
// room holding more rings at that start than it has places, counting the
// rings of every session up to the later of y and Y.
inline bool Chocan(int X, int Y, int y)
{
    const SesionRec &a = Pila[X], &b = Pila[Y];
    if (!Colocada(a) || !Colocada(b) || a.Inicio != b.Inicio) return false;
    const int g = GrupSesion(a);
    if (g >= 0 && g == GrupSesion(b)) return true;
    const int p = ProfSesion(a);
    if (p >= 0 && p == ProfSesion(b)) return true;
    const int r = AulaSesion(a);
    if (r < 0 || r != AulaSesion(b)) return false;
    const int capacidad = CapacidadAula(ListaAula[r].CUAD, a.Inicio, a.Duracion);
    std::vector<int> anillos;
    for (int z = 0; z <= std::max(y, Y); ++z) {
        const SesionRec &s = Pila[z];
        if (!Colocada(s) || s.Inicio != a.Inicio || AulaSesion(s) != r) continue;
        const int c = MenorDelAnillo(z);
        if (std::find(anillos.begin(), anillos.end(), c) == anillos.end()) anillos.push_back(c);
    }
    const int n = int(anillos.size());
    return n > capacidad || n > kCapasAula;
}

inline void QuitaUno(int x, int X, int y, int Y)
{
    if (Pila[Y].NCon != IdVacio && Pila[X].NCon == IdVacio)
        QuitaSesion(x);
    else
        QuitaSesion(y);
}

inline void TerceraEtapa()
{
    for (int x = 0; x <= UltimaSesion;) {
        if (!Colocada(Pila[x])) {
            ++x;
            continue;
        }
        int w = x;
        bool choque = false;
        for (int y = x + 1; y <= UltimaSesion && !choque; ++y) {
            const SesionRec &sy = Pila[y];
            if (!Colocada(sy)) continue;
            if (sy.Asig == Pila[x].Asig) {
                if (sy.Inicio == Pila[x].Inicio) QuitaSesion(y);
                continue;
            }
            if (EstanConectadas(x, y)) continue;
            RecorreAnillo(x, [&](int X, SesionRec &) {
                RecorreAnillo(y, [&](int Y, SesionRec &) {
                    if (!Chocan(X, Y, y)) return true;
                    choque = true;
                    w = X;
                    QuitaUno(x, X, y, Y);
                    return false;
                });
                return !choque;
            });
        }
        x += choque ? std::max(1, Pila[w].SigConectada - x + 1) : 1;
    }
    for (int x = 0; x <= UltimaSesion; ++x)
        if (Colocada(Pila[x]) && Pila[x].Prof == IdVarios && Pila[x].ProfElegido == IdVacio) QuitaSesion(x);
    for (int x = 0; x <= UltimaSesion; ++x) {
        if (!Colocada(Pila[x])) continue;
        const int gx = GrupSesion(Pila[x]), px = ProfSesion(Pila[x]);
        if (gx < 0 && px < 0) continue;
        for (int y = x + 1; y <= UltimaSesion && Colocada(Pila[x]); ++y) {
            const SesionRec &sy = Pila[y];
            if (!Colocada(sy) || sy.Inicio != Pila[x].Inicio) continue;
            const bool mismo = (gx >= 0 && gx == GrupSesion(sy)) || (px >= 0 && px == ProfSesion(sy));
            if (mismo && !EstanConectadas(x, y)) QuitaUno(x, x, y, y);
        }
    }
}

// Moves the ring of s so that member s starts at `inicio`; false, and nothing
// moved, when a placed member would leave the week.
inline bool MueveAnillo(int s, int inicio)
{
    const int d = inicio - Pila[s].Inicio, celdas = CeldasUsadas();
    bool cabe = true;
    RecorreAnillo(s, [&](int, SesionRec &m) {
        if (Colocada(m)) cabe = m.Inicio + d >= 0 && m.Inicio + d + std::max<int>(m.Duracion, 1) <= celdas;
        return cabe;
    });
    if (!cabe) return false;
    RecorreAnillo(s, [&](int, SesionRec &m) {
        if (Colocada(m)) m.Inicio += d;
        return true;
    });
    return true;
}

// The timetable of the stack put out of step with its data, as edits of the
// data do to a placement carried over, `cambios` times each way, with rings
// taken off besides: another teacher or room for the sessions of an entry,
// a ring moved onto the start of another of its group, a session moved onto
// the start of one of its entry, and pool sessions left without their pool
// teacher. The grids are left as they were. Each seed gives one timetable.
inline void FuerzaConflictos(std::uint64_t semilla, int cambios)
{
    plat::GeneradorAleatorio azar(semilla);
    const int n = UltimaSesion + 1;
    if (n <= 0) return;
    auto colocadaAlAzar = [&]() {
        for (int intento = 0; intento < 100; ++intento) {
            const int s = azar.Entero(n);
            if (Colocada(Pila[s])) return s;
        }
        return -1;
    };
    // Another placed session of the same group, or of the same entry.
    auto otra = [&](int s, bool entrada) {
        for (int intento = 0; intento < 400; ++intento) {
            const int t = azar.Entero(n);
            if (t == s || !Colocada(Pila[t]) || EstanConectadas(s, t)) continue;
            if (entrada ? Pila[t].Asig == Pila[s].Asig : GrupSesion(Pila[t]) == GrupSesion(Pila[s])) return t;
        }
        return -1;
    };
    for (int k = 0; k < cambios; ++k) {
        // Another teacher, or another room, for every session of an entry.
        const int s = colocadaAlAzar(), d = colocadaAlAzar();
        if (s >= 0 && d >= 0) {
            const bool profesor = k % 2 == 0;
            const int otro = profesor ? ProfSesion(Pila[d]) : AulaSesion(Pila[d]);
            for (int i = 0; i < n && otro >= 0; ++i)
                if (Pila[i].Asig == Pila[s].Asig) (profesor ? Pila[i].ProfReasig : Pila[i].AulaReasig) = otro;
        }
        if (const int s = colocadaAlAzar(); s >= 0)
            if (const int t = otra(s, false); t >= 0) MueveAnillo(s, Pila[t].Inicio);
        if (const int s = colocadaAlAzar(); s >= 0)
            if (const int t = otra(s, true); t >= 0) MueveAnillo(s, Pila[t].Inicio);
        if (const int s = colocadaAlAzar(); s >= 0) QuitaSesion(s);
        for (int intento = 0; intento < 100; ++intento)
            if (SesionRec &s = Pila[azar.Entero(n)]; Colocada(s) && s.Prof == IdVarios) {
                s.ProfElegido = IdVacio;
                break;
            }
    }
}

} // namespace regenera_pares
