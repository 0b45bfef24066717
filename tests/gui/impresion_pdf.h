#pragma once
// What the print tests share: the printer dialog set to print to a PDF file
// as the user sets it, and the words of that file read back with pdftotext
// (poppler-utils), where they stand on their pages.

#include "reports/vistaprevia.h"
#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QString>
#include <QTest>
#include <vector>

// A word of a PDF page where pdftotext finds it, in report pixels.
struct Palabra
{
    int pagina;
    double x0, y0, x1, y1;
    QString texto;
};

// The words of every page of a PDF, and the number of pages.
inline std::vector<Palabra> LeePdf(const QString &pdf, int &paginas)
{
    std::vector<Palabra> palabras;
    paginas = 0;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << pdf.toStdString();
        return palabras;
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // pdftotext measures in points; the report in pixels of 1/96 inch.
    const double px = 96.0 / 72.0;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++paginas;
            continue;
        }
        QString t = m.captured(5);
        t.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"));
        t.replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"));
        t.replace(QLatin1String("&amp;"), QLatin1String("&"));
        palabras.push_back({paginas - 1, m.captured(1).toDouble() * px, m.captured(2).toDouble() * px,
                            m.captured(3).toDouble() * px, m.captured(4).toDouble() * px, t});
    }
    return palabras;
}

// The printer dialog set as the user sets it: the PDF file printer, the
// file's name, the pages (`desde` to `hasta` when given); then Print.
inline void AUnPdf(QPrintDialog *d, const QString &ruta, int desde = 0, int hasta = 0)
{
    auto *impresoras = d->findChild<QComboBox *>(QStringLiteral("printers"));
    ASSERT_TRUE(impresoras);
    const int pdf = impresoras->findText(QStringLiteral("PDF"), Qt::MatchContains);
    ASSERT_GE(pdf, 0) << impresoras->itemText(0).toStdString();
    impresoras->setCurrentIndex(pdf);
    auto *archivo = d->findChild<QLineEdit *>(QStringLiteral("filename"));
    ASSERT_TRUE(archivo);
    archivo->clear();
    QTest::keyClicks(archivo, ruta);
    if (desde > 0) {
        auto *rango = d->findChild<QRadioButton *>(QStringLiteral("printRange"));
        auto *de = d->findChild<QSpinBox *>(QStringLiteral("from"));
        auto *a = d->findChild<QSpinBox *>(QStringLiteral("to"));
        ASSERT_TRUE(rango && de && a);
        QTest::mouseClick(rango, Qt::LeftButton);
        de->setValue(desde);
        a->setValue(hasta);
    }
    auto *botones = d->findChild<QDialogButtonBox *>();
    ASSERT_TRUE(botones);
    QTest::mouseClick(botones->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// The preview's "Imprimir..." to the PDF file `ruta` (pages `desde` to
// `hasta` when given), then the preview closed.
inline void ImprimeAPdf(TFormVistaPrevia *p, const QString &ruta, int desde = 0, int hasta = 0)
{
    {
        RespuestaModal impresora([&](QWidget *d) {
            auto *pd = qobject_cast<QPrintDialog *>(d);
            ASSERT_TRUE(pd);
            AUnPdf(pd, ruta, desde, hasta);
        });
        QTest::mouseClick(p->BImprimir, Qt::LeftButton);
    }
    p->BCerrar->click();
}
