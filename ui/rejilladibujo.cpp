/*
 * Draws a scrollable grid of cells whose sizes, frozen leading columns and rows, and current cell
 * it keeps itself. It paints through a Lienzo, and the cells' content comes from the OnDrawCell
 * hook or from a subclass's PintaCelda. Scrolling moves by whole cells: izquierda_ and arriba_
 * hold the first free column and row in sight, and each scroll bar's value is how far that is past
 * the frozen count. Keys and clicks move the current cell through MueveA, which OnSelectCell may
 * refuse and which ends in the CeldaMovida hook. A cell chosen during a mouse handler only comes
 * into sight after a timer of the double-click interval, so nothing scrolls under the pointer.
 * TablaVirtual fills the cells with text from callbacks, with one frozen header row and column.
 */
#include "ui/rejilladibujo.h"

#include <algorithm>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int kAgarre = 3; // pixels either side of a heading line that size it

// While the grid handles a mouse event.
struct EnRaton
{
    // Raises raton_ for the whole scope of a mouse handler, including early returns, so that
    // MuestraActual defers bringing the cell into sight while it is above zero.
    explicit EnRaton(int &n) : n_(n) { ++n_; }
    ~EnRaton() { --n_; }
    int &n_;
};

// Where cell k of a line of cells of sizes `tamanos` starts, `fijas` of
// them frozen and `primera` the first free one in sight; -1 when it is
// scrolled out before the frozen ones' end.
int Inicio(const std::vector<int> &tamanos, int linea, int fijas, int primera, int k)
{
    // Sums each earlier cell's size plus one line. Example: sizes {30,40,50,60}, linea 1, fijas 1,
    // primera 2: k=0 gives 0, k=1 gives -1 (scrolled out), k=2 gives 31, k=3 gives 31+51=82.
    int a = 0;
    if (k < fijas) {
        for (int j = 0; j < k; ++j)
            a += tamanos[static_cast<size_t>(j)] + linea;
        return a;
    }
    if (k < primera) return -1;
    // Free cells start where the frozen ones end. The bound on the size keeps a frozen count
    // larger than the line from reading past it.
    for (int j = 0; j < fijas && j < static_cast<int>(tamanos.size()); ++j)
        a += tamanos[static_cast<size_t>(j)] + linea;
    for (int j = primera; j < k; ++j)
        a += tamanos[static_cast<size_t>(j)] + linea;
    return a;
}
} // namespace

RejillaDibujo::RejillaDibujo(QWidget *padre) : QAbstractScrollArea(padre)
{
    colorFijo_ = palette().color(QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Starts as a 5 by 5 grid of default sizes.
    PonDimensiones(5, 5);
    // One shot, restarted as needed, for bringing the current cell into sight after the mouse
    // (AVistaTrasRaton).
    relojVista_.setSingleShot(true);
    connect(&relojVista_, &QTimer::timeout, this, &RejillaDibujo::AVistaTrasRaton);
    // The user's own scrolling wins over a cell waiting to come into sight.
    for (QScrollBar *b : {horizontalScrollBar(), verticalScrollBar()})
        connect(b, &QAbstractSlider::actionTriggered, this, [this] { aVista_ = false; });
}

// ---------------------------------------------------------------- sizes

void RejillaDibujo::PonDimensiones(int columnas, int filas)
{
    // Resizing keeps the sizes already set and gives new cells the default size. Negative counts
    // become zero.
    anchos_.resize(static_cast<size_t>(std::max(0, columnas)), anchoDefecto_);
    altos_.resize(static_cast<size_t>(std::max(0, filas)), altoDefecto_);
    // Keeps the current cell in the free area and within the grid. The std::min keeps the lower
    // bound at or below the upper one, so std::clamp gets a valid range even with more frozen
    // columns than columns, or with none.
    col_ = std::clamp(col_, std::min(fijasC_, std::max(0, columnas - 1)), std::max(0, columnas - 1));
    fila_ = std::clamp(fila_, std::min(fijasF_, std::max(0, filas - 1)), std::max(0, filas - 1));
    // Keeps the scroll position between the frozen count and the last useful first column. The
    // std::max guards the case where MaxIzquierda is below the frozen count.
    izquierda_ = std::clamp(izquierda_, fijasC_, std::max(fijasC_, MaxIzquierda()));
    arriba_ = std::clamp(arriba_, fijasF_, std::max(fijasF_, MaxArriba()));
    Barras();
    viewport()->update();
}

// Overwrites every existing width and height as well as setting the size for cells added later.
void RejillaDibujo::PonTamanosDefecto(int ancho, int alto)
{
    anchoDefecto_ = ancho;
    altoDefecto_ = alto;
    std::fill(anchos_.begin(), anchos_.end(), ancho);
    std::fill(altos_.begin(), altos_.end(), alto);
    Barras();
    viewport()->update();
}

void RejillaDibujo::PonAnchoColumna(int c, int ancho)
{
    if (c < 0 || c >= NumColumnas()) return;
    // A negative width (a border dragged left past its column's start) becomes zero, which hides
    // the column.
    anchos_[static_cast<size_t>(c)] = std::max(0, ancho);
    Barras();
    viewport()->update();
}

int RejillaDibujo::AnchoColumna(int c) const
{
    // Out-of-range columns read as 0 wide, which BordeFila relies on when no column is frozen.
    return c >= 0 && c < NumColumnas() ? anchos_[static_cast<size_t>(c)] : 0;
}

void RejillaDibujo::PonAltoFila(int f, int alto)
{
    if (f < 0 || f >= NumFilas()) return;
    altos_[static_cast<size_t>(f)] = std::max(0, alto);
    Barras();
    viewport()->update();
}

int RejillaDibujo::AltoFila(int f) const
{
    return f >= 0 && f < NumFilas() ? altos_[static_cast<size_t>(f)] : 0;
}

void RejillaDibujo::PonFijas(int columnas, int filas)
{
    fijasC_ = std::max(0, columnas);
    fijasF_ = std::max(0, filas);
    // Only raises the scroll positions and the current cell so they stay out of the frozen part.
    // It never lowers them, and Barras then clamps the scroll positions to the new limits.
    izquierda_ = std::max(izquierda_, fijasC_);
    arriba_ = std::max(arriba_, fijasF_);
    col_ = std::max(col_, fijasC_);
    fila_ = std::max(fila_, fijasF_);
    Barras();
    viewport()->update();
}

void RejillaDibujo::PonAnchoLinea(int ancho)
{
    // linea_ is the gap in pixels drawn after every cell. Every position sum adds it once per
    // cell.
    linea_ = std::max(0, ancho);
    Barras();
    viewport()->update();
}

void RejillaDibujo::PonColores(const QColor &color, const QColor &colorFijo)
{
    color_ = color;
    colorFijo_ = colorFijo;
    viewport()->update();
}

void RejillaDibujo::PonRedimensionable(bool columnas, bool filas)
{
    // Read only by BordeColumna and BordeFila. Turning it off stops new drags, not one in
    // progress.
    redimCol_ = columnas;
    redimFila_ = filas;
}

// ---------------------------------------------------------------- geometry

int RejillaDibujo::X(int c) const
{
    // Gives the column's left pixel in the viewport, or -1 when the column is out of range,
    // scrolled out to the left, or starts past the right edge. Frozen columns always get their
    // position.
    if (c < 0 || c >= NumColumnas()) return -1;
    const int x = Inicio(anchos_, linea_, fijasC_, izquierda_, c);
    return c < fijasC_ || x < viewport()->width() ? x : -1;
}

int RejillaDibujo::Y(int f) const
{
    if (f < 0 || f >= NumFilas()) return -1;
    const int y = Inicio(altos_, linea_, fijasF_, arriba_, f);
    return f < fijasF_ || y < viewport()->height() ? y : -1;
}

QRect RejillaDibujo::AreaVisible() const
{
    return viewport()->rect();
}

QRect RejillaDibujo::RectCelda(int columna, int fila) const
{
    // Clipped to the viewport. Empty when the cell is not in sight, so RepintaCelda skips it.
    return RectCeldaEntera(columna, fila).intersected(AreaVisible());
}

QRect RejillaDibujo::RectCeldaEntera(int columna, int fila) const
{
    const int x = X(columna), y = Y(fila);
    if (x < 0 || y < 0) return {};
    return {x, y, anchos_[static_cast<size_t>(columna)], altos_[static_cast<size_t>(fila)]};
}

QPoint RejillaDibujo::CeldaEn(const QPoint &p) const
{
    // A point on the line after a cell counts as that cell. A point that misses on either axis
    // gives (-1,-1).
    int c = -1, f = -1;
    for (int k = 0; k < NumColumnas() && c < 0; ++k) {
        const int x = X(k);
        if (x >= 0 && p.x() >= x && p.x() < x + anchos_[static_cast<size_t>(k)] + linea_) c = k;
    }
    for (int k = 0; k < NumFilas() && f < 0; ++k) {
        const int y = Y(k);
        if (y >= 0 && p.y() >= y && p.y() < y + altos_[static_cast<size_t>(k)] + linea_) f = k;
    }
    if (c < 0 || f < 0) return {-1, -1};
    return {c, f};
}

int RejillaDibujo::ColumnasVisibles() const
{
    // Counts only the free columns shown whole from the first one in sight, stopping at the first
    // one cut off. This is the horizontal page step.
    int n = 0;
    for (int c = izquierda_; c < NumColumnas(); ++c) {
        const int x = X(c);
        if (x < 0 || x + anchos_[static_cast<size_t>(c)] > viewport()->width()) break;
        ++n;
    }
    return n;
}

int RejillaDibujo::FilasVisibles() const
{
    // The rows shown whole, which is also the step of PageUp and PageDown.
    int n = 0;
    for (int f = arriba_; f < NumFilas(); ++f) {
        const int y = Y(f);
        if (y < 0 || y + altos_[static_cast<size_t>(f)] > viewport()->height()) break;
        ++n;
    }
    return n;
}

// The last first column that still shows the last column whole.
int RejillaDibujo::MaxIzquierda() const
{
    // Walks back from the last column while it still fits. Example: width 200, one frozen column
    // of 50, free columns 1 to 4 of 60 each, linea 0: libre 150 takes column 4 (90 left) and
    // column 3 (30 left), then stops, so the result is 3.
    int fijo = 0;
    for (int k = 0; k < fijasC_ && k < NumColumnas(); ++k)
        fijo += anchos_[static_cast<size_t>(k)] + linea_;
    int libre = viewport()->width() - fijo, c = NumColumnas();
    while (c > fijasC_ && libre >= anchos_[static_cast<size_t>(c - 1)]) {
        libre -= anchos_[static_cast<size_t>(c - 1)] + linea_;
        --c;
    }
    return std::min(std::max(c, fijasC_), std::max(fijasC_, NumColumnas() - 1));
}

int RejillaDibujo::MaxArriba() const
{
    // The same walk as MaxIzquierda, over rows and heights.
    int fijo = 0;
    for (int k = 0; k < fijasF_ && k < NumFilas(); ++k)
        fijo += altos_[static_cast<size_t>(k)] + linea_;
    int libre = viewport()->height() - fijo, f = NumFilas();
    while (f > fijasF_ && libre >= altos_[static_cast<size_t>(f - 1)]) {
        libre -= altos_[static_cast<size_t>(f - 1)] + linea_;
        --f;
    }
    return std::min(std::max(f, fijasF_), std::max(fijasF_, NumFilas() - 1));
}

void RejillaDibujo::Barras()
{
    // The scroll positions are clamped before the bars are set, so the values set match izquierda_
    // and arriba_ when scrollContentsBy reads them back.
    const int maxC = MaxIzquierda(), maxF = MaxArriba();
    izquierda_ = std::clamp(izquierda_, fijasC_, std::max(fijasC_, maxC));
    arriba_ = std::clamp(arriba_, fijasF_, std::max(fijasF_, maxF));
    horizontalScrollBar()->setRange(0, std::max(0, maxC - fijasC_));
    horizontalScrollBar()->setPageStep(std::max(1, ColumnasVisibles()));
    horizontalScrollBar()->setValue(izquierda_ - fijasC_);
    verticalScrollBar()->setRange(0, std::max(0, maxF - fijasF_));
    verticalScrollBar()->setPageStep(std::max(1, FilasVisibles()));
    verticalScrollBar()->setValue(arriba_ - fijasF_);
}

void RejillaDibujo::scrollContentsBy(int, int)
{
    // The pixel deltas are ignored: the scroll bars count whole columns and rows scrolled past the
    // frozen ones.
    izquierda_ = fijasC_ + horizontalScrollBar()->value();
    arriba_ = fijasF_ + verticalScrollBar()->value();
    viewport()->update();
}

void RejillaDibujo::PonPrimeraColumnaVisible(int c)
{
    // Goes through the scroll bar, which clamps the value to its range and, when it changes, calls
    // scrollContentsBy.
    horizontalScrollBar()->setValue(c - fijasC_);
}

void RejillaDibujo::PonPrimeraFilaVisible(int f)
{
    verticalScrollBar()->setValue(f - fijasF_);
}

void RejillaDibujo::resizeEvent(QResizeEvent *e)
{
    // The current cell whole in sight before stays so when the grid
    // narrows: a side panel that a move of the cursor shows beside the grid
    // would otherwise hide the cell the user has just chosen.
    bool entera = false;
    // The first resize has no valid old size, so nothing is kept then.
    if (col_ >= 0 && fila_ >= 0 && col_ < NumColumnas() && fila_ < NumFilas() && e->oldSize().isValid()) {
        // These positions depend only on sizes and scroll positions, not on the viewport, so they
        // can be measured against the old size.
        const int x = Inicio(anchos_, linea_, fijasC_, izquierda_, col_),
                  y = Inicio(altos_, linea_, fijasF_, arriba_, fila_);
        entera = x >= 0 && y >= 0 && x + anchos_[static_cast<size_t>(col_)] <= e->oldSize().width() &&
                 y + altos_[static_cast<size_t>(fila_)] <= e->oldSize().height();
    }
    // The base class resizes first, then Barras fits the ranges to the new size, which may clamp
    // the scroll position.
    QAbstractScrollArea::resizeEvent(e);
    Barras();
    if (!entera) return;
    // After a key at once; after the mouse once no double click can follow,
    // so that nothing moves under the pointer.
    if (teclado_ && raton_ == 0) {
        HazVisible(col_, fila_);
    } else {
        // AVistaTrasRaton reads this flag when the timer fires. A scroll-bar action by the user
        // clears it first.
        aVista_ = true;
        relojVista_.start(QApplication::doubleClickInterval());
    }
}

// Frozen columns and rows are always in sight and are left alone. Otherwise the grid scrolls back
// to the cell, or advances the first column until the cell fits. Example: width 200, frozen 50,
// free columns of 60, c=4 from the first free column: it fits only from column 3 (50+60+60+60=230
// > 200 from column 2, 170 from column 3).
void RejillaDibujo::HazVisible(int c, int f)
{
    if (c >= fijasC_) {
        int izq = izquierda_;
        if (c < izq) izq = c;
        auto cabe = [&](int desde) {
            int x = 0;
            for (int k = 0; k < fijasC_; ++k)
                x += anchos_[static_cast<size_t>(k)] + linea_;
            for (int k = desde; k < c; ++k)
                x += anchos_[static_cast<size_t>(k)] + linea_;
            return x + anchos_[static_cast<size_t>(c)] <= viewport()->width();
        };
        // A column wider than the viewport stops at izq == c, so its start shows.
        while (izq < c && !cabe(izq))
            ++izq;
        PonPrimeraColumnaVisible(izq);
    }
    if (f >= fijasF_) {
        int arr = arriba_;
        if (f < arr) arr = f;
        auto cabe = [&](int desde) {
            int y = 0;
            for (int k = 0; k < fijasF_; ++k)
                y += altos_[static_cast<size_t>(k)] + linea_;
            for (int k = desde; k < f; ++k)
                y += altos_[static_cast<size_t>(k)] + linea_;
            return y + altos_[static_cast<size_t>(f)] <= viewport()->height();
        };
        while (arr < f && !cabe(arr))
            ++arr;
        PonPrimeraFilaVisible(arr);
    }
}

// ---------------------------------------------------------------- the current cell

void RejillaDibujo::PonCelda(int columna, int fila)
{
    // Frozen or out-of-range cells are ignored. Neither OnSelectCell nor CeldaMovida is involved
    // here: that is MueveA's work.
    if (columna < fijasC_ || fila < fijasF_ || columna >= NumColumnas() || fila >= NumFilas()) return;
    if (columna == col_ && fila == fila_) return;
    // The old cell is repainted before the move and the new one after it, so the focus rectangle
    // follows.
    RepintaCelda(col_, fila_);
    col_ = columna;
    fila_ = fila;
    MuestraActual();
    RepintaCelda(col_, fila_);
}

void RejillaDibujo::MuestraActual()
{
    // Inside a mouse handler only the wish is noted. FinRaton starts the timer that acts on it.
    if (raton_ > 0) {
        aVista_ = true;
        return;
    }
    aVista_ = false;
    HazVisible(col_, fila_);
}

// The end of a mouse handler: a cell it made current comes into sight once
// no double click can follow.
void RejillaDibujo::FinRaton()
{
    if (aVista_) relojVista_.start(QApplication::doubleClickInterval());
}

void RejillaDibujo::AVistaTrasRaton()
{
    if (!aVista_) return;
    // A button still down (a drag, a press held, the press of a double
    // click) keeps the grid where the pointer found it.
    if (raton_ > 0 || QGuiApplication::mouseButtons() != Qt::NoButton) {
        relojVista_.start(QApplication::doubleClickInterval());
        return;
    }
    aVista_ = false;
    HazVisible(col_, fila_);
}

bool RejillaDibujo::MueveA(int c, int f)
{
    // Moves past an edge stop at the last cell. Example: PageDown by 10 from row 3 of an 8-row
    // grid lands on row 7.
    c = std::clamp(c, fijasC_, NumColumnas() - 1);
    f = std::clamp(f, fijasF_, NumFilas() - 1);
    if (c < fijasC_ || f < fijasF_ || (c == col_ && f == fila_)) return false;
    // OnSelectCell may refuse the cell; the current cell then stays.
    if (OnSelectCell && !OnSelectCell(c, f)) return false;
    PonCelda(c, f);
    // The hook that follows every accepted move (TablaVirtual raises OnActiveCellChanged from it).
    CeldaMovida();
    return true;
}

// ---------------------------------------------------------------- painting

void RejillaDibujo::RepintaCelda(int columna, int fila)
{
    const QRect r = RectCelda(columna, fila);
    if (!r.isEmpty()) viewport()->update(r);
}

void RejillaDibujo::PintaCelda(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda estado)
{
    // Subclasses replace this. Here the painting is left to OnDrawCell.
    if (OnDrawCell) OnDrawCell(l, columna, fila, r, estado);
}

void RejillaDibujo::Pinta(Lienzo &l, const QRect &zona)
{
    const QRect area = AreaVisible();
    const QColor colorLinea = palette().color(QPalette::Mid);
    std::vector<int> columnas, filas;
    // The cells in sight are collected once and reused by every pass below.
    for (int c = 0; c < NumColumnas(); ++c)
        if (X(c) >= 0) columnas.push_back(c);
    for (int f = 0; f < NumFilas(); ++f)
        if (Y(f) >= 0) filas.push_back(f);
    // Beyond the last cells, the window's colour.
    l.brocha = {palette().color(QPalette::Window), 0};
    int finX = 0, finY = 0;
    for (int c : columnas)
        finX = std::max(finX, X(c) + anchos_[static_cast<size_t>(c)] + linea_);
    for (int f : filas)
        finY = std::max(finY, Y(f) + altos_[static_cast<size_t>(f)] + linea_);
    // finX is the right edge of the last visible column, including its line. The strip below is
    // filled only up to finX, so the corner is not painted twice.
    if (finX < area.width()) l.Rellena(QRect(finX, 0, area.width() - finX, area.height()).intersected(zona));
    if (finY < area.height())
        l.Rellena(QRect(0, finY, std::min(finX, area.width()), area.height() - finY).intersected(zona));

    for (int f : filas)
        for (int c : columnas) {
            const QRect r(X(c), Y(f), anchos_[static_cast<size_t>(c)], altos_[static_cast<size_t>(f)]);
            if (!r.intersects(zona) || r.isEmpty()) continue;
            EstadoCelda e;
            e.fija = c < fijasC_ || f < fijasF_;
            e.enfocada = c == col_ && f == fila_;
            l.brocha = {e.fija ? colorFijo_ : color_, 0};
            l.pluma = {Qt::black, 1};
            l.fuente = font();
            l.colorFuente = palette().color(e.fija ? QPalette::ButtonText : QPalette::Text);
            // With porDefecto_ each cell is pre-filled with the grid's colour and gets a focus
            // rectangle only while the grid has the focus.
            if (porDefecto_) l.Rellena(r);
            PintaCelda(l, c, f, r, e);
            if (porDefecto_ && e.enfocada && hasFocus()) l.RectanguloFoco(r);
        }
    // The lines are drawn after the cells, so a cell's painting cannot cover them. They reach only
    // as far as the last cells.
    if (linea_ > 0) {
        // The grid lines: after each column and each row.
        l.brocha = {colorLinea, 0};
        for (int c : columnas) {
            const int x = X(c) + anchos_[static_cast<size_t>(c)];
            const QRect r(x, 0, linea_, std::min(finY, area.height()));
            if (r.intersects(zona)) l.Rellena(r);
        }
        for (int f : filas) {
            const int y = Y(f) + altos_[static_cast<size_t>(f)];
            const QRect r(0, y, std::min(finX, area.width()), linea_);
            if (r.intersects(zona)) l.Rellena(r);
        }
    }
    // Drawn last, over cells and lines.
    PintaEncima(l, zona);
}

void RejillaDibujo::paintEvent(QPaintEvent *e)
{
    QPainter p(viewport());
    p.setFont(font());
    LienzoQt l(p);
    // Only cells meeting the dirty rectangle are painted.
    Pinta(l, e->rect());
}

// ---------------------------------------------------------------- mouse

int RejillaDibujo::BordeColumna(const QPoint &p) const
{
    // Borders grab only in the frozen header rows, and only with resizing on and at least one
    // frozen row. Example: a column at x=100, 80 wide, has its edge at 180, so the pointer at 177
    // to 183 grabs it. The lowest-numbered column within reach wins.
    if (!redimCol_ || fijasF_ == 0 || p.y() >= Y(fijasF_ - 1) + AltoFila(fijasF_ - 1) + linea_) return -1;
    for (int c = 0; c < NumColumnas(); ++c) {
        const int x = X(c);
        if (x >= 0 && std::abs(p.x() - (x + anchos_[static_cast<size_t>(c)])) <= kAgarre) return c;
    }
    return -1;
}

int RejillaDibujo::BordeFila(const QPoint &p) const
{
    // The row counterpart of BordeColumna: only within the frozen columns.
    if (!redimFila_ || fijasC_ == 0 || p.x() >= X(fijasC_ - 1) + AnchoColumna(fijasC_ - 1) + linea_)
        return -1;
    for (int f = 0; f < NumFilas(); ++f) {
        const int y = Y(f);
        if (y >= 0 && std::abs(p.y() - (y + altos_[static_cast<size_t>(f)])) <= kAgarre) return f;
    }
    return -1;
}

void RejillaDibujo::Pulsa(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // A left press on a border starts a drag instead of choosing a cell, and OnMouseDown is
    // skipped.
    if (e->button() == Qt::LeftButton &&
        ((arrastraCol_ = BordeColumna(p)) >= 0 || (arrastraFila_ = BordeFila(p)) >= 0))
        return;
    // The popup's commands act on the current cell: the right button chooses
    // the cell as the left one does.
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) {
        const QPoint celda = CeldaEn(p);
        // Presses on frozen cells (the headings) leave the current cell where it is.
        if (celda.x() >= fijasC_ && celda.y() >= fijasF_) MueveA(celda.x(), celda.y());
    }
    if (OnMouseDown) OnMouseDown(e);
}

void RejillaDibujo::mousePressEvent(QMouseEvent *e)
{
    // A click makes a later resize defer bringing the cell into sight (resizeEvent).
    teclado_ = false;
    const EnRaton en(raton_);
    // The grid takes the focus before the press is handled, so the focus rectangle shows on the
    // chosen cell.
    setFocus(Qt::MouseFocusReason);
    Pulsa(e);
    FinRaton();
}

void RejillaDibujo::mouseDoubleClickEvent(QMouseEvent *e)
{
    {
        const EnRaton en(raton_);
        if (e->button() == Qt::LeftButton) {
            const QPoint celda = CeldaEn(e->position().toPoint());
            // A double click on a border does not move the cell. Pulsa then handles the event as a
            // press too, starting a drag or calling OnMouseDown. Its own MueveA finds the cell
            // already current.
            if (celda.x() >= fijasC_ && celda.y() >= fijasF_ && BordeColumna(e->position().toPoint()) < 0 &&
                BordeFila(e->position().toPoint()) < 0)
                MueveA(celda.x(), celda.y());
            if (OnDblClick) OnDblClick();
        }
        Pulsa(e);
    }
    FinRaton();
}

void RejillaDibujo::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (arrastraCol_ >= 0) {
        // The width follows the pointer from the column's start. Example: a column at x=100
        // dragged to x=150 becomes 50 wide.
        PonAnchoColumna(arrastraCol_, p.x() - X(arrastraCol_));
        return;
    }
    if (arrastraFila_ >= 0) {
        PonAltoFila(arrastraFila_, p.y() - Y(arrastraFila_));
        return;
    }
    if (e->buttons() == Qt::NoButton) {
        // With no button down, the pointer's shape shows a grabbable border. Only the split shapes
        // set here are reset, so other cursors are left alone.
        if (BordeColumna(p) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else if (BordeFila(p) >= 0)
            viewport()->setCursor(Qt::SplitVCursor);
        else if (viewport()->cursor().shape() == Qt::SplitHCursor ||
                 viewport()->cursor().shape() == Qt::SplitVCursor)
            viewport()->unsetCursor();
    }
}

void RejillaDibujo::mouseReleaseEvent(QMouseEvent *e)
{
    // The release that ends a drag is not passed to OnMouseUp.
    if (arrastraCol_ >= 0 || arrastraFila_ >= 0) {
        arrastraCol_ = arrastraFila_ = -1;
        return;
    }
    {
        const EnRaton en(raton_);
        if (OnMouseUp) OnMouseUp(e);
    }
    FinRaton();
}

// ---------------------------------------------------------------- keys

bool RejillaDibujo::focusNextPrevChild(bool siguiente)
{
    // With tab moves the Tab key walks the cells, not the window.
    if (tabulador_) return false;
    // Returning false elsewhere keeps Tab in keyPressEvent.
    return QAbstractScrollArea::focusNextPrevChild(siguiente);
}

void RejillaDibujo::keyPressEvent(QKeyEvent *e)
{
    teclado_ = true;
    // Records each key pressed while the grid has the focus, once, so keyReleaseEvent reports
    // releases only for presses the grid saw.
    if (std::find(pulsadas_.begin(), pulsadas_.end(), e->key()) == pulsadas_.end())
        pulsadas_.push_back(e->key());
    int tecla = e->key();
    // OnKeyDown may replace the key. Setting it to 0 drops it.
    if (OnKeyDown) OnKeyDown(tecla, e->modifiers());
    if (tecla == 0) return;
    const int pagina = std::max(1, FilasVisibles());
    switch (tecla) {
    case Qt::Key_Left:
        MueveA(col_ - 1, fila_);
        break;
    case Qt::Key_Right:
        MueveA(col_ + 1, fila_);
        break;
    case Qt::Key_Up:
        MueveA(col_, fila_ - 1);
        break;
    case Qt::Key_Down:
        MueveA(col_, fila_ + 1);
        break;
    case Qt::Key_Home:
        // Home goes to the first free column; with Ctrl also to the first free row. End is the
        // same at the far end.
        MueveA(fijasC_, (e->modifiers() & Qt::ControlModifier) ? fijasF_ : fila_);
        break;
    case Qt::Key_End:
        MueveA(NumColumnas() - 1, (e->modifiers() & Qt::ControlModifier) ? NumFilas() - 1 : fila_);
        break;
    case Qt::Key_PageUp:
        MueveA(col_, fila_ - pagina);
        break;
    case Qt::Key_PageDown:
        MueveA(col_, fila_ + pagina);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!tabulador_) break;
        // Tab wraps from the last column to the first free one of the next row, and back the other
        // way. It does not go beyond the first or last row.
        const bool atras = tecla == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        int c = col_ + (atras ? -1 : 1), f = fila_;
        if (c >= NumColumnas()) {
            c = fijasC_;
            ++f;
        } else if (c < fijasC_) {
            c = NumColumnas() - 1;
            --f;
        }
        if (f >= fijasF_ && f < NumFilas()) MueveA(c, f);
        break;
    }
    default: {
        const QString t = e->text();
        // A single printable character or a backspace goes to OnKeyPress instead of the base
        // class. Other keys go to the base class.
        if (OnKeyPress && t.size() == 1 && (t.at(0).isPrint() || t.at(0) == QLatin1Char('\b'))) {
            QChar k = t.at(0);
            OnKeyPress(k);
        } else {
            QAbstractScrollArea::keyPressEvent(e);
        }
        return;
    }
    }
    e->accept();
}

void RejillaDibujo::keyReleaseEvent(QKeyEvent *e)
{
    const auto pulsada = std::find(pulsadas_.begin(), pulsadas_.end(), e->key());
    if (pulsada != pulsadas_.end()) {
        // A key held down repeats its release before it is up.
        if (!e->isAutoRepeat()) pulsadas_.erase(pulsada);
        // Auto-repeated releases reach OnKeyUp too, while the key stays recorded.
        if (OnKeyUp) OnKeyUp(e->key(), e->modifiers());
    }
    QAbstractScrollArea::keyReleaseEvent(e);
}

void RejillaDibujo::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    // The focus rectangle is drawn only with the focus, so the current cell is repainted on both
    // gaining and losing it.
    RepintaCelda(col_, fila_);
}

void RejillaDibujo::focusOutEvent(QFocusEvent *e)
{
    // What is released while the focus is elsewhere is not the grid's.
    pulsadas_.clear();
    QAbstractScrollArea::focusOutEvent(e);
    RepintaCelda(col_, fila_);
}

void RejillaDibujo::EntraFoco()
{
    // Raises OnEnter; SaleFoco raises OnExit.
    if (OnEnter) OnEnter();
}

void RejillaDibujo::SaleFoco()
{
    if (OnExit) OnExit();
}

// ---------------------------------------------------------------- the virtual table

TablaVirtual::TablaVirtual(QWidget *padre) : RejillaDibujo(padre)
{
    // Row 0 and column 0 are frozen as headings. Free cells use the Base colour, frozen ones the
    // Button colour.
    PonFijas(1, 1);
    PonColores(palette().color(QPalette::Base), palette().color(QPalette::Button));
}

void TablaVirtual::PonLimiteFilas(int filas)
{
    // The count includes the frozen heading row.
    PonDimensiones(NumColumnas(), filas);
}

void TablaVirtual::PonNumColumnas(int columnas)
{
    PonDimensiones(columnas, NumFilas());
}

void TablaVirtual::PonEncabezados(const QStringList &textos)
{
    // When the list is not empty, row 0 shows these texts by column. A column beyond the list gets
    // an empty text.
    encabezados_ = textos;
    viewport()->update();
}

void TablaVirtual::PintaCelda(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda estado)
{
    // Preset with the grid's colours and font. OnGetCellAttributes may change any of them.
    Atributos a{estado.fija ? ColorFijo() : Color(),
                palette().color(estado.fija ? QPalette::ButtonText : QPalette::Text), font()};
    if (OnGetCellAttributes) OnGetCellAttributes(fila, columna, a);
    QString texto;
    if (fila == 0 && !encabezados_.isEmpty())
        texto = encabezados_.value(columna);
    else if (OnGetCellData)
        texto = OnGetCellData(fila, columna);
    l.brocha = {a.fondo, 0};
    l.fuente = a.fuente;
    l.colorFuente = a.texto;
    // The text starts 2 pixels in and is centred vertically. Example: a cell 20 high with text 14
    // high puts it 3 pixels down; a taller text starts at the top.
    l.TextoEnRect(r, r.left() + 2, r.top() + std::max(0, (r.height() - l.AltoTexto(texto)) / 2), texto);
}

void TablaVirtual::CeldaMovida()
{
    // Passes the row first, then the column.
    if (OnActiveCellChanged) OnActiveCellChanged(Fila(), Columna());
}
