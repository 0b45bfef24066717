#pragma once
// Index keys and the order of texts.
//
// Text order (index tags, ranges, filter comparisons < and >): the bytes of
// Windows-1252 in their own order, case-sensitive as dBase tags are (every
// capital before every small letter), except that each accented letter
// follows its base letter: A, À, Á, Â, Ã, Ä, Å, Æ, B, C, Ç, D, ..., N, Ñ, O,
// ... so "Álvarez" sorts among the A and "Ñu" after "Nu". The order is a
// one-to-one remapping of bytes, so equal texts and equal keys are the same
// thing: exact searches and filters still compare the stored bytes.
//
// A key is a byte string compared with memcmp: text parts are the field's
// bytes padded with blanks to its width and remapped; numbers are a null mark
// and the value in eight order-preserving bytes (no value first); logical
// values one byte (no value, false, true).

#include "platform/dbf/formato.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::dbf {

std::uint8_t PesoAnsi(std::uint8_t b);
// <0, 0, >0 in the text order above.
int ComparaAnsi(std::string_view a, std::string_view b);

// The length of a field's part of a key.
int LargoClave(const CampoFisico &c);
// Appends the key part of the field as stored in `reg`.
void AnadeClave(std::string &clave, const CampoFisico &c, const char *reg);
// Appends the key part of a value given as text (a search or range value):
// for texts its Windows-1252 bytes cut or padded to the width, for numbers the
// parsed value (empty: no value). False when a number does not parse.
bool AnadeClaveValor(std::string &clave, const CampoFisico &c, std::string_view texto);
// The same for a text that is the prefix a nearest search looks for: not padded.
void AnadeClavePrefijo(std::string &clave, const CampoFisico &c, std::string_view texto);
// A text key part of `ancho` bytes, padded with blanks when `rellena`.
void AnadeClaveTexto(std::string &clave, std::string_view bytes, int ancho, bool rellena);
// A number key part (no value first).
void AnadeClaveNumero(std::string &clave, std::optional<double> v);

} // namespace plat::dbf
