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

// What the user last heard of a refused autosave: the same target refused
// for the same reason is told once, not at every interval.
QString gRehusado;

void AvisaRehusado(const QString &texto)
{
    if (texto == gRehusado) return;
    gRehusado = texto;
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

int gActos = 0;
bool (*gConsultaActo)() = nullptr;

} // namespace

ActoEnCurso::ActoEnCurso()
{
    ++gActos;
}

ActoEnCurso::~ActoEnCurso()
{
    --gActos;
}

bool HayActoEnCurso()
{
    return gActos > 0 || CambiosEnCurso > 0 || (gConsultaActo && gConsultaActo());
}

void FijaConsultaActo(bool (*consulta)())
{
    gConsultaActo = consulta;
}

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

QString MotivoRespaldoOcupado(const QString &ruta)
{
    if (const QString motivo = plat::MotivoNoEscribible(ruta); !motivo.isEmpty()) return motivo;
    if (!plat::HayEntrada(ruta) || EsCopiaAutomatica(ruta)) return {};
    QByteArray firma;
    QString error;
    if (!plat::LeeInicioArchivo(ruta, 8, firma, &error)) return error;
    const bool datos = firma.toUpper() == QByteArray(kFirmaDatos, 8);
    return Mensaje(datos ? txt::Otros::SRespaldoDatos : txt::Otros::SRespaldoOtro);
}

int SalvaRespaldo()
{
    const QString ruta = ArchivoRespaldo();
    // The autosave copy opened as the data set holds the user's work, which
    // only "Salvar datos" writes (and unmarks): written as a copy it would
    // stay one, and another data set's autosave would replace it.
    if (MismoArchivo(ruta, ArchivoDatos)) {
        AvisaRehusado(MensajeF(txt::Otros::SRespaldoAbierto, {QDir::toNativeSeparators(ruta)}));
        return 0;
    }
    if (const QString motivo = MotivoRespaldoOcupado(ruta); !motivo.isEmpty()) {
        AvisaRehusado(MensajeF(txt::Otros::SRespaldoAjeno, {QDir::toNativeSeparators(ruta), motivo}));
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
    // The idle tick also runs inside the event loops of an act's dialogs:
    // the model may then hold a move half made (a ring taken from its
    // origin and not yet put anywhere). The copy waits for the act to end
    // and is written at the first tick after it, not an interval later.
    // The generation dialog keeps its own rule below.
    if (!existeFormGenerar && HayActoEnCurso()) return 0;
    // A skipped write waits a whole new interval, as a written one does.
    reloj.UltimoRespaldo = ahora;
    if (!DatosCargados || existeFormGenerar) return 0;
    SalvaRespaldo();
    return 1;
}
