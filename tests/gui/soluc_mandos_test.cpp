// The commands of a timetable cell (copy, cut, paste, fix and mark) through
// the grids' shortcuts and popup menu, the status text of the current
// timetable, the find-session dialog, and a session of several rooms put
// through the room picker.

#include "ventana_soluc.h"

#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/textos.h"
#include "engine/carga.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/poner.h"
#include "engine/sesiones.h"
#include "engine/sesionescrita.h"
#include "engine/vercambios.h"
#include "platform/escritura.h"
#include "solution/buscases.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "solution/selecaula.h"
#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"
#include "ui/dialogolista.h"
#include "ui/lienzo.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <vector>

namespace {

const QColor cSesion(224, 224, 224), cFija(146, 139, 167), cMarcada(128, 128, 128), cLibre(255, 255, 255);

class MandosSoluc : public SolucDelante
{
protected:
    void SetUp() override
    {
        SolucDelante::SetUp();
        BaseConIngles();
        PreparaPila();
        mat = SesionDe(0);
        len = SesionDe(1);
        ef = SesionDe(3);
        ing = SesionDe(5);
        ASSERT_GE(mat, 0);
        ASSERT_GE(len, 0);
        ASSERT_GE(ef, 0);
        ASSERT_GE(ing, 0);
        ASSERT_NO_FATAL_FAILURE(AbreDelante());
        Activa(m);
        FijaSelectorAula(&selector);
        CualquierAula = -1;
    }
    void TearDown() override
    {
        FijaSelectorAula(nullptr);
        Edicion[0] = Edicion[1] = Edicion[2] = Edicion[3] = -1;
        SesionMovida = -1;
        SolucDelante::TearDown();
    }

    // Ctrl and a key on the grid.
    void Ctrl(Qt::Key k)
    {
        QTest::keyClick(m->RejillaActual, k, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // The colour the cell's background was last filled with.
    QColor Fondo(int d, int h) const
    {
        LienzoGrabador l;
        m->RejillaActual->PintaHorario(l, m->RejillaActual->AreaVisible());
        const QRect r = Rect(d, h);
        QColor c;
        for (const LienzoGrabador::Trazo &x : l.trazos)
            if (x.tipo == LienzoGrabador::Trazo::Tipo::Relleno && x.rect.contains(r.topLeft()) &&
                x.rect.width() >= r.width())
                c = x.brocha.color;
        return c;
    }

    int mat = -1, len = -1, ef = -1, ing = -1;
    SelectorAulaVentana selector;
};

// Copiar on a placed MAT of 1A, then Pegar on empty cells: each paste puts
// another unplaced MAT of the same entry, until all four are placed; the
// next paste says so and changes nothing.
TEST_F(MandosSoluc, CopyThenPastePlacesTheIdenticalSessionsUntilAllArePlaced)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    Muestra(m->TabGrupo, "1A");
    Visor visor(plat::RespOk);
    Clic(0, 0);
    Ctrl(Qt::Key_C);
    EXPECT_EQ(Edicion[0], mat);
    EXPECT_EQ(Pila[mat].Inicio, IndiceCelda(0, 0, 0)) << "a copy takes nothing off";
    std::vector<int> puestas{mat};
    for (int d = 1; d <= 3; ++d) {
        Clic(d, 2);
        Ctrl(Qt::Key_V);
        const int s = OcupGrup(0)[IndiceCelda(d, 2, 0)];
        ASSERT_GE(s, 0) << "day " << d;
        EXPECT_EQ(Pila[s].Asig, 0);
        EXPECT_EQ(std::count(puestas.begin(), puestas.end(), s), 0) << "another session of the entry";
        puestas.push_back(s);
    }
    EXPECT_EQ(Pila[mat].Inicio, IndiceCelda(0, 0, 0));
    EXPECT_EQ(TMarcoSoluc::LineaEstado(),
              QStringLiteral("Grupo: 1A\nPuestas: 4.0 \nSin poner: 4.0 \nReasig: 0.0 "));

    const std::vector<std::int32_t> antes = Rejillas();
    ui.EsperaCaja(QStringLiteral("Todas las sesiones idénticas a la editada"), plat::RespOk);
    Clic(4, 2);
    Ctrl(Qt::Key_V);
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(Rejillas(), antes);
}

// Cortar takes the session off; Pegar elsewhere puts the same session
// there. EF of 1B takes its teacher from a pool: the pool's count of groups
// given to P3 follows it off and back.
TEST_F(MandosSoluc, CutThenPasteMovesTheSameSessionWithItsPoolTeacher)
{
    AsigProfRec &pool = ListaAsigProf[0];
    pool.IdPR[0] = 2; // P3, as the data-entry window resolves it
    ASSERT_EQ(Pila[ef].Prof, IdVarios);
    Muestra(m->TabGrupo, "1B");
    Visor visor(plat::RespOk);
    Edicion[0] = ef; // as the session panel leaves an unplaced session
    Clic(0, 0);
    Ctrl(Qt::Key_V);
    ASSERT_EQ(Pila[ef].Inicio, IndiceCelda(0, 0, 0));
    EXPECT_EQ(Pila[ef].ProfElegido, 2) << "P3 from the pool";
    EXPECT_EQ(pool.NGRSolucion[0], 1);

    Clic(0, 1); // the second hour of the two-hour session
    Ctrl(Qt::Key_X);
    EXPECT_EQ(Pila[ef].Inicio, -1);
    EXPECT_EQ(Pila[ef + 1].Inicio, -1);
    EXPECT_EQ(OcupGrup(1)[IndiceCelda(0, 0, 0)], -1);
    EXPECT_EQ(pool.NGRSolucion[0], 0);
    EXPECT_EQ(Edicion[0], ef + 1);

    Clic(2, 3);
    Ctrl(Qt::Key_V);
    EXPECT_EQ(Pila[ef].Inicio, IndiceCelda(2, 3, 0)) << "the session starts at the cell";
    EXPECT_EQ(Pila[ef + 1].Inicio, IndiceCelda(2, 4, 0));
    EXPECT_EQ(pool.NGRSolucion[0], 1);
    EXPECT_EQ(Pila[ef].ProfElegido, 2);
}

// A free text cut alone is put again where the user pastes it.
TEST_F(MandosSoluc, AFreeTextCutIsPastedElsewhere)
{
    const int t = NuevoTextoLibre();
    ASSERT_GE(t, 0);
    ListaTextosLibres[t].Celda = std::int16_t(IndiceCelda(0, 4, 0));
    ListaTextosLibres[t].Grup = 0;
    std::strcpy(ListaTextosLibres[t].Lineas[0], "Guardia");
    Muestra(m->TabGrupo, "1A");
    Visor visor(plat::RespOk);
    Clic(0, 4);
    Ctrl(Qt::Key_X);
    EXPECT_EQ(BuscaTextoLibre(0, 8, ListaGrup, 0), -1);
    Clic(3, 5);
    Ctrl(Qt::Key_V);
    const int k = BuscaTextoLibre(3, 10, ListaGrup, 0);
    ASSERT_GE(k, 0);
    EXPECT_STREQ(ListaTextosLibres[k].Lineas[0], "Guardia");
}

// Fix, mark, fix all, mark all and fix the timetable, each seen in the
// painted cells once the cursor has left them.
TEST_F(MandosSoluc, FixAndMarkShowInThePaintedCells)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 0, 0)), 1);
    ASSERT_EQ(PonSesion(SesionDe(2), IndiceCelda(4, 4, 0)), 1); // the two hours of MAT of 1B
    Muestra(m->TabGrupo, "1A");
    auto fuera = [&] { Clic(3, 4); };

    Clic(0, 0);
    Ctrl(Qt::Key_M);
    EXPECT_EQ(Pila[mat].Flags, kMarcada);
    Ctrl(Qt::Key_F);
    EXPECT_EQ(Pila[mat].Flags, kFijada) << "fixed and no longer marked";
    fuera();
    EXPECT_EQ(Fondo(0, 0), cFija);
    EXPECT_EQ(Fondo(1, 0), cSesion);
    EXPECT_EQ(Fondo(3, 4), cLibre);

    // Marcar todo spreads LEN's new mark over 1A's timetable.
    Clic(1, 1);
    Ctrl(Qt::Key_M);
    EXPECT_EQ(Pila[len].Flags, kMarcada);
    EXPECT_EQ(Pila[len + 1].Flags, kMarcada) << "the whole ring";
    Ctrl(Qt::Key_O);
    EXPECT_EQ(Pila[mat].Flags, kMarcada);
    fuera();
    EXPECT_EQ(Fondo(0, 0), cMarcada);
    EXPECT_EQ(Fondo(1, 0), cMarcada);

    // Fijar todo on a session that is not fixed leaves the timetable
    // neither fixed nor marked.
    Clic(0, 0);
    Ctrl(Qt::Key_T);
    EXPECT_EQ(Pila[mat].Flags, 0);
    EXPECT_EQ(Pila[len].Flags, 0);
    fuera();
    EXPECT_EQ(Fondo(0, 0), cSesion);
    EXPECT_EQ(Fondo(1, 0), cSesion);
    EXPECT_EQ(Pila[SesionDe(2)].Flags, 0) << "1B's timetable untouched";

    // Fijar horario from a fixed session fixes every placed session.
    Clic(0, 0);
    Ctrl(Qt::Key_F);
    Ctrl(Qt::Key_H);
    EXPECT_EQ(Pila[SesionDe(2)].Flags, kFijada);
    EXPECT_EQ(Pila[len].Flags, kFijada);
    EXPECT_EQ(Pila[SesionDe(0, 1)].Flags, 0) << "an unplaced session stays as it was";
    fuera();
    EXPECT_EQ(Fondo(1, 1), cFija);

    // On an empty cell nothing changes.
    Clic(5 - 1, 3);
    Ctrl(Qt::Key_F);
    EXPECT_EQ(Pila[mat].Flags, kFijada);
}

// The popup's items, their shortcuts and the enabling rule: with errors in
// the data only Copiar and the generation wizard (whose run checks the data
// itself), without them every item. The main window's buttons follow the
// page in front.
TEST_F(MandosSoluc, ThePopupMenuAndItsEnablingRule)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    Muestra(m->TabGrupo, "1A");
    const QList<QAction *> items = m->PopupMenuSol->actions();
    QStringList textos;
    for (QAction *a : items)
        textos << a->text() + QLatin1Char('|') + a->shortcut().toString();
    EXPECT_EQ(textos, QStringList({"C&opiar|Ctrl+C", "&Cortar (Quitar)|Ctrl+X", "&Pegar (Poner)|Ctrl+V",
                                   "&Editar|Ctrl+E", "&Fijar|Ctrl+F", "Fijar &todo|Ctrl+T",
                                   "Fijar &horario|Ctrl+H", "&Marcar|Ctrl+M", "Marcar t&odo|Ctrl+O",
                                   "Perm&utar|Ctrl+U", "&Intercambiar|Ctrl+I", "Conf. &celda|Ctrl+D",
                                   "Mover (&Generar)|Ctrl+G", "&Asistente (Generar)|Ctrl+A"}));
    auto habilitados = [&] {
        QStringList h;
        for (QAction *a : items)
            if (a->isEnabled()) h << a->objectName();
        return h;
    };
    const QStringList edicion{"MCopiar",     "MQuitar",    "MPoner",        "MEditar",
                              "MFijar",      "MFijarTodo", "MFijarHorario", "MMarcar",
                              "MMarcarTodo", "MPermutar",  "MIntercambiar", "MConfigurarcelda",
                              "MMoverGenerar", "MAsistenteMoverGenerar2"};
    m->PopupMenuSolPopup();
    EXPECT_EQ(habilitados(), edicion);

    Clic(0, 0);
    const QRect r = Rect(0, 0);
    m->PopupMenuSol->popup(m->RejillaActual->viewport()->mapToGlobal(r.center()));
    QApplication::processEvents();
    EXPECT_EQ(habilitados(), edicion);
    GuardaCaptura(m->PopupMenuSol, QStringLiteral("PopupMenuSol"));
    m->PopupMenuSol->hide();

    HayErrores = 1;
    m->PopupMenuSolPopup();
    EXPECT_EQ(habilitados(), QStringList({"MCopiar", "MAsistenteMoverGenerar2"}));
    Ctrl(Qt::Key_X);
    EXPECT_EQ(Pila[mat].Inicio, IndiceCelda(0, 0, 0)) << "the shortcut of a disabled item does nothing";
    Ctrl(Qt::Key_C);
    EXPECT_EQ(Edicion[0], mat);
    HayErrores = 0;

    using M = Principal::Mando;
    EXPECT_TRUE(principal->Habilitado[M::SpeedButtonQuitar]);
    EXPECT_TRUE(principal->Habilitado[M::SpeedButtonCopiar]);
    Elige(m->TabSinColocar);
    EXPECT_TRUE(principal->Habilitado[M::SpeedButtonCopiar]) << "a report's row is copied";
    EXPECT_FALSE(principal->Habilitado[M::SpeedButtonQuitar]);
}

// A session that may take any room A* put through the room picker with each
// answer: any room takes the first one free, a room chosen from the list is
// taken, Cancelar puts nothing; with both rooms taken there is nothing to
// choose among and no question: it takes the first, whose session leaves.
struct CasoAula
{
    const char *nombre;
    enum { Cualquiera, Lista, Cancelar, SinAula } respuesta;
    int inicio;     // where the session ends up; -1 not placed
    int aula;       // its chosen room
    int cualquiera; // CualquierAula afterwards
};

void PrintTo(const CasoAula &c, std::ostream *os)
{
    *os << c.nombre;
}

class AulaSoluc : public MandosSoluc, public ::testing::WithParamInterface<CasoAula>
{
};

TEST_P(AulaSoluc, ASessionOfSeveralRoomsIsPutThroughTheRoomPicker)
{
    const CasoAula &caso = GetParam();
    if (caso.respuesta == CasoAula::SinAula) {
        // A1 (LEN of 1A) and A2 (MAT of 1B) both taken on Monday at 8; LAB
        // is no A room.
        ASSERT_EQ(PonSesion(len, IndiceCelda(0, 0, 0)), 1);
        ASSERT_EQ(PonSesion(SesionDe(2), IndiceCelda(0, 0, 0)), 1);
    }
    const std::vector<std::int32_t> antes = Rejillas();
    Muestra(m->TabGrupo, "2A");
    Visor visor(plat::RespOk);
    Edicion[0] = ing;
    Clic(0, 0);
    if (caso.respuesta == CasoAula::SinAula) {
        // No room of its own free: no question; it takes A1, the first of
        // its rooms, as a session of one room would, and LEN leaves it.
        Ctrl(Qt::Key_V);
        EXPECT_EQ(Pila[ing].Inicio, caso.inicio);
        EXPECT_EQ(Pila[ing].AulaElegida, caso.aula);
        EXPECT_EQ(OcupAula(caso.aula)[caso.inicio], ing);
        EXPECT_EQ(Pila[len].Inicio, -1);
        EXPECT_TRUE(visor.lineas.contains(QStringLiteral("Es necesario desplazar: ")))
            << visor.lineas.join('\n').toStdString();
        return;
    }
    QString encabezado, disponibles;
    bool ok = false;
    RespuestaModal r([&](QWidget *w) {
        auto *v = dynamic_cast<TFormSelecAula *>(w);
        ASSERT_TRUE(v);
        encabezado = v->labAulaActual->text();
        disponibles = v->labAulasDisp->text();
        ok = v->BOK->isVisible();
        switch (caso.respuesta) {
        case CasoAula::Cualquiera:
            v->BOK->click();
            break;
        case CasoAula::Lista:
            v->CBCualquiera->click();
            v->CBAula->setCurrentIndex(1);
            v->BOK->click();
            break;
        case CasoAula::Cancelar:
        case CasoAula::SinAula:
            v->BCancelar->click();
            break;
        }
    });
    Ctrl(Qt::Key_V);
    EXPECT_TRUE(r.Hecha());
    EXPECT_EQ(encabezado, QStringLiteral("La asignatura ING 2A P2 no tiene aula: \n"));
    EXPECT_EQ(Pila[ing].Inicio, caso.inicio);
    if (caso.inicio >= 0) {
        EXPECT_EQ(Pila[ing].AulaElegida, caso.aula);
        EXPECT_EQ(OcupAula(caso.aula)[caso.inicio], ing);
        EXPECT_EQ(CualquierAula, caso.cualquiera);
    } else {
        EXPECT_EQ(Rejillas(), antes);
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(disponibles, QStringLiteral("Puede intentar poner ING en una de las siguientes: \nA1, A2, "));
}

INSTANTIATE_TEST_SUITE_P(Respuestas, AulaSoluc,
                         ::testing::Values(CasoAula{"Cualquiera", CasoAula::Cualquiera, 0, 0, 1},
                                           CasoAula{"Lista", CasoAula::Lista, 0, 1, 0},
                                           CasoAula{"Cancelar", CasoAula::Cancelar, -1, 0, 0},
                                           CasoAula{"SinAula", CasoAula::SinAula, 0, 0, -1}),
                         [](const auto &i) { return std::string(i.param.nombre); });

// The room picker's texts from the language file go through the safe
// formatter: a translation with other placeholders than the default's (one
// for the subject, group and teacher) is not trusted, one with the same is.
TEST_F(MandosSoluc, ThePickersTextsFromTheLanguageFileKeepTheirPlaceholders)
{
    plat::EscribeArchivoSeguro(prog.Ruta("Castellano.IDI"),
                               "[Otros]\r\nSAsigXSinAula=%s sin aula\r\nSPuedeIntentar=Pruebe %s en:\\n\r\n");
    AbreArchivoIdioma(prog.Ruta("Castellano.IDI"));
    Muestra(m->TabGrupo, "2A");
    Visor visor(plat::RespOk);
    Edicion[0] = ing;
    Clic(0, 0);
    QString encabezado, disponibles;
    RespuestaModal r([&](QWidget *w) {
        auto *v = static_cast<TFormSelecAula *>(w);
        encabezado = v->labAulaActual->text();
        disponibles = v->labAulasDisp->text();
        v->BCancelar->click();
    });
    Ctrl(Qt::Key_V);
    CierraArchivoIdioma();
    EXPECT_EQ(encabezado, QStringLiteral("La asignatura ING 2A P2 no tiene aula: \n"));
    EXPECT_EQ(disponibles, QStringLiteral("Pruebe ING en: \nA1, A2, "));
}

// The status text of each kind of view: the counts of the timetable (a
// break between hours 2 and 3 splits the blocks), the reassignments through
// the pool teacher and the chosen room, and a translated word.
TEST_F(MandosSoluc, TheStatusTextCountsTheTimetable)
{
    Pon(ListaProf[0].NOMBRE, "PROFESOR 1");
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(SesionDe(0, 1), IndiceCelda(0, 3, 0)), 1);
    // An unplaced session of P1's own and one P1 takes from EF's pool, both
    // given to P2: they count for P1's reassignments, and no longer among
    // the hours P1 has still to place.
    PoolProf(ListaAsigProf[0], 1, "P1", 1);
    Pila[SesionDe(0, 2)].ProfReasig = 1;
    Pila[ef].ProfElegido = 0;
    Pila[ef].ProfReasig = 1;
    // ING chose A1 among the A rooms and was reassigned to A2: it counts
    // for A1's reassignments, and stands in A2.
    Pila[ing].AulaElegida = 0;
    Pila[ing].AulaReasig = 1;
    ASSERT_EQ(PonSesion(ing, IndiceCelda(2, 0, 0)), 1);

    struct Caso
    {
        int corte;
        Pagina *pagina;
        const char *recurso;
        QString texto;
    };
    const QString aula = QString::number((CargaHoraria(3, 0) - 4) * 0.5, 'f', 1);
    const Caso casos[] = {
        {2, m->TabProfe, "P1",
         "Profesor: PROFESOR 1\nPuestas: 2.0    Sin poner: 6.0 \nHuecos: 0.0    Reasig : 2.0 \nPermanencia: "
         "2.0 "},
        {0, m->TabProfe, "P1",
         "Profesor: PROFESOR 1\nPuestas: 2.0    Sin poner: 6.0 \nHuecos: 2.0    Reasig : 2.0 \nPermanencia: "
         "4.0 "},
        {0, m->TabGrupo, "1A", "Grupo: 1A\nPuestas: 2.0 \nSin poner: 6.0 \nReasig: 0.0 "},
        {0, m->TabAula, "A1", "Aula: A1\nPuestas: 2.0 \nSin poner: " + aula + " \nReasig: 1.0 "},
    };
    for (const Caso &c : casos) {
        Corte1 = c.corte;
        Muestra(c.pagina, c.recurso);
        m->ActualizaLineaEstado();
        EXPECT_EQ(TMarcoSoluc::LineaEstado(), c.texto);
    }

    // The all-teachers view, on the row clicked.
    Corte1 = 2;
    Elige(m->TabProfes);
    const int fila = std::find(m->FilasVista.begin(), m->FilasVista.end(), 0) - m->FilasVista.begin() + 1;
    QTest::mouseClick(m->RejillaActual->viewport(), Qt::LeftButton, {},
                      m->RejillaActual->RectCelda(1, fila).center());
    EXPECT_EQ(TMarcoSoluc::LineaEstado(),
              QStringLiteral("Profesor: PROFESOR 1\nPuestas: 2.0    Sin poner :6.0 \n"
                             "Huecos: 0.0    Reasig : 2.0 \nPermanencia :2.0 \n"));

    // Into the session panel's label when the panel has one; the language
    // file's words replace the defaults.
    plat::EscribeArchivoSeguro(prog.Ruta("Castellano.IDI"), "[Otros]\r\nSHuecos=Ventanas\r\n");
    AbreArchivoIdioma(prog.Ruta("Castellano.IDI"));
    TFormInfoSesion panel(nullptr);
    FormInfoSesion = &panel;
    QLabel *labHoras = panel.labHoras;
    m->ActualizaLineaEstado();
    FormInfoSesion = nullptr;
    CierraArchivoIdioma();
    EXPECT_TRUE(labHoras->text().contains(QStringLiteral("\nVentanas: 0.0    Reasig : 2.0 \n")))
        << labHoras->text().toStdString();
    Corte1 = 0;
}

// The text describes the active floating window's timetable, whichever
// window asks; with a report in front there it stays as it was.
TEST_F(MandosSoluc, TheStatusTextDescribesTheActiveFloatingWindow)
{
    Muestra(m->TabGrupo, "2A");
    TMarcoSoluc *docked = ListaMarcoSoluc[0];
    ASSERT_NE(docked, m);
    Elige(docked->TabProfe);
    docked->ActualizaLineaEstado();
    EXPECT_TRUE(TMarcoSoluc::LineaEstado().startsWith(QStringLiteral("Grupo: 2A\n")));
    Elige(m->TabSinColocar);
    docked->ActualizaLineaEstado();
    EXPECT_TRUE(TMarcoSoluc::LineaEstado().startsWith(QStringLiteral("Grupo: 2A\n")));
}

// Every timetable of a generated school: the status text's placed hours are
// the occupied slots of its grids, and placed and unplaced make its load.
TEST_F(VentanaSoluc, TheStatusTextAgreesWithTheGridsOfASchool)
{
    Escuela(escuela::Perfil::Pequeno, 2);
    Abre();
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    m->show();
    Activa(m);
    struct Vista
    {
        Pagina *pagina;
        plat::Tabla *tabla;
        const ProfRec *lista;
        int tipo, capas;
    };
    int vistas = 0;
    for (const Vista &v : {Vista{m->TabProfe, &m->TablaProf, ListaProf, 2, 1},
                           Vista{m->TabGrupo, &m->TablaGrup, ListaGrup, 1, 1},
                           Vista{m->TabAula, &m->TablaAula, ListaAula, 3, kCapasAula}}) {
        Elige(v.pagina);
        for (v.tabla->First(); !v.tabla->Eof(); v.tabla->Next()) {
            QApplication::processEvents();
            const int r = m->RecursoActual;
            const std::int32_t *o = Ocupacion(v.lista, r);
            int ocupadas = 0;
            for (int c = 0; c < kCeldasCuadro * v.capas; ++c)
                ocupadas += o[c] >= 0;
            const QStringList lineas = TMarcoSoluc::LineaEstado().split(QLatin1Char('\n'));
            ASSERT_GE(lineas.size(), 3);
            SCOPED_TRACE(TMarcoSoluc::LineaEstado().toStdString());
            EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("Puestas: %1 ").arg(ocupadas * 0.5, 0, 'f', 1)));
            const int sinPoner = std::max(CargaHoraria(v.tipo, r) - ocupadas, 0);
            EXPECT_TRUE(TMarcoSoluc::LineaEstado().contains(
                QStringLiteral("Sin poner: %1 ").arg(sinPoner * 0.5, 0, 'f', 1)));
            ++vistas;
        }
    }
    EXPECT_GT(vistas, 20);
}

// The counts of one room: each of its layers is a timetable of its own, and
// a break at the end of the day ends the day's block once.
TEST_F(MandosSoluc, ARoomCountsEveryLayerAsATimetable)
{
    std::int32_t *a1 = OcupAula(0);
    for (int k : {0, 1, 4, 5})
        a1[IndiceCelda(1, 0, 0) + k] = mat; // layer 0: hours 0 and 2 of Tuesday
    for (int k : {2, 3})
        a1[kCeldasCuadro + IndiceCelda(1, 0, 0) + k] = len; // layer 1: hour 1
    Corte1 = NHoras;
    int p = -1, u = -1, g = -1, r = -1;
    TMarcoSoluc::RecuentoHorario(ListaAula, 0, p, u, g, r);
    Corte1 = 0;
    EXPECT_EQ(p, 6);
    EXPECT_EQ(g, 2) << "hour 1 is free in layer 0";
    EXPECT_EQ(r, 8);
    EXPECT_EQ(u, std::max(CargaHoraria(3, 0) - 6, 0));

    // An empty record leaves the four as they were.
    p = u = g = r = 7;
    TMarcoSoluc::RecuentoHorario(ListaAula, NAula, p, u, g, r);
    TMarcoSoluc::RecuentoHorario(ListaAula, -1, p, u, g, r);
    EXPECT_EQ(std::vector<int>({p, u, g, r}), std::vector<int>({7, 7, 7, 7}));
}

} // namespace

namespace {

class BuscaSes : public VentanaSoluc
{
protected:
    void SetUp() override
    {
        VentanaSoluc::SetUp();
        Base();
        PreparaPila();
        SesionEscrita = SesionEscritaRec{};
    }
};

// The texts typed in the find dialog, without blanks at either end and cut
// to 10 characters (4 for the length), make the typed description, by which
// the session is found; the type has no effect. A group is chosen from its
// list. Cancelar changes nothing.
TEST_F(BuscaSes, ASessionIsFoundByItsTypedDescription)
{
    QString titulo, tituloLista;
    RespuestaModal r([&](QWidget *w) {
        auto *v = dynamic_cast<TFormBuscarSesion *>(w);
        ASSERT_TRUE(v);
        titulo = v->windowTitle();
        QTest::keyClicks(v->wwDBLookupComboDlgNomAsg->Linea(), " MAT  ");
        QTest::keyClicks(v->wwDBLookupComboDlgProfes->Linea(), "  P1");
        {
            RespuestaModal lista([&](QWidget *l) {
                auto *d = qobject_cast<DialogoLista *>(l);
                ASSERT_TRUE(d);
                tituloLista = d->windowTitle();
                QTest::keyClicks(d->LineaBusqueda(), "1B");
                QTest::keyClick(d->LineaBusqueda(), Qt::Key_Return);
            });
            EXPECT_TRUE(v->wwDBLookupComboDlgGrupos->AbreLista());
        }
        QTest::keyClicks(v->wwDBLookupComboDlgAulas->Linea(), "ABCDEFGHIJKLMN");
        QTest::keyClicks(v->EdSesion, " 2   ");
        v->wwDBComboBoxTipo->setCurrentIndex(0);
        QApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("FormBuscarSesion"));
        v->BOK->click();
    });
    ASSERT_EQ(PreguntaSesionEscrita(nullptr), 1);
    EXPECT_EQ(titulo, QStringLiteral("Buscar sesión"));
    EXPECT_EQ(tituloLista, QStringLiteral("Lista de grupos"));
    EXPECT_EQ(SesionEscrita.Asig, QStringLiteral("MAT"));
    EXPECT_EQ(SesionEscrita.Prof, QStringLiteral("P1"));
    EXPECT_EQ(SesionEscrita.Grup, QStringLiteral("1B"));
    EXPECT_EQ(SesionEscrita.Aula, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(SesionEscrita.Sesion, QStringLiteral("2"));
    EXPECT_TRUE(SesionEscrita.Tipo.isEmpty());

    SesionEscrita.Aula.clear();
    const int s = BuscaSesionEscrita(0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(Pila[s].Asig, 2) << "MAT of 1B";
    EXPECT_EQ(Pila[s].Parte, 0);
    EXPECT_EQ(Pila[s].NPartes, 2) << "its two-hour session";

    const SesionEscritaRec antes = SesionEscrita;
    RespuestaModal c([&](QWidget *w) {
        auto *v = static_cast<TFormBuscarSesion *>(w);
        QTest::keyClicks(v->wwDBLookupComboDlgNomAsg->Linea(), "LEN");
        v->BCancelar->click();
    });
    EXPECT_EQ(PreguntaSesionEscrita(nullptr), 0);
    EXPECT_EQ(SesionEscrita.Asig, antes.Asig);
    EXPECT_EQ(SesionEscrita.Grup, antes.Grup);
}

} // namespace

namespace {

using ProgramaMandos = ProgramaConSolucion;

// The main window's cell buttons run the commands on the current solution
// window's current cell: copy, cut and put back, fix and mark.
TEST_F(ProgramaMandos, TheToolButtonsRunTheCellCommandsOfTheCurrentWindow)
{
    ConfigPorDefecto();
    // The focus going from the data-entry window to the solution window
    // marks the sessions out of step, and an automatic reorganisation would
    // number them afresh under the test's feet.
    ReorganizarAutomat = 0;
    TMarcoSoluc *m = AbreAcoplada();
    ASSERT_TRUE(m);
    m->PageControlEnter();
    QApplication::processEvents();
    RejillaHorario *g = m->RejillaActual;
    ASSERT_TRUE(g);
    // The focus leaving the data-entry window commits its tab, which marks
    // the sessions out of step; the solution window then regenerates them:
    // let that happen before the sessions are looked at.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->RectCelda(1, 1).center());
    QApplication::processEvents();
    // The first placed cell of the teacher shown.
    const std::int32_t *o = OcupProf(m->RecursoActual);
    int d = -1, h = -1;
    for (int c = 0; c < NDias * NHoras * 2 && d < 0; c += 2)
        if (o[c] >= 0) {
            d = c / (NHoras * 2);
            h = c % (NHoras * 2) / 2;
        }
    ASSERT_GE(d, 0);
    const int s = o[IndiceCelda(d, h, 0)];
    const int inicio = Pila[s].Inicio;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->RectCelda(d + 1, h + 1).center());
    QApplication::processEvents();
    for (QToolButton *b : {w->SpeedButtonCopiar, w->SpeedButtonQuitar, w->SpeedButtonPoner,
                           w->SpeedButtonFijar, w->SpeedButtonfijartodo, w->SpeedButtonFijarhorario,
                           w->SpeedButtonMarcar, w->SpeedButtonMarcartodo})
        EXPECT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();

    w->SpeedButtonFijar->click();
    EXPECT_TRUE(Pila[s].Flags & kFijada);
    w->SpeedButtonMarcar->click();
    EXPECT_EQ(Pila[s].Flags & (kFijada | kMarcada), kMarcada);
    w->SpeedButtonQuitar->click();
    EXPECT_EQ(Pila[s].Inicio, -1);
    EXPECT_EQ(Edicion[0], s);
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        w->SpeedButtonPoner->click();
    }
    EXPECT_EQ(Pila[s].Inicio, inicio) << "put back where it was cut";
    Edicion[0] = -1;
    w->SpeedButtonCopiar->click();
    EXPECT_EQ(Edicion[0], o[IndiceCelda(d, h, 0)]);
    EXPECT_TRUE(EstanConectadas(Edicion[0], s));

    // The cell layout of the view in front: the large model, kept at once in
    // the configuration file of a data set that has its file.
    ArchivoDatos = prog.Ruta(QStringLiteral("escuela.dat"));
    ASSERT_TRUE(EscribeDatos(ArchivoDatos));
    EXPECT_TRUE(w->SpeedButtonConfCelda->isVisible() && w->SpeedButtonConfCelda->isEnabled());
    {
        RespuestaModal r([](QWidget *d) {
            d->findChild<QPushButton *>(QStringLiteral("BDefecto2"))->click();
            d->findChild<QPushButton *>(QStringLiteral("BOK"))->click();
        });
        w->SpeedButtonConfCelda->click();
    }
    EXPECT_EQ(ConfCeldaProfe.Rec.AnchoCelda, 172);
    EXPECT_EQ(g->AnchoColumna(1), 192);
    ASSERT_TRUE(QFile::exists(ArchivoConfig(2)));
    ConfigPorDefecto();
    ASSERT_TRUE(LeeConfig(2));
    EXPECT_EQ(ConfCeldaProfe.Rec.AnchoCelda, 172);

    // The copy button: the current teacher's timetable in the clipboard.
    EXPECT_TRUE(w->SpeedButtonCopiaClip->isVisible() && w->SpeedButtonCopiaClip->isEnabled());
    {
        RespuestaModal r([](QWidget *d) {
            d->findChild<QCheckBox *>(QStringLiteral("CBHorActual"))->setChecked(true);
            d->findChild<QPushButton *>(QStringLiteral("BOK"))->click();
        });
        w->SpeedButtonCopiaClip->click();
    }
    const QString copiado = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copiado.startsWith(QLatin1String("ZINICIO\t"))) << copiado.left(40).toStdString();
    EXPECT_EQ(copiado.count(QLatin1String("ZFIN")), 1);
    EventosDatos = 0;
    w->CierraVentanas();
    EventosDatos = 1;
}

} // namespace
