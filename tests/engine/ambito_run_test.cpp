// Within a run the slot tests read a table of the stack made once, and keep
// what they measured of a group's day and a teacher's week while those grids
// stay as they were; the unplaced sessions are counted as rings are placed
// and removed. Every answer must be the one the grids give without any of
// it: on the school data set, after a run, the rings are moved about inside
// a run's scope and each answer is asked again outside it.
#include "bench/escuela/escuela.h"
#include "engine/condiciones.h"
#include "engine/evaluacion.h"
#include "engine/generar.h"
#include "engine/hueco.h"
#include "engine/numerar.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"
#include "support/carpeta_programa.h"
#include "support/desde_cero.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first line where two sets of answers differ; empty when they agree.
std::string PrimeraDiferencia(const std::string &a, const std::string &b)
{
    std::istringstream x(a), y(b);
    std::string la, lb;
    while (true) {
        const bool hayA = bool(std::getline(x, la)), hayB = bool(std::getline(y, lb));
        if (!hayA && !hayB) return {};
        if (!hayA || !hayB || la != lb) return "within: " + la + "\noutside: " + lb;
    }
}

class AmbitoRunEscuela : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        FijaVentanaGen(&ventana);
        escuela::GeneraEscuela(escuela::Perfil::Escuela, 2);
        EventosDatos = 1;
        SemillaGen = 2;
        ventana.Parametros = ParametrosActuales();
        ventana.Parametros.Potencia = 2;
        InteraccionGuionada ui;
        SigueSinTextosLibres(ui);
        ui.EsperaCaja("HACER COMPROBACIONES", plat::RespNo);
        ASSERT_EQ(PreparaGeneracion(QLatin1String(kPonerTodas)), 1);
        IniciaDialogoGen();
        BGenerarClick();
        while (InicioParada != 0 && !PararPulsado)
            ContinuaParada();
        CierraDialogoGen();
    }
    void TearDown() override { FijaVentanaGen(nullptr); }

    // The copy written at the end of the run goes to a folder of this
    // test's own, not to the folder tests run from side by side.
    CarpetaPrograma carpeta;

    // Everything the tests answer of session s at ring start c, as text; the
    // stack is left as it was (a several-room member chooses its room).
    static std::string Respuestas(int s, int c)
    {
        std::ostringstream r;
        const std::vector<SesionRec> antes(Pila, Pila + UltimaSesion + 1);
        LimpiaProfesAula();
        std::int32_t lista[kMaxDesplazadas];
        std::fill(std::begin(lista), std::end(lista), -1);
        r << ConflictosHueco(Pila[s], c, lista, 1) << ':';
        for (std::int32_t d : lista)
            r << d << ',';
        std::copy(antes.begin(), antes.end(), Pila);
        for (int nivel : {1, 2, 100})
            r << ' ' << CumpleContiguidad(Pila[s], c, nivel);
        for (int nivel : {0, 1, 2, 3})
            r << ' ' << ValoraAlternancia(Pila[s], c, nivel);
        return r.str();
    }

    // The answers for a sample of sessions and slots, and how the rings
    // compare and how many stay unplaced after each position.
    static std::string Todo()
    {
        std::ostringstream r;
        const int usadas = NDias * NHoras * 2;
        for (int s = 0; s <= UltimaSesion; s += 37) {
            if (Pila[s].Asig < 0 || Pila[s].Asig >= MaxAsig) continue;
            for (int c = s % 3; c < usadas; c += 5)
                r << s << '@' << c << '=' << Respuestas(s, c) << '\n';
            for (int t = s % 11; t <= UltimaSesion; t += 53)
                r << AnillosEquivalentes(s, t);
            r << '\n';
        }
        for (int i = -1; i <= UltimaSesion; i += 97)
            r << SinColocarTras(i) << ' ';
        r << CuentaSinColocar();
        return r.str();
    }

    VentanaGenMuda ventana;
};

TEST_F(AmbitoRunEscuela, AnswersWithinARunAreThoseOfTheGridsAsTheyStand)
{
    ASSERT_GT(UltimaSesion, 1000);
    std::optional<AmbitoRun> ambito;
    int movidas = 0;
    for (int paso = 0; paso < 6; ++paso) {
        ambito.emplace();
        const std::string antes = Todo();
        // Rings moved by the run's own steps: removed, and some placed
        // elsewhere, also where they are refused.
        for (int s = paso * 7; s <= UltimaSesion; s += 61) {
            if (Pila[s].Inicio < 0) continue;
            const int inicio = InicioAnillo(Pila[s]);
            QuitaSesion(s);
            if (s % 2 == 0) movidas += PonSesion(s, (inicio + 2 * (paso + 1)) % (NDias * NHoras * 2));
        }
        const std::string dentro = Todo();
        ambito.reset();
        EXPECT_EQ(PrimeraDiferencia(dentro, Todo()), "") << "step " << paso;
        EXPECT_NE(dentro, antes) << "step " << paso;
    }
    EXPECT_GT(movidas, 10);
}

TEST_F(AmbitoRunEscuela, AHaltedRunGoesOnWithItsMarkAndANewOneStartsAfresh)
{
    std::uint64_t sello = 0;
    {
        AmbitoRun ambito;
        sello = SelloRun();
        EXPECT_NE(sello, 0u);
    }
    EXPECT_EQ(SelloRun(), 0u);
    EXPECT_EQ(SesionesFijasRun(), nullptr);
    {
        AmbitoRun sigue(true);
        EXPECT_EQ(SelloRun(), sello);
        EXPECT_NE(SesionesFijasRun(), nullptr);
    }
    {
        AmbitoRun otro;
        EXPECT_NE(SelloRun(), sello);
        sello = SelloRun();
    }
    // A model emptied meanwhile is seen, going on or not.
    BorraSolucion(1);
    AmbitoRun sigue(true);
    EXPECT_NE(SelloRun(), sello);
}

TEST_F(AmbitoRunEscuela, AStackRewrittenWithinARunIsReadAgainOnceTheRunSaysSo)
{
    std::optional<AmbitoRun> ambito(std::in_place);
    const std::string antes = Todo();
    // Two sessions of a group change subject, as a data change laid out
    // again would leave them, and the run says the stack changed.
    int cambiadas = 0;
    for (int s = 0; s <= UltimaSesion && cambiadas < 40; s += 13)
        if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].SigConectada == s) {
            std::swap(Pila[s].NomAsg, Pila[s + 1].NomAsg);
            ++cambiadas;
        }
    InvalidaTablasRun();
    const std::string dentro = Todo();
    ambito.reset();
    EXPECT_EQ(PrimeraDiferencia(dentro, Todo()), "");
    EXPECT_NE(dentro, antes);
}

} // namespace
