// The preparation on realistic data sets: every ring closes over consecutive
// stack positions and the sessions of every subject entry make up its hours.
#include "bench/escuela/escuela.h"
#include "engine/cuadros.h"
#include "engine/numerar.h"
#include "support/modelo_vacio.h"

#include <vector>

namespace {

class PilaEscuela : public ModeloVacio, public ::testing::WithParamInterface<escuela::Perfil>
{
};

TEST_P(PilaEscuela, RingsCloseAndSessionsCoverTheHours)
{
    escuela::GeneraEscuela(GetParam(), 7);
    SolucionDesdeCero = 0;
    ASSERT_EQ(Numerar(), 1);
    for (int i = 1; i < NAsig; ++i)
        ASSERT_LE(OrdenDificultad[i - 1].Peso, OrdenDificultad[i].Peso);
    ASSERT_EQ(Apila(), 1);
    ASSERT_GE(UltimaSesion, 0);

    std::vector<int> mitades(std::size_t(NAsig), 0);
    for (int s = 0; s <= UltimaSesion; ++s) {
        const SesionRec &x = Pila[s];
        ASSERT_EQ(x.Inicio, -1);
        // Walk the ring: it comes back to s, over positions next to each other.
        int menor = s, mayor = s, i = s, pasos = 0;
        do {
            i = Pila[i].SigConectada;
            ASSERT_GE(i, 0);
            ASSERT_LE(i, UltimaSesion);
            menor = std::min(menor, i);
            mayor = std::max(mayor, i);
            ++pasos;
        } while (i != s && pasos <= UltimaSesion);
        ASSERT_EQ(i, s) << "ring of " << s << " does not close";
        EXPECT_EQ(mayor - menor + 1, pasos) << "ring of " << s;
        if (x.Asig >= 0 && x.Asig < NAsig) mitades[std::size_t(x.Asig)] += x.Duracion;
    }
    for (int e = 0; e < NAsig; ++e) {
        if (ListaAsig[e].ID >= IdVacio) continue;
        EXPECT_EQ(mitades[std::size_t(e)], CuentaMediasHoras(ListaAsig[e].NHORAS)) << "entry " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Perfiles, PilaEscuela,
                         ::testing::Values(escuela::Perfil::Pequeno, escuela::Perfil::Escuela,
                                           escuela::Perfil::Grande));

} // namespace
