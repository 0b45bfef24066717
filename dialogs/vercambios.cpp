#include "dialogs/vercambios.h"

#include "core/config.h"
#include "core/estados.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "dialogs/vercambios_textos.h"
#include "engine/cuadros.h"
#include "engine/propuestas.h"
#include "platform/codepage.h"
#include "ui/ayuda.h"
#include "ui/colores.h"
#include "ui/lienzo.h"
#include "ui/principal.h"
#include "ui/rejilladibujo.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

TFormVerCambios *FormVerCambiosVentana = nullptr;

namespace {

// Windows colour values (0x00BBGGRR) of the viewer.
constexpr std::int32_t kDegradadoExtremos = 14734780, kDegradadoCentro = 13549973;
constexpr std::int32_t kFondoCajas = 15466238;
constexpr std::int32_t kAzulTitulo = 0xFF0000;
const QColor kAmarillo(0xFF, 0xFF, 0x00), kLima(0x00, 0xFF, 0x00), kAguamarina(0x00, 0xFF, 0xFF);
const QColor kFondoCabecera(0xF0, 0xF0, 0xF0);
// The columns of the moves grid.
constexpr int kAnchosCambios[10] = {30, 38, 39, 40, 39, 29, 26, 31, 92, 87};

// The panels of the viewer's top, shaded from the bottom up; `ancho` the
// width the panel asks for when there is room, its contents' when wider.
class PanelDegradado : public QWidget
{
public:
    explicit PanelDegradado(QWidget *padre, int ancho = 0) : QWidget(padre), ancho_(ancho) {}
    QSize sizeHint() const override
    {
        QSize s = QWidget::sizeHint();
        s.setWidth(std::max(s.width(), ancho_));
        return s;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, height(), 0, 0);
        g.setColorAt(0.0, ColorWindows(kDegradadoExtremos));
        g.setColorAt(0.5, ColorWindows(kDegradadoCentro));
        g.setColorAt(1.0, ColorWindows(kDegradadoExtremos));
        p.fillRect(rect(), g);
    }

private:
    int ancho_ = 0;
};

// A heading over two columns, which wraps rather than widen them: its lines
// are never narrower than its longest word, so that no word is broken.
class RotuloPartido : public QLabel
{
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override
    {
        QSize s = QLabel::minimumSizeHint();
        const QFontMetrics m(font());
        int palabra = 0;
        for (const QString &p : text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            palabra = std::max(palabra, m.horizontalAdvance(p));
        const QMargins marco = contentsMargins();
        s.setWidth(std::max(s.width(), palabra + marco.left() + marco.right() + 2 * margin()));
        return s;
    }
};

// A colour sample of the legend.
QWidget *Muestra(QWidget *padre, const char *nombre, const QColor &color)
{
    auto *m = new QFrame(padre);
    m->setObjectName(QLatin1String(nombre));
    m->setFixedSize(24, 14);
    m->setFrameShape(QFrame::Box);
    m->setAutoFillBackground(true);
    QPalette pal = m->palette();
    pal.setColor(QPalette::Window, color);
    m->setPalette(pal);
    return m;
}

QFont Arial(int puntos, bool negrita = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}

// A value of the evaluation: red Arial.
QLabel *Valor(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    NoTraducir(l);
    l->setFont(Arial(10, true));
    l->setStyleSheet(QStringLiteral("color: #ff0000"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the usual values, so that the columns keep still from one
    // proposal to the next; a longer value widens its column.
    l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(QStringLiteral("-0000.0")));
    return l;
}

// The font of the timetables' cells and headings, and the headings as they
// are written: a day's first four letters, an hour's text.
QFont FuenteCeldas()
{
    return Arial(7);
}
QString CabeceraDia(int d)
{
    return NombresDias[std::clamp(d, 0, 6)].left(4);
}
QString CabeceraHora(int h)
{
    return plat::DesdeAnsiCampo(TextosHoras[std::clamp(2 * h, 0, 39)].TEXTOHOR, sizeof TextosHoras[0].TEXTOHOR);
}
int AnchoTexto(const QFontMetricsF &m, const QString &texto)
{
    return int(std::ceil(m.horizontalAdvance(texto)));
}

const ProfRec *TablaDeTag(int tag)
{
    switch (tag / 1000) {
    case 1:
        return ListaProf;
    case 2:
        return ListaGrup;
    case 3:
        return ListaAula;
    default:
        return nullptr;
    }
}

QColor ColorMarca(int marca)
{
    switch (marca) {
    case 3:
        return kAmarillo;
    case 1:
        return kLima;
    case 2:
        return kAguamarina;
    default:
        return Qt::white;
    }
}

} // namespace

TFormVerCambios::TFormVerCambios(QWidget *padre) : FormaModal(padre)
{
    setObjectName(QStringLiteral("FormVerCambios"));
    PonContextoAyuda(this, 1065);
    setWindowTitle(Mensaje(txt::VerCambios::FormVerCambios));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    resize(1244, 792);

    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);

    // The top: buttons and legend at the left, the evaluation at the right.
    // As high as its contents need, at least its height of origin.
    auto *panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setMinimumHeight(121);
    panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    todo->addWidget(panel1);
    arriba_ = new QBoxLayout(QBoxLayout::LeftToRight, panel1);
    arriba_->setContentsMargins(0, 0, 0, 0);
    arriba_->setSpacing(0);
    auto *draw1 = new PanelDegradado(panel1, 500);
    draw1->setObjectName(QStringLiteral("Draw3D1"));
    arriba_->addWidget(draw1);
    auto *draw2 = new PanelDegradado(panel1);
    draw2->setObjectName(QStringLiteral("Draw3D2"));
    arriba_->addWidget(draw2, 1);
    draw1_ = draw1;
    draw2_ = draw2;

    auto boton = [](QWidget *padre, const TextoDef &t) {
        auto *b = Nombra(new QPushButton(padre), t);
        b->setAutoDefault(false);
        return b;
    };
    auto *izquierda = new QVBoxLayout(draw1);
    izquierda->setContentsMargins(6, 4, 6, 4);
    izquierda->setSpacing(2);
    auto *fila1 = new QHBoxLayout;
    izquierda->addLayout(fila1);
    BPoner = boton(draw1, txt::VerCambios::BPoner);
    BNoPoner = boton(draw1, txt::VerCambios::BNoPoner);
    BPonerDesplazadas = boton(draw1, txt::VerCambios::BPonerDesplazadas);
    BAlto = boton(draw1, txt::VerCambios::BAlto);
    for (QPushButton *b : {BPoner, BNoPoner, BPonerDesplazadas, BAlto})
        fila1->addWidget(b);
    fila1->addStretch();
    auto *fila2 = new QHBoxLayout;
    izquierda->addLayout(fila2);
    BPrimera = boton(draw1, txt::VerCambios::BPrimera);
    BAnterior = boton(draw1, txt::VerCambios::BAnterior);
    BSiguiente = boton(draw1, txt::VerCambios::BSiguiente);
    BUltima = boton(draw1, txt::VerCambios::BUltima);
    for (QPushButton *b : {BPrimera, BAnterior, BSiguiente, BUltima}) {
        b->setMaximumWidth(76);
        fila2->addWidget(b);
    }
    LCombinaciones = Nombra(new QLabel(draw1), txt::VerCambios::LCombinaciones);
    LActual = Nombra(new QLabel(draw1), txt::VerCambios::LActual);
    for (QLabel *l : {LCombinaciones, LActual}) {
        l->setFont(Arial(10, true));
        fila2->addSpacing(8);
        fila2->addWidget(l);
    }
    fila2->addStretch();
    BSalvarEstado = boton(draw1, txt::VerCambios::BSalvarEstado);
    auto *fila3 = new QHBoxLayout;
    izquierda->addLayout(fila3);
    fila3->addWidget(BSalvarEstado);
    fila3->addStretch();
    auto *fila4 = new QHBoxLayout;
    izquierda->addLayout(fila4);
    Shape1 = Muestra(draw1, "Shape1", kAguamarina);
    LDestino = Nombra(new QLabel(draw1), txt::VerCambios::LDestino);
    Shape2 = Muestra(draw1, "Shape2", kLima);
    LOrigen = Nombra(new QLabel(draw1), txt::VerCambios::LOrigen);
    Shape3 = Muestra(draw1, "Shape3", kAmarillo);
    LOrigenyDestino = Nombra(new QLabel(draw1), txt::VerCambios::LOrigenyDestino);
    for (auto [m, l] :
         {std::pair{Shape1, LDestino}, std::pair{Shape2, LOrigen}, std::pair{Shape3, LOrigenyDestino}}) {
        fila4->addWidget(m);
        fila4->addWidget(l);
        fila4->addSpacing(8);
    }
    fila4->addStretch();

    auto *eval = new QGridLayout(draw2);
    eval->setContentsMargins(8, 4, 8, 4);
    eval->setHorizontalSpacing(6);
    LHuecos = Nombra(new RotuloPartido(draw2), txt::VerCambios::LHuecos);
    LOtras = Nombra(new RotuloPartido(draw2), txt::VerCambios::LOtras);
    LAlternas = Nombra(new QLabel(draw2), txt::VerCambios::LAlternas);
    LPonderacion = Nombra(new QLabel(draw2), txt::VerCambios::LPonderacion);
    LValoracion = Nombra(new QLabel(draw2), txt::VerCambios::LValoracion);
    LTotal = Nombra(new QLabel(draw2), txt::VerCambios::LTotal);
    LMedia = Nombra(new QLabel(draw2), txt::VerCambios::LMedia);
    label4 = Nombra(new QLabel(draw2), txt::VerCambios::label4);
    label5 = Nombra(new QLabel(draw2), txt::VerCambios::label5);
    for (QLabel *l : {LHuecos, LOtras}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
    }
    eval->addWidget(LHuecos, 0, 1, 1, 2, Qt::AlignCenter);
    eval->addWidget(LOtras, 0, 3, 1, 2, Qt::AlignCenter);
    eval->addWidget(LAlternas, 0, 5, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    eval->addWidget(LPonderacion, 0, 6, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    eval->addWidget(LValoracion, 0, 7, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    // On the line of the three headings beside them.
    eval->addWidget(LTotal, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    eval->addWidget(LMedia, 1, 2, Qt::AlignRight | Qt::AlignBottom);
    eval->addWidget(label4, 1, 3, Qt::AlignRight | Qt::AlignBottom);
    eval->addWidget(label5, 1, 4, Qt::AlignRight | Qt::AlignBottom);
    LEstadoActual = Nombra(new QLabel(draw2), txt::VerCambios::LEstadoActual);
    LPropuesta = Nombra(new QLabel(draw2), txt::VerCambios::LPropuesta);
    labHuecosp0 = Valor(draw2, "labHuecosp0");
    labHuecospm0 = Valor(draw2, "labHuecospm0");
    labxp0 = Valor(draw2, "labxp0");
    labpp0 = Valor(draw2, "labpp0");
    labAlter0 = Valor(draw2, "labAlter0");
    labPonder0 = Valor(draw2, "labPonder0");
    labValor0 = Valor(draw2, "labValor0");
    labHuecosp = Valor(draw2, "labHuecosp");
    labHuecospm = Valor(draw2, "labHuecospm");
    labxp = Valor(draw2, "labxp");
    labpp = Valor(draw2, "labpp");
    labAlter = Valor(draw2, "labAlter");
    labPonder = Valor(draw2, "labPonder");
    labValor = Valor(draw2, "labValor");
    const std::array<QLabel *, 8> actual = {LEstadoActual, labHuecosp0, labHuecospm0, labxp0,
                                            labpp0,        labAlter0,   labPonder0,   labValor0};
    const std::array<QLabel *, 8> propuesta = {LPropuesta, labHuecosp, labHuecospm, labxp,
                                               labpp,      labAlter,   labPonder,   labValor};
    for (int c = 0; c < 8; ++c) {
        eval->addWidget(actual[std::size_t(c)], 2, c);
        eval->addWidget(propuesta[std::size_t(c)], 3, c);
    }
    eval->setColumnStretch(8, 1);

    // Below: the moves or the diagnosis at the left, the timetables.
    auto *panel2 = new QWidget(this);
    panel2_ = panel2;
    panel2->setObjectName(QStringLiteral("Panel2"));
    todo->addWidget(panel2, 1);
    auto *abajo = new QHBoxLayout(panel2);
    abajo->setContentsMargins(0, 0, 0, 0);
    abajo->setSpacing(2);
    auto *panel3 = new QWidget(panel2);
    panel3->setObjectName(QStringLiteral("Panel3"));
    panel3->setFixedWidth(486);
    abajo->addWidget(panel3);
    auto *columna = new QVBoxLayout(panel3);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    StringGridCambios = new QTableWidget(50, 10, panel3);
    StringGridCambios->setObjectName(QStringLiteral("StringGridCambios"));
    StringGridCambios->setFont(Arial(8));
    StringGridCambios->setFixedHeight(295);
    StringGridCambios->verticalHeader()->hide();
    StringGridCambios->verticalHeader()->setDefaultSectionSize(18);
    StringGridCambios->horizontalHeader()->setFixedHeight(
        std::max(18, StringGridCambios->horizontalHeader()->sizeHint().height()));
    StringGridCambios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridCambios->setSelectionMode(QAbstractItemView::NoSelection);
    for (int c = 0; c < 10; ++c)
        StringGridCambios->setColumnWidth(c, kAnchosCambios[c]);
    columna->addWidget(StringGridCambios);
    ListBox = new QListWidget(panel3);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    QFont lista = ListBox->font();
    lista.setPointSize(10);
    ListBox->setFont(lista);
    columna->addWidget(ListBox, 1);

    PageControl1 = new QTabWidget(panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    abajo->addWidget(PageControl1, 1);
    const std::array<const TextoDef *, 3> pestanas = {
        &txt::VerCambios::TabProfes, &txt::VerCambios::TabGrupos, &txt::VerCambios::TabAulas};
    const char *cajas[3] = {"ScrollBoxProfes", "ScrollBoxGrupos", "ScrollBoxAulas"};
    for (int k = 0; k < 3; ++k) {
        auto *pagina = new QWidget(PageControl1);
        PageControl1->addTab(pagina, QString());
        Nombra(pagina, *pestanas[std::size_t(k)]);
        auto *l = new QVBoxLayout(pagina);
        l->setContentsMargins(0, 0, 0, 0);
        auto *caja = new QScrollArea(pagina);
        caja->setObjectName(QLatin1String(cajas[k]));
        caja->setWidgetResizable(false);
        auto *contenido = new QWidget;
        contenido->setAutoFillBackground(true);
        QPalette pal = contenido->palette();
        pal.setColor(QPalette::Window, ColorWindows(kFondoCajas));
        contenido->setPalette(pal);
        caja->setWidget(contenido);
        l->addWidget(caja);
        cajas_[std::size_t(k)] = caja;
        caja->installEventFilter(this);
        (k == 0 ? TabProfes : k == 1 ? TabGrupos : TabAulas) = pagina;
    }
    ScrollBoxProfes = cajas_[0];
    ScrollBoxGrupos = cajas_[1];
    ScrollBoxAulas = cajas_[2];
    // The model of every timetable grid, never shown.
    auto *plantilla = new RejillaDibujo(ScrollBoxProfes->widget());
    plantilla->setObjectName(QStringLiteral("DrawGrid1"));
    plantilla->hide();

    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { FormResize(); });
    connect(BPoner, &QPushButton::clicked, this, [this] { done(plat::RespOk); });
    connect(BNoPoner, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    connect(BAlto, &QPushButton::clicked, this, [this] { done(3); });
    connect(BPonerDesplazadas, &QPushButton::clicked, this, [this] { done(plat::RespSi); });
    connect(BPrimera, &QPushButton::clicked, this, [this] { BPrimeraClick(); });
    connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
    connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
    connect(BUltima, &QPushButton::clicked, this, [this] { BUltimaClick(); });
    connect(BSalvarEstado, &QPushButton::clicked, this, [this] { BSalvarEstadoClick(); });
    // A state is kept beside the data file, as the main window's "Salvar
    // estado actual" keeps it.
    BSalvarEstado->setEnabled(DatosCargados && !CarpetaDatos().isEmpty());

    FormVerCambiosVentana = this;
}

TFormVerCambios::~TFormVerCambios()
{
    if (FormVerCambiosVentana == this) FormVerCambiosVentana = nullptr;
}

void TFormVerCambios::Prepara(VerCambios &v)
{
    modo_ = v.Modo;
    setProperty("Tag", modo_);
    combinaciones_ = LCombinaciones->text();
    actual_ = LActual->text();
    if (modo_ == 2) {
        LCombinaciones->setText(combinaciones_ + QStringLiteral(" ") + QString::number(NPropuestas));
        const FilaCambios titulos = TitulosCambios();
        StringGridCambios->setHorizontalHeaderLabels(QStringList(titulos.begin(), titulos.end()));
        ListBox->hide();
        // The moves fill the column.
        StringGridCambios->setMinimumHeight(0);
        StringGridCambios->setMaximumHeight(QWIDGETSIZE_MAX);
        StringGridCambios->show();
    } else {
        for (QLabel *l : {LPropuesta, labHuecosp, labHuecospm, labxp, labpp, labAlter, labPonder, labValor})
            l->hide();
        StringGridCambios->hide();
        ListBox->clear();
        ListBox->addItems(v.Lineas);
        ListBox->show();
        if (v.Imposible) {
            BPoner->hide();
            BPonerDesplazadas->hide();
        }
    }
    imposible_ = v.Imposible != 0;
    FormActivate();
    Actualiza();
}

void TFormVerCambios::FormActivate()
{
    const bool uno = modo_ == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{BAlto, BAnterior, BSiguiente, BPrimera, BUltima})
        w->setVisible(!uno);
    LCombinaciones->setVisible(!uno);
    LActual->setVisible(!uno);
    // An impossible move keeps only No poner.
    BPonerDesplazadas->setVisible(uno && !imposible_);
    BPoner->setVisible(!imposible_);
}

void TFormVerCambios::MuestraPropuesta()
{
    const int p = PropuestaActual;
    const std::vector<FilaCambios> filas = FilasCambios(p);
    StringGridCambios->clearContents();
    StringGridCambios->setRowCount(std::max(49, int(filas.size())));
    for (int f = 0; f < int(filas.size()); ++f)
        for (int c = 0; c < 10; ++c)
            StringGridCambios->setItem(f, c, new QTableWidgetItem(filas[std::size_t(f)][std::size_t(c)]));
    // Each column at least as wide as it was drawn, wider when its texts need it.
    for (int c = 0; c < 10; ++c) {
        StringGridCambios->resizeColumnToContents(c);
        StringGridCambios->setColumnWidth(c, std::max(StringGridCambios->columnWidth(c), kAnchosCambios[c]));
    }
    LActual->setText(actual_ + QStringLiteral(" ") + QString::number(p + 1));

    auto pon = [](const std::array<QLabel *, 7> &labels, const PropuestaRec &r) {
        const std::array<QString, 7> t = TextosValoracion(r);
        for (int i = 0; i < 7; ++i)
            labels[std::size_t(i)]->setText(t[std::size_t(i)]);
    };
    if (p >= 0 && p < kPropuestas)
        pon({labHuecosp, labHuecospm, labxp, labpp, labAlter, labPonder, labValor}, Propuestas[p]);
    pon({labHuecosp0, labHuecospm0, labxp0, labpp0, labAlter0, labPonder0, labValor0}, Valoracion);
}

void TFormVerCambios::Actualiza()
{
    MuestraPropuesta();
    for (QScrollArea *c : cajas_)
        c->hide();
    for (std::vector<Horario> &hs : horarios_) {
        for (Horario &h : hs) {
            delete h.Rejilla;
            delete h.Titulo;
        }
        hs.clear();
    }
    const RecursosCambios r = RecursosTocados(PropuestaActual);
    auto nombre = [](const ProfRec &x, bool conNombre) {
        const QString abrev = plat::DesdeAnsiCampo(x.ABREV, sizeof x.ABREV);
        return conNombre
                   ? QStringLiteral(" (%1)-%2").arg(abrev, plat::DesdeAnsiCampo(x.NOMBRE, sizeof x.NOMBRE))
                   : QStringLiteral(" %1").arg(abrev);
    };
    for (int t : r.Prof)
        NuevoHorario(0, 1000 + t, nombre(ListaProf[t], true));
    for (int g : r.Grup)
        NuevoHorario(1, 2000 + g, nombre(ListaGrup[g], false));
    for (int a : r.Aula)
        NuevoHorario(2, 3000 + a, nombre(ListaAula[a], false));

    // The grids of a kind share one size, which their headings and titles
    // set; every page has room for one grid of the widest kind.
    const QFontMetricsF celdas(FuenteCeldas());
    TextosRejillaCambios textos;
    for (int d = 0; d < NDias; ++d)
        textos.Dia = std::max(textos.Dia, AnchoTexto(celdas, CabeceraDia(d)));
    for (int h = 0; h < NHoras; ++h)
        textos.Hora = std::max(textos.Hora, AnchoTexto(celdas, CabeceraHora(h)));
    textos.Linea = int(std::ceil(celdas.height()));
    int casilla = 0;
    for (int k = 0; k < 3; ++k) {
        TextosRejillaCambios t = textos;
        for (const Horario &h : horarios_[std::size_t(k)]) {
            t.Titulo = std::max(t.Titulo, h.Titulo->sizeHint().width());
            t.AltoTitulo = std::max(t.AltoTitulo, h.Titulo->sizeHint().height());
        }
        geometrias_[std::size_t(k)] = Geometria(t);
        for (Horario &h : horarios_[std::size_t(k)])
            PreparaRejilla(h.Rejilla, h.Titulo, geometrias_[std::size_t(k)]);
        if (!horarios_[std::size_t(k)].empty()) casilla = std::max(casilla, geometrias_[std::size_t(k)].AnchoCasilla);
    }
    for (QScrollArea *c : cajas_) {
        // What RejillasPorFila asks for one grid, the frame and a scroll bar.
        const int barra = c->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, c);
        c->setMinimumWidth(casilla > 0 ? casilla + 30 + 2 * c->frameWidth() + barra : 0);
        c->show();
    }
    FormResize();
}

void TFormVerCambios::NuevoHorario(int tipo, int tag, const QString &titulo)
{
    QWidget *contenido = cajas_[std::size_t(tipo)]->widget();
    Horario h;
    h.Tag = tag;
    h.Rejilla = new RejillaDibujo(contenido);
    h.Rejilla->setObjectName(QStringLiteral("DrawGrid%1").arg(tag));
    h.Titulo = new QLabel(titulo, contenido);
    NoTraducir(h.Titulo);
    h.Titulo->setFont(Arial(8));
    h.Titulo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    h.Rejilla->OnDrawCell = [tag](Lienzo &l, int col, int fila, const QRect &r, EstadoCelda) {
        DrawGridDrawCell(tag, l, col, fila, r);
    };
    horarios_[std::size_t(tipo)].push_back(h);
}

void TFormVerCambios::PreparaRejilla(RejillaDibujo *rejilla, QLabel *titulo, const GeometriaCambios &g)
{
    rejilla->PonDimensiones(NDias + 1, NHoras + 1);
    rejilla->PonFijas(1, 1);
    rejilla->PonAnchoColumna(0, g.AnchoHoras);
    for (int c = 1; c <= NDias; ++c)
        rejilla->PonAnchoColumna(c, g.AnchoColumna);
    rejilla->PonAltoFila(0, g.AltoCabecera);
    for (int f = 1; f <= NHoras; ++f)
        rejilla->PonAltoFila(f, g.AltoFila);
    rejilla->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rejilla->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rejilla->setFrameShape(QFrame::NoFrame);
    rejilla->setFocusPolicy(Qt::NoFocus);
    rejilla->PonDibujoPorDefecto(false);
    rejilla->setFixedSize(g.AnchoRejilla, g.AltoRejilla);
    // As wide as the grid, or as its text when that is wider.
    titulo->setFixedSize(std::max(g.AnchoRejilla, titulo->sizeHint().width()), g.AltoTitulo);
    QPalette pal = titulo->palette();
    pal.setColor(QPalette::WindowText, ColorWindows(kAzulTitulo));
    titulo->setPalette(pal);
}

void TFormVerCambios::FormResize()
{
    AjustaPaneles();
    ColocaRejillas();
}

bool TFormVerCambios::eventFilter(QObject *o, QEvent *e)
{
    // A page that the window's layout resizes later than the window itself
    // (the top's panels changed arrangement) lays its timetables out again.
    if (e->type() == QEvent::Resize && std::find(cajas_.begin(), cajas_.end(), o) != cajas_.end())
        ColocaRejillas();
    return FormaModal::eventFilter(o, e);
}

void TFormVerCambios::ColocaRejillas()
{
    // The pages share one size; the hidden ones may not have been laid out.
    // The room is the page's without scroll bars: a vertical bar takes its
    // width only when the grids need more height than there is, so that no
    // bar shows with nothing to scroll and the grids never need a
    // horizontal one.
    QScrollArea *delante = cajas_[std::size_t(std::clamp(PageControl1->currentIndex(), 0, 2))];
    const QSize sitio = delante->maximumViewportSize();
    const int barra = delante->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, delante);
    for (int k = 0; k < 3; ++k) {
        const GeometriaCambios &g = geometrias_[std::size_t(k)];
        auto coloca = [&](int ancho) {
            const int porFila = RejillasPorFila(ancho, g);
            int alto = 0;
            int i = 0;
            for (Horario &h : horarios_[std::size_t(k)]) {
                PosicionRejilla pos;
                const bool visible = SituaRejilla(i++, porFila, g, pos);
                h.Rejilla->setVisible(visible);
                h.Titulo->setVisible(visible);
                if (!visible) continue;
                h.Rejilla->move(pos.x, pos.y);
                h.Titulo->move(pos.x, pos.yTitulo);
                alto = std::max(alto, pos.y + g.AltoRejilla + 20);
            }
            return alto;
        };
        int ancho = sitio.width();
        int alto = coloca(ancho);
        if (alto > sitio.height()) {
            ancho = std::max(ancho - barra, 0);
            alto = coloca(ancho);
        }
        cajas_[std::size_t(k)]->widget()->resize(std::max(ancho, 1), std::max(alto, sitio.height()));
    }
}

void TFormVerCambios::AjustaPaneles()
{
    const QSize izquierda = draw1_->minimumSizeHint(), derecha = draw2_->minimumSizeHint();
    const QBoxLayout::Direction direccion =
        width() >= izquierda.width() + derecha.width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (arriba_->direction() != direccion) {
        // Laid out anew at once, not at the next turn of the event loop, so
        // that the window is never drawn with its headings squeezed.
        arriba_->setDirection(direccion);
        arriba_->activate();
        if (layout()) {
            layout()->invalidate();
            layout()->activate();
        }
    }
    if (minimumSize() != minimumSizeHint()) setMinimumSize(minimumSizeHint());
}

QSize TFormVerCambios::minimumSizeHint() const
{
    // What the parts need with the two panels of the top one above the
    // other, which is how a window too narrow for both side by side shows them.
    if (!draw1_) return FormaModal::minimumSizeHint();
    auto alto = [](const QWidget *w) { return std::max(w->sizeHint().height(), w->minimumSizeHint().height()); };
    const QSize izquierda = draw1_->minimumSizeHint(), derecha = draw2_->minimumSizeHint(),
                abajo = panel2_->minimumSizeHint();
    return {std::max({izquierda.width(), derecha.width(), abajo.width()}),
            std::max(alto(draw1_) + alto(draw2_), 121) + abajo.height()};
}

void TFormVerCambios::resizeEvent(QResizeEvent *e)
{
    FormaModal::resizeEvent(e);
    FormResize();
}

void TFormVerCambios::showEvent(QShowEvent *e)
{
    FormaModal::showEvent(e);
    FormActivate();
    FormResize();
}

void TFormVerCambios::BPrimeraClick()
{
    PropuestaActual = 0;
    Actualiza();
}

void TFormVerCambios::BAnteriorClick()
{
    if (PropuestaActual > 0) --PropuestaActual;
    Actualiza();
}

void TFormVerCambios::BSiguienteClick()
{
    if (PropuestaActual < NPropuestas - 1) ++PropuestaActual;
    Actualiza();
}

void TFormVerCambios::BUltimaClick()
{
    PropuestaActual = std::max(NPropuestas - 1, 0);
    Actualiza();
}

void TFormVerCambios::BSalvarEstadoClick()
{
    SalvaEstadoVisto();
}

void TFormVerCambios::DrawGridDrawCell(int tag, Lienzo &l, int col, int fila, const QRect &r)
{
    const ProfRec *tabla = TablaDeTag(tag);
    const int recurso = tag % 1000;
    if (tag < 999 || !tabla || recurso >= CapacidadTabla(tabla)) return;
    l.fuente = FuenteCeldas();
    l.colorFuente = Qt::black;
    l.brocha = {kFondoCabecera, 0};
    if (col > NDias || fila > NHoras) return;
    if (col == 0 || fila == 0) {
        QString texto;
        if (col == 0 && fila > 0) texto = CabeceraHora(fila - 1);
        if (fila == 0 && col > 0) texto = CabeceraDia(col - 1);
        l.TextoEnRect(r, r.left() + 3, r.top() + 1, texto);
        return;
    }
    const int celda = (col - 1) * CeldasDia() + 2 * (fila - 1);
    auto mitad = [&](const QRect &zona, int c, bool segunda) {
        const CeldaCambios cc = ContenidoCeldaCambios(tabla, recurso, c);
        l.brocha = {ColorMarca(cc.Marca), 0};
        l.Rellena(zona);
        l.brocha.estilo = 1; // the texts over the colour
        l.TextoEnRect(QRect(zona.left() + 2, zona.top(), 6, zona.height()), zona.left() + 2, zona.top(),
                      QString(QLatin1Char(cc.Codigo)));
        if (segunda && cc.Sigue) return;
        const QRect resto(zona.left() + 8, zona.top(), std::max(zona.width() - 8, 0), zona.height());
        if (cc.Sesion >= 0) {
            l.TextoEnRect(resto, resto.left() + 1, zona.top(), cc.Texto);
            if (segunda) {
                const int medio = r.top() + r.height() / 2;
                l.pluma = {Qt::black, 1};
                l.Linea(QPoint(r.left(), medio), QPoint(r.right() + 1, medio));
            }
        } else if (!cc.Texto.isEmpty()) {
            l.TextoEnRect(QRect(zona.left() + 4, zona.top(), std::max(zona.width() - 4, 0), zona.height()),
                          zona.left() + 4, zona.top(), cc.Texto);
        }
    };
    if (!MediasHoras) {
        mitad(r, celda, false);
        return;
    }
    const QRect arriba(r.left(), r.top(), r.width(), r.height() / 2);
    const QRect abajo(r.left(), r.top() + r.height() / 2, r.width(), r.height() - r.height() / 2);
    mitad(arriba, celda, false);
    mitad(abajo, celda + 1, true);
}

int PresentadorCambiosVentana::Muestra(VerCambios &v)
{
    QWidget *dueno = QApplication::activeModalWidget();
    if (!dueno) dueno = QApplication::activeWindow();
    if (!dueno && PrincipalInstalada()) dueno = PrincipalInstalada()->Ventana();
    TFormVerCambios ventana(dueno);
    TraduceForm(&ventana);
    ventana.Prepara(v);
    ventana.setWindowState(ventana.windowState() | Qt::WindowMaximized);
    return ventana.exec();
}
