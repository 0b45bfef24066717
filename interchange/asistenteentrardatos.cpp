#include "interchange/asistenteentrardatos.h"

#include "core/modelo.h"
#include "core/modulo.h"
#include "dataentry/datos.h"
#include "interchange/asistente.h"
#include "interchange/asistenteentrardatos_textos.h"
#include "ui/ayuda.h"
#include "ui/foco.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFormAsistenteEntrarDatos *FormAsistenteEntrarDatos = nullptr;

namespace {

namespace t = txt::AsistenteEntrarDatos;

struct PasoGuia
{
    const TextoDef &texto;
    Pagina *TMarcoDatos::*tab;
    int contextoAyuda;
};

const PasoGuia kPasosGuia[TFormAsistenteEntrarDatos::kPasos] = {
    {t::LTextoNomAsg, &TMarcoDatos::TabNomAsg, 1032},  {t::LTextoProfes, &TMarcoDatos::TabProfes, 1033},
    {t::LTextoGrupos, &TMarcoDatos::TabGrupos, 1034},  {t::LTextoAulas, &TMarcoDatos::TabAulas, 1035},
    {t::LTextoDepart, &TMarcoDatos::TabDepart, 1036},  {t::LTextoAsig, &TMarcoDatos::TabAsig, 1038},
    {t::LTextoConex, &TMarcoDatos::TabConex, 1040},    {t::LTextoProfes2, &TMarcoDatos::TabProfes, 1033},
    {t::LTextoGrupos2, &TMarcoDatos::TabGrupos, 1034}, {t::LTextoAulas2, &TMarcoDatos::TabAulas, 1035},
};

// The eleven tabs of the data-entry window the guide hides and shows.
Pagina *TMarcoDatos::*const kTabs[] = {&TMarcoDatos::TabNomAsg,   &TMarcoDatos::TabProfes, &TMarcoDatos::TabGrupos,
                                       &TMarcoDatos::TabAulas,    &TMarcoDatos::TabDepart, &TMarcoDatos::TabPGA,
                                       &TMarcoDatos::TabAsig,     &TMarcoDatos::TabAsigProf,
                                       &TMarcoDatos::TabConex,    &TMarcoDatos::TabResPref,
                                       &TMarcoDatos::TabComent};

// The data module's bulk flag for a scope: the table events of the
// data-entry window do nothing while its pages change.
class Masiva
{
public:
    Masiva() : antes_(DataMod ? DataMod->CargaMasiva : 0)
    {
        if (DataMod) DataMod->CargaMasiva = 1;
    }
    ~Masiva()
    {
        if (DataMod) DataMod->CargaMasiva = antes_;
    }
    Masiva(const Masiva &) = delete;
    Masiva &operator=(const Masiva &) = delete;

private:
    int antes_;
};

QRect Pantalla(const QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

TFormAsistenteEntrarDatos::TFormAsistenteEntrarDatos(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormAsistenteEntrarDatos"));
    setWindowTitle(Mensaje(t::FormAsistenteEntrarDatos));
    PonContextoAyuda(this, 1003);
    // The keyboard stays in the data-entry window, where the user types.
    setAttribute(Qt::WA_ShowWithoutActivating);

    // The backdrop fills the strip; the title and the advice drag it.
    Draw3D1 = new QWidget(this);
    Draw3D1->setObjectName(QStringLiteral("Draw3D1"));
    LTitulo = Nombra(new QLabel(Draw3D1), t::LTitulo);
    QFont titulo(QStringLiteral("Arial"));
    titulo.setBold(true);
    titulo.setPointSize(10);
    LTitulo->setFont(titulo);
    LTitulo->setStyleSheet(QStringLiteral("color: #000080;"));
    LTexto = new QLabel(Draw3D1);
    LTexto->setObjectName(QStringLiteral("LTexto"));
    // The advice is the step's, not a caption of the window.
    NoTraducir(LTexto);
    LTexto->setWordWrap(true);
    LTexto->setStyleSheet(QStringLiteral("color: #800000;"));
    LTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BAnterior = Nombra(new QPushButton(Draw3D1), t::BAnterior);
    BSiguiente = Nombra(new QPushButton(Draw3D1), t::BSiguiente);
    BCerrar = Nombra(new QPushButton(Draw3D1), t::BCerrar);
    BAyuda = Nombra(new QPushButton(Draw3D1), t::BAyuda);
    // The button keeps the guide's own context; the strip takes the step's.
    PonContextoAyuda(BAyuda, 10003);
    ConectaBotonAyuda(BAyuda);
    // The strip's buttons are smaller than a wizard's.
    Draw3D1->setStyleSheet(EstiloBotonesAsistente(10, 3, 12, 64));
    for (QPushButton *b : {BAnterior, BSiguiente, BCerrar, BAyuda}) {
        b->setAutoDefault(false);
        b->setCursor(Qt::ArrowCursor);
    }
    for (QWidget *w : {static_cast<QWidget *>(Draw3D1), static_cast<QWidget *>(LTitulo),
                       static_cast<QWidget *>(LTexto)}) {
        w->installEventFilter(this);
        w->setCursor(Qt::SizeAllCursor);
    }

    auto *arriba = new QHBoxLayout;
    arriba->setSpacing(6);
    arriba->addWidget(LTitulo, 1);
    arriba->addWidget(BAnterior);
    arriba->addWidget(BSiguiente);
    arriba->addWidget(BCerrar);
    arriba->addWidget(BAyuda);
    auto *v = new QVBoxLayout(Draw3D1);
    v->setContentsMargins(10, 6, 10, 6);
    v->setSpacing(4);
    v->addLayout(arriba);
    v->addWidget(LTexto, 1);
    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(1, 1, 1, 1);
    todo->addWidget(Draw3D1);

    connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
    connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
    connect(BCerrar, &QPushButton::clicked, this, [this] { BCerrarClick(); });

    // Two lines of advice fit beside the title and buttons.
    setFixedSize(660, 86);
    const QRect pantalla = Pantalla(this);
    move(pantalla.right() + 1 - width() - 10, pantalla.bottom() + 1 - 150 - height());

    // The step shows in guide mode; the tab in front when the guide opens
    // is committed as the user's own change of tab would.
    Paso = 1;
    MuestraPaso();
}

TFormAsistenteEntrarDatos::~TFormAsistenteEntrarDatos()
{
    if (FormAsistenteEntrarDatos == this) FormAsistenteEntrarDatos = nullptr;
}

Pagina *TFormAsistenteEntrarDatos::PaginaDePaso(int paso)
{
    if (!MarcoDatos || paso < 1 || paso > kPasos) return nullptr;
    return MarcoDatos->*kPasosGuia[paso - 1].tab;
}

int TFormAsistenteEntrarDatos::ContextoDePaso(int paso)
{
    return paso >= 1 && paso <= kPasos ? kPasosGuia[paso - 1].contextoAyuda : 1003;
}

void TFormAsistenteEntrarDatos::OcultaTabs()
{
    if (!MarcoDatos) return;
    {
        Masiva masiva;
        // The page in front goes last: hidden before the others, each of
        // them in turn would be shown in its place.
        Pagina *activa = MarcoDatos->PageControl->PaginaActiva();
        for (Pagina *TMarcoDatos::*tab : kTabs)
            if (Pagina *p = MarcoDatos->*tab; p && p != activa) p->PonTabVisible(false);
        if (activa) activa->PonTabVisible(false);
    }
    modoGuia_ = true;
    MarcoDatos->EnGuia = true;
    if (Principal *p = PrincipalInstalada()) p->ModoGuia(true);
}

void TFormAsistenteEntrarDatos::MuestraTabs()
{
    if (MarcoDatos) {
        Masiva masiva;
        MarcoDatos->EnGuia = false;
        for (Pagina *TMarcoDatos::*tab : kTabs)
            if (Pagina *p = MarcoDatos->*tab) p->PonTabVisible(true);
        // The cross table and the pools show as the data set's options say,
        // as the window shows them itself.
        if (MarcoDatos->TabPGA) MarcoDatos->TabPGA->PonTabVisible(PrGrAs != 0);
        if (MarcoDatos->TabAsigProf) MarcoDatos->TabAsigProf->PonTabVisible(ProfIndet != 0);
    }
    // The main window comes back also when its data-entry window went while
    // the guide was open: it must not be left without its menu.
    if (modoGuia_ || MarcoDatos)
        if (Principal *p = PrincipalInstalada()) p->ModoGuia(false);
    modoGuia_ = false;
}

void TFormAsistenteEntrarDatos::MuestraPaso()
{
    Pagina *nueva = PaginaDePaso(Paso);
    ControlPaginas *control = MarcoDatos ? MarcoDatos->PageControl : nullptr;
    Pagina *vieja = control ? control->PaginaActiva() : nullptr;
    // Going to another tab commits the tab left, as the user's own change
    // of tab does: its rows posted, renumbered and checked.
    const bool cambia = control && nueva && vieja && vieja != nueva;
    if (cambia && control->OnChanging) control->OnChanging(nueva);
    OcultaTabs();
    LTexto->setText(Mensaje(kPasosGuia[Paso - 1].texto));
    if (control && nueva) {
        nueva->PonTabVisible(true);
        control->PonPaginaActiva(nueva);
        if (cambia && control->OnChange) control->OnChange();
    }
    PonContextoAyuda(this, ContextoDePaso(Paso));
    BAnterior->setEnabled(Paso > 1);
    BSiguiente->setEnabled(Paso < kPasos);
    if (isVisible()) TecladoAlPaso();
}

void TFormAsistenteEntrarDatos::TecladoAlPaso()
{
    Pagina *pagina = PaginaDePaso(Paso);
    if (!pagina || MarcoDatos->PageControl->PaginaActiva() != pagina) return;
    if (QWidget *caja = MarcoDatos->CajaDePagina(pagina)) MuestraParaTeclear(MarcoDatos->window(), caja);
}

void TFormAsistenteEntrarDatos::BAnteriorClick()
{
    if (MuevePaso(Paso, -1, kPasos)) MuestraPaso();
}

void TFormAsistenteEntrarDatos::BSiguienteClick()
{
    if (MuevePaso(Paso, +1, kPasos)) MuestraPaso();
}

void TFormAsistenteEntrarDatos::BCerrarClick()
{
    if (Principal *p = PrincipalInstalada()) p->PonTitulo();
    MuestraTabs();
    hide();
}

bool TFormAsistenteEntrarDatos::eventFilter(QObject *o, QEvent *e)
{
    if (o == Draw3D1 || o == LTitulo || o == LTexto) {
        // Only the mouse events below are mouse events: the cast waits for them.
        const auto m = [e] { return static_cast<QMouseEvent *>(e); };
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (m()->button() == Qt::LeftButton) {
                pulsado_ = m()->globalPosition().toPoint() - pos();
                arrastrando_ = true;
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (arrastrando_) {
                move(m()->globalPosition().toPoint() - pulsado_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (arrastrando_ && m()->button() == Qt::LeftButton) {
                arrastrando_ = false;
                Arrastra(m()->globalPosition().toPoint());
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFormAsistenteEntrarDatos::Arrastra(const QPoint &global)
{
    // Moved by the pointer's way, then kept whole on the screen.
    const QRect pantalla = Pantalla(this);
    QPoint p = global - pulsado_;
    if (p.y() < pantalla.top()) p.setY(pantalla.top());
    if (p.x() < pantalla.left()) p.setX(pantalla.left());
    if (p.x() + width() > pantalla.right() + 1) p.setX(pantalla.right() + 1 - width());
    if (p.y() + height() > pantalla.bottom() + 1) p.setY(pantalla.bottom() + 1 - height());
    move(p);
}

void TFormAsistenteEntrarDatos::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xe8, 0xf6, 0xff));
    g.setColorAt(1, ColorFondoAsistente());
    p.fillRect(rect(), g);
    p.setPen(QColor(0x1f, 0x3f, 0x7a));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MuestraAsistenteEntrarDatos(QWidget *owner)
{
    // A guide of an earlier use, hidden since, goes; the new one takes its place.
    delete FormAsistenteEntrarDatos;
    auto *guia = new TFormAsistenteEntrarDatos(owner);
    FormAsistenteEntrarDatos = guia;
    TraduceForm(guia);
    guia->show();
    guia->TecladoAlPaso();
}
