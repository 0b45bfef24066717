/*
 * Tests for ArchivoIni over real files in a temporary folder. They cover lookups that ignore
 * letter case, integer parsing, writes that rewrite only the touched line, quoting that makes
 * values read back as written, and error reporting. The fixture's Crea writes the file and
 * Contenido reads back its raw bytes, so tests can compare exact contents, line ends included.
 */
#include "platform/escritura.h"
#include "platform/ini.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plat;

namespace {
// Each test gets a fresh QTemporaryDir, which is removed with the fixture.
class Ini : public ::testing::Test {
protected:
    QString Crea(const QByteArray &contenido)
    {
        // Every Crea call in a test writes the same t.ini and replaces what it held.
        const QString r = dir.filePath("t.ini");
        EscribeArchivoSeguro(r, contenido);
        return r;
    }
    QByteArray Contenido(const QString &ruta)
    {
        QByteArray d;
        LeeArchivo(ruta, d);
        return d;
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(Ini, LooksUpLikeTheProfileFunctions)
{
    // The content mixes a comment, blanks around a key and value, an empty value, a key repeated
    // in another letter case, a quoted value, a line with no =, a line with no key, a padded
    // header and an unclosed header.
    ArchivoIni f(Crea("; comment\r\n"
                      "[Otros]\r\n"
                      "  SAtencion = Atenci\xF3n  \r\n"
                      "SVacio=\r\n"
                      "sDoble=primero\r\n"
                      "SDoble=segundo\r\n"
                      "SComillas=\" con blancos \"\r\n"
                      "linea sin igual\r\n"
                      "=sin clave\r\n"
                      "[ menu ]\r\n"
                      "MArchivo=&Archivo\r\n"
                      "[Roto\r\n"
                      "X=1\r\n"));
    // Section and key match whatever their letter case, and the blanks around the value are
    // trimmed.
    EXPECT_EQ(f.Lee(u"otros", u"satencion"), QStringLiteral("Atención"));
    EXPECT_EQ(f.Lee(u"Otros", u"SVacio"), QString(""));   // present and empty
    EXPECT_FALSE(f.Lee(u"Otros", u"SFalta").has_value()); // missing
    EXPECT_EQ(f.LeeCadena(u"Otros", u"SFalta", "def"), "def");
    // sDoble and SDoble count as the same key.
    EXPECT_EQ(f.Lee(u"Otros", u"SDoble"), "primero");     // first one wins
    EXPECT_EQ(f.Lee(u"Otros", u"SComillas"), " con blancos ");
    // "[ menu ]" is found as MENU because the blanks inside the brackets are trimmed.
    EXPECT_EQ(f.Lee(u"MENU", u"MArchivo"), "&Archivo");
    // A damaged section header is no header: its lines belong to the section before.
    EXPECT_EQ(f.Lee(u"MENU", u"X"), "1");
    // Sections keep the spelling first met in the file, and the damaged header adds none.
    EXPECT_EQ(f.Secciones(), QStringList({"Otros", "menu"}));
    // Every spelling is listed in file order, both duplicates included, while the line without =
    // and the line with an empty key are left out.
    EXPECT_EQ(f.Claves(u"otros"), QStringList({"SAtencion", "SVacio", "sDoble", "SDoble", "SComillas"}));
}

TEST_F(Ini, MissingFileGivesDefaults)
{
    ArchivoIni f(dir.filePath("no.ini"));
    EXPECT_FALSE(f.Lee(u"a", u"b").has_value());
    EXPECT_EQ(f.LeeEntero(u"a", u"b", 7), 7);
    EXPECT_FALSE(f.ExisteSeccion(u"a"));
}

TEST_F(Ini, IntegersReadTheLeadingDigits)
{
    // B has a leading blank and trailing junk, E a plus sign, and G to J test the int limits.
    ArchivoIni f(Crea("[S]\nA=12\nB= -3x\nC=x3\nD=\nE=+4\nG=2147483647\nH=2147483648\n"
                      "I=-99999999999999999999999\nJ=-2147483648\n"));
    // F is absent, and C (no leading digit) and D (empty) give the default just as a missing key
    // does. H and I, which overflow, are held to the nearest int limit.
    struct { const char16_t *clave; int esperado; } casos[] = {
        {u"A", 12}, {u"B", -3}, {u"C", 99}, {u"D", 99}, {u"E", 4}, {u"F", 99},
        {u"G", 2147483647}, {u"H", 2147483647}, {u"I", -2147483647 - 1}, {u"J", -2147483647 - 1}};
    for (auto c : casos)
        EXPECT_EQ(f.LeeEntero(u"S", c.clave, 99), c.esperado) << QString::fromUtf16(c.clave).toStdString();
}

TEST_F(Ini, WriteChangesOneLineAndKeepsTheRest)
{
    const QString r = Crea("; cabecera\r\n[Path]\r\nPath=/viejo\r\n\r\n[Transformadores]\r\nTransformado=0\r\n");
    ArchivoIni f(r);
    // The key is matched without regard to case, and the line keeps the file's spelling "Path".
    ASSERT_TRUE(f.Escribe(u"path", u"PATH", u"/nuevo"));
    EXPECT_EQ(Contenido(r), "; cabecera\r\n[Path]\r\nPath=/nuevo\r\n\r\n[Transformadores]\r\nTransformado=0\r\n");
    // A new key goes after the section's last entry, before its blank line.
    ASSERT_TRUE(f.Escribe(u"Path", u"Otro", u"ñ"));
    // The written ñ lands as the single byte that the read test pairs with ó.
    EXPECT_EQ(Contenido(r),
              "; cabecera\r\n[Path]\r\nPath=/nuevo\r\nOtro=\xF1\r\n\r\n[Transformadores]\r\nTransformado=0\r\n");
    // A new section goes at the end, after a blank line.
    ASSERT_TRUE(f.Escribe(u"Nueva", u"K", u"v"));
    EXPECT_TRUE(Contenido(r).endsWith("Transformado=0\r\n\r\n[Nueva]\r\nK=v\r\n"));
    ASSERT_TRUE(f.BorraClave(u"Path", u"otro"));
    ASSERT_TRUE(f.BorraSeccion(u"nueva"));
    // Deleting the last section leaves behind the blank line that separated it, so the file ends
    // in two line breaks.
    EXPECT_EQ(Contenido(r), "; cabecera\r\n[Path]\r\nPath=/nuevo\r\n\r\n[Transformadores]\r\nTransformado=0\r\n\r\n");
}

TEST_F(Ini, EveryValueReadsBackAsWritten)
{
    // Blanks or a pair of quotes around a value would be taken off by the
    // reader: such a value is stored between double quotes (found by the
    // fuzz target, tests/data/danados/ini).
    const QString r = Crea("[A]\r\n");
    ArchivoIni f(r);
    // The values cover a leading blank, a trailing blank, single quotes, double quotes, a lone
    // quote, an = and a semicolon, and the empty string.
    for (const char16_t *v : {u" C:\\Mis datos", u"fin ", u"'citado'", u"\"doble\"", u"\"", u"'' ''", u"a=b;c", u""}) {
        ASSERT_TRUE(f.Escribe(u"A", u"k", v));
        EXPECT_EQ(f.LeeCadena(u"A", u"k", QStringLiteral("?")), QString::fromUtf16(v)) << QString::fromUtf16(v).toStdString();
    }
    ASSERT_TRUE(f.Escribe(u"A", u"k", u" x"));
    // The leading blank forces quotes onto the stored line.
    EXPECT_EQ(Contenido(r), "[A]\r\nk=\" x\"\r\n");
}

TEST_F(Ini, KeepsUnixLineEndsAndSeesChangesMadeByOthers)
{
    const QString r = Crea("[A]\nk=1\n");
    ArchivoIni f(r);
    EXPECT_EQ(f.LeeEntero(u"A", u"k", 0), 1);
    ArchivoIni otro(r);
    ASSERT_TRUE(otro.Escribe(u"A", u"k", u"22"));
    // f reads the file again rather than keeping its first view.
    EXPECT_EQ(f.LeeEntero(u"A", u"k", 0), 22);
    // Unix line ends stay as they were.
    EXPECT_EQ(Contenido(r), "[A]\nk=22\n");
}

TEST_F(Ini, WriteIntoAMissingFolderFailsAndSaysWhy)
{
    ArchivoIni f(dir.filePath("no/existe/t.ini"));
    // A missing folder is not created, and the failure leaves text in Error().
    EXPECT_FALSE(f.Escribe(u"A", u"k", u"1"));
    EXPECT_FALSE(f.Error().isEmpty());
}
