// The program at its own window size with a generated school solved by
// gen-run, used with the mouse where the grids show a row or a column only
// in part: every press, right press, double click and drop there acts on
// the cell under the pointer, and the popup's commands change that cell's
// session in the file saved through "Salvar datos" and read back. The
// session lists show every name whole, and the preference editor of the
// data-entry window takes a click on a cell cut by its panel's edge.

#include "celdas_vista.h"
#include "support/gen_run.h"
#include "ventana_soluc.h"

#include "app/mainform.h"
#include "core/archivo_datos.h"
#include "core/modulo.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "dialogs/prefer.h"
#include "engine/sesiones.h"
#include "platform/escritura.h"
#include "solution/editases.h"
#include "ui/navegador.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <cmath>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>

namespace {

// Every group's and room's abbreviation lengthened to the ten characters
// the data set allows, as a secondary school names them; the subject
// entries follow (a pattern keeps matching: the old name starts the new).
void NombresLargos()
{
    auto alarga = [](char *abrev, const char *resto) {
        std::string n = std::string(abrev) + plat::AAnsi(QString::fromUtf8(resto));
        n.resize(std::min<std::size_t>(n.size(), 10));
        std::memset(abrev, 0, 11);
        std::memcpy(abrev, n.data(), n.size());
    };
    auto cambia = [&](ProfRec *lista, int n, const char *resto, auto &&enEntradas) {
        for (int i = 0; i < n; ++i) {
            if (lista[i].ID == IdVacio || lista[i].ABREV[0] == '*') continue;
            char viejo[11];
            std::memcpy(viejo, lista[i].ABREV, sizeof viejo);
            alarga(lista[i].ABREV, resto);
            for (int e = 0; e < MaxAsig; ++e)
                if (ListaAsig[e].ASIG[0]) enEntradas(ListaAsig[e], viejo, lista[i].ABREV);
        }
    };
    cambia(ListaGrup, NGrup, "-ºBachill", [](AsigRec &e, const char *viejo, const char *nuevo) {
        if (std::strcmp(e.GRUP, viejo) == 0) std::memcpy(e.GRUP, nuevo, 11);
    });
    cambia(ListaAula, NAula, "-Aula2º", [](AsigRec &e, const char *viejo, const char *nuevo) {
        for (auto &a : e.AULA)
            if (std::strcmp(a, viejo) == 0) std::memcpy(a, nuevo, 11);
    });
}

// The school of seed 2 (more teachers than groups), solved by gen-run once
// for every test; with long names or as generated.
QString EscuelaResuelta(bool largos)
{
    static QTemporaryDir dir;
    static QString rutas[2];
    QString &ruta = rutas[largos ? 1 : 0];
    if (!ruta.isEmpty()) return ruta;
    escuela::GeneraEscuela(escuela::Perfil::Escuela, 2);
    if (largos) NombresLargos();
    const QString base = largos ? QStringLiteral("largos") : QStringLiteral("escuela");
    ruta = ResuelveConGenRun(dir.filePath(base + QStringLiteral(".DAT")),
                             dir.filePath(base + QStringLiteral("_resuelta.DAT")), 2);
    return ruta;
}

// A body cell of the grid in front: where it stands and what it holds.
class CeldasEnParte : public VistaAbierta
{
protected:
    void SetUp() override
    {
        VistaAbierta::SetUp();
        // The program's own size.
        ASSERT_NO_FATAL_FAILURE(Muestra());
        tamano = w->size();
        ASSERT_NO_FATAL_FAILURE(AbreCopia(EscuelaResuelta(largos_), Archivo()));
        ASSERT_GT(NProf, NGrup);
        ASSERT_NO_FATAL_FAILURE(TomaVentana());
    }

    static bool Sola(int s)
    {
        int n = 0;
        RecorreAnillo(s, [&](int, SesionRec &) {
            ++n;
            return true;
        });
        return n == 1;
    }

    // The cells a popup test uses, in the view of the kind asked: a cell
    // cut by the grid's edge holding a session, and a whole one holding
    // another, not connected to it, both neither fixed nor marked.
    void CeldasParaMandos(bool columna, Celda &enParte, Celda &entera)
    {
        if (columna) {
            Elige(m->TabProfes);
            // A first click shows the session panel beside the window,
            // which narrows the grid.
            QTest::mouseClick(G()->viewport(), Qt::LeftButton, {}, G()->RectCelda(1, 1).center());
            ASSERT_NO_FATAL_FAILURE(EsperaDobleClic());
            // The last column in sight is cut; a row whole at the top whose
            // teacher has a session there.
            int c = -1;
            for (int k = 1; k < G()->NumColumnas() && c < 0; ++k)
                if (EnParte(k, 1)) c = k;
            ASSERT_GT(c, 0) << "a column cut by the grid's edge";
            for (int f = 1; f < G()->NumFilas() && enParte.sesion < 0; ++f) {
                G()->PonPrimeraFilaVisible(f);
                QApplication::processEvents();
                if (!EnParte(c, f) || G()->RectCelda(c, f).height() < G()->AltoFila(f)) continue;
                const Celda x = Describe(c, f);
                if (x.sesion < 0 || Pila[x.sesion].Flags) continue;
                for (int k = 1; k < c && entera.sesion < 0; ++k) {
                    const Celda y = Describe(k, f);
                    if (Entera(k, f) && y.sesion >= 0 && !Pila[y.sesion].Flags &&
                        !EstanConectadas(x.sesion, y.sesion))
                        entera = y;
                }
                if (entera.sesion >= 0) enParte = x;
            }
        } else {
            Elige(m->TabProfe);
            int f = -1;
            for (int k = 1; k < G()->NumFilas() && f < 0; ++k)
                if (EnParte(1, k)) f = k;
            ASSERT_GT(f, 0) << "a row cut by the grid's edge";
            const int hora = Describe(1, f).hora;
            // A teacher with a session there and another in the first row.
            for (int t = 0; t < NProf && enParte.sesion < 0; ++t) {
                if (ListaProf[t].ID == IdVacio || ListaProf[t].ABREV[0] == '*') continue;
                for (int d = 0; d < NDias && enParte.sesion < 0; ++d) {
                    const int s = OcupProf(t)[IndiceCelda(d, hora, 0)];
                    if (s < 0 || Pila[s].Flags) continue;
                    for (int d2 = 0; d2 < NDias; ++d2) {
                        const int a = OcupProf(t)[IndiceCelda(d2, hora - f + 1, 0)];
                        if (a >= 0 && !Pila[a].Flags && !EstanConectadas(a, s) && d2 != d) {
                            ASSERT_TRUE(m->wwSearchDialogProf->Localiza(plat::DesdeAnsi(ListaProf[t].ABREV)));
                            QApplication::processEvents();
                            ASSERT_EQ(m->RecursoActual, t);
                            enParte = Describe(d + 1, f);
                            entera = Describe(d2 + 1, 1);
                            break;
                        }
                    }
                }
            }
        }
        ASSERT_GE(enParte.sesion, 0);
        ASSERT_GE(entera.sesion, 0);
        ASSERT_TRUE(EnParte(enParte.col, enParte.fila));
        ASSERT_TRUE(Entera(entera.col, entera.fila));
    }

    QSize tamano;
    bool largos_ = false;
};

// ---------------------------------------------------------------------------
// The popup's commands on a cell shown in part

enum class Mando { Cortar, Fijar, Marcar };

class MandosEnParte : public CeldasEnParte, public ::testing::WithParamInterface<std::tuple<bool, Mando>>
{
};

// Left click a whole cell, right click one cut by the grid's edge, choose
// from the popup: in the file saved and read back the right-clicked cell's
// session is cut, fixed or marked, the one clicked before untouched.
TEST_P(MandosEnParte, ThePopupActsOnTheCellRightClicked)
{
    const bool columna = std::get<0>(GetParam());
    const Mando mando = std::get<1>(GetParam());
    Celda enParte, entera;
    ASSERT_NO_FATAL_FAILURE(CeldasParaMandos(columna, enParte, entera));
    const int s = enParte.sesion, a = entera.sesion;
    const int inicioS = Pila[s].Inicio, inicioA = Pila[a].Inicio, asigS = Pila[s].Asig;
    EXPECT_EQ(w->size(), tamano) << "the window keeps its size";

    Clic(entera);
    ASSERT_NO_FATAL_FAILURE(EsLaElegida(entera));
    ASSERT_EQ(Edicion[2], a);
    Derecho(enParte);
    ASSERT_NO_FATAL_FAILURE(EsLaElegida(enParte));
    EXPECT_EQ(Edicion[2], s) << "the panel shows the right-clicked cell";
    if (mando == Mando::Cortar)
        GuardaCaptura(w.get(), columna ? "parcial_popup_columna" : "parcial_popup_fila");
    EligeItem(mando == Mando::Cortar ? m->MQuitar : mando == Mando::Fijar ? m->MFijar : m->MMarcar);

    ASSERT_NO_FATAL_FAILURE(GuardaYLee());
    ASSERT_EQ(Pila[s].Asig, asigS);
    EXPECT_EQ(Pila[a].Inicio, inicioA);
    EXPECT_EQ(Pila[a].Flags, 0) << "the cell chosen before";
    switch (mando) {
    case Mando::Cortar:
        EXPECT_EQ(Pila[s].Inicio, -1);
        EXPECT_EQ(OcupProf(enParte.recurso)[IndiceCelda(enParte.dia, enParte.hora, 0)], -1);
        break;
    case Mando::Fijar:
    case Mando::Marcar:
        EXPECT_EQ(Pila[s].Inicio, inicioS);
        RecorreAnillo(s, [&](int i, SesionRec &x) {
            EXPECT_EQ(x.Flags, mando == Mando::Fijar ? kFijada : kMarcada) << i;
            return true;
        });
        break;
    }
}

std::string NombreMando(const ::testing::TestParamInfo<std::tuple<bool, Mando>> &i)
{
    static const char *const mandos[] = {"Cortar", "Fijar", "Marcar"};
    return std::string(std::get<0>(i.param) ? "Columna" : "Fila") + mandos[int(std::get<1>(i.param))];
}

INSTANTIATE_TEST_SUITE_P(FilaYColumna, MandosEnParte,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Mando::Cortar, Mando::Fijar, Mando::Marcar)),
                         NombreMando);

// ---------------------------------------------------------------------------
// Press, double click and drop

// A left press on a cell cut by the grid's edge, row or column, makes it the
// chosen cell at once; once no double click can follow the grid brings it
// into sight, still the chosen one. A double click there edits its session.
TEST_F(CeldasEnParte, APressOrADoubleClickOnACellShownInPartChoosesIt)
{
    for (bool columna : {false, true}) {
        SCOPED_TRACE(columna ? "columna" : "fila");
        Celda enParte, entera;
        ASSERT_NO_FATAL_FAILURE(CeldasParaMandos(columna, enParte, entera));
        const int arriba = G()->PrimeraFilaVisible(), izquierda = G()->PrimeraColumnaVisible();
        // Seen before the event loop runs again, whatever time the click
        // took: the grid waits for the double-click time to pass.
        QTest::mouseClick(G()->viewport(), Qt::LeftButton, {}, Punto(enParte));
        EXPECT_EQ(G()->PrimeraFilaVisible(), arriba) << "nothing moves under the pointer";
        EXPECT_EQ(G()->PrimeraColumnaVisible(), izquierda);
        EXPECT_TRUE(G()->VistaPendiente());
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(EsLaElegida(enParte));
        EXPECT_EQ(Edicion[2], enParte.sesion);
        EXPECT_EQ(m->ConfVista->Rec.CursorSesion, enParte.sesion);
        EsperaDobleClic();
        EXPECT_TRUE(Entera(enParte.col, enParte.fila)) << "brought into sight";
        ASSERT_NO_FATAL_FAILURE(EsLaElegida(enParte));
        GuardaCaptura(w.get(), columna ? "parcial_elegida_columna" : "parcial_elegida_fila");

        // Back as it was; a double click as the system delivers it.
        G()->PonPrimeraFilaVisible(arriba);
        G()->PonPrimeraColumnaVisible(izquierda);
        Clic(entera);
        EsperaDobleClic();
        G()->PonPrimeraFilaVisible(arriba);
        G()->PonPrimeraColumnaVisible(izquierda);
        ASSERT_TRUE(EnParte(enParte.col, enParte.fila));
        int editada = -1;
        {
            RespuestaModal r([&](QWidget *v) {
                auto *e = dynamic_cast<TFormEditarSesion1 *>(v);
                ASSERT_TRUE(e);
                editada = e->SesionEditada;
                e->BCerrar->click();
            });
            const QPoint p = Punto(enParte);
            QTest::mousePress(G()->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseRelease(G()->viewport(), Qt::LeftButton, {}, p);
            QMouseEvent doble(QEvent::MouseButtonDblClick, p, G()->viewport()->mapToGlobal(p), Qt::LeftButton,
                              Qt::LeftButton, {});
            QApplication::sendEvent(G()->viewport(), &doble);
            QTest::mouseRelease(G()->viewport(), Qt::LeftButton, {}, p);
        }
        EXPECT_EQ(editada, enParte.sesion);
        ASSERT_NO_FATAL_FAILURE(EsLaElegida(enParte));
    }
}

// A session dragged from a whole cell and dropped on a cell cut by the
// grid's edge, free for its teacher and group, goes there: the drop's cell
// is the chosen one, and the file saved and read back has it there.
TEST_F(CeldasEnParte, ADropOnACellShownInPartMovesTheSessionThere)
{
    Elige(m->TabProfe);
    int f = -1;
    for (int k = 1; k < G()->NumFilas() && f < 0; ++k)
        if (EnParte(1, k)) f = k;
    ASSERT_GT(f, 1);
    const int horaParte = Describe(1, f).hora, horaEntera = Describe(1, 1).hora;
    // A teacher with a one-hour session in the first row and, another day,
    // a free cut cell where the session's group is free too.
    int t = -1, s = -1, dOrigen = -1, dDestino = -1;
    for (int p = 0; p < NProf && t < 0; ++p) {
        if (ListaProf[p].ID == IdVacio || ListaProf[p].ABREV[0] == '*') continue;
        for (int d = 0; d < NDias && t < 0; ++d) {
            const int x = OcupProf(p)[IndiceCelda(d, horaEntera, 0)];
            if (x < 0 || Pila[x].Flags || !Sola(x) || Pila[x].Grup < 0 || Pila[x].Grup >= NGrup) continue;
            for (int d2 = 0; d2 < NDias; ++d2) {
                const int celda = IndiceCelda(d2, horaParte, 0);
                if (d2 == d || OcupProf(p)[celda] >= 0 || OcupProf(p)[celda + 1] >= 0 ||
                    OcupGrup(Pila[x].Grup)[celda] >= 0 || OcupGrup(Pila[x].Grup)[celda + 1] >= 0)
                    continue;
                t = p;
                s = x;
                dOrigen = d;
                dDestino = d2;
                break;
            }
        }
    }
    ASSERT_GE(t, 0) << "a session that can go to the cut row";
    ASSERT_TRUE(m->wwSearchDialogProf->Localiza(plat::DesdeAnsi(ListaProf[t].ABREV)));
    QApplication::processEvents();
    const Celda origen = Describe(dOrigen + 1, 1), destino = Describe(dDestino + 1, f);
    ASSERT_EQ(origen.sesion, s);
    ASSERT_TRUE(EnParte(destino.col, destino.fila));

    Visor visor(plat::RespOk);
    QTest::mousePress(G()->viewport(), Qt::LeftButton, {}, Punto(origen));
    QTest::mouseMove(G()->viewport(), Punto(destino));
    QTest::mouseRelease(G()->viewport(), Qt::LeftButton, {}, Punto(destino));
    QApplication::processEvents();
    EXPECT_FALSE(visor.imposible) << visor.lineas.join('\n').toStdString();
    EXPECT_EQ(Pila[s].Inicio, IndiceCelda(dDestino, horaParte, 0));
    ASSERT_NO_FATAL_FAILURE(EsLaElegida(destino));
    EsperaDobleClic();
    GuardaCaptura(w.get(), "parcial_soltada");

    ASSERT_NO_FATAL_FAILURE(GuardaYLee());
    EXPECT_EQ(Pila[s].Inicio, IndiceCelda(dDestino, horaParte, 0));
    EXPECT_EQ(OcupProf(t)[IndiceCelda(dDestino, horaParte, 0)], s);
    EXPECT_EQ(OcupProf(t)[IndiceCelda(dOrigen, horaEntera, 0)], -1);
}

// ---------------------------------------------------------------------------
// The session lists

// "Sin colocar" and "Colocadas" of a school whose groups and rooms have
// names of the whole ten characters: every text of every column fits its
// cell, and the window keeps its size.
class ListasNombresLargos : public CeldasEnParte
{
protected:
    ListasNombresLargos() { largos_ = true; }
};

TEST_F(ListasNombresLargos, TheSessionListsShowEveryNameWhole)
{
    ASSERT_GT(NGrup, 0);
    EXPECT_EQ(std::strlen(ListaGrup[0].ABREV), 10u);
    for (Pagina *p : {m->TabSinColocar, m->TabColocadas}) {
        Elige(p);
        RejillaDatos *g = p == m->TabSinColocar ? m->DBGridSinColocar : m->DBGridColocadas;
        ASSERT_GT(g->Modelo()->rowCount(), 0);
        // The text's margins in its cell, and the grid line.
        const int margen = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 1;
        const QFontMetricsF fm(g->font());
        int largos = 0;
        for (int c = 0; c < g->Modelo()->columnCount(); ++c) {
            if (g->isColumnHidden(c)) continue;
            for (int r = 0; r < g->Modelo()->rowCount(); ++r) {
                const QString t = g->Modelo()->index(r, c).data().toString();
                const int ancho = int(std::ceil(fm.horizontalAdvance(t))) + margen;
                EXPECT_LE(ancho, g->columnWidth(c))
                    << g->CampoDeColumna(c).toStdString() << " " << t.toStdString();
                if (ancho > g->columnWidth(c)) break;
                largos += t.contains(QStringLiteral("-ºBach")) || t.contains(QStringLiteral("-Aula"));
            }
        }
        EXPECT_GT(largos, 0) << "the long names are listed";

        EXPECT_EQ(w->size(), tamano);
        Asienta();
        GuardaCaptura(w.get(), p == m->TabSinColocar ? "parcial_sincolocar" : "parcial_colocadas");
    }
}

// On "Colocadas", a left click on the first row and then a right click on
// the last row, shown in part: the popup's "Copiar" takes that row's
// session; a double click on it edits that session. The list does not move
// under the pointer.
TEST_F(CeldasEnParte, ASessionListRowShownInPartTakesTheRightClickAndTheDoubleClick)
{
    Elige(m->TabColocadas);
    RejillaDatos *g = m->DBGridColocadas;
    QWidget *vp = g->viewport();
    const int columna = g->ColumnaDeCampo(QStringLiteral("GRUP"));
    const int fila = BajaHastaFilaEnParte(g, columna);
    ASSERT_GT(fila, 0) << "a row cut by the list's edge";
    const QRect r = g->visualRect(g->Modelo()->index(fila, columna));
    const QPoint enParte(r.center().x(), (r.top() + vp->height()) / 2);
    auto sesionDe = [&](int f) {
        plat::Tabla &t = DataMod->TablaColocadas;
        return t
            .Valor(g->Modelo()->index(f, 0).data(ModeloTabla::RolRegistro).toLongLong(),
                   t.FieldByName(QStringLiteral("POSICION")).Index())
            .toInt();
    };
    TomaFilaEnParte(g, columna, fila, enParte, m->PopupMenuOtrosInformes, m->MCopiar2, sesionDe(fila));
}

// ---------------------------------------------------------------------------
// The data-entry window's condition grids

// The preference editor beside the subject entries shows four grids in two
// columns; the right one is cut by the panel's edge at the window's size.
// A click on a cut cell chooses it, and a code typed lands in its slot.
TEST_F(CeldasEnParte, AConditionGridCellCutByThePanelTakesTheClick)
{
    TMarcoDatos *d = MarcoDatos;
    ASSERT_TRUE(d);
    QTabBar *pestanas = d->PageControl->Pestanas();
    // A teacher's grid first: the editor beside the data-entry window.
    pestanas->setCurrentIndex(d->TabProfes->Indice());
    QApplication::processEvents();
    d->wwDBNavigator1->Pulsa(kNavSiguiente);
    Asienta();
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    EXPECT_EQ(w->size(), tamano) << "the window keeps its size";
    GuardaCaptura(w.get(), "parcial_datos_profesor");
    pestanas->setCurrentIndex(d->TabAsig->Indice());
    QApplication::processEvents();
    Asienta();
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    EXPECT_EQ(w->size(), tamano) << "the window keeps its size";
    GuardaCaptura(w.get(), "parcial_datos_preferencias");
    QWidget *area = FormPref->ScrollBox1->viewport();
    // A cell of a grid shown, cut by the panel's edge by at least a third;
    // the user narrows the panel until one is.
    TablaVirtual *grid = nullptr;
    int fila = -1, col = -1;
    auto busca = [&] {
        for (TablaVirtual *g :
             {FormPref->gridPref, FormPref->gridPrefProf, FormPref->gridPrefGrup, FormPref->gridPrefAula}) {
            if (!g->isVisible() || grid) continue;
            for (int f = g->NumFilas() - 1; f >= 1 && !grid; --f)
                for (int c = g->NumColumnas() - 1; c >= 1 && !grid; --c) {
                    const QRect r = g->RectCelda(c, f);
                    const QRect enArea(g->viewport()->mapTo(area, r.topLeft()), r.size());
                    const QRect vista = enArea.intersected(area->rect());
                    if (!vista.isEmpty() && vista != enArea && vista.width() >= r.width() / 3 &&
                        vista.height() >= r.height() / 3) {
                        grid = g;
                        fila = f;
                        col = c;
                    }
                }
        }
    };
    for (int ancho = w->AnchoPanelInfo(); ancho > 100 && !grid; ancho -= 3) {
        w->PonAnchoPanelInfo(ancho);
        QApplication::processEvents();
        busca();
    }
    ASSERT_TRUE(grid) << "a condition grid cut by the panel's edge";
    const QRect r = grid->RectCelda(col, fila);
    const QRect vista = QRect(grid->viewport()->mapTo(area, r.topLeft()), r.size()).intersected(area->rect());
    const QPoint p = grid->viewport()->mapFrom(area, vista.center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
    EXPECT_EQ(grid->FilaActiva(), fila);
    EXPECT_EQ(grid->ColumnaActiva(), col);
    const int logica = FormPref->ColumnaActiva(grid);
    const char antes = FormPref->CodigoEn(grid, fila, logica);
    const char nuevo = antes == 'z' ? 'x' : 'z';
    QTest::keyClick(grid, nuevo);
    EXPECT_EQ(FormPref->CodigoEn(grid, fila, logica), nuevo);
    GuardaCaptura(w.get(), "parcial_datos_preferencia_puesta");
}

} // namespace
