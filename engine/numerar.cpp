#include "engine/numerar.h"

#include "core/modelo.h"

#include <cstring>

namespace {

// The first `n` characters of a field, as the pool rows keep them.
void Prefijo(char *destino, const char *campo, std::size_t ancho, std::size_t n)
{
    const std::size_t largo = strnlen(campo, ancho);
    const std::size_t k = largo < n ? largo : n;
    std::memcpy(destino, campo, k);
    destino[k] = '\0';
}

bool CampoIgual(const char *campo, std::size_t ancho, const char *texto)
{
    const std::size_t n = strnlen(campo, ancho);
    return std::strlen(texto) == n && std::memcmp(campo, texto, n) == 0;
}

} // namespace

void HeredaAsigProf(int a)
{
    SesionRec *s = RegSesion(a);
    if (!s) return;
    // Unplaced sessions take nothing from a pool; a start below -1 can only
    // come from a damaged file and is no placement either.
    if (s->ProfReasig < IdVarios || s->Prof < IdVarios || s->Inicio < 0 || s->Asig == IdVacio) return;

    for (int k = 0; k < a; ++k) {
        const SesionRec &o = Pila[k];
        if (o.ProfElegido == s->ProfElegido && o.Asig == s->Asig) {
            s->FilaAsigProf = o.FilaAsigProf;
            return;
        }
    }

    const AsigRec *e = RegAsig(s->Asig);
    if (!e || e->PROF[0] != '*') return;
    // A group pattern (IdVarios) names no group whose level could be read.
    if (e->IdGrup < 0 || e->IdGrup >= MaxGrup) return;
    const GrupRec &g = ListaGrup[e->IdGrup];
    char nivel[6], curso[4];
    Prefijo(nivel, g.NIVEL, sizeof g.NIVEL, 5);
    Prefijo(curso, g.CURSO, sizeof g.CURSO, 3);

    const int filas = NAsigProf < MaxAsigProf ? NAsigProf : MaxAsigProf;
    for (int f = 0; f < filas; ++f) {
        AsigProfRec &p = ListaAsigProf[f];
        if (p.IdNomAsg != e->IdNomAsg || !CampoIgual(p.NIVEL, sizeof p.NIVEL, nivel) ||
            !CampoIgual(p.CURSO, sizeof p.CURSO, curso))
            continue;
        s->FilaAsigProf = f;
        for (int t = 0; t < 10; ++t)
            if (p.IdPR[t] >= 0 && p.IdPR[t] < MaxProf && p.IdPR[t] == s->ProfElegido) {
                ++p.NGRSolucion[t];
                break;
            }
        return;
    }
}
