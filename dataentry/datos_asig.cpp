// The subject entries and their tab "Asignaturas": the table written from
// memory and read back, whole and row by row, the grid's editors, and the
// tab's and grid's handlers. Memory is the master copy: the table is
// rewritten from it and read back into it only at the moments the window
// chooses, while single rows reach it as they are edited.

#include "dataentry/datos.h"

#include "core/error.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dataentry/campos_asig.h"
#include "dialogs/colornomasg.h"
#include "dialogs/prefer.h"
#include "engine/claves.h"
#include "solution/districonex.h"
#include "solution/infosesion.h"
#include "ui/filtro.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"

#include <cstring>
#include <QComboBox>
#include <QSignalBlocker>
#include <QToolButton>
#include <utility>
#include <vector>

namespace {

// The ABREV of every row of a list table, in its order, without moving it.
QStringList Abreviaturas(plat::Tabla &t)
{
    QStringList r;
    if (!t.Active()) return r;
    const int campo = t.FieldByName(QStringLiteral("ABREV")).Index();
    for (std::uint32_t registro : t.Filas())
        r << t.Valor(registro, campo).toString();
    return r;
}

void Rellena(QComboBox *c, const QStringList &elementos)
{
    const QSignalBlocker b(c);
    c->clear();
    c->addItem(QString());
    c->addItems(elementos);
}

// The ID of the row a cursor stands on, -1 when none (or a new row).
int IdEnFrente(plat::Tabla &t)
{
    return t.Active() && !t.IsEmpty() && t.State() != plat::EstadoTabla::Insercion ? IdDeFila(t) : -1;
}

// The cursor back on the row of that ID, where its view shows it.
void VuelveAId(plat::Tabla &t, int id)
{
    if (id < 0 || !t.Active() || IdEnFrente(t) == id) return;
    const int campo = t.FieldByName(QStringLiteral("ID")).Index();
    for (std::uint32_t registro : t.Filas()) {
        const QVariant v = t.ValorGuardado(registro, campo);
        if (!v.isNull() && v.toInt() == id) {
            t.GotoBookmarkIfValid(plat::Marca{registro});
            return;
        }
    }
}

} // namespace

void TMarcoDatos::OcultaPanelesLaterales(bool conexion)
{
    for (QWidget *w : std::initializer_list<QWidget *>{FormColorNomAsg, FormInfoSesion, FormPref})
        if (w) w->hide();
    if (conexion && FormDistriConex) FormDistriConex->hide();
}

void TMarcoDatos::PreparaEdicionAsig()
{
    // What the entry grids let through; the meaning of the hours and
    // sessions is the checks' business.
    using namespace campos_asig;
    const struct
    {
        const char *campo;
        const QString &mascara;
    } mascaras[] = {{"NHORAS", kMascaraNHoras}, {"SESI", kMascaraSesi}, {"SESICON", kMascaraSesiCon}};
    const struct
    {
        const char *campo;
        int desde, hasta;
    } numeros[] = {{"NALUM", 0, kMaxNAlum}, {"NCON", 0, kMaxNCon}, {"NCONFLEX", 0, kMaxNCon}};
    const QStringList niveles = NivelesConexion();
    for (RejillaDatos *g : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
        for (const auto &m : mascaras)
            g->PonEditorMascara(QLatin1String(m.campo), m.mascara);
        for (const auto &n : numeros)
            if (g == DBGridAsig || std::strcmp(n.campo, "NCONFLEX") != 0)
                g->PonEditorNumero(QLatin1String(n.campo), n.desde, n.hasta);
        g->PonEditorLista(QStringLiteral("TIPO"), TiposHora());
        g->PonEditorLista(QStringLiteral("NIVELCON"), niveles);
    }
    RejillaDatos *g = DBGridAsig;
    g->PonSoloLectura(false);
    plat::Tabla &asig = DataMod->TablaAsig;
    g->PonOpcionesTeclas(RejillaDatos::kEnterATab |
                         (asig.OnNewRecord && asig.BeforeDelete && !NoNuevosNombres
                              ? RejillaDatos::kPermiteInsertar | RejillaDatos::kPermiteBorrar
                              : 0));
    g->OnEnter = [this] { DBGridAsigEnter(); };
    g->OnExit = [this] { DBGridAsigExit(); };
}

void TMarcoDatos::TabAsigShow()
{
    if (GridActual == DBGridAsig) return;
    QComboBox *combos[] = {CBAsigFiltro, CBProfFiltro, CBGrupFiltro, CBAulaFiltro, CBConexFiltro};
    QString textos[5];
    for (int i = 0; i < 5; ++i)
        textos[i] = combos[i]->currentText();

    plat::Tabla &asig = DataMod->TablaAsig;
    TablaMaestra = nullptr;
    TablaActual = &asig;
    asig.SetIndexName(QStringLiteral("N"));
    if (!asig.Active()) asig.Open();
    OcultaCamposAsig();
    GridActual = DBGridAsig;
    DesactivaEdicion();
    for (Orden o : {Orden::Buscar, Orden::Filtro, Orden::SuprimirLinea, Orden::Insertar, Orden::DuplicarLinea,
                    Orden::ReplicarLinea})
        HabilitaOrden(o, true);
    DBGridAsigIButton->setEnabled(!wwFilterDialogAsig->Criterios().empty());

    // A data set without entries starts with one to type into.
    if (NAsig <= 0 && asig.IsEmpty() && asig.OnNewRecord) {
        try {
            asig.Append();
            DBGridAsig->IrAPrimerCampo();
        } catch (const plat::Aborta &) {
        }
    }

    Rellena(CBAsigFiltro, Abreviaturas(DataMod->TablaNomAsgList));
    Rellena(CBProfFiltro, Abreviaturas(DataMod->TablaProfList));
    Rellena(CBGrupFiltro, Abreviaturas(DataMod->TablaGrupList));
    Rellena(CBAulaFiltro, Abreviaturas(DataMod->TablaAulaList));
    QStringList conexiones;
    for (int k = 0; AnexoConex && k < kMaxConex; ++k)
        if (!AnexoConex[k].Asigs.empty()) conexiones << QString::asprintf("%03d", k);
    Rellena(CBConexFiltro, conexiones);
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker b(combos[i]);
        combos[i]->setCurrentText(textos[i]);
    }

    if (asig.State() != plat::EstadoTabla::Insercion) {
        ExpresionFiltroAsig();
        Ordena(OrdenAsig);
        RenumeraN();
    }
    OcultaPanelesLaterales();
    DBGridAsig->IrAPrimerCampo();
    MuestraDesdeIzquierda(DBGridAsig);
}

void TMarcoDatos::DBGridAsigEnter()
{
    DBGridAsig->IrAPrimerCampo();
    if (HayErroresAsig) {
        // Every entry stays in sight while some are in error.
        Draw3D8->hide();
        HabilitaOrden(Orden::Filtro, false);
        return;
    }
    if (DataMod->TablaAsig.Filtered()) {
        Draw3D8->show();
        HabilitaOrden(Orden::Filtro, false);
    } else {
        HabilitaOrden(Orden::Filtro, true);
        Draw3D8->setVisible(wwFilterDialogAsig->Criterios().empty());
    }
    HabilitaOrden(Orden::ReplicarLinea, true);
    HabilitaOrden(Orden::Buscar, true);
}

void TMarcoDatos::DBGridAsigExit()
{
    HabilitaOrden(Orden::Filtro, false);
    HabilitaOrden(Orden::ReplicarLinea, false);
}

void TMarcoDatos::LlenaTablaAsig()
{
    plat::Tabla &asig = DataMod->TablaAsig, &estruct = DataMod->TablaAsigEstruct;
    const bool estructAbierta = estruct.Active();
    // The entry each grid stands on, by its ID: the rows are written anew.
    const int enAsig = IdEnFrente(asig), enEstruct = IdEnFrente(estruct);
    ::LlenaTablaAsig();
    // The file was made anew under the structure view: it comes back on
    // its master's entries, and both views on the entry the user chose
    // (a run rewrites the table before it starts).
    if (estructAbierta) estruct.Open();
    VuelveAId(asig, enAsig);
    VuelveAId(estruct, enEstruct);
}

void TMarcoDatos::LeeTablaAsig()
{
    plat::Tabla &asig = DataMod->TablaAsig, &estruct = DataMod->TablaAsigEstruct;
    if (!asig.Active()) asig.Open();
    if ((asig.State() == plat::EstadoTabla::Edicion || asig.State() == plat::EstadoTabla::Insercion)) {
        if (asig.Modified())
            asig.Post();
        else
            asig.Cancel();
    }
    if (estruct.Active()) estruct.Refresh();
    // An empty table is no reason to forget the entries.
    if (asig.IsEmpty()) return;
    const plat::Marca marca = TablaActual == &asig ? asig.GetBookmark() : plat::Marca{};

    // The blanks the table cannot tell from none, for the rows read back.
    std::vector<std::pair<char, char>> blancos(static_cast<std::size_t>(MaxAsig));
    for (int i = 0; i < MaxAsig; ++i) {
        AsigRec &r = ListaAsig[i];
        blancos[std::size_t(i)] = {r.TIPO, r.EDIFICIO};
        VaciaAsig(r);
    }

    asig.DisableControls();
    // Every row is read, whatever the filters showed; they come back after.
    std::vector<CriterioFiltro> criterios = wwFilterDialogAsig->Criterios();
    if (criterios.size() > 20) criterios.resize(20);
    wwFilterDialogAsig->VaciaCriterios();
    wwFilterDialogAsig->Aplica();
    asig.SetFiltered(false);
    estruct.Close();
    NAsig = 0;
    TablaActual = &asig;
    // Completing a row may move it in the table's order: the rows are
    // visited as they stood when the reading began.
    const int campoId = asig.FieldByName(QStringLiteral("ID")).Index();
    for (std::uint32_t registro : asig.Filas()) {
        asig.GotoBookmark(plat::Marca{registro});
        const QVariant id = asig.Fields(campoId).Value();
        if (!id.isNull() && id.toInt() >= 0 && id.toInt() < MaxAsig) LeeLineaAsig(id.toInt());
    }
    for (int i = 0; i < MaxAsig; ++i)
        ConservaBlancos(ListaAsig[i], blancos[std::size_t(i)].first, blancos[std::size_t(i)].second);
    AsignaClav();
    if (!criterios.empty()) {
        wwFilterDialogAsig->PonCriterios(std::move(criterios));
        wwFilterDialogAsig->Aplica();
    }
    ExpresionFiltroAsig();
    asig.GotoBookmarkIfValid(marca);
    asig.EnableControls();
    CompletaAsigProf();
    if (Principal *p = PrincipalInstalada()) p->AjustaPanelErrores();
    estruct.Open();
}

void TMarcoDatos::LeeLineaAsig(int slot)
{
    if (TablaActual) ::LeeLineaAsig(*TablaActual, slot);
}

void TMarcoDatos::CompletaLineaAsig(int slot)
{
    if (TablaActual) ::CompletaLineaAsig(*TablaActual, slot);
}

void TMarcoDatos::OcultaCamposAsig()
{
    // Shown again when the option is on, so that a data set that uses them
    // after one that did not shows its columns.
    for (RejillaDatos *g : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
        for (const char *c : {"NCONFLEX", "NIVELCON"})
            g->PonColumnaVisible(QLatin1String(c), ConexFlex != 0);
        for (const char *c : {"AULA1", "AULA2", "AULA3", "AULA4"})
            g->PonColumnaVisible(QLatin1String(c), AulaIndet != 0);
    }
}
