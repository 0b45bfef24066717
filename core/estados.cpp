#include "core/estados.h"

#include "core/archivo_datos.h"
#include "core/estados_textos.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/textos.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>

QString CarpetaDatos()
{
    if (ArchivoDatos.isEmpty()) return {};
    return QDir::cleanPath(QFileInfo(ArchivoDatos).absolutePath());
}

int NumeroEstado(const QString &ruta)
{
    if (ArchivoDatos.isEmpty()) return -1;
    const plat::PartesRuta p = plat::SeparaRuta(QFileInfo(ruta).fileName());
    const QString nombre = plat::SeparaRuta(ArchivoDatos).nombre;
    if (p.nombre.compare(nombre, Qt::CaseInsensitive) != 0) return -1;
    if (p.ext.size() != 4 || p.ext[1].toUpper() != QLatin1Char('Z')) return -1;
    const QChar a = p.ext[2], b = p.ext[3];
    if (a < QLatin1Char('0') || a > QLatin1Char('9') || b < QLatin1Char('0') || b > QLatin1Char('9'))
        return -1;
    const int n = (a.unicode() - '0') * 10 + (b.unicode() - '0');
    return n >= 1 ? n : -1;
}

std::vector<EstadoGuardado> ListaEstados()
{
    std::vector<EstadoGuardado> estados;
    const QString carpeta = CarpetaDatos();
    if (carpeta.isEmpty()) return estados;
    const QDir dir(carpeta);
    if (!dir.exists()) return estados;
    // Regular files only: a link of such a name is no copy the program kept.
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        const int n = NumeroEstado(f.fileName());
        if (n > 0) estados.push_back({n, f.absoluteFilePath(), f.lastModified()});
    }
    std::stable_sort(estados.begin(), estados.end(),
                     [](const EstadoGuardado &a, const EstadoGuardado &b) { return a.Numero < b.Numero; });
    return estados;
}

QString RutaEstado(int n)
{
    const QString nombre = plat::SeparaRuta(QFileInfo(ArchivoDatos).fileName()).nombre;
    return plat::Une(CarpetaDatos(), nombre + QStringLiteral(".Z%1").arg(n, 2, 10, QLatin1Char('0')));
}

QString LineaEstado(const EstadoGuardado &e)
{
    return QStringLiteral("%1   %2")
        .arg(e.Numero, 2, 10, QLatin1Char('0'))
        .arg(e.Fecha.toLocalTime().toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss")));
}

int SalvaEstadoActual()
{
    if (!DatosCargados || CarpetaDatos().isEmpty() || !QDir(CarpetaDatos()).exists()) return 0;
    // A number is taken by whatever has its name, a state or not: a link,
    // a folder or a FIFO named so stays as it is.
    bool usado[100] = {};
    for (const QString &f : QDir(CarpetaDatos()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                           QDir::NoDotAndDotDot))
        if (const int n = NumeroEstado(f); n > 0) usado[n] = true;
    int n = 1;
    while (n <= 99 && usado[n])
        ++n;
    if (n > 99) {
        plat::Ui().Caja(Mensaje(txt::Otros::SLimiteEstados), TituloAtencion, plat::Icono::Exclamacion,
                        plat::Botones::Ok);
        return 0;
    }
    const QString ruta = RutaEstado(n);
    if (!SalvaDatos(ruta)) return 0;
    plat::Prog().Estado(MensajeF(txt::Otros::SEstadoGuardado, {QFileInfo(ruta).fileName()}));
    return n;
}

int BorraEstado(int n)
{
    if (n != -1 && (n < 1 || n > 99)) return 0;
    // A state restored is the data file in use: deleted, the work restored
    // would have no file left, and closing unchanged would lose it.
    const QString enUso = QFileInfo(ArchivoDatos).absoluteFilePath();
    int borrados = 0;
    bool suyo = false;
    QStringList ajenos, soloLectura;
    for (const EstadoGuardado &e : ListaEstados()) {
        if (n != -1 && e.Numero != n) continue;
        if (QFileInfo(e.Ruta).absoluteFilePath() == enUso) {
            suyo = true;
            continue;
        }
        // Another user's copy is theirs to delete.
        if (!plat::EsArchivoPropio(e.Ruta)) {
            ajenos << QFileInfo(e.Ruta).fileName();
            continue;
        }
        // A state the user made read-only is kept as a save keeps it.
        if (plat::EsSoloLectura(e.Ruta)) {
            soloLectura << QFileInfo(e.Ruta).fileName();
            continue;
        }
        if (plat::BorraArchivoPropio(e.Ruta)) ++borrados;
    }
    // One message names every state kept, each with its reason.
    QStringList quedan;
    if (suyo) quedan << MensajeF(txt::Otros::SEstadoEnUso, {QFileInfo(enUso).fileName()});
    if (!ajenos.isEmpty()) quedan << MensajeF(txt::Otros::SEstadoAjeno, {ajenos.join(QStringLiteral(", "))});
    if (!soloLectura.isEmpty())
        quedan << MensajeF(txt::Otros::SEstadoSoloLectura, {soloLectura.join(QStringLiteral(", "))});
    if (!quedan.isEmpty())
        plat::Ui().Caja(quedan.join(QLatin1Char('\n')), TituloAtencion, plat::Icono::Exclamacion,
                        plat::Botones::Ok);
    return borrados;
}
