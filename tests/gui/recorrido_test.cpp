// A walk through every window of the data entry and of the solutions on the
// generated school, as a timetable manager goes through them: every tab of
// the data-entry window with its side panel, the dialogs its commands open,
// every view and report of the solution window, the session panel and the
// dialogs of the solution commands. Each leaves a picture in
// build/screenshots (recorrido_*.png) to be looked at; the messages the
// walk met are listed at the end.

#include "app/mainform.h"
#include "dialogs/buscar.h"
#include "dialogs/colornomasg.h"
#include "dialogs/prefer.h"
#include "engine/edicion.h"
#include "platform/codepage.h"
#include "solution/districonex.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "ui/combobusqueda.h"
#include "ui/navegador.h"
#include "ui/rejillatextos.h"
#include "ui/traduccion.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

class Recorrido : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        // Qt's own texts in Spanish, as the program loads them at start-up.
        CargaTraduccionesQt();
        w->resize(1440, 900);
        AbreEscuela(escuela::Perfil::Escuela, [] { PrGrAs = 1; });
        ui_ = std::make_unique<InteraccionGuionada>();
        ui_->PermiteOtras(true);
    }
    void TearDown() override
    {
        // The messages met on the way, for the reader of the pictures.
        for (const auto &c : ui_->Vistas())
            std::cout << "[mensaje] " << c.titulo.toStdString() << ": " << c.texto.toStdString() << '\n';
        ui_.reset();
        DatosAbiertos::TearDown();
    }
    static void Foto(QWidget *v, const QString &nombre)
    {
        QApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("recorrido_") + nombre);
    }
    void FotoPrincipal(const QString &nombre) { Foto(w.get(), nombre); }
    // The modal window `abre` opens, pictured and closed.
    static void FotoModal(const QString &nombre, const std::function<void()> &abre)
    {
        RespuestaModal r([nombre](QWidget *d) {
            Foto(d, nombre);
            if (auto *q = qobject_cast<QDialog *>(d))
                q->reject();
            else
                d->close();
        });
        abre();
        QApplication::processEvents();
    }
    // A popup menu shown at a point of a widget, pictured and closed.
    static void FotoMenu(QMenu *m, QWidget *sobre, const QString &nombre)
    {
        if (m->actions().isEmpty() || !sobre) return;
        m->popup(sobre->mapToGlobal(QPoint(40, 40)));
        Foto(m, nombre);
        m->hide();
    }
    static void Elige(Pagina *p)
    {
        p->Control()->Pestanas()->setCurrentIndex(p->Indice());
        QApplication::processEvents();
    }

    std::unique_ptr<InteraccionGuionada> ui_;
};

TEST_F(Recorrido, TheDataEntryWindow)
{
    TMarcoDatos *m = MarcoDatos;
    const struct
    {
        Pagina *TMarcoDatos::*tab;
        const char *nombre;
    } tabs[] = {
        {&TMarcoDatos::TabNomAsg, "datos_01_nombres"},   {&TMarcoDatos::TabProfes, "datos_02_profesores"},
        {&TMarcoDatos::TabGrupos, "datos_03_grupos"},    {&TMarcoDatos::TabAulas, "datos_04_aulas"},
        {&TMarcoDatos::TabPGA, "datos_05_cruzada"},      {&TMarcoDatos::TabAsig, "datos_06_asignaturas"},
        {&TMarcoDatos::TabAsigProf, "datos_07_equipos"}, {&TMarcoDatos::TabConex, "datos_08_conexiones"},
        {&TMarcoDatos::TabResPref, "datos_09_resumen"},  {&TMarcoDatos::TabComent, "datos_10_comentario"},
    };
    for (const auto &t : tabs) {
        Pagina *p = m->*t.tab;
        if (!p->TabVisible()) {
            ADD_FAILURE() << t.nombre << " hidden";
            continue;
        }
        Pulsa(p);
        if (p == m->TabResPref) QTest::mouseClick(m->BPrefProf, Qt::LeftButton);
        FotoPrincipal(QLatin1String(t.nombre));
        // Nothing makes the window wider than the screen it was given.
        EXPECT_EQ(w->width(), 1440) << t.nombre;
    }

    // The commands of the grids: their popup menu, find and replace, the
    // filter dialog, a lookup's list.
    // The main window active again after the dialogs.
    Activa(w.get());
    Pulsa(m->TabAsig);
    m->DBGridAsig->setFocus();
    FotoMenu(m->PopupMenu1, m->DBGridAsig, QStringLiteral("datos_11_menu"));
    if (m->MBuscar && m->MBuscar->isEnabled()) {
        m->MBuscar->trigger();
        if (FormBuscar) {
            Foto(FormBuscar, QStringLiteral("datos_12_buscar"));
            FormBuscar->hide();
        }
    }
    if (m->MFiltro && m->MFiltro->isEnabled())
        FotoModal(QStringLiteral("datos_13_filtro"), [m] { m->MFiltro->trigger(); });
    Pulsa(m->TabResPref);
    FotoModal(QStringLiteral("datos_14_lista_profesores"),
              [m] { m->wwDBLookupComboDlgProfes1->AbreLista(); });

    // The side panels' dialogs: the colour picker of the subject names, the
    // preference wizard.
    Pulsa(m->TabNomAsg);
    if (FormColorNomAsg && FormColorNomAsg->BColorAsig->isEnabled())
        FotoModal(QStringLiteral("datos_15_color"), [] { FormColorNomAsg->BColorAsig->click(); });
    // The first teacher after the undetermined one, whose conditions the
    // editor shows.
    Pulsa(m->TabProfes);
    m->wwDBNavigator1->Pulsa(kNavSiguiente);
    QApplication::processEvents();
    FotoPrincipal(QStringLiteral("datos_16_profesor_condiciones"));
    if (FormPref && FormPref->BAsistente->isEnabled())
        FotoModal(QStringLiteral("datos_16_asistente_condiciones"), [] { FormPref->BAsistente->click(); });
    // The blocks of teachers, of rooms and a group from the templates.
    if (m->BAnadirProfes->isEnabled())
        FotoModal(QStringLiteral("datos_17_anadir_profesores"), [m] { m->BAnadirProfes->click(); });
    Pulsa(m->TabAulas);
    if (m->BAnadirAulas->isEnabled())
        FotoModal(QStringLiteral("datos_18_anadir_aulas"), [m] { m->BAnadirAulas->click(); });
    Pulsa(m->TabGrupos);
    if (m->BAnadirGrupo->isEnabled())
        FotoModal(QStringLiteral("datos_19_anadir_grupo"), [m] { m->BAnadirGrupo->click(); });

    // The error pane: an entry of a group that does not exist.
    // The main window active again after the dialogs.
    Activa(w.get());
    Pulsa(m->TabAsig);
    m->DBGridAsig->setFocus();
    m->DBGridAsig->setCurrentIndex(
        m->DBGridAsig->Modelo()->index(0, m->DBGridAsig->ColumnaDeCampo("EDIFICIO")));
    Teclea(m->DBGridAsig, "GRUP", QStringLiteral("ZZZ"));
    Pulsa(m->TabNomAsg);
    FotoPrincipal(QStringLiteral("datos_20_errores"));
}

TEST_F(Recorrido, TheSolutionWindow)
{
    ASSERT_TRUE(MarcoSoluc);
    TMarcoSoluc *s = MarcoSoluc;
    // The timetables as large as the main window lets them be.
    w->SBLayout3->click();
    QApplication::processEvents();
    const struct
    {
        Pagina *TMarcoSoluc::*tab;
        const char *nombre;
    } vistas[] = {
        {&TMarcoSoluc::TabProfe, "soluc_01_profesor"},
        {&TMarcoSoluc::TabProfes, "soluc_02_profesores"},
        {&TMarcoSoluc::TabGrupo, "soluc_03_grupo"},
        {&TMarcoSoluc::TabGrupos, "soluc_04_grupos"},
        {&TMarcoSoluc::TabAula, "soluc_05_aula"},
        {&TMarcoSoluc::TabAulas, "soluc_06_aulas"},
        {&TMarcoSoluc::TabSinColocar, "soluc_07_sin_colocar"},
        {&TMarcoSoluc::TabColocadas, "soluc_08_colocadas"},
        {&TMarcoSoluc::TabComent, "soluc_19_comentarios"},
    };
    // Each view and report comes to the front, and nothing makes the window
    // wider than the screen it was given.
    auto enFrente = [s] {
        Pagina *p = s->PageControl->PaginaActiva();
        return p == s->TabOtros ? s->PageControlOtros->PaginaActiva() : p;
    };
    for (const auto &v : vistas) {
        Elige(s->*v.tab);
        EXPECT_EQ(enFrente(), s->*v.tab) << v.nombre;
        FotoPrincipal(QLatin1String(v.nombre));
        EXPECT_EQ(w->width(), 1440) << v.nombre;
    }
    Elige(s->TabOtros);
    const struct
    {
        Pagina *TMarcoSoluc::*tab;
        const char *nombre;
    } otros[] = {
        {&TMarcoSoluc::TabFijas, "soluc_09_fijas"},
        {&TMarcoSoluc::TabMarcadas, "soluc_10_marcadas"},
        {&TMarcoSoluc::TabLibres, "soluc_11_reasignadas"},
        {&TMarcoSoluc::TabNoProhib, "soluc_12_no_prohib"},
        {&TMarcoSoluc::TabNoPrefer, "soluc_13_no_prefer"},
        {&TMarcoSoluc::TabNoAlter, "soluc_14_no_alter"},
        {&TMarcoSoluc::TabInfHorProf, "soluc_15_info_prof"},
        {&TMarcoSoluc::TabProfDisp, "soluc_16_prof_disp"},
    };
    for (const auto &v : otros) {
        Elige(s->*v.tab);
        EXPECT_EQ(enFrente(), s->*v.tab) << v.nombre;
        FotoPrincipal(QLatin1String(v.nombre));
        EXPECT_EQ(w->width(), 1440) << v.nombre;
    }
    Elige(s->TabColocadas);
    FotoMenu(s->PopupMenuOtrosInformes, s->DBGridColocadas, QStringLiteral("soluc_17_menu_informe"));
    Elige(s->TabSinColocar);
    FotoMenu(s->PopupMenuSinColocar, s->DBGridSinColocar, QStringLiteral("soluc_18_menu_sin_colocar"));

    // A group's timetable, a click on a lesson: the session panel beside it.
    Elige(s->TabGrupo);
    RejillaHorario *g = s->RejillaActual;
    ASSERT_TRUE(g);
    int d0 = -1, h0 = -1, sesion = -1;
    for (int c = 0; c < NDias * NHoras * 2 && sesion < 0; c += 2)
        if (OcupGrup(s->RecursoActual)[c] >= 0) {
            sesion = OcupGrup(s->RecursoActual)[c];
            d0 = c / (NHoras * 2);
            h0 = (c % (NHoras * 2)) / 2;
        }
    ASSERT_GE(sesion, 0);
    const QRect r = g->RectCelda(d0 + 1, h0 + 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    FotoPrincipal(QStringLiteral("soluc_20_panel_sesion"));
    // The panel shows the lesson clicked.
    ASSERT_TRUE(FormInfoSesion);
    EXPECT_TRUE(FormInfoSesion->isVisible());
    EXPECT_EQ(FormInfoSesion->labNomAsg->text().toStdString(),
              plat::DesdeAnsi(ListaNomAsg[Pila[sesion].NomAsg].ABREV).toStdString());
    EXPECT_TRUE(FormInfoSesion->labGrup->text().contains(plat::DesdeAnsi(ListaGrup[s->RecursoActual].ABREV)))
        << FormInfoSesion->labGrup->text().toStdString();
    FotoMenu(s->PopupMenuSol, g, QStringLiteral("soluc_21_menu_celda"));
    // The dialogs open (RespuestaModal fails when none shows).
    EXPECT_TRUE(FormInfoSesion->BBuscaSesion->isEnabled());
    FotoModal(QStringLiteral("soluc_22_buscar_sesion"), [] { FormInfoSesion->BBuscaSesion->click(); });

    // The commands of the solution tool bar that open a dialog.
    EXPECT_TRUE(w->SpeedButtonIntercambiar->isEnabled());
    FotoModal(QStringLiteral("soluc_23_intercambiar"), [this] { w->SpeedButtonIntercambiar->click(); });
    // The session marked, then permuted.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(w->SpeedButtonMarcar->isEnabled());
    w->SpeedButtonMarcar->click();
    EXPECT_TRUE(Pila[sesion].Flags & kMarcada);
    EXPECT_TRUE(w->SpeedButtonPermutar->isEnabled());
    FotoModal(QStringLiteral("soluc_24_permutar"), [this] { w->SpeedButtonPermutar->click(); });
}

} // namespace
