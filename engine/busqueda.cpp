#include "engine/busqueda.h"

#include "core/modelo.h"
#include "core/principal.h"
#include "engine/ajustesgen.h"
#include "engine/condiciones.h"
#include "engine/cuadros.h"
#include "engine/evaluacion.h"
#include "engine/generar.h"
#include "engine/hueco.h"
#include "engine/numerar.h"
#include "engine/propuestas.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"
#include "engine/valora.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <vector>

NodoBusqueda *RaizBusqueda = nullptr;
std::int32_t NivelInicial = 0;
std::int32_t NivelMinSesiones = 0;
bool EnArbolFlag = false;

namespace {

// Freed node arrays are kept for the next search: a search makes and drops
// arrays at every displacing candidate. They are given back at the end of a
// run and at exit.
struct ArraysLibres : std::vector<NodoBusqueda *>
{
    void Devuelve()
    {
        for (NodoBusqueda *a : *this)
            delete[] a;
        clear();
        shrink_to_fit();
    }
    ~ArraysLibres() { Devuelve(); }
} gLibres;
int gFallaArbol = 0;

// The last candidate test of a search's root ring, and whether it ended at
// the first ring in the way: then its rooms are those chosen so far, where a
// whole test chooses them for every member (or, failing, for none).
struct PruebaAbreviada
{
    bool abreviada = false;
    int sesion = -1, inicio = -1, pond = 0, alt = 0, contig = 0, pref = 0, minimo = 0;
} gUltimaCima;
bool gAbreviada = false; // the last PruebaHueco ended at the first ring in the way

// The members with a subject entry of the ring walked from each session, in
// the walk's order, and whether one of them takes its teacher from a pool:
// within a run's mark the links and those fields stay as they are, so each
// walk is made once. Outside a run the ring is walked every time.
struct MiembrosAnillos
{
    std::uint64_t sello = 0;
    const SesionRec *pila = nullptr;
    std::int32_t ultima = -1;
    std::vector<std::int32_t> desde; // per session: where its list starts in `lista`, -1 not walked
    std::vector<std::int32_t> lista; // each list: its length, whether from a pool, then the members
} gMiembrosAnillos;

struct Miembros
{
    std::span<const std::int32_t> miembros;
    bool dePool = false;
};

Miembros MiembrosDesde(int sesion)
{
    MiembrosAnillos &g = gMiembrosAnillos;
    const std::uint64_t sello = SelloRun();
    auto recorre = [&] {
        const std::size_t cuenta = g.lista.size();
        g.lista.push_back(0);
        g.lista.push_back(0);
        RecorreAnillo(sesion, [&](int i, SesionRec &m) {
            if (!TieneAsig(m)) return true;
            g.lista.push_back(i);
            if (m.Prof == IdVarios && !RecursoReal(ListaProf, m.ProfReasig)) g.lista[cuenta + 1] = 1;
            return true;
        });
        g.lista[cuenta] = std::int32_t(g.lista.size() - cuenta - 2);
        return cuenta;
    };
    auto de = [&](std::size_t cuenta) {
        return Miembros{{g.lista.data() + cuenta + 2, std::size_t(g.lista[cuenta])}, g.lista[cuenta + 1] != 0};
    };
    const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
    if (sello == 0 || sesion < 0 || sesion > ultima) {
        g.sello = 0;
        g.lista.clear();
        return de(recorre());
    }
    if (g.sello != sello || g.pila != Pila || g.ultima != UltimaSesion) {
        g.sello = sello;
        g.pila = Pila;
        g.ultima = UltimaSesion;
        g.desde.assign(std::size_t(ultima) + 1, -1);
        g.lista.clear();
    }
    std::int32_t &desde = g.desde[std::size_t(sesion)];
    if (desde < 0) desde = std::int32_t(recorre());
    return de(std::size_t(desde));
}

int MemoriaCandidatos()
{
    return kMemoriaCandidatosHora * NDias * NHoras;
}

// Teachers whose AlumnosPorProf the last candidate test wrote, so that the
// next one clears only those.
std::vector<std::int32_t> gProfesAlumnos;

// The sessions of the nodes of the tree below `nodos`, depth first.
void SesionesDelArbol(const NodoBusqueda *nodos, std::vector<std::int32_t> &sesiones)
{
    for (int i = 0; i < kNodosArbol; ++i) {
        if (nodos[i].Sesion != -1) sesiones.push_back(nodos[i].Sesion);
        if (nodos[i].Hijos) SesionesDelArbol(nodos[i].Hijos, sesiones);
    }
}

// What EnArbol answers for any of the first kNodosArbol displaced rings:
// the tree is walked once, not once per ring.
bool AlgunaEnArbol(const NodoBusqueda *raiz, const std::int32_t *desplazadas)
{
    if (!raiz) return false;
    static std::vector<std::int32_t> sesiones;
    sesiones.clear();
    SesionesDelArbol(raiz, sesiones);
    // With the run's table a closed ring is known by its lowest position:
    // two sessions are connected when both rings close there.
    const SesionFija *fijas = SesionesFijasRun();
    const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
    auto anillo = [&](std::int32_t s) {
        return fijas && s >= 0 && s <= ultima && fijas[s].Cerrado ? fijas[s].Desde : -1;
    };
    for (int d = 0; d < kNodosArbol; ++d) {
        const std::int32_t x = desplazadas[d];
        if (x == -1) continue;
        const int ax = anillo(x);
        for (std::int32_t s : sesiones) {
            if (s == x) return true;
            const int as = anillo(s);
            if (as >= 0 ? as == ax : EstanConectadas(s, x)) return true;
        }
    }
    return false;
}

} // namespace

void FallaArbolPrueba(int n)
{
    gFallaArbol = n;
}

NodoBusqueda *NuevoArrayNodos(NodoBusqueda *padre)
{
    if (gFallaArbol > 0 && --gFallaArbol == 0) return nullptr;
    NodoBusqueda *a = nullptr;
    if (!gLibres.empty()) {
        a = gLibres.back();
        gLibres.pop_back();
    } else {
        a = new (std::nothrow) NodoBusqueda[kNodosArbol];
        if (!a) return nullptr;
    }
    for (int i = 0; i < kNodosArbol; ++i)
        a[i] = {-1, -1, -1, nullptr, padre};
    MemoriaOcupada += kMemoriaArray;
    return a;
}

void LiberaArbol(NodoBusqueda *nodos)
{
    if (!nodos) return;
    for (int i = 0; i < kNodosArbol; ++i) {
        LiberaArbol(nodos[i].Hijos);
        nodos[i].Hijos = nullptr;
    }
    MemoriaOcupada -= kMemoriaArray;
    gLibres.push_back(nodos);
}

void DevuelveArraysLibres()
{
    gLibres.Devuelve();
}

std::vector<std::int32_t> MarcadasMovidas;

void MarcaMovida(int sesion)
{
    RecorreAnillo(sesion, [](int i, SesionRec &m) {
        if (TieneAsig(m)) {
            m.Flags |= kEnBusqueda;
            MarcadasMovidas.push_back(i);
        }
        return true;
    });
}

void DesmarcaMovida(int sesion)
{
    RecorreAnillo(sesion, [](int, SesionRec &m) {
        if (TieneAsig(m)) m.Flags &= std::uint8_t(~kEnBusqueda);
        return true;
    });
}

void EnArbol(const NodoBusqueda *nodos, int sesion)
{
    if (!nodos || sesion == -1 || EnArbolFlag) return;
    for (int i = 0; i < kNodosArbol && !EnArbolFlag; ++i) {
        const std::int32_t s = nodos[i].Sesion;
        if (s == sesion || (s != -1 && EstanConectadas(s, sesion))) {
            EnArbolFlag = true;
            return;
        }
        if (nodos[i].Hijos) EnArbol(nodos[i].Hijos, sesion);
    }
}

void QuitaArbol(NodoBusqueda *nodos)
{
    if (!nodos) return;
    for (int i = 0; i < kNodosArbol; ++i) {
        NodoBusqueda &n = nodos[i];
        if (n.Sesion != -1 && n.InicioNuevo != -1) {
            QuitaSesion(n.Sesion);
            VentanaGen().RepintaCuadritos();
        }
        QuitaArbol(n.Hijos);
    }
}

void RestauraArbol(NodoBusqueda *nodos)
{
    if (!nodos) return;
    for (int i = 0; i < kNodosArbol; ++i) {
        NodoBusqueda &n = nodos[i];
        if (n.Sesion != -1 && n.InicioViejo != -1) {
            // Back where it was: not moved.
            DevuelveAnillo(n.Sesion, n.InicioViejo);
            DesmarcaMovida(n.Sesion);
            VentanaGen().RepintaCuadritos();
        }
        RestauraArbol(n.Hijos);
    }
}

void DeshazArbol(NodoBusqueda *nodos)
{
    QuitaArbol(nodos);
    RestauraArbol(nodos);
}

int CabeEnDia(int miembro, int dia, int mitad)
{
    (void)dia;
    const SesionRec *m = SesionEnUso(miembro);
    if (!m) return 0;
    if (m->GrupoPartes == IdVacio) return mitad + m->Duracion <= NHoras * 2 ? 1 : 0;
    return mitad + (m->NPartes + m->Desplaz) * UnidadHora() <= NHoras * 2 ? 1 : 0;
}

int DiaMenosOcupado(int sesion)
{
    const SesionRec *s = SesionEnUso(sesion);
    if (!s || NDias < 1) return 0;
    std::int32_t prof = -1;
    for (std::int32_t p : {s->ProfReasig, s->Prof, s->ProfElegido})
        if (p >= 0 && p < IdVarios) {
            prof = p;
            break;
        }
    const std::int32_t *ocup = prof >= 0 ? OcupProf(prof) : nullptr;
    if (!ocup) return 0;
    const int celdasDia = CeldasDia();
    const int desde = Aleatorio(NDias);
    int resultado = desde, cota = NHoras * 2;
    for (int k = 0; k < NDias; ++k) {
        const int dia = (desde + k) % NDias;
        int ocupadas = 0;
        for (int h = 0; h < celdasDia; ++h)
            if (ocup[dia * celdasDia + h] != -1) ++ocupadas;
        if (ocupadas < cota) {
            resultado = dia;
            cota = ocupadas;
        }
    }
    return resultado;
}

void OrdenaCandidatos(int sesion, std::int32_t *lista)
{
    std::fill(lista, lista + kCeldasCuadro, -1);
    const SesionRec *s = SesionEnUso(sesion);
    if (!s || !TieneAsig(*s) || NDias < 1 || NHoras < 1) return;
    const int celdasDia = CeldasDia();

    // The ring's grid: what its subject entry, its resources and its
    // connection allow (the same for the whole run); each slot is looked at
    // once.
    const char *compuesto = CuadroCandidatosRun(s->Asig);
    if (!compuesto) return;
    char cuadro[kCeldasCuadro];
    std::memcpy(cuadro, compuesto, sizeof cuadro);

    int inicio = DiaMenosOcupado(sesion);
    const AsigAuxRec *aux = RegAuxAsig(s->Asig);
    const int semana = aux ? aux->SesSemana : 0;
    // Two sessions in three days, three in five, four in seven: the only
    // alternating spread starts on the first day.
    if ((NDias == 3 && semana == 2) || (NDias == 5 && semana == 3) || (NDias == 7 && semana == 4)) inicio = 0;

    const int u = UnidadHora();
    const int L = s->Duracion > u ? s->Duracion : (s->NPartes - s->Parte) * u;
    const int paso = !MediasHoras ? 2 : (SesionesEnMitad || L % 2 != 0) ? 1 : 2;

    // A ring fits a day from half-slot h when every member does: when h
    // plus the most any member needs stays within the day.
    int necesita = 0;
    RecorreAnillo(sesion, [&](int, SesionRec &m) {
        if (TieneAsig(m))
            necesita =
                std::max(necesita, m.GrupoPartes == IdVacio ? int(m.Duracion) : (m.NPartes + m.Desplaz) * u);
        return true;
    });

    int n = 0;
    auto anade = [&](int dia, int mitad, char codigo) {
        const int celda = dia * celdasDia + mitad;
        if (mitad < 0 || mitad >= celdasDia || cuadro[celda] != codigo) return;
        if (mitad + necesita <= NHoras * 2 && n < kCeldasCuadro) lista[n++] = celda;
        cuadro[celda] = 0;
    };
    auto visita = [&](int dia) {
        // A sweep whose code the day does not hold adds nothing: only the
        // random draw of the free slots' sweep must be made whatever.
        bool hay['x' + 1] = {};
        for (int h = 0; h < celdasDia; ++h) {
            const char c = cuadro[dia * celdasDia + h];
            if (c >= 0 && c <= 'x') hay[int(c)] = true;
        }
        if (hay[int('o')])
            for (int h = 0; h < celdasDia; h += paso)
                anade(dia, h, 'o');
        // The free slots from a random whole hour on, round the day.
        int r = Aleatorio(celdasDia);
        if (r % 2 != 0) --r;
        if (hay[int('.')])
            for (int h = r; h < celdasDia + r; h += paso)
                anade(dia, h % celdasDia, '.');
        if (hay[int('a')])
            for (int h = 0; h < celdasDia; h += paso)
                anade(dia, h, 'a');
        if (hay[int('d')])
            for (int h = celdasDia - u; h >= 0; h -= paso)
                anade(dia, h, 'd');
        if (hay[int('p')])
            for (int h = 0; h < celdasDia; h += paso)
                anade(dia, h, 'p');
        if (hay[int('x')])
            for (int h = 0; h < celdasDia; h += paso)
                anade(dia, h, 'x');
    };
    // Every other day from the start day: with an odd number of days that
    // visits each once; with an even number, the days of the start day's
    // parity and then the others.
    for (int d = inicio, k = 0; k < NDias; ++k, d += 2)
        visita(d % NDias);
    if (NDias % 2 == 0)
        for (int d = inicio + 1, k = 0; k < NDias; ++k, d += 2)
            visita(d % NDias);
}

int PruebaHueco(int sesion, int inicio, int pond, int alt, int contig, int pref, std::int32_t *desplazadas,
                bool basta)
{
    gAbreviada = false;
    if (inicio == -1) return 11;
    for (int i = 0; i < kMaxDesplazadas; ++i)
        desplazadas[i] = -1;
    // The members with a subject entry in the order of the ring's walk, for
    // the passes below (nothing changes the links meanwhile).
    const Miembros anillo = MiembrosDesde(sesion);
    const std::span<const std::int32_t> miembros = anillo.miembros;
    // A member waiting for a pool teacher records an incident when its test
    // gets that far: the ring is then tested whole, in order.
    bool espera = false;
    if (anillo.dePool)
        for (std::int32_t i : miembros) {
            const SesionRec &m = Pila[i];
            espera = espera ||
                     (m.Prof == IdVarios && m.ProfElegido == IdVacio && !RecursoReal(ListaProf, m.ProfReasig));
        }
    auto sinAulaElegida = [&] {
        for (std::int32_t i : miembros)
            Pila[i].AulaElegida = IdVacio;
    };
    auto fallo = [&] {
        if (!Avanzada) sinAulaElegida();
        return 11;
    };
    VentanaGen().MuestraMemoria();

    // A member whose codes refuse the slot makes the test fail whatever the
    // rest finds (in a dense school, a teacher's hours away refuse most
    // slots): the members' preferences are asked first, so that neither
    // rooms nor displacements are sought for nothing. Only as far as the
    // order changes nothing else: a several-room member's preferences read
    // the room the test chooses for it; a member waiting for a pool teacher
    // records an incident on the way; and advanced generation keeps the
    // rooms a failed test chose.
    // The answers no placement changes are remembered, for every member and
    // for the ring as a whole.
    const PreferenciasRun preferencias(pref);
    if (!Avanzada && !espera) {
        if (preferencias.FijaRechaza(sesion, miembros, inicio)) return fallo();
        for (std::int32_t i : miembros) {
            const SesionRec &m = Pila[i];
            if (!preferencias.Fija(i) && (m.Aula != IdVarios || RecursoReal(ListaAula, m.AulaReasig)) &&
                preferencias(m, i, inicio) == 0)
                return fallo();
        }
    }

    LimpiaProfesAula();
    // Every slot chooses its rooms afresh: a room chosen at a slot the
    // search passed over (it needed a displacement at depth 0, or the rings
    // it displaced found no place) would otherwise bind the next slots.
    if (!Avanzada) sinAulaElegida();

    if (ModoPoner == 1) {
        // A several-room member that teaches with a single-room member of
        // the ring at the same offset shares its room.
        for (std::int32_t i : miembros) {
            const SesionRec &m = Pila[i];
            if (!RecursoReal(ListaAula, m.Aula)) continue;
            const std::int32_t prof = RecursoReal(ListaProf, m.Prof)          ? m.Prof
                                      : RecursoReal(ListaProf, m.ProfElegido) ? m.ProfElegido
                                                                              : IdVacio;
            if (EleccionAula && prof != IdVacio) FijaProfAula(m.Aula, prof);
        }
        for (std::int32_t iv : miembros) {
            SesionRec &v = Pila[iv];
            if (v.Aula != IdVarios) continue;
            for (std::int32_t i : miembros) {
                const SesionRec &m = Pila[i];
                if (!RecursoReal(ListaAula, m.Aula) || m.Desplaz != v.Desplaz) continue;
                const bool mismoProf = RecursoReal(ListaProf, v.Prof) && v.Prof == m.Prof;
                const bool mismoElegido = RecursoReal(ListaProf, v.ProfElegido) && v.ProfElegido == m.ProfElegido;
                if (mismoProf || mismoElegido) v.AulaElegida = m.Aula;
            }
        }
        if (AlumnosPorProf) {
            for (std::int32_t p : gProfesAlumnos)
                AlumnosPorProf[p] = 0;
            gProfesAlumnos.clear();
            for (std::int32_t i : miembros) {
                const SesionRec &m = Pila[i];
                const std::int32_t p = RecursoReal(ListaProf, m.Prof)          ? m.Prof
                                       : RecursoReal(ListaProf, m.ProfElegido) ? m.ProfElegido
                                                                               : -1;
                if (p >= 0) {
                    AlumnosPorProf[p] += m.NAlum;
                    gProfesAlumnos.push_back(p);
                }
            }
        }
    }

    // Where only a ring that fits is taken (no depth left to displace
    // others), the test ends at the first ring in the way: the rest cannot
    // turn a displacement into a fit, and the rooms it chose are chosen
    // afresh before the ring is placed anywhere.
    basta = basta && !Avanzada && !espera;
    // The members share the list, and what is known about it.
    DesplazadasVistas vistas(desplazadas, true);
    // At level 0 only an entry with the alternation code can fail the test.
    const std::uint8_t *alternanT = AlternanciaTRun();
    for (std::size_t k = 0; k < miembros.size(); ++k) {
        SesionRec &m = Pila[miembros[k]];
        bool falla = false;
        if (!alternanT)
            falla = ValoraAlternancia(m, inicio, alt) < alt;
        else if (alt > 0 || alternanT[m.Asig])
            falla = ValoraAlternancia(m, inicio, alt, alternanT, vistas.Fijas()) < alt;
        if (!falla) {
            const int c = ConflictosHueco(m, inicio, desplazadas, pref, vistas, basta);
            falla = c == 31 || c >= 10;
            if (!falla && basta && c > 0) {
                gAbreviada = true;
                return c;
            }
        }
        falla = falla || CumplePonderacion(m, inicio, pond) == 0 || CumpleContiguidad(m, inicio, contig) == 0 ||
                preferencias(m, miembros[k], inicio) == 0 ||
                CumpleMinimoSesiones(-1, &m, inicio, NivelMinSesiones) == 0;
        if (falla) return fallo();
    }
    int n = 0;
    while (n < kMaxDesplazadas && desplazadas[n] != -1)
        ++n;
    return n;
}

void OlvidaUltimaPrueba()
{
    gUltimaCima = {};
}

void CompletaUltimaPrueba()
{
    const PruebaAbreviada p = gUltimaCima;
    gUltimaCima = {};
    if (!p.abreviada || p.sesion < 0 || p.sesion > UltimaSesion) return;
    const std::int32_t minimo = NivelMinSesiones;
    NivelMinSesiones = p.minimo;
    std::int32_t desplazadas[kMaxDesplazadas];
    PruebaHueco(p.sesion, p.inicio, p.pond, p.alt, p.contig, p.pref, desplazadas, false);
    NivelMinSesiones = minimo;
}

int Recurre(NodoBusqueda *nodos, int profundidad, int pond, int alt, int contig, int pref)
{
    if (EstadoGen == kGenPara && IndicePila != kMarcaMemoria) IndicePila = kMarcaMemoria;
    bool hecho[kNodosArbol];
    std::fill(std::begin(hecho), std::end(hecho), true);
    std::int32_t lista[kCeldasCuadro];
    MemoriaOcupada += MemoriaCandidatos();
    const int celdas = std::min(kCeldasCuadro, std::max(0, NDias * NHoras * 2));
    const bool cima = profundidad == NivelInicial;

    for (int j = 0; j < kNodosArbol; ++j) {
        NodoBusqueda &nodo = nodos[j];
        if (nodo.Sesion == -1) continue;
        // Once a node fails, every later node of the array fails untried.
        if (j > 0 && !hecho[j - 1]) {
            hecho[j] = false;
            continue;
        }
        hecho[j] = false;
        OrdenaCandidatos(nodo.Sesion, lista);
        // A displaced ring never goes back to the slot it came from.
        for (int c = 0; c < celdas; ++c)
            if (lista[c] == nodo.InicioViejo) lista[c] = -1;

        for (int c = 0; c < celdas; ++c) {
            const int celda = lista[c];
            if (celda == -1) continue;
            if (EstadoGen != kGenSigue) break;
            std::int32_t desplazadas[kMaxDesplazadas];
            int u = PruebaHueco(nodo.Sesion, celda, pond, alt, contig, pref, desplazadas, profundidad == 0);
            if (cima) gUltimaCima = {gAbreviada, nodo.Sesion, celda, pond, alt, contig, pref, NivelMinSesiones};
            // The tree is looked at only where the displacing candidate
            // could be taken.
            if (u >= 1 && u <= 10 && profundidad > 0 && !(Avanzada && NPropuestas >= kPropuestaTrabajo)) {
                // A ring that is part of this search already is never displaced again.
                EnArbolFlag = AlgunaEnArbol(RaizBusqueda, desplazadas);
                if (EnArbolFlag) u = 11;
            }
            if (u > 10 || (u > 0 && profundidad == 0) || (Avanzada && NPropuestas >= kPropuestaTrabajo))
                continue;

            if (u == 0) {
                nodo.InicioNuevo = celda;
                if (Avanzada && cima) {
                    if (PonSesion(nodo.Sesion, celda)) {
                        EvaluaPropuesta(nodos);
                        VentanaGen().Rotulo(RotuloGen::CombEncontradas, QString::number(NPropuestas));
                        QuitaSesion(nodo.Sesion);
                    }
                    continue;
                }
                // The test said it fits; a ring the grids still refuse is a
                // candidate that fails, never a ring taken for placed.
                if (!PonSesion(nodo.Sesion, celda)) {
                    nodo.InicioNuevo = -1;
                    continue;
                }
                VentanaGen().RepintaCuadritos();
                MarcaMovida(nodo.Sesion);
                hecho[j] = true;
                break;
            }

            NodoBusqueda *hijos = NuevoArrayNodos(nodos);
            if (!hijos) {
                MemoriaInsuficiente(QStringLiteral("EN RECURRE 2"));
                EstadoGen = kGenSalta;
                IndicePila = kMarcaMemoria;
                continue;
            }
            nodo.Hijos = hijos;
            for (int d = 0; d < kNodosArbol; ++d)
                hijos[d].Sesion = desplazadas[d];
            for (int d = 0; d < kNodosArbol; ++d) {
                NodoBusqueda &h = hijos[d];
                if (h.Sesion == -1) continue;
                // The start the ring had, whichever member heads it.
                h.InicioViejo = InicioAnillo(Pila[h.Sesion]);
                LevantaAnillo(h.Sesion);
                VentanaGen().RepintaCuadritos();
            }
            int r = 0;
            if (PonSesion(nodo.Sesion, celda)) {
                VentanaGen().RepintaCuadritos();
                MarcaMovida(nodo.Sesion);
                nodo.InicioNuevo = celda;
                r = Recurre(hijos, profundidad - 1, pond, alt, contig, pref);
                if (Avanzada && cima && r == 1) {
                    EvaluaPropuesta(nodos);
                    VentanaGen().Rotulo(RotuloGen::CombEncontradas, QString::number(NPropuestas));
                    r = 0;
                }
            }
            if (r == 1) {
                hecho[j] = true;
                break;
            }
            QuitaSesion(nodo.Sesion);
            DesmarcaMovida(nodo.Sesion);
            VentanaGen().RepintaCuadritos();
            DeshazArbol(hijos);
            LiberaArbol(hijos);
            nodo.Hijos = nullptr;
            nodo.InicioNuevo = -1;
        }
    }

    MemoriaOcupada -= MemoriaCandidatos();
    for (bool h : hecho)
        if (!h) return 0;
    return 1;
}
