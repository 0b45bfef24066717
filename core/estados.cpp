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
#include <array>
#include <cstdint>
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

struct EstadoVisto::Foto
{
    std::vector<int> indices; // empty with todas
    bool todas = false;       // every session and free text
    std::vector<SesionRec> sesiones;
    std::vector<TextoLibreRec> textos;
    std::vector<std::array<std::uint8_t, 10>> pools;

    static Foto Toma(bool todas, const std::vector<int> &indices)
    {
        Foto f;
        f.todas = todas;
        if (Pila) {
            if (todas) {
                f.sesiones.assign(Pila, Pila + std::clamp(UltimaSesion + 1, 0, MaxSesiones));
            } else {
                for (int i : indices)
                    if (const SesionRec *s = RegSesion(i); s && i <= UltimaSesion) {
                        f.indices.push_back(i);
                        f.sesiones.push_back(*s);
                    }
            }
        }
        if (todas && ListaTextosLibres)
            f.textos.assign(ListaTextosLibres, ListaTextosLibres + std::max(MaxTextosLibres, 0));
        for (int k = 0; ListaAsigProf && k < std::clamp(NAsigProf, 0, MaxAsigProf); ++k) {
            std::array<std::uint8_t, 10> c;
            std::copy(std::begin(ListaAsigProf[k].NGRSolucion), std::end(ListaAsigProf[k].NGRSolucion),
                      c.begin());
            f.pools.push_back(c);
        }
        return f;
    }
    // The same parts as `f` as memory holds them now.
    static Foto Igual(const Foto &f) { return Toma(f.todas, f.indices); }

    void Pon() const
    {
        // Only into what memory still has room for: the stack and the
        // arrays do not change while an act waits for its answer.
        const int ultima = std::clamp(UltimaSesion, -1, MaxSesiones - 1);
        if (Pila && todas) {
            std::copy(sesiones.begin(),
                      sesiones.begin() + std::min<std::ptrdiff_t>(sesiones.size(), ultima + 1), Pila);
        } else if (Pila) {
            for (std::size_t k = 0; k < indices.size(); ++k)
                if (indices[k] <= ultima) Pila[indices[k]] = sesiones[k];
        }
        if (ListaTextosLibres)
            std::copy(textos.begin(),
                      textos.begin() + std::min<std::ptrdiff_t>(textos.size(), MaxTextosLibres),
                      ListaTextosLibres);
        for (int k = 0; ListaAsigProf && k < MaxAsigProf && k < int(pools.size()); ++k)
            std::copy(pools[std::size_t(k)].begin(), pools[std::size_t(k)].end(),
                      ListaAsigProf[k].NGRSolucion);
    }
};

namespace {

// The first EstadoVisto that lives, the one a kept state is written from.
const EstadoVisto::Foto *gVisto = nullptr;

} // namespace

EstadoVisto::EstadoVisto() : EstadoVisto(true, {}) {}

EstadoVisto::EstadoVisto(const std::vector<int> &sesiones) : EstadoVisto(false, sesiones) {}

EstadoVisto::EstadoVisto(bool todas, const std::vector<int> &sesiones)
{
    if (gVisto) return;
    foto_ = std::make_unique<Foto>(Foto::Toma(todas, sesiones));
    gVisto = foto_.get();
}

EstadoVisto::~EstadoVisto()
{
    if (foto_ && gVisto == foto_.get()) gVisto = nullptr;
}

int SalvaEstadoVisto()
{
    if (!gVisto) return SalvaEstadoActual();
    // What memory holds now comes back after the write, whatever happens in
    // it: the act goes on from there once the user answers. The write
    // clears the search flags of every session, which a run in the middle
    // of a step still reads.
    struct Vuelta
    {
        EstadoVisto::Foto ahora = EstadoVisto::Foto::Igual(*gVisto);
        std::vector<std::uint8_t> flags;
        std::int32_t textos = NTextosLibres;
        Vuelta()
        {
            for (int i = 0; Pila && i <= UltimaSesion && i < MaxSesiones; ++i)
                flags.push_back(Pila[i].Flags);
        }
        ~Vuelta()
        {
            ahora.Pon();
            for (std::size_t i = 0; i < flags.size() && int(i) <= UltimaSesion; ++i)
                Pila[i].Flags = flags[i];
            NTextosLibres = textos;
        }
    } vuelta;
    gVisto->Pon();
    return SalvaEstadoActual();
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
