// The tab control of the data-entry window: what happens before and after a
// tab change, on entering and leaving it, the show handlers of the subject
// names, teachers, groups and rooms, the navigators' moves and the key
// filter of the entry grids.

#include "dataentry/datos.h"

#include "core/archivo_datos.h"
#include "core/error.h"
#include "core/error_comun.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dataentry/datos_textos.h"
#include "dialogs/prefer.h"
#include "engine/claves.h"
#include "engine/edicion_textos.h"
#include "platform/interfaz.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/filtro.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rechazos.h"
#include "ui/rejilladatos.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace {

using M = Principal::Mando;

Principal *P()
{
    return PrincipalInstalada();
}

using validacion::PostaPendiente;

QString AbrevActual(plat::Tabla *t)
{
    if (!t || !t->Active() || t->IsEmpty()) return {};
    plat::Campo *c = t->FindField(QStringLiteral("ABREV"));
    return c ? c->AsString() : QString();
}

} // namespace

void TMarcoDatos::PageControlChanging()
{
    if (Principal *p = P()) {
        p->MuestraMando(M::OvcFontComboBox, true);
        p->MuestraMando(M::OvcComboSizeFontBox, true);
    }
    OcultaBuscar();
    CierraPagina();
    if (PageControl->PaginaActiva() == TabConex) {
        const QString abrev = AbrevActual(&DataMod->TablaConex);
        if (!abrev.isEmpty()) ConexionActual = abrev;
    }
}

bool TMarcoDatos::TerminaEdiciones()
{
    const int antes = RechazosDichos();
    // The side panel's texts go to the records the panel shows now, before
    // a command takes rows away or brings others in front.
    if (FormPref) FormPref->ConfirmaTextos();
    for (RejillaDatos *g : findChildren<RejillaDatos *>())
        g->TerminaEdicion();
    for (EditorCampo *e : findChildren<EditorCampo *>())
        e->Escribe();
    for (ComboBusqueda *c : findChildren<ComboBusqueda *>())
        c->Escribe();
    if (PageControl->PaginaActiva() == TabPGA) TerminaEdicionPGA();
    return RechazosDichos() == antes;
}

TMarcoDatos::Linea TMarcoDatos::LineaEnFirme()
{
    const int antes = RechazosDichos();
    // The user is told why (and, where the field offers it, the value again
    // where it was typed): it is corrected before anything moves the row
    // away from it or acts on it.
    if (!TerminaEdiciones()) return Linea::Rehusada;
    plat::Tabla *t = TablaActual;
    if (!t || !t->Active() || t->State() == plat::EstadoTabla::Consulta) return Linea::Lista;
    // Posted here, with the row handlers listening, the new line takes its
    // slot in memory before a command walks or fills the table with them
    // held still (which would post it past them, its record never read,
    // and give a copy of it the same slot).
    const bool nueva = t->State() == plat::EstadoTabla::Insercion;
    try {
        if (t->Modified()) {
            t->Post();
            return RechazosDichos() != antes ? Linea::Rehusada : Linea::Lista;
        }
        t->Cancel();
    } catch (const plat::Aborta &) {
        return Linea::Rehusada;
    } catch (const plat::ErrorTabla &e) {
        plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        return Linea::Rehusada;
    }
    return nueva ? Linea::Vacia : Linea::Lista;
}

void TMarcoDatos::CierraPagina()
{
    TerminaEdiciones();
    // The rows typed in the four master tabs are on disk and in their lists
    // before the tab is committed.
    try {
        for (plat::Tabla *t : {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula})
            PostaPendiente(*t);
    } catch (const plat::Aborta &) {
    }
    for (plat::Tabla *t :
         {&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList, &DataMod->TablaAulaList})
        if (t->Active()) t->Refresh();
    VaciaErrores();
    ValidaPagina();
    if (Principal *p = P()) {
        p->AjustaPanelErrores();
        p->HabilitaMando(M::SBLayout3, HayErrores == 0);
    }
}

bool TMarcoDatos::HayPendiente() const
{
    if (EditandoCelda() || ComentarioCambiado() || !modificadasPGA_.empty()) return true;
    for (const EditorCampo *e : findChildren<EditorCampo *>())
        if (e->Pendiente()) return true;
    for (const ComboBusqueda *c : findChildren<ComboBusqueda *>())
        if (c->Pendiente()) return true;
    for (const plat::Tabla *t : {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula,
                                 &DataMod->TablaAsig, &DataMod->TablaAsigEstruct, &DataMod->TablaAsigProf,
                                 &DataMod->TablaAsigDepart})
        if (t->Active() && t->State() != plat::EstadoTabla::Consulta && t->Modified()) return true;
    return false;
}

bool TMarcoDatos::EditandoCelda() const
{
    for (const RejillaDatos *g : findChildren<RejillaDatos *>())
        if (g->Editando()) return true;
    return FormPref && FormPref->TextoPendiente();
}

void TMarcoDatos::ConfirmaPagina()
{
    // Not while the window's own work holds its tables (rows written in
    // bulk, checks, a row being filled), nor from inside a modal dialog: the
    // generation dialog's copies come after the request committed, and a
    // dialog opened from the window is in the middle of its own work.
    if (confirmando_ || cerrada_ || !DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando ||
        DataMod->Sincronizando || DataMod->IdNuevo >= 0 || QApplication::activeModalWidget())
        return;
    // The side panel's preference texts go straight into their records.
    if (FormPref) FormPref->ConfirmaTextos();
    // Everything else the user did is in the model already: edits reach
    // their records row by row, and the commit of the tab that follows them
    // (numbering, names resolved, the tab's checks into the error pane)
    // runs once they are all in. Nothing pending and nothing edited since
    // the last commit: the window and the solution windows that follow it
    // stay as they are.
    if (!HayPendiente()) {
        // A new line nothing was typed into, left in front, is no change to
        // ask about: it stays for the user to type into or leave.
        const plat::Tabla *nueva = antesDeNueva_.tabla;
        if (nueva && nueva->State() == plat::EstadoTabla::Insercion && !nueva->Modified())
            DesmarcaNuevaSinTeclear();
        if (HuellaDatos() == huellaConfirmada_) return;
    }
    confirmando_ = true;
    struct Vuelta
    {
        bool &b;
        ~Vuelta() { b = false; }
    } vuelta{confirmando_};
    // Where the user is: the commit renumbers and re-reads, which moves the
    // cursors and leaves the window's current dataset on the entries.
    RejillaDatos *grid = GridActual;
    plat::Tabla *tabla = TablaActual, *maestra = TablaMaestra;
    const QString campo = grid && grid->Modelo() && grid->currentIndex().isValid()
                              ? grid->CampoDeColumna(grid->currentIndex().column())
                              : QString();
    QPointer<QWidget> foco = QApplication::focusWidget();
    if (foco && !isAncestorOf(foco)) foco = nullptr;
    // A cell's editor is closed by the commit: the user is back on its cell
    // in the grid, never on the editor left hidden (or gone), where the
    // next keys would go unseen.
    if (foco && grid && foco != grid && grid->isAncestorOf(foco)) foco = grid;
    // A row being typed is posted first, so that it is found again.
    if (grid) grid->TerminaEdicion();
    if (tabla && tabla->Active() && tabla->State() != plat::EstadoTabla::Consulta) {
        try {
            if (tabla->Modified())
                tabla->Post();
            else
                tabla->Cancel();
        } catch (const plat::Aborta &) {
        }
    }
    const plat::Marca marca = tabla && tabla->Active() ? tabla->GetBookmark() : plat::Marca{};
    CierraPagina();
    GridActual = grid;
    TablaActual = tabla;
    TablaMaestra = maestra;
    if (tabla && tabla->Active() && tabla->GetBookmark().registro != marca.registro)
        tabla->GotoBookmarkIfValid(marca);
    if (grid && !campo.isEmpty()) grid->PonCampoActual(campo);
    if (foco && foco->isVisible() && !foco->hasFocus()) foco->setFocus();
}

void TMarcoDatos::PageControlChange()
{
    HabilitaOrden(Orden::ReplicarLinea, false);
    Pagina *activa = PageControl->PaginaActiva();
    // The pools need subject names and teachers to name.
    if (activa == TabAsigProf && NNomAsg <= 0) {
        PageControl->PonPaginaActiva(TabNomAsg);
        TabNomAsg->setFocus();
        activa = TabNomAsg;
    }
    if (activa == TabAsigProf && NProf <= 0) {
        PageControl->PonPaginaActiva(TabProfes);
        TabProfes->setFocus();
        activa = TabProfes;
    }
    AsignaClav();

    MuestraPanelPagina();
    if (ListaActual == ListaProf) MuestraAsigProfDeProf();

    if (activa == TabNomAsg) DataSourceNomAsgDataChange();
    else if (activa == TabConex)
        DataSourceConexDataChange();

    // The entries' filter: the combos or the dialog, never both, and none
    // while entries are in error.
    if (activa == TabAsig) {
        HabilitaOrden(Orden::ReplicarLinea, true);
        HabilitaOrden(Orden::Filtro, !HayErroresAsig && !DataMod->TablaAsig.Filtered());
        Draw3D8->setVisible(!HayErroresAsig && wwFilterDialogAsig->Criterios().empty());
    }

    // The entry columns titled after the sort field of the tab.
    if (GridActual && (TablaActual == &DataMod->TablaAsig || TablaActual == &DataMod->TablaAsigEstruct))
        TitulaReferencias(GridActual);
    if (activa != TabDepart) DataMod->TablaProfList.SetFiltered(false);
    if (Principal *p = P()) p->PonTitulo();
    setFocus();
    if (Principal *p = P()) p->Sincroniza();
}

void TMarcoDatos::PageControlEnter()
{
    if (Principal *p = P()) {
        // The solution buttons go before the data's come: both at once
        // would widen the window past the screen for good.
        p->MuestraMando(M::PanelSBSoluc, false);
        p->MuestraMando(M::PanelSBGuardar, true);
        p->MuestraMando(M::PanelSBDatos, true);
        p->PonMenuDatos();
        p->MuestraMando(M::MEditar, true);
        p->HabilitaGenerar(Principal::LugarGenerar::PestanasDatos);
    }
    Pagina *activa = PageControl->PaginaActiva();
    if (activa == TabNomAsg) {
        MuestraPanelColorNomAsg();
        RecuperaRejilla();
    } else if (activa == TabDepart) {
        RecuperaRejilla();
    } else if (activa == TabProfes || activa == TabGrupos || activa == TabAulas) {
        MuestraPanelPref();
        if (activa == TabProfes) TabProfesShow();
        else if (activa == TabGrupos) TabGruposShow();
        else TabAulasShow();
    } else if (activa == TabAsig) {
        MuestraPanelPref();
        TabAsigShow();
    } else if (activa == TabConex) {
        MuestraPanelConex();
        TabConexShow();
    } else if (activa == TabAsigProf) {
        MuestraPanelPref();
        TabAsigProfShow();
    }
    Traduce();
    if (Principal *p = P()) p->AjustaPanelErrores();
}

void TMarcoDatos::RecuperaRejilla()
{
    if (GridActual) return;
    Pagina *activa = PageControl->PaginaActiva();
    if (activa == TabNomAsg) TabNomAsgShow();
    else if (activa == TabDepart) TabDepartShow();
    else if (activa == TabConex) TabConexShow();
    else if (activa == TabAsigProf) TabAsigProfShow();
}

void TMarcoDatos::PageControlExit()
{
    OcultaBuscar();
    // Edits not yet committed put the timetable out of step; the data as the
    // last commit left them do not.
    if ((CambiosEnDatos || CambiosEnPagina || DatosModificados) && HuellaDatos() != huellaConfirmada_)
        Regenerado = 0;
    if (Principal *p = P()) p->HabilitaMando(M::SBLayout3, HayErrores == 0);
}

void TMarcoDatos::gridErroresEnter()
{
    // The table always keeps one blank row.
    if (DataMod->TablaErrores.RecordCount() < 2 || HayErrores == 0) gridErrores->setEnabled(false);
    // Out of the tabs being mended the user may generate again: the request
    // checks the data anew.
    if (Principal *p = P()) p->HabilitaGenerar(Principal::LugarGenerar::ListaErrores);
}

void TMarcoDatos::TabAsigProfEnter()
{
    if (TablaActual) TablaActual->SetFilter(QString());
    MuestraPanelPref();
}

void TMarcoDatos::wwDBNavigatorClick(int boton)
{
    if (!TablaMaestra || !TablaMaestra->FindField(QStringLiteral("ABREV"))) return;
    // A row added or deleted moved the master while its handlers held the
    // change handler still: the tab follows its new current row now.
    if (boton == kNavInsertar || boton == kNavBorrar) {
        if (TablaMaestra == &DataMod->TablaProf) DataSourceProfDataChange();
        else if (TablaMaestra == &DataMod->TablaGrup) DataSourceGrupDataChange();
        else if (TablaMaestra == &DataMod->TablaAula) DataSourceAulaDataChange();
    }
    const QString abrev = AbrevActual(TablaMaestra);
    Pagina *activa = PageControl->PaginaActiva();
    EditorCampo *abreviatura = nullptr, *numero = nullptr;
    std::vector<QWidget *> cajas;
    if (activa == TabProfes) {
        abreviatura = wwDBEditAbrevProf;
        numero = wwDBEditNumProf;
        if (abrev != QLatin1String("*"))
            cajas = {wwDBEditAbrevProf, wwDBEditNumProf,  wwDBEditNomProf,
                     wwDBEditMaxHProf,  wwDBEditMinHProf, static_cast<QWidget *>(wwDBLookupDepartProf)};
    } else if (activa == TabGrupos) {
        abreviatura = wwDBEditAbrevGrup;
        numero = wwDBEditNumGrup;
    } else if (activa == TabAulas) {
        abreviatura = wwDBEditAbrevAula;
        numero = wwDBEditNumAula;
        if (abrev != QLatin1String("*"))
            cajas = {wwDBEditAbrevAula, wwDBEditNumAula, wwDBEditNomAula, wwDBEditMaxAAula, wwDBEditEdif};
    }
    if (!abreviatura) return;
    const bool pseudo = abrev == QLatin1String("*") && activa != TabGrupos;
    if (!pseudo) {
        if (!NoNuevosNombres)
            for (QWidget *w : cajas)
                w->setEnabled(true);
        (NoNuevosNombres ? numero : abreviatura)->setFocus();
    }
    ActualizaPanelPref();
}

QChar TMarcoDatos::FiltraTeclaAsig(const QString &campo, QChar tecla)
{
    if (tecla == QChar(0x08)) return tecla;
    const bool cifra = tecla >= QLatin1Char('0') && tecla <= QLatin1Char('9');
    const QChar media(0x00BD);
    // The numbers are taken whole and checked as the cell is left: a minus
    // dropped here would leave the rest to be taken as another number.
    if (campo == QLatin1String("NHORAS"))
        return cifra ? tecla : tecla == QLatin1Char('"') ? media : QChar();
    if (campo == QLatin1String("SESI"))
        return cifra || tecla == QLatin1Char('.') ? tecla : tecla == QLatin1Char('"') ? media : QChar();
    if (campo == QLatin1String("SESICON"))
        return cifra || tecla == QLatin1Char('.') || tecla == QLatin1Char('(') || tecla == QLatin1Char(')') ? tecla
               : tecla == QLatin1Char('"')                                                             ? media
                                                                                                       : QChar();
    return tecla;
}

void TMarcoDatos::DBGridAsigKeyPress(RejillaDatos *grid, QChar &tecla)
{
    tecla = FiltraTeclaAsig(grid->CampoActual(), tecla);
}

// ---------------------------------------------------------------- show handlers

void TMarcoDatos::TabNomAsgShow()
{
    TablaActual = &DataMod->TablaNomAsg;
    TablaMaestra = nullptr;
    GridActual = DBGridNomAsg;
    DesactivaEdicion();
    HabilitaOrden(Orden::Buscar, true);
    HabilitaOrden(Orden::SuprimirLinea, !NoNuevosNombres);
    HabilitaOrden(Orden::Insertar, !NoNuevosNombres);
    // A data set without names starts with one, as its new-row handler
    // fills it.
    plat::Tabla &t = DataMod->TablaNomAsg;
    if (NNomAsg <= 0 && t.Active() && t.IsEmpty() && t.OnNewRecord) {
        try {
            t.Append();
        } catch (const plat::Aborta &) {
        }
    }
    DataSourceNomAsgDataChange();
    Ordena(OrdenNomAsg);
    RenumeraN();
}

void TMarcoDatos::TabNomAsgExit()
{
    PostaPendiente(DataMod->TablaNomAsg);
    if (DataMod->TablaNomAsgList.Active()) DataMod->TablaNomAsgList.Refresh();
}

void TMarcoDatos::TabProfesShow()
{
    MuestraTabRecurso(1);
}

void TMarcoDatos::TabGruposShow()
{
    MuestraTabRecurso(2);
}

void TMarcoDatos::TabAulasShow()
{
    MuestraTabRecurso(3);
}

RejillaDatos *TMarcoDatos::GridEstructura(int tipo) const
{
    return tipo == 1 ? DBGridAsigProf : tipo == 2 ? DBGridAsigGrup : DBGridAsigAula;
}

void TMarcoDatos::MuestraTabRecurso(int tipo)
{
    RejillaDatos *grid = GridEstructura(tipo);
    if (GridActual == grid) return;
    DesactivaEdicion();
    plat::Tabla &estruct = DataMod->TablaAsigEstruct;
    if (tipo == 3) estruct.SetFiltered(false);
    if (!estruct.Active()) estruct.Open();
    grid->PonColumnaVisible(QStringLiteral("PREF"), false);
    TablaActual = &estruct;
    estruct.Tag = tipo;
    TablaMaestra = tipo == 1 ? &DataMod->TablaProf : tipo == 2 ? &DataMod->TablaGrup : &DataMod->TablaAula;
    OcultaCamposAsig();
    FiltraEstructura(tipo);
    Ordena(tipo == 1 ? OrdenProf : tipo == 2 ? OrdenGrup : OrdenAula);
    if (!estruct.IsEmpty()) RenumeraN();
    GridActual = grid;
    ListaActual = tipo == 1 ? ListaProf : tipo == 2 ? ListaGrup : ListaAula;
    grid->IrAPrimerCampo();
    MuestraDesdeIzquierda(grid);
    // The side of the tab follows the master's current row from the start
    // (the undetermined row "*" takes no edits).
    if (tipo == 1) DataSourceProfDataChange();
    else if (tipo == 2) DataSourceGrupDataChange();
    else DataSourceAulaDataChange();
}

void TMarcoDatos::MuestraDesdeIzquierda(RejillaDatos *grid)
{
    // The grid opens at its first columns, whichever its current column is.
    grid->horizontalScrollBar()->setValue(0);
}
