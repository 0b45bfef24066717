// The structure of the week changed while the solution is kept: an hour or
// a day inserted or deleted on a generated school with its timetable, every
// placed session found afterwards on the cells it should have moved to, the
// grids, conditions, breaks and free texts moved with it; through the
// general parameters' button, the windows made again.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/modelo.h"
#include "core/preferencias.h"
#include "dataentry/datos.h"
#include "dialogs/modifestructhorario.h"
#include "dialogs/paragen.h"
#include "engine/sesiones.h"
#include "solution/soluc.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

class Estructura : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        w->resize(1100, 760);
        w->show();
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        ArchivoDatos = prog.Ruta("Escuela.dat");
        ASSERT_TRUE(EscribeDatos(ArchivoDatos));
        ASSERT_EQ(w->LeeDatos(), 1);
        w->MuestraDatosLeidos();
        ASSERT_TRUE(MarcoDatos);
        DatosModificados = 0;
    }

    // A placed session as the timetable shows it: the group's cell holds a
    // session of that subject entry.
    struct Celda
    {
        int grup, celda, asig;
    };
    // Every session a group's grid holds at the start of its placement.
    static std::vector<Celda> Colocadas()
    {
        std::vector<Celda> r;
        for (int i = 0; i <= UltimaSesion; ++i) {
            const SesionRec &s = Pila[i];
            if (s.Inicio < 0 || s.Grup < 0 || s.Grup >= NGrup || s.Asig >= MaxAsig) continue;
            if (OcupGrup(s.Grup)[s.Inicio] == i) r.push_back({s.Grup, s.Inicio, s.Asig});
        }
        return r;
    }
    static bool Esta(const Celda &c, int celda)
    {
        if (celda < 0 || celda >= NDias * NHoras * 2) return false;
        const int s = OcupGrup(c.grup)[celda];
        return s >= 0 && Pila[s].Asig == c.asig && Pila[s].Inicio == celda;
    }
    static int Dia(int celda, int H) { return celda / (2 * H); }
    static int Mitad(int celda, int H) { return celda % (2 * H); }

    InteraccionGuionada ui;
};

} // namespace

// An hour inserted before the fourth through the general parameters: what
// started at the fourth hour or later is one hour later on the same day,
// what started before stays; the breaks after it and the grids move with
// it, a range of conditions over it grows; the general parameters close and
// the windows are made again for seven hours.
TEST_F(Estructura, AnHourInsertedMovesWhatFollowsItOnItsDay)
{
    const int H = NHoras, A = 2 * 3;
    ASSERT_GE(H, 5);
    ASSERT_LT(H, 20);
    Corte1 = 3;
    Corte2 = 5;
    Corte3 = 0;
    const std::vector<Celda> antes = Colocadas();
    ASSERT_GT(antes.size(), 20u);
    ProfRec &p = ListaProf[0];
    std::string pref = "Lx(1,4) Mp(4,5) LB(2)";
    pref.resize(100, '\0');
    TextoAPref(p.PREF, pref.data());
    p.CUAD[2 * H + A] = 'x';
    ListaGrup[0].CUAD[A - 1] = 'o';
    QPointer<TMarcoDatos> viejo = MarcoDatos;

    {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<TFormParaGen *>(m);
            ASSERT_TRUE(d);
            const auto salida = qScopeGuard([d] {
                if (d->isVisible()) d->BCancelar->click();
            });
            ASSERT_TRUE(d->BEstructHor->isEnabled());
            RespuestaModal e([](QWidget *m2) {
                auto *f = qobject_cast<TFormModifEstructHorario *>(m2);
                ASSERT_TRUE(f);
                EXPECT_EQ(f->CBHora->count(), NHoras + 1);
                EXPECT_EQ(f->CBDia->count(), NDias + 1);
                f->CBHora->setCurrentIndex(3);
                GuardaCaptura(f, "estructura_horario");
                f->BInsertarHora->click();
            });
            d->BEstructHor->click();
        });
        w->MParametrosGenerales->trigger();
    }
    ASSERT_EQ(NHoras, H + 1);
    int movidas = 0;
    for (const Celda &c : antes) {
        const int d = Dia(c.celda, H), s = Mitad(c.celda, H);
        const int nueva = d * 2 * NHoras + (s < A ? s : s + 2);
        EXPECT_TRUE(Esta(c, nueva)) << "group " << c.grup << " entry " << c.asig << " day " << d << " half "
                                    << s;
        movidas += s >= A;
    }
    EXPECT_GT(movidas, 0);
    EXPECT_EQ(Corte1, 4);
    EXPECT_EQ(Corte2, 6);
    EXPECT_EQ(Corte3, 0);
    EXPECT_EQ(std::vector<int>(LimitesBloque, LimitesBloque + 4), (std::vector<int>{0, 8, 12, 2 * NHoras}));
    EXPECT_EQ(PrefATexto(p.PREF), "Lx(1,5),Mp(5,6)\r\nLB(2)");
    EXPECT_EQ(p.CUAD[2 * NHoras + A + 2], 'x');
    EXPECT_EQ(p.CUAD[2 * NHoras + A], '.');
    EXPECT_EQ(ListaGrup[0].CUAD[A - 1], 'o');
    for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaGrupos})
        EXPECT_EQ(c->Rec.HoraHasta, NHoras);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_TRUE(viejo.isNull()) << "the windows were made again";
    EXPECT_TRUE(MarcoDatos);
    EXPECT_TRUE(ListaMarcoSoluc[0]);
}

// A session of two parts whose second part starts at the inserted hour is
// split first: the first part stays, the second moves one hour on, each a
// session of its own.
TEST_F(Estructura, ATwoHourSessionCutByTheInsertedHourIsSplit)
{
    const int H = NHoras;
    int parte = -1;
    for (int i = 0; i <= UltimaSesion && parte < 0; ++i) {
        const SesionRec &s = Pila[i];
        if (s.Inicio >= 0 && s.NPartes == 2 && s.Parte == 1 && Mitad(s.Inicio, H) >= 2 && s.NCon == IdVacio &&
            s.Grup < NGrup && OcupGrup(s.Grup)[s.Inicio] == i)
            parte = i;
    }
    ASSERT_GE(parte, 0) << "a placed two-hour session";
    const Celda segunda{Pila[parte].Grup, Pila[parte].Inicio, Pila[parte].Asig};
    const int primera = OcupGrup(segunda.grup)[segunda.celda - 2];
    ASSERT_GE(primera, 0);
    ASSERT_EQ(Pila[primera].Asig, segunda.asig);
    const Celda uno{segunda.grup, segunda.celda - 2, segunda.asig};
    ASSERT_TRUE(InsertaHora(Mitad(segunda.celda, H) / 2));
    const int d = Dia(segunda.celda, H), s = Mitad(segunda.celda, H);
    EXPECT_TRUE(Esta(uno, d * 2 * NHoras + s - 2));
    EXPECT_TRUE(Esta(segunda, d * 2 * NHoras + s + 2));
    const int a = OcupGrup(uno.grup)[d * 2 * NHoras + s - 2];
    ASSERT_GE(a, 0);
    EXPECT_EQ(Pila[a].SigConectada, a) << "a session of its own";
    EXPECT_EQ(Pila[a].NPartes, 1);
}

// Where an hour is inserted on a solved school: before the first hour (where
// a block of two hours starts too), inside a block of two hours, where a
// block of two hours starts, after the last hour. Every placed session is
// found one hour later from the inserted hour on; a session of several
// hours is split only when the new hour falls inside it (its ring begins
// before the hour and goes on from it): one that merely starts at the hour
// keeps its parts, its part group and its split flag, and so does every
// other. Splitting a session of a connection splits that whole connection.
enum DondeInserta { kAntesDeLaPrimera, kDentroDeUnBloque, kDondeEmpiezaUnBloque, kTrasLaUltima };

class InsertaHoraEn : public Estructura, public ::testing::WithParamInterface<int>
{
protected:
    // The hour of the first placed two-hour session (part `parte` of it)
    // that lies beyond the first hour; NHoras when there is none.
    static int HoraDeParte(int parte)
    {
        const int H = NHoras;
        for (int s = 0; s <= UltimaSesion; ++s) {
            const SesionRec &x = Pila[s];
            if (x.Inicio >= 0 && x.NPartes == 2 && x.Parte == parte && x.NCon == IdVacio &&
                Mitad(x.Inicio, H) >= 2 && Mitad(x.Inicio, H) % 2 == 0)
                return Mitad(x.Inicio, H) / 2;
        }
        return H;
    }
    // A placed session of two hours, of no connection, at the first hour of
    // the first day when none starts at the first hour of a day yet (what
    // stood in its way there taken off): the first hour has a block to keep
    // whole.
    static bool BloqueEnLaPrimera()
    {
        const int dia = 2 * NHoras;
        auto esBloque = [](const SesionRec &x) {
            return x.Inicio >= 0 && x.NPartes == 2 && x.Parte == 0 && x.NCon == IdVacio &&
                   x.NConFlex == IdVacio;
        };
        int bloque = -1;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (esBloque(Pila[s])) {
                if (InicioAnillo(Pila[s]) % dia == 0) return true;
                if (bloque < 0) bloque = s;
            }
        if (bloque < 0) return false;
        QuitaSesion(bloque);
        RecorreAnillo(bloque, [](int, SesionRec &m) {
            const int desde = InicioMiembro(m, 0);
            for (int c = desde; c < desde + m.Duracion; ++c) {
                std::vector<std::int32_t> enCamino;
                if (const int g = GrupSesion(m); g >= 0) enCamino.push_back(OcupGrup(g)[c]);
                if (const int p = ProfSesion(m); p >= 0) enCamino.push_back(OcupProf(p)[c]);
                if (const int a = AulaSesion(m); a >= 0)
                    for (int k = 0; k < kCapasAula; ++k)
                        enCamino.push_back(OcupAula(a)[k * kCeldasCuadro + c]);
                for (std::int32_t x : enCamino)
                    if (x >= 0) QuitaSesion(x);
            }
            return true;
        });
        return PonSesion(bloque, 0) == 1;
    }
    // Whether the ring of x begins before half-slot A and has a member from
    // A on, on the same day.
    static bool Cortado(const SesionRec &x, int A)
    {
        const int dia = 2 * NHoras, anillo = InicioAnillo(x);
        bool despues = false;
        RecorreAnillo(int(&x - Pila), [&](int, SesionRec &m) {
            despues =
                despues || (m.Inicio >= 0 && m.Inicio / dia == anillo / dia && Mitad(m.Inicio, NHoras) >= A);
            return true;
        });
        return x.Desagregada == 0 && Mitad(anillo, NHoras) < A && despues;
    }
};

TEST_P(InsertaHoraEn, OnlyTheSessionsTheNewHourFallsInsideAreSplit)
{
    const int H = NHoras, donde = GetParam();
    ASSERT_LT(H, 20);
    const int i = donde == kAntesDeLaPrimera       ? 0
                  : donde == kDentroDeUnBloque     ? HoraDeParte(1)
                  : donde == kDondeEmpiezaUnBloque ? HoraDeParte(0)
                                                   : H;
    if (donde == kDentroDeUnBloque || donde == kDondeEmpiezaUnBloque) {
        ASSERT_LT(i, H) << "a placed two-hour session";
    }
    if (donde == kAntesDeLaPrimera) {
        ASSERT_TRUE(BloqueEnLaPrimera()) << "a two-hour session at the first hour";
    }
    const int A = 2 * i;

    struct Antes
    {
        Celda c;
        std::int16_t parte, partes, grupoPartes, ncon;
        std::uint8_t desagregada;
        bool cortada;
    };
    std::vector<Antes> antes;
    std::set<int> conexionesCortadas;
    int cortadas = 0, empiezan = 0;
    for (const Celda &c : Colocadas()) {
        const SesionRec &x = Pila[OcupGrup(c.grup)[c.celda]];
        const bool cortada = Cortado(x, A);
        antes.push_back({c, x.Parte, x.NPartes, x.GrupoPartes, x.NCon, x.Desagregada, cortada});
        if (cortada) {
            ++cortadas;
            if (x.NCon != IdVacio) conexionesCortadas.insert(x.NCon);
        }
        empiezan += x.NPartes > 1 && x.Parte == 0 && Mitad(x.Inicio, H) == A;
    }
    ASSERT_GT(antes.size(), 20u);
    if (donde == kDondeEmpiezaUnBloque || donde == kAntesDeLaPrimera) {
        EXPECT_GT(empiezan, 0) << "sessions of several hours start at the inserted hour";
    }
    EXPECT_EQ(cortadas > 0, donde == kDentroDeUnBloque);

    ASSERT_TRUE(InsertaHora(i));
    ASSERT_EQ(NHoras, H + 1);
    int enteras = 0, separadas = 0;
    for (const Antes &a : antes) {
        const int d = Dia(a.c.celda, H), s = Mitad(a.c.celda, H);
        const int nueva = d * 2 * NHoras + (s < A ? s : s + 2);
        ASSERT_TRUE(Esta(a.c, nueva))
            << "group " << a.c.grup << " entry " << a.c.asig << " day " << d << " half " << s;
        const SesionRec &y = Pila[OcupGrup(a.c.grup)[nueva]];
        const bool tocada = a.cortada || (a.ncon != IdVacio && conexionesCortadas.count(a.ncon));
        if (tocada) {
            ++separadas;
            EXPECT_EQ(y.NPartes, 1) << "entry " << a.c.asig << " day " << d << " half " << s;
            EXPECT_EQ(y.Desagregada, 1);
        } else {
            enteras += a.partes > 1;
            EXPECT_EQ(std::make_tuple(y.Parte, y.NPartes, y.GrupoPartes, y.Desagregada),
                      std::make_tuple(a.parte, a.partes, a.grupoPartes, a.desagregada))
                << "entry " << a.c.asig << " day " << d << " half " << s;
        }
    }
    EXPECT_GT(enteras, 0) << "sessions of several hours kept whole";
    EXPECT_EQ(separadas > 0, donde == kDentroDeUnBloque);
}

std::string NombreDonde(const ::testing::TestParamInfo<int> &info)
{
    static const char *const nombres[] = {"BeforeTheFirstHour", "InsideABlock", "WhereABlockStarts",
                                          "AfterTheLastHour"};
    return nombres[info.param];
}

INSTANTIATE_TEST_SUITE_P(Donde, InsertaHoraEn,
                         ::testing::Values(kAntesDeLaPrimera, kDentroDeUnBloque, kDondeEmpiezaUnBloque,
                                           kTrasLaUltima),
                         NombreDonde);

// A week with the most hours (days) it can have: the list offers no hour
// (day) after the last, and Insertar says the week is full and leaves both
// dialogs open, nothing changed.
TEST_F(Estructura, InsertingIntoAFullWeekIsRefusedWithAWordAndTheDialogsStay)
{
    const int D = NDias, H = NHoras;
    const std::vector<Celda> antes = Colocadas();
    for (const bool horas : {true, false}) {
        SCOPED_TRACE(horas ? "hours" : "days");
        NHoras = horas ? 20 : H;
        NDias = horas ? D : 7;
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<TFormParaGen *>(m);
            ASSERT_TRUE(d);
            const auto salida = qScopeGuard([d] {
                if (d->isVisible()) d->BCancelar->click();
            });
            RespuestaModal e([&](QWidget *m2) {
                auto *f = qobject_cast<TFormModifEstructHorario *>(m2);
                ASSERT_TRUE(f);
                const auto cierra = qScopeGuard([f] {
                    if (f->isVisible()) f->BCancelar->click();
                });
                QComboBox *lista = horas ? f->CBHora : f->CBDia;
                EXPECT_EQ(lista->count(), horas ? 20 : 7);
                EXPECT_EQ(lista->itemText(lista->count() - 1), horas ? "20" : "7");
                if (horas) GuardaCaptura(f, "estructura_horario_llena");
                ui.EsperaCaja(
                    horas ? "La semana ya tiene el máximo de horas por día (20): no se puede insertar otra."
                          : "La semana ya tiene el máximo de días (7): no se puede insertar otro.",
                    plat::RespOk);
                (horas ? f->BInsertarHora : f->BInsertarDia)->click();
                EXPECT_TRUE(f->isVisible()) << "the dialog stays for another choice";
            });
            d->BEstructHor->click();
            EXPECT_TRUE(d->isVisible()) << "the general parameters stay";
        });
        w->MParametrosGenerales->trigger();
        EXPECT_EQ(NHoras, horas ? 20 : H);
        EXPECT_EQ(NDias, horas ? D : 7);
    }
    NHoras = H;
    NDias = D;
    for (const Celda &c : antes)
        ASSERT_TRUE(Esta(c, c.celda));
}

// An hour deleted: what started on its first half leaves with its ring, a
// free text there goes, what followed is an hour earlier; a break after the
// hours before stays; a range over the hour shrinks.
TEST_F(Estructura, AnHourDeletedTakesOutWhatStartedOnIt)
{
    const int H = NHoras, i = 3, A = 2 * i;
    Corte1 = 3;
    Corte2 = 5;
    const std::vector<Celda> antes = Colocadas();
    TextoLibreRec &t = ListaTextosLibres[7];
    t = TextoLibreRec{};
    t.Celda = std::int16_t(2 * H + A);
    t.Prof = 0;
    t.Grup = t.Aula = IdVacio;
    TextoLibreRec &t2 = ListaTextosLibres[8];
    t2 = t;
    t2.Celda = std::int16_t(2 * H + A + 4);
    NTextosLibres = std::max(NTextosLibres, 9);
    ProfRec &p = ListaProf[1];
    std::string pref = "Lx(1,5) Mp(2,3) Jp(3,4)";
    pref.resize(100, '\0');
    TextoAPref(p.PREF, pref.data());
    ASSERT_TRUE(EliminaHora(i));
    ASSERT_EQ(NHoras, H - 1);
    for (const Celda &c : antes) {
        const int d = Dia(c.celda, H), s = Mitad(c.celda, H);
        if (s == A) continue;
        if (s < A) {
            EXPECT_TRUE(Esta(c, d * 2 * NHoras + s));
        } else if (s >= A + 2) {
            EXPECT_TRUE(Esta(c, d * 2 * NHoras + s - 2)) << "day " << d << " half " << s;
        }
    }
    // Those that started on the hour are off the timetable.
    int enLaHora = 0;
    for (const Celda &c : antes)
        enLaHora += Mitad(c.celda, H) == A;
    ASSERT_GT(enLaHora, 0);
    EXPECT_LE(Colocadas().size(), antes.size() - std::size_t(enLaHora));
    EXPECT_EQ(t.Celda, -1);
    EXPECT_EQ(t2.Celda, 2 * NHoras + A + 2);
    EXPECT_EQ(Corte1, 3);
    EXPECT_EQ(Corte2, 4);
    EXPECT_EQ(PrefATexto(p.PREF), "Lx(1,4),Mp(2,3)") << "a range on the hour alone goes";
}

// A day inserted first moves every session one day on and the conditions
// of a day with it; that day deleted again brings them back, and the
// sessions of a deleted day leave.
TEST_F(Estructura, DaysInsertedAndDeletedCarryTheirSessionsAndConditions)
{
    const int D = NDias, H = NHoras;
    ASSERT_LT(D, 7);
    const std::vector<Celda> antes = Colocadas();
    ProfRec &p = ListaProf[2];
    std::string pref = "Lx(1,2) Mp(1,2) LI(1,2)M(2,3)";
    pref.resize(100, '\0');
    TextoAPref(p.PREF, pref.data());
    ASSERT_TRUE(InsertaDia(0));
    ASSERT_EQ(NDias, D + 1);
    for (const Celda &c : antes)
        EXPECT_TRUE(Esta(c, c.celda + 2 * H));
    for (int g = 0; g < NGrup; ++g)
        for (int c = 0; c < 2 * H; ++c)
            ASSERT_EQ(OcupGrup(g)[c], -1) << "the new Monday is free";
    EXPECT_EQ(PrefATexto(p.PREF), "Mx(1,2),Xp(1,2),MI(1,2)X(2,3)");

    // Tuesday (the old Monday) deleted: its conditions and sessions go.
    ASSERT_TRUE(EliminaDia(1));
    ASSERT_EQ(NDias, D);
    for (const Celda &c : antes)
        if (Dia(c.celda, H) > 0) {
            EXPECT_TRUE(Esta(c, c.celda));
        }
    for (int g = 0; g < NGrup; ++g)
        for (int c = 0; c < 2 * H; ++c)
            EXPECT_EQ(OcupGrup(g)[c], -1);
    EXPECT_EQ(PrefATexto(p.PREF), "Mp(1,2)");
}

// What the bounds refuse changes nothing: a twenty-first hour, an eighth
// day, the last item of a list (one past the last hour or day), the only
// hour or day.
TEST_F(Estructura, WhatTheBoundsRefuseChangesNothing)
{
    const int D = NDias, H = NHoras;
    const std::vector<Celda> antes = Colocadas();
    EXPECT_FALSE(EliminaHora(H));
    EXPECT_FALSE(EliminaDia(D));
    EXPECT_FALSE(InsertaHora(H + 1));
    EXPECT_FALSE(InsertaDia(-1));
    EXPECT_EQ(NHoras, H);
    EXPECT_EQ(NDias, D);
    for (const Celda &c : antes)
        ASSERT_TRUE(Esta(c, c.celda));
    const int horas = NHoras;
    NHoras = 20;
    EXPECT_FALSE(InsertaHora(0));
    NHoras = 1;
    EXPECT_FALSE(EliminaHora(0));
    NHoras = horas;
    const int dias = NDias;
    NDias = 7;
    EXPECT_FALSE(InsertaDia(0));
    NDias = 1;
    EXPECT_FALSE(EliminaDia(0));
    NDias = dias;
}
