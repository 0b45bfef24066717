#include "engine/ponersinpreguntar.h"

#include "core/modelo.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/hueco.h"
#include "engine/poner.h"
#include "engine/sesiones.h"

#include <algorithm>
#include <iterator>

namespace {

// What the put test's findings make of a member for an act that cannot ask.
Estorbo DeBits(int r)
{
    const int bits = r / 256, n = r % 256;
    if (bits & kPonNoCabe) return Estorbo::FueraDeDia;
    if (bits & (kPonFija | kPonSinProfes | kPonSinAula)) return Estorbo::Imposible;
    if (n > 0) return Estorbo::Ocupada;
    if (bits & kPonCorte) return Estorbo::Corte;
    return Estorbo::Ninguno;
}

// A cell closed ("x" or "z") to the member's group, teacher, room or entry.
bool Cerrada(int pref)
{
    return pref == -1 || pref == -2 || pref == -3 || pref == -7;
}

} // namespace

Estorbo CompruebaSinPreguntar(int s, int inicio, std::int32_t *enMedio)
{
    if (!SesionEnUso(s) || inicio < 0 || inicio >= CeldasUsadas()) return Estorbo::FueraDeDia;
    // An hour of a week counted in whole hours starts on a whole hour.
    if (inicio % UnidadHora() != 0) return Estorbo::FueraDeDia;
    std::int32_t propia[2 * kMaxDesplazadas];
    std::int32_t *lista = enMedio ? enMedio : propia;
    if (!enMedio) std::fill(std::begin(propia), std::end(propia), -1);
    // No question: the first of a member's rooms free there is taken.
    const std::int32_t cualquiera = CualquierAula;
    CualquierAula = 1;
    Estorbo e = Estorbo::Ninguno;
    RecorreAnillo(s, [&](int, SesionRec &m) {
        if (!TieneAsig(m) || m.Parte > 0) return true;
        e = DeBits(CompruebaPoner(m, inicio, lista));
        if (e == Estorbo::Ninguno && Cerrada(PrefSesion(m, inicio))) e = Estorbo::Cerrada;
        return e == Estorbo::Ninguno;
    });
    CualquierAula = cualquiera;
    return e;
}

int PonSinPreguntar(int s, int inicio)
{
    const Elecciones antes;
    if (CompruebaSinPreguntar(s, inicio) == Estorbo::Ninguno && PonSesion(s, inicio)) return 1;
    antes.Restaura();
    return 0;
}
