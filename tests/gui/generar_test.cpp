/*
 * Drives the generation dialog through the main window's menu and by hand, and checks the cell map
 * it draws. The first test runs the small school from the dialog, then runs it again with the same
 * seed through the step functions and a silent window, and expects the same start for every
 * session. The second test sets the dialog's controls, calls LeeParametros, and reads back the
 * corrected globals. Generation settings, the seed and the sizes of the week are globals, so each
 * test puts back what it changed.
 */
#include "app/arranque.h"
#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "dialogs/generar.h"

#include "support/ajustes_gen.h"
#include "support/desde_cero.h"
#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <vector>

namespace {

class DialogoGenerar : public ProgramaAbierto
{
protected:
    // The dialog opens on the settings the last request left (the wizard's
    // preset among them); these tests start from the program's own.
    void SetUp() override
    {
        // Goes before the base SetUp so the program opens on the startup settings.
        kAjustesGenDeArranque.Pon();
        ProgramaAbierto::SetUp();
        w->show();
    }
    void TearDown() override
    {
        // Clears the seed so a seed set by one test does not carry into the next.
        SemillaGen.reset();
        ProgramaAbierto::TearDown();
    }
};

TEST_F(DialogoGenerar, ARunFromTheDialogPlacesTheSmallSchool)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    SolucionModificada = 0;
    // A fixed seed makes the run repeatable, which the comparison with the run without the dialog
    // relies on.
    SemillaGen = 1;
    InteraccionGuionada ui;
    SigueSinTextosLibres(ui);
    // The scripted answer No to the checks question lets the run go on without stopping there.
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespNo);

    QString banner, sinColocar, total;
    bool inicio = false, soloSalir = false;
    int filas = 0;
    // The dialog is gone once exec returns, so everything is read inside the handler. Before
    // Generar, only Generar and Salir show, the slider holds Potencia and the tree has
    // kNodosCondicion top nodes. After the click, only Salir shows.
    RespuestaModal r([&](QWidget *m) {
        auto *d = dynamic_cast<TFormGenerar *>(m);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->objectName(), QStringLiteral("FormGenerar"));
        inicio = d->BGenerar->isVisible() && d->BSalir->isVisible() && !d->BParar->isVisible() &&
                 !d->BSigSes->isVisible() && d->TrackBarPotencia->value() == Potencia &&
                 d->TreeCondiciones->topLevelItemCount() == kNodosCondicion;
        d->BGenerar->click();
        banner = d->labTextoGen->text();
        sinColocar = d->labSinColSes->text();
        total = d->labTotSes->text();
        soloSalir = d->BSalir->isVisible() && !d->BGenerar->isVisible() && !d->BParar->isVisible() &&
                    !d->BSigSes->isVisible();
        filas = d->DGCuadritos->Filas();
        GuardaCaptura(d, QStringLiteral("FormGenerar"));
        d->BSalir->click();
    });
    w->MPonerTodas->trigger();
    EXPECT_TRUE(r.Hecha());
    EXPECT_TRUE(inicio);
    EXPECT_TRUE(banner.contains(QStringLiteral("F I N"))) << qPrintable(banner);
    EXPECT_EQ(sinColocar, QStringLiteral("0"));
    EXPECT_EQ(total, QString::number(UltimaSesion));
    EXPECT_TRUE(soloSalir);
    // The cell map has one row per group.
    EXPECT_EQ(filas, NGrup);
    EXPECT_EQ(CuentaSinColocar(), 0);
    // Closing the dialog clears the global pointer as well as the main window's record of it.
    EXPECT_EQ(FormGenerar, nullptr);
    EXPECT_FALSE(w->ExisteFormGenerar());

    // The same seed without the dialog gives the same timetable.
    std::vector<std::int32_t> dialogo;
    // Stack indices run from 0 to UltimaSesion inclusive.
    for (int s = 0; s <= UltimaSesion; ++s)
        dialogo.push_back(Pila[s].Inicio);
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    SolucionModificada = 0;
    SigueSinTextosLibres(ui);
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespNo);
    // Same school, same seed (SemillaGen is still 1): PreparaGeneracion, IniciaDialogoGen and
    // BGenerarClick run the same steps against the silent window.
    VentanaGenMuda muda;
    ASSERT_EQ(PreparaGeneracion(QLatin1String(kPonerTodas)), 1);
    FijaVentanaGen(&muda);
    IniciaDialogoGen();
    BGenerarClick();
    // Cleared so nothing keeps pointing at the local window after it goes out of scope.
    FijaVentanaGen(nullptr);
    std::vector<std::int32_t> sinVentana;
    for (int s = 0; s <= UltimaSesion; ++s)
        sinVentana.push_back(Pila[s].Inicio);
    EXPECT_EQ(sinVentana, dialogo);
}

TEST_F(DialogoGenerar, TheDialogReadsAndCorrectsItsControls)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    ASSERT_EQ(PreparaGeneracion(QLatin1String(kMoverNoCondic)), 1);
    TFormGenerar d;
    d.EdTiempoMaxSesion->setValue(75);
    d.EdTiempoParada->setValue(80);
    d.TrackBarPotencia->setValue(4);
    d.MarcaEleccion(kNodoMostrarCambios, 1);
    d.CBGenAvanzada->setChecked(false);
    // LeeParametros corrects as it reads. The 75 minutes become 59, and the box shows 59 too. The
    // 80 seconds and power 4 are kept. Because Mostrar Cambios is marked, advanced generation is
    // checked again.
    d.LeeParametros();
    EXPECT_EQ(MinutosSesion, 59);
    EXPECT_EQ(d.EdTiempoMaxSesion->value(), 59);
    EXPECT_EQ(SegundosParada, 80);
    EXPECT_EQ(Potencia, 4);
    EXPECT_TRUE(d.CBGenAvanzada->isChecked());
    // Checking one choice unchecks the others of its node.
    d.TreeCondiciones->topLevelItem(kNodoPreferencias)->child(2)->setCheckState(0, Qt::Checked);
    // Only the last choice checked stays checked, so choice 1 of the preferences node gives
    // NivelPreferMax 1 and NivelPreferMin 0.
    d.TreeCondiciones->topLevelItem(kNodoPreferencias)->child(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(d.EleccionNodo(kNodoPreferencias), 1);
    d.LeeParametros();
    EXPECT_EQ(NivelPreferMax, 1);
    EXPECT_EQ(NivelPreferMin, 0);
    // Unchecking advanced generation hides its controls and drops Mostrar Cambios.
    EXPECT_FALSE(d.BConfGenAv->isVisibleTo(&d));
    d.CBGenAvanzada->click();
    EXPECT_FALSE(d.CBGenAvanzada->isChecked());
    EXPECT_EQ(MostrarCambios, 0);
    d.CBGenAvanzada->click();
    EXPECT_TRUE(d.BConfGenAv->isVisibleTo(&d));
    EXPECT_TRUE(d.wwDBNavigatorConfGen->isVisibleTo(&d));
    d.show();
    GuardaCaptura(&d, QStringLiteral("FormGenerarAvanzada"));
    d.Cierra();
    // These globals are shared with the other tests, so they are set back by hand.
    MostrarCambios = 0;
    Avanzada = 0;
    MinutosSesion = 0;
    SegundosParada = 10;
    Potencia = 2;
    NivelPreferMax = 0;
}

TEST(MapaCuadritos, OneCellOfThreePixelsPerGroupAndHourCentredInItsBox)
{
    // The sizes of the week are globals, saved here and put back at the end.
    const int dias = NDias, horas = NHoras, medias = MediasHoras;
    NDias = 5;
    NHoras = 8;
    MediasHoras = 0;
    TMapaCuadritos mapa(nullptr);
    mapa.GruposCuadritos.assign(40, 0);
    // With 40 groups, the 5 × 8 = 40 day-hours and the 40 groups at three pixels each make 120 on
    // both sides, with 10 pixels of room at the top.
    EXPECT_EQ(mapa.Rejilla(), QRect(45, 10, 120, 120));
    mapa.GruposCuadritos.assign(60, 0);
    // With 60 groups, the left edge and width stay as before; the grid starts at the top and is
    // 141 high.
    EXPECT_EQ(mapa.Rejilla(), QRect(45, 0, 120, 141));
    NDias = dias;
    NHoras = horas;
    MediasHoras = medias;
}

} // namespace
