// The data checks on the three school profiles, with the working tables
// written from memory as the data-entry window writes them: the time of the
// mirrors, of the validation of every table, and of the checks before a run
// without and with the warnings of a solution built from scratch; best of a
// few rounds.
#include "bench/escuela/escuela.h"
#include "core/error.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/tablas_trabajo.h"
#include "engine/claves.h"
#include "engine/comprobacion.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

double Ms(const std::function<void()> &f, int vueltas = 5)
{
    double mejor = 1e30;
    for (int v = 0; v < vueltas; ++v) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        mejor = std::min(
            mejor, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return mejor;
}

// Answers the question before the warnings with Yes, without a word.
class Si : public plat::Interaccion
{
public:
    int Caja(const QString &, const QString &, plat::Icono, plat::Botones, int) override
    {
        return plat::RespSi;
    }
    QString AbreArchivo(const plat::DialogoArchivo &) override { return {}; }
    QString GuardaArchivo(const plat::DialogoArchivo &) override { return {}; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Si si;
    plat::FijaInteraccion(&si);
    QTemporaryDir carpeta;
    plat::FijaDirPrograma(carpeta.path());
    if (!ReservaMemoria()) return 1;
    TDataMod modulo;
    if (!CreaTablasTrabajo()) return 1;
    for (const auto &p : escuela::kPerfiles) {
        const escuela::Resumen r = escuela::GeneraEscuela(p.perfil, 1);
        ClavesPendientes = 1;
        if (!AsignaClav()) return 1;
        const double tablas = Ms(LlenaTablasDatos, 3);
        const double validacion = Ms([] {
            VaciaErrores();
            ValidaDatos();
        });
        int filas = 0;
        for (const LineaError &l : LeeErrores())
            if (l.LINEA >= 0) ++filas;
        SolucionDesdeCero = 0;
        int resultado = 1;
        const double previas = Ms([&] { resultado &= CompruebaGeneracion(); });
        SolucionDesdeCero = 1;
        const double avisos = Ms([&] { resultado &= CompruebaGeneracion(); });
        std::printf(
            "%-6s entries %d groups %d teachers %d rooms %d: tables written %.1f ms, validation %.1f ms "
            "(%d error rows), checks before a run %.1f ms, with the warnings %.1f ms%s\n",
            p.nombre, r.entradas, r.grupos, r.profesores, r.aulas, tablas, validacion, filas, previas, avisos,
            resultado ? "" : " - FAILED");
    }
    LiberaMemoria();
    plat::FijaInteraccion(nullptr);
    return 0;
}
