/*
 * Defines the generation settings and the run state with the values a program starts with: search
 * depth 2, every condition level 0, prohibitions respected, no high-ponderation rule.
 */
#include "engine/ajustesgen.h"

std::uint8_t Potencia = 2;
std::uint8_t NivelPonderMax = 0, NivelPonderMin = 0;
std::uint8_t NivelAlterMax = 0, NivelAlterMin = 0;
std::uint8_t NivelContigMax = 0, NivelContigMin = 0;
std::uint8_t NivelPreferMax = 0, NivelPreferMin = 0;
std::uint8_t RespetaProhib = 1;
char ColocaPonderAlta = '?';
std::uint8_t MostrarCambios = 0;
std::uint8_t EdifSoloCortes = 1;
std::uint8_t MinSesProf = 0;
std::int32_t MinutosSesion = 0;
// A halted run goes on by itself after ten seconds until this is changed.
std::int32_t SegundosParada = 10;
std::int32_t Avanzada = 0;
std::int32_t EstadoGen = kGenSigue;
