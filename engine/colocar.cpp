#include "engine/colocar.h"

#include "core/busquedas.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "engine/ajustesgen.h"
#include "engine/busqueda.h"
#include "engine/cuadros.h"
#include "engine/distribucion.h"
#include "engine/generar.h"
#include "engine/generar_textos.h"
#include "engine/hueco.h"
#include "engine/profindet.h"
#include "engine/propuestas.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"
#include "engine/valora.h"
#include "platform/codepage.h"

#include <algorithm>
#include <utility>

void (*TrazaColoca)(int, int, int, int, int, int) = nullptr;
void (*TrazaReplay)(int, int) = nullptr;

namespace {

bool ModoEditada()
{
    return ModoGen == QLatin1String(kPonerEditada) || ModoGen == QLatin1String(kMoverEditada);
}

// A member that waits for a teacher from its pool.
bool EsperaProfesor(const SesionRec &m)
{
    return TieneAsig(m) && !RecursoReal(ListaProf, m.ProfReasig) && m.Prof == IdVarios &&
           m.ProfElegido == IdVacio;
}

bool AnilloEsperaProfesor(int i)
{
    bool espera = false;
    RecorreAnillo(i, [&](int, SesionRec &m) {
        espera = EsperaProfesor(m);
        return !espera;
    });
    return espera;
}

void RotulosNiveles(int pond, int alt, int contig, int pref, int profundidad)
{
    VentanaGeneracion &v = VentanaGen();
    auto sn = [](int nivel) { return nivel == 0 ? QStringLiteral("N") : QStringLiteral("S"); };
    v.Rotulo(RotuloGen::Pot, QString::number(profundidad + 1));
    v.Rotulo(RotuloGen::Pond, sn(pond));
    v.Rotulo(RotuloGen::Alter, sn(alt));
    v.Rotulo(RotuloGen::Contig, sn(contig));
    v.Rotulo(RotuloGen::Prefer, sn(pref));
    v.Rotulo(RotuloGen::Prohib, sn(RespetaProhib));
}

// Steps before each search: the moved marks of the last attempt cleared,
// the room grids' first layer made clean, the root array with the ring.
// Null when the root could not be had (the user has been told). The first
// attempt of a placing step clears the marks of the whole stack; a later
// one only those its searches set.
// The run's mark (SelloRun) under which the whole stack's marks and the
// rooms' first layers were last made clean. Under the same mark only the
// search has marked rings since, each one listed in MarcadasMovidas (a
// proposal put back restores the marks of rings still listed), and only
// the search has written the rooms' grids: a first attempt finds nothing
// the lists and the damage flag do not tell.
std::uint64_t gLimpiasBajo = 0;

NodoBusqueda *PreparaRaiz(int i, int origen, int profundidad, bool primera)
{
    if (primera) {
        const std::uint64_t sello = SelloRun();
        primera = sello == 0 || sello != gLimpiasBajo;
        gLimpiasBajo = sello;
    }
    if (primera || MarcadasMovidas.size() > std::size_t(std::max(UltimaSesion, 0))) {
        // Held apart: a byte written through the stack could be any of them.
        SesionRec *const pila = Pila;
        const int ultima = UltimaSesion;
        for (int s = 0; s <= ultima; ++s)
            pila[s].Flags &= std::uint8_t(kFijada | kMarcada);
    } else {
        for (std::int32_t s : MarcadasMovidas)
            if (s >= 0 && s <= UltimaSesion) Pila[s].Flags &= std::uint8_t(kFijada | kMarcada);
    }
    MarcadasMovidas.clear();
    // Within a placing step only the search writes the room grids, and it
    // writes no value below -1: a later attempt finds the first layers as
    // the first one left them, unless a removal moved a damaged value down.
    const bool danada = CapaCeroDanada();
    if (primera || danada) OlvidaPuntuacion();
    const int usadas = CeldasUsadas();
    for (int r = 0; r < NAula && (primera || danada); ++r) {
        if (ListaAula[r].ID >= IdVacio) continue;
        std::int32_t *o = OcupAula(r);
        if (!o) continue;
        // Every slot written, so that the loop needs no branch: a negative
        // value's sign bits make it -1, the others stay.
        for (int c = 0; c < usadas; ++c)
            o[c] |= o[c] >> 31;
    }
    NodoBusqueda *raiz = NuevoArrayNodos();
    if (!raiz) {
        MemoriaInsuficiente(QStringLiteral("EN COLOCA 2"));
        EstadoGen = kGenPara;
        IndicePila = kMarcaMemoria;
        return nullptr;
    }
    raiz[0].Sesion = PrimeraDeAnillo(i);
    raiz[0].InicioViejo = origen;
    NivelInicial = profundidad;
    RaizBusqueda = raiz;
    return raiz;
}

void FinRaiz(NodoBusqueda *raiz)
{
    LiberaArbol(raiz);
    RaizBusqueda = nullptr;
}

// The unplaced sessions of the entries of placed ring k take the pool
// teachers k's members have.
void CopiaProfesoresDe(int k)
{
    RecorreAnillo(k, [](int, SesionRec &m) {
        if (!TieneAsig(m) || m.Prof != IdVarios || !RecursoReal(ListaProf, m.ProfElegido)) return true;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (&Pila[s] != &m && Pila[s].Asig == m.Asig && Pila[s].Inicio < 0)
                Pila[s].ProfElegido = m.ProfElegido;
        return true;
    });
}

} // namespace

int SaltaConectadas(int i)
{
    if (i < 0) return i;
    int k = i;
    while (k <= UltimaSesion && Pila[k].SigConectada >= 0 && Pila[k].SigConectada < k)
        k = Pila[k].SigConectada;
    return k - 1;
}

int SaltaArriba(int i)
{
    if (i < 0) return i;
    int k = i;
    while (k + 1 <= UltimaSesion && Pila[k + 1].SigConectada == k)
        ++k;
    return k + 1;
}

int ColocaAnillo(int i, int origen)
{
    return Avanzada ? ColocaAvanzada(i, origen) : Coloca(i, origen);
}

int ColocaSesion(int i, int origen)
{
    VentanaGeneracion &v = VentanaGen();
    RelojSesionGen(true);
    v.LeeParametros();
    RecorreAnillo(i, [](int, SesionRec &m) {
        if (TieneAsig(m)) {
            m.AulaElegida = IdVacio;
            if (ModoPoner == 1) m.ProfElegido = IdVacio;
        }
        return true;
    });

    if (ModoPoner == 0) {
        const int r = ColocaAnillo(i, origen);
        if (r == 0) EstadoGen = kGenPara;
        RelojSesionGen(false);
        return r;
    }

    std::fill(std::begin(DesplazaNivel), std::end(DesplazaNivel), 0);
    // The pool counters hold the groups the placed sessions give each
    // teacher, as a reader of the data file counts them. A choice of pool
    // teachers raises them ahead of its rings; whatever the choice's rings
    // end as (placed, taken out for another choice, left unplaced, laid out
    // anew by another distribution), the counters are counted again from
    // what stands before the next choice and when the step ends, so that
    // every step starts from counters as they should be.
    bool eligio = false;
    auto elige = [&eligio](int a, int intento) {
        if (eligio) RecuentaPools();
        eligio = true;
        return AsignaProfIndet(a, intento);
    };
    auto termina = [&eligio](int r) {
        if (eligio) RecuentaPools();
        RelojSesionGen(false);
        return r;
    };
    for (;;) {
        v.Botones(BotonesGen::EnMarcha);

        // A ring whose teachers are all known, or whose equal ring already
        // stands and lends its pool teachers.
        int igual = -1;
        const bool espera = AnilloEsperaProfesor(i);
        if (espera) {
            const SesionFija *fijas = SesionesFijasRun();
            for (int k = 0; k <= UltimaSesion && igual < 0; ++k)
                if (Pila[k].Inicio >= 0 && AnillosEquivalentes(i, k, fijas)) igual = k;
        }
        if (!espera || igual >= 0) {
            if (igual >= 0) CopiaProfesoresDe(igual);
            const int r = ColocaAnillo(i, origen);
            if (r == 0) {
                if (ReintentaConexion(i)) continue;
                EstadoGen = kGenPara;
            }
            return termina(r);
        }

        // The teacher-pool group: the rings of one subject entry that follow
        // each other in the stack, under one teacher choice.
        const int primera = i;
        const int entrada = Pila[i].Asig;
        int intento = 0, mejor = 0, mejorCuenta = 0;
        bool agotado = false, otraDistribucion = false;
        while (!otraDistribucion) {
            std::pair<int, int> grupo[kMaxGrupoPool];
            std::fill(std::begin(grupo), std::end(grupo), std::pair<int, int>(-1, -1));
            if (!elige(i, intento)) {
                if (!agotado) {
                    agotado = true;
                    intento = mejor;
                    continue;
                }
                elige(i, 0);
            }
            int cuenta = 0;
            int r = 0;
            for (;;) {
                MuestraRotulo(i);
                r = ColocaAnillo(i, origen);
                if (r == 0) break;
                grupo[cuenta++] = {i, Pila[i].Inicio};
                i = SaltaConectadas(i);
                bool sigue = false;
                // A group never outgrows its list, nor takes in a ring that
                // already stands or that the run does not ask for.
                if (i >= 0 && cuenta < kMaxGrupoPool && Pila[i].Inicio < 0 && AnilloPedido(i)) {
                    if (Pila[i].NConFlex == IdVacio) {
                        RecorreAnillo(i, [&](int, SesionRec &m) {
                            sigue = m.Asig == entrada;
                            return !sigue;
                        });
                        sigue = sigue && i > 0;
                    } else {
                        sigue = AnillosEquivalentes(i, primera) != 0;
                    }
                }
                if (!sigue) {
                    IndicePila = SaltaArriba(i);
                    return termina(1);
                }
            }
            if (!agotado) {
                if (cuenta > mejorCuenta) {
                    mejorCuenta = cuenta;
                    mejor = intento;
                }
                for (const auto &[s, inicio] : grupo)
                    if (s >= 0) {
                        QuitaSesion(s);
                        v.RepintaCuadritos();
                    }
                i = primera;
                ++intento;
                continue;
            }
            if (ReintentaConexion(i)) {
                otraDistribucion = true;
                continue;
            }
            EstadoGen = kGenPara;
            IndicePila = i;
            return termina(0);
        }
    }
}

int Coloca(int i, int origen)
{
    bool primera = true;
    OlvidaUltimaPrueba();
    for (int pond = NivelPonderMax; pond >= NivelPonderMin; --pond)
        for (int alt = NivelAlterMax; alt >= NivelAlterMin; --alt)
            for (int contig = NivelContigMax; contig >= NivelContigMin; --contig)
                for (int pref = NivelPreferMax; pref >= NivelPreferMin; --pref)
                    for (int minimo = MinSesProf; minimo >= 0; --minimo)
                        for (int profundidad = 0; profundidad < Potencia; ++profundidad) {
                            RotulosNiveles(pond, alt, contig, pref, profundidad);
                            if (TrazaColoca) TrazaColoca(pond, alt, contig, pref, minimo, profundidad);
                            NivelMinSesiones = minimo;
                            NodoBusqueda *raiz = PreparaRaiz(i, origen, profundidad, primera);
                            primera = false;
                            if (!raiz) return 0;
                            const int r = Recurre(raiz, profundidad, pond, alt, contig, pref);
                            FinRaiz(raiz);
                            if (r == 1) return 1;
                        }
    // A memory shortage in the search has told the user and set the mark
    // that ends the loop.
    if (IndicePila <= kMarcaMemoria) return 1;
    CompletaUltimaPrueba();
    return 0;
}

int ComparaPropuestas(int a, int b)
{
    const float ta = Propuestas[a].Total, tb = Propuestas[b].Total;
    return ta == tb ? 0 : tb > ta ? -1 : 1;
}

void IntercambiaPropuestas(int a, int b)
{
    std::swap(Propuestas[a], Propuestas[b]);
    std::swap(EleccionesPropuesta[a], EleccionesPropuesta[b]);
}

int ColocaAvanzada(int i, int origen)
{
    VentanaGeneracion &v = VentanaGen();
    Valora();
    LimpiaPropuestas(0);
    RaizBusqueda = nullptr;
    NivelAlterMax = NivelAlterMin = 0;
    NivelMinSesiones = 0;
    for (RotuloGen r :
         {RotuloGen::Pond, RotuloGen::Alter, RotuloGen::Contig, RotuloGen::Prefer, RotuloGen::Prohib})
        v.Rotulo(r, QString());

    for (int profundidad = 0; profundidad < Potencia; ++profundidad) {
        v.Rotulo(RotuloGen::Pot, QString::number(profundidad + 1));
        NodoBusqueda *raiz = PreparaRaiz(i, origen, profundidad, profundidad == 0);
        if (!raiz) return 0;
        // The top level stores every complete placement as a proposal and
        // undoes it: what the search returns says nothing here.
        Recurre(raiz, profundidad, 0, 0, 0, 0);
        FinRaiz(raiz);
    }

    const bool flexible = Pila[i].NConFlex != IdVacio;
    if (NPropuestas <= 0) {
        if (!flexible) v.Botones(BotonesGen::Reposo);
        return 0;
    }
    OrdenaShell(NPropuestas, ComparaPropuestas, IntercambiaPropuestas);

    if (MostrarCambios) {
        // The rings the search carried off and back show their flags.
        DevuelveMarcasPeticion();
        const int c = v.MuestraCambios(2);
        if (c == 3) {
            BPararClick();
            return 0;
        }
        if (c == 2) {
            if (ModoEditada()) BSalirClick();
            return 0;
        }
        // A replay that could not place every ring has put them all back:
        // the ring is not placed.
        const int hecho = AplicaPropuesta(-c);
        if (TrazaReplay) TrazaReplay(-c, hecho);
        if (!hecho) {
            if (!flexible) v.Botones(BotonesGen::Reposo);
            return 0;
        }
        // A proposal applied is a ring placed, also when the dialog closes
        // after it: no failure banner follows.
        if (ModoEditada()) {
            BSalirClick();
            return 1;
        }
        if (EstadoGen == kGenPara) EstadoGen = kGenParaMudo;
    } else {
        const int hecho = AplicaPropuesta(0);
        if (TrazaReplay) TrazaReplay(0, hecho);
        if (!hecho) {
            if (!flexible) v.Botones(BotonesGen::Reposo);
            return 0;
        }
    }
    if (!flexible) v.Botones(BotonesGen::EnMarcha);
    return 1;
}

QString TextoFallo(int i)
{
    return Mensaje(ModoPoner ? txt::Otros::SNoPuedoColoc : txt::Otros::SNoPuedoMover) + QStringLiteral(" ") +
           EtiquetaPila(i) + QStringLiteral(" *");
}

void MuestraFallo(int i)
{
    if (i < 0) return;
    VentanaGeneracion &v = VentanaGen();
    v.Sonido(QStringLiteral("nopuedo.wav"));
    // The pause counts from here; 0 would mean no pause pending.
    InicioParada = std::max(v.SegundosTotal(), 1e-6);
    v.Rotulo(RotuloGen::TextoGen, TextoFallo(i) + QStringLiteral("\n*"));
    v.Botones(BotonesGen::Reposo);
}
