// The generation wizard over a generated school: the choices of step 1 with
// the sessions they concern, the presets of step 2, and the generation
// dialog that opens with them.

#include "datos_abiertos.h"

#include "dialogs/generar.h"
#include "engine/generar.h"
#include "engine/sesiones.h"
#include "interchange/asistentegenerar.h"
#include "support/gui/ventanas.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

// Runs `accion` on the first modal window of class T that shows, from inside
// its own loop, however many other modal windows come first.
template <class T> class EsperaModal
{
public:
    // The action runs at most once: the first window of class T it meets takes it, and any later
    // one is declined.
    explicit EsperaModal(std::function<void(T *)> accion) : accion_(std::move(accion)) {}
    // Read after the call that should have opened the window has returned, to tell whether that
    // window ever showed.
    bool Hecha() const { return hecha_; }

private:
    std::function<void(T *)> accion_;
    bool hecha_ = false;
    // Declared after accion_ and hecha_ so both are built before the handler that reads them
    // exists. hecha_ is set before the action runs, so a window of class T opened from inside the
    // action is declined too. Windows of other classes return false and are left to the other
    // waiters.
    AtiendeModales atiende_{[this](QWidget *w) {
        auto *m = dynamic_cast<T *>(w);
        if (!m || hecha_) return false;
        hecha_ = true;
        accion_(m);
        return true;
    }};
};

class AsistenteGenerar : public DatosAbiertos
{
protected:
    // Scans the stack from slot 0 and returns the first slot whose subject index lies in [0,
    // MaxAsig) and whose start is set. For example, with slots 0 and 1 not placed and slot 2
    // placed, it gives 2; with nothing placed, -1.
    static int PrimeraColocada()
    {
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0) return s;
        return -1;
    }
};

TEST_F(AsistenteGenerar, TheChoicesCountTheirSessionsAndThePresetReachesTheGenerationDialog)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    // Three sessions marked, one of two hours among them; one of two hours
    // taken off; the current one placed. A session of two hours is two
    // parts of the stack and counts once, as the reports list it.
    int marcadas = 0, quitada = -1;
    bool larga = false;
    // Stopping at s + 1 <= UltimaSesion keeps Pila[s + 1] inside the stack when a two-part session
    // is checked, and the scan ends once three are marked.
    for (int s = 0; s + 1 <= UltimaSesion && marcadas < 3; ++s) {
        const SesionRec &x = Pila[s];
        // Second parts are skipped, so each session is judged once, from its first part.
        if (x.Asig < 0 || x.Asig >= MaxAsig || x.Inicio < 0 || x.Parte != 0) continue;
        // A one-hour session is linked to itself. A two-hour one spans slots s and s + 1, each
        // linked to the other.
        const bool sola = x.SigConectada == s && x.NPartes == 1;
        const bool dos = x.NPartes == 2 && x.SigConectada == s + 1 && Pila[s + 1].SigConectada == s;
        // The first two-hour session met is taken off, not marked. It is the one unplaced session
        // the wizard's count is expected to show.
        if (quitada < 0 && dos) {
            QuitaSesion(s);
            quitada = s;
        } else if ((dos && !larga) || (sola && (marcadas < 2 || larga))) {
            // Both stack parts carry the flag, yet marcadas grows by one.
            for (int k = s; k <= s + (dos ? 1 : 0); ++k)
                Pila[k].Flags |= kMarcada;
            larga = larga || dos;
            ++marcadas;
        }
    }
    ASSERT_EQ(marcadas, 3);
    ASSERT_TRUE(larga);
    ASSERT_GE(quitada, 0);
    // The current session is a placed one and none is edited, which is what the enabled and
    // disabled choices checked below rest on.
    const int actual = PrimeraColocada();
    Edicion[2] = actual;
    Edicion[0] = -1;
    ASSERT_TRUE(w->MAsistenteGenerar->isEnabled());

    bool dialogo = false;
    // Both waiters stand before the menu is triggered. The generation dialog opens from the
    // wizard's last Siguiente, inside the wizard's handler.
    EsperaModal<TFormGenerar> generacion([&](TFormGenerar *d) {
        // Each value reflects a choice made in step 2 below: the Alta preset, changes shown, and
        // the unconditional move from step 1.
        EXPECT_EQ(d->TrackBarPotencia->value(), 6);
        EXPECT_TRUE(d->CBGenAvanzada->isChecked());
        EXPECT_EQ(d->EleccionNodo(kNodoMostrarCambios), 1);
        EXPECT_EQ(EleccionAsistente.preset, EleccionAsistenteGen::Alta);
        EXPECT_EQ(w->DesdeAsistente, 1);
        EXPECT_EQ(ModoGen, QLatin1String(kMoverNoCondic));
        EXPECT_FALSE(FormAsistenteGenerar->isVisible()) << "out of the way of the run";
        dialogo = true;
        // Closing with BSalir ends the dialog's loop, so the wizard's handler and then trigger()
        // can return.
        d->BSalir->click();
    });
    EsperaModal<TFormAsistenteGenerar> asistente([&](TFormAsistenteGenerar *a) {
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Asistente para generar horarios"));
        ASSERT_TRUE(a->Draw3D1->isVisible());
        EXPECT_TRUE(a->RBPonerNoColocadas->isChecked());
        EXPECT_TRUE(a->RBPonerNoColocadas->text().endsWith(QStringLiteral(" (1)")));
        // Three marked sessions, the two-hour one counted once.
        EXPECT_EQ(a->RBMoverMarcadas->text(), QStringLiteral("Mover las sesiones marcadas. (3)"));
        EXPECT_FALSE(a->RBPonerActual->isEnabled()) << "the current session is placed";
        EXPECT_FALSE(a->RBPonerEditada->isEnabled()) << "none edited";
        EXPECT_FALSE(a->RBMoverEditada->isEnabled());
        EXPECT_TRUE(a->RBMoverActual->isEnabled());
        EXPECT_TRUE(a->RBMoverActual->text().startsWith(QStringLiteral("Mover sesión actual. (")));
        EXPECT_TRUE(
            a->RBMoverActual->text().contains(QString::fromLatin1(ListaAsig[Pila[actual].Asig].ASIG)));
        GuardaCaptura(a, QStringLiteral("asistente_generar_1"));
        a->RBMoverNoCondic->setChecked(true);
        a->BSiguiente->click();
        ASSERT_TRUE(a->Draw3D2->isVisible());
        // Step 2 offers the quick test only after a step-1 choice of placing everything.
        EXPECT_FALSE(a->RBPrueba->isEnabled()) << "the quick test is for a run from scratch";
        EXPECT_TRUE(a->RBMedia1->isChecked());
        GuardaCaptura(a, QStringLiteral("asistente_generar_2"));
        // Back to step 1 and everything anew: the quick test comes back.
        a->BAnterior->click();
        a->RBPonerTodas->setChecked(true);
        a->BSiguiente->click();
        EXPECT_TRUE(a->RBPrueba->isEnabled());
        a->BAnterior->click();
        a->RBMoverNoCondic->setChecked(true);
        a->BSiguiente->click();
        a->RBAlta->setChecked(true);
        a->CBMostrarCambios->setChecked(true);
        // On step 2 this Siguiente opens the generation dialog.
        a->BSiguiente->click();
    });
    // Returns only after every modal opened from the menu command has closed, so the flags checked
    // next are final.
    w->MAsistenteGenerar->trigger();
    EXPECT_TRUE(asistente.Hecha());
    EXPECT_TRUE(dialogo);
    EXPECT_EQ(w->DesdeAsistente, 0);
    EXPECT_EQ(FormAsistenteGenerar, nullptr);
}

TEST_F(AsistenteGenerar, WithNothingPlacedItOpensOnThePresetsToPlaceEverySession)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    // With nothing placed, the wizard skips step 1 and opens on its presets.
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Inicio >= 0) QuitaSesion(s);
    bool visto = false;
    EsperaModal<TFormAsistenteGenerar> asistente([&](TFormAsistenteGenerar *a) {
        EXPECT_EQ(a->Paso, 2);
        EXPECT_TRUE(a->Draw3D2->isVisible());
        EXPECT_TRUE(a->RBPonerTodas->isChecked());
        EXPECT_TRUE(a->RBPrueba->isEnabled());
        visto = true;
        a->BCerrar->click();
    });
    w->MAsistenteGenerar->trigger();
    EXPECT_TRUE(visto);
}

TEST_F(AsistenteGenerar, WithEverySessionPlacedOnlyMovesAndTheWholeRunAreOfferedAndClosingRunsNothing)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    for (int s = 0; s <= UltimaSesion; ++s)
        ASSERT_FALSE(Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio < 0) << s;
    // No current and no edited session, so every choice about one of them is disabled.
    Edicion[0] = Edicion[2] = -1;
    EsperaModal<TFormGenerar> generacion([](TFormGenerar *d) { d->BSalir->click(); });
    bool visto = false;
    EsperaModal<TFormAsistenteGenerar> asistente([&](TFormAsistenteGenerar *a) {
        EXPECT_EQ(a->Paso, 1);
        for (QRadioButton *b : {a->RBPonerNoColocadas, a->RBPonerEditada, a->RBPonerActual, a->RBMoverMarcadas,
                                a->RBMoverEditada, a->RBMoverActual})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(a->RBPonerTodas->isEnabled());
        EXPECT_TRUE(a->RBMoverNoCondic->isEnabled());
        // The choice made at first concerns no session: every session is.
        EXPECT_TRUE(a->RBPonerTodas->isChecked());
        visto = true;
        a->BCerrar->click();
    });
    w->MAsistenteGenerar->trigger();
    EXPECT_TRUE(visto);
    // Lets anything the closed wizard queued run before checking that no generation dialog opened.
    QApplication::processEvents();
    EXPECT_FALSE(generacion.Hecha()) << "closed: nothing generated";
    EXPECT_EQ(w->DesdeAsistente, 0);
}

TEST_F(AsistenteGenerar, PlacingTheCurrentSessionStartsWithItsChoiceAndLabel)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    const int s = PrimeraColocada();
    // The current session is taken off the schedule, so the wizard's first choice is to place it.
    QuitaSesion(s);
    Edicion[2] = s;
    Edicion[0] = -1;
    EsperaModal<TFormGenerar> generacion([&](TFormGenerar *d) {
        EXPECT_EQ(ModoGen, QLatin1String(kPonerEditada));
        EXPECT_EQ(Edicion[0], s) << "the current session became the edited one";
        d->BSalir->click();
    });
    EsperaModal<TFormAsistenteGenerar> asistente([&](TFormAsistenteGenerar *a) {
        EXPECT_TRUE(a->RBPonerActual->isChecked());
        EXPECT_TRUE(a->RBPonerActual->isEnabled());
        EXPECT_TRUE(a->RBPonerActual->text().startsWith(
            QStringLiteral("Poner sesión actual (de lista de no colocadas) (")));
        // The first Siguiente goes from step 1 to step 2; the second opens the generation dialog.
        a->BSiguiente->click();
        a->BSiguiente->click();
    });
    ::AsistenteGenerar(2);
    EXPECT_TRUE(generacion.Hecha());
}

} // namespace
