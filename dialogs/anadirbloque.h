#pragma once
// "Añadir profesores" and "Añadir aulas": teachers or rooms added in numbered
// blocks (abbreviations a prefix and a two-digit number, names a prefix, a
// blank and the same number), or typed one by one, and the whole list
// reviewed before it is written.
//
// The dialog works on a scratch copy of the working table (proftemp.dbf,
// aulatemp.dbf), filled at opening. OK writes the copy back into the working
// table by abbreviation: new rows take a free slot of the in-memory array,
// existing ones are updated, and a listed row retyped under another
// abbreviation renames the record it is a copy of (its caller then has the
// entries and pools that name it follow); no row is ever deleted. An abbreviation that
// two rows of the list, or a row and a record it is no copy of, would share
// is refused where it is typed and again on OK, which writes nothing until
// it is mended: written back by abbreviation, one would overwrite the
// other. Cancel leaves the
// working tables as they were (the department list included). The model is
// not touched: the caller reads the table back into memory afterwards
// (EjecutaAnadirProfes, EjecutaAnadirAulas).

#include "ui/formas.h"
#include "ui/modelotabla.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class ComboBusqueda;
class Navegador;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class RejillaDatos;

namespace plat {
class Tabla;
}

// A listed teacher or room that OK renamed: its slot and the abbreviation
// it had.
struct AbrevCambiada
{
    int id = -1;
    std::string anterior;
};

class FormaAnadirBloque : public FormaModal
{
    Q_OBJECT
public:
    ~FormaAnadirBloque() override;

    QLabel *LExplica;
    QPushButton *BOK, *BCancelar, *BAnadirBloque;
    QSpinBox *EdNumProf;
    QLineEdit *EdAbrevEmpieza, *EdNombreEmpieza;
    Navegador *wwDBNavigator1;
    RejillaDatos *Grid;

    // Appends the block the scheme describes to the scratch table.
    void BAnadirBloqueClick();
    // Writes the scratch table into the working table; the dialog closes
    // with OK.
    void BOKClick();

    // Why the abbreviation `abrev` cannot be that of the scratch row
    // `registro` (its record from 0, as Filas() gives it; -1: the row being
    // inserted): empty when it can.
    QString AbrevRechazada(const QString &abrev, std::int64_t registro);

    // The working table, as the dialog opened it (its own cursor, by ABREV).
    plat::Tabla &TablaTrabajo() { return *trabajo_; }
    // The records the last OK renamed.
    const std::vector<AbrevCambiada> &Cambiadas() const { return cambiadas_; }
    plat::Tabla &TablaScratch() { return *scratch_; }

protected:
    // `profes`: the teachers' dialog, else the rooms'.
    FormaAnadirBloque(QWidget *owner, bool profes);
    // Builds the window around the block scheme's own boxes, fills the
    // scratch table and shows it in the grid with those columns.
    void Construye(QWidget *esquema, const QString &nombrePrefijo, const QString &abrevPrefijo,
                   std::vector<ColumnaTabla> columnas);
    // The values of a block row beyond abbreviation, name, grid and codes.
    virtual void ValoresBloque(plat::Tabla &t) = 0;
    // The boxes of the block scheme (those a block takes its texts from)
    // hold none the data file cannot keep; false, with a word and the box in
    // focus, when one does.
    bool PrefijosGuardables();
    // A scratch row about to be posted.
    virtual void AntesDePostar() {}
    // On OK, before the working table is written.
    virtual void AlConfirmar() {}

    const bool profes_;
    const QStringList campos_;   // copied at opening
    const QStringList escritos_; // written on OK

private:
    void Abre();
    // The panel of the block scheme's boxes.
    QWidget *esquema_ = nullptr;
    // The first row of the list whose abbreviation is refused, made current
    // and told; false when there is none.
    bool ListaRechazada();
    std::unique_ptr<plat::Tabla> trabajo_;
    plat::Tabla *scratch_;
    // The empty row a data-entry grid leaves in an empty table, removed on OK.
    int vacia_ = -1;
    // The scratch rows copied at opening: the abbreviation of the record
    // each one is a copy of, by the row's record (from 0).
    std::map<std::int64_t, QString> origen_;
    // Typed values are checked (not those the dialog writes itself).
    bool tecleado_ = false;
    std::vector<AbrevCambiada> cambiadas_;
};

// Runs a block dialog as the data-entry window does: the table's grid
// controls frozen, the dialog shown modally over `owner` and freed, the
// controls let go, and on OK the array read back from the table and the data
// marked modified. The teachers are also read back before the dialog (it
// looks for free slots in memory). `lee` reads the table back (by default
// the headless reader of core/tablas_datos.h); `cambiadas`, when given,
// receives the records OK renamed. The dialog's modal result.
int EjecutaAnadirProfes(QWidget *owner, std::function<void()> lee = {},
                        std::vector<AbrevCambiada> *cambiadas = nullptr);
int EjecutaAnadirAulas(QWidget *owner, std::function<void()> lee = {},
                       std::vector<AbrevCambiada> *cambiadas = nullptr);
