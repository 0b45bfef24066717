// The memory of repeated imports: the interchange tables of each file given
// (packed as the fuzz seeds are, tests/data/semillas/intercambio/*.bin)
// imported again and again in one process, by the three import routines,
// into the working tables and the model, which is then written and read
// back. The resident memory after some rounds and the time of a round are
// printed, one line per file: memory that keeps growing from round to round
// is something an import keeps.
//
//     importacion_bench [ROUNDS] FILE.bin...
#include "fuzz/arneses.h"
#include "platform/escritura.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long RssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int primero = 1, rondas = 200;
    if (argc > 1 && std::atoi(argv[1]) > 0) rondas = std::max(8, std::atoi(argv[primero++]));
    if (primero >= argc) {
        std::fprintf(stderr, "usage: importacion_bench [ROUNDS] FILE.bin...\n");
        return 2;
    }
    for (int a = primero; a < argc; ++a) {
        QByteArray entrada;
        if (!plat::LeeArchivo(QString::fromLocal8Bit(argv[a]), entrada)) return 1;
        std::printf("%-16s rss (KB) after round", qPrintable(QFileInfo(QString::fromLocal8Bit(argv[a])).fileName()));
        const auto t0 = std::chrono::steady_clock::now();
        for (int r = 1; r <= rondas; ++r) {
            if (const QString fallo = arnes::Intercambio(entrada); !fallo.isEmpty()) {
                std::fprintf(stderr, "\nimportacion_bench: %s\n", qPrintable(fallo));
                return 1;
            }
            if (r == 1 || r % (rondas / 4) == 0) std::printf(" %d: %ld", r, RssKb());
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / rondas;
        std::printf("; %.1f ms a round\n", ms);
        std::fflush(stdout);
    }
    return 0;
}
