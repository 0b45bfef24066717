/*
 * Draws and drives a teacher's availability grid. It has a heading row of day letters, a heading
 * column of hour numbers, and one cell per visible half-hour place, coloured by the code held in
 * the CuadroCodigos given to Configura. Up to 14 data columns, two per day, are laid out; a column
 * shows only within the week's days and, when USARMH is 0, only the first of each day's pair. The
 * active cell (fila_, columna_, both counted from 1, 0 for none) moves through FijaActiva, which
 * keeps it on a visible cell. Typed characters leave as caracterPulsado; the grid changes no code
 * itself.
 */
#include "depttool/rejillapref.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The grid's own colours: its background and empty area, and the headings.
const QColor kFondo(253, 230, 134);
const QColor kCabecera(189, 232, 240);
const QColor kLinea(150, 150, 150);

// Two letters of each day's name, over its two columns.
const char *const kLetrasDias[7][2] = {{"L", "u"}, {"M", "a"}, {"M", "i"}, {"J", "u"},
                                       {"V", "i"}, {"S", "a"}, {"D", "o"}};

} // namespace

RejillaPref::RejillaPref(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Any character outside the four codes, '\0' included, gives an invalid colour, and its cell is
// painted in the grid's background.
QColor RejillaPref::ColorCodigo(char c)
{
    switch (c) {
    case '.':
        return QColor(192, 192, 192);
    case 'p':
        return QColor(128, 128, 128);
    case 'x':
        return QColor(255, 0, 0);
    case 'z':
        return QColor(128, 0, 128);
    default:
        return {};
    }
}

// The grid keeps only the pointer, so the owner's CuadroCodigos must outlive it or be replaced by
// another Configura; a null pointer paints every cell empty. With no active cell yet, the grid
// starts at row 1, column 1, and FijaActiva then brings the cell onto the new week.
void RejillaPref::Configura(const SemanaDepart &s, const CuadroCodigos *codigos)
{
    semana_ = s;
    codigos_ = codigos;
    if (fila_ == 0) fila_ = 1;
    if (columna_ == 0) columna_ = 1;
    FijaActiva(fila_, columna_);
    // The size depends on the hours and on the visible columns, so the layout is asked again.
    updateGeometry();
    update();
}

bool RejillaPref::ColumnaVisible(int c) const
{
    // For example, with NDIAS 5 and USARMH 0 the columns 1, 3, 5, 7 and 9 show; with USARMH set,
    // columns 1 to 10 show.
    return c >= 1 && c <= 14 && c <= 2 * semana_.NDIAS && (semana_.USARMH != 0 || c % 2 == 1);
}

int RejillaPref::UltimaColumna() const
{
    for (int c = 14; c >= 1; --c)
        if (ColumnaVisible(c)) return c;
    return 0;
}

int RejillaPref::VisibleDesde(int columna, int paso) const
{
    // Walks from columna by paso (1 goes right, -1 goes left) to the first visible column, and
    // gives 0 when it leaves 1..14 first.
    for (int c = columna; c >= 1 && c <= 14; c += paso)
        if (ColumnaVisible(c)) return c;
    return 0;
}

void RejillaPref::FijaActiva(int fila, int columna)
{
    int f = 0, c = 0;
    // A week without hours or without visible columns leaves no active cell (0, 0).
    if (semana_.NHORAS > 0 && UltimaColumna() > 0) {
        f = std::clamp(fila, 1, semana_.NHORAS);
        // The column moves right to the next visible one, or else left. With NDIAS 5 and USARMH 0,
        // asking for 2 gives 3, and asking for 10 finds nothing to the right and gives 9.
        c = VisibleDesde(std::clamp(columna, 1, 14), 1);
        if (c == 0) c = VisibleDesde(std::clamp(columna, 1, 14), -1);
    }
    // Only a real change repaints and emits celdaActivaCambiada, so the owner is told of each cell
    // once.
    if (f == fila_ && c == columna_) return;
    fila_ = f;
    columna_ = c;
    update();
    emit celdaActivaCambiada(fila_, columna_);
}

int RejillaPref::X(int columna) const
{
    // Hidden columns take no width, so the left edge counts only the visible columns before this
    // one; a hidden column shares its edge with the next visible one.
    int x = kAnchoCabecera;
    for (int c = 1; c < columna; ++c)
        if (ColumnaVisible(c)) x += kAnchoCelda;
    return x;
}

QRect RejillaPref::Celda(int fila, int columna) const
{
    const int ancho = columna == 0 ? kAnchoCabecera : kAnchoCelda;
    return QRect(columna == 0 ? 0 : X(columna), fila * kAltoFila, ancho, kAltoFila);
}

QSize RejillaPref::sizeHint() const
{
    // X(15) is the right edge of the last visible column; the extra pixel keeps the right and
    // bottom border lines inside the widget.
    return QSize(X(15) + 1, (semana_.NHORAS + 1) * kAltoFila + 1);
}

void RejillaPref::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kFondo);
    const auto borde = [&](const QRect &r) {
        p.setPen(kLinea);
        p.drawRect(r.adjusted(0, 0, 0, 0));
    };
    // Headings: the day letters and the hour numbers.
    p.setPen(Qt::black);
    borde(Celda(0, 0));
    p.fillRect(Celda(0, 0).adjusted(1, 1, 0, 0), kCabecera);
    for (int c = 1; c <= 14; ++c) {
        if (!ColumnaVisible(c)) continue;
        const QRect r = Celda(0, c);
        p.fillRect(r, kCabecera);
        borde(r);
        // borde leaves the pen grey, so it is set back to black before each text.
        p.setPen(Qt::black);
        // The day is (c - 1) / 2 and the letter is (c - 1) % 2: column 3 shows "M" and column 4
        // shows "a".
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(kLetrasDias[(c - 1) / 2][(c - 1) % 2]));
    }
    for (int f = 1; f <= semana_.NHORAS; ++f) {
        const QRect r = Celda(f, 0);
        p.fillRect(r, kCabecera);
        borde(r);
        p.setPen(Qt::black);
        QFont fuente = font();
        fuente.setBold(f == fila_);
        p.setFont(fuente);
        p.drawText(r.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(f));
        p.setFont(font());
        if (f == fila_) {
            // The active row's mark.
            QPainterPath flecha;
            const int y = r.center().y();
            flecha.moveTo(r.left() + 3, y - 4);
            flecha.lineTo(r.left() + 7, y);
            flecha.lineTo(r.left() + 3, y + 4);
            flecha.closeSubpath();
            p.fillPath(flecha, QColor(128, 0, 0));
        }
        for (int c = 1; c <= 14; ++c) {
            if (!ColumnaVisible(c)) continue;
            const QRect celda = Celda(f, c);
            QColor color;
            if (codigos_) {
                // Row and column go into IndiceCuad counted from 0; an index outside the
                // CuadroCodigos leaves the cell in the background colour.
                const int i = IndiceCuad(f - 1, c - 1, semana_.NHORAS);
                if (i >= 0 && i < kLugaresCuadro) color = ColorCodigo((*codigos_)[static_cast<size_t>(i)]);
            }
            p.fillRect(celda, color.isValid() ? color : kFondo);
            borde(celda);
        }
    }
    // The active cell: framed so that it shows on every colour.
    if (fila_ > 0 && columna_ > 0) {
        const QRect r = Celda(fila_, columna_);
        if (hasFocus()) {
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(r);
            p.setPen(QPen(Qt::yellow, 2));
            p.drawRect(r.adjusted(2, 2, -1, -1));
        } else {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(r.adjusted(1, 1, -1, -1));
        }
    }
}

void RejillaPref::keyPressEvent(QKeyEvent *e)
{
    // Without an active cell the grid has nothing to move, so every key goes to QWidget.
    if (fila_ == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Tab: {
        // Moving right stops at the last visible column, and moving left at the first, without
        // wrapping.
        const int c = VisibleDesde(columna_ + 1, 1);
        if (c) FijaActiva(fila_, c);
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Backtab: {
        const int c = VisibleDesde(columna_ - 1, -1);
        if (c) FijaActiva(fila_, c);
        return;
    }
    case Qt::Key_Up:
        // FijaActiva clamps the row, so Up on row 1 and Down on the last hour stay where they are.
        FijaActiva(fila_ - 1, columna_);
        return;
    case Qt::Key_Down:
        FijaActiva(fila_ + 1, columna_);
        return;
    default:
        break;
    }
    const QString t = e->text();
    // Printable characters and Enter, without Ctrl or Alt, go to the owner, which decides what
    // they do to the codes; every other key goes to QWidget.
    if (!t.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        (t.at(0).isPrint() || t.at(0) == QLatin1Char('\r'))) {
        emit caracterPulsado(t.at(0));
        return;
    }
    QWidget::keyPressEvent(e);
}

void RejillaPref::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = e->position().toPoint();
    // Row 0 is the heading row and rows past NHORAS are empty area, so a click there only takes
    // focus.
    const int f = pos.y() / kAltoFila;
    if (f < 1 || f > semana_.NHORAS) return;
    // The column is found by its drawn rectangle, because hidden columns take no width.
    for (int c = 1; c <= 14; ++c)
        if (ColumnaVisible(c) && Celda(f, c).contains(pos)) {
            FijaActiva(f, c);
            return;
        }
}

void RejillaPref::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // The active cell's frame depends on focus, so each change of focus repaints.
    update();
}

void RejillaPref::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}
