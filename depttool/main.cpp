#include "depttool/aplicaciondep.h"

#include <QDir>

// ZelvarDep works on the department folder it is started in.
int main(int argc, char **argv)
{
    AplicacionDep app(argc, argv);
    InteraccionDep interaccion;
    plat::FijaInteraccion(&interaccion);
    const int r = EjecutaZelvarDep(QDir::currentPath());
    plat::FijaInteraccion(nullptr);
    return r;
}
