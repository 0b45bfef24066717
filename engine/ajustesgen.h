#pragma once
// The settings of a generation run and its run state: globals of the
// program's lifetime, read from the generation dialog at the start of every
// session the run places (the weights of the score live with the
// configuration file). A later request starts from what the previous one
// left.

#include <cstdint>

// Depth of the displacement search, 1 to 6.
extern std::uint8_t Potencia;
// Strictest and most relaxed level of each condition over a run:
// ponderation 0 to 1, alternation 0 to 3, contiguity 0 to 2, preferences 0 to 1.
extern std::uint8_t NivelPonderMax, NivelPonderMin;
extern std::uint8_t NivelAlterMax, NivelAlterMin;
extern std::uint8_t NivelContigMax, NivelContigMin;
extern std::uint8_t NivelPreferMax, NivelPreferMin;
// Prohibitions respected in simple generation.
extern std::uint8_t RespetaProhib;
// Where subjects of high ponderation go: 'P' first hours, 'F' last hours,
// 'A' heavy and light alternate, '?' no rule.
extern char ColocaPonderAlta;
// Show the proposals of an advanced run in the changes viewer.
extern std::uint8_t MostrarCambios;
// A teacher changes building only at a break.
extern std::uint8_t EdifSoloCortes;
// The minimum of sessions per teacher and day is observed; its first level.
extern std::uint8_t MinSesProf;
// Minutes of search per session (0 no limit) and seconds before a halted run
// goes on by itself.
extern std::int32_t MinutosSesion;
extern std::int32_t SegundosParada;
// Advanced generation: complete alternatives are collected as proposals.
extern std::int32_t Avanzada;

// The run state the loops and the search poll.
enum : std::int32_t {
    kGenSigue = 0,    // go on
    kGenPara = 1,     // stop: Parar, or a session could not be placed or moved
    kGenSalta = 2,    // give up the current session
    kGenParaMudo = 3, // stop without the failure banner
};
extern std::int32_t EstadoGen;
