#include "app/mainform.h"

#include "support/gui/ventanas.h"

#include <gtest/gtest.h>

TEST(MainForm, OpensTitledAndClosesCleanly)
{
    auto *w = new TMainForm;
    w->show();
    EXPECT_EQ(w->objectName(), "MainForm");
    EXPECT_EQ(w->windowTitle(), "Dartomel. Generador de horarios ");
    GuardaCaptura(w, "mainform");
    EXPECT_TRUE(w->close());
    delete w;
}
