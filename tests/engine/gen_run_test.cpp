// gen-run as a user's script runs it: the checks before the run see every
// teacher, group and room of the data file, though no window ever wrote the
// working tables, and the warnings question gets the answer of the command
// line.

#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "engine/generar.h"
#include "engine/numerar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"
#include "support/sesiones_archivo.h"

#include <cstring>
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>

namespace {

class GenRun : public ModeloVacio
{
protected:
    struct Salida
    {
        int codigo = -1;
        QString texto;
    };

    // The data set in memory as a data file (`cortado`: its second half
    // lost), then gen-run on it.
    Salida Ejecuta(const QStringList &opciones, bool cortado = false)
    {
        const QString datos = dir.filePath(QStringLiteral("escuela.DAT"));
        QString error;
        if (!EscribeDatos(datos, &error)) return {-1, error};
        if (cortado && !QFile::resize(datos, QFileInfo(datos).size() / 2)) return {-1, QStringLiteral("resize")};
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(DARTOMEL_BIN_DIR "/gen-run"), QStringList{datos} + opciones);
        if (!p.waitForFinished(300000)) return {-1, QStringLiteral("did not finish")};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
    }

    QTemporaryDir dir;
};

TEST_F(GenRun, AGroupWithoutItsLetterIsRefusedWithItsRow)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    ASSERT_GT(NGrup, 3);
    ListaGrup[2].GRUPO[0] = '\0';
    const Salida s = Ejecuta({});
    EXPECT_EQ(s.codigo, 1) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Grupo nº 3 sin grupo | GRUPOS | line 2")))
        << s.texto.toStdString();
}

// A file cut short: the reader's message and gen-run's own, each printed
// as gen-run's, and exit code 1.
TEST_F(GenRun, AFileItCannotReadIsToldInItsOwnLines)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    const Salida s = Ejecuta({}, true);
    EXPECT_EQ(s.codigo, 1) << s.texto.toStdString();
    const QStringList lineas = s.texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lineas.size(), 2) << s.texto.toStdString();
    for (const QString &l : lineas)
        EXPECT_TRUE(l.startsWith(QStringLiteral("gen-run: "))) << l.toStdString();
    EXPECT_TRUE(lineas.last().startsWith(QStringLiteral("gen-run: cannot read "))) << s.texto.toStdString();
}

TEST_F(GenRun, WarningsStopTheRunUnlessTheUserHasReadThem)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    // A teacher who may teach on no slot of the week: a warning, not an error.
    ASSERT_GT(NProf, 0);
    for (int d = 0; d < NDias; ++d)
        for (int h = 0; h < NHoras; ++h)
            for (int m = 0; m < 2; ++m)
                ListaProf[0].CUAD[IndiceCelda(d, h, m)] = 'x';

    const Salida leidas = Ejecuta({});
    EXPECT_EQ(leidas.codigo, 1) << leidas.texto.toStdString();
    EXPECT_TRUE(leidas.texto.contains(QStringLiteral("warnings question (¿ HACER COMPROBACIONES ?): yes")))
        << leidas.texto.toStdString();
    EXPECT_TRUE(leidas.texto.contains(QStringLiteral("huecos menor que nº de horas de clase en prof")))
        << leidas.texto.toStdString();

    const Salida sinLeer = Ejecuta({QStringLiteral("--no-warnings")});
    EXPECT_EQ(sinLeer.codigo, 0) << sinLeer.texto.toStdString();
    EXPECT_TRUE(sinLeer.texto.contains(QStringLiteral("warnings question (¿ HACER COMPROBACIONES ?): no")))
        << sinLeer.texto.toStdString();
    EXPECT_TRUE(sinLeer.texto.contains(QStringLiteral("placed "))) << sinLeer.texto.toStdString();
}

// A school saved before any run stores no session stack: placing the
// unplaced sessions builds it and tries them all, as a run from scratch
// does, instead of the one at the bottom of the stack.
TEST_F(GenRun, PlacingTheUnplacedOnASchoolNeverRunTriesEverySession)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    BorraSolucion(1);
    ASSERT_EQ(UltimaSesion, 0);
    for (const char *modo : {"PonerTodas", "PonerNoColocadas"}) {
        const Salida s =
            Ejecuta({QStringLiteral("--mode"), QLatin1String(modo), QStringLiteral("--no-warnings")});
        ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
        static const QRegularExpression linea(QStringLiteral("placed (\\d+) of (\\d+)"));
        const QRegularExpressionMatch m = linea.match(s.texto);
        ASSERT_TRUE(m.hasMatch()) << s.texto.toStdString();
        EXPECT_GT(m.captured(1).toInt(), 9 * m.captured(2).toInt() / 10)
            << modo << ": " << s.texto.toStdString();
    }
}

// A run tells how it goes on the error output, as the dialog's counters
// show it: the sessions in place of all, the one being tried with its label
// and for how long, and the time since the run began. With
// --progress-seconds 0 at every step of the search, which a school of some
// hundred sessions gives many of. The progress never reads as the summary:
// that stays the last line of the standard output, and the first
// "placed X of Y" and "unplaced U;" a script finds in both outputs together.
TEST_F(GenRun, ARunTellsHowItGoesOnTheErrorOutput)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    const QString datos = dir.filePath(QStringLiteral("escuela.DAT"));
    ASSERT_TRUE(EscribeDatos(datos));
    QProcess p;
    p.start(
        QStringLiteral(DARTOMEL_BIN_DIR "/gen-run"),
        {datos, QStringLiteral("--no-warnings"), QStringLiteral("--progress-seconds"), QStringLiteral("0")});
    ASSERT_TRUE(p.waitForFinished(300000));
    ASSERT_EQ(p.exitCode(), 0);
    const QString salida = QString::fromUtf8(p.readAllStandardOutput()),
                  errores = QString::fromUtf8(p.readAllStandardError());

    static const QRegularExpression resumen(
        QStringLiteral("^placed (\\d+) of (\\d+); unplaced (\\d+); score \\S+; seconds \\S+; peak-mb \\S+$"));
    const QStringList lineasSalida = salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lineasSalida.isEmpty());
    const QRegularExpressionMatch fin = resumen.match(lineasSalida.last());
    ASSERT_TRUE(fin.hasMatch()) << salida.toStdString();
    const int colocadas = fin.captured(1).toInt(), total = fin.captured(2).toInt();
    ASSERT_GT(total, 100);

    static const QRegularExpression avance(
        QStringLiteral("^gen-run: progress: (\\d+) of (\\d+) sessions in place; "
                       "(?:trying (\\d+) \\((.+)\\) for (\\d+) s; )?(\\d+) s in all$"));
    int lineas = 0, intentos = 0;
    double antes = 0;
    QString ultima;
    for (const QString &l : errores.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!l.startsWith(QStringLiteral("gen-run: progress: "))) continue;
        const QRegularExpressionMatch m = avance.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        ++lineas;
        ultima = l;
        EXPECT_EQ(m.captured(2).toInt(), total) << l.toStdString();
        EXPECT_LE(m.captured(1).toInt(), total) << l.toStdString();
        EXPECT_GE(m.captured(6).toDouble(), antes) << "the run's clock goes on: " << l.toStdString();
        antes = m.captured(6).toDouble();
        if (m.captured(3).isEmpty()) continue;
        ++intentos;
        EXPECT_GE(m.captured(3).toInt(), 1) << l.toStdString();
        EXPECT_FALSE(m.captured(4).trimmed().isEmpty()) << l.toStdString();
    }
    EXPECT_GT(intentos, total) << "a line at every step of the search";
    // The run's end: nothing tried any more, every session in place told.
    const QRegularExpressionMatch u = avance.match(ultima);
    EXPECT_TRUE(u.captured(3).isEmpty()) << ultima.toStdString();
    EXPECT_EQ(u.captured(1).toInt(), colocadas) << ultima.toStdString();

    // The scripts' readings of both outputs together find the summary.
    const QString juntas = errores + salida;
    const QRegularExpressionMatch primera =
        QRegularExpression(QStringLiteral("placed (\\d+) of (\\d+)")).match(juntas);
    EXPECT_EQ(primera.captured(0), fin.captured(0).section(QLatin1Char(';'), 0, 0));
    const QRegularExpressionMatch sinColocar =
        QRegularExpression(QStringLiteral("unplaced (\\d+);")).match(juntas);
    EXPECT_EQ(sinColocar.captured(1), fin.captured(3));
}

TEST_F(GenRun, ADataSetOfMoreSessionsThanTheStackHoldsIsToldWhichLimit)
{
    // 150 groups with their own teacher and room, each a full week of 7 days
    // of 20 hours in 20 entries of seven one-hour sessions: 21 000 sessions.
    NDias = 7;
    NHoras = 20;
    CalculaBloques(NHoras);
    ListaNomAsg[0].ID = 0;
    std::strcpy(ListaNomAsg[0].ABREV, "MAT");
    std::strcpy(ListaNomAsg[0].NOMBRE, "Matemáticas");
    ListaNomAsg[0].POND = 1;
    NNomAsg = 1;
    constexpr int kGrupos = 150, kEntradas = 20;
    for (int g = 0; g < kGrupos; ++g) {
        const std::string n = std::to_string(g);
        ProfRec &grupo = Recurso(ListaGrup, NGrup, g, ("G" + n).c_str());
        std::strcpy(grupo.NIVEL, "ESO");
        std::strcpy(grupo.CURSO, "1");
        std::strcpy(grupo.GRUPO, n.c_str());
        ProfRec &prof = Recurso(ListaProf, NProf, g, ("P" + n).c_str());
        prof.MAXHDIA = 20;
        prof.MINHDIA = 0;
        Recurso(ListaAula, NAula, g, ("A" + n).c_str());
        for (int k = 0; k < kEntradas; ++k) {
            const int i = g * kEntradas + k;
            AsigRec &e = ListaAsig[i];
            e.ID = i;
            std::strcpy(e.ASIG, "MAT");
            std::strcpy(e.GRUP, grupo.ABREV);
            std::strcpy(e.PROF, prof.ABREV);
            std::strcpy(e.AULA[0], ListaAula[g].ABREV);
            std::strcpy(e.NHORAS, "7");
            std::strcpy(e.SESI, "1111111");
            NAsig = i + 1;
        }
    }
    DatosCargados = 1;
    const Salida s = Ejecuta({QStringLiteral("--no-warnings")});
    EXPECT_EQ(s.codigo, 1) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains(
        QStringLiteral("Demasiadas sesiones: las asignaturas suman 21000 sesiones y el máximo es 20000.")))
        << s.texto.toStdString();
}

} // namespace

// A command line gen-run cannot take is refused with exit code 2 before
// anything runs, whichever option is wrong.
TEST_F(GenRun, AWrongCommandLineExitsWithTwo)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    const QList<QStringList> casos = {
        {QStringLiteral("--mode"), QStringLiteral("Bogus")},
        {QStringLiteral("--mode"), QStringLiteral("ponertodas")},
        {QStringLiteral("--power"), QStringLiteral("7")},
        {QStringLiteral("--seed"), QStringLiteral("x")},
        {QStringLiteral("--levels"), QStringLiteral("1,2")},
        {QStringLiteral("--unknown")},
    };
    for (const QStringList &c : casos) {
        SCOPED_TRACE(c.join(QLatin1Char(' ')).toStdString());
        const Salida s = Ejecuta(c);
        EXPECT_EQ(s.codigo, 2) << s.texto.toStdString();
    }
}

// --help prints the usage with every mode a run takes and exits 0; a wrong
// option prints the same usage, as its error.
TEST(GenRunAyuda, HelpPrintsTheUsageWithTheModesAndExitsZero)
{
    for (const char *opcion : {"--help", "--unknown"}) {
        SCOPED_TRACE(opcion);
        QProcess p;
        p.start(QStringLiteral(DARTOMEL_BIN_DIR "/gen-run"), {QLatin1String(opcion)});
        ASSERT_TRUE(p.waitForFinished(60000));
        const bool ayuda = std::string(opcion) == "--help";
        EXPECT_EQ(p.exitCode(), ayuda ? 0 : 2);
        const QString texto = QString::fromUtf8(ayuda ? p.readAllStandardOutput() : p.readAllStandardError());
        EXPECT_TRUE(texto.contains(QStringLiteral("usage: gen-run IN.DAT"))) << texto.toStdString();
        for (const char *modo : {kPonerTodas, kPonerNoColocadas, kPonerEditada, kPonerDesplazadas,
                                 kMoverNoCondic, kMoverMarcadas, kMoverEditada})
            EXPECT_TRUE(texto.contains(QLatin1String(modo))) << modo;
        EXPECT_EQ(texto.contains(QStringLiteral("unexpected argument")), !ayuda);
    }
}

namespace {

// Runs that move marked rings, as a script runs them with a seed: a school
// with every third of its rings marked and some fixed, saved, moved by
// gen-run, and both files read as they are. Wherever a flagged ring stood,
// the ring identical to it that stands there now (the same entries, starts
// and lengths) has its flags, whichever of the entry's rings it is; no
// other ring has any; no fixed ring left its hour.
TEST_F(GenRun, MovingRunsKeepTheFlagsOnTheHourTheyMark)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 5);
    ASSERT_EQ(ReservaTablasPreparacion(), 1);
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        ASSERT_EQ(Regenera(), 1);
    }
    int k = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
        if (!TieneAsig(Pila[s]) || Pila[s].Inicio < 0 || MenorDelAnillo(s) != s) continue;
        const std::uint8_t flags = k % 3 == 0 ? kMarcada : k % 9 == 1 ? kFijada : 0;
        ++k;
        RecorreAnillo(s, [&](int, SesionRec &m) {
            if (TieneAsig(m)) m.Flags = flags;
            return true;
        });
    }
    const QString antesRuta = dir.filePath(QStringLiteral("escuela.DAT"));
    ASSERT_TRUE(EscribeDatos(antesRuta));
    std::string error;
    const auto antes = sesiones_archivo::AnillosColocados(antesRuta, error);
    ASSERT_EQ(error, "");
    for (const char *modo : {"MoverMarcadas", "MoverNoCondic"})
        for (const char *semilla : {"1", "2"}) {
            SCOPED_TRACE(std::string(modo) + " seed " + semilla);
            const QString ruta = dir.filePath(QStringLiteral("movida.DAT"));
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral(DARTOMEL_BIN_DIR "/gen-run"),
                    {antesRuta, QStringLiteral("--mode"), QLatin1String(modo), QStringLiteral("--seed"),
                     QLatin1String(semilla), QStringLiteral("--power"), QStringLiteral("3"),
                     QStringLiteral("--no-warnings"), QStringLiteral("--out"), ruta});
            ASSERT_TRUE(p.waitForFinished(300000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
            const auto despues = sesiones_archivo::AnillosColocados(ruta, error);
            ASSERT_EQ(error, "");
            int conservadas = 0, movidas = 0;
            for (const auto &[h, flags] : antes) {
                if (!flags) continue;
                const auto d = despues.find(h);
                if (d == despues.end()) {
                    EXPECT_EQ(flags & kFijada, 0) << "a fixed ring left its hour";
                    ++movidas;
                    continue;
                }
                ++conservadas;
                EXPECT_EQ(int(d->second), int(flags))
                    << "the ring where a flagged one stood, entry " << std::get<0>(h.front()) << " at "
                    << std::get<1>(h.front());
            }
            for (const auto &[h, flags] : despues) {
                if (!flags) continue;
                const auto a = antes.find(h);
                EXPECT_TRUE(a != antes.end() && a->second == flags)
                    << "flags where none stood, entry " << std::get<0>(h.front()) << " at "
                    << std::get<1>(h.front());
            }
            EXPECT_GT(conservadas, 0);
            EXPECT_GT(movidas, 0) << "the run moved marked rings";
            EXPECT_EQ(sesiones_archivo::DiscrepanciasArchivo(ruta), "");
        }
}

} // namespace
