#include "interchange/importar.h"

#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/intercambio.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/tablas_trabajo.h"
#include "core/textos.h"
#include "dialogs/paragen.h"
#include "engine/carga.h"
#include "interchange/asistenteintercambio.h"
#include "interchange/importar_textos.h"
#include "interchange/transformador.h"
#include "platform/dbf/error.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "ui/principal.h"

#include <QDir>

namespace {

void Avisa(const QString &texto)
{
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

// What is left when nothing was imported: an empty model that no save,
// autosave or question can write over a file.
void SinDatos()
{
    BorraSolucion(1);
    DatosCargados = 0;
    HaySolucion = 0;
    DatosModificados = 0;
    ConfigEnPaso();
    SolucionModificada = 0;
    ArchivoDatos.clear();
    NombreDatos.clear();
}

} // namespace

// Whether the source's tables can be imported, said to the user when they
// cannot: none of them holds data, a table lacks a field its import needs,
// or (asked) some of them are missing or empty.
bool FuenteLegible(int rutina)
{
    const ComprobacionFuente c = CompruebaFuente(rutina);
    const QString carpeta = QDir::toNativeSeparators(c.carpeta);
    if (!c.faltas.empty()) {
        QStringList faltas;
        for (const auto &[tabla, campo] : c.faltas)
            faltas << (campo.isEmpty() ? MensajeF(txt::Otros::SImportSinTabla, {tabla})
                                       : MensajeF(txt::Otros::SImportSinCampo, {tabla, campo}));
        Avisa(MensajeF(txt::Otros::SImportIlegible, {carpeta, faltas.join(QLatin1Char('\n'))}));
        return false;
    }
    const QString tablas = c.sinDatos.join(QStringLiteral(", "));
    if (!c.HayDatos()) {
        Avisa(MensajeF(txt::Otros::SImportNada, {carpeta, tablas}));
        return false;
    }
    if (c.sinDatos.isEmpty()) return true;
    return plat::Ui().Caja(MensajeF(txt::Otros::SImportFaltan, {carpeta, tablas}), TituloAdvertencia,
                           plat::Icono::Pregunta, plat::Botones::SiNo) == plat::RespSi;
}

bool ImportaFuente(int rutina, QWidget *owner)
{
    HayErrores = 0;
    BorraDatos();
    BorraSolucion(1);
    MediasHoras = 0;
    // The general parameters shape what follows (the period texts need the
    // hours and the half-hour mode); the dialog is shown while it asks to be.
    MuestraParaGen(owner);
    DatosCargados = 1;
    HaySolucion = 0;
    SolucionModificada = 0;
    Regenerado = 0;
    DatosModificados = 0;
    ConfigEnPaso();
    ClavesPendientes = 1;
    if (Principal *p = PrincipalInstalada()) p->PonTitulo();

    plat::Prog().Estado(Mensaje(txt::Otros::SImportando));
    bool bien = true;
    {
        plat::CursorOcupado espera;
        try {
            ImportaTablas(rutina);
        } catch (const plat::ErrorTabla &e) {
            bien = false;
            Avisa(MensajeF(txt::Otros::SErrImportar, {e.Texto()}) + Mensaje(txt::Otros::SNadaCambiado));
        }
    }
    plat::Prog().Estado(QString());
    return bien;
}

ResultadoImportacion ImportaDatos(Principal &p)
{
    if (!PuedeDejarDatos()) return ResultadoImportacion::Cancelada;
    // An import that finds nothing it can read brings this back.
    const DatosPrevios previos;
    Firma = QByteArray(kFirmaDatos);
    VersionDatos = kVersionActual;
    EventosDatos = 0;
    p.CierraVentanas();
    EventosDatos = 1;
    CreaTablasTrabajo();
    UltimoDir = CarpetaIniPrograma(plat::DirPrograma());
    ArchivoDatos = QDir(UltimoDir).filePath(QStringLiteral("anonimo.dat"));
    HayErrores = 0;
    BorraDatos();
    // The old data set is gone: while the wizard, a converter and the
    // general parameters take their time, no autosave may write the empty
    // model over the backup of the work that was there.
    DatosCargados = 0;
    HaySolucion = 0;

    int fuente = -1;
    {
        TFormAsistenteImportarDatos asistente(p.Ventana());
        TraduceForm(&asistente);
        asistente.exec();
        fuente = asistente.Tag;
    }
    if (fuente < 0) {
        SinDatos();
        return ResultadoImportacion::SinDatos;
    }
    // Set before the general parameters are shown, so that they show it on.
    NoNuevosNombres = 1;
    int rutina = 0;
    if (fuente == 1)
        rutina = 1;
    else if (fuente == 2)
        rutina = 2;
    else if (fuente != 0 && fuente != 3 && fuente != kFuenteIES && fuente != 20 && LeeTransformado() < 1) {
        Avisa(Mensaje(txt::Otros::SImportNoHecha));
        SinDatos();
        return ResultadoImportacion::SinDatos;
    }
    if (!FuenteLegible(rutina) || !ImportaFuente(rutina, p.Ventana())) {
        previos.Restaura();
        return ResultadoImportacion::Recuperada;
    }
    BorraSolucion(1);
    DatosCargados = 1;
    HaySolucion = 1;
    SolucionModificada = 0;
    Regenerado = 0;
    DatosModificados = 0;
    ConfigEnPaso();
    ClavesPendientes = 1;
    // The new data-entry window reads the working tables into memory.
    p.MuestraMarcoDatos(1);
    DatosModificados = 1;
    p.PonTitulo();
    return ResultadoImportacion::Importada;
}
