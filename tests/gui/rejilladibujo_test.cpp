// The owner-drawn grid and the virtual table: geometry, the current cell,
// the key and mouse hooks, and what they paint (on a recording canvas, and
// on screen).

#include "ui/rejilladibujo.h"

#include "support/gui/ventanas.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

namespace {

using Trazo = LienzoGrabador::Trazo;

// Five columns (the heading one 50 wide, the rest 40) and five rows (the
// heading one 20 high, the rest 30), lines 1 wide, in a 150 x 120 area.
class DibujoPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g.setFrameShape(QFrame::NoFrame);
        g.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g.PonTamanosDefecto(40, 30);
        g.PonDimensiones(5, 5);
        g.PonAnchoColumna(0, 50);
        g.PonAltoFila(0, 20);
        g.PonColores(QColor(255, 243, 221), QColor(255, 239, 206));
        g.resize(150, 120);
        g.show();
        Activa(&g);
        g.setFocus();
    }
    QPoint Centro(int c, int f) { return g.RectCelda(c, f).center(); }
    RejillaDibujo g;
};

} // namespace

TEST_F(DibujoPrueba, CellsUnderPointsAndTheirRectangles)
{
    EXPECT_EQ(g.AreaVisible(), QRect(0, 0, 150, 120));
    const struct
    {
        QPoint punto, celda;
    } puntos[] = {
        {{10, 10}, {0, 0}},   {{50, 10}, {0, 0}}, // a grid line belongs to the cell before it
        {{51, 10}, {1, 0}},   {{60, 25}, {1, 1}},  {{140, 100}, {3, 3}},
        {{149, 119}, {3, 4}}, {{-1, 5}, {-1, -1}}, {{200, 5}, {-1, -1}},
    };
    for (const auto &p : puntos)
        EXPECT_EQ(g.CeldaEn(p.punto), p.celda) << p.punto.x() << "," << p.punto.y();
    EXPECT_EQ(g.RectCelda(0, 0), QRect(0, 0, 50, 20));
    EXPECT_EQ(g.RectCelda(1, 1), QRect(51, 21, 40, 30));
    // Partly out of sight: cut at the area's edge; wholly out: empty.
    EXPECT_EQ(g.RectCelda(3, 1), QRect(133, 21, 17, 30));
    EXPECT_EQ(g.RectCelda(3, 4), QRect(133, 114, 17, 6));
    EXPECT_TRUE(g.RectCelda(4, 1).isEmpty());
    EXPECT_EQ(g.ColumnasVisibles(), 2);
    EXPECT_EQ(g.FilasVisibles(), 3);
    // Scrolled by a column: the headings stay, the rest moves under them.
    g.PonPrimeraColumnaVisible(2);
    EXPECT_EQ(g.PrimeraColumnaVisible(), 2);
    EXPECT_EQ(g.RectCelda(2, 1), QRect(51, 21, 40, 30));
    EXPECT_TRUE(g.RectCelda(1, 1).isEmpty());
    EXPECT_EQ(g.CeldaEn({60, 25}), QPoint(2, 1));
}

TEST_F(DibujoPrueba, PaintsThroughTheCanvasWithTheWindowsPainter)
{
    g.OnDrawCell = [](Lienzo &l, int c, int f, const QRect &r, EstadoCelda e) {
        if (c == 2 && f == 2) {
            l.brocha = {QColor(146, 139, 167), 6};
            l.Rellena(r);
            l.pluma = {Qt::black, 1};
            l.Linea(QPoint(r.left() - 1, r.bottom()), QPoint(r.right() + 1, r.bottom()));
            return;
        }
        if (e.fija) return;
        l.colorFuente = Qt::blue;
        l.TextoEnRect(r, r.left() + 5, r.top(), QString("%1,%2").arg(c).arg(f));
    };
    g.PonCelda(2, 1);
    LienzoGrabador l;
    g.Pinta(l, g.AreaVisible());

    // Every visible cell first filled in its colour; headings in the fixed one.
    const auto heading = l.Dentro(QRect(0, 0, 50, 20));
    ASSERT_FALSE(heading.empty());
    EXPECT_EQ(heading.front().tipo, Trazo::Tipo::Relleno);
    EXPECT_EQ(heading.front().brocha.color, QColor(255, 239, 206));
    const auto cuerpo = l.Dentro(QRect(51, 21, 40, 30));
    ASSERT_GE(cuerpo.size(), 2u);
    EXPECT_EQ(cuerpo[0].tipo, Trazo::Tipo::Relleno);
    EXPECT_EQ(cuerpo[0].brocha.color, QColor(255, 243, 221));
    EXPECT_EQ(cuerpo[1].tipo, Trazo::Tipo::Texto);
    EXPECT_EQ(cuerpo[1].texto, "1,1");
    EXPECT_EQ(cuerpo[1].desde, QPoint(56, 21));
    EXPECT_EQ(cuerpo[1].colorFuente, QColor(Qt::blue));
    // The window's hatched brush and its line, as it set them.
    const auto marcada = l.Dentro(QRect(91, 52, 43, 31));
    ASSERT_GE(marcada.size(), 3u);
    EXPECT_EQ(marcada[1].brocha, (Lienzo::Brocha{QColor(146, 139, 167), 6}));
    EXPECT_EQ(marcada[2].tipo, Trazo::Tipo::Linea);
    EXPECT_EQ(marcada[2].desde, QPoint(91, 81)); // the bottom row of the cell
    // The current cell's focus rectangle, while the grid has the focus.
    int focos = 0;
    for (const Trazo &t : l.trazos)
        if (t.tipo == Trazo::Tipo::Foco) {
            ++focos;
            EXPECT_EQ(t.rect, QRect(92, 21, 40, 30));
        }
    EXPECT_EQ(focos, 1);
    EXPECT_EQ(l.Textos(),
              QStringList({"1,1", "2,1", "3,1", "1,2", "3,2", "1,3", "2,3", "3,3", "1,4", "2,4", "3,4"}));
    // Without default drawing the window paints alone.
    g.PonDibujoPorDefecto(false);
    l.Vacia();
    g.Pinta(l, QRect(51, 21, 40, 30));
    ASSERT_EQ(l.Dentro(QRect(51, 21, 40, 30)).size(), 1u);
    EXPECT_EQ(l.Dentro(QRect(51, 21, 40, 30)).front().tipo, Trazo::Tipo::Texto);
}

TEST_F(DibujoPrueba, TheCurrentCellFollowsClicksOfEitherButtonAndArrows)
{
    QStringList log;
    g.OnMouseDown = [&](QMouseEvent *e) {
        log << QString("down %1 %2,%3")
                   .arg(e->button() == Qt::LeftButton ? "izq" : "der")
                   .arg(g.Columna())
                   .arg(g.Fila());
    };
    g.OnMouseUp = [&](QMouseEvent *) { log << "up"; };
    g.OnDblClick = [&] { log << "dbl"; };
    EXPECT_EQ(QPoint(g.Columna(), g.Fila()), QPoint(1, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, Centro(2, 2));
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, Centro(1, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, Centro(0, 1)); // a heading
    EXPECT_EQ(log, QStringList({"down izq 2,2", "up", "down der 1,1", "up", "down izq 1,1", "up"}));
    log.clear();
    // A double click as the system delivers it: press, release, double click, release.
    const QPoint p = Centro(1, 2);
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, p);
    QMouseEvent doble(QEvent::MouseButtonDblClick, p, g.viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(g.viewport(), &doble);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(log, QStringList({"down izq 1,2", "up", "dbl", "down izq 1,2", "up"}));

    // A refused cell is not entered.
    g.OnSelectCell = [](int c, int) { return c != 3; };
    QTest::keyClick(&g, Qt::Key_Right);
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(g.Columna(), 2);
    g.OnSelectCell = nullptr;
    // Moving out of sight scrolls.
    QTest::keyClick(&g, Qt::Key_Right);
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(g.Columna(), 4);
    EXPECT_EQ(g.PrimeraColumnaVisible(), 3);
    EXPECT_EQ(g.RectCelda(4, 2), QRect(92, 52, 40, 30));
    QTest::keyClick(&g, Qt::Key_Home);
    EXPECT_EQ(g.Columna(), 1);
    EXPECT_EQ(g.PrimeraColumnaVisible(), 1);
}

// The last column and row show only in part (17 and 6 pixels). Every press,
// double click and drop there lands on that cell, which the grid brings
// into sight only once no double click can follow: the pointer stays on
// the cell the user aimed at for the release and the second click.
TEST_F(DibujoPrueba, ACellShownInPartTakesThePressAndComesIntoSightAfterwards)
{
    ASSERT_EQ(g.RectCelda(3, 2).width(), 17);
    ASSERT_EQ(g.RectCelda(1, 4).height(), 6);
    QStringList log;
    auto celda = [&](const char *que, QMouseEvent *e) {
        const QPoint c = g.CeldaEn(e->position().toPoint());
        log << QString("%1 %2,%3 en %4,%5").arg(que).arg(g.Columna()).arg(g.Fila()).arg(c.x()).arg(c.y());
    };
    g.OnMouseDown = [&](QMouseEvent *e) { celda("down", e); };
    g.OnMouseUp = [&](QMouseEvent *e) { celda("up", e); };
    g.OnDblClick = [&] { log << QString("dbl %1,%2").arg(g.Columna()).arg(g.Fila()); };
    const QPoint columna(140, 60), fila(70, 116);
    // Once no double click can follow, the cell the mouse chose has come
    // into sight: nothing waits to move the grid any more.
    auto enVista = [&] { return EsperaQue([&] { return !g.VistaPendiente(); }); };

    // The view as it starts, nothing waiting to come into sight.
    auto inicio = [&] {
        ASSERT_TRUE(enVista());
        g.PonPrimeraColumnaVisible(1);
        g.PonPrimeraFilaVisible(1);
        log.clear();
    };
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        g.PonCelda(1, 1);
        inicio();
        QTest::mouseClick(g.viewport(), b, {}, columna);
        EXPECT_EQ(log, QStringList({"down 3,2 en 3,2", "up 3,2 en 3,2"})) << b;
        EXPECT_EQ(g.PrimeraColumnaVisible(), 1) << "not under the pointer";
        EXPECT_TRUE(g.VistaPendiente());
        ASSERT_TRUE(enVista());
        EXPECT_EQ(QPoint(g.Columna(), g.Fila()), QPoint(3, 2));
        EXPECT_EQ(g.RectCelda(3, 2).size(), QSize(40, 30)) << "now wholly in sight";

        inicio();
        QTest::mouseClick(g.viewport(), b, {}, fila);
        EXPECT_EQ(log, QStringList({"down 1,4 en 1,4", "up 1,4 en 1,4"})) << b;
        EXPECT_EQ(g.PrimeraFilaVisible(), 1) << "not under the pointer";
        ASSERT_TRUE(enVista());
        EXPECT_EQ(QPoint(g.Columna(), g.Fila()), QPoint(1, 4));
        EXPECT_EQ(g.RectCelda(1, 4).size(), QSize(40, 30));
    }

    // A double click on the cut row: both presses land on it.
    g.PonCelda(2, 1);
    inicio();
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, fila);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, fila);
    QMouseEvent doble(QEvent::MouseButtonDblClick, fila, g.viewport()->mapToGlobal(fila), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(g.viewport(), &doble);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, fila);
    EXPECT_EQ(log, QStringList(
                       {"down 1,4 en 1,4", "up 1,4 en 1,4", "dbl 1,4", "down 1,4 en 1,4", "up 1,4 en 1,4"}));

    // A drag from a whole cell dropped on the cut column.
    inicio();
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, Centro(1, 1));
    QTest::mouseMove(g.viewport(), QPoint(140, 90));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, QPoint(140, 90));
    EXPECT_EQ(log, QStringList({"down 1,1 en 1,1", "up 1,1 en 3,3"}));

    // The user's own scrolling meanwhile keeps the view the user chose.
    inicio();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, columna);
    g.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_FALSE(g.VistaPendiente()) << "nothing waits to move the grid";
    ASSERT_TRUE(enVista());
    EXPECT_EQ(QPoint(g.Columna(), g.Fila()), QPoint(3, 2));
    EXPECT_EQ(g.PrimeraColumnaVisible(), 1);
    // Keys bring the current cell into sight at once.
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.PrimeraColumnaVisible(), 2);
}

TEST_F(DibujoPrueba, TheKeyHookRunsBeforeTheGridsOwnMove)
{
    QStringList log;
    bool mitadInferior = true;
    // As the half-hour keys: Up in the lower half stays in the row.
    g.OnKeyDown = [&](int &tecla, Qt::KeyboardModifiers) {
        log << QString("down %1,%2").arg(g.Columna()).arg(g.Fila());
        if (tecla == Qt::Key_Up && mitadInferior) {
            mitadInferior = false;
            g.PonCelda(g.Columna(), g.Fila() + 1);
        } else if (tecla == Qt::Key_Delete) {
            tecla = 0;
        }
    };
    g.OnKeyUp = [&](int tecla, Qt::KeyboardModifiers) {
        log << QString("up %1,%2").arg(g.Columna()).arg(g.Fila());
    };
    QChar escrita;
    g.OnKeyPress = [&](QChar &k) { escrita = k; };
    g.PonCelda(1, 2);
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.Fila(), 2);
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.Fila(), 1);
    EXPECT_EQ(log, QStringList({"down 1,2", "up 1,2", "down 1,2", "up 1,1"}));
    QTest::keyClick(&g, Qt::Key_Delete);
    QTest::keyClick(&g, Qt::Key_X);
    EXPECT_EQ(escrita, QChar('x'));
}

TEST(TablaVirtual, CellsFromTheCallbacksAndTheActiveCellFromTheUser)
{
    TablaVirtual t;
    t.setFrameShape(QFrame::NoFrame);
    t.PonTamanosDefecto(50, 20);
    t.PonNumColumnas(4);
    t.PonLimiteFilas(4);
    t.PonEncabezados({"", "1ESOA", "1ESOB", "2ESOA"});
    t.OnGetCellData = [](int f, int c) {
        return c == 0 ? QString("P%1").arg(f) : QString("%1%2").arg(f).arg(c);
    };
    t.OnGetCellAttributes = [&](int f, int c, TablaVirtual::Atributos &a) {
        if (f < 1 || c < 1) return;
        if (f == t.FilaActiva() && c == t.ColumnaActiva()) {
            a.fondo = Qt::black;
            a.texto = Qt::white;
        } else if (c == 2) {
            a.fondo = QColor(128, 128, 128);
            a.texto = QColor(255, 255, 0);
        }
    };
    QList<QPoint> cambios;
    t.OnActiveCellChanged = [&](int f, int c) { cambios << QPoint(c, f); };
    t.resize(260, 120);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t, kEsperaMs));

    LienzoGrabador l;
    t.Pinta(l, t.AreaVisible());
    EXPECT_EQ(l.Textos(), QStringList({"", "1ESOA", "1ESOB", "2ESOA", "P1", "11", "12", "13", "P2", "21",
                                       "22", "23", "P3", "31", "32", "33"}));
    for (const Trazo &x : l.trazos)
        if (x.tipo == Trazo::Tipo::Texto && x.texto == "11") {
            EXPECT_EQ(x.brocha.color, QColor(Qt::black));
            EXPECT_EQ(x.colorFuente, QColor(Qt::white));
        } else if (x.tipo == Trazo::Tipo::Texto && x.texto == "22") {
            EXPECT_EQ(x.brocha.color, QColor(128, 128, 128));
            EXPECT_EQ(x.colorFuente, QColor(255, 255, 0));
        }
    // The user's moves are told; the window's own are not. Headings stay locked.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.RectCelda(3, 2).center());
    t.PonCeldaActiva(1, 1);
    QTest::keyClick(&t, Qt::Key_Down);
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.RectCelda(0, 2).center());
    EXPECT_EQ(cambios, QList<QPoint>({{3, 2}, {1, 2}}));
    EXPECT_EQ(QPoint(t.ColumnaActiva(), t.FilaActiva()), QPoint(1, 2));
    GuardaCaptura(&t, "tabla_virtual");
}

TEST(RejillaDibujo, ATimetableLikeGridOnScreen)
{
    RejillaDibujo g;
    const QStringList dias = {"", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes"};
    g.PonTamanosDefecto(100, 34);
    g.PonDimensiones(6, 7);
    g.PonAnchoColumna(0, 50);
    g.PonAltoFila(0, 18);
    g.PonColores(QColor(255, 243, 221), QColor(255, 239, 206));
    g.PonRedimensionable(true, true);
    g.OnDrawCell = [&](Lienzo &l, int c, int f, const QRect &r, EstadoCelda e) {
        l.brocha = {QColor(255, 239, 205), 0};
        if (f == 0 && c > 0) l.TextoEnRect(r, r.left() + 5, r.top(), dias[c]);
        if (c == 0 && f > 0) l.TextoEnRect(r, r.left() + 5, r.top(), QString("%1:00").arg(7 + f));
        if (e.fija) return;
        if ((c + f) % 3 == 0) {
            l.brocha = {(c == 2 ? QColor(128, 128, 128) : QColor(224, 224, 224)), 0};
            l.colorFuente = c == 2 ? Qt::white : Qt::black;
            l.Rellena(r);
            l.TextoEnRect(QRect(r.left(), r.top(), r.width(), 17), r.left() + 2, r.top(), "MAT 1ESOA");
        }
        if (f == 3) {
            l.pluma = {Qt::black, 1};
            l.Linea(QPoint(r.left() - 1, r.bottom()), QPoint(r.right() + 2, r.bottom()));
        }
        if (c == 2 && f == 2) l.RectanguloFoco(r.adjusted(2, 2, -2, -2));
    };
    g.resize(620, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g, kEsperaMs));

    // The picture saved, read back: what the painter asked for, on screen.
    const QImage img(GuardaCaptura(&g, "rejilla_dibujo"));
    ASSERT_FALSE(img.isNull());
    const QPoint origen = g.viewport()->mapTo(&g, QPoint(0, 0));
    auto pixel = [&](int x, int y) { return img.pixelColor(origen + QPoint(x, y)); };
    // The colour of a cell below its line of text, where nothing is written.
    auto fondo = [&](int c, int f) {
        const QRect r = g.RectCelda(c, f);
        return pixel(r.left() + 3, r.bottom() - 4);
    };
    // Pixels of a colour within a band of a cell.
    auto cuenta = [&](const QRect &r, const std::function<bool(const QColor &)> &es) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += es(pixel(x, y));
        return n;
    };
    auto oscuro = [](const QColor &c) { return c.lightness() < 100; };
    auto arriba = [&](int c, int f) {
        const QRect r = g.RectCelda(c, f);
        return QRect(r.left(), r.top(), r.width(), 17);
    };
    EXPECT_EQ(fondo(3, 1), QColor(255, 243, 221)) << "the grid's own colour where the painter fills nothing";
    EXPECT_EQ(fondo(1, 2), QColor(224, 224, 224));
    EXPECT_EQ(fondo(2, 1), QColor(128, 128, 128));
    EXPECT_GT(cuenta(arriba(2, 1), [](const QColor &c) { return c.lightness() > 200; }), 20)
        << "white text on the dark cell";
    EXPECT_GT(cuenta(arriba(1, 2), oscuro), 20) << "black text on the light one";
    EXPECT_EQ(cuenta(arriba(3, 1), oscuro), 0);
    // The headings: filled by the painter's text, the day and the hour written.
    EXPECT_EQ(pixel(g.RectCelda(1, 0).right() - 2, 2), QColor(255, 239, 205));
    EXPECT_GT(cuenta(g.RectCelda(3, 0), oscuro), 20) << "Miércoles";
    EXPECT_GT(cuenta(g.RectCelda(0, 1), oscuro), 10) << "8:00";
    // The painter's line along the bottom of row 3, the grid's lines
    // between the cells, and the window's colour beyond the last column.
    const QRect r13 = g.RectCelda(1, 3), r12 = g.RectCelda(1, 2);
    EXPECT_EQ(pixel(r13.center().x(), r13.bottom()), QColor(Qt::black));
    EXPECT_NE(pixel(r12.center().x(), r12.bottom()), QColor(Qt::black));
    EXPECT_EQ(pixel(r12.right() + 1, r12.center().y()).rgb(), g.palette().color(QPalette::Mid).rgb());
    EXPECT_EQ(pixel(g.RectCelda(5, 1).right() + 20, r12.center().y()).rgb(),
              g.palette().color(QPalette::Window).rgb());
    // The focus rectangle inverts the dots along its edge.
    const QRect foco = g.RectCelda(2, 2).adjusted(2, 2, -2, -2);
    EXPECT_GT(cuenta(QRect(foco.left(), foco.top(), foco.width(), 1),
                     [&](const QColor &c) { return c != fondo(2, 2); }),
              foco.width() / 4);
}
