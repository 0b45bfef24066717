/*
 * Colour samples, colour lists and the modal picker for a row's background colour, font colour and
 * background brush style. EligeColorFila reads the three values from the table's current row into
 * the picker's public fields and runs the picker. FormActivate copies those fields into the
 * samples, lists and style box each time the picker is shown by the program. The list and combo
 * handlers write the user's choice back into the same fields and repaint the samples. On OK,
 * EligeColorFila writes the fields back into the row and posts it; the eligiendo_ flag stops the
 * lists from taking their own programmatic selection as a user's choice.
 */
#include "dialogs/color.h"

#include "core/limites.h"
#include "core/principal.h"
#include "dialogs/color_textos.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/colores.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// The constructor sets this and the destructor clears it, but only while it still points at that
// picker, so an older picker's destruction cannot null a newer one.
TFormColor *FormColor = nullptr;

// ---------------------------------------------------------------- samples

FormaColor::FormaColor(QWidget *padre) : QWidget(padre) {}

// PonColor and PonEstilo both come through here and keep the other value, so the colour and style
// always change together with one repaint.
void FormaColor::PonBrocha(std::int32_t color, int estilo)
{
    Color = color;
    Estilo = estilo;
    update();
}

void FormaColor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::black);
    // Hatching is printed on white paper: the sample shows it so, whatever
    // stands under it (the subject panel lays it over the solid sample).
    if (Estilo >= 2 && Estilo <= 7) p.fillRect(rect(), Qt::white);
    p.setBrush(BrochaWindows(Color, Estilo));
    // The rectangle is shrunk by one pixel on the right and bottom so that the black frame's far
    // edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool EtiquetaMuestra::Contorneada() const
{
    // Outlining applies only when the label sits directly on a FormaColor whose style is not 0
    // (solid); on a solid shape, or on any other parent, the plain QLabel painting is used.
    const auto *forma = qobject_cast<const FormaColor *>(parentWidget());
    if (!forma || forma->Estilo == 0) return false;
    // Light enough to be lost on white (white, cream, yellow, light cyan...).
    const QColor c = palette().color(QPalette::WindowText).toRgb();
    // Relative luminance from the three channels: pure yellow gives 0.2126 + 0.7152 = 0.9278 and
    // is outlined, pure red gives 0.2126 and is not.
    const double luz = 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
    return luz > 0.7;
}

void EtiquetaMuestra::paintEvent(QPaintEvent *e)
{
    if (!Contorneada()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(font());
    const QRectF r = contentsRect();
    // The text is centred by hand because QLabel's alignment is bypassed: with a 100 px wide
    // content rectangle and a 40 px text advance, x is left + 30, and the baseline sits ascent
    // below the vertically centred line box.
    const QPointF origen(r.left() + (r.width() - fm.horizontalAdvance(text())) / 2,
                         r.top() + (r.height() - fm.height()) / 2 + fm.ascent());
    QPainterPath trazo;
    trazo.addText(origen, font(), text());
    // The stroke is drawn before the fill, so the fill covers the inner half of the 2 px grey pen
    // and only a thin rim shows outside the letters.
    p.strokePath(trazo, QPen(QColor(96, 96, 96), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(trazo, palette().color(QPalette::WindowText));
}

void PonColorTexto(QLabel *l, std::int32_t color)
{
    QPalette pal = l->palette();
    const QColor c = ColorWindows(color);
    // A value that ColorWindows cannot turn into a valid colour shows as black rather than as an
    // invalid palette entry.
    pal.setColor(QPalette::WindowText, c.isValid() ? c : QColor(Qt::black));
    l->setPalette(pal);
}

std::int32_t ColorTexto(const QLabel *l)
{
    // Reads back the value that PonColorTexto set, from the same WindowText palette role.
    return ValorColorWindows(l->palette().color(QPalette::WindowText));
}

// ---------------------------------------------------------------- the colour lists

namespace {

struct ColorNombrado
{
    const TextoDef *nombre;
    std::int32_t valor;
};

// The named colours, as the program's colour values.
const ColorNombrado kNombrados[] = {
    {&txt::Otros::SColorNegro, 0x000000},        {&txt::Otros::SColorGranate, 0x000080},
    {&txt::Otros::SColorVerde, 0x008000},        {&txt::Otros::SColorOliva, 0x008080},
    {&txt::Otros::SColorAzulMarino, 0x800000},   {&txt::Otros::SColorPurpura, 0x800080},
    {&txt::Otros::SColorVerdeAzulado, 0x808000}, {&txt::Otros::SColorGris, 0x808080},
    {&txt::Otros::SColorPlata, 0xC0C0C0},        {&txt::Otros::SColorRojo, 0x0000FF},
    {&txt::Otros::SColorLima, 0x00FF00},         {&txt::Otros::SColorAmarillo, 0x00FFFF},
    {&txt::Otros::SColorAzul, 0xFF0000},         {&txt::Otros::SColorFucsia, 0xFF00FF},
    {&txt::Otros::SColorAguamarina, 0xFFFF00},   {&txt::Otros::SColorBlanco, 0xFFFFFF},
};

// The program's own colours "0" to "25", as red, green and blue.
const char *const kPropios[] = {"ffffff", "000000", "ff2020", "ff4040", "ff6060", "ff8080", "00ff00",
                                "00df00", "00bf00", "009f00", "2020ff", "4040ff", "6060ff", "8080ff",
                                "ffff00", "ffff40", "ffff80", "ffffc0", "00ffff", "40ffff", "80ffff",
                                "c0ffff", "ff00ff", "ff40ff", "ff80ff", "ffc0ff"};

// The value a colour is kept as: pure white would read as "no colour"
// (above 16777214), so white is kept one step short of it.
std::int32_t Guardable(const QColor &c)
{
    // Only the top value is changed: 16777215 becomes 16777214, and any lower value passes through
    // unchanged.
    return std::min<std::int32_t>(ValorColorWindows(c), 16777214);
}

QIcon Muestra(std::int32_t valor)
{
    // A 12 by 12 swatch, matching the list's icon size, with a grey one-pixel border so that light
    // colours stay visible on a white list.
    QPixmap p(12, 12);
    p.fill(ColorWindows(valor));
    QPainter pt(&p);
    pt.setPen(Qt::gray);
    pt.drawRect(0, 0, 11, 11);
    return QIcon(p);
}

} // namespace

ListaColores::ListaColores(QWidget *padre) : QListWidget(padre)
{
    setIconSize(QSize(12, 12));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    auto anade = [this](const QString &nombre, std::int32_t valor) {
        auto *it = new QListWidgetItem(Muestra(valor), nombre, this);
        // The colour value travels with the item in Qt::UserRole; ColorDe and Seleccionado read it
        // back from there, never from the item's text.
        it->setData(Qt::UserRole, int(valor));
        // Each row is 16 px high, which the picker's minimum list height of 16 * 14 relies on.
        it->setSizeHint(QSize(0, 16));
    };
    for (const ColorNombrado &c : kNombrados)
        anade(Mensaje(*c.nombre), std::min<std::int32_t>(c.valor, 16777214));
    for (int i = 0; i < 26; ++i)
        anade(QString::number(i), Guardable(QColor(QLatin1Char('#') + QLatin1String(kPropios[i]))));
}

int ListaColores::FilaDe(std::int32_t color) const
{
    // A linear scan in which the first row holding the value wins when two rows share it.
    for (int i = 0; i < count(); ++i)
        if (ColorDe(i) == color) return i;
    return -1;
}

std::int32_t ListaColores::ColorDe(int fila) const
{
    const QListWidgetItem *it = item(fila);
    // QListWidget::item gives null for a row out of range, which is reported as -1, the same value
    // Seleccionado uses for "none".
    return it ? it->data(Qt::UserRole).toInt() : -1;
}

void ListaColores::Selecciona(std::int32_t color)
{
    const int fila = FilaDe(color);
    // Clearing the selection emits itemSelectionChanged, so callers set eligiendo_ around this
    // call to keep the handlers from treating it as a choice.
    clearSelection();
    if (fila < 0) {
        // With no current row, Seleccionado returns -1 and the colour-list handlers leave the held
        // colour alone.
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(fila);
    scrollToItem(item(fila));
}

std::int32_t ListaColores::Seleccionado() const
{
    const QList<QListWidgetItem *> s = selectedItems();
    // In single-selection mode at most one item can be selected, so the first item is the only
    // one.
    return s.isEmpty() ? -1 : s.first()->data(Qt::UserRole).toInt();
}

// ---------------------------------------------------------------- the picker

TFormColor::TFormColor(QWidget *owner) : FormaModal(owner)
{
    namespace t = txt::Color;
    setObjectName(QStringLiteral("FormColor"));
    setWindowTitle(Mensaje(t::FormColor));
    // Only a title bar and a close button; the close button has the same effect as Cancel only if
    // FormaModal maps it that way, so no result is assumed here.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *todo = new QGridLayout(this);
    LFondo = Nombra(new QLabel(this), t::LFondo);
    LLetra = Nombra(new QLabel(this), t::LLetra);
    fcColorListFondo = new ListaColores(this);
    fcColorListFondo->setObjectName(QStringLiteral("fcColorListFondo"));
    fcColorListLetra = new ListaColores(this);
    fcColorListLetra->setObjectName(QStringLiteral("fcColorListLetra"));
    for (ListaColores *l : {fcColorListFondo, fcColorListLetra}) {
        // The minimum height gives room for 14 of the 16 px rows before scrolling.
        l->setMinimumSize(170, 16 * 14);
    }
    LFondo->setBuddy(fcColorListFondo);
    LLetra->setBuddy(fcColorListLetra);
    todo->addWidget(LFondo, 0, 0);
    todo->addWidget(LLetra, 0, 1);
    todo->addWidget(fcColorListFondo, 1, 0);
    todo->addWidget(fcColorListLetra, 1, 1);

    auto *derecha = new QVBoxLayout;
    todo->addLayout(derecha, 0, 2, 2, 1);
    LEstilo = Nombra(new QLabel(this), t::LEstilo);
    ComboBoxEstilo = new QComboBox(this);
    ComboBoxEstilo->setObjectName(QStringLiteral("ComboBoxEstilo"));
    LEstilo->setBuddy(ComboBoxEstilo);
    derecha->addWidget(LEstilo);
    derecha->addWidget(ComboBoxEstilo);
    derecha->addSpacing(8);
    Label4 = Nombra(new QLabel(this), t::Label4);
    derecha->addWidget(Label4);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The panel is white so that the gaps in ShapeMuestra's hatching show as paper rather than as
    // the window colour.
    Panel1->setAutoFillBackground(true);
    QPalette blanco = Panel1->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(blanco);
    Panel1->setFixedSize(200, 70);
    auto *muestras = new QHBoxLayout(Panel1);
    muestras->setContentsMargins(8, 8, 8, 8);
    ShapeMuestra = new FormaColor(Panel1);
    ShapeMuestra->setObjectName(QStringLiteral("ShapeMuestra"));
    ShapeMuestraSolido = new FormaColor(Panel1);
    ShapeMuestraSolido->setObjectName(QStringLiteral("ShapeMuestraSolido"));
    muestras->addWidget(ShapeMuestra);
    muestras->addWidget(ShapeMuestraSolido);
    LabelMuestra = Nombra(new EtiquetaMuestra(ShapeMuestra), t::LabelMuestra);
    LabelMuestraSolido = Nombra(new QLabel(ShapeMuestraSolido), t::LabelMuestraSolido);
    for (QLabel *l : {LabelMuestra, LabelMuestraSolido}) {
        // Each label gets a centring layout on its own shape, which becomes the label's parent.
        auto *c = new QVBoxLayout(l->parentWidget());
        c->addWidget(l, 0, Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    derecha->addWidget(Panel1);
    derecha->addSpacing(8);
    BOtrosColores = Nombra(new QPushButton(this), t::BOtrosColores);
    derecha->addWidget(BOtrosColores);
    derecha->addStretch();
    auto *botones = new QHBoxLayout;
    BOK = Nombra(new QPushButton(this), t::BOK);
    BCancelar = Nombra(new QPushButton(this), t::BCancelar);
    BOK->setDefault(true);
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    derecha->addLayout(botones);

    // The code passed to done is what exec returns; EligeColorFila writes the row only when it
    // equals plat::RespOk.
    connect(BOK, &QPushButton::clicked, this, [this] { done(plat::RespOk); });
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    // The colour highlighted in a list, however the user got there (a
    // click, the arrow keys, a double click), is the one shown and the one
    // OK applies.
    connect(fcColorListFondo, &QListWidget::itemSelectionChanged, this, [this] {
        if (!eligiendo_) fcColorListFondoDblClick();
    });
    connect(fcColorListLetra, &QListWidget::itemSelectionChanged, this, [this] {
        if (!eligiendo_) fcColorListLetraDblClick();
    });
    // A double click on an already selected item emits no selection change, so the same handler is
    // also called here to apply that colour.
    connect(fcColorListFondo, &QListWidget::itemDoubleClicked, this, [this] { fcColorListFondoDblClick(); });
    connect(fcColorListLetra, &QListWidget::itemDoubleClicked, this, [this] { fcColorListLetraDblClick(); });
    // QComboBox::activated fires only on a user's pick, so setCurrentIndex in FormActivate does
    // not reach ComboBoxEstiloChange.
    connect(ComboBoxEstilo, &QComboBox::activated, this, [this] { ComboBoxEstiloChange(); });
    connect(BOtrosColores, &QPushButton::clicked, this, [this] { BOtrosColoresClick(); });
    FormColor = this;
}

TFormColor::~TFormColor()
{
    if (FormColor == this) FormColor = nullptr;
}

void TFormColor::showEvent(QShowEvent *e)
{
    FormaModal::showEvent(e);
    // A non-spontaneous show comes from the program's own show or exec call rather than the window
    // system, so the fields the caller set before exec are loaded every time the picker opens.
    if (!e->spontaneous()) FormActivate();
}

void TFormColor::FormActivate()
{
    ShapeMuestra->PonBrocha(ColorFondo, EstiloFondo);
    // The solid sample always uses style 0, so the plain colour can be seen next to the hatched
    // one.
    ShapeMuestraSolido->PonBrocha(ColorFondo, 0);
    PonColorTexto(LabelMuestra, ColorFuente);
    PonColorTexto(LabelMuestraSolido, ColorFuente);
    // Selecting the held colours in the lists must not run the selection handlers as though the
    // user had chosen them.
    eligiendo_ = true;
    fcColorListFondo->Selecciona(ColorFondo);
    fcColorListLetra->Selecciona(ColorFuente);
    eligiendo_ = false;
    namespace o = txt::Otros;
    // The box is cleared before refilling, so repeated shows do not duplicate the items; the order
    // makes each item's index equal to its style number.
    ComboBoxEstilo->clear();
    for (const TextoDef *s : {&o::SSolido, &o::SLimpio, &o::SHorizontal, &o::SVertical, &o::SDiagonal,
                              &o::SDiagonalInv, &o::SCruz, &o::SCruzDiagonal})
        ComboBoxEstilo->addItem(Mensaje(*s));
    // A style outside 0 to 7 leaves no item shown, and EstiloFondo keeps its value until the user
    // picks a style.
    ComboBoxEstilo->setCurrentIndex(EstiloFondo >= 0 && EstiloFondo < 8 ? EstiloFondo : -1);
}

void TFormColor::fcColorListFondoDblClick()
{
    const std::int32_t c = fcColorListFondo->Seleccionado();
    // A value of -1 means nothing is selected, as after clearSelection, and the held colour is
    // kept.
    if (c < 0) return;
    ColorFondo = c;
    ShapeMuestra->PonColor(c);
    ShapeMuestraSolido->PonColor(c);
}

void TFormColor::fcColorListLetraDblClick()
{
    const std::int32_t c = fcColorListLetra->Seleccionado();
    if (c < 0) return;
    ColorFuente = c;
    PonColorTexto(LabelMuestra, c);
    PonColorTexto(LabelMuestraSolido, c);
}

void TFormColor::ComboBoxEstiloChange()
{
    const int i = ComboBoxEstilo->currentIndex();
    if (i < 0) return;
    // The combo index is itself the style number, because of the order in which FormActivate fills
    // the box.
    EstiloFondo = i;
    ShapeMuestra->PonEstilo(i);
    ShapeMuestraSolido->PonEstilo(0);
}

void TFormColor::BOtrosColoresClick()
{
    QColorDialog ColorDialog(this);
    ColorDialog.setObjectName(QStringLiteral("ColorDialog"));
    // Qt's own dialog is forced instead of the platform's native one.
    ColorDialog.setOption(QColorDialog::DontUseNativeDialog);
    const QColor inicial = ColorWindows(ColorFondo);
    ColorDialog.setCurrentColor(inicial.isValid() ? inicial : QColor(Qt::black));
    // On Cancel nothing changes, neither the fields nor the samples.
    if (ColorDialog.exec() != QDialog::Accepted) return;
    // White from the dialog is stored as 16777214, like every other stored colour.
    ColorFondo = Guardable(ColorDialog.selectedColor());
    ShapeMuestra->PonColor(ColorFondo);
    ShapeMuestraSolido->PonColor(ColorFondo);
    eligiendo_ = true;
    // This highlights the row that holds the new value, or clears the list's selection when no row
    // holds it, which is why eligiendo_ is raised around the call.
    fcColorListFondo->Selecciona(ColorFondo);
    eligiendo_ = false;
}

// ---------------------------------------------------------------- the callers' protocol

namespace {

// A colour field's text as an integer; false (reported) when it holds no
// whole number. An empty text leaves the value.
bool LeeColor(plat::Tabla &t, const char *campo, std::int32_t &valor)
{
    plat::Campo *f = t.FindField(QLatin1String(campo));
    // A table without this field is not an error, and the value keeps the picker's default.
    if (!f) return true;
    const QString texto = f->AsString().trimmed();
    if (texto.isEmpty()) return true;
    bool ok = false;
    // The text is trimmed first, so " 255 " reads as 255, while "12a" fails, is reported and stops
    // the picker from opening.
    const int v = texto.toInt(&ok);
    if (!ok) {
        plat::Ui().Caja(MensajeF(txt::Otros::SNoEsEntero, {texto}), TituloAtencion, plat::Icono::Error,
                        plat::Botones::Ok);
        return false;
    }
    valor = v;
    return true;
}

} // namespace

bool EligeColorFila(QWidget *dueno, plat::Tabla &tabla, const TextoDef &titulo, ColoresFila &elegidos)
{
    // With no row to read or write, no picker is shown and the function returns false.
    if (!tabla.Active() || tabla.IsEmpty()) return false;
    TFormColor picker(dueno);
    TraduceForm(&picker);
    picker.setWindowTitle(Mensaje(titulo));
    // Missing or empty colour fields keep the picker's defaults of 0.
    std::int32_t fondo = picker.ColorFondo, fuente = picker.ColorFuente;
    if (!LeeColor(tabla, "COLORFONDO", fondo) || !LeeColor(tabla, "COLORFUENT", fuente)) return false;
    picker.ColorFondo = fondo;
    picker.ColorFuente = fuente;
    // A brush style no window has is the plain one, as a data file's is: it
    // goes back into the row and the record on OK.
    if (plat::Campo *e = tabla.FindField(QStringLiteral("ESTILOFOND"))) {
        const int estilo = e->AsInteger();
        // A style outside 0 to kMaxEstiloFondo is shown as 0, and on OK that 0 is what gets
        // written back.
        picker.EstiloFondo = estilo >= 0 && estilo <= limites::kMaxEstiloFondo ? estilo : 0;
    }
    // On Cancel the function returns before Edit, so the row is left untouched.
    if (picker.exec() != plat::RespOk) return false;
    elegidos.Fondo = picker.ColorFondo;
    elegidos.Estilo = picker.EstiloFondo;
    elegidos.Fuente = picker.ColorFuente;
    // The row enters edit mode, takes the three values, and is then posted; the colours are
    // written as decimal texts, the same form LeeColor reads.
    tabla.Edit();
    tabla.FieldByName(QStringLiteral("COLORFONDO")).SetAsString(QString::number(elegidos.Fondo));
    tabla.FieldByName(QStringLiteral("ESTILOFOND")).SetAsInteger(elegidos.Estilo);
    tabla.FieldByName(QStringLiteral("COLORFUENT")).SetAsString(QString::number(elegidos.Fuente));
    tabla.Post();
    return true;
}
