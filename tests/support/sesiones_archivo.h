#pragma once
// The session records of a saved data file as a reader other than the
// program reads them: straight from the file's bytes, by the offsets of the
// format's layout tables, with no model, no reader of the program and none
// of its matching of sessions to entries. Each record that names a subject
// entry is held against that entry as the file stores it: the entry is in
// use, the subject, group, teacher and room the record repeats are the ones
// the entry's texts name (looked up by abbreviation among the file's own
// records), and so are its pupils, type, building and connections; a record
// of an entry taught from a pool names the pool row of its subject and its
// group's level and year as the pools stand; an entry whose connected
// sessions text lists hours has its connection's matrix in the file, whose
// cells for it lay those hours in the sessions the text lists (when it marks
// no sessions that follow or go together), and its connected records lay
// those sessions (of their lengths, wherever the cells stand), while an
// entry that lists none has no connected record; a placed record lies
// within one day; and the records of each entry add up to the lengths its
// sessions text lists (its weekly hours, in data the checks pass), session
// by session for an entry outside the connections. Where the data set's own
// timetable is known to keep its entries' closed hours, a placed record also
// lies on no hour its entry closes ("z"): read by another entry's grid, it
// may. (The user may close an hour under a session that stays there, so that
// is no rule of every file.)

#include "platform/escritura.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <QByteArray>
#include <QString>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace sesiones_archivo {

constexpr std::int32_t kVacio = 29999, kVarios = 29998;
// Record widths of the current format.
constexpr int kNomAsg = 124, kRecurso = 524, kEntrada = 520, kPool = 204, kDepart = 564, kConex = 32,
              kCelda = 24, kComentario = 1200, kSesion = 100;

class Archivo
{
public:
    explicit Archivo(const QByteArray &d) : d_(d) {}

    // The header's signature and 30 numbers, then the sections; false (and
    // why in `error`) when the file is not of the current version or ends
    // early.
    bool Lee(std::string &error)
    {
        qsizetype i = d_.indexOf(' ');
        if (i < 9 || d_.left(8).toUpper() != "ZELVAR-V" || d_[8] != 'O')
            return Mal(error, "not a version O data file");
        ++i;
        for (long long &v : cabecera_) {
            const qsizetype fin = d_.indexOf(' ', i);
            if (fin < 0) return Mal(error, "short header");
            bool bien = false;
            v = d_.mid(i, fin - i).toLongLong(&bien);
            if (!bien) return Mal(error, "header number");
            i = fin + 1;
        }
        p_ = i;
        nombres_ = Toma(Cabecera(2) * kNomAsg);
        grupos_ = Toma(Cabecera(3) * kRecurso);
        profes_ = Toma(Cabecera(4) * kRecurso);
        aulas_ = Toma(Cabecera(5) * kRecurso);
        entradas_ = Toma(Cabecera(6) * kEntrada);
        pools_ = Toma(Cabecera(7) * kPool);
        Toma(Cabecera(26) * kDepart);
        conex_ = Toma(1000 * kConex);
        if (conex_ < 0) return Mal(error, "file ends before the connections");
        for (int k = 0; k < 1000; ++k) {
            const std::int32_t filas = I32(conex_ + k * kConex + 24),
                               columnas = I32(conex_ + k * kConex + 28);
            if (filas > 0 && columnas > 0)
                matrices_[k] = Toma(qsizetype(filas + 1) * (columnas + 1) * kCelda);
        }
        Toma(kComentario);
        sesiones_ = Toma((Cabecera(8) + 1) * kSesion);
        if (sesiones_ < 0) return Mal(error, "file ends before its sessions");
        return true;
    }

    // What the records say against their entries, one line each; empty
    // when every record follows its entry.
    std::string Discrepancias(bool celdasCerradas) const
    {
        std::string r;
        auto anota = [&](int s, const std::string &que) {
            if (std::count(r.begin(), r.end(), '\n') < 40)
                r += "session " + std::to_string(s) + ": " + que + "\n";
        };
        const int dias = int(Cabecera(0)), horas = int(Cabecera(1)), n = int(Cabecera(8)) + 1;
        const int celdasDia = 2 * horas, semana = dias * celdasDia;
        std::map<int, int> medias;
        // The lengths of the sessions of each entry, from the first part of
        // each; an entry some session of which was split by hand has its
        // own.
        std::map<int, std::multiset<int>> largos;
        std::set<int> partidas;
        // The length, part and parts of each connected session of an entry.
        std::map<int, std::multiset<std::tuple<int, int, int>>> conectadas;
        bool alguna = false;
        for (int s = 0; s < n; ++s) {
            const qsizetype q = sesiones_ + qsizetype(s) * kSesion;
            const std::int32_t e = I32(q);
            if (e == kVacio) continue;
            alguna = true;
            if (e < 0 || e >= Cabecera(6) || I32(Entrada(e)) != e) {
                anota(s, "names entry " + std::to_string(e) + ", which is not in use");
                continue;
            }
            const qsizetype a = Entrada(e);
            const std::string nombre = "entry " + std::to_string(e) + " " + Texto(a + 4, 11) + " " +
                                       Texto(a + 15, 11) + " " + Texto(a + 26, 11);
            medias[e] += std::int8_t(d_[q + 64]);
            if (I16(q + 76) == 0) largos[e].insert(I16(q + 78) * std::int8_t(d_[q + 64]));
            if (d_[q + 90] != 0) partidas.insert(e);
            auto igual = [&](const char *campo, long long tiene, long long debe) {
                if (tiene != debe)
                    anota(s, std::string(campo) + " " + std::to_string(tiene) + ", its " + nombre + " says " +
                                 std::to_string(debe));
            };
            igual("subject", I32(q + 4), Busca(nombres_, Cabecera(2), kNomAsg, 85, Texto(a + 4, 11)));
            igual("group", I32(q + 8), Recurso(grupos_, Cabecera(3), Texto(a + 15, 11)));
            const std::string prof = Texto(a + 26, 11);
            igual("teacher", I32(q + 12),
                  !prof.empty() && prof[0] == '*' ? kVarios : Recurso(profes_, Cabecera(4), prof));
            const std::int32_t aula = Aula(a);
            igual("room", I32(q + 24), aula);
            igual("pupils", I32(q + 68), I16(a + 158));
            igual("type", std::uint8_t(d_[q + 72]), std::uint8_t(d_[a + 160]));
            std::uint8_t edificio = std::uint8_t(d_[a + 124]);
            if (edificio == 0 && aula >= 0 && aula < kVarios)
                edificio = std::uint8_t(d_[aulas_ + qsizetype(aula) * kRecurso + 108]);
            igual("building", std::uint8_t(d_[q + 82]), edificio);
            // A session of the entry's own hours carries no connection.
            const struct
            {
                const char *campo;
                int enSesion, enEntrada;
            } conexiones[] = {{"connection", 84, 162}, {"flexible connection", 86, 164}, {"level", 88, 168}};
            for (const auto &c : conexiones)
                if (I16(q + c.enSesion) != kVacio) igual(c.campo, I16(q + c.enSesion), I16(a + c.enEntrada));
            // The pool row of its entry's subject and group's level and
            // year as the pools stand.
            igual("pool row", I32(q + 48), !prof.empty() && prof[0] == '*' ? Pool(a) : kVacio);
            if (I16(q + 84) != kVacio || I16(q + 86) != kVacio)
                conectadas[e].insert({std::int8_t(d_[q + 64]), I16(q + 76), I16(q + 78)});
            const std::int32_t inicio = I32(q + 60);
            const int largo = std::int8_t(d_[q + 64]);
            if (inicio < 0) continue;
            if (largo < 1 || inicio + largo > semana ||
                inicio / celdasDia != (inicio + largo - 1) / celdasDia) {
                anota(s, "placed at " + std::to_string(inicio) + " for " + std::to_string(largo) +
                             " half hours, across a day or past the week");
                continue;
            }
            for (int c = inicio; celdasCerradas && c < inicio + largo; ++c)
                if (d_[a + 240 + c] == 'z')
                    anota(s, "placed on cell " + std::to_string(c) + ", which its " + nombre + " closes");
        }
        // A stack that holds no session (a data set never laid out) has no
        // hours to add up.
        for (int e = 0; alguna && e < Cabecera(6); ++e) {
            const qsizetype a = Entrada(e);
            if (I32(a) != e || d_[a + 4] == '\0') continue;
            const std::string entrada =
                "entry " + std::to_string(e) + " " + Texto(a + 4, 11) + " " + Texto(a + 15, 11);
            // Its connection's matrix lays what its connected sessions text
            // lists, and its connected sessions are those cells (wherever
            // the cells stand: the distribution panel prepares their
            // arrangement for the next build).
            const std::int16_t k = Conexion(a);
            if (k != kVacio && MediasHoras(a + 170, 29) > 0) {
                if (const std::string m = Matriz(e, entrada); !m.empty())
                    r += m;
                else if (!partidas.count(e) && !MismasSesiones(Celdas(k, e), conectadas[e]))
                    r += entrada + ": its connected sessions are not the sessions the matrix of connection " +
                         std::to_string(k) + " lays for it\n";
            } else if (!conectadas[e].empty()) {
                r += entrada + ": " + std::to_string(conectadas[e].size()) +
                     " sessions of a connection its entry does not list\n";
            }
            const int debe = MediasHoras(a + 129, 29);
            if (medias[e] != debe)
                r += entrada + ": sessions of " + std::to_string(medias[e]) +
                     " half hours, its sessions text " + std::to_string(debe) + "\n";
            // The lengths its sessions text lists, for an entry of its own
            // hours (no connection) whose sessions nobody split.
            const std::string sesi = Texto(a + 129, 29);
            if (I16(a + 162) != kVacio || I16(a + 164) != kVacio || partidas.count(e) ||
                sesi.find_first_of(".()") != std::string::npos)
                continue;
            if (largos[e] != Largos(sesi))
                r += entrada + ": its sessions are not of the lengths its sessions text lists\n";
        }
        return r;
    }

    // What the connections' matrices say against the entries that name
    // them, whether the file holds sessions or not; empty when every entry's
    // connected sessions text is laid in its matrix.
    std::string DiscrepanciasMatrices() const
    {
        std::string r;
        for (int e = 0; e < Cabecera(6); ++e) {
            const qsizetype a = Entrada(e);
            if (I32(a) != e || d_[a + 4] == '\0' || Conexion(a) == kVacio || MediasHoras(a + 170, 29) == 0)
                continue;
            r += Matriz(e, "entry " + std::to_string(e) + " " + Texto(a + 4, 11) + " " + Texto(a + 15, 11));
        }
        // And a matrix holds only entries in use of its connection.
        for (const auto &[k, m] : matrices_) {
            const std::int32_t filas = I32(conex_ + k * kConex + 24),
                               columnas = I32(conex_ + k * kConex + 28);
            std::set<std::int32_t> ajenas;
            for (int f = 0; f < filas; ++f)
                for (int c = 0; c < columnas; ++c) {
                    const std::int32_t e = I32(m + (qsizetype(f) * (columnas + 1) + c) * kCelda);
                    if (e == kVacio) continue;
                    const qsizetype a = e >= 0 && e < Cabecera(6) ? Entrada(e) : -1;
                    if (a < 0 || I32(a) != e || d_[a + 4] == '\0' || (I16(a + 162) != k && I16(a + 164) != k))
                        ajenas.insert(e);
                }
            for (std::int32_t e : ajenas)
                r += "connection " + std::to_string(k) + ": its matrix holds entry " + std::to_string(e) +
                     ", which is not in use or not of it\n";
        }
        return r;
    }

    long long Cabecera(int k) const { return cabecera_[std::size_t(k)]; }

    // The line of a record's entry as the data-entry grids name it: its
    // subject and group ("HIS 1A"); empty for a record of no entry in use.
    std::string Linea(int s) const
    {
        const std::int32_t e = I32(sesiones_ + qsizetype(s) * kSesion);
        if (e == kVacio || e < 0 || e >= Cabecera(6) || I32(Entrada(e)) != e) return {};
        return Texto(Entrada(e) + 4, 11) + " " + Texto(Entrada(e) + 15, 11);
    }

    // The placed records that lie on a cell closed ("x" or "z") to their
    // entry, or to the group, teacher or room that take them (a stand-in
    // before its own, the pool teacher or chosen room of a record of a
    // pool or of several rooms), or whose session crosses a break of the
    // day (a break between two hours of one session of several, unless the
    // session is longer than every stretch between breaks): each as "line
    // @start", with why.
    std::multimap<std::string, std::string> MalColocadas() const
    {
        std::multimap<std::string, std::string> r;
        const int horas = int(Cabecera(1)), celdasDia = 2 * horas, n = int(Cabecera(8)) + 1;
        const int u = Cabecera(18) ? 1 : 2;
        // The breaks in half hours, as they are given: left-packed.
        std::vector<int> cortes;
        for (int k = 10; k <= 15 && Cabecera(k) > 0; ++k)
            cortes.push_back(2 * int(Cabecera(k)));
        int tramo = 0, desde = 0;
        for (int c : cortes) {
            tramo = std::max(tramo, c - desde);
            desde = c;
        }
        tramo = std::max(tramo, celdasDia - desde);
        auto real = [&](qsizetype seccion, int cabecera, std::int32_t id) {
            return id >= 0 && id < kVarios && id < Cabecera(cabecera) &&
                   I32(seccion + qsizetype(id) * kRecurso) == id;
        };
        for (int s = 0; s < n; ++s) {
            const qsizetype q = sesiones_ + qsizetype(s) * kSesion;
            const std::string linea = Linea(s);
            const std::int32_t inicio = I32(q + 60);
            const int largo = std::int8_t(d_[q + 64]);
            if (linea.empty() || inicio < 0 || largo < 1) continue;
            const std::string clave = linea + " @" + std::to_string(inicio);
            std::int32_t g = I32(q + 36), p = I32(q + 40), a = I32(q + 44);
            if (!real(grupos_, 3, g)) g = I32(q + 8);
            if (!real(profes_, 4, p)) p = I32(q + 12) == kVarios ? I32(q + 16) : I32(q + 12);
            if (!real(aulas_, 5, a)) a = I32(q + 24) == kVarios ? I32(q + 28) : I32(q + 24);
            const struct
            {
                const char *quien;
                qsizetype cuadro;
            } cuadros[] = {{"entry", Entrada(I32(q)) + 240},
                           {"group", real(grupos_, 3, g) ? grupos_ + qsizetype(g) * kRecurso + 230 : -1},
                           {"teacher", real(profes_, 4, p) ? profes_ + qsizetype(p) * kRecurso + 230 : -1},
                           {"room", real(aulas_, 5, a) ? aulas_ + qsizetype(a) * kRecurso + 230 : -1}};
            for (const auto &c : cuadros)
                for (int k = inicio; c.cuadro >= 0 && k < inicio + largo && k < 280; ++k)
                    if (std::uint8_t(d_[c.cuadro + k]) >= 'x') {
                        r.emplace(clave, std::string("on a cell its ") + c.quien + " closes");
                        break;
                    }
            const int total = I16(q + 76) == 0 ? std::max<int>(I16(q + 78), 1) * largo : 0;
            const int h = inicio % celdasDia;
            if (total > u && total <= tramo)
                for (int c : cortes)
                    if (h < c && c < h + total) {
                        r.emplace(clave, "across the break after half hour " + std::to_string(c));
                        break;
                    }
        }
        return r;
    }

    // The placed starts and the unplaced records of each line.
    struct Horas
    {
        std::multiset<std::int32_t> inicios;
        int sinColocar = 0;
    };
    std::map<std::string, Horas> PorLinea() const
    {
        std::map<std::string, Horas> r;
        for (int s = 0; s <= Cabecera(8); ++s) {
            const std::string linea = Linea(s);
            if (linea.empty()) continue;
            const std::int32_t inicio = I32(sesiones_ + qsizetype(s) * kSesion + 60);
            if (inicio >= 0)
                r[linea].inicios.insert(inicio);
            else
                ++r[linea].sinColocar;
        }
        return r;
    }

    // A session record as the file holds it: its entry, start, the next
    // member of its ring, the room chosen, length (half hours), flags, its
    // part within its session; its group and teacher (the teacher chosen
    // from a pool) and those reassigned; its room and the one reassigned.
    struct Sesion
    {
        std::int32_t entrada, inicio, sig, aulaElegida;
        int largo;
        std::uint8_t flags;
        int parte;
        std::int32_t grup, prof, profElegido, grupReasig, profReasig, aula, aulaReasig;
    };
    std::vector<Sesion> Sesiones() const
    {
        std::vector<Sesion> r;
        for (int s = 0; s <= Cabecera(8); ++s) {
            const qsizetype q = sesiones_ + qsizetype(s) * kSesion;
            r.push_back({I32(q), I32(q + 60), I32(q + 52), I32(q + 28), std::int8_t(d_[q + 64]),
                         std::uint8_t(d_[q + 56]), I16(q + 76), I32(q + 8), I32(q + 12), I32(q + 16),
                         I32(q + 36), I32(q + 40), I32(q + 24), I32(q + 44)});
        }
        return r;
    }

    // The records placed on the timetable (a subject entry and a start).
    int Colocadas() const
    {
        int c = 0;
        for (int s = 0; s <= Cabecera(8); ++s)
            c += I32(sesiones_ + qsizetype(s) * kSesion) != kVacio &&
                 I32(sesiones_ + qsizetype(s) * kSesion + 60) >= 0;
        return c;
    }

    // The sections of records the data-entry window edits.
    enum class Seccion { Nombres, Grupos, Profes, Aulas, Entradas, Pools };
    // A record as the file holds it, each field by the name the data-entry
    // grids give it: texts as stored (single-byte, read as Latin-1, which
    // agrees with Windows-1252 on every letter a school types), numbers in
    // decimals, a connection's number in three digits, none empty.
    using Registro = std::map<QString, QString>;
    // The records in use of a section (their slot in "ID"), in slot order.
    std::vector<Registro> Registros(Seccion s) const
    {
        std::vector<Registro> r;
        const qsizetype inicio = s == Seccion::Nombres    ? nombres_
                                 : s == Seccion::Grupos   ? grupos_
                                 : s == Seccion::Profes   ? profes_
                                 : s == Seccion::Aulas    ? aulas_
                                 : s == Seccion::Entradas ? entradas_
                                                          : pools_;
        const int ancho = s == Seccion::Nombres    ? kNomAsg
                          : s == Seccion::Entradas ? kEntrada
                          : s == Seccion::Pools    ? kPool
                                                   : kRecurso;
        const int cabecera = s == Seccion::Nombres    ? 2
                             : s == Seccion::Grupos   ? 3
                             : s == Seccion::Profes   ? 4
                             : s == Seccion::Aulas    ? 5
                             : s == Seccion::Entradas ? 6
                                                      : 7;
        if (inicio < 0) return r;
        for (int i = 0; i < Cabecera(cabecera); ++i) {
            const qsizetype q = inicio + qsizetype(i) * ancho;
            if (I32(q) != i) continue;
            Registro x;
            x["ID"] = QString::number(i);
            auto texto = [&](const char *campo, int o, int w) {
                x[QLatin1String(campo)] = QString::fromLatin1(Texto(q + o, w));
            };
            auto numero = [&](const char *campo, long long v) {
                x[QLatin1String(campo)] = QString::number(v);
            };
            auto conexion = [&](const char *campo, std::int16_t v) {
                x[QLatin1String(campo)] = v >= 1 && v <= 999 ? QString::asprintf("%03d", v) : QString();
            };
            switch (s) {
            case Seccion::Nombres:
                texto("NOMBRE", 4, 81);
                texto("ABREV", 85, 11);
                texto("ABREV8", 96, 11);
                numero("POND", std::int8_t(d_[q + 107]));
                numero("ACTIV", I32(q + 120));
                break;
            case Seccion::Grupos:
                texto("ABREV", 89, 11);
                texto("TURNO", 8, 2);
                texto("NIVEL", 10, 6);
                texto("CURSO", 16, 4);
                texto("GRUPO", 20, 2);
                texto("TUTOR", 22, 11);
                numero("MAXALUM", I32(q + 100));
                texto("DESCRIP", 108, 81);
                break;
            case Seccion::Profes:
                texto("ABREV", 89, 11);
                texto("NOMBRE", 8, 81);
                numero("MAXHDIA", I32(q + 100));
                numero("MINHDIA", I32(q + 104));
                texto("DEPART", 108, 81);
                texto("PREF", 189, 41);
                break;
            case Seccion::Aulas:
                texto("ABREV", 89, 11);
                texto("NOMBRE", 8, 81);
                numero("MAXALUM", I32(q + 100));
                texto("EDIFICIO", 108, 1);
                break;
            case Seccion::Entradas:
                texto("ASIG", 4, 11);
                texto("GRUP", 15, 11);
                texto("PROF", 26, 11);
                for (int k = 0; k < 5; ++k)
                    x[QStringLiteral("AULA%1").arg(k)] = QString::fromLatin1(Texto(q + 37 + 11 * k, 11));
                texto("ACTIV", 92, 11);
                texto("EDIFICIO", 124, 1);
                texto("NHORAS", 125, 4);
                texto("SESI", 129, 29);
                numero("NALUM", I16(q + 158));
                texto("TIPO", 160, 1);
                conexion("NCON", I16(q + 162));
                conexion("NCONFLEX", I16(q + 164));
                texto("SESICON", 170, 29);
                break;
            case Seccion::Pools:
                texto("ASIG", 8, 11);
                texto("NIVEL", 19, 6);
                texto("CURSO", 25, 4);
                for (int k = 0; k < 10; ++k) {
                    x[QStringLiteral("PR%1").arg(k + 1)] = QString::fromLatin1(Texto(q + 72 + 11 * k, 11));
                    x[QStringLiteral("NGR%1").arg(k + 1)] = QString::number(std::uint8_t(d_[q + 182 + k]));
                }
                break;
            }
            r.push_back(std::move(x));
        }
        return r;
    }

private:
    static bool Mal(std::string &error, const char *que)
    {
        error = que;
        return false;
    }
    qsizetype Toma(long long bytes)
    {
        if (p_ < 0 || bytes < 0 || p_ + bytes > d_.size()) return p_ = -1;
        const qsizetype r = p_;
        p_ += qsizetype(bytes);
        return r;
    }
    std::int32_t I32(qsizetype o) const
    {
        std::int32_t v;
        std::memcpy(&v, d_.constData() + o, sizeof v);
        return v;
    }
    std::int16_t I16(qsizetype o) const
    {
        std::int16_t v;
        std::memcpy(&v, d_.constData() + o, sizeof v);
        return v;
    }
    std::string Texto(qsizetype o, int ancho) const
    {
        const char *t = d_.constData() + o;
        return std::string(t, strnlen(t, std::size_t(ancho)));
    }
    qsizetype Entrada(int e) const { return entradas_ + qsizetype(e) * kEntrada; }
    // The first record in use of a section whose abbreviation is the text.
    std::int32_t Busca(qsizetype seccion, long long n, int ancho, int abrev, const std::string &texto) const
    {
        if (texto.empty()) return kVacio;
        for (int i = 0; i < n; ++i) {
            const qsizetype r = seccion + qsizetype(i) * ancho;
            if (I32(r) == i && Texto(r + abrev, 11) == texto) return i;
        }
        return kVacio;
    }
    // A group, teacher or room; a pattern that names none exactly stands
    // for several.
    std::int32_t Recurso(qsizetype seccion, long long n, const std::string &texto) const
    {
        const std::int32_t id = Busca(seccion, n, kRecurso, 89, texto);
        return id == kVacio && texto.find('*') != std::string::npos ? kVarios : id;
    }
    // The first pool row in use of the entry's subject and of its group's
    // level and year.
    std::int32_t Pool(qsizetype a) const
    {
        const std::int32_t nom = Busca(nombres_, Cabecera(2), kNomAsg, 85, Texto(a + 4, 11));
        const std::int32_t g = Recurso(grupos_, Cabecera(3), Texto(a + 15, 11));
        if (nom == kVacio || g < 0 || g >= kVarios) return kVacio;
        const qsizetype gr = grupos_ + qsizetype(g) * kRecurso;
        for (int i = 0; i < Cabecera(7); ++i) {
            const qsizetype p = pools_ + qsizetype(i) * kPool;
            if (I32(p) == i && I32(p + 4) == nom && Texto(p + 19, 6) == Texto(gr + 10, 6) &&
                Texto(p + 25, 4) == Texto(gr + 16, 4))
                return i;
        }
        return kVacio;
    }
    // The length, part and parts of each cell of connection k's matrix in
    // the file that holds entry e (none when the file holds no matrix for
    // k). Each row is stored with one cell beyond its columns.
    std::multiset<std::tuple<int, int, int>> Celdas(int k, std::int32_t e) const
    {
        std::multiset<std::tuple<int, int, int>> r;
        const auto m = matrices_.find(k);
        if (k < 0 || k >= 1000 || m == matrices_.end() || m->second < 0) return r;
        const std::int32_t filas = I32(conex_ + k * kConex + 24), columnas = I32(conex_ + k * kConex + 28);
        for (int f = 0; f < filas; ++f)
            for (int c = 0; c < columnas; ++c) {
                const qsizetype x = m->second + (qsizetype(f) * (columnas + 1) + c) * kCelda;
                if (I32(x) == e) r.insert({std::int8_t(d_[x + 4]), I16(x + 6), I16(x + 8)});
            }
        return r;
    }
    std::int32_t Aula(qsizetype a) const
    {
        std::vector<std::string> aulas;
        for (int k = 0; k < 5; ++k)
            if (const std::string t = Texto(a + 37 + 11 * k, 11); !t.empty()) aulas.push_back(t);
        if (aulas.empty()) return kVacio;
        if (aulas.size() > 1 || aulas[0].find('*') != std::string::npos) return kVarios;
        return Recurso(aulas_, Cabecera(5), aulas[0]);
    }
    // The connection whose matrix an entry's connected sessions come from:
    // its flexible one, else its ordinary one.
    std::int16_t Conexion(qsizetype a) const { return I16(a + 164) != kVacio ? I16(a + 164) : I16(a + 162); }
    // Whether the file holds the matrix of entry e's connection, laying the
    // hours its connected sessions text lists, in the sessions it lists
    // when it marks none that follow or go together; what is wrong, else
    // empty.
    std::string Matriz(int e, const std::string &entrada) const
    {
        const qsizetype a = Entrada(e);
        const std::int16_t k = Conexion(a);
        const int texto = MediasHoras(a + 170, 29);
        const std::multiset<std::tuple<int, int, int>> celdas = Celdas(k, e);
        int medias = 0;
        for (const auto &c : celdas)
            medias += std::get<0>(c);
        if (!matrices_.count(k))
            return entrada + ": connection " + std::to_string(k) + " has no matrix in the file\n";
        if (medias != texto)
            return entrada + ": the matrix of connection " + std::to_string(k) + " lays " +
                   std::to_string(medias) + " half hours of it, its connected sessions text " +
                   std::to_string(texto) + "\n";
        const std::string t = Texto(a + 170, 29);
        if (t.find_first_of(".()") == std::string::npos && LargosDeCeldas(celdas) != Largos(t))
            return entrada + ": the matrix of connection " + std::to_string(k) +
                   " lays it in sessions of other lengths than its connected sessions text lists\n";
        return {};
    }
    // The lengths (half hours) of the sessions a text without marks lists:
    // a digit that many hours, and half an hour more with the half sign.
    static std::multiset<int> Largos(const std::string &texto)
    {
        std::multiset<int> lista;
        for (std::size_t k = 0; k < texto.size(); ++k) {
            if (texto[k] < '0' || texto[k] > '9') continue;
            const bool media = k + 1 < texto.size() && std::uint8_t(texto[k + 1]) == 0xBD;
            lista.insert(2 * (texto[k] - '0') + (media ? 1 : 0));
        }
        return lista;
    }
    // The lengths of the sessions a matrix's cells lay: each starts at a
    // cell of part 0 and takes its parts of that cell's length.
    static std::multiset<int> LargosDeCeldas(const std::multiset<std::tuple<int, int, int>> &celdas)
    {
        std::multiset<int> r;
        for (const auto &[largo, parte, partes] : celdas)
            if (parte == 0) r.insert(largo * std::max(partes, 1));
        return r;
    }
    // Whether two sets of (length, part, parts) lay the same sessions: of
    // the same lengths (a first part's times its parts), the same half
    // hours in all. How many parts a session takes follows the unit of the
    // week, which may change under a stack laid before.
    static bool MismasSesiones(const std::multiset<std::tuple<int, int, int>> &a,
                               const std::multiset<std::tuple<int, int, int>> &b)
    {
        int ma = 0, mb = 0;
        for (const auto &c : a)
            ma += std::get<0>(c);
        for (const auto &c : b)
            mb += std::get<0>(c);
        return ma == mb && LargosDeCeldas(a) == LargosDeCeldas(b);
    }
    // The half hours a sessions text lists: a digit is that many hours, the
    // half sign half an hour; the marks between them ('.', '(', ')') none.
    int MediasHoras(qsizetype o, int ancho) const
    {
        int v = 0;
        for (char c : Texto(o, ancho))
            v += c >= '0' && c <= '9' ? 2 * (c - '0') : std::uint8_t(c) == 0xBD ? 1 : 0;
        return v;
    }

    QByteArray d_;
    long long cabecera_[30] = {};
    qsizetype p_ = 0, nombres_ = 0, grupos_ = 0, profes_ = 0, aulas_ = 0, entradas_ = 0, pools_ = 0,
              conex_ = 0, sesiones_ = 0;
    std::map<int, qsizetype> matrices_;
};

// The file's records against their entries: empty when all agree, else
// what does not (or why the file could not be read).
inline std::string Discrepancias(const QByteArray &datos, bool celdasCerradas = false)
{
    Archivo a(datos);
    std::string error;
    if (!a.Lee(error)) return error;
    return a.Discrepancias(celdasCerradas);
}

// The rings the file holds placed, each by its members' entries, starts and
// lengths (sorted), with the fixed and marked bits of its members (0x80
// when they differ); the rings that member links cannot tell apart (the same
// members at the same starts twice) are left out.
using HuellaAnillo = std::vector<std::tuple<std::int32_t, std::int32_t, int>>;
inline std::map<HuellaAnillo, std::uint8_t> AnillosColocados(const QString &ruta, std::string &error)
{
    std::map<HuellaAnillo, std::uint8_t> r;
    QByteArray d;
    if (!plat::LeeArchivo(ruta, d)) {
        error = "cannot read " + ruta.toStdString();
        return r;
    }
    Archivo a(d);
    if (!a.Lee(error)) return r;
    const std::vector<Archivo::Sesion> v = a.Sesiones();
    const int n = int(v.size());
    std::vector<bool> visto(std::size_t(n), false);
    std::set<HuellaAnillo> dobles;
    for (int s = 0; s < n; ++s) {
        if (visto[std::size_t(s)]) continue;
        HuellaAnillo h;
        std::set<int> flags;
        for (int i = s, pasos = 0; i >= 0 && i < n && !visto[std::size_t(i)] && pasos <= n; ++pasos) {
            visto[std::size_t(i)] = true;
            const Archivo::Sesion &x = v[std::size_t(i)];
            if (x.entrada != kVacio && x.inicio >= 0) {
                h.push_back({x.entrada, x.inicio, x.largo});
                flags.insert(x.flags & 3);
            }
            i = x.sig;
        }
        if (h.empty()) continue;
        std::sort(h.begin(), h.end());
        if (r.count(h)) dobles.insert(h);
        r[h] = flags.size() == 1 ? std::uint8_t(*flags.begin()) : std::uint8_t(0x80);
    }
    for (const HuellaAnillo &h : dobles)
        r.erase(h);
    return r;
}

// The placed records of the data file at `ruta`; -1 when it cannot be read.
inline int Colocadas(const QString &ruta)
{
    QByteArray d;
    if (!plat::LeeArchivo(ruta, d)) return -1;
    Archivo a(d);
    std::string error;
    return a.Lee(error) ? a.Colocadas() : -1;
}

// The starts of the placed records of each entry of a data file's bytes
// (the start of every placed part), an empty map when it cannot be read:
// where each entry's sessions stand, whatever rings hold them.
using IniciosPorEntrada = std::map<std::int32_t, std::multiset<std::int32_t>>;
inline IniciosPorEntrada Inicios(const QByteArray &datos)
{
    IniciosPorEntrada r;
    Archivo a(datos);
    std::string error;
    if (!a.Lee(error)) return r;
    for (const Archivo::Sesion &x : a.Sesiones())
        if (x.entrada != kVacio && x.inicio >= 0) r[x.entrada].insert(x.inicio);
    return r;
}

// The file's connection matrices against the entries that name them:
// empty when each lays what its entries list, else what does not (or why
// the file could not be read).
inline std::string DiscrepanciasMatrices(const QByteArray &datos)
{
    Archivo a(datos);
    std::string error;
    if (!a.Lee(error)) return error;
    return a.DiscrepanciasMatrices();
}

// The starts of the placed records of each line ("ASIG GRUP") of a data
// file's bytes: where the sessions of the lines stand, whatever slots the
// entries took.
inline std::map<std::string, std::multiset<std::int32_t>> IniciosPorLinea(const QByteArray &datos)
{
    std::map<std::string, std::multiset<std::int32_t>> r;
    Archivo a(datos);
    std::string error;
    if (!a.Lee(error)) return r;
    for (const auto &[linea, horas] : a.PorLinea())
        if (!horas.inicios.empty()) r[linea] = horas.inicios;
    return r;
}

// The sessions that held an hour in the file `antes` and hold none in the
// file `despues`, by line ("ASIG GRUP"): the starts the line's records held
// that none holds now, as many as the line has more records unplaced than it
// had (a line deleted, or asking fewer sessions, lost no hour).
inline std::map<std::string, int> PerdidasDeHora(const QByteArray &antes, const QByteArray &despues)
{
    std::map<std::string, int> r;
    Archivo a(antes), d(despues);
    std::string error;
    if (!a.Lee(error) || !d.Lee(error)) return r;
    const std::map<std::string, Archivo::Horas> x = a.PorLinea(), y = d.PorLinea();
    for (const auto &[linea, era] : x) {
        const auto e = y.find(linea);
        if (e == y.end()) continue;
        std::vector<std::int32_t> idas;
        std::set_difference(era.inicios.begin(), era.inicios.end(), e->second.inicios.begin(),
                            e->second.inicios.end(), std::back_inserter(idas));
        const int perdidas = std::min(int(idas.size()), e->second.sinColocar - era.sinColocar);
        if (perdidas > 0) r[linea] = perdidas;
    }
    return r;
}

// The placed sessions of the file `despues` on a cell closed to their
// entry, group, teacher or room, or across a break, that the file `antes`
// did not hold so (a line at the same start), one line each; empty when
// none (or why a file could not be read).
inline std::string MalColocadasNuevas(const QByteArray &antes, const QByteArray &despues)
{
    Archivo a(antes), d(despues);
    std::string error;
    if (!a.Lee(error) || !d.Lee(error)) return error;
    const std::multimap<std::string, std::string> ya = a.MalColocadas();
    std::string r;
    for (const auto &[clave, por] : d.MalColocadas())
        if (!ya.count(clave)) r += clave + ": " + por + "\n";
    return r;
}

// The session records of a data file's bytes in stack order, each by its
// entry, start, length, part and the next member of its ring; none when the
// file cannot be read.
using RegistroSesion = std::tuple<std::int32_t, std::int32_t, int, int, std::int32_t>;
inline std::vector<RegistroSesion> Registros(const QByteArray &datos)
{
    std::vector<RegistroSesion> r;
    Archivo a(datos);
    std::string error;
    if (!a.Lee(error)) return r;
    for (const Archivo::Sesion &x : a.Sesiones())
        r.emplace_back(x.entrada, x.inicio, x.largo, x.parte, x.sig);
    return r;
}

// The placed records of each line ("ASIG GRUP") of a data file's bytes, by
// start and the room they stand in: the room reassigned to them, else their
// own, else the one chosen among their entry's rooms (29999 none).
inline std::map<std::string, std::multiset<std::pair<std::int32_t, std::int32_t>>>
AulasPorLinea(const QByteArray &datos)
{
    std::map<std::string, std::multiset<std::pair<std::int32_t, std::int32_t>>> r;
    Archivo a(datos);
    std::string error;
    if (!a.Lee(error)) return r;
    const std::vector<Archivo::Sesion> v = a.Sesiones();
    for (std::size_t s = 0; s < v.size(); ++s) {
        const std::string linea = a.Linea(int(s));
        if (linea.empty() || v[s].inicio < 0) continue;
        const Archivo::Sesion &x = v[s];
        const std::int32_t aula = x.aulaReasig >= 0 && x.aulaReasig < kVarios ? x.aulaReasig
                                  : x.aula >= 0 && x.aula < kVarios           ? x.aula
                                                                              : x.aulaElegida;
        r[linea].insert({x.inicio, aula});
    }
    return r;
}

// The unplaced records of the file `despues` that hold a chosen room or a
// pool teacher that no record of their line ("ASIG GRUP") held in the file
// `antes`: a session an act could not put at an hour keeps what it held, not
// what a put test chose for it there. One line each; empty when none (or why
// a file could not be read).
inline std::string EleccionesAjenas(const QByteArray &antes, const QByteArray &despues)
{
    Archivo a(antes), d(despues);
    std::string error;
    if (!a.Lee(error) || !d.Lee(error)) return error;
    std::map<std::string, std::set<std::int32_t>> aulas, profes;
    const std::vector<Archivo::Sesion> va = a.Sesiones(), vd = d.Sesiones();
    for (std::size_t s = 0; s < va.size(); ++s) {
        const std::string linea = a.Linea(int(s));
        if (linea.empty()) continue;
        aulas[linea].insert(va[s].aulaElegida);
        profes[linea].insert(va[s].profElegido);
    }
    std::string r;
    for (std::size_t s = 0; s < vd.size(); ++s) {
        const std::string linea = d.Linea(int(s));
        const Archivo::Sesion &x = vd[s];
        if (linea.empty() || x.inicio >= 0) continue;
        if (x.aulaElegida != kVacio && !aulas[linea].count(x.aulaElegida))
            r += linea + ": unplaced with chosen room " + std::to_string(x.aulaElegida) + "\n";
        if (x.profElegido != kVacio && !profes[linea].count(x.profElegido))
            r += linea + ": unplaced with pool teacher " + std::to_string(x.profElegido) + "\n";
    }
    return r;
}

inline std::string DiscrepanciasArchivo(const QString &ruta, bool celdasCerradas = false)
{
    QByteArray d;
    if (!plat::LeeArchivo(ruta, d)) return "cannot read " + ruta.toStdString();
    return Discrepancias(d, celdasCerradas);
}

} // namespace sesiones_archivo

// Every session record of the data file at `ruta` follows the entry it
// names, as a reader without the program's matching reads them (and, with
// `celdasCerradas`, lies on no hour its entry closes).
inline void CompruebaSesionesGuardadas(const QString &ruta, bool celdasCerradas = false)
{
    EXPECT_EQ(sesiones_archivo::DiscrepanciasArchivo(ruta, celdasCerradas), "")
        << "session records of " << ruta.toStdString();
}
