// The connection panel: its form, loading a connection, painting its
// matrix, the day and hour of a cell, the first distribution again, the
// next distribution of a flexible connection, fixing it and its colours.

#include "solution/districonex.h"

#include "core/cambios.h"
#include "core/limites.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "dataentry/datos.h"
#include "dataentry/datos_textos.h"
#include "dialogs/color.h"
#include "dialogs/color_textos.h"
#include "engine/claves.h"
#include "engine/distribucion.h"
#include "engine/edicion_textos.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "platform/interfaz.h"
#include "solution/celdaconex.h"
#include "solution/districonex_textos.h"
#include "solution/soluc.h"
#include "ui/ayuda.h"
#include "ui/lienzo.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Set as the constructor's last step; the destructor clears it only while it still names that
// panel.
TFormDistriConex *FormDistriConex = nullptr;

namespace {

// The Duracion value of a column outside any block. A column with no block record counts as this
// value too, so two such neighbouring columns compare equal.
constexpr int kSinBloque = 255;
// Side of a grid cell in pixels; only the block row is drawn lower, at 3.
constexpr int kCelda = 14;

// The heading panel: a gradient from the window's colour to white.
class PanelDegradado : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Vertical gradient from the top edge to the bottom edge, filling the whole widget.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, palette().color(QPalette::Window));
        g.setColorAt(1, Qt::white);
        p.fillRect(rect(), g);
    }
};

// The matrix grid: its cells painted by the panel, the cells that go on
// into the next column joined to it over the grid line between them.
class RejillaMatriz : public RejillaDibujo
{
public:
    // The panel is not owned; it only paints the cells and decides which cells join.
    RejillaMatriz(TFormDistriConex *panel, QWidget *padre) : RejillaDibujo(padre), panel_(panel) {}

    // Whether the cell joins the next column.
    std::function<bool(int columna, int fila)> UneConSiguiente;

protected:
    void PintaCelda(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda) override
    {
        panel_->DGConexDrawCell(l, columna, fila, r);
        // Each cell that joins the next column is remembered with its rectangle for PintaEncima.
        if (UneConSiguiente && UneConSiguiente(columna, fila)) uniones_.push_back({columna, fila, r});
    }
    void PintaEncima(Lienzo &l, const QRect &) override
    {
        // Each remembered cell is painted again, widened by the grid line's width, so it covers
        // the line to its right; a 14-pixel cell with line width 2 is drawn 16 pixels wide.
        for (const Union &u : uniones_)
            panel_->DGConexDrawCell(l, u.columna, u.fila, u.r.adjusted(0, 0, AnchoLinea(), 0));
        // Emptied so that joins from one paint are not drawn again on the next.
        uniones_.clear();
    }

private:
    struct Union
    {
        int columna, fila;
        QRect r;
    };
    TFormDistriConex *panel_;
    std::vector<Union> uniones_;
};

bool ConexValida(int k)
{
    // Index 0 and any index from kMaxConex up are rejected, and so is every index when the list
    // does not exist.
    return k >= 1 && k < kMaxConex && ListaConex;
}

bool ConEntrada(const CeldaConexRec *c)
{
    // A cell holds an entry only when its subject is set and RegAsig finds it.
    return c && c->Asig != IdVacio && RegAsig(c->Asig);
}

// A colour of the current row of a table; false when its text is no number.
bool LeeColorFila(plat::Tabla &t, const char *campo, std::int32_t &color)
{
    const plat::Campo *f = t.FindField(QLatin1String(campo));
    bool ok = false;
    // A missing field or a text that is not a number, such as "abc", gives false and leaves color
    // as it was; " 255 " is trimmed and gives 255.
    const int v = f ? f->AsString().trimmed().toInt(&ok) : 0;
    if (ok) color = v;
    return ok;
}

} // namespace

TFormDistriConex::TFormDistriConex(QWidget *owner) : QWidget(owner)
{
    namespace t = txt::DistriConex;
    setObjectName(QStringLiteral("FormDistriConex"));
    PonContextoAyuda(this, 4011);
    setWindowTitle(Mensaje(t::FormDistriConex));
    auto *todo = new QVBoxLayout(this);
    // No margins or spacing, so the heading panel and the grid meet edge to edge.
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);

    Draw3D8 = new PanelDegradado(this);
    Draw3D8->setObjectName(QStringLiteral("Draw3D8"));
    // The heading panel keeps a fixed height of 164 pixels whatever the panel's size.
    Draw3D8->setFixedHeight(164);
    todo->addWidget(Draw3D8);
    auto *v = new QVBoxLayout(Draw3D8);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(3);
    LDistribucion = Nombra(new QLabel(Draw3D8), t::LDistribucion);
    // This bold copy of the label's font is reused for both samples and for LDiaHora.
    QFont negrita = LDistribucion->font();
    negrita.setBold(true);
    LDistribucion->setFont(negrita);
    v->addWidget(LDistribucion);

    // The colour button beside its samples: the connection's brush on the
    // left, the solid colour around it.
    auto *colores = new QHBoxLayout;
    BColorConex = Nombra(new QPushButton(Draw3D8), t::BColorConex);
    colores->addWidget(BColorConex);
    PanelMuestraConex = new QWidget(Draw3D8);
    PanelMuestraConex->setObjectName(QStringLiteral("PanelMuestraConex"));
    // The white background shows in the 2-pixel margins around the samples.
    PanelMuestraConex->setAutoFillBackground(true);
    QPalette blanco = PanelMuestraConex->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    PanelMuestraConex->setPalette(blanco);
    PanelMuestraConex->setFixedHeight(30);
    auto *muestras = new QHBoxLayout(PanelMuestraConex);
    muestras->setContentsMargins(2, 2, 2, 2);
    muestras->setSpacing(2);
    ShapeMuestraConex = new FormaColor(PanelMuestraConex);
    ShapeMuestraConex->setObjectName(QStringLiteral("ShapeMuestraConex"));
    ShapeMuestraSolidoConex = new FormaColor(PanelMuestraConex);
    ShapeMuestraSolidoConex->setObjectName(QStringLiteral("ShapeMuestraSolidoConex"));
    // The labels are children of their shapes; the loop below centres them there.
    LMuestraConex = Nombra(new QLabel(ShapeMuestraConex), t::LMuestraConex);
    LMuestraSolidoConex = Nombra(new QLabel(ShapeMuestraSolidoConex), t::LMuestraSolidoConex);
    // For each sample, its label is centred and made bold, and the shape is added with stretch 1,
    // so both samples share the width equally.
    for (auto [forma, etiqueta] : {std::pair{ShapeMuestraConex, LMuestraConex},
                                   std::pair{ShapeMuestraSolidoConex, LMuestraSolidoConex}}) {
        auto *centro = new QHBoxLayout(forma);
        centro->setContentsMargins(0, 0, 0, 0);
        etiqueta->setFont(negrita);
        centro->addWidget(etiqueta, 0, Qt::AlignCenter);
        muestras->addWidget(forma, 1);
    }
    colores->addWidget(PanelMuestraConex, 1);
    v->addLayout(colores);

    BActDistribSes = Nombra(new QPushButton(Draw3D8), t::BActDistribSes);
    BOtra = Nombra(new QPushButton(Draw3D8), t::BOtra);
    BOtra2 = Nombra(new QPushButton(Draw3D8), t::BOtra2);
    CBFijarConex = Nombra(new QCheckBox(Draw3D8), t::CBFijarConex);
    for (QWidget *w : std::initializer_list<QWidget *>{BActDistribSes, BOtra, BOtra2})
        v->addWidget(w);
    auto *pie = new QHBoxLayout;
    pie->addWidget(CBFijarConex);
    LDiaHora = new QLabel(Draw3D8);
    LDiaHora->setObjectName(QStringLiteral("LDiaHora"));
    // Its text is built by MuestraDiaHora, so it is kept out of translation.
    NoTraducir(LDiaHora);
    QPalette granate = LDiaHora->palette();
    // Dark red text for the day and hour.
    granate.setColor(QPalette::WindowText, QColor(128, 0, 0));
    LDiaHora->setPalette(granate);
    LDiaHora->setFont(negrita);
    pie->addWidget(LDiaHora, 1);
    v->addLayout(pie);

    // The panel is both the grid's parent and the panel that paints its cells.
    auto *rejilla = new RejillaMatriz(this, this);
    DGConex = rejilla;
    DGConex->setObjectName(QStringLiteral("DGConex"));
    // The grid has no fixed rows or columns, a 2-pixel grid line and 14x14 cells, and stays empty
    // until a connection is loaded.
    DGConex->PonFijas(0, 0);
    DGConex->PonAnchoLinea(2);
    DGConex->PonTamanosDefecto(kCelda, kCelda);
    DGConex->PonDimensiones(0, 0);
    DGConex->PonDibujoPorDefecto(false);
    // A 9-pixel Arial font, for cell texts of at most two characters.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(9);
    DGConex->setFont(arial);
    rejilla->UneConSiguiente = [this](int columna, int fila) {
        // The level column and an unloaded connection never join.
        if (!ConexValida(ConexCargada) || columna < 1) return false;
        if (fila == 1) {
            // The last grid column has nothing to join, so it never does.
            if (columna + 1 >= DGConex->NumColumnas()) return false;
            const int k = ConexCargada, filas = ListaConex[k].Filas;
            const auto bloque = [&](int c) {
                // Block records sit in the row just past the last level row, at index Filas.
                const CeldaConexRec *b = RegCeldaConex(k, filas, c);
                return b ? int(b->Duracion) : kSinBloque;
            };
            // Grid column c is matrix column c-1. A block column joins the next one when both hold
            // the same Duracion: with durations 3, 3, 5 in matrix columns 0 to 2, grid column 1
            // joins 2 but 2 does not join 3.
            return bloque(columna - 1) == bloque(columna);
        }
        // The heading row gets a null cell here, so it never joins.
        const CeldaConexRec *c = fila >= 2 ? Celda(fila - 2, columna - 1) : nullptr;
        // An entry joins the next column while it has parts still to come: with NPartes 3, parts 0
        // and 1 join and part 2 does not.
        return ConEntrada(c) && c->Parte < c->NPartes - 1 && columna + 1 < DGConex->NumColumnas();
    };
    todo->addWidget(DGConex, 1);

    // Grid events go to the panel's handlers; the key code and modifiers are ignored.
    DGConex->OnKeyDown = [this](int &, Qt::KeyboardModifiers) { DGConexKeyDown(); };
    DGConex->OnKeyUp = [this](int, Qt::KeyboardModifiers) { DGConexKeyUp(); };
    DGConex->OnDblClick = [this] { DGConexDblClick(); };
    DGConex->OnMouseDown = [this](QMouseEvent *e) { DGConexMouseDown(e); };
    DGConex->OnMouseUp = [this](QMouseEvent *e) { DGConexMouseUp(e); };
    connect(BActDistribSes, &QPushButton::clicked, this, [this] { BActDistribSesClick(); });
    connect(BOtra, &QPushButton::clicked, this, [this] { BOtraClick(); });
    connect(BOtra2, &QPushButton::clicked, this, [this] { BOtra2Click(); });
    connect(BColorConex, &QPushButton::clicked, this, [this] { BColorConexClick(); });
    connect(CBFijarConex, &QCheckBox::clicked, this, [this] { CBFijarConexClick(); });

    // Starts with no connection loaded, exchanges 2 columns wide, and an empty day-and-hour label.
    ConexCargada = IdVacio;
    AnchoIntercambio = 2;
    LDiaHora->clear();
    FormDistriConex = this;
}

TFormDistriConex::~TFormDistriConex()
{
    if (FormDistriConex == this) FormDistriConex = nullptr;
}

bool TFormDistriConex::Flexible() const
{
    // Tipo 0 is an ordinary connection. CBFijarConex sets 1 for a free flexible connection and 2
    // for a fixed one.
    return ConexValida(ConexCargada) && ListaConex[ConexCargada].Tipo != 0;
}

const CeldaConexRec *TFormDistriConex::Celda(int fila, int columna) const
{
    // Null for an unloaded connection, a row outside 0 to Filas-1 or a negative column. Higher
    // columns are left to RegCeldaConex, and the block row at index Filas cannot be reached this
    // way.
    if (!ConexValida(ConexCargada) || fila < 0 || fila >= ListaConex[ConexCargada].Filas || columna < 0)
        return nullptr;
    return RegCeldaConex(ConexCargada, fila, columna);
}

CeldaConexRec *TFormDistriConex::Celda(int fila, int columna)
{
    // Reuses the const lookup, so both overloads keep the same checks.
    return const_cast<CeldaConexRec *>(std::as_const(*this).Celda(fila, columna));
}

int TFormDistriConex::FilaDeRejilla(int fila) const
{
    // Grid row minus 2, clamped to the level rows. Grid rows 0 and 1 give 0; with 5 level rows,
    // grid row 9 gives 4; with none, every row gives 0.
    return std::clamp(fila - 2, 0, std::max(FilasConex - 1, 0));
}

void TFormDistriConex::MatrizCambiada()
{
    // Only the globals change; no repaint is made here.
    DatosModificados = 1;
    Regenerado = 0;
}

// ---------------------------------------------------------------- loading

void TFormDistriConex::CopiaColocacion(int k)
{
    const ConexRec &cx = ListaConex[k];
    for (int f = 0; f < cx.Filas; ++f)
        for (int c = 0; c < cx.Columnas; ++c)
            if (CeldaConexRec *x = RegCeldaConex(k, f, c)) {
                // Every cell is cleared first, so a cell whose session is gone no longer shows as
                // placed.
                x->Inicio = -1;
                x->Sesion = -1;
            }
    // A session of a flexible connection stands in that connection's
    // matrix, whatever ordinary connection it also has.
    for (int s = 0; Pila && s <= UltimaSesion && s < MaxSesiones; ++s) {
        // The loop stops at UltimaSesion or MaxSesiones, whichever comes first, and does not run
        // when Pila is null.
        const SesionRec &S = Pila[s];
        const int propia = S.NConFlex != IdVacio ? S.NConFlex : S.NCon;
        // Sessions without a subject are skipped.
        if (propia != k || S.Asig == IdVacio) continue;
        const int f = FilaMatriz(s), c = ColMatriz(s);
        // Rows outside the matrix are skipped; a column with no cell gives null from
        // RegCeldaConex.
        if (f < 0 || f >= cx.Filas) continue;
        if (CeldaConexRec *x = RegCeldaConex(k, f, c)) {
            x->Inicio = S.Inicio;
            x->Sesion = s;
        }
    }
}

void TFormDistriConex::Dimensiona()
{
    // Grid size is the used columns plus the level column, plus one more on a flexible connection,
    // by the level rows plus 2. A flexible connection with 6 used columns and 4 rows gets an 8x6
    // grid.
    ColumnasUsadas = std::max(1, ColumnasUsadasConex(ConexCargada));
    DGConex->PonDimensiones(ColumnasUsadas + (Flexible() ? 2 : 1), FilasConex + 2);
    for (int c = 0; c < DGConex->NumColumnas(); ++c)
        DGConex->PonAnchoColumna(c, kCelda);
    for (int f = 0; f < DGConex->NumFilas(); ++f)
        DGConex->PonAltoFila(f, f == 1 ? 3 : kCelda);
    DGConex->viewport()->update();
}

void TFormDistriConex::CargaConexion(int k)
{
    // Set before the check; an invalid k is then replaced by IdVacio, and the grid and level
    // states are emptied.
    ConexCargada = k;
    LDiaHora->clear();
    if (!ConexValida(k)) {
        ConexCargada = IdVacio;
        FilasConex = 0;
        Niveles.clear();
        DGConex->PonDimensiones(0, 0);
        DGConex->viewport()->update();
        return;
    }
    const ConexRec &cx = ListaConex[k];
    // A negative row count is taken as 0.
    FilasConex = std::max(cx.Filas, 0);
    ColumnasUsadas = std::max(1, ColumnasUsadasConex(k));
    // The exchanges by level start over for every level row.
    Niveles.assign(cx.Tipo != 0 ? std::size_t(FilasConex) : 0, EstadoNivel{});
    NumOrdenes = 2;
    // Number of column pairs, n(n-1)/2: 5 used columns give 10 pairs and 1 column gives 0.
    NumPares = ColumnasUsadas * (ColumnasUsadas - 1) / 2;
    Dimensiona();
    // With no rows or no columns, the heading panel and the grid are both hidden.
    const bool vacia = FilasConex == 0 || cx.Columnas <= 0;
    Draw3D8->setVisible(!vacia);
    DGConex->setVisible(!vacia);
    // Checked only for a fixed flexible connection.
    CBFijarConex->setChecked(cx.Tipo == 2);
    // The row from the previous connection is kept when it fits, otherwise clamped: row 6 becomes
    // 2 on a 3-row connection.
    FilaNivel = std::clamp(FilaNivel, 0, std::max(FilasConex - 1, 0));
    // After the clamp this is false only when FilasConex is 0. Then the history, the placement
    // copy and DistribPreparada are all left as they were.
    if (FilaNivel < FilasConex) {
        ReiniciaHistoria();
        CopiaColocacion(k);
        DistribPreparada = 1;
    }
}

void TFormDistriConex::MuestraColores(const ColoresFila &c)
{
    // The brush sample takes the chosen style; the solid sample always uses style 0.
    ShapeMuestraConex->PonBrocha(c.Fondo, c.Estilo);
    ShapeMuestraSolidoConex->PonBrocha(c.Fondo, 0);
    PonColorTexto(LMuestraConex, c.Fuente);
    PonColorTexto(LMuestraSolidoConex, c.Fuente);
}

void TFormDistriConex::MuestraColoresFila(plat::Tabla &conex)
{
    // When the table is closed or empty, the samples stay as they were.
    if (!conex.Active() || conex.IsEmpty()) return;
    std::int32_t fondo = 0, fuente = 0;
    if (LeeColorFila(conex, "COLORFONDO", fondo)) {
        ShapeMuestraConex->PonColor(fondo);
        ShapeMuestraSolidoConex->PonColor(fondo);
    }
    // ESTILOFOND affects the brush sample only.
    if (const plat::Campo *e = conex.FindField(QStringLiteral("ESTILOFOND")))
        ShapeMuestraConex->PonEstilo(e->AsInteger());
    ShapeMuestraSolidoConex->PonEstilo(0);
    if (LeeColorFila(conex, "COLORFUENT", fuente)) {
        PonColorTexto(LMuestraConex, fuente);
        PonColorTexto(LMuestraSolidoConex, fuente);
    }
}

// ---------------------------------------------------------------- painting

void TFormDistriConex::DGConexDrawCell(Lienzo &l, int columna, int fila, const QRect &r)
{
    // Nothing is drawn while no connection is loaded.
    if (!ConexValida(ConexCargada)) return;
    const int k = ConexCargada;
    const ConexRec &cx = ListaConex[k];
    const QColor blanco(Qt::white), gris(128, 128, 128), negro(Qt::black);
    QColor fondo = blanco, texto = negro;
    QString t;
    const CeldaConexRec *celda = nullptr;
    if (fila == 0) {
        // The column numbers over white and grey by turns.
        const bool par = columna % 2 == 0;
        // Even columns are white with grey digits; odd columns are grey with white digits.
        fondo = par ? blanco : gris;
        texto = par ? gris : blanco;
        // Numbers below 10 get a leading space so they fill two characters like the rest. Only two
        // characters are drawn, so column 100 shows as "10".
        if (columna >= 1) t = columna < 10 ? QStringLiteral(" %1").arg(columna) : QString::number(columna);
    } else if (fila == 1) {
        // The blocks: white and black by turns.
        fondo = gris;
        if (const CeldaConexRec *b = columna >= 1 ? RegCeldaConex(k, cx.Filas, columna - 1) : nullptr;
            b && b->Duracion != kSinBloque)
            fondo = b->Duracion % 2 ? blanco : negro;
    } else if (columna == 0) {
        const bool par = fila % 2 == 0;
        fondo = par ? blanco : gris;
        texto = par ? gris : blanco;
        // On a flexible connection the text of the level row in front (grid row FilaNivel + 2) is
        // red.
        if (Flexible() && fila == FilaNivel + 2) texto = Qt::red;
        // The level of the row's first entry (its number when it has none).
        for (int c = 0; c < cx.Columnas; ++c)
            if (const CeldaConexRec *x = Celda(fila - 2, c); ConEntrada(x)) {
                // Only the row's first entry counts. A level outside 0 to IdVarios-1 shows the
                // row's 1-based number instead, so grid row 2 shows 1. A row with no entry shows
                // nothing.
                const int nivel = RegAsig(x->Asig)->NIVELCON;
                t = QString::number(nivel >= 0 && nivel < IdVarios ? nivel : fila - 1);
                break;
            }
    } else {
        celda = Celda(fila - 2, columna - 1);
        if (ConEntrada(celda)) {
            ColoresNombreEntrada(celda->Asig, fondo, texto, t);
            // On a flexible connection the grid's current cell is drawn with its background and
            // text colours swapped.
            if (Flexible() && DGConex->Columna() == columna && DGConex->Fila() == fila)
                std::swap(fondo, texto);
        }
    }
    l.brocha = {fondo, 0};
    l.colorFuente = texto;
    l.fuente = DGConex->font();
    // The text starts 1 pixel in and 3 pixels down; only its first two characters are drawn.
    l.TextoEnRect(r, r.left() + 1, r.top() + 3, t.left(2));
    // The mark is drawn only on cells with a placed start; the heading, block and level cells
    // never have one.
    if (!celda || celda->Inicio < 0) return;
    // A placed session: a white band with a red line over the cell; not
    // on an ordinary connection for a session its flexible one places.
    if (!Flexible()) {
        // On an ordinary connection, a session whose NConFlex is set gets no mark. On a flexible
        // connection every placed cell gets it.
        const SesionRec *S = RegSesion(celda->Sesion);
        if (S && S->NConFlex != IdVacio) return;
    }
    PintaMarcaColocada(l, r);
}

void TFormDistriConex::MuestraDiaHora()
{
    // Cleared first, so every early return leaves the label empty.
    LDiaHora->clear();
    const CeldaConexRec *c = Celda(DGConex->Fila() - 2, DGConex->Columna() - 1);
    // The heading rows, the block row and the level column have no cell, and neither does a
    // position outside the matrix.
    if (DGConex->Fila() < 2 || DGConex->Columna() < 1 || !c) return;
    // A session of this ordinary connection placed by its flexible one.
    if (const SesionRec *S = RegSesion(c->Sesion); S && S->NCon == ConexCargada && S->NConFlex != IdVacio)
        return;
    const int s = c->Inicio;
    if (s < 0 || NHoras <= 0) return;
    // Each day spans 2 × NHoras steps of Inicio. With NHoras 6, s = 15 gives day 15/12 + 1 = 2 and
    // hour (3 + 2)/2 = 2.5.
    const int dia = s / (2 * NHoras) + 1;
    const double hora = (s % (2 * NHoras) + 2) / 2.0;
    LDiaHora->setText(Mensaje(txt::Otros::SDia) + QStringLiteral(": %1, ").arg(dia) +
                      Mensaje(txt::Otros::SHora) + QStringLiteral(": ") + QString::number(hora, 'f', 1));
}

void TFormDistriConex::DGConexKeyDown()
{
    // A key press only follows the current row. The key release also refreshes the label and
    // repaints, so the red level row moves.
    FilaNivel = FilaDeRejilla(DGConex->Fila());
}

void TFormDistriConex::DGConexKeyUp()
{
    FilaNivel = FilaDeRejilla(DGConex->Fila());
    MuestraDiaHora();
    DGConex->viewport()->update();
}

// ---------------------------------------------------------------- commands

void TFormDistriConex::BActDistribSesClick()
{
    if (!ConexValida(ConexCargada)) return;
    const int k = ConexCargada;
    const ConexRec &cx = ListaConex[k];
    // Placed sessions of the connection leave the timetable first.
    bool colocadas = false;
    // The search stops at the first placed cell.
    for (int f = 0; f < cx.Filas && !colocadas; ++f)
        for (int c = 0; c < cx.Columnas && !colocadas; ++c)
            if (const CeldaConexRec *x = RegCeldaConex(k, f, c); x && x->Inicio >= 0) colocadas = true;
    if (colocadas) {
        // Any answer but yes leaves the connection and the timetable untouched.
        if (plat::Ui().Caja(Mensaje(txt::Otros::SHaySesColocEnConex), TituloAdvertencia,
                            plat::Icono::Exclamacion, plat::Botones::SiNo) != plat::RespSi)
            return;
        // Every placed session of the connection is removed through QuitaSesion before the
        // rebuild.
        for (int f = 0; f < cx.Filas; ++f)
            for (int c = 0; c < cx.Columnas; ++c)
                if (const CeldaConexRec *x = RegCeldaConex(k, f, c); x && x->Sesion >= 0 && x->Inicio >= 0)
                    QuitaSesion(x->Sesion);
    }
    // Every DesplazaNivel entry is reset to 0.
    std::fill(std::begin(DesplazaNivel), std::end(DesplazaNivel), 0);
    VaciaErrores();
    Principal *p = PrincipalInstalada();
    if (p) p->AjustaPanelErrores();
    // ConexReconstruida names k during the key assignment, the regeneration and the reload, and is
    // set back to IdVacio afterwards.
    ConexReconstruida = k;
    ClavesPendientes = 1;
    AsignaClav();
    // Stopped by the checks, the timetable stays as it was: their rows in front.
    if (!Regenera() && HayErrores) MuestraErroresComprobacion();
    // Reloading copies the new placement into the cells and resets the level history.
    CargaConexion(k);
    ConexReconstruida = IdVacio;
    DatosModificados = 1;

    // The panel's grid and the connection tab follow.
    if (MarcoDatos && DataMod->TablaConex.Active() && !DataMod->TablaConex.IsEmpty()) {
        // The grid row's ABREV is read as a number; a text that is not a number gives 0, which is
        // out of range. LFlex is written only for a flexible connection and is otherwise left as
        // it was.
        const int j = DataMod->TablaConex.FieldByName(QStringLiteral("ABREV")).AsString().toInt();
        if (j >= 1 && j < kMaxConex && ListaConex[j].Tipo != 0)
            MarcoDatos->LFlex->setText(Mensaje(txt::Otros::SFlexible));
    }
    Dimensiona();
    // Only the grid's visibility is set again; the heading panel keeps the visibility
    // CargaConexion gave it.
    DGConex->setVisible(FilasConex > 0);
    // The filter command is disabled on the data-entry window when it exists; otherwise the main
    // window's two filter controls are disabled.
    if (MarcoDatos)
        MarcoDatos->HabilitaOrden(TMarcoDatos::Orden::Filtro, false);
    else if (p) {
        p->HabilitaMando(Principal::Mando::MFiltro, false);
        p->HabilitaMando(Principal::Mando::SpeedButtonFiltro, false);
    }
    // The connection's rings unplaced, the stack rebuilt or not.
    AvisaCambio(Cambio::Horario);
    // Overrides the 1 that CargaConexion set, so the exchanges by level must be set up again.
    DistribPreparada = 0;
    if (MarcoDatos) {
        MarcoDatos->DataSourceConexDataChange();
        MarcoDatos->DBGridConex->viewport()->update();
    }
}

void TFormDistriConex::BOtraClick()
{
    if (!ConexValida(ConexCargada)) return;
    // On success the matrix is marked changed and repainted.
    if (OtraCombinacion(ConexCargada)) {
        MatrizCambiada();
        DGConex->viewport()->update();
    } else {
        // None left (or an ordinary connection): the next click starts over.
        std::fill(std::begin(DesplazaNivel), std::end(DesplazaNivel), 0);
    }
    // Whatever the outcome, the exchanges by level must be set up again.
    DistribPreparada = 0;
}

void TFormDistriConex::CBFijarConexClick()
{
    if (!Flexible()) {
        // Not flexible means Tipo 0 or nothing loaded, so this always unchecks the box and undoes
        // the click.
        CBFijarConex->setChecked(ConexValida(ConexCargada) && ListaConex[ConexCargada].Tipo == 2);
        return;
    }
    // Checked fixes the distribution (Tipo 2); unchecked frees it (Tipo 1). Only DatosModificados
    // is set here, not Regenerado.
    ListaConex[ConexCargada].Tipo = CBFijarConex->isChecked() ? 2 : 1;
    DatosModificados = 1;
}

void TFormDistriConex::BColorConexClick()
{
    plat::Tabla &conex = DataMod->TablaConex;
    // Does nothing when the connection table is closed or has no current row.
    if (!conex.Active() || conex.IsEmpty()) return;
    ColoresFila c;
    // The samples and the modified flag change only when the colour dialog succeeds.
    if (EligeColorFila(this, conex, txt::Otros::SColorConexHor, c)) {
        MuestraColores(c);
        DatosModificados = 1;
    }
    // The connection's timetables take the colours of its row.
    if (ConexValida(ConexCargada)) {
        // The connection's record is read again from the row whether or not the dialog was
        // accepted. A colour field that is not a number keeps the record's colour.
        ConexRec &cx = ListaConex[ConexCargada];
        LeeColorFila(conex, "COLORFONDO", cx.ColorFondo);
        if (const plat::Campo *e = conex.FindField(QStringLiteral("ESTILOFOND"))) {
            // A brush style no window has is the one a reset gives, as the
            // data file's reader takes it.
            const int estilo = e->AsInteger();
            cx.EstiloFondo = estilo >= 0 && estilo <= limites::kMaxEstiloFondo ? estilo : 5;
        }
        LeeColorFila(conex, "COLORFUENT", cx.ColorFuente);
    }
    // The data-entry grid is repainted even when the dialog was cancelled.
    if (MarcoDatos) MarcoDatos->DBGridConex->viewport()->update();
}
