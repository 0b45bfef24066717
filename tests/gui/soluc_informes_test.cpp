// The report tabs of a solution window: every report of a generated school
// solved by gen-run against what the model holds; the values of a row; the
// teachers' counts around breaks; the comments tab; a report ordered by a
// click on a column title; the commands of the report grids.

#include "support/gen_run.h"
#include "ventana_soluc.h"

#include "core/archivo_datos.h"
#include "core/comentarios.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "engine/edicion.h"
#include "engine/evaluacion.h"
#include "dialogs/generar.h"
#include "engine/generar.h"
#include "engine/poner.h"
#include "engine/sesiones.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"
#include "ui/formas.h"
#include "ui/rejilladatos.h"

#include <algorithm>
#include <map>
#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The rows of a report table in its order, each field by name.
using FilaInforme = std::map<QString, QString>;
std::vector<FilaInforme> FilasTabla(plat::Tabla &t)
{
    std::vector<FilaInforme> r;
    if (!t.Active()) return r;
    const int n = t.FieldCount();
    for (std::uint32_t reg : t.Filas()) {
        FilaInforme f;
        for (int i = 0; i < n; ++i)
            f[t.Fields(i).FieldName()] = t.Valor(reg, i).toString().trimmed();
        r.push_back(f);
    }
    return r;
}

class InformesSoluc : public VentanaSoluc
{
protected:
    void Muestra(Pagina *p)
    {
        if (p->Control() == m->PageControlOtros) Elige(m->TabOtros);
        Elige(p);
    }
    std::vector<FilaInforme> Informe(Pagina *p, plat::Tabla &t)
    {
        Muestra(p);
        return FilasTabla(t);
    }
    // The window, shown, with the first teacher's timetable in front.
    void AbreVentana()
    {
        Abre(); // docked in the fake main window, which is not shown
        m = Abre();
        ASSERT_TRUE(m);
        m->resize(1100, 620);
        m->show();
        QApplication::processEvents();
    }

    TMarcoSoluc *m = nullptr;
};

// ---------------------------------------------------------------------------
// A school solved by gen-run

class InformesEscuela : public InformesSoluc
{
protected:
    // The school written to a data file, solved by gen-run, read back; the
    // number of unplaced sessions gen-run printed.
    int Resuelve()
    {
        escuela::GeneraEscuela(escuela::Perfil::Escuela, 1);
        const QString entrada = dir.filePath(QStringLiteral("escuela.DAT"));
        const QString salida = dir.filePath(QStringLiteral("resuelta.DAT"));
        EXPECT_TRUE(EscribeDatos(entrada));
        const QString texto =
            GenRun({entrada, QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--out"), salida}).texto;
        const QRegularExpressionMatch r = QRegularExpression(QStringLiteral("unplaced (\\d+);")).match(texto);
        EXPECT_TRUE(r.hasMatch()) << texto.toStdString();
        EXPECT_EQ(LeeDatos(salida), 1);
        for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaProfes, &ConfCeldaGrupo, &ConfCeldaGrupos,
                             &ConfCeldaAula, &ConfCeldaAulas})
            c->Rec.HoraHasta = NHoras;
        ClavesPendientes = 1;
        EXPECT_EQ(AsignaClav(), 1);
        LlenaTablasDatos();
        Regenerado = 1;
        return r.captured(1).toInt();
    }

    // The sessions a report must list, counted from the model.
    template <class F> static int Cuenta(F condicion)
    {
        int n = 0;
        for (int i = 0; i <= UltimaSesion; ++i) {
            const SesionRec &s = Pila[i];
            if (!RegAsig(s.Asig) || s.Parte != 0) continue;
            n += condicion(s) ? 1 : 0;
        }
        return n;
    }

    QTemporaryDir dir;
};

TEST_F(InformesEscuela, EveryReportAgreesWithTheModel)
{
    const int sinColocarGenRun = Resuelve();
    ASSERT_GT(sinColocarGenRun, 0) << "a school that leaves sessions over tests more";
    // A few sessions fixed, marked and reassigned, so that those reports
    // list something.
    int fijas = 0, marcadas = 0;
    for (int i = 0; i <= UltimaSesion && (fijas < 5 || marcadas < 3); ++i) {
        SesionRec &s = Pila[i];
        if (!RegAsig(s.Asig) || s.Parte != 0 || s.Inicio < 0) continue;
        if (fijas < 5) {
            s.Flags |= kFijada;
            ++fijas;
        } else {
            s.Flags |= kMarcada;
            ++marcadas;
        }
    }
    int reasignada = -1;
    for (int i = UltimaSesion; i >= 0 && reasignada < 0; --i)
        if (RegAsig(Pila[i].Asig) && Pila[i].Parte == 0 && Pila[i].Inicio < 0) reasignada = i;
    ASSERT_GE(reasignada, 0);
    Pila[reasignada].ProfReasig = 3;
    AbreVentana();

    TDataMod &d = *DataMod;
    // Sin colocar: one row a session; its parts are what gen-run counts.
    const auto sinColocar = Informe(m->TabSinColocar, d.TablaSinColocar);
    EXPECT_EQ(m->NombreInforme, QStringLiteral("sincolocar"));
    EXPECT_EQ(int(sinColocar.size()), Cuenta([](const SesionRec &s) { return s.Inicio == -1; }));
    int partes = 0;
    for (const FilaInforme &f : sinColocar) {
        const SesionRec &s = Pila[f.at(QStringLiteral("POSICION")).toInt()];
        EXPECT_EQ(s.Inicio, -1);
        EXPECT_EQ(f.at(QStringLiteral("DIAHORA")), QStringLiteral("......."));
        partes += s.NPartes;
    }
    EXPECT_EQ(partes, sinColocarGenRun) << "the unplaced sessions gen-run printed";
    for (std::size_t i = 0; i < sinColocar.size(); ++i)
        EXPECT_EQ(sinColocar[i].at(QStringLiteral("NUM")).toInt(), int(i) + 1);

    const auto colocadas = Informe(m->TabColocadas, d.TablaColocadas);
    EXPECT_EQ(int(colocadas.size()), Cuenta([](const SesionRec &s) { return s.Inicio != -1; }));
    EXPECT_EQ(int(colocadas.size() + sinColocar.size()), Cuenta([](const SesionRec &) { return true; }));

    EXPECT_EQ(int(Informe(m->TabFijas, d.TablaFijas).size()), fijas);
    EXPECT_EQ(int(Informe(m->TabMarcadas, d.TablaMarcadas).size()), marcadas);
    const auto reasig = Informe(m->TabLibres, d.TablaReasig);
    ASSERT_EQ(reasig.size(), 1u);
    EXPECT_EQ(reasig[0].at(QStringLiteral("POSICION")).toInt(), reasignada) << "an unplaced one too";
    EXPECT_EQ(reasig[0].at(QStringLiteral("PROFR")),
              plat::DesdeAnsiCampo(ListaProf[3].ABREV, sizeof ListaProf[3].ABREV));

    auto pref = [](const SesionRec &s) { return s.Inicio == -1 ? 1 : PrefSesion(s, InicioAnillo(s)); };
    EXPECT_EQ(int(Informe(m->TabNoProhib, d.TablaNoProhib).size()), Cuenta([&](const SesionRec &s) {
                  const int r = pref(s);
                  return r == -1 || r == -2 || r == -3 || r == -7;
              }));
    EXPECT_EQ(int(Informe(m->TabNoPrefer, d.TablaNoPref).size()), Cuenta([&](const SesionRec &s) {
                  const int r = pref(s);
                  return r == -4 || r == -5 || r == -6 || r == -8;
              }));
    // Alternation: the days before and after, at the level the week asks.
    const auto alter = Informe(m->TabNoAlter, d.TablaNoAlter);
    EXPECT_EQ(int(alter.size()), Cuenta([](const SesionRec &s) {
                  const int w = RegAuxAsig(s.Asig)->SesSemana;
                  if (s.Inicio == -1 || w <= 1 || w > NDias - 2) return false;
                  return ValoraAlternancia(s, s.Inicio, w == NDias - 2 ? 1 : 2) <= 0;
              }));

    // The teachers: their placed hours add up to the teachers' occupancy.
    const auto info = Informe(m->TabInfHorProf, d.TablaInfoProf);
    EXPECT_EQ(m->NombreInforme, QStringLiteral("infoprof"));
    ASSERT_EQ(int(info.size()), NProf);
    double puestas = 0;
    int ocupadas = 0;
    for (const FilaInforme &f : info)
        puestas += f.at(QStringLiteral("PUESTAS")).toDouble();
    for (int p = 0; p < NProf; ++p)
        for (int c = 0; c < NDias * NHoras * 2; ++c)
            ocupadas += OcupProf(p)[c] >= 0;
    EXPECT_DOUBLE_EQ(puestas, ocupadas * 0.5);
    for (const FilaInforme &f : info) {
        const double permanencia = f.at(QStringLiteral("PERMANEN")).toDouble();
        EXPECT_GE(permanencia, f.at(QStringLiteral("PUESTAS")).toDouble());
        EXPECT_DOUBLE_EQ(f.at(QStringLiteral("HDISPEXT")).toDouble(), NDias * NHoras - int(permanencia));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(Sí|No) / (Sí|No)$"))
                        .match(f.at(QStringLiteral("MAXMIN")))
                        .hasMatch())
            << f.at(QStringLiteral("MAXMIN")).toStdString();
    }

    // Availability: an hour is "D" when both its halves are free.
    const auto disp = Informe(m->TabProfDisp, d.TablaProfDisp);
    ASSERT_EQ(int(disp.size()), NProf);
    for (int p = 0; p < NProf; p += 17) {
        const FilaInforme &f = disp[std::size_t(p)];
        ASSERT_EQ(f.at(QStringLiteral("NUM")).toInt(), p + 1);
        for (int dia = 0; dia < NDias; ++dia)
            for (int h = 0; h < NHoras; ++h) {
                const int c = IndiceCelda(dia, h, 0);
                const bool libre = OcupProf(p)[c] == -1 && OcupProf(p)[c + 1] == -1;
                EXPECT_EQ(f.at(QLatin1Char("LMXJV"[dia]) + QString::number(h + 1)),
                          libre ? QStringLiteral("D") : QString());
            }
    }
    // The days and hours beyond the week are no columns.
    EXPECT_TRUE(m->DBGridProfDisp->ColumnaVisible(QStringLiteral("V%1").arg(NHoras)));
    EXPECT_FALSE(m->DBGridProfDisp->ColumnaVisible(QStringLiteral("S1")));
    EXPECT_FALSE(m->DBGridProfDisp->ColumnaVisible(QStringLiteral("L%1").arg(NHoras + 1)));
}

// What a timetable manager sees: three reports of the school.
TEST_F(InformesEscuela, PicturesOfTheReports)
{
    Resuelve();
    AbreVentana();
    TDataMod &d = *DataMod;
    // The picture saved, read back: the grid in front shows its table's
    // rows in their order, the rows in sight written on.
    auto foto = [&](RejillaDatos *g, plat::Tabla &t, const QString &nombre) {
        SCOPED_TRACE(nombre.toStdString());
        QApplication::processEvents();
        const QImage img(GuardaCaptura(m, nombre));
        ASSERT_FALSE(img.isNull());
        ASSERT_TRUE(g->isVisible());
        const auto filas = FilasTabla(t);
        ASSERT_FALSE(filas.empty());
        ASSERT_EQ(g->Modelo()->rowCount(), int(filas.size()));
        const int arriba = g->rowAt(0);
        ASSERT_GE(arriba, 0);
        int comparadas = 0;
        for (int f = arriba; f < std::min<int>(arriba + 3, int(filas.size())); ++f)
            for (int c = 0; c < g->Modelo()->columnCount(); ++c) {
                const QString campo = g->CampoDeColumna(c);
                if (g->isColumnHidden(c) || !filas[std::size_t(f)].count(campo)) continue;
                EXPECT_EQ(g->Modelo()->index(f, c).data().toString().trimmed().toStdString(),
                          filas[std::size_t(f)].at(campo).toStdString())
                    << "row " << f << " " << campo.toStdString();
                ++comparadas;
            }
        EXPECT_GT(comparadas, 5);
        // Every cell of the top row in sight that holds a text shows it.
        const QPoint origen = g->viewport()->mapTo(m, QPoint(0, 0));
        QStringList sinTexto;
        int escritas = 0;
        for (int c = 0; c < g->Modelo()->columnCount(); ++c) {
            const QModelIndex i = g->Modelo()->index(arriba, c);
            const QRect r = g->visualRect(i);
            if (g->isColumnHidden(c) || i.data().toString().trimmed().isEmpty() ||
                !g->viewport()->rect().contains(r))
                continue;
            ++escritas;
            if (Tinta(img, r.adjusted(1, 1, -1, -1).translated(origen)) == 0)
                sinTexto << g->CampoDeColumna(c);
        }
        EXPECT_GT(escritas, 2);
        EXPECT_TRUE(sinTexto.isEmpty()) << "not in the picture: " << sinTexto.join(' ').toStdString();
    };
    Muestra(m->TabSinColocar);
    foto(m->DBGridSinColocar, d.TablaSinColocar, QStringLiteral("informe_sincolocar"));
    Muestra(m->TabColocadas);
    m->DBGridColocadas->OnTitleButtonClick(QStringLiteral("PROF"));
    foto(m->DBGridColocadas, d.TablaColocadas, QStringLiteral("informe_colocadas_por_profesor"));
    const int prof = m->DBGridColocadas->ColumnaDeCampo(QStringLiteral("PROF"));
    ASSERT_GE(prof, 0);
    EXPECT_EQ(m->DBGridColocadas->ColorTitulo(prof), QColor(255, 0, 0));
    QStringList profes;
    for (int f = 0; f < m->DBGridColocadas->Modelo()->rowCount(); ++f)
        profes << m->DBGridColocadas->Modelo()->index(f, prof).data().toString().trimmed();
    const auto fuera = std::is_sorted_until(profes.begin(), profes.end());
    EXPECT_TRUE(fuera == profes.end()) << "row " << fuera - profes.begin() << ": " << fuera->toStdString();
    EXPECT_NE(profes.first(), profes.last());
    Muestra(m->TabInfHorProf);
    foto(m->DBGridInfoProf, d.TablaInfoProf, QStringLiteral("informe_infoprof"));
    Muestra(m->TabProfDisp);
    foto(m->DBGridProfDisp, d.TablaProfDisp, QStringLiteral("informe_profdisp"));
}

} // namespace

namespace {

// ---------------------------------------------------------------------------
// A small data set

class InformesPequeno : public InformesSoluc
{
protected:
    void SetUp() override
    {
        InformesSoluc::SetUp();
        Base();
        PreparaPila();
        mat = SesionDe(0);
        len = SesionDe(1);
        ASSERT_EQ(PonSesion(mat, IndiceCelda(1, 2, 1)), 1);
        ASSERT_EQ(PonSesion(len, IndiceCelda(0, 0, 0)), 1);
        AbreVentana();
    }
    int mat = -1, len = -1;
};

// A row's values: a two-hour session stored as two parts is one row of
// "2.0"; the day and hour of its start, the second half of hour 3 as 3.5.
TEST_F(InformesPequeno, TheValuesOfARow)
{
    const auto filas = Informe(m->TabColocadas, DataMod->TablaColocadas);
    ASSERT_EQ(filas.size(), 2u);
    const FilaInforme &l = filas[0].at(QStringLiteral("POSICION")).toInt() == len ? filas[0] : filas[1];
    const FilaInforme &a = filas[0].at(QStringLiteral("POSICION")).toInt() == mat ? filas[0] : filas[1];
    EXPECT_EQ(l.at(QStringLiteral("ASIG")), QStringLiteral("LEN"));
    EXPECT_EQ(l.at(QStringLiteral("PROF")), QStringLiteral("P2"));
    EXPECT_EQ(l.at(QStringLiteral("GRUP")), QStringLiteral("1A"));
    EXPECT_EQ(l.at(QStringLiteral("AULA")), QStringLiteral("A1"));
    EXPECT_EQ(l.at(QStringLiteral("SESION")), QStringLiteral("2.0"));
    EXPECT_EQ(l.at(QStringLiteral("DIAHORA")), NombresDias[0] + QStringLiteral(" (1.0)"));
    EXPECT_EQ(a.at(QStringLiteral("DIAHORA")), NombresDias[1] + QStringLiteral(" (3.5)"));
    EXPECT_EQ(l.at(QStringLiteral("CON")), QString());
}

// A click on a title orders the rows by that column and turns the title
// red; shown again, the report is back in its first order while the title
// stays red.
TEST_F(InformesPequeno, AReportSortedByAClickedTitle)
{
    Muestra(m->TabSinColocar);
    RejillaDatos *g = m->DBGridSinColocar;
    const int columna = g->ColumnaDeCampo(QStringLiteral("ASIG"));
    ASSERT_GE(columna, 0);
    QWidget *cabecera = g->horizontalHeader()->viewport();
    const int x = g->horizontalHeader()->sectionViewportPosition(columna) + 5;
    QTest::mouseClick(cabecera, Qt::LeftButton, {}, QPoint(x, 5));
    QApplication::processEvents();
    EXPECT_EQ(ClaveOrdenInforme, QStringLiteral("TablaSinColocarASIG"));
    EXPECT_EQ(DataMod->TablaSinColocar.IndexName(), QStringLiteral("ASIG"));
    const auto filas = FilasTabla(DataMod->TablaSinColocar);
    ASSERT_GT(filas.size(), 3u);
    for (std::size_t i = 1; i < filas.size(); ++i)
        EXPECT_LE(filas[i - 1].at(QStringLiteral("ASIG")), filas[i].at(QStringLiteral("ASIG")));
    EXPECT_EQ(g->ColorTitulo(columna), QColor(255, 0, 0));
    EXPECT_EQ(g->ColorTitulo(g->ColumnaDeCampo(QStringLiteral("PROF"))), QColor(0, 0, 0));

    Muestra(m->TabColocadas);
    Muestra(m->TabSinColocar);
    EXPECT_EQ(DataMod->TablaSinColocar.IndexName(), QStringLiteral("NUM"));
    EXPECT_EQ(g->ColorTitulo(columna), QColor(255, 0, 0));
    // A cell of the availability report without an order changes nothing.
    Muestra(m->TabProfDisp);
    m->DBGridProfDisp->OnTitleButtonClick(QStringLiteral("S3"));
    m->DBGridProfDisp->OnTitleButtonClick(QStringLiteral("L12"));
    EXPECT_EQ(ClaveOrdenInforme, QStringLiteral("TablaSinColocarASIG"));
    m->DBGridProfDisp->OnTitleButtonClick(QStringLiteral("L3"));
    EXPECT_EQ(ClaveOrdenInforme, QStringLiteral("TablaProfDispL3"));
}

// A report without rows gives no session: Copiar does nothing.
TEST_F(InformesPequeno, AnEmptyReportGivesNoRow)
{
    Muestra(m->TabFijas);
    EXPECT_TRUE(DataMod->TablaFijas.IsEmpty());
    EXPECT_EQ(m->SesionFilaInforme(), -1);
    Edicion[0] = 7;
    m->MCopiar1Click();
    EXPECT_EQ(Edicion[0], 7);
    // A row that is there is taken as the current session.
    Muestra(m->TabColocadas);
    const int s = m->SesionFilaInforme();
    EXPECT_TRUE(s == mat || s == len);
    m->MCopiar1Click();
    EXPECT_EQ(Edicion[0], s);
    EXPECT_EQ(Edicion[1], -1);
    // Info. prof lists no sessions.
    Muestra(m->TabInfHorProf);
    EXPECT_EQ(m->SesionFilaInforme(), -1);
}

// The report rows' popups as the user opens them on a row: "Poner
// (Generar)" hands the row's unplaced session to the generator, which places
// it; "Mover (Generar)" hands the row's placed session to a move by the
// generator, whatever session the panel showed before. While the data hold
// errors, Editar and the generator's items are greyed, the copy and the
// wizard never.
TEST_F(InformesPequeno, TheReportRowsGoToTheGeneratorFromTheirPopups)
{
    auto abre = [&](RejillaDatos *g, int fila, QMenu *menu) {
        const QPoint p = g->visualRect(g->Modelo()->index(fila, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        ClicDerecho(g->viewport(), p);
        ASSERT_TRUE(menu->isVisible());
    };
    auto habilitados = [](QMenu *menu) {
        QStringList h;
        for (QAction *a : menu->actions())
            if (a->isEnabled()) h << a->objectName();
        return h;
    };

    // The teachers may teach a whole day, so that a session can go anywhere.
    for (int p = 0; p < NProf; ++p)
        ListaProf[p].MAXHDIA = NHoras;
    Muestra(m->TabSinColocar);
    ASSERT_NO_FATAL_FAILURE(abre(m->DBGridSinColocar, 2, m->PopupMenuSinColocar));
    EXPECT_EQ(habilitados(m->PopupMenuSinColocar),
              QStringList({"MCopiar1", "MEditar2", "MPonerGenerar", "MAsistentePonerGenerar"}));
    const int s = m->SesionFilaInforme();
    ASSERT_GE(s, 0);
    ASSERT_EQ(Pila[s].Inicio, -1);
    {
        RespuestaModal r([&](QWidget *v) {
            auto *d = dynamic_cast<TFormGenerar *>(v);
            ASSERT_TRUE(d);
            EXPECT_EQ(ModoGen, QLatin1String(kPonerEditada));
            EXPECT_EQ(SesionEditadaGen, s);
            d->BGenerar->click();
            d->BSalir->click();
        });
        EligeDelMenu(m->PopupMenuSinColocar, m->MPonerGenerar);
    }
    EXPECT_GE(Pila[s].Inicio, 0) << "placed by the generator";

    Muestra(m->TabColocadas);
    ASSERT_NO_FATAL_FAILURE(abre(m->DBGridColocadas, 0, m->PopupMenuOtrosInformes));
    m->PopupMenuOtrosInformes->hide();
    const int colocada = m->SesionFilaInforme();
    ASSERT_GE(colocada, 0);
    // The panel left on another session, as choosing one in its
    // distribution grid leaves it.
    m->MuestraInfoSesion(s, -1);
    ASSERT_NO_FATAL_FAILURE(abre(m->DBGridColocadas, 0, m->PopupMenuOtrosInformes));
    ASSERT_EQ(Edicion[2], s);
    {
        RespuestaModal r([&](QWidget *v) {
            auto *d = dynamic_cast<TFormGenerar *>(v);
            ASSERT_TRUE(d);
            EXPECT_EQ(ModoGen, QLatin1String(kMoverEditada));
            EXPECT_EQ(SesionActualGen, colocada) << "the row's session, not the panel's";
            d->BSalir->click();
        });
        EligeDelMenu(m->PopupMenuOtrosInformes, m->MMoverGenerar1);
    }
    EXPECT_EQ(Edicion[0], colocada);

    HayErrores = 1;
    ASSERT_NO_FATAL_FAILURE(abre(m->DBGridColocadas, 0, m->PopupMenuOtrosInformes));
    EXPECT_EQ(habilitados(m->PopupMenuOtrosInformes), QStringList({"MCopiar2", "MAsistenteMoverGenerar"}));
    GuardaCaptura(m->PopupMenuOtrosInformes, QStringLiteral("popup_otros_informes_errores"));
    m->PopupMenuOtrosInformes->hide();
    Muestra(m->TabSinColocar);
    ASSERT_NO_FATAL_FAILURE(abre(m->DBGridSinColocar, 0, m->PopupMenuSinColocar));
    EXPECT_EQ(habilitados(m->PopupMenuSinColocar), QStringList({"MCopiar1", "MAsistentePonerGenerar"}));
    m->PopupMenuSinColocar->hide();
    HayErrores = 0;
}

// The comments tab: the solution's comment, and an individual comment stored
// for the timetables the pattern names; emptied, it removes theirs.
TEST_F(InformesPequeno, CommentsAreStoredForTheTimetablesNamedAndAnEmptiedOneRemovesTheirs)
{
    Elige(m->TabProfe);
    Muestra(m->TabComent);
    EXPECT_EQ(m->EdAplicar->text(), QStringLiteral("P1"));
    QTest::keyClicks(m->MemoComent, QStringLiteral("Revisar los lunes"));
    QTest::keyClicks(m->MemoComentIndiv, QStringLiteral("Guardia el martes"));
    m->EdAplicar->selectAll();
    QTest::keyClicks(m->EdAplicar, QStringLiteral("*"));
    SolucionModificada = 0;
    m->TabComentExit();
    EXPECT_STREQ(ComentarioSolucion, "Revisar los lunes");
    EXPECT_EQ(SolucionModificada, 1);
    for (int p = 0; p < NProf; ++p) {
        ASSERT_EQ(LeeComentario(ListaProf, p), 1) << p;
        EXPECT_STREQ(ComentarioHorario, "Guardia el martes");
    }
    EXPECT_EQ(LeeComentario(ListaGrup, 0), 0) << "only the teachers' timetables";

    Muestra(m->TabSinColocar);
    Muestra(m->TabComent);
    EXPECT_EQ(m->MemoComentIndiv->toPlainText(), QStringLiteral("Guardia el martes"));
    QTest::keyClick(m->MemoComentIndiv, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m->MemoComentIndiv, Qt::Key_Delete);
    m->EdAplicar->selectAll();
    QTest::keyClicks(m->EdAplicar, QStringLiteral("P*"));
    SolucionModificada = 0;
    m->TabComentExit();
    for (int p = 0; p < NProf; ++p)
        EXPECT_EQ(LeeComentario(ListaProf, p), 0) << p;
    EXPECT_EQ(SolucionModificada, 1);
}

// "Poner (Generar)" on a session that fits nowhere, and "Mover (Generar)"
// on one that has nowhere else to go: with no other session asked for, the
// run ends (F I N) naming the session, offers Salir alone, and the session
// stays unplaced, or where it was.
TEST_F(InformesPequeno, ASessionOfItsOwnThatCannotGoEndsTheRunNamingIt)
{
    struct Caso
    {
        const char *nombre;
        Pagina *pagina;
        RejillaDatos *grid;
        QMenu *menu;
        QAction *orden;
        const char *fallo;
    };
    const Caso casos[] = {
        {"Poner (Generar)", m->TabSinColocar, m->DBGridSinColocar, m->PopupMenuSinColocar, m->MPonerGenerar,
         "NO PUEDO COLOCAR"},
        {"Mover (Generar)", m->TabColocadas, m->DBGridColocadas, m->PopupMenuOtrosInformes, m->MMoverGenerar1,
         "NO PUEDO MOVER"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Muestra(c.pagina);
        const QPoint p = c.grid->visualRect(c.grid->Modelo()->index(0, 1)).center();
        Clic(c.grid->viewport(), p);
        const int s = m->SesionFilaInforme();
        ASSERT_GE(s, 0);
        const int entrada = Pila[s].Asig;
        const int inicio = Pila[s].Inicio;
        const int largo = Pila[s].NPartes * Pila[s].Duracion;
        // Its entry may go nowhere but where it stands.
        AsigRec &e = ListaAsig[entrada];
        for (int k = 0; k < kCeldasCuadro; ++k)
            if (inicio < 0 || k < inicio || k >= inicio + largo) e.CUAD[k] = 'z';
        const QString etiqueta = EtiquetaPila(s);
        QString banner;
        bool soloSalir = false;
        {
            RespuestaModal r([&](QWidget *v) {
                auto *d = dynamic_cast<TFormGenerar *>(v);
                ASSERT_TRUE(d);
                Clic(d->BGenerar);
                ASSERT_TRUE(EsperaQue([d] { return d->labTextoGen->text().contains(QLatin1String("F I N")); }))
                    << d->labTextoGen->text().toStdString();
                banner = d->labTextoGen->text();
                soloSalir = d->BSalir->isVisible() && !d->BGenerar->isVisible() && !d->BParar->isVisible() &&
                            !d->BSigSes->isVisible();
                GuardaCaptura(d, QStringLiteral("FormGenerar_") + QString::fromLatin1(c.fallo).split(' ').last());
                Clic(d->BSalir);
            });
            ClicDerecho(c.grid->viewport(), p);
            EligeDelMenu(c.menu, c.orden);
        }
        EXPECT_TRUE(banner.contains(QLatin1String(c.fallo))) << banner.toStdString();
        EXPECT_TRUE(banner.contains(etiqueta.trimmed())) << banner.toStdString();
        EXPECT_TRUE(soloSalir);
        EXPECT_FALSE(FormGenerar);
        int donde = -2;
        for (int k = 0; k <= UltimaSesion; ++k)
            if (Pila[k].Asig == entrada && (inicio < 0 ? Pila[k].Inicio < 0 : Pila[k].Inicio == inicio)) donde = k;
        EXPECT_NE(donde, -2) << "the session stays " << (inicio < 0 ? "unplaced" : "where it was");
    }
}

} // namespace
