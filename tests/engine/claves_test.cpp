/*
 * Tests how AsignaClav prepares the timetable entries in ListaAsig when ClavesPendientes is set.
 * It turns each entry's subject, group, teacher and room text into list indices, parses the
 * session lists into the ListaAuxAsig companions, and builds the matrices of ordinary and flexible
 * connections, whose cells are read through RegCeldaConex. The fixture gives fixed resource lists.
 * Entrada and Conectada write entries, and Fila and Bloques print a connection's cells as short
 * strings so whole matrices can be compared at once. The last tests check ChoqueConexion,
 * Permutacion and Factorial directly.
 */
#include "engine/claves.h"
#include "engine/permutacion.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Subject names MAT, LEN, ING, FIS; groups 1A, 1B; teachers ANA, LUIS, EVA;
// rooms A1, A2, LAB.
class Claves : public ModeloVacio
{
protected:
    // Resources get indices in the order written: MAT 0, LEN 1, ING 2, FIS 3; 1A 0, 1B 1; ANA 0,
    // LUIS 1, EVA 2; A1 0, A2 1, LAB 2. The flags start cleared so each test sees only what its
    // own call sets. ConexReconstruida at IdVacio asks for no connection to be rebuilt.
    void SetUp() override
    {
        ModeloVacio::SetUp();
        const char *nombres[] = {"MAT", "LEN", "ING", "FIS"};
        for (int i = 0; i < 4; ++i) {
            ListaNomAsg[i].ID = i;
            std::strcpy(ListaNomAsg[i].ABREV, nombres[i]);
        }
        NNomAsg = 4;
        Recurso(ListaGrup, NGrup, 0, "1A");
        Recurso(ListaGrup, NGrup, 1, "1B");
        Recurso(ListaProf, NProf, 0, "ANA");
        Recurso(ListaProf, NProf, 1, "LUIS");
        Recurso(ListaProf, NProf, 2, "EVA");
        Recurso(ListaAula, NAula, 0, "A1");
        Recurso(ListaAula, NAula, 1, "A2");
        Recurso(ListaAula, NAula, 2, "LAB");
        ClavesPendientes = 1;
        AulaIndet = ProfIndet = ConexFlex = 0;
        ConexReconstruida = IdVacio;
    }

    // Text is copied with strcpy, so each string must fit its field. NAsig only grows to i + 1,
    // which lets entries be written in any order. The returned reference lets a test set further
    // fields such as NCONFLEX.
    static AsigRec &Entrada(int i, const char *asig, const char *grup, const char *prof, const char *aula,
                            const char *sesi, const char *sesicon = "")
    {
        AsigRec &e = ListaAsig[i];
        e.ID = i;
        std::strcpy(e.ASIG, asig);
        std::strcpy(e.GRUP, grup);
        std::strcpy(e.PROF, prof);
        std::strcpy(e.AULA[0], aula);
        std::strcpy(e.SESI, sesi);
        std::strcpy(e.SESICON, sesicon);
        if (NAsig <= i) NAsig = i + 1;
        return e;
    }

    // Entry i in ordinary connection k with the connection list `sesicon`.
    static AsigRec &Conectada(int i, int k, const char *prof, const char *aula, const char *sesicon)
    {
        // Groups alternate by index: even entries go to 1A and odd ones to 1B. The list serves as
        // both SESI and SESICON.
        AsigRec &e = Entrada(i, "MAT", i % 2 ? "1B" : "1A", prof, aula, sesicon, sesicon);
        e.NCON = std::int16_t(k);
        return e;
    }

    // A missing cell fails the test but still returns a freshly reset static cell, so Fila and
    // Bloques can carry on printing.
    static const CeldaConexRec &Celda(int k, int f, int c)
    {
        const CeldaConexRec *x = RegCeldaConex(k, f, c);
        EXPECT_TRUE(x) << k << " " << f << " " << c;
        static CeldaConexRec vacia;
        IniciaCeldaConex(vacia);
        return x ? *x : vacia;
    }

    // The row of connection k as text: entry, part/parts per column, "." empty.
    static std::string Fila(int k, int f, int columnas)
    {
        std::string t;
        for (int c = 0; c < columnas; ++c) {
            const CeldaConexRec &x = Celda(k, f, c);
            if (!t.empty()) t += ' ';
            // Format: "entry:part/parts", "m" for an empty cell of duration 1, "." for other empty
            // cells. For example, "0:0/2 0:1/2" is one session of entry 0 in two parts.
            t += x.Asig == IdVacio ? (x.Duracion == 1 ? "m" : ".")
                                   : std::to_string(x.Asig) + ":" + std::to_string(x.Parte) + "/" +
                                         std::to_string(x.NPartes);
        }
        return t;
    }

    // Block numbers of the first columns ("-" none).
    static std::string Bloques(int k, int columnas)
    {
        std::string t;
        for (int c = 0; c < columnas; ++c) {
            // Block numbers are read from the extra row just past the last one (index Filas),
            // where Duracion holds the number and 255 means no block.
            const int b = Celda(k, ListaConex[k].Filas, c).Duracion;
            t += b == 255 ? "-" : std::to_string(b);
        }
        return t;
    }
};

// With nothing pending, the call still reports success but leaves the entry's indices unresolved.
TEST_F(Claves, NothingPendingDoesNothing)
{
    Entrada(0, "MAT", "1A", "ANA", "A1", "1");
    ClavesPendientes = 0;
    EXPECT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ListaAsig[0].IdNomAsg, IdVacio);
}

TEST_F(Claves, NamesBecomeIndices)
{
    // Expected indices follow SetUp's order: LEN, 1B, LUIS and A2 all resolve to 1.
    Entrada(0, "LEN", "1B", "LUIS", "A2", "1");
    AsigRec &dos = Entrada(1, "MAT", "1A", "EVA", "A1", "1");
    std::strcpy(dos.AULA[2], "LAB");
    // An unknown subject and empty group and room stay IdVacio, while NCONFLEX marks a flexible
    // connection.
    Entrada(2, "XXX", "", "*", "", "1").NCONFLEX = 7;
    ASSERT_EQ(AsignaClav(), 1);
    const AsigRec &a = ListaAsig[0];
    EXPECT_EQ(a.IdNomAsg, 1);
    EXPECT_EQ(a.IdGrup, 1);
    EXPECT_EQ(a.IdProf, 1);
    EXPECT_EQ(a.IdAula, 1);
    EXPECT_EQ(dos.IdAula, IdVarios); // AULA0 and AULA2: several rooms
    EXPECT_EQ(ListaAsig[2].IdNomAsg, IdVacio);
    EXPECT_EQ(ListaAsig[2].IdGrup, IdVacio);
    EXPECT_EQ(ListaAsig[2].IdProf, IdVarios); // "*" matches every teacher
    EXPECT_EQ(ListaAsig[2].IdAula, IdVacio);
    EXPECT_EQ(AulaIndet, 1);
    EXPECT_EQ(ProfIndet, 1);
    EXPECT_EQ(ConexFlex, 1);
}

TEST_F(Claves, CompanionsHoldTheSessionLists)
{
    const std::string m(1, kMedia);
    // kMedia between the digits makes the list two items.
    Entrada(0, "MAT", "1A", "ANA", "A1", ("2" + m + "1").c_str());
    Entrada(1, "MAT", "1A", "LUIS", "A2", "11", "(11)1");
    // The dot is kept as an item of its own, so "1.1" has three items.
    Entrada(2, "LEN", "1A", "ANA", "A1", "1.1");
    Entrada(3, "MAT", "1B", "ANA", "A1", "111");
    // More items than a list holds: the list keeps its first 14 and its end.
    Entrada(4, "ING", "1B", "EVA", "A1", "1111111111111111111111");
    ASSERT_EQ(AsignaClav(), 1);
    const AsigAuxRec &x0 = ListaAuxAsig[0], &x1 = ListaAuxAsig[1], &x2 = ListaAuxAsig[2];
    EXPECT_EQ(x0.NItems, 2);
    EXPECT_EQ(x0.ListaSes[0], 5);
    EXPECT_EQ(x0.ListaSes[1], 2);
    EXPECT_EQ(x0.ListaSes[2], 0);
    EXPECT_EQ(x1.NItemsConex, 3);
    EXPECT_EQ(x1.SesConex, 2); // the parenthesised group counts once
    EXPECT_EQ(std::string(x1.ListaSesConex, 5), std::string("(\x02\x02)\x02"));
    EXPECT_EQ(x2.NItems, 3);
    EXPECT_EQ(x2.ListaSes[1], '.');
    // Weekly sessions of a subject for a group: every entry of it counts.
    EXPECT_EQ(x0.SesSemana, 4);
    EXPECT_EQ(x1.SesSemana, 4);
    EXPECT_EQ(ListaAuxAsig[3].SesSemana, 3);
    EXPECT_EQ(ListaAuxAsig[4].NItems, 14);
    EXPECT_EQ(ListaAuxAsig[4].ListaSes[14], 0);
    EXPECT_EQ(ListaAuxAsig[4].MarcaColoca, 0);
}

TEST_F(Claves, PoolRowOfAPoolEntry)
{
    std::strcpy(ListaGrup[1].NIVEL, "1ESO");
    std::strcpy(ListaGrup[1].CURSO, "B");
    for (int r = 0; r < 3; ++r) {
        AsigProfRec &f = ListaAsigProf[r];
        f.ID = r;
        f.IdNomAsg = r == 0 ? 1 : 0;
        std::strcpy(f.NIVEL, "1ESO");
        std::strcpy(f.CURSO, r == 1 ? "A" : "B");
    }
    NAsigProf = 3;
    Entrada(0, "MAT", "1B", "*", "A1", "1");
    Entrada(1, "MAT", "1B", "ANA", "A1", "1");
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ListaAuxAsig[0].FilaAsigProf, 2);
    // Only the entry whose teacher is "*" is given a pool row; a named teacher leaves it IdVacio.
    EXPECT_EQ(ListaAuxAsig[1].FilaAsigProf, IdVacio);
}

TEST_F(Claves, OrdinaryMatrices)
{
    struct Caso
    {
        const char *nombre;
        std::vector<const char *> listas;
        std::vector<std::string> filas; // the first six columns
        std::string bloques;
    } casos[] = {
        {"two two-hour sessions", {"2", "2"}, {"0:0/2 0:1/2 . . . .", "1:0/2 1:1/2 . . . ."}, "11----"},
        {"(11): one session of two parts", {"(11)"}, {"0:0/2 0:1/2 . . . ."}, "11----"},
        {"1.1: two blocks", {"1.1"}, {"0:0/1 . 0:0/1 . . ."}, "1-3---"},
        {"(1.1): the marker joins the block before it", {"(1.1)"}, {"0:0/1 m 0:0/1 . . ."}, "112---"},
        {"(21): the group's parts", {"(21)"}, {"0:0/3 0:1/3 0:2/3 . . ."}, "111---"},
        {"rows side by side", {"1", "11"}, {"0:0/1 . . . . .", "1:0/1 1:0/1 . . . ."}, "12----"},
    };
    // A TEST_F runs SetUp once, so each case calls it again to start from a clean model.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        SetUp();
        for (std::size_t i = 0; i < c.listas.size(); ++i)
            Conectada(int(i), 5, i ? "LUIS" : "ANA", i ? "A2" : "A1", c.listas[i]);
        ASSERT_EQ(AsignaClav(), 1);
        EXPECT_EQ(ListaConex[5].Tipo, 0);
        EXPECT_EQ(ListaConex[5].Filas, int(c.filas.size()));
        EXPECT_EQ(ListaConex[5].Columnas, 30);
        EXPECT_EQ(NumAsigConex(5), int(c.listas.size()));
        for (std::size_t f = 0; f < c.filas.size(); ++f)
            EXPECT_EQ(Fila(5, int(f), 6), c.filas[f]) << f;
        EXPECT_EQ(Bloques(5, 6), c.bloques);
    }
}

// In "1(11)", column 0 is a lone session with no parts group, and columns 1 and 2 are the two
// parts of one session.
TEST_F(Claves, PartsOfOneSessionShareTheirGroupAndOffsets)
{
    Conectada(0, 5, "ANA", "A1", "1(11)");
    ASSERT_EQ(AsignaClav(), 1);
    const CeldaConexRec &a = Celda(5, 0, 0), &b = Celda(5, 0, 1), &c = Celda(5, 0, 2);
    EXPECT_EQ(a.GrupoPartes, IdVacio);
    EXPECT_EQ(b.GrupoPartes, c.GrupoPartes);
    EXPECT_NE(b.GrupoPartes, IdVacio);
    EXPECT_EQ(b.NCon, 5);
    EXPECT_EQ(b.Desplaz, 0);
    EXPECT_EQ(c.Desplaz, 0); // the second part keeps the offset of its first
    EXPECT_EQ(Bloques(5, 4), "122-");
}

TEST_F(Claves, AHundredEntriesInOneConnectionStopTheAssignment)
{
    // 99 entries in one connection are still accepted.
    for (int i = 0; i < 99; ++i)
        Conectada(i, 8, "ANA", "A1", "1");
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(NAsigConex[8], 99);
    EXPECT_EQ(NumAsigConex(8), 99);

    // The 100th entry makes the next run show an error box naming connection 8 and return 0.
    // InteraccionGuionada answers the box with Ok.
    Conectada(99, 8, "ANA", "A1", "1");
    ClavesPendientes = 1;
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("conexión 8"), plat::RespOk);
    EXPECT_EQ(AsignaClav(), 0);
    ASSERT_EQ(ui.Vistas().size(), 1u);
    EXPECT_EQ(ui.Vistas()[0].icono, plat::Icono::Error);
    EXPECT_EQ(ui.Vistas()[0].texto,
              QStringLiteral("Demasiadas asignaturas conectadas (más de 100) en conexión 8"));
    EXPECT_EQ(ListaAuxAsig[0].NItems, 0); // every companion zeroed
}

TEST_F(Claves, MemoryShortageIsReported)
{
    Entrada(0, "MAT", "1A", "ANA", "A1", "1");
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("MEMORIA INSUFICIENTE EN ASIGNACLAV 1"), plat::RespOk);
    // The forced allocation failure is switched off straight after the call so it cannot reach
    // later tests.
    FallaReservaPrueba(1);
    EXPECT_EQ(AsignaClav(), 0);
    FallaReservaPrueba(0);
}

TEST_F(Claves, FlexibleRowsPerLevel)
{
    // Entries go to flexible connection 9, two at level 1 and one at level 2. Each level that has
    // entries becomes one row, and entries of a level sit side by side.
    const int niveles[] = {1, 1, 2};
    const char *profes[] = {"ANA", "LUIS", "EVA"};
    for (int i = 0; i < 3; ++i) {
        AsigRec &e = Entrada(i, "MAT", "1A", profes[i], "", "1", "1");
        e.NCONFLEX = 9;
        e.NIVELCON = std::int16_t(niveles[i]);
    }
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ListaConex[9].Tipo, 1);
    EXPECT_EQ(ListaConex[9].Filas, 2); // level 0 has no entries
    EXPECT_EQ(Fila(9, 0, 3), "0:0/1 1:0/1 .");
    EXPECT_EQ(Fila(9, 1, 3), "2:0/1 . .");
    EXPECT_EQ(Celda(9, 0, 0).NCon, IdVacio); // the entry's own ordinary connection
}

// A session longer than one unit in a flexible row goes into consecutive
// columns that are empty and clear of clashes, never over a used cell.
TEST_F(Claves, FlexibleLongSessionsTakeConsecutiveFreeColumns)
{
    // Level 1: EVA and LUIS, one hour each, in columns 0 and 1. Level 2:
    // LUIS for two hours. Column 0 is free for him, column 1 is not (LUIS is
    // there already): the session goes to 2 and 3, not across column 1.
    const char *profes[] = {"EVA", "LUIS", "LUIS"};
    const char *listas[] = {"1", "1", "2"};
    for (int i = 0; i < 3; ++i) {
        AsigRec &e = Entrada(i, "MAT", "1A", profes[i], "", listas[i], listas[i]);
        e.NCONFLEX = 9;
        e.NIVELCON = std::int16_t(i < 2 ? 1 : 2);
    }
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(Fila(9, 0, 5), "0:0/1 1:0/1 . . .");
    EXPECT_EQ(Fila(9, 1, 5), ". . 2:0/2 2:1/2 .");
    // The clash reported for entry 2 at column 1 is what pushed its two-hour session past that
    // column.
    EXPECT_EQ(ChoqueConexion(9, 2, 1), 1);
    EXPECT_EQ(Celda(9, 1, 2).GrupoPartes, Celda(9, 1, 3).GrupoPartes);
}

// Each entry gets its own level, 1 to 4. ChoqueConexion is asked whether an entry clashes with
// what stands in a column, here entry 0 at column 0. Entry 1 shares nothing with it.
TEST_F(Claves, ClashesWithinAColumn)
{
    Entrada(0, "MAT", "1A", "ANA", "A1", "1", "1").NCONFLEX = 9;
    Entrada(1, "LEN", "1B", "LUIS", "A2", "1", "1").NCONFLEX = 9;
    Entrada(2, "ING", "1B", "ANA", "LAB", "1", "1").NCONFLEX = 9;
    Entrada(3, "FIS", "1B", "EVA", "A1", "1", "1").NCONFLEX = 9;
    for (int i = 0; i < 4; ++i)
        ListaAsig[i].NIVELCON = std::int16_t(i + 1);
    ASSERT_EQ(AsignaClav(), 1);
    // Entry 0 stands in column 0 of level 1.
    ASSERT_EQ(Celda(9, 0, 0).Asig, 0);
    EXPECT_EQ(ChoqueConexion(9, 2, 0), 1); // same teacher
    EXPECT_EQ(ChoqueConexion(9, 3, 0), 1); // same room
    EXPECT_EQ(ChoqueConexion(9, 0, 0), 0); // itself
    // A distant column and a column far past the matrix both report no clash.
    EXPECT_EQ(ChoqueConexion(9, 2, 279), 0);
    EXPECT_EQ(ChoqueConexion(9, 2, 100000), 0);
    // Of one ordinary connection: no clash between them.
    ListaAsig[0].NCON = ListaAsig[2].NCON = 4;
    EXPECT_EQ(ChoqueConexion(9, 2, 0), 0);
}

TEST_F(Claves, PreviousArrangementIsKept)
{
    // Row 0 holds ANA's "1.1" and row 1 holds LUIS's two-hour session.
    Conectada(0, 5, "ANA", "A1", "1.1");
    Conectada(1, 5, "LUIS", "A2", "2");
    ASSERT_EQ(AsignaClav(), 1);
    // The user moved row 0's second session one column on.
    std::swap(*RegCeldaConex(5, 0, 2), *RegCeldaConex(5, 0, 3));
    const std::string movida = Fila(5, 0, 5);
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(Fila(5, 0, 5), movida);
    // The block row is not swapped, so it still shows the first build's numbers.
    EXPECT_EQ(Bloques(5, 5), "11-3-");

    // Rebuilt afresh when asked for.
    ConexReconstruida = 5;
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(Fila(5, 0, 5), "0:0/1 . 0:0/1 . .");
    ConexReconstruida = IdVacio;

    // A new entry changes the rows: the new matrix stays.
    std::swap(*RegCeldaConex(5, 0, 2), *RegCeldaConex(5, 0, 3));
    Conectada(2, 5, "EVA", "LAB", "1");
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ListaConex[5].Filas, 3);
    // The user's swap is dropped: row 0 is back to the built order, now among three rows.
    EXPECT_EQ(Fila(5, 0, 5), "0:0/1 . 0:0/1 . .");
}

TEST_F(Claves, MatricesOfASmallWeekStayInside)
{
    // One day of one hour: a single column; lists longer than it and a
    // marker past it write nothing outside the matrix.
    NDias = 1;
    NHoras = 1;
    // Row 0's list is longer than the single column and row 1 lasts three units. The flexible
    // entry below has a two-unit session.
    Conectada(0, 5, "ANA", "A1", "(1.1.1)");
    Conectada(1, 5, "LUIS", "A2", "3");
    AsigRec &f = Entrada(2, "FIS", "1A", "EVA", "", "2", "2");
    f.NCONFLEX = 9;
    f.NIVELCON = 1;
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ListaConex[5].Columnas, 1);
    EXPECT_EQ(Fila(5, 0, 1), "0:0/1");
    EXPECT_EQ(Fila(5, 1, 1), "1:0/3");
    // Two rows plus the block row, times one column, plus one.
    EXPECT_EQ(AnexoConex[5].Matriz.size(), 3u * 1 + 1);
    // The flexible two-unit session does not fit in one column, so that row's cell stays empty.
    EXPECT_EQ(Fila(9, 0, 1), ".");
}

// Cases show that index 0 gives the descending order and index n! - 1 the ascending one; for n =
// 3, index 5 gives 0 1 2. With n = 1, any index gives 0.
TEST(Permutacion, OrdersOfALevel)
{
    struct Caso
    {
        int n;
        std::uint32_t indice;
        std::vector<int> orden;
    } casos[] = {
        {1, 7, {0}},       {2, 0, {0, 1}},        {2, 1, {1, 0}},       {3, 0, {2, 1, 0}},
        {3, 1, {1, 2, 0}}, {3, 2, {2, 0, 1}},     {3, 3, {0, 2, 1}},    {3, 4, {1, 0, 2}},
        {3, 5, {0, 1, 2}}, {4, 23, {0, 1, 2, 3}}, {4, 0, {3, 2, 1, 0}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.indice));
        std::uint8_t salida[24];
        // The 0xEE fill is a sentinel: any write past the n values would change salida[n].
        std::memset(salida, 0xEE, sizeof salida);
        Permutacion(c.n, c.indice, salida);
        EXPECT_EQ(std::vector<int>(salida, salida + c.n), c.orden);
        EXPECT_EQ(salida[c.n], 0xEE); // nothing written past the n values
    }
}

TEST(Permutacion, TwentyEntriesGiveEveryValueOnce)
{
    // Indices 999 and 1000 are far below 20!, so each must still give a full ordering of 0 to 19.
    for (std::uint32_t indice : {0u, 1u, 999u, 1000u}) {
        std::uint8_t salida[21];
        std::memset(salida, 0xEE, sizeof salida);
        Permutacion(20, indice, salida);
        std::vector<bool> visto(20);
        for (int i = 0; i < 20; ++i) {
            ASSERT_LT(salida[i], 20) << indice;
            EXPECT_FALSE(visto[salida[i]]);
            visto[salida[i]] = true;
        }
        EXPECT_EQ(salida[20], 0xEE);
    }
    std::uint8_t a[20], b[20];
    Permutacion(20, 1, a);
    Permutacion(20, 2, b);
    EXPECT_NE(std::vector<int>(a, a + 20), std::vector<int>(b, b + 20));
}

TEST(Permutacion, Factorials)
{
    EXPECT_EQ(Factorial(0), 1u);
    EXPECT_EQ(Factorial(1), 1u);
    EXPECT_EQ(Factorial(5), 120u);
    EXPECT_EQ(Factorial(12), 479001600u);
    // 13! = 6227020800 does not fit in 32 bits; 6227020800 - 4294967296 = 1932053504, the value
    // kept after wrap-around.
    EXPECT_EQ(Factorial(13), 1932053504u);
    EXPECT_GT(Factorial(17), 1000u);
}

} // namespace
