// The connection panel as a timetable manager uses it: the matrix of a
// connection painted with its levels, blocks and placed sessions; a
// connection of the school redistributed after the question about its
// placed sessions; a block of a flexible connection dragged to free columns,
// refused where another level has its teacher; the exchanges by level with
// their history; fixing and colours.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "dataentry/datos.h"
#include "dialogs/color.h"
#include "engine/claves.h"
#include "engine/distribucion.h"
#include "platform/codepage.h"
#include "solution/districonex.h"
#include "ui/lienzo.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladibujo.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

constexpr int kFlex = 900;

class PanelConex : public DatosAbiertos
{
protected:
    PanelConex() : DatosAbiertos({1280, 900}) {}

    void Abre()
    {
        ASSERT_NO_FATAL_FAILURE(AbreDatos());
        // The panel docked in the side panel, as the connection tab shows it.
        Principal *p = PrincipalInstalada();
        ASSERT_TRUE(p);
        panel = FormDistriConex ? FormDistriConex : new TFormDistriConex(p->Ventana());
        p->Acopla(panel, Principal::Panel::Info);
        TraduceForm(panel);
        panel->show();
        QApplication::processEvents();
    }

    // The small school with a flexible connection of two levels of two
    // one-hour entries each; teacher 0 teaches in both levels.
    //   level 1: A (teacher 0), B (teacher 1)
    //   level 2: C (teacher 2), D (teacher 0)
    // `interna`: A and C also share an ordinary connection, which keeps
    // them in one column.
    void AbreFlexible(bool interna = false)
    {
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        const int profes[] = {0, 1, 2, 0}, niveles[] = {1, 1, 2, 2};
        for (int j = 0; j < 4; ++j) {
            const int i = NAsig + j;
            entradas[j] = i;
            AsigRec &e = ListaAsig[i];
            std::memset(&e, 0, sizeof e);
            std::memset(e.CUAD, '.', sizeof e.CUAD);
            e.ID = i;
            std::memcpy(e.ASIG, ListaNomAsg[j].ABREV, sizeof e.ASIG);
            std::memcpy(e.GRUP, ListaGrup[j % 2].ABREV, sizeof e.GRUP);
            std::memcpy(e.PROF, ListaProf[profes[j]].ABREV, sizeof e.PROF);
            std::memcpy(e.AULA[0], ListaAula[j].ABREV, sizeof e.AULA[0]);
            std::strcpy(e.NHORAS, "1");
            std::strcpy(e.SESI, "1");
            std::strcpy(e.SESICON, "1");
            e.IdNomAsg = j;
            e.IdGrup = j % 2;
            e.IdProf = profes[j];
            e.IdAula = j;
            e.IdActiv = IdVacio;
            e.NCON = std::int16_t(interna && j % 2 == 0 ? kFlex + 1 : IdVacio);
            e.NCONFLEX = kFlex;
            e.NIVELCON = std::int16_t(niveles[j]);
        }
        NAsig += 4;
        ConexFlex = 1;
        ClavesPendientes = 1;
        ASSERT_EQ(AsignaClav(), 1);
        Abre();
        panel->CargaConexion(kFlex);
    }

    // The entry of a matrix cell, IdVacio for an empty one.
    static int Entrada(int fila, int columna)
    {
        const CeldaConexRec *c = RegCeldaConex(kFlex, fila, columna);
        return c ? c->Asig : IdVacio;
    }

    // A drag in the grid from one matrix cell to another column.
    void Arrastra(int fila, int desde, int hasta)
    {
        RejillaDibujo *g = panel->DGConex;
        const QPoint a = g->RectCelda(desde + 1, fila + 2).center();
        const QPoint b = g->RectCelda(hasta + 1, fila + 2).center();
        ASSERT_FALSE(g->RectCelda(desde + 1, fila + 2).isEmpty());
        ASSERT_FALSE(g->RectCelda(hasta + 1, fila + 2).isEmpty()) << "column " << hasta << " in sight";
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, a);
        QTest::mouseMove(g->viewport(), b);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, b);
        QApplication::processEvents();
    }

    TFormDistriConex *panel = nullptr;
    int entradas[4] = {};
};

TEST_F(PanelConex, AFlexibleConnectionIsPaintedWithItsLevelsAndAnEmptyColumnToDropInto)
{
    AbreFlexible();
    const int A = entradas[0], B = entradas[1], C = entradas[2], D = entradas[3];
    // The builder put C under A and D, whose teacher is A's, under B.
    ASSERT_EQ(ListaConex[kFlex].Tipo, 1);
    ASSERT_EQ(ListaConex[kFlex].Filas, 2);
    EXPECT_EQ(Entrada(0, 0), A);
    EXPECT_EQ(Entrada(0, 1), B);
    EXPECT_EQ(Entrada(1, 0), C);
    EXPECT_EQ(Entrada(1, 1), D);
    EXPECT_EQ(panel->ColumnasUsadas, 2);
    RejillaDibujo *g = panel->DGConex;
    EXPECT_EQ(g->NumColumnas(), 4);
    EXPECT_EQ(g->NumFilas(), 4);
    EXPECT_EQ(g->AltoFila(1), 3);
    EXPECT_EQ(g->AnchoColumna(2), 14);

    LienzoGrabador l;
    g->Pinta(l, g->AreaVisible());
    const QStringList t = l.Textos();
    // The column numbers, the levels, two letters of each subject.
    for (const char *s : {" 1", " 2", " 3", "1", "2"})
        EXPECT_TRUE(t.contains(s)) << s;
    const QString a = plat::DesdeAnsiCampo(ListaNomAsg[0].ABREV, 11).left(2);
    EXPECT_TRUE(t.contains(a)) << qPrintable(t.join(','));
    // The current level row's heading is red.
    bool rojo = false;
    for (const auto &x : l.trazos)
        if (x.tipo == LienzoGrabador::Trazo::Tipo::Texto && x.texto == "1" &&
            x.colorFuente == QColor(Qt::red))
            rojo = true;
    EXPECT_TRUE(rojo);
    GuardaCaptura(panel, "FormDistriConex_flexible");
}

TEST_F(PanelConex, ABlockMovesToFreeColumnsAndNotWhereAnotherLevelHasItsTeacher)
{
    AbreFlexible();
    const int A = entradas[0], B = entradas[1], C = entradas[2], D = entradas[3];
    DatosModificados = 0;
    // C into the empty column past the last used one: there, and the grid
    // one wider.
    Arrastra(1, 0, 2);
    EXPECT_EQ(Entrada(1, 0), IdVacio);
    EXPECT_EQ(Entrada(1, 2), C);
    EXPECT_EQ(panel->ColumnasUsadas, 3);
    EXPECT_EQ(panel->DGConex->NumColumnas(), 5);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(RegCeldaConex(kFlex, 2, 2)->Duracion, 3) << "the blocks numbered again";

    // D to column 0, where level 1 has A of the same teacher: refused.
    Arrastra(1, 1, 0);
    EXPECT_EQ(Entrada(1, 0), IdVacio);
    EXPECT_EQ(Entrada(1, 1), D);
    // Onto a column its own row holds: refused.
    Arrastra(1, 1, 2);
    EXPECT_EQ(Entrada(1, 1), D);
    EXPECT_EQ(Entrada(1, 2), C);
    // B (level 1) to column 2 beside C: no clash, moved.
    Arrastra(0, 1, 2);
    EXPECT_EQ(Entrada(0, 1), IdVacio);
    EXPECT_EQ(Entrada(0, 2), B);
    EXPECT_EQ(Entrada(0, 0), A);
    GuardaCaptura(panel, "FormDistriConex_arrastre");

    // With B in the matrix's last column, C cannot go after it.
    const int W = ListaConex[kFlex].Columnas;
    *RegCeldaConex(kFlex, 0, W - 1) = *RegCeldaConex(kFlex, 0, 2);
    IniciaCeldaConex(*RegCeldaConex(kFlex, 0, 2));
    *RegCeldaConex(kFlex, 1, W - 3) = *RegCeldaConex(kFlex, 1, 2);
    IniciaCeldaConex(*RegCeldaConex(kFlex, 1, 2));
    NumeraBloquesConex(kFlex);
    panel->CargaConexion(kFlex);
    ASSERT_EQ(panel->ColumnasUsadas, W);
    panel->DGConex->PonPrimeraColumnaVisible(W - 4);
    Arrastra(1, W - 3, W);
    EXPECT_EQ(Entrada(1, W - 3), C) << "past the last column of the matrix";
    Arrastra(1, W - 3, W - 2);
    EXPECT_EQ(Entrada(1, W - 2), C);
    (void)A;
}

TEST_F(PanelConex, ExchangesByLevelSkipWhatWasShownAndStartOverWhenTheRowRunsOut)
{
    AbreFlexible();
    const int A = entradas[0], B = entradas[1], C = entradas[2], D = entradas[3];
    // Level 2 as C _ D: its pairs are (0,1), (0,2), (1,2).
    Arrastra(1, 1, 2);
    ASSERT_EQ(Entrada(1, 2), D);
    panel->DGConex->PonCelda(1, 3);
    // (0,1): C to the empty column 1 (B there, another teacher).
    panel->BOtra2->click();
    EXPECT_EQ(Entrada(1, 0), IdVacio);
    EXPECT_EQ(Entrada(1, 1), C);
    EXPECT_EQ(Entrada(1, 2), D);
    // (0,2): D to column 0 where A has its teacher: skipped; (1,2): C and D
    // exchanged.
    panel->BOtra2->click();
    EXPECT_EQ(Entrada(1, 1), D);
    EXPECT_EQ(Entrada(1, 2), C);
    EXPECT_EQ(panel->HistoriaNivel.size(), 3u);
    // The row has run out of pairs: nothing moves, then it starts over.
    panel->BOtra2->click();
    EXPECT_EQ(Entrada(1, 1), D);
    EXPECT_EQ(Entrada(1, 2), C);
    panel->BOtra2->click();
    EXPECT_EQ(panel->HistoriaNivel.size(), 2u);
    (void)A;
    (void)B;
}

TEST_F(PanelConex, FixingAndColoursOfAConnection)
{
    AbreFlexible();
    panel->CBFijarConex->click();
    EXPECT_EQ(ListaConex[kFlex].Tipo, 2);
    panel->CBFijarConex->click();
    EXPECT_EQ(ListaConex[kFlex].Tipo, 1);
    // An ordinary connection is neither fixed nor rearranged.
    int ordinaria = 0;
    for (int k = 1; k < kMaxConex && !ordinaria; ++k)
        if (ListaConex[k].Tipo == 0 && ListaConex[k].Filas > 0) ordinaria = k;
    ASSERT_GT(ordinaria, 0);
    panel->CargaConexion(ordinaria);
    panel->CBFijarConex->click();
    EXPECT_EQ(ListaConex[ordinaria].Tipo, 0);
    EXPECT_FALSE(panel->CBFijarConex->isChecked());
    std::vector<CeldaConexRec> antes;
    for (int c = 0; c < ListaConex[ordinaria].Columnas; ++c)
        antes.push_back(*RegCeldaConex(ordinaria, 0, c));
    panel->BOtra->click();
    for (int c = 0; c < ListaConex[ordinaria].Columnas; ++c)
        EXPECT_EQ(RegCeldaConex(ordinaria, 0, c)->Asig, antes[std::size_t(c)].Asig);
}

TEST_F(PanelConex, TheSchoolsConnectionIsRedistributedAfterTheQuestionAboutItsPlacedSessions)
{
    escuela::GeneraEscuela(escuela::Perfil::Escuela, 1);
    Abre();
    // A flexible connection of the school, placed by its solution.
    int k = 0;
    for (int x = 1; x < kMaxConex && !k; ++x)
        if (ListaConex[x].Tipo != 0 && ListaConex[x].Filas > 1) k = x;
    ASSERT_GT(k, 0);
    panel->CargaConexion(k);
    ASSERT_GT(panel->FilasConex, 1);
    // Its placed cells carry the mark, and the day and hour of a cell.
    int fila = -1, columna = -1;
    for (int f = 0; f < panel->FilasConex && fila < 0; ++f)
        for (int c = 0; c < panel->ColumnasUsadas && fila < 0; ++c)
            if (RegCeldaConex(k, f, c)->Inicio >= 0) {
                fila = f;
                columna = c;
            }
    ASSERT_GE(fila, 0) << "the school's solution places it";
    const int s = RegCeldaConex(k, fila, columna)->Inicio;
    panel->DGConex->PonCelda(columna + 1, fila + 2);
    panel->MuestraDiaHora();
    const QString esperado = QStringLiteral("Día: %1, Hora: %2")
                                 .arg(s / (2 * NHoras) + 1)
                                 .arg(QString::number((s % (2 * NHoras) + 2) / 2.0, 'f', 1));
    EXPECT_EQ(panel->LDiaHora->text(), esperado);
    LienzoGrabador l;
    panel->DGConex->Pinta(l, panel->DGConex->AreaVisible());
    int rojas = 0;
    for (const auto &x : l.trazos)
        if (x.tipo == LienzoGrabador::Trazo::Tipo::Linea && x.pluma.color == QColor(Qt::red)) ++rojas;
    EXPECT_GT(rojas, 0);
    GuardaCaptura(panel, "FormDistriConex_escuela");

    // No: nothing changes.
    const auto colocadas = [k] {
        int n = 0;
        for (int i = 0; i <= UltimaSesion; ++i)
            if (Pila[i].NConFlex == k && Pila[i].Inicio >= 0) ++n;
        return n;
    };
    const int antes = colocadas();
    ASSERT_GT(antes, 0);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("Hay sesiones colocadas en esta conexión", plat::RespNo);
        panel->BActDistribSes->click();
    }
    EXPECT_EQ(colocadas(), antes);
    // Yes: its sessions leave the timetable and the matrix is built afresh.
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        ui.EsperaCaja("Hay sesiones colocadas en esta conexión", plat::RespSi);
        panel->BActDistribSes->click();
    }
    EXPECT_EQ(colocadas(), 0);
    EXPECT_EQ(panel->ConexCargada, k);
    EXPECT_EQ(ConexReconstruida, IdVacio);
    for (int f = 0; f < ListaConex[k].Filas; ++f)
        for (int c = 0; c < ListaConex[k].Columnas; ++c)
            EXPECT_LT(RegCeldaConex(k, f, c)->Inicio, 0);
    GuardaCaptura(panel, "FormDistriConex_escuela_primera");
}

} // namespace

namespace {

class PanelConexPestana : public PanelConex
{
};

} // namespace

TEST_F(PanelConexPestana, TheConnectionTabShowsItsConnectionInThePanelWithItsColours)
{
    ASSERT_NO_FATAL_FAILURE(AbreEscuela(escuela::Perfil::Escuela));
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabConex);
    ASSERT_TRUE(FormDistriConex);
    TFormDistriConex &p = *FormDistriConex;
    EXPECT_TRUE(p.isVisible());
    plat::Tabla &conex = DataMod->TablaConex;
    // Step to a flexible connection, as the navigator does.
    conex.First();
    while (!conex.Eof() && ListaConex[conex.FieldByName("ABREV").AsString().toInt()].Tipo == 0)
        conex.Next();
    ASSERT_FALSE(conex.Eof());
    QApplication::processEvents();
    const int k = conex.FieldByName("ABREV").AsString().toInt();
    EXPECT_EQ(p.ConexCargada, k);
    EXPECT_TRUE(p.BOtra->isVisible());
    EXPECT_EQ(m.LFlex->text(), "Flexible");
    EXPECT_EQ(p.ShapeMuestraConex->Color, conex.FieldByName("COLORFONDO").AsString().toInt());
    GuardaCaptura(w.get(), "FormDistriConex_pestana");
    // An ordinary one hides what only a flexible connection does.
    conex.First();
    while (!conex.Eof() && ListaConex[conex.FieldByName("ABREV").AsString().toInt()].Tipo != 0)
        conex.Next();
    ASSERT_FALSE(conex.Eof());
    QApplication::processEvents();
    EXPECT_EQ(p.ConexCargada, conex.FieldByName("ABREV").AsString().toInt());
    EXPECT_FALSE(p.BOtra->isVisible());
    EXPECT_FALSE(p.CBFijarConex->isVisible());
}

TEST_F(PanelConex, AnInnerConnectionMovesInEveryLevelRowTogether)
{
    AbreFlexible(true);
    const int A = entradas[0], C = entradas[2];
    ASSERT_EQ(Entrada(0, 0), A);
    ASSERT_EQ(Entrada(1, 0), C);
    // Dragged from the first level, A takes C along.
    Arrastra(0, 0, 2);
    EXPECT_EQ(Entrada(0, 2), A);
    EXPECT_EQ(Entrada(1, 2), C);
    EXPECT_EQ(Entrada(0, 0), IdVacio);
    EXPECT_EQ(Entrada(1, 0), IdVacio);
    // And back from the second level, C taking A.
    Arrastra(1, 2, 0);
    EXPECT_EQ(Entrada(0, 0), A);
    EXPECT_EQ(Entrada(1, 0), C);
}

TEST_F(PanelConex, OtherDistributionsRunOutAndStartAgain)
{
    AbreFlexible();
    // Level 2 cannot turn: D would stand beside A, of the same teacher.
    panel->BOtra->click();
    EXPECT_NE(DesplazaNivel[1], 0);
    EXPECT_EQ(Entrada(1, 0), entradas[2]);
    // None left: this click shows nothing new and the next starts over.
    panel->BOtra->click();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(DesplazaNivel[i], 0);
    panel->BOtra->click();
    EXPECT_NE(DesplazaNivel[1], 0);
}
