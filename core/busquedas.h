#pragma once
// Lookups in the model by abbreviation, the abbreviation pattern test and
// small utilities shared by many parts: trimming, a Shell sort through
// callbacks and the next-combination step.

#include "core/modelo.h"

#include <cstddef>
#include <cstdint>

// The ID of the first group, teacher or room of `tabla` (ListaGrup, ListaProf
// or ListaAula) other than slot `saltar` whose ABREV equals `texto`, over the
// count *NBuscaAbrev (the caller sets it first). IdVarios when no slot equals
// it but the text as a pattern matches some ABREV (`saltar` included), IdVacio
// when nothing matches or the text is empty.
std::int32_t BuscaAbrev(const ProfRec *tabla, const char *texto, int saltar);
// BuscaAbrev over the count of the table's own kind (NGrup, NProf or NAula),
// whatever NBuscaAbrev points at; NBuscaAbrev is left as it was. For code
// that looks up more than one kind in one pass: a count set for one kind
// and left in place bounds the next lookup of another kind by it.
std::int32_t BuscaAbrevEn(const ProfRec *tabla, const char *texto, int saltar = -1);
// While one lives, BuscaAbrev finds the exact abbreviations of the groups,
// teachers and rooms (over the counts they had when it was made) in an
// index made once, instead of walking the table at every call: for the
// passes that resolve every entry's names while the three tables stay as
// they are. Scopes nest; the innermost one is used.
class AbrevIndexadas
{
public:
    AbrevIndexadas();
    ~AbrevIndexadas();
    AbrevIndexadas(const AbrevIndexadas &) = delete;
    AbrevIndexadas &operator=(const AbrevIndexadas &) = delete;
    struct Tabla;
    Tabla *Tablas() const { return tablas_; }

private:
    AbrevIndexadas *anterior_;
    Tabla *tablas_;
};

// The ID of the first subject name other than `saltar` whose ABREV equals the
// text, over NNomAsg; IdVacio otherwise. No patterns.
std::int32_t BuscaNomAsg(const char *texto, int saltar);
// The ID of the first subject entry whose subject, group and teacher match
// the abbreviations; IdVacio when none. An empty text matches an entry
// without that resource; an id of IdVarios matches any text.
std::int32_t BuscaAsig(const char *asig, const char *grup, const char *prof);
// As BuscaAsig, preferring an entry of connection `ncon`.
std::int32_t BuscaAsigConex(const char *asig, const char *grup, const char *prof, int ncon);

// 1 when `texto` matches `patron`: equal; the pattern "*"; a pattern whose
// only star is its first character and whose rest occurs in the text; or a
// pattern ending in a star whose beginning starts the text. With `plegar`
// both are compared in capitals. A star elsewhere is an ordinary character.
int CoincideComodin(const char *patron, const char *texto, int plegar);

// Remove the blanks at the end or the start of the text, in place.
char *QuitaBlancosFinal(char *texto);
char *QuitaBlancosInicio(char *texto);
// Copies the text's characters into `buffer` from `columna` on, without a
// terminator, never past its `ancho` bytes.
void CopiaEnColumna(char *buffer, std::size_t ancho, const char *texto, int columna);

// Sorts n items through compare(i, j) (> 0 when i goes after j) and swap(i, j).
// Items that compare equal are not swapped.
template <class Compara, class Cambia> void OrdenaShell(int n, Compara compara, Cambia cambia)
{
    for (int g = n / 2; g > 0; g /= 2)
        for (int i = 0; i < n - g; ++i)
            for (int j = i; j >= 0 && compara(j, j + g) > 0; j -= g)
                cambia(j, j + g);
}

// Advances `p`, k increasing positions in 0 .. n-1, to the next k-subset.
// Returns n minus the position advanced; 0 or less when the subsets are
// exhausted. Starting from 0, 1, ..., k-1 it visits every k-subset.
int SiguienteCombinacion(std::uint8_t *p, int n, int k);
