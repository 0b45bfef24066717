#pragma once
// A silent generation window that keeps every text of the run's main label,
// for a test to ask what a run told the user on its way.

#include "engine/generar.h"

#include <algorithm>
#include <QString>
#include <vector>

class VentanaRotulos : public VentanaGenMuda
{
public:
    std::vector<QString> rotulos;
    void Rotulo(RotuloGen r, const QString &texto) override
    {
        VentanaGenMuda::Rotulo(r, texto);
        if (r == RotuloGen::TextoGen) rotulos.push_back(texto);
    }
    bool Vio(const char *fragmento) const
    {
        return std::any_of(rotulos.begin(), rotulos.end(),
                           [&](const QString &t) { return t.contains(QLatin1String(fragmento)); });
    }
};
