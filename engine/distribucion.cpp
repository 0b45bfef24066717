#include "engine/distribucion.h"

#include "engine/claves.h"

#include <algorithm>
#include <vector>

std::int32_t DesplazaNivel[10];
std::int32_t ColumnaLibre[kCeldasCuadro];

namespace {

constexpr int kNiveles = 10; // rows 10 and beyond never move

bool ConexValida(int k)
{
    return k >= 0 && k < kMaxConex && ListaConex;
}

bool ConAsig(const CeldaConexRec *c)
{
    return c && c->Asig != IdVacio;
}

// The ordinary connection of the cell's subject entry; IdVacio none.
int NConDe(const CeldaConexRec *c)
{
    if (!ConAsig(c)) return IdVacio;
    const AsigRec *e = RegAsig(c->Asig);
    return e ? e->NCON : IdVacio;
}

// The highest column that holds a subject entry in a level row (0 none).
int UltimaUsada(int k)
{
    const ConexRec &cx = ListaConex[k];
    int ultima = 0;
    for (int c = 0; c < std::min(cx.Columnas, kCeldasCuadro); ++c)
        for (int r = 0; r < cx.Filas; ++r)
            if (ConAsig(RegCeldaConex(k, r, c))) ultima = c;
    return ultima;
}

bool Libre(int c)
{
    return c >= 0 && c < kCeldasCuadro && ColumnaLibre[c] != 0;
}

// One shift of row r over the free columns below w: each takes the content
// of the next free one, the last the former content of the first.
void DesplazaFila(int k, int r, int w)
{
    CeldaConexRec *primera = nullptr;
    CeldaConexRec guardada{};
    CeldaConexRec *anterior = nullptr;
    for (int c = 0; c < w; ++c) {
        if (!Libre(c)) continue;
        CeldaConexRec *celda = RegCeldaConex(k, r, c);
        if (!celda) continue;
        if (!primera) {
            primera = celda;
            guardada = *celda;
        } else {
            *anterior = *celda;
        }
        anterior = celda;
    }
    if (anterior) *anterior = guardada;
}

// The contiguity of multi-part sessions of the rows to move, over the
// columns in which row L holds an entry.
bool Contigua(int k, int L, int w, const std::vector<int> &filas)
{
    for (int c = 0; c + 1 < w; ++c) {
        if (!ConAsig(RegCeldaConex(k, L, c))) continue;
        for (int r : filas) {
            const CeldaConexRec *x = RegCeldaConex(k, r, c), *y = RegCeldaConex(k, r, c + 1);
            if (!ConAsig(x) || !ConAsig(y)) continue;
            if (x->NPartes == 1 && y->NPartes == 1) continue;
            if (x->Parte > 0 && c == 0) return false;
            if (y->Parte < y->NPartes - 1 && c == w - 2) return false;
            if (x->GrupoPartes == IdVacio) continue;
            if (x->GrupoPartes == y->GrupoPartes) {
                if (x->Parte != y->Parte - 1) return false;
            } else if (x->Parte != x->NPartes - 1) {
                return false;
            }
            if (x->Inicio >= 0) return false;
        }
    }
    return true;
}

bool SinChoques(int k, int w, const std::vector<int> &filas)
{
    for (int r : filas)
        for (int c = 0; c < w; ++c) {
            const CeldaConexRec *celda = RegCeldaConex(k, r, c);
            if (ConAsig(celda) && ChoqueConexion(k, celda->Asig, c) == 1) return false;
        }
    return true;
}

struct Serie
{
    int k = 0, filas = 0, W = 0, a = 0;
    int x[kNiveles] = {};
    bool fin = false;

    void Nivel(int i)
    {
        for (x[i] = DesplazaNivel[i]; x[i] < W; ++x[i]) {
            if (filas > i + 1 && i + 1 < kNiveles) {
                Nivel(i + 1);
                if (fin) return;
            }
            a = RotaNivel(k, i);
            x[i] += a;
            if (i + 1 < kNiveles && x[i + 1] == W)
                for (int j = i + 1; j < kNiveles; ++j)
                    x[j] = 0;
            if (a > 0 && a < W) {
                fin = true;
                return;
            }
        }
    }
};

} // namespace

int RotaNivel(int k, int L)
{
    if (!ConexValida(k) || L < 0 || L >= ListaConex[k].Filas) return 0;
    const int filas = ListaConex[k].Filas;
    const int w = UltimaUsada(k) + 1;

    // Rows that share an ordinary connection with row L in a free column
    // move with it; a row above L that does carries L itself.
    std::vector<int> mover;
    for (int r = 0; r < filas; ++r) {
        bool ligada = false;
        for (int c = 0; c < w && !ligada; ++c) {
            if (!Libre(c)) continue;
            const int nl = NConDe(RegCeldaConex(k, L, c));
            ligada = nl != IdVacio && nl == NConDe(RegCeldaConex(k, r, c));
        }
        if (!ligada) continue;
        if (r < L) return w;
        mover.push_back(r);
    }
    if (mover.empty()) mover.push_back(L);

    for (int desplazamientos = 1;; ++desplazamientos) {
        for (int r : mover)
            DesplazaFila(k, r, w);
        if (desplazamientos == w) return w;
        if (Contigua(k, L, w, mover) && SinChoques(k, w, mover)) return desplazamientos;
    }
}

int OtraCombinacion(int k)
{
    if (!ConexValida(k) || ListaConex[k].Tipo == 0) return 0;
    const ConexRec &cx = ListaConex[k];
    const int ultima = UltimaUsada(k);

    std::fill(std::begin(ColumnaLibre), std::end(ColumnaLibre), 1);
    int W = 0;
    for (int c = 0; c <= ultima && c < kCeldasCuadro; ++c) {
        bool fija = false;
        for (int r = 0; r < cx.Filas && !fija; ++r) {
            const CeldaConexRec *celda = RegCeldaConex(k, r, c);
            fija = celda && celda->Inicio >= 0;
        }
        if (fija)
            ColumnaLibre[c] = 0;
        else
            ++W;
    }

    Serie s;
    s.k = k;
    s.filas = cx.Filas;
    s.W = W;
    std::copy(std::begin(DesplazaNivel), std::end(DesplazaNivel), std::begin(s.x));
    if (cx.Filas >= 2) s.Nivel(1);

    // Blocks: a column whose session goes on into the next one shares its
    // block with it.
    int b = 1;
    for (int c = 0; c < cx.Columnas; ++c) {
        if (CeldaConexRec *bloque = RegCeldaConex(k, cx.Filas, c)) bloque->Duracion = std::uint8_t(b);
        bool sigue = false;
        for (int r = 0; r < cx.Filas && !sigue; ++r) {
            const CeldaConexRec *celda = RegCeldaConex(k, r, c);
            sigue = ConAsig(celda) && celda->Parte < celda->NPartes - 1;
        }
        if (!sigue) ++b;
    }

    for (int i = 1; i < kNiveles; ++i)
        DesplazaNivel[i] = s.x[i];
    return s.a != 0 ? 1 : 0;
}

int ColumnasUsadasConex(int k)
{
    if (k < 0 || k >= kMaxConex || !ListaConex) return 0;
    const ConexRec &cx = ListaConex[k];
    for (int c = std::min(cx.Columnas, kCeldasCuadro) - 1; c >= 0; --c)
        for (int r = 0; r < cx.Filas; ++r)
            if (const CeldaConexRec *x = RegCeldaConex(k, r, c); x && RegAsig(x->Asig)) return c + 1;
    return 0;
}
