#include "ui/principal.h"

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/modelo.h"
#include "dialogs/generar.h"

#include "support/desde_cero.h"
#include "support/gui/principal_falsa.h"
#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {

using PrincipalDeLasVentanas = ProgramaAbierto;

// The generation dialog reaches the main window only through its interface:
// a fake installed in its place is the dialog's owner and takes the save and
// the caption the run asks for; the real one comes back after it.
TEST_F(PrincipalDeLasVentanas, TheGenerationDialogReachesTheInstalledMainWindow)
{
    ASSERT_EQ(PrincipalInstalada(), w.get());
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    SolucionModificada = 1;
    SemillaGen = 1;
    const QString titulo = w->windowTitle();
    {
        PrincipalFalsa principal;
        InteraccionGuionada ui;
        SigueSinTextosLibres(ui);
        ui.EsperaCaja(QStringLiteral("modificada. ¿Salvar?"), plat::RespSi);
        ui.EsperaCaja(QStringLiteral("HACER COMPROBACIONES"), plat::RespNo);
        QWidget *dueno = nullptr;
        RespuestaModal r([&](QWidget *m) {
            auto *d = dynamic_cast<TFormGenerar *>(m);
            ASSERT_TRUE(d);
            dueno = d->parentWidget();
            d->BGenerar->click();
            d->BSalir->click();
        });
        GenerarHorario(QLatin1String(kPonerTodas));
        EXPECT_TRUE(r.Hecha());
        EXPECT_EQ(dueno, principal.Ventana());
        // A run that ends without errors opens a solution window when none is.
        EXPECT_EQ(principal.Llamadas, (QStringList{"MSalvarDatosClick", "PonTitulo", "AbreMarcoSoluc"}));
    }
    EXPECT_EQ(PrincipalInstalada(), w.get());
    EXPECT_EQ(w->windowTitle(), titulo) << "the real main window was not asked";
    SemillaGen.reset();
}

// Every control the windows may change is a control of the main window, by
// the name it has there, and follows what the windows ask of it.
TEST_F(PrincipalDeLasVentanas, EveryControlTheWindowsChangeIsOneOfTheMainWindow)
{
    using Mando = Principal::Mando;
    Principal &p = *w;
    for (int i = 0; i <= int(Mando::SBLayout3); ++i) {
        const Mando m = Mando(i);
        const QString nombre = QString::fromLatin1(Principal::NombreMando(m));
        SCOPED_TRACE(nombre.toStdString());
        QObject *c = w->findChild<QObject *>(nombre);
        ASSERT_TRUE(c);
        auto *accion = qobject_cast<QAction *>(c);
        if (auto *menu = qobject_cast<QMenu *>(c)) accion = menu->menuAction();
        auto *control = qobject_cast<QWidget *>(c);
        auto habilitado = [&] { return accion ? accion->isEnabled() : control->isEnabled(); };
        auto visible = [&] { return accion ? accion->isVisible() : !control->isHidden(); };
        p.HabilitaMando(m, false);
        EXPECT_FALSE(habilitado());
        p.HabilitaMando(m, true);
        // A command whose window the program lacks stays disabled.
        EXPECT_EQ(habilitado(), TMainForm::Construido(accion ? static_cast<QObject *>(accion) : c));
        p.MuestraMando(m, false);
        EXPECT_FALSE(visible());
        p.MuestraMando(m, true);
        EXPECT_TRUE(visible());
    }
    p.PonMenuDatos();
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
    EXPECT_EQ(p.PanelDe(Principal::Panel::Info), w->PanelInfo);
    EXPECT_EQ(p.PanelDe(Principal::Panel::Dat), w->PanelDat);
    EXPECT_EQ(p.PanelDe(Principal::Panel::Sol), w->PanelSol);
}

} // namespace
