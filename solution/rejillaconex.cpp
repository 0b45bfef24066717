/*
 * Draws the small grid showing either a session's subject entry or the connection matrix the
 * session belongs to. The panel version has larger cells with two letters and placed marks; the
 * editor version has small plain colour cells. CargaPanel or CargaEditor must run first, because
 * they set Sesion and ConexMostrada and size the grid. Without a connection the grid has one
 * column per unit of the entry's hours. With one, it has the matrix's columns and a mark row above
 * the matrix rows. paintEvent paints through DibujaCelda, then repaints the cells whose part
 * continues rightwards, widened over the grid line.
 */
#include "solution/rejillaconex.h"

#include "core/horas.h"
#include "core/modelo.h"
#include "engine/cuadros.h"
#include "engine/distribucion.h"
#include "engine/sesiones.h"
#include "solution/celdaconex.h"
#include "solution/reasigna.h"

#include <algorithm>
#include <QPainter>
#include <QPaintEvent>

namespace {

// Mark value for a column beyond the matrix or without a mark cell; it leaves the default grey.
constexpr int kMarcaNinguna = 255;

// The colours and the two-letter text of a subject entry's name; false when
// the entry has no subject name.
bool ColoresEntrada(std::int32_t asig, QColor &fondo, QColor &texto, QString &letras)
{
    // Colours go through locals so a failed lookup leaves the caller's colours untouched, though
    // letras may already have changed.
    QColor f = Qt::white, t = Qt::black;
    if (!ColoresNombreEntrada(asig, f, t, letras)) return false;
    fondo = f;
    texto = t;
    letras = letras.left(2);
    return true;
}

const ConexRec *Conexion(std::int32_t k)
{
    // Only indices 1 to kMaxConex-1 name a connection; any other value gives null.
    return k >= 1 && k < kMaxConex ? &ListaConex[k] : nullptr;
}

// A cell of the shown connection's matrix that holds a subject entry.
const CeldaConexRec *CeldaConEntrada(int c, int fila)
{
    // fila counts matrix rows from 0, so callers pass the grid row minus the mark row.
    const CeldaConexRec *x = RegCeldaConex(ConexMostrada, fila, c);
    return x && x->Asig >= 0 && x->Asig < MaxAsig ? x : nullptr;
}

} // namespace

RejillaConex::RejillaConex(bool editor, QWidget *padre) : RejillaDibujo(padre), editor_(editor)
{
    // The editor's cells are smaller (9 against 14). Dimensiona applies this size to every row and
    // column.
    celda_ = editor ? 9 : 14;
    PonFijas(0, 0);
    PonAnchoLinea(2);
    PonTamanosDefecto(celda_, celda_);
    PonDimensiones(10, 10);
    PonDibujoPorDefecto(false);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(7);
    setFont(f);
}

bool RejillaConex::ConConexion()
{
    return ConexMostrada != IdVacio && ConexMostrada >= 1;
}

void RejillaConex::Dimensiona(int columnas, int filas)
{
    // At least one row is kept even when there are no columns.
    PonDimensiones(std::max(columnas, 0), std::max(filas, 1));
    for (int f = 0; f < NumFilas(); ++f)
        PonAltoFila(f, celda_);
    for (int c = 0; c < NumColumnas(); ++c)
        PonAnchoColumna(c, celda_);
    // A connection's mark row is a strip.
    if (ConConexion()) PonAltoFila(0, 3);
    viewport()->update();
}

bool RejillaConex::CargaPanel(int s)
{
    // Sesion is set even when s is no session, so drawing then fills blank white cells.
    Sesion = s;
    const SesionRec *S = SesionEnUso(s);
    if (!S) return false;
    // The grid reads the starts and indices of the connection's sessions
    // from the matrix: they are written there afresh.
    for (std::int32_t k : {std::int32_t(S->NConFlex), std::int32_t(S->NCon)}) {
        if (!Conexion(k)) continue;
        for (int i = 0; i <= UltimaSesion; ++i) {
            const SesionRec &m = Pila[i];
            // In the flexible pass members are matched on NConFlex, in the fixed pass on NCon.
            if ((k == S->NConFlex ? m.NConFlex : m.NCon) != k) continue;
            if (CeldaConexRec *c = RegCeldaConex(k, FilaMatriz(i), ColMatriz(i));
                c && FilaMatriz(i) < ListaConex[k].Filas) {
                c->Inicio = m.Inicio;
                c->Sesion = i;
            }
        }
    }
    // A flexible connection is shown in preference to a fixed one.
    ConexMostrada = S->NConFlex != IdVacio ? S->NConFlex : S->NCon != IdVacio ? S->NCon : IdVacio;
    if (!ConConexion()) {
        const AsigRec *a = RegAsig(S->Asig);
        // One column per scheduling unit of the subject's hours; for example, 6 half-hours with
        // UnidadHora 2 give 3 columns.
        const int unidades = a ? CuentaMediasHoras(a->NHORAS) / UnidadHora() : 0;
        Dimensiona(unidades, 1);
        return true;
    }
    const int columnas = ColumnasUsadasConex(ConexMostrada);
    // A connection with no used column fails the load and the grid keeps its previous size.
    if (columnas == 0) return false;
    // The extra top row holds the marks, drawn as a 3-high strip.
    Dimensiona(columnas, ListaConex[ConexMostrada].Filas + 1);
    return true;
}

void RejillaConex::CargaEditor(int s, std::int32_t conexion)
{
    Sesion = s;
    const SesionRec *S = SesionEnUso(s);
    // Every field of the flexible connection's sessions is copied into the matrix, not only the
    // start and index as in the panel.
    if (S && Conexion(S->NConFlex)) {
        const int k = S->NConFlex;
        for (int i = 0; i <= UltimaSesion; ++i) {
            const SesionRec &m = Pila[i];
            if (m.NConFlex != k) continue;
            CeldaConexRec *c = RegCeldaConex(k, FilaMatriz(i), ColMatriz(i));
            if (!c || FilaMatriz(i) >= ListaConex[k].Filas) continue;
            c->Asig = m.Asig;
            c->Duracion = std::uint8_t(m.Duracion);
            c->Parte = m.Parte;
            c->NPartes = m.NPartes;
            c->Desplaz = m.Desplaz;
            c->GrupoPartes = m.GrupoPartes;
            c->Inicio = m.Inicio;
            c->Sesion = i;
        }
    }
    // The connection shown is the caller's, not necessarily the session's own.
    ConexMostrada = conexion;
    if (!ConConexion()) {
        const AsigRec *a = S ? RegAsig(S->Asig) : nullptr;
        const int unidades = a ? CuentaMediasHoras(a->NHORAS) / UnidadHora() : 0;
        Dimensiona(unidades, 1);
        return;
    }
    const int filas = Conexion(ConexMostrada) ? ListaConex[ConexMostrada].Filas : 0;
    // Unlike the panel, an empty connection still gets one column.
    Dimensiona(std::max(ColumnasUsadasConex(ConexMostrada), 1), filas + 1);
}

// Column c of an entry without a connection is its c-th session in stack order, or -1 past the
// end.
int RejillaConex::SesionDeColumna(int c) const
{
    const SesionRec *S = SesionEnUso(Sesion);
    if (!S || c < 0) return -1;
    const std::vector<int> v = SesionesDeEntrada(S->Asig);
    return c < int(v.size()) ? v[std::size_t(c)] : -1;
}

int RejillaConex::SesionDeCelda(int c, int fila) const
{
    // Row 0 is the mark row and holds no session.
    if (fila < 1 || c < 0 || c >= NumColumnas() || fila >= NumFilas()) return -1;
    const CeldaConexRec *x = CeldaConEntrada(c, fila - 1);
    if (!x || !RegAsig(x->Asig)) return -1;
    QColor f, t;
    QString l;
    // Only an entry with a subject name counts, matching what DibujaCelda paints.
    if (!ColoresEntrada(x->Asig, f, t, l)) return -1;
    return x->Sesion;
}

bool RejillaConex::DibujaCelda(Lienzo &l, int c, int fila, const QRect &r)
{
    QColor fondo = Qt::white, texto = Qt::black;
    QString letras;
    bool une = false, colocada = false;
    const SesionRec *S = SesionEnUso(Sesion);
    if (!S || S->Asig == IdVacio) {
        l.brocha = {Qt::white, 0};
        l.Rellena(r);
        return false;
    }
    if (!ConConexion()) {
        // columnas_ is refreshed in paintEvent before each paint.
        const int s = c < int(columnas_.size()) ? columnas_[std::size_t(c)] : -1;
        ColoresEntrada(S->Asig, fondo, texto, letras);
        if (const SesionRec *x = SesionEnUso(s)) {
            // A part that is not the last joins the next column; for example, part 0 of 2 joins,
            // part 1 does not.
            une = x->Parte < x->NPartes - 1;
            colocada = x->Inicio >= 0;
        }
    } else if (fila == 0) {
        fondo = QColor(128, 128, 128);
        const ConexRec &k = ListaConex[ConexMostrada];
        // Marks lie in the row after the last matrix row and are read from Duracion.
        const auto marca = [&](int col) {
            const CeldaConexRec *b = col < k.Columnas ? RegCeldaConex(ConexMostrada, k.Filas, col) : nullptr;
            return b ? int(b->Duracion) : kMarcaNinguna;
        };
        const int m = marca(c);
        if (m != kMarcaNinguna) {
            // Odd marks are white and even ones black, so neighbouring marks alternate: 3 is
            // white, 4 is black.
            fondo = m % 2 ? QColor(Qt::white) : QColor(Qt::black);
            // Adjacent columns with the same mark are joined over the line between them.
            une = c + 1 < NumColumnas() && marca(c + 1) == m;
        }
    } else if (const CeldaConexRec *x = CeldaConEntrada(c, fila - 1);
               x && fila < NumFilas() && c < NumColumnas() && ColoresEntrada(x->Asig, fondo, texto, letras)) {
        une = x->Parte < x->NPartes - 1;
        colocada = x->Inicio >= 0;
    }
    l.brocha = {fondo, 0};
    // The editor shows colour only, without letters or the placed mark.
    if (editor_) {
        l.Rellena(r);
        return une;
    }
    l.colorFuente = texto;
    l.fuente = font();
    l.TextoEnRect(r, r.left() + 1, r.top() + 3, letras);
    if (colocada) PintaMarcaColocada(l, r);
    return une;
}

void RejillaConex::PintaCelda(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda)
{
    // Joined cells are queued with their rectangle widened by the grid line, to be painted again
    // on top.
    if (DibujaCelda(l, columna, fila, r))
        uniones_.push_back({columna, fila, r.adjusted(0, 0, AnchoLinea(), 0)});
}

void RejillaConex::paintEvent(QPaintEvent *e)
{
    QPainter p(viewport());
    p.setFont(font());
    LienzoQt l(p);
    const SesionRec *S = SesionEnUso(Sesion);
    columnas_ = S && !ConConexion() ? SesionesDeEntrada(S->Asig) : std::vector<int>{};
    uniones_.clear();
    Pinta(l, e->rect());
    // The parts of one session joined over the grid line between them.
    for (const Union &u : uniones_)
        DibujaCelda(l, u.c, u.fila, u.r);
    uniones_.clear();
}
