#pragma once
// What the list report tests share: a picture of a report's preview, and a
// report exported and read back as text and as a PDF.

#include "impresion_pdf.h"

#include "reports/exporta.h"
#include "reports/informe.h"
#include "reports/vistaprevia.h"

#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QStringConverter>
#include <QTextStream>

// The preview of the report's first page, page wide, saved as a picture.
inline void CapturaInforme(const Informe &r, const QString &nombre)
{
    TFormVistaPrevia vista(r, nullptr);
    vista.resize(1100, 800);
    vista.show();
    vista.BAnchoPagina->click();
    QApplication::processEvents();
    GuardaCaptura(&vista, nombre);
}

// The report exported to `ruta` as CSV and read back, a line per row.
inline QStringList CsvInforme(const Informe &r, const QString &ruta)
{
    QString error;
    EXPECT_TRUE(ExportaInforme(r, FormatoExporta::Csv, ruta, &error)) << error.toStdString();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QTextStream s(&f);
    QStringList lineas = s.readAll().split(QStringLiteral("\r\n"));
    if (!lineas.isEmpty() && lineas.back().isEmpty()) lineas.removeLast();
    return lineas;
}

// The report exported to the PDF `ruta` and read back: as many pages as the
// report's, every text of its pages whole within the sheet's printable width
// (CompruebaTextos) and every word of the file within it. The words a line
// of text each, of every page (and of the first one alone in `primera`);
// pdftotext runs close words into one.
inline QString PdfEnLaHoja(const Informe &r, const QString &ruta, QString *primera = nullptr)
{
    QString error;
    EXPECT_TRUE(ExportaInforme(r, FormatoExporta::Pdf, ruta, &error)) << error.toStdString();
    int paginas = 0;
    const std::vector<Palabra> ps = LeePdf(ruta, paginas);
    EXPECT_EQ(paginas, int(r.Paginas().size()));
    const double derecha = r.AnchoPapel() - Informe::Px(r.Papel.MargenDer) + 1;
    CompruebaTextos(r);
    QString lineas;
    double y = -100;
    for (const Palabra &w : ps) {
        EXPECT_LT(w.x0, derecha) << w.texto.toStdString() << " past the edge";
        lineas += (std::abs(w.y0 - y) < 3 ? QString() : QStringLiteral("\n")) + w.texto;
        if (primera && w.pagina == 0) *primera = lineas;
        y = w.y0;
    }
    return lineas;
}
