// The report layer: bands flowed onto pages (page header on each, a band
// that does not fit going to the next column or page, forced breaks), the
// page-number and date expressions, the exports (a PDF holding the pages,
// the pictures of the pages, the rows as text and CSV) and the preview.

#include "reports/exporta.h"
#include "reports/informe.h"
#include "reports/vistaprevia.h"

#include "support/carpeta_programa.h"
#include "support/gui/ventanas.h"
#include "support/impresion_qt.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A report of `filas` rows 20 pixels high on A4 upright, a header of 75.
Informe Lista(int filas, int columnas = 1)
{
    Informe r;
    r.Titulo = QStringLiteral("Prueba");
    r.Papel.Columnas = columnas;
    r.Papel.EspacioColumnasMm = columnas > 1 ? 5 : 0;
    r.Momento = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    r.CabeceraPagina.Alto = 75;
    r.CabeceraPagina.Texto({0, 0, 200, 16}, QStringLiteral("Lista"), QFont(QStringLiteral("Arial"), 8));
    r.CabeceraPagina.Texto({300, 0, 100, 16}, QStringLiteral("P.: "), QFont()).Expr = Expresion::Pagina;
    r.CabeceraPagina.Texto({400, 0, 200, 16}, QString(), QFont()).Expr = Expresion::FechaHora;
    for (int i = 0; i < filas; ++i) {
        BandaInforme b;
        b.Alto = 20;
        b.Texto({0, 2, 100, 18}, QStringLiteral("fila %1").arg(i + 1), QFont());
        b.Texto({100, 2, 100, 18}, QStringLiteral("x;\"y\""), QFont());
        r.Detalle(b);
    }
    return r;
}

int PaginasPdf(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString texto = QString::fromLatin1(f.readAll());
    return int(texto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

TEST(CapaInformes, BandsFlowOntoPagesUnderTheirHeader)
{
    // A4: 297 mm is 1122.5 pixels; less 2 x 10 mm of margins and the header,
    // 972 pixels of body: 48 rows a page.
    Informe r = Lista(100);
    ASSERT_EQ(r.Paginas().size(), 3u);
    const int porPagina = int((r.AbajoCuerpo() - r.ArribaCuerpo()) / 20);
    EXPECT_EQ(porPagina, 48);
    for (const PaginaInforme &p : r.Paginas()) {
        SCOPED_TRACE(p.Numero);
        EXPECT_EQ(p.Busca(QStringLiteral("Lista")).size(), 1u);
        EXPECT_EQ(p.Busca(QStringLiteral("P.: %1").arg(p.Numero)).size(), 1u);
        EXPECT_EQ(p.Busca(QStringLiteral("05/03/2024 09:07:03")).size(), 1u);
    }
    // The first row of the second page starts right under its header.
    const auto primera = r.Paginas()[1].Busca(QStringLiteral("fila %1").arg(porPagina + 1));
    ASSERT_EQ(primera.size(), 1u);
    EXPECT_DOUBLE_EQ(primera[0]->Caja.top(), r.ArribaCuerpo() + 2);
    EXPECT_DOUBLE_EQ(primera[0]->Caja.left(), Informe::Px(10));
    EXPECT_EQ(r.Paginas()[2].Filas.size(), std::size_t(100 - 2 * porPagina));
    // An empty report has no page.
    EXPECT_TRUE(Lista(0).Paginas().empty());
}

TEST(CapaInformes, ColumnsAndForcedBreaks)
{
    Informe r = Lista(0, 2);
    const double ancho = r.AnchoColumna();
    EXPECT_NEAR(ancho, Informe::Px((210 - 20 - 5) / 2.0), 1e-9);
    BandaInforme b;
    b.Alto = 20;
    b.Texto({0, 0, 50, 20}, QStringLiteral("a"), QFont());
    r.Detalle(b);
    r.NuevaPagina(); // with two columns: the next column
    b.Elementos[0].Texto = QStringLiteral("b");
    r.Detalle(b);
    r.NuevaColumna(); // past the last column: a new page
    b.Elementos[0].Texto = QStringLiteral("c");
    r.Detalle(b);
    ASSERT_EQ(r.Paginas().size(), 2u);
    EXPECT_DOUBLE_EQ(r.Paginas()[0].Busca("b")[0]->Caja.left(), r.IzquierdaColumna(1));
    EXPECT_DOUBLE_EQ(r.Paginas()[0].Busca("b")[0]->Caja.top(), r.ArribaCuerpo());
    EXPECT_DOUBLE_EQ(r.Paginas()[1].Busca("c")[0]->Caja.left(), r.IzquierdaColumna(0));
    // A break asked before any band of a column changes nothing.
    Informe s = Lista(0);
    s.NuevaPagina();
    s.Detalle(b);
    EXPECT_EQ(s.Paginas().size(), 1u);
    // A space that does not fit at the foot starts no page: the page after
    // begins with the next band.
    Informe t = Lista(0);
    while (t.YActual() + b.Alto <= t.AbajoCuerpo())
        t.Detalle(b);
    BandaInforme espacio;
    espacio.Alto = 3 * b.Alto;
    t.Detalle(espacio);
    t.Detalle(espacio);
    EXPECT_EQ(t.Paginas().size(), 1u);
    t.Detalle(b);
    ASSERT_EQ(t.Paginas().size(), 2u);
    EXPECT_DOUBLE_EQ(t.Paginas()[1].Busca("c")[0]->Caja.top(), t.ArribaCuerpo());
}

// What goes on over a full page starts the next under its heading (the
// continuation band, which the exports do not take again), and a band kept with the height after it moves on
// whole; a forced break lays no continuation, the caller heads its page.
TEST(CapaInformes, AContinuedPartGoesOnUnderItsHeading)
{
    Informe r = Lista(0);
    BandaInforme cabeza;
    cabeza.Alto = 30;
    cabeza.Texto({0, 0, 100, 20}, QStringLiteral("cabeza"), QFont());
    const double cuerpo = r.AbajoCuerpo() - r.ArribaCuerpo();
    BandaInforme fila;
    fila.Alto = 100;
    fila.Texto({0, 0, 100, 20}, QStringLiteral("fila"), QFont());
    r.Detalle(cabeza);
    r.Continuacion = cabeza;
    const int porPagina = int((cuerpo - cabeza.Alto) / fila.Alto);
    for (int i = 0; i < porPagina + 1; ++i)
        r.Detalle(fila);
    ASSERT_EQ(r.Paginas().size(), 2u);
    ASSERT_EQ(r.Paginas()[1].Busca("cabeza").size(), 1u);
    EXPECT_DOUBLE_EQ(r.Paginas()[1].Busca("cabeza")[0]->Caja.top(), r.ArribaCuerpo());
    EXPECT_DOUBLE_EQ(r.Paginas()[1].Busca("fila")[0]->Caja.top(), r.ArribaCuerpo() + cabeza.Alto);
    // The exports take the heading once, where it began.
    EXPECT_EQ(r.Paginas()[1].Filas.size(), 1u);

    // A heading that would stand alone at the foot of a page goes with the
    // row after it; a forced break repeats nothing.
    r.Continuacion = {};
    while (r.YActual() + cabeza.Alto + fila.Alto <= r.AbajoCuerpo())
        r.Detalle(cabeza);
    r.Detalle(cabeza, fila.Alto);
    EXPECT_EQ(r.Paginas().size(), 3u);
    r.Continuacion = cabeza;
    r.NuevaPagina();
    r.Detalle(fila);
    ASSERT_EQ(r.Paginas().size(), 4u);
    EXPECT_TRUE(r.Paginas()[3].Busca("cabeza").empty());
}

// A text wider than its box prints whole, narrower, within the box when it
// may be drawn so; otherwise it is cut at the box.
TEST(CapaInformes, ATextTooWideForItsBoxIsDrawnNarrowerWhole)
{
    const QFont f(QStringLiteral("Arial"), 20);
    const QString texto = QStringLiteral("I  I  I  I  I  I");
    const double ancho = AnchoTexto(texto, f);
    Informe base = Lista(0);
    base.CabeceraPagina = {};
    const double borde = base.IzquierdaColumna(0) + ancho / 2;
    // The letters of the text printed in a box of that width (the runs of
    // inked columns), and the rightmost inked column.
    auto letras = [&](double caja, bool comprime, double &derecha) {
        Informe r = base;
        BandaInforme b;
        b.Alto = 40;
        b.Texto({0, 0, caja, 36}, texto, f).Comprime = comprime;
        r.Detalle(b);
        QImage img(int(r.AnchoPapel()), 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        PintaPagina(p, r, r.Paginas()[0]);
        p.end();
        int n = 0;
        bool antes = false;
        derecha = 0;
        for (int x = 0; x < img.width(); ++x) {
            bool tinta = false;
            for (int y = 0; y < img.height() && !tinta; ++y)
                tinta = qGray(img.pixel(x, y)) < 160;
            if (tinta && !antes) ++n;
            if (tinta) derecha = x;
            antes = tinta;
        }
        return n;
    };
    double entera = 0, cortada = 0, comprimida = 0;
    EXPECT_EQ(letras(ancho + 10, false, entera), 6);
    EXPECT_GT(entera, borde + 10);
    EXPECT_LE(letras(ancho / 2, false, cortada), 3);
    EXPECT_LE(cortada, borde + 1);
    // Every letter drawn, within the box.
    EXPECT_EQ(letras(ancho / 2, true, comprimida), 6);
    EXPECT_LE(comprimida, borde + 1);
}

TEST(CapaInformes, ExportsHoldThePagesAndRows)
{
    CarpetaPrograma prog;
    const Informe r = Lista(60);
    ASSERT_EQ(r.Paginas().size(), 2u);
    QString error;
    const QString pdf = prog.Ruta("lista.pdf");
    ASSERT_TRUE(ExportaInforme(r, FormatoExporta::Pdf, pdf, &error)) << error.toStdString();
    EXPECT_EQ(PaginasPdf(pdf), 2);

    ASSERT_TRUE(ExportaInforme(r, FormatoExporta::Png, prog.Ruta("lista.png"), &error));
    const QImage uno(prog.Ruta("lista.png")), dos(prog.Ruta("lista_2.png"));
    ASSERT_FALSE(uno.isNull());
    ASSERT_FALSE(dos.isNull());
    EXPECT_EQ(uno.size(), QSize(1240, 1754)); // A4 at 150 pixels per inch
    EXPECT_NE(uno.pixel(uno.width() / 2, uno.height() / 2), 0u);

    const QString csv = TextoInforme(r, true), texto = TextoInforme(r, false);
    const QStringList lineas = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One row per detail band.
    ASSERT_EQ(lineas.size(), 60);
    EXPECT_EQ(lineas[0], QStringLiteral("fila 1;\"x;\"\"y\"\"\""));
    EXPECT_TRUE(texto.contains(QStringLiteral("fila 60\tx;\"y\"\r\n")));
    ASSERT_TRUE(ExportaInforme(r, FormatoExporta::Html, prog.Ruta("lista.html"), &error));
    QFile html(prog.Ruta("lista.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("<td>x;&quot;y&quot;</td>"));
}

// A row of the exports is a row of each file: the lines of a cell follow
// one another after " / " in the text, which has no quotes, stay in the
// quoted CSV cell and break the HTML cell. In HTML a cell that goes on the
// one above or the one at its left joins it, as a block over several
// hours; text and CSV repeat it.
TEST(CapaInformes, ARowIsARowOfEveryFileAndABlockOneHtmlCell)
{
    CarpetaPrograma prog;
    Informe r;
    r.Titulo = QStringLiteral("Bloques");
    auto banda = [&](const QStringList &celdas, QList<int> arriba, QList<int> izquierda) {
        BandaInforme b;
        b.Alto = 20;
        b.Texto({0, 2, 100, 18}, celdas[0], QFont());
        b.Celdas = celdas;
        b.SiguenArriba = arriba;
        b.SiguenIzquierda = izquierda;
        r.Detalle(b);
    };
    banda({"09:00", "Lengua\r\nGrupo A\n", "MAT", "MAT", "MAT", "HIS"}, {}, {3, 4});
    banda({"10:00", "Lengua\r\nGrupo A\n", "ING", "FIS", "FIS", ""}, {1}, {4});
    const QStringList texto = TextoInforme(r, false).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(texto.size(), 2);
    EXPECT_EQ(texto[0], QStringLiteral("09:00\tLengua / Grupo A\tMAT\tMAT\tMAT\tHIS"));
    EXPECT_EQ(texto[1], QStringLiteral("10:00\tLengua / Grupo A\tING\tFIS\tFIS\t"));
    EXPECT_TRUE(TextoInforme(r, true).startsWith(
        QStringLiteral("09:00;\"Lengua\r\nGrupo A\n\";MAT;MAT;MAT;HIS\r\n")));
    QString error;
    ASSERT_TRUE(ExportaInforme(r, FormatoExporta::Html, prog.Ruta("bloques.html"), &error));
    QFile f(prog.Ruta("bloques.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>09:00</td><td rowspan=\"2\">Lengua<br>Grupo A<br></td>"
                                             "<td colspan=\"3\">MAT</td><td>HIS</td></tr>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(
        QStringLiteral("<tr><td>10:00</td><td>ING</td><td colspan=\"2\">FIS</td><td></td></tr>")))
        << html.toStdString();
}

TEST(CapaInformes, ThePreviewPagesExportsAndCloses)
{
    CarpetaPrograma prog;
    const Informe r = Lista(120);
    TFormVistaPrevia vista(r, nullptr);
    vista.resize(900, 700);
    vista.show();
    QApplication::processEvents();
    EXPECT_EQ(vista.NumPaginas(), 3);
    EXPECT_EQ(vista.LPagina->text(), QStringLiteral("Página 1 de 3"));
    EXPECT_FALSE(vista.BAnterior->isEnabled());
    vista.BUltima->click();
    EXPECT_EQ(vista.PaginaActual(), 3);
    EXPECT_EQ(vista.LPagina->text(), QStringLiteral("Página 3 de 3"));
    EXPECT_FALSE(vista.BSiguiente->isEnabled());
    vista.BAnterior->click();
    EXPECT_EQ(vista.PaginaActual(), 2);
    const qreal antes = vista.Vista->zoomFactor();
    vista.BAmpliar->click();
    EXPECT_GT(vista.Vista->zoomFactor(), antes);
    vista.BPaginaEntera->click();
    EXPECT_EQ(vista.Vista->zoomMode(), QPrintPreviewWidget::FitInView);
    GuardaCaptura(&vista, QStringLiteral("vista_previa"));

    // Exportar: the file named in the save dialog, its format by its extension.
    InteraccionGuionada ui;
    const QString pdf = prog.Ruta("exportado.pdf");
    ui.EsperaGuardar(pdf);
    EXPECT_TRUE(vista.BExportarClick());
    EXPECT_EQ(PaginasPdf(pdf), 3);
    ui.EsperaGuardar(prog.Ruta("exportado.csv"));
    EXPECT_TRUE(vista.BExportarClick());
    EXPECT_TRUE(QFile::exists(prog.Ruta("exportado.csv")));
    ui.EsperaGuardar(QString());
    EXPECT_FALSE(vista.BExportarClick());
    vista.BCerrar->click();
    EXPECT_FALSE(vista.isVisible());
}
