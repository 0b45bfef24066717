/*
 * Shows a plat::Tabla to Qt views as a table model. columnas_ lists the columns, taken from every
 * field when the list is empty; campos_ maps each to a field index or -1; filas_ holds each row's
 * record number, with -1 for the row being inserted. Notices handed to AvisoTabla repaint on
 * position and field changes and otherwise go to Recarga, which compares a fresh row list with
 * filas_ and tells the views the smallest change. setData places the table on the row's record,
 * opens it for editing and turns the table's exceptions into false, a kept refusal or errorTabla.
 */
#include "ui/modelotabla.h"

#include <algorithm>
#include <QLocale>

using plat::Campo;
using plat::EstadoTabla;
using plat::Tabla;
using plat::TipoCampo;

ModeloTabla::ModeloTabla(Tabla &tabla, QObject *padre) : QAbstractTableModel(padre), tabla_(tabla)
{
    tabla_.Conecta(this);
    // abierta_ remembers whether the table was open, so Recarga can tell an opening or closing
    // from other changes.
    abierta_ = tabla_.Active();
    ResuelveColumnas();
    filas_ = FilasDeLaTabla();
}

ModeloTabla::~ModeloTabla() = default;

namespace {
// Raises the counter for its scope and lowers it on the way out, exceptions included, so
// cambiando_ is nonzero only while a rebuild runs.
struct Cuenta
{
    explicit Cuenta(int &n) : n_(n) { ++n_; }
    ~Cuenta() { --n_; }
    int &n_;
};
} // namespace

void ModeloTabla::FijaColumnas(std::vector<ColumnaTabla> columnas)
{
    const Cuenta c(cambiando_);
    beginResetModel();
    // An empty list means every field of the table, read again each time ResuelveColumnas runs.
    todas_ = columnas.empty();
    columnas_ = std::move(columnas);
    ResuelveColumnas();
    filas_ = FilasDeLaTabla();
    endResetModel();
}

void ModeloTabla::PonTitulo(int columna, const QString &titulo)
{
    if (columna < 0 || static_cast<size_t>(columna) >= columnas_.size()) return;
    columnas_[static_cast<size_t>(columna)].titulo = titulo;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

void ModeloTabla::PonAncho(int columna, int ancho)
{
    if (columna < 0 || static_cast<size_t>(columna) >= columnas_.size()) return;
    columnas_[static_cast<size_t>(columna)].ancho = ancho;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

void ModeloTabla::ResuelveColumnas()
{
    if (todas_) {
        // Rebuilt from the field definitions, so titles and widths set by PonTitulo or PonAncho
        // are lost when the table reopens.
        columnas_.clear();
        if (tabla_.Active())
            for (const plat::DefCampo &d : tabla_.FieldDefs())
                columnas_.push_back({d.nombre, {}, 0, false});
    }
    // Computed columns and names the table lacks stay -1, and data, flags and headerData treat
    // them as having no field.
    campos_.assign(columnas_.size(), -1);
    if (!tabla_.Active()) return;
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (Campo *c = tabla_.FindField(columnas_[i].campo); c && !columnas_[i].calculo)
            campos_[i] = c->Index();
}

int ModeloTabla::CampoDeColumna(int columna) const
{
    if (columna < 0 || static_cast<size_t>(columna) >= campos_.size()) return -1;
    return campos_[static_cast<size_t>(columna)];
}

std::vector<std::int64_t> ModeloTabla::FilasDeLaTabla() const
{
    std::vector<std::int64_t> v;
    if (!tabla_.Active()) return v;
    const std::vector<std::uint32_t> registros = tabla_.Filas();
    v.assign(registros.begin(), registros.end());
    const int insercion = tabla_.FilaInsercion();
    // {7,8,9} with the insertion at 1 gives {7,-1,8,9}; an insertion place past the end is
    // clamped, appending -1.
    if (insercion >= 0)
        v.insert(v.begin() + std::min<std::ptrdiff_t>(insercion, static_cast<std::ptrdiff_t>(v.size())), -1);
    return v;
}

int ModeloTabla::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloTabla::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant ModeloTabla::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= rowCount() || !tabla_.Active()) return {};
    const std::int64_t registro = filas_[static_cast<size_t>(indice.row())];
    // The record number is answered for any column, -1 on the insertion row.
    if (rol == RolRegistro) return QVariant::fromValue<qlonglong>(registro);
    // A computed column is given the row's record number, which may be -1.
    if (const auto &calculo = columnas_[static_cast<size_t>(indice.column())].calculo)
        return rol == Qt::DisplayRole || rol == Qt::EditRole ? QVariant(calculo(registro)) : QVariant();
    const int campo = CampoDeColumna(indice.column());
    if (campo < 0) return {};
    const TipoCampo tipo = tabla_.Fields(campo).Tipo();
    const QVariant v = tabla_.Valor(registro, campo);
    switch (rol) {
    case Qt::DisplayRole:
        // A logical field shows no text; its check box comes from CheckStateRole.
        if (tipo == TipoCampo::Logico) return {};
        // Twelve significant digits in the user's locale: 0.1+0.2 shows 0.3 rather than a long
        // binary tail; EditRole keeps the raw value.
        if (tipo == TipoCampo::Real && v.isValid()) return QLocale().toString(v.toDouble(), 'g', 12);
        return v;
    case Qt::EditRole:
        return v;
    case Qt::CheckStateRole:
        if (tipo != TipoCampo::Logico) return {};
        return v.toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (tipo == TipoCampo::EnteroCorto || tipo == TipoCampo::Entero || tipo == TipoCampo::Real)
            return QVariant::fromValue<int>(Qt::AlignRight | Qt::AlignVCenter);
        if (tipo == TipoCampo::Logico) return QVariant::fromValue<int>(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant ModeloTabla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || seccion < 0 || static_cast<size_t>(seccion) >= columnas_.size())
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    const ColumnaTabla &c = columnas_[static_cast<size_t>(seccion)];
    if (rol == Qt::DisplayRole) {
        QString t = c.titulo.isEmpty() ? c.campo : c.titulo;
        // A tilde breaks the title: "Fecha~alta" shows on two lines.
        return t.replace(QLatin1Char('~'), QLatin1Char('\n'));
    }
    if (rol == RolAncho) {
        // A width set by PonAncho wins; otherwise the field's own width is held within 1..40, and
        // 10 serves a column with no field or a closed table.
        if (c.ancho > 0) return c.ancho;
        const int campo = tabla_.Active() ? CampoDeColumna(seccion) : -1;
        return campo < 0 ? 10 : std::clamp(tabla_.Fields(campo).Ancho(), 1, 40);
    }
    return {};
}

Qt::ItemFlags ModeloTabla::flags(const QModelIndex &indice) const
{
    if (!indice.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int campo = tabla_.Active() ? CampoDeColumna(indice.column()) : -1;
    if (campo < 0 || columnas_[static_cast<size_t>(indice.column())].soloLectura) return f;
    const TipoCampo tipo = tabla_.Fields(campo).Tipo();
    // Memo and Otro fields are never edited in the cell; logical ones toggle by their check box.
    if (tipo == TipoCampo::Memo || tipo == TipoCampo::Otro) return f;
    if (tipo == TipoCampo::Logico) return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool ModeloTabla::Situa(std::int64_t registro)
{
    // The insertion row can be reached only while the table is inserting; nothing moves.
    if (registro < 0) return tabla_.State() == EstadoTabla::Insercion;
    // Already on the record (RecNo one above it): no move. While inserting this shortcut is not
    // taken, so a real record always goes through GotoBookmark.
    if (tabla_.State() != EstadoTabla::Insercion && tabla_.RecNo() - 1 == registro) return true;
    tabla_.GotoBookmark(plat::Marca{registro});
    return true;
}

bool ModeloTabla::setData(const QModelIndex &indice, const QVariant &valor, int rol)
{
    // Cleared first, so rechazo_ speaks only of this call.
    rechazo_.reset();
    if (!(flags(indice) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    if (rol != Qt::EditRole && rol != Qt::CheckStateRole) return false;
    const int campo = CampoDeColumna(indice.column());
    try {
        if (!Situa(filas_[static_cast<size_t>(indice.row())])) return false;
        // From Consulta the table is put into editing first; other states are written as they are.
        if (tabla_.State() == EstadoTabla::Consulta) tabla_.Edit();
        Campo &c = tabla_.Fields(campo);
        // Only Qt::Checked sets true; a partial check stores false.
        if (rol == Qt::CheckStateRole)
            c.SetAsBoolean(valor.toInt() == Qt::Checked);
        else
            c.SetValue(valor);
        emit campoEditado(indice.row(), indice.column());
        return true;
    } catch (const plat::RechazoTecleado &r) {
        rechazo_ = r.DeNuevo;
        return false;
    } catch (const plat::Aborta &) {
        return false;
    } catch (const plat::ErrorTabla &e) {
        emit errorTabla(e.Texto());
        return false;
    }
}

int ModeloTabla::FilaActual() const
{
    if (!tabla_.Active()) return -1;
    if (tabla_.State() == EstadoTabla::Insercion) {
        // While inserting, the current row is the -1 row, found by its place in filas_.
        const auto it = std::find(filas_.begin(), filas_.end(), -1);
        return it == filas_.end() ? -1 : static_cast<int>(it - filas_.begin());
    }
    return tabla_.FilaActual();
}

bool ModeloTabla::IrAFila(int fila)
{
    if (fila < 0 || static_cast<size_t>(fila) >= filas_.size()) return false;
    try {
        return Situa(filas_[static_cast<size_t>(fila)]);
    } catch (const plat::Aborta &) {
        return false;
    } catch (const plat::ErrorTabla &e) {
        emit errorTabla(e.Texto());
        return false;
    }
}

void ModeloTabla::AvisoTabla(Aviso a, std::int64_t registro, const Campo *campo)
{
    switch (a) {
    case Aviso::Posicion:
        emit filaActualCambiada(FilaActual());
        return;
    case Aviso::Campo: {
        const int fila = FilaActual();
        if (fila < 0 || !campo) return;
        // Every column showing the field repaints, since one field may sit in several columns.
        for (size_t i = 0; i < campos_.size(); ++i)
            if (campos_[i] == campo->Index())
                emit dataChanged(index(fila, static_cast<int>(i)), index(fila, static_cast<int>(i)));
        return;
    }
    default:
        Recarga(a, registro);
    }
}

// Tells the views as little as describes the change: the same rows repaint,
// one row more or less is inserted or removed, anything else resets.
void ModeloTabla::Recarga(Aviso a, std::int64_t registro)
{
    const Cuenta c(cambiando_);
    if (tabla_.Active() != abierta_) { // opened or closed: the columns may be others
        beginResetModel();
        abierta_ = tabla_.Active();
        ResuelveColumnas();
        filas_ = FilasDeLaTabla();
        endResetModel();
        return;
    }
    std::vector<std::int64_t> nuevas = FilasDeLaTabla();
    const int columnas = columnCount();
    // Same rows: a Registro or Estado notice for a listed record repaints that row, anything else
    // repaints all.
    if (nuevas == filas_) {
        if (filas_.empty() || columnas == 0) return;
        if (a == Aviso::Registro || a == Aviso::Estado) {
            const auto it = std::find(filas_.begin(), filas_.end(), registro);
            if (it != filas_.end()) {
                const int f = static_cast<int>(it - filas_.begin());
                emit dataChanged(index(f, 0), index(f, columnas - 1));
                return;
            }
        }
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnas - 1));
        return;
    }
    // Gives the index of the one extra element when the rest keep their order, else -1: {7,8,9}
    // against {7,-1,8,9} gives 1, and an extra at the end gives the shorter list's size.
    auto unaDeMas = [](const std::vector<std::int64_t> &largas, const std::vector<std::int64_t> &cortas) {
        if (largas.size() != cortas.size() + 1) return -1;
        const auto par = std::mismatch(cortas.begin(), cortas.end(), largas.begin());
        const auto i = par.second - largas.begin();
        return std::equal(par.first, cortas.end(), largas.begin() + i + 1) ? static_cast<int>(i) : -1;
    };
    if (const int i = unaDeMas(nuevas, filas_); i >= 0) {
        // Begin, swap the list, then end, the order Qt models require, so views see the old rows
        // until the insert is announced.
        beginInsertRows({}, i, i);
        filas_ = std::move(nuevas);
        endInsertRows();
    } else if (const int j = unaDeMas(filas_, nuevas); j >= 0) {
        beginRemoveRows({}, j, j);
        filas_ = std::move(nuevas);
        endRemoveRows();
    } else {
        // Two or more rows differing, or a reordering, resets the views.
        beginResetModel();
        filas_ = std::move(nuevas);
        endResetModel();
    }
}
