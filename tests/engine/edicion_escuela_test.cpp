// A manual move on a generated timetable, as a solution window drives it:
// the session taken out of its cell, put at another through the diagnosis,
// and each answer of the changes viewer followed to its end.
#include "bench/escuela/escuela.h"
#include "coherencia.h"
#include "engine/colocar.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/evaluacion.h"
#include "engine/generar.h"
#include "engine/hueco.h"
#include "engine/numerar.h"
#include "engine/poner.h"
#include "engine/propuestas.h"
#include "engine/regenera.h"
#include "engine/valora.h"
#include "guion_edicion.h"
#include "platform/codepage.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"
#include "support/movimientos_escuela.h"
#include "support/ventana_rotulos.h"

#include <algorithm>
#include <vector>

namespace {

class EdicionEscuela : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        ReorganizarAutomat = 0;
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 5);
        InteraccionGuionada ui;
        ASSERT_EQ(Regenera(), 1);
        ASSERT_EQ(Incoherencias(), "");
        Movible();
        ASSERT_GE(s, 0) << "no session to move";
        SolucionModificada = 0;
    }

    // A lone one-hour session of its own teacher and room.
    static bool Sola(int i)
    {
        const SesionRec &x = Pila[i];
        return x.Asig >= 0 && x.Asig < MaxAsig && x.SigConectada == i && x.NCon == IdVacio &&
               x.NConFlex == IdVacio && x.Prof < IdVarios && x.Aula < IdVarios && x.NPartes == 1 &&
               x.Inicio >= 0 && x.Flags == 0;
    }

    static bool Libre(const std::int32_t *o, int c) { return o && o[c] == -1; }

    // The session to move (s) and two targets: `hueco`, where its group,
    // teacher and room are free and nothing is worth saying, and `otra`,
    // where another lone session of its group (o) stands and its teacher and
    // room are free.
    void Movible()
    {
        const int usadas = CeldasUsadas();
        for (int i = 0; i <= UltimaSesion && (hueco < 0 || otra < 0); ++i) {
            if (!Sola(i)) continue;
            const SesionRec &x = Pila[i];
            hueco = otra = -1;
            for (int c = 0; c < usadas; c += 2) {
                if (c == x.Inicio || !Libre(OcupProf(x.Prof), c) || !Libre(OcupAula(x.Aula), c) ||
                    !Libre(OcupProf(x.Prof), c + 1) || !Libre(OcupAula(x.Aula), c + 1))
                    continue;
                const std::int32_t g = OcupGrup(x.Grup)[c];
                if (g == -1 && hueco < 0 && c / CeldasDia() == x.Inicio / CeldasDia()) {
                    // A group's free hours are forbidden to it: this one is opened.
                    char *cuadro = ListaGrup[x.Grup].CUAD;
                    const char antes[2] = {cuadro[c], cuadro[c + 1]};
                    cuadro[c] = cuadro[c + 1] = '.';
                    if (SinAvisos(i, c)) {
                        hueco = c;
                    } else {
                        cuadro[c] = antes[0];
                        cuadro[c + 1] = antes[1];
                    }
                }
                if (g >= 0 && otra < 0 && Sola(g) && Pila[g].NomAsg != x.NomAsg) {
                    otra = c;
                    o = g;
                }
            }
            s = i;
        }
        if (hueco < 0 || otra < 0) s = -1;
    }

    // Whether putting session i at c (with its cell emptied first) raises nothing.
    static bool SinAvisos(int i, int c)
    {
        const int inicio = Pila[i].Inicio;
        QuitaSesion(i);
        std::int32_t lista[kMaxDesplazadas];
        std::fill(std::begin(lista), std::end(lista), -1);
        const bool limpio = CompruebaPoner(Pila[i], c, lista) == 0 && PrefSesion(Pila[i], c) == 1 &&
                            ValoraAlternancia(Pila[i], c, 2) >= 2;
        PonSesion(i, inicio);
        return limpio;
    }

    // Takes s out of its cell of its group's timetable, as a drag begins.
    void Arrastra()
    {
        Valora();
        LimpiaPropuestas(1);
        origen = Pila[s].Inicio;
        AnadeMovimiento(MiembroAnillo(s), -1, origen);
        deshace = DeshaceEdicion{};
        deshace.Anota(s);
        SesionMovida = s;
        const int dia = CeldasDia();
        QuitaCelda(ListaGrup, Pila[s].Grup, origen / dia, origen % dia);
    }

    int Suelta(int celda)
    {
        const int dia = CeldasDia();
        return PonEnCelda(celda / dia, celda % dia, ListaGrup, Pila[s].Grup);
    }

    static std::vector<std::int32_t> Inicios()
    {
        std::vector<std::int32_t> v;
        for (int i = 0; i <= UltimaSesion; ++i)
            v.push_back(Pila[i].Inicio);
        return v;
    }

    int s = -1, o = -1, hueco = -1, otra = -1, origen = -1;
    DeshaceEdicion deshace;
};

TEST_F(EdicionEscuela, AMoveWithNothingToSayIsMadeWithoutTheViewer)
{
    CambiosGuionados cambios; // no answer: the viewer must not show
    Arrastra();
    EXPECT_EQ(Suelta(hueco), 0);
    EXPECT_TRUE(cambios.vistos.empty());
    EXPECT_EQ(Pila[s].Inicio, hueco);
    EXPECT_EQ(SolucionModificada, 1);
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(EdicionEscuela, NoPonerPutsTheSessionBackFixedAsItWas)
{
    Pila[s].Flags = kFijada;
    const std::vector<std::int32_t> antes = Inicios();
    CambiosGuionados cambios;
    cambios.Responde(plat::RespCancelar);
    Arrastra();
    EXPECT_EQ(Suelta(otra), 2);
    ASSERT_EQ(cambios.vistos.size(), 1u);
    const VerCambios &v = cambios.vistos[0];
    EXPECT_EQ(v.Modo, 1);
    EXPECT_FALSE(v.Imposible);
    ASSERT_GE(v.Lineas.size(), 3);
    EXPECT_TRUE(v.Lineas[0].startsWith(QStringLiteral("Para poner "))) << v.Lineas[0].toStdString();
    EXPECT_TRUE(v.Lineas[0].endsWith(TextoOrigenDestino(otra).prepend(QStringLiteral(" -> "))));
    EXPECT_TRUE(v.Lineas.contains(QStringLiteral("Es necesario desplazar: ")));
    EXPECT_EQ(
        v.Lineas.back(), QStringLiteral(" - ") + [this] {
            char b[kEtiquetaSesion];
            return plat::DesdeAnsi(EtiquetaSesion(Pila[o], b));
        }());
    // Nothing was placed; the drag's way back restores the session.
    EXPECT_EQ(Pila[s].Inicio, -1);
    EXPECT_EQ(Pila[o].Inicio, antes[std::size_t(o)]);
    EXPECT_EQ(deshace.Deshaz(), 1);
    EXPECT_EQ(Inicios(), antes);
    EXPECT_EQ(Pila[s].Flags, kFijada);
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(EdicionEscuela, PonerDisplacesTheOtherSessionAndListsIt)
{
    CambiosGuionados cambios;
    cambios.Responde(plat::RespOk);
    Arrastra();
    EXPECT_EQ(Suelta(otra), kPropuestaTrabajo);
    EXPECT_EQ(Pila[s].Inicio, otra);
    EXPECT_EQ(Pila[o].Inicio, -1);
    EXPECT_EQ(Desplazadas[0], o);
    EXPECT_EQ(Desplazadas[1], -1);
    // The moves: the drag's removal, the placing, the displaced ring's removal.
    ASSERT_EQ(NMovimientos, 3);
    EXPECT_EQ(Movimientos[1].Destino, otra);
    EXPECT_EQ(Movimientos[2].Cabeza, o);
    EXPECT_EQ(Movimientos[2].Origen, otra);
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(EdicionEscuela, PonerDesplazadasPlacesTheDisplacedSessionWithTheGenerator)
{
    CarpetaPrograma carpeta;
    VentanaGenMuda ventana;
    FijaVentanaGen(&ventana);
    CambiosGuionados cambios;
    cambios.Responde(plat::RespSi);
    Arrastra();
    ASSERT_EQ(Suelta(otra), 6);
    EXPECT_EQ(Desplazadas[0], o);
    EventosDatos = 1;
    ASSERT_EQ(PreparaGeneracion(QLatin1String(kPonerDesplazadas)), 1);
    IniciaDialogoGen();
    BGenerarClick();
    CierraDialogoGen();
    FijaVentanaGen(nullptr);
    EXPECT_EQ(Pila[s].Inicio, otra);
    EXPECT_GE(Pila[o].Inicio, 0);
    EXPECT_NE(Pila[o].Inicio, otra);
    EXPECT_EQ(Incoherencias(), "");
}

// The displaced session's one way back is the cell the user put the moved
// session on (its group has no other free cell, and its own entry closes
// the moved session's old cell; every other ring of the group is fixed):
// the run holds the moved session there, so the displaced one stays
// unplaced and the run stops on it; the moved session keeps its own flags
// and nothing else moves.
TEST_F(EdicionEscuela, PonerDesplazadasKeepsTheMovedSessionWhereTheUserPutIt)
{
    CarpetaPrograma carpeta;
    CambiosGuionados cambios;
    cambios.Responde(plat::RespSi);
    Arrastra();
    ASSERT_EQ(Suelta(otra), 6);
    const int g = Pila[s].Grup;
    for (int c = 0; c < CeldasUsadas(); ++c)
        if (OcupGrup(g)[c] == -1 && (c < origen || c >= origen + Pila[s].Duracion))
            ListaGrup[g].CUAD[c] = 'z';
    ListaAsig[Pila[o].Asig].CUAD[origen] = ListaAsig[Pila[o].Asig].CUAD[origen + 1] = 'z';
    for (int i = 0; i <= UltimaSesion; ++i)
        if (i != s && i != o && Pila[i].Inicio >= 0 && OcupGrup(g)[Pila[i].Inicio] == i)
            Pila[i].Flags = kFijada;
    const std::vector<std::int32_t> antes = Inicios();
    const std::uint32_t epoca = EpocaSolucion;

    VentanaRotulos ventana;
    ventana.Parametros.Potencia = 3;
    FijaVentanaGen(&ventana);
    ASSERT_EQ(PreparaGeneracion(QLatin1String(kPonerDesplazadas)), 1);
    IniciaDialogoGen();
    BGenerarClick();
    if (ventana.BotonesVisibles == BotonesGen::Reposo) ContinuaParada();
    CierraDialogoGen();
    FijaVentanaGen(nullptr);

    EXPECT_TRUE(ventana.Vio("NO PUEDO COLOCAR"));
    EXPECT_TRUE(ventana.rotulos.back().contains(QStringLiteral("F I N")));
    for (int i = 0; i < int(antes.size()); ++i) {
        const int k = SesionSeguida(i, epoca);
        ASSERT_GE(k, 0);
        EXPECT_EQ(Pila[k].Inicio, i == s ? otra : antes[std::size_t(i)]) << "session " << i;
    }
    EXPECT_EQ(Pila[SesionSeguida(s, epoca)].Flags, 0);
    EXPECT_EQ(Incoherencias(), "");
}

TEST_F(EdicionEscuela, AFixedSessionInTheWayMakesTheMoveImpossible)
{
    Pila[o].Flags = kFijada;
    const std::vector<std::int32_t> antes = Inicios();
    CambiosGuionados cambios;
    cambios.Responde(plat::RespCancelar);
    Arrastra();
    EXPECT_EQ(Suelta(otra), 2);
    ASSERT_EQ(cambios.vistos.size(), 1u);
    const VerCambios &v = cambios.vistos[0];
    EXPECT_TRUE(v.Imposible);
    EXPECT_TRUE(v.Lineas.back() == QStringLiteral("¡¡¡Imposible colocar la sesión!!!"));
    bool fija = false;
    for (const QString &l : v.Lineas)
        fija = fija || l.startsWith(QStringLiteral("Es necesario desplazar una sesión fija: ("));
    EXPECT_TRUE(fija);
    EXPECT_EQ(deshace.Deshaz(), 1);
    EXPECT_EQ(Inicios(), antes);
    EXPECT_EQ(Pila[o].Flags, kFijada);
}

TEST_F(EdicionEscuela, PuttingAPlacedSessionTakesAnIdenticalUnplacedOneOrSaysAllArePlaced)
{
    // Every session of the entry is placed.
    SesionMovida = s;
    InteraccionGuionada ui;
    ui.EsperaCaja("Todas las sesiones idénticas", plat::RespOk);
    const int inicio = Pila[s].Inicio;
    EXPECT_EQ(Suelta(hueco), 0);
    EXPECT_EQ(Pila[s].Inicio, inicio);
}

// A session moved onto a cell that a ring of a connection holds, on a
// generated school: the ring is displaced whole, and "Poner desplazadas"
// places it or stops on it with its banner, the session the user moved
// staying where the user put it and nothing else changing.
class DesplazaConexion : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        ReorganizarAutomat = 0;
        SemillaGen = 1;
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 5);
        InteraccionGuionada ui;
        ASSERT_EQ(Regenera(), 1);
        ASSERT_EQ(Incoherencias(), "");
        Busca();
        ASSERT_GE(s, 0) << "no lone session of a group of a connection's ring";
        SolucionModificada = 0;
    }
    void TearDown() override
    {
        FijaVentanaGen(nullptr);
        SemillaGen.reset();
    }

    void Busca()
    {
        const movimientos::SobreConexion m = movimientos::BuscaSobreConexion();
        s = m.sesion;
        anillo = m.anillo;
        destino = m.destino;
        grupo = m.grupo;
    }

    // The session dragged from its cell of its group's timetable onto the
    // ring's start; the viewer answers `respuesta`.
    int Mueve(int respuesta)
    {
        CambiosGuionados cambios;
        cambios.Responde(respuesta);
        Valora();
        LimpiaPropuestas(1);
        origen = Pila[s].Inicio;
        AnadeMovimiento(MiembroAnillo(s), -1, origen);
        SesionMovida = s;
        const int dia = CeldasDia();
        QuitaCelda(ListaGrup, grupo, origen / dia, origen % dia);
        return PonEnCelda(destino / dia, destino % dia, ListaGrup, grupo);
    }

    // Every free cell of group g's week closed to it ('z'), but `abierta`.
    static void CierraLibres(int g, int abierta)
    {
        for (int c = 0; c < CeldasUsadas(); ++c)
            if (OcupGrup(g)[c] == -1 && c != abierta) ListaGrup[g].CUAD[c] = 'z';
    }

    // "Poner desplazadas" run at `potencia`, continued after every stop as
    // the dialog's timer does, until its end.
    void PonDesplazadas(int potencia)
    {
        ventana.Parametros.Potencia = potencia;
        FijaVentanaGen(&ventana);
        ASSERT_EQ(PreparaGeneracion(QLatin1String(kPonerDesplazadas)), 1);
        IniciaDialogoGen();
        BGenerarClick();
        for (int vueltas = 0; ventana.BotonesVisibles == BotonesGen::Reposo && vueltas < 50; ++vueltas)
            ContinuaParada();
        CierraDialogoGen();
        FijaVentanaGen(nullptr);
    }

    struct Estado
    {
        std::int32_t inicio;
        std::uint8_t flags;
        bool operator==(const Estado &) const = default;
    };
    static std::vector<Estado> Sesiones()
    {
        std::vector<Estado> v;
        for (int i = 0; i <= UltimaSesion; ++i)
            v.push_back({Pila[i].Inicio, Pila[i].Flags});
        return v;
    }
    bool EnAnillo(int i) const { return EstanConectadas(anillo, i) != 0; }

    int s = -1, anillo = -1, destino = -1, grupo = -1, origen = -1;
    CarpetaPrograma carpeta;
    VentanaRotulos ventana;
};

TEST_F(DesplazaConexion, TheRingIsListedWholeAndTheMovedSessionAsPutByHand)
{
    ASSERT_EQ(Mueve(plat::RespSi), 6);
    bool conexion = false;
    for (std::int32_t d : Desplazadas)
        if (d >= 0) {
            EXPECT_FALSE(EstanConectadas(d, s)) << "the moved session is not displaced";
            conexion = conexion || EnAnillo(d);
        }
    EXPECT_TRUE(conexion);
    EXPECT_EQ(PuestasAMano[0], s);
    EXPECT_EQ(PuestasAMano[1], -1);
    RecorreAnillo(anillo, [](int, SesionRec &m) {
        EXPECT_EQ(m.Inicio, -1);
        return true;
    });
}

// A block of two hours dragged by its hour that a move names by another
// member than its drag's removal: it is put by hand, not displaced; the
// lesson it lands on is displaced.
TEST_F(DesplazaConexion, ABlockDraggedIsPutByHandNotDisplaced)
{
    const movimientos::Bloque b = movimientos::BuscaBloque();
    ASSERT_GE(b.bloque, 0);
    // The drag's removal names the ring as the solution window does: the
    // member after the smallest index its links reach.
    int cabeza = b.bloque, inicio = 1000;
    RecorreAnillo(b.bloque, [&](int, SesionRec &m) {
        cabeza = std::min(cabeza, m.SigConectada);
        inicio = std::min(inicio, m.Inicio);
        return true;
    });
    CambiosGuionados cambios;
    cambios.Responde(plat::RespSi);
    Valora();
    LimpiaPropuestas(1);
    AnadeMovimiento(MiembroAnillo(cabeza), -1, inicio);
    SesionMovida = b.bloque;
    const int dia = CeldasDia();
    QuitaCelda(ListaGrup, b.grupo, inicio / dia, inicio % dia);
    ASSERT_EQ(PonEnCelda(b.destino / dia, b.destino % dia, ListaGrup, b.grupo), 6);
    EXPECT_EQ(InicioAnillo(Pila[b.bloque]), b.destino);
    bool otra = false;
    for (std::int32_t d : Desplazadas)
        if (d >= 0) {
            EXPECT_FALSE(EstanConectadas(d, b.bloque)) << "the block is not displaced";
            otra = otra || d == b.otra;
        }
    EXPECT_TRUE(otra);
    EXPECT_TRUE(EstanConectadas(PuestasAMano[0], b.bloque));
    EXPECT_EQ(PuestasAMano[1], -1);
}

// The group of the ring left as it is, with no free cell but the moved
// session's origin, or with none.
enum class Cierre { Ninguno, SalvoOrigen, Todo };
struct CasoDesplazadas
{
    Cierre cierre;
    int potencia;
    const char *nombre;
};

class PonDesplazadasConexion : public DesplazaConexion, public ::testing::WithParamInterface<CasoDesplazadas>
{
};

// The run tries every ring the move displaced: each ends placed, or unplaced
// after the run stopped on it with "NO PUEDO COLOCAR"; "F I N" comes last.
// The session moved by hand stays where the user put it, its flags as they
// were, however much room its old cell would make; a ring with no place
// left stops the run. At power 1 (no ring displaced by the search) nothing
// else moves; above it the search may move other rings, but every ring
// placed before stays placed and none unplaced is placed.
TEST_P(PonDesplazadasConexion, EveryDisplacedRingIsTriedAroundTheMovedSession)
{
    const CasoDesplazadas caso = GetParam();
    ASSERT_EQ(Mueve(plat::RespSi), 6);
    const std::vector<Estado> antes = Sesiones();
    if (caso.cierre != Cierre::Ninguno) CierraLibres(grupo, caso.cierre == Cierre::SalvoOrigen ? origen : -1);
    std::vector<int> listadas;
    for (std::int32_t d : Desplazadas)
        if (d >= 0) listadas.push_back(d);
    auto listada = [&](int i) {
        return std::any_of(listadas.begin(), listadas.end(),
                           [i](int d) { return EstanConectadas(d, i) != 0; });
    };
    std::vector<bool> desplazada(antes.size()), delAnillo(antes.size());
    for (int i = 0; i < int(antes.size()); ++i) {
        desplazada[std::size_t(i)] = listada(i);
        delAnillo[std::size_t(i)] = EnAnillo(i);
    }
    // The run rebuilds the stack in its order: sessions are followed.
    const std::uint32_t epoca = EpocaSolucion;
    ASSERT_NO_FATAL_FAILURE(PonDesplazadas(caso.potencia));
    auto ahora = [epoca](int i) { return SesionSeguida(i, epoca); };

    const int movida = ahora(s);
    ASSERT_GE(movida, 0);
    EXPECT_EQ(Pila[movida].Inicio, destino) << "where the user put it";
    EXPECT_EQ(Pila[movida].Flags, 0);
    ASSERT_FALSE(ventana.rotulos.empty());
    EXPECT_TRUE(ventana.rotulos.back().contains(QLatin1String("F I N")));
    bool sinColocar = false;
    for (int i = 0; i < int(antes.size()); ++i) {
        const int k = ahora(i);
        if (!TieneAsig(Pila[i]) && k < 0) continue;
        ASSERT_GE(k, 0) << "session " << i << " followed";
        if (!TieneAsig(Pila[k]) || i == s) continue;
        const SesionRec &x = Pila[k];
        if (desplazada[std::size_t(i)]) {
            sinColocar = sinColocar || x.Inicio == -1;
            if (caso.cierre == Cierre::Todo && delAnillo[std::size_t(i)]) {
                EXPECT_EQ(x.Inicio, -1) << "the ring has no place";
            }
            continue;
        }
        const Estado &a = antes[std::size_t(i)];
        if (caso.potencia == 1) {
            EXPECT_EQ((Estado{x.Inicio, x.Flags}), a) << "session " << i;
        } else {
            EXPECT_EQ(x.Inicio >= 0, a.inicio >= 0) << "session " << i;
        }
    }
    EXPECT_EQ(ventana.Vio("NO PUEDO COLOCAR"), sinColocar);
    if (caso.cierre == Cierre::Todo) {
        EXPECT_TRUE(sinColocar);
    }
    EXPECT_EQ(Incoherencias(), "");
}

INSTANTIATE_TEST_SUITE_P(Casos, PonDesplazadasConexion,
                         ::testing::Values(CasoDesplazadas{Cierre::Ninguno, 1, "OpenPower1"},
                                           CasoDesplazadas{Cierre::Ninguno, 3, "OpenPower3"},
                                           CasoDesplazadas{Cierre::SalvoOrigen, 3, "OnlyTheOriginFree"},
                                           CasoDesplazadas{Cierre::Todo, 1, "NoPlacePower1"},
                                           CasoDesplazadas{Cierre::Todo, 3, "NoPlacePower3"}),
                         [](const ::testing::TestParamInfo<CasoDesplazadas> &i) { return i.param.nombre; });

} // namespace
