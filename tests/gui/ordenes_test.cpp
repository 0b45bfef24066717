// The main window's commands as a user reaches them: every menu item and
// tool button present by its name, enabled as the state allows and, when
// enabled, reaching its command; a generated school opened and saved
// through the file dialogs and opened again from "Historia"; the recent
// files, the layouts, the data-entry and solution windows' slots, and a used
// teacher deleted answering each way.

#include "support/gen_run.h"
#include "app/interaccion_qt.h"
#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/error.h"
#include "core/instalacion.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "dialogs/buscar.h"
#include "dialogs/incidencias.h"
#include "engine/carga.h"
#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "interchange/asistenteentrardatos.h"
#include "platform/codepage.h"
#include "platform/dbf/error.h"
#include "platform/escritura.h"
#include "platform/ini.h"
#include "solution/soluc.h"
#include "solution/rejillahorario.h"
#include "ui/ayuda.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "support/gui/cola.h"
#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Answers the modal windows the code under test opens, one after another,
// from inside their own event loops: with the answers queued, in order, and
// any window no answer was queued for is closed (No, Cancel, Escape). Every
// window met is noted by its name and, for a message box, its text.
class Modales
{
public:
    using Respuesta = std::function<void(QWidget *)>;
    Modales() = default;
    ~Modales() { EXPECT_TRUE(cola_.empty()) << "an expected window never showed"; }
    void Espera(Respuesta r) { cola_.push_back(std::move(r)); }
    // The windows met since the last call.
    QStringList Vistas()
    {
        QStringList v;
        v.swap(vistas_);
        return v;
    }

    // Answers.
    static Respuesta Boton(QMessageBox::StandardButton b)
    {
        return [b](QWidget *m) {
            auto *caja = qobject_cast<QMessageBox *>(m);
            ASSERT_TRUE(caja) << m->objectName().toStdString();
            caja->button(b)->click();
        };
    }
    static Respuesta Archivo(const QString &ruta)
    {
        return [ruta](QWidget *m) {
            auto *d = qobject_cast<QFileDialog *>(m);
            ASSERT_TRUE(d) << m->objectName().toStdString();
            // The path in the name box, where the focus is: the dialog
            // leaves a box being typed into as it is on selectFile().
            auto *nombre = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(nombre);
            nombre->setText(ruta);
            static_cast<QDialog *>(d)->accept();
        };
    }
private:
    bool Responde(QWidget *m)
    {
        QString nota = m->objectName();
        if (auto *caja = qobject_cast<QMessageBox *>(m)) nota += QStringLiteral(": ") + caja->text();
        vistas_ << nota;
        if (cola_.empty()) {
            CierraModal(m);
            return true;
        }
        const Respuesta r = cola_.front();
        cola_.pop_front();
        r(m);
        return true;
    }

    std::deque<Respuesta> cola_;
    QStringList vistas_;
    AtiendeModales atiende_{[this](QWidget *m) { return Responde(m); }};
};

// The program as the user has it, with the real message boxes and file
// dialogs, and a small generated school in a data file of its folder.
class Ordenes : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        plat::FijaInteraccion(&interaccion);
        w->resize(1100, 760);
        w->show();
        Activa(w.get());
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        ASSERT_TRUE(QDir(prog.Ruta()).mkpath("Horarios"));
        ASSERT_TRUE(EscribeDatos(Escuela()));
        VaciaModelo();
    }
    void TearDown() override
    {
        TMainForm::FabricaMarcoDatos = fabrica_;
        FijaVentanaDatos(nullptr);
        ProgramaAbierto::TearDown();
        plat::FijaInteraccion(nullptr);
    }
    QString Escuela() const { return prog.Ruta("Horarios/Escuela.dat"); }

    // Opens the school through "Abrir datos..." and its dialog.
    void AbreEscuela()
    {
        Modales m;
        m.Espera(Modales::Archivo(Escuela()));
        w->MAbrirDatos0->trigger();
        ASSERT_EQ(DatosCargados, 1);
        ASSERT_EQ(ArchivoDatos, Escuela());
    }

    static QList<QAction *> Items(QMenuBar *barra)
    {
        QList<QAction *> r;
        std::function<void(QMenu *)> recorre = [&](QMenu *m) {
            for (QAction *a : m->actions()) {
                if (a->isSeparator()) continue;
                if (a->menu())
                    recorre(a->menu());
                else
                    r << a;
            }
        };
        for (QAction *a : barra->actions())
            recorre(a->menu());
        return r;
    }

    InteraccionQt interaccion;
    // Rows of a table before a command, for the command's check.
    int filas = 0;
    // The program's own way of making the data-entry window, put back after
    // a test that changed it.
    std::function<TMarcoDatos *(QWidget *)> fabrica_ = TMainForm::FabricaMarcoDatos;
};

// Every item and button by its name: the menu or tool bar it belongs to, and
// whether it is enabled before a data set and once one is shown. Those never
// enabled wait for a window the program does not have yet.
// A page of the solution window in front, shown as a click on its tab shows it.
void MuestraPagina(Pagina *p)
{
    p->Control()->Pestanas()->setCurrentIndex(p->Indice());
    QApplication::processEvents();
}

struct Mando
{
    const char *nombre;
    bool antes, despues;
};
const Mando kInicio[] = {
    {"MNuevosDatos0", true, true},
    {"MAbrirDatos0", true, true},
    {"MAsistenteEntrarDatos1", true, true},
    {"MAsistenteCombinarHorarios1", true, true},
    {"MImportarDatos0", true, true},
    {"MSalir0", true, true},
    {"MCopiaSeguridad0", true, true},
    {"MCambioIdioma0", true, true},
    {"MCambioTextosImpHorarios0", true, true},
    {"MConfigurarplantillas0", true, true},
    {"MContenidos0", true, true},
    {"MComoUsarAyuda0", true, true},
    {"MAcercaDe0", true, true},
};
const Mando kDatos[] = {
    {"MNuevosDatos", true, true},
    {"MAbrirDatos", true, true},
    {"MSalvarDatos", true, true},
    {"MSalvarDatosComo", true, true},
    {"MAsistenteEntrarDatos2", true, true},
    {"MAsistenteCombinarHorarios2", true, true},
    {"NuevaSoluc", true, true},
    {"MSalvarestadoactual", true, true},
    {"MRecuperarEstadosAnteriores", true, true},
    // The report of the window in front.
    {"MImprimir", true, true},
    {"MImportarDatos", true, true},
    {"MSalir", true, true},
    // The edit commands: those the tab in front can run (the subject names
    // find, insert and suppress lines); the others as its rows and
    // selection allow.
    {"MCortar", false, false},
    {"MCopiar", false, false},
    {"MPegar", false, false},
    {"MBorrar", false, false},
    {"MInsertar", false, true},
    {"MSuprimirLinea", false, true},
    {"MRecuperarLinea", false, false},
    {"MDuplicarLinea", false, false},
    {"MFiltro", false, false},
    {"MBuscar", false, true},
    {"MEnviaraDepart", false, false},
    {"MParametrosGenerales", true, true},
    {"MSoloDatos", true, true},
    {"MAsistenteGenerar", true, true},
    {"MPonerTodas", true, true},
    {"MPonerNoColocadas", true, true},
    {"MPonerEditada", true, true},
    {"MPonerActual", true, true},
    {"MMoverNoCondic", true, true},
    {"MMoverMarcadas", true, true},
    {"MMoverEditada", true, true},
    {"MMoverActual", true, true},
    {"MReorganizarSistema", true, true},
    {"MReorganizarAutomat", true, true},
    // Enabled once a solution window was opened.
    {"MMarcoSoluciones", false, true},
    {"MExportar", false, true},
    {"MHorarioAsignat", false, true},
    {"MFuente", true, true},
    {"MCopiaSeguridad", true, true},
    {"MCambioIdioma", true, true},
    {"MCambioTextosImpHorarios", true, true},
    {"MConfigurarPlantillas", true, true},
    {"MContenidos", true, true},
    {"MComoUsarAyuda", true, true},
    {"MAcercaDe", true, true},
};
const Mando kBotones[] = {
    {"SpeedButtonNuevo", true, true},
    {"SpeedButtonAbrir", true, true},
    {"SpeedButtonCorta", false, false},
    {"SpeedButtonCopia", false, false},
    {"SpeedButtonPega", false, false},
    {"SpeedButtonBusca", false, true},
    {"SpeedButtonFiltro", false, false},
    {"CBSincro", true, true},
    {"OvcComboSizeFontBox", true, true},
    {"OvcFontComboBox", true, true},
    {"SpeedButtonSalvar", true, true},
    {"SpeedButtonNuevaSoluc", true, true},
    {"SpeedButton9", true, true},
    {"SBLayout1", true, true},
    {"SBLayout2", true, true},
    {"SBLayout3", true, true},
    // The cell commands: enabled by the solution window the user enters.
    {"SpeedButtonEditar", false, false},
    {"SpeedButtonCopiar", false, false},
    {"SpeedButtonQuitar", false, false},
    {"SpeedButtonPoner", false, false},
    {"SpeedButtonFijar", false, false},
    {"SpeedButtonfijartodo", false, false},
    {"SpeedButtonFijarhorario", false, false},
    {"SpeedButtonMarcar", false, false},
    {"SpeedButtonMarcartodo", false, false},
    {"SpeedButtonPermutar", false, false},
    {"SpeedButtonIntercambiar", false, false},
    {"SpeedButtonConfCelda", false, false},
    {"SpeedButtonCopiaClip", false, false},
};

} // namespace

TEST_F(Ordenes, EveryItemAndButtonIsThereEnabledAsTheStateAllows)
{
    auto comprueba = [&](bool conDatos) {
        SCOPED_TRACE(conDatos ? "with a data set" : "before a data set");
        QStringList nombrados;
        for (const Mando &m : kInicio) {
            SCOPED_TRACE(m.nombre);
            auto *a = w->MenuInicio->findChild<QAction *>(m.nombre);
            ASSERT_TRUE(a);
            EXPECT_EQ(a->isEnabled(), conDatos ? m.despues : m.antes);
            nombrados << m.nombre;
        }
        for (const Mando &m : kDatos) {
            SCOPED_TRACE(m.nombre);
            auto *a = w->MenuDatos->findChild<QAction *>(m.nombre);
            ASSERT_TRUE(a);
            EXPECT_EQ(a->isEnabled(), conDatos ? m.despues : m.antes);
            nombrados << m.nombre;
        }
        for (const Mando &m : kBotones) {
            SCOPED_TRACE(m.nombre);
            auto *b = w->SpeedBarInicio->findChild<QWidget *>(m.nombre);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->isEnabled(), conDatos ? m.despues : m.antes);
        }
        // No item of either menu is left out of the lists above (the
        // "Historia" items hold paths and are walked apart).
        for (QMenuBar *barra : {w->MenuInicio, w->MenuDatos})
            for (QAction *a : Items(barra)) {
                if (a->objectName().startsWith("MHist")) continue;
                EXPECT_TRUE(nombrados.contains(a->objectName())) << a->objectName().toStdString();
            }
    };
    comprueba(false);
    EXPECT_FALSE(w->MSoluciones->menuAction()->isEnabled()) << "until a solution window opens";
    EXPECT_EQ(w->MenuActual(), w->MenuInicio);
    EXPECT_TRUE(w->PanelSBAbrir->isVisible());
    EXPECT_FALSE(w->PanelSBGuardar->isVisible());

    AbreEscuela();
    comprueba(true);
    // With a data set shown: its menu and the save buttons.
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
    EXPECT_TRUE(w->PanelSBGuardar->isVisible());
    EXPECT_TRUE(w->SpeedButtonSalvar->isVisible());
    // The wizards' menus offer the merge at least.
    EXPECT_TRUE(w->MAsistentes->menuAction()->isEnabled());
    EXPECT_TRUE(w->MAsistentes0->menuAction()->isEnabled());
    EXPECT_TRUE(w->MSoluciones->menuAction()->isEnabled()) << "a solution window opened";

    // A window may ask for a command.
    w->HabilitaMando(Principal::Mando::MPonerTodas, false);
    EXPECT_FALSE(w->MPonerTodas->isEnabled());
    w->HabilitaMando(Principal::Mando::MPonerTodas, true);
    EXPECT_TRUE(w->MPonerTodas->isEnabled());
    // Sending entries to a department follows the entries chosen.
    w->HabilitaMando(Principal::Mando::MEnviaraDepart, true);
    EXPECT_TRUE(w->MEnviaraDepart->isEnabled());
    w->HabilitaMando(Principal::Mando::MEnviaraDepart, false);

    // Shortcuts and hints.
    EXPECT_EQ(w->MFiltro->shortcut().toString(), "Ctrl+F");
    EXPECT_EQ(w->MRecuperarLinea->shortcut().toString(), "Ctrl+R");
    EXPECT_EQ(w->MPegar->shortcut().toString(), "Ctrl+V");
    EXPECT_EQ(w->SBLayout3->toolTip(), "Ver solo Solución");
    EXPECT_EQ(w->SpeedButtonNuevo->statusTip(), "Datos nuevos");
    EXPECT_EQ(w->SpeedButtonCopiaClip->toolTip(), "Copiar horarios en el portapapeles");
}

TEST_F(Ordenes, ASchoolIsOpenedAndSavedThroughTheDialogsAndOpenedAgainFromHistoria)
{
    AbreEscuela();
    EXPECT_EQ(w->windowTitle(), "Dartomel  " + prog.Ruta("Horarios/Escuela").toLower());
    EXPECT_GT(NGrup, 5);
    const int grupos = NGrup;
    // The folder is remembered for the next time.
    EXPECT_EQ(plat::ArchivoIni(prog.Ruta("Dartomel.ini")).LeeCadena(u"Path", u"Path", {}),
              prog.Ruta("Horarios"));
    ASSERT_TRUE(w->MHist01->isVisible());
    EXPECT_EQ(w->MHist01->text(), Escuela());
    EXPECT_EQ(w->MHist1->text(), Escuela());
    EXPECT_FALSE(w->MHist2->isVisible());

    // Saved under another name through the save dialog, typed without an
    // extension: the data file takes the extension DAT as the program
    // writes it.
    const QString copia = prog.Ruta("Horarios/Copia de Escuela.DAT");
    {
        Modales m;
        m.Espera(Modales::Archivo(prog.Ruta("Horarios/Copia de Escuela")));
        w->MSalvarDatosComo->trigger();
        EXPECT_EQ(m.Vistas(), QStringList({"SaveDialog"}));
    }
    ASSERT_TRUE(QFileInfo::exists(copia));
    EXPECT_EQ(ArchivoDatos, copia);
    EXPECT_EQ(w->MHist1->text(), copia);
    EXPECT_EQ(w->MHist2->text(), Escuela());

    // Changed, then the school again from "Historia": the question first.
    plat::CopiaAnsiCampo(ListaGrup[0].ABREV, sizeof ListaGrup[0].ABREV, std::string_view("CAMBIO"));
    DatosModificados = 1;
    {
        Modales m;
        m.Espera(Modales::Boton(QMessageBox::No));
        w->MHist2->trigger();
        const QStringList vistas = m.Vistas();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas[0].contains("ha sido modificado")) << vistas[0].toStdString();
    }
    EXPECT_EQ(ArchivoDatos, Escuela());
    EXPECT_EQ(NGrup, grupos);
    EXPECT_STRNE(ListaGrup[0].ABREV, "CAMBIO");
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(w->windowTitle(), "Dartomel  " + prog.Ruta("Horarios/Escuela").toLower());
    EXPECT_EQ(w->MHist1->text(), Escuela());
    EXPECT_EQ(w->MHist2->text(), copia);
    EXPECT_EQ(w->MHist02->text(), copia);

    // The list survives the program: the program's configuration keeps it.
    {
        Modales m; // the close question, answered No
        w->close();
        w.reset();
    }
    ArchivosRecientes[4].clear();
    ASSERT_TRUE(LeeConfig(1));
    EXPECT_EQ(ArchivosRecientes[4], Escuela());
    EXPECT_EQ(ArchivosRecientes[3], copia);
}

TEST_F(Ordenes, EveryEnabledCommandReachesItsCommand)
{
    // Before a data set: the about box, the open dialog, and the way out.
    {
        Modales m;
        w->MAcercaDe0->trigger();
        w->MAbrirDatos0->trigger();
        w->MCambioIdioma0->trigger();
        w->MCambioTextosImpHorarios0->trigger();
        EXPECT_EQ(m.Vistas(), QStringList({"FormAcercade", "OpenDialog", "FormCambioIdioma2", "FormCambioIdioma"}));
    }
    EXPECT_EQ(DatosCargados, 0);
    w->MSalir0->trigger();
    EXPECT_FALSE(w->isVisible());
    w->show();

    // "Nuevos datos": an empty data set named anonimo.dat, after the
    // general parameters (cancelled: the defaults).
    {
        Modales m;
        w->MNuevosDatos0->trigger();
        const QStringList vistas = m.Vistas();
        ASSERT_EQ(vistas.size(), 2);
        EXPECT_EQ(vistas[0], "FormParaGen");
        EXPECT_EQ(vistas[1],
                  "CajaMensaje: Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es "
                  "'ANONIMO.DAT'");
    }
    // The backup settings, cancelled.
    {
        Modales m;
        w->MCopiaSeguridad0->trigger();
        EXPECT_EQ(m.Vistas(), QStringList({"FormRespaldo"}));
    }
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(NombreDatos, "anonimo");
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);

    AbreEscuela();
    // The enabled items of the data menu and the enabled buttons, each with
    // what shows that it did its work.
    struct Orden
    {
        const char *nombre;
        // The windows it opens (closed with No or Cancel), in order.
        QStringList ventanas;
        std::function<void()> antes;
        std::function<bool()> hecho;
        // The answer to its first window, when not No or Cancel.
        Modales::Respuesta respuesta = {};
    };
    const int h = w->height() - w->PanelSBAbrir->height();
    const Orden ordenes[] = {
        {"MAbrirDatos", {"OpenDialog"}, {}, {}},
        {"MSalvarDatosComo", {"SaveDialog"}, {}, {}},
        {"MSalvarDatos", {}, [] { DatosModificados = 1; }, [] { return DatosModificados == 0; }},
        {"NuevaSoluc", {"CajaMensaje"}, {}, {}},
        {"MSalvarestadoactual",
         {},
         {},
         [this] { return QFileInfo::exists(prog.Ruta("Horarios/Escuela.Z01")); }},
        {"MRecuperarEstadosAnteriores", {"FormEstados"}, {}, {}},
        {"MHist1",
         {},
         [] { Regenerado = 1; },
         [this] { return Regenerado == 0 && ArchivoDatos == Escuela(); }},
        // Asked with unsaved work only; the work is then dropped unsaved, so
        // that the commands after it ask nothing.
        {"MSalir",
         {"CajaMensaje: Archivo actual (Escuela) ha sido modificado. ¿Salvar?"},
         [] { DatosModificados = 1; },
         [this] {
             DatosModificados = 0;
             return w->isVisible();
         },
         Modales::Boton(QMessageBox::Cancel)},
        {"MSoloDatos",
         {},
         [] { ::AltoPanelSol = 100; },
         [this] { return ::AltoPanelSol == 0 && ::AnchoPanelInfo == w->width() - 500; }},
        {"MPonerTodas", {"FormGenerar"}, {}, {}},
        {"MPonerNoColocadas", {"FormGenerar"}, {}, {}},
        {"MPonerEditada", {"FormGenerar"}, {}, {}},
        {"MMoverNoCondic", {"FormGenerar"}, {}, {}},
        {"MMoverMarcadas", {"FormGenerar"}, {}, {}},
        {"MMoverEditada", {"FormGenerar"}, {}, {}},
        // The current session of the solution window in front: a row of its
        // placed sessions to move, then a session taken out to place again.
        {"MMoverActual", {"FormGenerar"}, [] { MuestraPagina(MarcoSoluc->TabColocadas); }, {}},
        {"MPonerActual",
         {"FormGenerar"},
         [] {
             int s = 0;
             while (s <= UltimaSesion && Pila[s].Inicio < 0) ++s;
             QuitaAnillo(s);
             MuestraPagina(MarcoSoluc->TabSinColocar);
         },
         {}},
        {"MReorganizarSistema", {}, [] { Regenerado = 0; }, [] { return Regenerado == 1; }},
        {"MMarcoSoluciones", {}, {}, [] { return ListaMarcoSoluc[1] && MarcoSoluc == ListaMarcoSoluc[1]; }},
        // The interchange tables written, then the export wizard (closed).
        {"MExportar",
         {"FormAsistenteExportar"},
         {},
         [this] { return QFileInfo::exists(prog.Ruta("Export/Soluc.dbf")); }},
        {"MReorganizarAutomat",
         {},
         [this] {
             ReorganizarAutomat = 0;
             w->MReorganizarAutomat->setChecked(false);
         },
         // A change of the data set's setting, asked about on leaving; the
         // walk goes on with the data set as it was read.
         [this] {
             const bool hecho = ReorganizarAutomat == 1 && w->MReorganizarAutomat->isChecked() && ConfigModificada;
             ConfigModificada = 0;
             return hecho;
         }},
        {"MFuente", {"FontDialog1"}, {}, {}},
        {"MParametrosGenerales", {"FormParaGen"}, {}, {}},
        {"MCopiaSeguridad", {"FormRespaldo"}, {}, {}},
        {"MConfigurarPlantillas",
         {"MarcoPlanti"},
         [this] { ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), DARTOMEL_SHARE_DIR)); },
         {}},
        {"MCambioIdioma", {"FormCambioIdioma2"}, {}, {}},
        {"MCambioTextosImpHorarios", {"FormCambioIdioma"}, {}, {}},
        {"MAcercaDe", {"FormAcercade"}, {}, {}},
        // The help window, at the contents and at the page on the help (the
        // pages came with the templates).
        {"MContenidos",
         {},
         {},
         [] { return FormAyuda() && FormAyuda()->isVisible() && FormAyuda()->TituloPagina() == "Contenido de la ayuda"; }},
        {"MComoUsarAyuda", {}, {}, [] { return FormAyuda() && FormAyuda()->TituloPagina() == "Cómo usar la ayuda"; }},
        // The edit commands of the subject names' tab, while the data-entry
        // window is the one in front: the focus in its grid.
        {"MInsertar",
         {},
         [this] {
             Activa(w.get());
             MarcoDatos->DBGridNomAsg->setFocus();
             QApplication::processEvents();
             ASSERT_FALSE(w->PanelSBDatos->isHidden());
             filas = MarcoDatos->DBGridNomAsg->Modelo()->rowCount();
         },
         // A line to type into, written once it is typed into.
         [this] {
             return MarcoDatos->DBGridNomAsg->Modelo()->rowCount() == filas + 1 &&
                    DataMod->TablaNomAsg.State() == plat::EstadoTabla::Insercion;
         }},
        {"MSuprimirLinea",
         {},
         [this] { filas = MarcoDatos->DBGridNomAsg->Modelo()->rowCount(); },
         [this] { return MarcoDatos->DBGridNomAsg->Modelo()->rowCount() == filas - 1; }},
        // (The line inserted and suppressed leaves nothing to save.)
        {"MBuscar", {}, [] { DatosModificados = 0; }, [] { return FormBuscar && FormBuscar->isVisible(); }},
        // The subject names' list: its paper asked first.
        {"MImprimir", {"FormConfImp"}, {}, {}},
        // The subject picker (closed without a subject).
        {"MHorarioAsignat", {"FormSelecAsig"}, {}, {}},
        // The wizards, closed: the merge wizard brings the data set back.
        {"MAsistenteGenerar", {"FormAsistenteGenerar"}, {}, {}},
        // (What the commands before changed dropped unsaved: nothing to ask.)
        {"MAsistenteCombinarHorarios2",
         {"FormAsistenteFundirHorarios"},
         [] { DatosModificados = SolucionModificada = 0; },
         [this] {
             const bool vuelto = DatosCargados == 1 && MarcoDatos && w->MenuActual() == w->MenuDatos;
             // (Its windows made again committed a tab.)
             DatosModificados = 0;
             return vuelto;
         }},
        // The data-entry guide, over the data set shown, closed again.
        {"MAsistenteEntrarDatos2",
         {},
         {},
         [this] {
             const bool guia = FormAsistenteEntrarDatos && FormAsistenteEntrarDatos->isVisible() &&
                               !w->menuWidget()->isVisible();
             if (FormAsistenteEntrarDatos) FormAsistenteEntrarDatos->BCerrar->click();
             return guia && w->menuWidget()->isVisible();
         }},
        // The import wizard, closed: no data set is left.
        {"MImportarDatos",
         {"FormAsistenteImportarDatos"},
         [] { DatosModificados = SolucionModificada = 0; },
         [this] { return DatosCargados == 0 && w->MenuActual() == w->MenuInicio; }},
        {"MNuevosDatos",
         {"FormParaGen", "CajaMensaje: Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es "
          "'ANONIMO.DAT'"},
         {},
         [] { return NombreDatos == "anonimo" && NGrup == 0; }},
    };
    const Orden botones[] = {
        {"SpeedButtonAbrir", {"OpenDialog"}, {}, {}},
        {"SpeedButtonSalvar", {}, [] { DatosModificados = 1; }, [] { return DatosModificados == 0; }},
        {"SpeedButtonBusca",
         {},
         [this] { w->PanelSBDatos->show(); },
         [] { return FormBuscar && FormBuscar->isVisible(); }},
        {"SpeedButton9", {"FormConfImp"}, {}, {}},
        {"SpeedButtonNuevaSoluc", {"CajaMensaje"}, {}, {}},
        {"SBLayout1", {}, {}, [h] { return ::AltoPanelSol == int(h * 0.5); }},
        {"SBLayout2", {}, {}, [] { return ::AltoPanelSol == 0 && ::AltoPanelSolGuardado == 0; }},
        {"SBLayout3", {}, {}, [h] { return ::AltoPanelSol == h - 80; }},
        {"SpeedButtonNuevo",
         {"FormParaGen", "CajaMensaje: Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es "
          "'ANONIMO.DAT'"},
         {},
         [] { return NombreDatos == "anonimo"; }},
    };
    QStringList hechas;
    auto ejecuta = [&](const Orden &o, const std::function<void()> &dispara) {
        SCOPED_TRACE(o.nombre);
        if (o.antes) o.antes();
        Modales m;
        if (o.respuesta) m.Espera(o.respuesta);
        dispara();
        // Each window met begins as expected.
        const QStringList vistas = m.Vistas();
        EXPECT_EQ(vistas.size(), o.ventanas.size()) << vistas.join(" | ").toStdString();
        for (int i = 0; i < std::min(vistas.size(), o.ventanas.size()); ++i)
            EXPECT_TRUE(vistas[i].startsWith(o.ventanas[i])) << vistas[i].toStdString();
        if (o.hecho) {
            EXPECT_TRUE(o.hecho());
        }
        EXPECT_TRUE(!o.ventanas.isEmpty() || o.hecho) << "no sign that the command did its work";
        hechas << o.nombre;
    };
    for (const Orden &o : ordenes) {
        auto *a = w->MenuDatos->findChild<QAction *>(o.nombre);
        ASSERT_TRUE(a) << o.nombre;
        ASSERT_TRUE(a->isEnabled()) << o.nombre;
        ejecuta(o, [a] { a->trigger(); });
    }
    AbreEscuela();
    for (const Orden &o : botones) {
        auto *b = w->SpeedBarInicio->findChild<QToolButton *>(o.nombre);
        ASSERT_TRUE(b && b->isEnabled()) << o.nombre;
        ejecuta(o, [b] { b->click(); });
    }
    // Every enabled item of the data menu was walked.
    for (QAction *a : Items(w->MenuDatos)) {
        if (!a->isEnabled() || !a->isVisible() || a->objectName().startsWith("MHist")) continue;
        EXPECT_TRUE(hechas.contains(a->objectName())) << a->objectName().toStdString();
    }

    // The font boxes and the synchronisation box: a size typed, one refused
    // with a word, a family chosen from the list.
    w->PanelSBDatos->show();
    Activa(w.get());
    QLineEdit *tamano = w->OvcComboSizeFontBox->lineEdit();
    const auto teclea = [tamano](const QString &t) {
        Clic(tamano);
        Pulsa(tamano, Qt::Key_A, Qt::ControlModifier);
        Escribe(tamano, t);
        Pulsa(tamano, Qt::Key_Return);
    };
    teclea(QStringLiteral("14"));
    EXPECT_EQ(FuenteRejilla->pointSize(), 14);
    {
        Modales m;
        m.Espera(Modales::Boton(QMessageBox::Ok));
        teclea(QStringLiteral("0"));
        const QStringList vistas = m.Vistas();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas[0].contains(QStringLiteral("El valor 0 no es válido aquí")))
            << vistas[0].toStdString();
    }
    EXPECT_EQ(FuenteRejilla->pointSize(), 14);
    const QString familia = w->OvcFontComboBox->itemText(w->OvcFontComboBox->count() - 1);
    EligeEnLista(w->OvcFontComboBox, familia);
    EXPECT_EQ(FuenteRejilla->family(), familia);
    const std::uint8_t sincro = SincroActivo;
    w->CBSincro->click();
    EXPECT_NE(SincroActivo, sincro);
}

TEST_F(Ordenes, AUsedTeacherIsDeletedAnsweringEachWay)
{
    AbreEscuela();
    // The tables as the data-entry window writes them from memory.
    LlenaTablasDatos();
    int s = 0;
    while (s <= UltimaSesion && (Pila[s].Inicio < 0 || Pila[s].Prof >= IdVarios || Pila[s].Grup >= IdVarios ||
                                 OcupGrup(Pila[s].Grup)[Pila[s].Inicio] != s))
        ++s;
    ASSERT_LE(s, UltimaSesion) << "a placed session with a teacher of its own";
    const int prof = Pila[s].Prof, grup = Pila[s].Grup, inicio = Pila[s].Inicio;
    plat::Tabla &t = DataMod->TablaProf;
    auto situa = [&] {
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("ID").AsInteger() == prof) return true;
        return false;
    };
    const int filas = t.RecordCount();

    {
        Modales m;
        m.Espera(Modales::Boton(QMessageBox::No));
        ASSERT_TRUE(situa());
        EXPECT_THROW(t.Delete(), plat::Aborta);
        const QStringList vistas = m.Vistas();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas[0].contains("Hay asignaturas que usan este nombre")) << vistas[0].toStdString();
    }
    EXPECT_EQ(t.RecordCount(), filas);
    EXPECT_EQ(ListaProf[prof].ID, prof);
    EXPECT_EQ(Pila[s].Prof, prof);
    EXPECT_EQ(OcupGrup(grup)[inicio], s);

    {
        Modales m;
        m.Espera(Modales::Boton(QMessageBox::Yes));
        ASSERT_TRUE(situa());
        t.Delete();
    }
    EXPECT_EQ(t.RecordCount(), filas - 1);
    EXPECT_EQ(ListaProf[prof].ID, IdVacio);
    // The session lost its teacher and keeps its place with its ring:
    // nothing forbids it.
    EXPECT_EQ(Pila[s].Prof, IdVacio);
    EXPECT_EQ(Pila[s].Inicio, inicio);
    EXPECT_TRUE(EstanConectadas(OcupGrup(grup)[inicio], s)) << OcupGrup(grup)[inicio];
    for (int i = 0; i < NAsig; ++i)
        EXPECT_NE(ListaAsig[i].IdProf, prof) << i;
    for (int i = 0; i < kCeldasCuadro; ++i)
        ASSERT_EQ(OcupProf(prof)[i], -1);
}

TEST_F(Ordenes, TheRecentFilesKeepTheNewestFirstWithoutRepetitions)
{
    for (QString &r : ArchivosRecientes)
        r.clear();
    auto abre = [&](const QString &ruta) {
        ArchivoDatos = ruta;
        w->ActualizaRecientes();
    };
    auto menu = [&] {
        QStringList r;
        for (QAction *a : {w->MHist1, w->MHist2, w->MHist3, w->MHist4, w->MHist5})
            if (a->isVisible()) r << a->data().toString();
        return r;
    };
    for (const char *f : {"/d/a.dat", "/d/b.dat", "/d/c.DAT", "/d/D.dat"})
        abre(f);
    EXPECT_EQ(menu(), QStringList({"/d/D.dat", "/d/c.DAT", "/d/b.dat", "/d/a.dat"}));
    EXPECT_EQ(UltimoDir, "/d");
    // Opening the newest again changes nothing; one further down comes first.
    abre("/d/D.dat");
    abre("/d/b.dat");
    EXPECT_EQ(menu(), QStringList({"/d/b.dat", "/d/D.dat", "/d/c.DAT", "/d/a.dat"}));
    // Another spelling is another file; a kept state never enters the list.
    abre("/d/d.dat");
    abre("/d/d.Z01");
    EXPECT_EQ(menu(), QStringList({"/d/d.dat", "/d/b.dat", "/d/D.dat", "/d/c.DAT", "/d/a.dat"}));
    abre("/d/e & f.dat");
    EXPECT_EQ(menu(), QStringList({"/d/e & f.dat", "/d/d.dat", "/d/b.dat", "/d/D.dat", "/d/c.DAT"}));
    EXPECT_EQ(w->MHist1->text(), "/d/e && f.dat");
    EXPECT_EQ(w->MHist01->data().toString(), "/d/e & f.dat");
    EXPECT_EQ(ArchivosRecientes[4], "/d/e & f.dat");
    EXPECT_EQ(ArchivosRecientes[0], "/d/c.DAT");
    ArchivoDatos.clear();
}

TEST_F(Ordenes, AFileThatCannotBeOpenedFromHistoriaLeavesTheDataSetAndItsWindows)
{
    AbreEscuela();
    TMainForm::FabricaMarcoDatos = [](QWidget *duena) { return new TMarcoDatos(duena); };
    w->MuestraMarcoDatos(0);
    QPointer<TMarcoDatos> ventana = MarcoDatos;
    ASSERT_TRUE(ventana);
    const int grupos = NGrup;
    struct Caso
    {
        QString ruta, mensaje;
    } casos[] = {
        {prog.Ruta("Horarios/Escuela.Z01"), "La extensión debe ser  'DAT'"},
        {prog.Ruta("Horarios/Falta.dat"), "Imposible abrir archivo."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        w->MHist5->setData(c.ruta);
        Modales m;
        w->MHist5->trigger();
        const QStringList vistas = m.Vistas();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas[0].startsWith("CajaMensaje: " + c.mensaje)) << vistas[0].toStdString();
        EXPECT_EQ(MarcoDatos, ventana.data());
        EXPECT_EQ(ArchivoDatos, Escuela());
        EXPECT_EQ(NGrup, grupos);
    }

    // A kept state damaged since it was kept: read, refused, and the data
    // set it was to replace comes back with its windows.
    QByteArray d;
    ASSERT_TRUE(plat::LeeArchivo(Escuela(), d));
    ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("Horarios/Escuela.Z02"), d.left(d.size() / 3)));
    {
        Modales m;
        w->RecuperaEstado(prog.Ruta("Horarios/Escuela.Z02"));
        const QStringList vistas = m.Vistas();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas[0].contains("dañado")) << vistas[0].toStdString();
    }
    EXPECT_EQ(ArchivoDatos, Escuela());
    EXPECT_EQ(NGrup, grupos);
    EXPECT_TRUE(MarcoDatos) << "the data-entry window made again";
    EXPECT_TRUE(ListaMarcoSoluc[0]) << "and the solution window";
}

TEST_F(Ordenes, TheDataEntryWindowIsMadeOnceInTheDataPanel)
{
    AbreEscuela();
    TMarcoDatos *v = MarcoDatos;
    ASSERT_TRUE(v);
    EXPECT_EQ(v->parentWidget(), w->PanelDat);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(w->Tag, 0);
    w->MuestraMarcoDatos(1);
    EXPECT_EQ(MarcoDatos, v) << "shown again, not made again";

    // The error pane rule: the solution panel makes room while there are
    // errors and gets its height back afterwards.
    auto *errores = v->findChild<QSplitter *>("SplitErrores");
    w->SBLayout2->click();
    Asienta();
    ASSERT_GT(v->height(), 300);
    ::AltoPanelSolGuardado = 200;
    HayErrores = 1;
    w->AjustaPanelErrores();
    EXPECT_EQ(::AltoPanelSol, 0);
    EXPECT_LE(w->AltoPanelSol(), 1);
    EXPECT_GE(errores->sizes().value(1), 100);
    // With errors shown, "Ver solo Solución" does nothing.
    w->SBLayout3->click();
    EXPECT_EQ(::AltoPanelSol, 0);
    HayErrores = 0;
    w->AjustaPanelErrores();
    EXPECT_EQ(::AltoPanelSol, 200);
    EXPECT_EQ(errores->sizes().value(1), 0);
}

TEST_F(Ordenes, UpToTenSolutionWindowsTheFirstDockedTheOthersOnTop)
{
    AbreEscuela();
    ASSERT_TRUE(ListaMarcoSoluc[0]);
    EXPECT_TRUE(w->PanelSol->isAncestorOf(ListaMarcoSoluc[0]));
    EXPECT_EQ(MarcoSoluc, ListaMarcoSoluc[0]);
    EXPECT_TRUE(w->MSoluciones->menuAction()->isEnabled());
    EXPECT_TRUE(w->MMarcoSoluciones->isEnabled());
    EXPECT_TRUE(w->MExportar->isEnabled()) << "a solution window opened";
    for (int i = 1; i < 10; ++i)
        w->MMarcoSoluciones->trigger();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(ListaMarcoSoluc[i]) << i;
        EXPECT_EQ(w->SolucAbierta[i], 1);
    }
    EXPECT_EQ(MarcoSoluc, ListaMarcoSoluc[9]);
    EXPECT_TRUE(ListaMarcoSoluc[5]->isWindow());
    EXPECT_FALSE(w->PanelSol->isAncestorOf(ListaMarcoSoluc[5]));
    // With ten open, another request opens nothing and shows nothing.
    const QList<TMarcoSoluc *> antes = w->findChildren<TMarcoSoluc *>();
    {
        Modales m;
        w->MMarcoSoluciones->trigger();
        EXPECT_TRUE(m.Vistas().isEmpty());
    }
    EXPECT_EQ(w->findChildren<TMarcoSoluc *>().size(), antes.size());
    // Another data set closes them all.
    w->CierraVentanas();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ListaMarcoSoluc[i], nullptr);
}

TEST_F(Ordenes, WithSynchronisationTheSolutionWindowShowsTheDataEntryWindowsTeacher)
{
    // A data-entry window with its tabs of teachers and of subject entries.
    ControlPaginas *paginas = nullptr;
    TMainForm::FabricaMarcoDatos = [&paginas](QWidget *duena) {
        auto *v = new TMarcoDatos(duena);
        paginas = new ControlPaginas(v);
        paginas->setObjectName("PageControl");
        paginas->AnadePagina("TabProfes", "Profes.");
        paginas->AnadePagina("TabAsig", "Asignaturas");
        return v;
    };
    AbreEscuela();
    ASSERT_TRUE(MarcoDatos && MarcoSoluc && paginas);
    LlenaTablasDatos();
    plat::Tabla &profes = DataMod->TablaProf;
    profes.First();
    profes.MoveBy(3);
    const QString abrev = profes.FieldByName("ABREV").AsString();
    plat::Tabla &soluc = MarcoSoluc->TablaProf;
    ASSERT_TRUE(soluc.Active());
    soluc.First();
    ASSERT_NE(soluc.FieldByName("ABREV").AsString(), abrev);
    MarcoSoluc->PageControl->PonPaginaActiva(MarcoSoluc->TabProfe);
    auto abrevSoluc = [&] { return soluc.FieldByName("ABREV").AsString(); };

    // Off, on another tab, or with errors shown: nothing moves.
    w->CBSincro->setChecked(true);
    w->CBSincro->click();
    EXPECT_EQ(SincroActivo, 0);
    EXPECT_NE(abrevSoluc(), abrev);
    paginas->PonPaginaActiva(paginas->BuscaPagina("TabAsig"));
    w->CBSincro->click();
    EXPECT_NE(abrevSoluc(), abrev);
    paginas->PonPaginaActiva(paginas->BuscaPagina("TabProfes"));
    HayErrores = 1;
    w->Sincroniza();
    EXPECT_NE(abrevSoluc(), abrev);
    HayErrores = 0;
    w->Sincroniza();
    EXPECT_EQ(abrevSoluc(), abrev);
    EXPECT_EQ(SincroActivo, 1);
    EXPECT_EQ(DataMod->Sincronizando, 0);
}

TEST_F(Ordenes, PrintListsTheTabInFrontAfterThePaper)
{
    AbreEscuela();
    ASSERT_TRUE(MarcoDatos && MarcoDatos->PageControl);
    w->MuestraMando(Principal::Mando::PanelSBDatos, true);
    MarcoDatos->PageControl->PonPaginaActiva(MarcoDatos->TabAulas);
    auto aceptaPapel = [](QWidget *d) {
        ASSERT_EQ(d->objectName(), "FormConfImp");
        d->findChild<QPushButton *>("BOK")->click();
    };
    // The rooms: the subject list asked for first; No lists the rooms alone.
    {
        Modales m;
        m.Espera(Modales::Boton(QMessageBox::No));
        m.Espera(aceptaPapel);
        w->MImprimir->trigger();
        EXPECT_EQ(m.Vistas(), QStringList({"CajaMensaje: ¿Incluir lista de asignaturas?", "FormConfImp",
                                           "FormVistaPrevia"}));
    }
    // Yes lists each room with its subject entries; the connections tab
    // lists the connections.
    auto previa = [](const char *titulo) {
        return [titulo](QWidget *v) {
            ASSERT_EQ(v->objectName(), "FormVistaPrevia");
            EXPECT_TRUE(v->windowTitle().endsWith(QString::fromUtf8(titulo))) << v->windowTitle().toStdString();
            static_cast<QDialog *>(v)->reject();
        };
    };
    {
        Modales m;
        m.Espera(Modales::Boton(QMessageBox::Yes));
        m.Espera(aceptaPapel);
        m.Espera(previa("Lista de aulas"));
        w->MImprimir->trigger();
        EXPECT_EQ(m.Vistas().size(), 3);
    }
    MarcoDatos->PageControl->PonPaginaActiva(MarcoDatos->TabConex);
    {
        Modales m;
        m.Espera(aceptaPapel);
        m.Espera(previa("Conexiones"));
        w->MImprimir->trigger();
        EXPECT_EQ(m.Vistas(), QStringList({"FormConfImp", "FormVistaPrevia"}));
    }
    // The solution window's reports: the session list or the teachers'
    // report in front.
    ASSERT_TRUE(MarcoSoluc);
    w->MuestraMando(Principal::Mando::PanelSBDatos, false);
    w->MuestraMando(Principal::Mando::PanelSBSoluc, true);
    MarcoSoluc->PageControl->PonPaginaActiva(MarcoSoluc->TabColocadas);
    ASSERT_EQ(MarcoSoluc->NombreInforme, "colocadas");
    {
        // An empty list prints nothing.
        const bool filas = !DataMod->TablaColocadas.IsEmpty();
        Modales m;
        m.Espera(aceptaPapel);
        if (filas) m.Espera(previa("Sesiones colocadas"));
        w->MImprimir->trigger();
        EXPECT_EQ(m.Vistas().size(), filas ? 2 : 1);
    }
    MarcoSoluc->PageControl->PonPaginaActiva(MarcoSoluc->TabOtros);
    MarcoSoluc->PageControlOtros->PonPaginaActiva(MarcoSoluc->TabProfDisp);
    {
        Modales m;
        m.Espera(aceptaPapel);
        m.Espera(previa("Disponibilidad de horas de profesores"));
        w->MImprimir->trigger();
        EXPECT_EQ(m.Vistas().size(), 2);
    }
    // A timetable page prints its timetables after the print options; a
    // cancelled dialog prints nothing.
    MarcoSoluc->PageControl->PonPaginaActiva(MarcoSoluc->TabGrupos);
    {
        Modales m;
        m.Espera([](QWidget *d) {
            ASSERT_EQ(d->objectName(), "FormSelecImprimir");
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Selección de horarios de grupos"));
            d->findChild<QPushButton *>("BOK")->click();
        });
        m.Espera(previa("Horarios"));
        w->MImprimir->trigger();
        EXPECT_EQ(m.Vistas(), QStringList({"FormSelecImprimir", "FormVistaPrevia"}));
    }
    MarcoSoluc->PageControl->PonPaginaActiva(MarcoSoluc->TabProfe);
    {
        Modales m;
        m.Espera([](QWidget *d) { d->findChild<QPushButton *>("BCancelar")->click(); });
        w->MImprimir->trigger();
        EXPECT_EQ(m.Vistas(), QStringList({"FormSelecImprimir"}));
    }
    w->MuestraMando(Principal::Mando::PanelSBSoluc, false);
    w->MuestraMando(Principal::Mando::PanelSBDatos, true);
    // The subject names from the tool button; a cancelled paper prints nothing.
    MarcoDatos->PageControl->PonPaginaActiva(MarcoDatos->TabNomAsg);
    {
        Modales m;
        w->SpeedButton9->click();
        EXPECT_EQ(m.Vistas(), QStringList({"FormConfImp"}));
    }
    // The incidents window's button lists the incidents of the last run.
    {
        plat::Tabla t(QStringLiteral("Zelvar"), QStringLiteral("Inciden.dbf"));
        t.Open();
        t.Append();
        t.FieldByName("NASIG").SetAsInteger(1);
        t.FieldByName("TEXTO").SetAsString("La asignatura MAT no tiene profesor");
        t.Post();
    }
    {
        Modales m;
        // Clicked once the answer returned: the watch of the modal windows
        // keeps running for the windows the click opens.
        m.Espera([](QWidget *v) {
            QTimer::singleShot(0, v, [v] { v->findChild<QPushButton *>("BImprimir")->click(); });
        });
        m.Espera(aceptaPapel);
        m.Espera([](QWidget *v) {
            ASSERT_EQ(v->objectName(), "FormVistaPrevia");
            EXPECT_TRUE(v->windowTitle().endsWith("Lista de incidencias"));
            static_cast<QDialog *>(v)->reject();
        });
        MuestraIncidencias(w.get());
        EXPECT_EQ(m.Vistas(),
                  QStringList({"FormIncidencias", "FormConfImp", "FormVistaPrevia", "FormIncidencias"}));
    }
}

// Right after Open nothing has been clicked in a panel, so neither tool bar
// says which window is in front: "Imprimir" prints the window that is, the
// data-entry window's tab. A page without a report says what to click.
TEST_F(Ordenes, PrintRightAfterOpenPrintsTheWindowInFront)
{
    AbreEscuela();
    ASSERT_TRUE(MarcoDatos && MarcoDatos->PageControl);
    ASSERT_EQ(MarcoDatos->PageControl->PaginaActiva(), MarcoDatos->TabNomAsg);
    ASSERT_TRUE(w->SpeedButton9->isVisible());
    {
        Modales m;
        m.Espera([](QWidget *d) {
            ASSERT_EQ(d->objectName(), "FormConfImp");
            d->findChild<QPushButton *>("BOK")->click();
        });
        m.Espera([](QWidget *v) {
            ASSERT_EQ(v->objectName(), "FormVistaPrevia");
            GuardaCaptura(v, "imprimir_tras_abrir");
            static_cast<QDialog *>(v)->reject();
        });
        QTest::mouseClick(w->SpeedButton9, Qt::LeftButton);
        EXPECT_EQ(m.Vistas(), QStringList({"FormConfImp", "FormVistaPrevia"}));
    }
    MarcoDatos->PageControl->PonPaginaActiva(MarcoDatos->TabDepart);
    ASSERT_TRUE(w->MImprimir->isEnabled());
    {
        Modales m;
        m.Espera(Modales::Boton(QMessageBox::Ok));
        w->MImprimir->trigger();
        const QStringList vistas = m.Vistas();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas[0].startsWith("CajaMensaje: Esta página no tiene nada que imprimir.")) << vistas[0].toStdString();
    }
}

// The data-entry window's commands act only while it is the window in front:
// a solution window left for another part of the main window leaves it
// without a current grid, which its tab takes back when it comes in front.
// Back from a floating solution window, the main window's tool bar and
// commands follow the panel the focus is in again.
TEST_F(Ordenes, TheDataEntryCommandsActOnlyWhileItsWindowIsInFront)
{
    AbreEscuela();
    TMarcoDatos *d = MarcoDatos;
    TMarcoSoluc *acoplada = ListaMarcoSoluc[0];
    ASSERT_TRUE(d && acoplada);
    RejillaDatos *g = d->DBGridNomAsg;
    auto clicFila = [&](int fila) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->Modelo()->index(fila, 2)).center());
        QApplication::processEvents();
    };
    // The window active again once the file dialog has gone, as the
    // desktop makes it.
    Activa(w.get());
    clicFila(1);
    EXPECT_EQ(d->GridActual, g);
    EXPECT_FALSE(w->PanelSBDatos->isHidden());
    RejillaHorario *h = acoplada->RejillaActual;
    ASSERT_TRUE(h);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, h->RectCelda(1, 1).center());
    EXPECT_EQ(MarcoSoluc, acoplada);
    EXPECT_FALSE(w->PanelSBSoluc->isHidden());
    w->OvcFontComboBox->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d->GridActual, nullptr);
    const int filas = DataMod->TablaNomAsg.RecordCount();
    ASSERT_TRUE(w->MSuprimirLinea->isEnabled());
    {
        Modales m;
        w->MSuprimirLinea->trigger();
        EXPECT_TRUE(m.Vistas().isEmpty());
    }
    EXPECT_EQ(DataMod->TablaNomAsg.RecordCount(), filas) << "no grid, nothing suppressed";
    clicFila(2);
    EXPECT_EQ(d->GridActual, g);
    EXPECT_FALSE(w->PanelSBDatos->isHidden());

    w->MMarcoSoluciones->trigger();
    TMarcoSoluc *flotante = ListaMarcoSoluc[1];
    ASSERT_TRUE(flotante && flotante->isWindow());
    // The desktop makes the floating window active, then the main window
    // again, where the focus stands in the data-entry grid as it did.
    QEvent activa(QEvent::WindowActivate), desactiva(QEvent::WindowDeactivate);
    QApplication::sendEvent(flotante, &activa);
    EXPECT_EQ(MarcoSoluc, flotante);
    EXPECT_FALSE(w->PanelSBSoluc->isHidden());
    QApplication::sendEvent(flotante, &desactiva);
    EXPECT_EQ(d->GridActual, nullptr);
    QApplication::sendEvent(w.get(), &activa);
    EXPECT_TRUE(w->focusWidget() == g || g->isAncestorOf(w->focusWidget()));
    EXPECT_EQ(d->GridActual, g);
    EXPECT_FALSE(w->PanelSBDatos->isHidden());
    EXPECT_TRUE(w->PanelSBSoluc->isHidden());
}

// gen-run on a data file whose configuration the program wrote leaves that
// file as it was, byte for byte, and gives it to its output, which the
// program opens with every day and hour of the week in sight.
TEST_F(Ordenes, GenRunLeavesTheConfigurationItIsGivenAndItsOutputOpensWithEveryHour)
{
    AbreEscuela();
    ConfCelda *const vistas[] = {&ConfCeldaProfe, &ConfCeldaProfes, &ConfCeldaGrupo,
                                 &ConfCeldaGrupos, &ConfCeldaAula, &ConfCeldaAulas};
    // Every hour in sight, as the user leaves the layouts, saved with the data.
    for (ConfCelda *c : vistas) {
        c->Rec.HoraDesde = 1;
        c->Rec.HoraHasta = NHoras;
    }
    {
        Modales m;
        w->MSalvarDatos->trigger();
        EXPECT_TRUE(m.Vistas().isEmpty());
    }
    const QString config = prog.Ruta("Horarios/Escuela.CFG");
    QByteArray antes;
    ASSERT_TRUE(plat::LeeArchivo(config, antes));
    const QString salida = prog.Ruta("Horarios/Resuelta.dat");
    const SalidaGenRun r = GenRun({Escuela(), QStringLiteral("--out"), salida});
    ASSERT_EQ(r.codigo, 0) << r.texto.toStdString();
    QByteArray despues, suya;
    ASSERT_TRUE(plat::LeeArchivo(config, despues));
    EXPECT_EQ(despues, antes);
    ASSERT_TRUE(plat::LeeArchivo(prog.Ruta("Horarios/Resuelta.CFG"), suya));
    EXPECT_EQ(suya, antes);

    // Opened in the program after the layouts were narrowed: its own
    // configuration shows every hour again.
    for (ConfCelda *c : vistas)
        c->Rec.HoraHasta = 2;
    {
        Modales m;
        m.Espera(Modales::Archivo(salida));
        w->MAbrirDatos->trigger();
    }
    ASSERT_EQ(DatosCargados, 1);
    for (ConfCelda *c : vistas) {
        EXPECT_EQ(c->Rec.HoraDesde, 1);
        EXPECT_EQ(c->Rec.HoraHasta, NHoras);
    }
    TMarcoSoluc *s = ListaMarcoSoluc[0];
    ASSERT_TRUE(s);
    MuestraPagina(s->TabProfe);
    EXPECT_EQ(s->RejillaActual->NumColumnas(), NDias + 1);
    EXPECT_EQ(s->RejillaActual->NumFilas(), NHoras + 1);
    Asienta();
    GuardaCaptura(w.get(), "gen_run_abierto");
}

TEST_F(Ordenes, ANewDataSetAsksForTheModifiedOneAndStartsFromTheDefaults)
{
    AbreEscuela();
    DatosModificados = 1;
    {
        Modales m;
        m.Espera(Modales::Boton(QMessageBox::Cancel));
        w->MNuevosDatos->trigger();
    }
    EXPECT_EQ(ArchivoDatos, Escuela());
    EXPECT_GT(NGrup, 0);
    NDias = 6;
    NoNuevosNombres = 1;
    {
        Modales m;
        m.Espera(Modales::Boton(QMessageBox::No));
        w->MNuevosDatos->trigger();
        EXPECT_EQ(m.Vistas().size(), 3);
    }
    // In the folder of the last open, as Dartomel.ini remembers it.
    EXPECT_EQ(ArchivoDatos, prog.Ruta("Horarios/anonimo.dat"));
    EXPECT_EQ(w->windowTitle(), "Dartomel  " + prog.Ruta("Horarios/anonimo").toLower());
    EXPECT_EQ(NGrup, 0);
    EXPECT_EQ(NDias, 5);
    EXPECT_EQ(NHoras, 6);
    EXPECT_EQ(NoNuevosNombres, 0);
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(HaySolucion, 1);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(VersionDatos, 'O');
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
    EXPECT_EQ(::AltoPanelSol, int((w->height() - w->PanelSBAbrir->height()) * 0.5));
}

TEST_F(Ordenes, OnTheFirstStartTheGridsUseTheDesktopFont)
{
    ASSERT_FALSE(QFileInfo::exists(prog.Ruta("DARTOMEL.CFG")));
    EXPECT_EQ(FuenteRejilla->family(), QApplication::font().family());
    EXPECT_EQ(w->OvcFontComboBox->currentFont().family(), FuenteRejilla->family());
}

TEST_F(Ordenes, TheAboutBoxNamesTheProgramAndItsVersion)
{
    Modales m;
    m.Espera([](QWidget *d) {
        EXPECT_EQ(d->objectName(), "FormAcercade");
        QStringList textos;
        for (QLabel *l : d->findChildren<QLabel *>())
            if (!l->text().isEmpty()) textos << l->text();
        EXPECT_EQ(textos, QStringList({"Dartomel", "Generador de horarios", "Versión: 12.12"}));
        EXPECT_EQ(d->findChildren<QLabel *>().size(), 5) << "two pictures";
        GuardaCaptura(d, "acerca_de");
        d->findChild<QPushButton *>("BOK")->click();
    });
    w->MAcercaDe->trigger();
}

TEST_F(Ordenes, PicturesOfTheWindowWithASchoolAndOfItsMenus)
{
    AbreEscuela();
    Asienta();
    // The pictures saved, read back: the window whole, its menu bar the one
    // of a data set with every title written; each menu shown, every item
    // written on.
    const QImage principal(GuardaCaptura(w.get(), "principal_escuela"));
    ASSERT_EQ(principal.size(), w->size());
    ASSERT_EQ(w->MenuActual(), w->MenuDatos);
    ASSERT_TRUE(w->MenuDatos->isVisible());
    const QPoint barra = w->MenuDatos->mapTo(w.get(), QPoint(0, 0));
    auto compruebaMenu = [&](QMenu *menu) {
        SCOPED_TRACE(menu->objectName().toStdString());
        menu->popup(w->mapToGlobal(QPoint(20, 20)));
        Asienta();
        ASSERT_TRUE(menu->isVisible());
        const QImage img(GuardaCaptura(menu, "menu_" + menu->objectName()));
        ASSERT_EQ(img.size(), menu->size());
        int items = 0;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            EXPECT_FALSE(a->text().isEmpty());
            // Inside the menu's frame.
            EXPECT_GT(Tinta(img, menu->actionGeometry(a).adjusted(3, 1, -3, -1)), 15)
                << a->text().toStdString();
            ++items;
        }
        EXPECT_GT(items, 0);
        menu->hide();
    };
    for (QAction *a : w->MenuDatos->actions()) {
        EXPECT_GT(Tinta(principal, w->MenuDatos->actionGeometry(a).translated(barra)), 15)
            << a->text().toStdString();
        compruebaMenu(a->menu());
    }
    ASSERT_TRUE(w->MHist1->isVisible());
    EXPECT_EQ(w->MHist1->text(), Escuela());
    compruebaMenu(w->MHistoria);
}
