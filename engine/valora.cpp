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
    r.Total = float(PesoHuecos) * r.Huecos + 100.0f * r.Codigos + 1000.0f * r.Minimo +
              float(PesoProhib) * r.Prohibidas + float(PesoPrefer) * r.NoDeseadas +
              float(PesoPonder) * r.Ponderacion + float(PesoAlter) * r.Alternancia;
}

void Evaluacion0(PropuestaRec &r)
{
    r.Huecos = r.NoDeseadas = r.Prohibidas = r.Codigos = 0.0f;
    r.Minimo = r.Ponderacion = r.Alternancia = r.Total = 0.0f;
}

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

void PuntuaPropuesta(PropuestaRec &r)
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

char *EtiquetaSesion(const SesionRec &s, char *buffer)
{
    buffer[0] = '\0';
    if (s.Asig < 0 || s.Asig >= MaxAsig) return buffer;
    std::memset(buffer, ' ', kEtiquetaSesion);
    std::memset(buffer + 31, 0, 5);
    // Each text from its column; a longer one runs on until the next field.
    constexpr std::size_t ancho = 31;
    auto abrev = [&](const char *campo, std::size_t largo, int columna) {
        char texto[16] = {};
        std::memcpy(texto, campo, std::min(largo, sizeof texto - 1));
        CopiaEnColumna(buffer, ancho, texto, columna);
    };
    if (s.NomAsg >= 0 && s.NomAsg < MaxNomAsg) abrev(ListaNomAsg[s.NomAsg].ABREV, sizeof ListaNomAsg[0].ABREV, 0);
    if (const int g = GrupSesion(s); g >= 0) abrev(ListaGrup[g].ABREV, sizeof ListaGrup[g].ABREV, 5);
    if (const int t = ProfSesion(s); t >= 0) abrev(ListaProf[t].ABREV, sizeof ListaProf[t].ABREV, 10);
    if (const int a = AulaSesion(s); a >= 0) abrev(ListaAula[a].ABREV, sizeof ListaAula[a].ABREV, 15);
    const int u = UnidadHora();
    const int L = s.Duracion > u ? s.Duracion : (s.NPartes - s.Parte) * u;
    char texto[32];
    if (L > 0) {
        std::snprintf(texto, sizeof texto, "%1.1f", double(float(L) / float(u)));
        CopiaEnColumna(buffer, ancho, texto, 20);
    }
    if (s.Tipo != 0) buffer[25] = char(s.Tipo);
    const int conex = s.NConFlex != IdVacio ? s.NConFlex : s.NCon != IdVacio ? s.NCon : -1;
    if (conex != -1) {
        std::snprintf(texto, sizeof texto, "%d", conex);
        CopiaEnColumna(buffer, ancho, texto, 28);
    }
    return buffer;
}
