// The contents of printed timetable cells on a small data set placed by
// hand: the lines of a cell's sessions, a session over two rows, a room's
// sessions in every row, the condition code of an empty cell, free texts,
// the length of a session and the groups of a teacher on one line.

#include "ventana_soluc.h"

#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "reports/celdaimpresa.h"
#include "reports/copiaclip.h"
#include "reports/horarios.h"
#include "ui/lienzo.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

class CeldaImpresaTest : public VentanaSoluc
{
protected:
    void SetUp() override
    {
        VentanaSoluc::SetUp();
        Base();
        PreparaPila();
    }
    static void Codigos(ConfCelda &c, std::initializer_list<const char *> codigos)
    {
        int j = 0;
        for (auto &cod : c.Rec.CodCelda)
            std::memcpy(cod, ".", 2);
        for (const char *cod : codigos) {
            std::memset(c.Rec.CodCelda[j], 0, 5);
            std::memcpy(c.Rec.CodCelda[j++], cod, std::strlen(cod));
        }
    }
    // The cell of the entity at day d, hour h (from 0) with n lines.
    static CeldaImpresa Celda(const ConfCelda &c, const ProfRec *tabla, int x, int d, int h, int n = 2,
                              bool primera = false)
    {
        CeldasImpresas ci(c, {tabla, x});
        ci.LlenaDia(d);
        return ci.LlenaCelda(d, h * 2, n, primera);
    }
};

TEST_F(CeldaImpresaTest, CodesAreReadWithoutRegardToCase)
{
    EXPECT_EQ(CodigoCeldaDe("as4"), CodigoCelda::As4);
    EXPECT_EQ(CodigoCeldaDe("PR40"), CodigoCelda::Pr40);
    EXPECT_EQ(CodigoCeldaDe("HorD"), CodigoCelda::HorD);
    EXPECT_EQ(CodigoCeldaDe("Xyz"), CodigoCelda::Ninguno);
    EXPECT_FALSE(SlotEnUso("."));
    EXPECT_TRUE(SlotEnUso("Gr"));
    ConfCelda c = ConfCeldaGrupo;
    Codigos(c, {"As4", ".", "Pr4"});
    EXPECT_EQ(UltimoSlotCelda(c.Rec), 2);
}

// A cell's sessions take a line each: a room holding two sessions at once
// (MAT of 1A and FQ of 2A, both in A1) prints them on lines 0 and 1 in
// layer order; a group's cell its one session; a teacher's timetable does
// not show a session taught by another teacher.
TEST_F(CeldaImpresaTest, TheSessionsOfACellTakeALineEach)
{
    const int mat = SesionDe(0), fq = SesionDe(4);
    ASSERT_GE(mat, 0);
    ASSERT_GE(fq, 0);
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(fq, IndiceCelda(0, 0, 0)), 1);
    // FQ moved into A1's second layer, as a room of two places holds it.
    Pila[fq].Aula = 0;
    OcupAula(2)[IndiceCelda(0, 0, 0)] = -1;
    OcupAula(0)[kCeldasCuadro + IndiceCelda(0, 0, 0)] = fq;
    ConfCelda &c = ConfCeldaGrupo;
    Codigos(c, {"As4", "Pr4", "Au4"});
    CeldaImpresa celda = Celda(c, ListaGrup, 0, 0, 0);
    ASSERT_EQ(celda.Lineas.size(), 2u);
    EXPECT_EQ(celda.Lineas[0].Elementos[0], "MAT");
    EXPECT_EQ(celda.Lineas[0].Elementos[1], "P1");
    EXPECT_EQ(celda.Lineas[0].Elementos[2], "A1");
    EXPECT_EQ(celda.Lineas[1].Tipo, LineaImpresa::Clase::Vacia);
    EXPECT_EQ(celda.LineasSesion, 1);
    celda = Celda(ConfCeldaAula, ListaAula, 0, 0, 0);
    ASSERT_EQ(celda.LineasSesion, 2);
    EXPECT_EQ(celda.Lineas[0].Elementos[0], "MAT");
    EXPECT_EQ(celda.Lineas[1].Elementos[0], "FQ");
    // One line only: the second session does not print.
    celda = Celda(ConfCeldaAula, ListaAula, 0, 0, 0, 1);
    EXPECT_EQ(celda.LineasSesion, 1);
    // P3's timetable: FQ; P2's: nothing but the empty cell.
    EXPECT_EQ(Celda(ConfCeldaProfe, ListaProf, 2, 0, 0).Lineas[0].Elementos[0], "FQ");
    EXPECT_EQ(Celda(ConfCeldaProfe, ListaProf, 1, 0, 0).LineasSesion, 0);
}

// A two-hour session (LEN of 1A, P2) without "write in every cell": the
// first row holds it and goes on below, the second is left empty and goes
// on the one above; with the option, or in a room's timetable, both rows
// show it. The first row printed continues nothing.
TEST_F(CeldaImpresaTest, ASessionOverTwoRowsReadsAsOneCell)
{
    const int len = SesionDe(1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(1, 2, 0)), 1);
    ConfCelda &p = ConfCeldaProfe;
    Codigos(p, {"As4", "Gr"});
    struct Caso
    {
        int repite;
        const ProfRec *tabla;
        int x;
        bool unida;
    } casos[] = {{0, ListaProf, 1, true}, {1, ListaProf, 1, false}, {0, ListaAula, 0, false}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.repite * 10 + (k.tabla == ListaAula));
        p.Rec.RepEnCadaCelda = ConfCeldaAula.Rec.RepEnCadaCelda = std::uint8_t(k.repite);
        const ConfCelda &c = k.tabla == ListaAula ? ConfCeldaAula : p;
        const CeldaImpresa a = Celda(c, k.tabla, k.x, 1, 2), b = Celda(c, k.tabla, k.x, 1, 3);
        EXPECT_EQ(a.SigueAbajo, k.unida);
        EXPECT_EQ(b.SigueArriba, k.unida);
        EXPECT_EQ(a.Lineas[0].Elementos[0], "LEN");
        EXPECT_EQ(b.Lineas[0].Elementos[0], k.unida ? QString() : QStringLiteral("LEN"));
    }
    p.Rec.RepEnCadaCelda = 0;
    EXPECT_EQ(Celda(p, ListaProf, 1, 1, 3, 2, true).Lineas[0].Elementos[0], "LEN");
}

// An empty cell prints only its condition code ("Pref", from the
// preference codes over the own grid); a cell with a free text and no
// session prints no code; a free text of five lines in a cell of two with a
// session gives the session and the text's first line.
TEST_F(CeldaImpresaTest, EmptyCellsAndFreeTexts)
{
    ConfCelda &c = ConfCeldaGrupo;
    Codigos(c, {"As4", "Pref"});
    ListaGrup[0].CUAD[IndiceCelda(2, 1, 0)] = 'p';
    CeldaImpresa celda = Celda(c, ListaGrup, 0, 2, 1);
    EXPECT_EQ(celda.Lineas[0].Tipo, LineaImpresa::Clase::Condicion);
    EXPECT_EQ(celda.Lineas[0].Elementos[0], QString());
    EXPECT_EQ(celda.Lineas[0].Elementos[1], "p");

    const int t = NuevoTextoLibre();
    ASSERT_GE(t, 0);
    TextoLibreRec &tl = ListaTextosLibres[t];
    tl.Grup = 0;
    tl.Prof = tl.Aula = -1;
    for (int k = 0; k < 5; ++k)
        std::snprintf(tl.Lineas[k], sizeof tl.Lineas[k], "Texto %d", k + 1);
    tl.Celda = std::int16_t(IndiceCelda(2, 1, 0));
    celda = Celda(c, ListaGrup, 0, 2, 1);
    EXPECT_EQ(celda.Lineas[0].Texto, "Texto 1");
    EXPECT_EQ(celda.Lineas[1].Texto, "Texto 2");
    EXPECT_TRUE(celda.Lineas[0].Elementos[1].isEmpty()) << "no condition code beside a free text";

    const int mat = SesionDe(0);
    tl.Celda = std::int16_t(IndiceCelda(3, 0, 0));
    ASSERT_EQ(PonSesion(mat, IndiceCelda(3, 0, 0)), 1);
    celda = Celda(c, ListaGrup, 0, 3, 0);
    EXPECT_EQ(celda.Lineas[0].Elementos[0], "MAT");
    EXPECT_EQ(celda.Lineas[1].Tipo, LineaImpresa::Clase::TextoLibre);
    EXPECT_EQ(celda.Lineas[1].Texto, "Texto 1");
}

// "Dura" of a one-hour session with 60 minutes an hour, of a two-hour one
// from its first row; "Hora" the period's start, "HorD" its cell label, on
// the first line only.
TEST_F(CeldaImpresaTest, TheLengthStartAndLabelOfThePeriod)
{
    const int mat = SesionDe(0), len = SesionDe(1);
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(len, IndiceCelda(0, 1, 0)), 1);
    std::snprintf(EtiquetasCelda[0][0], sizeof EtiquetasCelda[0][0], "Aula magna");
    ConfCelda &c = ConfCeldaGrupo;
    Codigos(c, {"Dura", "Hora", "HorD", "As4"});
    CeldaImpresa celda = Celda(c, ListaGrup, 0, 0, 0);
    EXPECT_EQ(celda.Lineas[0].Elementos[0], "[60m]");
    EXPECT_EQ(celda.Lineas[0].Elementos[1], InicioHora(0));
    EXPECT_EQ(celda.Lineas[0].Elementos[2], "Aula magna");
    celda = Celda(c, ListaGrup, 0, 0, 1);
    EXPECT_EQ(celda.Lineas[0].Elementos[3], "LEN");
    EXPECT_EQ(celda.Lineas[0].Elementos[0], "[120m]");
    // The all-rows print shows the hour's own length.
    CeldasImpresas todas(c, {ListaGrup, 0}, true);
    todas.LlenaDia(0);
    LineaImpresa l;
    ASSERT_EQ(todas.PintaCelda(len, 0, 0, 2, l, true, 2), 1);
    EXPECT_EQ(l.Elementos[0], "[60m]");
    EXPECT_TRUE(l.Elementos[2].isEmpty());
}

// A teacher's timetable with groups accumulated on one line: the ring's
// groups taught by the teacher joined by commas, their students added up,
// and no second line.
TEST_F(CeldaImpresaTest, GroupsOfATeacherOnOneLine)
{
    const int a = SesionDe(0), b = SesionDe(2); // MAT of 1A and of 1B, both P1
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    Pila[a].SigConectada = b;
    Pila[b].SigConectada = a;
    RegAsig(0)->NALUM = 20;
    RegAsig(2)->NALUM = 15;
    ConfCelda &c = ConfCeldaProfe;
    Codigos(c, {"As4", "Gru", "NAI"});
    for (int acumula : {0, 1}) {
        SCOPED_TRACE(acumula);
        c.Rec.AcumularGrupos = std::uint8_t(acumula);
        CeldasImpresas ci(c, {ListaProf, 0});
        EXPECT_EQ(ci.TextoElemento(CodigoCelda::Gru, a, 0, 0), acumula ? "A,B" : "A");
        EXPECT_EQ(ci.TextoElemento(CodigoCelda::NAI, a, 0, 0), acumula ? "35" : "20");
        LineaImpresa l;
        EXPECT_EQ(ci.PintaCelda(b, 0, 1, 0, l, false, 0), acumula ? -2 : 1);
    }
    c.Rec.AcumularGrupos = 0;
}

// A class a teacher gives two groups at once, in the room only the second
// group's entry names: with the groups on one line, the line names that
// room (and its building) whichever group's session leads it, on the
// screen, in the print (and so in its exports) and in the copy alike.
TEST_F(CeldaImpresaTest, GatheredGroupsNameTheRoomOfTheClass)
{
    // An hour of MAT of 1A (no room) and of 1B (A2), both P1, at once.
    const int a = SesionDe(0), b = SesionDe(2, 1);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_LT(a, b);
    ASSERT_EQ(Pila[b].NPartes, 1);
    Pila[a].SigConectada = b;
    Pila[b].SigConectada = a;
    Pila[a].Aula = IdVacio;
    ASSERT_EQ(PonSesion(a, IndiceCelda(0, 0, 0)), 1);
    RegAsig(0)->EDIFICIO = ' ';
    RegAsig(2)->EDIFICIO = ' ';
    std::strcpy(ListaAula[1].EDIFICIO, "B");
    std::strcpy(ListaAula[1].NOMBRE, "Aula dos");
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    Elige(m->TabProfe);
    ASSERT_EQ(m->RecursoActual, 0);
    ConfCelda &c = ConfCeldaProfe;
    Codigos(c, {"Gru", "Au4", "Au40", "Edif"});
    m->PageControlChange();
    struct Camino
    {
        const char *nombre;
        std::function<QStringList(int)> elementos; // the line of session s
    };
    const Camino caminos[] = {
        {"print",
         [&](int s) {
             CeldasImpresas ci(c, {ListaProf, 0});
             QStringList t;
             for (CodigoCelda k : {CodigoCelda::Gru, CodigoCelda::Au4, CodigoCelda::Au40, CodigoCelda::Edif})
                 t << ci.TextoElemento(k, s, 0, 0);
             return t;
         }},
        {"copy",
         [&](int s) {
             std::string texto;
             const std::int32_t fila = OcupProf(0)[IndiceCelda(0, 0, 0)];
             EXPECT_EQ(TextoCeldaClip(c.Rec, kVistaProf, &fila, 1, texto, '\t', '|', 0, 1, 0, 0, 0), 1);
             QStringList t = plat::DesdeAnsi(texto).split(QLatin1Char('|'));
             for (QString &x : t)
                 x = x.trimmed();
             return t;
         }},
        {"screen",
         [&](int s) {
             LienzoGrabador l;
             EXPECT_EQ(m->PintaLineaSesion(l, QRect(0, 0, 900, 40), 0, 0, 0, 0, s), 1);
             QStringList t;
             for (const LienzoGrabador::Trazo &x : l.trazos)
                 if (x.tipo == LienzoGrabador::Trazo::Tipo::Texto) t << x.texto.trimmed();
             return t;
         }},
    };
    const QString aula = plat::DesdeAnsiCampo(ListaAula[1].ABREV, sizeof ListaAula[1].ABREV);
    const QString nombre = plat::DesdeAnsiCampo(ListaAula[1].NOMBRE, sizeof ListaAula[1].NOMBRE);
    for (const Camino &camino : caminos)
        for (int acumula : {0, 1}) {
            SCOPED_TRACE(std::string(camino.nombre) + (acumula ? " gathered" : " alone"));
            c.Rec.AcumularGrupos = std::uint8_t(acumula);
            const QStringList t = camino.elementos(a);
            if (acumula)
                EXPECT_EQ(t, (QStringList{QStringLiteral("A,B"), aula, nombre, QStringLiteral("B")}));
            else
                EXPECT_FALSE(t.contains(aula)) << t.join('|').toStdString();
        }
    c.Rec.AcumularGrupos = 0;
}

// Colours: the subject's background and ink with colour on, none in draft.
TEST_F(CeldaImpresaTest, SubjectColoursUnlessDraft)
{
    ListaNomAsg[0].COLORFONDO = 0x0000FF; // red as Windows writes it
    ListaNomAsg[0].COLORFUENT = 0x00FF00;
    const int mat = SesionDe(0);
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ConfCelda &c = ConfCeldaGrupo;
    Codigos(c, {"As4"});
    for (int borrador : {0, 1}) {
        c.Rec.Color = 1;
        c.Rec.Borrador = std::uint8_t(borrador);
        const CeldaImpresa celda = Celda(c, ListaGrup, 0, 0, 0);
        EXPECT_EQ(celda.Lineas[0].Fondo, borrador ? QColor(Qt::white) : QColor(255, 0, 0));
        EXPECT_EQ(celda.Lineas[0].Tinta, borrador ? QColor(Qt::black) : QColor(0, 255, 0));
    }
    c.Rec.Borrador = 0;
}

} // namespace

namespace {

// The frames of a row band of the all-rows print in page column `col`.
std::vector<const ElementoInforme *> Marcos(const PaginaInforme &p, double izquierda)
{
    std::vector<const ElementoInforme *> r;
    for (const ElementoInforme &e : p.Elementos)
        if (e.Clase == ElementoInforme::Tipo::Recuadro && e.Orden == -2 &&
            std::abs(e.Caja.left() - izquierda) < 0.01)
            r.push_back(&e);
    return r;
}

// With half hours, a cell of the all-rows print is two framed halves: a
// session that starts in the first half prints there, the second half
// keeps its own frame and its condition code; a free text in the second
// half prints there.
TEST_F(CeldaImpresaTest, TheAllRowsPrintSplitsTheHoursInHalves)
{
    const int mat = SesionDe(0);
    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    struct Restaura
    {
        ~Restaura() { MediasHoras = 0; }
    } restaura;
    MediasHoras = 1;
    ConfCelda &c = ConfCeldaGrupos;
    Codigos(c, {"As4", "Pref"});
    c.Rec.NLineas = 1;
    ListaGrup[0].CUAD[IndiceCelda(0, 0, 1)] = 'p';
    const int t = NuevoTextoLibre();
    ASSERT_GE(t, 0);
    TextoLibreRec &tl = ListaTextosLibres[t];
    tl.Grup = 0;
    tl.Prof = tl.Aula = -1;
    std::snprintf(tl.Lineas[0], sizeof tl.Lineas[0], "Recreo");
    tl.Celda = std::int16_t(IndiceCelda(0, 1, 1));

    TFormHorarios f(c, kVistaGrupos, {0});
    ASSERT_TRUE(f.PreparaPagina());
    EXPECT_EQ(f.AltoCelda, c.Rec.AltoCelda * 2 + 4);
    f.Construye();
    ASSERT_FALSE(f.QR.Paginas().empty());
    const PaginaInforme &p = f.QR.Paginas()[0];
    const double x0 = f.QR.IzquierdaColumna(0) + f.AnchoNombres + 2;
    const auto marcos = Marcos(p, x0);
    ASSERT_EQ(marcos.size(), 2u);
    EXPECT_LT(marcos[0]->Caja.top(), marcos[1]->Caja.top());
    const auto asig = p.Busca("MAT");
    ASSERT_EQ(asig.size(), 1u);
    EXPECT_LT(asig[0]->Caja.top(), marcos[1]->Caja.top()) << "in the first half";
    bool codigo = false;
    for (const ElementoInforme *e : p.Busca("p"))
        codigo = codigo ||
                 (e->Caja.top() >= marcos[1]->Caja.top() && std::abs(e->Caja.left() - x0) < f.AnchoColumna);
    EXPECT_TRUE(codigo) << "the second half's condition code";
    const auto recreo = p.Busca("Recreo");
    ASSERT_EQ(recreo.size(), 1u);
    EXPECT_NEAR(recreo[0]->Caja.left(), x0 + f.AnchoColumna + 3, 0.01);
    EXPECT_GT(recreo[0]->Caja.top(), Marcos(p, x0 + f.AnchoColumna)[1]->Caja.top() - 0.01);

    // The one-timetable print gives every half-hour period a row of its own.
    TFormHorario g(ConfCeldaGrupo, 2);
    g.LeeRegistros();
    g.Filtro.Lista = FiltroHorarios::ListaDe("1A");
    g.PreparaPagina();
    g.Construye();
    ASSERT_EQ(g.QR.Paginas().size(), 1u);
    for (int periodo = 0; periodo < NHoras * 2; ++periodo)
        EXPECT_EQ(g.QR.Paginas()[0].Busca(QStringLiteral(" ") + TextoHora(periodo)).size(), 1u) << periodo;
}

} // namespace
