#pragma once
// The soft conditions the search tests for one member of a ring at a
// candidate ring start: availability codes and preference items, compact
// days for the teacher, teaching time per teacher and day, and the daily
// weighted load of a group. Each takes a level; the placing step relaxes the
// levels step by step, and a lower level accepts more.
//
// The member stands at ring start + its ring offset in hour units and covers
// its length, or for a part of a longer session the rest of that session.

#include "core/modelo.h"

#include <cstdint>
#include <span>

// 0 fails, 1 passes, 2 passes and covers an obligatory ("o") slot. Levels:
// 1 refuses slots coded "p" or worse and unmet items at "p"; 0 refuses "x"
// or worse. With prohibitions not respected, or in advanced generation, only
// "z" and items at "z" refuse.
int CumplePreferencias(const SesionRec &m, int inicioAnillo, int nivel);
// CumplePreferencias at one level for members of the stack (m is
// Pila[indice]), for a caller that asks it of many members while nothing
// else changes the stack or the settings: the answers that no placement
// changes are remembered for the run.
class PreferenciasRun
{
public:
    explicit PreferenciasRun(int nivel);
    int operator()(const SesionRec &m, int indice, int inicioAnillo) const;
    // Whether the answer of session `indice` is one that no placement
    // changes (and is remembered).
    bool Fija(int indice) const;
    // Whether one of `miembros` (the members of the ring of `sesion`, in
    // its walk) whose answer no placement changes refuses the ring start;
    // remembered per ring.
    bool FijaRechaza(int sesion, std::span<const std::int32_t> miembros, int inicioAnillo) const;

private:
    void Determina(int indice) const;
    int nivel_;
    std::uint8_t *fija_ = nullptr;
    std::uint8_t *respuestas_ = nullptr;
    std::uint8_t *anillo_ = nullptr;
    std::uint8_t *anillos_ = nullptr;
    int sesiones_ = 0, usadas_ = 0;
};
// 0 fails, 1 passes. Levels 0 off, 1 and 2 (how far the teacher's gaps may
// grow), 100 no teacher gap at all. A half-hour member must join a session
// of its group so that the hours stay whole.
int CumpleContiguidad(const SesionRec &m, int inicioAnillo, int nivel);
// 0 fails, 1 passes; level 0 off. With a member and a ring start it tests
// placing that member (its teacher, or `prof` when that is a real teacher);
// with `prof`, no member and ring start -1 it tests the teacher's week as it
// stands. Only the first part of a longer session is tested.
int CumpleMinimoSesiones(int prof, const SesionRec *m, int inicioAnillo, int nivel);
// 0 fails, 1 passes; level 0 off. The group's daily weighted load and, by
// ColocaPonderAlta, where subjects of high and low ponderation stand.
int CumplePonderacion(const SesionRec &m, int inicioAnillo, int nivel);
// The same with the group's ponderation factor given.
int CumplePonderacionFactor(const SesionRec &m, int inicioAnillo, int nivel, int factor);
// The ponderation factor of group g: the prepared one while the preparation
// tables are current, else computed from the data.
int FactorGrupo(int g);

// The teaching-time test keeps, per teacher, the weekly load and the days
// that cannot hold its minimum; every generation request starts them afresh.
void ReiniciaCachesMinimo();
