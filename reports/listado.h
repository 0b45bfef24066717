#pragma once
// The frame every list report shares: the paper dialog (A4 or A3, portrait
// or landscape) whose answer sets the report's Tag, the report font (the
// grid font) and its character measures, the page header with the list's
// title, the date and time of printing, the product name and the centre
// name, a line along its bottom and the column titles above it, and one
// detail band per row with the column texts, each at its column's left
// edge and cut at its width. Columns wider together than the page are
// drawn smaller, down to two thirds of their size; past that they go on in
// column windows, each a pass over every row with the next run of columns
// on pages of its own, the first columns (what names a row) repeated.
//
//   TFormListas l(origen, ventana);        // asks the paper (a list report)
//   if (l.Tag) l.Previsualiza(ventana);    // the modal preview
//
// A list report computes its columns and rows first (tests read them), then
// builds the pages from them (Construye).

#include "reports/informe.h"

#include "platform/dbf/error.h"

#include <optional>
#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// The centre name of the page headers: key "Nombre" of section "Centro" of
// Dartomel.ini in the program folder, empty when the installation names none.
QString NombreCentro();

// The font, made smaller where needed (down to 6 points), in which a text
// fits in `sitio` report pixels: the titles of columns that stand close
// (what does not fit even then is drawn narrower).
QFont FuenteQueCabe(const QString &texto, QFont fuente, double sitio);

// A column of a list: its title, its left edge and width in report pixels,
// and where its texts come from (a field name, for the reports over a table).
struct ColumnaListado
{
    QString Titulo;
    double Izquierda = 0, Ancho = 0;
    QString Campo;
    // Where its title begins when not at the column's left edge.
    std::optional<double> IzquierdaTitulo;
};

// A column window: which columns of the rows it shows, where they stand.
struct VentanaColumnas
{
    std::vector<std::size_t> Indices;
    std::vector<ColumnaListado> Columnas;
};

class MarcoListado
{
public:
    virtual ~MarcoListado() = default;

    // 1 when the user left the paper dialog with OK, 0 otherwise.
    int Tag = 0;
    // The report the preview shows.
    Informe QR;
    QString Titulo;
    QFont Fuente; // the report font: the grid font
    // The height h and width of "O" in the report font, and the character
    // width w the columns are measured in.
    double AltoLetra = 0, AnchoLetra = 0, AnchoCaracter = 0;
    // The page header's height (BandaTitulo) and the detail band's.
    double AltoTitulo = 75, AltoDetalle = 20;
    std::vector<ColumnaListado> Columnas;
    std::vector<QStringList> Filas;
    // Where the column titles stand in the page header (below 0: their
    // bottom 2 pixels above the header's line) and whether each is as wide
    // as its text rather than its column; the detail texts' font (the
    // report font when left as it is), top and height.
    double ArribaTitulos = -1;
    bool TitulosAjustados = false;
    std::optional<QFont> FuenteFilas;
    double ArribaFilas = 2, AltoFilas = -1;
    // The columns repeated at the left of every column window.
    int ColumnasFijas = 1;
    // Below 1 when Construye drew the columns smaller to fit the page (the
    // columns then hold their places and widths on it).
    double EscalaColumnas = 1;

    // The frame's first steps: the paper dialog (Tag), paper and
    // orientation, the report font and its measures; `menos2`: the
    // character width is that of "O" less 2.
    void PasosMarco(QWidget *duena, bool menos2);
    // The same steps without the dialog (reports printed from code): the
    // paper given, as if the dialog had been accepted.
    void PasosPapel(bool a3, bool apaisado, bool menos2);
    // The report font and its measures alone.
    void MideFuente(bool menos2);
    // The paper the dialog's answer gives: A4 or A3, lying when landscape.
    void PonPapel(bool a3, bool apaisado);
    // A column of n characters at the next left edge (the first at x = 5).
    ColumnaListado &AnadeColumna(const QString &titulo, int caracteres, const QString &campo = {});
    // The pages from the title, columns and rows.
    void Construye();
    // The page header alone: title, centre, product name, date and time, the
    // line and the titles of `columnas` (a report of bands of its own lays
    // them); the exports take the titles of every column.
    void ConstruyeCabecera();
    void ConstruyeCabecera(const std::vector<ColumnaListado> &columnas);
    // The modal preview of the pages; a report without rows says so.
    void Previsualiza(QWidget *padre);

protected:
    // The columns fitted to the page's width: drawn smaller (their places,
    // widths and fonts, EscalaColumnas) into one window that holds them all,
    // or, where that would take them below two thirds of their size, left
    // as they are and shared out among column windows.
    std::vector<VentanaColumnas> Encaja();
    // The titles of `columnas` on a band, at `arriba`, `alto` high, in
    // `fuente` or smaller: each as wide as its column, or as its text
    // (TitulosAjustados) up to the next title, a gap short of it.
    void PonTitulos(BandaInforme &banda, const std::vector<ColumnaListado> &columnas, double arriba,
                    double alto, const QFont &fuente) const;
    // The width the texts of column i of `columnas` take in `fuente`: the
    // column's, short of a gap before the column that begins next to its
    // right (its title's place with `titulos`), so that a full column never
    // runs into the next one at any scale.
    static double AnchoUtil(const std::vector<ColumnaListado> &columnas, std::size_t i, const QFont &fuente,
                            bool titulos = false);

    double x_ = 5;
};

// Tells the user that a report's table could not be read.
void AvisaTablaIlegible(const plat::ErrorTabla &e);

// The print command's protocol of a list report: made with its owner (the
// paper asked), kept in its global pointer, previewed when the user
// confirmed, freed. A table that cannot be read is told, and nothing is
// printed.
template <class Forma, class... Args> void ImprimeListado(Forma *&global, QWidget *duena, Args... args)
{
    try {
        Forma forma(args..., duena);
        global = &forma;
        if (forma.Tag) forma.Previsualiza(duena);
        global = nullptr;
    } catch (const plat::ErrorTabla &e) {
        global = nullptr;
        AvisaTablaIlegible(e);
    }
}
