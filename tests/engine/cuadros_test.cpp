#include "engine/cuadros.h"

#include "engine/claves.h"
#include "support/modelo_vacio.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// Five days of six hours: 60 half-slots, 12 a day.
class Cuadros : public ModeloVacio
{
protected:
    static std::string Dia(const char *cuadro, int dia) { return std::string(cuadro + dia * 12, 12); }
    static void Codigos(char *pref, const char *texto)
    {
        std::memset(pref, 0, kAnchoPref);
        std::memcpy(pref, texto, std::strlen(texto));
    }
};

TEST_F(Cuadros, PreferenceCodesExpandIntoTheDay)
{
    struct Caso
    {
        const char *codigos;
        int modo;
        std::string lunes, martes, viernes;
    } casos[] = {
        {"Ax26", 0, "..xxxx......", "............", "............"},
        {"@p02", 0, "pp..........", "pp..........", "pp.........."},
        {"Ex0:", 0, "............", "............", "xxxxxxxxxx.."},
        // A range past the day's end stops at it; days past NDias, counts and
        // the alternation mark are no grid codes.
        {"Bz8Z", 0, "............", "........zzzz", "............"},
        {"Fx04Gx043x04T@@@", 0, "............", "............", "............"},
        {"Bx\x01"
         "4",
         0, "............", "xxxx........", "............"},
        // Placement codes only outside mode 0; later items win.
        {"Ao04Ax02", 0, "xx..........", "............", "............"},
        {"Ao04Ax02", 1, "xxoo........", "............", "............"},
        {"AB1@AI02Ai46", 1, "............", "............", "............"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigos);
        char pref[kAnchoPref];
        Codigos(pref, c.codigos);
        char cuadro[kCeldasCuadro];
        std::memset(cuadro, '.', sizeof cuadro);
        ExpandePref(cuadro, pref, c.modo);
        EXPECT_EQ(Dia(cuadro, 0), c.lunes);
        EXPECT_EQ(Dia(cuadro, 1), c.martes);
        EXPECT_EQ(Dia(cuadro, 4), c.viernes);
        EXPECT_EQ(std::string(cuadro + 60, 220), std::string(220, '.'));
    }
}

TEST_F(Cuadros, MergeModes)
{
    struct Caso
    {
        int modo;
        char destino, origen, resultado;
    } casos[] = {
        {0, 'x', '.', 'x'}, {0, 'z', 'p', 'z'}, {0, 'x', 'p', 'x'}, {0, 'p', 'x', 'x'}, {0, '.', 'z', 'z'},
        {0, 'o', 'p', 'p'}, {0, 'p', 'o', 'p'}, {0, '.', 'a', '.'}, {0, '.', '3', '.'}, {1, 'p', 'o', 'o'},
        {1, 'x', 'o', 'x'}, {1, '.', 'a', 'a'}, {1, 'd', 'a', 'a'}, {1, 'a', 'd', 'd'}, {1, '.', 'd', '.'},
        {1, '.', 'x', '.'}, {1, '.', '2', '.'}, {1, 'o', 'a', 'o'}, {2, '.', 'd', 'd'}, {2, 'a', 'd', 'a'},
        {2, 'p', 'x', 'x'}, {2, 'd', 'o', 'o'}, {2, '.', 'a', 'a'}, {3, '.', 'x', '.'},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.modo) + " " + c.destino + " <- " + c.origen);
        char destino[kCeldasCuadro], origen[kCeldasCuadro];
        std::memset(destino, c.destino, sizeof destino);
        std::memset(origen, c.origen, sizeof origen);
        CombinaCuad(destino, origen, c.modo);
        EXPECT_EQ(destino[0], c.resultado);
        EXPECT_EQ(destino[59], c.resultado);
        EXPECT_EQ(destino[60], c.destino); // only the slots in use
    }
}

TEST_F(Cuadros, EntryGridGathersItsResourcesAndConnection)
{
    Recurso(ListaProf, NProf, 0, "ANA").CUAD[3] = 'o';
    Codigos(ListaProf[0].PREF, "Bp00");
    Recurso(ListaGrup, NGrup, 0, "1A").CUAD[4] = 'p';
    Recurso(ListaAula, NAula, 0, "A1").CUAD[5] = '2';
    for (int i = 0; i < 3; ++i) {
        AsigRec &e = ListaAsig[i];
        e.ID = i;
        e.IdProf = i == 0 ? 0 : IdVacio;
        e.IdGrup = i == 0 ? 0 : IdVacio;
        e.IdAula = i == 0 ? 0 : IdVarios;
        e.NCON = i < 2 ? 4 : IdVacio;
    }
    NAsig = 3;
    ListaAsig[0].CUAD[3] = 'p';
    ListaAsig[0].CUAD[4] = 'x';
    ListaAsig[1].CUAD[7] = 'z'; // another entry of connection 4
    ListaAsig[2].CUAD[8] = 'z'; // not connected
    Codigos(ListaAsig[0].PREF, "Ax9:");

    char cuadro[kCeldasCuadro];
    std::memset(cuadro, '.', sizeof cuadro);
    ComponeCuad(0, cuadro, kModoRestricciones);
    EXPECT_EQ(Dia(cuadro, 0), "...px..z.x..");
    std::memset(cuadro, '.', sizeof cuadro);
    ComponeCuad(0, cuadro, kModoRestricciones);
    ComponeCuad(0, cuadro, kModoColocacion);
    EXPECT_EQ(Dia(cuadro, 0), "...ox..z.x..");
    // The same through the connection's entry list, once the keys are current.
    AnexoConex[4].Asigs = {0, 1, -1};
    ClavesPendientes = 0;
    std::memset(cuadro, '.', sizeof cuadro);
    ComponeCuad(1, cuadro, kModoRestricciones);
    EXPECT_EQ(Dia(cuadro, 0), "...px..z.x..");
    ClavesPendientes = 1;
    std::memset(cuadro, '.', sizeof cuadro);
    ComponeCuad(2, cuadro, kModoTodo);
    EXPECT_EQ(Dia(cuadro, 0), "........z...");
}

TEST_F(Cuadros, RoomCapacity)
{
    char cuadro[kCeldasCuadro];
    std::memset(cuadro, '.', sizeof cuadro);
    std::memcpy(cuadro + 10, "331", 3);
    std::memcpy(cuadro + 20, "0z9p", 4);
    struct Caso
    {
        int primera, n, capacidad;
    } casos[] = {
        {10, 3, 1}, {10, 2, 3}, {11, 1, 3},  {20, 1, 9}, {20, 2, 0},  {22, 1, 9},
        {23, 1, 1}, {10, 0, 9}, {279, 5, 1}, {-3, 4, 1}, {300, 2, 9},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CapacidadAula(cuadro, c.primera, c.n), c.capacidad) << c.primera << " " << c.n;
}

TEST_F(Cuadros, AvailableHalfSlots)
{
    char libre[kCeldasCuadro];
    std::memset(libre, '.', sizeof libre);
    char dosDias[kCeldasCuadro];
    std::memcpy(dosDias, libre, sizeof dosDias);
    std::memset(dosDias + 2, 'x', 4);      // Monday, half-slots 2 to 5
    std::memset(dosDias + 12 + 2, 'z', 4); // Tuesday
    char aula[kCeldasCuadro];
    std::memcpy(aula, libre, sizeof aula);
    std::memcpy(aula, "30zxpoad", 8);
    struct Caso
    {
        const char *nombre;
        const char *cuadro;
        const char *codigos;
        int disponibles;
    } casos[] = {
        {"free week", libre, nullptr, 60},
        {"three free days of 2 to 5", libre, "3x26", 48},
        {"two of them forbidden already", dosDias, "3x26", 48},
        {"forbidden days, no codes", dosDias, nullptr, 52},
        {"more days than the week", libre, "9x26", 40},
        {"a range past the day", libre, "2x0Z", 36},
        {"a range backwards", libre, "2x60", 60},
        {"codes of a day, the later item wins", libre, "Ax06@p01", 55},
        {"room digits, 0 holds none", aula, nullptr, 3 + 4 + 52},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        char pref[kAnchoPref];
        if (c.codigos) Codigos(pref, c.codigos);
        EXPECT_EQ(CuentaDisponibles(c.cuadro, c.codigos ? pref : nullptr), c.disponibles);
    }
    NHoras = 4; // lowered: the same codes read nothing of the next day
    char pref[kAnchoPref];
    Codigos(pref, "1x0;");
    EXPECT_EQ(CuentaDisponibles(libre, pref), 40 - 8);
}

TEST_F(Cuadros, GapsForbiddenAndUnwanted)
{
    ProfRec &p = Recurso(ListaProf, NProf, 2, "ANA");
    std::int32_t *o = OcupProf(2);
    // Monday: sessions at 0, 1 and 5 of one block: 3 gaps. Tuesday: at 16
    // and 18, on both sides of the break after hour 3: no gap across it.
    for (int c : {0, 1, 5, 16, 18})
        o[c] = 7;
    Corte1 = 3;
    p.CUAD[5] = 'x';
    p.CUAD[1] = 'p';
    Codigos(p.PREF, "Bz:<"); // Tuesday's last hour "z"
    Huecos h = CuentaHuecos(ListaProf, 2);
    EXPECT_EQ(h.Huecos, 3);
    EXPECT_EQ(h.Prohibidas, 1);
    EXPECT_EQ(h.NoDeseadas, 2);
    o[22] = 9;
    h = CuentaHuecos(ListaProf, 2);
    EXPECT_EQ(h.Huecos, 3 + 3);
    EXPECT_EQ(h.Prohibidas, 2);
    EXPECT_EQ(h.NoDeseadas, 3);
    Corte1 = 0;
    h = CuentaHuecos(ListaProf, 2);
    EXPECT_EQ(h.Huecos, 3 + 4);
    EXPECT_EQ(CuentaHuecos(ListaProf, -1).Huecos, 0);
    EXPECT_EQ(CuentaHuecos(nullptr, 2).Huecos, 0);
}

// The counts read each day as a mask of its slots: the same as slot by slot
// for any occupancy, codes and breaks, a block ending at the day's last slot
// and a break on the first.
TEST_F(Cuadros, GapsCountedAsAPlainWalkOfTheSlots)
{
    ProfRec &p = Recurso(ListaProf, NProf, 3, "LUIS");
    std::int32_t *o = OcupProf(3);
    std::mt19937 azar(29);
    const char codigos[] = ".pxz";
    for (int vuelta = 0; vuelta < 200; ++vuelta) {
        for (int c = 0; c < 60; ++c) {
            o[c] = azar() % 3 == 0 ? std::int32_t(azar() % 50) : -1;
            p.CUAD[c] = codigos[azar() % 4];
        }
        Corte1 = int(azar() % 7);
        Corte2 = int(azar() % 7);
        Huecos esperado;
        for (int d = 0; d < 5; ++d) {
            int n = 0, menor = 0, mayor = 0;
            for (int h = 0; h <= 12; ++h) {
                const bool corte = h == 12 || (Corte1 > 0 && h == 2 * Corte1) || (Corte2 > 0 && h == 2 * Corte2);
                if (corte && n > 0) esperado.Huecos += mayor - menor - n + 1;
                if (corte) n = 0;
                if (h == 12 || o[d * 12 + h] == -1) continue;
                if (n++ == 0) menor = h;
                mayor = h;
                esperado.Prohibidas += p.CUAD[d * 12 + h] >= 'x';
                esperado.NoDeseadas += p.CUAD[d * 12 + h] >= 'p';
            }
        }
        const Huecos h = CuentaHuecos(ListaProf, 3, p.CUAD);
        ASSERT_EQ(h.Huecos, esperado.Huecos) << vuelta;
        ASSERT_EQ(h.Prohibidas, esperado.Prohibidas) << vuelta;
        ASSERT_EQ(h.NoDeseadas, esperado.NoDeseadas) << vuelta;
    }
}

// Weekly loads: entries by their hours, connected entries by their own
// sessions outside the connection and the connection once, pool teachers by
// the hours of their groups.
TEST_F(Cuadros, WeeklyLoads)
{
    const char *nombres[] = {"MAT", "LEN"};
    for (int i = 0; i < 2; ++i) {
        ListaNomAsg[i].ID = i;
        std::strcpy(ListaNomAsg[i].ABREV, nombres[i]);
        ListaNomAsg[i].POND = std::int8_t(2 + i);
    }
    NNomAsg = 2;
    GrupRec &g = Recurso(ListaGrup, NGrup, 0, "1A");
    std::strcpy(g.NIVEL, "1ESO");
    std::strcpy(g.CURSO, "A");
    Recurso(ListaGrup, NGrup, 1, "1B");
    Recurso(ListaProf, NProf, 0, "ANA");
    Recurso(ListaProf, NProf, 1, "LUIS");
    Recurso(ListaAula, NAula, 0, "A1");
    auto entrada = [](int i, const char *asig, const char *grup, const char *prof, const char *horas,
                      const char *sesi, const char *sesicon, int ncon) -> AsigRec & {
        AsigRec &e = ListaAsig[i];
        e.ID = i;
        std::strcpy(e.ASIG, asig);
        std::strcpy(e.GRUP, grup);
        std::strcpy(e.PROF, prof);
        std::strcpy(e.AULA[0], "A1");
        std::strcpy(e.NHORAS, horas);
        std::strcpy(e.SESI, sesi);
        std::strcpy(e.SESICON, sesicon);
        e.NCON = std::int16_t(ncon);
        NAsig = std::max(NAsig, i + 1);
        return e;
    };
    entrada(0, "MAT", "1A", "ANA", "3", "111", "", IdVacio);
    // Connection 6: both groups two hours at once; 1A's entry has one more
    // session of its own.
    entrada(1, "LEN", "1A", "ANA", "3", "21", "2", 6);
    entrada(2, "LEN", "1B", "LUIS", "2", "2", "2", 6);
    // The pool entry of 1ESO A: 3 hours a week.
    entrada(3, "MAT", "1A", "*", "3", "111", "", IdVacio);
    AsigProfRec &f = ListaAsigProf[0];
    f.ID = 0;
    std::strcpy(f.ASIG, "MAT");
    std::strcpy(f.NIVEL, "1ESO");
    std::strcpy(f.CURSO, "A");
    std::strcpy(f.PR[4], "LUIS");
    f.NGR[4] = 2;
    NAsigProf = 1;
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);

    EXPECT_EQ(CargaGrup(0), 6 + 2 + 4 + 6); // MAT, LEN outside, the connection, the pool entry
    EXPECT_EQ(CargaGrup(1), 4);
    EXPECT_EQ(CargaHoraria(1, 0), CargaGrup(0));
    EXPECT_EQ(CargaProf(0), 6 + 2 + 4);
    EXPECT_EQ(CargaHoraria(2, 1), 4 + 12); // two groups of 3 hours from the pool
    EXPECT_EQ(CargaAula(0), 6 + 2 + 4 + 6);
    EXPECT_EQ(CargaHoraria(3, 0), CargaAula(0));
    EXPECT_EQ(CargaHoraria(4, 0), 0);
    EXPECT_EQ(HorasAsigNivel("MAT", "1ESO", "A"), 6);
    EXPECT_EQ(HorasAsigNivel("LEN", "1ESO", "A"), 0);
    EXPECT_EQ(HorasAsigNivel("MAT", "2ESO", "A"), 0);

    // Ponderation: MAT 2 x 6 twice, LEN 3 x 6 once for its connection.
    EXPECT_EQ(PonderacionGrupo(0, 18), (2 * 6 + 3 * 6 + 2 * 6) / 18 + 1);
    EXPECT_EQ(PonderacionGrupo(0, 0), 1);
    EXPECT_EQ(PonderacionGrupo(1, 4), 3 * 4 / 4 + 1);
}

} // namespace
