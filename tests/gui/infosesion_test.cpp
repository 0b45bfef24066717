// The session information panel over a solution window: what it shows of
// a clicked cell, reassignment with and without a clash in the ring, the
// split of a two-hour session and of a connection, cutting and putting
// through the pool counters, the free rooms, and a free text written, placed
// and cleared.

#include "ventana_soluc.h"

#include "core/modulo.h"
#include "engine/edicion.h"
#include "engine/profindet.h"
#include "engine/sesiones.h"
#include "engine/vercambios.h"
#include "solution/buscases.h"
#include "solution/editases.h"
#include "solution/infosesion.h"
#include "solution/reasigna.h"
#include "solution/rejillaconex.h"
#include "solution/rejillahorario.h"
#include "support/gui/ventanas.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"
#include "ui/rejilladatos.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The description of the stored session goes to the panel's foot, as the
// main window sends it there.
class Pie final : public VistaDescripcion
{
public:
    Pie() { FijaVistaDescripcion(this); }
    ~Pie() override { FijaVistaDescripcion(nullptr); }
    void Descripcion(const QString &, const QString &panel) override
    {
        if (FormInfoSesion) FormInfoSesion->LSesEditada->setText(panel);
    }
};

class ConPanel : public SolucDelante
{
protected:
    Pie pie;
};

class InfoSesion : public ConPanel
{
protected:
    void SetUp() override
    {
        ConPanel::SetUp();
        std::fill_n(Edicion, 4, -1);
        Base();
        // A two-hour connection of 2A: MAT with P2 beside LEN with P1.
        Entrada(5, "MAT", "2A", "P2", "A2", "2", "2").NCON = 4;
        Pon(ListaAsig[5].SESICON, "2");
        Entrada(6, "LEN", "2A", "P1", "A1", "2", "2").NCON = 4;
        Pon(ListaAsig[6].SESICON, "2");
        for (int p = 0; p < NProf; ++p)
            ListaProf[p].MAXHDIA = NHoras;
        PreparaPila();
        mat = SesionDe(0);
        len = SesionDe(1);
        ef = SesionDe(3);
        for (int i = 0; i <= UltimaSesion; ++i) {
            if (Pila[i].Asig == 5 && conMat < 0) conMat = i;
            if (Pila[i].Asig == 6 && conLen < 0) conLen = i;
        }
        ASSERT_GE(len, 0);
        ASSERT_GE(conMat, 0);
        ASSERT_GE(conLen, 0);
        AbreDelante();
    }

    // The panel shows session s (as a report row shows it).
    TFormInfoSesion *Panel(int s)
    {
        m->MuestraInfoSesion(s, -1);
        return FormInfoSesion;
    }
    static std::vector<int> Anillo(int s)
    {
        std::vector<int> v;
        RecorreAnillo(s, [&](int i, SesionRec &) {
            v.push_back(i);
            return true;
        });
        std::sort(v.begin(), v.end());
        return v;
    }

    int mat = -1, len = -1, ef = -1, conMat = -1, conLen = -1;
};

TEST_F(InfoSesion, AClickedCellShowsItsSessionAndItsDistribution)
{
    ASSERT_EQ(PonSesion(len, IndiceCelda(0, 0, 0)), 1);
    Muestra(m->TabGrupo, "1A");
    Clic(0, 1); // the second hour of LEN
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->isHidden());
    EXPECT_EQ(f->parentWidget(), principal->PanelDe(Principal::Panel::Info)) << "docked";
    EXPECT_EQ(f->labNomAsg->text(), QStringLiteral("LEN"));
    EXPECT_EQ(f->labProf->text(), QStringLiteral("P2"));
    EXPECT_EQ(f->labGrup->text(), QStringLiteral("1A"));
    EXPECT_EQ(f->labAula->text(), QStringLiteral("A1"));
    EXPECT_EQ(f->labdh->text(), QStringLiteral("Día: 1, Hora: 2.0"));
    EXPECT_EQ(f->labses->text(), QStringLiteral("Sesión actual - Duración : 2"));
    EXPECT_TRUE(f->BQuitar->isEnabled());
    EXPECT_TRUE(f->BDisgregar->isEnabled());
    // LEN has 4 weekly hours: four cells, the first two placed.
    ASSERT_TRUE(f->DGConex->isVisibleTo(f));
    EXPECT_EQ(f->DGConex->NumColumnas(), 4);
    EXPECT_EQ(f->DGConex->NumFilas(), 1);
    EXPECT_EQ(f->DGConex->SesionDeColumna(0), len);
    EXPECT_EQ(f->DGConex->SesionDeColumna(3), len + 3);
    EXPECT_EQ(f->DGConex->SesionDeColumna(4), -1);

    // An empty cell: the panel is emptied, not left on the last session.
    Clic(3, 4);
    EXPECT_TRUE(f->labNomAsg->text().isEmpty());
    EXPECT_FALSE(f->BQuitar->isEnabled());
    EXPECT_FALSE(f->DGConex->isVisibleTo(f));

    // Choosing the third cell of the grid shows LEN's second session.
    Panel(len);
    f->DGConexSelectCell(2, 0);
    EXPECT_EQ(Edicion[2], len + 2);
    EXPECT_EQ(Edicion[0], len + 2);
    EXPECT_EQ(f->labdh->text(), QStringLiteral("Sin colocar"));
}

// A two-hour session reassigned to another teacher: both its parts change,
// the ring's other members do not; the label's own teacher removes it.
TEST_F(InfoSesion, ATeacherReassignedWithoutAClash)
{
    TFormInfoSesion *f = Panel(len);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->wwDBLookupComboDlgProfesLib->isEnabled());
    f->wwDBLookupComboDlgProfesLib->PonTexto(QStringLiteral("P3"));
    f->BCopiar->click();
    EXPECT_EQ(ui.Vistas().size(), 0u) << "no clash, no question";
    EXPECT_EQ(Pila[len].ProfReasig, 2);
    EXPECT_EQ(Pila[len + 1].ProfReasig, 2);
    EXPECT_EQ(Pila[len + 2].ProfReasig, IdVacio) << "LEN's other session";
    EXPECT_EQ(Edicion[0], len) << "copied";
    EXPECT_EQ(f->wwDBLookupComboDlgProfesLib->Texto(), QStringLiteral("P3"));
    EXPECT_TRUE(f->LSesEditada->text().contains(QStringLiteral("(P3)")));
    EXPECT_EQ(SolucionModificada, 1);

    f->wwDBLookupComboDlgProfesLib->PonTexto(QStringLiteral("P2"));
    f->BCopiar->click();
    EXPECT_EQ(Pila[len].ProfReasig, IdVacio);
    EXPECT_EQ(Pila[len + 1].ProfReasig, IdVacio);
}

// MAT of the connection reassigned to P1, who teaches LEN in the same ring:
// No keeps it as it was; Yes (for each clashing member) applies it to MAT's
// parts only.
TEST_F(InfoSesion, ATeacherReassignedWithAClashInTheRing)
{
    const std::vector<int> anillo = Anillo(conMat);
    ASSERT_EQ(anillo.size(), 4u) << "two entries, two hours";
    TFormInfoSesion *f = Panel(conMat);
    ASSERT_EQ(f->labProf->text(), QStringLiteral("P2"));
    f->wwDBLookupComboDlgProfesLib->PonTexto(QStringLiteral("P1"));
    ui.EsperaCaja(QStringLiteral("El profesor reasignado tiene LEN del grupo 2A"), plat::RespNo);
    f->BCopiar->click();
    for (int i : anillo)
        EXPECT_EQ(Pila[i].ProfReasig, IdVacio);

    f->wwDBLookupComboDlgProfesLib->PonTexto(QStringLiteral("P1"));
    ui.EsperaCaja(QStringLiteral("El profesor reasignado tiene LEN"), plat::RespSi)
        .EsperaCaja(QStringLiteral("El profesor reasignado tiene LEN"), plat::RespSi);
    f->BCopiar->click();
    for (int i : anillo)
        EXPECT_EQ(Pila[i].ProfReasig, Pila[i].Asig == 5 ? 0 : IdVacio) << i;
    EXPECT_EQ(ui.Vistas().back().titulo, TituloAdvertencia);
}

// The clash questions look at who takes each member now: LEN of the ring,
// given to P3 and to 1A, clashes with MAT given to P3 or to 1A, and no
// longer with MAT given to P1, LEN's own teacher.
TEST_F(InfoSesion, TheClashQuestionsFollowTheMembersReassignments)
{
    for (int i : Anillo(conLen))
        if (Pila[i].Asig == 6) {
            Pila[i].ProfReasig = 2;
            Pila[i].GrupReasig = 0;
        }
    TFormInfoSesion *f = Panel(conMat);
    const struct
    {
        const char *prof, *grup, *pregunta; // no question: applied
        std::int32_t profReasig, grupReasig;
    } casos[] = {
        {"P3", "2A", "El profesor reasignado tiene LEN del grupo 1A", IdVacio, IdVacio},
        {"P1", "2A", nullptr, 0, IdVacio},
        {"P2", "1A", "El grupo reasignado tiene LEN del profesor P3", IdVacio, IdVacio},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.prof) + "/" + c.grup);
        f->wwDBLookupComboDlgProfesLib->PonTexto(QLatin1String(c.prof));
        f->wwDBLookupComboDlgGruposLib->PonTexto(QLatin1String(c.grup));
        const std::size_t antes = ui.Vistas().size();
        if (c.pregunta) ui.EsperaCaja(QString::fromUtf8(c.pregunta), plat::RespNo);
        QTest::mouseClick(f->BCopiar, Qt::LeftButton);
        EXPECT_EQ(ui.Vistas().size(), antes + (c.pregunta ? 1 : 0));
        EXPECT_FALSE(ui.Pendientes());
        EXPECT_EQ(Pila[conMat].ProfReasig, c.profReasig);
        EXPECT_EQ(Pila[conMat].GrupReasig, c.grupReasig);
    }
}

// A No to the group question keeps the teacher just reassigned and skips
// the room.
TEST_F(InfoSesion, ANoToTheGroupQuestionKeepsTheTeacherAndSkipsTheRoom)
{
    TFormInfoSesion *f = Panel(conMat);
    f->wwDBLookupComboDlgProfesLib->PonTexto(QStringLiteral("P3"));
    f->wwDBLookupComboDlgGruposLib->PonTexto(QStringLiteral("1A"));
    f->wwDBLookupComboDlgAulasLib->PonTexto(QStringLiteral("LAB"));
    // 1A is no member's group: no question, applied; then the room.
    f->BCopiar->click();
    EXPECT_EQ(Pila[conMat].ProfReasig, 2);
    EXPECT_EQ(Pila[conMat].GrupReasig, 0);
    EXPECT_EQ(Pila[conMat].AulaReasig, 2);

    // Grouped with LEN's 2A: asked, No.
    Pila[conLen].Grup = 0;
    f->wwDBLookupComboDlgProfesLib->PonTexto(QStringLiteral("P3"));
    f->wwDBLookupComboDlgGruposLib->PonTexto(QStringLiteral("1A"));
    f->wwDBLookupComboDlgAulasLib->PonTexto(QStringLiteral("A2"));
    ui.EsperaCaja(QStringLiteral("El grupo reasignado tiene LEN del profesor P1"), plat::RespNo);
    f->BCopiar->click();
    EXPECT_EQ(Pila[conMat].ProfReasig, 2) << "the teacher stays";
    EXPECT_EQ(Pila[conMat].GrupReasig, IdVacio) << "the group's own removed";
    EXPECT_EQ(Pila[conMat].AulaReasig, 2) << "the room step never ran";
}

// A placed ring reassigned through "Poner" or "Copiar": taken out,
// diagnosed where it stood and put back there with its new teacher;
// refused, it is back as it was.
TEST_F(InfoSesion, APlacedSessionIsReassignedThroughPonerOrCopiar)
{
    const int inicio = IndiceCelda(2, 1, 0);
    ASSERT_EQ(PonSesion(len, inicio), 1);
    Muestra(m->TabGrupo, "1A");
    Clic(2, 1);
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_EQ(Edicion[2], len);

    // Refused in the viewer: everything as it was.
    ASSERT_EQ(PonSesion(SesionDe(4), inicio), 1); // P3's FQ in the way: worth showing
    const std::int32_t p3 = OcupProf(2)[inicio];
    for (QPushButton *b : {f->BPoner, f->BCopiar}) {
        SCOPED_TRACE(b->objectName().toStdString());
        f->wwDBLookupComboDlgProfesLib->PonTexto(QStringLiteral("P3"));
        {
            Visor visor(plat::RespCancelar);
            b->click();
            EXPECT_EQ(visor.vistas, 1);
        }
        EXPECT_EQ(Pila[len].ProfReasig, IdVacio);
        EXPECT_EQ(Pila[len].Inicio, inicio);
        EXPECT_EQ(OcupProf(1)[inicio], len);
        EXPECT_EQ(OcupProf(2)[inicio], p3);
        EXPECT_TRUE(f->wwDBLookupComboDlgProfesLib->Texto().isEmpty()) << "the panel as the session is";
    }
    EXPECT_EQ(Edicion[0], len) << "copied all the same";

    // Put: P3's timetable holds it, P2's no longer.
    QuitaSesion(SesionDe(4));
    Clic(2, 1);
    f->wwDBLookupComboDlgProfesLib->PonTexto(QStringLiteral("P3"));
    {
        Visor visor(plat::RespOk);
        f->BPoner->click();
    }
    EXPECT_EQ(Pila[len].ProfReasig, 2);
    EXPECT_EQ(Pila[len + 1].ProfReasig, 2);
    EXPECT_EQ(Pila[len].Inicio, inicio);
    EXPECT_EQ(OcupProf(2)[inicio], len);
    EXPECT_EQ(OcupProf(1)[inicio], -1);
    EXPECT_EQ(f->labProf->text(), QStringLiteral("P2"));
    EXPECT_EQ(f->wwDBLookupComboDlgProfesLib->Texto(), QStringLiteral("P3"));
}

// A placed session reassigned from P2 to P3 and put again where it stands:
// from then on it counts for P3, who teaches it. The diagnosis warns of P3's
// day, the status text and "Info. prof" count it among P3's hours and no
// longer among P2's unplaced ones.
TEST_F(InfoSesion, AReassignedSessionCountsForTheTeacherWhoTeachesIt)
{
    const int inicio = IndiceCelda(2, 1, 0);
    ASSERT_EQ(PonSesion(len, inicio), 1);
    // P3 teaches FQ's hour on the same Wednesday and at most two hours a day.
    const int fq = SesionDe(4, 1);
    ASSERT_EQ(Pila[fq].Duracion, 2);
    ASSERT_EQ(PonSesion(fq, IndiceCelda(2, 4, 0)), 1);
    ListaProf[2].MAXHDIA = 2;
    Muestra(m->TabGrupo, "1A");
    Clic(2, 1);
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_EQ(Edicion[2], len);
    f->wwDBLookupComboDlgProfesLib->PonTexto(QStringLiteral("P3"));
    QStringList lineas;
    {
        Visor visor(plat::RespOk);
        QTest::mouseClick(f->BPoner, Qt::LeftButton);
        lineas = visor.lineas;
    }
    ASSERT_EQ(Pila[len].ProfReasig, 2);
    ASSERT_EQ(OcupProf(2)[inicio], len);
    const QString todas = lineas.join('\n');
    EXPECT_TRUE(todas.contains(QStringLiteral("por profesor y día para  P3"))) << todas.toStdString();
    EXPECT_FALSE(todas.contains(QStringLiteral("día para  P2"))) << todas.toStdString();

    // P2: LEN 1A (4 hours, 2 of them given to P3) and MAT 2A (2): 4 hours
    // still to place, none placed. P3: FQ (3) and EF's pool group (2) and
    // the 2 given, 3 of them placed.
    const struct
    {
        const char *prof, *puestas, *sinPoner;
    } esperado[] = {{"P2", "0.0", "4.0"}, {"P3", "3.0", "4.0"}};
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.prof);
        Muestra(m->TabProfe, e.prof);
        m->ActualizaLineaEstado();
        const QString estado = TMarcoSoluc::LineaEstado();
        EXPECT_TRUE(estado.contains(QStringLiteral("Puestas: %1 ").arg(QLatin1String(e.puestas))))
            << estado.toStdString();
        EXPECT_TRUE(estado.contains(QStringLiteral("Sin poner: %1 ").arg(QLatin1String(e.sinPoner))))
            << estado.toStdString();
    }
    Elige(m->TabOtros);
    Elige(m->TabInfHorProf);
    plat::Tabla &t = DataMod->TablaInfoProf;
    const int prof = t.FieldByName(QStringLiteral("PROF")).Index(),
              puestas = t.FieldByName(QStringLiteral("PUESTAS")).Index(),
              sinPoner = t.FieldByName(QStringLiteral("SINPONER")).Index();
    int vistas = 0;
    for (std::uint32_t r : t.Filas())
        for (const auto &e : esperado)
            if (t.Valor(r, prof).toString().trimmed() == QLatin1String(e.prof)) {
                SCOPED_TRACE(e.prof);
                ++vistas;
                EXPECT_DOUBLE_EQ(t.Valor(r, puestas).toDouble(), QString::fromLatin1(e.puestas).toDouble());
                EXPECT_DOUBLE_EQ(t.Valor(r, sinPoner).toDouble(), QString::fromLatin1(e.sinPoner).toDouble());
            }
    EXPECT_EQ(vistas, 2);
    GuardaCaptura(m, QStringLiteral("infoprof_reasignada"));
}

// A two-hour session placed on Monday at hours 1 and 2, split: two sessions
// of one part, each a ring of its own, still where they were.
TEST_F(InfoSesion, ATwoHourSessionSplit)
{
    ASSERT_EQ(PonSesion(len, IndiceCelda(0, 0, 0)), 1);
    Muestra(m->TabGrupo, "1A");
    Clic(0, 0);
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_TRUE(f->BDisgregar->isEnabled());
    f->BDisgregar->click();
    for (int i : {len, len + 1}) {
        EXPECT_EQ(Pila[i].NPartes, 1);
        EXPECT_EQ(Pila[i].Parte, 0);
        EXPECT_EQ(Pila[i].GrupoPartes, IdVacio);
        EXPECT_EQ(Pila[i].SigConectada, i);
        EXPECT_EQ(Pila[i].Desagregada, 1);
    }
    EXPECT_EQ(Pila[len].Inicio, IndiceCelda(0, 0, 0));
    EXPECT_EQ(Pila[len + 1].Inicio, IndiceCelda(0, 1, 0));
    EXPECT_EQ(OcupGrup(0)[IndiceCelda(0, 1, 0)], len + 1);
    EXPECT_EQ(f->labses->text(), QStringLiteral("Sesión actual disgregada - Duración : 1"));
    EXPECT_FALSE(f->BDisgregar->isEnabled()) << "one part left";
    EXPECT_EQ(Pila[len + 2].NPartes, 2) << "LEN's other session stays whole";
}

// A session of a connection split: every session of the connection, each
// column of the matrix a ring of its own.
TEST_F(InfoSesion, ASessionOfAConnectionSplitsTheConnection)
{
    ASSERT_TRUE(EstanConectadas(conMat, conMat + 1) || EstanConectadas(conMat, conLen));
    TFormInfoSesion *f = Panel(conMat);
    ASSERT_TRUE(f->BDisgregar->isEnabled());
    f->BDisgregar->click();
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (Pila[i].NCon != 4) continue;
        EXPECT_EQ(Pila[i].NPartes, 1);
        EXPECT_EQ(Anillo(i).size(), 2u) << "one column: MAT and LEN";
    }
    const std::vector<int> columna = Anillo(conMat);
    for (int i : columna)
        EXPECT_EQ(ColMatriz(i), ColMatriz(conMat));
}

// "Quitar" of a session taught from a pool lowers the pool's counter, as any
// removal does; "Poner" at a cell raises it again.
TEST_F(InfoSesion, CuttingAndPuttingKeepThePoolCountersRight)
{
    ASSERT_GE(ef, 0);
    ASSERT_EQ(Pila[ef].Prof, IdVarios);
    ASSERT_EQ(Pila[ef].FilaAsigProf, 0);
    ListaAsigProf[0].IdPR[0] = 2; // P3, as the pools' row reader resolves it
    AsignaProfIndet(ef, 0);
    ASSERT_EQ(Pila[ef].ProfElegido, 2);
    ASSERT_EQ(PonSesion(ef, IndiceCelda(1, 0, 0)), 1);
    OcupaProfIndet(ef);
    ASSERT_EQ(ListaAsigProf[0].NGRSolucion[0], 1);

    Muestra(m->TabGrupo, "1B");
    Clic(1, 0);
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_EQ(Edicion[2], ef);
    EXPECT_EQ(f->labProf->text(), QStringLiteral("P3"));
    EXPECT_EQ(f->labProfVar->text(), QStringLiteral("*"));
    f->BQuitar->click();
    EXPECT_EQ(Pila[ef].Inicio, -1);
    EXPECT_EQ(OcupGrup(1)[IndiceCelda(1, 0, 0)], -1);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 0);
    EXPECT_EQ(Edicion[0], ef) << "stored, ready to be put";

    Clic(3, 2);
    Visor visor(plat::RespOk);
    f->BPoner->click();
    EXPECT_GE(OcupGrup(1)[IndiceCelda(3, 2, 0)], 0);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 1);
}

// The free rooms of the room combo: rooms holding a session then are marked;
// an unplaced session has every room free.
TEST_F(InfoSesion, TheFreeRoomsOfTheRoomCombo)
{
    auto ocupadas = [] {
        std::map<QString, QString> r;
        plat::Tabla &t = DataMod->TablaSTOcup;
        for (t.First(); !t.Eof(); t.Next())
            r[t.FieldByName(QStringLiteral("ABREV")).AsString()] =
                t.FieldByName(QStringLiteral("OCUP")).AsString();
        return r;
    };
    LlenaAulasOcupadas(mat);
    EXPECT_EQ(ocupadas(), (std::map<QString, QString>{{"A1", ""}, {"A2", ""}, {"LAB", ""}}))
        << "unplaced: every room";

    ASSERT_EQ(PonSesion(mat, IndiceCelda(0, 0, 0)), 1);
    ASSERT_EQ(PonSesion(SesionDe(4), IndiceCelda(0, 0, 0)), 1); // FQ of 2A in LAB
    TFormInfoSesion *f = Panel(mat);
    f->wwDBLookupComboDlgAulasLib->OnEnter();
    EXPECT_EQ(ocupadas(), (std::map<QString, QString>{{"A1", "X"}, {"A2", ""}, {"LAB", "X"}}));
}

// A free text written in the tab takes no record until "Poner"; a text put
// meanwhile by another command keeps its record; "Poner" places it in the
// clicked teacher's cell; "Quitar" frees it, the lines staying in the tab.
TEST_F(InfoSesion, AFreeTextWrittenPlacedAndCleared)
{
    Muestra(m->TabProfe, "P1");
    Clic(2, 3);
    TFormInfoSesion *f = FormInfoSesion;
    Elige(f->TabTextoLibre);
    EXPECT_EQ(f->wwDBLookupComboDlgProfesTexto->Texto(), QStringLiteral("P1")) << "the timetable's teacher";
    EXPECT_FALSE(f->BPonerTexto->isEnabled()) << "nothing written yet";
    f->DBLookupComboDlgTexto[0]->PonTexto(QStringLiteral("Guardia"));
    f->DBLookupComboDlgTexto[0]->OnChange();
    f->DBLookupComboDlgTexto[0]->OnExit();
    f->DBLookupComboDlgTexto[2]->PonTexto(QStringLiteral("Biblioteca"));
    EXPECT_TRUE(f->BPonerTexto->isEnabled());
    EXPECT_EQ(Edicion[3], -1);
    for (int k = 0; k < MaxTextosLibres; ++k)
        ASSERT_EQ(ListaTextosLibres[k].Celda, -1) << "no record taken while writing";

    // Another command places a text meanwhile: it takes the first record.
    const int otro = NuevoTextoLibre();
    ASSERT_EQ(otro, 0);
    ListaTextosLibres[otro].Celda = std::int16_t(IndiceCelda(4, 0, 0));
    ListaTextosLibres[otro].Grup = 0;
    std::strcpy(ListaTextosLibres[otro].Lineas[0], "Otro");

    f->BPonerTexto->click();
    const int k = BuscaTextoLibre(2, 6, ListaProf, 0);
    ASSERT_GE(k, 0);
    EXPECT_NE(k, otro);
    EXPECT_STREQ(ListaTextosLibres[k].Lineas[0], "Guardia");
    EXPECT_STREQ(ListaTextosLibres[k].Lineas[2], "Biblioteca");
    EXPECT_EQ(ListaTextosLibres[k].Prof, 0);
    EXPECT_EQ(ListaTextosLibres[k].Grup, IdVacio);
    EXPECT_STREQ(ListaTextosLibres[otro].Lineas[0], "Otro") << "the other text untouched";
    EXPECT_EQ(Edicion[3], k);
    EXPECT_EQ(Edicion[1], k);
    EXPECT_TRUE(f->LSesEditada->text().contains(QStringLiteral("Guardia")));
    EXPECT_TRUE(DataMod->TablaTextosCelda.FindKey({QStringLiteral("Guardia")})) << "a known line now";
    EXPECT_EQ(SolucionModificada, 1);

    // Cut: the record freed, nothing names it; the lines stay to be put again.
    Clic(2, 3);
    ASSERT_EQ(Edicion[3], k);
    Elige(f->TabTextoLibre);
    ASSERT_TRUE(f->BQuitarTexto->isEnabled());
    f->BQuitarTexto->click();
    EXPECT_EQ(ListaTextosLibres[k].Celda, -1);
    EXPECT_EQ(BuscaTextoLibre(2, 6, ListaProf, 0), -1);
    EXPECT_EQ(Edicion[1], -1);
    EXPECT_EQ(Edicion[3], -1);
    EXPECT_EQ(f->DBLookupComboDlgTexto[0]->Texto(), QStringLiteral("Guardia"));

    // Put again on another cell, then "Limpiar" empties the tab only.
    Clic(0, 5);
    Elige(f->TabTextoLibre);
    EXPECT_EQ(f->DBLookupComboDlgTexto[0]->Texto(), QStringLiteral("Guardia"))
        << "a new text survives a click";
    f->BPonerTexto->click();
    const int k2 = BuscaTextoLibre(0, 10, ListaProf, 0);
    ASSERT_GE(k2, 0);
    EXPECT_STREQ(ListaTextosLibres[k2].Lineas[0], "Guardia");
    f->BLimpiarTexto->click();
    EXPECT_TRUE(f->DBLookupComboDlgTexto[0]->Texto().isEmpty());
    EXPECT_EQ(Edicion[3], -1);
    EXPECT_GE(BuscaTextoLibre(0, 10, ListaProf, 0), 0) << "the placed text stays";
}

// "Poner" of a text whose three resources are empty takes the cell's text
// away; an unknown teacher is refused and nothing is written.
TEST_F(InfoSesion, AFreeTextWithoutResourcesIsClearedAndAnUnknownOneRefused)
{
    const int t = NuevoTextoLibre();
    ListaTextosLibres[t].Celda = std::int16_t(IndiceCelda(1, 2, 0));
    ListaTextosLibres[t].Grup = 0;
    Pon(ListaTextosLibres[t].Lineas[0], "Tutoría");
    Muestra(m->TabGrupo, "1A");
    Clic(1, 2);
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_EQ(Edicion[3], t);
    ASSERT_EQ(m->PageControl->PaginaActiva(), m->TabGrupo);
    EXPECT_EQ(f->PageControl->PaginaActiva(), f->TabTextoLibre) << "a text without a session";
    EXPECT_EQ(f->DBLookupComboDlgTexto[0]->Texto(), QStringLiteral("Tutoría"));

    f->wwDBLookupComboDlgProfesTexto->PonTexto(QStringLiteral("NADIE"));
    ui.EsperaCaja(QStringLiteral("Profesor desconocido"), plat::RespOk);
    f->BPonerTexto->click();
    EXPECT_EQ(ListaTextosLibres[t].Celda, IndiceCelda(1, 2, 0));
    EXPECT_EQ(ListaTextosLibres[t].Prof, IdVacio);

    for (ComboBusqueda *c : {f->wwDBLookupComboDlgProfesTexto, f->wwDBLookupComboDlgGruposTexto,
                             f->wwDBLookupComboDlgAulasTexto})
        c->PonTexto(QString());
    f->BPonerTexto->click();
    EXPECT_EQ(ListaTextosLibres[t].Celda, -1);
    EXPECT_EQ(Edicion[3], -1);
    EXPECT_EQ(Edicion[1], -1);
}

// "Buscar": the session described in the find dialog is shown.
TEST_F(InfoSesion, FindShowsTheSessionDescribed)
{
    Muestra(m->TabGrupo, "1A");
    Clic(4, 5);
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_TRUE(f->BBuscaSesion->isEnabled());
    RespuestaModal r([](QWidget *w) {
        auto *d = dynamic_cast<TFormBuscarSesion *>(w);
        ASSERT_TRUE(d);
        d->wwDBLookupComboDlgNomAsg->PonTexto(QStringLiteral("LEN"));
        d->wwDBLookupComboDlgGrupos->PonTexto(QStringLiteral(" 1A "));
        d->BOK->click();
    });
    f->BBuscaSesion->click();
    EXPECT_TRUE(r.Hecha());
    EXPECT_TRUE(EstanConectadas(len, Edicion[2])) << Edicion[2];
    EXPECT_EQ(Edicion[0], Edicion[2]);
    EXPECT_EQ(f->labNomAsg->text(), QStringLiteral("LEN"));
    EXPECT_EQ(f->labGrup->text(), QStringLiteral("1A"));
}

// On a report tab the panel offers no free text and no cut or put.
TEST_F(InfoSesion, OnAReportTabTheFreeTextAndTheCellCommandsAreDisabled)
{
    Elige(m->TabSinColocar);
    TFormInfoSesion *f = Panel(len);
    ASSERT_FALSE(f->isHidden());
    EXPECT_FALSE(f->TabTextoLibre->isEnabled());
    EXPECT_FALSE(f->BPoner->isEnabled());
    EXPECT_FALSE(f->BQuitar->isEnabled());
    EXPECT_TRUE(f->BCopiar->isEnabled());
    Elige(m->TabComent);
    m->MuestraInfoSesion(len, -1);
    EXPECT_TRUE(f->isHidden()) << "no panel on the comments";
}

// ---------------------------------------------------------------------------
// The session editor

// The editor opened on a cell: its session, the entry's rows, the grid of
// its four weekly hours; a placed session's reassignment combos are
// disabled; "Disgregar" splits it.
TEST_F(InfoSesion, TheEditorOpenedFromACell)
{
    ASSERT_EQ(PonSesion(len, IndiceCelda(0, 0, 0)), 1);
    Muestra(m->TabGrupo, "1A");
    Clic(0, 0);
    bool visto = false;
    RespuestaModal r([&](QWidget *w) {
        auto *e = dynamic_cast<TFormEditarSesion1 *>(w);
        ASSERT_TRUE(e);
        visto = true;
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Editar"));
        EXPECT_EQ(e->SesionEditada, len);
        EXPECT_EQ(e->PageControl->PaginaActiva(), e->TabSesion);
        EXPECT_EQ(e->labNomAsg->text(), QStringLiteral("LEN"));
        EXPECT_EQ(e->labProf->text(), QStringLiteral("P2"));
        EXPECT_EQ(e->labSesion->text(), QStringLiteral("2"));
        EXPECT_EQ(e->labdh->text(), QStringLiteral("Día: 1, Hora: 1.0"));
        EXPECT_EQ(DataMod->TablaAsigEditSes.RecordCount(), 1) << "the entry alone";
        EXPECT_EQ(DataMod->TablaAsigEditSes.FieldByName(QStringLiteral("ASIG")).AsString(),
                  QStringLiteral("LEN"));
        EXPECT_EQ(e->DGConex->NumColumnas(), 4);
        EXPECT_FALSE(e->wwDBLookupComboDlgProfesLib->isEnabled()) << "placed";
        EXPECT_TRUE(e->BOKTextos->isEnabled());
        EXPECT_EQ(CargandoEditor, 0);
        ASSERT_TRUE(e->BDisgregar->isEnabled());
        e->BDisgregar->click();
        EXPECT_EQ(Pila[len].NPartes, 1);
        EXPECT_EQ(Pila[len + 1].SigConectada, len + 1);
        EXPECT_TRUE(e->labses->text().startsWith(QStringLiteral("Sesión actual disgregada")));
        GuardaCaptura(e, QStringLiteral("editases_celda"));
        e->BCerrar->click();
    });
    m->MEditarClick();
    EXPECT_TRUE(visto);
    EXPECT_EQ(FormEditarSesion1, nullptr);
    EXPECT_TRUE(m->RejillaActual->isEnabled());
}

// The session stored from the panel and still unplaced, edited from an
// empty cell: the connection's rows, and its reassignment applied on
// "Cerrar".
TEST_F(InfoSesion, TheEditorOpenedOnTheSessionStoredFromThePanel)
{
    Muestra(m->TabGrupo, "2A");
    TFormInfoSesion *f = Panel(conMat);
    f->BCopiar->click();
    ASSERT_EQ(Edicion[0], conMat);
    Clic(4, 5);
    RespuestaModal r([&](QWidget *w) {
        auto *e = dynamic_cast<TFormEditarSesion1 *>(w);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->SesionEditada, conMat);
        EXPECT_EQ(DataMod->TablaAsigEditSes.RecordCount(), 2) << "the connection's entries";
        EXPECT_EQ(e->DGConex->NumFilas(), 3) << "the mark row and two entries";
        EXPECT_EQ(e->DBGridAsig->TituloColumna(QStringLiteral("NALUM")), QStringLiteral("Nº~Alum"));
        EXPECT_FALSE(e->DBGridAsig->ColumnaVisible(QStringLiteral("NCONFLEX"))) << "no flexible connections";
        ASSERT_TRUE(e->wwDBLookupComboDlgProfesLib->isEnabled());
        e->wwDBLookupComboDlgProfesLib->PonTexto(QStringLiteral("P3"));
        e->BCerrar->click();
    });
    m->MEditarClick();
    EXPECT_TRUE(r.Hecha());
    EXPECT_EQ(Pila[conMat].ProfReasig, 2);
    EXPECT_EQ(Pila[conLen].ProfReasig, IdVacio);
}

// Opened from a report row: no cell, so its free text cannot be written
// (it would land on Monday's first slot).
TEST_F(InfoSesion, TheEditorFromAReportRowWritesNoFreeText)
{
    Elige(m->TabSinColocar);
    QApplication::processEvents();
    ASSERT_GE(m->SesionFilaInforme(), 0);
    m->PopupMenuSinColocarPopup();
    m->PopupMenuOtrosInformesPopup();
    EXPECT_TRUE(m->MEditar2->isEnabled());
    EXPECT_TRUE(m->MEditar1->isEnabled());
    RespuestaModal r([&](QWidget *w) {
        auto *e = dynamic_cast<TFormEditarSesion1 *>(w);
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->DesdeInforme);
        EXPECT_EQ(e->SesionEditada, m->SesionFilaInforme());
        EXPECT_FALSE(e->BOKTextos->isEnabled());
        e->BOKTextosClick();
        e->BCerrar->click();
    });
    m->MEditar2Click();
    EXPECT_TRUE(r.Hecha());
    for (int k = 0; k < MaxTextosLibres; ++k)
        ASSERT_EQ(ListaTextosLibres[k].Celda, -1);
}

// The editor's find: the session described is shown with its entry;
// "Limpiar" lets go of it and hides its entry and distribution.
TEST_F(InfoSesion, TheEditorFindsTheSessionDescribedAndClearsIt)
{
    Edicion[0] = Edicion[1] = -1;
    TFormEditarSesion1 e(m);
    e.CargaSesion();
    ASSERT_EQ(e.SesionEditada, -1);
    SesionEscrita.Asig = QStringLiteral("LEN");
    SesionEscrita.Grup = QStringLiteral("1A");
    e.BuscaSesion();
    EXPECT_TRUE(EstanConectadas(len, e.SesionEditada)) << e.SesionEditada;
    EXPECT_EQ(Edicion[0], e.SesionEditada);
    EXPECT_EQ(e.labNomAsg->text(), QStringLiteral("LEN"));
    EXPECT_EQ(DataMod->TablaAsigEditSes.FieldByName(QStringLiteral("ASIG")).AsString(), QStringLiteral("LEN"));
    e.BLimpiarClick();
    EXPECT_EQ(e.SesionEditada, -1);
    EXPECT_TRUE(e.DBGridAsig->isHidden());
    EXPECT_TRUE(e.DGConex->isHidden());
}

// Whatever the loading meets, its flag is cleared: an entry missing from
// the table, no session at all.
TEST_F(InfoSesion, TheEditorsLoadingFlagIsAlwaysCleared)
{
    for (int asig : {9, -2}) {
        const std::int32_t antes = Pila[len].Asig;
        if (asig >= 0) Pila[len].Asig = asig; // an entry asig.dbf does not hold
        Edicion[0] = asig >= 0 ? len : -1;
        Edicion[1] = -1;
        TFormEditarSesion1 e(m);
        e.CargaSesion();
        EXPECT_EQ(CargandoEditor, 0) << asig;
        Pila[len].Asig = antes;
    }
}

// "Cerrar" gives an unplaced session of a pool a teacher from it; the pool's
// counters still count placed groups only.
TEST_F(InfoSesion, TheEditorGivesAPoolTeacherOnClosingAndCountsNoGroup)
{
    ASSERT_EQ(Pila[ef].Prof, IdVarios);
    ListaAsigProf[0].IdPR[0] = 2; // P3
    ASSERT_EQ(ListaAsigProf[0].NGRSolucion[0], 0);
    Edicion[0] = ef;
    Edicion[1] = -1;
    {
        TFormEditarSesion1 e(m);
        e.CargaSesion();
        e.BCerrarClick();
    }
    EXPECT_EQ(Pila[ef].ProfElegido, 2);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 0) << "nothing of the group is placed";
    ASSERT_EQ(PonSesion(ef, IndiceCelda(1, 0, 0)), 1);
    OcupaProfIndet(ef);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[0], 1);
}

// A free text written in the editor opened on an empty cell is placed there
// on "OK"; without resources it is taken away.
TEST_F(InfoSesion, TheEditorWritesTheCellsFreeText)
{
    Muestra(m->TabProfe, "P1");
    Clic(3, 1);
    RespuestaModal r([&](QWidget *w) {
        auto *e = dynamic_cast<TFormEditarSesion1 *>(w);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->PageControl->PaginaActiva(), e->TabTextoLibre);
        EXPECT_EQ(e->wwDBLookupComboDlgProfesTexto->Texto(), QStringLiteral("P1"));
        e->wwDBLookupComboDlgTexto[0]->PonTexto(QStringLiteral("Claustro"));
        GuardaCaptura(e, QStringLiteral("editases_texto"));
        e->BOKTextos->click();
    });
    m->MEditarClick();
    EXPECT_TRUE(r.Hecha());
    const int k = BuscaTextoLibre(3, 2, ListaProf, 0);
    ASSERT_GE(k, 0);
    EXPECT_STREQ(ListaTextosLibres[k].Lineas[0], "Claustro");
    EXPECT_EQ(Edicion[1], k);

    RespuestaModal r2([&](QWidget *w) {
        auto *e = dynamic_cast<TFormEditarSesion1 *>(w);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->wwDBLookupComboDlgTexto[0]->Texto(), QStringLiteral("Claustro"));
        e->wwDBLookupComboDlgProfesTexto->PonTexto(QString());
        e->BOKTextos->click();
    });
    m->MEditarClick();
    EXPECT_EQ(BuscaTextoLibre(3, 2, ListaProf, 0), -1);
    EXPECT_EQ(Edicion[1], -1);
}

// A gym session of two halls (FQ of 2A in LAB or A2) placed in its second
// hall: its editor, opened by a double click and closed with "Cerrar"
// without an edit, closes without a word and leaves it as it was.
class EditorDosAulas : public ConPanel
{
protected:
    void SetUp() override
    {
        ConPanel::SetUp();
        Base();
        Pon(ListaAsig[4].AULA[1], "A2");
        PreparaPila();
        fq = SesionDe(4);
        ASSERT_GE(fq, 0);
        ASSERT_EQ(Pila[fq].Aula, IdVarios);
        RecorreAnillo(fq, [](int, SesionRec &x) {
            x.AulaElegida = 1; // A2
            return true;
        });
        ASSERT_EQ(PonSesion(fq, IndiceCelda(2, 1, 0)), 1);
        AbreDelante();
    }
    int fq = -1;
};

TEST_F(EditorDosAulas, ClosedWithoutAnEditItClosesSilently)
{
    Muestra(m->TabGrupo, "2A");
    const std::vector<std::int32_t> antes = Rejillas();
    QWidget *v = m->RejillaActual->viewport();
    QTest::mouseClick(v, Qt::LeftButton, {}, Punto(2, 1));
    RespuestaModal r([&](QWidget *w) {
        auto *e = dynamic_cast<TFormEditarSesion1 *>(w);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->SesionEditada, fq);
        EXPECT_EQ(e->labAula->text(), QStringLiteral("A2"));
        e->BCerrar->click();
    });
    QTest::mouseDClick(v, Qt::LeftButton, {}, Punto(2, 1));
    EXPECT_TRUE(r.Hecha()); // and no message box: the fixture's user fails on any
    EXPECT_EQ(Rejillas(), antes);
    RecorreAnillo(fq, [](int i, SesionRec &x) {
        EXPECT_EQ(x.AulaElegida, 1) << i;
        return true;
    });
}

// The panel of the school as a timetable manager sees it.
class InfoSesionEscuela : public ConPanel
{
};

TEST_F(InfoSesionEscuela, PicturesOfThePanel)
{
    Escuela(escuela::Perfil::Escuela, 2);
    Abre();
    m = Abre();
    ASSERT_TRUE(m);
    m->resize(1000, 640);
    m->show();
    Elige(m->TabGrupo);
    QApplication::processEvents();
    // A lesson of the first group that lasts two hours, if any.
    int d0 = 0, h0 = 0;
    for (int c = 0; c < NDias * NHoras * 2; c += 2) {
        const int s = OcupGrup(m->RecursoActual)[c];
        if (s >= 0 && Pila[s].NPartes > 1) {
            d0 = c / (NHoras * 2);
            h0 = (c % (NHoras * 2)) / 2;
            break;
        }
    }
    Clic(d0, h0);
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_TRUE(f);
    ASSERT_GE(Edicion[2], 0);
    // The editor on the same lesson.
    RespuestaModal r([](QWidget *w) {
        auto *e = dynamic_cast<TFormEditarSesion1 *>(w);
        ASSERT_TRUE(e);
        EXPECT_GE(e->SesionEditada, 0);
        GuardaCaptura(e, QStringLiteral("editases_escuela"));
        e->BCerrar->click();
    });
    m->MEditarClick();
    EXPECT_TRUE(r.Hecha());
    // Copied, so that the foot shows a stored session.
    f->BCopiar->click();
    // On a screen of its own, at the width of the side panel.
    f->setParent(nullptr);
    f->resize(270, 780);
    f->show();
    f->labHoras->setText(
        QStringLiteral("Grupo: %1\nPuestas: 30.0 \nSin poner: 0.0 \nReasig: 0.0 ").arg(f->labGrup->text()));
    QApplication::processEvents();
    GuardaCaptura(f, QStringLiteral("infosesion_sesion"));
    Elige(f->TabTextoLibre);
    f->DBLookupComboDlgTexto[0]->PonTexto(QStringLiteral("Reunión de tutores"));
    f->DBLookupComboDlgTexto[1]->PonTexto(QStringLiteral("Sala de profesores"));
    f->DBLookupComboDlgTexto[1]->OnChange();
    QApplication::processEvents();
    GuardaCaptura(f, QStringLiteral("infosesion_texto"));
    delete f;
    EXPECT_EQ(FormInfoSesion, nullptr);
}

} // namespace
