#include "core/estados.h"

#include "core/archivo_datos.h"
#include "core/principal.h"
#include "dorado.h"
#include "platform/escritura.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"
#include "support/restos_escritura.h"

#include <cerrno>
#include <QDir>
#include <QFile>

// Kept states beside the data file HORARIO.DAT: numbered, listed, written
// and deleted; only the two-digit .Z01 to .Z99 files of the data set are
// states.

namespace {

class Estados : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        dorado::Construye();
        DatosCargados = 1;
        DatosModificados = SolucionModificada = 1;
        ArchivoDatos = carpeta.Ruta("HORARIO.DAT");
        TituloDatos();
    }
    void TearDown() override
    {
        DatosCargados = DatosModificados = SolucionModificada = 0;
        ArchivoDatos.clear();
        NombreDatos.clear();
    }
    void Crea(const QString &nombre, const QByteArray &contenido = "x")
    {
        ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta(nombre), contenido));
    }
    bool Existe(const QString &nombre) const { return QFile::exists(carpeta.Ruta(nombre)); }
    static std::vector<int> Numeros()
    {
        std::vector<int> n;
        for (const EstadoGuardado &e : ListaEstados())
            n.push_back(e.Numero);
        return n;
    }

    CarpetaPrograma carpeta;
    InteraccionGuionada ui;
};

TEST_F(Estados, OnlyTheTwoDigitZFilesOfTheDataSetAreStates)
{
    for (const char *n : {"HORARIO.Z01", "horario.z02", "HORARIO.Z04", "HORARIO.ZOM", "HORARIO.Z7",
                          "HORARIO.Z00", "HORARIO.Z100", "HORARIO.ZIP", "OTRO.Z03", "HORARIO.DAT"})
        Crea(QString::fromLatin1(n));
    ASSERT_TRUE(QDir(carpeta.Ruta()).mkpath("HORARIO.Z05")); // a folder, not a file
    EXPECT_EQ(Numeros(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(NumeroEstado(QStringLiteral("HORARIO.Z99")), 99);
    EXPECT_EQ(NumeroEstado(QStringLiteral("HORARIO.ZOM")), -1);

    const EstadoGuardado e{7, {}, QDateTime(QDate(2024, 3, 9), QTime(8, 5, 0))};
    EXPECT_EQ(LineaEstado(e), QStringLiteral("07   2024-03-09  08:05:00"));

    // No data file named, or a folder that cannot be listed: none.
    ArchivoDatos = carpeta.Ruta("no/existe/HORARIO.DAT");
    EXPECT_TRUE(ListaEstados().empty());
    ArchivoDatos.clear();
    EXPECT_TRUE(ListaEstados().empty());
}

TEST_F(Estados, AKeptStateTakesTheFirstFreeNumberAndLeavesTheFlagsSet)
{
    for (const char *n : {"HORARIO.Z01", "HORARIO.Z02", "HORARIO.Z04", "HORARIO.ZOM"})
        Crea(QString::fromLatin1(n));
    const QByteArray esperado = SerializaDatos();
    EXPECT_EQ(SalvaEstadoActual(), 3);
    QByteArray escrito;
    ASSERT_TRUE(plat::LeeArchivo(carpeta.Ruta("HORARIO.Z03"), escrito));
    EXPECT_EQ(escrito, esperado);
    // The data file itself was not written: the user is still asked.
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(SolucionModificada, 1);
    EXPECT_FALSE(Existe("HORARIO.DAT"));
    // Written through a temporary file that is gone once it is in place.
    const QStringList todos = QDir(carpeta.Ruta()).entryList(QDir::Files);
    for (const QString &f : todos)
        EXPECT_TRUE(f.startsWith(QLatin1String("HORARIO.")) || f == QLatin1String("HORARIO.CFG"))
            << f.toStdString();
    EXPECT_EQ(SalvaEstadoActual(), 5);
}

TEST_F(Estados, WithNinetyNineStatesNothingIsWritten)
{
    for (int n = 1; n <= 99; ++n)
        Crea(QStringLiteral("HORARIO.Z%1").arg(n, 2, 10, QLatin1Char('0')));
    ui.EsperaCaja(QStringLiteral("Se ha alcanzado el límite de estados"), plat::RespOk);
    EXPECT_EQ(SalvaEstadoActual(), 0);
    QByteArray d;
    ASSERT_TRUE(plat::LeeArchivo(carpeta.Ruta("HORARIO.Z50"), d));
    EXPECT_EQ(d, "x");
}

TEST_F(Estados, AFailedWriteKeepsNothingAndTellsTheUser)
{
    // A disk that is full.
    plat::prueba::FijaEscribe([](int, const void *, unsigned long) -> long {
        errno = ENOSPC;
        return -1;
    });
    ui.EsperaCaja(QStringLiteral("No se ha podido escribir el archivo."), plat::RespOk);
    EXPECT_EQ(SalvaEstadoActual(), 0);
    plat::prueba::FijaEscribe(nullptr);
    EXPECT_FALSE(Existe("HORARIO.Z01"));
    EXPECT_EQ(DatosModificados, 1);
    // Nothing loaded: nothing kept.
    DatosCargados = 0;
    EXPECT_EQ(SalvaEstadoActual(), 0);
}

// What an act may change of the timetable in memory, byte for byte: the
// sessions with their search flags, the free texts and their count, the
// pool counters.
QByteArray Memoria()
{
    QByteArray m(reinterpret_cast<const char *>(Pila), qsizetype(sizeof(SesionRec)) * (UltimaSesion + 1));
    m.append(reinterpret_cast<const char *>(ListaTextosLibres),
             qsizetype(sizeof(TextoLibreRec)) * MaxTextosLibres);
    for (int f = 0; f < MaxAsigProf; ++f)
        m.append(reinterpret_cast<const char *>(ListaAsigProf[f].NGRSolucion), 10);
    m.append(reinterpret_cast<const char *>(&NTextosLibres), sizeof NTextosLibres);
    return m;
}

QByteArray Leido(const QString &ruta)
{
    QByteArray d;
    plat::LeeArchivo(ruta, d);
    return d;
}

// A state kept while an act waits for its answer in the changes viewer is
// the timetable the act recorded before its first change, never the act
// half made; memory comes back as the act left it, search flags included.
TEST_F(Estados, AStateKeptDuringAnActIsTheTimetableBeforeIt)
{
    const QByteArray antes = SerializaDatos();
    {
        const EstadoVisto visto;
        // A ring out of its slot, a free text moved, a pool counter raised
        // and a search flag, as an act leaves them while it waits.
        Pila[1].Inicio = -1;
        Pila[2].Flags |= kEnBusqueda;
        ListaTextosLibres[0].Celda = 9;
        ListaAsigProf[0].NGRSolucion[0] = 1;
        // Begun within the act: what the user saw is the first record.
        const EstadoVisto dentro(std::vector<int>{1});
        const QByteArray enActo = Memoria();
        EXPECT_EQ(SalvaEstadoVisto(), 1);
        EXPECT_TRUE(Leido(carpeta.Ruta("HORARIO.Z01")) == antes);
        EXPECT_TRUE(Memoria() == enActo);
    }

    // One ring recorded (a run's step): that ring and the counters come
    // back, the rest is written as it stands.
    const SesionRec previo = Pila[2];
    const std::uint8_t cuenta = ListaAsigProf[0].NGRSolucion[1];
    QByteArray esperado;
    {
        const EstadoVisto visto(std::vector<int>{2});
        Pila[2].Inicio = -1;
        ListaAsigProf[0].NGRSolucion[1] = 0;
        ListaTextosLibres[2].Celda = 8;
        const QByteArray enActo = Memoria();
        EXPECT_EQ(SalvaEstadoVisto(), 2);
        EXPECT_TRUE(Memoria() == enActo);
        const SesionRec ahora = Pila[2];
        Pila[2] = previo;
        ListaAsigProf[0].NGRSolucion[1] = cuenta;
        esperado = SerializaDatos();
        Pila[2] = ahora;
        ListaAsigProf[0].NGRSolucion[1] = 0;
    }
    EXPECT_TRUE(Leido(carpeta.Ruta("HORARIO.Z02")) == esperado);

    // No act: memory as it is.
    EXPECT_EQ(SalvaEstadoVisto(), 3);
    EXPECT_TRUE(Leido(carpeta.Ruta("HORARIO.Z03")) == SerializaDatos());
}

TEST_F(Estados, DeletingTouchesOnlyTheStates)
{
    for (const char *n : {"HORARIO.Z01", "horario.z03", "HORARIO.Z12", "HORARIO.ZOM", "HORARIO.Z7",
                          "HORARIO.ZIP", "OTRO.Z02", "HORARIO.DAT"})
        Crea(QString::fromLatin1(n));
    EXPECT_EQ(BorraEstado(3), 1);
    EXPECT_FALSE(Existe("horario.z03"));
    EXPECT_EQ(BorraEstado(0), 0);
    EXPECT_EQ(BorraEstado(100), 0);
    EXPECT_EQ(BorraEstado(5), 0);
    EXPECT_EQ(BorraEstado(-1), 2);
    for (const char *n : {"HORARIO.ZOM", "HORARIO.Z7", "HORARIO.ZIP", "OTRO.Z02", "HORARIO.DAT"})
        EXPECT_TRUE(Existe(QString::fromLatin1(n))) << n;
    EXPECT_TRUE(ListaEstados().empty());
}

// The name of a kept state taken by each of the look-alikes: a new state
// passes it over, and deleting takes only a file of this user; another
// user's state, even one this user may write, is listed, kept and named,
// and a link, a FIFO or a folder is neither listed nor touched.
TEST_F(Estados, KeepingAndDeletingTakeOnlyTheStatesOfThisUser)
{
    int vez = 0;
    FilasSinProbar filas;
    for (const Ocupante clase : kOcupantes) {
        const QString datos = carpeta.Ruta(QStringLiteral("caso%1").arg(++vez));
        ASSERT_TRUE(QDir().mkpath(datos));
        ArchivoDatos = datos + QStringLiteral("/HORARIO.DAT");
        Crea(QStringLiteral("caso%1/HORARIO.Z01").arg(vez));
        const NombreOcupado o(datos, QStringLiteral("HORARIO.Z02"), clase);
        if (!filas.Prueba(o)) continue;
        SCOPED_TRACE(o.Que());
        const bool deOtro = clase == Ocupante::DeOtro || clase == Ocupante::DeOtroEscribible;
        const bool listado = clase == Ocupante::Propio || deOtro;
        EXPECT_EQ(Numeros(), listado ? (std::vector<int>{1, 2}) : (std::vector<int>{1}));
        EXPECT_EQ(SalvaEstadoActual(), 3);
        if (deOtro) {
            ui.EsperaCaja(QStringLiteral("HORARIO.Z02 es de otro usuario: no se ha borrado."), plat::RespOk);
            EXPECT_EQ(BorraEstado(2), 0);
            ui.EsperaCaja(QStringLiteral("HORARIO.Z02 es de otro usuario"), plat::RespOk);
        }
        EXPECT_EQ(BorraEstado(-1), clase == Ocupante::Propio ? 3 : 2);
        if (o.EsPropio())
            EXPECT_FALSE(plat::HayEntrada(o.Ruta()));
        else
            EXPECT_TRUE(o.Intacto());
        EXPECT_EQ(QDir(datos).entryList({"HORARIO.Z*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  o.EsPropio() ? QStringList{} : QStringList{"HORARIO.Z02"});
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

} // namespace
