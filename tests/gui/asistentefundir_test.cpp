// The merge wizard as the user goes through it from the main window's
// menus: two files picked, their hours and start hours shown and edited,
// the merged data set shown with its windows; closed early, nothing changes.

#include "support/gen_run.h"
#include "datos_abiertos.h"

#include "core/config.h"
#include "engine/carga.h"
#include "interchange/asistentefundir.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/gui/ventanas.h"
#include "support/revision_horario.h"
#include "ui/paginas.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>

namespace {

class AsistenteFundir : public DatosAbiertos
{
protected:
    // Two schools written beside each other, the second's groups renamed.
    void EscribeEscuelas()
    {
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        horas1 = NHoras;
        entradas = NAsig;
        ASSERT_TRUE(EscribeDatos(prog.Ruta("manana.DAT")));
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 2);
        for (int i = 0; i < NGrup; ++i)
            ListaGrup[i].ABREV[std::strlen(ListaGrup[i].ABREV) > 8 ? 8 : std::strlen(ListaGrup[i].ABREV)] =
                'T';
        for (int i = 0; i < NAsig; ++i)
            if (!EntradaLibre(ListaAsig[i]))
                ListaAsig[i].GRUP[std::strlen(ListaAsig[i].GRUP) > 8 ? 8 : std::strlen(ListaAsig[i].GRUP)] =
                    'T';
        horas2 = NHoras;
        entradas += NAsig;
        ASSERT_TRUE(EscribeDatos(prog.Ruta("tarde.DAT")));
        BorraDatos();
        BorraSolucion(1);
        DatosCargados = HaySolucion = DatosModificados = SolucionModificada = 0;
    }
    // A school of `semilla` written to `nombre` and solved there by gen-run;
    // the sessions it placed (every one, unless `todas` is false).
    int Resuelta(std::uint64_t semilla, const QString &nombre, bool todas = true)
    {
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, semilla);
        const QString ruta = prog.Ruta(nombre);
        EXPECT_TRUE(EscribeDatos(ruta));
        const QString texto = GenRun({ruta, QStringLiteral("--out"), ruta}, 120000).texto;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("placed (\\d+) of (\\d+);")).match(texto);
        EXPECT_TRUE(m.hasMatch() && (!todas || m.captured(1) == m.captured(2))) << texto.toStdString();
        return m.captured(1).toInt();
    }
    static int Colocadas()
    {
        int n = 0;
        for (int s = 0; s <= UltimaSesion; ++s)
            n += Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0;
        return n;
    }
    // The wizard through its buttons: both files picked (the scripted user
    // answers the two open dialogs), the second file's day typed to start at
    // `comienzo2` (its start hour's box chosen with a click, its text
    // replaced by the keys; 0: the start hours left as shown), the merge run.
    static void CombinaDesde(QWidget *m, int comienzo2)
    {
        auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
        ASSERT_TRUE(a);
        QTest::mouseClick(a->BHorario1, Qt::LeftButton);
        QTest::mouseClick(a->BHorario2, Qt::LeftButton);
        QTest::mouseClick(a->BSiguiente, Qt::LeftButton);
        ASSERT_TRUE(a->Draw3D2->isVisible());
        if (comienzo2 > 0) {
            QTest::mouseClick(a->EdCom2, Qt::LeftButton);
            QTest::keyClick(a->EdCom2, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(a->EdCom2, QString::number(comienzo2));
            EXPECT_EQ(a->EdCom2->text(), QString::number(comienzo2));
            GuardaCaptura(a, QStringLiteral("asistente_fundir_comienzo_%1").arg(comienzo2));
        }
        QTest::mouseClick(a->BSiguiente, Qt::LeftButton);
    }
    static void Combina(QWidget *m) { CombinaDesde(m, 0); }
    // The number of sessions the wizard said it left unplaced (-1: it said
    // nothing), and a picture of its message as the program shows it.
    static int SinColocarDichas(const InteraccionGuionada &ui, const QString &captura)
    {
        for (const InteraccionGuionada::CajaVista &v : ui.Vistas()) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("Se han dejado sin colocar (\\d+) sesiones"))
                    .match(v.texto);
            if (!m.hasMatch()) continue;
            QMessageBox caja(QMessageBox::Information, v.titulo, v.texto);
            caja.show();
            QApplication::processEvents();
            GuardaCaptura(&caja, captura);
            return m.captured(1).toInt();
        }
        return -1;
    }
    // The merged data set saved as the user saves it and read back with the
    // program's reader, then reviewed.
    RevisionHorario GuardaYRevisa(InteraccionGuionada &ui)
    {
        GuardaYReabre(ui);
        return RevisaHorario();
    }
    // The merged data set saved as the user saves it and opened again.
    void GuardaYReabre(InteraccionGuionada &ui)
    {
        const QString combinado = prog.Ruta("combinado.DAT");
        ui.EsperaGuardar(combinado);
        w->MSalvarDatosComo->trigger();
        EXPECT_EQ(DatosModificados, 0);
        ui.EsperaAbrir(combinado);
        w->MAbrirDatos->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(ArchivoDatos.endsWith(QStringLiteral("combinado.DAT")));
    }
    int horas1 = 0, horas2 = 0, entradas = 0;
};

// Two halves of a school timetabled apart in the same hours, merged from
// the data menu while a data set is open: the merge asks nothing of the
// tables the open data set held, keeps every entry of both files, leaves
// unplaced whole the rings that would meet one laid before them and says
// how many; what is saved has no clash and no session without its entry.
TEST_F(AsistenteFundir, TwoTimetablesOfTheSameHoursMergedFromTheDataMenuKeepEveryEntryAndStoreNoClash)
{
    const int placed =
        Resuelta(3, QStringLiteral("parte1.DAT"), false) + Resuelta(4, QStringLiteral("parte2.DAT"), false);
    int entradasAmbos = 0;
    for (const char *f : {"parte1.DAT", "parte2.DAT"}) {
        ASSERT_EQ(LeeDatos(prog.Ruta(f)), 1);
        entradasAmbos += RevisaHorario().entradas;
    }
    AbreEscuela(escuela::Perfil::Pequeno);
    // The user has been through the tabs whose tables the merge makes again.
    for (Pagina *p :
         {MarcoDatos->TabProfes, MarcoDatos->TabGrupos, MarcoDatos->TabAulas, MarcoDatos->TabNomAsg})
        Pulsa(p);
    ASSERT_TRUE(MarcoSoluc);
    // And has a second timetable window open beside the docked one.
    w->MMarcoSoluciones->trigger();
    ASSERT_EQ(w->SolucAbierta[1], 1);

    InteraccionGuionada ui;
    if (DatosModificados) ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
    ui.EsperaAbrir(prog.Ruta("parte1.DAT"));
    ui.EsperaAbrir(prog.Ruta("parte2.DAT"));
    ui.EsperaCaja(QStringLiteral("coincidirían con sesiones ya colocadas del mismo grupo, profesor o aula"),
                  plat::RespOk);
    bool grilla = false;
    RespuestaModal r([&](QWidget *m) {
        // The data set's windows are gone before the wizard shows.
        grilla = MarcoDatos != nullptr;
        CombinaDesde(m, 1);
    });
    w->MAsistenteCombinarHorarios2->trigger();
    ASSERT_TRUE(r.Hecha());
    EXPECT_FALSE(grilla) << "the data set's windows closed before the wizard";
    for (const InteraccionGuionada::CajaVista &v : ui.Vistas())
        EXPECT_FALSE(v.texto.contains(QStringLiteral("No se han podido crear"))) << v.texto.toStdString();
    ASSERT_EQ(DatosCargados, 1);
    ASSERT_TRUE(MarcoDatos);
    EXPECT_TRUE(ArchivoDatos.endsWith(QStringLiteral("anonimo.dat")));
    const int dichas = SinColocarDichas(ui, QStringLiteral("asistente_fundir_sin_colocar"));
    EXPECT_GT(dichas, 0);

    const RevisionHorario rev = GuardaYRevisa(ui);
    SCOPED_TRACE(::testing::PrintToString(rev));
    EXPECT_EQ(rev.entradas, entradasAmbos) << "every entry of both files";
    EXPECT_EQ(rev.sinEntrada, 0);
    EXPECT_EQ(rev.huecasColocadas, 0);
    EXPECT_EQ(rev.choques, 0);
    EXPECT_EQ(rev.fueraDelDia, 0);
    EXPECT_EQ(rev.anillosPartidos, 0);
    EXPECT_EQ(rev.colocadas + dichas, placed) << "the message gave every session left unplaced";
}

// A school of two shifts and three breaks merged over the same hours with a
// small school of other breaks, each as its generator timetabled it: the
// rings that would cross a break of the combined day, stand on an hour
// closed to one of their resources or meet a ring laid before are left
// unplaced whole and the message counts them, each reason on its line; what
// is saved holds none of them.
TEST_F(AsistenteFundir, ASchoolOfOtherBreaksMergedOverTheSameHoursKeepsNoSessionAcrossABreak)
{
    escuela::GeneraEscuela(escuela::Perfil::Densa, 1);
    int placed = Colocadas();
    ASSERT_TRUE(EscribeDatos(prog.Ruta("turnos.DAT")));
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 2);
    placed += Colocadas();
    ASSERT_TRUE(EscribeDatos(prog.Ruta("pequena.DAT")));
    BorraDatos();
    BorraSolucion(1);
    DatosCargados = HaySolucion = DatosModificados = SolucionModificada = 0;

    InteraccionGuionada ui;
    ui.EsperaAbrir(prog.Ruta("turnos.DAT"));
    ui.EsperaAbrir(prog.Ruta("pequena.DAT"));
    ui.EsperaCaja(QStringLiteral("cruzarían un corte del horario combinado"), plat::RespOk);
    RespuestaModal r([&](QWidget *m) { CombinaDesde(m, 1); });
    w->MAsistenteCombinarHorarios1->trigger();
    ASSERT_TRUE(r.Hecha());
    ASSERT_EQ(DatosCargados, 1);
    const int dichas = SinColocarDichas(ui, QStringLiteral("asistente_fundir_cortes"));
    EXPECT_GT(dichas, 0);

    const RevisionHorario rev = GuardaYRevisa(ui);
    SCOPED_TRACE(::testing::PrintToString(rev));
    EXPECT_EQ(rev.cruzanCorte, 0);
    EXPECT_EQ(rev.enCerradas, 0);
    EXPECT_EQ(rev.choques, 0);
    EXPECT_EQ(rev.solapadas, 0);
    EXPECT_EQ(rev.anillosPartidos, 0);
    EXPECT_EQ(rev.colocadas + dichas, placed) << "the message gave every session left unplaced";
}

// The start menu's item, should it be reached while a data set's windows
// are open, closes them too before the working tables are made again: no
// table is held open, nothing is shown emptied behind the wizard.
TEST_F(AsistenteFundir, TheStartMenusItemWithADataSetOpenClosesItsWindowsFirst)
{
    EscribeEscuelas();
    AbreEscuela(escuela::Perfil::Pequeno);
    ASSERT_TRUE(MarcoDatos && MarcoSoluc);
    InteraccionGuionada ui;
    if (DatosModificados) ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
    ui.EsperaAbrir(prog.Ruta("manana.DAT"));
    ui.EsperaAbrir(prog.Ruta("tarde.DAT"));
    bool ventanas = true;
    RespuestaModal r([&](QWidget *m) {
        ventanas = MarcoDatos || MarcoSoluc;
        Combina(m);
    });
    w->MAsistenteCombinarHorarios1->trigger();
    ASSERT_TRUE(r.Hecha());
    EXPECT_FALSE(ventanas);
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(NAsig, entradas);
    ASSERT_TRUE(MarcoDatos);
    EXPECT_TRUE(ArchivoDatos.endsWith(QStringLiteral("anonimo.dat")));
}

// A timetable merged with itself, the second day from hour 16: the combined
// day is cut at hour 20, and each ring that no longer fits is left unplaced
// whole, counted in the message; no session runs past its day.
TEST_F(AsistenteFundir, ADayCutAtHourTwentyLeavesWholeRingsUnplacedAndSaysHowMany)
{
    const int placed = Resuelta(3, QStringLiteral("manana.DAT"));
    BorraDatos();
    BorraSolucion(1);
    DatosCargados = HaySolucion = DatosModificados = SolucionModificada = 0;

    InteraccionGuionada ui;
    ui.EsperaAbrir(prog.Ruta("manana.DAT"));
    ui.EsperaAbrir(prog.Ruta("manana.DAT"));
    ui.EsperaCaja(QStringLiteral("no caben en su día del horario combinado, que termina en la hora 20"),
                  plat::RespOk);
    RespuestaModal r([&](QWidget *m) { CombinaDesde(m, 16); });
    w->MAsistenteCombinarHorarios1->trigger();
    ASSERT_TRUE(r.Hecha());
    ASSERT_EQ(DatosCargados, 1);
    EXPECT_EQ(NHoras, 20);
    const int dichas = SinColocarDichas(ui, QStringLiteral("asistente_fundir_hora_20"));
    EXPECT_GT(dichas, 0);

    const RevisionHorario rev = GuardaYRevisa(ui);
    SCOPED_TRACE(::testing::PrintToString(rev));
    EXPECT_EQ(rev.fueraDelDia, 0);
    EXPECT_EQ(rev.anillosPartidos, 0);
    EXPECT_EQ(rev.choques, 0);
    EXPECT_EQ(rev.sinEntrada, 0);
    EXPECT_EQ(rev.colocadas + dichas, 2 * placed);
    for (int s = 0; s <= UltimaSesion; ++s) {
        if (Pila[s].Inicio < 0) continue;
        EXPECT_LE(Pila[s].Inicio % (2 * NHoras) + Pila[s].Duracion, 2 * NHoras) << s;
    }
}

// A school made in two parts, the morning and the afternoon, each solved by
// gen-run: merged by the wizard, the data set passes the checks and keeps
// every session through a click into each of its timetables (the automatic
// reorganisation on), a save and a reopen.
TEST_F(AsistenteFundir, TwoSolvedSchoolsMergedKeepEverySessionThroughEveryTimetableASaveAndAReopen)
{
    const int placed = Resuelta(1, QStringLiteral("manana.DAT")) + Resuelta(2, QStringLiteral("tarde.DAT"));
    ASSERT_GT(placed, 0);
    BorraDatos();
    BorraSolucion(1);
    DatosCargados = HaySolucion = DatosModificados = SolucionModificada = 0;
    if (!w->MReorganizarAutomat->isChecked()) w->MReorganizarAutomat->trigger();
    ASSERT_EQ(ReorganizarAutomat, 1);

    InteraccionGuionada ui; // no message on the whole road
    ui.EsperaAbrir(prog.Ruta("manana.DAT"));
    ui.EsperaAbrir(prog.Ruta("tarde.DAT"));
    RespuestaModal r(Combina);
    w->MAsistenteCombinarHorarios1->trigger();
    ASSERT_TRUE(r.Hecha());
    ASSERT_EQ(DatosCargados, 1);
    EXPECT_EQ(HayErrores, 0) << "the merged data set passes the checks";
    EXPECT_EQ(Colocadas(), placed);
    ASSERT_TRUE(MarcoSoluc);
    // The wizard gone, the main window is the active one again.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    TMarcoSoluc &s = *MarcoSoluc;
    for (Pagina *p : {s.TabProfe, s.TabGrupo, s.TabAula, s.TabProfes, s.TabGrupos, s.TabAulas}) {
        SCOPED_TRACE(p->objectName().toStdString());
        QTabBar *pestanas = s.PageControl->Pestanas();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(p->Indice()).center());
        QApplication::processEvents();
        RejillaHorario *g = s.RejillaActual;
        ASSERT_TRUE(g);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->RectCelda(1, 1).center());
        QApplication::processEvents();
        EXPECT_EQ(Colocadas(), placed);
        EXPECT_EQ(HayErrores, 0);
    }
    EXPECT_EQ(Regenerado, 1) << "the reorganisation ran";
    GuardaCaptura(w.get(), QStringLiteral("asistente_fundir_combinado"));

    GuardaYReabre(ui);
    EXPECT_EQ(Colocadas(), placed) << "every session placed when the file is read again";
}

// A merge that would not pass the checks is told before it replaces the
// data set; not kept, the data set that was open comes back.
TEST_F(AsistenteFundir, AMergeThatFailsTheChecksIsToldAndTheOpenDataSetStaysWhenNotKept)
{
    // The first file gives a pool a group more than its entries draw on.
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 3);
    int p = 0;
    while (p < NAsigProf && ListaAsigProf[p].PR[0][0] == '\0')
        ++p;
    ASSERT_LT(p, NAsigProf);
    ++ListaAsigProf[p].NGR[0];
    ASSERT_TRUE(EscribeDatos(prog.Ruta("roto.DAT")));
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 4);
    ASSERT_TRUE(EscribeDatos(prog.Ruta("tarde.DAT")));

    AbreEscuela(escuela::Perfil::Pequeno);
    const QString abierto = ArchivoDatos;
    const int entradasAntes = NAsig, colocadasAntes = Colocadas();
    InteraccionGuionada ui;
    ui.EsperaAbrir(prog.Ruta("roto.DAT"));
    ui.EsperaAbrir(prog.Ruta("tarde.DAT"));
    ui.EsperaCaja(QStringLiteral("El horario combinado no pasa las comprobaciones"), plat::RespNo);
    RespuestaModal r(Combina);
    w->MAsistenteCombinarHorarios2->trigger();
    ASSERT_TRUE(r.Hecha());
    EXPECT_FALSE(ui.Pendientes());
    ASSERT_EQ(ui.Vistas().size(), 1u);
    EXPECT_TRUE(ui.Vistas().back().texto.contains(QStringLiteral("Suma de grupos en línea"))) << "what does not pass";
    EXPECT_EQ(ArchivoDatos, abierto);
    EXPECT_EQ(NAsig, entradasAntes);
    EXPECT_EQ(Colocadas(), colocadasAntes);
    ASSERT_TRUE(MarcoDatos);
    EXPECT_TRUE(MarcoSoluc);
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);

    // Kept, it replaces the data set with its rows in the error pane.
    if (DatosModificados) ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
    ui.EsperaAbrir(prog.Ruta("roto.DAT"));
    ui.EsperaAbrir(prog.Ruta("tarde.DAT"));
    ui.EsperaCaja(QStringLiteral("El horario combinado no pasa las comprobaciones"), plat::RespSi);
    RespuestaModal r2(Combina);
    w->MAsistenteCombinarHorarios2->trigger();
    ASSERT_TRUE(r2.Hecha());
    EXPECT_TRUE(ArchivoDatos.endsWith(QStringLiteral("anonimo.dat")));
    EXPECT_EQ(HayErrores, 1);
    ASSERT_TRUE(MarcoDatos);
    EXPECT_TRUE(ErrorPane(QStringLiteral("Suma de grupos en línea")));
}

TEST_F(AsistenteFundir, TwoTimetablesPickedAndMergedAreShownAsANewDataSet)
{
    EscribeEscuelas();
    EXPECT_TRUE(w->MAsistenteCombinarHorarios1->isEnabled());
    EXPECT_TRUE(w->MAsistentes0->menuAction()->isEnabled());
    bool visto = false;
    RespuestaModal r([&](QWidget *m) {
        auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Asistente para combinar horarios"));
        EXPECT_TRUE(a->Draw3D1->isVisible());
        {
            InteraccionGuionada ui;
            ui.EsperaAbrir(prog.Ruta("manana.DAT"));
            ui.EsperaAbrir(prog.Ruta("tarde.DAT"));
            a->BHorario1->click();
            a->BHorario2->click();
        }
        EXPECT_TRUE(a->LHorario12->text().endsWith(QStringLiteral("tarde.DAT")));
        GuardaCaptura(a, QStringLiteral("asistente_fundir_1"));
        a->BSiguiente->click();
        ASSERT_TRUE(a->Draw3D2->isVisible());
        EXPECT_EQ(a->LHorario21->text(), QStringLiteral("manana.DAT"));
        EXPECT_EQ(a->LnHoras1->text(), QString::number(horas1));
        EXPECT_EQ(a->EdCom1->text(), QStringLiteral("1"));
        EXPECT_EQ(a->EdCom2->text(), QString::number(horas1 + 1));
        EXPECT_EQ(a->LComHor->text(), QStringLiteral("1"));
        EXPECT_EQ(a->LFinHor->text(), QString::number(horas1 + horas2));
        // A start of 0 is put back; a later start lengthens the day.
        a->EdCom1->setText(QStringLiteral("0"));
        emit a->EdCom1->textEdited(a->EdCom1->text());
        EXPECT_EQ(a->EdCom1->text(), QStringLiteral("1"));
        a->EdCom2->setText(QString::number(horas1 + 2));
        emit a->EdCom2->textEdited(a->EdCom2->text());
        EXPECT_EQ(a->LFinHor->text(), QString::number(horas1 + horas2 + 1));
        GuardaCaptura(a, QStringLiteral("asistente_fundir_2"));
        visto = true;
        a->BSiguiente->click();
    });
    w->MAsistenteCombinarHorarios1->trigger();
    ASSERT_TRUE(visto);
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(NHoras, horas1 + horas2 + 1);
    EXPECT_EQ(NAsig, entradas);
    EXPECT_TRUE(ArchivoDatos.endsWith(QStringLiteral("anonimo.dat")));
    ASSERT_TRUE(MarcoDatos);
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
    EXPECT_EQ(w->SolucAbierta[0], 1);
    EXPECT_EQ(ConfCeldaProfe.Rec.HoraHasta, NHoras);
}

TEST_F(AsistenteFundir, ClosedBeforeMergingTheDataSetComesBack)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    const int entradasAntes = NAsig;
    DatosModificados = 1;
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
    RespuestaModal r([](QWidget *m) {
        auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
        ASSERT_TRUE(a);
        // The page the merge shows while it runs, pictured without running it.
        a->Draw3D1->hide();
        a->Draw3D3->show();
        GuardaCaptura(a, QStringLiteral("asistente_fundir_3"));
        a->BCerrar->click();
    });
    w->MAsistenteCombinarHorarios2->trigger();
    EXPECT_EQ(NAsig, entradasAntes);
    EXPECT_EQ(DatosCargados, 1);
    ASSERT_TRUE(MarcoDatos);
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
}

TEST_F(AsistenteFundir, AFileThatFailsItsTestClosesTheWizardWithNothingLoaded)
{
    EscribeEscuelas();
    // A data file whose sessions were never made, first or second: refused
    // at step 2, saying why.
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 5);
    BorraSolucion(1);
    ASSERT_TRUE(EscribeDatos(prog.Ruta("sinhorario.DAT")));
    BorraDatos();
    DatosCargados = HaySolucion = DatosModificados = SolucionModificada = 0;
    for (const auto &archivos :
         {std::pair{"sinhorario.DAT", "manana.DAT"}, std::pair{"manana.DAT", "sinhorario.DAT"}}) {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("sinhorario.DAT no tiene horario"), plat::RespOk);
        bool abierto = true;
        RespuestaModal r([&](QWidget *m) {
            auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
            ASSERT_TRUE(a);
            a->LHorario11->setText(prog.Ruta(archivos.first));
            a->LHorario12->setText(prog.Ruta(archivos.second));
            QTest::mouseClick(a->BSiguiente, Qt::LeftButton);
            abierto = a->isVisible();
        });
        w->MAsistenteCombinarHorarios1->trigger();
        ASSERT_TRUE(r.Hecha());
        EXPECT_FALSE(abierto) << "the wizard closed at step 2";
        EXPECT_FALSE(ui.Pendientes());
        EXPECT_EQ(DatosCargados, 0);
    }
    {
        InteraccionGuionada ui;
        // Step 2 with no second file: its message, and the wizard closes.
        ui.EsperaCaja(QStringLiteral("Imposible abrir archivo."), plat::RespOk);
        RespuestaModal r([&](QWidget *m) {
            auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
            ASSERT_TRUE(a);
            a->LHorario11->setText(prog.Ruta("manana.DAT"));
            a->BSiguiente->click();
        });
        w->MAsistenteCombinarHorarios1->trigger();
    }
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(w->MenuActual(), w->MenuInicio);
}

} // namespace
