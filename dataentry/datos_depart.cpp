// The department tab "Depart.": the lines of the department chosen in the
// department list, its teachers and totals, the lines rebuilt from the
// subject entries or sent from the entries grid, the marks, the exchange
// with the department tool's folder and the subject entries made from the
// lines. The lines live in memory (core/departamentos.h); the table
// AsigDepart.DBF shows them, and an edited row reaches its line at once.

#include "dataentry/datos.h"

#include "core/departamentos.h"
#include "core/departamentos_textos.h"
#include "core/error.h"
#include "core/error_textos.h"
#include "core/limites.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dataentry/campos_asig.h"
#include "dataentry/datos_depart_textos.h"
#include "dataentry/datos_textos.h"
#include "engine/edicion_textos.h"
#include "interchange/asistenteintercambio_textos.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"
#include "ui/dialogoarchivo.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"
#include "ui/traduccion.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

// The export and import paths ask for their folder through this member, so the chooser can be
// replaced without touching them; by default it is the ordinary folder dialog.
std::function<QString(QWidget *, const QString &)> TMarcoDatos::EligeCarpetaDepart =
    [](QWidget *padre, const QString &titulo) { return EligeCarpeta(padre, titulo); };

namespace {

// A flag of the data module held for a scope.
class Compuerta
{
public:
    // Saves the flag's value and sets it to 1; the destructor puts back the saved value, not 0. So
    // a nested gate leaves the outer one's 1 in place: outer saves 0, inner saves 1, inner
    // restores 1, outer restores 0.
    explicit Compuerta(int &bandera) : b_(bandera), antes_(bandera) { b_ = 1; }
    ~Compuerta() { b_ = antes_; }
    // Copying is refused so that a single gate restores its flag once.
    Compuerta(const Compuerta &) = delete;
    Compuerta &operator=(const Compuerta &) = delete;

private:
    // The flag is held by reference and must outlive the gate.
    int &b_;
    int antes_;
};

// The DEP of the department table's current row. A closed or empty table gives an empty string,
// which MEnviaraDepartClick takes as "no department" and stops.
QString DepartamentoActual()
{
    plat::Tabla &d = DataMod->TablaDepart;
    if (!d.Active() || d.IsEmpty()) return {};
    return d.FieldByName(QStringLiteral("DEP")).AsString();
}

// A modal warning box with only an OK button; Informa below is the same box with the information
// title and icon.
void Aviso(const QString &texto)
{
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

void Informa(const QString &texto)
{
    plat::Ui().Caja(texto, TituloInformacion, plat::Icono::Informacion, plat::Botones::Ok);
}

} // namespace

// ---------------------------------------------------------------- the components

void TMarcoDatos::CreaPaginaDepart()
{
    namespace d = txt::Datos;
    // EnlazaDepart binds tables to the grids, navigator, search dialog and lookup made here, so
    // this must run before it.
    Pagina *p = TabDepart;
    auto etiqueta = [](QWidget *padre, const TextoDef &t) { return Nombra(new QLabel(padre), t); };
    // The figures of the header: bold, starting at "0", each named so it can be found by its
    // object name; TotalesDepart writes them.
    auto valor = [](QWidget *padre, const char *nombre) {
        auto *l = new QLabel(QStringLiteral("0"), padre);
        l->setObjectName(QLatin1String(nombre));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    auto boton = [](QWidget *padre, const TextoDef &t) { return Nombra(new QPushButton(padre), t); };

    Draw3D7 = new QWidget(p);
    Draw3D7->setObjectName(QStringLiteral("Draw3D7"));
    auto *cabecera = new QGridLayout(Draw3D7);
    cabecera->setContentsMargins(0, 0, 0, 0);
    LDepartDepart2 = valor(Draw3D7, "LDepartDepart2");
    // This label shows a department's name rather than a count, so it starts empty instead of "0".
    LDepartDepart2->setText(QString());
    LNumProfDepart2 = valor(Draw3D7, "LNumProfDepart2");
    LTotalHorasDepart2 = valor(Draw3D7, "LTotalHorasDepart2");
    // EnlazaDepart binds the navigator to the departments; moving through them reaches
    // DataSourceDepartDataChange, which refilters the lines.
    wwDBNavigator4 = new Navegador(Draw3D7, QStringLiteral("wwDBNavigator4"),
                                   {{kNavPrimero},
                                    {kNavRetroceder10},
                                    {kNavAnterior},
                                    {kNavSiguiente},
                                    {kNavAvanzar10},
                                    {kNavUltimo},
                                    {kNavMarcar},
                                    {kNavIrAMarca},
                                    {kNavBuscar}});
    auto *fila = new QHBoxLayout;
    fila->addWidget(etiqueta(Draw3D7, d::LDepartDepart));
    fila->addWidget(LDepartDepart2, 1);
    fila->addSpacing(16);
    fila->addWidget(etiqueta(Draw3D7, d::LNumProfDepart));
    fila->addWidget(LNumProfDepart2);
    fila->addSpacing(16);
    fila->addWidget(etiqueta(Draw3D7, d::LTotalHorasDepart));
    fila->addWidget(LTotalHorasDepart2);
    fila->addSpacing(16);
    fila->addWidget(wwDBNavigator4);
    cabecera->addLayout(fila, 0, 0);

    BExportarDepart = boton(Draw3D7, d::BExportarDepart);
    BImportarDepart = boton(Draw3D7, d::BImportarDepart);
    BCrearAsignaturas = boton(Draw3D7, d::BCrearAsignaturas);
    BReconstruirDepart = boton(Draw3D7, d::BReconstruirDepart);
    BMarcarDepart = boton(Draw3D7, d::BMarcarDepart);
    BDesmarcarDepart = boton(Draw3D7, d::BDesmarcarDepart);
    // Six buttons in one row would make the window wider than a laptop's
    // screen once the side panel shows: they go in two rows of three.
    auto *botones = new QGridLayout;
    // The buttons are placed by i / 3 for the row and i % 3 for the column: i = 4 gives row 1,
    // column 1, the mark button.
    QPushButton *const orden[] = {BExportarDepart,    BImportarDepart, BCrearAsignaturas,
                                  BReconstruirDepart, BMarcarDepart,   BDesmarcarDepart};
    for (int i = 0; i < 6; ++i)
        botones->addWidget(orden[i], i / 3, i % 3);
    // The stretch of a fourth, empty column takes the spare width, so the three columns of buttons
    // keep their own size.
    botones->setColumnStretch(3, 1);
    cabecera->addLayout(botones, 1, 0);

    // The lines take four parts of the width and the department's teachers one.
    auto *lineas = new QSplitter(Qt::Horizontal, p);
    lineas->setObjectName(QStringLiteral("SplitDepart"));
    DBGridAsigDepart = new RejillaDatos(lineas);
    DBGridAsigDepart->setObjectName(QStringLiteral("DBGridAsigDepart"));
    DBGridAsigDepart->setAlternatingRowColors(true);
    DBGridProfesDepart = new RejillaDatos(lineas);
    DBGridProfesDepart->setObjectName(QStringLiteral("DBGridProfesDepart"));
    DBGridProfesDepart->setAlternatingRowColors(true);
    lineas->addWidget(DBGridAsigDepart);
    lineas->addWidget(DBGridProfesDepart);
    lineas->setStretchFactor(0, 4);
    lineas->setStretchFactor(1, 1);

    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(Draw3D7);
    v->addWidget(lineas, 1);

    // The search dialog serves the navigator's search and also MEnviaraDepartClick, where running
    // it picks the department the entries are sent to.
    wwSearchDialogDepart = std::make_unique<DialogoBusqueda>();
    // The lookup lives hidden beside the page; it appears only as the editor EnlazaDepart gives to
    // every teacher column PR1 to PR10.
    wwDBLookupComboDlgProfes3 = new ComboBusqueda(this);
    wwDBLookupComboDlgProfes3->setObjectName(QStringLiteral("wwDBLookupComboDlgProfes3"));
    wwDBLookupComboDlgProfes3->PonCampoBusqueda(QStringLiteral("ABREV"));
    wwDBLookupComboDlgProfes3->PonLongitudMaxima(10);
    wwDBLookupComboDlgProfes3->hide();

    // Each time the page is shown TabDepartShow runs, and it returns at once when this grid is
    // already the current one.
    p->OnShow = [this](Pagina &) { TabDepartShow(); };
    connect(BExportarDepart, &QPushButton::clicked, this, [this] { BExportarDepartClick(); });
    connect(BImportarDepart, &QPushButton::clicked, this, [this] { BImportarDepartClick(); });
    connect(BCrearAsignaturas, &QPushButton::clicked, this, [this] { BCrearAsignaturasClick(); });
    connect(BReconstruirDepart, &QPushButton::clicked, this, [this] { BReconstruirDepartClick(); });
    connect(BMarcarDepart, &QPushButton::clicked, this, [this] { BMarcarDepartClick(); });
    connect(BDesmarcarDepart, &QPushButton::clicked, this, [this] { BDesmarcarDepartClick(); });
}

void TMarcoDatos::EnlazaDepart()
{
    plat::Tabla &lineas = DataMod->TablaAsigDepart;
    if (!lineas.Active()) lineas.Open();
    RejillaDatos *g = DBGridAsigDepart;
    g->PonTabla(&lineas);
    // Twelve fixed columns come first; the fourth value true appears only on N and THORAS.
    std::vector<ColumnaTabla> columnas{{"N", {}, 4, true},      {"MARCA", {}, 5},   {"ASIG", {}, 7},
                                       {"NIVEL", {}, 5},        {"CURSO", {}, 5},   {"NHORAS", {}, 4},
                                       {"SESI", {}, 8},         {"TIPO", {}, 3},    {"NGRUPOS", {}, 5},
                                       {"THORAS", {}, 5, true}, {"GRUPOS", {}, 20}, {"PROFINDET", {}, 5}};
    // Ten triples follow in the order PR, NGR, GR for each k, so the grid has 12 + 30 = 42 columns
    // and PR1 comes right after PROFINDET.
    for (int k = 1; k <= 10; ++k) {
        columnas.push_back({QStringLiteral("PR%1").arg(k), {}, 7});
        columnas.push_back({QStringLiteral("NGR%1").arg(k), {}, 3});
        columnas.push_back({QStringLiteral("GR%1").arg(k), {}, 8});
    }
    g->FijaColumnas(std::move(columnas));
    // N stays in view while the grid scrolls sideways.
    g->PonColumnasFijas(1);
    // Two title lines leave room for the number label put over each triple just below.
    g->PonLineasTitulo(2);
    // PR k, NGR k and GR k are grouped under the label k, so the ten teacher slots read as
    // numbered blocks.
    for (int k = 1; k <= 10; ++k)
        for (const char *c : {"PR%1", "NGR%1", "GR%1"})
            g->PonGrupoColumna(QString::fromLatin1(c).arg(k), QString::number(k));
    g->PonSoloLectura(false);
    // Enter moves on like Tab; inserting and deleting rows are offered only when the lines table
    // has both a new-record and a before-delete handler.
    g->PonOpcionesTeclas(RejillaDatos::kEnterATab |
                         (lineas.OnNewRecord && lineas.BeforeDelete
                              ? RejillaDatos::kPermiteInsertar | RejillaDatos::kPermiteBorrar
                              : 0));
    g->PonEditorMascara(QStringLiteral("NHORAS"), campos_asig::kMascaraNHoras);
    g->PonEditorMascara(QStringLiteral("SESI"), campos_asig::kMascaraSesi);
    // The group counts, the line's and each teacher's, are kept between 0 and the limit of groups
    // a teacher may have.
    g->PonEditorNumero(QStringLiteral("NGRUPOS"), 0, limites::kMaxGruposProfesor);
    for (int k = 1; k <= 10; ++k) {
        g->PonEditorNumero(QStringLiteral("NGR%1").arg(k), 0, limites::kMaxGruposProfesor);
        g->PonEditor(QStringLiteral("PR%1").arg(k), wwDBLookupComboDlgProfes3);
    }
    g->PonEditorLista(QStringLiteral("TIPO"), campos_asig::TiposHora());
    g->OnKeyPress = [this, g](QChar &tecla) { DBGridAsigKeyPress(g, tecla); };
    g->OnEnter = [this] { DBGridAsigDepartEnter(); };
    g->OnExit = [this] { DBGridAsigDepartExit(); };
    // The handler the grid already had runs first; the department's own runs only while this grid
    // is the current one.
    auto previo = g->OnCellChanged;
    g->OnCellChanged = [this, previo] {
        if (previo) previo();
        if (GridActual == DBGridAsigDepart) DBGridAsigDepartCellChanged();
    };

    // The teachers' list shows only names, cannot be edited and selects whole rows; FiltraDepart
    // limits it to the department.
    plat::Tabla &profes = DataMod->TablaProfList;
    if (!profes.Active()) profes.Open();
    DBGridProfesDepart->PonTabla(&profes);
    DBGridProfesDepart->FijaColumnas({{"NOMBRE", {}, 30}});
    DBGridProfesDepart->PonSoloLectura(true);
    DBGridProfesDepart->PonFilaEntera(true);

    // The lookup lists the same teachers table; entering it and dropping it down both refilter it
    // to the current department.
    wwDBLookupComboDlgProfes3->PonTablaLista(&profes);
    wwDBLookupComboDlgProfes3->OnEnter = [this] { wwDBLookupComboDlgProfes3Enter(); };
    wwDBLookupComboDlgProfes3->OnDropDown = [this] { wwDBLookupComboDlgProfes3Enter(); };

    // Navigator and search dialog both move over the departments table, the search by DEP.
    plat::Tabla &departamentos = DataMod->TablaDepart;
    if (!departamentos.Active()) departamentos.Open();
    wwDBNavigator4->PonTabla(&departamentos);
    wwDBNavigator4->PonDialogoBusqueda(wwSearchDialogDepart.get());
    wwSearchDialogDepart->PonTabla(&departamentos);
    wwSearchDialogDepart->PonCampo(QStringLiteral("DEP"));

    // The titles are set after the columns exist, since TraduceDepart addresses each column by its
    // field name.
    TraduceDepart();
    using A = plat::EnlaceDatos::Aviso;
    // Only a move to another department or a change of its data reaches
    // DataSourceDepartDataChange.
    DataSourceDepart.funcion = [this](A a, std::int64_t, const plat::Campo *) {
        if (a == A::Posicion || a == A::Datos) DataSourceDepartDataChange();
    };
    // ComoGuardada uses the insert and edit trackers to tell whether the notice ends a posted row;
    // the handler runs for a saved row, a changed field or a change of row.
    DataSourceAsigDepart.funcion = [this](A a, std::int64_t registro, const plat::Campo *) {
        const Guardada g =
            ComoGuardada(a, registro, DataMod->TablaAsigDepart, insertandoAsigDepart_, editandoAsigDepart_);
        if (g != Guardada::No || a == A::Campo || a == A::Posicion) DataSourceAsigDepartDataChange(g);
    };
}

void TMarcoDatos::TraduceDepart()
{
    namespace o = txt::Otros;
    RejillaDatos *g = DBGridAsigDepart;
    // The keys the entry grids share, and the line's own; a language file
    // that translates them translates this grid too.
    const std::pair<const char *, QString> titulos[] = {
        {"N", Mensaje(o::SNum)},
        {"MARCA", TextoCrudo(o::SActiva)},
        {"ASIG", Mensaje(o::SAsig)},
        {"NIVEL", Mensaje(o::SNivel)},
        {"CURSO", TextoCrudo(o::SCurso)},
        {"NHORAS", Mensaje(o::SNHor)},
        {"SESI", Mensaje(o::SSesiones)},
        {"TIPO", Mensaje(o::STipo)},
        {"NGRUPOS", TextoCrudo(o::SNumGrup)},
        {"THORAS", Mensaje(o::SColTotalHoras)},
        {"GRUPOS", TextoCrudo(o::SGruposSepComas)},
        {"PROFINDET", TextoCrudo(o::SProfIndet)},
    };
    // Each title is set by field name; names the grid lacks are not looked for elsewhere.
    for (const auto &[campo, titulo] : titulos)
        g->PonTituloColumna(QLatin1String(campo), titulo);
    // Every teacher triple gets the same three titles; the number over each comes from the
    // grouping set in EnlazaDepart.
    for (int k = 1; k <= 10; ++k) {
        g->PonTituloColumna(QStringLiteral("PR%1").arg(k), Mensaje(o::SProf));
        g->PonTituloColumna(QStringLiteral("NGR%1").arg(k), Mensaje(o::SNGr));
        g->PonTituloColumna(QStringLiteral("GR%1").arg(k), Mensaje(o::SGrupos));
    }
    DBGridProfesDepart->PonTituloColumna(QStringLiteral("NOMBRE"), Mensaje(o::SProfe));
    const QString abrev = Mensaje(o::SAbrev), nombre = Mensaje(o::SNombre);
    // The lookup's list shows ABREV 10 wide and NOMBRE 40 wide under the translated headings.
    wwDBLookupComboDlgProfes3->PonColumnas({{"ABREV", abrev, 10}, {"NOMBRE", nombre, 40}});
    wwDBLookupComboDlgProfes3->PonTituloLista(Mensaje(o::SListaProf));
    wwSearchDialogDepart->PonTitulo(Mensaje(o::SBuscarDepart));
    wwSearchDialogDepart->PonColumnas({{"DEP", Mensaje(o::SDepartamento), 40}});
}

// ---------------------------------------------------------------- showing the tab

void TMarcoDatos::TabDepartShow()
{
    // Showing the tab again while it is current keeps the department and row the user had.
    if (GridActual == DBGridAsigDepart) return;
    plat::Tabla &departamentos = DataMod->TablaDepart;
    if (!departamentos.Active()) departamentos.Open();
    // An empty department table gets a row "-", so there is always a current department to filter
    // by.
    if (departamentos.IsEmpty()) {
        departamentos.Append();
        departamentos.FieldByName(QStringLiteral("DEP")).SetAsString(QStringLiteral("-"));
        departamentos.Post();
    }
    // Editing elsewhere ends and the side panels close before this grid becomes the current one,
    // since the data handlers look at GridActual.
    DesactivaEdicion();
    OcultaPanelesLaterales();
    GridActual = DBGridAsigDepart;
    DBGridAsigDepart->PonCampoActual(QStringLiteral("NHORAS"));
    {
        // While Comprobando is 1 both data handlers of this tab return at once, so opening, moving
        // to the first department and filtering below do not run them.
        Compuerta comprobando(DataMod->Comprobando);
        plat::Tabla &lineas = DataMod->TablaAsigDepart;
        if (!lineas.Active()) lineas.Open();
        TablaActual = &lineas;
        TablaMaestra = &departamentos;
        // The placeholder "-" is skipped when it comes first and another department exists: with
        // "-" and one more, the second is shown.
        departamentos.First();
        if (DepartamentoActual() == QLatin1String("-") && departamentos.RecordCount() > 1)
            departamentos.Next();
        DBGridAsigDepart->setEnabled(true);
        FiltraDepart();
    }
    // The totals are counted once the gate has closed and the lines are filtered.
    TotalesDepart();
}

void TMarcoDatos::FiltraDepart()
{
    const QString dep = DepartamentoActual();
    // One condition filters both the lines and the teachers to the same department.
    const plat::Condicion condicion = plat::Condicion::Igual(QStringLiteral("DEPART"), dep);
    plat::Tabla &lineas = DataMod->TablaAsigDepart;
    {
        Compuerta comprobando(DataMod->Comprobando);
        lineas.SetFilter(condicion);
        lineas.SetFiltered(true);
        // Ordena and RenumeraN act on TablaActual, so it points at the lines for this span and is
        // put back afterwards.
        plat::Tabla *antes = TablaActual;
        TablaActual = &lineas;
        Ordena(OrdenDepart);
        RenumeraN();
        // The second Ordena puts OrdenDepart back after the renumbering.
        Ordena(OrdenDepart);
        TablaActual = antes;
        // RenumeraN leaves the order by N: the memory's numbers follow the rows.
        for (lineas.First(); !lineas.Eof(); lineas.Next()) {
            const int id = lineas.FieldByName(QStringLiteral("ID")).AsInteger();
            // A row whose ID falls outside the memory's lines is skipped rather than written.
            if (id >= 0 && id < int(LineasAsigDepart.size()))
                LineasAsigDepart[std::size_t(id)] = lineas.FieldByName(QStringLiteral("N")).AsInteger();
        }
        // The grid starts at the department's first line.
        lineas.First();
    }
    plat::Tabla &profes = DataMod->TablaProfList;
    if (!profes.Active()) profes.Open();
    // The teachers' list and the lookup then offer only the department's teachers.
    profes.SetFilter(condicion);
    profes.SetFiltered(true);
}

void TMarcoDatos::DataSourceDepartDataChange()
{
    // Nothing is done while tables are being filled or checked, while another grid is current, or
    // when there is no department.
    if (!DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando) return;
    if (GridActual != DBGridAsigDepart || DataMod->TablaDepart.IsEmpty()) return;
    FiltraDepart();
    TotalesDepart();
}

void TMarcoDatos::TotalesDepart()
{
    const QString dep = DepartamentoActual();
    LDepartDepart2->setText(dep);
    LNumProfDepart2->setText(QString::number(CuentaProfesDepart(dep)));
    plat::Tabla &lineas = DataMod->TablaAsigDepart;
    // The total is summed over the filtered lines, so it belongs to the shown department; a closed
    // table gives 0.
    const double total = lineas.Active() ? ::TotalesDepart(lineas) : 0.0;
    // Spanish number format gives a decimal comma: 12.5 hours shows as "12,5".
    LTotalHorasDepart2->setText(QLocale(QLocale::Spanish).toString(total));
}

void TMarcoDatos::DataSourceAsigDepartDataChange(Guardada guardada)
{
    if (!DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando) return;
    plat::Tabla &t = DataMod->TablaAsigDepart;
    // A row still being inserted is left alone; it is read once it is posted.
    if (GridActual != DBGridAsigDepart || !t.Active() || t.State() == plat::EstadoTabla::Insercion) return;
    if (!ALeer(t, guardada)) return;
    const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
    // Cambia decides whether the row really changed and so whether the data counts as modified;
    // the row is copied into its memory line either way once ALeer let it through.
    if (Cambia(t, guardada)) {
        DatosModificados = 1;
        CambiosEnDatos = 1;
        CambiosEnPagina = 1;
    }
    LeeFilaAsigDepart(id);
}

// ---------------------------------------------------------------- lines and table

void TMarcoDatos::SalvaAsigDepart()
{
    ::SalvaAsigDepart();
}

void TMarcoDatos::LeeAsigDepart()
{
    ::LeeAsigDepart();
    // Reading may leave errors, so the error panel is adjusted to them.
    if (Principal *p = PrincipalInstalada()) p->AjustaPanelErrores();
}

void TMarcoDatos::LeeFilaAsigDepart(int id)
{
    ::LeeFilaAsigDepart(DataMod->TablaAsigDepart, id);
}

// ---------------------------------------------------------------- lines from entries

void TMarcoDatos::BReconstruirDepartClick()
{
    // An empty name makes ReconstruyeDepart rebuild the department currently shown.
    ReconstruyeDepart(QString());
}

void TMarcoDatos::MEnviaraDepartClick()
{
    // Pending edits are finished first, so the IDs collected below are those of saved entries.
    if (!TerminaEdiciones()) return;
    std::vector<std::int32_t> elegidas;
    if (EnTablaPGA()) {
        // The entry of the cross table's current cell.
        const int e = SesionDeCelda(OvcTablePGA->FilaActiva(), OvcTablePGA->ColumnaActiva());
        if (e == IdVacio) return;
        elegidas.push_back(e);
    } else {
        // Outside the cross table entries come only from the entries grid, and only from its
        // selected rows.
        if (!GridActual || TablaActual != &DataMod->TablaAsig || GridActual->Seleccion().empty()) return;
        plat::Tabla &t = *TablaActual;
        // The current row is bookmarked and the controls frozen while the selection is walked,
        // then both are restored.
        const plat::Marca marca = t.GetBookmark();
        t.DisableControls();
        for (std::int64_t r : GridActual->Seleccion()) {
            // At most 1000 entries are sent; selected rows beyond that are left out.
            if (elegidas.size() >= 1000) break;
            const plat::Marca m{r};
            if (!t.GotoBookmarkIfValid(m)) continue;
            elegidas.push_back(t.FieldByName(QStringLiteral("ID")).AsInteger());
        }
        t.GotoBookmarkIfValid(marca);
        t.EnableControls();
    }
    // Cancelling the department search sends nothing; on acceptance the department is the dialog's
    // current row.
    if (!wwSearchDialogDepart->Ejecuta(this)) return;
    const QString nombre = DepartamentoActual();
    if (nombre.isEmpty()) return;
    ::ReconstruyeDepart(nombre, &elegidas);
    SalvaAsigDepart();
    DatosModificados = 1;
    Informa(Mensaje(txt::Otros::SProcesoFin));
}

void TMarcoDatos::ReconstruyeDepart(const QString &nombre)
{
    // A non-empty name skips the rebuild here: the lines are only saved and, on this tab,
    // refreshed.
    if (nombre.isEmpty()) {
        // The lines typed so far are the ones the rebuild extends.
        ::LeeAsigDepart();
        ::ReconstruyeDepart(DepartamentoActual());
    }
    SalvaAsigDepart();
    DatosModificados = 1;
    CambiosEnDatos = 1;
    // The grid and totals are refreshed only when this tab is the current one.
    if (GridActual == DBGridAsigDepart) {
        FiltraDepart();
        TotalesDepart();
    }
}

void TMarcoDatos::BMarcarDepartClick()
{
    MarcaLineasDepart(true);
}

void TMarcoDatos::BDesmarcarDepartClick()
{
    MarcaLineasDepart(false);
}

void TMarcoDatos::MarcaLineasDepart(bool marca)
{
    plat::Tabla &t = DataMod->TablaAsigDepart;
    // The walk covers the rows of the filter, so only the shown department's lines are marked or
    // unmarked.
    if (!t.Active() || t.IsEmpty()) return;
    const plat::Marca donde = t.GetBookmark();
    t.DisableControls();
    {
        // With ActualizandoTablas at 1 the row handler ignores each Post, so the memory line is
        // set directly below instead.
        Compuerta actualizando(DataMod->ActualizandoTablas);
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            t.FieldByName(QStringLiteral("MARCA")).SetAsBoolean(marca);
            t.Post();
            const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
            // A memory line is set only when its slot is in range and holds the same ID.
            if (id >= 0 && id < MaxAsigDepart && ListaAsigDepart[id].ID == id)
                ListaAsigDepart[id].MARCA = marca;
        }
        // Going back to the saved row while the gate is still held keeps that move from running
        // the row handler too.
        t.GotoBookmarkIfValid(donde);
    }
    t.EnableControls();
    DatosModificados = 1;
    CambiosEnDatos = 1;
}

// ---------------------------------------------------------------- the grid's focus

void TMarcoDatos::DBGridAsigDepartEnter()
{
    DesactivaEdicion();
    plat::Tabla &t = DataMod->TablaAsigDepart;
    // A department without lines starts with one to type into.
    if (t.Active() && t.IsEmpty() && t.OnNewRecord && !DataMod->TablaDepart.IsEmpty()) {
        try {
            // If starting that line aborts, the abort is dropped and the grid stays empty.
            t.Edit();
        } catch (const plat::Aborta &) {
        }
    }
    for (Orden o : {Orden::SuprimirLinea, Orden::Insertar, Orden::DuplicarLinea, Orden::Buscar})
        HabilitaOrden(o, true);
}

void TMarcoDatos::DBGridAsigDepartExit()
{
    // Leaving the grid drops its selection and switches off the orders that act on selected rows,
    // sending to a department among them.
    DBGridAsigDepart->VaciaSeleccion();
    DBGridAsigDepart->viewport()->update();
    for (Orden o : {Orden::Pegar, Orden::Cortar, Orden::Copiar, Orden::RecuperarLinea, Orden::EnviaraDepart})
        HabilitaOrden(o, false);
}

void TMarcoDatos::wwDBLookupComboDlgProfes3Enter()
{
    // The list offers the department's teachers (another lookup may have
    // shown it whole meanwhile).
    plat::Tabla &profes = DataMod->TablaProfList;
    profes.SetFilter(plat::Condicion::Igual(QStringLiteral("DEPART"), DepartamentoActual()));
    profes.SetFiltered(true);
}

// ---------------------------------------------------------------- the department folder

void TMarcoDatos::BExportarDepartClick()
{
    // Earlier errors are cleared, and the lines typed in the grid are read into memory so that the
    // export carries them.
    VaciaErrores();
    if (Principal *p = PrincipalInstalada()) p->AjustaPanelErrores();
    ::LeeAsigDepart();
    QString error;
    int lineas = 0;
    {
        // The busy cursor lasts only for the export itself; a failed export warns and the folder
        // is never asked for.
        plat::CursorOcupado cursor;
        if (!ExportaDepart(DepartamentoActual(), &error, &lineas)) {
            Aviso(error);
            return;
        }
    }
    const QString destino = EligeCarpetaDepart(this, Mensaje(txt::Otros::SSelecDestino));
    if (destino.isEmpty()) return;
    QString aviso;
    // When the folder already holds the department's tables, the user is asked with No as the
    // default, and only Yes copies again with replacing.
    CopiaDepart r = CopiaCarpetaDepart(destino, &aviso);
    // The department's tables there may hold what it did in ZelvarDep:
    // replaced only when the user says so, and No writes nothing.
    if (r == CopiaDepart::ConTablas) {
        if (plat::Ui().Caja(MensajeF(txt::Otros::SReemplazaDepart, {QDir::toNativeSeparators(destino)}),
                            TituloAdvertencia, plat::Icono::Pregunta, plat::Botones::SiNo,
                            plat::RespNo) != plat::RespSi)
            return;
        r = CopiaCarpetaDepart(destino, &aviso, ReemplazoDepart::Reemplazar);
    }
    // A second ConTablas result after replacing counts as done, like Hecha.
    switch (r) {
    case CopiaDepart::MismaCarpeta:
        Aviso(Mensaje(txt::Otros::SNoExpCarpeta));
        return;
    case CopiaDepart::Incompleta:
        Aviso(aviso);
        return;
    case CopiaDepart::ConTablas:
    case CopiaDepart::Hecha:
        break;
    }
    // Without an active line only the teachers' availability travels: said,
    // so that nobody waits for the department's shares.
    if (lineas == 0)
        Informa(MensajeF(txt::Otros::SSoloCuadrosDepart, {DepartamentoActual().trimmed()}));
    else
        Informa(Mensaje(txt::Otros::SProcesoFin));
}

void TMarcoDatos::BImportarDepartClick()
{
    // The lines are read into memory first, so the import adds to what was typed.
    VaciaErrores();
    if (Principal *p = PrincipalInstalada()) p->AjustaPanelErrores();
    ::LeeAsigDepart();
    const QString origen = EligeCarpetaDepart(this, Mensaje(txt::Otros::SSelecOrigen));
    ResultadoImportaDepart r;
    {
        plat::CursorOcupado cursor;
        // The department imported into is the name on the header label, as TotalesDepart last set
        // it.
        r = ImportaDepart(LDepartDepart2->text(), origen);
    }
    // Every failure warns and returns before anything is saved; a different week is also told when
    // nothing of the department came.
    switch (r.estado) {
    case ResultadoImportaDepart::SinDatos:
        Aviso(Mensaje(txt::Otros::SNoDatosImport));
        return;
    case ResultadoImportaDepart::Danada:
        Aviso(MensajeF(txt::Otros::SErrTablaDepart, {r.detalle}));
        return;
    case ResultadoImportaDepart::NoCopiada:
        Aviso(r.detalle);
        return;
    case ResultadoImportaDepart::NadaDelDepart:
        Aviso(Mensaje(txt::Otros::SNoDatosDepart));
        if (r.semanaDistinta) Aviso(Mensaje(txt::Otros::SSemanaDepart));
        return;
    case ResultadoImportaDepart::Hecha:
        break;
    }
    // After a good import the lines are saved, the tab refreshed and the preferences panel updated
    // before the week is warned about.
    SalvaAsigDepart();
    if (GridActual == DBGridAsigDepart) {
        FiltraDepart();
        TotalesDepart();
    }
    ActualizaPanelPref();
    if (r.semanaDistinta) Aviso(Mensaje(txt::Otros::SSemanaDepart));
    // The import adds a teacher of the folder beside those a line had: lines
    // that now give more groups than they have are named, as the checks
    // before their entries are made would name them, to be put right.
    QString fin = Mensaje(txt::Otros::SProcesoFin);
    const std::vector<LineaDemasiados> demasiados =
        LineasConDemasiadosGrupos(LDepartDepart2->text(), r.lineas);
    if (!demasiados.empty()) {
        const QString tabla = QLatin1String(kTablaDepart);
        AnadeError(Mensaje(txt::Otros::SErrDepart), tabla, -1, -1);
        QStringList numeros;
        for (const LineaDemasiados &l : demasiados) {
            AnadeError(MensajeF(txt::Otros::SErrDemasGruposDepart, {l.dados, l.tiene, l.numero}), tabla,
                       l.numero - 1, 10);
            numeros << QString::number(l.numero);
        }
        if (Principal *p = PrincipalInstalada()) p->AjustaPanelErrores();
        fin += QStringLiteral("\n\n") +
               MensajeF(txt::Otros::SDemasGruposDepart, {numeros.join(QStringLiteral(", "))});
    }
    Informa(fin);
}

void TMarcoDatos::BCrearAsignaturasClick()
{
    ::LeeAsigDepart();
    // The lines are read into memory first, so the entries are made from what the grid shows.
    CreacionDepart r;
    {
        plat::CursorOcupado cursor;
        r = CreaAsignaturasDepart(DepartamentoActual());
    }
    Principal *p = PrincipalInstalada();
    if (p) p->AjustaPanelErrores();
    // Only errors lead to showing the first of them; any other result that is not Hecha ends
    // without a message.
    if (r != CreacionDepart::Hecha) {
        if (r == CreacionDepart::Errores) MuestraPrimerError();
        return;
    }
    {
        plat::CursorOcupado cursor;
        // Entries whose teacher comes from a pool need the option and the
        // teachers' row "*".
        if (ProfIndet) LlenaTablaProf();
        // The entries and their teachers are reloaded into their tables, then the texts are
        // translated again.
        LlenaTablaAsig();
        LlenaTablaAsigProf();
        Traduce();
    }
    Informa(Mensaje(txt::Otros::SProcesoFin));
}
