#include "engine/claves.h"

#include "core/busquedas.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "engine/claves_textos.h"
#include "engine/cuadros.h"
#include "engine/permutacion.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

std::int32_t NAsigConex[kMaxConex];
std::int32_t NumGrupoPartes = -1;
std::int32_t ConexReconstruida = IdVacio;

namespace {

constexpr int kItemsLista = 14;   // a companion's list holds 14 items and its end
constexpr int kMaxNiveles = 20;   // levels of a flexible connection
constexpr int kMaxPorNivel = 20;  // entries laid per level
constexpr int kMaxOrdenes = 1000; // orders tried per attempt beyond the first

struct SinMemoria
{
};

bool ConexValida(int k)
{
    return k >= 0 && k < kMaxConex;
}

std::string Campo(const char *campo, std::size_t ancho)
{
    return std::string(campo, strnlen(campo, ancho));
}

bool EsMarca(int item)
{
    return item == '(' || item == ')' || item == '.';
}

// The item at position i of a companion's list (0 past its end).
int Item(const char *lista, int i)
{
    return i < kItemsLista ? static_cast<signed char>(lista[i]) : 0;
}

// Fills a companion's list from a sessions text: its items and the end.
int LlenaLista(char *lista, const char *texto, std::size_t ancho)
{
    std::memset(lista, 0, kItemsLista + 1);
    int n = 0;
    const std::string t = Campo(texto, ancho);
    while (n < kItemsLista) {
        const int item = DuracionSesion(t.c_str(), n);
        if (item == 0) break;
        lista[n++] = char(item);
    }
    return n;
}

// Hour units of the items after position i, up to the closing ")" (and, when
// `hastaPunto`, up to a "." too); at least 1.
int PartesSiguientes(const char *lista, int i, int u, bool hastaPunto)
{
    int partes = 0;
    for (int j = i + 1; j < kItemsLista; ++j) {
        const int item = Item(lista, j);
        if (item == 0 || item == ')' || (hastaPunto && item == '.')) break;
        if (!EsMarca(item)) partes += item / u;
    }
    return std::max(partes, 1);
}

// Cells (hour units) an item of length L takes.
int CeldasDe(int L, int u)
{
    return L <= 0 ? 0 : (L + u - 1) / u;
}

bool Chocan(int a, int b)
{
    const AsigRec *x = RegAsig(a), *y = RegAsig(b);
    if (!x || !y) return false;
    return (x->IdProf != IdVacio && x->IdProf == y->IdProf) ||
           (x->IdAula != IdVacio && x->IdAula == y->IdAula);
}

// Whether two entries belong to one ordinary connection.
bool MismaConexion(int a, int b)
{
    const AsigRec *x = RegAsig(a), *y = RegAsig(b);
    return x && y && ConexValida(x->NCON) && x->NCON == y->NCON;
}

// The entries of connection k's list that belong to ordinary connection `ncon`.
template <class F> bool AlgunoDe(int k, int ncon, F f)
{
    if (!ConexValida(k) || !AnexoConex) return false;
    for (std::int32_t i : AnexoConex[k].Asigs) {
        if (i < 0) break;
        const AsigRec *e = RegAsig(i);
        if (e && e->NCON == ncon && f(i)) return true;
    }
    return false;
}

CeldaConexRec CeldaVacia()
{
    CeldaConexRec c;
    IniciaCeldaConex(c);
    return c;
}

void VaciaFila(int k, int fila)
{
    for (int j = 0; j < ListaConex[k].Columnas; ++j)
        if (CeldaConexRec *c = RegCeldaConex(k, fila, j)) IniciaCeldaConex(*c);
}

// Makes connection k's matrix of `filas` rows (and the block row) empty.
void NuevaMatriz(int k, int filas, int columnas)
{
    ConexRec &c = ListaConex[k];
    c.Filas = filas;
    c.Columnas = columnas;
    try {
        AnexoConex[k].Matriz.assign(std::size_t(filas + 1) * std::size_t(columnas) + 1, CeldaVacia());
    } catch (const std::bad_alloc &) {
        AnexoConex[k].Libera();
        c.Filas = c.Columnas = 0;
        throw SinMemoria{};
    }
}

// Lays a session's cells into row `fila` from column *j on: entry `asig`,
// one hour unit each, numbered as parts of `partes`.
void TiendeCeldas(int k, int fila, int &j, int L, int u, int asig, int ncon, int &parte, int partes)
{
    for (int o = 0; o < L && j < ListaConex[k].Columnas; o += u) {
        if (CeldaConexRec *c = RegCeldaConex(k, fila, j)) {
            c->Asig = asig;
            c->Duracion = std::uint8_t(u);
            c->Parte = std::int16_t(parte);
            c->NPartes = std::int16_t(partes);
            c->NCon = std::int16_t(ncon);
            c->GrupoPartes = std::int16_t(partes > 1 ? NumGrupoPartes : IdVacio);
        }
        if (partes > 1) ++parte;
        ++j;
    }
}

// Row r of an ordinary connection k: entry `asig` laid from its connection list.
void TiendeFilaOrdinaria(int k, int r, int asig)
{
    const AsigAuxRec *aux = RegAuxAsig(asig);
    if (!aux) return;
    const char *lista = aux->ListaSesConex;
    const int u = UnidadHora();
    int parte = 0, partes = 1, j = 0;
    bool dentro = false;
    for (int i = 0; i < kItemsLista; ++i) {
        const int item = Item(lista, i);
        if (item == 0) break;
        if (item == '.' && !dentro) {
            parte = 0;
            partes = 1;
            ++j;
        } else if (item == '.') {
            // A marker joins the sessions inside the parentheses into one block.
            parte = 0;
            partes = PartesSiguientes(lista, i, u, true);
            if (CeldaConexRec *c = RegCeldaConex(k, r, j)) {
                c->Duracion = 1;
                c->Parte = 0;
                c->NPartes = std::int16_t(partes);
            }
            ++j;
        } else if (item == '(') {
            partes = PartesSiguientes(lista, i, u, true);
            parte = 0;
            ++NumGrupoPartes;
            dentro = true;
        } else if (item == ')') {
            parte = 0;
            partes = 1;
            dentro = false;
        } else {
            // Inside parentheses the parts are those of the whole group.
            if (item > u && !dentro) {
                partes = item / u;
                if (partes > 1) {
                    parte = 0;
                    ++NumGrupoPartes;
                }
            }
            TiendeCeldas(k, r, j, item, u, asig, k, parte, partes);
            if (item > u && !dentro) {
                parte = 0;
                partes = 1;
            }
        }
    }
}

bool CeldaLibre(int k, int fila, int col)
{
    const CeldaConexRec *c = RegCeldaConex(k, fila, col);
    return c && c->Asig == IdVacio;
}

// Whether some row above `fila` holds at column `col` an entry of ordinary
// connection `ncon`.
bool CompaneraArriba(int k, int fila, int col, int ncon)
{
    for (int r = 0; r < fila; ++r) {
        const CeldaConexRec *c = RegCeldaConex(k, r, col);
        if (c && c->Asig != IdVacio && c->NCon == ncon) return true;
    }
    return false;
}

// The first column of `n` consecutive columns of row `fila` that qualify for
// entry `asig`: empty, and beside an entry of its ordinary connection in a row
// above when it has one there (`conCompanera`), else clear of clashes. -1 none.
int BuscaColumnas(int k, int fila, int asig, int n, bool conCompanera)
{
    const int ncon = RegAsig(asig)->NCON;
    const int columnas = ListaConex[k].Columnas;
    int inicio = 0, seguidas = 0;
    for (int c = 0; c < columnas && n > 0; ++c) {
        const bool vale = CeldaLibre(k, fila, c) && (conCompanera ? CompaneraArriba(k, fila, c, ncon)
                                                                  : ChoqueConexion(k, asig, c) == 0);
        if (!vale) {
            seguidas = 0;
            continue;
        }
        if (seguidas++ == 0) inicio = c;
        if (seguidas == n) return inicio;
    }
    return -1;
}

// Lays the entries of one level of flexible connection k into row `fila`, in
// the given order. false when an entry whose ordinary connection stands in a
// row above found no columns beside it (the attempt fails).
bool TiendeFilaFlexible(int k, int fila, const int *grupo, const std::uint8_t *orden, int cuenta)
{
    const int u = UnidadHora();
    for (int p = 0; p < cuenta; ++p) {
        const int asig = grupo[orden[p]];
        AsigAuxRec *aux = RegAuxAsig(asig);
        const AsigRec *e = RegAsig(asig);
        if (!aux || !e) continue;
        aux->MarcaColoca = 1;
        const char *lista = aux->ListaSesConex;
        // An entry whose ordinary connection already stands in a row above
        // goes beside it.
        bool conCompanera = false;
        for (int c = 0; ConexValida(e->NCON) && c < ListaConex[k].Columnas && !conCompanera; ++c)
            conCompanera = CompaneraArriba(k, fila, c, e->NCON);

        // A session longer than one unit (a length or a parenthesised group)
        // takes consecutive free columns; its place is chosen as a whole.
        auto elige = [&](int celdas, int &j) {
            j = BuscaColumnas(k, fila, asig, celdas, conCompanera);
            return j >= 0;
        };
        int parte = 0, partes = 1, j = 0;
        bool dentro = false, grupoFuera = false;
        for (int i = 0; i < kItemsLista; ++i) {
            const int item = Item(lista, i);
            if (item == 0) break;
            if (item == '.') {
                parte = 0;
                partes = 1;
            } else if (item == '(') {
                partes = PartesSiguientes(lista, i, u, false);
                parte = 0;
                ++NumGrupoPartes;
                dentro = true;
                int celdas = 0;
                for (int t = i + 1; t < kItemsLista && Item(lista, t) != 0 && Item(lista, t) != ')'; ++t)
                    if (!EsMarca(Item(lista, t))) celdas += CeldasDe(Item(lista, t), u);
                grupoFuera = !elige(celdas, j);
                if (grupoFuera && conCompanera) return false;
            } else if (item == ')') {
                parte = 0;
                partes = 1;
                dentro = false;
                grupoFuera = false;
            } else if (dentro) {
                if (!grupoFuera) TiendeCeldas(k, fila, j, item, u, asig, e->NCON, parte, partes);
            } else {
                if (item > u) {
                    partes = item / u;
                    if (partes > 1) {
                        parte = 0;
                        ++NumGrupoPartes;
                    }
                }
                if (elige(CeldasDe(item, u), j))
                    TiendeCeldas(k, fila, j, item, u, asig, e->NCON, parte, partes);
                else if (conCompanera)
                    return false;
                if (item > u) {
                    parte = 0;
                    partes = 1;
                }
            }
        }
    }
    return true;
}

int UltimaColumnaOcupada(int k, int fila)
{
    for (int c = ListaConex[k].Columnas - 1; c >= 0; --c) {
        const CeldaConexRec *x = RegCeldaConex(k, fila, c);
        if (x && x->Asig != IdVacio) return c;
    }
    return -1;
}

int ConstruyeOrdinaria(int k, int cuenta)
{
    NuevaMatriz(k, cuenta, ColumnasConex());
    for (int r = 0; r < cuenta; ++r)
        TiendeFilaOrdinaria(k, r, AnexoConex[k].Asigs[std::size_t(r)]);
    return 1;
}

int ConstruyeFlexible(int k, int cuenta)
{
    const std::vector<std::int32_t> &lista = AnexoConex[k].Asigs;
    const int u = UnidadHora();
    int maxNivel = -1;
    for (int i = 0; i < cuenta; ++i) {
        const AsigRec *e = RegAsig(lista[std::size_t(i)]);
        if (AsigAuxRec *aux = RegAuxAsig(lista[std::size_t(i)])) aux->MarcaColoca = 0;
        if (e) maxNivel = std::max(maxNivel, int(e->NIVELCON));
    }
    if (maxNivel < 1 || maxNivel > kMaxNiveles) return 0;
    const int columnas = ColumnasConex();
    NuevaMatriz(k, maxNivel + 1, columnas);

    int maxUnidades = 0;
    for (int nivel = 0; nivel <= kMaxNiveles; ++nivel) {
        int suma = 0;
        for (int i = 0; i < cuenta; ++i) {
            const AsigRec *e = RegAsig(lista[std::size_t(i)]);
            const AsigAuxRec *aux = RegAuxAsig(lista[std::size_t(i)]);
            if (!e || !aux || e->NIVELCON != nivel) continue;
            for (int t = 0; t < kItemsLista && Item(aux->ListaSesConex, t) != 0; ++t)
                if (!EsMarca(Item(aux->ListaSesConex, t))) suma += Item(aux->ListaSesConex, t);
        }
        maxUnidades = std::max(maxUnidades, suma / u);
    }

    int fila = 0;
    for (int nivel = 0; nivel <= maxNivel; ++nivel) {
        int grupo[kMaxPorNivel];
        int n = 0;
        for (int i = 0; i < cuenta && n < kMaxPorNivel; ++i) {
            const AsigRec *e = RegAsig(lista[std::size_t(i)]);
            if (e && e->NIVELCON == nivel) grupo[n++] = lista[std::size_t(i)];
        }
        if (n == 0) continue;
        std::uint8_t orden[kMaxPorNivel];
        for (int i = 0; i < n; ++i)
            orden[i] = std::uint8_t(i);
        std::uint32_t p = 0;
        int intento = 1;
        for (;;) {
            const bool bien = TiendeFilaFlexible(k, fila, grupo, orden, n);
            const int ultima = UltimaColumnaOcupada(k, fila);
            if (maxUnidades > columnas) intento = 3;
            if (intento >= 3 || (bien && intento == 2) || (bien && intento == 1 && ultima < maxUnidades))
                break;
            VaciaFila(k, fila);
            // Only orders that exist: index n! would be none.
            if (p < std::uint32_t(kMaxOrdenes) && p + 1 < Factorial(n)) {
                ++p;
                Permutacion(n, p, orden);
            } else {
                p = 0;
                Permutacion(n, 0, orden);
                ++intento;
            }
        }
        ++fila;
    }
    // The rows not filled were empty: the one after the last filled becomes
    // the block row.
    ListaConex[k].Filas = fila;
    AnexoConex[k].Matriz.resize(std::size_t(fila + 1) * std::size_t(columnas) + 1);
    return 1;
}

bool CeldasIguales(const CeldaConexRec &a, const CeldaConexRec &b)
{
    return a.Asig == b.Asig && a.Duracion == b.Duracion && a.Parte == b.Parte && a.NPartes == b.NPartes &&
           a.GrupoPartes == b.GrupoPartes;
}

// Whether a saved arrangement has two entries of one column, not of one
// ordinary connection, that share a teacher or a room.
bool HayChoque(const std::vector<CeldaConexRec> &m, int filas, int columnas)
{
    for (int c = 0; c < columnas; ++c)
        for (int r = 0; r < filas; ++r) {
            const int a = m[std::size_t(r) * columnas + c].Asig;
            if (a == IdVacio) continue;
            for (int s = r + 1; s < filas; ++s) {
                const int b = m[std::size_t(s) * columnas + c].Asig;
                if (b != IdVacio && !MismaConexion(a, b) && Chocan(a, b)) return true;
            }
        }
    return false;
}

// Whether row r of both matrices holds the same cells in some order.
bool MismaFila(const std::vector<CeldaConexRec> &nueva, const std::vector<CeldaConexRec> &vieja, int r,
               int columnas)
{
    std::vector<const CeldaConexRec *> resto;
    int vaciasNueva = 0, vaciasVieja = 0;
    for (int c = 0; c < columnas; ++c) {
        const CeldaConexRec &v = vieja[std::size_t(r) * columnas + c];
        if (v.Asig == IdVacio)
            ++vaciasVieja;
        else
            resto.push_back(&v);
        if (nueva[std::size_t(r) * columnas + c].Asig == IdVacio) ++vaciasNueva;
    }
    if (vaciasNueva != vaciasVieja) return false;
    for (int c = 0; c < columnas; ++c) {
        const CeldaConexRec &n = nueva[std::size_t(r) * columnas + c];
        if (n.Asig == IdVacio) continue;
        auto it = std::find_if(resto.begin(), resto.end(),
                               [&](const CeldaConexRec *v) { return v && CeldasIguales(n, *v); });
        if (it == resto.end()) return false;
        *it = nullptr;
    }
    return true;
}

// After building: the previous arrangement of the same rows comes back, so
// that a distribution the user chose survives a change elsewhere.
void MantieneAnterior(int k)
{
    const ConexRec &c = ListaConex[k], &g = ListaConexCopia[k];
    std::vector<CeldaConexRec> &nueva = AnexoConex[k].Matriz;
    const std::vector<CeldaConexRec> &vieja = AnexoConexCopia[k].Matriz;
    if (k == ConexReconstruida || nueva.empty() || vieja.empty() || c.Filas != g.Filas ||
        c.Columnas != g.Columnas)
        return;
    const int filas = c.Filas, columnas = c.Columnas;
    const std::size_t celdas = std::size_t(filas + 1) * std::size_t(columnas);
    if (vieja.size() < celdas || nueva.size() < celdas) return;
    if (HayChoque(vieja, filas, columnas)) return;
    for (int r = 0; r < filas; ++r)
        if (!MismaFila(nueva, vieja, r, columnas)) return;
    std::copy(vieja.begin(), vieja.begin() + std::ptrdiff_t(celdas), nueva.begin());
}

// Builds connection k's matrix; throws SinMemoria.
int Construye(int k)
{
    NumGrupoPartes = -1;
    const int cuenta = NumAsigConex(k);
    if (cuenta == 0 || ColumnasConex() <= 0) return 0;
    const int hecho = ListaConex[k].Tipo == 0 ? ConstruyeOrdinaria(k, cuenta) : ConstruyeFlexible(k, cuenta);
    if (hecho) MantieneAnterior(k);
    return hecho;
}

// Resolves the names of entry e into ids; sets the flags of undetermined
// teachers and rooms and of flexible connections.
void ResuelveNombres(AsigRec &e)
{
    const NombresEntrada n = NombresDeEntrada(e);
    e.IdNomAsg = n.nomAsg;
    e.IdGrup = n.grup;
    e.IdProf = n.prof;
    e.IdAula = n.aula;
    if (e.IdAula == IdVarios) AulaIndet = 1;
    if (e.IdProf == IdVarios) ProfIndet = 1;
    if (e.NCONFLEX < IdVarios) ConexFlex = 1;
}

// The pool row, the session lists and their counts of entry e.
void LlenaCompanero(const AsigRec &e, AsigAuxRec &aux)
{
    aux.FilaAsigProf = FilaPoolDeEntrada(e);
    aux.NItems = LlenaLista(aux.ListaSes, e.SESI, sizeof e.SESI);
    const int n = LlenaLista(aux.ListaSesConex, e.SESICON, sizeof e.SESICON);
    bool dentro = false;
    for (int i = 0; i < n; ++i) {
        const int item = Item(aux.ListaSesConex, i);
        if (!EsMarca(item)) ++aux.NItemsConex;
        if (item == '(') {
            dentro = true;
            ++aux.SesConex;
        } else if (item == ')') {
            dentro = false;
        } else if (!dentro && item >= 1 && item <= 19) {
            ++aux.SesConex;
        }
    }
}

// Sessions a week of each entry's subject for its group.
void SesionesSemana(int n)
{
    std::vector<int> orden(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        orden[std::size_t(i)] = i;
    auto clave = [](int i) { return std::pair(ListaAsig[i].IdNomAsg, ListaAsig[i].IdGrup); };
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return clave(a) < clave(b); });
    for (std::size_t i = 0; i < orden.size();) {
        std::size_t j = i;
        int suma = 0;
        for (; j < orden.size() && clave(orden[j]) == clave(orden[i]); ++j)
            suma += ListaAuxAsig[orden[j]].NItems;
        for (std::size_t t = i; t < j; ++t)
            if (ListaAsig[orden[t]].IdGrup != IdVacio) ListaAuxAsig[orden[t]].SesSemana = suma;
        i = j;
    }
    // In a connection: the longest connection list among the entries of one
    // subject and group, and the sessions each has outside the connection.
    for (int i = 0; i < n; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (!ConexValida(e.NCON)) continue;
        int mayor = 0, fuera = 0;
        for (std::int32_t o : AnexoConex[e.NCON].Asigs) {
            if (o < 0) break;
            const AsigRec &x = ListaAsig[o];
            if (x.NCON != e.NCON || clave(o) != clave(i)) continue;
            mayor = std::max(mayor, ListaAuxAsig[o].NItemsConex);
            fuera += ListaAuxAsig[o].NItems - ListaAuxAsig[o].NItemsConex;
        }
        ListaAuxAsig[i].SesSemana = mayor + fuera;
    }
}

void DescartaCopias()
{
    for (int k = 0; k < kMaxConex; ++k) {
        ListaConexCopia[k].Filas = ListaConexCopia[k].Columnas = ListaConexCopia[k].Tipo = 0;
        AnexoConexCopia[k].Libera();
    }
}

// Counts the entries of every connection; false (the user told) when one
// reaches kMaxAsigConex.
bool CuentaConexiones(int n)
{
    std::fill(std::begin(NAsigConex), std::end(NAsigConex), 0);
    auto cuenta = [](int k) {
        if (!ConexValida(k)) return true;
        if (++NAsigConex[k] < kMaxAsigConex) return true;
        plat::Ui().Caja(MensajeF(txt::Otros::SDemasAsigConect, {k}), TituloAtencion, plat::Icono::Error,
                        plat::Botones::Ok);
        return false;
    };
    auto ambas = [](const AsigRec &e) { return ConexValida(e.NCON) && ConexValida(e.NCONFLEX); };
    for (int i = 0; i < n; ++i)
        if (!ambas(ListaAsig[i]) && !cuenta(ListaAsig[i].NCON)) return false;
    for (int i = 0; i < n; ++i)
        if (!cuenta(ListaAsig[i].NCONFLEX)) return false;
    for (int i = 0; i < n; ++i)
        if (ambas(ListaAsig[i]) && !cuenta(ListaAsig[i].NCON)) return false;
    return true;
}

// Keeps every slot and its matrix as they were. Throws std::bad_alloc.
void GuardaCopias()
{
    for (int k = 0; k < kMaxConex; ++k) {
        ListaConexCopia[k] = ListaConex[k];
        const ConexRec &c = ListaConex[k];
        const std::vector<CeldaConexRec> &m = AnexoConex[k].Matriz;
        if (c.Filas > 0 && c.Columnas > 0 && !m.empty()) {
            const std::size_t celdas = std::min(std::size_t(c.Filas + 1) * std::size_t(c.Columnas), m.size());
            AnexoConexCopia[k].Matriz.assign(m.begin(), m.begin() + std::ptrdiff_t(celdas));
        }
    }
}

// Gives every connection an entry list with its entries in entry order, and
// its kind. Throws std::bad_alloc.
void LlenaListas(int n)
{
    for (int k = 0; k < kMaxConex; ++k) {
        ConexRec &c = ListaConex[k];
        c.Filas = c.Columnas = c.Tipo = 0;
        AnexoConex[k].Libera();
        if (NAsigConex[k] > 0) AnexoConex[k].Asigs.assign(std::size_t(NAsigConex[k]) + 1, -1);
    }
    int llenos[kMaxConex] = {};
    auto anade = [&](int k, int i) {
        std::vector<std::int32_t> &l = AnexoConex[k].Asigs;
        if (std::size_t(llenos[k]) + 1 < l.size()) l[std::size_t(llenos[k]++)] = i;
    };
    for (int i = 0; i < n; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (ConexValida(e.NCON)) {
            anade(e.NCON, i);
            ListaConex[e.NCON].Tipo = 0;
        }
        if (ConexValida(e.NCONFLEX)) {
            anade(e.NCONFLEX, i);
            ListaConex[e.NCONFLEX].Tipo = ListaConexCopia[e.NCONFLEX].Tipo == 2 ? 2 : 1;
        }
    }
}

// The status text and the wait cursor for the length of the assignment.
class Trabajando
{
public:
    Trabajando() { plat::Prog().Estado(Mensaje(txt::Otros::STrabajando)); }
    ~Trabajando() { plat::Prog().Estado(QString()); }

private:
    plat::CursorOcupado cursor_;
};

} // namespace

std::int32_t FilaPoolDeEntrada(const AsigRec &e)
{
    if (e.PROF[0] != '*' || !ListaAsigProf || e.IdGrup < 0 || e.IdGrup >= std::min(NGrup, MaxGrup))
        return IdVacio;
    const GrupRec &g = ListaGrup[e.IdGrup];
    const int filas = std::min(NAsigProf, MaxAsigProf);
    for (int r = 0; r < filas; ++r) {
        const AsigProfRec &f = ListaAsigProf[r];
        if (f.IdNomAsg == e.IdNomAsg && strncmp(f.NIVEL, g.NIVEL, sizeof f.NIVEL) == 0 &&
            strncmp(f.CURSO, g.CURSO, sizeof f.CURSO) == 0)
            return r;
    }
    return IdVacio;
}

int ColumnasConex()
{
    return CeldasUsadas() / UnidadHora();
}

int NumAsigConex(int k)
{
    if (!ConexValida(k) || !AnexoConex) return 0;
    const std::vector<std::int32_t> &l = AnexoConex[k].Asigs;
    int n = 0;
    while (n < kMaxAsigConex && std::size_t(n) < l.size() && l[std::size_t(n)] != -1)
        ++n;
    return n;
}

namespace {

int FaltaMemoria()
{
    MemoriaInsuficiente(QStringLiteral("EN ASIGNACLAV 2"));
    DescartaCopias();
    LiberaAuxAsig();
    return 0;
}

} // namespace

NombresEntrada NombresDeEntrada(const AsigRec &e)
{
    NombresEntrada n{};
    n.nomAsg = e.ASIG[0] ? BuscaNomAsg(Campo(e.ASIG, sizeof e.ASIG).c_str(), -1) : IdVacio;
    n.grup = e.GRUP[0] ? BuscaAbrevEn(ListaGrup, Campo(e.GRUP, sizeof e.GRUP).c_str()) : IdVacio;
    n.prof = e.PROF[0] ? BuscaAbrevEn(ListaProf, Campo(e.PROF, sizeof e.PROF).c_str()) : IdVacio;
    int aulas = 0;
    for (const char *a : e.AULA)
        if (a[0]) ++aulas;
    n.aula = aulas > 1      ? IdVarios
             : e.AULA[0][0] ? BuscaAbrevEn(ListaAula, Campo(e.AULA[0], sizeof e.AULA[0]).c_str())
                            : IdVacio;
    return n;
}

int AsignaClav()
{
    if (!ClavesPendientes) return 1;
    Trabajando trabajando;
    if (!ReservaAuxAsig()) {
        MemoriaInsuficiente(QStringLiteral("EN ASIGNACLAV 1"));
        return 0;
    }
    const int n = std::min(NAsig, MaxAsig);
    {
        // The groups, teachers and rooms stay as they are while every entry's names are resolved.
        const AbrevIndexadas indice;
        for (int i = 0; i < n; ++i)
            ResuelveNombres(ListaAsig[i]);
    }
    for (int i = 0; i < n; ++i) {
        AsigAuxRec &aux = ListaAuxAsig[i];
        const std::int32_t linea = aux.Linea;
        std::memset(&aux, 0, sizeof aux);
        aux.Linea = linea;
    }
    for (int i = 0; i < n; ++i)
        LlenaCompanero(ListaAsig[i], ListaAuxAsig[i]);

    try {
        GuardaCopias();
        if (!CuentaConexiones(n)) { // the user has been told
            BorraAuxAsig();
            DescartaCopias();
            return 0;
        }
        LlenaListas(n);
        SesionesSemana(n);
        for (int k = 0; k < kMaxConex; ++k)
            Construye(k);
        for (int k = 0; k < kMaxConex; ++k)
            NumeraBloquesConex(k);
    } catch (const SinMemoria &) {
        return FaltaMemoria();
    } catch (const std::bad_alloc &) {
        return FaltaMemoria();
    }
    DescartaCopias();
    return 1;
}

int ConstruyeMatrizConex(int k)
{
    if (!ConexValida(k) || !ListaConex || !AnexoConex) return 0;
    try {
        return Construye(k);
    } catch (const SinMemoria &) {
        return 0;
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

void NumeraBloquesConex(int k)
{
    if (!ConexValida(k) || !ListaConex || !AnexoConex || AnexoConex[k].Matriz.empty()) return;
    // Sizes read from a file never take the walk past what a matrix can hold.
    const int filas = std::min(ListaConex[k].Filas, kMaxAsigConex);
    const int columnas = std::min(ListaConex[k].Columnas, kCeldasCuadro);
    const int bloques = ListaConex[k].Filas; // the block row
    auto celda = [k](int r, int c) { return RegCeldaConex(k, r, c); };
    auto conAsig = [](const CeldaConexRec *x) { return x && x->Asig >= 0 && x->Asig < MaxAsig; };
    auto sigue = [&](int c) { // a session goes on from the column before
        for (int r = 0; r < filas; ++r)
            if (conAsig(celda(r, c)) && celda(r, c)->Parte > 0) return true;
        return false;
    };
    auto marca = [&](int c) {
        for (int r = 0; r < filas; ++r) {
            const CeldaConexRec *x = celda(r, c);
            if (x && x->Asig == IdVacio && x->Duracion == 1) return true;
        }
        return false;
    };
    // Numbers of an arrangement kept from before are laid again from scratch.
    for (int c = 0; c < columnas; ++c)
        if (CeldaConexRec *x = celda(bloques, c)) x->Duracion = 255;
    int b = 1;
    for (int i = 0; i < columnas;) {
        int inicio = i;
        while (inicio < columnas && sigue(inicio))
            ++inicio;
        if (inicio >= columnas) return;
        int fin = inicio + 1;
        while (fin < columnas && (sigue(fin) || marca(fin)))
            ++fin;
        if (fin >= columnas) return; // the last block keeps no number
        for (int c = inicio; c < fin; ++c)
            for (int r = 0; r < filas; ++r) {
                CeldaConexRec *x = celda(r, c);
                if (!x) continue;
                const CeldaConexRec *antes = c > 0 ? celda(r, c - 1) : nullptr;
                x->Desplaz = std::int16_t(c == 0          ? 0
                                          : x->Parte == 0 ? c - inicio
                                          : antes         ? antes->Desplaz
                                                          : 0);
            }
        for (int c = inicio; c < fin; ++c) {
            bool usada = false;
            for (int r = 0; r < filas && !usada; ++r)
                usada = celda(r, c) && celda(r, c)->Duracion != 255;
            if (usada)
                if (CeldaConexRec *x = celda(bloques, c)) x->Duracion = std::uint8_t(b);
        }
        // 255 marks a column of no block: the numbers skip it.
        b = b == 254 ? 1 : b + 1;
        i = fin;
    }
}

int ChoqueConexion(int k, int asig, int col)
{
    const AsigRec *e = RegAsig(asig);
    if (!ConexValida(k) || !ListaConex || !e) return 0;
    for (int r = 0; r < std::min(ListaConex[k].Filas, kMaxAsigConex); ++r) {
        const CeldaConexRec *c = RegCeldaConex(k, r, col);
        if (!c || c->Asig == IdVacio || c->Asig == asig) continue;
        const int q = c->Asig;
        const AsigRec *o = RegAsig(q);
        if (!o) continue;
        const bool ce = ConexValida(e->NCON), cq = ConexValida(o->NCON);
        if (ce && cq && e->NCON == o->NCON) continue;
        bool choca;
        if (!ce && cq)
            choca = AlgunoDe(k, o->NCON, [&](int x) { return Chocan(asig, x); });
        else if (ce && !cq)
            choca = AlgunoDe(e->NCON, e->NCON, [&](int x) { return Chocan(q, x); });
        else if (!ce)
            choca = Chocan(asig, q);
        else
            choca = AlgunoDe(e->NCON, e->NCON, [&](int x) {
                return AlgunoDe(o->NCON, o->NCON, [&](int y) { return Chocan(x, y); });
            });
        if (choca) return 1;
    }
    return 0;
}
