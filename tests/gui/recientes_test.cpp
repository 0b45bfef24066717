// "Salvar datos como" under a name, as the user saves: the data file is
// written whatever its name. A name the program's configuration file keeps
// joins the recent files, newest, and the next program finds it there. One
// it cannot keep (a letter outside Windows-1252, a path longer than its 259
// bytes) is told, naming why, and the list stays as it was, in the menu and
// in the file. The file read from its bytes once the program has closed.

#include "datos_abiertos.h"
#include "support/config_archivo.h"

#include "app/mainform.h"
#include "core/config.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct CasoReciente
{
    const char *nombre;
    // The path saved under, in the program's folder.
    QString (*ruta)(const QString &carpeta);
    // The words that refuse it; null when the list keeps it.
    const char *dice;
};

void PrintTo(const CasoReciente &c, std::ostream *os)
{
    *os << c.nombre;
}

const CasoReciente kCasos[] = {
    {"NombreEnCastellano", [](const QString &c) { return c + QStringLiteral("/Horario Año Próximo.DAT"); },
     nullptr},
    {"LetraFueraDeWindows", [](const QString &c) { return c + QStringLiteral("/Ŝala.DAT"); }, "«Ŝ»"},
    {"RutaDemasiadoLarga",
     [](const QString &c) {
         return c + QLatin1Char('/') + QString(120, QLatin1Char('a')) + QLatin1Char('/') +
                QString(120, QLatin1Char('b')) + QStringLiteral("/escuela.DAT");
     },
     "pasa de los 259 caracteres"},
};

class Recientes : public DatosAbiertos, public ::testing::WithParamInterface<CasoReciente>
{
};

TEST_P(Recientes, ASaveUnderANameTheRecentFilesCannotKeepIsToldAndTheListStays)
{
    const CasoReciente &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela(escuela::Perfil::Pequeno));
    const QString escuela = ArchivoDatos;
    ASSERT_EQ(w->MHist1->data().toString(), escuela);
    const QString ruta = c.ruta(prog.Ruta());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ruta).absolutePath()));
    {
        InteraccionGuionada ui;
        ui.EsperaGuardar(ruta);
        if (c.dice) ui.EsperaCaja(QString::fromUtf8(c.dice), plat::RespOk);
        w->MSalvarDatosComo->trigger();
        EXPECT_FALSE(ui.Pendientes());
    }
    EXPECT_TRUE(QFileInfo::exists(ruta)) << "the data file is written";
    EXPECT_EQ(ArchivoDatos, ruta);
    const QString nueva = c.dice ? escuela : ruta;
    EXPECT_EQ(w->MHist1->data().toString(), nueva) << "the newest of the list";
    // Saved again, nothing more is told.
    {
        InteraccionGuionada ui; // fails on any box
        w->MSalvarDatos->trigger();
    }
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        EXPECT_TRUE(w->close());
    }
    const QByteArray cfg = config_archivo::Lee(ArchivoConfig(1));
    EXPECT_EQ(config_archivo::Reciente(cfg, 4), nueva);
    EXPECT_EQ(config_archivo::Reciente(cfg, 3), c.dice ? QString() : escuela);
}

INSTANTIATE_TEST_SUITE_P(SalvarComo, Recientes, ::testing::ValuesIn(kCasos),
                         [](const auto &i) { return std::string(i.param.nombre); });

} // namespace
