/*
 * Reads an old solution file and its companion text file into the solution in memory, and builds a
 * fresh solution from the data. LeeSolucionAntigua reads the file, clears the solution, assigns
 * keys, converts the sessions, then reads the texts. Each of its failures after clearing goes
 * through SinSolucion, leaving the solution empty with HaySolucion 0. Both builders end by setting
 * HaySolucion and ClavesPendientes and clearing Regenerado and SolucionModificada.
 */
#include "engine/soluciones.h"

#include "core/archivo_datos.h"
#include "core/archivos_textos.h"
#include "core/lectura.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "core/solucion_antigua.h"
#include "core/textos.h"
#include "core/ventana_datos.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "engine/numerar.h"
#include "engine/soluciones_textos.h"
#include "platform/escritura.h"
#include "platform/formato.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <QDir>

namespace {

void Error(const QString &texto)
{
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
}

// Returns 0 so that failure paths can return its result directly.
int SinSolucion()
{
    BorraSolucion(1);
    NTextosLibres = 0;
    HaySolucion = 0;
    return 0;
}

// Tells why a file was not read; the solution is left empty.
int Rechaza(ResultadoLectura r, const QString &detalle)
{
    SinSolucion();
    // Danado is the only case that shows the detail; any result other than NoCabe and Danado is
    // reported as not compatible.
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

bool LeeArchivo(const QString &ruta, QByteArray &datos)
{
    QString error;
    if (plat::LeeArchivo(plat::BuscaArchivo(ruta), datos, &error)) return true;
    // The message shows the path as given, with native separators, not the one BuscaArchivo
    // resolved.
    Error(Mensaje(txt::Otros::SImposibleAbrir) + QLatin1Char('\n') + QDir::toNativeSeparators(ruta));
    return false;
}

// The companion of <name>.Rxy: <name>.Txy.
QString RutaTextos(const QString &ruta)
{
    const plat::PartesRuta p = plat::SeparaRuta(ruta);
    // ext includes the dot, so ext[1] is the letter after it: .R05 becomes .T05 and .r05 becomes
    // .t05. Anything shorter gives an empty path.
    if (p.ext.size() < 2) return {};
    QString ext = p.ext;
    ext[1] = ext[1].isLower() ? QLatin1Char('t') : QLatin1Char('T');
    return p.dir + p.nombre + ext;
}

} // namespace

int LeeSolucionAntigua(const QString &ruta)
{
    QByteArray datos;
    // A file that cannot be read leaves the solution in memory untouched, since the clearing comes
    // after.
    if (!LeeArchivo(ruta, datos)) return 0;
    BorraSolucion(1);
    if (!AsignaClav()) return SinSolucion();
    QString detalle;
    ResultadoLectura r;
    {
        // Scoped so that the busy cursor and progress texts end before any error box appears.
        plat::CursorOcupado cursor;
        plat::Prog().Estado(Mensaje(txt::Otros::STrabajando));
        r = LeeSesionesAntiguas(datos, &detalle);
        // Only a fully read stack is laid into the grids.
        if (r == ResultadoLectura::Leido) ColocaPilaLeida();
        plat::Prog().Medidor(0);
        plat::Prog().Estado(QString());
    }
    if (r != ResultadoLectura::Leido) return Rechaza(r, detalle);

    TablasLeidas tablas;
    const QString textos = plat::BuscaArchivo(RutaTextos(ruta));
    if (plat::ExisteArchivo(textos)) {
        // The free texts belong to the solution: without them it is not read.
        if (!LeeArchivo(textos, datos)) return SinSolucion();
        r = LeeTextosAntiguos(datos, &tablas.textosCelda, &detalle);
        if (r != ResultadoLectura::Leido) return Rechaza(r, detalle);
    }
    // Runs with or without a companion file; without one the table holds no texts.
    LlenaTablasLeidas(tablas);

    HaySolucion = 1;
    Regenerado = 0;
    SolucionModificada = 0;
    ClavesPendientes = 1;
    return 1;
}

QString EligeSolucionAntigua()
{
    plat::DialogoArchivo d;
    d.carpeta = UltimoDir;
    d.filtros = {Mensaje(txt::Otros::SArchiSoluc).trimmed() +
                 plat::Formatea(QStringLiteral(" (%s.R\?\? %s.r\?\?)"), {NombreDatos, NombreDatos})};
    const QString elegido = plat::EligeArchivoAbrir(d);
    if (elegido.isEmpty()) return {};
    const plat::PartesRuta p = plat::SeparaRuta(elegido);
    // Only a file named like the data set, in any letter case, is taken.
    if (p.nombre.compare(NombreDatos, Qt::CaseInsensitive) != 0) {
        Error(Mensaje(txt::Otros::SIgualNombre));
        return {};
    }
    if (p.ext.size() < 2 || p.ext[1].toUpper() != QLatin1Char('R')) {
        Error(Mensaje(txt::Otros::SPriLetraR));
        return {};
    }
    return elegido;
}

ResultadoNuevaSolucion NuevaSolucion(const std::function<void()> &cierraSoluciones)
{
    // Pending edits are confirmed first so that they count in the modified flags.
    ConfirmaEdiciones();
    if (DatosModificados || SolucionModificada) {
        const int r = plat::Ui().Caja(MensajeF(txt::Otros::SArchivActModif, {NombreDatos}), TituloAdvertencia,
                                      plat::Icono::Pregunta, plat::Botones::SiNo);
        // Declining the save still goes on to the discard question.
        if (r == plat::RespSi) SalvaDatos();
    }
    if (plat::Ui().Caja(Mensaje(txt::Otros::SSolucEliminada), TituloAdvertencia, plat::Icono::Pregunta,
                        plat::Botones::SiNo) != plat::RespSi)
        return ResultadoNuevaSolucion::NoHecha;
    if (cierraSoluciones) cierraSoluciones();
    BorraSolucion(1);
    NTextosLibres = 0;
    SolucionDesdeCero = 0;
    // By now the solution is already cleared, so a Numerar failure leaves it empty;
    // SolucionDesdeCero becomes 1 only once Apila succeeds.
    if (!Numerar()) return ResultadoNuevaSolucion::ErroresEnDatos;
    if (!Apila()) return ResultadoNuevaSolucion::NoHecha;
    SolucionDesdeCero = 1;
    HaySolucion = 1;
    Regenerado = 0;
    SolucionModificada = 0;
    ClavesPendientes = 1;
    return ResultadoNuevaSolucion::Hecha;
}
