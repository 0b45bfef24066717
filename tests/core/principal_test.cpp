#include "core/modelo.h"
#include "core/principal.h"
#include "core/respaldo.h"
#include "core/textos.h"
#include "platform/escritura.h"

#include "support/carpeta_programa.h"
#include "support/impresion_qt.h"
#include "support/interaccion_guionada.h"

#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace {

// The autosave tick with its clock driven by hand, in a temporary current
// folder (where the autosave file goes).
class Respaldo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DatosCargados = 1;
        MinutosRespaldo = 10;
        IniciaRelojRespaldo(&reloj, kInicio);
    }
    void TearDown() override
    {
        DatosCargados = 0;
        MinutosRespaldo = 10;
    }
    static constexpr std::time_t kInicio = 1'000'000;
    CarpetaPrograma prog;
    TRelojRespaldo reloj;
};

} // namespace

TEST_F(Respaldo, SavesOnlyAfterMoreThanTheInterval)
{
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 599), 0);
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 600), 0); // exactly the interval
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 601), 1);
    EXPECT_EQ(reloj.UltimoRespaldo, kInicio + 601);
    // The next interval counts from the last autosave.
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 1201), 0);
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 1202), 1);
}

TEST_F(Respaldo, RunsAtMostOnceASecond)
{
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 601), 1);
    // Several idle calls within one second.
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 601), 0);
    EXPECT_EQ(reloj.UltimoTic, kInicio + 601);
    // A tick in the same second as the clock's last one does nothing, even
    // when the interval would have run out.
    reloj.UltimoRespaldo = kInicio;
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 601), 0);
    EXPECT_EQ(reloj.UltimoRespaldo, kInicio);
}

TEST_F(Respaldo, WithoutADataSetNothingIsSavedNorTheIntervalRestarted)
{
    DatosCargados = 0;
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 5000), 0);
    EXPECT_EQ(reloj.UltimoRespaldo, kInicio);
    DatosCargados = 1;
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 5001), 1);
}

TEST_F(Respaldo, SkippedWhileGeneratingWaitsAWholeNewInterval)
{
    EXPECT_EQ(CompruebaRespaldo(reloj, true, kInicio + 601), 0);
    EXPECT_EQ(reloj.UltimoRespaldo, kInicio + 601);
    // The dialog closed soon after: no retry before a whole new interval.
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 700), 0);
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 1201), 0);
    EXPECT_EQ(CompruebaRespaldo(reloj, false, kInicio + 1202), 1);
}

// An act under way (a command holding ActoEnCurso, a change waiting in the
// changes viewer, a dialog the windows report) keeps the copy due: it is
// written at the first tick after the act, not a whole interval later.
TEST_F(Respaldo, AnActUnderWayDefersTheCopyToTheFirstTickAfterIt)
{
    static bool enVentanas = false;
    FijaConsultaActo([] { return enVentanas; });
    const std::function<std::function<void()>()> actos[] = {
        [] {
            auto acto = std::make_shared<ActoEnCurso>();
            return [acto]() mutable { acto.reset(); };
        },
        [] {
            ++CambiosEnCurso;
            return [] { --CambiosEnCurso; };
        },
        [] {
            enVentanas = true;
            return [] { enVentanas = false; };
        },
    };
    std::time_t t = kInicio;
    for (std::size_t i = 0; i < std::size(actos); ++i) {
        SCOPED_TRACE(i);
        IniciaRelojRespaldo(&reloj, t);
        auto termina = actos[i]();
        EXPECT_TRUE(HayActoEnCurso());
        EXPECT_EQ(CompruebaRespaldo(reloj, false, t + 601), 0);
        EXPECT_EQ(CompruebaRespaldo(reloj, false, t + 5000), 0);
        EXPECT_EQ(reloj.UltimoRespaldo, t) << "still due";
        termina();
        EXPECT_FALSE(HayActoEnCurso());
        EXPECT_EQ(CompruebaRespaldo(reloj, false, t + 5001), 1);
        EXPECT_EQ(reloj.UltimoRespaldo, t + 5001);
        t += 10000;
    }
    FijaConsultaActo(nullptr);
}

// The generation dialog (itself a modal dialog, opened inside an act or
// not) keeps its rule: the write is skipped and waits a whole new interval.
TEST_F(Respaldo, TheGenerationDialogInsideAnActStillWaitsAWholeInterval)
{
    const ActoEnCurso acto;
    EXPECT_EQ(CompruebaRespaldo(reloj, true, kInicio + 601), 0);
    EXPECT_EQ(reloj.UltimoRespaldo, kInicio + 601);
}

TEST_F(Respaldo, TheTargetIsTheBackupNameInTheCurrentFolder)
{
    const QString antes = NombreRespaldo;
    NombreRespaldo = QStringLiteral("COPIA");
    EXPECT_EQ(ArchivoRespaldo(), prog.Ruta("COPIA.DAT"));
    NombreRespaldo = antes;
}

TEST(TituloDatos, SplitsTheDataFileAndShowsItInLowerCase)
{
    const QString antes = ArchivoDatos;
    ArchivoDatos.clear();
    EXPECT_EQ(TituloDatos(), QStringLiteral("Dartomel  "));
    EXPECT_TRUE(NombreDatos.isEmpty());
    ArchivoDatos = QStringLiteral("/srv/Horarios/CENTRO.DAT");
    EXPECT_EQ(TituloDatos(), QStringLiteral("Dartomel  /srv/horarios/centro"));
    EXPECT_EQ(DirDatos, QStringLiteral("/srv/Horarios/"));
    EXPECT_EQ(NombreDatos, QStringLiteral("CENTRO"));
    EXPECT_EQ(ExtDatos, QStringLiteral(".DAT"));
    ArchivoDatos = antes;
    TituloDatos();
}

TEST(Mensajes, OutOfMemoryNamesTheStep)
{
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("MEMORIA INSUFICIENTE EN APILA"), plat::RespOk);
    MemoriaInsuficiente(QStringLiteral("EN APILA"));
    ASSERT_EQ(ui.Vistas().size(), 1u);
    EXPECT_EQ(ui.Vistas()[0].texto, QStringLiteral("MEMORIA INSUFICIENTE EN APILA"));
    EXPECT_EQ(ui.Vistas()[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(ui.Vistas()[0].icono, plat::Icono::Exclamacion);
}

TEST(Mensajes, TheSaveQuestionNamesTheDataSet)
{
    const QString antes = NombreDatos;
    NombreDatos = QStringLiteral("CENTRO");
    for (int respuesta : {plat::RespSi, plat::RespNo, plat::RespCancelar}) {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Archivo actual (CENTRO) ha sido modificado. ¿Salvar?"), respuesta);
        bool salvado = true;
        EXPECT_EQ(PreguntaSalvarDatos(&salvado), respuesta);
        // No data-file writer yet: a Yes never reports a successful write.
        EXPECT_FALSE(salvado);
        ASSERT_EQ(ui.Vistas().size(), 1u);
        EXPECT_EQ(ui.Vistas()[0].titulo, QStringLiteral("Advertencia"));
        EXPECT_EQ(ui.Vistas()[0].icono, plat::Icono::Pregunta);
        EXPECT_EQ(ui.Vistas()[0].botones, plat::Botones::SiNoCancelar);
    }
    NombreDatos = antes;
}

TEST(Mensajes, CaptionsAndDayNamesComeFromTheLanguageFile)
{
    CarpetaPrograma prog;
    plat::EscribeArchivoSeguro(
        prog.Ruta("Castellano.IDI"),
        "[Otros]\r\nSAdvertencia=Cuidado\r\nSLunes=Primer dia de la semana laboral\r\n");
    AbreArchivoIdioma(prog.Ruta("Castellano.IDI"));
    NombresDias[1] = QStringLiteral("Tuesday"); // as a configuration file might have left it
    LeeTitulosYDias();
    EXPECT_EQ(TituloAdvertencia, QStringLiteral("Cuidado"));
    EXPECT_EQ(TituloAtencion, QStringLiteral("Atención"));
    EXPECT_EQ(NombresDias[0], QStringLiteral("Primer dia de la sem")); // 20 characters
    EXPECT_EQ(NombresDias[1], QStringLiteral("Martes"));
    CierraArchivoIdioma();
    LeeTitulosYDias();
    EXPECT_EQ(TituloAdvertencia, QStringLiteral("Advertencia"));
}
