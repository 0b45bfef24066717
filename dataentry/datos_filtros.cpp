// The filters of the subject entries (the five combos above the grid, or
// the filter dialog in their place), the lookup combos of the entry and pool
// grids, the guard of the activities, and the find and replace dialog on the
// grid in front.
//
// Filters are conditions built from the values, never texts glued around
// them: a quote or a blank in an abbreviation never changes what they select.

#include "dataentry/datos.h"

#include "core/error.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/ventana_datos.h"
#include "dataentry/datos_textos.h"
#include "dataentry/edicion_textos.h"
#include "dialogs/buscar.h"
#include "dialogs/buscar_textos.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "solution/buscases_textos.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/filtro.h"
#include "ui/foco.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/traduccion.h"

#include <QComboBox>
#include <QToolButton>

namespace {

using plat::Condicion;

// The subject catalogue of the interchange is there (the program folder's
// ZTEMP, as the window looks for it when it is made).
bool HayCatalogo()
{
    return plat::ExisteArchivo(plat::BuscaArchivo(plat::RutaLocal(QStringLiteral("\\ZTEMP\\MATIB.DBF"))));
}

// A filter put on a list cursor, in place of the one it had.
void Filtra(plat::Tabla &t, const Condicion &c)
{
    t.SetFiltered(false);
    t.SetFilter(c);
    t.SetFiltered(true);
}

QString TextoCampo(plat::Tabla *t, const char *campo)
{
    if (!t || !t->Active() || t->IsEmpty()) return {};
    plat::Campo *c = t->FindField(QLatin1String(campo));
    return c ? c->AsString() : QString();
}

} // namespace

// ---------------------------------------------------------------- the lookups

void TMarcoDatos::CreaBusquedas()
{
    struct Busqueda
    {
        ComboBusqueda *TMarcoDatos::*combo;
        const char *nombre;
        plat::Tabla TDataMod::*lista;
    };
    const Busqueda busquedas[] = {
        {&TMarcoDatos::wwDBLookupComboDlgNomAsg, "wwDBLookupComboDlgNomAsg", &TDataMod::TablaNomAsgList},
        {&TMarcoDatos::wwDBLookupComboDlgGrupos, "wwDBLookupComboDlgGrupos", &TDataMod::TablaGrupList},
        {&TMarcoDatos::wwDBLookupComboDlgProfes, "wwDBLookupComboDlgProfes", &TDataMod::TablaProfList},
        {&TMarcoDatos::wwDBLookupComboDlgAulas00, "wwDBLookupComboDlgAulas00", &TDataMod::TablaAulaList},
        {&TMarcoDatos::wwDBLookupComboDlgAulas01, "wwDBLookupComboDlgAulas01", &TDataMod::TablaAulaList},
        {&TMarcoDatos::wwDBLookupComboDlgAulas02, "wwDBLookupComboDlgAulas02", &TDataMod::TablaAulaList},
        {&TMarcoDatos::wwDBLookupComboDlgAulas03, "wwDBLookupComboDlgAulas03", &TDataMod::TablaAulaList},
        {&TMarcoDatos::wwDBLookupComboDlgAulas04, "wwDBLookupComboDlgAulas04", &TDataMod::TablaAulaList},
        {&TMarcoDatos::wwDBLookupComboDlgNomActiv, "wwDBLookupComboDlgNomActiv", &TDataMod::TablaNomAsgList},
        {&TMarcoDatos::wwDBLookupComboDlgProfes2, "wwDBLookupComboDlgProfes2", &TDataMod::TablaProfList},
        {&TMarcoDatos::wwDBLookupComboDlgNomAsg2, "wwDBLookupComboDlgNomAsg2", &TDataMod::TablaNomAsgList},
    };
    for (const Busqueda &b : busquedas) {
        auto *c = new ComboBusqueda(this);
        c->setObjectName(QLatin1String(b.nombre));
        c->PonTablaLista(&(DataMod->*b.lista));
        c->PonCampoBusqueda(QStringLiteral("ABREV"));
        c->PonLongitudMaxima(10);
        c->PonBuscarPor(b.combo != &TMarcoDatos::wwDBLookupComboDlgGrupos);
        c->hide();
        this->*b.combo = c;
    }
    TraduceBusquedas();

    auto alEntrar = [](ComboBusqueda *c, std::function<void()> f) {
        c->OnEnter = f;
        c->OnDropDown = f;
    };
    alEntrar(wwDBLookupComboDlgNomAsg, [this] { wwDBLookupComboDlgNomAsgEnter(); });
    alEntrar(wwDBLookupComboDlgNomAsg2, [this] { wwDBLookupComboDlgNomAsg2Enter(); });
    alEntrar(wwDBLookupComboDlgNomActiv, [this] { wwDBLookupComboDlgNomActivEnter(); });
    alEntrar(wwDBLookupComboDlgProfes2, [this] { wwDBLookupComboDlgProfes2Enter(); });

    // The indicator of the filter dialog, in the entry grid's corner.
    DBGridAsigIButton = DBGridAsig->BotonIndicador();
    DBGridAsigIButton->setText(QStringLiteral("▽"));
    DBGridAsigIButton->setToolTip(Mensaje(txt::Otros::SFiltDesAct));
    DBGridAsigIButton->setEnabled(false);
    connect(DBGridAsigIButton, &QToolButton::clicked, this, &TMarcoDatos::MFiltroClick);
    wwFilterDialogAsig->PonCampoDefecto(QStringLiteral("ASIG"));
    wwFilterDialogAsig->PonCoincidenciaDefecto(CriterioFiltro::Coincidencia::Comienzo);
    wwFilterDialogAsig->PonTitulo(Mensaje(txt::Otros::SFiltrarAsig));

    DBGridNomAsg->OnFieldChanged = [this](plat::Campo &c) { DBGridNomAsgFieldChanged(c); };
}

void TMarcoDatos::TraduceBusquedas()
{
    namespace o = txt::Otros;
    const QString abrev = Mensaje(o::SAbrev), nombre = Mensaje(o::SNombre);
    const std::vector<ColumnaTabla> nombres{{"ABREV", abrev, 4}, {"NOMBRE", nombre, 40}};
    const std::vector<ColumnaTabla> personas{{"ABREV", abrev, 10}, {"NOMBRE", nombre, 40}};
    for (ComboBusqueda *c :
         {wwDBLookupComboDlgNomAsg, wwDBLookupComboDlgNomActiv, wwDBLookupComboDlgNomAsg2}) {
        c->PonColumnas(nombres);
        c->PonTituloLista(Mensaje(o::SListaNomAsig));
    }
    wwDBLookupComboDlgGrupos->PonColumnas({{"ABREV", abrev, 10},
                                           {"TURNO", {}, 2},
                                           {"NIVEL", Mensaje(o::SNivel), 5},
                                           {"CURSO", TextoCrudo(o::SCurso), 4},
                                           {"GRUPO", Mensaje(o::SGrupo), 2},
                                           {"DESCRIP", {}, 30}});
    wwDBLookupComboDlgGrupos->PonTituloLista(Mensaje(o::SListaGrup));
    for (ComboBusqueda *c : {wwDBLookupComboDlgProfes, wwDBLookupComboDlgProfes2}) {
        c->PonColumnas(personas);
        c->PonTituloLista(Mensaje(o::SListaProf));
    }
    for (ComboBusqueda *c : {wwDBLookupComboDlgAulas00, wwDBLookupComboDlgAulas01, wwDBLookupComboDlgAulas02,
                             wwDBLookupComboDlgAulas03, wwDBLookupComboDlgAulas04}) {
        c->PonColumnas(personas);
        c->PonTituloLista(Mensaje(o::SListaAulas));
    }
}

void TMarcoDatos::EnlazaBusquedas()
{
    // The reference columns of the entry grids are edited through the
    // lookups, whichever of the five grids is in front.
    const std::pair<const char *, ComboBusqueda *> entradas[] = {
        {"ASIG", wwDBLookupComboDlgNomAsg},    {"GRUP", wwDBLookupComboDlgGrupos},
        {"PROF", wwDBLookupComboDlgProfes},    {"AULA0", wwDBLookupComboDlgAulas00},
        {"AULA1", wwDBLookupComboDlgAulas01},  {"AULA2", wwDBLookupComboDlgAulas02},
        {"AULA3", wwDBLookupComboDlgAulas03},  {"AULA4", wwDBLookupComboDlgAulas04},
        {"ACTIV", wwDBLookupComboDlgNomActiv},
    };
    for (RejillaDatos *g : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex})
        for (const auto &[campo, combo] : entradas)
            g->PonEditor(QLatin1String(campo), combo);
    DBGridAsigDeProf->PonEditor(QStringLiteral("ASIG"), wwDBLookupComboDlgNomAsg);
    for (int k = 1; k <= 10; ++k)
        DBGridAsigDeProf->PonEditor(QStringLiteral("PR%1").arg(k), wwDBLookupComboDlgProfes2);
    DBGridAsigDepart->PonEditor(QStringLiteral("ASIG"), wwDBLookupComboDlgNomAsg2);

    // The caption of the open find dialog follows the current column of
    // whichever grid it acts on, after whatever else the grid's cell change
    // does.
    for (RejillaDatos *g : {DBGridNomAsg, DBGridAsig, DBGridAsigDeProf, DBGridAsigDepart, DBGridAsigProf,
                            DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
        auto previo = g->OnCellChanged;
        g->OnCellChanged = [this, previo] {
            if (previo) previo();
            TituloBuscar();
        };
    }
}

void TMarcoDatos::wwDBLookupComboDlgProfes2Enter()
{
    // The grid gives the combo the cell it edits, by its field: whichever of
    // PR1 to PR10 it stands on receives the teacher chosen.
    DataMod->TablaProfList.SetFiltered(false);
}

void TMarcoDatos::wwDBLookupComboDlgNomActivEnter()
{
    Filtra(DataMod->TablaNomAsgList, Condicion::Igual(QStringLiteral("ACTIV"), QStringLiteral("1")));
}

// The subject lookups offer the catalogue's subjects of the level and course
// of the line being edited when there is a catalogue; the names marked as
// activities when the line has no level and course; all the names without a
// catalogue.
void TMarcoDatos::OfreceAsignaturas(ComboBusqueda *combo, const QString &grupo, QString nivel, QString curso)
{
    plat::Tabla &nombres = DataMod->TablaNomAsgList;
    if (plat::Tabla *lista = combo->TablaLista(); lista && lista->Active()) lista->SetFiltered(false);
    if (!HayCatalogo()) {
        combo->PonTablaLista(&nombres);
        nombres.SetFiltered(false);
        return;
    }
    combo->PonTablaLista(&nombres);
    nombres.SetFiltered(false);
    if (!TablaMatIB || !TablaMatIB->Active() || TablaMatIB->IsEmpty()) {
        if (TablaMatIB && TablaMatIB->Active()) TablaMatIB->SetFiltered(false);
        return;
    }
    if ((nivel.isEmpty() || curso.isEmpty()) && !grupo.isEmpty()) {
        const std::string g = plat::AAnsi(grupo);
        for (int i = 0; i < std::min(NGrup, MaxGrup); ++i) {
            const GrupRec &r = ListaGrup[i];
            if (r.ID == IdVacio || std::string(r.ABREV, strnlen(r.ABREV, sizeof r.ABREV)) != g) continue;
            nivel = plat::DesdeAnsiCampo(r.NIVEL, sizeof r.NIVEL).trimmed();
            curso = plat::DesdeAnsiCampo(r.CURSO, sizeof r.CURSO).trimmed();
            break;
        }
    }
    try {
        if (!nivel.isEmpty() && !curso.isEmpty()) {
            Filtra(*TablaMatIB, Condicion::Igual(QStringLiteral("NIVEL"), nivel) &&
                                    Condicion::Igual(QStringLiteral("CURSO"), curso));
            combo->PonTablaLista(TablaMatIB);
            return;
        }
    } catch (const plat::ErrorTabla &e) {
        // A catalogue without the level or course is left out.
        TablaMatIB->SetFiltered(false);
        plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    }
    Filtra(nombres, Condicion::Igual(QStringLiteral("ACTIV"), QStringLiteral("1")));
}

void TMarcoDatos::wwDBLookupComboDlgNomAsgEnter()
{
    Pagina *p = PageControl->PaginaActiva();
    QString grupo, nivel, curso;
    if (p == TabGrupos) {
        grupo = wwDBEditAbrevGrup->text();
    } else if (p == TabProfes || p == TabAulas || p == TabAsig) {
        grupo = TextoCampo(TablaActual, "GRUP");
    } else if (p == TabAsigProf) {
        nivel = TextoCampo(&DataMod->TablaAsigProf, "NIVEL");
        curso = TextoCampo(&DataMod->TablaAsigProf, "CURSO");
    }
    OfreceAsignaturas(wwDBLookupComboDlgNomAsg, grupo, nivel, curso);
}

void TMarcoDatos::wwDBLookupComboDlgNomAsg2Enter()
{
    OfreceAsignaturas(wwDBLookupComboDlgNomAsg2, QString(), TextoCampo(&DataMod->TablaAsigDepart, "NIVEL"),
                      TextoCampo(&DataMod->TablaAsigDepart, "CURSO"));
}

void TMarcoDatos::DBGridNomAsgFieldChanged(plat::Campo &campo)
{
    if (campo.FieldName().compare(QLatin1String("ACTIV"), Qt::CaseInsensitive) != 0 || campo.AsInteger() != 0)
        return;
    plat::Tabla &t = DataMod->TablaNomAsg;
    const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
    for (int i = 0; i < std::min(NAsig, MaxAsig); ++i)
        if (!EntradaLibre(ListaAsig[i]) && ListaAsig[i].IdActiv == id) {
            campo.SetAsInteger(1);
            plat::Ui().Caja(QStringLiteral("Actividad usada, no se puede desactivar"), TituloAtencion,
                            plat::Icono::Exclamacion, plat::Botones::Ok);
            return;
        }
}

// ---------------------------------------------------------------- the filters

void TMarcoDatos::ExpresionFiltroAsig()
{
    plat::Tabla &t = DataMod->TablaAsig;
    Condicion c;
    auto anade = [&c](const Condicion &x) { c = c.Vacia() ? x : (c && x); };
    auto cuenta = [](const QComboBox *cb) { return cb && !cb->currentText().trimmed().isEmpty(); };
    const std::pair<QComboBox *, const char *> combos[] = {
        {CBAsigFiltro, "ASIG"}, {CBProfFiltro, "PROF"}, {CBGrupFiltro, "GRUP"}, {CBAulaFiltro, "AULA0"}};
    for (const auto &[combo, campo] : combos)
        if (cuenta(combo)) anade(Condicion::Igual(QLatin1String(campo), combo->currentText()));
    if (cuenta(CBConexFiltro)) {
        bool numero = false;
        const int k = CBConexFiltro->currentText().trimmed().toInt(&numero);
        // Not a number: the entries keep the filter they had.
        if (!numero) return;
        if (k >= 1 && k <= 999) {
            const bool flexible = ListaConex && ListaConex[k].Tipo != 0;
            // Stored as three digits, however it was typed.
            anade(Condicion::Igual(flexible ? QStringLiteral("NCONFLEX") : QStringLiteral("NCON"),
                                   QString::asprintf("%03d", k)));
        }
    }
    if (!t.Active()) return;
    t.SetFiltered(false);
    if (c.Vacia()) return;
    wwFilterDialogAsig->VaciaCriterios();
    wwFilterDialogAsig->Aplica();
    HabilitaOrden(Orden::Filtro, false);
    t.SetFilter(c);
    t.SetFiltered(true);
}

void TMarcoDatos::OcultaBarraFiltro()
{
    // A box hidden under the user's typing would hand the focus, and the
    // letters that follow, to the grid below: into a cell of a line nobody
    // meant to change. The letters stay in the box; the bar goes once the
    // focus leaves it, the filter off meanwhile (the entries in error keep
    // every line in sight).
    QWidget *foco = window()->focusWidget();
    barraPorOcultar_ = Draw3D8->isVisible() && foco && Draw3D8->isAncestorOf(foco);
    if (!barraPorOcultar_) Draw3D8->hide();
}

void TMarcoDatos::MFiltroClick()
{
    FiltraAsig();
}

QString TMarcoDatos::RechazoFiltro() const
{
    namespace o = txt::Otros;
    if (!GridActual || GridActual != DBGridAsig) return Mensaje(o::SFiltroSoloAsig);
    // Every entry stays in sight while some are in error; the combos' filter
    // and the dialog's exclude each other.
    if (HayErroresAsig) return Mensaje(o::SFiltroConErrores);
    if (DataMod->TablaAsig.Filtered()) return Mensaje(o::SFiltroConBarra);
    return {};
}

void TMarcoDatos::FiltraAsig()
{
    if (!TerminaEdiciones()) return;
    if (const QString no = RechazoFiltro(); !no.isEmpty()) {
        plat::Ui().Caja(no, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        return;
    }
    wwFilterDialogAsig->PonTitulo(Mensaje(txt::Otros::SFiltrarAsig));
    QWidget *duena = PrincipalInstalada() ? PrincipalInstalada()->Ventana() : window();
    wwFilterDialogAsig->Ejecuta(duena);
    const bool activo = !wwFilterDialogAsig->Criterios().empty();
    const QString texto = Mensaje(activo ? txt::Otros::SFiltAct : txt::Otros::SFiltDesAct);
    DBGridAsigIButton->setToolTip(texto);
    DBGridAsigIButton->setEnabled(activo);
    if (activo) DataMod->TablaAsig.SetFiltered(false);
    Draw3D8->setVisible(!activo);
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    RenumeraN();
}

// ---------------------------------------------------------------- find

QString TMarcoDatos::RechazoBuscar() const
{
    const bool rejilla = GridActual && TablaActual && TablaActual->Active();
    return rejilla ? QString() : Mensaje(txt::Otros::SBuscarSinRejilla);
}

void TMarcoDatos::MBuscarClick()
{
    if (!TerminaEdiciones()) return;
    if (const QString no = RechazoBuscar(); !no.isEmpty()) {
        plat::Ui().Caja(no, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        return;
    }
    if (!FormBuscar) {
        QWidget *duena = PrincipalInstalada() ? PrincipalInstalada()->Ventana() : window();
        FormBuscar = new TFormBuscar(duena);
        TraduceForm(FormBuscar);
    }
    // The dialog acts on whatever grid is in front when a search runs.
    FormBuscar->Rejilla = [] { return MarcoDatos ? MarcoDatos->GridActual : nullptr; };
    FormBuscar->Tabla = [] { return MarcoDatos ? MarcoDatos->TablaActual : nullptr; };
    // The text searched for is typed next: into its box, never into the grid.
    MuestraParaTeclear(FormBuscar, FormBuscar->TextoBuscar);
    TituloBuscar();
}

void TMarcoDatos::TituloBuscar()
{
    if (!FormBuscar || !FormBuscar->isVisible() || !GridActual) return;
    // The title of the current column on one line.
    QString titulo = GridActual->TituloColumna(GridActual->CampoActual());
    titulo.replace(QLatin1Char('~'), QLatin1Char(' '));
    FormBuscar->setWindowTitle(Mensaje(txt::Otros::SBuscar) + QLatin1Char(' ') + titulo);
}
