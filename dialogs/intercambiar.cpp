/*
 * Builds the exchange dialog with its two pages and lets the solution window read the controls
 * once it closes. The constructor creates every control. Each lookup combo is bound to a list
 * table of the data module through the Lista and Busqueda helpers. The first show runs
 * FormActivate once: it limits the spin boxes to the current week and starts the resource patterns
 * from the timetable being viewed. Each page's OK checks the choices with the user; a refusal
 * keeps the dialog open and moves focus to the box to correct. The captions of the lookup lists
 * are set again each time a page is entered.
 */
#include "dialogs/intercambiar.h"

#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/textos.h"
#include "dialogs/intercambiar_textos.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "solution/buscases_textos.h"
#include "ui/ayuda.h"
#include "ui/combobusqueda.h"
#include "ui/giro.h"
#include "ui/paginas.h"
#include "ui/traduccion.h"

#include <cstring>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Set by the constructor. The destructor clears it only while it still points to that dialog.
TFormIntercambiar *FormIntercambiar = nullptr;

namespace {

// A list of the data set's, as the data-entry window keeps it; opened when
// it is not.
plat::Tabla *Lista(plat::Tabla TDataMod::*tabla)
{
    // With no data module the combo gets no list table.
    if (!DataMod) return nullptr;
    plat::Tabla &t = DataMod->*tabla;
    // An open that fails is ignored, and the pointer to the unopened table is returned anyway.
    try {
        if (!t.Active()) t.Open();
    } catch (const plat::ErrorTabla &) {
        // Without the working tables the abbreviations can still be typed.
    }
    return &t;
}

// Every combo searches the ABREV field and takes up to ten characters. The group combos are the
// only ones built with buscarPor false.
ComboBusqueda *Busqueda(QWidget *padre, const char *nombre, plat::Tabla TDataMod::*tabla,
                        std::vector<ColumnaTabla> columnas, bool buscarPor)
{
    auto *c = new ComboBusqueda(padre);
    c->setObjectName(QLatin1String(nombre));
    c->PonTablaLista(Lista(tabla));
    c->PonCampoBusqueda(QStringLiteral("ABREV"));
    c->PonColumnas(std::move(columnas));
    c->PonBuscarPor(buscarPor);
    c->PonLongitudMaxima(10);
    return c;
}

// A choice the solution window would refuse: told, and the box to correct
// given the focus; the dialog stays.
void Rehusa(const TextoDef &texto, plat::Icono icono, QWidget *caja)
{
    plat::Ui().Caja(Mensaje(texto), TituloAtencion, icono, plat::Botones::Ok);
    caja->setFocus();
}

// The range starts at 0, the value for a whole band. The maximum set here is only a ceiling,
// because FormActivate lowers it to the week's days or hours. The width is `cifras` advances of
// '0' plus 40 pixels; for example, two digits give twice the advance plus 40.
QSpinBox *CajaGiro(QWidget *padre, const char *nombre, int maximo, int cifras)
{
    auto *s = new Giro(padre);
    s->setObjectName(QLatin1String(nombre));
    s->setRange(0, maximo);
    s->setSingleStep(1);
    s->setFixedWidth(s->fontMetrics().horizontalAdvance(QLatin1Char('0')) * cifras + 40);
    return s;
}

} // namespace

TFormIntercambiar::TFormIntercambiar(QWidget *propietario) : FormaModal(propietario)
{
    namespace t = txt::Intercambiar;
    setObjectName(QStringLiteral("FormIntercambiar"));
    PonContextoAyuda(this, 1116);
    setWindowTitle(t::FormIntercambiar.Defecto());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(6, 6, 6, 6);
    PageControl = new ControlPaginas(this);
    PonContextoAyuda(PageControl, 1029);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    todo->addWidget(PageControl);
    TabDiasHoras = PageControl->AnadePagina(t::TabDiasHoras.Clave(), t::TabDiasHoras.Defecto());
    TabTextoLibre = PageControl->AnadePagina(t::TabTextoLibre.Clave(), t::TabTextoLibre.Defecto());

    // The columns shown in the drop lists. Teachers, rooms and subject names share the same shape.
    const std::vector<ColumnaTabla> profes = {{"ABREV", {}, 10}, {"NOMBRE", {}, 40}};
    const std::vector<ColumnaTabla> grupos = {
        {"ABREV", {}, 10}, {"TURNO", {}, 1}, {"NIVEL", {}, 5}, {"CURSO", {}, 3}, {"GRUPO", {}, 1}};
    const std::vector<ColumnaTabla> aulas = {{"ABREV", {}, 10}, {"NOMBRE", {}, 40}};
    const std::vector<ColumnaTabla> nombres = {{"ABREV", {}, 10}, {"NOMBRE", {}, 40}};

    // Días y horas: the two bands, then whose sessions move.
    {
        auto *v = new QVBoxLayout(TabDiasHoras);
        auto *bandas = new QHBoxLayout;
        v->addLayout(bandas);
        LDia1 = Nombra(new QLabel(TabDiasHoras), t::LDia1);
        // The ceilings 7 and 20 cover any week; FormActivate narrows them.
        EdDia1 = CajaGiro(TabDiasHoras, "EdDia1", 7, 1);
        LHora1 = Nombra(new QLabel(TabDiasHoras), t::LHora1);
        EdHora1 = CajaGiro(TabDiasHoras, "EdHora1", 20, 2);
        Lcon = Nombra(new QLabel(TabDiasHoras), t::Lcon);
        LDia2 = Nombra(new QLabel(TabDiasHoras), t::LDia2);
        EdDia2 = CajaGiro(TabDiasHoras, "EdDia2", 7, 1);
        LHora2 = Nombra(new QLabel(TabDiasHoras), t::LHora2);
        EdHora2 = CajaGiro(TabDiasHoras, "EdHora2", 20, 2);
        // Buddies let each label's shortcut move focus to its box.
        LDia1->setBuddy(EdDia1);
        LHora1->setBuddy(EdHora1);
        LDia2->setBuddy(EdDia2);
        LHora2->setBuddy(EdHora2);
        for (QWidget *w : std::initializer_list<QWidget *>{LDia1, EdDia1, LHora1, EdHora1})
            bandas->addWidget(w);
        bandas->addSpacing(16);
        bandas->addWidget(Lcon);
        bandas->addSpacing(16);
        for (QWidget *w : std::initializer_list<QWidget *>{LDia2, EdDia2, LHora2, EdHora2})
            bandas->addWidget(w);
        bandas->addStretch(1);
        LTexto = Nombra(new QLabel(TabDiasHoras), t::LTexto);
        LTexto->setWordWrap(true);
        v->addWidget(LTexto);
        LPara = Nombra(new QLabel(TabDiasHoras), t::LPara);
        v->addWidget(LPara);
        auto *r = new QGridLayout;
        r->setColumnStretch(1, 1);
        v->addLayout(r);
        LProf1 = Nombra(new QLabel(TabDiasHoras), t::LProf1);
        LGrupo1 = Nombra(new QLabel(TabDiasHoras), t::LGrupo1);
        LAula1 = Nombra(new QLabel(TabDiasHoras), t::LAula1);
        wwDBLookupComboDlgProfes =
            Busqueda(TabDiasHoras, "wwDBLookupComboDlgProfes", &TDataMod::TablaProfList, profes, true);
        wwDBLookupComboDlgGrupos =
            Busqueda(TabDiasHoras, "wwDBLookupComboDlgGrupos", &TDataMod::TablaGrupList, grupos, false);
        wwDBLookupComboDlgAulas =
            Busqueda(TabDiasHoras, "wwDBLookupComboDlgAulas", &TDataMod::TablaAulaList, aulas, true);
        // One row per resource kind, label in column 0 and combo in the stretching column 1, with
        // f counting rows 0 to 2.
        int f = 0;
        for (const auto &[l, c] :
             {std::pair{LProf1, wwDBLookupComboDlgProfes}, std::pair{LGrupo1, wwDBLookupComboDlgGrupos},
              std::pair{LAula1, wwDBLookupComboDlgAulas}}) {
            l->setBuddy(c);
            r->addWidget(l, f, 0);
            r->addWidget(c, f++, 1);
        }
        v->addStretch(1);
        auto *botones = new QHBoxLayout;
        v->addLayout(botones);
        botones->addStretch(1);
        BOKdh = Nombra(new QPushButton(TabDiasHoras), t::BOKdh);
        BCancelardh = Nombra(new QPushButton(TabDiasHoras), t::BCancelardh);
        botones->addWidget(BOKdh);
        botones->addWidget(BCancelardh);
        connect(BOKdh, &QPushButton::clicked, this, [this] { BOKdhClick(); });
        // Cancelling on either page ends the dialog with RespCancelar.
        connect(BCancelardh, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    }

    // Profesores: the two subject entries.
    {
        auto *v = new QVBoxLayout(TabTextoLibre);
        auto *r = new QGridLayout;
        v->addLayout(r);
        LAsignatura1 = Nombra(new QLabel(TabTextoLibre), t::LAsignatura1);
        LGrupoAsig1 = Nombra(new QLabel(TabTextoLibre), t::LGrupoAsig1);
        LDeProf1 = Nombra(new QLabel(TabTextoLibre), t::LDeProf1);
        LConProf = Nombra(new QLabel(TabTextoLibre), t::LConProf);
        LAsignatura2 = Nombra(new QLabel(TabTextoLibre), t::LAsignatura2);
        LGrupoAsig2 = Nombra(new QLabel(TabTextoLibre), t::LGrupoAsig2);
        LDeProf2 = Nombra(new QLabel(TabTextoLibre), t::LDeProf2);
        wwDBLookupComboDlgNomAsg1 =
            Busqueda(TabTextoLibre, "wwDBLookupComboDlgNomAsg1", &TDataMod::TablaNomAsgList, nombres, true);
        wwDBLookupComboDlgGrupos1 =
            Busqueda(TabTextoLibre, "wwDBLookupComboDlgGrupos1", &TDataMod::TablaGrupList, grupos, false);
        wwDBLookupComboDlgProfes1 =
            Busqueda(TabTextoLibre, "wwDBLookupComboDlgProfes1", &TDataMod::TablaProfList, profes, true);
        wwDBLookupComboDlgNomAsg2 =
            Busqueda(TabTextoLibre, "wwDBLookupComboDlgNomAsg2", &TDataMod::TablaNomAsgList, nombres, true);
        wwDBLookupComboDlgGrupos2 =
            Busqueda(TabTextoLibre, "wwDBLookupComboDlgGrupos2", &TDataMod::TablaGrupList, grupos, false);
        wwDBLookupComboDlgProfes2 =
            Busqueda(TabTextoLibre, "wwDBLookupComboDlgProfes2", &TDataMod::TablaProfList, profes, true);
        // Places one subject entry across columns 0 to 5: labels in the even columns, combos in
        // the odd ones stretched below. Row 1 holds only the LConProf label that separates the two
        // entries.
        auto fila = [r](int f, QLabel *la, ComboBusqueda *a, QLabel *lg, ComboBusqueda *g, QLabel *lp,
                        ComboBusqueda *p) {
            int c = 0;
            for (const auto &[l, x] : {std::pair{la, a}, std::pair{lg, g}, std::pair{lp, p}}) {
                l->setBuddy(x);
                r->addWidget(l, f, c++);
                r->addWidget(x, f, c++);
            }
        };
        fila(0, LAsignatura1, wwDBLookupComboDlgNomAsg1, LGrupoAsig1, wwDBLookupComboDlgGrupos1, LDeProf1,
             wwDBLookupComboDlgProfes1);
        r->addWidget(LConProf, 1, 0);
        fila(2, LAsignatura2, wwDBLookupComboDlgNomAsg2, LGrupoAsig2, wwDBLookupComboDlgGrupos2, LDeProf2,
             wwDBLookupComboDlgProfes2);
        for (int c : {1, 3, 5})
            r->setColumnStretch(c, 1);
        v->addStretch(1);
        auto *botones = new QHBoxLayout;
        v->addLayout(botones);
        botones->addStretch(1);
        BOKProfes = Nombra(new QPushButton(TabTextoLibre), t::BOKProfes);
        BCancelarProfes = Nombra(new QPushButton(TabTextoLibre), t::BCancelarProfes);
        botones->addWidget(BOKProfes);
        botones->addWidget(BCancelarProfes);
        connect(BOKProfes, &QPushButton::clicked, this, [this] { BOKProfesClick(); });
        connect(BCancelarProfes, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    }
    // Entering a page sets the list captions again.
    TabDiasHoras->OnEnter = [this](Pagina &) { TabDiasHorasEnter(); };
    TabTextoLibre->OnEnter = [this](Pagina &) { TabTextoLibreEnter(); };
    // The OK of the page in front answers Enter.
    PageControl->OnChange = [this] {
        const bool profes = PageControl->PaginaActiva() == TabTextoLibre;
        BOKdh->setDefault(!profes);
        BOKProfes->setDefault(profes);
    };
    // The first page starts in front, so its OK is the default before any page change.
    BOKdh->setDefault(true);
    setMinimumWidth(560);
    FormIntercambiar = this;
}

TFormIntercambiar::~TFormIntercambiar()
{
    // If another dialog has registered itself since, that registration is left in place.
    if (FormIntercambiar == this) FormIntercambiar = nullptr;
}

void TFormIntercambiar::showEvent(QShowEvent *e)
{
    FormaModal::showEvent(e);
    // FormActivate runs only on the first show. Later shows keep whatever the user chose.
    if (!activado_) {
        activado_ = true;
        FormActivate();
    }
}

void TFormIntercambiar::FormActivate()
{
    // Opens the name, teacher and group lists again if they are closed, ignoring failures. The
    // room list is opened only by Lista.
    if (DataMod)
        for (plat::Tabla *t : {&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList})
            try {
                if (!t->Active()) t->Open();
            } catch (const plat::ErrorTabla &) {
            }
    // A week of 5 days gives day boxes 0..5, where 0 means the whole band.
    EdDia1->setMaximum(NDias);
    EdDia2->setMaximum(NDias);
    // Nor an hour past the last of the day: it would exchange nothing.
    EdHora1->setMaximum(NHoras);
    EdHora2->setMaximum(NHoras);
    // Each of the three patterns starts as "*"; then only the kind of the timetable being viewed
    // is narrowed.
    const QString todos = QStringLiteral("*");
    wwDBLookupComboDlgProfes->PonTexto(todos);
    wwDBLookupComboDlgGrupos->PonTexto(todos);
    wwDBLookupComboDlgAulas->PonTexto(todos);
    // The timetable shown narrows its own kind to its resource.
    const int cuenta = RecursosVista == ListaProf   ? NProf
                       : RecursosVista == ListaGrup ? NGrup
                       : RecursosVista == ListaAula ? NAula
                                                    : 0;
    if (RecursoActual >= 0 && RecursoActual < cuenta) {
        const ProfRec &r = RecursosVista[RecursoActual];
        // ABREV is a fixed-size ANSI field, converted using its full byte size.
        const QString abrev = plat::DesdeAnsiCampo(r.ABREV, sizeof r.ABREV);
        if (RecursosVista == ListaProf) wwDBLookupComboDlgProfes->PonTexto(abrev);
        if (RecursosVista == ListaGrup) wwDBLookupComboDlgGrupos->PonTexto(abrev);
        if (RecursosVista == ListaAula) wwDBLookupComboDlgAulas->PonTexto(abrev);
    }
    TraduceListas();
}

void TFormIntercambiar::BOKdhClick()
{
    // When GirosAceptables rejects the page's spin boxes, the click does nothing more.
    if (!GirosAceptables(TabDiasHoras)) return;
    // Two bands of one kind (two days, two hours of every day, two cells)
    // and not the same one; the whole week with itself is none.
    const int d1 = EdDia1->value(), h1 = EdHora1->value(), d2 = EdDia2->value(), h2 = EdHora2->value();
    // Traces: days 2 and 4 with both hours 0 pass. Day 2 hour 3 against day 0 hour 3 is refused,
    // because only one band names a day. All four at 0 is the whole week against itself. Day 2
    // hour 3 twice is the same cell. If d1 and h1 are both 0 and the first two checks pass, d2 and
    // h2 are also 0.
    if ((d1 == 0) != (d2 == 0) || (h1 == 0) != (h2 == 0) || (d1 == 0 && h1 == 0) || (d1 == d2 && h1 == h2))
        return Rehusa(txt::Otros::SBandasMal, plat::Icono::Exclamacion, EdDia1);
    // RespOk, the value 1 the header gives for the first page's OK.
    done(plat::RespOk);
}

void TFormIntercambiar::BOKProfesClick()
{
    // What the solution window would refuse, told while the choices can
    // still be corrected.
    ComboBusqueda *const cajas[] = {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgGrupos1,
                                    wwDBLookupComboDlgProfes1, wwDBLookupComboDlgNomAsg2,
                                    wwDBLookupComboDlgGrupos2, wwDBLookupComboDlgProfes2};
    // The boxes are checked in this order, and the first blank one gets focus.
    for (ComboBusqueda *c : cajas)
        if (c->Texto().trimmed().isEmpty()) return Rehusa(txt::Otros::SDatosImcompl, plat::Icono::Error, c);
    // Compares the first ten characters, the combos' maximum length, without trimming or folding
    // case. "GARCIA" in both teacher boxes is refused, with focus on the second.
    if (wwDBLookupComboDlgProfes1->Texto().left(10) == wwDBLookupComboDlgProfes2->Texto().left(10))
        return Rehusa(txt::Otros::SMismoProf, plat::Icono::Error, wwDBLookupComboDlgProfes2);
    // RespSi, the value 6 the header gives for the second page's OK.
    done(plat::RespSi);
}

void TFormIntercambiar::TabDiasHorasEnter()
{
    TraduceListas();
}

void TFormIntercambiar::TabTextoLibreEnter()
{
    TraduceListas();
}

// Each caption is read through Mensaje every time it is set. The room list's caption comes from
// the dialog's own texts; the others come from Otros.
void TFormIntercambiar::TraduceListas()
{
    namespace o = txt::Otros;
    for (ComboBusqueda *c : {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgNomAsg2})
        c->PonTituloLista(Mensaje(o::SListaNomAsig));
    for (ComboBusqueda *c : {wwDBLookupComboDlgGrupos, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgGrupos2})
        c->PonTituloLista(Mensaje(o::SListaGrup));
    for (ComboBusqueda *c : {wwDBLookupComboDlgProfes, wwDBLookupComboDlgProfes1, wwDBLookupComboDlgProfes2})
        c->PonTituloLista(Mensaje(o::SListaProf));
    wwDBLookupComboDlgAulas->PonTituloLista(Mensaje(txt::Intercambiar::LListaAulas));
}
