#pragma once
// Preference conditions in their two forms: the text the user writes in the
// PREF columns ("Lx(1,3), p(0,2), Alt") and the ten four-character codes the
// records keep (day, kind, from, to; "Ax26@p04T@@@..."), with the test of
// whether a data set uses half hours.
//
// Code characters: day "A" to "G" (Monday to Sunday), "1" to "9" a number of
// days, "@" no particular day, "T" the alternation mark; kind a grid code
// (. p x z o a d), a room digit, "B" free blocks, "I" and "i" the two ranges
// of an alternative pair; from and to "0" + half-hours (for "B": "1" to "7"
// blocks and "@"). An unused item is four zero bytes.

#include <string>
#include <utility>
#include <vector>

// Characters of a preference text that take part in the conversion.
inline constexpr int kLeidoTextoPref = 80;
// The buffer PrefATexto fills: ten items of the longest form and the terminator.
inline constexpr int kAnchoTextoPref = 123;

// Fills the 41-byte code field from the text. The day and kind letters of
// the text are changed in place to the case in which they were understood.
// What cannot be read ends the conversion; the items made so far stay.
void TextoAPref(char *codigos, char *texto);

// The parts of a condition text that TextoAPref does not read as they are
// written, as [from, to) positions in the text, in its order: what is no
// condition ("qq", a day letter before none); an item whose range is not
// written whole or is cut to the day ("Lx(0", "Lx(1,25)" in a day of 6
// hours); an item that cannot be read and every one after it (the
// conversion stops there), and those beyond the ten codes or the first 80
// characters. The blanks, commas and semicolons that part the items are
// none of them.
std::vector<std::pair<int, int>> TramosNoLeidos(const char *texto);
// Whether TextoAPref reads the whole text as it is written (no TramosNoLeidos).
bool TextoPrefLegible(const char *texto);

// The text of the codes into a buffer of at least kAnchoTextoPref bytes.
void PrefATexto(const char *codigos, char *texto);
std::string PrefATexto(const char *codigos);

// Whether item i of the codes is the first range of an alternative pair whose
// second range follows it. An "I" item without its "i" (the conversion keeps
// one as the tenth item) is no condition.
bool ParAlternativo(const char *codigos, int i);

// Whether the data set uses half hours: 1 an hours or sessions text of a
// subject entry holds the half sign; 2 a placed session starts on an odd
// half-slot; 3 a free text lies on one (after LimpiaTextosLibres); else 0.
int UsaMediasHoras();
