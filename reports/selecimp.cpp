/*
 * Runs the print options dialog of a timetable view: which timetables to print, the drawing
 * options, the paper, and a designer for the page header. The header is a white PanelCabecera
 * holding ten label slots, each carrying its element tag in the "tag" property. An element button
 * reserves a hidden slot, and the next press on the panel places it. ControlTamano moves and sizes
 * the slots, and SeleccionCambiada enables the font tools for whichever slot is selected. Typing
 * in the paper fields re-measures through paginahorario, and a red note warns of a shrink or of
 * column windows. OK validates the choice, writes everything into the layout record, and restores
 * the record if the paper leaves no room.
 */
#include "reports/selecimp.h"

#include "core/modulo.h"
#include "core/principal.h"
#include "core/textos.h"
#include "dataentry/datos_textos.h"
#include "dialogs/color_textos.h"
#include "engine/edicion_textos.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "reports/gruporadio.h"
#include "reports/listado.h"
#include "reports/selecimp_textos.h"
#include "solution/soluc.h"
#include "ui/areavertical.h"
#include "ui/ayuda.h"
#include "ui/combobusqueda.h"
#include "ui/controltamano.h"
#include "ui/fuentes.h"
#include "ui/mascara.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

// Set at the end of the constructor. The destructor clears it only while it still points at this
// dialog, so a newer dialog is never unset.
TFormSelecImprimir *FormSelecImprimir = nullptr;

// White, boxed panel that stands for the page header. Its size is the header's size in the layout
// record.
PanelCabecera::PanelCabecera(TFormSelecImprimir *dialogo, QWidget *padre) : QFrame(padre), dialogo_(dialogo)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFrameShape(QFrame::Box);
}

void PanelCabecera::mousePressEvent(QMouseEvent *e)
{
    // The position is taken in panel coordinates, which are the same coordinates the slot
    // rectangles are stored in.
    const QPoint p = e->position().toPoint();
    dialogo_->PanelCeldaMouseDown(p.x(), p.y());
}

namespace {

// The tag each element button adds, in button order. Tags 1 (the product name) and 2 (the centre's
// name) have no button, so they can never be added or repeated.
constexpr int kTagBoton[8] = {3, 4, 5, 6, 7, 8, 9, 10};

QString Numero(double v)
{
    // Uses up to 10 significant digits with no trailing zeros, so 210 shows as "210" and 12.5 as
    // "12.5".
    return QString::number(v, 'g', 10);
}

// One-timetable prints are the views from kVistaProf to kVistaAula. Every other view prints all
// rows.
bool Individual(int tipo)
{
    return tipo >= kVistaProf && tipo <= kVistaAula;
}

} // namespace

TFormSelecImprimir::TFormSelecImprimir(QWidget *duena, ConfCelda &conf, int tipoVista)
    : FormaModal(duena), conf_(conf), tipo_(tipoVista)
{
    setObjectName(QStringLiteral("FormSelecImprimir"));
    PonContextoAyuda(this, 20004);
    // The widgets must exist first, because everything below sets or reads them.
    CreaComponentes();

    // FormCreate.
    const TextoDef *sufijo = nullptr;
    switch (tipo_) {
    case kVistaProf:
        sufijo = &txt::SelecImprimir::SDeProfesores;
        break;
    case kVistaGrup:
        sufijo = &txt::SelecImprimir::SDeGrupos;
        break;
    case kVistaAula:
    case kVistaAulas:
        sufijo = &txt::SelecImprimir::SDeAulas;
        break;
    case kVistaProfes:
        sufijo = &txt::SelecImprimir::SDeHorProfesores;
        break;
    case kVistaGrupos:
        sufijo = &txt::SelecImprimir::SDeHorGrupos;
        break;
    }
    // A view outside the switch gets no suffix. showEvent appends the suffix again if a
    // translation replaced the caption.
    sufijo_ = sufijo ? Mensaje(*sufijo) : QString();
    setWindowTitle(Mensaje(txt::SelecImprimir::FormSelecImprimir) + sufijo_);

    // Creates the ten header slots. It must run before the visibility step below, which hides
    // element buttons by view.
    MuestraCabecera(true);

    // Only the one-timetable prints have comments, lists, one timetable a
    // sheet and the current timetable; only teachers have departments.
    for (QWidget *w : std::initializer_list<QWidget *>{CBComentarios, CBListaProf, CBHorActual, CBUnoSolo,
                                                       CBAjustarCeldas})
        w->setVisible(Individual(tipo_));
    const bool profes = tipo_ == kVistaProf || tipo_ == kVistaProfes;
    LDepart->setVisible(profes);
    EdDepart->setVisible(profes);
    EdDepart->PonTexto(QString());

    const ConfCeldaRec &r = conf_.Rec;
    CBLineas->setChecked(r.Lineas);
    CBBorrador->setChecked(r.Borrador);
    CBColor->setChecked(r.Color);
    CBListaProf->setChecked(r.ListaProf);
    CBComentarios->setChecked(r.Comentarios);
    CBUnoSolo->setChecked(r.UnoSolo);
    CBAjustarCeldas->setChecked(r.AjustarCeldas);

    // Stops at the table's end row of width 0. The limit of 100 only bounds the loop.
    for (int i = 0; i < 100 && TablaPapeles[i].Ancho != 0; ++i)
        CBTamPapel->addItem(QString::fromUtf8(TablaPapeles[i].Nombre));
    // Never narrower than the longest sheet's name: a cut "A4 210 × 29" reads
    // as another sheet.
    CBTamPapel->setMinimumWidth(CBTamPapel->sizeHint().width());
    // A stored index outside the list leaves no size selected (-1). CBTamPapelChange ignores that
    // state, so the stored width and height stay.
    CBTamPapel->setCurrentIndex(r.Papel >= 0 && r.Papel < CBTamPapel->count() ? r.Papel : -1);
    // Item 1 is landscape, and any other stored value shows as portrait.
    RGOrienta->SetItemIndex(r.Orientacion == 1 ? 1 : 0);
    EditAncho->setText(Numero(r.AnchoPapel));
    EditAlto->setText(Numero(r.AltoPapel));
    EditColumnas->setText(QString::number(r.Columnas));
    EditMargenSup->setText(Numero(r.MargenSup));
    EditMargenIzq->setText(Numero(r.MargenIzq));
    EditMargenInf->setText(Numero(r.MargenInf));
    EditMargenDer->setText(Numero(r.MargenDer));

    // activated fires only on a user choice, not on the setCurrentIndex above. The sizes loaded
    // from the record are therefore not overwritten by the table's sizes.
    connect(CBTamPapel, &QComboBox::activated, this, [this] { CBTamPapelChange(); });
    connect(RGOrienta, &GrupoRadio::Cambio, this, [this] { CBTamPapelChange(); });
    // The connections are made after the fields are filled, so loading them triggers no
    // measurement. A single explicit call follows for the stored paper.
    for (QLineEdit *e :
         {EditAncho, EditAlto, EditColumnas, EditMargenSup, EditMargenInf, EditMargenDer, EditMargenIzq})
        connect(e, &QLineEdit::textChanged, this, [this] { ActualizaEscala(); });
    ActualizaEscala();
    FormSelecImprimir = this;
}

TFormSelecImprimir::~TFormSelecImprimir()
{
    // Qt's override cursors stack. Without this restore, a pick left pending at close would keep
    // the drag cursor for the whole application.
    if (cursorArrastre_) QApplication::restoreOverrideCursor();
    if (FormSelecImprimir == this) FormSelecImprimir = nullptr;
}

void TFormSelecImprimir::CreaComponentes()
{
    // Small makers that parent every widget to the dialog, so Qt deletes them with it.
    auto etiqueta = [this](const TextoDef &t) { return Nombra(new QLabel(this), t); };
    auto edicion = [this](const char *nombre) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        return e;
    };
    auto casilla = [this](const TextoDef &t) { return Nombra(new QCheckBox(this), t); };
    auto boton = [this](const TextoDef &t) { return Nombra(new QPushButton(this), t); };

    // Which timetables.
    CBHorActual = casilla(txt::SelecImprimir::CBHorActual);
    LDesde = etiqueta(txt::SelecImprimir::LDesde);
    EdDesde = edicion("EdDesde");
    Lhasta = etiqueta(txt::SelecImprimir::Lhasta);
    EdHasta = edicion("EdHasta");
    for (QLineEdit *e : {EdDesde, EdHasta})
        e->setMaximumWidth(60);
    LabAbrev = etiqueta(txt::SelecImprimir::LabAbrev);
    // On two lines rather than widen the dialog past a small screen.
    LabAbrev->setWordWrap(true);
    EdAbrevHorarios = edicion("EdAbrevHorarios");
    // The list and the department are held in texts of 100 bytes.
    PonLargoLetras(EdAbrevHorarios, 97);
    LDepart = etiqueta(txt::SelecImprimir::LDepart);
    EdDepart = new ComboBusqueda(this);
    EdDepart->setObjectName(QStringLiteral("EdDepart"));
    EdDepart->PonLongitudMaxima(99);
    // The department field lists the DEP column of the department table only when the data module
    // has that table open. Otherwise it has no list to search.
    if (DataMod && DataMod->TablaDepart.Active()) {
        EdDepart->PonTablaLista(&DataMod->TablaDepart);
        EdDepart->PonCampoBusqueda(QStringLiteral("DEP"));
        EdDepart->PonColumnas({{QStringLiteral("DEP"), Mensaje(txt::SelecImprimir::LDepart), 40}});
    }

    CBLineas = casilla(txt::SelecImprimir::CBLineas);
    CBComentarios = casilla(txt::SelecImprimir::CBComentarios);
    CBListaProf = casilla(txt::SelecImprimir::CBListaProf);
    CBUnoSolo = casilla(txt::SelecImprimir::CBUnoSolo);
    CBBorrador = casilla(txt::SelecImprimir::CBBorrador);
    CBColor = casilla(txt::SelecImprimir::CBColor);
    CBAjustarCeldas = casilla(txt::SelecImprimir::CBAjustarCeldas);

    // A label and its edit side by side in a grid, from column `col`.
    auto par = [&](QGridLayout *g, int fila, int col, QLabel *&l, const TextoDef &t, QLineEdit *&e,
                   const char *nombre) {
        l = etiqueta(t);
        e = edicion(nombre);
        g->addWidget(l, fila, col);
        g->addWidget(e, fila, col + 1);
    };

    // The paper.
    GBPapel = Nombra(new QGroupBox(this), txt::SelecImprimir::GBPapel);
    auto *gp = new QGridLayout(GBPapel);
    LTamPapel = etiqueta(txt::SelecImprimir::LTamPapel);
    CBTamPapel = new QComboBox(this);
    CBTamPapel->setObjectName(QStringLiteral("CBTamPapel"));
    // Lets the combo widen to its longest name, which the minimum width set after the sizes are
    // loaded relies on.
    CBTamPapel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    gp->addWidget(LTamPapel, 0, 0);
    gp->addWidget(CBTamPapel, 0, 1, 1, 3);
    par(gp, 1, 0, LAncho, txt::SelecImprimir::LAncho, EditAncho, "EditAncho");
    par(gp, 1, 2, LAlto, txt::SelecImprimir::LAlto, EditAlto, "EditAlto");
    par(gp, 2, 0, LColumnas, txt::SelecImprimir::LColumnas, EditColumnas, "EditColumnas");

    GBMargenes = Nombra(new QGroupBox(this), txt::SelecImprimir::GBMargenes);
    auto *gm = new QGridLayout(GBMargenes);
    par(gm, 0, 0, LSuperior, txt::SelecImprimir::LSuperior, EditMargenSup, "EditMargenSup");
    par(gm, 0, 2, LInferior, txt::SelecImprimir::LInferior, EditMargenInf, "EditMargenInf");
    par(gm, 1, 2, LDerecho, txt::SelecImprimir::LDerecho, EditMargenDer, "EditMargenDer");
    par(gm, 1, 0, LIzquierdo, txt::SelecImprimir::LIzquierdo, EditMargenIzq, "EditMargenIzq");
    for (QLineEdit *e :
         {EditAncho, EditAlto, EditColumnas, EditMargenSup, EditMargenInf, EditMargenDer, EditMargenIzq})
        e->setMaximumWidth(70);

    RGOrienta = new GrupoRadio(QStringLiteral("RGOrienta"), 2, this);
    PonTextoComponente(RGOrienta, Mensaje(txt::SelecImprimir::RGOrienta));
    RGOrienta->AnadeItem(QString(), IconoHoja(false));
    RGOrienta->AnadeItem(QString(), IconoHoja(true));
    LEscala = new QLabel(this);
    LEscala->setObjectName(QStringLiteral("LEscala"));
    // Its text is built at run time by ActualizaEscala, and it is hidden while that text is empty.
    LEscala->setWordWrap(true);
    LEscala->setStyleSheet(QStringLiteral("color: #b00000;"));
    NoTraducir(LEscala);

    // The designer.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Not resizable: the canvas keeps the size MuestraCabecera gives it, which is the panel plus 6
    // pixels on each side, and scrolls when it is larger than the view.
    ScrollBox1->setWidgetResizable(false);
    auto *lienzo = new QWidget;
    lienzo->setObjectName(QStringLiteral("FondoCabecera"));
    PanelCelda = new PanelCabecera(this, lienzo);
    PanelCelda->setObjectName(QStringLiteral("PanelCelda"));
    // The 6-pixel offset matches the 12 pixels MuestraCabecera adds to the canvas around the
    // panel.
    PanelCelda->move(6, 6);
    ScrollBox1->setWidget(lienzo);
    ScrollBox1->setMinimumHeight(130);
    // It takes the height left by the options, never theirs: they scroll
    // only where the screen is too short for both.
    ScrollBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    SizeControl1 = new ControlTamano(this);
    SizeControl1->setObjectName(QStringLiteral("SizeControl1"));
    SizeControl1->Registra(PanelCelda);
    // Decides whether a press selects w. The panel can be selected only while no element waits to
    // be placed. Otherwise the press is left to PanelCeldaMouseDown, which places that element.
    SizeControl1->AlCambiar = [this](QWidget *w) {
        if (w == PanelCelda) {
            // A press on the panel places what waits to be placed.
            BFuente->setEnabled(false);
            FontCombo->setEnabled(false);
            FontSizeCombo->setEnabled(false);
            BBorrar->setEnabled(false);
            return elegido_ < 0;
        }
        const int tag = Tag(qobject_cast<QLabel *>(w));
        // Unused slots and the product name are never selected.
        return tag > 1;
    };
    // Runs after a selection change, so the font tools and the move-or-size mode follow the
    // selected widget.
    SizeControl1->AlCambiado = [this](QWidget *w) { SeleccionCambiada(w); };

    BFuente = boton(txt::SelecImprimir::BFuente);
    FontCombo = new QFontComboBox(this);
    FontCombo->setObjectName(QStringLiteral("FontCombo"));
    FontSizeCombo = new QComboBox(this);
    FontSizeCombo->setObjectName(QStringLiteral("FontSizeCombo"));
    // Editable so that sizes not in the list can be typed. FontSizeComboChange ignores text that
    // is not a positive whole number.
    FontSizeCombo->setEditable(true);
    for (int t : {8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FontSizeCombo->addItem(QString::number(t));
    BBorrar = boton(txt::SelecImprimir::BBorrar);
    BDefecto = boton(txt::SelecImprimir::BDefecto);
    for (QWidget *w : std::initializer_list<QWidget *>{BFuente, FontCombo, FontSizeCombo, BBorrar})
        w->setEnabled(false);

    fcButtonGroup1 = new QWidget(this);
    fcButtonGroup1->setObjectName(QStringLiteral("fcButtonGroup1"));
    auto *gb = new QGridLayout(fcButtonGroup1);
    gb->setContentsMargins(0, 0, 0, 0);
    gb->setSpacing(2);
    // Only one element button can be checked at a time. TerminaEleccion clears the check once the
    // element is placed or the pick is dropped.
    botones_ = new QButtonGroup(this);
    botones_->setExclusive(true);
    const TextoDef *textos[8] = {&txt::SelecImprimir::BTitulo,       &txt::SelecImprimir::BPagina,
                                 &txt::SelecImprimir::BNumero,       &txt::SelecImprimir::BAbrev,
                                 &txt::SelecImprimir::BNombre,       &txt::SelecImprimir::BTNCG,
                                 &txt::SelecImprimir::BDepartamento, &txt::SelecImprimir::BTutor};
    QPushButton **destino[8] = {&BTitulo, &BPagina, &BNumero,       &BAbrev,
                                &BNombre, &BTNCG,   &BDepartamento, &BTutor};
    // Two buttons per row, so button 5 goes to row 2, column 1. The button id is the tag, which
    // lets EligeElemento find a button's caption by the tag.
    for (int i = 0; i < 8; ++i) {
        QPushButton *b = Nombra(new QPushButton(fcButtonGroup1), *textos[i]);
        b->setCheckable(true);
        botones_->addButton(b, kTagBoton[i]);
        gb->addWidget(b, i / 2, i % 2);
        *destino[i] = b;
        const int tag = kTagBoton[i];
        connect(b, &QPushButton::clicked, this, [this, tag] { EligeElemento(tag); });
    }

    BFuenteFila0 = boton(txt::SelecImprimir::BFuenteFila0);
    BFuenteColum0 = boton(txt::SelecImprimir::BFuenteColum0);
    BFuenteListados = boton(txt::SelecImprimir::BFuenteListados);
    BOK = boton(txt::SelecImprimir::BOK);
    BCancelar = boton(txt::SelecImprimir::BCancelar);
    BOK->setDefault(true);

    connect(BFuente, &QPushButton::clicked, this, [this] { BFuenteClick(); });
    connect(FontCombo, &QFontComboBox::currentFontChanged, this, [this] { FontComboChange(); });
    connect(FontSizeCombo, &QComboBox::currentTextChanged, this, [this] { FontSizeComboChange(); });
    connect(BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
    connect(BDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(); });
    for (QPushButton *b : {BFuenteFila0, BFuenteColum0, BFuenteListados})
        connect(b, &QPushButton::clicked, this, [this, b] { EligeFuente(b); });
    // The dialog closes only when BOKClick succeeds. Otherwise it stays open with the focus on the
    // field to correct.
    connect(BOK, &QPushButton::clicked, this, [this] {
        if (BOKClick()) accept();
    });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Layout: the choice and options at the left, the paper in the middle,
    // the fonts, OK and Cancel at the right, the designer below across the
    // whole width. On a short screen the choice and the paper scroll, so that
    // OK and Cancel stay in sight beside them.
    auto *principal = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    ScrollOpciones = new AreaVertical(this);
    ScrollOpciones->setObjectName(QStringLiteral("ScrollOpciones"));
    auto *opcionesPapel = new QWidget;
    opcionesPapel->setObjectName(QStringLiteral("PanelOpciones"));
    auto *eleccion = new QHBoxLayout(opcionesPapel);
    eleccion->setContentsMargins(0, 0, 0, 0);
    auto *izq = new QGridLayout;
    izq->addWidget(CBHorActual, 0, 0, 1, 4);
    izq->addWidget(LDesde, 1, 0);
    izq->addWidget(EdDesde, 1, 1);
    izq->addWidget(Lhasta, 1, 2);
    izq->addWidget(EdHasta, 1, 3);
    izq->addWidget(LabAbrev, 2, 0, 1, 4);
    izq->addWidget(EdAbrevHorarios, 3, 0, 1, 4);
    izq->addWidget(LDepart, 4, 0);
    izq->addWidget(EdDepart, 4, 1, 1, 3);
    auto *opciones = new QGridLayout;
    opciones->addWidget(CBLineas, 0, 0);
    opciones->addWidget(CBBorrador, 0, 1);
    opciones->addWidget(CBColor, 1, 0);
    opciones->addWidget(CBAjustarCeldas, 1, 1);
    opciones->addWidget(CBComentarios, 2, 0);
    opciones->addWidget(CBListaProf, 2, 1);
    opciones->addWidget(CBUnoSolo, 3, 0);
    izq->addLayout(opciones, 5, 0, 1, 4);
    izq->setRowStretch(6, 1);
    eleccion->addLayout(izq, 3);
    auto *medio = new QVBoxLayout;
    medio->addWidget(GBPapel);
    medio->addWidget(GBMargenes);
    medio->addWidget(RGOrienta);
    medio->addWidget(LEscala);
    medio->addStretch();
    eleccion->addLayout(medio, 2);
    ScrollOpciones->setWidget(opcionesPapel);
    arriba->addWidget(ScrollOpciones, 1);
    auto *dcha = new QVBoxLayout;
    dcha->addWidget(BFuenteFila0);
    dcha->addWidget(BFuenteColum0);
    dcha->addWidget(BFuenteListados);
    dcha->addStretch();
    dcha->addWidget(BOK);
    dcha->addWidget(BCancelar);
    arriba->addLayout(dcha);
    principal->addLayout(arriba);

    auto *disenador = new QHBoxLayout;
    disenador->addWidget(ScrollBox1, 1);
    auto *herramientas = new QGridLayout;
    herramientas->addWidget(fcButtonGroup1, 0, 0, 1, 2);
    herramientas->addWidget(BFuente, 1, 0);
    herramientas->addWidget(BBorrar, 1, 1);
    herramientas->addWidget(FontCombo, 2, 0);
    herramientas->addWidget(FontSizeCombo, 2, 1);
    herramientas->addWidget(BDefecto, 3, 0, 1, 2);
    disenador->addLayout(herramientas);
    principal->addLayout(disenador, 1);
    // A screen 1024 pixels wide shows it whole, with its frame; a narrower
    // one as much of it as fits.
    QSize tamano(1000, 600);
    if (const QScreen *pantalla = screen()) tamano = tamano.boundedTo(pantalla->availableGeometry().size());
    // Never smaller than the layouts need, even where that exceeds the screen bound set above.
    resize(tamano.expandedTo(minimumSizeHint()));
}

void TFormSelecImprimir::showEvent(QShowEvent *e)
{
    // The translation gives the caption its base text; the view follows it.
    if (!windowTitle().endsWith(sufijo_)) setWindowTitle(windowTitle() + sufijo_);
    FormaModal::showEvent(e);
}

int TFormSelecImprimir::Tag(const QLabel *l)
{
    // A label's tag is the element it shows, from 1 to 10. It is 0 for a free slot or a null
    // pointer.
    return l ? l->property("tag").toInt() : 0;
}

// The sample text of each header element for this dialog's view. Elements that do not apply to the
// view give an empty text.
QString TFormSelecImprimir::TextoMuestra(int tag) const
{
    const bool profe = tipo_ == kVistaProf || tipo_ == kVistaProfes;
    const bool grupo = tipo_ == kVistaGrup || tipo_ == kVistaGrupos;
    const QString recurso = QString::fromLatin1(profe ? TituloProfesor : grupo ? TituloGrupo : TituloAula);
    switch (tag) {
    case 1:
        return QStringLiteral("Dartomel");
    case 2:
        return NombreCentro();
    case 3:
        // The title is joined with " - " for one timetable and with " x " for a print of all rows.
        return plat::DesdeAnsi(TituloHorario) +
               (Individual(tipo_) ? QStringLiteral(" - ") : QStringLiteral(" x ")) +
               plat::DesdeAnsi(recurso.toLatin1().constData());
    case 4:
        return QStringLiteral("Pag: --");
    case 5:
        return Individual(tipo_) ? Mensaje(txt::Otros::SNum) + QStringLiteral(": --") : QString();
    case 6:
        return Individual(tipo_) ? Mensaje(txt::Otros::SAbrev) : QString();
    case 7:
        return tipo_ == kVistaProf || tipo_ == kVistaAula
                   ? Mensaje(txt::Otros::SNombre) + QLatin1Char(' ') +
                         plat::DesdeAnsi(tipo_ == kVistaProf ? TituloProfesor : TituloAula)
                   : QString();
    case 8:
        return tipo_ == kVistaGrup ? QStringLiteral("Tur/Niv/Cur/Gru") : QString();
    case 9:
        if (tipo_ != kVistaProf) return {};
        // The department caption ends with exactly one colon, whether or not the section text
        // already has one.
        if (QString t = MensajeSeccion(txt::SelecImprimir::BDepartamento); t.endsWith(QLatin1Char(':')))
            return t;
        else
            return t + QLatin1Char(':');
    case 10:
        return tipo_ == kVistaGrup ? Mensaje(txt::Otros::STutor) : QString();
    default:
        return {};
    }
}

// Draws the header from the layout record. The panel takes the stored size, or 650×80 when a side
// is under 10. The three row, column and list font buttons take fonts 23 to 25. Each slot takes
// its element and font 11+i. Labels are created only when crea is set or a slot has none, so
// BDefectoClick reuses the existing ones.
void TFormSelecImprimir::MuestraCabecera(bool crea)
{
    const ConfCeldaRec &r = conf_.Rec;
    PanelCelda->resize(r.AnchoCabecera < 10 ? 650 : r.AnchoCabecera,
                       r.AltoCabecera < 10 ? 80 : r.AltoCabecera);
    if (QWidget *fondo = PanelCelda->parentWidget())
        fondo->resize(PanelCelda->width() + 12, PanelCelda->height() + 12);
    SizeControl1->PonObjetivo(PanelCelda);
    BFuenteFila0->setFont(FuenteQt(conf_.Fuentes[23]));
    BFuenteColum0->setFont(FuenteQt(conf_.Fuentes[24]));
    BFuenteListados->setFont(FuenteQt(conf_.Fuentes[25]));

    for (int i = 0; i < 10; ++i) {
        QLabel *&l = Etiquetas[std::size_t(i)];
        if (crea || !l) {
            l = new QLabel(PanelCelda);
            l->setObjectName(QStringLiteral("EtiquetaCabecera%1").arg(i));
            // A thin frame shows where each element lies on the white sample.
            l->setStyleSheet(
                QStringLiteral("QLabel { border: 1px dotted #a0a0a0; background: transparent; }"));
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            SizeControl1->Registra(l);
        }
        // Each slot starts hidden and free. A slot whose code names no element therefore stays
        // free for EligeElemento, which reserves hidden slots.
        l->setProperty("tag", 0);
        l->hide();
        l->setFont(FuenteQt(conf_.Fuentes[22]));
        const int tag = TagCabecera(r.CodCabecera[i]);
        if (tag) {
            l->setProperty("tag", tag);
            l->setText(TextoMuestra(tag));
        } else {
            l->setText(QString());
        }
        l->setFont(FuenteQt(conf_.Fuentes[11 + i]));
        const std::int32_t *q = r.RectCabecera[i];
        // Rectangles are stored as left, top, right, bottom. For example, {10, 5, 110, 25} becomes
        // a label at 10,5 of size 100×20. A rectangle with no size gets at least one pixel each
        // way.
        l->setGeometry(q[0], q[1], std::max(1, q[2] - q[0]), std::max(1, q[3] - q[1]));
        if (tag) l->show();
    }
    SizeControl1->PonObjetivo(nullptr);
    PanelCelda->update();

    // All-rows prints hide the per-timetable elements and the list font. Each one-timetable view
    // then also hides the elements it does not print.
    const bool todas = !Individual(tipo_);
    for (QPushButton *b : {BNumero, BNombre, BTNCG, BAbrev, BDepartamento, BTutor, BFuenteListados})
        b->setVisible(!todas);
    if (tipo_ == kVistaGrup) {
        BNombre->hide();
        BDepartamento->hide();
    } else if (tipo_ == kVistaProf) {
        BTNCG->hide();
    } else if (tipo_ == kVistaAula) {
        BTNCG->hide();
        BDepartamento->hide();
    }
}

// Reserves the first hidden slot for the element. With all ten slots shown, the pick is dropped
// instead. The label gets the button's caption without '&' mnemonic marks and stays hidden until
// the next press on the panel places it.
void TFormSelecImprimir::EligeElemento(int tag)
{
    int slot = -1;
    for (int i = 0; i < 10 && slot < 0; ++i)
        if (Etiquetas[std::size_t(i)]->isHidden()) slot = i;
    if (slot < 0) {
        TerminaEleccion();
        return;
    }
    QLabel *l = Etiquetas[std::size_t(slot)];
    l->setProperty("tag", tag);
    QString texto;
    // The button with id tag, so the caption matches the element chosen.
    if (QAbstractButton *b = botones_->button(tag)) texto = b->text().remove(QLatin1Char('&'));
    l->setText(texto);
    l->adjustSize();
    elegido_ = slot;
    SizeControl1->PonObjetivo(nullptr);
    if (!cursorArrastre_) {
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
        cursorArrastre_ = true;
    }
}

void TFormSelecImprimir::PanelCeldaMouseDown(int x, int y)
{
    // Does nothing when no element waits, so ordinary presses on the panel place nothing.
    if (elegido_ < 0 || elegido_ > 9) return;
    QLabel *l = Etiquetas[std::size_t(elegido_)];
    l->move(x, y);
    l->show();
    // Called after show(), so the slot, now visible, keeps its tag. Only a slot still hidden is
    // freed.
    TerminaEleccion();
    PanelCelda->setFocus();
}

void TFormSelecImprimir::TerminaEleccion()
{
    // A slot chosen and never placed is free again.
    if (elegido_ >= 0 && Etiquetas[std::size_t(elegido_)]->isHidden())
        Etiquetas[std::size_t(elegido_)]->setProperty("tag", 0);
    elegido_ = -1;
    if (cursorArrastre_) {
        QApplication::restoreOverrideCursor();
        cursorArrastre_ = false;
    }
    // An exclusive group does not let its checked button be unchecked. Exclusivity is therefore
    // lifted while clearing and then set back.
    botones_->setExclusive(false);
    for (QAbstractButton *b : botones_->buttons())
        b->setChecked(false);
    botones_->setExclusive(true);
}

QLabel *TFormSelecImprimir::Seleccionada() const
{
    // The selected label, if it has an element. The panel, or a free slot, gives null.
    auto *l = qobject_cast<QLabel *>(SizeControl1->Objetivo());
    return l && Tag(l) >= 1 ? l : nullptr;
}

// The panel, or no selection, can only be resized, down to 400×40, and the font tools are off. A
// label enables the tools, and the combos are set to its font.
void TFormSelecImprimir::SeleccionCambiada(QWidget *w)
{
    if (!w || w == PanelCelda) {
        for (QWidget *c : std::initializer_list<QWidget *>{BFuente, FontCombo, FontSizeCombo, BBorrar})
            c->setEnabled(false);
        SizeControl1->Accion = ControlTamano::Modo::SoloTamano;
        SizeControl1->Minimo = QSize(400, 40);
        return;
    }
    auto *l = qobject_cast<QLabel *>(w);
    for (QWidget *c : std::initializer_list<QWidget *>{BFuente, FontCombo, FontSizeCombo, BBorrar})
        c->setEnabled(true);
    {
        // Signals are blocked so that showing the label's font does not run FontComboChange or
        // FontSizeComboChange and rewrite the label.
        const QSignalBlocker b1(FontCombo), b2(FontSizeCombo);
        FontCombo->setCurrentFont(l->font());
        FontSizeCombo->setCurrentText(QString::number(qRound(l->font().pointSizeF())));
    }
    // Tag 2 is the centre's name.
    if (Tag(l) == 2) {
        // The centre's name is sized, never moved or deleted.
        SizeControl1->Accion = ControlTamano::Modo::SoloTamano;
        SizeControl1->Minimo = QSize(100, 18);
        BBorrar->setEnabled(false);
    } else {
        SizeControl1->Accion = ControlTamano::Modo::MoverYTamano;
        SizeControl1->Minimo = QSize(10, 10);
    }
}

// Worked example: Letter (279 × 216) in portrait fills width 216 and height 279, and in landscape
// width 279 and height 216. The new texts fire textChanged, so the warning is measured again.
void TFormSelecImprimir::CBTamPapelChange()
{
    const int i = CBTamPapel->currentIndex();
    if (i < 0) return;
    // A portrait sheet is taller than wide, a landscape one wider than
    // tall, whichever side the paper table names first (Letter, Legal and
    // Tabloid give their longer side first).
    const double corto = std::min(TablaPapeles[i].Ancho, TablaPapeles[i].Alto),
                 largo = std::max(TablaPapeles[i].Ancho, TablaPapeles[i].Alto);
    const bool apaisado = RGOrienta->ItemIndex() == 1;
    const double ancho = apaisado ? largo : corto, alto = apaisado ? corto : largo;
    EditAncho->setText(Numero(ancho));
    EditAlto->setText(Numero(alto));
}

// Re-measures the paper as typed and shows or hides the red note. A one-timetable print gets the
// scale its days would be drawn at, and an all-rows print gets the number of column windows. If
// any field is not a number, no note is shown.
void TFormSelecImprimir::ActualizaEscala()
{
    PapelInforme papel;
    bool ok = true;
    for (const auto &[e, v] :
         std::initializer_list<std::pair<QLineEdit *, double *>>{{EditAncho, &papel.AnchoMm},
                                                                 {EditAlto, &papel.AltoMm},
                                                                 {EditMargenSup, &papel.MargenSup},
                                                                 {EditMargenIzq, &papel.MargenIzq},
                                                                 {EditMargenInf, &papel.MargenInf},
                                                                 {EditMargenDer, &papel.MargenDer}}) {
        bool leido = false;
        *v = e->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&leido);
        ok = ok && leido;
    }
    QString texto;
    if (ok && Individual(tipo_)) {
        // The gap between columns is 5 mm when there is more than one column, as BOKClick measures
        // it. A column count of 0 or less, or text that is not a number, counts as one column.
        papel.Columnas = std::max(1, EditColumnas->text().trimmed().toInt());
        papel.EspacioColumnasMm = papel.Columnas > 1 ? 5 : 0;
        const double escala = EscalaHorario(conf_, papel);
        // The scale is truncated to a whole percent: 0.906 shows as 90.
        if (escala < 1) texto = MensajeF(txt::SelecImprimir::SEscala, {int(escala * 100)});
    } else if (ok) {
        const ColumnasHorarios c = MideColumnasHorarios(conf_, tipo_, papel);
        if (c.Paginas > 1) texto = MensajeF(txt::SelecImprimir::STandas, {c.Paginas});
    }
    LEscala->setText(texto);
    LEscala->setVisible(!texto.isEmpty());
}

void TFormSelecImprimir::BBorrarClick()
{
    QLabel *l = Seleccionada();
    // The product name and the centre's name (tags 1 and 2) are never deleted.
    if (!l || Tag(l) <= 2) return;
    const int slot = int(std::find(Etiquetas.begin(), Etiquetas.end(), l) - Etiquetas.begin());
    SizeControl1->PonObjetivo(nullptr);
    l->hide();
    l->setProperty("tag", 0);
    // The slot's code becomes "." at once, in the dialog's layout record, and the copy includes
    // the terminator. BOKClick later writes "." again for every hidden slot.
    if (slot >= 0 && slot < 10) std::memcpy(conf_.Rec.CodCabecera[slot], ".", 2);
    PanelCelda->setFocus();
}

void TFormSelecImprimir::BDefectoClick()
{
    ConfCeldaPorDefecto(conf_, 2);
    // The labels are kept and redrawn from the restored record rather than created anew.
    MuestraCabecera(false);
}

void TFormSelecImprimir::BFuenteClick()
{
    QLabel *l = Seleccionada();
    if (!l) return;
    // The font is applied only when the font dialog is confirmed. The combos are then synced
    // without firing their handlers.
    if (QFont f = l->font(); ::EligeFuente(f, this)) l->setFont(f);
    {
        const QSignalBlocker b1(FontCombo), b2(FontSizeCombo);
        FontCombo->setCurrentFont(l->font());
        FontSizeCombo->setCurrentText(QString::number(qRound(l->font().pointSizeF())));
    }
    SizeControl1->Actualiza();
}

void TFormSelecImprimir::FontComboChange()
{
    QLabel *l = Seleccionada();
    if (!l) return;
    QFont f = l->font();
    f.setFamily(FontCombo->currentFont().family());
    l->setFont(f);
    SizeControl1->Actualiza();
}

void TFormSelecImprimir::FontSizeComboChange()
{
    QLabel *l = Seleccionada();
    bool ok = false;
    const int t = FontSizeCombo->currentText().trimmed().toInt(&ok);
    // Partial or invalid size text, or a size of 0 or less, leaves the label's font unchanged.
    if (!l || !ok || t <= 0) return;
    QFont f = l->font();
    f.setPointSize(t);
    l->setFont(f);
    SizeControl1->Actualiza();
}

void TFormSelecImprimir::EligeFuente(QPushButton *b)
{
    // The button itself holds the chosen font, and BOKClick reads it back into the layout's fonts
    // 23 to 25.
    if (QFont f = b->font(); ::EligeFuente(f, this)) b->setFont(f);
}

// The steps run in order: first the timetable choice is checked, and a failure there touches
// nothing. Then the options, the numbers and the fonts are written, and the header slots are
// saved. Last, the fit of a timetable is checked, and the layout from before is restored if it
// does not fit. Returns true only when every step passes.
bool TFormSelecImprimir::BOKClick()
{
    // The choice first: one that names nothing stores nothing.
    FiltroHorarios eleccion;
    // Only the print of one timetable offers the one on screen.
    if (Individual(tipo_)) {
        eleccion.SoloActual = CBHorActual->isChecked();
        eleccion.Actual = AbrevActual(Marco, tipo_);
    }
    eleccion.Lista = FiltroHorarios::ListaDe(EdAbrevHorarios->text());
    if (tipo_ == kVistaProf || tipo_ == kVistaProfes) eleccion.Depart = EdDepart->Texto().trimmed();
    if (!CompruebaEleccion(EdDesde, EdHasta, Marco, tipo_, eleccion)) return false;
    // The choice is stored before the paper check, so a refused paper keeps the validated choice.
    Eleccion = eleccion;

    // A paper refused for want of room leaves the layout as it was.
    const ConfCelda antes = conf_;
    ConfCeldaRec &r = conf_.Rec;
    r.Lineas = CBLineas->isChecked();
    r.Borrador = CBBorrador->isChecked();
    // Colour is never kept together with draft printing.
    r.Color = CBColor->isChecked() && !CBBorrador->isChecked();
    r.ListaProf = CBListaProf->isChecked();
    r.Comentarios = CBComentarios->isChecked();
    r.UnoSolo = CBUnoSolo->isChecked();
    r.AjustarCeldas = CBAjustarCeldas->isChecked();
    r.Papel = CBTamPapel->currentIndex();
    r.Orientacion = RGOrienta->ItemIndex() == 1 ? 1 : 0;

    // Each number is stored as it is read; the first that is none stops
    // the rest, as a conversion error would.
    auto falla = [](const TextoDef &t, QLineEdit *e) {
        plat::Ui().Caja(MensajeF(t, {e->text()}), TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
        e->setFocus();
        return false;
    };
    auto decimal = [](QLineEdit *e, bool &ok) {
        // The C locale with the comma replaced, so "12,5" and "12.5" read the same whatever the
        // system locale.
        return QLocale::c().toDouble(e->text().trimmed().replace(',', '.'), &ok);
    };
    bool ok = false;
    const double ancho = decimal(EditAncho, ok);
    if (!ok) return falla(txt::Otros::SNoEsNumero, EditAncho);
    r.AnchoPapel = float(ancho);
    const double alto = decimal(EditAlto, ok);
    if (!ok) return falla(txt::Otros::SNoEsNumero, EditAlto);
    r.AltoPapel = float(alto);
    // The orientation chosen decides which side is the longer, whatever
    // the sizes typed or kept from an earlier print say; a side of no length
    // says nothing of it, and stays where it was typed to be refused there.
    if ((r.Orientacion == 1) != (r.AnchoPapel > r.AltoPapel) && r.AnchoPapel != r.AltoPapel &&
        r.AnchoPapel > 0 && r.AltoPapel > 0)
        std::swap(r.AnchoPapel, r.AltoPapel);
    // Columns and margins are whole numbers, so a margin of "2.5" is refused with the integer
    // message.
    const int columnas = EditColumnas->text().trimmed().toInt(&ok);
    if (!ok) return falla(txt::Otros::SNoEsEntero, EditColumnas);
    r.Columnas = columnas;
    float *margenes[4] = {&r.MargenSup, &r.MargenIzq, &r.MargenInf, &r.MargenDer};
    QLineEdit *edits[4] = {EditMargenSup, EditMargenIzq, EditMargenInf, EditMargenDer};
    for (int i = 0; i < 4; ++i) {
        const int m = edits[i]->text().trimmed().toInt(&ok);
        if (!ok) return falla(txt::Otros::SNoEsEntero, edits[i]);
        *margenes[i] = float(m);
    }

    conf_.Fuentes[23] = FuenteDeQt(BFuenteFila0->font(), conf_.Fuentes[23].Color);
    conf_.Fuentes[24] = FuenteDeQt(BFuenteColum0->font(), conf_.Fuentes[24].Color);
    conf_.Fuentes[25] = FuenteDeQt(BFuenteListados->font(), conf_.Fuentes[25].Color);

    r.AltoCabecera = PanelCelda->height();
    r.AnchoCabecera = PanelCelda->width();
    for (int i = 0; i < 10; ++i) {
        QLabel *l = Etiquetas[std::size_t(i)];
        const int tag = Tag(l);
        // The code is cleared first and then copied without its terminator. A code of at most four
        // letters, such as "TNCG", therefore still ends in a zero byte.
        std::memset(r.CodCabecera[i], 0, 5);
        if (!l->isHidden() && tag >= 1 && tag <= 10) {
            // The rectangle is stored as left, top, right, bottom, the form MuestraCabecera reads
            // back.
            std::memcpy(r.CodCabecera[i], CodigosCabecera[tag - 1], std::strlen(CodigosCabecera[tag - 1]));
            const QRect g = l->geometry();
            std::int32_t *q = r.RectCabecera[i];
            q[0] = g.left();
            q[1] = g.top();
            q[2] = g.left() + g.width();
            q[3] = g.top() + g.height();
            conf_.Fuentes[11 + i] = FuenteDeQt(l->font(), conf_.Fuentes[11 + i].Color);
        } else {
            // An empty slot is stored as "." followed by zeros, which TagCabecera reads as no
            // element. Its font goes back to the general header font.
            r.CodCabecera[i][0] = '.';
            conf_.Fuentes[11 + i] = conf_.Fuentes[22];
        }
    }

    // A paper whose margins (and columns) leave no room for a timetable
    // would print blank pages, or none: it is refused, and nothing prints.
    PapelInforme papel;
    PonPapelDeConf(papel, r);
    // Only the one-timetable print uses columns, with the same 5 mm gap ActualizaEscala assumes.
    if (Individual(tipo_)) {
        papel.Columnas = std::max(1, int(r.Columnas));
        papel.EspacioColumnasMm = papel.Columnas > 1 ? 5 : 0;
    }
    const SitioHorario sitio = MideSitioHorario(conf_, tipo_, papel);
    if (!sitio.CabeAncho() || !sitio.CabeAlto()) {
        const double anchoPapel = r.AnchoPapel, altoPapel = r.AltoPapel;
        const bool ancho = !sitio.CabeAncho();
        // The field to mend: the paper's side when it is too small even
        // without margins, else the columns when one column would fit, else
        // the wider of the two margins across it.
        auto cabe = [&](PapelInforme p) {
            const SitioHorario m = MideSitioHorario(conf_, tipo_, p);
            return ancho ? m.CabeAncho() : m.CabeAlto();
        };
        PapelInforme una = papel;
        una.Columnas = 1;
        una.EspacioColumnasMm = 0;
        PapelInforme libre = una;
        libre.MargenSup = libre.MargenIzq = libre.MargenInf = libre.MargenDer = 0;
        QLineEdit *campo = ancho ? EditAncho : EditAlto;
        // Worked example for the width: if the paper fits with no margins but not on two columns,
        // and fits on one, the focus goes to the columns field. If it does not fit even with no
        // margins, the paper's side is the field to fix.
        if (cabe(libre)) {
            if (ancho && papel.Columnas > 1 && cabe(una))
                campo = EditColumnas;
            else if (ancho)
                campo = r.MargenIzq >= r.MargenDer ? EditMargenIzq : EditMargenDer;
            else
                campo = r.MargenSup >= r.MargenInf ? EditMargenSup : EditMargenInf;
        }
        // The layout is restored before the message, so a refused paper leaves every option, font
        // and header slot as it was.
        conf_ = antes;
        // Report pixels are at 96 per inch, so 378 pixels show as 100 mm. A negative room shows as
        // 0.
        auto mm = [](double px) { return int(std::lround(std::max(0.0, px) * 25.4 / 96.0)); };
        plat::Ui().Caja(
            MensajeF(ancho ? txt::SelecImprimir::SSinAncho : txt::SelecImprimir::SSinAlto,
                     {Numero(anchoPapel), Numero(altoPapel), mm(ancho ? sitio.AnchoUtil : sitio.AltoUtil),
                      mm(ancho ? sitio.AnchoMinimo : sitio.AltoMinimo)}),
            TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        campo->setFocus();
        campo->selectAll();
        return false;
    }
    return true;
}
