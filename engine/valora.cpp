#include "engine/valora.h"

#include "core/busquedas.h"
#include "core/config.h"
#include "engine/ajustesgen.h"
#include "engine/condiciones.h"
#include "engine/cuadros.h"
#include "engine/evaluacion.h"
#include "engine/numerar.h"
#include "engine/propuestas.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Gaps, forbidden and unwanted cells of every record in use of a table, each
// halved per record; with `codigos` also the unmet conditional codes. With
// `delRun`, the grids are those the run keeps, as for the entries.
void SumaRecursos(PropuestaRec &r, const ProfRec *tabla, int cuenta, bool codigos, bool delRun = false)
{
    const int n = std::min(cuenta, CapacidadTabla(tabla));
    for (int i = 0; i < n; ++i) {
        if (tabla[i].ID >= IdVacio) continue;
        const char *cuadro = delRun ? CuadroRecursoRun(tabla, i) : nullptr;
        const Huecos h = cuadro ? CuentaHuecos(tabla, i, cuadro) : CuentaHuecos(tabla, i);
        r.Huecos += float(h.Huecos / 2);
        r.Prohibidas += float(h.Prohibidas / 2);
        r.NoDeseadas += float(h.NoDeseadas / 2);
        if (codigos) r.Codigos += float(EvaluaPrefTotal(Ocupacion(tabla, i), tabla[i].PREF));
    }
}

// The weighted total of a proposal's counts, in this order.
float Ponderada(const PropuestaRec &r)
{
    return float(PesoHuecos) * r.Huecos + 100.0f * r.Codigos + 1000.0f * r.Minimo +
           float(PesoProhib) * r.Prohibidas + float(PesoPrefer) * r.NoDeseadas +
           float(PesoPonder) * r.Ponderacion + float(PesoAlter) * r.Alternancia;
}

bool Colocada(const SesionRec &s)
{
    return s.Inicio != -1 && s.Asig >= 0 && s.Asig < MaxAsig;
}

// The group factors an unprepared data set needs, computed once per score.
std::vector<int> Factores;

int Factor(int g)
{
    if (PreparacionVigente()) return FactorGrupo(g);
    if (g < 0 || g >= MaxGrup) return 0;
    int &f = Factores[std::size_t(g)];
    if (f < 0) f = FactorGrupo(g);
    return f;
}

// Minimum, ponderation and alternation, and the total.
void Completa(PropuestaRec &r)
{
    if (MinSesProf)
        for (int t = 0; t < std::min(NProf, MaxProf); ++t)
            if (ListaProf[t].ID < IdVacio && !CumpleMinimoSesiones(t, nullptr, -1, MinSesProf)) r.Minimo += 1.0f;
    const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
    if (PesoPonder != 0) {
        if (!PreparacionVigente()) Factores.assign(std::size_t(std::max(MaxGrup, 0)), -1);
        for (int i = 0; i <= ultima; ++i) {
            const SesionRec &s = Pila[i];
            if (Colocada(s) && !CumplePonderacionFactor(s, InicioAnillo(s), NivelPonderMin, Factor(s.Grup)))
                r.Ponderacion += 1.0f;
        }
    }
    if (PesoAlter != 0) {
        const std::uint8_t *alternanT = AlternanciaTRun();
        const SesionFija *fijas = SesionesFijasRun();
        for (int i = 0; i <= ultima; ++i)
            if (Colocada(Pila[i]))
                r.Alternancia += float(2 - ValoraAlternancia(Pila[i], Pila[i].Inicio, 2, alternanT, fijas));
    }
    r.Total = Ponderada(r);
}

void Evaluacion0(PropuestaRec &r)
{
    r.Huecos = r.NoDeseadas = r.Prohibidas = r.Codigos = 0.0f;
    r.Minimo = r.Ponderacion = r.Alternancia = r.Total = 0.0f;
}

// The counts of one proposal, as PuntuaPropuesta makes them from scratch.
void PuntuaEntera(PropuestaRec &r)
{
    Evaluacion0(r);
    SumaRecursos(r, ListaProf, NProf, true, true);
    SumaRecursos(r, ListaGrup, NGrup, false, true);
    SumaRecursos(r, ListaAula, NAula, false, true);
    const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
    for (int i = 0; i <= ultima; ++i) {
        const SesionRec &s = Pila[i];
        const char *cuadro = Colocada(s) ? CuadroAsigRun(s.Asig) : nullptr;
        if (!cuadro) continue;
        int prohibidas = 0, noDeseadas = 0;
        for (int c = std::max(s.Inicio, 0); c < std::min(s.Inicio + int(s.Duracion), kCeldasCuadro); ++c) {
            if (cuadro[c] >= 'x') ++prohibidas;
            if (cuadro[c] >= 'p') ++noDeseadas;
        }
        r.Prohibidas += float(prohibidas / 2);
        r.NoDeseadas += float(noDeseadas / 2);
    }
    Completa(r);
}

// The score of the proposals kept up to date. An advanced placement scores
// every complete placement its search finds, each a few rings away from the
// timetable the one before it was scored on: each teacher's, group's, room's
// and session's share of the counts is kept, and only the shares of what the
// placing and removing touched since (RegistraCambios) are counted again. A
// session's ponderation reads its own group's grid and its alternation the
// grid of its group, else (when it has none) of its teacher or room, which
// a choice from a pool or of a room may change: those sessions are counted
// again every time. Every share is a whole number and the sums stay far
// below 2^24, so that they are the very floats the counting one by one adds
// up, whatever the order.
class PuntuacionViva
{
public:
    // Fills the counts of r as PuntuaEntera would; false when they cannot be
    // kept here (outside a run, or the preparation not current).
    bool Puntua(PropuestaRec &r)
    {
        if (!Apta()) {
            Olvida();
            return false;
        }
        // What changed while no record was kept is not known.
        if (!vigente_ || !RegistrandoCambios() || !(clave_ == ClaveActual()))
            Construye();
        else
            Actualiza();
        if (!Exacta()) {
            Olvida();
            return false;
        }
        Evaluacion0(r);
        r.Huecos = float(suma_.huecos);
        r.Prohibidas = float(suma_.prohibidas);
        r.NoDeseadas = float(suma_.noDeseadas);
        r.Codigos = float(suma_.codigos);
        r.Minimo = float(suma_.minimo);
        r.Ponderacion = float(suma_.ponderacion);
        r.Alternancia = float(suma_.alternancia);
        r.Total = Ponderada(r);
        return true;
    }

    void Olvida()
    {
        if (vigente_) RegistraCambios(false);
        vigente_ = false;
    }

private:
    struct Partes
    {
        std::int64_t huecos = 0, prohibidas = 0, noDeseadas = 0, codigos = 0, minimo = 0, ponderacion = 0,
                     alternancia = 0;
        void Suma(const Partes &p, int signo)
        {
            huecos += signo * p.huecos;
            prohibidas += signo * p.prohibidas;
            noDeseadas += signo * p.noDeseadas;
            codigos += signo * p.codigos;
            minimo += signo * p.minimo;
            ponderacion += signo * p.ponderacion;
            alternancia += signo * p.alternancia;
        }
    };
    // What the shares depend on besides the grids and the stack.
    struct Clave
    {
        std::uint64_t sello = 0;
        const SesionRec *pila = nullptr;
        std::int32_t ultima = -1, nProf = 0, nGrup = 0, nAula = 0;
        std::uint8_t minSesProf = 0, nivelPonder = 0;
        bool ponder = false, alter = false;
        char ponderAlta = 0;
        bool operator==(const Clave &) const = default;
    };

    static bool Apta() { return SelloRun() != 0 && PreparacionVigente() && Pila; }
    static Clave ClaveActual()
    {
        Clave c;
        c.sello = SelloRun();
        c.pila = Pila;
        c.ultima = UltimaSesion;
        c.nProf = NProf;
        c.nGrup = NGrup;
        c.nAula = NAula;
        c.minSesProf = MinSesProf;
        c.nivelPonder = NivelPonderMin;
        c.ponder = PesoPonder != 0;
        c.alter = PesoAlter != 0;
        c.ponderAlta = ColocaPonderAlta;
        return c;
    }
    // Every partial sum of the counting one by one is a whole number below
    // 2^24: the shares but alternation's are never negative, so their
    // totals bound them; an alternation share lies between -1 and 3.
    bool Exacta() const
    {
        constexpr std::int64_t kExacto = std::int64_t(1) << 24;
        for (std::int64_t v : {suma_.huecos, suma_.prohibidas, suma_.noDeseadas, suma_.codigos, suma_.minimo,
                               suma_.ponderacion})
            if (v >= kExacto) return false;
        return cotaAlternancia_ < kExacto;
    }

    static Partes DeRecurso(const ProfRec *tabla, int i, bool codigos)
    {
        Partes p;
        if (tabla[i].ID >= IdVacio) return p;
        const char *cuadro = CuadroRecursoRun(tabla, i);
        const Huecos h = cuadro ? CuentaHuecos(tabla, i, cuadro) : CuentaHuecos(tabla, i);
        p.huecos = h.Huecos / 2;
        p.prohibidas = h.Prohibidas / 2;
        p.noDeseadas = h.NoDeseadas / 2;
        if (codigos) {
            p.codigos = EvaluaPrefTotal(Ocupacion(tabla, i), tabla[i].PREF);
            if (MinSesProf && !CumpleMinimoSesiones(i, nullptr, -1, MinSesProf)) p.minimo = 1;
        }
        return p;
    }
    Partes DeSesion(int i) const
    {
        Partes p;
        const SesionRec &s = Pila[i];
        if (!Colocada(s)) return p;
        if (const char *cuadro = CuadroAsigRun(s.Asig)) {
            int prohibidas = 0, noDeseadas = 0;
            for (int c = std::max(s.Inicio, 0); c < std::min(s.Inicio + int(s.Duracion), kCeldasCuadro);
                 ++c) {
                if (cuadro[c] >= 'x') ++prohibidas;
                if (cuadro[c] >= 'p') ++noDeseadas;
            }
            p.prohibidas = prohibidas / 2;
            p.noDeseadas = noDeseadas / 2;
        }
        if (clave_.ponder && !CumplePonderacionFactor(s, InicioAnillo(s), NivelPonderMin, Factor(s.Grup)))
            p.ponderacion = 1;
        if (clave_.alter) p.alternancia = 2 - ValoraAlternancia(s, s.Inicio, 2, alternanT_, fijas_);
        return p;
    }

    void Construye()
    {
        vigente_ = true;
        clave_ = ClaveActual();
        alternanT_ = AlternanciaTRun();
        fijas_ = SesionesFijasRun();
        suma_ = {};
        auto recursos = [&](const ProfRec *tabla, int cuenta, bool codigos, std::vector<Partes> &partes) {
            const int n = std::min(cuenta, CapacidadTabla(tabla));
            partes.assign(std::size_t(std::max(n, 0)), {});
            for (int i = 0; i < n; ++i) {
                partes[std::size_t(i)] = DeRecurso(tabla, i, codigos);
                suma_.Suma(partes[std::size_t(i)], 1);
            }
        };
        recursos(ListaProf, NProf, true, profes_);
        recursos(ListaGrup, NGrup, false, grupos_);
        recursos(ListaAula, NAula, false, aulas_);

        const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
        const std::size_t nGrupos = std::size_t(std::max(MaxGrup, 0));
        sesiones_.assign(std::size_t(ultima + 1), {});
        marcadas_.assign(std::size_t(ultima + 1), 0);
        propias_.assign(nGrupos + 1, 0);
        principales_.assign(nGrupos + 1, 0);
        volatiles_.clear();
        // The sessions by the group whose grid their shares read, as
        // consecutive ranges: counted, then laid out.
        std::vector<std::int32_t> propia(std::size_t(ultima + 1), -1), principal(std::size_t(ultima + 1), -1);
        for (int i = 0; i <= ultima; ++i) {
            const SesionRec &s = Pila[i];
            sesiones_[std::size_t(i)] = DeSesion(i);
            suma_.Suma(sesiones_[std::size_t(i)], 1);
            if (s.Asig < 0 || s.Asig >= MaxAsig) continue;
            if (s.Grup >= 0 && s.Grup < MaxGrup) propia[std::size_t(i)] = s.Grup;
            const int g = GrupSesion(s);
            if (g >= 0)
                principal[std::size_t(i)] = g;
            else
                volatiles_.push_back(i);
        }
        auto indexa = [&](const std::vector<std::int32_t> &de, std::vector<std::int32_t> &desde,
                          std::vector<std::int32_t> &lista) {
            for (std::int32_t g : de)
                if (g >= 0) ++desde[std::size_t(g) + 1];
            for (std::size_t g = 0; g < nGrupos; ++g)
                desde[g + 1] += desde[g];
            lista.assign(std::size_t(desde[nGrupos]), -1);
            std::vector<std::int32_t> lleno(desde.begin(), desde.end() - 1);
            for (int i = 0; i <= ultima; ++i)
                if (const std::int32_t g = de[std::size_t(i)]; g >= 0)
                    lista[std::size_t(lleno[std::size_t(g)]++)] = i;
        };
        indexa(propia, propias_, listaPropias_);
        indexa(principal, principales_, listaPrincipales_);
        cotaAlternancia_ = 3 * std::int64_t(ultima + 1);
        RegistraCambios(true);
    }

    void Actualiza()
    {
        const RegistroCambios &c = CambiosRegistrados();
        std::vector<std::int32_t> &sucias = sucias_;
        sucias.clear();
        auto marca = [&](std::int32_t i) {
            if (i < 0 || std::size_t(i) >= marcadas_.size() || marcadas_[std::size_t(i)]) return;
            marcadas_[std::size_t(i)] = 1;
            sucias.push_back(i);
        };
        auto recurso = [&](const ProfRec *tabla, std::vector<Partes> &partes, std::int32_t i, bool codigos) {
            if (i < 0 || std::size_t(i) >= partes.size()) return;
            suma_.Suma(partes[std::size_t(i)], -1);
            partes[std::size_t(i)] = DeRecurso(tabla, i, codigos);
            suma_.Suma(partes[std::size_t(i)], 1);
        };
        for (std::int32_t t : c.Profes)
            recurso(ListaProf, profes_, t, true);
        for (std::int32_t a : c.Aulas)
            recurso(ListaAula, aulas_, a, false);
        for (std::int32_t g : c.Grupos) {
            recurso(ListaGrup, grupos_, g, false);
            if (g < 0 || std::size_t(g) + 1 >= propias_.size()) continue;
            if (clave_.ponder)
                for (std::int32_t k = propias_[std::size_t(g)]; k < propias_[std::size_t(g) + 1]; ++k)
                    marca(listaPropias_[std::size_t(k)]);
            if (clave_.alter)
                for (std::int32_t k = principales_[std::size_t(g)]; k < principales_[std::size_t(g) + 1]; ++k)
                    marca(listaPrincipales_[std::size_t(k)]);
        }
        for (std::int32_t s : c.Sesiones)
            marca(s);
        if (clave_.alter)
            for (std::int32_t s : volatiles_)
                marca(s);
        for (std::int32_t i : sucias) {
            marcadas_[std::size_t(i)] = 0;
            suma_.Suma(sesiones_[std::size_t(i)], -1);
            sesiones_[std::size_t(i)] = DeSesion(i);
            suma_.Suma(sesiones_[std::size_t(i)], 1);
        }
        VaciaCambios();
    }

    bool vigente_ = false;
    Clave clave_;
    const std::uint8_t *alternanT_ = nullptr;
    const SesionFija *fijas_ = nullptr;
    Partes suma_;
    std::int64_t cotaAlternancia_ = 0;
    std::vector<Partes> profes_, grupos_, aulas_, sesiones_;
    std::vector<std::int32_t> propias_, listaPropias_, principales_, listaPrincipales_, volatiles_, sucias_;
    std::vector<std::uint8_t> marcadas_;
} gPuntuacion;

bool MismosMovimientos(const PropuestaRec &a, const PropuestaRec &b, int n)
{
    for (int i = 0; i < n; ++i) {
        const MovimientoRec &x = a.Movimientos[i], &y = b.Movimientos[i];
        if (x.Cabeza != y.Cabeza || x.Origen != y.Origen || x.Destino != y.Destino) return false;
    }
    return true;
}

} // namespace

void Valora()
{
    PropuestaRec &r = Valoracion;
    r.NMovimientos = 0;
    Evaluacion0(r);
    SumaRecursos(r, ListaProf, NProf, true);
    Completa(r);
}

int EvaluaPropuesta(const NodoBusqueda *raiz)
{
    const std::int32_t guardadas = NPropuestas;
    LimpiaPropuestas(1);
    NPropuestas = guardadas;
    // A tree of more moves than a proposal holds could not be replayed whole.
    if (!ArbolAMovimientos(raiz)) return 0;
    const PropuestaRec &trabajo = Propuestas[kPropuestaTrabajo];
    const int n = std::clamp(trabajo.NMovimientos, 0, kMaxMovimientos);
    for (int k = 0; k < NPropuestas; ++k)
        if (MismosMovimientos(Propuestas[k], trabajo, n)) return 0;
    if (NPropuestas < 0 || NPropuestas >= kPropuestaTrabajo) return 0;

    PropuestaRec &r = Propuestas[NPropuestas];
    std::copy(std::begin(trabajo.Movimientos), std::end(trabajo.Movimientos), std::begin(r.Movimientos));
    r.NMovimientos = trabajo.NMovimientos;
    AnotaElecciones(NPropuestas);
    PuntuaPropuesta(r);
    ++NPropuestas;
    return 1;
}

bool ComparaPuntuaciones = false;
int PuntuacionesComparadas = 0, DiferenciasPuntuacion = 0;

void PuntuaPropuesta(PropuestaRec &r)
{
    if (!gPuntuacion.Puntua(r)) {
        PuntuaEntera(r);
        return;
    }
    if (ComparaPuntuaciones) {
        PropuestaRec entera = r;
        PuntuaEntera(entera);
        ++PuntuacionesComparadas;
        if (std::memcmp(&entera.Huecos, &r.Huecos, 8 * sizeof(float)) != 0) ++DiferenciasPuntuacion;
    }
}

void OlvidaPuntuacion()
{
    gPuntuacion.Olvida();
}

char *EtiquetaSesion(const SesionRec &s, char *buffer)
{
    buffer[0] = '\0';
    if (s.Asig < 0 || s.Asig >= MaxAsig) return buffer;
    // Each text from its column; one that the text before runs into starts
    // a blank after it, so that no two codes run together ("3ESOB P029").
    std::string t;
    auto pon = [&](std::string_view texto, std::size_t columna) {
        if (t.size() < columna)
            t.resize(columna, ' ');
        else if (!t.empty() && t.back() != ' ')
            t += ' ';
        t += texto;
    };
    auto abrev = [&](const char *campo, std::size_t largo, std::size_t columna) {
        pon(std::string_view(campo, strnlen(campo, largo)), columna);
    };
    if (s.NomAsg >= 0 && s.NomAsg < MaxNomAsg) abrev(ListaNomAsg[s.NomAsg].ABREV, sizeof ListaNomAsg[0].ABREV, 0);
    if (const int g = GrupSesion(s); g >= 0) abrev(ListaGrup[g].ABREV, sizeof ListaGrup[g].ABREV, 5);
    if (const int p = ProfSesion(s); p >= 0) abrev(ListaProf[p].ABREV, sizeof ListaProf[p].ABREV, 10);
    if (const int a = AulaSesion(s); a >= 0) abrev(ListaAula[a].ABREV, sizeof ListaAula[a].ABREV, 15);
    const int u = UnidadHora();
    const int L = s.Duracion > u ? s.Duracion : (s.NPartes - s.Parte) * u;
    char texto[32];
    if (L > 0) {
        std::snprintf(texto, sizeof texto, "%1.1f", double(float(L) / float(u)));
        pon(texto, 20);
    }
    if (s.Tipo != 0) pon(std::string_view(reinterpret_cast<const char *>(&s.Tipo), 1), 25);
    const int conex = s.NConFlex != IdVacio ? s.NConFlex : s.NCon != IdVacio ? s.NCon : -1;
    if (conex != -1) {
        std::snprintf(texto, sizeof texto, "%d", conex);
        pon(texto, 28);
    }
    if (t.size() < 31) t.resize(31, ' ');
    t.resize(std::min<std::size_t>(t.size(), kEtiquetaSesion - 1));
    std::memcpy(buffer, t.c_str(), t.size() + 1);
    return buffer;
}
