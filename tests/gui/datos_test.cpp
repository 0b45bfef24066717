// The data-entry window on a generated school, as the user works with it:
// opened with the data set, every name, teacher, group and room in its tab,
// an edit that reaches memory and the saved file, the checks before a run
// shown in its error pane.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/error.h"
#include "core/lectura.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/tablas_trabajo.h"
#include "core/disposiciones.h"
#include "dataentry/datos.h"
#include "dialogs/generar.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "engine/generar.h"
#include "platform/codepage.h"
#include "platform/dbf/basedatos.h"
#include "platform/rutas.h"
#include "solution/soluc.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "datos_abiertos.h"
#include "support/desde_cero.h"
#include "support/gui/cola.h"
#include "support/gui/principal_falsa.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

QString Abrev(const ProfRec &r)
{
    return plat::DesdeAnsiCampo(r.ABREV, sizeof r.ABREV);
}

class VentanaDatos : public DatosAbiertos
{
protected:
    // Every abbreviation an edit box shows as its navigator walks the master
    // from the first row to the last; the entries of each teacher, group or
    // room are checked against its structure grid on the way.
    static std::set<QString> Recorre(Navegador *nav, EditorCampo *abrev, RejillaDatos *estructura,
                                     const std::function<int(const QString &)> &entradas)
    {
        std::set<QString> vistas;
        nav->Pulsa(kNavPrimero);
        for (int i = 0; i < 2000; ++i) {
            const QString a = abrev->text();
            if (a != QLatin1String("*")) {
                vistas.insert(a);
                EXPECT_EQ(estructura->Modelo()->rowCount(), entradas(a)) << qPrintable(a);
                const QStringList n = Columna(estructura, "N");
                for (int k = 0; k < n.size(); ++k)
                    EXPECT_EQ(n[k].toInt(), k + 1) << qPrintable(a);
            }
            plat::Tabla *t = nav->Tabla();
            const int antes = t->RecNo();
            nav->Pulsa(kNavSiguiente);
            if (t->RecNo() == antes) break;
        }
        return vistas;
    }

    static std::set<QString> EnMemoria(const ProfRec *lista, int n)
    {
        std::set<QString> r;
        for (int i = 0; i < n; ++i)
            if (lista[i].ID != IdVacio) r.insert(Abrev(lista[i]));
        return r;
    }

    // Entries whose only room is the room, as the room tab lists them.
    static int EntradasDeAula(const QString &a)
    {
        int n = 0;
        for (int i = 0; i < NAsig; ++i) {
            const AsigRec &e = ListaAsig[i];
            if (e.ID == IdVacio) continue;
            int aulas = 0, esta = 0;
            for (const auto &x : e.AULA) {
                const QString t = plat::DesdeAnsiCampo(x, sizeof x);
                aulas += !t.isEmpty();
                esta += t == a;
            }
            n += aulas == 1 && esta == 1;
        }
        return n;
    }

    static bool PanelErroresAbierto()
    {
        return MarcoDatos->SplitErrores->sizes().value(1) > 0;
    }
};

TEST_F(VentanaDatos, OpeningASchoolShowsEveryNameTeacherGroupAndRoomInItsTab)
{
    AbreEscuela(escuela::Perfil::Escuela);
    TMarcoDatos &m = *MarcoDatos;
    EXPECT_EQ(m.parentWidget(), w->PanelDat);
    EXPECT_EQ(m.PageControl->PaginaActiva(), m.TabNomAsg);
    EXPECT_EQ(m.GridActual, m.DBGridNomAsg);

    std::set<QString> nombres;
    for (int i = 0; i < NNomAsg; ++i)
        if (ListaNomAsg[i].ID != IdVacio) nombres.insert(plat::DesdeAnsiCampo(ListaNomAsg[i].ABREV, 11));
    const QStringList enRejilla = Columna(m.DBGridNomAsg, "ABREV");
    EXPECT_EQ(std::set<QString>(enRejilla.begin(), enRejilla.end()), nombres);
    // Numbered 1..n in the order of their abbreviations.
    const QStringList n = Columna(m.DBGridNomAsg, "N");
    for (int k = 0; k < n.size(); ++k)
        EXPECT_EQ(n[k].toInt(), k + 1);
    EXPECT_TRUE(std::is_sorted(enRejilla.begin(), enRejilla.end(), [](const QString &a, const QString &b) {
        return plat::AAnsi(a) < plat::AAnsi(b);
    }));
    GuardaCaptura(w.get(), "Datos_NombresAsig");

    auto cuenta = [](std::int32_t AsigRec::*id) {
        return [id](const QString &a) {
            int k = 0;
            for (int i = 0; i < NAsig; ++i)
                k += ListaAsig[i].ID != IdVacio &&
                     plat::DesdeAnsiCampo(id == &AsigRec::IdProf   ? ListaAsig[i].PROF
                                          : id == &AsigRec::IdGrup ? ListaAsig[i].GRUP
                                                                   : ListaAsig[i].AULA[0],
                                          11) == a;
            return k;
        };
    };
    Pulsa(m.TabProfes);
    EXPECT_EQ(m.PageControl->PaginaActiva(), m.TabProfes);
    EXPECT_EQ(m.GridActual, m.DBGridAsigProf);
    EXPECT_EQ(m.ListaActual, ListaProf);
    GuardaCaptura(w.get(), "Datos_Profes");
    EXPECT_EQ(Recorre(m.wwDBNavigator1, m.wwDBEditAbrevProf, m.DBGridAsigProf, cuenta(&AsigRec::IdProf)),
              EnMemoria(ListaProf, NProf));

    Pulsa(m.TabGrupos);
    GuardaCaptura(w.get(), "Datos_Grupos");
    EXPECT_EQ(Recorre(m.wwDBNavigator2, m.wwDBEditAbrevGrup, m.DBGridAsigGrup, cuenta(&AsigRec::IdGrup)),
              EnMemoria(ListaGrup, NGrup));

    Pulsa(m.TabAulas);
    EXPECT_EQ(Recorre(m.wwDBNavigator3, m.wwDBEditAbrevAula, m.DBGridAsigAula, EntradasDeAula),
              EnMemoria(ListaAula, NAula));
    m.wwDBNavigator3->Pulsa(kNavPrimero);
    m.wwDBNavigator3->Pulsa(kNavAvanzar10);
    GuardaCaptura(w.get(), "Datos_Aulas");

    // The other tabs show their tables.
    Pulsa(m.TabAsig);
    EXPECT_EQ(m.DBGridAsig->Modelo()->rowCount(), NAsig);
    GuardaCaptura(w.get(), "Datos_Asignaturas");
    if (ProfIndet) {
        Pulsa(m.TabAsigProf);
        EXPECT_EQ(m.GridActual, m.DBGridAsigDeProf);
        EXPECT_GT(m.DBGridAsigDeProf->Modelo()->rowCount(), 0);
        GuardaCaptura(w.get(), "Datos_AsigProf");
    }
    Pulsa(m.TabConex);
    EXPECT_EQ(m.GridActual, m.DBGridConex);
    EXPECT_GT(m.DBGridConex->Modelo()->rowCount(), 1);
    EXPECT_EQ(m.DBTextConex->text(), DataMod->TablaConex.FieldByName("ABREV").AsString());
    GuardaCaptura(w.get(), "Datos_Conex");
    Pulsa(m.TabComent);
    GuardaCaptura(w.get(), "Datos_Coment");
    EXPECT_EQ(HayErrores, 0) << qPrintable(Columna(m.gridErrores, "TEXTO").join('\n'));
}

// Paged to a room, the structure grids stand on the room's entries; the
// entries' tab then renumbers every entry, and those grids, held still
// meanwhile, are told once, not at every row (each telling filters the
// whole table again: the square of the entries on the switch of tabs).
// Back on the rooms, the room's entries are there, numbered anew.
TEST_F(VentanaDatos, TheEntriesTabRenumbersWithoutTellingTheStructureGridsRowByRow)
{
    AbreEscuela(escuela::Perfil::Escuela);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAulas);
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(m.wwDBNavigator3->BotonDe(kNavSiguiente), Qt::LeftButton);
    QApplication::processEvents();
    const QString aula = m.wwDBEditAbrevAula->text();
    ASSERT_GT(EntradasDeAula(aula), 0) << qPrintable(aula);

    int avisos = 0;
    std::vector<QMetaObject::Connection> conexiones;
    for (RejillaDatos *g : {m.DBGridAsigProf, m.DBGridAsigGrup, m.DBGridAsigAula, m.DBGridConex}) {
        QAbstractItemModel *modelo = g->Modelo();
        auto cuenta = [&avisos] { ++avisos; };
        conexiones.push_back(QObject::connect(modelo, &QAbstractItemModel::dataChanged, cuenta));
        conexiones.push_back(QObject::connect(modelo, &QAbstractItemModel::modelReset, cuenta));
        conexiones.push_back(QObject::connect(modelo, &QAbstractItemModel::rowsInserted, cuenta));
        conexiones.push_back(QObject::connect(modelo, &QAbstractItemModel::rowsRemoved, cuenta));
    }
    Pulsa(m.TabAsig);
    for (const QMetaObject::Connection &c : conexiones)
        QObject::disconnect(c);
    EXPECT_EQ(m.GridActual, m.DBGridAsig);
    EXPECT_LT(avisos, NAsig / 10) << NAsig << " entries";

    Pulsa(m.TabAulas);
    EXPECT_EQ(m.wwDBEditAbrevAula->text(), aula);
    EXPECT_EQ(m.DBGridAsigAula->Modelo()->rowCount(), EntradasDeAula(aula));
    const QStringList n = Columna(m.DBGridAsigAula, "N");
    for (int k = 0; k < n.size(); ++k)
        EXPECT_EQ(n[k].toInt(), k + 1);
}

TEST_F(VentanaDatos, AnAbbreviationChangedInTheGridReachesTheModelAndTheSavedFile)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    RejillaDatos *g = m.DBGridNomAsg;
    g->setFocus();
    // The first name in the grid that entries use.
    plat::Tabla &t = DataMod->TablaNomAsg;
    const int col = g->ColumnaDeCampo("ABREV");
    int fila = -1, id = -1;
    for (int f = 0; f < int(t.Filas().size()) && fila < 0; ++f) {
        const int i = t.Valor(t.Filas()[std::size_t(f)], t.FieldByName("ID").Index()).toInt();
        for (int e = 0; e < NAsig && fila < 0; ++e)
            if (ListaAsig[e].IdNomAsg == i) fila = f, id = i;
    }
    ASSERT_GE(fila, 0);
    const QString viejo = plat::DesdeAnsiCampo(ListaNomAsg[id].ABREV, 11);

    // Typed into the cell, as the user does.
    g->setCurrentIndex(g->Modelo()->index(fila, col));
    QTest::keyClick(g, Qt::Key_F2);
    QWidget *editor = Foco(g);
    ASSERT_TRUE(editor && editor != g);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "ZZ'1");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(plat::DesdeAnsiCampo(ListaNomAsg[id].ABREV, 11), "ZZ'1") << "copied as soon as the cell changed";

    Pulsa(m.TabProfes);
    EXPECT_EQ(DataMod->TablaNomAsg.State(), plat::EstadoTabla::Consulta);
    EXPECT_EQ(plat::DesdeAnsiCampo(ListaNomAsg[id].ABREV, 11), "ZZ'1");
    for (int i = 0; i < NAsig; ++i)
        if (ListaAsig[i].IdNomAsg == id) {
            EXPECT_EQ(plat::DesdeAnsiCampo(ListaAsig[i].ASIG, 11), "ZZ'1");
        }
    EXPECT_EQ(HayErrores, 0);

    // A teacher's abbreviation typed in its box reaches the teacher, its
    // entries and the structure grid.
    m.wwDBNavigator1->Pulsa(kNavPrimero);
    m.wwDBNavigator1->Pulsa(kNavSiguiente);
    const int prof = DataMod->TablaProf.FieldByName("ID").AsInteger();
    const int filas = m.DBGridAsigProf->Modelo()->rowCount();
    ASSERT_GT(filas, 0);
    m.wwDBEditAbrevProf->setFocus();
    m.wwDBEditAbrevProf->selectAll();
    QTest::keyClicks(m.wwDBEditAbrevProf, "PRF 9");
    QTest::keyClick(m.wwDBEditAbrevProf, Qt::Key_Return);
    EXPECT_EQ(Abrev(ListaProf[prof]), "PRF 9");
    EXPECT_EQ(m.DBGridAsigProf->Modelo()->rowCount(), filas) << "the grid follows the new abbreviation";
    for (const QString &p : Columna(m.DBGridAsigProf, "PROF"))
        EXPECT_EQ(p, "PRF 9");
    m.wwDBNavigator1->Pulsa(kNavSiguiente);
    Pulsa(m.TabGrupos);

    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    const QString archivo = ArchivoDatos;
    BorraDatos();
    ASSERT_TRUE(LeeDatos(archivo));
    EXPECT_EQ(plat::DesdeAnsiCampo(ListaNomAsg[id].ABREV, 11), "ZZ'1");
    EXPECT_EQ(Abrev(ListaProf[prof]), "PRF 9");
    int nuevas = 0;
    for (int i = 0; i < NAsig; ++i) {
        nuevas += plat::DesdeAnsiCampo(ListaAsig[i].PROF, 11) == QLatin1String("PRF 9");
        EXPECT_NE(plat::DesdeAnsiCampo(ListaAsig[i].ASIG, 11), viejo);
    }
    EXPECT_EQ(nuevas, filas);
}

TEST_F(VentanaDatos, AGroupWithoutItsLetterIsRefusedBeforeARunWithItsRowInTheErrorPane)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabGrupos);
    m.wwDBNavigator2->Pulsa(kNavPrimero);
    m.wwDBNavigator2->Pulsa(kNavSiguiente);
    m.wwDBNavigator2->Pulsa(kNavSiguiente);
    const int grupo = DataMod->TablaGrup.FieldByName("ID").AsInteger();
    m.wwDBEditGrupoGrup->setFocus();
    m.wwDBEditGrupoGrup->selectAll();
    QTest::keyClick(m.wwDBEditGrupoGrup, Qt::Key_Backspace);
    QTest::keyClick(m.wwDBEditGrupoGrup, Qt::Key_Return);
    EXPECT_EQ(ListaGrup[grupo].GRUPO[0], '\0');
    EXPECT_FALSE(PanelErroresAbierto());

    // The run is refused before its dialog opens.
    GenerarHorario(QLatin1String(kPonerTodas));
    QApplication::processEvents();
    EXPECT_FALSE(w->ExisteFormGenerar());
    EXPECT_EQ(HayErrores, 1);
    EXPECT_TRUE(ErrorPane(QStringLiteral("Grupo nº 3 sin grupo")))
        << qPrintable(Columna(m.gridErrores, "TEXTO").join('\n'));
    EXPECT_TRUE(PanelErroresAbierto());
    EXPECT_EQ(w->AltoPanelSol(), 0);
    GuardaCaptura(w.get(), "Datos_ErrorGrupo");
}

TEST_F(VentanaDatos, ARunStoppedByItsChecksBringsTheWindowForwardWithTheRows)
{
    // A teacher who may teach on no slot: a warning of the checks of a run
    // from scratch, which stops it when the user asks for the warnings.
    AbreEscuela(escuela::Perfil::Pequeno, [] {
        for (int c = 0; c < kCeldasCuadro; ++c)
            ListaProf[0].CUAD[c] = 'x';
    });
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    SolucionModificada = 0;
    InteraccionGuionada ui;
    ui.PermiteOtras(true);
    SigueSinTextosLibres(ui);
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
    RespuestaModal r([](QWidget *d) {
        auto *g = dynamic_cast<TFormGenerar *>(d);
        ASSERT_TRUE(g);
        g->BGenerar->click();
    });
    GenerarHorario(QLatin1String(kPonerTodas));
    QApplication::processEvents();
    EXPECT_TRUE(r.Hecha());
    EXPECT_FALSE(w->ExisteFormGenerar());
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.PageControl->PaginaActiva(), m.TabAsig) << "the user's tab";
    EXPECT_TRUE(PanelErroresAbierto());
    EXPECT_TRUE(ErrorPane(QStringLiteral("huecos menor que nº de horas de clase en prof")))
        << qPrintable(Columna(m.gridErrores, "TEXTO").join('\n'));
    GuardaCaptura(w.get(), "Datos_AdvertenciasGeneracion");
}

// The Generar commands while the warnings of a run are mended: a double
// click on a warning takes the keyboard into its tab, where they are grey,
// and each road back gives them again: a click on any row of the errors
// list (after which the tabs grey them again while the warnings stand), or
// another tab chosen, whose checks no longer find the warnings.
TEST_F(VentanaDatos, TheGenerarCommandsComeBackByEveryRoadAfterAWarningsDoubleClick)
{
    // A teacher who may teach on no slot: a warning of the checks of a run
    // from scratch.
    AbreEscuela(escuela::Perfil::Pequeno, [] {
        for (int c = 0; c < kCeldasCuadro; ++c)
            ListaProf[0].CUAD[c] = 'x';
    });
    TMarcoDatos &m = *MarcoDatos;
    const QAction *const ordenes[] = {w->MAsistenteGenerar,   w->MPonerTodas,         w->MMover->menuAction(),
                                      w->MPonerNoColocadas,   w->MPonerEditada,       w->MMoverNoCondic,
                                      w->MMoverMarcadas,      w->MMoverEditada,       w->MReorganizarSistema,
                                      w->MPonerActual};
    auto disponibles = [&] {
        int n = 0;
        for (const QAction *a : ordenes)
            n += a->isEnabled();
        return n;
    };
    auto fila = [&](const QString &texto) {
        const QStringList t = Columna(m.gridErrores, "TEXTO");
        for (int r = 0; r < t.size(); ++r)
            if (t[r].contains(texto)) return r;
        return -1;
    };
    auto centro = [&](RejillaDatos *g, int r) { return g->visualRect(g->Modelo()->index(r, 0)).center(); };
    auto advierte = [&] {
        SolucionModificada = 0;
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        SigueSinTextosLibres(ui);
        ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
        RespuestaModal r([](QWidget *d) {
            auto *g = dynamic_cast<TFormGenerar *>(d);
            ASSERT_TRUE(g);
            g->BGenerar->click();
        });
        w->MPonerTodas->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(r.Hecha());
        ASSERT_EQ(HayErrores, 1);
        Activa(w.get());
    };
    struct Camino
    {
        const char *nombre;
        std::function<void()> accion;
    };
    const Camino caminos[] = {
        {"a click on the errors list",
         [&] {
             // A row in sight, not the one double-clicked.
             const int aviso = fila(QStringLiteral("huecos menor que nº de horas de clase en prof"));
             const int otra = m.gridErrores->rowAt(4) == aviso ? aviso + 1 : m.gridErrores->rowAt(4);
             Clic(m.gridErrores->viewport(), centro(m.gridErrores, otra));
             ASSERT_TRUE(EsperaQue([&] { return disponibles() == 10; }));
             // Back into the tabs, the warnings still there: grey again.
             Clic(m.wwDBEditNumProf);
             EXPECT_TRUE(EsperaQue([&] { return disponibles() == 0; }));
             Clic(m.gridErrores->viewport(), centro(m.gridErrores, aviso));
         }},
        {"another tab",
         [&] {
             QTabBar *pestanas = m.PageControl->Pestanas();
             Clic(pestanas, pestanas->tabRect(m.TabAsig->Indice()).center());
         }},
    };
    for (const Camino &c : caminos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(advierte());
        const int aviso = fila(QStringLiteral("huecos menor que nº de horas de clase en prof"));
        ASSERT_GE(aviso, 0) << qPrintable(Columna(m.gridErrores, "TEXTO").join('\n'));
        DobleClic(m.gridErrores->viewport(), centro(m.gridErrores, aviso));
        ASSERT_TRUE(EsperaQue([&] { return m.PageControl->PaginaActiva() == m.TabProfes; }));
        EXPECT_TRUE(EsperaQue([&] { return disponibles() == 0; })) << "grey in the tabs: " << disponibles();
        ASSERT_NO_FATAL_FAILURE(c.accion());
        EXPECT_TRUE(EsperaQue([&] { return disponibles() == 10; })) << disponibles() << " of 10";
    }
}

// The teachers' numbers against their abbreviations' order: every solution
// window, docked or floating, steps through the teachers with its navigator
// in the data-entry window's order, however long ago its tabs were entered.
TEST_F(VentanaDatos, EverySolutionWindowStepsThroughTheDataEntryWindowsOrder)
{
    AbreEscuela(escuela::Perfil::Pequeno, [] {
        for (int i = 0; i < NProf; ++i)
            ListaProf[i].N = NProf - i;
    });
    std::vector<QString> esperado;
    plat::Tabla &t = DataMod->TablaProf;
    const plat::Marca marca = t.GetBookmark();
    for (t.First(); !t.Eof(); t.Next())
        if (const QString a = t.FieldByName("ABREV").AsString(); a != QLatin1String("*")) esperado.push_back(a);
    t.GotoBookmarkIfValid(marca);
    ASSERT_GE(esperado.size(), 3u);
    ASSERT_FALSE(std::is_sorted(esperado.begin(), esperado.end())) << "the order is the numbers'";
    w->MMarcoSoluciones->trigger();
    QApplication::processEvents();
    for (const int slot : {0, 1}) {
        SCOPED_TRACE(slot ? "floating" : "docked");
        TMarcoSoluc *m = ListaMarcoSoluc[slot];
        ASSERT_TRUE(m);
        ASSERT_EQ(m->PageControl->PaginaActiva(), m->TabProfe);
        Activa(m);
        Navegador *n = m->wwDBNavigatorProf;
        Clic(n->BotonDe(kNavPrimero));
        std::vector<QString> vistos;
        for (std::size_t k = 0; k < esperado.size(); ++k) {
            vistos.push_back(m->DBTAbrevProf->text());
            Clic(n->BotonDe(kNavSiguiente));
        }
        EXPECT_EQ(vistos, esperado);
    }
}

TEST_F(VentanaDatos, ColumnsOfAnOptionComeBackWithTheNextDataSetThatUsesIt)
{
    // The school uses flexible connections; the second data set uses
    // neither them nor several rooms per entry, the third both again.
    for (const bool usa : {true, false, true}) {
        AbreEscuela(escuela::Perfil::Pequeno, [&] {
            AulaIndet = usa;
            if (usa) return;
            ConexFlex = 0;
            for (int i = 0; i < NAsig; ++i) {
                ListaAsig[i].NCONFLEX = ListaAsig[i].NIVELCON = std::int16_t(IdVacio);
                for (int k = 1; k < 5; ++k)
                    ListaAsig[i].AULA[k][0] = '\0';
                // A room pattern is several rooms too.
                if (std::strchr(ListaAsig[i].AULA[0], '*')) ListaAsig[i].AULA[0][0] = '\0';
            }
        });
        Pulsa(MarcoDatos->TabAsig);
        ASSERT_EQ(ConexFlex != 0, usa);
        ASSERT_EQ(AulaIndet != 0, usa);
        for (RejillaDatos *g : {MarcoDatos->DBGridAsig, MarcoDatos->DBGridAsigProf})
            for (const char *c : {"NCONFLEX", "NIVELCON", "AULA1", "AULA4"})
                EXPECT_EQ(g->ColumnaVisible(c), usa) << c << " " << usa;
        EXPECT_EQ(MarcoDatos->DBGridAsig->TituloColumna("NIVELCON"), "Nivel~CFlex");
        // Retitled after the tab's sort field: the number only with several rooms.
        EXPECT_EQ(MarcoDatos->DBGridAsig->TituloColumna("AULA0"), usa ? "Aula1" : "Aula");
    }
}

TEST_F(VentanaDatos, ATeacherAddedWithTheNavigatorIsInMemoryWithItsOwnAbbreviation)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabProfes);
    QToolButton *insertar = m.wwDBNavigator1->BotonLlamado("wwDBNavigator1Insert");
    ASSERT_TRUE(insertar);
    EXPECT_TRUE(insertar->isVisibleTo(&m));
    const int antes = NProf;
    insertar->click();
    const int slot = DataMod->TablaProf.FieldByName("ID").AsInteger();
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, MaxProf);
    EXPECT_EQ(ListaProf[slot].ID, slot);
    EXPECT_EQ(Abrev(ListaProf[slot]), m.wwDBEditAbrevProf->text());
    EXPECT_EQ(m.DBGridAsigProf->Modelo()->rowCount(), 0) << "a new teacher has no entries";
    m.wwDBEditAbrevProf->setFocus();
    m.wwDBEditAbrevProf->selectAll();
    QTest::keyClicks(m.wwDBEditAbrevProf, "NUEVA");
    QTest::keyClick(m.wwDBEditAbrevProf, Qt::Key_Return);
    m.wwDBNavigator1->Pulsa(kNavPrimero);
    EXPECT_EQ(Abrev(ListaProf[slot]), "NUEVA");
    EXPECT_EQ(NProf, std::max(antes, slot + 1));
}

TEST_F(VentanaDatos, ANewDataSetRefreshesTheSideOfItsTabsAnew)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    Pulsa(MarcoDatos->TabProfes);
    MarcoDatos->wwDBNavigator1->Pulsa(kNavUltimo);
    const int ultima = DataMod->TablaProf.RecNo();
    EXPECT_EQ(UltimoRegProf, ultima);
    // The next data set starts over, whatever row the last one stood on:
    // the same record number is another teacher.
    AbreEscuela(escuela::Perfil::Pequeno);
    EXPECT_EQ(UltimoRegProf, -1);
    Pulsa(MarcoDatos->TabProfes);
    MarcoDatos->wwDBNavigator1->Pulsa(kNavUltimo);
    EXPECT_EQ(DataMod->TablaProf.RecNo(), ultima);
    EXPECT_EQ(UltimoRegProf, ultima);
}

TEST_F(VentanaDatos, TheSubjectCatalogueIsFoundInTheProgramFoldersTemporaryFolder)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    w->MuestraMarcoDatos(0);
    EXPECT_EQ(TablaMatIB, nullptr);
    w->CierraVentanas();

    const QString ztemp = plat::RutaLocal(QStringLiteral("\\ZTEMP"));
    ASSERT_TRUE(QDir().mkpath(ztemp));
    plat::CreaTabla(ztemp, QStringLiteral("matib.DBF"),
                    CamposDeTexto(QStringLiteral("ABREV:c10 NOMBRE:c40 NIVEL:c5 CURSO:c3")),
                    IndicesDeTexto(QStringLiteral("ABREV")));
    {
        plat::Tabla t(ztemp, QStringLiteral("matib.DBF"));
        t.Open();
        t.Append();
        t.FieldByName("ABREV").SetAsString("FIS");
        t.Post();
    }
    w->MuestraMarcoDatos(0);
    ASSERT_NE(TablaMatIB, nullptr);
    EXPECT_EQ(TablaMatIB->RecordCount(), 1);
    EXPECT_TRUE(TablaMatIB->FindKey({"FIS"}));
    w->CierraVentanas();
    EXPECT_EQ(TablaMatIB, nullptr);
}

TEST_F(VentanaDatos, MadeAfterAnImportTheWindowReadsTheTablesIntoMemory)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    ASSERT_TRUE(AsignaClav());
    LlenaTablasDatos();
    // What an import leaves: a teacher renamed, a department left empty.
    plat::Tabla &prof = DataMod->TablaProf;
    // The first teacher, past the undetermined row "*".
    for (prof.First(); prof.FieldByName("ID").AsInteger() >= MaxProf; prof.Next())
        ASSERT_FALSE(prof.Eof());
    const int id = prof.FieldByName("ID").AsInteger();
    prof.Edit();
    prof.FieldByName("NOMBRE").SetAsString("Importada López");
    prof.FieldByName("DEPART").SetAsString("");
    prof.Post();
    w->MuestraMarcoDatos(1);
    ASSERT_TRUE(MarcoDatos);
    EXPECT_EQ(plat::DesdeAnsiCampo(ListaProf[id].NOMBRE, 81), "Importada López");
    EXPECT_EQ(plat::DesdeAnsiCampo(ListaProf[id].DEPART, 81), "-");
    plat::Tabla depart("Zelvar", "Depart.dbf");
    depart.SetIndexName("DEP");
    depart.Open();
    EXPECT_TRUE(depart.FindKey({"-"}));
    EXPECT_EQ(EventosDatos, 1);
}

TEST(TeclasEntradas, TheKeyFilterOfTheEntryGrids)
{
    const QChar media(0x00BD), nada;
    const struct
    {
        const char *campo;
        QChar tecla, sale;
    } casos[] = {
        // The numbers are checked whole as the cell is left: every key reaches them.
        {"NALUM", '7', '7'},
        {"NALUM", 'a', 'a'},
        {"NCON", '-', '-'},
        {"NCON", '"', '"'},
        {"NCONFLEX", '.', '.'},
        {"NHORAS", '"', media},
        {"NHORAS", '.', nada},
        {"NHORAS", '3', '3'},
        {"SESI", '.', '.'},
        {"SESI", '(', nada},
        {"SESI", '"', media},
        {"SESICON", '(', '('},
        {"SESICON", ')', ')'},
        {"SESICON", ' ', nada},
        {"ASIG", '"', '"'},
        {"ASIG", ' ', ' '},
        {"NHORAS", QChar(0xE1), nada},
        {"PROF", QChar(0xE1), QChar(0xE1)},
        {"NALUM", QChar(0x08), QChar(0x08)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TMarcoDatos::FiltraTeclaAsig(QLatin1String(c.campo), c.tecla), c.sale)
            << c.campo << " " << int(c.tecla.unicode());
}

} // namespace
