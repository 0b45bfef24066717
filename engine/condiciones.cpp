#include "engine/condiciones.h"

#include "engine/ajustesgen.h"
#include "engine/cuadros.h"
#include "engine/evaluacion.h"
#include "engine/numerar.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Where a member stands when its ring starts at `inicio`: its first slot p
// (ring start + offset in hour units), its day, its half-slot h within the
// day, and the length L it covers (its own, or the rest of its session).
struct Sitio
{
    int p = 0, d = 0, h = 0, L = 0, base = 0, fin = 0;
    bool valido = false;
};

inline Sitio SitioDe(const SesionRec &m, int inicio)
{
    Sitio s;
    const int u = UnidadHora(), dia = CeldasDia();
    s.p = inicio + m.Desplaz * u;
    s.L = m.Duracion > u ? m.Duracion : (m.NPartes - m.Parte) * u;
    s.valido = dia > 0 && inicio >= 0 && s.p >= 0 && s.p < CeldasUsadas();
    if (!s.valido) return s;
    s.d = s.p / dia;
    s.h = s.p % dia;
    s.base = s.d * dia;
    s.fin = std::min(s.p + std::max(s.L, 0), CeldasUsadas());
    return s;
}

bool GrupoPropio(const SesionRec &m)
{
    return m.Grup >= 0 && m.Grup < IdVarios && m.Grup < MaxGrup && ListaGrup[m.Grup].ID < IdVacio;
}

int Ponderacion(std::int32_t nomAsg)
{
    return nomAsg >= 0 && nomAsg < MaxNomAsg ? ListaNomAsg[nomAsg].POND : 0;
}

const SesionRec *Ocupante(const std::int32_t *o, int c)
{
    const std::int32_t v = o[c];
    return v >= 0 && v < MaxSesiones ? Pila + v : nullptr;
}

// The blocks of a day, cut at half-slot 0 and at each set break, as masks
// of the day's half-slots; the gaps of a day's occupied half-slots are the
// sum over its blocks of last - first + 1 - occupied.
struct Cortes
{
    bool inicio[2 * 20 + 1] = {};
    int n = 0;
    std::uint64_t bloque[2 * 20 + 1] = {};
    Cortes()
    {
        const int dia = CeldasDia();
        inicio[0] = true;
        for (std::int32_t c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
            if (c > 0 && 2 * c < dia) inicio[2 * c] = true;
        for (int h = 0; h < dia; ++h) {
            if (inicio[h]) ++n;
            bloque[n - 1] |= std::uint64_t(1) << h;
        }
    }
    int Huecos(std::uint64_t ocupadas) const
    {
        int huecos = 0;
        for (int k = 0; k < n; ++k)
            if (const std::uint64_t b = ocupadas & bloque[k]) {
                const int primera = std::countr_zero(b), ultima = 63 - std::countl_zero(b);
                huecos += ultima - primera + 1 - CuentaBits(b);
            }
        return huecos;
    }
    // The block that holds half-slot h.
    std::uint64_t BloqueDe(int h) const
    {
        for (int k = 0; k < n; ++k)
            if (bloque[k] >> h & 1) return bloque[k];
        return 0;
    }
};

// The blocks of the breaks and hours in use, made again only when they change.
const Cortes &CortesActuales()
{
    static Cortes cortes;
    static std::int32_t vistos[7] = {-1, -1, -1, -1, -1, -1, -1};
    const std::int32_t ahora[7] = {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6, CeldasDia()};
    if (!std::equal(std::begin(ahora), std::end(ahora), std::begin(vistos))) {
        cortes = Cortes();
        std::copy(std::begin(ahora), std::end(ahora), std::begin(vistos));
    }
    return cortes;
}

// A teacher's week as the contiguity test reads it: per day the occupied
// half-slots, their gaps and their count, and the week's sums. Within a run
// it is kept while the teacher's grid is as it was (the run's mark and the
// grid's count of changes).
struct SemanaProfe
{
    std::uint64_t sello = 0;
    std::uint32_t version = 0;
    std::uint64_t mascara[7] = {};
    int huecos[7] = {}, ocupadas[7] = {};
    int huecosSemana = 0, ocupadasSemana = 0;

    void Mide(const std::int32_t *o, int dia, int dias, const Cortes &cortes)
    {
        huecosSemana = ocupadasSemana = 0;
        for (int d = 0; d < dias; ++d) {
            mascara[d] = MascaraOcupadas(o + d * dia, dia);
            huecos[d] = cortes.Huecos(mascara[d]);
            ocupadas[d] = CuentaBits(mascara[d]);
            huecosSemana += huecos[d];
            ocupadasSemana += ocupadas[d];
        }
    }
};
std::vector<SemanaProfe> gSemanas;

// The two values the teaching-time test keeps per teacher.
std::vector<std::int32_t> CacheCarga, CacheDiasInutiles;

void AseguraCaches()
{
    if (CacheCarga.size() != std::size_t(std::max(MaxProf, 0))) {
        CacheCarga.assign(std::size_t(std::max(MaxProf, 0)), -1);
        CacheDiasInutiles.assign(std::size_t(std::max(MaxProf, 0)), -1);
    }
}

} // namespace

namespace {

int Preferencias(const SesionRec &m, int inicio, int nivel)
{
    const int g = GrupSesion(m), t = ProfSesion(m), a = AulaSesion(m);
    // The four grids merged once per entry; a resource whose codes hold no
    // conditional item has nothing unmet.
    const PreferenciasMiembro *pm = PreferenciasMiembroRun(m.Asig, g, t, a);
    if (!pm || m.Asig >= MaxAsig) return 1;
    const Sitio s = SitioDe(m, inicio);
    if (!s.valido) return 0;
    const bool condG = pm->condicional[0], condT = pm->condicional[1], condA = pm->condicional[2];
    char peor = '\0';
    bool obligatoria = false;
    for (int i = s.p; i < s.fin; ++i) {
        peor = std::max(peor, pm->peor[i]);
        obligatoria = obligatoria || pm->obligatoria[i];
    }
    const AsigRec &e = ListaAsig[m.Asig];
    // Without codes of its own the entry has nothing unmet either.
    auto evaluaPrefSesion = [&](char umbral) {
        return e.PREF[0] == 0 ? 0 : EvaluaPrefSesion(m, e.PREF, s.p, umbral);
    };
    // The conditional items of the group, teacher and room at one slot.
    auto incumple = [&](int celda, char umbral) {
        return (condG && EvaluaPref(OcupGrup(g), ListaGrup[g].PREF, celda, umbral) > 0) ||
               (condT && EvaluaPref(OcupProf(t), ListaProf[t].PREF, celda, umbral) > 0) ||
               (condA && EvaluaPref(OcupAula(a), ListaAula[a].PREF, celda, umbral) > 0);
    };

    if (!RespetaProhib || Avanzada) {
        if (peor > 'x' || incumple(s.p, 'z') || evaluaPrefSesion('z') > 0) return 0;
        return 1;
    }
    if (nivel == 1) {
        if (peor >= 'p' || incumple(s.p, 'p') || evaluaPrefSesion('p') > 0) return 0;
    } else if (nivel == 0) {
        if (peor > 'p') return 0;
        for (int i = s.p; i < s.fin; ++i)
            if (incumple(i, 'x')) return 0;
        if (evaluaPrefSesion('x') > 0) return 0;
    }
    return obligatoria ? 2 : 1;
}

// The answers for the sessions of the stack whose answer no placement
// changes: neither their entry's nor their resources' codes hold an item
// read against the occupancy, and their teacher and room are their own (not
// chosen from a pool or among several rooms). Within a run the search asks
// it of every member at every candidate slot; each is worked out once per
// level and ring start.
struct PreferenciasFijas
{
    std::uint64_t sello = 0;
    std::uint8_t respeta = 0;
    std::int32_t avanzada = 0;
    int usadas = 0;
    std::vector<std::uint8_t> fija; // per session: 0 not known, 1 fixed, 2 not
    // Per session, level (0, 1) and ring start: 0 not known, else the
    // answer + 1. A session's row is emptied when it is found fixed.
    std::unique_ptr<std::uint8_t[]> respuestas;
    // The same for the rings walked from each session: 0 not known, 1 a
    // fixed member refuses the start, 2 none does. A row is emptied when
    // first asked for.
    std::vector<std::uint8_t> anillo; // per session: the row is in use
    std::unique_ptr<std::uint8_t[]> anillos;
    std::size_t tam = 0;
} gPreferenciasFijas;

bool DeLaSesion(const SesionRec &m)
{
    const bool prof = detalle::Real(m.ProfReasig, ListaProf, MaxProf) || detalle::Real(m.Prof, ListaProf, MaxProf) ||
                      m.Prof != IdVarios;
    const bool aula = detalle::Real(m.AulaReasig, ListaAula, MaxAula) || detalle::Real(m.Aula, ListaAula, MaxAula) ||
                      m.Aula != IdVarios;
    return prof && aula;
}

} // namespace

PreferenciasRun::PreferenciasRun(int nivel) : nivel_(nivel)
{
    const std::uint64_t sello = SelloRun();
    const int usadas = CeldasUsadas();
    if (sello == 0 || !Pila || nivel < 0 || nivel > 1 || usadas <= 0) return;
    PreferenciasFijas &f = gPreferenciasFijas;
    const std::size_t sesiones = std::size_t(std::min(UltimaSesion, MaxSesiones - 1)) + 1;
    if (f.sello != sello || f.respeta != RespetaProhib || f.avanzada != Avanzada || f.usadas != usadas ||
        f.fija.size() != sesiones) {
        f.sello = sello;
        f.respeta = RespetaProhib;
        f.avanzada = Avanzada;
        f.usadas = usadas;
        f.fija.assign(sesiones, 0);
        f.anillo.assign(sesiones, 0);
        const std::size_t tam = sesiones * 2 * std::size_t(usadas);
        if (f.tam != tam) {
            f.respuestas.reset(new (std::nothrow) std::uint8_t[tam]);
            f.anillos.reset(new (std::nothrow) std::uint8_t[tam]);
            f.tam = f.respuestas && f.anillos ? tam : 0;
        }
    }
    if (!f.tam) return;
    fija_ = f.fija.data();
    respuestas_ = f.respuestas.get();
    anillo_ = f.anillo.data();
    anillos_ = f.anillos.get();
    sesiones_ = int(sesiones);
    usadas_ = usadas;
}

int PreferenciasRun::operator()(const SesionRec &m, int indice, int inicio) const
{
    if (!fija_ || indice < 0 || indice >= sesiones_ || inicio < 0 || inicio >= usadas_ || &Pila[indice] != &m)
        return Preferencias(m, inicio, nivel_);
    if (fija_[indice] == 0) Determina(indice);
    if (fija_[indice] != 1) return Preferencias(m, inicio, nivel_);
    std::uint8_t &r = respuestas_[std::size_t(indice) * 2 * std::size_t(usadas_) + std::size_t(nivel_ * usadas_ + inicio)];
    if (r == 0) r = std::uint8_t(Preferencias(m, inicio, nivel_) + 1);
    return r - 1;
}

bool PreferenciasRun::FijaRechaza(int sesion, std::span<const std::int32_t> miembros, int inicio) const
{
    auto rechaza = [&] {
        for (std::int32_t i : miembros)
            if (Fija(i) && (*this)(Pila[i], i, inicio) == 0) return true;
        return false;
    };
    if (!fija_ || sesion < 0 || sesion >= sesiones_ || inicio < 0 || inicio >= usadas_) return rechaza();
    std::uint8_t *fila = anillos_ + std::size_t(sesion) * 2 * std::size_t(usadas_);
    if (!anillo_[sesion]) {
        anillo_[sesion] = 1;
        std::fill_n(fila, 2 * usadas_, 0);
    }
    std::uint8_t &r = fila[nivel_ * usadas_ + inicio];
    if (r == 0) r = rechaza() ? 1 : 2;
    return r == 1;
}

bool PreferenciasRun::Fija(int indice) const
{
    if (!fija_ || indice < 0 || indice >= sesiones_) return false;
    if (fija_[indice] == 0) Determina(indice);
    return fija_[indice] == 1;
}

void PreferenciasRun::Determina(int indice) const
{
    const SesionRec &m = Pila[indice];
    std::uint8_t &fija = fija_[indice];
    fija = 2;
    const PreferenciasMiembro *pm =
        DeLaSesion(m) ? PreferenciasMiembroRun(m.Asig, GrupSesion(m), ProfSesion(m), AulaSesion(m)) : nullptr;
    if (pm && !pm->condicional[0] && !pm->condicional[1] && !pm->condicional[2] && ListaAsig[m.Asig].PREF[0] == 0) {
        fija = 1;
        std::fill_n(respuestas_ + std::size_t(indice) * 2 * std::size_t(usadas_), 2 * usadas_, 0);
    }
}

int CumplePreferencias(const SesionRec &m, int inicio, int nivel)
{
    const std::ptrdiff_t i = Pila ? &m - Pila : -1;
    return PreferenciasRun(nivel)(m, i >= 0 && i <= UltimaSesion ? int(i) : -1, inicio);
}

int CumpleContiguidad(const SesionRec &m, int inicio, int nivel)
{
    const Sitio s = SitioDe(m, inicio);
    if (s.L == 0 || nivel == 0) return 1;
    if (!s.valido) return 0;
    const int dia = CeldasDia(), dias = CeldasUsadas() / dia;
    const int t = ProfSesion(m);
    int resultado = 1;
    if (const std::int32_t *o = t < 0 ? nullptr : OcupProf(t)) {
        // Within a run, the teacher's week as measured while its grid has not changed.
        const SemanaProfe *semana = nullptr;
        if (const std::uint64_t sello = SelloRun(); sello != 0 && dias <= 7) {
            if (gSemanas.size() != std::size_t(std::max(MaxProf, 0))) gSemanas.assign(std::size_t(std::max(MaxProf, 0)), {});
            SemanaProfe &w = gSemanas[std::size_t(t)];
            const std::uint32_t version = CambiosProfes()[std::size_t(t)];
            if (w.sello != sello || w.version != version) {
                w.Mide(o, dia, dias, CortesActuales());
                w.sello = sello;
                w.version = version;
            }
            semana = &w;
        }
        const std::uint64_t diaMiembro = semana ? semana->mascara[s.d] : MascaraOcupadas(o + s.base, dia);
        if (diaMiembro != 0) {
            const Cortes &cortes = CortesActuales();
            int huecosAntes = 0, colocadas = 0;
            if (semana) {
                huecosAntes = semana->huecosSemana - semana->huecos[s.d];
                colocadas = semana->ocupadasSemana - semana->ocupadas[s.d];
            } else {
                for (int d = 0; d < dias; ++d)
                    if (d != s.d) {
                        const std::uint64_t m = MascaraOcupadas(o + d * dia, dia);
                        huecosAntes += cortes.Huecos(m);
                        colocadas += CuentaBits(m);
                    }
            }
            // The member's day with its run added.
            const int hasta = std::min(s.h + s.L, dia);
            const std::uint64_t tramo =
                hasta > s.h ? ((std::uint64_t(1) << (hasta - s.h)) - 1) << s.h : std::uint64_t(0);
            const std::uint64_t conMiembro = diaMiembro | tramo;
            const int huecosDespues = huecosAntes + cortes.Huecos(conMiembro);
            huecosAntes += cortes.Huecos(diaMiembro);
            colocadas += CuentaBits(conMiembro);

            // A teacher who has nothing else in the member's block comes in for it alone.
            const int enBloque = CuentaBits(conMiembro & cortes.BloqueDe(s.h));
            if (enBloque == s.L) return 0;
            if (nivel == 100 && huecosDespues > 0) return 0;

            const int carga = PreparacionVigente() ? CargaProfes[t] : CargaProf(t);
            // Each relaxation step below the first asks 4 more half-slots of
            // the time still to be placed.
            if ((int(NivelContigMax) - nivel) * 4 + huecosDespues > carga - colocadas) resultado = 0;
            if (nivel == 2 && huecosAntes > huecosDespues) resultado = 1;
            if (nivel == 1 && huecosAntes >= huecosDespues) resultado = 1;
        }
    }
    // A half-hour session keeps the hours whole by joining a session of its group.
    if (s.L % 2 != 0 && GrupoPropio(m)) {
        const std::int32_t *g = OcupGrup(m.Grup);
        auto ocupada = [&](int h) { return h >= 0 && h < dia && g[s.base + h] != -1; };
        if (s.h % 2 != 0 && ocupada(s.h - 1) && !ocupada(s.h)) return 1;
        if ((s.h + s.L) % 2 != 0 && ocupada(s.h + s.L) && !ocupada(s.h + s.L - 1)) return 1;
        return 0;
    }
    return resultado;
}

void ReiniciaCachesMinimo()
{
    AseguraCaches();
    std::fill(CacheCarga.begin(), CacheCarga.end(), -1);
    std::fill(CacheDiasInutiles.begin(), CacheDiasInutiles.end(), -1);
}

int CumpleMinimoSesiones(int prof, const SesionRec *m, int inicio, int nivel)
{
    if (nivel == 0) return 1;
    if (m && m->Parte != 0) return 1;
    auto real = [](int t) { return t >= 0 && t < IdVarios && t < MaxProf && ListaProf[t].ID < IdVacio; };
    const int t = real(prof) ? prof : m ? ProfSesion(*m) : -1;
    if (t < 0) return 1;
    const ProfRec &p = ListaProf[t];
    // In 64 bits: the hours come from files and tables, whatever they hold.
    const std::int64_t minimo = 2 * std::int64_t(p.MINHDIA), maximo = 2 * std::int64_t(p.MAXHDIA);
    const int u = UnidadHora(), dia = CeldasDia();
    if (dia == 0) return 1;
    const int dias = CeldasUsadas() / dia;
    const std::int32_t *o = OcupProf(t);

    int tiempo[7] = {}, cuenta[7] = {};
    for (int d = 0; d < dias; ++d)
        for (int h = 0; h < dia; ++h) {
            const SesionRec *x = Ocupante(o, d * dia + h);
            if (!x || x->Tipo == 'G') continue;
            ++tiempo[d];
            if (h % u == 0) ++cuenta[d];
        }
    int dm = -1;
    if (m && inicio != -1) {
        const int p0 = inicio + m->Desplaz * u;
        dm = p0 >= 0 ? std::min(p0 / dia, dias - 1) : 0;
        if (m->Tipo != 'G') {
            tiempo[dm] += m->Duracion;
            ++cuenta[dm];
        }
    }
    if (inicio == -1) {
        for (int d = 0; d < dias; ++d)
            if (cuenta[d] > 1 && tiempo[d] > maximo) return 0;
    } else if (dm >= 0) {
        if (cuenta[dm] > 1 && tiempo[dm] > maximo) return 0;
        if (tiempo[dm] <= minimo || cuenta[dm] == 0) return 1;
    }

    AseguraCaches();
    std::int32_t &carga = CacheCarga[std::size_t(t)];
    if (carga < 0) carga = CargaProf(t);
    std::int32_t &inutiles = CacheDiasInutiles[std::size_t(t)];
    if (inutiles < 0) {
        char cuadro[kCeldasCuadro];
        std::memcpy(cuadro, p.CUAD, sizeof cuadro);
        AplicaPref(cuadro, p.PREF, kModoRestricciones);
        inutiles = 0;
        for (int d = 0; d < dias; ++d) {
            int prohibidas = 0;
            for (int h = 0; h < dia; ++h)
                if (cuadro[d * dia + h] >= 'x') ++prohibidas;
            if (dia - prohibidas < minimo) ++inutiles;
        }
    }
    if (carga < NDias * minimo) return 1;
    int semana = 0, conMinimo = 0;
    for (int d = 0; d < dias; ++d) {
        semana += tiempo[d];
        if (tiempo[d] >= minimo) ++conMinimo;
    }
    const int k = NDias - inutiles - conMinimo;
    if (k <= 0) return 1;
    return (carga - semana) / k >= minimo ? 1 : 0;
}

int FactorGrupo(int g)
{
    if (g < 0 || g >= MaxGrup) return 0;
    if (PreparacionVigente() && FactorPonderacion) return FactorPonderacion[g];
    return std::uint8_t(PonderacionGrupo(g, CargaGrup(g)));
}

int CumplePonderacion(const SesionRec &m, int inicio, int nivel)
{
    if (nivel == 0 || !GrupoPropio(m)) return 1;
    return CumplePonderacionFactor(m, inicio, nivel, FactorGrupo(m.Grup));
}

int CumplePonderacionFactor(const SesionRec &m, int inicio, int nivel, int factor)
{
    if (nivel == 0 || !GrupoPropio(m) || factor == 2) return 1;
    const Sitio s = SitioDe(m, inicio);
    if (!s.valido) return 0;
    const int dia = CeldasDia();
    const std::int32_t *o = OcupGrup(m.Grup);
    const char *cuadro = ListaGrup[m.Grup].CUAD;
    const int peso = Ponderacion(m.NomAsg);
    int suma = 0, libres = 0;
    for (int h = 0; h < dia; ++h) {
        if (const SesionRec *x = Ocupante(o, s.base + h)) suma += Ponderacion(x->NomAsg);
        if (cuadro[s.base + h] < 'x') ++libres;
    }
    if (factor * libres < peso * s.L + suma) return 0;

    int t = factor * dia / 5;
    if (t == 0) t = NHoras;
    const bool pesada = peso > 3, ligera = peso < 3;
    switch (ColocaPonderAlta) {
    case 'P':
        if ((pesada && s.h > t) || (ligera && s.h < t)) return 0;
        break;
    case 'F':
        if ((pesada && s.h < dia - t) || (ligera && s.h > dia - t)) return 0;
        break;
    case 'A': {
        // The sessions just after the member's run and just before it.
        auto choca = [&](int h) {
            const SesionRec *x = h >= 0 && h < dia ? Ocupante(o, s.base + h) : nullptr;
            if (!x) return false;
            const int w = Ponderacion(x->NomAsg);
            return (pesada && w > 3) || (ligera && w < 3);
        };
        if (choca(s.h + s.L) || choca(s.h - 1)) return 0;
        break;
    }
    default:
        break;
    }
    return 1;
}
