// Writes a realistic school data set:
//     school-gen --profile small|school|large|dense [--seed N] OUT.DAT
// and prints "groups G teachers T rooms R entries E sessions S".
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints the reason and the usage line to stderr and returns 2, the exit status for bad arguments;
// failures of memory or writing return 1 instead.
int Uso(const char *motivo)
{
    std::fprintf(stderr,
                 "school-gen: %s\nusage: school-gen --profile small|school|large|dense [--seed N] OUT.DAT\n",
                 motivo);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    escuela::Perfil perfil{};
    bool conPerfil = false;
    // Without --seed the data set is generated from seed 1.
    std::uint64_t semilla = 1;
    QString salida;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // A flag given as the last argument, with no value after it, falls through to the final
        // branch and is an unexpected argument.
        if (a == QLatin1String("--profile") && i + 1 < argc) {
            if (!escuela::PerfilDeNombre(QString::fromLocal8Bit(argv[++i]), perfil)) return Uso("unknown profile");
            conPerfil = true;
        } else if (a == QLatin1String("--seed") && i + 1 < argc) {
            bool bien = false;
            // A negative or non-numeric value such as "12abc" fails the conversion and is refused.
            semilla = QString::fromLocal8Bit(argv[++i]).toULongLong(&bien);
            if (!bien) return Uso("the seed must be a whole number");
        } else if (!a.startsWith(QLatin1String("--")) && salida.isEmpty()) {
            salida = a;
        } else {
            return Uso("unexpected argument");
        }
    }
    if (!conPerfil) return Uso("no profile given");
    if (salida.isEmpty()) return Uso("no output file given");

    // EscribeDatos refuses to write when no memory has been reserved for the model.
    if (!ReservaMemoria()) {
        std::fprintf(stderr, "school-gen: not enough memory for the model\n");
        return 1;
    }
    const escuela::Resumen r = escuela::GeneraEscuela(perfil, semilla);
    QString error;
    // The file is written whole or not at all; on failure the old file stays.
    if (!EscribeDatos(salida, &error)) {
        std::fprintf(stderr, "school-gen: cannot write %s: %s\n", qPrintable(salida), qPrintable(error));
        return 1;
    }
    std::printf("groups %d teachers %d rooms %d entries %d sessions %d\n", r.grupos, r.profesores, r.aulas,
                r.entradas, r.sesiones);
    LiberaMemoria();
    return 0;
}
