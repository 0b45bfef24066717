#include "engine/regenera.h"

#include "bench/regenera_pares.h"
#include "coherencia.h"
#include "core/archivo_datos.h"
#include "engine/edicion.h"
#include "escenario.h"
#include "support/interaccion_guionada.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

class Regeneracion : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        VersionDatos = 'O';
        ReorganizarAutomat = 0;
    }

    static void Prepara()
    {
        ASSERT_EQ(Numerar(), 1);
        ASSERT_EQ(Apila(), 1);
    }

    // The stack indices of the sessions of entry e.
    static std::vector<int> De(int e)
    {
        std::vector<int> v;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Asig == e) v.push_back(s);
        return v;
    }

    // The placement as (entry, part, start, flags, chosen room), in order.
    using Fila = std::tuple<int, int, int, int, int>;
    static std::vector<Fila> Colocacion()
    {
        std::vector<Fila> v;
        for (int s = 0; s <= UltimaSesion; ++s) {
            const SesionRec &x = Pila[s];
            if (x.Asig == IdVacio) continue;
            v.emplace_back(x.Asig, x.Parte, x.Inicio, x.Flags, x.AulaElegida);
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    static int SinColocar()
    {
        int n = 0;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Asig != IdVacio && Pila[s].Inicio < 0) ++n;
        return n;
    }

    static void AnilloEn(int s, int dia, int mitad) { ASSERT_EQ(PonSesion(s, Celda(dia, mitad)), 1) << s; }
};

TEST_F(Regeneracion, TheComparisonOfANewSessionWithAnOldOne)
{
    SesionRec base;
    VaciaSesion(base);
    base.Asig = 3;
    base.NomAsg = 1;
    base.Grup = 2;
    base.Prof = 4;
    base.Aula = 5;
    base.Duracion = 2;
    base.Inicio = -1;
    struct Caso
    {
        const char *que;
        void (*cambia)(SesionRec &nueva, SesionRec &vieja);
        int mascara, suelto;
    };
    const Caso casos[] = {
        {"all four agree", [](SesionRec &, SesionRec &) {}, 15, 15},
        {"the room changed", [](SesionRec &n, SesionRec &) { n.Aula = 6; }, 7, 7},
        {"the teacher changed", [](SesionRec &n, SesionRec &) { n.Prof = 7; }, 11, 11},
        {"nothing agrees", [](SesionRec &n, SesionRec &) { n.NomAsg = n.Grup = n.Prof = n.Aula = 9; }, 0, 0},
        {"carried over already", [](SesionRec &, SesionRec &v) { v.MarcaRegenera = 1; }, 0, 0},
        {"two placeholders", [](SesionRec &n, SesionRec &v) { n.Asig = v.Asig = IdVacio; }, 15, 1},
        {"another connection", [](SesionRec &n, SesionRec &) { n.NCon = 4; }, 0, 0},
        {"another flexible connection", [](SesionRec &n, SesionRec &) { n.NConFlex = 4; }, 0, 0},
        {"the new one placed", [](SesionRec &n, SesionRec &) { n.Inicio = 0; }, 0, 0},
        {"another part", [](SesionRec &n, SesionRec &) { n.Parte = 1; }, 0, 15},
        {"another length", [](SesionRec &n, SesionRec &) { n.Duracion = 4; }, 0, 15},
    };
    for (const Caso &c : casos) {
        SesionRec nueva = base, vieja = base;
        c.cambia(nueva, vieja);
        EXPECT_EQ(ComparaRegen(nueva, vieja), c.mascara) << c.que;
        EXPECT_EQ(ComparaRegenSuelto(nueva, vieja), c.suelto) << c.que;
    }
}

TEST_F(Regeneracion, UnchangedDataKeepEveryRingWithItsStartFlagsAndRoom)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "3", "111");
    Texto(1, "LEN", "1B", "LUIS", "A2", "2", "2"); // one session in two parts
    std::strcpy(Texto(2, "FIS", "1A", "EVA", "A1", "1", "1").AULA[1], "A2");
    Texto(3, "ING", "1A", "ANA", "A1", "1", "1", "1", 5);
    Texto(4, "EF", "1B", "LUIS", "A2", "1", "1", "1", 5);
    ASSERT_NO_FATAL_FAILURE(Prepara());
    const std::vector<int> mat = De(0), len = De(1), fis = De(2), ing = De(3);
    AnilloEn(mat[0], 0, 0);
    AnilloEn(mat[1], 1, 2);
    AnilloEn(mat[2], 2, 4);
    AnilloEn(len[0], 0, 0);
    ASSERT_EQ(Pila[fis[0]].Aula, IdVarios);
    Pila[fis[0]].AulaElegida = A2;
    AnilloEn(fis[0], 3, 6);
    AnilloEn(ing[0], 4, 8);
    Pila[mat[1]].Flags = kFijada;
    Pila[fis[0]].Flags = kMarcada;
    const auto antes = Colocacion();
    VersionDatos = 'J';

    InteraccionGuionada ui; // no message: nothing was lost
    ASSERT_EQ(Regenera(), 1);
    EXPECT_EQ(Colocacion(), antes);
    EXPECT_EQ(SinColocar(), 0);
    EXPECT_EQ(Incoherencias(), "");
    EXPECT_EQ(OcupAula(A2)[Celda(3, 6)], De(2)[0]);
    EXPECT_EQ(Regenerado, 1);
    EXPECT_EQ(VersionDatos, 'K');
    EXPECT_EQ(SesionMovida, -1);
    EXPECT_EQ(SolucionDesdeCero, 1);
}

// Asked to keep a stack in step with the data (as a solution window does),
// the rebuilding leaves it as it stood, record for record, carried-over marks
// and all, also when alike sessions hold their starts in another order than
// the stack deals them (of an entry, the first unplaced and the later ones
// placed; of a connection of two alike blocks, the later block placed), and
// when a session taken off by hand keeps what it held; data that changed
// are rebuilt all the same.
TEST_F(Regeneracion, AskedToKeepItAStackInStepStaysAsItStood)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "3", "111");
    Texto(1, "LEN", "1B", "LUIS", "A2", "2", "2");
    Texto(2, "FIS", "1A", "EVA", "LAB", "2", "11", "11", 5);
    Texto(3, "ING", "1B", "LUIS", "A1", "2", "11", "11", 5);
    Texto(4, "EF", "1B", "EVA", "A2", "1", "1");
    ASSERT_NO_FATAL_FAILURE(Prepara());
    AnilloEn(De(0)[1], 0, 0);
    AnilloEn(De(0)[2], 1, 2);
    AnilloEn(De(1)[0], 2, 4);
    ASSERT_EQ(De(2).size(), 2u);
    AnilloEn(De(2)[1], 3, 0);
    Pila[De(4)[0]].ProfReasig = ANA;
    AnilloEn(De(4)[0], 4, 0);
    QuitaAnillo(De(4)[0]);
    ASSERT_EQ(Pila[De(4)[0]].ProfReasig, ANA);
    // What an earlier rebuilding left.
    for (int s = 0; s <= UltimaSesion; ++s)
        Pila[s].MarcaRegenera = s % 2;
    const std::vector<SesionRec> antes(Pila, Pila + UltimaSesion + 1);
    Regenerado = 0;

    InteraccionGuionada ui;
    ASSERT_EQ(Regenera(true), 1);
    ASSERT_EQ(UltimaSesion + 1, int(antes.size()));
    EXPECT_EQ(std::memcmp(Pila, antes.data(), antes.size() * sizeof(SesionRec)), 0);
    EXPECT_EQ(Regenerado, 1);
    EXPECT_EQ(Incoherencias(), "");

    std::strcpy(ListaAsig[0].AULA[0], "A2");
    ASSERT_EQ(Regenera(true), 1);
    int colocadas = 0;
    for (int s : De(0)) {
        EXPECT_EQ(Pila[s].Aula, A2);
        colocadas += Pila[s].Inicio >= 0;
    }
    EXPECT_EQ(colocadas, 2);
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(Regeneracion, AChangedRoomIsCarriedOverByTheSecondPass)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "2", "11");
    ASSERT_NO_FATAL_FAILURE(Prepara());
    AnilloEn(De(0)[0], 0, 2);
    AnilloEn(De(0)[1], 2, 4);
    std::strcpy(ListaAsig[0].AULA[0], "A2");

    InteraccionGuionada ui;
    ASSERT_EQ(Regenera(), 1);
    const std::vector<int> mat = De(0);
    ASSERT_EQ(mat.size(), 2u);
    EXPECT_EQ(Pila[mat[0]].Aula, A2);
    std::vector<int> inicios = {Pila[mat[0]].Inicio, Pila[mat[1]].Inicio};
    std::sort(inicios.begin(), inicios.end());
    EXPECT_EQ(inicios, (std::vector<int>{Celda(0, 2), Celda(2, 4)}));
    EXPECT_EQ(OcupAula(A1)[Celda(0, 2)], -1);
    EXPECT_NE(OcupAula(A2)[Celda(0, 2)], -1);
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(Regeneracion, TheSecondPassGivesASlotToTheSessionThatAgreesBest)
{
    // Two entries of one group change, one its teacher, the other its room.
    Texto(0, "MAT", "1A", "ANA", "A1", "1", "1");
    Texto(1, "LEN", "1A", "LUIS", "A2", "1", "1");
    ASSERT_NO_FATAL_FAILURE(Prepara());
    ASSERT_LT(De(0)[0], De(1)[0]);
    AnilloEn(De(0)[0], 0, 4);
    AnilloEn(De(1)[0], 1, 6);
    std::strcpy(ListaAsig[0].PROF, "EVA");
    std::strcpy(ListaAsig[1].AULA[0], "LAB");
    // MAT may now go only on Monday: it weighs more and comes after LEN.
    std::memset(ListaAsig[0].CUAD, 'x', kCeldasCuadro);
    std::memset(ListaAsig[0].CUAD, '.', 12);

    InteraccionGuionada ui;
    ASSERT_EQ(Regenera(), 1);
    // The old MAT shares only its group with the new LEN, which comes first
    // in the stack; it shares its subject, group and room with the new MAT.
    ASSERT_LT(De(1)[0], De(0)[0]);
    EXPECT_EQ(Pila[De(0)[0]].Inicio, Celda(0, 4));
    EXPECT_EQ(Pila[De(1)[0]].Inicio, Celda(1, 6));
    EXPECT_EQ(OcupProf(EVA)[Celda(0, 4)], De(0)[0]);
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(Regeneracion, ASessionWhosePartsChangedIsLostAndTheUserIsTold)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "3", "111");
    ASSERT_NO_FATAL_FAILURE(Prepara());
    for (int k = 0; k < 3; ++k)
        AnilloEn(De(0)[std::size_t(k)], k, 0);
    // Two of the three hours become one session of two hours.
    std::strcpy(ListaAsig[0].SESI, "21");
    ReorganizarAutomat = 1;

    InteraccionGuionada ui;
    ui.EsperaCaja("Se han quitado algunas sesiones", plat::RespOk);
    ASSERT_EQ(Regenera(), 1);
    ASSERT_EQ(ui.Vistas().size(), 1u);
    EXPECT_TRUE(ui.Vistas()[0].texto.contains(QStringLiteral("reorganización automática")));
    EXPECT_EQ(ui.Vistas()[0].icono, plat::Icono::Exclamacion);
    // The one-hour session found its partner; the two parts did not.
    int colocadas = 0;
    for (int s : De(0))
        if (Pila[s].Inicio >= 0) {
            ++colocadas;
            EXPECT_EQ(Pila[s].NPartes, 1);
        }
    EXPECT_EQ(colocadas, 1);
    EXPECT_EQ(Incoherencias(), "");
}

// No ring of the new stack matches the old ring of three whole; the ring
// of two that shares its members takes its hour, and so does the line that
// left, free there.
TEST_F(Regeneracion, AnOldRingOfThreeGivesItsHourToTheRingsThatShareItsMembers)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "1", "1", "1", 5);
    Texto(1, "LEN", "1B", "LUIS", "A2", "1", "1", "1", 5);
    Recurso(ListaGrup, NGrup, 2, "1C");
    Texto(2, "FIS", "1C", "EVA", "LAB", "1", "1", "1", 5);
    ASSERT_NO_FATAL_FAILURE(Prepara());
    AnilloEn(De(0)[0], 1, 2);
    ASSERT_EQ(Pila[De(2)[0]].Inicio, Celda(1, 2));
    // FIS leaves the connection.
    ListaAsig[2].NCON = IdVacio;
    ListaAsig[2].SESICON[0] = 0;

    InteraccionGuionada ui; // no box
    ASSERT_EQ(Regenera(), 1);
    EXPECT_EQ(SinColocar(), 0);
    for (int e : {0, 1, 2})
        EXPECT_EQ(Pila[De(e)[0]].Inicio, Celda(1, 2)) << "entry " << e;
    EXPECT_EQ(Pila[De(2)[0]].SigConectada, De(2)[0]) << "a ring of its own";
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(Regeneracion, OfTwoRingsInOneGroupAtOneStartTheLaterLeaves)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "1", "1");
    Texto(1, "LEN", "1A", "LUIS", "A2", "1", "1");
    ASSERT_NO_FATAL_FAILURE(Prepara());
    const int mat = De(0)[0], len = De(1)[0];
    AnilloEn(mat, 0, 0);
    AnilloEn(len, 0, 2);
    // A stored solution that books the group twice.
    Pila[len].Inicio = Pila[mat].Inicio;

    InteraccionGuionada ui;
    ui.EsperaCaja("Se han quitado", plat::RespOk);
    ASSERT_EQ(Regenera(), 1);
    const int primera = std::min(De(0)[0], De(1)[0]), segunda = std::max(De(0)[0], De(1)[0]);
    EXPECT_EQ(Pila[primera].Inicio, Celda(0, 0));
    EXPECT_EQ(Pila[segunda].Inicio, -1);
    // The group's cell still holds the ring that stayed.
    EXPECT_EQ(OcupGrup(G1A)[Celda(0, 0)], primera);
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(Regeneracion, OfTwoRingsInConflictTheConnectedOneStays)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "1", "1");
    Texto(1, "LEN", "1A", "LUIS", "A2", "1", "1", "1", 5);
    ASSERT_NO_FATAL_FAILURE(Prepara());
    const int mat = De(0)[0], len = De(1)[0];
    AnilloEn(mat, 0, 0);
    AnilloEn(len, 0, 2);
    Pila[mat].Inicio = Pila[len].Inicio;

    InteraccionGuionada ui;
    ui.EsperaCaja("Se han quitado", plat::RespOk);
    ASSERT_EQ(Regenera(), 1);
    // Whichever comes first in the stack, the connected ring keeps its slot.
    EXPECT_EQ(Pila[De(1)[0]].Inicio, Celda(0, 2));
    EXPECT_EQ(Pila[De(0)[0]].Inicio, -1);
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(Regeneracion, OfTwoSessionsOfOneEntryAtOneStartTheLaterLeaves)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "2", "11");
    ASSERT_NO_FATAL_FAILURE(Prepara());
    const std::vector<int> mat = De(0);
    AnilloEn(mat[0], 0, 0);
    AnilloEn(mat[1], 1, 0);
    Pila[mat[1]].Inicio = Pila[mat[0]].Inicio;

    InteraccionGuionada ui;
    ui.EsperaCaja("Se han quitado", plat::RespOk);
    ASSERT_EQ(Regenera(), 1);
    EXPECT_EQ(Pila[De(0)[0]].Inicio, Celda(0, 0));
    EXPECT_EQ(Pila[De(0)[1]].Inicio, -1);
    EXPECT_EQ(Incoherencias(), "");
}

// The conflicts between rings walked as the walk of every pair walks them,
// on stacks laid by hand. At its first conflict, x's ring moves past the
// member that met: ring 0-1 meets ring 2-3 at both its members (0 with 3,
// 1 with 2); the walk from 0 meets 3 first and moves past the whole ring,
// so ring 4, later in the stack and over-filling room A1 with member 0, is
// never compared with it (the room is no group or teacher either, which the
// second sweep would compare). Two members of one ring from one entry at
// one start: the ring leaves.
TEST_F(Regeneracion, TheThirdStageWalksTheRingsAsEveryPairIsWalked)
{
    Entrada(0, MAT, G1A, ANA, A1);
    Entrada(1, LEN, G1A, LUIS, A2);
    Entrada(2, FIS, G1B, LUIS, LAB);
    Entrada(3, ING, G1B, ANA, A2);
    Entrada(4, EF, G1B, EVA, A1);
    std::memset(ListaAula[A1].CUAD, '.', kCeldasCuadro);
    struct Caso
    {
        const char *que;
        void (*pila)();
        std::vector<int> colocadas;
    };
    const Caso casos[] = {
        {"past the ring at its first conflict",
         [] {
             for (int s = 0; s < 5; ++s)
                 Ses(s, s).Inicio = s == 1 || s == 2 ? Celda(1, 0) : Celda(0, 0);
             Anillo({0, 1});
             Anillo({2, 3});
         },
         {0, 1, 4}},
        {"one entry twice at one start in a ring",
         [] {
             Ses(0, 0).Inicio = Celda(0, 0);
             Ses(1, 0).Inicio = Celda(0, 0);
             Anillo({0, 1});
             Ses(2, 2).Inicio = Celda(2, 0);
         },
         {2}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        UltimaSesion = -1;
        c.pila();
        regenera_pares::TerceraEtapa();
        const std::vector<SesionRec> pares(Pila, Pila + UltimaSesion + 1);
        UltimaSesion = -1;
        c.pila();
        QuitaConflictosRegen();
        std::vector<int> colocadas;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Inicio >= 0) colocadas.push_back(s);
        EXPECT_EQ(colocadas, c.colocadas);
        EXPECT_EQ(std::memcmp(Pila, pares.data(), pares.size() * sizeof(SesionRec)), 0);
    }
}

TEST_F(Regeneracion, APoolSessionWithoutItsTeacherLeaves)
{
    Texto(0, "MAT", "1A", "*", "A1", "1", "1");
    Texto(1, "LEN", "1B", "LUIS", "A2", "1", "1");
    Equipo(G1A, MAT, "ANA");
    ASSERT_NO_FATAL_FAILURE(Prepara());
    const int mat = De(0)[0];
    ASSERT_EQ(Pila[mat].Prof, IdVarios);
    AnilloEn(mat, 0, 0);
    AnilloEn(De(1)[0], 0, 0);
    ASSERT_EQ(Pila[mat].ProfElegido, IdVacio);

    InteraccionGuionada ui;
    ui.EsperaCaja("Se han quitado", plat::RespOk);
    ASSERT_EQ(Regenera(), 1);
    EXPECT_EQ(Pila[De(0)[0]].Inicio, -1);
    EXPECT_EQ(Pila[De(1)[0]].Inicio, 0);
}

TEST_F(Regeneracion, AnEmptyPreviousStackNeverTells)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "2", "11");
    UltimaSesion = 0;
    InteraccionGuionada ui;
    ASSERT_EQ(Regenera(), 1);
    EXPECT_EQ(SinColocar(), 2);
}

// The emptied stack of a data set never laid out (its one record), asked to
// be kept: kept while the data are as read or saved, rebuilt with every
// session unplaced once they changed, as it is when not asked.
TEST_F(Regeneracion, AnEmptyStackIsKeptWhileTheDataAreAsSaved)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "2", "11");
    const struct
    {
        bool conserva;
        std::uint8_t modificados;
        bool vacia;
    } casos[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message()
                     << "conserva " << c.conserva << ", modificados " << int(c.modificados));
        BorraSolucion(1);
        DatosModificados = c.modificados;
        Regenerado = 0;
        InteraccionGuionada ui;
        ASSERT_EQ(Regenera(c.conserva), 1);
        EXPECT_EQ(Regenerado, 1);
        EXPECT_EQ(UltimaSesion == 0 && Pila[0].Asig == IdVacio, c.vacia);
        EXPECT_EQ(SinColocar(), c.vacia ? 0 : 2);
    }
    DatosModificados = 0;
}

TEST_F(Regeneracion, ALongSessionOfOldDataFeedsBothParts)
{
    // Data older than version E kept a session of two hours as one record.
    Texto(0, "MAT", "1A", "ANA", "A1", "2", "2");
    ASSERT_NO_FATAL_FAILURE(Prepara());
    ASSERT_EQ(UltimaSesion, 1);
    SesionRec &vieja = Pila[0];
    VaciaSesion(vieja);
    vieja.Asig = 0;
    vieja.NomAsg = MAT;
    vieja.Grup = G1A;
    vieja.Prof = ANA;
    vieja.Aula = A1;
    vieja.Duracion = 4;
    vieja.Inicio = Celda(2, 4);
    vieja.SigConectada = 0;
    vieja.Flags = kFijada;
    UltimaSesion = 0;
    VersionDatos = 'D';

    InteraccionGuionada ui;
    ASSERT_EQ(Regenera(), 1);
    const std::vector<int> partes = De(0);
    ASSERT_EQ(partes.size(), 2u);
    EXPECT_EQ(Pila[partes[0]].Inicio, Celda(2, 4));
    EXPECT_EQ(Pila[partes[1]].Inicio, Celda(2, 6));
    EXPECT_EQ(Pila[partes[1]].Flags, kFijada);
    EXPECT_EQ(Incoherencias(), "");
    EXPECT_EQ(VersionDatos, 'K');
}

TEST_F(Regeneracion, AStartPastTheWeekLeavesTheSessionUnplacedAndUnfixed)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "2", "11");
    ASSERT_NO_FATAL_FAILURE(Prepara());
    AnilloEn(De(0)[0], 4, 6);
    AnilloEn(De(0)[1], 0, 0);
    Pila[De(0)[0]].Flags = kFijada | kMarcada;
    NDias = 4; // Friday is no longer a day of the week

    InteraccionGuionada ui;
    ui.EsperaCaja("Se han quitado", plat::RespOk);
    ASSERT_EQ(Regenera(), 1);
    int fuera = 0;
    for (int s : De(0))
        if (Pila[s].Inicio < 0) {
            ++fuera;
            EXPECT_EQ(Pila[s].Flags, 0);
        }
    EXPECT_EQ(fuera, 1);
}

TEST_F(Regeneracion, MembersInAnotherOrderKeepTheirOwnRecords)
{
    Texto(0, "MAT", "1A", "ANA", "A1", "1", "1", "1", 5);
    Texto(1, "LEN", "1B", "LUIS", "A2", "1", "1", "1", 5);
    ASSERT_NO_FATAL_FAILURE(Prepara());
    const int a = De(0)[0], b = De(1)[0];
    ASSERT_EQ(std::abs(a - b), 1);
    AnilloEn(a, 1, 4);
    Pila[a].AulaGuardada = A1;
    Pila[b].AulaGuardada = LAB;
    Pila[a].ProfReasig = EVA;
    // The stored ring lists its members the other way round.
    std::swap(Pila[a], Pila[b]);
    std::swap(Pila[a].SigConectada, Pila[b].SigConectada);

    InteraccionGuionada ui;
    ASSERT_EQ(Regenera(), 1);
    const SesionRec &mat = Pila[De(0)[0]], &len = Pila[De(1)[0]];
    EXPECT_EQ(mat.AulaGuardada, A1);
    EXPECT_EQ(mat.ProfReasig, EVA);
    EXPECT_EQ(len.AulaGuardada, LAB);
    EXPECT_EQ(len.ProfReasig, IdVacio);
    EXPECT_EQ(mat.Inicio, Celda(1, 4));
    EXPECT_EQ(OcupProf(EVA)[Celda(1, 4)], De(0)[0]);
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(Regeneracion, AConnectionRingOfManyMembersStaysWhole)
{
    // A connection of 90 groups, each with one session of three hours: one
    // block of three columns, a ring of 270 members.
    const int n = 90, miembros = 3 * n;
    for (int i = 0; i < n; ++i) {
        const std::string g = "G" + std::to_string(i), p = "P" + std::to_string(i);
        Recurso(ListaGrup, NGrup, 2 + i, g.c_str());
        Recurso(ListaProf, NProf, 3 + i, p.c_str()).MAXHDIA = 6;
        Texto(i, "MAT", g.c_str(), p.c_str(), "", "3", "3", "3", 7);
    }
    ASSERT_NO_FATAL_FAILURE(Prepara());
    ASSERT_EQ(UltimaSesion, miembros - 1);
    AnilloEn(0, 3, 0);
    auto comprueba = [&]() {
        for (int s = 0; s < miembros; ++s) {
            ASSERT_EQ(Pila[s].Inicio, Celda(3, 2 * Pila[s].Parte)) << s;
            ASSERT_EQ(Pila[s].SigConectada, s == 0 ? miembros - 1 : s - 1) << s;
        }
    };
    comprueba();

    InteraccionGuionada ui;
    ASSERT_EQ(Regenera(), 1);
    comprueba();
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(Regeneracion, AnOldLinkPastTheStoredStackIsARingOfOne)
{
    // Eleven entries of five sessions: a stack of 55.
    for (int i = 0; i < 11; ++i) {
        const std::string g = "G" + std::to_string(i), p = "P" + std::to_string(i);
        Recurso(ListaGrup, NGrup, 2 + i, g.c_str());
        Recurso(ListaProf, NProf, 3 + i, p.c_str()).MAXHDIA = 6;
        Texto(i, "MAT", g.c_str(), p.c_str(), "A1", "5", "11111");
        std::strcpy(ListaAsig[i].AULA[0], "");
    }
    ASSERT_NO_FATAL_FAILURE(Prepara());
    ASSERT_EQ(UltimaSesion, 54);
    AnilloEn(54, 1, 0);
    // Its link points 50 records past the end of the stored stack.
    Pila[54].SigConectada = 104;

    InteraccionGuionada ui;
    ASSERT_EQ(Regenera(), 1);
    const int e = Pila[54].Asig;
    int colocadas = 0;
    for (int s : De(e))
        if (Pila[s].Inicio == Celda(1, 0)) ++colocadas;
    EXPECT_EQ(colocadas, 1);
}

// Panel 0 and the meter, as the main window would show them.
class ProgresoVisto : public plat::Progreso
{
public:
    ProgresoVisto() { plat::FijaProgreso(this); }
    ~ProgresoVisto() override { plat::FijaProgreso(nullptr); }
    std::vector<QString> estados;
    std::vector<int> medidas;
    void Estado(const QString &t) override { estados.push_back(t); }
    void Medidor(int p) override { medidas.push_back(p); }
    void CursorEspera(bool) override {}
    void AtiendeEventos() override {}
};

TEST_F(Regeneracion, TheStagesAndTheMeterShowEvenPercentages)
{
    for (int i = 0; i < 6; ++i)
        Texto(i, i % 2 ? "LEN" : "MAT", i % 2 ? "1B" : "1A",
              i < 2   ? "ANA"
              : i < 4 ? "LUIS"
                      : "EVA",
              "", "3", "111");
    ASSERT_NO_FATAL_FAILURE(Prepara());
    for (int s = 0; s <= UltimaSesion; s += 2)
        PonSesion(s, s);
    ProgresoVisto visto;
    InteraccionGuionada ui;
    ui.PermiteOtras(true);
    ASSERT_EQ(Regenera(), 1);
    for (int p : visto.medidas)
        EXPECT_EQ(p % 2, 0) << p;
    EXPECT_NE(std::find(visto.medidas.begin(), visto.medidas.end(), 100), visto.medidas.end());
    std::vector<QString> etapas;
    for (const QString &e : visto.estados)
        if (e.endsWith(QStringLiteral("/4"))) etapas.push_back(e.right(4));
    EXPECT_EQ(etapas, (std::vector<QString>{QStringLiteral(" 1/4"), QStringLiteral(" 2/4"),
                                            QStringLiteral(" 3/4"), QStringLiteral(" 4/4")}));
    EXPECT_EQ(visto.estados.back(), QString());
}

} // namespace
