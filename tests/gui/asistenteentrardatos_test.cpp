// The data-entry guide over the main window: its ten steps, one tab of the
// data-entry window each, the main window reduced to its data panel
// meanwhile and given back whole when the guide closes; started over a new
// data set from the start menu; its advice from the language file; the
// strip dragged and kept on the screen.

#include "datos_abiertos.h"

#include "core/error.h"
#include "core/error_textos.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/textos.h"
#include "interchange/asistenteentrardatos.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "support/gui/ventanas.h"

#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Tests of the guide run over the data set that DatosAbiertos opens. Both helpers read global
// state: MarcoDatos, and the main window w.
class AsistenteEntrarDatos : public DatosAbiertos
{
protected:
    // The names of the tabs the data-entry window shows.
    static QStringList TabsVisibles()
    {
        // Tabs are walked in page order, so the list order is the order the tabs appear.
        QStringList v;
        ControlPaginas *c = MarcoDatos->PageControl;
        for (int i = 0; i < c->NumPaginas(); ++i)
            if (c->PaginaN(i)->TabVisible()) v << c->PaginaN(i)->objectName();
        return v;
    }
    bool ModoGuia() const
    {
        // Guide mode means that the start toolbar and the menu bar are hidden and the solution
        // panel is at most one pixel high.
        return !w->SpeedBarInicio->isVisible() && !w->menuWidget()->isVisible() &&
               w->AltoPanelSol() <= 1;
    }
};

TEST_F(AsistenteEntrarDatos, TenStepsShowOneTabEachAndClosingGivesTheWindowBack)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    ASSERT_TRUE(w->MAsistenteEntrarDatos2->isEnabled());
    w->MAsistenteEntrarDatos2->trigger();
    QApplication::processEvents();
    // The guide is reached through a global pointer, not through a return value.
    TFormAsistenteEntrarDatos *g = FormAsistenteEntrarDatos;
    ASSERT_TRUE(g);
    // Not modal: the user goes on in the data-entry window.
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Asistente entrar datos"));
    EXPECT_EQ(g->LTitulo->text(), QStringLiteral("Asistente para entrada de datos"));
    EXPECT_TRUE(ModoGuia());
    GuardaCaptura(g, QStringLiteral("asistente_entrar_datos"));
    GuardaCaptura(w.get(), QStringLiteral("asistente_entrar_datos_principal"));

    struct Paso
    {
        const char *tab;
        QString texto;
        int ayuda;
    };
    // Steps 8 to 10 return to the tabs of steps 2 to 4 with review advice, and each keeps the help
    // context of its tab.
    const Paso pasos[] = {
        {"TabNomAsg", "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.", 1032},
        {"TabProfes", "Complete la ficha de todos los profesores, incluyendo las preferencias.", 1033},
        {"TabGrupos", "Complete la ficha de todos los grupos, incluyendo las preferencias.", 1034},
        {"TabAulas", "Complete la ficha de todas las aulas, incluyendo las preferencias.", 1035},
        {"TabDepart",
         "Escriba asignaturas de los departamentos. Consulte la ayuda para elegir entre las distintas vías "
         "posibles",
         1036},
        {"TabAsig", "Escriba una línea para cada asignatura de cada grupo.", 1038},
        {"TabConex", "Revise las conexiones.", 1040},
        {"TabProfes", "Revise las horas de todos los profesores, comprobando las sumas.", 1033},
        {"TabGrupos", "Revise las horas de todos los grupos, comprobando las sumas.", 1034},
        {"TabAulas", "Revise las horas de todas las aulas, comprobando las sumas.", 1035},
    };
    // n counts steps from 1. Each step must leave exactly one visible tab, and it must be the
    // active one.
    auto comprueba = [&](int n) {
        const Paso &p = pasos[n - 1];
        EXPECT_EQ(g->Paso, n);
        EXPECT_EQ(TabsVisibles(), QStringList{QLatin1String(p.tab)}) << n;
        ASSERT_TRUE(MarcoDatos->PageControl->PaginaActiva());
        EXPECT_EQ(MarcoDatos->PageControl->PaginaActiva()->objectName(), QLatin1String(p.tab)) << n;
        EXPECT_EQ(g->LTexto->text(), p.texto) << n;
        EXPECT_EQ(g->property("ContextoAyuda").toInt(), p.ayuda) << n;
        // The help button keeps one context, 10003, through every step.
        EXPECT_EQ(g->BAyuda->property("ContextoAyuda").toInt(), 10003) << n;
        EXPECT_TRUE(ModoGuia()) << n;
    };
    comprueba(1);
    // At the ends the step buttons change nothing.
    g->BAnteriorClick();
    comprueba(1);
    for (int n = 2; n <= 10; ++n) {
        g->BSiguiente->click();
        QApplication::processEvents();
        comprueba(n);
        if (n == 5) GuardaCaptura(g, QStringLiteral("asistente_entrar_datos_5"));
    }
    // A direct call past step 10 must leave the guide on step 10.
    g->BSiguienteClick();
    comprueba(10);
    g->BAnterior->click();
    comprueba(9);

    g->BCerrar->click();
    QApplication::processEvents();
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(FormAsistenteEntrarDatos, g) << "hidden, not freed";
    EXPECT_TRUE(w->SpeedBarInicio->isVisible());
    EXPECT_TRUE(w->menuWidget()->isVisible());
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
    EXPECT_GT(w->AltoPanelSol(), 1);
    // Every tab back, those of the options the data set does not use apart.
    QStringList todas{"TabNomAsg", "TabProfes", "TabGrupos", "TabAulas", "TabDepart",
                      "TabAsig",   "TabConex",  "TabResPref", "TabComent"};
    // The optional tabs take their places in the data-entry order: TabPGA at index 5, between
    // TabDepart and TabAsig, and TabAsigProf just before TabConex.
    if (PrGrAs) todas.insert(5, "TabPGA");
    if (ProfIndet) todas.insert(todas.indexOf("TabConex"), "TabAsigProf");
    EXPECT_EQ(TabsVisibles(), todas);
    // The tab of the last step shown, step 9, stays active after the guide closes.
    EXPECT_EQ(MarcoDatos->PageControl->PaginaActiva()->objectName(), QStringLiteral("TabGrupos"));
}

TEST_F(AsistenteEntrarDatos, TheTabLeftIsCommittedWhenTheNextStepShows)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    w->MAsistenteEntrarDatos2->trigger();
    TFormAsistenteEntrarDatos *g = FormAsistenteEntrarDatos;
    ASSERT_TRUE(g);
    RejillaDatos *rejilla = MarcoDatos->DBGridNomAsg;
    // The current row's ID is read before typing, because it indexes ListaNomAsg when the
    // committed name is checked.
    const int id = DataMod->TablaNomAsg.FieldByName(QStringLiteral("ID")).AsInteger();
    Teclea(rejilla, "NOMBRE", QStringLiteral("Asignatura de la guia"));
    // Errors are cleared first, so any error row found afterwards comes from the step change.
    VaciaErrores();
    g->BSiguiente->click();
    QApplication::processEvents();
    EXPECT_EQ(MarcoDatos->PageControl->PaginaActiva(), MarcoDatos->TabProfes);
    // The stored name is an ANSI byte field and is converted with its size as the limit.
    EXPECT_EQ(plat::DesdeAnsiCampo(ListaNomAsg[id].NOMBRE, sizeof ListaNomAsg[id].NOMBRE),
              QStringLiteral("Asignatura de la guia"));
    // The names were checked as a change of tab checks them.
    const std::vector<LineaError> filas = LeeErrores();
    EXPECT_TRUE(std::any_of(filas.begin(), filas.end(), [](const LineaError &e) {
        return e.TABLA == QLatin1String(kTablaNomAsg) && e.TEXTO == Mensaje(txt::Otros::SErrNomAsig);
    }));
    g->BCerrar->click();
}

TEST_F(AsistenteEntrarDatos, FromTheStartMenuItBeginsANewDataSet)
{
    // No data set is loaded, so the start-menu entry must create one before the guide can show.
    ASSERT_EQ(DatosCargados, 0);
    ASSERT_TRUE(w->MAsistenteEntrarDatos1->isEnabled());
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Se ha habilitado espacio"), plat::RespOk);
        // The general parameters of the new data set, as they come.
        RespuestaModal r([](QWidget *m) {
            EXPECT_EQ(m->objectName(), QStringLiteral("FormParaGen"));
            static_cast<QDialog *>(m)->reject();
        });
        w->MAsistenteEntrarDatos1->trigger();
    }
    QApplication::processEvents();
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(NGrup, 0);
    // The new data set gets a default file name ending in anonimo.dat and no groups.
    EXPECT_TRUE(ArchivoDatos.endsWith(QStringLiteral("anonimo.dat")));
    ASSERT_TRUE(MarcoDatos);
    ASSERT_TRUE(FormAsistenteEntrarDatos);
    EXPECT_TRUE(FormAsistenteEntrarDatos->isVisible());
    EXPECT_EQ(TabsVisibles(), QStringList{"TabNomAsg"});
    EXPECT_TRUE(ModoGuia());
    GuardaCaptura(w.get(), QStringLiteral("asistente_entrar_datos_nuevo"));

    // A second use makes a new guide in place of the first.
    FormAsistenteEntrarDatos->BCerrar->click();
    // The QPointer goes null when the first guide is deleted, which is how the second use is shown
    // to replace it.
    QPointer<TFormAsistenteEntrarDatos> primera = FormAsistenteEntrarDatos;
    w->MAsistenteEntrarDatos2->trigger();
    EXPECT_FALSE(primera);
    ASSERT_TRUE(FormAsistenteEntrarDatos);
    EXPECT_EQ(FormAsistenteEntrarDatos->Paso, 1);
    FormAsistenteEntrarDatos->BCerrar->click();
}

TEST_F(AsistenteEntrarDatos, TheAdviceComesFromTheLanguageFile)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    plat::ArchivoIni *idioma = ArchivoIdioma();
    ASSERT_TRUE(idioma);
    // The text is written to the language file before the guide is made, so the guide picks it up
    // when it builds its steps.
    ASSERT_TRUE(idioma->Escribe(u"AsistenteEntrarDatos", u"LTextoAsig", u"Una línea por asignatura y grupo."));
    w->MAsistenteEntrarDatos2->trigger();
    TFormAsistenteEntrarDatos *g = FormAsistenteEntrarDatos;
    ASSERT_TRUE(g);
    // Five clicks move from step 1 to step 6, whose key is LTextoAsig.
    for (int n = 2; n <= 6; ++n)
        g->BSiguiente->click();
    EXPECT_EQ(g->LTexto->text(), QStringLiteral("Una línea por asignatura y grupo."));
    g->BSiguiente->click();
    EXPECT_EQ(g->LTexto->text(), QStringLiteral("Revise las conexiones.")) << "the others keep their default";
    g->BCerrar->click();
}

TEST_F(AsistenteEntrarDatos, TheStripIsDraggedAndKeptOnTheScreen)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    w->MAsistenteEntrarDatos2->trigger();
    TFormAsistenteEntrarDatos *g = FormAsistenteEntrarDatos;
    ASSERT_TRUE(g);
    const QRect pantalla = g->screen()->geometry();
    // Placed low at the right.
    EXPECT_EQ(g->frameGeometry().right(), pantalla.right() - 10);
    EXPECT_EQ(g->geometry().bottom(), pantalla.bottom() - 150);

    // Only a press and a release are sent, with no move events in between, so the drag is worked
    // out from the release point alone.
    auto arrastra = [&](QWidget *por, QPoint de, QPoint a) {
        QTest::mousePress(por, Qt::LeftButton, {}, de);
        QTest::mouseRelease(por, Qt::LeftButton, {}, a);
        QApplication::processEvents();
    };
    const QPoint antes = g->pos();
    // Pressing at (10,10) and releasing at (-90,-40) is a move of (-100,-50).
    arrastra(g->LTexto, QPoint(10, 10), QPoint(-90, -40));
    EXPECT_EQ(g->pos(), antes + QPoint(-100, -50));
    // Past the right and bottom edges: flush with them.
    arrastra(g->LTitulo, QPoint(10, 5), QPoint(10 + 3000, 5 + 3000));
    EXPECT_EQ(g->geometry().right(), pantalla.right());
    EXPECT_EQ(g->geometry().bottom(), pantalla.bottom());
    // Past the left and top edges: at them.
    arrastra(g->Draw3D1, QPoint(2, 2), QPoint(2 - 5000, 2 - 5000));
    EXPECT_EQ(g->pos(), pantalla.topLeft());
    g->BCerrar->click();
}

} // namespace
