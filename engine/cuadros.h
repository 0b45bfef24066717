#pragma once
// Condition grids, availability and loads: preference codes expanded into
// grids, the grids of an entry and its resources merged into one, and the
// numbers the generator weighs (available slots, room capacity, session
// lengths, gaps, weekly loads). Fixed 280-slot buffers; nothing allocated.

#include "core/horas.h"
#include "core/modelo.h"

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One hour in half-slots: 2, or 1 when the data set counts in half hours.
inline int UnidadHora()
{
    return MediasHoras ? 1 : 2;
}
// Half-slots of one day, and of the week in use, never past the grids.
inline int CeldasDia()
{
    return NHoras < 1 ? 0 : 2 * (NHoras > 20 ? 20 : NHoras);
}
inline int CeldasUsadas()
{
    return (NDias < 1 ? 0 : NDias > 7 ? 7 : NDias) * CeldasDia();
}

// The breaks of the day as the placing tests read them: Corte1 to Corte6
// (left-packed, in hours) as half-slot positions, which cut every day into
// blocks. A member that runs from before a break to past it crosses it,
// unless it is longer than every block (it could stand nowhere else).
struct CortesDia
{
    int n = 0;
    int pos[6] = {};
    int mayorBloque = 0;

    CortesDia()
    {
        int anterior = 0;
        for (std::int32_t c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6}) {
            if (c <= 0) break;
            pos[n++] = 2 * c;
            mayorBloque = std::max(mayorBloque, 2 * c - anterior);
            anterior = 2 * c;
        }
        mayorBloque = std::max(mayorBloque, CeldasDia() - anterior);
    }
    // Whether L half-slots from half-slot h of a day cross a break.
    bool Cruza(int h, int L) const
    {
        if (L > mayorBloque) return false;
        for (int k = 0; k < n; ++k)
            if (h < pos[k] && pos[k] < h + L) return true;
        return false;
    }
    // The block of a day that holds half-slot h: [desde, hasta).
    void Bloque(int h, int &desde, int &hasta) const
    {
        desde = 0;
        hasta = CeldasDia();
        for (int k = 0; k < n; ++k) {
            if (pos[k] <= h) desde = std::max(desde, pos[k]);
            if (pos[k] > h) hasta = std::min(hasta, pos[k]);
        }
    }
};

// Which of n consecutive grid entries (at most 64: a day) hold a session,
// that is are not -1: bit h for entry h. The tests of a candidate slot ask
// it of whole days, four entries at a time where the processor can.
inline std::uint64_t MascaraOcupadas(const std::int32_t *o, int n)
{
    std::uint64_t m = 0;
    int h = 0;
#if defined(__SSE2__)
    const __m128i vacia = _mm_set1_epi32(-1);
    auto cuatro = [&](int desde) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(o + desde));
        const int libres = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, vacia)));
        m |= std::uint64_t(~libres & 0xF) << desde;
    };
    for (; h + 4 <= n; h += 4)
        cuatro(h);
    // The last entries with the four that end them, some of them again.
    if (h < n && n >= 4) {
        cuatro(n - 4);
        h = n;
    }
#endif
    for (; h < n; ++h)
        m |= std::uint64_t(o[h] != -1) << h;
    return m;
}

// The bits set in a mask of slots; without a call where the processor has
// no instruction for it.
inline int CuentaBits(std::uint64_t x)
{
#if defined(__POPCNT__)
    return __builtin_popcountll(x);
#else
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((x * 0x0101010101010101ULL) >> 56);
#endif
}

// Merge modes of the grids.
enum ModoCuadro : int {
    kModoRestricciones = 0, // ". p x z": the most severe wins
    kModoColocacion = 1,    // "a d o" only
    kModoTodo = 2,          // both
};

// Writes the preference codes with a day letter or "@" and a grid-code kind
// into the grid; in mode 0 the placement kinds write nothing. Ranges are
// clamped to the day; days past NDias are skipped.
void ExpandePref(char *cuadro, const char *codigos, int modo);
// Merges a source grid into the target over the used slots.
void CombinaCuad(char *destino, const char *origen, int modo);
// The codes expanded into a blank grid, merged into the target.
void AplicaPref(char *destino, const char *codigos, int modo);
// Merges into the target everything that constrains subject entry `asig`:
// its grid and codes, those of its teacher, group and room, for every entry
// of its connection. The caller fills the used slots with "." first.
void ComponeCuad(int asig, char *destino, int modo);

// The sessions a room holds at once over n slots from `primera`: 9 (no
// limit) lowered by every code on the way; 0 where "z".
int CapacidadAula(const char *cuadro, int primera, int n);
// Available half-slots of a grid, with the codes applied when given (day
// counts such as "3x26" take their slots off the count).
int CuentaDisponibles(const char *cuadro, const char *codigos);

// Gaps inside the blocks between breaks, occupied half-slots coded "x" or
// above, and those coded "p" or above, of one teacher, group or room.
struct Huecos
{
    int Huecos = 0;
    int Prohibidas = 0;
    int NoDeseadas = 0;
};
Huecos CuentaHuecos(const ProfRec *tabla, int indice);
// The same with the record's grid and codes expanded given, as
// CuadroRecursoRun keeps it during a run.
Huecos CuentaHuecos(const ProfRec *tabla, int indice, const char *cuadro);

// Weekly load in half-hours: kind 1 a group, 2 a teacher, 3 a room; else 0.
int CargaHoraria(int tipo, int indice);
int CargaGrup(int g);
int CargaProf(int p);
int CargaAula(int a);
// Half-hours a week of a subject (abbreviation) for a level and course, from
// the pool entry (teacher "*") of the first group of that level and course.
int HorasAsigNivel(const char *asig, const char *nivel, const char *curso);
// Mean ponderation of group g's subjects over its load, plus 1.
int PonderacionGrupo(int g, int carga);
