#include "engine/carga.h"

#include "core/archivo_datos.h"
#include "core/archivos_textos.h"
#include "core/cambios.h"
#include "core/config.h"
#include "core/departamentos.h"
#include "core/lectura_antigua.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "core/textos.h"
#include "engine/numerar.h"
#include "engine/sesiones.h"
#include "engine/vistas.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <cstdint>
#include <QDir>
#include <QFileInfo>

namespace {

void ColocaSesion(int n)
{
    SesionRec &s = Pila[n];
    // In 64 bits: a damaged file may store a start near the largest int.
    if (s.Inicio < 0 || std::int64_t(s.Inicio) + s.Duracion > NDias * NHoras * 2) {
        s.Inicio = -1;
        return;
    }
    // A room cell without a free layer of its own ring: the ring is left out.
    if (!OcupaSesion(n)) QuitaSesion(n);
}

QString CarpetaDe(const QString &ruta)
{
    return QDir::cleanPath(QFileInfo(ruta).absolutePath());
}

void Error(const QString &texto)
{
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
}

// Tells the user why a file was not read, and leaves nothing named that a
// save could write over it.
int Rechaza(ResultadoLectura r, const QString &detalle)
{
    VaciaModelo();
    ArchivoDatos.clear();
    UnidadDatos.clear();
    DirDatos.clear();
    NombreDatos.clear();
    ExtDatos.clear();
    switch (r) {
    case ResultadoLectura::NoCabe:
        Error(Mensaje(txt::Otros::SArchivNoCabe));
        break;
    case ResultadoLectura::Danado:
        Error(MensajeF(txt::Otros::SArchivDanado, {detalle}));
        break;
    default:
        Error(Mensaje(txt::Otros::SArchivNoComp));
        break;
    }
    return 0;
}

// The values the read held to their ranges: the user learns which records
// took which value before a save writes them.
void AvisaAjustes()
{
    const QStringList &ajustes = UltimosValoresAjustados();
    if (ajustes.isEmpty()) return;
    constexpr int kLineas = 20;
    QStringList lineas = ajustes.mid(0, kLineas);
    if (ajustes.size() > kLineas)
        lineas << MensajeF(txt::Otros::SAjustesMas, {QString::number(ajustes.size() - kLineas)});
    plat::Ui().Caja(Mensaje(txt::Otros::SValoresAjustados) + QLatin1Char('\n') +
                        lineas.join(QLatin1Char('\n')),
                    TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

int LeeBytes(const QByteArray &datos)
{
    QString detalle;
    plat::CursorOcupado cursor;
    plat::Prog().Estado(Mensaje(txt::Otros::STrabajando) + QStringLiteral(": ") + ArchivoDatos);
    const ResultadoLectura r = CargaDatos(datos, &detalle);
    plat::Prog().Medidor(0);
    plat::Prog().Estado(QString());
    if (r != ResultadoLectura::Leido) return Rechaza(r, detalle);
    DatosDeRespaldo = EsCopiaAutomatica(datos) ? 1 : 0;
    TituloDatos();
    UltimoDir = CarpetaDe(ArchivoDatos);
    AvisaAjustes();
    return 1;
}

bool LeeArchivoDatos(const QString &ruta, QByteArray &datos)
{
    const QString archivo = plat::BuscaArchivo(ruta);
    QString error;
    if (plat::LeeArchivo(archivo, datos, &error)) {
        // A save of this file, its configuration or its kept states killed
        // before its rename left its temporary file here; a start finds only
        // those beside the recent files.
        plat::BorraRestosEscritura(QFileInfo(archivo).absolutePath());
        // So does an import or export of the department folder killed half
        // way: the data set opened finds it whole.
        CompletaCarpetaDepart();
        return true;
    }
    // The reason stands on a line of its own, as a sentence.
    QString texto = Mensaje(txt::Otros::SImposibleAbrir) + QLatin1Char('\n') + QDir::toNativeSeparators(ruta);
    if (!error.isEmpty())
        texto += QLatin1Char('\n') + error.front().toUpper() + error.mid(1) + QLatin1Char('.');
    Error(texto);
    return false;
}

} // namespace

void ColocaPilaLeida()
{
    const int n = UltimaSesion + 1;
    plat::Prog().Medidor(0);
    int medido = 0;
    for (int i = 0; i < n; ++i) {
        // Set as the sessions come: the rings before this one were laid in
        // whole hours.
        if (Pila[i].Duracion == 1) MediasHoras = 1;
        HeredaAsigProf(i);
        const int porcentaje = int(std::int64_t(i) * 100 / n);
        if (porcentaje % 2 == 0 && porcentaje != medido) {
            medido = porcentaje;
            plat::Prog().Medidor(porcentaje);
        }
        ColocaSesion(i);
    }
}

ResultadoLectura CargaDatos(const QByteArray &datos, QString *detalle)
{
    const ResultadoLectura r = LeeRegistrosDatos(datos, detalle);
    if (r != ResultadoLectura::Leido) return r;
    // The solution of an older data set lives in a file of its own.
    const bool conSolucion = !EsVersionAntigua(VersionDatos);
    if (conSolucion) ColocaPilaLeida();
    TerminaLectura(conSolucion);
    // Another data set, or the same one as a kept state had it.
    AvisaCambio(Cambio::Horario);
    return r;
}

int LeeDatosActual(const QString &ruta)
{
    const QString anterior = ArchivoDatos;
    if (!ruta.isEmpty()) ArchivoDatos = ruta;
    QByteArray datos;
    if (!LeeArchivoDatos(ArchivoDatos, datos)) {
        ArchivoDatos = anterior;
        TituloDatos();
        return 0;
    }
    ArchivoDatos = plat::BuscaArchivo(ArchivoDatos);
    return LeeBytes(datos);
}

int LeeDatos(const QString &ruta)
{
    const QString anterior = ArchivoDatos;
    if (!ruta.isEmpty()) ArchivoDatos = ruta;
    // The configuration beside the file read, not the one before it.
    LeeConfig(2);
    // The hours of the day the views' ranges were kept for: the data set's
    // configuration's, or those in force without one.
    const int horasConfig = NHoras;
    QByteArray datos;
    if (!LeeArchivoDatos(ArchivoDatos, datos)) {
        // The data set in memory stays, under its own name: a save must not
        // write it over the file that could not be read.
        ArchivoDatos = anterior;
        TituloDatos();
        return 0;
    }
    // A name found under another letter case (a recent file renamed since,
    // its twin of the other case still there) is the file read, and the one
    // the saves write: not a new file beside it under the name asked for.
    ArchivoDatos = plat::BuscaArchivo(ArchivoDatos);
    HayErrores = 0;
    VaciaModelo();
    // The reader of the file's version is chosen by its signature.
    if (!LeeBytes(datos)) return 0;
    // No view hides an hour or part of a name of the data set read unless
    // a layout the user chose says so.
    HorasVistasCubren(horasConfig);
    AjustaVistasADatos();
    return 1;
}

namespace {

// Whether the bytes begin with the signature of a data file of a version
// some reader of the program takes (2 to O); the user is told otherwise.
bool EsArchivoDatos(const QByteArray &datos)
{
    const QByteArray firma = datos.left(9).toUpper();
    const char v = firma.size() == 9 ? firma[8] : 0;
    if (firma.startsWith("ZELVAR-V") && ((v >= '2' && v <= '9') || (v >= 'A' && v <= kVersionActual)))
        return true;
    Error(Mensaje(txt::Otros::SArchivNoComp));
    return false;
}

} // namespace

DatosPrevios::DatosPrevios()
    : cargados_(DatosCargados != 0), bytes_(cargados_ ? SerializaDatos() : QByteArray()),
      archivo_(ArchivoDatos), ultimoDir_(UltimoDir), firma_(Firma), version_(VersionDatos),
      datosModificados_(DatosModificados), solucionModificada_(SolucionModificada), haySolucion_(HaySolucion),
      datosDeRespaldo_(DatosDeRespaldo), regenerado_(Regenerado), hayErrores_(HayErrores)
{
}

void DatosPrevios::Restaura() const
{
    ArchivoDatos = archivo_;
    if (cargados_ && CargaDatos(bytes_) == ResultadoLectura::Leido) {
        LeeConfig(2);
        DatosModificados = datosModificados_;
        SolucionModificada = solucionModificada_;
        HaySolucion = haySolucion_;
        DatosDeRespaldo = datosDeRespaldo_;
        Regenerado = regenerado_;
        HayErrores = hayErrores_;
    } else {
        VaciaModelo();
        ArchivoDatos.clear();
    }
    Firma = firma_;
    VersionDatos = version_;
    UltimoDir = ultimoDir_;
    TituloDatos();
}

int CambiaDatos(const QString &ruta, const std::function<void()> &antesDeLeer,
                const std::function<int()> &lee)
{
    QByteArray datos;
    if (!LeeArchivoDatos(ruta, datos) || !EsArchivoDatos(datos)) return 0;
    const DatosPrevios previos;
    if (antesDeLeer) antesDeLeer();
    int leido = 0;
    if (lee) {
        leido = lee();
    } else {
        ArchivoDatos = ruta;
        leido = LeeDatos();
    }
    if (leido) return 1;
    previos.Restaura();
    return 0;
}

int AbreDatos(const std::function<void()> &antesDeLeer, const std::function<int()> &lee)
{
    if (!PuedeDejarDatos()) return 0;

    plat::DialogoArchivo d;
    d.carpeta = CarpetaIniPrograma(plat::DirPrograma());
    d.filtros = {Mensaje(txt::Otros::SArchiDatos).trimmed() + QStringLiteral(" (*.dat *.DAT)")};
    // The current folder (where the autosave writes) follows the data set:
    // a file that is not read leaves it beside the one that stays.
    const QString carpetaActual = plat::DirActual();
    const QString elegido = plat::EligeArchivoAbrir(d);
    if (elegido.isEmpty()) return 0;
    // Paths keep their letter case: only the extension is compared without
    // regard to it.
    if (!plat::ExtensionIgual(elegido, QStringLiteral(".DAT"))) {
        Error(Mensaje(txt::Otros::SExtension) + QStringLiteral(" 'DAT'"));
        plat::FijaDirActual(carpetaActual);
        return 0;
    }
    const auto leeElegido = [&] {
        ArchivoDatos = elegido;
        return lee ? lee() : LeeDatos();
    };
    if (!CambiaDatos(elegido, antesDeLeer, leeElegido)) {
        plat::FijaDirActual(carpetaActual);
        return 0;
    }
    UltimoDir = CarpetaDe(elegido);
    GuardaCarpetaIniPrograma(UltimoDir);
    return 1;
}
