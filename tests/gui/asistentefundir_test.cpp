// The merge wizard as the user goes through it from the main window's
// menus: two files picked, their hours and start hours shown and edited,
// the merged data set shown with its windows; closed early, nothing changes.

#include "datos_abiertos.h"
#include "support/gen_run.h"

#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/modulo.h"
#include "core/respaldo.h"
#include "engine/carga.h"
#include "engine/sesiones.h"
#include "interchange/asistentefundir.h"
#include "platform/codepage.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"
#include "support/revision_horario.h"
#include "support/sesiones_archivo.h"
#include "ui/paginas.h"

#include <cstring>
#include <ctime>
#include <QFileInfo>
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
    // The number of sessions a message of the wizard says it left unplaced
    // (0: none), and a picture of the message as the program shows it.
    static int SinColocarDichas(const InteraccionGuionada::CajaVista &v, const QString &captura)
    {
        QMessageBox caja(QMessageBox::Information, v.titulo, v.texto);
        caja.show();
        QApplication::processEvents();
        GuardaCaptura(&caja, captura);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Se han dejado sin colocar (\\d+) sesiones")).match(v.texto);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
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
        CompruebaSesionesGuardadas(combinado);
        ui.EsperaAbrir(combinado);
        w->MAbrirDatos->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(ArchivoDatos.endsWith(QStringLiteral("combinado.DAT")));
    }
    int horas1 = 0, horas2 = 0, entradas = 0;
};

// Merges through the wizard of files that do not merge whole, each picked
// and merged as the user does, its last message read, the merged data set
// saved and opened again:
// - two halves of a school timetabled apart in the same hours, merged from
//   the data menu while a data set is open (its windows, a second timetable
//   window among them, close before the wizard shows, and the tables they
//   held are made again without a word), the second half's teacher P001
//   closed by conditions on the half hours it has free on Monday: the rings
//   that would meet one laid before them, or stand where the other half
//   closed their teacher, are left unplaced;
// - a school of two shifts and three breaks over the same hours as a small
//   school of other breaks: the rings that would cross a break of the
//   combined day are left unplaced;
// - a timetable merged with itself, the second day from hour 16: the day is
//   cut at hour 20, and the rings and the free text that no longer fit are
//   left unplaced, the free text out;
// - a second file whose timetable was never made: merged, its sessions come
//   unplaced, and the message says so.
// The message says each reason; what is saved holds every entry of both
// files, no clash, no session past its day, across a break or on a closed
// cell, no ring in part, and the solution window's list of the sessions
// that break a prohibition is empty; every session placed in its file is
// placed, or among those the message counts.
enum class Archivos { MitadesMismasHoras, OtrosCortes, MismoHastaLaHora20, SegundoSinHorario };
struct CasoAsistente
{
    const char *nombre;
    Archivos archivos;
    bool desdeDatos; // with a data set open, from the data menu
    int comienzo2;   // typed as the second file's start hour (0: as shown)
    std::vector<const char *> dice;
};

void PrintTo(const CasoAsistente &c, std::ostream *os)
{
    *os << c.nombre;
}

class AsistenteFundirCasos : public AsistenteFundir, public ::testing::WithParamInterface<CasoAsistente>
{
protected:
    // The two files of the case written; their names.
    std::pair<QString, QString> Escribe(Archivos archivos)
    {
        switch (archivos) {
        case Archivos::MitadesMismasHoras: {
            Resuelta(3, QStringLiteral("parte1.DAT"), false);
            Resuelta(4, QStringLiteral("parte2.DAT"), false);
            // P001 of the second half closed on Monday where it is free there.
            const QString ruta = prog.Ruta("parte2.DAT");
            EXPECT_EQ(LeeDatos(ruta), 1);
            std::vector<bool> ocupada(std::size_t(2 * NHoras), false);
            for (int s = 0; s <= UltimaSesion; ++s)
                for (int c = Pila[s].Inicio; Pila[s].Inicio >= 0 && c < Pila[s].Inicio + Pila[s].Duracion;
                     ++c)
                    if (ProfSesion(Pila[s]) == 0 && c < 2 * NHoras) ocupada[std::size_t(c)] = true;
            std::string codigos;
            for (int h = 0; h < 2 * NHoras;) {
                if (ocupada[std::size_t(h)]) {
                    ++h;
                    continue;
                }
                int fin = h;
                while (fin < 2 * NHoras && !ocupada[std::size_t(fin)])
                    ++fin;
                codigos += {'A', 'z', char('0' + h), char('0' + fin)};
                h = fin;
            }
            EXPECT_FALSE(codigos.empty());
            EXPECT_LE(codigos.size(), std::size_t(4 * kItemsPref));
            std::memset(ListaProf[0].PREF, 0, sizeof ListaProf[0].PREF);
            std::memcpy(ListaProf[0].PREF, codigos.data(),
                        std::min(codigos.size(), std::size_t(4 * kItemsPref)));
            MacrosPref = 1;
            EXPECT_TRUE(EscribeDatos(ruta));
            return {QStringLiteral("parte1.DAT"), QStringLiteral("parte2.DAT")};
        }
        case Archivos::OtrosCortes:
            escuela::GeneraEscuela(escuela::Perfil::Densa, 1);
            EXPECT_TRUE(EscribeDatos(prog.Ruta("turnos.DAT")));
            escuela::GeneraEscuela(escuela::Perfil::Pequeno, 2);
            EXPECT_TRUE(EscribeDatos(prog.Ruta("pequena.DAT")));
            return {QStringLiteral("turnos.DAT"), QStringLiteral("pequena.DAT")};
        case Archivos::MismoHastaLaHora20: {
            Resuelta(3, QStringLiteral("manana.DAT"));
            // A free text in the last hour of Monday, which the second day,
            // from hour 16, takes past hour 20.
            const QString ruta = prog.Ruta("manana.DAT");
            EXPECT_EQ(LeeDatos(ruta), 1);
            TextoLibreRec &t = *RegTextoLibre(NTextosLibres++);
            t = TextoLibreRec{};
            t.Celda = std::int16_t(2 * NHoras - 2);
            t.Prof = 0;
            t.Grup = t.Aula = IdVacio;
            plat::CopiaAnsiCampo(t.Lineas[0], sizeof t.Lineas[0], std::string_view("GUARDIA"));
            EXPECT_TRUE(EscribeDatos(ruta));
            return {QStringLiteral("manana.DAT"), QStringLiteral("manana.DAT")};
        }
        case Archivos::SegundoSinHorario:
            Resuelta(1, QStringLiteral("manana.DAT"));
            escuela::GeneraEscuela(escuela::Perfil::Pequeno, 5);
            BorraSolucion(1);
            EXPECT_TRUE(EscribeDatos(prog.Ruta("sinhorario.DAT")));
            return {QStringLiteral("manana.DAT"), QStringLiteral("sinhorario.DAT")};
        }
        return {};
    }
};

TEST_P(AsistenteFundirCasos, EverySessionPlacedInItsFileIsPlacedOrCountedInTheLastMessage)
{
    const CasoAsistente c = GetParam();
    const auto [archivo1, archivo2] = Escribe(c.archivos);
    // What each file holds, as the program reads it.
    int entradasAmbos = 0, placed = 0;
    for (const QString &f : {archivo1, archivo2}) {
        ASSERT_EQ(LeeDatos(prog.Ruta(f)), 1);
        const RevisionHorario r = RevisaHorario();
        entradasAmbos += r.entradas;
        placed += r.colocadas;
    }
    BorraDatos();
    BorraSolucion(1);
    DatosCargados = HaySolucion = DatosModificados = SolucionModificada = 0;
    if (c.desdeDatos) {
        AbreEscuela(escuela::Perfil::Pequeno);
        // The user has been through the tabs whose tables the merge makes again.
        for (Pagina *p :
             {MarcoDatos->TabProfes, MarcoDatos->TabGrupos, MarcoDatos->TabAulas, MarcoDatos->TabNomAsg})
            Pulsa(p);
        ASSERT_TRUE(MarcoSoluc);
        // And has a second timetable window open beside the docked one.
        w->MMarcoSoluciones->trigger();
        ASSERT_EQ(w->SolucAbierta[1], 1);
    }

    InteraccionGuionada ui;
    if (DatosModificados) ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
    ui.EsperaAbrir(prog.Ruta(archivo1));
    ui.EsperaAbrir(prog.Ruta(archivo2));
    ui.EsperaCaja(QString::fromUtf8(c.dice.front()), plat::RespOk);
    bool ventanas = false;
    RespuestaModal r([&](QWidget *m) {
        ventanas = MarcoDatos || MarcoSoluc;
        CombinaDesde(m, c.comienzo2);
    });
    (c.desdeDatos ? w->MAsistenteCombinarHorarios2 : w->MAsistenteCombinarHorarios1)->trigger();
    ASSERT_TRUE(r.Hecha());
    EXPECT_FALSE(ventanas) << "the data set's windows closed before the wizard";
    ASSERT_EQ(DatosCargados, 1);
    ASSERT_TRUE(MarcoDatos);
    EXPECT_TRUE(ArchivoDatos.endsWith(QStringLiteral("anonimo.dat")));
    int dichas = 0;
    bool visto = false;
    for (const InteraccionGuionada::CajaVista &v : ui.Vistas()) {
        EXPECT_FALSE(v.texto.contains(QStringLiteral("No se han podido crear"))) << v.texto.toStdString();
        if (!v.texto.contains(QString::fromUtf8(c.dice.front()))) continue;
        visto = true;
        for (const char *d : c.dice)
            EXPECT_TRUE(v.texto.contains(QString::fromUtf8(d))) << d << " in " << v.texto.toStdString();
        dichas = SinColocarDichas(v, QStringLiteral("asistente_fundir_%1").arg(QLatin1String(c.nombre)));
    }
    ASSERT_TRUE(visto);
    if (c.comienzo2 >= 16) {
        EXPECT_EQ(NHoras, 20);
    }

    const RevisionHorario rev = GuardaYRevisa(ui);
    SCOPED_TRACE(::testing::PrintToString(rev));
    EXPECT_EQ(rev.entradas, entradasAmbos) << "every entry of both files";
    EXPECT_EQ(rev.sinEntrada, 0);
    EXPECT_EQ(rev.huecasColocadas, 0);
    EXPECT_EQ(rev.choques, 0);
    EXPECT_EQ(rev.solapadas, 0);
    EXPECT_EQ(rev.fueraDelDia, 0);
    EXPECT_EQ(rev.partidosEntreDias, 0);
    EXPECT_EQ(rev.cruzanCorte, 0);
    EXPECT_EQ(rev.enCerradas, 0);
    EXPECT_EQ(rev.anillosPartidos, 0);
    EXPECT_EQ(rev.colocadas + dichas, placed) << "the message gave every session left unplaced";
    ASSERT_TRUE(MarcoSoluc);
    PulsaSoluc(MarcoSoluc->TabOtros);
    PulsaSoluc(MarcoSoluc->TabNoProhib);
    ASSERT_TRUE(DataMod->TablaNoProhib.Active());
    EXPECT_EQ(DataMod->TablaNoProhib.RecordCount(), 0) << "\"No cumplen prohib.\" lists sessions";
}

INSTANTIATE_TEST_SUITE_P(
    AsistenteFundir, AsistenteFundirCasos,
    ::testing::Values(
        CasoAsistente{"MitadesMismasHorasDesdeElMenuDeDatos",
                      Archivos::MitadesMismasHoras,
                      true,
                      1,
                      {"coincidirían con sesiones ya colocadas del mismo grupo, profesor o aula",
                       "tiene cerradas (z) en el horario combinado"}},
        CasoAsistente{
            "OtrosCortes", Archivos::OtrosCortes, false, 1, {"cruzarían un corte del horario combinado"}},
        CasoAsistente{
            "DiaCortadoEnLaHora20",
            Archivos::MismoHastaLaHora20,
            false,
            16,
            {"no caben en su día del horario combinado, que termina en la hora 20",
             "Textos libres quitados por caer después de la última hora del horario combinado (la 20): 1."}},
        CasoAsistente{"SegundoSinHorario",
                      Archivos::SegundoSinHorario,
                      false,
                      0,
                      {"sinhorario.DAT no tiene horario: sus sesiones quedan sin colocar"}}),
    [](const auto &info) { return std::string(info.param.nombre); });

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
    Activa(w.get());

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
    EXPECT_TRUE(ui.Vistas().back().texto.contains(QStringLiteral("Suma de grupos en línea")))
        << "what does not pass";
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
        // A later start lengthens the day.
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

// The autosave interval runs out while the merge wizard is open over a data
// set: no copy is written while the merge is under way, and the first tick
// after it writes the merged data set the user sees, read back as a
// restarted program reads it.
TEST_F(AsistenteFundir, TheAutosaveCopyWaitsForTheMergeAndThenHoldsTheMergedDataSet)
{
    EscribeEscuelas();
    AbreEscuela(escuela::Perfil::Pequeno);
    struct Restaura
    {
        ~Restaura() { MinutosRespaldo = 10; }
    } restaura;
    MinutosRespaldo = 1;
    const QString copia = ArchivoRespaldo();
    QFile::remove(copia);
    std::time_t vencido = 0;
    bool escrita = true;
    InteraccionGuionada ui;
    if (DatosModificados) ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
    ui.EsperaAbrir(prog.Ruta("manana.DAT"));
    ui.EsperaAbrir(prog.Ruta("tarde.DAT"));
    ui.PermiteOtras(true);
    RespuestaModal r([&](QWidget *m) {
        // The interval runs out; the idle timer ticks in the wizard's loop.
        vencido = std::time(nullptr) - std::time_t(MinutosRespaldo * 60) - 5;
        w->RelojRespaldo->UltimoRespaldo = vencido;
        w->RelojRespaldo->UltimoTic = 0;
        ASSERT_TRUE(EsperaQue([&] { return w->RelojRespaldo->UltimoTic != 0; }));
        Combina(m);
        escrita = QFileInfo::exists(copia);
    });
    w->MAsistenteCombinarHorarios2->trigger();
    ASSERT_TRUE(r.Hecha());
    EXPECT_FALSE(escrita) << "a copy was written while the merge was under way";
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_EQ(w->RelojRespaldo->UltimoRespaldo, vencido) << "the copy stays due";
    ASSERT_EQ(DatosCargados, 1);
    ASSERT_EQ(NAsig, entradas);

    ASSERT_TRUE(EsperaQue([&] { return w->RelojRespaldo->UltimoRespaldo > vencido; }));
    ASSERT_TRUE(EsCopiaAutomatica(copia));
    BorraDatos();
    ASSERT_EQ(LeeDatos(copia), 1);
    EXPECT_EQ(NAsig, entradas);
    EXPECT_EQ(NHoras, horas1 + horas2);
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

// Siguiente from step 1 with files that cannot be merged, picked or not:
// one message says why; a file that fails its test closes the wizard at
// step 2, a file not chosen keeps it at step 1, where the user can still
// choose. Nothing is loaded either way.
struct CasoSinFundir
{
    const char *nombre;
    const char *archivo1, *archivo2; // null: not chosen
    const char *dice;
    bool cierra; // the wizard closes (else it stays at step 1)
};

void PrintTo(const CasoSinFundir &c, std::ostream *os)
{
    *os << c.nombre;
}

class AsistenteFundirSinFundir : public AsistenteFundir, public ::testing::WithParamInterface<CasoSinFundir>
{
};

TEST_P(AsistenteFundirSinFundir, OneMessageSaysWhyAndNothingIsLoaded)
{
    const CasoSinFundir c = GetParam();
    EscribeEscuelas();
    // A first data file whose sessions were never made.
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 5);
    BorraSolucion(1);
    ASSERT_TRUE(EscribeDatos(prog.Ruta("sinhorario.DAT")));
    BorraDatos();
    DatosCargados = HaySolucion = DatosModificados = SolucionModificada = 0;

    InteraccionGuionada ui;
    ui.EsperaCaja(QString::fromUtf8(c.dice), plat::RespOk);
    bool abierto = false, paso1 = false;
    RespuestaModal r([&](QWidget *m) {
        auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
        ASSERT_TRUE(a);
        if (c.archivo1) a->LHorario11->setText(prog.Ruta(c.archivo1));
        if (c.archivo2) a->LHorario12->setText(prog.Ruta(c.archivo2));
        QTest::mouseClick(a->BSiguiente, Qt::LeftButton);
        abierto = a->isVisible();
        paso1 = a->Paso == 1 && a->Draw3D1->isVisible();
        if (abierto) {
            GuardaCaptura(a, QStringLiteral("asistente_fundir_%1").arg(QLatin1String(c.nombre)));
            QTest::mouseClick(a->BCerrar, Qt::LeftButton);
        }
    });
    w->MAsistenteCombinarHorarios1->trigger();
    ASSERT_TRUE(r.Hecha());
    EXPECT_EQ(abierto, !c.cierra);
    EXPECT_EQ(paso1, !c.cierra) << "the wizard stays at step 1";
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(ui.Vistas().size(), 1u) << "one message";
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(w->MenuActual(), w->MenuInicio);
}

// A start hour typed at step 2, then Siguiente, as the user does: an hour
// of the combined day (1 to 20) is what the merge uses; any other text (a
// letter, 0 or below, past hour 20, nothing) is refused with a word naming
// it and its file, the wizard stays at step 2 with the text in its box and
// no combined day shown, and nothing is merged. The same for the first
// file's box.
struct CasoComienzo
{
    const char *nombre;
    bool primero; // the first file's box (else the second's)
    const char *texto;
    bool tomado;
};

void PrintTo(const CasoComienzo &c, std::ostream *os)
{
    *os << c.nombre;
}

class AsistenteFundirComienzo : public AsistenteFundir, public ::testing::WithParamInterface<CasoComienzo>
{
};

TEST_P(AsistenteFundirComienzo, AStartHourIsAnHourOfTheCombinedDayOrIsRefusedNamingIt)
{
    const CasoComienzo c = GetParam();
    EscribeEscuelas();
    const QString texto = QString::fromUtf8(c.texto);
    const QString archivo = QLatin1String(c.primero ? "manana.DAT" : "tarde.DAT");
    // What the merge says of what it kept is not what the case looks at.
    InteraccionGuionada camino;
    camino.PermiteOtras(true);
    bool visto = false;
    RespuestaModal r([&](QWidget *m) {
        auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
        ASSERT_TRUE(a);
        visto = true;
        {
            InteraccionGuionada ui;
            ui.EsperaAbrir(prog.Ruta("manana.DAT"));
            ui.EsperaAbrir(prog.Ruta("tarde.DAT"));
            Clic(a->BHorario1);
            Clic(a->BHorario2);
        }
        Clic(a->BSiguiente);
        ASSERT_TRUE(a->Draw3D2->isVisible());
        QLineEdit *caja = c.primero ? a->EdCom1 : a->EdCom2;
        Clic(caja);
        ::Pulsa(caja, Qt::Key_A, Qt::ControlModifier);
        ::Pulsa(caja, Qt::Key_Delete);
        Escribe(caja, texto);
        EXPECT_EQ(caja->text(), texto) << "kept as typed";
        if (c.tomado) {
            Clic(a->BSiguiente);
            return;
        }
        EXPECT_EQ(a->LComHor->text(), QStringLiteral("----")) << "no combined day from it";
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("La hora de comienzo de %1 («%2») no es válida").arg(archivo, texto),
                          plat::RespOk);
            Clic(a->BSiguiente);
            EXPECT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }));
        }
        EXPECT_TRUE(a->isVisible() && a->Draw3D2->isVisible()) << "the wizard stays at step 2";
        EXPECT_EQ(caja->text(), texto);
        EXPECT_TRUE(EnFoco(caja)) << "to be mended";
        GuardaCaptura(a, QStringLiteral("asistente_fundir_comienzo_%1").arg(QLatin1String(c.nombre)));
        Clic(a->BCerrar);
    });
    w->MAsistenteCombinarHorarios1->trigger();
    ASSERT_TRUE(r.Hecha());
    ASSERT_TRUE(visto);
    if (!c.tomado) {
        EXPECT_EQ(DatosCargados, 0) << "nothing merged";
        return;
    }
    ASSERT_EQ(DatosCargados, 1);
    // The second file's day from the hour typed.
    EXPECT_EQ(NHoras, std::max(horas1, texto.toInt() - 1 + horas2));
}

INSTANTIATE_TEST_SUITE_P(AsistenteFundir, AsistenteFundirComienzo,
                         ::testing::Values(CasoComienzo{"SegundoTrasElPrimero", false, "8", true},
                                           CasoComienzo{"SegundoConLetra", false, "x3", false},
                                           CasoComienzo{"SegundoCero", false, "0", false},
                                           CasoComienzo{"SegundoNegativo", false, "-2", false},
                                           CasoComienzo{"SegundoPasadaLa20", false, "21", false},
                                           CasoComienzo{"SegundoVacio", false, "", false},
                                           CasoComienzo{"PrimeroConLetra", true, "1a", false}),
                         [](const auto &info) { return std::string(info.param.nombre); });

INSTANTIATE_TEST_SUITE_P(AsistenteFundir, AsistenteFundirSinFundir,
                         ::testing::Values(CasoSinFundir{"PrimeroSinHorario", "sinhorario.DAT", "manana.DAT",
                                                         "sinhorario.DAT no tiene horario", true},
                                           CasoSinFundir{"SegundoSinElegir", "manana.DAT", nullptr,
                                                         "No se han elegido los dos horarios", false},
                                           CasoSinFundir{"NingunoElegido", nullptr, nullptr,
                                                         "No se han elegido los dos horarios", false}),
                         [](const auto &info) { return std::string(info.param.nombre); });

} // namespace
