#include "engine/numerar.h"
#include "escenario.h"
#include "support/interaccion_guionada.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class Preparacion : public Escenario
{
protected:
    // The entry's grid leaves its first `n` half-slots available.
    static void Disponibles(int i, int n)
    {
        std::memset(ListaAsig[i].CUAD, 'x', kCeldasCuadro);
        std::memset(ListaAsig[i].CUAD, '.', std::size_t(n));
    }

    static std::vector<int> Orden()
    {
        std::vector<int> o;
        for (int i = 0; i < NAsig; ++i)
            o.push_back(OrdenDificultad[i].Asig);
        return o;
    }

    static bool Prepara()
    {
        const bool hecho = Numerar() == 1 && Apila() == 1;
        EXPECT_TRUE(hecho);
        return hecho;
    }

    // The stack as text: per record entry, part/parts and the member it points to.
    static std::string Pilas()
    {
        std::string t;
        for (int s = 0; s <= UltimaSesion; ++s) {
            const SesionRec &x = Pila[s];
            if (!t.empty()) t += ' ';
            t += (x.Asig == IdVacio ? std::string("_") : std::to_string(x.Asig)) + ":" +
                 std::to_string(x.Parte) + "/" + std::to_string(x.NPartes) + ">" +
                 std::to_string(x.SigConectada);
        }
        return t;
    }
};

TEST_F(Preparacion, TheDifficultyWeightOfAnEntry)
{
    // Three hours (6 half-slots) in three sessions of one hour over 24, 12,
    // 6 and no available half-slots; the session pattern adds 2 x 5 x 2 + 3 / 5.
    const int disponibles[] = {24, 12, 6, 0};
    for (int i = 0; i < 4; ++i) {
        Texto(i, "MAT", "1A", "ANA", "A1", "3", "111");
        Disponibles(i, disponibles[i]);
    }
    // A teacher from a pool and a room among several count half a point.
    Texto(4, "LEN", "1B", "*", "A1", "3", "111");
    Equipo(G1B, LEN, "ANA");
    Disponibles(4, 24);
    std::strcpy(Texto(5, "ING", "1B", "LUIS", "A1", "3", "111").AULA[1], "A2");
    Disponibles(5, 24);
    ASSERT_EQ(Numerar(), 1);
    const float sesiones = 2.0f * 5.0f * 2.0f + 3.0f / 5.0f;
    EXPECT_FLOAT_EQ(PesoSesiones(0), sesiones);
    std::vector<float> pesos(6);
    for (int i = 0; i < 6; ++i)
        pesos[std::size_t(OrdenDificultad[i].Asig)] = OrdenDificultad[i].Peso;
    EXPECT_FLOAT_EQ(pesos[0], 0.25f * 2.0f + sesiones); // 21.1
    EXPECT_FLOAT_EQ(pesos[1], 0.5f * 10.0f + sesiones);
    EXPECT_FLOAT_EQ(pesos[2], 1.0f * 20.0f + sesiones);
    EXPECT_FLOAT_EQ(pesos[3], 6.0f * 20.0f + sesiones); // none available counts as one
    EXPECT_FLOAT_EQ(pesos[4], pesos[0] + 0.5f);
    EXPECT_FLOAT_EQ(pesos[5], pesos[0] + 0.5f);
    EXPECT_EQ(Orden(), (std::vector<int>{0, 4, 5, 1, 2, 3}));
}

TEST_F(Preparacion, EqualWeightsKeepTheirOrder)
{
    for (int i = 0; i < 7; ++i)
        Texto(i, "MAT", i % 2 ? "1A" : "1B", "ANA", "A1", "2", "11");
    ASSERT_EQ(Numerar(), 1);
    EXPECT_EQ(Orden(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(Preparacion, AParenthesisedConnectionListWeighsFiftyTimes)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "2", "11", "(11)", 5);
    ASSERT_EQ(Numerar(), 1);
    EXPECT_FLOAT_EQ(PesoSesiones(0), (2.0f * 5.0f * 2.0f + 2.0f / 5.0f) * 50.0f);
}

TEST_F(Preparacion, LongSessionsBecomePartsOfOneRing)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "3", "21");
    ASSERT_TRUE(Prepara());
    EXPECT_EQ(Pilas(), "0:0/2>1 0:1/2>0 0:0/1>2");
    EXPECT_EQ(Pila[0].GrupoPartes, Pila[1].GrupoPartes);
    EXPECT_NE(Pila[0].GrupoPartes, IdVacio);
    EXPECT_EQ(Pila[2].GrupoPartes, IdVacio);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(Pila[s].Inicio, -1);
        EXPECT_EQ(Pila[s].Duracion, 2);
        EXPECT_EQ(ColMatriz(s), s);
        EXPECT_EQ(Pila[s].NCon, IdVacio);
    }
}

TEST_F(Preparacion, AConnectionBlockIsOneRingAndItsSessionsAreNotRepeated)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "2", "2", "2", 5);
    Texto(1, "LEN", "1B", "LUIS", "A2", "2", "2", "2", 5);
    ASSERT_TRUE(Prepara());
    // Column 0 then column 1, rows in order; the first points to the last.
    EXPECT_EQ(Pilas(), "0:0/2>3 1:0/2>0 0:1/2>1 1:1/2>2");
    EXPECT_EQ(FilaMatriz(1), 1);
    EXPECT_EQ(ColMatriz(2), 1);
    EXPECT_EQ(Pila[3].NCon, 5);
}

TEST_F(Preparacion, AnEmptyCellOfABlockHoldsAPlaceholder)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "2", "2", "2", 6);
    Texto(1, "LEN", "1B", "LUIS", "A2", "1", "1", "1", 6);
    ASSERT_TRUE(Prepara());
    EXPECT_EQ(Pilas(), "0:0/2>3 1:0/1>0 0:1/2>1 _:0/1>2");
    EXPECT_EQ(Pila[3].NCon, 6);
    EXPECT_EQ(Pila[3].Inicio, -1);
}

TEST_F(Preparacion, AColumnWithoutEntriesIsPassedOver)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "2", "11", "1.1", 8);
    ASSERT_TRUE(Prepara());
    EXPECT_EQ(Pilas(), "0:0/1>0 0:0/1>1");
    EXPECT_EQ(ColMatriz(0), 0);
    EXPECT_EQ(ColMatriz(1), 2);
}

TEST_F(Preparacion, NoSessionLeavesAnEmptyStackAndEmptyGrids)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "", "");
    EventosDatos = 0; // the data checks refuse an entry without hours
    OcupGrup(G1A)[3] = 7;
    OcupAula(A1)[kCeldasCuadro + 5] = 7;
    HaySolucion = 0;
    ASSERT_TRUE(Prepara());
    EXPECT_EQ(UltimaSesion, -1);
    EXPECT_EQ(OcupGrup(G1A)[3], -1);
    EXPECT_EQ(OcupAula(A1)[kCeldasCuadro + 5], -1);
    EXPECT_EQ(HaySolucion, 1);
    // Apila takes the order of the Numerar just before, once.
    EXPECT_EQ(Apila(), 0);
}

TEST_F(Preparacion, AStackThatWouldOverflowIsNotWritten)
{
    // Two sessions of three hours: six records, where counting one per
    // session would see two.
    Texto(0, "MAT", "1A", "ANA", "A1", "6", "33");
    const std::int32_t capacidad = MaxSesiones;
    MaxSesiones = 5;
    UltimaSesion = 2;
    Pila[3].Asig = 1234;
    Pila[5].Asig = 4321;
    ASSERT_EQ(Numerar(), 1);
    {
        InteraccionGuionada ui;
        // What is over which limit, not a lack of memory.
        ui.EsperaCaja("Demasiadas sesiones: las asignaturas suman 6 sesiones y el máximo es 5.", plat::RespOk);
        EXPECT_EQ(Apila(), 0);
    }
    MaxSesiones = capacidad;
    EXPECT_EQ(UltimaSesion, 2);
    EXPECT_EQ(Pila[3].Asig, 1234);
    EXPECT_EQ(Pila[5].Asig, 4321);
    // Six fit in six.
    MaxSesiones = 6;
    ASSERT_EQ(Numerar(), 1);
    EXPECT_EQ(Apila(), 1);
    MaxSesiones = capacidad;
    EXPECT_EQ(UltimaSesion, 5);
}

TEST_F(Preparacion, TheTablesOfThePreparationAreKept)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "3", "111");
    Texto(1, "LEN", "1A", "ANA", "A1", "2", "2");
    ASSERT_TRUE(Prepara());
    EXPECT_TRUE(PreparacionVigente());
    EXPECT_EQ(CargaProfes[ANA], 10);
    EXPECT_EQ(CargaGrupos[G1A], 10);
    EXPECT_EQ(CargaAulas[A1], 10);
    // MAT weighs 1 over 6 half-slots, LEN 4 over 4: (6 + 16) div 10 + 1.
    EXPECT_EQ(FactorPonderacion[G1A], 3);
    EXPECT_EQ(SaturacionGrup, nullptr);
    EXPECT_EQ(OrdenDificultad, nullptr);
    // A new data set leaves them unprepared.
    BorraDatos();
    EXPECT_FALSE(PreparacionVigente());
}

} // namespace
