// A teacher's timetable fixed by hand on a generated school, as a timetable
// manager does it: one of its sessions fixed, then that state spread over
// the whole timetable. The runs that keep fixed sessions leave every one of
// them where it was while they move the others; spreading an unfixed
// session's state over the whole solution fixes nothing. And every road of
// a run that takes rings out and may put them back, on a timetable with
// fixed and marked rings of entries of several identical sessions and rings
// left to place: the flags stay on the hour they mark, with the ring that
// ends there when it is the flagged one or one identical to it, and go with
// no ring elsewhere; a run from scratch keeps none. The file holds it all.
#include "bench/escuela/escuela.h"
#include "coherencia.h"
#include "core/archivo_datos.h"
#include "core/lectura.h"
#include "engine/carga.h"
#include "engine/colocar.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/numerar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"
#include "support/revision_horario.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

class FijarEscuela : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        SemillaGen = 1;
        ReorganizarAutomat = 0;
        EventosDatos = 1;
        FijaVentanaGen(&ventana);
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 5);
        InteraccionGuionada ui;
        ASSERT_EQ(Regenera(), 1);
        ASSERT_EQ(Incoherencias(), "");
        ventana.Parametros = ParametrosActuales();
        ventana.Parametros.Potencia = 3;
        ventana.Parametros.Avanzada = true;
    }
    void TearDown() override { FijaVentanaGen(nullptr); }

    // A request of `modo` run to its end, halts continued as the timer would.
    void Genera(const char *modo)
    {
        ventana.Cerrada = false;
        ASSERT_EQ(PreparaGeneracion(QLatin1String(modo)), 1);
        IniciaDialogoGen();
        BGenerarClick();
        while (!ventana.Cerrada && InicioParada != 0 && !PararPulsado)
            ContinuaParada();
        ASSERT_FALSE(ventana.Cerrada);
        CierraDialogoGen();
    }

    // The placed sessions of the teacher with most of them, by start.
    static std::map<int, int> DelProfesor(int &profesor)
    {
        std::map<int, int> cuantas;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0)
                ++cuantas[ProfSesion(Pila[s])];
        profesor = -1;
        for (const auto &[p, n] : cuantas)
            if (p >= 0 && p < IdVarios && (profesor < 0 || n > cuantas[profesor])) profesor = p;
        std::map<int, int> suyas;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Inicio >= 0 && ProfSesion(Pila[s]) == profesor) suyas[s] = Pila[s].Inicio;
        return suyas;
    }

    CarpetaPrograma carpeta;
    VentanaGenMuda ventana;
};

TEST_F(FijarEscuela, ATeachersTimetableFixedFromOneFixedSessionStaysThroughAMove)
{
    int profesor = -1;
    const std::map<int, int> suyas = DelProfesor(profesor);
    ASSERT_GE(suyas.size(), 4u);
    const int primera = suyas.begin()->first, inicio = suyas.begin()->second;
    const int dia = inicio / CeldasDia(), mitad = inicio % CeldasDia();
    ASSERT_EQ(Pila[primera].Flags & kFijada, 0);

    // Spread from a session that is not fixed: nothing becomes fixed.
    FijaSolucion(ListaProf, profesor, dia, mitad);
    FijaTodo(ListaProf, profesor, dia, mitad);
    for (int s = 0; s <= UltimaSesion; ++s)
        ASSERT_EQ(Pila[s].Flags & kFijada, 0) << "session " << s;

    // Fijar on one of its sessions, then Fijar todo from it.
    FijaSesion(ListaProf, profesor, dia, mitad);
    FijaTodo(ListaProf, profesor, dia, mitad);
    for (const auto &[s, antes] : suyas)
        EXPECT_NE(Pila[s].Flags & kFijada, 0) << "session " << s;

    std::map<int, int> antes;
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Inicio >= 0) antes[s] = Pila[s].Inicio;
    InteraccionGuionada ui;
    ui.PermiteOtras(true);
    Genera(kMoverNoCondic);
    EXPECT_EQ(Incoherencias(), "");
    for (const auto &[s, donde] : suyas)
        EXPECT_EQ(Pila[s].Inicio, donde) << "the teacher's session " << s << " moved";
    int movidas = 0;
    for (const auto &[s, donde] : antes)
        if (Pila[s].Inicio != donde) ++movidas;
    EXPECT_GT(movidas, 0) << "a move that moves nothing proves nothing";
}

// A road of the generator, run on the school with a third of its rings
// taken out, a third of the rest marked and some fixed. One marked lesson
// can stand only where it is, and one lesson taken out of its group only
// there too: placing that one displaces the marked one, which finds no
// other place and is put back, and moving the marked one puts it back.
struct Camino
{
    const char *nombre;
    const char *modo; // a request's mode; nullptr for the rebuilding alone
    bool avanzada;
    int potencia;
    bool cambian; // identical rings trade hours: some flagged hour is kept by another ring
};

class MarcasEscuela : public FijarEscuela, public ::testing::WithParamInterface<Camino>
{
protected:
    // The rings of the school by their first member, placed ones only.
    static std::vector<int> Anillos()
    {
        std::vector<int> r;
        std::set<int> vistos;
        for (int s = 0; s <= UltimaSesion; ++s) {
            if (!TieneAsig(Pila[s]) || Pila[s].Inicio < 0) continue;
            const int p = MenorDelAnillo(s);
            if (vistos.insert(p).second) r.push_back(p);
        }
        return r;
    }
    static void Banderas(int anillo, std::uint8_t flags)
    {
        RecorreAnillo(anillo, [&](int, SesionRec &m) {
            if (TieneAsig(m)) m.Flags = flags;
            return true;
        });
    }
};

TEST_P(MarcasEscuela, TheFlagsStayOnTheHourTheyMark)
{
    const Camino &c = GetParam();
    std::vector<int> fuera, marcadas;
    const std::vector<int> anillos = Anillos();
    for (std::size_t k = 0; k < anillos.size(); ++k) {
        const int a = anillos[k];
        if (k % 3 == 0) {
            QuitaAnillo(a);
            fuera.push_back(a);
        } else if (k % 3 == 1) {
            Banderas(a, kMarcada);
            marcadas.push_back(a);
        } else if (k % 9 == 2) {
            Banderas(a, kFijada);
        }
    }
    ASSERT_GE(fuera.size(), 5u);
    ASSERT_GE(marcadas.size(), 5u);
    auto sola = [](int a) {
        const SesionRec &x = Pila[a];
        return x.SigConectada == a && x.NPartes == 1 && x.NCon == IdVacio && x.NConFlex == IdVacio &&
               GrupSesion(x) >= 0;
    };
    int quieta = -1, hueca = -1;
    for (int a : marcadas)
        for (int b : fuera)
            if (quieta < 0 && sola(a) && sola(b) && Pila[a].Asig != Pila[b].Asig &&
                GrupSesion(Pila[a]) == GrupSesion(Pila[b]) && Pila[a].Duracion == Pila[b].Duracion) {
                quieta = a;
                hueca = b;
            }
    ASSERT_GE(quieta, 0) << "a marked lesson and a lesson of its group taken out";
    const int donde = Pila[quieta].Inicio;
    for (int e : {Pila[quieta].Asig, Pila[hueca].Asig})
        for (int k = 0; k < kCeldasCuadro; ++k)
            if (k < donde || k >= donde + Pila[quieta].Duracion) ListaAsig[e].CUAD[k] = 'z';
    std::iter_swap(std::find(marcadas.begin(), marcadas.end(), quieta), marcadas.begin());
    std::iter_swap(std::find(fuera.begin(), fuera.end(), hueca), fuera.begin());
    // The flagged sessions by where they stand, to tell afterwards whether
    // the ring on a flagged hour is the one that stood there.
    std::map<std::pair<int, int>, int> flaggedAt;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (TieneAsig(Pila[i]) && Pila[i].Inicio >= 0 && (Pila[i].Flags & 3))
            flaggedAt[{Pila[i].Asig, Pila[i].Inicio}] = i;
    const std::uint32_t epoca = EpocaSolucion;
    const QString rutaAntes = carpeta.Ruta(QStringLiteral("antes.DAT"));
    ASSERT_TRUE(EscribeDatos(rutaAntes));

    ventana.Parametros.Avanzada = c.avanzada;
    ventana.Parametros.Potencia = c.potencia;
    const bool desdeCero = c.modo && std::string_view(c.modo) == kPonerTodas;
    InteraccionGuionada ui;
    // A run from scratch: its free texts may go, the solution is not saved
    // first, and its warnings are read (the closed hours of the two lessons
    // are among them).
    if (desdeCero)
        ui.EsperaCaja(QStringLiteral("Textos libres"), plat::RespSi)
            .EsperaCaja(QStringLiteral("¿Salvar?"), plat::RespNo)
            .EsperaCaja(QStringLiteral("HACER COMPROBACIONES"), plat::RespNo);
    ui.PermiteOtras(true);
    if (!c.modo) {
        ASSERT_EQ(Regenera(), 1);
    } else {
        // The edited session of a single-ring mode; the displaced rings a
        // move by hand would have listed.
        Edicion[0] = fuera.front();
        Edicion[2] = marcadas.front();
        std::fill(std::begin(Desplazadas), std::end(Desplazadas), -1);
        std::fill(std::begin(PuestasAMano), std::end(PuestasAMano), -1);
        for (std::size_t k = 0; k < fuera.size() && k < 8; ++k)
            Desplazadas[k] = fuera[k];
        ASSERT_NO_FATAL_FAILURE(Genera(c.modo));
    }
    EXPECT_EQ(Incoherencias(), "");
    if (c.modo && !desdeCero) {
        const int k = EpocaSolucion == epoca ? quieta : SesionSeguida(quieta, epoca);
        ASSERT_TRUE(SesionEnUso(k));
        EXPECT_EQ(Pila[k].Inicio, donde) << "the lesson that can stand nowhere else";
    }
    // Flagged hours now held by another ring than the one that stood there.
    int otras = 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (!TieneAsig(Pila[i]) || Pila[i].Inicio < 0 || !(Pila[i].Flags & 3)) continue;
        const auto it = flaggedAt.find({Pila[i].Asig, Pila[i].Inicio});
        if (it != flaggedAt.end() &&
            (EpocaSolucion == epoca ? it->second : SesionSeguida(it->second, epoca)) != i)
            ++otras;
    }

    // Saved, and both files read as they are: every ring identical to a
    // flagged one (the same entries, starts and lengths) that stands where
    // it stood has its flags; no other ring has any; a fixed ring never
    // leaves its hour. A run from scratch keeps no flag.
    const HorarioSesiones enMemoria = HorarioEnMemoria();
    const QString ruta = carpeta.Ruta(QStringLiteral("marcas.DAT"));
    ASSERT_TRUE(EscribeDatos(ruta));
    std::string error;
    const auto antes = sesiones_archivo::AnillosColocados(rutaAntes, error);
    ASSERT_EQ(error, "");
    const auto despues = sesiones_archivo::AnillosColocados(ruta, error);
    ASSERT_EQ(error, "");
    auto nombre = [](const sesiones_archivo::HuellaAnillo &h) {
        std::string t;
        for (const auto &[e, inicio, largo] : h)
            t += "entry " + std::to_string(e) + " at " + std::to_string(inicio) + " for " +
                 std::to_string(largo) + "; ";
        return t;
    };
    int conservadas = 0, marcadasAntes = 0;
    for (const auto &[h, flags] : antes) {
        if (!flags) continue;
        ++marcadasAntes;
        const auto d = despues.find(h);
        if (desdeCero) {
            EXPECT_TRUE(d == despues.end() || d->second == 0) << "a run from scratch keeps " << nombre(h);
            continue;
        }
        if (flags & kFijada) {
            EXPECT_NE(d, despues.end()) << "a fixed ring left its hour: " << nombre(h);
        }
        if (d == despues.end()) continue;
        ++conservadas;
        EXPECT_EQ(int(d->second), int(flags)) << "the ring where a flagged one stood: " << nombre(h);
    }
    for (const auto &[h, flags] : despues) {
        if (!flags) continue;
        const auto a = antes.find(h);
        EXPECT_TRUE(a != antes.end() && a->second == flags) << "flags where none stood: " << nombre(h);
    }
    EXPECT_GT(marcadasAntes, 5);
    if (!desdeCero) {
        EXPECT_GT(conservadas, 0);
    }
    if (c.cambian) {
        EXPECT_GT(otras, 0) << "identical rings traded flagged hours";
    }
    EXPECT_EQ(sesiones_archivo::DiscrepanciasArchivo(ruta), "");

    // Read back by the program: the same timetable, nothing past its day.
    VaciaModelo();
    ASSERT_EQ(LeeDatos(ruta), 1);
    EXPECT_EQ(HorarioEnMemoria(), enMemoria);
    EXPECT_EQ(Indebido(RevisaHorario()), "");
}

const Camino kCaminos[] = {
    {"Reorganizar", nullptr, false, 1, false},
    {"PonerNoColocadas", kPonerNoColocadas, false, 3, false},
    {"PonerNoColocadasAvanzada", kPonerNoColocadas, true, 2, false},
    {"PonerEditada", kPonerEditada, false, 3, false},
    {"PonerDesplazadas", kPonerDesplazadas, false, 3, false},
    {"MoverNoCondic", kMoverNoCondic, false, 2, true},
    {"MoverNoCondicAvanzada", kMoverNoCondic, true, 2, true},
    {"MoverMarcadas", kMoverMarcadas, false, 3, true},
    {"MoverMarcadasAvanzada", kMoverMarcadas, true, 2, true},
    {"MoverEditada", kMoverEditada, false, 3, false},
    {"PonerTodas", kPonerTodas, false, 2, false},
};

INSTANTIATE_TEST_SUITE_P(Caminos, MarcasEscuela, ::testing::ValuesIn(kCaminos),
                         [](const ::testing::TestParamInfo<Camino> &i) { return std::string(i.param.nombre); });

} // namespace
