/*
 * An editor for timetable templates. A template is a folder under Plantillas holding copies of the
 * base set's .dbf and .mdx tables. The window lists the templates, makes new ones and edits two
 * pages. On the first page the subject names are edited with a sample of their colours. On the
 * second, level/course rows are walked with a navigator and the subjects of the current row are
 * edited; that grid is filtered by NIVCUR. Switching templates first posts each table's pending
 * row (Apunta), then opens the tables, reloads the name map and refilters. TablaActualPl and
 * ColumnaOrdenPl outlive the window, and the ocupado_ counter keeps table notices from refiltering
 * or renumbering while the window itself moves the tables. Closing (FormDestroy) saves the
 * splitter positions, unbinds, posts or cancels, closes the database and restores the unfiltered
 * index orders.
 */
#include "dialogs/planti.h"

#include "core/config.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "dataentry/datos_textos.h"
#include "dialogs/color.h"
#include "dialogs/color_textos.h"
#include "dialogs/planti_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/edicion_textos.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "solution/buscases_textos.h"
#include "ui/ayuda.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/foco.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only when it still points at that window;
// null while no editor exists.
TMarcoPlanti *MarcoPlanti = nullptr;

namespace {

// The editor's state between two openings: the table its commands act on
// and the column last sorted by (the table's name and the field's).
enum class Actual { Ninguna, Nombres, Cursos };
// Chooses the table that renumbering, inserting, deleting and the colour button act on. It is set
// when a page is entered or a column is sorted, and it keeps its value from one opening to the
// next.
Actual TablaActualPl = Actual::Ninguna;
// The table name followed by the field name. For example, TablaAsigCurPl plus BLOQUE gives
// TablaAsigCurPlBLOQUE; the grid paints the title that matches it, ignoring case, in red.
QString ColumnaOrdenPl;

// Null when there is no data module, and for Ninguna, so every caller tests the result before
// using it.
plat::Tabla *TablaDe(Actual a)
{
    if (!DataMod) return nullptr;
    return a == Actual::Nombres  ? &DataMod->TablaNomAsgPl
           : a == Actual::Cursos ? &DataMod->TablaAsigCurPl
                                 : nullptr;
}

// The names of the current template by abbreviation, for the course grid's
// looked-up column.
QHash<QString, QString> NombresPl;

// The Plantillas folder beside the program, passed through plat::BuscaArchivo; it is also the
// folder of the base set that new templates copy.
QString CarpetaPlantillas()
{
    return plat::BuscaArchivo(plat::Une(plat::DirPrograma(), QStringLiteral("Plantillas")));
}

using dialogo::Informa;

// Rebuilds the abbreviation-to-name map from the names list table; an inactive table leaves it
// empty. Keys and values are trimmed, so padding stored in the fields does not break the course
// grid's lookup, which trims too. A duplicated abbreviation keeps the name of the last row read.
void LeeNombresPl()
{
    NombresPl.clear();
    plat::Tabla &t = DataMod->TablaNomAsgPlList;
    if (!t.Active()) return;
    for (const std::uint32_t r : t.Filas()) {
        const plat::Campo &abrev = t.FieldByName(QStringLiteral("ABREV"));
        const plat::Campo &nombre = t.FieldByName(QStringLiteral("NOMBRE"));
        NombresPl.insert(t.ValorGuardado(r, abrev.Index()).toString().trimmed(),
                         t.ValorGuardado(r, nombre.Index()).toString().trimmed());
    }
}

} // namespace

// ---------------------------------------------------------------- the templates on disk

QStringList ListaPlantillas()
{
    // With no Plantillas folder the list is empty, and so is the combo of templates.
    QDir dir(CarpetaPlantillas());
    if (!dir.exists()) return {};
    QStringList r;
    // Hidden and read-only folders are no templates to offer.
    for (const QFileInfo &f :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        if (!f.isHidden() && (f.permissions() & QFileDevice::WriteOwner)) r << f.fileName();
    // Sorted by name ignoring case, in the order the directory listing gives.
    return r;
}

// The stored current template spelled as the list has it, matched ignoring case. For example,
// "primaria" against {"ESO", "Primaria"} gives "Primaria". With no match it falls back to the
// first template, and an empty list gives an empty name.
QString PlantillaInicial(const QStringList &lista)
{
    for (const QString &n : lista)
        if (n.compare(PlantillaActual, Qt::CaseInsensitive) == 0) return n;
    return lista.isEmpty() ? QString() : lista.first();
}

// False, with nothing made, for a name that is not plain or for a folder that plat::CarpetaReal
// returns no path for; otherwise true after the copying loop.
bool CreaPlantilla(const QString &nombre)
{
    if (!plat::EsNombrePlano(nombre)) return false;
    const QString carpeta =
        plat::CarpetaReal(plat::Une(plat::DirPrograma(), QStringLiteral("plantillas/") + nombre));
    if (carpeta.isEmpty()) return false;
    // The base set is the .dbf and .mdx files lying directly in the Plantillas folder itself, not
    // in any template folder.
    const QDir base(CarpetaPlantillas()), nueva(carpeta);
    // The base set's tables, then its index files: each one the new folder
    // lacks (by name, whatever its letter case); the others stay as they are.
    for (const char *patron : {"*.dbf", "*.mdx"}) {
        const QStringList archivos = base.entryList({QLatin1String(patron)}, QDir::Files, QDir::Name);
        for (const QString &a : archivos) {
            // A file the folder already has is left untouched, so creating over a partly filled
            // folder only adds what is missing. CopiaArchivo is given the destination first and
            // the source second.
            if (plat::ExisteArchivo(nueva.filePath(a))) continue;
            plat::CopiaArchivo(nueva.filePath(a), base.filePath(a));
        }
    }
    return true;
}

// Points the data module at the named template and opens its five tables one by one, so a table
// that fails does not stop the rest. It returns the distinct error texts, or an empty list when
// all opened. DataMod is dereferenced, so callers must have one.
QStringList AbrePlantilla(const QString &nombre)
{
    TDataMod &dm = *DataMod;
    dm.ApuntaPlantillas(nombre);
    // A template that lacks a table is told once; the others open.
    QStringList fallos;
    for (plat::Tabla *t : {&dm.TablaNomAsgPl, &dm.TablaNomAsgPlList, &dm.TablaNivCurPl, &dm.TablaNivCurPlList,
                           &dm.TablaAsigCurPl}) {
        try {
            t->Open();
        } catch (const plat::ErrorTabla &e) {
            if (!fallos.contains(e.Texto())) fallos << e.Texto();
        }
    }
    return fallos;
}

// The configuration is marked changed only when FijaPlantillaActual accepts the name and the
// current template then differs, compared with case. Choosing the same template again leaves the
// configuration unmarked.
void EligePlantilla(const QString &nombre)
{
    const QString antes = PlantillaActual;
    if (FijaPlantillaActual(nombre) && PlantillaActual != antes) MarcaConfigModificada();
}

// ---------------------------------------------------------------- the window

TMarcoPlanti::TMarcoPlanti(QWidget *owner) : FormaModal(owner)
{
    namespace t = txt::Planti;
    setObjectName(QStringLiteral("MarcoPlanti"));
    PonContextoAyuda(this, 4020);
    setWindowTitle(Mensaje(t::MarcoPlanti));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // DataMod is dereferenced throughout the constructor; ConfiguraPlantillas returns before
    // building the window when there is none.
    TDataMod &dm = *DataMod;

    // The header.
    auto *todo = new QVBoxLayout(this);
    auto *cabecera = new QHBoxLayout;
    todo->addLayout(cabecera);
    LPlantillaActual = Nombra(new QLabel(this), t::LPlantillaActual);
    cbPlantillas = new QComboBox(this);
    cbPlantillas->setObjectName(QStringLiteral("cbPlantillas"));
    // It shows the template in force, and chooses among the templates there
    // are (keys find them as they are typed): a name typed that is no
    // template would show as current while nothing changed. A template is
    // made with "Crear Plantilla".
    cbPlantillas->setEditable(false);
    cbPlantillas->setMinimumWidth(220);
    LPlantillaActual->setBuddy(cbPlantillas);
    BCrearPlantilla = Nombra(new QPushButton(this), t::BCrearPlantilla);
    BSalir = Nombra(new QPushButton(this), t::BSalir);
    cabecera->addWidget(LPlantillaActual);
    cabecera->addWidget(cbPlantillas);
    cabecera->addWidget(BCrearPlantilla);
    cabecera->addStretch();
    cabecera->addWidget(BSalir);

    // Two pages: the names first, which FormCreate and every template switch make active, then the
    // levels and courses.
    PageControl = new ControlPaginas(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabNomAsg = PageControl->AnadePagina(QStringLiteral("TabNomAsg"), Mensaje(t::TabNomAsg));
    TabCursos = PageControl->AnadePagina(QStringLiteral("TabCursos"), Mensaje(t::TabCursos));
    // The courses are told in the page of the whole window.
    PonContextoAyuda(TabNomAsg, 1032);
    todo->addWidget(PageControl, 1);

    // The grids' popup menu.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MInsertar = Nombra(new QAction(PopupMenu1), t::MInsertar);
    MInsertar->setShortcut(QKeySequence(Qt::Key_Insert));
    MSuprimirLinea = Nombra(new QAction(PopupMenu1), t::MSuprimirLinea);
    MSuprimirLinea->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    for (QAction *a : {MInsertar, MSuprimirLinea}) {
        // The keys act only while focus is inside a widget the actions were added to, so Insert or
        // Ctrl+L typed in the level or course edits does nothing.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        PopupMenu1->addAction(a);
    }
    // Gives both grids the same keys, popup menu, title-click sorting, title colouring and cell
    // tracking. Each lambda captures its own grid, so one handler serves both.
    auto preparaRejilla = [this](RejillaDatos *g) {
        g->PonOpcionesTeclas(RejillaDatos::kPermiteInsertar | RejillaDatos::kPermiteBorrar |
                             RejillaDatos::kEnterATab);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint &p) { PopupMenu1->exec(g->viewport()->mapToGlobal(p)); });
        g->addActions({MInsertar, MSuprimirLinea});
        g->OnTitleButtonClick = [this, g](const QString &campo) { DBGridPlTitleButtonClick(g, campo); };
        g->OnCalcTitleAttributes = [this, g](const QString &campo, QColor &color) {
            plat::Tabla *tabla = g->TablaDatos();
            // The table name is part of the key, so a column with the same name in the other grid,
            // such as N or ABREV, stays black.
            const bool orden =
                tabla && (NombreTabla(tabla) + campo).compare(ColumnaOrdenPl, Qt::CaseInsensitive) == 0;
            color = orden ? QColor(255, 0, 0) : QColor(Qt::black);
        };
        g->OnCellChanged = [this, g] { DBGridPlCellChanged(g); };
    };

    // The subject names.
    auto *paginaNombres = new QVBoxLayout(TabNomAsg);
    SplitNomAsgPl = new QSplitter(Qt::Horizontal, TabNomAsg);
    SplitNomAsgPl->setObjectName(QStringLiteral("SplitNomAsgPl"));
    // Neither the grid nor its side pane can be dragged shut.
    SplitNomAsgPl->setChildrenCollapsible(false);
    paginaNombres->addWidget(SplitNomAsgPl);
    DBGridNomAsgPl = new RejillaDatos(SplitNomAsgPl);
    DBGridNomAsgPl->setObjectName(QStringLiteral("DBGridNomAsgPl"));
    preparaRejilla(DBGridNomAsgPl);
    // The POND column's editor, taking weights 1 to 5. It stays hidden here because it is handed
    // to the grid below.
    wwDBSpinEditPond = new QSpinBox(this);
    wwDBSpinEditPond->setObjectName(QStringLiteral("wwDBSpinEditPond"));
    wwDBSpinEditPond->setRange(1, 5);
    wwDBSpinEditPond->setValue(1);
    wwDBSpinEditPond->hide();
    // The right pane: the colour button above two samples, one patterned and one solid, of the
    // current subject's colours.
    auto *muestra = new QWidget(SplitNomAsgPl);
    auto *lado = new QVBoxLayout(muestra);
    BColorAsig = Nombra(new QPushButton(muestra), t::BColorAsig);
    lado->addWidget(BColorAsig, 0, Qt::AlignLeft);
    auto *formas = new QHBoxLayout;
    lado->addLayout(formas);
    // Builds a 120x70 coloured box with a bold, centred caption. The caption label is stored
    // through the reference so later code can recolour its text.
    auto forma = [muestra](const char *nombre, const TextoDef &texto, QLabel *&etiqueta) {
        auto *f = new FormaColor(muestra);
        f->setObjectName(QLatin1String(nombre));
        f->setFixedSize(120, 70);
        etiqueta = Nombra(new QLabel(f), texto);
        QFont letra = etiqueta->font();
        letra.setBold(true);
        etiqueta->setFont(letra);
        auto *centro = new QVBoxLayout(f);
        centro->addWidget(etiqueta, 0, Qt::AlignCenter);
        return f;
    };
    ShapeMuestra = forma("ShapeMuestra", t::LabelMuestra, LabelMuestra);
    ShapeMuestraSolido = forma("ShapeMuestraSolido", t::LabelMuestraSolido, LabelMuestraSolido);
    // The patterned sample starts white until a subject row gives its colours.
    ShapeMuestra->PonBrocha(0xFFFFFF, 7);
    formas->addWidget(ShapeMuestra);
    formas->addWidget(ShapeMuestraSolido);
    formas->addStretch();
    lado->addStretch();
    SplitNomAsgPl->addWidget(DBGridNomAsgPl);
    SplitNomAsgPl->addWidget(muestra);

    // The levels and courses, with the subjects of the current one.
    auto *paginaCursos = new QVBoxLayout(TabCursos);
    auto *curso = new QHBoxLayout;
    paginaCursos->addLayout(curso);
    // Walks the level/course rows (TablaNivCurPl, bound below); its search button opens
    // wwSearchDialogNivCur.
    wwDBNavigator2 = new Navegador(TabCursos, QStringLiteral("wwDBNavigator2"),
                                   {{kNavPrimero},
                                    {kNavRetroceder10},
                                    {kNavAnterior},
                                    {kNavSiguiente},
                                    {kNavAvanzar10},
                                    {kNavUltimo},
                                    {kNavInsertar},
                                    {kNavBorrar},
                                    {kNavMarcar},
                                    {kNavIrAMarca},
                                    {kNavBuscar}});
    // Created without a parent, so the destructor deletes it itself.
    wwSearchDialogNivCur = new DialogoBusqueda;
    wwDBNavigator2->PonDialogoBusqueda(wwSearchDialogNivCur);
    curso->addWidget(wwDBNavigator2);
    curso->addSpacing(16);
    LNivel = Nombra(new QLabel(TabCursos), t::LNivel);
    EditNivel = new EditorCampo(TabCursos);
    EditNivel->setObjectName(QStringLiteral("EditNivel"));
    EditNivel->setMaximumWidth(90);
    LCurso = Nombra(new QLabel(TabCursos), t::LCurso);
    EditCurso = new EditorCampo(TabCursos);
    EditCurso->setObjectName(QStringLiteral("EditCurso"));
    EditCurso->setMaximumWidth(70);
    LNivel->setBuddy(EditNivel);
    LCurso->setBuddy(EditCurso);
    for (QWidget *w : std::initializer_list<QWidget *>{LNivel, EditNivel, LCurso, EditCurso})
        curso->addWidget(w);
    curso->addStretch();
    SplitCursosPl = new QSplitter(Qt::Horizontal, TabCursos);
    SplitCursosPl->setObjectName(QStringLiteral("SplitCursosPl"));
    SplitCursosPl->setChildrenCollapsible(false);
    paginaCursos->addWidget(SplitCursosPl, 1);
    DBGridAsigCurPl = new RejillaDatos(SplitCursosPl);
    DBGridAsigCurPl->setObjectName(QStringLiteral("DBGridAsigCurPl"));
    preparaRejilla(DBGridAsigCurPl);
    SplitCursosPl->addWidget(DBGridAsigCurPl);
    // An empty pane at the right of the course grid, so the splitter has a second side to size.
    SplitCursosPl->addWidget(new QWidget(SplitCursosPl));
    // The editor of the course grid's ABREV column: an abbreviation of at most 4 characters,
    // chosen by ABREV from the names list table.
    wwDBLookupComboDlgNomAsg = new ComboBusqueda(this);
    wwDBLookupComboDlgNomAsg->setObjectName(QStringLiteral("wwDBLookupComboDlgNomAsg"));
    wwDBLookupComboDlgNomAsg->PonTablaLista(&dm.TablaNomAsgPlList);
    wwDBLookupComboDlgNomAsg->PonCampoBusqueda(QStringLiteral("ABREV"));
    wwDBLookupComboDlgNomAsg->PonLongitudMaxima(4);
    wwDBLookupComboDlgNomAsg->hide();
    // A double quote typed stands for the half sign.
    DBGridAsigCurPl->OnKeyPress = [](QChar &c) {
        if (c == QLatin1Char('"')) c = QChar(0xBD);
    };
    DBGridAsigCurPl->OnEnter = [this] { DBGridAsigCurPlEnter(); };

    // Exit ends the dialog with OK. Posting what was typed and closing the tables happen in
    // FormDestroy, from the destructor.
    connect(BSalir, &QPushButton::clicked, this, [this] { done(plat::RespOk); });
    connect(BCrearPlantilla, &QPushButton::clicked, this, [this] { BCrearPlantillaClick(); });
    // Runs on every change of choice, also by keys. The blockers in this file keep the code's own
    // changes from calling it.
    connect(cbPlantillas, &QComboBox::currentTextChanged, this, [this] { cbPlantillasChange(); });
    connect(MInsertar, &QAction::triggered, this, [this] { MInsertarClick(); });
    connect(MSuprimirLinea, &QAction::triggered, this, [this] { MSuprimirLineaClick(); });
    connect(BColorAsig, &QPushButton::clicked, this, [this] { BColorAsigClick(); });
    TabNomAsg->OnEnter = [this](Pagina &) { TabNomAsgEnter(); };
    TabCursos->OnEnter = [this](Pagina &) { TabCursosEnter(); };
    TabNomAsg->OnShow = [this](Pagina &) { Traduce(); };
    // Showing the course page also runs its enter step after translating, so the name map, filter
    // and numbering are fresh however the page comes up.
    TabCursos->OnShow = [this](Pagina &) {
        Traduce();
        TabCursosEnter();
    };

    // Any notice from the names table other than a state change redraws the colour samples from
    // the current row.
    enlaceNomAsg_ = std::make_unique<plat::EnlaceFuncion>();
    enlaceNomAsg_->funcion = [this](plat::EnlaceDatos::Aviso a, std::int64_t, const plat::Campo *) {
        if (a != plat::EnlaceDatos::Aviso::Estado) DataSourceNomAsgPlDataChange();
    };
    // Every notice from the level/course table may mean another row is current, so the subjects
    // are refiltered.
    enlaceNivCur_ = std::make_unique<plat::EnlaceFuncion>();
    enlaceNivCur_->funcion = [this](plat::EnlaceDatos::Aviso, std::int64_t, const plat::Campo *) {
        DatSourceNivCurPlDataChange();
    };

    // The template chosen, and its tables.
    {
        // Blocked so that filling the combo does not run cbPlantillasChange before the grids and
        // links exist; the template is opened directly below.
        const QSignalBlocker quieto(cbPlantillas);
        const QStringList lista = ListaPlantillas();
        cbPlantillas->addItems(lista);
        const QString elegida = PlantillaInicial(lista);
        // An empty list gives index -1: no selection and an empty template name.
        cbPlantillas->setCurrentIndex(lista.indexOf(elegida));
        cbPlantillas->setEditText(elegida);
        Apunta(elegida);
        // Kept as the template to fall back to when a later switch is refused.
        actual_ = elegida;
    }
    DBGridNomAsgPl->PonTabla(&dm.TablaNomAsgPl);
    DBGridNomAsgPl->FijaColumnas({{QStringLiteral("N"), Mensaje(txt::Otros::SNum), 4},
                                  {QStringLiteral("ABREV"), Mensaje(txt::Otros::SAbrev), 6},
                                  {QStringLiteral("ABREV8"), Mensaje(txt::Otros::SAbrevLarga), 10},
                                  {QStringLiteral("NOMBRE"), Mensaje(txt::Otros::SNombre), 24},
                                  {QStringLiteral("POND"), Mensaje(txt::Otros::SPond), 5}});
    DBGridNomAsgPl->PonColumnasFijas(1);
    DBGridNomAsgPl->PonEditor(QStringLiteral("POND"), wwDBSpinEditPond);
    // The course grid's NOMBRE is computed: the row's trimmed ABREV is looked up in NombresPl. It
    // is empty when the table is closed, has no ABREV field, or the abbreviation has no name.
    ColumnaTabla nombre(QStringLiteral("NOMBRE"), Mensaje(txt::Otros::SNombre), 28, true);
    nombre.calculo = [](std::int64_t registro) {
        plat::Tabla &t = DataMod->TablaAsigCurPl;
        const plat::Campo *abrev = t.Active() ? t.FindField(QStringLiteral("ABREV")) : nullptr;
        return abrev ? NombresPl.value(t.Valor(registro, abrev->Index()).toString().trimmed()) : QString();
    };
    DBGridAsigCurPl->PonTabla(&dm.TablaAsigCurPl);
    DBGridAsigCurPl->FijaColumnas({{QStringLiteral("N"), Mensaje(txt::Otros::SNum), 4},
                                   {QStringLiteral("ABREV"), Mensaje(txt::Otros::SAsig), 6},
                                   nombre,
                                   {QStringLiteral("BLOQUE"), Mensaje(t::ColBloque), 4},
                                   {QStringLiteral("NHORAS"), Mensaje(txt::Otros::SNHor), 4},
                                   {QStringLiteral("SESIONES"), Mensaje(txt::Otros::SSesiones), 10}});
    DBGridAsigCurPl->PonColumnasFijas(1);
    DBGridAsigCurPl->PonLineasTitulo(2);
    DBGridAsigCurPl->PonEditor(QStringLiteral("ABREV"), wwDBLookupComboDlgNomAsg);
    // BLOQUE is chosen from a list holding only C and O.
    DBGridAsigCurPl->PonEditorLista(QStringLiteral("BLOQUE"), {QStringLiteral("C"), QStringLiteral("O")});
    DBGridAsigCurPl->PonEditorMascara(QStringLiteral("NHORAS"), QStringLiteral("*3[#,½]"));
    DBGridAsigCurPl->PonEditorMascara(QStringLiteral("SESIONES"), QStringLiteral("*14[#,½,.]"));
    wwDBNavigator2->PonTabla(&dm.TablaNivCurPl);
    EditNivel->EnlazaCampo(&dm.TablaNivCurPl, QStringLiteral("NIVEL"));
    EditCurso->EnlazaCampo(&dm.TablaNivCurPl, QStringLiteral("CURSO"));
    wwSearchDialogNivCur->PonTabla(&dm.TablaNivCurPl);
    // The search walks the list copy of the level/course table by NIVCUR and shows the level and
    // course beside it.
    wwSearchDialogNivCur->PonTablaSombra(&dm.TablaNivCurPlList);
    wwSearchDialogNivCur->PonCampo(QStringLiteral("NIVCUR"));
    wwSearchDialogNivCur->PonColumnas({{QStringLiteral("NIVCUR"), Mensaje(txt::Otros::SNivelCurso), 10},
                                       {QStringLiteral("NIVEL"), Mensaje(txt::Otros::SNivel), 6},
                                       {QStringLiteral("CURSO"), Mensaje(txt::Otros::SCurso), 6}});
    // Connected only after the tables are open and the grids bound; FormDestroy disconnects them
    // before unbinding anything.
    dm.TablaNomAsgPl.Conecta(enlaceNomAsg_.get());
    dm.TablaNivCurPl.Conecta(enlaceNivCur_.get());
    // The group dialog copies these texts into the data set: letters it
    // could not hold are refused where they are typed.
    for (plat::Tabla *t : {&dm.TablaNomAsgPl, &dm.TablaNivCurPl, &dm.TablaAsigCurPl})
        letras_.push_back(dialogo::RechazaLetras(*t, this, dialogo::Archivo::Tablas));

    resize(1024, 536);
    MarcoPlanti = this;
    // Run after resize, because it divides the splitters by width(): at the width of 1024 set
    // here, the panes share those pixels.
    FormCreate();
}

TMarcoPlanti::~TMarcoPlanti()
{
    // Runs first, while the grids, links and tables it reads and releases still exist.
    FormDestroy();
    if (MarcoPlanti == this) MarcoPlanti = nullptr;
    // The search dialog has no parent, so it is deleted here.
    delete wwSearchDialogNivCur;
}

void TMarcoPlanti::FormCreate()
{
    PageControl->PonPaginaActiva(TabNomAsg);
    // The names are typed at once.
    DBGridNomAsgPl->setFocus();
    // A stored position below 200 is taken as unset and replaced by 450 for the names or 540 for
    // the courses.
    const int nombres = PosSplitNomAsgPl < 200 ? 450 : PosSplitNomAsgPl;
    const int cursos = PosSplitCursosPl < 200 ? 540 : PosSplitCursosPl;
    // The other side gets the rest of the width, but at least 200 (or 100 for the courses). For
    // example, a width of 1024 and a names position of 450 give the sample pane 574.
    SplitNomAsgPl->setSizes({nombres, std::max(width() - nombres, 200)});
    SplitCursosPl->setSizes({cursos, std::max(width() - cursos, 100)});
}

void TMarcoPlanti::FormDestroy()
{
    // Without a data module there are no tables to unbind, post or close.
    if (!DataMod) return;
    TDataMod &dm = *DataMod;
    // Saved only when positive, so a splitter that was never laid out does not overwrite the
    // stored position.
    if (SplitNomAsgPl->sizes().value(0) > 0) PosSplitNomAsgPl = SplitNomAsgPl->sizes().value(0);
    if (SplitCursosPl->sizes().value(0) > 0) PosSplitCursosPl = SplitCursosPl->sizes().value(0);
    // The links go first, so the posting, cancelling and closing below send no notices into this
    // window while it is being destroyed.
    dm.TablaNomAsgPl.Desconecta(enlaceNomAsg_.get());
    dm.TablaNivCurPl.Desconecta(enlaceNivCur_.get());
    for (RejillaDatos *g : {DBGridNomAsgPl, DBGridAsigCurPl})
        g->PonTabla(nullptr);
    wwDBNavigator2->PonTabla(nullptr);
    EditNivel->EnlazaCampo(nullptr, {});
    EditCurso->EnlazaCampo(nullptr, {});
    // Whatever was typed and passes the checks is kept; a row the checks
    // refused (the user was told) is not written, and closing the tables
    // must not offer it to them again. The course subjects are the whole
    // table again for the group dialog.
    for (plat::Tabla *t : {&dm.TablaNomAsgPl, &dm.TablaNivCurPl, &dm.TablaAsigCurPl})
        if (!dialogo::PostaPendiente(*t)) t->Cancel();
    for (const auto &restaura : letras_)
        restaura();
    letras_.clear();
    // Closing the template database closes the three tables with it; what passed the checks was
    // posted just above.
    dm.DatabasePlanti.Close();
    dm.TablaAsigCurPl.SetFiltered(false);
    dm.TablaAsigCurPl.SetFilter(QString());
    // The course subjects go back to NIVCUR order and the names to N order, whatever sort was
    // clicked while editing.
    dm.TablaAsigCurPl.SetIndexName(QStringLiteral("NIVCUR"));
    dm.TablaNomAsgPl.SetIndexName(QStringLiteral("N"));
}

// The table of the page or grid chosen last, through the shared TablaActualPl; it may be null.
plat::Tabla *TMarcoPlanti::TablaActual() const
{
    return TablaDe(TablaActualPl);
}

// Only the two grid tables have names; any other table gives an empty string, which no sort key
// matches.
QString TMarcoPlanti::NombreTabla(const plat::Tabla *t) const
{
    if (t == &DataMod->TablaNomAsgPl) return QStringLiteral("TablaNomAsgPl");
    if (t == &DataMod->TablaAsigCurPl) return QStringLiteral("TablaAsigCurPl");
    return {};
}

// Returns false, opening nothing, at the first of the three tables whose pending row the checks
// refuse.
bool TMarcoPlanti::Apunta(const QString &nombre)
{
    TDataMod &dm = *DataMod;
    // A row the checks refuse keeps the user on this template to correct it.
    for (plat::Tabla *t : {&dm.TablaNomAsgPl, &dm.TablaNivCurPl, &dm.TablaAsigCurPl})
        if (!dialogo::PostaPendiente(*t)) return false;
    AbreTablas(nombre);
    return true;
}

void TMarcoPlanti::AbreTablas(const QString &nombre)
{
    TDataMod &dm = *DataMod;
    // Raised while the tables open, so the notices they send do not refilter or renumber halfway
    // through.
    ++ocupado_;
    dm.TablaAsigCurPl.SetIndexName(QStringLiteral("N"));
    const QStringList fallos = AbrePlantilla(nombre);
    dm.TablaNomAsgPl.SetIndexName(QStringLiteral("N"));
    LeeNombresPl();
    --ocupado_;
    // Filtered once, after the counter drops, to the subjects of the level/course row the open
    // table stands on.
    Restringe();
    // Every table error is shown together in one box, one per line, after the tables that could
    // open are in use.
    if (!fallos.isEmpty())
        plat::Ui().Caja(fallos.join(QLatin1Char('\n')), TituloAtencion, plat::Icono::Error,
                        plat::Botones::Ok);
}

void TMarcoPlanti::cbPlantillasChange()
{
    const QString texto = cbPlantillas->currentText();
    // MatchFixedString compares ignoring case, so a typed text finds the listed spelling. A text
    // that names no template changes nothing.
    const int i = cbPlantillas->findText(texto, Qt::MatchFixedString);
    if (i < 0) return;
    const QString nombre = cbPlantillas->itemText(i);
    if (!Apunta(nombre)) {
        // The template whose row waits for correction stays chosen.
        const QSignalBlocker quieto(cbPlantillas);
        // The previous template's entry is put back with signals blocked, so restoring it does not
        // call this method again.
        const int actual = cbPlantillas->findText(actual_, Qt::MatchFixedString);
        cbPlantillas->setCurrentIndex(actual);
        cbPlantillas->setEditText(actual_);
        return;
    }
    actual_ = nombre;
    EligePlantilla(nombre);
    // After every switch the names page is shown, since the course tables now belong to another
    // template.
    PageControl->PonPaginaActiva(TabNomAsg);
}

namespace {

// A template is a folder of its own directly under Plantillas: a name that
// would reach another folder is refused as the box's form, and so is one
// that a template already has (folder names ignore letter case), which
// would make nothing new.
QString NombrePlantillaMal(const QString &texto)
{
    // A blank name gives no message here, and neither does an acceptable one; only a name that
    // reaches another folder, or one already there, is refused.
    const QString nombre = texto.trimmed();
    if (nombre.isEmpty()) return {};
    if (!plat::EsNombrePlano(nombre)) return Mensaje(txt::Otros::SPlantillaConCarpeta);
    if (plat::HayEntrada(plat::BuscaArchivo(plat::Une(CarpetaPlantillas(), nombre))))
        return MensajeF(txt::Otros::SPlantillaExiste, {nombre});
    return {};
}

// The name of a new template: the configuration file keeps it as the current
// template in at most 40 bytes, so OK refuses one it could not keep whole or
// that names no folder of its own, and the box stays with it to be mended.
class PideNombrePlantilla : public QInputDialog
{
public:
    // The box asks for a name with an empty label and an empty starting text.
    explicit PideNombrePlantilla(QWidget *padre) : QInputDialog(padre)
    {
        setObjectName(QStringLiteral("InputBox"));
        setWindowTitle(Mensaje(txt::Otros::SNombre));
        setLabelText(QString());
        setTextValue(QString());
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        // The line exists once the dialog is laid out to show.
        if (auto *linea = findChild<QLineEdit *>())
            dialogo::CajaGuardable(linea, {40, false, dialogo::Archivo::Configuracion, NombrePlantillaMal});
        QInputDialog::showEvent(e);
    }
    void done(int r) override
    {
        // Acceptance is refused while the line cannot be kept as it stands; cancelling always
        // closes the box.
        if (r == QDialog::Accepted)
            if (auto *linea = findChild<QLineEdit *>(); linea && !dialogo::GuardableAhora(linea)) return;
        QInputDialog::done(r);
    }
};

} // namespace

void TMarcoPlanti::BCrearPlantillaClick()
{
    PideNombrePlantilla pide(this);
    // Anything but acceptance leaves the templates and the choice as they were.
    if (EjecutaParaTeclear(&pide, pide.findChild<QLineEdit *>()) != QDialog::Accepted) return;
    const QString nombre = pide.textValue().trimmed();
    // On failure the intended folder is shown with the platform's separators.
    if (!CreaPlantilla(nombre)) {
        const QString carpeta = plat::Une(plat::DirPrograma(), QStringLiteral("plantillas/") + nombre);
        plat::Ui().Caja(MensajeF(txt::Otros::SPlantillaNoCreada, {nombre, QDir::toNativeSeparators(carpeta)}),
                        TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
        return;
    }
    // The list names each template once.
    if (cbPlantillas->findText(nombre, Qt::MatchFixedString) < 0) cbPlantillas->addItem(nombre);
    {
        const QSignalBlocker quieto(cbPlantillas);
        cbPlantillas->setCurrentIndex(cbPlantillas->findText(nombre, Qt::MatchFixedString));
    }
    // Called directly because the signal was blocked: it posts pending rows, opens the new
    // template, records it as current and stores the choice.
    cbPlantillasChange();
}

void TMarcoPlanti::Restringe()
{
    TDataMod &dm = *DataMod;
    plat::Tabla &cursos = dm.TablaNivCurPl, &asig = dm.TablaAsigCurPl;
    if (!cursos.Active() || !asig.Active()) return;
    // With no level/course row, and none being inserted, the key is empty and the subject grid
    // shows nothing. A row being inserted uses the NIVCUR it holds so far.
    const QString clave = cursos.IsEmpty() && cursos.State() != plat::EstadoTabla::Insercion
                              ? QString()
                              : cursos.FieldByName(QStringLiteral("NIVCUR")).AsString();
    const QString filtro = plat::Condicion::Igual(QStringLiteral("NIVCUR"), clave).Texto();
    // An unchanged filter means nothing is posted or reapplied, so editing within the same level
    // and course does not disturb the subject grid.
    if (asig.Filtered() && asig.Filter() == filtro) return;
    // A pending subject row is posted before the new filter would hide it; the result is not
    // checked here.
    dialogo::PostaPendiente(asig);
    asig.SetFilter(filtro);
    asig.SetFiltered(true);
}

void TMarcoPlanti::DatSourceNivCurPlDataChange()
{
    // Ignored while the window itself opens tables or renumbers, since those moves send notices of
    // their own.
    if (ocupado_) return;
    TDataMod &dm = *DataMod;
    if (!dm.TablaNivCurPl.Active() || !dm.TablaAsigCurPl.Active()) return;
    const QString antes = dm.TablaAsigCurPl.Filter();
    ++ocupado_;
    Restringe();
    // Renumbered when another level and course came, not at every key.
    if (dm.TablaAsigCurPl.Filter() != antes) RenumeraN();
    --ocupado_;
}

// Numbers the current table's rows 1, 2, 3 and so on in the order of the active index, then orders
// by N. For example, after sorting names by NOMBRE, the alphabetically first name gets 1, and the
// order stays as shown.
void TMarcoPlanti::RenumeraN()
{
    plat::Tabla *t = TablaActual();
    // Nothing is renumbered while the checks refuse a pending row.
    if (!t || !t->Active() || !dialogo::PostaPendiente(*t)) return;
    plat::CursorOcupado cursor;
    ++ocupado_;
    try {
        const plat::Marca actual = t->GetBookmark();
        // Bookmarks are collected first because editing N while N orders the rows would move them
        // during the walk.
        std::vector<plat::Marca> orden;
        for (t->First(); !t->Eof(); t->Next())
            orden.push_back(t->GetBookmark());
        // Controls are off while posting, so the grid is not redrawn at every row.
        t->DisableControls();
        int n = 0;
        for (const plat::Marca &m : orden) {
            t->GotoBookmark(m);
            t->Edit();
            t->FieldByName(QStringLiteral("N")).SetAsInteger(++n);
            t->Post();
        }
        t->SetIndexName(QStringLiteral("N"));
        // Returns to the row that was current, if it still exists.
        t->GotoBookmarkIfValid(actual);
        t->EnableControls();
    } catch (const plat::ErrorTabla &e) {
        // On an error the row being edited is cancelled and the controls come back; numbers
        // already posted stay.
        t->Cancel();
        if (t->ControlsDisabled()) t->EnableControls();
        Informa(e);
    } catch (const plat::Aborta &) {
        // An abort is silent: the edit is cancelled and the controls are restored.
        t->Cancel();
        if (t->ControlsDisabled()) t->EnableControls();
    }
    --ocupado_;
}

void TMarcoPlanti::TabNomAsgEnter()
{
    TablaActualPl = Actual::Nombres;
    // N follows whatever order the names were last sorted by when their page is entered.
    RenumeraN();
    DataSourceNomAsgPlDataChange();
}

void TMarcoPlanti::TabCursosEnter()
{
    TDataMod &dm = *DataMod;
    // The names are renumbered first, as on their own page, before the course table becomes
    // current.
    TablaActualPl = Actual::Nombres;
    RenumeraN();
    // Names added on the first tab can be chosen at once.
    dialogo::PostaPendiente(dm.TablaNomAsgPl);
    // Refreshed so that names just posted reach the lookup list and NombresPl.
    dm.TablaNomAsgPlList.Refresh();
    LeeNombresPl();
    TablaActualPl = Actual::Cursos;
    Restringe();
    RenumeraN();
    // Redrawn so the computed NOMBRE column shows the fresh names.
    DBGridAsigCurPl->viewport()->update();
}

void TMarcoPlanti::DBGridPlTitleButtonClick(RejillaDatos *grid, const QString &campo)
{
    plat::Tabla *t = grid->TablaDatos();
    // N is the numbering itself, so clicking its title does nothing.
    if (!t || !t->Active() || campo.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) return;
    ColumnaOrdenPl = NombreTabla(t) + campo;
    if (!dialogo::PostaPendiente(*t)) return;
    // A column without an index of its own keeps the order as it is.
    for (const plat::DefIndice &d : t->IndexDefs())
        if (d.nombre.compare(campo, Qt::CaseInsensitive) == 0) {
            t->SetIndexName(d.nombre);
            break;
        }
    // The clicked grid's table becomes current, and N is renumbered in the new order.
    TablaActualPl = t == &DataMod->TablaNomAsgPl ? Actual::Nombres : Actual::Cursos;
    RenumeraN();
    grid->horizontalHeader()->viewport()->update();
}

void TMarcoPlanti::DBGridPlCellChanged(RejillaDatos *grid)
{
    plat::Tabla *t = grid->TablaDatos();
    // The row being inserted has its number already.
    if (!t || !t->Active() || ocupado_ || t->State() == plat::EstadoTabla::Insercion) return;
    // NSiguiente follows the current row's N, and is 0 on an empty table.
    DataMod->NSiguiente = t->IsEmpty() ? 0 : t->FieldByName(QStringLiteral("N")).AsInteger();
}

void TMarcoPlanti::InsertaLinea()
{
    plat::Tabla *t = TablaActual();
    if (!t || !t->Active()) return;
    try {
        // The checks must accept a pending row before a new one is inserted.
        if (!dialogo::PostaPendiente(*t)) return;
        t->Insert();
    } catch (const plat::Aborta &) {
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
    }
}

void TMarcoPlanti::SuprimeLinea()
{
    plat::Tabla *t = TablaActual();
    // An empty table has nothing to delete.
    if (!t || !t->Active() || t->RecordCount() == 0) return;
    try {
        // A row still being inserted is not in the table yet, so it is dropped by cancelling.
        if (t->State() == plat::EstadoTabla::Insercion) {
            t->Cancel();
            return;
        }
        t->Delete();
    } catch (const plat::Aborta &) {
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
    }
}

void TMarcoPlanti::MInsertarClick()
{
    plat::Tabla *t = TablaActual();
    if (!t || !t->Active()) return;
    // Set from the current row here as well, since the menu can insert without a cell change
    // having set it.
    DataMod->NSiguiente = t->IsEmpty() ? 0 : t->FieldByName(QStringLiteral("N")).AsInteger();
    InsertaLinea();
}

void TMarcoPlanti::MSuprimirLineaClick()
{
    SuprimeLinea();
}

void TMarcoPlanti::DataSourceNomAsgPlDataChange()
{
    plat::Tabla &t = DataMod->TablaNomAsgPl;
    // Acts only while the names page is current and its table has rows.
    if (TablaActualPl != Actual::Nombres || !t.Active() || t.IsEmpty()) return;
    // A field that does not read as an integer after trimming leaves that colour as it was, so an
    // empty COLORFONDO keeps the previous fill.
    auto color = [&t](const char *campo, std::int32_t &v) {
        bool ok = false;
        const int n = t.FieldByName(QLatin1String(campo)).AsString().trimmed().toInt(&ok);
        if (ok) v = n;
        return ok;
    };
    std::int32_t fondo = 0, fuente = 0;
    if (color("COLORFONDO", fondo)) {
        ShapeMuestra->PonColor(fondo);
        ShapeMuestraSolido->PonColor(fondo);
    }
    ShapeMuestra->PonEstilo(t.FieldByName(QStringLiteral("ESTILOFOND")).AsInteger());
    // The solid sample always uses style 0, showing the plain background colour.
    ShapeMuestraSolido->PonEstilo(0);
    if (color("COLORFUENT", fuente)) {
        PonColorTexto(LabelMuestra, fuente);
        PonColorTexto(LabelMuestraSolido, fuente);
    }
}

void TMarcoPlanti::BColorAsigClick()
{
    plat::Tabla &t = DataMod->TablaNomAsgPl;
    const plat::Tabla *actual = TablaActual();
    // Needs a current, open, non-empty table; the colours chosen belong to the names table's
    // current row.
    if (!actual || !actual->Active() || actual->IsEmpty()) return;
    if (!dialogo::PostaPendiente(t)) return;
    ColoresFila c;
    try {
        // Cancelling the colour choice leaves the samples as they are; a table error is shown and
        // nothing changes.
        if (!EligeColorFila(this, t, txt::Otros::SColorAsigHor, c)) return;
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
        return;
    }
    ShapeMuestra->PonBrocha(c.Fondo, c.Estilo);
    ShapeMuestraSolido->PonBrocha(c.Fondo, 0);
    PonColorTexto(LabelMuestra, c.Fuente);
    PonColorTexto(LabelMuestraSolido, c.Fuente);
}

void TMarcoPlanti::DBGridAsigCurPlEnter()
{
    plat::Tabla &cursos = DataMod->TablaNivCurPl;
    // A subject belongs to a level and course: both are typed first.
    if (EditNivel->text().trimmed().isEmpty())
        EditNivel->setFocus();
    else if (EditCurso->text().trimmed().isEmpty())
        EditCurso->setFocus();
    // Both edits' texts go to their fields and the level/course row is posted before subjects are
    // typed under it.
    EditNivel->Escribe();
    EditCurso->Escribe();
    dialogo::PostaPendiente(cursos);
}

void TMarcoPlanti::Traduce()
{
    namespace t = txt::Planti;
    // Titles are set again in the current language each time a page is shown.
    wwSearchDialogNivCur->PonTitulo(Mensaje(txt::Otros::SCurso));
    wwDBLookupComboDlgNomAsg->PonTituloLista(Mensaje(txt::Otros::SListaNomAsig));
    wwDBLookupComboDlgNomAsg->PonColumnas({{QStringLiteral("ABREV"), Mensaje(txt::Otros::SAbrev), 6},
                                           {QStringLiteral("NOMBRE"), Mensaje(txt::Otros::SNombre), 40}});
    dialogo::PonTitulos(DBGridNomAsgPl, {{"N", &txt::Otros::SNum},
                                         {"ABREV", &txt::Otros::SAbrev},
                                         {"ABREV8", &txt::Otros::SAbrevLarga},
                                         {"NOMBRE", &txt::Otros::SNombre},
                                         {"POND", &txt::Otros::SPond}});
    dialogo::PonTitulos(DBGridAsigCurPl, {{"N", &txt::Otros::SNum},
                                          {"ABREV", &txt::Otros::SAsig},
                                          {"NOMBRE", &txt::Otros::SNombre},
                                          {"BLOQUE", &t::ColBloque},
                                          {"NHORAS", &txt::Otros::SNHor},
                                          {"SESIONES", &txt::Otros::SSesiones}});
}

void ConfiguraPlantillas(QWidget *owner)
{
    // Without a data module the editor is not shown.
    if (!DataMod) return;
    TMarcoPlanti d(owner);
    TraduceForm(&d);
    // Centred on the screen's available area, once translated, so its size is final.
    if (const QScreen *pantalla = d.screen())
        d.move(pantalla->availableGeometry().center() - d.rect().center());
    // The template's subject names, the first page, are typed into first.
    EjecutaParaTeclear(&d, d.DBGridNomAsgPl);
}
