// Checks that stop a run from scratch or a reorganisation lose no placed
// session: the timetable stays as it was and the data-entry window comes
// forward with the error pane on their rows, as the user meets them from
// the menus and with clicks into the windows.

#include "datos_abiertos.h"

#include "app/mainform.h"
#include "dialogs/generar.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "ui/paginas.h"

#include "support/desde_cero.h"
#include "support/gui/ventanas.h"

#include <QAction>
#include <QPushButton>
#include <QSplitter>

namespace {

class Conservacion : public DatosAbiertos
{
protected:
    static int Colocadas()
    {
        int n = 0;
        for (int s = 0; s <= UltimaSesion; ++s)
            n += Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0;
        return n;
    }
    static bool PanelErroresAbierto() { return MarcoDatos->SplitErrores->sizes().value(1) > 0; }
};

TEST_F(Conservacion, ARunFromScratchItsChecksStopKeepsTheTimetable)
{
    // A teacher who may teach on no slot: a warning of the checks of a run
    // from scratch, which stops it when the user asks for the warnings.
    AbreEscuela(escuela::Perfil::Pequeno, [] {
        for (int c = 0; c < kCeldasCuadro; ++c)
            ListaProf[0].CUAD[c] = 'x';
    });
    const int antes = Colocadas();
    ASSERT_GT(antes, 0);
    ASSERT_TRUE(MarcoSoluc);
    InteraccionGuionada ui;
    SigueSinTextosLibres(ui);
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
    RespuestaModal r([](QWidget *d) {
        auto *g = dynamic_cast<TFormGenerar *>(d);
        ASSERT_TRUE(g);
        QTest::mouseClick(g->BGenerar, Qt::LeftButton);
    });
    w->MPonerTodas->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(r.Hecha());
    EXPECT_FALSE(w->ExisteFormGenerar());
    EXPECT_EQ(Colocadas(), antes) << "the run stopped before it emptied the timetable";
    EXPECT_TRUE(PanelErroresAbierto());
    EXPECT_TRUE(ErrorPane(QStringLiteral("huecos menor que nº de horas de clase en prof")))
        << qPrintable(Columna(MarcoDatos->gridErrores, "TEXTO").join('\n'));
    GuardaCaptura(w.get(), "Conservacion_GeneracionDetenida");
}

TEST_F(Conservacion, AReorganisationItsChecksStopKeepsTheTimetableAndTellsWhy)
{
    // A pool that gives a teacher one group more than the entries draw on.
    AbreEscuela(escuela::Perfil::Pequeno, [] {
        int p = 0;
        while (p < NAsigProf && ListaAsigProf[p].PR[0][0] == '\0')
            ++p;
        ASSERT_LT(p, NAsigProf);
        ++ListaAsigProf[p].NGR[0];
    });
    if (!w->MReorganizarAutomat->isChecked()) w->MReorganizarAutomat->trigger();
    ASSERT_EQ(ReorganizarAutomat, 1);
    const int antes = Colocadas();
    ASSERT_GT(antes, 0);
    ASSERT_TRUE(MarcoSoluc);
    EXPECT_FALSE(PanelErroresAbierto());

    // The user looks at the subject names, then clicks into a timetable;
    // the checks of that tab find nothing, those of the reorganisation do.
    QTest::mouseClick(MarcoDatos->DBGridNomAsg->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    InteraccionGuionada ui;
    ui.EsperaCaja("No se ha reorganizado el horario", plat::RespOk);
    RejillaHorario *rejilla = MarcoSoluc->RejillaActual;
    ASSERT_TRUE(rejilla);
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->RectCelda(1, 1).center());
    QApplication::processEvents();
    EXPECT_FALSE(ui.Pendientes()) << "the reorganisation ran and said why it stopped";
    EXPECT_EQ(Colocadas(), antes) << "every placed session where it was";
    EXPECT_EQ(HayErrores, 1);
    EXPECT_TRUE(PanelErroresAbierto());
    EXPECT_TRUE(ErrorPane(QStringLiteral("Suma de grupos en línea")))
        << qPrintable(Columna(MarcoDatos->gridErrores, "TEXTO").join('\n'));
    GuardaCaptura(w.get(), "Conservacion_ReorganizacionDetenida");

    // Another click finds the errors still there: the data-entry window
    // again, the timetable untouched and no second message.
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->RectCelda(1, 1).center());
    QApplication::processEvents();
    EXPECT_EQ(Colocadas(), antes);
    EXPECT_EQ(ui.Vistas().size(), 1u);
}

} // namespace
