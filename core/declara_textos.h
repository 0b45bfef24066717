// Makes the texts of one ".textos" file constants of namespace txt::<section>.
// Use from a header with #pragma once:
//     #define TEXTOS_ARCHIVO "core/principal.textos"
//     #include "core/declara_textos.h"
#include "core/textos.h"

#ifndef TEXTOS_ARCHIVO
#error "TEXTOS_ARCHIVO must name the .textos file to declare"
#endif

#define TEXTO(S, K, D)                                                                                       \
    namespace txt::S {                                                                                       \
    inline constexpr ::TextoDef K{#S, #K, D};                                                                \
    }
#include TEXTOS_ARCHIVO
#undef TEXTO
#undef TEXTOS_ARCHIVO
