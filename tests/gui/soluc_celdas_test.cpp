// Cell painting in detail on a small data set placed by hand: a session that
// runs over two hours, the colours of fixed, marked and selected sessions,
// break lines, free texts, the element codes of a line.

#include "ventana_soluc.h"

#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "solution/rejillahorario.h"
#include "ui/busqueda.h"
#include "ui/lienzo.h"

namespace {

using Trazo = LienzoGrabador::Trazo;

class CeldasSoluc : public SolucDelante
{
protected:
    void SetUp() override
    {
        SolucDelante::SetUp();
        Base();
        PreparaPila();
        AbreDelante();
    }

    LienzoGrabador Pinta()
    {
        LienzoGrabador l;
        m->RejillaActual->PintaHorario(l, m->RejillaActual->AreaVisible());
        return l;
    }
    static QStringList Textos(const LienzoGrabador &l, const QRect &r)
    {
        QStringList t;
        for (const Trazo &x : l.Dentro(r))
            if (x.tipo == Trazo::Tipo::Texto) t << x.texto;
        return t;
    }
    static QColor Fondo(const LienzoGrabador &l, const QRect &r)
    {
        QColor c;
        for (const Trazo &x : l.trazos)
            if (x.tipo == Trazo::Tipo::Relleno && x.rect.contains(r.topLeft()) && x.rect.width() >= r.width())
                c = x.brocha.color;
        return c;
    }
    // The lines drawn in a colour whose ends lie on row y.
    static int LineasEn(const LienzoGrabador &l, int y, const QColor &color)
    {
        int n = 0;
        for (const Trazo &x : l.trazos)
            if (x.tipo == Trazo::Tipo::Linea && x.pluma.color == color && x.desde.y() == y &&
                x.hasta.y() == y)
                ++n;
        return n;
    }
};

// A two-hour session (LEN of 1A, taught by P2) without "repeat in every
// cell": its text in the first hour only, the second hour with the session's
// background, no line between the two, only the condition code.
TEST_F(CeldasSoluc, ASessionOverTwoHoursIsJoinedUnlessRepeatedInEveryCell)
{
    const int len = SesionDe(1);
    ASSERT_GE(len, 0);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 2, 0)), 1);
    for (int repetir : {0, 1}) {
        SCOPED_TRACE(repetir);
        ConfCeldaProfe.Rec.RepEnCadaCelda = std::uint8_t(repetir);
        Muestra(m->TabProfe, "P2");
        const LienzoGrabador l = Pinta();
        EXPECT_TRUE(Textos(l, Rect(1, 2)).contains("LEN"));
        EXPECT_EQ(Textos(l, Rect(1, 3)).contains("LEN"), repetir == 1);
        EXPECT_EQ(Fondo(l, Rect(1, 3)), QColor(224, 224, 224));
        // Joined: a line of the session's grey over the grid line above.
        EXPECT_EQ(LineasEn(l, Rect(1, 3).top() - 1, QColor(224, 224, 224)), repetir ? 0 : 1);
        EXPECT_FALSE(Textos(l, Rect(1, 4)).contains("LEN"));
    }
    ConfCeldaProfe.Rec.RepEnCadaCelda = 0;
    // The first hour shown never joins with the hidden one before it.
    ConfCeldaProfe.Rec.HoraDesde = 4;
    Muestra(m->TabProfe, "P2");
    const LienzoGrabador l = Pinta();
    EXPECT_TRUE(Textos(l, m->RejillaActual->RectCelda(2, 1)).contains("LEN")) << "hour 4 is the first row";
    ConfCeldaProfe.Rec.HoraDesde = 1;
}

TEST_F(CeldasSoluc, FixedMarkedAndSelectedSessionsHaveTheirColours)
{
    const int mat = SesionDe(0), mat2 = SesionDe(0, 1), fq = SesionDe(4);
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(mat2, IndiceCelda(2, 0, 0)), 1);
    ASSERT_EQ(PonSesion(fq, IndiceCelda(3, 1, 0)), 1);
    Pila[mat].Flags = kFijada;
    Pila[mat2].Flags = kFijada | kMarcada;
    Muestra(m->TabGrupo, "1A");
    {
        const LienzoGrabador l = Pinta();
        EXPECT_EQ(Fondo(l, Rect(0, 0)), QColor(146, 139, 167)) << "fixed";
        EXPECT_EQ(Fondo(l, Rect(2, 0)), QColor(128, 128, 128)) << "marked wins over fixed";
        EXPECT_EQ(Fondo(l, Rect(1, 0)), QColor(255, 255, 255)) << "free";
    }
    // The selected cell's lesson turns black wherever it is; the cell gets
    // the focus rectangle.
    Pila[mat].Flags = Pila[mat2].Flags = 0;
    ConfCeldaRec &c = ConfCeldaGrupo.Rec;
    c.CursorDia = 0;
    CursorMedia(c) = 0;
    CursorMitad(c) = 0;
    c.CursorRecurso = 0;
    c.CursorSesion = mat;
    const LienzoGrabador l = Pinta();
    EXPECT_EQ(Fondo(l, Rect(0, 0)), QColor(Qt::black));
    EXPECT_EQ(Fondo(l, Rect(2, 0)), QColor(Qt::black)) << "another session of the same lesson";
    bool foco = false;
    for (const Trazo &x : l.Dentro(Rect(0, 0)))
        foco = foco || (x.tipo == Trazo::Tipo::Foco && x.rect == Rect(0, 0).adjusted(2, 2, -2, -2));
    EXPECT_TRUE(foco);
    for (const Trazo &x : l.Dentro(Rect(2, 0)))
        EXPECT_NE(x.tipo, Trazo::Tipo::Foco);
}

TEST_F(CeldasSoluc, BreakLinesFollowTheirHourInBothKindsOfView)
{
    Corte1 = 3;
    ConfCeldaGrupo.Rec.Lineas = ConfCeldaGrupos.Rec.Lineas = 1;
    Muestra(m->TabGrupo, "1A");
    LienzoGrabador l = Pinta();
    // Under hour 3 (the third row), on the grid line.
    const QRect tercera = Rect(0, 2);
    EXPECT_EQ(LineasEn(l, tercera.bottom() + 1, Qt::black), NDias);
    EXPECT_EQ(LineasEn(l, Rect(0, 1).bottom() + 1, Qt::black), 0);
    Elige(m->TabGrupos);
    l = Pinta();
    // At the right of each column of hour 3 (columns 3, 9, ... of the all-groups view).
    int verticales = 0;
    const int x = m->RejillaActual->RectCelda(3, 1).right() + 1;
    for (const Trazo &t : l.trazos)
        verticales += t.tipo == Trazo::Tipo::Linea && t.pluma.color == QColor(Qt::black) && t.desde.x() == x;
    EXPECT_EQ(verticales, NGrup);
    Corte1 = 0;
}

// A free text of three lines in an empty cell with four lines per cell: the
// three lines, then the condition code in the fourth.
TEST_F(CeldasSoluc, AFreeTextTakesTheLinesItNeedsAndTheConditionCodeFollows)
{
    ConfCeldaGrupo.Rec.NLineas = 4;
    for (int j = 0; j < 10; ++j)
        std::memcpy(ConfCeldaGrupo.Rec.CodCelda[j], ".", 2);
    std::memcpy(ConfCeldaGrupo.Rec.CodCelda[0], "Pref", 5);
    const int t = NuevoTextoLibre();
    ASSERT_GE(t, 0);
    TextoLibreRec &tl = ListaTextosLibres[t];
    tl.Celda = std::int16_t(IndiceCelda(4, 1, 0));
    tl.Grup = 0;
    for (int k = 0; k < 3; ++k)
        std::snprintf(tl.Lineas[k], sizeof tl.Lineas[k], "Linea %d", k + 1);
    ListaGrup[0].CUAD[IndiceCelda(4, 1, 0)] = 'p';
    Muestra(m->TabGrupo, "1A");
    const LienzoGrabador l = Pinta();
    const QRect r = Rect(4, 1);
    EXPECT_EQ(Textos(l, r), (QStringList{"Linea 1", "Linea 2", "Linea 3", "p"}));
    const int alto = ConfCeldaGrupo.Rec.AltoCelda;
    for (const Trazo &x : l.Dentro(r))
        if (x.tipo == Trazo::Tipo::Texto && x.texto == "p") {
            EXPECT_EQ(x.rect.top(), r.top() + 3 * alto + 4);
        }
}

// The element codes: case is ignored, a code of one character draws
// nothing, a pool session shows its pool teacher, an entry without a
// connection or students writes no number, an element wider than the line
// is cut at its right - 2.
TEST_F(CeldasSoluc, TheElementCodesOfALine)
{
    const int ef = SesionDe(3);
    ASSERT_GE(ef, 0);
    ASSERT_EQ(Pila[ef].Prof, IdVarios);
    Pila[ef].ProfElegido = 2; // P3, from the pool
    ASSERT_EQ(PonSesion(ef, IndiceCelda(0, 3, 0)), 1);
    ConfCeldaRec &c = ConfCeldaGrupo.Rec;
    const char *codigos[10] = {"pr4", "As4", "X", "Con", "NAI", "Gr", ".", ".", ".", "."};
    // Left and right of each element inside the line (the cell is 112
    // pixels wide, the elements start 20 pixels in).
    const int lados[10][2] = {{0, 24}, {26, 50}, {52, 60}, {52, 60}, {52, 60}, {52, 2000}, {}, {}, {}, {}};
    for (int j = 0; j < 10; ++j) {
        std::memset(c.CodCelda[j], 0, 5);
        std::memcpy(c.CodCelda[j], codigos[j], std::strlen(codigos[j]));
        c.RectCelda[j][0] = lados[j][0];
        c.RectCelda[j][1] = 4;
        c.RectCelda[j][2] = lados[j][1];
        c.RectCelda[j][3] = 20;
    }
    Muestra(m->TabGrupo, "1B");
    const LienzoGrabador l = Pinta();
    const QRect r = Rect(0, 3);
    // "Con" and "NAI" write an empty text: their rectangle only.
    EXPECT_EQ(Textos(l, r), (QStringList{"P3", "EF", "", "", "1B"}));
    for (const Trazo &x : l.Dentro(r))
        if (x.tipo == Trazo::Tipo::Texto && x.texto == "1B") {
            EXPECT_EQ(x.rect.right(), r.right() - 2);
        }
}

TEST_F(CeldasSoluc, WithoutTeachersTheTeacherGridsShowNothing)
{
    Muestra(m->TabProfe, "P1");
    NProf = 0;
    m->Repinta();
    LienzoGrabador l = Pinta();
    for (const Trazo &x : l.trazos)
        EXPECT_NE(x.tipo, Trazo::Tipo::Texto);
    NProf = 3;
}

} // namespace
