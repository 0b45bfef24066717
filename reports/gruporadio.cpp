/*
 * Builds the radio group on a QButtonGroup, which keeps its items exclusive, and a grid that lays
 * them out in rows of the given column count. Each item's id in the button group is its index, so
 * the checked index, the item lookup and the Cambio signal all use those same numbers.
 */
#include "reports/gruporadio.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>

GrupoRadio::GrupoRadio(const QString &nombre, int columnas, QWidget *padre)
    : QGroupBox(padre), grupo_(new QButtonGroup(this)), rejilla_(new QGridLayout(this)),
      columnas_(std::max(1, columnas))
{
    setObjectName(nombre);
    grupo_->setExclusive(true);
    connect(grupo_, &QButtonGroup::idClicked, this, [this](int id) { emit Cambio(id); });
}

QRadioButton *GrupoRadio::AnadeItem(const QString &texto, const QIcon &icono)
{
    // The new item's index is the count before it is added. With 2 columns the third item gets 2
    // and goes to row 1, column 0.
    const int i = NumItems();
    auto *b = new QRadioButton(texto, this);
    b->setObjectName(objectName() + QString::number(i));
    if (!icono.isNull()) {
        b->setIcon(icono);
        b->setIconSize(QSize(32, 32));
    }
    grupo_->addButton(b, i);
    rejilla_->addWidget(b, i / columnas_, i % columnas_);
    return b;
}

int GrupoRadio::ItemIndex() const
{
    return grupo_->checkedId();
}

void GrupoRadio::SetItemIndex(int i)
{
    if (QAbstractButton *b = grupo_->button(i)) {
        b->setChecked(true);
    } else if (QAbstractButton *c = grupo_->checkedButton()) {
        // An exclusive group will not uncheck its checked button. Exclusivity is dropped for a
        // moment so that an index with no item leaves none checked.
        grupo_->setExclusive(false);
        c->setChecked(false);
        grupo_->setExclusive(true);
    }
}

QRadioButton *GrupoRadio::Item(int i) const
{
    return qobject_cast<QRadioButton *>(grupo_->button(i));
}

int GrupoRadio::NumItems() const
{
    return int(grupo_->buttons().size());
}

QIcon IconoHoja(bool tumbada)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    // A 28 by 19 sheet, placed lying or standing.
    const QRect hoja = tumbada ? QRect(2, 8, 28, 19) : QRect(8, 2, 19, 28);
    g.fillRect(hoja, Qt::white);
    g.setPen(Qt::black);
    g.drawRect(hoja);
    g.setPen(Qt::gray);
    for (int y = hoja.top() + 4; y < hoja.bottom() - 2; y += 4)
        g.drawLine(hoja.left() + 3, y, hoja.right() - 3, y);
    return QIcon(p);
}
