#include "platform/aleatorio.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {
struct ProgresoContado final : Progreso {
    int eventos = 0, cursorOn = 0, cursorOff = 0;
    void Estado(const QString &) override {}
    void Medidor(int) override {}
    void CursorEspera(bool a) override { (a ? cursorOn : cursorOff)++; }
    void AtiendeEventos() override { ++eventos; }
};
} // namespace

TEST(Interfaz, EventsRunAtMostOncePerIntervalHoweverOftenLoopsAsk)
{
    ProgresoContado p;
    FijaProgreso(&p);
    for (int i = 0; i < 100000; ++i)
        ProcesaMensajes();
    EXPECT_GE(p.eventos, 0);
    EXPECT_LE(p.eventos, 20);  // 100 000 calls take far less than 20 intervals
    {
        CursorOcupado a;
        CursorOcupado b;
        EXPECT_EQ(p.cursorOn, 1);
    }
    EXPECT_EQ(p.cursorOff, 1);
    FijaProgreso(nullptr);
}

TEST(Interfaz, ChosenFileMovesTheCurrentFolder)
{
    InteraccionGuionada ui;
    ui.EsperaAbrir("/tmp/otra/CENTRO.DAT").EsperaGuardar("");
    EXPECT_EQ(EligeArchivoAbrir({}), "/tmp/otra/CENTRO.DAT");
    EXPECT_EQ(DirActual(), "/tmp/otra");
    EXPECT_EQ(EligeArchivoGuardar({}), "");
    EXPECT_EQ(DirActual(), "/tmp/otra");  // a cancelled dialog moves nothing
}

TEST(Aleatorio, ASeedGivesTheSameSequenceEverywhere)
{
    // Fixed values: a change here changes every generated timetable.
    GeneradorAleatorio g(42);
    for (std::uint32_t e : {3184996902u, 686809907u, 1196582743u})
        EXPECT_EQ(g.Siguiente(), e);
    GeneradorAleatorio k(7);
    int cuenta[5] = {};
    for (int i = 0; i < 5000; ++i) {
        const int n = k.Entero(5);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        ++cuenta[n];
    }
    for (int c : cuenta)
        EXPECT_GT(c, 800);
    EXPECT_EQ(k.Entero(0), 0);
}
