#include "app/edicion_qt.h"

#include <QLabel>

EdicionQt::EdicionQt(QLabel *panelEstado) : panel_(panelEstado)
{
    FijaSelectorAula(&selector_);
    FijaPresentadorCambios(&cambios_);
    FijaVistaDescripcion(this);
}

EdicionQt::~EdicionQt()
{
    FijaSelectorAula(nullptr);
    FijaPresentadorCambios(nullptr);
    FijaVistaDescripcion(nullptr);
}

void EdicionQt::Descripcion(const QString &lineaEstado, const QString &)
{
    // The session information panel shows the second text once it exists.
    if (!panel_) return;
    panel_->setText(lineaEstado);
    panel_->setToolTip(lineaEstado);
}
