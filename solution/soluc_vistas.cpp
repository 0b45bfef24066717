// The views of a solution window: switching tabs selects one of six
// timetable views; the one-timetable views follow their navigator's record,
// the all-rows views show the rows of their table in its order; the session
// information panel is shown where it applies; the data-entry window takes
// over while the data hold errors.

#include "solution/soluc.h"

#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "dataentry/datos.h"
#include "dialogs/colornomasg.h"
#include "dialogs/prefer.h"
#include "engine/regenera.h"
#include "platform/codepage.h"
#include "solution/districonex.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <cstring>
#include <QLabel>

namespace {

// The ABREV of a table's current record; empty for a closed or empty table.
QString AbrevActual(plat::Tabla &t)
{
    if (!t.Active() || t.IsEmpty()) return {};
    if (plat::Campo *c = t.FindField(QStringLiteral("ABREV"))) return c->AsString();
    return {};
}

QString Campo(plat::Tabla &t, const char *nombre)
{
    if (!t.Active() || t.IsEmpty()) return {};
    if (plat::Campo *c = t.FindField(QLatin1String(nombre))) return c->AsString();
    return {};
}

// The slot of the record of a table's current row: by its ID, which a
// rename leaves as it was (the row may not even be posted yet when memory
// holds the new name), else by its abbreviation; -1 for none.
int SlotDeFila(plat::Tabla &t, const ProfRec *lista, int cuenta)
{
    if (!lista || !t.Active() || t.IsEmpty()) return -1;
    if (const int id = IdDeFila(t); id >= 0 && id < cuenta && lista[id].ID == id) return id;
    const std::string abrev = plat::AAnsi(AbrevActual(t));
    for (int i = 0; i < cuenta; ++i)
        if (abrev == lista[i].ABREV) return i;
    return -1;
}

template <std::size_t N> QString TextoDe(const char (&ansi)[N])
{
    return plat::DesdeAnsiCampo(ansi, N);
}

void Oculta(QWidget *w)
{
    if (w) w->hide();
}

} // namespace

// ---------------------------------------------------------------------------
// Pages and views

int TMarcoSoluc::VistaDePagina(const Pagina *p) const
{
    if (!p) return 0;
    if (p == TabProfe) return kVistaProf;
    if (p == TabGrupo) return kVistaGrup;
    if (p == TabAula) return kVistaAula;
    if (p == TabProfes) return kVistaProfes;
    if (p == TabGrupos) return kVistaGrupos;
    if (p == TabAulas) return kVistaAulas;
    return 0;
}

Pagina *TMarcoSoluc::PaginaDeVista(int tipo) const
{
    switch (tipo) {
    case kVistaProf:
        return TabProfe;
    case kVistaGrup:
        return TabGrupo;
    case kVistaAula:
        return TabAula;
    case kVistaProfes:
        return TabProfes;
    case kVistaGrupos:
        return TabGrupos;
    case kVistaAulas:
        return TabAulas;
    default:
        return nullptr;
    }
}

plat::Tabla *TMarcoSoluc::TablaDeVista(int tipo)
{
    switch (tipo) {
    case kVistaProf:
    case kVistaProfes:
        return &TablaProf;
    case kVistaGrup:
    case kVistaGrupos:
        return &TablaGrup;
    case kVistaAula:
    case kVistaAulas:
        return &TablaAula;
    default:
        return nullptr;
    }
}

bool TMarcoSoluc::EnHorario() const
{
    return VistaDePagina(PageControl->PaginaActiva()) != 0;
}

void TMarcoSoluc::PageControlChange()
{
    if (!creada_) return;
    // The comments tab left while the focus was in another window raised no
    // exit: what was typed there is stored now, for the timetables of the
    // view it was typed for.
    ConfirmaComentarios();
    PageControl->setFocus();
    Principal *principal = PrincipalInstalada();
    if (principal) {
        principal->OcultaBuscar();
        principal->PonTitulo();
    }
    Pagina *pagina = PageControl->PaginaActiva();
    const int tipo = VistaDePagina(pagina);
    plat::Tabla *refresca = nullptr;
    // The navigators and the rows come in the data-entry window's order,
    // whether or not the focus has come into this window since it changed.
    if (tipo >= kVistaProf) SigueOrdenDatos();
    if (tipo >= kVistaProf && tipo <= kVistaAula) {
        ConfVista = ConfDeVista(tipo);
        RejillaActual = RejillaDeVista(tipo);
        TipoVista = tipo;
        PreparaRejilla(RejillaActual, ConfVista);
        refresca = TablaDeVista(tipo);
    } else if (tipo >= kVistaProfes) {
        // Teachers and rooms leave out their "*" record; groups have none.
        LlenaFilasVista(*TablaDeVista(tipo), tipo != kVistaGrupos);
        RecursosVista = tipo == kVistaProfes ? ListaProf : tipo == kVistaGrupos ? ListaGrup : ListaAula;
        if (RecursoActual >= CuentaRecursos(RecursosVista)) RecursoActual = 0;
        ConfVista = ConfDeVista(tipo);
        RejillaActual = RejillaDeVista(tipo);
        TipoVista = tipo;
        PreparaRejilla(RejillaActual, ConfVista);
        refresca = TablaDeVista(tipo);
        pagina->setFocus();
    }
    // The refresh tells the table's data-change handler, which sets the
    // resource shown.
    if (refresca) {
        if (refresca->Active()) refresca->Refresh();
        if (refresca == &TablaProf) DataSourceProfDataChange();
        if (refresca == &TablaGrup) DataSourceGrupDataChange();
        if (refresca == &TablaAula) DataSourceAulaDataChange();
    }
    const bool horario = refresca != nullptr;
    MuestraInfoSesion(-1, -1);

    if (principal) {
        using M = Principal::Mando;
        for (M m : {M::SpeedButtonQuitar, M::SpeedButtonPoner, M::SpeedButtonFijar, M::SpeedButtonfijartodo,
                    M::SpeedButtonFijarhorario, M::SpeedButtonMarcar, M::SpeedButtonMarcartodo,
                    M::SpeedButtonPermutar, M::SpeedButtonIntercambiar, M::SpeedButtonConfCelda,
                    M::SpeedButtonCopiaClip})
            principal->MuestraMando(m, horario);
        MuestraBotonesSesion();
        HabilitaBotonesCelda(horario);
        principal->HabilitaMando(M::SpeedButton9, pagina != TabComent);
        principal->HabilitaMando(M::MImprimir, pagina != TabComent);
    }
}

void TMarcoSoluc::SigueOrdenDatos()
{
    if (!DataMod) return;
    const std::pair<plat::Tabla *, plat::Tabla *> pares[] = {{&TablaProf, &DataMod->TablaProf},
                                                             {&TablaGrup, &DataMod->TablaGrup},
                                                             {&TablaAula, &DataMod->TablaAula}};
    for (const auto &[mia, suya] : pares) {
        const QString indice = suya->IndexName();
        if (!indice.isEmpty() && mia->IndexName() != indice) {
            ++cambiandoRegistro_;
            try {
                mia->SetIndexName(indice);
            } catch (const plat::ErrorTabla &) {
            }
            --cambiandoRegistro_;
        }
    }
}

void TMarcoSoluc::LlenaFilasVista(plat::Tabla &t, bool saltaVarios)
{
    FilasVista.fill(-1);
    NFilasVista = 0;
    if (!t.Active()) return;
    const plat::Marca marca = t.GetBookmark();
    t.DisableControls();
    for (t.First(); !t.Eof() && NFilasVista < kMaxFilasVista; t.Next()) {
        if (saltaVarios && t.FieldByName(QStringLiteral("ABREV")).AsString() == QLatin1String("*")) continue;
        const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
        if (id < 0 || id >= kMaxFilasVista) continue;
        FilasVista[std::size_t(NFilasVista++)] = id;
    }
    t.GotoBookmarkIfValid(marca);
    // The walk is not a move of the user's: the handler is not told.
    ++cambiandoRegistro_;
    t.EnableControls();
    --cambiandoRegistro_;
}

void TMarcoSoluc::PageControlEnter()
{
    if (!creada_) return;
    Principal *principal = PrincipalInstalada();
    if (HayErrores) {
        // The data-entry window takes over; its tabs' own entry runs there.
        if (principal) principal->MuestraMarcoDatos(0);
        if (MarcoDatos) MarcoDatos->setFocus();
        return;
    }
    SigueOrdenDatos();
    if (ReorganizarAutomat && !Regenerado) {
        plat::Tabla *asig = DataMod ? &DataMod->TablaAsig : nullptr;
        plat::Marca marca;
        if (asig && asig->Active()) {
            marca = asig->GetBookmark();
            asig->DisableControls();
        }
        const bool hecha = ReorganizaAutomatica();
        if (asig && asig->Active()) {
            if (!asig->IsEmpty()) asig->GotoBookmarkIfValid(marca);
            asig->EnableControls();
        }
        // Stopped by the checks: the data-entry window has come forward.
        if (!hecha) return;
    }
    FormActivate();
    if (EnHorario() && RejillaActual && RejillaActual->isEnabled()) RejillaActual->setFocus();
    RepintaInforme();
}

void TMarcoSoluc::PageControlExit()
{
    update();
}

void TMarcoSoluc::PageControlOtrosEnter()
{
    const Pagina *p = PageControlOtros->PaginaActiva();
    if (p == TabLibres)
        NombreInforme = QStringLiteral("libres");
    else if (p == TabFijas)
        NombreInforme = QStringLiteral("fijas");
    else if (p == TabMarcadas)
        NombreInforme = QStringLiteral("marcadas");
    else if (p == TabNoPrefer)
        NombreInforme = QStringLiteral("nopref");
    else if (p == TabNoProhib)
        NombreInforme = QStringLiteral("noprohib");
    else if (p == TabNoAlter)
        NombreInforme = QStringLiteral("noalter");
    else if (p == TabProfDisp)
        NombreInforme = QStringLiteral("profdisp");
    else if (p == TabInfHorProf)
        NombreInforme = QStringLiteral("infoprof");
}

void TMarcoSoluc::PageControlOtrosChange()
{
    Oculta(FormDistriConex);
    Oculta(FormColorNomAsg);
    Oculta(FormInfoSesion);
    Oculta(FormPref);
    if (creada_) MuestraBotonesSesion();
}

// Editing and copying a session take a timetable's cell or a session
// report's row; the comments and the teachers' reports have neither.
void TMarcoSoluc::MuestraBotonesSesion()
{
    Principal *principal = PrincipalInstalada();
    if (!principal) return;
    const Pagina *pagina = PageControl->PaginaActiva();
    const Pagina *otro = PageControlOtros->PaginaActiva();
    const bool sinSesiones =
        pagina == TabComent || (pagina == TabOtros && (otro == TabInfHorProf || otro == TabProfDisp));
    principal->MuestraMando(Principal::Mando::SpeedButtonEditar, !sinSesiones);
    principal->MuestraMando(Principal::Mando::SpeedButtonCopiar, !sinSesiones);
}

// ---------------------------------------------------------------------------
// The navigators

void TMarcoSoluc::CambioRegistro(plat::Tabla &t, const ProfRec *lista, int cuenta, Pagina *una, Pagina *todas,
                                 bool saltaVarios)
{
    if (cambiandoRegistro_) return;
    ++cambiandoRegistro_;
    // The undetermined teacher and the several-rooms record are passed over
    // whenever the table holds another record.
    if (saltaVarios && t.Active() && t.RecordCount() > 1) {
        if (AbrevActual(t) == QLatin1String("*")) t.Next();
        if (AbrevActual(t) == QLatin1String("*")) t.Prior();
    }
    --cambiandoRegistro_;
    PonEtiquetas();

    RecursosVista = lista;
    RecursoActual = std::max(0, SlotDeFila(t, lista, cuenta));
    ActualizaLineaEstado();
    if ((!DataMod || DataMod->Sincronizando != 1) && RejillaActual) {
        Pagina *activa = PageControl->PaginaActiva();
        if (activa == una)
            una->setFocus();
        else if (activa == todas)
            todas->setFocus();
    }
}

void TMarcoSoluc::DataSourceProfDataChange()
{
    CambioRegistro(TablaProf, ListaProf, NProf, TabProfe, TabProfes, true);
}

void TMarcoSoluc::DataSourceGrupDataChange()
{
    CambioRegistro(TablaGrup, ListaGrup, NGrup, TabGrupo, TabGrupos, false);
}

void TMarcoSoluc::DataSourceAulaDataChange()
{
    CambioRegistro(TablaAula, ListaAula, NAula, TabAula, TabAulas, true);
}

void TMarcoSoluc::PonEtiquetas()
{
    // The record as memory holds it: a name retyped in the data-entry
    // window is there before its row is posted.
    auto registro = [](plat::Tabla &t, const ProfRec *lista, int cuenta) {
        const int slot = SlotDeFila(t, lista, cuenta);
        return slot >= 0 ? &lista[slot] : nullptr;
    };
    const ProfRec *p = registro(TablaProf, ListaProf, NProf);
    const ProfRec *g = registro(TablaGrup, ListaGrup, NGrup);
    const ProfRec *a = registro(TablaAula, ListaAula, NAula);
    DBTAbrevProf->setText(p ? TextoDe(p->ABREV) : Campo(TablaProf, "ABREV"));
    DBTProf->setText(p ? TextoDe(p->NOMBRE) : Campo(TablaProf, "NOMBRE"));
    DBTAbrevGrup->setText(g ? TextoDe(g->ABREV) : Campo(TablaGrup, "ABREV"));
    DBTTurno->setText(g ? TextoDe(g->TURNO) : Campo(TablaGrup, "TURNO"));
    DBTNivel->setText(g ? TextoDe(g->NIVEL) : Campo(TablaGrup, "NIVEL"));
    DBTCurso->setText(g ? TextoDe(g->CURSO) : Campo(TablaGrup, "CURSO"));
    DBTGrupo->setText(g ? TextoDe(g->GRUPO) : Campo(TablaGrup, "GRUPO"));
    DBTAbrevAula->setText(a ? TextoDe(a->ABREV) : Campo(TablaAula, "ABREV"));
    DBTAula->setText(a ? TextoDe(a->NOMBRE) : Campo(TablaAula, "NOMBRE"));
}

void TMarcoSoluc::SigueCambios(std::uint32_t &rellenados)
{
    if (!creada_ || cerrando_) return;
    PonEtiquetas();
    const int tipo = VistaDePagina(PageControl->PaginaActiva());
    if (tipo >= kVistaProf && tipo <= kVistaAula) {
        if (plat::Tabla *t = TablaDeVista(tipo))
            RecursoActual = std::max(0, SlotDeFila(*t, RecursosVista, CuentaRecursos(RecursosVista)));
    } else if (tipo >= kVistaProfes) {
        // The rows come in the order of the names they have now.
        LlenaFilasVista(*TablaDeVista(tipo), tipo != kVistaGrupos);
    }
    for (RejillaHorario *g :
         {DrawGridProf, DrawGridGrup, DrawGridAula, DrawGridProfes, DrawGridGrupos, DrawGridAulas})
        if (g && g != RejillaActual) g->viewport()->update();
    if (tipo)
        Repinta();
    else
        RellenaInformeEnFrente(rellenados);
}

// ---------------------------------------------------------------------------
// The session information panel

void TMarcoSoluc::MuestraInfoSesion(int s, int t)
{
    Oculta(FormDistriConex);
    Oculta(FormColorNomAsg);
    Oculta(FormPref);
    const Pagina *p = PageControl->PaginaActiva();
    const Pagina *otro = PageControlOtros->PaginaActiva();
    bool aplica = !(p == TabComent || (p == TabOtros && (otro == TabProfDisp || otro == TabInfHorProf)));
    if (s == -1) aplica = aplica && (p == TabProfe || p == TabGrupo || p == TabAula);
    if (!aplica) {
        Oculta(FormInfoSesion);
        return;
    }
    TFormInfoSesion *f = CreaFormInfoSesion();
    TraduceForm(f);
    f->TraduceInfo();
    f->show();
    Edicion[3] = t;
    Edicion[2] = s;
    f->RecursosCelda = RecursosVista;
    f->MuestraSesionActual();
    ActualizaLineaEstado();
}
