#include "engine/numerar.h"
#include "support/modelo_vacio.h"

#include <cstring>

namespace {

class HeredaPool : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        GrupRec &g = Recurso(ListaGrup, NGrup, 2, "2B");
        std::strcpy(g.NIVEL, "ESO");
        std::strcpy(g.CURSO, "2");
        for (int p = 0; p < 4; ++p)
            Recurso(ListaProf, NProf, p, ("P" + std::to_string(p)).c_str());
        AsigRec &e = ListaAsig[0];
        e.ID = 0;
        std::strcpy(e.ASIG, "MAT");
        std::strcpy(e.PROF, "*");
        e.IdNomAsg = 7;
        e.IdGrup = 2;
        NAsig = 1;
        // Row 0 names another year; row 1 is the pool of this group's year.
        for (int f = 0; f < 2; ++f) {
            AsigProfRec &r = ListaAsigProf[f];
            r.ID = f;
            r.IdNomAsg = 7;
            std::strcpy(r.NIVEL, "ESO");
            std::strcpy(r.CURSO, f == 0 ? "1" : "2");
            r.IdPR[0] = 1;
            r.IdPR[1] = 3;
        }
        NAsigProf = 2;
    }

    static SesionRec &Sesion(int i, int elegido, int inicio)
    {
        SesionRec &s = Pila[i];
        s.Asig = 0;
        s.Prof = IdVarios;
        s.ProfElegido = elegido;
        s.Inicio = inicio;
        s.FilaAsigProf = IdVacio;
        if (UltimaSesion < i) UltimaSesion = i;
        return s;
    }
};

TEST_F(HeredaPool, FindsThePoolRowOfTheGroupsYearAndCountsOncePerEntry)
{
    Sesion(0, 3, 10);
    Sesion(1, 3, 20);
    Sesion(2, 1, 30);
    for (int i = 0; i <= UltimaSesion; ++i)
        HeredaAsigProf(i);
    EXPECT_EQ(Pila[0].FilaAsigProf, 1);
    EXPECT_EQ(Pila[1].FilaAsigProf, 1);
    EXPECT_EQ(Pila[2].FilaAsigProf, 1);
    EXPECT_EQ(ListaAsigProf[1].NGRSolucion[1], 1) << "the second session of the entry copies, not counts";
    EXPECT_EQ(ListaAsigProf[1].NGRSolucion[0], 1);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[1], 0);
}

TEST_F(HeredaPool, AnUnplacedSessionWithTheTeacherDoesNotHideThePlacedOnes)
{
    // A halted run leaves the teacher of its choice on the ring it could not
    // place, below the rings of the entry it placed.
    Sesion(0, 3, -1);
    Sesion(1, 3, 10);
    Sesion(2, 3, 20);
    for (int i = 0; i <= UltimaSesion; ++i)
        HeredaAsigProf(i);
    EXPECT_EQ(Pila[1].FilaAsigProf, 1);
    EXPECT_EQ(Pila[2].FilaAsigProf, 1);
    EXPECT_EQ(ListaAsigProf[1].NGRSolucion[1], 1);
}

TEST_F(HeredaPool, LeavesSessionsThatTakeNoPoolTeacher)
{
    Sesion(0, 3, -1);                 // unplaced
    Sesion(1, 3, 10).ProfReasig = 2;  // reassigned to a teacher of its own
    Sesion(2, 3, 10).Prof = 0;        // a teacher of its own
    ListaAsig[0].IdGrup = IdVarios;   // a group pattern names no year
    Sesion(3, 3, 10);
    for (int i = 0; i <= UltimaSesion; ++i)
        HeredaAsigProf(i);
    for (int i = 0; i <= UltimaSesion; ++i)
        EXPECT_EQ(Pila[i].FilaAsigProf, IdVacio) << i;
    EXPECT_EQ(ListaAsigProf[1].NGRSolucion[1], 0);
}

} // namespace
