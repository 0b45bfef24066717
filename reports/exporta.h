#pragma once
// The formats a report is exported to from its preview: PDF (Qt's PDF
// writer), the pictures of its pages (PNG, JPEG, BMP through QImage), its
// rows as plain text or as CSV, and as an HTML page of tables.

#include <QString>
#include <vector>

class Informe;

enum class FormatoExporta { Pdf, Png, Jpeg, Bmp, Texto, Csv, Html };

struct DescripcionFormato
{
    FormatoExporta formato;
    QString filtro;    // for the save dialog: "PDF (*.pdf)"
    QString extension; // without the dot
};
// Every format, in the order the preview offers them.
const std::vector<DescripcionFormato> &FormatosExporta();

// Writes the report to `ruta` in the format, whole or not at all. Pictures
// write one file per page: the first under `ruta`, the others with "_2",
// "_3"... before the extension, each of those that is there asked about
// first. False, and why, when a file could not be written; false with no
// reason when the user kept a file.
bool ExportaInforme(const Informe &informe, FormatoExporta formato, const QString &ruta,
                    QString *error = nullptr);

// The text of the text and CSV exports: the column titles, then every row
// the bands gave, page after page; cells separated by a tab (text) or a
// semicolon with quotes where a cell needs them (CSV), lines by CR LF.
QString TextoInforme(const Informe &informe, bool csv);
