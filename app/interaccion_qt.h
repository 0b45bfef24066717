#pragma once
// The windows' side of the user interfaces of the headless libraries.

#include "platform/interfaz.h"

class InteraccionQt final : public plat::Interaccion {
public:
    int Caja(const QString &texto, const QString &titulo, plat::Icono icono, plat::Botones botones,
             int porDefecto) override;
    QString AbreArchivo(const plat::DialogoArchivo &d) override;
    QString GuardaArchivo(const plat::DialogoArchivo &d) override;
};
