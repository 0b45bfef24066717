#pragma once
// A model allocated once and emptied before every test, so that no test
// depends on what another left behind.

#include "platform/codepage.h"
#include "core/modelo.h"

#include <cstring>
#include <gtest/gtest.h>

class ModeloVacio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ListaAsig) {
            ASSERT_EQ(ReservaMemoria(), 1);
        }
        // The general parameters as a new model has them: a test that set
        // breaks or options leaves none to the next.
        SemanaPorDefecto();
        MediasHoras = SesionesEnMitad = PrGrAs = ProfIndet = AulaIndet = ConexFlex = MacrosPref =
            NoNuevosNombres = 0;
        HaySolucion = 0;
        SolucionModificada = 0;
        EventosDatos = 1;
        BorraDatos();
        BorraSolucion(1);
        LiberaAuxAsig();
    }

    // A teacher, group or room in slot i with its abbreviation.
    static ProfRec &Recurso(ProfRec *tabla, std::int32_t &cuenta, int i, const char *abrev)
    {
        tabla[i].ID = i;
        plat::CopiaAnsiCampo(tabla[i].ABREV, sizeof tabla[i].ABREV, std::string_view(abrev));
        if (cuenta <= i) cuenta = i + 1;
        return tabla[i];
    }
};
