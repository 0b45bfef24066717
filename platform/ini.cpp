/*
 * Keeps an INI file as its raw lines in the ANSI code page and parses them again only when the
 * file's modification time or size has changed. Lookups find the first section header whose name
 * matches case-insensitively; a section ends at the next header, and keys are matched the same way
 * inside it. Each change edits single lines, so comments, blank lines and other entries keep their
 * text. The whole file is then rewritten through EscribeArchivoSeguro and loaded again. The
 * QString calls convert through the code page with AAnsi and DesdeAnsi.
 */
#include "platform/ini.h"

#include "platform/codepage.h"
#include "platform/escritura.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <sys/stat.h>

namespace plat {
namespace {

std::string_view Recorta(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Equal length is required on top of the case-insensitive comparison.
bool Iguales(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ComparaAnsiSinCaso(a, b) == 0;
}

// The name of a section header line, or nothing when the line is none.
std::optional<std::string_view> NombreSeccion(std::string_view linea)
{
    linea = Recorta(linea);
    if (linea.empty() || linea.front() != '[')
        return std::nullopt;
    // The name lies between the '[' and the first ']', trimmed. A line with '[' and no ']' is no
    // header and does not end a section.
    auto cierre = linea.find(']');
    if (cierre == std::string_view::npos)
        return std::nullopt;
    return Recorta(linea.substr(1, cierre - 1));
}

// Key and value of an entry line; comments and lines without '=' are no entries.
bool Entrada(std::string_view linea, std::string_view &clave, std::string_view &valor)
{
    // The first '=' splits the line, so "a=b=c" has the value "b=c". A pair of matching outer
    // quotes is stripped, and an empty key makes no entry.
    std::string_view t = Recorta(linea);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return false;
    auto igual = t.find('=');
    if (igual == std::string_view::npos)
        return false;
    clave = Recorta(t.substr(0, igual));
    valor = Recorta(t.substr(igual + 1));
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
        valor = valor.substr(1, valor.size() - 2);
    return !clave.empty();
}

std::string A(QStringView s) { return AAnsi(s); }

} // namespace

// Quotes a value whose outer blanks or matching quotes Entrada would strip on reading: "a" in
// quotes is written inside another pair of quotes and reads back with its own.
std::string ValorEnLinea(std::string_view v)
{
    const auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    const bool blancos = !v.empty() && (blanco(v.front()) || blanco(v.back()));
    const bool comillas = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
    if (!blancos && !comillas) return std::string(v);
    std::string r(1, '"');
    r.append(v).push_back('"');
    return r;
}

ArchivoIni::ArchivoIni(QString ruta) : ruta_(std::move(ruta)) {}

// Any failure of stat clears the lines and sets the stamp to -1, so the next call reads the file
// again. Without that a file that reappears with the same stamp would be skipped.
void ArchivoIni::Carga() const
{
    struct stat st {};
    const QByteArray local = QFile::encodeName(ruta_);
    if (::stat(local.constData(), &st) != 0) {
        lineas_.clear();
        errorLectura_.clear();
        marcaTiempo_ = -1;
        tamano_ = -1;
        return;
    }
    // Seconds and nanoseconds become one number, compared together with the size.
    const long long marca = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    if (marca == marcaTiempo_ && static_cast<long long>(st.st_size) == tamano_)
        return;
    lineas_.clear();
    errorLectura_.clear();
    // A FIFO or a folder at the name holds no entries: it is not waited for.
    QByteArray datos;
    QString error;
    FalloLectura fallo = FalloLectura::Ninguno;
    // A missing file is no error. Any other failure leaves its reason in errorLectura_ and no
    // lines.
    if (!LeeArchivo(ruta_, datos, &error, &fallo)) {
        if (fallo != FalloLectura::NoExiste) errorLectura_ = error;
        marcaTiempo_ = -1;
        tamano_ = -1;
        return;
    }
    marcaTiempo_ = marca;
    tamano_ = st.st_size;
    // CRLF is chosen when the file has any CRLF or no newline at all, as when it is empty;
    // otherwise LF. Guarda writes with it.
    finLinea_ = datos.contains("\r\n") || !datos.contains('\n') ? "\r\n" : "\n";
    std::string_view v(datos.constData(), static_cast<std::size_t>(datos.size()));
    // A final line without a newline is kept. A trailing newline adds no empty line: "a\n" gives
    // one line.
    while (!v.empty()) {
        auto nl = v.find('\n');
        std::string_view l = v.substr(0, nl);
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        lineas_.push_back({std::string(l)});
        if (nl == std::string_view::npos)
            break;
        v.remove_prefix(nl + 1);
    }
}

// Only the first matching header counts; a later one of the same name is never found.
int ArchivoIni::BuscaSeccion(std::string_view seccion) const
{
    for (std::size_t i = 0; i < lineas_.size(); ++i)
        if (auto n = NombreSeccion(lineas_[i].texto); n && Iguales(*n, seccion))
            return static_cast<int>(i);
    return -1;
}

// The index of the next header, or the line count when the section is the last one.
int ArchivoIni::FinSeccion(int inicio) const
{
    std::size_t i = static_cast<std::size_t>(inicio) + 1;
    while (i < lineas_.size() && !NombreSeccion(lineas_[i].texto))
        ++i;
    return static_cast<int>(i);
}

int ArchivoIni::BuscaClave(int inicio, std::string_view clave) const
{
    const int fin = FinSeccion(inicio);
    for (int i = inicio + 1; i < fin; ++i) {
        std::string_view k, v;
        if (Entrada(lineas_[static_cast<std::size_t>(i)].texto, k, v) && Iguales(k, clave))
            return i;
    }
    return -1;
}

// Nothing is returned when the section or the key is absent. A key that is present with no value
// gives an empty string, already unquoted by Entrada.
std::optional<std::string> ArchivoIni::LeeAnsi(std::string_view seccion, std::string_view clave) const
{
    Carga();
    const int s = BuscaSeccion(Recorta(seccion));
    if (s < 0)
        return std::nullopt;
    const int k = BuscaClave(s, Recorta(clave));
    if (k < 0)
        return std::nullopt;
    std::string_view c, v;
    Entrada(lineas_[static_cast<std::size_t>(k)].texto, c, v);
    return std::string(v);
}

std::optional<QString> ArchivoIni::Lee(QStringView seccion, QStringView clave) const
{
    auto v = LeeAnsi(A(seccion), A(clave));
    if (!v)
        return std::nullopt;
    return DesdeAnsi(*v);
}

QString ArchivoIni::LeeCadena(QStringView seccion, QStringView clave, const QString &defecto) const
{
    auto v = Lee(seccion, clave);
    return v ? *v : defecto;
}

int ArchivoIni::LeeEntero(QStringView seccion, QStringView clave, int defecto) const
{
    auto v = LeeAnsi(A(seccion), A(clave));
    if (!v)
        return defecto;
    // An optional sign and leading digits are read, and the rest is ignored: "12abc" gives 12, and
    // "abc" or "-" gives the default.
    std::string_view s = Recorta(*v);
    bool negativo = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negativo = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return defecto;
    // Digits beyond what an int holds saturate at its limit.
    long long n = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        // The cap is INT_MAX + 1, so "-2147483648" reaches INT_MIN exactly, while "99999999999"
        // clamps to INT_MAX.
        n = std::min(n * 10 + (s.front() - '0'), static_cast<long long>(INT_MAX) + 1);
        s.remove_prefix(1);
    }
    return static_cast<int>(std::clamp(negativo ? -n : n, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

bool ArchivoIni::ExisteSeccion(QStringView seccion) const
{
    Carga();
    return BuscaSeccion(Recorta(A(seccion))) >= 0;
}

// Headers are listed in file order, duplicates included; Claves keeps duplicate keys the same way.
QStringList ArchivoIni::Secciones() const
{
    Carga();
    QStringList r;
    for (const auto &l : lineas_)
        if (auto n = NombreSeccion(l.texto))
            r << DesdeAnsi(*n);
    return r;
}

QStringList ArchivoIni::Claves(QStringView seccion) const
{
    Carga();
    QStringList r;
    const int s = BuscaSeccion(Recorta(A(seccion)));
    if (s < 0)
        return r;
    const int fin = FinSeccion(s);
    for (int i = s + 1; i < fin; ++i) {
        std::string_view k, v;
        if (Entrada(lineas_[static_cast<std::size_t>(i)].texto, k, v))
            r << DesdeAnsi(k);
    }
    return r;
}

bool ArchivoIni::Escribe(QStringView seccion, QStringView clave, QStringView valor)
{
    return EscribeAnsi(A(seccion), A(clave), A(valor));
}

bool ArchivoIni::EscribeAnsi(std::string_view seccion, std::string_view clave, std::string_view valor)
{
    Carga();
    seccion = Recorta(seccion);
    clave = Recorta(clave);
    std::string linea = std::string(clave) + "=" + ValorEnLinea(valor);
    const int s = BuscaSeccion(seccion);
    if (s < 0) {
        // A new section goes at the end, after one blank line unless the last line is already
        // blank.
        if (!lineas_.empty() && !Recorta(lineas_.back().texto).empty())
            lineas_.push_back({""});
        std::string cabecera(1, '[');
        cabecera.append(seccion).push_back(']');
        lineas_.push_back({std::move(cabecera)});
        lineas_.push_back({linea});
    } else if (const int k = BuscaClave(s, clave); k >= 0) {
        // The entry keeps the letter case its key had in the file.
        std::string_view viejaClave, viejoValor;
        Entrada(lineas_[static_cast<std::size_t>(k)].texto, viejaClave, viejoValor);
        // The old line is rebuilt from its key, so its value and any text around it are replaced.
        lineas_[static_cast<std::size_t>(k)].texto = std::string(viejaClave) + "=" + ValorEnLinea(valor);
    } else {
        // After the last non-blank line of the section.
        int pos = FinSeccion(s);
        while (pos - 1 > s && Recorta(lineas_[static_cast<std::size_t>(pos - 1)].texto).empty())
            --pos;
        lineas_.insert(lineas_.begin() + pos, {linea});
    }
    return Guarda();
}

bool ArchivoIni::BorraClave(QStringView seccion, QStringView clave)
{
    Carga();
    const int s = BuscaSeccion(Recorta(A(seccion)));
    // A missing section or key counts as success, and the file is not written.
    if (s < 0)
        return true;
    const int k = BuscaClave(s, Recorta(A(clave)));
    if (k < 0)
        return true;
    lineas_.erase(lineas_.begin() + k);
    return Guarda();
}

bool ArchivoIni::BorraSeccion(QStringView seccion)
{
    Carga();
    const int s = BuscaSeccion(Recorta(A(seccion)));
    if (s < 0)
        return true;
    // Everything from the header up to the next header goes, the comments and blank lines inside
    // included.
    lineas_.erase(lineas_.begin() + s, lineas_.begin() + FinSeccion(s));
    return Guarda();
}

bool ArchivoIni::Guarda()
{
    QByteArray datos;
    // Every line, the last one included, ends in finLinea_.
    for (const auto &l : lineas_) {
        datos.append(l.texto.data(), static_cast<qsizetype>(l.texto.size()));
        datos.append(finLinea_.data(), static_cast<qsizetype>(finLinea_.size()));
    }
    error_.clear();
    if (!EscribeArchivoSeguro(ruta_, datos, &error_)) {
        // A failed save leaves the unsaved edits in memory. The cleared stamp makes the next Carga
        // replace them with what the file holds, and error_ keeps the reason.
        marcaTiempo_ = -1;  // re-read what is really on disk
        return false;
    }
    marcaTiempo_ = -1;
    // Loads again, so the cached stamp and size are those of the file just written and the next
    // read does not parse it again.
    Carga();
    return true;
}

} // namespace plat
