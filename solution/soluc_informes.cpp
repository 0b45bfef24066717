// The report tabs of a solution window: eight lists of sessions (unplaced,
// placed, fixed, marked, reassigned, and those that break a prohibition, a
// preference or the alternation of their subject) and two lists of teachers
// (their counts, and the hours each has free), each filled from the solution
// in memory into a working table of the data module whenever its tab is
// shown; and the comments tab, which edits the solution's comment and the
// comment of the current timetable.

#include "solution/soluc_informes.h"

#include "core/archivos_textos.h"
#include "core/busquedas.h"
#include "core/comentarios.h"
#include "core/principal.h"
#include "dataentry/datos.h"
#include "dataentry/datos_textos.h"
#include "dialogs/colornomasg.h"
#include "dialogs/prefer.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/arbolcond_textos.h"
#include "engine/edicion_textos.h"
#include "engine/evaluacion.h"
#include "engine/poner.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "solution/buscases_textos.h"
#include "solution/districonex.h"
#include "solution/infosesion.h"
#include "solution/soluc_estado_textos.h"
#include "solution/soluc_informes_textos.h"
#include "ui/busqueda.h"
#include "ui/formas.h"
#include "ui/fuentes.h"
#include "ui/mascara.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>
#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

const InformeSolucDef kInformesSoluc[kNumInformes] = {
    {"sincolocar", "TablaSinColocar", "DBGridSinColocar", &TDataMod::TablaSinColocar,
     &TMarcoSoluc::DBGridSinColocar, &TMarcoSoluc::TabSinColocar},
    {"colocadas", "TablaColocadas", "DBGridColocadas", &TDataMod::TablaColocadas,
     &TMarcoSoluc::DBGridColocadas, &TMarcoSoluc::TabColocadas},
    {"fijas", "TablaFijas", "DBGridFijas", &TDataMod::TablaFijas, &TMarcoSoluc::DBGridFijas,
     &TMarcoSoluc::TabFijas},
    {"libres", "TablaReasig", "DBGridReasig", &TDataMod::TablaReasig, &TMarcoSoluc::DBGridReasig,
     &TMarcoSoluc::TabLibres},
    {"marcadas", "TablaMarcadas", "DBGridMarcadas", &TDataMod::TablaMarcadas, &TMarcoSoluc::DBGridMarcadas,
     &TMarcoSoluc::TabMarcadas},
    {"nopref", "TablaNoPref", "DBGridNoPref", &TDataMod::TablaNoPref, &TMarcoSoluc::DBGridNoPref,
     &TMarcoSoluc::TabNoPrefer},
    {"noprohib", "TablaNoProhib", "DBGridNoProhib", &TDataMod::TablaNoProhib, &TMarcoSoluc::DBGridNoProhib,
     &TMarcoSoluc::TabNoProhib},
    {"noalter", "TablaNoAlter", "DBGridNoAlter", &TDataMod::TablaNoAlter, &TMarcoSoluc::DBGridNoAlter,
     &TMarcoSoluc::TabNoAlter},
    {"infoprof", "TablaInfoProf", "DBGridInfoProf", &TDataMod::TablaInfoProf, &TMarcoSoluc::DBGridInfoProf,
     &TMarcoSoluc::TabInfHorProf},
    {"profdisp", "TablaProfDisp", "DBGridProfDisp", &TDataMod::TablaProfDisp, &TMarcoSoluc::DBGridProfDisp,
     &TMarcoSoluc::TabProfDisp},
};

int InformePorNombre(const QString &nombre)
{
    for (int i = 0; i < kNumInformes; ++i)
        if (nombre == QLatin1String(kInformesSoluc[i].nombre)) return i;
    return -1;
}

plat::Tabla *TablaInforme(int informe)
{
    if (!DataMod || informe < 0 || informe >= kNumInformes) return nullptr;
    return &(DataMod->*kInformesSoluc[informe].cursor);
}

namespace {

// The day letters of the teacher-availability columns, Monday to Sunday.
const char kLetrasDias[] = "LMXJVSD";

// The columns of the grids and their least widths in characters; a title
// that needs more widens its column.
std::vector<ColumnaTabla> ColumnasSesiones()
{
    return {
        {"NUM", {}, 4},   {"ASIG", {}, 7},    {"PROF", {}, 7},     {"PROFR", {}, 7},    {"GRUP", {}, 7},
        {"GRUPR", {}, 7}, {"AULA", {}, 7},    {"AULAR", {}, 7},    {"SESION", {}, 5},   {"TIPO", {}, 4},
        {"CON", {}, 5},   {"CONFLEX", {}, 5}, {"NIVELCON", {}, 5}, {"DIAHORA", {}, 16},
    };
}

std::vector<ColumnaTabla> ColumnasInfoProf()
{
    return {
        {"NUM", {}, 5},       {"PROF", {}, 10},     {"NOMPROF", {}, 40},
        {"PUESTAS", {}, 8},   {"SINPONER", {}, 9},  {"HUECOS", {}, 8},
        {"PERMANEN", {}, 11}, {"HDISPEXT", {}, 10}, {"MAXMIN", {}, 10},
    };
}

std::vector<ColumnaTabla> ColumnasProfDisp()
{
    std::vector<ColumnaTabla> c = {{"NUM", {}, 4}, {"PROF", {}, 10}, {"NOMPROF", {}, 40}};
    for (int d = 0; d < 7; ++d)
        for (int h = 1; h <= 20; ++h) {
            const QString n = QLatin1Char(kLetrasDias[d]) + QString::number(h);
            c.push_back({n, n, 3});
        }
    return c;
}

// A column's title, and its width widened to the title's longest line.
void PonTitulo(RejillaDatos *g, const std::vector<ColumnaTabla> &columnas, const char *campo,
               const QString &titulo)
{
    const QString c = QLatin1String(campo);
    if (g->ColumnaDeCampo(c) < 0) return;
    g->PonTituloColumna(c, titulo);
    int ancho = 0;
    for (const ColumnaTabla &x : columnas)
        if (x.campo == c) ancho = x.ancho;
    for (const QString &linea : titulo.split(QLatin1Char('~')))
        ancho = std::max<int>(ancho, int(linea.size()) + 1);
    g->PonAnchoColumna(c, ancho);
}

void Oculta(QWidget *w)
{
    if (w) w->hide();
}

// The docked panels that a teachers' report or the comments leave no room for.
void OcultaPaneles()
{
    Oculta(FormDistriConex);
    Oculta(FormColorNomAsg);
    Oculta(FormInfoSesion);
    Oculta(FormPref);
}

// The abbreviation of record `id` of a teacher, group or room table while
// the index is below IdVarios (and within the array); empty otherwise.
std::string_view Abrev(const ProfRec *tabla, std::int32_t id)
{
    if (!tabla || id < 0 || id >= IdVarios || id >= CapacidadTabla(tabla)) return {};
    return {tabla[id].ABREV, strnlen(tabla[id].ABREV, sizeof tabla[id].ABREV)};
}

std::string_view AbrevNomAsg(std::int32_t id)
{
    if (!ListaNomAsg || id < 0 || id >= MaxNomAsg) return {};
    return {ListaNomAsg[id].ABREV, strnlen(ListaNomAsg[id].ABREV, sizeof ListaNomAsg[id].ABREV)};
}

// A number of a subject entry as "%d"; empty for none.
QString NumeroEntrada(std::int32_t n)
{
    return n == IdVacio ? QString() : QString::number(n);
}

// The hourglass for the length of a filling.
struct Espera
{
    Espera() { plat::Prog().CursorEspera(true); }
    ~Espera() { plat::Prog().CursorEspera(false); }
};

// A report table without its rows, on its index NUM and open; its grids
// hear nothing until Reabre. False (the user told) when the table cannot be
// written.
bool VaciaInforme(plat::Tabla &t)
{
    t.DisableControls();
    try {
        if (t.Active()) t.Close();
        DataMod->VaciaTabla(t);
        t.SetIndexName(QStringLiteral("NUM"));
        t.Open();
        return true;
    } catch (const plat::ErrorTabla &e) {
        if (t.Active()) t.Close();
        t.EnableControls();
        plat::Ui().Caja(Mensaje(txt::Otros::SImposibleAbrir) + QLatin1Char('\n') + e.Texto(), TituloAtencion,
                        plat::Icono::Exclamacion, plat::Botones::Ok);
        return false;
    }
}

// Closed and opened again, its grids told, on its first row.
void Reabre(plat::Tabla &t)
{
    try {
        t.Close();
        t.EnableControls();
        t.Open();
        t.First();
    } catch (const plat::ErrorTabla &) {
        // A table that was just written opens; a grid over a closed table
        // shows no rows.
    }
}

// Whether session s is listed by session report `informe`.
bool Listada(int informe, const SesionRec &s)
{
    const bool puesta = s.Inicio != -1;
    switch (informe) {
    case kInfSinColocar:
        return !puesta;
    case kInfColocadas:
        return puesta;
    case kInfFijas:
        return puesta && (s.Flags & kFijada);
    case kInfMarcadas:
        return puesta && (s.Flags & kMarcada);
    case kInfReasig:
        return s.ProfReasig < IdVarios || s.GrupReasig < IdVarios || s.AulaReasig < IdVarios;
    case kInfNoProhib:
    case kInfNoPref: {
        if (!puesta) return false;
        // The session's own cells: the test takes the start of its ring.
        const int r = PrefSesion(s, InicioAnillo(s));
        if (informe == kInfNoProhib) return r == -1 || r == -2 || r == -3 || r == -7;
        return r == -4 || r == -5 || r == -6 || r == -8;
    }
    case kInfNoAlter: {
        if (!puesta) return false;
        const AsigAuxRec *x = RegAuxAsig(s.Asig);
        const int w = x ? x->SesSemana : 0;
        if (w <= 1 || w > NDias - 2) return false;
        const int nivel = w == NDias - 2 ? 1 : 2;
        return ValoraAlternancia(s, s.Inicio, nivel) <= 0;
    }
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The grids

void TMarcoSoluc::CreaInformes()
{
    QFont fuente;
    if (FuenteRejillaConf.Nombre[0]) fuente = FuenteQt(FuenteRejillaConf);
    const std::vector<ColumnaTabla> sesiones = ColumnasSesiones(), infoProf = ColumnasInfoProf(),
                                    profDisp = ColumnasProfDisp();
    namespace s = txt::Soluciones;
    auto menu = [this](const char *nombre,
                       std::initializer_list<std::tuple<QAction **, const TextoDef *, int>> items) {
        auto *m = new QMenu(this);
        m->setObjectName(QLatin1String(nombre));
        for (const auto &[accion, texto, tecla] : items) {
            QAction *a = Nombra(new QAction(m), *texto);
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(tecla)));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            m->addAction(a);
            *accion = a;
        }
        return m;
    };
    PopupMenuSinColocar =
        menu("PopupMenuSinColocar", {{&MCopiar1, &s::MCopiar1, Qt::Key_C},
                                     {&MEditar2, &s::MEditar2, Qt::Key_E},
                                     {&MPonerGenerar, &s::MPonerGenerar, Qt::Key_G},
                                     {&MAsistentePonerGenerar, &s::MAsistentePonerGenerar, Qt::Key_A}});
    PopupMenuOtrosInformes =
        menu("PopupMenuOtrosInformes", {{&MCopiar2, &s::MCopiar2, Qt::Key_C},
                                        {&MEditar1, &s::MEditar1, Qt::Key_E},
                                        {&MMoverGenerar1, &s::MMoverGenerar1, Qt::Key_G},
                                        {&MAsistenteMoverGenerar, &s::MAsistenteMoverGenerar, Qt::Key_A}});
    connect(MCopiar1, &QAction::triggered, this, &TMarcoSoluc::MCopiar1Click);
    connect(MCopiar2, &QAction::triggered, this, &TMarcoSoluc::MCopiar1Click);
    connect(MEditar2, &QAction::triggered, this, &TMarcoSoluc::MEditar2Click);
    connect(MEditar1, &QAction::triggered, this, &TMarcoSoluc::MEditar2Click);
    connect(MPonerGenerar, &QAction::triggered, this, &TMarcoSoluc::MPonerGenerarClick);
    connect(MMoverGenerar1, &QAction::triggered, this, &TMarcoSoluc::MMoverGenerarClick);
    connect(PopupMenuSinColocar, &QMenu::aboutToShow, this, &TMarcoSoluc::PopupMenuSinColocarPopup);
    connect(PopupMenuOtrosInformes, &QMenu::aboutToShow, this, &TMarcoSoluc::PopupMenuOtrosInformesPopup);
    connect(MAsistentePonerGenerar, &QAction::triggered, this, &TMarcoSoluc::MAsistentePonerGenerarClick);
    connect(MAsistenteMoverGenerar, &QAction::triggered, this, &TMarcoSoluc::MAsistenteMoverGenerarClick);

    for (int i = 0; i < kNumInformes; ++i) {
        const InformeSolucDef &inf = kInformesSoluc[i];
        Pagina *pagina = this->*inf.pagina;
        auto *g = new RejillaDatos(pagina);
        g->setObjectName(QLatin1String(inf.rejilla));
        g->PonSoloLectura(true);
        g->PonFilaEntera(true);
        g->PonOpcionesTeclas(0);
        g->setAlternatingRowColors(true);
        g->PonLineasTitulo(2);
        // A list is read, not typed into: every name whole where the window
        // has room, so that the user can tell which group's session it is.
        g->PonAnchoAlContenido(true);
        if (FuenteRejillaConf.Nombre[0] && i < kNumInformesSesiones) g->setFont(fuente);
        g->PonTabla(TablaInforme(i));
        g->FijaColumnas(i < kNumInformesSesiones ? sesiones : i == kInfInfoProf ? infoProf : profDisp);
        const QString nombre = QLatin1String(inf.nombre);
        g->OnTitleButtonClick = [this, nombre](const QString &campo) {
            NombreInforme = nombre;
            DBGridSinColocarTitleButtonClick(campo);
        };
        g->OnCalcTitleAttributes = [this, nombre](const QString &campo, QColor &color) {
            const QString antes = NombreInforme;
            NombreInforme = nombre;
            DBGridSinColocarCalcTitleAttributes(campo, color);
            NombreInforme = antes;
        };
        if (i < kNumInformesSesiones) {
            g->OnDblClick = [this] { MEditar2Click(); };
            g->OnEnter = [this] { MuestraFilaInforme(); };
        }
        if (i != kInfInfoProf) {
            QMenu *popup = i == kInfSinColocar ? PopupMenuSinColocar : PopupMenuOtrosInformes;
            g->addActions(popup->actions());
            g->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(g, &QWidget::customContextMenuRequested, this,
                    [g, popup](const QPoint &p) { popup->popup(g->viewport()->mapToGlobal(p)); });
        }
        pagina->layout()->addWidget(g);
        this->*inf.grid = g;
    }
    PopupMenuSinColocarPopup();
    PopupMenuOtrosInformesPopup();

    TabSinColocar->OnShow = [this](Pagina &) { TabSinColocarShow(); };
    TabColocadas->OnShow = [this](Pagina &) { TabColocadasShow(); };
    TabFijas->OnShow = [this](Pagina &) { TabFijasShow(); };
    TabMarcadas->OnShow = [this](Pagina &) { TabMarcadasShow(); };
    TabLibres->OnShow = [this](Pagina &) { TabLibresShow(); };
    TabNoProhib->OnShow = [this](Pagina &) { TabNoProhibShow(); };
    TabNoPrefer->OnShow = [this](Pagina &) { TabNoPreferShow(); };
    TabNoAlter->OnShow = [this](Pagina &) { TabNoAlterShow(); };
    TabInfHorProf->OnShow = [this](Pagina &) { TabInfHorProfShow(); };
    TabProfDisp->OnShow = [this](Pagina &) { TabProfDispShow(); };

    // A move of a session report's cursor (a click, the keys, a title's new
    // order) shows the row's session.
    using Aviso = plat::EnlaceDatos::Aviso;
    for (int i = 0; i < kNumInformesSesiones; ++i) {
        plat::Tabla *t = TablaInforme(i);
        if (!t) continue;
        enlacesInformes_[i].funcion = [this, i](Aviso a, std::int64_t, const plat::Campo *) {
            if (a != Aviso::Posicion && a != Aviso::Datos) return;
            const Pagina *p = PageControl->PaginaActiva();
            const Pagina *enFrente = p == TabOtros ? PageControlOtros->PaginaActiva() : p;
            if (enFrente == this->*kInformesSoluc[i].pagina && isVisible()) DataSourceInformesDataChange();
        };
        t->Conecta(&enlacesInformes_[i]);
    }

    CreaComentarios();

    // The timetable popup's commands of permutation, exchange and the move
    // by the generator; the popup enables an item that has its command.
    for (const auto &[accion, mando] : {std::pair{MPermutar, &TMarcoSoluc::MPermutarClick},
                                        std::pair{MIntercambiar, &TMarcoSoluc::MIntercambiarClick},
                                        std::pair{MMoverGenerar, &TMarcoSoluc::MMoverGenerarClick},
                                        std::pair{MAsistenteMoverGenerar2, &TMarcoSoluc::MAsistenteMoverGenerarClick}}) {
        connect(accion, &QAction::triggered, this, mando);
        accion->setProperty("conMando", true);
    }
}

void TMarcoSoluc::CreaComentarios()
{
    namespace s = txt::Soluciones;
    auto *caja = new QWidget(TabComent);
    caja->setObjectName(QStringLiteral("PanelComent"));
    auto *v = new QVBoxLayout(caja);
    v->setContentsMargins(8, 4, 8, 4);
    v->setSpacing(2);
    LComent = Nombra(new QLabel(caja), s::LComent);
    MemoComent = new Memo(caja);
    MemoComent->setObjectName(QStringLiteral("MemoComent"));
    MemoComent->PonLongitudMaxima(1190);
    MemoComent->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoComent->setTabChangesFocus(false);
    // A low solution panel still shows the timetables: the memos ask for
    // little height of their own.
    MemoComent->setMinimumHeight(24);
    LComent->setBuddy(MemoComent);
    v->addWidget(LComent);
    v->addWidget(MemoComent, 3);
    v->addSpacing(6);

    auto *fila = new QHBoxLayout;
    LComentIndiv = Nombra(new QLabel(caja), s::LComentIndiv);
    LAplicar = Nombra(new QLabel(caja), s::LAplicar);
    EdAplicar = new QLineEdit(caja);
    EdAplicar->setObjectName(QStringLiteral("EdAplicar"));
    PonLargoLetras(EdAplicar, 10);
    EdAplicar->setFixedWidth(EdAplicar->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 11);
    LAplicar->setBuddy(EdAplicar);
    fila->addWidget(LComentIndiv, 1);
    fila->addWidget(LAplicar);
    fila->addWidget(EdAplicar);
    v->addLayout(fila);
    MemoComentIndiv = new Memo(caja);
    MemoComentIndiv->setObjectName(QStringLiteral("MemoComentIndiv"));
    // A timetable's comment keeps 299 characters and its terminator.
    MemoComentIndiv->PonLongitudMaxima(kLargoComentarioHorario);
    MemoComentIndiv->setTabChangesFocus(false);
    MemoComentIndiv->setMinimumHeight(24);
    LComentIndiv->setBuddy(MemoComentIndiv);
    v->addWidget(MemoComentIndiv, 1);
    TabComent->layout()->addWidget(caja);

    TabComent->OnShow = [this](Pagina &) { TabComentShow(); };
    TabComent->OnExit = [this](Pagina &) { TabComentExit(); };
    for (QWidget *w : {static_cast<QWidget *>(MemoComent), static_cast<QWidget *>(MemoComentIndiv),
                       static_cast<QWidget *>(EdAplicar)})
        w->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Session reports

void TMarcoSoluc::LlenaInformeSesiones(int informe, bool sigue)
{
    if (informe == kInfNoProhib && !sigue) OcultaPaneles();
    Espera espera;
    NombreInforme = QLatin1String(kInformesSoluc[informe].nombre);
    plat::Tabla *t = TablaInforme(informe);
    if (!t || !VaciaInforme(*t)) return;
    LlenandoInformes = 1;
    int fila = 0;
    try {
        for (int i = 0; i <= UltimaSesion; ++i) {
            const SesionRec *s = RegSesion(i);
            if (!s || !RegAsig(s->Asig) || !CuentaComoSesion(*s)) continue;
            if (Listada(informe, *s)) AnadeFilaInforme(i, fila++);
        }
    } catch (const plat::ErrorTabla &e) {
        plat::Ui().Caja(Mensaje(txt::Otros::SImposibleAbrir) + QLatin1Char('\n') + e.Texto(), TituloAtencion,
                        plat::Icono::Exclamacion, plat::Botones::Ok);
    }
    Reabre(*t);
    TraduceInformes();
    if (sigue) return;
    LlenandoInformes = 0;
    DataSourceInformesDataChange();
}

void TMarcoSoluc::AnadeFilaInforme(int sesion, int fila)
{
    const int informe = InformePorNombre(NombreInforme);
    if (informe < 0 || informe >= kNumInformesSesiones) return;
    plat::Tabla *t = TablaInforme(informe);
    const SesionRec *s = RegSesion(sesion);
    if (!t || !t->Active() || !s) return;
    t->Append();
    auto campo = [t](const char *nombre) -> plat::Campo & { return t->FieldByName(QLatin1String(nombre)); };
    campo("POSICION").SetAsInteger(sesion);
    campo("NUM").SetAsInteger(fila + 1);
    campo("ASIG").SetAsAnsi(AbrevNomAsg(s->NomAsg));
    // A teacher from a pool shows the pool's teacher; a session of several
    // rooms the room chosen for it.
    campo("PROF").SetAsAnsi(s->Prof < IdVarios ? Abrev(ListaProf, s->Prof)
                                               : Abrev(ListaProf, s->ProfElegido));
    campo("PROFR").SetAsAnsi(Abrev(ListaProf, s->ProfReasig));
    campo("GRUP").SetAsAnsi(Abrev(ListaGrup, s->Grup));
    campo("GRUPR").SetAsAnsi(Abrev(ListaGrup, s->GrupReasig));
    campo("AULA").SetAsAnsi(s->Aula < IdVarios ? Abrev(ListaAula, s->Aula)
                                               : Abrev(ListaAula, s->AulaElegida));
    campo("AULAR").SetAsAnsi(Abrev(ListaAula, s->AulaReasig));
    // The length in hours: the session's own when it is longer than one
    // step, else its parts from this one on.
    const int paso = 2 - MediasHoras;
    const int largo = s->Duracion > paso ? s->Duracion : (s->NPartes - s->Parte) * paso;
    campo("SESION").SetAsString(largo > 0 ? QString::number(largo * 0.5, 'f', 1) : QString());
    campo("TIPO").SetAsString(s->Tipo > ' ' ? QString(QLatin1Char(char(s->Tipo))) : QString());
    if (const AsigRec *e = RegAsig(s->Asig)) {
        campo("CON").SetAsString(NumeroEntrada(e->NCON));
        campo("CONFLEX").SetAsString(NumeroEntrada(e->NCONFLEX));
        campo("NIVELCON").SetAsString(NumeroEntrada(e->NIVELCON));
    }
    QString diaHora = QStringLiteral(".......");
    if (s->Inicio != -1 && NHoras > 0) {
        const int dia = s->Inicio / (2 * NHoras), media = s->Inicio % (2 * NHoras);
        diaHora = (dia >= 0 && dia < 7 ? NombresDias[dia] : QString()) + QStringLiteral(" (") +
                  QString::number((media + 2) * 0.5, 'f', 1) + QLatin1Char(')');
    }
    campo("DIAHORA").SetAsString(diaHora);
    t->Post();
}

void TMarcoSoluc::TabSinColocarShow()
{
    LlenaInformeSesiones(kInfSinColocar);
}

void TMarcoSoluc::TabColocadasShow()
{
    LlenaInformeSesiones(kInfColocadas);
}

void TMarcoSoluc::TabFijasShow()
{
    LlenaInformeSesiones(kInfFijas);
}

void TMarcoSoluc::TabMarcadasShow()
{
    LlenaInformeSesiones(kInfMarcadas);
}

void TMarcoSoluc::TabLibresShow()
{
    LlenaInformeSesiones(kInfReasig);
}

void TMarcoSoluc::TabNoProhibShow()
{
    LlenaInformeSesiones(kInfNoProhib);
}

void TMarcoSoluc::TabNoPreferShow()
{
    LlenaInformeSesiones(kInfNoPref);
}

void TMarcoSoluc::TabNoAlterShow()
{
    LlenaInformeSesiones(kInfNoAlter);
}

void TMarcoSoluc::RellenaInformeEnFrente(std::uint32_t &rellenados)
{
    const Pagina *p = PageControl->PaginaActiva();
    const Pagina *enFrente = p == TabOtros ? PageControlOtros->PaginaActiva() : p;
    for (int i = 0; i < kNumInformes; ++i) {
        if (enFrente != this->*kInformesSoluc[i].pagina) continue;
        if (rellenados & (1u << i)) return;
        rellenados |= 1u << i;
        plat::Tabla *t = TablaInforme(i);
        if (!t) return;
        // The row the user is on: its session, or its teacher; and the
        // order a title click gave the rows.
        const bool sesiones = i < kNumInformesSesiones;
        const QString clave = sesiones ? QStringLiteral("POSICION") : QStringLiteral("NUM");
        const bool habia = t->Active() && !t->IsEmpty();
        const int valor = habia ? t->FieldByName(clave).AsInteger() : -1;
        const int fila = habia ? t->RecNo() : 1;
        const QString orden = t->Active() ? t->IndexName() : QString();
        // The panel shows its own session, which the notice reloads: no
        // row's session replaces it meanwhile.
        const int llenando = LlenandoInformes;
        LlenandoInformes = 1;
        // The rows come back whole: where the user's row is the same row,
        // every window showing the report keeps it where it stood, so that
        // nothing moves under the pointer.
        std::vector<std::pair<QScrollBar *, int>> alturas;
        for (TMarcoSoluc *m : ListaMarcoSoluc)
            if (m && m->*kInformesSoluc[i].grid) {
                QScrollBar *b = (m->*kInformesSoluc[i].grid)->verticalScrollBar();
                alturas.emplace_back(b, b->value());
            }
        if (sesiones)
            LlenaInformeSesiones(i, true);
        else
            LlenaInformeProfesores(i, true);
        if (t->Active() && !t->IsEmpty()) {
            t->DisableControls();
            try {
                if (!orden.isEmpty() && orden != t->IndexName()) t->SetIndexName(orden);
            } catch (const plat::ErrorTabla &) {
                // The order of the filling stays.
            }
            // The same session where it is still listed; else the row
            // written where the user's was.
            auto busca = [t](const std::function<bool()> &es) {
                for (t->First(); !t->Eof(); t->Next())
                    if (es()) return true;
                return false;
            };
            if (!(valor >= 0 && busca([&] { return t->FieldByName(clave).AsInteger() == valor; })) &&
                !busca([&] { return t->RecNo() == fila; }))
                t->First();
            const bool mismaFila = t->RecNo() == fila;
            t->EnableControls();
            if (mismaFila)
                for (auto [barra, valor] : alturas)
                    barra->setValue(valor);
        }
        LlenandoInformes = llenando;
        return;
    }
}

void TMarcoSoluc::DataSourceInformesDataChange()
{
    if (!LlenandoInformes) MuestraFilaInforme();
}

void TMarcoSoluc::MuestraFilaInforme()
{
    if (FormInfoSesion)
        if (auto *l = FormInfoSesion->findChild<QLabel *>(QStringLiteral("labHoras"))) l->clear();
    const Pagina *p = PageControl->PaginaActiva();
    const Pagina *enFrente = p == TabOtros ? PageControlOtros->PaginaActiva() : p;
    for (int i = 0; i < kNumInformesSesiones; ++i) {
        if (enFrente != this->*kInformesSoluc[i].pagina) continue;
        plat::Tabla *t = TablaInforme(i);
        if (t && t->Active() && !t->IsEmpty())
            MuestraInfoSesion(t->FieldByName(QStringLiteral("POSICION")).AsInteger(), -1);
        return;
    }
}

// ---------------------------------------------------------------------------
// Teacher reports

void TMarcoSoluc::LlenaInformeProfesores(int informe, bool sigue)
{
    if (!sigue) OcultaPaneles();
    Espera espera;
    NombreInforme = QLatin1String(kInformesSoluc[informe].nombre);
    plat::Tabla *t = TablaInforme(informe);
    if (!t || !VaciaInforme(*t)) return;
    const int paso = 2 - MediasHoras;
    try {
        for (int i = 0; i < NProf && i < MaxProf; ++i) {
            const ProfRec &p = ListaProf[i];
            if (p.ID == IdVacio) continue;
            t->Append();
            t->FieldByName(QStringLiteral("NUM")).SetAsInteger(i + 1);
            t->FieldByName(QStringLiteral("PROF")).SetAsAnsi(Abrev(ListaProf, i));
            t->FieldByName(QStringLiteral("NOMPROF"))
                .SetAsAnsi({p.NOMBRE, strnlen(p.NOMBRE, sizeof p.NOMBRE)});
            const std::int32_t *o = OcupProf(i);
            if (informe == kInfInfoProf) {
                int puestas = 0, sinPoner = 0, huecos = 0, permanencia = 0;
                RecuentoHorario(ListaProf, i, puestas, sinPoner, huecos, permanencia);
                t->FieldByName(QStringLiteral("PUESTAS")).SetAsFloat(puestas * 0.5);
                t->FieldByName(QStringLiteral("SINPONER")).SetAsFloat(sinPoner * 0.5);
                t->FieldByName(QStringLiteral("HUECOS")).SetAsFloat(huecos * 0.5);
                t->FieldByName(QStringLiteral("PERMANEN")).SetAsFloat(permanencia * 0.5);
                t->FieldByName(QStringLiteral("HDISPEXT")).SetAsFloat(NDias * NHoras - permanencia / 2);
                // The load of each day: the length of the session at every
                // step of the day, group-type sessions not counted.
                int mayor = 0, menor = 100;
                for (int d = 0; d < NDias && o; ++d) {
                    int carga = 0, anterior = -1;
                    for (int k = 0; k < 2 * NHoras; k += paso) {
                        // A session longer than one step is met again at
                        // its next step: it counts once.
                        const int n = o[d * 2 * NHoras + k];
                        const SesionRec *s = SesionEnUso(n);
                        if (s && n != anterior && s->Tipo != 'G') carga += s->Duracion;
                        anterior = n;
                    }
                    mayor = std::max(mayor, carga);
                    menor = std::min(menor, carga);
                }
                if (!o || NDias <= 0) menor = 0;
                const QString si = Mensaje(txt::Otros::SSi), no = Mensaje(txt::Otros::SNo);
                t->FieldByName(QStringLiteral("MAXMIN"))
                    .SetAsString((mayor > p.MAXHDIA * paso ? no : si) + QStringLiteral(" / ") +
                                 (menor < p.MINHDIA * paso ? no : si));
            } else {
                // An hour is free only when both of its halves are.
                for (int d = 0; d < NDias && d < 7 && o; ++d)
                    for (int h = 0; h < NHoras && h < 20; ++h) {
                        const int c = d * 2 * NHoras + 2 * h;
                        const bool libre = o[c] == -1 && o[c + 1] == -1;
                        t->FieldByName(QLatin1Char(kLetrasDias[d]) + QString::number(h + 1))
                            .SetAsString(libre ? QStringLiteral("D") : QString());
                    }
            }
            t->Post();
        }
    } catch (const plat::ErrorTabla &e) {
        if (t->State() != plat::EstadoTabla::Consulta) t->Cancel();
        plat::Ui().Caja(Mensaje(txt::Otros::SImposibleAbrir) + QLatin1Char('\n') + e.Texto(), TituloAtencion,
                        plat::Icono::Exclamacion, plat::Botones::Ok);
    }
    Reabre(*t);
    TraduceInformes();
}

void TMarcoSoluc::TabInfHorProfShow()
{
    LlenaInformeProfesores(kInfInfoProf);
}

void TMarcoSoluc::TabProfDispShow()
{
    LlenaInformeProfesores(kInfProfDisp);
}

// ---------------------------------------------------------------------------
// Column titles

void TMarcoSoluc::TraduceInformes()
{
    namespace o = txt::Otros;
    // Titles and captions take the language file's texts as they stand (a
    // backslash and an n stay two characters).
    for (int i = 0; i < kNumInformes; ++i)
        if (plat::Tabla *t = TablaInforme(i)) t->DisableControls();

    wwSearchDialogGrup->PonTitulo(TextoCrudo(o::SListaGrup));
    wwSearchDialogProf->PonTitulo(TextoCrudo(o::SListaProf));
    wwSearchDialogAula->PonTitulo(TextoCrudo(o::SListaAulas));

    const QString reasig = QStringLiteral("~") + TextoCrudo(o::SReasig);
    const std::pair<const char *, QString> sesiones[] = {
        {"NUM", TextoCrudo(o::SNum)},
        {"ASIG", TextoCrudo(o::SAsig)},
        {"PROF", TextoCrudo(o::SProf)},
        {"PROFR", TextoCrudo(o::SProf) + reasig},
        {"GRUP", TextoCrudo(o::SGrup)},
        {"GRUPR", TextoCrudo(o::SGrup) + reasig},
        {"AULA", TextoCrudo(o::SAula)},
        {"AULAR", TextoCrudo(o::SAula) + reasig},
        {"SESION", TextoCrudo(o::SSesiones)},
        {"TIPO", TextoCrudo(o::STipo)},
        {"CON", TextoCrudo(o::SConexion)},
        {"CONFLEX", TextoCrudo(o::SConex) + QStringLiteral("~") + TextoCrudo(o::SFlexible)},
        {"NIVELCON", TextoCrudo(o::SNivel) + QStringLiteral("~") + TextoCrudo(o::SConexion)},
        {"DIAHORA", TextoCrudo(o::SDia) + QStringLiteral(" (") + TextoCrudo(o::SHora) + QStringLiteral(")")},
    };
    const std::pair<const char *, QString> profesores[] = {
        {"NUM", TextoCrudo(o::SNum)},
        {"PROF", TextoCrudo(o::SProf)},
        {"NOMPROF", TextoCrudo(o::SNombre)},
        {"PUESTAS", TextoCrudo(o::SPuestas)},
        {"SINPONER", TextoCrudo(o::SSinPoner)},
        {"HUECOS", TextoCrudo(o::SHuecos)},
        {"PERMANEN", TextoCrudo(o::SPermanencia)},
        {"HDISPEXT", TextoCrudo(o::SHDispExt)},
        {"MAXMIN", TextoCrudo(o::SMinSesProf)},
    };
    static const std::vector<ColumnaTabla> columnasSesiones = ColumnasSesiones(),
                                           columnasInfoProf = ColumnasInfoProf(),
                                           columnasProfDisp = ColumnasProfDisp();
    for (int i = 0; i < kNumInformes; ++i) {
        RejillaDatos *g = this->*kInformesSoluc[i].grid;
        if (i < kNumInformesSesiones) {
            for (const auto &[campo, titulo] : sesiones)
                PonTitulo(g, columnasSesiones, campo, titulo);
            // Without flexible connections their columns say nothing.
            g->PonColumnaVisible(QStringLiteral("CONFLEX"), ConexFlex != 0);
            g->PonColumnaVisible(QStringLiteral("NIVELCON"), ConexFlex != 0);
        } else {
            for (const auto &[campo, titulo] : profesores)
                PonTitulo(g, i == kInfInfoProf ? columnasInfoProf : columnasProfDisp, campo, titulo);
        }
    }
    // The availability report shows the days and hours of the week.
    for (int d = 0; d < 7; ++d)
        for (int h = 0; h < 20; ++h)
            DBGridProfDisp->PonColumnaVisible(QLatin1Char(kLetrasDias[d]) + QString::number(h + 1),
                                              d < NDias && h < NHoras);

    for (int i = 0; i < kNumInformes; ++i)
        if (plat::Tabla *t = TablaInforme(i)) t->EnableControls();
}

// ---------------------------------------------------------------------------
// Comments

namespace {

// A stored text (Windows-1252, CR LF line breaks, up to the first zero byte
// or the end of the buffer) into a memo; one empty last line dropped.
void CargaMemo(Memo *m, const char *texto, std::size_t ancho)
{
    m->clear();
    QString t = plat::DesdeAnsiCampo(texto, ancho);
    if (t.endsWith(QLatin1String("\r\n")))
        t.chop(2);
    else if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    m->PonTextoCRLF(t);
}

// A memo's text into a stored buffer of `ancho` bytes: zeroed, then at most
// `maximo` bytes of the text.
void GuardaMemo(const Memo *m, char *texto, std::size_t ancho, std::size_t maximo)
{
    std::memset(texto, 0, ancho);
    const std::string t = plat::AAnsi(m->TextoCRLF());
    std::memcpy(texto, t.data(), std::min({t.size(), maximo, ancho}));
}

} // namespace

void TMarcoSoluc::TabComentShow()
{
    OcultaPaneles();
    // Reading every timetable's comment once tidies the records.
    for (const ProfRec *tabla : {ListaProf, ListaGrup, ListaAula})
        for (int i = 0; tabla && i < CuentaRecursos(tabla); ++i)
            LeeComentario(tabla, i);
    CargaComentarios();
    OcultaPaneles();
}

void TMarcoSoluc::CargaComentarios()
{
    // A memo reloaded keeps its cursor where it can: the user may be in it.
    auto carga = [](Memo *m, const char *texto, std::size_t ancho) {
        const int cursor = m->textCursor().position();
        CargaMemo(m, texto, ancho);
        QTextCursor c = m->textCursor();
        c.setPosition(std::min(cursor, m->document()->characterCount() - 1));
        m->setTextCursor(c);
        m->document()->setModified(false);
    };
    if (!MemoComent->document()->isModified())
        carga(MemoComent, ComentarioSolucion, sizeof ComentarioSolucion);
    if (MemoComentIndiv->document()->isModified() || EdAplicar->isModified()) return;
    const int cuenta = CuentaRecursos(RecursosVista);
    const bool hay = RecursoActual >= 0 && RecursoActual < cuenta;
    if (hay)
        LeeComentario(RecursosVista, RecursoActual);
    else
        std::memset(ComentarioHorario, 0, sizeof ComentarioHorario);
    carga(MemoComentIndiv, ComentarioHorario, sizeof ComentarioHorario);
    EdAplicar->setText(hay ? plat::DesdeAnsi(Abrev(RecursosVista, RecursoActual)) : QString());
    EdAplicar->setModified(false);
    avisado_.clear();
    tablaPendiente_ = nullptr;
}

void TMarcoSoluc::TabComentExit()
{
    GuardaComentarios(AvisoEdicion::Avisa);
}

void TMarcoSoluc::GuardaComentarios(AvisoEdicion aviso)
{
    // Only what the user typed is stored: a memo as it was loaded may be
    // behind what another window stored since.
    bool cambio = false;
    // A memo with letters the data file cannot hold stays typed, not
    // stored: with "?" in their place the comment would change without a
    // word.
    const QString letras = RechazoComentarios();
    const bool letrasSolucion = !dialogo::RechazoLetras(MemoComent->TextoCRLF()).isEmpty();
    const bool letrasHorario = !dialogo::RechazoLetras(MemoComentIndiv->TextoCRLF()).isEmpty();
    if (MemoComent->document()->isModified() && !letrasSolucion) {
        char antes[sizeof ComentarioSolucion];
        std::memcpy(antes, ComentarioSolucion, sizeof antes);
        GuardaMemo(MemoComent, ComentarioSolucion, sizeof ComentarioSolucion, 1190);
        cambio = std::memcmp(antes, ComentarioSolucion, sizeof antes) != 0;
        MemoComent->document()->setModified(false);
    }

    QString sinHorario; // the pattern that names no timetable, when one does not
    bool pendiente = false;
    // A pattern being typed names what it passes through ("*P1" is "*"
    // first): the autosave leaves the comment to the user's next road.
    const bool patronEnCurso = aviso == AvisoEdicion::Calla && EdAplicar->hasFocus();
    if (!patronEnCurso && !letrasHorario &&
        (MemoComentIndiv->document()->isModified() || EdAplicar->isModified())) {
        char nuevo[sizeof ComentarioHorario];
        GuardaMemo(MemoComentIndiv, nuevo, sizeof nuevo, kLargoComentarioHorario);
        // An emptied comment removes the comments of the timetables named;
        // an empty one the user did not touch stores nothing, so that a
        // pattern typed first never wipes comments before the text comes.
        const bool vaciado = !nuevo[0] && MemoComentIndiv->document()->isModified();
        if (nuevo[0] || vaciado) {
            // A comment that went nowhere stays meant for the kind of
            // timetable it was typed for, whatever the window shows since.
            const ProfRec *tabla = tablaPendiente_ ? tablaPendiente_ : RecursosVista;
            const QString aplicarA = EdAplicar->text().left(10);
            const std::string patron = plat::AAnsi(aplicarA);
            int nombrados = 0;
            // A letter no abbreviation can hold names no timetable: with "?"
            // in its place, the wildcard, it would name many.
            const int cuenta = plat::FueraDeAnsi(aplicarA).isEmpty() ? CuentaRecursos(tabla) : 0;
            for (int i = 0; i < cuenta; ++i) {
                if (tabla[i].ID == IdVacio) continue;
                const std::string abrev(Abrev(tabla, i));
                if (!CoincideComodin(patron.c_str(), abrev.c_str(), 0)) continue;
                ++nombrados;
                if (vaciado) {
                    cambio = BorraComentario(tabla, i) || cambio;
                    continue;
                }
                const bool tenia = LeeComentario(tabla, i) != 0;
                cambio = cambio || !tenia || std::memcmp(ComentarioHorario, nuevo, sizeof nuevo) != 0;
                std::memcpy(ComentarioHorario, nuevo, sizeof nuevo);
                GuardaComentario(tabla, i);
            }
            pendiente = nombrados == 0;
            if (pendiente) {
                sinHorario = aplicarA;
                tablaPendiente_ = tabla;
            }
        }
        std::memcpy(ComentarioHorario, nuevo, sizeof nuevo);
        if (!pendiente) {
            MemoComentIndiv->document()->setModified(false);
            EdAplicar->setModified(false);
            avisado_.clear();
            tablaPendiente_ = nullptr;
        }
    }
    // Comments are saved with the solution: a change must not be lost
    // without the question before closing, nor a comment that went nowhere
    // and stays typed.
    if (cambio || pendiente) SolucionModificada = 1;

    if (cambio) {
        // The other windows show what was stored; what they hold typed stays.
        char horario[sizeof ComentarioHorario];
        std::memcpy(horario, ComentarioHorario, sizeof horario);
        for (TMarcoSoluc *m : ListaMarcoSoluc)
            if (m && m != this && m->creada_ && !m->cerrando_ && m->MemoComent &&
                m->PageControl->PaginaActiva() == m->TabComent)
                m->CargaComentarios();
        std::memcpy(ComentarioHorario, horario, sizeof horario);
    }

    // Told last, with the model and the memos as they stay: a road that runs
    // while the box is up finds the comment told and says nothing more.
    if (letras.isEmpty()) letrasAvisadas_.clear();
    if (!letras.isEmpty() && aviso == AvisoEdicion::Avisa && letras != letrasAvisadas_) {
        letrasAvisadas_ = letras;
        plat::Ui().Caja(letras, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    }
    if (!pendiente || aviso == AvisoEdicion::Calla) return;
    const QString dicho = sinHorario + QChar(0) + MemoComentIndiv->toPlainText();
    if (dicho == avisado_) return;
    avisado_ = dicho;
    const TextoDef &texto = tablaPendiente_ == ListaGrup   ? txt::Otros::SAplicarSinGrup
                            : tablaPendiente_ == ListaAula ? txt::Otros::SAplicarSinAula
                                                           : txt::Otros::SAplicarSinProf;
    // The pattern is quoted as typed, its letters named: the message buffer
    // would show them as "?".
    const QString letrasPatron = plat::FueraDeAnsi(sinHorario);
    plat::Ui().Caja(sinHorario.isEmpty()     ? Mensaje(txt::Otros::SAplicarVacio)
                    : letrasPatron.isEmpty() ? MensajeF(texto, {sinHorario})
                                             : TMarcoDatos::LetrasFueraDeAnsi(sinHorario, letrasPatron,
                                                                              &txt::Otros::SAplicarLetras),
                    TituloAdvertencia, plat::Icono::Exclamacion, plat::Botones::Ok);
}

QString TMarcoSoluc::RechazoComentarios() const
{
    for (const Memo *m : {MemoComent, MemoComentIndiv})
        if (m->document()->isModified())
            if (QString r = dialogo::RechazoLetras(m->TextoCRLF()); !r.isEmpty()) return r;
    return {};
}

void TMarcoSoluc::DescartaComentarios()
{
    for (Memo *m : {MemoComent, MemoComentIndiv})
        if (m->document()->isModified() && !dialogo::RechazoLetras(m->TextoCRLF()).isEmpty()) {
            m->document()->setModified(false);
            if (m == MemoComentIndiv) EdAplicar->setModified(false);
        }
    letrasAvisadas_.clear();
    CargaComentarios();
}

void TMarcoSoluc::ConfirmaComentarios(AvisoEdicion aviso)
{
    if (!cerrando_ && MemoComent) GuardaComentarios(aviso);
}

void TMarcoSoluc::EntraComentarios()
{
    for (TMarcoSoluc *m : ListaMarcoSoluc)
        if (m && m != this && m->creada_) m->ConfirmaComentarios(AvisoEdicion::Avisa);
}

bool TMarcoSoluc::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && creada_ && !cerrando_ &&
        (o == MemoComent || o == MemoComentIndiv || o == EdAplicar))
        EntraComentarios();
    return QWidget::eventFilter(o, e);
}
