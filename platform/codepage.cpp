/*
 * Converts between Windows-1252 bytes, Unicode and code page 850. In Windows-1252 only bytes 0x80
 * to 0x9F differ from their code point, so one 32-entry table serves both directions and every
 * other byte maps to itself. Upper and lower case and comparison work byte by byte in the same
 * code page. OEM bytes go through a 128-entry table for the high half. The field helpers read and
 * write NUL-terminated text in fixed-width fields.
 */
#include "platform/codepage.h"

#include <array>
#include <cstring>

namespace plat {
namespace {

// Indexed by b - 0x80 for bytes 0x80 to 0x9F; the reverse lookup scans it.
constexpr std::array<char16_t, 32> kCp1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Best fit of code page 850 into Windows-1252: letters and signs keep their
// identity, line drawing becomes + - | and shading #.
constexpr std::array<std::uint8_t, 128> kCp850 = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x23, 0x23, 0x23, 0x7C, 0x2B, 0xC1, 0xC2, 0xC0, 0xA9, 0x2B, 0x7C, 0x2B, 0x2B, 0xA2, 0xA5, 0x2B,
    0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2B, 0xE3, 0xC3, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2B, 0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x69, 0xCD, 0xCE, 0xCF, 0x2B, 0x2B, 0x23, 0x23, 0xA6, 0xCC, 0x23,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0x5F, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x23, 0xA0};

} // namespace

char16_t Cp1252AUnicode(std::uint8_t b)
{
    // Any other byte equals its code point, e.g. 0xE9 gives U+00E9.
    if (b >= 0x80 && b < 0xA0)
        return kCp1252Alto[b - 0x80];
    return b;
}

std::uint8_t UnicodeACp1252(char32_t u, std::uint8_t sustituto)
{
    // Code points below 0x80 and from 0xA0 to 0xFF map straight across. Anything else is found
    // only among the table's entries; e.g. the first entry gives 0x80.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<std::uint8_t>(u);
    for (std::size_t i = 0; i < kCp1252Alto.size(); ++i)
        if (kCp1252Alto[i] == u)
            return static_cast<std::uint8_t>(0x80 + i);
    return sustituto;
}

QString FueraDeAnsi(QStringView texto)
{
    QString r;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // One letter per step: a surrogate pair is checked as a single code point and collected as
        // both units.
        const qsizetype largo = UnidadesLetra(texto, i);
        const QStringView c = texto.mid(i, largo);
        const char32_t u = largo == 2 ? QChar::surrogateToUcs4(texto[i], texto[i + 1]) : texto[i].unicode();
        // '?' itself has its byte: a substitute of another kind tells the two apart.
        if (UnicodeACp1252(u, 0) == 0 && u != 0 && !r.contains(c)) r += c;
        // Skips the low unit of a pair just handled.
        i += largo - 1;
    }
    return r;
}

QString DesdeAnsi(std::string_view texto)
{
    QString r;
    // Sized once with one QChar per byte, since every byte maps into the first plane.
    r.resize(static_cast<qsizetype>(texto.size()));
    QChar *d = r.data();
    for (std::size_t i = 0; i < texto.size(); ++i)
        d[i] = QChar(Cp1252AUnicode(static_cast<std::uint8_t>(texto[i])));
    return r;
}

QString DesdeAnsiCampo(const char *campo, std::size_t ancho)
{
    const void *fin = std::memchr(campo, 0, ancho);
    // With no NUL, the whole width is text.
    std::size_t n = fin ? static_cast<std::size_t>(static_cast<const char *>(fin) - campo) : ancho;
    return DesdeAnsi(std::string_view(campo, n));
}

std::string AAnsi(QStringView texto)
{
    std::string r;
    r.reserve(static_cast<std::size_t>(texto.size()));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t u = texto[i].unicode();
        // A lone surrogate stays a single unit, which has no byte and becomes '?'.
        if (QChar::isHighSurrogate(u) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(texto[i], texto[i + 1]);
            ++i;
        }
        r.push_back(static_cast<char>(UnicodeACp1252(u)));
    }
    return r;
}

std::size_t CopiaAnsiCampo(char *campo, std::size_t ancho, std::string_view texto)
{
    // A zero-width field gets nothing, not even a terminator.
    if (ancho == 0)
        return 0;
    // One byte is always kept for the terminator: width 5 and "abcdef" write "abcd" plus NUL and
    // return 4.
    std::size_t n = std::min(texto.size(), ancho - 1);
    // A text holding a NUL ends there, as it would in the field.
    if (const void *nul = std::memchr(texto.data(), 0, n))
        n = static_cast<std::size_t>(static_cast<const char *>(nul) - texto.data());
    std::memcpy(campo, texto.data(), n);
    // Zero-fills the rest, so no earlier bytes stay in the field.
    std::memset(campo + n, 0, ancho - n);
    return n;
}

std::size_t CopiaAnsiCampo(char *campo, std::size_t ancho, QStringView texto)
{
    return CopiaAnsiCampo(campo, ancho, AAnsi(texto));
}

std::uint8_t MayusculaAnsi(std::uint8_t b)
{
    if (b >= 'a' && b <= 'z')
        return b - 0x20;
    // 0xE0 to 0xFE shift down by 0x20, except 0xF7; 0xDF and 0xB5 lie outside the ranges and stay.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return b - 0x20;
    switch (b) {
    case 0x9A: return 0x8A; // š
    case 0x9C: return 0x8C; // œ
    case 0x9E: return 0x8E; // ž
    case 0xFF: return 0x9F; // ÿ
    default: return b;
    }
}

std::uint8_t MinusculaAnsi(std::uint8_t b)
{
    if (b >= 'A' && b <= 'Z')
        return b + 0x20;
    // Mirrors MayusculaAnsi: the bound 0xDE leaves 0xDF alone, and 0xD7 is skipped.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
        return b + 0x20;
    switch (b) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return b;
    }
}

std::string MayusculasAnsi(std::string_view s)
{
    std::string r(s);
    MayusculasAnsiEnSitio(r.data(), r.size());
    return r;
}

std::string MinusculasAnsi(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = static_cast<char>(MinusculaAnsi(static_cast<std::uint8_t>(c)));
    return r;
}

void MayusculasAnsiEnSitio(char *s, std::size_t n)
{
    // Stops at the first NUL even when n is larger.
    for (std::size_t i = 0; i < n && s[i]; ++i)
        s[i] = static_cast<char>(MayusculaAnsi(static_cast<std::uint8_t>(s[i])));
}

int ComparaAnsiSinCaso(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes are compared as unsigned values after upper-casing: "abc" against "ABD" gives 'C'
        // - 'D' = -1. When one text is a prefix of the other, the shorter comes first.
        int x = MayusculaAnsi(static_cast<std::uint8_t>(a[i]));
        int y = MayusculaAnsi(static_cast<std::uint8_t>(b[i]));
        if (x != y)
            return x - y;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::uint8_t Cp850ACp1252(std::uint8_t b)
{
    // Bytes below 0x80 are the same in both code pages.
    return b < 0x80 ? b : kCp850[b - 0x80];
}

std::string OemAAnsi(std::string_view s)
{
    std::string r(s);
    OemAAnsiEnSitio(r.data(), r.size());
    return r;
}

void OemAAnsiEnSitio(char *s, std::size_t n)
{
    // Stops at the first NUL, like MayusculasAnsiEnSitio.
    for (std::size_t i = 0; i < n && s[i]; ++i)
        s[i] = static_cast<char>(Cp850ACp1252(static_cast<std::uint8_t>(s[i])));
}

} // namespace plat
