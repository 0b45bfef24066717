// The list reports of the data-entry window's other tabs on the school: the
// connections with their entries (ordinary and flexible), the teachers,
// groups and rooms with theirs, the cross table in the kinds it shows, the
// preference count as its grid stands; pictures of the previews and a
// report exported and read back.

#include "datos_abiertos.h"
#include "informes_comun.h"

#include "platform/codepage.h"
#include "reports/listasotras.h"
#include "ui/rejillatextos.h"

#include <QPushButton>

namespace {

template <std::size_t N> QString Texto(const char (&campo)[N])
{
    return plat::DesdeAnsiCampo(campo, N).trimmed();
}

class OtrosListados : public DatosAbiertos
{
protected:
    // The entries of the model that satisfy `es`.
    template <class F> static int Entradas(F es)
    {
        int n = 0;
        for (int i = 0; i < NAsig; ++i)
            if (ListaAsig[i].ID != IdVacio && es(ListaAsig[i])) ++n;
        return n;
    }
};

} // namespace

TEST_F(OtrosListados, EachConnectionListsTheEntriesItJoins)
{
    AbreEscuela(escuela::Perfil::Escuela);
    TFormConexPrint c(false, false);
    EXPECT_EQ(c.Titulo, QStringLiteral("Conexiones"));
    ASSERT_GT(c.Bloques.size(), 3u);
    int flexibles = 0, ordinarias = 0, filas = 0;
    for (const BloqueListado &b : c.Bloques) {
        SCOPED_TRACE(b.Valor.toStdString());
        const int n = b.Valor.toInt();
        ASSERT_GT(n, 0);
        const bool flexible = ListaConex[n].Tipo != 0;
        EXPECT_EQ(b.Cabecera,
                  flexible ? QStringLiteral("Conexión flexible nº:") : QStringLiteral("Conexión nº:"));
        (flexible ? flexibles : ordinarias)++;
        EXPECT_EQ(int(b.Filas.size()),
                  Entradas([&](const AsigRec &e) { return (flexible ? e.NCONFLEX : e.NCON) == n; }));
        for (const QStringList &f : b.Filas)
            EXPECT_EQ(f[flexible ? 10 : 9].trimmed().toInt(), n);
        filas += 1 + int(b.Filas.size());
    }
    EXPECT_GT(flexibles, 0);
    EXPECT_GT(ordinarias, 0);
    // A heading band per connection, a band per entry; the titles under the
    // heading, the entry's columns where the design puts them.
    const PaginaInforme &p = c.QR.Paginas().front();
    const double margen = Informe::Px(10);
    const auto numero = p.Busca(c.Bloques[0].Valor);
    ASSERT_FALSE(numero.empty());
    EXPECT_DOUBLE_EQ(numero[0]->Caja.left(), margen + 148);
    EXPECT_TRUE(numero[0]->Fuente.bold());
    const auto sesiones = p.Busca(QStringLiteral("Sesiones"));
    ASSERT_GE(sesiones.size(), 2u);
    EXPECT_DOUBLE_EQ(sesiones[1]->Caja.left(), margen + 631);
    EXPECT_DOUBLE_EQ(sesiones[1]->Caja.top(), numero[0]->Caja.top() - 8 + 35);
    CapturaInforme(c.QR, QStringLiteral("listado_conexiones"));

    // Exported and read back: the titles, then a line per band.
    const QStringList csv = CsvInforme(c.QR, prog.Ruta("conexiones.csv"));
    ASSERT_EQ(csv.size(), filas + 1);
    EXPECT_TRUE(
        csv[0].startsWith(QStringLiteral("Nº;Asig;Grup;Prof;Aula;NALUM;NºH;Sesiones;TIPO;C;CFlex;NivC;")))
        << csv[0].toStdString();
    EXPECT_EQ(csv[1], c.Bloques[0].Cabecera + QLatin1Char(';') + c.Bloques[0].Valor);
}

TEST_F(OtrosListados, TeachersGroupsAndRoomsWithTheirEntries)
{
    AbreEscuela(escuela::Perfil::Escuela);
    {
        TFormEstructPr r(TFormEstructPr::Profesores, false, false);
        EXPECT_EQ(r.Titulo, QStringLiteral("Lista de profesores"));
        // prof.dbf in its stored order.
        ASSERT_GE(int(r.Bloques.size()), NProf);
        int comprobados = 0;
        for (const BloqueListado &b : r.Bloques) {
            int i = 0;
            while (i < NProf && Texto(ListaProf[i].ABREV) != b.Cabecera)
                ++i;
            if (i == NProf) continue; // the pool's "*"
            SCOPED_TRACE(b.Cabecera.toStdString());
            EXPECT_EQ(b.Valor, Texto(ListaProf[i].NOMBRE));
            EXPECT_EQ(int(b.Filas.size()),
                      Entradas([&](const AsigRec &e) { return Texto(e.PROF) == b.Cabecera; }));
            for (const QStringList &f : b.Filas) {
                EXPECT_EQ(f[3].trimmed(), b.Cabecera);
                EXPECT_FALSE(f[1].isEmpty()) << "the subject's full name";
            }
            ++comprobados;
        }
        EXPECT_EQ(comprobados, NProf);
        // On portrait paper every column is on the sheet, drawn smaller
        // (every text and every word of the PDF within the printable width),
        // every title read back from the first page.
        EXPECT_LT(r.EscalaColumnas, 1);
        EXPECT_GE(r.EscalaColumnas, 2.0 / 3.0);
        QString primera;
        PdfEnLaHoja(r.QR, prog.Ruta("profesores.pdf"), &primera);
        for (const ColumnaListado &c : r.Columnas)
            EXPECT_TRUE(primera.contains(c.Titulo)) << c.Titulo.toStdString();
        CapturaInforme(r.QR, QStringLiteral("listado_profesores_asignaturas"));
        // The exports take a line per heading and per entry.
        std::size_t filas = 1;
        for (const BloqueListado &b : r.Bloques)
            filas += 1 + b.Filas.size();
        EXPECT_EQ(std::size_t(CsvInforme(r.QR, prog.Ruta("profesores.csv")).size()), filas);
    }
    {
        TFormEstructPr r(TFormEstructPr::Grupos, false, true);
        EXPECT_EQ(r.Titulo, QStringLiteral("Lista de grupos"));
        ASSERT_EQ(int(r.Bloques.size()), NGrup);
        const GrupRec &g = ListaGrup[0];
        EXPECT_EQ(r.Bloques[0].Valor.simplified(),
                  QStringList({Texto(g.TURNO), Texto(g.NIVEL), Texto(g.CURSO), Texto(g.GRUPO)})
                      .join(' ')
                      .simplified());
        CapturaInforme(r.QR, QStringLiteral("listado_grupos_asignaturas"));
    }
    {
        // A room lists the entries whose first room it is, its rooms in order.
        TFormEstructPr r(TFormEstructPr::Aulas, false, true);
        EXPECT_EQ(r.Titulo, QStringLiteral("Lista de aulas"));
        int filas = 0;
        for (const BloqueListado &b : r.Bloques) {
            filas += int(b.Filas.size());
            for (const QStringList &f : b.Filas)
                EXPECT_TRUE(f[4].startsWith(b.Cabecera)) << f[4].toStdString();
        }
        EXPECT_EQ(filas, Entradas([](const AsigRec &e) {
                      const QString a = Texto(e.AULA[0]);
                      for (int i = 0; i < NAula; ++i)
                          if (Texto(ListaAula[i].ABREV) == a) return true;
                      return false;
                  }));
    }
}

TEST_F(OtrosListados, TheCrossTableInTheKindsItShows)
{
    AbreEscuela(escuela::Perfil::Escuela, [] { PrGrAs = 1; });
    TMarcoDatos *d = MarcoDatos;
    Pulsa(d->TabPGA);
    // Rows and columns never of one kind: the columns go first.
    d->BAsigColum->click();
    d->BGrupFilas->click();
    d->BProfColum->click();
    ASSERT_EQ(d->TipoFilasPGA, 'G');
    ASSERT_EQ(d->TipoColumnasPGA, 'P');
    TFormListasc c(false, true);
    EXPECT_EQ(c.Titulo, QStringLiteral("Cuadro de asignaturas por grupo y profesor"));
    // The groups of the group list, a column per teacher after the heading.
    ASSERT_EQ(int(c.Filas.size()), d->NumEntidadesPGA('G'));
    ASSERT_EQ(int(c.Columnas.size()), 1 + d->NumEntidadesPGA('P'));
    // The row headings whole, the columns one character further on.
    double cabecera = 4 * c.AnchoCaracter;
    for (const QStringList &f : c.Filas)
        cabecera = std::max(cabecera, AnchoTexto(f[0], c.Fuente) + 2);
    EXPECT_DOUBLE_EQ(c.Columnas[0].Ancho, cabecera);
    EXPECT_DOUBLE_EQ(c.Columnas[1].Izquierda, cabecera + c.AnchoCaracter);
    EXPECT_DOUBLE_EQ(c.Columnas[1].Ancho, 4 * c.AnchoCaracter);
    EXPECT_EQ(c.Columnas[1].Titulo, d->AbrevColumnaPGA(1));
    int llenas = 0;
    for (int r = 0; r < int(c.Filas.size()); ++r) {
        ASSERT_EQ(c.Filas[r][0], d->AbrevFilaPGA(r + 1));
        for (int i = 1; i < int(c.Columnas.size()); ++i) {
            EXPECT_EQ(c.Filas[r][i], d->OvcTablePGAGetCellData(r + 1, i)) << r << " " << i;
            llenas += c.Filas[r][i].isEmpty() ? 0 : 1;
        }
    }
    EXPECT_GT(llenas, 100);
    CapturaInforme(c.QR, QStringLiteral("listado_cuadro"));
    // Subjects by teacher: the groups in the cells.
    d->BAsigFilas->click();
    TFormListasc a(false, true);
    EXPECT_EQ(a.Titulo, QStringLiteral("Cuadro de grupos por asignatura y profesor"));
    EXPECT_EQ(int(a.Filas.size()), d->NumEntidadesPGA('A'));
}

TEST_F(OtrosListados, ThePreferenceCountCopiesItsGrid)
{
    AbreEscuela(escuela::Perfil::Escuela);
    TMarcoDatos *d = MarcoDatos;
    Pulsa(d->TabResPref);
    // The count of every teacher's preferences.
    d->BPrefProf->click();
    RejillaTextos *g = d->SGResPref;
    ASSERT_GT(g->NumFilas(), 2);
    {
        RespuestaModal r([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("BOK"))->click(); });
        TFormListasb b(nullptr);
        EXPECT_EQ(b.Titulo, QStringLiteral("Recuento de preferencias"));
        ASSERT_EQ(int(b.Columnas.size()), g->NumColumnas());
        int ultima = 0;
        for (int f = 1; f < g->NumFilas(); ++f)
            if (!g->Celda(0, f).isEmpty()) ultima = f;
        ASSERT_GT(ultima, 1);
        ASSERT_EQ(int(b.Filas.size()), ultima);
        EXPECT_EQ(b.Filas[0][0], g->Celda(0, 1));
        EXPECT_EQ(b.Columnas[1].Titulo, g->Celda(1, 0));
        EXPECT_DOUBLE_EQ(b.Columnas[0].Izquierda, 5);
        // Without half hours the second column of a day is hidden: 3 pixels.
        ASSERT_EQ(g->AnchoColumna(2), 0);
        EXPECT_DOUBLE_EQ(b.Columnas[2].Ancho, 3);
        EXPECT_TRUE(b.Filas[1][2].isEmpty()) << "it shows nothing";
        EXPECT_DOUBLE_EQ(b.Columnas[1].Ancho, g->AnchoColumna(1));
        CapturaInforme(b.QR, QStringLiteral("listado_recuento_pref"));
    }
    // A count whose first column is empty below its titles prints the titles.
    RejillaTextos vacia;
    vacia.Dimensiona(3, 4);
    vacia.PonCelda(1, 0, QStringLiteral("LUNES"));
    vacia.PonCelda(1, 2, QStringLiteral("5"));
    TFormListasb b(&vacia, false, false);
    EXPECT_TRUE(b.Filas.empty());
    ASSERT_EQ(b.QR.Paginas().size(), 1u);
    EXPECT_EQ(b.QR.Paginas()[0].Busca(QStringLiteral("LUNES")).size(), 1u);
    EXPECT_TRUE(b.QR.Paginas()[0].Busca(QStringLiteral("5")).empty());
}
