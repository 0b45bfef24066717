/*
 * Lays out the visible items of a layout in one of two modes and reports the height they take at a
 * given width. In rows, items keep their own widths and wrap; in columns, they form a grid of
 * equal columns. Coloca does all the work: Filas, Alto, sizeHint and minimumSize call it only to
 * measure, and setGeometry calls it to place the items. setGeometry stores the width it was given
 * in ancho_, so later size queries report the height at that width. The layout owns its items and
 * deletes them when it is destroyed.
 */
#include "ui/rejillafluida.h"

#include <algorithm>
#include <QStyle>
#include <QWidget>

RejillaFluida::RejillaFluida(Modo modo, int maxColumnas, QWidget *padre)
    : QLayout(padre), modo_(modo), maxColumnas_(maxColumnas)
{
}

RejillaFluida::~RejillaFluida()
{
    // Takes items from the front until takeAt returns null, deleting each one, since the layout
    // owns them.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void RejillaFluida::AnadeGrupo(QLayout *grupo)
{
    // The group becomes this layout's child and then a single item, so Coloca measures and places
    // it as one box by its sizeHint.
    addChildLayout(grupo);
    addItem(grupo);
}

void RejillaFluida::addItem(QLayoutItem *item)
{
    items_.append(item);
    invalidate();
}

int RejillaFluida::count() const
{
    return int(items_.size());
}

QLayoutItem *RejillaFluida::itemAt(int indice) const
{
    // QList::value gives null for an index out of range, as itemAt must.
    return items_.value(indice);
}

QLayoutItem *RejillaFluida::takeAt(int indice)
{
    if (indice < 0 || indice >= items_.size()) return nullptr;
    QLayoutItem *item = items_.takeAt(indice);
    invalidate();
    return item;
}

Qt::Orientations RejillaFluida::expandingDirections() const
{
    // Only the columns mode asks for spare width, because its columns stretch to share it; rows
    // keep their items' own widths.
    return modo_ == Modo::Columnas ? Qt::Horizontal : Qt::Orientations();
}

QList<QLayoutItem *> RejillaFluida::Visibles() const
{
    QList<QLayoutItem *> r;
    // An empty item (a hidden widget, for instance) takes neither a place nor the spacing beside
    // it.
    for (QLayoutItem *item : items_)
        if (!item->isEmpty()) r.append(item);
    return r;
}

namespace {

// The style's spacing between buttons, as a box layout takes it.
int EspacioEstilo(const QLayout *l, Qt::Orientation o)
{
    // A layout nested in another layout has no parentWidget of its own.
    const QWidget *w = l->parentWidget();
    if (!w) {
        // Inside another layout: the widget that holds the outermost one.
        for (const QObject *p = l->parent(); p && !w; p = p->parent())
            w = qobject_cast<const QWidget *>(p);
    }
    // Falls back to 6 pixels when no widget is found or the style gives a negative value.
    if (!w) return 6;
    const int e = w->style()->pixelMetric(o == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing
                                                              : QStyle::PM_LayoutVerticalSpacing,
                                          nullptr, w);
    return e >= 0 ? e : 6;
}

} // namespace

int RejillaFluida::EspacioH() const
{
    const int e = spacing();
    // A negative spacing means this layout has none set, so the style's value is used.
    return e >= 0 ? e : EspacioEstilo(this, Qt::Horizontal);
}

int RejillaFluida::EspacioV() const
{
    const int e = spacing();
    return e >= 0 ? e : EspacioEstilo(this, Qt::Vertical);
}

int RejillaFluida::AnchoColumna(const QList<QLayoutItem *> &items) const
{
    int ancho = 0;
    for (QLayoutItem *item : items)
        ancho = std::max(ancho, item->sizeHint().width());
    return ancho;
}

int RejillaFluida::AnchoMinimo(const QList<QLayoutItem *> &items) const
{
    int ancho = 0;
    for (QLayoutItem *item : items)
        ancho =
            std::max(ancho, modo_ == Modo::Columnas ? item->minimumSize().width() : item->sizeHint().width());
    return ancho;
}

int RejillaFluida::Coloca(const QRect &r, bool aplica, int *filas) const
{
    const QMargins m = contentsMargins();
    const QRect area = r.marginsRemoved(m);
    const QList<QLayoutItem *> items = Visibles();
    const int eh = EspacioH(), ev = EspacioV();
    int y = area.y(), nFilas = 0;
    if (items.isEmpty()) {
        if (filas) *filas = 0;
        return m.top() + m.bottom();
    }
    if (modo_ == Modo::Columnas) {
        // As many columns as fit with every item at least as wide as it may
        // be (a button: its whole text); they share the width.
        const int columna = AnchoMinimo(items);
        // n columns with n-1 gaps fit while n*columna + (n-1)*eh <= width, that is n <=
        // (width+eh)/(columna+eh): width 300, eh 6, columna 90 gives 306/96 = 3. There is always
        // at least one column, and the inner max avoids dividing by zero.
        int columnas = std::max(1, (area.width() + eh) / std::max(1, columna + eh));
        columnas = std::min(columnas, int(items.size()));
        if (maxColumnas_ > 0) columnas = std::min(columnas, maxColumnas_);
        // The columns share the width: (300 - 2*6)/3 = 96. A column is never narrower than the
        // widest minimum width, even if it overflows the area.
        const int ancho = std::max(columna, (area.width() - (columnas - 1) * eh) / columnas);
        for (int i = 0; i < items.size(); i += columnas) {
            int alto = 0;
            // A row is as tall as its tallest item; each item keeps its own height at the top of
            // the row.
            for (int k = i; k < std::min(i + columnas, int(items.size())); ++k)
                alto = std::max(alto, items[k]->sizeHint().height());
            if (aplica)
                for (int k = i; k < std::min(i + columnas, int(items.size())); ++k)
                    items[k]->setGeometry(
                        QRect(area.x() + (k - i) * (ancho + eh), y, ancho, items[k]->sizeHint().height()));
            y += alto + ev;
            ++nFilas;
        }
    } else {
        int inicio = 0;
        while (inicio < items.size()) {
            // As many items as fit on the row; at least one.
            int fin = inicio, ancho = 0;
            while (fin < items.size()) {
                const int w = items[fin]->sizeHint().width();
                // The first item of a row is always taken, even if it is wider than the area, so
                // the loop always advances. With area 200 and eh 6, widths 120 and 70 fit (196),
                // and another of 10 (212) starts a new row.
                if (fin > inicio && ancho + eh + w > area.width()) break;
                ancho += (fin > inicio ? eh : 0) + w;
                ++fin;
            }
            int alto = 0;
            for (int k = inicio; k < fin; ++k)
                alto = std::max(alto, items[k]->sizeHint().height());
            if (aplica) {
                int x = area.x();
                for (int k = inicio; k < fin; ++k) {
                    const QSize s = items[k]->sizeHint();
                    // Items shorter than the row are centred vertically in it.
                    items[k]->setGeometry(QRect(x, y + (alto - s.height()) / 2, s.width(), s.height()));
                    x += s.width() + eh;
                }
            }
            y += alto + ev;
            ++nFilas;
            inicio = fin;
        }
    }
    if (filas) *filas = nFilas;
    // Removes the spacing added after the last row: two rows of 30 with ev 6 give 30+6+30 = 66,
    // plus the top and bottom margins.
    return y - ev - area.y() + m.top() + m.bottom();
}

int RejillaFluida::Filas(int ancho) const
{
    int filas = 0;
    // Only the rectangle's width matters to Coloca; the zero height is never used.
    Coloca(QRect(0, 0, ancho, 0), false, &filas);
    return filas;
}

int RejillaFluida::Alto(int ancho) const
{
    return Coloca(QRect(0, 0, ancho, 0), false);
}

int RejillaFluida::AnchoVigente() const
{
    // ancho_ stays -1 until the first setGeometry; until then heights are measured at the
    // preferred width.
    return ancho_ >= 0 ? ancho_ : sizeHint().width();
}

QSize RejillaFluida::minimumSize() const
{
    // Narrower, one item a row, the widest as narrow as it may be.
    const QMargins m = contentsMargins();
    // The width is the narrowest one that keeps each item whole, but the height is that of the
    // rows at the width last given, not at this narrower width.
    return QSize(AnchoMinimo(Visibles()) + m.left() + m.right(), Alto(AnchoVigente()));
}

QSize RejillaFluida::sizeHint() const
{
    const QList<QLayoutItem *> items = Visibles();
    const QMargins m = contentsMargins();
    int ancho = 0;
    if (modo_ == Modo::Columnas) {
        int columnas = int(items.size());
        if (maxColumnas_ > 0) columnas = std::min(columnas, maxColumnas_);
        // The preferred width puts every item in one row (or maxColumnas of them), each as wide as
        // the widest sizeHint.
        ancho = columnas * AnchoColumna(items) + std::max(0, columnas - 1) * EspacioH();
    } else {
        for (QLayoutItem *item : items)
            ancho += item->sizeHint().width();
        ancho += std::max(0, int(items.size()) - 1) * EspacioH();
    }
    ancho += m.left() + m.right();
    return QSize(ancho, Alto(ancho_ >= 0 ? ancho_ : ancho));
}

void RejillaFluida::setGeometry(const QRect &r)
{
    QLayout::setGeometry(r);
    // Measured before ancho_ changes, so it is the height at the previous width.
    const int antes = Alto(AnchoVigente());
    ancho_ = r.width();
    Coloca(r, true);
    // More or fewer rows: the layouts around take the new height.
    if (Alto(ancho_) != antes)
        for (QObject *o = this; auto *l = qobject_cast<QLayout *>(o); o = o->parent())
            l->invalidate();
}
