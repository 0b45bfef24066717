#include "engine/carga.h"

#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "platform/escritura.h"
#include "platform/ini.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/lectura_dorado.h"
#include "support/restos_escritura.h"

#include <QDir>

// A data set read whole: the records, then the stored placements laid back
// into the grids, and the user-level entries that read a file.

namespace {

using namespace archivo_dorado;

TEST_F(Lectura, GoldenFileLoadsAndWritesBackByteForByte)
{
    const QByteArray dorado = Lee("dorado_o.dat");
    ASSERT_EQ(dorado.size(), kFin);
    ASSERT_EQ(CargaDatos(dorado), ResultadoLectura::Leido);

    CompruebaRegistrosDorado();
    // The placements are laid into the grids: the ring of sessions 0 and 1
    // shares the room, the pool session takes its chosen teacher.
    EXPECT_EQ(OcupGrup(0)[1], 0);
    EXPECT_EQ(OcupProf(1)[0], 1);
    EXPECT_TRUE(OcupAula(0)[0] == 0 || OcupAula(0)[0] == 1);
    EXPECT_EQ(OcupAula(0)[kCeldasCuadro], -1);
    EXPECT_EQ(OcupProf(1)[4], 2);
    EXPECT_EQ(Pila[3].Inicio, -1);
    EXPECT_EQ(Pila[2].FilaAsigProf, 0);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[1], 1) << "counted once, not added to the stored count";
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(HaySolucion, 1);
    EXPECT_EQ(ClavesPendientes, 1);
    EXPECT_EQ(SolucionModificada, 0);

    EXPECT_EQ(SerializaDatos(), dorado);
}

TEST_F(Lectura, OlderVersionsMapTheirShorterRecords)
{
    struct Caso
    {
        const char *archivo, *esperado;
    } casos[] = {{"dorado_n.dat", "dorado_o.dat"},
                 {"dorado_l.dat", "dorado_o.dat"},
                 {"dorado_h.dat", "dorado_ho.dat"}};
    for (const Caso &c : casos) {
        ASSERT_EQ(CargaDatos(Lee(c.archivo)), ResultadoLectura::Leido) << c.archivo;
        EXPECT_EQ(SerializaDatos(), Lee(c.esperado)) << c.archivo;
    }
    // Version H had no activity, departments or matrices; its free texts
    // named their resources.
    EXPECT_EQ(VersionDatos, 'H');
    EXPECT_EQ(NAsigDepart, 0);
    EXPECT_EQ(ListaTextosLibres[0].Prof, 0);
    EXPECT_EQ(ListaTextosLibres[1].Grup, 1);
    EXPECT_EQ(ListaAsig[2].IdProf, IdVarios);
}

TEST_F(Lectura, GeneratedSchoolsReadBackToTheSameFile)
{
    for (escuela::Perfil p : {escuela::Perfil::Pequeno, escuela::Perfil::Escuela, escuela::Perfil::Grande}) {
        escuela::GeneraEscuela(p, 3);
        const QByteArray escrito = SerializaDatos();
        ASSERT_EQ(CargaDatos(escrito), ResultadoLectura::Leido);
        int colocadas = 0;
        for (int s = 0; s <= UltimaSesion; ++s)
            colocadas += Pila[s].Inicio >= 0;
        EXPECT_EQ(colocadas, UltimaSesion + 1) << "every stored placement fits its grids";
        EXPECT_EQ(SerializaDatos(), escrito);
    }
}

TEST_F(Lectura, AStoredStartPastTheWeekIsUnplaced)
{
    QByteArray d = Lee("dorado_o.dat");
    Pon<std::int32_t>(d, kSesiones + 200 + 60, 60);
    ASSERT_EQ(CargaDatos(d), ResultadoLectura::Leido);
    EXPECT_EQ(Pila[2].Inicio, -1);
    EXPECT_EQ(OcupProf(1)[4], -1);
}

TEST_F(Lectura, AStartNearTheLargestIntIsUnplacedWithoutOverflow)
{
    // Session 0 stored at 2 147 483 647, where start + length does not fit
    // an int: the range check refuses it and the session is not laid.
    ASSERT_EQ(CargaDatos(Lee("danados/datos/inicio_enorme.dat")), ResultadoLectura::Leido);
    EXPECT_EQ(Pila[0].Inicio, -1);
    EXPECT_EQ(Pila[1].Inicio, 0);
    EXPECT_EQ(OcupGrup(0)[0], 1);
    EXPECT_EQ(OcupGrup(0)[2], -1);
}

TEST_F(Lectura, RoomWithEveryLayerTakenLosesTheSession)
{
    QByteArray d = Lee("dorado_o.dat");
    // Session 3 (another ring) stored at slot 0, where the ring of 0 and 1
    // already fills the room's only layer.
    Pon<std::int32_t>(d, kSesiones + 300 + 60, 0);
    ASSERT_EQ(CargaDatos(d), ResultadoLectura::Leido);
    EXPECT_EQ(Pila[3].Inicio, -1);
    EXPECT_EQ(Pila[0].Inicio, 0);
    // At slot 2 the room holds two: a session there has a layer of its own.
    d = Lee("dorado_o.dat");
    d[kAulas + 230 + 3] = '2';
    Pon<std::int32_t>(d, kSesiones + 300 + 60, 2);
    Pon<std::int32_t>(d, kSesiones + 60, 2);
    ASSERT_EQ(CargaDatos(d), ResultadoLectura::Leido);
    EXPECT_EQ(Pila[3].Inicio, 2);
    EXPECT_EQ(OcupAula(0)[kCeldasCuadro + 2], 3);
}

TEST_F(Lectura, FileEndingBeforeTheCommentsKeepsThoseOfTheCompanion)
{
    CarpetaPrograma carpeta;
    const QByteArray dorado = Lee("dorado_o.dat");
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("curso.DAT"), dorado.left(kComentarios)));
    QByteArray zom(14, '\0');
    QByteArray r(316, '\0');
    r[0] = 'P';
    std::memcpy(r.data() + 1, "PR2", 3);
    std::memcpy(r.data() + 6, "del companero", 13);
    zom += r;
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("CURSO.zom"), zom));
    InteraccionGuionada ui;
    EXPECT_EQ(LeeDatosActual(carpeta.Ruta("curso.DAT")), 1);
    EXPECT_EQ(ComentariosHorarios[0].Tipo, 'P');
    EXPECT_EQ(ComentariosHorarios[0].Id, 1);
    EXPECT_EQ(NombreDatos, QStringLiteral("curso"));
    EXPECT_EQ(UltimoDir, carpeta.Ruta());

    // With the section, the file's comments replace them.
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("curso.DAT"), dorado));
    EXPECT_EQ(LeeDatosActual(), 1);
    EXPECT_EQ(ComentariosHorarios[0].Tipo, 'G');
}

TEST_F(Lectura, ARefusedFileLeavesNothingThatCouldBeSavedOverIt)
{
    CarpetaPrograma carpeta;
    QByteArray d = Lee("dorado_o.dat");
    Pon<std::int32_t>(d, kSesiones + 100 + 52, 1);
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("roto.DAT"), d));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("dañado"), plat::RespOk);
        EXPECT_EQ(LeeDatos(carpeta.Ruta("roto.DAT")), 0);
    }
    EXPECT_TRUE(ModeloVaciado());
    EXPECT_TRUE(ArchivoDatos.isEmpty());
    EXPECT_EQ(SalvaDatos(), 0);
    EXPECT_EQ(SalvaDatos(carpeta.Ruta("roto.DAT")), 0);
    QByteArray despues;
    plat::LeeArchivo(carpeta.Ruta("roto.DAT"), despues);
    EXPECT_EQ(despues, d);
}

TEST_F(Lectura, AFileThatCannotBeOpenedLeavesTheDataSetUnderItsOwnName)
{
    CarpetaPrograma carpeta;
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("bueno.DAT"), Lee("dorado_o.dat")));
    ASSERT_TRUE(QDir(carpeta.Ruta()).mkpath("carpeta.DAT")); // a folder: cannot be read as a file
    InteraccionGuionada ui;
    ASSERT_EQ(LeeDatos(carpeta.Ruta("bueno.DAT")), 1);
    ui.EsperaAbrir(carpeta.Ruta("carpeta.DAT"));
    ui.EsperaCaja(QStringLiteral("Imposible abrir archivo."), plat::RespOk);
    EXPECT_EQ(AbreDatos(), 0);
    EXPECT_EQ(ArchivoDatos, carpeta.Ruta("bueno.DAT"));
    EXPECT_EQ(NombreDatos, QStringLiteral("bueno"));
    EXPECT_EQ(NGrup, 2);
}

TEST_F(Lectura, OpenCommandChoosesReadsAndRemembersTheFolder)
{
    CarpetaPrograma carpeta;
    ASSERT_TRUE(QDir(carpeta.Ruta()).mkpath("Datos"));
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("Datos/Curso.dat"), Lee("dorado_o.dat")));
    plat::EscribeArchivoSeguro(carpeta.Ruta("Datos/notas.txt"), "x");
    bool antes = false;
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(carpeta.Ruta("Datos/notas.txt"));
        ui.EsperaCaja(QStringLiteral("La extensión debe ser  'DAT'"), plat::RespOk);
        EXPECT_EQ(AbreDatos([&] { antes = true; }), 0);
    }
    EXPECT_FALSE(antes) << "a refused file closes nothing";
    // Saves killed before their rename, in a folder no start has cleaned
    // (it is no recent file's yet): a process that is gone, and one alive.
    const QStringList muertos = {carpeta.Ruta("Datos/Curso.dat.999999999.dartomel-tmp"),
                                 carpeta.Ruta("Datos/Curso.CFG.999999998.dartomel-tmp")};
    const QString vivo = carpeta.Ruta("Datos/Curso.dat.1.dartomel-tmp");
    for (const QString &r : muertos + QStringList{vivo})
        ASSERT_TRUE(plat::EscribeArchivoSeguro(r, "medio archivo"));
    // And what only looks like such a leftover, which stays.
    const RestosDeEscritura restos(carpeta.Ruta("Datos"), QStringLiteral("Curso.DAT"));
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(carpeta.Ruta("Datos/Curso.dat"));
        EXPECT_EQ(AbreDatos(), 1);
    }
    for (const QString &r : muertos)
        EXPECT_FALSE(QFileInfo::exists(r)) << r.toStdString();
    EXPECT_TRUE(QFileInfo::exists(vivo));
    EXPECT_EQ(restos.Quedan(), restos.Ajenos());
    EXPECT_TRUE(restos.DestinoIntacto());
    EXPECT_EQ(ArchivoDatos, carpeta.Ruta("Datos/Curso.dat")) << "the path keeps its letter case";
    EXPECT_EQ(NGrup, 2);
    EXPECT_EQ(plat::ArchivoIni(carpeta.Ruta("Dartomel.ini")).LeeCadena(u"Path", u"Path", {}),
              carpeta.Ruta("Datos"));

    // A modified data set: Cancel keeps it and chooses nothing.
    DatosModificados = 1;
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespCancelar);
        EXPECT_EQ(AbreDatos(), 0);
    }
    EXPECT_EQ(NGrup, 2);
    DatosModificados = 0;
}

TEST_F(Lectura, AnOpenThatFailsLeavesTheDataSetItReplacedAsItWas)
{
    CarpetaPrograma carpeta;
    const QByteArray bueno = Lee("dorado_o.dat");
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("Curso.DAT"), bueno));
    QByteArray roto = bueno;
    roto.truncate(roto.size() / 2);
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("roto.DAT"), roto));
    ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("texto.DAT"), "no soy un archivo de datos"));
    InteraccionGuionada ui;
    ASSERT_EQ(LeeDatos(carpeta.Ruta("Curso.DAT")), 1);
    plat::CopiaAnsiCampo(ListaGrup[1].ABREV, sizeof ListaGrup[1].ABREV, std::string_view("CAMBIADO"));
    DatosModificados = 1;
    const QByteArray antes = SerializaDatos();

    struct Caso
    {
        const char *archivo, *mensaje;
        bool cierra;
    } casos[] = {
        // Not a data file: refused before anything closes.
        {"texto.DAT", "Archivo incompatible.", false},
        {"falta.DAT", "Imposible abrir archivo.", false},
        // A data file that fails while it is read: the data set comes back.
        {"roto.DAT", "dañado", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.archivo);
        bool cerradas = false;
        ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
        ui.EsperaAbrir(carpeta.Ruta(c.archivo));
        ui.EsperaCaja(QString::fromUtf8(c.mensaje), plat::RespOk);
        EXPECT_EQ(AbreDatos([&] { cerradas = true; }), 0);
        EXPECT_EQ(cerradas, c.cierra);
        EXPECT_EQ(ArchivoDatos, carpeta.Ruta("Curso.DAT"));
        EXPECT_EQ(NombreDatos, QStringLiteral("Curso"));
        EXPECT_EQ(DatosCargados, 1);
        EXPECT_EQ(DatosModificados, 1);
        EXPECT_STREQ(ListaGrup[1].ABREV, "CAMBIADO");
        EXPECT_EQ(SerializaDatos(), antes);
    }
    DatosModificados = 0;
}

} // namespace
