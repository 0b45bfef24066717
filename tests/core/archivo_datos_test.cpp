#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/respaldo.h"
#include "dorado.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "platform/ini.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"
#include "support/restos_escritura.h"
#include "support/sin_superusuario.h"

#include <cerrno>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace {

QByteArray Lee(const QString &ruta)
{
    QByteArray d;
    plat::LeeArchivo(ruta, d);
    return d;
}

class ArchivoDatosTest : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        DatosCargados = 1;
        DatosModificados = SolucionModificada = 1;
    }
    void TearDown() override
    {
        DatosCargados = DatosModificados = SolucionModificada = 0;
        ArchivoDatos.clear();
        NombreDatos.clear();
    }
};

TEST_F(ArchivoDatosTest, WritesTheGoldenFileByteForByte)
{
    dorado::Construye();
    Pila[0].Flags |= kEnBusqueda; // only fixed and marked are stored
    NTextosLibres = 9;            // recounted on writing

    const QByteArray esperado = Lee(DatoPrueba("dorado_o.dat"));
    ASSERT_FALSE(esperado.isEmpty());
    const QByteArray escrito = SerializaDatos();
    ASSERT_EQ(escrito.size(), esperado.size());
    for (qsizetype i = 0; i < escrito.size(); ++i)
        ASSERT_EQ(escrito[i], esperado[i]) << "first difference at byte " << i;

    EXPECT_EQ(Pila[0].Flags, kFijada);
    EXPECT_EQ(NTextosLibres, 2);
    EXPECT_EQ(ListaConex[1].Columnas, NDias * NHoras) << "the stride stays in memory";
}

TEST_F(ArchivoDatosTest, EmptyDataSetStillWritesOneSessionAndEveryConnectionSlot)
{
    const QByteArray d = SerializaDatos();
    const QByteArray cabecera = "ZELVAR-VO.00E 5 6 0 0 0 0 0 0 0 0 0 0 0 0 0 0 5 2 0 0 0 0 0 0 0 0 0 0 0 0 ";
    ASSERT_TRUE(d.startsWith(cabecera));
    EXPECT_EQ(d.size(), cabecera.size() + 1000 * 32 + 1200 + 100 + 1200);
}

TEST_F(ArchivoDatosTest, SlotWithRowsButNoMatrixIsStoredEmpty)
{
    ListaConex[4].Filas = 3;
    ListaConex[4].Columnas = 30;
    const QByteArray d = SerializaDatos();
    const qsizetype inicio = d.indexOf(' ', 0);
    qsizetype pos = inicio;
    for (int i = 0; i < 30; ++i)
        pos = d.indexOf(' ', pos + 1);
    ConexRec c;
    std::memcpy(&c, d.constData() + pos + 1 + 4 * sizeof(ConexRec), sizeof c);
    EXPECT_EQ(c.Filas, 0);
    EXPECT_EQ(c.Columnas, 0);
    EXPECT_EQ(d.size(), pos + 1 + 1000 * 32 + 1200 + 100 + 1200);
}

TEST_F(ArchivoDatosTest, OnlyASaveToItsOwnFileClearsTheModifiedFlags)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("curso.DAT");
    EXPECT_EQ(SalvaDatos(carpeta.Ruta("RESPALDO.DAT")), 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(SolucionModificada, 1);
    EXPECT_FALSE(QFileInfo::exists(carpeta.Ruta("curso.CFG"))) << "the data set's configuration waits for its save";

    EXPECT_EQ(SalvaDatos(), 1);
    EXPECT_TRUE(QFileInfo::exists(carpeta.Ruta("curso.CFG")));
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_EQ(Lee(carpeta.Ruta("curso.DAT")), Lee(carpeta.Ruta("RESPALDO.DAT")));

    // A data set whose name differs from the autosave's only in letter case
    // is another file: the autosave leaves it to be saved.
    DatosModificados = SolucionModificada = 1;
    ArchivoDatos = carpeta.Ruta("respaldo.dat");
    EXPECT_EQ(SalvaDatos(carpeta.Ruta("RESPALDO.DAT")), 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(SolucionModificada, 1);
    EXPECT_FALSE(QFileInfo::exists(ArchivoDatos));
}

TEST_F(ArchivoDatosTest, AnonimoAsksAndAKeptStateOfItDoesNot)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("ANONIMO.DAT");
    NombreDatos = QStringLiteral("ANONIMO");
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("distinto de ANONIMO"), plat::RespNo);
        EXPECT_EQ(SalvaDatos(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(ArchivoDatos));
    EXPECT_EQ(DatosModificados, 1);
    InteraccionGuionada sinPreguntas;
    EXPECT_EQ(SalvaDatos(carpeta.Ruta("anonimo.Z01")), 1);
}

TEST_F(ArchivoDatosTest, FailedWriteTellsTheUserAndKeepsTheFlags)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("no/existe/curso.DAT");
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("Imposible abrir archivo."), plat::RespOk);
    EXPECT_EQ(SalvaDatos(), 0);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(SolucionModificada, 1);
}

// A disk that fills up while the data file is written: the user is told it
// could not be written (not that it could not be opened), with the reason;
// the file saved before and the flags stay.
TEST_F(ArchivoDatosTest, AFullDiskSaysTheFileCouldNotBeWritten)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("curso.DAT");
    ASSERT_EQ(SalvaDatos(), 1);
    const QByteArray antes = Lee(ArchivoDatos);
    DatosModificados = SolucionModificada = 1;
    plat::prueba::FijaEscribe([](int, const void *, unsigned long) -> long {
        errno = ENOSPC;
        return -1;
    });
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("No se ha podido escribir el archivo.\n") +
                          QDir::toNativeSeparators(ArchivoDatos) + QLatin1Char('\n') +
                          QStringLiteral("No queda espacio en el dispositivo."),
                      plat::RespOk);
        EXPECT_EQ(SalvaDatos(), 0);
        ASSERT_EQ(ui.Vistas().size(), 1u);
        EXPECT_FALSE(ui.Vistas()[0].texto.contains(QStringLiteral("Imposible abrir")));
    }
    plat::prueba::FijaEscribe(nullptr);
    EXPECT_EQ(Lee(ArchivoDatos), antes);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(SolucionModificada, 1);
}

TEST_F(ArchivoDatosTest, TheDataFileIsReplacedBeforeItsConfigurationAndLeftoversGo)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("curso.DAT");
    ASSERT_EQ(SalvaDatos(), 1);
    const QByteArray config = Lee(carpeta.Ruta("curso.CFG"));
    ASSERT_FALSE(config.isEmpty());
    // A data file that cannot be replaced (a folder stands in its place):
    // the configuration beside it is not written either.
    ASSERT_TRUE(QFile::remove(ArchivoDatos));
    ASSERT_TRUE(QDir(carpeta.Ruta()).mkdir(QStringLiteral("curso.DAT")));
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("curso.CFG"), "antes"));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Imposible abrir archivo."), plat::RespOk);
        EXPECT_EQ(SalvaDatos(), 0);
    }
    EXPECT_EQ(Lee(carpeta.Ruta("curso.CFG")), "antes");

    // What saves killed before their rename left beside a recent data file,
    // in another folder, goes at the next start, and only that.
    QDir(carpeta.Ruta()).mkdir(QStringLiteral("otra"));
    const RestosDeEscritura restos(carpeta.Ruta("otra"), QStringLiteral("viejo.DAT"));
    ArchivosRecientes[0] = carpeta.Ruta("otra/viejo.DAT");
    // So do those of a write of the department folder, which the start
    // finds whole.
    QDir(carpeta.Ruta()).mkdir(QStringLiteral("Departamentos"));
    const RestosDeEscritura restosDepart(carpeta.Ruta("Departamentos"), QStringLiteral("asigdeprof.dbf"));
    BorraRestosDeGuardados();
    ArchivosRecientes[0].clear();
    EXPECT_EQ(restos.Quedan(), restos.Ajenos());
    EXPECT_TRUE(restos.DestinoIntacto());
    EXPECT_EQ(restosDepart.Quedan(), restosDepart.Ajenos());
}

// A data file made read-only is not saved over, also where permissions do
// not bind (the superuser): the user is told, and the file and the flags
// stay as they were.
TEST_F(ArchivoDatosTest, AReadOnlyDataFileIsRefusedAndLeftAsItWas)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("curso.DAT");
    ASSERT_TRUE(plat::EscribeArchivoSeguro(ArchivoDatos, "de otro curso"));
    ASSERT_TRUE(QFile::setPermissions(ArchivoDatos, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Imposible abrir archivo.\n") + QDir::toNativeSeparators(ArchivoDatos),
                      plat::RespOk);
        EXPECT_EQ(SalvaDatos(), 0);
    }
    EXPECT_EQ(Lee(ArchivoDatos), "de otro curso");
    EXPECT_FALSE(QFileInfo(ArchivoDatos).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(SolucionModificada, 1);
    EXPECT_EQ(QDir(carpeta.Ruta()).entryList(QDir::Files), QStringList{"curso.DAT"});
}

// The roads of the data-set writer and the configuration each takes: the
// save to the data set's own file writes every setting in force and leaves
// nothing waiting; the autosave's copy takes them beside it; a kept state
// none. A setting that waits for the save (the grid font here) reaches the
// data set's configuration by the save alone.
TEST_F(ArchivoDatosTest, OnlyTheSaveOfTheDataSetWritesItsConfiguration)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("curso.DAT");
    NombreDatos = QStringLiteral("curso");
    NombreRespaldo = QStringLiteral("RESPALDO");
    {
        InteraccionGuionada sinPreguntas;
        ASSERT_EQ(SalvaDatos(), 1);
    }
    const QByteArray guardada = Lee(carpeta.Ruta("curso.CFG"));
    ASSERT_FALSE(guardada.isEmpty());
    const FuenteRec antes = FuenteRejillaConf;
    FuenteRec otra = antes;
    otra.Tamano += 3;
    CambiaAjusteDatos(FuenteRejillaConf, otra);
    ASSERT_EQ(ConfigModificada, 1);

    const struct
    {
        const char *camino;
        std::function<int()> escribe;
        const char *junto; // the configuration written beside the file, or null
        bool guarda;       // the data set saved: its configuration takes the font
    } casos[] = {
        {"Respaldo", [] { return SalvaRespaldo(); }, "RESPALDO.CFG", false},
        {"Estado", [&] { return SalvaDatos(carpeta.Ruta("curso.Z01")); }, nullptr, false},
        {"Salvar", [] { return SalvaDatos(); }, nullptr, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.camino);
        {
            InteraccionGuionada sinPreguntas;
            ASSERT_EQ(c.escribe(), 1);
        }
        const QByteArray ahora = Lee(carpeta.Ruta("curso.CFG"));
        EXPECT_EQ(ahora == guardada, !c.guarda) << "the data set's configuration byte for byte";
        EXPECT_EQ(ConfigModificada, c.guarda ? 0 : 1);
        if (c.junto) {
            EXPECT_TRUE(Lee(carpeta.Ruta(QLatin1String(c.junto))) == DatosConfig(2));
        }
    }
    EXPECT_EQ(QDir(carpeta.Ruta()).entryList({QStringLiteral("*.CFG")}, QDir::Files, QDir::Name | QDir::IgnoreCase),
              (QStringList{"curso.CFG", "RESPALDO.CFG"}));
    FuenteRejillaConf = antes;
    ConfigModificada = 0;
}

// The autosave writes its copy marked as one and replaces only such a copy:
// a data file of its name, another data set's or this one's, stays byte for
// byte, and the user hears of it once.
TEST_F(ArchivoDatosTest, TheAutosaveReplacesOnlyItsOwnCopy)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("curso.DAT");
    NombreRespaldo = QStringLiteral("victima");
    const QString respaldo = ArchivoRespaldo();
    ASSERT_EQ(respaldo, carpeta.Ruta("victima.DAT"));

    // Nothing there: the copy is written, the data set with the mark as the
    // header's 28th number, and the data set stays unsaved.
    {
        InteraccionGuionada sinPreguntas;
        EXPECT_EQ(SalvaRespaldo(), 1);
    }
    const QByteArray datos = SerializaDatos();
    qsizetype fin = -1;
    for (int k = 0; k < 31; ++k)
        fin = datos.indexOf(' ', fin + 1);
    ++fin;
    ASSERT_EQ(datos.mid(fin - 7, 7), " 0 0 0 ");
    EXPECT_EQ(Lee(respaldo), datos.left(fin - 6) + "7777 0 0 " + datos.mid(fin));
    EXPECT_TRUE(EsCopiaAutomatica(respaldo));
    EXPECT_FALSE(EsCopiaAutomatica(carpeta.Ruta("no hay.DAT")));
    EXPECT_EQ(DatosModificados, 1);
    // Its own copy it replaces without a word.
    plat::CopiaAnsiCampo(ComentarioDatos, 60, std::string_view("cambiado"));
    {
        InteraccionGuionada sinPreguntas;
        EXPECT_EQ(SalvaRespaldo(), 1);
    }
    EXPECT_EQ(Lee(respaldo), SerializaDatos(ClaseCopia::CopiaAutomatica));

    // Another school's data file of that name; the data set's own file
    // under the autosave's name.
    ASSERT_TRUE(plat::EscribeArchivoSeguro(respaldo, datos.left(fin) + QByteArray(5000, 'x')));
    for (const QString &nombre : {QStringLiteral("victima"), QStringLiteral("curso")}) {
        NombreRespaldo = nombre;
        const QString destino = ArchivoRespaldo();
        if (destino == ArchivoDatos) {
            InteraccionGuionada sinPreguntas;
            ASSERT_EQ(SalvaDatos(), 1);
            DatosModificados = 1;
        }
        const QByteArray antes = Lee(destino);
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QDir::toNativeSeparators(destino) +
                              (destino == ArchivoDatos
                                   ? QStringLiteral(": es el archivo de datos abierto")
                                   : QStringLiteral(": es un archivo de datos, no una copia automática")),
                          plat::RespOk);
            EXPECT_EQ(SalvaRespaldo(), 0);
        }
        {
            InteraccionGuionada sinPreguntas;
            EXPECT_EQ(SalvaRespaldo(), 0);
        }
        EXPECT_EQ(Lee(destino), antes) << nombre.toStdString();
        EXPECT_EQ(DatosModificados, 1);
    }
    NombreRespaldo = QStringLiteral("RESPALDO");
}

// The autosave's name standing as each of the look-alikes, each holding an
// autosave copy: only a copy this user may write is replaced (another
// user's keeps its owner, group and mode); a link, a FIFO, a folder or a
// copy this user may not write stays as it was, and the user hears why.
// The name is found in any letter case.
TEST_F(ArchivoDatosTest, TheAutosaveReplacesOnlyACopyThisUserMayWrite)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("curso.DAT");
    const QByteArray copia = SerializaDatos(ClaseCopia::CopiaAutomatica);
    plat::CopiaAnsiCampo(ComentarioDatos, 60, std::string_view("más tarde"));
    const std::map<Ocupante, QString> motivos = {
        {Ocupante::Enlace, "es un enlace simbólico, no un archivo"},
        {Ocupante::EnlaceRoto, "es un enlace simbólico, no un archivo"},
        {Ocupante::Fifo, "es una tubería con nombre (FIFO), no un archivo"},
        {Ocupante::Carpeta, "es una carpeta"},
        {Ocupante::DeOtro, "es un archivo de otro usuario que usted no puede escribir"},
    };
    int vez = 0;
    FilasSinProbar filas;
    for (const Ocupante clase : kOcupantes) {
        const QString actual = carpeta.Ruta(QStringLiteral("caso%1").arg(++vez));
        ASSERT_TRUE(QDir().mkpath(actual));
        plat::FijaDirActual(actual);
        NombreRespaldo = QStringLiteral("RESPALDO");
        const NombreOcupado o(actual, QStringLiteral("respaldo.dat"), clase, copia);
        if (!filas.Prueba(o)) continue;
        SCOPED_TRACE(o.Que());
        EXPECT_EQ(ArchivoRespaldo(), o.Ruta());
        EXPECT_EQ(MotivoRespaldoOcupado(o.Ruta()).isEmpty(), o.SeEscribe());
        InteraccionGuionada ui;
        if (!o.SeEscribe())
            ui.EsperaCaja(QDir::toNativeSeparators(o.Ruta()) + QStringLiteral(": ") + motivos.at(clase),
                          plat::RespOk);
        EXPECT_EQ(SalvaRespaldo(), o.SeEscribe() ? 1 : 0);
        if (o.SeEscribe())
            EXPECT_EQ(Lee(o.Ruta()), SerializaDatos(ClaseCopia::CopiaAutomatica));
        else
            EXPECT_TRUE(o.Intacto());
        if (clase == Ocupante::DeOtroEscribible) {
            EXPECT_TRUE(o.DuenoYModoIntactos());
        }
        EXPECT_EQ(DatosModificados, 1);
        if (!o.EsPropio()) continue;
        // Made read-only, the copy is left and the user hears why.
        ASSERT_TRUE(QFile::setPermissions(o.Ruta(), QFile::ReadOwner));
        const QByteArray antes = Lee(o.Ruta());
        plat::CopiaAnsiCampo(ComentarioDatos, 60, std::string_view("aún más tarde"));
        InteraccionGuionada soloLectura;
        soloLectura.EsperaCaja(QDir::toNativeSeparators(o.Ruta()) + QStringLiteral(": el archivo es de solo lectura"),
                               plat::RespOk);
        EXPECT_EQ(SalvaRespaldo(), 0);
        EXPECT_EQ(Lee(o.Ruta()), antes);
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

TEST_F(ArchivoDatosTest, NothingLoadedNothingWritten)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("curso.DAT");
    DatosCargados = 0;
    EXPECT_EQ(SalvaDatos(), 0);
    EXPECT_FALSE(QFileInfo::exists(ArchivoDatos));
}

TEST_F(ArchivoDatosTest, SaveAsWritesADatFileRemembersTheFolderAndCopiesTheCompanion)
{
    CarpetaPrograma carpeta;
    QDir(carpeta.Ruta()).mkpath(QStringLiteral("X"));
    ArchivoDatos = carpeta.Ruta("viejo.DAT");
    NombreDatos = QStringLiteral("viejo");
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("viejo.ZOM"), QByteArray(14, 'z')));

    InteraccionGuionada ui;
    ui.EsperaGuardar(carpeta.Ruta("X/NUEVO.TXT"));
    EXPECT_EQ(SalvarDatosComo(), 1);
    EXPECT_EQ(ArchivoDatos, carpeta.Ruta("X/NUEVO.DAT"));
    EXPECT_EQ(NombreDatos, QStringLiteral("NUEVO"));
    EXPECT_TRUE(QFileInfo::exists(carpeta.Ruta("X/NUEVO.DAT")));
    EXPECT_EQ(Lee(carpeta.Ruta("X/NUEVO.ZOM")), QByteArray(14, 'z'));
    // The file saved from keeps its comments.
    EXPECT_EQ(Lee(carpeta.Ruta("viejo.ZOM")), QByteArray(14, 'z'));
    EXPECT_EQ(UltimoDir, carpeta.Ruta("X"));
    EXPECT_EQ(plat::ArchivoIni(carpeta.Ruta("Dartomel.ini")).LeeCadena(u"Path", u"Path", {}), carpeta.Ruta("X"));
    EXPECT_EQ(DatosModificados, 0);
}

// The comments cannot be copied beside the new name: the save is whole all
// the same (the data file holds the comments), and what stands in the way
// is left alone.
TEST_F(ArchivoDatosTest, SaveAsSucceedsWhenTheCompanionCannotBeCopied)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("viejo.DAT");
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("viejo.ZOM"), QByteArray(14, 'v')));
    // A folder of the new companion's name: the copy cannot take place.
    ASSERT_TRUE(QDir(carpeta.Ruta()).mkpath("nuevo.ZOM/dentro"));
    InteraccionGuionada ui;
    ui.EsperaGuardar(carpeta.Ruta("nuevo.dat"));
    EXPECT_EQ(SalvarDatosComo(), 1);
    EXPECT_EQ(ArchivoDatos, carpeta.Ruta("nuevo.dat"));
    EXPECT_EQ(Lee(carpeta.Ruta("nuevo.dat")), SerializaDatos());
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_TRUE(QFileInfo(carpeta.Ruta("nuevo.ZOM/dentro")).isDir());
}

// The comments companion of the new name standing as each of the
// look-alikes: a file this user may write takes the old comments (another
// user's keeps its owner, group and mode), anything else stays as it was,
// and the save is whole either way.
TEST_F(ArchivoDatosTest, SaveAsCopiesTheCompanionOnlyOverAFileThisUserMayWrite)
{
    FilasSinProbar filas;
    for (const Ocupante clase : kOcupantes) {
        CarpetaPrograma carpeta;
        ArchivoDatos = carpeta.Ruta("viejo.DAT");
        ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("viejo.ZOM"), QByteArray(14, 'v')));
        const NombreOcupado o(carpeta.Ruta(), QStringLiteral("nuevo.ZOM"), clase);
        if (!filas.Prueba(o)) continue;
        SCOPED_TRACE(o.Que());
        DatosModificados = 1;
        InteraccionGuionada ui;
        ui.EsperaGuardar(carpeta.Ruta("nuevo.dat"));
        EXPECT_EQ(SalvarDatosComo(), 1);
        EXPECT_EQ(Lee(carpeta.Ruta("nuevo.dat")), SerializaDatos());
        EXPECT_EQ(DatosModificados, 0);
        if (o.SeEscribe())
            EXPECT_EQ(Lee(o.Ruta()), QByteArray(14, 'v'));
        else
            EXPECT_TRUE(o.Intacto());
        if (clase == Ocupante::DeOtroEscribible) {
            EXPECT_TRUE(o.DuenoYModoIntactos());
        }
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// The data set of a folder the department's group shares, saved by the
// department head over the file a colleague wrote there: the data file and
// its configuration are written in place of their content, keep the
// colleague as their owner, the group and their mode, and nothing is left
// beside them.
TEST_F(ArchivoDatosTest, ASaveOverAColleaguesFileOfTheGroupKeepsItsOwnerGroupAndMode)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("curso.DAT");
    NombreDatos = QStringLiteral("curso");
    ASSERT_TRUE(plat::EscribeArchivoSeguro(ArchivoDatos, "el archivo del compañero"));
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("curso.CFG"), "su configuración"));
    const bool compartida = prueba::ComparteCarpeta(carpeta.Ruta());
    COMO_COLEGA();
    ASSERT_TRUE(compartida);
    InteraccionGuionada ui;
    EXPECT_EQ(SalvaDatos(), 1);
    EXPECT_EQ(Lee(ArchivoDatos), SerializaDatos());
    EXPECT_EQ(Lee(carpeta.Ruta("curso.CFG")), DatosConfig(2));
    EXPECT_EQ(DatosModificados, 0);
    for (const char *n : {"curso.DAT", "curso.CFG"})
        EXPECT_TRUE(prueba::EsArchivoCompartido(carpeta.Ruta(QLatin1String(n)))) << n;
    EXPECT_EQ(QDir(carpeta.Ruta()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"curso.CFG", "curso.DAT"}));
}

TEST_F(ArchivoDatosTest, SaveOfAnAnonymousDataSetGoesThroughSaveAs)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("ANONIMO.DAT");
    NombreDatos = QStringLiteral("ANONIMO");
    InteraccionGuionada ui;
    ui.EsperaGuardar(QString()); // cancelled
    EXPECT_EQ(SalvarDatos(), 0);
    EXPECT_EQ(ArchivoDatos, carpeta.Ruta("ANONIMO.DAT"));
    EXPECT_FALSE(QFileInfo::exists(ArchivoDatos));
}

} // namespace
