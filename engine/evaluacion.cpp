/*
 * Evaluates conditions that occupancy grids and preference codes hold across several slots, and
 * builds the availability summary. EvaluaItems walks the conditional items of a code string, four
 * characters each, and returns the shortfall of the first one that a candidate slot leaves unmet.
 * EvaluaPref and EvaluaPrefSesion differ only in the predicate that says a slot is taken, while
 * EvaluaPrefTotal sums every item's shortfall over the week with no candidate. Alternancia looks
 * on the days beside the candidate's for rings of the same subject name and group. ResumenPref
 * filters entries or resources through Filtro, merges their grids and counts available and
 * forbidden halves per hour with AcumulaResumen.
 */
#include "engine/evaluacion.h"

#include "core/busquedas.h"
#include "core/preferencias.h"
#include "core/principal_textos.h"
#include "engine/cuadros.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kDiasSemana = 7;

int DiasUsados()
{
    // The days the used cells cover; 0 when a day has no cells, so there is no division by zero.
    return CeldasDia() == 0 ? 0 : CeldasUsadas() / CeldasDia();
}

// A day letter as a day index; -1 for anything else.
int DiaDeLetra(char c)
{
    // Letters 'A' to 'G' give days 0 to 6.
    return c >= 'A' && c < 'A' + kDiasSemana ? c - 'A' : -1;
}

// The half-slots from..to - 1 of an item's range, kept within the day.
struct Rango
{
    int desde, hasta;
};
Rango RangoDe(char desde, char hasta)
{
    const int dia = CeldasDia();
    // Each end is a character offset from '0', clamped to the half-slots of a day; with 12
    // half-slots, '3' and '9' give 3..9, and '?' (15) clamps to 12.
    return {std::clamp(desde - '0', 0, dia), std::clamp(hasta - '0', 0, dia)};
}

// The blocks the breaks cut a day into, from the limits the model keeps.
int Bloques()
{
    // Bloque reads LimitesBloque[b] and [b + 1], so the count is kept within 0..9.
    return std::clamp(NBloques, 0, 9);
}
Rango Bloque(int b)
{
    const int dia = CeldasDia();
    return {std::clamp(LimitesBloque[b], 0, dia), std::clamp(LimitesBloque[b + 1], 0, dia)};
}

// Whether the range r of day d holds an occupied slot, or the candidate
// slot `celda` (-1: none).
template <class Ocupada> bool Usado(Ocupada ocupada, int d, Rango r, int celda)
{
    const int base = d * CeldasDia();
    // The candidate counts as used before any grid cell is read, so a session that is not yet in
    // the grid is tested as if placed.
    if (celda >= base + r.desde && celda < base + r.hasta) return true;
    for (int h = r.desde; h < r.hasta; ++h)
        if (ocupada(base + h)) return true;
    return false;
}

template <class Ocupada> int EvaluaItems(const char *codigos, int celda, char umbral, Ocupada ocupada)
{
    // Empty codes or a day of no cells set no condition.
    if (!codigos || codigos[0] == 0 || CeldasDia() == 0) return 0;
    const int dias = DiasUsados();
    // The candidate's day, or -1 with no candidate; pair and block items test only that day.
    const int D = celda < 0 ? -1 : celda / CeldasDia();
    for (int k = 0; k < kItemsPref; ++k) {
        const char *item = codigos + 4 * k;
        const char dia = item[0], tipo = item[1];
        if (dia >= '1' && dia <= '9') {
            // Free-day items whose kind comes before umbral are skipped.
            if (tipo < umbral) continue;
            const int n = dia - '0';
            const Rango r = RangoDe(item[2], item[3]);
            int libres = 0;
            for (int d = 0; d < dias; ++d)
                if (!Usado(ocupada, d, r, celda)) ++libres;
            // The first unmet item decides: an item needing 3 days with the range free, when only
            // 1 day has it free, returns 2.
            if (libres < n) return n - libres;
        } else if (ParAlternativo(codigos, k)) {
            // A pair takes this item and the next; when both ranges are used on their days, the
            // pair fails with 2.
            const char *segundo = item + 4;
            const Rango r1 = RangoDe(item[2], item[3]), r2 = RangoDe(segundo[2], segundo[3]);
            if (D < 0 || D >= kDiasSemana) continue;
            // With '@', both ranges are read on the candidate's own day.
            if (dia == '@') {
                if (Usado(ocupada, D, r1, celda) && Usado(ocupada, D, r2, celda)) return 2;
                continue;
            }
            const int d1 = DiaDeLetra(dia);
            // A '@' second day stands for the candidate's day; the pair is tested only when the
            // candidate falls on one of its two days.
            const int d2 = segundo[0] == '@' ? D : DiaDeLetra(segundo[0]);
            if (d1 < 0 || d2 < 0 || (D != d1 && D != d2)) continue;
            if (Usado(ocupada, d1, r1, celda) && Usado(ocupada, d2, r2, celda)) return 2;
        } else if (tipo == 'B') {
            const int bloques = Bloques();
            int m = item[2] - '0';
            // More blocks asked for than there are is cut to one less than the count: 5 with 3
            // blocks becomes 2.
            if (m > bloques) m = bloques - 1;
            const int d = dia == '@' ? D : DiaDeLetra(dia);
            // Only the candidate's day is tested, whether the item names it by letter or by '@'.
            if (d < 0 || d != D) continue;
            int usados = 0;
            for (int b = 0; b < bloques; ++b)
                if (Usado(ocupada, D, Bloque(b), celda)) ++usados;
            const int libres = bloques - usados;
            if (libres < m) return m - libres;
        }
    }
    return 0;
}

// The occupancy a session's conditions are read on: its group, else its
// teacher, else its room (first layer).
const std::int32_t *OcupacionPrincipal(const SesionRec &s)
{
    if (const std::int32_t *o = OcupGrupSesion(s)) return o;
    if (const std::int32_t *o = OcupProfSesion(s)) return o;
    return OcupAulaSesion(s);
}

} // namespace

namespace {

// With `conFijas`, `fijas` is the run's table as SesionesFijasRun gives it;
// else it is asked for on first need.
int Alternancia(const SesionRec &s, int celda, int nivel, const std::uint8_t *alternanT, const SesionFija *fijas,
                bool conFijas)
{
    const AsigRec *e = RegAsig(s.Asig);
    // The alternation mark 'T' comes from the run's table when one is given, else from a search of
    // the entry's items.
    const bool T = alternanT && e ? alternanT[s.Asig] != 0 : e && std::memchr(e->PREF, 'T', 4 * kItemsPref) != nullptr;
    // A marked entry is tested at level 3.
    if (T) nivel = 3;
    const std::int32_t *o = OcupacionPrincipal(s);
    const int dia = CeldasDia();
    // With no occupancy, no cells in a day or no candidate, the result is 3, the best value.
    if (!o || dia == 0 || celda < 0) return 3;
    const int d = celda / dia;
    const AsigAuxRec *x = RegAuxAsig(s.Asig);
    const int n = x ? x->SesSemana : 0;
    // No alternation is judged for type 'G' sessions, at level 0 without the mark, for one session
    // a week or fewer, in a week of two days or fewer, on three days unless there are exactly two
    // sessions, or when fewer than two days are spare: 5 days and 4 sessions give 3.
    if (s.Tipo == 'G' || (nivel == 0 && !T) || n <= 1 || NDias <= 2 || (NDias == 3 && n != 2) ||
        (NDias > 3 && NDias - n < 2))
        return 3;

    const int grup = GrupSesion(s);
    // Whether day dd holds, in the main occupancy, a ring with s's subject name and group; fijas
    // is fetched at most once, and a run of cells of one session is looked up once.
    auto tiene = [&](int dd) {
        if (!conFijas) {
            fijas = SesionesFijasRun();
            conFijas = true;
        }
        if (dd < 0 || dd >= NDias || dd >= kDiasSemana) return false;
        std::int32_t anterior = -1;
        for (int c = dd * dia; c < (dd + 1) * dia; ++c) {
            const std::int32_t v = o[c];
            if (v == -1 || v == anterior) continue;
            anterior = v;
            if (AnilloConAsignatura(v, s.NomAsg, grup, fijas) >= 0) return true;
        }
        return false;
    };
    // Sessions that fill every other day of an odd week: the even days.
    if (T && NDias - n == 2 && NDias % 2 == 1) return d % 2 == 1 ? -1 : 0;
    const bool P1 = d > 0 && tiene(d - 1);
    const bool N1 = d < NDias - 1 && tiene(d + 1);
    // For a marked entry, a neighbouring day with such a session gives -1, else 2.
    if (T) return P1 || N1 ? -1 : 2;
    if (nivel >= 2) return P1 || N1 ? 0 : 3;
    // Level 1 fails only on three days in a row: the days before and after, two days before, or
    // two days after give 0.
    if (nivel == 1) {
        if (P1 && N1) return 0;
        if (P1 && d > 1 && tiene(d - 2)) return 0;
        if (N1 && d < NDias - 2 && tiene(d + 2)) return 0;
        return 1;
    }
    return 3;
}

} // namespace

int ValoraAlternancia(const SesionRec &s, int celda, int nivel)
{
    // The alternation table is fetched only for a session with an entry; the table of fixed
    // sessions is fetched inside, on first need.
    return Alternancia(s, celda, nivel, RegAsig(s.Asig) ? AlternanciaTRun() : nullptr, nullptr, false);
}

int ValoraAlternancia(const SesionRec &s, int celda, int nivel, const std::uint8_t *alternanT,
                      const SesionFija *fijas)
{
    return Alternancia(s, celda, nivel, alternanT, fijas, true);
}

int EvaluaPref(const std::int32_t *ocupacion, const char *codigos, int celda, char umbral)
{
    if (!ocupacion) return 0;
    // A slot is taken when it holds anything but -1.
    return EvaluaItems(codigos, celda, umbral, [ocupacion](int c) { return ocupacion[c] != -1; });
}

int EvaluaPrefSesion(const SesionRec &s, const char *codigos, int celda, char umbral)
{
    const std::int32_t *o = OcupacionPrincipal(s);
    if (!o) return 0;
    const std::int32_t asig = s.Asig;
    // Only slots holding a session of s's own subject entry count as taken, so other entries of
    // the same resource leave its ranges free.
    return EvaluaItems(codigos, celda, umbral, [o, asig](int c) {
        const SesionRec *x = RegSesion(o[c]);
        return x && x->Asig == asig;
    });
}

int EvaluaPrefTotal(const std::int32_t *ocupacion, const char *codigos)
{
    if (!ocupacion || !codigos || codigos[0] == 0 || CeldasDia() == 0) return 0;
    auto ocupada = [ocupacion](int c) { return ocupacion[c] != -1; };
    const int dias = DiasUsados();
    int total = 0;
    for (int k = 0; k < kItemsPref; ++k) {
        const char *item = codigos + 4 * k;
        const char dia = item[0], tipo = item[1];
        // Every amount starts where it adds nothing: the pair terms at 2, the needed and free
        // blocks at 0.
        int necesarios = 0, libres = 0, parFijo = 2, bloquesNecesarios = 0;
        int par[kDiasSemana], bloquesLibres[kDiasSemana];
        std::fill_n(par, kDiasSemana, 2);
        std::fill_n(bloquesLibres, kDiasSemana, 0);
        if (dia >= '1' && dia <= '9') {
            necesarios = dia - '0';
            const Rango r = RangoDe(item[2], item[3]);
            // Free-day items add needed minus free days, which goes below zero when more days are
            // free than needed.
            for (int d = 0; d < dias; ++d)
                if (!Usado(ocupada, d, r, -1)) ++libres;
        } else if (ParAlternativo(codigos, k)) {
            const char *segundo = item + 4;
            const Rango r1 = RangoDe(item[2], item[3]), r2 = RangoDe(segundo[2], segundo[3]);
            if (dia == '@') {
                for (int d = 0; d < dias; ++d)
                    par[d] -= int(Usado(ocupada, d, r1, -1)) + int(Usado(ocupada, d, r2, -1));
            } else {
                const int d1 = DiaDeLetra(dia), d2 = DiaDeLetra(segundo[0]);
                // With lettered days, each used range adds 1 through 2 - parFijo.
                if (d1 >= 0 && Usado(ocupada, d1, r1, -1)) --parFijo;
                if (d2 >= 0 && Usado(ocupada, d2, r2, -1)) --parFijo;
            }
        } else if (tipo == 'B') {
            const int bloques = Bloques();
            bloquesNecesarios = item[2] - '0';
            // Cut as in EvaluaItems.
            if (bloquesNecesarios > bloques) bloquesNecesarios = bloques - 1;
            std::fill_n(bloquesLibres, kDiasSemana, bloques);
            auto resta = [&](int d) {
                for (int b = 0; b < bloques; ++b)
                    if (Usado(ocupada, d, Bloque(b), -1)) --bloquesLibres[d];
            };
            // '@' counts the blocks of every used day, a letter only those of its day.
            if (dia == '@')
                for (int d = 0; d < dias; ++d)
                    resta(d);
            else if (DiaDeLetra(dia) >= 0)
                resta(DiaDeLetra(dia));
        }
        total += necesarios - libres + (2 - parFijo);
        // All seven days add their terms; days not examined keep 2 in par and every block in
        // bloquesLibres.
        for (int d = 0; d < kDiasSemana; ++d)
            total += (2 - par[d]) + (bloquesNecesarios - bloquesLibres[d]);
    }
    // Negative amounts offset others before the sum is floored at 0.
    return std::max(total, 0);
}

void AcumulaResumen(const char *cuadro, std::int32_t *contadores)
{
    if (!cuadro || !contadores) return;
    // Codes '.', 'a', 'd', 'o' and 'p' count as available, 'x' and 'z' as forbidden; any other
    // code, such as a room digit, counts as neither.
    auto disponible = [](char c) { return c == '.' || c == 'a' || c == 'd' || c == 'o' || c == 'p'; };
    auto prohibida = [](char c) { return c == 'x' || c == 'z'; };
    const int dias = DiasUsados(), horas = CeldasDia() / 2;
    for (int d = 0; d < dias; ++d)
        for (int h = 0; h < horas; ++h) {
            // Hour h of day d starts at 4 x (d x hours + h): with 6 hours, day 1 hour 2 starts at
            // 32.
            std::int32_t *c = contadores + kContadoresHora * (d * horas + h);
            for (int mitad = 0; mitad < 2; ++mitad) {
                const char codigo = cuadro[IndiceCelda(d, h, mitad)];
                if (disponible(codigo)) ++c[2 * mitad];
                if (prohibida(codigo)) ++c[2 * mitad + 1];
            }
        }
}

namespace {

std::string Texto(const char *campo, std::size_t ancho)
{
    // Reads up to ancho bytes, stopping at the first NUL, so a field that fills its width without
    // a terminator is read whole.
    return std::string(campo, strnlen(campo, ancho));
}

// A filter of the summaries, looked at once: "*" matches every field, a
// filter without a wildcard only a field of the same text; any other is
// CoincideComodin's. The summaries of the checks before a run ask this of
// every entry for every resource.
class Filtro
{
public:
    // A null filter counts as "*"; at most 127 characters of it are read.
    explicit Filtro(const char *f) : texto_(f ? f : "*"), largo_(strnlen(texto_, 127))
    {
        // The kind is chosen once, so Coincide does not scan every field for a wildcard.
        tipo_ = largo_ == 1 && texto_[0] == '*'    ? Tipo::Todo
                : std::memchr(texto_, '*', largo_) ? Tipo::Comodin
                                                   : Tipo::Plano;
    }

    // A field of `ancho` bytes, as CoincideComodin takes it.
    bool Coincide(const char *campo, std::size_t ancho) const
    {
        if (tipo_ == Tipo::Todo) return true;
        if (tipo_ == Tipo::Comodin) return CoincideComodin(texto_, Texto(campo, ancho).c_str(), 0) != 0;
        // The byte comparison goes up to the field width, at most 127: a NUL in the field matches
        // only when the filter ends there, so filter "1A" matches field "1A" but not "1AB".
        const std::size_t limite = std::min<std::size_t>(ancho, 127);
        for (std::size_t i = 0; i < limite; ++i) {
            const char c = campo[i];
            if (c == 0) return largo_ == i;
            if (i >= largo_ || texto_[i] != c) return false;
        }
        return largo_ == limite;
    }

private:
    enum class Tipo { Todo, Plano, Comodin };
    const char *texto_;
    std::size_t largo_;
    Tipo tipo_ = Tipo::Todo;
};

// A resource id that names a record of its table, as the summary takes it.
bool DentroDe(std::int32_t id, int capacidad)
{
    return id >= 0 && id < capacidad;
}

// The resource's abbreviation matches the filter, or the entry names no
// record of that table.
bool RecursoCoincide(const ProfRec *tabla, std::int32_t id, int capacidad, const Filtro &filtro)
{
    // An id outside the table, such as none or several, leaves the entry in.
    return !DentroDe(id, capacidad) || filtro.Coincide(tabla[id].ABREV, sizeof tabla[id].ABREV);
}

void MezclaRecursos(const AsigRec &e, char *cuadro)
{
    // The grids of the resources that have a record, then the entry's own items, are merged in
    // restriction mode.
    if (DentroDe(e.IdProf, MaxProf)) CombinaCuad(cuadro, ListaProf[e.IdProf].CUAD, kModoRestricciones);
    if (DentroDe(e.IdGrup, MaxGrup)) CombinaCuad(cuadro, ListaGrup[e.IdGrup].CUAD, kModoRestricciones);
    if (DentroDe(e.IdAula, MaxAula)) CombinaCuad(cuadro, ListaAula[e.IdAula].CUAD, kModoRestricciones);
    AplicaPref(cuadro, e.PREF, kModoRestricciones);
}

} // namespace

namespace {

void CuadResumenAsigCon(int asig, const Filtro &filtroGrup, const Filtro &filtroProf,
                        const Filtro &filtroAula, char *cuadro, std::uint8_t *marcas)
{
    const AsigRec *e = RegAsig(asig);
    if (!e || !cuadro) return;
    // The grid starts free over every used cell.
    std::memset(cuadro, '.', std::size_t(CeldasUsadas()));
    // An entry outside any connection counts only its own resources and is marked.
    if (e->NCON == IdVacio) {
        MezclaRecursos(*e, cuadro);
        if (marcas) marcas[asig] = 1;
        return;
    }
    const int n = std::min(NAsig, MaxAsig);
    // Every entry of the connection adds its resources to one grid, but only those whose resources
    // pass the filters are marked, and ResumenPref skips marked entries.
    for (int i = 0; i < n; ++i) {
        const AsigRec &o = ListaAsig[i];
        if (o.NCON != e->NCON) continue;
        MezclaRecursos(o, cuadro);
        if (marcas && RecursoCoincide(ListaProf, o.IdProf, MaxProf, filtroProf) &&
            RecursoCoincide(ListaGrup, o.IdGrup, MaxGrup, filtroGrup) &&
            RecursoCoincide(ListaAula, o.IdAula, MaxAula, filtroAula))
            marcas[i] = 1;
    }
}

} // namespace

void CuadResumenAsig(int asig, const char *filtroGrup, const char *filtroProf, const char *filtroAula,
                     char *cuadro, std::uint8_t *marcas)
{
    // The text filters are built here; ResumenPref builds its own and calls the inner form.
    CuadResumenAsigCon(asig, Filtro(filtroGrup), Filtro(filtroProf), Filtro(filtroAula), cuadro, marcas);
}

void ResumenPref(const char *filtroAsig, const char *filtroGrup, const char *filtroProf, const char *filtroAula,
                 int tipo, std::int32_t *contadores, const std::vector<std::int32_t> *candidatas)
{
    plat::Prog().Estado(Mensaje(txt::Otros::STrabajando));
    plat::CursorOcupado cursor;
    // The counters of every hour of the used days are cleared before anything is added.
    if (contadores) std::fill_n(contadores, std::max(DiasUsados() * CeldasDia() / 2, 0) * kContadoresHora, 0);
    const Filtro fAsig(filtroAsig), fGrup(filtroGrup), fProf(filtroProf), fAula(filtroAula);
    if (tipo == 0 && contadores) {
        std::vector<std::uint8_t> marcas(std::size_t(std::max(MaxAsig, 0)) + 5, 0);
        char cuadro[kCeldasCuadro];
        const int n = std::min(NAsig, MaxAsig);
        auto entrada = [&](int i) {
            const AsigRec &e = ListaAsig[i];
            // Empty entries, and those a connection already counted, are skipped.
            if (e.ID >= IdVacio || marcas[std::size_t(i)]) return;
            if (!fAsig.Coincide(e.ASIG, sizeof e.ASIG) || !fProf.Coincide(e.PROF, sizeof e.PROF) ||
                !fGrup.Coincide(e.GRUP, sizeof e.GRUP))
                return;
            bool aula = false;
            // An entry passes when any of its five rooms matches the room filter.
            for (int k = 0; k < 5 && !aula; ++k)
                aula = fAula.Coincide(e.AULA[k], sizeof e.AULA[k]);
            if (!aula) return;
            CuadResumenAsigCon(i, fGrup, fProf, fAula, cuadro, marcas.data());
            AcumulaResumen(cuadro, contadores);
        };
        if (candidatas) {
            // Only candidates within the entry count are looked at.
            for (std::int32_t i : *candidatas)
                if (i >= 0 && i < n) entrada(i);
        } else {
            for (int i = 0; i < n; ++i)
                entrada(i);
        }
    } else if (contadores && tipo >= 1 && tipo <= 3) {
        // Kind 1 is groups, 2 teachers, 3 rooms; each resource's own grid is counted with no
        // preference items applied.
        const ProfRec *tabla = tipo == 1 ? ListaGrup : tipo == 2 ? ListaProf : ListaAula;
        const Filtro &filtro = tipo == 1 ? fGrup : tipo == 2 ? fProf : fAula;
        // Bounded by both the record count and the table's capacity.
        const int n = std::min(tipo == 1 ? NGrup : tipo == 2 ? NProf : NAula, CapacidadTabla(tabla));
        for (int i = 0; i < n; ++i)
            if (tabla[i].ID < IdVacio && filtro.Coincide(tabla[i].ABREV, sizeof tabla[i].ABREV))
                AcumulaResumen(tabla[i].CUAD, contadores);
    }
    plat::Prog().Estado(QStringLiteral(" "));
}
