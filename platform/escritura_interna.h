#pragma once
// What the writes of one file (escritura.cpp) share with the writes of a
// set of files (conjunto.cpp): the names of their temporary files, who
// wrote one, and the file operations both make the same way. Not for use
// outside the platform layer.

#include <cstdint>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/errores.h"

namespace plat::interna {

// The journals a write leaves beside its files (of a record, of a set):
// little-endian whole numbers, and a digest of the bytes that tells a
// whole journal from a cut or damaged one.
inline std::uint64_t SumaBytes(const char *d, size_t n)
{
    std::uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ static_cast<std::uint8_t>(d[i])) * 1099511628211ull;
    return h;
}

template <class T> void PonEntero(QByteArray &b, T v)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        b.append(static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF));
}

template <class T> T TomaEntero(const char *&p)
{
    std::uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(p[i])) << (8 * i);
    p += sizeof(T);
    return static_cast<T>(v);
}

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
