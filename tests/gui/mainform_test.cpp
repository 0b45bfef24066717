/*
 * Tests of the main window as the program starts it: its menus, tool bar and status panels, texts
 * read from the language file, the save question on close, progress and busy-cursor reporting,
 * freeing of the data set's windows, and startup when the model cannot be reserved. The fixture
 * makes the window through CreaVentanaPrincipal inside a temporary program folder, then shows and
 * activates it. Several checks read program globals such as MainForm, ArchivoDatos and the
 * modified flags, so each test resets the ones it sets.
 */
#include "app/arranque.h"
#include "app/mainform.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/textos.h"
#include "dataentry/datos.h"
#include "dialogs/prefer.h"
#include "platform/escritura.h"
#include "solution/soluc.h"
#include "ui/traduccion.h"

#include "support/carpeta_programa.h"
#include "support/gui/ventanas.h"
#include "support/impresion_qt.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>

namespace {

// The main window started as the program starts it, in a temporary program
// folder, shown and activated.
class VentanaPrincipal : public ::testing::Test
{
protected:
    // An empty idioma writes no language file, so the window keeps its built-in texts. The file is
    // written before the window exists because its texts are read when the window is activated.
    void Arranca(const QByteArray &idioma = {})
    {
        if (!idioma.isEmpty()) {
            ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("Castellano.IDI"), idioma));
        }
        // CreaVentanaPrincipal returns null when the model cannot be reserved, which is tested at
        // the end of this file.
        w = CreaVentanaPrincipal();
        ASSERT_TRUE(w);
        w->show();
        Activa(w.get());
    }
    void TearDown() override
    {
        // The data file name is cleared before closing so the close runs as with no data set,
        // which asks nothing.
        if (w) {
            ArchivoDatos.clear();
            NombreDatos.clear();
            w->close();
            w.reset();
        }
        // Cleared again for tests that destroyed the window themselves, so the next test starts
        // with no data file.
        ArchivoDatos.clear();
        NombreDatos.clear();
    }
    // A data set named as after opening CENTRO.DAT.
    void NombraDatos()
    {
        // PonTitulo builds the caption from the data file: "Dartomel  " followed by the lowercased
        // path without its extension, as the close test checks.
        ArchivoDatos = prog.Ruta("CENTRO.DAT");
        w->PonTitulo();
    }

    CarpetaPrograma prog;
    std::unique_ptr<TMainForm> w;
};

} // namespace

TEST_F(VentanaPrincipal, StartsWithTheStartMenuAndOnlyTheOpenButtons)
{
    Arranca();
    EXPECT_EQ(w->objectName(), "MainForm");
    // With no data file the caption is the name plus two spaces.
    EXPECT_EQ(w->windowTitle(), "Dartomel  ");
    EXPECT_EQ(MainForm, w.get());
    EXPECT_TRUE(w->ModeloReservado());
    EXPECT_EQ(EventosDatos, 1);
    EXPECT_EQ(ClavesPendientes, 1);
    EXPECT_EQ(Edicion[2], -1);

    auto *inicio = w->findChild<QMenuBar *>("MenuInicio");
    auto *datos = w->findChild<QMenuBar *>("MenuDatos");
    ASSERT_TRUE(inicio && datos);
    EXPECT_EQ(w->MenuActual(), inicio);
    EXPECT_TRUE(inicio->isVisible());
    EXPECT_FALSE(datos->isVisible());
    // Lists each top-level menu as objectName=text. The start bar's menus carry a 0 suffix to tell
    // them apart from the data bar's menus of the same text.
    auto titulos = [](QMenuBar *m) {
        QStringList t;
        for (QAction *a : m->actions())
            t << a->menu()->objectName() + '=' + a->text();
        return t;
    };
    EXPECT_EQ(titulos(inicio),
              QStringList({"MArchivos0=&Archivos", "MUtilidades0=&Utilidades", "MAyuda0=A&yuda"}));
    EXPECT_EQ(titulos(datos),
              QStringList({"MArchivos=&Archivos", "MEditar=&Editar", "MDatos=&Datos", "MGenerar=&Generar",
                           "MSoluciones=&Soluciones", "MUtilidades=&Utilidades", "MAyuda=A&yuda"}));
    GuardaCaptura(w.get(), "mainform");
    // PonMenu shows the given bar and hides the other, so only one is visible at a time.
    w->PonMenu(datos);
    EXPECT_TRUE(datos->isVisible());
    EXPECT_FALSE(inicio->isVisible());

    // Items the later commands find by name, with their shortcuts and states.
    struct Item
    {
        const char *nombre, *texto, *atajo;
        bool activo;
    } items[] = {
        {"MSalir0", "Sal&ir", "", true},
        // The editing commands wait for the data-entry window.
        {"MCortar", "Cor&tar", "Ctrl+X", false},
        {"MBorrar", "&Borrar", "Ctrl+Del", false},
        {"MInsertar", "&Inserta línea", "Ins", false},
        {"MSuprimirLinea", "&Suprimir línea", "Ctrl+L", false},
        {"MSalvarDatos", "&Salvar datos", "Ctrl+S", true},
        {"MBuscar", "B&uscar", "Ctrl+U", false},
        {"MPonerTodas", "&Todas las sesiones", "", true},
        {"MMarcoSoluciones", "Nuevo marco de &Soluciones", "", false},
        {"MExportar", "&Exportar", "", false},
    };
    // An empty atajo means the action has no shortcut, since an empty key sequence prints as "".
    for (const Item &i : items) {
        SCOPED_TRACE(i.nombre);
        auto *a = w->findChild<QAction *>(i.nombre);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QString::fromUtf8(i.texto));
        EXPECT_EQ(a->shortcut().toString(), i.atajo);
        EXPECT_EQ(a->isEnabled(), i.activo);
    }
    EXPECT_TRUE(w->MReorganizarAutomat->isCheckable());
    // The check mark mirrors the ReorganizarAutomat global read at startup.
    EXPECT_EQ(w->MReorganizarAutomat->isChecked(), ReorganizarAutomat != 0);
    for (QAction *h : {w->MHist01, w->MHist05, w->MHist1, w->MHist5})
        EXPECT_FALSE(h->isVisible());

    EXPECT_TRUE(w->PanelSBAbrir->isVisible());
    EXPECT_FALSE(w->PanelSBDatos->isVisible());
    EXPECT_FALSE(w->PanelSBGuardar->isVisible());
    EXPECT_FALSE(w->PanelSBSoluc->isVisible());
    // Pixel sizes fixed by the window's layout; a change to it shows up here.
    EXPECT_EQ(w->SpeedBarInicio->height(), 38);
    // The solution and side panels start collapsed.
    EXPECT_LE(w->AltoPanelSol(), 5);
    EXPECT_LE(w->AnchoPanelInfo(), 5);
    EXPECT_GT(w->PanelDat->height(), 300);
    EXPECT_EQ(w->PanelEstado[0]->width(), 250);
    EXPECT_EQ(w->PanelEstado[1]->width(), 100);
    // The session's panel takes the rest of the line.
    EXPECT_GT(w->PanelEstado[2]->width(), w->width() / 2);

    // As a data set with a solution window will show it.
    for (QWidget *p : {w->PanelSBDatos, w->PanelSBGuardar, w->PanelSBSoluc})
        p->show();
    GuardaCaptura(w.get(), "mainform_datos");
}

TEST_F(VentanaPrincipal, EveryTextOfTheWindowIsInTheLanguageFile)
{
    Arranca();
    w->PonMenu(w->MenuDatos);
    // Every translatable component the window names has its declared text,
    // so the generated language file holds every key the window reads.
    int vistos = 0;
    // Skips unnamed objects, objects without a translatable text, and the recent-file items, whose
    // texts are paths.
    for (QObject *c : w->findChildren<QObject *>()) {
        const auto texto = TextoComponente(c);
        if (c->objectName().isEmpty() || !texto || c->objectName().startsWith("MHist")) continue;
        SCOPED_TRACE(c->objectName().toStdString());
        // The window's texts live in the Menu section of the text definitions.
        const TextoDef *t = BuscaTextoDef(u"Menu", c->objectName());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(*texto, t->Defecto());
        ++vistos;
    }
    EXPECT_GT(vistos, 50); // the walk did reach the menus
}

TEST_F(VentanaPrincipal, TextsAndCaptionsComeFromTheLanguageFileOnActivation)
{
    // Covers a replaced text, an empty one, one for a recent-file item that must be ignored, and a
    // key of another section.
    Arranca("[Menu]\r\nMArchivos0=&Ficheros\r\nMPonerTodas=Todas\r\nMHist01=no es un texto\r\nCBSincro=\r\n"
            "[Otros]\r\nSAdvertencia=Cuidado\r\n");
    EXPECT_EQ(w->MArchivos0->title(), "&Ficheros");
    EXPECT_EQ(w->MPonerTodas->text(), "Todas");
    EXPECT_EQ(w->MUtilidades0->title(), "&Utilidades"); // missing: as built
    EXPECT_EQ(w->CBSincro->text(), "");                 // present but empty: emptied
    EXPECT_EQ(w->MHist01->text(), "1");                 // recent-file items hold paths, not texts
    EXPECT_EQ(w->windowTitle(), "Dartomel  ");          // the caption follows the data file
    EXPECT_EQ(TituloAdvertencia, "Cuidado");

    // An edited language file shows at the next activation.
    ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("Castellano.IDI"), "[Menu]\r\nMArchivos0=A&rchivo\r\n"));
    // Activating another window and then the main one makes the main window read the language file
    // again.
    QWidget otra;
    otra.show();
    Activa(&otra);
    Activa(w.get());
    EXPECT_EQ(w->MArchivos0->title(), "A&rchivo");
    // The edited file no longer has SAdvertencia, so the title returns to its default.
    EXPECT_EQ(TituloAdvertencia, "Advertencia");
}

TEST_F(VentanaPrincipal, ClosingWithNoDataSetAsksNothing)
{
    Arranca();
    InteraccionGuionada ui; // fails on any box
    EXPECT_TRUE(w->close());
}

TEST_F(VentanaPrincipal, ClosingAsksToSaveOnlyUnsavedWork)
{
    Arranca();
    NombraDatos();
    EXPECT_EQ(w->windowTitle(), "Dartomel  " + prog.Ruta("centro").toLower());
    // Marks the case in which no question box may appear.
    constexpr int kSinPregunta = -1;
    struct Caso
    {
        std::uint8_t datos, solucion;
        int respuesta;
        bool cierra;
    } casos[] = {
        {0, 1, plat::RespCancelar, false},
        // Nothing is loaded, so the write is refused: the program stays
        // open rather than drop the unsaved work.
        {1, 0, plat::RespSi, false},
        {1, 1, plat::RespNo, true},
        {0, 0, kSinPregunta, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.respuesta);
        // Shown again because a case that closed the window left it hidden.
        w->show();
        DatosModificados = c.datos;
        SolucionModificada = c.solucion;
        InteraccionGuionada ui; // fails on any box not expected
        // The question comes when either the data or the solution is modified. For example, {0, 1}
        // asks, and Cancel keeps the window open.
        if (c.respuesta != kSinPregunta)
            ui.EsperaCaja("Archivo actual (CENTRO) ha sido modificado. ¿Salvar?", c.respuesta);
        EXPECT_EQ(w->close(), c.cierra);
        EXPECT_EQ(w->isVisible(), !c.cierra);
        if (c.respuesta == kSinPregunta) continue;
        ASSERT_EQ(ui.Vistas().size(), 1u);
        EXPECT_EQ(ui.Vistas()[0].titulo, "Advertencia");
        EXPECT_EQ(ui.Vistas()[0].botones, plat::Botones::SiNoCancelar);
    }
}

TEST_F(VentanaPrincipal, HintsAndWorkMessagesShowInTheFirstStatusPanel)
{
    Arranca();
    // A status-tip event sent to the button puts its hint in the first status panel.
    QStatusTipEvent sugerencia(w->SpeedButtonAbrir->statusTip());
    QApplication::sendEvent(w->SpeedButtonAbrir, &sugerencia);
    EXPECT_EQ(w->PanelEstado[0]->text(), "Abrir datos");

    // Progress text and meter go to the first panel and to OvcMeter1 while the window exists.
    plat::Prog().Estado(" - Trabajando . . . 1/4");
    plat::Prog().Medidor(40);
    EXPECT_EQ(w->PanelEstado[0]->text(), " - Trabajando . . . 1/4");
    EXPECT_EQ(w->OvcMeter1->value(), 40);
    {
        // The wait cursor lasts only for the scope of CursorOcupado and is removed when it ends.
        plat::CursorOcupado espera;
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_FALSE(QApplication::overrideCursor());
    w.reset();
    // With the window gone, progress goes nowhere instead of to a freed window.
    plat::Prog().Estado("sin ventana");
}

TEST_F(VentanaPrincipal, CierraVentanasFreesEveryWindowOfTheDataSet)
{
    // The data-entry window works on the data module's tables.
    TDataMod modulo;
    Arranca();
    // Each window is put where the program keeps it: in the side, data and solution panels, or as
    // a top-level child.
    FormPref = new TFormPref(w->PanelInfo);
    MarcoDatos = new TMarcoDatos(w->PanelDat);
    ListaMarcoSoluc[0] = new TMarcoSoluc(w->PanelSol);
    ListaMarcoSoluc[3] = new TMarcoSoluc(w.get());
    // A window that frees itself when closed.
    ListaMarcoSoluc[3]->setAttribute(Qt::WA_DeleteOnClose);
    w->SolucAbierta[0] = w->SolucAbierta[3] = 1;
    MarcoSoluc = ListaMarcoSoluc[3];
    // QPointer turns null when its widget is deleted, so these show whether each window was freed
    // rather than only forgotten.
    QPointer<QWidget> vivos[] = {FormPref, MarcoDatos, ListaMarcoSoluc[0], ListaMarcoSoluc[3]};

    w->CierraVentanas();
    for (const auto &p : vivos)
        EXPECT_TRUE(p.isNull());
    EXPECT_EQ(FormPref, nullptr);
    EXPECT_EQ(MarcoDatos, nullptr);
    EXPECT_EQ(MarcoSoluc, nullptr);
    // Every one of the ten solution slots is checked, including the ones never filled.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ListaMarcoSoluc[i], nullptr);
        EXPECT_EQ(w->SolucAbierta[i], 0);
    }
}

TEST_F(VentanaPrincipal, TheAutosaveWaitsWhileTheGenerationDialogExists)
{
    Arranca();
    EXPECT_FALSE(w->ExisteFormGenerar());
    {
        // ExisteFormGenerar finds a child named FormGenerar. The dialog is destroyed at the end of
        // the scope, after which it is no longer found.
        QDialog generar(w.get());
        generar.setObjectName("FormGenerar");
        EXPECT_TRUE(w->ExisteFormGenerar());
    }
    EXPECT_FALSE(w->ExisteFormGenerar());
}

TEST(Arranque, WithoutMemoryForTheModelTheProgramTellsAndStops)
{
    CarpetaPrograma prog;
    InteraccionGuionada ui;
    ui.EsperaCaja("No hay memoria suficiente", plat::RespOk);
    // Makes the next reservation of the model fail; it is reset right after so that later tests
    // can start normally.
    FallaReservaPrueba(1);
    EXPECT_EQ(CreaVentanaPrincipal(), nullptr);
    FallaReservaPrueba(0);
    // A failed start leaves no main window registered.
    EXPECT_EQ(MainForm, nullptr);
    ASSERT_EQ(ui.Vistas().size(), 1u);
    EXPECT_EQ(ui.Vistas()[0].titulo, "Atención");
}
