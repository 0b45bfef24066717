#pragma once
// A small school for the generator's tests: subject names, two groups,
// three teachers and three rooms, and sessions laid into the stack by hand as
// the stack builder lays them. Five days of six hours, whole hours.

#include "engine/ajustesgen.h"
#include "engine/numerar.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"
#include "support/modelo_vacio.h"

#include <cstring>
#include <initializer_list>
#include <vector>

class Escenario : public ModeloVacio
{
protected:
    // Subject names by slot, with their ponderation.
    enum : int { MAT, LEN, FIS, ING, EF };
    enum : int { G1A, G1B };
    enum : int { ANA, LUIS, EVA };
    enum : int { A1, A2, LAB };

    void SetUp() override
    {
        ModeloVacio::SetUp();
        const char *nombres[] = {"MAT", "LEN", "FIS", "ING", "EF"};
        const int pond[] = {1, 4, 5, 2, 3};
        for (int i = 0; i < 5; ++i) {
            ListaNomAsg[i].ID = i;
            std::strcpy(ListaNomAsg[i].ABREV, nombres[i]);
            ListaNomAsg[i].POND = std::int8_t(pond[i]);
        }
        NNomAsg = 5;
        Recurso(ListaGrup, NGrup, G1A, "1A");
        Recurso(ListaGrup, NGrup, G1B, "1B");
        for (int p : {ANA, LUIS, EVA}) {
            ProfRec &r = Recurso(ListaProf, NProf, p, p == ANA ? "ANA" : p == LUIS ? "LUIS" : "EVA");
            r.MAXHDIA = 6;
            r.MINHDIA = 0;
        }
        Recurso(ListaAula, NAula, A1, "A1");
        Recurso(ListaAula, NAula, A2, "A2");
        Recurso(ListaAula, NAula, LAB, "LAB");
        Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
        CalculaBloques(NHoras);
        RespetaProhib = 1;
        Avanzada = 0;
        EdifSoloCortes = 1;
        ColocaPonderAlta = '?';
        NivelContigMax = 0;
        MinSesProf = 0;
        SolucionDesdeCero = 0;
        ClavesPendientes = 1;
        UltimaSesion = -1;
    }

    // The breaks, in hours, with their block limits.
    static void Cortes(std::initializer_list<int> horas)
    {
        std::int32_t *c[] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};
        for (std::int32_t *x : c)
            *x = 0;
        int k = 0;
        for (int h : horas)
            *c[k++] = h;
        CalculaBloques(NHoras);
    }

    // A subject entry in slot i as the key assignment leaves it, with a
    // companion record counting `semana` sessions a week.
    static AsigRec &Entrada(int i, int nomAsg, int grup, int prof, int aula, int semana = 1)
    {
        EXPECT_EQ(ReservaAuxAsig(), 1);
        AsigRec &e = ListaAsig[i];
        e.ID = i;
        std::strcpy(e.ASIG, ListaNomAsg[nomAsg].ABREV);
        e.IdNomAsg = nomAsg;
        e.IdGrup = grup;
        e.IdProf = prof;
        e.IdAula = aula;
        if (NAsig <= i) NAsig = i + 1;
        ListaAuxAsig[i].SesSemana = semana;
        ListaAuxAsig[i].FilaAsigProf = IdVacio;
        InvalidaTablasRun();
        return e;
    }

    // An entry given by its texts, which the preparation resolves itself.
    static AsigRec &Texto(int i, const char *asig, const char *grup, const char *prof, const char *aula,
                          const char *horas, const char *sesi, const char *sesicon = "", int ncon = IdVacio)
    {
        AsigRec &e = ListaAsig[i];
        e.ID = i;
        std::strcpy(e.ASIG, asig);
        std::strcpy(e.GRUP, grup);
        std::strcpy(e.PROF, prof);
        std::strcpy(e.AULA[0], aula);
        std::strcpy(e.NHORAS, horas);
        std::strcpy(e.SESI, sesi);
        std::strcpy(e.SESICON, sesicon);
        e.NCON = std::int16_t(ncon);
        if (NAsig <= i) NAsig = i + 1;
        return e;
    }

    // Group g of 1º ESO with a teacher pool in row 0 for subject name
    // `nomAsg`, whose first teacher `prof` takes one group.
    static void Equipo(int g, int nomAsg, const char *prof)
    {
        std::strcpy(ListaGrup[g].NIVEL, "ESO");
        std::strcpy(ListaGrup[g].CURSO, "1");
        AsigProfRec &pool = ListaAsigProf[0];
        pool.ID = 0;
        pool.IdNomAsg = nomAsg;
        std::strcpy(pool.ASIG, ListaNomAsg[nomAsg].ABREV);
        std::strcpy(pool.NIVEL, "ESO");
        std::strcpy(pool.CURSO, "1");
        std::strcpy(pool.PR[0], prof);
        pool.NGR[0] = 1;
        NAsigProf = 1;
    }

    // Session s of entry `asig`, `duracion` half-slots, alone in its ring.
    static SesionRec &Ses(int s, int asig, int duracion = 2)
    {
        SesionRec &x = Pila[s];
        VaciaSesion(x);
        const AsigRec &e = ListaAsig[asig];
        x.Asig = asig;
        x.NomAsg = e.IdNomAsg;
        x.Grup = e.IdGrup;
        x.Prof = e.IdProf;
        x.Aula = e.IdAula;
        x.Tipo = std::uint8_t(e.TIPO);
        x.Duracion = std::int8_t(duracion);
        x.Inicio = -1;
        x.SigConectada = s;
        FijaCeldaMatriz(s, 0, 0);
        if (UltimaSesion < s) UltimaSesion = s;
        InvalidaTablasRun();
        return x;
    }

    // Chains consecutive stack positions into a ring: each points to the one
    // before, the first to the last.
    static void Anillo(std::initializer_list<int> miembros)
    {
        std::vector<int> m(miembros);
        for (std::size_t i = 0; i < m.size(); ++i)
            Pila[m[i]].SigConectada = m[i == 0 ? m.size() - 1 : i - 1];
    }

    // Places session s at slot `inicio` (day, half-slot); fails the test when it did not go.
    static void Pon(int s, int dia, int mitad)
    {
        ASSERT_EQ(PonSesion(s, dia * 2 * NHoras + mitad), 1) << "session " << s;
    }

    static int Celda(int dia, int mitad) { return dia * 2 * NHoras + mitad; }
};
