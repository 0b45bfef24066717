// Every input kept under tests/data/danados (damaged inputs at the edges
// of a reader, many found by the fuzz targets) and every seed of the fuzz targets
// goes through the harness of its reader, as the fuzz targets run them:
// every promise of the reader holds, and under the sanitizers nothing
// faults.

#include "fuzz/arneses.h"
#include "support/carpeta_programa.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Arnes = QString (*)(const QByteArray &);

struct Lector
{
    const char *carpeta; // under tests/data/danados and tests/data/semillas
    Arnes arnes;
    int minimo; // files there must be at least
};

QStringList Archivos(const QString &carpeta, const QStringList &filtros = {})
{
    QStringList r;
    const QDir d(carpeta);
    for (const QString &f : d.entryList(filtros, QDir::Files, QDir::Name))
        r << d.filePath(f);
    return r;
}

class Regresiones : public ::testing::TestWithParam<Lector>
{
};

TEST_P(Regresiones, EveryKeptInputKeepsEveryPromiseOfItsReader)
{
    const Lector l = GetParam();
    QStringList archivos = Archivos(DatoPrueba(QStringLiteral("danados/") + l.carpeta)) +
                           Archivos(DatoPrueba(QStringLiteral("semillas/") + l.carpeta));
    if (QLatin1String(l.carpeta) == QLatin1String("datos"))
        archivos += Archivos(DatoPrueba(QString()), {QStringLiteral("*.dat")});
    if (QLatin1String(l.carpeta) == QLatin1String("solucion"))
        archivos += Archivos(DatoPrueba(QString()), {QStringLiteral("antiguo_d.r*"), QStringLiteral("antiguo_d.t*")});
    EXPECT_GE(archivos.size(), l.minimo);
    for (const QString &ruta : archivos) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        EXPECT_EQ(l.arnes(f.readAll()).toStdString(), "") << ruta.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lectores, Regresiones,
    ::testing::Values(Lector{"datos", arnes::Datos, 7}, Lector{"solucion", arnes::Solucion, 10},
                      Lector{"config", arnes::Config, 1}, Lector{"ini", arnes::Ini, 1},
                      Lector{"dbf", arnes::Dbf, 2}, Lector{"intercambio", arnes::Intercambio, 3},
                      Lector{"departamento", arnes::Departamento, 1}, Lector{"diario", arnes::Diario, 9},
                      Lector{"idioma", arnes::Idioma, 2}, Lector{"deposito", arnes::Deposito, 4}),
    [](const auto &info) { return std::string(info.param.carpeta); });

} // namespace
