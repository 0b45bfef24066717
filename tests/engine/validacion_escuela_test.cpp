#include "bench/escuela/escuela.h"
#include "core/error.h"
#include "engine/claves.h"
#include "engine/comprobacion.h"
#include "support/conjunto_datos.h"

#include <gtest/gtest.h>

namespace {

class ValidacionEscuela : public ConjuntoDatos, public ::testing::WithParamInterface<escuela::Perfil>
{
};

// The realistic data sets are feasible by construction: every check passes.
TEST_P(ValidacionEscuela, EveryCheckPasses)
{
    escuela::GeneraEscuela(GetParam(), 1);
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    LlenaTablasDatos();
    VaciaErrores();
    EXPECT_EQ(ValidaDatos(), 0);
    EXPECT_EQ(Errores(), std::vector<LineaError>{});
    EXPECT_EQ(HayErrores, 0);
    EXPECT_EQ(LeeErrores().size(), 6u); // the headings
}

// The checks before a run, with the warnings of a solution built from
// scratch: nothing to report.
TEST_P(ValidacionEscuela, TheChecksBeforeARunPass)
{
    escuela::GeneraEscuela(GetParam(), 1);
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    LlenaTablasDatos();
    SolucionDesdeCero = 1;
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
    EXPECT_EQ(CompruebaGeneracion(), 1);
    EXPECT_EQ(Errores(), std::vector<LineaError>{});
}

INSTANTIATE_TEST_SUITE_P(Perfiles, ValidacionEscuela,
                         ::testing::Values(escuela::Perfil::Pequeno, escuela::Perfil::Escuela,
                                           escuela::Perfil::Grande));

} // namespace
