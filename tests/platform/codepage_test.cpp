/*
 * Tests the conversions between Qt text and single-byte Windows-1252 strings in the platform
 * layer: round trips of each byte, the mapping of high bytes, the characters a text loses, case
 * mapping, code page 850 input and fixed-width fields. Each test calls the plat functions directly
 * with literal inputs and shares no state.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(CodePage, EveryByteSurvivesARoundTrip)
{
    for (int b = 1; b < 256; ++b) {
        const std::string s(1, static_cast<char>(b));
        // Decoding each byte and encoding it back must give the same byte, so no two of bytes 1 to
        // 255 decode to one character.
        EXPECT_EQ(AAnsi(DesdeAnsi(s)), s) << "byte " << b;
    }
}

TEST(CodePage, HighBytesAreWindows1252NotLatin1)
{
    struct { unsigned char b; char16_t u; } casos[] = {
        {0x80, u'€'}, {0x8A, u'Š'}, {0x91, u'‘'}, {0x96, u'–'}, {0x9C, u'œ'},
        {0x9F, u'Ÿ'}, {0xBD, u'½'}, {0xD1, u'Ñ'}, {0xF1, u'ñ'}, {0x81, 0x0081},
    };
    // 0x81 has no character in Windows-1252 and is expected to map to U+0081 unchanged, so it
    // still comes back as 0x81.
    for (auto c : casos)
        EXPECT_EQ(Cp1252AUnicode(c.b), c.u) << int(c.b);
    EXPECT_EQ(AAnsi(QStringLiteral("½ año €")), std::string("\xBD a\xF1o \x80"));
    // A character outside the code page becomes a single "?", not one per UTF-16 unit or byte.
    EXPECT_EQ(AAnsi(QStringLiteral("漢")), "?");
}

// What a text loses on its way to Windows-1252: each character once, in the
// order it comes; "?" and the code page's own letters are no loss.
TEST(CodePage, TheCharactersATextLosesAreNamedOnce)
{
    const struct { QString texto, fuera; } casos[] = {
        {QStringLiteral("Emő"), QStringLiteral("ő")},
        {QStringLiteral("Őrs Űrbán ő"), QStringLiteral("ŐŰő")},
        {QStringLiteral("¿Qué? ½ año € œ Ÿ"), QString()},
        {QStringLiteral("x 😀 y 😀"), QStringLiteral("😀")},
        {QString(), QString()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FueraDeAnsi(c.texto), c.fuera) << c.texto.toStdString();
}

TEST(CodePage, CaseMappingKnowsTheWindows1252Letters)
{
    struct { unsigned char min, may; } pares[] = {
        {'a', 'A'}, {0xE1, 0xC1} /* á */, {0xF1, 0xD1} /* ñ */, {0xE7, 0xC7} /* ç */,
        {0x9A, 0x8A} /* š */, {0x9C, 0x8C} /* œ */, {0x9E, 0x8E} /* ž */, {0xFF, 0x9F} /* ÿ */,
    };
    for (auto p : pares) {
        EXPECT_EQ(MayusculaAnsi(p.min), p.may) << int(p.min);
        EXPECT_EQ(MinusculaAnsi(p.may), p.min) << int(p.may);
    }
    // No single-byte capital: stay as they are; ÷ and × are no letters.
    for (unsigned char b : std::initializer_list<unsigned char>{0xDF, 0xB5, 0xF7, 0xD7, 0x31, 0xBD})
        EXPECT_EQ(MayusculaAnsi(b), b) << int(b);
    EXPECT_EQ(MayusculasAnsi("1\xBA" "a peque\xF1" "a"), "1\xBA" "A PEQUE\xD1" "A");
    EXPECT_EQ(ComparaAnsiSinCaso("espa\xF1" "a", "ESPA\xD1" "A"), 0);
    EXPECT_LT(ComparaAnsiSinCaso("ABC", "abd"), 0);
    // A text that is a prefix of the other compares lower, whatever the case.
    EXPECT_LT(ComparaAnsiSinCaso("AB", "abc"), 0);
}

TEST(CodePage, OemTextsOfOldFilesBecomeWindows1252)
{
    // "Ñandú ½" in code page 850
    EXPECT_EQ(OemAAnsi("\xA5" "and\xA3 \xAB"), "\xD1" "and\xFA \xBD");
    EXPECT_EQ(Cp850ACp1252('A'), 'A');
    EXPECT_EQ(Cp850ACp1252(0x82), 0xE9);  // é
    EXPECT_EQ(Cp850ACp1252(0xC4), '-');   // line drawing
}

TEST(CodePage, FixedWidthFieldsAreCutAndPadded)
{
    char campo[6];
    std::memset(campo, 'X', sizeof campo);
    // A width of 6 leaves room for five bytes and the closing NUL, so of the eight letters 5 are
    // copied and 5 is returned.
    EXPECT_EQ(CopiaAnsiCampo(campo, sizeof campo, std::string_view("ABCDEFGH")), 5u);
    EXPECT_EQ(std::string(campo, 6), std::string("ABCDE\0", 6));
    // A shorter text fills the rest of the field with NULs, over what the earlier copy left.
    CopiaAnsiCampo(campo, sizeof campo, QStringLiteral("ñ"));
    EXPECT_EQ(std::string(campo, 6), std::string("\xF1\0\0\0\0\0", 6));
    EXPECT_EQ(DesdeAnsiCampo(campo, sizeof campo), QStringLiteral("ñ"));
    const char lleno[3] = {'a', 'b', 'c'};  // no NUL: the whole width
    EXPECT_EQ(DesdeAnsiCampo(lleno, 3), QStringLiteral("abc"));
}
