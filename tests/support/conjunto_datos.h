#pragma once
// A small data set built record by record over an emptied model, with the
// data module and its working tables in a temporary program folder, for the
// tests of the data checks.

#include "core/error.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/tablas_trabajo.h"
#include "platform/codepage.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <memory>
#include <ostream>
#include <QString>
#include <string>
#include <vector>

inline void PrintTo(const LineaError &l, std::ostream *os)
{
    *os << "{\"" << l.TEXTO.toStdString() << "\", " << l.TABLA.toStdString() << ", " << l.LINEA << ", "
        << l.ITEM << "}";
}

class ConjuntoDatos : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        modulo = std::make_unique<TDataMod>();
        ASSERT_TRUE(CreaTablasTrabajo());
        VaciaErrores();
        EventosDatos = 1;
        ProfIndet = AulaIndet = ConexFlex = 0;
        ClavesPendientes = 1;
        HayErroresAsig = 0;
        SolucionDesdeCero = 0;
    }
    void TearDown() override { modulo.reset(); }

    // Windows-1252 bytes into a fixed-width field.
    template <std::size_t N> static void Pon(char (&campo)[N], const char *utf8)
    {
        plat::CopiaAnsiCampo(campo, N, QString::fromUtf8(utf8));
    }

    static NomAsgRec &Nombre(int i, const char *abrev, int pond = 1)
    {
        NomAsgRec &n = ListaNomAsg[i];
        n.ID = i;
        Pon(n.ABREV, abrev);
        n.POND = std::int8_t(pond);
        if (NNomAsg <= i) NNomAsg = i + 1;
        return n;
    }
    static ProfRec &Prof(int i, const char *abrev)
    {
        ProfRec &p = Recurso(ListaProf, NProf, i, abrev);
        p.N = 10 * (i + 1);
        return p;
    }
    static GrupRec &Grup(int i, const char *abrev, const char *nivel, const char *curso, const char *grupo)
    {
        GrupRec &g = Recurso(ListaGrup, NGrup, i, abrev);
        g.N = 10 * (i + 1);
        Pon(g.NIVEL, nivel);
        Pon(g.CURSO, curso);
        Pon(g.GRUPO, grupo);
        return g;
    }
    static AulaRec &Aula(int i, const char *abrev)
    {
        AulaRec &a = Recurso(ListaAula, NAula, i, abrev);
        a.N = 10 * (i + 1);
        return a;
    }
    static AsigRec &Entrada(int i, const char *asig, const char *grup, const char *prof, const char *aula,
                            const char *nhoras, const char *sesi)
    {
        AsigRec &e = *RegAsig(i);
        e.ID = i;
        Pon(e.ASIG, asig);
        Pon(e.GRUP, grup);
        Pon(e.PROF, prof);
        Pon(e.AULA[0], aula);
        Pon(e.NHORAS, nhoras);
        Pon(e.SESI, sesi);
        if (NAsig <= i) NAsig = i + 1;
        return e;
    }
    static AsigProfRec &Pool(int i, const char *asig, const char *nivel, const char *curso)
    {
        AsigProfRec &p = ListaAsigProf[i];
        p.ID = i;
        Pon(p.ASIG, asig);
        Pon(p.NIVEL, nivel);
        Pon(p.CURSO, curso);
        if (NAsigProf <= i) NAsigProf = i + 1;
        return p;
    }
    static void PoolProf(AsigProfRec &p, int k, const char *prof, int grupos)
    {
        Pon(p.PR[k], prof);
        p.NGR[k] = std::uint8_t(std::int8_t(grupos));
    }

    // Five names (TUT an activity), three teachers, three groups, three
    // rooms, five entries (the fourth's teacher from the pool of EF in 1º
    // ESO) in slot order; sorted by subject the grid shows EF, FQ, LEN, MAT,
    // MAT.
    static void Base()
    {
        Nombre(0, "MAT");
        Nombre(1, "LEN");
        Nombre(2, "EF");
        Nombre(3, "TUT").ACTIV = 1;
        Nombre(4, "FQ");
        Prof(0, "P1");
        Prof(1, "P2");
        Prof(2, "P3");
        Grup(0, "1A", "ESO", "1", "A");
        Grup(1, "1B", "ESO", "1", "B");
        Grup(2, "2A", "ESO", "2", "A");
        Aula(0, "A1");
        Aula(1, "A2");
        Aula(2, "LAB");
        Entrada(0, "MAT", "1A", "P1", "A1", "4", "1111");
        Entrada(1, "LEN", "1A", "P2", "A1", "4", "22");
        Entrada(2, "MAT", "1B", "P1", "A2", "4", "211");
        Entrada(3, "EF", "1B", "*", "", "2", "2");
        Entrada(4, "FQ", "2A", "P3", "LAB", "3", "21");
        AsigProfRec &p = Pool(0, "EF", "ESO", "1");
        p.IdNomAsg = 2;
        PoolProf(p, 0, "P3", 1);
    }

    // The rows of one grid, its heading left out.
    static std::vector<LineaError> Filas(const char *tabla)
    {
        std::vector<LineaError> r;
        for (const LineaError &l : LeeErrores())
            if (l.TABLA == QLatin1String(tabla) && l.LINEA >= 0) r.push_back(l);
        return r;
    }
    // Every row with a line, whatever its grid.
    static std::vector<LineaError> Errores()
    {
        std::vector<LineaError> r;
        for (const LineaError &l : LeeErrores())
            if (l.LINEA >= 0) r.push_back(l);
        return r;
    }

    CarpetaPrograma prog;
    InteraccionGuionada ui;
    std::unique_ptr<TDataMod> modulo;
};

// Expected rows written as {text, grid, line, item}.
inline LineaError Fila(const char *texto, const char *tabla, int linea, int item)
{
    return {QString::fromUtf8(texto), QString::fromLatin1(tabla), linea, item};
}
