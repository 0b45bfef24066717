/*
 * Tests how sessions are placed. They cover the order in which Coloca relaxes its levels and
 * deepens its search, seen through the TrazaColoca hook, and how SaltaConectadas and SaltaArriba
 * jump over whole rings. They also cover the proposals of ColocaAvanzada with the changes viewer,
 * pool groups whose teacher is picked from a row of ListaAsigProf, and the failure banner. The
 * fixture reserves the preparation tables, sets every level bound to 0 and a fixed seed, and
 * attaches a VentanaGenMuda whose recorded labels, buttons and sounds the tests read. TearDown
 * detaches that window and clears the globals tests switch on.
 */
#include "core/config.h"
#include "engine/busqueda.h"
#include "engine/colocar.h"
#include "engine/generar.h"
#include "engine/propuestas.h"
#include "escenario.h"

#include <array>
#include <tuple>
#include <vector>

namespace {

class Colocar : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        // The preparation tables must exist before any placement. An ASSERT here ends the test if
        // they cannot be reserved.
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        ModoPoner = 1;
        ModoGen = QLatin1String(kPonerTodas);
        EstadoGen = kGenSigue;
        IndicePila = 0;
        Potencia = 2;
        NivelPonderMax = NivelPonderMin = NivelAlterMax = NivelAlterMin = 0;
        NivelContigMax = NivelContigMin = NivelPreferMax = NivelPreferMin = 0;
        MinSesProf = 0;
        MostrarCambios = 0;
        // A fixed seed fed to IniciaAleatorio keeps the random choices the same on every run.
        SemillaGen = 3;
        IniciaAleatorio();
        FijaVentanaGen(&ventana);
    }
    void TearDown() override
    {
        // ventana is a member of the fixture, so the engine must drop its pointer before the
        // fixture is destroyed.
        FijaVentanaGen(nullptr);
        TrazaColoca = nullptr;
        Avanzada = 0;
        MostrarCambios = 0;
    }

    // A pool of teachers in row 0 with their limits.
    static void Pool(std::initializer_list<std::pair<int, int>> profes)
    {
        // Teachers fill IdPR from slot 0 in the order given, and unused slots stay IdVacio. NGR is
        // each teacher's limit, and NGRSolucion, the count given so far, starts at 0.
        AsigProfRec &p = ListaAsigProf[0];
        p.ID = 0;
        std::fill(std::begin(p.IdPR), std::end(p.IdPR), IdVacio);
        int k = 0;
        for (auto [prof, limite] : profes) {
            p.IdPR[k] = prof;
            p.NGR[k] = std::uint8_t(limite);
            p.NGRSolucion[k] = 0;
            ++k;
        }
        NAsigProf = 1;
    }
    static SesionRec &SesPool(int s, int asig)
    {
        SesionRec &x = Ses(s, asig);
        // Row 0 of ListaAsigProf is the pool set up by Pool.
        x.FilaAsigProf = 0;
        return x;
    }

    VentanaGenMuda ventana;
};

using Niveles = std::array<int, 6>;
// TrazaColoca takes a plain function, so Traza records into this global; each test clears it
// first.
std::vector<Niveles> gTraza;
void Traza(int pond, int alt, int contig, int pref, int minimo, int profundidad)
{
    gTraza.push_back({pond, alt, contig, pref, minimo, profundidad});
}

TEST_F(Colocar, LevelsRelaxOutermostLastAndDepthGrowsInnermost)
{
    Entrada(0, MAT, G1A, ANA, IdVacio);
    // A 'z' in every cell lets nothing fit, so Coloca fails and goes through every combination.
    std::fill(std::begin(ListaAsig[0].CUAD), std::end(ListaAsig[0].CUAD), 'z');
    Ses(0, 0);
    NivelAlterMax = 2;
    Potencia = 3;
    gTraza.clear();
    TrazaColoca = Traza;
    EXPECT_EQ(Coloca(0, -1), 0);
    std::vector<Niveles> esperada;
    // Alternation levels run from 2 down to 0 on the outside, and for each level the depth runs
    // from 0 to Potencia - 1.
    for (int alt : {2, 1, 0})
        for (int d : {0, 1, 2})
            esperada.push_back({0, alt, 0, 0, 0, d});
    EXPECT_EQ(gTraza, esperada);

    // The minimum of sessions per teacher goes before each combination's depth.
    MinSesProf = 1;
    NivelAlterMax = 0;
    Potencia = 2;
    gTraza.clear();
    EXPECT_EQ(Coloca(0, -1), 0);
    EXPECT_EQ(gTraza, (std::vector<Niveles>{
                          {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}}));
    EXPECT_EQ(ventana.Rotulos[int(RotuloGen::Pot)], QStringLiteral("2"));
    EXPECT_EQ(ventana.Rotulos[int(RotuloGen::Pond)], QStringLiteral("N"));
    EXPECT_EQ(ventana.Rotulos[int(RotuloGen::Prohib)], QStringLiteral("S"));
}

TEST_F(Colocar, RingsAreSkippedWhole)
{
    UltimaSesion = 5;
    // Each session is first made a ring of its own before Anillo links 0-2 and 4-5.
    for (int s = 0; s <= 5; ++s)
        Pila[s].SigConectada = s;
    Anillo({0, 1, 2});
    Anillo({4, 5});
    // SaltaConectadas gives the index just below the ring of i (ring 0-2 gives -1, ring 4-5 gives
    // 3). SaltaArriba gives the index just above it (ring 0-2 gives 3, ring 4-5 gives 6). -1 stays
    // -1 for both.
    const std::vector<std::tuple<int, int, int>> casos = {// index, SaltaConectadas, SaltaArriba
                                                          {2, -1, 3}, {1, -1, 3}, {0, -1, 3},  {3, 2, 4},
                                                          {4, 3, 6},  {5, 3, 6},  {-1, -1, -1}};
    for (auto [i, abajo, arriba] : casos) {
        EXPECT_EQ(SaltaConectadas(i), abajo) << i;
        EXPECT_EQ(SaltaArriba(i), arriba) << i;
    }
}

// Three hours of one day: ANA teaches 1B in the first, so a session of ANA
// in the last leaves her a gap.
class Avanzado : public Colocar
{
protected:
    void SetUp() override
    {
        Colocar::SetUp();
        NDias = 1;
        NHoras = 3;
        Entrada(0, LEN, G1B, ANA, IdVacio);
        Entrada(1, MAT, G1A, ANA, IdVacio);
        Ses(0, 0);
        Ses(1, 1);
        // Session 0 takes ANA's first hour for 1B, and session 1 is what the tests place.
        Pon(0, 0, 0);
        Avanzada = 1;
        PesoHuecos = 100;
        // Only gaps in the timetable weigh in the proposals' totals.
        PesoProhib = PesoPrefer = PesoPonder = PesoAlter = 0;
    }
};

TEST_F(Avanzado, TheBestProposalIsApplied)
{
    Potencia = 1;
    EXPECT_EQ(ColocaAvanzada(1, -1), 1);
    // Proposals come sorted with the lower total first.
    EXPECT_EQ(NPropuestas, 2);
    EXPECT_LT(Propuestas[0].Total, Propuestas[1].Total);
    EXPECT_EQ(Pila[1].Inicio, Celda(0, 2));
    EXPECT_EQ(OcupGrup(G1A)[2], 1);
    EXPECT_EQ(ventana.BotonesVisibles, BotonesGen::EnMarcha);
}

TEST_F(Avanzado, NoProposalIsAFailure)
{
    // With every cell forbidden no proposal exists, and the buttons return to rest.
    std::fill(std::begin(ListaAsig[1].CUAD), std::end(ListaAsig[1].CUAD), 'z');
    EXPECT_EQ(ColocaAvanzada(1, -1), 0);
    EXPECT_EQ(Pila[1].Inicio, -1);
    EXPECT_EQ(ventana.BotonesVisibles, BotonesGen::Reposo);
}

class VentanaCambios : public VentanaGenMuda
{
public:
    int respuesta = 0;
    // The chosen proposal's first move sent to this ring start, as a replay
    // that the grids refuse.
    int destinoOcupado = -1;
    // A negative answer picks Propuestas[-respuesta], as the test with -1 shows, and 0 picks
    // proposal 0. Rewriting the chosen proposal's first move before returning makes its replay aim
    // at the cell given.
    int MuestraCambios(int) override
    {
        if (destinoOcupado >= 0) Propuestas[-respuesta].Movimientos[0].Destino = destinoOcupado;
        return respuesta;
    }
};

TEST_F(Avanzado, AReplayTheGridsRefuseLeavesTheRingUnplaced)
{
    VentanaCambios v;
    FijaVentanaGen(&v);
    MostrarCambios = 1;
    Potencia = 1;
    v.respuesta = 0;
    // Proposal 0 is sent to ANA's occupied cell: the replay fails, session 1 stays out, and
    // session 0 and ANA's grid are left as they were.
    v.destinoOcupado = Celda(0, 0); // Ana teaches there
    EXPECT_EQ(ColocaAvanzada(1, -1), 0);
    EXPECT_EQ(Pila[1].Inicio, -1);
    EXPECT_EQ(Pila[0].Inicio, Celda(0, 0));
    EXPECT_EQ(OcupProf(ANA)[0], 0);
    EXPECT_EQ(v.BotonesVisibles, BotonesGen::Reposo);
}

TEST_F(Avanzado, TheChangesViewerDecides)
{
    VentanaCambios v;
    FijaVentanaGen(&v);
    MostrarCambios = 1;

    // Alto: nothing applied, the run stops as with Parar.
    v.respuesta = 3;
    EXPECT_EQ(ColocaAvanzada(1, -1), 0);
    EXPECT_EQ(Pila[1].Inicio, -1);
    EXPECT_EQ(PararPulsado, 1);

    // A proposal chosen in a single-session mode: applied, the dialog
    // closes, and the ring counts as placed.
    ModoGen = QLatin1String(kPonerEditada);
    EstadoGen = kGenSigue;
    // -1 selects proposal 1, whose first destination becomes session 1's start.
    v.respuesta = -1;
    EXPECT_EQ(ColocaAvanzada(1, -1), 1);
    EXPECT_EQ(Pila[1].Inicio, Propuestas[1].Movimientos[0].Destino);
    EXPECT_TRUE(v.Cerrada);
    EXPECT_EQ(SesionEditadaGen, -1);
}

TEST_F(Colocar, APoolGroupTriesTheNextTeacherWhenItsLastRingFails)
{
    // Days of one hour; ANA teaches 1B on the first three.
    NHoras = 1;
    // Each teacher may take one group.
    Pool({{ANA, 1}, {LUIS, 1}});
    Entrada(1, LEN, G1B, ANA, IdVacio);
    for (int s : {0, 1, 2}) {
        Ses(s, 1);
        Pon(s, s, 0);
    }
    Entrada(0, MAT, G1A, IdVarios, IdVacio);
    for (int s : {3, 4, 5})
        SesPool(s, 0);

    // Placing the last session of the pool group places all three under LUIS. NGRSolucion counts
    // the group for him and nothing for ANA.
    EXPECT_EQ(ColocaSesion(5, -1), 1);
    for (int s : {3, 4, 5}) {
        EXPECT_GE(Pila[s].Inicio, 0) << s;
        EXPECT_EQ(Pila[s].ProfElegido, LUIS) << s;
    }
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 0);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[1], 1);
    // The loop goes on below the group.
    EXPECT_EQ(SaltaConectadas(IndicePila), 2);
}

TEST_F(Colocar, APoolRingThatFitsNowhereLeavesNoGroupCounted)
{
    // Every teacher of the pool is tried, the first again last; the ring
    // stays unplaced, so no teacher is given the group.
    Pool({{ANA, 1}, {LUIS, 1}});
    Entrada(0, MAT, G1A, IdVarios, IdVacio);
    // Every cell is forbidden, so the ring fits under no teacher.
    std::fill(std::begin(ListaAsig[0].CUAD), std::end(ListaAsig[0].CUAD), 'z');
    SesPool(0, 0);
    EXPECT_EQ(ColocaSesion(0, -1), 0);
    EXPECT_EQ(Pila[0].Inicio, -1);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 0);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[1], 0);
}

TEST_F(Colocar, APoolGroupNeverOutgrowsItsList)
{
    Pool({{LUIS, 1}});
    Entrada(0, MAT, G1A, IdVarios, IdVacio);
    Ses(0, 0);
    // Session 0 is given no subject.
    Pila[0].Asig = IdVacio;
    // Sessions of kind 'B' may meet their subject twice a day.
    for (int s = 1; s <= 25; ++s)
        SesPool(s, 0).Tipo = 'B';
    EXPECT_EQ(ColocaSesion(25, -1), 1);
    int colocadas = 0;
    for (int s = 1; s <= 25; ++s)
        colocadas += Pila[s].Inicio >= 0;
    // One call places only kMaxGrupoPool of the 25 sessions, and leaves IndicePila at 6.
    EXPECT_EQ(colocadas, kMaxGrupoPool);
    EXPECT_EQ(IndicePila, 6);
    // The rest follow one by one under the teacher their equals have.
    EXPECT_EQ(ColocaSesion(5, -1), 1);
    EXPECT_EQ(Pila[5].ProfElegido, LUIS);
    // Session 5, placed alone, takes LUIS again and his count stays 1.
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 1);
}

TEST_F(Colocar, TheFailureBannerNamesTheSessionAndStartsThePause)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Ses(0, 0);
    // ModoPoner 0 gives the "move" wording and 1 the "place" wording.
    ModoPoner = 0;
    MuestraFallo(0);
    const QString banner = ventana.Rotulos[int(RotuloGen::TextoGen)];
    EXPECT_TRUE(banner.contains(QStringLiteral("NO PUEDO MOVER"))) << qPrintable(banner);
    EXPECT_TRUE(banner.contains(QStringLiteral("MAT  1A   ANA"))) << qPrintable(banner);
    // The banner also starts a pause, plays the can't-place sound once, and puts the buttons back
    // to rest.
    EXPECT_GT(InicioParada, 0.0);
    EXPECT_EQ(ventana.SonidosNoPuedo, 1);
    EXPECT_EQ(ventana.BotonesVisibles, BotonesGen::Reposo);
    ModoPoner = 1;
    MuestraFallo(0);
    EXPECT_TRUE(ventana.Rotulos[int(RotuloGen::TextoGen)].contains(QStringLiteral("NO PUEDO COLOCAR")));
    InicioParada = 0;
    // With -1 the pause is not started.
    MuestraFallo(-1);
    EXPECT_EQ(InicioParada, 0.0);
}

} // namespace
