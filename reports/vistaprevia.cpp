/*
 * Fits printers to a report's paper, paints the pages a printer's range chooses, and runs the
 * modal preview window. The window builds a wrapping tool bar above a QPrintPreviewWidget whose
 * paintRequested signal repaints the whole report through Pinta and ImprimeInforme.
 * previewChanged, the navigation buttons and vertical scrolling all call ActualizaPagina, which
 * refreshes the page label and enables only the moves that stay in range. Printing uses a fresh
 * printer and its dialog and reapplies the report's paper after the dialog. Exporting picks the
 * format from the chosen file's extension.
 */
#include "reports/vistaprevia.h"

#include "core/principal.h"
#include "platform/interfaz.h"
#include "reports/vistaprevia_textos.h"
#include "ui/ayuda.h"
#include "ui/principal.h"
#include "ui/rejillafluida.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace v = txt::VistaPrevia;

void PreparaImpresora(QPrinter &impresora, const Informe &informe)
{
    const double ancho = informe.Papel.AnchoMm, alto = informe.Papel.AltoMm;
    // A sheet wider than high is the upright size turned, as printers know it.
    const bool tumbada = ancho > alto;
    // FuzzyMatch lets a size close to a standard one take that standard size; a 297 × 210 mm sheet
    // is made 210 × 297 and marked Landscape.
    const QPageSize tamano(tumbada ? QSizeF(alto, ancho) : QSizeF(ancho, alto), QPageSize::Millimeter,
                           QString(), QPageSize::FuzzyMatch);
    // A full page with zero margins puts the painter's origin at the sheet's corner, so the
    // report's positions are not shifted by the printable margin.
    impresora.setFullPage(true);
    impresora.setPageLayout(QPageLayout(tamano, tumbada ? QPageLayout::Landscape : QPageLayout::Portrait,
                                        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    impresora.setDocName(informe.Titulo);
    impresora.setCreator(QStringLiteral("Dartomel"));
}

void ImprimeInforme(QPrinter &impresora, const Informe &informe, int actual)
{
    // The pages the printer dialog chose: a range, the page on screen, or all.
    const QPageRanges rango = impresora.pageRanges();
    // Picks the pages to print: an empty range prints every page, and with CurrentPage an `actual`
    // below 1 (the preview passes none) also prints every page.
    auto elegida = [&](int n) {
        switch (impresora.printRange()) {
        case QPrinter::PageRange:
            return rango.isEmpty() || rango.contains(n);
        case QPrinter::CurrentPage:
            return actual < 1 || n == actual;
        default:
            return true;
        }
    };
    QPainter p;
    bool primera = true;
    for (const PaginaInforme &pagina : informe.Paginas()) {
        if (!elegida(pagina.Numero)) continue;
        if (primera) {
            // The painter begins only at the first chosen page, so a choice with no pages never
            // opens the printer; if it cannot begin, nothing is printed.
            if (!p.begin(&impresora)) return;
            // The pages are painted in units of 1/96 inch; at 1200 dpi the scale is 12.5.
            const double escala = impresora.resolution() / 96.0;
            p.scale(escala, escala);
        } else {
            // Every later page starts a new sheet before it is painted.
            impresora.newPage();
        }
        primera = false;
        PintaPagina(p, informe, pagina);
    }
    // Only a painter that began is ended.
    if (!primera) p.end();
}

TFormVistaPrevia::TFormVistaPrevia(const Informe &informe, QWidget *padre)
    : FormaModal(padre), informe_(informe), impresora_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("FormVistaPrevia"));
    PonContextoAyuda(this, 20006);
    setWindowTitle(Mensaje(v::FormVistaPrevia) +
                   (informe.Titulo.isEmpty() ? QString() : QStringLiteral(" - ") + informe.Titulo));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // The preview's printer takes the report's paper so the pages on screen have its size.
    PreparaImpresora(*impresora_, informe);

    auto *todo = new QVBoxLayout(this);
    // The tool bar wraps its groups of buttons onto a second row on a
    // narrow screen, so that the preview fits it maximised and no button
    // loses part of its text.
    auto *barra = new RejillaFluida(RejillaFluida::Modo::Fila);
    barra->setSpacing(12);
    todo->addLayout(barra);
    QHBoxLayout *grupo = nullptr;
    // Each group receives the buttons that `boton` adds until the next call, so a group must be
    // opened before the first button.
    auto nuevoGrupo = [&] {
        grupo = new QHBoxLayout;
        grupo->setSpacing(6);
        barra->AnadeGrupo(grupo);
    };
    auto boton = [&](QPushButton *&b, const TextoDef &t) {
        b = Nombra(new QPushButton(this), t);
        // Not auto-default, so Enter does not press a tool bar button.
        b->setAutoDefault(false);
        grupo->addWidget(b);
    };
    nuevoGrupo();
    boton(BImprimir, v::BImprimir);
    boton(BExportar, v::BExportar);
    nuevoGrupo();
    boton(BPrimera, v::BPrimera);
    boton(BAnterior, v::BAnterior);
    LPagina = new QLabel(this);
    LPagina->setObjectName(QStringLiteral("LPagina"));
    LPagina->setMinimumWidth(120);
    LPagina->setAlignment(Qt::AlignCenter);
    grupo->addWidget(LPagina);
    boton(BSiguiente, v::BSiguiente);
    boton(BUltima, v::BUltima);
    nuevoGrupo();
    boton(BReducir, v::BReducir);
    boton(BAmpliar, v::BAmpliar);
    boton(BPaginaEntera, v::BPaginaEntera);
    boton(BAnchoPagina, v::BAnchoPagina);
    nuevoGrupo();
    boton(BCerrar, v::BCerrar);
    for (QPushButton *b : {BPrimera, BAnterior, BSiguiente, BUltima})
        b->setMaximumWidth(40);

    Vista = new QPrintPreviewWidget(impresora_.get(), this);
    Vista->setObjectName(QStringLiteral("Vista"));
    todo->addWidget(Vista, 1);
    // Every repaint the preview asks for paints all the pages, because no current page is passed.
    connect(Vista, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *imp) { Pinta(imp); });
    connect(Vista, &QPrintPreviewWidget::previewChanged, this, [this] { ActualizaPagina(); });

    connect(BImprimir, &QPushButton::clicked, this, [this] { BImprimirClick(); });
    connect(BExportar, &QPushButton::clicked, this, [this] { BExportarClick(); });
    // Moving sets the page and then refreshes the label and buttons; `BAnterior` and `BSiguiente`
    // are disabled at the ends, so they never ask for page 0 or past the last.
    auto irA = [this](int pagina) {
        Vista->setCurrentPage(pagina);
        ActualizaPagina();
    };
    connect(BPrimera, &QPushButton::clicked, this, [irA] { irA(1); });
    connect(BAnterior, &QPushButton::clicked, this, [this, irA] { irA(Vista->currentPage() - 1); });
    connect(BSiguiente, &QPushButton::clicked, this, [this, irA] { irA(Vista->currentPage() + 1); });
    connect(BUltima, &QPushButton::clicked, this, [this, irA] { irA(Vista->pageCount()); });
    // Scrolling through the pages moves the current one too.
    if (auto *vistaGrafica = Vista->findChild<QGraphicsView *>())
        connect(vistaGrafica->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { ActualizaPagina(); });
    connect(BAmpliar, &QPushButton::clicked, this, [this] { Vista->zoomIn(1.25); });
    connect(BReducir, &QPushButton::clicked, this, [this] { Vista->zoomOut(1.25); });
    connect(BPaginaEntera, &QPushButton::clicked, this, [this] { Vista->fitInView(); });
    connect(BAnchoPagina, &QPushButton::clicked, this, [this] { Vista->fitToWidth(); });
    connect(BCerrar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    Vista->fitToWidth();
    resize(1000, 720);
}

TFormVistaPrevia::~TFormVistaPrevia() = default;

void TFormVistaPrevia::Pinta(QPrinter *impresora)
{
    ImprimeInforme(*impresora, informe_);
}

int TFormVistaPrevia::PaginaActual() const
{
    return Vista->currentPage();
}

int TFormVistaPrevia::NumPaginas() const
{
    return Vista->pageCount();
}

void TFormVistaPrevia::ActualizaPagina()
{
    // With page 3 of 3, `BSiguiente` and `BUltima` are disabled; with 1 of 1, all four are.
    const int n = Vista->pageCount(), actual = Vista->currentPage();
    LPagina->setText(MensajeF(v::SPaginaDe, {actual, n}));
    BPrimera->setEnabled(actual > 1);
    BAnterior->setEnabled(actual > 1);
    BSiguiente->setEnabled(actual < n);
    BUltima->setEnabled(actual < n);
}

void TFormVistaPrevia::BImprimirClick()
{
    // A separate printer keeps the dialog's choices out of the preview's printer.
    QPrinter impresora(QPrinter::HighResolution);
    PreparaImpresora(impresora, informe_);
    QPrintDialog dialogo(&impresora, this);
    dialogo.setObjectName(QStringLiteral("PrintDialog"));
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The pages to print are chosen there, and printed.
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    // At least 1, so a report with no pages still offers the range 1 to 1.
    dialogo.setMinMax(1, std::max(1, int(informe_.Paginas().size())));
    if (dialogo.exec() != QDialog::Accepted) return;
    // The dialog may have changed the paper; the report keeps its own.
    PreparaImpresora(impresora, informe_);
    if (!impresora.isValid()) {
        plat::Ui().Caja(Mensaje(v::SNoImpreso), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        return;
    }
    // The page on screen is passed so that choosing the current page in the dialog prints it.
    ImprimeInforme(impresora, informe_, PaginaActual());
}

bool TFormVistaPrevia::BExportarClick()
{
    plat::DialogoArchivo d;
    d.titulo = Mensaje(v::SExportarA);
    // A '/' would act as a folder separator in the name, so "1/2" becomes "1-2".
    d.nombre = informe_.Titulo.isEmpty() ? QStringLiteral("informe") : informe_.Titulo;
    d.nombre.replace(QLatin1Char('/'), QLatin1Char('-'));
    const auto &formatos = FormatosExporta();
    for (const DescripcionFormato &f : formatos)
        d.filtros << f.filtro;
    // The first format is the default extension, so the list of formats must not be empty.
    d.extensionDefecto = formatos.front().extension;
    const QString ruta = plat::EligeArchivoGuardar(d);
    if (ruta.isEmpty()) return false;
    // The format by the file's extension; a name without a known one is a PDF.
    const QString ext = QFileInfo(ruta).suffix().toLower();
    FormatoExporta formato = FormatoExporta::Pdf;
    // The last format that matches wins; "jpeg" counts as JPEG and "htm" as HTML, so "x.htm"
    // exports HTML while "x.txt" falls back to PDF.
    for (const DescripcionFormato &f : formatos)
        if (f.extension == ext || (f.formato == FormatoExporta::Jpeg && ext == QLatin1String("jpeg")) ||
            (f.formato == FormatoExporta::Html && ext == QLatin1String("htm")))
            formato = f.formato;
    return Exporta(formato, ruta);
}

bool TFormVistaPrevia::Exporta(FormatoExporta formato, const QString &ruta)
{
    QString error;
    if (ExportaInforme(informe_, formato, ruta, &error)) return true;
    // A failure that comes with an error text is shown in a message box naming the file.
    if (error.isEmpty()) return false; // the user kept a file
    plat::Ui().Caja(MensajeF(v::SNoExportado, {QFileInfo(ruta).fileName(), error}), TituloAtencion,
                    plat::Icono::Exclamacion, plat::Botones::Ok);
    return false;
}

void Previsualiza(const Informe &informe, QWidget *padre)
{
    // The window only refers to the report and does not own it; the report outlives the window
    // because `exec` blocks until it closes.
    TFormVistaPrevia vista(informe, padre);
    // The window is translated before it is shown maximised.
    TraduceForm(&vista);
    vista.setWindowState(vista.windowState() | Qt::WindowMaximized);
    vista.exec();
}
