/*
 * Edits the timetable conditions of the current subject entry, teacher, group and room side by
 * side: each part has a text box of preference conditions and a grid of day and hour cells painted
 * with one-letter codes. CargaParte and CargaEntrada copy a record's abbreviation, text and grid
 * into the part's buffers, and MuestraPreferencias expands the text into codes, lays them over the
 * grid and shows the parts that have an abbreviation. Typing in a grid changes the shown code, and
 * gridPrefDoneEdit writes it back to the record. A box's text reaches the record's PREF only when
 * ConfirmaTexto runs, on leaving the box or before a button acts. The cut, copy, paste and wizard
 * buttons act on the part TipoRejilla names, which is set whenever a grid or box takes the focus,
 * and they share PatronCuad and PatronTexto as their clipboard.
 */
#include "dialogs/prefer.h"

#include "core/busquedas.h"
#include "core/horas.h"
#include "core/preferencias.h"
#include "core/principal.h"
#include "dataentry/datos_textos.h"
#include "dialogs/prefer_textos.h"
#include "dialogs/preferasist.h"
#include "engine/cuadros.h"
#include "engine/edicion_textos.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "ui/ayuda.h"
#include "ui/formas.h"
#include "ui/lienzo.h"
#include "ui/principal.h"
#include "ui/rejilladibujo.h"
#include "ui/rejillafluida.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <cstring>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>
#include <string>

// The form while it exists: set by the constructor and cleared by the destructor only while it
// still points at this one.
TFormPref *FormPref = nullptr;
// The translated window title, kept so that MuestraPreferencias can rebuild the title as this text
// followed by ": ".
QString TituloPref;
// 1 while typing a code moves on to the next cell; the space bar sets 0 so that repeated spaces
// keep cycling the same cell, and Enter sets 1 again.
int Tecleando = 1;

namespace {

// Cell sizes in pixels: AjustaRejillas fixes each grid's size from them, so the grids need no
// scroll bars.
constexpr int kAltoFila = 17;
constexpr int kAnchoCelda = 17;
constexpr int kAnchoHora = 22;
// The order the space bar steps a cell through, starting from the free '.'; rooms also step
// through the digits before wrapping back to '.'.
constexpr char kCiclo[] = ".pxzado";
constexpr char kCicloAula[] = ".pxzado123456789";
// Codes any part accepts; digits are accepted only in a room's grid.
constexpr char kCodigos[] = ".pxzado";

// The colours of a code: background and text.
struct ColoresCodigo
{
    QColor fondo, texto;
};

// Background and text colour of a code; '.', 0 and any unknown byte fall to the grey default, and
// every digit paints white on black.
ColoresCodigo ColoresDe(char c)
{
    switch (c) {
    case 'p':
        return {QColor(0x80, 0x80, 0x80), Qt::white};
    case 'x':
        return {QColor(0xFF, 0, 0), Qt::white};
    case 'z':
        return {QColor(0x80, 0, 0x80), Qt::white};
    case 'a':
        return {QColor(0xFF, 0xFF, 0), Qt::black};
    case 'd':
        return {QColor(0, 0xFF, 0xFF), Qt::black};
    case 'o':
        return {QColor(0, 0, 0x80), Qt::white};
    default:
        if (c >= '1' && c <= '9') return {Qt::black, Qt::white};
        return {QColor(0xC0, 0xC0, 0xC0), Qt::black};
    }
}

bool CodigoAceptado(char c, char tipo)
{
    // c is tested first because strchr also finds the terminating zero, which would otherwise
    // accept 0 as a code.
    if (c && std::strchr(kCodigos, c)) return true;
    return tipo == 'a' && c >= '1' && c <= '9';
}

int CeldasEnUso()
{
    // Slots the timetable uses: days kept to 0..7 and hours to 0..20, two slots each; 5 days of 8
    // hours give 80.
    return std::clamp(NDias, 0, 7) * std::clamp(NHoras, 0, 20) * 2;
}

void CopiaTexto(char *destino, std::size_t ancho, const std::string &texto)
{
    // Zero-fills the whole field and copies at most ancho - 1 bytes, so the result always ends in
    // a zero; ancho must be at least 1.
    std::memset(destino, 0, ancho);
    std::memcpy(destino, texto.data(), std::min(texto.size(), ancho - 1));
}

// The legend: the codes in their colours, "." to "o" in the first 82
// pixels, the room digits after them.
QPixmap Leyenda()
{
    // 186 pixels for all sixteen codes; PonAnchoLeyenda shows the first 82 (the seven codes) or
    // all 186 (with the digits).
    QPixmap p(186, 16);
    p.fill(Qt::white);
    QPainter pt(&p);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(10);
    f.setBold(true);
    pt.setFont(f);
    const char *codigos = ".pxzado123456789";
    for (int i = 0; i < 16; ++i) {
        // Seven boxes in 82 pixels, nine in the 104 after them.
        const int x0 = i < 7 ? i * 82 / 7 : 82 + (i - 7) * 104 / 9;
        // Integer division makes the boxes meet without gaps: box 3 spans 35 to 46, box 7 runs
        // from 82 to 93, and box 15 ends at exactly 186.
        const int x1 = i < 7 ? (i + 1) * 82 / 7 : 82 + (i - 6) * 104 / 9;
        const QRect r(x0, 0, x1 - x0, 16);
        const ColoresCodigo c = ColoresDe(codigos[i]);
        pt.fillRect(r, c.fondo);
        pt.setPen(QColor(0x60, 0x60, 0x60));
        // The rectangle is shrunk by one so that the border is drawn inside the box.
        pt.drawRect(r.adjusted(0, 0, -1, -1));
        pt.setPen(c.texto);
        pt.drawText(r, Qt::AlignCenter, QString(QLatin1Char(codigos[i])));
    }
    return p;
}

// A condition grid: the virtual table with its texts centred in the cells.
class RejillaPref : public TablaVirtual
{
public:
    using TablaVirtual::TablaVirtual;

protected:
    // Starts from the fixed or normal colour and the grid's font and lets OnGetCellAttributes
    // change them; the text offsets are clamped at 0, so text wider than the cell starts at its
    // left edge.
    void PintaCelda(Lienzo &l, int columna, int fila, const QRect &r, EstadoCelda estado) override
    {
        Atributos a{estado.fija ? ColorFijo() : Color(), Qt::black, font()};
        if (OnGetCellAttributes) OnGetCellAttributes(fila, columna, a);
        const QString texto = OnGetCellData ? OnGetCellData(fila, columna) : QString();
        l.brocha = {a.fondo, 0};
        l.fuente = a.fuente;
        l.colorFuente = a.texto;
        const int x = r.left() + std::max(0, (r.width() - l.AnchoTexto(texto)) / 2);
        const int y = r.top() + std::max(0, (r.height() - l.AltoTexto(texto)) / 2);
        l.TextoEnRect(r, x, y, texto);
    }
};

} // namespace

// ---------------------------------------------------------------- creation

TFormPref::TFormPref(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FormPref"));
    // A page of its own: 1036 is the departments tab's.
    PonContextoAyuda(this, 20036);
    setWindowTitle(Mensaje(txt::Pref::FormPref));
    CreaComponentes();
    // The parts in a fixed order (entry, teacher, group, room): MuestraPreferencias treats index 0
    // as the subject entry and 1 to 3 as records. They are filled after CreaComponentes because
    // the widget pointers are set there; the entry has no record list, so RegistroDe finds no
    // record for it.
    partes_[0] = {'s',      gridPref, EditPref,  LAsig,         stRecuento, Draw3DAsig2, AbrevAsig,
                  CuadAsig, PrefAsig, VistaAsig, TextoPrefAsig, nullptr,    nullptr,     IdVacio};
    partes_[1] = {'p',      gridPrefProf, EditPrefProf, LProf,         stRecuentoProf, Draw3DProf2, AbrevProf,
                  CuadProf, PrefProf,     VistaProf,    TextoPrefProf, ListaProf,      &NProf,      IdVacio};
    partes_[2] = {'g',      gridPrefGrup, EditPrefGrup, LGrup,         stRecuentoGrup, Draw3DGrup2, AbrevGrup,
                  CuadGrup, PrefGrup,     VistaGrup,    TextoPrefGrup, ListaGrup,      &NGrup,      IdVacio};
    partes_[3] = {'a',      gridPrefAula, EditPrefAula, LAula,         stRecuentoAula, Draw3DAula2, AbrevAula,
                  CuadAula, PrefAula,     VistaAula,    TextoPrefAula, ListaAula,      &NAula,      IdVacio};
    // Needs partes_ filled: it writes through each part's buffers.
    VaciaBuffers();
    // A paste before any copy gives a grid of free slots.
    std::memset(PatronCuad, '.', sizeof PatronCuad);
    // Panels stay hidden until MuestraPreferencias shows the parts that have an abbreviation.
    for (Parte &p : partes_)
        p.panel->hide();
    FormPref = this;
    // FormCreate
    TipoRejilla = 0;
    AjustaRejillas();
    TraduceForm(this);
    // Taken after the translation, so the title built on it is in the user's language.
    TituloPref = windowTitle();
}

TFormPref::~TFormPref()
{
    if (FormPref == this) FormPref = nullptr;
}

void TFormPref::CreaComponentes()
{
    namespace t = txt::Pref;
    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(2, 2, 2, 2);
    todo->setSpacing(2);

    // Holds the button group and the legend; ColocaBarra puts them in one row or two.
    barra_ = new QGridLayout;
    barra_->setContentsMargins(0, 0, 0, 0);
    barra_->setHorizontalSpacing(6);
    barra_->setVerticalSpacing(2);
    todo->addLayout(barra_);
    fcButtonGroup1 = new QWidget(this);
    fcButtonGroup1->setObjectName(QStringLiteral("fcButtonGroup1"));
    auto *grupo = new QGridLayout(fcButtonGroup1);
    grupo->setContentsMargins(0, 0, 0, 0);
    grupo->setSpacing(2);
    BCortar = Nombra(new QPushButton(fcButtonGroup1), t::BCortar);
    BCopiar = Nombra(new QPushButton(fcButtonGroup1), t::BCopiar);
    BPegar = Nombra(new QPushButton(fcButtonGroup1), t::BPegar);
    BAsistente = Nombra(new QPushButton(fcButtonGroup1), t::BAsistente);
    for (QPushButton *b : {BCortar, BCopiar, BPegar, BAsistente})
        // The grid or the text keeps the focus: the buttons act on its part.
        b->setFocusPolicy(Qt::NoFocus);
    ImagePref = new QLabel(this);
    ImagePref->setObjectName(QStringLiteral("ImagePref"));
    ImagePref->setPixmap(Leyenda());
    ImagePref->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ImagePref->setFixedHeight(16);
    // Width 0 hides the legend until a grid or box is entered.
    PonAnchoLeyenda(0);
    ColocaBarra();

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // Stretch 1: the scroll area takes all the height the bar leaves.
    todo->addWidget(ScrollBox1, 1);
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    // Two columns where the panel has room for them, the entry and the
    // teacher above the group and the room; one where it has not, so that
    // the panel's edge cuts no grid; the parts the tab in front hides leave
    // no gap.
    auto *partes = new RejillaFluida(RejillaFluida::Modo::Columnas, 2);
    partes->setSpacing(4);
    columna->addLayout(partes);
    columna->addStretch(1);
    Draw3DAsig2 = CreaParte(contenido, "Draw3DAsig2", "LAsig", "stRecuento", "EditPref", "gridPref", LAsig,
                            stRecuento, EditPref, gridPref);
    Draw3DGrup2 = CreaParte(contenido, "Draw3DGrup2", "LGrup", "stRecuentoGrup", "EditPrefGrup",
                            "gridPrefGrup", LGrup, stRecuentoGrup, EditPrefGrup, gridPrefGrup);
    Draw3DProf2 = CreaParte(contenido, "Draw3DProf2", "LProf", "stRecuentoProf", "EditPrefProf",
                            "gridPrefProf", LProf, stRecuentoProf, EditPrefProf, gridPrefProf);
    Draw3DAula2 = CreaParte(contenido, "Draw3DAula2", "LAula", "stRecuentoAula", "EditPrefAula",
                            "gridPrefAula", LAula, stRecuentoAula, EditPrefAula, gridPrefAula);
    // The order of adding (entry, teacher, group, room) and not the order of creating sets where
    // each part stands in the flowing layout.
    for (QFrame *parte : {Draw3DAsig2, Draw3DProf2, Draw3DGrup2, Draw3DAula2})
        partes->addWidget(parte);
    ScrollBox1->setWidget(contenido);

    connect(BCortar, &QPushButton::clicked, this, [this] { BCortarClick(); });
    connect(BCopiar, &QPushButton::clicked, this, [this] { BCopiarClick(); });
    connect(BPegar, &QPushButton::clicked, this, [this] { BPegarClick(); });
    connect(BAsistente, &QPushButton::clicked, this, [this] { BAsistenteClick(); });
    // The buttons start off: they act on a part only once its grid or box has the focus.
    HabilitaBotones(false);
}

QFrame *TFormPref::CreaParte(QWidget *padre, const char *panel, const char *titulo, const char *recuento,
                             const char *edit, const char *grid, QLabel *&lTitulo, QLabel *&lRecuento,
                             Memo *&e, TablaVirtual *&g)
{
    auto *p = new QFrame(padre);
    p->setObjectName(QLatin1String(panel));
    p->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(3, 3, 3, 3);
    v->setSpacing(2);

    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    arial.setBold(true);
    lTitulo = new QLabel(p);
    lTitulo->setObjectName(QLatin1String(titulo));
    // Not translated: Recuenta writes these labels itself.
    NoTraducir(lTitulo);
    lTitulo->setFont(arial);
    lTitulo->setWordWrap(true);
    QPalette granate = lTitulo->palette();
    granate.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    lTitulo->setPalette(granate);
    v->addWidget(lTitulo);
    lRecuento = new QLabel(p);
    lRecuento->setObjectName(QLatin1String(recuento));
    NoTraducir(lRecuento);
    lRecuento->setFont(arial);
    QPalette marino = lRecuento->palette();
    marino.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    lRecuento->setPalette(marino);
    v->addWidget(lRecuento);

    e = new Memo(p);
    e->setObjectName(QLatin1String(edit));
    e->PonLongitudMaxima(80);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(9);
    mono.setBold(true);
    e->setFont(mono);
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    e->setTabChangesFocus(true);
    // Three lines high, plus room for the frame.
    e->setFixedHeight(QFontMetrics(mono).lineSpacing() * 3 + 10);
    e->setMinimumWidth(120);
    // eventFilter takes this box's focus changes and the double-quote key.
    e->installEventFilter(this);
    v->addWidget(e);

    auto *r = new RejillaPref(p);
    r->setObjectName(QLatin1String(grid));
    r->PonTabulador(true);
    // No scroll bars: AjustaRejillas sizes each grid to show every cell.
    r->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    r->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    r->setFrameShape(QFrame::NoFrame);
    QFont celdas(QStringLiteral("Arial"));
    celdas.setPointSize(8);
    r->setFont(celdas);
    r->PonColores(QColor(0xC0, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xC0));
    g = r;
    // Aligned left, so the fixed-size grid keeps its size in the panel.
    v->addWidget(r, 0, Qt::AlignLeft);

    // Row 0 holds the day headers, column 0 the hour number, and other cells the part's code. The
    // header takes cab[logical column - 1]: with whole hours only odd logical columns are shown,
    // so shown column 3 is logical 5 and shows cab[4], a day's first letter; with half hours a
    // day's two columns show both of its letters.
    r->OnGetCellData = [this, r](int fila, int columna) -> QString {
        if (fila == 0) {
            static const char *const cab[14] = {"L", "u", "M", "a", "M", "i", "J",
                                                "u", "V", "i", "S", "a", "D", "o"};
            const int c = ColumnaLogica(columna);
            return c >= 1 && c <= 14 ? QString::fromLatin1(cab[c - 1]) : QString();
        }
        if (columna == 0) return QString::number(fila);
        const char c = CodigoEn(r, fila, ColumnaLogica(columna));
        // Codes are single bytes converted by Cp1252AUnicode; 0 outside the grid leaves the cell
        // empty.
        return c ? QString(QChar(plat::Cp1252AUnicode(std::uint8_t(c)))) : QString();
    };
    r->OnGetCellAttributes = [this, r](int fila, int columna, TablaVirtual::Atributos &a) {
        // Headers and the hour column take the default grey of ColoresDe(0).
        ColoresCodigo c = ColoresDe(0);
        if (fila > 0 && columna > 0) c = ColoresDe(CodigoEn(r, fila, ColumnaLogica(columna)));
        a.fondo = c.fondo;
        a.texto = c.texto;
    };
    r->OnKeyPress = [this, r](QChar &tecla) { OvcTCFieldKeyPress(r, tecla); };
    r->OnKeyDown = [this, r](int &tecla, Qt::KeyboardModifiers) {
        // Only Enter is handled: it is swallowed, turns advancing back on and moves to the next
        // cell, as a typed code does.
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return;
        tecla = 0;
        Tecleando = 1;
        int f = r->FilaActiva(), c = ColumnaActiva(r);
        Siguiente(f, c);
        PonCeldaActiva(r, f, c);
        gridPrefActiveCellChanged(r);
    };
    r->OnActiveCellChanged = [this, r](int, int) { gridPrefActiveCellChanged(r); };
    r->OnEnter = [this, r] { gridPrefEnter(r); };
    r->OnExit = [this] { gridPrefExit(); };
    return p;
}

void TFormPref::AjustaRejillas()
{
    // Kept to at least one day and one hour, so that every grid has a cell to hold the focus.
    const int dias = std::clamp(NDias, 1, 7), horas = std::clamp(NHoras, 1, 20);
    const int columnas = MediasHoras ? 2 * dias : dias;
    for (TablaVirtual *g : {gridPref, gridPrefProf, gridPrefGrup, gridPrefAula}) {
        g->PonNumColumnas(columnas + 1);
        g->PonLimiteFilas(horas + 1);
        g->PonTamanosDefecto(kAnchoCelda, kAltoFila);
        g->PonAnchoColumna(0, kAnchoHora);
        // Example: 5 days of whole hours give 5 columns and a width of 22 + 85 plus 6 grid lines;
        // 8 hours give 9 rows of 17 plus a line each.
        const int ancho = kAnchoHora + columnas * kAnchoCelda + (columnas + 1) * g->AnchoLinea();
        const int alto = (horas + 1) * (kAltoFila + g->AnchoLinea());
        g->setFixedSize(ancho, alto);
        // 1,1 is the first editable cell, past the header row and the hour column.
        g->PonCeldaActiva(1, 1);
    }
    // Paste is turned on again only by Copy.
    BPegar->setEnabled(false);
}

// ---------------------------------------------------------------- columns and cells

int TFormPref::ColumnaLogica(int columnaMostrada) const
{
    // Logical columns are half-hour slots, two per day, counted from 1; 0 (the hour column) and
    // below pass through unchanged. With whole hours, shown column k is the day's first half, 2k -
    // 1, so shown 3 gives logical 5.
    if (columnaMostrada <= 0) return columnaMostrada;
    return MediasHoras ? columnaMostrada : 2 * columnaMostrada - 1;
}

int TFormPref::ColumnaMostrada(int columnaLogica) const
{
    if (columnaLogica <= 0) return columnaLogica;
    if (MediasHoras) return columnaLogica;
    // The inverse of ColumnaLogica: with whole hours, an even logical column (a day's second half)
    // has no shown column and gives -1, which PonCeldaActiva ignores.
    return columnaLogica % 2 == 1 ? (columnaLogica + 1) / 2 : -1;
}

int TFormPref::ColumnaActiva(const TablaVirtual *grid) const
{
    return ColumnaLogica(grid->ColumnaActiva());
}

void TFormPref::PonCeldaActiva(TablaVirtual *grid, int fila, int columnaLogica)
{
    const int c = ColumnaMostrada(columnaLogica);
    if (c >= 1) grid->PonCeldaActiva(fila, c);
}

namespace {
// The slot of a cell of the full grid: hours from row 1, two columns a day.
int SlotDe(int fila, int columna)
{
    // Column 1 is day 0's first half and column 4 is day 1's second half; row 1 is hour 0.
    return IndiceCelda((columna - 1) / 2, fila - 1, (columna - 1) % 2);
}
bool CeldaValida(int fila, int columna)
{
    // Checked against NDias and NHoras as they stand; CodigoEn also keeps the slot inside
    // kCeldasCuadro.
    return fila >= 1 && fila <= NHoras && columna >= 1 && columna <= 2 * NDias;
}
} // namespace

char TFormPref::CodigoEn(const TablaVirtual *grid, int fila, int columnaLogica) const
{
    if (!CeldaValida(fila, columnaLogica)) return 0;
    const int i = SlotDe(fila, columnaLogica);
    if (i < 0 || i >= kCeldasCuadro) return 0;
    // The subject grid reads VistaAsig, and the others read their vista, with the preferences laid
    // over the painted codes.
    for (const Parte &p : partes_)
        if (p.grid == grid) return p.vista[i];
    return 0;
}

void TFormPref::Siguiente(int &fila, int &columnaLogica) const
{
    // The last column a cell can move to: with whole hours it is 2 * NDias - 1, since even columns
    // are not shown. With 5 days, column 7 moves to 9 and 9 wraps to column 1 of the next row; the
    // last cell of the last row stays put.
    const int ultima = MediasHoras ? 2 * NDias : 2 * NDias - 1;
    const int paso = MediasHoras ? 1 : 2;
    if (columnaLogica < ultima)
        columnaLogica = std::min(columnaLogica + paso, ultima);
    else if (fila < NHoras) {
        columnaLogica = 1;
        ++fila;
    }
}

TFormPref::Parte *TFormPref::ParteDe(char tipo)
{
    // TipoRejilla 0 (no part chosen) finds nothing.
    for (Parte &p : partes_)
        if (p.tipo == tipo) return &p;
    return nullptr;
}

TFormPref::Parte *TFormPref::ParteDe(const QObject *componente)
{
    for (Parte &p : partes_)
        if (p.grid == componente || p.edit == componente) return &p;
    return nullptr;
}

int TFormPref::RegistroDe(const Parte &p) const
{
    // The subject entry has no list, and an empty abbreviation names no record.
    if (!p.lista || !p.abrev[0]) return IdVacio;
    // A record renamed in the form since it was loaded (a new teacher's
    // number replaced by the abbreviation typed) is still the one shown.
    if (p.registro >= 0 && p.registro < CapacidadTabla(p.lista) && p.lista[p.registro].ID == p.registro)
        return p.registro;
    // NBuscaAbrev is set from the part's count before the search; a result at or above IdVarios
    // counts as not found.
    NBuscaAbrev = p.cuenta;
    const std::int32_t id = BuscaAbrev(p.lista, p.abrev, -1);
    return id < IdVarios ? id : IdVacio;
}

// ---------------------------------------------------------------- buffers and showing

void TFormPref::VaciaBuffers()
{
    TipoRejilla = 0;
    AsigActual = nullptr;
    for (Parte &p : partes_) {
        p.registro = IdVacio;
        // An abbreviation of up to 10 letters plus its zero; left empty, it keeps the part hidden
        // at the next MuestraPreferencias.
        std::memset(p.abrev, 0, 11);
        std::memset(p.texto, 0, 100);
        // Every grid becomes free slots.
        std::memset(p.cuad, '.', kCeldasCuadro);
        std::memset(p.pref, '.', kCeldasCuadro);
        std::memset(p.vista, '.', kCeldasCuadro);
    }
    std::memset(EdicionAsig, '.', sizeof EdicionAsig);
}

bool TFormPref::CargaParte(char tipo, const char *abrev)
{
    Parte *p = ParteDe(tipo);
    if (!p || !p->lista || !abrev) return false;
    // At most 10 letters of the abbreviation are read.
    CopiaTexto(p->abrev, 11, std::string(abrev, strnlen(abrev, 10)));
    // Cleared first so that RegistroDe searches for the new abbreviation instead of reusing the
    // last record.
    p->registro = IdVacio;
    const int id = RegistroDe(*p);
    if (id == IdVacio) {
        // A name not found leaves the part without an abbreviation, so it is not shown.
        std::memset(p->abrev, 0, 11);
        return false;
    }
    p->registro = id;
    const ProfRec &r = p->lista[id];
    CopiaTexto(p->texto, 100, PrefATexto(r.PREF));
    std::memset(p->cuad, '.', kCeldasCuadro);
    // Only the slots in use come from the record; the rest stay free.
    std::memcpy(p->cuad, r.CUAD, std::size_t(std::min(CeldasEnUso(), kCeldasCuadro)));
    return true;
}

void TFormPref::CargaEntrada(AsigRec *entrada)
{
    Parte &p = partes_[0];
    AsigActual = entrada;
    // A null entry only clears AsigActual; the part's buffers keep what they had.
    if (!entrada) return;
    CopiaTexto(p.abrev, 11, std::string(entrada->ASIG, strnlen(entrada->ASIG, sizeof entrada->ASIG)));
    CopiaTexto(p.texto, 100, PrefATexto(entrada->PREF));
    std::memset(p.cuad, '.', kCeldasCuadro);
    std::memcpy(p.cuad, entrada->CUAD, std::size_t(std::min(CeldasEnUso(), kCeldasCuadro)));
}

void TFormPref::MuestraPreferencias()
{
    // While this runs, ConfirmaTextos and EditPrefExit return at once: showing the parts rewrites
    // the boxes and can move the focus, which would otherwise commit text midway. Fin lowers the
    // count on every way out.
    ++mostrando_;
    struct Fin
    {
        int &n;
        ~Fin() { --n; }
    } fin{mostrando_};
    setWindowTitle(TituloPref + QStringLiteral(": "));
    std::memset(EdicionAsig, '.', sizeof EdicionAsig);
    // HayPatron stays 0 when no part is shown, and gridPrefDoneEdit then puts the preference code
    // back over any edit.
    HayPatron = 0;
    // A part shown before and now stays shown: hidden even for a moment, it
    // would lose the focus the user just put in its box.
    bool vista[4] = {};
    const int usadas = std::min(CeldasEnUso(), kCeldasCuadro);
    char codigos[kAnchoPref];
    // Expands the part's text into its pref codes, parsing a copy so that p.texto stays as it is.
    auto expande = [&](Parte &p) {
        std::memset(p.pref, '.', kCeldasCuadro);
        std::string texto(p.texto);
        TextoAPref(codigos, texto.data());
        ExpandePref(p.pref, codigos, kModoColocacion);
    };
    auto muestra = [&](Parte &p) {
        // The part's index, from its place in partes_.
        vista[&p - partes_] = true;
        HayPatron = 1;
        p.edit->PonTextoCRLF(plat::DesdeAnsi(p.texto));
        // Marked unmodified so that Pendiente does not take the text just loaded for typed text.
        p.edit->document()->setModified(false);
        p.grid->viewport()->update();
        p.panel->show();
    };

    Parte &asig = partes_[0];
    // The expanded preferences go to the entry's pref buffer, and when an entry is loaded
    // ComponeCuad builds VistaAsig for it.
    if (AbrevAsig[0]) {
        std::memset(VistaAsig, '.', sizeof VistaAsig);
        expande(asig);
        std::memset(EdicionAsig, '.', sizeof EdicionAsig);
        if (AsigActual) ComponeCuad(int(AsigActual - ListaAsig), VistaAsig, kModoTodo);
        muestra(asig);
    }
    for (int k = 1; k < 4; ++k) {
        Parte &p = partes_[k];
        // Parts without an abbreviation are skipped, and so are teachers and rooms whose
        // abbreviation starts with '*'.
        if (!p.abrev[0] || (p.tipo != 'g' && p.abrev[0] == '*')) continue;
        expande(p);
        // A preference code shows over the grid's own code.
        std::memcpy(p.vista, p.pref, kCeldasCuadro);
        // Only the slots in use take the painted code; past them, vista keeps the expanded
        // preferences.
        for (int i = 0; i < usadas; ++i)
            if (p.vista[i] == '.') p.vista[i] = p.cuad[i];
        muestra(p);
    }
    for (int k = 0; k < 4; ++k)
        if (!vista[k]) partes_[k].panel->hide();
    // The entry's box is shown only when MacrosPref is set.
    EditPref->setVisible(MacrosPref != 0);
    Recuenta();
    // A part that kept the focus is still the one the buttons act on.
    SigueEnParte();
}

void TFormPref::PonAnchoLeyenda(int ancho)
{
    // 0 hides the legend; 82 shows the seven codes, and 186 adds the digits. The bar is rearranged
    // because its width changed.
    ImagePref->setFixedWidth(ancho);
    ImagePref->setVisible(ancho > 0);
    ColocaBarra();
}

void TFormPref::ColocaBarra()
{
    // Nothing to arrange before CreaComponentes has made the bar.
    if (!barra_) return;
    QPushButton *const botones[] = {BCortar, BCopiar, BPegar, BAsistente};
    auto *grupo = static_cast<QGridLayout *>(fcButtonGroup1->layout());
    int fila = 0;
    for (QPushButton *b : botones)
        fila += b->sizeHint().width() + grupo->horizontalSpacing();
    if (!ImagePref->isHidden()) fila += barra_->horizontalSpacing() + ImagePref->width();
    const int libre = width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    // Two rows only when the form is shown and narrower than that; a hidden form keeps one row.
    const bool dos = isVisible() && libre < fila;
    // With an unchanged row count nothing is rebuilt, so most resizes cost no relayout.
    if (filasBarra_ == (dos ? 2 : 1)) return;
    filasBarra_ = dos ? 2 : 1;
    for (int i = 0; i < 4; ++i)
        grupo->addWidget(botones[i], dos ? i / 2 : 0, dos ? i % 2 : i);
    barra_->removeWidget(fcButtonGroup1);
    barra_->removeWidget(ImagePref);
    barra_->addWidget(fcButtonGroup1, 0, 0, Qt::AlignLeft);
    if (dos)
        barra_->addWidget(ImagePref, 1, 0, Qt::AlignLeft);
    else
        barra_->addWidget(ImagePref, 0, 1, Qt::AlignLeft);
    // In two rows column 0 takes the slack; in one row column 1 does, keeping the buttons and
    // legend at the left.
    barra_->setColumnStretch(0, dos ? 1 : 0);
    barra_->setColumnStretch(1, dos ? 0 : 1);
}

void TFormPref::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ColocaBarra();
}

void TFormPref::Recuenta()
{
    const QString formato = QStringLiteral("%1:%2 %3:%4 %5:%6 ");
    auto linea = [&](double tot, double real, double disp) {
        // Counts are in half-hours, so 7 shows as 3.5.
        auto n = [](double v) { return QString::asprintf("%3.1f", v * 0.5); };
        return formato.arg(Mensaje(txt::Otros::STot), n(tot), Mensaje(txt::Otros::SReal), n(real),
                           Mensaje(txt::Otros::SDisp), n(disp));
    };
    // Cleared first, so parts not shown keep no stale text; each part counted below sets the
    // legend width again, and the last one set stays.
    PonAnchoLeyenda(0);
    for (Parte &p : partes_) {
        p.titulo->clear();
        p.recuento->clear();
    }

    // Totals over the subject entries, in half-hours.
    int totAsig = 0, totProf = 0, totGrup = 0, totAula = 0;
    auto igual = [](const char *campo, std::size_t ancho, const char *abrev) {
        // Compared over the field's width, so a field filled to its full width without a zero
        // still matches.
        return std::strncmp(campo, abrev, ancho) == 0;
    };
    // Entries without an ID are skipped.
    const int n = std::min(NAsig, MaxAsig);
    for (int i = 0; i < n; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (e.ID == IdVacio) continue;
        const int h = CuentaMediasHoras(e.NHORAS);
        if (AbrevProf[0] && igual(e.PROF, sizeof e.PROF, AbrevProf)) totProf += h;
        if (AbrevGrup[0] && igual(e.GRUP, sizeof e.GRUP, AbrevGrup)) totGrup += h;
        // A room counts an entry once, whichever of the entry's room slots names it.
        if (AbrevAula[0])
            for (const auto &a : e.AULA)
                if (igual(a, sizeof a, AbrevAula)) {
                    totAula += h;
                    break;
                }
        // Counts entries of this subject with this teacher and group; an empty teacher or group
        // abbreviation matches only an empty field.
        if (AbrevAsig[0] && igual(e.ASIG, sizeof e.ASIG, AbrevAsig) &&
            igual(e.PROF, sizeof e.PROF, AbrevProf) && igual(e.GRUP, sizeof e.GRUP, AbrevGrup))
            totAsig += h;
    }
    auto texto = [](const char *c, std::size_t ancho) { return plat::DesdeAnsiCampo(c, ancho); };
    char codigos[kAnchoPref];
    auto disponibles = [&](const ProfRec &r) { return CuentaDisponibles(r.CUAD, r.PREF); };

    if (AbrevProf[0]) {
        PonAnchoLeyenda(82);
        const int id = RegistroDe(partes_[1]);
        if (id != IdVacio) {
            const ProfRec &r = ListaProf[id];
            LProf->setText(Mensaje(txt::Otros::SProfe) + QStringLiteral(":\n") +
                           texto(r.ABREV, sizeof r.ABREV) + QStringLiteral(" >> ") +
                           texto(r.NOMBRE, sizeof r.NOMBRE));
            // The groups the teacher takes in the pools count at the hours of
            // their subject at that level and course.
            const int filas = std::min(NAsigProf, MaxAsigProf);
            for (int i = 0; i < filas; ++i) {
                const AsigProfRec &f = ListaAsigProf[i];
                if (f.ID == IdVacio) continue;
                for (int j = 0; j < 10; ++j)
                    if (igual(f.PR[j], sizeof f.PR[j], AbrevProf)) {
                        const std::string a(f.ASIG, strnlen(f.ASIG, sizeof f.ASIG)),
                            nv(f.NIVEL, strnlen(f.NIVEL, sizeof f.NIVEL)),
                            cu(f.CURSO, strnlen(f.CURSO, sizeof f.CURSO));
                        // The subject's hours at that level and course, times the number of groups
                        // in slot j; int() drops any fraction of the sum.
                        totProf = int(totProf + HorasAsigNivel(a.c_str(), nv.c_str(), cu.c_str()) * f.NGR[j]);
                    }
            }
            // The total, the load from CargaProf, and CuentaDisponibles over the record's grid and
            // preference codes.
            stRecuentoProf->setText(linea(totProf, CargaProf(id), disponibles(r)));
        }
    }
    if (AbrevGrup[0]) {
        PonAnchoLeyenda(82);
        const int id = RegistroDe(partes_[2]);
        if (id != IdVacio) {
            const GrupRec &r = ListaGrup[id];
            LGrup->setText(
                Mensaje(txt::Otros::SGrupo) + QStringLiteral(":\n") + texto(r.ABREV, sizeof r.ABREV) +
                QStringLiteral(" >> ") + texto(r.TURNO, sizeof r.TURNO) + QLatin1Char(' ') +
                texto(r.NIVEL, sizeof r.NIVEL) + QLatin1Char(' ') + texto(r.CURSO, sizeof r.CURSO) +
                QLatin1Char(' ') + texto(r.GRUPO, sizeof r.GRUPO));
            stRecuentoGrup->setText(linea(totGrup, CargaGrup(id), disponibles(r)));
        }
    }
    if (AbrevAula[0]) {
        // Rooms show the legend with the digits.
        PonAnchoLeyenda(186);
        const int id = RegistroDe(partes_[3]);
        if (id != IdVacio) {
            const AulaRec &r = ListaAula[id];
            LAula->setText(Mensaje(txt::Otros::SAula) + QStringLiteral(":\n") +
                           texto(r.ABREV, sizeof r.ABREV) + QStringLiteral(" >> ") +
                           texto(r.NOMBRE, sizeof r.NOMBRE));
            stRecuentoAula->setText(linea(totAula, CargaAula(id), disponibles(r)));
        }
    }
    if (AbrevAsig[0]) {
        PonAnchoLeyenda(82);
        const std::int32_t nom = BuscaNomAsg(AbrevAsig, -1);
        // A name index outside the table leaves the label and the count empty.
        if (nom < IdVarios && nom >= 0 && nom < MaxNomAsg) {
            LAsig->setText(Mensaje(txt::Otros::SAsignat) + QStringLiteral(":\n") + texto(AbrevAsig, 11) +
                           QStringLiteral(" >> ") +
                           texto(ListaNomAsg[nom].NOMBRE, sizeof ListaNomAsg[nom].NOMBRE));
            std::string t(TextoPrefAsig);
            TextoAPref(codigos, t.data());
            // An entry has no load of its own beyond its hours.
            const int real = AsigActual ? CuentaMediasHoras(AsigActual->NHORAS) : 0;
            // The available count comes from EdicionAsig, the codes typed in the entry's grid,
            // together with the codes of its own text.
            stRecuento->setText(linea(totAsig, real, CuentaDisponibles(EdicionAsig, codigos)));
        }
    }
}

void TFormPref::RepintaRejillas()
{
    for (const Parte &p : partes_)
        p.grid->viewport()->update();
}

// ---------------------------------------------------------------- typing and committing

void TFormPref::OvcTCFieldKeyPress(TablaVirtual *grid, QChar &tecla)
{
    Parte *p = ParteDe(grid);
    if (!p) return;
    const int fila = grid->FilaActiva(), columna = ColumnaActiva(grid);
    // A key on a header, on the hour column or outside the days and hours is swallowed.
    if (!CeldaValida(fila, columna)) {
        tecla = QChar();
        return;
    }
    DatosModificados = 1;
    Tecleando = 1;
    const int i = SlotDe(fila, columna);
    // The entry's typing goes to EdicionAsig; the other parts type straight into their vista.
    char *editado = p->tipo == 's' ? EdicionAsig : p->vista;
    const char actual = editado[i];
    char c = char(plat::UnicodeACp1252(tecla.unicode()));
    // Space steps to the code after the current one, wrapping to '.', and leaves the cursor in
    // place; a code not in the cycle becomes '.'. For a room, 'o' steps to '1' and '9' back to
    // '.'; elsewhere, 'o' steps to '.'.
    if (tecla == QLatin1Char(' ')) {
        const char *ciclo = p->tipo == 'a' ? kCicloAula : kCiclo;
        const char *en = actual ? std::strchr(ciclo, actual) : nullptr;
        c = en ? (en[1] ? en[1] : ciclo[0]) : '.';
        Tecleando = 0;
    } else if (c && std::strchr("PXZADO", c)) {
        c = char(c - 'A' + 'a');
    }
    // Any other key clears the cell, and the key itself is never typed into the grid.
    if (!CodigoAceptado(c, p->tipo)) c = '.';
    editado[i] = c;
    tecla = QChar();
    gridPrefDoneEdit(grid, fila, columna);
    RepintaRejillas();
    // A typed code moves on to the next cell, as Enter does.
    if (Tecleando) {
        int f = fila, col = columna;
        Siguiente(f, col);
        PonCeldaActiva(grid, f, col);
        gridPrefActiveCellChanged(grid);
    }
}

void TFormPref::gridPrefDoneEdit(TablaVirtual *grid, int fila, int columna)
{
    Parte *p = ParteDe(grid);
    if (!p || !CeldaValida(fila, columna)) return;
    const int i = SlotDe(fila, columna);
    char *editado = p->tipo == 's' ? EdicionAsig : p->vista;
    // With no part shown, the edit is undone from the preference codes.
    if (!HayPatron) editado[i] = p->pref[i];
    // Only a slot that no preference covers takes the edit into cuad; with whole hours, slot i + 1
    // gets the same code, since the shown cell stands for the whole hour.
    if (p->pref[i] == '.') {
        p->cuad[i] = editado[i];
        if (!MediasHoras && i + 1 < kCeldasCuadro) p->cuad[i + 1] = editado[i];
    } else {
        // A preference condition covers the slot: the cell shows it again.
        editado[i] = p->pref[i];
    }
    // The entry's grid is written only when an entry is loaded.
    if (p->tipo == 's') {
        if (AsigActual) EscribeCuadro(*p);
    } else {
        EscribeCuadro(*p);
    }
    // The entry's grid follows the edit of its own grid or of its teacher,
    // group or room.
    if (AsigActual) {
        // Rebuilt from the entry's preferences after an edit of the entry, or otherwise from its
        // CUAD, with the slots past those in use cleared.
        std::memcpy(VistaAsig, p->tipo == 's' ? PrefAsig : AsigActual->CUAD, kCeldasCuadro);
        if (p->tipo != 's') std::memset(VistaAsig + CeldasEnUso(), '.', kCeldasCuadro - CeldasEnUso());
        ComponeCuad(int(AsigActual - ListaAsig), VistaAsig, kModoTodo);
    }
    // The free hours follow what was painted.
    Recuenta();
    RepintaRejillas();
}

void TFormPref::EscribeCuadro(Parte &p)
{
    // Only the slots in use are written, so the rest of the record's CUAD keeps its bytes.
    const int usadas = std::min(CeldasEnUso(), kCeldasCuadro);
    if (p.tipo == 's') {
        if (AsigActual) std::memcpy(AsigActual->CUAD, p.cuad, std::size_t(usadas));
        return;
    }
    const int id = RegistroDe(p);
    // A teacher, group or room that is not found writes nothing.
    if (id != IdVacio) std::memcpy(p.lista[id].CUAD, p.cuad, std::size_t(usadas));
}

void TFormPref::gridPrefActiveCellChanged(TablaVirtual *grid)
{
    // The entry's grid is repainted along with any part's, since its view is composed from the
    // others.
    gridPref->viewport()->update();
    if (grid != gridPref) grid->viewport()->update();
}

// ---------------------------------------------------------------- focus and buttons

void TFormPref::HabilitaBotones(bool si)
{
    // Paste is left as it is: only Copy turns it on.
    BCortar->setEnabled(si);
    BCopiar->setEnabled(si);
    BAsistente->setEnabled(si);
}

void TFormPref::gridPrefEnter(TablaVirtual *grid)
{
    if (const Parte *p = ParteDe(grid)) TipoRejilla = p->tipo;
    // A room's grid shows the legend with the digits.
    PonAnchoLeyenda(TipoRejilla == 'a' ? 186 : 82);
    HabilitaBotones(true);
}

void TFormPref::gridPrefExit()
{
    HabilitaBotones(false);
    // A box of the editor entered from the grid is told before the grid is
    // left: the buttons stay on its part.
    SigueEnParte();
}

void TFormPref::EditPrefEnter(Memo *edit)
{
    if (const Parte *p = ParteDe(edit)) TipoRejilla = p->tipo;
    PonAnchoLeyenda(TipoRejilla == 'a' ? 186 : 82);
    HabilitaBotones(true);
}

bool TFormPref::ConfirmaTexto(Parte &p)
{
    // Works on the text as 8-bit bytes; each step below keeps the length, so byte positions still
    // match the letters typed.
    std::string t = plat::AAnsi(p.edit->TextoCRLF());
    if (p.tipo != 's') {
        // A teacher, group or room keeps no alternative marker.
        const std::size_t hasta = std::min<std::size_t>(t.size(), kLeidoTextoPref);
        for (std::size_t k = 0; k + 3 <= hasta; ++k)
            if (plat::ComparaAnsiSinCaso(std::string_view(t).substr(k, 3), "alt") == 0)
                t.replace(k, 3, "---");
        // Nor a room any capacity item: its digit code, its "(" and the
        // character before the digit are taken out, so that the parser
        // skips it. They are put out of the way with a sign no condition
        // reads (rather than blanks, which part items), so that the item is
        // named as not read; the ")" of an item before and a sign that parts
        // the items stay as they are.
        constexpr char kFuera = '\x01';
        // Example: in "a2(" all three bytes become kFuera; in " 2(" the space stays, because it
        // parts items.
        if (p.tipo == 'a')
            for (std::size_t k = 1; k < hasta; ++k)
                if (t[k] == '(' && t[k - 1] >= '1' && t[k - 1] <= '9') {
                    t[k] = t[k - 1] = kFuera;
                    if (k >= 2 && !std::strchr(") ,;\t\r\n", t[k - 2])) t[k - 2] = kFuera;
                }
    }
    // What the conversion does not read as it is written is dropped, as the
    // conversion drops it, and named as the user typed it (the markers
    // taken out above stand where they were typed, one letter a byte).
    const std::vector<std::pair<int, int>> tramos = TramosNoLeidos(t.c_str());
    QStringList noLeido;
    if (!tramos.empty()) {
        // The spans are mapped onto the letters of the box as typed, with each line break shown as
        // a space.
        const QList<uint> letras = p.edit->TextoCRLF().toUcs4();
        for (const auto &[desde, hasta] : tramos) {
            QString tramo;
            for (int k = desde; k < hasta && k < letras.size(); ++k)
                tramo += QString::fromUcs4(reinterpret_cast<const char32_t *>(&letras[k]), 1);
            noLeido << QStringLiteral("«%1»").arg(tramo.replace(QLatin1String("\r\n"), QLatin1String(" ")));
        }
    }
    char codigos[kAnchoPref];
    TextoAPref(codigos, t.data());
    // p.texto takes the text rebuilt from the codes read, not the text typed.
    CopiaTexto(p.texto, 100, PrefATexto(codigos));
    // Committed: the box no longer counts as pending.
    p.edit->document()->setModified(false);
    if (!noLeido.isEmpty()) {
        // The box shows what was kept before the user reads what was not.
        p.edit->PonTextoCRLF(plat::DesdeAnsi(p.texto));
        p.edit->document()->setModified(false);
        plat::Ui().Caja(MensajeF(txt::Otros::SPrefNoLeida, {noLeido.join(QStringLiteral(", "))}),
                        TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    }
    // The PREF to update is the loaded entry's or the record's; there is none when neither is
    // found.
    char *pref = nullptr;
    if (p.tipo == 's') {
        if (AsigActual) pref = AsigActual->PREF;
    } else if (const int id = RegistroDe(p); id != IdVacio) {
        pref = p.lista[id].PREF;
    }
    // The record changes, and DatosModificados is set, only when the codes differ.
    if (pref && std::memcmp(pref, codigos, kAnchoPref) != 0) {
        std::memcpy(pref, codigos, kAnchoPref);
        DatosModificados = 1;
    }
    // True when the whole text was read.
    return noLeido.isEmpty();
}

bool TFormPref::TomaTextoTecleado(Parte &p)
{
    // With nothing typed, the part is left as shown and counts as taken.
    if (!Pendiente(p)) return true;
    // Callers stop when this is false, so copy, cut and the wizard never act on a half-read text.
    const bool tomado = ConfirmaTexto(p);
    MuestraPreferencias();
    return tomado;
}

bool TFormPref::Pendiente(const Parte &p)
{
    // A part not shown (its abbreviation empty) holds nothing to commit.
    return p.abrev[0] && p.edit->document()->isModified();
}

bool TFormPref::TextoPendiente() const
{
    return std::any_of(std::begin(partes_), std::end(partes_), [](const Parte &p) { return Pendiente(p); });
}

void TFormPref::ConfirmaTextos()
{
    // Skipped while MuestraPreferencias runs; every pending part is committed first, and the parts
    // are shown once at the end.
    if (mostrando_ || !TextoPendiente()) return;
    for (Parte &p : partes_)
        if (Pendiente(p)) ConfirmaTexto(p);
    MuestraPreferencias();
}

void TFormPref::EditPrefExit()
{
    if (mostrando_) return;
    HabilitaBotones(false);
    // The part committed is the one TipoRejilla names, the last grid or box entered; its text is
    // confirmed even when unmodified, and the parts are shown again.
    Parte *p = ParteDe(TipoRejilla);
    if (!p) return;
    ConfirmaTexto(*p);
    MuestraPreferencias();
}

void TFormPref::SigueEnParte()
{
    // The buttons act on the part whose grid or box still holds the focus.
    QWidget *foco = window()->focusWidget();
    // isAncestorOf covers a child of the grid that holds the focus; when no part holds it,
    // TipoRejilla and the buttons are left as they are.
    for (const Parte &p : partes_)
        if (foco && (foco == p.grid || p.grid->isAncestorOf(foco) || foco == p.edit)) {
            TipoRejilla = p.tipo;
            HabilitaBotones(true);
        }
}

void TFormPref::BCopiarClick()
{
    Parte *p = ParteDe(TipoRejilla);
    // Typed text is committed first, and a text with unread parts is not copied.
    if (!p || !TomaTextoTecleado(*p)) return;
    // PatronCuad and PatronTexto are the buttons' clipboard, shared by all four parts.
    std::memcpy(PatronCuad, p->cuad, kCeldasCuadro);
    std::memcpy(PatronTexto, p->texto, sizeof PatronTexto);
    BPegar->setEnabled(true);
}

void TFormPref::BCortarClick()
{
    Parte *p = ParteDe(TipoRejilla);
    // What is taken is the text as typed: the part is emptied only once
    // the copy holds it.
    if (!p || !TomaTextoTecleado(*p)) return;
    // Runs the commit again, which now finds nothing pending.
    BCopiarClick();
    std::memset(p->cuad, '.', kCeldasCuadro);
    std::memset(p->texto, 0, 100);
    p->edit->clear();
    // The emptied grid reaches the record at once, as its codes do.
    EscribeCuadro(*p);
    DatosModificados = 1;
    // Confirms the emptied box, putting the empty text's codes into the record's PREF, and shows
    // the parts again.
    EditPrefExit();
    SigueEnParte();
}

void TFormPref::BPegarClick()
{
    Parte *p = ParteDe(TipoRejilla);
    if (!p) {
        // Each record shown anew forgets the part the last click chose: the
        // copy goes nowhere until the user chooses the one to receive it.
        plat::Ui().Caja(Mensaje(txt::Otros::SPegarSinParte), TituloInformacion, plat::Icono::Informacion,
                        plat::Botones::Ok);
        return;
    }
    std::memcpy(p->cuad, PatronCuad, kCeldasCuadro);
    // A room's capacities copied to a part that takes no digit become free
    // slots, as they would typed there.
    for (int i = 0; i < kCeldasCuadro; ++i)
        if (!CodigoAceptado(p->cuad[i], p->tipo)) p->cuad[i] = '.';
    std::memcpy(p->texto, PatronTexto, 100);
    // The last byte is forced to zero, so the text ends within its 100 bytes.
    p->texto[99] = 0;
    p->edit->PonTextoCRLF(plat::DesdeAnsi(p->texto));
    EscribeCuadro(*p);
    DatosModificados = 1;
    // Confirms the pasted text into PREF and shows the parts again.
    EditPrefExit();
    SigueEnParte();
}

void TFormPref::BAsistenteClick()
{
    Parte *p = ParteDe(TipoRejilla);
    if (!p || !TomaTextoTecleado(*p)) return;
    // Kept so that the text is confirmed into the part the wizard was opened for, whatever the
    // wizard's focus changes did to TipoRejilla.
    const char tipo = TipoRejilla;
    auto *asistente = new TFormPrefAsist(this);
    TraduceForm(asistente);
    asistente->PonMuestra(plat::DesdeAnsi(p->texto));
    // The hours of the item are typed first.
    if (EjecutaParaTeclear(asistente, asistente->EdDesde) == plat::RespOk) {
        const std::string t = plat::AAnsi(asistente->Muestra());
        CopiaTexto(p->texto, 100, t);
        p->edit->PonTextoCRLF(plat::DesdeAnsi(p->texto));
        TipoRejilla = tipo;
        DatosModificados = 1;
        EditPrefExit();
    }
    // Freed whatever the answer.
    delete asistente;
    SigueEnParte();
}

void TFormPref::FormActivate()
{
    // The entry's box is shown only with MacrosPref set; the other boxes always are.
    EditPref->setVisible(MacrosPref != 0);
    for (Memo *e : {EditPrefProf, EditPrefGrup, EditPrefAula})
        e->show();
}

void TFormPref::FormDeactivate()
{
    // Leaving the form commits the box text and turns the buttons off.
    EditPrefExit();
    gridPrefExit();
}

void TFormPref::EntraFoco()
{
    FormActivate();
}

void TFormPref::SaleFoco()
{
    FormDeactivate();
}

bool TFormPref::eventFilter(QObject *o, QEvent *e)
{
    if (auto *m = qobject_cast<Memo *>(o)) {
        if (e->type() == QEvent::FocusIn) {
            EditPrefEnter(m);
        } else if (e->type() == QEvent::FocusOut) {
            // Another window taking the focus (the wizard, a box) keeps the
            // text as it is.
            const auto razon = static_cast<QFocusEvent *>(e)->reason();
            if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) EditPrefExit();
        } else if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            // The double quote types the half sign, so that half hours can be written.
            if (k->text() == QLatin1String("\"")) {
                // A new key event carrying U+00BD goes to the box, and the quote itself is
                // swallowed.
                QKeyEvent medio(QEvent::KeyPress, 0, k->modifiers(), QString(QChar(0xBD)));
                QCoreApplication::sendEvent(m, &medio);
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}
