/*
 * Checks how a timetable is scored and how proposals are stored. The Puntuacion fixture sets the
 * weights and builds two entries for Ana of two half-slots each, sessions 0 and 1 belonging to
 * entry 0 and 2 and 3 to entry 1; tests place them with Pon, call Valora and read the parts of
 * Valoracion. Propuesta adds an array of search nodes that EvaluaPropuesta turns into a stored
 * proposal.
 */
#include "core/config.h"
#include "engine/condiciones.h"
#include "engine/propuestas.h"
#include "engine/valora.h"
#include "escenario.h"

#include <cstring>
#include <string>

namespace {

class Puntuacion : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        PesoHuecos = 50;
        PesoProhib = 20;
        PesoPrefer = 10;
        PesoPonder = 5;
        PesoAlter = 50;
        NivelPonderMin = 0;
        // Empties the proposal store so counts start at 0.
        LimpiaPropuestas(0);
        Entrada(0, MAT, G1A, ANA, A1, 2);
        Entrada(1, LEN, G1B, ANA, A2, 2);
        for (int s = 0; s < 4; ++s)
            Ses(s, s / 2);
    }
};

TEST_F(Puntuacion, GapsAreCountedInWholeHoursPerTeacher)
{
    Pon(0, 0, 0);
    Pon(2, 0, 5); // 3 half-slots of gap
    Pon(1, 1, 0);
    Pon(3, 1, 4); // 2 more
    PesoAlter = 0;
    Valora();
    // Ana's gaps are 3 half-slots on day 0 and 2 on day 1; each counts as one whole hour, so 2
    // hours, and with PesoAlter at 0 the total is 2 times PesoHuecos 50, 100.
    EXPECT_EQ(Valoracion.Huecos, 2.0f);
    EXPECT_EQ(Valoracion.Total, 100.0f);
}

TEST_F(Puntuacion, WithoutWeightsOnlyCodesAndTheMinimumCount)
{
    // With every weight at 0 the total still carries codes at 100 each and the minimum count at
    // 1000 each.
    PesoHuecos = PesoProhib = PesoPrefer = PesoPonder = PesoAlter = 0;
    MinSesProf = 1;
    NivelPonderMin = 1;
    ListaProf[ANA].MINHDIA = 1;
    // 12 half-slots to teach, 6 of them on day 0: 6 left for four days.
    std::strcpy(ListaAsig[0].NHORAS, "6");
    std::strcpy(ListaProf[ANA].PREF, "5x02"); // every morning free
    std::memset(ListaProf[ANA].CUAD, 'x', 1);
    // The caches of the minimum count are reset after changing MINHDIA and the codes, so Valora
    // sees the new values.
    ReiniciaCachesMinimo();
    Pon(0, 0, 0);
    Pon(1, 0, 2);
    Pon(2, 0, 6);
    Valora();
    EXPECT_EQ(Valoracion.Codigos, 1.0f);
    EXPECT_EQ(Valoracion.Minimo, 1.0f);
    EXPECT_EQ(Valoracion.Ponderacion, 0.0f);
    EXPECT_EQ(Valoracion.Alternancia, 0.0f);
    EXPECT_EQ(Valoracion.Total, 100.0f * 1.0f + 1000.0f * 1.0f);
}

TEST_F(Puntuacion, AlternationAddsTwoLessTheValueOfEverySession)
{
    PesoHuecos = 0;
    Pon(0, 0, 0);
    Pon(1, 1, 0); // MAT on two days in a row: 0 each
    Valora();
    // Session 0 and 1 each add 2 minus their value 0, so 4.
    EXPECT_EQ(Valoracion.Alternancia, 4.0f);
    Pon(2, 3, 0); // LEN apart from its other session: 3
    Valora();
    // LEN's session 2 on day 3 has value 3 and adds 2 minus 3, dropping 4 to 3; session 3 is
    // unplaced and adds nothing.
    EXPECT_EQ(Valoracion.Alternancia, 4.0f - 1.0f);
    // Alternancia 3 times PesoAlter 50, gaps weighted 0.
    EXPECT_EQ(Valoracion.Total, 50.0f * 3.0f);
}

TEST_F(Puntuacion, AnUnpreparedDataSetComputesItsGroupFactors)
{
    PesoHuecos = PesoAlter = 0;
    NivelPonderMin = 1;
    std::strcpy(ListaAsig[0].NHORAS, "1");
    std::strcpy(ListaAsig[1].NHORAS, "1");
    Pon(0, 0, 0);
    Pon(1, 0, 2);
    ListaNomAsg[MAT].POND = 9;
    // The data set is not prepared, so Valora must work out the group factors itself.
    ASSERT_FALSE(PreparacionVigente());
    Valora();
    // Factor 9 x 2 div 2 + 1 = 10 over 12 free half-slots: 120 >= 9 x 2 + 36.
    EXPECT_EQ(Valoracion.Ponderacion, 0.0f);
    // Marking the first 8 cells of 1A as forbidden cuts its free half-slots from 12 to 4.
    std::memset(ListaGrup[G1A].CUAD, 'x', 8);
    Valora();
    // 4 free half-slots: 40 < 54, both sessions fail.
    EXPECT_EQ(Valoracion.Ponderacion, 2.0f);
    // Two failing sessions times PesoPonder 5.
    EXPECT_EQ(Valoracion.Total, 5.0f * 2.0f);
}

TEST_F(Puntuacion, TheLabelOfASession)
{
    std::strcpy(ListaNomAsg[LEN].ABREV, "LENG");
    std::strcpy(ListaProf[EVA].ABREV, "PGR");
    std::strcpy(ListaAula[A2].ABREV, "A12");
    Entrada(2, LEN, G1A, EVA, A2).TIPO = 'N';
    SesionRec &s = Ses(4, 2);
    s.Tipo = 'N';
    s.NPartes = 2;
    s.NCon = 7;
    char buffer[kEtiquetaSesion];
    // The label uses fixed columns and always came out 31 characters in the cases shown.
    EXPECT_EQ(std::string(EtiquetaSesion(s, buffer)), "LENG 1A   PGR  A12  2.0  N  7  ");
    EXPECT_EQ(std::strlen(buffer), 31u);
    s.NConFlex = 12;
    s.Tipo = 0;
    // A reassigned teacher's code replaces the entry's, no type leaves its column blank, and
    // NConFlex 12 is shown where NCon 7 was.
    s.ProfReasig = LUIS;
    EXPECT_EQ(std::string(EtiquetaSesion(s, buffer)), "LENG 1A   LUIS A12  2.0     12 ");
    // Codes as long as their columns are wide keep a blank between them.
    std::strcpy(ListaGrup[G1A].ABREV, "1ESOA");
    std::strcpy(ListaProf[LUIS].ABREV, "LUISA");
    EXPECT_EQ(std::string(EtiquetaSesion(s, buffer)), "LENG 1ESOA LUISA A12 2.0    12 ");
    s.Asig = IdVacio;
    // An empty entry gives an empty label.
    EXPECT_EQ(std::string(EtiquetaSesion(s, buffer)), "");
}

class Propuesta : public Puntuacion
{
protected:
    // A root array of ten nodes: the ring of session s moved to `destino`.
    void Raiz(std::initializer_list<std::pair<int, int>> movs)
    {
        // Every node is reset to no session, no destination and no links before the moves are
        // filled in.
        for (NodoBusqueda &n : nodos)
            n = {-1, -1, -1, nullptr, nullptr};
        int i = 0;
        for (auto [s, destino] : movs)
            nodos[i++] = {s, -1, destino, nullptr, nullptr};
    }
    NodoBusqueda nodos[kNodosArbol];
};

TEST_F(Propuesta, ATreeIsStoredOnceWithItsScore)
{
    Pon(0, 0, 0);
    // The session at cell 0 covers cells 0 and 1, one marked forbidden and one unwanted in the
    // proposal's count.
    ListaAsig[0].CUAD[0] = 'x'; // the session's own cell, which only proposals count
    ListaAsig[0].CUAD[1] = 'x';
    InvalidaTablasRun();
    Raiz({{0, 0}, {2, 30}});
    EXPECT_EQ(EvaluaPropuesta(nodos), 1);
    EXPECT_EQ(NPropuestas, 1);
    EXPECT_EQ(Propuestas[0].NMovimientos, 2);
    EXPECT_EQ(Propuestas[0].Movimientos[1].Cabeza, 2);
    EXPECT_EQ(Propuestas[0].Movimientos[1].Destino, 30);
    EXPECT_EQ(Propuestas[0].Prohibidas, 1.0f);
    EXPECT_EQ(Propuestas[0].NoDeseadas, 1.0f);
    // The same tree again, and one that repeats its first move: stored already.
    EXPECT_EQ(EvaluaPropuesta(nodos), 0);
    Raiz({{0, 0}});
    EXPECT_EQ(EvaluaPropuesta(nodos), 0);
    Raiz({{0, 0}, {2, 40}});
    EXPECT_EQ(EvaluaPropuesta(nodos), 1);
    EXPECT_EQ(NPropuestas, 2);
    // Valora does not count the session's own cell, unlike the proposal.
    Valora();
    EXPECT_EQ(Valoracion.Prohibidas, 0.0f);
}

TEST_F(Propuesta, ATreeOfMoreMovesThanAProposalHoldsIsNotStored)
{
    // 21 levels of ten nodes: 210 moves.
    std::vector<std::array<NodoBusqueda, kNodosArbol>> niveles(21);
    // Each level's first node links to the next level, so the tree holds 21 times 10 moves, more
    // than kMaxMovimientos; the count stops at that limit and nothing is stored.
    for (std::size_t k = 0; k < niveles.size(); ++k)
        for (int i = 0; i < kNodosArbol; ++i)
            niveles[k][std::size_t(i)] = {0, -1, int(k), i == 0 && k + 1 < niveles.size() ? niveles[k + 1].data() : nullptr,
                                          nullptr};
    EXPECT_EQ(EvaluaPropuesta(niveles[0].data()), 0);
    EXPECT_EQ(NPropuestas, 0);
    EXPECT_EQ(NMovimientos, kMaxMovimientos);
}

TEST_F(Propuesta, TheStoreHoldsTwoHundred)
{
    // Two hundred distinct destinations fill the store; the 201st is refused but left in the
    // working slot.
    for (int k = 0; k < 200; ++k) {
        Raiz({{0, k}});
        ASSERT_EQ(EvaluaPropuesta(nodos), 1);
    }
    Raiz({{0, 999}});
    EXPECT_EQ(EvaluaPropuesta(nodos), 0);
    EXPECT_EQ(NPropuestas, 200);
    EXPECT_EQ(Propuestas[kPropuestaTrabajo].Movimientos[0].Destino, 999);
}

} // namespace
