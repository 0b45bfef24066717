// Forms: modal results, docking, the memo's maximum length, colours,
// brushes and font heights.

#include "ui/acople.h"
#include "ui/colores.h"
#include "ui/formas.h"
#include "ui/fuentes.h"

#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

TEST(Formas, ModalResultsAreTheProgramsNumbers)
{
    struct
    {
        const char *como;
        std::function<void(FormaModal &)> fin;
        int esperado;
    } casos[] = {
        {"accept", [](FormaModal &f) { f.accept(); }, plat::RespOk},
        {"Escape", [](FormaModal &f) { QTest::keyClick(&f, Qt::Key_Escape); }, plat::RespCancelar},
        {"the frame's close button", [](FormaModal &f) { f.close(); }, plat::RespCancelar},
        {"shown again", [](FormaModal &f) { f.done(kModalOtraVez); }, 3},
        {"yes", [](FormaModal &f) { f.done(plat::RespSi); }, 6},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        FormaModal f;
        // Queued with no delay, the ending runs only once exec's event loop has started. Called
        // directly, it would act before exec and exec would block.
        QTimer::singleShot(0, &f, [&] { c.fin(f); });
        EXPECT_EQ(f.exec(), c.esperado);
    }
}

TEST(Formas, ADockedWindowFillsItsPanelWithoutAFrameAndAFloatingOneStaysWithTheMainWindow)
{
    QMainWindow principal;
    auto *panel = new QWidget;
    panel->setObjectName("PanelDat");
    principal.setCentralWidget(panel);
    principal.resize(600, 400);
    auto *datos = new QWidget;
    datos->setObjectName("MarcoDatos");
    datos->setStyleSheet("background: #d0e0ff");
    auto *otra = new QWidget;
    otra->setObjectName("FormPref");
    // Both windows are docked in the same panel, but only the shown one takes its room.
    AcoplaEnPanel(datos, panel);
    AcoplaEnPanel(otra, panel);
    otra->hide();
    datos->show();
    principal.show();
    QApplication::processEvents();
    EXPECT_TRUE(EstaAcoplada(datos));
    EXPECT_FALSE(datos->isWindow());
    EXPECT_EQ(datos->parentWidget(), panel);
    EXPECT_EQ(datos->geometry(), panel->rect()); // the hidden one takes no room
    GuardaCaptura(&principal, "acople");

    auto *soluc = new QWidget;
    soluc->setObjectName("MarcoSoluc_1");
    // Floating makes the window a top-level window that still has the main window as its parent.
    FlotaSobre(soluc, &principal);
    soluc->show();
    EXPECT_FALSE(EstaAcoplada(soluc));
    EXPECT_TRUE(soluc->isWindow());
    EXPECT_EQ(soluc->parentWidget(), &principal);
    // A docked window may float later, and dock again.
    FlotaSobre(otra, &principal);
    EXPECT_TRUE(otra->isWindow());
    AcoplaEnPanel(otra, panel);
    EXPECT_TRUE(EstaAcoplada(otra));
}

TEST(Formas, TheMemoKeepsToItsMaximumCountingLineBreaksAsStored)
{
    Memo m;
    m.PonLongitudMaxima(10);
    m.show();
    m.setFocus();
    QTest::keyClicks(&m, "abcd");
    QTest::keyClick(&m, Qt::Key_Return); // 4 + CR LF
    QTest::keyClicks(&m, "efghij");      // only "efgh" fits
    // 4 letters, plus 2 for the stored CR LF, plus 4 letters makes the maximum of 10.
    EXPECT_EQ(m.TextoCRLF(), "abcd\r\nefgh");
    EXPECT_EQ(m.Longitud(), 10);
    QTest::keyClick(&m, Qt::Key_Return); // no room for a line break
    EXPECT_EQ(m.Longitud(), 10);
    // Replacing a selection frees its room; a paste keeps what fits.
    m.selectAll();
    QApplication::clipboard()->setText("12345\r\n6789012");
    // Selecting everything frees all 10. The clipboard holds 5 + 2 + 7 = 14, so only "678" of the
    // last seven fits.
    m.paste();
    EXPECT_EQ(m.TextoCRLF(), "12345\r\n678");
    // Text set by code is taken whole.
    m.PonTextoCRLF("uno\r\ndos\r\ntres y mucho más");
    // The widget holds LF line breaks, and TextoCRLF gives them back as CR LF.
    EXPECT_EQ(m.toPlainText(), "uno\ndos\ntres y mucho más");
    // 3 + 2 + 3 + 2 + 16 = 26, past the maximum of 10, yet nothing is cut.
    EXPECT_EQ(m.Longitud(), 26);
}

TEST(Formas, ColoursBrushesAndFontHeights)
{
    struct
    {
        std::int32_t valor;
        QColor color;
    } colores[] = {
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x00DDDDFD, QColor(253, 221, 221)},
        {16777214, QColor(254, 255, 255)},
        {16777215, QColor()},
        {-1, QColor()},
    };
    for (const auto &c : colores) {
        EXPECT_EQ(ColorWindows(c.valor), c.color) << c.valor;
        if (c.color.isValid()) {
            EXPECT_EQ(ValorColorWindows(c.color), c.valor);
        }
    }
    const Qt::BrushStyle estilos[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                      Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                      Qt::CrossPattern, Qt::DiagCrossPattern};
    // Styles 0 to 7 map in order onto the array above. Style 9, outside that range, falls back to
    // a solid brush.
    for (int e = 0; e < 8; ++e)
        EXPECT_EQ(BrochaWindows(255, e).style(), estilos[e]) << e;
    EXPECT_EQ(EstiloBrocha(9), Qt::SolidPattern);
    // This colour value gives no brush even with style 0. A hatch style such as 4 keeps the
    // brush's colour.
    EXPECT_EQ(BrochaWindows(16777215, 0).style(), Qt::NoBrush);
    EXPECT_EQ(BrochaWindows(255, 4).color(), QColor(255, 0, 0));

    const int ppp = PixelesPorPulgada();
    EXPECT_GT(ppp, 0);
    QFont f("DejaVu Sans");
    f.setPointSize(8);
    // A point size gives a negative pixel height. For example, at 96 pixels per inch, 8 × 96 / 72
    // = 10.67, which rounds to 11, so the height is -11.
    EXPECT_EQ(AlturaFuente(f), -qRound(8 * ppp / 72.0));
    if (ppp == 96) {
        EXPECT_EQ(AlturaFuente(f), -11);
    }
    f.setPixelSize(13);
    // Once a pixel size is set, it comes back as it is and positive.
    EXPECT_EQ(AlturaFuente(f), 13);
}
