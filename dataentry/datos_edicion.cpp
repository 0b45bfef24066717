// Edit commands of the data grids. The commands themselves (cut, copy,
// paste, delete, insert, suppress, bring back, duplicate and replicate
// lines, find) come with their own Part; until then they stay disabled, in
// the window and in the main window.

#include "dataentry/datos.h"

#include "ui/principal.h"

void TMarcoDatos::DesactivaEdicion()
{
    Principal *p = PrincipalInstalada();
    if (!p) return;
    using M = Principal::Mando;
    for (M m : {M::MCortar, M::MCopiar, M::MPegar, M::MBorrar, M::MInsertar, M::MSuprimirLinea, M::MRecuperarLinea,
                M::MDuplicarLinea, M::MFiltro, M::MBuscar, M::MEnviaraDepart, M::SpeedButtonCorta,
                M::SpeedButtonCopia, M::SpeedButtonPega, M::SpeedButtonFiltro, M::SpeedButtonBusca})
        p->HabilitaMando(m, false);
}

void TMarcoDatos::ExpresionFiltroAsig()
{
    // The combo filter comes with the entry filters; until then the filter
    // bar stays disabled and the entries unfiltered.
}
