/*
 * Turns preference codes into condition grids, merges grids by mode, and derives from the grids
 * and the entry tables the numbers the generator weighs. ComponeCuad drives the merging: for each
 * entry of a connection it merges the entry's grid and codes, then those of its teacher, group and
 * room, through CombinaCuad and AplicaPref, which first expands codes with ExpandePref.
 * CuentaDisponibles and CuentaHuecos read expanded grids on local copies. The load functions walk
 * ListaAsig, ListaAsigProf and the connection cells, and keep no state between calls.
 */
#include "engine/cuadros.h"

#include "core/horas.h"
#include "engine/claves.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// An item's range within a day: from and to half-slots, clamped.
void Rango(const char *item, int &desde, int &hasta)
{
    // The third and fourth characters are read as digits, so "Ap26" covers half-slots 2 to 5 of
    // its day; a value below 0 or past the day is cut to the day's bounds, and a from at or above
    // the to gives an empty range.
    desde = std::clamp(item[2] - '0', 0, CeldasDia());
    hasta = std::clamp(item[3] - '0', 0, CeldasDia());
}

} // namespace

// Each four-character item is day, kind, from, to. Items are written in order by plain overwrite,
// not merged, so a later item wins over an earlier one on the same slot. With 5 days in use,
// "@x03" writes "x" to half-slots 0 to 2 of every day, while "Bx03" writes them on the second day
// only.
void ExpandePref(char *cuadro, const char *codigos, int modo)
{
    // Null grid or codes leave everything as it was.
    if (!cuadro || !codigos) return;
    const int dias = CeldasUsadas() / std::max(CeldasDia(), 1);
    for (int k = 0; k < kItemsPref; ++k) {
        const char *item = codigos + 4 * k;
        const char dia = item[0], tipo = item[1];
        if (tipo == 'B' || tipo == 'I' || tipo == 'i') continue;
        if (dia < '@' || dia > 'A' + dias - 1) continue; // day counts, "T", days not in use
        if (modo == kModoRestricciones && (tipo == 'a' || tipo == 'd' || tipo == 'o')) continue;
        int desde, hasta;
        Rango(item, desde, hasta);
        // "@" stands for every day in use, and a letter for one day counted from "A".
        const int primero = dia == '@' ? 0 : dia - 'A';
        const int ultimo = dia == '@' ? dias - 1 : primero;
        for (int d = primero; d <= ultimo; ++d)
            for (int h = desde; h < hasta; ++h)
                cuadro[d * CeldasDia() + h] = tipo;
    }
}

namespace {

// One merge mode over the used slots, written without a branch per slot so
// that the compiler works on many slots at once: every rule is decided on
// the slot's two codes as they were, which is what the rules ask, since
// the codes of the source tell them apart.
template <int Modo> void Combina(char *destino, const char *origen, int usadas)
{
    // Bitwise operators: a short-circuit would be a branch.
    for (int i = 0; i < usadas; ++i) {
        // Every rule reads d, the target's old code, never r, so the rules don't chain; and since
        // the source holds one code, at most one rule writes per slot. Codes compare by character
        // order: "." < "a" < "d" < "o" < "p" < "x" < "z".
        const char o = origen[i], d = destino[i];
        char r = d;
        if constexpr (Modo != kModoColocacion) {
            const bool restriccion = (o == '.') | (o == 'p') | (o == 'x') | (o == 'z');
            // A restriction code wins only where it sorts above the target: "x" over "p" gives
            // "x", "p" over "x" keeps "x", and "p" over an "o" gives "p", since "o" sorts below
            // it.
            r = (restriccion & (o > d)) ? o : r;
        }
        if constexpr (Modo != kModoRestricciones) {
            // What a "d" may replace is where the two modes differ.
            constexpr char bajoD = Modo == kModoColocacion ? 'a' : '.';
            const bool punto = d == '.', dd = d == 'd', da = d == 'a';
            // An "a" replaces "." or "d", nothing else.
            r = ((o == 'a') & (punto | dd)) ? 'a' : r;
            // In placement mode a "d" replaces only an "a"; in mode 2 only a ".".
            r = ((o == 'd') & (d == bajoD)) ? 'd' : r;
            // An "o" replaces ".", "p", "a" or "d", but never "x" or "z".
            r = ((o == 'o') & (punto | (d == 'p') | da | dd)) ? 'o' : r;
        }
        destino[i] = r;
    }
}

} // namespace

// Only the used slots are touched; an unknown mode leaves the target as it is.
void CombinaCuad(char *destino, const char *origen, int modo)
{
    if (!destino || !origen) return;
    const int usadas = CeldasUsadas();
    switch (modo) {
    case kModoRestricciones:
        Combina<kModoRestricciones>(destino, origen, usadas);
        break;
    case kModoColocacion:
        Combina<kModoColocacion>(destino, origen, usadas);
        break;
    case kModoTodo:
        Combina<kModoTodo>(destino, origen, usadas);
        break;
    default:
        break;
    }
}

void AplicaPref(char *destino, const char *codigos, int modo)
{
    // Codes of which no item names a day expand to nothing: the blank grid's
    // merge then only raises to "." what lies below it, where restrictions
    // merge.
    bool escribe = false;
    // Any item whose day character is "@" or above takes the full path, even if ExpandePref then
    // skips it; null codes count as having none.
    for (int k = 0; codigos && k < kItemsPref && !escribe; ++k)
        escribe = codigos[4 * k] >= '@';
    if (!escribe) {
        // In placement mode a "." grid changes nothing, so the target is returned as it was.
        if (!destino || (modo != kModoRestricciones && modo != kModoTodo)) return;
        const int usadas = CeldasUsadas();
        for (int i = 0; i < usadas; ++i)
            destino[i] = destino[i] < '.' ? '.' : destino[i];
        return;
    }
    // The full path: a grid of "." with the codes expanded into it, merged like any other grid.
    char local[kCeldasCuadro];
    std::memset(local, '.', sizeof local);
    ExpandePref(local, codigos, modo);
    CombinaCuad(destino, local, modo);
}

namespace {

// Resource ids below 0, at or above IdVarios, or past the table's capacity add nothing.
void ComponeEntrada(const AsigRec &e, char *destino, int modo)
{
    CombinaCuad(destino, e.CUAD, modo);
    AplicaPref(destino, e.PREF, modo);
    auto recurso = [&](const ProfRec *tabla, std::int32_t id, std::int32_t capacidad) {
        if (id < 0 || id >= IdVarios || id >= capacidad) return;
        CombinaCuad(destino, tabla[id].CUAD, modo);
        AplicaPref(destino, tabla[id].PREF, modo);
    };
    recurso(ListaProf, e.IdProf, MaxProf);
    recurso(ListaGrup, e.IdGrup, MaxGrup);
    recurso(ListaAula, e.IdAula, MaxAula);
    // The entry's codes go in again after its resources, so that in placement mode its own kinds
    // come out on top: an entry "d" that a teacher's "a" turned into "a" becomes "d" again,
    // because "d" replaces "a" there. Restriction merges only keep the higher code, so for them
    // the repeat changes nothing.
    AplicaPref(destino, e.PREF, modo);
}

} // namespace

// An entry with no connection (NCON equal to IdVacio) merges only itself; a connected one merges
// every entry with the same NCON, in entry order on both paths, which matters because placement
// merges depend on order.
void ComponeCuad(int asig, char *destino, int modo)
{
    const AsigRec *e = RegAsig(asig);
    if (!e || !destino) return;
    const int k = e->NCON;
    if (k == IdVacio) {
        ComponeEntrada(*e, destino, modo);
        return;
    }
    // The connection's entry list, when the keys are current, spares a walk
    // over every entry; it holds them in entry order.
    if (!ClavesPendientes && k >= 0 && k < kMaxConex && AnexoConex && !AnexoConex[k].Asigs.empty()) {
        for (std::int32_t i : AnexoConex[k].Asigs) {
            // A negative id ends the list; an entry whose NCON no longer matches is left out.
            if (i < 0) break;
            const AsigRec *o = RegAsig(i);
            if (o && o->NCON == k) ComponeEntrada(*o, destino, modo);
        }
        return;
    }
    // The full scan serves when the keys are pending, the connection index is out of range or its
    // list is empty.
    const int n = std::min(NAsig, MaxAsig);
    for (int i = 0; i < n; ++i)
        if (ListaAsig[i].NCON == k) ComponeEntrada(ListaAsig[i], destino, modo);
}

// A null grid or an empty range gives 9; the range is cut to the grid. Codes "3" and "5" in the
// range give 3, one "." among them gives 1, and one "z" gives 0.
int CapacidadAula(const char *cuadro, int primera, int n)
{
    int capacidad = 9;
    if (!cuadro) return capacidad;
    const int desde = std::max(primera, 0);
    const int hasta = std::min(primera + std::max(n, 0), kCeldasCuadro);
    for (int i = desde; i < hasta; ++i) {
        const char c = cuadro[i];
        int v;
        if (c == '.' || c == 'p' || c == 'x' || c == 'a' || c == 'd' || c == 'o' || c == '1')
            v = 1;
        else if (c == 'z')
            v = 0;
        else if (c >= '2' && c <= '9')
            v = c - '0';
        else
            continue; // "0" and anything else set no limit
        capacidad = std::min(capacidad, v);
    }
    return capacidad;
}

int CuentaDisponibles(const char *cuadro, const char *codigos)
{
    if (!cuadro) return 0;
    char copia[kCeldasCuadro];
    // The copy holds the used slots and "." past them, so the codes are applied without touching
    // the caller's grid.
    std::memset(copia, '.', sizeof copia);
    const int usadas = CeldasUsadas();
    std::memcpy(copia, cuadro, std::size_t(usadas));
    if (codigos) AplicaPref(copia, codigos, kModoRestricciones);

    int cuenta = 0;
    for (int i = 0; i < usadas; ++i) {
        const char c = copia[i];
        // "x", "z" and "0" count nothing, and a digit from 1 to 9 counts as that many.
        if (c == '.' || c == 'p' || c == 'o' || c == 'a' || c == 'd')
            ++cuenta;
        else if (c >= '1' && c <= '9')
            cuenta += c - '0';
    }
    if (!codigos) return cuenta;

    const int diasUsados = usadas / std::max(CeldasDia(), 1);
    for (int k = 0; k < kItemsPref; ++k) {
        const char *item = codigos + 4 * k;
        // Only items whose day character is a digit, a count of days, are handled here, since
        // ExpandePref skipped them; their kind is not looked at.
        if (item[0] < '1' || item[0] > '9') continue;
        const int dias = std::min(item[0] - '0', diasUsados);
        // The range stays within the day, whatever the code says.
        int desde, hasta;
        Rango(item, desde, hasta);
        // For "3x26", 4 half-slots on 3 days take 12 off. If the "x" and "z" slots within
        // half-slots 2 to 5 over the whole week number 4, those were never counted, so 4 come back
        // and the net is 8 off; at most 12 can come back.
        const int libres = std::max(hasta - desde, 0) * dias;
        cuenta -= libres;
        int devueltas = 0;
        for (int d = 0; d < diasUsados; ++d)
            for (int h = desde; h < hasta && devueltas < libres; ++h) {
                const char c = copia[d * CeldasDia() + h];
                if (c == 'x' || c == 'z') ++devueltas;
            }
        cuenta += devueltas;
    }
    return cuenta;
}

namespace {

// CuentaHuecos slot by slot, for days too long for a mask.
Huecos CuentaHuecosCelda(const std::int32_t *ocup, const char *cuadro, int dia)
{
    Huecos r;
    if (dia <= 0) return r;
    // A break at 2c marks where a new block starts; breaks of 0 or less, or at or past the day's
    // end, are ignored, whatever their order.
    std::vector<bool> cortaAntes(std::size_t(dia) + 1, false);
    for (std::int32_t c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
        if (c > 0 && 2 * c < dia) cortaAntes[std::size_t(2 * c)] = true;

    const int dias = CeldasUsadas() / dia;
    for (int d = 0; d < dias; ++d) {
        int n = 0, menor = 0, mayor = 0;
        for (int h = 0; h <= dia; ++h) {
            if (h == dia || cortaAntes[std::size_t(h)]) { // a block ends before h
                // A block's gaps are its span from first to last occupied half-slot less the
                // occupied ones: with 1 and 4 occupied, 4 − 1 − 2 + 1 = 2.
                if (n > 0) r.Huecos += mayor - menor - n + 1;
                n = 0;
                if (h == dia) break;
            }
            const int s = d * dia + h;
            // -1 marks a free slot, which is neither counted nor scored.
            if (ocup[s] == -1) continue;
            if (n++ == 0) menor = h;
            mayor = h;
            // Since "p" < "x" < "z", a "z" or an "x" counts in both totals.
            if (cuadro[s] >= 'x') ++r.Prohibidas;
            if (cuadro[s] >= 'p') ++r.NoDeseadas;
        }
    }
    return r;
}

} // namespace

Huecos CuentaHuecos(const ProfRec *tabla, int indice)
{
    if (!Ocupacion(tabla, indice)) return {};
    char cuadro[kCeldasCuadro];
    std::memcpy(cuadro, tabla[indice].CUAD, sizeof cuadro);
    ExpandePref(cuadro, tabla[indice].PREF, kModoColocacion);
    return CuentaHuecos(tabla, indice, cuadro);
}

Huecos CuentaHuecos(const ProfRec *tabla, int indice, const char *cuadro)
{
    Huecos r;
    const std::int32_t *ocup = Ocupacion(tabla, indice);
    if (!ocup || !cuadro) return r;

    const int dia = CeldasDia();
    // CeldasDia is at most 40, so a day always fits the 64-bit mask; a day of no half-slots goes
    // slot by slot and gives zero counts.
    if (dia <= 0 || dia > 40) return CuentaHuecosCelda(ocup, cuadro, dia);
    // Bit h: a block ends before slot h.
    std::uint64_t cortes = 0;
    for (std::int32_t c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
        if (c > 0 && 2 * c < dia) cortes |= std::uint64_t(1) << (2 * c);

    // Scored for every resource of every proposal: a day is read as the
    // mask of its occupied slots, and only those are looked at.
    const int dias = CeldasUsadas() / dia;
    for (int d = 0; d < dias; ++d) {
        const std::uint64_t ocupadas = MascaraOcupadas(ocup + d * dia, dia);
        if (ocupadas == 0) continue;
        // A block's gaps are its span less its occupied slots; the blocks
        // share out the day's occupied slots, counted once.
        int extension = 0;
        for (std::uint64_t resto = ocupadas; resto != 0;) {
            const int menor = __builtin_ctzll(resto);
            // Clearing bits 0 to menor keeps only the breaks after the block's first occupied
            // slot: a break at that slot starts the block and does not end it.
            const std::uint64_t despues = cortes & ~((std::uint64_t(2) << menor) - 1);
            const int fin = despues != 0 ? __builtin_ctzll(despues) : dia;
            const std::uint64_t bloque = resto & ((std::uint64_t(1) << fin) - 1);
            // With 12 half-slots, a break at 6 and {1, 4, 7, 10} occupied, the blocks span 1 to 4
            // and 7 to 10, extension 8 less 4 occupied gives 4 gaps.
            const int mayor = 63 - __builtin_clzll(bloque);
            extension += mayor - menor + 1;
            resto &= ~bloque;
        }
        r.Huecos += extension - CuentaBits(ocupadas);
        for (std::uint64_t x = ocupadas; x != 0; x &= x - 1) {
            const char c = cuadro[d * dia + __builtin_ctzll(x)];
            if (c >= 'x') ++r.Prohibidas;
            if (c >= 'p') ++r.NoDeseadas;
        }
    }
    return r;
}

namespace {

// The load of a group, teacher or room: entries with no connection by their
// hours; connected entries by their sessions outside the connection, and
// each connection once by the longest cell of each column among the cells of
// entries of the resource.
template <class Del> int CargaRecurso(Del del)
{
    bool contada[kMaxConex] = {};
    int carga = 0;
    const int n = std::min(NAsig, MaxAsig);
    for (int i = 0; i < n; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (!del(e)) continue;
        // NCONFLEX is used instead of NCON when it is set.
        const int k = e.NCONFLEX != IdVacio ? e.NCONFLEX : e.NCON;
        if (k < 0 || k >= kMaxConex) {
            carga += CuentaMediasHoras(e.NHORAS);
            continue;
        }
        // Sessions of the entry outside the connection add their length, never less than 0.
        carga += std::max(
            LongitudSesiones(e.SESI, sizeof e.SESI) - LongitudSesiones(e.SESICON, sizeof e.SESICON), 0);
        if (contada[k]) continue;
        int suma = 0;
        const int filas = std::min(ListaConex[k].Filas, kMaxAsigConex);
        const int columnas = std::min(ListaConex[k].Columnas, kCeldasCuadro);
        for (int c = 0; c < columnas; ++c) {
            int mayor = 0;
            for (int f = 0; f < filas; ++f) {
                const CeldaConexRec *celda = RegCeldaConex(k, f, c);
                const AsigRec *o = celda ? RegAsig(celda->Asig) : nullptr;
                // Only cells of entries of this resource count: a longer cell of another resource
                // in the same column is ignored.
                if (o && del(*o)) mayor = std::max(mayor, int(celda->Duracion));
            }
            suma += mayor;
        }
        // A connection is marked only once it added something, so one whose columns hold no cell
        // of this resource is read again for each of its entries and adds 0 each time. Columns
        // whose longest matching cells are 2 and 3 add 5.
        if (suma != 0) contada[k] = true;
        carga += suma;
    }
    return carga;
}

bool CampoIgual(const char *campo, std::size_t ancho, const char *texto)
{
    // Fixed-width fields need no terminating zero; the field matches only when the text has
    // exactly its length up to its first zero and the same bytes, so "*" matches a field holding
    // "*" and nothing more.
    const std::size_t n = strnlen(campo, ancho);
    return std::strlen(texto) == n && std::memcmp(campo, texto, n) == 0;
}

} // namespace

int CargaGrup(int g)
{
    return CargaRecurso([g](const AsigRec &e) { return e.IdGrup == g; });
}

int CargaAula(int a)
{
    return CargaRecurso([a](const AsigRec &e) { return e.IdAula == a; });
}

int CargaProf(int p)
{
    int carga = CargaRecurso([p](const AsigRec &e) { return e.IdProf == p; });
    // Besides its entries, each row of ListaAsigProf naming the teacher in any of its ten teacher
    // fields adds the subject's half-hours for the row's level and course, times that field's
    // group count NGR[j]; a teacher named twice in one row counts twice.
    if (p < 0 || p >= MaxProf || !ListaProf[p].ABREV[0]) return carga;
    const char *abrev = ListaProf[p].ABREV;
    const int filas = std::min(NAsigProf, MaxAsigProf);
    for (int i = 0; i < filas; ++i) {
        const AsigProfRec &fila = ListaAsigProf[i];
        for (int j = 0; j < 10; ++j)
            if (strncmp(fila.PR[j], abrev, sizeof fila.PR[j]) == 0) {
                // The buffers are one byte longer than the fields and zero-filled, so the copies
                // always end in a zero.
                char asig[sizeof fila.ASIG + 1] = {}, nivel[sizeof fila.NIVEL + 1] = {},
                                             curso[sizeof fila.CURSO + 1] = {};
                std::memcpy(asig, fila.ASIG, sizeof fila.ASIG);
                std::memcpy(nivel, fila.NIVEL, sizeof fila.NIVEL);
                std::memcpy(curso, fila.CURSO, sizeof fila.CURSO);
                carga += HorasAsigNivel(asig, nivel, curso) * fila.NGR[j];
            }
    }
    return carga;
}

int CargaHoraria(int tipo, int indice)
{
    switch (tipo) {
    case 1:
        return CargaGrup(indice);
    case 2:
        return CargaProf(indice);
    case 3:
        return CargaAula(indice);
    default:
        return 0;
    }
}

int HorasAsigNivel(const char *asig, const char *nivel, const char *curso)
{
    if (!asig || !nivel || !curso) return 0;
    const int grupos = std::min(NGrup, MaxGrup);
    const int n = std::min(NAsig, MaxAsig);
    for (int g = 0; g < grupos; ++g) {
        const GrupRec &gr = ListaGrup[g];
        // Groups match on the first 5 characters of level and 4 of course; a matching group with
        // no pool entry for the subject is passed over and the next tried, and 0 means none has
        // it.
        if (strncmp(gr.NIVEL, nivel, 5) != 0 || strncmp(gr.CURSO, curso, 4) != 0) continue;
        char abrev[sizeof gr.ABREV + 1] = {};
        std::memcpy(abrev, gr.ABREV, sizeof gr.ABREV);
        for (int i = 0; i < n; ++i) {
            const AsigRec &e = ListaAsig[i];
            if (CampoIgual(e.PROF, sizeof e.PROF, "*") && CampoIgual(e.ASIG, sizeof e.ASIG, asig) &&
                CampoIgual(e.GRUP, sizeof e.GRUP, abrev))
                return CuentaMediasHoras(e.NHORAS);
        }
    }
    return 0;
}

int PonderacionGrupo(int g, int carga)
{
    // Load 0 or less gives 1.
    if (carga <= 0) return 1;
    bool vista[kMaxConex] = {};
    std::int64_t suma = 0;
    const int n = std::min(NAsig, MaxAsig);
    for (int i = 0; i < n; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (e.IdGrup != g || e.IdNomAsg < 0 || e.IdNomAsg >= MaxNomAsg) continue;
        // A connection counts once, by the first entry of the group found in it; entries without a
        // valid subject name count nothing.
        if (e.NCON >= 0 && e.NCON < kMaxConex) {
            if (vista[e.NCON]) continue;
            vista[e.NCON] = true;
        }
        suma += std::int64_t(ListaNomAsg[e.IdNomAsg].POND) * CuentaMediasHoras(e.NHORAS);
    }
    // Truncating division: ponderation 3 on 8 half-hours plus 1 on 4, over a load of 12, gives 28
    // / 12 = 2, plus 1 is 3.
    return int(suma / carga + 1);
}
