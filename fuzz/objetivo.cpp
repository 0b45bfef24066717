// One fuzz target of libFuzzer: the harness named by ARNES (see arneses.h).
// A broken promise stops the run as a fault would, with what broke.

#include "fuzz/arneses.h"
#include "fuzz/arneses_ventanas.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tamano)
{
    const QByteArray entrada(reinterpret_cast<const char *>(datos), static_cast<qsizetype>(tamano));
    const QString fallo = arnes::ARNES(entrada);
    if (!fallo.isEmpty()) {
        std::fprintf(stderr, "promise broken: %s\n", fallo.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
