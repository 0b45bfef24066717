#pragma once
// What a timetable in memory holds, counted from the stack and the records
// alone (no occupancy grid, no test of the engine): the entries in use, the
// sessions that point at no entry, the pairs of sessions of different rings
// that share a group's or a teacher's half hour, the placed sessions that run
// past their day, and the rings placed in part. Tests read a saved file back
// with the program's reader and review it with this.

#include "core/modelo.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

struct RevisionHorario
{
    int entradas = 0;        // subject entries in use
    int colocadas = 0;       // placed sessions with an entry
    int sinEntrada = 0;      // sessions whose entry number names no entry in use
    int huecasColocadas = 0; // sessions without an entry that carry a start
    int choques = 0;         // pairs of sessions of two rings on one group's or teacher's half hour
    int fueraDelDia = 0;     // placed sessions that end past their day or start past the week
    int anillosPartidos = 0; // rings with members placed and members unplaced

    friend std::ostream &operator<<(std::ostream &os, const RevisionHorario &r)
    {
        return os << "entries " << r.entradas << ", placed " << r.colocadas << ", without entry "
                  << r.sinEntrada << ", empty with a start " << r.huecasColocadas << ", clashes " << r.choques
                  << ", past their day " << r.fueraDelDia << ", rings split " << r.anillosPartidos;
    }
};

inline RevisionHorario RevisaHorario()
{
    RevisionHorario r;
    auto enUso = [](std::int32_t a) {
        return a >= 0 && a < NAsig && a < MaxAsig && ListaAsig[a].ID == a && ListaAsig[a].ASIG[0] != '\0';
    };
    for (int i = 0; i < NAsig && i < MaxAsig; ++i)
        r.entradas += enUso(i);

    const int n = UltimaSesion + 1;
    // The ring of every session: the smallest index its links reach.
    std::vector<int> anillo(std::size_t(n > 0 ? n : 0), -1);
    for (int s = 0; s < n; ++s) {
        if (anillo[std::size_t(s)] >= 0) continue;
        std::vector<int> miembros;
        int i = s;
        for (int pasos = 0; pasos <= n && i >= 0 && i < n && anillo[std::size_t(i)] < 0; ++pasos) {
            anillo[std::size_t(i)] = s;
            miembros.push_back(i);
            i = Pila[i].SigConectada;
        }
    }

    auto real = [](std::int32_t id, std::int32_t cuenta) { return id >= 0 && id < cuenta && id < IdVarios; };
    auto grupo = [&](const SesionRec &s) {
        return real(s.GrupReasig, NGrup) ? s.GrupReasig : real(s.Grup, NGrup) ? s.Grup : -1;
    };
    auto profesor = [&](const SesionRec &s) {
        if (real(s.ProfReasig, NProf)) return s.ProfReasig;
        if (real(s.Prof, NProf)) return s.Prof;
        if (s.Prof == IdVarios && real(s.ProfElegido, NProf)) return s.ProfElegido;
        return -1;
    };

    const int dia = 2 * NHoras;
    // Who stands on each (kind, resource, half hour), and the rings met there.
    std::map<std::pair<int, int>, std::vector<int>> celdas[2];
    std::map<int, std::pair<int, int>> porAnillo; // placed, unplaced members with an entry
    for (int s = 0; s < n; ++s) {
        const SesionRec &x = Pila[s];
        const bool conEntrada = enUso(x.Asig);
        if (!conEntrada) {
            if (x.Asig != IdVacio) ++r.sinEntrada;
            if (x.Inicio >= 0) ++r.huecasColocadas;
            continue;
        }
        auto &cuenta = porAnillo[anillo[std::size_t(s)]];
        if (x.Inicio < 0) {
            ++cuenta.second;
            continue;
        }
        ++cuenta.first;
        ++r.colocadas;
        if (dia <= 0 || x.Inicio >= NDias * dia || x.Inicio % dia + x.Duracion > dia) ++r.fueraDelDia;
        for (int c = x.Inicio; c < x.Inicio + x.Duracion; ++c) {
            if (const int g = grupo(x); g >= 0) celdas[0][{g, c}].push_back(s);
            if (const int p = profesor(x); p >= 0) celdas[1][{p, c}].push_back(s);
        }
    }
    std::set<std::pair<int, int>> pares;
    for (const auto &porTipo : celdas)
        for (const auto &[clave, sesiones] : porTipo)
            for (std::size_t a = 0; a < sesiones.size(); ++a)
                for (std::size_t b = a + 1; b < sesiones.size(); ++b)
                    if (anillo[std::size_t(sesiones[a])] != anillo[std::size_t(sesiones[b])])
                        pares.insert({sesiones[a], sesiones[b]});
    r.choques = int(pares.size());
    for (const auto &[a, cuenta] : porAnillo)
        r.anillosPartidos += cuenta.first > 0 && cuenta.second > 0;
    return r;
}
