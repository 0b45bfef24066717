// Edit commands of the data grids: cut, copy, paste, delete, insert,
// suppress, bring back, duplicate and replicate lines, through the popup
// menu of the grids, its shortcuts in them, and the main window's Edit menu
// and data tool buttons (which call the same operations). Each command is
// enabled and disabled in those three places together. Whichever road a
// command comes by (a menu, a button, a key typed with a cell still open),
// it first writes what is being typed into its record and posts the line
// being typed, a new one not yet left included (LineaEnFirme), so that the
// rows it moves, copies or inserts are the rows as the user sees them, each
// in a slot of its own; a value refused on the way stops it.
//
// On the cross table's tab cut, copy, paste and delete act on the entry of
// its active cell (datos_cruzada_edicion.cpp).

#include "dataentry/datos.h"

#include "core/deposito.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/modulo_textos.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dataentry/edicion_textos.h"
#include "dialogs/buscar.h"
#include "dialogs/colornomasg.h"
#include "dialogs/prefer.h"
#include "engine/claves.h"
#include "engine/pilaentradas.h"
#include "platform/interfaz.h"
#include "solution/districonex.h"
#include "ui/atajos.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"
#include "ui/traduccion.h"

#include <cstring>
#include <optional>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

using M = Principal::Mando;

// The main window's item and button of a command, where it has them.
struct Gemelos
{
    std::optional<M> item, boton;
};

Gemelos GemelosDe(TMarcoDatos::Orden o)
{
    using O = TMarcoDatos::Orden;
    switch (o) {
    case O::Cortar:
        return {M::MCortar, M::SpeedButtonCorta};
    case O::Copiar:
        return {M::MCopiar, M::SpeedButtonCopia};
    case O::Pegar:
        return {M::MPegar, M::SpeedButtonPega};
    case O::Borrar:
        return {M::MBorrar, {}};
    case O::Insertar:
        return {M::MInsertar, {}};
    case O::SuprimirLinea:
        return {M::MSuprimirLinea, {}};
    case O::RecuperarLinea:
        return {M::MRecuperarLinea, {}};
    case O::DuplicarLinea:
        return {M::MDuplicarLinea, {}};
    case O::ReplicarLinea:
        return {};
    case O::Filtro:
        return {M::MFiltro, M::SpeedButtonFiltro};
    case O::Buscar:
        return {M::MBuscar, M::SpeedButtonBusca};
    case O::EnviaraDepart:
        return {M::MEnviaraDepart, {}};
    }
    return {};
}


// The cursor's grids told once, at the end, however the work ends.
class Controles
{
public:
    explicit Controles(plat::Tabla &t) : t_(t) { t_.DisableControls(); }
    ~Controles() { t_.EnableControls(); }
    Controles(const Controles &) = delete;
    Controles &operator=(const Controles &) = delete;

private:
    plat::Tabla &t_;
};

// The rows a command writes itself: the new-row handlers fill no defaults
// and the row-change handlers stay still.
class Llenando
{
public:
    Llenando() { DataMod->ActualizandoTablas = 1; }
    ~Llenando() { DataMod->ActualizandoTablas = 0; }
    Llenando(const Llenando &) = delete;
    Llenando &operator=(const Llenando &) = delete;
};

// The depot has been made and holds what the last command left.
bool DepositoUtil(plat::Tabla *deposito)
{
    return deposito && deposito->Active();
}

} // namespace

// ---------------------------------------------------------------- the menu

void TMarcoDatos::CreaOrdenes()
{
    namespace t = txt::Datos;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [](QMenu *menu, const TextoDef &texto, QKeySequence atajo = {}) {
        QAction *a = Nombra(new QAction(menu), texto);
        a->setShortcut(atajo);
        // Shown beside the item; the window runs it from its grids and
        // their editors (AccionesConTecla).
        a->setShortcutContext(Qt::WidgetShortcut);
        menu->addAction(a);
        return a;
    };
    MCortar = item(PopupMenu1, t::MCortar, QKeySequence(Qt::CTRL | Qt::Key_X));
    MCopiar = item(PopupMenu1, t::MCopiar, QKeySequence(Qt::CTRL | Qt::Key_C));
    MPegar = item(PopupMenu1, t::MPegar, QKeySequence(Qt::CTRL | Qt::Key_V));
    MBorrar = item(PopupMenu1, t::MBorrar, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    MInsertar = item(PopupMenu1, t::MInsertar, QKeySequence(Qt::Key_Insert));
    MSuprimirLinea = item(PopupMenu1, t::MSuprimirLinea, QKeySequence(Qt::CTRL | Qt::Key_L));
    MRecuperarLinea = item(PopupMenu1, t::MRecuperarLinea, QKeySequence(Qt::CTRL | Qt::Key_R));
    MDuplicarLinea = item(PopupMenu1, t::MDuplicarLinea, QKeySequence(Qt::CTRL | Qt::Key_D));
    MReplicarLinea = Nombra(new QMenu(PopupMenu1), t::MReplicarLinea);
    MReplicarLinea->menuAction()->setObjectName(QStringLiteral("MReplicarLineaItem"));
    PopupMenu1->addMenu(MReplicarLinea);
    MReplicarLineaProfes = item(MReplicarLinea, t::MReplicarLineaProfes);
    MReplicarLineaGrupos = item(MReplicarLinea, t::MReplicarLineaGrupos);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    MFiltro = item(PopupMenu1, t::MFiltro, QKeySequence(Qt::CTRL | Qt::Key_F));
    MBuscar = item(PopupMenu1, t::MBuscar, QKeySequence(Qt::CTRL | Qt::Key_U));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    MEnviaraDepart = item(PopupMenu1, t::MEnviaraDepart);

    const std::pair<QAction *, void (TMarcoDatos::*)()> manejadores[] = {
        {MCortar, &TMarcoDatos::MCortarClick},
        {MCopiar, &TMarcoDatos::MCopiarClick},
        {MPegar, &TMarcoDatos::MPegarClick},
        {MBorrar, &TMarcoDatos::MBorrarClick},
        {MInsertar, &TMarcoDatos::MInsertarClick},
        {MSuprimirLinea, &TMarcoDatos::MSuprimirLineaClick},
        {MRecuperarLinea, &TMarcoDatos::MRecuperarLineaClick},
        {MDuplicarLinea, &TMarcoDatos::MDuplicarLineaClick},
        {MReplicarLineaProfes, &TMarcoDatos::MReplicarLineaProfesClick},
        {MReplicarLineaGrupos, &TMarcoDatos::MReplicarLineaGruposClick},
        {MFiltro, &TMarcoDatos::MFiltroClick},
        {MBuscar, &TMarcoDatos::MBuscarClick},
        {MEnviaraDepart, &TMarcoDatos::MEnviaraDepartClick},
    };
    for (const auto &[accion, manejador] : manejadores)
        connect(accion, &QAction::triggered, this, manejador);
    HabilitaOrden(Orden::EnviaraDepart, false);

    // The window's keys, in its grids, their cells' editors and its boxes
    // alike: the commands run, or the key does nothing.
    new AtajosVentana([this](QWidget *foco) { return AccionesConTecla(foco); },
                      [this](QAction *orden) { DiPorQueNo(orden); }, this);
    for (RejillaDatos *g : {DBGridNomAsg, DBGridAsig, DBGridAsigDeProf, DBGridAsigDepart, DBGridAsigProf,
                            DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint &p) { PopupMenu1->popup(g->viewport()->mapToGlobal(p)); });
        // The selection of the subject names is not kept: their commands
        // act on the current row.
        if (g == DBGridNomAsg) continue;
        g->OnMouseDown = [this, g](QMouseEvent *) { DBGridMouseDown(g); };
        g->OnKeyUp = [this, g](QKeyEvent *) { DBGridKeyUp(g); };
    }
}

QList<QAction *> TMarcoDatos::AccionesConTecla(QWidget *foco) const
{
    auto en = [foco](const QWidget *w) { return w && (w == foco || w->isAncestorOf(foco)); };
    // The side panels, and the find dialog floating over the window, whose
    // boxes the main window's keys reach as well.
    const bool lateral = en(FormPref) || en(FormColorNomAsg) || en(FormDistriConex) || en(FormBuscar);
    if (!foco || cerrada_ || (!en(this) && !lateral)) return {};
    QList<QAction *> r;
    // A grid's popup first: its items are the grid's commands, the main
    // window's Edit menu their twins (with the same state).
    for (RejillaDatos *g : {DBGridNomAsg, DBGridAsig, DBGridAsigDeProf, DBGridAsigDepart, DBGridAsigProf,
                            DBGridAsigGrup, DBGridAsigAula, DBGridConex})
        if (en(g)) r += AtajosVentana::ItemsConTecla(PopupMenu1);
    if (en(OvcTablePGA)) r += AtajosVentana::ItemsConTecla(PopupMenu2);
    if (Principal *p = PrincipalInstalada())
        for (const QMenuBar *barra : p->Ventana()->findChildren<QMenuBar *>())
            if (barra->isVisible()) r += AtajosVentana::ItemsConTecla(barra);
    return r;
}

QString TMarcoDatos::PorQueNo(Orden o) const
{
    namespace t = txt::Otros;
    const QString nombre = ItemDe(o) ? QString(ItemDe(o)->text()).remove(QLatin1Char('&')) : QString();
    switch (o) {
    case Orden::Filtro:
        if (QString no = RechazoFiltro(); !no.isEmpty()) return no;
        break;
    case Orden::Buscar:
        if (QString no = RechazoBuscar(); !no.isEmpty()) return no;
        break;
    case Orden::Cortar:
    case Orden::Copiar:
    case Orden::Borrar:
    case Orden::EnviaraDepart:
        return MensajeF(t::SOrdenSinEleccion, {nombre});
    case Orden::Pegar:
        return Mensaje(t::SOrdenSinPegar);
    case Orden::RecuperarLinea:
        return Mensaje(t::SOrdenSinRecuperar);
    case Orden::Insertar:
    case Orden::SuprimirLinea:
    case Orden::DuplicarLinea:
    case Orden::ReplicarLinea: {
        if (NoNuevosNombres && GridActual == DBGridNomAsg) return MensajeF(t::SOrdenNombresFijos, {nombre});
        // In a grid of lines the command has none of its own; elsewhere
        // the user is not on a line.
        const QWidget *foco = QApplication::focusWidget();
        for (const RejillaDatos *g : {DBGridNomAsg, DBGridAsig, DBGridAsigDeProf, DBGridAsigDepart,
                                      DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex})
            if (foco && (g == foco || g->isAncestorOf(foco))) return MensajeF(t::SOrdenNoEnRejilla, {nombre});
        return MensajeF(t::SOrdenSinLinea, {nombre});
    }
    }
    return MensajeF(t::SOrdenNoActua, {nombre});
}

void TMarcoDatos::DiPorQueNo(QAction *orden) const
{
    // The command by its key: the popups' items and the main window's
    // twins share it.
    const QList<QKeySequence> teclas = orden->shortcuts();
    QString texto;
    for (Orden o :
         {Orden::Cortar, Orden::Copiar, Orden::Pegar, Orden::Borrar, Orden::Insertar, Orden::SuprimirLinea,
          Orden::RecuperarLinea, Orden::DuplicarLinea, Orden::Filtro, Orden::Buscar})
        if (const QAction *a = ItemDe(o); a && !teclas.isEmpty() && a->shortcuts() == teclas) {
            texto = PorQueNo(o);
            break;
        }
    if (texto.isEmpty())
        texto = MensajeF(txt::Otros::SOrdenNoActua, {QString(orden->text()).remove(QLatin1Char('&'))});
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

void TMarcoDatos::EnlazaOrdenes()
{
    // Cut, copy and delete act on the rows the user chooses in the entries,
    // pools and department lines; the structure grids and the subject names
    // keep none.
    for (RejillaDatos *g : {DBGridAsig, DBGridAsigDeProf, DBGridAsigDepart})
        g->PonSeleccionMultiple(true);
    for (RejillaDatos *g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex})
        g->PonSeleccionMultiple(false);
}

QAction *TMarcoDatos::ItemDe(Orden o) const
{
    switch (o) {
    case Orden::Cortar:
        return MCortar;
    case Orden::Copiar:
        return MCopiar;
    case Orden::Pegar:
        return MPegar;
    case Orden::Borrar:
        return MBorrar;
    case Orden::Insertar:
        return MInsertar;
    case Orden::SuprimirLinea:
        return MSuprimirLinea;
    case Orden::RecuperarLinea:
        return MRecuperarLinea;
    case Orden::DuplicarLinea:
        return MDuplicarLinea;
    case Orden::ReplicarLinea:
        return MReplicarLinea ? MReplicarLinea->menuAction() : nullptr;
    case Orden::Filtro:
        return MFiltro;
    case Orden::Buscar:
        return MBuscar;
    case Orden::EnviaraDepart:
        return MEnviaraDepart;
    }
    return nullptr;
}

void TMarcoDatos::HabilitaOrden(Orden o, bool habilitada)
{
    if (QAction *a = ItemDe(o)) a->setEnabled(habilitada);
    Principal *p = PrincipalInstalada();
    if (!p) return;
    const Gemelos g = GemelosDe(o);
    if (g.item) p->HabilitaMando(*g.item, habilitada);
    if (g.boton) p->HabilitaMando(*g.boton, habilitada);
}

bool TMarcoDatos::OrdenHabilitada(Orden o) const
{
    const QAction *a = ItemDe(o);
    return a && a->isEnabled();
}

void TMarcoDatos::DesactivaEdicion()
{
    for (Orden o : {Orden::Cortar, Orden::Copiar, Orden::Pegar, Orden::Filtro, Orden::Borrar,
                    Orden::SuprimirLinea, Orden::Insertar, Orden::DuplicarLinea, Orden::RecuperarLinea,
                    Orden::Buscar, Orden::EnviaraDepart, Orden::ReplicarLinea})
        HabilitaOrden(o, false);
}

void TMarcoDatos::DBGridMouseDown(RejillaDatos *grid)
{
    DBGridKeyUp(grid);
    OcultaCamposAsig();
}

void TMarcoDatos::DBGridKeyUp(RejillaDatos *grid)
{
    // The structure grids keep no selection of their own for the commands.
    const bool hay = TablaActual != &DataMod->TablaAsigEstruct && grid && !grid->Seleccion().empty();
    for (Orden o : {Orden::Cortar, Orden::Copiar, Orden::Borrar})
        HabilitaOrden(o, hay);
    // Only subject entries are sent to a department.
    HabilitaOrden(Orden::EnviaraDepart, hay && grid == DBGridAsig);
    if (hay) grid->viewport()->update();
}

// ---------------------------------------------------------------- handlers

void TMarcoDatos::MCortarClick()
{
    CortaLineas();
}

void TMarcoDatos::MCopiarClick()
{
    CopiaLineas();
}

void TMarcoDatos::MPegarClick()
{
    PegaLineas();
}

void TMarcoDatos::MBorrarClick()
{
    BorraLineas();
}

void TMarcoDatos::MInsertarClick()
{
    InsertaLinea();
}

void TMarcoDatos::MSuprimirLineaClick()
{
    SuprimeLinea(1);
    OcultaCamposAsig();
}

void TMarcoDatos::MRecuperarLineaClick()
{
    RecuperaLinea();
}

void TMarcoDatos::MReplicarLineaProfesClick()
{
    ReplicaLinea(1);
}

void TMarcoDatos::MReplicarLineaGruposClick()
{
    ReplicaLinea(2);
}

// ---------------------------------------------------------------- operations

bool TMarcoDatos::EnTablaPGA() const
{
    return PageControl->PaginaActiva() == TabPGA;
}

void TMarcoDatos::CortaLineas()
{
    if (LineaEnFirme() == Linea::Rehusada) return;
    if (EnTablaPGA()) return CortaPGA();
    if (!GridActual || !TablaActual || !TablaActual->Active()) return;
    plat::Tabla &t = *TablaActual;
    if (t.IsEmpty()) {
        DesactivaEdicion();
        HabilitaOrden(Orden::Pegar, false);
        return;
    }
    PreparaDeposito();
    plat::Tabla &d = *TablaDeposito;
    const plat::Marca marca = t.GetBookmark();
    {
        Controles controles(t);
        const std::vector<std::int64_t> seleccion = GridActual->Seleccion();
        try {
            for (std::int64_t r : seleccion) {
                const plat::Marca m{r};
                if (!t.GotoBookmarkIfValid(m)) continue;
                Deposita(t, d);
                try {
                    t.Delete();
                } catch (const plat::Aborta &) {
                    // Refused (names while new names are barred): the depot
                    // holds only what left the table.
                    d.Delete();
                    throw;
                }
            }
        } catch (const plat::Aborta &) {
        }
        GridActual->VaciaSeleccion();
        if (!t.IsEmpty()) {
            if (!t.GotoBookmarkIfValid(marca))
                t.First();
        }
    }
    // Connected entries cut leave their connections' matrices.
    if (AlineaMatricesConEntradas() && GridActual == DBGridConex && FormDistriConex)
        FormDistriConex->update();
    HabilitaOrden(Orden::Pegar, true);
    for (Orden o : {Orden::Cortar, Orden::Copiar, Orden::RecuperarLinea, Orden::EnviaraDepart})
        HabilitaOrden(o, false);
    DatosModificados = 1;
    ActualizaPanelFila();
}

void TMarcoDatos::CopiaLineas()
{
    if (LineaEnFirme() == Linea::Rehusada) return;
    if (EnTablaPGA()) return CopiaPGA();
    if (!GridActual || !TablaActual || !TablaActual->Active()) return;
    plat::Tabla &t = *TablaActual;
    PreparaDeposito();
    plat::Tabla &d = *TablaDeposito;
    const plat::Marca marca = t.GetBookmark();
    {
        Controles controles(t);
        for (std::int64_t r : GridActual->Seleccion()) {
            const plat::Marca m{r};
            if (!t.GotoBookmarkIfValid(m)) continue;
            Deposita(t, d);
        }
        t.GotoBookmarkIfValid(marca);
    }
    HabilitaOrden(Orden::Pegar, true);
    HabilitaOrden(Orden::RecuperarLinea, false);
}

void TMarcoDatos::PegaLineas()
{
    if (LineaEnFirme() == Linea::Rehusada) return;
    if (EnTablaPGA()) return PegaPGA();
    if (!GridActual || !TablaActual || !TablaActual->Active()) return;
    if (!DepositoUtil(TablaDeposito) || DepositoDistinto()) return;
    plat::Tabla &t = *TablaActual, &d = *TablaDeposito;
    // No subject name is added while new names are barred.
    if (&t == &DataMod->TablaNomAsg && NoNuevosNombres) return;
    {
        Controles controles(t);
        PegaDeposito(d, t, true);
    }
    HabilitaOrden(Orden::Pegar, true);
    GridActual->viewport()->update();
    DatosModificados = 1;
    ActualizaPanelFila();
}

void TMarcoDatos::BorraLineas()
{
    if (LineaEnFirme() == Linea::Rehusada) return;
    if (EnTablaPGA()) return BorraPGA();
    if (!GridActual || !TablaActual || !TablaActual->Active()) return;
    plat::Tabla &t = *TablaActual;
    if (t.IsEmpty()) {
        DesactivaEdicion();
        return;
    }
    {
        Controles controles(t);
        const std::vector<std::int64_t> seleccion = GridActual->Seleccion();
        try {
            for (std::int64_t r : seleccion) {
                const plat::Marca m{r};
                if (!t.GotoBookmarkIfValid(m)) continue;
                t.Delete();
            }
        } catch (const plat::Aborta &) {
        }
        GridActual->VaciaSeleccion();
        t.First();
    }
    for (Orden o : {Orden::Cortar, Orden::Copiar, Orden::Pegar, Orden::RecuperarLinea, Orden::EnviaraDepart})
        HabilitaOrden(o, false);
    if (t.IsEmpty()) DesactivaEdicion();
    DatosModificados = 1;
    ActualizaPanelFila();
}

void TMarcoDatos::InsertaLinea()
{
    if (LineaEnFirme() == Linea::Rehusada) return;
    if (EnTablaPGA() || !GridActual || !TablaActual || !TablaActual->Active()) return;
    plat::Tabla &t = *TablaActual;
    const int n = t.IsEmpty() && t.State() != plat::EstadoTabla::Insercion
                      ? 0
                      : t.FieldByName(QStringLiteral("N")).AsInteger();
    // Ordered by number (the order shown, which the numbers follow), the
    // new row sorts beside the one it was inserted at once it is posted.
    // It is posted only when typed into: its number is one of its defaults,
    // and a row that holds nothing but them is dropped when it is left.
    const std::function<void(plat::Tabla &)> previo = t.OnNewRecord;
    struct Restaura
    {
        plat::Tabla &t;
        std::function<void(plat::Tabla &)> previo;
        ~Restaura() { t.OnNewRecord = previo; }
    } restaura{t, previo};
    t.OnNewRecord = [previo, n](plat::Tabla &tabla) {
        if (previo) previo(tabla);
        if (n > 0) tabla.FieldByName(QStringLiteral("N")).SetAsInteger(n);
    };
    try {
        t.SetIndexName(QStringLiteral("N"));
        // The data module's new-row handler fills the defaults and gives the
        // row a free slot (or refuses, saying why).
        t.Insert();
    } catch (const plat::Aborta &) {
        return;
    } catch (const plat::ErrorTabla &e) {
        plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        return;
    }
    // The user types the row from its first column on.
    GridActual->IrAPrimerCampo();
}

void TMarcoDatos::SuprimeLinea(int confirmar)
{
    // A new line nothing was typed into is simply dropped: nothing to keep.
    if (LineaEnFirme() != Linea::Lista) return;
    if (EnTablaPGA() || !GridActual || !TablaActual || !TablaActual->Active()) return;
    plat::Tabla &t = *TablaActual;
    if (t.IsEmpty()) {
        DesactivaEdicion();
        HabilitaOrden(Orden::RecuperarLinea, false);
        return;
    }
    const bool nombres = &t == &DataMod->TablaNomAsg;
    // Asked before the depot is touched, so that No leaves it as it was;
    // the data module then asks nothing more.
    const int id = nombres ? t.FieldByName(QStringLiteral("ID")).AsInteger() : -1;
    if (nombres && confirmar == 1 && NomAsgEnUso(id) &&
        plat::Ui().Caja(Mensaje(txt::Otros::SAsigUsada), TituloAtencion, plat::Icono::Pregunta,
                        plat::Botones::SiNo) != plat::RespSi)
        return;
    PreparaDeposito();
    plat::Tabla &d = *TablaDeposito;
    bool rehusada = false;
    {
        Controles controles(t);
        Deposita(t, d);
        Llenando llenando;
        struct Confirmado
        {
            explicit Confirmado(int id) { DataMod->NomAsgConfirmado = id; }
            ~Confirmado() { DataMod->NomAsgConfirmado = -1; }
        } confirmado(id);
        try {
            t.Delete();
        } catch (const plat::Aborta &) {
            d.Delete();
            rehusada = true;
        }
    }
    GridActual->VaciaSeleccion();
    GridActual->viewport()->update();
    if (rehusada) return;
    if (GridActual == DBGridConex) {
        AsignaClav();
        if (FormDistriConex) FormDistriConex->update();
    } else {
        // A connected entry deleted leaves its connection's matrix.
        AlineaMatricesConEntradas();
    }
    if (!nombres) HabilitaOrden(Orden::RecuperarLinea, true);
    DatosModificados = 1;
    CambiosEnDatos = 1;
    // The side panel leaves the line gone for the one in front.
    ActualizaPanelFila();
}

void TMarcoDatos::RecuperaLinea()
{
    if (LineaEnFirme() == Linea::Rehusada) return;
    if (EnTablaPGA() || !GridActual || !TablaActual || !TablaActual->Active()) return;
    if (!DepositoUtil(TablaDeposito) || DepositoDistinto()) return;
    plat::Tabla &t = *TablaActual, &d = *TablaDeposito;
    if (&t == &DataMod->TablaNomAsg && NoNuevosNombres) return;
    if (PegaDeposito(d, t, false) == 0) return;
    if (GridActual == DBGridConex) {
        AsignaClav();
        if (FormDistriConex) FormDistriConex->update();
    }
    GridActual->viewport()->update();
    DatosModificados = 1;
    CambiosEnDatos = 1;
    // The line brought back is the one in front, in the side panel too.
    ActualizaPanelFila();
}

void TMarcoDatos::MDuplicarLineaClick()
{
    // The line stays as it is, in use by whatever uses it, and a copy of it
    // comes beside it in a slot of its own: nothing is deleted on the way.
    // A new line typed and not left is posted first, so that the copy is
    // one more line of its own; one nothing was typed into has no copy.
    if (LineaEnFirme() != Linea::Lista) return;
    if (EnTablaPGA() || !GridActual || !TablaActual || !TablaActual->Active()) return;
    plat::Tabla &t = *TablaActual;
    if (t.IsEmpty()) return;
    const bool nombres = &t == &DataMod->TablaNomAsg;
    if (nombres && NoNuevosNombres) return;
    PreparaDeposito();
    Deposita(t, *TablaDeposito);
    // The copy comes from the depot whole, the line's conditions and grid
    // with it.
    RecuperaLinea();
    if (!nombres) HabilitaOrden(Orden::RecuperarLinea, true);
    OcultaCamposAsig();
}

void TMarcoDatos::ReplicaLinea(int modo)
{
    if (LineaEnFirme() != Linea::Lista) return;
    if (!GridActual || TablaActual != &DataMod->TablaAsig || !TablaActual->Active()) return;
    plat::Tabla &t = *TablaActual;
    if (t.IsEmpty() || (modo != 1 && modo != 2)) return;
    PreparaDeposito();
    plat::Tabla &d = *TablaDeposito;
    const plat::Marca marca = t.GetBookmark();
    {
        Controles controles(t);
        Deposita(t, d);
        const QString campo = modo == 1 ? QStringLiteral("PROF") : QStringLiteral("GRUP");
        const std::string propio = t.FieldByName(campo).AsAnsi();
        const ProfRec *lista = modo == 1 ? ListaProf : ListaGrup;
        const int cuenta = std::min(modo == 1 ? NProf : NGrup, modo == 1 ? MaxProf : MaxGrup);
        for (int i = 0; lista && i < cuenta; ++i) {
            const ProfRec &r = lista[i];
            const std::string abrev(r.ABREV, strnlen(r.ABREV, sizeof r.ABREV));
            if (r.ID >= IdVarios || abrev == propio) continue;
            d.First();
            Llenando llenando;
            t.Insert();
            CopiaCampos(d, t);
            t.FieldByName(campo).SetAsAnsi(abrev);
            if (!RegistraFila(t)) break;
            t.Post();
        }
        t.GotoBookmarkIfValid(marca);
    }
    GridActual->viewport()->update();
    DatosModificados = 1;
    CambiosEnDatos = 1;
}
