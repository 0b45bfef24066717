#include "core/respaldo.h"

#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "platform/rutas.h"

#include <QString>

TRelojRespaldo *IniciaRelojRespaldo(TRelojRespaldo *reloj, std::time_t ahora)
{
    reloj->UltimoTic = ahora;
    reloj->UltimoRespaldo = ahora;
    return reloj;
}

QString ArchivoRespaldo()
{
    return plat::Une(plat::DirActual(), NombreRespaldo + QStringLiteral(".DAT"));
}

int CompruebaRespaldo(TRelojRespaldo &reloj, bool existeFormGenerar, std::time_t ahora)
{
    if (ahora == reloj.UltimoTic) return 0;
    reloj.UltimoTic = ahora;
    if (!DatosCargados) return 0;
    // Exactly the interval does not save yet.
    if (!(std::difftime(ahora, reloj.UltimoRespaldo) > MinutosRespaldo * 60.0)) return 0;
    // A skipped write waits a whole new interval, as a written one does.
    reloj.UltimoRespaldo = ahora;
    if (!DatosCargados || existeFormGenerar) return 0;
    SalvaDatos(ArchivoRespaldo());
    return 1;
}
