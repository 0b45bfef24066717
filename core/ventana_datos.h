#pragma once
// What the data checks ask of the data-entry window and of the main window's
// error pane. The windows live above the core: the data-entry window
// implements this interface and installs itself while it exists; with none
// installed (before the window is made, in headless runs and tests) every
// call does nothing and no table counts as the window's current one.

#include <QString>

namespace plat {
class Tabla;
}

class VentanaDatos
{
public:
    virtual ~VentanaDatos() = default;

    // The table the window's editing commands act on (its current dataset);
    // null when there is none.
    virtual plat::Tabla *TablaActual() { return nullptr; }
    // The filter bar of the subject entries shown, and the filter commands
    // (the window's menu item, the main window's button and menu item)
    // enabled.
    virtual void MuestraFiltroAsig() {}
    // The five filter combos emptied and the filter bar hidden.
    virtual void VaciaCombosFiltro() {}
    // The conditions of the filter dialog cleared and applied, the filter
    // commands disabled and the filter bar hidden.
    virtual void QuitaFiltroDialogo() {}
    // The window's current dataset numbered 1 to n in its current order in
    // field N, and left ordered by N.
    virtual void RenumeraN() {}
    // The subject-entries tab made the active one, unless it is already.
    virtual void MuestraTabAsig() {}
    // The teacher-pools tab made visible.
    virtual void MuestraTabAsigProf() {}
    // The main window opens or collapses the error pane as the errors table
    // asks.
    virtual void AjustaPanelErrores() {}
};

// The installed window, or a quiet stand-in.
VentanaDatos &VDatos();
// nullptr uninstalls. The caller keeps ownership.
void FijaVentanaDatos(VentanaDatos *v);

// The field by which the subject-entries grid is sorted; the data-entry
// window changes it when the user sorts that grid by a column title. The
// checks before a run number the subject entries in this order.
extern QString OrdenAsig;
