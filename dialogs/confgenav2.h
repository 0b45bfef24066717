#pragma once
// The weight sets of advanced generation: an editor over the rows of
// confgen.DBF (the data module's TablaConfGen), each a description and the
// five weights with which the proposals of a run are ranked. The row left
// current when the dialog closes is the run's weight set.

#include "ui/formas.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace plat {
class Tabla;
}

class TFormConfGenAv2 : public QDialog
{
public:
    // Opens the table when it is closed and makes current its first row
    // whose weights are those in force, else its first row.
    explicit TFormConfGenAv2(QWidget *padre = nullptr);

    // The description: one line of the table, 200 characters, written into
    // its row as the row is posted or left; a letter the table cannot hold
    // is refused then, and the row keeps its description.
    Memo *wwDBEdit1;
    // HUECOS, PROHIB, PREFER, ALTER and PONDER, 0 to 100.
    QSpinBox *wwDBSpinEdit1, *wwDBSpinEdit2, *wwDBSpinEdit3, *wwDBSpinEdit4, *wwDBSpinEdit5;
    QWidget *wwDBNavigator1;
    QPushButton *BOK;

    // Posts the row being edited or inserted; the dialog closes with OK.
    // A description the table cannot keep is told and the dialog stays.
    void BOKClick();
    // The navigator: 0 first, 1 prior, 2 next, 3 last, 4 insert, 5 delete.
    void Navega(int boton);

protected:
    void reject() override;

private:
    plat::Tabla *Tabla() const;
    void Muestra();
    void Cambia(const char *campo, const QVariant &valor);
    bool Guarda();

    bool mostrando_ = false;
};
