// The solution window: opening up to ten on the one solution, the views its
// tabs select, the navigators, the rows of the all-rows views, closing, and
// the hand-over to the data-entry window while the data hold errors.

#include "ventana_soluc.h"

#include "core/config.h"
#include "core/modulo.h"
#include "engine/carga.h"
#include "solution/rejillahorario.h"
#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "ui/formas.h"
#include "ui/navegador.h"

#include <QFontComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

using M = Principal::Mando;

TEST_F(VentanaSoluc, TheFirstWindowIsDockedTheOthersFloatUpToTen)
{
    Escuela(escuela::Perfil::Pequeno, 2);
    principal->AbreMarcoSoluc();
    TMarcoSoluc *cero = ListaMarcoSoluc[0];
    ASSERT_TRUE(cero);
    EXPECT_EQ(cero->parentWidget(), principal->PanelDe(Principal::Panel::Sol));
    EXPECT_TRUE(EstaAcoplada(cero));
    EXPECT_EQ(cero->Tag, 0);
    for (int i = 1; i < 10; ++i) {
        TMarcoSoluc *m = Abre();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Tag, i);
        EXPECT_TRUE(m->isWindow());
        EXPECT_EQ(m->parentWidget(), principal->Ventana()) << "floats over the main window";
        EXPECT_EQ(MarcoSoluc, m);
    }
    for (int s : principal->SolucAbierta)
        EXPECT_EQ(s, 1);
    EXPECT_EQ(Abre(), nullptr) << "with ten open a further request opens nothing";

    // Closing a floating window makes the docked one current.
    QPointer<TMarcoSoluc> tres = ListaMarcoSoluc[3];
    tres->close();
    EXPECT_EQ(principal->SolucAbierta[3], 0);
    EXPECT_EQ(ListaMarcoSoluc[3], nullptr);
    EXPECT_EQ(MarcoSoluc, cero);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tres.isNull()) << "a closed window frees itself";
    // The slot is taken again by the next window.
    TMarcoSoluc *otra = Abre();
    ASSERT_TRUE(otra);
    EXPECT_EQ(otra->Tag, 3);
}

TEST_F(VentanaSoluc, TheOneTimetableViewsFollowTheirNavigator)
{
    Escuela(escuela::Perfil::Pequeno, 2);
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->TipoVista, kVistaProf);
    EXPECT_EQ(m->RecursosVista, ListaProf);
    auto actual = [](plat::Tabla &t) { return t.FieldByName("ABREV").AsString(); };
    EXPECT_EQ(QString::fromLatin1(ListaProf[m->RecursoActual].ABREV), actual(m->TablaProf));
    EXPECT_EQ(m->DBTAbrevProf->text(), actual(m->TablaProf));
    EXPECT_FALSE(m->DBTProf->text().isEmpty());

    // Each button moves the cursor by its rows in the table's order.
    const int profes = int(m->TablaProf.Filas().size());
    ASSERT_GT(profes, 12);
    const int primero = m->TablaProf.FilaActual();
    ASSERT_LT(primero, profes - 11);
    m->wwDBNavigatorProf->Pulsa(kNavSiguiente);
    EXPECT_EQ(m->TablaProf.FilaActual(), primero + 1);
    EXPECT_EQ(QString::fromLatin1(ListaProf[m->RecursoActual].ABREV), actual(m->TablaProf));
    m->wwDBNavigatorProf->Pulsa(kNavAvanzar10);
    EXPECT_EQ(m->TablaProf.FilaActual(), primero + 11);
    EXPECT_EQ(QString::fromLatin1(ListaProf[m->RecursoActual].ABREV), actual(m->TablaProf));
    EXPECT_EQ(m->DBTAbrevProf->text(), actual(m->TablaProf));

    Elige(m->TabGrupo);
    EXPECT_EQ(m->TipoVista, kVistaGrup);
    EXPECT_EQ(m->RecursosVista, ListaGrup);
    EXPECT_EQ(m->ConfVista, &ConfCeldaGrupo);
    EXPECT_EQ(QString::fromLatin1(ListaGrup[m->RecursoActual].ABREV), actual(m->TablaGrup));
    const int grupos = int(m->TablaGrup.Filas().size());
    ASSERT_GT(grupos, 1);
    ASSERT_LT(m->TablaGrup.FilaActual(), grupos - 1);
    m->wwDBNavigatorGrup->Pulsa(kNavUltimo);
    EXPECT_EQ(m->TablaGrup.FilaActual(), grupos - 1);
    EXPECT_EQ(QString::fromLatin1(ListaGrup[m->RecursoActual].ABREV), actual(m->TablaGrup));
    EXPECT_EQ(m->DBTAbrevGrup->text(), actual(m->TablaGrup));

    Elige(m->TabAula);
    EXPECT_EQ(m->TipoVista, kVistaAula);
    EXPECT_EQ(m->RecursosVista, ListaAula);
    EXPECT_EQ(QString::fromLatin1(ListaAula[m->RecursoActual].ABREV), actual(m->TablaAula));
}

// The undetermined teacher is passed over whenever the table holds another,
// whether "*" sorts before or after it, in whichever order the data-entry
// window lists the teachers (the window's search finds rows in any order).
TEST_F(VentanaSoluc, TheUndeterminedTeacherIsPassedOver)
{
    for (const char *indice : {"ABREV", "N"})
        for (const char *otro : {"ZZ", "AA"}) {
            SCOPED_TRACE(std::string(indice) + " " + otro);
            BorraDatos();
            ProfIndet = 1;
            Prof(0, otro);
            LlenaTablaProf();
            DataMod->TablaProf.SetIndexName(QLatin1String(indice));
            ASSERT_EQ(DataMod->TablaProf.RecordCount(), 2) << "the pseudo row * and the teacher";
            TMarcoSoluc *m = Abre();
            ASSERT_TRUE(m);
            EXPECT_EQ(m->TablaProf.IndexName(), QLatin1String(indice));
            ASSERT_TRUE(m->wwSearchDialogProf->Localiza(QStringLiteral("*")));
            EXPECT_EQ(m->TablaProf.FieldByName("ABREV").AsString(), QLatin1String(otro));
            EXPECT_EQ(m->RecursoActual, 0);
            delete m;
            principal->SolucAbierta[0] = 0;
        }
}

// The all-rows views show the rows in the data-entry window's order, without
// the "*" teacher; each window keeps its own rows.
TEST_F(VentanaSoluc, TheAllRowsViewsFollowTheDataEntryOrderAndEveryWindowKeepsItsRows)
{
    Escuela(escuela::Perfil::Pequeno, 2);
    ProfIndet = 1;
    LlenaTablaProf();
    DataMod->TablaProf.SetIndexName("NOMBRE");
    TMarcoSoluc *a = Abre();
    TMarcoSoluc *b = Abre();
    ASSERT_TRUE(a && b);
    a->PageControlEnter();
    Elige(a->TabProfes);
    EXPECT_EQ(a->TipoVista, kVistaProfes);
    // The data-entry window's cursor walked in its order, "*" left out.
    std::vector<std::int32_t> orden;
    plat::Tabla &t = DataMod->TablaProf;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("ABREV").AsString() != "*") orden.push_back(t.FieldByName("ID").AsInteger());
    ASSERT_EQ(int(orden.size()), NProf);
    ASSERT_EQ(a->NFilasVista, NProf);
    EXPECT_TRUE(std::equal(orden.begin(), orden.end(), a->FilasVista.begin()))
        << "rows in the order of the names";
    EXPECT_FALSE(std::is_sorted(orden.begin(), orden.end())) << "the name order is not the slots' order";

    b->PageControlEnter();
    Elige(b->TabGrupos);
    EXPECT_EQ(b->NFilasVista, NGrup);
    // The teachers' window still shows teachers.
    ASSERT_EQ(a->NFilasVista, NProf);
    EXPECT_TRUE(std::equal(orden.begin(), orden.end(), a->FilasVista.begin()));
    EXPECT_EQ(a->RecursosVista, ListaProf);
}

TEST_F(VentanaSoluc, TheToolButtonsFollowThePageInFront)
{
    Escuela(escuela::Perfil::Pequeno, 2);
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    struct Caso
    {
        Pagina *pagina, *otra;
        bool horario, sesiones, imprimir;
    };
    const Caso casos[] = {
        {m->TabProfes, nullptr, true, true, true},    {m->TabSinColocar, nullptr, false, true, true},
        {m->TabComent, nullptr, false, false, false}, {m->TabOtros, m->TabInfHorProf, false, false, true},
        {m->TabAula, nullptr, true, true, true},      {m->TabOtros, m->TabFijas, false, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pagina->objectName().toStdString());
        if (c.otra) m->PageControlOtros->PonPaginaActiva(c.otra);
        Elige(c.pagina);
        for (M b : {M::SpeedButtonQuitar, M::SpeedButtonPoner, M::SpeedButtonFijar, M::SpeedButtonConfCelda,
                    M::SpeedButtonCopiaClip, M::SpeedButtonPermutar})
            EXPECT_EQ(principal->Visible[b], c.horario) << Principal::NombreMando(b);
        EXPECT_EQ(principal->Visible[M::SpeedButtonEditar], c.sesiones);
        EXPECT_EQ(principal->Visible[M::SpeedButtonCopiar], c.sesiones);
        EXPECT_EQ(principal->Habilitado[M::SpeedButton9], c.imprimir);
        EXPECT_EQ(principal->Habilitado[M::MImprimir], c.imprimir);
    }
    // Among the other reports the session buttons follow the report chosen
    // there: the teachers' reports have no session to edit or copy.
    ASSERT_EQ(m->PageControl->PaginaActiva(), m->TabOtros);
    for (const auto &[otra, sesiones] : {std::pair{m->TabProfDisp, false}, std::pair{m->TabMarcadas, true},
                                         std::pair{m->TabInfHorProf, false}}) {
        SCOPED_TRACE(otra->objectName().toStdString());
        Elige(otra);
        EXPECT_EQ(principal->Visible[M::SpeedButtonEditar], sesiones);
        EXPECT_EQ(principal->Visible[M::SpeedButtonCopiar], sesiones);
    }
}

TEST_F(VentanaSoluc, ActivationShowsTheSolutionToolBarAndMakesTheWindowCurrent)
{
    Escuela(escuela::Perfil::Pequeno, 2);
    TMarcoSoluc *a = Abre();
    TMarcoSoluc *b = Abre();
    ASSERT_TRUE(a && b);
    principal->Llamadas.clear();
    a->FormActivate();
    EXPECT_EQ(MarcoSoluc, a);
    EXPECT_TRUE(principal->Visible[M::PanelSBSoluc]);
    EXPECT_TRUE(principal->Visible[M::PanelSBGuardar]);
    EXPECT_FALSE(principal->Visible[M::PanelSBDatos]);
    EXPECT_FALSE(principal->Visible[M::MEditar]);
    for (M g : {M::MPonerTodas, M::MMoverEditada, M::MReorganizarSistema, M::MPonerActual})
        EXPECT_TRUE(principal->Habilitado[g]);
    EXPECT_TRUE(principal->Llamadas.contains("PonMenuDatos"));
    EXPECT_TRUE(principal->Llamadas.contains("OcultaBuscar"));
    EXPECT_EQ(a->Arrastre, 0);
}

// With errors in the data, entering the tabs sends the user to the
// data-entry window and changes nothing of the solution window.
TEST_F(VentanaSoluc, WithErrorsInTheDataTheDataEntryWindowTakesOver)
{
    Escuela(escuela::Perfil::Pequeno, 2);
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    Elige(m->TabGrupos);
    principal->Llamadas.clear();
    principal->Visible.clear();
    MarcoSoluc = nullptr;
    HayErrores = 1;
    m->PageControlEnter();
    HayErrores = 0;
    EXPECT_EQ(principal->Llamadas, QStringList{"MuestraMarcoDatos 0"});
    EXPECT_TRUE(principal->Visible.empty());
    EXPECT_EQ(MarcoSoluc, nullptr);
    EXPECT_EQ(m->TipoVista, kVistaGrupos);
}

} // namespace

namespace {

// The main window's command docks its first solution window in the solution
// panel and enables the solution menu; the window goes with the data set's
// windows.
TEST_F(ProgramaConSolucion, TheMainWindowOpensItsSolutionWindows)
{
    ConfigPorDefecto();
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    ColocaPilaLeida();
    ASSERT_TRUE(CreaTablasTrabajo());
    LlenaTablasDatos();
    w->AbreMarcoSoluc();
    TMarcoSoluc *m = ListaMarcoSoluc[0];
    ASSERT_TRUE(m);
    EXPECT_EQ(m->parentWidget(), w->PanelSol);
    EXPECT_EQ(MarcoSoluc, m);
    EXPECT_TRUE(w->MMarcoSoluciones->isEnabled());
    // Export comes with the first solution window.
    EXPECT_TRUE(w->MExportar->isEnabled());
    EXPECT_EQ(w->SolucAbierta[0], 1);
    w->MMarcoSoluciones->trigger();
    ASSERT_TRUE(ListaMarcoSoluc[1]);
    EXPECT_TRUE(ListaMarcoSoluc[1]->isWindow());
    EventosDatos = 0;
    w->CierraVentanas();
    EventosDatos = 1;
    EXPECT_EQ(ListaMarcoSoluc[0], nullptr);
    EXPECT_EQ(ListaMarcoSoluc[1], nullptr);
    EXPECT_EQ(MarcoSoluc, nullptr);
}

} // namespace

namespace {

// The docked window becomes the current one when the user clicks its grid
// while the focus was elsewhere in the main window; the click selects the
// cell under it.
TEST_F(ProgramaConSolucion, AClickInTheDockedWindowMakesItCurrent)
{
    ConfigPorDefecto();
    TMarcoSoluc *docked = AbreAcoplada();
    ASSERT_TRUE(docked);
    w->MMarcoSoluciones->trigger();
    ASSERT_EQ(MarcoSoluc, ListaMarcoSoluc[1]);
    Activa(w.get());
    w->OvcFontComboBox->setFocus();
    QApplication::processEvents();
    RejillaHorario *g = docked->RejillaActual;
    ASSERT_TRUE(g);
    const QRect r = g->RectCelda(2, 3);
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(MarcoSoluc, docked);
    EXPECT_TRUE(EnFoco(g));
    EXPECT_EQ(ConfCeldaProfe.Rec.CursorDia, 1);
    EXPECT_EQ(ConfCeldaProfe.Rec.CursorMitad, 4);
    QApplication::processEvents();
    GuardaCaptura(w.get(), QStringLiteral("soluc_principal"));
    EventosDatos = 0;
    w->CierraVentanas();
    EventosDatos = 1;
}

} // namespace
