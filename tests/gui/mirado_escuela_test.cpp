// A real-size school (some 60 groups and 2 000 sessions) opened and only
// looked at: a click into every grid of every tab of the data-entry window,
// every tab of the solution window, a click into the timetable of each of
// its teacher, group and room views, in the orders a user takes them; then
// "Salvar datos" writes the file opened byte for byte and "Salir" asks
// nothing. Three times: solved by gen-run, which leaves some sessions of an
// entry unplaced beside alike ones placed; solved at power 1, which leaves
// a hundred unplaced, among them blocks of connections beside alike blocks
// placed; and never laid out, its stack the one record of an emptied one.
// An edit still reaches the file, and an edit the sessions do not hold
// keeps their order. Capacities of other programs' "no limit" are saved as
// read; one beyond what the program keeps is told at opening.

#include "campo_texto.h"
#include "datos_abiertos.h"
#include "support/gen_run.h"

#include "core/modelo.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "platform/codepage.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/navegador.h"
#include "ui/rejilladibujo.h"

#include <map>
#include <QFile>
#include <tuple>
#include <vector>

namespace {

QByteArray Bytes(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

enum class Horario { Resuelto, ResueltoPotencia1, SinResolver };

const char *Nombre(Horario h)
{
    switch (h) {
    case Horario::Resuelto:
        return "Resuelto";
    case Horario::ResueltoPotencia1:
        return "ResueltoPotencia1";
    case Horario::SinResolver:
        return "SinResolver";
    }
    return "";
}
void PrintTo(Horario h, std::ostream *os)
{
    *os << Nombre(h);
}

// The stack of a data file, as read.
std::vector<SesionRec> PilaDe(const QString &ruta)
{
    BorraDatos();
    EXPECT_EQ(LeeDatos(ruta), 1);
    return std::vector<SesionRec>(Pila, Pila + UltimaSesion + 1);
}

// The starts of each entry's sessions, in order.
std::map<int, std::vector<int>> InicioPorEntrada(const std::vector<SesionRec> &pila)
{
    std::map<int, std::vector<int>> r;
    for (const SesionRec &s : pila)
        if (s.Asig >= 0 && s.Asig < MaxAsig) r[s.Asig].push_back(s.Inicio);
    for (auto &[asig, inicios] : r)
        std::sort(inicios.begin(), inicios.end());
    return r;
}

class MiradoEscuela : public DatosAbiertos
{
protected:
    void Abre(Horario h)
    {
        if (h == Horario::Resuelto) {
            original = EscuelaResueltaUnaVez(escuela::Perfil::Escuela, 1);
        } else if (h == Horario::ResueltoPotencia1) {
            original = EscuelaResueltaUnaVez(escuela::Perfil::Escuela, 7, 1);
        } else {
            // As the program writes a data set it has not laid out: the names
            // resolved and the connections' matrices built, the stack emptied.
            escuela::GeneraEscuela(escuela::Perfil::Escuela, 1);
            BorraSolucion(1);
            NTextosLibres = 0;
            ASSERT_TRUE(AsignaClav());
            original = prog.Ruta(QStringLiteral("sin_resolver.DAT"));
            ASSERT_TRUE(EscribeDatos(original));
            BorraDatos();
        }
        ruta = prog.Ruta(QStringLiteral("escuela.DAT"));
        ASSERT_NO_FATAL_FAILURE(AbreCopia(original, ruta));
        ASSERT_TRUE(MarcoSoluc);
    }

    // Every tab of the data-entry window, and a click into each grid the tab
    // shows (and into the comment).
    static void MiraDatos()
    {
        ControlPaginas *c = MarcoDatos->PageControl;
        for (int i = 0; i < c->NumPaginas(); ++i) {
            Pagina *p = c->PaginaN(i);
            if (!p->TabVisible()) continue;
            Pulsa(p);
            // The first two columns shown: the number and a field of the row.
            for (RejillaDatos *g : p->findChildren<RejillaDatos *>()) {
                if (!g->isVisible() || !g->Modelo() || g->Modelo()->rowCount() == 0) continue;
                const int fila = std::min(1, g->Modelo()->rowCount() - 1);
                for (int col = 0, vistas = 0; col < g->Modelo()->columnCount() && vistas < 2; ++col) {
                    if (g->isColumnHidden(col)) continue;
                    ++vistas;
                    const QModelIndex x = g->Modelo()->index(fila, col);
                    g->scrollTo(x);
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(x).center());
                    QApplication::processEvents();
                }
            }
            for (RejillaDibujo *g : p->findChildren<RejillaDibujo *>()) {
                if (!g->isVisible()) continue;
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->RectCelda(1, 1).center());
                QApplication::processEvents();
            }
            for (Memo *m : p->findChildren<Memo *>()) {
                if (!m->isVisible()) continue;
                QTest::mouseClick(m->viewport(), Qt::LeftButton);
                QApplication::processEvents();
            }
        }
        Pulsa(MarcoDatos->TabNomAsg);
    }

    // Every tab of the solution window, those of its other reports too.
    static void MiraSoluc()
    {
        TMarcoSoluc *s = MarcoSoluc;
        for (ControlPaginas *c : {s->PageControl, s->PageControlOtros}) {
            if (c == s->PageControlOtros) PulsaSoluc(s->TabOtros);
            for (int i = 0; i < c->NumPaginas(); ++i)
                if (c->PaginaN(i)->TabVisible()) PulsaSoluc(c->PaginaN(i));
        }
        PulsaSoluc(s->TabProfe);
    }

    // A click into a cell of the timetable of the teacher, group and room
    // views, each the first thing seen of the solution window.
    static void ClicaVistas()
    {
        TMarcoSoluc *s = MarcoSoluc;
        for (Pagina *p : {s->TabProfe, s->TabGrupo, s->TabAula}) {
            PulsaSoluc(p);
            RejillaHorario *g = s->RejillaActual;
            ASSERT_TRUE(g);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->RectCelda(1, 1).center());
            QApplication::processEvents();
        }
    }

    QString original, ruta;
};

// ---------------------------------------------------------------------------
// Looked at

// The roads: the data-entry window's grids, the solution window's tabs, both
// in either order, and back again.
enum class Camino { Datos, Soluc, Vistas, DatosSoluc, SolucDatosSoluc };

const char *Nombre(Camino c)
{
    switch (c) {
    case Camino::Datos:
        return "Datos";
    case Camino::Soluc:
        return "Soluc";
    case Camino::Vistas:
        return "Vistas";
    case Camino::DatosSoluc:
        return "DatosSoluc";
    case Camino::SolucDatosSoluc:
        return "SolucDatosSoluc";
    }
    return "";
}
void PrintTo(Camino c, std::ostream *os)
{
    *os << Nombre(c);
}

class Mirado : public MiradoEscuela, public ::testing::WithParamInterface<std::tuple<Horario, Camino>>
{
};

TEST_P(Mirado, SavesTheFileAsItWasReadAndAsksNothing)
{
    const auto [horario, camino] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Abre(horario));
    switch (camino) {
    case Camino::Datos:
        MiraDatos();
        break;
    case Camino::Soluc:
        MiraSoluc();
        break;
    case Camino::Vistas:
        ASSERT_NO_FATAL_FAILURE(ClicaVistas());
        break;
    case Camino::DatosSoluc:
        MiraDatos();
        MiraSoluc();
        break;
    case Camino::SolucDatosSoluc:
        MiraSoluc();
        MiraDatos();
        // The commits of the tabs only looked at leave the timetable in step.
        EXPECT_EQ(Regenerado, 1);
        MiraSoluc();
        break;
    }
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
    {
        InteraccionGuionada ui; // fails on any box
        w->MSalvarDatos->trigger();
    }
    EXPECT_TRUE(Bytes(ruta) == Bytes(original)) << "the saved file differs from the one read";
    InteraccionGuionada ui; // fails on any box
    EXPECT_TRUE(w->close());
}

INSTANTIATE_TEST_SUITE_P(
    Escuela, Mirado,
    ::testing::Combine(::testing::Values(Horario::Resuelto, Horario::ResueltoPotencia1, Horario::SinResolver),
                       ::testing::Values(Camino::Datos, Camino::Soluc, Camino::Vistas, Camino::DatosSoluc,
                                         Camino::SolucDatosSoluc)),
    [](const auto &i) { return std::string(Nombre(std::get<0>(i.param))) + Nombre(std::get<1>(i.param)); });

// ---------------------------------------------------------------------------
// Edited

struct Edicion
{
    const char *nombre;
    Horario horario;
    // The tab, the grid and its field typed into, the row.
    const char *pagina, *rejilla, *campo;
    int fila;
    const char *tecleado;
    // The field read back for the record typed into.
    QString (*leido)(int id);
    // The sessions hold what was typed: the stack is laid again.
    bool enSesiones;
};

const Edicion kEdiciones[] = {
    {"AlumnosResuelto", Horario::Resuelto, "TabAsig", "DBGridAsig", "NALUM", 11, "17",
     [](int i) { return QString::number(ListaAsig[i].NALUM); }, true},
    {"NombreResuelto", Horario::Resuelto, "TabNomAsg", "DBGridNomAsg", "NOMBRE", 3, "Nombre tecleado",
     [](int i) {
         return plat::DesdeAnsiCampo(ListaNomAsg[i].NOMBRE, sizeof ListaNomAsg[i].NOMBRE).trimmed();
     },
     false},
    {"AlumnosSinResolver", Horario::SinResolver, "TabAsig", "DBGridAsig", "NALUM", 11, "17",
     [](int i) { return QString::number(ListaAsig[i].NALUM); }, true},
};

void PrintTo(const Edicion &e, std::ostream *os)
{
    *os << e.nombre;
}

class Editado : public MiradoEscuela, public ::testing::WithParamInterface<Edicion>
{
};

// Typed into a grid, then every tab of the solution window: the data set is
// marked changed, "Salir" asks, and its Yes writes what was typed. The
// timetable keeps every placement; when the sessions do not hold what was
// typed, it keeps their order too.
TEST_P(Editado, TheEditIsMarkedAndSaved)
{
    const Edicion &e = GetParam();
    ASSERT_NO_FATAL_FAILURE(Abre(e.horario));
    Pulsa(MarcoDatos->findChild<Pagina *>(QLatin1String(e.pagina)));
    auto *g = MarcoDatos->findChild<RejillaDatos *>(QLatin1String(e.rejilla));
    ASSERT_TRUE(g);
    ClickFila(g, e.fila, e.campo);
    const int id = g->TablaDatos()->FieldByName(QStringLiteral("ID")).AsInteger();
    Teclea(g, e.campo, QString::fromUtf8(e.tecleado));
    MiraSoluc();
    EXPECT_EQ(DatosModificados, 1);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespSi);
        EXPECT_TRUE(w->close());
    }
    const std::vector<SesionRec> antes = PilaDe(original);
    const std::vector<SesionRec> despues = PilaDe(ruta);
    EXPECT_EQ(e.leido(id), QString::fromUtf8(e.tecleado));
    if (e.horario == Horario::SinResolver) {
        // Laid again from the data: every session there, none placed.
        for (const SesionRec &s : despues)
            EXPECT_LT(s.Inicio, 0);
        EXPECT_EQ(despues.size() > 1, e.enSesiones);
        return;
    }
    EXPECT_EQ(InicioPorEntrada(despues), InicioPorEntrada(antes));
    if (!e.enSesiones) {
        ASSERT_EQ(despues.size(), antes.size());
        EXPECT_EQ(std::memcmp(despues.data(), antes.data(), antes.size() * sizeof(SesionRec)), 0)
            << "the sessions changed order";
    }
}

INSTANTIATE_TEST_SUITE_P(Escuela, Editado, ::testing::ValuesIn(kEdiciones),
                         [](const auto &i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------------------
// Capacities

// Rooms and groups holding capacities other programs write for "no limit"
// (30000, 12000): looked at in their tabs and saved, the file is the one
// opened, byte for byte; a room renamed in its tab keeps its capacity. One
// beyond what the working tables keep is held to it, opening names the room
// and both values, and the save writes the value told.
TEST_F(MiradoEscuela, LargeCapacitiesAreSavedAsReadAndOnesHeldAreTold)
{
    // The small school as the program writes one it has not laid out.
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    BorraSolucion(1);
    NTextosLibres = 0;
    ASSERT_TRUE(AsignaClav());
    for (int a = 0; a < NAula; ++a)
        ListaAula[a].MAXALUM = 30000 + a;
    for (int g = 0; g < NGrup; ++g)
        ListaGrup[g].MAXALUM = 12000 + g;
    original = prog.Ruta(QStringLiteral("capacidades.DAT"));
    ASSERT_TRUE(EscribeDatos(original));
    BorraDatos();
    ruta = prog.Ruta(QStringLiteral("escuela.DAT"));
    ASSERT_TRUE(QFile::copy(original, ruta));
    ASSERT_NO_FATAL_FAILURE(AbreArchivo(ruta));
    Pulsa(MarcoDatos->TabGrupos);
    Pulsa(MarcoDatos->TabAulas);
    Pulsa(MarcoDatos->TabNomAsg);
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    EXPECT_EQ(Bytes(ruta), Bytes(original));

    // The last room renamed, the tab left, saved.
    Pulsa(MarcoDatos->TabAulas);
    Activa(w.get());
    MarcoDatos->wwDBNavigator3->Pulsa(kNavUltimo);
    EditorCampo *nombre = MarcoDatos->wwDBEditNomAula;
    const QString abrev = MarcoDatos->wwDBEditAbrevAula->text();
    ASSERT_NE(abrev, QStringLiteral("*"));
    nombre->setFocus();
    nombre->selectAll();
    QTest::keyClicks(nombre, QStringLiteral("Aula renombrada"));
    QTest::keyClick(nombre, Qt::Key_Return);
    Pulsa(MarcoDatos->TabGrupos);
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(ruta));
    int renombrada = -1;
    for (int a = 0; a < NAula; ++a) {
        if (T(ListaAula[a].ABREV) == abrev) renombrada = a;
        EXPECT_EQ(ListaAula[a].MAXALUM, 30000 + a) << T(ListaAula[a].ABREV).toStdString();
    }
    ASSERT_GE(renombrada, 0);
    EXPECT_EQ(T(ListaAula[renombrada].NOMBRE), QStringLiteral("Aula renombrada"));
    for (int g = 0; g < NGrup; ++g)
        EXPECT_EQ(ListaGrup[g].MAXALUM, 12000 + g) << T(ListaGrup[g].ABREV).toStdString();

    // More pupils than the tables keep: held, and told.
    ListaAula[renombrada].MAXALUM = 2000000;
    ASSERT_TRUE(EscribeDatos(ruta));
    BorraDatos();
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(ruta);
        ui.EsperaCaja(QStringLiteral("Aula %1: máximo de alumnos 2000000, queda en 999999").arg(abrev),
                      plat::RespOk);
        w->MAbrirDatos0->trigger();
        EXPECT_FALSE(ui.Pendientes());
    }
    ASSERT_TRUE(MarcoDatos);
    EXPECT_EQ(ListaAula[renombrada].MAXALUM, 999999);
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    BorraDatos();
    {
        InteraccionGuionada ui; // nothing more to tell
        ASSERT_TRUE(LeeDatos(ruta));
    }
    EXPECT_EQ(ListaAula[renombrada].MAXALUM, 999999);
}

} // namespace
