#include "engine/pilaentradas.h"

#include "core/busquedas.h"
#include "core/horas.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "engine/claves.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/numerar.h"
#include "engine/ponersinpreguntar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

bool EnUso(int e)
{
    const AsigRec *a = RegAsig(e);
    return a && e < NAsig && a->ID == e && a->ASIG[0];
}

// A connection number a session carries: none (its entry's own hours), or
// its entry's.
bool MismaConexion(std::int16_t enSesion, std::int16_t enEntrada)
{
    return enSesion == std::int16_t(IdVacio) || enSesion == enEntrada;
}

// What a session of an entry repeats from it, its names resolved as the
// entry's texts say now.
struct Repetido
{
    SesionRec s{};
    // Its pool row as its sessions are built, and as a placed session takes
    // it when the stack is read or rebuilt (the two differ only for a level
    // or year longer than the pool's fields compare).
    std::int32_t filaColocada = IdVacio;

    Repetido() = default;
    explicit Repetido(const AsigRec &a)
    {
        AsigRec e = a;
        const NombresEntrada n = NombresDeEntrada(a);
        e.IdNomAsg = n.nomAsg;
        e.IdGrup = n.grup;
        e.IdProf = n.prof;
        e.IdAula = n.aula;
        RepiteEntrada(s, e);
        s.FilaAsigProf = FilaPoolDeEntrada(e);
        filaColocada = FilaPoolColocada(e);
    }
    bool MismaFilaPool(const SesionRec &x) const
    {
        return x.FilaAsigProf == s.FilaAsigProf || (x.Inicio >= 0 && x.FilaAsigProf == filaColocada);
    }
};

// The connected sessions of an entry, as its records or its matrix's cells
// give them: the length of each session (its first part's, times its
// parts) and their half-hours in all. The number of parts a session is laid
// in follows the unit of the week (an hour, or half an hour), which the
// general parameters may change under a stack built before: the lengths do
// not.
struct Conectadas
{
    std::vector<int> largos;
    int medias = 0;

    void Anota(int duracion, int parte, int partes)
    {
        medias += duracion;
        if (parte == 0) largos.push_back(std::max(partes, 1) * duracion);
    }
    bool Iguales(Conectadas &o)
    {
        std::sort(largos.begin(), largos.end());
        std::sort(o.largos.begin(), o.largos.end());
        return medias == o.medias && largos == o.largos;
    }
};

// The connection whose matrix an entry's connected sessions come from; -1
// for an entry of its own hours only.
int ConexionDe(const AsigRec &a)
{
    const int k = a.NCONFLEX != IdVacio ? a.NCONFLEX : a.NCON;
    return k >= 0 && k < kMaxConex ? k : -1;
}

// Whether connection k has a matrix laid.
bool ConMatriz(int k)
{
    return k >= 0 && k < kMaxConex && ListaConex && AnexoConex && ListaConex[k].Filas > 0 &&
           ListaConex[k].Columnas > 0 && !AnexoConex[k].Matriz.empty();
}

// Each cell of connection k's matrix that holds an entry in use, with that
// entry; false at a cell that holds an entry no longer in use.
template <class F> bool RecorreCeldas(int k, F f)
{
    for (int fila = 0; fila < ListaConex[k].Filas; ++fila)
        for (int col = 0; col < ListaConex[k].Columnas; ++col) {
            const CeldaConexRec *x = RegCeldaConex(k, fila, col);
            if (!x || x->Asig == IdVacio) continue;
            if (!EnUso(x->Asig)) return false;
            f(x->Asig, *x);
        }
    return true;
}

// The lengths (half-hours) of the sessions a sessions text lists; false for
// a text that marks how its sessions go together or follow each other,
// which no list of lengths alone tells.
bool Largos(const char *texto, std::vector<int> &largos)
{
    largos.clear();
    for (int k = 0;; ++k) {
        const int item = DuracionSesion(texto, k);
        if (item == 0) return true;
        if (item == '.' || item == '(' || item == ')') return false;
        largos.push_back(item);
    }
}

// Whether every matrix holds what the entries list now: each connection an
// entry's connected sessions come from has a matrix over the week in use,
// whose cells for that entry lay the hours its connected sessions text
// lists, in the sessions it lists, and no matrix holds an entry that has
// left its connection.
bool MatricesSiguen()
{
    if (!ListaConex || !AnexoConex) return true;
    const int entradas = std::clamp(NAsig, 0, MaxAsig);
    std::vector<Conectadas> celdas(static_cast<std::size_t>(entradas));
    const int columnas = ColumnasConex();
    for (int k = 0; k < kMaxConex; ++k) {
        if (!ConMatriz(k)) continue;
        if (ListaConex[k].Columnas != columnas) return false;
        bool siguen = true;
        const bool enUso = RecorreCeldas(k, [&](int e, const CeldaConexRec &c) {
            const AsigRec &a = ListaAsig[e];
            if (a.NCON != k && a.NCONFLEX != k) siguen = false;
            if (ConexionDe(a) == k && e < entradas)
                celdas[std::size_t(e)].Anota(c.Duracion, c.Parte, c.NPartes);
        });
        if (!enUso || !siguen) return false;
    }
    std::vector<int> largos;
    for (int e = 0; e < entradas; ++e) {
        if (!EnUso(e) || ConexionDe(ListaAsig[e]) < 0) continue;
        const AsigRec &a = ListaAsig[e];
        Conectadas &c = celdas[std::size_t(e)];
        if (LongitudSesiones(a.SESICON, sizeof a.SESICON) != c.medias) return false;
        if (!Largos(a.SESICON, largos)) continue;
        std::sort(largos.begin(), largos.end());
        std::sort(c.largos.begin(), c.largos.end());
        if (largos != c.largos) return false;
    }
    return true;
}

// Whether the connected sessions of every entry in use are the sessions its
// connection's matrix lays for it (wherever the cells stand: the
// distribution panel prepares their arrangement for the next build); an
// entry some session of which the user split by hand keeps its own.
bool CeldasSiguen(int entradas, const std::vector<char> &partida, std::vector<Conectadas> &conectadas)
{
    std::vector<Conectadas> celdas(static_cast<std::size_t>(entradas));
    for (int k = 0; k < kMaxConex; ++k)
        if (ConMatriz(k))
            RecorreCeldas(k, [&](int e, const CeldaConexRec &c) {
                if (e < entradas && ConexionDe(ListaAsig[e]) == k)
                    celdas[std::size_t(e)].Anota(c.Duracion, c.Parte, c.NPartes);
            });
    for (int e = 0; e < entradas; ++e) {
        const std::size_t i = std::size_t(e);
        if (!EnUso(e) || partida[i] || !ConMatriz(ConexionDe(ListaAsig[e]))) continue;
        if (!celdas[i].Iguales(conectadas[i])) return false;
    }
    return true;
}

// The lengths (half-hours) of the sessions an entry of its own hours lists;
// false for a text that marks how its sessions go with a connection or
// follow each other, which no list of lengths alone tells.
bool LargosPropios(const AsigRec &a, std::vector<int> &largos)
{
    largos.clear();
    if (a.NCON != IdVacio || a.NCONFLEX != IdVacio) return false;
    return Largos(a.SESI, largos);
}

} // namespace

bool PilaSigueEntradas()
{
    if (!Pila || !ListaAsig) return true;
    const int n = std::clamp(UltimaSesion + 1, 0, MaxSesiones);
    if (std::none_of(Pila, Pila + n, TieneAsig)) return true;
    const AbrevIndexadas indice;
    const int entradas = std::clamp(NAsig, 0, MaxAsig);
    std::vector<Repetido> repetido(static_cast<std::size_t>(entradas));
    std::vector<char> resuelta(std::size_t(entradas), 0);
    std::vector<int> medias(std::size_t(entradas), 0);
    // The length of each session of an entry, from its first part; the
    // entries some session of which was split by hand keep theirs.
    std::vector<std::vector<int>> sesiones(static_cast<std::size_t>(entradas));
    std::vector<char> partida(std::size_t(entradas), 0);
    std::vector<Conectadas> conectadas(static_cast<std::size_t>(entradas));
    for (int i = 0; i < n; ++i) {
        const SesionRec &s = Pila[i];
        if (!TieneAsig(s)) continue;
        if (!EnUso(s.Asig)) return false;
        const std::size_t e = std::size_t(s.Asig);
        const AsigRec &a = ListaAsig[e];
        if (!resuelta[e]) {
            repetido[e] = Repetido(a);
            resuelta[e] = 1;
        }
        const SesionRec &r = repetido[e].s;
        if (s.NomAsg != r.NomAsg || s.Grup != r.Grup || s.Prof != r.Prof || s.Aula != r.Aula ||
            s.Edificio != r.Edificio || s.NAlum != r.NAlum || s.Tipo != r.Tipo ||
            !MismaConexion(s.NCon, a.NCON) || !MismaConexion(s.NConFlex, a.NCONFLEX) ||
            !MismaConexion(s.NivelCon, a.NIVELCON) || !repetido[e].MismaFilaPool(s))
            return false;
        medias[e] += s.Duracion;
        if (s.Parte == 0) sesiones[e].push_back(s.NPartes * s.Duracion);
        if (s.Desagregada) partida[e] = 1;
        if (s.NCon != std::int16_t(IdVacio) || s.NConFlex != std::int16_t(IdVacio))
            conectadas[e].Anota(s.Duracion, s.Parte, s.NPartes);
    }
    if (!CeldasSiguen(entradas, partida, conectadas)) return false;
    std::vector<int> largos;
    for (int e = 0; e < entradas; ++e) {
        if (!EnUso(e)) continue;
        const std::size_t k = std::size_t(e);
        if (medias[k] != LongitudSesiones(ListaAsig[e].SESI, sizeof ListaAsig[e].SESI)) return false;
        if (partida[k] || !LargosPropios(ListaAsig[e], largos)) continue;
        std::sort(largos.begin(), largos.end());
        std::sort(sesiones[k].begin(), sesiones[k].end());
        if (largos != sesiones[k]) return false;
    }
    return true;
}

int AlineaMatricesConEntradas()
{
    if (MatricesSiguen()) return 0;
    // A connection of more entries than a matrix holds is refused by the
    // key assignment with a message: the checks tell it, not every save.
    std::vector<int> cuenta(kMaxConex, 0);
    for (int e = 0; e < std::clamp(NAsig, 0, MaxAsig); ++e)
        if (EnUso(e))
            for (const int k : {int(ListaAsig[e].NCON), int(ListaAsig[e].NCONFLEX)})
                if (k >= 0 && k < kMaxConex && ++cuenta[std::size_t(k)] >= kMaxAsigConex) return 0;
    ClavesPendientes = 1;
    return AsignaClav();
}

int AlineaPilaConEntradas()
{
    if (!HaySolucion || !Pila ||
        std::none_of(Pila, Pila + std::clamp(UltimaSesion + 1, 0, MaxSesiones), TieneAsig))
        return 0;
    // A stack that follows its entries is written as it stands, whatever
    // else changed: rebuilding it could only move what needs no moving.
    if (PilaSigueEntradas()) return 0;
    // Built from the entries in their own order, without the checks before
    // a run; data the checks refuse are not rebuilt from (Regenera's gate):
    // the user is told, and the file holds the stack as it stands.
    return Regenera(true, false) ? 1 : 0;
}

QByteArray SerializaConPilaAlineada(ClaseCopia clase, bool *reconstruida)
{
    if (reconstruida) *reconstruida = false;
    // A move waiting in the changes viewer holds the timetable half changed
    // (a kept state of that moment writes it as it was before the move).
    if (CambiosEnCurso > 0) return SerializaDatos(clase);
    // The file's matrices hold what its entries list, and its connected
    // sessions are held against them.
    AlineaMatricesConEntradas();
    if (clase != ClaseCopia::CopiaAutomatica) {
        const int r = AlineaPilaConEntradas();
        if (reconstruida) *reconstruida = r == 1;
        return SerializaDatos(clase);
    }
    QByteArray bytes;
    if (HaySolucion && !PilaSigueEntradas() && RegeneraDeCopia([&] { bytes = SerializaDatos(clase); }))
        return bytes;
    return SerializaDatos(clase);
}

int SigueRecursoBorrado(const std::vector<int> &sesiones, const std::function<void()> &limpia)
{
    // Each placed ring once, by a member of it and its ring start, with the
    // group, teacher and room each of its members had.
    struct Anillo
    {
        int sesion, inicio;
        std::vector<std::array<int, 4>> recursos; // member, group, teacher, room
    };
    std::vector<Anillo> anillos;
    std::vector<char> visto(std::size_t(std::clamp(UltimaSesion + 1, 0, MaxSesiones)), 0);
    for (int s : sesiones) {
        const SesionRec *m = SesionEnUso(s);
        if (!m || !TieneAsig(*m) || m->Inicio < 0) continue;
        const int menor = MenorDelAnillo(s);
        if (std::size_t(menor) >= visto.size() || visto[std::size_t(menor)]) continue;
        visto[std::size_t(menor)] = 1;
        Anillo a{s, InicioAnillo(*m), {}};
        RecorreAnillo(s, [&](int i, SesionRec &x) {
            if (TieneAsig(x)) a.recursos.push_back({i, GrupSesion(x), ProfSesion(x), AulaSesion(x)});
            return true;
        });
        anillos.push_back(std::move(a));
    }
    // Taken out and put back, each ring keeps the flags it had at its hour.
    const MarcasDelActo marcas;
    for (const Anillo &a : anillos)
        LevantaAnillo(a.sesion);
    limpia();
    std::vector<SesionQuitada> quitadas;
    for (const Anillo &a : anillos) {
        // Its chosen rooms and pool teachers back, but those of the record
        // deleted.
        RecorreAnillo(a.sesion, [](int, SesionRec &m) {
            if (TieneAsig(m)) {
                m.AulaElegida = m.AulaGuardada;
                m.ProfElegido = m.ProfElegidoGuardado;
            }
            return true;
        });
        // A ring whose members keep the group, teacher and room they had
        // (or none where the record deleted was theirs) stays at its hour.
        // One that takes another for it there (the own one of a stand-in
        // deleted), or needs one (a pool session whose pool teacher went,
        // a session of several rooms whose chosen room went), is put there
        // as an act that cannot ask puts a session.
        bool otros = false;
        for (const auto &[i, g, p, au] : a.recursos) {
            const SesionRec &m = Pila[i];
            const int ahora[3] = {GrupSesion(m), ProfSesion(m), AulaSesion(m)};
            const int antes[3] = {g, p, au};
            for (int k = 0; k < 3; ++k)
                otros = otros || (ahora[k] >= 0 && ahora[k] != antes[k]);
            otros = otros || (m.Prof == IdVarios && ProfSesion(m) < 0) ||
                    (m.Aula == IdVarios && AulaSesion(m) < 0);
        }
        if (otros ? PonSinPreguntar(a.sesion, a.inicio) : PonSesion(a.sesion, a.inicio)) continue;
        RecorreAnillo(a.sesion, [&](int i, SesionRec &m) {
            if (TieneAsig(m)) quitadas.push_back({i, InicioMiembro(m, a.inicio) - m.Parte * UnidadHora()});
            return true;
        });
    }
    // The groups each pool teacher takes, as a read of the file counts them.
    if (!anillos.empty() && ListaAsigProf) {
        for (int f = 0; f < MaxAsigProf; ++f)
            std::memset(ListaAsigProf[f].NGRSolucion, 0, sizeof ListaAsigProf[f].NGRSolucion);
        for (int i = 0; i <= UltimaSesion; ++i)
            HeredaAsigProf(i);
    }
    if (!quitadas.empty()) AvisaSesionesQuitadas(quitadas, false);
    return int(quitadas.size());
}
