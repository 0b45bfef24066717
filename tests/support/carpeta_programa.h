#pragma once
// A temporary program folder for a test: the program and current folders
// point at it for the test's scope and are restored afterwards.

#include "platform/rutas.h"

#include <QTemporaryDir>

class CarpetaPrograma {
public:
    CarpetaPrograma() : antes_(plat::DirPrograma()), actualAntes_(plat::DirActual())
    {
        plat::FijaDirPrograma(dir_.path());
    }
    ~CarpetaPrograma()
    {
        plat::FijaDirPrograma(antes_);
        plat::FijaDirActual(actualAntes_);
    }
    QString Ruta(const QString &nombre = {}) const { return nombre.isEmpty() ? dir_.path() : dir_.filePath(nombre); }

private:
    QTemporaryDir dir_;
    QString antes_, actualAntes_;
};

// Test fixtures and data shipped with the tests.
inline QString DatoPrueba(const QString &nombre)
{
    return QStringLiteral(DARTOMEL_TEST_DATA "/") + nombre;
}
