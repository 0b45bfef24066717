// The error pane under the tabs: a double click on a row brings its tab
// forward on its row and column, and the pane keeps its room while the data
// hold errors and closes without them. Also the saving of a row (data
// modified, a new department listed), the re-ordering of teachers, groups
// and rooms, the focus after the navigators' insert buttons, and the
// teachers and rooms added in blocks.

#include "dataentry/datos.h"

#include "core/departamentos.h"
#include "core/error.h"
#include "core/error_textos.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/ventana_datos.h"
#include "dialogs/anadirbloque.h"
#include "dialogs/anadirgrupo.h"
#include "platform/interfaz.h"
#include "solution/soluc.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/filtro.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTimer>

namespace {

// The slot whose row the last check of a table numbered `linea` (0-based in
// the grid's order then), or -1: so that the jump finds the row even when
// the grid has been re-ordered since.
int SlotDeLinea(const QString &tabla, int linea)
{
    if (linea < 0) return -1;
    auto busca = [linea](const std::vector<std::int32_t> &mapa, int cuenta) {
        for (int s = 0; s < std::min<int>(cuenta, int(mapa.size())); ++s)
            if (mapa[std::size_t(s)] - 1 == linea) return s;
        return -1;
    };
    if (tabla == QLatin1String(kTablaNomAsg)) return busca(LineasNomAsg, std::min(NNomAsg, MaxNomAsg));
    if (tabla == QLatin1String(kTablaAsigProf))
        return busca(LineasAsigProf, std::min(NAsigProf, MaxAsigProf));
    if (tabla == QLatin1String(kTablaDepart))
        return busca(LineasAsigDepart, std::min(NAsigDepart, MaxAsigDepart));
    if (tabla == QLatin1String(kTablaAsig)) {
        for (int i = 0; i < std::min(NAsig, MaxAsig); ++i)
            if (const AsigAuxRec *a = RegAuxAsig(i); a && ListaAsig[i].ID == i && a->Linea - 1 == linea)
                return i;
        return -1;
    }
    const ProfRec *lista = tabla == QLatin1String(kTablaProfes)   ? ListaProf
                           : tabla == QLatin1String(kTablaGrupos) ? ListaGrup
                           : tabla == QLatin1String(kTablaAulas)  ? ListaAula
                                                                  : nullptr;
    if (!lista) return -1;
    const int cuenta = lista == ListaProf ? NProf : lista == ListaGrup ? NGrup : NAula;
    for (int s = 0; s < std::min(cuenta, CapacidadTabla(lista)); ++s)
        if (lista[s].ID == s && LineaRecurso(lista, s) == linea) return s;
    return -1;
}

// The column a row's ITEM points at, by the field its message names.
QString CampoDeItem(const QString &tabla, int item)
{
    if (tabla == QLatin1String(kTablaNomAsg))
        return item == 2 ? QStringLiteral("POND") : QStringLiteral("ABREV");
    if (tabla == QLatin1String(kTablaAsig)) {
        static const char *const campos[] = {"ASIG", "GRUP", "PROF", "AULA0", "NHORAS",
                                             "SESI", "TIPO", "NCON", "NCON"};
        return QLatin1String(item >= 0 && item < 9 ? campos[item] : "ASIG");
    }
    if (tabla == QLatin1String(kTablaAsigProf)) {
        static const char *const campos[] = {"ASIG", "NIVEL", "CURSO"};
        return QLatin1String(item >= 0 && item < 3 ? campos[item] : "ASIG");
    }
    if (tabla == QLatin1String(kTablaDepart)) {
        // The column of each finding of the department checks.
        static const char *const campos[] = {"ASIG",    "NIVEL",  "CURSO", "ASIG", "ASIG", "NHORAS",
                                             "SESI",    "NGRUPOS", "GRUPOS", "GR1", "NGR1"};
        return QLatin1String(item >= 0 && item < 11 ? campos[item] : "ASIG");
    }
    return {};
}

// The row of `t` whose ID is `slot`, made current; false when it has none.
bool VeAlSlot(plat::Tabla &t, int slot)
{
    if (slot < 0) return false;
    plat::Campo *id = t.FindField(QStringLiteral("ID"));
    if (!id) return false;
    for (t.First(); !t.Eof(); t.Next())
        if (!id->IsNull() && id->AsInteger() == slot) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- the jump

void TMarcoDatos::gridErroresDblClick()
{
    plat::Tabla &errores = DataMod->TablaErrores;
    QString tabla, texto;
    int linea = -1, item = -1;
    if (errores.Active() && !errores.IsEmpty()) {
        texto = errores.FieldByName(QStringLiteral("TEXTO")).AsString();
        tabla = errores.FieldByName(QStringLiteral("TABLA")).AsString();
        linea = errores.FieldByName(QStringLiteral("LINEA")).AsInteger();
        item = errores.FieldByName(QStringLiteral("ITEM")).AsInteger();
    }
    struct Destino
    {
        const char *tabla;
        Pagina *pagina;
        plat::Tabla *t;
        RejillaDatos *grid; // the grid whose column is chosen; none for a master's edit panel
    };
    const Destino destinos[] = {
        {kTablaNomAsg, TabNomAsg, &DataMod->TablaNomAsg, DBGridNomAsg},
        {kTablaAsig, TabAsig, &DataMod->TablaAsig, DBGridAsig},
        {kTablaAsigProf, TabAsigProf, &DataMod->TablaAsigProf, DBGridAsigDeProf},
        {kTablaGrupos, TabGrupos, &DataMod->TablaGrup, nullptr},
        {kTablaProfes, TabProfes, &DataMod->TablaProf, nullptr},
        {kTablaAulas, TabAulas, &DataMod->TablaAula, nullptr},
        {kTablaDepart, TabDepart, &DataMod->TablaAsigDepart, DBGridAsigDepart},
    };
    QWidget *foco = nullptr;
    for (const Destino &d : destinos) {
        if (tabla != QLatin1String(d.tabla)) continue;
        const bool otra = PageControl->PaginaActiva() != d.pagina;
        d.pagina->PonTabVisible(true);
        PageControl->PonPaginaActiva(d.pagina);
        plat::Tabla &t = *d.t;
        if (!t.Active()) t.Open();
        if (d.pagina == TabAsig && otra) {
            // From another tab the entries are shown whole, in their order.
            if (wwFilterDialogAsig) {
                wwFilterDialogAsig->VaciaCriterios();
                wwFilterDialogAsig->Aplica();
            }
            t.SetFiltered(false);
            plat::Tabla *antes = TablaActual;
            TablaActual = &t;
            Ordena(OrdenAsig);
            RenumeraN();
            TablaActual = antes;
        }
        t.DisableControls();
        // The row the check named, wherever the order puts it now; by its
        // position when the check's numbering is gone.
        if (!VeAlSlot(t, SlotDeLinea(tabla, linea))) {
            t.First();
            if (linea > 0) t.MoveBy(linea);
        }
        t.EnableControls();
        if (d.pagina == TabProfes || d.pagina == TabGrupos || d.pagina == TabAulas)
            DataMod->TablaAsigEstruct.EnableControls();
        // The keyboard goes where the fix is typed: the grid's cell, or the
        // master's box the message names. The grid is entered first, since
        // entering the entries' grid puts it on its own column.
        if (d.grid) {
            d.grid->setFocus(Qt::OtherFocusReason);
            d.grid->PonCampoActual(CampoDeItem(tabla, item));
            d.grid->scrollTo(d.grid->currentIndex());
            foco = d.grid;
        } else {
            foco = CajaDeError(d.pagina, texto, linea);
        }
        break;
    }
    // The side panel of the tab now in front (the names keep their colour
    // panel, the connections theirs).
    MuestraPanelPagina();
    // A box is entered as Tab enters it, its text chosen whole: what is
    // typed replaces it.
    if (foco && foco != gridErrores && foco->isEnabled() && foco->isVisible() && !foco->hasFocus())
        foco->setFocus(Qt::TabFocusReason);
}

QWidget *TMarcoDatos::CajaDeError(Pagina *pagina, const QString &texto, int linea) const
{
    // A group's missing level, course or letter names its box; every other
    // finding of a teacher, group or room is about its abbreviation (the
    // number when abbreviations are not typed here).
    if (pagina == TabGrupos) {
        const struct
        {
            const TextoDef &mensaje;
            EditorCampo *caja;
        } cajas[] = {{txt::Otros::SErrGrupSinNivel, wwDBEditNivelGrup},
                     {txt::Otros::SErrGrupSinCurso, wwDBEditCursoGrup},
                     {txt::Otros::SErrGrupSinGrupo, wwDBEditGrupoGrup}};
        for (const auto &c : cajas)
            if (texto == MensajeF(c.mensaje, {linea + 1})) return c.caja;
    }
    EditorCampo *abreviatura = pagina == TabProfes   ? wwDBEditAbrevProf
                               : pagina == TabGrupos ? wwDBEditAbrevGrup
                               : pagina == TabAulas  ? wwDBEditAbrevAula
                                                     : nullptr;
    EditorCampo *numero = pagina == TabProfes   ? wwDBEditNumProf
                          : pagina == TabGrupos ? wwDBEditNumGrup
                          : pagina == TabAulas  ? wwDBEditNumAula
                                                : nullptr;
    if (abreviatura && abreviatura->isEnabled() && !NoNuevosNombres) return abreviatura;
    return numero;
}

// ---------------------------------------------------------------- the pane's size

void TMarcoDatos::FormResize()
{
    if (!MarcoDatos || SplitErrores->count() < 2) return;
    const int alto = height();
    const int posicion = SplitErrores->sizes().value(0);
    if (HayErrores) {
        if (posicion > alto - 50) SplitErrores->setSizes({alto - 150, 150});
    } else {
        SplitErrores->setSizes({alto, 0});
    }
}

void TMarcoDatos::SplitErroresResize()
{
    const int alto = height();
    if (HayErrores && SplitErrores->sizes().value(0) > alto - 50) SplitErrores->setSizes({alto - 150, 150});
}

void TMarcoDatos::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    FormResize();
}

// ---------------------------------------------------------------- saving a row

void TMarcoDatos::DataSourcesUpdateData()
{
    if (TablaActual && TablaActual->Active() && TablaActual->Modified()) {
        DatosModificados = 1;
        CambiosEnDatos = 1;
    }
    if (PageControl->PaginaActiva() != TabProfes) return;
    // A teacher's department joins the department list; none is "-".
    QString dep = wwDBLookupDepartProf->Texto().trimmed();
    if (dep.isEmpty()) {
        dep = QStringLiteral("-");
        wwDBLookupDepartProf->PonTexto(dep);
        plat::Tabla &prof = DataMod->TablaProf;
        if (prof.State() != plat::EstadoTabla::Consulta)
            if (plat::Campo *c = prof.FindField(QStringLiteral("DEPART"));
                c && c->AsString().trimmed().isEmpty())
                c->SetAsString(dep);
    }
    plat::Tabla &lista = DataMod->TablaDepart;
    if (!lista.Active()) lista.Open();
    if (lista.FindKey({dep})) return;
    lista.Append();
    lista.FieldByName(QStringLiteral("DEP")).SetAsString(dep);
    lista.Post();
}

// ---------------------------------------------------------------- re-ordering

namespace {

// The index a re-order button's Tag names for teachers (1), groups (2) or
// rooms (3); empty for any other Tag.
QString IndiceOrden(int tipo, int tag)
{
    static const char *const profes[] = {"N", "ABREV", "NOMBRE", "DEPART"};
    static const char *const grupos[] = {"N", "ABREV", "TNCG"};
    static const char *const aulas[] = {"N", "NOMBRE", "ABREV", "EDIFICIO"};
    if (tag < 1) return {};
    if (tipo == 1 && tag <= 4) return QLatin1String(profes[tag - 1]);
    if (tipo == 2 && tag <= 3) return QLatin1String(grupos[tag - 1]);
    if (tipo == 3 && tag <= 4) return QLatin1String(aulas[tag - 1]);
    return {};
}

} // namespace

void TMarcoDatos::Reordena(int tipo, QObject *boton)
{
    const QString indice = IndiceOrden(tipo, boton ? boton->property("Tag").toInt() : 0);
    plat::Tabla &tabla = tipo == 1 ? DataMod->TablaProf : tipo == 2 ? DataMod->TablaGrup : DataMod->TablaAula;
    plat::Tabla &lista = tipo == 1   ? DataMod->TablaProfList
                         : tipo == 2 ? DataMod->TablaGrupList
                                     : DataMod->TablaAulaList;
    plat::Tabla &temp = tipo == 1   ? DataMod->TablaProfTemp
                        : tipo == 2 ? DataMod->TablaGrupTemp
                                    : DataMod->TablaAulaTemp;
    DataMod->Sincronizando = 1;
    if (!indice.isEmpty()) {
        for (plat::Tabla *t : {&tabla, &lista, &temp})
            t->SetIndexName(indice);
        if (MarcoSoluc) {
            plat::Tabla &suya = tipo == 1   ? MarcoSoluc->TablaProf
                                : tipo == 2 ? MarcoSoluc->TablaGrup
                                            : MarcoSoluc->TablaAula;
            suya.SetIndexName(indice);
        }
    }
    DataMod->Sincronizando = 0;
    // The lines of the errors follow the new order: the entity's checks run
    // again over it, the other tables' rows go.
    VaciaErrores();
    if (tipo == 1)
        LeeTablaProf();
    else if (tipo == 2)
        LeeTablaGrup();
    else
        LeeTablaAula();
    if (Principal *p = PrincipalInstalada()) p->AjustaPanelErrores();
    MuestraPanelPref();
    const QString abrev = TablaMaestra && TablaMaestra->Active() && !TablaMaestra->IsEmpty()
                              ? TablaMaestra->FieldByName(QStringLiteral("ABREV")).AsString()
                              : QString();
    if (tipo == 1 && TablaMaestra && abrev != QLatin1String("*")) wwDBEditNumProf->setFocus();
    if (tipo == 3 && TablaMaestra && abrev != QLatin1String("*")) wwDBEditNumAula->setFocus();
    if (tipo == 2) wwDBEditNumGrup->setFocus();
}

void TMarcoDatos::BOrdenarProfClick(QObject *boton)
{
    Reordena(1, boton);
}

void TMarcoDatos::BOrdenarGruposClick(QObject *boton)
{
    Reordena(2, boton);
}

void TMarcoDatos::BOrdenarAulasClick(QObject *boton)
{
    Reordena(3, boton);
}

// ---------------------------------------------------------------- the navigators' insert buttons

void TMarcoDatos::wwDBNavigator1InsertClick()
{
    if (wwDBEditAbrevProf->text() != QLatin1String("*")) wwDBEditNumProf->setFocus();
}

void TMarcoDatos::wwNavButton7Click()
{
    wwDBEditNumGrup->setFocus();
}

void TMarcoDatos::wwNavButton21Click()
{
    if (wwDBEditAbrevAula->text() != QLatin1String("*")) wwDBEditNumAula->setFocus();
}

void TMarcoDatos::DBGridConexFieldChanged() {}

// ---------------------------------------------------------------- blocks of teachers and rooms

void TMarcoDatos::BAnadirProfesClick()
{
    // Cancelled, nothing was written: nothing to mark.
    std::vector<AbrevCambiada> cambiadas;
    if (EjecutaAnadirProfes(
            this, [this] { LeeTablaProf(); }, &cambiadas) != plat::RespOk)
        return;
    CambiosEnPagina = 1;
    CambiosEnDatos = 1;
    SigueAbreviaturas(1, cambiadas);
    MuestraAsigProfDeProf();
}

void TMarcoDatos::BAnadirAulasClick()
{
    std::vector<AbrevCambiada> cambiadas;
    if (EjecutaAnadirAulas(
            this, [this] { LeeTablaAula(); }, &cambiadas) != plat::RespOk)
        return;
    CambiosEnPagina = 1;
    CambiosEnDatos = 1;
    SigueAbreviaturas(3, cambiadas);
}

void TMarcoDatos::SigueAbreviaturas(int tipo, const std::vector<AbrevCambiada> &cambiadas)
{
    if (cambiadas.empty()) return;
    // As a rename in the tab: the entries and pools of each record renamed
    // name it by its new abbreviation.
    DataMod->ActualizandoTablas = 1;
    for (const AbrevCambiada &c : cambiadas)
        SigueAbreviatura(tipo, c.id, c.anterior);
    DataMod->ActualizandoTablas = 0;
    ActualizaPanelPref();
}

void TMarcoDatos::BAnadirGrupoClick()
{
    // The groups before the entries, so that a new entry finds its group.
    const bool escrito = EjecutaAnadirGrupo(this, [this] {
        LeeTablaNomAsg();
        LeeTablaGrup();
        DataMod->TablaAsig.SetIndexName(QStringLiteral("N"));
        LeeTablaAsig();
    });
    if (!escrito) return;
    CambiosEnPagina = 1;
    CambiosEnDatos = 1;
}

// ---------------------------------------------------------------- wiring

namespace {

// A page shown, by the user or by the program (which raises no tab change),
// brings its side panel once its own handlers have run.
class SiguePagina : public QObject
{
public:
    SiguePagina(TMarcoDatos *m) : QObject(m), m_(m) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && !e->spontaneous())
            QTimer::singleShot(0, m_, [m = m_] {
                if (MarcoDatos == m) m->MuestraPanelPagina();
            });
        return QObject::eventFilter(o, e);
    }

private:
    TMarcoDatos *m_;
};

} // namespace

void TMarcoDatos::ConectaPaneles()
{
    auto *sigue = new SiguePagina(this);
    for (Pagina *p : {TabNomAsg, TabProfes, TabGrupos, TabAulas, TabDepart, TabPGA, TabAsig, TabAsigProf,
                      TabConex, TabResPref, TabComent})
        p->installEventFilter(sigue);

    gridErrores->OnDblClick = [this] { gridErroresDblClick(); };
    connect(SplitErrores, &QSplitter::splitterMoved, this, [this] { SplitErroresResize(); });

    const struct
    {
        QPushButton *b;
        int tag, tipo;
    } ordenes[] = {{BNumProf, 1, 1}, {BAbrevProf, 2, 1}, {BNombreProf, 3, 1}, {BDepartProf, 4, 1},
                   {BNumGrup, 1, 2}, {BAbrevGrup, 2, 2}, {BGrupGrup, 3, 2},   {BNumAula, 1, 3},
                   {BNomAula, 2, 3}, {BAbrevAula, 3, 3}, {BEdifAula, 4, 3}};
    for (const auto &o : ordenes) {
        o.b->setProperty("Tag", o.tag);
        connect(o.b, &QPushButton::clicked, this, [this, b = o.b, tipo = o.tipo] {
            if (tipo == 1)
                BOrdenarProfClick(b);
            else if (tipo == 2)
                BOrdenarGruposClick(b);
            else
                BOrdenarAulasClick(b);
        });
    }

    // A navigator runs its button's handler before it inserts.
    auto antes = [](Navegador *n, std::function<void()> f) {
        auto previo = n->BeforeAction;
        n->BeforeAction = [previo, f](int boton) {
            if (previo && !previo(boton)) return false;
            if (boton == kNavInsertar) f();
            return true;
        };
    };
    antes(wwDBNavigator1, [this] { wwDBNavigator1InsertClick(); });
    antes(wwDBNavigator2, [this] { wwNavButton7Click(); });
    antes(wwDBNavigator3, [this] { wwNavButton21Click(); });

    for (RejillaDatos *g : {DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
        g->OnEnter = [this] { DBGridAsigEstructEnter(); };
        g->OnExit = [this] { DBGridAsigEstructExit(); };
    }
    DBGridConex->OnFieldChanged = [this](plat::Campo &) { DBGridConexFieldChanged(); };
    // The editor follows the entry in front through the entries'
    // cell-changed handler (datos_celdas.cpp).

    connect(BAnadirProfes, &QPushButton::clicked, this, [this] { BAnadirProfesClick(); });
    connect(BAnadirAulas, &QPushButton::clicked, this, [this] { BAnadirAulasClick(); });
    connect(BAnadirGrupo, &QPushButton::clicked, this, [this] { BAnadirGrupoClick(); });

    // Before a row of these tables is posted; the data module's own hooks
    // come back when the window goes.
    using Gancho = std::function<void(plat::Tabla &)>;
    auto previos = std::make_shared<std::vector<std::pair<plat::Tabla *, Gancho>>>();
    for (plat::Tabla *t :
         {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaAsig, &DataMod->TablaAsigEstruct,
          &DataMod->TablaGrup, &DataMod->TablaAula, &DataMod->TablaAsigProf}) {
        Gancho previo = t->BeforePost;
        previos->emplace_back(t, previo);
        t->BeforePost = [this, previo](plat::Tabla &tabla) {
            if (previo) previo(tabla);
            // Rows the program writes itself (renumbering, rows in bulk,
            // the checks) are no edit of the user's.
            if (tabla.ControlsDisabled() || !DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando ||
                DataMod->Sincronizando || DataMod->IdNuevo >= 0)
                return;
            DataSourcesUpdateData();
        };
    }
    // The department list's own update handler.
    {
        plat::Tabla *t = &DataMod->TablaDepart;
        Gancho previo = t->BeforePost;
        previos->emplace_back(t, previo);
        t->BeforePost = [this, previo](plat::Tabla &tabla) {
            if (previo) previo(tabla);
            if (DataMod && !DataMod->ActualizandoTablas && !DataMod->Comprobando && !DataMod->CargaMasiva)
                DataSourceEstructUpdateData();
        };
    }
    TDataMod *modulo = DataMod;
    ganchos_ = std::shared_ptr<void>(nullptr, [previos, modulo](void *) {
        if (DataMod != modulo) return;
        for (auto &[t, g] : *previos)
            t->BeforePost = g;
    });
}
