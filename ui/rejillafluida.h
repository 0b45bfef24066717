#pragma once
// A layout of buttons that never cuts a text: as wide as its items want it
// lays them out in one row (or in the columns asked for), and where it gets
// less it wraps them onto more rows, each item keeping the width its text
// needs. Its height is that of the rows at the width it was last given, and
// the layouts around it hear of a change; it reports no heightForWidth, so
// that a scroll area around it keeps taking the minimum heights of the
// other items rather than their preferred ones.
//
//   auto *botones = new RejillaFluida(RejillaFluida::Modo::Columnas, 3);
//   for (QPushButton *b : {BCopiar, BQuitar, BPoner, BLimpiar})
//       botones->addWidget(b);
//   layout->addLayout(botones);
//
// Modo::Fila: the items at their own widths, left to right, a new row when
// the next one does not fit, as a tool bar that wraps. A group added with
// AnadeGrupo (a box layout of a few items) moves as one.
// Modo::Columnas: a grid of equal columns, as many as fit (at most the
// number given) with each item at least as wide as it may be (a button: its
// whole text), the items filling their columns' width at their own
// heights, row by row.

#include <QLayout>
#include <QList>

class RejillaFluida : public QLayout
{
public:
    enum class Modo { Fila, Columnas };

    explicit RejillaFluida(Modo modo = Modo::Fila, int maxColumnas = 0, QWidget *padre = nullptr);
    ~RejillaFluida() override;

    // A layout whose items stay together on one row.
    void AnadeGrupo(QLayout *grupo);
    // The rows the items take at width `ancho` (margins included).
    int Filas(int ancho) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int indice) const override;
    QLayoutItem *takeAt(int indice) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &r) override;

private:
    // Lays the visible items out in `r` (only measures unless `aplica`);
    // the height they take and, in `filas`, the rows.
    int Coloca(const QRect &r, bool aplica, int *filas = nullptr) const;
    QList<QLayoutItem *> Visibles() const;
    // The height of the rows at width `ancho`.
    int Alto(int ancho) const;
    // The width last given, or the one it asks for before any.
    int AnchoVigente() const;
    int EspacioH() const;
    int EspacioV() const;
    // The width of a column as the items want it: the widest one.
    int AnchoColumna(const QList<QLayoutItem *> &items) const;
    // The least width of a column (of an item in a row): the widest least
    // width in columns (a button's is its whole text), the widest wanted
    // one in rows.
    int AnchoMinimo(const QList<QLayoutItem *> &items) const;

    QList<QLayoutItem *> items_;
    Modo modo_;
    int maxColumnas_;
    int ancho_ = -1;
};
