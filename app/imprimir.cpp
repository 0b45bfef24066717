// The print command of the main window: the report of the window in front.

#include "app/mainform.h"

#include "core/principal.h"
#include "dataentry/datos.h"
#include "dialogs/incidencias.h"
#include "platform/interfaz.h"
#include "reports/listados_textos.h"
#include "reports/listas.h"
#include "solution/soluc.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include <QApplication>

void TMainForm::FilePrint()
{
    // The incidents window shown after a run lists its own table.
    if (FormIncidencias &&
        (FormIncidencias->isActiveWindow() || QApplication::activeModalWidget() == FormIncidencias)) {
        ImprimeListaDatos(ListaDatos::Incidencias, this);
        if (MarcoDatos) MarcoDatos->MuestraPanelPref();
        return;
    }
    if (!PanelSBDatos->isHidden() && MarcoDatos) {
        TMarcoDatos *d = MarcoDatos;
        const QWidget *foco = QApplication::focusWidget();
        if (d->gridErrores && foco && (foco == d->gridErrores || d->gridErrores->isAncestorOf(foco))) {
            ImprimeListaDatos(ListaDatos::Errores, this);
            d->MuestraPanelPref();
            return;
        }
        const Pagina *p = d->PageControl ? d->PageControl->PaginaActiva() : nullptr;
        if (!p) return;
        if (p == d->TabNomAsg) {
            ImprimeListaDatos(ListaDatos::NomAsg, this);
        } else if (p == d->TabAsig) {
            ImprimeListaDatos(ListaDatos::Asig, this);
        } else if (p == d->TabAsigProf) {
            ImprimeListaDatos(ListaDatos::AsigProf, this);
        } else if (p == d->TabProfes || p == d->TabGrupos || p == d->TabAulas) {
            const int r = plat::Ui().Caja(Mensaje(txt::Otros::SIncluirListAsig), TituloAtencion,
                                          plat::Icono::Pregunta, plat::Botones::SiNo);
            const ListaDatos l = p == d->TabProfes   ? ListaDatos::Prof
                                 : p == d->TabGrupos ? ListaDatos::Grup
                                                     : ListaDatos::Aula;
            // Yes asks for the resources with their subject entries, which
            // come with the other list reports.
            if (r == plat::RespNo) ImprimeListaDatos(l, this);
        }
        return;
    }
    if (!PanelSBSoluc->isHidden() && MarcoSoluc) {
        // The timetable prints and the session lists of the solution windows.
    }
}
