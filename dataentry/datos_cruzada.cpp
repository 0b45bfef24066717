// The teacher/group/subject cross table of the tab "Pr/Gr/As": the subject
// entries in memory laid out with the entities of one kind in the rows and
// those of another in the columns, each cell holding at most one entry of
// its row and column entities (the one of highest slot when several share
// it; the others are reached with "Otra Asig."), and the entry panel above
// it that shows the entry of the current cell. Its editing is in
// datos_cruzada_edicion.cpp.

#include "dataentry/datos.h"

#include "core/busquedas.h"
#include "core/config.h"
#include "core/modulo.h"
#include "dataentry/campos_asig.h"
#include "dataentry/datos_cruzada_textos.h"
#include "dataentry/datos_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "platform/codepage.h"
#include "ui/colores.h"
#include "ui/combobusqueda.h"
#include "ui/foco.h"
#include "ui/fuentes.h"
#include "ui/mascara.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladibujo.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The boxes of the panel tell the window when the focus enters and leaves
// them, as the data boxes of the other tabs do.
template <class Caja> class ConFocoPGA : public Caja, public ContenedorFoco
{
public:
    using Caja::Caja;
    // Handlers run on focus entry and exit; a handler left empty is skipped.
    std::function<void()> OnEnter, OnExit;

protected:
    void EntraFoco() override
    {
        if (OnEnter) OnEnter();
    }
    void SaleFoco() override
    {
        if (OnExit) OnExit();
    }
};

using CajaPGA = ConFocoPGA<QLineEdit>;
using ListaPGA = ConFocoPGA<QComboBox>;

// The table: a press while a box of the panel was being edited only ends
// that editing (the cell edited stays the current one, and its popup acts
// on it).
class TablaPGA : public TablaVirtual
{
public:
    // The frame is kept so that EditandoPGA can be read on each press.
    TablaPGA(TMarcoDatos *marco, QWidget *padre) : TablaVirtual(padre), marco_(marco) {}

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // Only left and right presses are taken over. Moving the focus to the table makes the
        // edited box leave its focus and write its value, and the return keeps the press from
        // moving the active cell.
        if (marco_->EditandoPGA && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)) {
            setFocus(Qt::MouseFocusReason);
            return;
        }
        TablaVirtual::mousePressEvent(e);
    }

private:
    TMarcoDatos *marco_;
};

QString Abrev(const char *campo)
{
    // Abbreviation fields are read as fixed fields of 11 bytes.
    return plat::DesdeAnsiCampo(campo, 11);
}
QString Abrev(std::string_view campo)
{
    return plat::DesdeAnsi(campo);
}

// The kind shown along the rows or the columns checks its button; a refused
// choice shows the previous one again.
void MarcaTipo(char tipo, QPushButton *prof, QPushButton *grup, QPushButton *asig)
{
    // Exactly one button ends up checked: 'P' selects the teacher button, 'G' the group button,
    // and any other kind the subject button.
    for (QPushButton *b : {prof, grup, asig})
        b->setChecked(b == (tipo == 'P' ? prof : tipo == 'G' ? grup : asig));
}

// The text of an entry that names an entity of the kind.
char *TextoDeTipo(AsigRec &a, char tipo)
{
    // Any kind other than 'P' or 'G' gives the subject text.
    return tipo == 'P' ? a.PROF : tipo == 'G' ? a.GRUP : a.ASIG;
}
std::string_view TextoDeTipo(const AsigRec &a, char tipo)
{
    const char *t = TextoDeTipo(const_cast<AsigRec &>(a), tipo);
    // The length is bounded by the size of ASIG for every kind, so a field with no terminator
    // stops there.
    return {t, strnlen(t, sizeof a.ASIG)};
}

// The reference of an entry to an entity of the kind.
std::int32_t RefDeTipo(const AsigRec &a, char tipo)
{
    return tipo == 'P' ? a.IdProf : tipo == 'G' ? a.IdGrup : a.IdNomAsg;
}

char TipoDeNumero(int n)
{
    // Maps the button ids given to the groups (1, 2 and 3) to kinds; any other number gives 'A'.
    return n == 1 ? 'P' : n == 2 ? 'G' : 'A';
}

// The slots of a table's rows in its current order, those below the
// capacity of its array.
void LeeLista(plat::Tabla &t, std::vector<std::int32_t> &lista, int capacidad)
{
    // The list is cleared first, so an inactive table or one with no ID field leaves it empty.
    lista.clear();
    if (!t.Active()) return;
    const plat::Campo *id = t.FindField(QStringLiteral("ID"));
    if (!id) return;
    const int campo = id->Index();
    for (std::uint32_t registro : t.Filas()) {
        bool ok = false;
        const int v = t.Valor(registro, campo).toInt(&ok);
        // Values that are not numbers, are negative or are not below the capacity are dropped. For
        // example, with a capacity of 200 an ID of 250 is skipped, so the list never indexes past
        // the arrays.
        if (ok && v >= 0 && v < capacidad) lista.push_back(v);
    }
}

} // namespace

// ---------------------------------------------------------------- the tab

void TMarcoDatos::CreaPaginaPGA()
{
    using namespace txt::Datos;
    namespace c = campos_asig;
    Pagina *p = TabPGA;
    Draw3D4 = new QWidget(p);
    Draw3D4->setObjectName(QStringLiteral("Draw3D4"));
    // The kinds of rows and columns in one line above the boxes and the
    // buttons, so that the panel fits beside a side panel on a laptop's
    // screen.
    auto *vertical = new QVBoxLayout(Draw3D4);
    vertical->setContentsMargins(4, 4, 4, 4);
    auto *tipos = new QHBoxLayout;
    tipos->setSpacing(2);
    auto *panel = new QHBoxLayout;
    vertical->addLayout(tipos);
    vertical->addLayout(panel);

    // Each row of kind buttons a radio group.
    const auto boton = [this](const TextoDef &t) {
        auto *b = Nombra(new QPushButton(Draw3D4), t);
        // Taking the focus, a kind button first lets the box being edited
        // write its value.
        b->setCheckable(true);
        return b;
    };
    BProfFilas = boton(txt::Datos::BProfFilas);
    BGrupFilas = boton(txt::Datos::BGrupFilas);
    BAsigFilas = boton(txt::Datos::BAsigFilas);
    BProfColum = boton(txt::Datos::BProfColum);
    BGrupColum = boton(txt::Datos::BGrupColum);
    BAsigColum = boton(txt::Datos::BAsigColum);
    tipos->addWidget(Nombra(new QLabel(Draw3D4), LFilasPGA));
    for (QPushButton *b : {BProfFilas, BGrupFilas, BAsigFilas})
        tipos->addWidget(b);
    tipos->addSpacing(24);
    tipos->addWidget(Nombra(new QLabel(Draw3D4), LColumPGA));
    for (QPushButton *b : {BProfColum, BGrupColum, BAsigColum})
        tipos->addWidget(b);
    tipos->addStretch(1);
    int columna = 0;
    auto *grupoFilas = new QButtonGroup(Draw3D4);
    auto *grupoColum = new QButtonGroup(Draw3D4);
    // The ids 1 to 3 are what the click handlers turn into kinds through TipoDeNumero.
    grupoFilas->addButton(BProfFilas, 1);
    grupoFilas->addButton(BGrupFilas, 2);
    grupoFilas->addButton(BAsigFilas, 3);
    grupoColum->addButton(BProfColum, 1);
    grupoColum->addButton(BGrupColum, 2);
    grupoColum->addButton(BAsigColum, 3);
    connect(grupoFilas, &QButtonGroup::idClicked, this, [this](int id) { BFilasPGAClick(id); });
    connect(grupoColum, &QButtonGroup::idClicked, this, [this](int id) { BColumPGAClick(id); });

    // The fourteen boxes, each under its label.
    auto *cajas = new QGridLayout;
    cajas->setHorizontalSpacing(6);
    cajas->setVerticalSpacing(0);
    int fila = 0;
    columna = 0;
    // Each call puts the label in row fila and the box in row fila+1, then moves columna on by
    // ancho. The width is caracteres widths of 'M', plus 12 pixels for a line edit or 30 for any
    // other box; for example, 6 characters at 10 pixels in a lookup give 90.
    const auto anade = [&](const TextoDef &etiqueta, QWidget *caja, int caracteres, int ancho = 1) {
        auto *l = Nombra(new QLabel(Draw3D4), etiqueta);
        l->setBuddy(caja);
        const int m = caja->fontMetrics().horizontalAdvance(QLatin1Char('M'));
        caja->setFixedWidth(m * caracteres + (qobject_cast<QLineEdit *>(caja) ? 12 : 30));
        cajas->addWidget(l, fila, columna, 1, ancho);
        cajas->addWidget(caja, fila + 1, columna, 1, ancho);
        columna += ancho;
    };
    // Each lookup lists ABREV and NOMBRE, searches by ABREV and takes at most 10 characters.
    const auto busqueda = [this](const char *nombre, plat::Tabla *lista, const TextoDef &titulo) {
        auto *b = new ComboBusqueda(Draw3D4);
        b->setObjectName(QLatin1String(nombre));
        b->PonTablaLista(lista);
        b->PonCampoBusqueda(QStringLiteral("ABREV"));
        b->PonColumnas({{QStringLiteral("ABREV"), Mensaje(txt::Otros::SAbrev), 10},
                        {QStringLiteral("NOMBRE"), Mensaje(txt::Otros::SNombre), 40}});
        b->PonTituloLista(Mensaje(titulo));
        b->PonLongitudMaxima(10);
        return b;
    };
    const auto caja = [this](const char *nombre, const QString &mascara, int longitud) {
        auto *e = new CajaPGA(Draw3D4);
        e->setObjectName(QLatin1String(nombre));
        // A mask validator is added only when a mask is given.
        if (!mascara.isEmpty()) e->setValidator(new ValidadorMascara(Mascara(mascara), e));
        PonLargoLetras(e, longitud);
        return e;
    };
    const auto lista = [this](const char *nombre, const QStringList &elementos) {
        auto *l = new ListaPGA(Draw3D4);
        l->setObjectName(QLatin1String(nombre));
        l->addItems(elementos);
        return l;
    };
    wwDBLookupComboDlgAsig2 =
        busqueda("wwDBLookupComboDlgAsig2", &DataMod->TablaNomAsgList, txt::Otros::SListaNomAsig);
    wwDBLookupComboDlgProf2 =
        busqueda("wwDBLookupComboDlgProf2", &DataMod->TablaProfList, txt::Otros::SListaProf);
    wwDBLookupComboDlgGrup2 =
        busqueda("wwDBLookupComboDlgGrup2", &DataMod->TablaGrupList, txt::Otros::SListaGrup);
    wwDBLookupComboDlgAulas2 =
        busqueda("wwDBLookupComboDlgAulas2", &DataMod->TablaAulaList, txt::Otros::SListaAulas);
    // The activity lookup lists the same subject-name table as the subject lookup.
    wwDBLookupComboDlgNomActiv2 =
        busqueda("wwDBLookupComboDlgNomActiv2", &DataMod->TablaNomAsgList, txt::Otros::SListaNomAsig);
    // The numbers are checked whole as their box is left.
    EdNAlum = caja("EdNAlum", {}, kLargoNumero);
    EdEdificio = caja("EdEdificio", {}, 1);
    EdNHoras = caja("EdNHoras", c::kMascaraNHoras, 3);
    EdSesion = caja("EdSesion", c::kMascaraSesi, 28);
    EdNCon = caja("EdNCon", {}, kLargoNumero);
    EdNConFlex = caja("EdNConFlex", {}, kLargoNumero);
    EdSesicon = caja("EdSesicon", c::kMascaraSesiCon, 28);
    // The entry keeps their texts as typed, in the data file.
    for (ComboBusqueda *b : {wwDBLookupComboDlgAsig2, wwDBLookupComboDlgProf2, wwDBLookupComboDlgGrup2,
                             wwDBLookupComboDlgAulas2, wwDBLookupComboDlgNomActiv2})
        dialogo::CajaGuardable(b, {10, true});
    dialogo::CajaGuardable(EdEdificio, {1, true});
    wwDBComboTipoHora2 = lista("wwDBComboTipoHora2", c::TiposHora());
    wwDBComboBoxNivelCon2 = lista("wwDBComboBoxNivelCon2", c::NivelesConexion());

    anade(LAsigPGA, wwDBLookupComboDlgAsig2, 6);
    anade(LProfPGA, wwDBLookupComboDlgProf2, 6);
    anade(LGrupPGA, wwDBLookupComboDlgGrup2, 6);
    anade(LAulaPGA, wwDBLookupComboDlgAulas2, 6);
    anade(LActivPGA, wwDBLookupComboDlgNomActiv2, 6);
    anade(LNAlumPGA, EdNAlum, 3);
    anade(LEdificioPGA, EdEdificio, 1);
    // The second line of labels and boxes starts at grid row 2 from the left.
    fila = 2;
    columna = 0;
    anade(LNHorasPGA, EdNHoras, 3);
    anade(LSesionPGA, EdSesion, 8);
    anade(LTipoPGA, wwDBComboTipoHora2, 2);
    anade(LNConPGA, EdNCon, 3);
    anade(LNConFlexPGA, EdNConFlex, 3);
    anade(LNivelConPGA, wwDBComboBoxNivelCon2, 2);
    anade(LSesiconPGA, EdSesicon, 8);
    cajas->setRowMinimumHeight(2, 0);
    panel->addLayout(cajas);
    panel->addSpacing(12);

    auto *botones = new QVBoxLayout;
    BOtraAsig = Nombra(new QPushButton(Draw3D4), txt::Datos::BOtraAsig);
    BOtraAsig->setToolTip(Mensaje(BOtraAsigPista));
    BNuevaAsig = Nombra(new QPushButton(Draw3D4), txt::Datos::BNuevaAsig);
    BNuevaAsig->setToolTip(Mensaje(BNuevaAsigPista));
    botones->addWidget(BOtraAsig);
    botones->addWidget(BNuevaAsig);
    botones->addStretch(1);
    panel->addLayout(botones);
    panel->addStretch(1);

    OvcTablePGA = new TablaPGA(this, p);
    OvcTablePGA->setObjectName(QStringLiteral("OvcTablePGA"));
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(Draw3D4);
    v->addWidget(OvcTablePGA, 1);
    PageControl->Pestanas()->setTabToolTip(TabPGA->Indice(), Mensaje(TabPGAPista));
    // Connecting comes last because its handlers capture the boxes, buttons and table created
    // above.
    ConectaPGA();
}

void TMarcoDatos::ConectaPGA()
{
    TabPGA->OnShow = [this](Pagina &) { TabPGAShow(); };
    TabPGA->OnExit = [this](Pagina &) { TabPGAExit(); };
    TablaVirtual *t = OvcTablePGA;
    t->OnGetCellData = [this](int fila, int columna) { return OvcTablePGAGetCellData(fila, columna); };
    t->OnGetCellAttributes = [this](int fila, int columna, TablaVirtual::Atributos &a) {
        // The header row and column keep the table's default attributes.
        if (fila >= 1 && columna >= 1) OvcTablePGAGetCellAttributes(fila, columna, a.fondo, a.texto);
    };
    // The user's moves of the active cell choose the current cell.
    t->OnActiveCellChanged = [this](int fila, int columna) {
        // Header cells are ignored. The current cell is stored before the handler runs, because
        // the handler places the active cell from FilaActualPGA and ColActualPGA.
        if (fila < 1 || columna < 1) return;
        FilaActualPGA = fila;
        ColActualPGA = columna;
        OvcTablePGAActiveCellChanged(fila, columna);
    };
    t->OnMouseDown = [this](QMouseEvent *e) { OvcTablePGAMouseDown(e); };
    t->OnMouseUp = [this](QMouseEvent *e) { OvcTablePGAMouseUp(e); };

    // Entering any box starts the panel's editing; leaving one writes it.
    const auto modificada = [this](QWidget *w) {
        // Each box is recorded once, in the order of its first change; LlenaPanelPGA empties the
        // record.
        if (std::find(modificadasPGA_.begin(), modificadasPGA_.end(), w) == modificadasPGA_.end())
            modificadasPGA_.push_back(w);
    };
    for (ComboBusqueda *b : {wwDBLookupComboDlgAsig2, wwDBLookupComboDlgProf2, wwDBLookupComboDlgGrup2,
                             wwDBLookupComboDlgNomActiv2, wwDBLookupComboDlgAulas2}) {
        b->OnEnter = [this, b] { EditValoresPGAEnter(b); };
        b->OnChange = [b, modificada] { modificada(b); };
        // The classroom lookup is written like the plain boxes; the subject, teacher, group and
        // activity lookups go through wwDBLookupComboDlgPGAExit.
        if (b == wwDBLookupComboDlgAulas2)
            b->OnExit = [this, b] { EditValoresPGAExit(b); };
        else
            b->OnExit = [this, b] { wwDBLookupComboDlgPGAExit(b); };
    }
    for (QLineEdit *e : {EdNAlum, EdEdificio, EdNHoras, EdSesion, EdNCon, EdNConFlex, EdSesicon}) {
        // The cast holds because every one of these boxes was built by caja() as a CajaPGA.
        auto *c = static_cast<CajaPGA *>(e);
        c->OnEnter = [this, e] { EditValoresPGAEnter(e); };
        c->OnExit = [this, e] { EditValoresPGAExit(e); };
        // textEdited fires only on the user's typing, not on setText, so filling the panel does
        // not mark a box as changed.
        connect(e, &QLineEdit::textEdited, this, [e, modificada] { modificada(e); });
    }
    for (QComboBox *l : {wwDBComboTipoHora2, wwDBComboBoxNivelCon2}) {
        auto *c = static_cast<ListaPGA *>(l);
        c->OnEnter = [this, l] { EditValoresPGAEnter(l); };
        c->OnExit = [this, l] { EditValoresPGAExit(l); };
        // activated fires only on a user's choice, not on setCurrentIndex.
        connect(l, &QComboBox::activated, this, [l, modificada] { modificada(l); });
    }
    connect(BOtraAsig, &QPushButton::clicked, this, [this] { BOtraAsigClick(); });
    connect(BNuevaAsig, &QPushButton::clicked, this, [this] { BNuevaAsigClick(); });

    // The table's popup menu: the edit commands of the grids, on the entry
    // of the active cell; always enabled.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // With Qt::WidgetShortcut, the keys act only while a widget the action is added to has focus.
    const auto item = [this](const TextoDef &texto, QKeySequence atajo, void (TMarcoDatos::*manejador)()) {
        QAction *a = Nombra(new QAction(PopupMenu2), texto);
        a->setShortcut(atajo);
        a->setShortcutContext(Qt::WidgetShortcut);
        PopupMenu2->addAction(a);
        connect(a, &QAction::triggered, this, manejador);
        return a;
    };
    MCortar0 = item(txt::Datos::MCortar0, QKeySequence(Qt::CTRL | Qt::Key_X), &TMarcoDatos::MCortarClick);
    MCopiar0 = item(txt::Datos::MCopiar0, QKeySequence(Qt::CTRL | Qt::Key_C), &TMarcoDatos::MCopiarClick);
    MPegar0 = item(txt::Datos::MPegar0, QKeySequence(Qt::CTRL | Qt::Key_V), &TMarcoDatos::MPegarClick);
    MBorrar0 =
        item(txt::Datos::MBorrar0, QKeySequence(Qt::CTRL | Qt::Key_Delete), &TMarcoDatos::MBorrarClick);
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(t, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(OvcTablePGA->viewport()->mapToGlobal(p)); });
}

void TMarcoDatos::TabPGAShow()
{
    TablaActual = nullptr;
    TablaMaestra = nullptr;
    GridActual = nullptr;
    ListaActual = nullptr;
    DesactivaEdicion();
    // Each showing starts with teachers along the rows and groups along the columns.
    TipoFilasPGA = 'P';
    TipoColumnasPGA = 'G';
    BProfFilas->setChecked(true);
    BGrupColum->setChecked(true);
    // The entities in the current order of their tables.
    LeeLista(DataMod->TablaNomAsg, ListaNomAsgPGA, MaxNomAsg);
    LeeLista(DataMod->TablaProf, ListaProfPGA, MaxProf);
    LeeLista(DataMod->TablaGrup, ListaGrupPGA, MaxGrup);
    MuestraTablaPGA();
    EditandoPGA = 1;
}

void TMarcoDatos::TabPGAExit() {}

void TMarcoDatos::TerminaEdicionPGA()
{
    // The box the window's focus is in, also while another window or
    // program is in front (the program closed from outside).
    QWidget *foco = window()->focusWidget();
    // Nothing is written when there is no focus or the focus is outside the panel.
    if (!foco || !Draw3D4 || !Draw3D4->isAncestorOf(foco)) return;
    const auto sale = [foco](QWidget *caja, const std::function<void()> &onExit) {
        // A box counts when it holds the focus itself or contains the widget that does, such as a
        // lookup's inner edit.
        if (caja != foco && !caja->isAncestorOf(foco)) return false;
        if (onExit) onExit();
        return true;
    };
    for (ComboBusqueda *b : {wwDBLookupComboDlgAsig2, wwDBLookupComboDlgProf2, wwDBLookupComboDlgGrup2,
                             wwDBLookupComboDlgNomActiv2, wwDBLookupComboDlgAulas2})
        if (sale(b, b->OnExit)) return;
    for (QLineEdit *e : {EdNAlum, EdEdificio, EdNHoras, EdSesion, EdNCon, EdNConFlex, EdSesicon})
        if (sale(e, static_cast<CajaPGA *>(e)->OnExit)) return;
    for (QComboBox *l : {wwDBComboTipoHora2, wwDBComboBoxNivelCon2})
        if (sale(l, static_cast<ListaPGA *>(l)->OnExit)) return;
}

int TMarcoDatos::NumEntidadesPGA(char tipo) const
{
    // Any kind other than 'P' or 'G' uses the subject-name list.
    const auto &l = tipo == 'P' ? ListaProfPGA : tipo == 'G' ? ListaGrupPGA : ListaNomAsgPGA;
    return static_cast<int>(l.size());
}

std::int32_t TMarcoDatos::EntidadPGA(char tipo, int lugar) const
{
    const auto &l = tipo == 'P' ? ListaProfPGA : tipo == 'G' ? ListaGrupPGA : ListaNomAsgPGA;
    // Places outside the list give IdVacio; for example, header row 0 asks for place -1.
    return lugar >= 0 && lugar < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(lugar)] : IdVacio;
}

namespace {

QString AbrevEntidad(char tipo, std::int32_t id)
{
    if (id == IdVacio) return {};
    // References outside an array's capacity give an empty abbreviation.
    if (tipo == 'A') return id >= 0 && id < MaxNomAsg ? Abrev(ListaNomAsg[id].ABREV) : QString();
    // Teachers and groups are both read through ProfRec records.
    const ProfRec *lista = tipo == 'P' ? ListaProf : ListaGrup;
    const int capacidad = tipo == 'P' ? MaxProf : MaxGrup;
    return id >= 0 && id < capacidad ? Abrev(lista[id].ABREV) : QString();
}

} // namespace

QString TMarcoDatos::AbrevFilaPGA(int fila) const
{
    // Rows are numbered from 1 under the header, so row f shows the entity at place f-1.
    return AbrevEntidad(TipoFilasPGA, EntidadPGA(TipoFilasPGA, fila - 1));
}

QString TMarcoDatos::AbrevColumnaPGA(int columna) const
{
    return AbrevEntidad(TipoColumnasPGA, EntidadPGA(TipoColumnasPGA, columna - 1));
}

ComboBusqueda *TMarcoDatos::LookupPGA(char tipo) const
{
    return tipo == 'P'   ? wwDBLookupComboDlgProf2
           : tipo == 'G' ? wwDBLookupComboDlgGrup2
                         : wwDBLookupComboDlgAsig2;
}

char TMarcoDatos::TercerTipoPGA() const
{
    // The third kind is whichever of P, G and A is neither the row kind nor the column kind; the
    // 'A' fallback is reached only if rows and columns shared a kind.
    for (char t : {'P', 'G', 'A'})
        if (t != TipoFilasPGA && t != TipoColumnasPGA) return t;
    return 'A';
}

// ---------------------------------------------------------------- building

void TMarcoDatos::MuestraTablaPGA()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TablaVirtual *t = OvcTablePGA;
    t->hide();
    for (char tipo : {'P', 'G', 'A'})
        LookupPGA(tipo)->setEnabled(tipo != TipoFilasPGA && tipo != TipoColumnasPGA);
    // One extra column and one extra row hold the headers; for example, 30 groups by 12 teachers
    // give 31 columns and a limit of 13 rows.
    t->PonNumColumnas(NumEntidadesPGA(TipoColumnasPGA) + 1);
    t->PonLimiteFilas(NumEntidadesPGA(TipoFilasPGA) + 1);
    // The cells are filled before the table is sized and shown, and the text of any previous cell
    // is cleared.
    LlenaCeldasPGA();
    TextoCeldaPGA.clear();

    const QFont fuente = FuenteQt(FuenteRejillaConf);
    t->setFont(fuente);
    const QFontMetrics m(fuente);
    // Every column is eight 'O's wide, and every row is the font height plus 6.
    const int ancho = m.horizontalAdvance(QStringLiteral("OOOOOOOO"));
    t->PonTamanosDefecto(ancho, m.height() + 6);
    for (int c = 0; c < t->NumColumnas(); ++c)
        t->PonAnchoColumna(c, ancho);
    for (int f = 0; f < t->NumFilas(); ++f)
        t->PonAltoFila(f, m.height() + 6);
    // Column 0 gets an empty header because it holds the row abbreviations.
    QStringList encabezados{QString()};
    for (int c = 1; c < t->NumColumnas(); ++c)
        encabezados << AbrevColumnaPGA(c);
    t->PonEncabezados(encabezados);
    t->PonColores(palette().color(QPalette::Base), palette().color(QPalette::Button));
    t->show();
    if (DataMod->TablaAula.Active() == false) DataMod->TablaAula.Open();
    QApplication::restoreOverrideCursor();

    // The current cell: the table's active one, inside the table.
    FilaActualPGA = std::clamp(t->FilaActiva(), 1, std::max(1, filasPGA_));
    ColActualPGA = std::clamp(t->ColumnaActiva(), 1, std::max(1, columnasPGA_));
    t->viewport()->update();
    OvcTablePGAActiveCellChanged(FilaActualPGA, ColActualPGA);
}

void TMarcoDatos::LlenaCeldasPGA()
{
    filasPGA_ = NumEntidadesPGA(TipoFilasPGA);
    columnasPGA_ = NumEntidadesPGA(TipoColumnasPGA);
    // The cells form one flat array of (rows+1)×(columns+1), indexed as fila*(columns+1)+columna,
    // with row 0 and column 0 unused. With 3 columns, cell (2,1) is at 2*4+1 = 9.
    celdasPGA_.assign(static_cast<std::size_t>(filasPGA_ + 1) * static_cast<std::size_t>(columnasPGA_ + 1),
                      IdVacio);
    // The place of every entity in its list: its row or column less one.
    const auto lugares = [this](char tipo) {
        const int capacidad = tipo == 'P' ? MaxProf : tipo == 'G' ? MaxGrup : MaxNomAsg;
        std::vector<int> r(static_cast<std::size_t>(std::max(capacidad, 0)), -1);
        // Walking backwards means that, if an id appears twice, its lowest place wins. LeeLista
        // kept every id below the capacity, so the index fits.
        for (int i = NumEntidadesPGA(tipo) - 1; i >= 0; --i)
            r[static_cast<std::size_t>(EntidadPGA(tipo, i))] = i;
        return r;
    };
    const std::vector<int> filas = lugares(TipoFilasPGA), columnas = lugares(TipoColumnasPGA);
    const auto lugar = [](const std::vector<int> &l, std::int32_t ref) {
        // References outside the capacity, or to entities not in the list, give -1, and their
        // entries are not placed.
        return ref >= 0 && ref < static_cast<std::int32_t>(l.size()) ? l[static_cast<std::size_t>(ref)] : -1;
    };
    // In slot order: of several entries of one cell the last one stays.
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec *a = RegAsig(i);
        // Freed entries are not placed.
        if (!a || EntradaLibre(*a)) continue;
        const int f = lugar(filas, RefDeTipo(*a, TipoFilasPGA)),
                  c = lugar(columnas, RefDeTipo(*a, TipoColumnasPGA));
        // Places are counted from 0 and cells from 1.
        if (f >= 0 && c >= 0) GuardaCelda(i, f + 1, c + 1);
    }
}

int TMarcoDatos::SesionDeCelda(int fila, int columna) const
{
    // Cells outside the built table hold no entry.
    if (fila < 1 || columna < 1 || fila > filasPGA_ || columna > columnasPGA_) return IdVacio;
    return celdasPGA_[static_cast<std::size_t>(fila) * static_cast<std::size_t>(columnasPGA_ + 1) +
                      static_cast<std::size_t>(columna)];
}

void TMarcoDatos::GuardaCelda(int valor, int fila, int columna)
{
    if (fila < 1 || columna < 1 || fila > filasPGA_ || columna > columnasPGA_) return;
    // A value other than IdVacio that has no record is refused, and the cell keeps what it held.
    if (valor != IdVacio && !RegAsig(valor)) return;
    celdasPGA_[static_cast<std::size_t>(fila) * static_cast<std::size_t>(columnasPGA_ + 1) +
               static_cast<std::size_t>(columna)] = valor;
}

// ---------------------------------------------------------------- painting

QString TMarcoDatos::OvcTablePGAGetCellData(int fila, int columna) const
{
    // Rows beyond the list show nothing; column 0 shows the row's abbreviation.
    if (fila < 1 || fila > filasPGA_) return {};
    if (columna == 0) return AbrevFilaPGA(fila);
    const AsigRec *a = RegAsig(SesionDeCelda(fila, columna));
    if (!a) return {};
    // A cell shows the third kind's text; for example, in teachers by groups it shows the subject.
    return Abrev(TextoDeTipo(*a, TercerTipoPGA()));
}

void TMarcoDatos::OvcTablePGAGetCellAttributes(int fila, int columna, QColor &fondo, QColor &texto) const
{
    fondo = palette().color(QPalette::Base);
    texto = Qt::black;
    const AsigRec *e = RegAsig(SesionDeCelda(fila, columna));
    if (e) {
        // The entry of the active cell is the one the highlight is compared with.
        const AsigRec *f = RegAsig(SesionDeCelda(OvcTablePGA->FilaActiva(), OvcTablePGA->ColumnaActiva()));
        // Only an NCON from 1 to kMaxConex-1 counts as a connection.
        const bool conexion = e->NCON >= 1 && e->NCON < kMaxConex;
        // The active cell's entry, and every entry sharing its connection number, are drawn white
        // on black.
        if (f && (e == f || (conexion && e->NCON == f->NCON))) {
            // The entry of the active cell and every entry connected to it.
            fondo = Qt::black;
            texto = Qt::white;
        } else if (conexion && ListaConex) {
            const QColor a = ColorWindows(ListaConex[e->NCON].ColorFondo),
                         b = ColorWindows(ListaConex[e->NCON].ColorFuente);
            if (a.isValid()) fondo = a;
            if (b.isValid()) texto = b;
        } else {
            // The subject's colours are found through the entry's ASIG text.
            const std::int32_t n = BuscaNomAsg(e->ASIG, -1);
            if (n != IdVacio && n >= 0 && n < MaxNomAsg) {
                const QColor a = ColorWindows(ListaNomAsg[n].COLORFONDO),
                             b = ColorWindows(ListaNomAsg[n].COLORFUENT);
                if (a.isValid()) fondo = a;
                if (b.isValid()) texto = b;
            }
        }
    }
    // The warning colours below apply only to the current cell.
    if (fila != FilaActualPGA || columna != ColActualPGA) return;
    // The current cell hides further entries of its row and column, or its
    // entry is not in the table.
    const std::string fa = plat::AAnsi(AbrevFilaPGA(fila)), ca = plat::AAnsi(AbrevColumnaPGA(columna));
    int n = 0;
    // The count stops at 2, since only "more than one" matters.
    for (int i = 0; i < NAsig && n < 2; ++i) {
        const AsigRec *a = RegAsig(i);
        if (a && !EntradaLibre(*a) && fa == TextoDeTipo(*a, TipoFilasPGA) &&
            ca == TextoDeTipo(*a, TipoColumnasPGA))
            ++n;
    }
    // The cell turns grey with yellow text when the row and column texts match more than one
    // entry, or match one entry that the cell does not hold. Entries are matched here by text,
    // while cells are filled by reference.
    if (n > 1 || (n == 1 && !e)) {
        fondo = QColor(128, 128, 128);
        texto = QColor(255, 255, 0);
    }
}

// ---------------------------------------------------------------- the panel

void TMarcoDatos::LlenaPanelPGA(const AsigRec *a)
{
    const auto numero = [](std::int32_t v) {
        // Negative values and values from IdVarios up show as empty; 0 shows as "0".
        return v >= IdVarios || v < 0 ? QString() : QString::number(v);
    };
    // A zero character gives empty text.
    const auto letra = [](char c) { return c ? plat::DesdeAnsi(std::string_view(&c, 1)) : QString(); };
    // Only the first classroom is shown.
    wwDBLookupComboDlgAulas2->PonTexto(a ? Abrev(a->AULA[0]) : QString());
    wwDBLookupComboDlgNomActiv2->PonTexto(a ? Abrev(a->ACTIV) : QString());
    EdNAlum->setText(a ? QString::number(a->NALUM) : QString());
    EdNHoras->setText(a ? plat::DesdeAnsiCampo(a->NHORAS, sizeof a->NHORAS) : QString());
    EdEdificio->setText(a ? letra(a->EDIFICIO) : QString());
    EdSesion->setText(a ? plat::DesdeAnsiCampo(a->SESI, sizeof a->SESI) : QString());
    EdSesicon->setText(a ? plat::DesdeAnsiCampo(a->SESICON, sizeof a->SESICON) : QString());
    EdNCon->setText(a ? numero(a->NCON) : QString());
    EdNConFlex->setText(a ? numero(a->NCONFLEX) : QString());
    const int tipo = a ? wwDBComboTipoHora2->findText(letra(a->TIPO)) : -1;
    // When the text is not in the list, or there is no entry, the first item is selected.
    wwDBComboTipoHora2->setCurrentIndex(std::max(tipo, 0));
    const int nivel = a ? wwDBComboBoxNivelCon2->findText(numero(a->NIVELCON)) : -1;
    wwDBComboBoxNivelCon2->setCurrentIndex(std::max(nivel, 0));
    for (QLineEdit *e : {EdNAlum, EdEdificio, EdNHoras, EdSesion, EdNCon, EdNConFlex, EdSesicon})
        e->setModified(false);
    modificadasPGA_.clear();
}

void TMarcoDatos::OvcTablePGAActiveCellChanged(int fila, int columna)
{
    if (fila < 1 || columna < 1) return;
    const AsigRec *a = RegAsig(SesionDeCelda(fila, columna));
    for (char tipo : {'P', 'G', 'A'})
        LookupPGA(tipo)->PonTexto(a ? Abrev(TextoDeTipo(*a, tipo)) : QString());
    if (!a) {
        // The abbreviations of the cell's entities stand in their lookups.
        LookupPGA(TipoColumnasPGA)->PonTexto(AbrevColumnaPGA(columna));
        LookupPGA(TipoFilasPGA)->PonTexto(AbrevFilaPGA(fila));
    }
    LlenaPanelPGA(a);
    HabilitaCeldaPGA(a != nullptr);
    ActualizaPanelPref();
    // The table's active cell is set from FilaActualPGA and ColActualPGA, not from the arguments.
    OvcTablePGA->PonCeldaActiva(FilaActualPGA, ColActualPGA);
    OvcTablePGA->viewport()->update();
}

void TMarcoDatos::BFilasPGAClick(int tipo)
{
    const char t = TipoDeNumero(tipo);
    // Choosing the kind already along the columns is refused; for example, with rows P and columns
    // G, a click on rows G keeps P. The table is rebuilt either way.
    if (t != TipoColumnasPGA) TipoFilasPGA = t;
    MarcaTipo(TipoFilasPGA, BProfFilas, BGrupFilas, BAsigFilas);
    MuestraTablaPGA();
}

void TMarcoDatos::BColumPGAClick(int tipo)
{
    const char t = TipoDeNumero(tipo);
    if (t != TipoFilasPGA) TipoColumnasPGA = t;
    MarcaTipo(TipoColumnasPGA, BProfColum, BGrupColum, BAsigColum);
    MuestraTablaPGA();
}

void TMarcoDatos::OtraAsigCelda(int fila, int columna)
{
    const int c = SesionDeCelda(fila, columna);
    const AsigRec *actual = RegAsig(c);
    // The row and column texts come from the cell's entry, or from the headers when the cell is
    // empty.
    const std::string af =
        actual ? std::string(TextoDeTipo(*actual, TipoFilasPGA)) : plat::AAnsi(AbrevFilaPGA(fila));
    const std::string ac =
        actual ? std::string(TextoDeTipo(*actual, TipoColumnasPGA)) : plat::AAnsi(AbrevColumnaPGA(columna));
    const int n = NAsig;
    int encontrada = IdVacio;
    // From the entry after the cell's one round to it again.
    const int desde = actual ? c : IdVacio;
    for (int k = desde + 1; n > 0 && k < desde + 1 + n; ++k) {
        // The search wraps round the slots. For example, with n=5 and the cell on entry 3, k runs
        // 4 to 8, d runs 4, 0, 1, 2, 3, and 3 is skipped.
        const int d = k % n;
        if (d == c) continue;
        const AsigRec *a = RegAsig(d);
        if (a && !EntradaLibre(*a) && af == TextoDeTipo(*a, TipoFilasPGA) &&
            ac == TextoDeTipo(*a, TipoColumnasPGA)) {
            encontrada = d;
            break;
        }
    }
    GuardaCelda(encontrada, fila, columna);
    // The panel and lookups are refilled from whatever the cell now holds.
    OvcTablePGAActiveCellChanged(fila, columna);
}
