#include "engine/sesiones.h"

#include "engine/cuadros.h"
#include "engine/propuestas.h"
#include "engine/tablasrun.h"

#include <algorithm>
#include <optional>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kMaxHechas = 32;

// A value below -1 (only a damaged grid holds one) moved into a room's
// first layer by a removal.
bool gCapaCeroDanada = false;

// The unplaced sessions with a subject entry, by stack position: found once
// under a run's mark (SelloRun) and then kept by the placing and removing of
// members, the only steps of a run that move a start under one mark. A bit
// per position: a member placed or removed flips one, and the sessions
// after a position (asked once per ring the loop reaches) are counted 64 at
// a time.
struct SinColocarRun
{
    std::uint64_t sello = 0;
    const SesionRec *pila = nullptr;
    int ultima = -1;
    std::vector<std::uint64_t> bits;

    void Pon(int i, bool sinColocar)
    {
        std::uint64_t &w = bits[std::size_t(i) / 64];
        const std::uint64_t b = std::uint64_t(1) << (i % 64);
        w = sinColocar ? w | b : w & ~b;
    }
    // Unplaced sessions at positions 0 .. i.
    int Hasta(int i) const
    {
        if (i < 0) return 0;
        const std::size_t palabra = std::size_t(i) / 64;
        int n = 0;
        for (std::size_t k = 0; k < palabra && k < bits.size(); ++k)
            n += CuentaBits(bits[k]);
        if (palabra < bits.size()) {
            const int resto = i % 64;
            const std::uint64_t mascara = resto == 63 ? ~std::uint64_t(0) : (std::uint64_t(2) << resto) - 1;
            n += CuentaBits(bits[palabra] & mascara);
        }
        return n;
    }
    bool Vigente(std::uint64_t s) const { return s != 0 && s == sello && pila == Pila && ultima == UltimaSesion; }
} gSinColocar;

// The changes to each group's and teacher's grid by the placing and
// removing of members.
std::vector<std::uint32_t> gCambiosGrupo, gCambiosProf;

// The record of RegistraCambios: each list with a mark per index, so that
// an index is listed once.
struct Registro
{
    bool activo = false;
    RegistroCambios cambios;
    std::vector<std::uint8_t> grupos, profes, aulas, sesiones;

    static void Anota(std::vector<std::int32_t> &lista, std::vector<std::uint8_t> &marcas, int i,
                      int capacidad)
    {
        if (i < 0 || i >= capacidad) return;
        if (marcas.size() != std::size_t(capacidad)) marcas.assign(std::size_t(capacidad), 0);
        if (marcas[std::size_t(i)]) return;
        marcas[std::size_t(i)] = 1;
        lista.push_back(i);
    }
    void Vacia()
    {
        auto vacia = [](std::vector<std::int32_t> &lista, std::vector<std::uint8_t> &marcas) {
            for (std::int32_t i : lista)
                if (std::size_t(i) < marcas.size()) marcas[std::size_t(i)] = 0;
            lista.clear();
        };
        vacia(cambios.Grupos, grupos);
        vacia(cambios.Profes, profes);
        vacia(cambios.Aulas, aulas);
        vacia(cambios.Sesiones, sesiones);
    }
} gRegistro;

void CambiaRejillas(const SesionRec &m)
{
    const int g = GrupSesion(m);
    if (g >= 0 && std::size_t(g) < gCambiosGrupo.size()) ++gCambiosGrupo[std::size_t(g)];
    const int t = ProfSesion(m);
    if (t >= 0 && std::size_t(t) < gCambiosProf.size()) ++gCambiosProf[std::size_t(t)];
    if (gRegistro.activo) {
        Registro &r = gRegistro;
        Registro::Anota(r.cambios.Grupos, r.grupos, g, MaxGrup);
        Registro::Anota(r.cambios.Profes, r.profes, t, MaxProf);
        Registro::Anota(r.cambios.Aulas, r.aulas, AulaSesion(m), MaxAula);
        if (Pila) Registro::Anota(r.cambios.Sesiones, r.sesiones, int(&m - Pila), UltimaSesion + 1);
    }
}

// A member's start moved from `antes` to its start now.
void NotaInicio(const SesionRec &m, std::int32_t antes)
{
    if (gRegistro.activo && antes != m.Inicio && Pila)
        Registro::Anota(gRegistro.cambios.Sesiones, gRegistro.sesiones, int(&m - Pila), UltimaSesion + 1);
    if (gSinColocar.sello == 0 || (antes == -1) == (m.Inicio == -1) || !TieneAsig(m)) return;
    // Kept also between the scopes of a run that goes on.
    if (!gSinColocar.Vigente(gSinColocar.sello)) return;
    const std::ptrdiff_t i = &m - Pila;
    if (i >= 0 && i <= gSinColocar.ultima) gSinColocar.Pon(int(i), m.Inicio == -1);
}

// The members of n's ring, as EstanConectadas(n, v) answers for each v:
// walked once, then asked in constant time while the links stay as they
// were. A ring laid out as the stack builder lays it (a closed walk over
// consecutive positions) is the interval of its positions; a closed walk
// elsewhere is a short list; anything else (a link that leaves the stack, a
// walk that never comes back) asks EstanConectadas itself.
class Anillo
{
public:
    explicit Anillo(int n) : n_(n)
    {
        const SesionRec *r = SesionEnUso(n);
        if (!r || r->SigConectada == n) {
            // Alone: the interval of n itself.
            forma_ = Forma::Tramo;
            desde_ = n;
            return;
        }
        int i = n, menor = n, mayor = n, cuenta = 0;
        for (int pasos = 0; pasos <= UltimaSesion; ++pasos) {
            const SesionRec *m = SesionEnUso(i);
            if (!m) break;
            if (cuenta < kLista) lista_[cuenta] = i;
            ++cuenta;
            menor = std::min(menor, i);
            mayor = std::max(mayor, i);
            i = m->SigConectada;
            if (i == n) {
                // A closed walk visits each member once.
                desde_ = menor;
                tramo_ = unsigned(mayor - menor);
                forma_ = cuenta == mayor - menor + 1 ? Forma::Tramo
                         : cuenta <= kLista          ? Forma::Lista
                                                     : Forma::Otra;
                cuenta_ = cuenta;
                return;
            }
        }
        forma_ = Forma::Otra;
    }

    bool Contiene(std::int32_t v) const
    {
        if (v == n_) return true;
        switch (forma_) {
        case Forma::Tramo:
            return unsigned(v - desde_) <= tramo_;
        case Forma::Lista:
            return std::find(lista_, lista_ + cuenta_, v) != lista_ + cuenta_;
        default:
            return v >= 0 && EstanConectadas(n_, v) == 1;
        }
    }

    // Every member's walk is this walk: the ring is the same set seen from
    // any of them.
    bool Cerrado() const { return forma_ == Forma::Tramo || forma_ == Forma::Lista; }

    // The members are the positions desde() .. desde() + tramo(): the
    // question is one comparison that the grid scans do slot by slot.
    bool EsTramo() const { return forma_ == Forma::Tramo; }
    int Desde() const { return desde_; }
    unsigned Tramo() const { return tramo_; }

private:
    static constexpr int kLista = 64;
    enum class Forma { Tramo, Lista, Otra };
    int n_;
    Forma forma_ = Forma::Otra;
    int desde_ = 0;
    unsigned tramo_ = 0;
    int cuenta_ = 0;
    std::int32_t lista_[kLista];
};

// Writes n at slot c of a group or teacher grid: 1 when the slot was free or
// held by its own ring. The ring is walked only when the slot is taken.
bool OcupaCelda(std::int32_t *o, int c, int n, std::optional<Anillo> &anillo)
{
    if (o[c] != -1) {
        if (!anillo) anillo.emplace(n);
        if (!anillo->Contiene(o[c])) return false;
    }
    o[c] = n;
    return true;
}

template <class En> void LiberaCeldasSi(std::int32_t *o, En en)
{
    const int usadas = CeldasUsadas();
    for (int j = 0; j < usadas; ++j)
        if (o[j] != -1 && en(o[j])) o[j] = -1;
}

// Which of four grid entries hold a member of a ring over positions
// desde .. desde + tramo: all bits of an entry's lane set. The comparison
// of unsigned differences, made on signed lanes by flipping the sign bit.
#if defined(__SSE2__)
struct EnTramo
{
    __m128i base, sesgo, cota;
    EnTramo(int desde, unsigned tramo)
        : base(_mm_set1_epi32(desde)), sesgo(_mm_set1_epi32(std::int32_t(0x80000000u))),
          cota(_mm_set1_epi32(std::int32_t(tramo ^ 0x80000000u)))
    {
    }
    __m128i operator()(__m128i v) const
    {
        return _mm_andnot_si128(_mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(v, base), sesgo), cota),
                                _mm_set1_epi32(-1));
    }
};
#endif

void LiberaCeldas(std::int32_t *o, const Anillo &anillo)
{
    if (anillo.EsTramo()) {
        // Written for every slot, so that the loop needs no branch: an
        // entry of the ring becomes -1 (every bit set), any other stays.
        const int desde = anillo.Desde();
        const unsigned tramo = anillo.Tramo();
        const int usadas = CeldasUsadas();
        int j = 0;
#if defined(__SSE2__)
        const EnTramo en(desde, tramo);
        for (; j + 4 <= usadas; j += 4) {
            __m128i *p = reinterpret_cast<__m128i *>(o + j);
            const __m128i v = _mm_loadu_si128(p);
            _mm_storeu_si128(p, _mm_or_si128(v, en(v)));
        }
#endif
        for (; j < usadas; ++j)
            o[j] = o[j] != -1 && unsigned(o[j] - desde) <= tramo ? -1 : o[j];
        return;
    }
    LiberaCeldasSi(o, [&](std::int32_t v) { return anillo.Contiene(v); });
}

// The removal from slot j of a room's layers: a layer that empties takes the
// one above, and is looked at again.
template <class En> void LiberaCapasEn(std::int32_t *ocupAula, En en, int j)
{
    for (int k = 0; k < kCapasAula; ++k) {
        std::int32_t *v = ocupAula + k * kCeldasCuadro + j;
        while (*v != -1 && en(*v)) {
            for (int t = k; t < kCapasAula - 1; ++t)
                ocupAula[t * kCeldasCuadro + j] = ocupAula[(t + 1) * kCeldasCuadro + j];
            ocupAula[(kCapasAula - 1) * kCeldasCuadro + j] = -1;
            if (k == 0 && ocupAula[j] < -1) gCapaCeroDanada = true;
        }
    }
}

void LiberaCapas(std::int32_t *ocupAula, const Anillo &anillo)
{
    const int usadas = CeldasUsadas();
    // With the members at positions from 0 up, an empty cell (-1) never
    // falls in their interval: the slots where any layer holds a member are
    // found four at a time without a branch, and only those are worked on.
    if (anillo.EsTramo() && anillo.Desde() >= 0) {
        const int desde = anillo.Desde();
        const unsigned tramo = anillo.Tramo();
        auto en = [&](std::int32_t v) { return unsigned(v - desde) <= tramo; };
        std::uint64_t tocadas[(kCeldasCuadro + 63) / 64] = {};
        int j = 0;
#if defined(__SSE2__)
        const EnTramo enTramo(desde, tramo);
        for (; j + 4 <= usadas; j += 4) {
            __m128i x = _mm_setzero_si128();
            for (int k = 0; k < kCapasAula; ++k)
                x = _mm_or_si128(x, enTramo(_mm_loadu_si128(
                                        reinterpret_cast<const __m128i *>(ocupAula + k * kCeldasCuadro + j))));
            tocadas[j / 64] |= std::uint64_t(_mm_movemask_ps(_mm_castsi128_ps(x))) << (j % 64);
        }
#endif
        for (; j < usadas; ++j)
            for (int k = 0; k < kCapasAula; ++k)
                if (en(ocupAula[k * kCeldasCuadro + j])) tocadas[j / 64] |= std::uint64_t(1) << (j % 64);
        for (int w = 0; w < int(std::size(tocadas)); ++w)
            for (std::uint64_t b = tocadas[w]; b != 0; b &= b - 1)
                LiberaCapasEn(ocupAula, en, w * 64 + __builtin_ctzll(b));
        return;
    }
    for (int j = 0; j < usadas; ++j)
        LiberaCapasEn(
            ocupAula, [&](std::int32_t v) { return anillo.Contiene(v); }, j);
}

int TomaCapa(std::int32_t *ocupAula, int celda, int n, int capas, std::optional<Anillo> &anillo)
{
    if (!ocupAula || celda < 0 || celda >= kCeldasCuadro) return 0;
    if (!RegSesion(n)) return 0;
    if (capas > kCapasAula - 1) capas = kCapasAula - 1;
    for (int k = 0; k < capas; ++k) {
        std::int32_t &v = ocupAula[k * kCeldasCuadro + celda];
        if (v != -1) {
            if (!anillo) anillo.emplace(n);
            if (!anillo->Contiene(v)) continue;
        }
        v = n;
        return 1;
    }
    return 0;
}

// Removes one member with its ring known. `hechas` holds the grids a member
// of the same closed ring cleared already in this removal: nothing of the
// ring is left in them, so they are not scanned again.
int QuitaMiembroDe(SesionRec &m, int inicio, const Anillo &anillo, std::int32_t **hechas, int &nHechas)
{
    const int r = inicio == -1 ? m.Inicio : inicio;
    const std::int32_t antes = m.Inicio;
    m.Inicio = -1;
    NotaInicio(m, antes);
    m.Flags = 0;
    auto libera = [&](std::int32_t *o, bool capas) {
        if (!o) return;
        if (hechas) {
            if (std::find(hechas, hechas + nHechas, o) != hechas + nHechas) return;
            if (nHechas < kMaxHechas) hechas[nHechas++] = o;
        }
        if (capas)
            LiberaCapas(o, anillo);
        else
            LiberaCeldas(o, anillo);
    };
    CambiaRejillas(m);
    libera(OcupGrupSesion(m), false);
    libera(OcupProfSesion(m), false);
    libera(OcupAulaSesion(m), true);
    return r;
}

} // namespace

int InicioMiembro(const SesionRec &s, int inicioAnillo)
{
    return inicioAnillo + (s.Desplaz + s.Parte) * UnidadHora();
}

int InicioAnillo(const SesionRec &s)
{
    return s.Inicio < 0 ? -1 : s.Inicio - (s.Desplaz + s.Parte) * UnidadHora();
}

int LargoMiembro(const SesionRec &m)
{
    const int u = UnidadHora();
    return m.Duracion > u ? m.Duracion : (m.NPartes - m.Parte) * u;
}

bool CabeMiembroEnDia(const SesionRec &m, int inicio)
{
    const int dia = CeldasDia();
    if (dia == 0 || inicio < 0) return false;
    const int p = InicioMiembro(m, inicio);
    return p >= 0 && p / dia == inicio / dia && p % dia + LargoMiembro(m) <= dia;
}

int MiembroFueraDeDia(int s, int inicio)
{
    int fuera = -1;
    RecorreAnillo(s, [&](int i, SesionRec &m) {
        if (TieneAsig(m) && !CabeMiembroEnDia(m, inicio)) fuera = i;
        return fuera < 0;
    });
    return fuera;
}

namespace {
int PonMiembroDe(SesionRec &m, int indice, int inicio, bool estricto, std::optional<Anillo> &anillo);
} // namespace

int PonSesion(int s, int inicio)
{
    int hecho = 0;
    // A start outside the week in use (an unplaced -1 above all) would write
    // before or past the grids; a member past the ring's day would stand in
    // the stack on the next day with no cell of its own there, which the
    // file keeps and a reload lays out split.
    if (SesionEnUso(s) && inicio >= 0 && inicio < CeldasUsadas() && MiembroFueraDeDia(s, inicio) < 0) {
        hecho = 1;
        // The members meet one another in the grids they share: the ring
        // they are asked about is walked once, when it is closed.
        std::optional<Anillo> anillo;
        RecorreAnillo(PrimeraDeAnillo(s), [&](int i, SesionRec &m) {
            if (!TieneAsig(m)) return true;
            // Every member must fit, not only the first: a later member left
            // out of a grid would stand in the stack over another session, a
            // double booking that a reload would settle differently.
            if (anillo && !anillo->Cerrado()) anillo.reset();
            if (!PonMiembroDe(m, i, inicio, true, anillo)) hecho = 0;
            return hecho == 1;
        });
    }
    SolucionModificada = 1;
    return hecho;
}

int PonMiembro(SesionRec &m, int indice, int inicio, bool estricto)
{
    std::optional<Anillo> anillo;
    return PonMiembroDe(m, indice, inicio, estricto, anillo);
}

namespace {

// PonMiembro with the ring, once walked, at hand: a closed ring's walk from
// any member knows the same members.
int PonMiembroDe(SesionRec &m, int indice, int inicio, bool estricto, std::optional<Anillo> &anillo)
{
    const int dia = CeldasDia();
    if (indice < 0 || indice > UltimaSesion || dia == 0 || inicio < 0 || inicio >= CeldasUsadas()) return 0;
    const int desplaz = (m.Desplaz + m.Parte) * UnidadHora();
    const std::int32_t antes = m.Inicio;
    m.Inicio = inicio + desplaz;
    NotaInicio(m, antes);

    std::int32_t *grup = OcupGrupSesion(m);
    std::int32_t *prof = OcupProfSesion(m);
    const int aula = AulaSesion(m);
    std::int32_t *capas = aula < 0 ? nullptr : OcupAula(aula);
    const int capacidad = capas ? CapacidadAula(ListaAula[aula].CUAD, m.Inicio, m.Duracion) : 0;
    CambiaRejillas(m);

    const int diaAnillo = inicio / dia;
    for (int i = inicio; i < inicio + m.Duracion; ++i) {
        const int c = i + desplaz;
        // Cells past the ring's day are not written (nor any outside the week).
        if (c < 0 || c / dia > diaAnillo) continue;
        bool choca = false;
        if (grup && !OcupaCelda(grup, c, indice, anillo)) choca = true;
        if (prof && !OcupaCelda(prof, c, indice, anillo)) choca = true;
        if (capas && !TomaCapa(capas, c, indice, capacidad, anillo)) choca = true;
        if (choca && estricto) {
            QuitaSesion(indice);
            return 0;
        }
    }
    return 1;
}

} // namespace

int OcupaSesion(int n)
{
    SesionRec *m = SesionEnUso(n);
    const int dia = CeldasDia();
    if (!m || dia == 0 || m->Inicio < 0 || m->Inicio >= CeldasUsadas()) return 0;
    std::int32_t *grup = OcupGrupSesion(*m);
    std::int32_t *prof = OcupProfSesion(*m);
    const int aula = AulaSesion(*m);
    std::int32_t *capas = aula < 0 ? nullptr : OcupAula(aula);
    const int capacidad = capas ? CapacidadAula(ListaAula[aula].CUAD, m->Inicio, m->Duracion) : 0;
    const int diaAnillo = std::max(InicioAnillo(*m), 0) / dia;
    CambiaRejillas(*m);
    for (int c = m->Inicio; c < m->Inicio + m->Duracion; ++c) {
        if (c / dia > diaAnillo) continue;
        if (grup) grup[c] = n;
        if (prof) prof[c] = n;
        if (capas && !OcupaCapaAula(capas, c, n, capacidad)) return 0;
    }
    return 1;
}

int OcupaCapaAula(std::int32_t *ocupAula, int celda, int n, int capas)
{
    std::optional<Anillo> anillo;
    return TomaCapa(ocupAula, celda, n, capas, anillo);
}

void LiberaCapasAula(std::int32_t *ocupAula, int n)
{
    if (!ocupAula || !RegSesion(n)) return;
    LiberaCapas(ocupAula, Anillo(n));
}

int QuitaSesion(int s)
{
    int r = -1;
    const Anillo anillo(s);
    std::int32_t *hechas[kMaxHechas];
    int nHechas = 0;
    RecorreAnillo(s, [&](int i, SesionRec &m) {
        if (!TieneAsig(m)) return true;
        if (anillo.Cerrado())
            r = QuitaMiembroDe(m, r, anillo, hechas, nHechas);
        else
            r = QuitaMiembro(m, i, r);
        return true;
    });
    SolucionModificada = 1;
    return r;
}

int QuitaMiembro(SesionRec &m, int indice, int inicio)
{
    int ninguna = 0;
    return QuitaMiembroDe(m, inicio, Anillo(indice), nullptr, ninguna);
}

int AplicaPropuesta(int p)
{
    if (p < 0 || p >= kPropuestas) return 0;
    const PropuestaRec &pr = Propuestas[p];
    const int n = std::clamp(pr.NMovimientos, 0, kMaxMovimientos);
    // A free text's removal (head kMovTexto) is only a note of the viewer.
    auto sesion = [](const MovimientoRec &mv) { return mv.Cabeza >= 0 && mv.Cabeza != kMovTexto; };
    EstadoAnillos antes;
    for (int i = 0; i < n; ++i)
        if (sesion(pr.Movimientos[i])) antes.Anota(pr.Movimientos[i].Cabeza);
    for (int i = n - 1; i >= 0; --i)
        if (sesion(pr.Movimientos[i]) && pr.Movimientos[i].Origen >= 0) QuitaSesion(pr.Movimientos[i].Cabeza);
    for (const EleccionMiembro &e : EleccionesPropuesta[p])
        if (SesionRec *m = SesionEnUso(e.Sesion)) {
            m->AulaElegida = e.AulaElegida;
            m->ProfElegido = e.ProfElegido;
        }
    for (int i = n - 1; i >= 0; --i) {
        const MovimientoRec &mv = pr.Movimientos[i];
        if (sesion(mv) && mv.Destino >= 0 && !PonSesion(mv.Cabeza, mv.Destino)) {
            antes.Restaura();
            return 0;
        }
    }
    return 1;
}

int LevantaAnillo(int s)
{
    RecorreAnillo(s, [](int, SesionRec &m) {
        if (!TieneAsig(m)) return true;
        m.AulaGuardada = m.AulaElegida;
        m.ProfElegidoGuardado = m.ProfElegido;
        return true;
    });
    return QuitaSesion(s);
}

int DevuelveAnillo(int s, int inicio)
{
    RecorreAnillo(s, [](int, SesionRec &m) {
        if (TieneAsig(m)) {
            m.AulaElegida = m.AulaGuardada;
            m.ProfElegido = m.ProfElegidoGuardado;
        }
        return true;
    });
    return PonSesion(s, inicio);
}

void EstadoAnillos::Anota(int s)
{
    if (!SesionEnUso(s)) return;
    for (const Miembro &m : miembros_)
        if (m.Sesion == s) return;
    int inicio = -1, uno = s;
    RecorreAnillo(s, [&](int i, SesionRec &m) {
        miembros_.push_back({i, m.Inicio, m.AulaElegida, m.ProfElegido, m.Flags});
        if (TieneAsig(m) && m.Inicio >= 0 && inicio < 0) {
            inicio = InicioAnillo(m);
            uno = i;
        }
        return true;
    });
    anillos_.emplace_back(uno, inicio);
}

int EstadoAnillos::Restaura() const
{
    for (const auto &[s, inicio] : anillos_)
        QuitaSesion(s);
    for (const Miembro &m : miembros_) {
        SesionRec &x = Pila[m.Sesion];
        x.AulaElegida = m.AulaElegida;
        x.ProfElegido = m.ProfElegido;
    }
    int hecho = 1;
    for (const auto &[s, inicio] : anillos_)
        if (inicio >= 0 && !PonSesion(s, inicio)) hecho = 0;
    for (const Miembro &m : miembros_)
        if (Pila[m.Sesion].Inicio >= 0 || m.Inicio < 0) Pila[m.Sesion].Flags = m.Flags;
    return hecho;
}

std::vector<int> EstadoAnillos::Sesiones() const
{
    std::vector<int> r;
    r.reserve(miembros_.size());
    for (const Miembro &m : miembros_)
        r.push_back(m.Sesion);
    return r;
}

int PrimeraDeAnillo(int s)
{
    int primera = s, menor = 1000;
    RecorreAnillo(s, [&](int i, SesionRec &m) {
        if (TieneAsig(m) && m.Desplaz + m.Parte < menor) {
            menor = m.Desplaz + m.Parte;
            primera = i;
        }
        return true;
    });
    return primera;
}

int MiembroAnillo(int s)
{
    int ultimo = s;
    RecorreAnillo(s, [&](int i, SesionRec &m) {
        if (TieneAsig(m)) ultimo = i;
        return true;
    });
    return ultimo;
}

namespace {

constexpr int kListaAnillo = 200;

// The members of ring a with a subject entry that start at `inicio` and pass
// `incluye`, into `lista` (padded with -1); their count.
template <class F> int MiembrosEn(int a, int inicio, std::int32_t *lista, F incluye)
{
    int n = 0;
    for (int i = 0; i < kListaAnillo; ++i)
        lista[i] = -1;
    RecorreAnillo(a, [&](int i, SesionRec &m) {
        if (TieneAsig(m) && m.Inicio == inicio && incluye(m) && n < kListaAnillo) lista[n++] = i;
        return true;
    });
    return n;
}

// Every element of A has an equal one in B under `igual`.
template <class F> bool Contenida(const std::int32_t *a, int na, const std::int32_t *b, int nb, F igual)
{
    for (int i = 0; i < na; ++i) {
        bool hallada = false;
        for (int j = 0; j < nb && !hallada; ++j)
            hallada = igual(a[i], b[j]);
        if (!hallada) return false;
    }
    return true;
}

bool Implica(const SesionRec &m, const ProfRec *tabla, int r)
{
    auto es = [r](std::int32_t id) { return id < IdVarios && id == r; };
    if (tabla && tabla == ListaProf) return es(m.ProfReasig) || es(m.Prof) || es(m.ProfElegido);
    if (tabla && tabla == ListaGrup) return es(m.GrupReasig) || es(m.Grup);
    if (tabla && tabla == ListaAula) return es(m.AulaReasig) || es(m.Aula) || es(m.AulaElegida);
    return false;
}

int ComparaPorRecurso(int a, int b, int pa, int pb, const ProfRec *tabla, int r, bool conAula)
{
    if (a < 0 || b < 0 || pa < 0 || pb < 0) return 0;
    std::int32_t la[kListaAnillo], lb[kListaAnillo];
    auto incluye = [&](const SesionRec &m) { return Implica(m, tabla, r); };
    const int na = MiembrosEn(a, pa, la, incluye);
    const int nb = MiembrosEn(b, pb, lb, incluye);
    if (na != nb) return 0;
    auto efectivo = [](int v) { return v < 0 ? IdVacio : v; };
    auto iguales = [&](std::int32_t x, std::int32_t y) {
        const SesionRec &mx = Pila[x], &my = Pila[y];
        return mx.Asig == my.Asig && efectivo(GrupSesion(mx)) == efectivo(GrupSesion(my)) &&
               efectivo(ProfSesion(mx)) == efectivo(ProfSesion(my)) &&
               (!conAula || efectivo(AulaSesion(mx)) == efectivo(AulaSesion(my)));
    };
    return Contenida(la, na, lb, nb, iguales) && Contenida(lb, nb, la, na, iguales) ? 1 : 0;
}

} // namespace

int ComparaConectadas(int a, int b, int pa, int pb)
{
    if (a < 0 || b < 0 || pa < 0 || pb < 0) return 0;
    std::int32_t la[kListaAnillo], lb[kListaAnillo];
    auto todos = [](const SesionRec &) { return true; };
    const int na = MiembrosEn(a, pa, la, todos);
    const int nb = MiembrosEn(b, pb, lb, todos);
    if (na != nb) return 0;
    auto iguales = [](std::int32_t x, std::int32_t y) { return Pila[x].Asig == Pila[y].Asig; };
    return Contenida(la, na, lb, nb, iguales) && Contenida(lb, nb, la, na, iguales) ? 1 : 0;
}

int ComparaConectadasRecurso(int a, int b, int pa, int pb, const ProfRec *tabla, int r)
{
    return ComparaPorRecurso(a, b, pa, pb, tabla, r, true);
}

int ComparaConectadasGrupProf(int a, int b, int pa, int pb, const ProfRec *tabla, int r)
{
    return ComparaPorRecurso(a, b, pa, pb, tabla, r, false);
}

bool CapaCeroDanada()
{
    const bool r = gCapaCeroDanada;
    gCapaCeroDanada = false;
    return r;
}

int SinColocarTras(int i)
{
    const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
    const std::uint64_t sello = SelloRun();
    if (sello == 0 || !Pila) {
        int n = 0;
        for (int k = std::max(i + 1, 0); k <= ultima; ++k)
            if (TieneAsig(Pila[k]) && Pila[k].Inicio == -1) ++n;
        return n;
    }
    SinColocarRun &c = gSinColocar;
    if (!c.Vigente(sello)) {
        c.sello = 0;
        c.bits.assign(std::size_t(std::max(ultima, -1) + 64) / 64, 0);
        for (int k = 0; k <= ultima; ++k)
            if (TieneAsig(Pila[k]) && Pila[k].Inicio == -1) c.Pon(k, true);
        c.sello = sello;
        c.pila = Pila;
        c.ultima = UltimaSesion;
    }
    return c.Hasta(ultima) - (i < 0 ? 0 : c.Hasta(std::min(i, ultima)));
}

void RegistraCambios(bool activo)
{
    gRegistro.Vacia();
    gRegistro.activo = activo;
}

bool RegistrandoCambios()
{
    return gRegistro.activo;
}

const RegistroCambios &CambiosRegistrados()
{
    return gRegistro.cambios;
}

void VaciaCambios()
{
    gRegistro.Vacia();
}

const std::uint32_t *CambiosGrupos()
{
    if (gCambiosGrupo.size() != std::size_t(std::max(MaxGrup, 0))) gCambiosGrupo.assign(std::size_t(std::max(MaxGrup, 0)), 0);
    return gCambiosGrupo.data();
}

const std::uint32_t *CambiosProfes()
{
    if (gCambiosProf.size() != std::size_t(std::max(MaxProf, 0))) gCambiosProf.assign(std::size_t(std::max(MaxProf, 0)), 0);
    return gCambiosProf.data();
}
