#pragma once
// The generation settings are globals of the program's lifetime: a run, or
// the wizard's preset, leaves them to the next request. A test that starts
// from the program as it starts gives them back the values they had before
// any test ran.

#include "engine/ajustesgen.h"

#include <cstdint>

struct AjustesGen
{
    std::uint8_t potencia, ponderMax, ponderMin, alterMax, alterMin, contigMax, contigMin, preferMax,
        preferMin, respetaProhib, mostrarCambios, edifSoloCortes, minSesProf;
    char ponderAlta;
    std::int32_t minutosSesion, segundosParada, avanzada, estadoGen;

    static AjustesGen Actuales()
    {
        return {Potencia,       NivelPonderMax, NivelPonderMin, NivelAlterMax,  NivelAlterMin,
                NivelContigMax, NivelContigMin, NivelPreferMax, NivelPreferMin, RespetaProhib,
                MostrarCambios, EdifSoloCortes, MinSesProf,     ColocaPonderAlta, MinutosSesion,
                SegundosParada, Avanzada,       EstadoGen};
    }
    void Pon() const
    {
        Potencia = potencia;
        NivelPonderMax = ponderMax;
        NivelPonderMin = ponderMin;
        NivelAlterMax = alterMax;
        NivelAlterMin = alterMin;
        NivelContigMax = contigMax;
        NivelContigMin = contigMin;
        NivelPreferMax = preferMax;
        NivelPreferMin = preferMin;
        RespetaProhib = respetaProhib;
        MostrarCambios = mostrarCambios;
        EdifSoloCortes = edifSoloCortes;
        MinSesProf = minSesProf;
        ColocaPonderAlta = ponderAlta;
        MinutosSesion = minutosSesion;
        SegundosParada = segundosParada;
        Avanzada = avanzada;
        EstadoGen = estadoGen;
    }
};

// Read as the test program loads: the settings' own initial values, which
// are constants set before any code runs.
inline const AjustesGen kAjustesGenDeArranque = AjustesGen::Actuales();
