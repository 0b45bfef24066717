/*
 * Runs the dialog that forms groups from a template: shift, level and course, and group letter
 * give the group's abbreviation, which loads either the existing group's entries from asig.dbf or
 * the template's subjects for that level and course into the scratch list TablaAsigTemp, with the
 * rest offered in an optional-subjects grid. The arrow buttons move subjects between the two
 * lists, and the create button writes the group into grup.DBF, its list into asig.dbf and any
 * names the data set lacks into Nomasg.dbf. Memory slots handed out are kept in file-level lists
 * until the tables are read back, and Escrito records that something was written.
 * EjecutaAnadirGrupo runs the dialog and, when Escrito is set, frees deleted groups in memory and
 * reads the tables back.
 */
#include "dialogs/anadirgrupo.h"

#include "core/modelo.h"
#include "core/modulo.h"
#include "core/preferencias.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "dataentry/datos_textos.h"
#include "dialogs/anadirgrupo_textos.h"
#include "dialogs/planti.h"
#include "dialogs/planti_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/edicion_textos.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "solution/soluc_estado_textos.h"
#include "ui/ayuda.h"
#include "ui/combobusqueda.h"
#include "ui/foco.h"
#include "ui/navegador.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <cstring>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>
#include <string>

// Points at the dialog from the end of its construction until its own destructor clears it; null
// otherwise.
TFormAnadirGrupo *FormAnadirGrupo = nullptr;

namespace {

// Rows of the optional-subjects grid: a level and course with more optional subjects than this
// shows only the first ones, and the rest are dropped.
constexpr int kFilasOptativas = 100;

// The slots the dialog gave out while it lived: written into the tables,
// not yet in memory.
std::vector<int> SlotsGrupoUsados, SlotsAsigUsados, SlotsNomAsgUsados;
// Whether the dialog wrote any table.
bool Escrito = false;

// First slot of `lista` (0 to capacidad-1) whose record is empty in memory and that this dialog
// has not already handed out; -1 when the array is null or none is left. Example: slots 0 and 2
// empty and `usados` holding 0 give 2.
template <class Rec> int SlotLibre(const Rec *lista, int capacidad, const std::vector<int> &usados)
{
    if (!lista) return -1;
    for (int s = 0; s < capacidad; ++s)
        if (lista[s].ID == IdVacio && std::find(usados.begin(), usados.end(), s) == usados.end()) return s;
    return -1;
}

// Short form for every field access in this file; the name is taken as Latin-1.
plat::Campo &F(plat::Tabla &t, const char *campo)
{
    return t.FieldByName(QLatin1String(campo));
}

// A field's value as text, used for comparisons and for copying between tables.
QString Texto(plat::Tabla &t, const char *campo)
{
    return F(t, campo).AsString();
}

using dialogo::Informa;

// A group's entries all go from asig.dbf.
void BorraEntradas(plat::Tabla &asig, const QString &abrev)
{
    // Both callers pass asig_, indexed by GRUP, so this range holds exactly the group's entries;
    // each pass deletes the first row until the range is empty, rather than stepping with Next
    // over rows being removed. Each Delete runs asig_'s BeforeDelete.
    asig.SetRange({abrev}, {abrev});
    while (!asig.IsEmpty()) {
        asig.First();
        asig.Delete();
    }
    // The range is lifted so later searches on asig_ see the whole table again.
    asig.CancelRange();
    // Set even when the group had no entries, so the caller will read the tables back.
    Escrito = true;
}

// The rows of the bulk writes carry exactly what the dialog gives them.
class Masiva
{
public:
    // Bulk loading is on for as long as the object lives; the destructor turns it off also when an
    // exception leaves BCrearGrupoClick's try block.
    Masiva() { DataMod->CargaMasiva = 1; }
    ~Masiva() { DataMod->CargaMasiva = 0; }
};

// The fields of an entry row that the dialog does not set itself: carried
// whole from the group's list into asig.dbf.
bool Propio(const QString &campo)
{
    // These three are the fields BCrearGrupoClick writes itself for each new entry row (number,
    // memory slot and group), so the copy from the list skips them; every other list field that
    // asig.dbf also has is carried over.
    return campo == QLatin1String("N") || campo == QLatin1String("ID") || campo == QLatin1String("GRUP");
}

} // namespace

// Four cursors of its own over the data files: grupos2_ feeds the created-groups grid in N order,
// grupos_ answers lookups by abbreviation, asig_ reaches a group's entries by GRUP and nombres_
// the subject names by abbreviation.
TFormAnadirGrupo::TFormAnadirGrupo(QWidget *owner)
    : FormaModal(owner),
      grupos2_(std::make_unique<plat::Tabla>(QStringLiteral("Zelvar"), QStringLiteral("grup.DBF"))),
      grupos_(std::make_unique<plat::Tabla>(QStringLiteral("Zelvar"), QStringLiteral("grup.DBF"))),
      asig_(std::make_unique<plat::Tabla>(QStringLiteral("Zelvar"), QStringLiteral("asig.dbf"))),
      nombres_(std::make_unique<plat::Tabla>(QStringLiteral("Zelvar"), QStringLiteral("Nomasg.dbf")))
{
    namespace t = txt::AnadirGrupo;
    setObjectName(QStringLiteral("FormAnadirGrupo"));
    PonContextoAyuda(this, 4003);
    setWindowTitle(Mensaje(t::FormAnadirGrupo));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    TDataMod &dm = *DataMod;
    // The slot lists and the written flag are file-level and outlive a dialog, so each opening
    // starts them afresh; EjecutaAnadirGrupo reads Escrito after the dialog is gone.
    SlotsGrupoUsados.clear();
    SlotsAsigUsados.clear();
    SlotsNomAsgUsados.clear();
    Escrito = false;
    // The current group and its level and course stay empty until the boxes or the groups grid set
    // them.
    AbrevGrupoActual.clear();
    NivCurActual.clear();

    auto *todo = new QVBoxLayout(this);
    auto *cabecera = new QHBoxLayout;
    todo->addLayout(cabecera);
    LExplica = Nombra(new QLabel(this), t::LExplica);
    LExplica->setWordWrap(true);
    BCrearGrupo = Nombra(new QPushButton(this), t::BCrearGrupo);
    BSalir = Nombra(new QPushButton(this), t::BSalir);
    cabecera->addWidget(LExplica, 1);
    cabecera->addWidget(BCrearGrupo, 0, Qt::AlignTop);
    cabecera->addWidget(BSalir, 0, Qt::AlignTop);

    // The choice of template, level and course, shift, group and abbreviation.
    auto *eleccion = new QHBoxLayout;
    todo->addLayout(eleccion);
    LPlantillaActual = Nombra(new QLabel(this), t::LPlantillaActual);
    cbPlantillas = new QComboBox(this);
    cbPlantillas->setObjectName(QStringLiteral("cbPlantillas"));
    cbPlantillas->setMinimumWidth(120);
    LNivelCurso = Nombra(new QLabel(this), t::LNivelCurso);
    wwDBLookupComboNivCur = new ComboBusqueda(this);
    wwDBLookupComboNivCur->setObjectName(QStringLiteral("wwDBLookupComboNivCur"));
    wwDBLookupComboNivCur->PonTablaLista(&dm.TablaNivCurPl);
    wwDBLookupComboNivCur->PonCampoBusqueda(QStringLiteral("NIVCUR"));
    wwDBLookupComboNivCur->PonLongitudMaxima(8);
    wwDBLookupComboNivCur->setMinimumWidth(110);
    lnivelcur = new QLabel(QStringLiteral("----"), this);
    lnivelcur->setObjectName(QStringLiteral("lnivelcur"));
    lnivelcur->setMinimumWidth(80);
    LTurno = Nombra(new QLabel(this), t::LTurno);
    LGrupo = Nombra(new QLabel(this), t::LGrupo);
    LAbrev = Nombra(new QLabel(this), t::LAbrev);
    // Boxes whose text goes into the group's row: the length passed is 1 for the shift and group
    // letter and 10 for the abbreviation, and the pixel width caps how wide they grow.
    auto linea = [this](const char *nombre, int largo, int ancho) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        dialogo::CajaGuardable(e, {largo});
        e->setMaximumWidth(ancho);
        return e;
    };
    EdTurno = linea("EdTurno", 1, 40);
    EdGrupo = linea("EdGrupo", 1, 40);
    EdAbrev = linea("EdAbrev", 10, 110);
    LPlantillaActual->setBuddy(cbPlantillas);
    LTurno->setBuddy(EdTurno);
    LGrupo->setBuddy(EdGrupo);
    LAbrev->setBuddy(EdAbrev);
    for (QWidget *w :
         std::initializer_list<QWidget *>{LPlantillaActual, cbPlantillas, LNivelCurso, wwDBLookupComboNivCur,
                                          lnivelcur, LTurno, EdTurno, LGrupo, EdGrupo, LAbrev, EdAbrev})
        eleccion->addWidget(w);
    eleccion->addStretch();

    // The three lists.
    auto *listas = new QGridLayout;
    todo->addLayout(listas, 1);
    Label1 = Nombra(new QLabel(this), t::Label1);
    Label2 = Nombra(new QLabel(this), t::Label2);
    Label3 = Nombra(new QLabel(this), t::Label3);
    // A fixed grid of kFilasOptativas rows of abbreviation and name, read-only: rows change only
    // through the arrow buttons and double clicks.
    SGOptativas = new QTableWidget(kFilasOptativas, 2, this);
    SGOptativas->setObjectName(QStringLiteral("SGOptativas"));
    SGOptativas->horizontalHeader()->hide();
    SGOptativas->verticalHeader()->hide();
    SGOptativas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGOptativas->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGOptativas->setSelectionMode(QAbstractItemView::SingleSelection);
    SGOptativas->setColumnWidth(0, 40);
    SGOptativas->setColumnWidth(1, 180);
    SGOptativas->verticalHeader()->setDefaultSectionSize(SGOptativas->fontMetrics().height() + 6);
    // Exactly the two fixed columns (40 and 180 pixels) plus a vertical scroll bar and a small
    // margin, so no horizontal scroll bar is needed.
    SGOptativas->setFixedWidth(40 + 180 + SGOptativas->verticalScrollBar()->sizeHint().width() + 4);
    auto boton = [this](const char *nombre, const char *texto) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(nombre));
        b->setText(QString::fromUtf8(texto));
        b->setFixedWidth(34);
        return b;
    };
    SBDer = boton("SBDer", "›");
    SBDerTodo = boton("SBDerTodo", "»");
    SBIzq = boton("SBIzq", "‹");
    SIzqTodo = boton("SIzqTodo", "«");
    auto *flechas = new QVBoxLayout;
    flechas->addStretch();
    for (QToolButton *b : {SBDer, SBDerTodo, SBIzq, SIzqTodo})
        flechas->addWidget(b);
    flechas->addStretch();

    // The list's navigator can insert and delete; the groups' navigator can only delete, and a
    // deletion there goes through TablaGrup2BeforeDelete.
    wwDBNavigator1 = new Navegador(
        this, QStringLiteral("wwDBNavigator1"),
        {{kNavPrimero}, {kNavAnterior}, {kNavSiguiente}, {kNavUltimo}, {kNavInsertar}, {kNavBorrar}});
    DBGridAsigGrup = new RejillaDatos(this);
    DBGridAsigGrup->setObjectName(QStringLiteral("DBGridAsigGrup"));
    DBGridAsigGrup->PonOpcionesTeclas(RejillaDatos::kPermiteInsertar | RejillaDatos::kPermiteBorrar |
                                      RejillaDatos::kEnterATab);
    wwDBNavigator2 =
        new Navegador(this, QStringLiteral("wwDBNavigator2"),
                      {{kNavPrimero}, {kNavAnterior}, {kNavSiguiente}, {kNavUltimo}, {kNavBorrar}});
    wwDBGridGrupos = new RejillaDatos(this);
    wwDBGridGrupos->setObjectName(QStringLiteral("wwDBGridGrupos"));
    // Created groups are only chosen here, whole rows at a time; choosing one loads it through
    // OnRowChanged.
    wwDBGridGrupos->PonSoloLectura(true);
    wwDBGridGrupos->PonFilaEntera(true);

    listas->addWidget(Label1, 0, 0);
    listas->addWidget(SGOptativas, 1, 0, 2, 1);
    listas->addLayout(flechas, 1, 1, 2, 1);
    listas->addWidget(Label2, 0, 2);
    listas->addWidget(wwDBNavigator1, 1, 2, Qt::AlignLeft);
    listas->addWidget(DBGridAsigGrup, 2, 2);
    listas->addWidget(Label3, 0, 3);
    listas->addWidget(wwDBNavigator2, 1, 3, Qt::AlignLeft);
    listas->addWidget(wwDBGridGrupos, 2, 3);
    listas->setColumnStretch(2, 3);
    listas->setColumnStretch(3, 2);
    listas->setRowStretch(2, 1);

    // The lookups of a new row of the group's list.
    wwDBLookupComboDlgNomAsg = new ComboBusqueda(this);
    wwDBLookupComboDlgNomAsg->setObjectName(QStringLiteral("wwDBLookupComboDlgNomAsg"));
    wwDBLookupComboDlgNomAsg->PonTablaLista(&dm.TablaNomAsgList);
    wwDBLookupComboDlgNomAsg->PonCampoBusqueda(QStringLiteral("ABREV"));
    wwDBLookupComboDlgNomAsg->PonLongitudMaxima(10);
    wwDBLookupComboDlgNomAsg->hide();
    wwDBLookupComboDlgProfes = new ComboBusqueda(this);
    wwDBLookupComboDlgProfes->setObjectName(QStringLiteral("wwDBLookupComboDlgProfes"));
    wwDBLookupComboDlgProfes->PonTablaLista(&dm.TablaProfList);
    wwDBLookupComboDlgProfes->PonCampoBusqueda(QStringLiteral("ABREV"));
    wwDBLookupComboDlgProfes->PonLongitudMaxima(10);
    wwDBLookupComboDlgProfes->hide();
    // A double quote typed stands for the half sign.
    DBGridAsigGrup->OnKeyPress = [](QChar &c) {
        if (c == QLatin1Char('"')) c = QChar(0xBD);
    };

    // Leaving gives the OK result; what the caller does afterwards depends on Escrito, not on this
    // result.
    connect(BSalir, &QPushButton::clicked, this, [this] { done(plat::RespOk); });
    connect(BCrearGrupo, &QPushButton::clicked, this, [this] { BCrearGrupoClick(); });
    connect(SBDer, &QToolButton::clicked, this, [this] { SBDerClick(); });
    // A double click on an optional subject gives it to the group, as › does.
    connect(SGOptativas, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) {
        SGOptativas->setCurrentCell(fila, 0);
        SBDerClick();
    });
    connect(SBDerTodo, &QToolButton::clicked, this, [this] { SBDerTodoClick(); });
    connect(SBIzq, &QToolButton::clicked, this, [this] { SBIzqClick(); });
    connect(SIzqTodo, &QToolButton::clicked, this, [this] { SIzqTodoClick(); });
    // Typing the group letter recomputes the abbreviation, and any change of the abbreviation
    // reloads the list.
    connect(EdGrupo, &QLineEdit::textChanged, this, [this] { EdGrupoChange(); });
    connect(EdAbrev, &QLineEdit::textChanged, this, [this] { EdAbrevChange(); });
    wwDBLookupComboNivCur->OnChange = [this] { wwDBLookupComboNivCurChange(); };

    // The template, as the template editor chooses it, and its tables;
    // opening does not make it the template in force.
    QStringList fallos;
    {
        // Errors of reading the template are kept in `fallos`, to be shown in one box with those
        // of the tables below; PrimerCurso puts the template's first level and course into the
        // lookup.
        const QStringList lista = ListaPlantillas();
        cbPlantillas->addItems(lista);
        const QString elegida = PlantillaInicial(lista);
        cbPlantillas->setCurrentIndex(lista.indexOf(elegida));
        fallos = AbrePlantilla(elegida);
        PrimerCurso();
    }
    // Opens a table left closed; each distinct error text is kept once, so an error shared by
    // several tables is listed a single time.
    auto abre = [&fallos](plat::Tabla &t) {
        try {
            if (!t.Active()) t.Open();
        } catch (const plat::ErrorTabla &e) {
            if (!fallos.contains(e.Texto())) fallos << e.Texto();
        }
    };
    for (plat::Tabla *t : {&dm.TablaAsigTemp, &dm.TablaNomAsgList, &dm.TablaProfList})
        abre(*t);
    // Indexes are set before opening, so every cursor starts in its own key order.
    grupos2_->SetIndexName(QStringLiteral("N"));
    grupos_->SetIndexName(QStringLiteral("ABREV"));
    asig_->SetIndexName(QStringLiteral("GRUP"));
    nombres_->SetIndexName(QStringLiteral("ABREV"));
    for (plat::Tabla *t : {grupos2_.get(), grupos_.get(), asig_.get(), nombres_.get()})
        abre(*t);
    // The data module empties in memory every entry whose row is deleted.
    asig_->BeforeDelete = [](plat::Tabla &t) { DataMod->TablaAsigBeforeDelete(t); };
    // A group deleted from the groups grid takes its entries and its reserved slot with it.
    grupos2_->BeforeDelete = [this](plat::Tabla &t) { TablaGrup2BeforeDelete(t); };
    if (!fallos.isEmpty())
        plat::Ui().Caja(fallos.join(QLatin1Char('\n')), TituloAtencion, plat::Icono::Error,
                        plat::Botones::Ok);

    // The list grid edits TablaAsigTemp, the scratch table of the group being formed; nothing
    // reaches asig.dbf until BCrearGrupoClick.
    DBGridAsigGrup->PonTabla(&dm.TablaAsigTemp);
    DBGridAsigGrup->FijaColumnas({{QStringLiteral("ASIG"), Mensaje(txt::Otros::SAsig), 8},
                                  {QStringLiteral("PROF"), Mensaje(txt::Otros::SProf), 8},
                                  {QStringLiteral("NHORAS"), Mensaje(txt::Otros::SNHor), 5},
                                  {QStringLiteral("SESI"), Mensaje(txt::Otros::SSesiones), 10}});
    DBGridAsigGrup->PonLineasTitulo(2);
    DBGridAsigGrup->PonEditor(QStringLiteral("ASIG"), wwDBLookupComboDlgNomAsg);
    DBGridAsigGrup->PonEditor(QStringLiteral("PROF"), wwDBLookupComboDlgProfes);
    DBGridAsigGrup->PonEditorMascara(QStringLiteral("NHORAS"), QStringLiteral("*3[#,½]"));
    DBGridAsigGrup->PonEditorMascara(QStringLiteral("SESI"), QStringLiteral("*14[#,½,.]"));
    wwDBNavigator1->PonTabla(&dm.TablaAsigTemp);
    wwDBGridGrupos->PonTabla(grupos2_.get());
    wwDBGridGrupos->FijaColumnas({{QStringLiteral("ABREV"), Mensaje(txt::Otros::SAbrev), 6},
                                  {QStringLiteral("TURNO"), Mensaje(t::ColTurno), 2},
                                  {QStringLiteral("NIVEL"), Mensaje(txt::Otros::SNivel), 4},
                                  {QStringLiteral("CURSO"), Mensaje(txt::Otros::SCurso), 4},
                                  {QStringLiteral("GRUPO"), Mensaje(txt::Otros::SGrupo), 4}});
    // The created groups are read whole: each column at least as wide as its
    // title, and the grid as wide as its columns.
    {
        const QHeaderView *h = wwDBGridGrupos->horizontalHeader();
        const int margen = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const int cifra = wwDBGridGrupos->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        for (int c = 0; c < wwDBGridGrupos->model()->columnCount(); ++c) {
            const QString titulo = wwDBGridGrupos->model()->headerData(c, Qt::Horizontal).toString();
            int largo = 0;
            for (const QString &linea : titulo.split(QLatin1Char('\n')))
                largo = std::max(largo, h->fontMetrics().horizontalAdvance(linea));
            // Widths are kept in characters, with 8 pixels of border.
            const int caracteres = (largo + 2 * margen - 8 + cifra - 1) / cifra;
            // A column is only widened to fit its title, never narrowed.
            if (wwDBGridGrupos->columnWidth(c) < largo + 2 * margen)
                wwDBGridGrupos->PonAnchoColumna(wwDBGridGrupos->CampoDeColumna(c), caracteres);
        }
        // The minimum width adds the row header, both frame edges and the scroll bar to the sum of
        // the columns, so the grid need not scroll sideways.
        int ancho = wwDBGridGrupos->verticalHeader()->sizeHint().width() + 2 * wwDBGridGrupos->frameWidth() +
                    wwDBGridGrupos->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < wwDBGridGrupos->model()->columnCount(); ++c)
            ancho += wwDBGridGrupos->columnWidth(c);
        wwDBGridGrupos->setMinimumWidth(ancho);
    }
    wwDBNavigator2->PonTabla(grupos2_.get());
    wwDBGridGrupos->OnRowChanged = [this] { wwDBGridGruposRowChanged(); };
    connect(cbPlantillas, &QComboBox::currentIndexChanged, this, [this] { cbPlantillasChange(); });

    // Rows of the group's list are added and removed, never edited in place:
    // only the row being inserted takes typing.
    enlaceTemp_ = std::make_unique<plat::EnlaceFuncion>();
    // Runs on every state or data notice of TablaAsigTemp, so the grid turns editable as soon as
    // an insertion begins and read-only again once it is posted or cancelled.
    enlaceTemp_->funcion = [this](plat::EnlaceDatos::Aviso a, std::int64_t, const plat::Campo *) {
        if (a == plat::EnlaceDatos::Aviso::Estado || a == plat::EnlaceDatos::Aviso::Datos)
            DBGridAsigGrup->PonSoloLectura(DataMod->TablaAsigTemp.State() != plat::EstadoTabla::Insercion);
    };
    dm.TablaAsigTemp.Conecta(enlaceTemp_.get());
    // Read-only from the start, before any notice arrives.
    DBGridAsigGrup->PonSoloLectura(true);
    // Whatever RechazaLetras returns is kept and called in the destructor.
    letras_ = dialogo::RechazaLetras(dm.TablaAsigTemp, this);

    resize(838, 565);
    FormAnadirGrupo = this;
    FormCreate();
    // Set last: wwDBGridGruposRowChanged ignores the row changes the grid reports while the dialog
    // is still being built.
    listo_ = true;
}

TFormAnadirGrupo::~TFormAnadirGrupo()
{
    // With no data module nothing below can run; only the global pointer is cleared.
    if (DataMod) {
        TDataMod &dm = *DataMod;
        // Links, grids and navigators let go of the tables before those are cancelled and closed,
        // so no control is told about a table being shut.
        dm.TablaAsigTemp.Desconecta(enlaceTemp_.get());
        if (letras_) letras_();
        DBGridAsigGrup->PonTabla(nullptr);
        wwDBGridGrupos->PonTabla(nullptr);
        wwDBNavigator1->PonTabla(nullptr);
        wwDBNavigator2->PonTabla(nullptr);
        // An unposted list row is dropped, and the scratch table is left in N order, which
        // CargaGrupo and CargaPlantilla change.
        if (dm.TablaAsigTemp.State() != plat::EstadoTabla::Consulta) dm.TablaAsigTemp.Cancel();
        dm.TablaAsigTemp.SetIndexName(QStringLiteral("N"));
        for (plat::Tabla *t : {grupos2_.get(), grupos_.get(), asig_.get(), nombres_.get()}) {
            try {
                // A close that throws is retried once after Cancel drops any pending edit.
                t->Close();
            } catch (...) {
                t->Cancel();
                t->Close();
            }
        }
    }
    if (FormAnadirGrupo == this) FormAnadirGrupo = nullptr;
}

void TFormAnadirGrupo::FormCreate()
{
    // Titles go on first; then a lone leftover row is removed, and the list and optional grid
    // start empty.
    Traduce();
    // The empty row a groups grid leaves in an empty table is no group.
    try {
        plat::Tabla &g = *grupos2_;
        // Only when grup.DBF holds exactly one row with that abbreviation; the Delete runs
        // TablaGrup2BeforeDelete, which also removes that abbreviation's entries from asig.dbf.
        if (g.Active() && g.RecordCount() == 1) {
            g.First();
            if (Texto(g, "ABREV") == QLatin1String("10")) {
                g.Delete();
                Escrito = true;
            }
        }
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
    } catch (const plat::Aborta &) {
    }
    VaciaLista();
}

void TFormAnadirGrupo::cbPlantillasChange()
{
    // The template chosen is read as the template editor reads it, and is
    // the template in force from now on: its levels and courses are offered,
    // and the group takes its subjects and names.
    const QString nombre = cbPlantillas->currentText();
    // Errors are collected first and shown only at the end, after the reload.
    const QStringList fallos = AbrePlantilla(nombre);
    // Unlike opening, this makes the chosen template the one in force.
    EligePlantilla(nombre);
    PrimerCurso();
    // The first level and course is the one shown: the group is formed of it.
    if (DataMod->TablaNivCurPl.Active() && !DataMod->TablaNivCurPl.IsEmpty()) {
        // Positions the level table on the lookup's text, shows it and rebuilds the abbreviation,
        // which reloads the list.
        wwDBLookupComboNivCurChange();
    } else {
        lnivelcur->setText(QStringLiteral("----"));
        // With no levels the label is reset and the abbreviation is still rebuilt, from shift and
        // group letter alone.
        EdGrupoChange();
    }
    if (!fallos.isEmpty())
        plat::Ui().Caja(fallos.join(QLatin1Char('\n')), TituloAtencion, plat::Icono::Error,
                        plat::Botones::Ok);
}

void TFormAnadirGrupo::PrimerCurso()
{
    plat::Tabla &c = DataMod->TablaNivCurPl;
    try {
        // The first row of the template's levels goes into the lookup, or empty text when the
        // table is closed or has no rows; the list is emptied either way.
        if (c.Active()) c.First();
        wwDBLookupComboNivCur->PonTexto(!c.Active() || c.IsEmpty() ? QString() : Texto(c, "NIVCUR"));
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
    }
    VaciaLista();
}

void TFormAnadirGrupo::VaciaLista()
{
    plat::Tabla &t = DataMod->TablaAsigTemp;
    try {
        if (t.Active()) {
            // An unposted row is cancelled first; controls are off while emptying and are switched
            // back on also when it fails.
            if (t.State() != plat::EstadoTabla::Consulta) t.Cancel();
            t.DisableControls();
            t.EmptyTable();
            t.EnableControls();
        }
    } catch (const plat::ErrorTabla &e) {
        if (t.ControlsDisabled()) t.EnableControls();
        Informa(e);
    }
    // Every optional row is blanked, which also creates any missing cell: later code reads item(f,
    // 0) of any row without checking for null.
    for (int f = 0; f < kFilasOptativas; ++f)
        PonOptativa(f, {}, {});
}

void TFormAnadirGrupo::PonOptativa(int fila, const QString &abrev, const QString &nombre)
{
    for (int c = 0; c < 2; ++c) {
        QTableWidgetItem *i = SGOptativas->item(fila, c);
        // Cells are created on first use.
        if (!i) SGOptativas->setItem(fila, c, i = new QTableWidgetItem);
        i->setText(c == 0 ? abrev : nombre);
    }
}

QStringList TFormAnadirGrupo::Optativas() const
{
    // The listed abbreviations from the top down to the first blank row; the list is kept packed
    // at the top, so that blank ends it.
    QStringList r;
    for (int f = 0; f < kFilasOptativas; ++f) {
        const QTableWidgetItem *i = SGOptativas->item(f, 0);
        if (!i || i->text().isEmpty()) break;
        r << i->text();
    }
    return r;
}

QString TFormAnadirGrupo::NombrePlantilla(const QString &abrev)
{
    // Name of a subject in the template, or empty when the template's names are closed or lack it;
    // the lookup also moves that table's cursor.
    plat::Tabla &n = DataMod->TablaNomAsgPlList;
    if (!n.Active()) return {};
    return n.FindKey({abrev}) ? Texto(n, "NOMBRE") : QString();
}

void TFormAnadirGrupo::MuestraNivCur()
{
    plat::Tabla &c = DataMod->TablaNivCurPl;
    // Shows level and course of the level table's current row, NIVEL "ESO" and CURSO "2" giving
    // "ESO 2"; with no row the label keeps its text.
    if (c.Active() && !c.IsEmpty())
        lnivelcur->setText(Texto(c, "NIVEL") + QLatin1Char(' ') + Texto(c, "CURSO"));
}

void TFormAnadirGrupo::wwDBLookupComboNivCurChange()
{
    plat::Tabla &c = DataMod->TablaNivCurPl;
    if (!c.Active()) return;
    // The lookup's text is the key; the label then shows whichever row the search leaves current.
    c.FindKey({wwDBLookupComboNivCur->Texto()});
    MuestraNivCur();
    EdGrupoChange();
}

void TFormAnadirGrupo::EdGrupoChange()
{
    // Ignored while wwDBGridGruposRowChanged fills the boxes from a chosen group.
    if (cargando_) return;
    plat::Tabla &c = DataMod->TablaNivCurPl;
    const bool hay = c.Active() && !c.IsEmpty();
    const QString nivel = hay ? Texto(c, "NIVEL") : QString(), curso = hay ? Texto(c, "CURSO") : QString();
    // The first letter of each, whole (one of two UTF-16 units, an emoji,
    // is not cut in half).
    auto primera = [](const QString &t) { return t.isEmpty() ? t : t.left(plat::UnidadesLetra(t, 0)); };
    // Shift "M", level "ESO", course "2" and group "A" give "ME2A"; an empty part adds nothing.
    const QString abrev =
        primera(EdTurno->text()) + primera(nivel) + primera(curso) + primera(EdGrupo->text());
    // setText emits no textChanged when the text is unchanged, so the reload is called directly.
    if (EdAbrev->text() == abrev)
        EdAbrevChange();
    else
        EdAbrev->setText(abrev); // which loads the group
}

void TFormAnadirGrupo::EdAbrevChange()
{
    if (cargando_) return;
    plat::Tabla &c = DataMod->TablaNivCurPl;
    // Both are what CargaGrupo and SBDerClick work from: the abbreviation names the group, and
    // NIVEL joined to CURSO is the NIVCUR key of the template's subjects.
    AbrevGrupoActual = EdAbrev->text();
    NivCurActual = c.Active() && !c.IsEmpty() ? Texto(c, "NIVEL") + Texto(c, "CURSO") : QString();
    CargaGrupo();
}

void TFormAnadirGrupo::CargaGrupo()
{
    // The list is emptied first, so an empty abbreviation, closed tables or an error all leave
    // both lists blank.
    VaciaLista();
    if (AbrevGrupoActual.isEmpty()) return;
    TDataMod &dm = *DataMod;
    plat::Tabla &temp = dm.TablaAsigTemp, &cursos = dm.TablaAsigCurPl;
    if (!temp.Active() || !grupos_->Active()) return;
    try {
        // An abbreviation with no group yet gets the template's subjects for the level and course
        // in the lookup instead.
        if (!grupos_->FindKey({AbrevGrupoActual})) {
            CargaPlantilla();
            return;
        }
        // The group's entries, whole.
        temp.DisableControls();
        // The group's rows are copied field by field wherever TablaAsigTemp has a field of the
        // same name, and kept in ASIG order.
        temp.SetIndexName(QStringLiteral("ASIG"));
        std::set<QString> tiene;
        asig_->SetRange({AbrevGrupoActual}, {AbrevGrupoActual});
        for (asig_->First(); !asig_->Eof(); asig_->Next()) {
            temp.Append();
            for (int i = 0; i < asig_->FieldCount(); ++i) {
                plat::Campo &origen = asig_->Fields(i);
                if (plat::Campo *destino = temp.FindField(origen.FieldName()))
                    destino->SetValue(origen.Value());
            }
            temp.Post();
            // Subjects the group already has, kept to leave them out of the optional list.
            tiene.insert(Texto(*asig_, "ASIG"));
        }
        asig_->CancelRange();
        temp.First();
        temp.EnableControls();
        // Every subject of its level and course it lacks, common ones too.
        if (cursos.Active()) {
            int fila = 0;
            // The lambda runs once, gathering the level and course's abbreviations with the range
            // set and lifting it before any optional row is placed.
            for (const QString &abrev : [&] {
                     QStringList r;
                     cursos.SetFiltered(false);
                     cursos.SetIndexName(QStringLiteral("NIVCUR"));
                     cursos.SetRange({NivCurActual}, {NivCurActual});
                     for (cursos.First(); !cursos.Eof(); cursos.Next())
                         r << Texto(cursos, "ABREV");
                     cursos.CancelRange();
                     return r;
                 }()) {
                // Subjects beyond kFilasOptativas are dropped without a word.
                if (tiene.count(abrev) || fila >= kFilasOptativas) continue;
                PonOptativa(fila++, abrev, NombrePlantilla(abrev));
            }
        }
    } catch (const plat::ErrorTabla &e) {
        if (temp.ControlsDisabled()) temp.EnableControls();
        Informa(e);
    }
    // First optional row made current, ready for the › button.
    SGOptativas->setCurrentCell(0, 0);
}

void TFormAnadirGrupo::CargaPlantilla()
{
    TDataMod &dm = *DataMod;
    plat::Tabla &temp = dm.TablaAsigTemp, &cursos = dm.TablaAsigCurPl;
    if (!cursos.Active() || !temp.Active()) return;
    // Here the level and course come from the lookup's text, not from NivCurActual.
    const QString nivcur = wwDBLookupComboNivCur->Texto();
    temp.DisableControls();
    // Rows are appended with the scratch table in N order, which the numbering below follows.
    temp.SetIndexName(QStringLiteral("N"));
    try {
        // The subjects of the level and course in the order the template
        // editor shows them.
        struct Fila
        {
            int n;
            QString abrev, bloque, horas, sesiones;
        };
        std::vector<Fila> filas;
        cursos.SetFiltered(false);
        cursos.SetIndexName(QStringLiteral("NIVCUR"));
        cursos.SetRange({nivcur}, {nivcur});
        for (cursos.First(); !cursos.Eof(); cursos.Next())
            filas.push_back({F(cursos, "N").AsInteger(), Texto(cursos, "ABREV"), Texto(cursos, "BLOQUE"),
                             Texto(cursos, "NHORAS"), Texto(cursos, "SESIONES")});
        cursos.CancelRange();
        // Stable: rows with the same N keep their NIVCUR index order.
        std::stable_sort(filas.begin(), filas.end(), [](const Fila &a, const Fila &b) { return a.n < b.n; });
        int n = 0, fila = 0;
        for (const Fila &f : filas) {
            // Block "C" rows go straight into the group's list, numbered 1, 2, 3… and tagged with
            // the abbreviation in the box; every other block goes to the optional grid.
            if (f.bloque == QLatin1String("C")) {
                temp.Append();
                F(temp, "N").SetAsInteger(++n);
                F(temp, "ASIG").SetAsString(f.abrev);
                F(temp, "GRUP").SetAsString(EdAbrev->text());
                F(temp, "NHORAS").SetAsString(f.horas);
                F(temp, "SESI").SetAsString(f.sesiones);
                temp.Post();
            } else if (fila < kFilasOptativas) {
                PonOptativa(fila++, f.abrev, NombrePlantilla(f.abrev));
            }
        }
        temp.First();
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
    }
    // Controls come back on also after an error, since the catch does not leave the function.
    temp.EnableControls();
    SGOptativas->setCurrentCell(0, 0);
}

void TFormAnadirGrupo::SBDerClick()
{
    const int fila = SGOptativas->currentRow();
    const QTableWidgetItem *item = fila >= 0 ? SGOptativas->item(fila, 0) : nullptr;
    // Nothing happens without a current, filled optional row.
    if (!item || item->text().isEmpty()) return;
    const QString abrev = item->text();
    TDataMod &dm = *DataMod;
    plat::Tabla &cursos = dm.TablaAsigCurPl, &temp = dm.TablaAsigTemp;
    // PostaPendiente is asked about any row still being edited; when it answers false the subject
    // stays where it is.
    if (!cursos.Active() || !temp.Active() || !dialogo::PostaPendiente(temp)) return;
    try {
        cursos.SetFiltered(false);
        cursos.SetIndexName(QStringLiteral("NIVCUR"));
        cursos.SetRange({NivCurActual}, {NivCurActual});
        bool hallada = false;
        // Only the first row of this level and course with that abbreviation is used; its hours
        // and sessions go into the new list row, numbered one past the rows there: with 3 rows the
        // new one gets N 4.
        for (cursos.First(); !cursos.Eof() && !hallada; cursos.Next())
            if (Texto(cursos, "ABREV") == abrev) {
                hallada = true;
                temp.Append();
                F(temp, "N").SetAsInteger(temp.RecordCount() + 1);
                F(temp, "ASIG").SetAsString(abrev);
                F(temp, "NHORAS").SetAsString(Texto(cursos, "NHORAS"));
                F(temp, "SESI").SetAsString(Texto(cursos, "SESIONES"));
                temp.Post();
            }
        cursos.CancelRange();
        // A subject not found under NivCurActual stays in the optional list.
        if (!hallada) return;
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
        return;
    }
    // The rows below move up one.
    for (int f = fila; f < kFilasOptativas - 1; ++f)
        PonOptativa(f, SGOptativas->item(f + 1, 0)->text(), SGOptativas->item(f + 1, 1)->text());
    PonOptativa(kFilasOptativas - 1, {}, {});
}

void TFormAnadirGrupo::SBDerTodoClick()
{
    // Always moves row 0, at most kFilasOptativas times; once row 0 is blank each call returns at
    // once, and a subject that cannot be found stays at the top for the remaining passes.
    for (int k = 0; k < kFilasOptativas; ++k) {
        SGOptativas->setCurrentCell(0, 0);
        SBDerClick();
    }
}

void TFormAnadirGrupo::SBIzqClick()
{
    plat::Tabla &temp = DataMod->TablaAsigTemp;
    // Moves the list's current row back to the first blank optional row; nothing happens while an
    // edit stays pending, or with an empty list or an empty subject.
    if (!temp.Active() || !dialogo::PostaPendiente(temp) || temp.IsEmpty()) return;
    const QString abrev = Texto(temp, "ASIG");
    if (abrev.isEmpty()) return;
    int libre = -1;
    for (int f = 0; f < kFilasOptativas && libre < 0; ++f)
        if (SGOptativas->item(f, 0)->text().isEmpty()) libre = f;
    // A full list has no room for it: the subject stays in the group.
    if (libre < 0) return;
    // The name comes from the template first, else from the data set's own names, else stays
    // empty.
    QString nombre = NombrePlantilla(abrev);
    if (nombre.isEmpty() && nombres_->Active() && nombres_->FindKey({abrev}))
        nombre = Texto(*nombres_, "NOMBRE");
    PonOptativa(libre, abrev, nombre);
    try {
        temp.Delete();
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
    }
}

void TFormAnadirGrupo::SIzqTodoClick()
{
    plat::Tabla &temp = DataMod->TablaAsigTemp;
    if (!temp.Active()) return;
    // From the first row each time; the loop ends when the list is empty or a pass removes nothing
    // (full optional list, pending edit or empty subject), and the 10000 cap bounds it otherwise.
    for (int vueltas = 0; vueltas < 10000; ++vueltas) {
        temp.First();
        const int antes = temp.RecordCount();
        if (antes == 0) break;
        SBIzqClick();
        if (temp.RecordCount() == antes) break;
    }
}

void TFormAnadirGrupo::BCrearGrupoClick()
{
    TDataMod &dm = *DataMod;
    plat::Tabla &temp = dm.TablaAsigTemp, &cursos = dm.TablaNivCurPl;
    const QString grupo = EdGrupo->text(), abrev = EdAbrev->text();
    // A group without an abbreviation (or with the one of the undetermined
    // group) could be named by no entry, and every later generation would
    // stop on it: nothing is created.
    if (abrev.trimmed().isEmpty() || abrev.trimmed() == QLatin1String("*")) {
        plat::Ui().Caja(Mensaje(txt::AnadirGrupo::SGrupoSinAbrev), TituloAtencion, plat::Icono::Exclamacion,
                        plat::Botones::Ok);
        EdAbrev->setFocus();
        return;
    }
    // The boxes reach the group's row as typed: a letter the data file
    // cannot hold would change its abbreviation without a word.
    for (QLineEdit *caja : {EdAbrev, EdTurno, EdGrupo})
        if (!dialogo::GuardableAhora(caja)) return;
    // All four tables must be open and any pending list edit settled before anything is written.
    if (!temp.Active() || !grupos_->Active() || !asig_->Active() || !nombres_->Active() ||
        !dialogo::PostaPendiente(temp))
        return;
    // The text each of CUAD1 and CUAD2 gets for a new group.
    const std::string puntos(200, '.');
    // Grid painting and the groups cursor's controls are off for the whole write and restored at
    // the end, also after an error.
    wwDBGridGrupos->setUpdatesEnabled(false);
    grupos2_->DisableControls();
    try {
        Masiva masiva;
        // An existing abbreviation keeps its grup.DBF row as it was; only its entries are
        // rewritten from the list.
        if (grupos_->FindKey({abrev})) {
            // The group stays; its entries are replaced by the list.
            BorraEntradas(*asig_, abrev);
        } else {
            const int slot = SlotLibre(ListaGrup, MaxGrup, SlotsGrupoUsados);
            // No free group slot: Aborta skips the rest of the try, so no entry is written either.
            if (slot < 0) throw plat::Aborta{};
            const int antes = grupos_->RecordCount();
            grupos_->Append();
            // Numbered in tens past the row count: with 4 groups the new one gets N 50.
            F(*grupos_, "N").SetAsInteger(10 * (antes + 1));
            F(*grupos_, "ID").SetAsInteger(slot);
            F(*grupos_, "ABREV").SetAsString(abrev);
            F(*grupos_, "TURNO").SetAsString(EdTurno->text());
            const bool curso = cursos.Active() && !cursos.IsEmpty();
            F(*grupos_, "NIVEL").SetAsString(curso ? Texto(cursos, "NIVEL") : QString());
            F(*grupos_, "CURSO").SetAsString(curso ? Texto(cursos, "CURSO") : QString());
            F(*grupos_, "GRUPO").SetAsString(grupo);
            F(*grupos_, "CUAD1").SetAsAnsi(puntos);
            F(*grupos_, "CUAD2").SetAsAnsi(puntos);
            grupos_->Post();
            // The slot is reserved so a second group made before the tables are read back cannot
            // take it; the group's record in memory is made only when the caller reads the tables.
            SlotsGrupoUsados.push_back(slot);
            Escrito = true;
            // The slot's conditions live in memory: the new group starts free.
            GrupRec &g = ListaGrup[slot];
            std::memset(g.PREF, 0, sizeof g.PREF);
            std::memset(g.CUAD, '.', sizeof g.CUAD);
        }

        // A separate cursor over asig.dbf, without asig_'s GRUP index, used for appending; N
        // continues past its row count, so with 120 rows the next gets 121.
        plat::Tabla todas(QStringLiteral("Zelvar"), QStringLiteral("asig.dbf"));
        todas.Open();
        const plat::Marca actual = temp.GetBookmark();
        for (temp.First(); !temp.Eof(); temp.Next()) {
            const int slot = SlotLibre(ListaAsig, MaxAsig, SlotsAsigUsados);
            // With no free entry slot the remaining list rows are not written.
            if (slot < 0) break;
            const QString asig = Texto(temp, "ASIG");
            const int filas = todas.RecordCount();
            todas.Append();
            F(todas, "N").SetAsInteger(filas + 1);
            F(todas, "ID").SetAsInteger(slot);
            F(todas, "GRUP").SetAsString(abrev);
            for (int i = 0; i < temp.FieldCount(); ++i) {
                plat::Campo &origen = temp.Fields(i);
                if (Propio(origen.FieldName())) continue;
                if (plat::Campo *destino = todas.FindField(origen.FieldName()))
                    destino->SetValue(origen.Value());
            }
            todas.Post();
            SlotsAsigUsados.push_back(slot);
            // An entry's conditions live in memory: the slot takes those of
            // the row (an entry of the group kept them), or none.
            AsigRec &a = ListaAsig[slot];
            // VaciaEntrada clears the slot before PREF and CUAD are taken from the list row; an
            // empty PREF text gives a buffer of NULs.
            VaciaEntrada(a);
            std::string pref = Texto(temp, "PREF").isEmpty() ? std::string() : F(temp, "PREF").AsAnsi();
            // Padded or cut to kLeidoTextoPref + 1 bytes with NULs, so TextoAPref always gets a
            // buffer of that length.
            pref.resize(kLeidoTextoPref + 1, '\0');
            TextoAPref(a.PREF, pref.data());
            const std::string cuad = F(temp, "CUAD1").AsAnsi() + F(temp, "CUAD2").AsAnsi();
            // CUAD1 and CUAD2 are joined and copied up to the size of the slot's CUAD; a shorter
            // text leaves the rest as VaciaEntrada left it.
            std::memcpy(a.CUAD, cuad.data(), std::min(cuad.size(), sizeof a.CUAD));
            // The slot is marked empty again: the record is made when the tables are read back,
            // and SlotsAsigUsados keeps this slot from being handed out twice meanwhile.
            a.ID = IdVacio;

            // A subject the data set lacks takes its name from the template.
            if (!nombres_->FindKey({asig}) && dm.TablaNomAsgPlList.Active() &&
                dm.TablaNomAsgPlList.FindKey({asig})) {
                // A missing name slot also ends the entry loop, so later list rows are not
                // written.
                const int n = SlotLibre(ListaNomAsg, MaxNomAsg, SlotsNomAsgUsados);
                if (n < 0) break;
                plat::Tabla &pl = dm.TablaNomAsgPlList;
                const int filas = nombres_->RecordCount();
                nombres_->Append();
                F(*nombres_, "N").SetAsInteger(filas + 1);
                F(*nombres_, "ID").SetAsInteger(n);
                F(*nombres_, "ABREV").SetAsString(asig);
                F(*nombres_, "ABREV8").SetAsString(Texto(pl, "ABREV8"));
                F(*nombres_, "NOMBRE").SetAsString(Texto(pl, "NOMBRE"));
                F(*nombres_, "POND").SetAsInteger(F(pl, "POND").AsInteger());
                // The background colour comes from the palette by the name's slot; the other
                // values are written as given.
                F(*nombres_, "COLORFONDO").SetAsString(QString::number(ColorPaleta(n)));
                F(*nombres_, "ESTILOFOND").SetAsInteger(4);
                F(*nombres_, "COLORFUENT").SetAsString(QStringLiteral("0"));
                nombres_->Post();
                SlotsNomAsgUsados.push_back(n);
            }
        }
        todas.Close();
        // Back to the list row the user had, if it is still there.
        temp.GotoBookmarkIfValid(actual);

        // The names numbered in abbreviation order.
        int n = 0;
        // Bookmarks are gathered before editing, then each row is revisited and numbered 1, 2, 3…
        // in ABREV order, the index nombres_ was opened with.
        std::vector<plat::Marca> orden;
        for (nombres_->First(); !nombres_->Eof(); nombres_->Next())
            orden.push_back(nombres_->GetBookmark());
        for (const plat::Marca &m : orden) {
            nombres_->GotoBookmark(m);
            nombres_->Edit();
            F(*nombres_, "N").SetAsInteger(++n);
            nombres_->Post();
        }
    } catch (const plat::Aborta &) {
        // No free group slot: nothing written for the group.
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
    }
    grupos2_->EnableControls();
    // Refresh makes the groups grid show a row appended through the other cursor, grupos_.
    grupos2_->Refresh();
    wwDBGridGrupos->setUpdatesEnabled(true);
}

void TFormAnadirGrupo::wwDBGridGruposRowChanged()
{
    plat::Tabla &g = *grupos2_;
    // Ignored during construction, while the boxes are being filled, on an empty or closed table
    // and while the row is being edited.
    if (cargando_ || !listo_ || !g.Active() || g.IsEmpty() || g.State() != plat::EstadoTabla::Consulta)
        return;
    AbrevGrupoActual = Texto(g, "ABREV");
    NivCurActual = Texto(g, "NIVEL") + Texto(g, "CURSO");
    // The list is loaded before the boxes are set; cargando_ keeps their textChanged handlers from
    // recomputing the abbreviation from the lookup's level and course and loading again.
    CargaGrupo();
    ++cargando_;
    EdTurno->setText(Texto(g, "TURNO"));
    EdGrupo->setText(Texto(g, "GRUPO"));
    EdAbrev->setText(AbrevGrupoActual);
    --cargando_;
}

void TFormAnadirGrupo::TablaGrup2BeforeDelete(plat::Tabla &t)
{
    // A row with no abbreviation has no entries or slot to release here.
    const QString abrev = Texto(t, "ABREV");
    if (abrev.isEmpty()) return;
    const int id = F(t, "ID").AsInteger();
    // Every occurrence of its slot leaves the reserved list, so SlotLibre may hand it out again; a
    // slot this dialog did not reserve is unaffected.
    std::replace(SlotsGrupoUsados.begin(), SlotsGrupoUsados.end(), id, int(IdVacio));
    // BorraEntradas also sets Escrito, so the caller will free the group in memory and read the
    // tables back.
    BorraEntradas(*asig_, abrev);
    // The list is emptied only when it shows the deleted group.
    if (abrev == AbrevGrupoActual) VaciaLista();
}

void TFormAnadirGrupo::Traduce()
{
    // Column titles of both grids and of the lookups' lists, taken from the translated texts.
    dialogo::PonTitulos(DBGridAsigGrup, {{"ASIG", &txt::Otros::SAsig},
                                         {"PROF", &txt::Otros::SProf},
                                         {"AULA", &txt::Otros::SAula},
                                         {"NHORAS", &txt::Otros::SNHor},
                                         {"SESI", &txt::Otros::SSesiones}});
    dialogo::PonTitulos(wwDBGridGrupos, {{"ABREV", &txt::Otros::SAbrev},
                                         {"NIVEL", &txt::Otros::SNivel},
                                         {"CURSO", &txt::Otros::SCurso},
                                         {"GRUPO", &txt::Otros::SGrupo}});
    wwDBLookupComboNivCur->PonTituloLista(Mensaje(txt::Otros::SNivelCurso));
    wwDBLookupComboNivCur->PonColumnas({{QStringLiteral("NIVCUR"), Mensaje(txt::Otros::SNivelCurso), 10},
                                        {QStringLiteral("NIVEL"), Mensaje(txt::Otros::SNivel), 6},
                                        {QStringLiteral("CURSO"), Mensaje(txt::Otros::SCurso), 6}});
    wwDBLookupComboDlgNomAsg->PonTituloLista(Mensaje(txt::AnadirGrupo::SNombresAsig));
    wwDBLookupComboDlgNomAsg->PonColumnas({{QStringLiteral("ABREV"), Mensaje(txt::Otros::SAbrev), 10},
                                           {QStringLiteral("NOMBRE"), Mensaje(txt::Otros::SNombre), 40}});
    wwDBLookupComboDlgProfes->PonTituloLista(Mensaje(txt::AnadirGrupo::SProfesores));
    wwDBLookupComboDlgProfes->PonColumnas({{QStringLiteral("ABREV"), Mensaje(txt::Otros::SAbrev), 10},
                                           {QStringLiteral("NOMBRE"), Mensaje(txt::Otros::SNombre), 40}});
}

namespace {

// Groups the dialog deleted leave memory too: the table readers keep a
// group whose row is gone.
void LiberaGruposBorrados()
{
    // IDs still present in grup.DBF after the dialog.
    std::set<int> quedan;
    plat::Tabla g(QStringLiteral("Zelvar"), QStringLiteral("grup.DBF"));
    g.Open();
    for (g.First(); !g.Eof(); g.Next())
        quedan.insert(F(g, "ID").AsInteger());
    for (int s = 0; s < NGrup; ++s) {
        GrupRec &r = ListaGrup[s];
        // Only slots holding a group of their own number whose ID is gone from the file are
        // cleared: zeroed, marked empty, CUAD filled with dots, and every cell of its occupation,
        // where one exists, set to -1.
        if (r.ID != s || quedan.count(s)) continue;
        std::memset(&r, 0, sizeof r);
        r.ID = IdVacio;
        std::memset(r.CUAD, '.', sizeof r.CUAD);
        if (std::int32_t *o = OcupGrup(s)) std::fill(o, o + kCeldasCuadro, -1);
    }
    // NGrup shrinks past trailing empty slots: with NGrup 5 and slots 3 and 4 emptied it becomes
    // 3.
    while (NGrup > 0 && ListaGrup[NGrup - 1].ID == IdVacio)
        --NGrup;
}

} // namespace

void LeeTablasAnadirGrupo()
{
    // The default reader: names first, then groups, then every entry in N order, each read into
    // the slot its ID field names.
    LeeTablaNomAsg();
    LeeTablaGrup();
    DataMod->TablaAsig.SetIndexName(QStringLiteral("N"));
    plat::Tabla &asig = DataMod->TablaAsig;
    if (!asig.Active()) asig.Open();
    // Filas gives each record's bookmark; the cursor is moved to it before the line is read.
    for (const std::uint32_t r : asig.Filas()) {
        asig.GotoBookmark(plat::Marca{r});
        LeeLineaAsig(asig, asig.FieldByName(QStringLiteral("ID")).AsInteger());
    }
}

bool EjecutaAnadirGrupo(QWidget *owner, std::function<void()> lee)
{
    // Without a data module nothing runs and nothing counts as written.
    if (!DataMod) return false;
    if (!lee) lee = LeeTablasAnadirGrupo;
    plat::Tabla &grupos = DataMod->TablaGrup;
    // The main groups table's controls stay frozen while the dialog writes through its own
    // cursors.
    grupos.DisableControls();
    {
        // The block scope ends the dialog before the tables are read back, so its destructor
        // cancels pending edits and closes its cursors first.
        TFormAnadirGrupo d(owner);
        TraduceForm(&d);
        // Centred on the available area of its screen.
        if (const QScreen *pantalla = d.screen())
            d.move(pantalla->availableGeometry().center() - d.rect().center());
        // The level and course are chosen first, by typing into their lookup.
        EjecutaParaTeclear(&d, d.wwDBLookupComboNivCur);
    }
    grupos.EnableControls();
    if (Escrito) {
        DatosModificados = 1;
        try {
            // Deleted groups are freed in memory before `lee` reads the tables back; an error of
            // either is shown, not thrown.
            LiberaGruposBorrados();
            lee();
        } catch (const plat::ErrorTabla &e) {
            Informa(e);
        }
    }
    // Whether anything was written, whatever way the dialog was closed.
    return Escrito;
}
