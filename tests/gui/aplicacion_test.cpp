/*
 * Checks that EntregaProtegida returns true when the wrapped call succeeds, returns false after
 * one box showing the message of a standard or table error, and returns false with no box for
 * plat::Aborta.
 */
#include "app/aplicacion.h"
#include "platform/dbf/error.h"

#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(Aplicacion, ErrorsAtTheTopOfTheLoopAreShownAndAbortsAreSilent)
{
    InteraccionGuionada ui;  // fails on any box not expected here
    ui.EsperaCaja("disco lleno", plat::RespOk).EsperaCaja("tabla prof.dbf", plat::RespOk);
    EXPECT_TRUE(EntregaProtegida([] { return true; }));
    EXPECT_FALSE(EntregaProtegida([]() -> bool { throw std::runtime_error("disco lleno"); }));
    EXPECT_FALSE(EntregaProtegida([]() -> bool { throw plat::ErrorTabla("tabla prof.dbf dañada"); }));
    EXPECT_FALSE(EntregaProtegida([]() -> bool { throw plat::Aborta{}; }));
}
