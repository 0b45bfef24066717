// The placement carried over on realistic data sets: unchanged data keep
// every session where it was.
#include "bench/escuela/escuela.h"
#include "coherencia.h"
#include "core/archivo_datos.h"
#include "engine/regenera.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

// The starts of the sessions of every subject entry, and of its parts.
using Colocacion = std::map<int, std::vector<int>>;

Colocacion Inicios()
{
    Colocacion c;
    for (int s = 0; s <= UltimaSesion; ++s) {
        const SesionRec &x = Pila[s];
        if (x.Asig < 0 || x.Asig >= MaxAsig) continue;
        c[x.Asig].push_back(x.Inicio);
    }
    for (auto &[e, v] : c)
        std::sort(v.begin(), v.end());
    return c;
}

int SinColocar()
{
    int n = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio < 0) ++n;
    return n;
}

class RegeneraEscuela : public ModeloVacio, public ::testing::WithParamInterface<escuela::Perfil>
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        ReorganizarAutomat = 0;
    }
};

TEST_P(RegeneraEscuela, UnchangedDataKeepTheWholeTimetable)
{
    escuela::GeneraEscuela(GetParam(), 3);
    const Colocacion antes = Inicios();
    ASSERT_EQ(SinColocar(), 0);
    InteraccionGuionada ui; // nothing lost, nothing told
    ASSERT_EQ(Regenera(), 1);
    // The halves of a laboratory split, one entry per level, keep theirs.
    EXPECT_EQ(Inicios(), antes);
    EXPECT_EQ(SinColocar(), 0);
    EXPECT_EQ(Incoherencias(), "");
}

INSTANTIATE_TEST_SUITE_P(Perfiles, RegeneraEscuela,
                         ::testing::Values(escuela::Perfil::Pequeno, escuela::Perfil::Escuela,
                                           escuela::Perfil::Grande, escuela::Perfil::Densa));

} // namespace
