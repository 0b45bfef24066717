#pragma once
// The report layer of the prints: a report is built at run time of bands
// (the page header, the detail rows and the page footer) holding labels,
// rectangles and lines, and flowed onto pages of a given paper, margins and
// columns. What comes out is a list of pages, each the list of its elements
// at their place on the sheet, which the tests read and the painter renders
// on screen (the preview), on a printer and into the exported files.
//
// Units are report pixels, 1/96 of an inch (the screen pixels the layouts
// are stored in), counted from the sheet's top left corner; paper and
// margins are given in millimetres. Fonts keep their point size and are
// measured and drawn at 96 pixels per inch whatever the device, so that a
// page measured for the preview prints the same.
//
//   Informe r;
//   r.Papel = {297, 210};                 // A4 lying
//   r.CabeceraPagina.Alto = 75;
//   r.CabeceraPagina.Texto({0, 0, 300, 16}, titulo, negrita);
//   r.CabeceraPagina.Texto({600, 0, 140, 16}, "P.: ").Expr = Expresion::Pagina;
//   for (...) { BandaInforme b; b.Alto = 20; b.Texto(...); r.Detalle(b); }
//   r.Termina();
//   Previsualiza(r, ventana);              // vistaprevia.h

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

// What a text element shows beside its own text, worked out when its band
// is laid on a page: the page number, the date or time of the print.
enum class Expresion { Ninguna, Pagina, Fecha, Hora, FechaHora };

struct ElementoInforme
{
    enum class Tipo { Texto, Recuadro, Linea };
    // The sides of a frame.
    enum : int { kIzquierda = 1, kArriba = 2, kDerecha = 4, kAbajo = 8, kTodos = 15 };

    Tipo Clase = Tipo::Texto;
    // Place and size; a line goes from the top left to the bottom right
    // corner of its box.
    QRectF Caja;
    QString Texto;
    Expresion Expr = Expresion::Ninguna;
    QFont Fuente;
    QColor Tinta = Qt::black;
    // The background: none while invalid; the brush style of the colour.
    QColor Fondo;
    Qt::BrushStyle EstiloFondo = Qt::SolidPattern;
    // The frame: its sides and the pen (dotted in draft prints).
    int Lados = 0;
    Qt::PenStyle Pluma = Qt::SolidLine;
    QColor ColorPluma = Qt::black;
    int Alineacion = Qt::AlignLeft | Qt::AlignTop;
    bool Ajusta = false; // the text wraps at word ends
    // A text wider than its box is drawn narrower to fit it whole, rather
    // than cut at the box's right edge.
    bool Comprime = false;
    // Drawn after the elements of a lower order (behind those of a higher).
    int Orden = 0;
};

// A band: a strip of the page as high as Alto, its elements placed from its
// top left corner. Celdas are its texts for the exports (the texts of its
// labels from left to right when empty).
struct BandaInforme
{
    double Alto = 0;
    std::vector<ElementoInforme> Elementos;
    QStringList Celdas;
    // The cells (indices into Celdas) that go on the same cell of the row
    // the exports had before this one: a block the page draws as one, such
    // as a session over several hours. Their text repeats the block's, so
    // that each row of a text or CSV file reads whole; the HTML export joins
    // them to the block's cell, as the page shows it.
    QList<int> SiguenArriba;
    // The same across: the cells that go on the cell at their left, such
    // as a session over several hours in a row of hour columns.
    QList<int> SiguenIzquierda;
    // False: the band gives the exports no row (it shows again part of a
    // row already given).
    bool Exporta = true;

    ElementoInforme &Texto(const QRectF &caja, const QString &texto, const QFont &fuente);
    ElementoInforme &Recuadro(const QRectF &caja, int lados = ElementoInforme::kTodos);
    ElementoInforme &Linea(const QPointF &desde, const QPointF &hasta);
};

// A laid-out page: its elements where they print, and the rows its detail
// bands give the exports, in the order they were laid, with the cells of
// each that go on the one above and on the one at their left
// (BandaInforme::SiguenArriba, SiguenIzquierda).
struct PaginaInforme
{
    int Numero = 0; // from 1
    std::vector<ElementoInforme> Elementos;
    std::vector<QStringList> Filas;
    std::vector<QList<int>> SiguenArriba, SiguenIzquierda;
    // The cells of the heading (Informe::Continuacion) the page's first
    // rows go on under when a page break carried them over from the page
    // before: the PDF repeats it, and so does the HTML export above the
    // page's rows. Text and CSV, one stream of rows, do not.
    QStringList Sigue;

    // The texts of the page's text elements, in the order they were laid.
    QStringList Textos() const;
    // The text elements whose text is `texto`.
    std::vector<const ElementoInforme *> Busca(const QString &texto) const;
};

struct PapelInforme
{
    double AnchoMm = 210, AltoMm = 297;
    double MargenSup = 10, MargenIzq = 10, MargenInf = 10, MargenDer = 10;
    int Columnas = 1;
    double EspacioColumnasMm = 0;
};

class Informe
{
public:
    Informe();

    // The name the report goes by (the preview's caption, the PDF's title
    // and the file name the export offers).
    QString Titulo;
    PapelInforme Papel;
    // Printed at the top of every page across its whole width, and at its
    // bottom; an empty band (height 0) takes no room.
    BandaInforme CabeceraPagina, PiePagina;
    // The moment the report was made, for the date and time expressions.
    QDateTime Momento;
    // The text and CSV exports begin with these titles when given.
    QStringList TitulosColumnas;

    // Lays a detail band below the last one of the current column; a band
    // that does not fit goes to the next column or page (a band higher than
    // a whole column is laid all the same, cut by the sheet), but for a mere
    // space (no elements, no row for the exports), which is left out.
    // `junto`: the height that must follow the band in the same column (the
    // first row under a heading), or the band goes to the next column at
    // once.
    void Detalle(const BandaInforme &banda, double junto = 0);
    // Laid at the top of every column or page a detail band is carried to
    // when the one before is full (not after NuevaPagina or NuevaColumna):
    // the heading of what goes on there; it gives the exports no row.
    // Empty (no elements, height 0): nothing.
    BandaInforme Continuacion;
    // Whether a detail band `alto` high laid now goes to the top of another
    // column or page.
    bool VaAOtraColumna(double alto) const;
    // The next band goes to a new page; a new column when the page has
    // more than one (at the first band of a column, nothing).
    void NuevaPagina();
    void NuevaColumna();
    // The pages laid so far (none for a report without detail bands: an
    // empty report prints nothing).
    const std::vector<PaginaInforme> &Paginas() const { return paginas_; }

    // Sizes in report pixels.
    static double Px(double mm) { return mm * 96.0 / 25.4; }
    double AnchoPapel() const { return Px(Papel.AnchoMm); }
    double AltoPapel() const { return Px(Papel.AltoMm); }
    // The printable width of a column: the sheet less the margins and the
    // spaces between the columns, shared among them.
    double AnchoColumna() const;
    // The left edge of column c and the top edge of the body (below the
    // page header).
    double IzquierdaColumna(int c) const;
    double ArribaCuerpo() const;
    double AbajoCuerpo() const;
    // Where the next band would go: current column and height on the page
    // (before the first band: column 0 at the top of the body).
    int ColumnaActual() const { return columna_; }
    double YActual() const { return y_; }

private:
    void EmpiezaPagina();
    void Coloca(const BandaInforme &banda, double x, double y, PaginaInforme &pagina, bool fila) const;

    std::vector<PaginaInforme> paginas_;
    int columna_ = 0;
    double y_ = 0;
    bool enColumna_ = false; // the current column holds a band
    bool saltoPendiente_ = false;
};

// A font as the report measures and draws it: its point size made pixels
// at 96 pixels per inch, whatever device it is used on.
QFont FuenteInforme(const QFont &f);
// The width and height of a text in a font, in report pixels.
double AnchoTexto(const QString &texto, const QFont &f);
double AltoTexto(const QString &texto, const QFont &f);
// The height a text takes wrapped at word ends within a width, laid out as
// the painter lays out a text element that wraps.
double AltoTextoAjustado(const QString &texto, const QFont &f, double ancho);

// Paints a page on a painter whose units are report pixels with the origin
// at the sheet's corner; the elements are cut at the sheet's edges.
void PintaPagina(QPainter &p, const Informe &informe, const PaginaInforme &pagina);
