#include "platform/codepage.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/respaldo.h"
#include "engine/busqueda.h"
#include "engine/carga.h"
#include "engine/colocar.h"
#include "engine/cuadros.h"
#include "engine/generar.h"
#include "escenario.h"
#include "support/carpeta_programa.h"
#include "support/desde_cero.h"
#include "support/interaccion_guionada.h"
#include "support/ventana_rotulos.h"

#include <QFileInfo>
#include "platform/escritura.h"
#include <ostream>
#include <string_view>
#include <vector>

namespace {

// A window whose clocks the test sets.
class VentanaReloj : public VentanaRotulos
{
public:
    double total = 0, sesion = 0;
    double SegundosTotal() override { return total; }
    double SegundosSesion() override { return sesion; }
};

class Generar : public Escenario
{
protected:
    void SetUp() override
    {
        Escenario::SetUp();
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        // The settings a program starts with.
        Potencia = 2;
        NivelPonderMax = NivelPonderMin = NivelAlterMax = NivelAlterMin = 0;
        NivelContigMax = NivelContigMin = NivelPreferMax = NivelPreferMin = 0;
        RespetaProhib = 1;
        MostrarCambios = 0;
        MinSesProf = 0;
        MinutosSesion = 0;
        SegundosParada = 10;
        Avanzada = 0;
        SemillaGen = 1;
        ventana.Parametros = ParametrosGen{};
        FijaVentanaGen(&ventana);
        DatosCargados = 1;
        ModoGen = QLatin1String(kPonerTodas);
        // The hand-made data sets are not complete enough for the data
        // checks; the generated schools go through them.
        EventosDatos = 0;
    }
    void TearDown() override
    {
        FijaVentanaGen(nullptr);
        Repaso = 0;
        EventosDatos = 1;
    }

    // A request of `modo` as the dialog starts it: checks, state, Generar.
    void Genera(const char *modo)
    {
        ASSERT_EQ(PreparaGeneracion(QLatin1String(modo)), 1);
        IniciaDialogoGen();
        BGenerarClick();
    }

    // The texts of entry e as the data-entry grid holds them, so that the
    // key assignment of a request finds its ids again.
    static void Textos(int e)
    {
        AsigRec &x = ListaAsig[e];
        auto copia = [](char *campo, std::size_t n, const ProfRec *tabla, std::int32_t id) {
            if (tabla && id >= 0 && id < IdVarios) plat::CopiaAnsiCampo(campo, n, std::string_view(tabla[id].ABREV));
        };
        copia(x.GRUP, sizeof x.GRUP, ListaGrup, x.IdGrup);
        copia(x.PROF, sizeof x.PROF, ListaProf, x.IdProf);
        copia(x.AULA[0], sizeof x.AULA[0], ListaAula, x.IdAula);
        std::strcpy(x.NHORAS, "2");
        std::strcpy(x.SESI, "11");
    }

    // A run of `modo` on the stack as it stands, continued as after a halt:
    // the hand-made stacks are not rebuilt from their entries.
    void Continua(const char *modo)
    {
        ASSERT_EQ(PreparaGeneracion(QLatin1String(modo)), 1);
        IniciaDialogoGen();
        EstadoGen = kGenPara;
        BGenerarClick();
    }

    CarpetaPrograma carpeta;
    VentanaReloj ventana;
};

TEST_F(Generar, NoSubjectEntriesNoDialog)
{
    InteraccionGuionada ui;
    ui.EsperaCaja("No hay asignaturas para colocar.", plat::RespOk);
    EXPECT_EQ(PreparaGeneracion(QLatin1String(kPonerTodas)), 0);
}

TEST_F(Generar, TheControlsAreReadIntoTheSettings)
{
    ParametrosGen p;
    p.MinutosSesion = 75;
    AplicaParametros(p);
    EXPECT_EQ(MinutosSesion, 59);
    EXPECT_EQ(p.MinutosSesion, 59);
    p.MinutosSesion = -3;
    AplicaParametros(p);
    EXPECT_EQ(MinutosSesion, 0);

    // Contiguity "Si" relaxes to 1 in the moving modes, 0 otherwise; the
    // second part of the review asks (2, 1) whatever is checked.
    p.Eleccion[kNodoContiguidad] = 1;
    ModoGen = QLatin1String(kMoverNoCondic);
    AplicaParametros(p);
    EXPECT_EQ(NivelContigMax, 2);
    EXPECT_EQ(NivelContigMin, 1);
    ModoGen = QLatin1String(kPonerTodas);
    AplicaParametros(p);
    EXPECT_EQ(NivelContigMin, 0);
    p.Eleccion[kNodoContiguidad] = 0;
    Repaso = 2;
    AplicaParametros(p);
    EXPECT_EQ(Potencia, 1);
    EXPECT_EQ(NivelContigMax, 2);
    EXPECT_EQ(NivelContigMin, 1);
    Repaso = 0;

    // Showing the changes needs advanced generation; halves need half hours.
    p.Eleccion[kNodoMostrarCambios] = 1;
    p.Eleccion[kNodoMitadHora] = 1;
    p.Avanzada = false;
    AplicaParametros(p);
    EXPECT_TRUE(p.Avanzada);
    EXPECT_EQ(Avanzada, 1);
    EXPECT_EQ(SesionesEnMitad, 0);
    EXPECT_EQ(p.Eleccion[kNodoMitadHora], 0);

    // The tree shows what the settings are.
    p.Eleccion[kNodoPreferencias] = 1;
    AplicaParametros(p);
    EXPECT_EQ(NivelPreferMax, 1);
    EXPECT_EQ(NivelPreferMin, 0);
    EXPECT_EQ(EleccionActual(kNodoPreferencias), 1);
    NivelContigMax = 2;
    NivelContigMin = 1;
    EXPECT_EQ(EleccionActual(kNodoContiguidad), -1);
    MostrarCambios = 0;
    Avanzada = 0;
}

TEST_F(Generar, AHaltedRunGoesOnAfterThePauseByTheTotalClock)
{
    ModoPoner = 1;
    SegundosParada = 75;
    PararPulsado = 0;
    InicioParada = 10;
    ModoGen = QStringLiteral("Ninguno");
    EstadoGen = kGenPara;
    ventana.total = 80;
    Timer1Timer();
    EXPECT_EQ(InicioParada, 10.0);
    ventana.total = 86;
    Timer1Timer();
    EXPECT_EQ(InicioParada, 0.0);
    EXPECT_EQ(BotonesActuales(), BotonesGen::EnMarcha);

    // One second in the moving modes; never after Parar.
    ModoPoner = 0;
    InicioParada = 10;
    ventana.total = 11.5;
    Timer1Timer();
    EXPECT_EQ(InicioParada, 0.0);
    BPararClick();
    InicioParada = 10;
    ventana.total = 500;
    Timer1Timer();
    EXPECT_EQ(InicioParada, 10.0);
}

TEST_F(Generar, TheTimeLimitGivesUpOnlyASessionBeingPlaced)
{
    MinutosSesion = 1;
    ventana.sesion = 61;
    EstadoGen = kGenPara;
    Timer1Timer();
    EXPECT_EQ(EstadoGen, kGenPara);

    // Inside a session the limit acts as Saltar Sesión: the ring, which
    // only a displacement would place, is reported as not placed.
    class VentanaLimite : public VentanaReloj
    {
    public:
        int estado = -1;
        void MuestraMemoria() override
        {
            if (estado < 0) {
                Timer1Timer();
                estado = EstadoGen;
            }
        }
    } v;
    v.sesion = 61;
    FijaVentanaGen(&v);
    NDias = 1;
    NHoras = 2;
    Entrada(0, MAT, G1A, ANA, IdVacio);
    Entrada(1, LEN, G1A, EVA, IdVacio);
    Entrada(2, FIS, G1A, LUIS, IdVacio);
    for (int s : {0, 1, 2})
        Ses(s, s);
    Pon(0, 0, 0);
    Pon(1, 0, 2);
    Continua(kPonerNoColocadas);
    EXPECT_EQ(v.estado, kGenSalta);
    EXPECT_EQ(Pila[2].Inicio, -1);
    EXPECT_TRUE(v.Vio("NO PUEDO COLOCAR"));
    EXPECT_EQ(Pila[0].Inicio, 0);
    MinutosSesion = 0;
}

TEST_F(Generar, NoRunStartsInsideAnother)
{
    class VentanaIntrusa : public VentanaReloj
    {
    public:
        int llamadas = 0;
        bool enCurso = false;
        std::int32_t indice = 0, indiceDespues = 0;
        void MuestraMemoria() override
        {
            if (llamadas++ > 0) return;
            enCurso = GeneracionEnCurso();
            indice = IndicePila;
            InicioParada = 5;
            BGenerarClick();
            ContinuaParada();
            indiceDespues = IndicePila;
            InicioParada = 0;
        }
    } v;
    FijaVentanaGen(&v);
    Entrada(0, MAT, G1A, ANA, IdVacio);
    Entrada(1, LEN, G1A, LUIS, IdVacio);
    Ses(0, 0);
    Ses(1, 1);
    Continua(kPonerNoColocadas);
    EXPECT_TRUE(v.enCurso);
    EXPECT_EQ(v.indiceDespues, v.indice);
    EXPECT_FALSE(GeneracionEnCurso());
    EXPECT_EQ(BotonesActuales(), BotonesGen::Terminado);
    EXPECT_GE(Pila[0].Inicio, 0);
    EXPECT_GE(Pila[1].Inicio, 0);
}

TEST_F(Generar, TheReviewRunsWhenATenthOfTheStackIsLeft)
{
    Entrada(0, MAT, G1A, ANA, IdVacio);
    std::fill(std::begin(ListaAsig[0].CUAD), std::end(ListaAsig[0].CUAD), 'z');
    for (int sinColocar : {19, 20}) {
        for (int s = 0; s < 200; ++s) {
            Ses(s, 0);
            // Placed and fixed: the review passes over them.
            if (s >= sinColocar) {
                Pila[s].Inicio = 0;
                Pila[s].Flags = kFijada;
            }
        }
        ventana.rotulos.clear();
        UltimaIntentada = -1;
        Repasa();
        EXPECT_EQ(ventana.Vio("R E P A S A N D O   1"), sinColocar == 19) << sinColocar;
    }
}

TEST_F(Generar, TheSaveQuestionOfAFullRun)
{
    Entrada(0, MAT, G1A, ANA, IdVacio);
    Ses(0, 0);
    Pon(0, 2, 0);
    SolucionModificada = 1;
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("¿Salvar?", plat::RespCancelar);
        Genera(kPonerTodas);
    }
    EXPECT_EQ(BotonesActuales(), BotonesGen::Reposo);
    EXPECT_EQ(Pila[0].Inicio, Celda(2, 0));
    EXPECT_FALSE(QFileInfo::exists(ArchivoRespaldo()));

    // No: the solution is emptied, free texts included, and built afresh.
    RegTextoLibre(0)->Celda = 3;
    {
        InteraccionGuionada ui;
        SigueSinTextosLibres(ui);
        ui.EsperaCaja("¿Salvar?", plat::RespNo);
        ui.EsperaCaja("HACER COMPROBACIONES", plat::RespNo);
        Genera(kPonerTodas);
    }
    EXPECT_EQ(RegTextoLibre(0)->Celda, -1);
    EXPECT_EQ(BotonesActuales(), BotonesGen::Terminado);
}

TEST_F(Generar, TheEditedSessionOrAnotherOfItsEntry)
{
    Entrada(0, MAT, G1A, ANA, IdVacio);
    Textos(0);
    Ses(0, 0);
    Ses(1, 0);
    Pon(0, 0, 0);
    HaySolucion = 1;
    Edicion[0] = 0;
    Genera(kPonerEditada);
    EXPECT_GE(Pila[1].Inicio, 0);
    EXPECT_EQ(ventana.SonidosEureka, 2);
}

// A mode of one session has nothing left to try after it: a session it
// cannot place, or move, ends the run (F I N) named, whether the search ran
// out or the session was given up; the timer and Generar have nothing to
// go on with.
struct UnaSesion
{
    const char *nombre;
    const char *modo;
    const char *fallo;
    bool saltada; // given up by the time limit, as Saltar Sesión does
};

void PrintTo(const UnaSesion &c, std::ostream *os)
{
    *os << c.nombre;
}

class GenerarUnaSesion : public Generar, public ::testing::WithParamInterface<UnaSesion>
{
};

TEST_P(GenerarUnaSesion, ASessionThatCannotGoEndsTheRunNamed)
{
    const UnaSesion &c = GetParam();
    class Ventana : public VentanaReloj
    {
    public:
        bool saltar = false;
        int candidatos = 0;
        void MuestraMemoria() override
        {
            ++candidatos;
            if (saltar && EstadoGen == kGenSigue) Timer1Timer();
        }
    } v;
    v.saltar = c.saltada;
    v.sesion = 61;
    MinutosSesion = c.saltada ? 1 : 0;
    ventana.Parametros.MinutosSesion = MinutosSesion;
    v.Parametros = ventana.Parametros;
    FijaVentanaGen(&v);
    const bool mover = std::string_view(c.modo) == kMoverEditada;
    if (mover) {
        // One slot in the week: nowhere else to go.
        NDias = 1;
        NHoras = 1;
        Entrada(0, MAT, G1A, ANA, IdVacio);
        Ses(0, 0);
        Pon(0, 0, 0);
        Edicion[2] = 0;
    } else if (c.saltada) {
        // Only a displacement would place it; the limit comes first.
        NDias = 1;
        NHoras = 2;
        Entrada(0, MAT, G1A, ANA, IdVacio);
        Entrada(1, LEN, G1A, EVA, IdVacio);
        Entrada(2, FIS, G1A, LUIS, IdVacio);
        for (int s : {0, 1, 2})
            Ses(s, s);
        Pon(1, 0, 0);
        Pon(2, 0, 2);
        Edicion[0] = 0;
    } else {
        Entrada(0, MAT, G1A, ANA, IdVacio);
        std::fill(std::begin(ListaAsig[0].CUAD), std::end(ListaAsig[0].CUAD), 'z');
        Ses(0, 0);
        Edicion[0] = 0;
    }
    HaySolucion = 1;
    Continua(c.modo);

    EXPECT_EQ(Pila[0].Inicio, mover ? 0 : -1);
    ASSERT_FALSE(v.rotulos.empty());
    const QString banner = v.rotulos.back();
    EXPECT_TRUE(banner.contains(QLatin1String(c.fallo))) << qPrintable(banner);
    EXPECT_TRUE(banner.contains(EtiquetaPila(0))) << qPrintable(banner);
    EXPECT_TRUE(banner.contains(QLatin1String("F I N"))) << qPrintable(banner);
    EXPECT_EQ(v.BotonesVisibles, BotonesGen::Terminado);
    EXPECT_EQ(BotonesActuales(), BotonesGen::Terminado);
    EXPECT_EQ(v.SonidosNoPuedo, 1);
    EXPECT_EQ(v.SonidosEureka, 0);
    EXPECT_EQ(v.Rotulos[int(RotuloGen::SinColSes)], mover ? QStringLiteral("0") : QStringLiteral("1"));
    EXPECT_EQ(v.Rotulos[int(RotuloGen::MemDisp)], QStringLiteral("0"));
    EXPECT_TRUE(QFileInfo::exists(ArchivoRespaldo()));
    // No pause is pending: the timer goes on with nothing.
    EXPECT_EQ(InicioParada, 0.0);
    const int candidatos = v.candidatos;
    v.saltar = false;
    v.total = 1000;
    Timer1Timer();
    EXPECT_EQ(v.candidatos, candidatos);
    EXPECT_EQ(v.SonidosNoPuedo, 1);
    MinutosSesion = 0;
}

INSTANTIATE_TEST_SUITE_P(Modos, GenerarUnaSesion,
                         ::testing::Values(UnaSesion{"PonerEditada", kPonerEditada, "NO PUEDO COLOCAR", false},
                                           UnaSesion{"PonerEditadaSaltada", kPonerEditada, "NO PUEDO COLOCAR",
                                                     true},
                                           UnaSesion{"MoverEditada", kMoverEditada, "NO PUEDO MOVER", false}),
                         [](const ::testing::TestParamInfo<UnaSesion> &i) { return std::string(i.param.nombre); });

// Parar alone halts a mode of one session: the search was cut short, and
// Generar tries the session afresh.
TEST_F(Generar, PararInAModeOfOneSessionHaltsItAndGenerarTriesAgain)
{
    class VentanaParar : public VentanaReloj
    {
    public:
        bool parar = true;
        void MuestraMemoria() override
        {
            if (parar && EstadoGen == kGenSigue) BPararClick();
        }
    } v;
    v.Parametros = ventana.Parametros;
    FijaVentanaGen(&v);
    // Its one hour is taken: only a displacement places it, and Parar
    // comes at the first candidate.
    NDias = 1;
    NHoras = 3;
    Entrada(0, MAT, G1A, ANA, IdVacio);
    std::fill(std::begin(ListaAsig[0].CUAD) + 2, std::end(ListaAsig[0].CUAD), 'z');
    Entrada(1, LEN, G1A, EVA, IdVacio);
    Ses(0, 0);
    Ses(1, 1);
    Pon(1, 0, 0);
    HaySolucion = 1;
    Edicion[0] = 0;
    Continua(kPonerEditada);
    EXPECT_EQ(Pila[0].Inicio, -1);
    EXPECT_TRUE(v.Vio("NO PUEDO COLOCAR"));
    EXPECT_FALSE(v.Vio("F I N"));
    EXPECT_EQ(v.BotonesVisibles, BotonesGen::Reposo);
    EXPECT_EQ(PararPulsado, 1);
    v.parar = false;
    BGenerarClick();
    EXPECT_EQ(Pila[0].Inicio, 0);
    EXPECT_GT(Pila[1].Inicio, 0) << "displaced";
    EXPECT_EQ(v.SonidosEureka, 2);
    EXPECT_EQ(v.BotonesVisibles, BotonesGen::Terminado);
}

// Nothing to place after a move (no ring listed, or every one listed placed
// already): the run returns at once, without the end of a run, and says so
// with Generar and Salir shown again.
TEST_F(Generar, NothingToPlaceAfterAMoveDoesNothingAndSaysSo)
{
    Entrada(0, MAT, G1A, ANA, IdVacio);
    Entrada(1, LEN, G1A, LUIS, IdVacio);
    Ses(0, 0);
    Ses(1, 1);
    Pon(1, 3, 0);
    HaySolucion = 1;
    for (const int listada : {-1, 1}) {
        SCOPED_TRACE(listada);
        std::fill(std::begin(Desplazadas), std::end(Desplazadas), -1);
        Desplazadas[0] = listada;
        ventana.rotulos.clear();
        Genera(kPonerDesplazadas);
        EXPECT_EQ(ventana.SonidosEureka, 0);
        EXPECT_FALSE(QFileInfo::exists(ArchivoRespaldo()));
        for (int k = 0; k <= UltimaSesion; ++k)
            EXPECT_EQ(Pila[k].Inicio, Pila[k].Asig == 1 ? Celda(3, 0) : -1) << "session " << k;
        EXPECT_EQ(ventana.BotonesVisibles, BotonesGen::Reposo);
        EXPECT_TRUE(ventana.Vio("NADA QUE COLOCAR"));
        EXPECT_FALSE(ventana.Vio("F I N"));
    }
}

TEST_F(Generar, ASessionThatCannotMoveStaysWithItsRoomAndTeacher)
{
    NDias = 1;
    NHoras = 1;
    Entrada(0, MAT, G1A, IdVarios, IdVarios);
    SesionRec &s = Ses(0, 0);
    s.ProfElegido = LUIS;
    s.AulaElegida = A2;
    Pon(0, 0, 0);
    HaySolucion = 1;
    Edicion[2] = 0;
    Continua(kMoverEditada);
    EXPECT_EQ(Pila[0].Inicio, 0);
    EXPECT_EQ(Pila[0].ProfElegido, LUIS);
    EXPECT_EQ(Pila[0].AulaElegida, A2);
    EXPECT_EQ(OcupAula(A2)[0], 0);
    EXPECT_TRUE(ventana.Vio("NO PUEDO MOVER"));
}

TEST_F(Generar, AContinuedRunSkipsTheRingsEqualToTheFailedOne)
{
    // Three equal sessions that fit nowhere, and one that fits.
    Entrada(0, MAT, G1A, ANA, IdVacio);
    Entrada(1, LEN, G1B, LUIS, IdVacio);
    std::fill(std::begin(ListaAsig[0].CUAD), std::end(ListaAsig[0].CUAD), 'z');
    Ses(0, 1);
    for (int s : {1, 2, 3})
        Ses(s, 0);
    HaySolucion = 1;
    ventana.Parametros.Potencia = 1;
    Continua(kPonerNoColocadas);
    EXPECT_EQ(UltimaIntentada, 3);
    EXPECT_EQ(ventana.SonidosNoPuedo, 1);
    ContinuaParada();
    // 2 and 1 are passed over; 0 is placed and the run ends.
    EXPECT_EQ(ventana.SonidosNoPuedo, 1);
    EXPECT_GE(Pila[0].Inicio, 0);
    EXPECT_EQ(BotonesActuales(), BotonesGen::Terminado);
}

// The generated schools: complete, sound and repeatable.
class GenerarEscuela : public Generar, public ::testing::WithParamInterface<escuela::Perfil>
{
protected:
    // The placement of the stack after a run of the profile with seed 1.
    std::vector<std::int32_t> Genera(int potencia)
    {
        escuela::GeneraEscuela(GetParam(), 1);
        EventosDatos = 1;
        SolucionModificada = 0;
        DatosModificados = 1;
        ventana.Parametros = ParametrosActuales();
        ventana.Parametros.Potencia = potencia;
        // The warnings of a timetable built from scratch are asked for.
        InteraccionGuionada ui;
        SigueSinTextosLibres(ui);
        ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
        EXPECT_EQ(PreparaGeneracion(QLatin1String(kPonerTodas)), 1);
        IniciaDialogoGen();
        BGenerarClick();
        while (InicioParada != 0 && !PararPulsado)
            ContinuaParada();
        std::vector<std::int32_t> inicios;
        for (int s = 0; s <= UltimaSesion; ++s)
            inicios.push_back(Pila[s].Inicio);
        return inicios;
    }

    // Each resource's sessions from the stack, against its grid.
    static void CompruebaOcupacion()
    {
        const int dia = CeldasDia();
        std::vector<std::int32_t> grup(std::size_t(NGrup) * kCeldasCuadro, -1),
            prof(std::size_t(NProf) * kCeldasCuadro, -1);
        auto anota = [](std::vector<std::int32_t> &mapa, int r, int c, int s, const char *que) {
            std::int32_t &v = mapa[std::size_t(r) * kCeldasCuadro + std::size_t(c)];
            EXPECT_TRUE(v == -1 || EstanConectadas(v, s))
                << que << " " << r << " slot " << c << ": " << v << " and " << s;
            v = s;
        };
        for (int s = 0; s <= UltimaSesion; ++s) {
            const SesionRec &x = Pila[s];
            if (x.Asig < 0 || x.Asig >= MaxAsig) continue;
            ASSERT_GE(x.Inicio, 0) << "session " << s << " unplaced";
            const int inicioDia = InicioAnillo(x) / dia;
            for (int c = x.Inicio; c < x.Inicio + x.Duracion; ++c) {
                if (c / dia != inicioDia) continue;
                const int g = GrupSesion(x), p = ProfSesion(x), a = AulaSesion(x);
                if (g >= 0) {
                    anota(grup, g, c, s, "group");
                    EXPECT_TRUE(EstanConectadas(OcupGrup(g)[c], s)) << "grid of group " << g;
                }
                if (p >= 0) {
                    anota(prof, p, c, s, "teacher");
                    EXPECT_TRUE(EstanConectadas(OcupProf(p)[c], s)) << "grid of teacher " << p;
                }
                if (a >= 0) {
                    bool enCapa = false;
                    for (int k = 0; k < kCapasAula; ++k)
                        enCapa = enCapa || EstanConectadas(OcupAula(a)[k * kCeldasCuadro + c], s);
                    EXPECT_TRUE(enCapa) << "room " << a << " slot " << c << " session " << s;
                }
                // No absolute prohibition and no prohibition is broken.
                char cuadros[4][kCeldasCuadro];
                std::memcpy(cuadros[0], ListaAsig[x.Asig].CUAD, kCeldasCuadro);
                AplicaPref(cuadros[0], ListaAsig[x.Asig].PREF, kModoRestricciones);
                int n = 1;
                for (auto [tabla, r] :
                     {std::pair{ListaGrup, g}, std::pair{ListaProf, p}, std::pair{ListaAula, a}}) {
                    if (r < 0) continue;
                    std::memcpy(cuadros[n], tabla[r].CUAD, kCeldasCuadro);
                    ExpandePref(cuadros[n], tabla[r].PREF, kModoRestricciones);
                    ++n;
                }
                for (int q = 0; q < n; ++q)
                    EXPECT_TRUE(cuadros[q][c] != 'z' && cuadros[q][c] != 'x')
                        << "session " << s << " slot " << c << " grid " << q << " holds " << cuadros[q][c];
            }
        }
    }
};

TEST_P(GenerarEscuela, EverySessionIsPlacedSoundlyAndTheSeedRepeatsIt)
{
    // The school profile needs displacements three levels deep.
    const int potencia = GetParam() == escuela::Perfil::Pequeno ? 2 : 4;
    const std::vector<std::int32_t> primera = Genera(potencia);
    EXPECT_EQ(CuentaSinColocar(), 0);
    CompruebaOcupacion();
    EXPECT_EQ(BotonesActuales(), BotonesGen::Terminado);
    // The copy at the end of the run leaves the data set marked as unsaved.
    EXPECT_TRUE(QFileInfo::exists(ArchivoRespaldo()));
    EXPECT_EQ(SolucionModificada, 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(Genera(potencia), primera);
}

// A data file whose teacher may teach 1 500 000 000 hours a day, twice of
// which does not fit an int: the run's slot test refuses no slot for it.
TEST_F(Generar, ATeacherWithAHugeDailyMaximumGetsEverySession)
{
    QByteArray datos;
    ASSERT_TRUE(plat::LeeArchivo(DatoPrueba(QStringLiteral("danados/datos/maxhdia_enorme.dat")), datos));
    ASSERT_EQ(CargaDatos(datos), ResultadoLectura::Leido);
    EventosDatos = 1;
    ventana.Parametros = ParametrosActuales();
    InteraccionGuionada ui;
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
    ASSERT_EQ(PreparaGeneracion(QLatin1String(kPonerTodas)), 1);
    IniciaDialogoGen();
    BGenerarClick();
    ASSERT_EQ(UltimaSesion, 3);
    for (int s = 0; s <= UltimaSesion; ++s)
        EXPECT_GE(Pila[s].Inicio, 0) << "session " << s;
    EXPECT_EQ(CuentaSinColocar(), 0);
}

INSTANTIATE_TEST_SUITE_P(Perfiles, GenerarEscuela,
                         ::testing::Values(escuela::Perfil::Pequeno, escuela::Perfil::Escuela));

} // namespace
