// Runs a generation without windows, with the engine the dialog drives:
//     gen-run IN.DAT [--mode PonerTodas] [--seed N] [--power P]
//                    [--session-seconds S] [--out OUT.DAT] [--no-warnings]
//                    [--advanced] [--levels PO,AL,CO,PR] [--weights H,X,P,PO,AL]
//                    [--progress-seconds S]
//     gen-run --help      (the usage and the modes, exit 0)
// The defaults are the dialog's. A session that cannot be placed is passed
// over as the dialog's timer would after the pause, at once. The last line
// printed is
//     placed X of Y; unplaced U; score V; seconds T; peak-mb M
// While the run goes on, what the dialog's counters and clocks show is
// written to the error output every 5 seconds (--progress-seconds; 0 writes
// it at every step of the search), on lines of their own:
//     gen-run: progress: X of Y sessions in place; trying N (LABEL) for S s; T s in all
// where N is the stack position of the session being tried, as the dialog
// counts it, LABEL its subject and resources, S the time spent on it and T
// the time since the run began; while no session is being tried the
// "trying" part is left out:
//     gen-run: progress: X of Y sessions in place; T s in all
// The progress lines never read as the
// summary: a script takes the last line of the standard output.
// Nothing is written beside the input; with --out, the input's configuration
// file goes with the output under the output's name.
// Exit 0 when the run ended (placed or not); 1 with a message when the file
// could not be read or the checks before the run failed (with the rows of
// the errors table); 2 for a wrong command line.
//
// --levels gives the choice of the condition nodes Ponderación, Alternancia,
// Contigüidad and Preferencias (0 No, 1 Si, 2 Obligatoria, 3 Absoluta for
// alternation); --weights the five weights of advanced generation.
// --session-seconds gives up a session whose search ran longer than S
// seconds: the only setting that makes the result depend on the machine's
// speed; without it (the default) a seed always gives the same timetable.
// The checks of a run from scratch ask " ¿ HACER COMPROBACIONES ? " (whether
// to check the warnings too, which stop the run); gen-run answers Yes, as the
// user who has not read them, and No with --no-warnings, as the user who has
// read them and runs anyway. It prints the answer it gave.

#include "core/archivo_datos.h"
#include "core/error.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_trabajo.h"
#include "core/textos.h"
#include "engine/carga.h"
#include "engine/comprobacion_textos.h"
#include "engine/generar.h"
#include "engine/propuestas.h"
#include "engine/valora.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <sys/resource.h>

namespace {

const char *const kModos[] = {kPonerTodas,    kPonerNoColocadas, kPonerEditada, kPonerDesplazadas,
                              kMoverNoCondic, kMoverMarcadas,    kMoverEditada};

void EscribeUso(std::FILE *f)
{
    std::fprintf(
        f, "usage: gen-run IN.DAT [--mode MODE] [--seed N] [--power P] [--session-seconds S] "
           "[--out OUT.DAT] [--no-warnings] [--advanced] [--levels PO,AL,CO,PR] [--weights H,X,P,PO,AL] "
           "[--progress-seconds S]\n"
           "       gen-run --help\n"
           "MODE is one of:");
    for (const char *m : kModos)
        std::fprintf(f, " %s", m);
    std::fprintf(f, " (default %s)\n", kPonerTodas);
}

int Uso(const char *motivo)
{
    std::fprintf(stderr, "gen-run: %s\n", motivo);
    EscribeUso(stderr);
    return 2;
}

bool Enteros(const QString &texto, int n, int *salida)
{
    const QStringList partes = texto.split(QLatin1Char(','));
    if (partes.size() != n) return false;
    for (int i = 0; i < n; ++i) {
        bool bien = false;
        salida[i] = partes[i].trimmed().toInt(&bien);
        if (!bien) return false;
    }
    return true;
}

void MuestraErrores()
{
    for (const LineaError &e : LeeErrores())
        std::fprintf(stderr, "  %s | %s | line %d | item %d\n", qPrintable(e.TEXTO), qPrintable(e.TABLA),
                     e.LINEA, e.ITEM);
}

// The headless answers, but for the warnings question, which gets the
// answer of the command line and is told.
class Respuestas final : public plat::Interaccion
{
public:
    explicit Respuestas(bool advertencias) : advertencias_(advertencias) {}
    int Caja(const QString &texto, const QString &, plat::Icono, plat::Botones botones, int) override
    {
        if (texto == Mensaje(txt::Otros::SHacerComprob)) {
            std::printf("warnings question (%s): %s\n", qPrintable(texto.trimmed()),
                        advertencias_ ? "yes" : "no");
            return advertencias_ ? plat::RespSi : plat::RespNo;
        }
        // Any other message is what the user would have read: why a step
        // was refused. Each of its lines is gen-run's, so that a script
        // tells them from the summary line.
        for (const QString &linea : texto.trimmed().split(QLatin1Char('\n')))
            std::fprintf(stderr, "gen-run: %s\n", qPrintable(linea));
        return plat::PrimeraRespuesta(botones);
    }
    QString AbreArchivo(const plat::DialogoArchivo &) override { return {}; }
    QString GuardaArchivo(const plat::DialogoArchivo &) override { return {}; }

private:
    bool advertencias_;
};

// The sessions of the stack that stand for a subject entry, and how many of
// them are placed.
struct Recuento
{
    int total = 0, colocadas = 0;
};
Recuento CuentaSesiones()
{
    Recuento r;
    for (int k = 0; k <= UltimaSesion; ++k) {
        const SesionRec &s = Pila[k];
        if (s.Asig < 0 || s.Asig >= MaxAsig) continue;
        ++r.total;
        if (s.Inicio >= 0) ++r.colocadas;
    }
    return r;
}

// The run without a window, which tells on the error output what the
// dialog's counters show, every `cada` seconds of the run (at every step
// of the search with 0), so that a long run is seen to go on. Reading the
// clock changes nothing of the run.
class VentanaGenRun final : public VentanaGenMuda
{
public:
    VentanaGenRun(const ParametrosGen &p, double cada) : VentanaGenMuda(p), cada_(cada) {}

    void MuestraMemoria() override
    {
        VentanaGenMuda::MuestraMemoria();
        // A step of the search is short: the clock is read at every 256th.
        if (cada_ <= 0 || ++pasos_ % 256 == 0) Avance();
    }
    void Rotulo(RotuloGen r, const QString &texto) override
    {
        VentanaGenMuda::Rotulo(r, texto);
        if (r == RotuloGen::ActSes) Avance();
    }

private:
    void Avance()
    {
        const double ahora = SegundosTotal();
        if (cada_ > 0 && ahora - ultimo_ < cada_) return;
        ultimo_ = ahora;
        const Recuento r = CuentaSesiones();
        // The dialog's "Actual": the stack position of the session being
        // tried, from 1; 0 once none is.
        const int actual = Rotulos[int(RotuloGen::ActSes)].toInt();
        std::string intento;
        if (actual > 0)
            intento = QStringLiteral("trying %1 (%2) for %3 s; ")
                          .arg(actual)
                          .arg(EtiquetaPila(actual - 1).simplified())
                          .arg(SegundosSesion(), 0, 'f', 0)
                          .toStdString();
        std::fprintf(stderr, "gen-run: progress: %d of %d sessions in place; %s%.0f s in all\n", r.colocadas,
                     r.total, intento.c_str(), ahora);
    }

    double cada_;
    double ultimo_ = 0;
    unsigned pasos_ = 0;
};

double PicoMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString entrada, salida, modo = QLatin1String(kPonerTodas);
    std::uint64_t semilla = 1;
    ParametrosGen p = ParametrosActuales();
    double segundosSesion = 0, segundosAvance = 5;
    bool advertencias = true;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        auto valor = [&]() { return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(); };
        bool bien = true;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            EscribeUso(stdout);
            return 0;
        }
        if (a == QLatin1String("--mode")) {
            modo = valor();
            bien = std::any_of(std::begin(kModos), std::end(kModos),
                               [&](const char *m) { return modo == QLatin1String(m); });
        } else if (a == QLatin1String("--seed")) {
            semilla = valor().toULongLong(&bien);
        } else if (a == QLatin1String("--power")) {
            p.Potencia = valor().toInt(&bien);
            bien = bien && p.Potencia >= 1 && p.Potencia <= 6;
        } else if (a == QLatin1String("--session-seconds")) {
            segundosSesion = valor().toDouble(&bien);
            bien = bien && segundosSesion >= 0;
        } else if (a == QLatin1String("--progress-seconds")) {
            segundosAvance = valor().toDouble(&bien);
            bien = bien && segundosAvance >= 0;
        } else if (a == QLatin1String("--out")) {
            salida = valor();
            bien = !salida.isEmpty();
        } else if (a == QLatin1String("--no-warnings")) {
            advertencias = false;
        } else if (a == QLatin1String("--advanced")) {
            p.Avanzada = true;
        } else if (a == QLatin1String("--levels")) {
            int n[4];
            bien = Enteros(valor(), 4, n);
            for (int k = 0; bien && k < 4; ++k)
                p.Eleccion[kNodoPonderacion + k] = n[k];
        } else if (a == QLatin1String("--weights")) {
            int n[5];
            bien = Enteros(valor(), 5, n);
            if (bien) p.PesosConjunto = ParametrosGen::Pesos{n[0], n[1], n[2], n[3], n[4]};
        } else if (!a.startsWith(QLatin1String("--")) && entrada.isEmpty()) {
            entrada = a;
        } else {
            return Uso("unexpected argument");
        }
        if (!bien) return Uso("a value is missing or out of range");
    }
    if (entrada.isEmpty()) return Uso("no data file given");
    // From here on every message, the reader's too, is printed as gen-run's.
    Respuestas respuestas(advertencias);
    plat::FijaInteraccion(&respuestas);

    // The working tables (errors, incidents) live in a program folder of
    // their own, as the program keeps them; so does the end-of-run copy.
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) {
        std::fprintf(stderr, "gen-run: cannot make a working folder\n");
        return 1;
    }
    const QString rutaEntrada = QFileInfo(entrada).absoluteFilePath();
    const QString rutaSalida = salida.isEmpty() ? QString() : QFileInfo(salida).absoluteFilePath();
    plat::FijaDirPrograma(carpeta.path());
    // Nothing written there need wait for the disk.
    plat::FijaCarpetaPasajera(carpeta.path());
    TDataMod modulo;
    CreaTablasTrabajo();
    if (!ReservaMemoria()) {
        std::fprintf(stderr, "gen-run: not enough memory for the model\n");
        return 1;
    }
    if (!LeeDatos(rutaEntrada)) {
        std::fprintf(stderr, "gen-run: cannot read %s\n", qPrintable(entrada));
        return 1;
    }
    // The run writes what the program writes at its end (a copy of the data
    // set, and its configuration beside the data file it is named after):
    // named in the working folder, nothing lands beside the input.
    ArchivoDatos = plat::Une(carpeta.path(), QFileInfo(rutaEntrada).fileName());

    QElapsedTimer reloj;
    reloj.start();
    SemillaGen = semilla;
    if (!PreparaGeneracion(modo)) {
        std::fprintf(stderr, "gen-run: the checks before the run failed\n");
        MuestraErrores();
        return 1;
    }
    VentanaGenRun ventana(p, segundosAvance);
    ventana.LimiteSesionSegundos = segundosSesion;
    FijaVentanaGen(&ventana);
    IniciaDialogoGen();
    BGenerarClick();
    // A halted run goes on after the failed session, as the timer does.
    while (!ventana.Cerrada && InicioParada != 0 && !PararPulsado)
        ContinuaParada();
    const bool cerrada = ventana.Cerrada;
    CierraDialogoGen();
    FijaVentanaGen(nullptr);
    if (cerrada) {
        std::fprintf(stderr, "gen-run: the run could not start\n");
        MuestraErrores();
        return 1;
    }
    const double segundos = double(reloj.elapsed()) / 1000.0;

    if (!rutaSalida.isEmpty()) {
        QString error;
        if (!EscribeDatos(rutaSalida, &error)) {
            std::fprintf(stderr, "gen-run: cannot write %s: %s\n", qPrintable(salida), qPrintable(error));
            return 1;
        }
        // The input's configuration goes with the output, as the program
        // keeps it when it saves a data set under another name; without one
        // the program opens the output with its own layouts.
        // One that is no file was named when the input was read.
        const QString config = plat::BuscaArchivo(plat::CambiaExtension(rutaEntrada, QStringLiteral(".CFG")));
        const QString configSalida =
            plat::BuscaArchivo(plat::CambiaExtension(rutaSalida, QStringLiteral(".CFG")));
        QByteArray bytes;
        if (plat::LeeArchivo(config, bytes) && !plat::EscribeArchivoSeguro(configSalida, bytes, &error)) {
            std::fprintf(stderr, "gen-run: %s was written, but not its configuration %s: %s\n",
                         qPrintable(salida), qPrintable(configSalida), qPrintable(error));
            return 1;
        }
    }
    const Recuento r = CuentaSesiones();
    Valora();
    std::printf("placed %d of %d; unplaced %d; score %.0f; seconds %.3f; peak-mb %.0f\n", r.colocadas,
                r.total, r.total - r.colocadas, double(Valoracion.Total), segundos, PicoMb());
    return 0;
}
