#pragma once
// The find and replace dialog of the data-entry window: it searches the
// selected column of the grid in front for a text, row by row from the
// current one, forwards or backwards, and replaces the value of that column
// in the row found, once or in every further row that matches.
//
// It floats on top of the main window without blocking it, so that the user
// keeps working in the grid; closing it only hides it. It holds no data of
// its own: at each command it asks for the grid and the cursor in front.
//
//   FormBuscar = new TFormBuscar(ventanaPrincipal);
//   FormBuscar->Rejilla = [] { return MarcoDatos->GridActual; };
//   FormBuscar->Tabla = [] { return MarcoDatos->TablaActual; };
//   FormBuscar->show();

#include <functional>
#include <QWidget>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RejillaDatos;

namespace plat {
class Tabla;
struct Marca;
} // namespace plat

class TFormBuscar : public QWidget
{
    Q_OBJECT
public:
    explicit TFormBuscar(QWidget *duena = nullptr);

    QLabel *LBuscar, *LReemplazar;
    QLineEdit *TextoBuscar, *TextoReemplazar;
    // Item 0 forwards, 1 backwards.
    QGroupBox *RBDireccion;
    QRadioButton *RBAdelante, *RBAtras;
    // The whole value must equal the text.
    QCheckBox *CBPalabraCompleta;
    // Upper and lower case count as equal.
    QCheckBox *CBMayoMin;
    QPushButton *BBusca, *BReemplazar, *BReemplazaTodo;

    // The grid and cursor in front (null: none).
    std::function<RejillaDatos *()> Rejilla;
    std::function<plat::Tabla *()> Tabla;

    // Moves the cursor to the next row (or the previous one backwards)
    // whose value in the selected column matches; 1 when found, 0 when the
    // end (or the start) was reached without one. The row it starts on is
    // never looked at, and it does not wrap around.
    int BuscaSiguiente();
    // 1 when the value matches the text under the two check boxes.
    int CoincideTexto(const QString &valor, const QString &texto) const;

    void BBuscaClick();
    // The selected column of the current row takes the replacement (no
    // search first).
    void BReemplazarClick();
    // The current row when it matches, and every further row that matches
    // in the direction chosen (below it forwards, above it backwards), take
    // the replacement; rows on the other side of the cursor are left.
    void ReemplazaTodo0Click();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    // The rows from the current one on, in the direction chosen, whose
    // `campo` matches, in the order met; the cursor stays where it was.
    std::vector<plat::Marca> Coincidencias(plat::Tabla &t, const QString &campo);
    // The selected column's field written with `texto` in the current row;
    // false (with a word) when the table refused it.
    bool Reemplaza(plat::Tabla &t, const QString &campo, const QString &texto);
    // The replacement text as the selected column of `g` would take it
    // typed, in `texto`; false, with a word, when the column would refuse
    // it.
    bool Reemplazable(RejillaDatos &g, QString &texto);
};

// The dialog once made (it lives as long as the data-entry window); null
// before the first find.
extern TFormBuscar *FormBuscar;
