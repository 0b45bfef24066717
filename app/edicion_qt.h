#pragma once
// What manual editing asks of the windows, answered by the program's own:
// the changes viewer, the room picker, and the description of what is being
// moved in panel 2 of the status line. Installed by the main window while it
// exists.

#include "dialogs/vercambios.h"
#include "engine/edicion.h"
#include "solution/selecaula.h"

class QLabel;

class EdicionQt final : public VistaDescripcion
{
public:
    // `panelEstado`: the status panel that shows the description.
    explicit EdicionQt(QLabel *panelEstado);
    ~EdicionQt() override;
    void Descripcion(const QString &lineaEstado, const QString &panelSesion) override;

private:
    QLabel *panel_;
    SelectorAulaVentana selector_;
    PresentadorCambiosVentana cambios_;
};
