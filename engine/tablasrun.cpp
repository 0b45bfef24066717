#include "engine/tablasrun.h"

#include "core/busquedas.h"
#include "core/preferencias.h"
#include "engine/cuadros.h"
#include "engine/sesiones.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace detalle_run {
int Ambitos = 0;
std::uint32_t EpocaVista = 0;
std::uint64_t Sello = 1;
} // namespace detalle_run

namespace {

// A table is current while its stamp equals the run's; a new run (or a
// change of data or stack) moves the run's stamp on.
std::uint32_t Vigente = 1;
// The model's reset counter the tables were made under: a reset of the
// model (a data set read, created or emptied, a solution cleared) moves the
// stamp on at the next use.
std::uint32_t &EpocaVista = detalle_run::EpocaVista;
std::uint32_t gSerieAmbitos = 0;

void ActualizaSello()
{
    detalle_run::Sello = std::uint64_t(gSerieAmbitos) << 32 | Vigente;
}

void AlDia()
{
    if (EpocaVista == EpocaSolucion) return;
    EpocaVista = EpocaSolucion;
    InvalidaTablasRun();
}

struct Cuadros
{
    // kCeldasCuadro per record, written whole when the record's stamp is
    // set and never read before: left as allocated.
    std::unique_ptr<char[]> celdas;
    std::vector<std::uint32_t> sellos;   // one per record
    std::vector<std::uint8_t> condicional; // one per record, for the resources
    char *Uno(int i) { return celdas.get() + std::size_t(i) * kCeldasCuadro; }
    // Room for n records; false when there is none. Asked at every test of
    // a candidate slot: the usual answer without a call.
    bool Prepara(int n)
    {
        if (n > 0 && sellos.size() == std::size_t(n)) return true;
        return Dimensiona(n);
    }
    [[gnu::noinline]] bool Dimensiona(int n)
    {
        if (n <= 0) return false;
        celdas.reset(new char[std::size_t(n) * kCeldasCuadro]);
        sellos.assign(std::size_t(n), 0);
        condicional.assign(std::size_t(n), 0);
        return true;
    }
};

Cuadros CuadrosAsig, CuadrosGrup, CuadrosProf, CuadrosAula, CuadrosCandidatos;

// The sessions of every entry: positions desde[e] .. desde[e + 1] - 1 of `sesiones`.
struct IndiceSesiones
{
    std::uint32_t sello = 0;
    std::vector<std::int32_t> desde, sesiones;
} Indice;

struct Patrones
{
    std::vector<std::uint32_t> sellos;
    std::vector<std::vector<std::int16_t>> aulas;
} PatronesAula;

void ConstruyeIndice()
{
    const int n = MaxAsig;
    const int ultima = std::clamp(UltimaSesion, -1, MaxSesiones - 1);
    Indice.desde.assign(std::size_t(n) + 1, 0);
    for (int s = 0; s <= ultima; ++s) {
        const std::int32_t a = Pila[s].Asig;
        if (a >= 0 && a < n) ++Indice.desde[std::size_t(a) + 1];
    }
    for (int e = 0; e < n; ++e)
        Indice.desde[std::size_t(e) + 1] += Indice.desde[std::size_t(e)];
    Indice.sesiones.assign(std::size_t(Indice.desde[std::size_t(n)]), -1);
    std::vector<std::int32_t> lleno(Indice.desde.begin(), Indice.desde.end() - 1);
    for (int s = 0; s <= ultima; ++s) {
        const std::int32_t a = Pila[s].Asig;
        if (a >= 0 && a < n) Indice.sesiones[std::size_t(lleno[std::size_t(a)]++)] = s;
    }
    Indice.sello = Vigente;
}

std::span<const std::int32_t> Tramo(int e)
{
    const std::int32_t *base = Indice.sesiones.data();
    return {base + Indice.desde[std::size_t(e)], base + Indice.desde[std::size_t(e) + 1]};
}

} // namespace

void InvalidaTablasRun()
{
    // Zero never stamps a table, so a wrap starts every table afresh.
    if (++Vigente == 0) Vigente = 1;
    ActualizaSello();
}

namespace {

// CuadroAsigRun and CuadroRecursoRun once the model's resets are seen to.
const char *AsigAlDia(int e)
{
    const AsigRec *a = RegAsig(e);
    if (!a || !CuadrosAsig.Prepara(MaxAsig + 5)) return nullptr;
    char *c = CuadrosAsig.Uno(e);
    if (CuadrosAsig.sellos[std::size_t(e)] != Vigente) {
        std::memcpy(c, a->CUAD, kCeldasCuadro);
        AplicaPref(c, a->PREF, kModoRestricciones);
        CuadrosAsig.sellos[std::size_t(e)] = Vigente;
    }
    return c;
}

[[gnu::noinline]] void LlenaRecurso(Cuadros &cs, const ProfRec *tabla, int i)
{
    char *c = cs.Uno(i);
    std::memcpy(c, tabla[i].CUAD, kCeldasCuadro);
    ExpandePref(c, tabla[i].PREF, kModoColocacion);
    // The items EvaluaPref reads; any other item it passes over.
    const char *codigos = tabla[i].PREF;
    bool hay = false;
    for (int k = 0; k < kItemsPref && codigos[0] != 0 && !hay; ++k) {
        const char dia = codigos[4 * k], tipo = codigos[4 * k + 1];
        hay = (dia >= '1' && dia <= '9') || ParAlternativo(codigos, k) || tipo == 'B';
    }
    cs.condicional[std::size_t(i)] = hay;
    cs.sellos[std::size_t(i)] = Vigente;
}

// The grid of row i of `tabla`, whose grids are `cs` and whose capacity is given.
const char *RecursoDe(Cuadros &cs, const ProfRec *tabla, int capacidad, int i, bool &condicional)
{
    condicional = false;
    if (i < 0 || i >= capacidad || !cs.Prepara(capacidad)) return nullptr;
    if (cs.sellos[std::size_t(i)] != Vigente) LlenaRecurso(cs, tabla, i);
    condicional = cs.condicional[std::size_t(i)] != 0;
    return cs.Uno(i);
}

const char *RecursoAlDia(const ProfRec *tabla, int i, bool &condicional)
{
    condicional = false;
    const int capacidad = CapacidadTabla(tabla);
    if (capacidad < 0) return nullptr;
    Cuadros &cs = tabla == ListaGrup ? CuadrosGrup : tabla == ListaProf ? CuadrosProf : CuadrosAula;
    return RecursoDe(cs, tabla, capacidad, i, condicional);
}

} // namespace

const char *CuadroAsigRun(int e)
{
    AlDia();
    return AsigAlDia(e);
}

const char *CuadrosMiembroRun(int e, int g, int t, int a, const char *cuadros[4], bool condicional[3])
{
    AlDia();
    cuadros[0] = AsigAlDia(e);
    condicional[0] = condicional[1] = condicional[2] = false;
    cuadros[1] = g < 0 || !ListaGrup ? nullptr : RecursoDe(CuadrosGrup, ListaGrup, MaxGrup, g, condicional[0]);
    cuadros[2] = t < 0 || !ListaProf ? nullptr : RecursoDe(CuadrosProf, ListaProf, MaxProf, t, condicional[1]);
    cuadros[3] = a < 0 || !ListaAula ? nullptr : RecursoDe(CuadrosAula, ListaAula, MaxAula, a, condicional[2]);
    return cuadros[0];
}

namespace {

struct Preferencias
{
    // Written whole when an entry's stamp is set and never read before:
    // left as allocated, so that only the entries asked for are touched.
    std::unique_ptr<PreferenciasMiembro[]> datos;
    struct Clave
    {
        std::uint32_t sello = 0;
        std::int32_t g = -1, t = -1, a = -1;
    };
    std::vector<Clave> claves;
} gPreferencias;

} // namespace

const PreferenciasMiembro *PreferenciasMiembroRun(int e, int g, int t, int a)
{
    AlDia();
    if (!RegAsig(e)) return nullptr;
    Preferencias &ps = gPreferencias;
    const std::size_t n = std::size_t(MaxAsig) + 5;
    if (ps.claves.size() != n) {
        ps.datos.reset(new (std::nothrow) PreferenciasMiembro[n]);
        if (!ps.datos) {
            ps.claves.clear();
            return nullptr;
        }
        ps.claves.assign(n, {});
    }
    Preferencias::Clave &k = ps.claves[std::size_t(e)];
    PreferenciasMiembro &p = ps.datos[std::size_t(e)];
    if (k.sello == Vigente && k.g == g && k.t == t && k.a == a) return &p;
    const char *cuadros[4];
    if (!CuadrosMiembroRun(e, g, t, a, cuadros, p.condicional)) return nullptr;
    for (int i = 0; i < kCeldasCuadro; ++i) {
        char peor = '\0';
        bool obligatoria = false;
        for (const char *c : cuadros)
            if (c) {
                peor = std::max(peor, c[i]);
                obligatoria = obligatoria || c[i] == 'o';
            }
        p.peor[i] = peor;
        p.obligatoria[i] = obligatoria;
    }
    k = {Vigente, g, t, a};
    return &p;
}

// The entry whose candidates' grid stands for its whole connection: the
// grid merges every entry of the connection, the same for each of them
// while the keys stay as they were.
struct GridConexion
{
    std::uint32_t sello = 0;
    std::int32_t asig = -1;
    std::uint8_t claves = 0;
};
std::vector<GridConexion> CandidatosConexion;

const char *CuadroCandidatosRun(int e)
{
    AlDia();
    const AsigRec *a = RegAsig(e);
    if (!a || !CuadrosCandidatos.Prepara(MaxAsig + 5)) return nullptr;
    char *c = CuadrosCandidatos.Uno(e);
    if (CuadrosCandidatos.sellos[std::size_t(e)] != Vigente) {
        const int k = a->NCON;
        GridConexion *g = nullptr;
        if (k >= 0 && k < kMaxConex) {
            if (CandidatosConexion.size() != std::size_t(kMaxConex)) CandidatosConexion.assign(kMaxConex, {});
            g = &CandidatosConexion[std::size_t(k)];
        }
        if (g && g->sello == Vigente && g->claves == ClavesPendientes && g->asig >= 0 &&
            CuadrosCandidatos.sellos[std::size_t(g->asig)] == Vigente) {
            std::memcpy(c, CuadrosCandidatos.Uno(g->asig), kCeldasCuadro);
        } else {
            std::memset(c, '.', kCeldasCuadro);
            ComponeCuad(e, c, kModoRestricciones);
            ComponeCuad(e, c, kModoColocacion);
            if (g) *g = {Vigente, e, ClavesPendientes};
        }
        CuadrosCandidatos.sellos[std::size_t(e)] = Vigente;
    }
    return c;
}

const char *CuadroRecursoRun(const ProfRec *tabla, int i, bool &condicional)
{
    AlDia();
    return RecursoAlDia(tabla, i, condicional);
}

const char *CuadroRecursoRun(const ProfRec *tabla, int i)
{
    bool condicional = false;
    return CuadroRecursoRun(tabla, i, condicional);
}

std::span<const std::int32_t> SesionesDeAsig(int e)
{
    AlDia();
    if (e < 0 || e >= MaxAsig || !Pila) return {};
    if (Indice.sello != Vigente || Indice.desde.size() != std::size_t(MaxAsig) + 1) ConstruyeIndice();
    // Records moved about within the stack (a connection laid out again)
    // keep their number per entry: a list whose members all still hold the
    // entry is complete.
    for (std::int32_t s : Tramo(e))
        if (s > UltimaSesion || Pila[s].Asig != e) {
            ConstruyeIndice();
            break;
        }
    return Tramo(e);
}

std::span<const std::int16_t> AulasPatronAsig(int e)
{
    AlDia();
    const AsigRec *a = RegAsig(e);
    if (!a) return {};
    if (PatronesAula.sellos.size() != std::size_t(MaxAsig) + 5) {
        PatronesAula.sellos.assign(std::size_t(MaxAsig) + 5, 0);
        PatronesAula.aulas.assign(std::size_t(MaxAsig) + 5, {});
    }
    std::vector<std::int16_t> &lista = PatronesAula.aulas[std::size_t(e)];
    if (PatronesAula.sellos[std::size_t(e)] == Vigente) return lista;
    lista.clear();
    char patrones[5][sizeof a->AULA[0] + 1] = {};
    for (int k = 0; k < 5; ++k)
        std::memcpy(patrones[k], a->AULA[k], sizeof a->AULA[k]);
    const int aulas = std::min(NAula, MaxAula);
    for (int r = 0; r < aulas && lista.size() < std::size_t(kMaxAulasLista); ++r) {
        if (ListaAula[r].ID >= IdVacio) continue;
        char abrev[sizeof ListaAula[r].ABREV + 1] = {};
        std::memcpy(abrev, ListaAula[r].ABREV, sizeof ListaAula[r].ABREV);
        for (int k = 0; k < 5 && lista.size() < std::size_t(kMaxAulasLista); ++k)
            if (CoincideComodin(patrones[k], abrev, 0)) lista.push_back(std::int16_t(r));
    }
    PatronesAula.sellos[std::size_t(e)] = Vigente;
    return lista;
}

namespace {

int &gAmbitos = detalle_run::Ambitos;

struct Fijas
{
    std::uint32_t sello = 0; // the Vigente it was made under; 0 none
    const SesionRec *pila = nullptr;
    std::int32_t ultima = -1;
    std::vector<SesionFija> sesiones;
} gFijas;

} // namespace

void MideAnillo(int s, SesionFija &f)
{
    int cabeza = s, menor = 1000, desde = s, hasta = s, miembros = 0;
    bool cerrado = false;
    std::uint64_t huella = 0;
    int i = s;
    for (int pasos = 0; pasos <= UltimaSesion; ++pasos) {
        const SesionRec *m = SesionEnUso(i);
        if (!m) break;
        if (TieneAsig(*m) && m->Desplaz + m->Parte < menor) {
            menor = m->Desplaz + m->Parte;
            cabeza = i;
        }
        huella |= BitHuella(m->Asig, m->Duracion);
        ++miembros;
        desde = std::min(desde, i);
        hasta = std::max(hasta, i);
        i = m->SigConectada;
        if (i == s) {
            cerrado = true;
            break;
        }
    }
    f.Cabeza = cabeza;
    f.Desde = desde;
    f.Hasta = hasta;
    f.Miembros = miembros;
    f.Cerrado = cerrado;
    f.Huella = huella;
}

namespace {

const SesionFija *ConstruyeFijas()
{
    const int ultima = std::clamp(UltimaSesion, -1, MaxSesiones - 1);
    try {
        gFijas.sesiones.resize(std::size_t(ultima + 1));
    } catch (const std::bad_alloc &) {
        gFijas.sello = 0;
        return nullptr;
    }
    for (int s = 0; s <= ultima; ++s) {
        const SesionRec &r = Pila[s];
        SesionFija &f = gFijas.sesiones[std::size_t(s)];
        f.Sig = r.SigConectada;
        f.NomAsg = r.NomAsg;
        f.Grup = GrupSesion(r);
        f.Asig = r.Asig;
        f.Parte = r.Parte;
        f.Duracion = r.Duracion;
        f.Tipo = r.Tipo;
        MideAnillo(s, f);
    }
    gFijas.sello = Vigente;
    gFijas.pila = Pila;
    gFijas.ultima = UltimaSesion;
    return gFijas.sesiones.data();
}

} // namespace

namespace {
// Whether the last scope closed has a mark its tables are still good for.
bool gCerradoVigente = false;
} // namespace

AmbitoRun::AmbitoRun(bool continua)
{
    if (gAmbitos++ == 0) {
        if (continua && gCerradoVigente) return;
        gFijas.sello = 0;
        ++gSerieAmbitos;
        ActualizaSello();
    }
}

AmbitoRun::~AmbitoRun()
{
    if (gAmbitos == 1) {
        // The mark as the model stands, for a scope that goes on from here.
        SelloRunAlDia();
        gCerradoVigente = true;
        RegistraCambios(false);
    }
    --gAmbitos;
}

const SesionFija *SesionesFijasRun()
{
    if (gAmbitos == 0 || !Pila) return nullptr;
    AlDia();
    if (gFijas.sello == Vigente && gFijas.pila == Pila && gFijas.ultima == UltimaSesion)
        return gFijas.sesiones.data();
    return ConstruyeFijas();
}

namespace {

struct ConAlternancia
{
    std::uint32_t sello = 0; // the Vigente it was made under; 0 none
    std::uint32_t serie = 0; // the run's scope it was made in
    const AsigRec *lista = nullptr;
    std::vector<std::uint8_t> t;
} gAlternancia;

} // namespace

const std::uint8_t *AlternanciaTRun()
{
    if (gAmbitos == 0 || !ListaAsig || MaxAsig <= 0) return nullptr;
    AlDia();
    ConAlternancia &a = gAlternancia;
    if (a.sello != Vigente || a.serie != gSerieAmbitos || a.lista != ListaAsig || a.t.size() != std::size_t(MaxAsig)) {
        a.t.assign(std::size_t(MaxAsig), 0);
        for (int e = 0; e < MaxAsig; ++e)
            a.t[std::size_t(e)] = std::memchr(ListaAsig[e].PREF, 'T', 4 * kItemsPref) != nullptr;
        a.sello = Vigente;
        a.serie = gSerieAmbitos;
        a.lista = ListaAsig;
    }
    return a.t.data();
}

int AnilloConAsignaturaPila(int v, std::int32_t nomAsg, int grup)
{
    int hallada = -1;
    RecorreAnillo(v, [&](int k, SesionRec &x) {
        if (x.NomAsg == nomAsg && GrupSesion(x) == grup) hallada = k;
        return hallada < 0;
    });
    return hallada;
}

std::uint64_t SelloRunAlDia()
{
    if (gAmbitos == 0) return 0;
    AlDia();
    return detalle_run::Sello;
}