#pragma once
// Moves by hand that a generated school offers, found in its timetable as
// it stands: a session to move, where it goes and what stands there, so
// that the move displaces a ring and the changes viewer has something to
// show. For the engine's tests of the move and for the walks of the
// solution windows.

#include "engine/colocar.h"
#include "engine/cuadros.h"
#include "engine/sesiones.h"

namespace movimientos {

// A placed session of one hour with no ring but itself, of its own group,
// teacher and room (none of them reassigned), neither fixed nor marked.
inline bool Sola(int i)
{
    const SesionRec &x = Pila[i];
    return TieneAsig(x) && x.SigConectada == i && x.NCon == IdVacio && x.NConFlex == IdVacio &&
           x.Grup < IdVarios && x.Prof < IdVarios && x.Aula < IdVarios && x.GrupReasig >= IdVarios &&
           x.ProfReasig >= IdVarios && x.AulaReasig >= IdVarios && x.NPartes == 1 && x.Inicio >= 0 &&
           x.Flags == 0;
}

// Whether grid o is free over [c, c + n) or held there by ring r.
inline bool LibreOEn(const std::int32_t *o, int c, int n, int r)
{
    for (int k = c; o && k < c + n; ++k)
        if (o[k] != -1 && !EstanConectadas(r, o[k])) return false;
    return true;
}

// A lone session (`sesion`) and the start (`destino`) of a placed ring of a
// connection with three members or more (`anillo`) that has a member of the
// session's group (`grupo`) there, on another day; the session's teacher
// and room are free there or held by that ring. Moving the session there
// displaces the ring, which the move lists by a member the walk of the
// stack does not land on.
struct SobreConexion
{
    int sesion = -1, anillo = -1, destino = -1, grupo = -1;
};

inline SobreConexion BuscaSobreConexion()
{
    SobreConexion r;
    const int dia = CeldasDia();
    for (int a = UltimaSesion; a >= 0 && r.sesion < 0; a = SaltaConectadas(a)) {
        const SesionRec &x = Pila[a];
        int miembros = 0;
        RecorreAnillo(a, [&](int, SesionRec &m) {
            miembros += TieneAsig(m) && m.Inicio >= 0;
            return true;
        });
        if (!TieneAsig(x) || x.NCon == IdVacio || x.Inicio < 0 || miembros < 3 || x.Flags != 0) continue;
        const int c = InicioAnillo(x);
        RecorreAnillo(a, [&](int, SesionRec &m) {
            if (!TieneAsig(m) || m.Inicio != c || m.Grup >= IdVarios) return true;
            for (int i = 0; i <= UltimaSesion; ++i) {
                const SesionRec &y = Pila[i];
                if (!Sola(i) || y.Grup != m.Grup || y.Inicio / dia == c / dia || y.Duracion != m.Duracion ||
                    !LibreOEn(OcupProf(y.Prof), c, y.Duracion, a) ||
                    !LibreOEn(OcupAula(y.Aula), c, y.Duracion, a))
                    continue;
                r = {i, a, c, m.Grup};
                return false;
            }
            return true;
        });
    }
    return r;
}

// Two lone sessions of one group on two days, `x` at its start and `y` at
// its own, where x's teacher is busy at y's start with a session of another
// group (`z`): swapping them, or putting x where y is, displaces more than
// the two.
struct Cruce
{
    int x = -1, y = -1, z = -1, grupo = -1;
};

inline Cruce BuscaCruce()
{
    const int dia = CeldasDia();
    for (int x = 0; x <= UltimaSesion; ++x) {
        if (!Sola(x)) continue;
        const SesionRec &a = Pila[x];
        for (int y = 0; y <= UltimaSesion; ++y) {
            if (y == x || !Sola(y)) continue;
            const SesionRec &b = Pila[y];
            if (b.Grup != a.Grup || b.Inicio / dia == a.Inicio / dia || b.Duracion != a.Duracion ||
                b.Prof == a.Prof || b.Inicio % 2 != 0 || a.Inicio % 2 != 0)
                continue;
            const std::int32_t z = OcupProf(a.Prof)[b.Inicio];
            if (z < 0 || Pila[z].Flags != 0 || GrupSesion(Pila[z]) == a.Grup) continue;
            return {x, y, z, a.Grup};
        }
    }
    return {};
}

// A placed session of two hours of its group (`bloque`: its first part, a
// ring of the two parts and nothing else) and the start of an hour of
// another day, not the day's last, where a lone session of the group stands
// (`otra`), neither fixed nor marked.
struct Bloque
{
    int bloque = -1, destino = -1, otra = -1, grupo = -1;
};

inline Bloque BuscaBloque()
{
    const int dia = CeldasDia();
    for (int b = 0; b <= UltimaSesion; ++b) {
        const SesionRec &x = Pila[b];
        if (!TieneAsig(x) || x.NPartes != 2 || x.Parte != 0 || x.NCon != IdVacio || x.NConFlex != IdVacio ||
            x.Inicio < 0 || x.Flags != 0 || x.Grup >= IdVarios || x.GrupReasig < IdVarios)
            continue;
        for (int o = 0; o <= UltimaSesion; ++o) {
            if (!Sola(o) || Pila[o].Grup != x.Grup) continue;
            const int c = Pila[o].Inicio;
            if (c / dia == x.Inicio / dia || c % 2 != 0 || c % dia + 2 * x.Duracion > dia) continue;
            return {b, c, o, x.Grup};
        }
    }
    return {};
}

} // namespace movimientos
