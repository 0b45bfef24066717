// Writes the condition trees that come with the program:
//     gen-arboles <folder>
// writes <folder>/nodos1.tvw (simple generation) and <folder>/nodos2.tvw
// (advanced generation) from the tree the program holds of its own, so that
// the files always have the nodes and choices the dialog looks for.

#include "engine/arbolcond.h"
#include "platform/escritura.h"

#include <cstdio>
#include <QDir>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-arboles <folder>\n");
        return 2;
    }
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(carpeta.path())) {
        std::fprintf(stderr, "gen-arboles: cannot make %s\n", argv[1]);
        return 1;
    }
    const QByteArray arbol = EscribeArbolCond(ArbolCondInicial());
    for (const char *nombre : {"nodos1.tvw", "nodos2.tvw"}) {
        QString error;
        if (!plat::EscribeArchivoSeguro(carpeta.filePath(QLatin1String(nombre)), arbol, &error)) {
            std::fprintf(stderr, "gen-arboles: %s: %s\n", nombre, qPrintable(error));
            return 1;
        }
    }
    return 0;
}
