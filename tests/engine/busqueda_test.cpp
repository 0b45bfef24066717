#include "engine/busqueda.h"
#include "engine/colocar.h"
#include "engine/generar.h"
#include "engine/hueco.h"
#include "escenario.h"
#include "support/interaccion_guionada.h"

#include <QByteArray>
#include <vector>

namespace {

class Busqueda : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        ModoPoner = 1;
        EstadoGen = kGenSigue;
        IndicePila = 0;
        Potencia = 2;
        NivelPonderMax = NivelPonderMin = NivelAlterMax = NivelAlterMin = 0;
        NivelContigMax = NivelContigMin = NivelPreferMax = NivelPreferMin = 0;
        MinSesProf = 0;
        SemillaGen = 7;
        IniciaAleatorio();
    }
    void TearDown() override
    {
        FallaArbolPrueba(0);
        FijaVentanaGen(nullptr);
    }

    // Every occupancy grid in use and the placement fields of the stack.
    static QByteArray Estado()
    {
        QByteArray b;
        for (int g = 0; g < NGrup; ++g)
            b.append(reinterpret_cast<const char *>(OcupGrup(g)), kCeldasCuadro * 4);
        for (int p = 0; p < NProf; ++p)
            b.append(reinterpret_cast<const char *>(OcupProf(p)), kCeldasCuadro * 4);
        for (int a = 0; a < NAula; ++a)
            b.append(reinterpret_cast<const char *>(OcupAula(a)), kCeldasCuadro * kCapasAula * 4);
        for (int s = 0; s <= UltimaSesion; ++s) {
            const SesionRec &x = Pila[s];
            for (std::int32_t v : {x.Inicio, x.AulaElegida, x.ProfElegido})
                b.append(reinterpret_cast<const char *>(&v), 4);
        }
        return b;
    }

    // The days of the candidate list, each once, in the order met.
    static std::vector<int> DiasCandidatos(int s)
    {
        std::int32_t lista[kCeldasCuadro];
        OrdenaCandidatos(s, lista);
        std::vector<int> dias;
        for (std::int32_t c : lista)
            if (c >= 0 && (dias.empty() || dias.back() != c / (2 * NHoras))) dias.push_back(c / (2 * NHoras));
        return dias;
    }

    // One day of two hours: group 1A holds X (ANA) and Y (EVA), one hour each;
    // Z (LUIS) is the ring to place in 1A.
    void DiaLleno()
    {
        NDias = 1;
        NHoras = 2;
        Entrada(0, MAT, G1A, ANA, IdVacio);
        Entrada(1, LEN, G1A, EVA, IdVacio);
        Entrada(2, FIS, G1A, LUIS, IdVacio);
        Ses(0, 0);
        Ses(1, 1);
        Ses(2, 2);
        Pon(0, 0, 0);
        Pon(1, 0, 2);
    }
};

TEST_F(Busqueda, DaysAreTriedEveryOtherDayFromTheStartDay)
{
    Entrada(0, MAT, G1A, IdVacio, IdVacio);
    Ses(0, 0);
    // No teacher: the order starts at day 0.
    EXPECT_EQ(DiasCandidatos(0), (std::vector<int>{0, 2, 4, 1, 3}));
    NDias = 6;
    EXPECT_EQ(DiasCandidatos(0), (std::vector<int>{0, 2, 4, 1, 3, 5}));
}

TEST_F(Busqueda, ThreeDaysWithTwoSessionsAlwaysStartOnTheFirstDay)
{
    NDias = 3;
    Entrada(0, MAT, G1A, ANA, IdVacio, 2);
    Entrada(1, LEN, G1B, ANA, IdVacio);
    Ses(0, 0);
    Ses(1, 1);
    // ANA is busy on day 0 only: the least busy day would be another one.
    Pon(1, 0, 0);
    for (int intento = 0; intento < 5; ++intento)
        EXPECT_EQ(DiasCandidatos(0).front(), 0);
    EXPECT_NE(DiaMenosOcupado(0), 0);
}

TEST_F(Busqueda, CandidatesEndWhereTheRingStillFitsTheDay)
{
    Entrada(0, MAT, G1A, ANA, IdVacio);
    Ses(0, 0, 4);
    std::int32_t lista[kCeldasCuadro];
    OrdenaCandidatos(0, lista);
    int n = 0;
    for (std::int32_t c : lista) {
        if (c < 0) continue;
        ++n;
        EXPECT_LE(c % 12 + 4, 12) << c;
        EXPECT_EQ(c % 2, 0) << c;
    }
    // Starts 0, 2, 4, 6 and 8 of every day; 8 + 4 is the day's end.
    EXPECT_EQ(n, 25);
}

TEST_F(Busqueda, DepthZeroNeverDisplaces)
{
    DiaLleno();
    const QByteArray antes = Estado();
    Potencia = 1;
    EXPECT_EQ(Coloca(2, -1), 0);
    EXPECT_EQ(Estado(), antes);
}

TEST_F(Busqueda, AFailedSearchLeavesEveryGridAsItFoundIt)
{
    DiaLleno();
    // X has its room chosen among several: undoing gives it back.
    Pila[0].Aula = IdVarios;
    Pila[0].AulaElegida = A2;
    QuitaSesion(0);
    Pon(0, 0, 0);
    const QByteArray antes = Estado();
    for (int potencia : {2, 3, 4}) {
        Potencia = std::uint8_t(potencia);
        EXPECT_EQ(Coloca(2, -1), 0) << potencia;
        EXPECT_EQ(Estado(), antes) << potencia;
        EXPECT_EQ(MemoriaOcupada, 0);
    }
    EXPECT_EQ(Pila[0].Flags & kEnBusqueda, 0);
}

TEST_F(Busqueda, ADisplacedRingMovesToAnotherSlot)
{
    DiaLleno();
    // Y leaves; Z may only stand in the first hour, X then takes the second.
    QuitaSesion(1);
    ListaAsig[2].CUAD[2] = ListaAsig[2].CUAD[3] = 'z';
    Potencia = 1;
    EXPECT_EQ(Coloca(2, -1), 0);
    Potencia = 2;
    EXPECT_EQ(Coloca(2, -1), 1);
    EXPECT_EQ(Pila[2].Inicio, 0);
    EXPECT_EQ(Pila[0].Inicio, 2);
    EXPECT_EQ(OcupGrup(G1A)[2], 0);
    EXPECT_EQ(OcupProf(ANA)[0], -1);
}

TEST_F(Busqueda, EverySlotChoosesItsRoomAfresh)
{
    // One day of three hours. Z (1A, rooms "A*") may stand in the first hour
    // (1A busy there) or the second, where A1 is taken and A2 free; never in
    // the third.
    NDias = 1;
    NHoras = 3;
    Entrada(0, MAT, G1A, ANA, IdVarios);
    std::strcpy(ListaAsig[0].AULA[0], "A*");
    std::memcpy(ListaAsig[0].CUAD, "oo..zz", 6);
    Entrada(1, LEN, G1A, EVA, IdVacio);
    Entrada(2, FIS, IdVacio, LUIS, A1);
    Entrada(3, ING, IdVacio, LUIS, A2);
    for (int s = 0; s < 4; ++s)
        Ses(s, s);
    Pon(1, 0, 0);
    Pon(2, 0, 2);
    Pon(3, 0, 4);
    Potencia = 1;
    // The first hour chooses A1 and needs 1A's session moved: passed over at
    // depth 0. The second hour must not inherit A1, taken there.
    EXPECT_EQ(Coloca(0, -1), 1);
    EXPECT_EQ(Pila[0].Inicio, 2);
    EXPECT_EQ(Pila[0].AulaElegida, A2);
    EXPECT_EQ(Pila[2].Inicio, 2);
}

TEST_F(Busqueda, ARingOfTheTreeIsNeverDisplacedAgain)
{
    DiaLleno();
    std::int32_t desplazadas[kMaxDesplazadas];
    ASSERT_EQ(PruebaHueco(2, 0, 0, 0, 0, 0, desplazadas), 1);
    // With X part of the tree (as a ring this search moved), the slot is
    // impossible for Z.
    NodoBusqueda *raiz = NuevoArrayNodos();
    raiz[0].Sesion = 0;
    RaizBusqueda = raiz;
    EnArbolFlag = false;
    EnArbol(RaizBusqueda, desplazadas[0]);
    EXPECT_TRUE(EnArbolFlag);
    LiberaArbol(raiz);
    RaizBusqueda = nullptr;
}

class VentanaParar : public VentanaGenMuda
{
public:
    int candidatos = 0, pararEn = 0;
    void MuestraMemoria() override
    {
        if (++candidatos == pararEn) BPararClick();
    }
};

TEST_F(Busqueda, PararInsideTheSearchUndoesTheAttempt)
{
    DiaLleno();
    ListaAsig[2].CUAD[2] = ListaAsig[2].CUAD[3] = 'z';
    QuitaSesion(1);
    const QByteArray antes = Estado();
    VentanaParar v;
    v.pararEn = 2;
    FijaVentanaGen(&v);
    Potencia = 3;
    // Parar sets the state that ends the loop: Coloca reports the mark.
    EXPECT_EQ(Coloca(2, -1), 1);
    EXPECT_EQ(IndicePila, kMarcaMemoria);
    EXPECT_EQ(EstadoGen, kGenPara);
    EXPECT_EQ(Estado(), antes);
}

TEST_F(Busqueda, AChildArrayThatCannotBeHadSkipsTheSession)
{
    DiaLleno();
    ListaAsig[2].CUAD[2] = ListaAsig[2].CUAD[3] = 'z';
    QuitaSesion(1);
    const QByteArray antes = Estado();
    InteraccionGuionada ui;
    ui.EsperaCaja("EN RECURRE 2", plat::RespOk);
    FallaArbolPrueba(3);
    EXPECT_EQ(Coloca(2, -1), 1);
    EXPECT_EQ(EstadoGen, kGenSalta);
    EXPECT_EQ(IndicePila, kMarcaMemoria);
    EXPECT_EQ(Estado(), antes);
}

TEST_F(Busqueda, NoRootArrayStopsTheRun)
{
    DiaLleno();
    InteraccionGuionada ui;
    ui.EsperaCaja("EN COLOCA 2", plat::RespOk);
    FallaArbolPrueba(1);
    EXPECT_EQ(Coloca(2, -1), 0);
    EXPECT_EQ(EstadoGen, kGenPara);
    EXPECT_EQ(IndicePila, kMarcaMemoria);
}

} // namespace
