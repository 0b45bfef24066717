#include "engine/sesiones.h"

#include "engine/cuadros.h"
#include "engine/propuestas.h"

#include <algorithm>

namespace {

bool TieneAsig(const SesionRec &s)
{
    return s.Asig >= 0 && s.Asig < MaxAsig;
}

template <class Rec> bool Real(std::int32_t id, const Rec *tabla, std::int32_t capacidad)
{
    return tabla && id >= 0 && id < IdVarios && id < capacidad && tabla[id].ID < IdVacio;
}

// Whether occupant v of a grid belongs to the ring of n: n alone (a ring of
// one, the usual case) needs no walk.
bool DelAnillo(int n, const SesionRec &m, std::int32_t v)
{
    if (v == n) return true;
    if (v < 0 || m.SigConectada == n) return false;
    return EstanConectadas(n, v) == 1;
}

// Writes n at slot c of a group or teacher grid: 1 when the slot was free or
// held by its own ring.
bool OcupaCelda(std::int32_t *o, int c, int n, const SesionRec &m)
{
    if (o[c] != -1 && !DelAnillo(n, m, o[c])) return false;
    o[c] = n;
    return true;
}

void LiberaCeldas(std::int32_t *o, int n, const SesionRec &m)
{
    const int usadas = CeldasUsadas();
    for (int j = 0; j < usadas; ++j)
        if (o[j] != -1 && DelAnillo(n, m, o[j])) o[j] = -1;
}

} // namespace

bool RecursoReal(const ProfRec *tabla, std::int32_t id)
{
    return Real(id, tabla, CapacidadTabla(tabla));
}

int GrupSesion(const SesionRec &s)
{
    if (Real(s.GrupReasig, ListaGrup, MaxGrup)) return s.GrupReasig;
    if (Real(s.Grup, ListaGrup, MaxGrup)) return s.Grup;
    return -1;
}

int ProfSesion(const SesionRec &s)
{
    if (Real(s.ProfReasig, ListaProf, MaxProf)) return s.ProfReasig;
    if (Real(s.Prof, ListaProf, MaxProf)) return s.Prof;
    if (s.Prof == IdVarios && Real(s.ProfElegido, ListaProf, MaxProf)) return s.ProfElegido;
    return -1;
}

int AulaSesion(const SesionRec &s)
{
    if (Real(s.AulaReasig, ListaAula, MaxAula)) return s.AulaReasig;
    if (Real(s.Aula, ListaAula, MaxAula)) return s.Aula;
    if (s.Aula == IdVarios && Real(s.AulaElegida, ListaAula, MaxAula)) return s.AulaElegida;
    return -1;
}

std::int32_t *OcupGrupSesion(const SesionRec &s)
{
    const int g = GrupSesion(s);
    return g < 0 ? nullptr : OcupGrup(g);
}

std::int32_t *OcupProfSesion(const SesionRec &s)
{
    const int p = ProfSesion(s);
    return p < 0 ? nullptr : OcupProf(p);
}

std::int32_t *OcupAulaSesion(const SesionRec &s)
{
    const int a = AulaSesion(s);
    return a < 0 ? nullptr : OcupAula(a);
}

int InicioMiembro(const SesionRec &s, int inicioAnillo)
{
    return inicioAnillo + (s.Desplaz + s.Parte) * UnidadHora();
}

int InicioAnillo(const SesionRec &s)
{
    return s.Inicio < 0 ? -1 : s.Inicio - (s.Desplaz + s.Parte) * UnidadHora();
}

int PonSesion(int s, int inicio)
{
    int hecho = 0;
    // A start outside the week in use (an unplaced -1 above all) would write
    // before or past the grids.
    if (SesionEnUso(s) && inicio >= 0 && inicio < CeldasUsadas()) {
        hecho = 1;
        RecorreAnillo(PrimeraDeAnillo(s), [&](int i, SesionRec &m) {
            if (!TieneAsig(m)) return true;
            // Every member must fit, not only the first: a later member left
            // out of a grid would stand in the stack over another session, a
            // double booking that a reload would settle differently.
            if (!PonMiembro(m, i, inicio, true)) hecho = 0;
            return hecho == 1;
        });
    }
    SolucionModificada = 1;
    return hecho;
}

int PonMiembro(SesionRec &m, int indice, int inicio, bool estricto)
{
    const int dia = CeldasDia();
    if (indice < 0 || indice > UltimaSesion || dia == 0 || inicio < 0 || inicio >= CeldasUsadas()) return 0;
    const int desplaz = (m.Desplaz + m.Parte) * UnidadHora();
    m.Inicio = inicio + desplaz;

    std::int32_t *grup = OcupGrupSesion(m);
    std::int32_t *prof = OcupProfSesion(m);
    const int aula = AulaSesion(m);
    std::int32_t *capas = aula < 0 ? nullptr : OcupAula(aula);
    const int capacidad = capas ? CapacidadAula(ListaAula[aula].CUAD, m.Inicio, m.Duracion) : 0;

    const int diaAnillo = inicio / dia;
    for (int i = inicio; i < inicio + m.Duracion; ++i) {
        const int c = i + desplaz;
        // Cells past the ring's day are not written (nor any outside the week).
        if (c < 0 || c / dia > diaAnillo) continue;
        bool choca = false;
        if (grup && !OcupaCelda(grup, c, indice, m)) choca = true;
        if (prof && !OcupaCelda(prof, c, indice, m)) choca = true;
        if (capas && !OcupaCapaAula(capas, c, indice, capacidad)) choca = true;
        if (choca && estricto) {
            QuitaSesion(indice);
            return 0;
        }
    }
    return 1;
}

int OcupaSesion(int n)
{
    SesionRec *m = SesionEnUso(n);
    const int dia = CeldasDia();
    if (!m || dia == 0 || m->Inicio < 0 || m->Inicio >= CeldasUsadas()) return 0;
    std::int32_t *grup = OcupGrupSesion(*m);
    std::int32_t *prof = OcupProfSesion(*m);
    const int aula = AulaSesion(*m);
    std::int32_t *capas = aula < 0 ? nullptr : OcupAula(aula);
    const int capacidad = capas ? CapacidadAula(ListaAula[aula].CUAD, m->Inicio, m->Duracion) : 0;
    const int diaAnillo = std::max(InicioAnillo(*m), 0) / dia;
    for (int c = m->Inicio; c < m->Inicio + m->Duracion; ++c) {
        if (c / dia > diaAnillo) continue;
        if (grup) grup[c] = n;
        if (prof) prof[c] = n;
        if (capas && !OcupaCapaAula(capas, c, n, capacidad)) return 0;
    }
    return 1;
}

int OcupaCapaAula(std::int32_t *ocupAula, int celda, int n, int capas)
{
    if (!ocupAula || celda < 0 || celda >= kCeldasCuadro) return 0;
    const SesionRec *m = RegSesion(n);
    if (!m) return 0;
    if (capas > kCapasAula - 1) capas = kCapasAula - 1;
    for (int k = 0; k < capas; ++k) {
        std::int32_t &v = ocupAula[k * kCeldasCuadro + celda];
        if (v == -1 || DelAnillo(n, *m, v)) {
            v = n;
            return 1;
        }
    }
    return 0;
}

void LiberaCapasAula(std::int32_t *ocupAula, int n)
{
    const SesionRec *m = RegSesion(n);
    if (!ocupAula || !m) return;
    const int usadas = CeldasUsadas();
    for (int j = 0; j < usadas; ++j)
        for (int k = 0; k < kCapasAula; ++k) {
            std::int32_t *v = ocupAula + k * kCeldasCuadro + j;
            // A layer that empties takes the one above; look at it again.
            while (*v != -1 && DelAnillo(n, *m, *v)) {
                for (int t = k; t < kCapasAula - 1; ++t)
                    ocupAula[t * kCeldasCuadro + j] = ocupAula[(t + 1) * kCeldasCuadro + j];
                ocupAula[(kCapasAula - 1) * kCeldasCuadro + j] = -1;
            }
        }
}

int QuitaSesion(int s)
{
    int r = -1;
    RecorreAnillo(s, [&](int i, SesionRec &m) {
        if (TieneAsig(m)) r = QuitaMiembro(m, i, r);
        return true;
    });
    SolucionModificada = 1;
    return r;
}

int QuitaMiembro(SesionRec &m, int indice, int inicio)
{
    const int r = inicio == -1 ? m.Inicio : inicio;
    m.Inicio = -1;
    m.Flags = 0;
    if (std::int32_t *g = OcupGrupSesion(m)) LiberaCeldas(g, indice, m);
    if (std::int32_t *p = OcupProfSesion(m)) LiberaCeldas(p, indice, m);
    LiberaCapasAula(OcupAulaSesion(m), indice);
    return r;
}

void AplicaPropuesta(int p)
{
    if (p < 0 || p >= kPropuestas) return;
    const PropuestaRec &pr = Propuestas[p];
    const int n = pr.NMovimientos < 0                 ? 0
                  : pr.NMovimientos > kMaxMovimientos ? kMaxMovimientos
                                                      : pr.NMovimientos;
    // A free text's removal (head kMovTexto) is only a note of the viewer.
    auto sesion = [](const MovimientoRec &mv) { return mv.Cabeza >= 0 && mv.Cabeza != kMovTexto; };
    for (int i = n - 1; i >= 0; --i)
        if (sesion(pr.Movimientos[i]) && pr.Movimientos[i].Origen >= 0) QuitaSesion(pr.Movimientos[i].Cabeza);
    for (int i = n - 1; i >= 0; --i)
        if (sesion(pr.Movimientos[i]) && pr.Movimientos[i].Destino >= 0)
            PonSesion(pr.Movimientos[i].Cabeza, pr.Movimientos[i].Destino);
}

int PrimeraDeAnillo(int s)
{
    int primera = s, menor = 1000;
    RecorreAnillo(s, [&](int i, SesionRec &m) {
        if (TieneAsig(m) && m.Desplaz + m.Parte < menor) {
            menor = m.Desplaz + m.Parte;
            primera = i;
        }
        return true;
    });
    return primera;
}

int MiembroAnillo(int s)
{
    int ultimo = s;
    RecorreAnillo(s, [&](int i, SesionRec &m) {
        if (TieneAsig(m)) ultimo = i;
        return true;
    });
    return ultimo;
}

int EstanConectadas(int a, int b)
{
    if (a < 0 || b < 0) return 0;
    if (a == b) return 1;
    const SesionRec *ra = SesionEnUso(a), *rb = SesionEnUso(b);
    if (!ra || !rb || ra->SigConectada == a || rb->SigConectada == b) return 0;
    int hallada = 0;
    RecorreAnillo(a, [&](int i, SesionRec &) {
        if (i == b) hallada = 1;
        return hallada == 0;
    });
    return hallada;
}

namespace {

constexpr int kListaAnillo = 200;

// The members of ring a with a subject entry that start at `inicio` and pass
// `incluye`, into `lista` (padded with -1); their count.
template <class F> int MiembrosEn(int a, int inicio, std::int32_t *lista, F incluye)
{
    int n = 0;
    for (int i = 0; i < kListaAnillo; ++i)
        lista[i] = -1;
    RecorreAnillo(a, [&](int i, SesionRec &m) {
        if (TieneAsig(m) && m.Inicio == inicio && incluye(m) && n < kListaAnillo) lista[n++] = i;
        return true;
    });
    return n;
}

// Every element of A has an equal one in B under `igual`.
template <class F> bool Contenida(const std::int32_t *a, int na, const std::int32_t *b, int nb, F igual)
{
    for (int i = 0; i < na; ++i) {
        bool hallada = false;
        for (int j = 0; j < nb && !hallada; ++j)
            hallada = igual(a[i], b[j]);
        if (!hallada) return false;
    }
    return true;
}

bool Implica(const SesionRec &m, const ProfRec *tabla, int r)
{
    auto es = [r](std::int32_t id) { return id < IdVarios && id == r; };
    if (tabla && tabla == ListaProf) return es(m.ProfReasig) || es(m.Prof) || es(m.ProfElegido);
    if (tabla && tabla == ListaGrup) return es(m.GrupReasig) || es(m.Grup);
    if (tabla && tabla == ListaAula) return es(m.AulaReasig) || es(m.Aula) || es(m.AulaElegida);
    return false;
}

int ComparaPorRecurso(int a, int b, int pa, int pb, const ProfRec *tabla, int r, bool conAula)
{
    if (a < 0 || b < 0 || pa < 0 || pb < 0) return 0;
    std::int32_t la[kListaAnillo], lb[kListaAnillo];
    auto incluye = [&](const SesionRec &m) { return Implica(m, tabla, r); };
    const int na = MiembrosEn(a, pa, la, incluye);
    const int nb = MiembrosEn(b, pb, lb, incluye);
    if (na != nb) return 0;
    auto efectivo = [](int v) { return v < 0 ? IdVacio : v; };
    auto iguales = [&](std::int32_t x, std::int32_t y) {
        const SesionRec &mx = Pila[x], &my = Pila[y];
        return mx.Asig == my.Asig && efectivo(GrupSesion(mx)) == efectivo(GrupSesion(my)) &&
               efectivo(ProfSesion(mx)) == efectivo(ProfSesion(my)) &&
               (!conAula || efectivo(AulaSesion(mx)) == efectivo(AulaSesion(my)));
    };
    return Contenida(la, na, lb, nb, iguales) && Contenida(lb, nb, la, na, iguales) ? 1 : 0;
}

} // namespace

int ComparaConectadas(int a, int b, int pa, int pb)
{
    if (a < 0 || b < 0 || pa < 0 || pb < 0) return 0;
    std::int32_t la[kListaAnillo], lb[kListaAnillo];
    auto todos = [](const SesionRec &) { return true; };
    const int na = MiembrosEn(a, pa, la, todos);
    const int nb = MiembrosEn(b, pb, lb, todos);
    if (na != nb) return 0;
    auto iguales = [](std::int32_t x, std::int32_t y) { return Pila[x].Asig == Pila[y].Asig; };
    return Contenida(la, na, lb, nb, iguales) && Contenida(lb, nb, la, na, iguales) ? 1 : 0;
}

int ComparaConectadasRecurso(int a, int b, int pa, int pb, const ProfRec *tabla, int r)
{
    return ComparaPorRecurso(a, b, pa, pb, tabla, r, true);
}

int ComparaConectadasGrupProf(int a, int b, int pa, int pb, const ProfRec *tabla, int r)
{
    return ComparaPorRecurso(a, b, pa, pb, tabla, r, false);
}
