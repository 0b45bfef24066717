// The edit commands of the data-entry window as the user gives them: rows
// chosen with the mouse, cut, copied and pasted between the tabs through the
// line depot, a used subject name suppressed answering each way, lines
// duplicated and replicated, a full array; the entries filtered from the
// combos and from the filter dialog; find and replace over a column; a
// teacher and a room renamed with what names them following.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "dataentry/datos.h"
#include "dialogs/buscar.h"
#include "platform/codepage.h"
#include "platform/dbf/basedatos.h"
#include "platform/rutas.h"
#include "solution/soluc_estado_textos.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/filtro.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <set>

namespace {

QString Texto(const char *campo, std::size_t ancho = 11)
{
    return plat::DesdeAnsiCampo(campo, ancho);
}

// What a row of an entry table holds that the commands must carry.
struct Fila
{
    int id;
    QString asig, grup, prof;
    bool operator==(const Fila &) const = default;
};

class EdicionDatos : public DatosAbiertos
{
protected:
    void AbreEscuela(escuela::Perfil perfil, const std::function<void()> &cambia = {})
    {
        ASSERT_NO_FATAL_FAILURE(DatosAbiertos::AbreEscuela(perfil, cambia));
        // The data-entry window in front, as after a click into it.
        w->PanelSBDatos->show();
        QApplication::processEvents();
    }

    // A click on a row of a grid, on the cell of `campo`.
    static void ClickFila(RejillaDatos *g, int fila, Qt::KeyboardModifiers mods = {},
                          const char *campo = "ASIG")
    {
        const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo)));
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, g->visualRect(i).center());
        QApplication::processEvents();
    }

    static void Tecla(RejillaDatos *g, Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        g->setFocus();
        QTest::keyClick(g, k, mods);
        QApplication::processEvents();
    }

    static Fila FilaDe(plat::Tabla &t, std::int64_t registro)
    {
        auto v = [&](const char *c) { return t.Valor(registro, t.FieldByName(QLatin1String(c)).Index()); };
        return {v("ID").toInt(), v("ASIG").toString(), v("GRUP").toString(), v("PROF").toString()};
    }

    static std::vector<Fila> Filas(plat::Tabla &t)
    {
        std::vector<Fila> r;
        for (std::uint32_t reg : t.Filas())
            r.push_back(FilaDe(t, reg));
        return r;
    }

    static int EntradasEnUso()
    {
        int n = 0;
        for (int i = 0; i < MaxAsig; ++i)
            n += !EntradaLibre(ListaAsig[i]);
        return n;
    }

    // Every row of the table names a slot of its own, whose record holds it.
    static void CadaFilaEnSuSlot(plat::Tabla &t)
    {
        std::set<int> ids;
        for (const Fila &f : Filas(t)) {
            EXPECT_TRUE(ids.insert(f.id).second) << "two rows name slot " << f.id;
            ASSERT_TRUE(f.id >= 0 && f.id < MaxAsig);
            EXPECT_EQ(ListaAsig[f.id].ID, f.id);
            EXPECT_EQ(Texto(ListaAsig[f.id].ASIG), f.asig) << f.id;
            EXPECT_EQ(Texto(ListaAsig[f.id].PROF), f.prof) << f.id;
        }
    }

    static bool Habilitada(QAction *popup, QAction *menu)
    {
        EXPECT_EQ(popup->isEnabled(), menu->isEnabled()) << popup->objectName().toStdString();
        return popup->isEnabled();
    }

    static std::vector<Fila> Deposito()
    {
        plat::Tabla d("Zelvar", "Deposito.dbf");
        d.Open();
        return Filas(d);
    }
};

TEST_F(EdicionDatos, EntriesAreCutCopiedAndPastedThroughTheDepotBetweenTheTabs)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    plat::Tabla &t = DataMod->TablaAsig;
    ASSERT_GT(t.RecordCount(), 10);
    const int filas = t.RecordCount(), enUso = EntradasEnUso();
    EXPECT_FALSE(Habilitada(m.MCortar, w->MCortar));
    EXPECT_TRUE(Habilitada(m.MSuprimirLinea, w->MSuprimirLinea));

    // Three rows chosen with Ctrl, in this order (a fourth taken back).
    ClickFila(g, 1);
    ClickFila(g, 5, Qt::ControlModifier);
    ClickFila(g, 2, Qt::ControlModifier);
    ClickFila(g, 4, Qt::ControlModifier);
    ClickFila(g, 7, Qt::ControlModifier);
    ClickFila(g, 4, Qt::ControlModifier);
    ASSERT_EQ(g->Seleccion().size(), 3u);
    EXPECT_TRUE(Habilitada(m.MCortar, w->MCortar));
    EXPECT_TRUE(w->SpeedButtonCorta->isEnabled());
    // The popup menu as the right button opens it over the chosen rows.
    const QPoint donde = g->visualRect(g->Modelo()->index(5, 2)).center();
    ClicDerecho(g->viewport(), donde);
    ASSERT_TRUE(m.PopupMenu1->isVisible());
    EXPECT_EQ(g->Seleccion().size(), 3u);
    GuardaCaptura(w.get(), "Datos_AsignaturasElegidas");
    GuardaCaptura(m.PopupMenu1, "Datos_MenuEdicion");
    m.PopupMenu1->hide();
    std::vector<Fila> cortadas;
    for (std::int64_t r : g->Seleccion())
        cortadas.push_back(FilaDe(t, r));

    Tecla(g, Qt::Key_X);
    EXPECT_EQ(t.RecordCount(), filas - 3);
    EXPECT_EQ(EntradasEnUso(), enUso - 3);
    for (const Fila &f : cortadas) {
        const AsigRec &a = ListaAsig[f.id];
        EXPECT_TRUE(EntradaLibre(a)) << "slot freed " << f.id;
        EXPECT_EQ(a.IdActiv, IdVacio) << "no activity, as a delete leaves it";
        EXPECT_EQ(a.CUAD[0], '.');
    }
    EXPECT_EQ(Deposito(), cortadas) << "the depot in the order they were chosen";
    EXPECT_TRUE(Habilitada(m.MPegar, w->MPegar));
    EXPECT_FALSE(Habilitada(m.MCortar, w->MCortar));
    EXPECT_TRUE(g->Seleccion().empty());
    EXPECT_EQ(DatosModificados, 1);

    // Pasted on another row: three rows carrying its N, each in a fresh
    // slot (the three freed, lowest first), read into memory.
    ClickFila(g, 0);
    const int n = t.FieldByName("N").AsInteger();
    std::vector<int> libres;
    for (int i = 0; i < MaxAsig && libres.size() < 3; ++i)
        if (EntradaLibre(ListaAsig[i])) libres.push_back(i);
    // Whatever a free slot still holds is not the pasted entry's.
    std::memset(ListaAsig[libres[0]].CUAD, 'x', sizeof ListaAsig[0].CUAD);
    std::memcpy(ListaAsig[libres[0]].PREF, "Lx01", 4);
    Tecla(g, Qt::Key_V);
    EXPECT_EQ(t.RecordCount(), filas);
    EXPECT_EQ(EntradasEnUso(), enUso);
    for (size_t k = 0; k < cortadas.size(); ++k) {
        const AsigRec &a = ListaAsig[libres[k]];
        EXPECT_EQ(a.ID, libres[k]);
        EXPECT_EQ(Texto(a.ASIG), cortadas[k].asig);
        EXPECT_EQ(Texto(a.GRUP), cortadas[k].grup);
        EXPECT_EQ(a.IdNomAsg, ListaAsig[libres[k]].IdNomAsg);
        EXPECT_NE(a.IdNomAsg, IdVacio) << "its subject resolved";
        EXPECT_EQ(a.PREF[0], '\0') << "no conditions of a former entry";
        EXPECT_EQ(std::string(a.CUAD, sizeof a.CUAD), std::string(sizeof a.CUAD, '.'));
    }
    int conN = 0;
    for (std::uint32_t r : t.Filas())
        conN += t.Valor(r, t.FieldByName("N").Index()).toInt() == n;
    EXPECT_EQ(conN, 4) << "the row pasted at and the three pasted";
    CadaFilaEnSuSlot(t);

    // Duplicated, an entry leaves two equal ones, its conditions on both.
    ClickFila(g, 6);
    const int original = t.FieldByName("ID").AsInteger();
    std::memset(ListaAsig[original].CUAD, 'x', 10);
    std::memcpy(ListaAsig[original].PREF, "Lx01", 4);
    Tecla(g, Qt::Key_D);
    EXPECT_EQ(t.RecordCount(), filas + 1);
    const int duplicada = t.FieldByName("ID").AsInteger();
    ASSERT_NE(duplicada, original);
    EXPECT_EQ(Texto(ListaAsig[duplicada].ASIG), Texto(ListaAsig[original].ASIG));
    EXPECT_EQ(Texto(ListaAsig[duplicada].GRUP), Texto(ListaAsig[original].GRUP));
    EXPECT_EQ(std::memcmp(ListaAsig[duplicada].CUAD, ListaAsig[original].CUAD, sizeof ListaAsig[0].CUAD), 0);
    EXPECT_EQ(Texto(ListaAsig[duplicada].PREF, 5), "Lx01");
    EXPECT_TRUE(Habilitada(m.MRecuperarLinea, w->MRecuperarLinea));
    Tecla(g, Qt::Key_L);
    EXPECT_EQ(t.RecordCount(), filas);
    EXPECT_TRUE(EntradaLibre(ListaAsig[duplicada]));

    // Copy leaves the rows and the selection; the depot holds the copy.
    ClickFila(g, 3);
    ClickFila(g, 4, Qt::ControlModifier);
    ASSERT_EQ(g->Seleccion().size(), 1u);
    const Fila copiada = FilaDe(t, g->Seleccion().front());
    Tecla(g, Qt::Key_C);
    EXPECT_EQ(t.RecordCount(), filas);
    EXPECT_EQ(g->Seleccion().size(), 1u);
    EXPECT_EQ(Deposito(), std::vector<Fila>{copiada});

    // Another tab: paste is off, and the depot of entries does not fit the
    // pools whatever asks for it.
    if (ProfIndet) {
        Pulsa(m.TabAsigProf);
        EXPECT_FALSE(Habilitada(m.MPegar, w->MPegar));
        const int pools = DataMod->TablaAsigProf.RecordCount();
        m.PegaLineas();
        m.RecuperaLinea();
        EXPECT_EQ(DataMod->TablaAsigProf.RecordCount(), pools);
    }
    // The teacher's entries have the fields of the entries: the depot fits.
    Pulsa(m.TabProfes);
    EXPECT_EQ(m.DepositoDistinto(), 0);
    const int antes = EntradasEnUso();
    m.RecuperaLinea();
    EXPECT_EQ(EntradasEnUso(), antes + 1);
    CadaFilaEnSuSlot(DataMod->TablaAsigEstruct);
    Pulsa(m.TabAsig);
    EXPECT_EQ(t.RecordCount(), filas + 1);
    CadaFilaEnSuSlot(t);
}

TEST_F(EdicionDatos, PoolRowsCopiedOncePastedTwiceAndTheLastRowsDeleted)
{
    AbreEscuela(escuela::Perfil::Escuela);
    ASSERT_TRUE(ProfIndet) << "the school has teacher pools";
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsigProf);
    RejillaDatos *g = m.DBGridAsigDeProf;
    plat::Tabla &t = DataMod->TablaAsigProf;
    const int filas = t.RecordCount(), pools = NAsigProf;
    ClickFila(g, 0, Qt::ControlModifier);
    ClickFila(g, 1, Qt::ControlModifier);
    ASSERT_EQ(g->Seleccion().size(), 2u);
    Tecla(g, Qt::Key_C);
    Tecla(g, Qt::Key_V);
    Tecla(g, Qt::Key_V);
    EXPECT_EQ(t.RecordCount(), filas + 4);
    std::set<int> ids;
    for (std::uint32_t r : t.Filas()) {
        const int id = t.Valor(r, t.FieldByName("ID").Index()).toInt();
        EXPECT_TRUE(ids.insert(id).second) << "two rows name pool " << id;
        EXPECT_EQ(ListaAsigProf[id].ID, id);
    }
    EXPECT_EQ(int(ids.size()), filas + 4);
    EXPECT_GE(NAsigProf, pools);
    plat::Tabla deposito("Zelvar", "Deposito.dbf");
    deposito.Open();
    EXPECT_EQ(deposito.RecordCount(), 2) << "the depot still holds the copy";

    // Every row chosen and deleted: nothing is left to edit.
    for (int f = 0; f < g->Modelo()->rowCount(); ++f)
        g->Selecciona(t.Filas()[std::size_t(f)]);
    m.DBGridKeyUp(g);
    ASSERT_TRUE(Habilitada(m.MBorrar, w->MBorrar));
    DatosModificados = 0;
    Tecla(g, Qt::Key_Delete);
    EXPECT_TRUE(t.IsEmpty());
    for (QAction *a : {m.MCortar, m.MCopiar, m.MPegar, m.MBorrar, m.MInsertar, m.MSuprimirLinea, m.MBuscar})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(DatosModificados, 1);
}

TEST_F(EdicionDatos, AUsedSubjectNameIsSuppressedAnsweringEachWayAndDuplicatedWithoutLosingIt)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    RejillaDatos *g = m.DBGridNomAsg;
    plat::Tabla &t = DataMod->TablaNomAsg;
    // A name the entries use, made the current row.
    auto usos = [](int id) {
        int k = 0;
        for (int i = 0; i < NAsig; ++i)
            k += !EntradaLibre(ListaAsig[i]) && ListaAsig[i].IdNomAsg == id;
        return k;
    };
    auto situa = [&](int fila) {
        ClickFila(g, fila, {}, "ABREV");
        return t.FieldByName("ID").AsInteger();
    };
    int fila = 0, id = situa(0);
    while (usos(id) == 0)
        id = situa(++fila);
    const int filas = t.RecordCount(), usadas = usos(id);
    const QString abrev = t.FieldByName("ABREV").AsString();

    {
        InteraccionGuionada ui;
        ui.EsperaCaja("Hay asignaturas que usan este nombre", plat::RespNo);
        Tecla(g, Qt::Key_L);
    }
    EXPECT_EQ(t.RecordCount(), filas);
    EXPECT_EQ(ListaNomAsg[id].ID, id);
    EXPECT_EQ(usos(id), usadas);

    // Duplicated (the main window's item; the tab offers no duplicate of
    // its own): the name stays where it is, in use, and its copy comes
    // beside it in a slot of its own. No question is asked.
    {
        InteraccionGuionada ui;
        m.MDuplicarLineaClick();
    }
    EXPECT_EQ(t.RecordCount(), filas + 1);
    EXPECT_EQ(ListaNomAsg[id].ID, id);
    EXPECT_EQ(usos(id), usadas) << "the entries keep their name";
    const int copia = t.FieldByName("ID").AsInteger();
    EXPECT_NE(copia, id);
    EXPECT_EQ(ListaNomAsg[copia].ID, copia);
    EXPECT_EQ(Texto(ListaNomAsg[copia].ABREV), abrev);
    EXPECT_EQ(usos(copia), 0);

    // Suppressed with Yes: its entries lose it, and it cannot be brought back.
    situa(fila);
    ASSERT_EQ(t.FieldByName("ID").AsInteger(), id);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("Hay asignaturas que usan este nombre", plat::RespSi);
        Tecla(g, Qt::Key_L);
    }
    EXPECT_EQ(t.RecordCount(), filas);
    EXPECT_EQ(ListaNomAsg[id].ID, IdVacio);
    EXPECT_EQ(usos(id), 0);
    int sinNombre = 0;
    for (int i = 0; i < NAsig; ++i)
        sinNombre += !EntradaLibre(ListaAsig[i]) && Texto(ListaAsig[i].ASIG) == "-";
    EXPECT_EQ(sinNombre, usadas);
    EXPECT_FALSE(Habilitada(m.MRecuperarLinea, w->MRecuperarLinea));

    // The copy, which nothing uses, goes at once.
    const std::vector<std::uint32_t> orden = t.Filas();
    for (size_t f = 0; f < orden.size(); ++f)
        if (t.Valor(orden[f], t.FieldByName("ID").Index()).toInt() == copia) situa(int(f));
    ASSERT_EQ(t.FieldByName("ID").AsInteger(), copia);
    {
        InteraccionGuionada ui;
        m.MSuprimirLinea->trigger();
    }
    EXPECT_EQ(t.RecordCount(), filas - 1);
    EXPECT_EQ(ListaNomAsg[copia].ID, IdVacio);
}

// Whatever deletes a used subject name (Suprimir línea from the popup or
// the main window, Ctrl+Del, which the grid answers itself) asks first; No
// leaves it and its uses, Yes takes it from them. The name grid keeps no
// chosen rows, so Borrar and Cortar never reach a name. A name nothing uses
// asks nothing of the sort.
TEST_F(EdicionDatos, AUsedSubjectNameAsksWhicheverCommandDeletesIt)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    RejillaDatos *g = m.DBGridNomAsg;
    plat::Tabla &t = DataMod->TablaNomAsg;
    auto situa = [&](int fila) {
        ClickFila(g, fila, {}, "ABREV");
        return t.FieldByName("ID").AsInteger();
    };
    // The row of a name in use, and of one nothing uses.
    int usada = -1, libre = -1;
    for (int f = 0; f < t.RecordCount() && (usada < 0 || libre < 0); ++f)
        (NomAsgEnUso(situa(f)) ? usada : libre) = f;
    ASSERT_GE(usada, 0);
    ASSERT_GE(libre, 0);
    const int id = situa(usada), filas = t.RecordCount();
    auto usos = [](int id) {
        int k = 0;
        for (int i = 0; i < NAsig; ++i)
            k += !EntradaLibre(ListaAsig[i]) && ListaAsig[i].IdNomAsg == id;
        return k;
    };
    const int usadas = usos(id);
    ASSERT_GT(usadas, 0);
    ClickFila(g, usada, Qt::ControlModifier, "ABREV");
    EXPECT_TRUE(g->Seleccion().empty());
    EXPECT_FALSE(Habilitada(m.MBorrar, w->MBorrar));
    EXPECT_FALSE(Habilitada(m.MCortar, w->MCortar));

    struct Camino
    {
        const char *nombre;
        bool rejilla; // the grid's own delete, which asks first
        std::function<void()> borra;
    } caminos[] = {
        {"popup Suprimir línea", false, [&] { m.MSuprimirLinea->trigger(); }},
        {"main menu Suprimir línea", false, [&] { w->MSuprimirLinea->trigger(); }},
        {"Ctrl+Del", true, [&] { Tecla(g, Qt::Key_Delete); }},
    };
    for (const Camino &c : caminos)
        for (int respuesta : {plat::RespNo, plat::RespSi}) {
            // Yes on the grid's own delete only: the name is gone after it.
            if (respuesta == plat::RespSi && !c.rejilla) continue;
            SCOPED_TRACE(std::string(c.nombre) + (respuesta == plat::RespSi ? ", Yes" : ", No"));
            ASSERT_EQ(situa(usada), id);
            InteraccionGuionada ui;
            if (c.rejilla) ui.EsperaCaja("¿Borrar registro actual?", plat::RespOk);
            ui.EsperaCaja("Hay asignaturas que usan este nombre", respuesta);
            c.borra();
            ASSERT_EQ(ui.Vistas().size(), c.rejilla ? 2u : 1u);
            EXPECT_EQ(ui.Vistas().back().titulo, "Atención");
            EXPECT_EQ(ui.Vistas().back().botones, plat::Botones::SiNo);
            const bool borrada = respuesta == plat::RespSi;
            EXPECT_EQ(t.RecordCount(), borrada ? filas - 1 : filas);
            EXPECT_EQ(ListaNomAsg[id].ID, borrada ? IdVacio : id);
            EXPECT_EQ(usos(id), borrada ? 0 : usadas);
        }

    // A name nothing uses: the grid's own question alone.
    const int idLibre = situa(libre > usada ? libre - 1 : libre);
    ASSERT_FALSE(NomAsgEnUso(idLibre));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("¿Borrar registro actual?", plat::RespOk);
        Tecla(g, Qt::Key_Delete);
        EXPECT_EQ(ui.Vistas().size(), 1u);
    }
    EXPECT_EQ(t.RecordCount(), filas - 2);
    EXPECT_EQ(ListaNomAsg[idLibre].ID, IdVacio);
}

TEST_F(EdicionDatos, ReplicatedInEveryTeacherAndRefusedWhenNoSlotIsFree)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    plat::Tabla &t = DataMod->TablaAsig;
    // An entry with a teacher of its own.
    int fila = 0;
    ClickFila(g, fila);
    while (t.FieldByName("PROF").AsString() == "*")
        ClickFila(g, ++fila);
    const Fila origen = FilaDe(t, t.GetBookmark().registro);
    int profesores = 0;
    for (int i = 0; i < NProf; ++i)
        profesores += ListaProf[i].ID < IdVarios;
    // The rows of the entry's subject and group, by teacher.
    auto porProfesor = [&] {
        std::map<QString, int> r;
        for (const Fila &f : Filas(t))
            if (f.asig == origen.asig && f.grup == origen.grup) ++r[f.prof];
        return r;
    };
    const std::map<QString, int> antes0 = porProfesor();
    const int filas = t.RecordCount();
    m.MReplicarLineaProfes->trigger();
    EXPECT_EQ(t.RecordCount(), filas + profesores - 1);
    EXPECT_EQ(FilaDe(t, t.GetBookmark().registro), origen) << "the current row stays";
    std::map<QString, int> despues = porProfesor();
    for (int i = 0; i < NProf; ++i) {
        if (ListaProf[i].ID >= IdVarios) continue;
        const QString p = Texto(ListaProf[i].ABREV);
        const auto a = antes0.find(p);
        EXPECT_EQ(despues[p] - (a == antes0.end() ? 0 : a->second), p == origen.prof ? 0 : 1)
            << p.toStdString();
    }
    CadaFilaEnSuSlot(t);

    // With every slot taken, a paste says so and leaves the table as it was.
    ClickFila(g, 2);
    ClickFila(g, 3, Qt::ControlModifier);
    Tecla(g, Qt::Key_C);
    std::vector<int> ocupados;
    for (int i = 0; i < MaxAsig; ++i)
        if (EntradaLibre(ListaAsig[i])) {
            ListaAsig[i].ID = i;
            ocupados.push_back(i);
        }
    const int antes = t.RecordCount();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("No caben más filas", plat::RespOk);
        Tecla(g, Qt::Key_V);
    }
    EXPECT_EQ(t.RecordCount(), antes);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("No caben más filas", plat::RespOk);
        m.MReplicarLineaGrupos->trigger();
    }
    EXPECT_EQ(t.RecordCount(), antes);
    for (int i : ocupados)
        ListaAsig[i].ID = IdVacio;
    CadaFilaEnSuSlot(t);
}

TEST_F(EdicionDatos, TheEntriesAreFilteredFromTheCombosAndFromTheDialog)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    plat::Tabla &t = DataMod->TablaAsig;
    const int todas = t.RecordCount();
    const QString asig = Texto(ListaAsig[0].ASIG), prof = Texto(ListaAsig[0].PROF);
    auto cuenta = [](const std::function<bool(const AsigRec &)> &f) {
        int n = 0;
        for (int i = 0; i < NAsig; ++i)
            n += !EntradaLibre(ListaAsig[i]) && f(ListaAsig[i]);
        return n;
    };

    // A subject and a blank teacher: the subject alone.
    m.CBAsigFiltro->setEditText(asig);
    m.CBProfFiltro->setEditText(" ");
    m.ExpresionFiltroAsig();
    EXPECT_EQ(t.RecordCount(), cuenta([&](const AsigRec &a) { return Texto(a.ASIG) == asig; }));
    EXPECT_FALSE(Habilitada(m.MFiltro, w->MFiltro)) << "the dialog stands aside";
    m.CBProfFiltro->setEditText(prof);
    m.ExpresionFiltroAsig();
    EXPECT_EQ(t.RecordCount(),
              cuenta([&](const AsigRec &a) { return Texto(a.ASIG) == asig && Texto(a.PROF) == prof; }));
    // A quote in a value selects what it says, nothing more.
    m.CBAsigFiltro->setEditText("X' OR ASIG<>'");
    m.ExpresionFiltroAsig();
    EXPECT_EQ(t.RecordCount(), 0);
    m.CBAsigFiltro->setEditText("");
    m.CBProfFiltro->setEditText("");

    // A connection, typed either way; out of range, nothing.
    int k = 0;
    for (int i = 0; i < NAsig && !k; ++i)
        if (ListaAsig[i].NCON > 0 && ListaAsig[i].NCON < 1000) k = ListaAsig[i].NCON;
    ASSERT_GT(k, 0);
    const int deConexion = cuenta([k](const AsigRec &a) { return a.NCON == k; });
    for (const QString &texto : {QString::asprintf("%03d", k), QString::number(k)}) {
        m.CBConexFiltro->setEditText(texto);
        m.ExpresionFiltroAsig();
        EXPECT_EQ(t.RecordCount(), deConexion) << texto.toStdString();
    }
    m.CBConexFiltro->setEditText("1000");
    m.ExpresionFiltroAsig();
    EXPECT_EQ(t.RecordCount(), todas);
    m.CBConexFiltro->setEditText("");

    // The room filter looks at the first room only.
    const QString aula = Texto(ListaAsig[0].AULA[0]);
    m.CBAulaFiltro->setEditText(aula);
    m.ExpresionFiltroAsig();
    EXPECT_EQ(t.RecordCount(), cuenta([&](const AsigRec &a) { return Texto(a.AULA[0]) == aula; }));
    m.CBAulaFiltro->setEditText("");
    m.ExpresionFiltroAsig();
    EXPECT_EQ(t.RecordCount(), todas);
    m.HabilitaOrden(TMarcoDatos::Orden::Filtro, true);

    // The dialog: one criterion on the group, from the tool button.
    const QString grupo = Texto(ListaAsig[0].GRUP);
    const int delGrupo = cuenta([&](const AsigRec &a) { return Texto(a.GRUP) == grupo; });
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("Filtro activado", plat::RespOk);
        RespuestaModal r([&](QWidget *d) {
            EXPECT_EQ(d->windowTitle(), "Filtrar asignaturas");
            auto *campos = d->findChild<QListWidget *>("Campos");
            campos->setCurrentItem(campos->findItems(Mensaje(txt::Otros::SGrupo), Qt::MatchExactly).value(0));
            d->findChild<QRadioButton *>("Exacta")->setChecked(true);
            d->findChild<QLineEdit *>("Valor")->setText(grupo);
            GuardaCaptura(d, "Datos_FiltroAsignaturas");
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        w->SpeedButtonFiltro->click();
    }
    EXPECT_EQ(t.RecordCount(), delGrupo);
    EXPECT_TRUE(m.Draw3D8->isHidden()) << "the combos give way to the dialog";
    EXPECT_TRUE(m.DBGridAsigIButton->isEnabled());
    EXPECT_EQ(m.DBGridAsigIButton->toolTip(), "Filtro activado");
    const QStringList n = Columna(m.DBGridAsig, "N");
    for (int i = 0; i < n.size(); ++i)
        EXPECT_EQ(n[i].toInt(), i + 1) << "renumbered in the order shown";

    // Again from the grid's indicator, every criterion taken away.
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("Filtro desactivado", plat::RespOk);
        RespuestaModal r([](QWidget *d) {
            d->findChild<QPushButton *>("OtraBusqueda")->click();
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        m.DBGridAsigIButton->click();
    }
    EXPECT_EQ(t.RecordCount(), todas);
    EXPECT_FALSE(m.Draw3D8->isHidden());
    EXPECT_FALSE(m.DBGridAsigIButton->isEnabled());
}

TEST_F(EdicionDatos, FindAndReplaceOverAColumn)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    RejillaDatos *g = m.DBGridNomAsg;
    plat::Tabla &t = DataMod->TablaNomAsg;
    ClickFila(g, 0, {}, "NOMBRE");
    w->MBuscar->trigger();
    ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
    EXPECT_EQ(FormBuscar->windowTitle(), "Buscar Nombre");
    ClickFila(g, 0, {}, "ABREV");
    EXPECT_EQ(FormBuscar->windowTitle(), "Buscar Abrev") << "the caption follows the column";
    ClickFila(g, 0, {}, "NOMBRE");

    // The names holding a text, in the grid's order, whatever its case.
    const QStringList nombres = Columna(g, "NOMBRE");
    QString texto;
    for (int i = 1; i < nombres.size() && texto.isEmpty(); ++i)
        if (nombres[i].size() > 4) texto = nombres[i].mid(1, 3).toLower();
    ASSERT_FALSE(texto.isEmpty());
    std::vector<int> con;
    for (int i = 1; i < nombres.size(); ++i)
        if (nombres[i].contains(texto, Qt::CaseInsensitive)) con.push_back(i);
    ASSERT_FALSE(con.empty());
    FormBuscar->TextoBuscar->setText(texto);
    GuardaCaptura(FormBuscar, "Datos_Buscar");
    QTest::mouseClick(FormBuscar->BBusca, Qt::LeftButton);
    EXPECT_EQ(t.FilaActual(), con[0]);
    EXPECT_EQ(g->currentIndex().row(), con[0]);
    EXPECT_EQ(g->CampoActual(), "NOMBRE");
    // Letter case counts: the lower-case text finds nothing in capitals.
    FormBuscar->CBMayoMin->setChecked(false);
    EXPECT_EQ(FormBuscar->CoincideTexto("MATEMATICAS", "mat"), 0);
    FormBuscar->CBMayoMin->setChecked(true);
    EXPECT_EQ(FormBuscar->CoincideTexto("Matematicas", "mat"), 1);
    FormBuscar->CBPalabraCompleta->setChecked(true);
    EXPECT_EQ(FormBuscar->CoincideTexto("Matematicas", "mat"), 0);
    EXPECT_EQ(FormBuscar->CoincideTexto("Matematicas", "MATEMATICAS"), 1);
    FormBuscar->CBPalabraCompleta->setChecked(false);
    EXPECT_EQ(FormBuscar->CoincideTexto("Matematicas", ""), 0);

    // Backwards from the last row.
    ClickFila(g, int(nombres.size()) - 1, {}, "NOMBRE");
    FormBuscar->RBAtras->setChecked(true);
    QTest::mouseClick(FormBuscar->BBusca, Qt::LeftButton);
    int ultima = -1;
    for (int i = 0; i < int(nombres.size()) - 1; ++i)
        if (nombres[i].contains(texto, Qt::CaseInsensitive)) ultima = i;
    EXPECT_EQ(t.FilaActual(), ultima);
    FormBuscar->RBAdelante->setChecked(true);

    // Replace all from the first row: that row is not looked at; every
    // further match takes the whole new value, in the grid and in memory.
    ClickFila(g, 0, {}, "NOMBRE");
    const QString primero = t.FieldByName("NOMBRE").AsString();
    FormBuscar->TextoReemplazar->setText("Cambiado");
    QTest::mouseClick(FormBuscar->BReemplazaTodo, Qt::LeftButton);
    t.Post();
    const QStringList despues = Columna(g, "NOMBRE");
    for (int i : con)
        EXPECT_EQ(despues[i], "Cambiado") << i;
    EXPECT_EQ(despues[0], primero);
    int cambiados = 0;
    for (int i = 0; i < NNomAsg; ++i)
        cambiados += ListaNomAsg[i].ID != IdVacio && Texto(ListaNomAsg[i].NOMBRE, 81) == "Cambiado";
    EXPECT_EQ(cambiados, int(con.size()));

    // At the end: the message, and the cursor stays at the end.
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("Se ha llegado al final de la lista", plat::RespOk);
        QTest::mouseClick(FormBuscar->BBusca, Qt::LeftButton);
    }
    EXPECT_TRUE(t.Eof());

    // Closing only hides it; the next find shows the same dialog.
    TFormBuscar *antes = FormBuscar;
    FormBuscar->close();
    EXPECT_FALSE(FormBuscar->isVisible());
    m.MBuscar->trigger();
    EXPECT_EQ(FormBuscar, antes);
    EXPECT_TRUE(FormBuscar->isVisible());
    EXPECT_EQ(FormBuscar->TextoReemplazar->text(), "Cambiado");
}

TEST_F(EdicionDatos, ATeacherAndARoomRenamedAndEveryNameOfThemFollows)
{
    std::string aulaVieja;
    int entradaAula = -1;
    AbreEscuela(escuela::Perfil::Escuela, [&] {
        // A room named second by an entry whose first room is another.
        AulaIndet = 1;
        for (int i = 0; i < NAsig && entradaAula < 0; ++i)
            if (ListaAsig[i].IdAula < IdVarios && ListaAsig[i].IdAula != 0) entradaAula = i;
        aulaVieja = ListaAula[0].ABREV;
        AsigRec &e = ListaAsig[entradaAula];
        std::strncpy(e.AULA[1], aulaVieja.c_str(), 10);
        e.IdAula = IdVarios;
    });
    ASSERT_TRUE(ProfIndet);
    TMarcoDatos &m = *MarcoDatos;

    // A teacher of a pool, renamed in its box.
    Pulsa(m.TabProfes);
    int prof = -1;
    for (int i = 0; i < NAsigProf && prof < 0; ++i)
        if (ListaAsigProf[i].ID != IdVacio && ListaAsigProf[i].IdPR[0] < IdVarios)
            prof = ListaAsigProf[i].IdPR[0];
    ASSERT_GE(prof, 0);
    m.wwDBNavigator1->Pulsa(kNavPrimero);
    for (int i = 0; i < 1000 && DataMod->TablaProf.FieldByName("ID").AsInteger() != prof; ++i)
        m.wwDBNavigator1->Pulsa(kNavSiguiente);
    ASSERT_EQ(DataMod->TablaProf.FieldByName("ID").AsInteger(), prof);
    m.wwDBEditAbrevProf->setFocus();
    m.wwDBEditAbrevProf->selectAll();
    QTest::keyClicks(m.wwDBEditAbrevProf, "NUEVO");
    QTest::keyClick(m.wwDBEditAbrevProf, Qt::Key_Return);
    int enPools = 0;
    for (int i = 0; i < NAsigProf; ++i)
        for (int k = 0; k < 10; ++k)
            if (ListaAsigProf[i].IdPR[k] == prof) {
                EXPECT_EQ(Texto(ListaAsigProf[i].PR[k]), "NUEVO");
                ++enPools;
            }
    EXPECT_GT(enPools, 0);
    for (int i = 0; i < NAsig; ++i)
        if (ListaAsig[i].IdProf == prof) {
            EXPECT_EQ(Texto(ListaAsig[i].PROF), "NUEVO");
        }
    for (const QString &p : Columna(m.DBGridAsigProf, "PROF"))
        EXPECT_EQ(p, "NUEVO");
    plat::Tabla pools("Zelvar", "AsigProf.DBF");
    pools.Open();
    int filasConNuevo = 0;
    for (std::uint32_t r : pools.Filas())
        for (int k = 1; k <= 10; ++k)
            filasConNuevo +=
                pools.Valor(r, pools.FieldByName(QStringLiteral("PR%1").arg(k)).Index()) == "NUEVO";
    EXPECT_EQ(filasConNuevo, enPools) << "the pools' table rewritten";

    // The room, renamed: every room column that named it follows.
    Pulsa(m.TabAulas);
    m.wwDBNavigator3->Pulsa(kNavPrimero);
    for (int i = 0; i < 1000 && DataMod->TablaAula.FieldByName("ID").AsInteger() != 0; ++i)
        m.wwDBNavigator3->Pulsa(kNavSiguiente);
    ASSERT_EQ(DataMod->TablaAula.FieldByName("ID").AsInteger(), 0);
    m.wwDBEditAbrevAula->setFocus();
    m.wwDBEditAbrevAula->selectAll();
    QTest::keyClicks(m.wwDBEditAbrevAula, "AULA9");
    QTest::keyClick(m.wwDBEditAbrevAula, Qt::Key_Return);
    int conNueva = 0;
    for (int i = 0; i < NAsig; ++i)
        for (const auto &a : ListaAsig[i].AULA) {
            EXPECT_NE(Texto(a).toStdString(), aulaVieja) << "entry " << i;
            conNueva += Texto(a) == "AULA9";
        }
    EXPECT_EQ(Texto(ListaAsig[entradaAula].AULA[1]), "AULA9");
    EXPECT_GT(conNueva, 1);
}

TEST_F(EdicionDatos, TheSubjectLookupsOfferTheCatalogueOfTheLinesLevelAndAUsedActivityKeepsItsMark)
{
    // The catalogue of the interchange, in the program folder's ZTEMP.
    int activa = -1;
    AbreEscuela(escuela::Perfil::Pequeno, [&] {
        ListaAsig[0].IdActiv = ListaAsig[1].IdNomAsg;
        std::memcpy(ListaAsig[0].ACTIV, ListaAsig[1].ASIG, sizeof ListaAsig[0].ACTIV);
        activa = ListaAsig[1].IdNomAsg;
        const QString ztemp = prog.Ruta("ZTEMP");
        QDir().mkpath(ztemp);
        plat::CreaTabla(ztemp, "MATIB.DBF",
                        {plat::CampoTexto("ABREV", 10), plat::CampoTexto("NOMBRE", 40),
                         plat::CampoTexto("NIVEL", 5), plat::CampoTexto("CURSO", 3)},
                        {plat::Indice("ABREV")});
        plat::Tabla c(ztemp, "MATIB.DBF");
        c.Open();
        const GrupRec &g = ListaGrup[ListaAsig[2].IdGrup];
        const struct
        {
            const char *abrev;
            QString nivel, curso;
        } filas[] = {{"C1", Texto(g.NIVEL, 6), Texto(g.CURSO, 4)},
                     {"C2", Texto(g.NIVEL, 6), Texto(g.CURSO, 4)},
                     {"C3", "OTRO", "9"}};
        for (const auto &f : filas) {
            c.Append();
            c.FieldByName("ABREV").SetAsString(f.abrev);
            c.FieldByName("NIVEL").SetAsString(f.nivel);
            c.FieldByName("CURSO").SetAsString(f.curso);
            c.Post();
        }
    });
    TMarcoDatos &m = *MarcoDatos;
    ASSERT_TRUE(TablaMatIB);
    Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    plat::Tabla &t = DataMod->TablaAsig;
    ClickFila(g, 0);
    for (int f = 1; f < t.RecordCount() && t.FieldByName("ID").AsInteger() != 2; ++f)
        ClickFila(g, f);
    ASSERT_EQ(t.FieldByName("ID").AsInteger(), 2);
    // The subject cell edited in place: its lookup takes the focus and
    // offers the catalogue.
    g->setFocus();
    g->setCurrentIndex(g->Modelo()->index(t.FilaActual(), g->ColumnaDeCampo("ASIG")));
    QTest::keyClick(g, Qt::Key_F2);
    QApplication::processEvents();
    QWidget *foco = Foco(g);
    ASSERT_TRUE(foco &&
                (foco == m.wwDBLookupComboDlgNomAsg || m.wwDBLookupComboDlgNomAsg->isAncestorOf(foco)));
    EXPECT_EQ(m.wwDBLookupComboDlgNomAsg->TablaLista(), TablaMatIB);
    QTest::keyClick(foco, Qt::Key_Escape);
    if (t.State() != plat::EstadoTabla::Consulta) t.Cancel();
    EXPECT_EQ(TablaMatIB->RecordCount(), 2) << "the level and course of the entry's group";

    // A line whose group is unknown: the activities.
    t.Edit();
    t.FieldByName("GRUP").SetAsString("NOHAY");
    m.wwDBLookupComboDlgNomAsgEnter();
    t.Cancel();
    EXPECT_EQ(m.wwDBLookupComboDlgNomAsg->TablaLista(), &DataMod->TablaNomAsgList);
    EXPECT_TRUE(DataMod->TablaNomAsgList.Filtered());
    m.wwDBLookupComboDlgNomActivEnter();
    for (std::uint32_t r : DataMod->TablaNomAsgList.Filas())
        EXPECT_EQ(
            DataMod->TablaNomAsgList.Valor(r, DataMod->TablaNomAsgList.FieldByName("ACTIV").Index()).toInt(),
            1);

    // The activity's mark comes back while an entry uses it.
    Pulsa(m.TabNomAsg);
    plat::Tabla &n = DataMod->TablaNomAsg;
    for (n.First(); n.FieldByName("ID").AsInteger() != activa; n.Next()) {
    }
    n.Edit();
    n.FieldByName("ACTIV").SetAsInteger(0);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("Actividad usada, no se puede desactivar", plat::RespOk);
        m.DBGridNomAsgFieldChanged(n.FieldByName("ACTIV"));
    }
    EXPECT_EQ(n.FieldByName("ACTIV").AsInteger(), 1);
    n.Post();
}

} // namespace
