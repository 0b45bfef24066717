// Advanced generation on the "school" data set: every proposal replayed
// gives exactly the timetable that was scored, no ring is lost on the way,
// what the run counts as unplaced is what the grids hold, and every score
// kept up to date from one proposal to the next is the score counted afresh.
#include "bench/escuela/escuela.h"
#include "coherencia.h"
#include "engine/colocar.h"
#include "engine/generar.h"
#include "engine/numerar.h"
#include "engine/propuestas.h"
#include "engine/tablasrun.h"
#include "engine/valora.h"
#include "support/carpeta_programa.h"
#include "support/desde_cero.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <vector>

namespace {

struct Replays
{
    int hechos = 0, deshechos = 0, distintos = 0;
};
Replays gReplays;

void AlReplay(int p, int hecho)
{
    if (!hecho) {
        ++gReplays.deshechos;
        return;
    }
    ++gReplays.hechos;
    PropuestaRec otra = Propuestas[p];
    PuntuaPropuesta(otra);
    if (otra.Total != Propuestas[p].Total || otra.Huecos != Propuestas[p].Huecos ||
        otra.Prohibidas != Propuestas[p].Prohibidas)
        ++gReplays.distintos;
}

// Sessions with a subject entry whose ring no grid of a group, teacher or
// room holds.
int SinColocarEnRejillas()
{
    std::vector<bool> en(std::size_t(UltimaSesion + 1), false);
    auto recorre = [&](const std::int32_t *o, int capas) {
        for (int c = 0; o && c < capas * kCeldasCuadro; ++c)
            if (o[c] >= 0 && o[c] <= UltimaSesion) en[std::size_t(o[c])] = true;
    };
    for (int g = 0; g < NGrup; ++g)
        recorre(OcupGrup(g), 1);
    for (int p = 0; p < NProf; ++p)
        recorre(OcupProf(p), 1);
    for (int a = 0; a < NAula; ++a)
        recorre(OcupAula(a), kCapasAula);
    // A ring's members of one group share its cells: a member stands where its ring does.
    std::vector<bool> anillo(en);
    for (int s = 0; s <= UltimaSesion; ++s)
        if (en[std::size_t(s)])
            RecorreAnillo(s, [&](int k, SesionRec &) {
                anillo[std::size_t(k)] = true;
                return true;
            });
    int n = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && !anillo[std::size_t(s)]) ++n;
    return n;
}

class AvanzadaEscuela : public ModeloVacio, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        gReplays = {};
        TrazaReplay = AlReplay;
        ComparaPuntuaciones = true;
        PuntuacionesComparadas = DiferenciasPuntuacion = 0;
        FijaVentanaGen(&ventana);
    }
    void TearDown() override
    {
        TrazaReplay = nullptr;
        ComparaPuntuaciones = false;
        FijaVentanaGen(nullptr);
        Avanzada = 0;
    }
    // The copy written at the end of a run goes to a folder of this test's
    // own, not to the folder tests run from side by side.
    CarpetaPrograma carpeta;
    VentanaGenMuda ventana;
};

TEST_P(AvanzadaEscuela, EveryReplayGivesTheTimetableScoredAndLosesNoRing)
{
    escuela::GeneraEscuela(escuela::Perfil::Escuela, 1);
    EventosDatos = 1;
    SemillaGen = std::uint64_t(GetParam());
    ventana.Parametros = ParametrosActuales();
    ventana.Parametros.Avanzada = true;
    InteraccionGuionada ui;
    SigueSinTextosLibres(ui);
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespNo);
    ASSERT_EQ(PreparaGeneracion(QLatin1String(kPonerTodas)), 1);
    IniciaDialogoGen();
    BGenerarClick();
    while (InicioParada != 0 && !PararPulsado)
        ContinuaParada();
    CierraDialogoGen();

    EXPECT_GT(gReplays.hechos, 1000);
    EXPECT_EQ(gReplays.deshechos, 0);
    EXPECT_EQ(gReplays.distintos, 0);
    EXPECT_GT(PuntuacionesComparadas, 10000);
    EXPECT_EQ(DiferenciasPuntuacion, 0);
    EXPECT_EQ(CuentaSinColocar(), SinColocarEnRejillas());
    EXPECT_EQ(Incoherencias(), "");
}

INSTANTIATE_TEST_SUITE_P(Semillas, AvanzadaEscuela, ::testing::Values(1, 2, 3));

} // namespace
