#pragma once
// Single-byte Windows-1252 texts live in files, dBase tables and model
// records; the user interface works in QString. Conversion happens here only.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The Unicode code point of a Windows-1252 byte. The five bytes the code page
// leaves undefined map to the C1 control of the same value, as Windows does,
// so every byte survives a round trip.
char16_t Cp1252AUnicode(std::uint8_t b);

// The Windows-1252 byte of a code point; `sustituto` when there is none.
std::uint8_t UnicodeACp1252(char32_t u, std::uint8_t sustituto = '?');

// The characters of `texto` that Windows-1252 has no byte for, each once, in
// the order they first appear (empty when the text converts whole).
QString FueraDeAnsi(QStringView texto);

// The UTF-16 units of the letter of `texto` that starts at `i`: 2 for a
// letter beyond the first plane (an emoji), whose two units are one letter
// and never cut apart, else 1.
inline qsizetype UnidadesLetra(QStringView texto, qsizetype i)
{
    return texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
}

QString DesdeAnsi(std::string_view texto);
// A NUL-terminated text in a fixed-width field: reads up to the first NUL.
QString DesdeAnsiCampo(const char *campo, std::size_t ancho);
std::string AAnsi(QStringView texto);

// Writes `texto` into a fixed-width field of `ancho` bytes, cut to ancho-1
// bytes and NUL-padded. Returns the number of text bytes written.
std::size_t CopiaAnsiCampo(char *campo, std::size_t ancho, std::string_view texto);
std::size_t CopiaAnsiCampo(char *campo, std::size_t ancho, QStringView texto);

// Case mapping of the Windows-1252 letters (accented, Š, Œ, Ž, Ÿ included;
// ß and µ have no single-byte capital and stay).
std::uint8_t MayusculaAnsi(std::uint8_t b);
std::uint8_t MinusculaAnsi(std::uint8_t b);
std::string MayusculasAnsi(std::string_view s);
std::string MinusculasAnsi(std::string_view s);
void MayusculasAnsiEnSitio(char *s, std::size_t n);
// Case-insensitive comparison of Windows-1252 texts (<0, 0, >0).
int ComparaAnsiSinCaso(std::string_view a, std::string_view b);

// Old data files were written in the OEM code page 850.
std::uint8_t Cp850ACp1252(std::uint8_t b);
std::string OemAAnsi(std::string_view s);
void OemAAnsiEnSitio(char *s, std::size_t n);

} // namespace plat
