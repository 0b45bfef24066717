/*
 * Prints the timetables of every teacher, group or room as one table. ImprimeHorarios takes the
 * timetable view in front and builds a TFormHorarios over its rows in the view's order.
 * PreparaPagina must run first: it sets the metrics, the columns per page and the number of column
 * windows that Construye and Fila read. Construye builds one band per row for every window, sets
 * each window's header, then hands the bands to the report with a page break between windows. A
 * global column index g maps to day g / HorasPorDia and hour g % HorasPorDia.
 */
#include "reports/horarios.h"

#include "core/principal.h"
#include "core/textos.h"
#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "engine/vistas.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "reports/celdaimpresa.h"
#include "reports/horarios_textos.h"
#include "reports/listado.h"
#include "reports/vistaprevia.h"
#include "solution/soluc.h"
#include "ui/colores.h"
#include "ui/combobusqueda.h"
#include "ui/fuentes.h"
#include "ui/paginas.h"
#include "ui/principal.h"

#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QLineEdit>

namespace {

// Background of the headings and row names when the layout is not a draft.
const QColor kPlata(192, 192, 192);
// The lines of a half of a printed cell at most.
constexpr int kMaxLineasMitad = 10;

} // namespace

// Teachers use ListaProf, groups ListaGrup, and any other kind ListaAula.
TFormHorarios::TFormHorarios(ConfCelda &conf, int tipo, std::vector<int> filas)
    : ConfImpresion(conf), TipoInforme(tipo), TablaRecursos(tipo == kVistaProfes   ? ListaProf
                                                            : tipo == kVistaGrupos ? ListaGrup
                                                                                   : ListaAula),
      OrdenFilas(std::move(filas))
{
    QR.Titulo = QStringLiteral("Horarios");
}

// Index 0 up to the last slot is for cell slots, 11 to 20 for the header elements, 22 for free
// text and the overflow mark, 23 for the headings and 24 for the row names.
QFont TFormHorarios::Fuente(int i) const
{
    return FuenteQt(ConfImpresion.Fuentes[i]);
}

bool TFormHorarios::PreparaPagina()
{
    AjustaVistaADatos(ConfImpresion);
    ConfCeldaRec &r = ConfImpresion.Rec;
    PonPapelDeConf(QR.Papel, r);

    const QString o = QStringLiteral("O");
    AltoTextoFila = AltoTexto(o, Fuente(24)) + 2;
    AltoTextoCabecera = AltoTexto(o, Fuente(23)) + 2;
    // The nominal cell height, e.g. AltoCelda 10, NLineas 2 with half hours gives 10 * 2 * 2 + 4 =
    // 44.
    AltoCelda = r.AltoCelda * r.NLineas * (MediasHoras ? 2 : 1) + 4;

    // Clamped before MideColumnasHorarios so the columns are counted only over hours that exist.
    if (r.HoraHasta > NHoras) r.HoraHasta = NHoras;
    if (r.HoraDesde < 1) r.HoraDesde = 1;
    const ColumnasHorarios c = MideColumnasHorarios(ConfImpresion, TipoInforme, QR.Papel);
    AnchoColumna = c.AnchoColumna;
    AnchoNombres = c.AnchoNombres;
    HorasPorDia = c.HorasPorDia;
    ColumnasPorPagina = c.PorPagina;
    NumPaginas = c.Paginas;
    // No window means not even one column fits beside the names.
    return NumPaginas > 0;
}

void TFormHorarios::TextoCabecera(int pagina)
{
    const ConfCeldaRec &r = ConfImpresion.Rec;
    BandaInforme &b = QR.CabeceraPagina;
    // Reset on every call, so each column window gets its own header, replacing the previous one.
    b = BandaInforme{};
    // The configured header height plus room for the two heading lines, days above hours.
    b.Alto = std::trunc(r.AltoCabecera + 2 * AltoTextoCabecera);
    const QFont arial8(QStringLiteral("Arial"), 8);
    auto texto = [&](double x, double y, const QString &t, const QFont &f) -> ElementoInforme & {
        ElementoInforme &e =
            b.Texto(QRectF(x, y, AnchoTexto(t, f) + 4, AltoTexto(QStringLiteral("O"), f) + 2), t, f);
        // Measured for "P.: 999": a longer page number prints narrower.
        e.Comprime = true;
        return e;
    };
    bool dmk = false, cen = false;
    // Ten configurable header slots, each with its own font 11 + i; tags 1 to 4 are the program
    // name, the centre, the title and the page number, and other tags print nothing.
    for (int i = 0; i < 10; ++i) {
        const int tag = TagCabecera(r.CodCabecera[i]);
        const std::int32_t *q = r.RectCabecera[i];
        const QFont f = Fuente(11 + i);
        if (tag == 1) {
            dmk = true;
            texto(q[0], q[1], QStringLiteral("Dartomel"), f);
        } else if (tag == 2) {
            cen = true;
            texto(q[0], q[1], NombreCentro(), f);
        } else if (tag == 3) {
            texto(q[0], q[1],
                  plat::DesdeAnsi(TituloHorario) + QStringLiteral(" x ") +
                      plat::DesdeAnsi(TipoInforme == kVistaProfes   ? TituloProfesor
                                      : TipoInforme == kVistaGrupos ? TituloGrupo
                                                                    : TituloAula),
                  f);
        } else if (tag == 4) {
            // Measured on a three-digit sample so the box is wide enough; the number itself is
            // appended when the band is placed on each page.
            ElementoInforme &e = texto(q[0], q[1], QStringLiteral("P.: 999"), f);
            e.Texto = QStringLiteral("P.: ");
            e.Expr = Expresion::Pagina;
        }
    }
    // The program name and the centre always print: when no slot holds them, they go at the top
    // left in Arial 8, the centre at x 120.
    if (!dmk) texto(0, 0, QStringLiteral("Dartomel"), arial8);
    if (!cen) texto(120, 0, NombreCentro(), arial8);

    auto estilo = [&](ElementoInforme &e) {
        e.Fondo = r.Borrador ? QColor(Qt::white) : kPlata;
        e.Lados = r.Borrador || !r.Lineas ? 0 : ElementoInforme::kTodos;
    };
    // Columns past the last day are skipped, so the last window may be partial. E.g. HorasPorDia 6
    // and 8 columns per page: page 1, j 0 gives g 8, day 1, hour offset 2.
    for (int j = 0; j < ColumnasPorPagina; ++j) {
        const int g = pagina * ColumnasPorPagina + j;
        const int dia = g / HorasPorDia, desplaz = g % HorasPorDia;
        if (dia >= NDias) continue;
        const double x = j * AnchoColumna + AnchoNombres + 2;
        // A day heading starts at the first column of a day, or at the page's first column when
        // the day carries over, and spans the day's columns left on the page: offset 2 gives min(6
        // - 2, 8 - 0) = 4 columns.
        if (j == 0 || desplaz == 0) {
            const int resto = std::min(HorasPorDia - desplaz, ColumnasPorPagina - j);
            ElementoInforme &d = b.Texto(QRectF(x, b.Alto - 2 * AltoTextoCabecera - 4,
                                                resto * AnchoColumna - 4, AltoTextoCabecera - 2),
                                         QLatin1Char(' ') + NombresDias[dia], Fuente(23));
            d.Comprime = true;
            estilo(d);
        }
        ElementoInforme &h =
            b.Texto(QRectF(x, b.Alto - AltoTextoCabecera - 2, AnchoColumna - 4, AltoTextoCabecera - 2),
                    QLatin1Char(' ') + TextoHora((r.HoraDesde + desplaz - 1) * 2), Fuente(23));
        estilo(h);
    }
}

BandaInforme TFormHorarios::Fila(int x, int pagina)
{
    const ConfCeldaRec &r = ConfImpresion.Rec;
    // The cells of resource x; the bands are built from its layers.
    CeldasImpresas celdas(ConfImpresion, {TablaRecursos, x}, true);
    // The row is as high as its fullest cell needs, each half at least the
    // layout's lines.
    int lineasArriba = r.NLineas, lineasAbajo = MediasHoras ? r.NLineas : 0;
    // The first pass only measures, so every cell of the row shares one height.
    for (int w = 0; w < ColumnasPorPagina; ++w) {
        const int g = pagina * ColumnasPorPagina + w;
        const int dia = g / HorasPorDia, E = (r.HoraDesde + g % HorasPorDia - 1) * 2;
        if (dia >= NDias) continue;
        lineasArriba = std::max(lineasArriba, celdas.LineasCelda(dia, E));
        if (MediasHoras) lineasAbajo = std::max(lineasAbajo, celdas.LineasCelda(dia, E + 1));
    }
    // Caps each half at kMaxLineasMitad; lines beyond that are counted in the overflow mark
    // instead.
    lineasArriba = std::min(lineasArriba, kMaxLineasMitad);
    lineasAbajo = std::min(lineasAbajo, kMaxLineasMitad);
    const double alto = r.AltoCelda;
    // E.g. alto 10 with 3 lines above and 2 below gives 10 * 5 + 4 = 54.
    const double altoCelda = alto * (lineasArriba + lineasAbajo) + 4;
    BandaInforme b;
    b.Alto = std::trunc(altoCelda + 3);
    // No lines means no frame pen, and a draft uses dotted frames.
    const Qt::PenStyle pluma = !r.Lineas ? Qt::NoPen : r.Borrador ? Qt::DotLine : Qt::SolidLine;
    // Teachers are named by NOMBRE, groups and rooms by ABREV.
    const QString nombre = TipoInforme == kVistaProfes ? TextoCampo(TablaRecursos[x].NOMBRE)
                                                       : TextoCampo(TablaRecursos[x].ABREV);
    ElementoInforme &etiqueta =
        b.Texto(QRectF(0, 2, AnchoNombres - 4, AltoTextoFila), QLatin1Char(' ') + nombre, Fuente(24));
    etiqueta.Fondo = r.Borrador ? QColor(Qt::white) : kPlata;
    etiqueta.Lados = r.Borrador || !r.Lineas ? 0 : ElementoInforme::kTodos;
    etiqueta.Ajusta = true;
    // The exported cells start with the name, then one cell per column of this window.
    b.Celdas << nombre;

    const int ultimo = UltimoSlotCelda(r);
    int diaLleno = -1;
    for (int w = 0; w < ColumnasPorPagina; ++w) {
        const int g = pagina * ColumnasPorPagina + w;
        const int dia = g / HorasPorDia, desplaz = g % HorasPorDia;
        if (dia >= NDias) continue;
        // Consecutive columns share a day, so each day is filled once.
        if (dia != diaLleno) {
            celdas.LlenaDia(dia);
            diaLleno = dia;
        }
        const double xc = w * AnchoColumna + AnchoNombres + 2;
        const int E = (r.HoraDesde + desplaz - 1) * 2;
        // s is the slot in the week's half-hour grid, day * NHoras * 2 + E.
        const int s = dia * NHoras * 2 + E;
        const int textoArriba = BuscaTextoLibre(dia, E, TablaRecursos, x);
        // The lower half exists only with half hours; -1 means no free text.
        const int textoAbajo = MediasHoras ? BuscaTextoLibre(dia, E + 1, TablaRecursos, x) : -1;

        auto marco = [&](double arriba, double altoMarco) {
            ElementoInforme &m = b.Recuadro(QRectF(xc, arriba, AnchoColumna - 2, altoMarco),
                                            pluma == Qt::NoPen ? 0 : ElementoInforme::kTodos);
            m.Pluma = pluma;
            // Frames sort before the line backgrounds at -1 and the overflow mark at 1, so they
            // are painted first.
            m.Orden = -2;
        };
        QStringList textos;
        // One line of the cell from what PintaCelda or the free text left.
        auto pinta = [&](const LineaImpresa &l, int k) {
            const double y = alto * k + 4;
            if (l.Tipo == LineaImpresa::Clase::TextoLibre) {
                b.Texto(QRectF(xc + 3, alto * k + 5, AnchoColumna - 7, alto), l.Texto, Fuente(22)).Comprime =
                    true;
                textos << l.Texto;
                return;
            }
            ElementoInforme &f = b.Recuadro(QRectF(xc + 1, y, AnchoColumna - 5, alto), 0);
            f.Fondo = l.Fondo;
            f.EstiloFondo = EstiloBrocha(l.EstiloFondo);
            f.Orden = -1;
            QStringList linea;
            for (int j = 0; j <= ultimo; ++j) {
                if (!SlotEnUso(r.CodCelda[j]) || l.Elementos[j].isEmpty()) continue;
                const std::int32_t *q = r.RectCelda[j];
                ElementoInforme &e =
                    b.Texto(QRectF(xc + q[0] + 5, q[1] + alto * k + 4, q[2] - q[0] - 1, alto), l.Elementos[j],
                            Fuente(j));
                e.Tinta = l.Tinta;
                e.Comprime = true;
                linea << l.Elementos[j];
            }
            textos << linea.join(QLatin1Char(' '));
        };
        // The sessions of a half from line `desde`, then its free text; what
        // the half's lines cannot hold is marked on its last.
        auto mitad = [&](int media, int desde, int hasta, int texto) {
            int G = desde, acabado = -1;
            std::int32_t capas[10];
            for (int k = 0; k < 10; ++k)
                capas[k] = celdas.Capa(k, media);
            for (const LineaCelda &c : LineasDeCelda(capas, 10, dia * NHoras * 2 + media, TablaRecursos, -1)) {
                if (G >= hasta) break;
                if (c.Anillo == acabado) continue;
                LineaImpresa l;
                const int res = celdas.PintaCelda(c.Sesion, dia, G, media, l, G == desde, media);
                if (res == 1) pinta(l, G++);
                if (res == -2) acabado = c.Anillo;
            }
            // mas is the session lines needed minus those painted, never negative.
            int mas =
                std::max(0, LineasSesionCelda(TablaRecursos, x, dia * NHoras * 2 + media, celdas.Acumula()) -
                                (G - desde));
            if (const TextoLibreRec *tl = texto >= 0 ? RegTextoLibre(texto) : nullptr) {
                // Up to five free-text lines; each non-empty line i goes to line G + i, and one
                // past `hasta` adds to the overflow count.
                for (int i = 0; i <= 4; ++i) {
                    LineaImpresa l;
                    l.Tipo = LineaImpresa::Clase::TextoLibre;
                    l.Texto = TextoCampo(tl->Lineas[i]);
                    if (l.Texto.isEmpty()) continue;
                    if (G + i < hasta)
                        pinta(l, G + i);
                    else
                        ++mas;
                }
            } else if (G == desde) {
                LineaImpresa l;
                celdas.PintaCelda(-1, dia, desde, media, l, true, media);
                pinta(l, desde);
            }
            // The mark goes right-aligned on the half's last line over a white box; a half with no
            // lines gets none.
            if (mas > 0 && hasta > desde) {
                const QString marca = MarcaMas(mas);
                const double ancho = AnchoTexto(marca, Fuente(22)) + 2;
                ElementoInforme &m =
                    b.Texto(QRectF(xc + AnchoColumna - 5 - ancho, alto * (hasta - 1) + 4, ancho, alto), marca,
                            Fuente(22));
                m.Fondo = Qt::white;
                m.Tinta = kColorMas;
                m.Orden = 1;
                textos << marca;
            }
        };

        // When the lower half has no free text and its layer 0 is connected to the upper's, one
        // frame covers the whole cell and only the upper half is painted.
        const bool unidas = MediasHoras && textoAbajo < 0 &&
                            ComparaConectadas(celdas.Capa(0, E + 1), celdas.Capa(0, E), s + 1, s);
        marco(2, !MediasHoras || unidas ? altoCelda - 2 : alto * lineasArriba + 1);
        mitad(E, 0, lineasArriba, textoArriba);
        if (MediasHoras && !unidas) {
            marco(alto * lineasArriba + 2, alto * lineasAbajo + 1);
            mitad(E + 1, lineasArriba, lineasArriba + lineasAbajo, textoAbajo);
        }
        // One exported cell per column, its lines joined by " / ".
        b.Celdas << textos.join(QStringLiteral(" / "));
    }
    return b;
}

QList<int> TFormHorarios::HorasUnidas(int x, const QStringList &celdas) const
{
    // Joined as the timetable of one joins the rows of such a session: not
    // when the layout writes in every cell, nor for rooms, which write in
    // every row.
    QList<int> r;
    const ConfCeldaRec &c = ConfImpresion.Rec;
    const std::int32_t *ocup = Ocupacion(TablaRecursos, x);
    // An empty result joins nothing: the layout repeats in every cell, the rows are rooms, or the
    // resource has no occupation.
    if (c.RepEnCadaCelda || TablaRecursos == ListaAula || !ocup) return r;
    // With half hours the slot before is the previous hour's lower half; without them it is that
    // hour's start, two halves back.
    const int atras = MediasHoras ? 1 : 2;
    for (int d = 0; d < NDias; ++d)
        for (int h = 1; h < HorasPorDia; ++h) {
            // Offset 1 skips the name. E.g. 6 hours per day, day 1, hour 2 gives k = 9. Hour 0 of
            // a day never joins the day before.
            const int k = 1 + d * HorasPorDia + h;
            // Only a non-empty cell equal to the one at its left can join it.
            if (k >= celdas.size() || celdas[k].isEmpty() || celdas[k] != celdas[k - 1]) continue;
            const int s = d * NHoras * 2 + (c.HoraDesde + h - 1) * 2;
            if (s - atras >= 0 && s < kCeldasCuadro &&
                ComparaConectadasRecurso(ocup[s], ocup[s - atras], s, s - atras, TablaRecursos, x))
                r << k;
        }
    return r;
}

void TFormHorarios::Construye()
{
    const ConfCeldaRec &r = ConfImpresion.Rec;
    // The exports take each row once, whole: its name and every day and
    // hour, under titles that say which.
    QR.TitulosColumnas = QStringList{plat::DesdeAnsi(TipoInforme == kVistaProfes   ? TituloProfesor
                                                     : TipoInforme == kVistaGrupos ? TituloGrupo
                                                                                   : TituloAula)};
    for (int d = 0; d < NDias; ++d)
        for (int h = 0; h < HorasPorDia; ++h)
            QR.TitulosColumnas << NombresDias[d] + QLatin1Char(' ') + TextoHora((r.HoraDesde + h - 1) * 2);
    std::vector<std::vector<BandaInforme>> ventanas(std::size_t(std::max(NumPaginas, 0)));
    int contador = 0;
    for (int x : OrdenFilas) {
        // contador counts only resources in range, so the filter's range is by position among
        // them.
        if (x < 0 || x >= CuentaRecursos(TablaRecursos)) continue;
        ++contador;
        const QString abrev = TextoCampo(TablaRecursos[x].ABREV);
        if (!Filtro.Deja(contador, abrev, TextoCampo(TablaRecursos[x].DEPART), TipoInforme == kVistaProfes))
            continue;
        QStringList entera;
        for (int p = 0; p < NumPaginas; ++p) {
            BandaInforme b = Fila(x, p);
            // Later windows drop their name cell, so `entera` holds the name once, then every day
            // and hour.
            entera << (p == 0 ? b.Celdas : b.Celdas.mid(1));
            ventanas[std::size_t(p)].push_back(std::move(b));
        }
        const QList<int> unidas = HorasUnidas(x, entera);
        for (int p = 0; p < NumPaginas; ++p) {
            BandaInforme &b = ventanas[std::size_t(p)].back();
            // Every window's band carries the whole row, but only window 0 exports it, so each row
            // is exported once.
            b.Celdas = entera;
            b.SiguenIzquierda = unidas;
            b.Exporta = p == 0;
        }
    }
    for (int p = 0; p < NumPaginas; ++p) {
        // The header is set before the break, because the new page begins at the next Detalle,
        // which places the header then in force.
        TextoCabecera(p);
        if (p > 0) QR.NuevaPagina();
        for (const BandaInforme &b : ventanas[std::size_t(p)])
            QR.Detalle(b);
    }
}

void ImprimeHorarios(QWidget *duena)
{
    // The view is the timetable tab in front.
    const auto imprime = [duena](int tipo, ConfCelda &conf, FiltroHorarios &filtro) {
        TMarcoSoluc *m = MarcoSoluc;
        // The rows in the view's order, the one its positions count in.
        const std::vector<int> filas = RecursosEnOrden(m, tipo);
        TFormHorarios f(conf, tipo, filas);
        f.Filtro = filtro;
        // Points NBuscaAbrev at the count of the kind being printed.
        NBuscaAbrev = tipo == kVistaProfes ? &NProf : tipo == kVistaGrupos ? &NGrup : &NAula;
        bool cabe = false;
        {
            // The busy cursor lasts only through layout and build; its scope closes before the
            // preview.
            plat::CursorOcupado reloj;
            cabe = f.PreparaPagina();
            if (cabe) f.Construye();
        }
        // When no column fits, a warning shows instead of the preview.
        if (cabe)
            Previsualiza(f.QR, duena);
        else
            plat::Ui().Caja(Mensaje(txt::Otros::SNoCabeColumna), TituloAtencion, plat::Icono::Exclamacion,
                            plat::Botones::Ok);
    };
    // Only the teacher, group and room views can print.
    ImprimeVistaAlFrente(duena, kVistaProfes, kVistaAulas, imprime);
}
