// The session stack against its subject entries on realistic schools: a
// stack built from the entries follows them; each kind of change of the
// entries leaves records that do not, until the stack is brought in step,
// which carries the placement over; data in error leave the stack alone.
#include "bench/escuela/escuela.h"
#include "core/modelo.h"
#include "engine/claves.h"
#include "engine/pilaentradas.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

int Colocadas()
{
    int n = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
        n += TieneAsig(Pila[s]) && Pila[s].Inicio >= 0;
    return n;
}

// The first entry in use of its own hours (no connection, no pool) after
// slot `desde`.
int Entrada(int desde = -1)
{
    for (int e = desde + 1; e < NAsig; ++e)
        if (ListaAsig[e].ID == e && ListaAsig[e].NCON == IdVacio && ListaAsig[e].NCONFLEX == IdVacio &&
            ListaAsig[e].PROF[0] != '*')
            return e;
    return -1;
}

class PilaEntradas : public ModeloVacio, public ::testing::WithParamInterface<escuela::Perfil>
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        ReorganizarAutomat = 0;
        HayErrores = 0;
    }
    void TearDown() override { HayErrores = 0; }
};

// Ordinary and flexible connections, pools and several rooms included.
TEST_P(PilaEntradas, AStackBuiltFromTheEntriesFollowsThem)
{
    escuela::GeneraEscuela(GetParam(), 2);
    EXPECT_TRUE(PilaSigueEntradas());
    InteraccionGuionada ui;
    EXPECT_EQ(AlineaPilaConEntradas(), 0) << "nothing to do";
}

INSTANTIATE_TEST_SUITE_P(Perfiles, PilaEntradas,
                         ::testing::Values(escuela::Perfil::Pequeno, escuela::Perfil::Escuela,
                                           escuela::Perfil::Densa));

struct Cambio
{
    const char *nombre;
    std::function<void()> hace;
    bool conservaColocacion; // every placed session keeps a start
};

TEST_F(PilaEntradas, EachChangeOfTheEntriesIsFollowedWithThePlacementCarriedOver)
{
    const Cambio cambios[] = {
        {"two entries swap slots",
         [] {
             const int a = Entrada(), b = Entrada(a);
             std::swap(ListaAsig[a], ListaAsig[b]);
             std::swap(ListaAsig[a].ID, ListaAsig[b].ID);
         },
         true},
        {"pupils", [] { ListaAsig[Entrada()].NALUM += 1; }, true},
        {"type", [] { ListaAsig[Entrada()].TIPO = 'B'; }, true},
        {"an hour fewer",
         [] {
             AsigRec &e = ListaAsig[Entrada()];
             const int horas = std::atoi(e.NHORAS);
             plat::CopiaAnsiCampo(e.NHORAS, sizeof e.NHORAS, std::to_string(horas - 1));
             plat::CopiaAnsiCampo(e.SESI, sizeof e.SESI, std::string(std::size_t(horas - 1), '1'));
         },
         false},
        {"an entry emptied", [] { VaciaEntrada(ListaAsig[Entrada()]); }, false},
        {"the same hours in other lengths",
         [] {
             // An entry of several sessions, made one of all its hours.
             int k = Entrada();
             while (k >= 0 && strnlen(ListaAsig[k].SESI, sizeof ListaAsig[k].SESI) < 2)
                 k = Entrada(k);
             ASSERT_GE(k, 0);
             AsigRec &e = ListaAsig[k];
             plat::CopiaAnsiCampo(e.SESI, sizeof e.SESI, std::string(e.NHORAS, strnlen(e.NHORAS, 3)));
         },
         false},
        {"a pool row given to another level",
         [] {
             ClavesPendientes = 1;
             ASSERT_EQ(AsignaClav(), 1);
             int f = IdVacio;
             for (int i = 0; i <= UltimaSesion && f == IdVacio; ++i)
                 if (TieneAsig(Pila[i]) && Pila[i].FilaAsigProf >= 0 && Pila[i].FilaAsigProf < NAsigProf)
                     f = Pila[i].FilaAsigProf;
             ASSERT_NE(f, IdVacio);
             ListaAsigProf[f].NIVEL[0] = '#';
         },
         true},
        {"an entry added",
         [] {
             const int e = Entrada();
             ListaAsig[NAsig] = ListaAsig[e];
             ListaAsig[NAsig].ID = NAsig;
             ++NAsig;
         },
         true},
    };
    for (const Cambio &c : cambios) {
        SCOPED_TRACE(c.nombre);
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 2);
        const int antes = Colocadas();
        c.hace();
        EXPECT_FALSE(PilaSigueEntradas());
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        EXPECT_EQ(AlineaPilaConEntradas(), 1);
        EXPECT_TRUE(PilaSigueEntradas());
        if (c.conservaColocacion)
            EXPECT_EQ(Colocadas(), antes);
        else
            EXPECT_GE(Colocadas(), antes - 6) << "at most the changed entry's sessions";
    }
}

// Data the checks before a run refuse (a group without its level, pupils
// beyond what a room seats) are followed as they stand, without the checks:
// no word, the errors found left as they were, no placement lost.
TEST_F(PilaEntradas, DataTheChecksRefuseAreFollowedAsTheyStand)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 2);
    const int antes = Colocadas();
    ListaGrup[0].NIVEL[0] = '\0';
    ListaAsig[Entrada()].NALUM = 999;
    HayErrores = 1;
    InteraccionGuionada ui; // no box
    EXPECT_EQ(AlineaPilaConEntradas(), 1);
    EXPECT_TRUE(PilaSigueEntradas());
    EXPECT_EQ(Colocadas(), antes);
    EXPECT_EQ(HayErrores, 1);
}

} // namespace
