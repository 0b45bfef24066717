/*
 * Shows a plat::Tabla cursor in a QTableView. ModeloRejilla keeps the record numbers of the rows
 * the cursor can see (filas_) and the field index of each column (indices_), and reads each cell
 * from the table when the view asks, so a change in the table shows once the model is told of it.
 * The table reaches the model through AvisoTabla, which relinks, reloads or repaints as the notice
 * asks; a reset or a cursor move then reaches RejillaTabla, which puts its current cell on the
 * cursor's row. In the other direction, a row the user picks moves the cursor by bookmark, and an
 * edited value leaves as valorEditado for the owner to post.
 */
#include "depttool/rejilla.h"

#include "depttool/carpetadep.h"
#include "platform/dbf/error.h"

#include <cmath>
#include <QHeaderView>

// A value within 1e-9 of a whole number prints without decimals. Any other value is rounded to two
// decimals and loses its trailing zeros: 7.5 gives "7.50", then "7.5", then "7,5", and 1.234 gives
// "1,23".
QString TextoNumero(double v)
{
    if (std::abs(v - std::round(v)) < 1e-9) return QString::number(static_cast<long long>(std::llround(v)));
    QString t = QString::number(v, 'f', 2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The fields are linked before the rows are read, and the model is connected to the table only
// once both are set. A closed table gives no rows, and every column gets -1.
ModeloRejilla::ModeloRejilla(plat::Tabla &t, std::vector<ColumnaRejilla> columnas, QObject *parent)
    : QAbstractTableModel(parent), tabla_(t), columnas_(std::move(columnas))
{
    Enlaza();
    if (tabla_.Active()) filas_ = tabla_.Filas();
    tabla_.Conecta(this);
}

void ModeloRejilla::Enlaza()
{
    // Rebuilt whole, one entry per column in column order, so indices_ always has as many entries
    // as columnas_; a field missing from the table, or a closed table, gives -1.
    indices_.clear();
    for (const ColumnaRejilla &c : columnas_) {
        const plat::Campo *f = tabla_.Active() ? tabla_.FindField(c.campo) : nullptr;
        indices_.push_back(f ? f->Index() : -1);
    }
}

ModeloRejilla::~ModeloRejilla() = default;

int ModeloRejilla::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloRejilla::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnas_.size());
}

std::int64_t ModeloRejilla::Registro(int fila) const
{
    // A row out of range, including the -1 of FilaActual, gives -1, which Valor, setData and
    // currentChanged take as no record.
    if (fila < 0 || fila >= rowCount()) return -1;
    return filas_[static_cast<size_t>(fila)];
}

int ModeloRejilla::FilaActual() const
{
    if (!tabla_.Active()) return -1;
    // RecNo counts from 1 while filas_ holds records counted from 0, so record r is looked up as r
    // - 1; 0 or less means no current record. A current record that is not among the rows shown
    // (filtered out) also gives -1.
    const int r = tabla_.RecNo();
    if (r <= 0) return -1;
    for (size_t i = 0; i < filas_.size(); ++i)
        if (static_cast<int>(filas_[i]) == r - 1) return static_cast<int>(i);
    return -1;
}

QVariant ModeloRejilla::Valor(int fila, int columna) const
{
    if (columna < 0 || columna >= columnCount()) return {};
    const std::int64_t r = Registro(fila);
    if (r < 0) return {};
    QVariant v = tabla_.Valor(r, indices_[static_cast<size_t>(columna)]);
    // A Contado total replaces the stored value, rounded back to an int when the field is stored
    // as one, so the column keeps its kind and its alignment.
    if (Contado)
        if (const std::optional<double> c = Contado(r, Columna(columna).campo))
            v = v.typeId() == QMetaType::Int ? QVariant(static_cast<int>(std::lround(*c))) : QVariant(*c);
    // A number is shown as the tool counts with it: held to its range (a
    // folder that cannot be written keeps the one stored).
    const RangoNumero *rango = RangoCampoDepart(Columna(columna).campo);
    if (!rango || (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Int)) return v;
    // With a range of 0 to 99, for example, a stored 120 shows as 99 and -3 shows as 0; a value
    // already inside the range returns the original variant untouched.
    const double acotado = rango->Acota(v.toDouble());
    if (acotado == v.toDouble()) return v;
    return v.typeId() == QMetaType::Int ? QVariant(static_cast<int>(acotado)) : QVariant(acotado);
}

QVariant ModeloRejilla::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QVariant v = Valor(index.row(), index.column());
        // An empty value gives the editor an empty string to start from, but shows nothing in the
        // cell.
        if (v.isNull()) return role == Qt::EditRole ? QVariant(QString()) : QVariant();
        if (v.typeId() == QMetaType::Double) return TextoNumero(v.toDouble());
        if (v.typeId() == QMetaType::Int) return QString::number(v.toInt());
        return v.toString();
    }
    case Qt::TextAlignmentRole: {
        const QVariant v = Valor(index.row(), index.column());
        // The alignment follows the value's kind, so numbers sit at the right and text at the
        // left.
        const bool numero = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int;
        return QVariant::fromValue(Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::BackgroundRole:
        // A colour callback that is unset or returns an invalid colour leaves the view's own
        // colours.
        if (ColorFondo) {
            const QColor c = ColorFondo(index.row(), index.column());
            if (c.isValid()) return c;
        }
        return {};
    case Qt::ForegroundRole:
        if (ColorTexto) {
            const QColor c = ColorTexto(index.row(), index.column());
            if (c.isValid()) return c;
        }
        return {};
    default:
        return {};
    }
}

QVariant ModeloRejilla::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole)
        return QString(Columna(section).titulo).replace(QLatin1Char('~'), QLatin1Char('\n'));
    return {};
}

Qt::ItemFlags ModeloRejilla::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Columna(index.column()).editable) f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloRejilla::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The model never writes. An accepted edit only emits valorEditado with the row's record, and
    // the cell shows the new value only after the owner posts it and the table's notice reaches
    // AvisoTabla.
    if (!index.isValid() || role != Qt::EditRole || !Columna(index.column()).editable) return false;
    const std::int64_t r = Registro(index.row());
    if (r < 0) return false;
    emit valorEditado(r, index.column(), value);
    return true;
}

void ModeloRejilla::AvisoTabla(Aviso a, std::int64_t registro, const plat::Campo *campo)
{
    // Posicion means only the cursor moved; Campo means a field of the current record changed, so
    // only that row is repainted; Estado means the table was opened or closed; any other notice
    // reloads the rows.
    switch (a) {
    case Aviso::Posicion:
        emit filaActualCambiada(FilaActual());
        return;
    case Aviso::Campo: {
        const int fila = FilaActual();
        if (fila >= 0 && columnCount() > 0) emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
        return;
    }
    case Aviso::Estado: {
        // Opened again, the table may hold its fields at other places.
        const std::vector<int> antes = indices_;
        Enlaza();
        // With other field places any cell may change, so the model resets even when the same
        // records are shown, and the rows are read again inside the reset.
        if (indices_ != antes) {
            beginResetModel();
            filas_ = tabla_.Active() ? tabla_.Filas() : std::vector<std::uint32_t>();
            endResetModel();
        } else {
            Recarga();
        }
        emit filaActualCambiada(FilaActual());
        return;
    }
    default:
        Recarga();
        emit filaActualCambiada(FilaActual());
    }
}

void ModeloRejilla::Recarga()
{
    std::vector<std::uint32_t> nuevas;
    if (tabla_.Active()) nuevas = tabla_.Filas();
    // When the records are the same, only their values may have changed, so every cell is
    // repainted and the view keeps its current cell. Other records reset the model, and
    // RejillaTabla then puts its current cell back on the cursor's row.
    if (nuevas == filas_) {
        if (!filas_.empty() && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    filas_ = std::move(nuevas);
    endResetModel();
}

RejillaTabla::RejillaTabla(plat::Tabla &t, std::vector<ColumnaRejilla> columnas, QWidget *parent)
    : QTableView(parent), tabla_(t)
{
    // The widths are copied out before the columns move into the model, and they are applied after
    // setModel has created the header sections.
    std::vector<int> anchos;
    for (const ColumnaRejilla &c : columnas)
        anchos.push_back(c.ancho);
    modelo_ = new ModeloRejilla(t, std::move(columnas), this);
    setModel(modelo_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    for (size_t i = 0; i < anchos.size(); ++i)
        setColumnWidth(static_cast<int>(i), anchos[i]);
    connect(modelo_, &ModeloRejilla::filaActualCambiada, this, [this] { SigueCursor(); });
    // A reset clears the view's current index, so a reset, like a cursor move, puts the current
    // cell back on the cursor's row.
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { SigueCursor(); });
    SigueCursor();
}

void RejillaTabla::SigueCursor()
{
    const int fila = modelo_->FilaActual();
    if (fila < 0) return;
    // The preferred column wins; otherwise the current column is kept, or column 0 when there is
    // no current cell yet.
    int col = columnaPreferida_ >= 0 ? columnaPreferida_ : currentIndex().column();
    if (col < 0) col = 0;
    const QModelIndex i = modelo_->index(fila, col);
    // When the cell is already current there is nothing to do; this also ends the round trip after
    // currentChanged has moved the cursor.
    if (i == currentIndex()) return;
    // siguiendo_ tells currentChanged that this move comes from the cursor, so that the cursor is
    // not moved back by bookmark.
    siguiendo_ = true;
    setCurrentIndex(i);
    siguiendo_ = false;
    scrollTo(i);
}

void RejillaTabla::currentChanged(const QModelIndex &actual, const QModelIndex &anterior)
{
    QTableView::currentChanged(actual, anterior);
    // A grid with one column to type in keeps its current cell there.
    if (columnaPreferida_ >= 0 && actual.isValid() && actual.column() != columnaPreferida_) {
        // setCurrentIndex calls currentChanged again with the preferred column, and that call
        // moves the cursor, so this call returns.
        setCurrentIndex(modelo_->index(actual.row(), columnaPreferida_));
        return;
    }
    // There is nothing to move when the change came from SigueCursor, when the cell was cleared,
    // or when the row is already the cursor's (another column of the same row).
    if (siguiendo_ || !actual.isValid() || actual.row() == modelo_->FilaActual()) return;
    const std::int64_t r = modelo_->Registro(actual.row());
    if (r < 0) return;
    // The row chosen shows chosen at once: what it starts may wait for a
    // table another program holds, and the window repaints meanwhile.
    if (selectionMode() == SingleSelection)
        selectionModel()->select(actual,
                                 QItemSelectionModel::ClearAndSelect |
                                     (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                                        : QItemSelectionModel::NoUpdate));
    plat::Marca m;
    m.registro = r;
    // When the table answers the move with its Posicion notice, that notice comes back through
    // filaActualCambiada to SigueCursor, which finds the cell already current.
    tabla_.GotoBookmarkIfValid(m);
}

void RejillaTabla::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Editando is checked after the base has closed the editor, so edicionTerminada fires only
    // when no editor is left open.
    if (!Editando()) emit edicionTerminada();
}

bool RejillaTabla::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click on the cell already chosen opens its editor at once. The view
    // would wait for a possible double click first, and a key typed
    // meanwhile (the count the click was for) would be lost to that wait.
    if (trigger == SelectedClicked && (editTriggers() & SelectedClicked))
        return QTableView::edit(index, EditKeyPressed, event);
    return QTableView::edit(index, trigger, event);
}
