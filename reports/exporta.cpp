#include "reports/exporta.h"

#include "reports/informe.h"

#include "core/archivos_textos.h"
#include "core/principal.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "reports/vistaprevia_textos.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

const std::vector<DescripcionFormato> &FormatosExporta()
{
    namespace v = txt::VistaPrevia;
    static std::vector<DescripcionFormato> formatos;
    // The filters follow the language file in force.
    formatos = {
        {FormatoExporta::Pdf, Mensaje(v::SFormatoPdf), QStringLiteral("pdf")},
        {FormatoExporta::Png, Mensaje(v::SFormatoPng), QStringLiteral("png")},
        {FormatoExporta::Jpeg, Mensaje(v::SFormatoJpeg), QStringLiteral("jpg")},
        {FormatoExporta::Bmp, Mensaje(v::SFormatoBmp), QStringLiteral("bmp")},
        {FormatoExporta::Texto, Mensaje(v::SFormatoTexto), QStringLiteral("txt")},
        {FormatoExporta::Csv, Mensaje(v::SFormatoCsv), QStringLiteral("csv")},
        {FormatoExporta::Html, Mensaje(v::SFormatoHtml), QStringLiteral("html")},
    };
    return formatos;
}

namespace {

QString CeldaCsv(QString c)
{
    if (c.contains(QLatin1Char(';')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n')) ||
        c.contains(QLatin1Char('\r'))) {
        c.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + c + QLatin1Char('"');
    }
    return c;
}

// A cell of the text export on its row's line: the text has no quotes, so
// the lines of a cell (a comment, the entries of a crowded cell) follow one
// another after " / ", as the timetables write the sessions of one cell.
QString CeldaTexto(const QString &c)
{
    if (!c.contains(QLatin1Char('\n')) && !c.contains(QLatin1Char('\r'))) return c;
    static const QRegularExpression salto(QStringLiteral("\r\n|\n|\r"));
    QStringList lineas;
    for (const QString &l : c.split(salto))
        if (!l.trimmed().isEmpty()) lineas << l.trimmed();
    return lineas.join(QStringLiteral(" / "));
}

QString Linea(const QStringList &celdas, bool csv)
{
    if (!csv) {
        QStringList r;
        for (const QString &c : celdas)
            r << CeldaTexto(c);
        return r.join(QLatin1Char('\t'));
    }
    QStringList r;
    for (const QString &c : celdas)
        r << CeldaCsv(c);
    return r.join(QLatin1Char(';'));
}

QString Html(const Informe &informe)
{
    QString h = QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\"><title>") +
                informe.Titulo.toHtmlEscaped() + QStringLiteral("</title></head><body>\n<h1>") +
                informe.Titulo.toHtmlEscaped() + QStringLiteral("</h1>\n");
    // A table for each page that gives rows: the pages of the later column
    // windows of a print the paper spreads over several give none, as the
    // first gave each row whole (the text and CSV exports take it so too).
    for (const PaginaInforme &p : informe.Paginas()) {
        if (p.Filas.empty()) continue;
        h += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");
        if (!informe.TitulosColumnas.isEmpty()) {
            h += QStringLiteral("<tr>");
            for (const QString &t : informe.TitulosColumnas)
                h += QStringLiteral("<th>") + t.toHtmlEscaped() + QStringLiteral("</th>");
            h += QStringLiteral("</tr>\n");
        }
        // Rows a page break carried over go on under their heading again,
        // as the page shows it.
        if (!p.Sigue.isEmpty()) {
            h += QStringLiteral("<tr>");
            for (const QString &t : p.Sigue)
                h += QStringLiteral("<th>") + t.toHtmlEscaped() + QStringLiteral("</th>");
            h += QStringLiteral("</tr>\n");
        }
        // A cell that goes on the one above, or on the one at its left,
        // joins it: the block's cell spans its rows or columns, as a
        // session over several hours is one block. A page's table begins
        // whole.
        const std::size_t n = p.Filas.size();
        struct Extension
        {
            int filas = 1, columnas = 1; // 0 and 0: part of another cell
        };
        std::vector<std::vector<Extension>> celdas(n);
        for (std::size_t f = 0; f < n; ++f)
            celdas[f].resize(std::size_t(p.Filas[f].size()));
        auto parte = [](const Extension &e) { return e.filas == 0; };
        for (std::size_t f = 1; f < n && f < p.SiguenArriba.size(); ++f)
            for (const int c : p.SiguenArriba[f]) {
                const auto k = std::size_t(c);
                if (c < 0 || k >= celdas[f].size() || k >= celdas[f - 1].size() || parte(celdas[f][k]))
                    continue;
                std::size_t origen = f - 1;
                while (parte(celdas[origen][k]))
                    --origen;
                ++celdas[origen][k].filas;
                celdas[f][k] = {0, 0};
            }
        for (std::size_t f = 0; f < n && f < p.SiguenIzquierda.size(); ++f)
            for (const int c : p.SiguenIzquierda[f]) {
                const auto k = std::size_t(c);
                if (c < 1 || k >= celdas[f].size() || parte(celdas[f][k]) || celdas[f][k].filas > 1) continue;
                std::size_t origen = k - 1;
                while (origen > 0 && parte(celdas[f][origen]))
                    --origen;
                if (parte(celdas[f][origen]) || celdas[f][origen].filas > 1) continue;
                ++celdas[f][origen].columnas;
                celdas[f][k] = {0, 0};
            }
        for (std::size_t f = 0; f < n; ++f) {
            h += QStringLiteral("<tr>");
            for (qsizetype c = 0; c < p.Filas[f].size(); ++c) {
                const Extension e = celdas[f][std::size_t(c)];
                if (parte(e)) continue;
                QString td = QStringLiteral("<td");
                if (e.filas > 1) td += QStringLiteral(" rowspan=\"%1\"").arg(e.filas);
                if (e.columnas > 1) td += QStringLiteral(" colspan=\"%1\"").arg(e.columnas);
                // The lines of a cell, however they end, break it.
                QString texto = p.Filas[f][c].toHtmlEscaped();
                texto.replace(QLatin1String("\r\n"), QLatin1String("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n'));
                h += td + QLatin1Char('>') + texto.replace(QLatin1Char('\n'), QLatin1String("<br>")) +
                     QStringLiteral("</td>");
            }
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("</table>\n<p>&nbsp;</p>\n");
    }
    return h + QStringLiteral("</body></html>\n");
}

bool Pdf(const Informe &informe, const QString &ruta, QString *error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(informe.Titulo);
        pdf.setCreator(QStringLiteral("Dartomel"));
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QSizeF(informe.Papel.AnchoMm, informe.Papel.AltoMm), QPageSize::Millimeter,
                                  QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (!p.begin(&pdf)) {
            if (error) *error = Mensaje(txt::VistaPrevia::SNoPdf);
            return false;
        }
        const double escala = pdf.resolution() / 96.0;
        p.scale(escala, escala);
        bool primera = true;
        for (const PaginaInforme &pagina : informe.Paginas()) {
            if (!primera) pdf.newPage();
            primera = false;
            PintaPagina(p, informe, pagina);
        }
        p.end();
    }
    return plat::EscribeArchivoSeguro(ruta, buffer.data(), error, nullptr, plat::Nombrado::PorElUsuario);
}

bool Imagenes(const Informe &informe, const QString &ruta, const char *formato, QString *error)
{
    const QFileInfo fi(ruta);
    auto nombre = [&](int n) {
        return n == 1 ? ruta : fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_%1.").arg(n) + fi.suffix());
    };
    // The save dialog asked about the first file; the others, named after
    // it, are asked about before anything is written. No is no failure.
    for (int n = 2; n <= int(informe.Paginas().size()); ++n)
        if (plat::HayEntrada(nombre(n)) &&
            plat::Ui().Caja(MensajeF(txt::Otros::SArchivoExiste, {QDir::toNativeSeparators(nombre(n))}),
                            TituloAdvertencia, plat::Icono::Pregunta, plat::Botones::SiNo,
                            plat::RespNo) != plat::RespSi) {
            if (error) error->clear();
            return false;
        }
    const double escala = 150 / 96.0; // 150 pixels per inch
    int n = 0;
    for (const PaginaInforme &pagina : informe.Paginas()) {
        ++n;
        QImage imagen(QSize(qRound(informe.AnchoPapel() * escala), qRound(informe.AltoPapel() * escala)),
                      QImage::Format_RGB32);
        imagen.fill(Qt::white);
        imagen.setDotsPerMeterX(qRound(150 / 0.0254));
        imagen.setDotsPerMeterY(qRound(150 / 0.0254));
        {
            QPainter p(&imagen);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.scale(escala, escala);
            PintaPagina(p, informe, pagina);
        }
        const QString destino = nombre(n);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!imagen.save(&buffer, formato)) {
            if (error) *error = MensajeF(txt::VistaPrevia::SNoImagen, {destino});
            return false;
        }
        if (!plat::EscribeArchivoSeguro(destino, buffer.data(), error, nullptr,
                                        n == 1 ? plat::Nombrado::PorElUsuario : plat::Nombrado::PorElPrograma))
            return false;
    }
    return true;
}

} // namespace

QString TextoInforme(const Informe &informe, bool csv)
{
    QStringList lineas;
    if (!informe.TitulosColumnas.isEmpty()) lineas << Linea(informe.TitulosColumnas, csv);
    for (const PaginaInforme &p : informe.Paginas())
        for (const QStringList &fila : p.Filas)
            lineas << Linea(fila, csv);
    return lineas.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

bool ExportaInforme(const Informe &informe, FormatoExporta formato, const QString &ruta, QString *error)
{
    // The user named the file in the save dialog.
    const auto escribe = [&](const QString &texto) {
        return plat::EscribeArchivoSeguro(ruta, texto.toUtf8(), error, nullptr, plat::Nombrado::PorElUsuario);
    };
    switch (formato) {
    case FormatoExporta::Pdf:
        return Pdf(informe, ruta, error);
    case FormatoExporta::Png:
        return Imagenes(informe, ruta, "PNG", error);
    case FormatoExporta::Jpeg:
        return Imagenes(informe, ruta, "JPEG", error);
    case FormatoExporta::Bmp:
        return Imagenes(informe, ruta, "BMP", error);
    case FormatoExporta::Texto:
        return escribe(TextoInforme(informe, false));
    case FormatoExporta::Csv:
        return escribe(TextoInforme(informe, true));
    case FormatoExporta::Html:
        return escribe(Html(informe));
    }
    return false;
}
