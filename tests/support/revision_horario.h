#pragma once
// What a timetable in memory holds, counted from the stack and the records
// alone (no occupancy grid, no test of the engine): the entries in use, the
// sessions that point at no entry, the pairs of sessions of different rings
// that share a group's or a teacher's half hour, the half hours where
// sessions of one ring and one entry meet (a lesson laid over itself), the
// placed sessions that run past their day or stand on a half hour closed
// ('z') to their group, teacher or room, the rings whose members stand on
// more than one day, the lessons that run across a break, and the rings
// placed in part; and the half hours each entry's
// placed sessions cover. Tests read a saved file back with the program's
// reader and review it with this.

#include "core/modelo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

struct RevisionHorario
{
    int entradas = 0;        // subject entries in use
    int colocadas = 0;       // placed sessions with an entry
    int sinEntrada = 0;      // sessions whose entry number names no entry in use
    int huecasColocadas = 0; // sessions without an entry that carry a start
    int choques = 0;         // pairs of sessions of two rings on one group's or teacher's half hour
    int solapadas = 0;       // half hours where sessions of one ring and one entry meet
    int fueraDelDia = 0;     // placed sessions that end past their day or start past the week
    int partidosEntreDias = 0; // rings whose placed members stand on more than one day
    int enCerradas = 0;      // placed sessions on a half hour its group, teacher or room has closed ('z')
    int cruzanCorte = 0;     // lessons (the parts of one session) placed across a break
    int anillosPartidos = 0; // rings with members placed and members unplaced
    int mediasColocadas = 0; // half hours the placed sessions cover

    friend std::ostream &operator<<(std::ostream &os, const RevisionHorario &r)
    {
        return os << "entries " << r.entradas << ", placed " << r.colocadas << " (" << r.mediasColocadas
                  << " half hours), without entry " << r.sinEntrada << ", empty with a start "
                  << r.huecasColocadas << ", clashes " << r.choques << ", laid over themselves "
                  << r.solapadas << ", past their day " << r.fueraDelDia << ", over two days "
                  << r.partidosEntreDias << ", on closed cells "
                  << r.enCerradas << ", across a break " << r.cruzanCorte << ", rings split "
                  << r.anillosPartidos;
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
    auto aula = [&](const SesionRec &s) {
        if (real(s.AulaReasig, NAula)) return s.AulaReasig;
        if (real(s.Aula, NAula)) return s.Aula;
        if (s.Aula == IdVarios && real(s.AulaElegida, NAula)) return s.AulaElegida;
        return -1;
    };

    const int dia = 2 * NHoras;
    // Who stands on each (kind, resource, half hour), and the rings met there.
    std::map<std::pair<int, int>, std::vector<int>> celdas[2];
    std::map<int, std::pair<int, int>> porAnillo; // placed, unplaced members with an entry
    std::map<int, std::set<int>> diasAnillo;      // the days each ring's placed members start on
    // The half hours each lesson covers, a lesson being the parts of one
    // session (its part group) in one ring: first and end.
    std::map<std::tuple<int, int, int>, std::pair<int, int>> lecciones;
    // Each entry's half hours within each ring.
    std::map<std::tuple<int, int, int>, int> porEntrada;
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
        if (dia > 0) diasAnillo[anillo[std::size_t(s)]].insert(x.Inicio / dia);
        r.mediasColocadas += x.Duracion;
        if (dia <= 0 || x.Inicio >= NDias * dia || x.Inicio % dia + x.Duracion > dia) ++r.fueraDelDia;
        bool cerrada = false;
        for (int c = x.Inicio; c < x.Inicio + x.Duracion; ++c) {
            if (const int g = grupo(x); g >= 0) celdas[0][{g, c}].push_back(s);
            if (const int p = profesor(x); p >= 0) celdas[1][{p, c}].push_back(s);
            for (const auto &[lista, id] : {std::pair{ListaGrup, grupo(x)}, std::pair{ListaProf, profesor(x)},
                                            std::pair{ListaAula, aula(x)}})
                cerrada = cerrada || (id >= 0 && c < kCeldasCuadro && lista[id].CUAD[c] == 'z');
            if (++porEntrada[{anillo[std::size_t(s)], x.Asig, c}] == 2) ++r.solapadas;
        }
        r.enCerradas += cerrada;
        const int leccion =
            x.GrupoPartes >= 0 && x.GrupoPartes < std::int16_t(IdVacio) ? x.GrupoPartes : -1 - s;
        auto [l, nueva] = lecciones.try_emplace({anillo[std::size_t(s)], x.Asig, leccion},
                                                std::pair{x.Inicio, x.Inicio + x.Duracion});
        if (!nueva)
            l->second = {std::min(l->second.first, x.Inicio),
                         std::max(l->second.second, x.Inicio + x.Duracion)};
    }
    // A break at half hour b of the day: a lesson from before b to past it
    // crosses it, unless it is longer than every block of the day.
    std::vector<int> cortes;
    for (std::int32_t c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6}) {
        if (c <= 0) break;
        cortes.push_back(2 * c);
    }
    int mayorBloque = 0, anterior = 0;
    for (int b : cortes) {
        mayorBloque = std::max(mayorBloque, b - anterior);
        anterior = b;
    }
    mayorBloque = std::max(mayorBloque, dia - anterior);
    for (const auto &[clave, tramo] : lecciones) {
        const int h = dia > 0 ? tramo.first % dia : 0, largo = tramo.second - tramo.first;
        if (largo > mayorBloque) continue;
        r.cruzanCorte +=
            std::any_of(cortes.begin(), cortes.end(), [&](int b) { return h < b && b < h + largo; });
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
    for (const auto &[a, dias] : diasAnillo)
        r.partidosEntreDias += dias.size() > 1;
    return r;
}

// What no timetable the program writes may hold: two rings on one group's
// or teacher's half hour, a session past its day, a ring over two days. The
// review's figures when it holds any, else empty.
inline std::string Indebido(const RevisionHorario &r)
{
    if (r.choques == 0 && r.fueraDelDia == 0 && r.partidosEntreDias == 0) return {};
    std::ostringstream t;
    t << r;
    return t.str();
}

// The sessions with an entry as a data file holds them: entry, start,
// length and the fixed and marked flags (unplaced ones with start -1).
using HorarioSesiones = std::multiset<std::tuple<int, int, int, int>>;
inline HorarioSesiones HorarioEnMemoria()
{
    HorarioSesiones h;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].Asig >= 0 && Pila[i].Asig < MaxAsig)
            h.insert({Pila[i].Asig, Pila[i].Inicio, Pila[i].Duracion, Pila[i].Flags & 3});
    return h;
}

// The half hours the placed sessions of each subject entry cover, as (day,
// half hour of the day), the entry named by its subject, group, teacher and
// first room.
using CeldasPorEntrada = std::map<std::string, std::multiset<std::pair<int, int>>>;
inline CeldasPorEntrada CeldasColocadas()
{
    CeldasPorEntrada r;
    const int dia = 2 * NHoras;
    for (int s = 0; s <= UltimaSesion && dia > 0; ++s) {
        const SesionRec &x = Pila[s];
        if (x.Asig < 0 || x.Asig >= NAsig || x.Asig >= MaxAsig || x.Inicio < 0) continue;
        const AsigRec &e = ListaAsig[x.Asig];
        auto texto = [](const auto &campo) { return std::string(campo, strnlen(campo, sizeof campo)); };
        const std::string clave =
            texto(e.ASIG) + "/" + texto(e.GRUP) + "/" + texto(e.PROF) + "/" + texto(e.AULA[0]);
        for (int c = x.Inicio; c < x.Inicio + x.Duracion; ++c)
            r[clave].insert({c / dia, c % dia});
    }
    return r;
}
