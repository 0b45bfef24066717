// The department tool on a department folder written as the main program's
// export writes it: group counts typed for a teacher reach the tables with
// their totals, "Demasiados grupos" warns once, the availability grid shows
// and cycles each teacher's codes and writes them into CUAD1 and CUAD2, and a
// folder that is missing, damaged or not a department's is refused with a
// message and left untouched.

#include "carpeta_prueba.h"

#include "depttool/aplicaciondep.h"
#include "depttool/rejilla.h"
#include "depttool/rejillapref.h"
#include "depttool/retencion.h"
#include "depttool/zelvardep.h"
#include "platform/dbf/almacen.h"
#include "platform/escritura.h"
#include "support/cerrojo_ajeno.h"
#include "support/dbf_propio.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "support/otra_sesion.h"
#include "support/otros_lectores.h"
#include "support/restos_escritura.h"
#include "support/sin_superusuario.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <string_view>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kMat1 = QStringLiteral("Matemáticas (ESO - 1 )");
const QString kMat2 = QStringLiteral("Matemáticas (ESO - 2 )");
// However long a busy machine takes to tell a window of another session's files.
constexpr int kEsperaOtra = 60000;

std::vector<ProfePrueba> TresProfes()
{
    return {{QStringLiteral("ANA"), QStringLiteral("Ana Pérez")},
            {QStringLiteral("LUIS"), QStringLiteral("Luis Gil")},
            {QStringLiteral("PEPE"), QStringLiteral("José Ruiz")}};
}

std::vector<AsigPrueba> DosAsignaturas()
{
    return {{QStringLiteral("MAT"), kMat1, QStringLiteral("ESO"), QStringLiteral("1"), 3, 2.5},
            {QStringLiteral("MAT"), kMat2, QStringLiteral("ESO"), QStringLiteral("2"), 2, 4}};
}

// The values of a test's parameter, each with the name it gives the test.
template <class T> struct Nombrados
{
    std::vector<std::pair<T, const char *>> nombres;

    auto Valores() const
    {
        std::vector<T> v;
        for (const auto &[valor, nombre] : nombres)
            v.push_back(valor);
        return testing::ValuesIn(v);
    }
    auto Nombre() const
    {
        return [n = nombres](const testing::TestParamInfo<T> &i) {
            for (const auto &[valor, nombre] : n)
                if (valor == i.param) return std::string(nombre);
            return std::to_string(i.index);
        };
    }
};

void Eventos()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct CasoSecuencia;

class ZelvarDep : public testing::Test
{
protected:
    void TearDown() override { w.reset(); }

    void Abre(const QString &carpeta = {})
    {
        w = std::make_unique<TFormZelvarDep>(carpeta.isEmpty() ? c.Ruta() : carpeta);
        ASSERT_TRUE(w->Abierta()) << w->ErrorApertura().toStdString();
        w->show();
        Eventos();
    }
    // The teacher of the `fila`-th row of the teacher grid, chosen with a
    // click on it.
    void Profesor(int fila)
    {
        RejillaTabla *g = w->wwDBGridProfes;
        g->scrollTo(g->model()->index(fila, 0));
        Clic(g->viewport(), g->visualRect(g->model()->index(fila, 0)).center());
        Eventos();
    }
    // `n` typed for the `fila`-th subject of the teacher, not entered: a
    // click on the subject's name and the digit, which goes into the
    // "Grupos" column.
    QLineEdit *EscribeGrupos(int fila, int n)
    {
        RejillaTabla *g = w->wwDBGridAsigdeProf;
        Clic(g->viewport(), g->visualRect(g->model()->index(fila, 0)).center());
        EXPECT_EQ(g->currentIndex().column(), 1) << "the current cell stays in the column typed in";
        Escribe(w.get(), QString::number(n));
        auto *e = g->findChild<QLineEdit *>(QStringLiteral("EditorGrupos"));
        EXPECT_TRUE(e && e->text() == QString::number(n) && EnFoco(e));
        return e;
    }
    // The same, entered with Intro.
    void Grupos(int fila, int n)
    {
        ASSERT_NE(EscribeGrupos(fila, n), nullptr);
        Pulsa(w.get(), Qt::Key_Return);
        Eventos();
    }
    QString Celda(RejillaTabla *g, int fila, int columna) const
    {
        return g->model()->index(fila, columna).data().toString();
    }
    // A key in the availability grid, delivered before anything else the
    // loop would run (another program's files told to the window).
    void Tecla(Qt::Key k)
    {
        w->gridPref->setFocus();
        EncolaTecla(w.get(), k);
        EntregaSoloCola();
        Eventos();
    }
    // Waits until the cell shows the text (another session's files told
    // this window), however long a busy machine takes.
    void EsperaCelda(RejillaTabla *g, int fila, int columna, const char *texto)
    {
        const QString t = QString::fromUtf8(texto);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Celda(g, fila, columna) == t; }, kEsperaOtra))
            << g->objectName().toStdString() << " " << fila << ", " << columna << ": "
            << Celda(g, fila, columna).toStdString() << " instead of " << texto;
    }
    // One sequence of held input, in the folder `c` (see below).
    void CorreSecuencia(CarpetaPrueba &c, const CasoSecuencia &caso);
    char CodigoActivo() const
    {
        return w->Cuadro[static_cast<size_t>(
            w->IndiceCuad(w->gridPref->FilaActiva() - 1, w->gridPref->ColumnaActiva() - 1))];
    }

    InteraccionGuionada ui;
    CarpetaPrueba c;
    std::unique_ptr<TFormZelvarDep> w;
};

TEST_F(ZelvarDep, GroupsTypedForTeachersGiveTheSubjectsAndTeachersTheirTotals)
{
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Todas(TresProfes(), DosAsignaturas());
    Abre();

    EXPECT_EQ(w->DBText1->text(), QStringLiteral("Matemáticas"));
    EXPECT_EQ(w->wwDBGridAsigDepart->model()->rowCount(), 2);
    ASSERT_EQ(w->wwDBGridProfes->model()->rowCount(), 3);
    // The teachers in abbreviation order, the first one chosen.
    EXPECT_EQ(Celda(w->wwDBGridProfes, 0, 0), QStringLiteral("Ana Pérez"));
    EXPECT_EQ(w->DBText2->text(), QStringLiteral("Ana Pérez"));
    ASSERT_EQ(w->wwDBGridAsigdeProf->model()->rowCount(), 2);
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 0), kMat1);

    Grupos(0, 2); // Ana: two groups of 2.5 hours
    Profesor(1);
    EXPECT_EQ(w->DBText2->text(), QStringLiteral("Luis Gil"));
    Grupos(0, 1); // Luis: one of 2.5 hours
    Grupos(1, 2); // and both of 4 hours

    // What the window shows...
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 2), QStringLiteral("2,5"));
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 3), QStringLiteral("0"));
    EXPECT_EQ(Celda(w->wwDBGridProfes, 1, 1), QStringLiteral("10,5"));
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 2), QStringLiteral("3"));

    // ...is what the files hold once the tool is closed.
    w->BSalir->click();
    w.reset();
    EXPECT_EQ(c.Numero("asigdepart.dbf", 0, "NGRUPOSUSADOS"), 3);
    EXPECT_EQ(c.Numero("asigdepart.dbf", 1, "NGRUPOSUSADOS"), 2);
    struct Esperado
    {
        const char *prof;
        QString texto;
        int grupos;
        double horas;
        int sin;
    };
    for (const Esperado &e : {Esperado{"ANA", kMat1, 2, 5, 0}, Esperado{"ANA", kMat2, 0, 0, 0},
                              Esperado{"LUIS", kMat1, 1, 2.5, 0}, Esperado{"LUIS", kMat2, 2, 8, 0},
                              Esperado{"PEPE", kMat1, 0, 0, 0}, Esperado{"PEPE", kMat2, 0, 0, 0}}) {
        SCOPED_TRACE(std::string(e.prof) + " " + e.texto.toStdString());
        const int f = c.FilaAsigDeProf(QString::fromLatin1(e.prof), e.texto);
        ASSERT_GE(f, 0);
        EXPECT_EQ(c.Numero("asigdeprof.dbf", f, "NGRUPOSPROF"), e.grupos);
        EXPECT_EQ(c.Numero("asigdeprof.dbf", f, "THORASPROF"), e.horas);
        EXPECT_EQ(c.Numero("asigdeprof.dbf", f, "NGRUPOSSIN"), e.sin);
    }
    // A teacher's hours are the sum over all the teacher's subjects.
    EXPECT_EQ(c.Numero("profe.dbf", 0, "THORAS"), 5);
    EXPECT_EQ(c.Numero("profe.dbf", 1, "THORAS"), 10.5);
    EXPECT_EQ(c.Numero("profe.dbf", 2, "THORAS"), 0);
    // The names, subjects and codes are the export's still.
    EXPECT_EQ(c.Valor("asigdeprof.dbf", 0, "PROF").toString(), QStringLiteral("ANA"));
    EXPECT_EQ(c.Ansi("profe.dbf", 0, "CUAD1"), std::string(200, '.'));
}

TEST_F(ZelvarDep, MoreGroupsGivenThanASubjectHasWarnsOnceAndKeepsTheCounts)
{
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Profes(TresProfes());
    c.Asignaturas(DosAsignaturas());
    c.AsigDeProf({{"ANA", kMat1, 2}, {"LUIS", kMat1, 1}, {"PEPE", kMat1, 0}, {"PEPE", kMat2, 0}});
    Abre();
    Profesor(2);
    ui.EsperaCaja(QStringLiteral("Demasiados grupos"), plat::RespOk);
    Grupos(0, 1);
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(std::count_if(ui.Vistas().begin(), ui.Vistas().end(),
                            [](const auto &v) { return v.texto == QStringLiteral("Demasiados grupos"); }),
              1);
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 3), QStringLiteral("-1"));
    EXPECT_EQ(w->wwDBGridAsigdeProf->model()->index(0, 3).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    w.reset();
    for (int f : {0, 1, 2})
        EXPECT_EQ(c.Numero("asigdeprof.dbf", f, "NGRUPOSSIN"), -1) << f;
    EXPECT_EQ(c.Numero("asigdeprof.dbf", 2, "NGRUPOSPROF"), 1);
    EXPECT_EQ(c.Numero("asigdepart.dbf", 0, "NGRUPOSUSADOS"), 4);

    // Choosing a teacher while a subject has too many groups warns again.
    ui.EsperaCaja(QStringLiteral("Demasiados grupos"), plat::RespOk);
    Abre();
    EXPECT_FALSE(ui.Pendientes());
}

TEST_F(ZelvarDep, SubjectsOfOneTextCountAsTheFirstAndUnknownSubjectsKeepTheirValues)
{
    const QString fis = QStringLiteral("Física (ESO - 3 )");
    c.Depart(QStringLiteral("Ciencias"), 5, 6, 0);
    c.Profes({{QStringLiteral("ANA"), QStringLiteral("Ana Pérez")}});
    c.Asignaturas({{QStringLiteral("FIS"), fis, QStringLiteral("ESO"), QStringLiteral("3"), 2, 3},
                   {QStringLiteral("FIS"), fis, QStringLiteral("ESO"), QStringLiteral("3"), 1, 2}});
    // Two lines of the same text, and one whose subject the folder lacks.
    c.AsigDeProf({{"ANA", fis, 0}, {"ANA", fis, 0}, {"ANA", QStringLiteral("Otra (BACH - 1 )"), 1, 3, 7}});
    Abre();
    ASSERT_EQ(w->wwDBGridAsigdeProf->model()->rowCount(), 3);
    Grupos(0, 1);
    Grupos(1, 1);
    w.reset();
    EXPECT_EQ(c.Numero("asigdepart.dbf", 0, "NGRUPOSUSADOS"), 2);
    EXPECT_EQ(c.Numero("asigdepart.dbf", 1, "NGRUPOSUSADOS"), 0);
    EXPECT_EQ(c.Numero("asigdeprof.dbf", 0, "THORASPROF"), 3);
    EXPECT_EQ(c.Numero("asigdeprof.dbf", 1, "NGRUPOSSIN"), 0);
    EXPECT_EQ(c.Numero("asigdeprof.dbf", 2, "THORASPROF"), 3);
    EXPECT_EQ(c.Numero("asigdeprof.dbf", 2, "NGRUPOSSIN"), 7);
    EXPECT_EQ(c.Numero("profe.dbf", 0, "THORAS"), 9);
}

TEST_F(ZelvarDep, CountsAndHoursOfAnotherProgramAreHeldToTheirRangesAsTheyAreRead)
{
    // Wide numeric fields whose difference runs beyond an int.
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Profes({{QStringLiteral("ANA"), QStringLiteral("Ana Pérez")}});
    c.Asignaturas({{QStringLiteral("MAT"), kMat1, QStringLiteral("ESO"), QStringLiteral("1"), -2000000000, 20000,
                    2000000000}},
                  plat::CampoEntero);
    c.AsigDeProf({{"ANA", kMat1, 2000000000}}, plat::CampoEntero);
    // 0 groups, and Ana takes 99 of them (the stored 9999 given summed again
    // from her count as held): too many, said as the folder opens.
    ui.EsperaCaja(QStringLiteral("Demasiados grupos"), plat::RespOk);
    Abre();
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 1), QStringLiteral("99"));
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 2), QStringLiteral("99"));
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 3), QStringLiteral("-99"));
    ui.EsperaCaja(QStringLiteral("Demasiados grupos"), plat::RespOk);
    Grupos(0, 1);
    EXPECT_FALSE(ui.Pendientes());
    w.reset();
    EXPECT_EQ(c.Numero("asigdepart.dbf", 0, "NGRUPOSUSADOS"), 1);
    EXPECT_EQ(c.Numero("asigdeprof.dbf", 0, "NGRUPOSSIN"), -1);
    // One group of the most hours a line can have.
    EXPECT_EQ(c.Numero("asigdeprof.dbf", 0, "THORASPROF"), 9999);
    EXPECT_EQ(c.Numero("profe.dbf", 0, "THORAS"), 9999);
}

// The folder of another program whose every number of the teachers and
// subjects lies beyond its range (kept among the damaged inputs): the
// window shows each held to its range, sums with those and finds them so
// in the file, whose other numbers it leaves alone.
TEST_F(ZelvarDep, ADamagedFoldersNumbersAreShownSummedAndWrittenHeldToTheirRanges)
{
    QFile paquete(QStringLiteral(DARTOMEL_TEST_DATA "/danados/departamento/numeros_fuera_de_rango.bin"));
    ASSERT_TRUE(paquete.open(QIODevice::ReadOnly));
    const QByteArray datos = paquete.readAll();
    // Per file: a byte with the name's length, the name, four bytes
    // little-endian with the content's length, the content.
    for (qsizetype i = 0; i < datos.size();) {
        const int largo = static_cast<unsigned char>(datos[i]);
        const QString nombre = QString::fromLatin1(datos.mid(i + 1, largo));
        i += 1 + largo;
        quint32 n = 0;
        for (int k = 3; k >= 0; --k)
            n = (n << 8) | static_cast<unsigned char>(datos[i + k]);
        QFile f(c.Ruta() + QLatin1Char('/') + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos.mid(i + 4, n));
        i += 4 + n;
    }
    Abre();
    struct Columna
    {
        RejillaTabla *g;
        int columna;
        double desde, hasta;
    };
    const Columna columnas[] = {{w->wwDBGridAsigDepart, 1, 0, 9999}, {w->wwDBGridAsigDepart, 2, 0, 9999},
                                {w->wwDBGridAsigDepart, 3, 0, 9999}, {w->wwDBGridAsigDepart, 4, 0, 9999},
                                {w->wwDBGridProfes, 1, 0, 9999},     {w->wwDBGridAsigdeProf, 1, 0, 99},
                                {w->wwDBGridAsigdeProf, 2, 0, 9999}, {w->wwDBGridAsigdeProf, 3, -9999, 9999}};
    for (const Columna &col : columnas) {
        ASSERT_GT(col.g->model()->rowCount(), 0);
        for (int f = 0; f < col.g->model()->rowCount(); ++f) {
            const QString texto = Celda(col.g, f, col.columna);
            bool numero = false;
            const double v = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&numero);
            EXPECT_TRUE(numero && v >= col.desde && v <= col.hasta)
                << col.g->objectName().toStdString() << " " << f << "," << col.columna << ": "
                << texto.toStdString();
        }
    }
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 1), QStringLiteral("9999"));
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 1), QStringLiteral("99"));
    // The totals are the sums of the numbers as shown.
    std::map<QString, double> usados;
    {
        plat::Tabla t(c.Ruta(), QStringLiteral("asigdeprof.dbf"));
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            usados[t.FieldByName("ASIGTEXT").AsString()] += t.FieldByName("NGRUPOSPROF").AsFloat();
    }
    {
        plat::Tabla t(c.Ruta(), QStringLiteral("asigdepart.dbf"));
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            EXPECT_EQ(t.FieldByName("NGRUPOSUSADOS").AsFloat(),
                      std::min(9999.0, usados[t.FieldByName("ASIGTEXT").AsString()]))
                << t.FieldByName("ASIGTEXT").AsString().toStdString();
    }
    for (int f = 0; f < w->wwDBGridProfes->model()->rowCount(); ++f)
        EXPECT_EQ(Celda(w->wwDBGridProfes, f, 1), QStringLiteral("0")) << "no hours: every group has none";
    GuardaCaptura(w.get(), QStringLiteral("zelvardep_carpeta_danada"));

    // A count typed: the sums from the numbers as shown.
    Grupos(0, 2);
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 1), QStringLiteral("2"));
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 2), QStringLiteral("0"))
        << "a group of no hours (-200.5 held to 0)";
    w.reset();
    // The file holds what was shown; the tool's own numbers stay in range.
    const std::map<QString, std::map<QString, std::pair<double, double>>> rangos = {
        {QStringLiteral("asigdepart.dbf"),
         {{"NGRUPOS", {9999, 9999}}, {"NHORAS", {0, 0}}, {"THORAS", {0, 0}}, {"NGRUPOSUSADOS", {0, 9999}}}},
        {QStringLiteral("profe.dbf"), {{"THORAS", {0, 9999}}}},
        {QStringLiteral("asigdeprof.dbf"),
         {{"NGRUPOSPROF", {0, 99}}, {"THORASPROF", {0, 0}}, {"NGRUPOSSIN", {-9999, 9999}}}}};
    for (const auto &[tabla, campos] : rangos) {
        plat::Tabla t(c.Ruta(), tabla);
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            for (const auto &[campo, rango] : campos) {
                const double v = t.FieldByName(campo).AsFloat();
                EXPECT_TRUE(v >= rango.first && v <= rango.second)
                    << tabla.toStdString() << " " << t.RecNo() << " " << campo.toStdString() << " " << v;
            }
    }
}

// A folder the tool cannot write keeps its numbers in the file: the grid
// shows them held to their ranges all the same.
TEST_F(ZelvarDep, AGridShowsANumberHeldToItsRangeWhateverTheFileHolds)
{
    c.Asignaturas(
        {{QStringLiteral("MAT"), kMat1, QStringLiteral("ESO"), QStringLiteral("1"), 2000000, -3.5, -4}},
        plat::CampoEntero);
    plat::Tabla t(c.Ruta(), QStringLiteral("asigdepart.dbf"));
    t.Open();
    ModeloRejilla m(t, {{QStringLiteral("NGRUPOS"), QString()},
                        {QStringLiteral("NHORAS"), QString()},
                        {QStringLiteral("NGRUPOSUSADOS"), QString()},
                        {QStringLiteral("ASIGTEXT"), QString()}});
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("9999"));
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("0"));
    EXPECT_EQ(m.data(m.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("0"));
    EXPECT_EQ(m.data(m.index(0, 3), Qt::DisplayRole).toString(), kMat1);
    EXPECT_EQ(t.FieldByName("NGRUPOS").AsInteger(), 2000000) << "the file as it was";
}

TEST_F(ZelvarDep, AnEmptyTeacherSubjectTableShowsNoSubjects)
{
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Profes(TresProfes());
    c.Asignaturas(DosAsignaturas());
    c.AsigDeProf({});
    Abre();
    for (int f : {0, 1, 2}) {
        Profesor(f);
        EXPECT_EQ(w->wwDBGridAsigdeProf->model()->rowCount(), 0);
    }
}

TEST_F(ZelvarDep, WithoutTeachersNothingShowsAndKeysAddNoTeacher)
{
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Profes({});
    c.Asignaturas(DosAsignaturas());
    c.AsigDeProf({{"", kMat1}, {"ANA", kMat1}});
    Abre();
    EXPECT_EQ(w->DBText2->text(), QString());
    EXPECT_EQ(w->wwDBGridAsigdeProf->model()->rowCount(), 0);
    w->gridPref->FijaActiva(1, 1);
    Tecla(Qt::Key_Space);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(CodigoActivo(), '\0');
    w.reset();
    plat::Tabla t(c.Ruta(), QStringLiteral("profe.dbf"));
    t.Open();
    EXPECT_EQ(t.RecordCount(), 0);
}

TEST_F(ZelvarDep, ATeacherChosenShowsOnlyTheirSubjects)
{
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Profes(TresProfes());
    c.Asignaturas(DosAsignaturas());
    // An abbreviation with a quote in it is a value, never part of a filter.
    c.AsigDeProf({{"LUIS", kMat2}, {"ANA", kMat1}, {"O'NE", kMat1}, {"LUIS", kMat1}});
    Abre();
    ASSERT_EQ(w->wwDBGridAsigdeProf->model()->rowCount(), 1);
    Profesor(1);
    ASSERT_EQ(w->wwDBGridAsigdeProf->model()->rowCount(), 2);
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 0), kMat1);
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 1, 0), kMat2);
}

TEST_F(ZelvarDep, ACountLeftInItsEditorIsPostedWhenTheWindowCloses)
{
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Todas(TresProfes(), DosAsignaturas());
    Abre();
    Activa(w.get());
    ASSERT_NE(EscribeGrupos(1, 3), nullptr);
    w->close();
    w.reset();
    EXPECT_EQ(c.Numero("asigdeprof.dbf", c.FilaAsigDeProf("ANA", kMat2), "NGRUPOSPROF"), 3);
    EXPECT_EQ(c.Numero("profe.dbf", 0, "THORAS"), 12);
}

// ---------------------------------------------------------------- availability grid

struct CasoColumnas
{
    int ndias, usarmh;
    std::vector<int> visibles;
};

void PrintTo(const CasoColumnas &c, std::ostream *os)
{
    *os << c.ndias << " days, half hours " << c.usarmh;
}

class ColumnasSemana : public ZelvarDep, public testing::WithParamInterface<CasoColumnas>
{
};

TEST_P(ColumnasSemana, ShowTheWeeksColumnsAndEnterWalksThemRowByRow)
{
    const CasoColumnas caso = GetParam();
    c.Depart(QStringLiteral("Matemáticas"), caso.ndias, 6, caso.usarmh);
    c.Todas(TresProfes(), DosAsignaturas());
    Abre();
    std::vector<int> visibles;
    for (int col = 1; col <= 14; ++col)
        if (w->gridPref->ColumnaVisible(col)) visibles.push_back(col);
    EXPECT_EQ(visibles, caso.visibles);
    // Enter goes through the visible cells of the row, then to the next row.
    w->gridPref->FijaActiva(1, 1);
    for (size_t i = 1; i < visibles.size(); ++i) {
        Tecla(Qt::Key_Return);
        EXPECT_EQ(w->gridPref->ColumnaActiva(), visibles[i]);
        EXPECT_EQ(w->gridPref->FilaActiva(), 1);
    }
    Tecla(Qt::Key_Return);
    EXPECT_EQ(w->gridPref->FilaActiva(), 2);
    EXPECT_EQ(w->gridPref->ColumnaActiva(), 1);
    // After the last hour the walk starts again at the top.
    w->gridPref->FijaActiva(6, visibles.back());
    Tecla(Qt::Key_Return);
    EXPECT_EQ(w->gridPref->FilaActiva(), 1);
    EXPECT_EQ(w->gridPref->ColumnaActiva(), 1);
    // The arrows and Tab stay on visible columns.
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(w->gridPref->ColumnaActiva(), visibles.size() > 1 ? visibles[1] : 1);
    Tecla(Qt::Key_Left);
    EXPECT_EQ(w->gridPref->ColumnaActiva(), 1);
    Tecla(Qt::Key_Down);
    EXPECT_EQ(w->gridPref->FilaActiva(), 2);
}

INSTANTIATE_TEST_SUITE_P(Semanas, ColumnasSemana,
                         testing::Values(CasoColumnas{5, 0, {1, 3, 5, 7, 9}},
                                         CasoColumnas{5, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                         CasoColumnas{7, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
                                         CasoColumnas{1, 0, {1}}));

TEST_F(ZelvarDep, SpaceCyclesACellsCodeAndEveryKeyWritesTheCodes)
{
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    std::vector<ProfePrueba> profes = TresProfes();
    profes[0].cuad2 = "zzz"; // nothing a week of 60 places uses
    c.Todas(profes, DosAsignaturas());
    Abre();
    // Hour 2, Wednesday (grid column 5): day 2, hour 1, first half.
    w->gridPref->FijaActiva(2, 5);
    const int lugar = 2 * 6 * 2 + 1 * 2 + 0;
    EXPECT_EQ(w->IndiceCuad(1, 4), lugar);
    const QRect celda = w->gridPref->Celda(2, 5);
    for (char esperado : {'p', 'x', 'z', '.'}) {
        Tecla(Qt::Key_Space);
        EXPECT_EQ(CodigoActivo(), esperado);
        const std::string cuad1 = c.Ansi("profe.dbf", 0, "CUAD1");
        ASSERT_EQ(cuad1.size(), 60u);
        // Without half hours the cell is the whole hour: both halves.
        EXPECT_EQ(cuad1.substr(lugar, 2), std::string(2, esperado));
        EXPECT_EQ(c.Ansi("profe.dbf", 0, "CUAD2"), "");
        // The cell shows the code's colour.
        const QImage imagen = w->gridPref->grab().toImage();
        EXPECT_EQ(QColor(imagen.pixel(celda.center())), RejillaPref::ColorCodigo(esperado)) << esperado;
    }
    // A letter changes no code but writes the codes again.
    Tecla(Qt::Key_Space);
    Tecla(Qt::Key_A);
    EXPECT_EQ(CodigoActivo(), 'p');
    EXPECT_EQ(w->gridPref->ColumnaActiva(), 5);
    // Another teacher has their own codes; the first keeps what was typed.
    Profesor(1);
    EXPECT_EQ(CodigoActivo(), '.');
    Profesor(0);
    EXPECT_EQ(CodigoActivo(), 'p');
    w.reset();
    std::string esperado(60, '.');
    esperado[lugar] = esperado[lugar + 1] = 'p';
    EXPECT_EQ(c.Ansi("profe.dbf", 0, "CUAD1"), esperado);
    EXPECT_EQ(c.Ansi("profe.dbf", 1, "CUAD1"), std::string(200, '.'));
}

// A week without half hours shows one cell an hour, and a code typed there
// is the whole hour's, as the main program keeps it (a second half left free
// would count the hour half available there); with half hours each half is
// a cell of its own.
TEST_F(ZelvarDep, ACellIsTheWholeHourOnlyWithoutHalfHours)
{
    for (int usarmh : {0, 1}) {
        SCOPED_TRACE(usarmh);
        w.reset();
        c.Depart(QStringLiteral("Matemáticas"), 5, 6, usarmh);
        std::vector<ProfePrueba> profes = TresProfes();
        // An hour whose halves differ, as a folder of another program may hold it.
        profes[0].cuad1 = std::string(200, '.');
        profes[0].cuad1[2] = 'x';
        c.Todas(profes, DosAsignaturas());
        Abre();
        w->gridPref->setFocus();
        w->gridPref->FijaActiva(1, 1); // Monday, hour 1, first half
        Tecla(Qt::Key_Space);
        w->gridPref->FijaActiva(2, 1); // Monday, hour 2, first half: "x."
        Tecla(Qt::Key_Space);
        const std::string cuad1 = c.Ansi("profe.dbf", 0, "CUAD1");
        EXPECT_EQ(cuad1.substr(0, 4), usarmh ? "p.z." : "ppzz");
        if (usarmh) {
            w->gridPref->FijaActiva(1, 2); // the second half, a cell of its own
            Tecla(Qt::Key_Space);
            Tecla(Qt::Key_Space);
            EXPECT_EQ(c.Ansi("profe.dbf", 0, "CUAD1").substr(0, 4), "pxz.");
        }
    }
}

TEST_F(ZelvarDep, AWeekOfMoreThanTwoHundredPlacesTravelsInBothTexts)
{
    // 6 days of 17 hours: 204 places, the last 4 in CUAD2.
    c.Depart(QStringLiteral("Matemáticas"), 6, 17, 1);
    std::vector<ProfePrueba> profes = TresProfes();
    profes[0].cuad2 = "pxzp";
    profes[1].cuad1 = std::string(200, 'x');
    profes[1].cuad2 = "....";
    c.Todas(profes, DosAsignaturas());
    Abre();
    EXPECT_EQ(w->Cuadro[200], 'p');
    EXPECT_EQ(w->Cuadro[203], 'p');
    // The last place: Saturday's second half (column 12) of hour 17.
    w->gridPref->FijaActiva(17, 12);
    EXPECT_EQ(w->IndiceCuad(16, 11), 203);
    Tecla(Qt::Key_Space);
    EXPECT_EQ(c.Ansi("profe.dbf", 0, "CUAD2"), "pxzx");
    EXPECT_EQ(c.Ansi("profe.dbf", 0, "CUAD1"), std::string(200, '.'));
    Profesor(1);
    EXPECT_EQ(std::string(w->Cuadro.data() + 198, 6), "xx....");
    Profesor(0);
    EXPECT_EQ(std::string(w->Cuadro.data() + 198, 6), "..pxzx");
}

TEST_F(ZelvarDep, ATeacherWithoutCodesShowsEmptyCellsThatSpaceLeavesAlone)
{
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 1);
    std::vector<ProfePrueba> profes = TresProfes();
    profes[0].cuad1 = "";
    profes[1].cuad1 = "p.x";
    c.Todas(profes, DosAsignaturas());
    Abre();
    w->gridPref->FijaActiva(3, 4);
    Tecla(Qt::Key_Space);
    EXPECT_EQ(CodigoActivo(), '\0');
    const QImage imagen = w->gridPref->grab().toImage();
    EXPECT_EQ(QColor(imagen.pixel(w->gridPref->Celda(1, 1).center())), QColor(253, 230, 134));
    EXPECT_EQ(c.Ansi("profe.dbf", 0, "CUAD1"), "");
    // A short text keeps its length: its places are where they were.
    Profesor(1);
    w->gridPref->FijaActiva(1, 2);
    Tecla(Qt::Key_Space);
    EXPECT_EQ(c.Ansi("profe.dbf", 1, "CUAD1"), "ppx");
}

TEST_F(ZelvarDep, ADepartmentWithoutItsWeekShowsAnEmptyGridAndKeysWriteNothing)
{
    c.Depart(QString(), 0, 0, 0, false);
    c.Todas(TresProfes(), DosAsignaturas());
    Abre();
    EXPECT_EQ(w->NDIAS, 0);
    EXPECT_EQ(w->NHORAS, 0);
    EXPECT_EQ(w->USARMH, 0);
    EXPECT_EQ(w->gridPref->FilaActiva(), 0);
    EXPECT_EQ(w->gridPref->UltimaColumna(), 0);
    Tecla(Qt::Key_Space);
    Tecla(Qt::Key_Return);
    w.reset();
    EXPECT_EQ(c.Ansi("profe.dbf", 0, "CUAD1"), std::string(200, '.'));
}

TEST_F(ZelvarDep, AWeekTheMainProgramNeverWritesIsRefusedForTheGridOnly)
{
    c.Depart(QStringLiteral("Matemáticas"), 9, 6, 0);
    c.Todas(TresProfes(), DosAsignaturas());
    ui.EsperaCaja(QStringLiteral("no se muestran las preferencias"), plat::RespOk);
    Abre();
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(w->gridPref->UltimaColumna(), 0);
    Grupos(0, 1);
    w.reset();
    EXPECT_EQ(c.Numero("asigdepart.dbf", 0, "NGRUPOSUSADOS"), 1);
    EXPECT_EQ(c.Ansi("profe.dbf", 0, "CUAD1"), std::string(200, '.'));
}

// ---------------------------------------------------------------- folders refused

QMap<QString, QByteArray> Archivos(const QString &dir)
{
    QMap<QString, QByteArray> m;
    for (QDirIterator it(dir, QDir::Files); it.hasNext();) {
        QFile f(it.next());
        f.open(QIODevice::ReadOnly);
        m.insert(it.fileName(), f.readAll());
    }
    return m;
}

struct CasoCarpeta
{
    const char *nombre;
    std::function<void(CarpetaPrueba &)> dana;
    const char *mensaje;
};

void PrintTo(const CasoCarpeta &c, std::ostream *os)
{
    *os << c.nombre;
}

class CarpetaRechazada : public testing::TestWithParam<CasoCarpeta>
{
};

TEST_P(CarpetaRechazada, SaysWhyAndChangesNothing)
{
    CarpetaPrueba c;
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Todas(TresProfes(), DosAsignaturas());
    GetParam().dana(c);
    const auto antes = Archivos(c.Ruta());
    InteraccionGuionada ui;
    ui.EsperaCaja(QString::fromUtf8(GetParam().mensaje), plat::RespOk);
    EXPECT_EQ(EjecutaZelvarDep(c.Ruta()), 1);
    EXPECT_FALSE(ui.Pendientes());
    ASSERT_EQ(ui.Vistas().size(), 1u);
    EXPECT_TRUE(ui.Vistas()[0].texto.contains(QStringLiteral("No se ha cambiado nada")));
    EXPECT_EQ(Archivos(c.Ruta()), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Carpetas, CarpetaRechazada,
    testing::Values(
        CasoCarpeta{"SinAsigDeProf", [](CarpetaPrueba &c) { QFile::remove(c.Ruta() + "/asigdeprof.dbf"); },
                    "No se encuentra la tabla AsigDeProf.dbf"},
        CasoCarpeta{"ProfeDanada",
                    [](CarpetaPrueba &c) {
                        QFile f(c.Ruta() + "/profe.dbf");
                        f.open(QIODevice::ReadWrite);
                        f.resize(40);
                    },
                    "dañada"},
        // The main program's own list of departments, not a department folder's.
        CasoCarpeta{
            "DepartDelPrograma",
            [](CarpetaPrueba &c) { plat::CreaTabla(c.Ruta(), "depart.dbf", {plat::CampoTexto("DEP", 40)}); },
            "no tiene el campo DEPART"},
        CasoCarpeta{"NumeroComoTexto",
                    [](CarpetaPrueba &c) {
                        plat::CreaTabla(c.Ruta(), "asigdeprof.dbf",
                                        {plat::CampoTexto("PROF", 10), plat::CampoTexto("ASIGTEXT", 100),
                                         plat::CampoTexto("NGRUPOSPROF", 2), plat::CampoReal("THORASPROF"),
                                         plat::CampoEnteroCorto("NGRUPOSSIN")});
                    },
                    "NGRUPOSPRO"},
        CasoCarpeta{"CodigosSinSitio",
                    [](CarpetaPrueba &c) {
                        plat::CreaTabla(c.Ruta(), "profe.dbf",
                                        {plat::CampoTexto("NOMBRE", 40), plat::CampoTexto("ABREV", 10),
                                         plat::CampoReal("THORAS"), plat::CampoTexto("CUAD1", 50),
                                         plat::CampoTexto("CUAD2", 200)});
                    },
                    "necesita 60 y 0"}),
    [](const testing::TestParamInfo<CasoCarpeta> &i) { return std::string(i.param.nombre); });

// The teachers' table of the folder standing as each of the look-alikes: a
// link to a table or another user's table that this user may not write is
// read as a table and only shown, named with its reason, since a post would
// write through the link or into a file this user may not change; another
// user's table this user may write is the department's to work on; anything
// else (a FIFO, which is not waited for, a folder, a link that leads nowhere)
// is named, and the tool does not start and changes nothing.
TEST(ZelvarDepTablas, ATableThatIsNoFileIsNamedAndNotWaitedFor)
{
    FilasSinProbar filas;
    for (const Ocupante clase : kOcupantes) {
        CarpetaPrueba c;
        c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
        c.Todas(TresProfes(), DosAsignaturas());
        const QString ruta = c.Ruta() + QStringLiteral("/profe.dbf");
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray tabla = f.readAll();
        f.close();
        ASSERT_TRUE(QFile::remove(ruta));
        const NombreOcupado o(c.Ruta(), QStringLiteral("profe.dbf"), clase, tabla);
        if (!filas.Prueba(o)) continue;
        SCOPED_TRACE(o.Que());
        const auto antes = Archivos(c.Ruta());
        InteraccionGuionada ui;
        if (o.SeEscribe() || clase == Ocupante::Enlace || clase == Ocupante::DeOtro) {
            const bool soloMostrada = !o.SeEscribe();
            if (soloMostrada) ui.EsperaCaja(QStringLiteral("solo lectura (profe.dbf: "), plat::RespOk);
            TFormZelvarDep w(c.Ruta());
            EXPECT_TRUE(w.Abierta()) << w.ErrorApertura().toStdString();
            w.show();
            QApplication::processEvents();
            EXPECT_EQ(w.wwDBGridProfes->model()->rowCount(), 3);
            EXPECT_FALSE(ui.Pendientes());
            EXPECT_EQ(w.Carpeta.SoloLectura(), soloMostrada);
            continue;
        }
        ui.EsperaCaja(QDir::toNativeSeparators(ruta), plat::RespOk);
        EXPECT_EQ(EjecutaZelvarDep(c.Ruta()), 1);
        EXPECT_FALSE(ui.Pendientes());
        ASSERT_EQ(ui.Vistas().size(), 1u);
        EXPECT_TRUE(ui.Vistas()[0].texto.contains(QStringLiteral("No se ha cambiado nada")));
        EXPECT_TRUE(o.Intacto());
        EXPECT_EQ(Archivos(c.Ruta()), antes);
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// The folder as a department shares it: the head of studies' files in the
// department's group, which the department head belongs to (files 0664,
// folder 0775). The department head works on them as on their own: no
// read-only message, a count typed in the grid and a code in the
// availability grid reach the tables and their indexes, and every file
// keeps its owner, group and mode, with nothing left beside them.
TEST_F(ZelvarDep, TheDepartmentHeadWorksOnTheFilesOfAFolderTheGroupShares)
{
    c.conIndices = true;
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Todas(TresProfes(), DosAsignaturas());
    const QStringList archivos = QDir(c.Ruta()).entryList(QDir::Files, QDir::Name);
    const bool compartida = prueba::ComparteCarpeta(c.Ruta());
    COMO_COLEGA();
    ASSERT_TRUE(compartida);
    Abre();
    EXPECT_FALSE(w->Carpeta.SoloLectura()) << w->Carpeta.MotivoSoloLectura().toStdString();
    Grupos(0, 2); // Ana: two groups of the first subject
    w->gridPref->setFocus();
    w->gridPref->FijaActiva(1, 1);
    Tecla(Qt::Key_Space);
    w->BSalir->click();
    w.reset();
    EXPECT_EQ(c.Numero("asigdeprof.dbf", c.FilaAsigDeProf(QStringLiteral("ANA"), kMat1), "NGRUPOSPROF"), 2);
    EXPECT_EQ(c.Numero("asigdepart.dbf", 0, "NGRUPOSUSADOS"), 2);
    EXPECT_EQ(c.Ansi("profe.dbf", 0, "CUAD1").substr(0, 2), "pp");
    EXPECT_EQ(QDir(c.Ruta()).entryList(QDir::Files, QDir::Name), archivos);
    for (const QString &n : archivos) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_TRUE(prueba::EsArchivoCompartido(c.Ruta() + QLatin1Char('/') + n));
        // A table claims its index again only once that index was written.
        QFile f(c.Ruta() + QLatin1Char('/') + n);
        if (n.endsWith(QLatin1String(".dbf")) && n != QLatin1String("depart.dbf") &&
            f.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(f.read(29).back(), '\1');
        }
    }
}

TEST_F(ZelvarDep, AReadOnlyFolderIsShownAndNotChanged)
{
    SIN_SUPERUSUARIO();
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Todas(TresProfes(), DosAsignaturas());
    for (const QString &f : QDir(c.Ruta()).entryList(QDir::Files))
        QFile::setPermissions(c.Ruta() + "/" + f, QFile::ReadOwner | QFile::ReadGroup);
    const auto antes = Archivos(c.Ruta());
    ui.EsperaCaja(QStringLiteral("solo lectura"), plat::RespOk);
    Abre();
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_FALSE(w->wwDBGridAsigdeProf->model()->flags(w->wwDBGridAsigdeProf->model()->index(0, 1)) &
                 Qt::ItemIsEditable);
    w->OvcTCFieldKeyPress(QLatin1Char(' '));
    w.reset();
    EXPECT_EQ(Archivos(c.Ruta()), antes);
}

// ---------------------------------------------------------------- totals that do not add up

enum class Acceso { Escribible, SinPermiso, Enlaces };

class TotalesErroneos : public ZelvarDep, public testing::WithParamInterface<Acceso>
{
};

// A folder whose totals do not add up (left so by an older program, or by
// one killed in the middle of a count): every session shows the totals its
// counts give. One that may write the folder writes them as it opens it;
// one that may not (no write permission, or tables that are links) counts
// them in memory, writes nothing, and counts them again when another
// program changes a count.
TEST_P(TotalesErroneos, AreCountedAgainAsTheFolderOpens)
{
    const Acceso acceso = GetParam();
    if (acceso == Acceso::SinPermiso) SIN_SUPERUSUARIO();
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    c.Profes(TresProfes());
    // Groups given: none of the first, seven of the second; nobody's hours.
    c.Asignaturas({{QStringLiteral("MAT"), kMat1, QStringLiteral("ESO"), QStringLiteral("1"), 3, 3, 0},
                   {QStringLiteral("MAT"), kMat2, QStringLiteral("ESO"), QStringLiteral("2"), 2, 4, 7}});
    // Ana takes two groups of the first subject, Luis one, José one of the
    // second; every record says 9 hours and -40 groups still to give.
    const int grupos[3][2] = {{2, 0}, {1, 0}, {0, 1}};
    std::vector<AsigDeProfPrueba> filas;
    for (int p = 0; p < 3; ++p)
        for (int a = 0; a < 2; ++a)
            filas.push_back({TresProfes()[size_t(p)].abrev, a == 0 ? kMat1 : kMat2, grupos[p][a], 9, -40});
    c.AsigDeProf(filas);
    QTemporaryDir enlaces;
    QString carpeta = c.Ruta();
    const QStringList archivos = QDir(c.Ruta()).entryList(QDir::Files);
    if (acceso == Acceso::Enlaces) {
        carpeta = enlaces.path();
        for (const QString &f : archivos)
            ASSERT_TRUE(QFile::link(c.Ruta() + QLatin1Char('/') + f, carpeta + QLatin1Char('/') + f));
    }
    if (acceso == Acceso::SinPermiso)
        for (const QString &f : archivos)
            QFile::setPermissions(c.Ruta() + QLatin1Char('/') + f, QFile::ReadOwner | QFile::ReadGroup);
    const auto antes = Archivos(c.Ruta());
    if (acceso != Acceso::Escribible) ui.EsperaCaja(QStringLiteral("solo lectura"), plat::RespOk);
    Abre(carpeta);
    Eventos();
    EXPECT_FALSE(ui.Pendientes());

    // What the window shows: groups given, each teacher's hours and, for
    // each teacher, their groups, hours and groups still to give of each
    // subject.
    auto compruebaVentana = [this](const std::vector<const char *> &usados,
                                   const std::vector<const char *> &horas,
                                   const std::vector<std::vector<const char *>> &lineas) {
        for (size_t a = 0; a < usados.size(); ++a)
            EXPECT_EQ(Celda(w->wwDBGridAsigDepart, int(a), 2), QString::fromLatin1(usados[a]))
                << "subject " << a;
        for (size_t p = 0; p < horas.size(); ++p) {
            EXPECT_EQ(Celda(w->wwDBGridProfes, int(p), 1), QString::fromLatin1(horas[p])) << "teacher " << p;
            Profesor(int(p));
            for (size_t a = 0; a < 2; ++a)
                for (int col = 1; col <= 3; ++col)
                    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, int(a), col),
                              QString::fromLatin1(lineas[p * 2 + a][size_t(col - 1)]))
                        << "teacher " << p << ", subject " << a << ", column " << col;
        }
    };
    const std::vector<std::vector<const char *>> lineas = {{"2", "6", "0"}, {"0", "0", "1"}, {"1", "3", "0"},
                                                           {"0", "0", "1"}, {"0", "0", "0"}, {"1", "4", "1"}};
    compruebaVentana({"3", "1"}, {"6", "3", "4"}, lineas);

    if (acceso == Acceso::Escribible) {
        // Written, as another program reads them.
        const dbf_propio::TablaLeida asig = dbf_propio::Lee(c.Ruta() + QStringLiteral("/asigdepart.dbf")),
                                     profe = dbf_propio::Lee(c.Ruta() + QStringLiteral("/profe.dbf")),
                                     asigProf = dbf_propio::Lee(c.Ruta() + QStringLiteral("/asigdeprof.dbf"));
        EXPECT_EQ(asig.Valor(0, QStringLiteral("NGRUPOSUSADOS")), QStringLiteral("3"));
        EXPECT_EQ(asig.Valor(1, QStringLiteral("NGRUPOSUSADOS")), QStringLiteral("1"));
        const double horas[] = {6, 3, 4};
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(profe.Valor(p, QStringLiteral("THORAS")).toDouble(), horas[p]) << p;
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(asigProf.Valor(r, QStringLiteral("THORASPROF")).toDouble(),
                      QString::fromLatin1(lineas[size_t(r)][1]).toDouble())
                << r;
            EXPECT_EQ(asigProf.Valor(r, QStringLiteral("NGRUPOSSIN")),
                      QString::fromLatin1(lineas[size_t(r)][2]))
                << r;
        }
        return;
    }
    EXPECT_EQ(Archivos(c.Ruta()), antes);

    // An older program gives José a second group of the second subject, and
    // writes only that count: the window shows the totals it gives.
    const QString asigProf = c.Ruta() + QStringLiteral("/asigdeprof.dbf");
    QFile::setPermissions(asigProf, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(dbf_propio::PonCampo(asigProf, 5, QStringLiteral("NGRUPOSPROF"), QStringLiteral("2")));
    if (acceso == Acceso::SinPermiso) QFile::setPermissions(asigProf, QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_TRUE(EsperaQue([this] { return Celda(w->wwDBGridAsigDepart, 1, 2) == QStringLiteral("2"); }))
        << Celda(w->wwDBGridAsigDepart, 1, 2).toStdString();
    std::vector<std::vector<const char *>> despues = lineas;
    despues[1][2] = despues[3][2] = "0";
    despues[5] = {"2", "8", "0"};
    compruebaVentana({"3", "2"}, {"6", "3", "8"}, despues);
    const auto ahora = Archivos(c.Ruta());
    for (const QString &f : archivos) {
        if (f == QStringLiteral("asigdeprof.dbf")) continue;
        EXPECT_EQ(ahora.value(f), antes.value(f)) << f.toStdString();
    }
}

const Nombrados<Acceso> kAccesos{{{Acceso::Escribible, "Writable"},
                                  {Acceso::SinPermiso, "WithoutWritePermission"},
                                  {Acceso::Enlaces, "OfLinks"}}};
INSTANTIATE_TEST_SUITE_P(Accesos, TotalesErroneos, kAccesos.Valores(), kAccesos.Nombre());

// ---------------------------------------------------------------- the window as the department sees it

TEST_F(ZelvarDep, TheWindowAsADepartmentHeadSeesIt)
{
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    std::vector<ProfePrueba> profes = {
        {QStringLiteral("ANA"), QStringLiteral("Ana Pérez Álvarez")},
        {QStringLiteral("LUIS"), QStringLiteral("Luis Gil Muñoz")},
        {QStringLiteral("MAR"), QStringLiteral("María Sánchez Ortega")},
        {QStringLiteral("PEPE"), QStringLiteral("José Ruiz Peña")},
    };
    std::string cuad(200, '.');
    for (int lugar : {0, 2, 4, 12, 14})
        cuad[static_cast<size_t>(lugar)] = 'x';
    cuad[48] = 'p';
    cuad[50] = 'p';
    cuad[58] = 'z';
    profes[0].cuad1 = cuad;
    c.Todas(profes, {{QStringLiteral("MAT"), kMat1, QStringLiteral("ESO"), QStringLiteral("1"), 3, 4},
                     {QStringLiteral("MAT"), kMat2, QStringLiteral("ESO"), QStringLiteral("2"), 3, 4},
                     {QStringLiteral("MATA"), QStringLiteral("Matemáticas Aplicadas (BACH - 1 )"),
                      QStringLiteral("BACH"), QStringLiteral("1"), 2, 4},
                     {QStringLiteral("EST"), QStringLiteral("Estadística (BACH - 2 )"),
                      QStringLiteral("BACH"), QStringLiteral("2"), 1, 2.5}});
    Abre();
    // Ana's subjects in the order of their texts: Estadística first.
    Grupos(0, 1);
    Grupos(1, 2);
    Grupos(2, 1);
    w->gridPref->setFocus();
    w->gridPref->FijaActiva(3, 3);
    Eventos();

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dartomel Departamentos"));
    EXPECT_EQ(w->BSalir->text(), QStringLiteral("&Cerrar"));
    EXPECT_EQ(w->wwDBGridAsigdeProf->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Grupos\nsin\nelegir"));
    for (const char *nombre :
         {"SplitVert", "SplitHor", "Panel1", "PanelDat", "PanelSol", "PanelInfo", "LDepartZelvarDep",
          "DBText1", "DBText2", "wwDBGridAsigDepart", "wwDBGridProfes", "wwDBGridAsigdeProf", "BSalir",
          "Draw3D1", "gridPref", "BarraEstado"})
        EXPECT_NE(w->findChild<QWidget *>(QString::fromLatin1(nombre)), nullptr) << nombre;
    // The grid is whole inside its panel.
    EXPECT_TRUE(w->PanelInfo->rect().contains(w->gridPref->geometry()));
    EXPECT_EQ(w->gridPref->size(), w->gridPref->sizeHint());
    GuardaCaptura(w.get(), QStringLiteral("zelvardep"));
}

TEST_F(ZelvarDep, TheLongestWeekFitsTheWindow)
{
    // Seven days of twenty hours with half hours: every column and row shows.
    c.Depart(QStringLiteral("Lengua Castellana y Literatura"), 7, 20, 1);
    std::vector<ProfePrueba> profes = TresProfes();
    profes[0].cuad1 = std::string(200, 'p');
    profes[0].cuad2 = std::string(80, 'x');
    c.Todas(profes, DosAsignaturas());
    Abre();
    EXPECT_EQ(w->gridPref->UltimaColumna(), 14);
    const QRect enVentana(w->gridPref->mapTo(w.get(), QPoint(0, 0)), w->gridPref->size());
    EXPECT_TRUE(w->rect().contains(enVentana));
    EXPECT_TRUE(w->PanelInfo->rect().contains(w->gridPref->geometry()));
    EXPECT_EQ(w->gridPref->size(), w->gridPref->sizeHint());
    GuardaCaptura(w.get(), QStringLiteral("zelvardep_semana_larga"));
}

} // namespace

// ---------------------------------------------------------------- two sessions on one folder

namespace {

// Two teachers of one subject of ten groups of 4 hours, and another subject.
const QString kFis = QStringLiteral("Física (BAC - 2 )");
const QString kQui = QStringLiteral("Química (BAC - 2 )");

// The rows of a table of the folder as another dBase reader reads the file
// now (not through this process's tables), each split into its fields.
std::vector<std::vector<std::string>> Leidas(const QString &carpeta, const char *tabla)
{
    QString error;
    std::vector<std::vector<std::string>> filas;
    for (const QString &l : otros_lectores::Dbfread(carpeta + QLatin1Char('/') + QLatin1String(tabla), &error)) {
        filas.emplace_back();
        for (const QString &campo : l.split(QLatin1Char('|')))
            filas.back().push_back(campo.toStdString());
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return filas;
}
// The fields read: of AsigDeProf.dbf, Profe.dbf and asigdepart.dbf.
enum { kProf = 0, kGruposProf = 5, kHorasProf = 6, kSin = 7 };
enum { kThoras = 2, kCuad1 = 4 };
enum { kUsados = 6 };
// A number as text without a needless fraction ("12.0" is "12").
std::string Numero(const std::string &texto)
{
    return QString::number(QString::fromStdString(texto).toDouble()).toStdString();
}

void CarpetaDeFisica(CarpetaPrueba &c)
{
    c.conIndices = true;
    c.Depart(QStringLiteral("Física y Química"), 5, 6, 0);
    c.Todas({{QStringLiteral("P037"), QStringLiteral("Elena Martín")},
             {QStringLiteral("P038"), QStringLiteral("Tomás Vidal")}},
            {{QStringLiteral("FIS"), kFis, QStringLiteral("BAC"), QStringLiteral("2"), 10, 4},
             {QStringLiteral("QUI"), kQui, QStringLiteral("BAC"), QStringLiteral("2"), 4, 3}});
}

} // namespace

// Two members of the department at once, each in a session of their own,
// give groups of one subject to two teachers: both shares stay, the totals
// count both, and each window shows what the other did. Where both set the
// same count, the later one stays, and both windows show it. The files are
// read as another dBase reader reads them.
TEST_F(ZelvarDep, TwoSessionsGivingGroupsOfOneSubjectKeepBothShares)
{
    CarpetaDeFisica(c);
    Abre();
    OtraSesion otra(c.Ruta()); // open before this window writes
    Grupos(0, 3);              // P037: three groups of Física
    otra.Orden(QStringLiteral("profesor 1"));
    otra.Orden(QStringLiteral("grupos 0 6")); // P038: six

    // Groups given, their hours and the groups still to give, per record.
    auto reparto = [this] {
        std::string v;
        for (const std::vector<std::string> &f : Leidas(c.Ruta(), "asigdeprof.dbf"))
            v += (v.empty() ? "" : ", ") + f[kProf] + ' ' + f[kGruposProf] + ' ' + Numero(f[kHorasProf]) + ' ' +
                 f[kSin];
        return v;
    };
    EXPECT_EQ(reparto(), "P037 3 12 1, P037 0 0 4, P038 6 24 1, P038 0 0 4");
    EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[0][kUsados], "9");
    EXPECT_EQ(Numero(Leidas(c.Ruta(), "profe.dbf")[0][kThoras]), "12");
    EXPECT_EQ(Numero(Leidas(c.Ruta(), "profe.dbf")[1][kThoras]), "24");

    // The other session shows both shares...
    EXPECT_EQ(otra.Orden(QStringLiteral("ver asigdepart 0 2")), QStringLiteral("9"));
    EXPECT_EQ(otra.Orden(QStringLiteral("ver profes 0 1")), QStringLiteral("12"));
    EXPECT_EQ(otra.Orden(QStringLiteral("ver asigdeprof 0 3")), QStringLiteral("1"));
    // ...and this window too, once the other's files changed.
    EsperaCelda(w->wwDBGridAsigDepart, 0, 2, "9");
    EsperaCelda(w->wwDBGridProfes, 1, 1, "24");
    EsperaCelda(w->wwDBGridAsigdeProf, 0, 3, "1");

    // Both set P038's count: the later one stays, and both show it.
    Profesor(1);
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 1), QStringLiteral("6"));
    Grupos(0, 5);
    otra.Orden(QStringLiteral("grupos 0 4"));
    EXPECT_EQ(reparto(), "P037 3 12 3, P037 0 0 4, P038 4 16 3, P038 0 0 4");
    EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[0][kUsados], "7");
    EXPECT_EQ(otra.Orden(QStringLiteral("ver asigdeprof 0 1")), QStringLiteral("4"));
    EsperaCelda(w->wwDBGridAsigdeProf, 0, 1, "4");
    EsperaCelda(w->wwDBGridAsigDepart, 0, 2, "7");
    // Coming back to the other window shows this one's counts too.
    Profesor(0);
    Grupos(1, 2); // P037: two groups of Química
    otra.Orden(QStringLiteral("activa"));
    EXPECT_EQ(otra.Orden(QStringLiteral("ver asigdepart 1 2")), QStringLiteral("2"));
    EXPECT_EQ(otra.Orden(QStringLiteral("ver profes 0 1")), QStringLiteral("18"));

    otra.Cierra();
    w.reset();
    EXPECT_EQ(reparto(), "P037 3 12 3, P037 2 6 2, P038 4 16 3, P038 0 0 2");
    EXPECT_EQ(Numero(Leidas(c.Ruta(), "profe.dbf")[0][kThoras]), "18");
    EXPECT_EQ(Numero(Leidas(c.Ruta(), "profe.dbf")[1][kThoras]), "16");
    // The indexes written as the sessions closed hold every row in order.
    EXPECT_EQ(otros_lectores::Mdx(c.Ruta() + QStringLiteral("/asigdeprof.dbf"), "ASIGTEXT,PROF").toStdString(), "");
    EXPECT_EQ(otros_lectores::Mdx(c.Ruta() + QStringLiteral("/profe.dbf"), "ABREV,NOMBRE").toStdString(), "");
}

// The availability typed in two sessions at once: codes of two teachers,
// and of two cells of one teacher, all stay, also when the other session
// then counts its totals (which write the hours of every teacher's row);
// each window shows the codes the other typed.
TEST_F(ZelvarDep, AvailabilityTypedInTwoSessionsIsAllKept)
{
    CarpetaDeFisica(c);
    Abre();
    OtraSesion otra(c.Ruta());
    Grupos(0, 3); // P037: 12 hours, which the other session's count writes again
    w->gridPref->setFocus();
    w->gridPref->FijaActiva(1, 1);
    Tecla(Qt::Key_Space); // P037, Monday hour 1: "p"
    otra.Orden(QStringLiteral("celda 2 1"));
    otra.Orden(QStringLiteral("espacio")); // P037, Monday hour 2, from the other session
    otra.Orden(QStringLiteral("profesor 1"));
    otra.Orden(QStringLiteral("celda 1 3"));
    otra.Orden(QStringLiteral("espacio"));
    otra.Orden(QStringLiteral("espacio")); // P038, Tuesday hour 1: "x"
    otra.Orden(QStringLiteral("grupos 0 2"));

    const auto profes = Leidas(c.Ruta(), "profe.dbf");
    ASSERT_EQ(profes.size(), 2u);
    EXPECT_EQ(profes[0][kCuad1].substr(0, 6), "pppp..");
    EXPECT_EQ(profes[1][kCuad1].substr(0, 14), std::string(12, '.') + "xx");
    EXPECT_EQ(Numero(profes[0][kThoras]), "12");
    EXPECT_EQ(Numero(profes[1][kThoras]), "8");
    EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[0][kUsados], "5");

    // This window shows the cell the other typed for its teacher.
    w->gridPref->FijaActiva(2, 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return CodigoActivo() == 'p'; }, kEsperaOtra)) << CodigoActivo();
    Profesor(1);
    w->gridPref->FijaActiva(1, 3);
    EXPECT_EQ(CodigoActivo(), 'x');
    // And the other session shows this window's code as its teacher is chosen.
    otra.Orden(QStringLiteral("profesor 0"));
    EXPECT_EQ(otra.Orden(QStringLiteral("codigo 1 1")), QStringLiteral("p"));
    otra.Cierra();
}

// A count being typed here when the other session's rows come in (its
// files changed, or the user comes back to this window): the editor keeps
// the digit typed, and Return posts it beside the other's share.
TEST_F(ZelvarDep, ACountBeingTypedStaysWhileAnotherSessionsRowsComeIn)
{
    CarpetaDeFisica(c);
    Abre();
    OtraSesion otra(c.Ruta());
    Profesor(1);
    RejillaTabla *g = w->wwDBGridAsigdeProf;
    // P038: five groups of Física, typed and not yet entered.
    QLineEdit *e = EscribeGrupos(0, 5);
    ASSERT_NE(e, nullptr);
    otra.Orden(QStringLiteral("grupos 0 3")); // P037: three
    QEvent activa(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w.get(), &activa);
    Eventos();
    ASSERT_EQ(g->findChild<QLineEdit *>(QStringLiteral("EditorGrupos")), e);
    EXPECT_EQ(e->text(), QStringLiteral("5"));
    Pulsa(w.get(), Qt::Key_Return);
    Eventos();

    const auto asigProf = Leidas(c.Ruta(), "asigdeprof.dbf");
    EXPECT_EQ(asigProf[0][kGruposProf], "3");
    EXPECT_EQ(asigProf[2][kGruposProf], "5");
    EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[0][kUsados], "8");
    // The rows that waited for the editor show once it is closed.
    EsperaCelda(w->wwDBGridAsigDepart, 0, 2, "8");
    EsperaCelda(w->wwDBGridProfes, 0, 1, "12");
    EXPECT_EQ(Celda(g, 0, 1), QStringLiteral("5"));
    otra.Cierra();
}

// A code the other session set reaches this window's grid also when a
// count posted here read the other's rows first (under the tables' lock),
// before this window was told their files had changed.
TEST_F(ZelvarDep, ACodeOfAnotherSessionShowsWhenACountPostedHereReadItFirst)
{
    CarpetaDeFisica(c);
    Abre();
    OtraSesion otra(c.Ruta());
    otra.Orden(QStringLiteral("celda 1 1"));
    otra.Orden(QStringLiteral("espacio")); // P037, Monday hour 1: "p"
    ASSERT_NE(EscribeGrupos(0, 3), nullptr);
    EncolaTecla(w.get(), Qt::Key_Return);
    EntregaSoloCola();
    // The count is posted before any other event (the file watcher's) runs:
    // the editor hands it to the grid, and the grid to the window, each in
    // a call of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[0][kUsados], "3");
    w->gridPref->FijaActiva(1, 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return CodigoActivo() == 'p'; }, kEsperaOtra)) << CodigoActivo();
    otra.Cierra();
}

// Another program holds the teacher table: a count typed and a code cycled
// wait for it and, while it stays, are refused with one message that says
// nothing was saved; the files stay as they were, the grids show what they
// hold, and no table is left locked. Once it lets go, the same keys work.
TEST_F(ZelvarDep, AChangeWhileAnotherProgramHoldsATableIsRefusedAndLeavesTheFolder)
{
    CarpetaDeFisica(c);
    Abre();
    plat::dbf::prueba::FijaEsperaCerrojo(0);
    struct Restaura
    {
        ~Restaura() { plat::dbf::prueba::FijaEsperaCerrojo(10000); }
    } restaura;
    const QString profe = c.Ruta() + QStringLiteral("/profe.dbf");
    const int ajeno = CerrojoAjeno(profe, F_WRLCK);
    ASSERT_GE(ajeno, 0);
    auto contenidos = [this] {
        QStringList v;
        for (const char *t : {"asigdepart.dbf", "asigdeprof.dbf", "profe.dbf"}) {
            QFile f(c.Ruta() + QLatin1Char('/') + QLatin1String(t));
            v << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QString());
        }
        return v;
    };
    const QStringList antes = contenidos();

    ui.EsperaCaja(QStringLiteral("Otro programa tiene ocupada la tabla"), plat::RespOk);
    ui.EsperaCaja(QStringLiteral("Otro programa tiene ocupada la tabla"), plat::RespOk);
    Grupos(0, 3);
    w->gridPref->setFocus();
    w->gridPref->FijaActiva(1, 1);
    Tecla(Qt::Key_Space);
    ASSERT_EQ(ui.Vistas().size(), 2u);
    for (const InteraccionGuionada::CajaVista &v : ui.Vistas())
        EXPECT_EQ(v.texto.count(QStringLiteral("no se ha guardado"), Qt::CaseInsensitive), 1)
            << v.texto.toStdString();
    EXPECT_EQ(contenidos(), antes);
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 1), QStringLiteral("0"));
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 2), QStringLiteral("0"));
    EXPECT_EQ(CodigoActivo(), '.');
    // The tables this window took before it met the held one are free.
    for (const char *t : {"asigdepart.dbf", "asigdeprof.dbf"}) {
        const int fd = CerrojoAjeno(c.Ruta() + QLatin1Char('/') + QLatin1String(t), F_WRLCK);
        EXPECT_GE(fd, 0) << t;
        if (fd >= 0) ::close(fd);
    }

    ::close(ajeno);
    Grupos(0, 3);
    Tecla(Qt::Key_Space);
    EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[0][kUsados], "3");
    EXPECT_EQ(Leidas(c.Ruta(), "profe.dbf")[0][kCuad1].substr(0, 3), "pp.");
    EXPECT_EQ(CodigoActivo(), 'p');
}

// Two windows of one process on one folder share each table's rows: a
// count and a code typed in one show in the other at once, its
// availability grid included, and the totals count both windows' counts.
TEST_F(ZelvarDep, TwoWindowsOfOneProcessShowEachOthersCountsAndCodes)
{
    CarpetaDeFisica(c);
    Abre();
    TFormZelvarDep otra(c.Ruta());
    ASSERT_TRUE(otra.Abierta());
    otra.show();
    Eventos();
    Grupos(0, 3); // P037: three groups of Física, in this window
    w->gridPref->setFocus();
    w->gridPref->FijaActiva(1, 1);
    Tecla(Qt::Key_Space); // P037, Monday hour 1: "p"
    EXPECT_EQ(Celda(otra.wwDBGridAsigDepart, 0, 2), QStringLiteral("3"));
    EXPECT_EQ(Celda(otra.wwDBGridAsigdeProf, 0, 1), QStringLiteral("3"));
    EXPECT_EQ(otra.Cuadro[static_cast<size_t>(otra.IndiceCuad(0, 0))], 'p');
    // The other window's count of P038 is summed with this one's.
    RejillaTabla *g = otra.wwDBGridProfes;
    Clic(g->viewport(), g->visualRect(g->model()->index(1, 0)).center());
    Eventos();
    RejillaTabla *a = otra.wwDBGridAsigdeProf;
    Clic(a->viewport(), a->visualRect(a->model()->index(0, 0)).center());
    Escribe(&otra, QStringLiteral("6"));
    auto *e = a->findChild<QLineEdit *>(QStringLiteral("EditorGrupos"));
    ASSERT_NE(e, nullptr);
    Pulsa(&otra, Qt::Key_Return);
    Eventos();
    EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[0][kUsados], "9");
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 2), QStringLiteral("9"));
    EXPECT_EQ(Celda(w->wwDBGridProfes, 1, 1), QStringLiteral("24"));
}

// ---------------------------------------------------------------- a session killed in the middle

namespace {

// Four teachers and three subjects of more groups than the four can take,
// one of them of hours that are not whole.
const std::vector<AsigPrueba> kCiencias = {
    {QStringLiteral("BIO"), QStringLiteral("Biología (ESO - 3 )"), QStringLiteral("ESO"), QStringLiteral("3"),
     40, 2},
    {QStringLiteral("FIS"), QStringLiteral("Física (ESO - 4 )"), QStringLiteral("ESO"), QStringLiteral("4"),
     40, 2.5},
    {QStringLiteral("QUI"), QStringLiteral("Química (BAC - 1 )"), QStringLiteral("BAC"), QStringLiteral("1"),
     40, 3},
};
constexpr int kProfesCiencias = 4;

void CarpetaDeCiencias(CarpetaPrueba &c)
{
    c.conIndices = true;
    c.Depart(QStringLiteral("Ciencias"), 5, 6, 0);
    std::vector<ProfePrueba> p;
    for (int i = 1; i <= kProfesCiencias; ++i)
        p.emplace_back(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')),
                       QStringLiteral("Profesor %1").arg(i));
    // Every teacher with every subject: the record of teacher t and subject
    // s is t × 3 + s, and the grids show both in that order.
    c.Todas(p, kCiencias);
}

// The counts of AsigDeProf.dbf and every total, by record.
struct Cuentas
{
    std::vector<int> grupos;       // NGRUPOSPROF
    std::vector<double> horasProf; // THORASPROF
    std::vector<double> sin;       // NGRUPOSSIN
    std::vector<double> usados;    // NGRUPOSUSADOS of the subjects
    std::vector<double> horas;     // THORAS of the teachers
};

// As the files hold them now, read by a program that opens them.
Cuentas LeeCuentas(const CarpetaPrueba &c)
{
    Cuentas r;
    auto lee = [&c](const char *tabla,
                    std::initializer_list<std::pair<const char *, std::vector<double> *>> campos) {
        plat::Tabla t(c.Ruta(), QString::fromLatin1(tabla));
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            for (const auto &[campo, v] : campos)
                v->push_back(t.FieldByName(QString::fromLatin1(campo)).AsFloat());
    };
    std::vector<double> grupos;
    lee("asigdeprof.dbf", {{"NGRUPOSPROF", &grupos}, {"THORASPROF", &r.horasProf}, {"NGRUPOSSIN", &r.sin}});
    for (double g : grupos)
        r.grupos.push_back(static_cast<int>(g));
    lee("asigdepart.dbf", {{"NGRUPOSUSADOS", &r.usados}});
    lee("profe.dbf", {{"THORAS", &r.horas}});
    return r;
}

// The totals the counts give.
Cuentas Totales(const std::vector<int> &grupos)
{
    const int asigs = static_cast<int>(kCiencias.size()), profes = static_cast<int>(grupos.size()) / asigs;
    Cuentas r;
    r.grupos = grupos;
    r.usados.assign(kCiencias.size(), 0);
    r.horas.assign(static_cast<size_t>(profes), 0);
    for (size_t i = 0; i < grupos.size(); ++i)
        r.usados[i % kCiencias.size()] += grupos[i];
    for (size_t i = 0; i < grupos.size(); ++i) {
        const AsigPrueba &a = kCiencias[i % kCiencias.size()];
        r.horasProf.push_back(grupos[i] * a.horas);
        r.sin.push_back(a.grupos - r.usados[i % kCiencias.size()]);
        r.horas[i / kCiencias.size()] += grupos[i] * a.horas;
    }
    return r;
}

// Each total as `antes` or `despues` has it.
void CompruebaTotales(const Cuentas &f, const Cuentas &antes, const Cuentas &despues,
                      const std::string &donde)
{
    auto uno = [&donde](const char *nombre, const std::vector<double> &v, const std::vector<double> &a,
                        const std::vector<double> &d) {
        ASSERT_EQ(v.size(), d.size()) << donde << " " << nombre;
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_TRUE(std::abs(v[i] - a[i]) < 1e-6 || std::abs(v[i] - d[i]) < 1e-6)
                << donde << ": " << nombre << " " << i << " is " << v[i] << ", neither " << a[i] << " nor "
                << d[i];
    };
    uno("NGRUPOSUSADOS", f.usados, antes.usados, despues.usados);
    uno("THORAS", f.horas, antes.horas, despues.horas);
    uno("THORASPROF", f.horasProf, antes.horasProf, despues.horasProf);
    uno("NGRUPOSSIN", f.sin, antes.sin, despues.sin);
}

} // namespace

// Another session counts groups in a burst and is killed at moments of it
// chosen from a seeded list: whatever it was doing, each total is as it was
// before the count in flight or as that count makes it, never zero or part
// of its sum, and the next session that opens the folder counts every total
// from the counts the files hold.
TEST_F(ZelvarDep, ASessionKilledAtAnyMomentOfItsCountsLeavesEachTotalAsItWasOrAsItBecomes)
{
    CarpetaDeCiencias(c);
    std::uint32_t semilla = 7919;
    auto azar = [&semilla](int n) {
        semilla = semilla * 1103515245u + 12345u;
        return static_cast<int>((semilla >> 8) % static_cast<std::uint32_t>(n));
    };
    const int registros = kProfesCiencias * static_cast<int>(kCiencias.size());
    std::vector<int> grupos(static_cast<size_t>(registros), 0);
    for (int ronda = 0; ronda < 20; ++ronda) {
        // Every count changes one record (1 to 9 groups in turn): each
        // moment of the burst has counts of its own.
        std::vector<std::vector<int>> estados{grupos};
        QStringList ordenes;
        for (int i = 0; i < 20; ++i) {
            const int r = (ronda * 5 + i * 7) % registros;
            std::vector<int> g = estados.back();
            g[static_cast<size_t>(r)] = g[static_cast<size_t>(r)] % 9 + 1;
            ordenes << QStringLiteral("profesor %1").arg(r / 3)
                    << QStringLiteral("grupos %1 %2").arg(r % 3).arg(g[static_cast<size_t>(r)]);
            estados.push_back(std::move(g));
        }
        {
            OtraSesion otra(c.Ruta());
            otra.Envia(ordenes);
            // The kill comes within a count: its teacher is chosen and its
            // digit on the way.
            otra.Respuestas(2 * azar(static_cast<int>(estados.size()) - 1) + 1);
            std::this_thread::sleep_for(std::chrono::microseconds(azar(4000)));
            otra.Mata();
        }
        const std::string donde = "kill " + std::to_string(ronda);
        const Cuentas f = LeeCuentas(c);
        size_t k = estados.size();
        for (size_t j = 0; j < estados.size(); ++j)
            if (estados[j] == f.grupos) k = j;
        ASSERT_LT(k, estados.size()) << donde << ": the counts are those of a moment of the burst";
        const Cuentas despues = Totales(estados[k]);
        CompruebaTotales(f, Totales(estados[k > 0 ? k - 1 : 0]), despues, donde);

        {
            TFormZelvarDep otra(c.Ruta());
            ASSERT_TRUE(otra.Abierta()) << otra.ErrorApertura().toStdString();
        }
        CompruebaTotales(LeeCuentas(c), despues, despues, donde + ", opened again");
        grupos = estados[k];
    }
}

// A session killed in the middle of a record write that crosses a page of
// the file, where the system may cut it: the session dies with the hour it
// cycled written into its first half only, and the next reader finds the
// record whole, as it became; the next session to open the folder finds
// the file mended.
TEST_F(ZelvarDep, ASessionKilledInTheMiddleOfARecordWriteLeavesTheRecordWhole)
{
    // Seven days of fourteen hours: 196 places in CUAD1. Some teacher's
    // codes cross the first page of Profe.dbf between the two halves of an
    // hour.
    c.Depart(QStringLiteral("Ciencias"), 7, 14, 0);
    std::vector<ProfePrueba> profes;
    for (int i = 1; i <= 8; ++i)
        profes.emplace_back(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("Profesor %1").arg(i));
    c.Todas(profes, kCiencias);
    const QString archivo = c.Ruta() + QStringLiteral("/profe.dbf");
    int profesor = -1, lugar = -1;
    qint64 corte = 0;
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray cabecera = f.read(12);
        const int largo = static_cast<std::uint8_t>(cabecera[8]) | static_cast<std::uint8_t>(cabecera[9])
                                                                       << 8;
        const auto almacen = plat::dbf::Almacen::Abre(archivo);
        int cuad1 = 0;
        for (const plat::dbf::CampoFisico &campo : almacen->Campos())
            if (campo.nombre == "CUAD1") cuad1 = campo.desplazamiento;
        for (int r = 0; r < 8 && profesor < 0; ++r) {
            const qint64 q = 4096 - (largo + qint64(r) * almacen->LongRegistro() + cuad1) - 1;
            if (q >= 0 && q + 1 < 196 && q % 2 == 0) {
                profesor = r;
                lugar = static_cast<int>(q);
                corte = 4095;
            }
        }
    }
    ASSERT_GE(profesor, 0) << "no teacher's hour crosses a page";
    // The grid cell of the place: day lugar / 28, hour (lugar % 28) / 2.
    const int fila = (lugar % 28) / 2 + 1, columna = 2 * (lugar / 28) + 1;
    {
        OtraSesion otra(c.Ruta(), {QStringLiteral("--muere-en-corte")});
        otra.Envia({QStringLiteral("profesor %1").arg(profesor),
                    QStringLiteral("celda %1 %2").arg(fila).arg(columna), QStringLiteral("espacio")});
        EXPECT_TRUE(otra.Muerta()) << "the session went on past the write it was to die in";
    }
    // As the killed session left it: the hour half written, and its journal.
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.seek(corte));
        EXPECT_EQ(f.read(2), QByteArray("p."));
    }
    EXPECT_EQ(QDir(c.Ruta()).entryList({QStringLiteral("*.dbj")}).size(), 1);
    // The next reader reads the hour whole, and mends the file.
    const std::string cuad1 = c.Ansi(QStringLiteral("profe.dbf"), profesor, QStringLiteral("CUAD1"));
    EXPECT_EQ(cuad1.substr(static_cast<size_t>(lugar), 2), "pp");
    EXPECT_EQ(std::count(cuad1.begin(), cuad1.end(), '.'), 196 - 2);
    EXPECT_TRUE(QDir(c.Ruta()).entryList({QStringLiteral("*.dbj")}).isEmpty());
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.seek(corte));
        EXPECT_EQ(f.read(2), QByteArray("pp"));
    }
    Abre();
    Profesor(profesor);
    w->gridPref->FijaActiva(fila, columna);
    EXPECT_EQ(CodigoActivo(), 'p');
}

// ---------------------------------------------------------------- waits and tables written anew

// Another program holds the teacher table while a count is typed: the
// change waits for it with the busy cursor and a line in the status bar
// naming the table, the window repaints meanwhile, and once the table is
// free the count is saved and the line goes. Closing the window waits the
// same while the index files are written, and says so too.
TEST_F(ZelvarDep, AChangeThatWaitsForAHeldTableSaysSoWhileItWaits)
{
    CarpetaDeFisica(c); // with index files, which closing writes
    Abre();
    plat::dbf::prueba::FijaEsperaCerrojo(600000);
    struct Restaura
    {
        ~Restaura() { plat::dbf::prueba::FijaEsperaCerrojo(10000); }
    } restaura;

    // While the window waits: what it shows, and whether it paints.
    struct Visto
    {
        QString linea;
        bool ocupado = false;
        int pintadas = 0;
    };
    auto espera = [this](const char *tabla, const std::function<void()> &cambio,
                         const std::function<void()> &durante = {}) {
        Visto v;
        int ajeno = CerrojoAjeno(c.Ruta() + QLatin1Char('/') + QLatin1String(tabla), F_WRLCK);
        EXPECT_GE(ajeno, 0);
        struct Pinturas : QObject
        {
            int *n;
            explicit Pinturas(int *cuenta) : n(cuenta) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint) ++*n;
                return false;
            }
        } pinturas(&v.pintadas);
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            const QString linea = w->BarraEstado->currentMessage();
            if (ajeno < 0 || !linea.contains(QLatin1String(tabla))) return;
            if (v.linea.isEmpty()) {
                v.linea = linea;
                v.ocupado = QApplication::overrideCursor() &&
                            QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                w->BarraEstado->installEventFilter(&pinturas);
                w->BarraEstado->update();
                if (durante) durante();
                return;
            }
            // Let go once the window has painted while it waits.
            if (v.pintadas == 0) return;
            w->BarraEstado->removeEventFilter(&pinturas);
            GuardaCaptura(w.get(), QStringLiteral("zelvardep_esperando_") + QLatin1String(tabla));
            ::close(ajeno);
            ajeno = -1;
        });
        vigia.start(5);
        cambio();
        vigia.stop();
        if (ajeno >= 0) ::close(ajeno);
        return v;
    };

    // A count of another subject handed on while the first one waits is
    // made after it, not inside it.
    const std::int64_t quimica = w->wwDBGridAsigdeProf->Modelo()->Registro(1);
    const Visto cuenta = espera(
        "profe.dbf", [this] { Grupos(0, 3); },
        [&] { w->wwDBGridAsigdeProfFieldChanged(quimica, 1, QStringLiteral("2")); });
    EXPECT_TRUE(
        cuenta.linea.contains(QStringLiteral("Esperando a que otro programa deje libre la tabla profe.dbf")))
        << cuenta.linea.toStdString();
    EXPECT_TRUE(cuenta.ocupado);
    EXPECT_GT(cuenta.pintadas, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w->BarraEstado->currentMessage(), QString());
    EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[0][kUsados], "3");
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 2), QStringLiteral("3"));
    Eventos();
    EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[1][kUsados], "2");
    EXPECT_EQ(Numero(Leidas(c.Ruta(), "profe.dbf")[0][kThoras]), "18");

    const Visto cierre = espera("asigdeprof.dbf", [this] {
        w->close();
        Eventos();
    });
    EXPECT_TRUE(cierre.linea.contains(QStringLiteral("asigdeprof.dbf"))) << cierre.linea.toStdString();
    EXPECT_TRUE(cierre.ocupado);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(
        otros_lectores::Mdx(c.Ruta() + QStringLiteral("/asigdeprof.dbf"), "ASIGTEXT,PROF").toStdString(), "");
}

namespace {

// The acts of the window that meet a table another program holds, each
// with the tables it reads or writes: a count entered with Intro (three
// tables), choosing a teacher (its refresh reads all four, its groups still
// to give write three), another teacher chosen with a count still in its
// editor (all four), Space in the availability grid (the teacher table),
// closing with a count in its editor (three, and their index files) and
// opening the folder (all four).
enum class Acto { Intro, EligeProfesor, CambiaProfesor, Preferencia, Cierre, Arranque };
// The other program lets go once the window shows the wait, or keeps the
// table beyond the wait's time.
enum class Suelta { AlEsperar, Nunca };

struct CasoCerrojo
{
    Acto acto;
    const char *tabla;
    Suelta suelta;
    bool operator==(const CasoCerrojo &o) const
    {
        return acto == o.acto && std::string_view(tabla) == o.tabla && suelta == o.suelta;
    }
};

std::vector<std::pair<CasoCerrojo, const char *>> CasosCerrojo()
{
    const std::pair<Acto, const char *> actos[] = {
        {Acto::Intro, "Enter"},
        {Acto::EligeProfesor, "ChoosingATeacher"},
        {Acto::CambiaProfesor, "TeacherChangedWithACountInItsEditor"},
        {Acto::Preferencia, "SpaceInTheAvailabilityGrid"},
        {Acto::Cierre, "ClosingWithACountInItsEditor"},
        {Acto::Arranque, "StartUp"}};
    // The table the counts go into first: the one a user meets most.
    auto toca = [](Acto a) -> std::vector<const char *> {
        switch (a) {
        case Acto::Arranque:
        case Acto::EligeProfesor:
        case Acto::CambiaProfesor:
            return {"asigdeprof.dbf", "profe.dbf", "asigdepart.dbf", "depart.dbf"};
        case Acto::Intro:
        case Acto::Cierre:
            return {"asigdeprof.dbf", "profe.dbf", "asigdepart.dbf"};
        case Acto::Preferencia:
            return {"profe.dbf"};
        }
        return {};
    };
    static std::vector<std::string> nombres; // the names the cases are known by
    std::vector<std::pair<CasoCerrojo, const char *>> casos;
    nombres.reserve(64);
    for (const auto &[acto, nombreActo] : actos)
        for (const char *tabla : toca(acto))
            for (const auto &[suelta, nombreSuelta] :
                 {std::pair{Suelta::AlEsperar, "LetGo"}, std::pair{Suelta::Nunca, "HeldThrough"}}) {
                const std::string t(tabla);
                nombres.push_back(std::string(nombreActo) + '_' + t.substr(0, t.find('.')) + '_' +
                                  nombreSuelta);
                casos.push_back({{acto, tabla, suelta}, nombres.back().c_str()});
            }
    return casos;
}

// What the tables hold: each teacher's groups and hours of each subject and
// the groups still to give (AsigDeProf.dbf), the groups given (asigdepart),
// each teacher's hours and first four availability codes (Profe.dbf) and
// the department's week (Depart.dbf), as another dBase reader reads the
// files.
std::string EstadoCarpeta(const QString &carpeta)
{
    std::string v = "asigdeprof:";
    for (const std::vector<std::string> &f : Leidas(carpeta, "asigdeprof.dbf"))
        v += ' ' + f[kProf] + ' ' + f[kGruposProf] + ' ' + Numero(f[kHorasProf]) + ' ' + f[kSin] + ',';
    v += " asigdepart:";
    for (const std::vector<std::string> &f : Leidas(carpeta, "asigdepart.dbf"))
        v += ' ' + f[kUsados];
    v += " profe:";
    for (const std::vector<std::string> &f : Leidas(carpeta, "profe.dbf"))
        v += ' ' + Numero(f[kThoras]) + ' ' + f[kCuad1].substr(0, 4);
    v += " depart:";
    for (const std::vector<std::string> &f : Leidas(carpeta, "depart.dbf"))
        for (size_t i = 0; i < 4 && i < f.size(); ++i)
            v += ' ' + f[i];
    return v;
}

// The same of the physics folder once the groups given are those (Física:
// 10 groups of 4 hours; Química: 4 of 3) and the teachers have those first
// four codes.
std::string EstadoFisica(int fis37, int qui37, int fis38, int qui38, const std::string &cuad37 = "....",
                         const std::string &cuad38 = "....")
{
    auto n = [](int x) { return std::to_string(x); };
    auto linea = [&](const char *prof, int g, int horas, int sin) {
        return std::string(" ") + prof + ' ' + n(g) + ' ' + n(g * horas) + ' ' + n(sin) + ',';
    };
    const int sinFis = 10 - fis37 - fis38, sinQui = 4 - qui37 - qui38;
    return "asigdeprof:" + linea("P037", fis37, 4, sinFis) + linea("P037", qui37, 3, sinQui) +
           linea("P038", fis38, 4, sinFis) + linea("P038", qui38, 3, sinQui) +
           " asigdepart: " + n(fis37 + fis38) + ' ' + n(qui37 + qui38) +
           " profe: " + n(4 * fis37 + 3 * qui37) + ' ' + cuad37 + ' ' + n(4 * fis38 + 3 * qui38) + ' ' +
           cuad38 + " depart: Física y Química 5 6 0";
}

// The line that says what the window waits for: in its status bar, or in
// the box of its own before the window shows.
QString LineaEspera(TFormZelvarDep *w)
{
    if (w && w->BarraEstado && w->isVisible()) return w->BarraEstado->currentMessage();
    for (QWidget *v : QApplication::topLevelWidgets())
        if (v->objectName() == QStringLiteral("CajaEspera") && v->isVisible())
            if (auto *l = v->findChild<QLabel *>(QStringLiteral("LEsperaZelvarDep"))) return l->text();
    return {};
}

// Drives, from inside the window's own loop, a wait for a table another
// program holds. Once the window shows the wait for `tabla`, `usuario`
// queues what the user gives meanwhile, as the window system queues a
// hand's input; once the window has taken it in (the window system's queue
// empty) `fin` ends the wait: the other program lets go, or the wait's time
// is over. Input the window leaves in the window system's queue stays there
// pass after pass of the wait's loop: the case fails then, and ends the
// wait at once.
class ConduceEspera
{
public:
    ConduceEspera(QString tabla, std::function<TFormZelvarDep *()> ventana, std::function<void()> usuario,
                  std::function<void()> fin)
        : tabla_(std::move(tabla)), ventana_(std::move(ventana)), usuario_(std::move(usuario)),
          fin_(std::move(fin))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Paso(); });
        timer_.start();
    }
    // The line shown while the window waited.
    QString linea;
    // Whether the input given during the wait was held there for after it.
    bool retenida = false;
    // What runs once the line shows, before the user's input (a picture).
    std::function<void()> alVer;
    // The wait was seen and ended.
    bool Terminada() const { return hecho_; }

private:
    void Paso()
    {
        if (hecho_) return;
        if (pasadas_ < 0) {
            const QString l = LineaEspera(ventana_());
            if (!l.contains(QStringLiteral("deje libre la tabla ") + tabla_)) return;
            linea = l;
            if (alVer) alVer();
            pasadas_ = 0;
            if (usuario_)
                usuario_();
            else
                Termina();
            return;
        }
        if (!ColaPendiente()) {
            retenida = ventana_() && retencion::HayRetenida(ventana_());
            Termina();
            return;
        }
        // Each pass runs the loop of the wait once: input it takes in is
        // gone from the queue by the next one.
        if (++pasadas_ < kPasadas) return;
        ADD_FAILURE() << "what the user gave while the window waited for " << tabla_.toStdString()
                      << " stayed in the window system's queue: the wait did not take it in to hold it";
        Termina();
    }
    void Termina()
    {
        hecho_ = true;
        timer_.stop();
        fin_();
    }

    static constexpr int kPasadas = 50;
    QString tabla_;
    std::function<TFormZelvarDep *()> ventana_;
    std::function<void()> usuario_, fin_;
    QTimer timer_;
    int pasadas_ = -1;
    bool hecho_ = false;
};

// What the user gives the window while it waits: the other teacher chosen
// (Tomás Vidal), a count of Química typed for him (a click on its cell, 1,
// Intro) and a cell of his availability cycled (a click on row 2 of the
// first day, Space), queued as a hand's input is.
void EncolaUsuario(TFormZelvarDep &w)
{
    RejillaTabla *p = w.wwDBGridProfes, *g = w.wwDBGridAsigdeProf;
    EncolaClic(p->viewport(), p->visualRect(p->model()->index(1, 0)).center());
    EncolaClic(g->viewport(), g->visualRect(g->model()->index(1, 1)).center());
    EncolaTexto(&w, QStringLiteral("1"));
    EncolaTecla(&w, Qt::Key_Return);
    EncolaClic(w.gridPref, w.gridPref->Celda(2, 1).center());
    EncolaTecla(&w, Qt::Key_Space);
}

} // namespace

class TablaOcupada : public ZelvarDep, public testing::WithParamInterface<CasoCerrojo>
{
};

// Each act of the window, given as a hand gives it, while another program
// holds one of the tables it reads or writes: the act waits, saying so, and
// meanwhile the user chooses the other teacher, types a count of Química for
// him and cycles a cell of his availability. When the other program lets
// go, the act is done, and then what the user gave, in order: the teacher
// first, the count on that teacher's row, the cell his. When it keeps the
// table beyond the wait, the act is refused with one message, which says
// that what was given meanwhile was not taken and names a count left in
// its editor before the wait; the tables stay as they were. Every table is
// read back.
TEST_P(TablaOcupada, TheActWaitsAndLandsOrIsRefusedWithOneMessage)
{
    const CasoCerrojo caso = GetParam();
    const bool suelta = caso.suelta == Suelta::AlEsperar;
    const QString tabla = QLatin1String(caso.tabla);
    CarpetaDeFisica(c);
    plat::dbf::prueba::FijaEsperaCerrojo(600000);
    struct Restaura
    {
        ~Restaura() { plat::dbf::prueba::FijaEsperaCerrojo(10000); }
    } restaura;
    OtraSesion otro(c.Ruta(), {QStringLiteral("--cerrojos")});

    RejillaTabla *g = nullptr;
    std::string antes;
    if (caso.acto == Acto::Arranque) {
        antes = EstadoCarpeta(c.Ruta());
    } else {
        Abre();
        g = w->wwDBGridAsigdeProf;
        antes = EstadoCarpeta(c.Ruta());
        if (caso.acto == Acto::Intro || caso.acto == Acto::CambiaProfesor || caso.acto == Acto::Cierre) {
            // A count of Física for Elena Martín typed into its cell, not entered.
            Clic(g->viewport(), g->visualRect(g->model()->index(0, 1)).center());
            Escribe(w.get(), caso.acto == Acto::CambiaProfesor ? QStringLiteral("2") : QStringLiteral("3"));
            auto *e = g->findChild<QLineEdit *>(QStringLiteral("EditorGrupos"));
            ASSERT_NE(e, nullptr);
            ASSERT_TRUE(EnFoco(e));
        }
        if (caso.acto == Acto::Preferencia) Clic(w->gridPref, w->gridPref->Celda(1, 1).center());
        // What the window system had to say of the window shown is said
        // before the table is held.
        Asienta();
    }
    const QString ocupada = QStringLiteral("Otro programa tiene ocupada la tabla ");
    if (!suelta && caso.acto != Acto::Arranque) ui.EsperaCaja(ocupada, plat::RespOk);
    otro.Orden(QStringLiteral("retiene ") + tabla);

    ConduceEspera espera(
        tabla, [this] { return w.get(); },
        caso.acto == Acto::Arranque ? std::function<void()>() : [this] { EncolaUsuario(*w); },
        [&] {
            if (suelta)
                otro.Orden(QStringLiteral("suelta"));
            else
                plat::dbf::prueba::FijaEsperaCerrojo(0);
        });
    if (caso == CasoCerrojo{Acto::CambiaProfesor, "asigdeprof.dbf", Suelta::AlEsperar})
        espera.alVer = [this] {
            GuardaCaptura(w.get(), QStringLiteral("zelvardep_esperando_otro_profesor"));
        };

    switch (caso.acto) {
    case Acto::Arranque:
        w = std::make_unique<TFormZelvarDep>(c.Ruta());
        if (w->Abierta()) w->show();
        break;
    case Acto::EligeProfesor:
    case Acto::CambiaProfesor: {
        RejillaTabla *p = w->wwDBGridProfes;
        Clic(p->viewport(), p->visualRect(p->model()->index(1, 0)).center());
        break;
    }
    case Acto::Intro:
        Pulsa(w.get(), Qt::Key_Return);
        break;
    case Acto::Preferencia:
        Pulsa(w.get(), Qt::Key_Space);
        break;
    case Acto::Cierre:
        Clic(w->BSalir);
        break;
    }
    auto quieta = [this] {
        EXPECT_TRUE(EsperaQue([this] {
            return !ColaPendiente() && !retencion::EnEspera() && !(w && retencion::HayRetenida(w.get())) &&
                   !(w && w->wwDBGridAsigdeProf && w->wwDBGridAsigdeProf->Editando());
        }));
        Eventos();
    };
    quieta();
    // Let go after a refusal: nothing the window put off waits for it.
    plat::dbf::prueba::FijaEsperaCerrojo(600000);
    otro.Orden(QStringLiteral("suelta"));
    quieta();

    EXPECT_FALSE(espera.linea.isEmpty()) << "the wait never showed";
    if (caso.acto != Acto::Arranque) {
        EXPECT_TRUE(espera.retenida) << "what the user gave during the wait was not held for after it";
    }
    EXPECT_FALSE(ui.Pendientes());
    if (!suelta) {
        EXPECT_EQ(EstadoCarpeta(c.Ruta()), antes);
        if (caso.acto == Acto::Arranque) {
            EXPECT_TRUE(ui.Vistas().empty());
            EXPECT_FALSE(w->Abierta());
            EXPECT_TRUE(w->ErrorApertura().contains(ocupada) && w->ErrorApertura().contains(tabla) &&
                        w->ErrorApertura().contains(QStringLiteral("no se ha podido leer")))
                << w->ErrorApertura().toStdString();
        } else {
            ASSERT_EQ(ui.Vistas().size(), 1u);
            const QString &texto = ui.Vistas()[0].texto;
            EXPECT_TRUE(
                texto.startsWith(ocupada) && texto.contains(tabla + QStringLiteral(": ")) &&
                texto.contains(QStringLiteral("Lo que escribió o pulsó en la ventana mientras esperaba "
                                              "no se ha tenido en cuenta")))
                << texto.toStdString();
            // The count typed before the wait went with the act that waited,
            // and is named once, whichever act carried it.
            const int cuenta = caso.acto == Acto::CambiaProfesor                         ? 2
                               : caso.acto == Acto::Intro || caso.acto == Acto::Cierre ? 3
                                                                                        : 0;
            for (const int n : {2, 3})
                EXPECT_EQ(texto.count(QStringLiteral("Los grupos escritos (%1) de «Física (BAC - 2 )» para "
                                                     "Elena Martín no se han guardado.")
                                          .arg(n)),
                          n == cuenta ? 1 : 0)
                    << texto.toStdString();
            EXPECT_EQ(w->isVisible(), caso.acto != Acto::Cierre);
            if (caso.acto != Acto::Cierre) {
                EXPECT_EQ(Celda(g, 1, 1), QStringLiteral("0"));
                // Another teacher chosen and refused: the window shows the
                // teacher it showed, chosen in the grid.
                EXPECT_EQ(w->DBText2->text(), QStringLiteral("Elena Martín"));
                EXPECT_EQ(w->wwDBGridProfes->currentIndex().row(), 0);
                EXPECT_EQ(Celda(g, 0, 0), kFis);
            }
            if (caso.acto == Acto::EligeProfesor) {
                EXPECT_TRUE(texto.contains(QStringLiteral("no se ha podido leer")) &&
                            !texto.contains(QStringLiteral("no se ha guardado")))
                    << "nothing was being changed: " << texto.toStdString();
            }
        }
        otro.Cierra();
        return;
    }
    EXPECT_TRUE(ui.Vistas().empty()) << ui.Vistas().front().texto.toStdString();
    ASSERT_TRUE(w->Abierta());
    EXPECT_TRUE(w->isVisible());
    // What the user gave while the window waited, after the act: Tomás
    // Vidal one group of Química and his cell of row 2 cycled.
    const std::string suyo = "..pp";
    switch (caso.acto) {
    case Acto::Arranque:
        EXPECT_EQ(EstadoCarpeta(c.Ruta()), EstadoFisica(0, 0, 0, 0));
        EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 0), kFis);
        break;
    case Acto::EligeProfesor:
        EXPECT_EQ(EstadoCarpeta(c.Ruta()), EstadoFisica(0, 0, 0, 1, "....", suyo));
        break;
    case Acto::Intro:
        EXPECT_EQ(EstadoCarpeta(c.Ruta()), EstadoFisica(3, 0, 0, 1, "....", suyo));
        break;
    case Acto::CambiaProfesor:
        // The count left in its editor went to the teacher it was typed for.
        EXPECT_EQ(EstadoCarpeta(c.Ruta()), EstadoFisica(2, 0, 0, 1, "....", suyo));
        EXPECT_EQ(w->BarraEstado->currentMessage(),
                  QStringLiteral(
                      "Se han guardado los grupos escritos (2) de «Física (BAC - 2 )» para Elena Martín."));
        GuardaCaptura(w.get(), QStringLiteral("zelvardep_guardado_otro_profesor"));
        break;
    case Acto::Preferencia:
        EXPECT_EQ(EstadoCarpeta(c.Ruta()), EstadoFisica(0, 0, 0, 1, "pp..", suyo));
        break;
    case Acto::Cierre:
        // What was given while the window waited to close kept it open.
        EXPECT_EQ(EstadoCarpeta(c.Ruta()), EstadoFisica(3, 0, 0, 1, "....", suyo));
        EXPECT_TRUE(w->BarraEstado->currentMessage().contains(QStringLiteral("no se ha cerrado")));
        break;
    }
    if (caso.acto != Acto::Arranque) {
        EXPECT_EQ(w->DBText2->text(), QStringLiteral("Tomás Vidal"));
        EXPECT_EQ(Celda(g, 1, 1), QStringLiteral("1"));
        EXPECT_EQ(CodigoActivo(), 'p');
    }
    otro.Cierra();
}

const Nombrados<CasoCerrojo> kCasosCerrojo{CasosCerrojo()};
INSTANTIATE_TEST_SUITE_P(Actos, TablaOcupada, kCasosCerrojo.Valores(), kCasosCerrojo.Nombre());

namespace {

// What the user gives the window, in order, as sequences through the window
// system's queue; each is decided by the state it leads to.
enum class Espera {
    Ninguna,    // nothing waits: given at once
    DelEspacio, // Space waits for the teacher table, and the rest comes meanwhile
    DeOtroActo, // the window reads what other sessions posted (as when the
                // folder's files change) and waits for the teacher table;
                // everything comes meanwhile
    TrasCuenta, // the same, with a count entered just before it: the count
                // is handed on by its editor as the wait begins
    EnEditor,   // the same, with a count left in its editor; the click that
                // comes first takes the count from it once given, and the
                // act it starts waits in turn (for the subjects of the
                // teachers, another program reading them)
};

// What the hand gives: Space on the first cell of the availability grid,
// a click choosing Tomás Vidal, a click on the count of Elena Martín's
// second line (Química, a line Tomás Vidal has not) and a count typed
// right after that click.
enum class Mano { Espacio, EligeTomas, ClicQuimica, Dos };

struct CasoSecuencia
{
    Espera espera;
    std::vector<Mano> mano;
    // The state it leads to: the groups of Elena Martín's lines, her first
    // four codes, the teacher shown, and whether a click found no row.
    int fisica, quimica;
    const char *cuad;
    const char *profesor;
    bool filaPerdida;
};

const Nombrados<CasoSecuencia> kSecuencias{{
    // A click on the count cell already chosen, a digit at once: into its editor.
    {{Espera::Ninguna, {}, 4, 0, "....", "Elena Martín", false}, "ACountRightAfterAClickOnItsChosenCell"},
    {{Espera::Ninguna, {Mano::ClicQuimica, Mano::Dos}, 0, 2, "....", "Elena Martín", false},
     "ACountRightAfterAClickOnItsCell"},
    {{Espera::DeOtroActo, {Mano::ClicQuimica, Mano::Dos}, 0, 2, "....", "Elena Martín", false},
     "ACountRightAfterAClickWhileAnotherActWaits"},
    // The key lands where the focus was when it was typed, not where a click
    // given after it puts the focus.
    {{Espera::DeOtroActo, {Mano::Espacio, Mano::EligeTomas}, 0, 0, "pp..", "Tomás Vidal", false},
     "AKeyWhileAnotherActWaitsThenAClick"},
    // The click finds no row of Química for Tomás Vidal: it and what
    // followed it are dropped, with a message; what came before it stays.
    {{Espera::DelEspacio,
      {Mano::EligeTomas, Mano::ClicQuimica, Mano::Dos},
      0,
      0,
      "pp..",
      "Tomás Vidal",
      true},
     "AKeyThatWaitsThenAClickWhoseRowGoesAway"},
    {{Espera::DeOtroActo,
      {Mano::Espacio, Mano::EligeTomas, Mano::ClicQuimica, Mano::Dos},
      0,
      0,
      "pp..",
      "Tomás Vidal",
      true},
     "AKeyWhileAnotherActWaitsThenAClickWhoseRowGoesAway"},
    {{Espera::TrasCuenta,
      {Mano::EligeTomas, Mano::ClicQuimica, Mano::Dos},
      3,
      0,
      "....",
      "Tomás Vidal",
      true},
     "ACountHandedOnAsAWaitBeginsThenAClickWhoseRowGoesAway"},
    // The count goes ahead of the clicks held after the one that handed it on.
    {{Espera::EnEditor, {Mano::EligeTomas, Mano::ClicQuimica, Mano::Dos}, 3, 0, "....", "Tomás Vidal", true},
     "ACountLeftInItsEditorThenClicksTheLastOfWhichFindsNoRow"},
}};

} // namespace

// The sequences of the table above, each in a folder of its own whose
// second teacher has no Química and a window of its own; what the user
// gave lands as given, in order, or is refused with a word; every table is
// read back.
TEST_F(ZelvarDep, WhatIsTypedRightAfterAClickLandsOrIsRefusedWithAWord)
{
    for (const auto &[caso, nombre] : kSecuencias.nombres) {
        SCOPED_TRACE(nombre);
        CarpetaPrueba carpeta;
        CorreSecuencia(carpeta, caso);
        w.reset();
        Eventos();
        if (HasFatalFailure()) return;
    }
}

void ZelvarDep::CorreSecuencia(CarpetaPrueba &c, const CasoSecuencia &caso)
{
    const size_t vistasAntes = ui.Vistas().size();
    CarpetaDeFisica(c);
    c.AsigDeProf({{QStringLiteral("P037"), kFis, 0, 0, 0, QStringLiteral("FIS"), QStringLiteral("BAC"),
                   QStringLiteral("2")},
                  {QStringLiteral("P037"), kQui, 0, 0, 0, QStringLiteral("QUI"), QStringLiteral("BAC"),
                   QStringLiteral("2")},
                  {QStringLiteral("P038"), kFis, 0, 0, 0, QStringLiteral("FIS"), QStringLiteral("BAC"),
                   QStringLiteral("2")}});
    Abre(c.Ruta());
    RejillaTabla *g = w->wwDBGridAsigdeProf;
    RejillaTabla *p = w->wwDBGridProfes;
    ASSERT_EQ(g->currentIndex(), g->model()->index(0, 1));
    const EsperaCerrojoDePrueba tiempo(600000);
    OtraSesion otro(c.Ruta(), {QStringLiteral("--cerrojos")});
    auto quieta = [&] {
        EXPECT_TRUE(EsperaQue([&] {
            return !ColaPendiente() && !retencion::EnEspera() && !retencion::HayRetenida(w.get()) &&
                   !g->Editando();
        }));
        Eventos();
    };
    auto encola = [&](Mano m) {
        switch (m) {
        case Mano::Espacio:
            EncolaTecla(w.get(), Qt::Key_Space);
            break;
        case Mano::EligeTomas:
            EncolaClic(p->viewport(), p->visualRect(p->model()->index(1, 0)).center());
            break;
        case Mano::ClicQuimica:
            EncolaClic(g->viewport(), g->visualRect(g->model()->index(1, 1)).center());
            break;
        case Mano::Dos:
            EncolaTexto(w.get(), QStringLiteral("2"));
            EncolaTecla(w.get(), Qt::Key_Return);
            break;
        }
    };
    if (caso.filaPerdida)
        ui.EsperaCaja(QStringLiteral("La fila en la que pulsó mientras esperaba ya no se muestra"),
                      plat::RespOk);

    if (caso.espera == Espera::Ninguna) {
        // The click and the digit queued together, as a quick hand gives them.
        if (caso.mano.empty()) {
            EncolaClic(g->viewport(), g->visualRect(g->currentIndex()).center());
            EncolaTexto(w.get(), QStringLiteral("4"));
            EncolaTecla(w.get(), Qt::Key_Return);
        }
        for (const Mano m : caso.mano)
            encola(m);
        Entrega();
        quieta();
    } else {
        Clic(w->gridPref, w->gridPref->Celda(1, 1).center());
        EXPECT_TRUE(EsperaQue([this] { return EnFoco(w->gridPref) && !ColaPendiente(); }));
        if (caso.espera == Espera::TrasCuenta || caso.espera == Espera::EnEditor) {
            Clic(g->viewport(), g->visualRect(g->model()->index(0, 1)).center());
            Escribe(w.get(), QStringLiteral("3"));
        }
        Asienta();
        otro.Orden(QStringLiteral("retiene profe.dbf"));
        std::optional<ConduceEspera> lectores;
        if (caso.espera == Espera::EnEditor) {
            otro.Orden(QStringLiteral("lee asigdeprof.dbf"));
            lectores.emplace(
                QStringLiteral("asigdeprof.dbf"), [this] { return w.get(); }, std::function<void()>(),
                [&otro] { otro.Orden(QStringLiteral("suelta asigdeprof.dbf")); });
        }
        ConduceEspera espera(
            QStringLiteral("profe.dbf"), [this] { return w.get(); },
            [&] {
                for (const Mano m : caso.mano)
                    encola(m);
            },
            [&otro] { otro.Orden(QStringLiteral("suelta profe.dbf")); });
        if (caso.espera == Espera::DelEspacio) {
            Pulsa(w.get(), Qt::Key_Space);
        } else {
            // The read is asked for first; the count's Intro is given after
            // it, and its editor hands the count on as the read begins.
            QMetaObject::invokeMethod(
                w.get(), [this] { w->Refresca(); }, Qt::QueuedConnection);
            if (caso.espera == Espera::TrasCuenta) {
                EncolaTecla(w.get(), Qt::Key_Return);
                EntregaSoloCola();
            }
        }
        EXPECT_TRUE(EsperaQue([&] { return espera.Terminada() && (!lectores || lectores->Terminada()); }))
            << "the wait never showed";
        quieta();
        EXPECT_TRUE(espera.retenida) << "what the user gave during the wait was not held for after it";
    }

    EXPECT_FALSE(ui.Pendientes());
    const std::vector<InteraccionGuionada::CajaVista> vistas(ui.Vistas().begin() + static_cast<std::ptrdiff_t>(vistasAntes),
                                        ui.Vistas().end());
    if (caso.filaPerdida) {
        ASSERT_EQ(vistas.size(), 1u);
        // What came before the click is not said lost: it was made.
        EXPECT_FALSE(vistas[0].texto.contains(QStringLiteral("no se han guardado"))) << vistas[0].texto.toStdString();
    } else {
        EXPECT_TRUE(vistas.empty()) << vistas.front().texto.toStdString();
    }
    EXPECT_EQ(w->DBText2->text(), QString::fromUtf8(caso.profesor));
    // Física: 10 groups of 4 hours; Química: 4 groups of 3.
    auto n = [](int x) { return std::to_string(x); };
    const std::string estado = "asigdeprof: P037 " + n(caso.fisica) + ' ' + n(4 * caso.fisica) + ' ' +
                               n(10 - caso.fisica) + ", P037 " + n(caso.quimica) + ' ' + n(3 * caso.quimica) +
                               ' ' + n(4 - caso.quimica) + ", P038 0 0 " + n(10 - caso.fisica) +
                               ", asigdepart: " + n(caso.fisica) + ' ' + n(caso.quimica) +
                               " profe: " + n(4 * caso.fisica + 3 * caso.quimica) + ' ' + caso.cuad +
                               " 0 .... depart: Física y Química 5 6 0";
    EXPECT_EQ(EstadoCarpeta(c.Ruta()), estado);
    otro.Cierra();
}

namespace {
enum class Plazo { ATiempo, Vencido };
}

class PlazoDelCambio : public ZelvarDep, public testing::WithParamInterface<Plazo>
{
};

// A count entered while another program holds two of the tables it writes:
// the change waits for the first and then for the second, and its ten
// seconds are for the whole change, whichever table it waits for. The
// first table is let go near the end of them; the second is let go while
// some remain, and the count lands; or it is kept past them, and the change
// is refused at once with one message, nothing written, rather than wait
// ten seconds more for the second table. The clock of the change is moved
// on by the test instead of waited for.
TEST_P(PlazoDelCambio, CountsEveryTableTheChangeWaitsFor)
{
    const bool aTiempo = GetParam() == Plazo::ATiempo;
    CarpetaDeFisica(c);
    Abre();
    plat::dbf::prueba::FijaEsperaCerrojo(600000);
    struct Restaura
    {
        ~Restaura()
        {
            plat::dbf::prueba::FijaEsperaCerrojo(10000);
            plat::dbf::prueba::AdelantaReloj(std::chrono::milliseconds(0));
        }
    } restaura;
    OtraSesion otro(c.Ruta(), {QStringLiteral("--cerrojos")});
    RejillaTabla *g = w->wwDBGridAsigdeProf;
    Clic(g->viewport(), g->visualRect(g->model()->index(0, 1)).center());
    Escribe(w.get(), QStringLiteral("3"));
    Asienta();
    const std::string antes = EstadoCarpeta(c.Ruta());
    if (!aTiempo) ui.EsperaCaja(QStringLiteral("Otro programa tiene ocupada la tabla "), plat::RespOk);
    otro.Orden(QStringLiteral("retiene asigdepart.dbf"));
    otro.Orden(QStringLiteral("retiene profe.dbf"));

    // From inside the waits: the first table let go once nearly all the
    // time went by; then the second let go, or the time over.
    int paso = 0, pasadas = 0;
    QTimer guion;
    guion.setInterval(0);
    QObject::connect(&guion, &QTimer::timeout, [&] {
        const QString linea = w->BarraEstado->currentMessage();
        if (paso == 0 && linea.contains(QStringLiteral("deje libre la tabla asigdepart.dbf"))) {
            paso = 1;
            plat::dbf::prueba::AdelantaReloj(std::chrono::seconds(590));
            otro.Orden(QStringLiteral("suelta asigdepart.dbf"));
        } else if (paso == 1 && linea.contains(QStringLiteral("deje libre la tabla profe.dbf"))) {
            paso = 2;
            if (aTiempo)
                otro.Orden(QStringLiteral("suelta profe.dbf"));
            else
                plat::dbf::prueba::AdelantaReloj(std::chrono::seconds(601));
        } else if (paso == 2 && !aTiempo && retencion::EnEspera()) {
            // Each pass runs the wait's loop once: one past its time ends it.
            if (++pasadas < 50) return;
            ADD_FAILURE() << "the change went on waiting for profe.dbf once its time was over";
            paso = 3;
            plat::dbf::prueba::FijaEsperaCerrojo(0);
        }
    });
    guion.start();
    Pulsa(w.get(), Qt::Key_Return);
    EXPECT_TRUE(EsperaQue([] { return !ColaPendiente() && !retencion::EnEspera(); }));
    Eventos();
    guion.stop();
    EXPECT_EQ(paso, 2) << "the waits for asigdepart.dbf and then profe.dbf did not show";
    EXPECT_FALSE(ui.Pendientes());
    if (aTiempo) {
        EXPECT_TRUE(ui.Vistas().empty()) << ui.Vistas().front().texto.toStdString();
        EXPECT_EQ(EstadoCarpeta(c.Ruta()), EstadoFisica(3, 0, 0, 0));
        EXPECT_EQ(Celda(g, 0, 1), QStringLiteral("3"));
    } else {
        ASSERT_EQ(ui.Vistas().size(), 1u);
        EXPECT_TRUE(ui.Vistas()[0].texto.contains(QStringLiteral("profe.dbf: el cambio no se ha guardado")))
            << ui.Vistas()[0].texto.toStdString();
        EXPECT_EQ(EstadoCarpeta(c.Ruta()), antes);
        EXPECT_EQ(Celda(g, 0, 1), QStringLiteral("0"));
    }
    otro.Orden(QStringLiteral("suelta"));
    otro.Cierra();
}

const Nombrados<Plazo> kPlazos{{{Plazo::ATiempo, "SecondTableLetGoInTime"}, {Plazo::Vencido, "TimeOver"}}};
INSTANTIATE_TEST_SUITE_P(Plazos, PlazoDelCambio, kPlazos.Valores(), kPlazos.Nombre());

// An act refused after its wait, where the user gave nothing meanwhile but
// the end of what began it (the release of Intro or of Space, of the click
// on a teacher): the message names no input given during the wait. A count
// entered says it was not saved; another teacher chosen, that a table could
// not be read, and the window stays on the teacher it showed.
TEST_F(ZelvarDep, ARefusalNamesNoInputWhereTheUserGaveNoneDuringTheWait)
{
    CarpetaDeFisica(c);
    Abre();
    const EsperaCerrojoDePrueba tiempo(600000);
    OtraSesion otro(c.Ruta(), {QStringLiteral("--cerrojos")});
    RejillaTabla *g = w->wwDBGridAsigdeProf;
    const std::pair<const char *, std::function<void()>> actos[] = {
        {"Intro",
         [&] {
             Clic(g->viewport(), g->visualRect(g->model()->index(0, 1)).center());
             Escribe(w.get(), QStringLiteral("3"));
             Asienta();
             Pulsa(w.get(), Qt::Key_Return);
         }},
        {"a teacher chosen",
         [&] {
             RejillaTabla *p = w->wwDBGridProfes;
             Clic(p->viewport(), p->visualRect(p->model()->index(1, 0)).center());
         }},
        {"Space",
         [&] {
             Clic(w->gridPref, w->gridPref->Celda(1, 1).center());
             Asienta();
             Pulsa(w.get(), Qt::Key_Space);
         }},
    };
    const std::string antes = EstadoCarpeta(c.Ruta());
    for (const auto &[nombre, acto] : actos) {
        SCOPED_TRACE(nombre);
        otro.Orden(QStringLiteral("retiene profe.dbf"));
        plat::dbf::prueba::FijaEsperaCerrojo(600000);
        ConduceEspera espera(QStringLiteral("profe.dbf"), [this] { return w.get(); }, {},
                             [] { plat::dbf::prueba::FijaEsperaCerrojo(0); });
        const size_t vistas = ui.Vistas().size();
        ui.EsperaCaja(QStringLiteral("Otro programa tiene ocupada la tabla"), plat::RespOk);
        acto();
        EXPECT_TRUE(EsperaQue([this] {
            return !ColaPendiente() && !retencion::EnEspera() && !retencion::HayRetenida(w.get());
        }));
        Eventos();
        otro.Orden(QStringLiteral("suelta"));
        EXPECT_FALSE(espera.linea.isEmpty()) << "the wait never showed";
        EXPECT_FALSE(ui.Pendientes());
        ASSERT_EQ(ui.Vistas().size(), vistas + 1);
        const QString texto = ui.Vistas().back().texto;
        EXPECT_FALSE(texto.contains(QStringLiteral("Lo que escribió o pulsó"))) << texto.toStdString();
        const bool lectura = std::string_view(nombre) == "a teacher chosen";
        EXPECT_TRUE(texto.contains(lectura ? QStringLiteral("profe.dbf: no se ha podido leer")
                                           : QStringLiteral("profe.dbf: el cambio no se ha guardado")))
            << texto.toStdString();
        EXPECT_EQ(EstadoCarpeta(c.Ruta()), antes);
        EXPECT_EQ(w->DBText2->text(), QStringLiteral("Elena Martín"));
        // Her row is the one chosen in the grid of teachers.
        EXPECT_EQ(w->wwDBGridProfes->selectionModel()->selectedRows(),
                  QModelIndexList{w->wwDBGridProfes->model()->index(0, 0)});
        if (lectura) GuardaCaptura(w.get(), QStringLiteral("zelvardep_otro_profesor_rechazado"));
    }
    otro.Cierra();
}

// A count entered while another program holds the teacher table: the
// change waits for it, and a third program reads the teachers' lines, which
// the change holds already, the moment this window lets go of them.
// Once the teacher table is let go, the count, its totals and the groups
// still to give are written under that one taking of the tables, and said
// saved: no second taking waits for the third program and then says "not
// saved" of a count that is in the files.
TEST_F(ZelvarDep, ACountIsWrittenAndSaidSavedUnderOneTakingOfItsTables)
{
    CarpetaDeFisica(c);
    Abre();
    const EsperaCerrojoDePrueba tiempo(600000);
    struct Restaura
    {
        ~Restaura() { plat::dbf::prueba::FijaAlSoltar(nullptr); }
    } restaura;
    OtraSesion profe(c.Ruta(), {QStringLiteral("--cerrojos")});
    OtraSesion lineas(c.Ruta(), {QStringLiteral("--cerrojos")});
    RejillaTabla *g = w->wwDBGridAsigdeProf;
    Clic(g->viewport(), g->visualRect(g->model()->index(0, 1)).center());
    Escribe(w.get(), QStringLiteral("3"));
    Asienta();
    profe.Orden(QStringLiteral("retiene profe.dbf"));
    bool esperada = false, otraEspera = false;
    QTimer guion;
    guion.setInterval(0);
    QObject::connect(&guion, &QTimer::timeout, [&] {
        const QString linea = w->BarraEstado->currentMessage();
        if (!esperada && linea.contains(QStringLiteral("deje libre la tabla profe.dbf"))) {
            esperada = true;
            plat::dbf::prueba::FijaAlSoltar([&lineas](const QString &ruta) {
                if (!ruta.endsWith(QStringLiteral("asigdeprof.dbf"))) return;
                plat::dbf::prueba::FijaAlSoltar(nullptr);
                lineas.Orden(QStringLiteral("lee asigdeprof.dbf"));
            });
            profe.Orden(QStringLiteral("suelta"));
        } else if (esperada && !otraEspera && linea.contains(QStringLiteral("deje libre la tabla asigdeprof.dbf"))) {
            // A second taking of the tables: its time is made over at once.
            otraEspera = true;
            plat::dbf::prueba::FijaEsperaCerrojo(0);
        }
    });
    guion.start();
    ui.Tolera(QStringLiteral("Otro programa tiene ocupada la tabla"));
    Pulsa(w.get(), Qt::Key_Return);
    EXPECT_TRUE(EsperaQue([] { return !ColaPendiente() && !retencion::EnEspera(); }));
    Eventos();
    guion.stop();
    EXPECT_TRUE(esperada) << "the wait for profe.dbf never showed";
    EXPECT_FALSE(otraEspera) << "the change took its tables a second time";
    EXPECT_TRUE(ui.Vistas().empty()) << ui.Vistas().front().texto.toStdString();
    EXPECT_EQ(EstadoCarpeta(c.Ruta()), EstadoFisica(3, 0, 0, 0));
    EXPECT_EQ(Celda(g, 0, 1), QStringLiteral("3"));
    lineas.Orden(QStringLiteral("suelta"));
    lineas.Cierra();
    profe.Cierra();
}

// Input given right after a wait, before what was held during it is given,
// comes after it: the user chose another teacher while the window waited,
// and typed a count and cycled a cell the moment the wait was over; both
// land on the teacher chosen, none on the one shown before.
TEST_F(ZelvarDep, InputGivenRightAfterAWaitComesAfterWhatWasHeldDuringIt)
{
    CarpetaDeFisica(c);
    Abre();
    const EsperaCerrojoDePrueba tiempo(600000);
    OtraSesion otro(c.Ruta(), {QStringLiteral("--cerrojos")});
    RejillaTabla *g = w->wwDBGridAsigdeProf;
    Clic(w->gridPref, w->gridPref->Celda(1, 1).center());
    Asienta();
    otro.Orden(QStringLiteral("retiene profe.dbf"));
    // Space waits for the teacher table; meanwhile Tomás Vidal is chosen.
    ConduceEspera espera(
        QStringLiteral("profe.dbf"), [this] { return w.get(); },
        [this] {
            RejillaTabla *p = w->wwDBGridProfes;
            EncolaClic(p->viewport(), p->visualRect(p->model()->index(1, 0)).center());
        },
        [&otro] { otro.Orden(QStringLiteral("suelta")); });
    // The moment the wait is over, the choice still held: a count of Física
    // (the first row), and the cell of row 2 cycled.
    bool tras = false, retenidaTras = false;
    QTimer guion;
    guion.setInterval(0);
    QObject::connect(&guion, &QTimer::timeout, [&] {
        if (tras || retencion::EnEspera() || !espera.retenida || !retencion::HayRetenida(w.get())) return;
        tras = true;
        EncolaClic(g->viewport(), g->visualRect(g->model()->index(0, 1)).center());
        EncolaTexto(w.get(), QStringLiteral("3"));
        EncolaTecla(w.get(), Qt::Key_Return);
        EncolaClic(w->gridPref, w->gridPref->Celda(2, 1).center());
        EncolaTecla(w.get(), Qt::Key_Space);
        EntregaSoloCola();
        retenidaTras = retencion::HayRetenida(w.get());
    });
    guion.start();
    Pulsa(w.get(), Qt::Key_Space);
    EXPECT_TRUE(EsperaQue([&] {
        return tras && !ColaPendiente() && !retencion::EnEspera() && !retencion::HayRetenida(w.get()) &&
               !g->Editando();
    }));
    Eventos();
    guion.stop();
    EXPECT_TRUE(tras && retenidaTras) << "the input given after the wait did not meet held input";
    EXPECT_TRUE(ui.Vistas().empty()) << ui.Vistas().front().texto.toStdString();
    EXPECT_EQ(w->DBText2->text(), QStringLiteral("Tomás Vidal"));
    EXPECT_EQ(EstadoCarpeta(c.Ruta()), EstadoFisica(0, 0, 3, 0, "pp..", "..pp"));
    otro.Cierra();
}

namespace {

// The main program exports the department again while the window has the
// folder open: each table `llena` makes is written aside and renamed into
// place, as its export copies a folder.
plat::EscrituraConjunto::Resultado EscribeJuntas(CarpetaPrueba &c, const QString &desde)
{
    plat::EscrituraConjunto conjunto(c.Ruta());
    for (const QString &n : QDir(desde).entryList(QDir::Files)) {
        QFile f(desde + QLatin1Char('/') + n);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        conjunto.Pon(n, f.readAll());
    }
    return conjunto.Escribe();
}

void EscribeDeNuevo(CarpetaPrueba &c, const std::function<void(CarpetaPrueba &)> &llena)
{
    CarpetaPrueba nueva;
    llena(nueva);
    ASSERT_EQ(EscribeJuntas(c, nueva.Ruta()), plat::EscrituraConjunto::Resultado::Escrito);
}

// The new tables of the physics department: Física of 8 groups of 3 hours,
// Química as before, nothing given yet (or Física gone).
void LlenaFisica(CarpetaPrueba &nueva, bool sinFisica, const std::string &cuad1)
{
    nueva.Depart(QStringLiteral("Física y Química"), 5, 6, 0);
    std::vector<ProfePrueba> profes = {{QStringLiteral("P037"), QStringLiteral("Elena Martín")},
                                       {QStringLiteral("P038"), QStringLiteral("Tomás Vidal")}};
    profes[0].cuad1 = cuad1;
    std::vector<AsigPrueba> asigs = {
        {QStringLiteral("QUI"), kQui, QStringLiteral("BAC"), QStringLiteral("2"), 4, 3}};
    if (!sinFisica)
        asigs.insert(asigs.begin(),
                     {QStringLiteral("FIS"), kFis, QStringLiteral("BAC"), QStringLiteral("2"), 8, 3});
    nueva.Todas(profes, asigs);
}

void Reexporta(CarpetaPrueba &c, bool sinFisica = false, const std::string &cuad1 = std::string(200, '.'))
{
    EscribeDeNuevo(c, [&](CarpetaPrueba &nueva) { LlenaFisica(nueva, sinFisica, cuad1); });
}

} // namespace

// Tables written anew under the open window, nothing being typed: the
// window shows what the new ones hold and says so, and the next count goes
// into them. A key in the availability grid before the window was told
// changes nothing: the new tables show first, and the user is told.
TEST_F(ZelvarDep, TablesWrittenAnewUnderTheWindowAreShownAndWrittenOnlyOnceSeen)
{
    CarpetaDeFisica(c);
    Abre();
    Grupos(0, 3); // P037: three groups of Física of ten
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 2), QStringLiteral("3"));
    Reexporta(c);
    EsperaCelda(w->wwDBGridAsigDepart, 0, 1, "8");
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 2), QStringLiteral("0"));
    EXPECT_EQ(Celda(w->wwDBGridProfes, 0, 1), QStringLiteral("0"));
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 1), QStringLiteral("0"));
    EXPECT_EQ(
        w->BarraEstado->currentMessage(),
        QStringLiteral(
            "Otro programa ha escrito de nuevo las tablas de la carpeta: se muestra lo que tienen ahora."))
        << w->BarraEstado->currentMessage().toStdString();
    GuardaCaptura(w.get(), QStringLiteral("zelvardep_tablas_nuevas"));
    Grupos(0, 2);
    EXPECT_TRUE(ui.Vistas().empty()) << ui.Vistas().front().texto.toStdString();
    EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[0][kUsados], "2");
    EXPECT_EQ(Numero(Leidas(c.Ruta(), "profe.dbf")[0][kThoras]), "6");
    EXPECT_EQ(Celda(w->wwDBGridAsigdeProf, 0, 2), QStringLiteral("6"));

    // Written anew again, P037 now not available on Monday at 8; Space is
    // pressed on that cell before the window was told.
    w->gridPref->setFocus();
    w->gridPref->FijaActiva(1, 1);
    ui.EsperaCaja(QStringLiteral("La preferencia no se ha cambiado"), plat::RespOk);
    Reexporta(c, false, "xx" + std::string(198, '.'));
    Tecla(Qt::Key_Space);
    EXPECT_EQ(Leidas(c.Ruta(), "profe.dbf")[0][kCuad1].substr(0, 3), "xx.");
    EXPECT_EQ(CodigoActivo(), 'x');
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 2), QStringLiteral("0"));
}

namespace {
enum class Respuesta { Guarda, Deja, SinAsignatura };
}
class CuentaEnEdicion : public ZelvarDep, public testing::WithParamInterface<Respuesta>
{
};

// A count in its editor when the tables are written anew: it stays there,
// the window says what will happen, and nothing goes into the new tables
// until the window shows them and the user says so.
TEST_P(CuentaEnEdicion, StaysAndGoesIntoTheNewTablesOnlyWhenTheUserSaysSo)
{
    const Respuesta r = GetParam();
    CarpetaDeFisica(c);
    Abre();
    Profesor(1);
    RejillaTabla *g = w->wwDBGridAsigdeProf;
    QLineEdit *e = EscribeGrupos(0, 5); // P038: five groups of Física, not yet entered
    ASSERT_NE(e, nullptr);
    Reexporta(c, r == Respuesta::SinAsignatura);
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return w->BarraEstado->currentMessage().contains(QStringLiteral("Pulse Intro")); },
        kEsperaOtra))
        << w->BarraEstado->currentMessage().toStdString();
    EXPECT_EQ(e->text(), QStringLiteral("5"));
    GuardaCaptura(w.get(), QStringLiteral("zelvardep_tablas_nuevas_en_edicion"));

    if (r == Respuesta::SinAsignatura)
        ui.EsperaCaja(QStringLiteral("Tomás Vidal ya no tiene «Física (BAC - 2 )»: los grupos escritos (5)"),
                      plat::RespOk);
    else
        ui.EsperaCaja(
            QStringLiteral(
                "¿Guardar en ellas los grupos escritos (5) de «Física (BAC - 2 )» para Tomás Vidal?"),
            r == Respuesta::Guarda ? plat::RespSi : plat::RespNo);
    Pulsa(w.get(), Qt::Key_Return);
    Eventos();
    EXPECT_FALSE(ui.Pendientes());
    // The window shows the new tables, on the same teacher.
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 1),
              r == Respuesta::SinAsignatura ? QStringLiteral("4") : QStringLiteral("8"));
    EXPECT_EQ(w->DBText2->text(), QStringLiteral("Tomás Vidal"));
    // The new tables got the count only when the user said so: P038 and
    // Física are their third record.
    const auto asigProf = Leidas(c.Ruta(), "asigdeprof.dbf");
    ASSERT_EQ(asigProf.size(), r == Respuesta::SinAsignatura ? 2u : 4u);
    for (size_t i = 0; i < asigProf.size(); ++i)
        EXPECT_EQ(asigProf[i][kGruposProf], r == Respuesta::Guarda && i == 2 ? "5" : "0") << i;
    if (r == Respuesta::Guarda) {
        EXPECT_EQ(Leidas(c.Ruta(), "asigdepart.dbf")[0][kUsados], "5");
        EXPECT_EQ(Numero(Leidas(c.Ruta(), "profe.dbf")[1][kThoras]), "15");
        EXPECT_EQ(Celda(g, 0, 1), QStringLiteral("5"));
    } else if (r == Respuesta::Deja) {
        EXPECT_EQ(Celda(g, 0, 1), QStringLiteral("0"));
        EXPECT_TRUE(w->BarraEstado->currentMessage().contains(QStringLiteral("No se han guardado")))
            << w->BarraEstado->currentMessage().toStdString();
    }
}

const Nombrados<Respuesta> kRespuestas{
    {{Respuesta::Guarda, "Saved"}, {Respuesta::Deja, "Dropped"}, {Respuesta::SinAsignatura, "SubjectGone"}}};
INSTANTIATE_TEST_SUITE_P(Respuestas, CuentaEnEdicion, kRespuestas.Valores(), kRespuestas.Nombre());

namespace {

// Two subjects of one name, Matemáticas (MAT) and Matemáticas II taught
// under the same name (MAI), each with a line of ESO 4: their records read
// "Matemáticas (ESO - 4 )" both. Two teachers. The lines are written in
// the order given (the first tables: MAI's first).
const QString kMat4 = QStringLiteral("Matemáticas (ESO - 4 )");

void LlenaMismoNombre(CarpetaPrueba &c, std::initializer_list<const char *> lineas)
{
    c.Depart(QStringLiteral("Matemáticas"), 5, 6, 0);
    std::vector<AsigPrueba> asigs;
    for (const char *a : lineas)
        asigs.push_back({QLatin1String(a), kMat4, QStringLiteral("ESO"), QStringLiteral("4"), 2, 4});
    c.Todas({{QStringLiteral("ANA"), QStringLiteral("Ana Pérez")},
             {QStringLiteral("LUIS"), QStringLiteral("Luis Gil")}},
            asigs);
}

// What the department exports again: both lines as before, MAT's line
// dropped, both lines in the other order, or MAI's line dropped. In the
// last two only the teacher, code, level and course of the line typed on
// find it: its text and its place among the lines of that text do not.
enum class NuevasTablas { ConLaLinea, SinLaLinea, OtroOrden, SinLaOtra };

} // namespace

class MismoNombre : public ZelvarDep, public testing::WithParamInterface<NuevasTablas>
{
};

// A count typed, not yet entered, on the row of MAT while the department is
// exported again: once entered and the user says so, it goes into MAT's
// line of the new tables, found by the teacher, code, level and course it
// was typed on, never into MAI's of the same name, wherever the new tables
// put it; the window shows it on that row. Where the line is gone, the
// window says so and nothing is saved. The totals count the lines of one
// text as one, as they always did.
TEST_P(MismoNombre, ACountTypedAsTheTablesAreWrittenAnewGoesOnTheLineItWasTypedOn)
{
    const NuevasTablas nuevas = GetParam();
    const bool conMat = nuevas != NuevasTablas::SinLaLinea, conMai = nuevas != NuevasTablas::SinLaOtra;
    LlenaMismoNombre(c, {"MAI", "MAT"});
    Abre();
    Profesor(1);
    RejillaTabla *g = w->wwDBGridAsigdeProf;
    ASSERT_EQ(g->model()->rowCount(), 2);
    const std::int64_t mat = g->Modelo()->Registro(1);
    ASSERT_EQ(w->Carpeta.LineaDe(mat).asig, QStringLiteral("MAT"));
    ASSERT_NE(EscribeGrupos(1, 1), nullptr);
    EscribeDeNuevo(c, [nuevas](CarpetaPrueba &n) {
        switch (nuevas) {
        case NuevasTablas::ConLaLinea:
            return LlenaMismoNombre(n, {"MAI", "MAT"});
        case NuevasTablas::SinLaLinea:
            return LlenaMismoNombre(n, {"MAI"});
        case NuevasTablas::OtroOrden:
            return LlenaMismoNombre(n, {"MAT", "MAI"});
        case NuevasTablas::SinLaOtra:
            return LlenaMismoNombre(n, {"MAT"});
        }
    });
    EXPECT_TRUE(EsperaQue([this] {
        return w->BarraEstado->currentMessage().contains(QStringLiteral("Pulse Intro"));
    })) << w->BarraEstado->currentMessage().toStdString();
    if (conMat)
        ui.EsperaCaja(QStringLiteral("¿Guardar en ellas los grupos escritos (1) de «Matemáticas (ESO - 4 )» "
                                     "para Luis Gil?"),
                      plat::RespSi);
    else
        ui.EsperaCaja(
            QStringLiteral("Luis Gil ya no tiene «Matemáticas (ESO - 4 )»: los grupos escritos (1)"),
            plat::RespOk);
    Pulsa(w.get(), Qt::Key_Return);
    Eventos();
    EXPECT_FALSE(ui.Pendientes());

    const dbf_propio::TablaLeida t = dbf_propio::Lee(c.Ruta() + QStringLiteral("/asigdeprof.dbf"));
    ASSERT_TRUE(t.error.isEmpty()) << t.error.toStdString();
    auto grupos = [&t](const char *prof, const char *asig) {
        const std::vector<int> f = t.Busca(
            {{QStringLiteral("PROF"), QLatin1String(prof)}, {QStringLiteral("ASIG"), QLatin1String(asig)}});
        return f.size() == 1 ? t.Valor(f[0], QStringLiteral("NGRUPOSPROF")) : QStringLiteral("no record");
    };
    EXPECT_EQ(t.filas.size(), conMat && conMai ? 4u : 2u);
    if (conMai) {
        EXPECT_EQ(grupos("LUIS", "MAI"), QStringLiteral("0"));
        EXPECT_EQ(grupos("ANA", "MAI"), QStringLiteral("0"));
    }
    if (!conMat) {
        EXPECT_EQ(Celda(g, 0, 1), QStringLiteral("0"));
        return;
    }
    EXPECT_EQ(grupos("LUIS", "MAT"), QStringLiteral("1"));
    EXPECT_EQ(grupos("ANA", "MAT"), QStringLiteral("0"));
    // On the screen: the row typed on, wherever it is now, and the cursor
    // there. The rows of one text show in the order of their records.
    const int filaMat = nuevas == NuevasTablas::ConLaLinea ? 1 : 0;
    EXPECT_EQ(Celda(g, filaMat, 1), QStringLiteral("1"));
    if (conMai) {
        EXPECT_EQ(Celda(g, 1 - filaMat, 1), QStringLiteral("0"));
    }
    EXPECT_EQ(g->currentIndex().row(), filaMat);
    // Both records of the text count for the first subject of that text.
    EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 2), QStringLiteral("1"));
    if (conMai) {
        EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 1, 2), QStringLiteral("0"));
    }
}

const Nombrados<NuevasTablas> kLineas{{{NuevasTablas::ConLaLinea, "LineThere"},
                                       {NuevasTablas::SinLaLinea, "LineGone"},
                                       {NuevasTablas::OtroOrden, "LinesReordered"},
                                       {NuevasTablas::SinLaOtra, "OtherLineOfTheNameGone"}}};
INSTANTIATE_TEST_SUITE_P(Lineas, MismoNombre, kLineas.Valores(), kLineas.Nombre());

// ---------------------------------------------------------------- a held table at start

namespace {
// Held until let go, or throughout (under a write lock, or a read lock as
// another session's read of the table holds it).
enum class Ocupada { HastaQueSeSuelta, Siempre, SiempreLeyendo };
}

class ArranqueConTablaOcupada : public ZelvarDep, public testing::WithParamInterface<Ocupada>
{
};

// ZelvarDep started while another program holds a table of the folder: the
// wait shows at once, in a small box with the waiting line and the busy
// cursor, before any window; once the table is free the window opens, and
// when it stays held the box goes and the message says the tool cannot
// open, with nothing written.
TEST_P(ArranqueConTablaOcupada, ShowsTheWaitAndThenTheWindowOrTheMessage)
{
    const bool hastaQueSeSuelta = GetParam() == Ocupada::HastaQueSeSuelta;
    CarpetaDeFisica(c);
    plat::dbf::prueba::FijaEsperaCerrojo(600000);
    struct Restaura
    {
        ~Restaura() { plat::dbf::prueba::FijaEsperaCerrojo(10000); }
    } restaura;
    const auto antes = Archivos(c.Ruta());
    std::atomic<int> ajeno = CerrojoAjeno(c.Ruta() + QStringLiteral("/profe.dbf"),
                                          GetParam() == Ocupada::SiempreLeyendo ? F_RDLCK : F_WRLCK);
    ASSERT_GE(ajeno.load(), 0);
    auto suelta = [&ajeno] {
        if (const int fd = ajeno.exchange(-1); fd >= 0) ::close(fd);
    };
    // A wait nobody shows runs no event of this test: the table is let go
    // when no box has shown for as long as any state may take to come.
    std::mutex m;
    std::condition_variable fin;
    bool terminado = false;
    std::thread guardia([&] {
        std::unique_lock<std::mutex> l(m);
        if (!fin.wait_for(l, std::chrono::milliseconds(kEsperaMs), [&] { return terminado; })) suelta();
    });
    struct Termina
    {
        std::function<void()> f;
        ~Termina() { f(); }
    } termina{[&] {
        {
            std::lock_guard<std::mutex> l(m);
            terminado = true;
        }
        fin.notify_all();
        guardia.join();
        suelta();
    }};
    auto caja = [] {
        for (QWidget *v : QApplication::topLevelWidgets())
            if (v->objectName() == QStringLiteral("CajaEspera") && v->isVisible()) return v;
        return static_cast<QWidget *>(nullptr);
    };
    QString linea, titulo;
    bool ocupado = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget *v = caja();
        if (!v || !linea.isEmpty()) return;
        auto *l = v->findChild<QLabel *>(QStringLiteral("LEsperaZelvarDep"));
        linea = l ? l->text() : QStringLiteral("(no line)");
        titulo = v->windowTitle();
        ocupado = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        GuardaCaptura(v, QStringLiteral("zelvardep_arranque_esperando"));
        if (hastaQueSeSuelta)
            suelta();
        else
            plat::dbf::prueba::FijaEsperaCerrojo(0);
    });
    vigia.start(5);
    if (hastaQueSeSuelta) {
        Abre();
    } else {
        ui.EsperaCaja(QStringLiteral("Otro programa tiene ocupada la tabla"), plat::RespOk);
        EXPECT_EQ(EjecutaZelvarDep(c.Ruta()), 1);
        EXPECT_FALSE(ui.Pendientes());
        ASSERT_EQ(ui.Vistas().size(), 1u);
        // Nothing was being changed: the table could not be read.
        EXPECT_TRUE(ui.Vistas()[0].texto.contains(QStringLiteral("profe.dbf: no se ha podido leer")) &&
                    !ui.Vistas()[0].texto.contains(QStringLiteral("no se ha guardado")))
            << ui.Vistas()[0].texto.toStdString();
    }
    vigia.stop();
    suelta();
    EXPECT_EQ(linea, QStringLiteral("Esperando a que otro programa deje libre la tabla profe.dbf…"));
    EXPECT_EQ(titulo, QStringLiteral("Dartomel Departamentos"));
    EXPECT_TRUE(ocupado);
    EXPECT_EQ(caja(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    if (hastaQueSeSuelta) {
        EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 0), kFis);
    } else {
        EXPECT_EQ(Archivos(c.Ruta()), antes);
    }
}

const Nombrados<Ocupada> kOcupadas{{{Ocupada::HastaQueSeSuelta, "UntilLetGo"},
                                    {Ocupada::Siempre, "Throughout"},
                                    {Ocupada::SiempreLeyendo, "ReadThroughout"}}};
INSTANTIATE_TEST_SUITE_P(Cerrojos, ArranqueConTablaOcupada, kOcupadas.Valores(), kOcupadas.Nombre());

// ---------------------------------------------------------------- a write of the folder cut short

// The main program wrote the department's tables anew into the folder (an
// export's copy) and was killed at a step of it: writing the new tables
// beside the old ones, writing its journal, right after it, half way
// through putting them in place, or as it removed its journal. ZelvarDep
// started there finds the old tables or the new ones, all of them, and
// takes away what the killed write left, with the temporary files of
// single writes cut short; what only looks like them stays.
TEST_F(ZelvarDep, StartedWhereAWriteOfTheFolderWasCutItFindsTheOldTablesOrTheNewWhole)
{
    FilasSinProbar filas;
    struct Corte
    {
        int paso;
        bool nuevas;
    };
    // Steps: 7 new files (4 tables, 3 indexes), the journal, 7 put in place,
    // the journal removed.
    for (const Corte corte : {Corte{3, false}, Corte{8, false}, Corte{9, true}, Corte{12, true}, Corte{16, true}}) {
        SCOPED_TRACE("killed at step " + std::to_string(corte.paso));
        w.reset();
        CarpetaPrueba carpeta;
        CarpetaDeFisica(carpeta);
        CarpetaPrueba nueva;
        nueva.conIndices = true;
        LlenaFisica(nueva, false, std::string(200, 'x'));
        const RestosDeEscritura restos(carpeta.Ruta(), QStringLiteral("profe.dbf"));
        restos.AnotaSinHacer(filas);
        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            plat::prueba::FijaPasoConjunto([corte](int paso) {
                if (paso == corte.paso) ::raise(SIGKILL);
                return true;
            });
            EscribeJuntas(carpeta, nueva.Ruta());
            _exit(0);
        }
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFSIGNALED(estado));

        Abre(carpeta.Ruta());
        // Física of 8 groups and Elena Martín unavailable all week in the
        // new tables; 10 groups and available in the old.
        EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 1), corte.nuevas ? QStringLiteral("8") : QStringLiteral("10"));
        w->gridPref->FijaActiva(1, 1);
        EXPECT_EQ(CodigoActivo(), corte.nuevas ? 'x' : '.');
        // As another reader finds the files: every table of one set.
        EXPECT_EQ(Leidas(carpeta.Ruta(), "asigdepart.dbf")[0][4], corte.nuevas ? "8" : "10");
        EXPECT_EQ(Leidas(carpeta.Ruta(), "asigdeprof.dbf")[0][0], "P037");
        EXPECT_EQ(Leidas(carpeta.Ruta(), "profe.dbf")[0][kCuad1].substr(0, 4), corte.nuevas ? "xxxx" : "....");
        QStringList quedan = QDir(carpeta.Ruta()).entryList(QDir::Files | QDir::Hidden);
        quedan.removeIf([](const QString &n) { return n.endsWith(".dbf") || n.endsWith(".mdx"); });
        EXPECT_EQ(restos.Quedan(), restos.Ajenos());
        quedan.removeIf([](const QString &n) {
            return n.contains(QStringLiteral("profe.dbf.")) || n == QStringLiteral("destino del enlace");
        });
        EXPECT_TRUE(quedan.isEmpty()) << quedan.join(' ').toStdString();
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// The window open on the folder while the main program writes it anew and
// is killed at a step, cut at every step: a count typed and entered then
// goes into the tables the folder holds as a whole, the old ones when the
// write was not decided, the new ones (shown first, and saved there when
// the user says so) once its journal was written, however few of its files
// were in place; never into old tables the write has replaced. The
// writer's number is still taken meanwhile (its process not yet reaped),
// as another process may take it: the writer is known gone by its locks.
// Opened again, the folder holds nothing of the write beside its tables.
TEST_F(ZelvarDep, ACountTypedWhereAWriteOfTheFolderWasCutGoesIntoTheTablesItLeaves)
{
    // Asked where the window had not yet shown the new tables.
    ui.Tolera(QStringLiteral(
        "¿Guardar en ellas los grupos escritos (3) de «Física (BAC - 2 )» para Elena Martín?"));
    // Steps: 7 new files (4 tables, 3 indexes), the journal, 7 put in
    // place, the journal removed.
    for (int paso = 1; paso <= 16; ++paso) {
        SCOPED_TRACE("killed at step " + std::to_string(paso));
        const bool nuevas = paso > 8;
        w.reset();
        CarpetaPrueba carpeta;
        CarpetaDeFisica(carpeta);
        CarpetaPrueba nueva;
        nueva.conIndices = true;
        LlenaFisica(nueva, false, std::string(200, 'x'));
        Abre(carpeta.Ruta());
        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            plat::prueba::FijaPasoConjunto([paso](int p) {
                if (p == paso) ::raise(SIGKILL);
                return true;
            });
            EscribeJuntas(carpeta, nueva.Ruta());
            _exit(0);
        }
        siginfo_t fin{};
        ASSERT_EQ(waitid(P_PID, static_cast<id_t>(hijo), &fin, WEXITED | WNOWAIT), 0);
        Grupos(0, 3);
        EXPECT_TRUE(EsperaQue([this] {
            return !ColaPendiente() && !retencion::EnEspera() && !w->wwDBGridAsigdeProf->Editando();
        }));
        Eventos();
        EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 1), nuevas ? QStringLiteral("8") : QStringLiteral("10"));
        // As another reader finds the files: every table of one set, and
        // the count in it.
        auto compruebaArchivos = [&] {
            auto lee = [&](const char *tabla) {
                const dbf_propio::TablaLeida t =
                    dbf_propio::Lee(carpeta.Ruta() + QLatin1Char('/') + QLatin1String(tabla));
                EXPECT_TRUE(t.error.isEmpty()) << tabla << ": " << t.error.toStdString();
                return t;
            };
            const dbf_propio::TablaLeida asig = lee("asigdepart.dbf"), profe = lee("profe.dbf"),
                                         asigProf = lee("asigdeprof.dbf");
            EXPECT_EQ(asig.Valor(0, QStringLiteral("NGRUPOS")).toDouble(), nuevas ? 8 : 10);
            EXPECT_EQ(asig.Valor(0, QStringLiteral("NGRUPOSUSADOS")).toDouble(), 3);
            EXPECT_EQ(asigProf.Valor(0, QStringLiteral("NGRUPOSPROF")).toDouble(), 3);
            EXPECT_EQ(profe.Valor(0, QStringLiteral("CUAD1")).left(4), nuevas ? "xxxx" : "....");
        };
        compruebaArchivos();

        w.reset();
        Abre(carpeta.Ruta());
        compruebaArchivos();
        QStringList quedan = QDir(carpeta.Ruta()).entryList(QDir::Files | QDir::Hidden);
        quedan.removeIf([](const QString &n) { return n.endsWith(".dbf") || n.endsWith(".mdx"); });
        EXPECT_TRUE(quedan.isEmpty()) << quedan.join(' ').toStdString();
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFSIGNALED(estado));
    }
}

namespace {
// The acts of the window that write into the folder: a count entered, Space
// in the availability grid, another teacher chosen (its groups still to
// give are written), closing with a count in its editor.
enum class Escritor { Intro, Espacio, EligeProfesor, CierreConCuenta };
} // namespace

class EscritorDeLaVentana : public ZelvarDep, public testing::WithParamInterface<Escritor>
{
};

// The main program writes the folder anew under the open window and is
// killed once its journal is written, before any new table is in place;
// its number is still taken. Whatever the window writes next first
// completes that write, and goes into the new tables only once it shows
// them (a count, when the user says so) or is refused with a word: the
// old tables the write replaced take nothing, and the folder is the new
// set whole, as another reader finds it.
TEST_P(EscritorDeLaVentana, FirstCompletesAWriteOfTheFolderCutHalfWay)
{
    const Escritor escritor = GetParam();
    CarpetaDeFisica(c);
    CarpetaPrueba nueva;
    nueva.conIndices = true;
    LlenaFisica(nueva, false, std::string(200, 'x'));
    Abre();
    if (escritor == Escritor::Espacio) Clic(w->gridPref, w->gridPref->Celda(1, 1).center());
    if (escritor == Escritor::CierreConCuenta) {
        ASSERT_NE(EscribeGrupos(0, 3), nullptr);
    }
    // Steps: 7 new files, the journal (8), the first put in place (9).
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        plat::prueba::FijaPasoConjunto([](int paso) {
            if (paso == 9) ::raise(SIGKILL);
            return true;
        });
        EscribeJuntas(c, nueva.Ruta());
        _exit(0);
    }
    siginfo_t fin{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(hijo), &fin, WEXITED | WNOWAIT), 0);

    const QString guardar =
        QStringLiteral("¿Guardar en ellas los grupos escritos (3) de «Física (BAC - 2 )» para Elena Martín?");
    const QString rechazo = QStringLiteral("Otro programa ha escrito de nuevo las tablas de la carpeta");
    switch (escritor) {
    case Escritor::Intro:
        ui.EsperaCaja(guardar, plat::RespSi);
        Grupos(0, 3);
        break;
    case Escritor::Espacio:
        ui.EsperaCaja(rechazo, plat::RespOk);
        Pulsa(w.get(), Qt::Key_Space);
        break;
    case Escritor::EligeProfesor:
        ui.EsperaCaja(rechazo, plat::RespOk);
        Profesor(1);
        break;
    case Escritor::CierreConCuenta:
        ui.EsperaCaja(guardar, plat::RespSi);
        Clic(w->BSalir);
        break;
    }
    EXPECT_TRUE(EsperaQue([this] {
        return !ColaPendiente() && !retencion::EnEspera() && !w->wwDBGridAsigdeProf->Editando();
    }));
    Eventos();
    EXPECT_FALSE(ui.Pendientes());
    if (escritor == Escritor::Espacio || escritor == Escritor::EligeProfesor) {
        ASSERT_EQ(ui.Vistas().size(), 1u);
        EXPECT_EQ(ui.Vistas()[0].texto.contains(QStringLiteral("el cambio no se ha guardado")),
                  escritor == Escritor::Espacio)
            << ui.Vistas()[0].texto.toStdString();
    }
    // The window shows the new tables.
    if (escritor != Escritor::CierreConCuenta) {
        EXPECT_EQ(Celda(w->wwDBGridAsigDepart, 0, 1), QStringLiteral("8"));
    }
    if (escritor == Escritor::Espacio) {
        EXPECT_EQ(CodigoActivo(), 'x');
    }
    const bool cuenta = escritor == Escritor::Intro || escritor == Escritor::CierreConCuenta;
    const dbf_propio::TablaLeida asig = dbf_propio::Lee(c.Ruta() + QStringLiteral("/asigdepart.dbf")),
                                 profe = dbf_propio::Lee(c.Ruta() + QStringLiteral("/profe.dbf")),
                                 asigProf = dbf_propio::Lee(c.Ruta() + QStringLiteral("/asigdeprof.dbf"));
    EXPECT_EQ(asig.Valor(0, QStringLiteral("NGRUPOS")).toDouble(), 8);
    EXPECT_EQ(asig.Valor(0, QStringLiteral("NGRUPOSUSADOS")).toDouble(), cuenta ? 3 : 0);
    EXPECT_EQ(asigProf.Valor(0, QStringLiteral("NGRUPOSPROF")).toDouble(), cuenta ? 3 : 0);
    EXPECT_EQ(profe.Valor(0, QStringLiteral("CUAD1")).left(4), QStringLiteral("xxxx"));
    EXPECT_TRUE(plat::ConjuntosPendientes(c.Ruta()).isEmpty());
    EXPECT_FALSE(plat::HayConjunto(c.Ruta()));
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
}

const Nombrados<Escritor> kEscritores{{{Escritor::Intro, "ACountEntered"},
                                       {Escritor::Espacio, "SpaceInTheAvailabilityGrid"},
                                       {Escritor::EligeProfesor, "ChoosingATeacher"},
                                       {Escritor::CierreConCuenta, "ClosingWithACountInItsEditor"}}};
INSTANTIATE_TEST_SUITE_P(Escritores, EscritorDeLaVentana, kEscritores.Valores(), kEscritores.Nombre());
