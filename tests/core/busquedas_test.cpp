/*
 * Tests the core's lookups and small helpers: searching resources, subject names and timetable
 * entries by abbreviation, the one-star wildcard match, trimming blanks and copying into columns,
 * a shell sort driven by callbacks, and stepping through k-subsets. The fixture fills the empty
 * model slot by slot and raises each table's count to cover the highest slot written, so a search
 * sees only the rows the test placed.
 */
#include "core/busquedas.h"

#include "support/modelo_vacio.h"

#include <set>
#include <string>
#include <vector>

namespace {

class Busquedas : public ModeloVacio
{
protected:
    // The count grows to i + 1 only when it was smaller, so slots can be left empty in between.
    static void Nombre(int i, const char *abrev)
    {
        ListaNomAsg[i].ID = i;
        std::strcpy(ListaNomAsg[i].ABREV, abrev);
        if (NNomAsg <= i) NNomAsg = i + 1;
    }
    // Returns the entry so a test can also set fields such as NCON in the same statement.
    static AsigRec &Entrada(int i, std::int32_t nom, std::int32_t grup, std::int32_t prof)
    {
        AsigRec &a = *RegAsig(i);
        a.ID = i;
        a.IdNomAsg = nom;
        a.IdGrup = grup;
        a.IdProf = prof;
        if (NAsig <= i) NAsig = i + 1;
        return a;
    }
};

TEST_F(Busquedas, BuscaAbrevFindsExactlyThenByPattern)
{
    Recurso(ListaProf, NProf, 0, "PR1");
    Recurso(ListaProf, NProf, 1, "PR2");
    Recurso(ListaProf, NProf, 3, "PR1"); // a duplicate further down
    // BuscaAbrev takes its row count through this pointer, not from the list it is given, which is
    // why the group search below still looks at NProf rows.
    NBuscaAbrev = &NProf;
    EXPECT_EQ(BuscaAbrev(ListaProf, "PR1", -1), 0);
    EXPECT_EQ(BuscaAbrev(ListaProf, "PR1", 0), 3);
    EXPECT_EQ(BuscaAbrev(ListaProf, "PR2", 1), IdVarios); // only the skipped slot has it
    EXPECT_EQ(BuscaAbrev(ListaProf, "PR*", -1), IdVarios);
    EXPECT_EQ(BuscaAbrev(ListaProf, "pr1", -1), IdVacio); // patterns do not fold case
    EXPECT_EQ(BuscaAbrev(ListaProf, "", -1), IdVacio);
    EXPECT_EQ(BuscaAbrev(ListaProf, "XX", -1), IdVacio);
    EXPECT_EQ(BuscaAbrev(ListaGrup, "PR1", -1), IdVacio); // no group has it within NProf rows

    // A count past MaxProf must not send the search beyond the table, and with nullptr no row is
    // searched at all.
    std::int32_t cuentaDanada = MaxProf + 500;
    NBuscaAbrev = &cuentaDanada;
    EXPECT_EQ(BuscaAbrev(ListaProf, "ZZ", -1), IdVacio); // the search stops at the capacity
    NBuscaAbrev = nullptr;
    EXPECT_EQ(BuscaAbrev(ListaProf, "PR1", -1), IdVacio);
}

TEST_F(Busquedas, BuscaNomAsgTakesNoPatterns)
{
    Nombre(0, "MAT");
    Nombre(2, "MAT");
    EXPECT_EQ(BuscaNomAsg("MAT", -1), 0);
    EXPECT_EQ(BuscaNomAsg("MAT", 0), 2);
    EXPECT_EQ(BuscaNomAsg("M*", -1), IdVacio);
    EXPECT_EQ(BuscaNomAsg("", -1), IdVacio);
    NNomAsg = MaxNomAsg + 50;
    EXPECT_EQ(BuscaNomAsg("LEN", -1), IdVacio);
}

TEST_F(Busquedas, BuscaAsigMatchesIdsByAbbreviation)
{
    Nombre(0, "MAT");
    Nombre(1, "LEN");
    Recurso(ListaGrup, NGrup, 0, "1A");
    Recurso(ListaProf, NProf, 0, "PR1");
    Entrada(0, 0, 0, 0);
    // Entry 1 stands for any teacher, so "PR9", which names none, still finds it below, while an
    // empty group matches entry 2's IdVacio group.
    Entrada(1, 0, 0, IdVarios); // a teacher from the pool
    Entrada(2, 1, IdVacio, 0);
    Entrada(3, 1, 0, 0).NCON = 4;
    Entrada(4, 1, 0, 0).NCON = 6;
    struct Caso
    {
        const char *asig, *grup, *prof;
        std::int32_t id;
    } casos[] = {
        {"MAT", "1A", "PR1", 0}, {"MAT", "1A", "PR9", 1},       {"LEN", "", "PR1", 2},
        {"LEN", "1A", "PR1", 3}, {"LEN", "1B", "PR1", IdVacio}, {"MAT", "", "", IdVacio},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.asig) + "/" + c.grup + "/" + c.prof);
        EXPECT_EQ(BuscaAsig(c.asig, c.grup, c.prof), c.id);
    }
    // Entries 3 and 4 differ only in NCON, and the count chooses between them. A count no entry
    // has (9, or 4 for MAT, whose NCON was never set) gives the first match, as BuscaAsig does.
    EXPECT_EQ(BuscaAsigConex("LEN", "1A", "PR1", 6), 4);
    EXPECT_EQ(BuscaAsigConex("LEN", "1A", "PR1", 9), 3);
    EXPECT_EQ(BuscaAsigConex("MAT", "1A", "PR1", 4), 0);
}

TEST(CoincideComodin, Cases)
{
    // The mismatch at the 201st character lies past the 127 compared, so the last case below
    // matches.
    const std::string largo(200, 'A');
    struct Caso
    {
        std::string patron, texto;
        int plegar, resultado;
    } casos[] = {
        {"*BC", "ABC", 0, 1},  {"AB*", "ABC", 0, 1},
        {"A*C", "ABC", 0, 0},  {"*", "", 0, 1},
        {"", "", 0, 1},        {"", "A", 0, 0},
        {"*C", "ABC", 0, 1},   {"AB*", "AB", 0, 1},
        {"*B*", "ABC", 0, 0}, // two stars: only a literal prefix "*B"
        {"*B*", "*B*X", 0, 1}, {"*bc", "ABC", 0, 0},
        {"*bc", "ABC", 1, 1},  {"\xF1*", "\xD1U", 1, 1},         // ñ and Ñ
        {"ABC", "ABD", 0, 0},  {largo + "X", largo + "Y", 0, 1}, // compared within 127 characters
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.patron + " / " + c.texto);
        EXPECT_EQ(CoincideComodin(c.patron.c_str(), c.texto.c_str(), c.plegar), c.resultado);
    }
}

TEST(Recortes, BlanksAndColumns)
{
    struct Caso
    {
        std::string texto, final, inicio;
    } casos[] = {
        {"  ab c  ", "  ab c", "ab c  "},
        {"    ", "", ""},
        {"", "", ""},
        {"abc", "abc", "abc"},
    };
    for (const Caso &c : casos) {
        std::string a = c.texto, b = c.texto;
        EXPECT_STREQ(QuitaBlancosFinal(a.data()), c.final.c_str());
        EXPECT_STREQ(QuitaBlancosInicio(b.data()), c.inicio.c_str());
    }
    char buffer[11] = "..........";
    // CopiaEnColumna writes from the given column with no terminator and keeps the dots around it;
    // at column 8 only "xy" fits in the width of 10.
    CopiaEnColumna(buffer, 10, "abc", 2);
    EXPECT_STREQ(buffer, "..abc.....");
    CopiaEnColumna(buffer, 10, "xyz", 8);
    EXPECT_STREQ(buffer, "..abc...xy");
}

TEST(OrdenaShell, SortsThroughCallbacksAndLeavesTiesByItsGaps)
{
    std::string claves = "11100", nombres = "abcde";
    // OrdenaShell sees the data only through these callbacks. cambia swaps both strings, so the
    // names show where each key went.
    auto compara = [&](int i, int j) { return claves[i] - claves[j]; };
    auto cambia = [&](int i, int j) {
        std::swap(claves[i], claves[j]);
        std::swap(nombres[i], nombres[j]);
    };
    OrdenaShell(5, compara, cambia);
    EXPECT_EQ(claves, "00111");
    EXPECT_EQ(nombres, "edabc"); // ties are never swapped, but the gaps move them

    claves = "9081726354";
    nombres = claves;
    OrdenaShell(10, compara, cambia);
    EXPECT_EQ(claves, "0123456789");
    OrdenaShell(0, compara, cambia);
    OrdenaShell(1, compara, cambia);
}

TEST(SiguienteCombinacion, VisitsEveryKSubsetOnce)
{
    for (auto [n, k] : {std::pair{5, 3}, {4, 1}, {6, 6}, {7, 2}}) {
        SCOPED_TRACE(n * 10 + k);
        std::vector<std::uint8_t> p(k);
        for (int i = 0; i < k; ++i)
            p[i] = std::uint8_t(i);
        // The starting subset {0, ..., k-1} counts as the first visited; each later one must be
        // strictly rising, below n, and not seen before.
        std::set<std::string> vistas{std::string(p.begin(), p.end())};
        while (SiguienteCombinacion(p.data(), n, k) > 0) {
            for (int i = 0; i + 1 < k; ++i)
                ASSERT_LT(p[i], p[i + 1]);
            ASSERT_LT(p[k - 1], n);
            EXPECT_TRUE(vistas.insert(std::string(p.begin(), p.end())).second);
        }
        long esperadas = 1;
        // Each partial product is itself a binomial coefficient, so the division is exact: for n =
        // 5, k = 3 it runs 5, 10, 10.
        for (int i = 0; i < k; ++i)
            esperadas = esperadas * (n - i) / (i + 1);
        EXPECT_EQ(long(vistas.size()), esperadas);
    }
    std::uint8_t nada = 0;
    // With k = 0 there is no next subset, and the byte handed in stays as it was.
    EXPECT_LE(SiguienteCombinacion(&nada, 3, 0), 0);
    EXPECT_EQ(nada, 0);
}

} // namespace
