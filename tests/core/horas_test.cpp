/*
 * Checks how hour texts become half-hour counts: CuentaMediasHoras reads at most three leading
 * characters, each hour two and the half sign one, and DuracionSesion returns the n-th item of a
 * session text, durations in half hours and markers as their characters.
 */
#include "core/horas.h"

#include "core/modelo.h"

#include <gtest/gtest.h>
#include <string>

TEST(CuentaMediasHoras, Cases)
{
    const std::string m(1, '\xBD');
    struct Caso
    {
        std::string texto;
        int medias;
    } casos[] = {
        {"1", 2},
        {"1" + m, 3},
        {"12", 24},
        {m, 1},
        {"2" + m, 5},
        {"", 0},
        {"1 " + m, 2},
        {" 3 ", 6},
        {"999", 1998},
        {"1234", 246},
        {"1" + m + "2", 2}, // a half sign
                            // before a digit
                            // cuts there
        {"1" + m + "x", 3},
        {"x1", 0},
        {m + "1", 0},
        {"   4", 0}, // only three characters
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CuentaMediasHoras(c.texto.c_str()), c.medias);
    }
    EXPECT_EQ(CuentaMediasHoras(nullptr), 0);
}

TEST(DuracionSesion, ItemsAndMarkers)
{
    const std::string m(1, kMedia);
    const std::string texto = "2" + m + "(1).3";
    // "2" and the half sign give 5 half hours; positions past the last item give 0.
    const int items[] = {5, '(', 2, ')', '.', 6, 0, 0};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(DuracionSesion(texto.c_str(), n), items[n]) << n;
    EXPECT_EQ(DuracionSesion("", 0), 0);
    EXPECT_EQ(DuracionSesion(nullptr, 0), 0);
}
