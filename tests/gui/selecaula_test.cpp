// The room picker as the put test asks it: a session of any gymnasium or
// classroom "A*" put on Monday's first hour, where A1 is taken.
#include "engine/hueco.h"
#include "engine/poner.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"
#include "solution/selecaula.h"

#include "support/gui/ventanas.h"
#include "support/modelo_vacio.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Fixture with three groups, three teachers and rooms A1 to A3; sessions 0 and 1 use the "A*"
// entry, and session 2 (entry 1, A1) is put first so A1 is busy when 0 or 1 are tested.
class SelecAula : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        Recurso(ListaGrup, NGrup, 0, "1A");
        Recurso(ListaGrup, NGrup, 1, "1B");
        Recurso(ListaProf, NProf, 0, "ANA").MAXHDIA = 6;
        Recurso(ListaProf, NProf, 1, "LUIS").MAXHDIA = 6;
        Recurso(ListaProf, NProf, 2, "EVA").MAXHDIA = 6;
        Recurso(ListaGrup, NGrup, 2, "1C");
        for (int a = 0; a < 3; ++a)
            Recurso(ListaAula, NAula, a, a == 0 ? "A1" : a == 1 ? "A2" : "A3");
        EXPECT_EQ(ReservaAuxAsig(), 1);
        // Entry 0 is EF for 1A and ANA with the room pattern "A*"; entry 1 is MAT for 1C and EVA
        // in A1.
        Entrada(0, 0, 0, "A*");
        Entrada(1, 2, 2, "A1");
        // Two members of one ring, each in any A room; 1C in A1 on Monday at 8.
        Sesion(0, 0);
        Sesion(1, 0);
        // These two lines override the self-link set by Sesion, so sessions 0 and 1 point to each
        // other and form a ring of two.
        Pila[0].SigConectada = 1;
        Pila[1].SigConectada = 0;
        // Session 1 gets LUIS and 1B so that at the same hour it differs from session 0 in teacher
        // and group and shares only the subject entry.
        Pila[1].Prof = 1;
        Pila[1].Grup = 1;
        Sesion(2, 1);
        UltimaSesion = 2;
        // Called after Pila is edited by hand and before PonSesion, so the placement works from
        // the sessions as set here.
        InvalidaTablasRun();
        EXPECT_EQ(PonSesion(2, 0), 1);
        // Reset before each test: the tests expect 0 after a room is picked from the list and 1
        // after "any room" is kept.
        CualquierAula = -1;
        // CompruebaPoner asks for a room through this window selector; TearDown clears it so later
        // tests get none.
        FijaSelectorAula(&selector);
    }
    void TearDown() override { FijaSelectorAula(nullptr); }

    // Group and teacher abbreviations are copied from the lists, so those must be filled first;
    // NAsig grows to cover index i.
    static void Entrada(int i, int prof, int grup, const char *aula)
    {
        AsigRec &e = ListaAsig[i];
        e.ID = i;
        std::strcpy(e.ASIG, i == 0 ? "EF" : "MAT");
        std::strcpy(e.GRUP, ListaGrup[grup].ABREV);
        std::strcpy(e.PROF, ListaProf[prof].ABREV);
        std::strcpy(e.AULA[0], aula);
        e.IdGrup = grup;
        e.IdProf = prof;
        // Entry 0 takes IdVarios so its room is chosen when it is put; other entries get room 0,
        // A1.
        e.IdAula = i == 0 ? IdVarios : 0;
        NAsig = std::max(NAsig, i + 1);
    }
    static void Sesion(int s, int asig)
    {
        SesionRec &x = Pila[s];
        VaciaSesion(x);
        x.Asig = asig;
        x.Grup = ListaAsig[asig].IdGrup;
        x.Prof = ListaAsig[asig].IdProf;
        x.Aula = ListaAsig[asig].IdAula;
        x.Duracion = 2;
        // Pointing to itself makes each session a ring of one unless relinked.
        x.SigConectada = s;
        FijaCeldaMatriz(s, 0, 0);
    }
    // Checks session s at cell 0, with the list pre-filled with -1; the tests expect 0 when the
    // put succeeds.
    int Prueba(int s)
    {
        std::int32_t lista[2 * kMaxDesplazadas];
        std::fill(std::begin(lista), std::end(lista), -1);
        return CompruebaPoner(Pila[s], 0, lista);
    }

    SelectorAulaVentana selector;
};

TEST_F(SelecAula, TheListShowsOnceAnyRoomIsClearedAndItsRoomIsTaken)
{
    bool listaAlAbrir = true, cualquieraAlAbrir = false, okAlAbrir = false;
    QString titulo, encabezado, disponibles, elegida, escriba;
    RespuestaModal r([&](QWidget *m) {
        auto *v = dynamic_cast<TFormSelecAula *>(m);
        ASSERT_TRUE(v);
        titulo = v->windowTitle();
        encabezado = v->labAulaActual->text();
        disponibles = v->labAulasDisp->text();
        cualquieraAlAbrir = v->CBCualquiera->isChecked();
        // The list counts as shown if any of the combo, the prompt or its label is visible.
        listaAlAbrir = v->CBAula->isVisible() || v->LEscriba->isVisible() || v->LAula->isVisible();
        okAlAbrir = v->BOK->isVisible();
        QCoreApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("FormSelecAula"));
        v->CBCualquiera->click();
        escriba = v->LEscriba->isVisible() ? v->LEscriba->text() : QString();
        // The list is A2, A3 because A1 is taken, so index 1 is A3, which is room 2 in ListaAula.
        v->CBAula->setCurrentIndex(1);
        elegida = v->CBAula->currentText();
        QCoreApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("FormSelecAula_lista"));
        v->BOK->click();
    });
    EXPECT_EQ(Prueba(0), 0);
    EXPECT_TRUE(r.Hecha());
    EXPECT_EQ(titulo, QStringLiteral("Seleccionar aula"));
    EXPECT_EQ(encabezado, QStringLiteral("La asignatura EF 1A ANA no tiene aula: \n"));
    EXPECT_EQ(disponibles, QStringLiteral("Puede intentar poner EF en una de las siguientes: \nA2, A3, "));
    EXPECT_TRUE(cualquieraAlAbrir);
    EXPECT_FALSE(listaAlAbrir);
    EXPECT_TRUE(okAlAbrir);
    EXPECT_EQ(escriba, QStringLiteral("Seleccione un aula de la lista anterior"));
    EXPECT_EQ(elegida, QStringLiteral("A3"));
    EXPECT_EQ(Pila[0].AulaElegida, 2);
    EXPECT_EQ(CualquierAula, 0);
}

// Keeping "any room" gives A2 (room 1) to session 0; its ring partner, session 1, then gets A3
// without a second dialog.
TEST_F(SelecAula, AnyRoomTakesTheFirstForThisAndTheNextMember)
{
    int veces = 0;
    RespuestaModal r([&](QWidget *m) {
        ++veces;
        static_cast<TFormSelecAula *>(m)->BOK->click();
    });
    EXPECT_EQ(Prueba(0), 0);
    EXPECT_EQ(Prueba(1), 0);
    EXPECT_TRUE(r.Hecha());
    // Counts one dialog over both checks: the second check does not show the form.
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(CualquierAula, 1);
    EXPECT_EQ(Pila[0].AulaElegida, 1);
    EXPECT_EQ(Pila[1].AulaElegida, 2);
}

// No room of its own at all (none is named "B..."): only Cancelar, and the
// member gets no room. (A room of its own that others hold it takes without
// asking, and they are to leave.)
TEST_F(SelecAula, WithoutACandidateOnlyCancelRemains)
{
    // "B*" matches none of A1 to A3, so no room is a candidate.
    std::strcpy(ListaAsig[0].AULA[0], "B*");
    bool ok = true, lista = true;
    QString disponibles;
    RespuestaModal r([&](QWidget *m) {
        auto *v = static_cast<TFormSelecAula *>(m);
        ok = v->BOK->isVisible();
        v->CBCualquiera->click();
        lista = v->CBAula->isVisible();
        disponibles = v->labAulasDisp->text();
        QCoreApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("FormSelecAula_sin_aula"));
        v->BCancelar->click();
    });
    // The failure code kPonSinAula comes back times 256.
    EXPECT_EQ(Prueba(0), kPonSinAula * 256);
    EXPECT_TRUE(r.Hecha());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(lista);
    EXPECT_EQ(disponibles, QStringLiteral("A esa hora, no hay aula disponible para la asignatura EF"));
}

} // namespace
