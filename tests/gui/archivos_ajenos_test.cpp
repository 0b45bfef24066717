// What the program finds at the names it makes and may not use: a working
// table of the program folder it may not replace, something that is no file
// where it reads one, a configuration file it may not write. Every road
// around them ends, names them, and leaves nothing a later road crashes on;
// the data file itself is read and saved as ever.

#include "app/arranque.h"
#include "app/mainform.h"
#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/respaldo.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include "support/carpeta_programa.h"
#include "support/gen_run.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "support/restos_escritura.h"
#include "support/sin_superusuario.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

namespace {

QString EscuelaResuelta();

// A small solved school as the data file `nombre` of `carpeta`.
QString CopiaEscuela(const QString &carpeta, const QString &nombre = QStringLiteral("escuela.DAT"))
{
    const QString ruta = QDir(carpeta).filePath(nombre);
    EXPECT_TRUE(QFile::copy(EscuelaResuelta(), ruta));
    return ruta;
}

// The program as it starts in the program folder set: the data module, then
// the main window, shown. `inicio` expects what the start tells.
class Programa
{
public:
    explicit Programa(const std::function<void(InteraccionGuionada &)> &inicio = {})
    {
        modulo_ = std::make_unique<TDataMod>();
        InteraccionGuionada ui;
        if (inicio) inicio(ui);
        w = CreaVentanaPrincipal();
        if (!w) return;
        w->show();
        (void)QTest::qWaitForWindowExposed(w.get(), kEsperaMs);
    }
    ~Programa()
    {
        ArchivoDatos.clear();
        NombreDatos.clear();
        DatosCargados = DatosModificados = SolucionModificada = 0;
        if (w) {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            w->close();
            w.reset();
        }
        modulo_.reset();
    }

    std::unique_ptr<TMainForm> w;

private:
    std::unique_ptr<TDataMod> modulo_;
};

// The school is made and solved once, with the model of a program of its own.
QString EscuelaResuelta()
{
    static QString ruta;
    if (ruta.isEmpty()) {
        CarpetaPrograma prog;
        Programa p;
        ruta = EscuelaResueltaUnaVez(escuela::Perfil::Pequeno, 1);
    }
    return ruta;
}

// Every dialog that shows while one lives is closed and noted by its name:
// a road that must ask nothing ends all the same when it does.
class DialogosCerrados
{
public:
    const QStringList &Vistos() const { return vistos_; }

private:
    QStringList vistos_;
    AtiendeModales atiende_{[this](QWidget *m) {
        auto *d = qobject_cast<QDialog *>(m);
        if (!d) return false;
        vistos_ << d->objectName();
        d->reject();
        return true;
    }};
};

// "Abrir datos..." of the start menu on `dat`, refused because the
// data-entry window cannot be made: the tables that could not be made are
// named, then why the data are not shown.
void AbreRechazado(TMainForm &w, const QString &dat, const QString &nombrado)
{
    InteraccionGuionada ui;
    ui.EsperaAbrir(dat);
    ui.EsperaCaja(nombrado, plat::RespOk);
    ui.EsperaCaja(QStringLiteral("No se pueden mostrar los datos"), plat::RespOk);
    w.MAbrirDatos0->trigger();
}

void PermiteCarpeta(const QString &carpeta, bool escritura)
{
    ::chmod(QFile::encodeName(carpeta).constData(), escritura ? 0755 : 0555);
}

// A working table of the program folder that the program may not replace,
// or a program folder that cannot be written after a first run: the start
// names what it could not make, "Abrir" is refused with a message and
// leaves no data set, and each road after it ends without a crash, naming
// again what it cannot make.
TEST(TablasAjenas, ARefusedOpenLeavesNothingALaterRoadCrashesOn)
{
    // A folder the program may not write binds the superuser too.
    SIN_SUPERUSUARIO();
    struct Caso
    {
        const char *nombre; // none: the program folder read-only
        Ocupante clase;
        const char *nombrado; // what the messages name
    };
    const Caso casos[] = {
        {"aula.DBF", Ocupante::DeOtro, "aula.DBF"},
        {"Prof.dbf", Ocupante::Enlace, "Prof.dbf"},
        {"NomAsg.mdx", Ocupante::Fifo, "NomAsg.mdx"},
        {nullptr, Ocupante::Propio, "NomAsg"},
    };
    enum class Camino { Salir, Cierre, Abrir, Nuevo, Salvar, Respaldo };
    const std::pair<Camino, const char *> caminos[] = {
        {Camino::Salir, "Salir"}, {Camino::Cierre, "the close box"}, {Camino::Abrir, "Abrir"},
        {Camino::Nuevo, "Nuevo"}, {Camino::Salvar, "Ctrl+S"},        {Camino::Respaldo, "the autosave"}};
    FilasSinProbar filas;
    for (const Caso &c : casos)
        for (const auto &[camino, nombreCamino] : caminos) {
            CarpetaPrograma prog;
            QTemporaryDir datos;
            const QString dat = CopiaEscuela(datos.path());
            std::optional<NombreOcupado> ocupado;
            if (c.nombre) {
                ocupado.emplace(prog.Ruta(), QString::fromLatin1(c.nombre), c.clase);
                if (!ocupado->Hecho()) {
                    filas.Anota(ocupado->Que(), ocupado->Motivo());
                    break;
                }
            } else {
                {
                    Programa primera;
                }
                PermiteCarpeta(prog.Ruta(), false);
            }
            SCOPED_TRACE(std::string(c.nombre ? ocupado->Que() : "a read-only program folder") + ", then " +
                         nombreCamino);
            const QString nombrado = QString::fromLatin1(c.nombrado);
            {
                Programa p([&](InteraccionGuionada &ui) { ui.EsperaCaja(nombrado, plat::RespOk); });
                ASSERT_TRUE(p.w);
                TMainForm &w = *p.w;
                AbreRechazado(w, dat, nombrado);
                EXPECT_EQ(MarcoDatos, nullptr);
                EXPECT_EQ(DatosCargados, 0);
                EXPECT_TRUE(ArchivoDatos.isEmpty());
                EXPECT_EQ(w.MenuActual(), w.MenuInicio);

                InteraccionGuionada ui;
                // A program folder that cannot be written keeps no configuration.
                const bool cierra = camino == Camino::Salir || camino == Camino::Cierre;
                if (!c.nombre && cierra) ui.EsperaCaja(QStringLiteral("DARTOMEL.CFG"), plat::RespOk);
                switch (camino) {
                case Camino::Salir:
                    w.MSalir0->trigger();
                    EXPECT_FALSE(w.isVisible());
                    break;
                case Camino::Cierre: {
                    QCloseEvent cierre;
                    QApplication::sendEvent(&w, &cierre);
                    EXPECT_TRUE(cierre.isAccepted());
                    break;
                }
                case Camino::Abrir:
                    AbreRechazado(w, dat, nombrado);
                    break;
                case Camino::Nuevo: {
                    // Only the refusal: no new data set announced, no general
                    // parameters asked for (a dialog that shows is named and
                    // closed).
                    ui.EsperaCaja(nombrado, plat::RespOk);
                    ui.EsperaCaja(QStringLiteral("No se pueden mostrar los datos"), plat::RespOk);
                    DialogosCerrados dialogos;
                    w.MNuevosDatos0->trigger();
                    EXPECT_TRUE(dialogos.Vistos().isEmpty()) << dialogos.Vistos().join(' ').toStdString();
                    break;
                }
                // With no data set there is nothing to write.
                case Camino::Salvar:
                    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
                    break;
                case Camino::Respaldo:
                    // The interval ran out; the next idle tick comes.
                    w.RelojRespaldo->UltimoRespaldo = std::time(nullptr) - 11 * 60;
                    w.RelojRespaldo->UltimoTic = 0;
                    ASSERT_TRUE(EsperaQue([&] { return w.RelojRespaldo->UltimoTic != 0; }));
                    break;
                }
                EXPECT_EQ(QDir(datos.path()).entryList(QDir::Files), QStringList{"escuela.DAT"});
                EXPECT_FALSE(ui.Pendientes());
                EXPECT_EQ(MarcoDatos, nullptr);
                EXPECT_EQ(DatosCargados, 0);
            }
            if (!c.nombre) PermiteCarpeta(prog.Ruta(), true);
        }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// The data set shown when a working table becomes another user's: "Abrir"
// of another data file, or "Nuevos datos", is refused and the data set comes
// back in memory with its unsaved work; "Datos" of the Datos menu tells the
// refusal again; the autosave copies the data set, and Salir asks about it
// and writes it.
TEST(TablasAjenas, ARefusedOpenOrNewBringsBackTheDataSetItWasToReplace)
{
    enum class Camino { Abrir, Nuevo };
    for (const auto &[camino, nombre] :
         {std::pair{Camino::Abrir, "Abrir"}, std::pair{Camino::Nuevo, "Nuevos datos"}}) {
        SCOPED_TRACE(nombre);
        CarpetaPrograma prog;
        QTemporaryDir datos;
        const QString a = CopiaEscuela(datos.path(), QStringLiteral("a.DAT"));
        const QString b = CopiaEscuela(datos.path(), QStringLiteral("b.DAT"));
        Programa p;
        ASSERT_TRUE(p.w);
        TMainForm &w = *p.w;
        {
            InteraccionGuionada ui;
            ui.EsperaAbrir(a);
            w.MAbrirDatos0->trigger();
        }
        ASSERT_TRUE(MarcoDatos);
        DatosModificados = 1;
        const QByteArray trabajo = SerializaDatos();
        const QString aula = plat::BuscaArchivo(prog.Ruta(QStringLiteral("aula.dbf")));
        ASSERT_TRUE(QFile::remove(aula));
        const NombreOcupado ajena(prog.Ruta(), QFileInfo(aula).fileName(), Ocupante::DeOtro);
        if (!ajena.Hecho()) GTEST_SKIP() << ajena.Motivo();
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("Archivo actual (a) ha sido modificado"), plat::RespNo);
            if (camino == Camino::Abrir) ui.EsperaAbrir(b);
            ui.EsperaCaja(QFileInfo(aula).fileName(), plat::RespOk);
            ui.EsperaCaja(QStringLiteral("No se pueden mostrar los datos"), plat::RespOk);
            DialogosCerrados dialogos;
            (camino == Camino::Abrir ? w.MAbrirDatos : w.MNuevosDatos)->trigger();
            EXPECT_TRUE(dialogos.Vistos().isEmpty()) << dialogos.Vistos().join(' ').toStdString();
        }
        EXPECT_EQ(MarcoDatos, nullptr);
        EXPECT_EQ(ArchivoDatos, a);
        EXPECT_EQ(DatosCargados, 1);
        EXPECT_EQ(DatosModificados, 1);
        EXPECT_EQ(SerializaDatos(), trabajo);
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("No se pueden mostrar los datos"), plat::RespOk);
            w.MSoloDatos->trigger();
        }
        EXPECT_EQ(MarcoDatos, nullptr);

        w.RelojRespaldo->UltimoRespaldo = std::time(nullptr) - 11 * 60;
        ASSERT_TRUE(EsperaQue([&] { return QFile::exists(QDir(datos.path()).filePath(QStringLiteral("RESPALDO.DAT"))); }));
        EXPECT_TRUE(EsCopiaAutomatica(QDir(datos.path()).filePath(QStringLiteral("RESPALDO.DAT"))));
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("Archivo actual (a) ha sido modificado"), plat::RespSi);
            w.MSalir0->trigger();
        }
        EXPECT_FALSE(w.isVisible());
        QByteArray escrito;
        ASSERT_TRUE(plat::LeeArchivo(a, escrito));
        EXPECT_EQ(escrito, trabajo);
        EXPECT_TRUE(ajena.Intacto());
    }
}

// Where the program reads a file by a name it makes (the data set's
// configuration and comments companion, its own configuration, ini and
// language files, a kept state), a FIFO or a folder is named and passed over, never waited
// for: the start, "Abrir" and gen-run end and say which file, and the data
// file is read all the same. Another user's file is read as any.
TEST(LecturasAjenas, WhatIsNoFileWhereTheProgramReadsIsNamedAndPassedOver)
{
    enum class Camino { Inicio, Abrir, Estado };
    struct Lugar
    {
        const char *nombre;
        bool junto; // beside the data file; else in the program folder
        Camino camino;
        bool genRun; // gen-run reads it too
    };
    const Lugar lugares[] = {
        {"escuela.CFG", true, Camino::Abrir, true},       {"escuela.ZOM", true, Camino::Abrir, true},
        {"Dartomel.ini", false, Camino::Abrir, false},    {"DARTOMEL.CFG", false, Camino::Inicio, false},
        {"Castellano.IDI", false, Camino::Inicio, false}, {"escuela.Z01", true, Camino::Estado, false},
    };
    QByteArray escuela;
    ASSERT_TRUE(plat::LeeArchivo(EscuelaResuelta(), escuela));
    FilasSinProbar filas;
    for (const Lugar &l : lugares)
        for (const Ocupante clase : {Ocupante::Fifo, Ocupante::Carpeta, Ocupante::DeOtro}) {
            CarpetaPrograma prog;
            QTemporaryDir datos;
            const QString dat = CopiaEscuela(datos.path());
            const QString nombre = QString::fromLatin1(l.nombre);
            // Another user's kept state is a data file; the rest hold what no
            // reader takes for its own.
            const NombreOcupado o(l.junto ? datos.path() : prog.Ruta(), nombre, clase,
                                  l.camino == Camino::Estado ? escuela : QByteArray(ocupantes::kContenido));
            if (!filas.Prueba(o)) continue;
            SCOPED_TRACE(o.Que());
            const bool nombrado = clase != Ocupante::DeOtro;
            Programa p([&](InteraccionGuionada &ui) {
                if (l.camino == Camino::Inicio && nombrado) ui.EsperaCaja(nombre, plat::RespOk);
            });
            ASSERT_TRUE(p.w);
            {
                InteraccionGuionada ui;
                const bool ini = nombre == QLatin1String("Dartomel.ini");
                if (ini && nombrado)
                    ui.EsperaCaja(QStringLiteral("No se ha leído el archivo ") + o.Ruta(), plat::RespOk);
                ui.EsperaAbrir(dat);
                if (l.camino == Camino::Abrir && !ini && nombrado)
                    ui.EsperaCaja(QStringLiteral("No se ha leído el archivo ") + o.Ruta(), plat::RespOk);
                // The folder of the file opened is kept there, and cannot be.
                if (ini)
                    ui.EsperaCaja(QStringLiteral("No se ha podido guardar la configuración en el archivo ") +
                                      o.Ruta(),
                                  plat::RespOk);
                p.w->MAbrirDatos0->trigger();
            }
            ASSERT_TRUE(MarcoDatos);
            EXPECT_EQ(ArchivoDatos, dat);
            if (l.camino == Camino::Estado) {
                InteraccionGuionada ui;
                if (nombrado) ui.EsperaCaja(o.Ruta(), plat::RespOk);
                p.w->RecuperaEstado(o.Ruta());
                EXPECT_TRUE(MarcoDatos);
                EXPECT_EQ(ArchivoDatos, nombrado ? dat : o.Ruta());
            }
            EXPECT_TRUE(o.Intacto());
            if (l.genRun) {
                const SalidaGenRun r =
                    GenRun({dat, QStringLiteral("--mode"), QStringLiteral("PonerNoColocadas")}, 60000);
                EXPECT_EQ(r.codigo, 0) << r.texto.toStdString();
                EXPECT_EQ(r.texto.contains(QStringLiteral("No se ha leído el archivo ") + o.Ruta()), nombrado)
                    << r.texto.toStdString();
            }
        }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// The data set's configuration, the program's own and its ini file where
// they cannot be written (a link, another user's file, a read-only file, a
// folder at the name): "Salvar", "Salir" and gen-run --out write the data
// file and tell which settings file was not written and why; "Abrir" tells
// the ini file that does not keep the folder.
TEST(ConfiguracionAjena, ASettingsFileThatCannotBeWrittenIsTold)
{
    const Ocupante clases[] = {Ocupante::Enlace, Ocupante::DeOtro, Ocupante::Propio, Ocupante::Carpeta};
    FilasSinProbar filas;
    for (const Ocupante clase : clases) {
        CarpetaPrograma prog;
        QTemporaryDir datos, salida;
        const QString dat = CopiaEscuela(datos.path());
        std::vector<std::unique_ptr<NombreOcupado>> ocupados;
        for (const auto &[carpeta, nombre] : {std::pair{datos.path(), QStringLiteral("escuela.CFG")},
                                              std::pair{prog.Ruta(), QStringLiteral("DARTOMEL.CFG")},
                                              std::pair{prog.Ruta(), QStringLiteral("Dartomel.ini")},
                                              std::pair{salida.path(), QStringLiteral("salida.CFG")}}) {
            ocupados.push_back(std::make_unique<NombreOcupado>(carpeta, nombre, clase));
            // A file of this user that is read-only.
            if (clase == Ocupante::Propio) QFile(ocupados.back()->Ruta()).setPermissions(QFile::ReadOwner);
        }
        if (!filas.Prueba(*ocupados.front())) continue;
        const std::string que = clase == Ocupante::Propio ? "read-only files" : ocupados.front()->Que();
        SCOPED_TRACE(que);
        const QString cfg = ocupados[0]->Ruta(), programa = ocupados[1]->Ruta(), ini = ocupados[2]->Ruta();
        const bool carpeta = clase == Ocupante::Carpeta;
        const QString noLeido = QStringLiteral("No se ha leído el archivo "),
                      noGuardado = QStringLiteral("No se ha podido guardar la configuración en el archivo ");

        QByteArray config;
        {
            Programa p([&](InteraccionGuionada &ui) {
                if (carpeta) ui.EsperaCaja(noLeido + programa, plat::RespOk);
            });
            ASSERT_TRUE(p.w);
            TMainForm &w = *p.w;
            {
                InteraccionGuionada ui;
                if (carpeta) ui.EsperaCaja(noLeido + ini, plat::RespOk);
                ui.EsperaAbrir(dat);
                if (carpeta) ui.EsperaCaja(noLeido + cfg, plat::RespOk);
                ui.EsperaCaja(noGuardado + ini, plat::RespOk);
                w.MAbrirDatos0->trigger();
            }
            ASSERT_TRUE(MarcoDatos);
            // "Salvar" writes the data file over what stands there.
            ASSERT_TRUE(plat::EscribeArchivoSeguro(dat, "viejo"));
            {
                InteraccionGuionada ui;
                ui.EsperaCaja(noGuardado + cfg, plat::RespOk);
                QTest::mouseClick(w.SpeedButtonSalvar, Qt::LeftButton);
            }
            QByteArray leido;
            ASSERT_TRUE(plat::LeeArchivo(dat, leido));
            EXPECT_EQ(leido, SerializaDatos());
            config = DatosConfig(2);

            // "Salir" with work to save: Yes writes the data file, then the
            // two settings files are told.
            ASSERT_TRUE(plat::EscribeArchivoSeguro(dat, "viejo"));
            DatosModificados = 1;
            const QByteArray esperado = SerializaDatos();
            {
                InteraccionGuionada ui;
                ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespSi);
                ui.EsperaCaja(noGuardado + cfg, plat::RespOk);
                ui.EsperaCaja(noGuardado + programa, plat::RespOk);
                w.MSalir->trigger();
            }
            EXPECT_FALSE(w.isVisible());
            ASSERT_TRUE(plat::LeeArchivo(dat, leido));
            EXPECT_EQ(leido, esperado);
        }
        for (const auto &o : ocupados)
            EXPECT_TRUE(o->Intacto()) << o->Que();

        // gen-run writes its output and says which configuration it could
        // not write beside it.
        const QString entrada = CopiaEscuela(salida.path(), QStringLiteral("entrada.DAT"));
        ASSERT_TRUE(plat::EscribeArchivoSeguro(QDir(salida.path()).filePath("entrada.CFG"), config));
        const QString fuera = QDir(salida.path()).filePath("salida.DAT");
        const SalidaGenRun r = GenRun({entrada, QStringLiteral("--mode"), QStringLiteral("PonerNoColocadas"),
                                       QStringLiteral("--out"), fuera},
                                      60000);
        EXPECT_EQ(r.codigo, 1) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains(ocupados[3]->Ruta())) << r.texto.toStdString();
        QByteArray escrito;
        ASSERT_TRUE(plat::LeeArchivo(fuera, escrito));
        EXPECT_TRUE(escrito.startsWith("ZELVAR-VO.00E"));
        if (clase == Ocupante::Propio)
            for (const auto &o : ocupados)
                QFile(o->Ruta()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

} // namespace
