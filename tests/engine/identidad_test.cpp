// The generator's results, fixed: school-gen and gen-run run as a user's
// script would, and every data file gen-run writes must be the very file it
// wrote before. A faster search that changes the order of candidates, a
// random draw or a tie breaks this test.
//
// When a change of the generator's behaviour is intended, the failure
// prints the new digest: put it in the table and say in the commit why the
// timetables changed.
//
// Each file is also read and written back: what a run leaves must be what a
// reader makes of it, so that a timetable only opened is saved unchanged.

#include "core/archivo_datos.h"
#include "engine/carga.h"
#include "support/conjunto_datos.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Paso
{
    QStringList argumentos; // gen-run's options after the input file
    const char *sha256;     // of the data file written
};

struct Caso
{
    const char *nombre;
    const char *perfil; // of school-gen; none: the school made by hand below
    int semilla;
    std::vector<Paso> pasos; // each step reads the file the step before wrote
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nombre;
}

class GeneradorIdentico : public ConjuntoDatos, public ::testing::WithParamInterface<Caso>
{
protected:
    // Two days of two hours. Connection 1 joins, at the same hour, 1A's
    // French, whose teacher comes from a pool that holds only P1 and which
    // shares room A3 with 1B's technical drawing, and 1C's physical
    // education with P1 in either gym. Choosing a gym for 1C chooses it for
    // every member P1 teaches, 1A's French with its room of its own too.
    // 1A and 1B are full at every hour with classes bound to their hours,
    // placed first: wherever the connection's ring is tried, a class is in
    // the way, and at power 1 it stays unplaced with the rooms its last
    // candidate test chose.
    static bool EscuelaAMano(const QString &ruta, QString *error)
    {
        NDias = 2;
        NHoras = 2;
        const char *nombres[] = {"FRA", "DT", "EF", "MAT", "LEN"};
        for (int i = 0; i < 5; ++i)
            Nombre(i, nombres[i]);
        const char *profes[] = {"P1", "P2", "P3", "P4", "P5", "P6"};
        for (int i = 0; i < 6; ++i)
            Prof(i, profes[i]).MAXHDIA = 8;
        Grup(0, "1A", "ESO", "1", "A");
        Grup(1, "1B", "ESO", "1", "B");
        Grup(2, "1C", "ESO", "1", "C");
        const char *aulas[] = {"GIM1", "GIM2", "A3", "B3", "B4", "B5", "B6", "B7"};
        for (int i = 0; i < 8; ++i)
            Aula(i, aulas[i]);
        Entrada(0, "FRA", "1A", "*", "A3", "1", "1");
        Entrada(1, "EF", "1C", "P1", "GIM*", "1", "1");
        Entrada(2, "DT", "1B", "P2", "A3", "1", "1");
        Entrada(3, "MAT", "1A", "P3", "B3", "2", "11");
        Entrada(4, "LEN", "1A", "P4", "B4", "2", "11");
        Entrada(5, "MAT", "1B", "P5", "B5", "2", "11");
        Entrada(6, "LEN", "1B", "P6", "B6", "2", "11");
        Entrada(7, "FRA", "1C", "*", "B7", "1", "1");
        for (int i = 0; i < NAsig; ++i) {
            AsigRec &e = *RegAsig(i);
            std::memset(e.CUAD, '.', sizeof e.CUAD);
            std::memset(e.PREF, 0, sizeof e.PREF);
            // MAT at the first hour of each day, LEN at the second.
            if (i >= 3 && i <= 6)
                for (int d = 0; d < NDias; ++d)
                    for (int mitad = 0; mitad < 2; ++mitad)
                        e.CUAD[IndiceCelda(d, i % 2 == 1 ? 1 : 0, mitad)] = 'z';
            e.NCON = i <= 2 ? 1 : IdVacio;
            if (i <= 2) Pon(e.SESICON, "1");
            e.NCONFLEX = e.NIVELCON = IdVacio;
            e.NALUM = 20;
        }
        for (const auto &[tabla, n] : {std::pair{ListaProf, NProf}, {ListaGrup, NGrup}, {ListaAula, NAula}})
            for (int i = 0; i < n; ++i)
                std::memset(tabla[i].CUAD, '.', sizeof tabla[i].CUAD);
        AsigProfRec &p = Pool(0, "FRA", "ESO", "1");
        p.IdNomAsg = 0;
        PoolProf(p, 0, "P1", 2);
        std::fill(std::begin(p.IdPR), std::end(p.IdPR), IdVacio);
        p.IdPR[0] = 0;
        ProfIndet = AulaIndet = 1;
        DatosCargados = 1;
        return EscribeDatos(ruta, error);
    }

    static QString Ejecuta(const QString &programa, const QStringList &argumentos)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programa, argumentos);
        if (!p.waitForFinished(300000)) return QStringLiteral("did not finish");
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QString::fromUtf8(p.readAll()).trimmed() + QStringLiteral(" (exit %1)").arg(p.exitCode());
        return QString();
    }
};

TEST_P(GeneradorIdentico, TheSameSeedWritesTheSameFile)
{
    const Caso &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString entrada = dir.filePath(QStringLiteral("escuela.DAT"));
    if (c.perfil) {
        const QString error = Ejecuta(QStringLiteral(DARTOMEL_BIN_DIR "/school-gen"),
                                      {"--profile", c.perfil, "--seed", QString::number(c.semilla), entrada});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    } else {
        QString error;
        ASSERT_TRUE(EscuelaAMano(entrada, &error)) << error.toStdString();
    }

    for (std::size_t i = 0; i < c.pasos.size(); ++i) {
        const Paso &paso = c.pasos[i];
        const QString salida = dir.filePath(QStringLiteral("paso%1.DAT").arg(i));
        const QString e = Ejecuta(QStringLiteral(DARTOMEL_BIN_DIR "/gen-run"),
                                  QStringList{entrada, "--out", salida} + paso.argumentos);
        ASSERT_TRUE(e.isEmpty()) << "step " << i << ": " << e.toStdString();
        QFile f(salida);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray escrito = f.readAll();
        const QByteArray hash = QCryptographicHash::hash(escrito, QCryptographicHash::Sha256).toHex();
        EXPECT_EQ(hash.toStdString(), paso.sha256)
            << "step " << i << " (" << paso.argumentos.join(' ').toStdString() << ") wrote another file";

        BorraDatos();
        ASSERT_EQ(LeeDatos(salida), 1) << "step " << i;
        const QString otra = dir.filePath(QStringLiteral("releido%1.DAT").arg(i));
        ASSERT_TRUE(EscribeDatos(otra));
        QFile g(otra);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_TRUE(g.readAll() == escrito) << "step " << i << ": the file read and written back differs";
        entrada = salida;
    }
}

// Small data sets and low powers, so that the table runs in a few seconds;
// the benchmark (bench/gen_bench.py --compare) covers the large ones.
INSTANTIATE_TEST_SUITE_P(
    Perfiles, GeneradorIdentico,
    ::testing::Values(
        Caso{"PowerOneThenTheUnplaced",
             "small",
             1,
             {{{"--power", "1", "--seed", "1"},
               "a3cbf559e213b24c6376c9f2376a7616ae0cf9ff8a2ec46a1ddd2995b81bae3b"},
              {{"--mode", "PonerNoColocadas", "--power", "3", "--seed", "5"},
               "2b2cdbe0ddeacb39d8eba975520b51e75e310e276fff532d3ee5b77b25f9bca5"}}},
        Caso{"ThenTheSessionsBreakingConditions",
             "small",
             1,
             {{{"--power", "2", "--seed", "1"},
               "bcde48a08f5addf4a65120148e11cd14bad0deee2a3ffcc6b9241f3ad60522da"},
              {{"--mode", "MoverNoCondic", "--levels", "1,1,1,1", "--seed", "2"},
               "255566022ebddbd5bbaccd0203b0addf4b84318fb533a1d2fa598ff8b31cf2bb"},
              {{"--mode", "MoverNoCondic", "--levels", "2,3,2,2", "--power", "3", "--seed", "3"},
               "15ba6fb5fdaca033a775e20edffc21ff61dbb4a8c3c133258044a946f80fe603"}}},
        Caso{"EveryConditionOn",
             "small",
             2,
             {{{"--power", "2", "--levels", "1,1,1,1", "--seed", "2"},
               "3fe38e9155554c8a94a4c1654291390095088aa885abfabd6c6af723af378af6"}}},
        Caso{"Advanced",
             "small",
             3,
             {{{"--advanced", "--seed", "3"},
               "597367178c14cf9d651db739aceb299b83d76b55f44325facc8ca5bdd95168d9"}}},
        Caso{"AdvancedWithWeights",
             "small",
             2,
             {{{"--advanced", "--power", "3", "--weights", "2,5,1,3,1", "--levels", "1,1,0,1", "--seed", "4"},
               "40c2a9f0036ee6e8f21b1e57c833988bb1e7ff472c2031dd1120a4caf53bafa3"}}},
        Caso{"SchoolPowerFour",
             "school",
             1,
             {{{"--power", "4", "--seed", "1"},
               "b155962457dca860d5fb2e396d8767bb297717298e8bbfade5d5558ea85634ec"}}},
        Caso{"SchoolConditions",
             "school",
             2,
             {{{"--power", "2", "--levels", "1,1,1,0", "--seed", "2"},
               "7a6805ec249c9a6bcf4107e26fdacc19648a3324b7c3c94eb623c9395d657aad"}}},
        Caso{"UnplacedMembersOfAConnectionKeepTheRoomsOfTheirLastTest",
             nullptr,
             0,
             {{{"--power", "1", "--no-warnings", "--seed", "1"},
               "15b252c3312886885e0fb1f644673cb6d95534939709347e5db00856573931cb"}}},
        Caso{"DenseSchool",
             "dense",
             1,
             {{{"--power", "2", "--no-warnings", "--seed", "1"},
               "683eb8b99ceb9dcba2434b04824d8e9b51e74beea915f8776e7ab102c0bc5149"}}}),
    [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nombre); });

} // namespace
