#include "engine/pilaentradas.h"

#include "core/busquedas.h"
#include "core/horas.h"
#include "core/modelo.h"
#include "engine/claves.h"
#include "engine/numerar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"

#include <algorithm>
#include <vector>

namespace {

bool EnUso(int e)
{
    const AsigRec *a = RegAsig(e);
    return a && e < NAsig && a->ID == e && a->ASIG[0];
}

// A connection number a session carries: none (its entry's own hours), or
// its entry's.
bool MismaConexion(std::int16_t enSesion, std::int16_t enEntrada)
{
    return enSesion == std::int16_t(IdVacio) || enSesion == enEntrada;
}

// What a session of entry `a` repeats from it, its names resolved as the
// entry's texts say now.
SesionRec Repetido(const AsigRec &a)
{
    AsigRec e = a;
    const NombresEntrada n = NombresDeEntrada(a);
    e.IdNomAsg = n.nomAsg;
    e.IdGrup = n.grup;
    e.IdProf = n.prof;
    e.IdAula = n.aula;
    SesionRec s{};
    RepiteEntrada(s, e);
    return s;
}

} // namespace

bool PilaSigueEntradas()
{
    if (!Pila || !ListaAsig) return true;
    const int n = std::clamp(UltimaSesion + 1, 0, MaxSesiones);
    if (std::none_of(Pila, Pila + n, TieneAsig)) return true;
    const AbrevIndexadas indice;
    const int entradas = std::clamp(NAsig, 0, MaxAsig);
    std::vector<SesionRec> repetido(static_cast<std::size_t>(entradas));
    std::vector<char> resuelta(std::size_t(entradas), 0);
    std::vector<int> medias(std::size_t(entradas), 0);
    for (int i = 0; i < n; ++i) {
        const SesionRec &s = Pila[i];
        if (!TieneAsig(s)) continue;
        if (!EnUso(s.Asig)) return false;
        const std::size_t e = std::size_t(s.Asig);
        const AsigRec &a = ListaAsig[e];
        if (!resuelta[e]) {
            repetido[e] = Repetido(a);
            resuelta[e] = 1;
        }
        const SesionRec &r = repetido[e];
        if (s.NomAsg != r.NomAsg || s.Grup != r.Grup || s.Prof != r.Prof || s.Aula != r.Aula ||
            s.Edificio != r.Edificio || s.NAlum != r.NAlum || s.Tipo != r.Tipo ||
            !MismaConexion(s.NCon, a.NCON) || !MismaConexion(s.NConFlex, a.NCONFLEX) ||
            !MismaConexion(s.NivelCon, a.NIVELCON))
            return false;
        medias[e] += s.Duracion;
    }
    for (int e = 0; e < entradas; ++e)
        if (EnUso(e) &&
            medias[std::size_t(e)] != LongitudSesiones(ListaAsig[e].SESI, sizeof ListaAsig[e].SESI))
            return false;
    return true;
}

int AlineaPilaConEntradas()
{
    if (!HaySolucion || !Pila || std::none_of(Pila, Pila + std::clamp(UltimaSesion + 1, 0, MaxSesiones), TieneAsig))
        return 0;
    // The data changed since the stack was last built from them (a commit
    // says so: the lengths of an entry's sessions may have changed and not
    // its hours), or records that do not follow their entries whatever road
    // changed them.
    if (Regenerado && PilaSigueEntradas()) return 0;
    // Built from the entries as they stand: the checks before a run, which
    // may still find errors while the user types, do not keep the file from
    // following its entries, nor does writing it run them.
    return Regenera(true, false) ? 1 : 0;
}
