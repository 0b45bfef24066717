#include "app/mainform.h"

#include "app/acercade.h"
#include "app/edicion_qt.h"
#include "app/mainform_textos.h"
#include "core/archivo_datos.h"
#include "core/archivos_textos.h"
#include "core/config.h"
#include "core/error.h"
#include "core/estados.h"
#include "core/estados_textos.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_trabajo.h"
#include "core/textos.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "dialogs/buscar.h"
#include "dialogs/colornomasg.h"
#include "dialogs/estados.h"
#include "dialogs/generar.h"
#include "dialogs/paragen.h"
#include "dialogs/planti.h"
#include "dialogs/prefer.h"
#include "dialogs/respaldo.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "engine/generar.h"
#include "engine/numerar.h"
#include "engine/pilaentradas.h"
#include "engine/sesiones.h"
#include "engine/soluciones.h"
#include "interchange/asistenteentrardatos.h"
#include "interchange/asistentefundir.h"
#include "interchange/asistentegenerar.h"
#include "interchange/idioma.h"
#include "interchange/idioma2.h"
#include "interchange/importar.h"
#include "interchange/importar_textos.h"
#include "platform/codepage.h"
#include "platform/dbf/error.h"
#include "platform/escritura.h"
#include "platform/ini.h"
#include "platform/rutas.h"
#include "reports/copiaclip.h"
#include "reports/horarioasig.h"
#include "solution/districonex.h"
#include "solution/infosesion.h"
#include "solution/soluc.h"
#include "ui/ayuda.h"
#include "ui/busqueda.h"
#include "ui/fuentes.h"
#include "ui/iconos.h"
#include "ui/mascara.h"
#include "ui/paginas.h"
#include "ui/rechazos.h"
#include "ui/traduccion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

TMainForm *MainForm = nullptr;
QFont *FuenteRejilla = nullptr;

namespace {

// The grid font's name and size as the font record of the configuration
// files keeps them, and as the grids draw them: a name of Windows-1252
// letters, not empty, in the record's 51 bytes; a size from 6 points, the
// smallest still read on a screen, to 48, the largest at which the subject
// names' grid, between its title row and the solution panel, still shows
// a whole row of names in a window of a laptop's screen (1024 x 700); at
// 72 its title row alone fills it.
constexpr dialogo::Guardable kGuardableNombreFuente{int(sizeof FuenteRec::Nombre) - 1, false,
                                                    dialogo::Archivo::Configuracion};
constexpr std::pair<int, int> kPuntosRejilla{6, 48};

// The message that refuses such a name or size, naming it; empty when both
// are taken.
QString RechazoFuenteRejilla(const QString &nombre, const QString &tamano)
{
    if (QString r = dialogo::RechazoCaja(nombre, kGuardableNombreFuente); !r.isEmpty()) return r;
    const QString t = tamano.trimmed();
    return t.isEmpty() ? FueraDeMargen(t, kPuntosRejilla.first, kPuntosRejilla.second)
                       : RechazoNumero(t, kPuntosRejilla.first, kPuntosRejilla.second);
}

// The windows' part of an act under way. A dialog or a popup menu runs its
// own event loop inside the command that opened it, and the idle timer fires
// in that loop: the command may have the model half changed (a ring taken
// from its origin while the changes viewer waits for the answer). Every
// modal window counts, so that no dialog of an act needs to be named here.
// A mouse button held is a drag whose drop is still to come.
bool ActoEnVentanas()
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
           QGuiApplication::mouseButtons() != Qt::NoButton;
}

// The data set as it is written: its stack in step with its entries, and
// the session the information panel shows where a rebuilding put it.
QByteArray SerializaConSesiones(ClaseCopia clase)
{
    bool reconstruida = false;
    QByteArray bytes = SerializaConPilaAlineada(clase, &reconstruida);
    if (reconstruida && FormInfoSesion) FormInfoSesion->SigueSesiones();
    return bytes;
}

QMenu *NuevoMenu(QWidget *padre, const TextoDef &t)
{
    return Nombra(new QMenu(padre), t);
}

QAction *NuevaAccion(QMenu *menu, const TextoDef &t, const QKeySequence &atajo = {})
{
    QAction *a = Nombra(new QAction(menu), t);
    a->setShortcut(atajo);
    menu->addAction(a);
    return a;
}

// A "Historia" item: its caption is the path of a recent data file, never a
// text of the language file; hidden until filled.
QAction *ItemHistoria(QMenu *menu, const char *nombre, int n)
{
    auto *a = new QAction(QString::number(n), menu);
    a->setObjectName(QLatin1String(nombre));
    a->setVisible(false);
    NoTraducir(a);
    menu->addAction(a);
    return a;
}

QWidget *PanelBotones(QWidget *barra, const char *nombre)
{
    auto *p = new QWidget(barra);
    p->setObjectName(QLatin1String(nombre));
    auto *l = new QHBoxLayout(p);
    l->setContentsMargins(2, 0, 2, 0);
    l->setSpacing(1);
    barra->layout()->addWidget(p);
    return p;
}

// A speed button: a picture, and its hint shown as tool tip and in the first
// panel of the status line.
QToolButton *Boton(QWidget *panel, const char *nombre, const QIcon &icono, const char *sugerencia)
{
    auto *b = new QToolButton(panel);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoRaise(true);
    b->setIcon(icono);
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(32, 32);
    b->setToolTip(QString::fromUtf8(sugerencia));
    b->setStatusTip(QString::fromUtf8(sugerencia));
    panel->layout()->addWidget(b);
    return b;
}

QWidget *NuevoPanel(QWidget *padre, const char *nombre)
{
    auto *p = new QFrame(padre);
    p->setObjectName(QLatin1String(nombre));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return p;
}

const QColor kAzul(0x1f, 0x4e, 0x9a);
const QColor kVerde(0x2e, 0x7d, 0x32);
const QColor kRojo(0xb7, 0x1c, 0x1c);
const QColor kGris(0x45, 0x45, 0x45);

// A panel of the status line, as wide as its text and never narrower than
// its own width. Only when the window leaves it no room is the text cut
// short with an ellipsis, and the whole of it is then its tool tip.
class PanelLinea final : public QLabel
{
public:
    PanelLinea(int ancho, QWidget *padre) : QLabel(padre)
    {
        setMinimumWidth(ancho);
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        drawFrame(&p);
        const QRect r = contentsRect();
        p.setPen(palette().color(foregroundRole()));
        p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip && toolTip().isEmpty() &&
            fontMetrics().horizontalAdvance(text()) > contentsRect().width()) {
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
            return true;
        }
        return QLabel::event(e);
    }
};

} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    PonContextoAyuda(this, kContextoPrincipal);
    InstalaTeclaAyuda();
    MainForm = this;
    InstalaPrincipal(this);
    CreaMenus();
    CreaBarra();
    CreaPaneles();
    CreaLineaEstado();
    EdicionManual = std::make_unique<EdicionQt>(PanelEstado[2]);
    ConectaOrdenes();
    MarcaPorConstruir();
    setWindowTitle(txt::Menu::MainForm.Defecto());
    // A teacher, group or room deleted: the sessions that named it keep
    // their place where nothing forbids it.
    if (DataMod)
        DataMod->SigueBorrado = [](const std::vector<int> &sesiones, const std::function<void()> &limpia) {
            SigueRecursoBorrado(sesiones, limpia);
        };
    resize(1024, 700);

    // The window's creation handler runs before the rest of its construction.
    FormCreate();

    for (TMarcoSoluc *&m : ListaMarcoSoluc)
        m = nullptr;
    MarcoDatos = nullptr;
    MarcoSoluc = nullptr;
    FormBuscar = nullptr;
    FormPref = nullptr;
    FormColorNomAsg = nullptr;
    FormDistriConex = nullptr;
    FormInfoSesion = nullptr;
    for (int &s : SolucAbierta)
        s = 0;
    // Also sets the general parameters to their defaults, replacing those the
    // configuration file gave.
    modeloReservado_ = ReservaMemoria() == 1;
    if (modeloReservado_) {
        // No data set is open, whatever a main window before this one left.
        DatosCargados = HaySolucion = 0;
        HayErrores = 0;
        Regenerado = 0;
        SolucionModificada = 0;
        DatosModificados = 0;
        ConfigEnPaso();
        EventosDatos = 1;
        ClavesPendientes = 1;
        Edicion[2] = -1;
        DesdeAsistente = 0;
    }
}

TMainForm::~TMainForm()
{
    FormDestroy();
    if (MainForm == this) MainForm = nullptr;
    if (PrincipalInstalada() == this) InstalaPrincipal(nullptr);
}

void TMainForm::CreaMenus()
{
    menus_ = new QStackedWidget(this);
    MenuInicio = new QMenuBar(menus_);
    MenuInicio->setObjectName(QStringLiteral("MenuInicio"));
    MenuDatos = new QMenuBar(menus_);
    MenuDatos->setObjectName(QStringLiteral("MenuDatos"));
    menus_->addWidget(MenuInicio);
    menus_->addWidget(MenuDatos);
    menus_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMenuWidget(menus_);

    // Start menu.
    MArchivos0 = NuevoMenu(MenuInicio, txt::Menu::MArchivos0);
    MNuevosDatos0 = NuevaAccion(MArchivos0, txt::Menu::MNuevosDatos0);
    MAbrirDatos0 = NuevaAccion(MArchivos0, txt::Menu::MAbrirDatos0);
    MHistoria0 = NuevoMenu(MArchivos0, txt::Menu::MHistoria0);
    MArchivos0->addMenu(MHistoria0);
    MHist01 = ItemHistoria(MHistoria0, "MHist01", 1);
    MHist02 = ItemHistoria(MHistoria0, "MHist02", 2);
    MHist03 = ItemHistoria(MHistoria0, "MHist03", 3);
    MHist04 = ItemHistoria(MHistoria0, "MHist04", 4);
    MHist05 = ItemHistoria(MHistoria0, "MHist05", 5);
    MArchivos0->addSeparator();
    MAsistentes0 = NuevoMenu(MArchivos0, txt::Menu::MAsistentes0);
    MArchivos0->addMenu(MAsistentes0);
    MAsistenteEntrarDatos1 = NuevaAccion(MAsistentes0, txt::Menu::MAsistenteEntrarDatos1);
    MAsistenteCombinarHorarios1 = NuevaAccion(MAsistentes0, txt::Menu::MAsistenteCombinarHorarios1);
    MArchivos0->addSeparator();
    MImportarDatos0 = NuevaAccion(MArchivos0, txt::Menu::MImportarDatos0);
    MArchivos0->addSeparator();
    MSalir0 = NuevaAccion(MArchivos0, txt::Menu::MSalir0);
    MUtilidades0 = NuevoMenu(MenuInicio, txt::Menu::MUtilidades0);
    MCopiaSeguridad0 = NuevaAccion(MUtilidades0, txt::Menu::MCopiaSeguridad0);
    MCambioIdioma0 = NuevaAccion(MUtilidades0, txt::Menu::MCambioIdioma0);
    MCambioTextosImpHorarios0 = NuevaAccion(MUtilidades0, txt::Menu::MCambioTextosImpHorarios0);
    MConfigurarplantillas0 = NuevaAccion(MUtilidades0, txt::Menu::MConfigurarplantillas0);
    MAyuda0 = NuevoMenu(MenuInicio, txt::Menu::MAyuda0);
    MContenidos0 = NuevaAccion(MAyuda0, txt::Menu::MContenidos0);
    MComoUsarAyuda0 = NuevaAccion(MAyuda0, txt::Menu::MComoUsarAyuda0);
    MAyuda0->addSeparator();
    MAcercaDe0 = NuevaAccion(MAyuda0, txt::Menu::MAcercaDe0);
    for (QMenu *m : {MArchivos0, MUtilidades0, MAyuda0})
        MenuInicio->addMenu(m);

    // Data menu.
    MArchivos = NuevoMenu(MenuDatos, txt::Menu::MArchivos);
    MNuevosDatos = NuevaAccion(MArchivos, txt::Menu::MNuevosDatos);
    MAbrirDatos = NuevaAccion(MArchivos, txt::Menu::MAbrirDatos);
    MHistoria = NuevoMenu(MArchivos, txt::Menu::MHistoria);
    MArchivos->addMenu(MHistoria);
    MHist1 = ItemHistoria(MHistoria, "MHist1", 1);
    MHist2 = ItemHistoria(MHistoria, "MHist2", 2);
    MHist3 = ItemHistoria(MHistoria, "MHist3", 3);
    MHist4 = ItemHistoria(MHistoria, "MHist4", 4);
    MHist5 = ItemHistoria(MHistoria, "MHist5", 5);
    MArchivos->addSeparator();
    // Ctrl+S saves, as everywhere on the desktop: a user who presses it out
    // of habit must not lose the line in front ("Suprimir línea" is Ctrl+L).
    MSalvarDatos = NuevaAccion(MArchivos, txt::Menu::MSalvarDatos, QKeySequence(Qt::CTRL | Qt::Key_S));
    MSalvarDatosComo = NuevaAccion(MArchivos, txt::Menu::MSalvarDatosComo);
    MArchivos->addSeparator();
    MAsistentes = NuevoMenu(MArchivos, txt::Menu::MAsistentes);
    MArchivos->addMenu(MAsistentes);
    MAsistenteEntrarDatos2 = NuevaAccion(MAsistentes, txt::Menu::MAsistenteEntrarDatos2);
    MAsistenteCombinarHorarios2 = NuevaAccion(MAsistentes, txt::Menu::MAsistenteCombinarHorarios2);
    MArchivos->addSeparator();
    NuevaSoluc = NuevaAccion(MArchivos, txt::Menu::NuevaSoluc);
    MSalvarestadoactual = NuevaAccion(MArchivos, txt::Menu::MSalvarestadoactual);
    MRecuperarEstadosAnteriores = NuevaAccion(MArchivos, txt::Menu::MRecuperarEstadosAnteriores);
    MArchivos->addSeparator();
    MImprimir = NuevaAccion(MArchivos, txt::Menu::MImprimir);
    MArchivos->addSeparator();
    MImportarDatos = NuevaAccion(MArchivos, txt::Menu::MImportarDatos);
    MArchivos->addSeparator();
    MSalir = NuevaAccion(MArchivos, txt::Menu::MSalir);

    MEditar = NuevoMenu(MenuDatos, txt::Menu::MEditar);
    MCortar = NuevaAccion(MEditar, txt::Menu::MCortar, QKeySequence(Qt::CTRL | Qt::Key_X));
    MCopiar = NuevaAccion(MEditar, txt::Menu::MCopiar, QKeySequence(Qt::CTRL | Qt::Key_C));
    MPegar = NuevaAccion(MEditar, txt::Menu::MPegar, QKeySequence(Qt::CTRL | Qt::Key_V));
    MBorrar = NuevaAccion(MEditar, txt::Menu::MBorrar, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    MEditar->addSeparator();
    MInsertar = NuevaAccion(MEditar, txt::Menu::MInsertar, QKeySequence(Qt::Key_Insert));
    MSuprimirLinea = NuevaAccion(MEditar, txt::Menu::MSuprimirLinea, QKeySequence(Qt::CTRL | Qt::Key_L));
    MRecuperarLinea = NuevaAccion(MEditar, txt::Menu::MRecuperarLinea, QKeySequence(Qt::CTRL | Qt::Key_R));
    MDuplicarLinea = NuevaAccion(MEditar, txt::Menu::MDuplicarLinea);
    MEditar->addSeparator();
    MFiltro = NuevaAccion(MEditar, txt::Menu::MFiltro, QKeySequence(Qt::CTRL | Qt::Key_F));
    MBuscar = NuevaAccion(MEditar, txt::Menu::MBuscar, QKeySequence(Qt::CTRL | Qt::Key_U));
    MEditar->addSeparator();
    MEnviaraDepart = NuevaAccion(MEditar, txt::Menu::MEnviaraDepart);

    MDatos = NuevoMenu(MenuDatos, txt::Menu::MDatos);
    MParametrosGenerales = NuevaAccion(MDatos, txt::Menu::MParametrosGenerales);
    MSoloDatos = NuevaAccion(MDatos, txt::Menu::MSoloDatos);

    MGenerar = NuevoMenu(MenuDatos, txt::Menu::MGenerar);
    MAsistenteGenerar = NuevaAccion(MGenerar, txt::Menu::MAsistenteGenerar);
    MGenerar->addSeparator();
    MPoner = NuevoMenu(MGenerar, txt::Menu::MPoner);
    MGenerar->addMenu(MPoner);
    MPonerTodas = NuevaAccion(MPoner, txt::Menu::MPonerTodas);
    MPonerNoColocadas = NuevaAccion(MPoner, txt::Menu::MPonerNoColocadas);
    MPonerEditada = NuevaAccion(MPoner, txt::Menu::MPonerEditada);
    MPonerActual = NuevaAccion(MPoner, txt::Menu::MPonerActual);
    MMover = NuevoMenu(MGenerar, txt::Menu::MMover);
    MGenerar->addMenu(MMover);
    MMoverNoCondic = NuevaAccion(MMover, txt::Menu::MMoverNoCondic);
    MMoverMarcadas = NuevaAccion(MMover, txt::Menu::MMoverMarcadas);
    MMoverEditada = NuevaAccion(MMover, txt::Menu::MMoverEditada);
    MMoverActual = NuevaAccion(MMover, txt::Menu::MMoverActual);
    MGenerar->addSeparator();
    MReorganizarSistema = NuevaAccion(MGenerar, txt::Menu::MReorganizarSistema);
    MReorganizarAutomat = NuevaAccion(MGenerar, txt::Menu::MReorganizarAutomat);
    MReorganizarAutomat->setCheckable(true);

    // Enabled once a solution window has been opened.
    MSoluciones = NuevoMenu(MenuDatos, txt::Menu::MSoluciones);
    MSoluciones->menuAction()->setEnabled(false);
    MMarcoSoluciones = NuevaAccion(MSoluciones, txt::Menu::MMarcoSoluciones);
    MMarcoSoluciones->setEnabled(false);
    MExportar = NuevaAccion(MSoluciones, txt::Menu::MExportar);
    MExportar->setStatusTip(Mensaje(txt::Otros::SHintExportar));
    MExportar->setEnabled(false);
    MHorarioAsignat = NuevaAccion(MSoluciones, txt::Menu::MHorarioAsignat);
    MHorarioAsignat->setEnabled(false);

    MUtilidades = NuevoMenu(MenuDatos, txt::Menu::MUtilidades);
    MFuente = NuevaAccion(MUtilidades, txt::Menu::MFuente);
    MCopiaSeguridad = NuevaAccion(MUtilidades, txt::Menu::MCopiaSeguridad);
    MCambioIdioma = NuevaAccion(MUtilidades, txt::Menu::MCambioIdioma);
    MCambioTextosImpHorarios = NuevaAccion(MUtilidades, txt::Menu::MCambioTextosImpHorarios);
    MConfigurarPlantillas = NuevaAccion(MUtilidades, txt::Menu::MConfigurarPlantillas);

    MAyuda = NuevoMenu(MenuDatos, txt::Menu::MAyuda);
    MContenidos = NuevaAccion(MAyuda, txt::Menu::MContenidos);
    MComoUsarAyuda = NuevaAccion(MAyuda, txt::Menu::MComoUsarAyuda);
    MAyuda->addSeparator();
    MAcercaDe = NuevaAccion(MAyuda, txt::Menu::MAcercaDe);
    for (QMenu *m : {MArchivos, MEditar, MDatos, MGenerar, MSoluciones, MUtilidades, MAyuda})
        MenuDatos->addMenu(m);

    PonMenu(MenuInicio);
}

void TMainForm::CreaBarra()
{
    SpeedBarInicio = new QFrame(this);
    SpeedBarInicio->setObjectName(QStringLiteral("SpeedBarInicio"));
    SpeedBarInicio->setFixedHeight(38);
    static_cast<QFrame *>(SpeedBarInicio)->setFrameShape(QFrame::StyledPanel);
    auto *l = new QHBoxLayout(SpeedBarInicio);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(6);

    PanelSBAbrir = PanelBotones(SpeedBarInicio, "PanelSBAbrir");
    SpeedButtonNuevo =
        Boton(PanelSBAbrir, "SpeedButtonNuevo", IconoEstandar(QStyle::SP_FileIcon), "Datos nuevos");
    SpeedButtonAbrir =
        Boton(PanelSBAbrir, "SpeedButtonAbrir", IconoEstandar(QStyle::SP_DialogOpenButton), "Abrir datos");

    PanelSBDatos = PanelBotones(SpeedBarInicio, "PanelSBDatos");
    SpeedButtonCorta = Boton(PanelSBDatos, "SpeedButtonCorta",
                             IconoSimbolo(QStringLiteral("✂"), kGris, QStringLiteral("X")), "Cortar");
    SpeedButtonCopia = Boton(PanelSBDatos, "SpeedButtonCopia",
                             IconoSimbolo(QStringLiteral("❐"), kGris, QStringLiteral("C")), "Copiar");
    SpeedButtonPega = Boton(PanelSBDatos, "SpeedButtonPega", IconoDibujo(Dibujo::Pegar, kGris), "Pegar");
    SpeedButtonBusca =
        Boton(PanelSBDatos, "SpeedButtonBusca", IconoDibujo(Dibujo::Buscar, kAzul), "Buscar y/o reemplazar");
    SpeedButtonFiltro = Boton(PanelSBDatos, "SpeedButtonFiltro",
                              IconoSimbolo(QStringLiteral("▽"), kAzul, QStringLiteral("F")), "Filtrar");
    CBSincro = Nombra(new QCheckBox(PanelSBDatos), txt::Menu::CBSincro);
    PanelSBDatos->layout()->addWidget(CBSincro);
    OvcComboSizeFontBox = new QComboBox(PanelSBDatos);
    OvcComboSizeFontBox->setObjectName(QStringLiteral("OvcComboSizeFontBox"));
    OvcComboSizeFontBox->setEditable(true);
    // A size typed is taken, or refused, as it stands; it joins no list.
    OvcComboSizeFontBox->setInsertPolicy(QComboBox::NoInsert);
    OvcComboSizeFontBox->lineEdit()->setMaxLength(kLargoNumero);
    // The sizes the grids draw at (kPuntosRejilla).
    for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48})
        OvcComboSizeFontBox->addItem(QString::number(t));
    OvcComboSizeFontBox->setFixedWidth(56);
    PanelSBDatos->layout()->addWidget(OvcComboSizeFontBox);
    OvcFontComboBox = new QFontComboBox(PanelSBDatos);
    OvcFontComboBox->setObjectName(QStringLiteral("OvcFontComboBox"));
    OvcFontComboBox->setInsertPolicy(QComboBox::NoInsert);
    OvcFontComboBox->setFixedWidth(180);
    // The name is kept in the font record of both configuration files.
    dialogo::CajaGuardable(OvcFontComboBox->lineEdit(), kGuardableNombreFuente);
    PanelSBDatos->layout()->addWidget(OvcFontComboBox);
    // The keys and the focus reach an editable combo or its line, whichever
    // holds the focus; the other is handed them directly.
    for (QComboBox *c :
         {static_cast<QComboBox *>(OvcComboSizeFontBox), static_cast<QComboBox *>(OvcFontComboBox)}) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }

    PanelSBGuardar = PanelBotones(SpeedBarInicio, "PanelSBGuardar");
    SpeedButtonSalvar = Boton(PanelSBGuardar, "SpeedButtonSalvar", IconoEstandar(QStyle::SP_DialogSaveButton),
                              "Salvar datos");
    SpeedButtonNuevaSoluc =
        Boton(PanelSBGuardar, "SpeedButtonNuevaSoluc",
              IconoSimbolo(QStringLiteral("✱"), kVerde, QStringLiteral("S")), "Solución nueva");
    SpeedButton9 = Boton(PanelSBGuardar, "SpeedButton9", IconoDibujo(Dibujo::Imprimir, kGris), "Imprimir");
    SBLayout1 = Boton(PanelSBGuardar, "SBLayout1", IconoDibujo(Dibujo::DatosYSolucion, kAzul),
                      "Ver Datos y Solución");
    SBLayout2 = Boton(PanelSBGuardar, "SBLayout2", IconoDibujo(Dibujo::SoloDatos, kAzul), "Ver solo Datos");
    SBLayout3 =
        Boton(PanelSBGuardar, "SBLayout3", IconoDibujo(Dibujo::SoloSolucion, kAzul), "Ver solo Solución");

    PanelSBSoluc = PanelBotones(SpeedBarInicio, "PanelSBSoluc");
    struct BotonSoluc
    {
        QToolButton *TMainForm::*miembro;
        const char *nombre, *simbolo, *letra;
        const QColor &color;
        const char *sugerencia;
    };
    const BotonSoluc soluc[] = {
        {&TMainForm::SpeedButtonEditar, "SpeedButtonEditar", "✎", "E", kAzul, "Editar sesión"},
        {&TMainForm::SpeedButtonCopiar, "SpeedButtonCopiar", "❐", "C", kAzul, "Copiar sesión"},
        {&TMainForm::SpeedButtonQuitar, "SpeedButtonQuitar", "✂", "Q", kRojo, "Quitar sesión (cortar)"},
        {&TMainForm::SpeedButtonPoner, "SpeedButtonPoner", "▣", "P", kVerde, "Poner sesión(Pegar)"},
        {&TMainForm::SpeedButtonFijar, "SpeedButtonFijar", "⚓", "F", kGris, "Fijar sesión"},
        {&TMainForm::SpeedButtonfijartodo, "SpeedButtonfijartodo", "⚓⚓", "T", kGris, "Fijar todo"},
        {&TMainForm::SpeedButtonFijarhorario, "SpeedButtonFijarhorario", "▦", "H", kGris,
         "Fijar horario completo"},
        {&TMainForm::SpeedButtonMarcar, "SpeedButtonMarcar", "★", "M", kRojo, "Marcar sesión"},
        {&TMainForm::SpeedButtonMarcartodo, "SpeedButtonMarcartodo", "✶", "A", kRojo, "Marcar todo"},
        {&TMainForm::SpeedButtonPermutar, "SpeedButtonPermutar", "⇅", "R", kVerde, "Permutar"},
        {&TMainForm::SpeedButtonIntercambiar, "SpeedButtonIntercambiar", "⇄", "I", kVerde, "Intercambiar"},
        {&TMainForm::SpeedButtonConfCelda, "SpeedButtonConfCelda", "⚙", "K", kGris, "Configurar celda"},
    };
    for (const BotonSoluc &b : soluc)
        this->*b.miembro = Boton(
            PanelSBSoluc, b.nombre,
            IconoSimbolo(QString::fromUtf8(b.simbolo), b.color, QString::fromLatin1(b.letra)), b.sugerencia);
    SpeedButtonCopiaClip =
        Boton(PanelSBSoluc, "SpeedButtonCopiaClip", IconoDibujo(Dibujo::CopiaHorarios, kGris),
              "Copiar horarios en el portapapeles");
    // The cell commands run on the current solution window, which enables
    // them by the page in front; none before.
    const std::pair<QToolButton *, void (TMarcoSoluc::*)()> celda[] = {
        {SpeedButtonQuitar, &TMarcoSoluc::MQuitarClick},
        {SpeedButtonPoner, &TMarcoSoluc::MPonerClick},
        {SpeedButtonFijar, &TMarcoSoluc::MFijarClick},
        {SpeedButtonfijartodo, &TMarcoSoluc::MFijartodoClick},
        {SpeedButtonFijarhorario, &TMarcoSoluc::MFijarhorarioClick},
        {SpeedButtonMarcar, &TMarcoSoluc::MMarcarClick},
        {SpeedButtonMarcartodo, &TMarcoSoluc::MMarcartodoClick},
        {SpeedButtonPermutar, &TMarcoSoluc::MPermutarClick},
        {SpeedButtonIntercambiar, &TMarcoSoluc::MIntercambiarClick},
    };
    for (const auto &[boton, orden] : celda)
        connect(boton, &QToolButton::clicked, this, [mando = orden] {
            if (MarcoSoluc) (MarcoSoluc->*mando)();
        });
    connect(SpeedButtonCopiar, &QToolButton::clicked, this, [] {
        if (!MarcoSoluc) return;
        // A timetable's cell, or a report's row.
        if (MarcoSoluc->EnHorario())
            MarcoSoluc->MCopiarClick();
        else
            MarcoSoluc->MCopiar1Click();
    });
    connect(SpeedButtonEditar, &QToolButton::clicked, this, [] {
        if (!MarcoSoluc) return;
        if (MarcoSoluc->EnHorario())
            MarcoSoluc->MEditarClick();
        else
            MarcoSoluc->MEditar2Click();
    });
    SpeedButtonEditar->setEnabled(false);
    // The cell layout of the view in front, as the popup's "Conf. celda"
    // configures and keeps it; a layout left as it was writes nothing.
    connect(SpeedButtonConfCelda, &QToolButton::clicked, this, [this] {
        if (MarcoSoluc && MarcoSoluc->MConfCeldaClick()) AplicaFuenteRejilla();
    });
    SpeedButtonConfCelda->setEnabled(false);
    connect(SpeedButtonCopiaClip, &QToolButton::clicked, this, [] {
        if (!MarcoSoluc) return;
        if (MarcoSoluc->TipoVista >= kVistaProf && MarcoSoluc->TipoVista <= kVistaAula)
            CopiaClip(*MarcoSoluc);
        else if (MarcoSoluc->TipoVista >= kVistaProfes && MarcoSoluc->TipoVista <= kVistaAulas)
            CopiaClipTodos(*MarcoSoluc);
    });
    SpeedButtonCopiaClip->setEnabled(false);
    SpeedButtonCopiar->setEnabled(false);
    for (const auto &[boton, mando] : celda)
        boton->setEnabled(false);
    l->addStretch(1);

    // Until a data set is shown only the buttons that open one.
    PanelSBDatos->hide();
    PanelSBGuardar->hide();
    PanelSBSoluc->hide();
}

void TMainForm::CreaPaneles()
{
    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(SpeedBarInicio);

    SplitVert = new QSplitter(Qt::Horizontal, central);
    SplitVert->setObjectName(QStringLiteral("SplitVert"));
    SplitVert->setChildrenCollapsible(true);
    Panel1 = NuevoPanel(SplitVert, "Panel1");
    SplitHor = new QSplitter(Qt::Vertical, Panel1);
    SplitHor->setObjectName(QStringLiteral("SplitHor"));
    SplitHor->setChildrenCollapsible(true);
    Panel1->layout()->addWidget(SplitHor);
    PanelDat = NuevoPanel(SplitHor, "PanelDat");
    PanelSol = NuevoPanel(SplitHor, "PanelSol");
    for (QWidget *p : {PanelDat, PanelSol})
        static_cast<QFrame *>(p)->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The work area shows as such until the data-entry window fills it.
    PanelDat->setBackgroundRole(QPalette::Dark);
    PanelDat->setAutoFillBackground(true);
    SplitHor->addWidget(PanelDat);
    SplitHor->addWidget(PanelSol);
    SplitHor->setStretchFactor(0, 1);
    SplitHor->setStretchFactor(1, 0);
    PanelInfo = NuevoPanel(SplitVert, "PanelInfo");
    static_cast<QFrame *>(PanelInfo)->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    SplitVert->addWidget(Panel1);
    SplitVert->addWidget(PanelInfo);
    // A side panel never widens the window past the screen: the preference
    // editor with its buttons takes the room the splitter leaves it beside
    // the data-entry window, which the user may change.
    PanelInfo->setMinimumWidth(1);
    SplitVert->setStretchFactor(0, 1);
    SplitVert->setStretchFactor(1, 0);
    v->addWidget(SplitVert, 1);
    setCentralWidget(central);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *viejo, QWidget *nuevo) {
        if (nuevo && PanelSol->isAncestorOf(nuevo) && !(viejo && PanelSol->isAncestorOf(viejo))) PanelSolEnter();
    });
}

void TMainForm::CreaLineaEstado()
{
    StatusLine = new QStatusBar(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    // The last panel, where the chosen session is described, takes the
    // rest of the line; the meter lies in the middle one, which no text uses.
    const int anchos[3] = {250, 100, 50};
    for (int i = 0; i < 3; ++i) {
        PanelEstado[i] = new PanelLinea(anchos[i], StatusLine);
        StatusLine->addWidget(PanelEstado[i], i == 2 ? 1 : 0);
    }
    PanelEstado[1]->setMaximumWidth(anchos[1]);
    OvcMeter1 = new QProgressBar(PanelEstado[1]);
    OvcMeter1->setObjectName(QStringLiteral("OvcMeter1"));
    OvcMeter1->setRange(0, 100);
    OvcMeter1->setValue(0);
    OvcMeter1->setTextVisible(false);
    OvcMeter1->setMaximumHeight(14);
    auto *enMedio = new QHBoxLayout(PanelEstado[1]);
    enMedio->setContentsMargins(3, 0, 3, 0);
    enMedio->addWidget(OvcMeter1);
    setStatusBar(StatusLine);
}

void TMainForm::FormCreate()
{
    // Hints reach the first status panel through the window's status tips
    // (see event()); the program folder was recorded when the program started.
    FuenteRejilla = new QFont(QApplication::font());
    LeeConfig(1);
    BorraRestosDeGuardados();
    ActualizaRecientes();
    PonAltoPanelSol(5);
    PonAnchoPanelInfo(5);
    MReorganizarAutomat->setChecked(ReorganizarAutomat != 0);
    MuestraFuente();
    CreaTablasTrabajo();
    RelojRespaldo = std::make_unique<TRelojRespaldo>();
    IniciaRelojRespaldo(RelojRespaldo.get());
    FijaConsultaActo(&ActoEnVentanas);
    FijaSerializaAlineada(&SerializaConSesiones);
    inactivo_ = new QTimer(this);
    inactivo_->setInterval(1000);
    connect(inactivo_, &QTimer::timeout, this, &TMainForm::AppIdle);
    inactivo_->start();
    AbreArchivoIdioma(RutaArchivoIdioma());
    // A language file that cannot be read (a FIFO, a folder at its name)
    // leaves the built-in texts.
    if (const QString error = ArchivoIdioma()->ErrorLectura(); !error.isEmpty())
        AvisaNoLeido(ArchivoIdioma()->Ruta(), error);
    // The help pages are read from the program folder's "Ayuda" when the
    // help window opens (ui/ayuda.h).
    plat::FijaProgreso(this);
}

void TMainForm::FormActivate()
{
    TraduceForm(this);
    LeeTitulosYDias();
    PonTitulo();
}

void TMainForm::closeEvent(QCloseEvent *e)
{
    FormClose(e);
}

void TMainForm::TraeModalAlFrente()
{
    if (QWidget *m = QApplication::activeModalWidget()) {
        m->raise();
        m->activateWindow();
    }
}

void TMainForm::FormClose(QCloseEvent *e)
{
    // A change waiting in the changes viewer for its answer keeps the
    // program, and the windows the change is made in, open: the viewer
    // comes to the front to be answered first.
    if (CambiosEnCurso > 0) {
        e->ignore();
        TraeModalAlFrente();
        return;
    }
    // Asked only when the data set holds unsaved work, what the open
    // editors hold included, so that the question tells whether there is
    // any. A failed write keeps the program open, so the unsaved
    // work is not lost with it. A text refused for letters the file cannot
    // hold, still offered, is asked about first: no save would take it.
    if (!SigueSinNoGuardable()) {
        e->ignore();
        return;
    }
    if (!NombreDatos.isEmpty() && DatosCargados) ConfirmaEdiciones();
    if (!NombreDatos.isEmpty() && HayCambiosSinSalvar()) {
        bool salvado = false;
        const int r = PreguntaSalvarDatos(&salvado);
        if (r == plat::RespCancelar || (r == plat::RespSi && !salvado)) {
            e->ignore();
            return;
        }
    }
    e->accept();
    // The program's configuration is written as the window closes, while a
    // file that cannot take it can still be told about with the window in
    // front; the destruction then writes it only for a window never closed.
    if (modeloReservado_ && !configCerrada_) SalvaConfig(1, ParteConfig::AlCerrar());
    configCerrada_ = true;
}

void TMainForm::FormDestroy()
{
    if (&plat::Prog() == static_cast<plat::Progreso *>(this)) plat::FijaProgreso(nullptr);
    while (cursores_ > 0)
        CursorEspera(false);
    if (inactivo_) inactivo_->stop();
    RelojRespaldo.reset();
    if (modeloReservado_ && !configCerrada_) SalvaConfig(1, ParteConfig::AlCerrar());
    // The data set's windows go before the model they show.
    EventosDatos = 0;
    CierraVentanas();
    EventosDatos = 1;
    delete FuenteRejilla;
    FuenteRejilla = nullptr;
    LiberaMemoria();
    CierraArchivoIdioma();
}

bool TMainForm::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::StatusTip:
        ShowHint(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    case QEvent::Show:
        // Shown again after a close: its configuration is written at the end.
        configCerrada_ = false;
        return QMainWindow::event(e);
    case QEvent::WindowActivate: {
        const bool r = QMainWindow::event(e);
        FormActivate();
        VuelveFoco();
        return r;
    }
    default:
        return QMainWindow::event(e);
    }
}

void TMainForm::VuelveFoco()
{
    // A floating solution window was in front: its tool bar, its commands
    // and MarcoSoluc stay with it unless the panel the focus is back in says
    // otherwise.
    const QWidget *foco = focusWidget();
    if (!foco) return;
    if (MarcoDatos && MarcoDatos->PageControl && MarcoDatos->PageControl->isAncestorOf(foco)) {
        if (PanelSBDatos->isHidden()) MarcoDatos->PageControlEnter();
    } else if (TMarcoSoluc *s = ListaMarcoSoluc[0]; s && s->isAncestorOf(foco) && MarcoSoluc != s) {
        s->FormActivate();
    }
}

void TMainForm::ShowHint(const QString &sugerencia)
{
    PanelEstado[0]->setText(sugerencia);
}

void TMainForm::AppIdle()
{
    // While a cell is being typed into the autosave waits for it to be
    // entered, so that the copy holds it without cutting the typing short.
    if (MarcoDatos && MarcoDatos->EditandoCelda()) return;
    if (RelojRespaldo) CompruebaRespaldo(*RelojRespaldo, ExisteFormGenerar());
}

void TMainForm::PanelSolEnter()
{
    if (!MarcoDatos) return;
    VDatos().ConfirmaPagina();
    MarcoDatos->CompruebaDatos();
}

bool TMainForm::ExisteFormGenerar() const
{
    const QString nombre = QStringLiteral("FormGenerar");
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == nombre) return true;
    return findChild<QWidget *>(nombre) != nullptr;
}

QWidget *TMainForm::PanelDe(Panel panel)
{
    switch (panel) {
    case Panel::Info:
        return PanelInfo;
    case Panel::Dat:
        return PanelDat;
    case Panel::Sol:
        return PanelSol;
    }
    return nullptr;
}

void TMainForm::MuestraMarcoDatos(int direccion)
{
    if (MarcoDatos) {
        MarcoDatos->showNormal();
        AjustaPanelErrores();
        MarcoDatos->raise();
        return;
    }
    PanelSBGuardar->show();
    PonMenuDatos();
    const std::int32_t errores = HayErrores;
    if (direccion == 0) AsignaClav();
    Tag = direccion;
    if (FabricaMarcoDatos) {
        try {
            MarcoDatos = FabricaMarcoDatos(this);
        } catch (const plat::ErrorTabla &e) {
            // The working tables it shows cannot be used (another user's
            // table in the program folder that this user may not write, a
            // folder that cannot be written):
            // the data set stays in memory without windows, as before any
            // data set was shown, and the user is told why.
            MarcoDatos = nullptr;
            HayErrores = errores;
            for (QWidget *p : {PanelSBDatos, PanelSBGuardar, PanelSBSoluc})
                p->hide();
            PonMenu(MenuInicio);
            plat::Ui().Caja(MensajeF(txt::Otros::SSinVentanaDatos, {e.Texto()}), TituloAtencion,
                            plat::Icono::Error, plat::Botones::Ok);
            return;
        }
    }
    if (MarcoDatos) {
        TraduceForm(MarcoDatos);
        Acopla(MarcoDatos, Panel::Dat);
    }
    HayErrores = errores;
    AjustaPanelErrores();
    if (!MarcoDatos) return;
    MarcoDatos->show();
    if (auto *rejilla = MarcoDatos->findChild<QWidget *>(QStringLiteral("DBGridNomAsg"))) rejilla->setFocus();
}

void TMainForm::AbreMarcoSoluc()
{
    if (!MarcoDatos) MuestraMarcoDatos(0);
    // A data set that cannot be shown has no timetable window either.
    if (!MarcoDatos && FabricaMarcoDatos) return;
    MSoluciones->menuAction()->setEnabled(true);
    for (QAction *a : {MMarcoSoluciones, MExportar, MHorarioAsignat})
        if (Construido(a)) a->setEnabled(true);
    AbreVentanaSoluc(*this);
}

void TMainForm::AjustaPanelErrores()
{
    // The checks ran: the Generar commands follow what they found.
    RehabilitaGenerar();
    // Nothing happens without the data-entry window, nor while a floating
    // solution window is open.
    if (!MarcoDatos || HaySolucFlotante()) return;
    ::AltoPanelSol = HayErrores ? 0 : ::AltoPanelSolGuardado;
    PonAltoPanelSol(::AltoPanelSol);
    auto *errores = MarcoDatos->findChild<QSplitter *>(QStringLiteral("SplitErrores"));
    if (!errores || errores->count() < 2) return;
    const int alto = MarcoDatos->height();
    const int posicion = errores->sizes().value(0);
    if (HayErrores) {
        // The error pane opens, unless the user opened it wide enough already.
        if (posicion > alto - 50) errores->setSizes({alto - 150, 150});
    } else {
        errores->setSizes({alto, 0});
    }
}

namespace {

// The name of the page shown by a window's page control.
QString PaginaActiva(QWidget *ventana, const QString &control = QStringLiteral("PageControl"))
{
    auto *c = ventana ? ventana->findChild<ControlPaginas *>(control) : nullptr;
    Pagina *p = c ? c->PaginaActiva() : nullptr;
    return p ? p->objectName() : QString();
}

} // namespace

void TMainForm::Sincroniza()
{
    if (!CBSincro->isChecked() || !MarcoDatos || !MarcoSoluc || !MarcoSoluc->PageControl || HayErrores ||
        !DataMod)
        return;
    struct Par
    {
        const char *datos;
        Pagina *TMarcoSoluc::*pagina;
        plat::Tabla TMarcoSoluc::*tablaSoluc;
        plat::Tabla TDataMod::*tablaDatos;
        std::unique_ptr<DialogoBusqueda> TMarcoSoluc::*busqueda;
    };
    const Par pares[] = {
        {"TabProfes", &TMarcoSoluc::TabProfe, &TMarcoSoluc::TablaProf, &TDataMod::TablaProf,
         &TMarcoSoluc::wwSearchDialogProf},
        {"TabGrupos", &TMarcoSoluc::TabGrupo, &TMarcoSoluc::TablaGrup, &TDataMod::TablaGrup,
         &TMarcoSoluc::wwSearchDialogGrup},
        {"TabAulas", &TMarcoSoluc::TabAula, &TMarcoSoluc::TablaAula, &TDataMod::TablaAula,
         &TMarcoSoluc::wwSearchDialogAula},
    };
    const QString datos = PaginaActiva(MarcoDatos);
    Pagina *soluc = MarcoSoluc->PageControl->PaginaActiva();
    for (const Par &p : pares) {
        if (datos != QLatin1String(p.datos) || !soluc || soluc != MarcoSoluc->*p.pagina) continue;
        plat::Tabla &fuente = DataMod->*p.tablaDatos;
        plat::Tabla &destino = MarcoSoluc->*p.tablaSoluc;
        if (!fuente.Active() || fuente.IsEmpty() || !destino.Active()) continue;
        const QString abrev = fuente.FieldByName(QStringLiteral("ABREV")).AsString();
        // While the solution window's list moves, its handlers do not move
        // the data-entry window in turn.
        struct Sincronizando
        {
            Sincronizando() { DataMod->Sincronizando = 1; }
            ~Sincronizando() { DataMod->Sincronizando = 0; }
        } sincronizando;
        // Found by the window's own search, which keeps its order (the
        // data-entry window's, by number or name as the user chose).
        if (DialogoBusqueda *b = (MarcoSoluc->*p.busqueda).get()) b->Localiza(abrev);
    }
}

void TMainForm::OcultaBuscar()
{
    if (MarcoDatos && FormBuscar) FormBuscar->hide();
}

QObject *TMainForm::Control(Mando m) const
{
    switch (m) {
    case Mando::PanelSBDatos:
        return PanelSBDatos;
    case Mando::PanelSBGuardar:
        return PanelSBGuardar;
    case Mando::PanelSBSoluc:
        return PanelSBSoluc;
    case Mando::MEditar:
        return MEditar->menuAction();
    case Mando::MCortar:
        return MCortar;
    case Mando::MCopiar:
        return MCopiar;
    case Mando::MPegar:
        return MPegar;
    case Mando::MBorrar:
        return MBorrar;
    case Mando::MInsertar:
        return MInsertar;
    case Mando::MSuprimirLinea:
        return MSuprimirLinea;
    case Mando::MRecuperarLinea:
        return MRecuperarLinea;
    case Mando::MDuplicarLinea:
        return MDuplicarLinea;
    case Mando::MFiltro:
        return MFiltro;
    case Mando::MBuscar:
        return MBuscar;
    case Mando::MEnviaraDepart:
        return MEnviaraDepart;
    case Mando::SpeedButtonCorta:
        return SpeedButtonCorta;
    case Mando::SpeedButtonCopia:
        return SpeedButtonCopia;
    case Mando::SpeedButtonPega:
        return SpeedButtonPega;
    case Mando::SpeedButtonFiltro:
        return SpeedButtonFiltro;
    case Mando::SpeedButtonBusca:
        return SpeedButtonBusca;
    case Mando::MAsistenteGenerar:
        return MAsistenteGenerar;
    case Mando::MPonerTodas:
        return MPonerTodas;
    case Mando::MPonerNoColocadas:
        return MPonerNoColocadas;
    case Mando::MPonerEditada:
        return MPonerEditada;
    case Mando::MPonerActual:
        return MPonerActual;
    case Mando::MMover:
        return MMover->menuAction();
    case Mando::MMoverNoCondic:
        return MMoverNoCondic;
    case Mando::MMoverMarcadas:
        return MMoverMarcadas;
    case Mando::MMoverEditada:
        return MMoverEditada;
    case Mando::MReorganizarSistema:
        return MReorganizarSistema;
    case Mando::MSoluciones:
        return MSoluciones->menuAction();
    case Mando::MMarcoSoluciones:
        return MMarcoSoluciones;
    case Mando::MExportar:
        return MExportar;
    case Mando::SpeedButtonEditar:
        return SpeedButtonEditar;
    case Mando::SpeedButtonCopiar:
        return SpeedButtonCopiar;
    case Mando::SpeedButtonQuitar:
        return SpeedButtonQuitar;
    case Mando::SpeedButtonPoner:
        return SpeedButtonPoner;
    case Mando::SpeedButtonFijar:
        return SpeedButtonFijar;
    case Mando::SpeedButtonfijartodo:
        return SpeedButtonfijartodo;
    case Mando::SpeedButtonFijarhorario:
        return SpeedButtonFijarhorario;
    case Mando::SpeedButtonMarcar:
        return SpeedButtonMarcar;
    case Mando::SpeedButtonMarcartodo:
        return SpeedButtonMarcartodo;
    case Mando::SpeedButtonPermutar:
        return SpeedButtonPermutar;
    case Mando::SpeedButtonIntercambiar:
        return SpeedButtonIntercambiar;
    case Mando::SpeedButtonConfCelda:
        return SpeedButtonConfCelda;
    case Mando::SpeedButtonCopiaClip:
        return SpeedButtonCopiaClip;
    case Mando::MImprimir:
        return MImprimir;
    case Mando::SpeedButton9:
        return SpeedButton9;
    case Mando::OvcFontComboBox:
        return OvcFontComboBox;
    case Mando::OvcComboSizeFontBox:
        return OvcComboSizeFontBox;
    case Mando::SBLayout3:
        return SBLayout3;
    }
    return nullptr;
}

void TMainForm::HabilitaMando(Mando m, bool habilitado)
{
    QObject *c = Control(m);
    if (habilitado && !Construido(c)) return;
    if (auto *a = qobject_cast<QAction *>(c))
        a->setEnabled(habilitado);
    else if (auto *w = qobject_cast<QWidget *>(c))
        w->setEnabled(habilitado);
}

void TMainForm::MuestraMando(Mando m, bool visible)
{
    QObject *c = Control(m);
    if (auto *a = qobject_cast<QAction *>(c))
        a->setVisible(visible);
    else if (auto *w = qobject_cast<QWidget *>(c))
        w->setVisible(visible);
}

void TMainForm::PulsaMando(Mando m, bool pulsado)
{
    if (auto *b = qobject_cast<QToolButton *>(Control(m))) b->setDown(pulsado);
}

void TMainForm::PonMenuDatos()
{
    PonMenu(MenuDatos);
}

void TMainForm::ModoGuia(bool activo)
{
    LayoutClick(activo ? SBLayout2 : SBLayout1);
    SpeedBarInicio->setVisible(!activo);
    // No menu at all, its shortcuts included.
    menus_->setVisible(!activo);
    menus_->setEnabled(!activo);
    if (!activo) PonMenu(MarcoDatos ? MenuDatos : MenuInicio);
}

void TMainForm::MAsistenteEntrarDatosClick(bool desdeDatos)
{
    // From the start menu always, from the data menu while no data-entry
    // window is open: a new data set first (unless the user keeps the one
    // open).
    if ((!desdeDatos || !MarcoDatos) && !FileNew()) return;
    if (!MarcoDatos) return;
    MuestraAsistenteEntrarDatos(this);
}

void TMainForm::CierraVentanas()
{
    // Closed first (a window may react to its closing), then freed unless
    // the closing freed it already.
    auto cierra = [](auto *&ventana) {
        if (!ventana) return;
        QPointer<QWidget> p(ventana);
        ventana->close();
        delete p.data();
        ventana = nullptr;
    };
    cierra(FormPref);
    cierra(FormInfoSesion);
    cierra(FormColorNomAsg);
    cierra(FormDistriConex);
    cierra(MarcoDatos);
    CierraMarcosSoluc();
}

void TMainForm::CierraMarcosSoluc()
{
    for (int i = 0; i < 10; ++i) {
        if (SolucAbierta[i] != 1) continue;
        if (MarcoSoluc == ListaMarcoSoluc[i]) MarcoSoluc = nullptr;
        QPointer<QWidget> p(ListaMarcoSoluc[i]);
        if (p) p->close();
        delete p.data();
        ListaMarcoSoluc[i] = nullptr;
        SolucAbierta[i] = 0;
    }
    // Closing a window makes window 0 the active one, which has gone as well.
    bool vivo = false;
    for (TMarcoSoluc *m : ListaMarcoSoluc)
        vivo = vivo || (m && m == MarcoSoluc);
    if (!vivo) MarcoSoluc = nullptr;
}

void TMainForm::PonTitulo()
{
    setWindowTitle(TituloDatos());
}

void TMainForm::MemoriaInsuficiente(const QString &etiqueta)
{
    ::MemoriaInsuficiente(etiqueta);
}

void TMainForm::VaciaErrores()
{
    ::VaciaErrores();
}

void TMainForm::LeeConfig(int modo)
{
    // On the first start there is no configuration file: the grids take the
    // desktop's font, not one the file's defaults name that Linux lacks.
    if (!::LeeConfig(modo) && modo == 1)
        FuenteRejillaConf = FuenteDeQt(QApplication::font(), FuenteRejillaConf.Color);
    AplicaConfig();
}

void TMainForm::AplicaConfig()
{
    if (FuenteRejilla) *FuenteRejilla = FuenteQt(FuenteRejillaConf);
    CBSincro->setChecked(SincroActivo != 0);
    AjustaPaneles(width(), height());
    PonAnchoPanelInfo(::AnchoPanelInfo);
    PonAltoPanelSol(::AltoPanelSol);
}

void TMainForm::TomaConfig()
{
    SincroActivo = CBSincro->isChecked() ? 1 : 0;
    if (FuenteRejilla) FuenteRejillaConf = FuenteDeQt(*FuenteRejilla, FuenteRejillaConf.Color);
}

bool TMainForm::SalvaConfig(int modo, ParteConfig parte)
{
    TomaConfig();
    return SalvaConfigAvisando(modo, parte);
}

void TMainForm::TraduceVentanas()
{
    FormActivate();
    if (MarcoDatos) {
        TraduceForm(MarcoDatos);
        MarcoDatos->Traduce();
    }
    for (TMarcoSoluc *m : ListaMarcoSoluc)
        if (m) {
            TraduceForm(m);
            m->TraduceInformes();
        }
    // Every side panel takes the texts; the one in front shows its contents
    // again over them, as it does whenever it is shown.
    for (QWidget *panel :
         std::initializer_list<QWidget *>{FormPref, FormColorNomAsg, FormDistriConex, FormInfoSesion})
        if (panel) TraduceForm(panel);
    if (FormInfoSesion) {
        FormInfoSesion->TraduceInfo();
        if (FormInfoSesion->isVisible()) FormInfoSesion->MuestraSesionActual();
    }
    const bool panelDatos = (FormPref && FormPref->isVisible()) ||
                            (FormColorNomAsg && FormColorNomAsg->isVisible()) ||
                            (FormDistriConex && FormDistriConex->isVisible());
    if (MarcoDatos && panelDatos) MarcoDatos->MuestraPanelPagina();
}

int TMainForm::SalvaDatos(const QString &ruta)
{
    const int r = ::SalvaDatos(ruta);
    if (r) ActualizaRecientes();
    return r;
}

void TMainForm::MSalvarDatosClick()
{
    if (NombreDatos.compare(QLatin1String("ANONIMO"), Qt::CaseInsensitive) == 0)
        MSalvarDatosComoClick();
    else
        SalvaDatos();
}

int TMainForm::LeeDatos(const QString &ruta)
{
    const int leido = ::LeeDatos(ruta);
    // Reading a data file reads its configuration file first.
    AplicaConfig();
    if (leido) {
        ActualizaRecientes();
        MReorganizarAutomat->setChecked(ReorganizarAutomat != 0);
    }
    PonTitulo();
    return leido;
}

bool TMainForm::MuestraDatosLeidos()
{
    MuestraMarcoDatos(0);
    if (!MarcoDatos && FabricaMarcoDatos) return false;
    if (VersionDatos >= 'H')
        AbreMarcoSoluc();
    else
        MAbrirSolClick();
    if (!HaySolucion) NuevaSolucClick();
    PonTitulo();
    if (MarcoDatos) MarcoDatos->setFocus();
    return true;
}

int TMainForm::LeeYMuestra(const std::function<int()> &lee, bool &sinVentanas)
{
    if (!lee()) return 0;
    if (MuestraDatosLeidos()) return 1;
    // A data set that cannot be shown is refused as one that fails to read:
    // the one before comes back in memory. Its windows cannot be made
    // either, so none is tried again.
    sinVentanas = true;
    EventosDatos = 0;
    CierraVentanas();
    EventosDatos = 1;
    return 0;
}

void TMainForm::FileOpen()
{
    bool cerradas = false, sinVentanas = false;
    const int leido = AbreDatos(
        [&] {
            cerradas = true;
            CierraDatos();
        },
        [&] { return LeeYMuestra([this] { return LeeDatos(); }, sinVentanas); });
    if (!leido && cerradas && !sinVentanas) MuestraDatosRecuperados();
    PonTitulo();
}

void TMainForm::MSalvarestadoactualClick()
{
    if (SalvaEstadoActual()) ActualizaRecientes();
}

void TMainForm::MRecuperarEstadosAnterioresClick()
{
    const QString ruta = EligeEstado(this);
    if (!ruta.isEmpty()) RecuperaEstado(ruta);
}

void TMainForm::RecuperaEstado(const QString &ruta)
{
    if (!PuedeDejarDatos()) return;
    // A state that has gone since it was listed closes nothing; what stands
    // in its place and is no file is refused by the reading, naming why.
    if (!plat::HayEntrada(ruta)) {
        plat::Ui().Caja(MensajeF(txt::Otros::SEstadoNoExiste, {QFileInfo(ruta).fileName()}), TituloAtencion,
                        plat::Icono::Exclamacion, plat::Botones::Ok);
        return;
    }
    // The state is read under the data set's configuration and becomes the
    // current data file; one that fails to read brings the data set back.
    bool cerradas = false, sinVentanas = false;
    const int leido = CambiaDatos(
        ruta,
        [&] {
            cerradas = true;
            CierraDatos();
        },
        [&] { return LeeYMuestra([this, ruta] { return LeeDatos(ruta); }, sinVentanas); });
    if (!leido && cerradas && !sinVentanas) MuestraDatosRecuperados();
}

void TMainForm::NuevaSolucClick()
{
    // The solution windows stay while a change waits in the viewer.
    if (CambiosEnCurso > 0) return;
    const ResultadoNuevaSolucion r = NuevaSolucion([this] {
        EventosDatos = 0;
        CierraMarcosSoluc();
        EventosDatos = 1;
    });
    if (r == ResultadoNuevaSolucion::ErroresEnDatos) MuestraMarcoDatos();
    if (r != ResultadoNuevaSolucion::Hecha) return;
    PonTitulo();
    AbreMarcoSoluc();
}

void TMainForm::MAbrirSolClick()
{
    // The solution windows stay while a change waits in the viewer.
    if (CambiosEnCurso > 0) return;
    EventosDatos = 0;
    CierraMarcosSoluc();
    EventosDatos = 1;
    const QString ruta = EligeSolucionAntigua();
    if (ruta.isEmpty()) return;
    if (LeeSolucionAntigua(ruta)) AbreMarcoSoluc();
    PonTitulo();
}

void TMainForm::MSalvarDatosComoClick()
{
    if (SalvarDatosComo()) ActualizaRecientes();
    PonTitulo();
}

void TMainForm::PonMenu(QMenuBar *menu)
{
    menus_->setCurrentWidget(menu);
}

QMenuBar *TMainForm::MenuActual() const
{
    return static_cast<QMenuBar *>(menus_->currentWidget());
}

void TMainForm::PonAltoPanelSol(int alto)
{
    const int total = std::max(SplitHor->height(), alto + 1);
    SplitHor->setSizes({total - alto, alto});
}

void TMainForm::PonAnchoPanelInfo(int ancho)
{
    // The side panel holds one docked panel at a time; with none it stays
    // collapsed rather than show an empty area.
    bool ocupado = false;
    for (QWidget *w : PanelInfo->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        ocupado = ocupado || !w->isHidden();
    if (!ocupado) ancho = std::min(ancho, 5);
    const int total = std::max(SplitVert->width(), ancho + 1);
    SplitVert->setSizes({total - ancho, ancho});
}

int TMainForm::AltoPanelSol() const
{
    return SplitHor->sizes().value(1);
}
int TMainForm::AnchoPanelInfo() const
{
    return SplitVert->sizes().value(1);
}

void TMainForm::Estado(const QString &texto)
{
    PanelEstado[0]->setText(texto);
}

void TMainForm::Medidor(int porcentaje)
{
    OvcMeter1->setValue(std::clamp(porcentaje, 0, 100));
}

void TMainForm::CursorEspera(bool activo)
{
    if (activo) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++cursores_;
    } else if (cursores_ > 0) {
        QApplication::restoreOverrideCursor();
        --cursores_;
    }
}

void TMainForm::AtiendeEventos()
{
    // Events run inside a long operation that has the model half-way.
    const ActoEnCurso acto;
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- commands

std::function<TMarcoDatos *(QWidget *)> TMainForm::FabricaMarcoDatos = [](QWidget *duena) {
    return new TMarcoDatos(duena);
};

namespace {

const char kPorConstruir[] = "porConstruir";

void Avisa(const QString &texto, const QString &titulo, plat::Icono icono)
{
    plat::Ui().Caja(texto, titulo, icono, plat::Botones::Ok);
}

// The rows of the errors table, told while no data-entry window shows its
// error pane.
void CuentaErrores()
{
    QStringList filas;
    for (const LineaError &e : LeeErrores())
        if (e.LINEA >= 0 && filas.size() < 15) filas << e.TEXTO;
    if (!filas.isEmpty()) Avisa(filas.join(QLatin1Char('\n')), TituloAtencion, plat::Icono::Error);
}

} // namespace

void TMainForm::ConectaOrdenes()
{
    for (QAction *a : {MNuevosDatos0, MNuevosDatos})
        connect(a, &QAction::triggered, this, &TMainForm::FileNew);
    connect(SpeedButtonNuevo, &QToolButton::clicked, this, &TMainForm::FileNew);
    for (QAction *a : {MAbrirDatos0, MAbrirDatos})
        connect(a, &QAction::triggered, this, &TMainForm::FileOpen);
    connect(SpeedButtonAbrir, &QToolButton::clicked, this, &TMainForm::FileOpen);
    for (QAction *h : {MHist01, MHist02, MHist03, MHist04, MHist05, MHist1, MHist2, MHist3, MHist4, MHist5})
        connect(h, &QAction::triggered, this, [this, h] { MHistClick(h); });
    connect(MSalvarDatos, &QAction::triggered, this, &TMainForm::MSalvarDatosClick);
    connect(SpeedButtonSalvar, &QToolButton::clicked, this, &TMainForm::MSalvarDatosClick);
    connect(MSalvarDatosComo, &QAction::triggered, this, &TMainForm::MSalvarDatosComoClick);
    connect(MImprimir, &QAction::triggered, this, &TMainForm::FilePrint);
    connect(MHorarioAsignat, &QAction::triggered, this, &TMainForm::MHorarioAsignatClick);
    connect(SpeedButton9, &QToolButton::clicked, this, &TMainForm::FilePrint);
    connect(NuevaSoluc, &QAction::triggered, this, &TMainForm::NuevaSolucClick);
    connect(SpeedButtonNuevaSoluc, &QToolButton::clicked, this, &TMainForm::NuevaSolucClick);
    connect(MSalvarestadoactual, &QAction::triggered, this, &TMainForm::MSalvarestadoactualClick);
    connect(MRecuperarEstadosAnteriores, &QAction::triggered, this,
            &TMainForm::MRecuperarEstadosAnterioresClick);
    // Sal&ir closes the main window, which asks about the current data set.
    for (QAction *a : {MSalir0, MSalir})
        connect(a, &QAction::triggered, this, &QWidget::close);

    connect(MSoloDatos, &QAction::triggered, this, &TMainForm::MSoloDatosClick);
    const std::pair<QAction *, const char *> generacion[] = {
        {MPonerTodas, kPonerTodas},       {MPonerNoColocadas, kPonerNoColocadas},
        {MPonerEditada, kPonerEditada},   {MMoverNoCondic, kMoverNoCondic},
        {MMoverMarcadas, kMoverMarcadas}, {MMoverEditada, kMoverEditada},
    };
    for (const auto &[accion, modo] : generacion) {
        const QString m = QLatin1String(modo);
        connect(accion, &QAction::triggered, this, [m] { GenerarHorario(m); });
    }
    // The current session of the solution window in front: the row of its
    // unplaced list to place, or the row or cell session to move.
    connect(MPonerActual, &QAction::triggered, this, [] {
        if (MarcoSoluc) MarcoSoluc->MPonerGenerarClick();
    });
    connect(MMoverActual, &QAction::triggered, this, [] {
        if (MarcoSoluc) MarcoSoluc->MMoverGenerarClick();
    });
    connect(MReorganizarSistema, &QAction::triggered, this, &TMainForm::MReorganizarSistemaClick);
    connect(MReorganizarAutomat, &QAction::triggered, this,
            [](bool marcado) { CambiaAjusteDatos(ReorganizarAutomat, std::uint8_t(marcado ? 1 : 0)); });
    connect(MMarcoSoluciones, &QAction::triggered, this, &TMainForm::AbreMarcoSoluc);
    connect(MFuente, &QAction::triggered, this, &TMainForm::MFuenteClick);
    for (QAction *a : {MAcercaDe0, MAcercaDe})
        connect(a, &QAction::triggered, this, &TMainForm::MAcercaDeClick);
    connect(MParametrosGenerales, &QAction::triggered, this, &TMainForm::MParametrosGeneralesClick);
    for (QAction *a : {MCopiaSeguridad0, MCopiaSeguridad})
        connect(a, &QAction::triggered, this, &TMainForm::MCopiaSeguridadClick);
    for (QAction *a : {MConfigurarplantillas0, MConfigurarPlantillas})
        connect(a, &QAction::triggered, this, [this] { ConfiguraPlantillas(this); });
    for (QAction *a : {MImportarDatos0, MImportarDatos})
        connect(a, &QAction::triggered, this, &TMainForm::MImportardatosClick);
    connect(MExportar, &QAction::triggered, this, &TMainForm::MExportarClick);
    for (QAction *a : {MContenidos0, MContenidos})
        connect(a, &QAction::triggered, this, [] { AbreContenidoAyuda(); });
    for (QAction *a : {MComoUsarAyuda0, MComoUsarAyuda})
        connect(a, &QAction::triggered, this, [] { AbreComoUsarAyuda(); });
    // The help pages of the menu items that name one (F1 on the open menu).
    PonContextoAyuda(MConfigurarPlantillas, 4020);
    for (QAction *a : {MImportarDatos0, MImportarDatos})
        PonContextoAyuda(a, 10048);
    PonContextoAyuda(MExportar, 10050);
    // The wizard counts the sessions of what the user typed, and its request
    // runs from inside it.
    connect(MAsistenteGenerar, &QAction::triggered, this, [] {
        ConfirmaEdiciones();
        AsistenteGenerar(1);
    });
    connect(MAsistenteEntrarDatos1, &QAction::triggered, this, [this] { MAsistenteEntrarDatosClick(false); });
    connect(MAsistenteEntrarDatos2, &QAction::triggered, this, [this] { MAsistenteEntrarDatosClick(true); });
    connect(MAsistenteCombinarHorarios1, &QAction::triggered, this, [this] { MAsistenteCombinarHorariosClick(false); });
    connect(MAsistenteCombinarHorarios2, &QAction::triggered, this, [this] { MAsistenteCombinarHorariosClick(true); });
    for (QAction *a : {MCambioIdioma0, MCambioIdioma})
        connect(a, &QAction::triggered, this, [this] { MuestraCambioIdioma(this); });
    for (QAction *a : {MCambioTextosImpHorarios0, MCambioTextosImpHorarios})
        connect(a, &QAction::triggered, this, [this] {
            MuestraCambioTextosImpresion(this);
            AplicaFuenteRejilla();
        });

    for (QToolButton *b : {SBLayout1, SBLayout2, SBLayout3})
        connect(b, &QToolButton::clicked, this, [this, b] { LayoutClick(b); });
    connect(SplitHor, &QSplitter::splitterMoved, this, &TMainForm::SplitHorMoved);
    connect(SplitVert, &QSplitter::splitterMoved, this, &TMainForm::SplitVertMoved);
    connect(CBSincro, &QCheckBox::clicked, this, &TMainForm::CBSincroClick);
    // A name or a size chosen from the box's list; typed ones are taken by
    // the event filter.
    connect(OvcFontComboBox, &QComboBox::textActivated, this, [this] { TomaNombreFuente(Toma::Lista); });
    connect(OvcComboSizeFontBox, &QComboBox::textActivated, this, [this] { TomaTamanoFuente(Toma::Lista); });
    // The Edit menu and the data tool buttons act in the data-entry window
    // while its tool buttons are shown, through the operations its own menu
    // runs (each writes what is being typed into its row first).
    using Orden = std::function<void(TMarcoDatos &)>;
    auto datos = [this](Orden orden) {
        return [this, orden] {
            if (!MarcoDatos || PanelSBDatos->isHidden()) return;
            orden(*MarcoDatos);
        };
    };
    const Orden corta = &TMarcoDatos::CortaLineas, copia = &TMarcoDatos::CopiaLineas,
                pega = &TMarcoDatos::PegaLineas, filtra = &TMarcoDatos::FiltraAsig,
                busca = &TMarcoDatos::MBuscarClick;
    const std::pair<QAction *, Orden> edicion[] = {
        {MCortar, corta},
        {MCopiar, copia},
        {MPegar, pega},
        {MBorrar, &TMarcoDatos::BorraLineas},
        {MInsertar, &TMarcoDatos::InsertaLinea},
        {MSuprimirLinea, [](TMarcoDatos &m) { m.SuprimeLinea(1); }},
        {MRecuperarLinea, &TMarcoDatos::RecuperaLinea},
        {MDuplicarLinea, &TMarcoDatos::MDuplicarLineaClick},
        {MFiltro, filtra},
        {MBuscar, busca},
        {MEnviaraDepart, &TMarcoDatos::MEnviaraDepartClick},
    };
    for (const auto &[accion, orden] : edicion)
        connect(accion, &QAction::triggered, this, datos(orden));
    const std::pair<QToolButton *, Orden> botones[] = {
        {SpeedButtonCorta, corta},   {SpeedButtonCopia, copia}, {SpeedButtonPega, pega},
        {SpeedButtonFiltro, filtra}, {SpeedButtonBusca, busca},
    };
    for (const auto &[boton, orden] : botones)
        connect(boton, &QToolButton::clicked, this, datos(orden));

    // An empty side panel takes no room; a panel docked into it gets its width.
    PanelInfo->installEventFilter(this);
}

void TMainForm::MHorarioAsignatClick()
{
    TFormSelecAsig d(this);
    TraduceForm(&d);
    d.exec();
}

void TMainForm::MarcaPorConstruir()
{
    // The edit commands wait for the data-entry window, which enables those
    // the tab in front can run.
    for (QObject *c : std::initializer_list<QObject *>{MCortar, MCopiar, MPegar, MBorrar, MInsertar,
                                                       MSuprimirLinea, MRecuperarLinea, MDuplicarLinea,
                                                       MFiltro, MBuscar, MEnviaraDepart, SpeedButtonCorta, SpeedButtonCopia,
                                                       SpeedButtonPega, SpeedButtonBusca, SpeedButtonFiltro})
        if (auto *a = qobject_cast<QAction *>(c))
            a->setEnabled(false);
        else
            static_cast<QWidget *>(c)->setEnabled(false);
}

void TMainForm::PorConstruir(QObject *c)
{
    c->setProperty(kPorConstruir, true);
    if (auto *a = qobject_cast<QAction *>(c))
        a->setEnabled(false);
    else if (auto *w = qobject_cast<QWidget *>(c))
        w->setEnabled(false);
}

bool TMainForm::Construido(const QObject *c)
{
    return c && !c->property(kPorConstruir).toBool();
}

bool TMainForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == PanelInfo && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::ChildRemoved))
        PonAnchoPanelInfo(::AnchoPanelInfo);
    const bool nombre = OvcFontComboBox && (o == OvcFontComboBox || o == OvcFontComboBox->lineEdit());
    if (nombre ||
        (OvcComboSizeFontBox && (o == OvcComboSizeFontBox || o == OvcComboSizeFontBox->lineEdit()))) {
        const auto toma = [this, nombre](Toma como) {
            nombre ? TomaNombreFuente(como) : TomaTamanoFuente(como);
        };
        if (e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(e)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                toma(Toma::Intro);
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // Gone on to another control of the window: taken once the focus
            // has moved. A list, a menu or another window in front takes
            // nothing yet.
            switch (static_cast<QFocusEvent *>(e)->reason()) {
            case Qt::MouseFocusReason:
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
            case Qt::OtherFocusReason: {
                // Once, whichever of the two was told.
                bool &dejando = nombre ? dejandoNombre_ : dejandoTamano_;
                if (dejando) break;
                dejando = true;
                QTimer::singleShot(0, this, [toma, &dejando] {
                    dejando = false;
                    toma(Toma::Deja);
                });
                break;
            }
            default:
                break;
            }
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void TMainForm::CierraDatos()
{
    EventosDatos = 0;
    CierraVentanas();
    EventosDatos = 1;
    CreaTablasTrabajo();
}

void TMainForm::MuestraDatosRecuperados()
{
    // A read that failed brought back the data set it was to replace, with
    // its solution in memory: its configuration and its windows again.
    AplicaConfig();
    if (!DatosCargados) return;
    MuestraMarcoDatos(0);
    AbreMarcoSoluc();
    PonTitulo();
}

bool TMainForm::FileNew()
{
    if (!PuedeDejarDatos()) return false;
    // A new data set that cannot be shown is not made: the one in memory
    // comes back, as a refused "Abrir" brings it back, under its own name
    // and still to be asked about at Salir.
    const DatosPrevios previos;
    const auto rehusado = [&] {
        previos.Restaura();
        PonTitulo();
        return false;
    };
    Firma = QByteArray(kFirmaDatos);
    VersionDatos = kVersionActual;
    CierraDatos();
    const QString carpeta = CarpetaIniPrograma(plat::DirPrograma());
    UltimoDir = carpeta;
    ArchivoDatos = QDir(carpeta).filePath(QStringLiteral("anonimo.dat"));
    HayErrores = 0;
    BorraDatos();
    BorraSolucion(1);
    const int horasAntes = NHoras;
    SemanaPorDefecto();
    // The views show every hour of the new week, whatever the dialog answers.
    HorasVistasCubren(horasAntes);
    MediasHoras = PrGrAs = ProfIndet = AulaIndet = ConexFlex = MacrosPref = NoNuevosNombres = 0;
    // Whether the working tables take a data set at all is known before the
    // general parameters are asked for: refused, only the refusal is said.
    MuestraMarcoDatos(0);
    if (!MarcoDatos && FabricaMarcoDatos) return rehusado();
    // Made again below for the week and options the dialog answers.
    EventosDatos = 0;
    CierraVentanas();
    EventosDatos = 1;
    // Whatever the dialog answers, the new data set is made.
    MuestraParaGen(this);
    DatosCargados = 1;
    HaySolucion = 1;
    SolucionModificada = 0;
    Regenerado = 0;
    DatosModificados = 0;
    ConfigEnPaso();
    ClavesPendientes = 1;
    Avisa(Mensaje(txt::Otros::SHabilDatos), TituloInformacion, plat::Icono::Exclamacion);
    MuestraMarcoDatos(0);
    if (!MarcoDatos && FabricaMarcoDatos) return rehusado();
    AbreMarcoSoluc();
    PonTitulo();
    ::AnchoPanelInfo = width() - 500;
    PonAnchoPanelInfo(::AnchoPanelInfo);
    ::AltoPanelSol = ::AltoPanelSolGuardado = static_cast<int>((height() - PanelSBAbrir->height()) * 0.5);
    PonAltoPanelSol(::AltoPanelSol);
    return true;
}

void TMainForm::ActualizaRecientes()
{
    QString *r = ArchivosRecientes;
    const QString actual = ArchivoDatos;
    // Paths are compared as they are written: on Linux two spellings are two
    // files. Only the extension goes without regard to letter case.
    const bool reciente = !actual.isEmpty() && plat::ExtensionIgual(actual, QStringLiteral(".DAT"));
    if (reciente && actual != r[4] && !RecienteGuardable(actual)) {
        // The configuration file would keep the path empty, or another one:
        // the list stays as it was, and the user learns why, once.
        if (actual != recienteAvisado_) {
            recienteAvisado_ = actual;
            const QString letras = plat::FueraDeAnsi(actual);
            const QString ruta = QDir::toNativeSeparators(actual);
            Avisa(letras.isEmpty()
                      ? MensajeF(txt::Otros::SRecienteLargo, {ruta, kLargoReciente}, 4 * kTextoMensaje)
                      : TMarcoDatos::LetrasFueraDeAnsi(ruta, letras, &txt::Otros::SRecienteLetras),
                  TituloAtencion, plat::Icono::Exclamacion);
        }
    } else if (reciente && actual != r[4]) {
        // The others, without repetitions and without the current one,
        // packed towards the newest end; the current one newest of all.
        QStringList lista;
        for (int i = 0; i < 5; ++i)
            if (!r[i].isEmpty() && r[i] != actual && !lista.contains(r[i])) lista << r[i];
        lista << actual;
        while (lista.size() > 5)
            lista.removeFirst();
        for (int i = 0; i < 5; ++i)
            r[i] = i < 5 - lista.size() ? QString() : lista[i - (5 - lista.size())];
    }
    QAction *inicio[5] = {MHist01, MHist02, MHist03, MHist04, MHist05};
    QAction *datos[5] = {MHist1, MHist2, MHist3, MHist4, MHist5};
    for (int i = 0; i < 5; ++i)
        for (QAction *a : {inicio[i], datos[i]}) {
            a->setVisible(false);
            a->setData(QString());
        }
    int n = 0;
    for (int i = 4; i >= 0; --i) {
        if (r[i].isEmpty()) continue;
        for (QAction *a : {inicio[n], datos[n]}) {
            // The caption is the path; an ampersand in it is no shortcut.
            a->setText(QString(r[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
            a->setData(r[i]);
            a->setVisible(true);
        }
        ++n;
    }
    UltimoDir = actual.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(actual).absolutePath());
}

void TMainForm::MHistClick(QAction *item)
{
    const QString ruta = item->data().toString();
    if (ruta.isEmpty() || !PuedeDejarDatos()) return;
    // A file that is no data file is refused before anything closes.
    if (!plat::ExtensionIgual(ruta, QStringLiteral(".DAT"))) {
        Avisa(Mensaje(txt::Otros::SExtension) + QStringLiteral(" 'DAT'"), TituloAtencion, plat::Icono::Error);
        return;
    }
    bool cerradas = false, sinVentanas = false;
    const int leido = CambiaDatos(
        ruta,
        [&] {
            cerradas = true;
            CierraDatos();
        },
        [&] {
            return LeeYMuestra(
                [this, ruta] {
                    ArchivoDatos = ruta;
                    return LeeDatos();
                },
                sinVentanas);
        });
    if (!leido && cerradas && !sinVentanas) MuestraDatosRecuperados();
    // A data file taken from the list is taken as from the Open dialog: the
    // current folder, where the autosave writes, becomes its folder.
    if (leido) plat::FijaDirActual(QFileInfo(ArchivoDatos).absolutePath());
    PonTitulo();
}

namespace {

// The data-entry window's current table renumbered after the panels were
// sized. The layout buttons and the split take no focus: a cell or box
// still being typed reaches its row before the rows are renumbered under it.
void RenumeraDatos()
{
    if (!MarcoDatos) return;
    MarcoDatos->TerminaEdiciones();
    VDatos().RenumeraN();
}

} // namespace

void TMainForm::LayoutClick(QToolButton *boton)
{
    const int h = height() - PanelSBAbrir->height();
    int alto = 0;
    if (boton == SBLayout1) {
        alto = static_cast<int>(h * 0.5);
    } else if (boton == SBLayout3) {
        // The data panel all but closes: what is typed in it is committed
        // first, as leaving its tab commits it, and the error pane that
        // commit may open keeps its room.
        ConfirmaEdiciones();
        if (HayErrores) return;
        alto = h - 80;
    }
    ::AltoPanelSol = ::AltoPanelSolGuardado = alto;
    PonAltoPanelSol(alto);
    PanelSol->update();
    RenumeraDatos();
}

void TMainForm::SplitHorMoved()
{
    ::AltoPanelSol = AltoPanelSol();
    if (!HayErrores) ::AltoPanelSolGuardado = ::AltoPanelSol;
    RenumeraDatos();
}

void TMainForm::SplitVertMoved()
{
    ::AnchoPanelInfo = AnchoPanelInfo();
}

void TMainForm::MSoloDatosClick()
{
    // A data set whose window could not be made (its working tables cannot
    // be used) is tried again: the user is told why it is not shown.
    if (!MarcoDatos && FabricaMarcoDatos && DatosCargados) {
        MuestraMarcoDatos(0);
        if (!MarcoDatos) return;
        AbreMarcoSoluc();
    }
    ::AnchoPanelInfo = width() - 500;
    PonAnchoPanelInfo(::AnchoPanelInfo);
    ::AltoPanelSol = ::AltoPanelSolGuardado = 0;
    PonAltoPanelSol(0);
}

void TMainForm::MReorganizarSistemaClick()
{
    Regenerado = 0;
    ConfirmaEdiciones();
    if (MarcoDatos) VDatos().LeeTablas();
    if (CompruebaDatosGen())
        Reorganiza();
    else if (!MarcoDatos)
        CuentaErrores();
    MuestraMarcoDatos(0);
}

void TMainForm::MFuenteClick()
{
    QFont elegida = *FuenteRejilla;
    for (;;) {
        if (!EligeFuente(elegida, this, QStringLiteral("FontDialog1"))) {
            elegida = *FuenteRejilla;
            break;
        }
        const QString rechazo = RechazoFuenteRejilla(elegida.family(), QString::number(elegida.pointSize()));
        if (rechazo.isEmpty()) break;
        plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    }
    CambiaFuenteRejilla(elegida);
}

void TMainForm::RechazaFuente(QComboBox *caja, const QString &rechazo)
{
    CuentaRechazo();
    plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    caja->setFocus();
    caja->lineEdit()->selectAll();
}

void TMainForm::TomaNombreFuente(Toma como)
{
    QLineEdit *caja = OvcFontComboBox->lineEdit();
    // A box left as it was shown takes nothing: it shows the font the grids
    // draw with, which may stand for a name this machine lacks.
    if (como != Toma::Lista && caja->text() == nombreMostrado_) return;
    const QString nombre = caja->text().trimmed();
    if (nombre == FuenteRejilla->family()) return;
    if (como == Toma::Deja && nombre == nombreRechazado_) {
        MuestraFuente();
        return;
    }
    // Letters the configuration files cannot hold, a name longer than
    // their record, none at all; then a name that is none of the list (as
    // the list spells it): another would be drawn with some other font
    // while the box named it.
    const int i = OvcFontComboBox->findText(nombre, Qt::MatchFixedString);
    QString rechazo = dialogo::RechazoCaja(caja->text(), kGuardableNombreFuente);
    if (rechazo.isEmpty() && i < 0) rechazo = MensajeF(txt::Otros::SFuenteDesconocida, {nombre});
    if (!rechazo.isEmpty()) {
        nombreRechazado_ = nombre;
        RechazaFuente(OvcFontComboBox, rechazo);
        return;
    }
    nombreRechazado_.clear();
    QFont fuente = *FuenteRejilla;
    fuente.setFamily(OvcFontComboBox->itemText(i));
    CambiaFuenteRejilla(fuente);
}

void TMainForm::TomaTamanoFuente(Toma como)
{
    QLineEdit *caja = OvcComboSizeFontBox->lineEdit();
    if (como != Toma::Lista && caja->text() == tamanoMostrado_) return;
    const QString texto = caja->text().trimmed();
    if (texto == QString::number(FuenteRejilla->pointSize())) return;
    if (como == Toma::Deja && texto == tamanoRechazado_) {
        MuestraFuente();
        return;
    }
    if (const QString rechazo = RechazoFuenteRejilla(FuenteRejilla->family(), texto); !rechazo.isEmpty()) {
        tamanoRechazado_ = texto;
        RechazaFuente(OvcComboSizeFontBox, rechazo);
        return;
    }
    tamanoRechazado_.clear();
    QFont fuente = *FuenteRejilla;
    fuente.setPointSize(texto.toInt());
    CambiaFuenteRejilla(fuente);
}

void TMainForm::CambiaFuenteRejilla(const QFont &fuente)
{
    *FuenteRejilla = fuente;
    // The data set's configuration keeps it: its save writes the font now
    // in force, and a font changed alone is asked about on leaving it.
    CambiaAjusteDatos(FuenteRejillaConf, FuenteDeQt(fuente, FuenteRejillaConf.Color));
    MuestraFuente();
    AplicaFuenteRejilla();
}

void TMainForm::MuestraFuente()
{
    const QSignalBlocker a(OvcFontComboBox), b(OvcComboSizeFontBox);
    OvcFontComboBox->setCurrentFont(*FuenteRejilla);
    OvcComboSizeFontBox->setCurrentText(QString::number(QFontInfo(*FuenteRejilla).pointSize()));
    nombreMostrado_ = OvcFontComboBox->lineEdit()->text();
    tamanoMostrado_ = OvcComboSizeFontBox->lineEdit()->text();
}

void TMainForm::AplicaFuenteRejilla()
{
    auto aplica = [](QWidget *ventana, std::initializer_list<const char *> nombres) {
        for (const char *n : nombres)
            if (auto *w = ventana->findChild<QWidget *>(QLatin1String(n))) w->setFont(*FuenteRejilla);
    };
    if (MarcoDatos && MarcoDatos->findChild<QWidget *>(QStringLiteral("DBGridNomAsg")))
        aplica(MarcoDatos,
               {"DBGridNomAsg", "DBGridAsigProf", "DBGridAsigGrup", "DBGridAsigAula", "DBGridAsig",
                "DBGridAsigDeProf", "DBGridConex", "DBGridAsigDepart", "DBGridProfesDepart", "MemoComent"});
    if (MarcoSoluc)
        aplica(MarcoSoluc,
               {"DBGridSinColocar", "DBGridColocadas", "DBGridFijas", "DBGridMarcadas", "DBGridReasig",
                "DBGridNoProhib", "DBGridNoPref", "DBGridNoAlter", "DBGridInfoProf", "DBGridProfDisp"});
}

void TMainForm::MAcercaDeClick()
{
    TFormAcercade d(this);
    TraduceForm(&d);
    d.exec();
}

void TMainForm::MParametrosGeneralesClick()
{
    // The windows stay while a change waits in the viewer.
    if (CambiosEnCurso > 0) return;
    // Accepted, the dialog makes the windows again from the model: what
    // they hold goes into it first, while the week is the one it was typed
    // for. A text refused there and still offered would go with them.
    if (!SigueSinNoGuardable()) return;
    ConfirmaEdiciones();
    if (MuestraParaGen(this) != plat::RespOk) return;
    // The windows were made for the old week and options: made again, over
    // tables written anew from memory.
    CierraDatos();
    AbreMarcoSoluc();
}

void TMainForm::MCopiaSeguridadClick()
{
    const QString nombre = NombreRespaldo;
    const double minutos = MinutosRespaldo;
    if (EditaRespaldo(this) != plat::RespOk || (NombreRespaldo == nombre && MinutosRespaldo == minutos))
        return;
    // The data set's configuration holds both settings too and is read again
    // with it: written now, the next session of the data set finds what was
    // accepted, and nothing else of what waits for the data set's save.
    QString error;
    if (!::SalvaConfig(2, ParteConfig::Respaldo(), &error))
        plat::Ui().Caja(MensajeF(txt::Otros::SRespaldoSinGuardar,
                                 {QDir::toNativeSeparators(ArchivoConfig(2)), error}),
                        TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

void TMainForm::MImportardatosClick()
{
    // The data set is dropped, read in and shown again in steps, with the
    // wizard and questions in between.
    const ActoEnCurso acto;
    const ResultadoImportacion r = ImportaDatos(*this);
    if (r == ResultadoImportacion::Cancelada) return;
    if (r == ResultadoImportacion::Recuperada && DatosCargados) {
        MuestraDatosRecuperados();
        return;
    }
    if (r != ResultadoImportacion::Importada) {
        for (QWidget *p : {PanelSBDatos, PanelSBGuardar, PanelSBSoluc})
            p->hide();
        PonMenu(MenuInicio);
        PonTitulo();
        return;
    }
    ::AnchoPanelInfo = width() - 500;
    PonAnchoPanelInfo(::AnchoPanelInfo);
    ::AltoPanelSol = ::AltoPanelSolGuardado = static_cast<int>((height() - PanelSBAbrir->height()) * 0.5);
    PonAltoPanelSol(::AltoPanelSol);
    if (MarcoDatos) MarcoDatos->setFocus();
    // A new solution, every session unplaced; the checks of the imported
    // data speak for themselves when they fail.
    SolucionDesdeCero = 0;
    BorraSolucion(0);
    if (Numerar() && Apila()) {
        SolucionDesdeCero = 1;
        AbreMarcoSoluc();
    }
}

void TMainForm::MAsistenteCombinarHorariosClick(bool desdeDatos)
{
    // The windows close, two timetables become one and the windows come back
    // in steps, with the wizard and questions in between.
    const ActoEnCurso acto;
    switch (CombinaHorarios(*this, desdeDatos)) {
    case ResultadoFusion::Cancelada:
        return;
    case ResultadoFusion::Cerrada:
    case ResultadoFusion::Fallida:
        // The data set the data menu closed comes back as it was.
        if (DatosCargados) {
            MuestraDatosRecuperados();
            return;
        }
        for (QWidget *p : {PanelSBDatos, PanelSBGuardar, PanelSBSoluc})
            p->hide();
        PonMenu(MenuInicio);
        PonTitulo();
        return;
    case ResultadoFusion::Fundida:
        AbreMarcoSoluc();
        // Kept although it does not pass the checks: their rows, now
        // numbered as the data-entry window shows them.
        if (HayErrores && !CompruebaDatosGen()) MuestraErroresComprobacion();
        PonTitulo();
        if (MarcoDatos) MarcoDatos->setFocus();
        MReorganizarAutomat->setChecked(ReorganizarAutomat != 0);
        return;
    }
}

void TMainForm::MExportarClick()
{
    ConfirmaEdiciones();
    ExportaDatos(this);
}

void TMainForm::CBSincroClick()
{
    CambiaAjusteDatos(SincroActivo, std::uint8_t(CBSincro->isChecked() ? 1 : 0));
    Sincroniza();
}
