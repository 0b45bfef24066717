// The side panels docked in the main window's information panel, one at a
// time, by the tab in front: the preference editor on the teacher, group,
// room, entries and cross-table tabs, the subject-name colours on the names
// tab, the connection distribution on the connections tab. The preference
// editor is loaded from the row in front (PreparaPref): its entry, teacher,
// group and room parts come from their records in memory, so what it edits
// reaches them directly. Also the pool lines of the teacher tab, and the
// focus leaving an entry-structure grid.

#include "dataentry/datos.h"

#include "core/modelo.h"
#include "core/modulo.h"
#include "core/ventana_datos.h"
#include "dataentry/datos_textos.h"
#include "dialogs/colornomasg.h"
#include "dialogs/prefer.h"
#include "engine/cuadros.h"
#include "platform/codepage.h"
#include "solution/districonex.h"
#include "solution/infosesion.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"
#include "ui/traduccion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <string>

namespace {

void Oculta(QWidget *w)
{
    if (w) w->hide();
}

// A panel docked in the side panel of the main window, its owner.
template <class Panel> Panel *Acoplado(Panel *&instancia)
{
    if (!instancia) {
        Principal *p = PrincipalInstalada();
        instancia = new Panel(p ? p->Ventana() : nullptr);
        if (p) p->Acopla(instancia, Principal::Panel::Info);
    }
    return instancia;
}

QString Texto(plat::Tabla *t, const QString &campo)
{
    if (!t || !t->Active() || t->IsEmpty()) return {};
    plat::Campo *c = t->FindField(campo);
    return c ? c->AsString() : QString();
}

std::string Ansi(plat::Tabla *t, const QString &campo)
{
    if (!t || !t->Active() || t->IsEmpty()) return {};
    plat::Campo *c = t->FindField(campo);
    return c ? c->AsAnsi() : std::string();
}

} // namespace

// ---------------------------------------------------------------- showing the panels

void TMarcoDatos::MuestraPanelPref()
{
    Oculta(FormDistriConex);
    Oculta(FormColorNomAsg);
    Oculta(FormInfoSesion);
    Pagina *activa = PageControl->PaginaActiva();
    if (activa == TabProfes || activa == TabGrupos || activa == TabAulas || activa == TabAsig ||
        activa == TabPGA) {
        TFormPref *f = Acoplado(FormPref);
        TraduceForm(f);
        f->show();
        ActualizaPanelPref();
    } else {
        Oculta(FormPref);
    }
}

void TMarcoDatos::MuestraPanelColorNomAsg()
{
    Oculta(FormPref);
    Oculta(FormDistriConex);
    Oculta(FormInfoSesion);
    if (PageControl->PaginaActiva() != TabNomAsg) {
        Oculta(FormColorNomAsg);
        return;
    }
    TFormColorNomAsg *f = Acoplado(FormColorNomAsg);
    f->Tabla = &DataMod->TablaNomAsg;
    f->show();
    f->MuestraFila();
}

void TMarcoDatos::MuestraPanelConex()
{
    if (PageControl->PaginaActiva() != TabConex) {
        Oculta(FormDistriConex);
        return;
    }
    Oculta(FormPref);
    Oculta(FormColorNomAsg);
    Oculta(FormInfoSesion);
    TFormDistriConex *f = Acoplado(FormDistriConex);
    TraduceForm(f);
    f->show();
    LFlex->clear();
    const QString abrev = Texto(&DataMod->TablaConex, QStringLiteral("ABREV"));
    if (abrev.isEmpty()) {
        // No connection: no distribution of another one left on show.
        f->CargaConexion(IdVacio);
        return;
    }
    const int k = abrev.toInt();
    // The distribution controls, as far as the panel has them.
    auto muestra = [f](const char *nombre, bool si) {
        if (auto *w = f->findChild<QWidget *>(QLatin1String(nombre))) w->setVisible(si);
    };
    for (const char *c : {"BOtra", "BOtra2", "CBFijarConex", "Draw3D8"})
        muestra(c, true);
    if (k > 0 && k < kMaxConex && ListaConex && ListaConex[k].Tipo != 0) {
        LFlex->setText(Mensaje(txt::Otros::SFlexible));
    } else {
        for (const char *c : {"BOtra", "BOtra2", "CBFijarConex"})
            muestra(c, false);
    }
    f->MuestraColoresFila(DataMod->TablaConex);
    f->CargaConexion(k);
    f->DGConex->viewport()->update();
}

void TMarcoDatos::MuestraPanelPagina()
{
    Pagina *activa = PageControl->PaginaActiva();
    if (activa == TabNomAsg)
        MuestraPanelColorNomAsg();
    else if (activa == TabConex)
        MuestraPanelConex();
    else
        MuestraPanelPref();
}

void TMarcoDatos::ActualizaPanelPref()
{
    if (DataMod && (DataMod->ActualizandoTablas || DataMod->Comprobando)) return;
    if (!FormPref || !FormPref->isVisible()) return;
    PreparaPref();
    FormPref->MuestraPreferencias();
}

void TMarcoDatos::ActualizaPanelFila()
{
    const bool estructura = GridActual && (GridActual == DBGridAsigProf || GridActual == DBGridAsigGrup ||
                                           GridActual == DBGridAsigAula);
    const int antes = EnEstructura;
    if (estructura) EnEstructura = 1;
    ActualizaPanelPref();
    EnEstructura = antes;
}

// ---------------------------------------------------------------- loading the editor

void TMarcoDatos::PreparaPref()
{
    TFormPref *f = FormPref;
    if (!f || (TablaMaestra && TablaMaestra == &DataMod->TablaDepart)) return;
    // Whatever shows the panel again (another row, a language change, a
    // command of the Edit menu) finds a text being typed: it goes to the
    // record it was typed for, as leaving its box does.
    f->ConfirmaTextos();
    f->VaciaBuffers();
    Pagina *activa = PageControl->PaginaActiva();

    if (activa == TabAsig && TablaActual && GridActual) {
        if (NoNuevosNombres)
            for (Orden o : {Orden::SuprimirLinea, Orden::Insertar, Orden::DuplicarLinea, Orden::RecuperarLinea})
                HabilitaOrden(o, true);
        PreparaPrefAsig();
        return;
    }
    // The cross table: the entry of its current cell.
    if (activa == TabPGA && !TablaActual) {
        AsigRec *e = RegAsig(SesionDeCelda(FilaActualPGA, ColActualPGA));
        if (!e || EntradaLibre(*e)) return;
        const auto texto = [](const char *c) { return std::string(c, strnlen(c, sizeof AsigRec::ASIG)); };
        f->CargaEntrada(e);
        const std::string asig = texto(e->ASIG);
        std::memset(f->AbrevAsig, 0, sizeof f->AbrevAsig);
        std::memcpy(f->AbrevAsig, asig.data(), std::min(asig.size(), sizeof f->AbrevAsig - 1));
        f->CargaParte('g', texto(e->GRUP).c_str());
        f->CargaParte('p', texto(e->PROF).c_str());
        f->CargaParte('a', texto(e->AULA[0]).c_str());
        return;
    }
    if (!TablaActual || !TablaMaestra || !TablaMaestra->Active() || TablaMaestra->IsEmpty()) return;

    const std::string abrev = Ansi(TablaMaestra, QStringLiteral("ABREV"));
    if (activa == TabGrupos) {
        f->show();
        if (f->CargaParte('g', abrev.c_str()) && EnEstructura) PreparaPrefAsig();
        return;
    }
    if (activa != TabProfes && activa != TabAulas) return;
    const bool profes = activa == TabProfes;
    EditorCampo *abreviatura = profes ? wwDBEditAbrevProf : wwDBEditAbrevAula;
    const std::vector<QWidget *> cajas =
        profes ? std::vector<QWidget *>{wwDBEditNumProf, wwDBEditNomProf, wwDBEditMaxHProf, wwDBEditMinHProf,
                                        wwDBLookupDepartProf}
               : std::vector<QWidget *>{wwDBEditNumAula, wwDBEditNomAula, wwDBEditMaxAAula, wwDBEditEdif};
    // The undetermined teacher or room has no conditions of its own.
    if (abrev == "*") {
        f->hide();
        abreviatura->setEnabled(false);
        for (QWidget *w : cajas)
            w->setEnabled(false);
        return;
    }
    f->show();
    abreviatura->setEnabled(!NoNuevosNombres);
    for (QWidget *w : cajas)
        w->setEnabled(true);
    if (f->CargaParte(profes ? 'p' : 'a', abrev.c_str()) && EnEstructura) PreparaPrefAsig();
}

void TMarcoDatos::PreparaPrefAsig()
{
    TFormPref *f = FormPref;
    plat::Tabla *t = TablaActual;
    if (!f || !t || !t->Active() || t->IsEmpty()) return;
    plat::Campo *campoId = t->FindField(QStringLiteral("ID"));
    if (!campoId || campoId->IsNull()) return;
    const int id = campoId->AsInteger();
    AsigRec *e = id >= 0 && id < std::min(NAsig, MaxAsig) ? RegAsig(id) : nullptr;
    const bool escrita = e && e->ID == id;
    // A new line not written yet is no entry yet, but its teacher, group and
    // room are records of their own and show already; the entry itself
    // shows once the line is written, which turning to the panel does.
    if (!escrita && t->State() != plat::EstadoTabla::Insercion) return;
    if (escrita) f->CargaEntrada(e);
    const std::string asig = Ansi(t, QStringLiteral("ASIG"));
    std::memset(f->AbrevAsig, 0, sizeof f->AbrevAsig);
    std::memcpy(f->AbrevAsig, asig.data(), std::min(asig.size(), sizeof f->AbrevAsig - 1));
    f->CargaParte('g', Ansi(t, QStringLiteral("GRUP")).c_str());
    f->CargaParte('p', Ansi(t, QStringLiteral("PROF")).c_str());
    // With undetermined rooms, the room of the column the user is on.
    QString aula = QStringLiteral("AULA0");
    if (AulaIndet && GridActual) {
        const QString campo = GridActual->CampoActual().toUpper();
        if (campo.size() == 5 && campo.startsWith(QLatin1String("AULA")) && campo[4] >= QLatin1Char('0') &&
            campo[4] <= QLatin1Char('4'))
            aula = campo;
    }
    f->CargaParte('a', Ansi(t, aula).c_str());
}

// ---------------------------------------------------------------- the teacher tab's pool lines

void TMarcoDatos::MuestraAsigProfDeProf()
{
    const std::string abrev = Ansi(&DataMod->TablaProf, QStringLiteral("ABREV"));
    LBAsigProf->clear();
    if (!ListaAsigProf) return;
    auto texto = [](const char *c, std::size_t ancho) { return std::string(c, strnlen(c, ancho)); };
    for (int i = 0; i < std::min(NAsigProf, MaxAsigProf); ++i) {
        const AsigProfRec &r = ListaAsigProf[i];
        if (r.ID == IdVacio) continue;
        for (int j = 0; j < 10; ++j) {
            if (abrev.empty() || texto(r.PR[j], sizeof r.PR[j]) != abrev) continue;
            const std::string asig = texto(r.ASIG, sizeof r.ASIG), nivel = texto(r.NIVEL, sizeof r.NIVEL),
                              curso = texto(r.CURSO, sizeof r.CURSO);
            const double horas = HorasAsigNivel(asig.c_str(), nivel.c_str(), curso.c_str()) * 0.5 * r.NGR[j];
            LBAsigProf->addItem(QString::asprintf("%d grups de ", int(r.NGR[j])) + plat::DesdeAnsi(asig) +
                                QStringLiteral(" niv ") + plat::DesdeAnsi(nivel) + QStringLiteral(" cur ") +
                                plat::DesdeAnsi(curso) + QString::asprintf(" (%2.1f h)", horas));
        }
    }
}

// ---------------------------------------------------------------- the entry-structure grids

void TMarcoDatos::DBGridAsigEstructEnter()
{
    EnEstructura = 1;
    DesactivaEdicion();
    plat::Tabla *t = TablaActual;
    // An empty structure grid offers a row to type into (while its entries
    // may be edited: its defaults come from the data module).
    if (t && t->Active() && t->IsEmpty() && GridActual && !GridActual->SoloLectura()) {
        try {
            t->Insert();
        } catch (const plat::Aborta &) {
        } catch (const plat::ErrorTabla &) {
        }
    }
    if (GridActual) GridActual->IrAPrimerCampo();
    // Find acts on these lines as on every grid in front.
    for (Orden o : {Orden::SuprimirLinea, Orden::Insertar, Orden::DuplicarLinea, Orden::Buscar})
        HabilitaOrden(o, true);
}

void TMarcoDatos::DBGridAsigEstructExit()
{
    PreparaPref();
    if (FormPref) FormPref->MuestraPreferencias();
    EnEstructura = 0;
    if (!GridActual) return;
    GridActual->VaciaSeleccion();
    GridActual->viewport()->update();
    for (Orden o : {Orden::Pegar, Orden::Cortar, Orden::Copiar, Orden::RecuperarLinea, Orden::EnviaraDepart})
        HabilitaOrden(o, false);
}
