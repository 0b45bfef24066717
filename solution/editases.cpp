/*
 * A modal editor for one timetable session and for the free text of a cell, with one page for
 * each. The constructor builds both pages and hooks the entries table, so moving its cursor
 * describes a new session. On first show CargaSesion reads the shared Edicion slots, filters the
 * entries table to the session's connection and places the grid's cursor on the session's row. The
 * session page reassigns, steps to the next matching session and splits sessions; closing it also
 * picks teachers for pools. The text page writes or clears a free-text record. AbreEditorSesion
 * fills the slots and cell context, runs the dialog and then announces the change.
 */
#include "solution/editases.h"

#include "core/busquedas.h"
#include "core/cambios.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "dataentry/datos_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/edicion.h"
#include "engine/edicion_textos.h"
#include "engine/profindet.h"
#include "engine/sesiones.h"
#include "engine/sesionescrita.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "solution/buscases.h"
#include "solution/buscases_textos.h"
#include "solution/editases_textos.h"
#include "solution/formasesion.h"
#include "solution/infosesion.h"
#include "solution/reasigna.h"
#include "solution/reasigna_textos.h"
#include "solution/rejillaconex.h"
#include "solution/soluc.h"
#include "solution/soluc_estado_textos.h"
#include "ui/ayuda.h"
#include "ui/colores.h"
#include "ui/combobusqueda.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/traduccion.h"

#include <cstring>
#include <set>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

// Nonzero while CargaSesion fills and walks the entries table, so DataSourceAsigEditSesDataChange
// returns at once. CargaSesion raises it, and it is set back to 0, not lowered by one, when
// loading ends or the editor is destroyed.
int CargandoEditor = 0;
// The editor being shown. It is set at the end of construction and cleared by the destructor.
TFormEditarSesion1 *FormEditarSesion1 = nullptr;

namespace {

namespace t = txt::EditarSesion1;

// Gives one table of DataMod through a member pointer, or nullptr when there is no DataMod, so
// every caller checks the result.
plat::Tabla *Tabla(plat::Tabla TDataMod::*t)
{
    return DataMod ? &(DataMod->*t) : nullptr;
}

// A connection number as the entries' table writes it ("%03d"), or none.
int NumeroConex(const QString &texto)
{
    bool ok = false;
    // For example " 012 " gives 12. Text that is empty or not a number fails toInt and gives
    // IdVacio, as do 0 and kMaxConex or more.
    const int n = texto.trimmed().toInt(&ok);
    return ok && n >= 1 && n < kMaxConex ? n : IdVacio;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TFormEditarSesion1::TFormEditarSesion1(QWidget *propietario) : FormaModal(propietario)
{
    setObjectName(QStringLiteral("FormEditarSesion1"));
    PonContextoAyuda(this, 1115);
    setWindowTitle(t::FormEditarSesion1.Defecto());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint);
    CreaComponentes();
    resize(780, 560);
    // Only Posicion notices from the entries table reach the handler, so each move of its cursor
    // describes the session of the new row.
    if (plat::Tabla *a = Tabla(&TDataMod::TablaAsigEditSes)) {
        enlaceAsig_.funcion = [this](plat::EnlaceDatos::Aviso aviso, std::int64_t, const plat::Campo *) {
            if (aviso == plat::EnlaceDatos::Aviso::Posicion) DataSourceAsigEditSesDataChange();
        };
        a->Conecta(&enlaceAsig_);
    }
    FormEditarSesion1 = this;
}

TFormEditarSesion1::~TFormEditarSesion1()
{
    // FormDestroy: the entries' view is closed.
    if (plat::Tabla *a = Tabla(&TDataMod::TablaAsigEditSes)) {
        // The link goes first, so cancelling the range and closing below reach no handler of this
        // form.
        a->Desconecta(&enlaceAsig_);
        // Table errors while closing are dropped, so none can escape the destructor.
        try {
            a->CancelRange();
            a->Close();
        } catch (const plat::ErrorTabla &) {
        }
    }
    CargandoEditor = 0;
    // Cleared only while it still points here.
    if (FormEditarSesion1 == this) FormEditarSesion1 = nullptr;
}

void TFormEditarSesion1::CreaComponentes()
{
    auto *v = new QVBoxLayout(this);
    PageControl = new ControlPaginas(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The session page is added first and the free-text page second.
    TabSesion = PageControl->AnadePagina(t::TabSesion.Clave(), t::TabSesion.Defecto());
    TabTextoLibre = PageControl->AnadePagina(t::TabTextoLibre.Clave(), t::TabTextoLibre.Defecto());
    (new QVBoxLayout(TabSesion))->addWidget(CreaPaginaSesion());
    (new QVBoxLayout(TabTextoLibre))->addWidget(CreaPaginaTexto());
    v->addWidget(PageControl);
}

QWidget *TFormEditarSesion1::CreaPaginaSesion()
{
    auto *w = new QWidget(TabSesion);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);

    auto *arriba = new QHBoxLayout;
    v->addLayout(arriba);
    auto *datos = new QGridLayout;
    datos->setHorizontalSpacing(8);
    datos->setVerticalSpacing(2);
    labNomAsg = DatoSesion(w, "labNomAsg", true);
    labProf = DatoSesion(w, "labProf", true);
    labGrup = DatoSesion(w, "labGrup", true);
    labAula = DatoSesion(w, "labAula", true);
    labSesion = DatoSesion(w, "labSesion", true);
    labTipo = DatoSesion(w, "labTipo", true);
    labProfVar = DatoSesion(w, "labProfVar");
    labAulaVar = DatoSesion(w, "labAulaVar");
    // Each caption is paired with its data label, and both go into rows 0 to 5 in this order.
    const std::pair<const TextoDef *, QLabel *> filas[] = {{&t::LAsig, labNomAsg},   {&t::LProf, labProf},
                                                           {&t::LGrup, labGrup},     {&t::LAula, labAula},
                                                           {&t::LSesion, labSesion}, {&t::LTipo, labTipo}};
    int fila = 0;
    for (const auto &[texto, dato] : filas) {
        datos->addWidget(Nombra(new QLabel(w), *texto), fila, 0);
        datos->addWidget(dato, fila++, 1);
    }
    // The variable teacher and room labels stand beside the teacher row (1) and the room row (3)
    // of the list above.
    datos->addWidget(labProfVar, 1, 2);
    datos->addWidget(labAulaVar, 3, 2);
    datos->setColumnMinimumWidth(1, 90);
    datos->setColumnStretch(2, 1);
    arriba->addLayout(datos, 1);

    auto *grupo = Nombra(new QGroupBox(w), t::GBReasignar);
    auto *g = new QGridLayout(grupo);
    g->setVerticalSpacing(3);
    // The group combo lists its own four columns; the teacher and room combos use ColumnasLista.
    wwDBLookupComboDlgProfesLib =
        ComboLista(grupo, "wwDBLookupComboDlgProfesLib", Tabla(&TDataMod::TablaProfList), ColumnasLista());
    wwDBLookupComboDlgGruposLib =
        ComboLista(grupo, "wwDBLookupComboDlgGruposLib", Tabla(&TDataMod::TablaGrupList),
                   {{QStringLiteral("ABREV"), QStringLiteral("Abrev"), 10},
                    {QStringLiteral("NIVEL"), QStringLiteral("Nivel"), 5},
                    {QStringLiteral("CURSO"), QStringLiteral("Curso"), 3},
                    {QStringLiteral("GRUPO"), QStringLiteral("Grupo"), 2}});
    wwDBLookupComboDlgAulasLib =
        ComboLista(grupo, "wwDBLookupComboDlgAulasLib", Tabla(&TDataMod::TablaAulaList), ColumnasLista());
    FilasCombos(g, grupo,
                {{&t::LProfesLib, wwDBLookupComboDlgProfesLib},
                 {&t::LGruposLib, wwDBLookupComboDlgGruposLib},
                 {&t::LAulasLib, wwDBLookupComboDlgAulasLib}});
    grupo->setMinimumWidth(260);
    arriba->addWidget(grupo);

    labses = DatoSesion(w, "labses");
    labdh = DatoSesion(w, "labdh");
    v->addWidget(labses);
    v->addWidget(labdh);

    auto *medio = new QHBoxLayout;
    v->addLayout(medio);
    auto *distribucion = new QVBoxLayout;
    LDistribucion = Nombra(new QLabel(w), t::LDistribucion);
    distribucion->addWidget(LDistribucion);
    DGConex = new RejillaConex(true, w);
    DGConex->setObjectName(QStringLiteral("DGConex"));
    DGConex->setFixedHeight(11 * 8 + 6);
    distribucion->addWidget(DGConex);
    medio->addLayout(distribucion, 1);
    auto *botones = new QGridLayout;
    BOtraSesion = BotonSesion(w, t::BOtraSesion);
    BLimpiar = BotonSesion(w, t::BLimpiar);
    BBuscaSesion = BotonSesion(w, t::BBuscaSesion);
    BDisgregar = BotonSesion(w, t::BDisgregar);
    BAyuda = BotonSesion(w, t::BAyuda);
    BCerrar = BotonSesion(w, t::BCerrar);
    botones->addWidget(BOtraSesion, 0, 0);
    botones->addWidget(BLimpiar, 0, 1);
    botones->addWidget(BBuscaSesion, 0, 2);
    botones->addWidget(BDisgregar, 1, 0);
    botones->addWidget(BAyuda, 1, 1);
    botones->addWidget(BCerrar, 1, 2);
    medio->addLayout(botones);
    PonContextoAyuda(BAyuda, 1064);
    ConectaBotonAyuda(BAyuda);
    connect(BOtraSesion, &QPushButton::clicked, this, [this] { BOtraSesionClick(); });
    connect(BLimpiar, &QPushButton::clicked, this, [this] { BLimpiarClick(); });
    // The search button runs BOtraAsigClick, which asks for a description before it searches.
    connect(BBuscaSesion, &QPushButton::clicked, this, [this] { BOtraAsigClick(); });
    connect(BDisgregar, &QPushButton::clicked, this, [this] { BDisgregarClick(); });
    // Closing reassigns and picks teachers first, then ends the dialog with OK.
    connect(BCerrar, &QPushButton::clicked, this, [this] {
        BCerrarClick();
        done(plat::RespOk);
    });

    LEntradas = Nombra(new QLabel(w), t::LEntradas);
    v->addWidget(LEntradas);
    DBGridAsig = new RejillaDatos(w);
    DBGridAsig->setObjectName(QStringLiteral("DBGridAsig"));
    // A read-only grid that selects whole rows. It shows the entries table as CargaSesion filters
    // it.
    DBGridAsig->PonSoloLectura(true);
    DBGridAsig->PonFilaEntera(true);
    DBGridAsig->PonOpcionesTeclas(0);
    DBGridAsig->setAlternatingRowColors(true);
    DBGridAsig->PonLineasTitulo(2);
    DBGridAsig->PonTabla(Tabla(&TDataMod::TablaAsigEditSes));
    DBGridAsig->FijaColumnas({{QStringLiteral("ASIG"), {}, 6},
                              {QStringLiteral("GRUP"), {}, 6},
                              {QStringLiteral("PROF"), {}, 6},
                              {QStringLiteral("AULA0"), {}, 6},
                              {QStringLiteral("EDIFICIO"), {}, 3},
                              {QStringLiteral("NALUM"), {}, 4},
                              {QStringLiteral("NHORAS"), {}, 4},
                              {QStringLiteral("SESI"), {}, 10},
                              {QStringLiteral("TIPO"), {}, 3},
                              {QStringLiteral("NCON"), {}, 4},
                              {QStringLiteral("SESICON"), {}, 10},
                              {QStringLiteral("NCONFLEX"), {}, 4},
                              {QStringLiteral("NIVELCON"), {}, 4}});
    // ASIG cells take the subject's colours from ListaNomAsg, and NCON and NCONFLEX cells take the
    // connection's colours. An invalid colour, an unknown name or any other field keeps the
    // default colours.
    DBGridAsig->OnCalcCellColors = [](const CeldaRejilla &c, ColoresCelda &col) {
        plat::Tabla *a = Tabla(&TDataMod::TablaAsigEditSes);
        if (!a || !a->Active() || c.registro < 0) return;
        // The grid's field name is matched against the table's fields without regard to case. The
        // result is -1 when none matches.
        const int campo = [&] {
            for (int i = 0; i < a->FieldCount(); ++i)
                if (a->Fields(i).FieldName().compare(c.campo, Qt::CaseInsensitive) == 0) return i;
            return -1;
        }();
        if (campo < 0) return;
        const QString valor = a->ValorGuardado(std::uint32_t(c.registro), campo).toString().trimmed();
        if (c.campo == QLatin1String("ASIG")) {
            // The subject name is converted to ANSI before BuscaNomAsg looks it up.
            const std::string ansi = plat::AAnsi(valor);
            const std::int32_t n = BuscaNomAsg(ansi.c_str(), -1);
            if (n == IdVacio) return;
            const QColor f = ColorWindows(ListaNomAsg[n].COLORFONDO),
                         t = ColorWindows(ListaNomAsg[n].COLORFUENT);
            if (f.isValid()) col.fondo = f;
            if (t.isValid()) col.texto = t;
        } else if (c.campo == QLatin1String("NCON") || c.campo == QLatin1String("NCONFLEX")) {
            // NumeroConex returns IdVacio for empty or out-of-range text, so ListaConex is indexed
            // only with 1 to kMaxConex - 1.
            const int k = NumeroConex(valor);
            if (k == IdVacio) return;
            const QColor f = ColorWindows(ListaConex[k].ColorFondo),
                         t = ColorWindows(ListaConex[k].ColorFuente);
            if (f.isValid()) col.fondo = f;
            if (t.isValid()) col.texto = t;
        }
    };
    v->addWidget(DBGridAsig, 1);
    return w;
}

QWidget *TFormEditarSesion1::CreaPaginaTexto()
{
    auto *w = new QWidget(TabTextoLibre);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *lineas = new QGridLayout;
    v->addLayout(lineas);
    // The page has five text lines, each a combo with its caption.
    const TextoDef *etiquetas[5] = {&t::LTexto1, &t::LTexto2, &t::LTexto3, &t::LTexto4, &t::LTexto5};
    for (int k = 0; k < 5; ++k) {
        auto *c = ComboLineaTexto(w, QStringLiteral("wwDBLookupComboDlgTexto%1").arg(k + 1));
        // Leaving a line adds it to the known lines.
        c->OnExit = [this, k] { wwDBLookupComboDlgTextoExit(k); };
        wwDBLookupComboDlgTexto[std::size_t(k)] = c;
        auto *l = Nombra(new QLabel(w), *etiquetas[k]);
        // The caption's buddy is the combo's line edit, so the caption's shortcut gives it focus.
        l->setBuddy(c->Linea());
        lineas->addWidget(l, k, 0);
        lineas->addWidget(c, k, 1);
    }
    lineas->setColumnMinimumWidth(1, 240);
    lineas->setColumnStretch(2, 1);

    auto *grupo = Nombra(new QGroupBox(w), t::GBPonerTextos);
    auto *g = new QGridLayout(grupo);
    wwDBLookupComboDlgProfesTexto =
        ComboLista(grupo, "wwDBLookupComboDlgProfesTexto", Tabla(&TDataMod::TablaProfList), ColumnasLista());
    wwDBLookupComboDlgGruposTexto =
        ComboLista(grupo, "wwDBLookupComboDlgGruposTexto", Tabla(&TDataMod::TablaGrupList), ColumnasLista());
    wwDBLookupComboDlgAulasTexto =
        ComboLista(grupo, "wwDBLookupComboDlgAulasTexto", Tabla(&TDataMod::TablaAulaList), ColumnasLista());
    FilasCombos(g, grupo,
                {{&t::LProfesTexto, wwDBLookupComboDlgProfesTexto},
                 {&t::LGruposTexto, wwDBLookupComboDlgGruposTexto},
                 {&t::LAulasTexto, wwDBLookupComboDlgAulasTexto}});
    auto *fuera = new QHBoxLayout;
    fuera->addWidget(grupo);
    fuera->addStretch(1);
    v->addLayout(fuera);
    v->addStretch(1);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    BOKTextos = BotonSesion(w, t::BOKTextos);
    BCancelarTextos = BotonSesion(w, t::BCancelarTextos);
    botones->addWidget(BOKTextos);
    botones->addWidget(BCancelarTextos);
    v->addLayout(botones);
    // OK closes only when BOKTextosClick succeeds. Otherwise the dialog stays open with what was
    // typed.
    connect(BOKTextos, &QPushButton::clicked, this, [this] {
        if (BOKTextosClick()) done(plat::RespOk);
    });
    connect(BCancelarTextos, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    return w;
}

// ---------------------------------------------------------------------------
// Loading

void TFormEditarSesion1::showEvent(QShowEvent *e)
{
    FormaModal::showEvent(e);
    // FormActivate runs on the first show only, so later shows do not load the session again.
    if (!activado_) {
        activado_ = true;
        FormActivate();
    }
}

void TFormEditarSesion1::FormActivate()
{
    // The session is loaded before the titles are set. TraduceEditor then hides the flexible
    // columns when ConexFlex is zero, after CargaSesion has shown them again.
    CargaSesion();
    TraduceEditor();
}

void TFormEditarSesion1::TraduceEditor()
{
    TitulosListas(wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib);
    TitulosListas(wwDBLookupComboDlgProfesTexto, wwDBLookupComboDlgGruposTexto, wwDBLookupComboDlgAulasTexto);
    for (ComboBusqueda *c : wwDBLookupComboDlgTexto)
        c->PonTituloLista(Mensaje(txt::Otros::STexto));
    namespace o = txt::Otros;
    // Three column titles join two or three texts with "~".
    const QString tilde = QStringLiteral("~");
    const std::pair<const char *, QString> titulos[] = {
        {"ASIG", Mensaje(o::SAsig)},
        {"GRUP", Mensaje(o::SGrupo)},
        {"PROF", Mensaje(o::SProf)},
        {"AULA0", Mensaje(o::SAula)},
        {"NALUM", Mensaje(o::SNalum)},
        {"NHORAS", Mensaje(o::SNHor)},
        {"SESI", Mensaje(o::SSesiones)},
        {"TIPO", Mensaje(o::STipo)},
        {"NCON", Mensaje(o::SConex)},
        {"SESICON", Mensaje(o::SSesiones) + tilde + Mensaje(o::SConexion)},
        {"NCONFLEX", Mensaje(o::SConex) + tilde + Mensaje(o::SFlex)},
        {"NIVELCON", Mensaje(o::SNivel) + tilde + Mensaje(o::SCon) + Mensaje(o::SFlex)},
        {"EDIFICIO", Mensaje(o::SEdif)}};
    for (const auto &[campo, titulo] : titulos)
        DBGridAsig->PonTituloColumna(QLatin1String(campo), titulo);
    // Without flexible connections their two columns lose their titles and are hidden.
    if (!ConexFlex) {
        for (const char *campo : {"NCONFLEX", "NIVELCON"}) {
            DBGridAsig->PonTituloColumna(QLatin1String(campo), QString());
            DBGridAsig->PonColumnaVisible(QLatin1String(campo), false);
        }
    }
}

void TFormEditarSesion1::CargaSesion()
{
    // Opens the lists that the combos and text lines draw from.
    for (plat::Tabla TDataMod::*t :
         {&TDataMod::TablaNomAsgList, &TDataMod::TablaProfList, &TDataMod::TablaGrupList,
          &TDataMod::TablaAulaList, &TDataMod::TablaTextosCelda})
        AbreLista(Tabla(t));
    // Raised before the entries table is opened and filtered, so no cursor notice during loading
    // changes the described session.
    ++CargandoEditor;
    plat::Tabla *asig = Tabla(&TDataMod::TablaAsigEditSes);
    AbreLista(asig);
    for (const char *campo : {"NCONFLEX", "NIVELCON"})
        DBGridAsig->PonColumnaVisible(QLatin1String(campo), ConexFlex != 0);

    // A report row has no cell to write a free text into.
    BOKTextos->setEnabled(!DesdeInforme);
    // Edicion[0] counts as the session only when SesionEnUso accepts it; otherwise the editor has
    // no session.
    SesionEditada = SesionEnUso(Edicion[0]) ? Edicion[0] : -1;
    // A free text is shown when slot 3 or slot 1 of Edicion names a text record.
    const bool textos = RegTextoLibre(Edicion[3]) || RegTextoLibre(Edicion[1]);
    if (textos) PresentaTextoLibre();
    if (SesionEditada >= 0) {
        // The description is emptied before PresentaSesion fills it from the session.
        VaciaSesionEscrita();
        PresentaSesion();
    }
    // The session page opens when there is a session, or when there is no text either.
    PageControl->PonPaginaActiva(SesionEditada >= 0 || !textos ? TabSesion : TabTextoLibre);

    // The loading flag is cleared however the loading ends.
    struct Fin
    {
        ~Fin() { CargandoEditor = 0; }
    } fin;
    // With no session, the entries are limited to ID -1 and only the free-text page is used.
    if (SesionEditada < 0) {
        if (asig && asig->Active()) {
            try {
                asig->SetIndexName(QStringLiteral("ID"));
                asig->SetRange({-1}, {-1});
            } catch (const plat::ErrorTabla &) {
            }
        }
        DGConex->Sesion = -1;
        PageControl->PonPaginaActiva(TabTextoLibre);
        PresentaTextoLibre();
        wwDBLookupComboDlgTexto[0]->setFocus();
        return;
    }

    const SesionRec &E = Pila[SesionEditada];
    DBGridAsig->show();
    LEntradas->show();
    DGConex->show();
    LDistribucion->show();
    // Stays IdVacio for an entry outside any connection.
    std::int32_t conexion = IdVacio;
    bool hallada = false;
    if (asig && asig->Active()) {
        try {
            // Any earlier range is dropped first, so FindKey searches the whole table by ID.
            asig->CancelRange();
            asig->SetIndexName(QStringLiteral("ID"));
            hallada = asig->FindKey({E.Asig});
            if (hallada) {
                const QString flex = asig->FieldByName(QStringLiteral("NCONFLEX")).AsString().trimmed();
                const QString con = asig->FieldByName(QStringLiteral("NCON")).AsString().trimmed();
                // A flexible connection wins over an ordinary one. The range then covers every
                // entry with the same number; for example, NCONFLEX "004" sets the range
                // "004".."004" on the NCONFLEX index and conexion becomes 4.
                if (!flex.isEmpty()) {
                    asig->SetIndexName(QStringLiteral("NCONFLEX"));
                    asig->SetRange({flex}, {flex});
                    conexion = NumeroConex(flex);
                } else if (!con.isEmpty()) {
                    asig->SetIndexName(QStringLiteral("NCON"));
                    asig->SetRange({con}, {con});
                    conexion = NumeroConex(con);
                } else {
                    // With no connection the index is still ID, so the range keeps this entry
                    // alone.
                    asig->SetRange({E.Asig}, {E.Asig});
                }
            }
        } catch (const plat::ErrorTabla &) {
            hallada = false;
        }
    }
    // An entry the table lacks: the grid shows the whole table and the
    // distribution grid keeps its size.
    if (!hallada) return;
    DGConex->CargaEditor(SesionEditada, conexion);

    // The row of the session described.
    const SesionEscritaRec &e = SesionEscrita;
    // The grid's controls are held while the cursor walks the rows. Any position notice from the
    // walk finds CargandoEditor still set, because fin is destroyed only when the method returns.
    asig->DisableControls();
    for (asig->First(); !asig->Eof(); asig->Next()) {
        auto campo = [&](const char *n) { return asig->FieldByName(QLatin1String(n)).AsString().trimmed(); };
        const QString prof = campo("PROF"), aula = campo("AULA0");
        // A row matches on subject and group. Its teacher and room must equal the description's,
        // or contain '*'. The walk stops at the first match.
        if (campo("ASIG") == e.Asig && campo("GRUP") == e.Grup &&
            (prof.contains(QLatin1Char('*')) || prof == e.Prof) &&
            (aula.contains(QLatin1Char('*')) || aula == e.Aula))
            break;
    }
    // When no row matches, the cursor goes back to the first row.
    if (asig->Eof()) asig->First();
    asig->EnableControls();
    DGConex->viewport()->update();
}

void TFormEditarSesion1::PresentaSesion()
{
    // The description comes from the session, or else from the free text in slot 1.
    if (SesionEnUso(Edicion[0]))
        MuestraSesion(Edicion[0]);
    else if (RegTextoLibre(Edicion[1]))
        MuestraTextoLibre(Edicion[1]);
    const SesionEscritaRec &e = SesionEscrita;
    labNomAsg->setText(e.Asig);
    labProf->setText(e.Prof);
    labGrup->setText(e.Grup);
    labAula->setText(e.Aula);
    labSesion->setText(e.Sesion);
    labTipo->setText(e.Tipo);
    labdh->setText(e.DiaHora);
    labProfVar->setText(e.MarcaPool);
    labAulaVar->setText(e.PatronAula);
    const SesionRec *S = SesionEnUso(SesionEditada);
    // The reassignment combos show the session's reassigned resources. They are enabled only for a
    // session whose Inicio is -1.
    wwDBLookupComboDlgProfesLib->PonTexto(S ? AbrevRecurso(ListaProf, S->ProfReasig) : QString());
    wwDBLookupComboDlgGruposLib->PonTexto(S ? AbrevRecurso(ListaGrup, S->GrupReasig) : QString());
    wwDBLookupComboDlgAulasLib->PonTexto(S ? AbrevRecurso(ListaAula, S->AulaReasig) : QString());
    for (ComboBusqueda *c :
         {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
        c->setEnabled(S && S->Inicio == -1);
    if (S) {
        // The label says whether the session has been split.
        labses->setText(Mensaje(S->Desagregada ? txt::Otros::SSesActDisg : txt::Otros::SSesAct) +
                        QStringLiteral(" ") + e.Sesion);
    } else {
        labses->clear();
        labdh->clear();
    }
    // Splitting needs a session of more than one part that belongs to no flexible connection.
    BDisgregar->setEnabled(S && S->NPartes > 1 && S->NConFlex == IdVacio);
    BOtraSesion->setEnabled(S != nullptr);
}

void TFormEditarSesion1::PresentaTextoLibre()
{
    // A text is shown, never claimed: "OK" takes a record when it writes one.
    const TextoLibreRec *R = RegTextoLibre(Edicion[1]);
    // A text record whose Celda is negative is treated as no text.
    if (R && R->Celda < 0) R = nullptr;
    MuestraTextoLibre(R ? Edicion[1] : -1);
    for (int k = 0; k < 5; ++k)
        wwDBLookupComboDlgTexto[std::size_t(k)]->PonTexto(R ? LineaTexto(*R, k) : QString());
    wwDBLookupComboDlgProfesTexto->PonTexto(R ? AbrevRecurso(ListaProf, R->Prof) : QString());
    wwDBLookupComboDlgGruposTexto->PonTexto(R ? AbrevRecurso(ListaGrup, R->Grup) : QString());
    wwDBLookupComboDlgAulasTexto->PonTexto(R ? AbrevRecurso(ListaAula, R->Aula) : QString());
    // Prefills the resource combos from the cell's view resources.
    PrefijaRecursoCelda(RecursosCelda, RecursoCelda, wwDBLookupComboDlgProfesTexto,
                        wwDBLookupComboDlgGruposTexto, wwDBLookupComboDlgAulasTexto);
    // A report row has no cell to write into.
    BOKTextos->setEnabled(!DesdeInforme);
}

// ---------------------------------------------------------------------------
// The session tab

void TFormEditarSesion1::Reasigna()
{
    ReasignaSesion(SesionEditada,
                   LeeTextosReasigna(wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib,
                                     wwDBLookupComboDlgAulasLib, labProf, labGrup, labAula),
                   true);
    // The type is taken from the first four characters of the type label, trimmed.
    SesionEscrita.Tipo = labTipo->text().left(4).trimmed();
}

void TFormEditarSesion1::DataSourceAsigEditSesDataChange()
{
    // Cursor moves made while loading are ignored.
    if (CargandoEditor) return;
    plat::Tabla *a = Tabla(&TDataMod::TablaAsigEditSes);
    if (!a || !a->Active() || a->IsEmpty()) return;
    auto campo = [&](const char *n) { return a->FieldByName(QLatin1String(n)).AsString().trimmed(); };
    SesionEscritaRec &e = SesionEscrita;
    e.Asig = campo("ASIG");
    e.Prof = campo("PROF");
    e.Grup = campo("GRUP");
    e.Aula = campo("AULA0");
    // Only the first character of SESI is used as the session.
    e.Sesion = campo("SESI").left(1);
    SesionEditada = -1;
    // The search starts at session 0. A match becomes the edited session and Edicion[0]; without
    // one, SesionEditada stays -1 and the panel shows no session.
    const int s = BuscaSesionEscrita(0);
    if (s >= 0) SesionEditada = Edicion[0] = s;
    PresentaSesion();
}

void TFormEditarSesion1::BOtraSesionClick()
{
    // The pending reassignment is saved before moving to another session.
    Reasigna();
    if (SesionEscritaVacia()) return;
    // A search with no current session starts at session 0.
    if (SesionEditada == -1) SesionEditada = 0;
    const int f = BuscaSesionEscrita(SesionEditada);
    if (f >= 0) {
        SesionEditada = f;
        SesionHallada = SiguienteSesionIgual(f);
    } else {
        SesionHallada = SiguienteSesionIgual(SesionEditada);
    }
    // When no other matching session is found, the editor stays on the current one.
    if (SesionHallada >= 0) SesionEditada = SesionHallada;
    Edicion[0] = SesionEditada;
    PresentaSesion();
}

void TFormEditarSesion1::BOtraAsigClick()
{
    // BuscaSesion runs only when PreguntaSesionEscrita returns true.
    if (PreguntaSesionEscrita(this)) BuscaSesion();
}

void TFormEditarSesion1::BuscaSesion()
{
    Reasigna();
    if (SesionEscritaVacia()) return;
    // The entries table and grids are then reloaded for the new session.
    Edicion[0] = SesionEditada = SiguienteSesionEscrita(SesionEditada, &SesionHallada);
    PresentaSesion();
    CargaSesion();
}

void TFormEditarSesion1::BLimpiarClick()
{
    // Forgets the moved session, the edited session and the description, and hides the entries and
    // distribution grids.
    SesionMovida = -1;
    SesionEditada = -1;
    OlvidaSesionEscrita();
    PresentaSesion();
    DBGridAsig->hide();
    LEntradas->hide();
    DGConex->hide();
    LDistribucion->hide();
}

void TFormEditarSesion1::BCerrarClick()
{
    Reasigna();
    // Only a session still described is looked for again: closing with
    // nothing described asks nothing.
    if (SesionEnUso(SesionEditada) && !SesionEscrita.Asig.isEmpty()) {
        SesionHallada = BuscaSesionEscrita(SesionEditada);
        if (SesionHallada >= 0) SesionEditada = SesionHallada;
    }
    if (!SesionEnUso(SesionEditada)) return;
    std::vector<int> miembros;
    RecorreAnillo(SesionEditada, [&](int i, SesionRec &) {
        miembros.push_back(i);
        return true;
    });
    // The chosen teacher of every session, 0 to UltimaSesion, is recorded before the ring's
    // members are changed.
    std::vector<std::int32_t> antes(std::size_t(UltimaSesion + 1));
    for (int i = 0; i <= UltimaSesion; ++i)
        antes[std::size_t(i)] = Pila[i].ProfElegido;
    // Members whose Asig is out of range are skipped. A negative choice becomes IdVacio.
    for (int i : miembros) {
        SesionRec &m = Pila[i];
        if (m.Asig < 0 || m.Asig >= MaxAsig) continue;
        if (m.ProfElegido < 0) m.ProfElegido = IdVacio;
        // A member of a pool left without a teacher gets one now.
        if (m.Prof == IdVarios && m.ProfElegido > 29997 && m.ProfReasig > 29997) AsignaProfIndet(i, 0);
    }
    // The choice counts a group for the teacher chosen as though it were
    // placed; the counters count placed groups only, so the pools whose
    // sessions changed teacher are counted again.
    std::set<int> filas;
    // A set holds each pool row once, even when several of its sessions changed teacher.
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].ProfElegido != antes[std::size_t(i)]) filas.insert(Pila[i].FilaAsigProf);
    for (int f : filas)
        RecuentaProfIndet(f);
}

void TFormEditarSesion1::BDisgregarClick()
{
    if (!SesionEnUso(SesionEditada)) return;
    // The split marks the solution modified and redraws the labels and the distribution grid.
    DisgregaSesion(SesionEditada);
    SolucionModificada = 1;
    PresentaSesion();
    DGConex->viewport()->update();
}

// ---------------------------------------------------------------------------
// The free-text tab

void TFormEditarSesion1::wwDBLookupComboDlgTextoExit(int k)
{
    // The line, cut to kLineaTexto characters, joins the known lines, and the titles are set
    // again.
    AnadeLineaConocida(wwDBLookupComboDlgTexto[std::size_t(k)]->Texto().left(kLineaTexto));
    TraduceEditor();
}

bool TFormEditarSesion1::BOKTextosClick()
{
    // From a report row, OK writes nothing and just closes.
    if (DesdeInforme) return true;
    // A line the data file cannot keep as typed is told, and the dialog
    // stays with it.
    if (!dialogo::GuardablesAhora(TabTextoLibre)) return false;
    // A timetable that names nobody is mended in its combo: the dialog stays
    // with what was typed.
    const std::optional<RecursosTexto> recursos = LeeRecursosTexto(
        wwDBLookupComboDlgProfesTexto, wwDBLookupComboDlgGruposTexto, wwDBLookupComboDlgAulasTexto);
    if (!recursos) return false;
    TextoLibreRec lineas;
    VaciaTextoLibre(lineas);
    bool escrito = false;
    // The five lines are copied as ANSI into an emptied record. escrito becomes true when any line
    // is non-empty.
    for (int k = 0; k < 5; ++k) {
        const QString texto = wwDBLookupComboDlgTexto[std::size_t(k)]->Texto().left(kLineaTexto);
        plat::CopiaAnsiCampo(lineas.Lineas[k], sizeof lineas.Lineas[k], texto);
        escrito = escrito || !texto.isEmpty();
    }
    TextoLibreRec *R = RegTextoLibre(Edicion[1]);
    if (!recursos->alguno || !escrito) {
        // No timetable or no lines: the text goes, and nothing is claimed.
        if (R) VaciaTextoLibre(*R);
        Edicion[1] = -1;
    } else {
        // The editor's record is reused; otherwise a new one is taken.
        if (!R) R = RegTextoLibre(NuevoTextoLibre());
        if (!R) {
            // No room for another free text: the lines stay typed, for the
            // user to place them where a text is removed, or to cancel.
            plat::Ui().Caja(MensajeF(txt::Otros::SLimTextLib, {MaxTextosLibres}), TituloAtencion,
                            plat::Icono::Exclamacion, plat::Botones::Ok);
            return false;
        }
        std::memcpy(R->Lineas, lineas.Lineas, sizeof R->Lineas);
        // The cell index is day × NHoras × 2 + slot. For example, NHoras 6, day 2 and slot 3 give
        // 2 × 6 × 2 + 3 = 27.
        R->Celda = std::int16_t(DiaCelda * NHoras * 2 + FranjaCelda);
        R->Prof = recursos->prof;
        R->Grup = recursos->grup;
        R->Aula = recursos->aula;
        // The record's index comes from its place in ListaTextosLibres.
        Edicion[1] = int(R - ListaTextosLibres);
    }
    SolucionModificada = 1;
    PresentaTextoLibre();
    return true;
}

// ---------------------------------------------------------------------------
// Opening

void AbreEditorSesion(TMarcoSoluc &w, int sesion, int texto, int recurso, int dia, int franja,
                      bool desdeInforme)
{
    // A stack editor run modally. Its destructor, run when this function returns, closes the
    // entries table.
    TFormEditarSesion1 editor(&w);
    TraduceForm(&editor);
    // The Edicion slots are set before exec, because CargaSesion reads them on the first show.
    Edicion[0] = sesion;
    Edicion[1] = texto;
    editor.RecursosCelda = w.RecursosVista;
    editor.RecursoCelda = recurso;
    editor.DiaCelda = dia;
    editor.FranjaCelda = franja;
    editor.DesdeInforme = desdeInforme;
    // The dialog is centred on the available area of its screen.
    if (const QScreen *pantalla = editor.screen())
        editor.move(pantalla->availableGeometry().center() - editor.rect().center());
    editor.exec();
    // Reassigned, split, a teacher chosen, a free text written: whatever
    // the editor did, every view follows.
    AvisaCambio(Cambio::Horario);
}
