// The data grids of the data-entry window as the user works them: a title
// click sorts each grid by its column (the teacher, group and room columns
// by abbreviation, then by number), the sort title is red, cells take the
// colours of their subject or connection and chosen rows are blue; the
// preference summary of "school"; the row in front tidied as the user moves
// through it.

#include "core/busquedas.h"
#include "core/error.h"
#include "core/horas.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/ventana_datos.h"
#include "platform/codepage.h"
#include "platform/dbf/clave.h"
#include "ui/colores.h"
#include "ui/combobusqueda.h"
#include "ui/rejillatextos.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"

#include <QPushButton>

namespace {

// Whether the texts stand in the order of the tables' text indexes.
bool EnOrden(const QStringList &textos)
{
    for (int i = 1; i < textos.size(); ++i)
        if (plat::dbf::ComparaAnsi(plat::AAnsi(textos[i - 1].trimmed()), plat::AAnsi(textos[i].trimmed())) >
            0)
            return false;
    return true;
}

bool EnOrdenNumerico(const QStringList &textos)
{
    for (int i = 1; i < textos.size(); ++i)
        if (textos[i - 1].toDouble() > textos[i].toDouble()) return false;
    return true;
}

QStringList Numeros(int n)
{
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << QString::number(i);
    return r;
}

const QColor kRojo(255, 0, 0);

class RejillasDatos : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        AbreEscuela(escuela::Perfil::Pequeno);
    }
    static QColor Titulo(RejillaDatos *g, const char *campo)
    {
        return g->ColorTitulo(g->ColumnaDeCampo(QLatin1String(campo)));
    }
    // The values of a stored field of the cursor's rows, in its order.
    static QStringList Guardados(plat::Tabla &t, const char *campo)
    {
        QStringList r;
        const int c = t.FieldByName(QLatin1String(campo)).Index();
        for (std::uint32_t registro : t.Filas())
            r << t.ValorGuardado(registro, c).toString();
        return r;
    }
};

TEST_F(RejillasDatos, ATitleClickSortsEachGridByItsColumnAndNumbersItsRowsAgain)
{
    TMarcoDatos *m = MarcoDatos;
    const struct
    {
        Pagina *TMarcoDatos::*tab;
        RejillaDatos *TMarcoDatos::*grid;
        const char *campo;
        QString *orden;
        bool numerico;
    } casos[] = {
        {&TMarcoDatos::TabNomAsg, &TMarcoDatos::DBGridNomAsg, "NOMBRE", &OrdenNomAsg, false},
        {&TMarcoDatos::TabNomAsg, &TMarcoDatos::DBGridNomAsg, "POND", &OrdenNomAsg, true},
        {&TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, "GRUP", &OrdenAsig, false},
        {&TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, "NHORAS", &OrdenAsig, false},
        {&TMarcoDatos::TabProfes, &TMarcoDatos::DBGridAsigProf, "GRUP", &OrdenProf, false},
        {&TMarcoDatos::TabGrupos, &TMarcoDatos::DBGridAsigGrup, "ASIG", &OrdenGrup, false},
        {&TMarcoDatos::TabAulas, &TMarcoDatos::DBGridAsigAula, "GRUP", &OrdenAula, false},
        {&TMarcoDatos::TabConex, &TMarcoDatos::DBGridConex, "GRUP", &OrdenConex, false},
        {&TMarcoDatos::TabAsigProf, &TMarcoDatos::DBGridAsigDeProf, "ASIG", &OrdenAsigProf, false},
        {&TMarcoDatos::TabAsigProf, &TMarcoDatos::DBGridAsigDeProf, "CURSO", &OrdenAsigProf, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        Pulsa(m->*c.tab);
        RejillaDatos *g = m->*c.grid;
        ASSERT_EQ(m->GridActual, g);
        const int filas = g->Modelo()->rowCount();
        ASSERT_GT(filas, 1);
        ClicTitulo(g, QLatin1String(c.campo));
        const QStringList valores = Columna(g, QLatin1String(c.campo));
        EXPECT_TRUE(c.numerico ? EnOrdenNumerico(valores) : EnOrden(valores))
            << qPrintable(valores.join('|'));
        EXPECT_EQ(valores.size(), filas);
        EXPECT_EQ(Columna(g, "N"), Numeros(filas));
        EXPECT_EQ(*c.orden, QLatin1String(c.campo));
        EXPECT_EQ(Titulo(g, c.campo), kRojo);
        EXPECT_EQ(Titulo(g, "ASIG") == kRojo, QLatin1String(c.campo) == QLatin1String("ASIG"));
    }
    // The subject names' line numbers, which the checks report, follow the
    // new order.
    Pulsa(m->TabNomAsg);
    ClicTitulo(m->DBGridNomAsg, "NOMBRE");
    plat::Tabla &nombres = DataMod->TablaNomAsg;
    const QStringList ids = Guardados(nombres, "ID");
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(LineasNomAsg[std::size_t(ids[i].toInt())], i + 1);
}

// Enter walks each grid with frozen columns from the last column of a row
// on to the next row and across it: every cell it stops on shows beside the
// frozen columns, whole, or from its start when it is wider than what they
// leave.
TEST_F(RejillasDatos, EnterAlongARowKeepsEachCellInSightBesideTheFrozenColumns)
{
    TMarcoDatos *m = MarcoDatos;
    const struct
    {
        Pagina *TMarcoDatos::*tab;
        RejillaDatos *TMarcoDatos::*grid;
    } rejillas[] = {
        {&TMarcoDatos::TabNomAsg, &TMarcoDatos::DBGridNomAsg},
        {&TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig},
        {&TMarcoDatos::TabProfes, &TMarcoDatos::DBGridAsigProf},
        {&TMarcoDatos::TabGrupos, &TMarcoDatos::DBGridAsigGrup},
        {&TMarcoDatos::TabAulas, &TMarcoDatos::DBGridAsigAula},
        {&TMarcoDatos::TabConex, &TMarcoDatos::DBGridConex},
        {&TMarcoDatos::TabAsigProf, &TMarcoDatos::DBGridAsigDeProf},
    };
    for (const auto &r : rejillas) {
        Pulsa(m->*r.tab);
        RejillaDatos *g = m->*r.grid;
        SCOPED_TRACE(qPrintable(g->objectName()));
        ASSERT_GT(g->Modelo()->rowCount(), 1);
        const auto *fija = g->findChild<QTableView *>(QStringLiteral("ColumnasFijas"));
        ASSERT_TRUE(fija);
        int ultima = g->Modelo()->columnCount() - 1, libres = 0;
        while (g->isColumnHidden(ultima))
            --ultima;
        for (int c = g->ColumnasFijas(); c <= ultima; ++c)
            libres += !g->isColumnHidden(c);
        g->setFocus();
        ASSERT_TRUE(g->PonCampoActual(g->CampoDeColumna(ultima)));
        const int fila = g->currentIndex().row();
        ASSERT_LT(fila + 1, g->Modelo()->rowCount());
        const int tapado = fija->width(), ancho = g->viewport()->width();
        for (int paso = 0; paso < libres; ++paso) {
            QTest::keyClick(g, Qt::Key_Return);
            const QRect celda = g->visualRect(g->currentIndex());
            EXPECT_GE(celda.left(), tapado) << qPrintable(g->CampoActual());
            if (celda.width() <= ancho - tapado) {
                EXPECT_LE(celda.right(), ancho) << qPrintable(g->CampoActual());
            }
        }
        EXPECT_EQ(g->currentIndex().row(), fila + 1);
        EXPECT_EQ(g->currentIndex().column(), ultima);
        if (g == m->DBGridAsig) GuardaCaptura(m, QStringLiteral("datos_enter_asignaturas"));
    }
}

TEST_F(RejillasDatos, TheTeacherTitleAlternatesBetweenAbbreviationAndNumber)
{
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabAsig);
    RejillaDatos *g = m->DBGridAsig;
    plat::Tabla &asig = DataMod->TablaAsig;
    const QString prof = m->DBGridAsig->TituloColumna("PROF").section('~', 0, 0);

    ClicTitulo(g, "PROF");
    EXPECT_EQ(OrdenAsig, "PROF");
    EXPECT_EQ(g->TituloColumna("PROF"), prof + "~(abr)");
    EXPECT_TRUE(EnOrden(Columna(g, "PROF")));

    ClicTitulo(g, "PROF");
    EXPECT_EQ(OrdenAsig, "PROFN");
    EXPECT_EQ(g->TituloColumna("PROF"), prof + "~(num)");
    EXPECT_TRUE(EnOrdenNumerico(Guardados(asig, "PROFN")));
    EXPECT_EQ(Titulo(g, "PROF"), kRojo);

    ClicTitulo(g, "PROF");
    EXPECT_EQ(OrdenAsig, "PROF");
    EXPECT_EQ(g->TituloColumna("PROF"), prof + "~(abr)");

    // Another column: the teacher's title is plain and black again; the
    // group's too.
    ClicTitulo(g, "AULA0");
    EXPECT_EQ(OrdenAsig, "AULA0");
    EXPECT_EQ(g->TituloColumna("PROF"), prof);
    EXPECT_NE(Titulo(g, "PROF"), kRojo);
    EXPECT_EQ(Titulo(g, "AULA0"), kRojo);
    EXPECT_TRUE(g->TituloColumna("AULA0").endsWith("~(abr)"));
    EXPECT_FALSE(g->TituloColumna("GRUP").contains('('));
    // The click on the number does nothing.
    ClicTitulo(g, "N");
    EXPECT_EQ(OrdenAsig, "AULA0");
}

TEST_F(RejillasDatos, SortingTheEntriesOfOneTeacherKeepsEveryOtherEntryInMemory)
{
    int antes = 0;
    for (int i = 0; i < NAsig; ++i)
        antes += ListaAsig[i].ID != IdVacio;
    const int nAsig = NAsig;
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabProfes);
    ClicTitulo(m->DBGridAsigProf, "ASIG");
    ClicTitulo(m->DBGridAsigProf, "NHORAS");
    EXPECT_EQ(NAsig, nAsig);
    int despues = 0;
    for (int i = 0; i < NAsig; ++i)
        despues += ListaAsig[i].ID != IdVacio;
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(HayErrores, 0);
}

TEST_F(RejillasDatos, CellsTakeTheirSubjectAndConnectionColoursAndChosenRowsAreBlue)
{
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabAsig);
    RejillaDatos *g = m->DBGridAsig;
    ModeloTabla *mod = g->Modelo();
    ASSERT_GT(mod->rowCount(), 2);
    const int asig = g->ColumnaDeCampo("ASIG"), ncon = g->ColumnaDeCampo("NCON"), n = g->ColumnaDeCampo("N");
    g->setCurrentIndex(mod->index(0, g->ColumnaDeCampo("EDIFICIO")));

    // The subject of row 1 in red on yellow; the first connection white on green.
    const std::string abrev = plat::AAnsi(mod->index(1, asig).data().toString());
    const int nombre = BuscaNomAsg(abrev.c_str(), -1);
    ASSERT_GE(nombre, 0);
    ListaNomAsg[nombre].COLORFONDO = 0x0000FFFF; // yellow
    ListaNomAsg[nombre].COLORFUENT = 0x000000FF; // red
    const QColor fondo = g->ColoresDe(mod->index(1, asig), false).fondo;
    EXPECT_EQ(fondo, QColor(255, 255, 0));
    EXPECT_EQ(g->ColoresDe(mod->index(1, asig), false).texto, QColor(255, 0, 0));
    int conRow = -1;
    for (int f = 0; f < mod->rowCount() && conRow < 0; ++f)
        if (mod->index(f, ncon).data().toString().toInt() > 0 && f != 0) conRow = f;
    if (conRow >= 0) {
        const int k = mod->index(conRow, ncon).data().toString().toInt();
        ListaConex[k].ColorFondo = 0x0000FF00;
        ListaConex[k].ColorFuente = 0x00FF0000;
        EXPECT_EQ(g->ColoresDe(mod->index(conRow, ncon), false).fondo, QColor(0, 255, 0));
        EXPECT_EQ(g->ColoresDe(mod->index(conRow, ncon), false).texto, QColor(0, 0, 255));
    }

    // Row 1 chosen: blue with white text in every column but the number.
    g->Selecciona(mod->index(1, 0).data(ModeloTabla::RolRegistro).toLongLong());
    for (int c : {asig, ncon, g->ColumnaDeCampo("NHORAS")}) {
        EXPECT_EQ(g->ColoresDe(mod->index(1, c), false).fondo, QColor(0, 0, 255));
        EXPECT_EQ(g->ColoresDe(mod->index(1, c), false).texto, QColor(255, 255, 255));
    }
    EXPECT_NE(g->ColoresDe(mod->index(1, n), true).fondo, QColor(0, 0, 255));
    // The row in front, chosen too, keeps its subject's colours in the focused cell.
    g->setFocus();
    g->setCurrentIndex(mod->index(1, asig));
    EXPECT_EQ(g->ColoresDe(mod->index(1, asig), false).fondo, QColor(255, 255, 0));
    GuardaCaptura(m, QStringLiteral("datos_colores"));
}

// ---------------------------------------------------------------------------
// The preference summary of "school"

class ResumenEscuela : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        AbreEscuela(escuela::Perfil::Escuela);
    }
    // The counts the summary should show for teachers whose abbreviation
    // starts with `prefijo`: per slot, allowed and forbidden of each half.
    static std::vector<std::array<int, 4>> CuentaProfesores(const QString &prefijo)
    {
        std::vector<std::array<int, 4>> r(std::size_t(NDias * NHoras), {0, 0, 0, 0});
        for (int i = 0; i < NProf; ++i) {
            const ProfRec &p = ListaProf[i];
            if (p.ID == IdVacio || !plat::DesdeAnsiCampo(p.ABREV, sizeof p.ABREV).startsWith(prefijo))
                continue;
            for (int d = 0; d < NDias; ++d)
                for (int h = 0; h < NHoras; ++h)
                    for (int mitad = 0; mitad < 2; ++mitad) {
                        const char c = p.CUAD[IndiceCelda(d, h, mitad)];
                        auto &x = r[std::size_t(d * NHoras + h)];
                        x[std::size_t(2 * mitad)] += QByteArray(".adop").contains(c);
                        x[std::size_t(2 * mitad + 1)] += c == 'x' || c == 'z';
                    }
        }
        return r;
    }
    static void Compara(RejillaTextos *g, const std::vector<std::array<int, 4>> &cuentas)
    {
        for (int d = 0; d < NDias; ++d)
            for (int h = 0; h < NHoras; ++h) {
                const auto &x = cuentas[std::size_t(d * NHoras + h)];
                EXPECT_EQ(g->Celda(d * 2 + 1, h + 3), QStringLiteral("%1/%2").arg(x[0]).arg(x[1]))
                    << d << ' ' << h;
                EXPECT_EQ(g->Celda(d * 2 + 2, h + 3), QStringLiteral("%1/%2").arg(x[2]).arg(x[3]))
                    << d << ' ' << h;
            }
    }
};

TEST_F(ResumenEscuela, TheSummaryCountsWhatTheChosenRecordsAllowAndForbid)
{
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabResPref);
    EXPECT_EQ(m->TablaActual, nullptr);
    for (ComboBusqueda *c : {m->wwDBLookupComboDlgNomAsg1, m->wwDBLookupComboDlgGrupos1,
                             m->wwDBLookupComboDlgProfes1, m->wwDBLookupComboDlgAulas1})
        EXPECT_EQ(c->Texto(), "*");
    RejillaTextos *g = m->SGResPref;

    QTest::mouseClick(m->BPrefProf, Qt::LeftButton);
    ASSERT_EQ(g->NumColumnas(), NDias * 2 + 1);
    ASSERT_EQ(g->NumFilas(), NHoras + 3);
    EXPECT_EQ(g->Celda(1, 0), NombresDias[0]);
    EXPECT_EQ(g->Celda(0, 1), "Hora");
    EXPECT_EQ(g->Celda(1, 2), ".p/xz");
    EXPECT_EQ(g->Celda(0, 3), " 1");
    // Without half hours the second half of each day takes no room.
    for (int d = 0; d < NDias; ++d) {
        EXPECT_EQ(g->AnchoColumna(d * 2 + 2), 0);
        EXPECT_GT(g->AnchoColumna(d * 2 + 1), 0);
    }
    Compara(g, CuentaProfesores(QString()));
    EXPECT_TRUE(m->BPrefProf->isChecked());
    GuardaCaptura(m, QStringLiteral("datos_resumen_profesores"));

    // The teachers whose abbreviation starts with the first one's letter.
    QString letra;
    for (int i = 0; i < NProf && letra.isEmpty(); ++i)
        if (ListaProf[i].ID != IdVacio) letra = plat::DesdeAnsiCampo(ListaProf[i].ABREV, 11).left(1);
    m->wwDBLookupComboDlgProfes1->PonTexto(letra + "*");
    QTest::mouseClick(m->BPrefProf, Qt::LeftButton);
    Compara(g, CuentaProfesores(letra));

    // A pattern is cut to its first 10 characters: a long one whose first
    // ten are "*" and blanks still takes every teacher.
    m->wwDBLookupComboDlgProfes1->PonTexto("*         X");
    QTest::mouseClick(m->BPrefProf, Qt::LeftButton);
    Compara(g, CuentaProfesores(QString()));

    // The subject entries: each count of a slot at most the entries counted.
    QTest::mouseClick(m->BPrefAsig, Qt::LeftButton);
    int entradas = 0;
    for (int i = 0; i < NAsig; ++i)
        entradas += ListaAsig[i].ID != IdVacio;
    int total = 0;
    for (int d = 0; d < NDias; ++d)
        for (int h = 0; h < NHoras; ++h) {
            const QStringList par = g->Celda(d * 2 + 1, h + 3).split('/');
            ASSERT_EQ(par.size(), 2);
            EXPECT_LE(par[0].toInt() + par[1].toInt(), entradas);
            total += par[0].toInt();
        }
    EXPECT_GT(total, 0);
    GuardaCaptura(m, QStringLiteral("datos_resumen_asignaturas"));

    // Showing the tab again puts the patterns back to "*" and keeps the grid.
    const QString antes = g->Celda(1, 3);
    Pulsa(m->TabNomAsg);
    Pulsa(m->TabResPref);
    EXPECT_EQ(m->wwDBLookupComboDlgProfes1->Texto(), "*");
    EXPECT_EQ(g->Celda(1, 3), antes);
}

// ---------------------------------------------------------------------------
// The row in front tidied by the cell-changed handlers

TEST(SesionesPorDefecto, OneHourSessionsUpToFourteenHoursThenTwoHourOnes)
{
    const QString media(QChar(0x00BD));
    const std::pair<QString, QString> casos[] = {
        {"", ""},
        {"1", "1"},
        {"3", "111"},
        {"3" + media, "111" + media},
        // A lone half hour as the sessions texts read it.
        {media, "0" + media},
        {"14", "11111111111111"},
        {"14" + media, "2222222" + media},
        {"15", "22222221"},
        {"16" + media, "22222222" + media},
        {"15" + media, "22222221" + media},
        {"28", "22222222222222"},
        {"29", ""},
        {"x", ""},
    };
    for (const auto &[horas, sesiones] : casos) {
        EXPECT_EQ(TMarcoDatos::SesionesPorDefecto(horas), sesiones) << qPrintable(horas);
        // What the default makes adds up to the hours.
        const std::string h = plat::AAnsi(horas), s = plat::AAnsi(sesiones);
        if (!sesiones.isEmpty()) {
            EXPECT_EQ(LongitudSesiones(s.c_str(), s.size()), CuentaMediasHoras(h.c_str()));
        }
    }
}

TEST_F(RejillasDatos, MovingThroughAnEntryTidiesItsSubjectAndSessions)
{
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabAsig);
    RejillaDatos *g = m->DBGridAsig;
    ModeloTabla *mod = g->Modelo();
    plat::Tabla &asig = DataMod->TablaAsig;

    // An entry whose sessions are emptied gets those of its hours as soon as
    // the user moves on.
    g->setFocus();
    g->setCurrentIndex(mod->index(2, g->ColumnaDeCampo("EDIFICIO")));
    const int id = asig.FieldByName("ID").AsInteger();
    Teclea(g, "NHORAS", "3");
    Teclea(g, "SESI", "");
    EXPECT_EQ(asig.FieldByName("SESI").AsString(), "111");
    g->setCurrentIndex(mod->index(3, g->ColumnaDeCampo("EDIFICIO")));
    QApplication::processEvents();
    EXPECT_STREQ(ListaAsig[id].SESI, "111");

    // An entry whose sessions are typed keeps them.
    g->setCurrentIndex(mod->index(2, g->ColumnaDeCampo("EDIFICIO")));
    Teclea(g, "SESI", "21");
    g->setCurrentIndex(mod->index(2, g->ColumnaDeCampo("NALUM")));
    EXPECT_EQ(asig.FieldByName("SESI").AsString(), "21");

    // A new entry nothing was typed into keeps its placeholder subject as
    // the user moves along it: it is no entry yet.
    const int filas = mod->rowCount();
    g->setCurrentIndex(mod->index(filas - 1, g->ColumnaDeCampo("EDIFICIO")));
    QTest::keyClick(g, Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(asig.State(), plat::EstadoTabla::Insercion);
    EXPECT_EQ(asig.FieldByName("ASIG").AsString(), ".");
    g->setCurrentIndex(mod->index(g->currentIndex().row(), g->ColumnaDeCampo("NALUM")));
    QApplication::processEvents();
    EXPECT_EQ(asig.FieldByName("ASIG").AsString(), ".");
    EXPECT_FALSE(asig.Modified());
    // Typed into and left with its placeholder subject, it reads "-" once
    // the user moves to another of its cells.
    Teclea(g, "NALUM", "12");
    EXPECT_EQ(asig.FieldByName("ASIG").AsString(), "-");
    EXPECT_EQ(mod->index(g->currentIndex().row(), g->ColumnaDeCampo("ASIG")).data().toString(), "-");
    QTest::keyClick(g, Qt::Key_Escape);
    QApplication::processEvents();
}

TEST_F(RejillasDatos, ANewPoolLineLeftWithoutSubjectReadsADash)
{
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabAsigProf);
    RejillaDatos *g = m->DBGridAsigDeProf;
    ModeloTabla *mod = g->Modelo();
    plat::Tabla &pools = DataMod->TablaAsigProf;
    g->setFocus();
    g->setCurrentIndex(mod->index(mod->rowCount() - 1, g->ColumnaDeCampo("NIVEL")));
    QTest::keyClick(g, Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(pools.State(), plat::EstadoTabla::Insercion);
    // Nothing typed into it: no line is written.
    g->setCurrentIndex(mod->index(g->currentIndex().row(), g->ColumnaDeCampo("CURSO")));
    QApplication::processEvents();
    EXPECT_EQ(pools.FieldByName("ASIG").AsString(), ".");
    EXPECT_EQ(pools.State(), plat::EstadoTabla::Insercion);
    // Typed into, without a subject: the line is written with "-".
    Teclea(g, "NIVEL", "ESO");
    EXPECT_EQ(pools.FieldByName("ASIG").AsString(), "-");
    EXPECT_EQ(pools.State(), plat::EstadoTabla::Consulta);
}

TEST_F(RejillasDatos, TheHandlersLeaveRowsAloneWhileTablesAreWrittenInBulk)
{
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabAsig);
    plat::Tabla &asig = DataMod->TablaAsig;
    asig.Edit();
    asig.FieldByName("SESI").SetAsString("");
    DataMod->ActualizandoTablas = 1;
    m->DBGridAsigCellChanged();
    DataMod->ActualizandoTablas = 0;
    EXPECT_EQ(asig.FieldByName("SESI").AsString(), "");
    asig.Cancel();
}

} // namespace
