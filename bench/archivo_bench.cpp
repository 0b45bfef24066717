// Writing and reading data files of the three school profiles: the size of
// each file and the time to write it and to read it back (best of a few
// rounds), printed one line per profile.
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "engine/carga.h"
#include "platform/escritura.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main()
{
    if (!ReservaMemoria()) return 1;
    QTemporaryDir dir;
    for (const auto &p : escuela::kPerfiles) {
        const escuela::Resumen r = escuela::GeneraEscuela(p.perfil, 1);
        const QString ruta = dir.filePath(QString::fromLatin1(p.nombre) + QStringLiteral(".DAT"));
        double escribir = 1e30, leer = 1e30;
        qint64 bytes = 0;
        for (int vuelta = 0; vuelta < 5; ++vuelta) {
            auto t0 = std::chrono::steady_clock::now();
            if (!EscribeDatos(ruta)) return 1;
            auto t1 = std::chrono::steady_clock::now();
            QByteArray datos;
            if (!plat::LeeArchivo(ruta, datos)) return 1;
            if (CargaDatos(datos) != ResultadoLectura::Leido) return 1;
            auto t2 = std::chrono::steady_clock::now();
            bytes = datos.size();
            escribir = std::min(escribir, Ms(t1 - t0));
            leer = std::min(leer, Ms(t2 - t1));
        }
        std::printf("%-6s groups %d teachers %d rooms %d entries %d sessions %d: %lld bytes, write %.1f ms, "
                    "read %.1f ms\n",
                    p.nombre, r.grupos, r.profesores, r.aulas, r.entradas, r.sesiones, static_cast<long long>(bytes),
                    escribir, leer);
    }
    LiberaMemoria();
    return 0;
}
