// A school's complete timetable after its data change: a teacher loses a
// day, an entry is added, a room changes. Placing the unplaced sessions and
// moving those that break a condition, as the dialog runs them, ends with
// every session placed, nobody booked twice, and the sessions the changes
// did not touch where they were.
#include "bench/escuela/escuela.h"
#include "coherencia.h"
#include "core/archivo_datos.h"
#include "engine/colocar.h"
#include "engine/generar.h"
#include "engine/hueco.h"
#include "engine/numerar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "support/carpeta_programa.h"
#include "support/desde_cero.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A window that notes the stack index of every session a run takes: the
// banner's "Actual" counter shows it plus one; the end of a run shows 0.
class VentanaTomadas : public VentanaGenMuda
{
public:
    std::set<int> tomadas;
    void Rotulo(RotuloGen r, const QString &texto) override
    {
        VentanaGenMuda::Rotulo(r, texto);
        if (r == RotuloGen::ActSes && texto.toInt() > 0) tomadas.insert(texto.toInt() - 1);
    }
};

class RegeneraGenerar : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        SemillaGen = 1;
        ReorganizarAutomat = 0;
        EventosDatos = 1;
        FijaVentanaGen(&ventana);
    }
    void TearDown() override { FijaVentanaGen(nullptr); }

    // A request of `modo` run to its end, halts continued as the timer would.
    // Each continuation goes on past the ring that failed: there are no
    // more of them than sessions.
    void Genera(const char *modo)
    {
        ventana.Cerrada = false;
        ASSERT_EQ(PreparaGeneracion(QLatin1String(modo)), 1);
        IniciaDialogoGen();
        BGenerarClick();
        for (int n = 0; !ventana.Cerrada && InicioParada != 0 && !PararPulsado; ++n) {
            ASSERT_LE(n, UltimaSesion) << "the run halts at " << UltimaIntentada << " again and again";
            ContinuaParada();
        }
        ASSERT_FALSE(ventana.Cerrada);
        CierraDialogoGen();
    }

    static bool Simple(const AsigRec &e)
    {
        return e.ID < IdVarios && e.NCON == IdVacio && e.NCONFLEX == IdVacio && e.IdAula >= 0 &&
               e.IdAula < IdVarios && e.IdProf >= 0 && e.IdProf < IdVarios && e.IdGrup >= 0 &&
               e.IdGrup < IdVarios;
    }

    // (entry, start) of every placed session.
    static std::multiset<std::pair<int, int>> Colocadas()
    {
        std::multiset<std::pair<int, int>> c;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0)
                c.insert({Pila[s].Asig, Pila[s].Inicio});
        return c;
    }

    CarpetaPrograma carpeta;
    VentanaTomadas ventana;
};

TEST_F(RegeneraGenerar, AChangedSchoolIsPlacedAgainWholeAndSound)
{
    escuela::GeneraEscuela(escuela::Perfil::Escuela, 1);
    ventana.Parametros = ParametrosActuales();
    ventana.Parametros.Potencia = 3;
    const int usadas = NDias * NHoras * 2, dia = NHoras * 2;

    // A teacher loses a day on which they teach one or two lone sessions of
    // one hour, none of them fixed.
    int profesor = -1, libre = -1;
    auto sola = [](const SesionRec &x) {
        return x.SigConectada == &x - Pila && x.NCon == IdVacio && x.Flags == 0;
    };
    for (int p = 0; p < NProf && profesor < 0; ++p)
        for (int d = 0; d < NDias && profesor < 0; ++d) {
            int n = 0;
            bool solas = true;
            for (int s = 0; s <= UltimaSesion; ++s)
                if (Pila[s].Inicio >= 0 && ProfSesion(Pila[s]) == p && Pila[s].Inicio / dia == d) {
                    ++n;
                    solas = solas && sola(Pila[s]) && Pila[s].Prof == p;
                }
            if (n >= 1 && n <= 2 && solas) {
                profesor = p;
                libre = d;
            }
        }
    ASSERT_GE(profesor, 0);
    std::memset(ListaProf[profesor].CUAD + libre * dia, 'x', std::size_t(dia));

    // A room changes: an entry of another teacher moves to a room free at all its hours.
    std::set<int> tocadas;
    int cambiada = -1, aula = -1;
    for (int e = 0; e < NAsig && cambiada < 0; ++e) {
        if (!Simple(ListaAsig[e]) || ListaAsig[e].IdProf == profesor) continue;
        for (int a = 0; a < NAula && aula < 0; ++a) {
            if (a == ListaAsig[e].IdAula) continue;
            bool vale = true;
            for (int s = 0; s <= UltimaSesion && vale; ++s)
                if (Pila[s].Asig == e)
                    for (int t = 0; t <= UltimaSesion && vale; ++t)
                        vale = !(Pila[t].Inicio == Pila[s].Inicio && AulaSesion(Pila[t]) == a);
            if (vale) aula = a;
        }
        if (aula >= 0) cambiada = e;
    }
    ASSERT_GE(cambiada, 0);
    std::memset(ListaAsig[cambiada].AULA, 0, sizeof ListaAsig[cambiada].AULA);
    std::strcpy(ListaAsig[cambiada].AULA[0], ListaAula[aula].ABREV);

    // A new entry: one more hour of that subject for its group, in the
    // last hour of a day, which the group's grid now opens.
    const int nueva = NAsig;
    ListaAsig[nueva] = ListaAsig[cambiada];
    ListaAsig[nueva].ID = nueva;
    std::strcpy(ListaAsig[nueva].NHORAS, "1");
    std::strcpy(ListaAsig[nueva].SESI, "1");
    NAsig = nueva + 1;
    GrupRec &grupo = ListaGrup[ListaAsig[cambiada].IdGrup];
    for (int c = 0; c < usadas; ++c)
        if (grupo.CUAD[c] == 'x') grupo.CUAD[c] = ListaAsig[nueva].CUAD[c] = '.';

    // The sessions the changes touch: the teacher's, and those of the changed entry.
    const auto antes = Colocadas();
    for (int s = 0; s <= UltimaSesion; ++s)
        if (ProfSesion(Pila[s]) == profesor) tocadas.insert(Pila[s].Asig);
    tocadas.insert(cambiada);

    // The placement carried over: untouched sessions and the changed room
    // keep their slots. Nothing placed is taken off (the new entry's session
    // comes unplaced), so nothing is said.
    {
        InteraccionGuionada ui;
        ASSERT_EQ(Regenera(), 1);
    }
    EXPECT_EQ(Colocadas(), antes);
    EXPECT_EQ(Incoherencias(), "");

    InteraccionGuionada ui;
    ui.PermiteOtras(true);
    Genera(kPonerNoColocadas);
    EXPECT_EQ(CuentaSinColocar(), 0);
    EXPECT_EQ(Incoherencias(), "");
    Genera(kMoverNoCondic);
    EXPECT_EQ(CuentaSinColocar(), 0);
    EXPECT_EQ(Incoherencias(), "");
    for (int s = 0; s <= UltimaSesion; ++s)
        if (ProfSesion(Pila[s]) == profesor && Pila[s].Inicio >= 0) {
            EXPECT_NE(Pila[s].Inicio / dia, libre)
                << "session " << s << " of the teacher on the lost day ncon " << Pila[s].NCon << " flex "
                << Pila[s].NConFlex << " sig " << Pila[s].SigConectada << " flags " << int(Pila[s].Flags)
                << " prof " << Pila[s].Prof << " elegido " << Pila[s].ProfElegido;
        }
    int movidas = 0;
    const auto despues = Colocadas();
    for (const auto &[e, inicio] : antes)
        if (!tocadas.count(e) && !despues.count({e, inicio})) ++movidas;
    RecordProperty("untouched_moved", movidas);
}

// Checks that stop a rebuilding of the stack leave the timetable as it was:
// a run from scratch whose warnings the user asked for, and a
// reorganisation over a pool whose groups do not add up.
TEST_F(RegeneraGenerar, ChecksThatStopARunOrAReorganisationLeaveTheTimetableAsItWas)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    {
        // The stored timetable laid into the grids.
        InteraccionGuionada ui;
        ASSERT_EQ(Regenera(), 1);
        ASSERT_EQ(Incoherencias(), "");
    }
    SolucionModificada = 0;
    const auto antes = Colocadas();
    ASSERT_FALSE(antes.empty());

    // A teacher with lessons and no slot left for them: a warning.
    int profesor = -1;
    for (int s = 0; s <= UltimaSesion && profesor < 0; ++s)
        if (Pila[s].Inicio >= 0 && Pila[s].Prof >= 0 && Pila[s].Prof < NProf) profesor = Pila[s].Prof;
    ASSERT_GE(profesor, 0);
    std::memset(ListaProf[profesor].CUAD, 'x', sizeof ListaProf[profesor].CUAD);
    {
        InteraccionGuionada ui;
        SigueSinTextosLibres(ui);
        ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
        ASSERT_EQ(PreparaGeneracion(QLatin1String(kPonerTodas)), 1);
        ventana.Cerrada = false;
        IniciaDialogoGen();
        BGenerarClick();
        CierraDialogoGen();
    }
    EXPECT_TRUE(ventana.Cerrada);
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(Colocadas(), antes) << "the run stopped before it emptied the timetable";
    EXPECT_EQ(Incoherencias(), "");
    std::memset(ListaProf[profesor].CUAD, '.', sizeof ListaProf[profesor].CUAD);

    // A pool that gives one group more than its entries draw on.
    int pool = 0;
    while (pool < NAsigProf && ListaAsigProf[pool].PR[0][0] == '\0')
        ++pool;
    ASSERT_LT(pool, NAsigProf);
    ++ListaAsigProf[pool].NGR[0];
    ClavesPendientes = 1;
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("No se ha reorganizado el horario", plat::RespOk);
        EXPECT_EQ(Regenera(), 0);
    }
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(Colocadas(), antes) << "every placed session where it was";
    EXPECT_EQ(Incoherencias(), "");

    // Mended, the reorganisation carries the whole timetable over.
    --ListaAsigProf[pool].NGR[0];
    InteraccionGuionada ui;
    EXPECT_EQ(Regenera(), 1);
    EXPECT_EQ(Colocadas(), antes);
    EXPECT_EQ(Incoherencias(), "");
}

// How the stack a run starts from stands against the data.
enum class Pila0 {
    SinLista, // saved before any run: no stack stored at all
    Crecida,  // a timetable made, then entries added: the stack grows
    Parcial,  // a timetable with some rings taken off: the stack keeps its size
};

struct CasoRecorrido
{
    const char *modo;
    Pila0 pila;
};

std::ostream &operator<<(std::ostream &o, const CasoRecorrido &c)
{
    const char *pilas[] = {"SinLista", "Crecida", "Parcial"};
    return o << c.modo << "/" << pilas[int(c.pila)];
}

// A run of each mode that walks the stack, on a stack never stored, one that
// grew and one that kept its size: the run takes every session its mode
// asks for, wherever the rebuilding put it, and a halt at a ring it could
// not place is continued past that ring. What stays unplaced was tried, or
// is a ring like one that was tried and failed.
class RecorridoCompleto : public RegeneraGenerar, public ::testing::WithParamInterface<CasoRecorrido>
{
protected:
    // The rings, one in `paso` of those placed and with `altos` the five
    // highest in the stack (which a stack that grows below them pushes
    // beyond its former top), taken off as a manual move would push them
    // out: the index of each ring's highest member, the one a walk down the
    // stack comes to.
    static std::vector<int> QuitaAnillos(int paso, bool altos)
    {
        std::vector<int> anillos, quitados;
        for (int s = UltimaSesion; s >= 0; s = SaltaConectadas(s)) {
            const SesionRec &x = Pila[s];
            if (x.Asig >= 0 && x.Asig < MaxAsig && x.Inicio >= 0 && !x.Flags) anillos.push_back(s);
        }
        for (int k = 0; k < int(anillos.size()); ++k)
            if ((altos && k < 5) || k % paso == 0) {
                QuitaSesion(anillos[std::size_t(k)]);
                quitados.push_back(anillos[std::size_t(k)]);
            }
        return quitados;
    }

    // Entries added after the timetable was made: one more hour of three
    // subjects, each in a slot its group's grid now opens.
    static void AnadeEntradas()
    {
        const int usadas = NDias * NHoras * 2;
        int anadidas = 0;
        for (int e = 0, n = NAsig; e < n && anadidas < 3; e += 5) {
            if (!Simple(ListaAsig[e])) continue;
            const int nueva = NAsig++;
            ListaAsig[nueva] = ListaAsig[e];
            ListaAsig[nueva].ID = nueva;
            std::strcpy(ListaAsig[nueva].NHORAS, "1");
            std::strcpy(ListaAsig[nueva].SESI, "1");
            GrupRec &grupo = ListaGrup[ListaAsig[e].IdGrup];
            for (int c = 0; c < usadas; ++c)
                if (grupo.CUAD[c] == 'x') grupo.CUAD[c] = ListaAsig[nueva].CUAD[c] = '.';
            ++anadidas;
        }
        ASSERT_EQ(anadidas, 3);
        ClavesPendientes = 1;
    }

    // Whether the run took session u's ring, or took a ring like it that
    // stayed unplaced (a run does not try a ring like one that just failed).
    bool Probada(int u) const
    {
        bool si = false;
        RecorreAnillo(u, [&](int k, SesionRec &) {
            si = si || ventana.tomadas.count(k);
            return !si;
        });
        for (int t : ventana.tomadas)
            si = si || (Pila[t].Inicio == -1 && AnillosEquivalentes(t, u));
        return si;
    }

    // A ring as its hours show it: each placed member's subject entry, start
    // and length, sorted; read from the stack's own links.
    using Huella = std::vector<std::array<int, 3>>;
    static Huella HuellaAnillo(int s)
    {
        Huella h;
        int i = s;
        for (int paso = 0; paso <= UltimaSesion; ++paso) {
            const SesionRec &x = Pila[i];
            if (x.Asig >= 0 && x.Asig < MaxAsig && x.Inicio >= 0) h.push_back({x.Asig, x.Inicio, x.Duracion});
            i = x.SigConectada;
            if (i == s || i < 0 || i > UltimaSesion) break;
        }
        std::sort(h.begin(), h.end());
        return h;
    }

    static int Sesiones()
    {
        int n = 0;
        for (int s = 0; s <= UltimaSesion; ++s)
            n += Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig;
        return n;
    }
};

TEST_P(RecorridoCompleto, TheRunTakesEverySessionItsModeAsksFor)
{
    const CasoRecorrido caso = GetParam();
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    ventana.Parametros = ParametrosActuales();
    const bool desplazadas = caso.modo == std::string(kPonerDesplazadas);
    const bool marcadas = caso.modo == std::string(kMoverMarcadas);
    std::fill(std::begin(Desplazadas), std::end(Desplazadas), -1);
    int anillosMarcados = 0, ultimaAntes = 0;
    if (caso.pila == Pila0::SinLista) {
        // What a file saved before any run holds: no stack, a solution
        // nobody placed anything in.
        BorraSolucion(1);
        HaySolucion = 1;
        ClavesPendientes = 1;
    } else {
        {
            // The stored timetable laid into the grids.
            InteraccionGuionada ui;
            ASSERT_EQ(Regenera(), 1);
        }
        const std::vector<int> quitadas = QuitaAnillos(caso.pila == Pila0::Parcial ? 4 : 9, !marcadas);
        ASSERT_GE(quitadas.size(), 3u);
        // The rings a manual move left out, the top of the stack among
        // them: the first one listed is where the walk starts.
        int k = 0;
        for (int s : quitadas)
            if (k < 200) Desplazadas[k++] = s;
        // Moving the marked sessions: every placed one marked.
        for (int s = 0; marcadas && s <= UltimaSesion; ++s)
            if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0) Pila[s].Flags |= kMarcada;
        ultimaAntes = UltimaSesion;
        if (caso.pila == Pila0::Crecida) AnadeEntradas();
    }
    // The marked rings, each counted once (a ring lies in consecutive
    // places of the stack).
    for (int s = UltimaSesion; s >= 0; s = SaltaConectadas(s))
        if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && (Pila[s].Flags & kMarcada)) ++anillosMarcados;

    // The hours marked as the run began: each marked ring by its entries,
    // starts and lengths, whatever index the rebuilding gives it.
    std::set<Huella> horasMarcadas;
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0 && (Pila[s].Flags & kMarcada))
            horasMarcadas.insert(HuellaAnillo(s));

    InteraccionGuionada ui;
    ui.PermiteOtras(true);
    Genera(caso.modo);
    ASSERT_GT(Sesiones(), 0);
    if (caso.pila == Pila0::Crecida) {
        EXPECT_GT(UltimaSesion, ultimaAntes) << "the stack grew";
    }

    if (marcadas) {
        // The mark is of the hour: a ring moved, or pushed out by another
        // one's move, loses it, and a ring that ends where a marked ring
        // identical to it stood has it: itself when the walk found it no
        // other slot or the search carried it off and brought it back, or
        // another ring of its entry that took that hour as the search
        // pushed rings about. So a ring is marked after the run exactly when
        // it stands as a marked one stood before, read by entries and
        // starts, whatever index the rebuilding of a grown stack gave it.
        for (int m = 0; m <= UltimaSesion; ++m) {
            const SesionRec &x = Pila[m];
            if (x.Asig < 0 || x.Asig >= MaxAsig || (x.Inicio < 0 && !(x.Flags & kMarcada))) continue;
            const bool enHora = x.Inicio >= 0 && horasMarcadas.count(HuellaAnillo(m));
            EXPECT_EQ(bool(x.Flags & kMarcada), enHora) << "session " << m << " of " << UltimaSesion
                                                        << ", entry " << x.Asig << " at start " << x.Inicio;
        }
        EXPECT_LE(int(ventana.tomadas.size()), anillosMarcados);
        EXPECT_EQ(ventana.tomadas.empty(), caso.pila == Pila0::SinLista);
    } else if (desplazadas) {
        int listadas = 0;
        for (int d : Desplazadas)
            if (d >= 0) {
                ++listadas;
                EXPECT_TRUE(Probada(d)) << "displaced session " << d;
            }
        EXPECT_EQ(listadas > 0, caso.pila != Pila0::SinLista);
    } else {
        int sinColocar = 0;
        for (int u = 0; u <= UltimaSesion; ++u)
            if (Pila[u].Asig >= 0 && Pila[u].Asig < MaxAsig && Pila[u].Inicio == -1) {
                ++sinColocar;
                EXPECT_TRUE(Probada(u)) << "unplaced session " << u << " of " << UltimaSesion;
            }
        EXPECT_LT(sinColocar, Sesiones() / 4) << "most of the timetable placed";
    }
    EXPECT_EQ(Incoherencias(), "");
}

INSTANTIATE_TEST_SUITE_P(Modos, RecorridoCompleto,
                         ::testing::Values(CasoRecorrido{kPonerNoColocadas, Pila0::SinLista},
                                           CasoRecorrido{kPonerNoColocadas, Pila0::Crecida},
                                           CasoRecorrido{kPonerNoColocadas, Pila0::Parcial},
                                           CasoRecorrido{kPonerDesplazadas, Pila0::SinLista},
                                           CasoRecorrido{kPonerDesplazadas, Pila0::Crecida},
                                           CasoRecorrido{kPonerDesplazadas, Pila0::Parcial},
                                           CasoRecorrido{kMoverMarcadas, Pila0::SinLista},
                                           CasoRecorrido{kMoverMarcadas, Pila0::Crecida},
                                           CasoRecorrido{kMoverMarcadas, Pila0::Parcial}),
                         [](const ::testing::TestParamInfo<CasoRecorrido> &i) {
                             std::ostringstream o;
                             o << i.param;
                             std::string n = o.str();
                             n.erase(std::remove(n.begin(), n.end(), '/'), n.end());
                             return n;
                         });

} // namespace
