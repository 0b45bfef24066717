#pragma once
// Why a file could not be read, written or removed, in Spanish whatever the
// machine's language: the system words its errors in the language of the
// locale (English under "C") and Qt words a few of them in English always,
// so every message that names the system's reason takes it from here.
//
// The texts follow a colon inside a sentence ("No se puede abrir la tabla
// X: permiso denegado."): lower case, without a closing stop.

#include <QString>
#include <exception>

namespace plat {

// Why the program leaves alone what stands at a name it would replace or
// remove: none of these is a file it may write or take away.
enum class Ajeno {
    Ninguno,            // a regular file of this user: the program's to replace
    Enlace,             // a symbolic link, whose target is never touched
    Carpeta,            // a folder
    Fifo,               // a named pipe: reading it would wait for a writer
    Especial,           // a device or a socket
    DeOtroUsuario,      // a regular file of another user, which is never removed
    SoloLectura,        // a file of this user without write permission
    DeOtroSinEscritura, // a file of another user that this user may not write
};

// The system's error number (errno) in words; empty for 0.
QString TextoError(int codigo);
// The reason in words; empty for Ajeno::Ninguno.
QString TextoError(Ajeno motivo);
// Why a write of a file in place failed (the system's error number),
// whether a byte of the file changed (it is half written) or not (it holds
// what it held), and where the whole new content stays beside it.
QString TextoErrorEnSuSitio(int codigo, const QString &copia, bool cambiado);
// A text Qt made of a system error (QFileDevice::errorString,
// QProcess::errorString) with the system's part in the words above; any
// other text as it stands (Qt's own texts come in Spanish from its
// translations).
QString TextoErrorQt(const QString &texto);
// What an exception that reached the top of the program says: a system
// error or a shortage of memory in the words above, any other as it stands.
QString TextoExcepcion(const std::exception &e);

} // namespace plat
