// A teacher's timetable fixed by hand on a generated school, as a timetable
// manager does it: one of its sessions fixed, then that state spread over
// the whole timetable. The runs that keep fixed sessions leave every one of
// them where it was while they move the others; spreading an unfixed
// session's state over the whole solution fixes nothing.
#include "bench/escuela/escuela.h"
#include "coherencia.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/numerar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <map>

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

} // namespace
