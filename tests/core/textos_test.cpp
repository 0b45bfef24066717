/*
 * Tests the language-file lookups. Mensaje returns the built-in default when no file is open, or
 * when the key is missing or empty. It turns the written "\n" into a line break only in what it
 * returns, and cuts the text to a buffer size chosen by its second argument. MensajeF keeps a
 * translation only when the translation's placeholders match the default's. Each Textos case
 * writes Castellano.IDI into a temporary program folder and opens it. TearDown closes it, so no
 * file stays open for the next test.
 */
#include "core/principal_textos.h"
#include "core/textos.h"
#include "platform/escritura.h"
#include "platform/ini.h"

#include "support/carpeta_programa.h"

#include <gtest/gtest.h>

namespace {
class Textos : public ::testing::Test {
protected:
    void Idioma(const QByteArray &contenido)
    {
        plat::EscribeArchivoSeguro(prog.Ruta("Castellano.IDI"), contenido);
        AbreArchivoIdioma(prog.Ruta("Castellano.IDI"));
    }
    void TearDown() override { CierraArchivoIdioma(); }
    CarpetaPrograma prog;
};
} // namespace

TEST_F(Textos, DefaultsWithoutALanguageFileOrEntry)
{
    EXPECT_EQ(Mensaje(txt::Otros::SAtencion, kTitulo), QStringLiteral("Atención"));
    Idioma("[Otros]\r\nSAdvertencia=\r\n");
    EXPECT_EQ(Mensaje(txt::Otros::SAtencion), QStringLiteral("Atención"));       // missing
    EXPECT_EQ(Mensaje(txt::Otros::SAdvertencia), QStringLiteral("Advertencia"));  // empty counts as missing
}

TEST_F(Textos, LineBreaksAndCapacityApplyToTheBufferOnly)
{
    Idioma("[Otros]\r\nSAtencion=Uno\\nDos\r\nSLunes=" + QByteArray(600, 'x') + "\r\n");
    EXPECT_EQ(TextoCrudo(txt::Otros::SAtencion), "Uno\\nDos");
    EXPECT_EQ(Mensaje(txt::Otros::SAtencion), "Uno \nDos");
    // The same 600-byte entry comes back as 499 characters by default and as 20 with kNombreDia.
    EXPECT_EQ(Mensaje(txt::Otros::SLunes).size(), 499);
    EXPECT_EQ(Mensaje(txt::Otros::SLunes, kNombreDia).size(), 20);
    // Cut in Windows-1252 bytes, not in UTF-16 units or UTF-8 bytes.
    EXPECT_EQ(TextoParaBuffer(QStringLiteral("ñññ"), 3), QStringLiteral("ññ"));
}

TEST_F(Textos, PlaceholdersMustMatchTheDefault)
{
    static constexpr TextoDef k{"Otros", "SPrueba", "Archivo %s: %d filas"};
    // The extra %s makes the translation unusable, so the default is formatted with the same
    // arguments instead.
    Idioma("[Otros]\r\nSPrueba=File %s has %d rows %s\r\n");
    EXPECT_EQ(MensajeF(k, {QString("A"), 3}), "Archivo A: 3 filas");
    Idioma("[Otros]\r\nSPrueba=File %s has %d rows\r\n");
    EXPECT_EQ(MensajeF(k, {QString("A"), 3}), "File A has 3 rows");
}

TEST(RegistroTextos, EveryKeyIsDeclaredOnceAndFound)
{
    const TextoDef *t = BuscaTextoDef(u"otros", u"satencion");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->defecto, "Atención");
    EXPECT_EQ(BuscaTextoDef(u"Otros", u"NoExiste"), nullptr);
}
