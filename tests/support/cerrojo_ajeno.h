#pragma once
// Another program's lock on a whole table file, taken from an open file of
// its own (an open file description, as another process holds it), and
// the time a wait for such a lock lasts, set for a test's scope.

#include "platform/dbf/almacen.h"

#include <fcntl.h>
#include <QFile>
#include <QString>
#include <unistd.h>

// The lock of `tipo` (F_WRLCK, F_RDLCK) on the file at `ruta`: the open
// file that holds it (close it to let go); -1 when it could not be taken.
inline int CerrojoAjeno(const QString &ruta, short tipo)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR);
    struct flock fl
    {
    };
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// How long a wait for another program's lock lasts while it lives; ten
// seconds again after it.
class EsperaCerrojoDePrueba
{
public:
    explicit EsperaCerrojoDePrueba(int milisegundos) { plat::dbf::prueba::FijaEsperaCerrojo(milisegundos); }
    ~EsperaCerrojoDePrueba() { plat::dbf::prueba::FijaEsperaCerrojo(10000); }
    EsperaCerrojoDePrueba(const EsperaCerrojoDePrueba &) = delete;
    EsperaCerrojoDePrueba &operator=(const EsperaCerrojoDePrueba &) = delete;
};
