// The session information panel: its components, its loading from the edit
// state, and the commands of the session tab.

#include "solution/infosesion.h"

#include "core/busquedas.h"
#include "core/cambios.h"
#include "core/estados.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/respaldo.h"
#include "dialogs/generar.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/propuestas.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "engine/sesionescrita.h"
#include "engine/valora.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "solution/buscases.h"
#include "solution/buscases_textos.h"
#include "solution/formasesion.h"
#include "solution/infosesion_textos.h"
#include "solution/reasigna.h"
#include "solution/reasigna_textos.h"
#include "solution/rejillaconex.h"
#include "solution/soluc.h"
#include "ui/ayuda.h"
#include "ui/combobusqueda.h"
#include "ui/formas.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejillafluida.h"
#include "ui/traduccion.h"

#include <optional>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

// This is the one docked panel, or null. CreaFormInfoSesion sets it, and the destructor clears it
// only while it still points at that panel.
TFormInfoSesion *FormInfoSesion = nullptr;

namespace {

namespace t = txt::InfoSesion;

// u is NPartes times UnidadHora and is shown as u/2, followed by a ½ sign when u is odd. Example:
// 3 parts of unit 1 give u 3, shown as "1½"; 2 parts of unit 2 give u 4, shown as "2".
QString Duracion(const SesionRec &s)
{
    const int u = s.NPartes * UnidadHora();
    return QString::number(u / 2) + (u % 2 ? QString(QChar(0xBD)) : QString());
}

// The stored session, else the stored free text, at the foot and in the
// main window's status line.
void MuestraAlmacenada()
{
    // A stale Edicion[0] that is no session in use falls through to the free text in Edicion[1].
    // With neither, -1 is shown.
    if (SesionEnUso(Edicion[0]))
        MuestraSesion(Edicion[0]);
    else if (RegTextoLibre(Edicion[1]))
        MuestraTextoLibre(Edicion[1]);
    else
        MuestraSesion(-1);
}

// The panel's column of rows. A scroll area takes the height for the width
// of a layout that has one as the least it may show without scrolling, and
// that height is made of the rows' preferred heights (the distribution grid
// whole); this column tells it none, so the panel scrolls only when the
// rows' least heights do not fit, and the rows are laid out as wide as they
// stand all the same.
class Columna : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;
    bool hasHeightForWidth() const override { return false; }
};

} // namespace

// ---------------------------------------------------------------------------
// Construction

TFormInfoSesion::TFormInfoSesion(QWidget *propietario) : QWidget(propietario)
{
    setObjectName(QStringLiteral("FormInfoSesion"));
    PonContextoAyuda(this, 6004);
    setWindowTitle(t::FormInfoSesion.Defecto());
    // The panel starts at the current solution epoch, so SigueSesiones has nothing to follow until
    // the session stack is rebuilt.
    VaciaTextoLibre(TextoEditado);
    epoca_ = EpocaSolucion;
    CreaComponentes();
}

TFormInfoSesion::~TFormInfoSesion()
{
    // The global is cleared only when it is this panel, so that it never points at a destroyed
    // widget.
    if (FormInfoSesion == this) FormInfoSesion = nullptr;
}

void TFormInfoSesion::CreaComponentes()
{
    // The side panel may be shorter or narrower than the panel's content:
    // it scrolls rather than push the main window's other panels aside.
    auto *marco = new QVBoxLayout(this);
    marco->setContentsMargins(0, 0, 0, 0);
    auto *desplaza = new QScrollArea(this);
    desplaza->setObjectName(QStringLiteral("ScrollBox1"));
    desplaza->setFrameShape(QFrame::NoFrame);
    // A resizable widget grows to fill the viewport, and scrolling starts only once its minimum
    // size no longer fits.
    desplaza->setWidgetResizable(true);
    marco->addWidget(desplaza);
    auto *todo = new QWidget(desplaza);
    todo->setObjectName(QStringLiteral("PanelInfoSesion"));
    desplaza->setWidget(todo);
    auto *v = new Columna(todo);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);

    labHoras = DatoSesion(todo, "labHoras");
    labHoras->setWordWrap(true);
    // Four lines of height keep room for the hours text even while it is empty.
    labHoras->setMinimumHeight(4 * labHoras->fontMetrics().lineSpacing());
    labHoras->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labHoras->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    v->addWidget(labHoras);

    PageControl = new ControlPaginas(todo);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSesion = PageControl->AnadePagina(t::TabSesion.Clave(), t::TabSesion.Defecto());
    TabTextoLibre = PageControl->AnadePagina(t::TabTextoLibre.Clave(), t::TabTextoLibre.Defecto());
    (new QVBoxLayout(TabSesion))->addWidget(CreaPaginaSesion());
    (new QVBoxLayout(TabTextoLibre))->addWidget(CreaPaginaTexto());
    for (Pagina *p : {TabSesion, TabTextoLibre})
        p->layout()->setContentsMargins(2, 2, 2, 2);
    // Stretch 1 gives the tabs the height left over from the labels and the footer.
    v->addWidget(PageControl, 1);

    LTitSesEditada = Nombra(new QLabel(todo), t::LTitSesEditada);
    QFont negrita = LTitSesEditada->font();
    negrita.setBold(true);
    LTitSesEditada->setFont(negrita);
    v->addWidget(LTitSesEditada);
    LSesEditada = DatoSesion(todo, "LSesEditada");
    LSesEditada->setWordWrap(true);
    // The minimum height holds two wrapped lines plus 6 pixels.
    LSesEditada->setMinimumHeight(2 * LSesEditada->fontMetrics().lineSpacing() + 6);
    LSesEditada->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LSesEditada->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    v->addWidget(LSesEditada);
    BEditar = BotonSesion(todo, t::BEditar);
    auto *pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(BEditar);
    v->addLayout(pie);

    connect(BEditar, &QPushButton::clicked, this, [this] { BEditarClick(); });
    // Both OnShow and OnEnter reload the tab. Each handler checks cargando_, so the page switch
    // made inside MuestraSesionActual does not start a second reload.
    TabSesion->OnShow = [this](Pagina &) { TabSesionEnter(); };
    TabSesion->OnEnter = [this](Pagina &) { TabSesionEnter(); };
    TabTextoLibre->OnShow = [this](Pagina &) { TabTextoLibreEnter(); };
    TabTextoLibre->OnEnter = [this](Pagina &) { TabTextoLibreEnter(); };
}

QWidget *TFormInfoSesion::CreaPaginaSesion()
{
    auto *w = new QWidget(TabSesion);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);

    auto *datos = new QGridLayout;
    datos->setHorizontalSpacing(6);
    datos->setVerticalSpacing(1);
    v->addLayout(datos);
    labNomAsg = DatoSesion(w, "labNomAsg", true);
    labProf = DatoSesion(w, "labProf", true);
    labGrup = DatoSesion(w, "labGrup", true);
    labAula = DatoSesion(w, "labAula", true);
    labProfVar = DatoSesion(w, "labProfVar");
    labAulaVar = DatoSesion(w, "labAulaVar");
    labAulaVar->setWordWrap(true);
    labConex = DatoSesion(w, "labConex");
    labConexFlex = DatoSesion(w, "labConexFlex");
    // Columns 1 and 3 stretch. The teacher row shares its width with labProfVar in columns 2 and
    // 3, and the connection row shows both connection numbers side by side.
    datos->addWidget(Nombra(new QLabel(w), t::LAsig), 0, 0);
    datos->addWidget(labNomAsg, 0, 1, 1, 3);
    datos->addWidget(Nombra(new QLabel(w), t::LProf), 1, 0);
    datos->addWidget(labProf, 1, 1);
    datos->addWidget(labProfVar, 1, 2, 1, 2);
    datos->addWidget(Nombra(new QLabel(w), t::LGrup), 2, 0);
    datos->addWidget(labGrup, 2, 1, 1, 3);
    datos->addWidget(Nombra(new QLabel(w), t::LAula), 3, 0);
    datos->addWidget(labAula, 3, 1, 1, 3);
    datos->addWidget(labAulaVar, 4, 1, 1, 3);
    datos->addWidget(Nombra(new QLabel(w), t::LConex), 5, 0);
    datos->addWidget(labConex, 5, 1);
    datos->addWidget(Nombra(new QLabel(w), t::LConexFlex), 5, 2);
    datos->addWidget(labConexFlex, 5, 3);
    datos->setColumnStretch(1, 1);
    datos->setColumnStretch(3, 1);
    labses = DatoSesion(w, "labses");
    labses->setWordWrap(true);
    labdh = DatoSesion(w, "labdh");
    v->addWidget(labses);
    v->addWidget(labdh);

    auto *grupo = Nombra(new QGroupBox(w), t::GBReasignar);
    auto *g = new QGridLayout(grupo);
    g->setContentsMargins(4, 2, 4, 4);
    g->setVerticalSpacing(2);
    // Without the data module, all three combos get no list.
    plat::Tabla *profes = DataMod ? &DataMod->TablaProfList : nullptr;
    plat::Tabla *grupos = DataMod ? &DataMod->TablaGrupList : nullptr;
    // The room combo lists TablaSTOcup, which carries an OCUP column; LlenaAulasOcupadas refills
    // it for the panel session when the combo is entered or dropped down.
    plat::Tabla *ocupadas = DataMod ? &DataMod->TablaSTOcup : nullptr;
    wwDBLookupComboDlgProfesLib = ComboLista(grupo, "wwDBLookupComboDlgProfesLib", profes, ColumnasLista());
    wwDBLookupComboDlgGruposLib = ComboLista(grupo, "wwDBLookupComboDlgGruposLib", grupos,
                                             {{QStringLiteral("ABREV"), QStringLiteral("Abrev"), 10},
                                              {QStringLiteral("NIVEL"), QStringLiteral("Nivel"), 5},
                                              {QStringLiteral("CURSO"), QStringLiteral("Curso"), 3},
                                              {QStringLiteral("GRUPO"), QStringLiteral("Grupo"), 2}});
    wwDBLookupComboDlgAulasLib = ComboLista(grupo, "wwDBLookupComboDlgAulasLib", ocupadas,
                                            {{QStringLiteral("ABREV"), QStringLiteral("Abrev"), 10},
                                             {QStringLiteral("OCUP"), QStringLiteral("Ocup"), 4},
                                             {QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 40}});
    FilasCombos(g, grupo,
                {{&t::LProfesLib, wwDBLookupComboDlgProfesLib},
                 {&t::LGruposLib, wwDBLookupComboDlgGruposLib},
                 {&t::LAulasLib, wwDBLookupComboDlgAulasLib}});
    // Typing in any of the three combos makes the panel session the stored one as well
    // (wwDBLookupComboDlgLibChange).
    for (ComboBusqueda *c :
         {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
        c->OnChange = [this] { wwDBLookupComboDlgLibChange(); };
    // Entering the room combo or dropping it down refreshes the occupations for Edicion[2] before
    // the list shows.
    wwDBLookupComboDlgAulasLib->OnEnter = [this] { wwDBLookupComboDlgAulasLibEnter(); };
    wwDBLookupComboDlgAulasLib->OnDropDown = [this] { wwDBLookupComboDlgAulasLibEnter(); };
    g->setColumnStretch(1, 1);
    v->addWidget(grupo);

    // Three columns where the panel has room; fewer, on more rows, where
    // the side panel is narrow, so that no button loses part of its text.
    auto *botones = new RejillaFluida(RejillaFluida::Modo::Columnas, 3);
    botones->setSpacing(3);
    BCopiar = BotonSesion(w, t::BCopiar);
    BQuitar = BotonSesion(w, t::BQuitar);
    BPoner = BotonSesion(w, t::BPoner);
    BLimpiar = BotonSesion(w, t::BLimpiar);
    BBuscaSesion = BotonSesion(w, t::BBuscaSesion);
    BDisgregar = BotonSesion(w, t::BDisgregar);
    for (QPushButton *b : {BCopiar, BQuitar, BPoner, BLimpiar, BBuscaSesion, BDisgregar})
        botones->addWidget(b);
    v->addLayout(botones);
    connect(BCopiar, &QPushButton::clicked, this, [this] { BCopiarClick(); });
    connect(BQuitar, &QPushButton::clicked, this, [this] { BQuitarClick(); });
    connect(BPoner, &QPushButton::clicked, this, [this] { BPonerClick(); });
    connect(BLimpiar, &QPushButton::clicked, this, [this] { BLimpiarClick(); });
    connect(BBuscaSesion, &QPushButton::clicked, this, [this] { BBuscaSesionClick(); });
    connect(BDisgregar, &QPushButton::clicked, this, [this] { BDisgregarClick(); });

    LDistribucion = Nombra(new QLabel(w), t::LDistribucion);
    v->addWidget(LDistribucion);
    DGConex = new RejillaConex(false, w);
    DGConex->setObjectName(QStringLiteral("DGConex"));
    // The grid is kept between 2 and 10 rows of 16 pixels, plus 4.
    DGConex->setMinimumHeight(2 * 16 + 4);
    DGConex->setMaximumHeight(10 * 16 + 4);
    DGConex->OnSelectCell = [this](int c, int f) {
        DGConexSelectCell(c, f);
        return true;
    };
    DGConex->OnDblClick = [this] { DGConexDblClick(); };
    v->addWidget(DGConex, 1);
    // A zero stretch after the grid takes the spare height once the grid reaches its maximum.
    v->addStretch(0);
    return w;
}

// The panel is created once and hidden, then docked into the main window's info area when there is
// a main window; with none it has no parent. TraduceForm runs before TraduceInfo.
TFormInfoSesion *CreaFormInfoSesion()
{
    if (FormInfoSesion) return FormInfoSesion;
    Principal *principal = PrincipalInstalada();
    auto *f = new TFormInfoSesion(principal ? principal->Ventana() : nullptr);
    f->hide();
    if (principal) principal->Acopla(f, Principal::Panel::Info);
    FormInfoSesion = f;
    TraduceForm(f);
    f->TraduceInfo();
    return f;
}

// With crea false and no panel yet, the cell is dropped. Reasigna and ReponeReasignada later put a
// ring back on this cell.
void PonCeldaInfoSesion(const ProfRec *tabla, int recurso, int dia, int franja, bool crea)
{
    TFormInfoSesion *f = crea ? CreaFormInfoSesion() : FormInfoSesion;
    if (!f) return;
    f->RecursosCelda = tabla;
    f->RecursoCelda = recurso;
    f->DiaCelda = dia;
    f->FranjaCelda = franja;
}

void TFormInfoSesion::TraduceInfo()
{
    TitulosListas(wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib);
    TitulosListas(wwDBLookupComboDlgProfesTexto, wwDBLookupComboDlgGruposTexto, wwDBLookupComboDlgAulasTexto);
    // The hints and list captions are taken from Mensaje on each call.
    const std::pair<QWidget *, const TextoDef *> pistas[] = {
        {BCopiar, &t::BCopiarHint},
        {BQuitar, &t::BQuitarHint},
        {BPoner, &t::BPonerHint},
        {BLimpiar, &t::BLimpiarHint},
        {BBuscaSesion, &t::BBuscaSesionHint},
        {BDisgregar, &t::BDisgregarHint},
        {DGConex, &t::DGConexHint},
        {wwDBLookupComboDlgProfesLib, &t::wwDBLookupComboDlgProfesLibHint},
        {wwDBLookupComboDlgGruposLib, &t::wwDBLookupComboDlgGruposLibHint},
        {wwDBLookupComboDlgAulasLib, &t::wwDBLookupComboDlgAulasLibHint},
        {BCopiarTexto, &t::BCopiarTextoHint},
        {BQuitarTexto, &t::BQuitarTextoHint},
        {BPonerTexto, &t::BPonerTextoHint},
        {BLimpiarTexto, &t::BLimpiarTextoHint},
        {LSesEditada, &t::LSesEditadaHint},
        {BEditar, &t::BEditarHint}};
    for (const auto &[w, texto] : pistas)
        w->setToolTip(Mensaje(*texto));
}

// ---------------------------------------------------------------------------
// Loading

bool TFormInfoSesion::Celda(int &d, int &s, int &x) const
{
    // Returns false without a solution window; otherwise the window fills in its current cell as
    // day, half-slot and resource.
    return MarcoSoluc && MarcoSoluc->CeldaActual(d, s, x);
}

bool TFormInfoSesion::EnHorario() const
{
    return MarcoSoluc && MarcoSoluc->EnHorario();
}

void TFormInfoSesion::MuestraSesionActual()
{
    // After the session stack is rebuilt, SigueSesiones first maps the panel onto the new stack
    // and then calls back here.
    if (epoca_ != EpocaSolucion) {
        SigueSesiones();
        return;
    }
    // cargando_ is a counter, not a flag, so the nested calls that raise and lower it again do not
    // end this load early.
    ++cargando_;
    if (DataMod)
        for (plat::Tabla *t : {&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList,
                               &DataMod->TablaAulaList, &DataMod->TablaTextosCelda, &DataMod->TablaSTOcup})
            AbreLista(t);
    // The panel session Edicion[2] comes first. The stored Edicion[0] is shown only while
    // Edicion[3] is negative.
    if (SesionEnUso(Edicion[2]))
        SesionMostrada = Edicion[2];
    else if (SesionEnUso(Edicion[0]) && Edicion[3] < 0)
        SesionMostrada = Edicion[0];
    else
        SesionMostrada = -1;
    const bool textos = RegTextoLibre(Edicion[3]) || RegTextoLibre(Edicion[1]);
    PresentaTextoLibre();
    // The typed description is emptied only when a session is going to be shown, so a search
    // description survives when none is.
    if (SesionMostrada >= 0) VaciaSesionEscrita();
    PresentaSesion();
    // The session tab is chosen when a session is shown, when neither free-text slot holds a
    // record, or when the free-text tab is disabled. Otherwise the free-text tab is chosen.
    const bool sesion = SesionMostrada >= 0 || !textos || !TabTextoLibre->isEnabled();
    Pagina *activa = sesion ? TabSesion : TabTextoLibre;
    if (PageControl->PaginaActiva() != activa) PageControl->PonPaginaActiva(activa);

    // The distribution grid of the panel session.
    if (SesionEnUso(Edicion[2]) && DGConex->CargaPanel(Edicion[2])) {
        DGConex->show();
        LDistribucion->show();
        DGConex->viewport()->update();
    } else {
        DGConex->Sesion = SesionEnUso(Edicion[2]) ? Edicion[2] : -1;
        DGConex->hide();
        LDistribucion->hide();
    }
    --cargando_;
}

void TFormInfoSesion::PresentaSesion()
{
    if (epoca_ != EpocaSolucion) {
        SigueSesiones();
        return;
    }
    // A reassignment that was typed and not applied is reported first, because the reload below
    // overwrites the combos.
    AvisaReasignacionPendiente();
    ++cargando_;
    MuestraAlmacenada();
    // Everything is reset first: the labels are emptied, the combos are emptied and disabled, and
    // every button except the search is disabled. The rules below enable only what applies.
    for (QLabel *l : {labNomAsg, labProf, labGrup, labAula, labConex, labConexFlex, labses, labdh, labProfVar,
                      labAulaVar})
        l->clear();
    for (ComboBusqueda *c :
         {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib}) {
        c->PonTexto(QString());
        c->setEnabled(false);
    }
    for (QPushButton *b : {BLimpiar, BDisgregar, BCopiar, BQuitar, BPoner, BEditar})
        b->setEnabled(false);
    BBuscaSesion->setEnabled(true);

    const SesionRec *S = SesionEnUso(Edicion[2]);
    // reasignaDe_ records which session the combo texts belong to; ReasignacionPendiente and
    // SigueSesiones read it.
    reasignaDe_ = S ? Edicion[2] : -1;
    if (S) {
        labNomAsg->setText(AbrevNomAsg(S->NomAsg));
        // When Prof is IdVarios, ProfElegido is shown instead, with "*" in labProfVar. When Aula
        // is IdVarios, AulaElegida is shown and the subject's AULA entries fill labAulaVar.
        labProf->setText(S->Prof == IdVarios ? AbrevRecurso(ListaProf, S->ProfElegido)
                                             : AbrevRecurso(ListaProf, S->Prof));
        labGrup->setText(AbrevRecurso(ListaGrup, S->Grup));
        labAula->setText(S->Aula == IdVarios ? AbrevRecurso(ListaAula, S->AulaElegida)
                                             : AbrevRecurso(ListaAula, S->Aula));
        // IdVacio leaves the connection labels empty.
        labConex->setText(S->NCon != IdVacio ? QString::number(S->NCon) : QString());
        labConexFlex->setText(S->NConFlex != IdVacio ? QString::number(S->NConFlex) : QString());
        wwDBLookupComboDlgProfesLib->PonTexto(AbrevRecurso(ListaProf, S->ProfReasig));
        wwDBLookupComboDlgGruposLib->PonTexto(AbrevRecurso(ListaGrup, S->GrupReasig));
        wwDBLookupComboDlgAulasLib->PonTexto(AbrevRecurso(ListaAula, S->AulaReasig));
        labdh->setText(TextoDiaHora(S->Inicio));
        labses->setText(Mensaje(S->Desagregada ? txt::Otros::SSesActDisg : txt::Otros::SSesAct) +
                        QStringLiteral(" ") + Duracion(*S));
        labProfVar->setText(S->Prof == IdVarios ? QStringLiteral("*") : QString());
        if (S->Aula == IdVarios)
            if (const AsigRec *a = RegAsig(S->Asig)) {
                QString aulas;
                // Each AULA entry is a fixed ANSI field, converted by its size and followed by a
                // space.
                for (const auto &aula : a->AULA)
                    aulas += plat::DesdeAnsiCampo(aula, sizeof aula) + QStringLiteral(" ");
                labAulaVar->setText(aulas);
            }
    }
    // The combo texts just loaded become the baseline that SigueSesiones compares against, to tell
    // typed changes from loaded ones.
    cargados_ = TextosEscritos();
    const bool actual = SesionEnUso(Edicion[0]) != nullptr;
    const bool textoActual = RegTextoLibre(Edicion[1]) != nullptr;
    // The free-text tab is enabled again on every call; only a solution window outside a timetable
    // disables it.
    PageControl->Pestanas()->setTabEnabled(TabTextoLibre->Indice(), true);
    TabTextoLibre->setEnabled(true);
    // With no solution window, only the search button stays enabled.
    if (MarcoSoluc) {
        // Outside a timetable there is no reassignment, placing or splitting, so only clearing,
        // copying and editing are offered.
        if (!EnHorario()) {
            PageControl->Pestanas()->setTabEnabled(TabTextoLibre->Indice(), false);
            TabTextoLibre->setEnabled(false);
            if (S) {
                BLimpiar->setEnabled(true);
                BCopiar->setEnabled(true);
            }
            if (actual) {
                BEditar->setEnabled(true);
                BLimpiar->setEnabled(true);
            }
        } else {
            if (S) {
                BLimpiar->setEnabled(true);
                BCopiar->setEnabled(true);
                BPoner->setEnabled(true);
                // Quitar is enabled only for a placed session (Inicio 0 or more).
                BQuitar->setEnabled(S->Inicio >= 0);
                BDisgregar->setEnabled(S->NPartes > 1 && S->NConFlex == IdVacio);
                for (ComboBusqueda *c :
                     {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
                    c->setEnabled(true);
            }
            if (actual) {
                BEditar->setEnabled(true);
                BPoner->setEnabled(true);
                BLimpiar->setEnabled(true);
            }
            // The stored free text is brought in by Editar too.
            if (textoActual) BEditar->setEnabled(true);
        }
    }
    --cargando_;
}

void TFormInfoSesion::TabSesionEnter()
{
    if (!cargando_) PresentaSesion();
}

void TFormInfoSesion::TabTextoLibreEnter()
{
    if (!cargando_) PresentaTextoLibre();
}

// ---------------------------------------------------------------------------
// Reassignment and splitting

TextosReasigna TFormInfoSesion::TextosCombos() const
{
    return LeeTextosReasigna(wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib,
                             labProf, labGrup, labAula);
}

void TFormInfoSesion::Reasigna()
{
    // SigueSesiones runs first so that SesionMostrada refers to the current stack. A placed
    // session whose typed assignment differs is taken out and put back through ReponeReasignada;
    // any other case gets the texts applied directly.
    SigueSesiones();
    const TextosReasigna t = TextosCombos();
    if (const SesionRec *S = SesionEnUso(SesionMostrada);
        S && S->Inicio >= 0 && ReasignacionCambia(SesionMostrada, t, false))
        ReponeReasignada(SesionMostrada, RecursosCelda, RecursoCelda);
    else
        ReasignaSesion(SesionMostrada, t, false);
    // What was typed is applied, or the user refused it.
    reasignaDe_ = -1;
    // The change is announced on every path, whether or not the texts changed anything.
    AvisaCambio(Cambio::Horario);
}

bool TFormInfoSesion::ReasignacionPendiente() const
{
    // A reassignment is pending only while the session is still in use, the combos are enabled and
    // the typed texts differ from its assignment.
    return SesionEnUso(reasignaDe_) && wwDBLookupComboDlgProfesLib->isEnabled() &&
           ReasignacionCambia(reasignaDe_, TextosCombos(), false);
}

std::array<QString, 3> TFormInfoSesion::TextosEscritos() const
{
    return {wwDBLookupComboDlgProfesLib->Texto(), wwDBLookupComboDlgGruposLib->Texto(),
            wwDBLookupComboDlgAulasLib->Texto()};
}

void TFormInfoSesion::SigueSesiones()
{
    // There is nothing to follow unless the solution epoch has moved since the panel last loaded.
    if (epoca_ == EpocaSolucion) return;
    const std::uint32_t antes = epoca_;
    epoca_ = EpocaSolucion;
    // What was typed for the session and not applied; the session it was
    // typed for in the new stack.
    const std::array<QString, 3> escritos = TextosEscritos();
    // An edit counts as typed when the combos were enabled for a session and their texts differ
    // from what was loaded (cargados_), not from the session's assignment.
    const bool escrita =
        reasignaDe_ >= 0 && wwDBLookupComboDlgProfesLib->isEnabled() && escritos != cargados_;
    // SesionSeguida maps an index from the old epoch onto the new stack, and gives a negative
    // value when the session did not survive.
    const int de = reasignaDe_ >= 0 ? SesionSeguida(reasignaDe_, antes) : -1;
    // The rebuilding told the user already when the session was the stored one.
    const bool dicha = de < 0 && reasignaDe_ >= 0 && reasignaDe_ == SesionGuardadaPerdida(antes);
    // The name is read before the reload clears the label, because the message needs it.
    const QString nombre = labNomAsg->text();
    reasignaDe_ = -1;
    SesionMostrada = SesionMostrada >= 0 ? SesionSeguida(SesionMostrada, antes) : -1;
    DGConex->Sesion = -1;
    // Loaded again from the edit state, which the rebuilding followed.
    MuestraSesionActual();
    if (!escrita) return;
    // When the same session is shown again with its combos enabled, the typed texts are restored.
    // This runs under cargando_ so that OnChange leaves Edicion[0] alone, and the pending
    // reassignment stays attached to it.
    if (de >= 0 && de == SesionMostrada && wwDBLookupComboDlgProfesLib->isEnabled()) {
        ++cargando_;
        wwDBLookupComboDlgProfesLib->PonTexto(escritos[0]);
        wwDBLookupComboDlgGruposLib->PonTexto(escritos[1]);
        wwDBLookupComboDlgAulasLib->PonTexto(escritos[2]);
        --cargando_;
        reasignaDe_ = de;
        return;
    }
    // In any other case the user is told: "unapplied" when the session survived, "lost" when it
    // did not.
    if (dicha) return;
    plat::Ui().Caja(MensajeF(de >= 0 ? txt::Otros::SReasigSinAplicar : txt::Otros::SReasigPerdida, {nombre}),
                    TituloInformacion, plat::Icono::Informacion, plat::Botones::Ok);
}

void TFormInfoSesion::AvisaReasignacionPendiente()
{
    // reasignaDe_ is cleared before the message so that the same reassignment is not reported
    // twice.
    if (!ReasignacionPendiente()) return;
    reasignaDe_ = -1;
    plat::Ui().Caja(MensajeF(txt::Otros::SReasigSinAplicar, {labNomAsg->text()}), TituloInformacion,
                    plat::Icono::Informacion, plat::Botones::Ok);
}

// Returns the code from PonEnCelda, or 2 when nothing is done; 2 is also the code on which the
// ring is put back as it was.
int TFormInfoSesion::ReponeReasignada(int S, const ProfRec *tabla, int x)
{
    // One change at a time: while the changes viewer waits for the answer
    // about another, the ring is not put again.
    if (CambiosEnCurso > 0) return 2;
    // The ring is put back at the earliest start among its placed members. When none is placed,
    // the initial value remains and nothing is done.
    int inicio = 1000;
    RecorreAnillo(S, [&](int, SesionRec &m) {
        if (m.Inicio >= 0 && m.Inicio < inicio) inicio = m.Inicio;
        return true;
    });
    if (inicio >= 1000) return 2;
    struct Reasignados
    {
        int i;
        std::int32_t prof, grup, aula;
    };
    // The reassignment fields of every member are saved first, so they can be written back by hand
    // if the placing is refused.
    std::vector<Reasignados> antes;
    RecorreAnillo(S, [&](int i, SesionRec &m) {
        antes.push_back({i, m.ProfReasig, m.GrupReasig, m.AulaReasig});
        return true;
    });
    DeshaceEdicion vuelta;
    vuelta.Anota(S);
    // Put again where it was, the ring keeps its flags.
    MarcasDelActo marcas;
    const TextosReasigna t = TextosCombos();
    // The ring is out of the timetable until the changes viewer is answered;
    // a state kept from the viewer is the timetable before.
    const ActoEnCurso acto;
    std::optional<EstadoVisto> visto(std::in_place);
    QuitaAnillo(S);
    SesionMostrada = S;
    ReasignaSesion(S, t, false);
    Valora();
    LimpiaPropuestas(1);
    SesionMovida = Edicion[0] = S;
    VaciaTextoLibre(TextoMovido);
    // inicio splits into a day and a half-slot at NHoras*2 half-slots per day. Example: NHoras 6
    // gives 12 per day, so inicio 27 is day 2, half-slot 3.
    const int resultado = PonEnCelda(inicio / (NHoras * 2), inicio % (NHoras * 2), tabla, x);
    visto.reset();
    // On 2 the saved fields are written back and the edit is undone. On 6 the generator also runs
    // to place the displaced sessions.
    if (resultado == 2) {
        for (const Reasignados &a : antes) {
            Pila[a.i].ProfReasig = a.prof;
            Pila[a.i].GrupReasig = a.grup;
            Pila[a.i].AulaReasig = a.aula;
        }
        vuelta.Deshaz();
    } else {
        if (resultado == 6) GenerarHorario(QLatin1String(kPonerDesplazadas));
        LimpiaTextosLibres();
    }
    // The flags are returned on both paths.
    marcas.Devuelve();
    AvisaCambio(Cambio::Horario);
    // Applied, or refused in the viewer: the typed reassignment is done with.
    reasignaDe_ = -1;
    return resultado;
}

void TFormInfoSesion::DisgregaSesion(int s)
{
    ::DisgregaSesion(s);
}

// ---------------------------------------------------------------------------
// The session tab

void TFormInfoSesion::BuscaSesion()
{
    // Any typed reassignment is applied to the shown session before moving away. With an empty
    // description, nothing more happens.
    Reasigna();
    if (SesionEscritaVacia()) return;
    // The result, even -1, becomes the panel, stored and shown session at once.
    Edicion[2] = Edicion[0] = SesionMostrada = SiguienteSesionEscrita(SesionMostrada);
    MuestraSesionActual();
}

void TFormInfoSesion::BBuscaSesionClick()
{
    SigueSesiones();
    // The search runs only when PreguntaSesionEscrita returns true.
    if (PreguntaSesionEscrita(this)) BuscaSesion();
}

void TFormInfoSesion::BLimpiarClick()
{
    // Cleared: a reassignment typed goes with the rest.
    reasignaDe_ = -1;
    // All four indices are set to -1, so PresentaSesion shows no session. The grid is hidden here
    // because PresentaSesion does not touch it.
    SesionMovida = SesionMostrada = Edicion[0] = Edicion[2] = -1;
    OlvidaSesionEscrita();
    PresentaSesion();
    DGConex->hide();
    LDistribucion->hide();
}

void TFormInfoSesion::BDisgregarClick()
{
    SigueSesiones();
    // The panel session is the one split, whichever session is stored.
    SesionMostrada = Edicion[2];
    DisgregaSesion(SesionMostrada);
    MuestraSesionActual();
    AvisaCambio(Cambio::Horario);
}

void TFormInfoSesion::BCopiarClick()
{
    SigueSesiones();
    // Copiar makes the panel session the stored one and applies the typed reassignment to it.
    Edicion[0] = SesionMostrada = Edicion[2];
    Reasigna();
    MuestraSesionActual();
}

void TFormInfoSesion::DGConexDblClick()
{
    // A double click acts as Copiar on the session that the click's selection made the panel
    // session.
    BCopiarClick();
}

void TFormInfoSesion::BQuitarClick()
{
    SigueSesiones();
    int d, s, x;
    // Without a current cell, nothing is removed.
    if (!Celda(d, s, x)) return;
    const ProfRec *tabla = MarcoSoluc->RecursosVista;
    const std::int32_t *o = Ocupacion(tabla, x);
    // The cell index is day*NHoras*2 + half-slot, checked against kCeldasCuadro before the
    // occupation is read. Example: NHoras 6, day 1 and half-slot 5 give 17.
    const int celda = d * NHoras * 2 + s;
    Edicion[0] = o && celda >= 0 && celda < kCeldasCuadro && SesionEnUso(o[celda]) ? o[celda] : -1;
    Edicion[1] = BuscaTextoLibre(d, s, tabla, x);
    if (SesionEnUso(Edicion[2])) {
        // The panel session is cut wherever it lies, its pool counters kept
        // right as for any removal; unplaced, it takes the reassignment
        // typed for it.
        Edicion[0] = Edicion[2];
        QuitaAnillo(Edicion[0]);
        SesionMostrada = Edicion[0];
        Reasigna();
    } else if (Edicion[0] >= 0) {
        // Otherwise the occupant of the cell is removed from the viewed resource's timetable.
        QuitaCelda(tabla, x, d, s);
    }
    MuestraSesionActual();
    AvisaCambio(Cambio::Horario);
}

void TFormInfoSesion::BPonerClick()
{
    // One change at a time: the changes viewer waits for its answer.
    if (CambiosEnCurso > 0) return;
    SigueSesiones();
    int d, s, x;
    if (!Celda(d, s, x)) return;
    // The current cell is saved for the Reasigna call below and for ReponeReasignada.
    DiaCelda = d;
    FranjaCelda = s;
    RecursoCelda = x;
    RecursosCelda = MarcoSoluc->RecursosVista;
    // With no panel session, the stored one is brought in and shown first, so the combos that are
    // read belong to it.
    if (!SesionEnUso(Edicion[2]) && SesionEnUso(Edicion[0])) {
        Edicion[2] = Edicion[0];
        MuestraSesionActual();
    }
    const int S = Edicion[2];
    const SesionRec *r = SesionEnUso(S);
    if (!r) return;
    SesionMostrada = S;
    if (r->Inicio >= 0 && ReasignacionCambia(S, TextosCombos(), false)) {
        // A placed ring with a new assignment: put again where it is,
        // through the diagnosis of a move, or back as it was.
        ReponeReasignada(S, MarcoSoluc->RecursosVista, x);
        MuestraSesionActual();
        return;
    }
    // An unplaced session takes its new assignment and is pasted as it is.
    Reasigna();
    // The solution window's own paste then places the session.
    MarcoSoluc->MPonerClick();
    MuestraSesionActual();
}

void TFormInfoSesion::BEditarClick()
{
    SigueSesiones();
    // Editar brings the stored session and the stored free text into the panel's slots.
    Edicion[2] = Edicion[0];
    Edicion[3] = Edicion[1];
    MuestraSesionActual();
}

void TFormInfoSesion::wwDBLookupComboDlgLibChange()
{
    // Changes made while loading come from the panel itself and are ignored.
    if (cargando_) return;
    if (SesionEnUso(Edicion[2])) Edicion[0] = Edicion[2];
}

void TFormInfoSesion::wwDBLookupComboDlgAulasLibEnter()
{
    if (cargando_) return;
    SigueSesiones();
    LlenaAulasOcupadas(Edicion[2]);
}

void TFormInfoSesion::DGConexSelectCell(int columna, int fila)
{
    SigueSesiones();
    const SesionRec *S = SesionEnUso(DGConex->Sesion);
    // A session without a subject gives no pick.
    if (!S || S->Asig == IdVacio) return;
    // Without connections, a column picks its session. With connections, a cell picks one, and row
    // 0 picks nothing.
    if (S->NCon == IdVacio && S->NConFlex == IdVacio) {
        if (const int s = DGConex->SesionDeColumna(columna); SesionEnUso(s)) Edicion[2] = s;
    } else {
        if (fila == 0) return;
        if (const int s = DGConex->SesionDeCelda(columna, fila); SesionEnUso(s)) Edicion[2] = s;
    }
    if (SesionEnUso(Edicion[2])) Edicion[0] = Edicion[2];
    MuestraSesionActual();
}
