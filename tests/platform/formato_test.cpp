/*
 * Tests for printf-style substitution: Formatea fills a QString template from a list of ArgTexto
 * values, and FormateaSeguro uses a translated text only when its placeholders match the
 * default's. FirmaFormato gives the placeholder signature that this comparison rests on.
 */
#include "platform/formato.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Formato, SubstitutesLikePrintf)
{
    // Besides ordinary conversions, the cases show three edge rules: a missing argument puts in
    // nothing, a star width is left as literal text, and a lone trailing % is kept.
    struct { QString plantilla; std::vector<ArgTexto> args; QString esperado; } casos[] = {
        {"Archivo actual (%s) ha sido modificado.", {QString("CENTRO")}, "Archivo actual (CENTRO) ha sido modificado."},
        {"%d sesiones, %5.2f%%", {12, 3.14159}, "12 sesiones,  3.14%"},
        {"[%3d][%-3d][%03d]", {5, 5, 5}, "[  5][5  ][005]"},
        {"%-6s|%6s|%.2s", {QString("ab"), QString("cd"), QString("efgh")}, "ab    |    cd|ef"},
        {"%ld %i %x %X %c", {70000, -3, 255, 255, 65}, "70000 -3 ff FF A"},
        {"sin argumento %s.", {}, "sin argumento ."},
        {"%*d queda", {4}, "%*d queda"},
        {"100%", {}, "100%"},
        // A real for an integer: cut towards 0, held to what a long long holds.
        {"%d|%d|%d|%d", {2.9, -2.9, 1e300, -1e300}, "2|-2|9223372036854775807|-9223372036854775808"},
    };
    for (const auto &c : casos) {
        QString r;
        // Each argument count spells out a braced list of that many values. A case with more than
        // five arguments would go through the default branch and pass only the first five.
        switch (c.args.size()) {
        case 0: r = Formatea(c.plantilla, {}); break;
        case 1: r = Formatea(c.plantilla, {c.args[0]}); break;
        case 2: r = Formatea(c.plantilla, {c.args[0], c.args[1]}); break;
        case 3: r = Formatea(c.plantilla, {c.args[0], c.args[1], c.args[2]}); break;
        case 4: r = Formatea(c.plantilla, {c.args[0], c.args[1], c.args[2], c.args[3]}); break;
        default: r = Formatea(c.plantilla, {c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]}); break;
        }
        // Streaming the template names the failing case in the test output.
        EXPECT_EQ(r, c.esperado) << c.plantilla.toStdString();
    }
}

TEST(Formato, ATextWhosePlaceholdersDifferFallsBackToTheDefault)
{
    // The default's signature is "ds", so only a text whose conversions are also %d then %s is
    // used.
    const QString defecto = "Sesión %d de %s";
    // In every case but the first two, the result is the default filled in, not the translation.
    struct { QString texto; QString esperado; } casos[] = {
        {"Session %d of %s", "Session 3 of MAT"},     // same kinds: the translation
        {"Session %s of %s", "Sesión 3 de MAT"},      // kind differs
        {"Session %d of %s %s", "Sesión 3 de MAT"},   // one more
        {"Session %d", "Sesión 3 de MAT"},            // one fewer
        {"Session %n%d of %s", "Sesión 3 de MAT"},    // a conversion we never substitute
        {"%% %d of %s", "% 3 of MAT"},                // %% is no placeholder
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormateaSeguro(c.texto, defecto, {3, QString("MAT")}), c.esperado) << c.texto.toStdString();
    // One letter is kept per conversion, in order, with flags, width and precision dropped and %%
    // skipped: "%s %5.2f %-3d %%" gives "sfd".
    EXPECT_EQ(FirmaFormato("%s %5.2f %-3d %%"), "sfd");
}
