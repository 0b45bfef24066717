// Every input kept under tests/data/danados and every seed of the fuzz
// targets whose harness runs a window goes through that harness, as the
// fuzz targets run them (the headless ones: tests/engine/regresiones_test.cpp).

#include "fuzz/arneses_ventanas.h"
#include "support/carpeta_programa.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Lector
{
    const char *carpeta; // under tests/data/danados and tests/data/semillas
    QString (*arnes)(const QByteArray &);
    int minimo;          // files there must be at least
};

class Regresiones : public ::testing::TestWithParam<Lector>
{
};

TEST_P(Regresiones, EveryKeptInputKeepsEveryPromiseOfItsReader)
{
    const Lector l = GetParam();
    QStringList archivos;
    for (const char *donde : {"danados/", "semillas/"}) {
        const QDir d(DatoPrueba(QLatin1String(donde) + QLatin1String(l.carpeta)));
        for (const QString &f : d.entryList(QDir::Files, QDir::Name))
            archivos << d.filePath(f);
    }
    EXPECT_GE(archivos.size(), l.minimo);
    for (const QString &ruta : archivos) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        EXPECT_EQ(l.arnes(f.readAll()).toStdString(), "") << ruta.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(LectoresVentanas, Regresiones, ::testing::Values(Lector{"plantillas", arnes::Plantillas, 2}),
                         [](const auto &info) { return std::string(info.param.carpeta); });

} // namespace
