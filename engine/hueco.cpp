#include "engine/hueco.h"

#include "core/busquedas.h"
#include "engine/ajustesgen.h"
#include "engine/cuadros.h"
#include "core/error_textos.h"
#include "engine/numerar.h"
#include "engine/sesiones.h"
#include "engine/valora.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kSinCandidato = 30000;

// The stack index of a record of Pila; -1 for a record outside the stack in use.
int IndiceDe(const SesionRec &m)
{
    if (!Pila) return -1;
    const std::ptrdiff_t i = &m - Pila;
    return i >= 0 && i <= UltimaSesion ? int(i) : -1;
}

bool FijaOMovida(int o)
{
    const SesionRec *x = RegSesion(o);
    return x && (x->Flags & (kFijada | kEnBusqueda)) != 0;
}

bool Propio(const ProfRec *tabla, std::int32_t propio, std::int32_t reasignado)
{
    return RecursoReal(tabla, propio) && !RecursoReal(tabla, reasignado);
}

int Miembros(int o)
{
    int n = 0;
    RecorreAnillo(o, [&](int, SesionRec &) {
        ++n;
        return true;
    });
    return n;
}

// The teacher of a session for the room lists: its own when that record is
// in use, else its pool teacher when in use; -1 none.
int ProfLista(const SesionRec &x)
{
    if (RecursoReal(ListaProf, x.Prof)) return x.Prof;
    if (RecursoReal(ListaProf, x.ProfElegido)) return x.ProfElegido;
    return -1;
}

// The room another placed session of the entry chose (`otra`: other than
// the member), for the first such session in stack order; -1 none.
int AulaDeOtra(const SesionRec &m, int indice, bool otra, bool real)
{
    for (std::int32_t k : SesionesDeAsig(m.Asig)) {
        const SesionRec &x = Pila[k];
        if ((otra && k == indice) || x.Inicio == -1) continue;
        if (real ? RecursoReal(ListaAula, x.AulaElegida) : x.AulaElegida >= 0 && x.AulaElegida < MaxAula)
            return x.AulaElegida;
    }
    return -1;
}

// Whether every slot of [p, p + L) has a free layer among the first c of a room.
bool CapaLibre(const std::int32_t *capas, int p, int L, int c)
{
    for (int i = std::max(p, 0); i < std::min(p + L, kCeldasCuadro); ++i) {
        bool libre = false;
        for (int k = 0; k < c && !libre; ++k)
            libre = capas[k * kCeldasCuadro + i] == -1;
        if (!libre) return false;
    }
    return true;
}

int UsoSemana(int r)
{
    const std::int32_t *o = OcupAula(r);
    return int(std::count_if(o, o + CeldasUsadas(), [](std::int32_t v) { return v != -1; }));
}

// Rooms the other members of a ring hold, marked for one listing.
std::vector<std::uint8_t> Vetadas;
std::vector<int> MarcadasVeto;

void Veta(std::int32_t r)
{
    if (r < 0 || r >= MaxAula) return;
    if (!Vetadas[std::size_t(r)]) MarcadasVeto.push_back(r);
    Vetadas[std::size_t(r)] = 1;
}

// The list of ListaAulas; with `entera` false only its first entries, as
// many as the result, are written; with `soloLibres` false the rooms that
// do not serve the member there (AulaLibreEnSesion) stay.
int ListaConPatrones(const SesionRec &m, int p, int L, std::int32_t *lista,
                     std::span<const std::int16_t> patrones, bool entera = true, bool soloLibres = true)
{
    if (entera) std::fill_n(lista, kMaxAulasLista, -1);
    if (m.Aula != IdVarios) return 0;
    const int indice = IndiceDe(m);
    int n = 0;
    if (const int a = AulaDeOtra(m, indice, false, false); a >= 0) lista[n++] = a;
    for (std::int16_t r : patrones) {
        if (n >= kMaxAulasLista) break;
        lista[n++] = r;
    }
    const int anadidas = n;

    if (Vetadas.size() != std::size_t(std::max(MaxAula, 0))) Vetadas.assign(std::size_t(std::max(MaxAula, 0)), 0);
    MarcadasVeto.clear();
    // Each room once.
    for (int i = 0; i < n; ++i) {
        if (lista[i] < 0 || lista[i] >= MaxAula) {
            lista[i] = -1;
        } else if (Vetadas[std::size_t(lista[i])]) {
            lista[i] = -1;
        } else {
            Veta(lista[i]);
        }
    }
    for (int r : MarcadasVeto)
        Vetadas[std::size_t(r)] = 0;
    MarcadasVeto.clear();

    // The rooms the other members of the ring hold.
    if (indice >= 0) {
        const int col = ColMatriz(indice), prof = ProfLista(m);
        RecorreAnillo(indice, [&](int k, SesionRec &x) {
            if (k == indice) return true;
            Veta(x.Aula);
            const int px = ProfLista(x);
            if (ColMatriz(k) == col && (px != prof || prof < 0)) {
                Veta(x.AulaElegida);
                Veta(x.AulaReasig);
            }
            return true;
        });
    }
    for (int i = 0; i < n; ++i) {
        const std::int32_t r = lista[i];
        if (r < 0) continue;
        if (Vetadas[std::size_t(r)] ||
            (soloLibres && !AulaLibreEnSesion(r, p, L)))
            lista[i] = -1;
    }
    for (int r : MarcadasVeto)
        Vetadas[std::size_t(r)] = 0;
    MarcadasVeto.clear();
    return anadidas;
}

// The teacher with whom a member shares a room: its own, or its pool
// teacher when it has one from a pool.
std::int32_t ProfQueEnsena(const SesionRec &m)
{
    return m.Prof == IdVarios && RecursoReal(ListaProf, m.ProfElegido) ? m.ProfElegido : m.Prof;
}

// The room of a several-room member free over [p, p + L), every hour of its
// session: 1 chosen (given by DaAulaElegida), 0 none.
bool EligeAula(SesionRec &m, int indice, int p, int L, int pref)
{
    if (!EleccionAula && !ReservaTablasPreparacion()) return false;
    // Only the candidate rooms' seats and usage are read below: they start
    // as kSinCandidato (those within the rooms in use) before being
    // measured; the other rooms' columns are left as they are.
    const int aulas = std::min(NAula, MaxAula);
    // The usage of a room: 0 for the room another placed session of the
    // entry chose (and no usage counted for the others), else the occupied
    // slots of its first layer over the week.
    const int otra = AulaDeOtra(m, indice, true, true);
    auto uso = [&](int r) {
        if (otra >= 0) return r == otra ? 0 : kSinCandidato;
        return ListaAula[r].ID < IdVacio ? UsoSemana(r) : kSinCandidato;
    };

    // Only the entries the listing wrote are looked at.
    std::int32_t lista[kMaxAulasLista];
    const int enLista = ListaConPatrones(m, p, L, lista, AulasPatronAsig(m.Asig), false);
    const bool propio = RecursoReal(ListaProf, m.Prof);
    std::int32_t candidatas[kMaxAulasLista];
    int nc = 0;
    for (std::int32_t &r : std::span(lista, std::size_t(enLista))) {
        if (r < 0) continue;
        const char *cuadro = ListaAula[r].CUAD;
        bool vale = AulaLibreEnSesion(r, p, L);
        for (int i = p; vale && i < std::min(p + L, kCeldasCuadro); ++i)
            vale = pref == 1 ? cuadro[i] < 'p' : cuadro[i] <= 'p';
        if (!vale) {
            r = -1;
            continue;
        }
        EleccionAulaRec &ea = EleccionAula[r];
        // A room another member of the ring uses keeps no spare seats.
        if (ea.Prof == IdVacio)
            ea.Plazas = ListaAula[r].MAXALUM == 0 || !propio ? IdVacio : ListaAula[r].MAXALUM - AlumnosPorProf[m.Prof];
        else if (r < aulas)
            ea.Plazas = kSinCandidato;
        ea.Uso = uso(r);
        candidatas[nc++] = r;
    }

    // The fewest spare seats, then the least used; later rooms win ties.
    std::sort(candidatas, candidatas + nc);
    int eleccion = -1;
    std::int32_t mejorPlazas = IdVacio, mejorUso = kSinCandidato;
    for (int i = 0; i < nc; ++i) {
        const int r = candidatas[i];
        const EleccionAulaRec &ea = EleccionAula[r];
        if (ListaAula[r].ID >= IdVacio || ea.Plazas < 0 || ea.Plazas >= kSinCandidato) continue;
        if (ea.Plazas <= mejorPlazas && ea.Uso <= mejorUso) {
            eleccion = r;
            mejorPlazas = ea.Plazas;
            mejorUso = ea.Uso;
        }
    }
    // The order of the list wins when the entry names several patterns, or
    // when its room is used no more than that choice.
    const AsigRec &e = ListaAsig[m.Asig];
    int patrones = 0;
    for (const auto &a : e.AULA)
        if (a[0] != 0) ++patrones;
    const std::int32_t usoEleccion = eleccion >= 0 ? EleccionAula[eleccion].Uso : kSinCandidato;
    for (std::int32_t r : std::span(lista, std::size_t(enLista)))
        if (r >= 0 && ListaAula[r].ID < IdVacio && (patrones >= 2 || EleccionAula[r].Uso <= usoEleccion)) {
            eleccion = r;
            break;
        }
    if (eleccion < 0) return false;

    FijaProfAula(eleccion, ProfQueEnsena(m));
    DaAulaElegida(m, indice, eleccion);
    return true;
}

struct Incidencia
{
    std::int32_t asig;
    QString texto;
};
std::vector<Incidencia> Pendientes;
std::vector<std::uint8_t> Anotada; // per subject entry: recorded in this request

void AnotaIncidencia(const SesionRec &m)
{
    if (m.Asig < 0 || m.Asig >= MaxAsig) return;
    if (Anotada.size() != std::size_t(MaxAsig)) Anotada.assign(std::size_t(MaxAsig), 0);
    if (Anotada[std::size_t(m.Asig)]) return;
    Anotada[std::size_t(m.Asig)] = 1;
    QString texto;
    if (m.NCon == IdVacio) {
        char etiqueta[kEtiquetaSesion];
        EtiquetaSesion(m, etiqueta);
        texto = QStringLiteral("Compruebe si el profesor de la asignatura ") + plat::DesdeAnsi(etiqueta) +
                QStringLiteral(" es correcto.");
    } else {
        texto = Mensaje(txt::Otros::SNoSufProfes) + QStringLiteral(" %1.").arg(m.NCon);
    }
    Pendientes.push_back({m.Asig, texto});
}

} // namespace

namespace {

// AnillosEquivalentes with the run's table of the stack, for two sessions
// in use whose rings both close: the walks over the table's side-by-side
// fields instead of the records.
int EquivalentesFijas(const SesionFija *f, int a, int b)
{
    const SesionFija &fa = f[a], &fb = f[b];
    if (fa.Sig == a && fb.Sig == b) return fa.Asig == fb.Asig && fa.Duracion == fb.Duracion;
    if ((fa.Huella & ~fb.Huella) != 0) return 0;
    int x = a;
    do {
        const std::int32_t asig = f[x].Asig;
        const std::int8_t duracion = f[x].Duracion;
        int y = b;
        bool hay = false;
        do {
            hay = f[y].Asig == asig && f[y].Duracion == duracion;
            y = f[y].Sig;
        } while (!hay && y != b);
        if (!hay) return 0;
        x = f[x].Sig;
    } while (x != a);
    return 1;
}

int Equivalentes(int a, int b, const SesionFija *f)
{
    if (a < 0 || b < 0) return 0;
    if (a == b) return 1;
    const SesionRec *ra = SesionEnUso(a), *rb = SesionEnUso(b);
    if (!ra || !rb) return 0;
    if (f && f[a].Cerrado && f[b].Cerrado) return EquivalentesFijas(f, a, b);
    // Two rings of one session each, the usual case: no walk.
    if (ra->SigConectada == a && rb->SigConectada == b)
        return ra->Asig == rb->Asig && ra->Duracion == rb->Duracion;
    bool todos = true;
    RecorreAnillo(a, [&](int, SesionRec &x) {
        bool hay = false;
        RecorreAnillo(b, [&](int, SesionRec &y) {
            hay = y.Asig == x.Asig && y.Duracion == x.Duracion;
            return !hay;
        });
        todos = hay;
        return todos;
    });
    return todos ? 1 : 0;
}

} // namespace

int AnillosEquivalentes(int a, int b)
{
    return Equivalentes(a, b, SesionesFijasRun());
}

int AnillosEquivalentes(int a, int b, const SesionFija *fijas)
{
    return Equivalentes(a, b, fijas);
}

namespace {

// What AnadeDesplazada learnt: whether its answer for s can no longer
// change while the list only grows (it refused with the ring among the
// first ten entries, or put the head there), whether the same holds for
// every member of s's ring, which then lies over the positions desde ..
// hasta, and whether the list is full.
struct Asiento
{
    bool asentada = true;
    bool anillo = false;
    bool llena = false;
    int desde = 0, hasta = -1;
};

// `usadas`, when given and not negative, is the number of entries in use,
// all before the free ones: the walks of the list stop there, and the count
// follows an entry added.
int AnadeYAsienta(std::int32_t *lista, int s, Asiento &a, const SesionFija *fijas, int *usadas = nullptr)
{
    a = {};
    if (!lista) return 0;
    const int enUso = usadas && *usadas >= 0 ? *usadas : kMaxDesplazadas;
    const int primeras = std::min(enUso, 10);
    // One walk of s's ring gives its head (as PrimeraDeAnillo) and, when it
    // comes back to s over consecutive positions, the members the head's
    // own walk would visit: that interval. A run's table has it walked.
    SesionFija propia;
    const SesionFija *anillo = &propia;
    if (fijas && SesionEnUso(s))
        anillo = &fijas[s];
    else
        MideAnillo(s, propia);
    const int cabeza = anillo->Cabeza, desde = anillo->Desde, hasta = anillo->Hasta;
    // A member of a ring like this among the first ten entries settles the
    // answer of every member: each one's walk is this one.
    const bool tramo = anillo->Cerrado && anillo->Miembros == hasta - desde + 1;
    a.anillo = tramo;
    a.desde = desde;
    a.hasta = hasta;
    bool hayAlguna = false;
    for (int k = 0; k < primeras; ++k) {
        if (lista[k] == -1) continue;
        if (lista[k] == cabeza || lista[k] == s) return 0;
        hayAlguna = true;
    }
    bool esta = false;
    if (hayAlguna && tramo) {
        for (int k = 0; k < primeras && !esta; ++k)
            esta = lista[k] >= desde && lista[k] <= hasta;
    } else if (hayAlguna) {
        RecorreAnillo(cabeza, [&](int i, SesionRec &) {
            for (int k = 0; k < primeras && !esta; ++k)
                esta = lista[k] == i;
            return !esta;
        });
    }
    if (esta) return 0;
    for (int k = usadas && *usadas >= 0 ? *usadas : 0; k < kMaxDesplazadas; ++k)
        if (lista[k] == -1) {
            lista[k] = cabeza;
            if (usadas && *usadas >= 0) *usadas = k + 1;
            a.asentada = a.anillo = k < 10;
            a.anillo = a.anillo && tramo;
            return 1;
        }
    a.anillo = false;
    a.llena = true;
    return 0;
}

} // namespace

int AnadeDesplazada(std::int32_t *lista, int s)
{
    Asiento a;
    return AnadeYAsienta(lista, s, a, SesionesFijasRun());
}

namespace {

// The stamps of DesplazadasVistas by stack index: each object takes a new
// one, so an object made later only makes an earlier one ask again.
std::vector<std::uint32_t> gVistas;
std::uint32_t gSelloVistas = 0;
constexpr int kMarcaMaxima = 256;

} // namespace

DesplazadasVistas::DesplazadasVistas(std::int32_t *lista, bool vacia)
    : lista_(lista), fijas_(SesionesFijasRun()), sello_run_(SelloRun()), usadas_(vacia && lista ? 0 : -1)
{
    if (++gSelloVistas == 0) {
        std::fill(gVistas.begin(), gVistas.end(), 0);
        gSelloVistas = 1;
    }
    sello_ = gSelloVistas;
}

void DesplazadasVistas::Anade(std::int32_t s)
{
    if (llena_) return;
    if (s >= 0 && std::size_t(s) < gVistas.size() && gVistas[std::size_t(s)] == sello_) return;
    for (int t = 0; t < nTramos_; ++t)
        if (s >= tramos_[t][0] && s <= tramos_[t][1]) return;
    Asiento a;
    AnadeYAsienta(lista_, s, a, fijas_, &usadas_);
    auto marca = [&](int desde, int hasta) {
        if (desde < 0) return false;
        if (gVistas.size() <= std::size_t(hasta)) gVistas.resize(std::size_t(hasta) + 1, 0);
        std::fill(gVistas.begin() + desde, gVistas.begin() + hasta + 1, sello_);
        return true;
    };
    if (a.llena) {
        llena_ = true;
    } else if (a.anillo) {
        if (!(a.hasta - a.desde < kMarcaMaxima && marca(a.desde, a.hasta)) && nTramos_ < kTramos) {
            tramos_[nTramos_][0] = a.desde;
            tramos_[nTramos_][1] = a.hasta;
            ++nTramos_;
        }
    } else if (a.asentada) {
        marca(s, s);
    }
}

bool AulaLibreEnSesion(std::int32_t r, int p, int L)
{
    if (r < 0 || r >= MaxAula) return false;
    const std::int32_t *capas = OcupAula(r);
    // The fewest layers any of its hours opens: none where it is closed.
    const int capacidad = CapacidadAula(ListaAula[r].CUAD, p, L);
    return capas && capacidad > 0 && CapaLibre(capas, p, L, capacidad);
}

void DaAulaElegida(SesionRec &m, int indice, std::int32_t aula)
{
    m.AulaElegida = aula;
    if (indice < 0) return;
    const std::int32_t prof = ProfQueEnsena(m);
    const bool conProf = RecursoReal(ListaProf, prof);
    const int col = conProf ? ColMatriz(indice) : -1;
    RecorreAnillo(indice, [&](int k, SesionRec &x) {
        const bool suyo = x.Prof == prof || (x.Prof == IdVarios && x.ProfElegido == prof);
        if (k != indice && !(conProf && TieneAsig(x) && suyo && ColMatriz(k) == col)) return true;
        x.AulaElegida = aula;
        // Every hour of its session: the parts of one session share their
        // entry and the number GrupoPartes.
        if (TieneAsig(x) && x.GrupoPartes != std::int16_t(IdVacio))
            RecorreAnillo(indice, [&](int, SesionRec &y) {
                if (y.Asig == x.Asig && y.GrupoPartes == x.GrupoPartes) y.AulaElegida = aula;
                return true;
            });
        return true;
    });
}

void HorasDeSesion(const SesionRec &m, int p, int &desde, int &largo)
{
    const int u = UnidadHora();
    const int parte = m.Duracion > u ? 0 : std::max<int>(m.Parte, 0);
    desde = p - parte * u;
    largo = LargoMiembro(m) + parte * u;
}

int UsoAulas(const SesionRec &m)
{
    if (m.Aula != IdVarios) return 0;
    if (!EleccionAula && !ReservaTablasPreparacion()) return 1;
    if (const int r = AulaDeOtra(m, IndiceDe(m), true, true); r >= 0) {
        EleccionAula[r].Uso = 0;
        return 1;
    }
    for (int r = 0; r < std::min(NAula, MaxAula); ++r)
        if (ListaAula[r].ID < IdVacio) EleccionAula[r].Uso = UsoSemana(r);
    return 1;
}

int ListaAulas(const SesionRec &m, int p, int L, std::int32_t *lista, bool soloLibres)
{
    if (!lista) return 0;
    // Outside a run the data may have changed since the run's tables were
    // made: the patterns are matched afresh.
    std::vector<std::int16_t> patrones;
    const AsigRec *e = RegAsig(m.Asig);
    if (e && m.Aula == IdVarios) {
        for (int r = 0; r < std::min(NAula, MaxAula) && patrones.size() < std::size_t(kMaxAulasLista); ++r) {
            if (ListaAula[r].ID >= IdVacio) continue;
            char abrev[sizeof ListaAula[r].ABREV + 1] = {};
            std::memcpy(abrev, ListaAula[r].ABREV, sizeof ListaAula[r].ABREV);
            for (int k = 0; k < 5 && patrones.size() < std::size_t(kMaxAulasLista); ++k) {
                char patron[sizeof e->AULA[k] + 1] = {};
                std::memcpy(patron, e->AULA[k], sizeof e->AULA[k]);
                if (CoincideComodin(patron, abrev, 0)) patrones.push_back(std::int16_t(r));
            }
        }
    }
    return ListaConPatrones(m, p, L, lista, patrones, true, soloLibres);
}

namespace {

// The first ring of group g's day (its slots base .. base + dia - 1) with a
// member of subject name `nomAsg` and group g: that member, and in `v` the
// ring's session in the grid; -1 none. The rings are walked over the run's
// table where it has them.
int HallaDiaAsignatura(const std::int32_t *grup, int base, int dia, std::int32_t nomAsg, int g,
                       const SesionFija *fijas, int &v)
{
    const int hastaFija = fijas ? std::min(UltimaSesion, MaxSesiones - 1) : -1;
    std::int32_t anterior = -1;
    for (int i = base; i < base + dia; ++i) {
        const std::int32_t x = grup[i];
        if (x == -1 || x == anterior) continue;
        anterior = x;
        int hallada = -1;
        if (x >= 0 && x <= hastaFija && fijas[x].Cerrado) {
            int k = x;
            do {
                const SesionFija &f = fijas[k];
                if (f.NomAsg == nomAsg && f.Grup == g) {
                    hallada = k;
                    break;
                }
                k = f.Sig;
            } while (k != x);
        } else {
            hallada = AnilloConAsignaturaPila(x, nomAsg, g);
        }
        if (hallada >= 0) {
            v = x;
            return hallada;
        }
    }
    v = -1;
    return -1;
}

// What HallaDiaAsignatura found for a group's day, under the run's mark
// and the group grid's count of changes when it looked: the last few
// subject names asked, since the members of the rings tried one after
// another ask the same day for their own subjects in turn.
constexpr int kDiasMemo = 7;
constexpr int kViasMemo = 4;
struct DiaAsignatura
{
    std::uint64_t sello = 0;
    std::uint32_t version = 0;
    std::int32_t nomAsg = -1;
    std::int32_t v = -1, hallada = -1;
};
struct DiaAsignaturas
{
    DiaAsignatura vias[kViasMemo];
    std::uint8_t siguiente = 0; // the way a new name takes when none is out of date
};
std::vector<DiaAsignaturas> gDiaAsignatura;

// The way of `dia` that holds nomAsg's answer under sello and version, or
// the one to write it in (its nomAsg differs).
DiaAsignatura &ViaMemo(DiaAsignaturas &dia, std::uint64_t sello, std::uint32_t version, std::int32_t nomAsg)
{
    DiaAsignatura *vieja = nullptr;
    for (DiaAsignatura &x : dia.vias) {
        const bool vigente = x.sello == sello && x.version == version;
        if (vigente && x.nomAsg == nomAsg) return x;
        if (!vigente && !vieja) vieja = &x;
    }
    if (!vieja) {
        vieja = &dia.vias[dia.siguiente];
        dia.siguiente = std::uint8_t((dia.siguiente + 1) % kViasMemo);
    }
    vieja->nomAsg = -1;
    return *vieja;
}

} // namespace

int ConflictosHueco(SesionRec &m, int inicio, std::int32_t *lista, int pref)
{
    DesplazadasVistas vistas(lista);
    return ConflictosHueco(m, inicio, lista, pref, vistas);
}

int ConflictosHueco(SesionRec &m, int inicio, std::int32_t *lista, int pref, DesplazadasVistas &desplazadas,
                    bool basta)
{
    auto enUso = [lista] {
        int n = 0;
        while (n < kMaxDesplazadas && lista[n] != -1)
            ++n;
        return n;
    };
    const int indice = IndiceDe(m);
    const int u = UnidadHora(), dia = CeldasDia(), usadas = CeldasUsadas();
    if (dia == 0 || inicio < 0 || inicio >= usadas || !lista) return kRechazoNoCabe;
    const int p = inicio + (m.Desplaz + m.Parte) * u;
    const int L = m.Duracion > u ? m.Duracion : (m.NPartes - m.Parte) * u;
    if (p < 0 || p >= usadas) return kRechazoNoCabe;
    const int h = p % dia, diaAnillo = inicio / dia;
    const SesionFija *const fijas = desplazadas.Fijas();
    std::int32_t *grup = OcupGrupSesion(m);
    std::int32_t *prof = OcupProfSesion(m);
    const int aula = AulaSesion(m);
    std::int32_t *capas = aula < 0 ? nullptr : OcupAula(aula);

    // An alike ring at the same part already there.
    if (m.Tipo != 'G') {
        if (!Propio(ListaGrup, m.Grup, m.GrupReasig) && !Propio(ListaProf, m.Prof, m.ProfReasig) &&
            !Propio(ListaAula, m.Aula, m.AulaReasig))
            return 0;
        std::int32_t visto = -1;
        for (const std::int32_t *o : {grup, prof, static_cast<std::int32_t *>(capas)}) {
            const std::int32_t v = o ? o[p] : -1;
            const SesionRec *x = v == visto ? nullptr : RegSesion(v);
            if (!x) continue;
            visto = v;
            const int parte = fijas && v <= UltimaSesion ? fijas[v].Parte : x->Parte;
            if (parte == m.Parte && Equivalentes(indice, v, fijas)) return kRechazoIgual;
        }
    }

    if (h + L > dia || p / dia > diaAnillo) return kRechazoNoCabe;
    const CortesDia cortes;
    if (cortes.Cruza(h, L)) return kRechazoNoCabe;

    // A teacher changes building only at a break.
    const AsigRec *e = RegAsig(m.Asig);
    if (EdifSoloCortes && e && e->EDIFICIO != 0 && Propio(ListaProf, m.Prof, m.ProfReasig)) {
        const std::int32_t *o = OcupProf(m.Prof);
        int desde, hasta;
        cortes.Bloque(h, desde, hasta);
        const int base = p - h;
        std::int32_t anterior = -1;
        for (int i = base + desde; i < base + hasta; ++i) {
            const std::int32_t v = o[i];
            if (v == -1 || v == anterior) continue;
            anterior = v;
            std::uint8_t edificio = 0;
            RecorreAnillo(v, [&](int, SesionRec &x) {
                if (ProfSesion(x) == m.Prof && x.Edificio != 0) edificio = x.Edificio;
                return true;
            });
            if (edificio != 0 && edificio != std::uint8_t(e->EDIFICIO)) {
                if (FijaOMovida(v)) return kRechazoFija;
                desplazadas.Anade(v);
                if (basta && lista[0] != -1) return enUso();
            }
        }
    }

    // One session of a subject per group and day.
    if (grup) {
        const int base = diaAnillo * dia, g = GrupSesion(m);
        const std::int32_t nomAsg = m.NomAsg;
        // What the day held last time, while the group's grid is as it was
        // then: the following candidates of a member are mostly on its day.
        DiaAsignatura *visto = nullptr;
        std::uint32_t version = 0;
        if (const std::uint64_t sello = desplazadas.Sello(); sello != 0 && diaAnillo < kDiasMemo) {
            const std::size_t k = std::size_t(g) * kDiasMemo + std::size_t(diaAnillo);
            if (gDiaAsignatura.size() != std::size_t(std::max(MaxGrup, 0)) * kDiasMemo)
                gDiaAsignatura.assign(std::size_t(std::max(MaxGrup, 0)) * kDiasMemo, {});
            version = CambiosGrupos()[std::size_t(g)];
            visto = &ViaMemo(gDiaAsignatura[k], sello, version, nomAsg);
            if (visto->sello != sello || visto->version != version || visto->nomAsg != nomAsg) {
                *visto = {sello, version, nomAsg, -1, -1};
                visto->hallada = HallaDiaAsignatura(grup, base, dia, nomAsg, g, fijas, visto->v);
            }
        }
        int v = -1;
        const int hallada = visto ? (v = visto->v, visto->hallada) : HallaDiaAsignatura(grup, base, dia, nomAsg, g, fijas, v);
        if (hallada >= 0 && m.Tipo != 'B' && !(m.Tipo == 'G' && Pila[hallada].Tipo == 'G')) {
            if (FijaOMovida(hallada)) return kRechazoFija;
            desplazadas.Anade(v);
            if (basta && lista[0] != -1) return enUso();
        }
    }
    const int capacidad = capas ? CapacidadAula(ListaAula[aula].CUAD, p, L) : 0;
    const bool esperaProfe = m.Prof == IdVarios && m.ProfElegido == IdVacio && !RecursoReal(ListaProf, m.ProfReasig);
    const bool eligeAula = m.Aula == IdVarios && m.AulaElegida == IdVacio && !RecursoReal(ListaAula, m.AulaReasig);
    int desplazado = 0;
    for (int i = p; i < p + L; ++i) {
        if (i / dia > diaAnillo) continue;
        if (grup && grup[i] != -1) {
            if (FijaOMovida(grup[i])) return kRechazoFija;
            desplazadas.Anade(grup[i]);
            if (basta && lista[0] != -1) return enUso();
        }
        if (prof && prof[i] != -1) {
            const std::int32_t v = prof[i];
            if (FijaOMovida(v)) return kRechazoFija;
            desplazadas.Anade(v);
            if (basta && lista[0] != -1) return enUso();
            // The teacher's own session leaves whichever grid listed its
            // ring first: one met in the group grid just above still frees
            // the teacher's time. Each session counts once.
            if (Pila[v].Tipo != 'G' && (i == p || prof[i - 1] != v)) desplazado += Pila[v].Duracion;
        } else if (esperaProfe && i == p + L - 1) {
            AnotaIncidencia(m);
            return kRechazoSinProfe;
        }
        if (capas) {
            bool vacia = false;
            for (int k = 0; k < capacidad && !vacia; ++k)
                vacia = capas[k * kCeldasCuadro + i] == -1;
            if (!vacia) {
                // The lightest layer that may leave (10 a member of its ring,
                // below 100), else the first that may.
                int libre = -1, elegida = -1, menor = 0;
                for (int k = 0; k < capacidad; ++k) {
                    const std::int32_t v = capas[k * kCeldasCuadro + i];
                    if (FijaOMovida(v)) continue;
                    if (libre < 0) libre = k;
                    const int peso = 10 * (fijas && v >= 0 && v <= UltimaSesion ? fijas[v].Miembros : Miembros(v));
                    if (peso < 100 && (elegida < 0 || peso < menor)) {
                        elegida = k;
                        menor = peso;
                    }
                }
                if (libre < 0) return kRechazoFija;
                desplazadas.Anade(capas[(elegida >= 0 ? elegida : libre) * kCeldasCuadro + i]);
                if (basta && lista[0] != -1) return enUso();
            }
        }
        if (eligeAula && i == p + L - 1) {
            int desde, largo;
            HorasDeSesion(m, p, desde, largo);
            if (!EligeAula(m, indice, desde, largo, pref)) return kRechazoSinAula;
        }
    }

    // The teacher's daily maximum, with what leaves counted off.
    if (m.Tipo != 'G') {
        const std::int32_t t = RecursoReal(ListaProf, m.Prof)                                   ? m.Prof
                               : m.Prof == IdVarios && RecursoReal(ListaProf, m.ProfElegido) ? m.ProfElegido
                                                                                               : -1;
        if (t >= 0) {
            const std::int32_t *o = OcupProf(t);
            int horas = 0;
            // Only when the occupied slots of the day, all counted, would
            // pass the maximum are the sessions looked up to leave out
            // those of type G; below it the count cannot pass either.
            const int ocupadas = CuentaBits(MascaraOcupadas(o + diaAnillo * dia, dia));
            if (ocupadas + L - desplazado > 2 * std::int64_t(ListaProf[t].MAXHDIA))
                for (int i = diaAnillo * dia; i < (diaAnillo + 1) * dia; ++i)
                    if (o[i] != -1 && Pila[o[i]].Tipo != 'G') ++horas;
            if (horas + L - desplazado > 2 * std::int64_t(ListaProf[t].MAXHDIA)) return kRechazoMaximo;
        }
    }
    return enUso();
}

void VaciaIncidencias()
{
    Pendientes.clear();
    std::fill(Anotada.begin(), Anotada.end(), 0);
}

int IncidenciasPendientes()
{
    return int(Pendientes.size());
}

int EscribeIncidencias()
{
    if (Pendientes.empty()) return 1;
    try {
        plat::Tabla t(QStringLiteral("Zelvar"), QStringLiteral("Inciden.dbf"));
        t.SetIndexName(QStringLiteral("NASIG"));
        t.Open();
        for (const Incidencia &i : Pendientes) {
            if (t.FindKey({i.asig})) continue;
            t.Append();
            t.FieldByName(QStringLiteral("NASIG")).SetAsInteger(i.asig);
            t.FieldByName(QStringLiteral("TEXTO")).SetAsString(i.texto);
            t.Post();
        }
        t.Close();
    } catch (const plat::ErrorTabla &) {
        return 0;
    }
    Pendientes.clear();
    return 1;
}
