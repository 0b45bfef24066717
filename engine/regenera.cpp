#include "engine/regenera.h"

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/cambios.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "engine/carga.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/hueco.h"
#include "engine/numerar.h"
#include "engine/ponersinpreguntar.h"
#include "engine/regenera_textos.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"
#include "engine/valora.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <tuple>

namespace {

// The mark of a new record kept for an old ring that stood unplaced while
// the second pass pairs (Regeneracion::Reserva); none once it has.
constexpr std::int32_t kReservada = 2;

bool Colocada(const SesionRec &s)
{
    return TieneAsig(s) && s.Inicio >= 0;
}

// What a session takes over from the old one it stands for, besides its
// start: its flags, the teacher and room chosen for it and its
// reassignments.
void TomaEleccionesDe(SesionRec &s, const SesionRec &o)
{
    s.Flags = o.Flags;
    s.ProfElegido = o.ProfElegido;
    s.ProfElegidoGuardado = o.ProfElegidoGuardado;
    s.AulaElegida = o.AulaElegida;
    s.AulaGuardada = o.AulaGuardada;
    s.ProfReasig = o.ProfReasig;
    s.GrupReasig = o.GrupReasig;
    s.AulaReasig = o.AulaReasig;
}

// A session that loses its start loses its fixed and marked flags with it:
// a fixed or marked session without a slot is nowhere to be kept or moved.
void SinInicio(SesionRec &s)
{
    s.Inicio = -1;
    s.Flags = 0;
}

int Mascara(const SesionRec &q, const SesionRec &o)
{
    return (q.NomAsg == o.NomAsg ? 1 : 0) | (q.Grup == o.Grup ? 2 : 0) | (q.Prof == o.Prof ? 4 : 0) |
           (q.Aula == o.Aula ? 8 : 0);
}

bool Vale(int mascara, int pasada)
{
    return pasada == 1 ? mascara == 15 : mascara > 0;
}

// The ring of new session q: its size j and its lowest index b. False when
// the links leave the stack, never come back to q, or the members are not
// the consecutive positions b to b + j - 1 that the pairing counts on. A ring
// can have no more members than the stack, so that many steps decide.
bool AnilloNuevo(int q, int &j, int &b)
{
    j = 0;
    b = q;
    int mayor = q, i = q;
    do {
        if (i < 0 || i > UltimaSesion || j > UltimaSesion) return false;
        ++j;
        b = std::min(b, i);
        mayor = std::max(mayor, i);
        i = Pila[i].SigConectada;
    } while (i != q);
    return mayor - b + 1 == j;
}

void Limpia(std::vector<int> &nuevas, std::vector<int> &viejas)
{
    nuevas.clear();
    viejas.clear();
}

// The comparison of data older than version E, where a session of several
// hours was one record: the new session's parts together must be as long as
// the old record.
int ComparaRegenAntiguo(const SesionRec &q, const SesionRec &o)
{
    if (o.MarcaRegenera == 1 || q.MarcaRegenera == kReservada || !TieneAsig(q) || o.Asig == IdVacio) return 0;
    if (q.NCon != o.NCon || q.NConFlex != o.NConFlex || q.Inicio >= 0) return 0;
    if (int(std::max<std::int16_t>(q.NPartes, 1)) * q.Duracion != o.Duracion) return 0;
    return Mascara(q, o);
}

// Rings of data older than version E. Every old member with a subject entry
// feeds one new session, all of whose parts it feeds; placeholders of the new
// ring are fed by none.
int BuscaAnilloAntiguo(const SesionRec *anillo, std::vector<int> &nuevas, std::vector<int> &viejas, int &n,
                       int pasada)
{
    int guia = -1;
    for (int k = 0; k < n && guia < 0; ++k)
        if (anillo[k].Asig != IdVacio) guia = k;
    if (guia < 0) return 0;
    int ultimoB = -1;
    for (int q = 0; q <= UltimaSesion; ++q) {
        if (!Vale(ComparaRegenAntiguo(Pila[q], anillo[guia]), pasada)) continue;
        int j = 0, b = 0;
        if (!AnilloNuevo(q, j, b) || b == ultimoB) continue;
        ultimoB = b;
        nuevas.assign(std::size_t(j), -1);
        viejas.assign(std::size_t(j), -1);
        std::vector<char> usada(std::size_t(n), 0);
        int r = 255;
        bool bien = true;
        for (int l = 0; l < j && bien; ++l) {
            const int t = b + l;
            const SesionRec &s = Pila[t];
            nuevas[std::size_t(l)] = t;
            if (s.Asig == IdVacio) continue;
            // A later part takes the old record of the first part of its session.
            int previa = -1;
            if (s.Parte > 0 && s.GrupoPartes != IdVacio)
                for (int m = 0; m < l && previa < 0; ++m)
                    if (Pila[b + m].GrupoPartes == s.GrupoPartes && Pila[b + m].Asig == s.Asig) previa = m;
            if (previa >= 0 && viejas[std::size_t(previa)] >= 0) {
                viejas[std::size_t(l)] = viejas[std::size_t(previa)];
                continue;
            }
            bien = false;
            for (int k = 0; k < n && !bien; ++k) {
                if (usada[std::size_t(k)] || anillo[k].Asig == IdVacio) continue;
                const int m = ComparaRegenAntiguo(s, anillo[k]);
                if (!Vale(m, pasada)) continue;
                usada[std::size_t(k)] = 1;
                viejas[std::size_t(l)] = k;
                r = std::min(r, m);
                bien = true;
            }
        }
        for (int k = 0; k < n && bien; ++k)
            bien = usada[std::size_t(k)] || anillo[k].Asig == IdVacio;
        if (bien) {
            n = j;
            return r;
        }
    }
    Limpia(nuevas, viejas);
    return 0;
}

// How well a pair agrees: the fields in common, then the same subject entry,
// then the same cell of its matrix (for a session of an entry's own, its
// running number among the entry's sessions). Alike sessions agree in all
// but the cell: an unchanged data set gives each placement back to the
// session that held it, not to the first alike one, so that its stack comes
// out as it stood.
struct Calidad
{
    int campos = -1;
    int celdas = 0;

    Calidad() = default;
    Calidad(int mascara, const SesionRec &nueva, const SesionRec &vieja)
        : campos(2 * std::popcount(unsigned(mascara & 15)) + (nueva.Asig == vieja.Asig ? 1 : 0)),
          celdas(nueva.FilaMatriz == vieja.FilaMatriz && nueva.ColMatriz == vieja.ColMatriz ? 1 : 0)
    {
    }
    Calidad &operator+=(const Calidad &o)
    {
        campos += o.campos;
        celdas += o.celdas;
        return *this;
    }
    auto operator<=>(const Calidad &) const = default;
};

// A pairing of an old ring with the new sessions b to b + n - 1: the new
// index and the old member of each position, the smallest mask of the pairs
// and how well they agree.
struct Pareja
{
    std::vector<int> nuevas, viejas;
    int r = 0;
    Calidad calidad;

    bool Hecha() const { return calidad.campos >= 0; }
    // Every field, the same subject entry and the same cell in every pair:
    // no other ring can agree better.
    bool Perfecta(int n) const { return calidad.campos == 9 * n && calidad.celdas == n; }
    int Entrega(std::vector<int> &n, std::vector<int> &v)
    {
        if (!Hecha()) return 0;
        n = std::move(nuevas);
        v = std::move(viejas);
        return r;
    }
};

// Pairs each old member, in order, with a position not yet taken whose
// session compares as the pass asks. Each takes the position that agrees
// with it best (the first of equals); when that leaves a later member
// without one, the first position that compares is taken instead. Each old
// member goes onto the session it was paired with, not onto the one at its
// own position: a ring whose members come in another order keeps every
// member's chosen room, pool teacher and reassignments on its own session.
bool Empareja(const SesionRec *anillo, int n, int b, int pasada,
              int (*compara)(const SesionRec &, const SesionRec &), Pareja &p)
{
    for (bool mejor : {true, false}) {
        p.nuevas.assign(std::size_t(n), -1);
        p.viejas.assign(std::size_t(n), -1);
        p.r = 255;
        p.calidad = Calidad();
        p.calidad.campos = 0;
        bool todas = true;
        for (int k = 0; k < n && todas; ++k) {
            int elegida = -1, mascara = 0;
            Calidad calidad;
            for (int l = 0; l < n; ++l) {
                if (p.nuevas[std::size_t(l)] != -1) continue;
                const int m = compara(Pila[b + l], anillo[k]);
                if (!Vale(m, pasada)) continue;
                const Calidad c(m, Pila[b + l], anillo[k]);
                if (c > calidad) {
                    elegida = l;
                    calidad = c;
                    mascara = m;
                }
                if (!mejor) break;
            }
            todas = elegida >= 0;
            if (!todas) break;
            p.nuevas[std::size_t(elegida)] = b + elegida;
            p.viejas[std::size_t(elegida)] = k;
            p.r = std::min(p.r, mascara);
            p.calidad += calidad;
        }
        if (todas) return true;
    }
    p.calidad = Calidad();
    return false;
}

// The meter of the main window: i x 100 / UltimaSesion, shown when even.
class Medidor
{
public:
    void Cero()
    {
        ultimo_ = 0;
        plat::Prog().Medidor(0);
    }
    void Muestra(int i)
    {
        if (UltimaSesion <= 0) return;
        const int p = std::clamp(int(std::int64_t(i) * 100 / UltimaSesion), 0, 100);
        if (p % 2 != 0 || p == ultimo_) return;
        ultimo_ = p;
        plat::Prog().Medidor(p);
    }

private:
    int ultimo_ = -1;
};

void Etapa(int n)
{
    plat::Prog().Estado(Mensaje(txt::Otros::STrabajando) + QStringLiteral(" %1/4").arg(n));
}

// The carrying over of one placement: the copy of the previous stack and its
// matrix cells, the passes over it.
class Regeneracion
{
public:
    std::vector<SesionRec> vieja;
    std::vector<int> filaVieja, colVieja;
    // The new index each old session's placement went to; -1 none.
    std::vector<int> nuevoIndice;
    // The old rings the passes paired and the new sessions they paired them
    // with, whatever became of the placement after: no ring of another
    // shape takes what they left.
    std::vector<char> pasadaVieja, pasadaNueva;
    // The new sessions of rings that are, member for member, old rings
    // that stood unplaced: a line nobody changed whose session had no hour
    // has none given.
    std::vector<char> reservada;
    // The rings the second pass paired, each by a member and the ring start
    // its old ring held: sessions that agree with their old ones in some of
    // subject, group, teacher and room only, put at that hour by the put
    // test once the rings paired whole stand.
    std::vector<std::pair<int, int>> diferidas;
    int viejaUltima = -1;
    Medidor medidor;

    void Pasada(int pasada)
    {
        std::vector<int> nuevas, viejas;
        int k = 0;
        while (k <= viejaUltima) {
            const SesionRec &o = vieja[std::size_t(k)];
            if (o.MarcaRegenera == 1 || (TieneAsig(o) && o.Inicio < 0)) {
                ++k;
                continue;
            }
            // The old ring's members are the positions up to the one its first
            // member links to, never past the copy.
            int n = o.SigConectada - k + 1;
            if (n <= 0 || k + n - 1 > viejaUltima || n > UltimaSesion + 1) n = 1;
            const int primero = k;
            k += n;
            const int r = BuscaAnilloRegen(&vieja[std::size_t(primero)], nuevas, viejas, n, pasada);
            medidor.Muestra(k);
            if (pasada == 1 ? r != 15 : r == 0) continue;
            for (int v = primero; v < k; ++v)
                pasadaVieja[std::size_t(v)] = 1;
            for (int t : nuevas)
                if (t >= 0 && t < int(pasadaNueva.size())) pasadaNueva[std::size_t(t)] = 1;
            Copia(primero, nuevas, viejas, n, pasada == 1);
        }
    }

    // The old rings that stood unplaced, each paired with the new ring that
    // is it member for member (as the first pass pairs), which is kept from
    // the second pass and from the rings of another shape. Nothing is
    // carried: both stand unplaced.
    void Reserva()
    {
        std::vector<int> nuevas, viejas;
        int k = 0;
        while (k <= viejaUltima) {
            const SesionRec &o = vieja[std::size_t(k)];
            int n = o.SigConectada - k + 1;
            if (n <= 0 || k + n - 1 > viejaUltima || n > UltimaSesion + 1) n = 1;
            const int primero = k;
            k += n;
            bool sinHora = o.MarcaRegenera != 1;
            for (int v = primero; v < k && sinHora; ++v)
                sinHora = !Colocada(vieja[std::size_t(v)]) && vieja[std::size_t(v)].MarcaRegenera != 1;
            if (!sinHora || !std::any_of(vieja.begin() + primero, vieja.begin() + k, TieneAsig)) continue;
            if (BuscaAnilloRegen(&vieja[std::size_t(primero)], nuevas, viejas, n, 1) != 15) continue;
            for (int v = primero; v < k; ++v)
                vieja[std::size_t(v)].MarcaRegenera = 1;
            for (int t : nuevas)
                if (t >= 0 && t < int(reservada.size())) {
                    reservada[std::size_t(t)] = 1;
                    pasadaNueva[std::size_t(t)] = 1;
                    Pila[t].MarcaRegenera = kReservada;
                }
        }
    }
    // The new records' marks back to none once nothing more is paired.
    void QuitaReservas()
    {
        for (int t = 0; t <= UltimaSesion; ++t)
            if (Pila[t].MarcaRegenera == kReservada) Pila[t].MarcaRegenera = 0;
    }

    // Each new member takes what its old member held. A ring the first
    // pass paired (`tiende`) is laid into the grids, and a room without a
    // free layer takes the whole ring off; one the second pass paired is
    // left unplaced, its ring start noted for the put test.
    void Copia(int primero, const std::vector<int> &nuevas, const std::vector<int> &viejas, int n,
               bool tiende)
    {
        const int u = UnidadHora();
        const int usadas = CeldasUsadas();
        int inicioAnillo = -1, miembro = -1;
        for (int m = 0; m < n; ++m) {
            const int t = nuevas[std::size_t(m)];
            if (t < 0) continue;
            SesionRec &s = Pila[t];
            const int om = viejas[std::size_t(m)];
            SesionRec *o = om >= 0 ? &vieja[std::size_t(primero + om)] : nullptr;
            if (!o) continue;
            const int enlaceNuevo = m == 0 ? nuevas[0] + n - 1 : t - 1;
            if (s.Asig == IdVacio) {
                s.Desagregada = o->Desagregada;
                if (s.Desagregada) s.SigConectada = enlaceNuevo;
                o->MarcaRegenera = 1;
                continue;
            }
            s.Inicio = o->Inicio;
            TomaEleccionesDe(s, *o);
            if (VersionDatos >= 'E') {
                if (o->Desagregada) s.SigConectada = enlaceNuevo;
                s.GrupoPartes = o->GrupoPartes;
                s.Parte = o->Parte;
                s.NPartes = o->NPartes;
                s.Desagregada = o->Desagregada;
                s.Desplaz = o->Desplaz;
                const int conex = s.NConFlex != IdVacio ? s.NConFlex : s.NCon;
                if (conex != IdVacio)
                    if (CeldaConexRec *c = RegCeldaConex(conex, FilaMatriz(t), ColMatriz(t))) {
                        c->Parte = s.Parte;
                        c->NPartes = s.NPartes;
                    }
            } else if (o->Duracion > u && s.Inicio >= 0) {
                s.Inicio += s.Parte * u;
            }
            // A start whose cells would run past the week is no placement.
            if (s.Inicio < 0 || s.Inicio + std::max<int>(s.Duracion, 1) > usadas) {
                SinInicio(s);
                continue;
            }
            o->MarcaRegenera = 1;
            nuevoIndice[std::size_t(primero + om)] = t;
            if (!tiende) {
                if (inicioAnillo < 0) {
                    inicioAnillo = InicioAnillo(s);
                    miembro = t;
                }
                continue;
            }
            if (!Tiende(t)) {
                // The members that follow stay unplaced: QuitaSesion took the
                // starts of the whole ring.
                QuitaSesion(t);
                return;
            }
        }
        if (tiende || miembro < 0) return;
        // Unplaced until the put test, the flags it takes over kept with it;
        // no other old ring is paired with it meanwhile.
        for (int t : nuevas)
            if (t >= 0) {
                Pila[t].Inicio = -1;
                Pila[t].MarcaRegenera = kReservada;
            }
        diferidas.emplace_back(miembro, inicioAnillo);
    }

    // The cells of new session t: its group and teacher take it whatever they
    // held; its room the first layer free or held by its own ring.
    static bool Tiende(int t)
    {
        SesionRec &s = Pila[t];
        std::int32_t *grup = OcupGrupSesion(s);
        std::int32_t *prof = OcupProfSesion(s);
        const int aula = AulaSesion(s);
        std::int32_t *capas = aula < 0 ? nullptr : OcupAula(aula);
        const int capacidad = capas ? CapacidadAula(ListaAula[aula].CUAD, s.Inicio, s.Duracion) : 0;
        for (int c = s.Inicio; c < s.Inicio + s.Duracion; ++c) {
            if (grup) grup[c] = t;
            if (prof) prof[c] = t;
            if (capas && !OcupaCapaAula(capas, c, t, capacidad)) return false;
        }
        return true;
    }
};

// A link that leads nowhere (out of the stack, or into a cycle that never
// comes back) makes its session a ring by itself. The walk follows each
// chain once and knows a cycle when it meets it, however long the ring.
void CompruebaAnillos()
{
    const int n = UltimaSesion + 1;
    if (n <= 0) return;
    enum : char { kSinVer, kEnCamino, kEnAnillo, kSuelta };
    std::vector<char> estado(std::size_t(n), kSinVer);
    std::vector<int> camino;
    for (int x = 0; x < n; ++x) {
        if (estado[std::size_t(x)] != kSinVer) continue;
        camino.clear();
        int i = x;
        while (i >= 0 && i < n && estado[std::size_t(i)] == kSinVer) {
            estado[std::size_t(i)] = kEnCamino;
            camino.push_back(i);
            i = Pila[i].SigConectada;
        }
        // The chain closed on itself at i: from there on it is a ring.
        const bool cierra = i >= 0 && i < n && estado[std::size_t(i)] == kEnCamino;
        bool enAnillo = false;
        for (int c : camino) {
            if (cierra && c == i) enAnillo = true;
            estado[std::size_t(c)] = enAnillo ? kEnAnillo : kSuelta;
        }
    }
    for (int x = 0; x < n; ++x)
        if (estado[std::size_t(x)] == kSuelta) {
            SesionRec &s = Pila[x];
            s.SigConectada = x;
            s.Parte = 0;
            s.NPartes = 1;
            s.GrupoPartes = IdVacio;
            s.Desagregada = 1;
        }
}

// One of two rings in conflict leaves the timetable: the later one, unless
// it belongs to a connection and the earlier one does not.
void QuitaUno(int x, int X, int y, int Y)
{
    if (Pila[Y].NCon != IdVacio && Pila[X].NCon == IdVacio)
        QuitaSesion(x);
    else
        QuitaSesion(y);
}

// The third stage, over the timetable as it stands when the stage begins.
// Sessions only leave the timetable during it, and nothing of theirs but
// their starts and flags changes, so what can meet is known at the outset:
// two sessions meet only at one start, over one group, one teacher or one
// room, or as sessions of one entry. The sessions are grouped by those keys,
// and a ring is compared only with the rings that share one with it, in the
// order and with the outcome of the walk of every later session for every
// placed one: the same sessions leave, in the same order. Expects closed
// rings, as the ring check leaves them.
class Conflictos
{
public:
    Conflictos();
    // Rings that meet: of two, one leaves.
    void Anillos(Medidor &medidor);
    // Sessions at one start with a group or a teacher in common, of rings
    // the first sweep left.
    void SegundoBarrido(Medidor &medidor);

private:
    enum Clase : int { kGrupo, kProfesor, kAula, kEntrada, kClases };

    // Where member m comes in the walk of its ring from s.
    int Paso(int s, int m) const
    {
        const int t = int(miembros_[std::size_t(cabeza_[std::size_t(s)])].size());
        return (lugar_[std::size_t(m)] - lugar_[std::size_t(s)] + t) % t;
    }
    bool Chocan(int X, int Y, int y) const;

    int n_ = 0;
    // By session: the lowest index of its ring, and its place in the walk of
    // the ring from there.
    std::vector<int> cabeza_, lugar_;
    // By ring (its lowest index): its members in that walk; the other rings
    // that share a start and a group, teacher or room with it.
    std::vector<std::vector<int>> miembros_, socios_;
    // The placed sessions of one start and one group, teacher, room or
    // entry, in stack order, where two rings (for an entry, two sessions)
    // share them; by session, its set of each class, -1 none.
    std::vector<std::vector<int>> conjuntos_;
    std::vector<std::array<int, kClases>> de_;
};

Conflictos::Conflictos() : n_(std::max(UltimaSesion + 1, 0))
{
    const std::size_t n = std::size_t(n_);
    cabeza_.assign(n, -1);
    lugar_.assign(n, 0);
    miembros_.resize(n);
    socios_.resize(n);
    de_.assign(n, {-1, -1, -1, -1});
    std::vector<int> anillo;
    for (int x = 0; x < n_; ++x) {
        if (cabeza_[std::size_t(x)] >= 0) continue;
        anillo.clear();
        RecorreAnillo(x, [&](int i, SesionRec &) {
            anillo.push_back(i);
            return true;
        });
        std::rotate(anillo.begin(), std::min_element(anillo.begin(), anillo.end()), anillo.end());
        for (std::size_t k = 0; k < anillo.size(); ++k) {
            cabeza_[std::size_t(anillo[k])] = anillo[0];
            lugar_[std::size_t(anillo[k])] = int(k);
        }
        miembros_[std::size_t(anillo[0])] = anillo;
    }

    struct Entrada
    {
        std::uint64_t clave;
        int sesion;
        bool operator<(const Entrada &o) const
        {
            return clave != o.clave ? clave < o.clave : sesion < o.sesion;
        }
    };
    std::vector<Entrada> entradas;
    entradas.reserve(n * kClases);
    for (int s = 0; s < n_; ++s) {
        const SesionRec &x = Pila[s];
        if (!Colocada(x)) continue;
        const int ids[kClases] = {GrupSesion(x), ProfSesion(x), AulaSesion(x), x.Asig};
        for (int k = 0; k < kClases; ++k)
            if (ids[k] >= 0)
                entradas.push_back({std::uint64_t(k) << 56 | std::uint64_t(std::uint32_t(ids[k])) << 24 |
                                        std::uint64_t(std::uint32_t(x.Inicio) & 0xFFFFFF),
                                    s});
    }
    std::sort(entradas.begin(), entradas.end());
    std::vector<int> cabezas;
    for (std::size_t i = 0, j = 0; i < entradas.size(); i = j) {
        while (j < entradas.size() && entradas[j].clave == entradas[i].clave)
            ++j;
        const int clase = int(entradas[i].clave >> 56);
        cabezas.clear();
        for (std::size_t k = i; k < j; ++k)
            cabezas.push_back(cabeza_[std::size_t(entradas[k].sesion)]);
        std::sort(cabezas.begin(), cabezas.end());
        cabezas.erase(std::unique(cabezas.begin(), cabezas.end()), cabezas.end());
        if (j - i < 2 || (clase != kEntrada && cabezas.size() < 2)) continue;
        std::vector<int> conjunto;
        for (std::size_t k = i; k < j; ++k) {
            conjunto.push_back(entradas[k].sesion);
            de_[std::size_t(entradas[k].sesion)][std::size_t(clase)] = int(conjuntos_.size());
        }
        conjuntos_.push_back(std::move(conjunto));
        if (clase == kEntrada) continue;
        for (int a : cabezas)
            for (int b : cabezas)
                if (a != b) socios_[std::size_t(a)].push_back(b);
    }
    for (std::vector<int> &v : socios_) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    }
}

// Members X and Y of two rings cannot stand where they are: the same start
// and the same group, the same teacher, or the same room with more rings
// there at that start than the room holds (counted over every session up to
// the later of y and Y). A ring takes one place in a room, as it takes one
// layer of the room's grid however many of its members meet there.
bool Conflictos::Chocan(int X, int Y, int y) const
{
    const SesionRec &a = Pila[X], &b = Pila[Y];
    if (!Colocada(a) || !Colocada(b) || a.Inicio != b.Inicio) return false;
    const int g = GrupSesion(a);
    if (g >= 0 && g == GrupSesion(b)) return true;
    const int p = ProfSesion(a);
    if (p >= 0 && p == ProfSesion(b)) return true;
    const int r = AulaSesion(a);
    if (r < 0 || r != AulaSesion(b)) return false;
    // X and Y are two rings in the room at that start: its set is there.
    const int c = de_[std::size_t(X)][kAula];
    if (c < 0) return false;
    const int capacidad = CapacidadAula(ListaAula[r].CUAD, a.Inicio, a.Duracion);
    // The rings met so far, up to one more than the room holds.
    int anillos[kCapasAula + 1];
    int cuenta = 0;
    const int hasta = std::max(y, Y);
    for (int z : conjuntos_[std::size_t(c)]) {
        if (z > hasta) break;
        if (!Colocada(Pila[z])) continue;
        const int cabeza = cabeza_[std::size_t(z)];
        if (std::find(anillos, anillos + cuenta, cabeza) != anillos + cuenta) continue;
        anillos[cuenta++] = cabeza;
        if (cuenta > capacidad || cuenta > kCapasAula) return true;
    }
    return false;
}

// For each placed x in stack order and each placed y after it: a session of
// the same entry at the same start leaves; another ring is walked member by
// member from y for every member of x's ring from x, and at the first pair
// that meets one of the two rings leaves and x moves past the member of its
// ring that met. Only the sessions of the rings that share a key with x's
// ring, and those of its entry at its start, can be acted on; of a pair of
// rings, only the members that share a key can meet.
void Conflictos::Anillos(Medidor &medidor)
{
    struct Par
    {
        int pasoX, pasoY, X, Y;
    };
    std::vector<int> candidatas;
    std::vector<Par> pares;
    for (int x = 0; x < n_;) {
        medidor.Muestra(x);
        if (!Colocada(Pila[x])) {
            ++x;
            continue;
        }
        const int cx = cabeza_[std::size_t(x)];
        candidatas.clear();
        for (int h : socios_[std::size_t(cx)])
            for (int y : miembros_[std::size_t(h)])
                if (y > x) candidatas.push_back(y);
        if (const int c = de_[std::size_t(x)][kEntrada]; c >= 0)
            for (int y : conjuntos_[std::size_t(c)])
                if (y > x) candidatas.push_back(y);
        std::sort(candidatas.begin(), candidatas.end());
        candidatas.erase(std::unique(candidatas.begin(), candidatas.end()), candidatas.end());
        int w = x;
        bool choque = false;
        for (std::size_t i = 0; i < candidatas.size() && !choque; ++i) {
            const int y = candidatas[i];
            const SesionRec &sy = Pila[y];
            if (!Colocada(sy)) continue;
            if (sy.Asig == Pila[x].Asig) {
                if (sy.Inicio == Pila[x].Inicio) QuitaSesion(y);
                continue;
            }
            const int cy = cabeza_[std::size_t(y)];
            if (cy == cx) continue;
            pares.clear();
            for (int Y : miembros_[std::size_t(cy)])
                for (int k : {kGrupo, kProfesor, kAula})
                    if (const int c = de_[std::size_t(Y)][std::size_t(k)]; c >= 0)
                        for (int X : conjuntos_[std::size_t(c)])
                            if (cabeza_[std::size_t(X)] == cx)
                                pares.push_back({Paso(x, X), Paso(y, Y), X, Y});
            std::sort(pares.begin(), pares.end(), [](const Par &a, const Par &b) {
                return a.pasoX != b.pasoX ? a.pasoX < b.pasoX : a.pasoY < b.pasoY;
            });
            for (const Par &p : pares) {
                if (!Chocan(p.X, p.Y, y)) continue;
                choque = true;
                w = p.X;
                QuitaUno(x, p.X, y, p.Y);
                break;
            }
        }
        x += choque ? std::max(1, Pila[w].SigConectada - x + 1) : 1;
    }
}

void Conflictos::SegundoBarrido(Medidor &medidor)
{
    std::vector<int> candidatas;
    for (int x = 0; x < n_; ++x) {
        medidor.Muestra(x);
        if (!Colocada(Pila[x])) continue;
        const int gx = GrupSesion(Pila[x]), px = ProfSesion(Pila[x]);
        if (gx < 0 && px < 0) continue;
        candidatas.clear();
        for (int k : {kGrupo, kProfesor})
            if (const int c = de_[std::size_t(x)][std::size_t(k)]; c >= 0)
                for (int y : conjuntos_[std::size_t(c)])
                    if (y > x) candidatas.push_back(y);
        std::sort(candidatas.begin(), candidatas.end());
        candidatas.erase(std::unique(candidatas.begin(), candidatas.end()), candidatas.end());
        for (std::size_t i = 0; i < candidatas.size() && Colocada(Pila[x]); ++i) {
            const int y = candidatas[i];
            const SesionRec &sy = Pila[y];
            if (!Colocada(sy) || sy.Inicio != Pila[x].Inicio) continue;
            const bool mismo = (gx >= 0 && gx == GrupSesion(sy)) || (px >= 0 && px == ProfSesion(sy));
            if (mismo && cabeza_[std::size_t(y)] != cabeza_[std::size_t(x)]) QuitaUno(x, x, y, y);
        }
    }
}

// Pool sessions that came through without a teacher from their pool.
void QuitaSinProfesor()
{
    for (int x = 0; x <= UltimaSesion; ++x)
        if (Colocada(Pila[x]) && Pila[x].Prof == IdVarios && Pila[x].ProfElegido == IdVacio) QuitaSesion(x);
}

// The third stage: rings that meet, pool sessions without their teacher,
// and what the first sweep left of sessions that share a group or a teacher.
void TerceraEtapa(Medidor &medidor)
{
    Conflictos c;
    c.Anillos(medidor);
    QuitaSinProfesor();
    c.SegundoBarrido(medidor);
}

void Abrev(char (&destino)[12], const char *campo, std::size_t ancho)
{
    const std::size_t n = std::min(strnlen(campo, ancho), sizeof destino - 1);
    std::memcpy(destino, campo, n);
    destino[n] = '\0';
}

// The entry an old record of a flexible connection stands for now. The
// entries of one connection may differ only in their level (the two halves
// of a group with the same subject and teacher), which the subject, group
// and teacher alone cannot tell apart: the entry of the record's own
// connection and level comes first.
std::int32_t EntradaFlexible(const SesionRec &o)
{
    for (int e = 0; e < std::min(NAsig, MaxAsig); ++e) {
        const AsigRec &a = ListaAsig[e];
        if (a.ID < IdVacio && a.NCONFLEX == o.NConFlex && a.NIVELCON == o.NivelCon &&
            a.IdNomAsg == o.NomAsg && a.IdGrup == o.Grup && a.IdProf == o.Prof)
            return e;
    }
    char a[12] = {}, g[12] = {}, p[12] = {};
    if (o.NomAsg >= 0 && o.NomAsg < MaxNomAsg)
        Abrev(a, ListaNomAsg[o.NomAsg].ABREV, sizeof ListaNomAsg[o.NomAsg].ABREV);
    if (o.Grup >= 0 && o.Grup < IdVarios && o.Grup < MaxGrup)
        Abrev(g, ListaGrup[o.Grup].ABREV, sizeof ListaGrup[o.Grup].ABREV);
    if (o.Prof == IdVarios)
        std::strcpy(p, "*");
    else if (o.Prof >= 0 && o.Prof < IdVarios && o.Prof < MaxProf)
        Abrev(p, ListaProf[o.Prof].ABREV, sizeof ListaProf[o.Prof].ABREV);
    return BuscaAsigConex(a, g, p, o.NCon);
}

// Sessions of flexible connections take back their old record, the user's
// distribution of the connection included, with the entry looked up again.
void Flexibles(Regeneracion &r)
{
    const int viejas = r.viejaUltima + 1;
    for (int s = 0; s <= UltimaSesion; ++s) {
        r.medidor.Muestra(s);
        SesionRec &x = Pila[s];
        if (!Colocada(x) || x.NConFlex == IdVacio) continue;
        const int fila = FilaMatriz(s), col = ColMatriz(s);
        int v = 0;
        for (; v < viejas; ++v) {
            const SesionRec &o = r.vieja[std::size_t(v)];
            if (o.NConFlex == x.NConFlex && r.filaVieja[std::size_t(v)] == fila &&
                r.colVieja[std::size_t(v)] == col && o.NomAsg == x.NomAsg && o.Grup == x.Grup &&
                o.Prof == x.Prof)
                break;
        }
        if (v == viejas) continue;
        const SesionRec &o = r.vieja[std::size_t(v)];
        // An old record without a start gives nothing back: the session keeps
        // the placement the first passes gave it.
        if (o.Inicio < 0) continue;
        std::int32_t asig = x.Asig;
        const std::int32_t aula = x.Aula;
        if (o.NomAsg != IdVacio) {
            asig = EntradaFlexible(o);
            // No entry of the data answers for it any more: nothing is taken back.
            if (!RegAsig(asig)) continue;
        }
        const std::int32_t enlace = x.SigConectada;
        x = o;
        x.SigConectada = enlace;
        x.Asig = asig;
        x.Aula = aula;
        // The placement is the old record's; what the session repeats from
        // its entry is what the entry says now (pupils, type, building,
        // room, connection and level typed since), not what it said then.
        if (const AsigRec *a = RegAsig(asig)) {
            RepiteEntrada(x, *a);
            x.NCon = a->NCON;
            x.NConFlex = a->NCONFLEX;
            x.NivelCon = a->NIVELCON;
        }
        FijaCeldaMatriz(s, r.filaVieja[std::size_t(v)], r.colVieja[std::size_t(v)]);
    }
}

// A room chosen twice at one time inside a ring, by members of different
// teachers: the ring leaves the timetable and forgets its chosen rooms.
void AulasRepetidas()
{
    auto profesor = [](const SesionRec &s) {
        if (RecursoReal(ListaProf, s.Prof)) return int(s.Prof);
        if (RecursoReal(ListaProf, s.ProfElegido)) return int(s.ProfElegido);
        return -1;
    };
    for (int x = 0; x <= UltimaSesion; ++x) {
        const SesionRec &sx = Pila[x];
        if (!Colocada(sx)) continue;
        const int tx = profesor(sx);
        if (tx < 0) continue;
        bool repetida = false;
        RecorreAnillo(sx.SigConectada, [&](int y, SesionRec &sy) {
            const int ty = profesor(sy);
            if (ty < 0 || y == x) return true;
            repetida = sy.AulaElegida < IdVarios && sy.AulaElegida == sx.AulaElegida && ty != tx &&
                       ColMatriz(y) == ColMatriz(x);
            return !repetida;
        });
        if (!repetida) continue;
        QuitaSesion(x);
        RecorreAnillo(x, [](int, SesionRec &m) {
            if (TieneAsig(m)) m.AulaElegida = IdVacio;
            return true;
        });
    }
}

// The grids laid again from the final starts, as a data file's reader lays
// them: every surviving ring holds its cells, and a ring that would share a
// group or teacher cell with an earlier one, or finds no room layer, leaves
// the timetable rather than stand over another.
bool CeldasLibres(int n)
{
    const SesionRec &s = Pila[n];
    const int dia = CeldasDia();
    if (dia == 0 || s.Inicio >= CeldasUsadas()) return false;
    const std::int32_t *grup = OcupGrupSesion(s);
    const std::int32_t *prof = OcupProfSesion(s);
    const int diaAnillo = std::max(InicioAnillo(s), 0) / dia;
    for (int c = s.Inicio; c < s.Inicio + s.Duracion; ++c) {
        if (c / dia > diaAnillo) continue;
        for (const std::int32_t *o : {grup, prof})
            if (o && o[c] != -1 && o[c] != n && !EstanConectadas(n, o[c])) return false;
    }
    return true;
}

void RehaceOcupacion()
{
    VaciaOcupacion();
    for (int n = 0; n <= UltimaSesion; ++n)
        if (Colocada(Pila[n]) && (!CeldasLibres(n) || !OcupaSesion(n))) QuitaSesion(n);
}

// The rings the second pass paired (sessions that agree with their old ones
// in some of subject, group, teacher and room only, and hold other
// sessions now) put at the hours their old rings held once the rings paired
// whole stand with their cells, where the put test of an act that cannot
// ask lets them: what a line nobody changed holds stays where it is, and a
// session takes no hour its cells close. Those of a connection first.
void PonDiferidas(Regeneracion &r)
{
    if (r.diferidas.empty()) return;
    RehaceOcupacion();
    auto conexion = [](int s) {
        bool c = false;
        RecorreAnillo(s, [&](int, SesionRec &m) {
            c = m.NCon != IdVacio;
            return !c;
        });
        return c;
    };
    std::stable_partition(r.diferidas.begin(), r.diferidas.end(),
                          [&](const std::pair<int, int> &d) { return conexion(d.first); });
    for (const auto &[s, inicio] : r.diferidas)
        PonSinPreguntar(s, inicio);
}

// A session of a line stands for the same session in a ring of another
// shape: the same subject name, group, teacher, room and length.
using ClaveMiembro = std::array<std::int32_t, 5>;
ClaveMiembro Miembro(const SesionRec &s)
{
    return {s.NomAsg, s.Grup, s.Prof, s.Aula, s.Duracion};
}

// An old placed session whose placement no pass carried over and that a
// ring of another shape may take: not of a flexible connection (their
// records are dealt out again by their own pass), not broken out of its
// ring by hand (a new ring stands at one start).
bool Sobrante(const Regeneracion &r, int v)
{
    const SesionRec &o = r.vieja[std::size_t(v)];
    return !r.pasadaVieja[std::size_t(v)] && o.MarcaRegenera != 1 && Colocada(o) && o.NConFlex == IdVacio &&
           !o.Desagregada;
}

// Whether a new ring holds a session of a connection: the rings of the
// lines that stay in a connection keep their hours before a line that left
// it takes one.
bool DeConexion(const std::vector<int> &anillo)
{
    return std::any_of(anillo.begin(), anillo.end(), [](int t) { return Pila[t].NCon != IdVacio; });
}

// The rings in the way of a ring of a connection at its hour that may give
// it way: each a session of its own (no connection) of a line the ring
// holds. A line joining a connection at an hour one of its own sessions
// held has its connected session there, the other one elsewhere (at another
// hour the line held, where nothing forbids it): the line keeps its hours.
bool Apartables(const std::int32_t *enMedio, int n, const std::vector<int> &anillo)
{
    bool alguna = false;
    for (int k = 0; k < n; ++k) {
        const int h = enMedio[k];
        if (h < 0) continue;
        bool propia = true;
        RecorreAnillo(h, [&](int, SesionRec &m) {
            if (!TieneAsig(m)) return true;
            propia = m.NCon == IdVacio && m.NConFlex == IdVacio && !m.Desagregada &&
                     std::any_of(anillo.begin(), anillo.end(), [&](int t) { return Pila[t].Asig == m.Asig; });
            return propia;
        });
        if (!propia) return false;
        alguna = true;
    }
    return alguna;
}

// Rings taken out of the timetable for another, each put back where it
// stood, with its choices, when that one cannot stand. Their fixed and
// marked flags come back with the hour (MarcasDelActo).
class Apartadas
{
public:
    void Aparta(int h)
    {
        anillos_.emplace_back(h, InicioAnillo(Pila[h]));
        LevantaAnillo(h);
    }
    void Devuelve() const
    {
        for (const auto &[h, inicio] : anillos_)
            DevuelveAnillo(h, inicio);
    }
    bool Vacia() const { return anillos_.empty(); }
    std::vector<int> Anillos() const
    {
        std::vector<int> r;
        for (const auto &[h, inicio] : anillos_)
            r.push_back(h);
        return r;
    }

private:
    std::vector<std::pair<int, int>> anillos_;
};

// The rings of a connection laid anew: a line deleted from it, leaving it
// or joining it, duplicated, or its sessions in other lengths make rings
// that no old ring matches whole, so the passes carry none of them over.
// Each such new ring, still wholly unplaced once the timetable is laid,
// takes the start of the old ring with which it shares the most members
// (alike sessions of its lines, one of them of a connection), each shared
// member that old member's placement, and stands there where the put test
// of an act that cannot ask lets it (PonSinPreguntar): members new to the
// ring come with it, the rooms and pool teachers they need chosen as the
// test chooses them. The rings of a connection go first, those sharing the
// most members first: the lines that stay keep their rings before a line
// that left takes its hour. A session of its own of a line of the ring in
// the way at that hour gives way and takes another hour its line held
// (where the test lets it). Nothing else already placed is moved.
void Comparte(Regeneracion &r)
{
    const int viejas = r.viejaUltima + 1;
    // Records older than version E carry their placement over by their own
    // rules.
    if (VersionDatos < 'E' || UltimaSesion >= int(r.pasadaNueva.size())) return;
    std::map<ClaveMiembro, std::vector<int>> sobrantes;
    for (int v = 0; v < viejas; ++v)
        if (Sobrante(r, v)) sobrantes[Miembro(r.vieja[std::size_t(v)])].push_back(v);
    if (sobrantes.empty()) return;

    // The lowest index of the old ring of v, walked in the copy.
    auto cabezaVieja = [&](int v) {
        int menor = v, i = v;
        for (int pasos = 0; pasos < viejas; ++pasos) {
            i = r.vieja[std::size_t(i)].SigConectada;
            if (i < 0 || i >= viejas) return v;
            if (i == v) return menor;
            menor = std::min(menor, i);
        }
        return v;
    };
    // The old rings that hold members of ring `anillo`, by how many members
    // and how many of them of the same entry; `conexion` set when one of
    // those old members is of a connection.
    auto comunesDe = [&](const std::vector<int> &anillo, bool &conexion) {
        std::map<int, std::pair<int, int>> comunes;
        for (int t : anillo) {
            const auto c = sobrantes.find(Miembro(Pila[t]));
            if (c == sobrantes.end()) continue;
            std::map<int, bool> cabezas;
            for (int v : c->second) {
                const SesionRec &o = r.vieja[std::size_t(v)];
                if (!Sobrante(r, v)) continue;
                bool &misma = cabezas[cabezaVieja(v)];
                misma = misma || o.Asig == Pila[t].Asig;
                if (o.NCon != IdVacio) conexion = true;
            }
            for (const auto &[cabeza, misma] : cabezas) {
                ++comunes[cabeza].first;
                comunes[cabeza].second += misma ? 1 : 0;
            }
        }
        return comunes;
    };

    // The new rings wholly unplaced that share members with an old ring,
    // those of a connection first, then the one sharing the most first.
    struct Candidato
    {
        std::vector<int> anillo;
        int comparte;
        bool conexion;
    };
    std::vector<Candidato> candidatos;
    std::vector<char> visto(std::size_t(UltimaSesion + 1), 0);
    for (int q = 0; q <= UltimaSesion; ++q) {
        if (visto[std::size_t(q)]) continue;
        Candidato k{{}, 0, false};
        bool apto = true, conexion = false;
        RecorreAnillo(q, [&](int i, SesionRec &m) {
            visto[std::size_t(i)] = 1;
            if (!TieneAsig(m)) return true;
            k.anillo.push_back(i);
            if (m.Inicio >= 0 || m.NConFlex != IdVacio || m.Desagregada || r.pasadaNueva[std::size_t(i)])
                apto = false;
            if (m.NCon != IdVacio) conexion = true;
            return true;
        });
        if (!apto || k.anillo.empty()) continue;
        for (const auto &c : comunesDe(k.anillo, conexion))
            k.comparte = std::max(k.comparte, c.second.first);
        k.conexion = DeConexion(k.anillo);
        if (k.comparte > 0 && conexion) candidatos.push_back(std::move(k));
    }
    std::stable_sort(candidatos.begin(), candidatos.end(), [](const Candidato &a, const Candidato &b) {
        return a.conexion != b.conexion ? a.conexion : a.comparte > b.comparte;
    });

    const int u = UnidadHora();
    // What a session of its own that gives way for a ring was fixed or
    // marked with comes back with its hour, when it goes back there.
    const MarcasDelActo marcas;
    // Whether a line held member m's hour when its ring starts at `inicio`:
    // an old placed session alike to it stood there.
    std::map<ClaveMiembro, std::set<std::int32_t>> horasDeLinea;
    for (int v = 0; v < viejas; ++v)
        if (Colocada(r.vieja[std::size_t(v)]))
            horasDeLinea[Miembro(r.vieja[std::size_t(v)])].insert(r.vieja[std::size_t(v)].Inicio);
    auto tenia = [&](const SesionRec &m, int inicio) {
        const auto h = horasDeLinea.find(Miembro(m));
        return h != horasDeLinea.end() && h->second.count(InicioMiembro(m, inicio)) > 0;
    };
    // The old placement v taken by new session t.
    auto toma = [&](int v, int t) {
        r.vieja[std::size_t(v)].MarcaRegenera = 1;
        r.nuevoIndice[std::size_t(v)] = t;
    };
    // A session of its own that gave way: another hour its line held, with
    // what the session there held, where the put test lets it.
    auto otraHora = [&](int s) {
        const auto c = sobrantes.find(Miembro(Pila[s]));
        if (c == sobrantes.end()) return;
        for (int v : c->second) {
            const SesionRec &o = r.vieja[std::size_t(v)];
            if (!Sobrante(r, v) || o.Parte != Pila[s].Parte) continue;
            const SesionRec era = Pila[s];
            TomaEleccionesDe(Pila[s], o);
            if (PonSinPreguntar(s, o.Inicio - (era.Desplaz + era.Parte) * u)) {
                toma(v, s);
                return;
            }
            Pila[s] = era;
        }
    };
    std::vector<SesionRec> antes;
    for (const Candidato &candidato : candidatos) {
        const std::vector<int> &anillo = candidato.anillo;
        bool conexion = false;
        const std::map<int, std::pair<int, int>> comunes = comunesDe(anillo, conexion);
        if (comunes.empty()) continue;
        // The old rings that hold the most members of the lines that stay
        // in the ring's connection (a line that leaves it, or one that
        // joins it, takes the connection's hour, never the other way), then
        // those that share the most members, of the same entry first, then
        // those at an hour held by the lines new to the ring (a line
        // joining at an hour of its own keeps it), then in stack order; one
        // whose hour is taken gives way to another as good (alike rings of
        // one connection).
        struct Opcion
        {
            int quedan, cuantos, mismas, propias, inicio;
            std::vector<int> pareja;
            auto Rango() const { return std::tie(quedan, cuantos, mismas, propias); }
            auto Bondad() const { return std::tie(quedan, cuantos); }
        };
        std::vector<Opcion> opciones;
        for (const auto &[cabeza, cuantos] : comunes) {
            Opcion x{0, cuantos.first, cuantos.second, 0, -1, std::vector<int>(anillo.size(), -1)};
            // Each member paired with an old one of that ring, of its entry
            // first.
            std::vector<int> tomadas;
            for (std::size_t k = 0; k < anillo.size(); ++k) {
                const SesionRec &m = Pila[anillo[k]];
                const auto c = sobrantes.find(Miembro(m));
                int mejor = -1;
                if (c != sobrantes.end())
                    for (int v : c->second) {
                        const SesionRec &o = r.vieja[std::size_t(v)];
                        if (!Sobrante(r, v) ||
                            std::find(tomadas.begin(), tomadas.end(), v) != tomadas.end() ||
                            cabezaVieja(v) != cabeza)
                            continue;
                        if (mejor < 0 || (o.Asig == m.Asig && r.vieja[std::size_t(mejor)].Asig != m.Asig))
                            mejor = v;
                    }
                x.pareja[k] = mejor;
                if (mejor >= 0) {
                    const SesionRec &o = r.vieja[std::size_t(mejor)];
                    if (m.NCon != IdVacio && o.NCon == m.NCon) ++x.quedan;
                    tomadas.push_back(mejor);
                    if (x.inicio < 0)
                        x.inicio = r.vieja[std::size_t(mejor)].Inicio - (m.Desplaz + m.Parte) * u;
                }
            }
            if (x.inicio < 0) continue;
            for (std::size_t k = 0; k < anillo.size(); ++k)
                if (x.pareja[k] < 0 && tenia(Pila[anillo[k]], x.inicio)) ++x.propias;
            opciones.push_back(std::move(x));
        }
        std::stable_sort(opciones.begin(), opciones.end(),
                         [](const Opcion &a, const Opcion &b) { return a.Rango() > b.Rango(); });
        for (const Opcion &opcion : opciones) {
            if (opcion.Bondad() < opciones[0].Bondad()) break;
            const std::vector<int> &pareja = opcion.pareja;
            const int inicio = opcion.inicio;

            antes.clear();
            for (std::size_t k = 0; k < anillo.size(); ++k) {
                SesionRec &s = Pila[anillo[k]];
                antes.push_back(s);
                if (pareja[k] < 0) continue;
                TomaEleccionesDe(s, r.vieja[std::size_t(pareja[k])]);
            }
            const Elecciones elecciones;
            std::int32_t enMedio[2 * kMaxDesplazadas];
            std::fill(std::begin(enMedio), std::end(enMedio), -1);
            const Estorbo estorbo = CompruebaSinPreguntar(anillo[0], inicio, enMedio);
            elecciones.Restaura();
            // Sessions of its own of the ring's lines in the way: taken out
            // for the ring, and back where they stood, as they stood, when
            // it cannot stand there.
            Apartadas apartadas;
            if (estorbo == Estorbo::Ocupada && candidato.conexion &&
                Apartables(enMedio, int(std::size(enMedio)), anillo))
                for (int h : enMedio)
                    if (h >= 0) apartadas.Aparta(h);
            if ((estorbo != Estorbo::Ninguno && apartadas.Vacia()) || !PonSinPreguntar(anillo[0], inicio)) {
                apartadas.Devuelve();
                elecciones.Restaura();
                for (std::size_t k = 0; k < anillo.size(); ++k)
                    Pila[anillo[k]] = antes[k];
                continue;
            }
            for (std::size_t k = 0; k < anillo.size(); ++k)
                if (pareja[k] >= 0) toma(pareja[k], anillo[k]);
            for (int h : apartadas.Anillos())
                otraHora(h);
            break;
        }
    }
}

// The unplaced sessions of a stack, counting only those of the entries
// marked in `entradas` when it is given: the sessions of entries new to the
// data come unplaced without anything being taken off.
int SinColocar(const SesionRec *s, int n, const std::vector<bool> *entradas = nullptr)
{
    int c = 0;
    for (int i = 0; i < n; ++i)
        if (TieneAsig(s[i]) && s[i].Inicio < 0 && (!entradas || (*entradas)[std::size_t(s[i].Asig)])) ++c;
    return c;
}

// Where the last rebuilding put the sessions of the stack it replaced, and
// the solution epochs before and after it. gSeguida: the new index of each
// old session, placed or not.
std::vector<int> gNuevoIndice, gSeguida;
std::uint32_t gEpocaAntes = 0, gEpocaDespues = 0;
// The old index of the stored session the last rebuilding dropped; -1 none.
int gGuardadaPerdida = -1;

// What tells one session from another of the same stack where nothing else
// does: subject, group, teacher, room, connections, part and length.
using ClaveSesion = std::array<std::int32_t, 8>;
ClaveSesion Clave(const SesionRec &s)
{
    return {s.NomAsg, s.Grup, s.Prof, s.Aula, s.NCon, s.NConFlex, s.Parte, s.Duracion};
}

// Keeps where the placements of the old stack went: a session the later
// stages took off, or whose record now holds another entry's session (the
// flexible connections' records are dealt out again), went nowhere.
// And where every old session went, placed or not: the one its placement
// went to, still that entry's, even when a later stage took it off; for a
// session no placement was carried from (an unplaced one), the first new
// session that no other one went to and is the same in everything that
// tells sessions apart.
void Anota(Regeneracion &r, std::uint32_t epocaAntes)
{
    std::vector<int> seguida(r.nuevoIndice.size(), -1);
    std::vector<char> tomada(std::size_t(std::max(UltimaSesion + 1, 0)), 0);
    for (std::size_t i = 0; i < r.nuevoIndice.size(); ++i) {
        const int t = r.nuevoIndice[i];
        if (t < 0) continue;
        const SesionRec *s = SesionEnUso(t);
        if (s && s->Asig == r.vieja[i].Asig && t < int(tomada.size())) {
            seguida[i] = t;
            tomada[std::size_t(t)] = 1;
        }
        if (!s || s->Asig != r.vieja[i].Asig || s->Inicio != r.vieja[i].Inicio) r.nuevoIndice[i] = -1;
    }
    std::map<ClaveSesion, std::deque<int>> libres;
    for (int t = 0; t < int(tomada.size()); ++t)
        if (!tomada[std::size_t(t)] && TieneAsig(Pila[t])) libres[Clave(Pila[t])].push_back(t);
    for (std::size_t i = 0; i < seguida.size() && !libres.empty(); ++i) {
        if (seguida[i] >= 0 || !TieneAsig(r.vieja[i])) continue;
        const auto l = libres.find(Clave(r.vieja[i]));
        if (l == libres.end() || l->second.empty()) continue;
        seguida[i] = l->second.front();
        l->second.pop_front();
    }
    gSeguida = std::move(seguida);
    gNuevoIndice = std::move(r.nuevoIndice);
    gEpocaAntes = epocaAntes;
    gEpocaDespues = EpocaSolucion;
}

// A session of its entry's own, outside every connection: its matrix cell
// is only its running number among the entry's sessions.
bool Propia(const SesionRec &s)
{
    return TieneAsig(s) && s.NCon == IdVacio && s.NConFlex == IdVacio;
}

// Each ring of a stack as bytes that do not depend on where it stands: its
// members' records in ring order from where the bytes come first,
// without the link to the next member and the carried-over mark, each with
// its cell of the connection matrix. Empty when a ring does not close.
// Alike sessions of one entry are one and the same to the timetable,
// whichever of them holds a start: a session of its own is compared
// without its running number, so that two stacks that place them alike,
// the starts dealt to them in another order, compare equal. An unplaced
// session is compared without what only a placement carries over: taken
// off by hand it keeps its pool teacher, chosen room and reassignments, and
// a stack rebuilt from the data never holds them.
std::vector<std::string> AnillosSinPosicion(const SesionRec *pila, int n, const std::vector<int> &filas,
                                            const std::vector<int> &columnas)
{
    std::vector<std::string> anillos;
    std::vector<char> visto(std::size_t(std::max(n, 0)), 0);
    auto miembro = [&](int i) {
        SesionRec m = pila[i];
        m.SigConectada = 0;
        m.MarcaRegenera = 0;
        std::int32_t celda[2] = {filas[std::size_t(i)], columnas[std::size_t(i)]};
        if (Propia(m)) {
            m.FilaMatriz = m.ColMatriz = 0;
            celda[0] = celda[1] = 0;
        }
        if (TieneAsig(m) && m.Inicio < 0) {
            m.Flags = 0;
            m.ProfElegido = m.ProfElegidoGuardado = m.AulaElegida = m.AulaGuardada = 0;
            m.GrupReasig = m.ProfReasig = m.AulaReasig = 0;
            m.GrupoPartes = 0;
        }
        std::string b(reinterpret_cast<const char *>(&m), sizeof m);
        b.append(reinterpret_cast<const char *>(celda), sizeof celda);
        return b;
    };
    for (int x = 0; x < n; ++x) {
        if (visto[std::size_t(x)]) continue;
        std::vector<std::string> miembros;
        int i = x;
        do {
            if (i < 0 || i >= n || visto[std::size_t(i)]) return {};
            visto[std::size_t(i)] = 1;
            miembros.push_back(miembro(i));
            i = pila[i].SigConectada;
        } while (i != x);
        std::string anillo;
        for (std::size_t desde = 0; desde < miembros.size(); ++desde) {
            std::string giro;
            for (std::size_t k = 0; k < miembros.size(); ++k)
                giro += miembros[(desde + k) % miembros.size()];
            if (desde == 0 || giro < anillo) anillo = std::move(giro);
        }
        anillos.push_back(std::move(anillo));
    }
    std::sort(anillos.begin(), anillos.end());
    return anillos;
}

// The rebuilt stack holds the old one's rings, member for member, in another
// order at most.
bool MismasSesiones(const Regeneracion &r)
{
    if (UltimaSesion != r.viejaUltima || r.viejaUltima < 0) return false;
    const int n = UltimaSesion + 1;
    std::vector<int> filas(static_cast<std::size_t>(n)), columnas(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        filas[std::size_t(i)] = FilaMatriz(i);
        columnas[std::size_t(i)] = ColMatriz(i);
    }
    const std::vector<std::string> nuevos = AnillosSinPosicion(Pila, n, filas, columnas);
    return !nuevos.empty() && nuevos == AnillosSinPosicion(r.vieja.data(), n, r.filaVieja, r.colVieja);
}

// The old stack holds no session: a data set never laid out, as its file
// keeps it (the one record of an emptied stack).
bool SinSesiones(const Regeneracion &r)
{
    return std::none_of(r.vieja.begin(), r.vieja.end(), TieneAsig);
}

// The edit state as it was before the stack was emptied (which empties
// it): the free texts as they were, the rebuilding leaves them where they
// are; the stored session (what a paste places, and what the panel's typed
// reassignment is for) and the panel's follow their sessions. A stored
// session the new stack no longer holds is dropped, and the user told.
void SigueEdicion(const std::array<std::int32_t, 4> &antes, std::uint32_t epocaAntes,
                  const std::vector<SesionRec> &vieja)
{
    const int guardada = antes[0];
    for (int k : {1, 3})
        Edicion[k] = antes[std::size_t(k)];
    for (int k : {0, 2})
        Edicion[k] = antes[std::size_t(k)] >= 0 ? SesionSeguida(antes[std::size_t(k)], epocaAntes) : -1;
    if (guardada < 0 || guardada >= int(vieja.size()) || Edicion[0] >= 0 ||
        !TieneAsig(vieja[std::size_t(guardada)]))
        return;
    gGuardadaPerdida = guardada;
    char etiqueta[kEtiquetaSesion];
    EtiquetaSesion(vieja[std::size_t(guardada)], etiqueta);
    plat::Ui().Caja(
        MensajeF(txt::Otros::SSesionGuardadaPerdida, {QString::fromLatin1(etiqueta).simplified()}),
        TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

} // namespace

int ComparaRegen(const SesionRec &nueva, const SesionRec &vieja)
{
    if (vieja.MarcaRegenera == 1 || nueva.MarcaRegenera == kReservada) return 0;
    if (nueva.Asig == IdVacio && vieja.Asig == IdVacio) return 15;
    if (nueva.NCon != vieja.NCon || nueva.NConFlex != vieja.NConFlex || nueva.Inicio >= 0 ||
        nueva.Parte != vieja.Parte || nueva.Duracion != vieja.Duracion)
        return 0;
    return Mascara(nueva, vieja);
}

int ComparaRegenSuelto(const SesionRec &nueva, const SesionRec &vieja)
{
    if (vieja.MarcaRegenera == 1 || nueva.MarcaRegenera == kReservada) return 0;
    if (nueva.Asig == IdVacio && vieja.Asig == IdVacio) return 1;
    if (nueva.NCon != vieja.NCon || nueva.NConFlex != vieja.NConFlex || nueva.Inicio >= 0) return 0;
    return Mascara(nueva, vieja);
}

int BuscaAnilloRegen(const SesionRec *anillo, std::vector<int> &nuevas, std::vector<int> &viejas, int &n,
                     int pasada)
{
    Limpia(nuevas, viejas);
    if (!anillo || n < 1 || !Pila) return 0;
    if (anillo[0].Desagregada) return BuscaAnilloRegenSuelto(anillo, nuevas, viejas, n, pasada);
    if (VersionDatos < 'E') return BuscaAnilloAntiguo(anillo, nuevas, viejas, n, pasada);
    Pareja mejor;
    int ultimoB = -1;
    for (int q = 0; q <= UltimaSesion && !mejor.Perfecta(n); ++q) {
        if (!Vale(ComparaRegen(Pila[q], anillo[0]), pasada)) continue;
        int j = 0, b = 0;
        if (!AnilloNuevo(q, j, b) || j != n || b == ultimoB) continue;
        ultimoB = b;
        Pareja p;
        if (Empareja(anillo, n, b, pasada, ComparaRegen, p) && p.calidad > mejor.calidad)
            mejor = std::move(p);
    }
    return mejor.Entrega(nuevas, viejas);
}

int BuscaAnilloRegenSuelto(const SesionRec *anillo, std::vector<int> &nuevas, std::vector<int> &viejas,
                           int &n, int pasada)
{
    Limpia(nuevas, viejas);
    if (!anillo || n < 1 || !Pila) return 0;
    Pareja mejor;
    for (int q = 0; q + n - 1 <= UltimaSesion && !mejor.Perfecta(n); ++q) {
        if (!Vale(ComparaRegenSuelto(Pila[q], anillo[0]), pasada)) continue;
        Pareja p;
        if (Empareja(anillo, n, q, pasada, ComparaRegenSuelto, p) && p.calidad > mejor.calidad)
            mejor = std::move(p);
    }
    return mejor.Entrega(nuevas, viejas);
}

namespace {

// Where a session of solution epoch `epoca` is now, in one of the last
// rebuilding's tables; -1 when the table has none for it or it is of an
// older epoch.
int Seguida(const std::vector<int> &tabla, int vieja, std::uint32_t epoca)
{
    if (epoca == EpocaSolucion) return SesionEnUso(vieja) ? vieja : -1;
    if (epoca != gEpocaAntes || EpocaSolucion != gEpocaDespues || vieja < 0 || vieja >= int(tabla.size()))
        return -1;
    return tabla[std::size_t(vieja)];
}

} // namespace

int SesionSeguida(int vieja, std::uint32_t epoca)
{
    return Seguida(gSeguida, vieja, epoca);
}

int SesionTrasRegenera(int vieja, std::uint32_t epoca)
{
    return Seguida(gNuevoIndice, vieja, epoca);
}

int SesionGuardadaPerdida(std::uint32_t epoca)
{
    return epoca == gEpocaAntes && EpocaSolucion == gEpocaDespues ? gGuardadaPerdida : -1;
}

void AvisaSesionesQuitadas(const std::vector<SesionQuitada> &quitadas, bool reorganizacion)
{
    // Each session once, by its first part, with the hours its sessions
    // held; alike sessions once.
    std::map<int, std::set<int>> sesiones;
    for (const SesionQuitada &q : quitadas) {
        const SesionRec *s = SesionEnUso(q.sesion);
        if (!s || !TieneAsig(*s) || q.inicio < 0) continue;
        int primera = q.sesion;
        if (s->Parte > 0)
            RecorreAnillo(q.sesion, [&](int i, SesionRec &m) {
                if (m.Asig == s->Asig && m.GrupoPartes == s->GrupoPartes && m.Parte == 0) primera = i;
                return primera == q.sesion;
            });
        sesiones[primera].insert(q.inicio);
    }
    QStringList lineas;
    const int dia = std::max(CeldasDia(), 1);
    for (const auto &[sesion, inicios] : sesiones) {
        char etiqueta[kEtiquetaSesion];
        EtiquetaSesion(Pila[sesion], etiqueta);
        QStringList horas;
        for (int inicio : inicios)
            horas << NombresDias[std::clamp(inicio / dia, 0, 6)] + QStringLiteral("(") +
                         QString::number(double(inicio % dia + 2) * 0.5, 'f', 1) + QStringLiteral(")");
        const QString linea = QStringLiteral(" - ") + plat::DesdeAnsi(etiqueta).simplified() +
                              QStringLiteral(": ") + horas.join(QStringLiteral(", "));
        if (!lineas.contains(linea)) lineas << linea;
    }
    QString texto = Mensaje(txt::Otros::SQuitadoSes);
    if (!lineas.empty()) {
        constexpr int kNombradas = 20;
        texto += Mensaje(txt::Otros::SSesionesSinHora) + QStringLiteral("\n");
        texto += QStringList(lineas.mid(0, kNombradas)).join(QLatin1Char('\n'));
        if (lineas.size() > kNombradas)
            texto += QStringLiteral("\n") +
                     MensajeF(txt::Otros::SSesionesSinHoraMas, {int(lineas.size()) - kNombradas});
        texto += QStringLiteral("\n\n");
    }
    if (reorganizacion) texto += Mensaje(txt::Otros::STengaEnCuenta);
    plat::Ui().Caja(texto.trimmed(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

void QuitaConflictosRegen()
{
    Medidor medidor;
    TerceraEtapa(medidor);
}

namespace {

// The line a session is of, across a rebuilding that may have renumbered
// the entries: its subject and group (its subject and teacher without a
// group).
using ClaveLinea = std::array<std::int32_t, 3>;
ClaveLinea Linea(const SesionRec &s)
{
    const bool grupo = s.Grup != IdVacio;
    return {s.NomAsg, grupo ? s.Grup : IdVacio, grupo ? IdVacio : s.Prof};
}

// The sessions that held an hour before the rebuilding and hold none now:
// an old placed session whose placement no placed session of its line took
// over (the one it went to, else one of its line at its hour), named by a
// session of its line left unplaced that no line nobody changed had
// unplaced before. A placement that went to a session of another line (a
// ring paired by what its members share, a line that left a connection
// giving its ring's hour to one that joined it) leaves the old line
// without it. An old session of a line that is gone, or of which fewer
// sessions are asked now, finds none: it lost no hour, it is no longer
// asked for.
std::vector<SesionQuitada> Quitadas(const Regeneracion &r)
{
    std::vector<SesionQuitada> quitadas;
    const int nuevas = UltimaSesion + 1;
    std::vector<char> usada(std::size_t(std::max(nuevas, 0)), 0);
    std::vector<int> pendientes;
    for (int v = 0; v <= r.viejaUltima; ++v) {
        const SesionRec &o = r.vieja[std::size_t(v)];
        if (!Colocada(o)) continue;
        const int t = r.nuevoIndice[std::size_t(v)];
        if (t >= 0 && t < nuevas && !usada[std::size_t(t)] && Colocada(Pila[t]) && Linea(Pila[t]) == Linea(o))
            usada[std::size_t(t)] = 1;
        else
            pendientes.push_back(v);
    }
    if (pendientes.empty()) return quitadas;
    std::map<std::pair<ClaveLinea, std::int32_t>, std::deque<int>> colocadas;
    std::map<ClaveLinea, std::deque<int>> sinHora;
    for (int t = 0; t < nuevas; ++t) {
        const SesionRec &s = Pila[t];
        if (!TieneAsig(s) || usada[std::size_t(t)]) continue;
        if (s.Inicio >= 0)
            colocadas[{Linea(s), s.Inicio}].push_back(t);
        else if (!r.reservada[std::size_t(t)])
            sinHora[Linea(s)].push_back(t);
    }
    for (int v : pendientes) {
        const SesionRec &o = r.vieja[std::size_t(v)];
        if (const auto c = colocadas.find({Linea(o), o.Inicio}); c != colocadas.end() && !c->second.empty()) {
            c->second.pop_front();
            continue;
        }
        if (const auto l = sinHora.find(Linea(o)); l != sinHora.end() && !l->second.empty()) {
            quitadas.push_back({l->second.front(), o.Inicio - o.Parte * UnidadHora()});
            l->second.pop_front();
        }
    }
    return quitadas;
}

// Regenera, and with `usa` the rebuilding for a copy (RegeneraDeCopia).
int Reconstruye(bool conserva, bool comprueba, const std::function<void()> *usa)
{
    // The one gate of every rebuilding, whatever road asked for it: a stack
    // is rebuilt only from data that pass the checks. A run's rebuilding
    // meets them among the checks before a run (Numerar, below); every
    // other one (a save, a kept state, a copy) runs the data checks, which
    // ask nothing, and data they refuse leave the stack, its grids and
    // its placement as they stand. A copy tells nothing; the error pane
    // shows what was found.
    if (!comprueba && !CompruebaDatosGen()) {
        if (!usa)
            plat::Ui().Caja(Mensaje(txt::Otros::SNoReorganizado), TituloAtencion, plat::Icono::Exclamacion,
                            plat::Botones::Ok);
        return 0;
    }
    Regeneracion r;
    // The carried-over marks as the stack held them.
    std::vector<std::int32_t> marcas;
    r.viejaUltima = Pila ? std::clamp(UltimaSesion, -1, MaxSesiones - 1) : -1;
    const std::size_t copiadas = std::size_t(r.viejaUltima + 1);
    const std::uint32_t epocaAntes = EpocaSolucion;
    const std::array<std::int32_t, 4> edicion{Edicion[0], Edicion[1], Edicion[2], Edicion[3]};
    gEpocaAntes = gEpocaDespues = 0;
    gNuevoIndice.clear();
    gSeguida.clear();
    gGuardadaPerdida = -1;
    try {
        r.vieja.reserve(copiadas + 100);
        r.vieja.assign(Pila, Pila + copiadas);
        marcas.resize(copiadas);
        for (std::size_t i = 0; i < copiadas; ++i)
            marcas[i] = Pila[i].MarcaRegenera;
        r.filaVieja.resize(copiadas);
        r.colVieja.resize(copiadas);
        r.nuevoIndice.assign(copiadas, -1);
        r.pasadaVieja.assign(copiadas, 0);
        // The new stack holds no more than the stack can.
        r.pasadaNueva.assign(std::size_t(MaxSesiones), 0);
        r.reservada.assign(std::size_t(MaxSesiones), 0);
    } catch (const std::bad_alloc &) {
        plat::Ui().Caja(Mensaje(txt::Otros::SMemInsufRegen), TituloAtencion, plat::Icono::Error,
                        plat::Botones::Ok);
        return 0;
    }
    for (int i = 0; i <= r.viejaUltima; ++i) {
        r.filaVieja[std::size_t(i)] = FilaMatriz(i);
        r.colVieja[std::size_t(i)] = ColMatriz(i);
    }

    // What the rebuilding empties besides the stack: the entries' companions
    // and the connections' matrices, kept so that a rebuilding the checks
    // stop puts the timetable back as it was.
    std::vector<AsigAuxRec> companeros;
    std::vector<ConexRec> conexiones;
    std::vector<ConexAnexo> anexos;
    try {
        if (ListaAuxAsig) companeros.assign(ListaAuxAsig, ListaAuxAsig + MaxAsig + 5);
        if (ListaConex && AnexoConex) {
            conexiones.assign(ListaConex, ListaConex + kMaxConex);
            anexos.assign(AnexoConex, AnexoConex + kMaxConex);
        }
    } catch (const std::bad_alloc &) {
        plat::Ui().Caja(Mensaje(txt::Otros::SMemInsufRegen), TituloAtencion, plat::Icono::Error,
                        plat::Botones::Ok);
        return 0;
    }
    const std::int32_t desdeCero = SolucionDesdeCero;
    const std::uint8_t claves = ClavesPendientes;
    const std::uint8_t modificada = SolucionModificada;
    // The timetable put back as it was before the rebuilding, index for
    // index, and so is what the edit state names.
    auto restaura = [&] {
        BorraSolucion(0);
        std::copy(r.vieja.begin(), r.vieja.end(), Pila);
        for (std::size_t i = 0; i < copiadas; ++i)
            Pila[i].MarcaRegenera = marcas[i];
        UltimaSesion = std::max(r.viejaUltima, 0);
        for (int i = 0; i <= r.viejaUltima; ++i)
            FijaCeldaMatriz(i, r.filaVieja[std::size_t(i)], r.colVieja[std::size_t(i)]);
        std::copy(companeros.begin(), companeros.end(), ListaAuxAsig);
        std::copy(conexiones.begin(), conexiones.end(), ListaConex);
        std::copy(anexos.begin(), anexos.end(), AnexoConex);
        ColocaPilaLeida();
        plat::Prog().Medidor(0);
        InvalidaTablasRun();
        SolucionDesdeCero = desdeCero;
        ClavesPendientes = 1;
        for (std::size_t i = 0; i < copiadas; ++i)
            r.nuevoIndice[i] = int(i);
        Anota(r, epocaAntes);
        std::copy(edicion.begin(), edicion.end(), Edicion);
    };

    SolucionDesdeCero = 0;
    BorraSolucion(0);
    if (!(comprueba ? Numerar() : OrdenEntradas()) || !Apila()) {
        restaura();
        // (Without the checks, what stopped it told its own word.)
        if (comprueba && HayErrores)
            plat::Ui().Caja(Mensaje(txt::Otros::SNoReorganizado), TituloAtencion, plat::Icono::Exclamacion,
                            plat::Botones::Ok);
        return 0;
    }
    SolucionDesdeCero = 1;

    plat::Prog().CursorEspera(true);
    Etapa(1);
    r.medidor.Cero();
    for (SesionRec &s : r.vieja)
        s.MarcaRegenera = 0;
    for (int i = 0; i <= UltimaSesion; ++i)
        Pila[i].MarcaRegenera = 0;

    r.Pasada(1);
    r.Reserva();
    Etapa(2);
    r.medidor.Cero();
    r.Pasada(2);
    r.QuitaReservas();

    CompruebaAnillos();
    Etapa(3);
    r.medidor.Cero();
    TerceraEtapa(r.medidor);
    PonDiferidas(r);

    r.medidor.Cero();
    Etapa(4);
    Flexibles(r);
    AulasRepetidas();
    RehaceOcupacion();
    Comparte(r);

    r.medidor.Cero();
    plat::Prog().Estado(QString());
    plat::Prog().CursorEspera(false);

    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].Inicio < 0) SinInicio(Pila[i]);
    for (int f = 0; ListaAsigProf && f < MaxAsigProf; ++f)
        std::memset(ListaAsigProf[f].NGRSolucion, 0, sizeof ListaAsigProf[f].NGRSolucion);
    for (int i = 0; i <= UltimaSesion; ++i)
        HeredaAsigProf(i);
    // The stack's records changed behind the run's tables.
    InvalidaTablasRun();

    // Rebuilt for a copy: what it was rebuilt for, then everything as it
    // was, nothing told.
    if (usa) {
        (*usa)();
        restaura();
        ClavesPendientes = claves;
        SolucionModificada = modificada;
        return 1;
    }

    // Data in step with the stack (a data file as read, a commit that
    // changed nothing the sessions hold): the same rings, placed alike, only
    // in the order a fresh stack takes. A data set without a timetable, its
    // data as they were read or saved, keeps its empty stack: the rebuilt
    // one would place nothing either.
    if (conserva && (MismasSesiones(r) || (SinSesiones(r) && !DatosModificados))) {
        restaura();
        // What the keys and companions were made from is what they were.
        ClavesPendientes = claves;
        SolucionDesdeCero = 1;
        Regenerado = 1;
        if (VersionDatos < 'K') VersionDatos = 'K';
        SesionMovida = -1;
        return 1;
    }

    std::vector<bool> entradasViejas(std::size_t(MaxAsig), false);
    for (const SesionRec &s : r.vieja)
        if (TieneAsig(s)) entradasViejas[std::size_t(s.Asig)] = true;
    const int antes = SinColocar(r.vieja.data(), r.viejaUltima + 1);
    const int ahora = SinColocar(Pila, UltimaSesion + 1, &entradasViejas);
    // Every session that lost its hour is named, whatever else the
    // rebuilding placed; more unplaced sessions than before are told too.
    const std::vector<SesionQuitada> quitadas = Quitadas(r);
    if (r.viejaUltima > 0 && UltimaSesion > 0 && (!quitadas.empty() || ahora > antes))
        AvisaSesionesQuitadas(quitadas, ReorganizarAutomat != 0);

    Regenerado = 1;
    if (VersionDatos < 'K') VersionDatos = 'K';
    SesionMovida = -1;
    Anota(r, epocaAntes);
    SigueEdicion(edicion, epocaAntes, r.vieja);
    // A new stack: other indices, perhaps other starts.
    AvisaCambio(Cambio::Horario);
    return 1;
}

} // namespace

int Regenera(bool conserva, bool comprueba)
{
    return Reconstruye(conserva, comprueba, nullptr);
}

bool RegeneraDeCopia(const std::function<void()> &usa)
{
    return Reconstruye(false, false, &usa) == 1;
}
