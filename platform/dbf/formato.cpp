/*
 * Converts between the program's field declarations and the byte layout of a dBase table. The
 * factories and Disposicion turn declarations into physical columns with offsets, and
 * CabeceraCompleta and ActualizaCabecera write the header bytes. LeeEstructura checks a file's
 * header and rebuilds the same columns from its descriptors. Each CampoFisico reads and writes its
 * own slice of a whole record buffer, where byte 0 is the deletion flag. Numbers pass through
 * FormateaNumero and LeeNumero, and every field name, read or requested, is normalized by
 * NombreAnsi so both paths agree.
 */
#include "platform/dbf/formato.h"

#include "platform/codepage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <QDate>
#include <QSet>

namespace plat {

// These widths repeat the column table of the header; Disposicion assigns them again and reads the
// declared width only for text.
DefCampo CampoTexto(const QString &nombre, int ancho)
{
    return {nombre, TipoCampo::Texto, ancho, 0};
}
DefCampo CampoEnteroCorto(const QString &nombre)
{
    return {nombre, TipoCampo::EnteroCorto, 6, 0};
}
DefCampo CampoEntero(const QString &nombre)
{
    return {nombre, TipoCampo::Entero, 11, 0};
}
DefCampo CampoReal(const QString &nombre)
{
    return {nombre, TipoCampo::Real, 20, 4};
}
DefCampo CampoLogico(const QString &nombre)
{
    return {nombre, TipoCampo::Logico, 1, 0};
}
DefCampo CampoMemo(const QString &nombre)
{
    return {nombre, TipoCampo::Memo, 10, 0};
}
// A plain tag uses its field name both as its own name and as the key list that CompilaEtiqueta
// splits on '+'.
DefIndice Indice(const QString &campo)
{
    return {campo, campo, false, false};
}
DefIndice IndiceDesc(const QString &campo)
{
    return {campo, campo, true, false};
}
DefIndice IndiceExpr(const QString &nombre, const QString &expresion)
{
    return {nombre, expresion, false, true};
}

// Goes through Windows-1252 so the result is the name the file will hold: trimmed, cut to 10
// bytes, upper case.
QString NombreCorto(const QString &nombre)
{
    return DesdeAnsi(dbf::NombreAnsi(AAnsi(nombre)));
}

namespace dbf {
namespace {

void Escribe16(char *p, std::uint16_t v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
void Escribe32(char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint16_t Lee16(const char *p)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[0]) |
                                      (static_cast<std::uint8_t>(p[1]) << 8));
}
std::uint32_t Lee32(const char *p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
}

std::string_view SinBlancosFinales(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}
std::string_view SinBlancos(std::string_view s)
{
    s = SinBlancosFinales(s);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0'))
        s.remove_prefix(1);
    return s;
}

// An N column becomes an integer type only with no decimals and a fitting width: N 6,0 gives
// EnteroCorto and N 11,0 gives Entero, while N 8,2 or N 15,0 give Real. Unknown letters become
// Otro, which the readers treat as null.
TipoCampo TipoLogico(char tipo, int ancho, int decimales)
{
    switch (tipo) {
    case 'C':
        return TipoCampo::Texto;
    case 'N':
        if (decimales > 0 || ancho > 11) return TipoCampo::Real;
        return ancho <= 6 ? TipoCampo::EnteroCorto : TipoCampo::Entero;
    case 'F':
        return TipoCampo::Real;
    case 'L':
        return TipoCampo::Logico;
    case 'D':
        return TipoCampo::Fecha;
    case 'M':
    case 'B':
    case 'G':
    case 'P':
        return TipoCampo::Memo;
    default:
        return TipoCampo::Otro;
    }
}

} // namespace

// Trims, cuts to 10 bytes, then trims again because the cut can leave a trailing blank: "ab cdefgh
// ij" cuts to "ab cdefgh " and becomes "AB CDEFGH".
std::string NombreAnsi(std::string_view bytes)
{
    std::string_view n = SinBlancosFinales(SinBlancos(bytes).substr(0, 10));
    return MayusculasAnsi(n);
}

// D counts as writable although Disposicion never creates it, so dates in other programs' tables
// can be set through PonAnsi.
bool CampoFisico::Escribible() const
{
    return tipo == 'C' || tipo == 'N' || tipo == 'F' || tipo == 'L' || tipo == 'D' || tipo == 'M';
}

DefCampo CampoFisico::Definicion() const
{
    return {DesdeAnsi(nombre), logico, ancho, decimales};
}

// Text and dates keep leading blanks as part of the value; numbers and logicals are trimmed on
// both sides.
std::string CampoFisico::Ansi(const char *reg) const
{
    switch (logico) {
    case TipoCampo::Memo:
    case TipoCampo::Otro:
        return {};
    case TipoCampo::Texto:
    case TipoCampo::Fecha:
        return std::string(SinBlancosFinales(Bruto(reg)));
    default:
        return std::string(SinBlancos(Bruto(reg)));
    }
}

// A number column whose text does not parse is null, as is an L column holding anything but the
// accepted letters, such as a blank or '?'.
bool CampoFisico::EsNulo(const char *reg) const
{
    switch (logico) {
    case TipoCampo::Memo:
    case TipoCampo::Otro:
        return true;
    case TipoCampo::Logico:
        return !Logico(reg).has_value();
    case TipoCampo::Texto:
    case TipoCampo::Fecha:
        return SinBlancosFinales(Bruto(reg)).empty();
    default:
        return !Numero(reg).has_value();
    }
}

// Non-numeric columns are parsed from their trimmed text, so a C column holding " 12,5" gives
// 12.5; memo and unknown columns give no value because Ansi is empty for them.
std::optional<double> CampoFisico::Numero(const char *reg) const
{
    if (!Numerico()) return LeeNumero(Ansi(reg));
    return LeeNumero(Bruto(reg));
}

// A non-L column is read as a number, nonzero meaning true: an N column holding 0 is false and a
// blank one is null.
std::optional<bool> CampoFisico::Logico(const char *reg) const
{
    if (tipo != 'L') {
        const auto n = Numero(reg);
        if (!n) return std::nullopt;
        return *n != 0;
    }
    switch (reg[desplazamiento]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return false;
    default:
        return std::nullopt;
    }
}

void CampoFisico::PonNulo(char *reg) const
{
    std::memset(reg + desplazamiento, ' ', static_cast<size_t>(ancho));
}

// Blanking first leaves a shorter text left-aligned and padded; a longer one is cut to the width
// without error.
void CampoFisico::PonAnsi(char *reg, std::string_view texto) const
{
    PonNulo(reg);
    const size_t n = std::min(texto.size(), static_cast<size_t>(ancho));
    if (n > 0)  // an empty view may carry no buffer at all
        std::memcpy(reg + desplazamiento, texto.data(), n);
}

// FormateaNumero gives exactly ancho bytes or nothing, so the copy fills the field; a value that
// does not fit leaves the record untouched.
bool CampoFisico::PonNumero(char *reg, double v) const
{
    const std::string s = FormateaNumero(v, ancho, decimales);
    if (s.empty()) return false;
    std::memcpy(reg + desplazamiento, s.data(), s.size());
    return true;
}

void CampoFisico::PonLogico(char *reg, bool v) const
{
    PonNulo(reg);
    reg[desplazamiento] = v ? 'T' : 'F';
}

// Answers an empty string or exactly ancho characters; non-finite values, a width below 1 or
// negative decimals give nothing.
std::string FormateaNumero(double v, int ancho, int decimales)
{
    if (!std::isfinite(v) || ancho < 1 || decimales < 0) return {};
    // Whole numbers, what the program writes almost always, without printf:
    // the digits, the point and the zeros "%.*f" would write. A zero of
    // either sign is a plain zero.
    if (v == std::trunc(v) && std::fabs(v) < 1e15 && decimales <= 32) {
        // Sign, at most 15 digits below 1e15, point and 32 zeros need 49 bytes, within these 64;
        // below 1e15 the value also converts to uint64 exactly.
        char digitos[64];
        int n = 0;
        if (v < 0) digitos[n++] = '-';
        auto x = static_cast<std::uint64_t>(std::fabs(v));
        char inverso[20];
        int k = 0;
        // Digits come out lowest first and are reversed into place; the do-while writes one '0'
        // for zero.
        do {
            inverso[k++] = static_cast<char>('0' + x % 10);
            x /= 10;
        } while (x != 0);
        while (k > 0)
            digitos[n++] = inverso[--k];
        if (decimales > 0) {
            digitos[n++] = '.';
            for (int i = 0; i < decimales; ++i)
                digitos[n++] = '0';
        }
        // Example: -42 in N 11,0 is "-42" after 8 blanks; 5 in F 20,4 is "5.0000" after 14 blanks;
        // 1234567 in N 6,0 needs 7 bytes and gives nothing.
        if (n > ancho) return {};
        std::string texto(static_cast<size_t>(ancho - n), ' ');
        texto.append(digitos, static_cast<size_t>(n));
        return texto;
    }
    // Tables of other programs may declare up to 255 digits with up to 255
    // decimals: the text can outgrow any buffer on the stack, and snprintf
    // answers the length it would have written, not what it wrote.
    char corto[64];
    // n is the full length even when the buffer cut the text, so it alone decides the fit and
    // whether a second pass is needed. Example: 3.14159 with 4 decimals gives "3.1416", n = 6.
    const int n = std::snprintf(corto, sizeof corto, "%.*f", decimales, v);
    if (n <= 0 || n > ancho) return {};
    std::string texto;
    if (n < static_cast<int>(sizeof corto)) {
        texto.assign(corto, static_cast<size_t>(n));
    } else {
        // One extra byte for the terminator snprintf writes; a length differing from the first
        // pass drops the text.
        texto.resize(static_cast<size_t>(n) + 1);
        if (std::snprintf(texto.data(), texto.size(), "%.*f", decimales, v) != n) return {};
        texto.resize(static_cast<size_t>(n));
    }
    // A tiny negative rounds to "-0.0000": store a plain zero.
    if (texto[0] == '-' && texto.find_first_not_of("-0.") == std::string::npos)
        return FormateaNumero(0.0, ancho, decimales);
    // Right-aligned, blanks before, as dBase pads a number narrower than its field.
    texto.insert(0, static_cast<size_t>(ancho - n), ' ');
    return texto;
}

// valido starts true so empty text, which gives no value, is not reported as invalid.
std::optional<double> LeeNumero(std::string_view texto, bool *valido)
{
    if (valido) *valido = true;
    std::string_view s = SinBlancos(texto);
    if (s.empty()) return std::nullopt;
    // Commas become points: "3,5" reads as 3.5, while "1,234.5" becomes "1.234.5", stops at the
    // second point and is invalid.
    std::string t(s);
    for (char &c : t)
        if (c == ',') c = '.';
    const char *ini = t.data();
    if (*ini == '+') ++ini;
    double v = 0;
    const auto r = std::from_chars(ini, t.data() + t.size(), v);
    // The whole text must parse; from_chars fails on out-of-range values, and the finiteness test
    // refuses "inf" and "nan", which it accepts.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) {
        if (valido) *valido = false;
        return std::nullopt;
    }
    // Turns -0 into 0 so a stored "-0.00" reads as plain zero.
    return v == 0.0 ? 0.0 : v;
}

// Each check guards the reads after it: fixed header, declared header length, every descriptor,
// and last the records the count promises. e is complete only when true is returned.
bool LeeEstructura(const char *datos, std::size_t disponibles, std::uint64_t tamanoArchivo, Estructura &e,
                   QString &error)
{
    // Only a first gate: the header-length check below raises the minimum to 65 bytes.
    if (tamanoArchivo < kCabecera + 1 || disponibles < kCabecera) {
        error =
            QStringLiteral("el archivo mide %1 bytes, menos que una cabecera de tabla").arg(tamanoArchivo);
        return false;
    }
    e = Estructura{};
    e.version = static_cast<std::uint8_t>(datos[0]);
    // Any version whose low three bits are 3 passes, 0x03 and 0x8B among them, as do the five
    // bytes treated as FoxPro.
    const int nivel = e.version & 0x07;
    const bool foxpro =
        e.version == 0x30 || e.version == 0x31 || e.version == 0x32 || e.version == 0xF5 || e.version == 0xFB;
    if (nivel != 3 && !foxpro) {
        error = QStringLiteral("no es una tabla dBase que sepamos leer (byte de versión 0x%1)")
                    .arg(e.version, 2, 16, QLatin1Char('0'));
        return false;
    }
    e.registros = Lee32(datos + 4);
    e.longCabecera = Lee16(datos + 8);
    e.longRegistro = Lee16(datos + 10);
    if (e.longCabecera < kCabecera + kDescriptor + 1 ||
        static_cast<std::uint64_t>(e.longCabecera) > tamanoArchivo) {
        error = QStringLiteral("la longitud de cabecera %1 no es posible en un archivo de %2 bytes")
                    .arg(e.longCabecera)
                    .arg(tamanoArchivo);
        return false;
    }
    if (disponibles < static_cast<std::size_t>(e.longCabecera)) {
        error = QStringLiteral("la cabecera está cortada");
        return false;
    }
    if (e.longRegistro < 2) {
        error = QStringLiteral("la longitud de registro %1 no es posible").arg(e.longRegistro);
        return false;
    }
    int desplazamiento = 1;
    bool terminada = false;
    // Descriptors are read every 32 bytes; a descriptor cut by the header end stops the loop
    // without setting terminada, which is reported below.
    for (int p = kCabecera; p + 1 <= e.longCabecera; p += kDescriptor) {
        if (datos[p] == kFinCampos) {
            terminada = true;
            break;
        }
        if (p + kDescriptor > e.longCabecera) break;
        const char *d = datos + p;
        CampoFisico c;
        c.nombre = NombreAnsi(std::string_view(d, strnlen(d, 11)));
        c.tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(d[11])));
        c.ancho = static_cast<std::uint8_t>(d[16]);
        c.decimales = static_cast<std::uint8_t>(d[17]);
        // Clipper and FoxPro keep texts longer than 255 in the decimals byte.
        if (c.tipo == 'C' && c.decimales > 0) {
            // Example: width byte 44 with decimals 1 is a text of 300 characters whose decimals
            // become 0.
            c.ancho += 256 * c.decimales;
            c.decimales = 0;
        }
        if (c.nombre.empty()) {
            error = QStringLiteral("el campo %1 no tiene nombre").arg(e.campos.size() + 1);
            return false;
        }
        if (c.ancho < 1) {
            error = QStringLiteral("el campo %1 tiene anchura 0").arg(DesdeAnsi(c.nombre));
            return false;
        }
        c.logico = TipoLogico(c.tipo, c.ancho, c.decimales);
        c.desplazamiento = desplazamiento;
        desplazamiento += c.ancho;
        e.campos.push_back(std::move(c));
    }
    if (!terminada) {
        error = QStringLiteral("la lista de campos no termina dentro de la cabecera");
        return false;
    }
    if (e.campos.empty()) {
        error = QStringLiteral("la tabla no tiene campos");
        return false;
    }
    // desplazamiento is now 1 plus the widths; a longer record is accepted, a shorter one is not.
    if (desplazamiento > e.longRegistro) {
        error = QStringLiteral("la longitud de registro %1 es menor que la suma de los campos (%2)")
                    .arg(e.longRegistro)
                    .arg(desplazamiento);
        return false;
    }
    const std::uint64_t necesarios =
        static_cast<std::uint64_t>(e.longCabecera) + static_cast<std::uint64_t>(e.registros) * e.longRegistro;
    if (necesarios > tamanoArchivo) {
        // The earlier check keeps longCabecera within the file, so this cannot underflow. Example:
        // header 97, record 21, file 1000 and 50 announced records need 1147 bytes, and 903 / 21
        // gives 43.
        const std::uint64_t caben =
            (tamanoArchivo - static_cast<std::uint64_t>(e.longCabecera)) / e.longRegistro;
        error =
            QStringLiteral("la cabecera anuncia %1 registros pero el archivo solo contiene %2: está cortado")
                .arg(e.registros)
                .arg(caben);
        return false;
    }
    return true;
}

// campos is cleared first and may hold a partial list after a failure.
bool Disposicion(const std::vector<DefCampo> &defs, std::vector<CampoFisico> &campos, QString &error)
{
    campos.clear();
    if (defs.empty()) {
        error = QStringLiteral("una tabla necesita al menos un campo");
        return false;
    }
    if (defs.size() > 255) {
        error = QStringLiteral("una tabla admite como mucho 255 campos");
        return false;
    }
    QSet<QString> nombres;
    int desplazamiento = 1;
    for (const DefCampo &d : defs) {
        CampoFisico c;
        // Names are checked after shortening, so "APELLIDO_PRIMERO" and "APELLIDO_PATERNO" both
        // become "APELLIDO_P" and collide.
        const QString corto = NombreCorto(d.nombre);
        if (corto.isEmpty()) {
            error = QStringLiteral("un campo no tiene nombre");
            return false;
        }
        // The Unicode test is needed because isLetterOrNumber also accepts accented letters.
        for (QChar ch : corto)
            if (ch.unicode() > 127 || !(ch.isLetterOrNumber() || ch == QLatin1Char('_'))) {
                error = QStringLiteral("el nombre de campo %1 no es válido").arg(d.nombre);
                return false;
            }
        if (nombres.contains(corto)) {
            error =
                QStringLiteral("el campo %1 está repetido (los nombres se guardan con 10 letras)").arg(corto);
            return false;
        }
        nombres.insert(corto);
        c.nombre = AAnsi(corto);
        switch (d.tipo) {
        case TipoCampo::Texto:
            c.tipo = 'C';
            // Width 0 becomes 1; widths outside 1..254 are refused, which keeps every width in the
            // single byte CabeceraCompleta writes.
            c.ancho = d.ancho == 0 ? 1 : d.ancho;
            if (c.ancho < 1 || c.ancho > 254) {
                error = QStringLiteral("el campo de texto %1 no puede tener %2 caracteres")
                            .arg(corto)
                            .arg(d.ancho);
                return false;
            }
            break;
        // Numbers, logicals and memos get fixed widths whatever the declaration says; Fecha and
        // Otro cannot be created.
        case TipoCampo::EnteroCorto:
            c.tipo = 'N';
            c.ancho = 6;
            break;
        case TipoCampo::Entero:
            c.tipo = 'N';
            c.ancho = 11;
            break;
        case TipoCampo::Real:
            c.tipo = 'F';
            c.ancho = 20;
            c.decimales = 4;
            break;
        case TipoCampo::Logico:
            c.tipo = 'L';
            c.ancho = 1;
            break;
        case TipoCampo::Memo:
            c.tipo = 'M';
            c.ancho = 10;
            break;
        default:
            error = QStringLiteral("el campo %1 tiene un tipo que no se puede crear").arg(corto);
            return false;
        }
        c.logico = d.tipo;
        c.desplazamiento = desplazamiento;
        desplazamiento += c.ancho;
        campos.push_back(std::move(c));
    }
    if (desplazamiento > 65535) {
        error = QStringLiteral("los registros pasarían de 65535 bytes");
        return false;
    }
    return true;
}

// 32 bytes, one descriptor per column and the terminator: three fields give 129 bytes. Unset bytes
// stay NUL, which also ends every name shorter than 11 bytes.
std::string CabeceraCompleta(const std::vector<CampoFisico> &campos, std::uint32_t registros)
{
    const int largo = kCabecera + kDescriptor * static_cast<int>(campos.size()) + 1;
    std::string h(static_cast<size_t>(largo), '\0');
    const bool memo = std::any_of(campos.begin(), campos.end(), [](const CampoFisico &c) { return c.tipo == 'M'; });
    h[0] = static_cast<char>(memo ? kVersionDbaseMemo : kVersionDbase);
    int longRegistro = 1;
    for (const CampoFisico &c : campos)
        longRegistro += c.ancho;
    Escribe16(h.data() + 8, static_cast<std::uint16_t>(largo));
    Escribe16(h.data() + 10, static_cast<std::uint16_t>(longRegistro));
    h[29] = static_cast<char>(kIdiomaAnsi);
    ActualizaCabecera(h.data(), registros);
    for (size_t i = 0; i < campos.size(); ++i) {
        char *d = h.data() + kCabecera + kDescriptor * i;
        const CampoFisico &c = campos[i];
        std::memcpy(d, c.nombre.data(), std::min<size_t>(c.nombre.size(), 10));
        d[11] = c.tipo;
        d[16] = static_cast<char>(c.ancho & 0xFF);
        d[17] = static_cast<char>(c.decimales);
    }
    h[static_cast<size_t>(largo - 1)] = kFinCampos;
    return h;
}

// Clearing byte 28 marks the production index as no longer matching the rows.
void ActualizaCabecera(char *h, std::uint32_t registros)
{
    const QDate hoy = QDate::currentDate();
    h[1] = static_cast<char>(std::clamp(hoy.year() - 1900, 0, 255));
    h[2] = static_cast<char>(hoy.month());
    h[3] = static_cast<char>(hoy.day());
    Escribe32(h + 4, registros);
    h[kOffsetMarcaIndice] = 0;
}

} // namespace dbf
} // namespace plat
