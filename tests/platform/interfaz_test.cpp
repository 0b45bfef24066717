#include "platform/aleatorio.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <memory>

using namespace plat;

namespace {
struct ProgresoContado final : Progreso
{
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
    EXPECT_LE(p.eventos, 20); // 100 000 calls take far less than 20 intervals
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
    EXPECT_EQ(DirActual(), "/tmp/otra"); // a cancelled dialog moves nothing
}

// Witnesses stand beside whoever answers: made and freed in any order (a
// grid's, a press handler's), each counts the boxes and dialogs shown in
// its life, and every answer comes from the interaction installed, before,
// while and after they live.
TEST(Interfaz, WitnessesCountWhatShowsAndEndInAnyOrder)
{
    InteraccionGuionada ui;
    ui.EsperaCaja("uno", RespNo).EsperaGuardar("/tmp/a.txt").EsperaCaja("tres", RespSi).EsperaAbrir("");
    auto primero = std::make_unique<TestigoDialogos>();
    EXPECT_EQ(Ui().Caja("uno", "Atención", Icono::Pregunta, Botones::SiNo), RespNo);
    auto segundo = std::make_unique<TestigoDialogos>();
    EXPECT_EQ(Ui().GuardaArchivo({}), "/tmp/a.txt");
    EXPECT_EQ(primero->Vistos(), 2);
    EXPECT_EQ(segundo->Vistos(), 1);
    primero.reset(); // the older first
    EXPECT_EQ(Ui().Caja("tres", "Atención", Icono::Pregunta, Botones::SiNo), RespSi);
    EXPECT_EQ(segundo->Vistos(), 2);
    segundo.reset();
    EXPECT_EQ(Ui().AbreArchivo({}), "");
    EXPECT_FALSE(ui.Pendientes());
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
