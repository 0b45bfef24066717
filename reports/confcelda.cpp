/*
 * Edits a view's cell layout (a ConfCelda) in a modal dialog: up to ten element slots placed on a
 * coloured sample band, each showing the sample text of one numbered element of kElementos. An
 * element button puts its element into the first hidden slot and waits, and the next press on the
 * band places that slot there. A ControlTamano puts handles on the band or on one element, and the
 * font controls follow whichever element it targets. The controls are loaded from Conf->Rec on
 * creation and after the defaults, and OK writes the spins, boxes, fonts and each shown slot's
 * code and rectangle back.
 */
#include "reports/confcelda.h"

#include "core/modelo.h"
#include "dataentry/datos_textos.h"
#include "engine/edicion_textos.h"
#include "engine/vistas.h"
#include "reports/confcelda_textos.h"
#include "solution/soluc_estado_textos.h"
#include "ui/ayuda.h"
#include "ui/controltamano.h"
#include "ui/fuentes.h"
#include "ui/giro.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <cstring>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

// The open dialog, set by the constructor; the destructor clears it only while it still points at
// that dialog, so a newer one stays registered.
TFormConfCelda *FormConfCelda = nullptr;

namespace {

namespace t = txt::ConfCelda;

struct ElementoDef
{
    const char *codigo;
    const TextoDef &boton;
    const TextoDef &muestra;
};

// The elements by number (from 1): the code stored in the layouts, the
// button that chooses it and the text it shows on the band.
const ElementoDef kElementos[kElementosCelda] = {
    {"Pref", t::BPreferencias, t::SMuestraPref}, {"As4", t::BAbrevAsig, t::SMuestraAs4},
    {"As8", t::BAbrevLargaAsig, t::SMuestraAs8}, {"As40", t::BNombreAsig, t::SMuestraAs40},
    {"Pr4", t::BAbrevProf, t::SMuestraPr4},      {"Pr40", t::BNombreProf, t::SMuestraPr40},
    {"Dep", t::BDepartamento, t::SMuestraDep},   {"Gr", t::BGrupoInterno, t::SMuestraGr},
    {"Tur", t::BTurno, t::SMuestraTur},          {"Niv", t::BNivel, t::SMuestraNiv},
    {"Cur", t::BCurso, t::SMuestraCur},          {"Gru", t::BGrupo, t::SMuestraGru},
    {"Au4", t::BAbrevAula, t::SMuestraAu4},      {"Au40", t::BNombreAula, t::SMuestraAu40},
    {"Edif", t::BEdificio, t::SMuestraEdif},     {"Con", t::BConexion, t::SMuestraCon},
    {"Hora", t::BHoraInicio, t::SMuestraHora},   {"Dura", t::BDuracion, t::SMuestraDura},
    {"NAI", t::BNumAlum, t::SMuestraNAI},        {"DG", t::BDescripGrup, t::SMuestraDG},
    {"HorD", t::BHora, t::SMuestraHorD},
};

// Writes a code of at most four characters into a five-byte record field. Zeroing first leaves
// every unused byte 0: "As40" fills bytes 0 to 3 and byte 4 stays 0, and "." leaves four zero
// bytes after it.
void PonCodigo(char (&destino)[5], const char *codigo)
{
    std::memset(destino, 0, sizeof destino);
    std::strncpy(destino, codigo, sizeof destino - 1);
}

} // namespace

// Number to code, counted from 1: 4 gives "As40"; 0 or any number past the table gives ".", the
// code of an empty slot, which has one character and so reads as not in use.
const char *CodigoElementoCelda(int numero)
{
    return numero >= 1 && numero <= kElementosCelda ? kElementos[numero - 1].codigo : ".";
}

// Code to number, the inverse of CodigoElementoCelda. Four bytes are copied into a zeroed
// five-byte buffer, so a field filled to all four characters with no terminating 0 still compares
// as a string. "Hora" gives 17, while "." or any unknown code gives 0, which callers take as an
// empty slot.
int ElementoCeldaDeCodigo(const char *codigo)
{
    char c[5] = {};
    std::memcpy(c, codigo, 4);
    for (int n = 1; n <= kElementosCelda; ++n)
        if (std::strcmp(c, kElementos[n - 1].codigo) == 0) return n;
    return 0;
}

// Empty outside 1..kElementosCelda.
QString MuestraElementoCelda(int numero)
{
    return numero >= 1 && numero <= kElementosCelda ? Mensaje(kElementos[numero - 1].muestra) : QString();
}

// ---------------------------------------------------------------------------
// An element on the band

void ElementoCelda::PonAutoTamano(bool si)
{
    // While on, PonTexto and PonFuente resize the label to its content; turning it on resizes at
    // once. With it off a label keeps whatever geometry it was given.
    autoTamano_ = si;
    if (si) adjustSize();
}

void ElementoCelda::PonTexto(const QString &t)
{
    setText(t);
    if (autoTamano_) adjustSize();
}

void ElementoCelda::PonFuente(const QFont &f)
{
    setFont(f);
    if (autoTamano_) adjustSize();
}

// ---------------------------------------------------------------------------
// The dialog

TFormConfCelda::TFormConfCelda(QWidget *propietario, ConfCelda *conf, int tipoVista)
    : FormaModal(propietario), Conf(conf), TipoVista(tipoVista)
{
    setObjectName(QStringLiteral("FormConfCelda"));
    PonContextoAyuda(this, 1074);
    setWindowTitle(t::FormConfCelda.Defecto());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(8);

    // The sample band inside its scroll box, on a backdrop wide enough for
    // the band's handles.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setMinimumHeight(110);
    auto *fondo = new QWidget;
    fondo->setObjectName(QStringLiteral("FondoPanelCelda"));
    PanelCelda = new QWidget(fondo);
    PanelCelda->setObjectName(QStringLiteral("PanelCelda"));
    PanelCelda->setAutoFillBackground(true);
    {
        QPalette p = PanelCelda->palette();
        p.setColor(QPalette::Window, QColor(0x33, 0x66, 0xCC));
        PanelCelda->setPalette(p);
    }
    PanelCelda->setFocusPolicy(Qt::ClickFocus);
    // At (8, 8) on the backdrop, which the event filter keeps 16 pixels wider and taller than the
    // band: an 8-pixel margin on every side.
    PanelCelda->move(8, 8);
    ScrollBox1->setWidget(fondo);
    v->addWidget(ScrollBox1);

    auto *medio = new QHBoxLayout;
    medio->setSpacing(10);
    auto *grupo = new QGroupBox(this);
    Nombra(grupo, t::fcButtonGroup1);
    fcButtonGroup1 = grupo;
    auto *g = new QGridLayout(grupo);
    g->setSpacing(3);
    // Exclusive, so at most one element button is checked, the one whose element waits to be
    // placed; each button's id is its element number.
    grupoElementos_ = new QButtonGroup(this);
    grupoElementos_->setExclusive(true);
    for (int n = 1; n <= kElementosCelda; ++n) {
        auto *b = Nombra(new QPushButton(grupo), kElementos[n - 1].boton);
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        grupoElementos_->addButton(b, n);
        // Three buttons per row in element order: element 5 goes to row 1, column 1.
        g->addWidget(b, (n - 1) / 3, (n - 1) % 3);
        connect(b, &QPushButton::clicked, this, [this, n] { ElementoClick(n); });
        BElemento[n] = b;
    }
    medio->addWidget(grupo, 3);

    auto *derecha = new QVBoxLayout;
    LExplicacion = new QLabel(this);
    LExplicacion->setObjectName(QStringLiteral("LExplicacion"));
    LExplicacion->setWordWrap(true);
    // Its lines come from one text with line breaks, which translation would
    // show as they stand: the text is looked up here.
    NoTraducir(LExplicacion);
    LExplicacion->setText(Mensaje(t::LExplicacion));
    derecha->addWidget(LExplicacion);
    auto *fila = new QHBoxLayout;
    BFuente = Nombra(new QPushButton(this), t::BFuente);
    FontCombo = new QFontComboBox(this);
    FontCombo->setObjectName(QStringLiteral("FontCombo"));
    FontSizeCombo = new QComboBox(this);
    FontSizeCombo->setObjectName(QStringLiteral("FontSizeCombo"));
    FontSizeCombo->setEditable(true);
    // The combo is editable, so any other size can be typed; FontSizeComboChange reads the text.
    for (int s : {8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FontSizeCombo->addItem(QString::number(s));
    FontSizeCombo->setMinimumContentsLength(3);
    fila->addWidget(BFuente);
    fila->addWidget(FontCombo, 1);
    fila->addWidget(FontSizeCombo);
    derecha->addLayout(fila);
    BBorrar = Nombra(new QPushButton(this), t::BBorrar);
    BDefecto = Nombra(new QPushButton(this), t::BDefecto);
    BDefecto2 = Nombra(new QPushButton(this), t::BDefecto2);
    for (QPushButton *b : {BBorrar, BDefecto, BDefecto2})
        derecha->addWidget(b);
    derecha->addStretch(1);
    medio->addLayout(derecha, 2);
    v->addLayout(medio);

    // The options.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *o = new QGridLayout(Panel1);
    o->setContentsMargins(0, 0, 0, 0);
    LNumLineas = Nombra(new QLabel(Panel1), t::LNumLineas);
    LMostrar = Nombra(new QLabel(Panel1), t::LMostrar);
    LHasta = Nombra(new QLabel(Panel1), t::LHasta);
    SpinNLin = new QSpinBox(Panel1);
    SpinNLin->setObjectName(QStringLiteral("SpinNLin"));
    SpinDesde = new QSpinBox(Panel1);
    SpinDesde->setObjectName(QStringLiteral("SpinDesde"));
    SpinHasta = new QSpinBox(Panel1);
    SpinHasta->setObjectName(QStringLiteral("SpinHasta"));
    auto caja = [&](const TextoDef &d) { return Nombra(new QCheckBox(Panel1), d); };
    CBColor = caja(t::CBColor);
    CBAcumularGrupos = caja(t::CBAcumularGrupos);
    CBRepEnCadaCelda = caja(t::CBRepEnCadaCelda);
    CBOcultarColumnaHoras = caja(t::CBOcultarColumnaHoras);
    CBLineas = caja(t::CBLineas);
    CBBorrador = caja(t::CBBorrador);
    CBComentarios = caja(t::CBComentarios);
    CBListaProf = caja(t::CBListaProf);
    CBUnoSolo = caja(t::CBUnoSolo);
    // These carry their option bytes through; the print options show them.
    for (QCheckBox *c : {CBLineas, CBBorrador, CBComentarios, CBListaProf, CBUnoSolo})
        c->hide();
    o->addWidget(LNumLineas, 0, 0);
    o->addWidget(SpinNLin, 0, 1);
    o->addWidget(LMostrar, 1, 0);
    o->addWidget(SpinDesde, 1, 1);
    o->addWidget(LHasta, 1, 2);
    o->addWidget(SpinHasta, 1, 3);
    o->addWidget(CBColor, 0, 4);
    o->addWidget(CBAcumularGrupos, 1, 4);
    o->addWidget(CBRepEnCadaCelda, 0, 5);
    o->addWidget(CBOcultarColumnaHoras, 1, 5);
    o->setColumnStretch(6, 1);
    v->addWidget(Panel1);

    auto *botones = new QHBoxLayout;
    BFuenteTextos = Nombra(new QPushButton(this), t::BFuenteTextos);
    BOK = Nombra(new QPushButton(this), t::BOK);
    BCancelar = Nombra(new QPushButton(this), t::BCancelar);
    BOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton *b : {BFuente, BBorrar, BDefecto, BDefecto2, BFuenteTextos, BCancelar})
        b->setAutoDefault(false);
    // Only OK is a default button, so Enter presses OK rather than a font or clear button.
    BOK->setDefault(true);
    botones->addWidget(BFuenteTextos);
    botones->addStretch(1);
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    v->addLayout(botones);

    SizeControl1 = new ControlTamano(this);
    SizeControl1->Rejilla = 8;
    SizeControl1->Minimo = QSize(5, 5);
    // AlCambiar answers whether the control may take a widget; AlCambiado follows once it has.
    SizeControl1->AlCambiar = [this](QWidget *w) { return SizeControl1TargetChanging(w); };
    SizeControl1->AlCambiado = [this](QWidget *w) { SizeControl1TargetChanged(w); };
    SizeControl1->Registra(PanelCelda);
    // After the size control's, so that a press on the band that places an
    // element is seen here first.
    PanelCelda->installEventFilter(this);
    // A press on the options area also cancels an element waiting to be placed.
    Panel1->installEventFilter(this);

    connect(BFuente, &QPushButton::clicked, this, &TFormConfCelda::BFuente0Click);
    connect(FontCombo, &QFontComboBox::currentFontChanged, this, &TFormConfCelda::FontComboChange);
    connect(FontSizeCombo, &QComboBox::currentTextChanged, this, &TFormConfCelda::FontSizeComboChange);
    connect(BFuenteTextos, &QPushButton::clicked, this, &TFormConfCelda::BFuenteTextosClick);
    connect(BBorrar, &QPushButton::clicked, this, &TFormConfCelda::BBorrarClick);
    connect(BDefecto, &QPushButton::clicked, this, &TFormConfCelda::BDefectoClick);
    connect(BDefecto2, &QPushButton::clicked, this, &TFormConfCelda::BDefecto2Click);
    connect(BOK, &QPushButton::clicked, this, &TFormConfCelda::BOKClick);
    connect(BCancelar, &QPushButton::clicked, this, &FormaModal::reject);

    FormConfCelda = this;
    // Last, once every control exists, since it loads values into them.
    FormCreate();
}

TFormConfCelda::~TFormConfCelda()
{
    if (FormConfCelda == this) FormConfCelda = nullptr;
}

void TFormConfCelda::FormCreate()
{
    // No element waits to be placed.
    SlotElegido = -1;
    // This first call creates the ten slot labels; later calls reuse them.
    MuestraCelda(true);
    // Any nonzero value lets the size control take the band; ElementoClick sets it to 0 while an
    // element waits.
    TagPanelCelda = 100;
    // FormActivate shows it again for views 1 and 4, the teacher views by its title tables.
    CBAcumularGrupos->hide();
    CargaOpciones();
    MuestraFuente(font());
    // The font controls and the clear button stay off until the size control targets an element.
    for (QWidget *w : std::initializer_list<QWidget *>{BFuente, FontCombo, FontSizeCombo, BBorrar})
        w->setEnabled(false);
    if (TipoVista >= 4) CBOcultarColumnaHoras->hide();
}

void TFormConfCelda::CargaOpciones()
{
    if (!Conf) return;
    const ConfCeldaRec &r = Conf->Rec;
    // Ranges go in before values because QSpinBox clamps a value into its range: a HoraHasta past
    // NHoras shows as NHoras, a stored 0 as 1. At least one hour keeps the range valid when NHoras
    // is 0.
    SpinNLin->setRange(1, 10);
    SpinNLin->setValue(r.NLineas);
    const int horas = std::max(1, int(NHoras));
    SpinDesde->setRange(1, horas);
    SpinHasta->setRange(1, horas);
    SpinDesde->setValue(r.HoraDesde);
    SpinHasta->setValue(r.HoraHasta);
    const std::pair<QCheckBox *, std::uint8_t> cajas[] = {
        {CBLineas, r.Lineas},
        {CBBorrador, r.Borrador},
        {CBColor, r.Color},
        {CBListaProf, r.ListaProf},
        {CBComentarios, r.Comentarios},
        {CBUnoSolo, r.UnoSolo},
        {CBAcumularGrupos, r.AcumularGrupos},
        {CBRepEnCadaCelda, r.RepEnCadaCelda},
        {CBOcultarColumnaHoras, r.OcultarColumnaHoras},
    };
    // Any nonzero option byte checks its box.
    for (const auto &[c, v] : cajas)
        c->setChecked(v != 0);
}

void TFormConfCelda::FormActivate()
{
    const TextoDef *vista[] = {nullptr,
                               &txt::Otros::SProfe,
                               &txt::Otros::SGrupo,
                               &txt::Otros::SAula,
                               &txt::Otros::SProfes,
                               &txt::Otros::SGrupos,
                               &txt::Otros::SAulas};
    const TextoDef *fijo[] = {nullptr,          &t::SCeldaProfe,  &t::SCeldaGrupo, &t::SCeldaAula,
                              &t::SCeldaProfes, &t::SCeldaGrupos, &t::SCeldaAulas};
    // Other view types keep the constructor's title; index 0 of both tables is never read.
    if (TipoVista < 1 || TipoVista > 6) return;
    const QString texto = Mensaje(*vista[TipoVista]);
    // Without a text for the view's name, the fixed title of that view; otherwise the dialog's
    // title, a space and the name.
    setWindowTitle(texto.isEmpty() ? fijo[TipoVista]->Defecto()
                                   : Mensaje(t::FormConfCelda) + QLatin1Char(' ') + texto);
    if (TipoVista == 1 || TipoVista == 4) CBAcumularGrupos->show();
}

void TFormConfCelda::showEvent(QShowEvent *e)
{
    FormaModal::showEvent(e);
    // On every show, so the title and the groups box follow TipoVista each time the dialog opens.
    FormActivate();
}

void TFormConfCelda::MuestraCelda(bool crea)
{
    if (!Conf) return;
    const ConfCeldaRec &r = Conf->Rec;
    // A stored width or height under 10 pixels reads as unset and gets 150 by 25.
    PanelCelda->resize(r.AnchoCelda < 10 ? 150 : r.AnchoCelda, r.AltoCelda < 10 ? 25 : r.AltoCelda);
    // Fuentes[22] holds the font of the texts; Fuentes[0] to Fuentes[9] belong to the ten slots.
    FuenteTextos = FuenteQt(Conf->Fuentes[22]);
    ColorFuenteTextos = Conf->Fuentes[22].Color;
    BFuenteTextos->setFont(FuenteTextos);

    for (int j = 0; j < 10; ++j) {
        if (crea) {
            auto *e = new ElementoCelda(PanelCelda);
            e->setObjectName(QStringLiteral("ElementoCelda%1").arg(j));
            e->setFrameShape(QFrame::Box);
            e->setLineWidth(1);
            e->setAutoFillBackground(true);
            QPalette p = e->palette();
            p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
            p.setColor(QPalette::WindowText, Qt::black);
            e->setPalette(p);
            e->setMargin(1);
            Elementos[j] = e;
            // Registered so the label can take the handles.
            SizeControl1->Registra(e);
        }
        // Every slot starts hidden, empty and fitted in the font of the texts; one whose code
        // names an element then gets that number as Tag, its sample text and its button's caption
        // without the accelerator mark as tooltip.
        ElementoCelda *e = Elementos[j];
        e->Tag = 0;
        e->hide();
        e->PonAutoTamano(true);
        e->PonFuente(FuenteTextos);
        e->ColorFuente = ColorFuenteTextos;
        e->PonTexto(QString());
        if (const int n = ElementoCeldaDeCodigo(r.CodCelda[j])) {
            e->Tag = n;
            e->PonTexto(MuestraElementoCelda(n));
            e->setToolTip(Mensaje(kElementos[n - 1].boton).remove(QLatin1Char('&')));
        }
        // The slot's own font last, so with auto size still on the label fits its sample text in
        // that font before any stored rectangle applies.
        e->PonFuente(FuenteQt(Conf->Fuentes[j]));
        e->ColorFuente = Conf->Fuentes[j].Color;
        const std::int32_t *re = r.RectCelda[j];
        // An element without a size of its own (a layout made by hand, or
        // the defaults of a view without its model) shows as big as its text.
        if (re[2] > re[0] && re[3] > re[1])
            e->setGeometry(re[0], re[1], re[2] - re[0], re[3] - re[1]);
        else
            e->move(re[0], re[1]);
        // Only slots holding an element are shown, and auto size goes off so later font changes
        // keep their rectangle; hidden slots keep it on for ElementoClick.
        if (e->Tag != 0) {
            e->show();
            e->PonAutoTamano(false);
            e->raise();
        }
    }
    // No widget keeps handles from before the reload.
    SizeControl1->PonObjetivo(nullptr);
    PanelCelda->update();
}

void TFormConfCelda::ElementoClick(int numero)
{
    // The first hidden slot takes the element; with all ten shown nothing is placed and the
    // pending state is cleared.
    int slot = -1;
    for (int j = 0; j < 10 && slot < 0; ++j)
        if (Elementos[j]->isHidden()) slot = j;
    if (slot < 0) {
        FormClick();
        return;
    }
    ElementoCelda *e = Elementos[slot];
    // The slot stays hidden until the next press on the band. If the choice is cancelled instead
    // it stays hidden, the next click reuses it, and OK stores "." for it.
    e->Tag = numero;
    e->PonAutoTamano(true);
    e->PonTexto(MuestraElementoCelda(numero));
    e->setToolTip(Mensaje(kElementos[numero - 1].boton).remove(QLatin1Char('&')));
    SlotElegido = slot;
    // While this is 0, SizeControl1TargetChanging refuses the band.
    TagPanelCelda = 0;
    SizeControl1->PonObjetivo(nullptr);
    setCursor(Qt::DragMoveCursor);
}

void TFormConfCelda::PanelCeldaMouseDown(const QPoint &p)
{
    // Only while an element waits; the slot's top-left corner goes to the press point, in band
    // coordinates.
    if (SlotElegido < 0 || SlotElegido > 9) return;
    ElementoCelda *e = Elementos[SlotElegido];
    e->move(p);
    e->show();
    e->raise();
    // Ends the pending state and unchecks the button once the element is on the band.
    FormClick();
    // Focus on the band, so Tab then cycles the handles.
    PanelCelda->setFocus();
}

void TFormConfCelda::FormClick()
{
    SlotElegido = -1;
    // The band may take the handles again.
    TagPanelCelda = 1;
    unsetCursor();
    // An exclusive QButtonGroup will not uncheck its checked button, so exclusivity is lifted
    // while every button is unchecked and restored after.
    grupoElementos_->setExclusive(false);
    for (int n = 1; n <= kElementosCelda; ++n)
        BElemento[n]->setChecked(false);
    grupoElementos_->setExclusive(true);
}

void TFormConfCelda::mousePressEvent(QMouseEvent *e)
{
    // A press on the dialog itself cancels a pending placement.
    FormClick();
    FormaModal::mousePressEvent(e);
}

bool TFormConfCelda::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        // A press on the band while an element waits places it and is consumed, so the size
        // control does not act on it.
        if (o == PanelCelda && SlotElegido >= 0) {
            PanelCeldaMouseDown(static_cast<QMouseEvent *>(e)->position().toPoint());
            return true;
        }
        // Not consumed: the options area still gets its press.
        if (o == Panel1) FormClick();
    }
    // Tab on the band moves the handles to the next element in use (after
    // the last, the band again).
    if (o == PanelCelda && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_Tab && SizeControl1->Objetivo()) {
        // The cycle holds the band, then every shown element with a Tag in slot order. With the
        // band, slot 2 and slot 5, Tab on slot 5 has i = 2 and gives (2 + 1) % 3 = 0, the band; a
        // target not in the list counts as the band. The Tab is consumed, so focus stays on the
        // band.
        std::vector<QWidget *> objetivos{PanelCelda};
        for (ElementoCelda *el : Elementos)
            if (!el->isHidden() && el->Tag != 0) objetivos.push_back(el);
        auto it = std::find(objetivos.begin(), objetivos.end(), SizeControl1->Objetivo());
        const std::size_t i = it == objetivos.end() ? 0 : std::size_t(it - objetivos.begin());
        SizeControl1->PonObjetivo(objetivos[(i + 1) % objetivos.size()]);
        return true;
    }
    if (o == PanelCelda && e->type() == QEvent::Resize) {
        // The backdrop keeps room for the band's handles.
        if (QWidget *fondo = PanelCelda->parentWidget())
            fondo->resize(PanelCelda->width() + 16, PanelCelda->height() + 16);
    }
    return FormaModal::eventFilter(o, e);
}

ElementoCelda *TFormConfCelda::Seleccionado() const
{
    // Null unless the size control targets an element with a valid number; the font and clear
    // buttons act only through this.
    auto *e = qobject_cast<ElementoCelda *>(SizeControl1->Objetivo());
    return e && e->Tag >= 1 && e->Tag <= kElementosCelda ? e : nullptr;
}

bool TFormConfCelda::SizeControl1TargetChanging(QWidget *w)
{
    // Returning false refuses the widget as target.
    if (w == PanelCelda) {
        for (QWidget *c : std::initializer_list<QWidget *>{BFuente, FontCombo, FontSizeCombo, BBorrar})
            c->setEnabled(false);
        // The band only while no element waits to be placed.
        return TagPanelCelda != 0;
    }
    auto *e = qobject_cast<ElementoCelda *>(w);
    // An element only while it holds one, so an empty slot never takes the handles.
    return e && e->Tag != 0;
}

void TFormConfCelda::SizeControl1TargetChanged(QWidget *w)
{
    auto *e = qobject_cast<ElementoCelda *>(w);
    const bool elemento = e && e->Tag >= 1 && e->Tag <= kElementosCelda;
    // Any other target, the band included, turns the font and clear controls off.
    for (QWidget *c : std::initializer_list<QWidget *>{BFuente, FontCombo, FontSizeCombo, BBorrar})
        c->setEnabled(elemento);
    if (w == PanelCelda) {
        // The band stays at (8, 8) and can only be resized.
        SizeControl1->Accion = ControlTamano::Modo::SoloTamano;
    } else if (elemento) {
        // Sized by hand from now on.
        e->PonAutoTamano(false);
        // The font controls show the chosen element's font.
        MuestraFuente(e->font());
        SizeControl1->Accion = ControlTamano::Modo::MoverYTamano;
    }
}

void TFormConfCelda::MuestraFuente(const QFont &f)
{
    // Blocked so that showing a font fires neither FontComboChange nor FontSizeComboChange, which
    // would write it back to the element.
    const QSignalBlocker b1(FontCombo), b2(FontSizeCombo);
    FontCombo->setCurrentFont(f);
    // pointSize is -1 for a font sized in pixels; 8 is shown then.
    FontSizeCombo->setEditText(QString::number(f.pointSize() > 0 ? f.pointSize() : 8));
}

void TFormConfCelda::BFuente0Click()
{
    ElementoCelda *e = Seleccionado();
    if (!e) return;
    // The element's font changes only when a font is chosen; the controls are reloaded either way.
    if (QFont f = e->font(); EligeFuente(f, this)) e->PonFuente(f);
    MuestraFuente(e->font());
    SizeControl1->Actualiza();
}

void TFormConfCelda::FontComboChange()
{
    ElementoCelda *e = Seleccionado();
    if (!e) return;
    QFont f = e->font();
    // Only the family changes; size and style stay the element's.
    f.setFamily(FontCombo->currentFont().family());
    e->PonFuente(f);
    SizeControl1->Actualiza();
}

void TFormConfCelda::FontSizeComboChange()
{
    ElementoCelda *e = Seleccionado();
    if (!e) return;
    bool ok = false;
    const int tam = FontSizeCombo->currentText().trimmed().toInt(&ok);
    // A size still being typed, or no number, leaves the font as it is.
    if (!ok || tam < 1 || tam > 500) return;
    QFont f = e->font();
    f.setPointSize(tam);
    e->PonFuente(f);
    SizeControl1->Actualiza();
}

void TFormConfCelda::BFuenteTextosClick()
{
    // Only the font of the texts and its button change; the elements' fonts stay. OK stores it in
    // Fuentes[22], which every empty slot then takes.
    QFont f = FuenteTextos;
    if (!EligeFuente(f, this)) return;
    FuenteTextos = f;
    BFuenteTextos->setFont(f);
}

void TFormConfCelda::BBorrarClick()
{
    ElementoCelda *e = Seleccionado();
    if (!e || !Conf) return;
    // The slot index of the label; 10 when it is not one of the ten.
    const int j = int(std::find(std::begin(Elementos), std::end(Elementos), e) - std::begin(Elementos));
    if (j >= 10) return;
    // Handles off first, so none stay on a hidden label.
    SizeControl1->PonObjetivo(nullptr);
    e->hide();
    // The code is written to the record here; OK also writes "." for any hidden slot.
    PonCodigo(Conf->Rec.CodCelda[j], ".");
    // Focus back on the band so Tab still cycles.
    PanelCelda->setFocus();
}

void TFormConfCelda::Defecto(bool grande)
{
    // Needs a layout and a view type from 1 to 6.
    if (!Conf || TipoVista < 1 || TipoVista > 6) return;
    ConfCeldaPorDefecto(*Conf, 1);
    // The model, its elements as wide as the data set's names need.
    ModeloCelda(*Conf, grande ? 2 : 1);
    AjustaVistaADatos(*Conf);
    // The labels are reused and reloaded from the new record.
    MuestraCelda(false);
    // The lines, hours and options the defaults gave, so that OK keeps them.
    CargaOpciones();
}

void TFormConfCelda::BDefectoClick()
{
    Defecto(false);
}

void TFormConfCelda::BDefecto2Click()
{
    // The same defaults with ModeloCelda given 2 instead of 1.
    Defecto(true);
}

void TFormConfCelda::BOKClick()
{
    // A view from a later hour to an earlier one would show no hour.
    if (!RangoAceptable(SpinDesde->value(), SpinHasta->value(),
                        MensajeF(txt::Otros::SHorasVistaInvertidas, {SpinDesde->value(), SpinHasta->value()}),
                        SpinHasta))
        return;
    // With no layout, OK only closes the dialog.
    if (Conf) {
        ConfCeldaRec &r = Conf->Rec;
        r.NLineas = SpinNLin->value();
        // The band's size as left by its handles; under 10 pixels it reads as unset the next time
        // MuestraCelda runs.
        r.AltoCelda = PanelCelda->height();
        r.AnchoCelda = PanelCelda->width();
        r.HoraDesde = SpinDesde->value();
        r.HoraHasta = SpinHasta->value();
        const std::pair<QCheckBox *, std::uint8_t *> cajas[] = {
            {CBLineas, &r.Lineas},
            {CBBorrador, &r.Borrador},
            {CBColor, &r.Color},
            {CBListaProf, &r.ListaProf},
            {CBComentarios, &r.Comentarios},
            {CBUnoSolo, &r.UnoSolo},
            {CBAcumularGrupos, &r.AcumularGrupos},
            {CBRepEnCadaCelda, &r.RepEnCadaCelda},
            {CBOcultarColumnaHoras, &r.OcultarColumnaHoras},
        };
        // Each box stores 1 or 0.
        for (const auto &[c, v] : cajas)
            *v = c->isChecked() ? 1 : 0;
        // Stored before the slots, so the empty slots below take the new font of the texts.
        Conf->Fuentes[22] = FuenteDeQt(FuenteTextos, ColorFuenteTextos);
        for (int j = 0; j < 10; ++j) {
            const ElementoCelda *e = Elementos[j];
            // Only shown slots holding an element keep it; hidden ones, a chosen but never placed
            // one included, become "." with the font of the texts.
            if (!e->isHidden() && e->Tag >= 1 && e->Tag <= kElementosCelda) {
                PonCodigo(r.CodCelda[j], CodigoElementoCelda(e->Tag));
                const QRect g = e->geometry();
                r.RectCelda[j][0] = g.left();
                r.RectCelda[j][1] = g.top();
                // Right and bottom are left plus width and top plus height: a 60 by 14 label at
                // (8, 4) stores {8, 4, 68, 18}, which MuestraCelda turns back into the same
                // geometry.
                r.RectCelda[j][2] = g.left() + g.width();
                r.RectCelda[j][3] = g.top() + g.height();
                Conf->Fuentes[j] = FuenteDeQt(e->font(), e->ColorFuente);
            } else {
                PonCodigo(r.CodCelda[j], ".");
                Conf->Fuentes[j] = Conf->Fuentes[22];
            }
        }
    }
    // Only after the record is written.
    accept();
}
