#pragma once
// The incidents of the last generation request: the subject entries whose
// sessions found no teacher in their pool, one line each, as Inciden.dbf
// holds them. Shown modally after the generation dialog when the table has
// rows; the table is emptied when the next request begins.

#include "platform/dbf/tabla.h"

#include <QDialog>

class ModeloTabla;
class QLabel;
class QPushButton;
class QTableView;

class TFormIncidencias : public QDialog
{
public:
    explicit TFormIncidencias(QWidget *padre = nullptr);
    ~TFormIncidencias() override;

    // "inciden.dbf" of the database "Zelvar" in the order of its NASIG index.
    plat::Tabla wwTableIncidencias;
    QLabel *LDurante;
    QPushButton *BImprimir, *BCerrar;
    QTableView *wwDBGrid1;

    // Opens the table (throws plat::ErrorTabla) and lays its rows out.
    void AbreTabla();
    // Prints the list through the main window's print command.
    void BImprimirClick();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    ModeloTabla *modelo_ = nullptr;
};

// The window while it is shown; null otherwise.
extern TFormIncidencias *FormIncidencias;

// After a generation request: shows the incidents window when Inciden.dbf
// has rows. A table that cannot be read is told, and nothing is shown.
void MuestraIncidencias(QWidget *padre);
