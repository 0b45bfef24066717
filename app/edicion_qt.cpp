/*
 * Connects manual editing to the windows. The constructor registers the room selector, the changes
 * presenter and this object as the description view, and the destructor clears all three, so none
 * is used after this object is gone.
 */
#include "app/edicion_qt.h"

#include "solution/infosesion.h"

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

void EdicionQt::Descripcion(const QString &lineaEstado, const QString &panelSesion)
{
    if (panel_) {
        panel_->setText(lineaEstado);
        panel_->setToolTip(lineaEstado);
    }
    if (FormInfoSesion)
        if (auto *l = FormInfoSesion->findChild<QLabel *>(QStringLiteral("LSesEditada")))
            l->setText(panelSesion);
}
