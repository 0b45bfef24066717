#include "engine/propuestas.h"
#include "engine/sesiones.h"
#include "support/modelo_vacio.h"

#include <cstring>
#include <initializer_list>
#include <QByteArray>
#include <vector>

namespace {

// Groups 0 and 1, teachers 0 and 1, rooms 0 and 1 (room 1 holds two
// sessions at once); stacks built by hand as the stack builder lays them.
class Sesiones : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        Recurso(ListaGrup, NGrup, 0, "1A");
        Recurso(ListaGrup, NGrup, 1, "1B");
        Recurso(ListaProf, NProf, 0, "ANA");
        Recurso(ListaProf, NProf, 1, "LUIS");
        Recurso(ListaAula, NAula, 0, "A1");
        std::memset(Recurso(ListaAula, NAula, 1, "LAB").CUAD, '2', kCeldasCuadro);
        UltimaSesion = 19;
    }

    // Session i of entry i, one hour long, a ring of its own.
    static SesionRec &Ses(int i, int grup, int prof, int aula)
    {
        SesionRec &s = Pila[i];
        s.Asig = i;
        s.Grup = grup;
        s.Prof = prof;
        s.Aula = aula;
        s.Duracion = 2;
        s.Inicio = -1;
        s.SigConectada = i;
        return s;
    }

    // Chains consecutive stack positions into a ring: each points to the one
    // before, the first to the last.
    static void Anillo(std::initializer_list<int> miembros)
    {
        std::vector<int> m(miembros);
        for (std::size_t i = 0; i < m.size(); ++i)
            Pila[m[i]].SigConectada = m[i == 0 ? m.size() - 1 : i - 1];
    }

    // A two-hour session: two one-hour parts chained into a ring.
    static void DosHoras(int i, int grup, int prof, int aula)
    {
        for (int p = 0; p < 2; ++p) {
            SesionRec &s = Ses(i + p, grup, prof, aula);
            s.Asig = i;
            s.Parte = std::int16_t(p);
            s.NPartes = 2;
        }
        Anillo({i, i + 1});
    }

    static QByteArray Rejillas()
    {
        QByteArray b;
        b.append(reinterpret_cast<const char *>(OcupGrup(0)), 2 * kCeldasCuadro * 4);
        b.append(reinterpret_cast<const char *>(OcupProf(0)), 2 * kCeldasCuadro * 4);
        b.append(reinterpret_cast<const char *>(OcupAula(0)), 2 * kCeldasCuadro * kCapasAula * 4);
        return b;
    }
};

TEST_F(Sesiones, LoneSessionIsItsOwnRing)
{
    Ses(3, 0, 0, 0);
    Ses(4, 1, 1, 1);
    EXPECT_EQ(EstanConectadas(3, 3), 1);
    EXPECT_EQ(EstanConectadas(3, 4), 0);
    EXPECT_EQ(EstanConectadas(-1, 3), 0);
    EXPECT_EQ(PrimeraDeAnillo(3), 3);
    EXPECT_EQ(MiembroAnillo(3), 3);
}

TEST_F(Sesiones, RingWalks)
{
    // Members 5, 6, 7 of one connection block; 7 is a placeholder.
    for (int i = 5; i <= 7; ++i)
        Ses(i, 0, 0, 0).Desplaz = std::int16_t(7 - i);
    Pila[7].Asig = IdVacio;
    Anillo({5, 6, 7});
    EXPECT_EQ(EstanConectadas(5, 7), 1);
    EXPECT_EQ(EstanConectadas(7, 6), 1);
    EXPECT_EQ(EstanConectadas(5, 8), 0);
    // Earliest in time among the real members: 6 (offset 1), not the placeholder.
    EXPECT_EQ(PrimeraDeAnillo(5), 6);
    // The head the move lists record: the next real member in stack order.
    EXPECT_EQ(MiembroAnillo(5), 6);
    EXPECT_EQ(MiembroAnillo(6), 5); // 7 is a placeholder: round to the first
    // A damaged ring that never comes back to its start still ends.
    Pila[7].SigConectada = 6;
    EXPECT_EQ(EstanConectadas(5, 9), 0);
    EXPECT_EQ(QuitaSesion(5), -1);
}

TEST_F(Sesiones, TwoHourSessionFillsFourSlots)
{
    DosHoras(0, 0, 0, 0);
    ASSERT_EQ(PonSesion(1, 6), 1); // any member places the whole ring
    EXPECT_EQ(Pila[0].Inicio, 6);
    EXPECT_EQ(Pila[1].Inicio, 8);
    for (int c = 6; c < 10; ++c) {
        const int esperado = c < 8 ? 0 : 1;
        EXPECT_EQ(OcupGrup(0)[c], esperado) << c;
        EXPECT_EQ(OcupProf(0)[c], esperado) << c;
        EXPECT_EQ(OcupAula(0)[c], esperado) << c;
    }
    EXPECT_EQ(OcupGrup(0)[5], -1);
    EXPECT_EQ(OcupGrup(0)[10], -1);
    EXPECT_EQ(SolucionModificada, 1);

    Pila[0].Flags = kFijada;
    EXPECT_EQ(QuitaSesion(1), 8); // the start of the member asked for
    EXPECT_EQ(Pila[0].Flags, 0);  // removal drops fixed and marked
    EXPECT_EQ(Pila[0].Inicio, -1);
    EXPECT_EQ(Pila[1].Inicio, -1);
    for (int c = 6; c < 10; ++c)
        EXPECT_TRUE(OcupGrup(0)[c] == -1 && OcupProf(0)[c] == -1 && OcupAula(0)[c] == -1) << c;
    // An unplaced ring: -1 and nothing changes.
    const QByteArray antes = Rejillas();
    EXPECT_EQ(QuitaSesion(0), -1);
    EXPECT_EQ(Rejillas(), antes);
}

// Any member of a ring that meets another ring's session makes the whole ring
// fail: every grid stays as it was and the ring stays unplaced.
TEST_F(Sesiones, ConflictOfAnyMemberLeavesGridsUnchanged)
{
    struct Caso
    {
        const char *nombre;
        int grupOtra, profOtra, aulaOtra, celdaOtra;
    } casos[] = {
        {"teacher of the first member", 1, 0, 1, 6},
        {"group of the first member", 0, 1, 1, 7},
        {"room of the second member", 1, 1, 0, 9},
        {"teacher of the second member", 1, 0, 1, 8},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        SetUp();
        Ses(5, c.grupOtra, c.profOtra, c.aulaOtra);
        ASSERT_EQ(PonSesion(5, c.celdaOtra), 1);
        DosHoras(0, 0, 0, 0);
        const QByteArray antes = Rejillas();
        EXPECT_EQ(PonSesion(0, 6), 0);
        EXPECT_EQ(Rejillas(), antes);
        EXPECT_EQ(Pila[0].Inicio, -1);
        EXPECT_EQ(Pila[1].Inicio, -1);
        EXPECT_EQ(Pila[5].Inicio, c.celdaOtra);
    }
}

TEST_F(Sesiones, StartOutsideTheWeekIsRefused)
{
    Ses(0, 0, 0, 0).Flags = kMarcada;
    const QByteArray antes = Rejillas();
    for (int inicio : {-1, -2, 60, 280, 100000}) {
        SCOPED_TRACE(inicio);
        SolucionModificada = 0;
        EXPECT_EQ(PonSesion(0, inicio), 0);
        EXPECT_EQ(Pila[0].Inicio, -1);
        EXPECT_EQ(Rejillas(), antes);
        EXPECT_EQ(SolucionModificada, 1);
    }
    // The week's last hour, not its last half hour: the hour would end
    // past the day.
    EXPECT_EQ(PonSesion(0, 59), 0);
    EXPECT_EQ(PonSesion(0, 58), 1);
}

// A ring stands only where every member stays within the ring's day: one
// that would run past the day's end, or start on the next day, leaves the
// whole ring unplaced and the grids as they were, whatever the member has
// of a group, a teacher or a room.
TEST_F(Sesiones, ARingStandsOnlyWhereEveryMemberStaysWithinItsDay)
{
    struct Caso
    {
        const char *nombre;
        int inicio;
        int colocada;
    };
    // Days of 12 half-slots; the last hour starts at 10.
    const Caso casos[] = {{"the last hour", 10, 0}, {"the hour before", 8, 1}, {"the first of the next day", 12, 1}};
    enum { DosMiembros, DosHorasSinRecursos, DosHorasPropias };
    for (int forma : {DosMiembros, DosHorasSinRecursos, DosHorasPropias})
        for (const Caso &c : casos) {
            SetUp();
            if (forma == DosMiembros) {
                // A member a block after the first, of other resources.
                Ses(0, 0, 0, 0);
                Ses(1, 1, 1, 1).Desplaz = 1;
                Anillo({0, 1});
            } else {
                // A two-hour session in a connection with a lone hour; the
                // two hours of no group, teacher or room (or of their own).
                Ses(0, 0, 0, 0);
                const int r = forma == DosHorasSinRecursos ? IdVacio : 1;
                for (int p = 0; p < 2; ++p) {
                    SesionRec &s = Ses(1 + p, r, r, r);
                    s.Asig = 1;
                    s.Parte = std::int16_t(p);
                    s.NPartes = 2;
                }
                Anillo({0, 1, 2});
            }
            const int ultimo = forma == DosMiembros ? 1 : 2;
            const QByteArray antes = Rejillas();
            EXPECT_EQ(PonSesion(0, c.inicio), c.colocada) << forma << " at " << c.nombre;
            if (c.colocada) continue;
            EXPECT_EQ(Rejillas(), antes) << forma << " at " << c.nombre;
            for (int i = 0; i <= ultimo; ++i)
                EXPECT_EQ(Pila[i].Inicio, -1) << forma << " at " << c.nombre << ", session " << i;
            // The member that leaves the day: the second, or the second hour.
            EXPECT_EQ(MiembroFueraDeDia(0, c.inicio), ultimo) << forma << " at " << c.nombre;
        }
}

TEST_F(Sesiones, RoomLayersFillUpAndCloseUp)
{
    Ses(0, 0, 0, 1);
    Ses(1, 1, 1, 1);
    // No group or teacher: only the room can stop them.
    Ses(2, IdVacio, IdVacio, 1);
    Ses(3, IdVacio, IdVacio, 1);
    ASSERT_EQ(PonSesion(0, 4), 1);
    ASSERT_EQ(PonSesion(1, 4), 1);
    const std::int32_t *lab = OcupAula(1);
    EXPECT_EQ(lab[4], 0);
    EXPECT_EQ(lab[kCeldasCuadro + 4], 1);
    // Capacity 2 reached: a third session cannot go in.
    EXPECT_EQ(PonSesion(2, 4), 0);
    EXPECT_EQ(lab[2 * kCeldasCuadro + 4], -1);
    // Removing layer 0 moves layer 1 down.
    EXPECT_EQ(QuitaSesion(0), 4);
    EXPECT_EQ(lab[4], 1);
    EXPECT_EQ(lab[kCeldasCuadro + 4], -1);
    EXPECT_EQ(PonSesion(3, 4), 1);
    EXPECT_EQ(lab[kCeldasCuadro + 4], 3);

    // A "z" slot holds nothing; a plain room one session.
    ListaAula[1].CUAD[20] = 'z';
    EXPECT_EQ(PonSesion(2, 20), 0);
    Ses(4, 1, 1, 0);
    Ses(5, 0, 0, 0);
    ASSERT_EQ(PonSesion(4, 30), 1);
    EXPECT_EQ(PonSesion(5, 30), 0);
}

// One rule for the resources of a session, everywhere.
TEST_F(Sesiones, EffectiveResources)
{
    ListaProf[1].ID = IdVacio; // a deleted record
    struct Caso
    {
        const char *nombre;
        std::int32_t reasig, propio, elegido;
        int esperado;
    } casos[] = {
        {"own", IdVacio, 0, IdVacio, 0},
        {"reassigned first", 0, IdVarios, 1, 0},
        {"pool only for IdVarios", IdVacio, IdVarios, 0, 0},
        {"no pool without IdVarios", IdVacio, IdVacio, 0, -1},
        {"deleted reassigned falls back", 1, 0, IdVacio, 0},
        {"deleted pool", IdVacio, IdVarios, 1, -1},
        {"beyond capacity", 5000, IdVacio, IdVacio, -1},
        {"negative", -3, IdVacio, IdVacio, -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        SesionRec s;
        VaciaSesion(s);
        s.ProfReasig = c.reasig;
        s.Prof = c.propio;
        s.ProfElegido = c.elegido;
        s.AulaReasig = c.reasig;
        s.Aula = c.propio;
        s.AulaElegida = c.elegido;
        s.GrupReasig = c.reasig;
        s.Grup = c.propio;
        EXPECT_EQ(ProfSesion(s), c.esperado);
        if (c.reasig != 1 && c.elegido != 1) {
            EXPECT_EQ(AulaSesion(s), c.esperado);
        }
    }
    SesionRec s;
    VaciaSesion(s);
    s.Grup = IdVarios;
    s.GrupReasig = 1;
    EXPECT_EQ(GrupSesion(s), 1);
    s.GrupReasig = IdVarios;
    EXPECT_EQ(GrupSesion(s), -1);

    // The grids follow the same rule: a pool teacher of a session whose own
    // teacher is not IdVarios occupies nothing.
    Ses(0, 0, IdVacio, IdVacio).ProfElegido = 0;
    ASSERT_EQ(PonSesion(0, 0), 1);
    EXPECT_EQ(OcupProf(0)[0], -1);
    Pila[0].Prof = IdVarios;
    QuitaSesion(0);
    ASSERT_EQ(PonSesion(0, 0), 1);
    EXPECT_EQ(OcupProf(0)[0], 0);
}

TEST_F(Sesiones, MemberStartAndRingStart)
{
    SesionRec s;
    VaciaSesion(s);
    s.Desplaz = 2;
    s.Parte = 1;
    EXPECT_EQ(InicioMiembro(s, 12), 18);
    s.Inicio = 18;
    EXPECT_EQ(InicioAnillo(s), 12);
    MediasHoras = 1;
    EXPECT_EQ(InicioMiembro(s, 12), 15);
    s.Inicio = -1;
    EXPECT_EQ(InicioAnillo(s), -1);
}

TEST_F(Sesiones, ProposalsReplayTheirMoves)
{
    Ses(0, 0, 0, 0);
    Ses(1, 1, 1, 1);
    ASSERT_EQ(PonSesion(0, 10), 1);
    PropuestaRec &p = Propuestas[3];
    std::memset(&p, 0, sizeof p);
    // An empty list changes nothing.
    const QByteArray antes = Rejillas();
    AplicaPropuesta(3);
    EXPECT_EQ(Rejillas(), antes);
    // Move 0 from 10 to 20, put 1 at 10, a free text's note is skipped.
    p.Movimientos[0] = {0, 20, 10};
    p.Movimientos[1] = {1, 10, -1};
    p.Movimientos[2] = {kMovTexto, -1, 30};
    p.NMovimientos = 3;
    AplicaPropuesta(3);
    EXPECT_EQ(Pila[0].Inicio, 20);
    EXPECT_EQ(Pila[1].Inicio, 10);
    EXPECT_EQ(OcupGrup(0)[20], 0);
    EXPECT_EQ(OcupGrup(0)[10], -1);
    EXPECT_EQ(OcupGrup(1)[10], 1);
    // A damaged count reads no further than the list.
    p.NMovimientos = 1000000;
    AplicaPropuesta(3);
    AplicaPropuesta(-1);
    AplicaPropuesta(kPropuestas);
}

TEST_F(Sesiones, AReplayTakesTheRoomsScoredOrPutsEverythingBack)
{
    Ses(0, 0, 0, 0);
    Ses(1, 1, 1, IdVarios);
    Ses(2, 0, 1, 1);
    ASSERT_EQ(PonSesion(0, 10), 1);
    ASSERT_EQ(PonSesion(2, 30), 1);
    Pila[0].Flags = kFijada;
    Pila[2].Flags = kMarcada;
    PropuestaRec &p = Propuestas[4];
    std::memset(&p, 0, sizeof p);
    // 1 goes to 10 in the room chosen when the proposal was scored, though
    // its chosen room has changed since; 0 goes to 20.
    p.Movimientos[0] = {1, 10, -1};
    p.Movimientos[1] = {0, 20, 10};
    p.NMovimientos = 2;
    EleccionesPropuesta[4] = {{1, 1, IdVacio}};
    Pila[1].AulaElegida = 0;
    EXPECT_EQ(AplicaPropuesta(4), 1);
    EXPECT_EQ(Pila[1].AulaElegida, 1);
    EXPECT_EQ(OcupAula(1)[10], 1);
    EXPECT_EQ(OcupAula(0)[10], -1);
    EXPECT_EQ(Pila[0].Inicio, 20);

    // A replay the grids refuse (0 back to 10 and 1 to 30, where 2 stands)
    // leaves every ring as it was, fixed, marked and in its room.
    Pila[0].Flags = kFijada;
    const QByteArray antes = Rejillas();
    p.Movimientos[0] = {0, 10, 20};
    p.Movimientos[1] = {1, 30, 10};
    EleccionesPropuesta[4] = {{1, 0, IdVacio}};
    EXPECT_EQ(AplicaPropuesta(4), 0);
    EXPECT_EQ(Rejillas(), antes);
    EXPECT_EQ(Pila[0].Inicio, 20);
    EXPECT_EQ(Pila[1].Inicio, 10);
    EXPECT_EQ(Pila[1].AulaElegida, 1);
    EXPECT_EQ(Pila[0].Flags, kFijada);
    EXPECT_EQ(Pila[2].Flags, kMarcada);
    EleccionesPropuesta[4].clear();
}

TEST_F(Sesiones, ConnectedComparisons)
{
    // Two rings of two members each, at the same slot, same entries.
    Ses(0, 0, 0, 0).Asig = 7;
    Ses(1, 1, 1, 1).Asig = 8;
    Anillo({0, 1});
    Ses(2, 0, 0, 0).Asig = 8;
    Ses(3, 1, 1, 1).Asig = 7;
    Anillo({2, 3});
    for (int i = 0; i < 4; ++i)
        Pila[i].Inicio = i < 2 ? 10 : 20;
    EXPECT_EQ(ComparaConectadas(0, 2, 10, 20), 1);
    EXPECT_EQ(ComparaConectadas(0, 2, 10, 10), 0);
    EXPECT_EQ(ComparaConectadas(0, -1, 10, 20), 0);
    // Group 0 has entry 7 in ring a and entry 8 in ring b.
    EXPECT_EQ(ComparaConectadasRecurso(0, 2, 10, 20, ListaGrup, 0), 0);
    Pila[2].Asig = 7;
    Pila[3].Asig = 8;
    EXPECT_EQ(ComparaConectadasRecurso(0, 2, 10, 20, ListaGrup, 0), 1);
    EXPECT_EQ(ComparaConectadasRecurso(0, 2, 10, 20, ListaProf, 1), 1);
    // A room changes the match only when rooms count.
    Pila[3].Aula = 0;
    EXPECT_EQ(ComparaConectadasRecurso(0, 2, 10, 20, ListaProf, 1), 0);
    EXPECT_EQ(ComparaConectadasGrupProf(0, 2, 10, 20, ListaProf, 1), 1);
}

TEST_F(Sesiones, LayersForAReader)
{
    Ses(0, 0, 0, 1);
    Ses(1, 1, 1, 1);
    Ses(2, 0, 1, 1);
    std::int32_t *lab = OcupAula(1);
    EXPECT_EQ(OcupaCapaAula(lab, 7, 0, 2), 1);
    EXPECT_EQ(OcupaCapaAula(lab, 7, 0, 2), 1); // its own layer again
    EXPECT_EQ(OcupaCapaAula(lab, 7, 1, 2), 1);
    EXPECT_EQ(OcupaCapaAula(lab, 7, 2, 2), 0);
    EXPECT_EQ(OcupaCapaAula(lab, 7, 2, 0), 0);
    EXPECT_EQ(OcupaCapaAula(lab, 280, 2, 2), 0);
    EXPECT_EQ(lab[7], 0);
    EXPECT_EQ(lab[kCeldasCuadro + 7], 1);
    LiberaCapasAula(lab, 0);
    EXPECT_EQ(lab[7], 1);
    EXPECT_EQ(lab[kCeldasCuadro + 7], -1);
}

// A reader lays stored sessions back into the grids cell for cell as
// PonSesion placed them.
TEST_F(Sesiones, StoredSessionsAreLaidBackAlike)
{
    DosHoras(0, 0, 0, 1);
    Ses(2, 1, 1, 1);
    Ses(3, 0, 1, 0).Desplaz = 1;
    Ses(4, 1, 0, 0);
    Anillo({3, 4});
    ASSERT_EQ(PonSesion(0, 6), 1);
    ASSERT_EQ(PonSesion(2, 6), 1);
    ASSERT_EQ(PonSesion(3, 20), 1);
    const QByteArray colocadas = Rejillas();
    std::fill_n(OcupacionGrup, MaxGrup * kCeldasCuadro, -1);
    std::fill_n(OcupacionProf, MaxProf * kCeldasCuadro, -1);
    std::fill_n(OcupacionAula, MaxAula * kCeldasCuadro * kCapasAula, -1);
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(OcupaSesion(i), 1) << i;
    EXPECT_EQ(Rejillas(), colocadas);
    // A third session in the two-place room finds no layer.
    Ses(5, IdVacio, IdVacio, 1).Inicio = 6;
    EXPECT_EQ(OcupaSesion(5), 0);
    Pila[5].Inicio = -1;
    EXPECT_EQ(OcupaSesion(5), 0);
}

} // namespace
