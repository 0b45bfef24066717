/*
 * Builds index keys as byte strings that compare with memcmp in the order clave.h describes. A
 * weight table, built once on first use, renumbers the bytes so that the bytes listed under a
 * family come right after their base letter. Text parts pass each field byte through that table
 * and are padded to the field width. Number parts are a presence byte followed by the double's
 * bits reordered, and logical parts are a single byte. AnadeClave reads a stored record,
 * AnadeClaveValor and AnadeClavePrefijo take typed text, and LargoClave gives the width each part
 * takes.
 */
#include "platform/dbf/clave.h"

#include <array>
#include <bit>
#include <cstring>

namespace plat::dbf {
namespace {

// The letters that follow each base letter, capitals then small letters.
struct Familia
{
    char base;
    const char *acentuadas; // Windows-1252 bytes
};
constexpr Familia kFamilias[] = {
    {'A', "\xC0\xC1\xC2\xC3\xC4\xC5\xC6"},
    {'C', "\xC7"},
    {'D', "\xD0"},
    {'E', "\xC8\xC9\xCA\xCB"},
    {'I', "\xCC\xCD\xCE\xCF"},
    {'N', "\xD1"},
    {'O', "\xD2\xD3\xD4\xD5\xD6\xD8\x8C"},
    {'S', "\x8A"},
    {'U', "\xD9\xDA\xDB\xDC"},
    {'Y', "\xDD\x9F"},
    {'Z', "\x8E"},
    {'a', "\xE0\xE1\xE2\xE3\xE4\xE5\xE6"},
    {'c', "\xE7"},
    {'d', "\xF0"},
    {'e', "\xE8\xE9\xEA\xEB"},
    {'i', "\xEC\xED\xEE\xEF"},
    {'n', "\xF1"},
    {'o', "\xF2\xF3\xF4\xF5\xF6\xF8\x9C"},
    {'s', "\x9A\xDF"},
    {'u', "\xF9\xFA\xFB\xFC"},
    {'y', "\xFD\xFF"},
    {'z', "\x9E"},
};

// Each unmarked byte takes the next weight in byte order, and when it is a family's base its
// listed bytes take the weights right after it, in listed order. For example, if 'A' gets w, its
// seven bytes get w+1 to w+7 and 'B' gets w+8. No byte is listed twice, so siguiente ends at 256
// and each byte gets one weight in 0..255.
struct TablaPesos
{
    std::array<std::uint8_t, 256> peso{};
    TablaPesos()
    {
        // Marks every listed byte so the loop below skips it at its own code; without this it
        // would be weighted twice, both there and after its base.
        std::array<bool, 256> colocada{};
        for (const Familia &f : kFamilias)
            for (const char *p = f.acentuadas; *p; ++p)
                colocada[static_cast<std::uint8_t>(*p)] = true;
        int siguiente = 0;
        auto coloca = [&](std::uint8_t b) { peso[b] = static_cast<std::uint8_t>(siguiente++); };
        for (int b = 0; b < 256; ++b) {
            if (colocada[static_cast<size_t>(b)]) continue;
            coloca(static_cast<std::uint8_t>(b));
            for (const Familia &f : kFamilias)
                if (f.base == b)
                    for (const char *p = f.acentuadas; *p; ++p)
                        coloca(static_cast<std::uint8_t>(*p));
        }
    }
};

// The function-local static builds the table on the first call, and C++ makes that initialisation
// happen once even across threads.
const TablaPesos &Pesos()
{
    static const TablaPesos t;
    return t;
}

} // namespace

// At most ancho bytes are used. A zero byte weighs as a blank, so a field padded with NULs keys
// like one padded with blanks. Example: "AB" in width 4 with rellena gives p['A'], p['B'], p[' '],
// p[' '].
void AnadeClaveTexto(std::string &clave, std::string_view bytes, int ancho, bool rellena)
{
    const auto &p = Pesos().peso;
    const size_t n = std::min(bytes.size(), static_cast<size_t>(ancho));
    for (size_t i = 0; i < n; ++i) {
        std::uint8_t b = static_cast<std::uint8_t>(bytes[i]);
        if (b == 0) b = ' ';
        clave.push_back(static_cast<char>(p[b]));
    }
    if (rellena) clave.append(static_cast<size_t>(ancho) - n, static_cast<char>(p[' ']));
}

void AnadeClaveNumero(std::string &clave, std::optional<double> v)
{
    if (!v) {
        clave.append(9, '\0');
        return;
    }
    std::uint64_t bits = std::bit_cast<std::uint64_t>(*v == 0.0 ? 0.0 : *v);
    bits = (bits >> 63) ? ~bits : (bits | (std::uint64_t{1} << 63));
    clave.push_back('\1');
    for (int i = 7; i >= 0; --i)
        clave.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

namespace {

// 0 is no value, 1 is false and 2 is true, so false sorts before true.
void AnadeLogico(std::string &clave, std::optional<bool> v)
{
    clave.push_back(!v ? '\0' : (*v ? '\2' : '\1'));
}

// Date, memo and other fields key as their raw bytes at the field width.
bool EsTextoEnClave(const CampoFisico &c)
{
    return c.logico == TipoCampo::Texto || c.logico == TipoCampo::Fecha || c.logico == TipoCampo::Memo ||
           c.logico == TipoCampo::Otro;
}

} // namespace

std::uint8_t PesoAnsi(std::uint8_t b)
{
    return Pesos().peso[b];
}

int ComparaAnsi(std::string_view a, std::string_view b)
{
    const auto &p = Pesos().peso;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int d = p[static_cast<std::uint8_t>(a[i])] - p[static_cast<std::uint8_t>(b[i])];
        if (d) return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Matches what AnadeClave appends: the width for text, 1 for logical, 9 (mark plus eight bytes)
// for numbers.
int LargoClave(const CampoFisico &c)
{
    if (EsTextoEnClave(c)) return c.ancho;
    if (c.logico == TipoCampo::Logico) return 1;
    return 9;
}

void AnadeClave(std::string &clave, const CampoFisico &c, const char *reg)
{
    if (EsTextoEnClave(c))
        AnadeClaveTexto(clave, c.Bruto(reg), c.ancho, true);
    else if (c.logico == TipoCampo::Logico)
        AnadeLogico(clave, c.Logico(reg));
    else
        AnadeClaveNumero(clave, c.Numero(reg));
}

// A logical field reads only the first letter, in any case: T, Y, S, 1 are true and F, N, 0 are
// false. An empty text gives no value. On a false return nothing has been appended to clave.
bool AnadeClaveValor(std::string &clave, const CampoFisico &c, std::string_view texto)
{
    if (EsTextoEnClave(c)) {
        AnadeClaveTexto(clave, texto, c.ancho, true);
        return true;
    }
    if (c.logico == TipoCampo::Logico) {
        std::optional<bool> v;
        if (!texto.empty()) {
            const char t = static_cast<char>(std::toupper(static_cast<unsigned char>(texto[0])));
            if (t == 'T' || t == 'Y' || t == 'S' || t == '1')
                v = true;
            else if (t == 'F' || t == 'N' || t == '0')
                v = false;
            else
                return false;
        }
        AnadeLogico(clave, v);
        return true;
    }
    bool valido = true;
    const auto v = LeeNumero(texto, &valido);
    if (!valido) return false;
    AnadeClaveNumero(clave, v);
    return true;
}

// An unpadded text key is a prefix of the keys of every longer value that starts with it. Other
// types go through AnadeClaveValor, and its false result is dropped.
void AnadeClavePrefijo(std::string &clave, const CampoFisico &c, std::string_view texto)
{
    if (EsTextoEnClave(c))
        AnadeClaveTexto(clave, texto, c.ancho, false);
    else
        AnadeClaveValor(clave, c, texto);
}

} // namespace plat::dbf
