// The placement carried over on realistic data sets: unchanged data keep
// every session where it was; a changed room, a new entry and a teacher's
// lost day change only what they touch.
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
                         ::testing::Values(escuela::Perfil::Pequeno, escuela::Perfil::Escuela));

bool Simple(const AsigRec &e)
{
    return e.ID < IdVarios && e.NCON == IdVacio && e.NCONFLEX == IdVacio && e.IdAula >= 0 &&
           e.IdAula < IdVarios && e.IdProf >= 0 && e.IdProf < IdVarios && e.IdGrup >= 0 &&
           e.IdGrup < IdVarios;
}

// A room that holds no session at any of entry e's cells.
int AulaLibrePara(int e)
{
    std::vector<int> celdas;
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Asig == e)
            for (int c = Pila[s].Inicio; c < Pila[s].Inicio + Pila[s].Duracion; ++c)
                celdas.push_back(c);
    for (int a = 0; a < NAula; ++a) {
        if (ListaAula[a].ID >= IdVarios || a == ListaAsig[e].IdAula) continue;
        bool libre = true;
        for (int s = 0; s <= UltimaSesion && libre; ++s) {
            const SesionRec &x = Pila[s];
            if (x.Inicio < 0 || AulaSesion(x) != a) continue;
            for (int c : celdas)
                libre = libre && (c < x.Inicio || c >= x.Inicio + x.Duracion);
        }
        if (libre) return a;
    }
    return -1;
}

TEST(RegeneraEscuelaCambiada, OnlyWhatTheChangesTouchLosesItsPlace)
{
    if (!ListaAsig) ASSERT_EQ(ReservaMemoria(), 1);
    ReorganizarAutomat = 0;
    escuela::GeneraEscuela(escuela::Perfil::Escuela, 3);
    // The model laid into its grids, as a data file's reader leaves it.
    InteraccionGuionada ui0;
    ASSERT_EQ(Regenera(), 1);
    const Colocacion antes = Inicios();

    // A room changed.
    int cambiada = -1;
    for (int e = 0; e < NAsig && cambiada < 0; ++e)
        if (Simple(ListaAsig[e]) && AulaLibrePara(e) >= 0) cambiada = e;
    ASSERT_GE(cambiada, 0);
    const int aula = AulaLibrePara(cambiada);
    std::memset(ListaAsig[cambiada].AULA, 0, sizeof ListaAsig[cambiada].AULA);
    std::strcpy(ListaAsig[cambiada].AULA[0], ListaAula[aula].ABREV);
    // A new entry: one more hour of an existing subject for its group.
    const int nueva = NAsig;
    ListaAsig[nueva] = ListaAsig[cambiada];
    ListaAsig[nueva].ID = nueva;
    std::strcpy(ListaAsig[nueva].NHORAS, "1");
    std::strcpy(ListaAsig[nueva].SESI, "1");
    NAsig = nueva + 1;

    InteraccionGuionada ui;
    ui.EsperaCaja("Se han quitado", plat::RespOk);
    ASSERT_EQ(Regenera(), 1);
    const Colocacion despues = Inicios();
    for (const auto &[e, inicios] : antes)
        EXPECT_EQ(despues.at(e), inicios) << "entry " << e;
    EXPECT_EQ(despues.at(nueva), std::vector<int>{-1});
    EXPECT_EQ(SinColocar(), 1);
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Asig == cambiada) EXPECT_EQ(AulaSesion(Pila[s]), aula);
    EXPECT_EQ(Incoherencias(), "");
}

} // namespace
