#include "core/archivo_datos.h"

int SalvaDatos(const QString &)
{
    return 0;
}
