// The print command of the main window: the report of the window in front.

#include "app/mainform.h"

#include "app/mainform_textos.h"
#include "core/principal.h"
#include "core/ventana_datos.h"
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

namespace {

// The solution window that holds the focus, or that is itself the active
// window; null when the focus is elsewhere.
TMarcoSoluc *SolucionConFoco()
{
    const QWidget *foco = QApplication::focusWidget();
    const QWidget *activa = QApplication::activeWindow();
    for (TMarcoSoluc *m : ListaMarcoSoluc)
        if (m && ((foco && (foco == m || m->isAncestorOf(foco))) || activa == m)) return m;
    return nullptr;
}

} // namespace

void TMainForm::FilePrint()
{
    // The incidents window shown after a run lists its own table.
    if (FormIncidencias &&
        (FormIncidencias->isActiveWindow() || QApplication::activeModalWidget() == FormIncidencias)) {
        ImprimeListaDatos(ListaDatos::Incidencias, this);
        if (MarcoDatos) MarcoDatos->MuestraPanelPref();
        return;
    }
    bool impreso = false;
    if (!PanelSBDatos->isHidden() && MarcoDatos) {
        impreso = ImprimeDatos();
    } else if (!PanelSBSoluc->isHidden() && MarcoSoluc) {
        impreso = ImprimeSoluc(MarcoSoluc);
    } else if (TMarcoSoluc *m = SolucionConFoco()) {
        // Neither tool bar shows yet (right after Open, before a click in a
        // panel): the window in front decides.
        impreso = ImprimeSoluc(m);
    } else if (MarcoDatos) {
        impreso = ImprimeDatos();
    }
    if (!impreso)
        plat::Ui().Caja(Mensaje(txt::Otros::SNadaQueImprimir), TituloInformacion, plat::Icono::Informacion,
                        plat::Botones::Ok);
}

bool TMainForm::ImprimeDatos()
{
    TMarcoDatos *d = MarcoDatos;
    const QWidget *foco = QApplication::focusWidget();
    if (d->gridErrores && foco && (foco == d->gridErrores || d->gridErrores->isAncestorOf(foco))) {
        ImprimeListaDatos(ListaDatos::Errores, this);
        d->MuestraPanelPref();
        return true;
    }
    // The list shows what the user typed, a cell or box being typed
    // included.
    ConfirmaEdiciones();
    const Pagina *p = d->PageControl ? d->PageControl->PaginaActiva() : nullptr;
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
        const int r = plat::Ui().Caja(Mensaje(txt::Otros::SIncluirListAsig), TituloAtencion, plat::Icono::Pregunta,
                                      plat::Botones::SiNo);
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
    } else {
        return false;
    }
    return true;
}

bool TMainForm::ImprimeSoluc(TMarcoSoluc *m)
{
    // The reports print the view of MarcoSoluc: the window printed is the
    // current one.
    MarcoSoluc = m;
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
    } else {
        return false;
    }
    return true;
}
