// Sessions found from their typed description.
#include "engine/edicion.h"
#include "engine/sesionescrita.h"
#include "escenario.h"
#include "support/interaccion_guionada.h"

#include <cstring>

namespace {

class Escrita : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        SesionEscrita = SesionEscritaRec{};
        SesionMovida = -1;
        Entrada(0, MAT, G1A, ANA, A1);
        Entrada(1, MAT, G1B, LUIS, A2);
        // 0 and 1 (placed) of 1A, a two-hour session of 1A at 2 and 3, 1B at 4.
        Ses(0, 0);
        Ses(1, 0);
        for (int p = 0; p < 2; ++p) {
            SesionRec &x = Ses(2 + p, 0);
            x.Parte = std::int16_t(p);
            x.NPartes = 2;
        }
        Anillo({2, 3});
        Ses(4, 1);
        Pon(0, 0, 0);
        Pon(1, 1, 0);
    }
    static void Escribe(const char *asig, const char *grup = "", const char *prof = "",
                        const char *sesion = "")
    {
        SesionEscrita.Asig = QString::fromUtf8(asig);
        SesionEscrita.Grup = QString::fromUtf8(grup);
        SesionEscrita.Prof = QString::fromUtf8(prof);
        SesionEscrita.Sesion = QString::fromUtf8(sesion);
    }
};

TEST_F(Escrita, FromTheStartAnUnplacedSessionComesFirst)
{
    Escribe("MAT", "1A");
    EXPECT_EQ(BuscaSesionEscrita(0), 2);
    EXPECT_EQ(SesionMovida, 2);
    EXPECT_EQ(SesionEscrita.DiaHora, QStringLiteral("Sin colocar"));
    // From 1 on, placed or not.
    EXPECT_EQ(BuscaSesionEscrita(1), 1);
    EXPECT_EQ(SesionEscrita.DiaHora, QStringLiteral("Día: 2, Hora: 1.0"));
    // Two hours: the first part of the two-hour session; its second part is
    // not tested on length, the one-hour sessions are.
    Escribe("MAT", "1A", "", "2");
    EXPECT_EQ(BuscaSesionEscrita(0), 2);
    EXPECT_EQ(BuscaSesionEscrita(3), 3);
    Escribe("MAT", "", "LUIS");
    EXPECT_EQ(BuscaSesionEscrita(0), 4);
}

TEST_F(Escrita, UnknownNamesStopTheSearchWithAMessage)
{
    InteraccionGuionada ui;
    ui.EsperaCaja("Grupo desconocido.", plat::RespOk);
    ui.EsperaCaja("Se debe escribir un nombre de asignatura.", plat::RespOk);
    ui.EsperaCaja("Profesor desconocido.", plat::RespOk);
    ui.EsperaCaja("Esta sesión no existe en los datos", plat::RespOk);
    Escribe("MAT", "9Z");
    EXPECT_EQ(BuscaSesionEscrita(0), -1);
    Escribe("");
    EXPECT_EQ(BuscaSesionEscrita(0), -1);
    Escribe("MAT", "", "PEPE");
    EXPECT_EQ(BuscaSesionEscrita(0), -1);
    Escribe("MAT", "1A", "LUIS");
    EXPECT_EQ(BuscaSesionEscrita(0), -1);
    EXPECT_EQ(SesionEscrita.DiaHora, QStringLiteral("Sesión desconocida"));
    EXPECT_EQ(SesionMovida, -1);
}

TEST_F(Escrita, ATeacherOfThePoolFindsItsSessions)
{
    Entrada(2, ING, G1B, IdVarios, A1);
    SesionRec &s = Ses(5, 2);
    s.FilaAsigProf = 0;
    ListaAsigProf[0].ID = 0;
    ListaAsigProf[0].IdPR[0] = LUIS;
    ListaAsigProf[0].IdPR[1] = EVA;
    NAsigProf = 1;
    Escribe("ING", "", "EVA");
    EXPECT_EQ(BuscaSesionEscrita(0), 5);
    s.ProfElegido = ANA;
    Escribe("ING", "", "ANA");
    EXPECT_EQ(BuscaSesionEscrita(0), 5);
}

// A gym session of two halls in its second: its own description (the room
// it took) finds it, as a room of either field does; a room of neither
// does not.
TEST_F(Escrita, ASessionOfSeveralRoomsIsFoundByTheRoomItTook)
{
    AsigRec &e = Entrada(2, EF, G1B, EVA, IdVarios);
    std::strcpy(e.AULA[0], "A1");
    std::strcpy(e.AULA[1], "LAB");
    Ses(5, 2).AulaElegida = LAB;
    Pon(5, 3, 0);
    for (const char *aula : {"LAB", "A1"}) {
        Escribe("EF", "1B", "EVA");
        SesionEscrita.Aula = QString::fromUtf8(aula);
        EXPECT_EQ(BuscaSesionEscrita(5), 5) << aula;
    }
    EXPECT_EQ(Pila[5].AulaElegida, LAB) << "a placed session keeps its room";
    InteraccionGuionada ui;
    ui.EsperaCaja("Esta sesión no existe en los datos", plat::RespOk);
    SesionEscrita.Aula = QStringLiteral("A2");
    EXPECT_EQ(BuscaSesionEscrita(5), -1);
}

TEST_F(Escrita, TheNextAlikeSession)
{
    EXPECT_EQ(SiguienteSesionIgual(0), 1);
    EXPECT_EQ(SiguienteSesionIgual(2), 0);
    EXPECT_EQ(SiguienteSesionIgual(4), 4); // the only one of its kind
    EXPECT_EQ(SesionMovida, 4);
    EXPECT_EQ(SiguienteSesionIgual(-3), -3);
}

} // namespace
