// A school's complete timetable after its data change: a teacher loses a
// day, an entry is added, a room changes. Placing the unplaced sessions and
// moving those that break a condition, as the dialog runs them, ends with
// every session placed, nobody booked twice, and the sessions the changes
// did not touch where they were.
#include "bench/escuela/escuela.h"
#include "coherencia.h"
#include "core/archivo_datos.h"
#include "engine/generar.h"
#include "engine/numerar.h"
#include "engine/regenera.h"
#include "support/carpeta_programa.h"
#include "support/desde_cero.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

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
    void Genera(const char *modo)
    {
        ventana.Cerrada = false;
        ASSERT_EQ(PreparaGeneracion(QLatin1String(modo)), 1);
        IniciaDialogoGen();
        BGenerarClick();
        while (!ventana.Cerrada && InicioParada != 0 && !PararPulsado)
            ContinuaParada();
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
    VentanaGenMuda ventana;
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

} // namespace
