#pragma once
// The program as it stands after start-up, in a program folder of its own:
// the data module and the main window. What a test leaves of the data set
// is dropped when it ends, without the save question.

#include "app/arranque.h"
#include "app/mainform.h"
#include "core/config.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "support/carpeta_programa.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class ProgramaAbierto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modulo = std::make_unique<TDataMod>();
        w = CreaVentanaPrincipal();
        ASSERT_TRUE(w);
    }
    void TearDown() override
    {
        ArchivoDatos.clear();
        NombreDatos.clear();
        DatosCargados = DatosModificados = SolucionModificada = ConfigModificada = DatosDeRespaldo = 0;
        if (w) {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            w->close();
            w.reset();
        }
        modulo.reset();
    }

    // The main window shown at its own size.
    void Muestra()
    {
        w->show();
        Activa(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), kEsperaMs));
    }
    // A copy of the solved data file `dat` at `destino`, opened through the
    // Open command.
    void AbreCopia(const QString &dat, const QString &destino)
    {
        ASSERT_FALSE(dat.isEmpty());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(destino).absolutePath()));
        ASSERT_TRUE(QFile::copy(dat, destino));
        {
            InteraccionGuionada ui;
            ui.EsperaAbrir(destino);
            w->MAbrirDatos0->trigger();
        }
        ASSERT_EQ(DatosCargados, 1);
        ASSERT_EQ(HaySolucion, 1);
        ASSERT_EQ(HayErrores, 0);
    }

    CarpetaPrograma prog;
    std::unique_ptr<TDataMod> modulo;
    std::unique_ptr<TMainForm> w;
};
