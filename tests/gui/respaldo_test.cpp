// The autosave and the saves beside it, through the main window: the
// autosave copy opened and typed into keeps that work; a refused "Salvar
// datos como..." leaves the data set on its old name and says why in
// Spanish under any locale; a name as long as the folder takes is written
// by every road; what "Copia de seguridad" accepts is what the next session
// finds. The files are read back.

#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/principal.h"
#include "core/respaldo.h"
#include "dialogs/respaldo.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include "datos_abiertos.h"
#include "support/gen_run.h"
#include "support/gui/ventanas.h"
#include "support/restos_escritura.h"

#include <clocale>
#include <ctime>
#include <string>
#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QWindow>

namespace {

QByteArray Lee(const QString &ruta)
{
    QByteArray d;
    plat::LeeArchivo(ruta, d);
    return d;
}

// A file name of `bytes` bytes ending in ".DAT".
QString NombreLargo(int bytes)
{
    return QString(bytes - 4, QLatin1Char('n')) + QStringLiteral(".DAT");
}

class Respaldos : public DatosAbiertos
{
protected:
    void TearDown() override
    {
        NombreRespaldo = QStringLiteral("RESPALDO");
        MinutosRespaldo = 10;
        DatosAbiertos::TearDown();
    }

    // More than the interval passes: the idle timer finds it run out.
    void PasaIntervalo()
    {
        const std::time_t antes = std::time(nullptr) - std::time_t(MinutosRespaldo * 60) - 5;
        w->RelojRespaldo->UltimoRespaldo = antes;
        ASSERT_TRUE(EsperaQue([&] { return w->RelojRespaldo->UltimoRespaldo > antes; }));
    }
    // The data file `ruta` opened with "Abrir datos...".
    // The data set at `ruta` opened from the menu; `aviso`, when given, a
    // warning the opening shows, answered OK.
    void Abre(const QString &ruta, const QString &aviso = {})
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(ruta);
        if (!aviso.isEmpty()) ui.EsperaCaja(aviso, plat::RespOk);
        w->MAbrirDatos->trigger();
        ASSERT_TRUE(MarcoDatos);
        ASSERT_EQ(ArchivoDatos, ruta);
    }
    // A subject's name typed over that of the first row.
    static void TecleaAsignatura(const QString &texto)
    {
        Pulsa(MarcoDatos->TabNomAsg);
        ClickFila(MarcoDatos->DBGridNomAsg, 0, "NOMBRE");
        Teclea(MarcoDatos->DBGridNomAsg, "NOMBRE", texto);
    }
    // "Salir", the question expected (answered `respuesta`) or none.
    void Salir(const QString &pregunta = {}, int respuesta = plat::RespSi)
    {
        InteraccionGuionada ui;
        if (!pregunta.isEmpty()) ui.EsperaCaja(pregunta, respuesta);
        w->MSalir->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
    }
    // "Copia de seguridad" with the name and interval typed, then left by
    // `deja`.
    void CopiaDeSeguridad(const QString &nombre, int minutos, const std::function<void(TFormRespaldo *)> &deja)
    {
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<TFormRespaldo *>(m);
            ASSERT_TRUE(d);
            QTest::keyClick(d->EdArchivo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d->EdArchivo, nombre);
            QTest::keyClick(d->SpinIntervalo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d->SpinIntervalo, QString::number(minutos));
            GuardaCaptura(d, QStringLiteral("respaldo_copia_de_seguridad"));
            deja(d);
        });
        w->MCopiaSeguridad->trigger();
    }
};

// The autosave copy opened to recover the work and typed into: the
// autosave never writes it as a copy (it says why, once), "Salir" asks, and
// on Yes the work is saved as a data file, which the autosave of another
// data set in that folder then leaves as it is.
TEST_F(Respaldos, TheAutosaveCopyOpenedKeepsTheWorkTypedIntoIt)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    const QString copia = prog.Ruta("RESPALDO.DAT");
    {
        InteraccionGuionada sinPreguntas;
        PasaIntervalo();
    }
    ASSERT_TRUE(EsCopiaAutomatica(copia));

    Abre(copia);
    TecleaAsignatura(QStringLiteral("Recuperada de la copia"));
    ASSERT_TRUE(HayCambiosSinSalvar());
    const QByteArray abierta = Lee(copia);
    for (int vez = 0; vez < 2; ++vez) {
        InteraccionGuionada ui;
        if (vez == 0)
            ui.EsperaCaja(QDir::toNativeSeparators(copia) + QStringLiteral(": es el archivo de datos abierto"),
                          plat::RespOk);
        PasaIntervalo();
    }
    EXPECT_EQ(Lee(copia), abierta);
    EXPECT_TRUE(HayCambiosSinSalvar());

    Salir(QStringLiteral("Archivo actual (RESPALDO) ha sido modificado"), plat::RespSi);
    const QByteArray guardada = Lee(copia);
    EXPECT_FALSE(EsCopiaAutomatica(copia));
    EXPECT_TRUE(guardada.contains("Recuperada de la copia"));

    // The next session works on another data set of the folder.
    NuevoPrograma();
    AbreEscuela(escuela::Perfil::Pequeno, {}, QStringLiteral("otra.DAT"));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("no reemplaza el archivo ") + QDir::toNativeSeparators(copia) +
                          QStringLiteral(": es un archivo de datos, no una copia automática"),
                      plat::RespOk);
        PasaIntervalo();
    }
    EXPECT_EQ(Lee(copia), guardada);
}

// A road that leaves the data set in memory, the save question answered
// Sí in `ui` before it runs; `otro` is a data file it may open.
struct SalidaDeCopia
{
    const char *nombre;
    void (*deja)(TMainForm &w, InteraccionGuionada &ui, const QString &otro);
    bool cierra; // the program ends
};

void PrintTo(const SalidaDeCopia &c, std::ostream *os)
{
    *os << c.nombre;
}

const SalidaDeCopia kDejandoCopia[] = {
    {"Salir", [](TMainForm &w, InteraccionGuionada &, const QString &) { w.MSalir->trigger(); }, true},
    {"CasillaCerrar", [](TMainForm &w, InteraccionGuionada &, const QString &) { w.windowHandle()->close(); },
     true},
    {"Abrir",
     [](TMainForm &w, InteraccionGuionada &ui, const QString &otro) {
         ui.EsperaAbrir(otro);
         w.MAbrirDatos->trigger();
     },
     false},
    {"Nuevo",
     [](TMainForm &w, InteraccionGuionada &ui, const QString &) {
         ui.EsperaCaja(QStringLiteral("Se ha habilitado espacio para un nuevo conjunto de datos"),
                       plat::RespOk);
         RespuestaModal parametros([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
         w.MNuevosDatos->trigger();
     },
     false},
};

class CopiaMirada : public Respaldos, public ::testing::WithParamInterface<SalidaDeCopia>
{
};

// The autosave copy opened after a crash and only looked at: whichever road
// leaves it asks, as the copy is kept nowhere the user chose; Sí writes it
// as a plain data file, which the autosave of another data set of the
// folder then leaves as it is.
TEST_P(CopiaMirada, LeavingItAsksAndSiKeepsItAsADataFile)
{
    const SalidaDeCopia &c = GetParam();
    AbreEscuela(escuela::Perfil::Pequeno);
    const QString escuela = ArchivoDatos;
    const QString copia = prog.Ruta("RESPALDO.DAT");
    {
        InteraccionGuionada sinPreguntas;
        PasaIntervalo();
    }
    ASSERT_TRUE(EsCopiaAutomatica(copia));
    Abre(copia);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Archivo actual (RESPALDO) ha sido modificado"), plat::RespSi);
        c.deja(*w, ui, escuela);
        QApplication::processEvents();
    }
    EXPECT_EQ(w->isVisible(), !c.cierra);
    const QByteArray guardada = Lee(copia);
    EXPECT_FALSE(EsCopiaAutomatica(copia));
    EXPECT_TRUE(guardada.startsWith("ZELVAR-VO.00E "));

    if (c.cierra) {
        NuevoPrograma();
        AbreEscuela(escuela::Perfil::Pequeno, {}, QStringLiteral("otra.DAT"));
    }
    ASSERT_TRUE(DatosCargados);
    EXPECT_NE(ArchivoDatos, copia);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("no reemplaza el archivo ") + QDir::toNativeSeparators(copia) +
                          QStringLiteral(": es un archivo de datos, no una copia automática"),
                      plat::RespOk);
        PasaIntervalo();
    }
    EXPECT_EQ(Lee(copia), guardada);
}

INSTANTIATE_TEST_SUITE_P(Caminos, CopiaMirada, ::testing::ValuesIn(kDejandoCopia),
                         [](const auto &i) { return std::string(i.param.nombre); });

// Where the autosave copy lands after each road, from a data set opened in
// the folder "curso": in the folder of the data file the program works on,
// wherever the file came from; a file chosen and not taken up leaves it
// where it was.
struct CaminoDeCopia
{
    const char *nombre;
    // Runs the road; `otra` is a data file of the folder "otro", already
    // among the recent files.
    void (*sigue)(TMainForm &w, const QString &otra);
    const char *carpeta;
};

void PrintTo(const CaminoDeCopia &c, std::ostream *os)
{
    *os << c.nombre;
}

const CaminoDeCopia kCaminosCopia[] = {
    {"AbrirConElDialogo",
     [](TMainForm &w, const QString &otra) {
         InteraccionGuionada ui;
         ui.EsperaAbrir(otra);
         w.MAbrirDatos->trigger();
         EXPECT_EQ(ArchivoDatos, otra);
     },
     "otro"},
    {"ArchivoReciente",
     [](TMainForm &w, const QString &otra) {
         InteraccionGuionada sinPreguntas;
         for (QAction *a : {w.MHist1, w.MHist2, w.MHist3, w.MHist4, w.MHist5})
             if (a->data().toString() == otra) {
                 a->trigger();
                 break;
             }
         EXPECT_EQ(ArchivoDatos, otra);
     },
     "otro"},
    {"SalvarComoAceptado",
     [](TMainForm &w, const QString &otra) {
         const QString nuevo = QFileInfo(otra).absolutePath() + QStringLiteral("/nuevo.DAT");
         InteraccionGuionada ui;
         ui.EsperaGuardar(nuevo);
         w.MSalvarDatosComo->trigger();
         EXPECT_EQ(ArchivoDatos, nuevo);
     },
     "otro"},
    {"SalvarComoRehusado",
     [](TMainForm &w, const QString &otra) {
         const QString nuevo = QFileInfo(otra).absolutePath() + QStringLiteral("/nuevo.DAT");
         ASSERT_TRUE(QDir().mkdir(nuevo));
         InteraccionGuionada ui;
         ui.EsperaGuardar(nuevo);
         ui.EsperaCaja(QStringLiteral("Imposible abrir archivo."), plat::RespOk);
         w.MSalvarDatosComo->trigger();
         EXPECT_NE(ArchivoDatos, nuevo);
     },
     "curso"},
    {"AbrirRehusado",
     [](TMainForm &w, const QString &otra) {
         const QString roto = QFileInfo(otra).absolutePath() + QStringLiteral("/roto.DAT");
         ocupantes::Escribe(roto);
         InteraccionGuionada ui;
         ui.EsperaAbrir(roto);
         ui.EsperaCaja(QStringLiteral("Archivo incompatible."), plat::RespOk);
         w.MAbrirDatos->trigger();
         EXPECT_NE(ArchivoDatos, roto);
     },
     "curso"},
    {"Nuevo",
     [](TMainForm &w, const QString &) {
         InteraccionGuionada ui;
         ui.EsperaCaja(QStringLiteral("Se ha habilitado espacio para un nuevo conjunto de datos"),
                       plat::RespOk);
         RespuestaModal parametros([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
         w.MNuevosDatos->trigger();
         EXPECT_EQ(NombreDatos, QStringLiteral("anonimo"));
     },
     "curso"},
};

class DondeVaLaCopia : public Respaldos, public ::testing::WithParamInterface<CaminoDeCopia>
{
};

TEST_P(DondeVaLaCopia, BesideTheDataFileTheProgramWorksOn)
{
    const CaminoDeCopia &c = GetParam();
    for (const char *d : {"curso", "otro"})
        ASSERT_TRUE(QDir().mkpath(prog.Ruta(QString::fromLatin1(d))));
    AbreEscuela(escuela::Perfil::Pequeno, {}, QStringLiteral("otro/otra.DAT"));
    const QString otra = ArchivoDatos;
    AbreDatos(QStringLiteral("curso/escuela.DAT"));
    ASSERT_EQ(plat::DirActual(), prog.Ruta("curso"));
    c.sigue(*w, otra);
    ASSERT_TRUE(DatosCargados);
    const QString carpeta = prog.Ruta(QString::fromLatin1(c.carpeta));
    EXPECT_EQ(ArchivoRespaldo(), carpeta + QStringLiteral("/RESPALDO.DAT"));
    {
        InteraccionGuionada sinPreguntas;
        PasaIntervalo();
    }
    EXPECT_TRUE(EsCopiaAutomatica(carpeta + QStringLiteral("/RESPALDO.DAT")));
}

INSTANTIATE_TEST_SUITE_P(Caminos, DondeVaLaCopia, ::testing::ValuesIn(kCaminosCopia),
                         [](const auto &i) { return std::string(i.param.nombre); });

// What stands where "Salvar datos como..." writes, the refusal's reason
// as the message words it.
struct Rehusado
{
    const char *nombre;
    // Makes the target in `carpeta`; its path, empty where the case cannot
    // be made here.
    QString (*prepara)(const QString &carpeta);
    const char *motivo;
};

void PrintTo(const Rehusado &c, std::ostream *os)
{
    *os << c.nombre;
}

const Rehusado kRehusados[] = {
    {"Carpeta",
     [](const QString &carpeta) {
         const QString r = carpeta + QStringLiteral("/nuevo.DAT");
         return QDir().mkdir(r) ? r : QString();
     },
     "Es una carpeta."},
    {"SoloLectura",
     [](const QString &carpeta) {
         const QString r = carpeta + QStringLiteral("/nuevo.DAT");
         ocupantes::Escribe(r);
         return QFile::setPermissions(r, QFile::ReadOwner) ? r : QString();
     },
     "El archivo es de solo lectura."},
    {"NombreDemasiadoLargo",
     [](const QString &carpeta) { return carpeta + QLatin1Char('/') + NombreLargo(300); },
     "El nombre del archivo es demasiado largo."},
    // A link the user names is followed, to another user's file that this
    // user may not write.
    {"EnlaceAUnArchivoDeOtroUsuario",
     [](const QString &carpeta) {
         const QString destino = carpeta + QStringLiteral("/ajeno/suyo.DAT");
         QDir().mkpath(QFileInfo(destino).absolutePath());
         if (!ocupantes::Haz(destino, Ocupante::DeOtro, {})) return QString();
         const QString r = carpeta + QStringLiteral("/nuevo.DAT");
         return QFile::link(destino, r) ? r : QString();
     },
     "Es un archivo de otro usuario que usted no puede escribir."},
};

class SalvarComoRehusado : public Respaldos, public ::testing::WithParamInterface<Rehusado>
{
protected:
    void SetUp() override
    {
        Respaldos::SetUp();
        // The machine's language is C: the system words its errors in English.
        antes_ = std::setlocale(LC_ALL, nullptr);
        lang_ = qgetenv("LANG");
        lcAll_ = qgetenv("LC_ALL");
        qputenv("LANG", "C");
        qputenv("LC_ALL", "C");
        std::setlocale(LC_ALL, "C");
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, antes_.c_str());
        qputenv("LANG", lang_);
        qputenv("LC_ALL", lcAll_);
        Respaldos::TearDown();
    }

private:
    std::string antes_;
    QByteArray lang_, lcAll_;
};

// The save refused with its reason in Spanish; the data set keeps its name
// in the caption, the recent files and the close question, whose Yes
// writes the old file with what was typed.
TEST_P(SalvarComoRehusado, TheDataSetKeepsItsNameAndHearsWhyInSpanish)
{
    const Rehusado &c = GetParam();
    AbreEscuela(escuela::Perfil::Pequeno);
    const QString escuela = prog.Ruta("escuela.DAT");
    const QString destino = c.prepara(prog.Ruta());
    if (destino.isEmpty()) GTEST_SKIP() << "the case cannot be made here";
    const QString titulo = w->windowTitle();
    TecleaAsignatura(QStringLiteral("Tecleada antes de salvar"));
    {
        InteraccionGuionada ui;
        ui.EsperaGuardar(destino);
        ui.EsperaCaja(QStringLiteral("Imposible abrir archivo.\n") + QDir::toNativeSeparators(destino) +
                          QLatin1Char('\n') + QString::fromUtf8(c.motivo),
                      plat::RespOk);
        w->MSalvarDatosComo->trigger();
        ASSERT_EQ(ui.Vistas().size(), 1u);
        EXPECT_EQ(ui.Vistas()[0].texto, QStringLiteral("Imposible abrir archivo.\n") +
                                            QDir::toNativeSeparators(destino) + QLatin1Char('\n') +
                                            QString::fromUtf8(c.motivo));
    }
    EXPECT_EQ(ArchivoDatos, escuela);
    EXPECT_EQ(w->windowTitle(), titulo);
    for (const QString &r : ArchivosRecientes)
        EXPECT_NE(r, destino);
    Salir(QStringLiteral("Archivo actual (escuela) ha sido modificado"), plat::RespSi);
    EXPECT_TRUE(Lee(escuela).contains("Tecleada antes de salvar"));
}

INSTANTIATE_TEST_SUITE_P(Destinos, SalvarComoRehusado, ::testing::ValuesIn(kRehusados),
                         [](const auto &i) { return std::string(i.param.nombre); });

// A data file of a name 240 bytes long, as the folder allows, written by
// each road that writes one: what was typed is in it and nothing is left
// beside it. The backup settings refuse a name whose copy the folder could
// not hold.
struct CaminoLargo
{
    const char *nombre;
    // Writes the file of the long name `ruta` from the data set open.
    void (*escribe)(Respaldos &t, const QString &ruta);
};

void PrintTo(const CaminoLargo &c, std::ostream *os)
{
    *os << c.nombre;
}

class NombresLargos : public Respaldos, public ::testing::WithParamInterface<CaminoLargo>
{
public:
    using Respaldos::Abre;
    using Respaldos::CopiaDeSeguridad;
    using Respaldos::PasaIntervalo;
    using Respaldos::TecleaAsignatura;
    TMainForm &Principal() { return *w; }
};

const CaminoLargo kCaminosLargos[] = {
    {"Salvar",
     [](Respaldos &t, const QString &ruta) {
         auto &n = static_cast<NombresLargos &>(t);
         ASSERT_TRUE(QFile::copy(ArchivoDatos, ruta));
         // The path is past what the recent-files list keeps: opening says
         // so, once; the save that follows writes without a word.
         n.Abre(ruta, QStringLiteral("la lista de archivos recientes no puede recordarlo"));
         n.TecleaAsignatura(QStringLiteral("Tecleada en el nombre largo"));
         InteraccionGuionada sinPreguntas;
         n.Principal().MSalvarDatos->trigger();
         EXPECT_FALSE(HayCambiosSinSalvar());
     }},
    {"CopiaAutomatica",
     [](Respaldos &t, const QString &ruta) {
         auto &n = static_cast<NombresLargos &>(t);
         n.TecleaAsignatura(QStringLiteral("Tecleada en el nombre largo"));
         const QString demasiado = NombreLargo(256).chopped(4);
         n.CopiaDeSeguridad(demasiado, 5, [&](TFormRespaldo *d) {
             {
                 InteraccionGuionada ui;
                 ui.EsperaCaja(QStringLiteral(".DAT: el nombre del archivo es demasiado largo"), plat::RespOk);
                 QTest::mouseClick(d->BOK, Qt::LeftButton);
             }
             EXPECT_TRUE(d->isVisible());
             QTest::keyClick(d->EdArchivo, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(d->EdArchivo, QFileInfo(ruta).completeBaseName());
             QTest::mouseClick(d->BOK, Qt::LeftButton);
         });
         ASSERT_EQ(ArchivoRespaldo(), ruta);
         InteraccionGuionada sinPreguntas;
         n.PasaIntervalo();
         EXPECT_TRUE(EsCopiaAutomatica(ruta));
     }},
    {"GenRun",
     [](Respaldos &t, const QString &ruta) {
         auto &n = static_cast<NombresLargos &>(t);
         n.TecleaAsignatura(QStringLiteral("Tecleada en el nombre largo"));
         {
             InteraccionGuionada sinPreguntas;
             n.Principal().MSalvarDatos->trigger();
         }
         const SalidaGenRun r = GenRun({ArchivoDatos, QStringLiteral("--out"), ruta});
         EXPECT_EQ(r.codigo, 0) << r.texto.toStdString();
         EXPECT_EQ(Lee(plat::CambiaExtension(ruta, QStringLiteral(".CFG"))),
                   Lee(plat::CambiaExtension(ArchivoDatos, QStringLiteral(".CFG"))));
     }},
};

TEST_P(NombresLargos, EveryRoadWritesANameAsLongAsTheFolderTakes)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    const QString carpeta = prog.Ruta("largos");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = carpeta + QLatin1Char('/') + NombreLargo(240);
    ASSERT_EQ(QFile::encodeName(QFileInfo(ruta).fileName()).size(), 240);
    plat::FijaDirActual(carpeta);
    GetParam().escribe(*this, ruta);
    EXPECT_TRUE(Lee(ruta).contains("Tecleada en el nombre largo"));
    for (const QString &n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
        EXPECT_FALSE(n.endsWith(QStringLiteral(".dartomel-tmp"))) << n.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Caminos, NombresLargos, ::testing::ValuesIn(kCaminosLargos),
                         [](const auto &i) { return std::string(i.param.nombre); });

// "Copia de seguridad" left each way over a data set with its own
// configuration: what OK takes is written there at once (or the user hears
// why not), so that after "Salir", which has nothing to ask, the next
// session of the data set finds it; Escape and "Cancelar" change nothing.
struct Dejada
{
    const char *nombre;
    void (*deja)(TFormRespaldo *d);
    bool acepta;
    bool configSoloLectura;
};

void PrintTo(const Dejada &c, std::ostream *os)
{
    *os << c.nombre;
}

const Dejada kDejadas[] = {
    {"OK", [](TFormRespaldo *d) { QTest::mouseClick(d->BOK, Qt::LeftButton); }, true, false},
    {"Escape", [](TFormRespaldo *d) { QTest::keyClick(d->EdArchivo, Qt::Key_Escape); }, false, false},
    {"Cancelar", [](TFormRespaldo *d) { QTest::mouseClick(d->BCancelar, Qt::LeftButton); }, false, false},
    {"OKConfiguracionDeSoloLectura", [](TFormRespaldo *d) { QTest::mouseClick(d->BOK, Qt::LeftButton); }, true,
     true},
};

class CopiaDejada : public Respaldos, public ::testing::WithParamInterface<Dejada>
{
};

TEST_P(CopiaDejada, WhatOKTakesIsWhatTheNextSessionFinds)
{
    const Dejada &c = GetParam();
    AbreEscuela(escuela::Perfil::Pequeno);
    const QString escuela = ArchivoDatos;
    const QString config = plat::CambiaExtension(escuela, QStringLiteral(".CFG"));
    {
        InteraccionGuionada sinPreguntas;
        w->MSalvarDatos->trigger();
    }
    ASSERT_TRUE(QFileInfo::exists(config));
    if (c.configSoloLectura) {
        ASSERT_TRUE(QFile::setPermissions(config, QFile::ReadOwner));
    }
    const QByteArray antes = Lee(config);
    {
        InteraccionGuionada ui;
        if (c.configSoloLectura)
            ui.EsperaCaja(QStringLiteral("no se han podido guardar en ") + QDir::toNativeSeparators(config) +
                              QStringLiteral(": el archivo es de solo lectura"),
                          plat::RespOk);
        CopiaDeSeguridad(QStringLiteral("Copia del curso"), 25, c.deja);
    }
    EXPECT_EQ(NombreRespaldo, c.acepta ? "Copia del curso" : "RESPALDO");
    EXPECT_EQ(MinutosRespaldo, c.acepta ? 25.0 : 10.0);
    EXPECT_EQ(Lee(config) == antes, !c.acepta || c.configSoloLectura);

    Salir();
    NuevoPrograma();
    Abre(escuela);
    const bool guardada = c.acepta && !c.configSoloLectura;
    EXPECT_EQ(NombreRespaldo, guardada ? "Copia del curso" : "RESPALDO");
    EXPECT_EQ(MinutosRespaldo, guardada ? 25.0 : 10.0);
}

INSTANTIATE_TEST_SUITE_P(Salidas, CopiaDejada, ::testing::ValuesIn(kDejadas),
                         [](const auto &i) { return std::string(i.param.nombre); });

} // namespace
