/*
 * Builds a list report from columns and rows. The paper and font steps set the sheet and the
 * character measures, and AnadeColumna places columns side by side. Construye then fits the
 * columns to the page width and lays the header and one detail band per row into the shared
 * Informe. Encaja either scales every column and font into one window or, below two thirds, splits
 * the columns into windows; each window makes a pass over all rows on pages of its own, with the
 * header rebuilt for its columns. Only the first window's bands give the exports their rows.
 */
#include "reports/listado.h"

#include "core/archivos_textos.h"
#include "core/config.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "reports/confimp.h"
#include "reports/gruporadio.h"
#include "reports/listados_textos.h"
#include "reports/vistaprevia.h"
#include "ui/fuentes.h"
#include "ui/principal.h"

#include <QDir>

QString NombreCentro()
{
    // Without a program folder there is no ini file to read, so the header's centre line stays
    // empty.
    if (plat::DirPrograma().isEmpty()) return {};
    return plat::ArchivoIni(QDir(plat::DirPrograma()).filePath(QStringLiteral("Dartomel.ini")))
        .LeeCadena(u"Centro", u"Nombre", {});
}

void MarcoListado::PonPapel(bool a3, bool apaisado)
{
    // A4 is 210 by 297 mm and A3 is 297 by 420; landscape swaps width and height, so A4 landscape
    // is 297 by 210.
    double ancho = a3 ? 297 : 210, alto = a3 ? 420 : 297;
    if (apaisado) std::swap(ancho, alto);
    QR.Papel.AnchoMm = ancho;
    QR.Papel.AltoMm = alto;
    // Each call resets all margins to 10 mm and the report to one column, whatever an earlier
    // setting held.
    QR.Papel.MargenSup = QR.Papel.MargenIzq = QR.Papel.MargenInf = QR.Papel.MargenDer = 10;
    QR.Papel.Columnas = 1;
}

void MarcoListado::PasosMarco(QWidget *duena, bool menos2)
{
    {
        // The dialog lives only in this block; FormConfImp points at it while it is open and is
        // cleared before the block ends, so the global never outlives it.
        TFormConfImp dialogo(duena);
        FormConfImp = &dialogo;
        TraduceForm(&dialogo);
        // Both groups start at their first item, so an untouched dialog gives A4 portrait.
        dialogo.RGPapel->SetItemIndex(0);
        dialogo.RGOrienta->SetItemIndex(0);
        Tag = dialogo.exec() == plat::RespOk ? 1 : 0;
        // The paper is taken from the dialog even when it was cancelled; only Tag tells whether to
        // print.
        PonPapel(dialogo.RGPapel->ItemIndex() == 1, dialogo.RGOrienta->ItemIndex() == 1);
        FormConfImp = nullptr;
    }
    MideFuente(menos2);
}

void MarcoListado::PasosPapel(bool a3, bool apaisado, bool menos2)
{
    Tag = 1;
    PonPapel(a3, apaisado);
    MideFuente(menos2);
}

void MarcoListado::MideFuente(bool menos2)
{
    // The grid font is used when its name is not empty (first character not zero); otherwise Arial
    // 8.
    Fuente = FuenteRejillaConf.Nombre[0] ? FuenteQt(FuenteRejillaConf) : QFont(QStringLiteral("Arial"), 8);
    AltoLetra = AltoTexto(QStringLiteral("O"), Fuente);
    AnchoLetra = AnchoTexto(QStringLiteral("O"), Fuente);
    // Columns are measured in AnchoCaracter: with menos2, an O 9 pixels wide gives 7 pixels a
    // character, so a 10-character column is 70 pixels.
    AnchoCaracter = menos2 ? AnchoLetra - 2 : AnchoLetra;
}

ColumnaListado &MarcoListado::AnadeColumna(const QString &titulo, int caracteres, const QString &campo)
{
    ColumnaListado c;
    c.Titulo = titulo;
    c.Izquierda = x_;
    c.Ancho = caracteres * AnchoCaracter;
    c.Campo = campo;
    x_ += c.Ancho;
    Columnas.push_back(c);
    // The reference is to the element inside Columnas, so it stays valid only until the next
    // push_back, which may move the vector's storage.
    return Columnas.back();
}

QFont FuenteQueCabe(const QString &texto, QFont fuente, double sitio)
{
    const double a = AnchoTexto(texto, fuente);
    // The size scales by room over width, never below 6 points nor above the current size: a
    // 10-point title 120 pixels wide gets 6.67 points in 80 pixels and 6 points in 30. Fonts sized
    // in pixels (point size not above 0) come back unchanged.
    if (a > sitio && sitio > 0 && fuente.pointSizeF() > 0)
        fuente.setPointSizeF(std::min(fuente.pointSizeF(), std::max(6.0, fuente.pointSizeF() * sitio / a)));
    return fuente;
}

void MarcoListado::ConstruyeCabecera()
{
    ConstruyeCabecera(Columnas);
}

void MarcoListado::ConstruyeCabecera(const std::vector<ColumnaListado> &columnas)
{
    QR.Titulo = Titulo;
    BandaInforme &cab = QR.CabeceraPagina;
    // The band is replaced whole, so a rebuild for another column window drops the titles of the
    // one before.
    cab = BandaInforme{};
    cab.Alto = AltoTitulo;
    // The header's parts are fractions of the column width: title 60%, product name 15%, date and
    // time the last 25%, right aligned.
    const double ancho = QR.AnchoColumna();
    QFont arial8(QStringLiteral("Arial"), 8);
    QFont negrita(arial8);
    negrita.setBold(true);
    cab.Texto({0, 0, ancho * 0.6, 16}, Titulo, negrita);
    cab.Texto({0, 18, ancho * 0.6, 16}, NombreCentro(), arial8);
    cab.Texto({ancho * 0.6, 0, ancho * 0.15, 16}, QStringLiteral("Dartomel"), arial8);
    ElementoInforme &fecha = cab.Texto({ancho * 0.75, 0, ancho * 0.25, 16}, QString(), arial8);
    fecha.Expr = Expresion::FechaHora;
    fecha.Alineacion = Qt::AlignRight | Qt::AlignTop;
    cab.Linea({0, AltoTitulo - 1}, {ancho, AltoTitulo - 1});
    QR.TitulosColumnas.clear();
    // The export titles come from every column, not only the window's, since each exported row
    // carries all its cells.
    for (const ColumnaListado &c : Columnas)
        QR.TitulosColumnas << c.Titulo;
    // By default the titles sit just above the line: with AltoTitulo 75 and AltoLetra 14 they run
    // from 59 to 73, and the line is at 74.
    const double arriba = ArribaTitulos < 0 ? AltoTitulo - AltoLetra - 2 : ArribaTitulos;
    PonTitulos(cab, columnas, arriba, AltoLetra, Fuente);
}

namespace {

// What keeps two columns apart: a blank of the font they are drawn in, at
// least 2 pixels.
double Separacion(const QFont &fuente)
{
    return std::max(2.0, AnchoTexto(QStringLiteral(" "), fuente));
}

} // namespace

double MarcoListado::AnchoUtil(const std::vector<ColumnaListado> &columnas, std::size_t i,
                               const QFont &fuente, bool titulos)
{
    const auto izquierda = [titulos](const ColumnaListado &c) {
        return titulos ? c.IzquierdaTitulo.value_or(c.Izquierda) : c.Izquierda;
    };
    const ColumnaListado &c = columnas[i];
    const double x = izquierda(c);
    double derecha = x + c.Ancho;
    for (const ColumnaListado &o : columnas)
        if (izquierda(o) > x) derecha = std::min(derecha, izquierda(o) - Separacion(fuente));
    return std::max(derecha - x, 1.0);
}

void MarcoListado::PonTitulos(BandaInforme &banda, const std::vector<ColumnaListado> &columnas, double arriba,
                              double alto, const QFont &fuente) const
{
    const double ancho = QR.AnchoColumna();
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        const ColumnaListado &c = columnas[i];
        const double izquierda = c.IzquierdaTitulo.value_or(c.Izquierda);
        // A title longer than its column is set smaller, so that the narrow
        // columns keep their titles readable, and drawn narrower where even
        // that is too wide.
        double a = AnchoUtil(columnas, i, fuente, true);
        // The font is sized for one pixel less than the usable width; Comprime then narrows
        // whatever still overflows.
        QFont f = FuenteQueCabe(c.Titulo, fuente, a - 1);
        if (TitulosAjustados) {
            // As wide as its text; a text that would run into the next title
            // is set smaller.
            const ColumnaListado *s = i + 1 < columnas.size() ? &columnas[i + 1] : nullptr;
            // The room runs up to the next title in vector order, or to the column width for the
            // last one, less a gap.
            const double sitio =
                (s ? s->IzquierdaTitulo.value_or(s->Izquierda) : ancho) - izquierda - Separacion(fuente);
            f = FuenteQueCabe(c.Titulo, fuente, sitio);
            a = std::min(AnchoTexto(c.Titulo, f), std::max(sitio, 1.0));
        }
        banda.Texto({izquierda, arriba, a, alto}, c.Titulo, f).Comprime = true;
    }
}

namespace {

// The smallest scale the columns are drawn at to fit the page.
constexpr double kEscalaMinima = 2.0 / 3.0;

// The column windows of columns that do not fit `ancho`: each the first
// `fijas` columns (unless they take half the page) and the next run that
// fits beside them, moved left to where the first window's run begins; at
// least one column a window.
std::vector<VentanaColumnas> Ventanas(const std::vector<ColumnaListado> &columnas, double ancho, int fijas)
{
    // The fixed count is clamped to the number of columns; fixed columns that end past half the
    // width are not repeated at all.
    std::size_t nFijas = std::min(std::size_t(std::max(fijas, 0)), columnas.size());
    const double finFijas = nFijas ? columnas[nFijas - 1].Izquierda + columnas[nFijas - 1].Ancho : 0;
    if (finFijas > ancho / 2) nFijas = 0;
    std::vector<VentanaColumnas> r;
    // The do-while takes at least one column a window, so a column wider than the page still moves
    // the loop on; when every column is fixed, no window is made.
    for (std::size_t i = nFijas; i < columnas.size();) {
        VentanaColumnas v;
        for (std::size_t f = 0; f < nFijas; ++f) {
            v.Indices.push_back(f);
            v.Columnas.push_back(columnas[f]);
        }
        // The run begins where the first window's does.
        const double desplaz = columnas[i].Izquierda - columnas[nFijas].Izquierda;
        do {
            ColumnaListado c = columnas[i];
            c.Izquierda -= desplaz;
            if (c.IzquierdaTitulo) *c.IzquierdaTitulo -= desplaz;
            v.Indices.push_back(i);
            v.Columnas.push_back(c);
            ++i;
        } while (i < columnas.size() && columnas[i].Izquierda + columnas[i].Ancho - desplaz <= ancho);
        r.push_back(std::move(v));
    }
    return r;
}

QFont Escalada(QFont f, double escala)
{
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * escala);
    return f;
}

} // namespace

std::vector<VentanaColumnas> MarcoListado::Encaja()
{
    const double ancho = QR.AnchoColumna();
    double derecha = 0;
    for (const ColumnaListado &c : Columnas)
        derecha = std::max(derecha, c.Izquierda + c.Ancho);
    // A4 portrait gives about 718 pixels. Columns reaching 900 give 0.80 and are drawn scaled;
    // columns reaching 1200 give 0.60, below two thirds, so windows are used instead.
    EscalaColumnas = derecha > ancho ? ancho / derecha : 1;
    std::vector<VentanaColumnas> ventanas;
    // Columns, title places and fonts change in place, so a second call would scale the already
    // scaled values again.
    if (EscalaColumnas >= kEscalaMinima) {
        // Drawn smaller, every column on the page.
        for (ColumnaListado &c : Columnas) {
            c.Izquierda *= EscalaColumnas;
            c.Ancho *= EscalaColumnas;
            if (c.IzquierdaTitulo) *c.IzquierdaTitulo *= EscalaColumnas;
        }
        if (EscalaColumnas < 1) {
            Fuente = Escalada(Fuente, EscalaColumnas);
            if (FuenteFilas) FuenteFilas = Escalada(*FuenteFilas, EscalaColumnas);
        }
        VentanaColumnas v;
        v.Columnas = Columnas;
        for (std::size_t i = 0; i < Columnas.size(); ++i)
            v.Indices.push_back(i);
        ventanas.push_back(std::move(v));
    } else {
        EscalaColumnas = 1;
        ventanas = Ventanas(Columnas, ancho, ColumnasFijas);
    }
    return ventanas;
}

void MarcoListado::Construye()
{
    const std::vector<VentanaColumnas> ventanas = Encaja();
    // The row font is read after Encaja, so it carries the scale applied there.
    const QFont fuente = FuenteFilas.value_or(Fuente);
    // By default the text box fills the band below its top offset: 20 minus 2 gives 18.
    const double alto = AltoFilas < 0 ? AltoDetalle - ArribaFilas : AltoFilas;
    for (std::size_t w = 0; w < ventanas.size(); ++w) {
        const VentanaColumnas &v = ventanas[w];
        std::vector<double> anchos;
        for (std::size_t i = 0; i < v.Columnas.size(); ++i)
            anchos.push_back(AnchoUtil(v.Columnas, i, fuente));
        // The header is rebuilt for this window's columns before any of its rows are laid, so the
        // pages those rows open carry its titles.
        ConstruyeCabecera(v.Columnas);
        // Every window after the first starts on a new page.
        if (w > 0) QR.NuevaPagina();
        for (const QStringList &fila : Filas) {
            BandaInforme b;
            b.Alto = AltoDetalle;
            for (std::size_t i = 0; i < v.Columnas.size(); ++i) {
                // A row shorter than the columns leaves the missing cells out instead of reading
                // past its end.
                if (v.Indices[i] >= std::size_t(fila.size())) continue;
                const ColumnaListado &c = v.Columnas[i];
                // A text longer than its column prints whole, narrower.
                b.Texto({c.Izquierda, ArribaFilas, anchos[i], alto}, fila[qsizetype(v.Indices[i])], fuente)
                    .Comprime = true;
            }
            // The exports take each row once, whole.
            b.Celdas = fila;
            b.Exporta = w == 0;
            QR.Detalle(b);
        }
    }
}

void MarcoListado::Previsualiza(QWidget *padre)
{
    // No pages means no detail band was laid, as in a report without rows. Otherwise the global
    // preview is called with ::, because inside this member the bare name would find the member
    // itself.
    if (QR.Paginas().empty()) {
        plat::Ui().Caja(MensajeF(txt::Otros::SListaVacia, {Titulo}), TituloInformacion,
                        plat::Icono::Informacion, plat::Botones::Ok);
        return;
    }
    ::Previsualiza(QR, padre);
}

void AvisaTablaIlegible(const plat::ErrorTabla &e)
{
    // The generic could-not-open message is followed, on a new line, by the table error's own
    // text.
    plat::Ui().Caja(Mensaje(txt::Otros::SImposibleAbrir) + QLatin1Char('\n') + e.Texto(), TituloAtencion,
                    plat::Icono::Exclamacion, plat::Botones::Ok);
}
