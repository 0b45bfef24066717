#pragma once
// Files are replaced only when the new content is complete: written to a
// temporary name in the same folder and renamed over the target. A failed
// write leaves the old file as it was.

#include <QByteArray>
#include <QString>

namespace plat {

// Where a write failed: the temporary file beside the target could not be
// made (the folder, or the file it replaces, cannot be written: a file
// without write permission is refused even to the superuser), or its
// content could not be written and put in place (a full disk, a failing
// device). Either way the old file is as it was.
enum class FalloEscritura { Ninguno, Abrir, Escribir };

// The temporary file is "<target>.<process>.dartomel-tmp"; a process killed
// before the rename leaves it behind, and the next write of the same target
// removes it once that process is gone. Only a regular file of this user
// named exactly so is taken for one: a link, a FIFO, another user's file or
// a name in another letter case stays. A link as the target is followed.
bool EscribeArchivoSeguro(const QString &ruta, const QByteArray &datos, QString *error = nullptr,
                          FalloEscritura *fallo = nullptr);
// The same without waiting until the disk holds the file, for files the
// program makes afresh at every start (the working tables): a failure of the
// system may lose them, never leave half a file.
bool EscribeArchivoProvisional(const QString &ruta, const QByteArray &datos, QString *error = nullptr,
                               FalloEscritura *fallo = nullptr);
// A folder the process throws away when it ends (a tool's own program
// folder): what EscribeArchivoSeguro writes inside it is written as
// EscribeArchivoProvisional writes, since no failure of the system can make
// it outlive the process. An empty path ends that.
void FijaCarpetaPasajera(const QString &carpeta);
// Whether the path lies inside that folder.
bool EnCarpetaPasajera(const QString &ruta);

// Removes from `carpeta` the temporary files of writes whose process is
// gone (whatever their target): what a start finds of the last run.
void BorraRestosEscritura(const QString &carpeta);

// Byte-for-byte copy, target first and source second as the program always
// called it. 1 on success, 0 on any failure (missing source, unwritable target).
int CopiaArchivo(const QString &destino, const QString &origen, QString *error = nullptr);

// Reads a whole file; false (and the reason) when it cannot.
bool LeeArchivo(const QString &ruta, QByteArray &datos, QString *error = nullptr);

namespace prueba {
// Tests put a write of their own in the place of the system's, to meet a
// full disk where none is at hand; nullptr gives the system's back.
using FuncionEscribe = long (*)(int fd, const void *datos, unsigned long n);
void FijaEscribe(FuncionEscribe f);
} // namespace prueba

} // namespace plat
