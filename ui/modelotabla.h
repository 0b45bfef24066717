#pragma once
// The rows of a table cursor as a Qt item model, for the data grids.
//
// The model shows what the cursor shows (its order, range, filter and master
// row), one column per chosen field, and follows every change of the
// cursor's file, whichever cursor made it. It never moves the cursor to
// read: a grid of 20 000 rows costs one vector of record numbers. Editing a
// cell moves the cursor to that row (posting the row left, as leaving a row
// in a grid does) and puts it in edit state; the row is posted when the
// grid moves to another row (IrAFila) or the owner posts it. While the cursor
// inserts, its new row shows where it will stand until it is posted.
//
// Values: texts as stored; numbers and logical values as such (logical
// fields as check boxes). Failures of the cursor (a value that does not fit,
// a disk that refuses the write) are reported through errorTabla and leave
// the cell as it was; a row an event handler refused stays as it is, silently.
// The cursor must outlive the model.

#include "platform/dbf/tabla.h"

#include <functional>
#include <memory>
#include <QAbstractTableModel>
#include <utility>
#include <vector>

struct ColumnaTabla
{
    ColumnaTabla(QString c, QString t = {}, int a = 0, bool s = false)
        : campo(std::move(c)), titulo(std::move(t)), ancho(a), soloLectura(s)
    {
    }
    QString campo;
    QString titulo; // empty: the field's name
    int ancho = 0;  // in characters; 0: the field's width, at most 40
    bool soloLectura = false;
    // A column of a value looked up elsewhere (a name by the row's
    // abbreviation): its text for a record (-1: the row being inserted).
    // Read only; `campo` then names the column, not a field of the table.
    std::function<QString(std::int64_t registro)> calculo;
};

class ModeloTabla : public QAbstractTableModel, private plat::EnlaceDatos
{
    Q_OBJECT
public:
    // The width of a column in characters (header, horizontal).
    static constexpr int RolAncho = Qt::UserRole + 1;
    // The physical record number of a row (-1: the row being inserted).
    static constexpr int RolRegistro = Qt::UserRole + 2;

    explicit ModeloTabla(plat::Tabla &tabla, QObject *padre = nullptr);
    ~ModeloTabla() override;

    // No columns: every field of the table, titled by its name. A "~" in a
    // title starts its second line.
    void FijaColumnas(std::vector<ColumnaTabla> columnas);
    const std::vector<ColumnaTabla> &Columnas() const { return columnas_; }
    void PonTitulo(int columna, const QString &titulo);
    void PonAncho(int columna, int ancho);
    plat::Tabla &TablaDatos() const { return tabla_; }

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int rol = Qt::EditRole) override;
    // After a setData the cursor refused to be corrected (RechazoTecleado):
    // where the view that wrote it offers the text again; null otherwise.
    std::shared_ptr<std::function<void()>> TomaRechazo() { return std::exchange(rechazo_, nullptr); }

    // While the model tells its views of rows that came, went or moved:
    // a view's current row then moves by itself, not the user's doing.
    bool Cambiando() const { return cambiando_ > 0; }

    // The row of the cursor's current record, -1 when none.
    int FilaActual() const;
    // Moves the cursor to a row (posting a pending edit). False when the
    // move was refused by an event handler or failed.
    bool IrAFila(int fila);

signals:
    void filaActualCambiada(int fila);
    // A cell was changed through the model (the user's edit).
    void campoEditado(int fila, int columna);
    void errorTabla(const QString &texto);

private:
    void AvisoTabla(Aviso a, std::int64_t registro, const plat::Campo *campo) override;
    std::vector<std::int64_t> FilasDeLaTabla() const;
    void Recarga(Aviso a, std::int64_t registro);
    void ResuelveColumnas();
    int CampoDeColumna(int columna) const;
    bool Situa(std::int64_t registro);

    plat::Tabla &tabla_;
    std::vector<ColumnaTabla> columnas_;
    bool todas_ = true;
    bool abierta_ = false;
    int cambiando_ = 0;
    std::vector<int> campos_;         // field index of each column, -1 when missing
    std::vector<std::int64_t> filas_; // record of each row; -1 the row being inserted
    std::shared_ptr<std::function<void()>> rechazo_;
};
