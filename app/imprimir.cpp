// The print command of the main window: the report of the window in front.

#include "app/mainform.h"

#include "core/principal.h"
#include "dataentry/datos.h"
#include "dialogs/incidencias.h"
#include "platform/interfaz.h"
#include "reports/horario.h"
#include "reports/horarios.h"
#include "reports/listados_textos.h"
#include "reports/listas.h"
#include "reports/listasd.h"
#include "reports/listasotras.h"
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
        } else if (p == d->TabConex) {
            ImprimeConexiones(this);
        } else if (p == d->TabPGA) {
            ImprimeCuadroCruzado(this);
        } else if (p == d->TabResPref) {
            ImprimeRecuentoPref(this);
        } else if (p == d->TabProfes || p == d->TabGrupos || p == d->TabAulas) {
            const int r = plat::Ui().Caja(Mensaje(txt::Otros::SIncluirListAsig), TituloAtencion,
                                          plat::Icono::Pregunta, plat::Botones::SiNo);
            const ListaDatos l = p == d->TabProfes   ? ListaDatos::Prof
                                 : p == d->TabGrupos ? ListaDatos::Grup
                                                     : ListaDatos::Aula;
            if (r == plat::RespNo) {
                ImprimeListaDatos(l, this);
            } else if (r == plat::RespSi) {
                ImprimeEstructura(l == ListaDatos::Prof   ? TFormEstructPr::Profesores
                                  : l == ListaDatos::Grup ? TFormEstructPr::Grupos
                                                          : TFormEstructPr::Aulas,
                                  this);
            }
        }
        return;
    }
    if (!PanelSBSoluc->isHidden() && MarcoSoluc) {
        TMarcoSoluc *m = MarcoSoluc;
        const Pagina *p = m->PageControl ? m->PageControl->PaginaActiva() : nullptr;
        const Pagina *otro = m->PageControlOtros ? m->PageControlOtros->PaginaActiva() : nullptr;
        // The timetable views print their timetables.
        const int tipo = m->VistaDePagina(p);
        if (tipo >= kVistaProf && tipo <= kVistaAula) {
            ImprimeHorario(this);
        } else if (tipo >= kVistaProfes && tipo <= kVistaAulas) {
            ImprimeHorarios(this);
        } else if (p == m->TabSinColocar || p == m->TabColocadas) {
            ImprimeListaSesiones(this);
        } else if (p == m->TabOtros && (otro == m->TabInfHorProf || otro == m->TabProfDisp)) {
            ImprimeInformeProfesores(this);
        } else if (p == m->TabOtros && otro) {
            ImprimeListaSesiones(this);
        }
    }
}
