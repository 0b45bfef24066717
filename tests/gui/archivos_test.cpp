/*
 * Checks the main window's file roads against a scratch program folder. Each test builds the data
 * module and then the main window, and takes both down after clearing the loaded-data globals. The
 * first test opens a copied data file, saves it and compares the bytes with SerializaDatos. The
 * second changes two program settings, closes the window and reads DARTOMEL.CFG back to see them
 * kept.
 */
#include "app/arranque.h"
#include "app/mainform.h"
#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "dataentry/datos.h"
#include "platform/escritura.h"

#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QTest>

namespace {

// The data module must exist before CreaVentanaPrincipal. prog is declared first, so it is built
// before the window and the module and outlives both.
class ArchivosVentana : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modulo = std::make_unique<TDataMod>();
        w = CreaVentanaPrincipal();
        ASSERT_TRUE(w);
        w->show();
    }
    void TearDown() override
    {
        ArchivoDatos.clear();
        NombreDatos.clear();
        DatosCargados = DatosModificados = 0;
        // Closing can raise boxes no test scripted, so any box is let through while the window
        // goes.
        if (w) {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            w->close();
            w.reset();
        }
        modulo.reset();
    }
    CarpetaPrograma prog;
    std::unique_ptr<TDataMod> modulo;
    std::unique_ptr<TMainForm> w;
};

TEST_F(ArchivosVentana, OpenShowsTheDataMenuAndSaveWritesTheFileBack)
{
    QByteArray dorado;
    ASSERT_TRUE(plat::LeeArchivo(DatoPrueba("dorado_o.dat"), dorado));
    ASSERT_TRUE(QDir(prog.Ruta()).mkpath("datos"));
    // The file goes under a subfolder of the program folder, so the title and the .CFG companion
    // below can be checked against that path.
    ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("datos/centro.dat"), dorado));
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(prog.Ruta("datos/centro.dat"));
        w->MAbrirDatos0->trigger();
    }
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
    ASSERT_TRUE(MarcoDatos);
    EXPECT_EQ(MarcoDatos->parentWidget(), w->PanelDat);
    // The title is "Dartomel", two spaces, then the data file's path without its extension, in
    // lower case.
    EXPECT_EQ(w->windowTitle(), "Dartomel  " + prog.Ruta("datos/centro").toLower());
    EXPECT_EQ(NGrup, 2);

    DatosModificados = 1;
    {
        InteraccionGuionada ui; // no question: the data set has a name of its own
        w->MSalvarDatos->trigger();
    }
    EXPECT_EQ(DatosModificados, 0);
    QByteArray escrito;
    ASSERT_TRUE(plat::LeeArchivo(prog.Ruta("datos/centro.dat"), escrito));
    // The file holds the data set as the data-entry window leaves it: its
    // names resolved, the connections laid out afresh and the colours no
    // window could show mended (an unset text colour reads black).
    EXPECT_EQ(escrito, SerializaDatos());
    // Saving keeps the file the same length as the file it was read from.
    EXPECT_EQ(escrito.size(), dorado.size());
    EXPECT_EQ(ListaNomAsg[1].COLORFUENT, 0);
    // Saving also writes the data set's configuration beside it, named after the data file with a
    // .CFG extension.
    EXPECT_TRUE(QFileInfo::exists(prog.Ruta("datos/centro.CFG")));
}

TEST_F(ArchivosVentana, TheProgramsConfigurationIsWrittenWhenTheWindowGoes)
{
    PesoHuecos = 42;
    w->CBSincro->setChecked(false);
    w->close();
    w.reset();
    ASSERT_TRUE(QFileInfo::exists(prog.Ruta("DARTOMEL.CFG")));
    // Both values are moved away from what was saved, so after LeeConfig they can only have come
    // from the file.
    PesoHuecos = 50;
    SincroActivo = 1;
    ASSERT_TRUE(LeeConfig(1));
    EXPECT_EQ(PesoHuecos, 42);
    EXPECT_EQ(SincroActivo, 0);
}

} // namespace
