#pragma once
// What the print tests share: the print command and "Copiar horarios" run
// as the user runs them, the printer dialog set to print to a PDF file, the
// words of that file read back with pdftotext (poppler-utils) where they
// stand on their pages, the preview's exports and the clipboard read back
// as rows of cells, and which timetable each part of a print or a copy
// belongs to.

#include "reports/copiaclip.h"
#include "reports/informe.h"
#include "reports/selecimp.h"
#include "reports/vistaprevia.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "ui/paginas.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <QSpinBox>
#include <QString>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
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

// The size of the first page of a PDF in millimetres, as pdfinfo
// (poppler-utils) reads it; empty when it cannot.
inline QSizeF TamanoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo (poppler-utils) could not read " << pdf.toStdString();
        return {};
    }
    static const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!m.hasMatch()) return {};
    const double mm = 25.4 / 72.0;
    return {m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm};
}

// Every text of the report whole on its sheet: within the printable
// width, and no wider than its box unless drawn narrower to fit it.
inline void CompruebaTextos(const Informe &r)
{
    const double derecha = r.AnchoPapel() - Informe::Px(r.Papel.MargenDer) + 0.5;
    int cortados = 0;
    for (const PaginaInforme &p : r.Paginas())
        for (const ElementoInforme &e : p.Elementos) {
            if (e.Clase != ElementoInforme::Tipo::Texto || e.Texto.trimmed().isEmpty() || e.Ajusta) continue;
            const bool cabe = AnchoTexto(e.Texto, e.Fuente) <= e.Caja.width() + 0.5;
            if ((!cabe && !e.Comprime) || e.Caja.width() <= 0 || e.Caja.right() > derecha) {
                if (++cortados <= 5)
                    ADD_FAILURE() << "cut on page " << p.Numero << ": " << e.Texto.toStdString() << " in "
                                  << e.Caja.width() << " px at " << e.Caja.left();
            }
        }
    EXPECT_EQ(cortados, 0);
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

// The user clicks the tab of the view on page `p` of solution window `m`,
// then into its grid.
inline void MuestraVista(TMarcoSoluc *m, Pagina *p)
{
    p->Control()->Pestanas()->setCurrentIndex(p->Indice());
    QApplication::processEvents();
    QTest::mouseClick(m->RejillaActual->viewport(), Qt::LeftButton, {},
                      m->RejillaActual->RectCelda(1, 1).center());
    QApplication::processEvents();
}

// The print command `imprimir` on the view in front: its options dialog
// set by `opciones` and accepted, the preview handed to `vista` and printed
// to the PDF `ruta` (pages `desde` to `hasta` of the printer dialog when
// given). The preview's page count.
inline int ImprimePorOrden(QAction *imprimir, const QString &ruta,
                           const std::function<void(TFormSelecImprimir &)> &opciones = {},
                           const std::function<void(TFormVistaPrevia &)> &vista = {}, int desde = 0,
                           int hasta = 0)
{
    int paginas = -1;
    std::unique_ptr<RespuestaModal> previa;
    RespuestaModal dialogo([&](QWidget *d) {
        auto *o = qobject_cast<TFormSelecImprimir *>(d);
        ASSERT_TRUE(o);
        if (opciones) opciones(*o);
        previa = std::make_unique<RespuestaModal>([&](QWidget *v) {
            auto *p = qobject_cast<TFormVistaPrevia *>(v);
            ASSERT_TRUE(p);
            paginas = p->NumPaginas();
            if (vista) vista(*p);
            ImprimeAPdf(p, ruta, desde, hasta);
        });
        QTest::mouseClick(o->BOK, Qt::LeftButton);
    });
    imprimir->trigger();
    return paginas;
}

// The print command `imprimir` on the view in front: its options dialog
// set by `opciones` and accepted, the preview closed without printing.
inline void AceptaOpcionesImpresion(QAction *imprimir,
                                    const std::function<void(TFormSelecImprimir &)> &opciones)
{
    std::unique_ptr<RespuestaModal> previa;
    RespuestaModal dialogo([&](QWidget *d) {
        auto *o = qobject_cast<TFormSelecImprimir *>(d);
        ASSERT_TRUE(o);
        opciones(*o);
        previa = std::make_unique<RespuestaModal>([](QWidget *v) {
            auto *p = qobject_cast<TFormVistaPrevia *>(v);
            ASSERT_TRUE(p);
            p->BCerrar->click();
        });
        QTest::mouseClick(o->BOK, Qt::LeftButton);
    });
    imprimir->trigger();
    EXPECT_TRUE(dialogo.Hecha() && previa && previa->Hecha());
}

// The print command `imprimir` on the view in front, its options accepted
// as they come, and the preview's "Exportar..." to each file of `rutas` in
// turn (the format by the file's extension), as the user names them in the
// save dialog; then the preview closed. `ui`: the user of a test's whole
// road, who answers the save dialogs; without one, a user of its own
// answers each.
inline void ExportaPorOrden(QAction *imprimir, const QStringList &rutas, InteraccionGuionada *ui = nullptr)
{
    std::unique_ptr<RespuestaModal> previa;
    RespuestaModal dialogo([&](QWidget *d) {
        auto *o = qobject_cast<TFormSelecImprimir *>(d);
        ASSERT_TRUE(o);
        previa = std::make_unique<RespuestaModal>([&](QWidget *v) {
            auto *p = qobject_cast<TFormVistaPrevia *>(v);
            ASSERT_TRUE(p);
            for (const QString &ruta : rutas) {
                QFile::remove(ruta);
                std::optional<InteraccionGuionada> propia;
                InteraccionGuionada &u = ui ? *ui : propia.emplace();
                u.EsperaGuardar(ruta);
                QTest::mouseClick(p->BExportar, Qt::LeftButton);
                EXPECT_FALSE(u.Pendientes()) << ruta.toStdString();
            }
            p->BCerrar->click();
        });
        QTest::mouseClick(o->BOK, Qt::LeftButton);
    });
    imprimir->trigger();
    EXPECT_TRUE(dialogo.Hecha() && previa && previa->Hecha());
}

// The rows of an exported text: lines ended by CR LF, cells separated by a
// tab (text) or a semicolon, a cell in quotes where it holds one (CSV).
inline std::vector<QStringList> FilasExportadas(const QString &texto, bool csv)
{
    std::vector<QStringList> filas;
    QStringList fila;
    QString celda;
    bool comillas = false;
    const QChar sep = csv ? QLatin1Char(';') : QLatin1Char('\t');
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (csv && comillas) {
            if (c == QLatin1Char('"') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"')) {
                celda += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                comillas = false;
            } else {
                celda += c;
            }
        } else if (csv && c == QLatin1Char('"') && celda.isEmpty()) {
            comillas = true;
        } else if (c == sep) {
            fila << celda;
            celda.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n')) {
            fila << celda;
            filas.push_back(fila);
            fila.clear();
            celda.clear();
            ++i;
        } else {
            celda += c;
        }
    }
    if (!celda.isEmpty() || !fila.isEmpty()) filas.push_back(fila << celda);
    return filas;
}

// The rows of the tables of an HTML page as a reader of the page sees them:
// a cell that spans several rows stands in each of them; the lines of a cell
// joined by blanks.
inline std::vector<QStringList> FilasHtml(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    std::vector<QStringList> filas;
    for (QTextFrame *marco : doc.rootFrame()->childFrames()) {
        auto *tabla = qobject_cast<QTextTable *>(marco);
        if (!tabla) continue;
        for (int f = 0; f < tabla->rows(); ++f) {
            QStringList fila;
            for (int c = 0; c < tabla->columns(); ++c) {
                const QTextTableCell celda = tabla->cellAt(f, c);
                QTextCursor cursor = celda.firstCursorPosition();
                cursor.setPosition(celda.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                fila << cursor.selectedText()
                            .replace(QChar::LineSeparator, QLatin1Char(' '))
                            .replace(QChar::ParagraphSeparator, QLatin1Char(' '))
                            .replace(QChar::Nbsp, QLatin1Char(' '));
            }
            filas.push_back(fila);
        }
    }
    return filas;
}

// "Copiar horarios" (`copiar`) on the view in front: its dialog set by
// `opciones` and accepted. The clipboard's text.
inline QString CopiaVista(QAbstractButton *copiar, const std::function<void(TFormSelecClip &)> &opciones = {})
{
    EXPECT_TRUE(copiar->isEnabled());
    RespuestaModal r([&](QWidget *d) {
        auto *c = qobject_cast<TFormSelecClip *>(d);
        ASSERT_TRUE(c);
        if (opciones) opciones(*c);
        QTest::mouseClick(c->BOK, Qt::LeftButton);
    });
    QTest::mouseClick(copiar, Qt::LeftButton);
    return QGuiApplication::clipboard()->text();
}

// A range of timetables typed in an options dialog, as the user types it.
template <class Dialogo> void EscribeRango(Dialogo &d, int desde, int hasta)
{
    QTest::keyClicks(d.EdDesde, QString::number(desde));
    QTest::keyClicks(d.EdHasta, QString::number(hasta));
}

// The lines of a page (from `desde` down): its words top to bottom, a
// line being the words within 3 points of its first one's top, each line
// left to right.
inline std::vector<std::vector<const Palabra *>> LineasPagina(const std::vector<Palabra> &ps, int pagina,
                                                              double desde = -1e9)
{
    std::vector<const Palabra *> enOrden;
    for (const Palabra &w : ps)
        if (w.pagina == pagina && w.y0 >= desde) enOrden.push_back(&w);
    std::stable_sort(enOrden.begin(), enOrden.end(),
                     [](const Palabra *a, const Palabra *b) { return a->y0 < b->y0; });
    std::vector<std::vector<const Palabra *>> lineas;
    for (const Palabra *w : enOrden)
        if (!lineas.empty() && w->y0 - lineas.back().front()->y0 < 3)
            lineas.back().push_back(w);
        else
            lineas.push_back({w});
    for (auto &l : lineas)
        std::sort(l.begin(), l.end(), [](const Palabra *a, const Palabra *b) { return a->x0 < b->x0; });
    return lineas;
}

// A timetable's part of a printed page: from the line that names it down
// to the next line that names one.
struct Tramo
{
    int pagina = 0, x = -1;
    double arriba = 0, abajo = 1e9;
};

// The parts of the pages of a print, `nombres` the texts that name the
// timetables (and which they are): a one-timetable print names each in its
// header, by its abbreviation on the line of its number "Nº" (again on every
// page it goes on to); an all-rows print names a row at the page's left
// edge, by its name of one or more words.
inline std::vector<Tramo> Tramos(const std::vector<Palabra> &ps, int paginas,
                                 const std::map<QString, int> &nombres, bool todas)
{
    std::vector<Tramo> tramos;
    for (int p = 0; p < paginas; ++p) {
        std::vector<Tramo> enPagina;
        for (const auto &l : LineasPagina(ps, p)) {
            if (todas) {
                if (l.front()->x0 >= 80) continue;
                // The longest run of words from the left edge that is a name.
                QString nombre;
                int x = -1;
                for (const Palabra *w : l) {
                    nombre += (nombre.isEmpty() ? QString() : QStringLiteral(" ")) + w->texto;
                    if (auto it = nombres.find(nombre); it != nombres.end()) x = it->second;
                }
                if (x >= 0) enPagina.push_back({p, x, l.front()->y0 - 2});
                continue;
            }
            const auto numero = std::find_if(
                l.begin(), l.end(), [](const Palabra *w) { return w->texto == QString::fromUtf8("Nº"); });
            for (auto it = numero; it != l.end(); ++it)
                if (auto n = nombres.find((*it)->texto); n != nombres.end()) {
                    enPagina.push_back({p, n->second, (*numero)->y0 - 2});
                    break;
                }
        }
        for (std::size_t i = 0; i + 1 < enPagina.size(); ++i)
            enPagina[i].abajo = enPagina[i + 1].arriba;
        tramos.insert(tramos.end(), enPagina.begin(), enPagina.end());
    }
    return tramos;
}

// The words of each timetable in a print or a copy, by its slot.
using Partes = std::map<int, QSet<QString>>;

// The parts of a copy: a one-timetable copy names each timetable on the
// line after its "ZINICIO" (`inicios` counts them); the all-rows copy each
// row group in its first cell.
inline Partes PartesCopia(const QString &texto, const std::map<QString, int> &nombres, bool todas,
                          int &inicios)
{
    Partes r;
    inicios = 0;
    int actual = -1;
    bool nombrar = false;
    for (const QString &linea : texto.split(QLatin1Char('\n'))) {
        const QString primera = linea.section(QLatin1Char('\t'), 0, 0);
        if (!todas && primera == QLatin1String("ZINICIO")) {
            ++inicios;
            nombrar = true;
            actual = -1;
            continue;
        }
        if ((nombrar || (todas && !primera.isEmpty())) && nombres.count(primera)) {
            actual = nombres.at(primera);
            r[actual];
        }
        nombrar = false;
        if (actual >= 0)
            for (const QString &p :
                 linea.split(QRegularExpression(QStringLiteral("[\\t ]+")), Qt::SkipEmptyParts))
                r[actual].insert(p);
    }
    return r;
}
