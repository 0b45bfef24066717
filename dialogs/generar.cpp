/*
 * Runs a timetable generation in a frameless modal dialog. The run's settings sit on the left: the
 * condition tree, power slider, time limits, advanced flag and weight-set browser. Its progress
 * sits on the right: counters, clocks and a map of each group's slots. The buttons hand off to
 * global functions of the same names. While the dialog is open it is handed to FijaVentanaGen, and
 * methods such as Rotulo, Botones, RelojSesion and MuestraMemoria update its display. FormClose
 * runs once through done, stops the timer and closes the weight-set table. GenerarHorario prepares
 * the data, shows the dialog centred, and afterwards reports errors, opens the solution frame if
 * needed and shows incidents.
 */
#include "dialogs/generar.h"

#include "core/archivo_datos.h"
#include "core/cambios.h"
#include "core/error.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "dialogs/generar_textos.h"
#include "engine/vercambios.h"
#include "dialogs/incidencias.h"
#include "solution/soluc.h"
#include "platform/dbf/error.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "platform/sonido.h"
#include "ui/ayuda.h"
#include "ui/colores.h"
#include "ui/navegador.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// Set by the constructor; cleared by the destructor and again by GenerarHorario once the dialog is
// gone.
TFormGenerar *FormGenerar = nullptr;

namespace {

// The background of the progress map and of its free slots (0x00BBGGRR).
constexpr std::int32_t kFondoCuadritos = 14008331;
// How often the counters and the clocks are redrawn while the search runs.
constexpr int kRefrescoMs = plat::kIntervaloEventosMs;

// Truncates to whole seconds, and hours are not wrapped at 24. For example, 3725.9 gives 3725,
// shown as "01:02:05".
QString Reloj(double segundos)
{
    const int s = int(segundos);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Null when there is no data module; callers check this before touching the table.
plat::Tabla *TablaConfGen()
{
    return DataMod ? &DataMod->TablaConfGen : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The progress map

TMapaCuadritos::TMapaCuadritos(QWidget *padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("DGCuadritos"));
    setFixedSize(kAncho, kAlto);
    // paintEvent fills the whole widget itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TMapaCuadritos::Columnas() const
{
    // One column per hour of every day, doubled with half hours: 5 days of 6 hours give 30
    // columns, or 60.
    return NDias * NHoras * (MediasHoras ? 2 : 1);
}

QRect TMapaCuadritos::Rejilla() const
{
    // The grid is clipped to the widget and centred, with any spare width or height split evenly
    // on both sides.
    const int ancho = std::min(Columnas() * kCelda, kAncho), alto = std::min(Filas() * kCelda, kAlto);
    return QRect((kAncho - ancho) / 2, (kAlto - alto) / 2, ancho, alto);
}

void TMapaCuadritos::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor fondo = ColorWindows(kFondoCuadritos);
    p.fillRect(rect(), fondo);
    const QRect r = Rejilla();
    // The clip keeps the cells cut off at the grid's edge from spilling into the margin.
    p.setClipRect(r);
    QColor pincel = fondo;
    for (int fila = 0; fila < Filas() && fila * kCelda < r.height(); ++fila) {
        const std::int32_t *ocup = OcupGrup(GruposCuadritos[std::size_t(fila)]);
        for (int col = 0; col < Columnas() && col * kCelda < r.width(); ++col) {
            // Occupation is read per half hour. Without half hours, column 3 reads cell 6, the
            // first half of that hour.
            const int celda = MediasHoras ? col : col * 2;
            // A null occupation or a cell past kCeldasCuadro paints as background, the same as an
            // empty slot.
            const std::int32_t s = ocup && celda < kCeldasCuadro ? ocup[celda] : -1;
            if (s < 0) {
                pincel = fondo;
            } else if (const SesionRec *x = RegSesion(s); x && x->NomAsg >= 0 && x->NomAsg < MaxNomAsg) {
                // A session without a subject name keeps the brush of the cell before.
                const QColor c = ColorWindows(ListaNomAsg[x->NomAsg].COLORFONDO);
                // A colour that does not convert paints white.
                pincel = c.isValid() ? c : QColor(Qt::white);
            }
            p.fillRect(r.x() + col * kCelda, r.y() + fila * kCelda, kCelda, kCelda, pincel);
        }
    }
}

// ---------------------------------------------------------------------------
// The dialog

TFormGenerar::TFormGenerar(QWidget *padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("FormGenerar"));
    setWindowTitle(Mensaje(txt::Generar::FormGenerar));
    PonContextoAyuda(this, 20001);
    // No title bar and no close box: the run decides when the dialog may go.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    auto *marco = new QFrame(this);
    marco->setFrameShape(QFrame::Panel);
    marco->setFrameShadow(QFrame::Raised);
    marco->setLineWidth(2);
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(marco);
    auto *columnas = new QVBoxLayout(marco);
    // Without a title bar the caption stands at the top of the frame, so
    // the user sees which window asks for the run.
    labTitulo = new QLabel(windowTitle(), marco);
    labTitulo->setObjectName(QStringLiteral("labTitulo"));
    NoTraducir(labTitulo);
    labTitulo->setAlignment(Qt::AlignCenter);
    QFont titular = labTitulo->font();
    titular.setBold(true);
    titular.setPointSizeF(titular.pointSizeF() * 1.2);
    labTitulo->setFont(titular);
    columnas->addWidget(labTitulo);
    auto *cuerpo = new QHBoxLayout;
    columnas->addLayout(cuerpo);

    // The settings, at the left.
    auto *izquierda = new QVBoxLayout;
    cuerpo->addLayout(izquierda);
    TreeCondiciones = new QTreeWidget(marco);
    TreeCondiciones->setObjectName(QStringLiteral("TreeCondiciones"));
    TreeCondiciones->setColumnCount(2);
    TreeCondiciones->setHeaderHidden(true);
    TreeCondiciones->header()->setStretchLastSection(false);
    TreeCondiciones->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The checkbox column keeps 18 pixels, and the text column takes the rest.
    TreeCondiciones->header()->resizeSection(1, 18);
    TreeCondiciones->setMouseTracking(true);
    TreeCondiciones->setMinimumWidth(280);
    izquierda->addWidget(TreeCondiciones);
    NuevasMarcas();
    connect(TreeCondiciones, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int columna) {
        // Only child items react, and only changes in their first column.
        if (columna == 0 && item->parent()) TreeCondicionesToggleCheckbox(item);
    });

    auto *potencia = new QGridLayout;
    izquierda->addLayout(potencia);
    potencia->addWidget(Nombra(new QLabel(marco), txt::Generar::LPotencia), 0, 0);
    TrackBarPotencia = new QSlider(Qt::Horizontal, marco);
    TrackBarPotencia->setObjectName(QStringLiteral("TrackBarPotencia"));
    // Power runs from 1 to 6, and both the arrow keys and paging move one tick.
    TrackBarPotencia->setRange(1, 6);
    TrackBarPotencia->setSingleStep(1);
    TrackBarPotencia->setPageStep(1);
    TrackBarPotencia->setTickPosition(QSlider::TicksBelow);
    TrackBarPotencia->setTickInterval(1);
    potencia->addWidget(TrackBarPotencia, 0, 1);
    labPot = Contador("labPot");
    potencia->addWidget(labPot, 0, 2);
    auto *escala = Nombra(new QLabel(marco), txt::Generar::LEscalaPotencia);
    potencia->addWidget(escala, 1, 1);
    // The scale is a text spaced for the slider's ticks: the slider keeps its
    // width however wide the dialog grows.
    TrackBarPotencia->setFixedWidth(escala->sizeHint().width());
    // An empty stretching fourth column keeps the slider's column at its fixed width.
    potencia->setColumnStretch(3, 1);

    auto *tiempos = new QGridLayout;
    izquierda->addLayout(tiempos);
    tiempos->addWidget(Nombra(new QLabel(marco), txt::Generar::LTiempoMaxSesion), 0, 0);
    EdTiempoMaxSesion = new QSpinBox(marco);
    EdTiempoMaxSesion->setObjectName(QStringLiteral("EdTiempoMaxSesion"));
    tiempos->addWidget(EdTiempoMaxSesion, 0, 1);
    tiempos->addWidget(Nombra(new QLabel(marco), txt::Generar::LSinLimite), 1, 0);
    tiempos->addWidget(Nombra(new QLabel(marco), txt::Generar::LTiempoParada), 2, 0);
    EdTiempoParada = new QSpinBox(marco);
    EdTiempoParada->setObjectName(QStringLiteral("EdTiempoParada"));
    tiempos->addWidget(EdTiempoParada, 2, 1);
    // Two characters, the width the stored values take.
    for (QSpinBox *s : {EdTiempoMaxSesion, EdTiempoParada})
        s->setRange(-9, 99);

    CBGenAvanzada = Nombra(new QCheckBox(marco), txt::Generar::CBGenAvanzada);
    izquierda->addWidget(CBGenAvanzada);
    connect(CBGenAvanzada, &QCheckBox::clicked, this, [this] { CBGenAvanzadaClick(); });
    BConfGenAv = Nombra(new QPushButton(marco), txt::Generar::BConfGenAv);
    izquierda->addWidget(BConfGenAv);
    connect(BConfGenAv, &QPushButton::clicked, this, [this] { BConfGenAvClick(); });
    auto *conjunto = new QHBoxLayout;
    izquierda->addLayout(conjunto);
    wwDBEditConfGen = new QLineEdit(marco);
    wwDBEditConfGen->setObjectName(QStringLiteral("wwDBEditConfGen"));
    wwDBEditConfGen->setReadOnly(true);
    conjunto->addWidget(wwDBEditConfGen);
    // Four navigator buttons move the weight-set cursor through MueveConjunto.
    wwDBNavigatorConfGen = CreaNavegador(marco, QStringLiteral("wwDBNavigatorConfGen"), 4,
                                         [this](int como) { MueveConjunto(como); });
    conjunto->addWidget(wwDBNavigatorConfGen);
    auto *combinaciones = new QHBoxLayout;
    izquierda->addLayout(combinaciones);
    LCombEncontradas = Nombra(new QLabel(marco), txt::Generar::LCombEncontradas);
    combinaciones->addWidget(LCombEncontradas);
    labCombEncontradas = Contador("labCombEncontradas");
    combinaciones->addWidget(labCombEncontradas);
    izquierda->addStretch();

    // The progress, at the right.
    auto *derecha = new QVBoxLayout;
    cuerpo->addLayout(derecha);
    auto *contadores = new QGridLayout;
    derecha->addLayout(contadores);
    contadores->addWidget(Nombra(new QLabel(marco), txt::Generar::LSesiones), 0, 0);
    contadores->addWidget(Nombra(new QLabel(marco), txt::Generar::LTotal), 1, 0);
    labTotSes = Contador("labTotSes");
    contadores->addWidget(labTotSes, 1, 1);
    contadores->addWidget(Nombra(new QLabel(marco), txt::Generar::LActual), 2, 0);
    labActSes = Contador("labActSes");
    contadores->addWidget(labActSes, 2, 1);
    contadores->addWidget(Nombra(new QLabel(marco), txt::Generar::LSinColocar), 3, 0);
    labSinColSes = Contador("labSinColSes");
    contadores->addWidget(labSinColSes, 3, 1);
    contadores->addWidget(Nombra(new QLabel(marco), txt::Generar::LMemoria), 0, 2);
    labMemDisp = Contador("labMemDisp");
    contadores->addWidget(labMemDisp, 0, 3);
    contadores->addWidget(Nombra(new QLabel(marco), txt::Generar::LTiempoTotal), 1, 2);
    OvcClockTotal = Contador("OvcClockTotal");
    contadores->addWidget(OvcClockTotal, 1, 3);
    contadores->addWidget(Nombra(new QLabel(marco), txt::Generar::LTiempoSesion), 2, 2);
    OvcClockSesion = Contador("OvcClockSesion");
    contadores->addWidget(OvcClockSesion, 2, 3);

    DGCuadritos = new TMapaCuadritos(marco);
    derecha->addWidget(DGCuadritos, 0, Qt::AlignHCenter);
    labTextoGen = Contador("labTextoGen");
    labTextoGen->setAlignment(Qt::AlignCenter);
    labTextoGen->setMinimumHeight(64);
    QFont grande = labTextoGen->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.15);
    labTextoGen->setFont(grande);
    derecha->addWidget(labTextoGen);
    auto *filaBotones = new QHBoxLayout;
    derecha->addLayout(filaBotones);
    BGenerar = Nombra(new QPushButton(marco), txt::Generar::BGenerar);
    BParar = Nombra(new QPushButton(marco), txt::Generar::BParar);
    BSigSes = Nombra(new QPushButton(marco), txt::Generar::BSigSes);
    BSalir = Nombra(new QPushButton(marco), txt::Generar::BSalir);
    for (QPushButton *b : {BGenerar, BParar, BSigSes, BSalir}) {
        // No button becomes the default, so Enter does not start or stop a run.
        b->setAutoDefault(false);
        filaBotones->addWidget(b);
    }
    derecha->addStretch();
    connect(BGenerar, &QPushButton::clicked, this, [this] { BGenerarClick(); });
    connect(BParar, &QPushButton::clicked, this, [this] { BPararClick(); });
    connect(BSigSes, &QPushButton::clicked, this, [this] { BSigSesClick(); });
    connect(BSalir, &QPushButton::clicked, this, [this] { BSalirClick(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Once a second the clocks are redrawn and ::Timer1Timer runs.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // Set before FormCreate, so code it calls can already reach the dialog through FormGenerar.
    FormGenerar = this;
    FormCreate();
}

TFormGenerar::~TFormGenerar()
{
    // Hands nullptr to FijaVentanaGen, so it is not left pointing at a destroyed dialog.
    FijaVentanaGen(nullptr);
    if (FormGenerar == this) FormGenerar = nullptr;
}

QLabel *TFormGenerar::Contador(const char *nombre)
{
    auto *l = new QLabel(this);
    l->setObjectName(QLatin1String(nombre));
    NoTraducir(l);
    return l;
}

void TFormGenerar::FormCreate()
{
    for (QLabel *l : {labMemDisp, labTotSes, labActSes, labSinColSes, labPond, labAlter, labContig, labPrefer,
                      labProhib, labPot, labTextoGen, labCombEncontradas})
        l->clear();
    // The controls start from the global settings of the last run.
    TrackBarPotencia->setValue(Potencia);
    CBGenAvanzada->setChecked(Avanzada != 0);
    CargaArbol();
    EdTiempoMaxSesion->setValue(MinutosSesion);
    EdTiempoParada->setValue(SegundosParada);
    // Parar and Saltar stay hidden until Botones shows them for a run.
    BParar->hide();
    BSigSes->hide();

    // The dialog is handed over and initialised before the clocks start, so the total time counts
    // from here.
    FijaVentanaGen(this);
    IniciaDialogoGen();
    total_.start();
    refresco_.start();
    Timer1->start();
    MuestraMemoria();
    ActualizaRelojes();

    // The map's rows: the groups in the order of their table, else by slot.
    // The table is the data-entry window's: it is read where it stands, so
    // that the group tab stays on the group the user chose.
    DGCuadritos->GruposCuadritos.clear();
    // Rows are read through Filas and Valor rather than by moving the cursor, so the group table's
    // current row is left alone.
    if (DataMod) {
        try {
            plat::Tabla &t = DataMod->TablaGrup;
            if (!t.Active()) t.Open();
            const int campo = t.FieldByName(QStringLiteral("ID")).Index();
            for (std::uint32_t registro : t.Filas()) {
                const QVariant v = t.Valor(registro, campo);
                // A null ID becomes -1, and that or any ID outside 0 to MaxGrup-1 is skipped.
                const int id = v.isNull() ? -1 : v.toInt();
                if (id >= 0 && id < MaxGrup) DGCuadritos->GruposCuadritos.push_back(id);
            }
        } catch (const plat::ErrorTabla &) {
        }
    }
    // Used when the table gives no rows or fails: every group slot whose ID is below IdVacio, in
    // slot order.
    if (DGCuadritos->GruposCuadritos.empty())
        for (int g = 0; g < NGrup; ++g)
            if (ListaGrup[g].ID < IdVacio) DGCuadritos->GruposCuadritos.push_back(g);
    if (plat::Tabla *t = TablaConfGen()) {
        try {
            // An open failure is ignored; MuestraConjunto then shows an empty box and
            // LeeParametros sends no weights.
            if (!t->Active()) t->Open();
        } catch (const plat::ErrorTabla &) {
        }
    }
    AnchoConjuntos();
    MuestraConjunto();
}

// The box is as wide as the longest description of the weight sets, so that
// the weights written in it are read whole whichever set is shown; but no
// wider than 50 characters, or the long descriptions of the wizard's sets
// would stretch the whole dialog: those are read whole in the box's tip.
void TFormGenerar::AnchoConjuntos()
{
    plat::Tabla *t = TablaConfGen();
    if (!t || !t->Active() || t->IsEmpty()) return;
    // The cursor is bookmarked and bound controls are frozen, so the scan neither moves the shown
    // set nor redraws it.
    const plat::Marca marca = t->GetBookmark();
    t->DisableControls();
    for (t->First(); !t->Eof(); t->Next())
        AnchoParaConjunto(t->FieldByName(QStringLiteral("DESCRIP")).AsString());
    try {
        t->GotoBookmark(marca);
    } catch (const plat::ErrorTabla &) {
        // If the bookmark cannot be restored, the first row becomes current.
        t->First();
    }
    t->EnableControls();
}

void TFormGenerar::AnchoParaConjunto(const QString &texto)
{
    QStyleOptionFrame o;
    o.initFrom(wwDBEditConfGen);
    const int marco =
        wwDBEditConfGen->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, wwDBEditConfGen);
    const QMargins m = wwDBEditConfGen->textMargins();
    const QFontMetrics fm = wwDBEditConfGen->fontMetrics();
    // The text's width is capped at 50 average character widths, however long the description.
    const int anchoTexto = std::min(fm.horizontalAdvance(texto.trimmed()), 50 * fm.averageCharWidth());
    // 8: the inner margin QLineEdit keeps around its text.
    const int ancho = anchoTexto + 2 * marco + m.left() + m.right() + 8;
    // The box only grows, so after AnchoConjuntos it fits the widest set seen.
    if (ancho > wwDBEditConfGen->minimumWidth()) wwDBEditConfGen->setMinimumWidth(ancho);
}

void TFormGenerar::MuestraConjunto()
{
    plat::Tabla *t = TablaConfGen();
    QString texto;
    if (t && t->Active() && !t->IsEmpty()) {
        // A cursor at both Bof and Eof is on no row, so it is moved to the first row before the
        // field is read.
        if (t->Eof() && t->Bof()) t->First();
        texto = t->FieldByName(QStringLiteral("DESCRIP")).AsString();
    }
    // Widens the box for a description the table scan did not cover.
    AnchoParaConjunto(texto);
    wwDBEditConfGen->setText(texto);
    wwDBEditConfGen->setToolTip(texto.trimmed());
    // Scrolls to the start, so a long description shows its first words.
    wwDBEditConfGen->setCursorPosition(0);
}

void TFormGenerar::MueveConjunto(int como)
{
    plat::Tabla *t = TablaConfGen();
    if (!t || !t->Active()) return;
    MueveCursor(*t, como);
    MuestraConjunto();
}

void TFormGenerar::LeeParametros()
{
    ParametrosGen p;
    p.Potencia = TrackBarPotencia->value();
    TreeCondiciones->expandAll();
    for (int n = 0; n < kNodosCondicion; ++n)
        p.Eleccion[n] = EleccionNodo(n);
    p.MinutosSesion = EdTiempoMaxSesion->value();
    p.SegundosParada = EdTiempoParada->value();
    p.Avanzada = CBGenAvanzada->isChecked();
    // Weights are sent only from a current row; with no open or non-empty table, p keeps its own
    // PesosConjunto.
    if (plat::Tabla *t = TablaConfGen(); t && t->Active() && !t->IsEmpty()) {
        auto peso = [t](const char *campo) { return t->FieldByName(QLatin1String(campo)).AsInteger(); };
        // Pesos takes PONDER before ALTER, unlike the order of the fields in the table.
        p.PesosConjunto = ParametrosGen::Pesos{peso("HUECOS"), peso("PROHIB"), peso("PREFER"), peso("PONDER"),
                                               peso("ALTER")};
    }
    // The widgets below then take p's minutes, half-hour choice and advanced flag as they stand
    // after AplicaParametros.
    AplicaParametros(p);
    EdTiempoMaxSesion->setValue(p.MinutosSesion);
    MarcaEleccion(kNodoMitadHora, p.Eleccion[kNodoMitadHora]);
    if (p.Avanzada != CBGenAvanzada->isChecked()) {
        CBGenAvanzada->setChecked(p.Avanzada);
        // Repaints at once instead of waiting for the event loop.
        CBGenAvanzada->repaint();
    }
}

void TFormGenerar::Rotulo(RotuloGen r, const QString &texto)
{
    QLabel *l = nullptr;
    switch (r) {
    case RotuloGen::MemDisp:
        l = labMemDisp;
        break;
    case RotuloGen::TotSes:
        l = labTotSes;
        break;
    case RotuloGen::ActSes:
        l = labActSes;
        break;
    case RotuloGen::SinColSes:
        l = labSinColSes;
        break;
    case RotuloGen::Pond:
        l = labPond;
        break;
    case RotuloGen::Alter:
        l = labAlter;
        break;
    case RotuloGen::Contig:
        l = labContig;
        break;
    case RotuloGen::Prefer:
        l = labPrefer;
        break;
    case RotuloGen::Prohib:
        l = labProhib;
        break;
    case RotuloGen::Pot:
        l = labPot;
        break;
    case RotuloGen::TextoGen:
        l = labTextoGen;
        break;
    case RotuloGen::CombEncontradas:
        l = labCombEncontradas;
        break;
    }
    // Skips setText when the text is unchanged, so frequent calls do not repaint or relayout the
    // label.
    if (l && l->text() != texto) l->setText(texto);
}

void TFormGenerar::Botones(BotonesGen b)
{
    // Reposo shows Generar and Salir, EnMarcha shows Parar and Saltar, Repaso shows only Parar,
    // and Terminado shows only Salir.
    BGenerar->setVisible(b == BotonesGen::Reposo);
    BSalir->setVisible(b == BotonesGen::Reposo || b == BotonesGen::Terminado);
    BParar->setVisible(b == BotonesGen::EnMarcha || b == BotonesGen::Repaso);
    BSigSes->setVisible(b == BotonesGen::EnMarcha);
}

// Stopping freezes the elapsed time in sesionParada_. A second stop keeps the first value, because
// sesionEnMarcha_ is already false.
void TFormGenerar::RelojSesion(bool enMarcha)
{
    if (enMarcha) {
        sesion_.start();
    } else if (sesionEnMarcha_) {
        sesionParada_ = double(sesion_.elapsed()) / 1000.0;
    }
    sesionEnMarcha_ = enMarcha;
}

double TFormGenerar::SegundosSesion()
{
    // A running session reads live, so 2500 ms gives 2.5; a stopped one reads the frozen value.
    return sesionEnMarcha_ ? double(sesion_.elapsed()) / 1000.0 : sesionParada_;
}

double TFormGenerar::SegundosTotal()
{
    return double(total_.elapsed()) / 1000.0;
}

void TFormGenerar::ActualizaRelojes()
{
    OvcClockTotal->setText(Reloj(SegundosTotal()));
    OvcClockSesion->setText(Reloj(SegundosSesion()));
}

void TFormGenerar::MuestraMemoria()
{
    // The counter and the clocks as often as the user can see them, not for
    // every candidate; the events as often as the pump lets them run.
    if (refresco_.elapsed() >= kRefrescoMs) {
        refresco_.restart();
        Rotulo(RotuloGen::MemDisp, QString::number(MemoriaOcupada * 100));
        ActualizaRelojes();
    }
    // Pending events are processed on every call, whether or not the counters were redrawn.
    plat::ProcesaMensajes();
}

void TFormGenerar::RepintaCuadritos()
{
    // A hidden map is not asked to repaint.
    if (DGCuadritos->isVisible()) DGCuadritos->update();
}

void TFormGenerar::Sonido(const QString &archivo)
{
    // The sound's file name is taken relative to the current directory.
    plat::ReproduceSonido(plat::BuscaArchivo(plat::Une(plat::DirActual(), archivo)));
}

int TFormGenerar::MuestraCambios(int modo)
{
    VerCambios vista;
    return ::MuestraCambios(vista, modo);
}

void TFormGenerar::Cierra()
{
    done(plat::RespCancelar);
}

void TFormGenerar::MuestraMarcoDatos()
{
    // Only sets a flag; GenerarHorario shows the check errors after the dialog has closed.
    ErroresPendientes = true;
}

int TFormGenerar::SalvaDatos()
{
    Principal *p = PrincipalInstalada();
    // Without a main window the result comes from ::SalvarDatos; with one, its save command runs
    // and 1 is returned.
    if (!p) return ::SalvarDatos();
    p->MSalvarDatosClick();
    return 1;
}

void TFormGenerar::PonTitulo()
{
    if (Principal *p = PrincipalInstalada()) p->PonTitulo();
}

void TFormGenerar::BGenerarClick()
{
    ::BGenerarClick();
}

void TFormGenerar::BPararClick()
{
    ::BPararClick();
}

void TFormGenerar::BSigSesClick()
{
    ::BSigSesClick();
}

void TFormGenerar::BSalirClick()
{
    // Shown again by Saltar Sesión while a moving run goes on: the dialog
    // leaves only once the run is out of its loop.
    if (GeneracionEnCurso()) return;
    ::BSalirClick();
}

void TFormGenerar::Timer1Timer()
{
    // Runs alongside MuestraMemoria's redraws, so the clocks still move while the search is idle.
    ActualizaRelojes();
    ::Timer1Timer();
}

void TFormGenerar::reject()
{
    // Escape leaves only where Salir would.
    if (!GeneracionEnCurso() && BSalir->isVisible()) BSalirClick();
}

void TFormGenerar::closeEvent(QCloseEvent *e)
{
    // The close request is refused while a run is in progress.
    if (GeneracionEnCurso()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFormGenerar::done(int r)
{
    // FormClose runs before the dialog ends, whether it ends through Cierra, Salir or Escape.
    FormClose();
    QDialog::done(r);
}

void TFormGenerar::changeEvent(QEvent *e)
{
    // The caption comes from the language file after the dialog is made.
    if (e->type() == QEvent::WindowTitleChange && labTitulo) labTitulo->setText(windowTitle());
    QDialog::changeEvent(e);
}

void TFormGenerar::FormClose()
{
    // done may be called more than once; the cleanup runs only the first time.
    if (cerrado_) return;
    cerrado_ = true;
    CierraDialogoGen();
    Timer1->stop();
    RelojSesion(false);
    // Closing the table here is why FormCreate reopens it on the next run.
    if (plat::Tabla *t = TablaConfGen()) t->Close();
}

// ---------------------------------------------------------------------------
// The request

void GenerarHorario(const QString &modo)
{
    // The run works on what the user typed, to the last cell.
    ConfirmaEdiciones();
    // When preparation fails, no dialog opens; check errors are shown if there are any.
    if (!PreparaGeneracion(modo)) {
        if (HayErrores) MuestraErroresComprobacion();
        return;
    }
    Principal *principal = PrincipalInstalada();
    QWidget *ventana = principal ? principal->Ventana() : nullptr;
    // Read inside the block before the dialog is destroyed, and acted on after.
    bool detenida = false;
    {
        // The block destroys the dialog, which also clears FijaVentanaGen, before any error or
        // incident is shown.
        TFormGenerar dialogo(ventana);
        TraduceForm(&dialogo);
        // A run started from the wizard takes the wizard's choices.
        if (principal && principal->DesdeAsistente) dialogo.AplicaAsistente(EleccionAsistente);
        if (const QScreen *pantalla = dialogo.screen()) {
            // The dialog is sized first, so that centring on the screen's available area uses its
            // real size.
            dialogo.adjustSize();
            dialogo.move(pantalla->availableGeometry().center() - dialogo.rect().center());
        }
        dialogo.exec();
        detenida = dialogo.ErroresPendientes;
    }
    FormGenerar = nullptr;
    // The checks of the run itself stopped it.
    if (detenida) MuestraErroresComprobacion();
    if (principal && !HayErrores) {
        bool abierta = false;
        // The solution frame is opened only if no entry of SolucAbierta is non-zero.
        for (int s : principal->SolucAbierta)
            abierta = abierta || s;
        if (!abierta) principal->AbreMarcoSoluc();
    }
    MuestraIncidencias(ventana);
    // Announces that the timetable changed, whether or not the run produced one.
    AvisaCambio(Cambio::Horario);
}
