// A manual move on a generated timetable, as a solution window drives it:
// the session taken out of its cell, put at another through the diagnosis,
// and each answer of the changes viewer followed to its end.
#include "bench/escuela/escuela.h"
#include "coherencia.h"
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

} // namespace
