/*
 * Models a report as bands of boxes, texts and lines placed onto pages and painted with QPainter.
 * Detalle places each band at the current height and moves to the next column or page when a break
 * is pending or the band does not fit. EmpiezaPagina places the header and footer on each new
 * page. Coloca copies a band's elements to their place, fills in page number or time expressions,
 * and records the row the exports take. PintaPagina paints one page in the order given by each
 * element's Orden.
 */
#include "reports/informe.h"

#include <algorithm>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

// Returns the stored element so its fields can be set after it is added.
ElementoInforme &BandaInforme::Texto(const QRectF &caja, const QString &texto, const QFont &fuente)
{
    ElementoInforme e;
    e.Caja = caja;
    e.Texto = texto;
    e.Fuente = fuente;
    Elementos.push_back(std::move(e));
    return Elementos.back();
}

ElementoInforme &BandaInforme::Recuadro(const QRectF &caja, int lados)
{
    ElementoInforme e;
    e.Clase = ElementoInforme::Tipo::Recuadro;
    e.Caja = caja;
    e.Lados = lados;
    Elementos.push_back(std::move(e));
    return Elementos.back();
}

ElementoInforme &BandaInforme::Linea(const QPointF &desde, const QPointF &hasta)
{
    ElementoInforme e;
    e.Clase = ElementoInforme::Tipo::Linea;
    // The two points are kept as the box's corners; PintaPagina draws from top left to bottom
    // right.
    e.Caja = QRectF(desde, hasta);
    Elementos.push_back(std::move(e));
    return Elementos.back();
}

QStringList PaginaInforme::Textos() const
{
    QStringList r;
    for (const ElementoInforme &e : Elementos)
        if (e.Clase == ElementoInforme::Tipo::Texto) r << e.Texto;
    return r;
}

std::vector<const ElementoInforme *> PaginaInforme::Busca(const QString &texto) const
{
    std::vector<const ElementoInforme *> r;
    for (const ElementoInforme &e : Elementos)
        if (e.Clase == ElementoInforme::Tipo::Texto && e.Texto == texto) r.push_back(&e);
    return r;
}

Informe::Informe() : Momento(QDateTime::currentDateTime()) {}

double Informe::AnchoColumna() const
{
    // E.g. 210 mm paper with 10 mm margins, 2 columns and a 10 mm gap gives (210 - 20 - 10) / 2 =
    // 90 mm per column, converted to pixels. The count is at least 1 and the width never negative.
    const int n = std::max(1, Papel.Columnas);
    const double util =
        Px(Papel.AnchoMm - Papel.MargenIzq - Papel.MargenDer - Papel.EspacioColumnasMm * (n - 1));
    return std::max(0.0, util / n);
}

double Informe::IzquierdaColumna(int c) const
{
    return Px(Papel.MargenIzq) + c * (AnchoColumna() + Px(Papel.EspacioColumnasMm));
}

double Informe::ArribaCuerpo() const
{
    return Px(Papel.MargenSup) + CabeceraPagina.Alto;
}

double Informe::AbajoCuerpo() const
{
    return AltoPapel() - Px(Papel.MargenInf) - PiePagina.Alto;
}

void Informe::EmpiezaPagina()
{
    PaginaInforme p;
    // Pages are numbered from 1 in the order they are made.
    p.Numero = int(paginas_.size()) + 1;
    paginas_.push_back(std::move(p));
    PaginaInforme &pagina = paginas_.back();
    const double izq = Px(Papel.MargenIzq);
    if (CabeceraPagina.Alto > 0 || !CabeceraPagina.Elementos.empty())
        Coloca(CabeceraPagina, izq, Px(Papel.MargenSup), pagina, false);
    if (PiePagina.Alto > 0 || !PiePagina.Elementos.empty())
        Coloca(PiePagina, izq, AbajoCuerpo(), pagina, false);
    columna_ = 0;
    y_ = ArribaCuerpo();
    // With nothing placed yet, the first band on a page always goes on it.
    enColumna_ = false;
}

void Informe::NuevaPagina()
{
    // With several columns a page break is only a column break.
    if (Papel.Columnas > 1) {
        NuevaColumna();
        return;
    }
    // A break takes effect at the next Detalle and only after something was placed, so it never
    // leaves an empty column or page.
    if (enColumna_) saltoPendiente_ = true;
}

void Informe::NuevaColumna()
{
    if (enColumna_) saltoPendiente_ = true;
}

bool Informe::VaAOtraColumna(double alto) const
{
    // The same test Detalle makes, without its `junto` margin.
    return saltoPendiente_ || (enColumna_ && y_ + alto > AbajoCuerpo());
}

void Informe::Detalle(const BandaInforme &banda, double junto)
{
    // The first band starts the first page.
    if (paginas_.empty()) EmpiezaPagina();
    const auto siguiente = [this] {
        if (columna_ + 1 < std::max(1, Papel.Columnas)) {
            ++columna_;
            y_ = ArribaCuerpo();
            enColumna_ = false;
        } else {
            EmpiezaPagina();
        }
    };
    if (saltoPendiente_) {
        saltoPendiente_ = false;
        siguiente();
    }
    // The fit test applies only once the column holds something, so a band taller than the column
    // still goes on an empty one.
    if (enColumna_ && y_ + banda.Alto + junto > AbajoCuerpo()) {
        // A space that does not fit starts no column or page of its own.
        if (banda.Elementos.empty() && junto <= 0 && (banda.Celdas.isEmpty() || !banda.Exporta)) return;
        siguiente();
        // What the full column was showing goes on under its heading.
        if (Continuacion.Alto > 0 || !Continuacion.Elementos.empty()) {
            // It gives the exports no row: they had it where it began. A
            // page that begins with it heads its rows with it.
            PaginaInforme &pagina = paginas_.back();
            // Placed as a non-row, so it adds no export row.
            Coloca(Continuacion, IzquierdaColumna(columna_), y_, pagina, false);
            if (pagina.Filas.empty()) pagina.Sigue = Continuacion.Celdas;
            y_ += Continuacion.Alto;
        }
    }
    Coloca(banda, IzquierdaColumna(columna_), y_, paginas_.back(), true);
    y_ += banda.Alto;
    enColumna_ = true;
}

void Informe::Coloca(const BandaInforme &banda, double x, double y, PaginaInforme &pagina, bool fila) const
{
    QStringList textos;
    std::vector<std::pair<double, QString>> porIzquierda;
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    // Each element is a copy, so the band can be placed again on other pages.
    for (ElementoInforme e : banda.Elementos) {
        e.Caja.translate(x, y);
        switch (e.Expr) {
        case Expresion::Ninguna:
            break;
        case Expresion::Pagina:
            e.Texto += QString::number(pagina.Numero);
            break;
        case Expresion::Fecha:
            // Momento is taken when the report is made, so every page shows the same time.
            e.Texto += es.toString(Momento.date(), QStringLiteral("dd/MM/yyyy"));
            break;
        case Expresion::Hora:
            e.Texto += es.toString(Momento.time(), QStringLiteral("HH:mm:ss"));
            break;
        case Expresion::FechaHora:
            e.Texto += es.toString(Momento, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            break;
        }
        if (e.Clase == ElementoInforme::Tipo::Texto && !e.Texto.isEmpty())
            porIzquierda.emplace_back(e.Caja.left(), e.Texto);
        pagina.Elementos.push_back(std::move(e));
    }
    // Headers, footers and continuations record no export row, nor does a band marked not to
    // export.
    if (!fila || !banda.Exporta) return;
    // Explicit cells carry their join flags. Otherwise the texts are ordered by left edge, stably,
    // so texts sharing a left edge keep their order; such a row joins nothing.
    if (!banda.Celdas.isEmpty()) {
        pagina.Filas.push_back(banda.Celdas);
        pagina.SiguenArriba.push_back(banda.SiguenArriba);
        pagina.SiguenIzquierda.push_back(banda.SiguenIzquierda);
    } else if (!porIzquierda.empty()) {
        std::stable_sort(porIzquierda.begin(), porIzquierda.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[izq, t] : porIzquierda)
            textos << t;
        pagina.Filas.push_back(textos);
        pagina.SiguenArriba.emplace_back();
        pagina.SiguenIzquierda.emplace_back();
    }
}

QFont FuenteInforme(const QFont &f)
{
    QFont r(f);
    // Points become pixels at 96 per inch, e.g. 9 pt gives 12 px. A font sized in pixels is left
    // as it is.
    if (f.pointSizeF() > 0) r.setPixelSize(std::max(1, qRound(f.pointSizeF() * 96.0 / 72.0)));
    return r;
}

double AnchoTexto(const QString &texto, const QFont &f)
{
    return QFontMetricsF(FuenteInforme(f)).horizontalAdvance(texto);
}

double AltoTexto(const QString &texto, const QFont &f)
{
    const QFontMetricsF m(FuenteInforme(f));
    // Empty text measures as a full line's height.
    return texto.isEmpty() ? m.height() : m.boundingRect(texto).height();
}

double AltoTextoAjustado(const QString &texto, const QFont &f, double ancho)
{
    if (texto.isEmpty()) return 0;
    const QFontMetricsF m(FuenteInforme(f));
    // Wrapped to the width, at least 1, in a box tall enough never to clip.
    return m
        .boundingRect(QRectF(0, 0, std::max(ancho, 1.0), 1e6),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto)
        .height();
}

void PintaPagina(QPainter &p, const Informe &informe, const PaginaInforme &pagina)
{
    p.save();
    const QRectF hoja(0, 0, informe.AnchoPapel(), informe.AltoPapel());
    p.setClipRect(hoja);
    p.fillRect(hoja, Qt::white);
    std::vector<const ElementoInforme *> orden;
    orden.reserve(pagina.Elementos.size());
    for (const ElementoInforme &e : pagina.Elementos)
        orden.push_back(&e);
    // Stable, so elements with equal Orden paint in the order they were placed.
    std::stable_sort(orden.begin(), orden.end(),
                     [](const ElementoInforme *a, const ElementoInforme *b) { return a->Orden < b->Orden; });
    for (const ElementoInforme *e : orden) {
        const QRectF &c = e->Caja;
        if (e->Clase == ElementoInforme::Tipo::Linea) {
            p.setPen(QPen(e->ColorPluma, 1, e->Pluma));
            p.drawLine(c.topLeft(), c.bottomRight());
            continue;
        }
        if (e->Fondo.isValid()) p.fillRect(c, QBrush(e->Fondo, e->EstiloFondo));
        // Sides are drawn only when some are set and the pen is not NoPen.
        if (e->Lados && e->Pluma != Qt::NoPen) {
            p.setPen(QPen(e->ColorPluma, 1, e->Pluma));
            if (e->Lados & ElementoInforme::kIzquierda) p.drawLine(c.topLeft(), c.bottomLeft());
            if (e->Lados & ElementoInforme::kArriba) p.drawLine(c.topLeft(), c.topRight());
            if (e->Lados & ElementoInforme::kDerecha) p.drawLine(c.topRight(), c.bottomRight());
            if (e->Lados & ElementoInforme::kAbajo) p.drawLine(c.bottomLeft(), c.bottomRight());
        }
        if (e->Clase == ElementoInforme::Tipo::Texto && !e->Texto.isEmpty() && c.width() > 0) {
            p.setFont(FuenteInforme(e->Fuente));
            p.setPen(e->Tinta);
            int flags = e->Alineacion;
            if (e->Ajusta) flags |= Qt::TextWordWrap;
            p.save();
            // Each text is clipped to its own box within the sheet.
            p.setClipRect(c.intersected(hoja));
            // Only compressible texts are measured; for the others ancho is 0, so they never
            // scale.
            const double ancho = e->Comprime ? QFontMetricsF(p.font()).horizontalAdvance(e->Texto) : 0;
            if (ancho > c.width() && !e->Ajusta) {
                // Narrower, whole: the box's width over the text's.
                p.translate(c.left(), c.top());
                // E.g. 120 px of text in an 80 px box scales by 2/3, and horizontal alignment is
                // dropped since the text fills the box.
                p.scale(c.width() / ancho, 1);
                p.drawText(QRectF(0, 0, ancho + 1, c.height()), flags & ~Qt::AlignHorizontal_Mask, e->Texto);
            } else {
                p.drawText(c, flags, e->Texto);
            }
            p.restore();
        }
    }
    p.restore();
}
