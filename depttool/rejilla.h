#pragma once
// A grid over a dBase table cursor: the rows the cursor can see, in its
// order, some of its fields as columns. The grid follows the cursor's
// current row, and a row the user picks becomes the cursor's. A column may
// be editable; the grid itself writes nothing: it hands the typed value to
// its owner (valorEditado), which posts it as the tool's rules say.
//
// Column titles break their lines at "~", as the tool's titles are written.

#include "platform/dbf/tabla.h"

#include <functional>
#include <optional>
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QTableView>
#include <vector>

struct ColumnaRejilla
{
    QString campo;
    QString titulo;
    int ancho = 60; // pixels
    bool editable = false;
};

class ModeloRejilla : public QAbstractTableModel, private plat::EnlaceDatos
{
    Q_OBJECT
public:
    ModeloRejilla(plat::Tabla &t, std::vector<ColumnaRejilla> columnas, QObject *parent = nullptr);
    ~ModeloRejilla() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    const ColumnaRejilla &Columna(int c) const { return columnas_[static_cast<size_t>(c)]; }
    std::int64_t Registro(int fila) const;
    int FilaActual() const; // the cursor's row, -1 none
    // The value of a column in a row as stored, or as Contado gives it; a
    // number held to its range (RangoCampoDepart).
    QVariant Valor(int fila, int columna) const;
    // A number shown in place of the stored one (a total counted in
    // memory), by record and field; none: the stored one.
    std::function<std::optional<double>(std::int64_t registro, const QString &campo)> Contado;
    // The colours of a cell (invalid: the grid's own).
    std::function<QColor(int fila, int columna)> ColorFondo, ColorTexto;
    // What a row stands for, by its record (none: the record itself): a
    // click held while the window waited lands, once given, on the row
    // that stands for the same (retencion.h).
    std::function<QString(std::int64_t registro)> ClaveFila;

signals:
    void filaActualCambiada(int fila);
    void valorEditado(std::int64_t registro, int columna, const QVariant &valor);

private:
    void AvisoTabla(Aviso a, std::int64_t registro, const plat::Campo *campo) override;
    void Recarga();
    void Enlaza(); // each column's field in the open table

    plat::Tabla &tabla_;
    std::vector<ColumnaRejilla> columnas_;
    std::vector<int> indices_; // the field of each column in the table, -1 when missing
    std::vector<std::uint32_t> filas_;
};

class RejillaTabla : public QTableView
{
    Q_OBJECT
public:
    RejillaTabla(plat::Tabla &t, std::vector<ColumnaRejilla> columnas, QWidget *parent = nullptr);
    ModeloRejilla *Modelo() const { return modelo_; }
    // The column the current cell goes to when the cursor moves (-1: keep).
    void FijaColumnaPreferida(int c) { columnaPreferida_ = c; }
    // Puts the current cell on the cursor's row.
    void SigueCursor();
    // A value is being typed in a cell's editor.
    bool Editando() const { return state() == QAbstractItemView::EditingState; }
    using QTableView::edit;

signals:
    // The editor of a cell closed, its value handed on or taken back.
    void edicionTerminada();

protected:
    void currentChanged(const QModelIndex &actual, const QModelIndex &anterior) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    plat::Tabla &tabla_;
    ModeloRejilla *modelo_;
    int columnaPreferida_ = -1;
    bool siguiendo_ = false;
};

// The text of a number as the tool shows it: whole numbers without decimals,
// others with a decimal comma ("7,5").
QString TextoNumero(double v);
