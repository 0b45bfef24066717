#include "interchange/idioma2.h"

#include "core/modelo.h"
#include "core/textos.h"
#include "ui/traduccion.h"

bool CambiaIdioma(const QString &nombre)
{
    if (!FijaNombreIdioma(nombre)) return false;
    CierraArchivoIdioma();
    AbreArchivoIdioma(RutaArchivoIdioma());
    return true;
}
