#pragma once
#define TEXTOS_ARCHIVO "ui/componentes.textos"
#include "core/declara_textos.h"

// The grid pack's texts are taken as the language file gives them (a
// backslash-n stays two characters), but for these two, which read as
// messages.
inline QString TextoComponentes(const TextoDef &t)
{
    if (&t == &txt::Otros::SwwTipoBusqueda || &t == &txt::Otros::SwwVaciar) return Mensaje(t);
    return TextoCrudo(t);
}
