/*
 * Turns error numbers, reasons a path is not a plain file of the user's, Qt error texts and caught
 * exceptions into Spanish messages for the user. Each path ends in the lookup TextoError(int),
 * which reads the table kTextos and falls back to a numbered generic text. TextoErrorQt and
 * TextoExcepcion first work out which error number lies behind a text or an exception, then ask it
 * for the wording.
 */
#include "platform/errores.h"

#include <cerrno>
#include <new>
#include <QByteArray>
#include <QDir>
#include <system_error>

namespace plat {
namespace {

// Pairs an errno value with the message shown for it. The table is searched linearly, and the
// first entry with a matching code wins.
struct TextoCodigo
{
    int codigo;
    const char *texto; // UTF-8
};

// The errors a file, a folder, a disk or a program start can meet.
const TextoCodigo kTextos[] = {
    {EPERM, "operación no permitida"},
    {ENOENT, "no existe el archivo o la carpeta"},
    {ESRCH, "no existe el proceso"},
    {EINTR, "la operación se ha interrumpido"},
    {EIO, "error de lectura o escritura en el dispositivo"},
    {ENXIO, "no existe el dispositivo o la dirección"},
    {E2BIG, "la lista de argumentos es demasiado larga"},
    {ENOEXEC, "el archivo no es un programa ejecutable"},
    {EBADF, "descriptor de archivo no válido"},
    {ECHILD, "no hay ningún proceso hijo"},
    {EAGAIN, "el recurso no está disponible por ahora"},
    {ENOMEM, "memoria insuficiente"},
    {EACCES, "permiso denegado"},
    {EFAULT, "dirección no válida"},
    {EBUSY, "el dispositivo o el recurso está ocupado"},
    {EEXIST, "el archivo ya existe"},
    {EXDEV, "el destino está en otro dispositivo"},
    {ENODEV, "no existe el dispositivo"},
    {ENOTDIR, "una parte de la ruta no es una carpeta"},
    {EISDIR, "es una carpeta"},
    {EINVAL, "argumento no válido"},
    {ENFILE, "el sistema tiene demasiados archivos abiertos"},
    {EMFILE, "hay demasiados archivos abiertos"},
    {ENOTTY, "el dispositivo no admite esta operación"},
    {ETXTBSY, "el archivo es un programa en ejecución"},
    {EFBIG, "el archivo es demasiado grande"},
    {ENOSPC, "no queda espacio en el dispositivo"},
    {ESPIPE, "el archivo no admite desplazamientos"},
    {EROFS, "el sistema de archivos es de solo lectura"},
    {EMLINK, "demasiados enlaces"},
    {EPIPE, "la tubería está cerrada"},
    {EDEADLK, "se evitó un bloqueo mutuo de recursos"},
    {ENAMETOOLONG, "el nombre del archivo es demasiado largo"},
    {ENOLCK, "no quedan bloqueos de archivo disponibles"},
    {ENOSYS, "función no disponible en este sistema"},
    {ENOTEMPTY, "la carpeta no está vacía"},
    {ELOOP, "demasiados niveles de enlaces simbólicos"},
    {ENODATA, "no hay datos disponibles"},
    {EOVERFLOW, "el valor es demasiado grande para el tipo de datos"},
    {EILSEQ, "secuencia de caracteres no válida"},
    {ENOTSOCK, "no es un socket"},
    {ENOTSUP, "operación no admitida"},
    {ENETDOWN, "la red no está activa"},
    {ENETUNREACH, "la red no es accesible"},
    {ECONNABORTED, "la conexión se ha interrumpido"},
    {ECONNRESET, "la otra parte ha cerrado la conexión"},
    {ENOTCONN, "no hay conexión"},
    {ETIMEDOUT, "se ha agotado el tiempo de espera"},
    {ECONNREFUSED, "conexión rechazada"},
    {EHOSTDOWN, "el equipo no está activo"},
    {EHOSTUNREACH, "no hay ruta hasta el equipo"},
    {EALREADY, "la operación ya está en curso"},
    {EINPROGRESS, "la operación está en curso"},
    {ESTALE, "el archivo ya no está disponible en el sistema de archivos remoto"},
    {EDQUOT, "se ha superado la cuota de disco"},
    {ECANCELED, "la operación se ha cancelado"},
#ifdef ENOMEDIUM
    {ENOMEDIUM, "no hay ningún medio en el dispositivo"},
#endif
#ifdef EREMOTEIO
    {EREMOTEIO, "error de lectura o escritura en el equipo remoto"},
#endif
};

// The highest error number the system's texts are looked for under.
constexpr int kUltimoCodigo = 200;

} // namespace

QString TextoError(int codigo)
{
    // Zero means no error, so the caller gets an empty text rather than a message.
    if (codigo == 0) return {};
    for (const TextoCodigo &t : kTextos)
        if (t.codigo == codigo) return QString::fromUtf8(t.texto);
    // A code missing from kTextos still yields a readable message with its number, for example
    // "error del sistema número 300".
    return QStringLiteral("error del sistema número %1").arg(codigo);
}

QString TextoError(Ajeno motivo)
{
    switch (motivo) {
    case Ajeno::Ninguno:
        return {};
    case Ajeno::Enlace:
        return QStringLiteral("es un enlace simbólico, no un archivo");
    case Ajeno::Carpeta:
        // A folder takes the same wording as an EISDIR failure, so both read alike.
        return TextoError(EISDIR);
    case Ajeno::Fifo:
        return QStringLiteral("es una tubería con nombre (FIFO), no un archivo");
    case Ajeno::Especial:
        return QStringLiteral("es un dispositivo o un socket, no un archivo");
    case Ajeno::DeOtroUsuario:
        return QStringLiteral("es un archivo de otro usuario");
    case Ajeno::SoloLectura:
        return QStringLiteral("el archivo es de solo lectura");
    case Ajeno::DeOtroSinEscritura:
        return QStringLiteral("es un archivo de otro usuario que usted no puede escribir");
    }
    // Reached only for a value outside the listed enumerators, which yields no message.
    return {};
}

QString TextoErrorEnSuSitio(int codigo, const QString &copia, bool cambiado)
{
    const QString estado = cambiado ? QStringLiteral("el archivo ha quedado a medio escribir")
                                    : QStringLiteral("el archivo no ha cambiado");
    // For example, with cambiado false this gives the error text, then "el archivo no ha cambiado
    // y el contenido nuevo está entero en " followed by the copy's path in the platform's
    // separators.
    return QStringLiteral("%1; %2 y el contenido nuevo está entero en %3")
        .arg(TextoError(codigo), estado, QDir::toNativeSeparators(copia));
}

QString TextoErrorQt(const QString &texto)
{
    // Qt gives the system's text whole, or after its own words and a colon
    // ("Process failed to start: ..."). Compared with what Qt makes of each
    // number under the locale in force, the one it was made under.
    for (int codigo = 1; codigo <= kUltimoCodigo; ++codigo) {
        // Codes with no system text are skipped, so an empty string never matches the end of every
        // text.
        const QString sistema = qt_error_string(codigo);
        if (sistema.isEmpty()) continue;
        // The first code, counting up from 1, whose system text equals the whole text or ends it
        // wins.
        if (texto == sistema) return TextoError(codigo);
        const QString cola = QStringLiteral(": ") + sistema;
        // chopped removes only the system's words and keeps Qt's prefix with its ": ". For
        // example, "Process failed to start: " followed by the system text becomes that prefix
        // followed by the Spanish text.
        if (texto.endsWith(cola)) return texto.chopped(sistema.size()) + TextoError(codigo);
    }
    // A text that matches no system text is returned unchanged.
    return texto;
}

QString TextoExcepcion(const std::exception &e)
{
    // Only errors in the generic or system category are read as plain error numbers. Any other
    // category falls through to what().
    if (const auto *s = dynamic_cast<const std::system_error *>(&e))
        if (s->code().category() == std::generic_category() || s->code().category() == std::system_category())
            return TextoError(s->code().value());
    // An allocation failure gets the same wording as ENOMEM.
    if (dynamic_cast<const std::bad_alloc *>(&e)) return TextoError(ENOMEM);
    // Any other exception shows its what() text, decoded with the locale's 8-bit encoding.
    return QString::fromLocal8Bit(e.what());
}

} // namespace plat
