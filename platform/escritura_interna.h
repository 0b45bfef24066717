#pragma once
// What the writes of one file (escritura.cpp) share with the writes of a
// set of files (conjunto.cpp): the names of their temporary files, who
// wrote one, and the file operations both make the same way. Not for use
// outside the platform layer.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/errores.h"

namespace plat::interna {

extern const QString kSufijoTemporal;
// A temporary name of `nombre` in `carpeta` for the process `proceso`, with
// `sufijo` (of the length of kSufijoTemporal): "<target>.<process><sufijo>",
// the target's part shortened where the folder takes no longer names.
QString NombreTemporal(const QString &carpeta, const QString &nombre, qint64 proceso,
                       const QString &sufijo = kSufijoTemporal);
// Whether the process runs on this machine (this process does).
bool ProcesoVivo(qint64 proceso);
// Why what stands at a name is no regular file (Ninguno when it is one), and
// why it is not one of this user's (another user's file).
Ajeno ClaseNoArchivo(const struct stat &st);
Ajeno ClaseAjena(const struct stat &st);
// Why this user may not write the regular file `ruta` (its stat `st`);
// empty when it may.
QString MotivoSinEscritura(const QByteArray &ruta, const struct stat &st);
// Writes the `n` bytes at `p` (through the tests' write when one is set);
// `escritos` counts those the system took.
bool EscribeTodo(int fd, const char *p, qint64 n, qint64 *escritos = nullptr);
// Cuts the open file to `largo` (through the tests' cut when one is set).
int Trunca(int fd, off_t largo);
// The whole content of the open file, read from its beginning.
bool LeeTodo(int fd, QByteArray &datos);
// Gives the open file the owner, group and mode of `anterior`; whether it
// carries all three.
bool TomaDuenoYModo(int fd, const struct stat &anterior);
// Waits until the disk holds the entries of the folder.
void SincronizaCarpeta(const QString &carpeta);
// Removes the temporary files of writes of `carpeta` whose process is gone.
void BorraRestos(const QString &carpeta, const QString &objetivo, QStringList *completos = nullptr);

} // namespace plat::interna
