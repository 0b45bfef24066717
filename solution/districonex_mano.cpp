// Rearranging a flexible connection by hand in the connection panel: a
// block of the level row in front (or of an inner ordinary connection, in
// every level row) dragged to other columns, and "Otra combinación por
// nivel", which steps through the exchanges of two columns of the level row,
// skipping the arrangements it has shown. Both keep a column's sessions
// apart: a cell goes only where no session of the connection is placed and
// no other level has an entry of its teacher or room.

#include "solution/districonex.h"

#include "engine/claves.h"
#include "engine/distribucion.h"
#include "ui/rejilladibujo.h"

#include <algorithm>
#include <QMouseEvent>

namespace {

constexpr std::size_t kMaxHistoria = 1000;

bool ConexValida(int k)
{
    return k >= 1 && k < kMaxConex && ListaConex;
}

bool ConEntrada(const CeldaConexRec *c)
{
    return c && c->Asig != IdVacio && RegAsig(c->Asig);
}

// Whether two entries share a teacher or a room.
bool Chocan(const AsigRec &a, const AsigRec &b)
{
    return (a.IdProf != IdVacio && a.IdProf == b.IdProf) || (a.IdAula != IdVacio && a.IdAula == b.IdAula);
}

} // namespace

// ---------------------------------------------------------------- admission

int TFormDistriConex::ColumnaAdmite(int asig, int columna) const
{
    const AsigRec *a = RegAsig(asig);
    if (!a) return 0;
    for (int f = 0; f < FilasConex; ++f) {
        const CeldaConexRec *c = Celda(f, columna);
        if (!c) return 0;
        if (c->Inicio >= 0) return 0;
        if (f == FilaNivel || !ConEntrada(c)) continue;
        const AsigRec &otra = *RegAsig(c->Asig);
        // Entries of one ordinary connection stand in one column by design.
        if (a->NCON != IdVacio && a->NCON == otra.NCON) continue;
        if (Chocan(*a, otra)) return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- the drag

void TFormDistriConex::DGConexMouseDown(QMouseEvent *e)
{
    if (!ConexValida(ConexCargada) || e->button() != Qt::LeftButton) return;
    ColumnasUsadas = std::max(1, ColumnasUsadasConex(ConexCargada));
    const QPoint celda = DGConex->CeldaEn(e->position().toPoint());
    FilaNivel = FilaDeRejilla(celda.y());
    ColumnaArrastre = -1;
    if (!Flexible()) return;
    DGConex->viewport()->setCursor(Qt::DragMoveCursor);
    int c = celda.x() - 1;
    if (celda.x() < 0 || c < 0 || c >= ColumnasUsadas) return;
    const CeldaConexRec *x = Celda(FilaNivel, c);
    if (!ConEntrada(x) || x->Inicio >= 0) return;
    const int g = x->NCon;
    int ancho = 1;
    if (g == IdVacio) {
        // The session from its first column.
        c -= std::max<int>(x->Parte, 0);
        ancho = std::max<int>(x->NPartes, 1);
    } else {
        // The inner connection's cells in every level row, whole sessions.
        const auto alguna = [&](int col, auto condicion) {
            for (int f = 0; f < FilasConex; ++f)
                if (const CeldaConexRec *y = Celda(f, col); ConEntrada(y) && y->NCon == g && condicion(*y))
                    return true;
            return false;
        };
        while (c > 0 && alguna(c, [](const CeldaConexRec &y) { return y.Parte > 0; }))
            --c;
        int fin = c;
        while (fin + 1 < ColumnasUsadas &&
               alguna(fin, [](const CeldaConexRec &y) { return y.Parte < y.NPartes - 1; }))
            ++fin;
        ancho = fin - c + 1;
        for (int col = c; col <= fin; ++col)
            if (alguna(col, [](const CeldaConexRec &y) { return y.Inicio >= 0; })) return;
    }
    if (c < 0) return;
    ColumnaArrastre = c;
    AnchoArrastre = ancho;
    ConexArrastre = g;
}

void TFormDistriConex::DGConexMouseUp(QMouseEvent *e)
{
    DGConex->viewport()->unsetCursor();
    DGConexClick();
    if (!ConexValida(ConexCargada)) return;
    MuestraDiaHora();
    const int k = ConexCargada;
    const ConexRec &cx = ListaConex[k];
    const int origen = ColumnaArrastre;
    ColumnaArrastre = -1;
    if (Flexible() && origen >= 0 && ConEntrada(Celda(FilaNivel, origen)) && e->button() == Qt::LeftButton) {
        const QPoint celda = DGConex->CeldaEn(e->position().toPoint());
        int t = celda.x() < 0 ? -1 : celda.x() - 1;
        // Past the last used column the block goes right after it.
        if (t >= ColumnasUsadas) t = ColumnasUsadas;
        if (t >= 0 && t != origen && t + AnchoArrastre <= cx.Columnas) {
            // The level rows kept, to be put back when the move is refused.
            std::vector<CeldaConexRec> antes;
            for (int f = 0; f < FilasConex; ++f)
                for (int c = 0; c < cx.Columnas; ++c)
                    if (const CeldaConexRec *x = Celda(f, c)) antes.push_back(*x);
            struct Movida
            {
                int fila, desde;
                CeldaConexRec celda;
            };
            std::vector<Movida> movidas;
            for (int j = 0; j < AnchoArrastre; ++j)
                for (int f = 0; f < FilasConex; ++f) {
                    CeldaConexRec *x = Celda(f, origen + j);
                    const bool toma =
                        ConexArrastre == IdVacio ? f == FilaNivel : ConEntrada(x) && x->NCon == ConexArrastre;
                    if (!x || !toma) continue;
                    movidas.push_back({f, origen + j, *x});
                    IniciaCeldaConex(*x);
                }
            bool admitida = true;
            for (const Movida &m : movidas) {
                CeldaConexRec *destino = Celda(m.fila, t + (m.desde - origen));
                if (!destino || ConEntrada(destino) || destino->Inicio >= 0)
                    admitida = false;
                else
                    *destino = m.celda;
            }
            // Each cell moved against what the other level rows hold there.
            for (const Movida &m : movidas) {
                if (!admitida || !ConEntrada(&m.celda)) continue;
                const int columna = t + (m.desde - origen);
                const AsigRec &a = *RegAsig(m.celda.Asig);
                for (int f = 0; f < FilasConex && admitida; ++f) {
                    const CeldaConexRec *y = Celda(f, columna);
                    if (f == m.fila || !y) continue;
                    if (y->Inicio >= 0)
                        admitida = false;
                    else if (ConEntrada(y) && !(a.NCON != IdVacio && a.NCON == RegAsig(y->Asig)->NCON) &&
                             Chocan(a, *RegAsig(y->Asig)))
                        admitida = false;
                }
            }
            if (admitida) {
                MatrizCambiada();
            } else {
                auto guardada = antes.begin();
                for (int f = 0; f < FilasConex; ++f)
                    for (int c = 0; c < cx.Columnas; ++c)
                        if (CeldaConexRec *x = Celda(f, c)) *x = *guardada++;
            }
        }
    }
    NumeraBloquesConex(k);
    Dimensiona();
    DistribPreparada = 0;
}

// ---------------------------------------------------------------- exchanges

std::vector<std::int32_t> TFormDistriConex::Disposicion() const
{
    std::vector<std::int32_t> r(std::size_t(std::max(ColumnasUsadas, 0)), IdVacio);
    for (int c = 0; c < ColumnasUsadas; ++c)
        if (const CeldaConexRec *x = Celda(FilaNivel, c); ConEntrada(x)) r[std::size_t(c)] = x->Asig;
    return r;
}

void TFormDistriConex::ReiniciaHistoria()
{
    HistoriaNivel.clear();
    HistoriaNivel.push_back(Disposicion());
    NHistoriaNivel = 1;
}

int TFormDistriConex::DistribucionVista() const
{
    const std::vector<std::int32_t> actual = Disposicion();
    return std::find(HistoriaNivel.begin(), HistoriaNivel.end(), actual) != HistoriaNivel.end() ? 1 : 0;
}

int TFormDistriConex::ParPermutable() const
{
    if (FilaNivel < 0 || FilaNivel >= int(Niveles.size())) return 0;
    const EstadoNivel &n = Niveles[std::size_t(FilaNivel)];
    const CeldaConexRec *x[2] = {Celda(FilaNivel, n.Par[0]), Celda(FilaNivel, n.Par[1])};
    int llenas = 0;
    for (const CeldaConexRec *c : x) {
        if (!ConEntrada(c)) continue;
        ++llenas;
        if (c->Inicio >= 0 || c->Parte > 0 || RegAsig(c->Asig)->NCON != IdVacio) return 0;
    }
    if (llenas == 0) return 0;
    if (llenas == 1) return 1;
    const AsigRec &a = *RegAsig(x[0]->Asig), &b = *RegAsig(x[1]->Asig);
    return a.IdNomAsg != b.IdNomAsg || a.IdGrup != b.IdGrup || a.IdProf != b.IdProf || a.IdAula != b.IdAula
               ? 1
               : 0;
}

bool TFormDistriConex::AvanzaPar()
{
    EstadoNivel &n = Niveles[std::size_t(FilaNivel)];
    n.ContOrden = 1;
    do {
        // The next pair in co-lexicographic order: (0,1), (0,2), (1,2), (0,3) ...
        if (n.Par[0] + 1 < n.Par[1]) {
            ++n.Par[0];
        } else {
            n.Par[0] = 0;
            ++n.Par[1];
        }
        if (++n.ContPar >= NumPares) return false;
    } while (!ParPermutable());
    n.Orden[0] = 0;
    n.Orden[1] = 1;
    return true;
}

bool TFormDistriConex::OtraPermutacion()
{
    const int k = ConexCargada;
    EstadoNivel &n = Niveles[std::size_t(FilaNivel)];
    for (;;) {
        if (n.ContOrden >= NumOrdenes && !AvanzaPar()) return false;
        n.Orden[0] = n.ContOrden % 2;
        n.Orden[1] = 1 - n.Orden[0];
        ++n.ContOrden;
        if (!ParPermutable()) continue;
        const int a = n.Par[0], b = n.Par[1];
        int L = 1;
        for (int col : {a, b})
            if (const CeldaConexRec *c = Celda(FilaNivel, col); ConEntrada(c))
                L = std::max<int>(L, c->NPartes);
        // The two blocks of L columns must not overlap, must hold whole
        // sessions of the row that may move, and each cell must be
        // admitted where it goes.
        bool valido = b - a >= L && b + L <= ColumnasUsadas;
        for (int col : {a, b}) {
            const int u = col == a ? b : a;
            for (int j = 0; j < L && valido; ++j) {
                const CeldaConexRec *c = Celda(FilaNivel, col + j);
                if (!ConEntrada(c)) continue;
                const int inicio = col + j - c->Parte;
                if (inicio < col || inicio + c->NPartes > col + L || c->Inicio >= 0 ||
                    RegAsig(c->Asig)->NCON != IdVacio || !ColumnaAdmite(c->Asig, u + j))
                    valido = false;
            }
        }
        if (!valido) {
            ++n.ContOrden;
            continue;
        }
        std::vector<CeldaConexRec> fila;
        for (int c = 0; c < ColumnasUsadas; ++c)
            fila.push_back(*Celda(FilaNivel, c));
        for (int j = 0; j < L; ++j) {
            *Celda(FilaNivel, a + j) = fila[std::size_t(b + j)];
            *Celda(FilaNivel, b + j) = fila[std::size_t(a + j)];
        }
        NumeraBloquesConex(k);
        MatrizCambiada();
        if (DistribucionVista()) {
            // Shown already: the search goes on from here.
            ++n.ContOrden;
            DGConex->viewport()->update();
            continue;
        }
        const std::size_t lugar = std::size_t(NHistoriaNivel) % kMaxHistoria;
        if (lugar < HistoriaNivel.size())
            HistoriaNivel[lugar] = Disposicion();
        else
            HistoriaNivel.push_back(Disposicion());
        NHistoriaNivel = int((lugar + 1) % kMaxHistoria);
        DGConex->viewport()->update();
        return true;
    }
}

void TFormDistriConex::BOtra2Click()
{
    if (!Flexible()) return;
    if (!DistribPreparada) CargaConexion(ConexCargada);
    if (FilasConex <= 0 || Niveles.empty()) return;
    FilaNivel = FilaDeRejilla(DGConex->Fila());
    EstadoNivel &n = Niveles[std::size_t(FilaNivel)];
    if (n.ContPar >= NumPares) {
        // The row ran through its pairs: it starts again, its history too.
        n = EstadoNivel{};
        ReiniciaHistoria();
    }
    if (NumPares <= 0) {
        n.ContPar = NumPares;
        return;
    }
    if (++n.ContOrden >= NumOrdenes && !AvanzaPar()) return;
    OtraPermutacion();
    DGConex->viewport()->update();
}
