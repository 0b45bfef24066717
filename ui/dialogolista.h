#pragma once
// The lists of the lookup combos and of the search dialogs: the rows of a
// list cursor in a grid, a field to search by and an incremental search on
// it. The user types the beginning of a value and the list moves to the
// first row at or after it in that field's order; OK (Enter, a double
// click) leaves the list cursor on the chosen row, where the caller reads it.
//
// While the list is open the cursor is ordered by the search field; its own
// order comes back when the list closes, the chosen row staying current.

#include "ui/formas.h"
#include "ui/modelotabla.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class RejillaDatos;

namespace plat {
class Tabla;
}

class DialogoLista : public FormaModal
{
    Q_OBJECT
public:
    explicit DialogoLista(plat::Tabla &lista, QWidget *padre = nullptr);
    ~DialogoLista() override;

    void PonColumnas(std::vector<ColumnaTabla> columnas);
    // The field searched at first; with `elegir` the user may search by any
    // other column of the list ("Buscar por").
    void PonCampoBusqueda(const QString &campo, bool elegir);
    QString CampoBusqueda() const;
    // The incremental search: to the first row at or after `texto` in the
    // search field's order (a text that matches the beginning of a row
    // regardless of letter case finds it).
    void Busca(const QString &texto);

    RejillaDatos *Rejilla() const { return rejilla_; }
    QLineEdit *LineaBusqueda() const { return linea_; }
    QComboBox *BuscarPor() const { return buscarPor_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Ordena(const QString &campo);
    void Restaura();

    plat::Tabla &lista_;
    RejillaDatos *rejilla_;
    QLineEdit *linea_;
    QComboBox *buscarPor_;
    QLabel *etiquetaPor_, *etiquetaBusca_;
    QString campo_;
    QString indiceAntes_, camposAntes_;
    bool ordenada_ = false;
    bool elegir_ = true;
};
