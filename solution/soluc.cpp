// The solution window: its components, creation, activation and closing,
// and the factory the main window opens it with.

#include "solution/soluc.h"

#include "core/archivo_datos.h"
#include "core/cambios.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/respaldo.h"
#include "core/textos.h"
#include "dataentry/datos.h"
#include "engine/edicion.h"
#include "engine/regenera.h"
#include "engine/regenera_textos.h"
#include "engine/sesiones.h"
#include "platform/interfaz.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "solution/soluc_textos.h"
#include "ui/ayuda.h"
#include "ui/busqueda.h"
#include "ui/formas.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

TMarcoSoluc *ListaMarcoSoluc[10] = {};
TMarcoSoluc *MarcoSoluc = nullptr;
MarcaPermutar ListaPermutar[10];
OrigenArrastreRec OrigenArrastre;
std::int32_t CapasCelda[kCapasCelda][kMediasDia];
std::int32_t MitadSuperior = 1;
int LlenandoInformes = 0;
QString ClaveOrdenInforme;

namespace {

// A page's content: a column without margins.
QVBoxLayout *Columna(QWidget *w)
{
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    return v;
}

} // namespace

int CuentaRecursos(const ProfRec *tabla)
{
    if (!tabla) return -1;
    if (tabla == ListaProf) return NProf;
    if (tabla == ListaGrup) return NGrup;
    if (tabla == ListaAula) return NAula;
    return -1;
}

// ---------------------------------------------------------------------------
// Construction

TMarcoSoluc::TMarcoSoluc(QWidget *propietario)
    : QWidget(propietario, Qt::Window), TablaProf(QStringLiteral("Zelvar"), QStringLiteral("prof.dbf")),
      TablaGrup(QStringLiteral("Zelvar"), QStringLiteral("grup.DBF")),
      TablaAula(QStringLiteral("Zelvar"), QStringLiteral("aula.DBF"))
{
    setObjectName(QStringLiteral("MarcoSoluc"));
    PonContextoAyuda(this, 20002);
    setWindowTitle(txt::Soluciones::MarcoSoluc.Defecto());
    resize(932, 465);
    FilasVista.fill(-1);
    texto_.reserve(256);
    CreaComponentes();
    FormCreate();
}

TMarcoSoluc::~TMarcoSoluc()
{
    FormDestroy();
    for (TMarcoSoluc *&m : ListaMarcoSoluc)
        if (m == this) m = nullptr;
    if (MarcoSoluc == this) MarcoSoluc = nullptr;
}

void TMarcoSoluc::CreaComponentes()
{
    auto *principal = new QWidget(this);
    principal->setObjectName(QStringLiteral("PanelSol"));
    Columna(this)->addWidget(principal);
    PageControl = new ControlPaginas(principal);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    Columna(principal)->addWidget(PageControl);
    PageControl->Pestanas()->setMouseTracking(true); // hot-tracked tabs

    auto pagina = [](ControlPaginas *c, const TextoDef &t) {
        Pagina *p = c->AnadePagina(t.Clave(), t.Defecto());
        Columna(p);
        return p;
    };
    namespace s = txt::Soluciones;
    TabProfe = pagina(PageControl, s::TabProfe);
    TabGrupo = pagina(PageControl, s::TabGrupo);
    TabAula = pagina(PageControl, s::TabAula);
    TabProfes = pagina(PageControl, s::TabProfes);
    TabGrupos = pagina(PageControl, s::TabGrupos);
    TabAulas = pagina(PageControl, s::TabAulas);
    TabSinColocar = pagina(PageControl, s::TabSinColocar);
    TabColocadas = pagina(PageControl, s::TabColocadas);
    TabOtros = pagina(PageControl, s::TabOtros);
    TabComent = pagina(PageControl, s::TabComent);

    PageControlOtros = new ControlPaginas(TabOtros);
    PageControlOtros->setObjectName(QStringLiteral("PageControlOtros"));
    TabOtros->layout()->addWidget(PageControlOtros);
    TabFijas = pagina(PageControlOtros, s::TabFijas);
    TabMarcadas = pagina(PageControlOtros, s::TabMarcadas);
    TabLibres = pagina(PageControlOtros, s::TabLibres);
    TabNoProhib = pagina(PageControlOtros, s::TabNoProhib);
    TabNoPrefer = pagina(PageControlOtros, s::TabNoPrefer);
    TabNoAlter = pagina(PageControlOtros, s::TabNoAlter);
    TabInfHorProf = pagina(PageControlOtros, s::TabInfHorProf);
    TabProfDisp = pagina(PageControlOtros, s::TabProfDisp);

    CreaCabeceras();
    CreaMenu();
    CreaRejillas();
    CreaInformes();
    ConectaMandos();

    PageControl->OnChange = [this] { PageControlChange(); };
    PageControl->OnEnter = [this] { PageControlEnter(); };
    PageControl->OnExit = [this] { PageControlExit(); };
    PageControlOtros->OnChange = [this] { PageControlOtrosChange(); };
    PageControlOtros->OnEnter = [this] { PageControlOtrosEnter(); };

    using Aviso = plat::EnlaceDatos::Aviso;
    // A move of the window's own cursor tells the view; a row changed in
    // place by another cursor (the data-entry window) only refreshes the
    // fields shown above the grid.
    auto enlace = [this](plat::EnlaceFuncion &e, plat::Tabla &t, void (TMarcoSoluc::*cambio)()) {
        e.funcion = [this, &t, cambio](Aviso a, std::int64_t registro, const plat::Campo *) {
            if (a == Aviso::Posicion)
                (this->*cambio)();
            else if ((a == Aviso::Registro && t.Active() && registro == t.RecNo()) || a == Aviso::Datos)
                PonEtiquetas();
        };
        t.Conecta(&e);
    };
    enlace(DataSourceProf, TablaProf, &TMarcoSoluc::DataSourceProfDataChange);
    enlace(DataSourceGrup, TablaGrup, &TMarcoSoluc::DataSourceGrupDataChange);
    enlace(DataSourceAula, TablaAula, &TMarcoSoluc::DataSourceAulaDataChange);
}

void TMarcoSoluc::CreaCabeceras()
{
    // Above each one-timetable grid: the current record's fields in blue
    // bold Arial on the page's colour, and the navigator.
    struct Cabecera
    {
        Pagina *pagina;
        QColor color;
        plat::Tabla *tabla;
        const char *navegador;
        Navegador **navegador_;
        std::unique_ptr<DialogoBusqueda> *busqueda;
        plat::Tabla *sombra;
        const TextoDef &titulo;
        std::vector<ColumnaTabla> columnas;
        std::initializer_list<std::pair<QLabel **, const char *>> campos;
    };
    namespace s = txt::Soluciones;
    QFont negrita(QStringLiteral("Arial"));
    negrita.setBold(true);
    negrita.setPointSize(10);
    const Cabecera cabeceras[] = {
        {TabProfe,
         QColor(221, 221, 253),
         &TablaProf,
         "wwDBNavigatorProf",
         &wwDBNavigatorProf,
         &wwSearchDialogProf,
         DataMod ? &DataMod->TablaProfList : nullptr,
         s::wwSearchDialogProf,
         {{"ABREV", {}, 10}, {"NOMBRE", {}, 40}},
         {{&DBTAbrevProf, "DBTAbrevProf"}, {&DBTProf, "DBTProf"}}},
        {TabGrupo,
         QColor(253, 223, 221),
         &TablaGrup,
         "wwDBNavigatorGrup",
         &wwDBNavigatorGrup,
         &wwSearchDialogGrup,
         DataMod ? &DataMod->TablaGrupList : nullptr,
         s::wwSearchDialogGrup,
         {{"ABREV", {}, 10}, {"NIVEL", {}, 5}, {"CURSO", {}, 3}, {"GRUPO", {}, 1}},
         {{&DBTAbrevGrup, "DBTAbrevGrup"},
          {&DBTTurno, "DBTTurno"},
          {&DBTNivel, "DBTNivel"},
          {&DBTCurso, "DBTCurso"},
          {&DBTGrupo, "DBTGrupo"}}},
        {TabAula,
         QColor(221, 236, 253),
         &TablaAula,
         "wwDBNavigatorAula",
         &wwDBNavigatorAula,
         &wwSearchDialogAula,
         DataMod ? &DataMod->TablaAulaList : nullptr,
         s::wwSearchDialogAula,
         {{"ABREV", {}, 10}, {"NOMBRE", {}, 40}},
         {{&DBTAbrevAula, "DBTAbrevAula"}, {&DBTAula, "DBTAula"}}},
    };
    for (const Cabecera &c : cabeceras) {
        auto *panel = new QWidget(c.pagina);
        panel->setObjectName(c.pagina->objectName() + QStringLiteral("Cabecera"));
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, c.color);
        panel->setPalette(pal);
        auto *fila = new QHBoxLayout(panel);
        fila->setContentsMargins(6, 3, 6, 3);
        fila->setSpacing(12);
        for (const auto &[etiqueta, nombre] : c.campos) {
            auto *l = new QLabel(panel);
            l->setObjectName(QLatin1String(nombre));
            l->setFont(negrita);
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::blue);
            l->setPalette(p);
            // The record's data, not a caption of the program.
            NoTraducir(l);
            fila->addWidget(l);
            *etiqueta = l;
        }
        fila->addStretch(1);
        auto *nav = new Navegador(panel, QLatin1String(c.navegador),
                                  {{kNavPrimero},
                                   {kNavRetroceder10},
                                   {kNavAnterior},
                                   {kNavSiguiente},
                                   {kNavAvanzar10},
                                   {kNavUltimo},
                                   {kNavMarcar},
                                   {kNavIrAMarca},
                                   {kNavBuscar}});
        nav->PonTabla(c.tabla);
        // Each window steps through the data-entry window's order, however
        // long ago its tabs last followed it.
        nav->BeforeAction = [this](int) {
            SigueOrdenDatos();
            return true;
        };
        auto busqueda = std::make_unique<DialogoBusqueda>();
        busqueda->PonTabla(c.tabla);
        busqueda->PonTablaSombra(c.sombra);
        busqueda->PonCampo(QStringLiteral("ABREV"));
        busqueda->PonColumnas(c.columnas);
        busqueda->PonTitulo(Mensaje(c.titulo));
        nav->PonDialogoBusqueda(busqueda.get());
        fila->addWidget(nav);
        *c.navegador_ = nav;
        *c.busqueda = std::move(busqueda);
        c.pagina->layout()->addWidget(panel);
    }
}

void TMarcoSoluc::CreaRejillas()
{
    const std::pair<RejillaHorario * TMarcoSoluc::*, Pagina *> rejillas[] = {
        {&TMarcoSoluc::DrawGridProf, TabProfe},    {&TMarcoSoluc::DrawGridGrup, TabGrupo},
        {&TMarcoSoluc::DrawGridAula, TabAula},     {&TMarcoSoluc::DrawGridProfes, TabProfes},
        {&TMarcoSoluc::DrawGridGrupos, TabGrupos}, {&TMarcoSoluc::DrawGridAulas, TabAulas},
    };
    const char *nombres[] = {"DrawGridProf",   "DrawGridGrup",   "DrawGridAula",
                             "DrawGridProfes", "DrawGridGrupos", "DrawGridAulas"};
    int i = 0;
    for (const auto &[miembro, pagina] : rejillas) {
        auto *g = new RejillaHorario(pagina);
        g->setObjectName(QLatin1String(nombres[i++]));
        g->PonColores(QColor(255, 243, 221), QColor(255, 239, 206));
        g->PonFijas(1, 1);
        g->PonAnchoLinea(1);
        g->PonRedimensionable(true, true);
        g->PonTabulador(true);
        // The cells, their backgrounds and the focus rectangle are the window's.
        g->PonDibujoPorDefecto(false);
        g->OnDrawCell = [this, g](Lienzo &l, int col, int fila, const QRect &r, EstadoCelda) {
            DrawGridDrawCell(g, l, col, fila, r);
        };
        g->OnMouseDown = [this](QMouseEvent *e) { DrawGridMouseDown(e); };
        g->OnMouseUp = [this](QMouseEvent *e) { DrawGridMouseUp(e); };
        g->OnKeyDown = [this](int &tecla, Qt::KeyboardModifiers m) { DrawGridKeyDown(tecla, m); };
        g->OnKeyUp = [this](int tecla, Qt::KeyboardModifiers m) { DrawGridKeyUp(tecla, m); };
        g->OnDblClick = [this] { DrawGridDblClick(); };
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint &p) { PopupMenuSol->popup(g->mapToGlobal(p)); });
        static_cast<QVBoxLayout *>(pagina->layout())->addWidget(g, 1);
        this->*miembro = g;
    }
}

void TMarcoSoluc::CreaMenu()
{
    // The commands of the timetable grids (soluc_mandos.cpp).
    PopupMenuSol = new QMenu(this);
    PopupMenuSol->setObjectName(QStringLiteral("PopupMenuSol"));
    namespace s = txt::Soluciones;
    struct Item
    {
        QAction *TMarcoSoluc::*miembro;
        const TextoDef &texto;
        QKeySequence atajo;
    };
    const Item items[] = {
        {&TMarcoSoluc::MCopiar, s::MCopiar, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {&TMarcoSoluc::MQuitar, s::MQuitar, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {&TMarcoSoluc::MPoner, s::MPoner, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {&TMarcoSoluc::MEditar, s::MEditar, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {&TMarcoSoluc::MFijar, s::MFijar, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {&TMarcoSoluc::MFijarTodo, s::MFijarTodo, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {&TMarcoSoluc::MFijarHorario, s::MFijarHorario, QKeySequence(Qt::CTRL | Qt::Key_H)},
        {&TMarcoSoluc::MMarcar, s::MMarcar, QKeySequence(Qt::CTRL | Qt::Key_M)},
        {&TMarcoSoluc::MMarcarTodo, s::MMarcarTodo, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {&TMarcoSoluc::MPermutar, s::MPermutar, QKeySequence(Qt::CTRL | Qt::Key_U)},
        {&TMarcoSoluc::MIntercambiar, s::MIntercambiar, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {&TMarcoSoluc::MConfigurarcelda, s::MConfigurarcelda, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {&TMarcoSoluc::MMoverGenerar, s::MMoverGenerar, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {&TMarcoSoluc::MAsistenteMoverGenerar2, s::MAsistenteMoverGenerar2,
         QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    for (const Item &i : items) {
        auto *a = Nombra(new QAction(PopupMenuSol), i.texto);
        a->setShortcut(i.atajo);
        // The grids run the shortcuts themselves (soluc_mandos.cpp).
        a->setShortcutContext(Qt::WidgetShortcut);
        PopupMenuSol->addAction(a);
        this->*i.miembro = a;
    }
}

// ---------------------------------------------------------------------------
// Lifecycle

void TMarcoSoluc::FormCreate()
{
    // The window's own cursors, in the data-entry window's order, and the
    // lists its search dialogs look in.
    for (plat::Tabla *t : {&TablaProf, &TablaGrup, &TablaAula}) {
        t->SetIndexName(QStringLiteral("ABREV"));
        try {
            t->Open();
        } catch (const plat::ErrorTabla &) {
            // Without the working tables each one-timetable view shows its
            // first resource and the all-rows views none.
        }
    }
    SigueOrdenDatos();
    if (DataMod)
        for (plat::Tabla *t : {&DataMod->TablaProfList, &DataMod->TablaGrupList, &DataMod->TablaAulaList,
                               &DataMod->TablaTextosCelda})
            try {
                if (!t->Active()) t->Open();
            } catch (const plat::ErrorTabla &) {
            }

    RejillaActual = nullptr;
    PreparaRejilla(DrawGridGrup, &ConfCeldaGrupo);
    PreparaRejilla(DrawGridAula, &ConfCeldaAula);
    PreparaRejilla(DrawGridProf, &ConfCeldaProfe);

    // The one-teacher view is in front, on the table's first record.
    PageControl->PonPaginaActiva(TabProfe);
    TipoVista = kVistaProf;
    ConfVista = &ConfCeldaProfe;
    if (TablaProf.Active())
        TablaProf.First();
    else
        DataSourceProfDataChange();
    RejillaActual = DrawGridProf;

    for (MarcaPermutar &m : ListaPermutar)
        m = MarcaPermutar{};
    SesionMovida = -1;
    Edicion[2] = -1;
    Edicion[0] = -1;
    MuestraSesion(-1);

    TraduceForm(this);
    TraduceInformes();
    creada_ = true;
}

bool TMarcoSoluc::ReorganizaAutomatica()
{
    if (!ReorganizarAutomat || Regenerado) return true;
    // Whether the user has been told why for the errors the pane holds: told
    // once, not at every click while they are mended.
    static bool dicho = false;
    if (!HayErrores) {
        dicho = false;
        // A timetable in step with its data stays as it is: only looked at,
        // it is saved as it was read.
        if (Regenera(true)) {
            // The panel shows the session it showed, where it is now.
            if (FormInfoSesion) FormInfoSesion->SigueSesiones();
            return true;
        }
        // Its checks stopped it, and it said why.
        dicho = HayErrores != 0;
    } else if (!dicho) {
        // The checks the user met on the way stop it before it starts.
        dicho = true;
        plat::Ui().Caja(Mensaje(txt::Otros::SNoReorganizado), TituloAtencion, plat::Icono::Exclamacion,
                        plat::Botones::Ok);
    } else {
        return false;
    }
    if (HayErrores) MuestraErroresComprobacion();
    return false;
}

void TMarcoSoluc::FormActivate()
{
    ReorganizaAutomatica();
    if (Tag >= 0 && Tag < 10 && ListaMarcoSoluc[Tag]) MarcoSoluc = ListaMarcoSoluc[Tag];
    if (Principal *p = PrincipalInstalada()) {
        using M = Principal::Mando;
        // The data buttons go before the solution's come: both at once
        // would widen the window past the screen for good.
        p->MuestraMando(M::PanelSBDatos, false);
        p->MuestraMando(M::PanelSBGuardar, true);
        p->MuestraMando(M::PanelSBSoluc, true);
        p->PonMenuDatos();
        p->MuestraMando(M::MEditar, false);
        p->HabilitaGenerar(Principal::LugarGenerar::Soluciones);
        p->OcultaBuscar();
    }
    Arrastre = 0;
    PageControlChange();
    MuestraSesion(Edicion[0]);
}

void TMarcoSoluc::FormDeactivate()
{
    update();
    if (Principal *p = PrincipalInstalada()) p->PonTitulo();
    // The data-entry window's commands (find, send to a department, the
    // edit commands) act on no grid until that window takes its tab's grid
    // again as it comes in front.
    if (MarcoDatos) MarcoDatos->GridActual = nullptr;
}

void TMarcoSoluc::FormClose()
{
    if (cerrando_) return;
    // A window closed keeps what was typed into its comments, as leaving
    // their tab does.
    ConfirmaComentarios();
    cerrando_ = true;
    if (Principal *p = PrincipalInstalada(); p && Tag >= 0 && Tag < 10) p->SolucAbierta[Tag] = 0;
    TMarcoSoluc *cero = ListaMarcoSoluc[0];
    MarcoSoluc = cero && cero != this ? cero : nullptr;
    if (Tag >= 0 && Tag < 10 && ListaMarcoSoluc[Tag] == this) ListaMarcoSoluc[Tag] = nullptr;
    MuestraSesion(-1);
}

void TMarcoSoluc::FormDestroy()
{
    for (plat::Tabla *t : {&TablaProf, &TablaGrup, &TablaAula})
        if (t->Active()) t->Close();
    // The cell texts' table is the data module's, shared by the windows: the
    // last one to go closes it.
    bool otra = false;
    for (TMarcoSoluc *m : ListaMarcoSoluc)
        otra = otra || (m && m != this);
    if (!otra && DataMod && DataMod->TablaTextosCelda.Active()) DataMod->TablaTextosCelda.Close();
}

void TMarcoSoluc::closeEvent(QCloseEvent *e)
{
    // A change waiting in the changes viewer is made in this window, or in
    // the timetable it shows: the window stays until the change is
    // answered.
    if (CambiosEnCurso > 0) {
        e->ignore();
        return;
    }
    FormClose();
    // The window frees itself once closed.
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget::closeEvent(e);
}

// A floating window is activated as a window; the docked one when the focus
// enters it from another part of the main window.
bool TMarcoSoluc::event(QEvent *e)
{
    if (isWindow() && creada_ && !cerrando_) {
        if (e->type() == QEvent::WindowActivate) FormActivate();
        if (e->type() == QEvent::WindowDeactivate) FormDeactivate();
    }
    return QWidget::event(e);
}

void TMarcoSoluc::EntraFoco()
{
    if (!isWindow() && creada_ && !cerrando_) FormActivate();
}

void TMarcoSoluc::SaleFoco()
{
    if (!isWindow() && creada_ && !cerrando_) FormDeactivate();
}

namespace {

// The data as the solution windows last showed them; whether the timetable
// changed since they showed it.
QByteArray huellaMostrada;
bool horarioCambiado = false;

// What the windows would read is being changed: rows written in bulk or
// checked, an act under way (the changes viewer waiting for its answer, a
// run, a drag not dropped yet), a dialog waiting for its answer. They look
// once it is over, at what it left.
bool CambioEnMarcha()
{
    return (DataMod && (DataMod->ActualizandoTablas || DataMod->Comprobando)) || HayActoEnCurso() ||
           QApplication::activeModalWidget();
}

// The look due: at the next turn of the event loop once nothing is under
// way, every 50 ms while something is. A notice raised once the act is over
// brings a look waiting on a retry forward to the next turn.
QPointer<QTimer> sigue;

void SigueDespues(int ms)
{
    if (!sigue) {
        sigue = new QTimer(qApp);
        sigue->setSingleShot(true);
        QObject::connect(sigue, &QTimer::timeout, qApp, [] {
            if (CambioEnMarcha()) {
                SigueDespues(50);
                return;
            }
            SigueCambiosVentanasSoluc();
        });
    }
    if (!sigue->isActive() || ms < sigue->remainingTime()) sigue->start(ms);
}

// The notice of a change, taken from inside whatever raised it: the
// windows look after the event in hand.
void TomaCambio(Cambio cambio)
{
    if (cambio == Cambio::Horario) horarioCambiado = true;
    if (qApp) SigueDespues(0);
}

} // namespace

// ---------------------------------------------------------------------------
// Opening

TMarcoSoluc *AbreVentanaSoluc(Principal &principal)
{
    int slot = 0;
    while (slot < 10 && principal.SolucAbierta[slot])
        ++slot;
    if (slot == 10) return nullptr;
    auto *m = new TMarcoSoluc(principal.Ventana());
    ListaMarcoSoluc[slot] = m;
    m->Tag = slot;
    if (slot > 0) m->setObjectName(QStringLiteral("MarcoSoluc_%1").arg(slot));
    if (slot == 0)
        principal.Acopla(m, Principal::Panel::Sol);
    else
        principal.Flota(m);
    TraduceForm(m);
    principal.SolucAbierta[slot] = 1;
    MarcoSoluc = m;
    m->show();
    m->ActualizaLineaEstado();
    PonSeguidorCambios(TomaCambio);
    huellaMostrada = HuellaDatos();
    return m;
}

void SigueCambiosVentanasSoluc()
{
    bool alguna = false;
    for (TMarcoSoluc *m : ListaMarcoSoluc)
        alguna = alguna || m;
    // A window opened later shows the data set as it is then.
    if (!alguna) {
        horarioCambiado = false;
        return;
    }
    QByteArray huella = HuellaDatos();
    if (huella == huellaMostrada && !horarioCambiado) return;
    huellaMostrada = std::move(huella);
    horarioCambiado = false;
    // A report table is shared by the windows that show it: filled once.
    std::uint32_t rellenados = 0;
    for (TMarcoSoluc *m : ListaMarcoSoluc)
        if (m) m->SigueCambios(rellenados);
    // The description of the session being moved, and the panel's session,
    // also while another side panel stands in front of it.
    if (TextoMovido.Celda < 0 && !SesionEscrita.Asig.isEmpty() && SesionEnUso(SesionMovida))
        MuestraSesion(SesionMovida);
    if (FormInfoSesion) FormInfoSesion->MuestraSesionActual();
    if (MarcoSoluc) MarcoSoluc->ActualizaLineaEstado();
}

void RepintaVentanasSoluc()
{
    for (TMarcoSoluc *m : ListaMarcoSoluc)
        if (m) m->Repinta();
}
