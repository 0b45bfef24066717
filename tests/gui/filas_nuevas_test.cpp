// New lines in the grids of the data-entry window: Insert (the key, the
// grid's menu, the Edit menu) starts a line at the first column the user
// types into; a line nothing was typed into is no line, whichever way it is
// left, and one typed and taken back with Escape leaves nothing behind. The
// structure grids open with their first columns in sight; the teacher's,
// group's and room's forms are walked by Tab as they read; a subject name
// without abbreviation is reported. The saved file is read back by the
// program's reader. Pictures in build/screenshots (filas_nuevas_*.png).

#include "core/error.h"
#include "core/modelo.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/navegador.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <vector>

namespace {

template <std::size_t N> QString Texto(const char (&campo)[N])
{
    return plat::DesdeAnsiCampo(campo, N).trimmed();
}

// The records of a kind in memory, by slot, each as the texts that tell it.
using Registros = std::map<int, QString>;

Registros Entradas()
{
    Registros r;
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &a = ListaAsig[i];
        if (a.ID != i) continue;
        r[i] = QStringList({Texto(a.ASIG), Texto(a.GRUP), Texto(a.PROF), Texto(a.AULA[0]),
                            a.EDIFICIO ? QString(QChar::fromLatin1(a.EDIFICIO)) : QString(),
                            QString::number(a.NALUM)})
                   .join('|');
    }
    return r;
}

Registros Nombres()
{
    Registros r;
    for (int i = 0; i < NNomAsg; ++i)
        if (ListaNomAsg[i].ID == i)
            r[i] = Texto(ListaNomAsg[i].ABREV) + '|' + Texto(ListaNomAsg[i].ABREV8) + '|' +
                   Texto(ListaNomAsg[i].NOMBRE);
    return r;
}

Registros Pools()
{
    Registros r;
    for (int i = 0; i < NAsigProf; ++i)
        if (ListaAsigProf[i].ID == i)
            r[i] = Texto(ListaAsigProf[i].ASIG) + '|' + Texto(ListaAsigProf[i].NIVEL);
    return r;
}

Registros LineasDepart()
{
    Registros r;
    for (int i = 0; i < NAsigDepart; ++i)
        if (ListaAsigDepart[i].ID == i)
            r[i] = Texto(ListaAsigDepart[i].ASIG) + '|' + Texto(ListaAsigDepart[i].NHORAS);
    return r;
}

// What `despues` holds that `antes` did not, sorted.
QStringList Nuevos(const Registros &antes, const Registros &despues)
{
    QStringList r;
    for (const auto &[id, texto] : despues)
        if (!antes.count(id) || antes.at(id) != texto) r << texto;
    r.sort();
    return r;
}

// A grid of the window, the column a new line starts at and the records it
// writes.
struct Rejilla
{
    const char *pagina, *rejilla, *primero;
    Registros (*registros)();
};

void PrintTo(const Rejilla &r, std::ostream *os)
{
    *os << r.rejilla;
}

const Rejilla kRejillas[] = {
    {"TabAsig", "DBGridAsig", "ASIG", Entradas},
    {"TabNomAsg", "DBGridNomAsg", "ABREV", Nombres},
    {"TabProfes", "DBGridAsigProf", "ASIG", Entradas},
    {"TabGrupos", "DBGridAsigGrup", "ASIG", Entradas},
    {"TabAulas", "DBGridAsigAula", "ASIG", Entradas},
    {"TabConex", "DBGridConex", "ASIG", Entradas},
    {"TabAsigProf", "DBGridAsigDeProf", "ASIG", Pools},
    {"TabDepart", "DBGridAsigDepart", "ASIG", LineasDepart},
};

class FilasNuevas : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        AbreEscuela(escuela::Perfil::Pequeno);
        w->activateWindow();
    }

    // Keys go where the window's focus is: a grid, the editor it opened, a box.
    QWidget *Foco() const { return w->focusWidget(); }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = {}) { TeclaEnFoco(w.get(), k, m); }
    void Teclea(const QString &texto) { EscribeEnFoco(w.get(), texto); }
    void CtrlS()
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        Tecla(Qt::Key_S, Qt::ControlModifier);
    }
    // Salir, its question (when the data changed) answered Yes, and the
    // saved file read back.
    void SalirYReleer()
    {
        const QString archivo = ArchivoDatos;
        {
            InteraccionGuionada ui;
            if (DatosModificados) ui.EsperaCaja("ha sido modificado", plat::RespSi);
            ui.PermiteOtras(true);
            EXPECT_TRUE(w->close());
        }
        CompruebaSesionesGuardadas(archivo);
        BorraDatos();
        ASSERT_TRUE(LeeDatos(archivo));
    }
    static void ClicCelda(RejillaDatos *g, int fila, const QString &campo)
    {
        const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        QApplication::processEvents();
    }
    // The grid's tab in front (department lines rebuilt from the entries first).
    static RejillaDatos *Abre(const Rejilla &r)
    {
        TMarcoDatos &m = *MarcoDatos;
        auto *tab = m.findChild<Pagina *>(QLatin1String(r.pagina));
        auto *g = m.findChild<RejillaDatos *>(QLatin1String(r.rejilla));
        if (!tab || !g) return nullptr;
        Pulsa(tab);
        if (tab == m.TabDepart) {
            QTest::mouseClick(static_cast<QWidget *>(m.BReconstruirDepart), Qt::LeftButton);
            QApplication::processEvents();
        }
        return g;
    }
    static int UltimaColumna(RejillaDatos *g)
    {
        for (int c = g->Modelo()->columnCount() - 1; c >= 0; --c)
            if (!g->isColumnHidden(c)) return c;
        return -1;
    }
    // The grid shows its first columns, the current one among them.
    static void DesdeLaIzquierda(RejillaDatos *g, const char *campo)
    {
        EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(g->CampoActual(), QLatin1String(campo));
        const QRect celda = g->visualRect(g->Modelo()->index(std::max(0, g->currentIndex().row()),
                                                             g->ColumnaDeCampo(QLatin1String(campo))));
        EXPECT_TRUE(g->viewport()->rect().contains(celda)) << "the whole cell in sight";
    }
};

// ---------------------------------------------------------------- Insert

enum class Insercion { Tecla, MenuRejilla, MenuEditar };
struct ModoInsercion
{
    const char *nombre;
    Insercion como;
};

class InsertaEn : public FilasNuevas, public ::testing::WithParamInterface<ModoInsercion>
{
protected:
    // A new line asked for on row `fila` of the grid, as the case says.
    void Inserta(RejillaDatos *g, int fila, const QString &campo)
    {
        TMarcoDatos &m = *MarcoDatos;
        ClicCelda(g, fila, campo);
        switch (GetParam().como) {
        case Insercion::Tecla:
            Tecla(Qt::Key_Insert);
            break;
        case Insercion::MenuRejilla:
            ClicDerecho(g->viewport(), g->visualRect(g->currentIndex()).center());
            EligeDelMenu(m.PopupMenu1, m.MInsertar);
            break;
        case Insercion::MenuEditar:
            ASSERT_TRUE(w->MInsertar->isEnabled());
            w->MInsertar->trigger();
            QApplication::processEvents();
            break;
        }
    }
};

// A new line asked for on a row far to the right starts at its first
// column; what is typed along it with Tab goes into the columns the help
// names, and reaches the file so: an entry, a subject name, an entry of a
// group's grid.
TEST_P(InsertaEn, ANewLineStartsAtItsFirstColumnAndWhatIsTypedLandsInItsColumns)
{
    const int k = static_cast<int>(GetParam().como);
    RejillaDatos *g = Abre(kRejillas[0]);
    ASSERT_TRUE(g);
    const Registros entradas = Entradas(), nombres = Nombres();
    QStringList entradasNuevas;

    const int filas = g->Modelo()->rowCount();
    Inserta(g, 2, QStringLiteral("NHORAS"));
    ASSERT_EQ(g->Modelo()->rowCount(), filas + 1);
    DesdeLaIzquierda(g, "ASIG");
    const QString asig = Texto(ListaNomAsg[1 + k].ABREV), grup = Texto(ListaGrup[2 + k].ABREV),
                  prof = Texto(ListaProf[3 + k].ABREV), aula = Texto(ListaAula[1 + k].ABREV);
    for (const QString &t : {asig, grup, prof, aula}) {
        Teclea(t);
        Tecla(Qt::Key_Tab);
    }
    GuardaCaptura(w.get(), QStringLiteral("filas_nuevas_01_entrada_") + QLatin1String(GetParam().nombre));
    entradasNuevas << QStringList({asig, grup, prof, aula, QString(), "0"}).join('|');

    // A subject name, along its row.
    g = Abre(kRejillas[1]);
    ASSERT_TRUE(g);
    Inserta(g, 1, QStringLiteral("NOMBRE"));
    EXPECT_EQ(g->CampoActual(), "ABREV");
    const QString abrev = QStringLiteral("ZQ%1").arg(k);
    for (const QString &t : {abrev, QStringLiteral("Zq"), QStringLiteral("Zeta")}) {
        Teclea(t);
        Tecla(Qt::Key_Tab);
    }

    // An entry of a group: its group is the row's default.
    g = Abre(kRejillas[3]);
    ASSERT_TRUE(g);
    const QString grupo = DataMod->TablaGrup.FieldByName("ABREV").AsString();
    ASSERT_GT(g->Modelo()->rowCount(), 1);
    Inserta(g, 1, QStringLiteral("NALUM"));
    DesdeLaIzquierda(g, "ASIG");
    const QString otra = Texto(ListaNomAsg[4 + k].ABREV);
    Teclea(otra);
    Tecla(Qt::Key_Tab);
    entradasNuevas << QStringList({otra, grupo, QString(), QString(), QString(), "0"}).join('|');
    EXPECT_FALSE(ErrorPane(QStringLiteral("no es válido"))) << "no text in a column not its own";

    SalirYReleer();
    entradasNuevas.sort();
    EXPECT_EQ(Nuevos(entradas, Entradas()).join(' ').toStdString(), entradasNuevas.join(' ').toStdString());
    EXPECT_EQ(Nuevos(nombres, Nombres()).join(' ').toStdString(), (abrev + "|Zq|Zeta").toStdString());
}

INSTANTIATE_TEST_SUITE_P(Modos, InsertaEn,
                         ::testing::Values(ModoInsercion{"tecla", Insercion::Tecla},
                                           ModoInsercion{"menu_rejilla", Insercion::MenuRejilla},
                                           ModoInsercion{"menu_editar", Insercion::MenuEditar}),
                         [](const ::testing::TestParamInfo<ModoInsercion> &i) {
                             return std::string(i.param.nombre);
                         });

// ---------------------------------------------------------------- lines never typed into

// The ways the user leaves a new line.
enum class Salida {
    Escape,
    EditorYEscape,
    Arriba,
    Clic,
    Pestana,
    CtrlS,
    Titulo,
    OtraInsercion,
    TabTrasLaUltima,
    TecleadoYEscape,
    TabDesdeLaUltimaFila,
};
struct Camino
{
    const char *nombre;
    Salida salida;
};
const Camino kCaminos[] = {
    {"Escape, twice", Salida::Escape},
    {"F2, then Escape twice", Salida::EditorYEscape},
    {"Up", Salida::Arriba},
    {"a click on another row", Salida::Clic},
    {"another tab and back", Salida::Pestana},
    {"Ctrl+S, then Escape", Salida::CtrlS},
    {"a click on a column's title", Salida::Titulo},
    {"Insert again, then Escape", Salida::OtraInsercion},
    {"Tab past its last cell, Ctrl+S, then a click", Salida::TabTrasLaUltima},
    {"typed into, Tab, then Escape", Salida::TecleadoYEscape},
    {"Tab past the last cell of the last row, then a click", Salida::TabDesdeLaUltimaFila},
};

class LineaSinTeclear : public FilasNuevas, public ::testing::WithParamInterface<Rejilla>
{
};

// Each grid, a new line left each way: no line stays in the grid, none
// reaches memory or the file, the data set is not marked changed, and Salir
// with a new line in front asks nothing and saves none.
TEST_P(LineaSinTeclear, IsNoLineWhicheverWayItIsLeft)
{
    const Rejilla &r = GetParam();
    TMarcoDatos &m = *MarcoDatos;
    RejillaDatos *g = Abre(r);
    ASSERT_TRUE(g);
    Pagina *tab = m.PageControl->PaginaActiva();
    CtrlS();
    ASSERT_FALSE(DatosModificados);
    const Registros antes = r.registros();
    const QString primero = QLatin1String(r.primero);
    const int filas = g->Modelo()->rowCount();
    ASSERT_GE(filas, 3);

    for (const Camino &c : kCaminos) {
        SCOPED_TRACE(c.nombre);
        // A department line is posted as each of its cells is left (the
        // department's hours are counted): what was written stays.
        if (c.salida == Salida::TecleadoYEscape && r.registros == LineasDepart) continue;
        if (m.PageControl->PaginaActiva() != tab) Pulsa(tab);
        if (c.salida == Salida::TabDesdeLaUltimaFila) {
            ClicCelda(g, filas - 1, g->CampoDeColumna(UltimaColumna(g)));
            Tecla(Qt::Key_Tab);
        } else {
            ClicCelda(g, 1, primero);
            Tecla(Qt::Key_Insert);
        }
        ASSERT_EQ(g->Modelo()->rowCount(), filas + 1);
        EXPECT_EQ(g->CampoActual(), primero);
        const int nueva = g->currentIndex().row();
        switch (c.salida) {
        case Salida::Escape:
            Tecla(Qt::Key_Escape);
            EXPECT_EQ(g->Modelo()->rowCount(), filas) << "one Escape takes it back";
            Tecla(Qt::Key_Escape);
            break;
        case Salida::EditorYEscape:
            Tecla(Qt::Key_F2);
            Tecla(Qt::Key_Escape);
            Tecla(Qt::Key_Escape);
            break;
        case Salida::Arriba:
            Tecla(Qt::Key_Up);
            break;
        case Salida::Clic:
        case Salida::TabDesdeLaUltimaFila:
            ClicCelda(g, nueva == 0 ? 2 : 0, primero);
            break;
        case Salida::Pestana:
            Pulsa(m.TabComent);
            Pulsa(tab);
            break;
        case Salida::CtrlS:
            // Saved, the line stays in front, unwritten, for the user to
            // type into or leave.
            CtrlS();
            EXPECT_EQ(Nuevos(antes, r.registros()).join(' ').toStdString(), "");
            if (g->Modelo()->rowCount() > filas) Tecla(Qt::Key_Escape);
            break;
        case Salida::Titulo:
            ClicTitulo(g, primero);
            break;
        case Salida::OtraInsercion:
            Tecla(Qt::Key_Insert);
            EXPECT_EQ(g->Modelo()->rowCount(), filas + 1) << "the first one went";
            Tecla(Qt::Key_Escape);
            break;
        case Salida::TabTrasLaUltima:
            g->setCurrentIndex(g->Modelo()->index(nueva, UltimaColumna(g)));
            Tecla(Qt::Key_Tab);
            EXPECT_LE(g->Modelo()->rowCount(), filas + 1) << "no line after it";
            CtrlS();
            EXPECT_EQ(Nuevos(antes, r.registros()).join(' ').toStdString(), "");
            ClicCelda(g, 0, primero);
            break;
        case Salida::TecleadoYEscape:
            Teclea(QStringLiteral("ZZ"));
            Tecla(Qt::Key_Tab);
            Tecla(Qt::Key_Escape);
            if (g->Editando()) Tecla(Qt::Key_Escape);
            break;
        }
        EXPECT_EQ(g->Modelo()->rowCount(), filas) << "the new line went";
        EXPECT_EQ(Nuevos(antes, r.registros()).join(' ').toStdString(), "") << "nothing new in memory";
        EXPECT_FALSE(DatosModificados) << "nothing changed";
    }
    if (m.PageControl->PaginaActiva() != tab) Pulsa(tab);
    ClicCelda(g, 1, primero);
    Tecla(Qt::Key_Insert);
    GuardaCaptura(w.get(), QStringLiteral("filas_nuevas_02_sin_teclear_") + QLatin1String(r.rejilla));
    // Salir asks nothing: the line in front is no change.
    const QString archivo = ArchivoDatos;
    {
        InteraccionGuionada ui;
        EXPECT_TRUE(w->close());
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(archivo));
    const Registros despues = r.registros();
    EXPECT_EQ(Nuevos(antes, despues).join(' ').toStdString(), "") << "no record of a new line";
    EXPECT_EQ(despues.size(), antes.size());
}

INSTANTIATE_TEST_SUITE_P(Rejillas, LineaSinTeclear, ::testing::ValuesIn(kRejillas),
                         [](const ::testing::TestParamInfo<Rejilla> &i) {
                             return std::string(i.param.rejilla);
                         });

// ---------------------------------------------------------------- the structure grids

// Each structure grid, and the entries', opens on its first columns, and
// keeps them in sight as the navigator moves to another teacher, group,
// room or connection and as the keyboard enters the grid.
TEST_F(FilasNuevas, TheEntryGridsOpenWithTheSubjectColumnInSight)
{
    TMarcoDatos &m = *MarcoDatos;
    const struct
    {
        Pagina *TMarcoDatos::*tab;
        RejillaDatos *TMarcoDatos::*rejilla;
        Navegador *TMarcoDatos::*nav;
    } casos[] = {
        {&TMarcoDatos::TabProfes, &TMarcoDatos::DBGridAsigProf, &TMarcoDatos::wwDBNavigator1},
        {&TMarcoDatos::TabGrupos, &TMarcoDatos::DBGridAsigGrup, &TMarcoDatos::wwDBNavigator2},
        {&TMarcoDatos::TabAulas, &TMarcoDatos::DBGridAsigAula, &TMarcoDatos::wwDBNavigator3},
        {&TMarcoDatos::TabConex, &TMarcoDatos::DBGridConex, &TMarcoDatos::wwDBNavigatorConex},
        {&TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, nullptr},
    };
    for (const auto &c : casos) {
        RejillaDatos *g = m.*c.rejilla;
        SCOPED_TRACE(g->objectName().toStdString());
        Pulsa(m.*c.tab);
        DesdeLaIzquierda(g, "ASIG");
        if (c.tab == &TMarcoDatos::TabGrupos)
            GuardaCaptura(w.get(), QStringLiteral("filas_nuevas_03_grupos"));
        if (c.nav) {
            (m.*c.nav)->BotonDe(kNavSiguiente)->click();
            QApplication::processEvents();
            DesdeLaIzquierda(g, "ASIG");
        }
        g->setFocus();
        QApplication::processEvents();
        DesdeLaIzquierda(g, "ASIG");
        // Typed at once, the subject goes into its own column.
        if (g->Modelo()->rowCount() > 0) {
            Teclea(QStringLiteral("X"));
            EXPECT_TRUE(g->Editando());
            EXPECT_EQ(g->CampoActual(), "ASIG");
            Tecla(Qt::Key_Escape);
        }
    }
}

// ---------------------------------------------------------------- the forms

// The boxes of each form, walked by Tab from the first: in the order they
// read, row by row and along each row.
TEST_F(FilasNuevas, TabWalksTheTeacherGroupAndRoomFormsAsTheyRead)
{
    TMarcoDatos &m = *MarcoDatos;
    const std::pair<Pagina *, Navegador *> formas[] = {
        {m.TabProfes, m.wwDBNavigator1}, {m.TabGrupos, m.wwDBNavigator2}, {m.TabAulas, m.wwDBNavigator3}};
    for (const auto &forma : formas) {
        Pagina *tab = forma.first;
        Navegador *nav = forma.second;
        SCOPED_TRACE(tab->objectName().toStdString());
        Pulsa(tab);
        // A teacher or room of its own (the undetermined "*" takes no edits).
        nav->BotonDe(kNavSiguiente)->click();
        QApplication::processEvents();
        std::vector<QWidget *> cajas;
        for (QWidget *c : tab->findChildren<QWidget *>())
            if ((qobject_cast<EditorCampo *>(c) || qobject_cast<ComboBusqueda *>(c)) && c->isVisible() &&
                c->isEnabled())
                cajas.push_back(c);
        ASSERT_GE(cajas.size(), 5u);
        // Reading order: by the row the box stands in, then from the left.
        auto arriba = [tab](QWidget *c) { return c->mapTo(tab, QPoint(0, c->height() / 2)); };
        std::stable_sort(cajas.begin(), cajas.end(), [&](QWidget *a, QWidget *b) {
            const QPoint pa = arriba(a), pb = arriba(b);
            if (std::abs(pa.y() - pb.y()) > a->height() / 2) return pa.y() < pb.y();
            return pa.x() < pb.x();
        });
        auto enfocada = [this](QWidget *c) {
            return EsperaQue([this, c] { return Foco() == c || (Foco() && c->isAncestorOf(Foco())); });
        };
        cajas.front()->setFocus();
        ASSERT_TRUE(enfocada(cajas.front()));
        for (std::size_t i = 1; i < cajas.size(); ++i) {
            Tecla(Qt::Key_Tab);
            EXPECT_TRUE(enfocada(cajas[i])) << cajas[i]->objectName().toStdString() << " after "
                                            << cajas[i - 1]->objectName().toStdString() << ", not "
                                            << (Foco() ? Foco()->objectName().toStdString() : std::string());
        }
    }
    Pulsa(m.TabGrupos);
    GuardaCaptura(w.get(), QStringLiteral("filas_nuevas_04_ficha_grupo"));
}

// ---------------------------------------------------------------- Escape

// A cell of a stored row written (Tab) and the row's edit taken back with
// Escape: the table, memory and the file keep what the row held.
TEST_F(FilasNuevas, EscapeTakesBackAWrittenCellInMemoryToo)
{
    const struct
    {
        Rejilla rejilla;
        const char *campo;
    } casos[] = {{kRejillas[1], "NOMBRE"}, {kRejillas[6], "NIVEL"}};
    std::vector<Registros> antes;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rejilla.rejilla);
        RejillaDatos *g = Abre(c.rejilla);
        ASSERT_TRUE(g);
        antes.push_back(c.rejilla.registros());
        ClicCelda(g, 2, QLatin1String(c.campo));
        plat::Tabla &t = *g->TablaDatos();
        const QString guardado = t.FieldByName(QLatin1String(c.campo)).AsString();
        Teclea(QStringLiteral("OTRO"));
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(t.FieldByName(QLatin1String(c.campo)).AsString(), "OTRO");
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(t.FieldByName(QLatin1String(c.campo)).AsString(), guardado);
        EXPECT_EQ(Nuevos(antes.back(), c.rejilla.registros()).join(' ').toStdString(), "") << "in memory";
    }
    DatosModificados = 1;
    SalirYReleer();
    for (std::size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(Nuevos(antes[i], casos[i].rejilla.registros()).join(' ').toStdString(), "")
            << casos[i].rejilla.rejilla;
}

// A new line typed and left after a save, in the grids whose rows reach
// memory only once posted: the data are modified, so Salir asks and saves
// the line.
TEST_F(FilasNuevas, ANewLineTypedAfterASaveIsSavedOnSalir)
{
    const struct
    {
        Rejilla rejilla;
        const char *texto;
    } casos[] = {{kRejillas[1], "ZQ"}, {kRejillas[6], nullptr}, {kRejillas[7], nullptr}};
    std::vector<Registros> antes;
    QStringList esperados;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rejilla.rejilla);
        RejillaDatos *g = Abre(c.rejilla);
        ASSERT_TRUE(g);
        CtrlS();
        ASSERT_FALSE(DatosModificados);
        antes.push_back(c.rejilla.registros());
        // A subject of the school that is no pool's or line's yet.
        const QString texto = c.texto ? QLatin1String(c.texto) : Texto(ListaNomAsg[NNomAsg - 1].ABREV);
        ClicCelda(g, 1, QLatin1String(c.rejilla.primero));
        Tecla(Qt::Key_Insert);
        Teclea(texto);
        Tecla(Qt::Key_Tab);
        ClicCelda(g, 0, QLatin1String(c.rejilla.primero));
        EXPECT_TRUE(DatosModificados);
        const QStringList nuevos = Nuevos(antes.back(), c.rejilla.registros());
        ASSERT_EQ(nuevos.size(), 1);
        EXPECT_TRUE(nuevos.front().startsWith(texto + '|')) << nuevos.front().toStdString();
        esperados << nuevos.front();
    }
    SalirYReleer();
    for (std::size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(Nuevos(antes[i], casos[i].rejilla.registros()).join(' '), esperados[int(i)])
            << casos[i].rejilla.rejilla;
}

// ---------------------------------------------------------------- names without abbreviation

// A subject name saved without abbreviation by an older version is in the
// error pane once the names' tab is left, as the checks find it.
TEST_F(FilasNuevas, ASubjectNameWithoutAbbreviationIsReported)
{
    AbreEscuela(escuela::Perfil::Pequeno, [] {
        NomAsgRec &n = ListaNomAsg[NNomAsg - 1];
        std::memset(n.ABREV, 0, sizeof n.ABREV);
    });
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabNomAsg);
    Pulsa(m.TabComent);
    EXPECT_TRUE(ErrorPane(QStringLiteral("Sin abreviatura en línea nº")));
    EXPECT_TRUE(HayErrores);
}

} // namespace
