// The permutation of marked sessions and the exchange of bands and teachers,
// driven through their dialogs as the user answers them.

#include "ventana_soluc.h"

#include "dialogs/intercambiar.h"
#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "engine/vercambios.h"
#include "solution/permutar.h"
#include "solution/rejillahorario.h"
#include "support/gui/ventanas.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <vector>

namespace {

class PermutarSoluc : public SolucDelante
{
protected:
    void SetUp() override
    {
        SolucDelante::SetUp();
        Base();
        for (int p = 0; p < NProf; ++p)
            ListaProf[p].MAXHDIA = NHoras;
        PreparaPila();
        mat = SesionDe(0);
        len = SesionDe(1);
        fq = SesionDe(4);
        mat1b = SesionDe(2);
        ASSERT_GE(mat, 0);
        ASSERT_GE(len, 0);
        ASSERT_GE(fq, 0);
        ASSERT_GE(mat1b, 0);
        AbreDelante();
    }

    // The timetable of `abrev` in front with cell (day d, hour h) current.
    void Celda(Pagina *p, const char *abrev, int d, int h)
    {
        ASSERT_NO_FATAL_FAILURE(Muestra(p, abrev));
        m->RejillaActual->PonCelda(d + 1, h + 1);
    }
    // The permutation dialog answered with one of its buttons.
    void Permuta(QPushButton *TFormPermutar::*boton)
    {
        RespuestaModal r([boton](QWidget *w) {
            auto *d = dynamic_cast<TFormPermutar *>(w);
            ASSERT_TRUE(d);
            (d->*boton)->click();
        });
        m->MPermutarClick();
        EXPECT_TRUE(r.Hecha());
    }
    // The exchange dialog filled by `rellena` and closed with its OK.
    void Intercambia(const std::function<void(TFormIntercambiar *)> &rellena)
    {
        RespuestaModal r([&](QWidget *w) {
            auto *d = dynamic_cast<TFormIntercambiar *>(w);
            ASSERT_TRUE(d);
            rellena(d);
        });
        m->MIntercambiarClick();
        EXPECT_TRUE(r.Hecha());
    }

    // The teachers of MAT of 1A (P1) and LEN of 1A (P2) exchanged.
    void IntercambiaMatLen()
    {
        Intercambia([](TFormIntercambiar *d) {
            d->PageControl->PonPaginaActiva(d->TabTextoLibre);
            d->wwDBLookupComboDlgNomAsg1->PonTexto(QStringLiteral("MAT"));
            d->wwDBLookupComboDlgGrupos1->PonTexto(QStringLiteral("1A"));
            d->wwDBLookupComboDlgProfes1->PonTexto(QStringLiteral("P1"));
            d->wwDBLookupComboDlgNomAsg2->PonTexto(QStringLiteral("LEN"));
            d->wwDBLookupComboDlgGrupos2->PonTexto(QStringLiteral("1A"));
            d->wwDBLookupComboDlgProfes2->PonTexto(QStringLiteral("P2"));
            d->BOKProfes->click();
        });
    }

    int mat = -1, len = -1, fq = -1, mat1b = -1;
};

// Three marks: each session goes to the cell marked after it, the last to
// the first mark's cell; nothing to warn of, so no viewer; the marks go.
TEST_F(PermutarSoluc, ThreeMarkedSessionsRotate)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 0, 0)), 1);
    ASSERT_EQ(PonSesion(fq, IndiceCelda(2, 3, 0)), 1);
    Celda(m->TabGrupo, "1A", 0, 0);
    Permuta(&TFormPermutar::BMarcar);
    Celda(m->TabGrupo, "1A", 1, 1); // the second hour of LEN: the cell it was marked on counts
    Permuta(&TFormPermutar::BMarcar);
    Celda(m->TabGrupo, "2A", 2, 3);
    Permuta(&TFormPermutar::BMarcar);
    EXPECT_EQ(ListaPermutar[1].Sesion, mat);
    EXPECT_EQ(ListaPermutar[2].Sesion, len + 1);
    EXPECT_EQ(ListaPermutar[3].Sesion, fq);
    EXPECT_EQ(ListaPermutar[3].Celda, IndiceCelda(2, 3, 0));

    Visor visor(plat::RespOk);
    Permuta(&TFormPermutar::BPermutar);
    EXPECT_EQ(visor.vistas, 0);
    EXPECT_EQ(Pila[mat].Inicio, IndiceCelda(1, 1, 0)) << "the cell LEN was marked on";
    EXPECT_EQ(Pila[len].Inicio, IndiceCelda(2, 3, 0));
    EXPECT_EQ(Pila[len + 1].Inicio, IndiceCelda(2, 4, 0));
    EXPECT_EQ(Pila[fq].Inicio, IndiceCelda(0, 0, 0));
    EXPECT_EQ(OcupGrup(0)[IndiceCelda(0, 0, 0)], -1);
    EXPECT_EQ(OcupGrup(2)[IndiceCelda(0, 0, 0)], fq);
    for (const MarcaPermutar &x : ListaPermutar)
        EXPECT_EQ(x.Sesion, -1);
    EXPECT_EQ(SolucionModificada, 1);
}

// Marking a marked session (or one of its ring) unmarks it and the later
// marks move up; Limpiar empties the list; Cerrar changes nothing, nor does
// a permutation of one mark.
TEST_F(PermutarSoluc, MarkingAgainUnmarksAndLimpiarEmpties)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 0, 0)), 1);
    ASSERT_EQ(PonSesion(fq, IndiceCelda(2, 3, 0)), 1);
    Celda(m->TabGrupo, "1A", 0, 0);
    Permuta(&TFormPermutar::BMarcar);
    Celda(m->TabGrupo, "1A", 1, 0);
    Permuta(&TFormPermutar::BMarcar);
    Celda(m->TabGrupo, "2A", 2, 3);
    Permuta(&TFormPermutar::BMarcar);
    Celda(m->TabGrupo, "1A", 1, 1); // LEN's other hour: its ring is marked
    Permuta(&TFormPermutar::BMarcar);
    EXPECT_EQ(ListaPermutar[1].Sesion, mat);
    EXPECT_EQ(ListaPermutar[2].Sesion, fq);
    EXPECT_EQ(ListaPermutar[3].Sesion, -1);
    Permuta(&TFormPermutar::BCerrar);
    EXPECT_EQ(ListaPermutar[2].Sesion, fq);
    Permuta(&TFormPermutar::BLimpiar);
    for (const MarcaPermutar &x : ListaPermutar)
        EXPECT_EQ(x.Sesion, -1);
    // One mark has nothing to rotate: the timetable is not modified.
    Celda(m->TabGrupo, "1A", 0, 0);
    Permuta(&TFormPermutar::BMarcar);
    SolucionModificada = 0;
    Permuta(&TFormPermutar::BPermutar);
    EXPECT_EQ(Pila[mat].Inicio, IndiceCelda(0, 0, 0));
    EXPECT_EQ(SolucionModificada, 0);
}

// A step that cannot be made (a fixed ring in the way) shows the viewer,
// which ends with "Imposible efectuar cambios"; everything comes back and
// the marks stay for another try.
TEST_F(PermutarSoluc, AnImpossibleStepUndoesTheWholeRotation)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(fq, IndiceCelda(2, 3, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(2, 3, 0) - 2 * NHoras), 1); // day 1, hours 3 and 4
    RecorreAnillo(len, [](int, SesionRec &s) {
        s.Flags = kFijada;
        return true;
    });
    const std::vector<std::int32_t> antes = Rejillas();
    Celda(m->TabGrupo, "1A", 0, 0);
    Permuta(&TFormPermutar::BMarcar);
    Celda(m->TabGrupo, "2A", 2, 3);
    Permuta(&TFormPermutar::BMarcar);
    // MAT of 1A to day 2, hour 3: free. FQ of 2A to MAT's cell: free. Now
    // the fixed LEN of 1A stands where MAT would go.
    ListaPermutar[2].Celda = std::int16_t(IndiceCelda(1, 3, 0));
    Visor visor(plat::RespOk);
    SolucionModificada = 0;
    Permuta(&TFormPermutar::BPermutar);
    EXPECT_EQ(SolucionModificada, 0) << "everything came back";
    EXPECT_EQ(visor.vistas, 1);
    EXPECT_TRUE(visor.imposible);
    ASSERT_FALSE(visor.lineas.isEmpty());
    EXPECT_EQ(visor.lineas.last(), QStringLiteral("¡¡¡Imposible efectuar cambios!!!."));
    EXPECT_EQ(Rejillas(), antes);
    EXPECT_EQ(Pila[len].Flags, kFijada);
    EXPECT_EQ(ListaPermutar[1].Sesion, mat);
    EXPECT_EQ(ListaPermutar[2].Sesion, fq);
}

// A rotation that warns (P1 may teach one hour a day, and MAT of 1B is on
// Tuesday already) answered "No poner": every session where it was, the
// marks kept, the timetable not modified.
TEST_F(PermutarSoluc, NoPonerLeavesTheRotationUndone)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 0, 0)), 1);
    ASSERT_EQ(PonSesion(mat1b, IndiceCelda(1, 3, 0)), 1);
    ListaProf[0].MAXHDIA = 1;
    Celda(m->TabGrupo, "1A", 0, 0);
    Permuta(&TFormPermutar::BMarcar);
    Celda(m->TabGrupo, "1A", 1, 0);
    Permuta(&TFormPermutar::BMarcar);
    const std::vector<std::int32_t> antes = Rejillas();
    DatosModificados = SolucionModificada = 0;
    Visor visor(plat::RespCancelar);
    Permuta(&TFormPermutar::BPermutar);
    EXPECT_EQ(visor.vistas, 1);
    EXPECT_FALSE(visor.imposible);
    EXPECT_EQ(Rejillas(), antes);
    EXPECT_EQ(Pila[mat].Inicio, IndiceCelda(0, 0, 0));
    EXPECT_EQ(Pila[len].Inicio, IndiceCelda(1, 0, 0));
    EXPECT_EQ(ListaPermutar[1].Sesion, mat);
    EXPECT_EQ(ListaPermutar[2].Sesion, len);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
}

// ---------------------------------------------------------------------------
// Exchange

// Days 2 and 4 of 1A's timetable swap, each session at its hour; P1 may
// teach one hour a day, so the MAT of 1B on day 4 makes it worth showing:
// "No poner" leaves everything, the modified flags too, "Poner" makes the
// exchange.
TEST_F(PermutarSoluc, ADayBandIsExchangedAndUndone)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(1, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 2, 0)), 1);
    ASSERT_EQ(PonSesion(SesionDe(0, 1), IndiceCelda(3, 5, 0)), 1);
    ASSERT_EQ(PonSesion(mat1b, IndiceCelda(3, 1, 0)), 1); // 1B: not in the band
    ListaProf[0].MAXHDIA = 1;
    const std::vector<std::int32_t> antes = Rejillas();
    auto dias = [](TFormIntercambiar *d) {
        EXPECT_EQ(d->wwDBLookupComboDlgGrupos->Texto(), QStringLiteral("1A")) << "the timetable's group";
        EXPECT_EQ(d->wwDBLookupComboDlgProfes->Texto(), QStringLiteral("*"));
        EXPECT_EQ(d->EdDia1->maximum(), NDias);
        d->EdDia1->setValue(2);
        d->EdDia2->setValue(4);
        d->EdHora1->setValue(0);
        d->EdHora2->setValue(0);
        d->BOKdh->click();
    };
    Celda(m->TabGrupo, "1A", 0, 0);
    DatosModificados = SolucionModificada = 0;
    {
        Visor visor(plat::RespCancelar);
        Intercambia(dias);
        EXPECT_EQ(visor.vistas, 1);
        EXPECT_EQ(Rejillas(), antes);
        EXPECT_EQ(DatosModificados, 0);
        EXPECT_EQ(SolucionModificada, 0);
    }
    EXPECT_EQ(ParamIntercambio.Dia1, 1);
    EXPECT_EQ(ParamIntercambio.Hora1, -1);
    Visor visor(plat::RespOk);
    Intercambia(dias);
    EXPECT_EQ(visor.vistas, 1);
    EXPECT_EQ(Pila[mat].Inicio, IndiceCelda(3, 0, 0));
    EXPECT_EQ(Pila[len].Inicio, IndiceCelda(3, 2, 0));
    EXPECT_EQ(Pila[len + 1].Inicio, IndiceCelda(3, 3, 0));
    EXPECT_EQ(Pila[SesionDe(0, 1)].Inicio, IndiceCelda(1, 5, 0));
    EXPECT_EQ(Pila[mat1b].Inicio, IndiceCelda(3, 1, 0)) << "1B's session stays";
    EXPECT_EQ(OcupGrup(0)[IndiceCelda(1, 0, 0)], -1);
}

// The first band cannot go (MAT of 1A would displace the fixed MAT of 1B,
// same teacher): the viewer says so after the second band's first move,
// without listing its others, and nothing changes.
TEST_F(PermutarSoluc, WhenTheFirstBandFailsTheViewerShowsOnlyTheSecondBandsFirstMove)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(1, 0, 0)), 1);
    ASSERT_EQ(PonSesion(SesionDe(0, 1), IndiceCelda(3, 4, 0)), 1);
    ASSERT_EQ(PonSesion(SesionDe(0, 2), IndiceCelda(3, 5, 0)), 1);
    ASSERT_EQ(PonSesion(mat1b, IndiceCelda(3, 0, 0)), 1);
    RecorreAnillo(mat1b, [](int, SesionRec &s) {
        s.Flags = kFijada;
        return true;
    });
    const std::vector<std::int32_t> antes = Rejillas();
    Celda(m->TabGrupo, "1A", 0, 0);
    Visor visor(plat::RespOk);
    Intercambia([](TFormIntercambiar *d) {
        d->EdDia1->setValue(2);
        d->EdDia2->setValue(4);
        d->EdHora1->setValue(0);
        d->EdHora2->setValue(0);
        d->BOKdh->click();
    });
    EXPECT_EQ(visor.vistas, 1);
    EXPECT_TRUE(visor.imposible);
    const QStringList movidas = visor.lineas.filter(QRegularExpression(QStringLiteral("^Para poner")));
    ASSERT_EQ(movidas.size(), 2) << visor.lineas.join('\n').toStdString();
    EXPECT_TRUE(movidas[0].endsWith(QStringLiteral("(1.0)"))) << movidas[0].toStdString();
    EXPECT_EQ(visor.lineas.last(), QStringLiteral("¡¡¡Imposible efectuar cambios!!!."));
    EXPECT_EQ(Rejillas(), antes);
}

// Hours 1 and 3 on every day; bands of different kinds do nothing.
TEST_F(PermutarSoluc, HourBandsOfEveryDayAndBandsOfDifferentKinds)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(SesionDe(0, 1), IndiceCelda(4, 2, 0)), 1);
    const std::vector<std::int32_t> antes = Rejillas();
    Celda(m->TabGrupo, "1A", 0, 0);
    // A day with an hour of every day: the dialog tells it and stays.
    ui.EsperaCaja(QStringLiteral("Las dos bandas deben ser distintas"), plat::RespOk);
    Intercambia([](TFormIntercambiar *d) {
        d->EdDia1->setValue(2);
        d->EdHora1->setValue(0);
        d->EdDia2->setValue(0);
        d->EdHora2->setValue(3);
        d->BOKdh->click();
        EXPECT_TRUE(d->isVisible());
        d->BCancelardh->click();
    });
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(Rejillas(), antes);
    Visor visor(plat::RespOk);
    Intercambia([](TFormIntercambiar *d) {
        d->EdDia1->setValue(0);
        d->EdHora1->setValue(1);
        d->EdDia2->setValue(0);
        d->EdHora2->setValue(3);
        d->BOKdh->click();
    });
    EXPECT_EQ(Pila[mat].Inicio, IndiceCelda(0, 2, 0));
    EXPECT_EQ(Pila[SesionDe(0, 1)].Inicio, IndiceCelda(4, 0, 0));
}

// The teachers of MAT of 1A (P1) and LEN of 1A (P2) swap; the sessions keep
// their places and the entries, in memory and in their table, the other
// teacher; the data set is modified.
TEST_F(PermutarSoluc, TheTeachersOfTwoEntriesSwap)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 0, 0)), 1);
    DatosModificados = 0;
    Celda(m->TabGrupo, "1A", 0, 0);
    Visor visor(plat::RespOk);
    IntercambiaMatLen();
    EXPECT_EQ(visor.vistas, 0);
    EXPECT_EQ(Pila[mat].Prof, 1);
    EXPECT_EQ(Pila[len].Prof, 0);
    EXPECT_EQ(Pila[len + 1].Prof, 0) << "both hours of LEN";
    EXPECT_EQ(Pila[SesionDe(0, 1)].Prof, 1) << "an unplaced MAT of 1A too";
    EXPECT_EQ(Pila[mat].Inicio, IndiceCelda(0, 0, 0));
    EXPECT_EQ(OcupProf(1)[IndiceCelda(0, 0, 0)], mat);
    EXPECT_EQ(OcupProf(0)[IndiceCelda(0, 0, 0)], -1);
    EXPECT_EQ(OcupProf(0)[IndiceCelda(1, 0, 0)], len);
    EXPECT_STREQ(ListaAsig[0].PROF, "P2");
    EXPECT_EQ(ListaAsig[0].IdProf, 1);
    EXPECT_STREQ(ListaAsig[1].PROF, "P1");
    EXPECT_EQ(Pila[mat1b].Prof, 0) << "MAT of 1B keeps P1";
    EXPECT_EQ(DatosModificados, 1);
    // The working table says so too, or the next reload would undo it.
    plat::Tabla t(QStringLiteral("Zelvar"), QStringLiteral("asig.dbf"));
    t.SetIndexName(QStringLiteral("ID"));
    t.Open();
    ASSERT_TRUE(t.FindKey({0}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("PROF")).AsString(), QStringLiteral("P2"));
    ASSERT_TRUE(t.FindKey({1}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("PROF")).AsString(), QStringLiteral("P1"));
}

// The teachers' exchange through its diagnosis: P1 may teach one hour a
// day, so LEN's two hours on Tuesday warn of P1's maximum; "No poner"
// leaves teachers, entries, grids and the modified flags as they were,
// "Poner" makes the exchange.
TEST_F(PermutarSoluc, TheTeachersExchangeThroughItsDiagnosis)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 0, 0)), 1);
    ListaProf[0].MAXHDIA = 1;
    DatosModificados = SolucionModificada = 0;
    const std::vector<std::int32_t> antes = Rejillas();
    auto intercambia = [&](int respuesta) {
        Celda(m->TabGrupo, "1A", 0, 0);
        Visor visor(respuesta);
        IntercambiaMatLen();
        EXPECT_EQ(visor.vistas, 1);
        EXPECT_FALSE(visor.imposible);
        EXPECT_TRUE(visor.lineas.contains(QStringLiteral("Más horas de las permitidas por profesor y día para  P1")))
            << visor.lineas.join('\n').toStdString();
    };
    auto profTabla = [](int id) {
        plat::Tabla t(QStringLiteral("Zelvar"), QStringLiteral("asig.dbf"));
        t.SetIndexName(QStringLiteral("ID"));
        t.Open();
        return t.FindKey({id}) ? t.FieldByName(QStringLiteral("PROF")).AsString() : QString();
    };

    intercambia(plat::RespCancelar);
    EXPECT_EQ(Pila[mat].Prof, 0);
    EXPECT_EQ(Pila[len].Prof, 1);
    EXPECT_EQ(Pila[len + 1].Prof, 1);
    EXPECT_STREQ(ListaAsig[0].PROF, "P1");
    EXPECT_STREQ(ListaAsig[1].PROF, "P2");
    EXPECT_EQ(profTabla(0), QStringLiteral("P1"));
    EXPECT_EQ(Rejillas(), antes);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);

    intercambia(plat::RespOk);
    EXPECT_EQ(Pila[mat].Prof, 1);
    EXPECT_EQ(Pila[len].Prof, 0);
    EXPECT_EQ(OcupProf(0)[IndiceCelda(1, 1, 0)], len + 1) << "LEN in P1's timetable";
    EXPECT_STREQ(ListaAsig[0].PROF, "P2");
    EXPECT_STREQ(ListaAsig[1].PROF, "P1");
    EXPECT_EQ(profTabla(1), QStringLiteral("P1"));
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(SolucionModificada, 1);
}

// Incomplete data or the same teacher twice: a message, nothing changes.
TEST_F(PermutarSoluc, ATeacherExchangeWithoutItsDataSaysSo)
{
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    Celda(m->TabGrupo, "1A", 0, 0);
    // The dialog tells what is missing, or wrong, and stays with the choices.
    ui.EsperaCaja(QStringLiteral("Datos incompletos"), plat::RespOk);
    Intercambia([](TFormIntercambiar *d) {
        d->wwDBLookupComboDlgNomAsg1->PonTexto(QStringLiteral("MAT"));
        d->BOKProfes->click();
        EXPECT_TRUE(d->isVisible());
        d->BCancelarProfes->click();
    });
    ui.EsperaCaja(QStringLiteral("El profesor es el mismo."), plat::RespOk);
    Intercambia([](TFormIntercambiar *d) {
        for (ComboBusqueda *c : {d->wwDBLookupComboDlgNomAsg1, d->wwDBLookupComboDlgNomAsg2})
            c->PonTexto(QStringLiteral("MAT"));
        d->wwDBLookupComboDlgGrupos1->PonTexto(QStringLiteral("1A"));
        d->wwDBLookupComboDlgGrupos2->PonTexto(QStringLiteral("1B"));
        for (ComboBusqueda *c : {d->wwDBLookupComboDlgProfes1, d->wwDBLookupComboDlgProfes2})
            c->PonTexto(QStringLiteral("P1"));
        d->BOKProfes->click();
        EXPECT_TRUE(d->isVisible());
        d->BCancelarProfes->click();
    });
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(Pila[mat].Prof, 0);
    EXPECT_STREQ(ListaAsig[0].PROF, "P1");
}

// The two dialogs as the user sees them.
TEST_F(PermutarSoluc, PicturesOfTheDialogs)
{
    Celda(m->TabGrupo, "1A", 0, 0);
    RespuestaModal r([](QWidget *w) {
        GuardaCaptura(w, QStringLiteral("dialogo_permutar"));
        static_cast<TFormPermutar *>(w)->BCerrar->click();
    });
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    m->MPermutarClick();
    EXPECT_TRUE(r.Hecha());
    for (const bool profes : {false, true}) {
        RespuestaModal r2([profes](QWidget *w) {
            auto *d = static_cast<TFormIntercambiar *>(w);
            if (profes) d->PageControl->PonPaginaActiva(d->TabTextoLibre);
            QApplication::processEvents();
            GuardaCaptura(w, profes ? QStringLiteral("dialogo_intercambiar_profesores")
                                    : QStringLiteral("dialogo_intercambiar_bandas"));
            d->BCancelardh->click();
        });
        m->MIntercambiarClick();
        EXPECT_TRUE(r2.Hecha());
    }
}

} // namespace
