#pragma once
// "Añadir profesores": teachers added in blocks (anadirbloque.h). Choosing a
// department sets both prefixes from it; each block row takes the
// department typed and the default daily maximum and minimum; departments
// used that the department list lacks are added to it on OK.

#include "dialogs/anadirbloque.h"

#include <set>
#include <string>

class TFormAnadirProfes : public FormaAnadirBloque
{
    Q_OBJECT
public:
    explicit TFormAnadirProfes(QWidget *owner = nullptr);
    ~TFormAnadirProfes() override;

    QLabel *LNumProf, *LDeparProf, *LAbrevProf, *LNombreProf;
    ComboBusqueda *wwDBLookupDepartProf, *wwDBLookupDepartProf2;
    RejillaDatos *DBGridProfes;

    void wwDBLookupDepartProfChange();

protected:
    void ValoresBloque(plat::Tabla &t) override;
    void AntesDePostar() override;
    void AlConfirmar() override;

private:
    // The departments noted at each post of a scratch row, for the list.
    std::set<std::string> departamentos_;
};

// The dialog while it exists; null otherwise.
extern TFormAnadirProfes *FormAnadirProfes;
