#pragma once
// A run from scratch on a data set with free texts says first that it drops
// them and asks whether to go on: the answer of a user who goes on.

#include "core/modelo.h"
#include "support/interaccion_guionada.h"

#include <QString>

inline int TextosLibresEnUso()
{
    int n = 0;
    for (int k = 0; k < MaxTextosLibres; ++k)
        if (const TextoLibreRec *t = RegTextoLibre(k); t && t->Celda != -1) ++n;
    return n;
}

// Expects the question when the data set in memory has free texts.
inline void SigueSinTextosLibres(InteraccionGuionada &ui)
{
    if (TextosLibresEnUso() > 0)
        ui.EsperaCaja(QStringLiteral("Textos libres en esta solución: %1.").arg(TextosLibresEnUso()),
                      plat::RespSi);
}
