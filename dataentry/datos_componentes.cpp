// The components of the data-entry window: the tabs with their grids, edit
// panels and navigators, the error pane, and the handlers they are wired to.

#include "dataentry/datos.h"

#include "core/limites.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "dataentry/datos_textos.h"
#include "ui/areavertical.h"
#include "ui/ayuda.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/filtro.h"
#include "ui/formas.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace {

// Creates the label with padre as its Qt parent, so the parent deletes it, then passes it with its
// text definition to Nombra and returns Nombra's result.
QLabel *Etiqueta(QWidget *padre, const TextoDef &t)
{
    return Nombra(new QLabel(padre), t);
}

// Creates the button the same way as Etiqueta: parented to padre, passed through Nombra with its
// text definition.
QPushButton *Boton(QWidget *padre, const TextoDef &t)
{
    return Nombra(new QPushButton(padre), t);
}

EditorCampo *Editor(QWidget *padre, const char *nombre, int caracteres)
{
    auto *e = new EditorCampo(padre);
    e->setObjectName(QLatin1String(nombre));
    // The minimum width is half an 'M' per character plus 12 pixels, with the count capped at 40.
    // With a 10-pixel 'M', a 6-character box gets 10*6/2+12 = 42 pixels, and an 80-character name
    // box gets 10*40/2+12 = 212 rather than 412.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * std::min(caracteres, 40) / 2 + 12);
    return e;
}

// The navigator of a teacher, group or room: one row or ten at a time, and
// its insert and delete buttons under the names given.
Navegador *NavegadorMaestro(QWidget *padre, const char *nombre, const char *insertar, const char *borrar)
{
    // The buttons appear in the order listed. Only insert and delete get object names, taken from
    // the arguments, so each of the three masters can name its own pair.
    return new Navegador(padre, QLatin1String(nombre),
                         {{kNavPrimero},
                          {kNavRetroceder10},
                          {kNavAnterior},
                          {kNavSiguiente},
                          {kNavAvanzar10},
                          {kNavUltimo},
                          {kNavInsertar, QLatin1String(insertar)},
                          {kNavBorrar, QLatin1String(borrar)},
                          {kNavBuscar}});
}

RejillaDatos *Rejilla(QWidget *padre, const char *nombre)
{
    auto *g = new RejillaDatos(padre);
    g->setObjectName(QLatin1String(nombre));
    // Every grid starts with alternating row colours; callers that want them off, such as the
    // error pane, switch them off after this call.
    g->setAlternatingRowColors(true);
    return g;
}

// The edit panel of a teacher, group or room: its labelled boxes in rows
// of two pairs, the navigator and the order buttons beside them.
struct Panel
{
    // The widget the whole panel is drawn in. Disposicion installs its layout and places it at the
    // top of the page.
    QWidget *marco;
    // Created without a parent. It is owned only once Disposicion adds it into the left column of
    // the panel's layout.
    QGridLayout *campos;
    // The cell where the next label goes. The grid has four columns, label and box pairs side by
    // side.
    int fila = 0, columna = 0;
    std::vector<QWidget *> cajas; // in the order they were laid out

    explicit Panel(QWidget *padre) : marco(new QWidget(padre)), campos(new QGridLayout)
    {
        // Spacing only; margins are left to the layout that later holds this grid.
        campos->setHorizontalSpacing(8);
        campos->setVerticalSpacing(4);
    }
    // A label and its box; `ancho` columns of the grid (1 or 3).
    void Anade(QLabel *etiqueta, QWidget *caja, int ancho = 1)
    {
        // Wraps to a new row when the pair would pass column 4. From column 0, a one-wide pair
        // fills columns 0 and 1 and leaves columna at 2. A second one-wide pair gives 2+1+1 = 4
        // and fits. A three-wide box at column 2 gives 2+1+3 = 6, so it moves to column 0 of the
        // next row and spans columns 1 to 3. At fila 0, columna 0 nothing wraps, so no empty first
        // row appears.
        if (columna + 1 + ancho > 4) {
            ++fila;
            columna = 0;
        }
        // A shortcut in the label's text moves focus to its box.
        etiqueta->setBuddy(caja);
        // Disposicion reads this list to build the Tab chain in reading order, which can differ
        // from the order the boxes were created.
        cajas.push_back(caja);
        campos->addWidget(etiqueta, fila, columna);
        campos->addWidget(caja, fila, columna + 1, 1, ancho);
        columna += 1 + ancho;
    }
    // Ends the current row even if it has room left. Called at column 0, it leaves an empty row.
    void Salto()
    {
        ++fila;
        columna = 0;
    }
};

// The tab of a master with an edit panel: the panel, the navigator and the
// order buttons above, the entries of the current row below.
QVBoxLayout *Disposicion(Pagina *pagina, Panel &panel, Navegador *nav, QLabel *orden,
                         std::initializer_list<QPushButton *> botones, QPushButton *anadir, QWidget *lado,
                         QLabel *titulo, RejillaDatos *rejilla)
{
    auto *arriba = new QHBoxLayout;
    auto *izquierda = new QVBoxLayout;
    // Gives the panel's grid its parent: the fields sit above the navigator row and the order row.
    izquierda->addLayout(panel.campos);
    // The navigator and the block button on one row, the order buttons on
    // the next.
    auto *mandos = new QHBoxLayout;
    mandos->addWidget(nav);
    // The stretch pushes the add button to the right end of the navigator's row.
    mandos->addStretch(1);
    mandos->addWidget(anadir);
    izquierda->addLayout(mandos);
    auto *ordenes = new QHBoxLayout;
    ordenes->addWidget(orden);
    for (QPushButton *b : botones)
        ordenes->addWidget(b);
    ordenes->addStretch(1);
    izquierda->addLayout(ordenes);
    izquierda->addStretch(1);
    // Stretch 1 lets the fields' column take the spare width. The side widget, when given, keeps
    // only what it needs.
    arriba->addLayout(izquierda, 1);
    if (lado) arriba->addWidget(lado);
    // The panel's frame now owns the whole upper layout, including the navigator and buttons that
    // were created as its children.
    panel.marco->setLayout(arriba);

    // Installs the layout on the page itself. The panel sits at the top, then the title, then the
    // entries' grid, which takes all spare height.
    auto *v = new QVBoxLayout(pagina);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(panel.marco);
    v->addWidget(titulo);
    v->addWidget(rejilla, 1);

    // Tab goes through the boxes as they read, row by row, then the
    // buttons below them, the list beside them and the entries' grid.
    std::vector<QWidget *> tabulacion = panel.cajas;
    tabulacion.push_back(anadir);
    // The order buttons follow the add button, in the order the caller listed them.
    tabulacion.insert(tabulacion.end(), botones.begin(), botones.end());
    // Only descendants of the side widget that accept Tab focus join the chain, so its label is
    // skipped. They are taken in the order findChildren returns them.
    if (lado)
        for (QWidget *w : lado->findChildren<QWidget *>())
            if (w->focusPolicy() & Qt::TabFocus) tabulacion.push_back(w);
    tabulacion.push_back(rejilla);
    // Each call links one widget to the next, so the chain follows the vector exactly. A list of
    // one widget sets nothing.
    for (size_t i = 1; i < tabulacion.size(); ++i)
        QWidget::setTabOrder(tabulacion[i - 1], tabulacion[i]);
    // The page already holds this layout. The returned pointer is for callers that add to it, and
    // the callers shown here ignore it.
    return v;
}

} // namespace

// Builds the window in a fixed order. First the scroll area, then the splitter holding the pages
// and the error grid, then the eleven empty pages. The page builders come after, since each fills
// a Tab pointer set here. The order and search setup runs last, once every page's widgets exist.
void TMarcoDatos::CreaComponentes()
{
    auto *v = new QVBoxLayout(this);
    // No margin, so the scroll area fills the window edge to edge.
    v->setContentsMargins(0, 0, 0, 0);
    // Where the main window's split leaves the window less height than a
    // page needs, the page scrolls: the solution panel below keeps the
    // height the split gives it.
    auto *desplaza = new AreaVertical(this);
    desplaza->setObjectName(QStringLiteral("ScrollMarcoDatos"));
    // A click on a button that takes no focus (a navigator's) or on a bare
    // part of the page leaves the keyboard where the user was typing.
    desplaza->setFocusPolicy(Qt::NoFocus);
    v->addWidget(desplaza);
    SplitErrores = new QSplitter(Qt::Vertical, desplaza);
    SplitErrores->setObjectName(QStringLiteral("SplitErrores"));
    // Lets the user drag the error pane down to nothing.
    SplitErrores->setChildrenCollapsible(true);
    desplaza->setWidget(SplitErrores);

    PageControl = new ControlPaginas(SplitErrores);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->PonAltoDePaginaActiva(true);
    gridErrores = Rejilla(SplitErrores, "gridErrores");
    gridErrores->PonSoloLectura(true);
    // Several findings can be selected at once, always as whole rows.
    gridErrores->PonSeleccionMultiple(true);
    gridErrores->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridErrores->setAlternatingRowColors(false);
    // The pane closed takes no height from the pages.
    gridErrores->setMinimumHeight(1);
    SplitErrores->addWidget(PageControl);
    SplitErrores->addWidget(gridErrores);
    // When the window resizes, the pages (index 0) take the change in height, not the error pane.
    SplitErrores->setStretchFactor(0, 1);
    // The pane starts at height 0, closed; the pages get the rest.
    SplitErrores->setSizes({335, 0});

    // Each page is added with its key and the default text from its definition.
    auto pagina = [this](const TextoDef &t) { return PageControl->AnadePagina(t.Clave(), t.Defecto()); };
    TabNomAsg = pagina(txt::Datos::TabNomAsg);
    TabProfes = pagina(txt::Datos::TabProfes);
    TabGrupos = pagina(txt::Datos::TabGrupos);
    TabAulas = pagina(txt::Datos::TabAulas);
    TabDepart = pagina(txt::Datos::TabDepart);
    TabPGA = pagina(txt::Datos::TabPGA);
    TabAsig = pagina(txt::Datos::TabAsig);
    TabAsigProf = pagina(txt::Datos::TabAsigProf);
    TabConex = pagina(txt::Datos::TabConex);
    TabResPref = pagina(txt::Datos::TabResPref);
    TabComent = pagina(txt::Datos::TabComent);
    // Links seven of the pages to a help context. The PGA, subject-teacher, resources and comment
    // pages get none here.
    for (auto [tab, contexto] : {std::pair{TabNomAsg, 1032}, {TabProfes, 1033}, {TabGrupos, 1034}, {TabAulas, 1035},
                                 {TabDepart, 1036}, {TabAsig, 1038}, {TabConex, 1040}})
        PonContextoAyuda(tab, contexto);

    // These must run after the Tab pointers above are set, since each builds its widgets on its
    // page.
    CreaPaginaNomAsg();
    CreaPaginaProfes();
    CreaPaginaGrupos();
    CreaPaginaAulas();
    CreaPaginasEntradas();

    CreaPaginaPGA();
    CreaPaginaResPref();

    CreaPaginaDepart();

    CreaOrdenes();
    CreaBusquedas();
}

void TMarcoDatos::CreaPaginaNomAsg()
{
    // This page is a single grid filling the page. Its columns and table are set in EnlazaTablas.
    DBGridNomAsg = Rejilla(TabNomAsg, "DBGridNomAsg");
    auto *v = new QVBoxLayout(TabNomAsg);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(DBGridNomAsg);
}

void TMarcoDatos::CreaPaginaProfes()
{
    Pagina *p = TabProfes;
    Panel panel(p);
    // The last argument is the character count that sizes the box through Editor.
    wwDBEditAbrevProf = Editor(panel.marco, "wwDBEditAbrevProf", 10);
    wwDBEditNumProf = Editor(panel.marco, "wwDBEditNumProf", 6);
    wwDBEditNomProf = Editor(panel.marco, "wwDBEditNomProf", 80);
    wwDBEditMaxHProf = Editor(panel.marco, "wwDBEditMaxHProf", 4);
    wwDBEditMinHProf = Editor(panel.marco, "wwDBEditMinHProf", 4);
    // The department lookup; its table and list are bound in EnlazaTablas.
    wwDBLookupDepartProf = new ComboBusqueda(panel.marco);
    wwDBLookupDepartProf->setObjectName(QStringLiteral("wwDBLookupDepartProf"));
    // Laid out by Anade as: abbreviation and number on row 0, name across row 1, maximum and
    // minimum hours on row 2, department across row 3.
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LAbrevProf), wwDBEditAbrevProf);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LNumProf), wwDBEditNumProf);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LNomProf), wwDBEditNomProf, 3);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LMaxHProf), wwDBEditMaxHProf);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LMinHProf), wwDBEditMinHProf);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LDepartProf), wwDBLookupDepartProf, 3);

    wwDBNavigator1 = NavegadorMaestro(panel.marco, "wwDBNavigator1", "wwDBNavigator1Insert", "wwDBNavigator1Delete");
    BNumProf = Boton(panel.marco, txt::Datos::BNumProf);
    BAbrevProf = Boton(panel.marco, txt::Datos::BAbrevProf);
    BNombreProf = Boton(panel.marco, txt::Datos::BNombreProf);
    BDepartProf = Boton(panel.marco, txt::Datos::BDepartProf);
    BAnadirProfes = Boton(panel.marco, txt::Datos::BAnadirProfes);

    // The side column: a label over the list of the teacher's subjects. Disposicion puts it right
    // of the fields and adds its focusable widgets to the Tab chain.
    auto *lado = new QWidget(panel.marco);
    auto *lv = new QVBoxLayout(lado);
    lv->setContentsMargins(0, 0, 0, 0);
    LBAsigProf = new QListWidget(lado);
    LBAsigProf->setObjectName(QStringLiteral("LBAsigProf"));
    LBAsigProf->setMaximumWidth(260);
    // The list is kept to about seven text lines high and 260 pixels wide, so it does not push the
    // grid below down.
    LBAsigProf->setMaximumHeight(LBAsigProf->fontMetrics().height() * 7);
    lv->addWidget(Etiqueta(lado, txt::Datos::LAsigProf));
    lv->addWidget(LBAsigProf);

    DBGridAsigProf = Rejilla(p, "DBGridAsigProf");
    Disposicion(p, panel, wwDBNavigator1, Etiqueta(panel.marco, txt::Datos::LOrdenProf),
                {BNumProf, BAbrevProf, BNombreProf, BDepartProf}, BAnadirProfes, lado,
                Etiqueta(p, txt::Datos::LEstructProf), DBGridAsigProf);
}

void TMarcoDatos::CreaPaginaGrupos()
{
    Pagina *p = TabGrupos;
    Panel panel(p);
    wwDBEditAbrevGrup = Editor(panel.marco, "wwDBEditAbrevGrup", 10);
    wwDBEditNumGrup = Editor(panel.marco, "wwDBEditNumGrup", 6);
    wwDBEditTurnoGrup = Editor(panel.marco, "wwDBEditTurnoGrup", 1);
    wwDBEditMaxAGrup = Editor(panel.marco, "wwDBEditMaxAGrup", 4);
    wwDBEditNivelGrup = Editor(panel.marco, "wwDBEditNivelGrup", 5);
    wwDBEditCursoGrup = Editor(panel.marco, "wwDBEditCursoGrup", 3);
    wwDBEditGrupoGrup = Editor(panel.marco, "wwDBEditGrupoGrup", 1);
    wwDBEditDescripGrup = Editor(panel.marco, "wwDBEditDescripGrup", 80);
    wwDBLookupTutorGrup = new ComboBusqueda(panel.marco);
    wwDBLookupTutorGrup->setObjectName(QStringLiteral("wwDBLookupTutorGrup"));
    // Eight one-wide pairs fill rows 0 to 3 two per row, with the tutor lookup in the last cell of
    // row 3. The description then spans row 4.
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LAbrevGrup), wwDBEditAbrevGrup);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LNumGrup), wwDBEditNumGrup);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LNivelGrup), wwDBEditNivelGrup);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LCursoGrup), wwDBEditCursoGrup);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LGrupoGrup), wwDBEditGrupoGrup);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LTurnoGrup), wwDBEditTurnoGrup);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LMaxAGrup), wwDBEditMaxAGrup);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LTutorGrup), wwDBLookupTutorGrup);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LDescripGrup), wwDBEditDescripGrup, 3);

    wwDBNavigator2 = NavegadorMaestro(panel.marco, "wwDBNavigator2", "wwNavButton7", "wwNavButton8");
    BNumGrup = Boton(panel.marco, txt::Datos::BNumGrup);
    BAbrevGrup = Boton(panel.marco, txt::Datos::BAbrevGrup);
    BGrupGrup = Boton(panel.marco, txt::Datos::BGrupGrup);
    BAnadirGrupo = Boton(panel.marco, txt::Datos::BAnadirGrupo);
    DBGridAsigGrup = Rejilla(p, "DBGridAsigGrup");
    // No side widget, so the Tab chain goes from the order buttons straight to the entries' grid.
    Disposicion(p, panel, wwDBNavigator2, Etiqueta(panel.marco, txt::Datos::LOrdenGrup),
                {BNumGrup, BAbrevGrup, BGrupGrup}, BAnadirGrupo, nullptr, Etiqueta(p, txt::Datos::LEstructGrup),
                DBGridAsigGrup);
}

void TMarcoDatos::CreaPaginaAulas()
{
    Pagina *p = TabAulas;
    Panel panel(p);
    wwDBEditAbrevAula = Editor(panel.marco, "wwDBEditAbrevAula", 10);
    wwDBEditNumAula = Editor(panel.marco, "wwDBEditNumAula", 6);
    wwDBEditNomAula = Editor(panel.marco, "wwDBEditNomAula", 80);
    wwDBEditMaxAAula = Editor(panel.marco, "wwDBEditMaxAAula", 4);
    wwDBEditEdif = Editor(panel.marco, "wwDBEditEdif", 1);
    // Abbreviation and number on row 0, name across row 1, capacity and building on row 2.
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LAbrevAula), wwDBEditAbrevAula);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LNumAula), wwDBEditNumAula);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LNomAula), wwDBEditNomAula, 3);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LMaxAAula), wwDBEditMaxAAula);
    panel.Anade(Etiqueta(panel.marco, txt::Datos::LEdifAula), wwDBEditEdif);

    wwDBNavigator3 = NavegadorMaestro(panel.marco, "wwDBNavigator3", "wwNavButton21", "wwNavButton22");
    BNumAula = Boton(panel.marco, txt::Datos::BNumAula);
    BNomAula = Boton(panel.marco, txt::Datos::BNomAula);
    BAbrevAula = Boton(panel.marco, txt::Datos::BAbrevAula);
    BEdifAula = Boton(panel.marco, txt::Datos::BEdifAula);
    BAnadirAulas = Boton(panel.marco, txt::Datos::BAnadirAulas);
    DBGridAsigAula = Rejilla(p, "DBGridAsigAula");
    Disposicion(p, panel, wwDBNavigator3, Etiqueta(panel.marco, txt::Datos::LOrdenAula),
                {BNumAula, BNomAula, BAbrevAula, BEdifAula}, BAnadirAulas, nullptr,
                Etiqueta(p, txt::Datos::LEstructAula), DBGridAsigAula);
}

void TMarcoDatos::CreaPaginasEntradas()
{
    // Asignaturas: the filter bar over the grid.
    Draw3D8 = new QWidget(TabAsig);
    Draw3D8->setObjectName(QStringLiteral("Draw3D8"));
    auto *barra = new QHBoxLayout(Draw3D8);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addWidget(Etiqueta(Draw3D8, txt::Datos::LFiltro));
    // Each pair holds the address of a member pointer, so the loop stores each new combo in its
    // own field. The five combos are editable: their line edits are what ConectaEventos watches
    // for typing.
    for (auto [combo, nombre] : {std::pair{&CBAsigFiltro, "CBAsigFiltro"}, {&CBGrupFiltro, "CBGrupFiltro"},
                                 {&CBProfFiltro, "CBProfFiltro"}, {&CBAulaFiltro, "CBAulaFiltro"},
                                 {&CBConexFiltro, "CBConexFiltro"}}) {
        *combo = new QComboBox(Draw3D8);
        (*combo)->setObjectName(QLatin1String(nombre));
        (*combo)->setEditable(true);
        (*combo)->setMinimumWidth(90);
        barra->addWidget(*combo);
    }
    barra->addStretch(1);
    DBGridAsig = Rejilla(TabAsig, "DBGridAsig");
    auto *va = new QVBoxLayout(TabAsig);
    va->setContentsMargins(4, 4, 4, 4);
    va->addWidget(Draw3D8);
    // The grid takes all spare height under the filter bar.
    va->addWidget(DBGridAsig, 1);
    // The dialog has no Qt parent; the member's unique_ptr owns it. It works on the subjects
    // table.
    wwFilterDialogAsig = std::make_unique<DialogoFiltro>();
    wwFilterDialogAsig->PonTabla(&DataMod->TablaAsig);

    // Asig. de prof.
    DBGridAsigDeProf = Rejilla(TabAsigProf, "DBGridAsigDeProf");
    auto *vp = new QVBoxLayout(TabAsigProf);
    vp->setContentsMargins(4, 4, 4, 4);
    vp->addWidget(DBGridAsigDeProf);

    // Conex.
    auto *arriba = new QHBoxLayout;
    // A shorter navigator than the masters': no ten-row jumps and no insert or delete.
    wwDBNavigatorConex = new Navegador(TabConex, QStringLiteral("wwDBNavigatorConex"),
                                       {{kNavPrimero}, {kNavAnterior}, {kNavSiguiente}, {kNavUltimo}, {kNavBuscar}});
    DBTextConex = new QLabel(TabConex);
    DBTextConex->setObjectName(QStringLiteral("DBTextConex"));
    // Wide enough for four zeros plus 8 pixels, so the field does not resize as its value changes.
    DBTextConex->setMinimumWidth(DBTextConex->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    QFont negrita = DBTextConex->font();
    negrita.setBold(true);
    DBTextConex->setFont(negrita);
    NoTraducir(DBTextConex);
    LFlex = new QLabel(TabConex);
    LFlex->setObjectName(QStringLiteral("LFlex"));
    NoTraducir(LFlex);
    arriba->addWidget(wwDBNavigatorConex);
    arriba->addSpacing(12);
    arriba->addWidget(Etiqueta(TabConex, txt::Datos::LConex));
    arriba->addWidget(DBTextConex);
    arriba->addWidget(LFlex);
    arriba->addStretch(1);
    DBGridConex = Rejilla(TabConex, "DBGridConex");
    auto *vc = new QVBoxLayout(TabConex);
    vc->setContentsMargins(4, 4, 4, 4);
    vc->addLayout(arriba);
    vc->addWidget(Etiqueta(TabConex, txt::Datos::LEstructConex));
    vc->addWidget(DBGridConex, 1);

    // Coment.
    MemoComent = new Memo(TabComent);
    MemoComent->setObjectName(QStringLiteral("MemoComent"));
    MemoComent->PonLongitudMaxima(1190);
    // Lines stay as typed and scroll sideways instead of wrapping.
    MemoComent->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *vm = new QVBoxLayout(TabComent);
    vm->setContentsMargins(4, 4, 4, 4);
    vm->addWidget(Etiqueta(TabComent, txt::Datos::LComent));
    vm->addWidget(MemoComent, 1);
}

// Hooks every page, grid, navigator, data source and filter combo to its handler. It needs the
// widgets from CreaComponentes and the filter combos' line edits, which exist only because the
// combos were made editable. Each data source gets its handler before it is connected to its
// table.
void TMarcoDatos::ConectaEventos()
{
    // Always returns true after running PageControlChanging, so this hook never refuses a change
    // of page.
    PageControl->OnChanging = [this](Pagina *) {
        PageControlChanging();
        return true;
    };
    PageControl->OnChange = [this] { PageControlChange(); };
    PageControl->OnEnter = [this] { PageControlEnter(); };
    PageControl->OnExit = [this] { PageControlExit(); };
    TabNomAsg->OnShow = [this](Pagina &) { TabNomAsgShow(); };
    TabNomAsg->OnExit = [this](Pagina &) { TabNomAsgExit(); };
    TabProfes->OnShow = [this](Pagina &) { TabProfesShow(); };
    TabGrupos->OnShow = [this](Pagina &) { TabGruposShow(); };
    TabAulas->OnShow = [this](Pagina &) { TabAulasShow(); };
    TabAsig->OnShow = [this](Pagina &) { TabAsigShow(); };
    TabAsigProf->OnShow = [this](Pagina &) { TabAsigProfShow(); };
    TabAsigProf->OnEnter = [this](Pagina &) { TabAsigProfEnter(); };
    TabConex->OnShow = [this](Pagina &) { TabConexShow(); };
    TabComent->OnShow = [this](Pagina &) { TabComentShow(); };
    gridErrores->OnEnter = [this] { gridErroresEnter(); };
    ConectaRejillas();
    ConectaCeldas();

    // One handler serves the five entry grids. Each lambda captures its own grid and passes it
    // along, so the handler knows which grid the key came from.
    for (RejillaDatos *g : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex})
        g->OnKeyPress = [this, g](QChar &tecla) { DBGridAsigKeyPress(g, tecla); };
    // The three master navigators share one click handler that receives the button pressed. The
    // connections navigator gets none here.
    for (Navegador *n : {wwDBNavigator1, wwDBNavigator2, wwDBNavigator3})
        n->OnClick = [this](int boton) { wwDBNavigatorClick(boton); };

    // The data sources of the four master tables.
    using Aviso = plat::EnlaceDatos::Aviso;
    // The three notices treated as a change to show: a move to another row, a field edited, or the
    // data changed.
    auto cambio = [](Aviso a) { return a == Aviso::Posicion || a == Aviso::Campo || a == Aviso::Datos; };
    // A handler that runs on a move, a field or the data changed.
    auto alCambiar = [cambio](void (TMarcoDatos::*manejador)(), TMarcoDatos *marco) {
        // The closure drops the record number and field and calls the given member function on
        // marco only for notices cambio accepts.
        return [cambio, manejador, marco](Aviso a, std::int64_t, const plat::Campo *) {
            if (cambio(a)) (marco->*manejador)();
        };
    };
    // Runs the handler for every change notice and also for any notice ComoGuardada classifies as
    // other than Guardada::No. It passes that classification along; ComoGuardada also receives
    // this table's inserting and editing flags.
    DataSourceNomAsg.funcion = [this, cambio](Aviso a, std::int64_t registro, const plat::Campo *) {
        const Guardada g = ComoGuardada(a, registro, DataMod->TablaNomAsg, insertandoNomAsg_, editandoNomAsg_);
        if (g != Guardada::No || cambio(a)) DataSourceNomAsgDataChange(g);
    };
    DataSourceProf.funcion = alCambiar(&TMarcoDatos::DataSourceProfDataChange, this);
    DataSourceGrup.funcion = alCambiar(&TMarcoDatos::DataSourceGrupDataChange, this);
    DataSourceAula.funcion = alCambiar(&TMarcoDatos::DataSourceAulaDataChange, this);
    // Unlike the other masters, the subjects handler also runs on a state notice, and it gets the
    // notice and the record number.
    DataSourceAsig.funcion = [this, cambio](Aviso a, std::int64_t registro, const plat::Campo *) {
        if (cambio(a) || a == Aviso::Estado) DataSourceAsigDataChange(a, registro);
    };
    // Built the same way as the names source, with the subject-teacher table and its own pair of
    // flags.
    DataSourceAsigProf.funcion = [this, cambio](Aviso a, std::int64_t registro, const plat::Campo *) {
        const Guardada g = ComoGuardada(a, registro, DataMod->TablaAsigProf, insertandoAsigProf_, editandoAsigProf_);
        if (g != Guardada::No || cambio(a)) DataSourceAsigProfDataChange(g);
    };
    for (QComboBox *c : {CBAsigFiltro, CBGrupFiltro, CBProfFiltro, CBAulaFiltro, CBConexFiltro}) {
        // activated fires on a pick from the list; textEdited fires only on the user's typing, not
        // on text set by code. Each keystroke therefore refilters, but code that resets a combo
        // does not.
        connect(c, &QComboBox::activated, this, [this] { CBFiltroChange(); });
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this] { CBFiltroChange(); });
    }
    // The filter bar held in sight while typed into goes once left.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ahora) {
        // The bar hides only while barraPorOcultar_ is set and focus moves to another widget of
        // this same window outside the bar. Focus leaving the application (ahora null) or moving
        // within the bar leaves it in place.
        if (barraPorOcultar_ && ahora && ahora->window() == window() && !Draw3D8->isAncestorOf(ahora))
            OcultaBarraFiltro();
    });
    DataSourceConex.funcion = [this](Aviso a, std::int64_t, const plat::Campo *) {
        // The connections handler ignores field-edit notices and runs only on a move or a data
        // change.
        if (a == Aviso::Posicion || a == Aviso::Datos) DataSourceConexDataChange();
    };
    // From here each table knows its data source, so its notices reach the handlers assigned
    // above.
    DataMod->TablaNomAsg.Conecta(&DataSourceNomAsg);
    DataMod->TablaProf.Conecta(&DataSourceProf);
    DataMod->TablaGrup.Conecta(&DataSourceGrup);
    DataMod->TablaAula.Conecta(&DataSourceAula);
    DataMod->TablaAsig.Conecta(&DataSourceAsig);
    DataMod->TablaAsigEstruct.Conecta(&DataSourceAsigEstruct);
    DataMod->TablaAsigProf.Conecta(&DataSourceAsigProf);
    DataMod->TablaConex.Conecta(&DataSourceConex);
    DataMod->TablaDepart.Conecta(&DataSourceDepart);
    DataMod->TablaAsigDepart.Conecta(&DataSourceAsigDepart);
    ConectaPaneles();
    ConectaValidaciones();
}

namespace {

// The columns of the five entry grids, titled by the localisation.
std::vector<ColumnaTabla> ColumnasEntradas()
{
    // Nineteen columns of name, empty second member and width. A new vector is built on each call,
    // and each of the five grids in EnlazaTablas gets one.
    return {{"N", {}, 4},        {"ASIG", {}, 10},   {"GRUP", {}, 10},   {"PROF", {}, 10},    {"AULA0", {}, 10},
            {"AULA1", {}, 10},   {"AULA2", {}, 10},  {"AULA3", {}, 10},  {"AULA4", {}, 10},   {"ACTIV", {}, 10},
            {"EDIFICIO", {}, 3}, {"NALUM", {}, 4},   {"NHORAS", {}, 3},  {"SESI", {}, 8},     {"TIPO", {}, 4},
            {"NCON", {}, 4},     {"SESICON", {}, 8}, {"NCONFLEX", {}, 4}, {"NIVELCON", {}, 4}};
}

// Whether the data module inserts and deletes rows of the table itself
// (its new-row and delete handlers give a row its slot and free it): until
// then the grids and navigators neither insert nor delete.
bool InsertaYBorra(const plat::Tabla &t)
{
    // True only when both handlers are set. A table with a new-row handler but no delete handler
    // allows neither.
    return t.OnNewRecord && t.BeforeDelete;
}

} // namespace

void TMarcoDatos::MuestraAltasMaestros(bool permite)
{
    // Runs for each of the three masters paired with its table. permite false hides both buttons
    // everywhere. permite true shows them only where the table passes InsertaYBorra.
    for (auto [n, t] : {std::pair{wwDBNavigator1, &DataMod->TablaProf},
                        {wwDBNavigator2, &DataMod->TablaGrup},
                        {wwDBNavigator3, &DataMod->TablaAula}}) {
        const bool si = permite && InsertaYBorra(*t);
        for (int boton : {kNavInsertar, kNavBorrar})
            if (QToolButton *b = n->BotonDe(boton)) b->setVisible(si);
    }
}

void TMarcoDatos::EnlazaTablas()
{
    DBGridNomAsg->PonTabla(&DataMod->TablaNomAsg);
    // Names grid: number, two abbreviations, name, weighting and activity mark, the number frozen
    // as the first column.
    DBGridNomAsg->FijaColumnas({{"N", {}, 4}, {"ABREV", {}, 12}, {"ABREV8", {}, 12}, {"NOMBRE", {}, 80},
                                {"POND", {}, 5}, {"ACTIV", {}, 5}});
    DBGridNomAsg->PonColumnasFijas(1);
    // Enter moves on like Tab. Inserting and deleting rows from the grid are allowed only when the
    // data module handles both for this table.
    DBGridNomAsg->PonOpcionesTeclas(RejillaDatos::kEnterATab |
                                    (InsertaYBorra(DataMod->TablaNomAsg)
                                         ? RejillaDatos::kPermiteInsertar | RejillaDatos::kPermiteBorrar
                                         : 0));
    // A weighting of 1 to 5; the mark of a name that serves as an activity.
    DBGridNomAsg->PonEditorNumero(QStringLiteral("POND"), 1, 5);
    DBGridNomAsg->PonEditorNumero(QStringLiteral("ACTIV"), 0, 1);

    // The entries are shown; their editing comes with the entries' own
    // synchronisation.
    for (RejillaDatos *g : {DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex, DBGridAsig}) {
        // The subjects grid shows the subjects table; the other four show the same structure
        // table, each with all nineteen columns, read-only.
        g->PonTabla(g == DBGridAsig ? &DataMod->TablaAsig : &DataMod->TablaAsigEstruct);
        g->FijaColumnas(ColumnasEntradas());
        g->PonColumnasFijas(1);
        // Two title lines, so the narrow column titles can wrap.
        g->PonLineasTitulo(2);
        g->PonSoloLectura(true);
        g->PonSeleccionMultiple(true);
    }
    DBGridAsigDeProf->PonTabla(&DataMod->TablaAsigProf);
    std::vector<ColumnaTabla> pool{{"N", {}, 4}, {"ASIG", {}, 10}, {"NIVEL", {}, 5}, {"CURSO", {}, 4}};
    // Adds ten pairs after the four fixed columns, interleaved as PR1, NGR1, PR2, NGR2 up to PR10,
    // NGR10: 24 columns in all.
    for (int k = 1; k <= 10; ++k) {
        pool.push_back({QStringLiteral("PR%1").arg(k), {}, 10});
        pool.push_back({QStringLiteral("NGR%1").arg(k), {}, 3});
    }
    DBGridAsigDeProf->FijaColumnas(std::move(pool));
    // The subject of a line is typed like its other cells (a new line has
    // none until it is): only the number stays in place.
    DBGridAsigDeProf->PonColumnasFijas(1);
    DBGridAsigDeProf->PonLineasTitulo(1);
    EnlazaDepart();
    PreparaEdicionAsig();
    PreparaEdicionAsigProf();
    PreparaEdicionEstructura();
    // The memo holds the comment from the start: every commit and reload
    // writes it back, whether or not its tab was shown.
    MuestraComentario();

    // Opens the findings table only if it is not already open, so a second call does not reopen
    // it.
    if (!DataMod->TablaErrores.Active()) DataMod->TablaErrores.Open();
    gridErrores->PonTabla(&DataMod->TablaErrores);
    gridErrores->FijaColumnas({{"TEXTO", {}, 122}});
    gridErrores->setEnabled(true);
    // Entering the pane while it holds no finding disables it (its table
    // keeps one blank row): the findings of the next check make it usable
    // again, so that their rows can be clicked through.
    auto habilita = [this] {
        // Re-enables the pane once its model holds at least two rows. The check on Modelo() keeps
        // the lambda from running on a grid with no model.
        if (gridErrores->Modelo() && gridErrores->Modelo()->rowCount() >= 2) gridErrores->setEnabled(true);
    };
    // Hooked to the model present after PonTabla, with the grid as context, so the connections end
    // when the grid is destroyed.
    connect(gridErrores->Modelo(), &QAbstractItemModel::rowsInserted, gridErrores, habilita);
    connect(gridErrores->Modelo(), &QAbstractItemModel::modelReset, gridErrores, habilita);

    // The edit boxes of each master on their fields; the lookups on theirs
    // and on the table they offer.
    auto cajas = [](plat::Tabla &t, std::initializer_list<std::pair<EditorCampo *, const char *>> campos) {
        for (auto [caja, campo] : campos)
            caja->EnlazaCampo(&t, QLatin1String(campo));
    };
    // Binds a lookup to its field, the table offering its choices, the field searched in that
    // table and the longest text it accepts.
    auto busqueda = [](ComboBusqueda *c, plat::Tabla &t, const char *campo, plat::Tabla &lista,
                       const char *campoLista, int largo) {
        c->EnlazaCampo(&t, QLatin1String(campo));
        c->PonTablaLista(&lista);
        c->PonCampoBusqueda(QLatin1String(campoLista));
        c->PonLongitudMaxima(largo);
    };
    cajas(DataMod->TablaProf, {{wwDBEditAbrevProf, "ABREV"},
                               {wwDBEditNumProf, "N"},
                               {wwDBEditNomProf, "NOMBRE"},
                               {wwDBEditMaxHProf, "MAXHDIA"},
                               {wwDBEditMinHProf, "MINHDIA"}});
    // A teacher's department is picked from the departments table by its DEP field, up to 40
    // characters.
    busqueda(wwDBLookupDepartProf, DataMod->TablaProf, "DEPART", DataMod->TablaDepart, "DEP", 40);
    cajas(DataMod->TablaGrup, {{wwDBEditAbrevGrup, "ABREV"},
                               {wwDBEditNumGrup, "N"},
                               {wwDBEditTurnoGrup, "TURNO"},
                               {wwDBEditMaxAGrup, "MAXALUM"},
                               {wwDBEditNivelGrup, "NIVEL"},
                               {wwDBEditCursoGrup, "CURSO"},
                               {wwDBEditGrupoGrup, "GRUPO"},
                               {wwDBEditDescripGrup, "DESCRIP"}});
    // A group's tutor is picked by abbreviation, up to 10 characters, from the teachers' list copy
    // rather than from the teachers table itself.
    busqueda(wwDBLookupTutorGrup, DataMod->TablaGrup, "TUTOR", DataMod->TablaProfList, "ABREV", 10);
    cajas(DataMod->TablaAula, {{wwDBEditAbrevAula, "ABREV"},
                               {wwDBEditNumAula, "N"},
                               {wwDBEditNomAula, "NOMBRE"},
                               {wwDBEditMaxAAula, "MAXALUM"},
                               {wwDBEditEdif, "EDIFICIO"}});
    // The numbers the boxes take: a line number, a day's hours, pupils.
    for (EditorCampo *e : {wwDBEditNumProf, wwDBEditNumGrup, wwDBEditNumAula})
        e->PonMargen([] { return std::pair{0, limites::kMaxLinea}; });
    // The range is read each time it is asked for, so it follows NHoras as it changes. With NHoras
    // at 6 and a higher day limit, the hours boxes take 0 to 6.
    for (EditorCampo *e : {wwDBEditMaxHProf, wwDBEditMinHProf})
        e->PonMargen([] { return std::pair{0, std::min(NHoras, limites::kMaxHorasDia)}; });
    for (EditorCampo *e : {wwDBEditMaxAGrup, wwDBEditMaxAAula})
        e->PonMargen([] { return std::pair{0, limites::kMaxCapacidad}; });

    wwDBNavigator1->PonTabla(&DataMod->TablaProf);
    wwDBNavigator2->PonTabla(&DataMod->TablaGrup);
    wwDBNavigator3->PonTabla(&DataMod->TablaAula);
    // Called once the tables are bound, showing insert and delete only on the masters whose tables
    // allow both.
    MuestraAltasMaestros(true);
    wwDBNavigatorConex->PonTabla(&DataMod->TablaConex);
    // Their search dialogs: with hundreds of teachers the user jumps to one
    // by its abbreviation or name, searched in the list copy so that the
    // master moves only to the row chosen (titles and columns come with the
    // localisation).
    const struct
    {
        // The reference member lets the loop below store each new dialog in its own window field.
        // The connections search has no list copy, so its shadow table is null.
        Navegador *nav;
        std::unique_ptr<DialogoBusqueda> &busqueda;
        plat::Tabla *tabla, *sombra;
    } busquedas[] = {
        {wwDBNavigator1, wwSearchDialogProf, &DataMod->TablaProf, &DataMod->TablaProfList},
        {wwDBNavigator2, wwSearchDialogGrup, &DataMod->TablaGrup, &DataMod->TablaGrupList},
        {wwDBNavigator3, wwSearchDialogAula, &DataMod->TablaAula, &DataMod->TablaAulaList},
        {wwDBNavigatorConex, wwSearchDialogConex, &DataMod->TablaConex, nullptr},
    };
    for (const auto &b : busquedas) {
        // A new dialog replaces any earlier one in the member. The navigator gets the new pointer
        // two lines later; the member keeps ownership.
        b.busqueda = std::make_unique<DialogoBusqueda>();
        b.busqueda->PonTabla(b.tabla);
        b.busqueda->PonTablaSombra(b.sombra);
        // Every dialog starts by searching the ABREV field of its table.
        b.busqueda->PonCampo(QStringLiteral("ABREV"));
        b.nav->PonDialogoBusqueda(b.busqueda.get());
    }

    // Runs once the navigators and their dialogs are bound.
    EnlazaOrdenes();
    EnlazaBusquedas();
}
