/*
 * Builds the frame every wizard shares: a frameless, always-on-top modal window over a light blue
 * ground, with a body widget for step pages above a 50-pixel gradient bar that holds the title and
 * four buttons. The step buttons move `Paso` through MuevePaso and call the subclass's MuestraPaso
 * only when the step really changed. Escape and "Cerrar" both end in BCerrarClick, which closes
 * with Cancel. Each time it is shown, the window centres itself on its screen's available area.
 */
#include "interchange/asistente.h"

#include "ui/ayuda.h"
#include "ui/colores.h"
#include "ui/traduccion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The wizards' buttons: rounded, in their blue; %1 to %4 their corner
// radius, padding and least width.
const char kEstiloBotones[] =
    "QPushButton { border: 1px solid #1f3f7a; border-radius: %1px; padding: %2px %3px; min-width: %4px;"
    " color: #10254f; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #b9d3f2); }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 "
    "#d6e6fa); }"
    "QPushButton:pressed { background: #9dbde6; }"
    "QPushButton:disabled { color: #8a94a6; border-color: #9aa6bb; background: #e4ebf5; }"
    "QPushButton:focus { border: 2px solid #10254f; }";

// The bottom bar: a vertical gradient from pale to mid blue, with a dark line along its top edge
// to part it from the body.
class Barra : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0xe8, 0xf6, 0xff));
        g.setColorAt(1, QColor(0x7f, 0xae, 0xe3));
        p.fillRect(rect(), g);
        p.setPen(QColor(0x1f, 0x3f, 0x7a));
        p.drawLine(0, 0, width(), 0);
    }
};

} // namespace

QColor ColorFondoAsistente()
{
    return ColorWindows(16773546);
}

Asistente::Asistente(QWidget *owner, const QString &nombre, const TextoDef &caption, const Textos &textos,
                     QSize cliente, int contextoAyuda, int ultimoPaso)
    : FormaModal(owner), ultimoPaso_(ultimoPaso)
{
    setObjectName(nombre);
    setWindowTitle(Mensaje(caption));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    PonContextoAyuda(this, contextoAyuda);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, ColorFondoAsistente());
    setPalette(fondo);
    setAutoFillBackground(true);

    Cuerpo = new QWidget(this);
    Cuerpo->setObjectName(QStringLiteral("Cuerpo"));
    Draw3Dbajo = new Barra(this);
    Draw3Dbajo->setObjectName(QStringLiteral("Draw3Dbajo"));
    Draw3Dbajo->setFixedHeight(50);
    LTitulo = Nombra(new QLabel(Draw3Dbajo), textos.titulo);
    QFont titulo(QStringLiteral("Arial"));
    titulo.setBold(true);
    titulo.setPointSize(11);
    LTitulo->setFont(titulo);
    LTitulo->setStyleSheet(QStringLiteral("color: #000080;"));
    LTitulo->setAlignment(Qt::AlignCenter);
    BAnterior = Nombra(new QPushButton(Draw3Dbajo), textos.anterior);
    BSiguiente = Nombra(new QPushButton(Draw3Dbajo), textos.siguiente);
    BAyuda = Nombra(new QPushButton(Draw3Dbajo), textos.ayuda);
    BCerrar = Nombra(new QPushButton(Draw3Dbajo), textos.cerrar);
    ConectaBotonAyuda(BAyuda);
    // The sheet reaches every button inside the bar: radius 11, padding 4 by 16 and least width 70
    // pixels, larger than the data-entry guide's 10, 3, 12 and 64.
    Draw3Dbajo->setStyleSheet(EstiloBotonesAsistente(11, 4, 16, 70));
    // With auto-default off on all four, only Siguiente takes Enter, whichever button has the
    // focus.
    for (QPushButton *b : {BAnterior, BSiguiente, BAyuda, BCerrar})
        b->setAutoDefault(false);
    BSiguiente->setDefault(true);

    auto *barra = new QHBoxLayout(Draw3Dbajo);
    barra->setContentsMargins(12, 6, 12, 6);
    barra->setSpacing(8);
    barra->addWidget(LTitulo, 1);
    barra->addWidget(BAnterior);
    barra->addWidget(BSiguiente);
    barra->addWidget(BAyuda);
    barra->addWidget(BCerrar);

    auto *todo = new QVBoxLayout(this);
    // The one-pixel margin leaves room for the border line that paintEvent draws.
    todo->setContentsMargins(1, 1, 1, 1);
    todo->setSpacing(0);
    todo->addWidget(Cuerpo, 1);
    todo->addWidget(Draw3Dbajo);

    connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
    connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
    connect(BCerrar, &QPushButton::clicked, this, [this] { BCerrarClick(); });
    resize(cliente);
}

QWidget *Asistente::NuevoPaso(const char *nombre)
{
    // The page is a child of `Cuerpo`, which owns and deletes it; placing and showing it is left
    // to the wizard.
    auto *w = new QWidget(Cuerpo);
    w->setObjectName(QLatin1String(nombre));
    return w;
}

QString EstiloBotonesAsistente(int radio, int rellenoAlto, int rellenoAncho, int anchoMinimo)
{
    // The arguments fill %1 to %4 in order, so (11, 4, 16, 70) gives "border-radius: 11px;
    // padding: 4px 16px; min-width: 70px".
    return QString::fromLatin1(kEstiloBotones).arg(radio).arg(rellenoAlto).arg(rellenoAncho).arg(anchoMinimo);
}

QLabel *Destacado(QLabel *l)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSize(11);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #800000;"));
    return l;
}

void Asistente::BAnteriorClick()
{
    if (MuevePaso(Paso, -1, ultimoPaso_)) MuestraPaso();
}

void Asistente::BSiguienteClick()
{
    if (MuevePaso(Paso, +1, ultimoPaso_)) MuestraPaso();
}

bool MuevePaso(int &paso, int cambio, int ultimo)
{
    // Back is refused at step 1 or below and forward at `ultimo` or above, leaving `paso`
    // unchanged: with `ultimo` 3, step 3 plus one returns false, and step 3 minus one becomes 2
    // and returns true.
    if (cambio < 0 ? paso <= 1 : paso >= ultimo) return false;
    paso += cambio;
    return true;
}

void Asistente::BCerrarClick()
{
    // Closes the modal loop with plat::RespCancelar as its result.
    done(plat::RespCancelar);
}

void Asistente::reject()
{
    // Escape goes through BCerrarClick, so a wizard's own override of it also runs on Escape.
    BCerrarClick();
}

void Asistente::paintEvent(QPaintEvent *e)
{
    FormaModal::paintEvent(e);
    // Without a border of its own, a thin line keeps the window apart.
    QPainter p(this);
    p.setPen(QColor(0x1f, 0x3f, 0x7a));
    // Shrinking by one pixel keeps the right and bottom edges inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Asistente::showEvent(QShowEvent *e)
{
    FormaModal::showEvent(e);
    // The window's centre is put on the centre of the available area. For a 600x400 window on a
    // 1920x1040 area at the origin, (959,519) minus (299,199) puts the top-left at (660,320).
    // Without a screen, the window stays where it is.
    if (const QScreen *pantalla = screen()) move(pantalla->availableGeometry().center() - rect().center());
}
