#include "engine/profindet.h"

#include "core/modelo.h"
#include "engine/distribucion.h"
#include "engine/generar.h"
#include "engine/hueco.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"

#include <algorithm>
#include <vector>

namespace {

AsigProfRec *Pool(const SesionRec &s)
{
    return s.FilaAsigProf >= 0 && s.FilaAsigProf < MaxAsigProf ? &ListaAsigProf[s.FilaAsigProf] : nullptr;
}

// Whether teacher t already teaches another member of i's ring. The walk
// ends at a member that shares i's real room: the members from there on
// form another class of the same ring.
bool ChocaEnAnillo(int i, std::int32_t t)
{
    const SesionRec &si = Pila[i];
    bool choca = false;
    RecorreAnillo(si.SigConectada, [&](int k, const SesionRec &m) {
        if (k == i) return false;
        if (RecursoReal(ListaAula, m.Aula) && m.Aula == si.Aula) return false;
        auto es = [t](std::int32_t p) { return RecursoReal(ListaProf, p) && p == t; };
        choca = es(m.Prof) || es(m.ProfReasig) || es(m.ProfElegido);
        return !choca;
    });
    return choca;
}

// The pool teacher that a placed session of entry e already has; -1 none.
std::int32_t ProfColocadoDeAsig(int e)
{
    for (int k = 0; k <= UltimaSesion; ++k) {
        const SesionRec &s = Pila[k];
        if (s.Asig == e && s.Inicio >= 0 && s.Prof == IdVarios && RecursoReal(ListaProf, s.ProfElegido))
            return s.ProfElegido;
    }
    return -1;
}

// The unplaced sessions of entry e take pool teacher t. A placed session
// keeps its own: its cells lie in that teacher's grid.
void DaProfAAsig(int e, std::int32_t t)
{
    for (int k = 0; k <= UltimaSesion; ++k) {
        SesionRec &s = Pila[k];
        if (s.Asig == e && s.Inicio < 0) s.ProfElegido = t;
    }
}

} // namespace

int AsignaProfIndet(int a, int intento)
{
    const SesionRec *sa = SesionEnUso(a);
    if (!sa || !TieneAsig(*sa)) return intento == 0 ? 1 : 0;
    const AsigRec *ea = RegAsig(sa->Asig);
    const int ncon = ea ? ea->NCON : IdVacio;
    const bool conConexion = ncon >= 0 && ncon < kMaxConex;
    auto candidata = [&](const SesionRec &s) {
        if (!TieneAsig(s)) return false;
        if (!conConexion) return s.Asig == sa->Asig;
        const AsigRec *e = RegAsig(s.Asig);
        return e && e->NCON == ncon;
    };

    // Every attempt chooses afresh for the sessions still unplaced.
    for (int i = 0; i <= UltimaSesion; ++i) {
        SesionRec &s = Pila[i];
        if (!candidata(s) || s.Inicio >= 0) continue;
        if (s.NConFlex != IdVacio && AnillosEquivalentes(i, a) == 0) continue;
        if (s.Aula == IdVarios) s.AulaElegida = IdVacio;
        if (s.Prof == IdVarios) s.ProfElegido = IdVacio;
    }

    bool primeraEleccion = true;
    for (int i = 0; i <= UltimaSesion; ++i) {
        SesionRec &s = Pila[i];
        if (!candidata(s) || s.Prof != IdVarios || RecursoReal(ListaProf, s.ProfElegido)) continue;
        AsigProfRec *pool = Pool(s);
        if (!pool) continue;
        // The group already has its teacher where one of its sessions stands.
        if (const std::int32_t t = ProfColocadoDeAsig(s.Asig); t >= 0) {
            DaProfAAsig(s.Asig, t);
            continue;
        }
        const int saltar = primeraEleccion ? intento : 0;
        int elegibles = 0;
        for (int k = 0; k < 10; ++k) {
            const std::int32_t t = pool->IdPR[k];
            if (!RecursoReal(ListaProf, t) || pool->NGRSolucion[k] >= pool->NGR[k] || ChocaEnAnillo(i, t))
                continue;
            if (elegibles++ < saltar) continue;
            s.ProfElegido = t;
            if (pool->NGRSolucion[k] < 255) ++pool->NGRSolucion[k];
            DaProfAAsig(s.Asig, t);
            break;
        }
        // The attempts walk the eligible teachers of the first session that
        // waits for one; past the last there is no further choice.
        if (primeraEleccion && intento > 0 && elegibles <= intento) return 0;
        primeraEleccion = false;
    }
    return intento == 0 || !primeraEleccion ? 1 : 0;
}

namespace {

// Per pool row and place, the subject entries whose placed sessions that
// place's teacher teaches from the pool: (row x 10 + place, entry), sorted,
// each pair once. Only the rows of `fila` (all when negative).
std::vector<std::pair<int, std::int32_t>> EntradasPorPlaza(int fila)
{
    std::vector<std::pair<int, std::int32_t>> pares;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec &s = Pila[i];
        if (!TieneAsig(s) || s.Inicio < 0 || s.Prof < IdVarios || s.ProfReasig < IdVarios) continue;
        if (fila >= 0 && s.FilaAsigProf != fila) continue;
        const AsigProfRec *pool = Pool(s);
        if (!pool || !RecursoReal(ListaProf, s.ProfElegido)) continue;
        for (int k = 0; k < 10; ++k)
            if (pool->IdPR[k] == s.ProfElegido) {
                pares.emplace_back(s.FilaAsigProf * 10 + k, s.Asig);
                break;
            }
    }
    std::sort(pares.begin(), pares.end());
    pares.erase(std::unique(pares.begin(), pares.end()), pares.end());
    return pares;
}

void Cuenta(const std::vector<std::pair<int, std::int32_t>> &pares)
{
    for (const auto &[plaza, asig] : pares) {
        std::uint8_t &c = ListaAsigProf[plaza / 10].NGRSolucion[plaza % 10];
        if (c < 255) ++c;
    }
}

} // namespace

void RecuentaProfIndet(int fila)
{
    if (fila < 0 || fila >= MaxAsigProf) return;
    AsigProfRec &pool = ListaAsigProf[fila];
    for (int k = 0; k < 10; ++k) {
        bool primera = true;
        for (int j = 0; j < k && primera; ++j)
            primera = pool.IdPR[j] != pool.IdPR[k];
        if (RecursoReal(ListaProf, pool.IdPR[k]) && primera) pool.NGRSolucion[k] = 0;
    }
    Cuenta(EntradasPorPlaza(fila));
}

void RecuentaPools()
{
    if (!ListaAsigProf) return;
    for (int f = 0; f < MaxAsigProf; ++f)
        std::fill(std::begin(ListaAsigProf[f].NGRSolucion), std::end(ListaAsigProf[f].NGRSolucion),
                  std::uint8_t(0));
    Cuenta(EntradasPorPlaza(-1));
}

namespace {

struct Relevo
{
    int primera = -1, n = 0, filas = 0;
    std::vector<SesionRec> copia; // the records m .. m + n - 1 before the re-laying
};

// A record of the copy and the cell it takes in the new distribution.
struct Puesto
{
    int j, fila, col;
};

// The records of the copy in the matrix's current distribution, column by
// column (the columns without an entry left out, as the stack builder does),
// row by row. False when the matrix does not hold exactly the connection's
// records.
bool ReLaya(int k, const Relevo &r, std::vector<Puesto> &puestos)
{
    const int columnas = ListaConex[k].Columnas;
    std::vector<bool> usada(std::size_t(r.n), false);
    std::vector<int> huecos; // placeholders of the copy, any of which fills an empty cell
    for (int j = 0; j < r.n; ++j)
        if (!TieneAsig(r.copia[std::size_t(j)])) huecos.push_back(j);

    puestos.clear();
    for (int c = 0; c < columnas; ++c) {
        bool hay = false;
        for (int f = 0; f < r.filas && !hay; ++f) {
            const CeldaConexRec *celda = RegCeldaConex(k, f, c);
            hay = celda && celda->Asig != IdVacio;
        }
        if (!hay) continue;
        for (int f = 0; f < r.filas; ++f) {
            const CeldaConexRec *celda = RegCeldaConex(k, f, c);
            int j = celda ? celda->Sesion - r.primera : -1;
            const bool nombra = j >= 0 && j < r.n && !usada[std::size_t(j)];
            if (celda && celda->Asig != IdVacio) {
                if (!nombra || r.copia[std::size_t(j)].Asig != celda->Asig) return false;
            } else if (!nombra || TieneAsig(r.copia[std::size_t(j)])) {
                j = -1;
                for (int h : huecos)
                    if (!usada[std::size_t(h)]) {
                        j = h;
                        break;
                    }
                if (j < 0) return false;
            }
            usada[std::size_t(j)] = true;
            puestos.push_back({j, f, c});
        }
    }
    return int(puestos.size()) == r.n;
}

} // namespace

int ReintentaConexion(int a)
{
    if (ModoGen != QLatin1String(kPonerTodas)) return 0;
    const SesionRec *sa = SesionEnUso(a);
    if (!sa || !ListaConex) return 0;
    const int k = sa->NConFlex;
    if (k < 0 || k >= kMaxConex || ListaConex[k].Tipo == 2 || ListaConex[k].Filas <= 0) return 0;

    Relevo r;
    r.filas = ListaConex[k].Filas;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec &s = Pila[i];
        if (s.NConFlex != k) continue;
        CeldaConexRec *celda = RegCeldaConex(k, FilaMatriz(i), ColMatriz(i));
        if (!celda) return 0;
        if (r.primera < 0) r.primera = i;
        ++r.n;
        celda->Asig = s.Asig;
        celda->Duracion = std::uint8_t(s.Duracion);
        celda->Parte = s.Parte;
        celda->NPartes = s.NPartes;
        celda->Desplaz = s.Desplaz;
        celda->GrupoPartes = s.GrupoPartes;
        // Blocks of several parts stay as they are.
        if (s.GrupoPartes != IdVacio) return 0;
        celda->Inicio = s.Inicio;
        celda->Sesion = i;
    }
    // The re-laying writes consecutive records: the connection must hold them.
    if (r.n == 0 || r.n % r.filas != 0 || r.primera + r.n - 1 > UltimaSesion) return 0;
    for (int i = r.primera; i < r.primera + r.n; ++i)
        if (Pila[i].NConFlex != k) return 0;

    for (int intento = 0; intento < 6; ++intento) {
        if (OtraCombinacion(k) == 0) return 0;
        r.copia.assign(Pila + r.primera, Pila + r.primera + r.n);
        std::vector<Puesto> puestos;
        if (!ReLaya(k, r, puestos)) continue;

        // Placed rings are taken out and placed again under their new
        // indices, so that no grid names a record that changed.
        for (int j = 0; j < r.n; ++j)
            if (TieneAsig(r.copia[std::size_t(j)]) && Pila[r.primera + j].Inicio >= 0)
                QuitaSesion(r.primera + j);

        std::vector<std::pair<int, int>> aPoner; // (ring top, ring start)
        for (int p = 0; p < r.n; p += r.filas) {
            const int cima = r.primera + p + r.filas - 1;
            int inicio = -1;
            for (int f = 0; f < r.filas; ++f) {
                const Puesto &u = puestos[std::size_t(p + f)];
                const int indice = r.primera + p + f;
                const SesionRec &antes = r.copia[std::size_t(u.j)];
                if (inicio < 0 && TieneAsig(antes) && antes.Inicio >= 0) inicio = InicioAnillo(antes);
                SesionRec &s = Pila[indice];
                s = antes;
                s.Inicio = -1;
                s.SigConectada = f == 0 ? cima : indice - 1;
                FijaCeldaMatriz(indice, u.fila, u.col);
                if (CeldaConexRec *celda = RegCeldaConex(k, u.fila, u.col)) celda->Sesion = indice;
            }
            if (inicio >= 0) aPoner.emplace_back(cima, inicio);
        }
        InvalidaTablasRun();
        for (const auto &[cima, inicio] : aPoner)
            PonSesion(cima, inicio);

        // The ring at a, member by member downwards, against what stood there.
        for (int f = 0; f < r.filas; ++f) {
            const int i = a - f;
            if (i < r.primera) break;
            const SesionRec &antes = r.copia[std::size_t(i - r.primera)];
            if (Pila[i].Asig != antes.Asig || Pila[i].Parte != antes.Parte) return 1;
        }
    }
    return 0;
}
