/*
 * Checks the condition tree's text form, its refusal of bad input, and the icons chosen for a
 * node. EscribeArbolCond writes a tree and LeeArbolCond reads it back field by field, with a
 * detail message when it fails. IconosCondicion reads only global level and placement settings, so
 * the icon fixture zeroes them before and after each test.
 */
#include "engine/arbolcond.h"

#include "core/modelo.h"
#include "engine/ajustesgen.h"

#include <gtest/gtest.h>

namespace {

// Compares every field the text form carries, so one element-wise check covers the whole round
// trip.
bool operator==(const ItemArbolCond &a, const ItemArbolCond &b)
{
    return a.nivel == b.nivel && a.clave == b.clave && a.texto == b.texto && a.icono == b.icono &&
           a.iconoSel == b.iconoSel && a.marca == b.marca && a.expandido == b.expandido;
}

TEST(ArbolCondiciones, ATreeComesBackAsItWasWritten)
{
    std::vector<ItemArbolCond> arbol = ArbolCondInicial();
    // Every node of the table with its choices, in order.
    int nodos = 0;
    for (const ItemArbolCond &i : arbol)
        nodos += i.nivel == 0;
    EXPECT_EQ(nodos, kNodosCondicion);
    // Edits to the initial tree make the round trip check changed values, not just the defaults.
    arbol[0].expandido = true;
    arbol[1].texto = QStringLiteral("Nunca\ten tabla"); // a tab cannot break the line
    arbol[5].icono = 6;
    std::vector<ItemArbolCond> leido;
    QString detalle;
    ASSERT_TRUE(LeeArbolCond(EscribeArbolCond(arbol), leido, &detalle)) << qPrintable(detalle);
    // The tab in the text comes back as a space, so the expected tree is changed to match before
    // comparing.
    arbol[1].texto = QStringLiteral("Nunca en tabla");
    ASSERT_EQ(leido.size(), arbol.size());
    for (std::size_t k = 0; k < arbol.size(); ++k)
        EXPECT_TRUE(leido[k] == arbol[k]) << k << " " << qPrintable(leido[k].texto);
    // Accented keys are kept in Windows-1252 and read back as they were.
    EXPECT_EQ(leido[9].clave, QStringLiteral("Contigüidad"));
    // The written bytes hold ü as the single byte 0xFC, the Windows-1252 code.
    EXPECT_TRUE(EscribeArbolCond(arbol).contains("Contig\xFCidad"));
}

TEST(ArbolCondiciones, AFileThatIsNoTreeOfOursIsRefused)
{
    const struct
    {
        const char *que, *datos;
    } casos[] = {
        {"another header", "ARBOL 2\r\n0\tA\tA\t0\t0\t0\t0\r\n"},
        {"six fields", "ZELVAR-ARBOL 1\r\n0\tA\tA\t0\t0\t0\r\n"},
        {"a level of 2", "ZELVAR-ARBOL 1\r\n2\tA\tA\t0\t0\t0\t0\r\n"},
        {"a choice before any node", "ZELVAR-ARBOL 1\r\n1\tA\tA\t0\t0\t0\t0\r\n"},
        {"an icon past the pictures", "ZELVAR-ARBOL 1\r\n0\tA\tA\t7\t0\t0\t0\r\n"},
        {"a check of 3", "ZELVAR-ARBOL 1\r\n0\tA\tA\t0\t0\t3\t0\r\n"},
        {"a number that is none", "ZELVAR-ARBOL 1\r\n0\tA\tA\tx\t0\t0\t0\r\n"},
    };
    for (const auto &c : casos) {
        // Starting from a non-empty tree lets the size check show that a refused read leaves the
        // caller's items alone.
        std::vector<ItemArbolCond> items = ArbolCondOrigen();
        const std::size_t antes = items.size();
        QString detalle;
        EXPECT_FALSE(LeeArbolCond(QByteArray(c.datos), items, &detalle)) << c.que;
        EXPECT_FALSE(detalle.isEmpty()) << c.que;
        EXPECT_EQ(items.size(), antes) << c.que << ": what the caller held stays";
    }
}

class IconosArbol : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NivelPonderMax = NivelPonderMin = NivelAlterMax = NivelAlterMin = 0;
        NivelContigMax = NivelContigMin = NivelPreferMax = NivelPreferMin = 0;
        ColocaPonderAlta = '?';
        RespetaProhib = 1;
    }
    // Resetting again on teardown keeps one test's settings from leaking into the next.
    void TearDown() override { SetUp(); }
};

TEST_F(IconosArbol, TheIconOfANodeFollowsTheSettings)
{
    int normal = -1, sel = -1;
    NivelPreferMax = 1;
    NivelPreferMin = 1;
    ASSERT_TRUE(IconosCondicion(kNodoPreferencias, normal, sel));
    EXPECT_EQ(normal, 2);
    EXPECT_EQ(sel, 2);
    // Alternation: the choice, and the sum of its levels while selected.
    NivelAlterMax = 3;
    NivelAlterMin = 3;
    ASSERT_TRUE(IconosCondicion(kNodoAlternancia, normal, sel));
    EXPECT_EQ(normal, 3);
    // Both levels are 3, so the selected icon is 3 + 3 = 6.
    EXPECT_EQ(sel, 6);
    // A pair that no choice gives keeps the icon.
    NivelContigMax = 2;
    NivelContigMin = 1;
    // Maximum 2 with minimum 1 matches no choice, so the call reports false.
    EXPECT_FALSE(IconosCondicion(kNodoContiguidad, normal, sel));
    ColocaPonderAlta = 'F';
    ASSERT_TRUE(IconosCondicion(kNodoPonderAlta, normal, sel));
    EXPECT_EQ(normal, 5);
    ColocaPonderAlta = 'X';
    EXPECT_FALSE(IconosCondicion(kNodoPonderAlta, normal, sel));
    RespetaProhib = 0;
    // With prohibitions not respected, the node shows icon 0.
    ASSERT_TRUE(IconosCondicion(kNodoProhibiciones, normal, sel));
    EXPECT_EQ(normal, 0);
}

} // namespace
