/*
 * Tests two engine steps: choosing a teacher from a pool for sessions whose entry names several
 * teachers, and retrying the distribution of a flexible connection. ProfIndet fills pool row 0
 * with three teachers and their group limits. Its tests call AsignaProfIndet with a session and an
 * attempt number, then check the chosen teachers and the NGRSolucion counts. Reintento builds
 * connection 7 as rings laid over a two-row, three-column matrix. Its tests check when
 * ReintentaConexion lays the free columns again and when it refuses.
 */
#include "engine/claves.h"
#include "engine/distribucion.h"
#include "engine/generar.h"
#include "engine/profindet.h"
#include "escenario.h"

namespace {

class ProfIndet : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        AsigProfRec &p = ListaAsigProf[0];
        p.ID = 0;
        std::fill(std::begin(p.IdPR), std::end(p.IdPR), IdVacio);
        // ANA and LUIS may each take one group and EVA two; NGRSolucion starts at zero for all
        // three and counts the groups given so far.
        const int profes[] = {ANA, LUIS, EVA}, limites[] = {1, 1, 2};
        for (int k = 0; k < 3; ++k) {
            p.IdPR[k] = profes[k];
            p.NGR[k] = std::uint8_t(limites[k]);
            p.NGRSolucion[k] = 0;
        }
        NAsigProf = 1;
    }
    // Sessions s .. s + n - 1 of pool entry `asig`, each alone in its ring.
    static void SesionesPool(int s, int n, int asig)
    {
        // Every session points at pool row 0 through FilaAsigProf.
        for (int i = s; i < s + n; ++i)
            Ses(i, asig).FilaAsigProf = 0;
    }
};

TEST_F(ProfIndet, EachGroupTakesTheFirstTeacherBelowItsLimit)
{
    Entrada(0, MAT, G1A, IdVarios, IdVacio);
    Entrada(1, MAT, G1B, IdVarios, IdVacio);
    SesionesPool(0, 2, 0);
    SesionesPool(2, 2, 1);
    // Entry 0 finds ANA below her limit of 1, so both of its sessions get ANA and her count rises
    // to 1. Entry 1, asked next at attempt 0, finds ANA full and takes LUIS.
    EXPECT_EQ(AsignaProfIndet(0, 0), 1);
    EXPECT_EQ(Pila[0].ProfElegido, ANA);
    EXPECT_EQ(Pila[1].ProfElegido, ANA);
    EXPECT_EQ(Pila[2].ProfElegido, IdVacio);
    EXPECT_EQ(AsignaProfIndet(2, 0), 1);
    EXPECT_EQ(Pila[2].ProfElegido, LUIS);
    EXPECT_EQ(Pila[3].ProfElegido, LUIS);
    const AsigProfRec &p = ListaAsigProf[0];
    EXPECT_EQ(p.NGRSolucion[0], 1);
    EXPECT_EQ(p.NGRSolucion[1], 1);
    EXPECT_EQ(p.NGRSolucion[2], 0);
}

TEST_F(ProfIndet, ATeacherOfAnotherMemberOfTheRingIsPassedOver)
{
    Entrada(0, LEN, G1A, ANA, IdVacio);
    Entrada(1, MAT, G1B, IdVarios, IdVacio);
    Ses(0, 0);
    SesionesPool(1, 1, 1);
    Anillo({0, 1});
    // ANA already teaches member 0 of the same ring, so the pool member passes her over although
    // she is below her limit.
    EXPECT_EQ(AsignaProfIndet(1, 0), 1);
    EXPECT_EQ(Pila[1].ProfElegido, LUIS);
}

TEST_F(ProfIndet, FurtherAttemptsWalkTheEligibleTeachersAndEnd)
{
    Entrada(0, MAT, G1A, IdVarios, IdVacio);
    SesionesPool(0, 2, 0);
    ListaAsigProf[0].NGRSolucion[1] = 1; // LUIS is full
    std::vector<int> elegidos;
    int intento = 0;
    // Each higher attempt moves to the next eligible teacher, and AsignaProfIndet returns 0 once
    // none is left. Giving the count back keeps capacity from ending the walk early, so with LUIS
    // full it yields ANA then EVA.
    while (AsignaProfIndet(0, intento)) {
        elegidos.push_back(Pila[0].ProfElegido);
        // The placing step gives the counter back before the next attempt.
        for (int k = 0; k < 3; ++k)
            if (ListaAsigProf[0].IdPR[k] == Pila[0].ProfElegido) --ListaAsigProf[0].NGRSolucion[k];
        // Stops the loop if the attempts never end.
        ASSERT_LT(++intento, 10);
    }
    EXPECT_EQ(elegidos, (std::vector<int>{ANA, EVA}));
}

TEST_F(ProfIndet, APlacedSessionKeepsItsTeacherAndLendsIt)
{
    Entrada(0, MAT, G1A, IdVarios, IdVacio);
    SesionesPool(0, 2, 0);
    Pila[0].ProfElegido = EVA;
    Pon(0, 0, 0);
    // EVA's count already holds the group of placed session 0.
    ListaAsigProf[0].NGRSolucion[2] = 1;
    // Session 1 of the same entry takes the teacher of the placed session 0, and no count changes:
    // ANA stays at 0 and EVA at 1.
    EXPECT_EQ(AsignaProfIndet(1, 0), 1);
    EXPECT_EQ(Pila[0].ProfElegido, EVA);
    EXPECT_EQ(Pila[1].ProfElegido, EVA);
    EXPECT_EQ(OcupProf(EVA)[0], 0);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 0);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[2], 1);
}

// Flexible connection 7 of two levels over three columns: level 0 entries
// 0, 1, 2 (group 1A, ANA), level 1 entries 3, 4, 5 (group 1B, LUIS); each
// column one ring of two records at consecutive indices.
class Reintento : public Escenario
{
protected:
    static constexpr int k = 7;

    void SetUp() override
    {
        Escenario::SetUp();
        ModoGen = QLatin1String(kPonerTodas);
        std::fill(std::begin(DesplazaNivel), std::end(DesplazaNivel), 0);
        CeldaConexRec vacia;
        IniciaCeldaConex(vacia);
        ConexRec &c = ListaConex[k];
        c.Tipo = 1;
        c.Filas = 2;
        c.Columnas = 3;
        AnexoConex[k].Matriz.assign(3 * 3 + 1, vacia);
        for (int e = 0; e < 6; ++e) {
            AsigRec &x = Entrada(e, e < 3 ? MAT : LEN, e < 3 ? G1A : G1B, e < 3 ? ANA : LUIS, IdVacio);
            x.NCON = IdVacio;
            x.NCONFLEX = k;
        }
        for (int col = 0; col < 3; ++col)
            for (int fila = 0; fila < 2; ++fila) {
                // Record i = col*2 + fila and entry e = fila*3 + col. For example, column 1, row 1
                // is record 3 holding entry 4.
                const int i = col * 2 + fila, e = fila * 3 + col;
                SesionRec &s = Ses(i, e);
                s.NConFlex = k;
                FijaCeldaMatriz(i, fila, col);
                CeldaConexRec &celda = *RegCeldaConex(k, fila, col);
                celda.Asig = e;
                celda.Duracion = 2;
                celda.Parte = 0;
                celda.NPartes = 1;
            }
        for (int col = 0; col < 3; ++col)
            Anillo({col * 2, col * 2 + 1});
    }
};

TEST_F(Reintento, TheNextDistributionGivesAnotherRingAndKeepsThePlacedOne)
{
    Pon(0, 1, 4);
    const int inicio = Celda(1, 4);
    // Column 0 is placed, so only columns 1 and 2 are free to turn over at level 1.
    EXPECT_EQ(ReintentaConexion(5), 1);
    // Column 0 stands: its ring keeps its indices, its start and its cells.
    EXPECT_EQ(Pila[0].Asig, 0);
    EXPECT_EQ(Pila[1].Asig, 3);
    EXPECT_EQ(Pila[0].Inicio, inicio);
    EXPECT_EQ(OcupGrup(G1A)[inicio], 0);
    EXPECT_EQ(OcupGrup(G1B)[inicio], 1);
    // Level 1 turned over the free columns: 5 now meets 1, 4 meets 2.
    EXPECT_EQ(Pila[2].Asig, 1);
    EXPECT_EQ(Pila[3].Asig, 5);
    EXPECT_EQ(Pila[4].Asig, 2);
    EXPECT_EQ(Pila[5].Asig, 4);
    for (int i : {2, 4}) {
        EXPECT_EQ(Pila[i].SigConectada, i + 1);
        EXPECT_EQ(Pila[i + 1].SigConectada, i);
        EXPECT_EQ(Pila[i].Inicio, -1);
    }
    EXPECT_EQ(ColMatriz(3), 1);
    EXPECT_EQ(FilaMatriz(3), 1);
    EXPECT_EQ(RegCeldaConex(k, 1, 1)->Sesion, 3);
}

TEST_F(Reintento, NoRetryWhereTheDistributionMayNotChange)
{
    // Each of three changes is enough to refuse the retry, and each is undone before the next:
    // connection type 2, mode kPonerNoColocadas, and a GrupoPartes set on record 4.
    ListaConex[k].Tipo = 2;
    EXPECT_EQ(ReintentaConexion(5), 0);
    ListaConex[k].Tipo = 1;
    ModoGen = QLatin1String(kPonerNoColocadas);
    EXPECT_EQ(ReintentaConexion(5), 0);
    ModoGen = QLatin1String(kPonerTodas);
    Pila[4].GrupoPartes = 2;
    EXPECT_EQ(ReintentaConexion(5), 0);
    // i/2 + (i%2)*3 gives back the first layout, so record 3 still holds entry 4.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pila[i].Asig, i / 2 + (i % 2) * 3) << i;
}

TEST_F(Reintento, RecordsThatAreNotConsecutiveAreNotRelaid)
{
    // Taking record 3 out of the connection breaks the run of consecutive records.
    Pila[3].NConFlex = IdVacio;
    EXPECT_EQ(ReintentaConexion(5), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pila[i].Asig, i / 2 + (i % 2) * 3) << i;
}

} // namespace
