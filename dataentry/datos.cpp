// The data-entry window: creation with the choice of direction, activation,
// deactivation, closing, destruction, and the factory the main window calls.

#include "dataentry/datos.h"

#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/error.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dialogs/buscar.h"
#include "dialogs/colornomasg.h"
#include "dialogs/prefer.h"
#include "engine/claves.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "solution/districonex.h"
#include "solution/infosesion.h"
#include "ui/ayuda.h"
#include "ui/busqueda.h"
#include "ui/filtro.h"
#include "ui/formas.h"
#include "ui/fuentes.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QFileInfo>
#include <QSplitter>
#include <optional>

TMarcoDatos *MarcoDatos = nullptr;
plat::Tabla *TablaMatIB = nullptr;

// What the headless side asks of the window (core/ventana_datos.h).
struct TMarcoDatos::Ventana : VentanaDatos
{
    explicit Ventana(TMarcoDatos &m) : m(m) {}
    plat::Tabla *TablaActual() override { return m.TablaActual; }
    void MuestraFiltroAsig() override
    {
        m.barraPorOcultar_ = false;
        if (m.Draw3D8) m.Draw3D8->show();
    }
    void VaciaCombosFiltro() override
    {
        if (m.Draw3D8) m.OcultaBarraFiltro();
    }
    void QuitaFiltroDialogo() override
    {
        if (m.wwFilterDialogAsig) {
            m.wwFilterDialogAsig->VaciaCriterios();
            m.wwFilterDialogAsig->Aplica();
        }
        if (m.Draw3D8) m.OcultaBarraFiltro();
    }
    void RenumeraN() override { m.RenumeraN(); }
    void MuestraTabAsigProf() override { m.TabAsigProf->PonTabVisible(true); }
    void AjustaPanelErrores() override
    {
        if (Principal *p = PrincipalInstalada()) p->AjustaPanelErrores();
    }
    void LeeTablas() override { m.LeeTablas(); }
    void ConfirmaPagina() override { m.ConfirmaPagina(); }
    QString RechazoNoGuardable() override { return m.RechazoNoGuardable(); }
    void DescartaNoGuardables() override { m.DescartaNoGuardables(); }
    void LlenaTablaAsig() override { m.LlenaTablaAsig(); }
    bool Existe() const override { return true; }
    void ActualizaPanelPref() override { m.ActualizaPanelPref(); }
    QString TextoFiltro(Filtro f) override
    {
        const QComboBox *c = f == Filtro::Asig   ? m.CBAsigFiltro
                             : f == Filtro::Prof ? m.CBProfFiltro
                             : f == Filtro::Grup ? m.CBGrupFiltro
                             : f == Filtro::Aula ? m.CBAulaFiltro
                                                 : m.CBConexFiltro;
        return c ? c->currentText() : QString();
    }
    QString PaginaActiva() override
    {
        const Pagina *p = m.PageControl->PaginaActiva();
        return p ? p->objectName() : QString();
    }
    QString TextoLFlex() override { return m.LFlex ? m.LFlex->text() : QString(); }

    TMarcoDatos &m;
};

namespace {

// The flags of the data module that hold the handlers still.
void LimpiaCompuertas()
{
    if (!DataMod) return;
    DataMod->ActualizandoTablas = 0;
    DataMod->Comprobando = 0;
    DataMod->Sincronizando = 0;
    DataMod->IdNuevo = -1;
}

// The work notice of the main window's status line, with the wait cursor.
class Trabajando
{
public:
    Trabajando()
    {
        plat::Prog().CursorEspera(true);
        plat::Prog().Estado(Mensaje(txt::Otros::STrabajando));
    }
    ~Trabajando()
    {
        plat::Prog().Estado(QString());
        plat::Prog().CursorEspera(false);
    }
};

// Opens a cursor of the data module, when it is closed.
void Abre(plat::Tabla &t)
{
    if (!t.Active()) t.Open();
}

// The subject catalogue of the interchange, when the program folder's ZTEMP
// holds one: the same path for the look and the open. A catalogue that
// cannot be read is left out, as a missing one is.
std::optional<plat::Tabla> gMatIB;

void AbreMatIB()
{
    const QString ruta = plat::BuscaArchivo(plat::RutaLocal(QStringLiteral("\\ZTEMP\\MATIB.DBF")));
    if (!plat::ExisteArchivo(ruta)) return;
    const QFileInfo archivo(ruta);
    gMatIB.emplace(archivo.absolutePath(), archivo.fileName());
    gMatIB->SetIndexName(QStringLiteral("ABREV"));
    try {
        gMatIB->Open();
    } catch (const plat::ErrorTabla &) {
        gMatIB.reset();
        return;
    }
    TablaMatIB = &*gMatIB;
}

void CierraMatIB()
{
    TablaMatIB = nullptr;
    if (!gMatIB) return;
    gMatIB->Close();
    gMatIB.reset();
}

} // namespace

TMarcoDatos::TMarcoDatos(QWidget *owner) : QWidget(owner), ventana_(std::make_unique<Ventana>(*this))
{
    setObjectName(QStringLiteral("MarcoDatos"));
    PonContextoAyuda(this, 20005);
    setWindowTitle(QStringLiteral("Datos"));
    // A form of its own colours, whatever panel it is docked in (children
    // take their roles from their parent).
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setAutoFillBackground(true);
    CreaComponentes();
    ConectaEventos();
    FijaVentanaDatos(ventana_.get());
    try {
        FormCreate();
    } catch (...) {
        // A window whose tables cannot be opened is not made: nothing of it
        // stays behind for the roads that follow (the commit before a save
        // or a close, the edit commands), and the data set's events run again.
        FormDestroy();
        EventosDatos = 1;
        throw;
    }
}

TMarcoDatos::~TMarcoDatos()
{
    FormDestroy();
}

void TMarcoDatos::FormCreate()
{
    LimpiaCompuertas();
    TablaActual = nullptr;
    // A new data set shows its own first rows on the side of its tabs.
    UltimoRegProf = UltimoRegGrup = UltimoRegAula = -1;
    {
        Trabajando trabajando;
        Abre(DataMod->TablaAsigProf);
        Abre(DataMod->TablaConex);
        Abre(DataMod->TablaDepart);
        CambiosEnDatos = 1;
        CambiosEnPagina = 1;
        ConexionActual = QStringLiteral("001");

        Abre(DataMod->TablaAsig);
        DataMod->TablaAsig.SetFiltered(false);
        wwFilterDialogAsig->VaciaCriterios();
        wwFilterDialogAsig->Aplica();
        DataMod->TablaAsig.Close();

        Principal *p = PrincipalInstalada();
        if (!p || p->Tag == 0) {
            LlenaTablaNomAsg();
            LlenaTablaProf();
            LlenaTablaGrup();
            LlenaTablaAula();
            LlenaTablaConex();
            LlenaTablaAsig();
            LlenaTablaAsigProf();
            SalvaAsigDepart();
        } else {
            for (plat::Tabla *t : {&DataMod->TablaNomAsg, &DataMod->TablaNomAsgList, &DataMod->TablaProf,
                                   &DataMod->TablaProfList, &DataMod->TablaGrup, &DataMod->TablaGrupList,
                                   &DataMod->TablaAula, &DataMod->TablaAulaList, &DataMod->TablaAsig,
                                   &DataMod->TablaAsigEstruct})
                Abre(*t);
            EventosDatos = 0;
            TablaActual = &DataMod->TablaNomAsg;
            TablaMaestra = nullptr;
            LeeTablaNomAsg();
            plat::Tabla &estruct = DataMod->TablaAsigEstruct;
            auto lee = [&](int tag, plat::Tabla &maestra, void (TMarcoDatos::*lectura)()) {
                estruct.SetFiltered(false);
                Abre(estruct);
                TablaActual = &estruct;
                estruct.Tag = tag;
                TablaMaestra = &maestra;
                (this->*lectura)();
            };
            lee(1, DataMod->TablaProf, &TMarcoDatos::LeeTablaProf);
            // The departments named by the teachers, and at least "-".
            plat::Tabla &depart = DataMod->TablaDepart;
            Abre(depart);
            for (int i = 0; i < std::min(NProf, MaxProf); ++i) {
                ProfRec &r = ListaProf[i];
                if (r.ID == IdVacio) continue;
                QString dep = plat::DesdeAnsiCampo(r.DEPART, sizeof r.DEPART).trimmed();
                if (dep.isEmpty()) {
                    dep = QStringLiteral("-");
                    plat::CopiaAnsiCampo(r.DEPART, sizeof r.DEPART, std::string_view("-"));
                }
                if (!depart.FindKey({dep})) {
                    depart.Append();
                    depart.FieldByName(QStringLiteral("DEP")).SetAsString(dep);
                    depart.Post();
                }
            }
            if (depart.IsEmpty()) {
                depart.Append();
                depart.FieldByName(QStringLiteral("DEP")).SetAsString(QStringLiteral("-"));
                depart.Post();
            }
            depart.Close();
            lee(2, DataMod->TablaGrup, &TMarcoDatos::LeeTablaGrup);
            lee(3, DataMod->TablaAula, &TMarcoDatos::LeeTablaAula);
            TablaMaestra = nullptr;
            Abre(DataMod->TablaAsig);
            TablaActual = &DataMod->TablaAsig;
            LeeTablaAsig();
            AsignaClav();
            TablaActual = &DataMod->TablaNomAsg;
            LeeTablaNomAsg();
            Abre(DataMod->TablaAsig);
            TablaActual = &DataMod->TablaAsig;
            LeeTablaAsig();
            AsignaClav();
            // The conditions and grids the source brought, before the
            // entries are written back from memory.
            LeeCondicionesImportadas();
            LlenaTablaAsig();
        }
        VaciaErrores();
        if (p) p->AjustaPanelErrores();
    }

    // The grids show their tables from here on.
    EnlazaTablas();

    PageControl->PonPaginaActiva(TabNomAsg);
    GridActual = DBGridNomAsg;
    TablaActual = &DataMod->TablaNomAsg;
    TablaMaestra = nullptr;

    const QFont fuente = FuenteQt(FuenteRejillaConf);
    for (QWidget *w : std::initializer_list<QWidget *>{DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup,
                                                       DBGridAsigAula, DBGridAsig, DBGridAsigDeProf,
                                                       DBGridConex, MemoComent})
        w->setFont(fuente);

    if (Principal *p = PrincipalInstalada()) p->PulsaMando(Principal::Mando::SpeedButtonBusca, false);
    Traduce();
    if (GridActual) GridActual->viewport()->update();
    EventosDatos = 1;
    if (Principal *p = PrincipalInstalada()) p->PonTitulo();
    AbreMatIB();
    huellaConfirmada_ = HuellaDatos();
}

void TMarcoDatos::FormActivate()
{
    // The array of the tab in front: the tab's show handler below does not
    // set it again when the tab already shows its grid.
    Pagina *activa = PageControl->PaginaActiva();
    ListaActual = activa == TabGrupos ? ListaGrup : activa == TabAulas ? ListaAula : ListaProf;
    if (!Traducido) {
        TraduceForm(this);
        Traduce();
        Traducido = 1;
    }
    Principal *p = PrincipalInstalada();
    if (p) {
        using M = Principal::Mando;
        p->MuestraMando(M::PanelSBSoluc, false);
        p->MuestraMando(M::PanelSBGuardar, true);
        p->MuestraMando(M::PanelSBDatos, true);
        p->PonMenuDatos();
        p->MuestraMando(M::MEditar, true);
        p->HabilitaGenerar(Principal::LugarGenerar::VentanaDatos);
    }
    RecuperaRejilla();
    if (activa == TabProfes || activa == TabGrupos || activa == TabAulas || activa == TabAsig) {
        MuestraPanelPref();
        if (activa == TabProfes) TabProfesShow();
        else if (activa == TabGrupos) TabGruposShow();
        else if (activa == TabAulas) TabAulasShow();
        else TabAsigShow();
    } else if (activa == TabPGA || activa == TabDepart) {
        MuestraPanelPref();
    }
    if (p) p->AjustaPanelErrores();
}

void TMarcoDatos::FormDeactivate()
{
    // A floating solution window takes the focus while the user works in
    // both: the tab is not committed for that.
    Principal *p = PrincipalInstalada();
    if (!p || !p->HaySolucFlotante()) {
        // The pane keeps what it lists (the tab is not left); the findings
        // the commit makes again are not listed twice.
        const ErroresSinRepetir unaVez;
        plat::Tabla *t = TablaActual;
        const bool lineaNueva = t && DataMod && (t == &DataMod->TablaAsig || t == &DataMod->TablaAsigEstruct) &&
                                t->State() == plat::EstadoTabla::Insercion;
        ValidaPagina();
        // A new entry typed, then a click into the side panel: the commit has
        // just made it an entry, and the panel shows it before the click
        // lands, so what is typed there is that entry's.
        if (lineaNueva && t->State() != plat::EstadoTabla::Insercion) ActualizaPanelPref();
    }
    ListaActual = nullptr;
}

void TMarcoDatos::FormClose()
{
    if (cerrada_) return;
    cerrada_ = true;
    VaciaErrores();
    ValidaPagina();
    if (Principal *p = PrincipalInstalada()) p->AjustaPanelErrores();
}

void TMarcoDatos::FormDestroy()
{
    // Nothing is left for the edit commands to act on.
    DesactivaEdicion();
    FijaVentanaDatos(nullptr);
    if (MarcoDatos == this) MarcoDatos = nullptr;
    auto libera = [](auto *&forma) {
        delete forma;
        forma = nullptr;
    };
    libera(FormBuscar);
    libera(FormPref);
    libera(FormColorNomAsg);
    libera(FormDistriConex);
    libera(FormInfoSesion);
    CierraMatIB();
    // The grids let their cursors go before the window's links do.
    for (RejillaDatos *g : findChildren<RejillaDatos *>())
        g->PonTabla(nullptr);
}

void TMarcoDatos::OcultaBuscar()
{
    if (FormBuscar && FormBuscar->isVisible()) FormBuscar->hide();
}

void TMarcoDatos::MuestraPrimerError()
{
    plat::Tabla &errores = DataMod->TablaErrores;
    if (!errores.Active() || errores.State() != plat::EstadoTabla::Consulta) return;
    const int linea = errores.FieldByName(QStringLiteral("LINEA")).Index();
    for (errores.First(); !errores.Eof(); errores.Next()) {
        const QVariant v = errores.Fields(linea).Value();
        if (!v.isNull() && v.toInt() >= 0) break;
    }
    if (errores.Eof()) errores.First();
    gridErrores->scrollTo(gridErrores->currentIndex());
}

void MuestraErroresComprobacion()
{
    Principal *p = PrincipalInstalada();
    if (p && MarcoDatos) {
        p->MuestraMarcoDatos(0);
        p->AjustaPanelErrores();
        MarcoDatos->MuestraPrimerError();
        return;
    }
    QStringList filas;
    for (const LineaError &e : LeeErrores())
        if (e.LINEA >= 0 && filas.size() < 15) filas << e.TEXTO;
    if (!filas.isEmpty())
        plat::Ui().Caja(filas.join(QLatin1Char('\n')), TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
}

void TMarcoDatos::EntraFoco()
{
    FormActivate();
}

void TMarcoDatos::SaleFoco()
{
    FormDeactivate();
}

void TMarcoDatos::closeEvent(QCloseEvent *e)
{
    FormClose();
    QWidget::closeEvent(e);
}
