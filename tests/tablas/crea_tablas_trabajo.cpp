// Starts the program's tables as the program does in an empty folder: the
// files that come with the program copied in, the data module made, the
// working tables rebuilt; then opens every cursor of the module.
//     crea-tablas-trabajo <program folder> <installed data folder>
// Prints every message box the program would have shown and ends with 1
// when there was one or a cursor did not open.

#include "core/instalacion.h"
#include "core/modulo.h"
#include "core/tablas_trabajo.h"
#include "platform/dbf/error.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <cstdio>
#include <QCoreApplication>

namespace {

class Consola final : public plat::Interaccion
{
public:
    int cajas = 0;
    int Caja(const QString &texto, const QString &titulo, plat::Icono, plat::Botones b, int) override
    {
        ++cajas;
        std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
        return plat::PrimeraRespuesta(b);
    }
    QString AbreArchivo(const plat::DialogoArchivo &) override { return {}; }
    QString GuardaArchivo(const plat::DialogoArchivo &) override { return {}; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: crea-tablas-trabajo <program folder> <installed data folder>\n");
        return 2;
    }
    Consola consola;
    plat::FijaInteraccion(&consola);
    plat::FijaDirPrograma(QString::fromLocal8Bit(argv[1]));
    QString error;
    if (!CompletaDirPrograma(plat::DirPrograma(), QString::fromLocal8Bit(argv[2]), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    int fallos = 0;
    {
        TDataMod modulo;
        CreaTablasTrabajo();
        for (plat::Tabla *t : modulo.Tablas()) {
            try {
                t->Open();
                std::printf("%s\t%s\n", qPrintable(t->TableName()), qPrintable(t->Ruta()));
            } catch (const plat::ErrorTabla &e) {
                std::fprintf(stderr, "%s\n", qPrintable(e.Texto()));
                ++fallos;
            }
        }
    }
    plat::FijaInteraccion(nullptr);
    return fallos || consola.cajas ? 1 : 0;
}
