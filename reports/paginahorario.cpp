/*
 * Measures how a print layout's days and hours fit a paper, for both the timetable prints and
 * their options dialog: the paper sizes offered, the header codes, the copy of a layout record's
 * paper into a PapelInforme, and widths taken from the layout's fonts. Each measure builds a
 * throwaway Informe holding the paper and reads its pixel sizes from it, so no printer or page is
 * needed. EscalaHorario builds on AnchoColumnaHoras, and MideSitioHorario uses the one-timetable
 * or the all-rows measures by view. The layout is only read, never changed.
 */
#include "reports/paginahorario.h"

#include "reports/celdaimpresa.h"
#include "solution/soluc.h"
#include "ui/fuentes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The page columns a layout can hold: seven days of twenty hours.
constexpr int kMaxColumnasPagina = 140;

} // namespace

// Sizes are in millimetres, width first as each name gives it. Letter, Legal and Tabloid name
// their longer side first, so readers that care about orientation take the shorter and longer side
// instead. The first row is the user-defined entry, and the empty row of width 0 ends the list for
// the loops that fill the size combo.
const PapelRec TablaPapeles[] = {
    {"Definido por el usuario", 210, 210},
    {"4A0 1682 × 2378", 1682, 2378},
    {"2A0 1189 × 1682", 1189, 1682},
    {"A0 841 × 1189", 841, 1189},
    {"A1 594 × 841", 594, 841},
    {"A2 420 × 594", 420, 594},
    {"A3 297 × 420", 297, 420},
    {"A4 210 × 297", 210, 297},
    {"A5 148 × 210", 148, 210},
    {"A6 105 × 148", 105, 148},
    {"A7 74 × 105", 74, 105},
    {"A8 52 × 74", 52, 74},
    {"A9 37 × 52", 37, 52},
    {"A10 26 × 37", 26, 37},
    {"B0 1000 × 1414", 1000, 1414},
    {"B1 707 × 1000", 707, 1000},
    {"B2 500 × 707", 500, 707},
    {"B3 353 × 500", 353, 500},
    {"B4 250 × 353", 250, 353},
    {"B5 176 × 250", 176, 250},
    {"B6 125 × 176", 125, 176},
    {"B7 88 × 125", 88, 125},
    {"B8 62 × 88", 62, 88},
    {"B9 44 × 62", 44, 62},
    {"B10 31 × 44", 31, 44},
    {"C0 917 × 1297", 917, 1297},
    {"C1 648 × 917", 648, 917},
    {"C2 458 × 648", 458, 648},
    {"C3 324 × 458", 324, 458},
    {"C4 229 × 324", 229, 324},
    {"C5 162 × 229", 162, 229},
    {"C6 114 × 162", 114, 162},
    {"C7 81 × 114", 81, 114},
    {"C8 57 × 81", 57, 81},
    {"C9 40 × 57", 40, 57},
    {"C10 28 × 40", 28, 40},
    {"Pliego 320 × 480", 320, 480},
    {"Folio 220 × 320", 220, 320},
    {"Cuartilla  160 × 220", 160, 220},
    {"Octavilla 110 × 160", 110, 160},
    {"Letter (Carta) 279 × 216", 279, 216},
    {"Legal (Oficio) 356 × 216", 356, 216},
    {"Tabloid 432 × 279", 432, 279},
    {"", 0, 0},
};

// Tags follow the order of CodigosCabecera, so "Dmk" gives 1 and "Tut" gives 10. A null pointer,
// or a code such as "." that stored layouts use for an empty slot, gives 0.
int TagCabecera(const char *codigo)
{
    // strncmp stops at the first terminator, so the 5-byte limit never cuts a code of up to four
    // letters, and "Tit" matches a stored "Tit" but not "Titx".
    for (int i = 0; i < 10; ++i)
        if (codigo && std::strncmp(codigo, CodigosCabecera[i], 5) == 0) return i + 1;
    return 0;
}

// Only the size and the four margins come from the record. The record's own column count is left
// to the callers, which set it only for the one-timetable print.
void PonPapelDeConf(PapelInforme &papel, const ConfCeldaRec &r)
{
    papel.AnchoMm = r.AnchoPapel;
    papel.AltoMm = r.AltoPapel;
    papel.MargenSup = r.MargenSup;
    papel.MargenIzq = r.MargenIzq;
    papel.MargenInf = r.MargenInf;
    papel.MargenDer = r.MargenDer;
    papel.Columnas = 1;
}

// The hour column's width unscaled: the widest hour text of the rows shown
// in the hour column's font, at least 10, and 10 more; 5 when hidden.
double AnchoColumnaHoras(const ConfCelda &conf, int primera, int ultima)
{
    if (conf.Rec.OcultarColumnaHoras) return 5;
    // Fuentes[24] is the first-column font that the options dialog edits through BFuenteColum0.
    const QFont f = FuenteQt(conf.Fuentes[24]);
    double ancho = 10;
    for (int h = primera; h <= ultima; ++h)
        for (int m = 0; m < 2; ++m)
            ancho = std::max(ancho, AnchoTexto(TextoHora((h - 1) * 2 + m), f));
    return ancho + 10;
}

double EscalaHorario(const ConfCelda &conf, const PapelInforme &papel)
{
    Informe medida;
    medida.Papel = papel;
    const ConfCeldaRec &r = conf.Rec;
    // A cell width of 0 or less falls back to 100 pixels for each day. Otherwise the 4 added
    // pixels are the day's padding, the same value MideSitioHorario and MideColumnasHorarios use.
    const double anchoDia = r.AnchoCelda > 0 ? r.AnchoCelda + 4 : 100;
    const double necesario =
        AnchoColumnaHoras(conf, std::max(1, int(r.HoraDesde)), std::min(int(r.HoraHasta), int(NHoras))) + 2 +
        NDias * anchoDia;
    // Worked example: an hour column of 50, the 2-pixel gap, and 5 days at a cell width of 96 (100
    // each) need 552. A usable width of 500 then gives a scale of 500/552, about 0.906.
    const double util = std::floor(medida.AnchoColumna());
    // Only a shrink is ever returned: a layout narrower than the column keeps scale 1, and so does
    // a column of no width, so no division yields 0 or a negative scale.
    return necesario > util && util > 0 ? util / necesario : 1.0;
}

ColumnasHorarios MideColumnasHorarios(const ConfCelda &conf, int tipo, const PapelInforme &papel)
{
    const ConfCeldaRec &r = conf.Rec;
    ColumnasHorarios c;
    // Every hour column has the width of one day in the one-timetable print.
    c.AnchoColumna = r.AnchoCelda > 0 ? r.AnchoCelda + 4 : 100;
    const ProfRec *tabla = tipo == kVistaProfes ? ListaProf : tipo == kVistaGrupos ? ListaGrup : ListaAula;
    const QFont f = FuenteQt(conf.Fuentes[24]);
    double ancho = 10;
    const int n = CuentaRecursos(tabla);
    for (int i = 0; i < n; ++i) {
        const ProfRec &p = tabla[i];
        // Rows whose ID is IdVacio or above are skipped, so they never widen the name column.
        if (p.ID >= IdVacio) continue;
        ancho =
            std::max(ancho, AnchoTexto(tipo == kVistaProfes ? TextoCampo(p.NOMBRE) : TextoCampo(p.ABREV), f));
    }
    c.AnchoNombres = ancho + 10;
    // Worked example: HoraDesde 0 and HoraHasta 8 with NHoras 6 are clamped to hours 1 to 6,
    // giving 6 hours a day. A range that ends before it starts gives 0 or less, and then no
    // windows.
    c.HorasPorDia = std::min(int(r.HoraHasta), int(NHoras)) - std::max(1, int(r.HoraDesde)) + 1;
    Informe medida;
    medida.Papel = papel;
    // Worked example: a usable width of 1300, names of 100 and columns of 100 fit 12 columns per
    // page. The cap of 140 bounds the columns a page layout can hold. Names wider than the page
    // give 0 or less.
    c.PorPagina =
        std::min(kMaxColumnasPagina, int((medida.AnchoColumna() - c.AnchoNombres) / c.AnchoColumna));
    // This is a rounded-up division. 5 days of 6 hours make 30 columns, and at 12 per page
    // (30+11)/12 = 3 windows. Each window repeats every row under its own headings.
    c.Paginas =
        c.HorasPorDia > 0 && c.PorPagina > 0 ? (NDias * c.HorasPorDia + c.PorPagina - 1) / c.PorPagina : 0;
    return c;
}

SitioHorario MideSitioHorario(const ConfCelda &conf, int tipo, const PapelInforme &papel)
{
    const ConfCeldaRec &r = conf.Rec;
    SitioHorario s;
    Informe medida;
    medida.Papel = papel;
    // The height between the top and bottom margins, in report pixels, at the paper's full size.
    s.AltoUtil = medida.AltoPapel() - Informe::Px(papel.MargenSup) - Informe::Px(papel.MargenInf);
    const QString o = QStringLiteral("O");
    QFont dias = FuenteQt(conf.Fuentes[23]);
    // Views from kVistaProfes upward are the all-rows prints. They are always laid out on one
    // column with no gap, whatever the paper passed in says.
    if (tipo >= kVistaProfes) {
        medida.Papel.Columnas = 1;
        medida.Papel.EspacioColumnasMm = 0;
        const ColumnasHorarios c = MideColumnasHorarios(conf, tipo, medida.Papel);
        s.AnchoUtil = medida.AnchoColumna();
        s.AnchoMinimo = c.AnchoNombres + c.AnchoColumna;
        // The page header plus two heading lines in the day font, each the height of an "O" plus 2
        // pixels. One row follows: its cell lines, doubled when MediasHoras holds, and 7 pixels of
        // padding.
        const double cabecera = std::trunc(r.AltoCabecera + 2 * (AltoTexto(o, dias) + 2));
        // Worked example: AltoCelda 15, NLineas 2 and half hours give 15×2×2+7 = 67 pixels for one
        // row.
        const double fila = std::trunc(r.AltoCelda * r.NLineas * (MediasHoras ? 2 : 1) + 4 + 3);
        s.AltoMinimo = cabecera + fila;
        return s;
    }
    s.AnchoUtil = std::floor(medida.AnchoColumna());
    const double anchoDia = r.AnchoCelda > 0 ? r.AnchoCelda + 4 : 100;
    s.AnchoMinimo =
        AnchoColumnaHoras(conf, std::max(1, int(r.HoraDesde)), std::min(int(r.HoraHasta), int(NHoras))) + 2 +
        anchoDia;
    // The day headings and the rows at the size the width gives them.
    const double escala = EscalaHorario(conf, papel);
    // The day headings shrink with the days. A font with no point size (pointSizeF of -1, as when
    // a font is set in pixels) is left as it is.
    if (escala < 1 && dias.pointSizeF() > 0) dias.setPointSizeF(dias.pointSizeF() * escala);
    // Only the day row and the hour row scale; the header height is kept as stored. Worked
    // example: AltoCelda 15, NLineas 2 and scale 0.9 give a row of (30+4)×0.9 = 30.6.
    s.AltoMinimo = r.AltoCabecera + AltoTexto(o, dias) + 2 + (r.AltoCelda * r.NLineas + 4) * escala;
    return s;
}
