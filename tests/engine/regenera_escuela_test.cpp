// The placement carried over on realistic data sets: unchanged data keep
// every session where it was, and a timetable only looked at its stack as
// it stood; the conflicts between carried-over rings resolved as the walk
// of every pair of sessions resolves them.
#include "bench/escuela/escuela.h"
#include "bench/regenera_pares.h"
#include "coherencia.h"
#include "core/archivo_datos.h"
#include "engine/edicion.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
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

// The stack as the program keeps it (built in its order of difficulty, the
// placement carried over), a tenth of its rings taken off by hand: asked to
// keep a stack in step with its data, the rebuilding leaves every record as
// it stood, though alike sessions and alike blocks of a connection are
// placed in another order than the stack deals them and the sessions taken
// off keep their pool teachers.
TEST_P(RegeneraEscuela, ATimetableOnlyLookedAtKeepsItsStack)
{
    escuela::GeneraEscuela(GetParam(), 3);
    InteraccionGuionada ui;
    ASSERT_EQ(Regenera(), 1);
    for (int s = 0; s <= UltimaSesion; s += 10)
        if (Pila[s].Inicio >= 0) QuitaAnillo(s);
    const std::vector<SesionRec> antes(Pila, Pila + UltimaSesion + 1);
    Regenerado = 0;
    ASSERT_EQ(Regenera(true), 1);
    ASSERT_EQ(UltimaSesion + 1, int(antes.size()));
    EXPECT_EQ(std::memcmp(Pila, antes.data(), antes.size() * sizeof(SesionRec)), 0);
    EXPECT_EQ(Incoherencias(), "");
}

INSTANTIATE_TEST_SUITE_P(Perfiles, RegeneraEscuela,
                         ::testing::Values(escuela::Perfil::Pequeno, escuela::Perfil::Escuela,
                                           escuela::Perfil::Grande, escuela::Perfil::Densa));

// The third stage of the rebuilding takes off the sessions that the walk of
// every later session for every placed one takes off, in the same order, on
// schools whose carried-over timetable clashes every way (other teachers
// and rooms for entries, rings moved onto the starts of their groups and of
// their entries, pool sessions without their teacher) and on one that does
// not clash at all.
class TerceraEtapaRegenera : public ModeloVacio
{
};

TEST_F(TerceraEtapaRegenera, TakesOffWhatTheWalkOfEveryPairTakesOff)
{
    struct Caso
    {
        escuela::Perfil perfil;
        std::uint64_t semilla;
        int cambios;
    };
    const Caso casos[] = {
        {escuela::Perfil::Pequeno, 1, 0},
        {escuela::Perfil::Pequeno, 2, 4},
        {escuela::Perfil::Pequeno, 3, 12},
        {escuela::Perfil::Escuela, 5, 25},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(::testing::Message() << "profile " << int(c.perfil) << ", seed " << c.semilla);
        // The stack after the stage, and the sessions it took off in order.
        auto corre = [&](auto etapa) {
            escuela::GeneraEscuela(c.perfil, c.semilla);
            regenera_pares::FuerzaConflictos(c.semilla, c.cambios);
            RegistraCambios(true);
            etapa();
            std::pair<std::vector<SesionRec>, std::vector<std::int32_t>> r{
                std::vector<SesionRec>(Pila, Pila + UltimaSesion + 1), CambiosRegistrados().Sesiones};
            RegistraCambios(false);
            return r;
        };
        const auto pares = corre([] { regenera_pares::TerceraEtapa(); });
        const auto nueva = corre([] { QuitaConflictosRegen(); });
        EXPECT_EQ(nueva.second, pares.second);
        ASSERT_EQ(nueva.first.size(), pares.first.size());
        EXPECT_EQ(std::memcmp(nueva.first.data(), pares.first.data(), pares.first.size() * sizeof(SesionRec)),
                  0);
        EXPECT_EQ(pares.second.empty(), c.cambios == 0) << pares.second.size() << " sessions taken off";
    }
}

} // namespace
