// The tests' keys and clicks take the road a user's take: queued in the
// window system, delivered by the event loop to the focus widget of their
// window, held while a loop leaves the user's input out, and a right click
// brings the context menu as the window system brings it.

#include "support/gui/cola.h"
#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

struct DosLineas
{
    QWidget ventana;
    QLineEdit *primera = new QLineEdit(&ventana);
    QLineEdit *segunda = new QLineEdit(&ventana);

    DosLineas()
    {
        auto *l = new QVBoxLayout(&ventana);
        l->addWidget(primera);
        l->addWidget(segunda);
        ventana.show();
        Activa(&ventana);
        segunda->setFocus();
    }
};

} // namespace

TEST(Cola, KeysReachTheFocusWidgetOfTheirWindowOnlyWhenTheLoopTakesInput)
{
    DosLineas d;
    EncolaTexto(&d.ventana, QStringLiteral("Añ½"));
    // A loop that leaves the user's input out, as a wait for a lock does.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    EXPECT_TRUE(ColaPendiente());
    EXPECT_EQ(d.segunda->text(), QString());

    ASSERT_TRUE(Entrega());
    EXPECT_EQ(d.segunda->text(), QStringLiteral("Añ½"));
    EXPECT_EQ(d.primera->text(), QString());

    Clic(d.primera);
    Escribe(&d.ventana, QStringLiteral("x"));
    Pulsa(&d.ventana, Qt::Key_Backspace);
    Escribe(&d.ventana, QStringLiteral("Z"));
    EXPECT_EQ(d.primera->text(), QStringLiteral("Z"));
}

// The window system's queue delivered alone: the keys land before a timer
// that was due already runs.
TEST(Cola, TheQueueDeliveredAloneRunsNothingElse)
{
    DosLineas d;
    bool corrido = false;
    QTimer::singleShot(0, d.segunda, [&corrido] { corrido = true; });
    EncolaTexto(&d.ventana, QStringLiteral("a"));
    EntregaSoloCola();
    EXPECT_FALSE(ColaPendiente());
    EXPECT_EQ(d.segunda->text(), QStringLiteral("a"));
    EXPECT_FALSE(corrido);
    EXPECT_TRUE(EsperaQue([&corrido] { return corrido; }));
}

TEST(Cola, ARightClickBringsTheContextMenuAndAClickChoosesItsItem)
{
    DosLineas d;
    d.primera->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu menu(&d.ventana);
    int elegida = 0;
    menu.addAction(QStringLiteral("&Duplicar línea"), [&] { ++elegida; });
    QObject::connect(d.primera, &QWidget::customContextMenuRequested,
                     [&](const QPoint &p) { menu.popup(d.primera->mapToGlobal(p)); });

    Clic(d.primera, d.primera->rect().center(), Qt::RightButton);
    ASSERT_TRUE(EsperaQue([] { return MenuAbierto() != nullptr; }));
    EligeEnMenu(MenuAbierto(), QStringLiteral("Duplicar línea"));
    EXPECT_TRUE(EsperaQue([&] { return elegida == 1; }));
    EXPECT_FALSE(menu.isVisible());
}

TEST(Cola, AShortcutOfTheActiveWindowRunsBeforeTheFocusWidgetSeesTheKey)
{
    DosLineas d;
    int veces = 0;
    auto *a = new QAction(&d.ventana);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    d.ventana.addAction(a);
    QObject::connect(a, &QAction::triggered, [&] { ++veces; });
    Escribe(&d.ventana, QStringLiteral("ab"));
    Pulsa(&d.ventana, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(d.segunda->text(), QStringLiteral("ab"));
}
