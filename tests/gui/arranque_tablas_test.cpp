#include "app/arranque.h"
#include "core/modulo.h"
#include "platform/dbf/basedatos.h"

#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QDir>

// A working table that cannot be made (here a folder lies where its file
// goes) is named to the user, and the program starts all the same with the
// other tables made and the data module's cursors closed.
TEST(Arranque, ATableThatCannotBeMadeIsToldAndTheProgramStarts)
{
    CarpetaPrograma prog;
    ASSERT_TRUE(QDir(prog.Ruta()).mkdir("Prof.dbf"));
    InteraccionGuionada ui;
    ui.EsperaCaja("Prof.dbf", plat::RespOk);
    TDataMod modulo;
    auto w = CreaVentanaPrincipal();
    ASSERT_TRUE(w);
    EXPECT_TRUE(plat::ExisteTabla("Zelvar", "Errores"));
    EXPECT_TRUE(plat::ExisteTabla("Zelvar", "profTemp"));
    for (plat::Tabla *t : modulo.Tablas())
        EXPECT_FALSE(t->Active());
    w->close();
    w.reset();
}
