#pragma once
// What the list report tests share: a picture of a report's preview, and a
// report exported and read back as text.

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
