#include "core/config.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/visualizacion.h"
#include "platform/errores.h"
#include "platform/escritura.h"
#include "support/carpeta_programa.h"
#include "support/restos_escritura.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <limits>

namespace {

// Offsets of the file's fields, from its layout table.
constexpr int kRespaldo = 13460, kMinutos = 13716, kDiez = 13724, kUltimoDir = 13744, kTitulos = 13825,
              kHoras = 14138, kEtiquetas = 16018, kFila15 = 21964, kRecientes = 21986;
// The program's file ends with the display of the three tables (a count
// and 54 bytes a field), none by default.
constexpr int kTamanoModo2 = 21986, kVisualizaciones = 23546, kTamanoModo1 = kVisualizaciones + 6;

template <class T> T En(const QByteArray &d, int off)
{
    T v;
    std::memcpy(&v, d.constData() + off, sizeof v);
    return v;
}

QString TextoEn(const QByteArray &d, int off, int ancho)
{
    return QString::fromLatin1(d.constData() + off, qsizetype(strnlen(d.constData() + off, std::size_t(ancho))));
}

class Config : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NDias = 5;
        NHoras = 6;
        ArchivoDatos.clear();
    }
    void TearDown() override
    {
        ConfigPorDefecto();
        ArchivoDatos.clear();
        NombreDatos.clear();
    }
    CarpetaPrograma carpeta_;
};

TEST_F(Config, DefaultsAreLaidOutAsTheFormatSays)
{
    ConfigPorDefecto();
    const QByteArray d = DatosConfig(1);
    ASSERT_EQ(d.size(), kTamanoModo1);
    EXPECT_EQ(d.left(14), QByteArray("ZELVAR-VO.00E", 14));
    // The first layout (one group): lines per cell, cell codes and rectangles.
    EXPECT_EQ(En<std::int32_t>(d, 20), 2);
    EXPECT_EQ(TextoEn(d, 20 + 20, 5), QStringLiteral("As4"));
    EXPECT_EQ(TextoEn(d, 20 + 30, 5), QStringLiteral("."));
    EXPECT_EQ(En<std::int32_t>(d, 20 + 120 + 16), 48);
    EXPECT_EQ(TextoEn(d, 20 + 70 + 35, 5), QStringLiteral("TNCG"));
    EXPECT_EQ(En<std::int32_t>(d, 20 + 12), 80);
    EXPECT_EQ(En<float>(d, 20 + 476), 297.0f);
    EXPECT_EQ(En<std::int32_t>(d, 20 + 596), -11);
    // Its first font, slot 22: Arial, 10 points.
    EXPECT_EQ(TextoEn(d, 20 + 704 + 4, 52), QStringLiteral("Arial"));
    EXPECT_EQ(En<std::int32_t>(d, 20 + 704 + 56), 10);
    // All rooms: three cell rectangles and a wider cell.
    EXPECT_EQ(En<std::int32_t>(d, 20 + 5 * 2240 + 8), 136);
    EXPECT_EQ(En<std::int32_t>(d, 20 + 5 * 2240 + 12), 40);

    EXPECT_EQ(TextoEn(d, kRespaldo, 256), QStringLiteral("RESPALDO"));
    EXPECT_EQ(En<double>(d, kMinutos), 10.0);
    EXPECT_EQ(En<std::int16_t>(d, kDiez), 5);
    EXPECT_EQ(En<std::int16_t>(d, kDiez + 16), 5);
    EXPECT_EQ(TextoEn(d, kTitulos + 21, 21), QStringLiteral("PROFESOR"));
    // Period 1 is the second half of hour 1.
    EXPECT_EQ(d.mid(kHoras + 47, 4), QByteArray("1\xBD\0\0", 4));
    EXPECT_EQ(TextoEn(d, kHoras + 47 + 26, 10), QStringLiteral("01:30"));
    EXPECT_EQ(En<std::uint8_t>(d, kHoras + 47 + 25), 5);
    EXPECT_EQ(TextoEn(d, kHoras + 47 + 37, 10), QStringLiteral("30"));
    EXPECT_EQ(d.mid(kEtiquetas + (2 * 40 + 3) * 21, 5), QByteArray("3-2\xBD\0", 5));
    EXPECT_EQ(En<std::int16_t>(d, kFila15 + 10), 50);
    EXPECT_EQ(En<std::int16_t>(d, kFila15 + 14), 10);
    // The day names in the one form the main window's activation gives them.
    EXPECT_EQ(NombresDias[0], QStringLiteral("Lunes"));
    const QString antes = NombresDias[2];
    LeeTitulosYDias();
    EXPECT_EQ(NombresDias[2], antes);
}

TEST_F(Config, ProgramFileRoundTripsByteForByte)
{
    ConfigPorDefecto();
    ConfCeldaProfe.Rec.NLineas = 4;
    ConfCeldaAulas.Rec.Orientacion = 1;
    FuenteRec negra = FuenteArial10();
    negra.Color = 0; // black, with a face of its own
    std::strcpy(negra.Nombre, "Courier New");
    negra.Tamano = 12;
    negra.Estilo = kNegrita | kCursiva;
    ConfCeldaGrupos.Fuentes[3] = negra;
    NombreRespaldo = QStringLiteral("COPIA");
    MinutosRespaldo = 25;
    NHoras = 8;
    Corte1 = 3;
    UltimoDir = carpeta_.Ruta();
    std::strcpy(TituloAula, "SALA");
    NombreIdioma = QStringLiteral("Ingles");
    PlantillaActual = QStringLiteral("general");
    NombresDias[0] = QStringLiteral("Lunes");
    std::strcpy(TextosHoras[4].TEXTOHOR, "Primera");
    std::strcpy(EtiquetasCelda[6][39], "ultima");
    FuenteRejillaConf = FuenteArial10();
    ReorganizarAutomat = 0;
    AnchoPanelInfo = 321;
    AltoPanelSol = 222;
    PosSplitCursosPl = 600;
    PesoAlter = 7;
    SincroActivo = 0;
    ArchivosRecientes[3] = carpeta_.Ruta("a.dat");
    ArchivosRecientes[4] = carpeta_.Ruta("b.dat");
    ASSERT_TRUE(SalvaConfig(1));
    const QByteArray escrito = DatosConfig(1);

    ConfigPorDefecto();
    ASSERT_TRUE(LeeConfig(1));
    EXPECT_EQ(DatosConfig(1), escrito);
    EXPECT_EQ(ConfCeldaProfe.Rec.NLineas, 4);
    EXPECT_STREQ(ConfCeldaGrupos.Fuentes[3].Nombre, "Courier New") << "a black font keeps its face";
    EXPECT_EQ(ConfCeldaGrupos.Fuentes[3].Color, 0);
    EXPECT_EQ(NombreRespaldo, QStringLiteral("COPIA"));
    EXPECT_EQ(NHoras, 8);
    EXPECT_EQ(UltimoDir, carpeta_.Ruta()) << "read back whole";
    EXPECT_EQ(NombreIdioma, QStringLiteral("Ingles"));
    EXPECT_EQ(AltoPanelSolGuardado, 222);
    EXPECT_EQ(PesoAlter, 7);
    EXPECT_EQ(SincroActivo, 0);
    EXPECT_EQ(ArchivosRecientes[3], carpeta_.Ruta("a.dat"));
    EXPECT_EQ(ArchivosRecientes[4], carpeta_.Ruta("b.dat"));
}

TEST_F(Config, TheTablesDisplayComesBackAndADamagedOneIsNotTaken)
{
    ConfigPorDefecto();
    const VisualizacionCampos profes = {{"ABREV", 4, "Abrev."}, {"NOMBRE", 40, "Nombre"}};
    const VisualizacionCampos aulas = {{"EDIFICIO", 3, "Edif"}};
    VisualizacionProf = profes;
    VisualizacionAula = aulas;
    ASSERT_TRUE(SalvaConfig(1));
    const QByteArray d = DatosConfig(1);
    EXPECT_EQ(d.size(), kTamanoModo1 + 3 * 54);
    EXPECT_EQ(DatosConfig(2).size(), kTamanoModo2) << "the data set's file does not hold it";

    // Read back after a restart.
    ConfigPorDefecto();
    ASSERT_TRUE(VisualizacionProf.empty());
    ASSERT_TRUE(LeeConfig(1));
    EXPECT_EQ(VisualizacionProf, profes);
    EXPECT_TRUE(VisualizacionGrup.empty());
    EXPECT_EQ(VisualizacionAula, aulas);
    EXPECT_EQ(VisualizacionDeTabla(QStringLiteral("PROF.DBF")), &VisualizacionProf);
    EXPECT_EQ(VisualizacionDeTabla(QStringLiteral("asig.dbf")), nullptr);

    // A field that is no field name, a width out of range, a count beyond
    // reason, and a file of an older version without the part.
    const VisualizacionCampos antes = {{"X", 1, "X"}};
    QByteArray mala = d;
    mala[kVisualizaciones + 2] = '/';
    VisualizacionProf = antes;
    ASSERT_TRUE(LeeDatosConfig(mala, 1));
    EXPECT_EQ(VisualizacionProf, antes) << "a damaged part is not taken";
    EXPECT_EQ(VisualizacionAula, aulas) << "the parts after it are";
    QByteArray ancha = d;
    ancha[kVisualizaciones + 2 + 11] = char(0x10);
    ancha[kVisualizaciones + 2 + 12] = char(0x27);
    ASSERT_TRUE(LeeDatosConfig(ancha, 1));
    EXPECT_EQ(VisualizacionProf[0].ancho, 255);
    QByteArray muchos = d;
    muchos[kVisualizaciones] = char(0xFF);
    VisualizacionProf = antes;
    ASSERT_TRUE(LeeDatosConfig(muchos, 1));
    EXPECT_EQ(VisualizacionProf, antes);
    ASSERT_TRUE(LeeDatosConfig(d.left(kVisualizaciones), 1));
    EXPECT_EQ(VisualizacionProf, antes);
}

TEST_F(Config, DataSetFileLiesBesideItsDataFileAndKeepsProgramSettings)
{
    ConfigPorDefecto();
    ArchivoDatos = carpeta_.Ruta("curso.DAT");
    PesoHuecos = 80;
    NombreIdioma = QStringLiteral("Frances");
    UltimoDir = carpeta_.Ruta("otra");
    ArchivosRecientes[4] = carpeta_.Ruta("x.dat");
    ASSERT_TRUE(SalvaConfig(2));
    EXPECT_EQ(NombreDatos, QStringLiteral("curso"));
    QByteArray d;
    ASSERT_TRUE(plat::LeeArchivo(carpeta_.Ruta("curso.CFG"), d));
    EXPECT_EQ(d.size(), kTamanoModo2);

    PesoHuecos = 50;
    NombreIdioma = QStringLiteral("Castellano");
    UltimoDir = carpeta_.Ruta();
    ASSERT_TRUE(LeeConfig(2));
    EXPECT_EQ(PesoHuecos, 80);
    EXPECT_EQ(NombreIdioma, QStringLiteral("Castellano")) << "the language is the program's";
    EXPECT_EQ(UltimoDir, carpeta_.Ruta());
    NombreIdioma = QStringLiteral("Frances");
    UltimoDir = carpeta_.Ruta("otra");
    EXPECT_EQ(DatosConfig(2), d);
}

TEST_F(Config, WrongSignatureIsIgnoredAndKept)
{
    ArchivoDatos = carpeta_.Ruta("curso.DAT");
    ConfigPorDefecto();
    QByteArray d = DatosConfig(2);
    d[8] = 'N';
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta_.Ruta("CURSO.cfg"), d));
    PesoHuecos = 77;
    EXPECT_FALSE(LeeConfig(2));
    EXPECT_EQ(PesoHuecos, 77);
    EXPECT_TRUE(QFileInfo::exists(carpeta_.Ruta("CURSO.cfg")));
}

// The program's and the data set's configuration files standing as each of
// the look-alikes, or as a file made read-only: only a regular file that
// this user may write is replaced (another user's keeps its owner, group
// and mode); the others stay as they were.
TEST_F(Config, OnlyAConfigurationFileThisUserMayWriteIsReplaced)
{
    int vez = 0;
    FilasSinProbar filas;
    for (const int modo : {1, 2})
        for (const Ocupante clase : kOcupantes) {
            const QString carpeta = carpeta_.Ruta(QStringLiteral("caso%1").arg(++vez));
            ASSERT_TRUE(QDir().mkpath(carpeta));
            plat::FijaDirPrograma(carpeta);
            ArchivoDatos = carpeta + QStringLiteral("/curso.DAT");
            const NombreOcupado o(carpeta, modo == 1 ? QStringLiteral("DARTOMEL.CFG") : QStringLiteral("curso.CFG"),
                                  clase);
            if (!filas.Prueba(o)) continue;
            SCOPED_TRACE(o.Que());
            QString error;
            EXPECT_EQ(SalvaConfig(modo, &error), o.SeEscribe()) << error.toStdString();
            QByteArray d;
            if (o.SeEscribe())
                EXPECT_TRUE(plat::LeeArchivo(o.Ruta(), d) && d == DatosConfig(modo));
            else
                EXPECT_TRUE(o.Intacto());
            if (clase == Ocupante::DeOtroEscribible) {
                EXPECT_TRUE(o.DuenoYModoIntactos());
            }
            if (!o.EsPropio()) continue;
            // Made read-only, not even the superuser replaces it.
            ASSERT_TRUE(QFile::setPermissions(o.Ruta(), QFile::ReadOwner));
            const QByteArray antes = d;
            PesoHuecos = PesoHuecos == 80 ? 81 : 80;
            EXPECT_FALSE(SalvaConfig(modo, &error));
            EXPECT_EQ(error, plat::TextoError(plat::Ajeno::SoloLectura));
            EXPECT_TRUE(plat::LeeArchivo(o.Ruta(), d) && d == antes);
            EXPECT_FALSE(QFileInfo(o.Ruta()).permissions() & QFile::WriteOwner);
        }
    plat::FijaDirPrograma(carpeta_.Ruta());
    SALTA_FILAS_SIN_PROBAR(filas);
}

TEST_F(Config, ValuesAreHeldToTheirRanges)
{
    struct Caso {
        double minutos, esperado;
    } casos[] = {{0.5, 1}, {250000, 100000}, {std::numeric_limits<double>::quiet_NaN(), 1}, {30, 30}};
    ConfigPorDefecto();
    QByteArray base = DatosConfig(1);
    for (const Caso &c : casos) {
        QByteArray d = base;
        std::memcpy(d.data() + kMinutos, &c.minutos, sizeof c.minutos);
        std::memset(d.data() + kRespaldo, 0, 256);          // empty: RESPALDO
        const std::int16_t dias = 9, horas = 0;              // outside 1..7 and 1..20: kept
        std::memcpy(d.data() + kDiez, &dias, 2);
        std::memcpy(d.data() + kDiez + 2, &horas, 2);
        std::memcpy(d.data() + kUltimoDir, "/x/", 4);
        ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta_.Ruta("DARTOMEL.CFG"), d));
        NombreRespaldo = QStringLiteral("OTRO");
        ASSERT_TRUE(LeeConfig(1));
        EXPECT_EQ(MinutosRespaldo, c.esperado) << c.minutos;
        EXPECT_EQ(NombreRespaldo, QStringLiteral("RESPALDO"));
        EXPECT_EQ(NDias, 5);
        EXPECT_EQ(NHoras, 6);
        EXPECT_EQ(UltimoDir, QStringLiteral("/x/"));
    }
}

TEST_F(Config, LayoutsFontsHourTextsAndWeightsAreHeldToTheirRanges)
{
    ConfigPorDefecto();
    QByteArray d = DatosConfig(1);
    const int capa = 20; // the first layout
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto pon = [&d](int off, auto v) { std::memcpy(d.data() + off, &v, sizeof v); };
    pon(capa + 0, std::int32_t(0));             // lines per cell
    pon(capa + 4, std::int32_t(-40));           // cell height
    pon(capa + 120, std::int32_t(2000000000));  // a rectangle's left
    pon(capa + 444, std::int32_t(99));          // last hour shown
    pon(capa + 448, std::uint8_t(7));           // draw lines
    pon(capa + 464, std::int32_t(500));         // paper row
    pon(capa + 468, std::int32_t(-1));          // orientation
    pon(capa + 472, nan);                       // paper width
    pon(capa + 484, -3.0f);                     // top margin
    pon(capa + 480, std::int32_t(0));           // columns
    pon(capa + 588, std::int32_t(12));          // cursor day
    pon(capa + 596, std::int32_t(-2000000000)); // cursor session
    pon(capa + 704 + 56, std::int32_t(-3));     // size of its first font
    pon(capa + 704 + 60, std::uint8_t(0xFF));   // its style
    std::memset(d.data() + kHoras + 4, 'x', 21); // an hour text without its end
    d[kHoras + 25] = 9;                          // a length byte that lies
    pon(kFila15 + 6, std::int16_t(-1));         // a splitter
    pon(kFila15 + 10, std::int16_t(-5));        // the weight of gaps
    const std::int32_t split = PosSplitNomAsgPl;
    ASSERT_TRUE(LeeDatosConfig(d, 1));
    const ConfCeldaRec &r = ConfCeldaGrupo.Rec;
    EXPECT_EQ(r.NLineas, 1);
    EXPECT_EQ(r.AltoCelda, 0);
    EXPECT_EQ(r.RectCelda[0][0], 100000);
    EXPECT_EQ(r.HoraHasta, 20);
    EXPECT_EQ(r.Lineas, 1);
    EXPECT_EQ(r.Papel, 42);
    EXPECT_EQ(r.Orientacion, 1);
    EXPECT_EQ(r.AnchoPapel, 210.0f);
    EXPECT_EQ(r.MargenSup, 0.0f);
    EXPECT_EQ(r.Columnas, 1);
    EXPECT_EQ(r.CursorDia, 6);
    EXPECT_EQ(r.CursorSesion, -1);
    EXPECT_EQ(ConfCeldaGrupo.Fuentes[22].Tamano, 1);
    EXPECT_EQ(ConfCeldaGrupo.Fuentes[22].Estilo, 0x0F);
    EXPECT_EQ(std::strlen(TextosHoras[0].TEXTOHOR), 20u);
    EXPECT_EQ(TextosHoras[0].LargoDesde, std::strlen(TextosHoras[0].HORADESDE));
    EXPECT_EQ(PosSplitNomAsgPl, split);
    EXPECT_EQ(PesoHuecos, 0);
    // The weights of a set from the weight-set table: as the file holds them.
    EXPECT_EQ(PesoValido(-7), 0);
    EXPECT_EQ(PesoValido(4000000000LL), 32767);
}

TEST_F(Config, ShortFileGivesTheValuesItHoldsWhole)
{
    ConfigPorDefecto();
    PesoPrefer = 33;
    NombreRespaldo = QStringLiteral("CORTO");
    QByteArray d = DatosConfig(1);
    d.truncate(kMinutos + 4); // half of the autosave interval
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta_.Ruta("DARTOMEL.CFG"), d));
    ConfigPorDefecto();
    ASSERT_TRUE(LeeConfig(1));
    EXPECT_EQ(NombreRespaldo, QStringLiteral("CORTO"));
    EXPECT_EQ(MinutosRespaldo, 10.0);
    EXPECT_EQ(PesoPrefer, 10);
}

TEST_F(Config, FontsOfColourZeroWithoutAFaceAreTheDefaultOnes)
{
    ConfigPorDefecto();
    QByteArray d = DatosConfig(1);
    // The second font of the first layout (slot 23): zeroed.
    std::memset(d.data() + 20 + 704 + 64, 0, 64);
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta_.Ruta("DARTOMEL.CFG"), d));
    ASSERT_TRUE(LeeConfig(1));
    EXPECT_STREQ(ConfCeldaGrupo.Fuentes[23].Nombre, FuentePorDefecto().Nombre);
    EXPECT_EQ(ConfCeldaGrupo.Fuentes[23].Color, kColorTextoVentana);
}

TEST_F(Config, RecentFilesComeBackPackedWithoutDuplicates)
{
    struct Caso {
        const char *antes[6];
        const char *despues[5];
    } casos[] = {
        {{"", "", "", "/a.dat", "/b.dat", ""}, {"", "", "", "/a.dat", "/b.dat"}},
        {{"/a.dat", "", "/b.dat", "/a.dat", "/c.dat", ""}, {"", "", "/a.dat", "/b.dat", "/c.dat"}},
        {{"/a.dat", "/B.DAT", "/c.dat", "", "", "/b.dat"}, {"", "", "", "/a.dat", "/c.dat"}},
    };
    for (const Caso &c : casos) {
        ConfigPorDefecto();
        for (int i = 0; i < 6; ++i)
            ArchivosRecientes[i] = QString::fromLatin1(c.antes[i]);
        ASSERT_TRUE(SalvaConfig(1));
        ASSERT_TRUE(LeeConfig(1));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ArchivosRecientes[i], QString::fromLatin1(c.despues[i])) << c.antes[0] << " slot " << i;
    }
}

TEST_F(Config, PathsThatWouldNotComeBackWholeAreNotStored)
{
    ConfigPorDefecto();
    UltimoDir = QStringLiteral("/") + QString(100, QLatin1Char('d'));
    ArchivosRecientes[4] = QStringLiteral("/datos/\u4e2d.dat");
    const QByteArray d = DatosConfig(1);
    EXPECT_EQ(d[kUltimoDir], '\0');
    EXPECT_EQ(d[kRecientes + 4 * 260], '\0');
}

TEST_F(Config, PanelSizesFollowTheWindow)
{
    AnchoPanelInfo = 0;
    AltoPanelSol = 900;
    AjustaPaneles(1200, 800);
    EXPECT_EQ(AnchoPanelInfo, 700);
    EXPECT_EQ(AltoPanelSol, 400);
    EXPECT_EQ(AltoPanelSolGuardado, 400);
    AjustaPaneles(1200, 800);
    EXPECT_EQ(AnchoPanelInfo, 700);
}

} // namespace

// Whether a layout is a default model's, to be fitted to the data set it
// shows, or the user's, kept as set, goes with it through the file; a file
// that does not say (one of another version) gives a model's shape to the
// model, and a mark that no longer speaks for the cell part is not trusted.
TEST_F(Config, WhoseLayoutItIsComesBackWithIt)
{
    constexpr int kVista = 2240, kMarca = 500;
    const int grupo = 20, aula = 20 + 4 * kVista;
    ConfigPorDefecto();
    ConfCeldaProfe.Rec.NLineas = 3;         // the user's choice
    ConfCeldaAula.Rec.RectCelda[1][2] += 8; // moved by hand
    ModeloCelda(ConfCeldaGrupos, 2);        // the large model
    ArchivoDatos = carpeta_.Ruta("colegio.DAT");
    const QByteArray escrito = DatosConfig(2);
    auto lee = [](const QByteArray &d) {
        ConfigPorDefecto();
        ASSERT_TRUE(LeeDatosConfig(d, 2));
    };

    lee(escrito);
    EXPECT_EQ(ConfCeldaGrupo.Modelo, 1);
    EXPECT_EQ(ConfCeldaGrupos.Modelo, 2);
    EXPECT_TRUE(EsModeloCelda(ConfCeldaGrupos));
    EXPECT_EQ(ConfCeldaProfe.Modelo, 0);
    EXPECT_EQ(ConfCeldaProfe.Rec.NLineas, 3);
    EXPECT_EQ(ConfCeldaAula.Modelo, 0);
    EXPECT_EQ(DatosConfig(2), escrito) << "written again as read";

    // The same layouts from a file without the marks: a model's shape is a
    // model's (the 3 lines of a teacher's cell too), a cell moved by hand
    // the user's.
    QByteArray antiguo = escrito;
    for (int v = 0; v < 6; ++v)
        std::memset(antiguo.data() + 20 + v * kVista + kMarca, 0, 12);
    lee(antiguo);
    EXPECT_EQ(ConfCeldaGrupo.Modelo, 1);
    EXPECT_EQ(ConfCeldaGrupos.Modelo, 2);
    EXPECT_EQ(ConfCeldaProfe.Modelo, 1);
    EXPECT_EQ(ConfCeldaAula.Modelo, 0);

    // A cell part changed after the mark was written (by a program that
    // keeps the record's unused bytes as they are) is the user's.
    QByteArray cambiado = escrito;
    cambiado[grupo] = 3;
    cambiado[aula + kMarca + 4] = 1; // a mark that claims a model, with the wrong sum
    lee(cambiado);
    EXPECT_EQ(ConfCeldaGrupo.Modelo, 0);
    EXPECT_EQ(ConfCeldaGrupo.Rec.NLineas, 3);
    EXPECT_EQ(ConfCeldaAula.Modelo, 0);
    EXPECT_EQ(ConfCeldaProfe.Modelo, 0);
}

namespace {

// A font of a face no default has.
FuenteRec Courier()
{
    FuenteRec f = FuenteArial10();
    std::strcpy(f.Nombre, "Courier New");
    f.Tamano = 13;
    return f;
}

// The settings of every part changed in memory, none of them written yet:
// the backup copy's, a cell option and the font of other texts of one
// teacher's layout with a print option and a page font of the same layout,
// a title, a day name, a period's text, the grid font, a weight, the last
// folder and the language.
void CambiaTodo(const QString &carpeta)
{
    NombreRespaldo = QStringLiteral("OTRA");
    MinutosRespaldo = 33;
    ConfCeldaProfe.Rec.RepEnCadaCelda = 1;
    ConfCeldaProfe.Fuentes[22] = Courier();
    ConfCeldaProfe.Rec.MargenSup = 25;
    ConfCeldaProfe.Fuentes[23] = Courier();
    std::strcpy(TituloProfesor, "DOCENTE");
    NombresDias[0] = QStringLiteral("Dilluns");
    std::strcpy(TextosHoras[0].TEXTOHOR, "Primera");
    FuenteRejillaConf.Tamano = 14;
    PesoHuecos = 77;
    UltimoDir = carpeta;
    NombreIdioma = QStringLiteral("Frances");
    ArchivosRecientes[4] = carpeta + QStringLiteral("/x.dat");
}

// `base` with the bytes of `tramos` (start, length) taken from `de`.
QByteArray Con(QByteArray base, const QByteArray &de, const std::vector<std::pair<int, int>> &tramos)
{
    for (const auto &[desde, n] : tramos)
        base.replace(desde, n, de.mid(desde, n));
    return base;
}

} // namespace

// Each act that writes a configuration file writes its own settings and the
// rest as the file holds it, byte for byte, whatever else changed in memory
// and waits for the data set's save: the backup settings, a view's cell
// part (not the print options or page fonts of the same layout), a title,
// the day names, the language; the program's file as the program closes
// keeps its own settings, and the rest only when nothing waits.
TEST_F(Config, AnActWritesItsOwnSettingsAndTheRestAsTheFileHoldsThem)
{
    constexpr int kVista = 2240, kProfe = 20 + 2 * kVista;
    const QString cfg = carpeta_.Ruta("curso.CFG"), programa = carpeta_.Ruta("DARTOMEL.CFG");
    ArchivoDatos = carpeta_.Ruta("curso.DAT");
    ASSERT_TRUE(plat::EscribeArchivoSeguro(ArchivoDatos, "datos"));
    DatosCargados = 1;
    NombreDatos = QStringLiteral("curso");
    ConfigPorDefecto();
    FuenteRejillaConf = FuentePorDefecto();
    ASSERT_TRUE(SalvaConfig(1));
    ASSERT_TRUE(SalvaConfig(2));
    ConfigEnPaso();
    QByteArray disco, discoPrograma;
    ASSERT_TRUE(plat::LeeArchivo(cfg, disco));
    ASSERT_TRUE(plat::LeeArchivo(programa, discoPrograma));

    const struct
    {
        const char *acto;
        int modo;
        std::function<ParteConfig()> parte; // named when the act is done
        bool espera;                        // a change waits for the data set's save
        std::vector<std::pair<int, int>> suyos;
    } casos[] = {
        {"Copia de seguridad", 2, ParteConfig::Respaldo, true, {{kRespaldo, 264}}},
        // The cell options, the mark of the cell part and the font of other
        // texts (the first of the layout's fonts).
        {"Configurar celda", 2, [] { return ParteConfig::Celda(ConfCeldaProfe); }, true,
         {{kProfe + 456, 1}, {kProfe + 500, 12}, {kProfe + 704, 64}}},
        {"Cambio de idioma", 2, [] { return ParteConfig::Titulo(1) | ParteConfig::Dias(); }, true,
         {{kTitulos + 21, 21}, {kTitulos + 4 * 21 + 82, 147}}},
        {"Cambio de idioma (programa)", 1, ParteConfig::Idioma, true, {{kTitulos + 4 * 21, 41}}},
        {"Salir con No", 1, ParteConfig::AlCerrar, true,
         {{kRespaldo, 264}, {kUltimoDir, 81}, {kTitulos + 4 * 21, 41}, {kFila15, 10}, {kRecientes, kTamanoModo1 - kRecientes}}},
        {"Salir sin nada pendiente", 1, ParteConfig::AlCerrar, false, {{0, kTamanoModo1}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.acto);
        ConfigPorDefecto();
        ASSERT_TRUE(plat::EscribeArchivoSeguro(cfg, disco));
        ASSERT_TRUE(plat::EscribeArchivoSeguro(programa, discoPrograma));
        CambiaTodo(carpeta_.Ruta("otra"));
        ConfigModificada = c.espera ? 1 : 0;
        ASSERT_TRUE(SalvaConfig(c.modo, c.parte()));
        QByteArray escrito;
        ASSERT_TRUE(plat::LeeArchivo(c.modo == 1 ? programa : cfg, escrito));
        const QByteArray &antes = c.modo == 1 ? discoPrograma : disco;
        EXPECT_TRUE(escrito == Con(antes, DatosConfig(c.modo), c.suyos)) << "only the act's own bytes changed";
        QByteArray otro;
        ASSERT_TRUE(plat::LeeArchivo(c.modo == 1 ? cfg : programa, otro));
        EXPECT_TRUE(otro == (c.modo == 1 ? disco : discoPrograma)) << "the other file as it was";
        EXPECT_EQ(En<float>(escrito, kProfe + 484), c.espera ? 10.0f : 25.0f) << "the print option";
        EXPECT_EQ(En<std::int32_t>(escrito, 21898 + 56), c.espera ? En<std::int32_t>(antes, 21898 + 56) : 14)
            << "the grid font";
    }
    ConfigModificada = 0;

    // A file that would stay as it is is not written.
    ConfigPorDefecto();
    ASSERT_TRUE(plat::EscribeArchivoSeguro(cfg, disco));
    const QDateTime cuando = QFileInfo(cfg).lastModified();
    ASSERT_TRUE(QFile::setPermissions(cfg, QFile::ReadOwner));
    EXPECT_TRUE(SalvaConfig(2, ParteConfig::Respaldo()));
    ASSERT_TRUE(QFile::setPermissions(cfg, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(QFileInfo(cfg).lastModified(), cuando);

    // No file yet beside a saved data file: the rest as the data set's
    // settings stood when they were last in step with it.
    ConfigPorDefecto();
    FuenteRejillaConf = FuentePorDefecto();
    ConfigEnPaso();
    ASSERT_TRUE(QFile::remove(cfg));
    CambiaTodo(carpeta_.Ruta("otra"));
    ConfigModificada = 1;
    ASSERT_TRUE(SalvaConfig(2, ParteConfig::Respaldo()));
    QByteArray escrito;
    ASSERT_TRUE(plat::LeeArchivo(cfg, escrito));
    EXPECT_TRUE(escrito == Con(disco, DatosConfig(2), {{kRespaldo, 264}}));

    // A data set never saved: no file is made for a part, which waits for
    // the first save, and leaving the data set asks.
    ASSERT_TRUE(QFile::remove(cfg));
    ASSERT_TRUE(QFile::remove(ArchivoDatos));
    ConfigModificada = 0;
    EXPECT_TRUE(SalvaConfig(2, ParteConfig::Respaldo()));
    EXPECT_FALSE(QFileInfo::exists(cfg));
    EXPECT_EQ(ConfigModificada, 1);
    ConfigModificada = 0;
    DatosCargados = 0;
}

// The autosave's copy takes beside it every setting in force, those that
// wait too; the data set's own file is never the copy's.
TEST_F(Config, ACopyOfTheDataSetTakesItsConfigurationBesideItNeverTheDataSetsOwn)
{
    ConfigPorDefecto();
    ArchivoDatos = carpeta_.Ruta("curso.DAT");
    ASSERT_TRUE(SalvaConfig(2));
    QByteArray propia;
    ASSERT_TRUE(plat::LeeArchivo(carpeta_.Ruta("curso.CFG"), propia));
    CambiaTodo(carpeta_.Ruta("otra"));
    QString escrito;
    ASSERT_TRUE(SalvaConfigCopia(carpeta_.Ruta("RESPALDO.DAT"), nullptr, &escrito));
    EXPECT_EQ(escrito, carpeta_.Ruta("RESPALDO.CFG"));
    QByteArray copia;
    ASSERT_TRUE(plat::LeeArchivo(escrito, copia));
    EXPECT_TRUE(copia == DatosConfig(2));
    QByteArray ahora;
    ASSERT_TRUE(plat::LeeArchivo(carpeta_.Ruta("curso.CFG"), ahora));
    EXPECT_TRUE(ahora == propia);

    // A kept state of a data set named as the copy is read with the copy's
    // name: that file is the data set's, and the copy writes none.
    ArchivoDatos = carpeta_.Ruta("respaldo.Z01");
    ASSERT_TRUE(QFile::remove(carpeta_.Ruta("RESPALDO.CFG")));
    ASSERT_TRUE(SalvaConfigCopia(carpeta_.Ruta("RESPALDO.DAT"), nullptr, &escrito));
    EXPECT_TRUE(escrito.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(carpeta_.Ruta("RESPALDO.CFG")));
}
