#include "core/respaldo.h"

#include "core/archivo_datos.h"
#include "core/archivos_textos.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/textos.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <QDir>
#include <QString>

namespace {

// The autosave target last refused: the user hears of it once, not at every
// interval.
QString gRehusado;

} // namespace

TRelojRespaldo *IniciaRelojRespaldo(TRelojRespaldo *reloj, std::time_t ahora)
{
    reloj->UltimoTic = ahora;
    reloj->UltimoRespaldo = ahora;
    return reloj;
}

QString ArchivoRespaldo(const QString &nombre)
{
    return plat::BuscaArchivo(plat::Une(plat::DirActual(), nombre + QStringLiteral(".DAT")));
}

QString ArchivoRespaldo()
{
    return ArchivoRespaldo(NombreRespaldo);
}

bool DestinoRespaldoLibre(const QString &ruta)
{
    return !plat::HayEntrada(ruta) || (plat::EsArchivoPropio(ruta) && EsCopiaAutomatica(ruta));
}

int SalvaRespaldo()
{
    const QString ruta = ArchivoRespaldo();
    if (!DestinoRespaldoLibre(ruta)) {
        if (ruta != gRehusado) {
            gRehusado = ruta;
            plat::Ui().Caja(MensajeF(txt::Otros::SRespaldoAjeno, {QDir::toNativeSeparators(ruta)}), TituloAtencion,
                            plat::Icono::Exclamacion, plat::Botones::Ok);
        }
        return 0;
    }
    gRehusado.clear();
    return SalvaDatos(ruta, ClaseCopia::CopiaAutomatica);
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
    SalvaRespaldo();
    return 1;
}
